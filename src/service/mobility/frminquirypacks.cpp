/*
 * Builds the window that maintains inquiry packs on three linked levels: the pack in
 * qryMasterEntry_, its inquiries in qryContents_ and the statistics of the focused inquiry in
 * qryStatistics_. The levels are tied together by name, so a new row must carry the names of its
 * parents. A tab strip under the contents grid edits the focused inquiry in its first three tabs
 * and the statistics in the fourth. Which tab is in front decides where the add command and the
 * other strip commands go, and pending edits are posted before control moves on.
 */
#include "service/mobility/frminquirypacks.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/masterchecks.h"
#include "service/mobility/frminqparams.h"
#include "service/mobility/frminquirycontent.h"
#include "service/mobility/mobilitylines.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

// Becomes null by itself when the window is destroyed, so ShowInquiryPacks never passes on a
// pointer to a deleted screen.
QPointer<TfrmInquiryPacks> frmInquiryPacks;

// One column name serves as the pack's key, as the link of its inquiries and as half of the link
// of its statistics. The three tables must therefore keep the same column name.
const QString kPackName = QStringLiteral("PACKNAME");
const QString kFramePrefix = QStringLiteral("Pack Name: ");
// The position of contentsPage() in the linesPages list of packsSpec(). Another page placed before
// it would change this number.
constexpr int kContentsPage = 0;
// The position of the statistics tab in pcInquiry. The three editor tabs added before it take 0 to
// 2, so a further editor tab would move it to 4 and this constant must follow.
constexpr int kStatisticsTab = 3;

// Takes the common subform column and changes only its editor, so the check columns keep the other
// defaults of the grid.
ColumnDecl checkColumn(const QString &Field, const QString &Caption, int Width)
{
    ColumnDecl c = common::SubformColumn(Field, Caption, Width);
    c.properties.kind = EditorKind::CheckBox;
    return c;
}

// Declares the grid of the pack's inquiries, linked by pack name.
common::LinesPageDecl contentsPage()
{
    common::LinesPageDecl lines;
    lines.page = QStringLiteral("tsContents");
    lines.caption = QStringLiteral("Contents");
    lines.frame = QStringLiteral("gbContents");
    lines.framePrefix = kFramePrefix;
    lines.dataSet = QStringLiteral("qryContents_");
    lines.table = QStringLiteral("MOBILITYINQUIRYPACKCONTENT");
    lines.linkField = kPackName;
    // The order matters beyond display, because acAddExecute finds a copied inquiry by going to
    // the last row. SYSUNIQUEID settles ties: of two inquiries with sequence 20, the one with the
    // higher id comes later.
    lines.orderBy = QStringLiteral("INQUIRYSEQUENCE, SYSUNIQUEID");
    // Held in a variable because its editor must be changed to a memo before the column list below
    // copies it.
    ColumnDecl explanation = common::SubformColumn(QStringLiteral("INQUIRYEXPLANATION"),
                                                   QStringLiteral("Inquiry Explanation"), 220);
    explanation.properties.kind = EditorKind::Memo;
    lines.columns = {common::SubformComboColumn(QStringLiteral("INQUIRYTYPE"), QStringLiteral("Inquiry Type"),
                                                QStringLiteral("INQUIRY_TYPE"), 140),
                     common::SubformColumn(QStringLiteral("INQUIRYNAME"), QStringLiteral("Inquiry Name"), 160),
                     common::SubformComboColumn(QStringLiteral("INQUIRYSTYLE"), QStringLiteral("Inquiry Style"),
                                                QStringLiteral("INQUIRY_STYLE"), 100),
                     common::SubformColumn(QStringLiteral("INQUIRYSEQUENCE"), QStringLiteral("Seq No"), 60),
                     explanation,
                     checkColumn(QStringLiteral("INCLUDECUSTOMERAGING"), QStringLiteral("Display Customer Aging"), 140),
                     checkColumn(QStringLiteral("INCLUDESTOCKDETAILS"), QStringLiteral("Display Stock Levels"), 130)};
    return lines;
}

// The listing fields are columns of the inquiry row itself, not of a table of their own. The names
// of the two SQL memos are looked up again in buildInquiryTabs, so a rename here must be repeated
// there.
GroupSpec listingGroup()
{
    return {.name = "grpListing", .fields = {
        editField("edtListingHeading", "LISTINGHEADING", "Listing Caption", 100),
        editField("edtHeaderLine", "HEADERLINE", "Header Line", 2000),
        editField("edtHeaderNote", "HEADERNOTE", "Header Note", 2000),
        editField("edtHeaderKey", "HEADERKEY", "Header to Detail Key", 100),
        fieldOf(FieldKind::Memo, "memHeaderSQL", "HEADERSQL", "Header From and Where Clause"),
        editField("edtHeaderLineCount", "HEADERLINECOUNT", "Header Results Restriction Count"),
        editField("edtHeaderIndicator", "HEADERINDICATOR", "Header Indicator Logic", 2000),
        editField("edtDetailLine", "DETAILLINE", "Detail Line", 2000),
        editField("edtDetailNote", "DETAILNOTE", "Detail Note", 2000),
        fieldOf(FieldKind::Memo, "memDetailSQL", "DETAILSQL", "Detail From and Where Clause"),
        editField("edtDetailLineCount", "DETAILLINECOUNT", "Detail Results Restriction Count"),
        editField("edtDetailIndicator", "DETAILINDICATOR", "Detail Indicator Logic", 2000)}};
}

// Both series have the same three settings (value, label and format), and both formats draw on the
// one domain CHART_FORMAT.
GroupSpec chartGroup()
{
    return {.name = "grpChart", .fields = {
        editField("edtChartHeading", "CHARTHEADING", "Chart Caption", 100),
        comboField("cbxChartStyle", "CHARTSTYLE", "Chart Style", "CHART_STYLE"),
        editField("edtSeriesOneValue", "CHARTSERIESONEVALUE", "Series One Value", 255),
        editField("edtSeriesTwoValue", "CHARTSERIESTWOVALUE", "Series Two Value", 255),
        editField("edtSeriesOneCaption", "CHARTSERIESONECAPTION", "Series One Label", 50),
        editField("edtSeriesTwoCaption", "CHARTSERIESTWOCAPTION", "Series Two Label", 50),
        comboField("cbxSeriesOneFormat", "CHARTSERIESONEFORMAT", "Series One Format", "CHART_FORMAT"),
        comboField("cbxSeriesTwoFormat", "CHARTSERIESTWOFORMAT", "Series Two Format", "CHART_FORMAT"),
        fieldOf(FieldKind::Memo, "memChartSQL", "CHARTSQL", "Chart From and Where Clause"),
        editField("edtChartBarCount", "CHARTBARCOUNT", "Chart Results Restriction Count")}};
}

// Only the heading is stored with the inquiry. The figures of the scorecard are separate rows,
// edited in the grid that buildStatistics makes.
GroupSpec scorecardGroup()
{
    return {.name = "grpScorecard", .fields = {
        editField("edtScorecardHeading", "SCORECARDHEADING", "Scorecard Caption", 100)}};
}

} // namespace

common::RecordScreenSpec TfrmInquiryPacks::packsSpec()
{
    common::RecordScreenSpec s{.formName = "frmInquiryPacks", .caption = "Inquiry Packs"};
    s.list = common::MasterList(
        QStringLiteral("MOBILITYINQUIRYPACKS"),
        QStringLiteral("select SYSUNIQUEID, PACKNAME, PACKDESCRIPTION from MOBILITYINQUIRYPACKS order by PACKNAME"),
        {{"PACKNAME", "Pack Name", 180}, {"PACKDESCRIPTION", "Description", 360}});
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpPack", .fields = {
        {.name = "edtPackName", .field = "PACKNAME", .caption = "Pack Name", .maxLength = 50, .boldLabel = true},
        wholeRow(editField("edtDescription", "PACKDESCRIPTION", "Description", 255)),
        checkField("chbxSubContractor", "AVAILABLEFORSUBC", "Authorised for Sub-Contractor Use"),
        checkField("chbxBusiness", "AVAILABLEFORBTOB", "Authorised for Customer B2B Use")}}}}}};
    s.codeField = kPackName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("InquiryPacks");
    // The name can be typed only while the pack is new. Inquiries and statistics refer to the pack
    // by this text, so a later change would leave them under the old name.
    s.rules = {enabledWhileNew({"edtPackName"})};
    // Puts the cursor on the pack name of a new pack, the one field that cannot be entered later.
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtPackName")); };
    s.linesPages = {contentsPage()};
    return s;
}

// The order of the steps counts: qryContents_ has to be fetched before buildInquiryTabs, which
// binds the editors to it and makes it the master of the statistics.
TfrmInquiryPacks::TfrmInquiryPacks(QWidget *parent) : TRecordScreen(packsSpec(), parent)
{
    resize(1100, 680);
    actionStrip()->addCloseButton();
    btnRelated->setEnabled(false);
    qryContents_ = linesDataSet(kContentsPage);
    // Checks the name at each post of the pack's row, whichever command caused the post. The
    // lambda captures nothing, since it works on the data set it is given.
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        CheckMobilityNameBeforePost(d, QStringLiteral("MOBILITYINQUIRYPACKS"), kPackName);
    };
    btnDisplay = new QPushButton(QStringLiteral("Display"), this);
    btnDisplay->setObjectName(QStringLiteral("btnDisplay"));
    actionStrip()->addWidget(btnDisplay);
    connect(btnDisplay, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDisplayClick(); }); });
    buildInquiryTabs();
}

// Defined here and not in the header, so that the unique_ptr member destroys the form builder
// where its type is complete.
TfrmInquiryPacks::~TfrmInquiryPacks() = default;

// The key of the pack in the entry, used wherever a new row or a sequence has to be tied to the
// pack.
QString TfrmInquiryPacks::packName() const
{
    return common::EntryText(qryMasterEntry_, kPackName);
}

// Puts the tab strip under the contents grid. The first three tabs need only qryContents_, while
// the fourth brings a data set of its own from buildStatistics.
void TfrmInquiryPacks::buildInquiryTabs()
{
    QWidget *page = linesPage(kContentsPage);
    pcInquiry = new QTabWidget(page);
    pcInquiry->setObjectName(QStringLiteral("pcInquiry"));
    // The cast is unchecked, so the contents page must keep a vertical box layout. The stretch of
    // 1 lets the tabs take up spare height.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(pcInquiry, 1);
    // The first three tabs edit the focused inquiry itself.
    m_editors = std::make_unique<ui::TFormBuilder>(qryContents_);
    ui::TFormBuilder *editors = m_editors.get();
    // The order here gives the tab positions 0, 1 and 2, on which kStatisticsTab depends. A
    // caption also forms the object name, so "Chart" becomes tsChart.
    const std::pair<const char *, GroupSpec> tabs[] = {
        {"Listing", listingGroup()}, {"Chart", chartGroup()}, {"Scorecard", scorecardGroup()}};
    for (const auto &[caption, group] : tabs) {
        auto *tab = new QWidget(pcInquiry);
        tab->setObjectName(QStringLiteral("ts") + QLatin1String(caption));
        editors->fillGroup(group, tab);
        pcInquiry->addTab(tab, QLatin1String(caption));
    }
    auto *stats = new QWidget(pcInquiry);
    stats->setObjectName(QStringLiteral("tsStatistics"));
    pcInquiry->addTab(stats, QStringLiteral("Scorecard (Statistics)"));
    buildStatistics(stats);
    // Runs after the tabs are filled, because findChild sees only controls that already exist. The
    // limit keeps the three SQL memos from pushing the other fields of their tab out of sight.
    for (const char *memo : {"memHeaderSQL", "memDetailSQL", "memChartSQL"})
        if (auto *m = findChild<ui::TDBMemo *>(QLatin1String(memo)))
            m->setMaximumHeight(60);
    // Connected only after all tabs exist. QTabWidget reports a change when its first tab is
    // added, and at that moment qryStatistics_ would still be null.
    connect(pcInquiry, &QTabWidget::currentChanged, this, [this](int) {
        // The commands of the tab left keep nothing pending for the next.
        db::SqlDataSet *left = statisticsShown() ? qryContents_ : qryStatistics_;
        // The signal comes after the switch, so statisticsShown() describes the new tab. Going
        // from tab 0 to tab 3 posts the inquiry, and going from 3 to 1 posts the statistic. Going
        // from 0 to 1 looks at the statistics only, so an inquiry being edited stays open across
        // its three editor tabs.
        if (left->isEditing())
            core::RunHandler([left] { common::PostDataSetWithRetry(*left); });
        updateActions();
    });
}

// Creates the statistics data set, its grid and the defaults of a new row. It needs qryContents_
// to be set, as that becomes the master.
void TfrmInquiryPacks::buildStatistics(QWidget *Page)
{
    auto *layout = new QVBoxLayout(Page);
    ui::DataSetDecl rows;
    // Both parameters bear the names of columns in the contents row, which is made the master
    // below. An inquiry is identified by pack and name together, as two packs may use the same
    // inquiry name.
    rows.selectSql = QStringLiteral("select * from MOBILITYINQUIRYPACKSTATS where PACKNAME=:PACKNAME and "
                                    "INQUIRYNAME=:INQUIRYNAME "
                                    "order by STATISTICGROUPSEQ, STATISTICSSEQUENCE, STATISTICSNAME");
    rows.updateTable = QStringLiteral("MOBILITYINQUIRYPACKSTATS");
    // The group's sequence is shown as stored, never written here.
    rows.readOnlyFields = {QStringLiteral("STATISTICGROUPSEQ")};
    qryStatistics_ = addDataSet(QStringLiteral("qryStatistics_"), rows);
    qryStatistics_->setMasterSource(qryContents_);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridStatistics"), Page);
    DBStatisticsView = grid->addTableView(QStringLiteral("DBStatisticsView"));
    // A first click only selects a cell. Editing starts with a double click, the edit key, typing,
    // or a click on a cell already selected.
    DBStatisticsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Read only in the grid as well as in the data set, so that nobody types a value into a column
    // that is not written.
    ColumnDecl groupSeq = common::SubformColumn(QStringLiteral("STATISTICGROUPSEQ"), QStringLiteral("Group Seq"), 70);
    groupSeq.readOnly = true;
    const QList<ColumnDecl> columns = {
        groupSeq,
        common::SubformLookupColumn(QStringLiteral("STATISTICGROUP"), QStringLiteral("Group Name"), 1247, 120),
        common::SubformColumn(QStringLiteral("STATISTICSSEQUENCE"), QStringLiteral("Seq No"), 60),
        common::SubformColumn(QStringLiteral("STATISTICSNAME"), QStringLiteral("Statistic Name"), 140),
        common::SubformColumn(QStringLiteral("STATISTICSVALUE"), QStringLiteral("Statistic Value Field"), 140),
        common::SubformColumn(QStringLiteral("STATISTICSSQL"), QStringLiteral("Statistic From and Where Clause"), 200),
        common::SubformComboColumn(QStringLiteral("STATISTICSFORMAT"), QStringLiteral("Statistic Format"),
                                   QStringLiteral("STATISTICS_FORMAT"), 100),
        common::SubformComboColumn(QStringLiteral("HIGHLIGHTCONDITION"), QStringLiteral("Highlight Conditional Type"),
                                   QStringLiteral("HIGHLIGHT_CONDITION"), 120),
        common::SubformColumn(QStringLiteral("HIGHLIGHTVALUE"), QStringLiteral("Highlight Conditional Value"), 110),
        common::SubformComboColumn(QStringLiteral("HIGHLIGHTCOLOUR"), QStringLiteral("Highlight Colour"),
                                   QStringLiteral("HIGHLIGHT_COLOUR"), 90)};
    // addColumn receives only field, caption, width and tag. Without the two assignments below,
    // the drop-down and lookup editors and the read-only mark of the group sequence would be lost.
    for (const ColumnDecl &c : columns) {
        ui::TGridColumn *col = DBStatisticsView->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
        col->readOnly = c.readOnly;
    }
    DBStatisticsView->setDataSet(qryStatistics_);
    layout->addWidget(grid);
    // The statistics are not one of the lines pages in packsSpec(), so their data set is
    // registered with the screen's commands and its watch on pending changes here.
    followActionDataSet(qryStatistics_);
    watchPendingChanges(qryStatistics_);
    // Fills in the pack and the focused inquiry, without which the select above would not find the
    // stored row again. The sequence is asked for with the same two values, so numbering runs
    // separately for each inquiry.
    qryStatistics_->onNewRecord = [this](db::DataSet &row) {
        const QString inquiry = qryContents_->fieldByName(QStringLiteral("INQUIRYNAME")).asString();
        row.fieldByName(kPackName).setValue(packName());
        row.fieldByName(QStringLiteral("INQUIRYNAME")).setValue(inquiry);
        row.fieldByName(QStringLiteral("STATISTICSSEQUENCE"))
            .setValue(common::GetInquiryPackStatMaxSeq(packName(), inquiry, true));
    };
    qryStatistics_->afterDelete = [this](db::DataSet &) { updateActions(); };
}

// Both tests are needed, because pcInquiry keeps its current tab while another page of the window
// is in front.
bool TfrmInquiryPacks::statisticsShown() const
{
    return linesPageShown() == kContentsPage && pcInquiry->currentIndex() == kStatisticsTab;
}

// Opens the statistics the first time the contents page is shown. On later visits the data set is
// already active and is left as it is, so only the commands are refreshed.
void TfrmInquiryPacks::linesShown(int Index)
{
    if (Index == kContentsPage && !qryStatistics_->isActive())
        core::RunHandler([this] { qryStatistics_->open(); });
    updateActions();
}

// Sends the strip's commands to the statistics while their tab is in front. In every other case
// the base screen chooses.
db::SqlDataSet *TfrmInquiryPacks::actionDataSet() const
{
    if (statisticsShown())
        return qryStatistics_;
    return TRecordScreen::actionDataSet();
}

// Add takes one of three ways. On the statistics tab it adds a statistic, on another page the base
// screen acts, and on the first three tabs of the contents page the user is asked how the inquiry
// is to be created.
void TfrmInquiryPacks::acAddExecute()
{
    if (linesPageShown() != kContentsPage || statisticsShown()) {
        // A statistic belongs to a saved inquiry of the pack.
        if (statisticsShown() && (qryContents_->isEmpty() || qryContents_->isEditing()))
            common::PostDataSetWithRetry(*qryContents_);
        // With no inquiry in the pack there is nothing the statistic could belong to, so the
        // command ends without adding a row.
        if (statisticsShown() && qryContents_->isEmpty())
            return;
        TRecordScreen::acAddExecute();
        return;
    }
    // Stores an inquiry still being edited before the question is asked, since the copy branch
    // below closes and reopens the contents.
    if (qryContents_->isEditing())
        common::PostDataSetWithRetry(*qryContents_);
    const NewInquiryAnswer answer = ShowNewInquiryContent(packName());
    // The question was left without creating anything, so the grid stays where it was.
    if (!answer.created)
        return;
    if (answer.fromScratch) {
        TRecordScreen::acAddExecute();
        return;
    }
    // The database made the copy: the pack's last inquiry.
    qryContents_->close();
    // The copied row was written by the database and is unknown to the rows already loaded, so
    // only a fresh read brings it in.
    qryContents_->open();
    qryContents_->last();
    updateActions();
}

// Gives a new inquiry its sequence. The search is limited to the current pack, so each pack is
// numbered on its own, and lines of another page are left untouched.
void TfrmInquiryPacks::newLineDefaults(int Index, db::DataSet &Row)
{
    if (Index != kContentsPage)
        return;
    Row.fieldByName(QStringLiteral("INQUIRYSEQUENCE"))
        .setValue(common::GetMaxSequence(QStringLiteral("MOBILITYINQUIRYPACKCONTENT"), QStringLiteral("INQUIRYSEQUENCE"),
                                         kPackName, packName(), true));
}

// Opens the parameter window for the focused inquiry and does nothing when the pack has none. A
// pending edit is posted first, so that the type and name passed on are those of the stored row.
void TfrmInquiryPacks::btnDisplayClick()
{
    if (!qryContents_->isActive() || qryContents_->isEmpty())
        return;
    if (qryContents_->isEditing())
        common::PostDataSetWithRetry(*qryContents_);
    ShowInquiryParams(qryContents_->fieldByName(QStringLiteral("INQUIRYTYPE")).asString(),
                      qryContents_->fieldByName(QStringLiteral("INQUIRYNAME")).asString());
}

void ShowInquiryPacks()
{
    common::OpenScreen(frmInquiryPacks);
}

} // namespace service
