/*
 * Presents task bills as a list, an entry page and component lines, and guards what may be saved.
 * The spec describes the pages, rules and new-record defaults, and the constructor then adds the
 * sell price choice and the line handlers. A code entered in the header pulls the descriptive
 * fields from its descriptor. On a line, the component type governs everything else: changing it
 * empties the line, and it decides which chooser serves the code and whether code and unit can be
 * edited. Checks before each post refuse blank codes and duplicate new task bills.
 */
#include "jobs/frmtaskbills.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/draglist.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/cataloguelinepick.h"
#include "documents/kitsets/frmkitsets.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

const QString kCode = QStringLiteral("TASKBILLCODE");
const QString kMethod = QStringLiteral("STDSELLPRICEMETHOD");
const QString kType = QStringLiteral("COMPONENTTYPE");
const QString kComponent = QStringLiteral("COMPONENTCODE");
// These texts are both what the user picks and what COMPONENTTYPE holds, and the code compares
// them exactly. Rewording one would leave stored lines that no longer match.
const QString kItemCode = QStringLiteral("Item Code");
const QString kCatalogueCode = QStringLiteral("Catalogue Code");
const QStringList kComponentTypes = {kItemCode, QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code"),
                                     kCatalogueCode};

// A QPointer goes back to null when the screen is destroyed, so it cannot dangle between one
// opening and the next.
QPointer<TfrmTaskBills> frmTaskBills;

const FormSpec kTaskBillDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpTaskBill", .fields = {
        {.name = "edtTaskBillCode", .field = "TASKBILLCODE", .kind = FieldKind::Lookup, .caption = "Task Bill Code",
         .lookup = 1062, .maxLength = 50, .labelName = "lblTaskBillCode", .boldLabel = true},
        {.name = "edtDescription", .field = "TASKBILLDESCRIPTION", .caption = "Description", .readOnly = true},
        {.name = "edtUnit", .field = "TASKBILLUNIT", .caption = "Unit", .readOnly = true},
        {.name = "edtCategory", .field = "TASKBILLCATEGORY", .caption = "Category", .readOnly = true},
        {.name = "edtStatus", .field = "TASKBILLSTATUS", .caption = "Status", .readOnly = true},
        {.name = "edtStdSellPrice", .field = "STDSELLPRICE", .caption = "Standard Sell Price", .readOnly = true},
        editField("edtMarkup", "MARKUPPERCENT", "Plus Markup %")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memTaskBillNotes", "TASKBILLNOTES")}}}}}};

// Text made only of spaces counts as blank too, because the value is trimmed first.
bool blank(db::DataSet &Row, const QString &Field)
{
    return Row.fieldByName(Field).asString().trimmed().isEmpty();
}

} // namespace

// These are the values stored in STDSELLPRICEMETHOD. Their order matters twice: the first is the
// default for a new task bill, and the radio group lists its captions in the same order. The third
// is also spelled out in the rule that enables the markup.
const QStringList &TaskBillSellPriceMethods()
{
    static const QStringList methods = {QStringLiteral("From Descriptor"), QStringLiteral("From Line Prices"),
                                        QStringLiteral("From Line Costs")};
    return methods;
}

common::RecordScreenSpec TfrmTaskBills::taskBillSpec()
{
    common::RecordScreenSpec s{.formName = "frmTaskBills", .caption = "Task Bills"};
    s.list = common::MasterList(
        QStringLiteral("TASKBILLMASTER"),
        QStringLiteral("select SYSUNIQUEID, TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT, TASKBILLSTATUS "
                       "from TASKBILLMASTER order by TASKBILLCODE"),
        {{"TASKBILLCODE", "Task Bill Code", 120}, {"TASKBILLDESCRIPTION", "Description", 280},
         {"TASKBILLUNIT", "Unit", 70}, {"TASKBILLSTATUS", "Status", 80}});
    s.detail = kTaskBillDetail;
    s.codeField = kCode;
    // The code can be entered only while the task bill is new. The markup opens only for "From
    // Line Costs", so a new task bill, which starts on the first method, shows it disabled at 0.
    s.rules = {enabledWhileNew({"edtTaskBillCode"}),
               enabledWhileEquals({"edtMarkup"}, kMethod, QStringLiteral("From Line Costs"))};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("Task Bills");
    s.reportsAction = QStringLiteral("acBTNTaskBillsReports");
    s.links = {{.action = "acItems"}, {.action = "acDragDropItems"}, {.action = "acDescriptors"},
               {.action = "acLabourCodes"}};
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(kMethod).setValue(TaskBillSellPriceMethods().first());
        entry.fieldByName(QStringLiteral("MARKUPPERCENT")).setValue(0);
        component<QWidget>("edtTaskBillCode")->setFocus();
    };
    ui::ColumnDecl type = common::SubformComboColumn(kType, QStringLiteral("Component Type"), QString(), 120);
    type.properties.items = kComponentTypes;
    // Only the listed types can be chosen, which keeps the exact comparisons on COMPONENTTYPE
    // valid.
    type.properties.dropDownListOnly = true;
    ui::ColumnDecl unit{"COMPONENTUNIT", "Unit", 70, 3000};
    // The lines data set and code field are named here as text. Renaming the data set in
    // linesPages below needs the same change in this string.
    unit.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryDetailLines_;COMPONENTCODE;"));
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Task Bill Code: ",
                     .dataSet = "qryDetailLines_", .table = "TASKBILLCONTENTS", .linkField = "TASKBILLCODE",
                     .orderBy = "LINENUMBER",
                     .columns = {{"LINENUMBER", "Line No", 60}, type, {"COMPONENTCODE", "Component Code", 130},
                                 {"COMPONENTDESCRIPTION", "Description", 240}, unit,
                                 {"COMPONENTQUANTITY", "Qty", 70}, {"LINKEDCATALOGUENAME", "Catalogue", 110}}}};
    return s;
}

TfrmTaskBills::TfrmTaskBills(QWidget *parent) : TRecordScreen(taskBillSpec(), parent)
{
    resize(900, 600);
    // The data set and grid must be taken from the base before bindLines, which uses both.
    qryDetailLines_ = linesDataSet();
    DBEntryView = linesView();
    common::OfferCommonTexts(component<ui::TDBMemo>("memTaskBillNotes"));
    buildSellPrice();
    bindLines();

    db::SqlDataSet *e = qryMasterEntry_;
    // Throwing from here refuses the post. The duplicate test runs only for an insert; on an edit,
    // the record would find its own code and could never be saved.
    e->beforePost = [](db::DataSet &d) {
        if (blank(d, kCode))
            throw core::RecordRefused(QStringLiteral("Please enter a Task Bill Code"));
        // Found in any letter case: the code's unique index is on its upper
        // case too, so the same code in another case is the same task bill.
        if (d.state() == db::DataSetState::Insert
            && common::RecordExists(QStringLiteral("TASKBILLMASTER"), kCode, d.fieldByName(kCode).asString().trimmed()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Task Bill Codes are not allowed"));
    };
    // Only a list that is open but has no rows is refreshed, as when the very first task bill is
    // saved.
    e->afterPost = [this](db::DataSet &) {
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
}

TfrmTaskBills::~TfrmTaskBills() = default;

void TfrmTaskBills::buildSellPrice()
{
    // Captions and stored values pair up by position: the second button, "Rolled Up Prices from
    // Task Bill Lines", stands for "From Line Prices".
    rgSellPrice = new common::TDBRadioGroup(
        QStringLiteral("rgSellPrice"), QStringLiteral("Standard Sell Price Settings"),
        {QStringLiteral("From Descriptor Std Sell Price"), QStringLiteral("Rolled Up Prices from Task Bill Lines"),
         QStringLiteral("Rolled Up Costs from Task Bill Lines")},
        TaskBillSellPriceMethods(), pnlDetailContent);
    rgSellPrice->setDataBinding(qryMasterEntry_, kMethod);
    sellPriceButtons = rgSellPrice->buttons();
    // Under the task bill's fields, before the notes.
    static_cast<QVBoxLayout *>(pnlDetailContent->layout())->insertWidget(1, rgSellPrice);
}

// Only the code triggers a fill. The five fields filled are read only on the page, so the
// descriptor is their source here; the markup and sell price method are left alone.
void TfrmTaskBills::fieldChanged(db::Field &Field)
{
    if (Field.name() == kCode)
        documents::FillFromDescriptor(*qryMasterEntry_, Field.asString(),
                                      {QStringLiteral("TASKBILLDESCRIPTION"), QStringLiteral("TASKBILLUNIT"),
                                       QStringLiteral("TASKBILLCATEGORY"), QStringLiteral("TASKBILLSTATUS"),
                                       QStringLiteral("STDSELLPRICE")});
}

void TfrmTaskBills::newLineDefaults(int, db::DataSet &Row)
{
    // The type goes first because a type change clears the component fields and sets the quantity
    // to 0; set later, it would wipe values already given.
    Row.fieldByName(kType).setValue(kItemCode);
    Row.fieldByName(QStringLiteral("COMPONENTQUANTITY")).setValue(0);
    Row.fieldByName(QStringLiteral("LINENUMBER"))
        .setValue(documents::GetNextTaskBillLineNumber(common::EntryText(qryMasterEntry_, kCode)));
}

void TfrmTaskBills::linesShown(int)
{
    DBEntryView->setFocus();
}

// Returns true once the row has been dealt with, even when the user picks nothing, and false when
// the line is not a catalogue line.
bool TfrmTaskBills::pickCatalogueComponent(db::DataSet &Row, const QString &Typed)
{
    if (Row.fieldByName(kType).asString() != kCatalogueCode)
        return false;
    const documents::TCatalogueLineChoice c = documents::PickCatalogueLine(QString(), Typed);
    if (!c.Chosen)
        return true;
    // Editing starts only after a choice is made, so a cancelled pick leaves the row as it was.
    common::EnsureDataSetEditing(Row);
    if (c.UseLinkedItem) {
        // The type change clears the catalogue's values; the item fills its own.
        Row.fieldByName(kType).setValue(kItemCode);
        Row.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).clear();
        Row.fieldByName(kComponent).setValue(c.LinkedItem);
        Row.fieldByName(QStringLiteral("COMPONENTQUANTITY")).setValue(0);
        return true;
    }
    Row.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).setValue(c.CatalogueName);
    // Setting the code also runs the fill from the master, so the catalogue's description and unit
    // are written after it and are the values that remain.
    Row.fieldByName(kComponent).setValue(c.Code);
    Row.fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).setValue(c.Description);
    Row.fieldByName(QStringLiteral("COMPONENTUNIT")).setValue(c.Unit);
    return true;
}

void TfrmTaskBills::bindLines()
{
    m_codeCell = new documents::LineCodeCell(
        {.name = QStringLiteral("TaskBillComponentCode"), .typeField = kType, .codeField = kComponent,
         .unitField = QStringLiteral("COMPONENTUNIT"), .descriptionField = QStringLiteral("COMPONENTDESCRIPTION"),
         .codeTypes = kComponentTypes,
         .ownChooser = [this](db::DataSet &row, const QString &, const QString &typed) {
             return pickCatalogueComponent(row, typed);
         }},
        DBEntryView->columnByFieldName(kComponent), qryDetailLines_, this);
    // A catalogue code comes only from its catalogue: the button stays, the
    // text cannot be typed.
    DBEntryView->columnByFieldName(kComponent)->rowProperties = [this](int row, ui::EditorProperties &p) {
        p.readOnly = qryDetailLines_->valueAt(row, kType).toString() == kCatalogueCode;
    };
    // The unit is chosen among the item's units; other components keep
    // their master's unit.
    DBEntryView->columnByFieldName(QStringLiteral("COMPONENTUNIT"))->cellStyle =
        [this](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = qryDetailLines_->valueAt(row, kType).toString() != kItemCode;
        };
    DBEntryView->columnByFieldName(QStringLiteral("LINKEDCATALOGUENAME"))->cellStyle =
        [](int, ui::TGridColumn::CellStyle &style) { style.readOnly = true; };
    // Runs for changes made in code as well as by the user, which pickCatalogueComponent relies
    // on. The line number survives a type change; code, description, unit and catalogue do not,
    // and the quantity returns to 0.
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        if (f.name() == kType) {
            // Another type: what was chosen for the old one goes.
            for (const char *field : {"COMPONENTCODE", "COMPONENTDESCRIPTION", "COMPONENTUNIT", "LINKEDCATALOGUENAME"})
                row.fieldByName(QLatin1String(field)).clear();
            row.fieldByName(QStringLiteral("COMPONENTQUANTITY")).setValue(0);
        } else if (f.name() == kComponent) {
            m_codeCell->fillFromMaster(row);
        }
    };
    common::AcceptDragListDrops(DBEntryView, [this](QObject *source) { DBEntryViewDragDrop(source); });
    // The blank test comes first, so the check against the master always has a code to work with.
    qryDetailLines_->beforePost = [this](db::DataSet &row) {
        if (blank(row, kComponent))
            throw core::RecordRefused(QStringLiteral("Please enter a Component Code"));
        m_codeCell->holdToMaster(row);
    };
}

void TfrmTaskBills::DBEntryViewDragDrop(QObject *Source)
{
    // A new line holding only its defaults, say "Item Code" with quantity 0, is cancelled before
    // the drop; one that already has a code is kept. Dropped rows are given quantity 1, whereas
    // lines added by hand start at 0.
    core::RunHandler([&] {
        // A line started without its code gives way to the dropped ones.
        if (qryDetailLines_->isEditing() && blank(*qryDetailLines_, kComponent))
            qryDetailLines_->cancel();
        common::DropDragListRows(DBEntryView, Source, kComponent, QStringLiteral("COMPONENTQUANTITY=1"), false);
    });
}

void ShowTaskBills()
{
    common::OpenScreen(frmTaskBills);
}

} // namespace jobs
