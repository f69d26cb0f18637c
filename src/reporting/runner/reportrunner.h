#pragma once
// The report runner: RunReport's one road from a request to the preview,
// the printer, the designer, an export, the mail road and the archive, and
// the report form Tfm that owns one run's components. The layout sees the
// datasets "MD_", the data form's own, "SYS_" and "SC_", the system
// functions of the category "Advanced", the script variables and the
// output's custom variables.

#include "platform/report/engine.h"
#include "platform/report/viewer.h"
#include "reporting/htmlrendering.h"
#include "reporting/runner/repinfo.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QFileDialog;
class QTimer;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace reporting {

// The report form: an owner of one run's components, never shown.
class Tfm : public QObject {
    Q_OBJECT
public:
    explicit Tfm(QObject *parent = nullptr);
    ~Tfm() override;

    // "SC_": the run's criteria, parameters and custom variables.
    db::MemTable *ParameterList = nullptr;
    QTimer *DelayTimer = nullptr; // 20 ms: the report refreshed
    QTimer *LoadTimer = nullptr;  // 1000 ms: a template's name given back
    QFileDialog *SaveDialog = nullptr; // "Save As" of a layout file
    QFileDialog *saveDialog();
    // The designer's settings and handlers.
    report::DesignerSession ReportDesigner;

    // The layout as loaded (or new), its file name or description, and the
    // engine made from it once the layout is complete.
    report::Layout Layout;
    QString ReportFileName;
    std::unique_ptr<report::ReportEngine> Report;
    bool Prepared = false;
    // The last preparing was stopped: by the layout's Terminate, or by
    // Cancel on the progress form (Cancelled too). A terminated report
    // keeps its pages; a cancelled one is shown, printed, mailed and
    // archived nowhere.
    bool Terminated() const { return Report && Report->wasStopped(); }
    bool Cancelled = false;

    // Handlers of the report, the designer and the preview.
    QVariant ReportUserFunction(const QString &MethodName, const QVariantList &Params);
    bool ReportGetValue(const QString &VarName, QVariant *Value);
    void ReportClickObject(const report::PreparedItem &View, Qt::MouseButton Button);
    void ReportEndDoc() {}
    void ReportPreview(report::PreviewSession &Session);
    void ReportDesignerShow(report::DesignerControl &Designer);
    bool ReportDesignerSaveReport(report::DesignerControl &Designer, bool SaveAs);
    void ReportLoadTemplate(report::DesignerControl &Designer, const QString &TemplateName);
    void LoadTimerTimer();
    void DelayTimerTimer();
    void MenuClickEvent();
    void RemoveRecentFileItems(report::DesignerControl &Designer);

    // Makes the engine from Layout with the run's datasets, functions and
    // value handler bound; throws report::ReportError.
    void buildEngine();
    // Prepares the pages; throws report::ReportError with the engine's
    // error text.
    void prepare();

private:
    report::DesignerControl *m_designer = nullptr;
    QString m_templateFileName;
    report::PreviewSession *m_preview = nullptr;
};

// Whether a run's report form exists (RunOutputByName refuses another).
bool IsReportFormOpen();

// The real runner behind RunReport (repinfo.h).
void RunReportWithForm(const TRepInfo &Request);
// The web service's variant (called by the runner in web-service mode):
// the detail datasets of FormlessDetailDataSets, layouts always files, no
// layout functions (declared, doing nothing), no "OC_REPORT", an
// export-only request written to CCEmailTo or the export path.
void RunReportWithoutForm(const TRepInfo &Request);

// The export file of the request for the extension (".pdf" …).
QString MakeExportFileName(const TRepInfo &Request, const QString &Extension);
// The extension of an export type (any letter case): ".pdf" for "PDF" and
// every unknown type, ".txt", ".csv", ".html", ".jpg".
QString ExportExtension(const QString &ExportType);
// The prepared pages to Path by the export type; false with Error set.
bool ExportReport(const report::PreparedReport &Pages, const QString &ExportType, const QString &OutputName,
                  const QString &Path, QString *Error);

// The archive file of a run: "ArchiveFiles/" under the program folder, the
// sub-folder, the reference with its [FIELD] tags filled from Master made
// one safe file name, "-", Number, ".fp3".
QString ArchiveFileName(const QString &ArchiveFolder, const QString &ArchiveRef, db::DataSet *Master, qint64 Number);
inline const QString kArchiveDirFailed = QStringLiteral("Archive directory could not be created");

// The activity centre's report pane: the prepared pages of the last
// "OC_REPORT" run, in the prepared-report format.
QByteArray &ActivityPreviewStream();
// Tells the report being prepared (the activity centre's report pane
// moved on) to stop at its next band; nothing when none is.
void StopReportPreparation();

// The detail datasets of the web service's form-less runs, by name.
struct NamedDataSet {
    QString name;
    db::DataSet *dataSet = nullptr;
};
QVector<NamedDataSet> &FormlessDetailDataSets();

// What the before script of a run sees: REPORT_BEFORE_SCRIPT_PARAMETERS
// (the master's enabled conditions, "name=value" a line), _NAME, _DEVICEINDEX
// and _VARIABLES. Set just before the script runs.
inline const QString kBeforeScriptParameters = QStringLiteral("REPORT_BEFORE_SCRIPT_PARAMETERS");
inline const QString kBeforeScriptName = QStringLiteral("REPORT_BEFORE_SCRIPT_NAME");
inline const QString kBeforeScriptDeviceIndex = QStringLiteral("REPORT_BEFORE_SCRIPT_DEVICEINDEX");
inline const QString kBeforeScriptVariables = QStringLiteral("REPORT_BEFORE_SCRIPT_VARIABLES");
struct ReportBeforeScript {
    QString Parameters;
    QString Name;
    int DeviceIndex = 0;
    QString Variables;
};
ReportBeforeScript &ReportBeforeScriptValues();

// The output queue's texts of the mail of a run live in the main data
// module (QueueEmailSubject, QueueEmailBody, QueueEmailFileName: the file
// name of an export-only request's file in CCEmailTo's folder when not
// blank). Empties the three.
void ClearQueueEmailTexts();

// Registers "PrepareAndRunReport" (the archive viewer's road).
void RegisterReportRunner();

} // namespace reporting
