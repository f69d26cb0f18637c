/*
 * Keeps the register of warranties in WARRANTYLIST, each tied to a definition and to one coded
 * line. Most of the work hangs on the code type: it sets the lookup, the bar code button and the
 * typing rule of the code box, and the master table the description is read from. A code may be
 * typed, looked up, scanned or picked from a catalogue, and each way ends in a write to LINECODE.
 * fieldChanged then fills the fields that depend on it, so the order of writes matters: type, then
 * code, then description.
 */
#include "service/frmwarrantylist.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/quantitytext.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/questiondialogs.h"
#include "documents/jobtasks.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "service/masterchecks.h"

#include <QDate>
#include <QTabWidget>
#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmWarrantyList> frmWarrantyList;

const QString kCode = QStringLiteral("WARRANTYCODE");
const QString kStart = QStringLiteral("WARRANTYSTARTDATE");
const QString kExpiry = QStringLiteral("WARRANTYEXPIRYDATE");
const QString kCodeType = QStringLiteral("CODETYPE");
const QString kLineCode = QStringLiteral("LINECODE");
const QString kLineDescription = QStringLiteral("LINEDESCRIPTION");
const QString kCustomerOrSupplier = QStringLiteral("CUSTOMERORSUPPLIER");

// These texts are both what the code type box offers and what is stored in CODETYPE, so changing
// one would leave saved warranties with a type the comparisons below no longer know.
const QString kItemCode = QStringLiteral("Item Code");
const QString kDescriptorCode = QStringLiteral("Descriptor Code");
const QString kLabourCode = QStringLiteral("Labour Code");
const QString kKitsetCode = QStringLiteral("Kitset Code");
const QString kCatalogueCode = QStringLiteral("Catalogue Code");

// The description of a code of each type: its master's table, column and key.
struct CodeMaster {
    // The pointers are not owned; they point at string literals, which last as long as the
    // program.
    const char *table, *description, *key;
};
std::optional<CodeMaster> codeMasterOf(const QString &CodeType)
{
    if (CodeType == kItemCode)
        return CodeMaster{"ITEMMASTER", "ITEMDESCRIPTION", "ITEMCODE"};
    // Kitsets share the descriptor master, so both types read their description from the same
    // table and key.
    if (CodeType == kDescriptorCode || CodeType == kKitsetCode)
        return CodeMaster{"DESCRIPTORMASTER", "DESCRIPTORDESCRIPTION", "DESCRIPTORCODE"};
    if (CodeType == kLabourCode)
        return CodeMaster{"LABOURMASTER", "LABOURDESCRIPTION", "LABOURCODE"};
    // Catalogue codes and unknown or blank types have no master here; a catalogue line's
    // description is written by pickCatalogueLine instead.
    return std::nullopt;
}

// One caption for each column asked for in pickCatalogueLine, in the same order: 15 captions, 15
// columns and 15 flags. A column added there needs its caption at the same place here.
const char kCatalogueLineCaptions[] =
    "ID,Catalogue Code,Description,Unit,Std Sell Price,Std Buy Price,Standard Cost,Linked Item Code,Manufacturer,"
    "Brand,Model,Substitute Code,Tax Group,Analysis Group,Category,";

} // namespace

// Gives the lookup number, whether the bar code button shows, and whether the box is read only. A
// lookup of 0 means there is no plain lookup for the type, and an empty last value means the
// read-only state is not touched.
WarrantyCodeBox WarrantyCodeBoxOf(const QString &CodeType)
{
    if (CodeType == kItemCode)
        return {1004, true, false};
    if (CodeType == kDescriptorCode)
        return {1047, true, std::nullopt};
    if (CodeType == kLabourCode)
        return {1063, true, false};
    if (CodeType == kKitsetCode)
        return {1042, false, false};
    // A catalogue code cannot be typed, as it has to come from a chosen catalogue line;
    // lineCodeLookup handles this type before it looks at the 0.
    if (CodeType == kCatalogueCode)
        return {0, false, true};
    return {0, false, std::nullopt};
}

int TakeWarrantyNumber()
{
    return TakeFreeNumber(QStringLiteral("WARRANTYID"), QStringLiteral("WARRANTYLIST"), QStringLiteral("WARRANTYNO"));
}

void CheckWarrantyBeforePost(db::DataSet &Entry)
{
    // The code is tested before a number is taken, so a warranty refused here uses none up.
    if (Entry.fieldByName(kCode).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a Warranty Code"));
    // Only a new warranty is numbered; saving an edit keeps the number it already has.
    if (Entry.state() == db::DataSetState::Insert)
        Entry.fieldByName(QStringLiteral("WARRANTYNO")).setValue(TakeWarrantyNumber());
}

// Turns a scanned bar code into the item or descriptor code that carries it. A blank scan returns
// an empty text without a search, and so does a type other than these two.
QString WarrantyCodeOfBarcode(const QString &CodeType, const QString &Scanned)
{
    if (Scanned.trimmed().isEmpty())
        return QString();
    if (CodeType == kItemCode)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), Scanned,
                                        QStringLiteral("ITEMBARCODE"), true);
    if (CodeType == kDescriptorCode)
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"), Scanned,
                                        QStringLiteral("DESCRIPTORBARCODE"), true);
    return QString();
}

common::RecordScreenSpec TfrmWarrantyList::warrantySpec()
{
    common::RecordScreenSpec s{.formName = "frmWarrantyList", .caption = "Warranty List"};
    s.list = common::MasterList(QStringLiteral("WARRANTYLIST"),
                                QStringLiteral("select SYSUNIQUEID, WARRANTYNO, WARRANTYDESCRIPTION, WARRANTYSTATUS, "
                                               "WARRANTYCUSTOMER, SYSDATECREATED from WARRANTYLIST "
                                               "order by SYSDATECREATED"),
                                {{"WARRANTYNO", "Warranty No", 90},
                                 {"WARRANTYDESCRIPTION", "Description", 260},
                                 {"WARRANTYSTATUS", "Status", 80},
                                 {"WARRANTYCUSTOMER", "Customer", 200}});
    // Only the two words of the status are ever listed: the valid
    // warranties, and with the box ticked the invalid ones too.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Invalid Status"),
                                     QStringLiteral("(WARRANTYSTATUS='Valid')"));
    s.list.statusIncludedCondition = QStringLiteral("( (WARRANTYSTATUS='Valid') or (WARRANTYSTATUS='InValid') )");
    // The entry shows its definition's cover texts beside its own columns.
    s.list.entry.selectSql = QStringLiteral(
        "select L.*, C.WARRANTYCOVERS, C.WARRANTYDETAILCOVER, C.WARRANTYEXCLUSIONS, C.STANDARDNOTES "
        "from WARRANTYLIST L left join WARRANTYCODES C on C.WARRANTYCODE = L.WARRANTYCODE "
        "where L.SYSUNIQUEID=:SYSUNIQUEID");
    // These four columns come from the joined WARRANTYCODES and are not columns to be saved in
    // WARRANTYLIST. The join is a left join, so a warranty whose definition is not found still
    // opens, with these columns blank.
    s.list.entry.readOnlyFields = {QStringLiteral("WARRANTYCOVERS"), QStringLiteral("WARRANTYDETAILCOVER"),
                                   QStringLiteral("WARRANTYEXCLUSIONS"), QStringLiteral("STANDARDNOTES")};
    FieldSpec detailCover = fieldOf(FieldKind::Memo, "memDetailCover", "WARRANTYDETAILCOVER", "Detailed Cover");
    detailCover.readOnly = true;
    FieldSpec exclusions = fieldOf(FieldKind::Memo, "memExclusions", "WARRANTYEXCLUSIONS", "Any Warranty Exclusions");
    exclusions.readOnly = true;
    FieldSpec qty = editField("edtQty", "LINEQTY", "Qty");
    // The two combo boxes with an empty list get their values in the constructor. The lookup
    // numbers given to the company and code boxes are starting values that
    // followCustomerOrSupplier and followCodeType replace for the record on show.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpWarranty", .fields = {
                readOnlyField("edtWarrantyNo", "WARRANTYNO", "Warranty No"),
                readOnlyField("edtStatus", "WARRANTYSTATUS", "Status"),
                wholeRow(editField("edtDescription", "WARRANTYDESCRIPTION", "Description", 50)),
                lookupField("edtWarrantyCode", "WARRANTYCODE", "Warranty Code", 1032),
                readOnlyField("edtWarrantyCovers", "WARRANTYCOVERS", "Warranty Covers"),
                wholeRow(detailCover),
                wholeRow(exclusions),
                fieldOf(FieldKind::Date, "edtStartDate", "WARRANTYSTARTDATE", "Start Date"),
                fieldOf(FieldKind::Date, "edtExpiryDate", "WARRANTYEXPIRYDATE", "Expiry Date")}},
            {.name = "grpOrder", .caption = "Associated Order Information", .fields = {
                comboField("cbxCustomerOrSupplier", "CUSTOMERORSUPPLIER", "Customer or Supplier", {}),
                lookupField("edtCompany", "WARRANTYCUSTOMER", "Company", 1015),
                editField("edtOrderType", "ORDERTYPE", "Order Type", 30),
                editField("edtOrderNumber", "ORDERNUMBER", "Order No", 15),
                editField("edtInvoiceNumber", "INVOICENUMBER", "Invoice No", 15),
                fieldOf(FieldKind::Date, "edtInvoiceDate", "INVOICEDATE", "Invoice Date"),
                comboField("cbxCodeType", "CODETYPE", "Code Type", {}),
                lookupField("edtLineCode", "LINECODE", "Code", 1004),
                wholeRow(editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255)),
                qty,
                editField("edtSerialNo", "SERIALNO", "Serial Number", 30)},
             .besidePrevious = true}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "WARRANTYNOTES")}}}}}};
    s.codeField = QStringLiteral("WARRANTYNO");
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("WarrantyList");
    // A new warranty starts today and as an item, which agrees with lookup 1004 declared for the
    // code box.
    s.defaults = [](db::DataSet &e, const QString &) {
        e.fieldByName(kStart).setValue(QDate::currentDate());
        e.fieldByName(kCodeType).setValue(kItemCode);
    };
    return s;
}

TfrmWarrantyList::TfrmWarrantyList(QWidget *parent) : TRecordScreen(warrantySpec(), parent)
{
    resize(1000, 660);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    btnReports->hide();
    // Hooked to the entry's dataset itself, so the check and the numbering run on a post however
    // it was started.
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckWarrantyBeforePost(d); };
    if (auto *types = component<ui::TDBComboBox>(QStringLiteral("cbxCodeType")))
        types->setValues({kItemCode, kDescriptorCode, kLabourCode, kKitsetCode, kCatalogueCode});
    if (auto *parties = component<ui::TDBComboBox>(QStringLiteral("cbxCustomerOrSupplier")))
        parties->setValues({QStringLiteral("Customer"), QStringLiteral("Supplier")});
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));

    // The code box: its lookup follows the code type, the catalogue road
    // and "Bar Code" are this screen's own.
    edtLineCode = component<ui::TButtonEdit>(QStringLiteral("edtLineCode"));
    // The order counts: the editor item is filled in, then registered, and only then given to the
    // box, which refers to it by name.
    m_codeBox = std::make_unique<ui::ButtonEditorItem>();
    // The screen's address makes the name unique, so two screens open at once do not share one
    // editor item.
    m_codeBox->name = QStringLiteral("WarrantyLineCode%1").arg(quintptr(this));
    m_codeBox->buttons = 2;
    m_codeBox->buttonCaptions = {QString(), QStringLiteral("Bar Code")};
    m_codeBox->buttonClick = [this](ui::TButtonEdit &, int button) {
        // Button 0 is the lookup and button 1 the scan, in the order of buttonCaptions; the same
        // indexes are used by followCodeType and by the F9 action.
        core::RunHandler([&] { button == 0 ? lineCodeLookup() : lineCodeBarcode(); });
    };
    ui::registerButtonEditorItem(m_codeBox.get());
    edtLineCode->setRepositoryItem(m_codeBox->name);

    acBarcode = MasterActions->add(QStringLiteral("acBarcode"), QStringLiteral("Warranty List"),
                                   QStringLiteral("Bar Code"), QKeySequence(Qt::Key_F9));
    acBarcode->setHandler([this] {
        // F9 acts only when the user is in the code box and its bar code button is showing. With a
        // kitset code the button is hidden, so the key does nothing.
        if (edtLineCode->isEnabled() && edtLineCode->hasFocus() && edtLineCode->isButtonVisible(1))
            edtLineCode->clickButton(1);
    });
    acBarcode->setShortcutContext(Qt::WindowShortcut);
    addAction(acBarcode);
    // A scan fills the entry being edited: it does not save it first.
    MasterActions->setExecuteHook([this, saveFirst = MasterActions->executeHook()](ui::TAction *a) {
        // The earlier hook is captured before it is replaced and still answers for the other
        // actions. For acBarcode the answer is false without calling it, as it is when there was
        // no earlier hook.
        return a != acBarcode && saveFirst && saveFirst(a);
    });

    // Showing the Detail page puts the user in "Company".
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() != tsEntry)
            return;
        if (auto *company = component<QWidget>(QStringLiteral("edtCompany"))) {
            // Enabled first, because a disabled widget does not take the focus.
            company->setEnabled(true);
            company->setFocus();
        }
    });
}

// The registry was given a bare pointer to an item this screen owns, so it is taken out before
// m_codeBox frees it.
TfrmWarrantyList::~TfrmWarrantyList()
{
    if (m_codeBox)
        ui::unregisterButtonEditorItem(m_codeBox.get());
}

// The next record may have another code type or party, so both boxes are set again each time one
// is shown.
void TfrmWarrantyList::recordShown()
{
    followCodeType();
    followCustomerOrSupplier();
}

// Chooses the lookup behind the company box: 1015 for Customer, and 1001 for everything else, a
// blank choice included.
void TfrmWarrantyList::followCustomerOrSupplier()
{
    if (auto *company = component<ui::TButtonEdit>(QStringLiteral("edtCompany")))
        company->setTag(common::EntryText(qryMasterEntry_, kCustomerOrSupplier) == QLatin1String("Customer") ? 1015
                                                                                                           : 1001);
}

void TfrmWarrantyList::followCodeType()
{
    const WarrantyCodeBox box = WarrantyCodeBoxOf(common::EntryText(qryMasterEntry_, kCodeType));
    edtLineCode->setTag(box.lookup);
    edtLineCode->setButtonVisible(0, true);
    edtLineCode->setButtonVisible(1, box.barcode);
    // With no value given, the box keeps the read-only state it had.
    if (box.readOnly)
        edtLineCode->setReadOnly(*box.readOnly);
}

// Fills the fields that depend on the one just changed. Branches that write to the record require
// it to be in edit, so showing a stored warranty does not alter it; those that only set up the
// boxes run either way.
void TfrmWarrantyList::fieldChanged(db::Field &field)
{
    db::SqlDataSet &e = *qryMasterEntry_;
    const QString name = field.name();
    if (name == kCustomerOrSupplier) {
        followCustomerOrSupplier();
    } else if (name == kCode && e.isEditing()) {
        const QString code = field.asString();
        // The cover texts are copied into the entry at once, so the memos show the new definition
        // without the record being read again. The warranty's own description is replaced by the
        // definition's as well.
        core::AssignFieldsFromLookup(e, QStringLiteral("WARRANTYCODES"),
                                     QStringLiteral("WARRANTYDESCRIPTION=WARRANTYDESCRIPTION,"
                                                    "WARRANTYCOVERS=WARRANTYCOVERS,"
                                                    "WARRANTYDETAILCOVER=WARRANTYDETAILCOVER,"
                                                    "WARRANTYEXCLUSIONS=WARRANTYEXCLUSIONS"),
                                     kCode, code);
        // The expiry date depends on both the definition and the start date, so it is worked out
        // again when either changes. Without a valid start date the expiry is left as it was.
        const QDate start = e.fieldByName(kStart).value().toDate();
        if (start.isValid())
            e.fieldByName(kExpiry).setValue(documents::GetWarrantyExpiryDate(code, start.startOfDay()).date());
    } else if (name == kStart && e.isEditing()) {
        const QDate start = field.value().toDate();
        if (start.isValid())
            e.fieldByName(kExpiry).setValue(
                documents::GetWarrantyExpiryDate(e.fieldByName(kCode).asString(), start.startOfDay()).date());
    } else if (name == kCodeType) {
        // A code of the old type means nothing under the new one, so code and description go
        // together. This is why code that sets both must write CODETYPE before LINECODE.
        if (e.isEditing()) {
            e.fieldByName(kLineCode).clear();
            e.fieldByName(kLineDescription).clear();
        }
        followCodeType();
    } else if (name == kLineCode && e.isEditing()) {
        // Cleared before the search, so the old description cannot stay beside a new code that has
        // no master.
        e.fieldByName(kLineDescription).clear();
        // For a kitset the mapping becomes DESCRIPTORDESCRIPTION=LINEDESCRIPTION, read from
        // DESCRIPTORMASTER where DESCRIPTORCODE is the new code.
        if (const auto master = codeMasterOf(e.fieldByName(kCodeType).asString()))
            core::AssignFieldsFromLookup(
                e, QLatin1String(master->table),
                QStringLiteral("%1=%2").arg(QLatin1String(master->description), kLineDescription),
                QLatin1String(master->key), field.asString());
    }
}

void TfrmWarrantyList::focusQty()
{
    // The focus moves only to a box that can take it; otherwise it stays where it is.
    if (auto *qty = component<QWidget>(QStringLiteral("edtQty")); qty && qty->isEnabled() && qty->isVisible())
        qty->setFocus();
}

// The common end of a lookup and a catalogue pick. The record is put into edit first, since
// fieldChanged fills the description only while editing.
void TfrmWarrantyList::codeChosen(const QString &Code)
{
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kLineCode).setValue(Code);
    focusQty();
}

void TfrmWarrantyList::lineCodeLookup()
{
    const QString type = common::EntryText(qryMasterEntry_, kCodeType);
    if (type == kCatalogueCode) {
        pickCatalogueLine();
        return;
    }
    const int lookup = WarrantyCodeBoxOf(type).lookup;
    // A blank or unknown code type has no lookup to open.
    if (lookup == 0)
        return;
    const QString chosen = common::GetLookupValue(lookup, edtLineCode->text());
    // Closing the lookup without a choice leaves the present code alone.
    if (!chosen.trimmed().isEmpty())
        codeChosen(chosen);
}

// Picks in two steps, first the catalogue and then one of its lines, and may end with an item code
// instead when the line is linked to an item. Giving up at either step changes nothing in the
// warranty.
void TfrmWarrantyList::pickCatalogueLine()
{
    const int catalogue = documents::PickCatalogue(QString(), QString());
    if (catalogue <= 0)
        return;
    QString chosen;
    // The lookup returns the line's SYSUNIQUEID rather than its code, so the exact line can be
    // read again below. The number of the chosen catalogue limits the rows.
    common::LookupRecord(
        QStringLiteral("CATALOGUELINES"),
        QStringLiteral("SYSUNIQUEID,CATALOGUECODE,CODEDESCRIPTION,CODEUNIT,STDSELLPRICE,STDBUYPRICE,STANDARDCOST,"
                       "LINKEDITEMCODE,MANUFACTURER,BRANDNAME,MODELNAME,ALTERNATECODE,TAXGROUP,ANALYSISGROUP,CATEGORY"),
        QStringLiteral("F,T,T,T,T,T,T,T,T,T,T,T,T,T,T,"), QLatin1String(kCatalogueLineCaptions),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Catalogue Item"),
        QString(), QString(), QString(),
        QStringLiteral("select L.SYSUNIQUEID, L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, L.STDSELLPRICE, "
                       "L.STDBUYPRICE, L.STANDARDCOST, L.LINKEDITEMCODE, L.MANUFACTURER, L.BRANDNAME, L.MODELNAME, "
                       "L.ALTERNATECODE, L.TAXGROUP, L.ANALYSISGROUP, L.CATEGORY from CATALOGUELINES L "
                       "where L.CATALOGUENO = :CATALOGUENO order by L.CATALOGUECODE"),
        QString(), QString(), -1, chosen, {{QStringLiteral("CATALOGUENO"), catalogue}});
    if (chosen.trimmed().isEmpty())
        return;
    const common::FirstRow line = common::ReadFirstRow(
        QStringLiteral("select first 1 CATALOGUECODE, CODEDESCRIPTION, LINKEDITEMCODE from CATALOGUELINES "
                       "where SYSUNIQUEID = :ID"),
        {{QStringLiteral("ID"), chosen.section(QLatin1Char(';'), 0, 0).toLongLong()}});
    if (!line.Found)
        return;
    db::SqlDataSet &e = *qryMasterEntry_;
    const QString linked = db::variantText(line.value(QStringLiteral("LINKEDITEMCODE"))).trimmed();
    // A line with no linked item skips the question and goes straight to the catalogue code.
    if (!linked.isEmpty()) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        items::GetItemStockQuantities(linked, false, QString(), onHandText, unit, onHand, availableText, free);
        const QString question =
            QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( %1 / Avail %2 %3 ), "
                           "do you wish to use it instead?")
                .arg(common::QuantityText(onHandText), common::QuantityText(availableText), unit);
        // Only Yes takes the linked item; another answer falls through to the catalogue code.
        if (core::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes) {
            common::EnsureDataSetEditing(e);
            // The type goes first because changing it clears the code. Written the other way
            // round, the linked item's code would be lost.
            e.fieldByName(kCodeType).setValue(kItemCode);
            codeChosen(linked);
            return;
        }
    }
    // The code goes first because writing it clears the description, and a catalogue code has no
    // master to refill it from. The line's own description is therefore written last.
    codeChosen(db::variantText(line.value(QStringLiteral("CATALOGUECODE"))));
    e.fieldByName(kLineDescription).setValue(line.value(QStringLiteral("CODEDESCRIPTION")));
}

void TfrmWarrantyList::lineCodeBarcode()
{
    const QString type = common::EntryText(qryMasterEntry_, kCodeType);
    // "Labour Code" shows the button, but no labour code has a bar code.
    if (type != kItemCode && type != kDescriptorCode)
        return;
    QString scanned;
    // A cancelled prompt leaves the record as it is and does not put it into edit.
    if (!core::PromptScanBarcode(scanned, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")))
        return;
    const QString code = WarrantyCodeOfBarcode(type, scanned);
    common::EnsureDataSetEditing(*qryMasterEntry_);
    // The result is written even when the bar code is not found, so an unknown scan blanks the
    // code instead of leaving the earlier one. The focus moves on to the quantity only when a code
    // was found.
    qryMasterEntry_->fieldByName(kLineCode).setValue(code);
    if (!code.isEmpty())
        focusQty();
}

void ShowWarrantyList()
{
    common::OpenScreen(frmWarrantyList);
}

} // namespace service
