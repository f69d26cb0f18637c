#pragma once
// The inquiry window "Inquiry": an inquiry's master rows on "List", the
// focused row as a card on "Detail" with one tab per line query under it,
// and, for an inquiry of exactly one line query, "Lines": the row above its
// lines. Nothing here writes to the database; the columns, captions and
// editors come from the fields the queries return, so one window serves
// every inquiry. Windows are told apart by their title: running an inquiry
// whose window is open only brings it forward (re-applying or dropping the
// inquiry-to-inquiry filter).
//
// The list reads its rows in slices of 100 until "Filtering && Sorting" is
// ticked; then every row is read so that the grid may filter and sort them.
// The window keeps its own copies of the master and line queries, so it
// stays usable once the run that built it has released its datasets. Values
// of links, searches and the inquiry-to-inquiry filter reach SQL only as
// parameters.

#include "reporting/outputs/outputdefinitions.h"
#include "reporting/viewers/inquiryrules.h"

#include <QPair>
#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TDBVerticalGrid;
class TGrid;
class TGridDBTableView;
class TGridView;
}

namespace reporting {

class TfrmInquiry : public QWidget {
    Q_OBJECT
    // The print settings' key and the title the printouts carry.
    Q_PROPERTY(QString AnalysisTitle READ analysisTitle)
public:
    using LineSlots = std::array<db::SqlDataSet *, kInquiryLineSlots>;
    // FormCreate: the columns and the card are built from Master.
    TfrmInquiry(const TReporterInfo &Request, db::SqlDataSet *Master, const LineSlots &Lines,
                QWidget *parent = nullptr);
    ~TfrmInquiry() override;

    QString analysisTitle() const { return m_request.AnalysisTitle; }
    const TReporterInfo &request() const { return m_request; }

    // --- components
    QTabWidget *pcInquiry = nullptr;
    QWidget *tsList = nullptr;
    QWidget *tsDetail = nullptr;
    QWidget *tsLines = nullptr;
    ui::TGrid *InqListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QPushButton *btnOK = nullptr;
    QCheckBox *cbxFilter = nullptr;
    QLabel *lblSearch = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;
    ui::TDBVerticalGrid *VGDetail = nullptr;
    QSplitter *LineSplitter = nullptr;
    QTabWidget *pcLineGrids = nullptr;
    std::array<QWidget *, kInquiryLineSlots> ts{};
    std::array<ui::TGrid *, kInquiryLineSlots> Grid_D{};
    std::array<ui::TGridDBTableView *, kInquiryLineSlots> DBView_D{};
    ui::TGrid *LinesGrid = nullptr;
    ui::TGridDBTableView *DBViewDetail = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBViewHeader = nullptr;
    db::SqlDataSet *MasterClone = nullptr;
    std::array<db::SqlDataSet *, kInquiryLineSlots> DC{};
    db::SqlDataSet *qryMasterEntry_ = nullptr;
    db::MemTable *tblHeaderInfo_ = nullptr;
    db::MemTable *tblGoto_ = nullptr;
    QMenu *pumnuGoto = nullptr;
    QMenu *mnuGoto = nullptr;
    QMenu *pumnuGotoLine = nullptr;
    QMenu *mnuGotoLine = nullptr;
    QTimer *CloseScreenTimer = nullptr;

    // --- methods
    void BuildListColumns();
    void BuildLineColumns(ui::TGridDBTableView *View);
    void BuildDetailCard(ui::TDBVerticalGrid *Grid);
    void BuildGotoMenus();
    // The value a link passes: the list row's column for "Header", the
    // focused line row's for "Lines n"; empty when there is no such column.
    QString GetLinkedFieldValue(const QString &LinkedTo, const QString &LinkedField) const;

    // --- handlers
    void pcInquiryChange();
    void pcLineGridsChange();
    void DBViewDblClick();
    void cbxFilterClick();
    void GridSearchPropertiesButtonClick(int Index);
    void SearchList();
    void mnuGotoClick(QAction *Entry);
    void pumnuGotoLinePopup();
    void Print1Click();
    void PrintGrid1Click();
    void asPDF2Click();
    // The XLS entry, and the XLSX entry (tag 1).
    void asXLS1Click(QAction *Entry);
    void AsHTML1Click();
    void AsXML1Click();
    void AsCSV1Click();
    void asPDF1Click();
    void AsXLS2Click(QAction *Entry);
    void AsHTML2Click();
    void AsXML2Click();
    void AsCSV2Click();
    void CloseScreenTimerTimer();
    // Enter searches, Ctrl+C clears; true when the key was taken.
    bool GridSearchKeyPress(QKeyEvent *Key);
    // Enter on a list with rows shows the Detail page.
    bool DBViewKeyPress();
    // Format: 0 PDF, 1 XLS, 2 XLSX, 3 HTML, 4 XML, 5 CSV.
    void ExportView(ui::TGridView *View, int Format);

    // The key of the list: GRIDUNIQUEINDEX or SYSUNIQUEID.
    QString keyFieldName() const { return m_keyField; }
    // The line views in use, in tab order (the Lines page's view for an
    // inquiry of one line query).
    QList<int> shownLineSlots() const { return m_shownSlots; }
    // The line view of the active line tab (the Lines page's while that
    // page is in use).
    ui::TGridDBTableView *activeLineView() const;
    // Opens the window: steps 3 to 6 of a run (the list's copy of the
    // master, the inquiry-to-inquiry filter, the menus, the size).
    void openList(db::SqlDataSet *Master);
    // An open window of the same title asked again: the filter re-applied
    // or dropped.
    void refreshLink();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildComponents();
    void FormShow();
    void FormClose();
    void locateEntry();
    // The row the card and the Lines header show: the master read again by
    // its key, or the list's own row when the master has no key column.
    db::DataSet *entryRows() const;
    void applyGridMode();
    void popupFor(ui::TGridView *View, const QPoint &GlobalPos);
    using ExportEntry = QPair<QString, std::function<void(QAction *)>>;
    QMenu *addExportMenu(QMenu *Parent, const QString &Name, const QList<ExportEntry> &Entries);
    // The line view the line menu was opened on, else the active one.
    ui::TGridView *lineMenuView() const;
    QString layoutKey() const;
    ui::TGridDBTableView *lineViewOfSlot(int Slot) const;

    TReporterInfo m_request;
    // The master the columns are built from: the given one, then the
    // list's own copy.
    QPointer<db::SqlDataSet> m_master;
    LineSlots m_slots{};
    QString m_keyField;
    bool m_filtering = false;
    bool m_entryKeyed = true;
    bool m_shownOnce = false;
    QList<int> m_shownSlots;
    // The line view the line menu was opened on (its export).
    QPointer<QObject> m_lineMenuView;
};

// Opens the inquiry window of the request, or brings the open one of the
// same title forward; 0.
int ShowInquiry(const TReporterInfo &Request, db::SqlDataSet *Master, const TfrmInquiry::LineSlots &Lines);

// Registers ShowInquiry for the report data builder.
void RegisterInquiryViewer();

} // namespace reporting
