/*
 * Runs the assembly order screen, which has a list page, a header page with detail tabs and a
 * lines page with entry tabs. A declarative spec describes the pages to the base class; the
 * constructor then adds the child datasets, their grids, the helper objects for lines and issues,
 * the commands and the header's dataset hooks. ShowAssemblyOrder is the way in: it leaves its
 * request in a shared state record, which formShow reads once the window exists. The same record
 * passes flags between the hooks and the page handlers, for instance that a header was posted and
 * the list must be read again. Moving between pages or tabs posts pending rows, and actionDataSet
 * decides which dataset the general commands work on.
 */
#include "production/frmassemblyorders.h"
#include "production/frmnewassemblyorder.h"
#include "production/assemblylineattributes.h"
#include "production/assemblylinespage.h"
#include "production/assemblylineentry.h"
#include "production/assemblyissues.h"
#include "production/assemblyoutputs.h"
#include "production/assemblyorderrules.h"
#include "production/assemblyrouting.h"
#include "production/productiongrids.h"
#include "production/productionservices.h"
#include "production/productionsettings.h"

#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/reportprocessing.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "documents/assemblyops.h"
#include "documents/orderscripts.h"
#include "documents/supplyplanning.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "reporting/printoptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace production {

namespace {

using namespace ui;

// A QPointer turns null by itself when the window is destroyed, so ShowAssemblyOrder can test it
// without risking a dangling pointer. closeEvent also clears it as soon as a close is accepted, so
// a closed window is not taken for the open one.
QPointer<TfrmAssemblyOrders> frmAssemblyOrders;

// The dataset need not be the header. Callers also pass the list and the resource rows to read a
// field as text.
QString headerText(db::DataSet *Header, const char *Field)
{
    return common::EntryText(Header, QLatin1String(Field));
}

// The column name is pasted into the SQL text because an identifier cannot be bound as a
// parameter, so pass literal column names only. The table is read without condition or sort, which
// treats it as holding a single row of settings.
QVariant assemblyRule(const char *Column)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 %1 as F from ASSEMBLYRULES").arg(QLatin1String(Column)),
                                   {})
        .value(QStringLiteral("F"));
}

// Any whole number other than zero counts as on: 0 gives false, 1 gives true.
bool assemblyFlag(const char *Column)
{
    return db::variantInt64(assemblyRule(Column)) != 0;
}

// The object names are part of the contract, because the rest of the class finds controls with
// component() by these strings and silently skips a name it does not find. An empty group such as
// grpRouting is a placeholder: gridTab turns the tab name tsRouting into grpRouting and puts the
// grid there. labelled() names a field's label, so that formShow can hide it together with its
// editor. The doubled ampersand in a tab caption shows as one, since Qt reads a single one as a
// shortcut mark.
const FormSpec kAssemblyHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
        {.name = "cbxOrderStatus", .field = "ORDERSTATUS", .kind = FieldKind::Combo, .caption = "Status"},
        fieldOf(FieldKind::Date, "dteOrderDate", "ORDERDATE", "Order Date"),
        fieldOf(FieldKind::Date, "dteRequiredDate", "REQUIREDDATE", "Required Date"),
        readOnlyField("edtItemCode", "ITEMCODE", "Item"),
        readOnlyField("edtItemDescription", "ITEMDESCRIPTION", "Description"),
        readOnlyField("edtItemUnit", "ITEMUNIT", "Unit"),
        editField("edtOrderQty", "ORDERQTY", "Order Qty"),
        readOnlyField("edtCompleteQty", "COMPLETEQTY", "Complete Qty"),
        readOnlyField("edtRemainingQty", "REMAININGQTY", "Remaining Qty"),
        readOnlyField("edtAssemblyVersion", "ASSEMBLYVERSION", "BOM Version"),
        comboField("cbxPrintStatus", "PRINTSTATUS", "Assembly Sheet", "ORDER_PRINTSTATUS"),
        lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1081),
        lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
        lookupField("edtCurrentStep", "CURRENTSTEPNAME", "Current Step", 3008, "DS;qryMasterEntry_;ORDERNUMBER"),
        editField("edtLeadTime", "LEADTIME", "Lead Time"),
        fieldOf(FieldKind::Date, "dteOrderStartDate", "ORDERSTARTDATE", "Planned Start"),
        fieldOf(FieldKind::Date, "dteOrderFinishDate", "ORDERFINISHDATE", "Planned Finish"),
        editField("edtOrderDuration", "ORDERDURATION", "Duration"),
        {.name = "cbxDurationScale", .field = "DURATIONSCALE", .kind = FieldKind::Combo, .caption = "Scale"},
        labelled(editField("edtSetupDuration", "ORDERSETUPDURATION", "Setup Duration"), "lblSetupDuration"),
        labelled({.name = "cbxSetupScale", .field = "SETUPDURATIONSCALE", .kind = FieldKind::Combo, .caption = "Scale"},
                 "lblSetupScale"),
        fieldOf(FieldKind::Spin, "spnPriority", "ORDERPRIORITY", "Priority"),
        checkField("chkFullDelivery", "FULLDELIVERYONLY", "Full Pick Only"),
        checkField("chkUrgentOrder", "URGENTORDER", "Urgent Order"),
        checkField("chkNoExpediting", "NOEXPEDITING", "No Expediting of this Order"),
        {.name = "chkAssemblyAssigned", .field = "ASSEMBLYASSIGNED", .kind = FieldKind::Check,
         .caption = "Assembly Assigned", .readOnly = true},
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203)}},
        {.name = "grpCoProducts", .caption = "Co-Products", .fields = {
        readOnlyField("edtCoProductOrderQty", "COPRODUCTORDERQTY", "Order Qty"),
        readOnlyField("edtCoProductCompleteQty", "COPRODUCTCOMPLETEQTY", "Complete Qty"),
        readOnlyField("edtCoProductPercent", "COPRODUCTQTYPERCENTAGE", "Complete %"),
        readOnlyField("edtCoProductScrapQty", "COPRODUCTSCRAPQTY", "Scrap Qty")}, .besidePrevious = true},
        {.name = "grpCosts", .caption = "Costs", .fields = {
        readOnlyField("edtPlannedCosts", "PLANNEDCOSTS", "Planned Costs"),
        readOnlyField("edtActualCosts", "ACTUALCOSTS", "Actual Costs"),
        readOnlyField("edtCostPercentage", "COSTPERCENTAGE", "Cost %"),
        readOnlyField("edtWipValue", "WIPVALUE", "WIP Value"),
        readOnlyField("edtReceiptCosts", "RECEIPTCOSTS", "Receipt Costs"),
        readOnlyField("edtRemainingCosts", "REMAININGCOSTS", "Remaining Costs")}, .besidePrevious = true}}},
    {.name = "tsInstructions", .caption = "Instructions", .tabs = "pcOrderDetail", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memOrderNotes", "ORDERNOTES")}}}},
    {.name = "tsRouting", .caption = "Routing", .tabs = "pcOrderDetail", .groups = {{.name = "grpRouting"}}},
    {.name = "tsResources", .caption = "Resources", .tabs = "pcOrderDetail", .groups = {{.name = "grpResources"}}},
    {.name = "tsByProducts", .caption = "ByProducts && CoProducts", .tabs = "pcOrderDetail",
     .groups = {{.name = "grpByProducts"}}},
    {.name = "tsOrderReceipts", .caption = "Order Receipts", .tabs = "pcOrderDetail",
     .groups = {{.name = "grpOrderReceipts"}}},
    {.name = "tsOverrides", .caption = "Overrides", .tabs = "pcOrderDetail", .groups = {{.name = "grpOverrides", .fields = {
        checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
        lookupField("edtIssueWarehouse", "DEFAULTISSUEWAREHOUSE", "Issue Warehouse", 1059),
        lookupField("edtIssueLocation", "DEFAULTISSUELOCATION", "Issue Location", 1003),
        lookupField("edtReceiptWarehouse", "DEFAULTRECEIPTWAREHOUSE", "Receipt Warehouse", 1059),
        lookupField("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", "Receipt Location", 1003)}}}},
    {.name = "tsDims", .caption = "Dims", .tabs = "pcOrderDetail", .groups = {{.name = "grpDims", .fields = {
        labelled(readOnlyField("edtPlannedWeight", "PLANNEDTOTALWEIGHT", "Planned Weight"), "lblPlannedWeight"),
        labelled(readOnlyField("edtPlannedVolume", "PLANNEDTOTALVOLUME", "Planned Volume"), "lblPlannedVolume"),
        labelled(readOnlyField("edtPlannedArea", "PLANNEDTOTALAREA", "Planned Area"), "lblPlannedArea"),
        labelled(readOnlyField("edtActualWeight", "ACTUALTOTALWEIGHT", "Actual Weight"), "lblActualWeight"),
        labelled(readOnlyField("edtActualVolume", "ACTUALTOTALVOLUME", "Actual Volume"), "lblActualVolume"),
        labelled(readOnlyField("edtActualArea", "ACTUALTOTALAREA", "Actual Area"), "lblActualArea")}}}}}};

// formShow finds several of these columns by field name to show or hide them: the step columns,
// RUNORSETUP and the six planned and actual totals. SetCostsVisible does the same with the cost
// columns. A field renamed here must be renamed there as well, because a column that is not found
// is passed over without an error.
QList<ColumnDecl> assemblyLineColumns()
{
    return {{"STEPSEQUENCE", "Seq", 45},          {"STEPNAME", "Step", 90},
            {"LINESTEPDESCRIPTION", "Step Description", 110}, {"LINENUMBER", "Line No", 55},
            {"CODETYPE", "Line Type", 110},       {"LINECODE", "Code", 110},
            {"LINEUNIT", "Unit", 50},             {"ORDERQTY", "Qty", 70},
            {"TOTALISSUEDQTY", "Actual Qty", 70}, {"LINEDESCRIPTION", "Description", 160},
            {"ORDERUNITCOST", "Unit Cost", 80},   {"ACTUALUNITCOST", "Actual Unit Cost", 80},
            {"LINESTATUS", "Status", 70},         {"EXTENDEDTOTALCOST", "Ext Cost", 80},
            {"EXTENDEDACTUALCOST", "Actual Ext Cost", 80}, ComboColumn("RUNORSETUP", "Run or Setup", 60, "RUN_SETUP"),
            {"PLANNEDTOTALWEIGHT", "Planned Weight", 70}, {"PLANNEDTOTALVOLUME", "Planned Volume", 70},
            {"PLANNEDTOTALAREA", "Planned Area", 70}, {"ACTUALTOTALWEIGHT", "Actual Weight", 70},
            {"ACTUALTOTALVOLUME", "Actual Volume", 70}, {"ACTUALTOTALAREA", "Actual Area", 70}};
}

// Every column that shows what the order costs.
const QStringList kAssemblyCostColumns{
    QStringLiteral("ORDERUNITCOST"),     QStringLiteral("EXTENDEDTOTALCOST"), QStringLiteral("ACTUALUNITCOST"),
    QStringLiteral("EXTENDEDACTUALCOST"), QStringLiteral("ISSUEUNITCOST"),    QStringLiteral("RECEIPTUNITCOST")};

} // namespace

// The static record is created on first use and lives until the program ends, so it outlasts the
// window. Flags left by a closed window would still be set for the next one, which is why
// ShowAssemblyOrder resets them before opening.
AssemblyOrderScreenState &assemblyOrderState()
{
    static AssemblyOrderScreenState state;
    return state;
}

// The result is an argument to the base constructor, so this runs before any member of the form
// exists and must not use one. For the same reason the hooks set here capture nothing and get the
// header row as a parameter.
documents::DocumentScreenSpec TfrmAssemblyOrders::orderSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("ASSEMBLYHEADER");
    d.statusField = QStringLiteral("ORDERSTATUS");
    documents::DocumentLinesDecl lines{
        .dataSet = "qryDetailLines_", .table = "ASSEMBLYLINES", .linkField = "ORDERNUMBER",
        .orderBy = "STEPSEQUENCE, STEPNAME, LINENUMBER, CODETYPE, LINECODE", .columns = assemblyLineColumns(),
        .firstEntryPage = "tsAssemblyLine", .firstEntryCaption = "Assembly Line"};
    lines.numberField = QStringLiteral("LINENUMBER");
    lines.frameCaption = [](db::DataSet &h) {
        return AssemblyLinesCaption(h.fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                                    h.fieldByName(QStringLiteral("ORDERSTATUS")).asString());
    };
    d.lines = lines;
    d.commonTextMemos = {QStringLiteral("memOrderNotes"), QStringLiteral("memLineNotes")};
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "ORDERSTATUS", .open = {"Planned", "Open", "InProgress", "Finished", "OnHold"}, .archived = "Closed"};
    // A new order numbered automatically: the prefix and the next free
    // value of the generator.
    d.totals = [](db::DataSet &h) {
        // Without this test a call for an existing order would give it a new number and cut it off
        // from its lines, steps and receipts, which are linked by ORDERNUMBER.
        if (h.state() != db::DataSetState::Insert)
            return;
        // The setting is compared without regard to case. With any other value, a blank one
        // included, the number is left as it is.
        if (db::variantText(assemblyRule("ORDERNUMBERING")).compare(QLatin1String("Automatic"), Qt::CaseInsensitive) != 0)
            return;
        documents::DocumentNumberingDecl n;
        n.keyField = QStringLiteral("ORDERNUMBER");
        n.generator = QStringLiteral("ASSEMBLYORDERNO");
        h.fieldByName(QStringLiteral("ORDERNUMBER"))
            .setValue(documents::NextFreeNumber(n, QStringLiteral("ASSEMBLYHEADER"),
                                                db::variantText(assemblyRule("ORDERPREFIX"))));
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmAssemblyOrders");
    s.caption = QStringLiteral("Assembly Orders");
    QList<ColumnDecl> columns = {{"ORDERNUMBER", "Order Number", 110}, {"ORDERSTATUS", "Status", 90},
                                 {"ORDERDATE", "Order Date", 90},     {"ITEMCODE", "Item", 110},
                                 {"ITEMDESCRIPTION", "Description", 220}, {"ITEMUNIT", "Unit", 50},
                                 {"REQUIREDDATE", "Required Date", 90}, {"ORDERQTY", "Order Qty", 70},
                                 {"COMPLETEQTY", "Complete Qty", 70}};
    // The footer counts the rows listed. It is set by position, so ORDERNUMBER has to stay the
    // first column or the count moves under another one.
    columns[0].footer = SummaryKind::Count;
    // SYSUNIQUEID has no column in the grid but must stay in the select: pageChangedTo locates a
    // newly created order in the list by it.
    s.list = common::MasterList(QStringLiteral("ASSEMBLYHEADER"),
                                QStringLiteral("select ORDERNUMBER, ORDERSTATUS, ORDERDATE, ITEMCODE, ITEMDESCRIPTION, "
                                               "ITEMUNIT, REQUIREDDATE, ORDERQTY, COMPLETEQTY, SYSUNIQUEID, "
                                               "SYSDATECREATED from ASSEMBLYHEADER order by SYSDATECREATED"),
                                columns);
    s.list.master.fetchSize = 100;
    s.list.statusCaption = QStringLiteral("Include Closed Status");
    s.detail = kAssemblyHeader;
    s.codeField = QStringLiteral("ORDERNUMBER");
    s.additionalModule = QStringLiteral("Assembly Orders");
    s.listAfterCancelledInsert = true;
    s.wideWidth = 840;
    s.mainColumnWidth = 700;
    s.storeName = QStringLiteral("AssemblyOrders");
    s.reportsAction = QStringLiteral("acBTNAssemblyReports");
    s.reportsMenu = QStringLiteral("pumnuAssemblyReports");
    s.lineEntryPages = QStringLiteral("pcLineEntry");
    s.userDefinedTabsScreen = QStringLiteral("Assembly Orders");
    // pageChangedTo looks up the menu entries mnuAssemblyLineImages and mnuSetSpeedEntryOrder,
    // which pair with acAssemblyLineImages and acSetSpeedEntryOrder here. Rename both sides
    // together, or the entries are no longer hidden outside the lines page.
    s.links = {{.action = "acDragDropItems"},        {.action = "acItems"},
               {.action = "acDescriptors"},          {.action = "acLabourCodes"},
               {.action = "acAssemblyProperties"},   {.action = "acAssemblyCapabilities"},
               {.action = "acAssemblyDocuments"},    {.action = "acAssemblyImages"},
               {.action = "acAssemblyHistroyNotes"}, {.action = "acAssemblyLineImages"},
               {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"},
               {.action = "acContainers"},           {.action = "acAssyPOReq"},
               {.action = "acAssyReq"}};
    return d;
}

TfrmAssemblyOrders::TfrmAssemblyOrders(QWidget *parent) : TDocumentScreen(orderSpec(), parent)
{
    setMinimumSize(840, 640);
    resize(1100, 760);
    // This comes first because buildLineEntryTabs hangs its datasets on the lines, and the helpers
    // below are created only when there are lines.
    qryDetailLines_ = documentLines();
    // The list starts with this condition. chbxListStatusClick sets it anew under the same key, so
    // the two must keep the same name.
    qryMaster_->addCondition(QStringLiteral("StatusExclude"), AssemblyStatusFilter(false, true));
    connect(chbxListStatus, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { chbxListStatusClick(); }); });
    if (auto *status = component<ui::TDBComboBox>(QStringLiteral("cbxOrderStatus")))
        status->setValues(AssemblyStatusWords());
    for (const char *name : {"cbxDurationScale", "cbxSetupScale"})
        if (auto *scale = component<ui::TDBComboBox>(QLatin1String(name)))
            scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});
    pcOrderDetail = component<QTabWidget>(QStringLiteral("pcOrderDetail"));
    // The datasets and tabs have to exist before the helper objects, which are handed the form and
    // work with it. ActualIssues comes last and has a condition of its own: qryActualIssues_ is
    // made by buildLineEntryTabs only when there are entry pages to hold it.
    buildDetailTabs();
    buildLineEntryTabs();
    if (qryDetailLines_)
        Lines = new TAssemblyOrderLines(this);
    if (qryDetailLines_)
        LineAttributes = new TAssemblyLineAttributes(this);
    addCommands();
    bindHeader();
    // No member keeps this object. It becomes a direct child of the form, and formShow finds it
    // again with findChild when the touch pad is to be loaded.
    new TAssemblyLineEntry(this);
    new TAssemblyOutputs(this);
    if (qryDetailLines_ && qryActualIssues_)
        ActualIssues = new TAssemblyActualIssues(this);
}

TfrmAssemblyOrders::~TfrmAssemblyOrders()
{
    // The editor registry was given the raw pointer, so the item must be taken out before the
    // unique_ptr frees it. The pointer is empty when buildDetailTabs returned early because there
    // was no tab control.
    if (m_resourceStep)
        ui::unregisterButtonEditorItem(m_resourceStep.get());
}

// ------------------------------------------------------------ building

db::SqlDataSet *TfrmAssemblyOrders::childRows(const QString &Name, const QString &Table, const QString &Key,
                                              db::SqlDataSet *Master, const QString &Where, const QString &OrderBy)
{
    // Builds a dataset whose rows follow the current row of Master. Table, Where and OrderBy are
    // joined into the statement, so the steps are read with "select * from ASSEMBLYSTEPS where
    // ORDERNUMBER=:ORDERNUMBER order by STEPSEQUENCE, STEPNAME". The parameter must bear the name
    // of a field of the master: ORDERNUMBER for children of the header, SYSUNIQUEID for children
    // of a line.
    ui::DataSetDecl d;
    d.selectSql = QStringLiteral("select * from %1 where %2").arg(Table, Where);
    if (!OrderBy.isEmpty())
        d.selectSql += QStringLiteral(" order by ") + OrderBy;
    d.updateTable = Table;
    db::SqlDataSet *rows = addDataSet(Name, d);
    rows->setMasterSource(Master);
    // A new row belongs to its master's row and to the order.
    rows->onNewRecord = [this, Master, Key](db::DataSet &Row) {
        // Two links are filled in. A new issue row gets the line's SYSUNIQUEID as its
        // HEADERSYSUNIQUEID and the header's ORDERNUMBER; a new step has ORDERNUMBER as its key,
        // skips the first test and gets the number alone. recNo() below zero means the master has
        // no current row to take the id from, and findField lets tables without an ORDERNUMBER
        // column pass.
        if (Key == QLatin1String("HEADERSYSUNIQUEID") && Master->recNo() >= 0)
            Row.fieldByName(Key).setValue(Master->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        if (Row.findField(QStringLiteral("ORDERNUMBER")))
            Row.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(headerText(qryMasterEntry_, "ORDERNUMBER"));
    };
    // The child opens along with its master, and one that is already open is left alone. With rows
    // as the context object, Qt drops the connection when the child dataset is destroyed.
    connect(Master, &db::DataSet::opened, rows, [rows] {
        if (!rows->isActive())
            core::RunHandler([rows] { rows->open(); });
    });
    watchPendingChanges(rows);
    return rows;
}

// The names of the group and the grid come from the tab's name without its first two letters:
// tsRouting gives grpRouting and Routing. If the form spec already made that group, the grid goes
// into it and Caption is not used. Otherwise, as for tsLineSource, a new page is added under the
// full name, which actionDataSet later uses to tell the tabs apart.
void TfrmAssemblyOrders::gridTab(QTabWidget *Tabs, const QString &Name, const QString &Caption, db::SqlDataSet *Rows,
                                 const QList<ui::ColumnDecl> &Columns)
{
    // A grid on a tab of the form (its group), or on a new tab.
    QWidget *host = component<QWidget>(QStringLiteral("grp") + Name.mid(2));
    if (!host) {
        host = new QWidget(Tabs);
        host->setObjectName(Name);
        Tabs->addTab(host, Caption);
    }
    AddRowsGrid(host, Name.mid(2), Rows, Columns);
}

// Creates the header's child datasets first and their grids afterwards. Most hooks here wrap the
// one already set: the capture copies the old function before the assignment replaces it, and the
// new one calls it.
void TfrmAssemblyOrders::buildDetailTabs()
{
    db::SqlDataSet *h = qryMasterEntry_;
    const QString byOrder = QStringLiteral("ORDERNUMBER=:ORDERNUMBER");
    qrySteps_ = childRows(QStringLiteral("qrySteps_"), QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), h,
                          byOrder, QStringLiteral("STEPSEQUENCE, STEPNAME"));
    // childRows has already set a hook that fills in ORDERNUMBER, so next is called without a test
    // and ahead of NewAssemblyStep. Dropping the call would leave new steps without their link to
    // the order.
    qrySteps_->onNewRecord = [this, next = qrySteps_->onNewRecord](db::DataSet &Row) {
        next(Row);
        NewAssemblyStep(Row, headerText(qryMasterEntry_, "ORDERNUMBER"));
    };
    qryResources_ = childRows(QStringLiteral("qryResources_"), QStringLiteral("ASSEMBLYRESOURCES"),
                              QStringLiteral("ORDERNUMBER"), h, byOrder, QStringLiteral("STEPSEQUENCE, STEPNAME"));
    qryResources_->onNewRecord = [this, next = qryResources_->onNewRecord](db::DataSet &Row) {
        next(Row);
        NewAssemblyResource(Row, headerText(qryMasterEntry_, "ORDERNUMBER"));
    };
    // Unlike onNewRecord, this hook is not set by childRows and may be empty, hence the test
    // before the call. Calling an empty std::function would throw.
    qrySteps_->onFieldChange = [next = qrySteps_->onFieldChange](db::DataSet &Row, db::Field &F) {
        if (next)
            next(Row, F);
        if (F.name().compare(QLatin1String("STEPNAME"), Qt::CaseInsensitive) == 0)
            AssemblyStepNameChanged(Row);
    };
    qryResources_->onFieldChange = [next = qryResources_->onFieldChange](db::DataSet &Row, db::Field &F) {
        if (next)
            next(Row, F);
        if (F.name().compare(QLatin1String("RESOURCETYPE"), Qt::CaseInsensitive) == 0)
            AssemblyResourceTypeChanged(Row);
    };
    // A resource is booked on a step of this order only.
    qryResources_->beforePost = [this, next = qryResources_->beforePost](db::DataSet &Row) {
        core::RemoveScriptAbortedMarker(*qryResources_);
        // This runs ahead of the earlier handler, so that handler sees the row only after its step
        // has been checked against the order.
        CheckAssemblyResourceStep(Row, headerText(qryMasterEntry_, "ORDERNUMBER"));
        if (next)
            next(Row);
    };
    qrySteps_->beforePost = [this, next = qrySteps_->beforePost](db::DataSet &Row) {
        core::RemoveScriptAbortedMarker(*qrySteps_);
        if (next)
            next(Row);
    };
    // The main product is the order's own item: never shown or edited here.
    qryByProducts_ = childRows(QStringLiteral("qryByProducts_"), QStringLiteral("ASSEMBLYOUTPUTS"),
                               QStringLiteral("ORDERNUMBER"), h,
                               byOrder + QStringLiteral(" and OUTPUTSTYLE is distinct from 'MainProduct'"), QString());
    qryByProducts_->onNewRecord = [next = qryByProducts_->onNewRecord](db::DataSet &Row) {
        next(Row);
        // The defaults make the new row fit the dataset's own condition, which leaves out
        // MainProduct. That condition uses "is distinct from" so that rows with a null OUTPUTSTYLE
        // are still listed; a plain "<>" would drop them, as a comparison with null is not true in
        // SQL.
        Row.fieldByName(QStringLiteral("OUTPUTSTYLE")).setValue(QStringLiteral("ByProduct"));
        Row.fieldByName(QStringLiteral("OUTPUTCOSTPERCENT")).setValue(0);
    };
    qryOrderReceipts_ = childRows(QStringLiteral("qryOrderReceipts_"), QStringLiteral("ASSEMBLYRECEIPTS"),
                                  QStringLiteral("ORDERNUMBER"), h, byOrder, QString());
    // The datasets above exist even without the tab control, since paging, adding and closing use
    // them too. Everything below needs the tabs.
    if (!pcOrderDetail)
        return;
    gridTab(pcOrderDetail, QStringLiteral("tsRouting"), QStringLiteral("Routing"), qrySteps_,
            {{"STEPSEQUENCE", "Seq", 45}, {"STEPNAME", "Step", 100, 1119}, {"STEPDESCRIPTION", "Description", 160},
             {"STEPSTARTDATE", "Step Start", 80}, {"DEPARTMENTCODE", "Department", 90, 1039},
             {"STEPINSTRUCTIONS", "Instructions", 160}, ComboColumn("STEPOVERLAP", "Step Overlap", 90, "STEP_OVERLAP"),
             {"OVERLAPMINUTES", "Overlap Minutes", 70}, {"BUFFERMINUTES", "Buffer Minutes", 70},
             {"WORKFLOWSTATUS", "Tracking Code", 90, 1081},
             {.field = "STEPASSIGNED", .caption = "Step Assigned", .width = 60, .readOnly = true}});
    ui::ColumnDecl resourceStep{"STEPNAME", "Step", 100};
    resourceStep.properties.kind = ui::EditorKind::ButtonLookup;
    // This text must equal the name given to m_resourceStep further down, because it is what ties
    // the cell's button to that item.
    resourceStep.properties.repositoryName = QStringLiteral("AssemblyResourceStep");
    ui::TGridDBTableView *resources =
        AddRowsGrid(component<QWidget>(QStringLiteral("grpResources")), QStringLiteral("Resources"), qryResources_,
                    {{"STEPSEQUENCE", "Seq", 45}, resourceStep,
                     ComboColumn("RESOURCETYPE", "Resource Type", 90, "RESOURCE_TYPE"),
                     {"RESOURCENAME", "Resource Name", 140, 1052}});
    // "Select a Step": one of this order's steps.
    m_resourceStep = std::make_unique<ui::ButtonEditorItem>();
    m_resourceStep->name = QStringLiteral("AssemblyResourceStep");
    m_resourceStep->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] {
            const QString step = PickAssemblyOrderStep(headerText(qryMasterEntry_, "ORDERNUMBER"));
            // An empty answer means no step was picked, and the row is left as it was, not even
            // put into edit.
            if (step.isEmpty())
                return;
            // The button can be pressed while the row is only being viewed, and a field can be set
            // only on a row in edit or insert state.
            if (!qryResources_->isEditing())
                qryResources_->edit();
            // Name and sequence are written together, because the grid shows both and is sorted by
            // them. The sequence is looked up from the order's own step, so it agrees with the
            // name picked.
            qryResources_->fieldByName(QStringLiteral("STEPNAME")).setValue(step);
            qryResources_->fieldByName(QStringLiteral("STEPSEQUENCE"))
                .setValue(documents::GetAssemblyStepSequence(headerText(qryMasterEntry_, "ORDERNUMBER"), step));
        });
    };
    ui::registerButtonEditorItem(m_resourceStep.get());
    // The name's lookup follows the row's type, on every row too.
    const auto nameLookup = [this, resources] {
        // The lookup number is the column's tag and so applies to the whole column, not to one
        // cell. It therefore has to be worked out again for the current row. With the dataset
        // closed or no current row, the lookup for an empty type is used.
        if (ui::TGridColumn *c = resources ? resources->columnByFieldName(QStringLiteral("RESOURCENAME")) : nullptr)
            c->setTag(AssemblyResourceLookup(qryResources_->isActive() && qryResources_->recNo() >= 0
                                                 ? headerText(qryResources_, "RESOURCETYPE")
                                                 : QString()));
    };
    // Two events can make the column's lookup wrong: moving to a row of another type, and changing
    // the type within the row. Both call the same function.
    connect(qryResources_, &db::DataSet::currentRowChanged, this, nameLookup);
    connect(qryResources_, &db::DataSet::fieldChanged, this, [nameLookup](const QString &f) {
        if (f == QLatin1String("RESOURCETYPE"))
            nameLookup();
    });
    // The lines show the steps' resources again.
    qryResources_->afterPost = [this, next = qryResources_->afterPost](db::DataSet &Row) {
        if (next)
            next(Row);
        // Reopening would disturb a line that is being edited, so it is left out then. It is also
        // left out while the lines' controls are disabled, that is, while other code is working
        // through the rows.
        if (qryDetailLines_ && qryDetailLines_->isActive() && !qryDetailLines_->controlsDisabled()
            && !qryDetailLines_->isEditing())
            reopenLines();
    };
    gridTab(pcOrderDetail, QStringLiteral("tsByProducts"), QStringLiteral("ByProducts && CoProducts"), qryByProducts_,
            AssemblyOutputColumns());
    gridTab(pcOrderDetail, QStringLiteral("tsOrderReceipts"), QStringLiteral("Order Receipts"), qryOrderReceipts_,
            AssemblyReceiptColumns());
    // Moving between the lower tabs posts the tab left.
    connect(pcOrderDetail, &QTabWidget::currentChanged, this, [this] {
        core::RunHandler([this] {
            // The signal comes after the switch, so actionDataSet() already answers for the tab
            // just entered. Its dataset is spared and the others are posted. Going from Routing to
            // Resources, a step in edit is posted and the resources are left alone.
            for (db::SqlDataSet *ds : {qryMasterEntry_, qrySteps_, qryResources_, qryByProducts_, qryOrderReceipts_})
                if (ds && ds->isEditing() && ds != actionDataSet())
                    common::PostDataSetWithRetry(*ds);
            // The receipts are read again on each visit to their tab, so that rows stored since
            // the last read appear.
            if (pcOrderDetail->currentWidget() == component<QWidget>(QStringLiteral("tsOrderReceipts"))
                && qryOrderReceipts_->isActive())
                qryOrderReceipts_->refresh();
            // The general commands and their enabled state depend on the dataset of the visible
            // tab, so they have to be pointed at the new one after each switch.
            followActionDataSet(actionDataSet());
            updateActions();
        });
    });
}

// Creates the datasets and tabs that belong to the current line, linked by the line's SYSUNIQUEID
// and not by the order number. Without entry pages or lines nothing is made, so code that uses
// these datasets tests the pointers first.
void TfrmAssemblyOrders::buildLineEntryTabs()
{
    QTabWidget *entry = lineEntryPages();
    if (!entry || !qryDetailLines_)
        return;
    db::SqlDataSet *lines = qryDetailLines_;
    const QString byLine = QStringLiteral("HEADERSYSUNIQUEID=:SYSUNIQUEID");
    qryLineSource_ = childRows(QStringLiteral("qryLineSource_"), QStringLiteral("ASSEMBLYLINESOURCE"),
                               QStringLiteral("HEADERSYSUNIQUEID"), lines, byLine, QString());
    qryLineProperties_ = childRows(QStringLiteral("qryLineProperties_"), QStringLiteral("ASSEMBLYLINEPROPS"),
                                   QStringLiteral("HEADERSYSUNIQUEID"), lines, byLine, QStringLiteral("PROPERTYNAME"));
    qryActualIssues_ = childRows(QStringLiteral("qryActualIssues_"), QStringLiteral("ASSEMBLYLINEISSUES"),
                                 QStringLiteral("HEADERSYSUNIQUEID"), lines, byLine, QString());
    {
        // This is a second view of the current line itself, not a table of child rows: it reads
        // the ASSEMBLYLINES row with the same SYSUNIQUEID. It is therefore built by hand, without
        // the new-row hook of childRows, and selects just the key and the dimension fields.
        ui::DataSetDecl d;
        d.selectSql = QStringLiteral(
            "select SYSUNIQUEID, LINEUNITWEIGHT, LINEUNITVOLUME, LINEUNITAREA, PLANNEDTOTALWEIGHT, PLANNEDTOTALVOLUME, "
            "PLANNEDTOTALAREA, ACTUALTOTALWEIGHT, ACTUALTOTALVOLUME, ACTUALTOTALAREA from ASSEMBLYLINES "
            "where SYSUNIQUEID=:SYSUNIQUEID");
        d.updateTable = QStringLiteral("ASSEMBLYLINES");
        qryLineDimensions_ = addDataSet(QStringLiteral("qryLineDimensions_"), d);
        qryLineDimensions_->setMasterSource(lines);
        watchPendingChanges(qryLineDimensions_);
    }
    // The line's own page and "Schedule Info" are the lines page's.
    {
        auto *schedule = new QWidget(entry);
        schedule->setObjectName(QStringLiteral("tsScheduleInfo"));
        entry->addTab(schedule, QStringLiteral("Schedule Info"));
    }
    gridTab(entry, QStringLiteral("tsLineSource"), QStringLiteral("Line Source"), qryLineSource_,
            {{"SOURCEDBY", "Sourced By", 90}, {"SUPPLYMETHOD", "Supply Method", 100}, {"SOURCEQTY", "Qty", 70},
             {"SUPPLIER", "Supplier", 110}, {"PURCHASEORDERNUMBER", "Order No", 90}});
    gridTab(entry, QStringLiteral("tsLineProperties"), QStringLiteral("Line Properties"), qryLineProperties_,
            {{"PROPERTYNAME", "Property", 140}, {"PROPERTYVALUE", "Value", 200}});
    {
        // The issues sit in a box captioned with the line's number.
        auto *issues = new QWidget(entry);
        issues->setObjectName(QStringLiteral("tsActualIssues"));
        entry->addTab(issues, QStringLiteral("Actual Issues"));
        auto *box = new QGroupBox(QStringLiteral("Line No: "), issues);
        box->setObjectName(QStringLiteral("grpActualIssues"));
        (new QVBoxLayout(issues))->addWidget(box);
        AddRowsGrid(box, QStringLiteral("ActualIssues"), qryActualIssues_, AssemblyIssueColumns());
    }
    gridTab(entry, QStringLiteral("tsDimensions"), QStringLiteral("Dimensions"), qryLineDimensions_,
            {{"LINEUNITWEIGHT", "Unit Weight", 70}, {"LINEUNITVOLUME", "Unit Volume", 70},
             {"LINEUNITAREA", "Unit Area", 70}, {"PLANNEDTOTALWEIGHT", "Planned Weight", 80},
             {"ACTUALTOTALWEIGHT", "Actual Weight", 80}});
    // The page is added empty, and formShow hides it when no additional fields are defined for
    // assembly lines.
    auto *fields = new QWidget(entry);
    fields->setObjectName(QStringLiteral("tsLineAdditionalFields"));
    entry->addTab(fields, QStringLiteral("Additional Fields"));
    connect(entry, &QTabWidget::currentChanged, this, [this] {
        core::RunHandler([this] {
            // The line itself is not in this list, so moving between its tabs leaves a line in
            // edit as it is. The tab just entered is spared here too.
            for (db::SqlDataSet *ds : {qryLineSource_, qryLineProperties_, qryActualIssues_, qryLineDimensions_})
                if (ds && ds->isEditing() && ds != actionDataSet()) {
                    // An issue of nothing is given up, not stored.
                    if (ds == qryActualIssues_ && ActualIssues)
                        ActualIssues->cxGridActualIssuesExit();
                    else
                        common::PostDataSetWithRetry(*ds);
                }
            followActionDataSet(actionDataSet());
            updateActions();
        });
    });
}

// Declares the commands with their captions, keys and actions, then adds buttons for some of them.
// The small functions at the top build the actions that differ only in the routine they open.
void TfrmAssemblyOrders::addCommands()
{
    // The number is read when a command runs, not when it is declared, so it belongs to the order
    // current at that moment.
    const auto number = [this] { return currentOrderNumber(); };
    // Puts the order number between the fixed arguments. For acAssemblyImages, ViewImages gets
    // "Assembly", the order number, 0 and 0; for acAssemblyProperties the number is the sole
    // argument.
    const auto opens = [number](const char *routine, QVariantList before = {}, QVariantList after = {}) {
        // The captures are copies because the action runs long after addCommands has returned.
        // routine is only a pointer, so it must be a string literal or something else that lives
        // as long as the form.
        return [number, routine, before, after] {
            const QString n = number();
            if (!n.trimmed().isEmpty())
                core::CallOpenRoutine(QLatin1String(routine), QVariantList(before) << n << after);
        };
    };
    // Works like opens, but ShowRequiredOrders also needs the latest requirement date, which has
    // to be fetched when the command runs. target says which kind of order is wanted, for instance
    // "Purchase Orders".
    const auto required = [number](const char *target) {
        return [number, target] {
            const QString n = number();
            if (!n.trimmed().isEmpty())
                core::CallOpenRoutine(QStringLiteral("ShowRequiredOrders"),
                                      {n, QStringLiteral("Assembly"), QLatin1String(target),
                                       documents::GetLatestRequirementDate(n, QStringLiteral("Assembly"))});
        };
    };
    // Tells whether a line command may go on. A pending edit is posted first; if the row is still
    // in edit afterwards, or there is no current line, the result is false and the command does
    // nothing. This way the item code passed on is the stored one.
    const auto postLine = [this] {
        if (qryDetailLines_ && qryDetailLines_->isEditing())
            common::PostDataSetWithRetry(*qryDetailLines_);
        return qryDetailLines_ && !qryDetailLines_->isEditing() && qryDetailLines_->recNo() >= 0;
    };
    // The number given to PrintOrder is passed unchanged as the output's device index, so these
    // four commands share one path. The commands for barcode and batch entry test Lines because
    // that helper is not made when the screen has no lines dataset.
    addScreenCommands(QStringLiteral("Assembly Orders"), {
        {"acPrint", "Print", "Ctrl+Alt+P", [this] { PrintOrder(0); }},
        {"acDirectPrint", "Print", "Ctrl+P", [this] { PrintOrder(2); }},
        {"acDirectEmail", "Email", "Ctrl+E", [this] { PrintOrder(4); }},
        {"acDirectScreen", "Screen", "Ctrl+S", [this] { PrintOrder(5); }},
        {"acBarcode", "", "F9", [this] {
             if (Lines)
                 Lines->acBarcodeExecute();
         }},
        {"acBatchLists", "Lists", "", [this] {
             if (Lines)
                 Lines->BatchEntry(0);
         }},
        {"acBatchItems", "Items", "", [this] {
             if (Lines)
                 Lines->BatchEntry(1);
         }},
        {"acBatchDescriptors", "Descriptors", "", [this] {
             if (Lines)
                 Lines->BatchEntry(2);
         }},
        {"acAssemblyProperties", "", "", opens("ShowAssemblyProperties")},
        {"acAssemblyCapabilities", "", "", opens("ShowAssemblyCapabilities")},
        {"acAssemblyDocuments", "", "", opens("ViewDocuments", {QStringLiteral("Assembly")})},
        {"acAssemblyImages", "", "", opens("ViewImages", {QStringLiteral("Assembly")}, {0, 0})},
        {"acAssemblyHistroyNotes", "", "", opens("ShowHistoryNotes", {QStringLiteral("Assembly")})},
        {"acAssemblyLineImages", "", "",
         [this] {
             // Without a current line the id passed is 0, so the routine still gets its full list
             // of arguments.
             const QVariant line = qryDetailLines_ && qryDetailLines_->recNo() >= 0
                                       ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                       : QVariant(0);
             core::CallOpenRoutine(QStringLiteral("ViewImages"),
                                   {QStringLiteral("AssemblyLine"), headerText(qryMasterEntry_, "ORDERNUMBER"), line, 0});
         }},
        {"acContainers", "", "",
         [this] {
             // On the list page the row under the cursor counts, on the others the opened order.
             // The entry dataset may still hold an order opened earlier, so the two can differ.
             // currentOrderNumber makes the same choice.
             const bool onList = pcMaster->currentWidget() == tsList;
             db::SqlDataSet *row = onList ? qryMaster_ : qryMasterEntry_;
             core::CallOpenRoutine(QStringLiteral("ShowContainers"),
                                   {1, AssemblyContainersText(headerText(row, "ORDERNUMBER"), headerText(row, "ITEMCODE"),
                                                              headerText(row, "ITEMDESCRIPTION"))});
         }},
        {"acAssyPOReq", "", "", required("Purchase Orders")},
        {"acAssyReq", "", "", required("Assembly Orders")},
        {"acLineStock", "Stock", "",
         [this, postLine] {
             if (postLine())
                 core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"),
                                       {qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(),
                                        headerText(qryMasterEntry_, "SITENAME")});
         }},
        {"acLineAlternate", "Alternate Item", "",
         [this, postLine] {
             if (postLine())
                 core::CallOpenRoutine(QStringLiteral("ShowAlternateItems"),
                                       {qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString()});
         }}});
    // Button names come from the action names with "ac" replaced by "btn": acBatchLists gives
    // btnBatchLists. An action that is not found gets no button.
    if (ui::TActionStrip *strip = actionStrip()) {
        if (ui::TAction *print = MasterActions->find(QStringLiteral("acPrint")))
            strip->addActionButton(print, QStringLiteral("btnPrint"));
        for (const char *name : {"acBatchLists", "acBatchItems", "acBatchDescriptors"})
            if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
                strip->addActionButton(a, QStringLiteral("btn") + QLatin1String(name).mid(2));
    }
}

// Sets the header's dataset hooks. They leave their results as flags in the shared state, which
// the deferred read in afterPost and the page handlers use later.
void TfrmAssemblyOrders::bindHeader()
{
    db::SqlDataSet *h = qryMasterEntry_;
    h->onNewRecord = [](db::DataSet &ds) {
        const std::pair<const char *, const char *> words[] = {
            {"ORDERSTATUS", "Open"}, {"PRINTSTATUS", "Not Printed"}, {"DURATIONSCALE", "Hours"},
            {"SETUPDURATIONSCALE", "Hours"}, {"SOURCETYPE", "Manual"}, {"SOURCENAME", "For Inventory"},
            {"ASSEMBLYSTYLE", "Assembly"}, {"COSTCOMPLETIONCOMMENT", "On Track"},
            {"TIMECOMPLETIONCOMMENT", "On Track"}};
        for (const auto &[field, word] : words)
            ds.fieldByName(QLatin1String(field)).setValue(QLatin1String(word));
        ds.fieldByName(QStringLiteral("ORDERDATE")).setValue(QDate::currentDate());
        ds.fieldByName(QStringLiteral("ORDERPRIORITY")).setValue(5);
        ds.fieldByName(QStringLiteral("ORDERSCRIPTRUN")).setValue(0);
        // The flag is read in several places: afterPost makes the document folder, pageChanging
        // lets the user leave an empty list, and pageChangedTo looks for the new order in the list
        // and then clears the flag.
        assemblyOrderState().NewOrderCreated = true;
    };
    const auto posting = h->beforePost;
    h->beforePost = [posting](db::DataSet &ds) {
        // The earlier hook runs first, so if it stops the post with an exception, the user is not
        // asked about the lines and no line is changed.
        if (posting)
            posting(ds);
        AssemblyOrderScreenState &st = assemblyOrderState();
        const bool inserting = ds.state() == db::DataSetState::Insert;
        // A row being inserted has no earlier status, so the old one is taken as empty and the
        // question about the lines is never put for a new order.
        const QString oldStatus = inserting ? QString() : db::variantText(ds.fieldByName(QStringLiteral("ORDERSTATUS")).oldValue());
        const QString newStatus = ds.fieldByName(QStringLiteral("ORDERSTATUS")).asString();
        // The question comes only when ReopensLines finds that the change of status calls for it.
        // Answering No leaves the lines as they are, while the header is still posted with its new
        // status.
        if (!inserting && ReopensLines(oldStatus, newStatus)
            && core::ShowMessageDialog(QStringLiteral("Do you wish to re-open all Lines?"), ui::MsgKind::Confirmation,
                                       ui::BtnYes | ui::BtnNo)
                   == ui::mrYes) {
            documents::SetAssemblyLinesStatus(ds.fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                                              QStringLiteral("Open"));
            // The status was changed by a call that knows nothing of the open lines dataset, so
            // its rows may be out of date. Only a flag is set here, because the header is still
            // being posted; afterPost arranges the reading.
            st.LinesNeedReread = true;
        }
        db::Field &qty = ds.fieldByName(QStringLiteral("ORDERQTY"));
        // The quantities are compared as text. A difference in writing alone would count as a
        // change too, but costs no more than one extra read of the lines.
        if (!inserting && db::variantText(qty.oldValue()) != qty.asString())
            st.LinesNeedReread = true;
    };
    const auto posted = h->afterPost;
    h->afterPost = [this, posted](db::DataSet &ds) {
        if (posted)
            posted(ds);
        AssemblyOrderScreenState &st = assemblyOrderState();
        // Tells pageChangedTo to refresh the list when the user goes back to it, so the list is
        // not read again after each save.
        st.HeaderPosted = true;
        const QString number = ds.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        // Only a new order needs its folder made. Later saves skip this, as the flag is cleared on
        // return to the list.
        if (st.NewOrderCreated)
            common::ForceDocumentFolder(QStringLiteral("Assembly"), number);
        core::RunHandler([this] { listSavedRecordIfListEmpty(); });
        // What the database changed with the header: the lines re-opened,
        // and the main product's quantity.
        QTimer::singleShot(0, this, [this] {
            // The zero timer puts this off until control is back in the event loop, after the post
            // has finished. With the form as its context object, nothing runs if the form is
            // destroyed first.
            core::RunHandler([this] {
                AssemblyOrderScreenState &st = assemblyOrderState();
                // If a line is in edit the flag stays set, so the lines are not read under the
                // user's hands and the next header post tries again.
                if (st.LinesNeedReread && qryDetailLines_ && !qryDetailLines_->isEditing()) {
                    st.LinesNeedReread = false;
                    readLines();
                }
                if (qryByProducts_ && qryByProducts_->isActive() && !qryByProducts_->isEditing())
                    qryByProducts_->refresh();
            });
        });
    };
    const auto cancelling = h->beforeCancel;
    h->beforeCancel = [cancelling](db::DataSet &ds) {
        // This must be noted before the cancel takes place, because afterwards the dataset is no
        // longer in insert state and a dropped new order looks like a dropped edit.
        assemblyOrderState().CancelledInsert = ds.state() == db::DataSetState::Insert;
        if (cancelling)
            cancelling(ds);
    };
    const auto deleted = h->afterDelete;
    h->afterDelete = [this, deleted](db::DataSet &ds) {
        if (deleted)
            deleted(ds);
        // The list is another dataset than the entry row that was deleted, so it is searched again
        // to lose the order.
        searchList();
        updateActions();
    };
}

// ------------------------------------------------------------ showing

void TfrmAssemblyOrders::formShow()
{
    // Applies settings and the pending request each time the form is shown. The rules are read
    // afresh here, so a change in them takes effect at the next showing. SpeedEntryOrder is kept
    // empty while speed entry is off.
    AssemblyOrderScreenState &st = assemblyOrderState();
    st.SpeedEntry = assemblyFlag("SPEEDENTRY");
    st.SpeedEntryOrder = st.SpeedEntry ? db::variantText(assemblyRule("SPEEDENTRYORDER")) : QString();
    st.StepsUsed = assemblyFlag("STEPSUSED");
    st.SetupUsed = assemblyFlag("SETUPUSED");
    // One setting governs three places: the header's Dims tab, the line's Dimensions tab and the
    // six total columns of the lines grid. A hidden tab stays in its tab control, so indexOf and
    // the lookups by name go on working.
    const bool dims = assemblyFlag("DISPLAYDIMENSIONS");
    if (pcOrderDetail)
        if (QWidget *t = component<QWidget>(QStringLiteral("tsDims")))
            pcOrderDetail->setTabVisible(pcOrderDetail->indexOf(t), dims);
    if (QTabWidget *entry = lineEntryPages())
        if (QWidget *t = component<QWidget>(QStringLiteral("tsDimensions")))
            entry->setTabVisible(entry->indexOf(t), dims);
    if (dims)
        SetDimensionCaptions();
    if (documentLinesView())
        for (const char *column : {"PLANNEDTOTALWEIGHT", "PLANNEDTOTALVOLUME", "PLANNEDTOTALAREA", "ACTUALTOTALWEIGHT",
                                   "ACTUALTOTALVOLUME", "ACTUALTOTALAREA"})
            if (ui::TGridColumn *c = documentLinesView()->columnByFieldName(QLatin1String(column)))
                c->setVisible(dims);
    if (QTabWidget *entry = lineEntryPages())
        if (QWidget *fields = component<QWidget>(QStringLiteral("tsLineAdditionalFields")))
            entry->setTabVisible(entry->indexOf(fields), common::AdditionalFieldsExist(QStringLiteral("Assembly Lines")));
    if (auto *site = component<QWidget>(QStringLiteral("edtSiteName")))
        site->setEnabled(core::coreSettings().AllowSiteChange);
    if (documentLinesView())
        for (const char *column : {"STEPSEQUENCE", "STEPNAME"})
            if (ui::TGridColumn *c = documentLinesView()->columnByFieldName(QLatin1String(column)))
                c->setVisible(st.StepsUsed);
    for (const char *name : {"edtStepName", "lblStepName", "edtStepSequence", "lblStepSequence"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(st.StepsUsed);
    // Editors and labels are hidden together, since a label left behind would caption nothing. The
    // list mixes header and line entry controls, and names that are not found are skipped.
    for (const char *name : {"edtSetupDuration", "lblSetupDuration", "cbxSetupScale", "lblSetupScale", "cbxRunOrSetup",
                             "lblRunOrSetup"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(st.SetupUsed);
    if (documentLinesView())
        if (ui::TGridColumn *c = documentLinesView()->columnByFieldName(QStringLiteral("RUNORSETUP")))
            c->setVisible(st.SetupUsed);
    core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Batch"), windowTitle(), nullptr);
    // The request is carried out here rather than in ShowAssemblyOrder, because only now is a
    // newly opened window ready to show an order.
    if (!st.GotoOrderNumber.trimmed().isEmpty())
        openOrder(st.GotoOrderNumber);
    // The flag is cleared before use, so a later showing does not apply the filter again. The
    // filter is found by its visible text, which is built with the current user's name, and
    // triggered as though it had been clicked. If the bar has no such entry, nothing happens.
    if (st.ShowLatestGenerated) {
        st.ShowLatestGenerated = false;
        const QString caption = LatestGeneratedCaption(core::run().CurrentUserName);
        if (auto *bar = findChild<QToolBar *>(QStringLiteral("ScreenFilterBar")))
            for (QAction *a : bar->actions())
                if (a->text().compare(caption, Qt::CaseInsensitive) == 0)
                    a->trigger();
    }
    // This comes after the grids have been built, because it can only reach columns that exist
    // already.
    SetCostsVisible(!productionSettings().HideAssemblyCosts);
    if (QTabWidget *entry = lineEntryPages())
        core::LimitPageControlHeight(entry, height(), 256);
    if (auto *entry = findChild<TAssemblyLineEntry *>(QString(), Qt::FindDirectChildrenOnly))
        entry->LoadTouchPad();
    // No page change signal comes for the page that is already current, so the handler is called
    // by hand. Without this the first page would lack its focus and the right state of its
    // commands.
    pageChangedTo(pcMaster->currentWidget());
}

// Goes through every grid of the form, so a grid added later is covered as long as its cost fields
// are in kAssemblyCostColumns. Grids without such a column are passed over.
void TfrmAssemblyOrders::SetCostsVisible(bool Visible)
{
    if (auto *costs = component<QWidget>(QStringLiteral("grpCosts")))
        costs->setVisible(Visible);
    for (ui::TGridDBTableView *view : findChildren<ui::TGridDBTableView *>())
        for (const QString &field : kAssemblyCostColumns)
            if (ui::TGridColumn *c = view->columnByFieldName(field))
                c->setVisible(Visible);
}

// Brings up to date what differs from order to order, after the base class has shown the record.
// Without an open entry dataset there is nothing to read.
void TfrmAssemblyOrders::recordShown()
{
    TDocumentScreen::recordShown();
    if (!qryMasterEntry_->isActive())
        return;
    // The use of containers is a property of the order, so the container column of the receipts
    // and issues grids may have to appear or vanish with each record.
    const bool containers = common::EntryFlag(qryMasterEntry_, QStringLiteral("USEVIRTUALCONTAINER"));
    for (ui::TGridDBTableView *view : findChildren<ui::TGridDBTableView *>())
        if (view->dataSet() == qryOrderReceipts_ || view->dataSet() == qryActualIssues_)
            if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("TOCONTAINERID")))
                c->setVisible(containers);
    if (pcMaster->currentWidget() == tsLines)
        setLinesCaption();
    if (pcMaster->currentWidget() == tsDetail)
        showCoProductFields();
}

// Shows the co-products group only for orders that have such outputs. The query asks merely
// whether one row exists: "first 1" limits the rows and the second 1 is the constant returned. An
// order without a number is settled by the first half of the condition and never reaches the
// database.
void TfrmAssemblyOrders::showCoProductFields()
{
    const QString number = headerText(qryMasterEntry_, "ORDERNUMBER");
    const bool any = !number.isEmpty()
                     && common::ReadFirstRow(QStringLiteral("select first 1 1 as HIT from ASSEMBLYOUTPUTS where "
                                                               "ORDERNUMBER=:N and OUTPUTSTYLE in ('ByProduct','CoProduct')"),
                                                {{QStringLiteral("N"), number}})
                            .Found;
    if (auto *w = component<QWidget>(QStringLiteral("grpCoProducts")))
        w->setVisible(any);
}

// Uses the same caption function as the line spec. It is called again whenever the lines page or a
// record is shown there, because the status in the title may have changed since.
void TfrmAssemblyOrders::setLinesCaption()
{
    if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
        frame->setTitle(AssemblyLinesCaption(headerText(qryMasterEntry_, "ORDERNUMBER"),
                                             headerText(qryMasterEntry_, "ORDERSTATUS")));
}

// ------------------------------------------------------------ the list

void TfrmAssemblyOrders::chbxListStatusClick()
{
    // Setting the condition changes only the query, so the list has to be searched again for it to
    // show.
    qryMaster_->addCondition(QStringLiteral("StatusExclude"), AssemblyStatusFilter(chbxListStatus->isChecked()));
    searchList();
}

QString TfrmAssemblyOrders::currentOrderNumber() const
{
    return pcMaster->currentWidget() == tsList ? headerText(qryMaster_, "ORDERNUMBER")
                                               : headerText(qryMasterEntry_, "ORDERNUMBER");
}

void TfrmAssemblyOrders::openOrder(const QString &OrderNumber)
{
    openByKey(QStringLiteral("ORDERNUMBER"), OrderNumber);
}

// ------------------------------------------------------------ pages

bool TfrmAssemblyOrders::pageChanging(QWidget *From, QWidget *To)
{
    // Decides whether the page may change; false keeps the user where he is. Both inner tab
    // controls go back to their first tab, and where that is a real change, the tab handlers post
    // the rows of the tab being left.
    if (pcOrderDetail && pcOrderDetail->count() > 0)
        pcOrderDetail->setCurrentIndex(0);
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(0);
    // Skipped only when entering the header page from another page. Going from the header to the
    // lines posts the child rows and then the header; going from the lines to the header does
    // neither.
    if (From == tsDetail || To != tsDetail) {
        for (db::SqlDataSet *ds : {qrySteps_, qryResources_, qryByProducts_, qryOrderReceipts_})
            if (ds && ds->isEditing()) {
                common::PostDataSetWithRetry(*ds);
                // A row still in edit after the post was not stored. Staying on the page lets the
                // user correct or cancel it.
                if (ds->isEditing())
                    return false;
            }
        // The header must be stored before another page opens, since lines are linked to it by the
        // order number.
        if (To != tsDetail && !postHeader())
            return false;
    }
    if (From == tsLines && qryDetailLines_ && qryDetailLines_->isEditing()) {
        common::PostDataSetWithRetry(*qryDetailLines_);
        if (qryDetailLines_->isEditing())
            return false;
    }
    // With an empty list there is no order to open, so the other pages are barred. An order being
    // inserted, or one just created that the list does not show, is the exception.
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert && qryMaster_->isActive()
        && qryMaster_->isEmpty() && !assemblyOrderState().NewOrderCreated)
        return false;
    return true;
}

// Runs after the change and prepares the new page: menu entries, focus, captions and the dataset
// the commands work on.
void TfrmAssemblyOrders::pageChangedTo(QWidget *Page)
{
    AssemblyOrderScreenState &st = assemblyOrderState();
    if (QAction *images = linksMenu()->findChild<QAction *>(QStringLiteral("mnuAssemblyLineImages")))
        images->setVisible(Page == tsLines);
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        speed->setVisible(st.SpeedEntry && Page == tsLines);
    // A filter set on the lines grid is dropped on leaving the page, so it does not hide lines
    // when the user comes back, perhaps with another order.
    if (Page != tsLines && documentLinesView() && documentLinesView()->dataModel())
        documentLinesView()->clearFilter();
    if (Page == tsList) {
        dropKeyCondition();
        if (st.HeaderPosted) {
            st.HeaderPosted = false;
            // The key is taken before the list is refreshed, and is empty when no entry row is
            // open.
            const QVariant key = qryMasterEntry_->isActive()
                                     ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                     : QVariant();
            // Controls are switched off so that the grid does not redraw during the refresh and
            // the jump. Each call needs its counterpart below.
            qryMaster_->disableControls();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (st.NewOrderCreated)
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            qryMaster_->enableControls();
        }
        // Cleared only here, after the locate above has made use of it. Clearing it any earlier
        // would leave the cursor away from the new order.
        st.NewOrderCreated = false;
        DBView->setFocus();
        followActionDataSet(qryMasterEntry_);
    } else if (Page == tsDetail) {
        if (auto *d = component<QWidget>(QStringLiteral("dteOrderDate")))
            d->setFocus();
        showCoProductFields();
        followActionDataSet(actionDataSet());
    } else if (Page == tsLines) {
        setLinesCaption();
        core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Info"),
                                                    windowTitle() + QStringLiteral(" Lines"), nullptr);
        if (qryDetailLines_)
            followActionDataSet(qryDetailLines_);
        if (Lines) {
            // Opening the page moves no row, so the scroll handler is called by hand to match the
            // entry controls to the current line.
            Lines->qryDetailLines_AfterScroll();
            if (Lines->edtCode && Lines->edtCode->isEnabled())
                Lines->edtCode->setFocus();
        }
    }
    updateActions();
}

// ------------------------------------------------------------ commands

db::SqlDataSet *TfrmAssemblyOrders::actionDataSet() const
{
    // Names the dataset that adding, deleting and saving refer to. Tabs with rows of their own
    // give their dataset. Others fall back: "Schedule Info" on the lines page gives the lines, and
    // "Overrides" on the header page gives the answer of the base class.
    if (pcMaster->currentWidget() == tsLines) {
        db::SqlDataSet *rows = TabDataSet(lineEntryPages(), {{"tsLineSource", qryLineSource_},
                                                             {"tsLineProperties", qryLineProperties_},
                                                             {"tsActualIssues", qryActualIssues_},
                                                             {"tsDimensions", qryLineDimensions_}});
        return rows ? rows : qryDetailLines_;
    }
    if (pcMaster->currentWidget() == tsDetail)
        if (db::SqlDataSet *rows = TabDataSet(pcOrderDetail, {{"tsRouting", qrySteps_},
                                                              {"tsResources", qryResources_},
                                                              {"tsByProducts", qryByProducts_},
                                                              {"tsOrderReceipts", qryOrderReceipts_}}))
            return rows;
    return TDocumentScreen::actionDataSet();
}

void TfrmAssemblyOrders::acAddExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *rows = actionDataSet();
        // The new order is written by CreateAssemblyOrder and then opened, so the user does not
        // start from an empty header row. A pending header is posted first, and if that fails the
        // dialog does not appear.
        if (rows == qryMasterEntry_) {
            // New orders come from the creation dialog, from a bill of
            // material or as a copy.
            if (!postHeader())
                return;
            NewAssemblyAnswers answers;
            if (!ShowNewAssemblyOrder(answers, this))
                return;
            assemblyOrderState().NewOrder = answers;
            const CreatedAssemblyOrder made = CreateAssemblyOrder(answers);
            // Set by hand, as this path does not append a header row on the screen and so does not
            // go through the new-row hook. pageChanging relies on it to allow the header page even
            // if the list filter shows no rows.
            assemblyOrderState().NewOrderCreated = true;
            searchList();
            openOrder(made.OrderNumber);
            pcMaster->setCurrentWidget(tsDetail);
            // The script action runs last, when the new order is open on the header page and can
            // serve as the current one.
            if (ui::TAction *a = common::MainAction(QStringLiteral("acScriptNewAssy")))
                a->execute();
            return;
        }
        if (rows == qryDetailLines_) {
            // A filter still active could hide the new line as soon as it is added.
            if (documentLinesView())
                documentLinesView()->clearFilter();
            TDocumentScreen::acAddExecute();
            return;
        }
        // Child rows take their order number from the header, so there must be a current header
        // and it must be stored before a row is appended.
        if (!rows || qryMasterEntry_->recNo() < 0 || !postHeader())
            return;
        if (!rows->isActive())
            rows->open();
        common::AppendDataSetRecord(*rows);
    });
}

void TfrmAssemblyOrders::acDeleteExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *rows = actionDataSet();
        if (rows == qryMasterEntry_) {
            // An order is deleted from the list page only. On a header tab without rows of its
            // own, the command does nothing.
            if (pcMaster->currentWidget() != tsList)
                return;
            // Said before the database refuses it.
            const QString number = headerText(qryMaster_, "ORDERNUMBER");
            // RDB$DATABASE is Firebird's system table with exactly one row, so the query returns a
            // row precisely when one of the two exists tests is true. An order with a receipt but
            // no issues is thus refused as well.
            if (!number.isEmpty()
                && common::ReadFirstRow(
                       QStringLiteral("select first 1 1 as HIT from RDB$DATABASE where exists (select 1 from "
                                      "ASSEMBLYLINEISSUES where ORDERNUMBER=:N) or exists (select 1 from "
                                      "ASSEMBLYRECEIPTS where ORDERNUMBER=:N)"),
                       {{QStringLiteral("N"), number}})
                       .Found) {
                core::ShowMessageDialog(QStringLiteral("This Assembly Order has issues or receipts and cannot be deleted"),
                                        ui::MsgKind::Information, ui::BtnOK);
                return;
            }
            TDocumentScreen::acDeleteExecute();
            return;
        }
        if (rows == qryDetailLines_) {
            TDocumentScreen::acDeleteExecute();
            return;
        }
        // What remains are the rows of the tabs. They are deleted after a confirmation, provided
        // the dataset is open and has a current row.
        if (rows && rows->isActive() && rows->recNo() >= 0)
            common::DeleteRecordWithConfirm(*rows);
    });
}

// ------------------------------------------------------------ printing

void TfrmAssemblyOrders::PrintOrder(int Destination)
{
    // Collects number, status and script flag from the current page, makes the checks and then
    // runs the output. Destination goes through unchanged as the device index.
    QString number;
    QString status;
    bool scriptsRun = false;
    if (pcMaster->currentWidget() == tsList) {
        number = headerText(qryMaster_, "ORDERNUMBER");
        // The list does not select ORDERSCRIPTRUN, so the row is read from the table. The status
        // comes from the same read and is therefore current even if the list is old.
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select ORDERSTATUS, ORDERSCRIPTRUN from ASSEMBLYHEADER where ORDERNUMBER=:N"),
            {{QStringLiteral("N"), number}});
        status = db::variantText(r.value(QStringLiteral("ORDERSTATUS")));
        scriptsRun = db::variantInt64(r.value(QStringLiteral("ORDERSCRIPTRUN"))) != 0;
    } else {
        // The order is saved first so that the output shows what is on the screen. If the header
        // is still in edit afterwards, the save did not succeed and nothing is printed.
        acSave->execute();
        if (qryMasterEntry_->isEditing())
            return;
        number = headerText(qryMasterEntry_, "ORDERNUMBER");
        status = headerText(qryMasterEntry_, "ORDERSTATUS");
        scriptsRun = common::EntryFlag(qryMasterEntry_, QStringLiteral("ORDERSCRIPTRUN"));
    }
    if (number.trimmed().isEmpty())
        return;
    if (!reporting::CheckPlannedOrderPrinting(QStringLiteral("Assembly"), status))
        return;
    QString scripts;
    // The call fills scripts with the text to show, and it comes first in the condition, so it
    // runs in either case. Printing stops only if mandatory scripts exist and the order is not
    // marked as having run them.
    if (documents::CheckMandatoryOrderScripts(windowTitle(), scripts) && !scriptsRun) {
        core::ShowMessageDialog(scripts, ui::MsgKind::Information, ui::BtnOK);
        return;
    }
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Assembly Order"), 0);
    args.DeviceIndex = Destination;
    args.PrinterName = QStringLiteral("Default");
    args.ConditionValues = AssemblyScreenParameter(number);
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // The order is marked as printed only for the outcomes that MarksPrinted accepts, so an output
    // that ended otherwise does not change its print status.
    if (documents::MarksPrinted(result.Outcome)) {
        db::Database &database = core::companyDatabase();
        // The update has a write transaction of its own and is committed at once, apart from edits
        // pending on the screen. It must be done before rereadHeader below, which brings the new
        // print status to the form.
        db::Transaction write(&database, db::TransactionParams::write());
        db::Query q(&database, QStringLiteral("update ASSEMBLYHEADER set PRINTSTATUS='Printed' where ORDERNUMBER=:N"),
                    &write);
        q.setParam(QStringLiteral("N"), number);
        q.execute();
        write.commit();
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }
    rereadHeader();
}

// ------------------------------------------------------------ closing

void TfrmAssemblyOrders::closeEvent(QCloseEvent *event)
{
    // The stages of closing, each named in the error that stops it.
    int stage = 0;
    // Settles pending changes before the base class closes the form. The stage number is raised
    // before each step, so an exception while a step or issue row is being posted is reported as
    // stage 6.
    try {
        stage = 1;
        db::SqlDataSet *pending[] = {qryMasterEntry_, qryDetailLines_, qrySteps_, qryLineProperties_, qryActualIssues_};
        bool editing = false;
        for (db::SqlDataSet *ds : pending)
            editing = editing || (ds && ds->isEditing());
        stage = 2;
        // The question is put only if something is in edit and the report check returns false.
        // Otherwise control goes straight to the base class at stage 8.
        if (editing && !common::CheckReportProcessingOnClose(objectName())) {
            stage = 3;
            if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), ui::MsgKind::Confirmation,
                                        ui::BtnYes | ui::BtnNo)
                == ui::mrYes) {
                stage = 4;
                // The header is saved ahead of the lines and the child rows, which refer to it.
                // When any of them cannot be stored, the close is called off and the window stays
                // open with the edit intact.
                if (qryMasterEntry_->isEditing() && !postHeader()) {
                    event->ignore();
                    return;
                }
                stage = 5;
                if (qryDetailLines_ && qryDetailLines_->isEditing() && !saveDocument()) {
                    event->ignore();
                    return;
                }
                stage = 6;
                for (db::SqlDataSet *ds : {qrySteps_, qryLineProperties_, qryActualIssues_})
                    if (ds && ds->isEditing()) {
                        common::PostDataSetWithRetry(*ds);
                        if (ds->isEditing()) {
                            event->ignore();
                            return;
                        }
                    }
            } else {
                stage = 7;
                // Answering No discards the edits of the listed datasets one by one, and then
                // those held by the document itself.
                for (db::SqlDataSet *ds : pending)
                    if (ds && ds->isEditing())
                        ds->cancel();
                document().cancel();
            }
        }
        stage = 8;
        TDocumentScreen::closeEvent(event);
        stage = 9;
        // The base class may still refuse the close, so the pointer is cleared only after
        // acceptance. Clearing it too soon would let a second window open beside this one.
        if (event->isAccepted())
            frmAssemblyOrders.clear();
        stage = 10;
    } catch (const std::exception &e) {
        // The close is refused before the message appears, so after an error the window remains
        // and no edit is lost through it.
        event->ignore();
        core::ShowMessageDialog(QStringLiteral("Error at stage  - %1\r%2").arg(stage).arg(QString::fromUtf8(e.what())),
                                ui::MsgKind::Error, ui::BtnOK);
    }
}

// ------------------------------------------------------------ moving an issue

void TfrmAssemblyOrders::MoveActualIssue()
{
    // The helper does the work. Without line entry tabs there is no helper, and the call does
    // nothing.
    core::RunHandler([this] {
        if (ActualIssues)
            ActualIssues->MoveActualIssue();
    });
}

// ------------------------------------------------------------ going to a supply order

void TfrmAssemblyOrders::GotoOrder()
{
    documents::GotoSourceOrder(qryLineSource_);
}

// ------------------------------------------------------------ opening

void ShowAssemblyOrder(const QString &OrderNumber, bool ShowLatestGenerated)
{
    // The request is stored first because a new window reads it in formShow, and there is no other
    // channel to pass it on.
    AssemblyOrderScreenState &st = assemblyOrderState();
    st.GotoOrderNumber = OrderNumber;
    st.ShowLatestGenerated = ShowLatestGenerated;
    // A window already open is brought to the front and told directly to open the order. An empty
    // number just brings it forward and leaves its current order alone.
    if (frmAssemblyOrders && common::BringFormToFront(frmAssemblyOrders.data())) {
        if (!OrderNumber.trimmed().isEmpty())
            frmAssemblyOrders->openOrder(OrderNumber);
        return;
    }
    // These flags may be left over from an earlier window, as the state outlives it. A stale
    // NewOrderCreated, for example, would let pageChanging leave an empty list.
    st.NewOrderCreated = st.HeaderPosted = st.CancelledInsert = false;
    documents::TDocumentScreen::openScreen(frmAssemblyOrders);
}

} // namespace production
