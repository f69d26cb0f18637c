/*
 * Builds the customer asset master screen: a list, a detail page, a planning page whose six tabs
 * sit above the job history, and a hierarchy page. assetSpec describes the screen to
 * TRecordScreen, and the constructor then adds what the description leaves out. Turning a page
 * drives most of the rest: pageLeaving posts pending planning rows and can hold the user back, and
 * pageTurned loads what the new page shows. An opening request waits in members until formShow
 * uses it. When a lookup opened the screen, closeEvent hands a newly made asset back through the
 * shared run state.
 */
#include "crm/assets/frmcustomerassets.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/hierarchytree.h"
#include "common/sequences.h"
#include "core/schemaqueries.h"
#include "crm/masters/masterrows.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "common/pendingbuttonedit.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "crm/assets/customerassetlist.h"
#include "crm/assets/customerassetrules.h"
#include "crm/assets/customerassetscreen.h"
#include "crm/partyfields.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

// Handed to OpenScreen, so that a later call can find the screen still open; it goes null by
// itself when the form is destroyed.
QPointer<TfrmCustomerAssets> frmCustomerAssets;

// Serves as the column name, as the link field of the planning rows and as the name of the
// parameter in the queries below, so its spelling has to agree with :CUSTASSETNAME there.
const QString kName = QStringLiteral("CUSTASSETNAME");
const QString kCustomer = QStringLiteral("CUSTOMER");
const QString kModuleName = QStringLiteral("Customer Assets");
// The reminder contact and the primary reading are picked among the rows
// of the entry's customer and of the asset itself.
const QString kCustomerParam = QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;NOVAL");
const QString kReadingParam = QStringLiteral("DS1;qryMasterEntry_;CUSTASSETNAME;NOVAL");

// The control names are keys as well: the enabling rules, the constructor and recordShown find
// edtAssetName, btnSelectLocation and others by this text, so a rename has to be made in both
// places. The lookup parameters used here must stay defined above, since constants in one source
// file are initialised from top to bottom and would otherwise still be empty when they are copied.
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
            lookupField("edtReminderContact", "REMINDERCONTACTNAME", "Reminder Contact", 3001, kCustomerParam),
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

// The columns of the planning grids.
ui::ColumnDecl column(const char *field, const char *caption, int width = 100)
{
    return common::SubformColumn(QLatin1String(field), QLatin1String(caption), width);
}
// Ticks are marked postImmediately, unlike the other planning columns. It matters for
// REMINDERSENT, whose change fills the reminder date in the same row.
ui::ColumnDecl checkColumn(const char *field, const char *caption, int width = 80)
{
    ui::ColumnDecl c = column(field, caption, width);
    c.properties.kind = ui::EditorKind::CheckBox;
    c.properties.postImmediately = true;
    return c;
}
ui::ColumnDecl dateColumn(const char *field, const char *caption, int width = 100)
{
    return common::SubformDateColumn(QLatin1String(field), QLatin1String(caption), width);
}
ui::ColumnDecl comboColumn(const char *field, const char *caption, const char *list, int width = 110)
{
    return common::SubformComboColumn(QLatin1String(field), QLatin1String(caption), QLatin1String(list), width);
}
// A lookup column whose list is of the asset (or of its customer).
ui::ColumnDecl lookupColumn(const char *field, const char *caption, int lookup, const QString &param = QString(),
                            int width = 130)
{
    ui::ColumnDecl c = common::SubformLookupColumn(QLatin1String(field), QLatin1String(caption), lookup, width);
    // The text that narrows the list travels in buttonCaptions. Without one, the captions stay as
    // SubformLookupColumn made them.
    if (!param.isEmpty())
        c.properties.buttonCaptions = {param};
    return c;
}

// One short name yields three: "Equipment" gives the frame gbEquipment, the grid GridEquipment and
// the view DBEquipmentView. The rows are linked by CUSTASSETNAME unless the caller changes
// linkFields afterwards. placedByScreen is set because buildPlanning puts the grids into its own
// tabs. The member function of the same name is a different thing: it returns the live dataset of
// a tab, while this one only describes it.
common::DetailRowsDecl planningRows(const char *dataSet, const char *table, const char *orderBy,
                                    QList<ui::ColumnDecl> columns, const char *grid)
{
    const QString g = QLatin1String(grid);
    return {.dataSet = QLatin1String(dataSet), .table = QLatin1String(table), .linkFields = {kName},
            .orderBy = QLatin1String(orderBy), .columns = std::move(columns), .frame = QStringLiteral("gb") + g,
            .grid = QStringLiteral("Grid") + g, .view = QStringLiteral("DB") + g + QStringLiteral("View"),
            .placedByScreen = true};
}

// The planning tabs' rows, in the order of the tabs.
QList<common::DetailRowsDecl> planningDecls()
{
    common::DetailRowsDecl planned = planningRows(
        "qryPlannedServicing_", "CUSTASSETSCHEDULE", "PLANNEDDATE",
        {dateColumn("PLANNEDDATE", "Planned Date"), lookupColumn("JOBTYPE", "Job Type", 1049),
         lookupColumn("TEMPLATECODE", "Template", 1058), comboColumn("CONFIRMATIONSTATUS", "Status", "CONFIRMED_NOTCONFIRMED"),
         checkColumn("REMINDERSENT", "Reminder Sent"), dateColumn("REMINDERDATE", "Reminder Date"),
         lookupColumn("REMINDERCONTACTNAME", "Reminder Contact", 3001, kCustomerParam),
         dateColumn("SERVICEDATE", "Confirmed Date")},
        "PlannedServicing");
    common::DetailRowsDecl recurring = planningRows(
        "qryPredictiveServicing_", "CUSTASSETRECURRING", "",
        {comboColumn("RECURRINGGSTYLE", "Recurring Style", "ASSETRECURRING_STYLE"),
         comboColumn("RECURRINGWEEKDAY", "Day of Month", "ASSETRECURRING_WEEKDAY"),
         column("RECURRINGFIXEDDAY", "Fixed Day", 80), comboColumn("RECURRINGPERIOD", "Period", "DAYS_WEEKS_MONTHS"),
         column("RECURRINGFEQUENCY", "Frequency", 80), comboColumn("PREDICTIVESTYLE", "Predictive Style", "PREDICTIVE_STYLE"),
         checkColumn("NEARESTWORKDAY", "Nearest Work Day"), lookupColumn("READINGNAME", "Reading Name", 3027, kReadingParam),
         column("READINGVALUE", "Reading Cycle", 90), lookupColumn("JOBTYPE", "Job Type", 1049),
         lookupColumn("TEMPLATECODE", "Template", 1058), column("TEMPLATEDESCRIPTION", "Template Description", 200),
         dateColumn("LASTRECURRINGDATE", "Last Event Date")},
        "PredictiveServicing");
    // Counted from zero, column 11 is TEMPLATEDESCRIPTION. A column inserted before it shifts the
    // number, and another column would then be hidden.
    recurring.columns[11].visible = false;
    common::DetailRowsDecl invoices = planningRows(
        "qryRecurringInvoices_", "RECURRINGINVOICES", "CONTRACTNO",
        {column("CONTRACTNO", "Contract No", 90), column("CONTRACTSTATUS", "Status", 90),
         dateColumn("CONTRACTSTARTDATE", "Start Date"), dateColumn("CONTRACTFINISHDATE", "Finish Date"),
         column("CONTRACTDESCRIPTION", "Description", 260)},
        "RecurringInvoices");
    // This table holds the asset under another column name, so the two sides of the link are given
    // apart: ASSETNAME of the invoice row is matched with CUSTASSETNAME of the entry.
    invoices.linkFields = {QStringLiteral("ASSETNAME")};
    invoices.ownerFields = {kName};
    common::DetailRowsDecl warranties = planningRows(
        "qryCustAssetWaranties_", "CUSTASSETWARRANTIES", "",
        {lookupColumn("WARRANTYNO", "Warranty No", 3020, kCustomerParam, 110),
         column("WARRANTYDESCRIPTION", "Description", 240), dateColumn("WARRANTYSTARTDATE", "Start Date"),
         dateColumn("WARRANTYEXPIRYDATE", "Expiry Date")},
        "Warranties");
    // Starts at 1 to leave WARRANTYNO, column 0, open for picking. The three columns after it are
    // joined in from WARRANTYLIST and are not stored in the link row.
    for (int i = 1; i < warranties.columns.size(); ++i)
        warranties.columns[i].readOnly = true;
    // The rows use the dataset that beforeLinesPages adds under the same name, since a plain
    // select on the link table would not bring the joined columns.
    warranties.existingDataSet = true;
    common::DetailRowsDecl equipment = planningRows(
        "qryEquipment_", "EQUIPMENTMASTER", "EQUIPMENTSEQUENCE",
        {column("EQUIPMENTSEQUENCE", "Seq", 50), column("EQUIPMENTNAME", "Equipment", 140),
         lookupColumn("ASSETTYPE", "Asset Type", 1106), column("SERIALNUMBER", "Serial Number", 110),
         dateColumn("MANUFACTUREDATE", "Manufacture Date"), dateColumn("REFURBISHDATE", "Refurbish Date"),
         dateColumn("LASTCHECKDATE", "Last Check Date"), dateColumn("NEXTCHECKDATE", "Next Check Date"),
         dateColumn("EXPIRYDATE", "Expiry Date"), column("EQUIPMENTLOCATION", "Location", 110),
         column("MODELINFORMATION", "Model Information", 160), column("EQUIPMENTNOTES", "Notes", 160),
         column("EQUIPMENTVALUE", "Reading value", 90)},
        "Equipment");
    common::DetailRowsDecl maintenance = planningRows(
        "qryMaintenanceHistory_", "CUSTASSETMAINTENANCE", "SERVICEDATE",
        {dateColumn("SERVICEDATE", "Service Date"), column("STYLENAME", "Style", 110),
         column("STYLEDESCRIPTION", "Style Description", 200), column("EMPLOYEENAME", "Employee", 130),
         column("SERVICEID", "Mobility Sheet ID", 110), column("SERVICENOTES", "Service Notes", 240)},
        "MaintenanceHistory");
    // Column 5, counted from zero, is SERVICENOTES, the last in the list above.
    maintenance.columns[5].readOnly = true;
    // A position in this list is also the index used in buildPlanning and the value of a
    // PlanningTab. A new set of rows must therefore take the same place in the list, in the table
    // of tabs and in the enumeration.
    return {planned, recurring, invoices, warranties, equipment, maintenance};
}

// The warranties of the asset with what their warranty says of them; only
// the link is written.
const QString kWarrantiesSql = QStringLiteral(
    "select W.CUSTASSETNAME, W.WARRANTYNO, W.SYSUNIQUEID, L.WARRANTYDESCRIPTION, L.WARRANTYSTARTDATE, "
    "L.WARRANTYEXPIRYDATE from CUSTASSETWARRANTIES W left join WARRANTYLIST L on L.WARRANTYNO = W.WARRANTYNO "
    "where W.CUSTASSETNAME = :CUSTASSETNAME order by W.SYSUNIQUEID");

// The kind of owner comes first and its code second, as documents, images and history notes are
// opened; the images link appends a further 0.
QVariantList ownedByAsset(const QString &code) { return {QStringLiteral("Customer Asset"), code}; }

} // namespace

// Called while the base class is still to be constructed, so none of this class's members holds a
// value yet. The function may capture this in the lambdas, which run later, but must not itself
// read or set a member.
common::RecordScreenSpec TfrmCustomerAssets::assetSpec()
{
    common::RecordScreenSpec s{.formName = "frmCustomerAssets", .caption = "Customer Assets"};
    s.list = common::MasterList(
        QStringLiteral("CUSTOMERASSETMASTER"),
        QStringLiteral("select CUSTASSETTYPE, CUSTASSETNAME, CUSTASSETNUMBER, CUSTASSETSTATUS, CUSTASSETDESCRIPTION, "
                       "CUSTOMER, SYSUNIQUEID from CUSTOMERASSETMASTER order by CUSTASSETNAME"),
        CustomerAssetListColumns());
    // In SQL a null status compared with <> gives neither true nor false, so an asset without a
    // status is filtered out just like an inactive one. That is why the defaults below fill the
    // status in.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include InActive Status"),
                                     QStringLiteral("CUSTASSETSTATUS<>'InActive'"));
    // These three are shown on the detail page but are not the user's to enter, so the entry
    // dataset is told not to write them.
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
    // The company asset can be entered only while the style is exactly "Company". Reminder days,
    // style and contact follow the confirmation tick, whereas the confirmation text stays open
    // either way.
    s.rules = {enabledWhileNew({QStringLiteral("edtAssetName")}),
               enabledWhileEquals({QStringLiteral("edtCompanyAsset")}, QStringLiteral("CUSTASSETSTYLE"),
                                  QStringLiteral("Company")),
               enabledWhileSet({QStringLiteral("speReminderDays"), QStringLiteral("cbxReminderStyle"),
                                QStringLiteral("edtReminderContact")},
                               QStringLiteral("CONFIRMATIONREQUIRED"))};
    // The code handed in is ignored, because the reading screens parse their argument as a number.
    // An asset name such as "Pump 3" would fail that parse and open them without an asset.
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
    s.detailRows = planningDecls();
    // Has to run before the pages of detail rows are built, as the warranties are declared to use
    // a dataset that already exists.
    s.beforeLinesPages = [](common::TRecordScreen &screen) {
        screen.addDataSet(QStringLiteral("qryCustAssetWaranties_"),
                          {.selectSql = kWarrantiesSql, .updateTable = QStringLiteral("CUSTASSETWARRANTIES"),
                           .readOnlyFields = {QStringLiteral("WARRANTYDESCRIPTION"), QStringLiteral("WARRANTYSTARTDATE"),
                                              QStringLiteral("WARRANTYEXPIRYDATE")},
                           .description = QStringLiteral("GoFirst")});
    };
    s.askNewCode = [this] {
        // A screen reached from a customer-asset lookup makes the asset for
        // that lookup's customer.
        const NewCustomerAssetRequest r = ReadNewCustomerAssetAnswer(
            core::CallOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {m_presetCustomer}));
        // Kept whole, because the answer passed on holds only the acceptance and the two names.
        // The copy step below also needs the asset number and the choice about the schedule.
        m_lastRequest = r;
        return common::NewCodeAnswer{r.accepted, r.newAsset, r.copiedFrom};
    };
    s.copy = [this](const common::NewCodeAnswer &) {
        CopyCustomerAsset(m_lastRequest.newAsset, m_lastRequest.assetNumber, m_lastRequest.copiedFrom,
                          m_lastRequest.includeSchedule);
        // A copied asset counts as made here just as a blank new one does, so closeEvent can
        // return either to the waiting lookup.
        m_assetCreated = true;
    };
    s.defaults = [this](db::DataSet &entry, const QString &) {
        // Blank unless the screen was opened from a lookup, in which case it is that lookup's
        // customer.
        entry.fieldByName(kCustomer).setValue(m_presetCustomer);
        entry.fieldByName(QStringLiteral("REMINDERDAYS")).setValue(30);
        // A blank status would hide the asset from the list.
        entry.fieldByName(QStringLiteral("CUSTASSETSTATUS")).setValue(QStringLiteral("Active"));
        // Set when the row is begun, not when it is saved, so by itself it does not prove that an
        // asset was stored; closeEvent also looks at the name and the customer.
        m_assetCreated = true;
        pcMaster->setCurrentWidget(tsEntry);
        // The name box may still be disabled from a stored asset shown before, so it is opened
        // here for the new row. Focus goes to the description all the same, since the name has
        // already been given.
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
            // The asset is saved first so that tracking opens on a stored one. A failed save, or
            // no current row, ends the click here.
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
        // This runs only for an entry being edited on the detail page, and an asset just being
        // added with a given code is left alone, as its row may move the list by itself.
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
    });
    // Derived from the entry's own select, so a column added there is also reread by the refresh.
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    // The assignment replaces any handler set before, so whatever has to follow a save is listed
    // here: the list takes in the record or is marked stale, and recordShown locks the name that
    // is now stored.
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        listSavedRecordIfListEmpty();
        markListStale();
        recordShown();
    };
    // The order counts. buildPlanning makes the splitter that buildHistory adds its frame to, and
    // planningDefaults wraps handlers on the datasets of the planning rows.
    buildPlanning();
    buildHistory();
    buildHierarchy();
    planningDefaults();

    ui::TActionStrip *strip = actionStrip();
    btnServicePlans = new QPushButton(QStringLiteral("Service Plans"), strip);
    btnServicePlans->setObjectName(QStringLiteral("btnServicePlans"));
    btnBatchEntry = new QPushButton(QStringLiteral("Batch Entry"), strip);
    btnBatchEntry->setObjectName(QStringLiteral("btnBatchEntry"));
    btnBatchEntry->setEnabled(false);
    strip->addGap();
    strip->addWidget(btnServicePlans);
    strip->addWidget(btnBatchEntry);
    connect(btnServicePlans, &QPushButton::clicked, this, [this] { runServicePlans(); });
    // Connected only after the pages have been put in, so inserting them is not taken for a page
    // turn. Qt calls slots in the order they were connected, so the earlier handler for the detail
    // page has run by the time pageTurned starts.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageTurned(); });
    m_pageBefore = pcMaster->currentWidget();
}

// ------------------------------------------------------- planning & history

void TfrmCustomerAssets::buildPlanning()
{
    tsPlanning = new QWidget(pcMaster);
    tsPlanning->setObjectName(QStringLiteral("tsPlanning"));
    auto *layout = new QVBoxLayout(tsPlanning);
    gbHistory = new QGroupBox(tsPlanning);
    gbHistory->setObjectName(QStringLiteral("gbHistory"));
    layout->addWidget(gbHistory, 1);
    auto *inner = new QVBoxLayout(gbHistory);
    auto *split = new QSplitter(Qt::Vertical, gbHistory);
    split->setObjectName(QStringLiteral("splPlanning"));
    inner->addWidget(split, 1);
    pcPlanning = new QTabWidget(split);
    pcPlanning->setObjectName(QStringLiteral("pcPlanning"));
    split->addWidget(pcPlanning);
    // Row i here receives detail rows i of planningDecls; index 4, for example, puts the
    // EQUIPMENTMASTER rows under "Equipment". The loop's limit of 6 is written out and has to grow
    // with the table.
    const char *tabs[][2] = {{"tsPlannedServicing", "Planned Servicing"},
                             {"tsPredictiveServicing", "Recurring and Predictive Servicing"},
                             {"tsRecurringInvoices", "Recurring Invoices"},
                             {"tsLinkedWarranties", "Linked Warranties"},
                             {"tsEquipment", "Equipment"},
                             {"tsMaintenanceHistory", "Maintenance History"}};
    for (int i = 0; i < 6; ++i)
        common::PlaceDetailRowsInTab(*this, i, pcPlanning, QLatin1String(tabs[i][0]), QLatin1String(tabs[i][1]));
    planningView(Maintenance)->setTag(8013);
    // Placed directly behind the detail page wherever that stands. The doubled ampersand shows as
    // one; a single one would mark a shortcut letter.
    pcMaster->insertTab(pcMaster->indexOf(tsEntry) + 1, tsPlanning, QStringLiteral("Planning && History"));
}

void TfrmCustomerAssets::buildHistory()
{
    // A database that says which columns its procedure returns lists
    // those; otherwise the columns the screen knows.
    QString select = QStringLiteral(
        "select ORDERNUMBER, JOBTYPE, ORDERDATE, ORDERSTATUS, ACTUALORDERCOST, TOBEINVOICEDNETTAMOUNT, "
        "ORIGINALORDERCOST, INVOICEDNETTAMOUNT, SYSUNIQUEID, CURRENTREADINGDATE, CURRENTREADINGVALUE "
        "FROM RETURN_JOBSFORASSET(:CUSTASSETNAME)");
    // The built-in select stays in force unless the database offers RETURN_SPOUTPUTS and it
    // returns a non-blank list. The returned text goes straight into the select as the column
    // list, so it has to be a valid one, separated by commas.
    core::RunHandler([&] {
        if (!core::StoredProcedureExists(QStringLiteral("RETURN_SPOUTPUTS")))
            return;
        const QString outputs = core::GetStoredProcOutputParams(QStringLiteral("RETURN_JOBSFORASSET")).trimmed();
        if (!outputs.isEmpty())
            select = QStringLiteral("select ") + outputs + QStringLiteral(" FROM RETURN_JOBSFORASSET(:CUSTASSETNAME)");
    });
    // The rows come from a procedure and not from a table, so no key fields are named, and the
    // grid below starts no editing.
    qryDetailLines_ = addDataSet(QStringLiteral("qryDetailLines_"), {.selectSql = select, .keyFields = {}});
    auto *frame = new QGroupBox(QStringLiteral("History"), gbHistory);
    frame->setObjectName(QStringLiteral("gbJobHistory"));
    auto *layout = new QVBoxLayout(frame);
    GridHistory = new ui::TGrid(QStringLiteral("GridHistory"), frame);
    DBHistoryView = GridHistory->addTableView(QStringLiteral("DBHistoryView"));
    DBHistoryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBHistoryView->setTag(8006);
    for (const ColumnDecl &c : QList<ColumnDecl>{{"ORDERNUMBER", "Order No", 90},
                                                 {"JOBTYPE", "Order Type", 100},
                                                 {"ORDERDATE", "Order Date", 90},
                                                 {"ORDERSTATUS", "Status", 90},
                                                 {"ACTUALORDERCOST", "Actual Cost", 100},
                                                 {"TOBEINVOICEDNETTAMOUNT", "To be Invoiced", 100},
                                                 {"ORIGINALORDERCOST", "Planned Cost", 100},
                                                 {"INVOICEDNETTAMOUNT", "Invoiced Nett Value", 110},
                                                 {"CURRENTREADINGDATE", "Reading Date", 90},
                                                 {"CURRENTREADINGVALUE", "Reading Value", 90}})
        DBHistoryView->addColumn(c.field, c.caption, c.width)->readOnly = true;
    DBHistoryView->setDataSet(qryDetailLines_);
    layout->addWidget(GridHistory, 1);
    // The cast is not checked at run time. It holds because buildPlanning put the tab control into
    // a splitter, so the history lands beneath the tabs with a movable divider between them.
    static_cast<QSplitter *>(pcPlanning->parentWidget())->addWidget(frame);
    watchPendingChanges(qryDetailLines_);
}

void TfrmCustomerAssets::buildHierarchy()
{
    tvHierarchy = common::AddHierarchyTreePage(pcMaster, tsHierarchy);
}

void TfrmCustomerAssets::planningDefaults()
{
    // Adds defaults without losing the handler already on the dataset. That handler is copied, run
    // first when there is one, and followed by the new defaults, which can therefore build on what
    // it set or override it. A plain assignment to onNewRecord would drop it.
    const auto chain = [](db::SqlDataSet *rows, std::function<void(db::DataSet &)> more) {
        auto links = rows->onNewRecord;
        rows->onNewRecord = [links, more](db::DataSet &row) {
            if (links)
                links(row);
            more(row);
        };
    };
    // The contact is copied from the asset as a starting value; a later change on the asset does
    // not reach rows already made.
    chain(planningRows(Planned), [this](db::DataSet &row) {
        row.fieldByName(QStringLiteral("PLANNEDDATE")).setValue(QDate::currentDate());
        row.fieldByName(QStringLiteral("REMINDERCONTACTNAME"))
            .setValue(common::EntryText(qryMasterEntry_, QStringLiteral("REMINDERCONTACTNAME")));
    });
    // Only ticking sets the date. Taking the tick away leaves the old date, and ticking again
    // replaces it with today's.
    planningRows(Planned)->onFieldChange = [](db::DataSet &row, db::Field &f) {
        if (f.name() == QLatin1String("REMINDERSENT") && f.asBool())
            row.fieldByName(QStringLiteral("REMINDERDATE")).setValue(QDate::currentDate());
    };
    chain(planningRows(Recurring), [](db::DataSet &row) {
        row.fieldByName(QStringLiteral("LASTRECURRINGDATE")).setValue(QDate::currentDate());
    });
    // The number is asked for at the moment the row is made, for the asset in the entry, so each
    // asset counts its equipment separately.
    chain(planningRows(Equipment), [this](db::DataSet &row) {
        row.fieldByName(QStringLiteral("EQUIPMENTSEQUENCE"))
            .setValue(common::GetNextEquipmentSequence(common::EntryText(qryMasterEntry_, kName)));
    });
    // What a rule gives may be planned services: they are read again.
    const auto reopenPlanned = [this](db::DataSet &) {
        common::RefreshDataSet(*planningRows(Planned), false, false, true);
        updateActions();
    };
    planningRows(Recurring)->afterPost = reopenPlanned;
    planningRows(Recurring)->afterDelete = reopenPlanned;
    // The recurring rows are left out on purpose: they have just been given reopenPlanned for
    // deletion, which updates the actions too, and a second assignment would replace it.
    for (PlanningTab tab : {Planned, Warranties, Equipment})
        planningRows(tab)->afterDelete = [this](db::DataSet &) { updateActions(); };
    // The warranty's own columns show once the link is stored.
    planningRows(Warranties)->afterPost = [](db::DataSet &row) { static_cast<db::SqlDataSet &>(row).refreshRecord(); };
}

// Gives the tab in front, or -1 while another page is shown. The pointers are tested because the
// question can come before the pages are built. Callers may treat zero and above as a PlanningTab,
// since the tabs were added in that order.
int TfrmCustomerAssets::planningTabShown() const
{
    if (!pcMaster || pcMaster->currentWidget() != tsPlanning || !pcPlanning)
        return -1;
    return pcPlanning->currentIndex();
}

// Directs the record commands to the rows of the tab in front while planning is shown, and to
// whatever the base class chooses on the other pages.
db::SqlDataSet *TfrmCustomerAssets::actionDataSet() const
{
    const int tab = planningTabShown();
    if (tab >= 0)
        return planningRows(PlanningTab(tab));
    return TRecordScreen::actionDataSet();
}

void TfrmCustomerAssets::updateActions()
{
    // The base class decides first; the lines below only take commands away, so calling it last
    // could enable them again.
    TRecordScreen::updateActions();
    // The actions may not exist yet when this is first called.
    if (!acAdd)
        return;
    const int tab = planningTabShown();
    // The invoices and the maintenance history are kept elsewhere: no
    // record commands for them here.
    const bool noCommands = tab == RecurringInvoices || tab == Maintenance;
    // Visibility is set both ways, so the commands return on the next tab that allows them.
    // Enabling is only withdrawn here and otherwise stays as the base class left it. Off the
    // planning page the tab is -1, which matches neither case, and the commands remain visible.
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        a->setVisible(!noCommands);
        if (noCommands)
            a->setEnabled(false);
    }
    // An asset is deleted from the list, not from its detail page, and the tree offers no row to
    // delete.
    if (pcMaster->currentWidget() == tsEntry || pcMaster->currentWidget() == tsHierarchy)
        acDelete->setEnabled(false);
}

bool TfrmCustomerAssets::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // No asset, no pages of one, unless one is being made.
    if (Shown != tsList && !common::DataSetHasRows(*qryMaster_)
        && qryMasterEntry_->state() != db::DataSetState::Insert)
        return false;
    // All tabs are gone through, not just the one in front, because a row may have been left
    // unfinished on a tab the user has since turned away from.
    if (Left == tsPlanning) {
        for (int i = 0; i < pcPlanning->count(); ++i) {
            db::SqlDataSet *rows = planningRows(PlanningTab(i));
            if (!rows->isEditing())
                continue;
            core::RunHandler([&] { common::PostDataSetWithRetry(*rows); });
            // Still editing means the post did not go through. Returning false keeps the user on
            // the planning page with the row as typed; tabs before this one may already have been
            // posted.
            if (rows->isEditing())
                return false;
        }
        if (qryDetailLines_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryDetailLines_); });
    }
    // Asked last, once the planning rows are settled, and its answer decides whether the page
    // turns.
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmCustomerAssets::pageTurned()
{
    QWidget *shown = pcMaster->currentWidget();
    // The tab control can report a change that ends on the same page, for instance after a refused
    // turn. Loading again would then be wasted and would throw the user back to the first tab.
    if (shown == m_pageBefore)
        return;
    m_pageBefore = shown;
    // Each real page turn resets planning to its first tab, so the page opens on planned servicing
    // whatever was in front before.
    pcPlanning->setCurrentIndex(Planned);
    if (shown == tsPlanning)
        openPlanning();
    if (shown == tsHierarchy)
        fillHierarchy();
    // Comes last because the commands depend on both the page and the tab now shown.
    updateActions();
}

void TfrmCustomerAssets::openPlanning()
{
    // Gives, for an active asset named PUMP-1, "Asset No: PUMP-1 [Active]".
    gbHistory->setTitle(QStringLiteral("Asset No: ") + common::EntryText(qryMasterEntry_, kName) + QStringLiteral(" [")
                        + common::EntryText(qryMasterEntry_, QStringLiteral("CUSTASSETSTATUS")) + QStringLiteral("]"));
    core::RunHandler([this] {
        // The history query takes its parameter when it is opened, so it is closed, given the
        // asset's name and opened again. This happens on each turn to the page, which also brings
        // in orders made since the last visit.
        qryDetailLines_->close();
        qryDetailLines_->setParam(kName, common::EntryText(qryMasterEntry_, kName));
        qryDetailLines_->open();
    });
}

void TfrmCustomerAssets::fillHierarchy()
{
    core::RunHandler([this] {
        // The list's row is used here and not the entry, with an empty name when the list is
        // closed or has no current row.
        const QString name = qryMaster_->isActive() && qryMaster_->recNo() >= 0
            ? qryMaster_->fieldByName(kName).asString()
            : QString();
        // Cleared before the name is tested, so that the tree of the asset shown earlier does not
        // remain when there is none now.
        tvHierarchy->clear();
        if (name.trimmed().isEmpty())
            return;
        common::HierarchyTreeDecl decl;
        // No condition is written here: the parent and child columns are named separately below,
        // so that the tree can be followed from level to level.
        decl.selectSql = QStringLiteral("Select CHILDASSETNAME,CHILDASSETDESCRIPTION from CUSTASSETHIERARCHY");
        decl.childKeyField = QStringLiteral("CHILDASSETNAME");
        decl.parentKeyField = kName;
        common::FillHierarchyTree(tvHierarchy, name, name, decl);
        common::ColourTreeLevels(tvHierarchy);
    });
}

void TfrmCustomerAssets::GotoOrder()
{
    core::RunHandler([this] {
        // Does nothing unless the program's own action for job orders is enabled, so this way in
        // opens no more than the main menu would. The history must also have a row to read the
        // number from.
        if (!common::MainActionEnabled(QStringLiteral("acJobOrders")) || !qryDetailLines_->isActive()
            || qryDetailLines_->isEmpty())
            return;
        const QString number = common::EntryText(qryDetailLines_, QStringLiteral("ORDERNUMBER"));
        if (!number.trimmed().isEmpty())
            core::CallOpenRoutine(QStringLiteral("ShowJobOrders"), {number});
    });
}

void TfrmCustomerAssets::GotoDataSheet()
{
    core::RunHandler([this] {
        db::SqlDataSet *rows = planningRows(Maintenance);
        if (!common::MainActionEnabled(QStringLiteral("acMobilityServiceSheets")) || !rows->isActive()
            || rows->isEmpty())
            return;
        // Passed on as a variant and tested for null, since a maintenance row need not have come
        // from a service sheet. It goes in third place in the call, after two blank arguments.
        const QVariant sheet = rows->fieldByName(QStringLiteral("SERVICEID")).value();
        if (!db::isNullValue(sheet))
            core::CallOpenRoutine(QStringLiteral("ShowDataSheets"), {QString(), QString(), sheet});
    });
}

void TfrmCustomerAssets::runServicePlans()
{
    core::RunHandler([this] {
        // Saved first, since the plans are made for the stored asset and customer and not for what
        // is still being typed.
        if (!saveEntry() || qryMasterEntry_->recNo() < 0)
            return;
        core::CallOpenRoutine(QStringLiteral("ShowBatchServicePlans"),
                              {common::EntryText(qryMasterEntry_, kName), common::EntryText(qryMasterEntry_, kCustomer)});
        // The batch may have added planned services for this asset, so they are read again once
        // the routine returns.
        common::RefreshDataSet(*planningRows(Planned), false, false, true);
        updateActions();
    });
}

TfrmCustomerAssets::~TfrmCustomerAssets() = default;

// Only stores the request; positionOnRequest acts on it when the form is shown, so this has to be
// called before that. The lookup state is read now as well, so later changes to the shared run
// state do not alter which customer this screen works for.
void TfrmCustomerAssets::setOpenRequest(const QString &Customer, const QString &AssetName)
{
    m_requestCustomer = Customer.trimmed();
    m_requestAsset = AssetName.trimmed();
    const core::RunState &r = core::run();
    // Both are needed: a request that is still pending and an edit that still exists to take the
    // answer.
    m_fromLookup = r.LookupReturnPending && r.LookupReturnEdit;
    m_presetCustomer = m_fromLookup ? r.LookupReturnCustomer.trimmed() : QString();
}

// Returns exactly one argument in either case. With no current row it is a null value, which the
// reading screens take as no asset chosen. The casts give both datasets the common type that the
// conditional expression needs.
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
    // Copied and then cleared, so the request is served once and a later showing of the form does
    // not jump back to the same asset.
    const QString asset = m_requestAsset;
    const QString customer = m_requestCustomer;
    m_requestAsset.clear();
    m_requestCustomer.clear();
    if (asset.isEmpty())
        return;
    // Without a customer the name alone has to do, and locateCode takes over.
    if (customer.isEmpty()) {
        locateCode(asset);
        return;
    }
    // With a customer given, the asset is found through its row id, so that an asset of that name
    // belonging to someone else is not opened. An id of 0 means there is none. An inactive asset
    // may have an id and yet be missing from the filtered list; the screen then stays where it is.
    const qlonglong id = CustomerAssetIdOf(customer, asset);
    if (id != 0 && qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), id)) {
        // The entry is moved to the found row before the page is turned, so the detail page comes
        // up on the requested asset and not on the previous one.
        entryFollowsList();
        pcMaster->setCurrentWidget(tsEntry);
    }
}

void TfrmCustomerAssets::locateAsset(const QString &AssetName)
{
    // A blank name leaves the screen on the asset it already shows.
    if (!AssetName.trimmed().isEmpty())
        locateCode(AssetName);
}

void TfrmCustomerAssets::acAddExecute()
{
    const int tab = planningTabShown();
    // Off the planning page, adding means a new asset, which the base class handles through
    // askNewCode.
    if (tab < 0) {
        TRecordScreen::acAddExecute();
        return;
    }
    // The same two tabs for which updateActions hides the commands. They are tested again because
    // the method can be reached without the button.
    if (tab == RecurringInvoices || tab == Maintenance)
        return;
    db::SqlDataSet *rows = planningRows(PlanningTab(tab));
    // The asset itself is saved through the callback first: a planning row is linked by the
    // asset's name, and an unsaved asset could still be cancelled and leave the row without an
    // owner.
    AppendRecordRow(*qryMasterEntry_, *rows, [this] { return saveEntry(); });
    planningView(PlanningTab(tab))->setFocus();
}

bool TfrmCustomerAssets::validateEntry(db::DataSet &entry)
{
    // The planning rows and other datasets are checked by the base class alone; the asset rules
    // apply to the entry only.
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    // The general checks go first, so the asset rules are not consulted for an entry that has
    // already been turned down.
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // An empty text means accepted. Otherwise the text is the reason, and the entry is refused
    // even when no warning routine is set to show it.
    const QString why = CustomerAssetRefusal(entry);
    if (why.isEmpty())
        return true;
    if (dataContext().showWarning)
        dataContext().showWarning(why);
    return false;
}

void TfrmCustomerAssets::recordShown()
{
    // Follows the dataset's state, so the name opens for a new asset and closes as soon as the
    // post has ended the insert.
    if (QWidget *name = component<QWidget>(QStringLiteral("edtAssetName")))
        name->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert);
    // The rules are tested first because a record may be shown before they have been set up.
    if (rules())
        rules()->apply();
    // An asset being edited still counts as stored; one being inserted does not, as there is
    // nothing in the database yet that tracking could refer to.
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
        // A closed or cancelled lookup leaves the text blank, and the location already entered is
        // then kept.
        if (chosen.trimmed().isEmpty())
            return;
        // A field can be set only while the dataset is editing. This comes after the choice, so
        // merely looking through the locations does not mark the asset as changed.
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("CUSTASSETLOCATION")).setValue(chosen);
    });
}

void TfrmCustomerAssets::closeEvent(QCloseEvent *event)
{
    // The base class may refuse to close. The lookup must then go on waiting, so nothing in the
    // run state is touched before the answer is known.
    TRecordScreen::closeEvent(event);
    if (!event->isAccepted())
        return;
    // An asset made for the lookup that opened the screen goes back to it
    // when it is that lookup's customer's.
    core::RunState &r = core::run();
    const QString name = common::EntryText(qryMasterEntry_, kName);
    // Four conditions guard the return: an asset was begun here, a lookup opened the screen, the
    // entry has a name, and its customer is still the lookup's. If the lookup was for customer
    // C100 and the asset was then changed to C200, nothing is handed back.
    if (m_assetCreated && m_fromLookup && !name.isEmpty()
        && common::EntryText(qryMasterEntry_, kCustomer) == m_presetCustomer) {
        // The edit is named first and its value second. The cast gives null when the waiting
        // control is gone or is of another type.
        common::SetPendingButtonEdit(qobject_cast<ui::TButtonEdit *>(r.LookupReturnEdit.data()));
        common::SetPendingButtonEditValue(name);
        r.LookupReturnAssetAdded = true;
    }
    // The request ends here whether or not an asset went back, so the next screen opened is not
    // taken for the lookup's. A screen that was not opened from a lookup leaves the state alone,
    // as it may belong to another one.
    if (m_fromLookup) {
        r.LookupReturnPending = false;
        r.LookupReturnEdit = nullptr;
    }
}

void ShowCustomerAssets(const QString &Customer, const QString &AssetName)
{
    // Of the two callbacks, one moves a screen by asset name alone, and the other leaves customer
    // and name with the form for formShow to use.
    common::OpenScreen<TfrmCustomerAssets>(
        frmCustomerAssets, [&](TfrmCustomerAssets &f) { f.locateAsset(AssetName); },
        [&](TfrmCustomerAssets &f) { f.setOpenRequest(Customer, AssetName); });
}

void RegisterCustomerAssetScreens()
{
    // (customer, asset name): either may be blank.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerAssets"), [](const QVariantList &args) {
        // Arguments left out arrive as empty text, because value() gives an invalid variant past
        // the end of the list.
        ShowCustomerAssets(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace crm
