/*
 * Runs the customer screen: a list, a tabbed Detail page declared as data, and links to the
 * customer's other screens. The constructor hands the specification to the shared record screen,
 * then adds the properties query, the level picker, the enabling rules and the event handlers, in
 * that order. A save passes through entryBeforePost, which refuses the row or settles whether a
 * contact is made, then writeDependants, then entryAfterPost, which locks the name and tells
 * waiting screens. The flags m_createContact, m_newRecord and m_addMode carry state between these
 * steps.
 */
#include "crm/customers/frmcustomermaster.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "crm/crmsettings.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "crm/customers/customerrecord.h"
#include "crm/partyfields.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

// A QPointer goes null when the form is destroyed, so the open routine can tell a living screen
// from a closed one.
QPointer<TfrmCustomerMaster> frmCustomerMaster;

const QString kModuleName = QStringLiteral("Customers");
const QString kCustomer = QStringLiteral("CUSTOMER");
// Given both to the question before the post and to the writing of the contact, so the two work
// from the same set of customer fields.
const PartyContact kCustomerContact{"Customer", "CUSTOMER", "CUSTOMERPHONE", "CUSTOMERMOBILE", "CUSTOMEREMAIL"};

// The physical address, typed only while it is not the postal one.
const QStringList kPhysicalAddress = {
    QStringLiteral("edtDeliveryAddress1"), QStringLiteral("edtDeliveryAddress2"), QStringLiteral("edtDeliveryAddress3"),
    QStringLiteral("edtDeliveryPostCode"), QStringLiteral("edtDeliveryState"),    QStringLiteral("edtDeliveryCity"),
    QStringLiteral("edtDeliveryCountry"),  QStringLiteral("lblDeliveryAddress"),  QStringLiteral("lblDeliveryPostCode"),
    QStringLiteral("lblDeliveryState"),    QStringLiteral("lblDeliveryCity"),     QStringLiteral("lblDeliveryCountry")};

// The contact typed is not checked as it is left: a contact the customer
// does not have yet is offered to be made when the customer is saved.
const QString kContactParam = QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;NOVAL");

// --- the Detail page

const FormSpec kCustomerDetail{{
    {.name = "tsGeneral", .caption = "General", .tabs = "pcSettings", .groups = {
        {.name = "grpIdentity", .fields = {
            {.name = "edtCustomer", .field = "CUSTOMER", .caption = "Customer Name", .maxLength = 50,
             .labelName = "lblCustomer", .boldLabel = true},
            {.name = "edtCustomerType", .field = "CUSTOMERTYPE", .kind = K::Lookup, .caption = "Type", .lookup = 1028,
             .labelName = "lblCustomerType", .boldLabel = true},
            comboField("cbxCustomerStatus", "CUSTOMERSTATUS", "Status", "ACTIVE_INACTIVE"),
            comboField("cbxCustomerStyle", "CUSTOMERSTYLE", "Customer Style", "CUSTOMER_STYLE"),
            editField("edtInvoiceName", "CUSTOMERINVOICENAME", "Customer Printout Name", 100),
            editField("edtCompanyNumber", "COMPANYOFFICIALNUMBER", "Company Number", 50)}},
        {.name = "grpPostalAddress", .caption = "Postal Address", .columns = 1, .fields = {
            editField("edtCustomerAddress1", "CUSTOMERADDRESS1", "Address", 100),
            editField("edtCustomerAddress2", "CUSTOMERADDRESS2", QString(), 100),
            editField("edtCustomerAddress3", "CUSTOMERADDRESS3", QString(), 100),
            editField("edtCustomerPostCode", "CUSTOMERPOSTALCODE", "Post Code", 30),
            editField("edtCustomerState", "CUSTOMERSTATE", "State", 50),
            editField("edtCustomerCity", "CUSTOMERCITY", "City", 50),
            editField("edtCustomerCountry", "CUSTOMERCOUNTRY", "Country", 50)}},
        {.name = "grpPhysicalAddress", .caption = "Physical Address", .columns = 1, .fields = {
            checkField("chbxSameAsPostal", "SAMEPOSTALANDPHYSICAL", "Same as Postal"),
            labelled(editField("edtDeliveryAddress1", "DELIVERYADDRESS1", "Address", 100), "lblDeliveryAddress"),
            editField("edtDeliveryAddress2", "DELIVERYADDRESS2", QString(), 100),
            editField("edtDeliveryAddress3", "DELIVERYADDRESS3", QString(), 100),
            labelled(editField("edtDeliveryPostCode", "DELIVERYPOSTALCODE", "Post Code", 30), "lblDeliveryPostCode"),
            labelled(editField("edtDeliveryState", "DELIVERYSTATE", "State", 50), "lblDeliveryState"),
            labelled(editField("edtDeliveryCity", "DELIVERYCITY", "City", 50), "lblDeliveryCity"),
            labelled(editField("edtDeliveryCountry", "DELIVERYCOUNTRY", "Country", 50), "lblDeliveryCountry"),
            buttonField("btnAdditionalAddresses", "Additional Physical Addresses")}, .besidePrevious = true},
        {.name = "grpContact", .caption = "Contact", .fields = {
            lookupField("edtPrimaryContact", "PRIMARYCONTACT", "Primary Contact", 3001, kContactParam),
            editField("edtPhone", "CUSTOMERPHONE", "Phone", 30),
            editField("edtFax", "CUSTOMERFAX", "Fax", 30),
            editField("edtMobile", "CUSTOMERMOBILE", "Mobile", 30),
            wholeRow(editField("edtEmail", "CUSTOMEREMAIL", "Email", 255)),
            wholeRow(editField("edtWeb", "CUSTOMERWEB", "Web", 255))}}}},
    {.name = "tsClassification", .caption = "Classification", .tabs = "pcSettings", .groups = {
        {.name = "grpClassification", .fields = {
            lookupField("edtRegion", "CUSTOMERREGIONCODE", "Region", 1029),
            lookupField("edtAnalysisCode", "CUSTOMERANALYSISCODE", "Customer Code", 1030),
            lookupField("edtLeadSource", "LEADSOURCE", "Lead Source", 1031),
            lookupField("edtSalesPerson", "SALESPERSON", "Sales Person", 1044),
            lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1045),
            lookupField("edtServiceZone", "SERVICEZONE", "Service Zone", 1156),
            fieldOf(K::Spin, "spnPriority", "CUSTOMERPRIORITY", "Priority"),
            onNewRow(labelled(lookupField("edtServiceAgreement", "SERVICEAGREEMENT", "Service Agreement", 1134),
                              "lblServiceAgreement")),
            labelled(lookupField("edtSeverityLevel", "SEVERITYLEVEL", "Lvl", 0), "lblSeverityLevel")}}}},
    {.name = "tsPricingInvoicing", .caption = "Pricing and Invoicing", .tabs = "pcSettings", .groups = {
        {.name = "grpPricing", .caption = "Pricing", .fields = {
            lookupField("edtPriceLevel", "PRICELEVEL", "Price Level", 1000),
            lookupField("edtOverridePriceLevel", "OVERRIDEPRICELEVEL", "Override Price Level", 1000),
            editField("edtDiscountPercent", "DISCOUNTPERCENT", "Disc %"),
            lookupField("edtRateLevel", "RATELEVEL", "Rate Level", 1069),
            lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
            checkField("chbxForeignCurrency", "FOREIGNCURRENCY", "Foreign Currency"),
            besidePrevious(lookupField("edtCurrencyCode", "CURRENCYCODE", QString(), 1137))}},
        {.name = "grpInvoicing", .caption = "Invoicing", .fields = {
            lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
            comboField("cbxInvoiceConsolidation", "INVOICECONSOLIDATION", "Invoice Consolidation",
                       "INVOICE_CONSOLIDATION"),
            lookupField("edtInvoicingGroup", "INVOICINGGROUP", "Invoicing Group", 1094),
            checkField("chbxInvoiceTaxRounding", "INVOICETAXROUNDING", "Round Invoice Header Tax"),
            checkField("chbxUseBillCustomer", "USEBILLCUSTOMER", "Billing Customer"),
            lookupField("edtBillingCustomer", "BILLINGCUSTOMER", QString(), 1015),
            checkField("chbxSendInvoiceToOther", "SENDINVOICETOOTHERCUSTOMER", "Send Invoice to a different Customer"),
            labelled(lookupField("edtInvoiceSendToCustomer", "INVOICESENDTOCUSTOMER", "Customer for Invoice Print", 1015),
                     "lblInvoiceSendToCustomer"),
            editField("edtDeliveryTolerance", "OVERDELIVERYTOLERANCE", "Delivery Tolerance %"),
            checkField("chbxFullDeliveryOnly", "FULLDELIVERYONLY", "Full Delivery"),
            fieldOf(K::Spin, "spnExpiryDaysRemaining", "EXPIRYDAYSREMAINING", "Expiry Days Remaining for Picking"),
            checkField("chbxPurchaseOrderMandatory", "PURCHASEORDERMANDATORY", "PO Mandatory"),
            checkField("chbxUniquePurchaseOrder", "UNIQUEPURCHASEORDER", "Unique Purchase Order"),
            buttonField("btnCreditSettings", "Credit Settings")}}}},
    {.name = "tsOutput", .caption = "Statements and Output", .tabs = "pcSettings", .groups = {
        {.name = "grpStatements", .caption = "Statements", .fields = {
            checkField("chbxPrintStatement", "PRINTSTATEMENT", "Requires Statement"),
            lookupField("edtStatementCycle", "STATEMENTCYCLE", "Statement Cycle", 1097),
            // Set by the statement printing.
            {.name = "dteLastStatement", .field = "LASTSTATEMENTTIME", .kind = K::Date,
             .caption = "Last Statement Date", .readOnly = true},
            comboField("cbxOutputForStatement", "OUTPUTFORSTATEMENT", "Statement Output", "OUTPUT_METHOD"),
            wholeRow(editField("edtStatementEmail", "STATEMENTEMAIL", "Statement Email", 255)),
            wholeRow(editField("edtStatementEmailCC", "STATEMENTEMAILCC", "CC", 255)),
            wholeRow(editField("edtStatementEmailBCC", "STATEMENTEMAILBCC", "BCC", 255))}},
        {.name = "grpInvoiceOutput", .caption = "Invoices and Deliveries", .fields = {
            comboField("cbxOutputForInvoice", "OUTPUTFORINVOICE", "Invoice Output", "OUTPUT_METHOD"),
            checkField("chbxEmailInvoiceToOrder", "EMAILINVOICETOORDER", "Email Invoice to Order Customer"),
            wholeRow(editField("edtInvoiceEmail", "INVOICEEMAIL", "Invoice Email", 255)),
            wholeRow(editField("edtInvoiceEmailCC", "INVOICEEMAILCC", "CC", 255)),
            wholeRow(editField("edtInvoiceEmailBCC", "INVOICEEMAILBCC", "BCC", 255)),
            wholeRow(checkField("chbxEmailDeliveryAdvice", "EMAILDELIVERADVICE", "Email Delivery Advice")),
            wholeRow(editField("edtDeliveryEmail", "DELIVERYEMAIL", "Delivery Email", 255)),
            wholeRow(editField("edtDeliveryEmailCC", "DELIVERYCCEMAIL", "CC", 255)),
            wholeRow(editField("edtDeliveryEmailBCC", "DELIVERYBCCEMAIL", "BCC", 255))}}}},
    {.name = "tsPayments", .caption = "Payments and POS", .tabs = "pcSettings", .groups = {
        {.name = "grpPayments", .fields = {
            editField("edtDefaultPayer", "DEFAULTPAYER", "Default Payer Name", 100),
            editField("edtDefaultBank", "DEFAULTBANK", "Bank", 50),
            editField("edtDefaultBranch", "DEFAULTBRANCH", "Branch", 50),
            lookupField("edtPaymentMethod", "DEFAULTPAYMENTMETHOD", "Payment Method", 1088),
            lookupField("edtListCode", "DEFAULTLISTCODE", "List Code", 1071),
            editField("edtMembershipNumber", "MEMBERSHIPNUMBER", "Membership No", 50),
            wholeRow(editField("edtPOSMessage", "POSMESSAGE", "POS Message", 255))}}}},
    {.name = "tsMessages", .caption = "Messages", .tabs = "pcSettings", .groups = {
        {.name = "grpMessages", .columns = 1, .fields = {
            editField("edtCustomerMessage", "CUSTOMERMESSAGE", "Customer", 255),
            editField("edtOrderMessage", "ORDERMESSAGE", "Order", 255),
            editField("edtPaymentMessage", "PAYMENTMESSAGE", "Payment", 255),
            editField("edtInvoiceMessage", "INVOICEMESSAGE", "Invoice", 255)}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcSettings", .groups = {{.name = "grpAdditional",
        .fields = {fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}},
    {.name = "tsCustomerNotes", .caption = "General Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memCustomerNotes", "CUSTOMERNOTES")}}}},
    {.name = "tsMobilityNotes", .caption = "Mobility Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memMobilityNotes", "MOBILITYNOTES")}}}},
}};

using common::OpenLink;
// The arguments of routines that serve several kinds of owner: the kind first, then the code.
// Customer "C1" gives ("Customer", "C1"), and the images link appends its mode to make
// ("Customer", "C1", 0). The order must match the parameters of the routine called.
QVariantList ownedByCustomer(const QString &code) { return {QStringLiteral("Customer"), code}; }

} // namespace

// ------------------------------------------------------------------- form

common::RecordScreenSpec TfrmCustomerMaster::customerSpec()
{
    // Evaluated as the argument of the base constructor, before the members of this class are set
    // up. The lambdas below therefore only keep the this pointer here and look at members such as
    // qryMasterEntry_ when they are called later.
    common::RecordScreenSpec s{.formName = "frmCustomerMaster", .caption = "Customers"};
    // SYSUNIQUEID is selected but has no column in the list. A field added to the columns must be
    // added to the select as well.
    s.list = common::MasterList(
        QStringLiteral("CUSTOMERMASTER"),
        QStringLiteral("select SYSUNIQUEID, CUSTOMER, CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, PRIMARYCONTACT, "
                       "CUSTOMERPHONE, CUSTOMERFAX, CUSTOMERSTYLE from CUSTOMERMASTER order by CUSTOMER"),
        {{"CUSTOMER", "Customer Name", 200},     {"CUSTOMERADDRESS1", "Address 1", 160},
         {"CUSTOMERADDRESS2", "Address 2", 140}, {"CUSTOMERADDRESS3", "Address 3", 120},
         {"PRIMARYCONTACT", "Contact", 130},     {"CUSTOMERPHONE", "Phone", 100},
         {"CUSTOMERFAX", "Fax", 100},            {"CUSTOMERSTYLE", "Customer Style", 100}});
    // In SQL a NULL status compared with <> gives unknown rather than true, so a customer without
    // a status is left out together with the 'InActive' ones unless the user asks for them. The
    // defaults below set a status for this reason.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("CUSTOMERSTATUS<>'InActive'"));
    s.detail = kCustomerDetail;
    s.codeField = kCustomer;
    s.additionalModule = kModuleName;
    s.reportsAction = QStringLiteral("acBTNCustomersReports");
    s.reportsMenu = QStringLiteral("pumnuCustomersReports");
    s.settingsReturnToFirstTab = true;
    s.recordNavigator = true;
    s.handsBackCode = true;
    s.storeName = QStringLiteral("Customers");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    // The links are found by action name elsewhere in this class: the two buttons and the execute
    // hook in bindEvents use "acCreditControlSettings" and "acAdditionalAddresses", so a renamed
    // action must be renamed there too. The credit settings receive the entry dataset itself
    // instead of the customer's code, because they work on the row being edited. The additional
    // addresses stay out of the menu and are reached by their button.
    s.links = {
        OpenLink("acCustomerProperties", "Customer Properties", "ShowCustomerProperties"),
        OpenLink("acCustomerDocuments", "Customer Documents", "ViewDocuments", ownedByCustomer),
        // The images of the record, mode 0.
        OpenLink("acCustomerImages", "Customer Images", "ViewImages", [](auto &c) { return ownedByCustomer(c) << 0; }),
        OpenLink("acCustomerNotes", "Customer History Notes", "ShowHistoryNotes", ownedByCustomer),
        OpenLink("acCustContacts", "Customer Contacts", "ShowContacts", ownedByCustomer),
        {.action = "acCustomerAssets"},
        OpenLink("acCreditControlSettings", "Credit Control Settings", "ShowCreditSettings",
             [this](auto &) { return QVariantList{QVariant::fromValue<QObject *>(qryMasterEntry_)}; }),
        OpenLink("acCustomerStatistics", "Customer Statistics", "ShowCustomerStatistics"),
        OpenLink("acCustomerLocationMap", "Location Map", "ShowLocationMap", ownedByCustomer),
        OpenLink("acCustomerHazards", "Customer Hazards", "ShowCustomerHazards"),
        OpenLink("acCustomerMobility", "Customer Mobility", "ShowCustomerMobility"),
        // The quantities of a customer are of kind 2.
        OpenLink("acCustomerQuantities", "Customer Quantities", "ShowQuantities", [](auto &c) { return QVariantList{2, c}; }),
        OpenLink("acCustomerResverations", "Customer Reservations", "ShowCustomerReservations"),
        OpenLink("acCustomerMarketCodes", "Customer Market Codes", "ShowCustomerMarketCodes"),
        {.action = "acItemPricing"},
        {.action = "acDescriptorPricing"},
        {.action = "acCustomerTypes"},
        {.action = "acSalesRegion"},
        {.action = "acSalesCode"},
        {.action = "acSalesShippingMethods"},
        {.action = "acAdditionalAddresses", .caption = "Additional Physical Addresses",
         .routine = "ShowAdditionalAddresses", .inMenu = false},
    };
    // Fills a new row before the user types. m_newRecord is set here and lasts until a save
    // succeeds, which is how acSaveExecute knows that the customer was made on this screen. The
    // small set lambda holds the entry by reference and must not outlive this call.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        m_newRecord = true;
        auto set = [&entry](const char *field, const QVariant &value) {
            entry.fieldByName(QLatin1String(field)).setValue(value);
        };
        set("PRINTSTATEMENT", 1);
        set("INVOICECONSOLIDATION", QStringLiteral("Consolidate by Order"));
        set("CUSTOMERTYPE", core::GetSystemMasterValue(QStringLiteral("DEFAULTCUSTOMERTYPE")));
        set("TAXGROUP", core::GetSystemMasterValue(QStringLiteral("DEFAULTSALESTAXGROUP")));
        set("CREDITTERM", core::GetSystemMasterValue(QStringLiteral("DEFAULTCREDITTERMS")));
        // A blank status would hide the customer from the list.
        set("CUSTOMERSTATUS", QStringLiteral("Active"));
        set("CUSTOMERSTYLE", crmSettings().CustomerOnlyProspect ? QStringLiteral("Prospect") : QStringLiteral("Customer"));
        // The name is locked for stored customers and after each save, and a disabled Qt widget
        // cannot take the focus, so it is unlocked before the new record is started at it.
        w("edtCustomer")->setEnabled(true);
        StartNewRecordAtName(*this, w("edtCustomer"));
    };
    return s;
}

// The order matters: the base must have made the entry dataset before the properties query can
// follow it, and the fields and rules must exist before recordShown applies them to the first
// state of the screen.
TfrmCustomerMaster::TfrmCustomerMaster(QWidget *parent) : TRecordScreen(customerSpec(), parent)
{
    // Only declared here. recordShown opens it once the entry is active, as the :CUSTOMER
    // parameter has no customer to stand for before that.
    qryProps_ = addDataSet(QStringLiteral("qryProps_"),
                           {.selectSql = QStringLiteral("select * from CUSTOMERPROPERTIES where CUSTOMER=:CUSTOMER "
                                                        "order by PROPERTYNAME")});
    // The properties of the customer shown (kept on their own screen).
    qryProps_->setMasterSource(qryMasterEntry_);
    resize(1180, 800);
    buildExtras();
    buildRules();
    bindEvents();
    // Called last so that the name lock and the enabling rules are right from the start and do not
    // wait for the first change of record.
    recordShown();
}

// The repository holds a plain pointer to the level editor, while the form owns it. The members
// are freed after this body has run, so unregistering here takes the pointer out before the item
// is gone.
TfrmCustomerMaster::~TfrmCustomerMaster()
{
    if (m_levelEditor)
        ui::unregisterButtonEditorItem(m_levelEditor.get());
}

// ----------------------------------------------------------------- building

void TfrmCustomerMaster::buildExtras()
{
    // The controls are found by the names given in kCustomerDetail; a name changed there must be
    // changed here as well.
    for (const char *memo : {"memCustomerNotes", "memMobilityNotes"})
        common::OfferCommonTexts(w<ui::TDBMemo>(memo));

    // The e-mail and web fields open their address, and nothing else.
    AddOpenLinkButton(*this, QStringLiteral("edtEmail"), QStringLiteral("CUSTOMEREMAIL"), LinkKind::Email);
    AddOpenLinkButton(*this, QStringLiteral("edtWeb"), QStringLiteral("CUSTOMERWEB"), LinkKind::Web);

    // The service level: picked from the levels of the agreement.
    m_levelEditor = std::make_unique<ui::ButtonEditorItem>();
    // The name is the key by which the field finds the item, so it has to be registered before
    // edtSeverityLevel is pointed at it. The detail declares that field as a lookup with number 0;
    // its picking is done by pickServiceLevel through this item's single button. The click handler
    // keeps the this pointer, so the item must not stay registered longer than the form lives.
    m_levelEditor->name = QStringLiteral("CustomerServiceLevel");
    m_levelEditor->buttons = 1;
    m_levelEditor->buttonCaptions = {QString()};
    m_levelEditor->buttonClick = [this](ui::TButtonEdit &, int) { pickServiceLevel(); };
    ui::registerButtonEditorItem(m_levelEditor.get());
    auto *level = w<ui::TButtonEdit>("edtSeverityLevel");
    // The field's own button captions are dropped so that the item brings the button.
    level->buttonCaptions.clear();
    level->setRepositoryItem(m_levelEditor->name);
    level->setMaxLength(50);
}

void TfrmCustomerMaster::buildRules()
{
    // Each rule names the controls it switches, the fields it depends on and the predicate that
    // gives the enabled state.
    m_rules = new ui::TEnablingRules(this, qryMasterEntry_);
    // Makes a predicate that is true while the flag field is set. The returned lambda owns a copy
    // of the field name, so it can be kept by the rules after this function has ended.
    auto flag = [](const char *field) {
        return [f = QString::fromLatin1(field)](db::DataSet &d) { return d.fieldByName(f).asBool(); };
    };
    // The first three rules enable a field while its checkbox is on: with USEBILLCUSTOMER set, the
    // billing customer can be typed. The last one is turned round: with SAMEPOSTALANDPHYSICAL set
    // its predicate gives false, and the physical address goes grey with its labels. The labels
    // are targets of their own, which is why the detail gives them names.
    m_rules->add({{.targets = {QStringLiteral("edtBillingCustomer")}, .fields = {QStringLiteral("USEBILLCUSTOMER")},
                   .predicate = flag("USEBILLCUSTOMER")},
                  {.targets = {QStringLiteral("edtCurrencyCode")}, .fields = {QStringLiteral("FOREIGNCURRENCY")},
                   .predicate = flag("FOREIGNCURRENCY")},
                  {.targets = {QStringLiteral("edtInvoiceSendToCustomer"), QStringLiteral("lblInvoiceSendToCustomer")},
                   .fields = {QStringLiteral("SENDINVOICETOOTHERCUSTOMER")},
                   .predicate = flag("SENDINVOICETOOTHERCUSTOMER")},
                  {.targets = kPhysicalAddress, .fields = {QStringLiteral("SAMEPOSTALANDPHYSICAL")},
                   .predicate = [](db::DataSet &d) { return !d.fieldByName(QStringLiteral("SAMEPOSTALANDPHYSICAL")).asBool(); },
                   .withoutRecord = true}});
}

void TfrmCustomerMaster::bindEvents()
{
    // These handlers work as a chain on one save: the first decides m_createContact,
    // writeDependants acts on it, and the last clears it.
    db::SqlDataSet *entry = qryMasterEntry_;
    entry->beforePost = [this](db::DataSet &ds) { entryBeforePost(ds); };
    entry->afterPost = [this](db::DataSet &ds) { entryAfterPost(ds); };
    // The contact the user agreed to have made is written with the
    // customer, and the customer's own rows go with it, in the same unit of
    // work.
    entry->writeDependants = [this](db::SqlDataSet &ds, bool deleting) {
        // Deleting is tested first, so a removed customer never gets a contact made for it,
        // whatever the flag says.
        if (deleting)
            DeleteCustomerOwnRows(ds);
        else if (m_createContact)
            CreatePrimaryContact(ds, kCustomerContact);
    };
    // Nothing is saved unless the Detail page is in front, the entry has an edit pending and no
    // customer is being added under a given code. In the last case a move of the list must not
    // post the half-filled new row.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        // The list moved while the Detail page edits a customer (a script):
        // the customer is saved first.
        if (pcMaster->currentWidget() != tsEntry || !qryMasterEntry_->isEditing() || addingWithGivenCode())
            return;
        // This is a full post: entryBeforePost runs as for a normal save and can refuse the record
        // by throwing.
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
    });
    // Every other command saves the customer first; the credit settings
    // are edited in the customer's own entry row and stay pending with it
    // until the customer is saved or given up (a new customer stays new).
    const ui::TActionList::ExecuteHook savesFirst = MasterActions->executeHook();
    // The earlier hook is copied into the new one and called from it. Setting a new hook without
    // that would replace the saving for all the other commands.
    MasterActions->setExecuteHook([savesFirst](ui::TAction *a) {
        // Answering false without calling the earlier hook lets the command go on with the edit
        // still pending. Saving first would post the row that the credit settings are about to
        // change, and would end the insert of a new customer.
        if (a->name() == QLatin1String("acCreditControlSettings"))
            return false;
        // The earlier hook may be empty, and calling an empty one would fail, so it is tested
        // first; without it the answer is false.
        return savesFirst && savesFirst(a);
    });
    // Runs the same link as the menu, so the button also hands over the pending entry row.
    connect(w<QPushButton>("btnCreditSettings"), &QPushButton::clicked, this,
            [this] { runLink(QStringLiteral("acCreditControlSettings")); });
    // Goes through the action, so the execute hook above is asked and the customer is saved before
    // its addresses are opened. The action has to stay in the links although no menu shows it.
    connect(w<QPushButton>("btnAdditionalAddresses"), &QPushButton::clicked, this,
            [this] { MasterActions->find(QStringLiteral("acAdditionalAddresses"))->execute(); });
    // Acts on arriving at the Detail page with a stored customer. During an insert it returns
    // early, as the name must stay open for typing.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // Names are fixed once saved; the address is where work goes on.
        if (pcMaster->currentWidget() != tsEntry || qryMasterEntry_->state() == db::DataSetState::Insert)
            return;
        // Locked before the focus is set: disabling a widget that has the focus takes the focus
        // away from it, so the address must be given it afterwards.
        w("edtCustomer")->setEnabled(false);
        w("edtCustomerAddress1")->setFocus();
    });
}

void TfrmCustomerMaster::formShow()
{
    // Read whenever the form is shown, so a changed rule takes effect at the next showing. Without
    // service level tracking both fields disappear with their labels; their values in the row are
    // not touched.
    const bool levels = core::GetSQLFieldAsBoolean(QStringLiteral("CRMRULES"), QStringLiteral("SERVICELEVELTRACKING"));
    for (const char *name : {"lblServiceAgreement", "edtServiceAgreement", "lblSeverityLevel", "edtSeverityLevel"})
        w(name)->setVisible(levels);
    // With customers limited to prospects, the style set by the defaults of a new row cannot be
    // changed by hand.
    w("cbxCustomerStyle")->setEnabled(!crmSettings().CustomerOnlyProspect);
}

// ---------------------------------------------------------- entry events

void TfrmCustomerMaster::entryBeforePost(db::DataSet &entry)
{
    // Cleared before anything can throw. Otherwise a yes given in an earlier save that failed
    // could still be standing when this one is refused or goes another way.
    m_createContact = false;
    const bool inserting = entry.state() == db::DataSetState::Insert;
    // An empty text means that the record is accepted. The check is told whether this is an insert
    // or a change to a stored customer.
    const QString refusal = CustomerRecordRefusal(entry, inserting);
    // Throwing from here stops the post, so the row is not written and the edit stays open for
    // correction.
    if (!refusal.isEmpty())
        throw core::RecordRefused(refusal);
    // Asked only after the record has been accepted, so the user is not questioned about a contact
    // for a customer that is then refused.
    m_createContact = AskToCreatePrimaryContact(entry, kCustomerContact);
}

// Runs after the row is written: drops the contact decision, brings the list and the fields up to
// date and, for a screen opened to add a customer, reports the new name.
void TfrmCustomerMaster::entryAfterPost(db::DataSet &)
{
    m_createContact = false;
    // An active list with no rows cannot be showing the customer just saved, for example the first
    // one ever entered, so it is read again. A list that has rows is left as it is here.
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        common::RefreshDataSet(*qryMaster_, false, false, true);
    w("edtCustomer")->setEnabled(false);
    recordShown();
    // The mode is cleared before the others are told, so each opening reports one customer at most
    // and later saves on the same screen stay silent. The name is read from the entry, which gives
    // it as saved and not as it was asked for.
    if (m_addMode) {
        m_addMode = false;
        tellWaitingScreens(common::EntryText(qryMasterEntry_, kCustomer));
    }
}

// The screens are recognised by object name and called by method name, so this class needs none of
// their headers. In return the compiler checks neither: a renamed method makes invokeMethod return
// false, and the result is not looked at.
void TfrmCustomerMaster::tellWaitingScreens(const QString &Customer)
{
    // The call centre that asked takes the customer as its caller's
    // company; an open activity centre offers it in its customer list.
    if (m_callingForm && m_callingForm->objectName() == QLatin1String("frmCallCentre"))
        QMetaObject::invokeMethod(m_callingForm, "DoCompanyChange", Q_ARG(QString, Customer));
    // Each open activity centre is told, whether or not it was the one that asked for this screen.
    // The loop variable w hides the member function w() inside the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmActivityCentre"))
            QMetaObject::invokeMethod(w, "DoLookupTextAddedCustomer");
}

// The folder step comes before the base save because the state is still Insert only until the row
// is posted; afterwards a new customer could not be told from a changed one.
void TfrmCustomerMaster::acSaveExecute()
{
    // A customer made here gets its documents folder with its first save.
    if (m_newRecord && qryMasterEntry_->state() == db::DataSetState::Insert)
        common::ForceDocumentFolder(QStringLiteral("Customer"), common::EntryText(qryMasterEntry_, kCustomer));
    TRecordScreen::acSaveExecute();
    // After a refused save the entry is still being edited, so the mark stays and the next try is
    // again treated as the first save. Once the edit has ended, later saves skip the folder.
    if (!qryMasterEntry_->isEditing())
        m_newRecord = false;
}

// ------------------------------------------------------- the shown record

void TfrmCustomerMaster::recordShown()
{
    // Brings the controls in line with the current record. Each part is tested for null first, so
    // a call made before the fields, the rules or the properties query exist passes over what is
    // not there yet.
    if (!w("edtCustomer"))
        return;
    // The name can be typed only while a customer is being inserted; a stored one keeps its name.
    w("edtCustomer")->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert);
    if (m_rules)
        m_rules->apply();
    // The properties follow the entry once it shows a customer.
    if (qryProps_ && !qryProps_->isActive() && qryMasterEntry_->isActive())
        core::RunHandler([this] { qryProps_->open(); });
}

// Picks a service level in one of two ways. With an agreement on the customer only the levels of
// that agreement are offered; without one all levels are offered, and the choice sets the
// agreement as well.
void TfrmCustomerMaster::pickServiceLevel()
{
    core::RunHandler([this] {
        // Trimmed, so an agreement of nothing but spaces counts as none and leads to the full
        // list.
        const QString agreement = common::EntryText(qryMasterEntry_, QStringLiteral("SERVICEAGREEMENT")).trimmed();
        QString chosen;
        const QString fields = QStringLiteral("SERVICEAGREEMENT,SEVERITYLEVEL,LEVELDESCRIPTION");
        const QString captions = QStringLiteral("Service Agreement,Service Level,Description,");
        const QString title = QStringLiteral("Select a Service Level");
        if (!agreement.isEmpty()) {
            // The agreement is passed as the value of a named parameter and not put into the
            // condition text, so a quote in its name cannot break the query. Only the level is
            // asked back, as the agreement is already on the customer.
            common::LookupRecord(QStringLiteral("SERVICEAGREEMENTLEVELS"), fields, QStringLiteral("T,T,T,"), captions,
                                 QStringLiteral("SEVERITYLEVEL"), QStringLiteral("SYSUNIQUEID"), title, QString(),
                                 QStringLiteral("SERVICEAGREEMENT=:SERVICEAGREEMENT"), QStringLiteral("SEVERITYLEVEL"),
                                 QString(), QString(), QString(), -1, chosen,
                                 {{QStringLiteral("SERVICEAGREEMENT"), agreement}});
            // Nothing chosen leaves the customer as it was. Editing starts only after this test,
            // so opening the picker and closing it again does not leave a change to be saved.
            if (chosen.trimmed().isEmpty())
                return;
            common::EnsureDataSetEditing(*qryMasterEntry_);
            qryMasterEntry_->fieldByName(QStringLiteral("SEVERITYLEVEL")).setValue(chosen);
            return;
        }
        // Two fields are asked back in one string, joined by a semicolon in the order given: level
        // first, agreement second. The splitting below relies on this order.
        common::LookupRecord(QStringLiteral("SERVICEAGREEMENTLEVELS"), fields, QStringLiteral("T,T,T,"), captions,
                             QStringLiteral("SEVERITYLEVEL;SERVICEAGREEMENT"), QStringLiteral("SYSUNIQUEID"), title,
                             QString(), QString(), QStringLiteral("SERVICEAGREEMENT,SEVERITYLEVEL"), QString(),
                             QString(), QString(), -1, chosen);
        if (chosen.trimmed().isEmpty())
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        // Takes the part before the first semicolon: "2;GOLD" gives level "2".
        qryMasterEntry_->fieldByName(QStringLiteral("SEVERITYLEVEL")).setValue(chosen.section(QLatin1Char(';'), 0, 0));
        // Takes everything after the first semicolon, as no end is given: "2;GOLD" gives "GOLD",
        // and "2;A;B" gives "A;B", so an agreement name containing a semicolon stays whole.
        qryMasterEntry_->fieldByName(QStringLiteral("SERVICEAGREEMENT")).setValue(chosen.section(QLatin1Char(';'), 1));
    });
}

// ------------------------------------------------------------ open routine

void ShowCustomerMaster(const QString &CustomerName, int AddMode, QObject *CallingForm)
{
    // An open screen is only brought forward; what was asked is not done.
    common::OpenScreen<TfrmCustomerMaster>(frmCustomerMaster, {}, [&](TfrmCustomerMaster &f) {
        // The caller is kept so that tellWaitingScreens can hand the saved customer back to it.
        f.setCallingForm(CallingForm);
        // Reporting back needs both the request to add and a real name. With AddMode 1 and "C1"
        // both calls get true; with AddMode 1 and a blank name this one gets false, while the
        // start request below still asks for a new customer.
        f.setAddMode(AddMode != 0 && !CustomerName.trimmed().isEmpty());
        f.setStartRequest(CustomerName, AddMode != 0);
    });
}

} // namespace crm
