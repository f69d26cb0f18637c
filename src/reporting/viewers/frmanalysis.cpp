/*
 * Shows a result set as a list with optional detail rows, a chart or a pivot table, either in a
 * modal window or embedded in a desktop panel. An open routine fills one shared state record,
 * builds the form and calls FormCreate, which reads that record and sets up the view for the
 * requested output type. The first show event then runs FormShow, which restores stored layouts
 * and captions the pivot's data fields. Menu entries pass a format number on to the export and
 * email routines. A modal run saves its layouts after closing and deletes the form, while a
 * desktop view works on row copies that it owns and can read again from the database.
 */
#include "reporting/viewers/frmanalysis.h"

#include "common/columnproperties.h"
#include "common/commonsettings.h"
#include "common/currencydisplay.h"
#include "common/frmnewoutputlayout.h"
#include "common/gridexports.h"
#include "common/gridlayouts.h"
#include "common/hyperlinks.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/gridprinting.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/chartview.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/pivotgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextStream>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace reporting {

namespace {

// One viewer at a time: the request, its datasets and the desktop flag.
struct AnalysisState {
    // A copy of the caller's request. Form methods read the output type, title and keys from here
    // at the time they run, so it must be filled before FormCreate and it follows the request
    // opened last.
    TReporterInfo request;
    // Guarded pointers: the datasets belong to someone else, and these turn null when a dataset is
    // destroyed, which the builders test for before they start.
    QPointer<db::DataSet> master;
    QPointer<db::DataSet> detail;
    bool desktop = false;
    // The master's SELECT text, kept for the search.
    QString masterSelect;
    // Set by the open routines and cleared by the form's destructor, so frmAnalysis() does not
    // hand out a deleted form.
    QPointer<TfrmAnalysis> form;
};

AnalysisState &analysisState()
{
    static AnalysisState s;
    return s;
}

// Written in upper case; the lookups convert the field name to upper case first, so matching
// ignores case. CHARTCATEGORY is listed because it supplies the chart's axis rather than a series.
const QStringList kNonSeriesFields = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("GRIDUNIQUEINDEX"),
                                      QStringLiteral("CHARTCATEGORY"), QStringLiteral("SYSDATECREATED"),
                                      QStringLiteral("SYSDATEMODIFIED")};

// The four columns a list never shows (the key columns and the creation
// and change dates).
bool isHiddenListColumn(const QString &name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("SYSUNIQUEID") || upper == QLatin1String("GRIDUNIQUEINDEX")
        || upper == QLatin1String("SYSDATECREATED") || upper == QLatin1String("SYSDATEMODIFIED");
}

// Builds a component name without blanks: prefix "cxColumn" and field "Net Total" give
// "cxColumnNet_Total".
QString columnName(const QString &prefix, const QString &fieldName)
{
    return prefix + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A dataset that is not an SQL one has no field list and yields an empty string, for which
// AnalysisKeyField then picks GRIDUNIQUEINDEX.
QString fieldListOf(db::DataSet *ds)
{
    if (auto *sql = qobject_cast<db::SqlDataSet *>(ds))
        return sql->fieldsClause;
    return QString();
}

bool isCurrencyField(const db::FieldDef &def)
{
    // A Numeric column counts as currency whatever its domain; columns of other types need a
    // currency domain. The domain is therefore expected to be loaded before this is asked.
    return def.type == db::FieldType::Numeric || common::IsCurrencyFormat(def.domain);
}


// A dataset over the master's statement that starts with the master's
// fetched rows and reads the database only when it is opened again.
class TCloneDataSet final : public db::SqlDataSet {
public:
    TCloneDataSet(db::Database *database, QObject *parent) : db::SqlDataSet(database, parent) {}

    // Copies the definitions and rows of the source into memory without opening this dataset. The
    // copy is handed over by the next doOpen, so cloneFrom has to come before open().
    void cloneFrom(db::DataSet *source)
    {
        m_defsCopy = source->fieldDefs();
        m_rowsCopy.clear();
        // The source may have read just its first rows so far; fetching the rest first makes
        // recordCount() cover the whole result, and the loop below copies by that count.
        source->fetchAll();
        const int rows = source->recordCount();
        const int columns = int(m_defsCopy.size());
        m_rowsCopy.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            Record rec;
            rec.values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                rec.values << source->valueAt(r, c);
            // The original values equal the current ones, so a copied row starts out without a
            // difference between the two.
            rec.original = rec.values;
            m_rowsCopy << rec;
        }
        m_pending = true;
    }

    // While the copied rows are shown no statement has been run here, so there is nothing further
    // to fetch. Reporting the set as complete, with zero rows from both fetch calls, keeps the
    // base class from reading a result that was not opened.
    bool isAllFetched() const override { return m_cloned || db::SqlDataSet::isAllFetched(); }
    int fetchMore(int count) override { return m_cloned ? 0 : db::SqlDataSet::fetchMore(count); }
    int fetchBeforeTail(int count) override { return m_cloned ? 0 : db::SqlDataSet::fetchBeforeTail(count); }

protected:
    void doOpen() override
    {
        // The first open after cloneFrom takes this branch and uses the copied rows. The pending
        // flag is dropped at once, so the next open falls through to the base class and runs the
        // SELECT, which is how a refresh gets new data.
        if (m_pending) {
            m_pending = false;
            m_cloned = true;
            // The definitions go in before the rows, because the rows' values are laid out by
            // column position in these definitions.
            setDefs(m_defsCopy);
            appendFetched(std::move(m_rowsCopy));
            // Moving from the vector leaves it in an unspecified state; clearing it makes it
            // definitely empty.
            m_rowsCopy.clear();
            return;
        }
        m_cloned = false;
        db::SqlDataSet::doOpen();
    }
    void doClose() override
    {
        // The base class is closed only if it was the one that opened. For copied rows its doOpen
        // did not run, so its doClose is skipped as well.
        if (!m_cloned)
            db::SqlDataSet::doClose();
        m_cloned = false;
    }
    bool fetchLastSlice() override { return m_cloned ? true : db::SqlDataSet::fetchLastSlice(); }

private:
    // Definitions and rows wait here between cloneFrom and the first open.
    QVector<db::FieldDef> m_defsCopy;
    QVector<Record> m_rowsCopy;
    // The two flags mark different moments: m_pending means a copy is waiting for the next open,
    // m_cloned means the rows shown now came from that copy. doOpen turns the first into the
    // second.
    bool m_pending = false;
    bool m_cloned = false;
};

// Returns a dataset that is still closed and owned by the given object. Statement, transaction and
// parameters are taken over from an SQL source so that a later reopen asks the database the same
// question; a source of another kind gives up its rows but no statement.
db::SqlDataSet *makeClone(db::DataSet *source, QObject *owner, const QString &name)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(source);
    auto *clone = new TCloneDataSet(sql ? sql->database() : &core::companyDatabase(), owner);
    clone->setObjectName(name);
    if (sql) {
        clone->setTransaction(sql->transaction());
        clone->setSelectSql(sql->selectSql());
        for (const QString &p : sql->paramNames())
            clone->setParam(p, sql->param(p));
    }
    clone->fetchSize = 0;
    clone->cloneFrom(source);
    return clone;
}

// The summary suffix a caption ends with ("(Cnt)" …), blank when none.
QString summarySuffixOf(const QString &caption)
{
    // Compares with the end of the caption only: "Amount (Avg)" gives "(Avg)", while "(Sum)
    // Amount" gives an empty string.
    for (const SummaryEntry &e : PivotSummaryEntries())
        if (caption.endsWith(e.suffix))
            return e.suffix;
    return QString();
}

// The summaries of the summary menu's entries, in its order.
constexpr ui::SummaryKind kSummaryKinds[] = {ui::SummaryKind::Count, ui::SummaryKind::Sum, ui::SummaryKind::Min,
                                             ui::SummaryKind::Max, ui::SummaryKind::Average};

// The suffix of the summary menu's entry for the summary.
QString summarySuffixFor(ui::SummaryKind kind)
{
    // Relies on kSummaryKinds and PivotSummaryEntries() having the same length and order, as
    // SummaryClick does too. A new summary has to be added to both at the same position.
    for (int i = 0; i < PivotSummaryEntries().size(); ++i)
        if (kSummaryKinds[i] == kind)
            return PivotSummaryEntries()[i].suffix;
    // A summary kind without a menu entry is captioned as a sum.
    return QStringLiteral("(Sum)");
}

QString layoutKeyUser()
{
    return core::run().CurrentUserName;
}

} // namespace

// --- rules

QString AnalysisLayoutPrefix(const QString &AnalysisTitle)
{
    // The stem of the layout keys built here: the title "Sales by Region" becomes
    // "Sales_by_Region". Saving, restoring, listing and deleting go through this function, so a
    // change to it would leave stored layouts unreachable.
    return QString(AnalysisTitle).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString AnalysisColumnCaption(const QString &FieldName)
{
    QString caption = FieldName;
    // The markers are removed before underscores become blanks, since they contain an underscore
    // themselves: "DISPLAYCOLOR_ORDER_STATUS" turns into "ORDER STATUS". They are matched anywhere
    // in the name and in either case.
    caption.remove(QStringLiteral("DISPLAYCOLOR_"), Qt::CaseInsensitive);
    caption.remove(QStringLiteral("IMAGEPATH_"), Qt::CaseInsensitive);
    return caption.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString AnalysisKeyField(const QString &FieldList)
{
    // A select list with an asterisk is taken to bring the table's own SYSUNIQUEID along; a list
    // of named fields uses GRIDUNIQUEINDEX as its row key.
    return FieldList.contains(QLatin1Char('*')) ? QStringLiteral("SYSUNIQUEID") : QStringLiteral("GRIDUNIQUEINDEX");
}

QString ReplaceSummarySuffix(const QString &Caption, const QString &Suffix)
{
    // Works only on a caption that carries "(Sum)": "Amount (Sum)" with "(Max)" gives "Amount
    // (Max)", but "Amount (Avg)" comes back unchanged. RememberPivotCaption supplies the sum form
    // for this reason.
    return QString(Caption).replace(QStringLiteral("(Sum)"), Suffix);
}

QStringList PivotLayoutNamesFromKeys(const QStringList &Keys, const QString &Prefix)
{
    // With the prefix "Sales_by_Region", the key "Sales_by_RegionPivotGrid=My_View" is listed as
    // "My View". Keys of other titles or of other grids fail the test on the start and are
    // skipped.
    const QString start = Prefix + QStringLiteral("PivotGrid=");
    QStringList names;
    for (const QString &key : Keys)
        if (key.startsWith(start))
            names << key.mid(key.indexOf(QLatin1Char('=')) + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
    names.sort();
    return names;
}

bool IsChartSeriesField(const QString &FieldName, bool Numeric)
{
    // Both conditions are needed: a numeric key such as GRIDUNIQUEINDEX is no series, and neither
    // is a text column.
    return Numeric && !kNonSeriesFields.contains(FieldName.toUpper());
}

const QList<SummaryEntry> &PivotSummaryEntries()
{
    // The position of an entry is its identity: the summary menu passes the index to SummaryClick,
    // which uses it here for the suffix and in kSummaryKinds for the calculation.
    static const QList<SummaryEntry> entries = {
        {QStringLiteral("Count"), QStringLiteral("(Cnt)")}, {QStringLiteral("Sum"), QStringLiteral("(Sum)")},
        {QStringLiteral("Min"), QStringLiteral("(Min)")},   {QStringLiteral("Max"), QStringLiteral("(Max)")},
        {QStringLiteral("Average"), QStringLiteral("(Avg)")},
    };
    return entries;
}

bool PanelIsOccupied(const QWidget *Panel)
{
    // True for exactly one direct child widget; an empty panel, one with several children and a
    // null panel all give false.
    return Panel && Panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size() == 1;
}

// FormShow uses this to decide whether a desktop list is read again from the database. A null
// dataset has no blob field.
bool HasBlobField(const db::DataSet *DataSet)
{
    if (!DataSet)
        return false;
    for (const db::FieldDef &def : DataSet->fieldDefs())
        if (def.type == db::FieldType::BlobText || def.type == db::FieldType::BlobBinary)
            return true;
    return false;
}

TfrmAnalysis *frmAnalysis()
{
    // Null while no viewer exists.
    return analysisState().form;
}

const TReporterInfo &AnalysisRequest()
{
    return analysisState().request;
}

// --- the form

TfrmAnalysis::TfrmAnalysis(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmAnalysis"));
    setWindowTitle(QStringLiteral("Analysis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildComponents();
}

TfrmAnalysis::~TfrmAnalysis()
{
    // The test matters when a newer form has already been registered: deleting the older one must
    // not clear the newer one's entry.
    if (analysisState().form == this)
        analysisState().form = nullptr;
}

QAction *TfrmAnalysis::action(const QString &Name) const
{
    // An unknown name gives a null pointer. UpdateAnalysisActions and LoadPivotLayoutMenus use the
    // result unchecked, so the names registered in buildComponents have to stay in step with
    // theirs.
    return m_actions.value(Name);
}

// Creates an action, registers it by name and connects its handler through core::RunHandler. Menu
// may be null for actions that go on a toolbar. Handler may be null too; the caller then connects
// the action itself, as is done for handlers that need an argument.
QAction *TfrmAnalysis::addAction(QMenu *Menu, const QString &Name, const QString &Caption,
                                 void (TfrmAnalysis::*Handler)())
{
    auto *a = new QAction(Caption, this);
    a->setObjectName(Name);
    if (Menu)
        Menu->addAction(a);
    if (Handler)
        connect(a, &QAction::triggered, this, [this, Handler] { core::RunHandler([this, Handler] { (this->*Handler)(); }); });
    m_actions.insert(Name, a);
    return a;
}

// Creates the widgets for all three output types once, with the views hidden. It does not read the
// shared request, so it can run in the constructor; FormCreate later shows what the request needs.
void TfrmAnalysis::buildComponents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    // --- bars
    auto *bars = new QHBoxLayout;
    StandardBar = new QToolBar(QStringLiteral("Standard"), this);
    StandardBar->setObjectName(QStringLiteral("StandardBar"));
    mnuPrint = new QMenu(QStringLiteral("Print"), this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    addAction(mnuPrint, QStringLiteral("acPreview"), QStringLiteral("Preview"), nullptr);
    addAction(mnuPrint, QStringLiteral("acPrint"), QStringLiteral("Printer"), nullptr);
    connect(action(QStringLiteral("acPreview")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { acPreviewExecute(); }); });
    connect(action(QStringLiteral("acPrint")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { acPrintExecute(false); }); });
    mnuEmail = new QMenu(QStringLiteral("Email"), this);
    mnuEmail->setObjectName(QStringLiteral("mnuEmail"));
    mnuExport = new QMenu(QStringLiteral("Export"), this);
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    // The position in this array is the format number used by exportEntry, emailEntry, Export and
    // the subject lines in Email: 0 is PDF, 2 is XLSX, 5 is CSV. Reordering it means changing all
    // of them.
    const char *const formats[] = {"PDF", "XLS", "XLSX", "HTML", "XML", "CSV"};
    for (int f = 0; f < 6; ++f) {
        const QString format = QString::fromLatin1(formats[f]);
        QAction *mail = addAction(mnuEmail, QStringLiteral("acEmail") + format, QStringLiteral("as ") + format, nullptr);
        QAction *exp = addAction(mnuExport, QStringLiteral("ac") + format, QStringLiteral("as ") + format, nullptr);
        if (f == 2) {
            mail->setData(1);
            exp->setData(1);
        }
        // The number is captured by value, because the loop variable is gone by the time an entry
        // is clicked.
        connect(mail, &QAction::triggered, this, [this, f] { core::RunHandler([this, f] { emailEntry(f); }); });
        connect(exp, &QAction::triggered, this, [this, f] { core::RunHandler([this, f] { exportEntry(f); }); });
    }
    addAction(mnuExport, QStringLiteral("acMailMerge"), QStringLiteral("Mail Merge"), &TfrmAnalysis::acMailMergeExecute);
    for (QMenu *menu : {mnuPrint, mnuEmail, mnuExport}) {
        auto *button = new QToolButton(StandardBar);
        button->setObjectName(QStringLiteral("btn") + menu->title());
        button->setText(menu->title());
        button->setMenu(menu);
        // Without this mode a plain click would not open the menu; the button would wait for a
        // long press.
        button->setPopupMode(QToolButton::InstantPopup);
        StandardBar->addWidget(button);
    }
    bars->addWidget(StandardBar);

    ViewBar = new QToolBar(QStringLiteral("View"), this);
    ViewBar->setObjectName(QStringLiteral("ViewBar"));
    QAction *expand = addAction(nullptr, QStringLiteral("acExpand"), QStringLiteral("+"), &TfrmAnalysis::acExpandExecute);
    expand->setToolTip(QStringLiteral("Expand All"));
    QAction *collapse = addAction(nullptr, QStringLiteral("acCollapse"), QStringLiteral("-"), &TfrmAnalysis::acCollapseExecute);
    collapse->setToolTip(QStringLiteral("Collapse All"));
    ViewBar->addAction(expand);
    ViewBar->addAction(collapse);
    bars->addWidget(ViewBar);

    PivotBar = new QToolBar(QStringLiteral("Pivot"), this);
    PivotBar->setObjectName(QStringLiteral("PivotBar"));
    PivotBar->addAction(addAction(nullptr, QStringLiteral("acSavePivot"), QStringLiteral("Save"),
                                  &TfrmAnalysis::acSavePivotExecute));
    mnuRestore = new QMenu(QStringLiteral("Restore"), this);
    mnuRestore->setObjectName(QStringLiteral("mnuRestore"));
    mnuDelete = new QMenu(QStringLiteral("Delete"), this);
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    // Their sub-menus carry the entries; the actions themselves do nothing.
    QAction *restore = addAction(nullptr, QStringLiteral("acRestorePivot"), QStringLiteral("Restore"), nullptr);
    QAction *remove = addAction(nullptr, QStringLiteral("acPivotRemove"), QStringLiteral("Delete"), nullptr);
    restore->setMenu(mnuRestore);
    remove->setMenu(mnuDelete);
    PivotBar->addAction(restore);
    PivotBar->addAction(remove);
    // The toolbar creates the buttons for these actions itself, so they have to be fetched after
    // the actions were added before their popup mode can be set.
    for (QAction *a : {restore, remove})
        if (auto *b = qobject_cast<QToolButton *>(PivotBar->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    PivotBar->hide();
    bars->addWidget(PivotBar);
    bars->addStretch(1);
    layout->addLayout(bars);

    // --- desktop title
    pnlDesktop = new QFrame(this);
    pnlDesktop->setObjectName(QStringLiteral("pnlDesktop"));
    // A child widget paints its palette's window colour only with this switched on; without it the
    // white set below would not show.
    pnlDesktop->setAutoFillBackground(true);
    QPalette white = pnlDesktop->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlDesktop->setPalette(white);
    auto *desk = new QHBoxLayout(pnlDesktop);
    desk->setContentsMargins(4, 2, 4, 2);
    lblDesktopTitle = new QLabel(QStringLiteral("Title"), pnlDesktop);
    lblDesktopTitle->setObjectName(QStringLiteral("lblDesktopTitle"));
    QFont bold = lblDesktopTitle->font();
    bold.setBold(true);
    lblDesktopTitle->setFont(bold);
    // The link target is just a label. QLabel does not open links itself by default but reports
    // them through linkActivated, which starts the refresh.
    lblDesktopRefresh = new QLabel(QStringLiteral("<a href=\"refresh\" style=\"color:blue\">Refresh</a>"), pnlDesktop);
    lblDesktopRefresh->setObjectName(QStringLiteral("lblDesktopRefresh"));
    lblDesktopRefresh->setCursor(Qt::PointingHandCursor);
    connect(lblDesktopRefresh, &QLabel::linkActivated, this,
            [this] { core::RunHandler([this] { lblDesktopRefreshClick(); }); });
    desk->addWidget(lblDesktopTitle);
    desk->addStretch(1);
    desk->addWidget(lblDesktopRefresh);
    pnlDesktop->hide();
    layout->addWidget(pnlDesktop);

    // --- the views
    pnlUpper = new QFrame(this);
    pnlUpper->setObjectName(QStringLiteral("pnlUpper"));
    pnlUpper->setFrameShape(QFrame::StyledPanel);
    auto *upper = new QVBoxLayout(pnlUpper);
    upper->setContentsMargins(0, 0, 0, 0);
    AnalysisGrid = new ui::TGrid(QStringLiteral("AnalysisGrid"), pnlUpper);
    DBView = AnalysisGrid->addTableView(QStringLiteral("DBView"));
    glDetail = AnalysisGrid->addLevel(QStringLiteral("glDetail"), QStringLiteral("DBViewDetail"));
    DBViewDetail = qobject_cast<ui::TGridDBTableView *>(glDetail->view()->widget());
    glDetail->setVisible(false);
    DBChartView = new ui::TChartView(QStringLiteral("DBChartView"), pnlUpper);
    upper->addWidget(AnalysisGrid);
    upper->addWidget(DBChartView);
    glList = AnalysisGrid;
    ChartLevel = DBChartView;
    // Both stay hidden until FormCreate knows the output type; a pivot request leaves them hidden
    // and shows the tab widget instead.
    AnalysisGrid->hide();
    DBChartView->hide();

    pcPivot = new QTabWidget(pnlUpper);
    pcPivot->setObjectName(QStringLiteral("pcPivot"));
    tsPivot = new QWidget(pcPivot);
    tsPivot->setObjectName(QStringLiteral("tsPivot"));
    auto *pivotPage = new QVBoxLayout(tsPivot);
    pivotPage->setContentsMargins(0, 0, 0, 0);
    PivotGrid = new ui::TPivotGrid(QStringLiteral("PivotGrid"), tsPivot);
    pivotPage->addWidget(PivotGrid);
    tsChart = new QWidget(pcPivot);
    tsChart->setObjectName(QStringLiteral("tsChart"));
    auto *chartPage = new QVBoxLayout(tsChart);
    chartPage->setContentsMargins(0, 0, 0, 0);
    auto *chartGrid = new QWidget(tsChart);
    chartGrid->setObjectName(QStringLiteral("ChartGrid"));
    auto *chartGridLayout = new QVBoxLayout(chartGrid);
    chartGridLayout->setContentsMargins(0, 0, 0, 0);
    PivotChartView = new ui::TChartView(QStringLiteral("PivotChartView"), chartGrid);
    chartGridLayout->addWidget(PivotChartView);
    chartPage->addWidget(chartGrid);
    pcPivot->addTab(tsPivot, QStringLiteral("Pivot"));
    pcPivot->addTab(tsChart, QStringLiteral("Chart"));
    pcPivot->hide();
    upper->addWidget(pcPivot);
    layout->addWidget(pnlUpper, 1);

    pumnuSummary = new QMenu(this);
    pumnuSummary->setObjectName(QStringLiteral("pumnuSummary"));
    const QList<SummaryEntry> &entries = PivotSummaryEntries();
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = pumnuSummary->addAction(entries[i].caption);
        a->setObjectName(entries[i].caption + QStringLiteral("1"));
        // The entry's index travels with the action and selects suffix and calculation in
        // SummaryClick.
        connect(a, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { SummaryClick(i); }); });
    }
    // The data field under the mouse is recorded as the menu opens, since SummaryClick needs it
    // after the menu has closed.
    connect(pumnuSummary, &QMenu::aboutToShow, this, [this] { pumnuSummaryPopup(); });
    PivotGrid->setPopupMenu(pumnuSummary);
    connect(PivotGrid, &ui::TPivotGrid::cellDoubleClicked, this,
            [this](int r, int c) { core::RunHandler([this, r, c] { PivotGridDblClick(r, c); }); });

    // --- bottom panel
    pnlLower = new QFrame(this);
    pnlLower->setObjectName(QStringLiteral("pnlLower"));
    auto *lower = new QHBoxLayout(pnlLower);
    lower->setContentsMargins(0, 0, 0, 0);
    btnOK = new QPushButton(QStringLiteral("&Close"), pnlLower);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), pnlLower);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    lblSearch = new QLabel(QStringLiteral("Search"), pnlLower);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(pnlLower, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    GridSearch->setMinimumWidth(220);
    pnlSerachOn = new QFrame(pnlLower);
    pnlSerachOn->setObjectName(QStringLiteral("pnlSerachOn"));
    auto *on = new QHBoxLayout(pnlSerachOn);
    on->setContentsMargins(0, 0, 0, 0);
    on->addWidget(new QLabel(QStringLiteral("Search On"), pnlSerachOn));
    rbHeader = new QRadioButton(QStringLiteral("Header"), pnlSerachOn);
    rbHeader->setObjectName(QStringLiteral("rbHeader"));
    rbHeader->setChecked(true);
    rbDetail = new QRadioButton(QStringLiteral("Detail"), pnlSerachOn);
    rbDetail->setObjectName(QStringLiteral("rbDetail"));
    on->addWidget(rbHeader);
    on->addWidget(rbDetail);
    lower->addWidget(btnOK);
    lower->addWidget(btnHelp);
    lower->addStretch(1);
    lower->addWidget(lblSearch);
    lower->addWidget(GridSearch);
    lower->addWidget(pnlSerachOn);
    layout->addWidget(pnlLower);
    lblSearch->hide();
    GridSearch->hide();
    pnlSerachOn->hide();
    // A hyperlink cell opens what it names on a single click.
    for (ui::TGridDBTableView *view : {DBView, DBViewDetail})
        connect(view, &QAbstractItemView::clicked, this, [view](const QModelIndex &index) {
            // The view is captured so that a click is resolved against the grid it happened in,
            // master or detail. Columns of another kind return early and leave the click without
            // further effect here.
            ui::TGridColumn *column = view->column(index.column());
            if (!column || column->properties.kind != ui::EditorKind::Hyperlink)
                return;
            const QVariant value = view->dataModel()->value(index.row(), index.column());
            core::RunHandler([column, value] { common::HyperPropertiesStartClick(column, value); });
        });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnHelpClick(); }); });
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this,
            [this](int index) { core::RunHandler([this, index] { GridSearchPropertiesButtonClick(index); }); });
    // Key presses in the search box pass through eventFilter first, which keeps Enter from
    // reaching the dialog.
    GridSearch->installEventFilter(this);

    // Hidden label that holds the plain title; MasterCloneAfterOpen reads it to rebuild the
    // desktop heading with a new time.
    lblTempTitle = new QLabel(this);
    lblTempTitle->setObjectName(QStringLiteral("lblTempTitle"));
    lblTempTitle->hide();
    // Hidden label whose font SummaryClick uses to measure a caption's width.
    lblAutoSize = new QLabel(this);
    lblAutoSize->setObjectName(QStringLiteral("lblAutoSize"));
    lblAutoSize->hide();

    CloseScreenTimer = new QTimer(this);
    CloseScreenTimer->setObjectName(QStringLiteral("CloseScreenTimer"));
    CloseScreenTimer->setInterval(100);
    connect(CloseScreenTimer, &QTimer::timeout, this, &TfrmAnalysis::CloseScreenTimerTimer);
    resize(1000, 650);
}

// Translates the menu's format number. XLS and XLSX share one method and differ in its argument, 0
// or 1; a number outside 0 to 4 exports CSV.
void TfrmAnalysis::exportEntry(int Format)
{
    switch (Format) {
    case 0: acPDFExecute(); break;
    case 1: acXLSExecute(0); break;
    case 2: acXLSExecute(1); break;
    case 3: acHTMLExecute(); break;
    case 4: acXMLExecute(); break;
    default: acCSVExecute(); break;
    }
}

// Same numbering as exportEntry, with CSV again as the fallback.
void TfrmAnalysis::emailEntry(int Format)
{
    switch (Format) {
    case 0: acEmailPDFExecute(); break;
    case 1: acEmailXLSExecute(0); break;
    case 2: acEmailXLSExecute(1); break;
    case 3: acEmailHTMLExecute(); break;
    case 4: acEmailXMLExecute(); break;
    default: acEmailCSVExecute(); break;
    }
}

bool TfrmAnalysis::IsPivotAnalysis() const
{
    // Asks the shared request rather than a field of the form, so it is usable as soon as the open
    // routine has stored the request.
    return analysisState().request.OutputType == otPivot;
}

// The right to keep layouts is a flag on the user's row in USERMASTER. It governs list and chart
// layouts; pivot layouts are stored and restored without asking it.
bool TfrmAnalysis::mayKeepGridLayouts() const
{
    return core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("SAVEGRIDLAYOUT"), layoutKeyUser(),
                                      QStringLiteral("USERNAME"));
}

// Second stage of construction. The open routine must have stored request, datasets and desktop
// flag before, because the choice of view, the visible bars and the columns are derived from them
// here.
void TfrmAnalysis::FormCreate()
{
    const AnalysisState &s = analysisState();
    const TReporterInfo &r = s.request;
    setWindowTitle(core::run().ApplicationTitle + QStringLiteral(" [") + r.AnalysisTitle + QLatin1Char(']'));
    setProperty("AnalysisTitle", r.AnalysisTitle);
    const bool list = r.OutputType == otAnalysis;
    DBView->columnFiltering = true;
    DBView->columnSorting = true;
    ViewBar->setVisible(list || r.OutputType == otPivot);
    lblSearch->setVisible(list);
    GridSearch->setVisible(list);
    // The choice between header and detail makes sense only for a list that has a detail dataset;
    // otherwise Search works on the master.
    pnlSerachOn->setVisible(list && s.detail);
    dsGrid = s.master;
    switch (r.OutputType) {
    case otAnalysis:
        pcPivot->hide();
        // m_listLevel and m_chartLevel record which view was built. Layout handling, export and
        // the expand actions test them later; a pivot sets neither.
        m_listLevel = true;
        AnalysisGrid->show();
        BuildAnalysisListColumns();
        break;
    case otChart:
        pcPivot->hide();
        m_chartLevel = true;
        DBChartView->show();
        BuildAnalysisChart();
        break;
    case otPivot:
        // Captions remembered by the summary menu belong to one set of pivot fields and must not
        // carry over to new ones.
        m_captionList.clear();
        pcPivot->show();
        addPivotFields();
        break;
    default:
        break;
    }
    // An embedded view is sized to its panel by ShowDesktopAnalysis instead.
    if (!s.desktop)
        common::FitFormToWorkArea(this);
}

void TfrmAnalysis::addPivotFields()
{
    db::DataSet *master = dsGrid;
    // Cleared before the test for a master, so that a missing dataset leaves an empty pivot rather
    // than old fields.
    PivotGrid->clearFields();
    if (!master)
        return;
    // The domains have to be present before the loop, as isCurrencyField looks at them to choose
    // the display format.
    if (auto *sql = qobject_cast<db::SqlDataSet *>(master))
        sql->loadFieldDomains();
    for (const db::FieldDef &def : master->fieldDefs()) {
        // The caption starts as the bare field name; the summary suffix is added in FormShow once
        // a field sits in the data area.
        ui::TPivotField *f = PivotGrid->addField(def.name, def.name);
        if (isCurrencyField(def))
            f->displayFormat = common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals());
        const QString upper = def.name.toUpper();
        if (upper == QLatin1String("GRIDUNIQUEINDEX") || upper == QLatin1String("SYSUNIQUEID")) {
            // The key columns stay in the field collection, hidden and kept out of the field list,
            // so the user is not offered them.
            f->visible = false;
            f->hiddenInList = true;
        }
    }
    // The dataset is attached after the fields exist, and the chart page then takes the pivot
    // itself as its source, so it draws the summarised figures instead of the raw rows.
    PivotGrid->setDataSet(master);
    PivotChartView->setPivotSource(PivotGrid);
}

// Builds the master columns, attaches the master, then does the same for a detail dataset if there
// is one. A missing master returns before the progress display is opened, so none is left
// standing.
void TfrmAnalysis::BuildAnalysisListColumns()
{
    AnalysisState &s = analysisState();
    db::DataSet *master = s.master;
    if (!master)
        return;
    KeyField = AnalysisKeyField(fieldListOf(master));
    // Every row is loaded: the filter and the sorting work on all of them.
    DBView->gridMode = false;
    const bool progress = !s.desktop;
    const QVector<db::FieldDef> defs = master->fieldDefs();
    if (auto *sql = qobject_cast<db::SqlDataSet *>(master))
        sql->loadFieldDomains();
    if (progress)
        core::ShowProgress(QStringLiteral("Creating Master Columns"), int(defs.size()), false);
    bool hyperlinks = false;
    // Shared by master and detail. It adds the columns without attaching the dataset, and
    // focusLinks decides whether a hyperlink column influences the master grid's selection mode.
    auto addColumns = [&](ui::TGridDBTableView *view, db::DataSet *ds, const QString &prefix, bool focusLinks) {
        int n = 0;
        for (const db::FieldDef &def : ds->fieldDefs()) {
            if (progress)
                core::UpdateProgress(++n);
            ui::TGridColumn *column = view->addColumn(def.name, AnalysisColumnCaption(def.name));
            column->setObjectName(columnName(prefix, def.name));
            column->properties = common::GetColumnPropertiesClass(def.type, def.name, def.domain);
            column->readOnly = true;
            switch (column->properties.kind) {
            case ui::EditorKind::Hyperlink:
                hyperlinks = hyperlinks || focusLinks;
                break;
            case ui::EditorKind::Image:
                column->properties.stretchImage = true;
                column->setProperty("GraphicClassName", QStringLiteral("TJPEGImage"));
                // A path column shows no picture of its own here.
                if (def.name.contains(QStringLiteral("IMAGEPATH_"), Qt::CaseInsensitive)
                    && def.type != db::FieldType::BlobBinary) {
                    column->properties.stretchImage = false;
                    // With an empty field name the column keeps its place and caption but is tied
                    // to no field. Binary blobs are excluded by the condition above, since they
                    // hold the picture itself.
                    column->setFieldName(QString());
                }
                break;
            case ui::EditorKind::Memo:
                // Blobs as text.
                column->properties.kind = ui::EditorKind::Text;
                break;
            default:
                break;
            }
            if (isHiddenListColumn(def.name)) {
                column->setVisible(false);
                // Of the hidden columns, only GRIDUNIQUEINDEX is also kept out of the
                // customization list.
                column->hiddenInCustomization = def.name.compare(QLatin1String("GRIDUNIQUEINDEX"), Qt::CaseInsensitive) == 0;
            }
            column->setMinWidth(15);
        }
        view->columnsChanged();
    };
    addColumns(DBView, master, QStringLiteral("cxColumn"), true);
    // One hyperlink column in the master is enough to switch from selecting rows to selecting
    // single cells, so that the link's own cell can be picked.
    if (hyperlinks)
        DBView->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBView->setDataSet(master);
    dsGrid = master;
    if (auto *sql = qobject_cast<db::SqlDataSet *>(master))
        s.masterSelect = sql->selectSql();
    // Fitted to the first rows read: measuring every text of a long list
    // would take longer than reading it.
    DBView->bestFitColumns();
    master->fetchAll();
    if (db::DataSet *detail = s.detail) {
        // The detail may arrive closed; its field definitions and rows are needed for the steps
        // that follow.
        if (!detail->isActive())
            detail->open();
        DetailKeyField = AnalysisKeyField(fieldListOf(detail));
        // These two names join the levels: a detail row belongs to the master row whose master key
        // value equals its detail key value.
        glDetail->detailKeyField = s.request.AnalysisDetailKey;
        glDetail->masterKeyField = s.request.AnalysisMasterKey;
        if (progress)
            core::SetProgressCaption(QStringLiteral("Creating Detail Columns"));
        addColumns(DBViewDetail, detail, QStringLiteral("cxDetColumn"), false);
        glDetail->setVisible(true);
        DBViewDetail->setDataSet(detail);
        dsDetailGrid = detail;
        if (progress)
            core::SetProgressCaption(QStringLiteral("Finalizing View"));
        DBViewDetail->bestFitColumns();
        // Comes last, when the keys, columns and both datasets are in place for the grid to match
        // detail rows to master rows.
        AnalysisGrid->updateDetail();
    } else {
        glDetail->setVisible(false);
    }
    if (progress)
        core::HideProgress();
}

// Sorts the master's fields into three roles: CHARTCATEGORY names the axis, numeric fields become
// series and the remaining ones become data groups. Key and date columns take no part.
void TfrmAnalysis::BuildAnalysisChart()
{
    AnalysisState &s = analysisState();
    db::DataSet *master = s.master;
    if (!master)
        return;
    KeyField = AnalysisKeyField(fieldListOf(master));
    if (!s.desktop)
        core::ShowProgress(QStringLiteral("Creating Chart"), int(master->fieldDefs().size()), false);
    if (auto *sql = qobject_cast<db::SqlDataSet *>(master))
        sql->loadFieldDomains();
    DBChartView->clearItems();
    int n = 0;
    for (const db::FieldDef &def : master->fieldDefs()) {
        if (!s.desktop)
            core::UpdateProgress(++n);
        const QString upper = def.name.toUpper();
        // This test has to stand before the one on kNonSeriesFields: CHARTCATEGORY is in that list
        // too and would be skipped without becoming the category.
        if (upper == QLatin1String("CHARTCATEGORY")) {
            DBChartView->categoryField = def.name;
            DBChartView->categoryCaption = QStringLiteral("Category");
            continue;
        }
        if (kNonSeriesFields.contains(upper))
            continue;
        const bool numeric = def.type == db::FieldType::SmallInt || def.type == db::FieldType::Integer
            || def.type == db::FieldType::BigInt || def.type == db::FieldType::Numeric
            || def.type == db::FieldType::Float || def.type == db::FieldType::Double;
        // An Integer field QTY becomes the series "cxColumnQTY"; a text field REGION becomes the
        // data group "cxColumnREGION".
        if (IsChartSeriesField(def.name, numeric)) {
            ui::TChartSeriesDef *series = DBChartView->addSeries(columnName(QStringLiteral("cxColumn"), def.name),
                                                                 def.name, def.name);
            series->currency = def.type == db::FieldType::Numeric || common::IsCurrencyFormat(def.domain);
        } else {
            DBChartView->addDataGroup(columnName(QStringLiteral("cxColumn"), def.name), def.name, def.name);
        }
    }
    DBChartView->setDataSet(master);
    dsGrid = master;
    if (!s.desktop)
        core::HideProgress();
}

// Restores the list or chart layout stored for this title, if the user may keep layouts. The pivot
// is handled separately in FormShow. Columns and series must already exist, so this runs after
// FormCreate.
void TfrmAnalysis::RestoreLayouts()
{
    const QString t = AnalysisLayoutPrefix(analysisState().request.AnalysisTitle);
    if (mayKeepGridLayouts()) {
        if (m_listLevel) {
            common::RestoreGridLayout(nullptr, AnalysisGrid, DBView, t);
            // The detail view has a layout of its own, which is touched only when a detail level
            // is shown.
            if (glDetail->isVisible())
                common::RestoreGridLayout(nullptr, AnalysisGrid, DBViewDetail, t);
        }
        if (m_chartLevel) {
            // For the title "Sales by Region" the key is "Sales_by_RegionAnalysisGridDBChartView".
            // SaveLayouts has to build the identical string.
            const QString key = t + QStringLiteral("AnalysisGridDBChartView");
            const QByteArray stream = common::LoadGridLayoutStream(key);
            if (!stream.isEmpty()) {
                try {
                    DBChartView->restoreLayoutFromStream(stream);
                } catch (const ui::LayoutError &) {
                    // A stored layout that the chart cannot read is reported and then deleted, so
                    // the same message does not return at the next opening.
                    core::ShowMessageDialog(QStringLiteral("Failed to load Grid Layout, the layout will be reset"),
                                            core::MsgKind::Information, ui::BtnOK);
                    common::DeleteGridLayout(key);
                }
            }
        }
    }
}

void TfrmAnalysis::SaveLayouts()
{
    const QString t = AnalysisLayoutPrefix(analysisState().request.AnalysisTitle);
    if (mayKeepGridLayouts()) {
        if (m_listLevel) {
            common::SaveGridLayout(nullptr, AnalysisGrid, DBView, t);
            if (glDetail->isVisible())
                common::SaveGridLayout(nullptr, AnalysisGrid, DBViewDetail, t);
        }
        if (m_chartLevel) {
            const QString key = t + QStringLiteral("AnalysisGridDBChartView");
            // The key may have a stored row or not; an existing one is updated and a first save
            // inserts it.
            if (common::GridLayoutExists(key))
                common::UpdateGridLayout(key, DBChartView->storeLayoutToStream());
            else
                common::InsertGridLayout(key, DBChartView->storeLayoutToStream());
        }
    }
    // Outside the permission check: the pivot's arrangement is saved under an empty layout name
    // for every user, and FormShow restores it from the same empty name.
    if (IsPivotAnalysis())
        common::SavePivotLayout(PivotGrid, t, QString());
}

// Runs once, at the first show. Layouts are restored first, then captions and menus are adjusted
// to what the layout brought back, and the actions are updated last.
void TfrmAnalysis::FormShow()
{
    AnalysisState &s = analysisState();
    const QString ownName = objectName();
    // A desktop form is named "DesktopView" but takes the common name while layouts are restored,
    // so that it finds those saved by the modal window. Its own name is put back further down.
    if (s.desktop)
        setObjectName(QStringLiteral("frmAnalysis"));
    RestoreLayouts();
    PivotBar->setVisible(IsPivotAnalysis() && !s.desktop);
    if (IsPivotAnalysis()) {
        common::RestorePivotLayout(PivotGrid, AnalysisLayoutPrefix(s.request.AnalysisTitle), QString());
        for (ui::TPivotField *f : PivotGrid->fieldsInArea(ui::PivotArea::Data)) {
            // A caption restored with its summary's suffix keeps that one.
            if (summarySuffixOf(f->caption).isEmpty())
                PivotGrid->setFieldCaption(f->fieldName, f->caption + QStringLiteral(" (Sum)"));
            // Ends up as the width of the last data field; SummaryClick compares new captions with
            // it.
            m_referenceWidth = f->width;
        }
        LoadPivotLayoutMenus();
        PivotGrid->expandAll();
        // A field dragged into the data area later is captioned by its
        // summary as well, so that the summary menu can turn it and the
        // figures never show under a bare field name.
        connect(PivotGrid, &ui::TPivotGrid::pivotChanged, this, &TfrmAnalysis::CaptionDataFieldSummaries,
                Qt::UniqueConnection);
    }
    if (common::commonSettings().ViewGridWordWrap) {
        DBView->wrapHeaderCaptions();
        DBViewDetail->wrapHeaderCaptions();
    }
    if (s.desktop)
        setObjectName(ownName);
    // A desktop list with blob columns gives up its copied rows at once and reads them from the
    // database. This waits until the layout work and the renaming are finished.
    if (s.desktop && m_listLevel && MasterClone && HasBlobField(MasterClone))
        RefreshAnalysisData(this);
    UpdateAnalysisActions();
}

// Slot for pivotChanged. The suffix test makes it repeatable: a field that was captioned before is
// skipped, so a change notice caused by setting a caption finds nothing more to do.
void TfrmAnalysis::CaptionDataFieldSummaries()
{
    for (ui::TPivotField *f : PivotGrid->fieldsInArea(ui::PivotArea::Data))
        if (summarySuffixOf(f->caption).isEmpty())
            PivotGrid->setFieldCaption(f->fieldName, f->caption + QLatin1Char(' ') + summarySuffixFor(f->summaryType));
}

void TfrmAnalysis::UpdateAnalysisActions()
{
    action(QStringLiteral("acMailMerge"))->setVisible(!IsPivotAnalysis());
    if (IsPivotAnalysis())
        return; // no grid level shows: the states stay as they are
    // The list groups no columns, so there is nothing to expand.
    const bool grouped = false;
    const bool enabled = m_listLevel && grouped;
    action(QStringLiteral("acExpand"))->setEnabled(enabled);
    action(QStringLiteral("acCollapse"))->setEnabled(enabled);
}

void TfrmAnalysis::ExpandPivotFields(bool Expand)
{
    if (Expand)
        PivotGrid->expandAll();
    else
        PivotGrid->collapseAll();
}

void TfrmAnalysis::acExpandExecute()
{
    if (IsPivotAnalysis()) {
        ExpandPivotFields(true);
        return;
    }
    const int rows = DBView->dataModel()->rowCount();
    // Expands master row by row, as seen by the view's data model at this moment.
    for (int r = 0; r < rows; ++r)
        DBView->setRowExpanded(r, true);
}

void TfrmAnalysis::acCollapseExecute()
{
    if (IsPivotAnalysis()) {
        ExpandPivotFields(false);
        return;
    }
    DBView->collapseAll();
}

void TfrmAnalysis::pumnuSummaryPopup()
{
    const ui::PivotHit &hit = PivotGrid->lastHit();
    // Off a data cell all entries are hidden and the remembered field is emptied, which makes
    // SummaryClick return without effect.
    for (QAction *a : pumnuSummary->actions())
        a->setVisible(hit.dataCell);
    m_summaryField = hit.dataCell ? hit.dataField : QString();
}

// Returns the caption in its "(Sum)" form, from which the caption for another summary is derived.
// The first call for a field stores the pair "FIELD=caption" and later calls return that stored
// text, so changes do not build on each other.
QString TfrmAnalysis::RememberPivotCaption(const QString &FieldName, const QString &Caption)
{
    // The equals sign belongs to the comparison: without it, the field QTY would also match an
    // entry for QTY2.
    const QString prefix = FieldName + QLatin1Char('=');
    for (const QString &pair : std::as_const(m_captionList))
        if (pair.startsWith(prefix))
            return pair.mid(prefix.size());
    // A caption that came back from a layout with another summary's suffix
    // is remembered as the sum's, so that every entry can turn it.
    QString base = Caption;
    const QString suffix = summarySuffixOf(Caption);
    // "AMOUNT (Max)" is cut to "AMOUNT " and stored as "AMOUNT (Sum)". A caption with no known
    // suffix is stored as it is, and ReplaceSummarySuffix then leaves it unchanged.
    if (!suffix.isEmpty())
        base = Caption.left(Caption.size() - suffix.size()) + QStringLiteral("(Sum)");
    m_captionList << prefix + base;
    return base;
}

// Switches the field under the menu to another summary, changing caption and calculation together
// so that the heading matches the figures.
void TfrmAnalysis::SummaryClick(int Entry)
{
    if (m_summaryField.isEmpty())
        return;
    ui::TPivotField *f = PivotGrid->field(m_summaryField);
    if (!f || Entry < 0 || Entry >= PivotSummaryEntries().size())
        return;
    const QString base = RememberPivotCaption(f->fieldName, f->caption);
    // Base "AMOUNT (Sum)" and entry 4 give "AMOUNT (Avg)" along with the average from
    // kSummaryKinds.
    const QString caption = ReplaceSummarySuffix(base, PivotSummaryEntries()[Entry].suffix);
    PivotGrid->setFieldCaption(f->fieldName, caption);
    PivotGrid->setFieldSummary(f->fieldName, kSummaryKinds[Entry]);
    lblAutoSize->setText(caption);
    const int width = QFontMetrics(lblAutoSize->font()).horizontalAdvance(caption);
    // Five pixels are added to the text's width. With a reference width of 80, a caption of 90
    // sets the field to 95, while one of 70 needs 75 and leaves the width untouched.
    if (m_referenceWidth < width + 5)
        PivotGrid->setFieldWidth(f->fieldName, width + 5);
}

void TfrmAnalysis::PivotGridDblClick(int Row, int Column)
{
    // Totals and data cells are for the pivot's own hit test to tell apart; a double click on
    // anything it does not report as a data cell is ignored.
    if (PivotGrid->hitAt(Row, Column).dataCell)
        ShowPivotDrillDown(Row, Column);
}

// Copies the source rows behind one pivot cell into a memory table and shows them in a modal
// window. The source dataset's current record is not moved, since values are read by row and
// column number.
void TfrmAnalysis::ShowPivotDrillDown(int Row, int Column)
{
    db::DataSet *source = PivotGrid->dataSet();
    if (!source)
        return;
    common::TfrmDrillDown drill(this);
    // Declared after its parent dialog on purpose of lifetime: locals are destroyed in reverse
    // order, so the table goes first and removes itself from the dialog, which then does not
    // delete it again.
    db::MemTable rows(&drill);
    rows.setObjectName(QStringLiteral("DDRows"));
    const QVector<db::FieldDef> &defs = source->fieldDefs();
    for (const db::FieldDef &def : defs)
        rows.addField(def);
    rows.open();
    for (int r : PivotGrid->drillDownRows(Row, Column)) {
        rows.append();
        // Fields were added in the order of the source's definitions, so the same index addresses
        // the same column in both tables.
        for (int c = 0; c < defs.size(); ++c)
            rows.field(c).setValue(source->valueAt(r, c));
        rows.post();
    }
    rows.first();
    // CopyPivotFieldsToView: a column per pivot field with its caption and
    // visibility.
    for (const ui::TPivotField *f : PivotGrid->fields()) {
        ui::TGridColumn *column = drill.DDView->addColumn(f->fieldName, f->caption);
        column->setVisible(f->visible);
        column->hiddenInCustomization = f->hiddenInList;
        column->readOnly = true;
    }
    drill.DDView->columnsChanged();
    drill.DDView->setDataSet(&rows);
    drill.exec();
    // The table is destroyed before the dialog and its view, so the view must let go of it first.
    drill.DDView->setDataSet(nullptr);
}

// Rebuilds the Restore and Delete menus from the keys stored for the user. It runs at first show
// and after a layout is saved or deleted; clearing first prevents doubled entries.
void TfrmAnalysis::LoadPivotLayoutMenus()
{
    mnuRestore->clear();
    mnuDelete->clear();
    QStringList keys;
    db::Query q(&core::companyDatabase(), QStringLiteral("select LAYOUTKEY from GRIDLAYOUTS where USERNAME=:USERNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("USERNAME"), layoutKeyUser());
    q.execute();
    while (q.next())
        keys << q.value(0).toString();
    q.close();
    // The query returns the user's layouts of every kind; this step keeps the pivot layouts of the
    // current title and sorts their names.
    m_layoutNames = PivotLayoutNamesFromKeys(keys, AnalysisLayoutPrefix(analysisState().request.AnalysisTitle));
    const bool any = !m_layoutNames.isEmpty();
    // With no named layout stored, both buttons disappear instead of opening empty menus.
    action(QStringLiteral("acRestorePivot"))->setVisible(any);
    action(QStringLiteral("acPivotRemove"))->setVisible(any);
    for (const QString &name : std::as_const(m_layoutNames)) {
        QAction *restore = mnuRestore->addAction(name);
        restore->setObjectName(QStringLiteral("btnRestore_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        connect(restore, &QAction::triggered, this,
                [this, name] { core::RunHandler([this, name] { PivotLayoutButtonClick(name); }); });
        QAction *remove = mnuDelete->addAction(name);
        remove->setObjectName(QStringLiteral("btnDelete_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        connect(remove, &QAction::triggered, this,
                [this, name] { core::RunHandler([this, name] { PivotLayoutDeleteClick(name); }); });
    }
}

// Stores the pivot's arrangement under a name typed by the user. Cancelling, or a name of nothing
// but blanks, saves nothing.
void TfrmAnalysis::acSavePivotExecute()
{
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("frmInputQuery"));
    ask.setWindowTitle(QStringLiteral("Save Pivot layout"));
    ask.setLabelText(QStringLiteral("Please type a Name"));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = ask.textValue().trimmed();
    if (name.isEmpty())
        return;
    common::SavePivotLayout(PivotGrid, AnalysisLayoutPrefix(analysisState().request.AnalysisTitle),
                            QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
    LoadPivotLayoutMenus();
}

// Turns the menu's display name back into its stored form, the reverse of
// PivotLayoutNamesFromKeys, then expands the pivot as at the first show.
void TfrmAnalysis::PivotLayoutButtonClick(const QString &Name)
{
    common::RestorePivotLayout(PivotGrid, AnalysisLayoutPrefix(analysisState().request.AnalysisTitle),
                               QString(Name).replace(QLatin1Char(' '), QLatin1Char('_')));
    PivotGrid->expandAll();
}

void TfrmAnalysis::PivotLayoutDeleteClick(const QString &Name)
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete the Pivot Layout?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The key is put together in the form PivotLayoutNamesFromKeys takes apart: prefix,
    // "PivotGrid=" and the name with underscores.
    common::DeleteGridLayout(AnalysisLayoutPrefix(analysisState().request.AnalysisTitle) + QStringLiteral("PivotGrid=")
                             + QString(Name).replace(QLatin1Char(' '), QLatin1Char('_')));
    LoadPivotLayoutMenus();
}

void TfrmAnalysis::GridSearchKeyPress(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        Search();
}

// The first button empties the box and searches with the empty text; the other button searches
// with the text as it stands.
void TfrmAnalysis::GridSearchPropertiesButtonClick(int Index)
{
    if (Index == 0)
        GridSearch->clear();
    Search();
}

// Searches the master, or the detail when that is chosen and a detail dataset is attached.
// Datasets that are not SQL datasets are left alone.
void TfrmAnalysis::Search()
{
    AnalysisState &s = analysisState();
    const bool detail = rbDetail->isChecked() && dsDetailGrid;
    ui::TGridDBTableView *view = detail ? DBViewDetail : DBView;
    auto *ds = qobject_cast<db::SqlDataSet *>(detail ? dsDetailGrid : dsGrid);
    if (!ds)
        return;
    common::SetGridSearchCaptions(view, false);
    // The guard puts the captions back on every way out, including an exception from the search.
    const auto clear = qScopeGuard([view] { common::SetGridSearchCaptions(view, true); });
    if (detail) {
        common::SearchListGrid(AnalysisGrid, ds, GridSearch->text(), view, QString(), false);
        return;
    }
    // The test uses the statement saved when the list was built. If it already has a WHERE, the
    // search condition is joined with "and"; otherwise an empty connector is passed. A detail
    // search passes an empty connector too.
    const bool hasWhere = s.masterSelect.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive);
    common::SearchListGrid(AnalysisGrid, ds, GridSearch->text(), view,
                           hasWhere ? QStringLiteral("and") : QString(), false);
}

// Picks the control that print, export and mail merge work on and sets Kind to match. The pivot's
// table page is the only case with the pivot kind; its chart page, like list and chart, counts as
// a grid.
QObject *TfrmAnalysis::exportControl(int &Kind) const
{
    if (IsPivotAnalysis()) {
        if (pcPivot->currentWidget() == tsPivot) {
            Kind = common::GridKindPivot;
            return PivotGrid;
        }
        Kind = common::GridKindGrid;
        return PivotChartView;
    }
    Kind = common::GridKindGrid;
    if (m_chartLevel)
        return DBChartView;
    return AnalysisGrid;
}

void TfrmAnalysis::acPrintExecute(bool Preview)
{
    if (IsPivotAnalysis() && pcPivot->currentWidget() == tsPivot) {
        core::PrintPivot(PivotGrid, Preview);
        return;
    }
    int kind = 0;
    core::PrintGrid(exportControl(kind), Preview);
}

// Writes the shown view in the given format and returns the file's name as set by the export
// routine. A number outside 0 to 5 returns an empty name, which Email takes as nothing to send.
QString TfrmAnalysis::Export(int Format, bool ToTemp)
{
    int kind = 0;
    QObject *control = exportControl(kind);
    QString file;
    switch (Format) {
    case 0:
        common::ExportGridToPDF(control, ToTemp, kind, QString(), file);
        break;
    case 1:
    case 2: {
        // The pivot's chart page writes the older form whatever was asked.
        const bool xlsx = Format == 2 && !(IsPivotAnalysis() && pcPivot->currentWidget() == tsChart);
        if (kind == common::GridKindPivot) {
            // Row headings are kept in the sheet only when this constant is exactly "True"; the
            // other three header areas are left out regardless.
            const bool rowHeaders = core::GetUserDefinedConstant(QStringLiteral("PivotExcelHeadings")) == QLatin1String("True");
            PivotGrid->showFilterHeaders = false;
            PivotGrid->showDataHeaders = false;
            PivotGrid->showColumnHeaders = false;
            PivotGrid->showRowHeaders = rowHeaders;
            // Sets all four header areas to shown again, even if the export throws, so the window
            // does not stay without its headings.
            const auto back = qScopeGuard([this] {
                PivotGrid->showFilterHeaders = PivotGrid->showDataHeaders = true;
                PivotGrid->showColumnHeaders = PivotGrid->showRowHeaders = true;
            });
            common::ExportGridToExcel(control, xlsx, ToTemp, kind, QString(), file);
        } else {
            common::ExportGridToExcel(control, xlsx, ToTemp, kind, QString(), file);
        }
        break;
    }
    case 3:
        common::ExportGridToHTML(control, ToTemp, kind, QString(), file);
        break;
    case 4:
        common::ExportGridToXML(control, ToTemp, kind, QString(), file);
        break;
    case 5:
        common::ExportGridToCSV(control, ToTemp, kind, QString(), file);
        break;
    default:
        break;
    }
    return file;
}

// Exports to a temporary file and hands it to the mail client as an attachment. A format outside
// the list of subjects, or a file that was not written, ends the method without a mail.
void TfrmAnalysis::Email(int Format)
{
    static const char *const subjects[] = {"PDF Document Attached", "Excel Document Attached", "Excel Document Attached",
                                           "HTML Document Attached", "XML Document Attached", "CSV Document Attached"};
    if (Format < 0 || Format > 5)
        return;
    QString file;
    if (IsPivotAnalysis() && (Format == 1 || Format == 2)) {
        // Both Excel entries of a pivot write its table in the older form,
        // only the filter headers hidden, whatever page shows.
        PivotGrid->showFilterHeaders = false;
        const auto back = qScopeGuard([this] { PivotGrid->showFilterHeaders = true; });
        common::ExportGridToExcel(PivotGrid, false, true, common::GridKindPivot, QString(), file);
    } else {
        file = Export(Format, true);
    }
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QStringList attachments{file};
    if (Format == 4) {
        // An XML export may have a style sheet of the same base name beside it, such as data.xml
        // and data.xsl; it is attached too when it exists.
        const QString xsl = common::WithExtension(file, QStringLiteral("xsl"));
        if (QFileInfo::exists(xsl))
            attachments << xsl;
    }
    core::outputHost().SendEmailThroughClient(QString::fromLatin1(subjects[Format]), QString(), QString(), true, false,
                                              attachments, QStringList(), QString());
    core::BringToFrontAndDisableMain(this);
}

// Writes the shown view as CSV for the output's merge document and then opens that document.
// Without a configured data file nothing is written or opened.
void TfrmAnalysis::acMailMergeExecute()
{
    const QString output = analysisState().request.OutputName;
    const QString document = core::GetFieldValueByKey(QStringLiteral("OUTPUTMASTER"), QStringLiteral("MERGEDOCUMENT"),
                                                      output, QStringLiteral("OUTPUTNAME"));
    const QString dataFile = core::ExpandPath(core::GetFieldValueByKey(
        QStringLiteral("OUTPUTMASTER"), QStringLiteral("MERGEDATAFILE"), output, QStringLiteral("OUTPUTNAME")));
    if (dataFile.trimmed().isEmpty())
        return;
    // The configured extension is replaced, so "merge.txt" is written as "merge.csv".
    const QString target = common::WithExtension(dataFile, QStringLiteral("csv"));
    int kind = 0;
    QObject *control = exportControl(kind);
    std::unique_ptr<ui::TExportableTable> table = core::ExportableComponent(control, kind);
    if (table) {
        ui::TableWriteOptions options;
        QString error;
        if (!ui::writeTableCsv(*table, target, options, &error))
            throw std::runtime_error(error.toStdString());
    }
    // A last line of nothing but separators and blanks is no record.
    QFile f(target);
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        // Empty lines at the end are dropped first, as otherwise the final line break would hide
        // the last real line from the check below.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty()) {
            QString last = lines.last();
            last.remove(QLatin1Char(',')).remove(QLatin1Char('"'));
            // A line such as "","","" has nothing left once commas and quotes are removed and is
            // dropped; one with a single value stays. The file is rewritten only when such a line
            // was found.
            if (last.trimmed().isEmpty()) {
                lines.removeLast();
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
                    f.close();
                }
            }
        }
    }
    core::OpenFileWithShell(core::ExpandPath(document), QStringLiteral("OPEN"));
}

// Runs after a clone has been opened, and so after each refresh too: "Sales" becomes "Sales as at:
// 14:05:09".
void TfrmAnalysis::MasterCloneAfterOpen()
{
    lblDesktopTitle->setText(lblTempTitle->text() + QStringLiteral(" as at: ")
                             + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

void TfrmAnalysis::btnHelpClick()
{
    core::OpenFileWithShell(core::HelpTopicPath(QStringLiteral("Views_Analysis_Options.htm")), QStringLiteral("OPEN"));
}

void TfrmAnalysis::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // A window can be shown again after being hidden. FormShow must not repeat then, as it would
    // restore the stored layout over the user's changes.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmAnalysis::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    FormResize();
}

void TfrmAnalysis::FormResize()
{
    common::ScaleBarManagerToMonitor(this);
}

void TfrmAnalysis::CloseScreenTimerTimer()
{
    // The timer repeats by itself, so it is stopped before closing to keep it from firing again.
    CloseScreenTimer->stop();
    close();
}

void TfrmAnalysis::lblDesktopRefreshClick()
{
    RefreshAnalysisData(this);
}

void TfrmAnalysis::closeEvent(QCloseEvent *Event)
{
    if (analysisState().desktop && analysisState().form == this) {
        QDialog::closeEvent(Event);
        return;
    }
    if (!m_modal) {
        if (core::TerminationRequested())
            m_captionList.clear();
        QDialog::closeEvent(Event);
        return;
    }
    QDialog::closeEvent(Event);
}

bool TfrmAnalysis::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == GridSearch && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            core::RunHandler([this, k = key->key()] { GridSearchKeyPress(k); });
            // Reporting the key as handled keeps Enter away from QDialog, which would otherwise
            // press its default button.
            return true;
        }
        // In this box Ctrl+C empties the text and is consumed, so the usual copy does not take
        // place.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            GridSearch->clear();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// --- open routines

TfrmAnalysis *CreateAnalysis(const TReporterInfo &Request, db::DataSet *Master, db::DataSet *Detail)
{
    AnalysisState &s = analysisState();
    s.request = Request;
    s.master = Master;
    s.detail = Detail;
    s.desktop = false;
    s.masterSelect.clear();
    auto *form = new TfrmAnalysis(QApplication::activeWindow());
    s.form = form;
    form->m_modal = true;
    // The state above must be complete by now, because FormCreate builds the view from it.
    form->FormCreate();
    form->lblTempTitle->setText(Request.AnalysisTitle);
    common::PrepareScreen(form);
    return form;
}

// Blocks until the window is closed. Layouts are saved between exec() and delete, while the views
// still hold the user's arrangement; the datasets remain the caller's.
void ShowAnalysis(const TReporterInfo &Request, db::DataSet *Master, db::DataSet *Detail)
{
    TfrmAnalysis *form = CreateAnalysis(Request, Master, Detail);
    form->exec();
    // A modal window keeps its layouts, under the shared form name.
    core::RunHandler([form] {
        const QString own = form->objectName();
        form->setObjectName(QStringLiteral("frmAnalysis"));
        form->SaveLayouts();
        form->setObjectName(own);
    });
    form->m_captionList.clear();
    delete form;
}

// Builds a viewer inside the given panel and returns it; the panel becomes its parent and so its
// owner. Without a panel it returns null and leaves the shared state untouched.
QWidget *ShowDesktopAnalysis(const TReporterInfo &Request, db::DataSet *Master, QWidget *Panel, db::DataSet *Detail)
{
    if (!Panel)
        return nullptr;
    // A panel that holds a view: that view goes first.
    if (PanelIsOccupied(Panel))
        delete Panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).first();
    AnalysisState &s = analysisState();
    s.desktop = true;
    s.request = Request;
    s.master = Master;
    s.detail = Detail;
    s.masterSelect.clear();
    auto *form = new TfrmAnalysis(nullptr);
    s.form = form;
    form->setObjectName(QStringLiteral("DesktopView"));
    // The clones carry the rows on once the run's own datasets are gone.
    if (Master) {
        form->MasterClone = makeClone(Master, form, QStringLiteral("MasterClone"));
        form->MasterClone->afterOpen = [form](db::DataSet &) { form->MasterCloneAfterOpen(); };
        // This first open takes the copied rows and does not query the database. From here on the
        // state points at the clone, so FormCreate attaches the clone and not the run's own
        // dataset.
        form->MasterClone->open();
        s.master = form->MasterClone;
    }
    if (Detail) {
        form->DetailClone = makeClone(Detail, form, QStringLiteral("DetailClone"));
        form->DetailClone->afterOpen = [form](db::DataSet &) { form->MasterCloneAfterOpen(); };
        form->DetailClone->open();
        s.detail = form->DetailClone;
    }
    form->FormCreate();
    form->pnlUpper->setFrameShape(QFrame::NoFrame);
    form->pnlUpper->setAutoFillBackground(true);
    QPalette white = form->pnlUpper->palette();
    white.setColor(QPalette::Window, Qt::white);
    form->pnlUpper->setPalette(white);
    form->ViewBar->hide();
    form->StandardBar->hide();
    form->btnOK->hide();
    form->btnHelp->hide();
    form->pnlLower->hide();
    form->pnlDesktop->show();
    // Without the popup menu the summaries cannot be changed in an embedded view.
    form->PivotGrid->setPopupMenu(nullptr);
    form->lblTempTitle->setText(Request.AnalysisTitle);
    // Called by hand because the clones were opened before the title was stored, so their own
    // calls had no title to put in front of the time.
    form->MasterCloneAfterOpen();
    common::PrepareScreen(form);
    // The dialog has to become a plain child widget to sit inside the panel. Changing flags and
    // parent hides a widget, which is why show() comes after both.
    form->setWindowFlags(Qt::Widget);
    form->setParent(Panel);
    form->move(0, 0);
    form->resize(Panel->size());
    form->show();
    return form;
}

// Reads a desktop view's master again from the database and returns to about the same row. It
// gives false for null, for another kind of widget and for a modal viewer, which has no clone.
bool RefreshAnalysisData(QWidget *Form)
{
    auto *form = qobject_cast<TfrmAnalysis *>(Form);
    if (!form || !form->MasterClone)
        return false;
    db::SqlDataSet *clone = form->MasterClone;
    const int row = clone->recNo();
    // The copied rows were used up by the first open, so reopening runs the statement with the
    // parameters taken from the original dataset.
    clone->reopen();
    if (row >= 0 && clone->recordCount() > 0)
        clone->moveTo(std::min(row, clone->recordCount() - 1));
    return true;
}

} // namespace reporting
