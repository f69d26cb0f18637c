/*
 * Runs the screen on which a kitset is entered, given its sell price method and filled with
 * component lines. kitsetSpec describes the list, the fields, the defaults and the lines page to
 * the base screen; the constructor then adds what a description cannot hold: the sell price
 * buttons, the line rules and the tests before a post. A typed kitset code travels through
 * fieldChanged to FillFromDescriptor, which copies the descriptor's values into the entry.
 * Component lines pass through one LineCodeCell, which fills them when the code changes and holds
 * them to their master before they are posted.
 */
#include "documents/kitsets/frmkitsets.h"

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
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace documents {

namespace {

using namespace ui;

const QString kCode = QStringLiteral("KITSETCODE");
const QString kMethod = QStringLiteral("STDSELLPRICEMETHOD");
const QString kType = QStringLiteral("COMPONENTTYPE");
const QString kComponent = QStringLiteral("COMPONENTCODE");
// Written to new lines as their type and compared when deciding whether the unit may be changed,
// so this text has to stay equal to what the stored rows hold.
const QString kItemCode = QStringLiteral("Item Code");

// Becomes null by itself when the screen is destroyed, so ShowKitsets never passes on a pointer to
// a screen that is gone.
QPointer<TfrmKitsets> frmKitsets;

// The user types only the code, the markup and the notes here. The read-only fields get their
// values from the descriptor when the code changes.
const FormSpec kKitsetDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpKitset", .fields = {
        {.name = "edtKitsetCode", .field = "KITSETCODE", .kind = FieldKind::Lookup, .caption = "Kitset Code",
         .lookup = 1042, .maxLength = 50, .labelName = "lblKitsetCode", .boldLabel = true},
        {.name = "edtDescription", .field = "KITSETDESCRIPTION", .caption = "Description", .readOnly = true},
        {.name = "edtUnit", .field = "KITSETUNIT", .caption = "Unit", .readOnly = true},
        {.name = "edtCategory", .field = "KITSETCATEGORY", .caption = "Category", .readOnly = true},
        {.name = "edtStatus", .field = "KITSETSTATUS", .caption = "Status", .readOnly = true},
        {.name = "edtStdSellPrice", .field = "STDSELLPRICE", .caption = "Std Sell Price", .readOnly = true},
        editField("edtMarkup", "MARKUPPERCENT", "Plus Markup %")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memKitsetNotes", "KITSETNOTES")}}}}}};

// Spaces alone count as blank, so a code of three spaces is refused just like an empty one.
bool blank(db::DataSet &Row, const QString &Field)
{
    return Row.fieldByName(Field).asString().trimmed().isEmpty();
}

} // namespace

const QStringList &KitsetSellPriceMethods()
{
    // These texts are stored in STDSELLPRICEMETHOD. Their order matters twice: the first is the
    // default of a new kitset, and buildSellPrice pairs them by position with its captions. The
    // third is also spelled out in kitsetSpec's rule for the markup field.
    static const QStringList methods = {QStringLiteral("From Descriptor"), QStringLiteral("From Line Prices"),
                                        QStringLiteral("From Line Costs")};
    return methods;
}

void DeleteKitsetLines(const QString &KitsetCode)
{
    db::Database &database = core::companyDatabase();
    // The transaction is separate from any the caller has open, so a caller that rolls back later
    // does not get these lines back. A kitset without lines deletes nothing and raises no error.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from KITSETCONTENTS where KITSETCODE = :KITSETCODE"),
                    {{QStringLiteral("KITSETCODE"), KitsetCode}}, &t);
    });
}

common::RecordScreenSpec TfrmKitsets::kitsetSpec()
{
    common::RecordScreenSpec s{.formName = "frmKitsets", .caption = "Kitsets"};
    s.list = common::MasterList(
        QStringLiteral("KITSETMASTER"),
        QStringLiteral("select SYSUNIQUEID, KITSETCODE, KITSETDESCRIPTION, KITSETUNIT, KITSETSTATUS from KITSETMASTER "
                       "order by KITSETCODE"),
        {{"KITSETCODE", "Kitset Code", 120}, {"KITSETDESCRIPTION", "Description", 280}, {"KITSETUNIT", "Unit", 70},
         {"KITSETSTATUS", "Status", 80}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("KITSETSTATUS<>'InActive'"));
    s.detail = kKitsetDetail;
    s.codeField = kCode;
    // The code can be typed only while the kitset is new, which is why the duplicate test before a
    // post looks at inserts alone. The markup opens only for the method that rolls up line costs.
    s.rules = {enabledWhileNew({"edtKitsetCode"}), enabledWhileEquals({"edtMarkup"}, kMethod, QStringLiteral("From Line Costs"))};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("Kitsets");
    s.reportsAction = QStringLiteral("acBTNKitsetsReports");
    s.links = {{.action = "acItems"}, {.action = "acDragDropItems"}, {.action = "acDescriptors"}};
    // These are starting values only: choosing a code afterwards replaces the status and the sell
    // price with the descriptor's, or empties them when there is no such descriptor. The method
    // and the markup stay as set here.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(kMethod).setValue(KitsetSellPriceMethods().first());
        entry.fieldByName(QStringLiteral("MARKUPPERCENT")).setValue(0);
        entry.fieldByName(QStringLiteral("KITSETSTATUS")).setValue(QStringLiteral("Active"));
        entry.fieldByName(QStringLiteral("STDSELLPRICE")).setValue(0);
        component<QWidget>("edtKitsetCode")->setFocus();
    };
    ui::ColumnDecl type = common::SubformComboColumn(kType, QStringLiteral("Component Type"), QString(), 120);
    type.properties.items = {kItemCode, QStringLiteral("Descriptor Code")};
    // Restricting the cell to the list keeps other spellings out of the type, which later code
    // compares as exact text.
    type.properties.dropDownListOnly = true;
    ui::ColumnDecl unit{"COMPONENTUNIT", "Unit", 70, 3000};
    unit.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryDetailLines_;COMPONENTCODE;"));
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Kitset Code: ",
                     .dataSet = "qryDetailLines_", .table = "KITSETCONTENTS", .linkField = "KITSETCODE",
                     .orderBy = "LINENUMBER",
                     .columns = {{"LINENUMBER", "Line No", 60}, type, {"COMPONENTCODE", "Component Code", 130},
                                 {"COMPONENTDESCRIPTION", "Description", 240}, unit,
                                 {"COMPONENTQUANTITY", "Qty", 70}}}};
    return s;
}

TfrmKitsets::TfrmKitsets(QWidget *parent) : TRecordScreen(kitsetSpec(), parent)
{
    resize(860, 600);
    // The dataset and its view are fetched before bindLines runs, because bindLines attaches its
    // handlers to both of them.
    qryDetailLines_ = linesDataSet();
    DBEntryView = linesView();
    common::OfferCommonTexts(component<ui::TDBMemo>("memKitsetNotes"));
    buildSellPrice();
    bindLines();

    db::SqlDataSet *e = qryMasterEntry_;
    e->beforePost = [](db::DataSet &d) {
        if (blank(d, kCode))
            throw core::RecordRefused(QStringLiteral("Please enter a Kitset Code"));
        // Tested on insert only: a kitset being edited is already in KITSETMASTER and would be
        // found as its own duplicate.
        if (d.state() == db::DataSetState::Insert
            && common::RecordExists(QStringLiteral("KITSETMASTER"), kCode, d.fieldByName(kCode).asString()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Kitset Codes are not allowed"));
    };
    // When the list is open but shows no rows, the posted kitset would not appear in it, so the
    // list is refreshed. A list that already has rows is left alone here.
    e->afterPost = [this](db::DataSet &) {
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
}

TfrmKitsets::~TfrmKitsets() = default;

void TfrmKitsets::buildSellPrice()
{
    // Captions and stored values are matched by position: the second button, "Rolled Up Prices
    // from Kitset Lines", stands for the stored "From Line Prices". A method added to one list
    // needs its caption at the same place in the other.
    rgSellPrice = new common::TDBRadioGroup(
        QStringLiteral("rgSellPrice"), QStringLiteral("Standard Sell Price Settings"),
        {QStringLiteral("From Descriptor Std Sell Price"), QStringLiteral("Rolled Up Prices from Kitset Lines"),
         QStringLiteral("Rolled Up Costs from Kitset Lines")},
        KitsetSellPriceMethods(), pnlDetailContent);
    rgSellPrice->setDataBinding(qryMasterEntry_, kMethod);
    sellPriceButtons = rgSellPrice->buttons();
    // Under the kitset's fields, before the notes.
    static_cast<QVBoxLayout *>(pnlDetailContent->layout())->insertWidget(1, rgSellPrice);
}

void TfrmKitsets::fieldChanged(db::Field &Field)
{
    // Only the code starts the fill. The columns written by it have other names, so they cannot
    // start it again.
    if (Field.name() == kCode)
        FillFromDescriptor(*qryMasterEntry_, Field.asString(),
                           {QStringLiteral("KITSETDESCRIPTION"), QStringLiteral("KITSETUNIT"),
                            QStringLiteral("KITSETCATEGORY"), QStringLiteral("KITSETSTATUS"),
                            QStringLiteral("STDSELLPRICE")});
}

void FillFromDescriptor(db::DataSet &Entry, const QString &Code, const QStringList &Columns)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORCATEGORY, DESCRIPTORSTATUS, "
                               "STDSELLPRICE from DESCRIPTORMASTER where DESCRIPTORCODE = :DC"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("DC"), Code);
    q.execute();
    // Columns pair with the select list by position, so the caller must name them in that order
    // and give no more than five. Without a matching descriptor each named column is set to null,
    // so nothing of a previously chosen code remains.
    const bool found = q.next();
    for (int i = 0; i < Columns.size(); ++i)
        Entry.fieldByName(Columns.at(i)).setValue(found ? q.value(i) : QVariant());
    q.close();
}

void TfrmKitsets::newLineDefaults(int, db::DataSet &Row)
{
    Row.fieldByName(kType).setValue(kItemCode);
    // The next number is worked out from the kitset code in the entry above, so that code has to
    // be filled in before a line is started.
    Row.fieldByName(QStringLiteral("LINENUMBER"))
        .setValue(GetNextKitsetLineNumber(common::EntryText(qryMasterEntry_, kCode)));
}

void TfrmKitsets::linesShown(int)
{
    DBEntryView->setFocus();
}

void TfrmKitsets::bindLines()
{
    m_codeCell = new LineCodeCell({.name = QStringLiteral("KitsetComponentCode"), .typeField = kType,
                                   .codeField = kComponent, .unitField = QStringLiteral("COMPONENTUNIT"),
                                   .descriptionField = QStringLiteral("COMPONENTDESCRIPTION"),
                                   .codeTypes = {kItemCode, QStringLiteral("Descriptor Code")}},
                                  DBEntryView->columnByFieldName(kComponent), qryDetailLines_, this);
    // The unit is chosen among the item's units; other components keep
    // their master's unit.
    DBEntryView->columnByFieldName(QStringLiteral("COMPONENTUNIT"))->cellStyle =
        [this](int row, ui::TGridColumn::CellStyle &style) {
            // The style is worked out per row from that row's own type, so item and descriptor
            // lines can stand side by side with the unit open in one and locked in the other.
            style.readOnly = qryDetailLines_->valueAt(row, kType).toString() != kItemCode;
        };
    // Changing the type and changing the code are handled apart: a new type empties the line,
    // while a new code fills it from the master.
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        if (f.name() == kType) {
            // Another type: what was chosen for the old one goes.
            for (const char *field : {"COMPONENTCODE", "COMPONENTDESCRIPTION", "COMPONENTUNIT", "COMPONENTQUANTITY"})
                row.fieldByName(QLatin1String(field)).clear();
        } else if (f.name() == kComponent) {
            m_codeCell->fillFromMaster(row);
        }
    };
    common::AcceptDragListDrops(DBEntryView, [this](QObject *source) { DBEntryViewDragDrop(source); });
    qryDetailLines_->beforePost = [this](db::DataSet &row) {
        if (blank(row, kComponent))
            throw core::RecordRefused(QStringLiteral("Please enter a Component Code"));
        // Comes after the blank test, so there is a code to look up, and before the unit test, so
        // that the unit is judged as this call leaves it.
        m_codeCell->holdToMaster(row);
        if (blank(row, QStringLiteral("COMPONENTUNIT")))
            throw core::RecordRefused(QStringLiteral("Please enter a Unit"));
    };
}

void TfrmKitsets::DBEntryViewDragDrop(QObject *Source)
{
    // Only a line still without a code is cancelled. One that already has its code is not
    // discarded by the drop.
    core::RunHandler([&] {
        // A line started without its code gives way to the dropped ones.
        if (qryDetailLines_->isEditing() && blank(*qryDetailLines_, kComponent))
            qryDetailLines_->cancel();
        common::DropDragListRows(DBEntryView, Source, kComponent, QStringLiteral("COMPONENTQUANTITY=1"), false);
    });
}

void ShowKitsets()
{
    common::OpenScreen(frmKitsets);
}

} // namespace documents
