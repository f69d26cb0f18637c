/*
 * Builds the supplier screen from declarations and adds what suppliers need beyond the common
 * record screen. supplierSpec describes the list, the entry row, the detail pages and the links;
 * the constructor then adds the open buttons, enabling rules and event handlers. A save goes from
 * acSaveExecute through entryBeforePost, which checks the record and may ask about a new primary
 * contact, to writeDependants, which writes that contact. Two flags carry state between these
 * steps: m_createContact holds the user's answer, and m_newRecord marks a supplier started here
 * and not yet saved.
 */
#include "crm/suppliers/frmsuppliermaster.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "crm/partyfields.h"
#include "crm/suppliers/supplierrecord.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"

#include <QLineEdit>
#include <QTabWidget>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

// A QPointer turns null by itself when the screen is destroyed, so it cannot point at a screen
// that has been deleted.
QPointer<TfrmSupplierMaster> frmSupplierMaster;

const QString kSupplierKey = QStringLiteral("SUPPLIER");
// The order is that of PartyContact: kind, key, phone, mobile, e-mail. The kind has the same
// spelling as the contact type GetContactEmail looks for.
const PartyContact kSupplierContact{"Supplier", "SUPPLIER", "SUPPLIERPHONE", "SUPPLIERMOBILE", "SUPPLIEREMAIL"};

// The physical address, typed only while it is not the postal one.
const QStringList kSupplierPhysicalAddress = {
    QStringLiteral("edtPhysicalAddress1"), QStringLiteral("edtPhysicalAddress2"), QStringLiteral("edtPhysicalAddress3"),
    QStringLiteral("edtPhysicalCity"),     QStringLiteral("edtPhysicalState"),    QStringLiteral("edtPhysicalPostCode"),
    QStringLiteral("edtPhysicalCountry"),  QStringLiteral("lblPhysicalAddress"),  QStringLiteral("lblPhysicalCity"),
    QStringLiteral("lblPhysicalState"),    QStringLiteral("lblPhysicalPostCode"), QStringLiteral("lblPhysicalCountry")};

// The pages are shared out between two tab controls by .tabs: the settings pages go to pcSettings
// and the two notes pages to pcNotes. The control names are looked up as text elsewhere in this
// file (the enabling rules, the open buttons, the focus changes), so a control renamed here must
// be renamed there too. The .field names must be columns of SUPPLIERMASTER, which the entry reads
// with select *.
const FormSpec kSupplierDetail{{
    {.name = "tsGeneral", .caption = "General", .tabs = "pcSettings", .groups = {
        {.name = "grpIdentity", .fields = {
            {.name = "edtSupplier", .field = "SUPPLIER", .caption = "Supplier Name", .maxLength = 50,
             .labelName = "lblSupplier", .boldLabel = true},
            {.name = "edtSupplierType", .field = "SUPPLIERTYPE", .kind = K::Lookup, .caption = "Type", .lookup = 1035,
             .labelName = "lblSupplierType", .boldLabel = true},
            comboField("cbxSupplierStatus", "SUPPLIERSTATUS", "Status", "ACTIVE_INACTIVE"),
            editField("edtPurchaseName", "SUPPLIERPURCHASENAME", "Supplier Printout Name", 100),
            lookupField("edtAnalysisCode", "SUPPLIERANALYSISCODE", "Supplier Code", 1037),
            lookupField("edtRegion", "SUPPLIERREGIONCODE", "Region", 1036),
            lookupField("edtCategory", "SUPPLIERCATEGORY", "Category", 1250),
            editField("edtExternalCode", "EXTERNALCODE", "External Code", 50),
            editField("edtBusinessCategory", "BUSINESSCATEGORY", "Business Category", 50),
            editField("edtProductsAndServices", "PRODUCTSANDSERVICES", "Products and Services", 255)}},
        {.name = "grpPostalAddress", .caption = "Postal Address", .columns = 1, .fields = {
            editField("edtAddress1", "SUPPLIERADDRESS1", "Address 1", 100),
            editField("edtAddress2", "SUPPLIERADDRESS2", "Address 2", 100),
            editField("edtAddress3", "SUPPLIERADDRESS3", "Address 3", 100),
            editField("edtCity", "SUPPLIERCITY", "City", 50),
            editField("edtState", "SUPPLIERSTATE", "State", 50),
            editField("edtPostCode", "SUPPLIERPOSTALCODE", "Post Code", 30),
            editField("edtCountry", "SUPPLIERCOUNTRY", "Country", 50)}},
        {.name = "grpPhysicalAddress", .caption = "Physical Address", .columns = 1, .fields = {
            checkField("chbxSameAsPostal", "SAMEPOSTALANDPHYSICAL", "Same as Postal"),
            labelled(editField("edtPhysicalAddress1", "PHYSICALADDRESS1", "Address", 100), "lblPhysicalAddress"),
            editField("edtPhysicalAddress2", "PHYSICALADDRESS2", QString(), 100),
            editField("edtPhysicalAddress3", "PHYSICALADDRESS3", QString(), 100),
            labelled(editField("edtPhysicalCity", "PHYSICALCITY", "City", 50), "lblPhysicalCity"),
            labelled(editField("edtPhysicalState", "PHYSICALSTATE", "State", 50), "lblPhysicalState"),
            labelled(editField("edtPhysicalPostCode", "PHYSICALPOSTALCODE", "Post Code", 30), "lblPhysicalPostCode"),
            labelled(editField("edtPhysicalCountry", "PHYSICALCOUNTRY", "Country", 50), "lblPhysicalCountry")},
         .besidePrevious = true},
        {.name = "grpContact", .caption = "Contact", .fields = {
            // Not checked as it is left: the save offers to make a contact the
            // supplier does not have yet.
            lookupField("edtPrimaryContact", "PRIMARYCONTACT", "Primary Contact", 3002,
                        "DS1;qryMasterEntry_;SUPPLIER;NOVAL"),
            editField("edtPhone", "SUPPLIERPHONE", "Phone", 30),
            editField("edtMobile", "SUPPLIERMOBILE", "Mobile", 30),
            editField("edtFax", "SUPPLIERFAX", "Fax", 30),
            wholeRow(editField("edtEmail", "SUPPLIEREMAIL", "Email", 255)),
            wholeRow(editField("edtWeb", "SUPPLIERWEB", "Web", 255)),
            wholeRow(editField("edtPurchaseEmail", "PURCHASEEMAIL", "Purchase Email Address", 255))}}}},
    {.name = "tsPurchasing", .caption = "Purchasing", .tabs = "pcSettings", .groups = {
        {.name = "grpPurchasing", .fields = {
            lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1020),
            lookupField("edtCreditTerm", "CREDITTERM", "Terms", 1006),
            lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
            lookupField("edtBuyer", "BUYER", "Buyer", 1016),
            checkField("chbxUseBillSupplier", "USEBILLSUPPLIER", "Billing Supplier"),
            besidePrevious(lookupField("edtBillingSupplier", "BILLINGSUPPLIER", QString(), 1001)),
            checkField("chbxForeignCurrency", "FOREIGNCURRENCY", "Foreign Currency"),
            besidePrevious(lookupField("edtCurrencyCode", "CURRENCYCODE", QString(), 1137)),
            checkField("chbxSubContractor", "SUBCONTRACTOR", "Supplier is a Sub-Contractor"),
            editField("edtDefaultContractCode", "DEFAULTCONTRACTCODE", "Default Contract Code", 50)}},
        {.name = "grpPayment", .caption = "Payment", .fields = {
            editField("edtBankAccountName", "BANKACCOUNTNAME", "Bank Account Name", 100),
            editField("edtBankAccountNumber", "BANKACCOUNTNUMBER", "Bank Account Number", 50),
            editField("edtCompanyNumber", "COMPANYOFFICIALNUMBER", "Company Number", 50)}}}},
    {.name = "tsMessages", .caption = "Messages", .tabs = "pcSettings", .groups = {
        {.name = "grpMessages", .columns = 1, .fields = {
            editField("edtSupplierMessage", "SUPPLIERMESSAGE", "Supplier", 255),
            editField("edtOrderMessage", "ORDERMESSAGE", "Order", 255),
            editField("edtInvoiceMessage", "INVOICEMESSAGE", "Invoice", 255)}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcSettings", .groups = {{.name = "grpAdditional",
        .fields = {fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}},
    {.name = "tsSupplierNotes", .caption = "General Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memSupplierNotes", "SUPPLIERNOTES")}}}},
    {.name = "tsMobilityNotes", .caption = "Mobility Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memMobilityNotes", "MOBILITYNOTES")}}}},
}};

// Describes a link that opens a routine by its registered name. The optional function turns the
// supplier's code into the argument list of that routine.
common::LinkAction supplierLink(const char *action, const char *caption, const char *routine,
                                std::function<QVariantList(const QString &)> arguments = {})
{
    return {.action = action, .caption = caption, .routine = routine, .arguments = std::move(arguments)};
}
// For "Acme" this gives ("Supplier", "Acme"), the kind and name that ShowContacts takes as its
// first two arguments.
QVariantList ownedBySupplier(const QString &code) { return {QStringLiteral("Supplier"), code}; }

} // namespace

common::RecordScreenSpec TfrmSupplierMaster::supplierSpec()
{
    common::RecordScreenSpec s{.formName = "frmSupplierMaster", .caption = "Suppliers"};
    ui::ScreenDeclaration &d = s.list;
    // SYSUNIQUEID is not a visible column, but the list must select it because the entry statement
    // below finds its row by that value.
    d.master.selectSql = QStringLiteral("select SYSUNIQUEID, SUPPLIER, SUPPLIERADDRESS1, SUPPLIERADDRESS2, "
                                        "SUPPLIERADDRESS3, PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERFAX "
                                        "from SUPPLIERMASTER order by SUPPLIER");
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from SUPPLIERMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("SUPPLIERMASTER");
    // The footer counts the suppliers only while "Filtering && Sorting" is
    // ticked (the list's own rule).
    d.listColumns = {{"SUPPLIER", "Supplier Name", 200},
                     {"SUPPLIERADDRESS1", "Address 1", 160},
                     {"SUPPLIERADDRESS2", "Address 2", 140},
                     {"SUPPLIERADDRESS3", "Address 3", 120},
                     {"PRIMARYCONTACT", "Contact", 130},
                     {"SUPPLIERPHONE", "Phone", 100},
                     {"SUPPLIERFAX", "Fax", 100}};
    d.statusCaption = QStringLiteral("Include In-Active Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // While this condition applies, a supplier whose status is null is left out as well, since
    // comparing null with <> is not true in SQL.
    d.statusCondition = QStringLiteral("SUPPLIERSTATUS<>'InActive'");
    s.detail = kSupplierDetail;
    s.codeField = kSupplierKey;
    s.additionalModule = QStringLiteral("Suppliers");
    s.reportsAction = QStringLiteral("acBTNSuppliersReports");
    s.reportsMenu = QStringLiteral("pumnuSuppliersReports");
    s.settingsReturnToFirstTab = true;
    s.recordNavigator = true;
    s.handsBackCode = true;
    s.storeName = QStringLiteral("Suppliers");
    s.standardKeys = true;
    // The order of arguments differs between routines: the images link appends 0 after the kind
    // and code, while the quantities link puts its number before the code. The entries that have
    // just an action name set no caption, routine or arguments here.
    s.links = {
        supplierLink("acSupplierProperties", "Supplier Properties", "ShowSupplierProperties"),
        supplierLink("acSupplierDocuments", "Supplier Documents", "ViewDocuments", ownedBySupplier),
        // The images of the record, line 0.
        supplierLink("acSupplierImages", "Supplier Images", "ViewImages",
                     [](auto &c) { return ownedBySupplier(c) << 0; }),
        supplierLink("acSupplierNotes", "Supplier History Notes", "ShowHistoryNotes", ownedBySupplier),
        supplierLink("acSuppContacts", "Supplier Contacts", "ShowContacts", ownedBySupplier),
        supplierLink("acSupplierLocationMap", "Location Map", "ShowLocationMap", ownedBySupplier),
        // The quantities of a supplier are of kind 3.
        supplierLink("acSupplierQuantities", "Supplier Quantities", "ShowQuantities",
                     [](auto &c) { return QVariantList{3, c}; }),
        {.action = "acItemPricing"},
        {.action = "acDescriptorPricing"},
        {.action = "acSupplierTypes"},
        {.action = "acSupplierRegion"},
        {.action = "acSupplierCode"},
        {.action = "acShippingMethods"},
    };
    // Fills a new record before the user types. The status "Active" keeps the supplier clear of
    // the list's InActive condition, and the type, tax group and credit term come from the system
    // settings.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        // Remembered until the save succeeds or the new record is given up; acSaveExecute uses it
        // to decide whether to make the documents folder.
        m_newRecord = true;
        const auto set = [&entry](const char *field, const QVariant &value) {
            entry.fieldByName(QLatin1String(field)).setValue(value);
        };
        set("SUPPLIERSTATUS", QStringLiteral("Active"));
        set("SUPPLIERTYPE", core::GetSystemMasterValue(QStringLiteral("DEFAULTSUPPLIERTYPE")));
        set("TAXGROUP", core::GetSystemMasterValue(QStringLiteral("DEFAULTPURCTAXGROUP")));
        set("CREDITTERM", core::GetSystemMasterValue(QStringLiteral("DEFAULTCREDITTERMS")));
        if (auto *name = component<QWidget>(QStringLiteral("edtSupplier"))) {
            // The name may still be disabled from the supplier shown before, and Qt ignores
            // setFocus on a disabled widget, so it is enabled first.
            name->setEnabled(true);
            StartNewRecordAtName(*this, name);
        }
    };
    return s;
}

TfrmSupplierMaster::TfrmSupplierMaster(QWidget *parent) : TRecordScreen(supplierSpec(), parent)
{
    resize(1100, 760);
    for (const char *memo : {"memSupplierNotes", "memMobilityNotes"})
        common::OfferCommonTexts(component<ui::TDBMemo>(QLatin1String(memo)));
    StripQuotesAsTyped(component<QLineEdit>(QStringLiteral("edtSupplier")));
    // The e-mail and web fields open their address, and nothing else.
    AddOpenLinkButton(*this, QStringLiteral("edtEmail"), QStringLiteral("SUPPLIEREMAIL"), LinkKind::Email);
    AddOpenLinkButton(*this, QStringLiteral("edtWeb"), QStringLiteral("SUPPLIERWEB"), LinkKind::Web);
    AddOpenLinkButton(*this, QStringLiteral("edtPurchaseEmail"), QStringLiteral("PURCHASEEMAIL"), LinkKind::Email);
    // The screen is the parent and so deletes the rules. They must exist before recordShown is
    // called at the end of the constructor, which applies them.
    m_rules = new ui::TEnablingRules(this, qryMasterEntry_);
    // Makes a predicate that is true while the named check field is ticked. The name is copied
    // into the lambda, so the predicate can be kept after this constructor ends.
    const auto flag = [](const char *field) {
        return [f = QString::fromLatin1(field)](db::DataSet &d) { return d.fieldByName(f).asBool(); };
    };
    // .fields names the field that each predicate reads. The first two rules open an edit when its
    // box is ticked. The third is the other way round: ticking "Same as Postal" disables the seven
    // physical address edits and their five labels.
    m_rules->add({{.targets = {QStringLiteral("edtBillingSupplier")}, .fields = {QStringLiteral("USEBILLSUPPLIER")},
                   .predicate = flag("USEBILLSUPPLIER")},
                  {.targets = {QStringLiteral("edtCurrencyCode")}, .fields = {QStringLiteral("FOREIGNCURRENCY")},
                   .predicate = flag("FOREIGNCURRENCY")},
                  {.targets = kSupplierPhysicalAddress, .fields = {QStringLiteral("SAMEPOSTALANDPHYSICAL")},
                   .predicate = [](db::DataSet &d) {
                       return !d.fieldByName(QStringLiteral("SAMEPOSTALANDPHYSICAL")).asBool();
                   },
                   .withoutRecord = true}});
    bindEvents();
    // Called once directly to set the name edit and the rules for the state the entry has now, as
    // the handlers just bound run on later changes.
    recordShown();
}

TfrmSupplierMaster::~TfrmSupplierMaster() = default;

// Connects the entry's save steps and the movements of list and pages to this screen. The three
// save hooks work as a chain: beforePost sets m_createContact, writeDependants acts on it and
// afterPost clears it.
void TfrmSupplierMaster::bindEvents()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    entry->beforePost = [this](db::DataSet &ds) { entryBeforePost(ds); };
    // The contact the user agreed to have made is written with the
    // supplier, in the same unit of work.
    entry->writeDependants = [this](db::SqlDataSet &ds, bool deleting) {
        // A delete passes through this hook too and must not write a contact.
        if (!deleting && m_createContact)
            CreatePrimaryContact(ds, kSupplierContact);
    };
    // Cleared once the post is done, so the answer given for one supplier is not carried over to
    // the next.
    entry->afterPost = [this](db::DataSet &) { m_createContact = false; };
    // Giving up a new record also ends its new state; otherwise m_newRecord would stay set after
    // the Cancel.
    FollowPartyEntry(*this, [this] { recordShown(); }, [this] { m_newRecord = false; });
    // Nothing is saved when the list page is in front, when the entry has no edit open, or while a
    // record is being added with a given code.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        // The list moved while the Detail page edits a supplier: the
        // supplier is saved first.
        if (pcMaster->currentWidget() != tsEntry || !qryMasterEntry_->isEditing() || addingWithGivenCode())
            return;
        // The post can throw, for instance when entryBeforePost refuses the record, and an
        // exception must not pass out of a slot into Qt. RunHandler stands between the two.
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // The name is fixed once saved; the address is where work goes on.
        if (pcMaster->currentWidget() != tsEntry || qryMasterEntry_->state() == db::DataSetState::Insert)
            return;
        // Other records hold the supplier's name as text, so a stored name must not be edited
        // here. A new record has already returned above and keeps its name open.
        component<QWidget>(QStringLiteral("edtSupplier"))->setEnabled(false);
        component<QWidget>(QStringLiteral("edtAddress1"))->setFocus();
    });
}

// Runs before each post of the entry, whether it comes from the Save action or from moving the
// list. It either throws, which gives up the save, or leaves m_createContact set for
// writeDependants.
void TfrmSupplierMaster::entryBeforePost(db::DataSet &entry)
{
    // Cleared first because afterPost does not run when a post fails. If the user answered Yes,
    // the write failed and the primary contact was then removed, the old Yes must not create a
    // contact at the next try.
    m_createContact = false;
    // The second argument tells the check whether the supplier is new or an existing one being
    // changed.
    const QString refusal = SupplierRecordRefusal(entry, entry.state() == db::DataSetState::Insert);
    if (!refusal.isEmpty())
        throw core::RecordRefused(refusal);
    // Asked last, so the user is not questioned about a contact for a record that is about to be
    // refused. A No gives up the save from inside this call.
    m_createContact = AskToCreatePrimaryContact(entry, kSupplierContact);
}

// Adds the folder step in front of the common save and keeps m_newRecord in line with the outcome.
void TfrmSupplierMaster::acSaveExecute()
{
    // A supplier made here gets its documents folder before its first save.
    if (m_newRecord && qryMasterEntry_->state() == db::DataSetState::Insert)
        core::RunHandler([this] {
            // The name is taken from the entry as typed, because the supplier has no stored row
            // yet.
            common::ForceDocumentFolder(QStringLiteral("Supplier"), common::EntryText(qryMasterEntry_, kSupplierKey));
        });
    TRecordScreen::acSaveExecute();
    // An entry still being edited means the save did not go through. m_newRecord then stays set,
    // so after a refused save the next attempt goes through the folder step again, with the name
    // as it reads by then.
    if (!qryMasterEntry_->isEditing())
        m_newRecord = false;
}

// Brings the controls in line with the entry's state; called at the end of the constructor and by
// FollowPartyEntry whenever that state changes.
void TfrmSupplierMaster::recordShown()
{
    auto *name = component<QWidget>(QStringLiteral("edtSupplier"));
    if (!name)
        return;
    // The name can be typed only while the record is being inserted; an existing supplier opens
    // with it locked.
    name->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert);
    // The rules are applied again because the newly shown record may have other boxes ticked than
    // the last one.
    if (m_rules)
        m_rules->apply();
}

// SupplierName is empty when the registered routine is called without arguments. The lambda holds
// it by reference, so it must have run before this function returns.
void ShowSupplierMaster(const QString &SupplierName)
{
    // An open screen is only brought forward; what was asked is not done.
    common::OpenScreen<TfrmSupplierMaster>(frmSupplierMaster, {},
                                           [&](TfrmSupplierMaster &f) { f.setStartRequest(SupplierName, false); });
}

} // namespace crm
