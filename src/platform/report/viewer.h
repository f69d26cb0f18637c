#pragma once
// The report preview, printing and designer as the report runner calls
// them: the runner binds its handlers through the hooks below, whatever
// viewer is installed. The program's own viewer (preview.h, printer.h,
// designer.h) is installed unless another is; a computer or a test
// without them installs kPreviewUnavailable's stand-in
// (installUnavailableViewer).

#include "layout.h"
#include "prepared.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <functional>

namespace report {

inline const QString kPreviewUnavailable = QStringLiteral("The report preview is not available yet");

// The preview's buttons, each shown or hidden.
struct PreviewButtons {
    bool print = true, open = true, save = true, exportButton = true, zoom = true, find = true, outline = true,
         pageSetup = true, tools = true, edit = true, navigator = true, quickExport = true;
};

// A button the host adds to the preview's "ToolBar".
struct ToolBarButton {
    QImage glyph;
    QString hint;
    std::function<void()> action;
};

// Where the host runs: the modal preview and designer open only at a
// desktop; asked for in the queue or the web service they fail.
enum class HostMode { Desktop, Queue, WebService };

// What the page setup of the preview chose; the host prepares the report
// again on it.
struct PageSetup {
    double paperWidth = 210, paperHeight = 297; // portrait sizes, mm
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
};

struct PreviewSession {
    HostMode hostMode = HostMode::Desktop;
    // The pages shown; the viewer reads them again after prepareAgain.
    const PreparedReport *pages = nullptr;
    PreviewButtons buttons;
    bool allowEditing = false;
    int copies = 1;
    QString printerName = QStringLiteral("Default");
    // The host's handlers: before the preview shows (it may add buttons),
    // a click on an item with its mouse button.
    std::function<void(PreviewSession &)> onPreview;
    std::function<void(const PreparedItem &, Qt::MouseButton)> onClickObject;
    QVector<ToolBarButton> toolBar;
    // The host prepares the pages again on a page setup (and then calls
    // pagesChanged); none: page setup is disabled.
    std::function<void(const PageSetup &)> prepareWithPageSetup;
    // Set by the viewer: shows the pages again once the host has prepared
    // them again (the open preview's refresh).
    std::function<void()> pagesChanged;
};

struct PrintJob {
    const PreparedReport *pages = nullptr;
    QString printerName = QStringLiteral("Default");
    int copies = 1;
    bool showDialog = true;
};

// What the runner asks of an open designer.
class DesignerControl {
public:
    virtual ~DesignerControl() = default;
    // The "File" menu's entries, counted from 0.
    virtual void clickFileEntry(int index) = 0;
    virtual void setFileEntryEnabled(int index, bool enabled) = 0;
    // Removes the "File" entries with this tag (the recent files: 100).
    virtual void removeFileEntriesTagged(int tag) = 0;
    virtual void setNewReportAllowed(bool allowed) = 0;
    virtual void setModified(bool modified) = 0;
    // The designer shows this layout under this name again.
    virtual void reload(const Layout &layout, const QString &fileName) = 0;
};

// A dataset the host bound, as the designer's data tree lists it.
struct DesignerDataSet {
    QString name;                      // "MD_", "DD_1" …
    QStringList fields;
};

struct DesignerSession {
    HostMode hostMode = HostMode::Desktop;
    QVector<DesignerDataSet> dataSets;
    QVector<FunctionDeclaration> functions; // the host's declared functions
    // Prepares the layout shown over the host's data for the designer's
    // preview; false with Error set. None: the preview says it has no data.
    std::function<bool(const Layout &, PreparedReport *, QString *error)> preparePreview;
    Layout *layout = nullptr;          // edited in place
    QString fileName;                  // the layout's file, or its description
    QString templateFolder;            // templates ("fr3") of the new-item command
    QString defaultScriptLanguage = QStringLiteral("PascalScript");
    QString defaultFont = QStringLiteral("Arial");
    int defaultPaperSize = 9;          // A4
    // The host's handlers: the designer shown; a save (true: "Save As"),
    // which answers true when the host stored the layout (false: not
    // stored, a dialog cancelled; an error thrown is shown and the layout
    // stays changed); a template chosen in the new-item command. Without a
    // save handler the designer writes the layout's file itself.
    std::function<void(DesignerControl &)> onShow;
    std::function<bool(DesignerControl &, bool saveAs)> onSave;
    std::function<void(DesignerControl &, const QString &templatePath)> onLoadTemplate;
};

class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    // Modal; false with Error set when nothing could be shown or printed.
    virtual bool showPreview(PreviewSession &session, QString *error) = 0;
    // True when the printer took the job; false with Error set when it
    // could not, false without Error when the print dialog was cancelled.
    virtual bool print(const PrintJob &job, QString *error) = 0;
    virtual bool showDesigner(DesignerSession &session, QString *error) = 0;
};

// The text of the error a modal preview or designer asked for in the queue
// or the web service gives.
QString unattendedError(HostMode mode);

ReportViewer &reportViewer();
// Null restores the program's own viewer.
void installReportViewer(ReportViewer *viewer);
// The stand-in that says kPreviewUnavailable and fails.
ReportViewer &unavailableViewer();

} // namespace report
