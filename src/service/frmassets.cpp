/*
 * Keeps the company's assets, the RESOURCEMASTER rows of type 'Asset', on a list with an entry
 * page, with their capabilities as detail rows and their job orders on a history page. A
 * specification built before the base screen exists declares the queries, controls, links and
 * defaults; the constructor then finds the controls by name and places the capability rows. Saves
 * pass through validateEntry, which asks CompanyAssetRefusal and writes the picture. Page and tab
 * changes first post a pending capability row and stay put if it is refused. The flags
 * m_showingRecord and m_inserted separate the screen's own updates from the user's.
 */
#include "service/frmassets.h"

#include "common/datasetops.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "documents/assignmentprocs.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "crm/partyfields.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

// The one open screen, handed to OpenScreen by ShowAssets; a QPointer turns null by itself when
// the screen is destroyed, so no stale pointer stays behind.
QPointer<TfrmAssets> frmAssets;

const QString kName = QStringLiteral("RESOURCENAME");
const QString kDetailTabs = QStringLiteral("pcAssetDetails");
const QString kPurchaseValue = QStringLiteral("ASSETPURCHASEVALUE");
const QString kServiceAsset = QStringLiteral("LINKEDCUSTASSETNAME");
// The employees' pictures come first in the resource picture list.
constexpr int kAssetPictureOffset = 7;

// Gives the reason an asset may not be set inactive, or an empty string when it may. Only the
// exact status "InActive" is tested, so other statuses pass without a query.
QString activeOnlyBookedRefusal(db::DataSet &Entry)
{
    if (Entry.fieldByName(QStringLiteral("RESOURCESTATUS")).asString() != QLatin1String("InActive"))
        return QString();
    const QVariant id = Entry.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // An asset without a key has not been stored yet, so no event can refer to it.
    if (db::isNullValue(id))
        return QString();
    // An event books the asset by its single resource key or by its list
    // of resource keys ("101,205"); either counts.
    core::companyReadTransaction()->ensureStarted();
    // The list is stripped of blanks and wrapped in commas so that only whole keys match: "101,
    // 205" becomes ",101,205,", which contains ",101," but not ",10,". Events whose ACTIVITYSTATE
    // is 0 or null do not count.
    const QVariant booked = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 1 from ACTIVITYMASTER where coalesce(ACTIVITYSTATE, 0) <> 0 "
                       "and (ACTIVITYRESOURCEID = :ID or (',' || replace(coalesce(ACTIVITYRESOURCEIDS, ''), ' ', '') "
                       "|| ',') containing (',' || cast(:ID as varchar(20)) || ','))"),
        {{QStringLiteral("ID"), id.toLongLong()}}, core::companyReadTransaction());
    return booked.isValid() && !booked.isNull()
        ? QStringLiteral("Sorry - There are existing Activity records with this Asset, you may not change the Status")
        : QString();
}

// Names are shared by all resources, not just assets, so an employee's name blocks an asset too.
// An empty result means the name is free.
QString nameTakenRefusal(const QString &Name)
{
    // The exact name first, then any letter case: the type of the resource
    // holding it says which message.
    core::companyReadTransaction()->ensureStarted();
    // The exact match has to run first: if "Van 1" is an asset and "VAN 1" an employee, typing
    // "Van 1" must report the asset, which the second query alone could not ensure. The coalesce
    // keeps a row without a type distinct from no row at all.
    for (const char *sql :
         {"select first 1 coalesce(RESOURCETYPE, '') from RESOURCEMASTER where RESOURCENAME = :N",
          "select first 1 coalesce(RESOURCETYPE, '') from RESOURCEMASTER where upper(RESOURCENAME) = upper(:N)"}) {
        const QVariant type = db::selectValue(core::companyDatabase(), QLatin1String(sql),
                                              {{QStringLiteral("N"), Name}}, core::companyReadTransaction());
        if (!type.isValid() || type.isNull())
            continue;
        // Whatever is not exactly "Asset", an empty type included, gets the employee message.
        return type.toString() == QLatin1String("Asset")
            ? QStringLiteral("Sorry - Duplicate Asset Names are not allowed")
            : QStringLiteral("Sorry - An Exisiting Employee is using this name");
    }
    return QString();
}

// Capabilities hang on the asset's name, not on its key: ASSETNAME in the detail table is matched
// with RESOURCENAME of the entry. With placedByScreen set, the constructor has to put the frame on
// its tab.
common::DetailRowsDecl assetCapabilityRows()
{
    return {.dataSet = QStringLiteral("qryCapabilities_"),
            .table = QStringLiteral("ASSETCAPABILITIES"),
            .linkFields = {QStringLiteral("ASSETNAME")},
            .orderBy = QStringLiteral("CAPABILITYNAME"),
            .columns = {common::SubformLookupColumn("CAPABILITYNAME", "Capability Name", 1209, 180),
                        {"CAPABILITYEXPIRES", "Capability Expires", 110},
                        common::SubformDateColumn("EXPIRYDATE", "Capability Expiry", 110),
                        {"CAPABILITYREFERENCE", "Reference", 220}},
            .frame = QStringLiteral("gbCapabilities"),
            .caption = QStringLiteral("Capabilities"),
            .grid = QStringLiteral("GridCapabilities"),
            .view = QStringLiteral("DBCapabilitiesView"),
            .ownerFields = {kName},
            .placedByScreen = true};
}

} // namespace

// Turns a position in the asset picture list into the number kept in RESOURCEIMAGEID: 0 becomes 7
// and 2 becomes 9.
int AssetPictureToStored(int PictureIndex)
{
    return PictureIndex + kAssetPictureOffset;
}

// The way back, where 9 gives 2. Numbers below the offset, such as 0 for an asset without a
// picture or 3 from the employees' range, give the first asset picture instead of a negative
// index.
int StoredToAssetPicture(int Stored)
{
    return qMax(0, Stored - kAssetPictureOffset);
}

// An empty result lets the asset be stored. The first refusal found is the one returned: the
// booked status, then a missing name, then a taken one.
QString CompanyAssetRefusal(db::DataSet &Entry)
{
    if (const QString why = activeOnlyBookedRefusal(Entry); !why.isEmpty())
        return why;
    const QString name = Entry.fieldByName(kName).asString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter an Asset Name");
    // Only a new row is checked for a taken name, because a stored asset would find itself in the
    // query. This relies on edtAssetName being enabled for new assets only, as the rules in
    // assetSpec declare.
    if (Entry.state() == db::DataSetState::Insert)
        return nameTakenRefusal(name);
    return QString();
}

// Returns the text the database work left in the message, trimmed; createServiceAsset takes an
// empty one as success.
QString CreateServiceAsset(const QString &AssetName, const QString &ServicePlan)
{
    QString message;
    documents::CreateServiceAsset(AssetName, ServicePlan, message);
    // A commit is made only if the read transaction is running, and retaining keeps it open for
    // the queries that follow on it.
    if (core::companyReadTransaction()->inTransaction())
        core::companyReadTransaction()->commitRetaining();
    return message.trimmed();
}

// Runs while the base class's constructor arguments are being evaluated, so no data set or control
// exists yet. Members may be used here only inside lambdas that run later, as the customer assets
// link does.
common::RecordScreenSpec TfrmAssets::assetSpec()
{
    common::RecordScreenSpec s{.formName = "frmAssets", .caption = "Company Assets", .codeField = kName};
    ScreenDeclaration &d = s.list;
    d.master = {.selectSql = "select * from RESOURCEMASTER where RESOURCETYPE='Asset' "
                             "order by RESOURCETYPE, RESOURCENAME",
                .description = "GoFirst"};
    // The entry reads a single row by key, while the list reads all assets. CURRENTASSETSITE is
    // shown on the page but declared read-only here, so it is not part of what the entry edits.
    d.entry = {.selectSql = "select * from RESOURCEMASTER where SYSUNIQUEID=:SYSUNIQUEID",
               .updateTable = "RESOURCEMASTER", .readOnlyFields = {"POSPWORD", "CURRENTASSETSITE"}};
    d.listColumns = {{"RESOURCENAME", "Asset Name", 160}, {"RESOURCENUMBER", "Asset Number", 110},
                     {"ASSETTYPE", "Asset Type", 120},    {"RESOURCESTATUS", "Status", 80},
                     {"ASSETDESCRIPTION", "Description", 260}};
    d.statusCaption = QStringLiteral("Include In-Active Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // Keeps inactive assets out of the list; the list's query already has a where clause, so
    // further conditions are joined to it with "and".
    d.statusCondition = QStringLiteral("RESOURCESTATUS<>'InActive'");
    d.searchConnector = QStringLiteral("and");

    // Pages that name kDetailTabs become tabs of that one control, in this order; the constructor
    // takes its first tab as the notes. The capabilities page has no groups because its grid is
    // moved in afterwards. Control names here are the keys for the component calls elsewhere in
    // the code, so rename both together.
    s.detail.pages = {
        {.name = "pnlAsset", .groups = {{.name = "grpAsset", .caption = "Asset", .columns = 3, .fields = {
             {.name = "edtAssetName", .field = "RESOURCENAME", .caption = "Asset Name", .maxLength = 50},
             comboField("cbxStatus", "RESOURCESTATUS", "Status", "ACTIVE_INACTIVE"),
             editField("edtAssetNumber", "RESOURCENUMBER", "Asset Number", 30),
             lookupField("edtAssetType", "ASSETTYPE", "Asset Type", 1041),
             editField("edtDescription", "ASSETDESCRIPTION", "Description", 255),
             lookupField("edtSiteName", "ASSETSITENAME", "Site Name", 1018),
             lookupField("edtDepartment", "DEPARTMENTCODE", "Department Code", 1039),
             editField("edtLocation", "ASSETLOCATION", "Physical Location", 100),
             readOnlyField("edtCurrentSite", "CURRENTASSETSITE", "Asset currently at"),
             buttonField("btnAssetTracking", "Asset Tracking")}}}},
        {.name = "pnlPurchase", .groups = {{.name = "grpPurchase", .caption = "Purchase and Warranty", .columns = 3,
             .fields = {
             fieldOf(FieldKind::Date, "edtPurchaseDate", "ASSETPURCHASEDATE", "Purchase Date"),
             editField("edtSupplier", "ASSETSUPPLIER", "Supplier", 50),
             editField("edtPurchaseNumber", "ASSETPURCHASEORDER", "Purchase Number", 50),
             editField("edtOriginalValue", "ASSETPURCHASEVALUE", "Original Value"),
             checkField("chbxWarrantyApplies", "ASSETWARRANTYAPPLIES", "Supplier Warranty Applies"),
             editField("edtWarrantyReference", "EMERGENCYPHONE1", "Warranty Reference", 30),
             fieldOf(FieldKind::Date, "edtWarrantyExpiry", "ASSETWARRANTYEXPIRY", "Warranty Expiry")}}}},
        {.name = "pnlScheduling", .groups = {{.name = "grpScheduling", .caption = "Scheduling and Servicing",
             .columns = 3, .fields = {
             lookupField("edtReminderUser", "REMINDERUSERNAME", "Default User for Reminders", 1123),
             checkField("chbxNoScheduling", "NOSCHEDULING", "No Scheduling"),
             fieldOf(FieldKind::Spin, "speCalendarOrder", "CALENDARORDER", "Calendar Order"),
             fieldOf(FieldKind::Spin, "speNoOfResources", "NOOFRESOURCES", "Qty"),
             editField("edtMaxWeight", "MAXWEIGHT", "Maximum Weight"),
             editField("edtMaxVolume", "MAXVOLUME", "Maximum Volume"),
             fieldOf(FieldKind::Spin, "speAssignmentPriority", "ASSIGNMENTPRIORITY", "Assignment Priority"),
             lookupField("edtServiceAsset", "LINKEDCUSTASSETNAME", "Service Asset", 1055),
             buttonField("btnCreateServiceAsset", "Create Service Asset")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = kDetailTabs, .groups = {{.fields = {
             fieldOf(FieldKind::Memo, "memNotes", "RESOURCENOTES")}}}},
        {.name = "tsCapabilities", .caption = "Capabilities", .tabs = kDetailTabs, .groups = {}},
        {.name = "tsAdditional", .caption = "Additional Fields", .tabs = kDetailTabs, .groups = {{.fields = {
             fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", {})}}}},
    };
    s.additionalModule = QStringLiteral("Company Assets");
    s.storeName = QStringLiteral("CompanyAssets");
    s.reportsAction = QStringLiteral("acBTNCompanyAssetsReports");
    s.reportsMenu = QStringLiteral("pumnuCompanyAssetsReports");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    // The name is the link to capabilities, history and picture lookup, so it can be typed only
    // while the asset is new. The two warranty fields follow the warranty check box.
    s.rules = {enabledWhileNew({"edtAssetName"}),
               enabledWhileSet({"edtWarrantyExpiry", "edtWarrantyReference"}, "ASSETWARRANTYAPPLIES")};
    // Builds links to the routines shared by several kinds of record, which need the kind before
    // the code. For an asset "Van 1" the images link passes "Company Asset", "Van 1", 0, and the
    // documents link stops after the name.
    const auto kindLink = [](const char *action, const char *caption, const char *routine, bool withLine) {
        common::LinkAction l{.action = QLatin1String(action), .caption = QLatin1String(caption),
                             .routine = QLatin1String(routine)};
        l.arguments = [withLine](const QString &code) {
            QVariantList args{QStringLiteral("Company Asset"), code};
            if (withLine)
                args << 0;
            return args;
        };
        return l;
    };
    s.links = {
        common::OpenLink("acCompanyAssetProperties", "Company Asset Properties", "ShowCompanyAssetProperties"),
        kindLink("acCompanyAssetDocs", "Company Asset Documents", "ViewDocuments", false),
        kindLink("acCompanyAssetImages", "Company Asset Images", "ViewImages", true),
        kindLink("acCompanyAssetHistoryNotes", "Company Asset History Notes", "ShowHistoryNotes", false),
        common::OpenLink("acCompanyAssetTracking", "Company Asset Tracking", "ShowCompanyAssetTracking"),
        common::OpenLink("acAssetQuantities", "Asset Quantities", "ShowQuantities",
                         [](const QString &code) { return QVariantList{1, code}; }),
    };
    // The customer asset of the entry's link, not of the list's row.
    common::LinkAction customerAssets = common::OpenLink(
        "acCustomerAssets", "Customer Assets", "ShowCustomerAssets",
        [this](const QString &) { return QVariantList{QString(), common::EntryText(qryMasterEntry_, kServiceAsset)}; });
    // Left out of the menu but still registered among the links, so it can be run by its action
    // name.
    customerAssets.inMenu = false;
    s.links << customerAssets;
    // Without the type 'Asset' a new row would never appear in the list, whose query filters on
    // it. The picture starts at the first one, stored as 7.
    s.defaults = [](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Asset"));
        e.fieldByName(QStringLiteral("RESOURCESTATUS")).setValue(QStringLiteral("Active"));
        e.fieldByName(QStringLiteral("ASSETWARRANTYAPPLIES")).setValue(false);
        e.fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(AssetPictureToStored(0));
    };
    s.detailRows = {assetCapabilityRows()};
    return s;
}

// Order matters here: the tabs and buttons are looked up before the capability frame is placed on
// its tab, and the handlers are connected once the pictures and the history page exist.
TfrmAssets::TfrmAssets(QWidget *parent) : TRecordScreen(assetSpec(), parent)
{
    resize(1120, 780);
    pcAssetDetails = component<QTabWidget>(kDetailTabs);
    tsNotes = pcAssetDetails->widget(0);
    tsCapabilities = component<QWidget>(QStringLiteral("tsCapabilities"));
    tsAdditional = component<QWidget>(QStringLiteral("tsAdditional"));
    btnCreateServiceAsset = component<QPushButton>(QStringLiteral("btnCreateServiceAsset"));
    btnAssetTracking = component<QPushButton>(QStringLiteral("btnAssetTracking"));

    QWidget *frame = detailRowsFrame(0);
    frame->setParent(tsCapabilities);
    // A widget can have only one layout, so a new one is made only if the page has none. The cast
    // below expects a vertical box layout.
    if (!tsCapabilities->layout())
        new QVBoxLayout(tsCapabilities);
    static_cast<QVBoxLayout *>(tsCapabilities->layout())->insertWidget(0, frame, 1);
    if (TGridColumn *c = capabilitiesView()->columnByFieldName(QStringLiteral("CAPABILITYEXPIRES")))
        c->properties.kind = EditorKind::CheckBox;
    // Lets the actions and the pending-change watch take in the capability rows as well as the
    // entry; deleting a row refreshes the actions because the last one may be gone.
    followActionDataSet(capabilities());
    watchPendingChanges(capabilities());
    capabilities()->afterDelete = [this](db::DataSet &) { updateActions(); };

    buildPictures();
    buildHistory();

    // The filter notes the value when the box gets the focus and checks it when the box loses it.
    if (auto *value = component<QWidget>(QStringLiteral("edtOriginalValue")))
        value->installEventFilter(this);
    // The signal comes after the tab has changed, so "not shown but still editing" means the
    // capabilities were just left.
    connect(pcAssetDetails, &QTabWidget::currentChanged, this, [this] {
        // Leaving "Capabilities" stores its pending row; a refused row keeps it.
        if (!capabilitiesShown() && capabilities()->isEditing()) {
            core::RunHandler([&] { common::PostDataSetWithRetry(*capabilities()); });
            // A refused post is recognised by the data set still being in edit, not by a return
            // value. The signals are blocked so that going back to the tab does not start this
            // handler again.
            if (capabilities()->isEditing()) {
                const QSignalBlocker block(pcAssetDetails);
                pcAssetDetails->setCurrentWidget(tsCapabilities);
            }
        }
        updateActions();
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageTurned(); });
    // The text typed before the cursor in the service asset box seeds the choice of a plan. A
    // pickServicePlan function, when set, replaces the lookup window.
    connect(btnCreateServiceAsset, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            QString typed;
            common::GetTextBeforeCursor(component<QLineEdit>(QStringLiteral("edtServiceAsset")), typed);
            createServiceAsset(pickServicePlan ? pickServicePlan(typed) : common::GetLookupValue(1080, typed));
        });
    });
    connect(btnAssetTracking, &QPushButton::clicked, this, [this] { runLink(QStringLiteral("acCompanyAssetTracking")); });
    // The refresh in createServiceAsset rereads the entry with this query, made from the entry's
    // own select.
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    // The page the screen starts on, so that pageTurned has something to compare the first change
    // with.
    m_pageBefore = pcMaster->currentWidget();
}

TfrmAssets::~TfrmAssets() = default;

// The position in the names is what gets stored, plus the offset: Van is 7 and Room is 14.
// Inserting or reordering names would change the picture of assets already stored; new ones belong
// at the end.
void TfrmAssets::buildPictures()
{
    // The asset pictures of the assignment board, by index: a vehicle body
    // in one colour each.
    const QStringList names = {QStringLiteral("Van"),     QStringLiteral("Truck"), QStringLiteral("Trailer"),
                               QStringLiteral("Crane"),   QStringLiteral("Machine"), QStringLiteral("Tool"),
                               QStringLiteral("Equipment"), QStringLiteral("Room")};
    // The body is filled with whatever brush the painter already has; only the wheels set their
    // own.
    const auto vehicle = [](QPainter &g) {
        g.drawRoundedRect(QRectF(2, 6, 20, 11), 2, 2);
        g.setBrush(Qt::black);
        g.drawEllipse(QRectF(4, 15, 6, 6));
        g.drawEllipse(QRectF(14, 15, 6, 6));
    };
    // A picture the user chooses is a change of the asset.
    cbxAssignmentImage = crm::AddAssignmentImageCombo(*this, QStringLiteral("grpScheduling"), names, vehicle,
                                                      [this](int index) {
        // Filling the box from showPicture also moves its index, and without this test merely
        // showing an asset would put its entry into edit.
        if (!m_showingRecord)
            qryMasterEntry_->fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(AssetPictureToStored(index));
    });
}

// Only prepares the query and the grid. The orders are found by the asset's name and are read when
// the page is turned to, so opening the screen does not wait for them.
void TfrmAssets::buildHistory()
{
    qryHistory_ = addDataSet(
        QStringLiteral("qryHistory_"),
        {.selectSql = "select JOBTYPE, ORDERNUMBER, ORDERDATE, ORDERSTATUS, ORDERDESCRIPTION, ACTUALORDERCOST, "
                      "SYSUNIQUEID from JOBHEADER where JOBSTYLE='Company Asset' and PROJECTORASSET=:ASSETNAME "
                      "order by ORDERDATE desc, ORDERNUMBER desc"});
    tsHistory = new QWidget(pcMaster);
    tsHistory->setObjectName(QStringLiteral("tsHistory"));
    auto *layout = new QVBoxLayout(tsHistory);
    GridHistory = new TGrid(QStringLiteral("GridHistory"), tsHistory);
    DBHistoryView = GridHistory->addTableView(QStringLiteral("DBHistoryView"));
    DBHistoryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const ColumnDecl &c : QList<ColumnDecl>{{"JOBTYPE", "Job Type", 110},
                                                 {"ORDERNUMBER", "Order No", 90},
                                                 {"ORDERDATE", "Order Date", 90},
                                                 {"ORDERSTATUS", "Status", 90},
                                                 {"ORDERDESCRIPTION", "Order Description", 260},
                                                 {"ACTUALORDERCOST", "Actual Cost", 100}}) {
        TGridColumn *col = DBHistoryView->addColumn(c.field, c.caption, c.width);
        col->readOnly = true;
    }
    DBHistoryView->setDataSet(qryHistory_);
    layout->addWidget(GridHistory, 1);
    pcMaster->addTab(tsHistory, QStringLiteral("History"));
}

// Both tab controls have to agree: the inner tab can stay on the capabilities while the list or
// history page is in front, and then the actions must not work on them.
bool TfrmAssets::capabilitiesShown() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry && pcAssetDetails
        && pcAssetDetails->currentWidget() == tsCapabilities;
}

// Sends the screen's actions to the capability rows while their tab is in view, and to the base
// screen's choice otherwise.
db::SqlDataSet *TfrmAssets::actionDataSet() const
{
    if (capabilitiesShown())
        return capabilities();
    return TRecordScreen::actionDataSet();
}

// Returning false holds the page. A pending capability row has to be stored before the entry page
// is left, and a row that stays in edit after the post keeps the user on it.
bool TfrmAssets::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left == tsEntry && capabilities()->isEditing()) {
        core::RunHandler([&] { common::PostDataSetWithRetry(*capabilities()); });
        if (capabilities()->isEditing())
            return false;
    }
    // The history belongs to a stored asset.
    if (Shown == tsHistory && (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0
                               || qryMasterEntry_->state() == db::DataSetState::Insert))
        return false;
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmAssets::pageTurned()
{
    QWidget *shown = pcMaster->currentWidget();
    // The signal may come without a real change of page; then neither the notes tab is brought up
    // nor the history read again.
    if (shown == m_pageBefore)
        return;
    m_pageBefore = shown;
    // Every page opens on the notes.
    {
        // Blocked because the inner tab's own handler would otherwise run in the middle of the
        // page change.
        const QSignalBlocker block(pcAssetDetails);
        pcAssetDetails->setCurrentWidget(tsNotes);
    }
    // Closed and reopened at each visit, so the orders belong to the asset current now and include
    // those added since the last visit.
    if (shown == tsHistory)
        core::RunHandler([this] {
            qryHistory_->close();
            qryHistory_->setParam(QStringLiteral("ASSETNAME"), currentCode());
            qryHistory_->open();
        });
    if (shown == tsEntry)
        recordShown();
    updateActions();
}

// Add means a new capability while that tab is in view, and a new asset otherwise.
void TfrmAssets::acAddExecute()
{
    if (!capabilitiesShown()) {
        TRecordScreen::acAddExecute();
        // The base may not have started a new row, so the name box gets the focus only if the
        // entry is really inserting.
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            crm::StartNewRecordAtName(*this, component<QWidget>(QStringLiteral("edtAssetName")));
        return;
    }
    // The new row links by the asset's name, so the entry's save is handed along for an asset not
    // yet stored.
    crm::AppendRecordRow(*qryMasterEntry_, *capabilities(), [this] { return saveEntry(); });
    capabilitiesView()->setFocus();
}

// Called for a changed record, after a page turn and after a service asset is made, so it has to
// give the same result when repeated.
void TfrmAssets::recordShown()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    const bool inserting = entry->state() == db::DataSetState::Insert;
    // The flag gives the name box the focus once per new asset; later calls during the same insert
    // leave the cursor where the user put it. It is cleared as soon as the entry is no longer
    // inserting.
    if (inserting && !m_inserted) {
        m_inserted = true;
        if (auto *name = component<QWidget>(QStringLiteral("edtAssetName")))
            name->setFocus();
    } else if (!inserting) {
        m_inserted = false;
    }
    showPicture();
    const bool stored = entry->isActive() && entry->recNo() >= 0 && !inserting;
    // A service asset can be made only for a stored asset that has no link yet.
    btnCreateServiceAsset->setEnabled(stored && common::EntryText(entry, kServiceAsset).trimmed().isEmpty());
}

// A new asset takes the picture from its entry, where the defaults put it; a stored one reads it
// from RESOURCEMASTER by name.
void TfrmAssets::showPicture()
{
    m_showingRecord = true;
    int stored = 0;
    if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0) {
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            stored = qryMasterEntry_->fieldByName(QStringLiteral("RESOURCEIMAGEID")).asInt();
        else
            stored = core::GetIntegerFieldByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("RESOURCEIMAGEID"),
                                                common::EntryText(qryMasterEntry_, kName), kName);
    }
    // Both ends are limited: a stored 9 shows the third picture, 3 the first, and a number beyond
    // the list the last one.
    cbxAssignmentImage->setCurrentIndex(qBound(0, StoredToAssetPicture(stored), cbxAssignmentImage->count() - 1));
    m_showingRecord = false;
}

// Capability rows come through here too and get the base checks alone; the asset rules below apply
// to the entry. Returning false stops the save, even when no warning function is set.
bool TfrmAssets::validateEntry(db::DataSet &entry)
{
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    if (!TRecordScreen::validateEntry(entry))
        return false;
    QString why = CompanyAssetRefusal(entry);
    if (why.isEmpty() && entry.fieldByName(kPurchaseValue).asDouble() < 0)
        why = QStringLiteral("Please enter a positive value");
    if (!why.isEmpty()) {
        if (dataContext().showWarning)
            dataContext().showWarning(why);
        return false;
    }
    const int stored = AssetPictureToStored(cbxAssignmentImage->currentIndex());
    // Writes the picture only if it differs or is null, so saving does not change a field that
    // already holds the right number.
    if (entry.fieldByName(QStringLiteral("RESOURCEIMAGEID")).asInt() != stored
        || db::isNullValue(entry.fieldByName(QStringLiteral("RESOURCEIMAGEID")).value()))
        entry.fieldByName(QStringLiteral("RESOURCEIMAGEID")).setValue(stored);
    return true;
}

// "Original Value" takes no value below 0: the box says so and keeps the
// focus, and the value it had comes back.
bool TfrmAssets::checkOriginalValue()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return true;
    db::Field &value = qryMasterEntry_->fieldByName(kPurchaseValue);
    // An empty value is allowed; only a number below 0 is refused.
    if (db::isNullValue(value.value()) || value.asDouble() >= 0)
        return true;
    core::ShowMessageDialog(QStringLiteral("Please enter a positive value"), ui::MsgKind::Warning, ui::BtnOK);
    // The value noted when the box got the focus, so the entry never keeps the refused number.
    value.setValue(m_valueAtEntry);
    return false;
}

bool TfrmAssets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == component<QWidget>(QStringLiteral("edtOriginalValue"))) {
        if (event->type() == QEvent::FocusIn && qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0)
            m_valueAtEntry = qryMasterEntry_->fieldByName(kPurchaseValue).value();
        if (event->type() == QEvent::FocusOut && !checkOriginalValue()) {
            auto *box = static_cast<QWidget *>(watched);
            // Queued because the focus is still on its way to another control while this event is
            // handled; setting it at once would be undone. With the box as context, the call is
            // dropped if the box is destroyed first.
            QMetaObject::invokeMethod(box, [box] { box->setFocus(); }, Qt::QueuedConnection);
        }
    }
    return TRecordScreen::eventFilter(watched, event);
}

// The entry is saved first because the database makes the service asset from the stored row, found
// by name. A message ends the work with the entry not reread.
void TfrmAssets::createServiceAsset(const QString &ServicePlan)
{
    if (!saveEntry() || qryMasterEntry_->recNo() < 0)
        return;
    const QString message = CreateServiceAsset(common::EntryText(qryMasterEntry_, kName), ServicePlan);
    if (!message.isEmpty()) {
        core::ShowInformationMessage(message);
        return;
    }
    // The entry reads the link the database made.
    qryMasterEntry_->refreshRecord();
    // The list still holds the row as it was before the link, so it is marked for rereading;
    // recordShown then disables the button, as the link is now filled.
    markListStale();
    recordShown();
}

void ShowAssets()
{
    common::OpenScreen(frmAssets);
}

} // namespace service
