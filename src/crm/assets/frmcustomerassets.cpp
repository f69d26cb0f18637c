#include "crm/assets/frmcustomerassets.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/generators.h"
#include "common/pendingbuttonedit.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "crm/assets/customerassetscreen.h"
#include "crm/partyfields.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"

#include <QCloseEvent>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

QPointer<TfrmCustomerAssets> frmCustomerAssets;

const QString kName = QStringLiteral("CUSTASSETNAME");
const QString kCustomer = QStringLiteral("CUSTOMER");
const QString kModuleName = QStringLiteral("Customer Assets");
// The reminder contact and the primary reading are picked among the rows
// of the entry's customer and of the asset itself.
const QString kContactParam = QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;NOVAL");
const QString kReadingParam = QStringLiteral("DS1;qryMasterEntry_;CUSTASSETNAME;NOVAL");

const FormSpec kAssetDetail{{
    {.name = "pnlAsset", .groups = {
        {.name = "grpAsset", .caption = "Customer Asset", .columns = 2, .fields = {
            {.name = "edtAssetName", .field = "CUSTASSETNAME", .caption = "Customer Asset", .maxLength = 90,
             .labelName = "lblAssetName", .boldLabel = true},
            lookupField("edtCustomer", "CUSTOMER", "Customer", 1015),
            comboField("cbxStatus", "CUSTASSETSTATUS", "Status", "ACTIVE_INACTIVE"),
            lookupField("edtAssetType", "CUSTASSETTYPE", "Asset Type", 1106),
            wholeRow(editField("edtDescription", "CUSTASSETDESCRIPTION", "Description", 255)),
            editField("edtAssetNumber", "CUSTASSETNUMBER", "Asset Number", 30),
            comboField("cbxAssetStyle", "CUSTASSETSTYLE", "Asset Style", "ASSET_STYLE"),
            lookupField("edtCompanyAsset", "LINKDCOMPANYASSETNAME", "Company Asset", 1053),
            lookupField("edtServiceType", "CUSTASSETSERVICETYPE", "Service Type", 1249),
            lookupField("edtPrimaryReading", "PRIMARYREADINGNAME", "Primary Reading", 3027, kReadingParam),
            checkField("chbxGroupService", "GROUPSERVICEASSET", "Group Service Asset")}},
        {.name = "grpSite", .caption = "Site", .columns = 2, .fields = {
            readOnlyField("edtCurrentSite", "CURRENTASSETSITE", "Asset currently at"),
            buttonField("btnAssetTracking", "Asset Tracking"),
            editField("edtLocation", "CUSTASSETLOCATION", "Location", 50),
            buttonField("btnSelectLocation", "Select Location"),
            lookupField("edtServiceZone", "SERVICEZONE", "Service Zone", 1156)}},
        {.name = "grpReminders", .caption = "Service Reminders", .columns = 2, .fields = {
            wholeRow(checkField("chbxConfirmationRequired", "CONFIRMATIONREQUIRED",
                                "Customer requires confirmation of planned servicing")),
            fieldOf(K::Spin, "speReminderDays", "REMINDERDAYS", "Reminder Days"),
            comboField("cbxReminderStyle", "REMINDERSTYLE", "Reminder Style", "ReminderStyleCombo"),
            lookupField("edtReminderContact", "REMINDERCONTACTNAME", "Reminder Contact", 3001, kContactParam),
            lookupField("edtConfirmationText", "CONFIRMATIONTEXTCODE", "Confirmation Text", 1121)}},
        {.name = "grpWarranty", .caption = "Warranty and Origin", .columns = 2, .fields = {
            {.name = "dteWarrantyExpiry", .field = "WARRANTYEXPIRYDATE", .kind = K::Date,
             .caption = "Warranty Expiry", .readOnly = true},
            readOnlyField("edtWarrantyStatus", "WARRANTYSTATUS", "Warranty Status"),
            editField("edtSourceType", "SOURCETYPE", "Source Type", 30),
            editField("edtSourceReference", "SOURCEREFERENCE", "Source Reference", 50),
            fieldOf(K::Date, "dteSourceCreation", "SOURCECREATIONDATE", "Creation Date")}}}},
    {.name = "tsNotes", .caption = "General Notes", .tabs = "pcAssetNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memAssetNotes", "CUSTASSETNOTES")}}}},
    {.name = "tsServiceNotes", .caption = "Service Notes", .tabs = "pcAssetNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memServiceNotes", "CUSTASSETSERVICENOTES")}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcAssetNotes", .groups = {{.name = "grpAdditional",
        .fields = {fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}},
}};

// The copy of an asset, made by the database in a transaction of its own.
void CopyCustomerAsset(const QString &NewAsset, const QString &AssetNumber, const QString &CopiedFromAsset,
                       bool IncludePlannedSchedule)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                       QStringLiteral("execute procedure CUSTASSET_COPY(:NEWASSET, :ASSETNUMBER, :COPIEDFROM, :INCLUDE)"),
                       {{QStringLiteral("NEWASSET"), NewAsset}, {QStringLiteral("ASSETNUMBER"), AssetNumber},
                        {QStringLiteral("COPIEDFROM"), CopiedFromAsset},
                        {QStringLiteral("INCLUDE"), IncludePlannedSchedule ? 1 : 0}},
                       &t);
    });
    if (core::companyReadTransaction()->inTransaction())
        core::companyReadTransaction()->commitRetaining();
}

QVariantList ownedByAsset(const QString &code) { return {QStringLiteral("Customer Asset"), code}; }

} // namespace

common::RecordScreenSpec TfrmCustomerAssets::assetSpec()
{
    common::RecordScreenSpec s{.formName = "frmCustomerAssets", .caption = "Customer Assets"};
    s.list = common::MasterList(
        QStringLiteral("CUSTOMERASSETMASTER"),
        QStringLiteral("select CUSTASSETTYPE, CUSTASSETNAME, CUSTASSETNUMBER, CUSTASSETSTATUS, CUSTASSETDESCRIPTION, "
                       "CUSTOMER, SYSUNIQUEID from CUSTOMERASSETMASTER order by CUSTASSETNAME"),
        {{"CUSTASSETTYPE", "Asset Type", 110},      {"CUSTASSETNAME", "Customer Asset", 180},
         {"CUSTASSETNUMBER", "Asset Number", 110},  {"CUSTASSETSTATUS", "Status", 80},
         {"CUSTASSETDESCRIPTION", "Description", 260}, {"CUSTOMER", "Customer", 180}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include InActive Status"),
                                     QStringLiteral("CUSTASSETSTATUS<>'InActive'"));
    s.list.entry.readOnlyFields = {QStringLiteral("CURRENTASSETSITE"), QStringLiteral("WARRANTYEXPIRYDATE"),
                                   QStringLiteral("WARRANTYSTATUS")};
    s.detail = kAssetDetail;
    s.codeField = kName;
    s.additionalModule = kModuleName;
    s.reportsAction = QStringLiteral("acBTNCustomerAssetsReports");
    s.reportsMenu = QStringLiteral("pumnuCustomerAssetsReports");
    s.storeName = QStringLiteral("CustomerAssets");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.rules = {enabledWhileNew({QStringLiteral("edtAssetName")}),
               enabledWhileEquals({QStringLiteral("edtCompanyAsset")}, QStringLiteral("CUSTASSETSTYLE"),
                                  QStringLiteral("Company")),
               enabledWhileSet({QStringLiteral("speReminderDays"), QStringLiteral("cbxReminderStyle"),
                                QStringLiteral("edtReminderContact")},
                               QStringLiteral("CONFIRMATIONREQUIRED"))};
    const auto byId = [this](const QString &) { return readingArguments(); };
    s.links = {
        common::OpenLink("acCustomerAssetProperties", "Customer Asset Properties", "ShowCustAssetProperties"),
        common::OpenLink("acCustomerAssetDocuments", "Customer Asset Documents", "ViewDocuments", ownedByAsset),
        common::OpenLink("acCustomerAssetImages", "Customer Asset Images", "ViewImages",
                         [](const QString &c) { return ownedByAsset(c) << 0; }),
        common::OpenLink("acCustomerAssetNotes", "Customer Asset History Notes", "ShowHistoryNotes", ownedByAsset),
        common::OpenLink("acCustomerAssetTracking", "Customer Asset Tracking", "ShowCustomerAssetTracking"),
        common::OpenLink("acCustAssetHierarchy", "Customer Asset Hierarchy", "ShowChildAssets"),
        common::OpenLink("acCustAssetReadings", "Customer Asset Readings", "ShowCustAssetReadings", byId),
        common::OpenLink("acCustAssetReadingNames", "Customer Asset Reading Names", "ShowCustAssetReadingNames", byId),
        {.action = "acRecurringInvoices"},
        {.action = "acServicePlans"},
    };
    s.askNewCode = [this] {
        // A screen reached from a customer-asset lookup makes the asset for
        // that lookup's customer.
        const NewCustomerAssetRequest r = ReadNewCustomerAssetAnswer(
            core::CallOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {m_presetCustomer}));
        m_lastRequest = r;
        return common::NewCodeAnswer{r.accepted, r.newAsset, r.copiedFrom};
    };
    s.copy = [this](const common::NewCodeAnswer &) {
        CopyCustomerAsset(m_lastRequest.newAsset, m_lastRequest.assetNumber, m_lastRequest.copiedFrom,
                          m_lastRequest.includeSchedule);
        m_assetCreated = true;
    };
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(kCustomer).setValue(m_presetCustomer);
        entry.fieldByName(QStringLiteral("REMINDERDAYS")).setValue(30);
        // A blank status would hide the asset from the list.
        entry.fieldByName(QStringLiteral("CUSTASSETSTATUS")).setValue(QStringLiteral("Active"));
        m_assetCreated = true;
        pcMaster->setCurrentWidget(tsEntry);
        if (QWidget *name = component<QWidget>(QStringLiteral("edtAssetName")))
            name->setEnabled(true);
        if (QWidget *description = component<QWidget>(QStringLiteral("edtDescription")))
            description->setFocus();
    };
    return s;
}

TfrmCustomerAssets::TfrmCustomerAssets(QWidget *parent) : TRecordScreen(assetSpec(), parent)
{
    resize(1180, 780);
    btnAssetTracking = component<QPushButton>(QStringLiteral("btnAssetTracking"));
    btnSelectLocation = component<QPushButton>(QStringLiteral("btnSelectLocation"));
    for (const char *memo : {"memAssetNotes", "memServiceNotes"})
        common::OfferCommonTexts(component<ui::TDBMemo>(QLatin1String(memo)));
    connect(btnAssetTracking, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (!saveEntry() || qryMasterEntry_->recNo() < 0)
                return;
            core::CallOpenRoutine(QStringLiteral("ShowCustomerAssetTracking"),
                                  {common::EntryText(qryMasterEntry_, kName)});
        });
    });
    connect(btnSelectLocation, &QPushButton::clicked, this, [this] { selectLocation(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // Names are fixed once saved; the description is where work goes on.
        if (pcMaster->currentWidget() != tsEntry)
            return;
        if (qryMasterEntry_->state() != db::DataSetState::Insert)
            if (QWidget *name = component<QWidget>(QStringLiteral("edtAssetName")))
                name->setEnabled(false);
        if (QWidget *description = component<QWidget>(QStringLiteral("edtDescription")))
            description->setFocus();
    });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        // Another list row while the asset is edited on "Detail": it is
        // saved first.
        if (pcMaster->currentWidget() != tsEntry || !qryMasterEntry_->isEditing() || addingWithGivenCode())
            return;
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
    });
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        listSavedRecordIfListEmpty();
        markListStale();
        recordShown();
    };
}

TfrmCustomerAssets::~TfrmCustomerAssets() = default;

void TfrmCustomerAssets::setOpenRequest(const QString &Customer, const QString &AssetName)
{
    m_requestCustomer = Customer.trimmed();
    m_requestAsset = AssetName.trimmed();
    const core::RunState &r = core::run();
    m_fromLookup = r.LookupReturnPending && r.LookupReturnEdit;
    m_presetCustomer = m_fromLookup ? r.LookupReturnCustomer.trimmed() : QString();
}

QVariantList TfrmCustomerAssets::readingArguments() const
{
    // The readings screens know the asset by its row id, of the list's row
    // on "List" and of the entry elsewhere.
    db::DataSet *from = pcMaster->currentWidget() == tsList ? static_cast<db::DataSet *>(qryMaster_)
                                                            : static_cast<db::DataSet *>(qryMasterEntry_);
    if (!from->isActive() || from->recNo() < 0)
        return {QVariant()};
    return {from->fieldByName(QStringLiteral("SYSUNIQUEID")).value()};
}

void TfrmCustomerAssets::formShow()
{
    positionOnRequest();
}

void TfrmCustomerAssets::positionOnRequest()
{
    const QString asset = m_requestAsset;
    const QString customer = m_requestCustomer;
    m_requestAsset.clear();
    m_requestCustomer.clear();
    if (asset.isEmpty())
        return;
    if (customer.isEmpty()) {
        locateCode(asset);
        return;
    }
    const qlonglong id = CustomerAssetIdOf(customer, asset);
    if (id != 0 && qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), id)) {
        entryFollowsList();
        pcMaster->setCurrentWidget(tsEntry);
    }
}

void TfrmCustomerAssets::locateAsset(const QString &AssetName)
{
    if (!AssetName.trimmed().isEmpty())
        locateCode(AssetName);
}

void TfrmCustomerAssets::acAddExecute()
{
    TRecordScreen::acAddExecute();
}

bool TfrmCustomerAssets::validateEntry(db::DataSet &entry)
{
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    if (!TRecordScreen::validateEntry(entry))
        return false;
    const QString why = CustomerAssetRefusal(entry);
    if (why.isEmpty())
        return true;
    if (dataContext().showWarning)
        dataContext().showWarning(why);
    return false;
}

void TfrmCustomerAssets::recordShown()
{
    if (QWidget *name = component<QWidget>(QStringLiteral("edtAssetName")))
        name->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert);
    if (rules())
        rules()->apply();
    const bool stored = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0
        && qryMasterEntry_->state() != db::DataSetState::Insert;
    if (btnAssetTracking)
        btnAssetTracking->setEnabled(stored);
}

void TfrmCustomerAssets::selectLocation()
{
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
            return;
        // Only the warehouses the customer keeps at its own site.
        QString chosen;
        common::LookupRecord(
            QStringLiteral("LOCATIONMASTER"), QStringLiteral("WAREHOUSECODE,LOCATIONCODE,LOCATIONDESCRIPTION"),
            QStringLiteral("T,T,T,"), QStringLiteral("Warehouse,Location,Description,"), QStringLiteral("LOCATIONCODE"),
            QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Location"), QString(),
            QStringLiteral("WAREHOUSECODE in (select WAREHOUSECODE from WAREHOUSEMASTER where "
                           "SITEOREXTERNAL='Customer' and SITENAME=:CUSTOMER)"),
            QStringLiteral("LOCATIONCODE"), QString(), QString(), QString(), -1, chosen,
            {{QStringLiteral("CUSTOMER"), common::EntryText(qryMasterEntry_, kCustomer)}});
        if (chosen.trimmed().isEmpty())
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("CUSTASSETLOCATION")).setValue(chosen);
    });
}

void TfrmCustomerAssets::closeEvent(QCloseEvent *event)
{
    TRecordScreen::closeEvent(event);
    if (!event->isAccepted())
        return;
    // An asset made for the lookup that opened the screen goes back to it
    // when it is that lookup's customer's.
    core::RunState &r = core::run();
    const QString name = common::EntryText(qryMasterEntry_, kName);
    if (m_assetCreated && m_fromLookup && !name.isEmpty()
        && common::EntryText(qryMasterEntry_, kCustomer) == m_presetCustomer) {
        common::SetPendingButtonEdit(qobject_cast<ui::TButtonEdit *>(r.LookupReturnEdit.data()));
        common::SetPendingButtonEditValue(name);
        r.LookupReturnAssetAdded = true;
    }
    if (m_fromLookup) {
        r.LookupReturnPending = false;
        r.LookupReturnEdit = nullptr;
    }
}

void ShowCustomerAssets(const QString &Customer, const QString &AssetName)
{
    common::OpenScreen<TfrmCustomerAssets>(
        frmCustomerAssets, [&](TfrmCustomerAssets &f) { f.locateAsset(AssetName); },
        [&](TfrmCustomerAssets &f) { f.setOpenRequest(Customer, AssetName); });
}

void RegisterCustomerAssetScreens()
{
    // (customer, asset name): either may be blank.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerAssets"), [](const QVariantList &args) {
        ShowCustomerAssets(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace crm
