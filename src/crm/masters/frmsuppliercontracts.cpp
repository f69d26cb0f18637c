/*
 * Builds a contract screen in which a contract covers either an item or a descriptor, as its
 * ITEMORDESCRIPTOR field says. That code type steers the Code box: the list its first button
 * opens, the codes offered while typing and the master its second button opens. It also decides
 * from which table fieldChanged copies the description and unit. Choosing a supplier fills the
 * currency in the same way. The box's behaviour sits in m_codeItem, which is registered by name
 * when the screen is built and taken out again in the destructor.
 */
#include "crm/masters/frmsuppliercontracts.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmSupplierContracts> frmSupplierContracts;

// The first constant is a field name, the two below are the values it holds. They are compared
// exactly, upper and lower case included, so they must match the stored text.
const QString kContractCodeType = QStringLiteral("ITEMORDESCRIPTOR");
const QString kContractItem = QStringLiteral("Item");
const QString kContractDescriptor = QStringLiteral("Descriptor");

} // namespace

// Gives the number of the lookup for a code type. "Item" gives 1004, the lookup the Code field is
// also declared with. An empty or unknown type gives 0, which codeButtonClick takes as nothing to
// pick from.
int ContractCodeLookup(const QString &CodeType)
{
    if (CodeType == kContractItem)
        return 1004;
    if (CodeType == kContractDescriptor)
        return 1047;
    return 0;
}

common::RecordScreenSpec TfrmSupplierContracts::contractsSpec()
{
    common::RecordScreenSpec s{.formName = "frmSupplierContracts", .caption = "Supplier Contracts"};
    s.list = common::MasterList(
        QStringLiteral("SUPPLIERCONTRACTS"),
        QStringLiteral("select * from SUPPLIERCONTRACTS order by SUPPLIER, SUPPLIERCONTRACTNO"),
        {{"SUPPLIERCONTRACTNO", "Contract No", 80},
         {"SUPPLIER", "Supplier", 160},
         {"CONTRACTSTATUS", "Contract Status", 90},
         {"TERMSTYLE", "Contract Term Style", 110},
         {"CONTRACTSTYLE", "Contract Value Style", 120},
         {"LINECODE", "Code", 110},
         {"CODEDESCRIPTION", "Description", 200},
         {"CONTRACTVALUE", "Contract Value", 100},
         {"VALUETODATE", "Contract Value ToDate", 120},
         {"CONTRACTREFERENCE", "Reference", 150}});
    // As an SQL condition this is not true for a null status, so a contract with no status is left
    // out together with the inactive ones.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("CONTRACTSTATUS<>'InActive'"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpContract", .columns = 4, .fields = {
                readOnlyField("edtContractNo", "SUPPLIERCONTRACTNO", "Contract No"),
                lookupField("edtSupplier", "SUPPLIER", "Supplier", 1001),
                comboField("cbxContractStatus", "CONTRACTSTATUS", "Contract Status", "ACTIVE_INACTIVE"),
                editField("edtReference", "CONTRACTREFERENCE", "Reference", 100),
                comboField("cbxTermStyle", "TERMSTYLE", "Contract Term", "CONTRACT_TERMSTYLE"),
                comboField("cbxContractStyle", "CONTRACTSTYLE", "Contract Value Style", "CONTRACT_VALUESTYLE"),
                fieldOf(FieldKind::Date, "edtTermStart", "TERMSTARTDATE", "Contract Start"),
                fieldOf(FieldKind::Date, "edtTermFinish", "TERMFINISHDATE", "Contract Finish"),
                comboField("cbxCodeType", "ITEMORDESCRIPTOR", "Code Type", "DESCRIPTOR_ITEM"),
                lookupField("edtLineCode", "LINECODE", "Code", 1004),
                wholeRow(readOnlyField("edtCodeDescription", "CODEDESCRIPTION", "Description")),
                editField("edtCodeUnit", "CODEUNIT", "Unit", 15),
                editField("edtUnitPrice", "UNITPRICE", "Unit Price"),
                readOnlyField("edtCurrencyCode", "CURRENCYCODE", "Currency Code"),
                editField("edtContractValue", "CONTRACTVALUE", "Contract Value"),
                readOnlyField("edtValueToDate", "VALUETODATE", "Contract Value ToDate"),
                editField("edtTolerance", "CONTRACTTOLERANCE", "Tolerance %")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memContractNotes", "CONTRACTNOTES")}}}}}};
    s.codeField = QStringLiteral("SUPPLIERCONTRACTNO");
    s.reportsAction = QStringLiteral("acBTNSupplierContracts");
    s.reportsMenu = QStringLiteral("pumnuSupplierContractsReports");
    // The supplier is read when the link is used, not when it is declared, so it is that of the
    // contract then on screen.
    s.links = {common::OpenLink("acSuppliers", "Suppliers", "ShowSupplierMaster", [this](const QString &) {
        return QVariantList{common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER"))};
    })};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("SupplierContracts");
    s.defaults = [](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("CONTRACTSTATUS")).setValue(QStringLiteral("Active"));
        e.fieldByName(QStringLiteral("TERMSTYLE")).setValue(QStringLiteral("Open Term"));
        e.fieldByName(QStringLiteral("CONTRACTSTYLE")).setValue(QStringLiteral("Total Quantity"));
        // A new contract needs a code type from the start: with none, the Code box would offer no
        // codes and its buttons would do nothing.
        e.fieldByName(kContractCodeType).setValue(kContractItem);
    };
    // The unit can be typed for an item only. For a descriptor the box is disabled, and the unit
    // is the one fieldChanged copies from the descriptor's record.
    s.rules = {enabledWhileEquals({"edtCodeUnit"}, kContractCodeType, kContractItem)};
    return s;
}

TfrmSupplierContracts::TfrmSupplierContracts(QWidget *parent) : TRecordScreen(contractsSpec(), parent)
{
    // Wide enough for the whole list of contracts, its value to date
    // beside the contract value, without scrolling sideways.
    resize(1300, 600);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memContractNotes")));
    buildCodeBox();
}

TfrmSupplierContracts::~TfrmSupplierContracts()
{
    // The registry was given a plain pointer to the item, so the item must be taken out before the
    // unique_ptr frees it. The pointer is null when the form had no Code box.
    if (m_codeItem)
        ui::unregisterButtonEditorItem(m_codeItem.get());
}

// The Code box: its first button (or F3) picks a code of the contract's
// code type, its second opens that code's master for a user who may run
// it; entered, it offers the codes of the type as the user types.
void TfrmSupplierContracts::buildCodeBox()
{
    edtLineCode = component<ui::TButtonEdit>(QStringLiteral("edtLineCode"));
    if (!edtLineCode)
        return;
    m_codeItem = std::make_unique<ui::ButtonEditorItem>();
    // The object's address makes the name unique among open screens. With a shared name, one
    // screen's box could end up with handlers that work on another screen's contract.
    m_codeItem->name = QStringLiteral("SupplierContractCode%1").arg(quintptr(this));
    m_codeItem->buttons = 2;
    m_codeItem->buttonCaptions = QStringList{QString(), QString()};
    m_codeItem->buttonClick = [this](ui::TButtonEdit &edit, int button) {
        core::RunHandler([&] { codeButtonClick(edit, button); });
    };
    // Runs each time the box is entered, so a code type changed in between takes effect without
    // further work.
    m_codeItem->enter = [this](ui::TButtonEdit &edit) {
        const QString type = common::EntryText(qryMasterEntry_, kContractCodeType);
        // The item host uses its own words for the types: "Item" becomes "Item Code" and
        // "Descriptor" becomes "Descriptor Code". Other values become an empty text.
        const QString lineType = type == kContractItem         ? QStringLiteral("Item Code")
                                 : type == kContractDescriptor ? QStringLiteral("Descriptor Code")
                                                       : QString();
        edit.ownLookupItems = true;
        // With no usable type the list is emptied, so that codes offered for an earlier type do
        // not stay behind.
        if (lineType.isEmpty())
            edit.setLookupItems({});
        else
            core::RunHandler([&] { common::itemHost().FillLineCodeLookupItems(&edit, lineType); });
    };
    // Registered before the box is given the name, since the name alone links the two.
    ui::registerButtonEditorItem(m_codeItem.get());
    // Replaces the plain item lookup declared for the field, which takes no account of the code
    // type.
    edtLineCode->setRepositoryItem(m_codeItem->name);
    edtLineCode->pressF3 = true;
}

void TfrmSupplierContracts::codeButtonClick(ui::TButtonEdit &edit, int button)
{
    const QString type = common::EntryText(qryMasterEntry_, kContractCodeType);
    if (button == 0) {
        const int lookup = ContractCodeLookup(type);
        if (lookup == 0)
            return;
        QString typed;
        // What the user has typed up to the cursor is handed to the lookup as its starting text.
        common::GetTextBeforeCursor(&edit, typed);
        const QString chosen = common::GetLookupValue(lookup, typed);
        // An empty result means that nothing was chosen. Leaving here, before the data set is put
        // into editing, keeps a cancelled lookup from marking the contract as changed.
        if (chosen.trimmed().isEmpty())
            return;
        // A field can be set only while its record is being edited or inserted, and the button may
        // be pressed while the contract is merely shown.
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("LINECODE")).setValue(chosen);
        return;
    }
    // The masters open only for a user who may run them.
    const QString code = common::EntryText(qryMasterEntry_, QStringLiteral("LINECODE"));
    // The right is checked for the master that matches the code type, so a user allowed to open
    // items alone gets nothing for a descriptor. An empty type opens neither.
    if (type == kContractItem && common::MainActionEnabled(QStringLiteral("acItems")))
        core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {code, false}, QStringLiteral("Items"));
    else if (type == kContractDescriptor && common::MainActionEnabled(QStringLiteral("acDescriptors")))
        core::CallOpenRoutine(QStringLiteral("ShowDescriptorMaster"), {code, false}, QStringLiteral("Descriptors"));
}

// Fills the fields that depend on the supplier or the code. The fields set here, CURRENCYCODE,
// CODEDESCRIPTION and CODEUNIT, match neither branch, so setting them cannot start a loop. A new
// branch has to keep to that.
void TfrmSupplierContracts::fieldChanged(db::Field &field)
{
    db::DataSet &e = *qryMasterEntry_;
    const QString name = field.name();
    if (name == QLatin1String("SUPPLIER")) {
        // The price stays as entered: it is the supplier's currency now.
        e.fieldByName(QStringLiteral("CURRENCYCODE"))
            .setValue(core::GetFieldValueByKey(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("CURRENCYCODE"),
                                               field.asString(), QStringLiteral("SUPPLIER"), true));
    } else if (name == QLatin1String("LINECODE")) {
        // The code alone does not say which table it belongs to, so the type is read first. If it
        // is neither of the two, description and unit stay as they are.
        const QString type = e.fieldByName(kContractCodeType).asString();
        const QString code = field.asString();
        if (type == kContractItem) {
            e.fieldByName(QStringLiteral("CODEDESCRIPTION"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                                   QStringLiteral("ITEMCODE"), true));
            // The item's unit is only a starting value: the Unit box stays open for items, but
            // choosing a code again overwrites what was typed there.
            e.fieldByName(QStringLiteral("CODEUNIT"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), code,
                                                   QStringLiteral("ITEMCODE"), true));
        } else if (type == kContractDescriptor) {
            // Same steps as for an item, but from DESCRIPTORMASTER, found by DESCRIPTORCODE.
            e.fieldByName(QStringLiteral("CODEDESCRIPTION"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"),
                                                   QStringLiteral("DESCRIPTORDESCRIPTION"), code,
                                                   QStringLiteral("DESCRIPTORCODE"), true));
            e.fieldByName(QStringLiteral("CODEUNIT"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORUNIT"),
                                                   code, QStringLiteral("DESCRIPTORCODE"), true));
        }
    }
}

void ShowSupplierContracts()
{
    common::OpenScreen(frmSupplierContracts);
}

} // namespace crm
