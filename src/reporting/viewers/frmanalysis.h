#pragma once
// The analysis viewer "Analysis": a view (output type 1 list, 2 chart, 3
// pivot) shown modally over the whole work area, or stripped of its bars
// and buttons inside one of the main window's desktop panels, where it
// works on clones of the run's datasets that share their fetched rows.
//
// The user's layouts live in GRIDLAYOUTS under the view's title with blanks
// as "_" (T): T + "AnalysisGrid" + "DBView", "DBViewDetail" or
// "DBChartView" (kept only while the user's USERMASTER.SAVEGRIDLAYOUT is
// set), T + "PivotGrid" for the pivot as last closed and T + "PivotGrid=" +
// a name of the user's (blanks as "_") for the named pivot layouts.

#include "reporting/outputs/outputdefinitions.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TChartView;
class TGrid;
class TGridDBTableView;
class TGridLevel;
class TPivotGrid;
}

namespace reporting {

// --- rules of the viewer, without a window
// T: the title with every blank as "_".
QString AnalysisLayoutPrefix(const QString &AnalysisTitle);
// A column's caption from its field name: "DISPLAYCOLOR_" and "IMAGEPATH_"
// removed, "_" as blanks (letter case ignored).
QString AnalysisColumnCaption(const QString &FieldName);
// The key field of a list, chart or detail: GRIDUNIQUEINDEX when the
// select's field list holds no "*", else SYSUNIQUEID.
QString AnalysisKeyField(const QString &FieldList);
// The caption with "(Sum)" replaced by the suffix ("(Cnt)", "(Min)" …).
QString ReplaceSummarySuffix(const QString &Caption, const QString &Suffix);
// The named pivot layouts among the layout keys: the keys beginning with
// T + "PivotGrid=", each the text after the first "=" with "_" as blanks,
// sorted.
QStringList PivotLayoutNamesFromKeys(const QStringList &Keys, const QString &Prefix);
// A series field of a chart: integer, floating, exact number or large
// integer, and none of the five system and key fields.
bool IsChartSeriesField(const QString &FieldName, bool Numeric);

// The suffix and summary of the pivot's summary menu entries.
struct SummaryEntry {
    QString caption;
    QString suffix;
};
const QList<SummaryEntry> &PivotSummaryEntries();

class TfrmAnalysis : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAnalysis(QWidget *Parent = nullptr);
    ~TfrmAnalysis() override;

    // --- components
    QFrame *pnlUpper = nullptr;
    ui::TGrid *AnalysisGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    ui::TGridLevel *glDetail = nullptr;
    ui::TGridDBTableView *DBViewDetail = nullptr;
    ui::TChartView *DBChartView = nullptr;
    QTabWidget *pcPivot = nullptr;
    QWidget *tsPivot = nullptr;
    QWidget *tsChart = nullptr;
    ui::TPivotGrid *PivotGrid = nullptr;
    ui::TChartView *PivotChartView = nullptr;
    QFrame *pnlLower = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnHelp = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;
    QLabel *lblSearch = nullptr;
    QFrame *pnlSerachOn = nullptr;
    QRadioButton *rbHeader = nullptr;
    QRadioButton *rbDetail = nullptr;
    QFrame *pnlDesktop = nullptr;
    QLabel *lblDesktopTitle = nullptr;
    QLabel *lblDesktopRefresh = nullptr;
    QLabel *lblTempTitle = nullptr;
    QLabel *lblAutoSize = nullptr;
    db::SqlDataSet *MasterClone = nullptr;
    db::SqlDataSet *DetailClone = nullptr;
    QToolBar *StandardBar = nullptr;
    QToolBar *ViewBar = nullptr;
    QToolBar *PivotBar = nullptr;
    QMenu *mnuPrint = nullptr;
    QMenu *mnuEmail = nullptr;
    QMenu *mnuExport = nullptr;
    QMenu *mnuRestore = nullptr;
    QMenu *mnuDelete = nullptr;
    QMenu *pumnuSummary = nullptr;
    QTimer *CloseScreenTimer = nullptr;
    // Actions by their names (acPrint, acPreview, acPDF, acXLS, acXLSX,
    // acHTML, acXML, acCSV, acEmailPDF …, acMailMerge, acExpand,
    // acCollapse, acSavePivot, acRestorePivot, acPivotRemove).
    QAction *action(const QString &Name) const;

    // --- the data shown
    db::DataSet *listDataSet() const { return dsGrid; }
    db::DataSet *detailDataSet() const { return dsDetailGrid; }
    // The list level (the list grid) and the chart level (the chart).
    QWidget *glList = nullptr;
    QWidget *ChartLevel = nullptr;
    // The key field of the list (and chart).
    QString KeyField;
    QString DetailKeyField;
    // Whether the chart of the list level or the list shows.
    bool chartLevelShown() const { return m_chartLevel; }
    bool listLevelShown() const { return m_listLevel; }

    // --- handlers
    void FormCreate();
    void FormShow();
    void BuildAnalysisListColumns();
    void BuildAnalysisChart();
    void UpdateAnalysisActions();
    // Every data field whose caption names no summary gets its summary's
    // suffix (" (Sum)" …).
    void CaptionDataFieldSummaries();
    bool IsPivotAnalysis() const;
    void ExpandPivotFields(bool Expand);
    void acExpandExecute();
    void acCollapseExecute();
    void pumnuSummaryPopup();
    void SummaryClick(int Entry);
    void Count1Click() { SummaryClick(0); }
    void Sum1Click() { SummaryClick(1); }
    void Min1Click() { SummaryClick(2); }
    void Max1Click() { SummaryClick(3); }
    void Avg1Click() { SummaryClick(4); }
    QString RememberPivotCaption(const QString &FieldName, const QString &Caption);
    void PivotGridDblClick(int Row, int Column);
    void ShowPivotDrillDown(int Row, int Column);
    void LoadPivotLayoutMenus();
    void acSavePivotExecute();
    void PivotLayoutButtonClick(const QString &Name);
    void PivotLayoutDeleteClick(const QString &Name);
    QStringList PivotLayoutNames() const { return m_layoutNames; }
    void GridSearchKeyPress(int Key);
    void GridSearchPropertiesButtonClick(int Index);
    void Search();
    void DBViewDataControllerGroupingChanged() { UpdateAnalysisActions(); }
    void FormResize();
    void CloseScreenTimerTimer();
    void lblDesktopRefreshClick();
    // Their sub-menus carry the entries.
    void acRestorePivotExecute() {}
    void acPivotRemoveExecute() {}
    void acPreviewExecute() { acPrintExecute(true); }
    void acPDFExecute() { Export(0, false); }
    // acXLSX (tag 1) writes the newer form.
    void acXLSExecute(int Tag) { Export(Tag == 1 ? 2 : 1, false); }
    void acHTMLExecute() { Export(3, false); }
    void acXMLExecute() { Export(4, false); }
    void acCSVExecute() { Export(5, false); }
    void acEmailPDFExecute() { Email(0); }
    // Also for acEmailXLSX (tag 1), as acXLSExecute for acXLSX.
    void acEmailXLSExecute(int Tag) { Email(Tag == 1 ? 2 : 1); }
    void acEmailHTMLExecute() { Email(3); }
    void acEmailXMLExecute() { Email(4); }
    void acEmailCSVExecute() { Email(5); }
    void acPrintExecute(bool Preview);
    // Export entries by format: 0 PDF, 1 XLS, 2 XLSX, 3 HTML, 4 XML, 5 CSV.
    QString Export(int Format, bool ToTemp);
    void Email(int Format);
    void acMailMergeExecute();
    void MasterCloneAfterOpen();
    void btnHelpClick();
    void SaveLayouts();
    void RestoreLayouts();

    // The export's and e-mail's control: the pivot grid, the pivot's
    // chart, the list or the chart.
    QObject *exportControl(int &Kind) const;

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    friend TfrmAnalysis *CreateAnalysis(const TReporterInfo &, db::DataSet *, db::DataSet *);
    friend void ShowAnalysis(const TReporterInfo &, db::DataSet *, db::DataSet *);
    friend QWidget *ShowDesktopAnalysis(const TReporterInfo &, db::DataSet *, QWidget *, db::DataSet *);
    friend bool RefreshAnalysisData(QWidget *);
    void buildComponents();
    void exportEntry(int Format);
    void emailEntry(int Format);
    QAction *addAction(QMenu *Menu, const QString &Name, const QString &Caption, void (TfrmAnalysis::*Handler)());
    void addPivotFields();
    bool shownModally() const { return m_modal; }
    bool mayKeepGridLayouts() const;
    int pivotReferenceWidth() const { return m_referenceWidth; }

    db::DataSet *dsGrid = nullptr;
    db::DataSet *dsDetailGrid = nullptr;
    bool m_chartLevel = false;
    bool m_listLevel = false;
    bool m_modal = false;
    bool m_shownOnce = false;
    QStringList m_captionList;   // name=caption of the pivot's data fields
    QString m_summaryField;      // the data field the summary menu opened on
    int m_referenceWidth = 0;
    QStringList m_layoutNames;
    QHash<QString, QAction *> m_actions;
};

// The viewer's open routines (registered by name) and the desktop panels'
// refresh.
void ShowAnalysis(const TReporterInfo &Request, db::DataSet *Master, db::DataSet *Detail);
// The modal window ShowAnalysis shows, made and set up but not shown yet.
TfrmAnalysis *CreateAnalysis(const TReporterInfo &Request, db::DataSet *Master, db::DataSet *Detail);
QWidget *ShowDesktopAnalysis(const TReporterInfo &Request, db::DataSet *Master, QWidget *Panel, db::DataSet *Detail);
bool RefreshAnalysisData(QWidget *Form);
// Reopens the view a desktop panel (0 to 3) holds; false when it holds none.
bool RefreshDesktopAnalysis(int PanelIndex);
// Registers ShowAnalysis and ShowDesktopAnalysis.
void RegisterAnalysisViewer();
// The panel holds exactly one control.
bool PanelIsOccupied(const QWidget *Panel);
// The dataset has a blob or memo field.
bool HasBlobField(const db::DataSet *DataSet);
// The analysis built last (null when it is gone).
TfrmAnalysis *frmAnalysis();
// The request the viewer works on.
const TReporterInfo &AnalysisRequest();

} // namespace reporting
