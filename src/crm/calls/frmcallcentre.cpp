/*
 * Runs the call ticket screen: a list of tickets, a detail page for one ticket, and tabs below it
 * for notes, resolution, action lines and service steps. callSpec() describes the screen as data
 * and the constructor wires in the rest; after that a write to a ticket field arrives in
 * fieldChanged(), which may fill or clear further fields. Since writes made by code arrive there
 * too, flags such as m_requestWriting and m_cascading tell the reactions when to hold back.
 * Unsaved edits go through postPending() when a tab or page is left. Other screens come in through
 * ShowCallCentre(), whose request waits in two members until runOpenRequest() carries it out.
 */
#include "crm/calls/frmcallcentre.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "crm/calls/callactions.h"
#include "crm/calls/callrules.h"
#include "crm/calls/callservices.h"
#include "crm/masters/masterrows.h"
#include "crm/partyreads.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

// A QPointer turns null by itself when the screen is deleted, so a closed screen leaves no
// dangling pointer for ShowCallCentre().
QPointer<TfrmCallCentre> frmCallCentre;

const QString kTicketId = QStringLiteral("TICKETID");
const QString kCompanyType = QStringLiteral("COMPANYTYPE");
const QString kCompanyName = QStringLiteral("COMPANYNAME");
// Goes ahead of the ticket number in the arguments of the document, history note and location map
// links, so those screens know what kind of record the number belongs to.
const QString kOwnerKind = QStringLiteral("Call Ticket");
// Names under which registerEditors() registers its button editors. setRepositoryItem() finds an
// editor by the same text, so both sides have to use these constants.
const QString kContactItem = QStringLiteral("CallCentreContactEdit");
const QString kAssetItem = QStringLiteral("CallCentreAssetEdit");
const QString kPlainItem = QStringLiteral("CallCentrePlainEdit");

// The names given here are what component() looks up in the constructor and what the enabling rule
// in callSpec() refers to, so a control renamed here must be renamed there. Contact, Asset and
// Linked To are declared with lookup 0: the first two get their own button editors from
// registerEditors(), and the third gets its lookup from relatesToChanged() according to what the
// ticket relates to.
const FormSpec kCallDetail{{
    {.name = "pnlTicket", .groups = {
        {.name = "grpTicket", .caption = "Ticket", .columns = 3, .fields = {
            {.name = "edtTicketID", .field = "TICKETID", .caption = "Ticket No", .readOnly = true,
             .labelName = "lblTicketID", .boldLabel = true},
            comboField("cbxCallMethod", "CALLMETHOD", "Method", "CALL_METHOD"),
            fieldOf(K::Date, "dteCallDate", "CALLDATE", "Date"),
            fieldOf(K::Time, "edtCallTime", "CALLTIME", "Time"),
            readOnlyField("edtCallStatus", "CALLSTATUS", "Status"),
            readOnlyField("edtServiceStatus", "CURRENTSERVICESTEP", "Service Status")}},
        {.name = "grpWho", .caption = "Who is Ticket for", .columns = 2, .fields = {
            comboField("cbxCompanyType", "COMPANYTYPE", "Type", "COMPANY_TYPE"),
            lookupField("edtCompanyName", "COMPANYNAME", "Company", 1015),
            readOnlyField("edtCompanyStyle", "COMPANYSTYLE", "Style"),
            buttonField("btnCreateProspect", "Create Prospect Customer"),
            lookupField("edtContact", "CALLCONTACT", "Contact", 0),
            editField("edtPhone", "CALLPHONEORMOBILE", "Phone", 50),
            editField("edtMobile", "CALLMOBILE", "Mobile", 20),
            editField("edtEmail", "CALLEMAIL", "Email", 100),
            lookupField("edtLeadSource", "CALLLEADSOURCE", "Lead Source", 1031),
            lookupField("edtAsset", "CUSTASSETNAME", "Asset", 0),
            wholeRow(editField("edtAdditionalDetails", "CALLADDITIONALDETAILS", "Additional Details", 100))}},
        {.name = "grpWhat", .caption = "Call Details", .columns = 2, .fields = {
            lookupField("edtClassification", "CALLCLASSIFICATION", "Classification", 1098),
            lookupField("edtSubClass", "CALLSUBCLASS", "Sub Class", 3007, "DS1;qryMasterEntry_;CALLCLASSIFICATION;"),
            wholeRow(editField("edtBriefDescription", "CALLBRIEFDESCRIPTION", "Description", 100)),
            lookupField("edtTrackingCode", "WORKFLOWSTATUS", "Tracking Code", 1186),
            checkField("chbxUrgentTicket", "URGENTTICKET", "Urgent Ticket"),
            lookupField("edtCallStyle", "CALLSTYLE", "Call Style", 1189)}},
        {.name = "grpRelatesTo", .caption = "Relates To", .columns = 2, .fields = {
            comboField("cbxRelatesTo", "CALLRELATESTO", "Relates To", "CALL_RELATESTO"),
            lookupField("edtLinkedTo", "CALLLINKEDTO", "Linked To", 0),
            buttonField("btnCreateOrder", "Create Order")}},
        {.name = "grpFollowUp", .caption = "Follow Up", .columns = 2, .fields = {
            wholeRow(checkField("chbxActionRequired", "ACTIONREQUIRED", "Requires further action")),
            fieldOf(K::Date, "dteRequiredBy", "ACTIONREQUIREDDATE", "Required by"),
            comboField("cbxPriority", "ACTIONPRIORITY", "Priority", "CALL_PRIORITY"),
            lookupField("edtPipeline", "PIPELINENAME", "Pipeline", 1187),
            readOnlyField("edtCurrentStage", "CURRENTSTAGE", "Stage")}}}},
    {.name = "tsAddress", .caption = "Address", .tabs = "pcCaller", .groups = {
        {.name = "grpAddress", .columns = 2, .fields = {
            wholeRow(editField("edtAddress1", "CALLADDRESS1", "Address", 50)),
            wholeRow(editField("edtAddress2", "CALLADDRESS2", QString(), 50)),
            wholeRow(editField("edtAddress3", "CALLADDRESS3", QString(), 50)),
            editField("edtPostalCode", "CALLPOSTALCODE", "Post Code"),
            editField("edtState", "CALLSTATE", "State"),
            editField("edtCity", "CALLCITY", "City", 30),
            editField("edtCountry", "CALLCOUNTRY", "Country", 30)}}}},
    {.name = "tsCallNotes", .caption = "Call Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memCallNotes", "CALLNOTE")}}}},
    {.name = "tsResolution", .caption = "Call Resolution Information", .tabs = "pcNotes", .groups = {
        {.name = "gbCloseOffCall", .caption = "Close Off Call", .columns = 3, .fields = {
            lookupField("edtResolutionCode", "CALLRESOLUTIONCODE", "Resolution Code", 1104),
            fieldOf(K::Date, "dteClosedDate", "CLOSEDDATE", "Closed Date"),
            fieldOf(K::Time, "edtClosedTime", "CLOSEDTIME", "Closed Time"),
            wholeRow(fieldOf(K::Memo, "memResolutionNotes", "CALLRESOLUTIONNOTE", "Resolution Notes"))}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcNotes", .groups = {{.name = "grpAdditional",
        .fields = {fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}},
}};

ColumnDecl listColumn(const char *field, const char *caption, int width)
{
    return {.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
}

// Reads one text setting. newTicketDefaults() takes an empty answer as "no default" and leaves the
// field alone.
QString ruleText(const char *Field)
{
    // A setting counts only when the rules table has exactly one row.
    return core::GetSQLFieldAsString(QStringLiteral("CRMRULES"), QLatin1String(Field));
}

} // namespace

// The result is the argument of the base class constructor, so this runs before the screen's
// widgets, data sets and members exist. The lambdas read through this only when they are called
// later; code added directly to this body must not touch the screen.
common::RecordScreenSpec TfrmCallCentre::callSpec()
{
    common::RecordScreenSpec s{.formName = "frmCallCentre", .caption = "Call Centre"};
    s.list = common::MasterList(
        QStringLiteral("CALLNOTES"),
        QStringLiteral("select TICKETID, CALLMETHOD, CALLDATE, CALLSTATUS, CALLCLASSIFICATION, CALLCONTACT, COMPANYNAME, "
                       "SYSDATECREATED, SYSDATEMODIFIED, SYSUNIQUEID from CALLNOTES order by SYSDATECREATED"),
        {listColumn("TICKETID", "Ticket No", 80), listColumn("CALLMETHOD", "Method", 80),
         listColumn("CALLDATE", "Date", 90), listColumn("CALLSTATUS", "Status", 90),
         listColumn("CALLCLASSIFICATION", "Classification", 140), listColumn("CALLCONTACT", "Contact", 150),
         listColumn("COMPANYNAME", "Company", 180), listColumn("SYSDATECREATED", "Created", 130),
         listColumn("SYSDATEMODIFIED", "Modified", 130)});
    // A ticket that has no status yet is open: it stays on the list.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("coalesce(CALLSTATUS,'')<>'Closed'"));
    // Ticket number, status and company style have read-only editors too but are not listed here,
    // because this code writes them: in beforePost, closeCall() and createProspectCustomer().
    s.list.entry.readOnlyFields = {QStringLiteral("CURRENTSERVICESTEP"), QStringLiteral("CURRENTSTAGE")};
    s.detail = kCallDetail;
    s.codeField = kTicketId;
    s.additionalModule = QStringLiteral("Call Centre");
    s.storeName = QStringLiteral("CallCentre");
    s.reportsAction = QStringLiteral("acBTNCallCentreReports");
    s.reportsMenu = QStringLiteral("pumnuCallCentreReports");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.rules = {enabledWhileSet({QStringLiteral("dteRequiredBy"), QStringLiteral("cbxPriority")},
                               QStringLiteral("ACTIONREQUIRED"))};
    s.defaults = [this](db::DataSet &entry, const QString &) { newTicketDefaults(entry); };
    const auto byTicket = [](const QString &code) { return QVariantList{kOwnerKind, code}; };
    const auto value = [this](const char *field) { return ticketValue(field); };
    // Hands over the link only to the screen of its own kind. With CALLRELATESTO "Sales Order" and
    // CALLLINKEDTO "5012", the sales order link gets "5012" and the job order link gets an empty
    // text.
    const auto linkedOrder = [value](const char *relatesTo) {
        return value("CALLRELATESTO") == QLatin1String(relatesTo) ? value("CALLLINKEDTO") : QString();
    };
    // The price inquiry link is declared here with the others, but the constructor gives it
    // another handler that first checks the company type.
    s.links = {
        common::OpenLink("acCallCentreDocuments", "Call Centre Documents", "ViewDocuments", byTicket),
        common::OpenLink("acCallNotes", "Call Ticket History Notes", "ShowHistoryNotes", byTicket),
        common::OpenLink("acCallCentreLocationMap", "Location Map", "ShowLocationMap", byTicket),
        common::OpenLink("acCustomerAssets", "Customer Assets", "ShowCustomerAssets",
                         [value](const QString &) { return QVariantList{value("COMPANYNAME"), value("CUSTASSETNAME")}; }),
        common::OpenLink("acJobOrders", "Job Orders", "ShowJobOrders",
                         [linkedOrder](const QString &) { return QVariantList{linkedOrder("Job Order")}; }),
        common::OpenLink("acSalesOrders", "Sales Orders", "ShowSalesOrder",
                         [linkedOrder](const QString &) { return QVariantList{linkedOrder("Sales Order")}; }),
        common::OpenLink("acCustContacts", "Contacts", "ShowContacts",
                         [value](const QString &) { return QVariantList{value("COMPANYTYPE"), value("COMPANYNAME")}; }),
        common::OpenLink("acCustomers", "Customers", "ShowCustomerMaster",
                         [value](const QString &) { return QVariantList{value("COMPANYNAME")}; }),
        common::OpenLink("acSuppliers", "Suppliers", "ShowSupplierMaster",
                         [value](const QString &) { return QVariantList{value("COMPANYNAME")}; }),
        common::OpenLink("acCustomerStatistics", "Customer Statistics", "ShowCustomerStatistics",
                         [value](const QString &) { return QVariantList{value("COMPANYNAME")}; }),
        common::OpenLink("acPriceInquiry", "Price Inquiry", "ShowPriceInquiry",
                         [value](const QString &) { return QVariantList{value("COMPANYNAME")}; }),
        {.action = "acKnowledgeBase"},
        {.action = "acPurchaseOrders"},
        {.action = "acInventoryAvailability"},
        {.action = "acBTNCallCentreReports"},
    };
    // The action lines and service steps, on their tabs below the ticket.
    DeclareCallActionRows(s);
    return s;
}

// Order matters in here: the editors are registered before a control asks for them by name, and
// the hooks on the entry are set before the tabs are built. m_tabs is created near the end, which
// is why methods that can run earlier test it for null.
TfrmCallCentre::TfrmCallCentre(QWidget *parent) : TRecordScreen(callSpec(), parent)
{
    resize(1180, 800);
    registerEditors();
    // These names come from kCallDetail. Both buttons, the contact and the asset editor are used
    // further down without a null test, so they must stay part of the form.
    btnCreateOrder = component<QPushButton>(QStringLiteral("btnCreateOrder"));
    btnCreateProspect = component<QPushButton>(QStringLiteral("btnCreateProspect"));
    pcNotes = component<QTabWidget>(QStringLiteral("pcNotes"));
    tsCallNotes = component<QWidget>(QStringLiteral("tsCallNotes"));
    tsResolution = component<QWidget>(QStringLiteral("tsResolution"));
    edtCompanyName = component<ui::TButtonEdit>(QStringLiteral("edtCompanyName"));
    edtContact = component<ui::TButtonEdit>(QStringLiteral("edtContact"));
    edtAsset = component<ui::TButtonEdit>(QStringLiteral("edtAsset"));
    edtLinkedTo = component<ui::TButtonEdit>(QStringLiteral("edtLinkedTo"));
    // The call's day reads as the call takers write it.
    if (auto *date = component<ui::TDBDateEdit>(QStringLiteral("dteCallDate")))
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Its times too, on the twelve-hour clock ("02:40 PM").
    for (const char *name : {"edtCallTime", "edtClosedTime"})
        if (auto *time = component<ui::TDBTimeEdit>(QLatin1String(name)))
            time->setDisplayFormat(QStringLiteral("hh:mm AP"));
    edtContact->setRepositoryItem(kContactItem);
    edtAsset->setRepositoryItem(kAssetItem);
    for (const char *memo : {"memCallNotes", "memResolutionNotes"})
        common::OfferCommonTexts(component<ui::TDBMemo>(QLatin1String(memo)));
    // The address's further lines sit under its one caption; a screen
    // reader still names each.
    for (const auto &[line, name] : {std::pair{"edtAddress2", "Address 2"}, std::pair{"edtAddress3", "Address 3"}})
        if (QWidget *w = component<QWidget>(QLatin1String(line)))
            w->setAccessibleName(QLatin1String(name));

    // The caller's masters a key away.
    for (const auto &[action, key] : {std::pair{"acCustContacts", Qt::Key_F1}, std::pair{"acCustomers", Qt::Key_F2},
                                      std::pair{"acSuppliers", Qt::Key_F3}})
        if (ui::TAction *a = MasterActions->find(QLatin1String(action)))
            a->setShortcut(QKeySequence(Qt::SHIFT | key));

    // Prices are asked for a customer only.
    if (ui::TAction *a = MasterActions->find(QStringLiteral("acPriceInquiry")))
        a->setHandler([this] {
            // For another company type, or with no company on the ticket, the action does nothing
            // and gives no message.
            core::RunHandler([this] {
                const QString company = ticketValue("COMPANYNAME");
                if (ticketValue("COMPANYTYPE") == QLatin1String("Customer") && !company.trimmed().isEmpty())
                    core::CallOpenRoutine(QStringLiteral("ShowPriceInquiry"), {company});
            });
        });

    // Close Call is not part of kCallDetail and is added to the strip by hand. recordShown()
    // enables it only while the entry stands on a record.
    ui::TActionStrip *strip = actionStrip();
    btnCloseCall = new QPushButton(QStringLiteral("Close Call"), strip);
    btnCloseCall->setObjectName(QStringLiteral("btnCloseCall"));
    strip->addGap();
    strip->addWidget(btnCloseCall);
    connect(btnCloseCall, &QPushButton::clicked, this, [this] { closeCall(); });
    connect(btnCreateOrder, &QPushButton::clicked, this, [this] { createOrder(); });
    connect(btnCreateProspect, &QPushButton::clicked, this, [this] { createProspectCustomer(); });
    // Starting states only: updateCreateOrder() and applyCompanyTypeEditors() decide again once a
    // ticket is shown or its fields change.
    btnCreateOrder->setEnabled(false);
    btnCreateProspect->setVisible(false);

    // Built from the entry's own select, so a column added to that select is part of the refresh
    // as well.
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    // The hook already installed is kept and runs first. Assigning the new one without calling it
    // would lose whatever it does before a post.
    auto beforePost = qryMasterEntry_->beforePost;
    qryMasterEntry_->beforePost = [beforePost](db::DataSet &entry) {
        if (beforePost)
            beforePost(entry);
        // A ticket takes its number when it is first stored.
        db::Field &ticket = entry.fieldByName(kTicketId);
        // Null and 0 both count as "no number yet". A stored ticket 4711 is posted again as 4711,
        // while a new one draws the next generator value. Because the number is drawn only at the
        // post, a new ticket that is cancelled before it uses none up, and a repeated post that
        // finds the number already in the field draws no second one.
        if (ticket.isNull() || ticket.asInt() == 0)
            ticket.setValue(int(common::GetNextGeneratorValue(QStringLiteral("CALLTICKETID"), 1)));
    };
    // Runs after a post of the ticket from whatever path, such as a change of tab, Close Call or a
    // new prospect, so those paths need not look after the list or the tabs themselves.
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        listSavedRecordIfListEmpty();
        markListStale();
        // The database plans the steps of a stored ticket: they are read
        // again with it.
        if (m_tabs)
            m_tabs->ticketShown();
    };
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageTurned(); });
    // Gives pageTurned() a page to compare with, so that its first call already tells a real turn
    // from a repeated signal.
    m_pageBefore = pcMaster->currentWidget();

    m_tabs = new TCallActionTabs(*this, *pcNotes);
    connect(m_tabs, &TCallActionTabs::tabChanged, this, [this] { updateActions(); });
    // Connected after the tabs are built on pcNotes, so a change of tab during that work posts
    // nothing. The signal comes when the tab has already turned; the answer of postPending() is
    // therefore not used here, whereas pageLeaving() can still hold the page.
    connect(pcNotes, &QTabWidget::currentChanged, this, [this] {
        // What was typed on the tab left is stored: its action line, the
        // ticket, then its service step.
        core::RunHandler([this] { postPending(); });
        updateActions();
    });
}

TfrmCallCentre::~TfrmCallCentre()
{
    // The registry was given plain pointers to items this screen owns, and their callbacks capture
    // this. They have to leave the registry before the members are destroyed, or it would keep
    // pointers to freed items.
    for (auto *item : {m_contactItem.get(), m_assetItem.get(), m_plainItem.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

// Creates the button editors this screen owns and registers them by name. A validate callback
// answers true to refuse the value, with the reason in error, and false to accept it; it may
// change value in place before accepting.
void TfrmCallCentre::registerEditors()
{
    // The contact: a contact of the company (or an employee) picked or
    // typed, and the screen of contacts or employees.
    m_contactItem = std::make_unique<ui::ButtonEditorItem>();
    m_contactItem->name = kContactItem;
    m_contactItem->buttons = 2;
    m_contactItem->buttonClick = [this](ui::TButtonEdit &, int button) {
        if (button == 0)
            pickContact();
        else
            openContactMaster();
    };
    m_contactItem->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        const QString type = entryText("COMPANYTYPE");
        // Only types whose buttons offer contacts are checked. An employee's name, a name under a
        // type without contact buttons and a blank are accepted as typed.
        if (value.trimmed().isEmpty() || EditorsForCompanyType(type).contactButtons != ContactButtons::Contacts)
            return false;
        const QString stored = core::GetKeyAsStored(QStringLiteral("CONTACTMASTER"), QStringLiteral("CONTACTNAME"),
                                                    value, false);
        // The name is compared without regard to case and without the company. The stored spelling
        // is put in place only after a row was found, so "accounts desk" becomes "Accounts Desk"
        // if the master has it so, and an unknown name is refused as it was typed.
        const bool known = common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from CONTACTMASTER "
                                                               "where upper(CONTACTNAME) = upper(:N)"),
                                                {{QStringLiteral("N"), value}})
                               .Found;
        if (!known) {
            error = QStringLiteral("Sorry - This Contact does not exist");
            return true;
        }
        value = stored;
        return false;
    };
    ui::registerButtonEditorItem(m_contactItem.get());

    m_assetItem = std::make_unique<ui::ButtonEditorItem>();
    m_assetItem->name = kAssetItem;
    m_assetItem->buttons = 1;
    m_assetItem->buttonClick = [this](ui::TButtonEdit &, int) { pickAsset(); };
    // This editor does not refuse a value. An asset that is not the customer's is reported and
    // blanked, and the answer is still false, so the user can leave the field. Unlike the contact
    // check, this one also compares the company, and without upper().
    m_assetItem->validate = [this](ui::TButtonEdit &, QString &value, QString &) {
        if (value.trimmed().isEmpty())
            return false;
        const bool owned =
            common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from CUSTOMERASSETMASTER where "
                                                "CUSTASSETNAME = :A and CUSTOMER = :C"),
                                 {{QStringLiteral("A"), value}, {QStringLiteral("C"), entryText("COMPANYNAME")}})
                .Found;
        if (!owned) {
            // The asset is not taken: the field is emptied.
            core::ShowMessageDialog(QStringLiteral("Sorry - This Asset does not exist for this Customer"),
                                    core::MsgKind::Information, ui::BtnOK);
            value.clear();
        }
        return false;
    };
    ui::registerButtonEditorItem(m_assetItem.get());

    // An editor without buttons, which applyCompanyTypeEditors() puts on the company field when
    // the type has no company lookup and the name is simply typed.
    m_plainItem = std::make_unique<ui::ButtonEditorItem>();
    m_plainItem->name = kPlainItem;
    m_plainItem->buttons = 0;
    ui::registerButtonEditorItem(m_plainItem.get());
}

// ------------------------------------------------------------- the request

void TfrmCallCentre::setOpenRequest(const QString &TicketID, const QString &Values)
{
    // Only stores the request. A screen that is still being opened can take it this way before it
    // is shown, and formShow() then runs it.
    m_requestTicket = TicketID.trimmed();
    m_requestValues = Values;
}

// The settings have to be read before the request runs: the request may start a Prospect ticket,
// and applyCompanyTypeEditors() needs m_prospectOption to decide on the Create Prospect button.
void TfrmCallCentre::formShow()
{
    m_prospectOption = ruleText("PROSPECTCUSTOMER") == QLatin1String("Create on Demand");
    if (m_tabs)
        m_tabs->setServiceTabsVisible(
            core::GetSQLFieldAsBoolean(QStringLiteral("CRMRULES"), QStringLiteral("SERVICELEVELTRACKING")));
    runOpenRequest();
}

void TfrmCallCentre::runOpenRequest()
{
    // The request is copied and cleared before it is run, so it is carried out once. A later
    // formShow() finds both members blank and leaves the screen as it is.
    const QString ticket = m_requestTicket;
    const QString values = m_requestValues;
    m_requestTicket.clear();
    m_requestValues.clear();
    core::RunHandler([&] {
        bool number = false;
        const int id = ticket.toInt(&number);
        // A ticket number wins over values: "1042" with values goes to ticket 1042 if the list
        // holds it. A blank or worded number fails toInt() and falls through to the values. The
        // search covers only the rows now in the list, so while closed tickets are left out, a
        // closed one is not found here.
        if (number && qryMaster_->isActive() && qryMaster_->locate(kTicketId, id)) {
            entryFollowsList();
            pcMaster->setCurrentWidget(tsEntry);
            return;
        }
        if (!values.isEmpty())
            applyRequestValues(values);
    });
}

void TfrmCallCentre::applyRequestValues(const QString &Values)
{
    // The order of the writes below matters. The type goes first because fillCallerFromCompany()
    // reads it to choose the customer or supplier master. The company goes before the caller's
    // fields because its cascade fills them, and before the asset because that cascade clears the
    // asset of a customer ticket.
    const CallRequestValues v = ParseCallRequestValues(Values);
    // A new ticket, whatever tab the ticket shown was on.
    TRecordScreen::acAddExecute();
    // If the screen did not reach insert state, the entry may still hold another ticket, and the
    // request's values must not be written over it.
    if (qryMasterEntry_->state() != db::DataSetState::Insert)
        return;
    // An empty item clears its field (a null: the worded fields take no
    // blank word).
    const auto item = [](const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    // Keeps fieldChanged() from running companyTypeChanged(), which would clear caller fields that
    // are about to be written. The flag is off again for the company name, whose cascade is
    // wanted.
    m_requestWriting = true;
    setEntry("COMPANYTYPE", item(v.companyType));
    applyCompanyTypeEditors();
    m_requestWriting = false;
    // The company fills the caller from its master; what the request
    // gives after it is written as given.
    setEntry("COMPANYNAME", item(v.companyName));
    // With the flag on, a new CALLRELATESTO does not clear the link. An empty item in the request
    // also clears what the company has just filled in: a blank phone leaves the ticket without
    // one, even if the customer master has a number.
    m_requestWriting = true;
    setEntry("CALLCONTACT", item(v.contact));
    setEntry("CALLPHONEORMOBILE", item(v.phone));
    setEntry("CALLEMAIL", item(v.email));
    setEntry("CALLRELATESTO", item(v.relatesTo));
    setEntry("CALLLINKEDTO", item(v.linkedTo));
    setEntry("CUSTASSETNAME", item(v.asset));
    setEntry("CALLMOBILE", item(v.mobile));
    m_requestWriting = false;
    relatesToChanged(false);
    updateCreateOrder();
}

void TfrmCallCentre::newTicketDefaults(db::DataSet &entry)
{
    // The earlier value of the flag is put back at the end instead of a plain false, so a caller
    // that already had it on keeps it. While it is on, setting the type to "Customer" clears no
    // other fields.
    const bool wasWriting = m_requestWriting;
    m_requestWriting = true;
    const QString method = ruleText("DEFAULTCALLMETHOD");
    if (!method.isEmpty())
        entry.fieldByName(QStringLiteral("CALLMETHOD")).setValue(method);
    entry.fieldByName(QStringLiteral("CALLDATE")).setValue(QDate::currentDate());
    entry.fieldByName(QStringLiteral("CALLTIME")).setValue(QTime::currentTime());
    entry.fieldByName(kCompanyType).setValue(QStringLiteral("Customer"));
    entry.fieldByName(QStringLiteral("ACTIONREQUIRED")).setValue(0);
    // Date and priority are filled although no action is required yet. Ticking "Requires further
    // action" then finds today and "3-Normal" ready instead of two blanks.
    entry.fieldByName(QStringLiteral("ACTIONREQUIREDDATE")).setValue(QDate::currentDate());
    entry.fieldByName(QStringLiteral("ACTIONPRIORITY")).setValue(QStringLiteral("3-Normal"));
    entry.fieldByName(QStringLiteral("ACTIONCOMPLETED")).setValue(0);
    const QString style = ruleText("DEFAULTSTYLE");
    if (!style.isEmpty())
        entry.fieldByName(QStringLiteral("CALLSTYLE")).setValue(style);
    m_requestWriting = wasWriting;
    pcMaster->setCurrentWidget(tsEntry);
    applyCompanyTypeEditors();
    if (QWidget *box = component<QWidget>(QStringLiteral("cbxCallMethod")))
        box->setFocus();
}

// --------------------------------------------------------- field reactions

void TfrmCallCentre::setEntry(const char *Field, const QVariant &Value)
{
    // Puts the entry into edit state first, so callers may write without checking. The write
    // reaches fieldChanged() and can set off its cascades, so a caller that doesn't want them sets
    // the matching flag beforehand. An invalid QVariant clears the field.
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(QLatin1String(Field)).setValue(Value);
}

QString TfrmCallCentre::entryText(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field));
}

QString TfrmCallCentre::ticketValue(const char *Field) const
{
    // The links work on the entry on "Detail" and on the stored ticket of
    // the list's row on "List".
    if (pcMaster->currentWidget() == tsEntry)
        return entryText(Field);
    // An empty list has no current code; the link then gets a blank text and no query is run.
    const QString ticket = currentCode();
    if (ticket.isEmpty())
        return QString();
    // The condition travels in the table argument, with the number bound as a parameter. What
    // comes back is the stored row.
    return core::GetSQLFieldAsString(QStringLiteral("CALLNOTES where TICKETID = :T"), QLatin1String(Field),
                                     {{QStringLiteral("T"), ticket.toInt()}});
}

bool TfrmCallCentre::editingTicket() const
{
    return qryMasterEntry_ && qryMasterEntry_->isEditing();
}

// Keeps controls and dependent fields in step with the ticket, whether the user or code made the
// change. The controls follow in either case; clearing and filling other fields is held back by
// the flags, since code that writes several fields in a row would otherwise have its values
// overwritten.
void TfrmCallCentre::fieldChanged(db::Field &field)
{
    const QString name = field.name();
    if (name == kCompanyType) {
        applyCompanyTypeEditors();
        if (!m_requestWriting)
            companyTypeChanged();
        updateCreateOrder();
    } else if (name == kCompanyName) {
        // Three writers of the name must not start a fill: a request writing its values as given,
        // a contact pick that brings its own details, and companyTypeChanged(), which only blanks
        // the name.
        if (!m_requestWriting && !m_contactPickWriting && !m_cascading)
            fillCallerFromCompany();
    } else if (name == QLatin1String("CALLRELATESTO")) {
        // Judged on the link as it was: a ticket linked already is not
        // offered a new order by choosing another kind.
        updateCreateOrder();
        // Clearing the link raises a change of CALLLINKEDTO in turn. Without this flag that change
        // would judge Create Order again with the link already empty, and undo the answer given
        // just above.
        m_clearingLink = true;
        relatesToChanged(!m_requestWriting);
        m_clearingLink = false;
    } else if (name == QLatin1String("CALLLINKEDTO")) {
        if (!m_clearingLink)
            updateCreateOrder();
    } else if (name == QLatin1String("ACTIONREQUIRED")) {
        if (m_tabs)
            m_tabs->setActionTabVisible(field.asBool());
    }
}

void TfrmCallCentre::companyTypeChanged()
{
    // Who called belongs to the type chosen before.
    if (!editingTicket())
        return;
    // COMPANYNAME is among the fields cleared, and its change would start fillCallerFromCompany()
    // under the new type. The flag stops that, so the cleared fields stay empty until a company is
    // chosen.
    m_cascading = true;
    for (const char *f : {"CALLCONTACT", "CALLPHONEORMOBILE", "CALLEMAIL", "COMPANYNAME"})
        qryMasterEntry_->fieldByName(QLatin1String(f)).clear();
    m_cascading = false;
}

// Fits the company, contact and asset controls to the company type. It writes no ticket field, so
// it can be run again at any time, as happens for a ticket shown, a changed type and a new ticket.
void TfrmCallCentre::applyCompanyTypeEditors()
{
    const CompanyTypeEditors e = EditorsForCompanyType(entryText("COMPANYTYPE"));
    if (edtCompanyName) {
        edtCompanyName->setRepositoryItem(e.companyLookup ? core::kEditTwoButtonLookup : kPlainItem);
        edtCompanyName->setTag(e.companyLookup);
        edtCompanyName->setEnabled(e.companyEnabled);
    }
    if (edtContact) {
        const bool buttons = e.contactButtons != ContactButtons::None;
        edtContact->setButtonVisible(0, buttons);
        edtContact->setButtonVisible(1, buttons);
    }
    if (edtAsset) {
        edtAsset->setVisible(e.assetShown);
        // The asset's caption is a separate label, found through its buddy. Hiding the editor
        // alone would leave the caption standing next to an empty place.
        for (QLabel *label : findChildren<QLabel *>())
            if (label->buddy() == edtAsset)
                label->setVisible(e.assetShown);
    }
    // Both conditions are needed: the rule "Create on Demand", read in formShow(), and a ticket of
    // type "Prospect".
    if (btnCreateProspect)
        btnCreateProspect->setVisible(m_prospectOption && entryText("COMPANYTYPE") == QLatin1String("Prospect"));
}

// Sets up Linked To for the kind of record the ticket relates to. ClearLink is true only when the
// relation was changed outside a request: then the old link names a record of another kind. When a
// ticket is shown or a request applied, the link belongs to the relation and must stay.
void TfrmCallCentre::relatesToChanged(bool ClearLink)
{
    const LinkedToLookup l = LinkedToLookupFor(entryText("CALLRELATESTO"));
    if (edtLinkedTo) {
        edtLinkedTo->setEnabled(l.enabled);
        edtLinkedTo->setTag(l.lookup);
        // The captions are also emptied for a lookup that is not by company; otherwise the company
        // parameter of the relation chosen before would stay on the button.
        edtLinkedTo->buttonCaptions = l.byCompany ? QStringList{kLinkedToCompanyParam, QString()} : QStringList();
    }
    if (ClearLink && editingTicket() && !entryText("CALLLINKEDTO").isEmpty())
        qryMasterEntry_->fieldByName(QStringLiteral("CALLLINKEDTO")).clear();
}

// The answer depends on company type, relation and link together, so a change of any of the three
// calls this, as does showing another ticket.
void TfrmCallCentre::updateCreateOrder()
{
    if (btnCreateOrder)
        btnCreateOrder->setEnabled(
            CreateOrderAllowed(entryText("COMPANYTYPE"), entryText("CALLRELATESTO"), entryText("CALLLINKEDTO")));
}

// Fills the ticket from the master of its customer or supplier; for other types the caller's
// fields stay as they are. The company's own details are gathered first, then those of its primary
// contact are laid over them.
void TfrmCallCentre::fillCallerFromCompany()
{
    const QString type = entryText("COMPANYTYPE");
    const QString company = entryText("COMPANYNAME");
    const bool customer = type == QLatin1String("Customer");
    if (!customer && type != QLatin1String("Supplier"))
        return;
    m_cascading = true;
    core::RunHandler([&] {
        QString phone, mobile, email, contact;
        if (customer) {
            CustomerContactDetails c;
            GetCustomerContactDetails(company, c);
            // The asset on the ticket belonged to the customer before, so it goes. The exception
            // is pickAsset(): there the asset was chosen first and brought its customer along, and
            // clearing it would undo the pick.
            if (!m_assetPickWriting)
                setEntry("CUSTASSETNAME", QVariant());
            setEntry("CALLLEADSOURCE", c.LeadSource);
            contact = c.PrimaryContact;
            phone = c.Phone;
            mobile = c.Mobile;
            email = c.Email;
            setEntry("SERVICEAGREEMENT", c.ServiceAgreement);
            setEntry("SEVERITYLEVEL", c.SeverityLevel);
            QString level;
            // A level exists only for an agreement and a severity together. If either is missing,
            // level stays empty and is written all the same, so the description from the previous
            // customer does not remain.
            if (!c.ServiceAgreement.isEmpty() && !c.SeverityLevel.isEmpty())
                level = core::GetSQLFieldAsString(
                    QStringLiteral("SERVICEAGREEMENTLEVELS where SERVICEAGREEMENT = :A and SEVERITYLEVEL = :L"),
                    QStringLiteral("LEVELDESCRIPTION"),
                    {{QStringLiteral("A"), c.ServiceAgreement}, {QStringLiteral("L"), c.SeverityLevel}});
            setEntry("LEVELDESCRIPTION", level);
        } else {
            const common::FirstRow s = common::ReadFirstRow(
                QStringLiteral("select PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERMOBILE, SUPPLIEREMAIL from SUPPLIERMASTER "
                               "where SUPPLIER = :S"),
                {{QStringLiteral("S"), company}});
            // value() answers an empty text for an index that is not there, so a supplier without
            // a row gives blanks and not an error.
            const QStringList t = s.texts();
            contact = t.value(0);
            phone = t.value(1);
            mobile = t.value(2);
            email = t.value(3);
        }
        // Here the contact is looked up by name, type and company, whereas pickContact() asks by
        // id. Each detail is judged alone: a contact with a phone but no email gives the ticket
        // its own phone and the company's email.
        ContactDetails d{.Name = contact, .Type = type, .Company = company};
        GetContactDetails(d, true, 0);
        setEntry("CALLCONTACT", d.Name.isEmpty() ? contact : d.Name);
        setEntry("CALLPHONEORMOBILE", d.Phone.isEmpty() ? phone : d.Phone);
        setEntry("CALLMOBILE", d.Mobile.isEmpty() ? mobile : d.Mobile);
        setEntry("CALLEMAIL", d.Email.isEmpty() ? email : d.Email);
        fillAddress(customer ? QStringLiteral("CustomerDelivery") : QStringLiteral("SupplierDelivery"), company);
    });
    // Reset after the handler and not inside it, so that an error cutting the work short does not
    // leave later company changes without a fill.
    m_cascading = false;
}

// Takes apart an address that comes as lines of the form NAME=value. For "CITY=Leeds" the prefix
// is "CITY=", five characters, and mid(5) gives "Leeds". The "=" is part of the prefix so that one
// name cannot match a longer one beginning the same. A line that is missing gives an empty text,
// which is still written, so nothing of the previous address is left behind.
void TfrmCallCentre::fillAddress(const QString &Kind, const QString &Key)
{
    const QStringList lines = GetPartyAddress(Kind, Key).split(QStringLiteral("\r\n"));
    const auto line = [&lines](const char *name) {
        const QString prefix = QLatin1String(name) + QLatin1Char('=');
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                return l.mid(prefix.size());
        return QString();
    };
    setEntry("CALLADDRESS1", line("ADDRESS1"));
    setEntry("CALLADDRESS2", line("ADDRESS2"));
    setEntry("CALLADDRESS3", line("ADDRESS3"));
    setEntry("CALLPOSTALCODE", line("POSTCODE"));
    setEntry("CALLSTATE", line("STATE"));
    setEntry("CALLCITY", line("CITY"));
    setEntry("CALLCOUNTRY", line("COUNTRY"));
}

void TfrmCallCentre::DoCompanyChange(const QString &CompanyName)
{
    core::RunHandler([&] {
        // Before the entry is open there is no ticket to write to, and the call does nothing.
        // Otherwise the name is written without a flag, so the caller's details follow as if it
        // had been typed.
        if (!qryMasterEntry_ || !qryMasterEntry_->isActive())
            return;
        setEntry("COMPANYNAME", CompanyName);
    });
}

// ------------------------------------------------------------ the pickers

void TfrmCallCentre::pickContact()
{
    // Offers employees or contacts, depending on the company type, and copies the choice into the
    // ticket. Both lookups return SYSUNIQUEID and not the name, so the details are read for
    // exactly the row picked. A blank answer leaves the ticket as it was.
    core::RunHandler([this] {
        const QString type = entryText("COMPANYTYPE");
        const CompanyTypeEditors e = EditorsForCompanyType(type);
        QString chosen;
        if (e.contactButtons == ContactButtons::Employees) {
            common::LookupRecord(
                QStringLiteral("RESOURCEMASTER"),
                QStringLiteral("SYSUNIQUEID,RESOURCENAME,RESOURCESTATUS,EMPLOYEEFIRSTNAME,EMPLOYEELASTNAME,DEPARTMENTCODE"),
                QStringLiteral("T,T,T,T,T,T,"), QStringLiteral("UID,Employee Name,Status,First Name,Last Name,Department,"),
                QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select an Employee"),
                QString(),
                QStringLiteral("RESOURCETYPE='Employee' and coalesce(RESOURCESTATUS,'')<>'InActive'"),
                QStringLiteral("RESOURCENAME"), QString(), QString(), QString(), -1, chosen);
            if (chosen.trimmed().isEmpty())
                return;
            const common::FirstRow r = common::ReadFirstRow(
                QStringLiteral("select RESOURCENAME, EMPLOYEEPHONE, EMPLOYEEMOBILE, EMPLOYEEEMAIL from RESOURCEMASTER "
                               "where SYSUNIQUEID = :ID"),
                {{QStringLiteral("ID"), chosen.toLongLong()}});
            if (!r.Found)
                return;
            const QStringList t = r.texts();
            // Company and contact are written together under this flag, so the name set below does
            // not call up the company's primary contact over the employee. The company of an
            // employee is the one the program is running for. An employee without a phone or email
            // blanks those fields.
            m_contactPickWriting = true;
            setEntry("CALLPHONEORMOBILE", t.value(1));
            setEntry("CALLMOBILE", t.value(2));
            setEntry("CALLEMAIL", t.value(3));
            setEntry("COMPANYNAME", core::run().CompanyName);
            setEntry("CALLCONTACT", t.value(0));
            m_contactPickWriting = false;
            return;
        }
        if (e.contactButtons != ContactButtons::Contacts)
            return;
        const QString company = entryText("COMPANYNAME");
        core::SqlParams params{{QStringLiteral("TYPE"), type}};
        QString where = QStringLiteral("CONTACTTYPE = :TYPE");
        // With a company on the ticket only its contacts are offered; without one, all contacts of
        // the type. The values are bound as parameters, so a quote in a company name does not
        // break the condition.
        if (!company.trimmed().isEmpty()) {
            where += QStringLiteral(" and COMPANYLINKEDTO = :COMPANY");
            params.insert(QStringLiteral("COMPANY"), company);
        }
        common::LookupRecord(
            QStringLiteral("CONTACTMASTER"),
            QStringLiteral("SYSUNIQUEID,CONTACTNAME,COMPANYLINKEDTO,CONTACTTITLE,CONTACTFIRSTNAME,CONTACTLASTNAME"),
            QStringLiteral("T,T,T,T,T,T,"), QStringLiteral("UID,Name,Company,Title,First Name,Last Name,"),
            QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Contact"), QString(),
            where, QStringLiteral("CONTACTNAME"), QString(), QString(), QString(), -1, chosen, params);
        if (chosen.trimmed().isEmpty())
            return;
        ContactDetails d;
        GetContactDetails(d, false, chosen.toLongLong());
        if (d.Name.isEmpty())
            return;
        // Unlike the employee branch, this one replaces phone, mobile and email only where the
        // contact has them; blanks leave what the ticket holds. The company is taken from the
        // contact, since the ticket may have had none.
        m_contactPickWriting = true;
        if (!d.Phone.isEmpty())
            setEntry("CALLPHONEORMOBILE", d.Phone);
        if (!d.Mobile.isEmpty())
            setEntry("CALLMOBILE", d.Mobile);
        if (!d.Email.isEmpty())
            setEntry("CALLEMAIL", d.Email);
        setEntry("COMPANYNAME", d.Company);
        setEntry("CALLCONTACT", d.Name);
        // The flag suppresses the fill that normally brings the address, so it is fetched here for
        // the contact's company.
        fillAddress(type == QLatin1String("Customer") ? QStringLiteral("CustomerDelivery")
                                                      : QStringLiteral("SupplierDelivery"),
                    d.Company);
        m_contactPickWriting = false;
    });
    // Resets the flag once more for the case that an error ends the handler between setting it and
    // clearing it. Left on, it would stop later company changes from filling the caller.
    m_contactPickWriting = false;
}

void TfrmCallCentre::openContactMaster()
{
    core::RunHandler([this] {
        const QString type = entryText("COMPANYTYPE");
        const CompanyTypeEditors e = EditorsForCompanyType(type);
        if (e.contactButtons == ContactButtons::Employees) {
            // The employee screen opens only if its main action is enabled; the contacts screen is
            // called without that check and gets the type and company to start from.
            if (common::MainActionEnabled(QStringLiteral("acEmployeeMaster")))
                core::CallOpenRoutine(QStringLiteral("ShowEmployeeMaster"), {});
        } else if (e.contactButtons == ContactButtons::Contacts) {
            core::CallOpenRoutine(QStringLiteral("ShowContacts"), {type, entryText("COMPANYNAME")});
        }
    });
}

void TfrmCallCentre::pickAsset()
{
    core::RunHandler([this] {
        const QString company = entryText("COMPANYNAME");
        core::SqlParams params;
        QString where = QStringLiteral("coalesce(CUSTASSETSTATUS,'')<>'InActive'");
        // Without a company, assets of all customers are offered, and the one chosen decides the
        // customer further down.
        if (!company.trimmed().isEmpty()) {
            where += QStringLiteral(" and CUSTOMER = :CUSTOMER");
            params.insert(QStringLiteral("CUSTOMER"), company);
        }
        QString chosen;
        common::LookupRecord(QStringLiteral("CUSTOMERASSETMASTER"),
                             QStringLiteral("CUSTASSETNAME,CUSTASSETSTATUS,CUSTASSETDESCRIPTION,CUSTOMER,SYSUNIQUEID"),
                             QStringLiteral("T,T,T,T,F,"), QStringLiteral("Asset Name,Status,Description,Customer,UID,"),
                             QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select Customer Asset"), QString(), where, QStringLiteral("CUSTASSETNAME"),
                             QString(), QString(), QString(), -1, chosen, params);
        if (chosen.trimmed().isEmpty())
            return;
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select CUSTASSETNAME, CUSTOMER from CUSTOMERASSETMASTER where SYSUNIQUEID = :ID"),
            {{QStringLiteral("ID"), chosen.toLongLong()}});
        if (!r.Found)
            return;
        const QStringList t = r.texts();
        setEntry("CUSTASSETNAME", t.value(0));
        // If the ticket already had a company, the lookup was limited to it, so there is nothing
        // to fill and the caller's details stay untouched.
        if (company.trimmed().isEmpty()) {
            // The asset names its customer, whose details follow with the
            // asset kept.
            m_assetPickWriting = true;
            setEntry("COMPANYNAME", t.value(1));
            m_assetPickWriting = false;
        }
    });
    m_assetPickWriting = false;
}

// ------------------------------------------------------------ the commands

void TfrmCallCentre::createOrder()
{
    core::RunHandler([this] {
        // The ticket is stored first because it may be new: only the post gives it the number that
        // is handed to the order below.
        if (!saveEntry())
            return;
        const QString relatesTo = entryText("CALLRELATESTO");
        const bool job = relatesTo == QLatin1String("Job Order");
        if (!job && relatesTo != QLatin1String("Sales Order"))
            return;
        if (!common::MainActionEnabled(job ? QStringLiteral("acJobOrders") : QStringLiteral("acSalesOrders"))) {
            core::ShowMessageDialog(job ? QStringLiteral("Sorry - you do not have permission to create a Job Order")
                                        : QStringLiteral("Sorry - you do not have permission to create a Sales Order"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
        const QString customer = entryText("COMPANYNAME");
        const QString description = entryText("CALLBRIEFDESCRIPTION");
        const QString notes = entryText("CALLNOTE");
        const int ticket = qryMasterEntry_->fieldByName(kTicketId).asInt();
        // The two routines take their arguments in different orders: a job order gets the asset,
        // the ticket and then the notes, a sales order the notes and then the ticket.
        const QVariant number =
            job ? core::CallOpenRoutine(QStringLiteral("CreateJobOrderFromCall"),
                                        {customer, description, entryText("CUSTASSETNAME"), ticket, notes})
                : core::CallOpenRoutine(QStringLiteral("CreateSalesOrderFromCall"), {customer, description, notes, ticket});
        // A blank answer means there is no order to link, and the ticket stays as it was stored.
        const QString made = number.toString().trimmed();
        if (made.isEmpty())
            return;
        // The change judges Create Order again through fieldChanged(). The link is not posted
        // here; it is stored with the ticket's next post.
        setEntry("CALLLINKEDTO", made);
    });
}

void TfrmCallCentre::closeCall()
{
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
            return;
        // Only the status is set, not the closed date or time. Other edits still pending on the
        // ticket are stored by the same post.
        setEntry("CALLSTATUS", QStringLiteral("Closed"));
        common::PostDataSetWithRetry(*qryMasterEntry_);
    });
}

void TfrmCallCentre::createProspectCustomer()
{
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
            return;
        QString style, name;
        // Answers through style and name. If it fails or gives a blank name, the ticket is left
        // unchanged and unposted.
        if (!CreateProspectCustomer(entryText("COMPANYNAME"), entryText("CALLPHONEORMOBILE"), entryText("CALLEMAIL"),
                                    entryText("CALLADDITIONALDETAILS"), entryText("CALLMOBILE"),
                                    entryText("CALLADDRESS1"), entryText("CALLADDRESS2"), entryText("CALLADDRESS3"),
                                    entryText("CALLPOSTALCODE"), entryText("CALLSTATE"), entryText("CALLCITY"),
                                    entryText("CALLCOUNTRY"), entryText("CALLLEADSOURCE"), entryText("CALLCONTACT"),
                                    style, name)
            || name.trimmed().isEmpty())
            return;
        // Has to be read before the post, which ends the insert state.
        const bool wasNew = qryMasterEntry_->state() == db::DataSetState::Insert;
        setEntry("COMPANYNAME", name);
        setEntry("COMPANYSTYLE", style);
        common::PostDataSetWithRetry(*qryMasterEntry_);
        // Still editing means the post did not go through. Refreshing and reopening now would lose
        // what the user typed.
        if (qryMasterEntry_->isEditing())
            return;
        const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        // A new ticket is not in the list yet, so the list is read again and put on it by its key
        // before the entry is reopened. A ticket stored earlier already has its row.
        if (wasNew) {
            common::RefreshDataSet(*qryMaster_, false, true, false);
            qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        }
        qryMasterEntry_->close();
        qryMasterEntry_->open();
        applyCompanyTypeEditors();
    });
}

// ------------------------------------------------------------ pages, state

void TfrmCallCentre::acAddExecute()
{
    // Add has two meanings: on "Detail" with a tab of rows in front it adds a row there, otherwise
    // it starts a new ticket. applyRequestValues() calls the base version directly so that it gets
    // a ticket whichever tab is in front.
    db::SqlDataSet *rows = m_tabs && pcMaster->currentWidget() == tsEntry ? m_tabs->activeDataSet() : nullptr;
    if (!rows) {
        TRecordScreen::acAddExecute();
        return;
    }
    // A line of the stored ticket, where its style lets lines be added.
    if (!m_tabs->addDeleteShown() || !m_tabs->addDeleteAllowed())
        return;
    // saveEntry() is handed over as a callback, so the ticket can be stored before a row is hung
    // on it.
    core::RunHandler([&] { AppendRecordRow(*qryMasterEntry_, *rows, [this] { return saveEntry(); }); });
}

// Decides which rows the record actions work on: those of the tab in front while "Detail" is
// shown, otherwise whatever the base screen chooses. updateActions() compares the answer with the
// ticket's own data set to tell the two cases apart.
db::SqlDataSet *TfrmCallCentre::actionDataSet() const
{
    if (m_tabs && pcMaster && pcMaster->currentWidget() == tsEntry)
        if (db::SqlDataSet *rows = m_tabs->activeDataSet())
            return rows;
    return TRecordScreen::actionDataSet();
}

void TfrmCallCentre::updateActions()
{
    // The base class decides first and the lines below only take away from its answer. Called in
    // the other order, it could enable Delete for the ticket again.
    TRecordScreen::updateActions();
    if (!acDelete || !pcMaster)
        return;
    const bool detail = pcMaster->currentWidget() == tsEntry;
    // A ticket is deleted from the list; on "Detail" Delete is for the
    // action lines.
    if (detail && actionDataSet() == qryMasterEntry_)
        acDelete->setEnabled(false);
    if (detail && m_tabs) {
        // Two separate answers: a tab that has no adding or deleting hides both actions, while one
        // that has them but does not allow them for this ticket shows them disabled.
        const bool shown = m_tabs->addDeleteShown();
        acAdd->setVisible(shown);
        acDelete->setVisible(shown);
        if (!shown || !m_tabs->addDeleteAllowed()) {
            acAdd->setEnabled(false);
            acDelete->setEnabled(false);
        }
    } else {
        // The actions may have been hidden by a tab of the ticket just left, so they are shown
        // again here. Whether they are enabled stays as the base class decided.
        acAdd->setVisible(true);
        acDelete->setVisible(true);
    }
}

// Answers true only when nothing is left unposted. It stops at the first part that fails, so a
// ticket is not posted while one of its action lines is refused, nor a service step while the
// ticket is.
bool TfrmCallCentre::postPending()
{
    if (m_tabs && !m_tabs->postPendingLines())
        return false;
    if (qryMasterEntry_->isEditing()) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        // The post is judged by the state it leaves: a data set still editing was not stored, and
        // its edits are still there to correct.
        if (qryMasterEntry_->isEditing())
            return false;
    }
    return !m_tabs || m_tabs->postPendingStep();
}

bool TfrmCallCentre::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // With no rows in the list there is no ticket to show on "Detail", except one that is just
    // being inserted.
    if (Shown == tsEntry && !common::DataSetHasRows(*qryMaster_)
        && qryMasterEntry_->state() != db::DataSetState::Insert)
        return false;
    if (Left == tsEntry) {
        // Starts as false, so if an error ends the handler before postPending() answers, the page
        // is held as for a refused post.
        bool posted = false;
        core::RunHandler([&] { posted = postPending(); });
        if (!posted)
            return false;
    }
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmCallCentre::pageTurned()
{
    QWidget *shown = pcMaster->currentWidget();
    if (shown == m_pageBefore)
        return;
    m_pageBefore = shown;
    if (shown == tsList) {
        // Back on the list the tabs return to the first one, so the next ticket does not open on a
        // tab chosen for the last.
        if (m_tabs)
            m_tabs->showFirstTab();
        if (DBView)
            DBView->setFocus();
    }
    updateActions();
}

// Brings controls, buttons and tabs into line with the ticket now in the entry. It can run several
// times for the same ticket, so the steps only set states, and the rows of the tabs are read again
// only when the ticket's key has changed.
void TfrmCallCentre::recordShown()
{
    if (rules())
        rules()->apply();
    applyCompanyTypeEditors();
    // False, because the link shown is the stored one of this ticket; clearing it would turn mere
    // browsing into an edit.
    relatesToChanged(false);
    updateCreateOrder();
    const bool stored = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    if (btnCloseCall)
        btnCloseCall->setEnabled(stored);
    if (m_tabs && qryMasterEntry_->isActive()) {
        m_tabs->setActionTabVisible(qryMasterEntry_->fieldByName(QStringLiteral("ACTIONREQUIRED")).asBool());
        // Another ticket (not an edit of this one): its tabs follow it.
        const QVariant key = stored ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value() : QVariant();
        // Going from key 501 to 502 calls ticketShown() once; a further call for 502 finds the
        // keys equal and leaves the tabs alone. An entry without a current record counts as a null
        // key, so a new ticket is told apart from the stored one shown before.
        if (key != m_shownTicket) {
            m_shownTicket = key;
            m_tabs->ticketShown();
        }
    }
}

void TfrmCallCentre::closeEvent(QCloseEvent *event)
{
    TRecordScreen::closeEvent(event);
}

// ------------------------------------------------------------ open routine

void ShowCallCentre(const QString &TicketID, const QString &Values)
{
    common::OpenScreen<TfrmCallCentre>(
        frmCallCentre,
        [&](TfrmCallCentre &f) {
            core::RunHandler([&] {
                // The screen is already open here and may hold an unsaved ticket, which is stored
                // before the request moves away from it.
                if (f.qryMasterEntry_->isEditing())
                    common::PostDataSetWithRetry(*f.qryMasterEntry_);
                // If the post was refused, the request is dropped and the user stays on the ticket
                // that needs correcting.
                if (f.qryMasterEntry_->isEditing())
                    return;
                // Starting from the list means that a request which finds no ticket and brings no
                // values ends there, and not on the ticket shown before.
                f.pcMaster->setCurrentWidget(f.tsList);
                f.setOpenRequest(TicketID, Values);
                f.runOpenRequest();
            });
        },
        [&](TfrmCallCentre &f) { f.setOpenRequest(TicketID, Values); });
}

void RegisterCallCentreScreens()
{
    // (ticket number, value list): either may be blank.
    core::RegisterOpenRoutine(QStringLiteral("ShowCallCentre"), [](const QVariantList &args) {
        // value() gives an invalid QVariant for an argument that was not passed, and its text is
        // empty. A call without arguments therefore opens the screen with no request.
        ShowCallCentre(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace crm
