/*
 * Builds the check list screen out of declarations: the list, the header fields and three pages of
 * lines go into one spec that TRecordScreen receives, and the constructor then picks up the
 * resulting data sets and hangs its own handlers on them. Sequence numbers and group sequences
 * come from the documents functions when a row is added or saved. The items page has two further
 * grids, of which the type of the current question shows one or neither. Focus changes between
 * these grids are recorded in one flag, and that flag decides which data set the screen's commands
 * work on.
 */
#include "service/mobility/frmchecklists.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/fieldlookups.h"
#include "documents/assignmentprocs.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/masterchecks.h"
#include "service/mobility/mobilitylines.h"

#include <QEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

// A guarded pointer: it reads null again once the screen is deleted, so no stale address remains
// for the next ShowCheckLists.
QPointer<TfrmCheckLists> frmCheckLists;

// The code field of the header record, and the column that receives the list's name in new picture
// options and service types.
const QString kCheckName = QStringLiteral("CHECKNAME");
// The two values of CHECKITEMTYPE that bring up a second grid. They are compared exactly, case
// included, so a type stored with another spelling shows neither grid.
const QString kImageList = QStringLiteral("ImageList");
const QString kAssetList = QStringLiteral("AssetList");
const QString kFramePrefix = QStringLiteral("Checklist: ");

// The values are positions in the linesPages list of checkListsSpec. A page added or moved there
// must be added or moved here too, or the data sets and defaults of one page would be applied to
// another.
enum LinesIndex { kGroupsPage = 0, kItemsPage = 1, kRulesPage = 2 };

// A lookup of the check list's own rows (its groups), parameterised by the
// check list shown.
ColumnDecl groupColumn()
{
    ColumnDecl c = common::SubformLookupColumn(QStringLiteral("GROUPNAME"), QStringLiteral("Group Name"), 3030, 120);
    c.properties.buttonCaptions = {QStringLiteral("DS1;qryMasterEntry_;CHECKNAME;")};
    return c;
}

// Supplies what the three pages have in common, the link by CHECKNAME and the frame's title
// prefix, so that each page states just its own table, order and columns.
common::LinesPageDecl linesOf(const char *Page, const char *Caption, const char *Frame, const char *DataSet,
                              const char *Table, const char *OrderBy, QList<ColumnDecl> Columns)
{
    return MobilityLinesPage(Page, Caption, Frame, DataSet, Table, OrderBy, kCheckName, kFramePrefix, std::move(Columns));
}

common::LinesPageDecl groupsPage()
{
    return linesOf("tsGroups", "Groups", "gbGroups", "qryGroups_", "CHECKLISTGROUPS", "GROUPSEQ",
                   {common::SubformColumn(QStringLiteral("GROUPSEQ"), QStringLiteral("Groups Seq"), 80),
                    common::SubformColumn(QStringLiteral("GROUPNAME"), QStringLiteral("Group Name"), 220),
                    common::SubformComboColumn(QStringLiteral("MANDATORYSTYLE"), QStringLiteral("Mandatory Style"),
                                               QStringLiteral("MANDATORY_STYLE"), 160)});
}

common::LinesPageDecl itemsPage()
{
    // GROUPSEQ has to stay the second column: it is made read-only below through its index 1, not
    // through its name.
    common::LinesPageDecl lines = linesOf(
        "tsItems", "Items", "gbItems", "qryItems_", "CHECKLISTITEMS", "GROUPNAME, GROUPSEQ, CHECKITEMSEQ",
        {groupColumn(), common::SubformColumn(QStringLiteral("GROUPSEQ"), QStringLiteral("Group Seq"), 70),
         common::SubformColumn(QStringLiteral("CHECKITEMSEQ"), QStringLiteral("Item Seq"), 70),
         common::SubformColumn(QStringLiteral("CHECKVARIABLENAME"), QStringLiteral("Variable Name"), 110),
         common::SubformColumn(QStringLiteral("FORMCAPTION"), QStringLiteral("Form Caption"), 110),
         common::SubformColumn(QStringLiteral("CHECKITEM"), QStringLiteral("Description"), 180),
         common::SubformComboColumn(QStringLiteral("CHECKITEMTYPE"), QStringLiteral("Type"),
                                    QStringLiteral("CHECKLIST_TYPES"), 90),
         common::SubformColumn(QStringLiteral("CHECKITEMOPTIONS"), QStringLiteral("List Values or Info Text"), 150),
         common::SubformColumn(QStringLiteral("CHECKITEMHELP"), QStringLiteral("Help Text"), 120),
         common::SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 110)});
    // The group's sequence is the group's, never typed.
    lines.columns[1].readOnly = true;
    common::SubGridDecl images;
    images.dataSet = QStringLiteral("qryImages_");
    images.table = QStringLiteral("CHECKLISTIMAGES");
    // Ties a picture option to one question through the question's SYSUNIQUEID, not through the
    // check list's name, although new options also store that name.
    images.linkField = QStringLiteral("HEADERSYSUNIQUEID");
    images.parentField = QStringLiteral("SYSUNIQUEID");
    images.orderBy = QStringLiteral("CHECKITEMLISTSEQ");
    images.frame = QStringLiteral("gbImages");
    images.caption = QStringLiteral("Picture Options");
    images.grid = QStringLiteral("cxGridImages");
    images.view = QStringLiteral("DBImagesView");
    images.columns = {common::SubformColumn(QStringLiteral("CHECKITEMLISTSEQ"), QStringLiteral("Sequence"), 80),
                      common::SubformColumn(QStringLiteral("CHECKITEMLISTOPTION"), QStringLiteral("Option"), 160),
                      common::SubformColumn(QStringLiteral("CHECKITEMLISTDESCRIPTION"),
                                            QStringLiteral("Option Description"), 240),
                      MobilityImageColumn(QStringLiteral("CHECKITEMLISTIMAGE"), QStringLiteral("Option Image"), 120)};
    lines.subGrid = images;
    return lines;
}

common::LinesPageDecl rulesPage()
{
    return linesOf("tsConditions", "Conditional Rules", "gbConditions", "qryConditions_", "CHECKLISTCONDITIONS",
                   "CONDITIONSEQUENCE",
                   {common::SubformColumn(QStringLiteral("CONDITIONSEQUENCE"), QStringLiteral("Rule Sequence"), 90),
                    common::SubformColumn(QStringLiteral("CONDITIONALNAME"), QStringLiteral("Conditional Name"), 140),
                    common::SubformColumn(QStringLiteral("CONDITIONALRULE"), QStringLiteral("Conditional Rule"), 220),
                    common::SubformColumn(QStringLiteral("CONDITIONALEXPRESSION"),
                                          QStringLiteral("Result Expression or Text"), 200),
                    common::SubformLookupColumn(QStringLiteral("CONDITIONALCHECKNAME"),
                                                QStringLiteral("Check List to Add"), 1199, 140),
                    common::SubformComboColumn(QStringLiteral("RESULTTYPE"), QStringLiteral("Result Type"),
                                               QStringLiteral("RESULT_TYPE"), 130)});
}

} // namespace

// Collects the whole declaration of the screen. It is evaluated while the base class is being
// constructed, so the data set pointers and group boxes of this class cannot be used in it; the
// work that needs them is in the constructor body.
common::RecordScreenSpec TfrmCheckLists::checkListsSpec()
{
    common::RecordScreenSpec s{.formName = "frmCheckLists", .caption = "Check Lists"};
    s.list = common::MasterList(
        QStringLiteral("CHECKLISTMASTER"),
        QStringLiteral("select SYSUNIQUEID, CHECKNAME, CHECKDESCRIPTION, CHECKLISTMANDATORY from CHECKLISTMASTER "
                       "order by CHECKNAME"),
        {{"CHECKNAME", "Name", 180}, {"CHECKDESCRIPTION", "Description", 360}, {"CHECKLISTMANDATORY", "Mandatory", 80}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpCheckList", .fields = {
            {.name = "edtName", .field = "CHECKNAME", .caption = "Name", .maxLength = 50, .boldLabel = true},
            wholeRow(editField("edtDescription", "CHECKDESCRIPTION", "Description", 255)),
            comboField("cbxFormOrList", "FORMORLIST", "List or Form", "FORM_LIST"),
            checkField("chbxIncludeInNotes", "INCLUDECHECKLISTINNOTES", "Include Checklists in Notes")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "CHECKLISTNOTES")}}}}}};
    s.codeField = kCheckName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CheckLists");
    // The name can be entered just while the record is new. Picture options and service types
    // store their own copy of it, and a later change would leave those copies behind.
    s.rules = {enabledWhileNew({"edtName"})};
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtName")); };
    s.linesPages = {groupsPage(), itemsPage(), rulesPage()};
    return s;
}

TfrmCheckLists::TfrmCheckLists(QWidget *parent) : TRecordScreen(checkListsSpec(), parent)
{
    resize(1100, 640);
    actionStrip()->addCloseButton();
    btnRelated->setEnabled(false);
    qryGroups_ = linesDataSet(kGroupsPage);
    qryItems_ = linesDataSet(kItemsPage);
    qryConditions_ = linesDataSet(kRulesPage);
    qryImages_ = subDataSet(kItemsPage);
    // Found by the object name that itemsPage gives as the frame of the picture grid.
    // showSecondGrid uses the pointer without a null test, so the two names must change together.
    gbImages = findChild<QGroupBox *>(QStringLiteral("gbImages"));
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        CheckMobilityNameBeforePost(d, QStringLiteral("CHECKLISTMASTER"), kCheckName);
    };
    // The question sorts with the group it names, whichever that is now.
    qryItems_->beforePost = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("GROUPSEQ"))
            .setValue(documents::GetCheckListGroupSeq(checkName(), d.fieldByName(QStringLiteral("GROUPNAME")).asString()));
    };
    // A picture option is numbered over the whole check list.
    const auto underQuestion = qryImages_->onNewRecord;
    // Assigning onNewRecord replaces the handler already present. The earlier one is therefore
    // kept and run first, otherwise whatever it fills in on a new row would be lost.
    qryImages_->onNewRecord = [this, underQuestion](db::DataSet &row) {
        if (underQuestion)
            underQuestion(row);
        row.fieldByName(kCheckName).setValue(checkName());
        // The number is asked for by check list alone, without the question. If the highest option
        // anywhere in the list is 30, the first option under a different question gets 40.
        row.fieldByName(QStringLiteral("CHECKITEMLISTSEQ"))
            .setValue(documents::GetCheckListImageMaxSeq(checkName(), true));
    };
    // Has to come before the connections and the event filters below, because they use the service
    // types box and view that are created here.
    buildServiceTypes();
    // The second grid depends on the current question's type, which can change in three ways:
    // another row becomes current, the data set is opened, or the type itself is edited. Each has
    // its own connection.
    connect(qryItems_, &db::DataSet::currentRowChanged, this, &TfrmCheckLists::showSecondGrid);
    connect(qryItems_, &db::DataSet::opened, this, &TfrmCheckLists::showSecondGrid);
    connect(qryItems_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == QLatin1String("CHECKITEMTYPE"))
            showSecondGrid();
    });
    // All three grids of the items page report their focus to eventFilter. A grid left out here
    // could be entered without the commands following it.
    linesView(kItemsPage)->installEventFilter(this);
    subView(kItemsPage)->installEventFilter(this);
    DBServiceTypesView->installEventFilter(this);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    // A saved check list keeps its name: the Detail page opens on its
    // description.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry && qryMasterEntry_->state() != db::DataSetState::Insert)
            if (auto *description = findChild<QWidget *>(QStringLiteral("edtDescription")))
                description->setFocus();
    });
    // Sets the starting state: as long as there is no current question the type counts as blank
    // and both boxes are hidden.
    showSecondGrid();
}

TfrmCheckLists::~TfrmCheckLists() = default;

// Read from the entry record at each call and not kept, so the handlers stored in the constructor
// get the name of the check list shown when they run.
QString TfrmCheckLists::checkName() const
{
    return common::EntryText(qryMasterEntry_, kCheckName);
}

// Adds the service types box by hand below the declared grids of the items page, and does for its
// data set what the spec does for the others: link to the question, command handling and defaults
// for new rows.
void TfrmCheckLists::buildServiceTypes()
{
    QWidget *page = linesPage(kItemsPage);
    gbServiceTypes = new QGroupBox(QStringLiteral("Service Types"), page);
    gbServiceTypes->setObjectName(QStringLiteral("gbServiceTypes"));
    auto *frameLayout = new QVBoxLayout(gbServiceTypes);
    // The cast is unchecked, so the items page must keep a QVBoxLayout. The stretch argument of
    // addWidget belongs to that type and not to QLayout.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(gbServiceTypes, 1);
    ui::DataSetDecl rows;
    // The parameter bears the name of the question's key field; the master source set below ties
    // the rows to the current question.
    rows.selectSql = QStringLiteral("select * from CHECKLISTSERVICETYPES where HEADERSYSUNIQUEID=:SYSUNIQUEID "
                                    "order by CHECKNAME, CHECKITEMSERVICETYPE");
    rows.updateTable = QStringLiteral("CHECKLISTSERVICETYPES");
    qryServiceTypes_ = addDataSet(QStringLiteral("qryServiceTypes_"), rows);
    qryServiceTypes_->setMasterSource(qryItems_);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridServiceTypes"), gbServiceTypes);
    DBServiceTypesView = grid->addTableView(QStringLiteral("DBServiceTypesView"));
    DBServiceTypesView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    const ColumnDecl type = common::SubformLookupColumn(QStringLiteral("CHECKITEMSERVICETYPE"),
                                                        QStringLiteral("Service Type"), 1249, 220);
    ui::TGridColumn *col = DBServiceTypesView->addColumn(type.field, type.caption, type.width, type.tag);
    // addColumn takes just field, caption, width and tag. The lookup set up by SubformLookupColumn
    // is in the properties and has to be copied separately.
    col->properties = type.properties;
    DBServiceTypesView->setDataSet(qryServiceTypes_);
    frameLayout->addWidget(grid);
    // This data set is not part of the spec, so it is registered with the base screen here, for
    // the commands and for the tracking of unsaved changes.
    followActionDataSet(qryServiceTypes_);
    watchPendingChanges(qryServiceTypes_);
    // The select filters on HEADERSYSUNIQUEID, so a row saved without the question's key would not
    // be found again under that question.
    qryServiceTypes_->onNewRecord = [this](db::DataSet &row) {
        row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID"))
            .setValue(qryItems_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        row.fieldByName(kCheckName).setValue(checkName());
    };
    qryServiceTypes_->afterDelete = [this](db::DataSet &) { updateActions(); };
}

void TfrmCheckLists::showSecondGrid()
{
    // The field is read only when the set is open and has a current row. Otherwise the type is
    // blank, which hides both boxes.
    const QString type = qryItems_->isActive() && qryItems_->recNo() >= 0
        ? qryItems_->fieldByName(QStringLiteral("CHECKITEMTYPE")).asString()
        : QString();
    const bool images = type == kImageList, services = type == kAssetList;
    gbImages->setVisible(images);
    gbServiceTypes->setVisible(services);
    if (services && !qryServiceTypes_->isActive())
        core::RunHandler([this] { qryServiceTypes_->open(); });
    // A hidden grid takes no commands.
    if (!images && !services && m_secondGridEntered) {
        // Without this reset the flag would outlive the hidden grid: after moving from an
        // ImageList question to a plain one and on to an AssetList one, commands would go to the
        // service types although the focus had stayed in the questions.
        m_secondGridEntered = false;
        updateActions();
    }
}

void TfrmCheckLists::newLineDefaults(int Index, db::DataSet &Row)
{
    const QString name = checkName();
    switch (Index) {
    case kGroupsPage:
        Row.fieldByName(QStringLiteral("GROUPSEQ")).setValue(documents::GetCheckListGroupMaxSeq(name, true));
        break;
    case kItemsPage: {
        QString group;
        // The group must be known before the number, since questions are numbered within their
        // group. With a last group whose highest question is 30, the new row gets that group and
        // 40. In a list without a group the name stays blank, GROUPNAME is not set, and the number
        // is asked for with the blank name.
        documents::GetLastCheckListGroupName(name, group);
        if (!group.isEmpty())
            Row.fieldByName(QStringLiteral("GROUPNAME")).setValue(group);
        Row.fieldByName(QStringLiteral("CHECKITEMSEQ")).setValue(documents::GetCheckListItemMaxSeq(name, group, true));
        break;
    }
    case kRulesPage:
        Row.fieldByName(QStringLiteral("CONDITIONSEQUENCE"))
            .setValue(documents::GetCheckListConditionMaxSeq(name, true));
        break;
    default:
        break;
    }
}

void TfrmCheckLists::linesShown(int Index)
{
    if (Index != kItemsPage)
        return;
    // On return to the page the commands start with the questions grid again, whichever grid had
    // the focus before.
    m_secondGridEntered = false;
    if (!qryServiceTypes_->isActive())
        core::RunHandler([this] { qryServiceTypes_->open(); });
    showSecondGrid();
    updateActions();
}

// Chooses the data set for the screen's commands. At most one of the two boxes is shown, because a
// question has one type; if neither is, the base class decides.
db::SqlDataSet *TfrmCheckLists::actionDataSet() const
{
    if (linesPageShown() == kItemsPage && m_secondGridEntered) {
        // isVisibleTo asks whether the box is shown within its page and ignores hidden parents.
        // isVisible would answer false while the window itself is not on screen.
        if (gbServiceTypes->isVisibleTo(linesPage(kItemsPage)))
            return qryServiceTypes_;
        if (gbImages->isVisibleTo(linesPage(kItemsPage)))
            return qryImages_;
    }
    return TRecordScreen::actionDataSet();
}

bool TfrmCheckLists::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const bool second = watched == subView(kItemsPage) || watched == DBServiceTypesView;
        if (second || watched == linesView(kItemsPage)) {
            // The grid left keeps nothing pending for the other's commands.
            db::SqlDataSet *left = second ? qryItems_ : (gbImages->isVisible() ? qryImages_ : qryServiceTypes_);
            // Pending edits are posted only on a real change between the questions and the second
            // grid. Focus that returns to the same grid, for instance after a popup, leaves a row
            // in edit. Going into the second grid saves the question first, before rows are added
            // under its key.
            if (second != m_secondGridEntered && left->isEditing())
                core::RunHandler([left] { common::PostDataSetWithRetry(*left); });
            m_secondGridEntered = second;
            updateActions();
        }
    }
    // The filter just watches: the focus event still goes to the base class, whose answer is
    // returned.
    return TRecordScreen::eventFilter(watched, event);
}

void ShowCheckLists()
{
    common::OpenScreen(frmCheckLists);
}

} // namespace service
