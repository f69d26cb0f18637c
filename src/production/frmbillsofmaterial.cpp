/*
 * Runs the screen on which bills of material are listed, edited, versioned and shown as a tree. A
 * record specification lays out the list, header and lines pages; the constructor then hangs
 * detail datasets on the header or on one another and adds its own hooks to them. Field-change
 * hooks fill in dependent values, and before-post hooks throw core::RecordRefused to stop a bad
 * row. Commands act on the dataset that actionDataSet() picks for the visible page, so page and
 * tab changes point the actions at it again.
 */
#include "production/frmbillsofmaterial.h"
#include "production/bomfeatures.h"
#include "production/bomrules.h"
#include "production/frmnewbom.h"
#include "production/frmwhereused.h"
#include "production/frmassemblyclosing.h"
#include "production/frmassemblyissues.h"
#include "production/frmtimesheets.h"
#include "production/productiongrids.h"
#include "production/productionservices.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/hierarchytree.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "common/sequences.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/screenregistry.h"
#include "documents/batchlines.h"
#include "documents/bomversions.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace production {

namespace {

using namespace ui;

// The QPointer turns null by itself when the screen is destroyed, so ShowBillsOfMaterial can test
// it without holding a dangling pointer.
QPointer<TfrmBillsofMaterial> frmBillsofMaterial;

// The item of the bill being added from scratch, from the creation dialog.
QString &pendingNewBillItem()
{
    // One slot for the whole process: addBill writes it just before the base add command runs, and
    // askNewCode in bomSpec reads and empties it.
    static QString item;
    return item;
}

const QString kCodeType = QStringLiteral("CODETYPE");
const QString kLineCode = QStringLiteral("LINECODE");

// Column is pasted into the SQL text, so pass only a column name written in the code. With two
// rows in ASSEMBLYRULES the count is 2 and the answer is false even if both set the flag; with no
// row the count is 0 and the answer is false too. A null flag counts as 0.
bool rulesFlag(const char *Column)
{
    // On only when the one rules row sets it.
    return db::variantInt64(common::ReadFirstRow(
                                QStringLiteral("select count(*) as N, max(coalesce(%1, 0)) as F from ASSEMBLYRULES")
                                    .arg(QLatin1String(Column)),
                                {})
                                .value(QStringLiteral("N")))
               == 1
           && db::variantInt64(common::ReadFirstRow(
                                   QStringLiteral("select max(coalesce(%1, 0)) as F from ASSEMBLYRULES").arg(QLatin1String(Column)),
                                   {})
                                   .value(QStringLiteral("F")))
                  == 1;
}

// The layout of the entry page. The names double as keys: code further down finds the controls
// through component() by these texts, and many of those places skip their work silently when
// nothing is found, so a renamed control loses its behaviour without an error. The groups that
// have a name but no fields are empty frames, which buildDetailGrids fills with grids.
const FormSpec kBomHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtAssemblyCode", "ASSEMBLYCODE", "Assembly Code"),
        readOnlyField("edtItemDescription", "ITEMDESCRIPTION", "Description"),
        readOnlyField("edtItemUnit", "ITEMUNIT", "Unit"),
        readOnlyField("edtAssemblyVersion", "ASSEMBLYVERSION", "Version"),
        editField("edtVersionDescription", "VERSIONDESCRIPTION", "Version Description", 100),
        readOnlyField("edtVersionStatus", "VERSIONSTATUS", "Version Status"),
        buttonField("btnSetCurrent", "Set Current"),
        editField("edtBatchQty", "BATCHQTY", "BOM Batch Size"),
        {.name = "lblBatchNote", .kind = FieldKind::Label,
         .caption = "(Note: The Line qty's will be based on this Batch Size)"},
        editField("edtLeadTime", "ASSEMBLYLEADTIME", "Lead Time"),
        editField("edtDuration", "ASSEMBLYDURATION", "Run Duration"),
        {.name = "cbxDurationScale", .field = "ASSEMBLYDURATIONSCALE", .kind = FieldKind::Combo, .caption = "Scale"},
        editField("edtDurationPer", "ASSEMBLYDURATIONPER", "Per Qty"),
        checkField("chkIsAPhantom", "ISAPHANTOM",
                   "When this Bill of Material is used in other Bills (Sub-Assembly) it is treated as a Phantom")}},
        {.name = "grpSetup", .caption = "Setup", .fields = {
        editField("edtSetupDuration", "SETUPDURATION", "Setup Duration"),
        {.name = "cbxSetupScale", .field = "SETUPDURATIONSCALE", .kind = FieldKind::Combo, .caption = "Scale"},
        editField("edtAvgRunQty", "AVGRUNQTYFORSETUP", "Qty for Setup Cost Ratio")}, .besidePrevious = true}}},
    {.name = "tsInstructions", .caption = "Instructions", .tabs = "pcBOMDetail", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memAssemblyInstructions", "ASSEMBLYINSTRUCTIONS")}}}},
    {.name = "tsRoutingSteps", .caption = "Routing Steps", .tabs = "pcBOMDetail", .groups = {{.name = "grpRoutingSteps"}}},
    {.name = "tsRoutingResources", .caption = "Routing Resources", .tabs = "pcBOMDetail",
     .groups = {{.name = "grpRoutingResources"}}},
    {.name = "tsHazards", .caption = "Hazards", .tabs = "pcBOMDetail", .groups = {{.name = "grpHazards"}}},
    {.name = "tsByProducts", .caption = "ByProducts && CoProducts", .tabs = "pcBOMDetail",
     .groups = {{.name = "grpByProducts"}}},
    {.name = "tsCostingPricing", .caption = "Costing && Pricing", .tabs = "pcBOMDetail", .groups = {{.name = "grpCosting",
        .fields = {
        readOnlyField("edtBomItemCost", "BOMITEMCOST", "Item Cost"),
        readOnlyField("edtBomDescriptorCost", "BOMDESCRIPTORCOST", "Descriptor Cost"),
        readOnlyField("edtBomLabourCost", "BOMLABOURCOST", "Labour Cost"),
        readOnlyField("edtRolledUpCost", "BOMROLLEDUPCOST", "Total Rolled Up Cost"),
        readOnlyField("edtRolledUpUnitCost", "BOMROLLEDUPUNITCOST", "Unit Rolled Up Cost"),
        editField("edtPlannedMarkup", "PLANNEDMARKUPERCENT", "Estimated Markup %"),
        readOnlyField("edtPlannedUnitPrice", "PLANNEDUNITPRICE", "Estimated Unit Sell Price")}}}}}};

// RUNORSETUP, STEPSEQUENCE and STEPNAME are declared here in any case; formShow hides them
// according to the rules flags. LINECODE gets its picker in bindLines, where a LineCodeCell takes
// over the column and follows the line's CODETYPE.
QList<ColumnDecl> bomLineColumns()
{
    return {ComboColumn("RUNORSETUP", "Run or Setup", 60, "RUN_SETUP"), {"STEPSEQUENCE", "Seq", 45},      {"STEPNAME", "Step", 90},
            {"LINENUMBER", "Line No", 55},      {"CODETYPE", "Line Type", 110},   {"LINECODE", "Code", 110},
            {"LINEDESCRIPTION", "Description", 200}, {"LINEUNIT", "Unit", 50, 3000}, {"PERBATCHQTY", "Qty", 70},
            {"LINESCRAPPERCENT", "Scrap %", 60}, {"POSITIONREFERENCE", "Position Reference", 120}};
}

} // namespace

// The result goes to the base constructor, before the members of this class exist. The lambdas set
// here therefore capture nothing of the screen and work only from their arguments, the database
// and pendingNewBillItem().
common::RecordScreenSpec TfrmBillsofMaterial::bomSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmBillsofMaterial");
    s.caption = QStringLiteral("Bills of Material");
    // ITEMCODE and SYSUNIQUEID are selected although the list shows no column for them:
    // currentBillKey reads the first from the list row, and locateAssembly, addBill and
    // btnSetCurrentClick find their row by the second.
    s.list = common::MasterList(QStringLiteral("BOMMASTER"),
                                QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ASSEMBLYCODE, ASSEMBLYVERSION, "
                                               "VERSIONSTATUS, SYSUNIQUEID from BOMMASTER order by ASSEMBLYCODE, "
                                               "ASSEMBLYVERSION"),
                                {{"ASSEMBLYCODE", "Assembly Code", 120}, {"ASSEMBLYVERSION", "Version", 80},
                                 {"VERSIONSTATUS", "Version Status", 100}, {"ITEMDESCRIPTION", "Description", 240},
                                 {"ITEMUNIT", "Unit", 60}});
    s.detail = kBomHeader;
    s.codeField = QStringLiteral("ASSEMBLYCODE");
    s.additionalModule = QStringLiteral("BOM Header");
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("BillsofMaterial");
    s.reportsAction = QStringLiteral("acBTNBillsofMaterialReports");
    s.reportsMenu = QStringLiteral("pumnuBillsofMaterialReports");
    s.links = {{.action = "acItems"},          {.action = "acDragDropItems"}, {.action = "acDescriptors"},
               {.action = "acLabourCodes"},    {.action = "acEmployeeMaster"}, {.action = "acAsset"},
               {.action = "acBOMHistoryNotes"},
               {.action = "acWhereUsedInquiry", .caption = "Where Used Inquiry", .routine = "ShowWhereUsed",
                .arguments = [](const QString &code) { return QVariantList{QStringLiteral("Item Code"), code}; }}};
    // Lines join to the bill by ITEMCODE, the field billKey() returns, so newLineDefaults has to
    // write that key or a new line would fall outside the bill. Sorting by step sequence first
    // keeps the lines in routing order, with the line number deciding within a step.
    common::LinesPageDecl lines{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "",
                                .dataSet = "qryDetailLines_", .table = "BOMLINES", .linkField = "ITEMCODE",
                                .orderBy = "STEPSEQUENCE, LINENUMBER", .columns = bomLineColumns()};
    // For an assembly A100 described as Pump the title reads "Assembly Code: A100 [Pump]".
    lines.frameCaption = [](db::DataSet &e) {
        return QStringLiteral("Assembly Code: ") + e.fieldByName(QStringLiteral("ASSEMBLYCODE")).asString()
               + QStringLiteral(" [") + e.fieldByName(QStringLiteral("ITEMDESCRIPTION")).asString()
               + QStringLiteral("]");
    };
    // What the grid leaves out of a line: its instructions, analysis code
    // and notes, with the description and the step it is used at.
    lines.entry = GroupSpec{.name = QStringLiteral("grpBOMLine"), .columns = 4, .fields = {
        fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
        editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255),
        labelled(editField("edtStepName", "STEPNAME", "Step", 50), "lblStepName"),
        editField("edtPositionReference", "POSITIONREFERENCE", "Position Reference", 100),
        lookupField("edtAnalysisCode", "ANALYSISCODE", "Analysis Code", 1027),
        wholeRow(fieldOf(FieldKind::Memo, "memLineInstructions", "LINEINSTRUCTIONS", "Line Instructions")),
        wholeRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Notes"))}};
    s.linesPages = {lines};
    // A bill from scratch: the item "Bills of Material Creation" was given.
    s.askNewCode = [] {
        // accepted is set only on the last path, so each early return hands back the answer as it
        // was constructed.
        common::NewCodeAnswer a;
        const QString item = pendingNewBillItem().trimmed();
        // Emptied before the checks, so an item that is refused below is not left behind for the
        // next add.
        pendingNewBillItem().clear();
        if (item.isEmpty())
            return a;
        // A hit in whichever version is enough to refuse, because this path makes only a bill's
        // first version; further versions come through the NewVersion branch of addBill. Both
        // sides are put in upper case, so a100 is refused when A100 has a bill.
        if (common::ReadFirstRow(QStringLiteral("select first 1 1 as HIT from BOMMASTER where upper(ASSEMBLYCODE)=upper(:C)"),
                                    {{QStringLiteral("C"), item}})
                .Found) {
            core::ShowMessageDialog(QStringLiteral("This Item already has a Bill of Material"), ui::MsgKind::Information,
                                    ui::BtnOK);
            return a;
        }
        a.accepted = true;
        a.code = item;
        return a;
    };
    // Fills the header of a bill made from scratch; code is the item that askNewCode accepted.
    s.defaults = [](db::DataSet &e, const QString &code) {
        const common::FirstRow item = common::ReadFirstRow(
            QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, LEADTIME from ITEMMASTER where upper(ITEMCODE)=upper(:C)"),
            {{QStringLiteral("C"), code}});
        // The item master's own spelling replaces the code as given, because later reads compare
        // exactly, such as qryItemMaster_ with ITEMCODE=:ASSEMBLYCODE. If the user gave a100 and
        // the master has A100, both ASSEMBLYCODE and ITEMCODE become A100. Without a matching item
        // the code stays as given.
        const QString stored = item.Found ? db::variantText(item.value(QStringLiteral("ITEMCODE"))) : code;
        e.fieldByName(QStringLiteral("ASSEMBLYCODE")).setValue(stored);
        e.fieldByName(QStringLiteral("ITEMCODE")).setValue(stored);
        // The first version has to be Current: locateAssembly looks only for a version with that
        // status, so a bill without one could not be opened by its code.
        e.fieldByName(QStringLiteral("ASSEMBLYVERSION")).setValue(QStringLiteral("STD"));
        e.fieldByName(QStringLiteral("VERSIONSTATUS")).setValue(QStringLiteral("Current"));
        e.fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(item.value(QStringLiteral("ITEMDESCRIPTION")));
        e.fieldByName(QStringLiteral("ITEMUNIT")).setValue(item.value(QStringLiteral("ITEMUNIT")));
        // With a batch size of 1 the line quantities start out as quantities for a single unit; at
        // a batch size of 10 the same line quantity would cover ten.
        e.fieldByName(QStringLiteral("BATCHQTY")).setValue(1);
        e.fieldByName(QStringLiteral("ASSEMBLYLEADTIME")).setValue(db::variantInt64(item.value(QStringLiteral("LEADTIME"))));
        e.fieldByName(QStringLiteral("ASSEMBLYDURATION")).setValue(0);
        e.fieldByName(QStringLiteral("ASSEMBLYDURATIONSCALE")).setValue(QStringLiteral("Hours"));
        e.fieldByName(QStringLiteral("ASSEMBLYDURATIONPER")).setValue(1);
    };
    return s;
}

// The order of the build steps matters. buildDetailGrids creates the datasets that bindSteps and
// bindHazards hook, and billRows has by then set the onNewRecord hooks that they wrap. The header
// hooks are replaced at the end, each keeping the one it found.
TfrmBillsofMaterial::TfrmBillsofMaterial(QWidget *parent) : TRecordScreen(bomSpec(), parent)
{
    setMinimumSize(840, 620);
    resize(1060, 740);
    qryDetailLines_ = linesDataSet(0);
    pcBOMDetail = component<QTabWidget>(QStringLiteral("pcBOMDetail"));
    // The texts are stored as they stand. The defaults in bomSpec write Hours to the duration
    // scale, so that text has to stay among these values.
    for (const char *name : {"cbxDurationScale", "cbxSetupScale"})
        if (auto *scale = component<ui::TDBComboBox>(QLatin1String(name)))
            scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});
    {
        // Follows the header: the :ASSEMBLYCODE parameter takes its value from the master's field
        // of the same name, so the dataset holds the item of the bill on the entry page.
        ui::DataSetDecl d;
        d.selectSql = QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY, LEADTIME, "
                                     "CUSTOMSTYLE from ITEMMASTER where ITEMCODE=:ASSEMBLYCODE");
        qryItemMaster_ = addDataSet(QStringLiteral("qryItemMaster_"), d);
        qryItemMaster_->setMasterSource(qryMasterEntry_);
    }
    buildDetailGrids();
    buildTreeAndFeaturePages();
    bindLines();
    bindLineEditor();
    bindSteps();
    bindHazards();
    addCommands();
    // Connected after the pages are built, so tab changes during construction cannot reach
    // pageShown, which looks at the tree and feature pages.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pageShown(); }); });
    // next takes a copy of the hook found here before the assignment replaces it; capturing it by
    // reference would make the new hook call itself. The batch size is checked first, so the
    // earlier hook does not run for a header that is refused. The throw stops the post itself,
    // while validateEntry gives the same refusal as a message.
    qryMasterEntry_->beforePost = [next = qryMasterEntry_->beforePost](db::DataSet &e) {
        const QString refusal = BatchSizeRefusal(e.fieldByName(QStringLiteral("BATCHQTY")).value());
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
        if (next)
            next(e);
    };
    // The earlier hook runs first here, so whatever it does after a post is done before the lines
    // and by-products are read again.
    qryMasterEntry_->afterPost = [this, next = qryMasterEntry_->afterPost](db::DataSet &e) {
        if (next)
            next(e);
        if (!m_batchEdited)
            return;
        // fieldChanged sets the flag when BATCHQTY changes, which spares a reread after posts that
        // left the batch size alone. It is cleared before the refresh, so an error while rereading
        // does not repeat the refresh at the next unrelated post. A dataset with a row in edit is
        // skipped, since a reread would replace the rows under the user.
        m_batchEdited = false;
        // The per-unit quantities the database worked out again.
        for (db::SqlDataSet *ds : {qryDetailLines_, qryByProducts_})
            if (ds && ds->isActive() && !ds->isEditing())
                ds->refresh();
    };
}

TfrmBillsofMaterial::~TfrmBillsofMaterial()
{
    // The registry was given raw pointers to these items, and m_pickItems destroys the items after
    // this body has run. They have to be unregistered first, or the registry would be left with
    // dangling pointers.
    for (const auto &item : m_pickItems)
        ui::unregisterButtonEditorItem(item.get());
}

QString TfrmBillsofMaterial::billKey() const
{
    // ITEMCODE is the key most of the detail tables are joined on, while ASSEMBLYCODE is the code
    // shown to the user. A bill made from scratch starts with the same value in both, but callers
    // should not swap one for the other.
    return common::EntryText(qryMasterEntry_, QStringLiteral("ITEMCODE"));
}

QString TfrmBillsofMaterial::currentAssembly() const
{
    // On the list page the bill is the one on the list's current row, elsewhere the one on the
    // entry page, so a command acts on the bill the user is looking at.
    return pcMaster->currentWidget() == tsList ? common::EntryText(qryMaster_, QStringLiteral("ASSEMBLYCODE"))
                                               : common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE"));
}

QString TfrmBillsofMaterial::currentBillKey() const
{
    // Chooses between list and entry in the same way as currentAssembly; the two have to agree, or
    // commands started from the same page would act on different bills.
    return pcMaster->currentWidget() == tsList ? common::EntryText(qryMaster_, QStringLiteral("ITEMCODE")) : billKey();
}

// Creates an editable detail dataset that follows the current row of Master. The parameters in
// Where carry the names of Master's fields, which is how they get their values. Table, Where and
// OrderBy go into the SQL as text, so pass constants, not input. Master must exist already, as it
// is connected here.
db::SqlDataSet *TfrmBillsofMaterial::billRows(const QString &Name, const QString &Table, const QString &Where,
                                              const QString &OrderBy, db::SqlDataSet *Master)
{
    ui::DataSetDecl d;
    // The steps, for example, end up as "select * from BOMSTEPS where ITEMCODE=:ITEMCODE order by
    // STEPSEQUENCE, STEPNAME".
    d.selectSql = QStringLiteral("select * from %1 where %2").arg(Table, Where);
    if (!OrderBy.isEmpty())
        d.selectSql += QStringLiteral(" order by ") + OrderBy;
    d.updateTable = Table;
    db::SqlDataSet *rows = addDataSet(Name, d);
    rows->setMasterSource(Master);
    // Writes the bill's keys into a new row; without them the row would not match the detail's own
    // filter when it is read back. The fields are looked for first because a table need not have
    // both. A caller that sets its own onNewRecord has to call this one, which the callers below
    // do through next.
    rows->onNewRecord = [this](db::DataSet &Row) {
        if (Row.findField(QStringLiteral("ITEMCODE")))
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(billKey());
        if (Row.findField(QStringLiteral("ASSEMBLYCODE")))
            Row.fieldByName(QStringLiteral("ASSEMBLYCODE"))
                .setValue(common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")));
    };
    // Opening runs down the chain: opening the header opens the steps, and opening the steps opens
    // their resources. A detail that is already open is left alone here, since following the
    // master's row is the work of the master source. With rows as the context object the
    // connection ends when the dataset is destroyed.
    connect(Master, &db::DataSet::opened, rows, [rows] {
        if (!rows->isActive())
            core::RunHandler([rows] { rows->open(); });
    });
    watchPendingChanges(rows);
    return rows;
}

void TfrmBillsofMaterial::buildDetailGrids()
{
    // The steps come before the resources because they are passed on as the resources' master.
    qryAssemblySteps_ = billRows(QStringLiteral("qryAssemblySteps_"), QStringLiteral("BOMSTEPS"),
                                 QStringLiteral("ITEMCODE=:ITEMCODE"), QStringLiteral("STEPSEQUENCE, STEPNAME"),
                                 qryMasterEntry_);
    // Name and sequence together pick the step. If a routing has Weld at 10 and again at 30, each
    // of the two keeps its own resources; the name alone would mix them.
    qryAssemblyResources_ =
        billRows(QStringLiteral("qryAssemblyResources_"), QStringLiteral("BOMRESOURCES"),
                 QStringLiteral("ITEMCODE=:ITEMCODE and STEPNAME=:STEPNAME and STEPSEQUENCE=:STEPSEQUENCE"),
                 QString(), qryAssemblySteps_);
    qryByProducts_ = billRows(QStringLiteral("qryByProducts_"), QStringLiteral("BOMMULTIPLEOUTPUTS"),
                              QStringLiteral("ITEMCODE=:ITEMCODE"), QString(), qryMasterEntry_);
    // Hazards hang on ASSEMBLYCODE, unlike the other details, which use ITEMCODE. The onNewRecord
    // hook of billRows fills whichever of the two the table has.
    qryHazards_ = billRows(QStringLiteral("qryHazards_"), QStringLiteral("BOMHAZARDS"),
                           QStringLiteral("ASSEMBLYCODE=:ASSEMBLYCODE"), QString(), qryMasterEntry_);
    // Gives null when the page has no such control. The grid is then left out, but its dataset
    // still exists and keeps its rules.
    const auto host = [this](const char *name) { return component<QWidget>(QLatin1String(name)); };
    if (QWidget *h = host("grpRoutingSteps"))
        AddRowsGrid(h, QStringLiteral("Steps"), qryAssemblySteps_,
                    {{"STEPSEQUENCE", "Seq", 45}, {"STEPNAME", "Step", 100, 1119},
                     {"STEPDESCRIPTION", "Description", 160}, {"DEPARTMENTCODE", "Department", 90, 1039},
                     {"STEPINSTRUCTIONS", "Instructions", 160}, ComboColumn("STEPOVERLAP", "Step Overlap", 90, "STEP_OVERLAP"),
                     {"OVERLAPMINUTES", "Overlap Minutes", 70}, {"BUFFERMINUTES", "Buffer Minutes", 70}});
    // bindSteps searches for the view by the name DBViewResources, so the name given here and that
    // search have to change together. The same goes for Hazards below and DBViewHazards in
    // bindHazards.
    if (QWidget *h = host("grpRoutingResources"))
        AddRowsGrid(h, QStringLiteral("Resources"), qryAssemblyResources_,
                    {{"STEPSEQUENCE", "Seq", 45}, {"STEPNAME", "Step", 100}, ComboColumn("RESOURCETYPE", "Resource Type", 90, "RESOURCE_TYPE"),
                     {"RESOURCENAME", "Resource Name", 140, 1040}});
    if (QWidget *h = host("grpByProducts"))
        AddRowsGrid(h, QStringLiteral("ByProducts"), qryByProducts_,
                    {{"OUTPUTCODE", "Code", 110, 1004}, {"OUTPUTDESCRIPTION", "Description", 200},
                     {"OUTPUTBATCHQTY", "Qty", 70}, {"OUTPUTUNIT", "Unit", 50}, {"OUTPUTCOSTPERCENT", "Cost %", 60},
                     ComboColumn("OUTPUTSTYLE", "Style", 80, "ByProdCoProd")});
    if (QWidget *h = host("grpHazards"))
        AddRowsGrid(h, QStringLiteral("Hazards"), qryHazards_,
                    {{"STEPNAME", "Step", 100, 1119}, ComboColumn("HAZARDSTYLE", "Style", 70, "HAZARD_STYLE"), {"CODEORGROUP", "Group or Code", 110, 1227},
                     {"DESCRIPTION", "Description", 180}, {"HAZARDLOCATION", "Location", 120},
                     {"HAZARDNOTES", "Notes", 160}, {"OVERRIDEHAZARD", "Override", 60}});
    if (pcBOMDetail)
        connect(pcBOMDetail, &QTabWidget::currentChanged, this, [this] {
            core::RunHandler([this] {
                // A row left in edit on a tab that is no longer shown is posted, while the dataset
                // of the tab now showing is left out so that its open row stays as it is. This
                // matters most from steps to resources: a new resource copies the step's name and
                // sequence, so the step should be stored first.
                for (db::SqlDataSet *ds : {qryAssemblySteps_, qryAssemblyResources_, qryByProducts_, qryHazards_})
                    if (ds->isEditing() && ds != actionDataSet())
                        common::PostDataSetWithRetry(*ds);
                followActionDataSet(actionDataSet());
                updateActions();
            });
        });
}

void TfrmBillsofMaterial::buildTreeAndFeaturePages()
{
    // The tree is only bound here, not filled. pageShown fills it on each visit, so it takes in
    // what has changed on the other pages in the meantime.
    tsBOMTree = new QWidget(pcMaster);
    tsBOMTree->setObjectName(QStringLiteral("tsBOMTree"));
    tvBOMTree = new QTreeWidget(tsBOMTree);
    tvBOMTree->setObjectName(QStringLiteral("tvBOMTree"));
    tvBOMTree->setHeaderHidden(true);
    (new QVBoxLayout(tsBOMTree))->addWidget(tvBOMTree);
    pcMaster->addTab(tsBOMTree, QStringLiteral("BOM Tree"));
    BindBomTree(tvBOMTree);
    buildFeaturePages();
}

// The features of a configurable assembly with their options, and the
// groups they are kept in.
void TfrmBillsofMaterial::buildFeaturePages()
{
    // Features hang on the header and are sorted by group first, then by their own sequence
    // number, so that the features of a group stay together in the grid.
    qryFeatures_ = billRows(QStringLiteral("qryFeatures_"), QStringLiteral("BOMFEATURES"),
                            QStringLiteral("ITEMCODE=:ITEMCODE"), QStringLiteral("GROUPSEQUENCE, SEQUENCENUMBER"),
                            qryMasterEntry_);
    // The filter includes FEATURENAME, so only the options of the current feature are loaded.
    // qryFeatures_ is the master and must have been created before this call.
    qryOptions_ = billRows(QStringLiteral("qryOptions_"), QStringLiteral("BOMOPTIONS"),
                           QStringLiteral("ITEMCODE=:ITEMCODE and FEATURENAME=:FEATURENAME"), QStringLiteral("OPTIONNAME"),
                           qryFeatures_);
    qryFeatureGroups_ = billRows(QStringLiteral("qryFeatureGroups_"), QStringLiteral("BOMFEATUREGROUPS"),
                                 QStringLiteral("ITEMCODE=:ITEMCODE"), QStringLiteral("GROUPSEQUENCE"), qryMasterEntry_);
    // Read when a hook runs, not when it is set: the screen moves from bill to bill while the
    // hooks stay the same.
    const auto assembly = [this] { return common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")); };
    // next is the hook from billRows. It runs first, so NewFeatureDefaults gets a row that already
    // carries the keys of its bill.
    qryFeatures_->onNewRecord = [assembly, next = qryFeatures_->onNewRecord](db::DataSet &Row) {
        next(Row);
        NewFeatureDefaults(Row, assembly());
    };
    qryFeatures_->onFieldChange = [assembly](db::DataSet &Row, db::Field &f) {
        if (f.name() == QLatin1String("FEATUREGROUP"))
            FeatureGroupChanged(Row, assembly());
    };
    qryFeatures_->beforePost = [](db::DataSet &Row) { CheckFeature(Row); };
    // The feature's name is part of the options filter, so an option without it would not be read
    // back under its feature. The starting type must be one of the code types offered in the grid
    // and to the LineCodeCell further down.
    qryOptions_->onNewRecord = [this, next = qryOptions_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(QStringLiteral("FEATURENAME")).setValue(common::EntryText(qryFeatures_, QStringLiteral("FEATURENAME")));
        Row.fieldByName(QStringLiteral("OPTIONCODETYPE")).setValue(QStringLiteral("Item Code"));
    };
    qryOptions_->onFieldChange = [](db::DataSet &Row, db::Field &f) {
        if (f.name() == QLatin1String("OPTIONCODETYPE"))
            OptionCodeTypeChanged(Row);
    };
    qryOptions_->beforePost = [](db::DataSet &Row) { CheckOptionCode(Row); };
    qryFeatureGroups_->onNewRecord = [assembly, next = qryFeatureGroups_->onNewRecord](db::DataSet &Row) {
        next(Row);
        NewFeatureGroupDefaults(Row, assembly());
    };

    // The pick lists of the feature's and the option's names and the step.
    const auto pickItem = [this](const char *Name, std::function<QString()> Pick, db::SqlDataSet *Rows,
                                 const char *Field) {
        // Registers a button editor under Name, so that edit boxes and grid columns can ask for it
        // by that name. The registry gets a raw pointer while m_pickItems owns the item until the
        // destructor. Moving the unique_ptr into the list does not move the item itself, so the
        // registered address stays valid.
        auto item = std::make_unique<ui::ButtonEditorItem>();
        item->name = QLatin1String(Name);
        item->buttonClick = [Pick, Rows, Field](ui::TButtonEdit &, int) {
            core::RunHandler([Pick, Rows, Field] {
                // Without a current row there is nothing to write to, unless the dataset is
                // already in edit, as a new row may be.
                if (!Rows->isActive() || (Rows->recNo() < 0 && !Rows->isEditing()))
                    return;
                // The list is shown before the row is put into edit, so leaving it without a
                // choice changes nothing and does not leave the row open.
                const QString chosen = Pick();
                if (chosen.isEmpty())
                    return;
                if (!Rows->isEditing())
                    Rows->edit();
                Rows->fieldByName(QLatin1String(Field)).setValue(chosen);
            });
        };
        ui::registerButtonEditorItem(item.get());
        m_pickItems.push_back(std::move(item));
    };
    pickItem("BOMFeatureName", [] { return PickFeatureName(); }, qryFeatures_, "FEATURENAME");
    pickItem("BOMFeatureStep", [assembly] { return PickFeatureStep(assembly()); }, qryFeatures_, "STEPNAME");
    pickItem("BOMOptionName", [this] { return PickOptionName(common::EntryText(qryFeatures_, QStringLiteral("FEATURENAME"))); },
             qryOptions_, "OPTIONNAME");

    tsFeatures = new QWidget(pcMaster);
    tsFeatures->setObjectName(QStringLiteral("tsFeatures"));
    pcFeatures = new QTabWidget(tsFeatures);
    pcFeatures->setObjectName(QStringLiteral("pcFeatures"));
    (new QVBoxLayout(tsFeatures))->addWidget(pcFeatures);
    auto *feature = new QWidget(pcFeatures);
    feature->setObjectName(QStringLiteral("tsFeature"));
    AddRowsGrid(feature, QStringLiteral("Features"), qryFeatures_,
                {{"GROUPSEQUENCE", "Group Seq", 60, 0, true, ui::SummaryKind::None, {}, true},
                 {"FEATUREGROUP", "Feature Group", 120},
                 {"SEQUENCENUMBER", "Seq", 45},
                 {"FEATURENAME", "Feature", 140},
                 {"STEPNAME", "Step", 100},
                 {"FEATUREINSTRUCTIONS", "Instructions", 200, 0, true, ui::SummaryKind::None, {}, true}});
    // This panel and the grid above it work on the same dataset, so the panel shows the feature
    // selected in the grid and a change in one appears in the other.
    auto *editor = new QWidget(feature);
    editor->setObjectName(QStringLiteral("pnlFeature"));
    ui::TFormBuilder builder(qryFeatures_);
    builder.fillGroup(GroupSpec{.name = QStringLiteral("grpFeature"), .columns = 4, .fields = {
        editField("edtFeatureSeq", "SEQUENCENUMBER", "Seq No"),
        lookupField("edtFeatureName", "FEATURENAME", "Feature", 0),
        lookupField("edtFeatureStep", "STEPNAME", "Step", 0),
        readOnlyField("edtGroupSeq", "GROUPSEQUENCE", "Group Seq"),
        lookupField("edtFeatureGroup", "FEATUREGROUP", "Feature Group", 3028, "DS1;qryMasterEntry_;ASSEMBLYCODE;"),
        wholeRow(fieldOf(FieldKind::Memo, "memFeatureInstructions", "FEATUREINSTRUCTIONS", "Feature Instructions"))}},
                      editor);
    // Relies on the AddRowsGrid call above having given the page its layout. If the panel were
    // added before that call, layout() would be null.
    feature->layout()->addWidget(editor);
    // These two fields were declared with the lookup number 0; their pick lists are attached here
    // by the names registered through pickItem above.
    for (const auto &[name, item] : {std::pair{"edtFeatureName", "BOMFeatureName"}, {"edtFeatureStep", "BOMFeatureStep"}})
        if (auto *e = component<ui::TButtonEdit>(QLatin1String(name)))
            e->setRepositoryItem(QLatin1String(item));
    pcFeatures->addTab(feature, QStringLiteral("Feature"));

    auto *options = new QWidget(pcFeatures);
    options->setObjectName(QStringLiteral("tsOptions"));
    grpOptions = new QGroupBox(QStringLiteral("Feature: "), options);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    (new QVBoxLayout(options))->addWidget(grpOptions);
    auto *optionsLayout = new QVBoxLayout(grpOptions);
    auto *optionsGrid = new QWidget(grpOptions);
    optionsLayout->addWidget(optionsGrid, 1);
    ui::ColumnDecl optionName{"OPTIONNAME", "Option Name", 140};
    optionName.properties.kind = ui::EditorKind::ButtonLookup;
    optionName.properties.repositoryName = QStringLiteral("BOMOptionName");
    // Limiting the combo to its list keeps the stored type to these three texts, which are also
    // the ones the LineCodeCell below is given. The texts are compared as they stand, so a change
    // of wording has to be made everywhere they appear.
    ui::ColumnDecl codeType{"OPTIONCODETYPE", "Code Type", 110};
    codeType.properties.kind = ui::EditorKind::Combo;
    codeType.properties.items = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")};
    codeType.properties.dropDownListOnly = true;
    ui::ColumnDecl defaultOption{"DEFAULTOPTION", "Default Option", 70};
    defaultOption.properties.kind = ui::EditorKind::CheckBox;
    ui::TGridDBTableView *optionsView =
        AddRowsGrid(optionsGrid, QStringLiteral("Options"), qryOptions_,
                    {optionName, codeType, {"OPTIONITEMCODE", "Option Code", 120}, {"QTYPER", "Qty per Feature", 80},
                     {"PRICEPER", "Option Price", 80}, {"OPTIONSEGMENTDESCRIPTION", "Description Segment", 160},
                     defaultOption});
    // Works as the cell in bindLines does, but names no unit or description field. When there is
    // no view the column passed is null, and the cell is still made.
    m_optionCodeCell = new documents::LineCodeCell(
        {.name = QStringLiteral("BOMOptionCode"), .typeField = QStringLiteral("OPTIONCODETYPE"),
         .codeField = QStringLiteral("OPTIONITEMCODE"),
         .codeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")}},
        optionsView ? optionsView->columnByFieldName(QStringLiteral("OPTIONITEMCODE")) : nullptr, qryOptions_, this);
    auto *instructions = new QWidget(grpOptions);
    ui::TFormBuilder optionBuilder(qryOptions_);
    optionBuilder.fillGroup(GroupSpec{.name = QStringLiteral("grpOptionInstructions"), .fields = {
        wholeRow(fieldOf(FieldKind::Memo, "memOptionInstructions", "OPTIONINSTRUCTIONS", "Option Instructions"))}},
                            instructions);
    optionsLayout->addWidget(instructions);
    // The order of the two tabs is relied on: the handler below and actionDataSet both take index
    // 1 to be the options, and pageShown takes index 0 to be the feature.
    pcFeatures->addTab(options, QStringLiteral("Options"));
    pcMaster->addTab(tsFeatures, QStringLiteral("Features"));
    // The options drive the commands while their page shows, under the
    // feature's name.
    connect(pcFeatures, &QTabWidget::currentChanged, this, [this] {
        core::RunHandler([this] {
            // On the way to the options an open feature is posted first, since its name is the key
            // the options are read and added under. On the way back an open option is posted. Only
            // then are the actions pointed at the other dataset.
            if (pcFeatures->currentIndex() == 1) {
                if (qryFeatures_->isEditing())
                    common::PostDataSetWithRetry(*qryFeatures_);
                grpOptions->setTitle(QStringLiteral("Feature: ")
                                     + common::EntryText(qryFeatures_, QStringLiteral("FEATURENAME")));
            } else if (qryOptions_->isEditing()) {
                common::PostDataSetWithRetry(*qryOptions_);
            }
            followActionDataSet(actionDataSet());
            updateActions();
        });
    });

    // recordShown enables this page and the Features page only for assemblies that
    // items::IsFeaturesCustomItem accepts.
    tsFeatureGroups = new QWidget(pcMaster);
    tsFeatureGroups->setObjectName(QStringLiteral("tsFeatureGroups"));
    AddRowsGrid(tsFeatureGroups, QStringLiteral("FeatureGroups"), qryFeatureGroups_,
                {{"GROUPSEQUENCE", "Group Seq", 60}, {"FEATUREGROUP", "Group", 160}});
    pcMaster->addTab(tsFeatureGroups, QStringLiteral("Feature Groups"));
}

void TfrmBillsofMaterial::bindLines()
{
    if (!qryDetailLines_)
        return;
    ui::TGridDBTableView *view = linesView(0);
    // The cell offers codes by the line's type and is used again in beforePost to check what was
    // typed. Its three type texts have to match the masters table below and the combo in
    // bindLineEditor.
    m_codeCell = new documents::LineCodeCell(
        {.name = QStringLiteral("BOMLineCode"), .typeField = kCodeType, .codeField = kLineCode,
         .unitField = QStringLiteral("LINEUNIT"), .descriptionField = QStringLiteral("LINEDESCRIPTION"),
         .codeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")}},
        view ? view->columnByFieldName(kLineCode) : nullptr, qryDetailLines_, this);
    // A value set in here can raise this hook again for the field it touches. Clearing LINECODE
    // after a change of type comes back as a change to an empty code, which the test for empty
    // text below lets pass without a lookup.
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        if (f.name() == kCodeType) {
            // Another type: what was chosen for the old one goes.
            for (const char *field : {"LINECODE", "LINEDESCRIPTION", "LINEUNIT"})
                row.fieldByName(QLatin1String(field)).clear();
        } else if (f.name() == kLineCode) {
            // The unit and description of the code's master.
            static const char *const masters[][4] = {
                {"Item Code", "ITEMMASTER", "ITEMCODE", "ITEMUNIT=LINEUNIT,ITEMDESCRIPTION=LINEDESCRIPTION"},
                {"Descriptor Code", "DESCRIPTORMASTER", "DESCRIPTORCODE",
                 "DESCRIPTORUNIT=LINEUNIT,DESCRIPTORDESCRIPTION=LINEDESCRIPTION"},
                {"Labour Code", "LABOURMASTER", "LABOURCODE", "LABOURUNIT=LINEUNIT,LABOURDESCRIPTION=LINEDESCRIPTION"}};
            // Looks for the type's row in the table and copies two fields from that master. With
            // type Labour Code and code L1, the LABOURMASTER row for L1 gives LABOURUNIT to
            // LINEUNIT and LABOURDESCRIPTION to LINEDESCRIPTION. A type that is not in the table
            // copies nothing.
            const QString type = row.fieldByName(kCodeType).asString();
            if (!f.asString().trimmed().isEmpty() && row.isEditing())
                for (const auto &m : masters)
                    if (type == QLatin1String(m[0]))
                        core::AssignFieldsFromLookup(row, QLatin1String(m[1]), QLatin1String(m[3]), QLatin1String(m[2]),
                                                     f.asString());
        } else if (f.name() == QLatin1String("STEPNAME")) {
            // A typed step as the bill's routing spells it.
            const QString assembly = common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE"));
            // If the routing has Weld and the user types WELD, stored is Weld. Setting it raises
            // this hook again, and that second pass, where both texts agree, looks up
            // STEPSEQUENCE; hence the return. If no step matches, stored is empty and the sequence
            // is looked up with the text as typed, leaving the step to CheckBillStep at the post.
            const QString stored = FindBillStep(assembly, f.asString());
            if (!stored.isEmpty() && stored != f.asString()) {
                f.setValue(stored);
                return;
            }
            row.fieldByName(QStringLiteral("STEPSEQUENCE"))
                .setValue(documents::GetBOMStepSequence(assembly, f.asString(), QStringLiteral("BOMSTEPS"), 0));
        }
    };
    qryDetailLines_->beforePost = [this](db::DataSet &row) {
        QString error;
        const QString typed = row.fieldByName(kLineCode).asString();
        // Gives the code in its stored spelling, or an error text that refuses the line. The field
        // is rewritten only when the spelling differs, because setting it makes onFieldChange copy
        // the master's description again, and that would replace a description typed on a
        // descriptor line.
        const QString stored = m_codeCell->checkedCode(row.fieldByName(kCodeType).asString(), typed, &error);
        if (!error.isEmpty())
            throw core::RecordRefused(error);
        if (stored != typed)
            row.fieldByName(kLineCode).setValue(stored);
        // Runs before the test for a cycle, so a wrong step is reported first. The cycle test is
        // made for item lines only, as these are the ones that can bring in another bill: if bill
        // A has a line for B, then a line for A in the bill of B would close the loop. It uses the
        // stored spelling of the code.
        CheckBillStep(row, common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")));
        // Said before the database refuses it.
        if (row.fieldByName(kCodeType).asString() == QLatin1String("Item Code")
            && BomLineMakesCycle(common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")), stored))
            throw core::RecordRefused(QLatin1String(kBomCycleMessage));
    };
}

// The line editor: its line types, the common texts on the instructions,
// and a description of the line's own only on a descriptor line (the other
// types take their master's).
void TfrmBillsofMaterial::bindLineEditor()
{
    if (auto *types = component<ui::TDBComboBox>(QStringLiteral("cbxLineType")))
        types->setValues({QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")});
    if (auto *memo = component<QPlainTextEdit>(QStringLiteral("memLineInstructions")))
        common::OfferCommonTexts(memo);
    // The description can be edited in the box and in the grid, so both get the same state.
    // Without a current line, or on an item or labour line, it is locked. In the grid the lock is
    // on the whole column and not on a single row, so it has to follow the current line.
    const auto lock = [this] {
        const bool own = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                         && qryDetailLines_->fieldByName(kCodeType).asString() == QLatin1String("Descriptor Code");
        if (auto *description = component<QLineEdit>(QStringLiteral("edtLineDescription")))
            description->setReadOnly(!own);
        if (ui::TGridDBTableView *view = linesView(0))
            if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("LINEDESCRIPTION")))
                c->readOnly = !own;
    };
    // Moving to another line, changing a field such as the type, and opening the dataset can each
    // change the answer. The direct call at the end sets the state before the first of these
    // signals comes.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, lock);
    connect(qryDetailLines_, &db::DataSet::fieldChanged, this, lock);
    connect(qryDetailLines_, &db::DataSet::opened, this, lock);
    lock();
}

// Sets up a new line so that it can be posted once a code is chosen. The line carries both of the
// header's keys, SYSUNIQUEID as HEADERSYSUNIQUEID and the bill key as ITEMCODE; the lines page
// reads its rows by the latter.
void TfrmBillsofMaterial::newLineDefaults(int Index, db::DataSet &Row)
{
    Q_UNUSED(Index);
    const QString assembly = common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE"));
    Row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(billKey());
    // Setting the type runs the change hook in bindLines, which clears the code, description and
    // unit. A default for one of those three would have to be set after this line.
    Row.fieldByName(kCodeType).setValue(QStringLiteral("Item Code"));
    Row.fieldByName(QStringLiteral("LINENUMBER")).setValue(documents::GetNextBOMLineNumber(QStringLiteral("BOMLINES"), billKey(), 0));
    Row.fieldByName(QStringLiteral("LINESCRAPPERCENT")).setValue(0);
    Row.fieldByName(QStringLiteral("RUNORSETUP")).setValue(QStringLiteral("Run"));
    // A new line starts at the first step of the routing. If the bill has no steps, STEPNAME is
    // null rather than an empty text and the sequence is 0. The sequence is written after the
    // name, so it has the last word over what the name's change hook put there.
    const QString step = documents::GetFirstBOMStepName(assembly, QStringLiteral("BOMSTEPS"), 0);
    Row.fieldByName(QStringLiteral("STEPNAME")).setValue(step.isEmpty() ? QVariant() : QVariant(step));
    Row.fieldByName(QStringLiteral("STEPSEQUENCE"))
        .setValue(step.isEmpty() ? 0 : documents::GetBOMStepSequence(assembly, step, QStringLiteral("BOMSTEPS"), 0));
    Row.fieldByName(QStringLiteral("PERBATCHQTY")).setValue(1);
}

void TfrmBillsofMaterial::linesShown(int Index)
{
    Q_UNUSED(Index);
}

// Adds the rules for steps, resources and by-products. Each onNewRecord here wraps the one from
// billRows and calls it first, so a new row has its bill's keys before the defaults are set.
void TfrmBillsofMaterial::bindSteps()
{
    qryAssemblySteps_->onNewRecord = [this, next = qryAssemblySteps_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(QStringLiteral("STEPSEQUENCE"))
            .setValue(documents::GetNextBOMStepSequence(QStringLiteral("BOMSTEPS"),
                                                        common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")),
                                                        0, true));
        Row.fieldByName(QStringLiteral("STEPOVERLAP")).setValue(QStringLiteral("End of Step"));
    };
    // Lines and resources refer to a step by its name, so one without a name could not be pointed
    // at. Blanks alone count as no name.
    qryAssemblySteps_->beforePost = [](db::DataSet &Row) {
        if (Row.fieldByName(QStringLiteral("STEPNAME")).asString().trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please enter a Step Name"));
    };
    // Each change of the name overwrites the description and the department, including text typed
    // by hand, so a description of one's own has to be entered after the name. Both variables
    // start out empty.
    qryAssemblySteps_->onFieldChange = [](db::DataSet &Row, db::Field &f) {
        if (f.name() != QLatin1String("STEPNAME"))
            return;
        QString description, department;
        common::GetStepNameDetails(f.asString(), description, department);
        Row.fieldByName(QStringLiteral("STEPDESCRIPTION")).setValue(description);
        Row.fieldByName(QStringLiteral("DEPARTMENTCODE")).setValue(department);
    };
    qryAssemblyResources_->onNewRecord = [this, next = qryAssemblyResources_->onNewRecord](db::DataSet &Row) {
        next(Row);
        // Name and sequence are both in the filter of the resources, so both are copied from the
        // current step; with only one of them the resource would not show under its step again.
        Row.fieldByName(QStringLiteral("STEPNAME")).setValue(common::EntryText(qryAssemblySteps_, QStringLiteral("STEPNAME")));
        Row.fieldByName(QStringLiteral("STEPSEQUENCE"))
            .setValue(qryAssemblySteps_->fieldByName(QStringLiteral("STEPSEQUENCE")).value());
        // Set through the field, so the change hook below also runs and gives the name column the
        // lookup number for employees.
        Row.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Employee"));
    };
    // A name picked for the former type does not fit the new one and is cleared. The name column
    // then gets the lookup number that goes with the type: 1040 for Employee, 1052 for the rest.
    qryAssemblyResources_->onFieldChange = [this](db::DataSet &Row, db::Field &f) {
        if (f.name() != QLatin1String("RESOURCETYPE"))
            return;
        Row.fieldByName(QStringLiteral("RESOURCENAME")).clear();
        for (ui::TGridDBTableView *v : findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewResources")))
            if (ui::TGridColumn *c = v->columnByFieldName(QStringLiteral("RESOURCENAME")))
                c->setTag(f.asString() == QLatin1String("Employee") ? 1040 : 1052);
    };
    qryByProducts_->onNewRecord = [next = qryByProducts_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(QStringLiteral("OUTPUTQTY")).setValue(1);
        Row.fieldByName(QStringLiteral("OUTPUTCOSTPERCENT")).setValue(0);
        Row.fieldByName(QStringLiteral("OUTPUTSTYLE")).setValue(QStringLiteral("ByProduct"));
    };
    // Description and unit are copied from the item master when the code changes; a later change
    // of the item does not reach a row already stored.
    qryByProducts_->onFieldChange = [](db::DataSet &Row, db::Field &f) {
        if (f.name() != QLatin1String("OUTPUTCODE"))
            return;
        const common::FirstRow item = common::ReadFirstRow(
            QStringLiteral("select ITEMDESCRIPTION, ITEMUNIT from ITEMMASTER where ITEMCODE=:C"), {{QStringLiteral("C"), f.asString()}});
        Row.fieldByName(QStringLiteral("OUTPUTDESCRIPTION")).setValue(item.value(QStringLiteral("ITEMDESCRIPTION")));
        Row.fieldByName(QStringLiteral("OUTPUTUNIT")).setValue(item.value(QStringLiteral("ITEMUNIT")));
    };
    // The code is checked before the style, so the user sees one refusal at a time. New rows start
    // with the style ByProduct, which means the second refusal comes up only after the style was
    // emptied.
    qryByProducts_->beforePost = [](db::DataSet &Row) {
        if (Row.fieldByName(QStringLiteral("OUTPUTCODE")).asString().trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please enter a Code"));
        if (Row.fieldByName(QStringLiteral("OUTPUTSTYLE")).asString().trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select a Style"));
    };
}

void TfrmBillsofMaterial::bindHazards()
{
    // Copies the texts of the chosen hazard into the row. An override of 1 ends it at once, so the
    // user's own texts are not overwritten. For the style Code all three texts come from
    // HAZARDMASTER; for another style only the group's description is read, and location and notes
    // are cleared so that none remain from a code chosen earlier.
    const auto fill = [](db::DataSet &Row) {
        if (Row.fieldByName(QStringLiteral("OVERRIDEHAZARD")).asInt() == 1)
            return;
        const QString value = Row.fieldByName(QStringLiteral("CODEORGROUP")).asString();
        if (Row.fieldByName(QStringLiteral("HAZARDSTYLE")).asString() == QLatin1String("Code")) {
            const common::FirstRow h = common::ReadFirstRow(
                QStringLiteral("select HAZARDDESCRIPTION, HAZARDLOCATION, HAZARDNOTES from HAZARDMASTER where HAZARDCODE=:C"),
                {{QStringLiteral("C"), value}});
            Row.fieldByName(QStringLiteral("DESCRIPTION")).setValue(h.value(QStringLiteral("HAZARDDESCRIPTION")));
            Row.fieldByName(QStringLiteral("HAZARDLOCATION")).setValue(h.value(QStringLiteral("HAZARDLOCATION")));
            Row.fieldByName(QStringLiteral("HAZARDNOTES")).setValue(h.value(QStringLiteral("HAZARDNOTES")));
        } else {
            Row.fieldByName(QStringLiteral("DESCRIPTION"))
                .setValue(common::ReadFirstRow(QStringLiteral("select GROUPDESCRIPTION from HAZARDGROUPS where HAZARDGROUP=:G"),
                                                  {{QStringLiteral("G"), value}})
                              .value(QStringLiteral("GROUPDESCRIPTION")));
            Row.fieldByName(QStringLiteral("HAZARDLOCATION")).clear();
            Row.fieldByName(QStringLiteral("HAZARDNOTES")).clear();
        }
    };
    // Code is set through the field, so the change hook also puts the lookup number of the code
    // column in line with it. The 0 in OVERRIDEHAZARD lets the texts come from the hazard tables.
    qryHazards_->onNewRecord = [next = qryHazards_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(QStringLiteral("HAZARDSTYLE")).setValue(QStringLiteral("Code"));
        Row.fieldByName(QStringLiteral("OVERRIDEHAZARD")).setValue(0);
    };
    qryHazards_->onFieldChange = [this, fill](db::DataSet &Row, db::Field &f) {
        // A change of style only switches the lookup number of the column, 1227 for Code and 1228
        // otherwise, and stops. The texts are not read here; that waits until CODEORGROUP or
        // OVERRIDEHAZARD changes.
        if (f.name() == QLatin1String("HAZARDSTYLE")) {
            for (ui::TGridDBTableView *v : findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewHazards")))
                if (ui::TGridColumn *c = v->columnByFieldName(QStringLiteral("CODEORGROUP")))
                    c->setTag(f.asString() == QLatin1String("Code") ? 1227 : 1228);
            return;
        }
        // The override counts as well as the code: setting it back to 0 goes on to fill, which
        // reads the texts again and replaces what the user had typed.
        if (f.name() != QLatin1String("CODEORGROUP") && f.name() != QLatin1String("OVERRIDEHAZARD"))
            return;
        // An empty code is not checked for existence and goes straight to fill, as does a change
        // of the override.
        if (f.name() == QLatin1String("CODEORGROUP") && !f.asString().isEmpty()) {
            const bool code = Row.fieldByName(QStringLiteral("HAZARDSTYLE")).asString() == QLatin1String("Code");
            const bool group = Row.fieldByName(QStringLiteral("HAZARDSTYLE")).asString() == QLatin1String("Group");
            if (code || group) {
                // Table and key column come from these fixed pairs, not from what was typed, so
                // they can be put into the SQL as text; the typed value is bound as a parameter.
                const QString table = code ? QStringLiteral("HAZARDMASTER") : QStringLiteral("HAZARDGROUPS");
                const QString key = code ? QStringLiteral("HAZARDCODE") : QStringLiteral("HAZARDGROUP");
                // The search ignores case but prefers an exact match. If ACID and Acid both exist
                // and the user types Acid, the iif gives Acid 0 and ACID 1, so Acid comes first
                // and is kept. For acid both get 1, and either may be returned.
                const QString stored = db::variantText(
                    common::ReadFirstRow(QStringLiteral("select first 1 %1 as K from %2 where upper(%1)=upper(:V) "
                                                           "order by iif(%1=:V, 0, 1)")
                                                .arg(key, table),
                                            {{QStringLiteral("V"), f.asString()}})
                        .value(QStringLiteral("K")));
                if (stored.isEmpty())
                    throw core::RecordRefused(code ? QStringLiteral("Sorry - This Code does not exist")
                                                   : QStringLiteral("Sorry - This Group does not exist"));
                // Setting the stored spelling raises this hook again. That pass finds both texts
                // equal and runs fill, so this one ends here and the hazard is not read twice.
                if (stored != f.asString()) {
                    f.setValue(stored);
                    return;
                }
            }
        }
        fill(Row);
    };
    // Description, location and notes are the user's only while overridden.
    const auto locks = [this] {
        // Without a current row own is false and the columns are locked. The test for a row has to
        // come before the field is read.
        const bool own = qryHazards_->isActive() && qryHazards_->recNo() >= 0
                         && qryHazards_->fieldByName(QStringLiteral("OVERRIDEHAZARD")).asInt() == 1;
        // The lock belongs to the column as a whole, so it is worked out again at each move to
        // another row and each change of a field, through the two connections below.
        for (ui::TGridDBTableView *v : findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewHazards")))
            for (const char *field : {"DESCRIPTION", "HAZARDLOCATION", "HAZARDNOTES"})
                if (ui::TGridColumn *c = v->columnByFieldName(QLatin1String(field)))
                    c->readOnly = !own;
    };
    connect(qryHazards_, &db::DataSet::currentRowChanged, this, locks);
    connect(qryHazards_, &db::DataSet::fieldChanged, this, locks);
}

void TfrmBillsofMaterial::addCommands()
{
    // A command whose name already exists is left as it is, with the handler it has. The text is
    // the caption given, or else that of the main action of the same name, or else the name
    // itself.
    const auto add = [this](const char *name, const char *caption, std::function<void()> work) {
        if (MasterActions->find(QLatin1String(name)))
            return;
        ui::TAction *main = common::MainAction(QLatin1String(name));
        ui::TAction *a = MasterActions->add(QLatin1String(name), QStringLiteral("Bills of Material"),
                                            *caption ? QLatin1String(caption) : main ? main->text() : QLatin1String(name));
        a->setHandler([work] { core::RunHandler(work); });
    };
    // The code is read when the command runs, so it is that of the bill selected at that moment.
    add("acItems", "Items", [this] { core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {currentAssembly()}); });
    add("acBOMHistoryNotes", "History Notes",
        [this] { core::CallOpenRoutine(QStringLiteral("ShowHistoryNotes"), {QStringLiteral("BOM"), currentBillKey()}); });
    // Makes the handler for one of the three dialogs: 0 for lists, 1 for items, anything else for
    // descriptors. They differ in their arguments but share the checks before and the reread
    // after.
    const auto batch = [this](int which) {
        return [this, which] {
            // The dialogs are given the header's key and SYSUNIQUEID to put the lines under, so a
            // header must be there and its changes must be stored. Otherwise the command does
            // nothing.
            if (qryMasterEntry_->recNo() < 0 || qryMasterEntry_->isEditing())
                return;
            // The lines go to the bill key, under the header's key.
            const qint64 id = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
            const QDateTime today(QDate::currentDate(), QTime(0, 0));
            bool added = false;
            if (which == 0)
                added = documents::ShowBatchLists(billKey(), QString(), documents::btItemBOM, today, QString(), QString(),
                                                  db::Decimal(1), id, QString());
            else if (which == 1)
                added = documents::ShowBatchItems(billKey(), QString(), documents::btItemBOM, today, QString(),
                                                  db::Decimal(1), id, QString());
            else
                added = documents::ShowBatchDescriptors(billKey(), QString(), documents::btItemBOM, today, QString(),
                                                        db::Decimal(1), id, false);
            // The lines added by the dialog are not in the open dataset until it is read again.
            // last() then goes to the end of the sort order, which is by step and then line
            // number.
            if (added && qryDetailLines_) {
                qryDetailLines_->refresh();
                qryDetailLines_->last();
            }
        };
    };
    add("acBatchLists", "Lists", batch(0));
    add("acBatchItems", "Items", batch(1));
    add("acBatchDescriptors", "Descriptors", batch(2));
    // The button's name is made from the action's by dropping its first two letters: acBatchLists
    // becomes btnBatchLists.
    if (ui::TActionStrip *strip = actionStrip())
        for (const char *name : {"acBatchLists", "acBatchItems", "acBatchDescriptors"})
            if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
                strip->addActionButton(a, QStringLiteral("btn") + QLatin1String(name).mid(2));
    if (auto *b = component<QPushButton>(QStringLiteral("btnSetCurrent")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSetCurrentClick(); }); });
}

void TfrmBillsofMaterial::btnSetCurrentClick()
{
    // On the list page the version on the list's row is made current, elsewhere the one on the
    // entry page.
    db::SqlDataSet *row = pcMaster->currentWidget() == tsList ? qryMaster_ : qryMasterEntry_;
    if (!row->isActive() || row->recNo() < 0)
        return;
    // A text in return is the reason for a refusal. It is shown, and nothing is read again, as the
    // versions have not changed.
    const QString message = documents::SetBOMVersionCurrent(common::EntryText(row, QStringLiteral("ASSEMBLYCODE")),
                                                            common::EntryText(row, QStringLiteral("ASSEMBLYVERSION")));
    if (!message.isEmpty()) {
        core::ShowMessageDialog(message, ui::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Read before the refresh, which may lose the current row; locate then puts the list back on
    // the bill by this key.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    common::RefreshDataSet(*qryMaster_, false, true, false);
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    // A header in edit is not read again, so changes not yet posted stay in place.
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing())
        common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    // Works out again whether btnSetCurrent shows, since that depends on the status just read.
    recordShown();
}

// ------------------------------------------------------------ showing

void TfrmBillsofMaterial::formShow()
{
    // Both rules are read at each showing, so a change of the rules takes effect the next time the
    // screen is shown.
    const bool steps = rulesFlag("STEPSUSED");
    const bool setup = rulesFlag("SETUPUSED");
    if (pcBOMDetail)
        for (const char *tab : {"tsRoutingSteps", "tsRoutingResources"})
            if (QWidget *t = component<QWidget>(QLatin1String(tab)))
                pcBOMDetail->setTabVisible(pcBOMDetail->indexOf(t), steps);
    // The label has a name of its own in bomSpec so that it can be hidden along with the box;
    // otherwise a caption would stand there without a field.
    for (const char *name : {"edtStepName", "lblStepName"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(steps);
    if (ui::TGridDBTableView *view = linesView(0)) {
        for (const char *column : {"STEPSEQUENCE", "STEPNAME"})
            if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(column)))
                c->setVisible(steps);
        if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("RUNORSETUP")))
            c->setVisible(setup);
    }
    if (auto *g = component<QWidget>(QStringLiteral("grpSetup")))
        g->setVisible(setup);
    // Comes before the pending code is looked up: if that finds no bill, the list stays on its
    // first row.
    if (qryMaster_->isActive())
        qryMaster_->first();
    // Copied and cleared before use, so showing the screen again later does not jump back to the
    // same bill.
    const QString pending = PendingCode;
    PendingCode.clear();
    if (!pending.trimmed().isEmpty())
        locateAssembly(pending);
}

void TfrmBillsofMaterial::locateAssembly(const QString &AssemblyCode)
{
    const QString code = AssemblyCode.trimmed();
    if (code.isEmpty() || !qryMaster_->isActive())
        return;
    // A bill can have several versions, and the Current one is opened. The key is found in the
    // database without regard to case and then located in the list; if either step finds nothing,
    // the screen stays on the page it was on.
    const QVariant key = common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from BOMMASTER where "
                                                                "upper(ASSEMBLYCODE)=upper(:C) and VERSIONSTATUS='Current'"),
                                                 {{QStringLiteral("C"), code}})
                             .value(QStringLiteral("SYSUNIQUEID"));
    if (key.isNull() || !qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key))
        return;
    showEntryPage();
}

void TfrmBillsofMaterial::recordShown()
{
    if (!qryMasterEntry_->isActive())
        return;
    const QString assembly = common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE"));
    // The test for an empty code comes first, so the item lookup is not made for an entry page
    // without a bill.
    const bool features = !assembly.isEmpty() && items::IsFeaturesCustomItem(assembly);
    pcMaster->setTabEnabled(pcMaster->indexOf(tsFeatures), features);
    pcMaster->setTabEnabled(pcMaster->indexOf(tsFeatureGroups), features);
    if (auto *b = component<QWidget>(QStringLiteral("btnSetCurrent")))
        b->setVisible(common::EntryText(qryMasterEntry_, QStringLiteral("VERSIONSTATUS")) == QLatin1String("Non Current"));
}

// Reacts to two header fields. A changed batch size only sets a flag, because the rows that depend
// on it can be reread only after the post; afterPost in the constructor does that. The phantom
// mark is posted at once, along with whatever else is pending in the header.
void TfrmBillsofMaterial::fieldChanged(db::Field &field)
{
    if (field.name() == QLatin1String("BATCHQTY"))
        m_batchEdited = true;
    else if (field.name() == QLatin1String("ISAPHANTOM") && qryMasterEntry_->isEditing())
        common::PostDataSetWithRetry(*qryMasterEntry_);
}

bool TfrmBillsofMaterial::validateEntry(db::DataSet &entry)
{
    // The batch size belongs to the header alone; other datasets go straight to the base check.
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    const QString refusal = BatchSizeRefusal(entry.fieldByName(QStringLiteral("BATCHQTY")).value());
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, ui::MsgKind::Information, ui::BtnOK);
        return false;
    }
    return TRecordScreen::validateEntry(entry);
}

void TfrmBillsofMaterial::pageShown()
{
    // If the Options tab was showing when the user leaves the Features page, going back to the
    // first tab raises the handler of pcFeatures, and that posts an option still in edit. The
    // option is thus not left open on a page out of sight.
    QWidget *page = pcMaster->currentWidget();
    if (page == tsBOMTree)
        RefreshTree();
    // Leaving the features always returns them to the feature itself.
    if (page != tsFeatures && pcFeatures && pcFeatures->currentIndex() != 0)
        pcFeatures->setCurrentIndex(0);
    // Comes last, so the actions are set for the page as it stands after the tree was filled and
    // the feature tab reset.
    followActionDataSet(actionDataSet());
    updateActions();
}

void TfrmBillsofMaterial::RefreshTree()
{
    // Without a current bill there is no root to build from, and the tree keeps what it shows.
    if (!tvBOMTree || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    common::FillHierarchyTree(tvBOMTree, common::EntryText(qryMasterEntry_, QStringLiteral("ASSEMBLYCODE")), billKey(),
                                 BomTreeDecl());
    // Painting works on the nodes that are in the tree, so it has to follow each filling.
    PaintBomTreeLevels(tvBOMTree);
}

// ------------------------------------------------------------ commands

void TfrmBillsofMaterial::updateActions()
{
    // The base sets the general state first; the lines below then only take something away on the
    // tree page. In the other order the base could enable the actions again.
    TRecordScreen::updateActions();
    // Lines are added on the Lines page, not on the tree; the tree deletes a
    // line only while the bill's detail shows another tab than Instructions.
    if (tsBOMTree && pcMaster->currentWidget() == tsBOMTree) {
        acAdd->setEnabled(false);
        if (pcBOMDetail && pcBOMDetail->currentIndex() == 0)
            acDelete->setEnabled(false);
    }
}

// Decides which rows the add and delete commands work on. The tree page gives the lines. On the
// entry page the detail tab decides; a tab that is not in the list, such as Instructions, gives no
// dataset and falls through to the base. A new tab with rows of its own has to be entered here, or
// the commands would act on the base's dataset.
db::SqlDataSet *TfrmBillsofMaterial::actionDataSet() const
{
    QWidget *page = pcMaster->currentWidget();
    if (page == tsBOMTree)
        return qryDetailLines_;
    if (page == tsFeatures)
        return pcFeatures && pcFeatures->currentIndex() == 1 ? qryOptions_ : qryFeatures_;
    if (page == tsFeatureGroups)
        return qryFeatureGroups_;
    if (page == tsEntry)
        if (db::SqlDataSet *rows = TabDataSet(pcBOMDetail, {{"tsRoutingSteps", qryAssemblySteps_},
                                                            {"tsRoutingResources", qryAssemblyResources_},
                                                            {"tsHazards", qryHazards_},
                                                            {"tsByProducts", qryByProducts_}}))
            return rows;
    return TRecordScreen::actionDataSet();
}

// Sends the command three ways: the header to the dialog for a new bill, the lines to the base,
// which has its own way of adding them, and the other details to the append below.
void TfrmBillsofMaterial::acAddExecute()
{
    db::SqlDataSet *rows = actionDataSet();
    if (pcMaster->currentWidget() == tsBOMTree)
        return;
    if (rows == qryMasterEntry_) {
        core::RunHandler([this] { addBill(); });
        return;
    }
    if (rows == qryDetailLines_ || !rows) {
        TRecordScreen::acAddExecute();
        return;
    }
    core::RunHandler([this, rows] {
        if (qryMasterEntry_->recNo() < 0)
            return;
        // A detail row refers to its header, so the header is stored first. The second test
        // catches a post that did not go through: the header is then still in edit, and no row is
        // added.
        if (qryMasterEntry_->isEditing())
            common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
        // Opened if need be, since a row can only be appended to an open dataset.
        if (!rows->isActive())
            rows->open();
        common::AppendDataSetRecord(*rows);
        // A new option is named first.
        if (rows == qryOptions_)
            for (ui::TGridDBTableView *v : findChildren<ui::TGridDBTableView *>(QStringLiteral("DBViewOptions")))
                if (v->model() && rows->recNo() >= 0) {
                    // The first column of this grid is Option Name, so the focus lands there in
                    // the new row.
                    v->setFocus();
                    v->setCurrentIndex(v->model()->index(rows->recNo(), 0));
                }
    });
}

void TfrmBillsofMaterial::addBill()
{
    // Changes to the present bill are stored before another is started. If the post fails, the
    // header stays in edit and no dialog appears.
    if (qryMasterEntry_->isEditing())
        common::PostDataSetWithRetry(*qryMasterEntry_);
    if (qryMasterEntry_->isEditing())
        return;
    db::SqlDataSet *row = pcMaster->currentWidget() == tsList ? qryMaster_ : qryMasterEntry_;
    // Without a selected bill the dialog gets empty texts instead of an assembly and version.
    const bool selected = row->isActive() && row->recNo() >= 0;
    NewBOMAnswers a;
    // Past this point one of three things holds: a new version was made, a bill is to be created
    // from a template or a copy, or an empty bill is wanted. The branches are tested in that
    // order.
    if (!ShowNewBOM(selected ? common::EntryText(row, QStringLiteral("ASSEMBLYCODE")) : QString(),
                    selected ? common::EntryText(row, QStringLiteral("ASSEMBLYVERSION")) : QString(), a, this))
        return;
    QVariant key;
    if (!a.NewVersion.isEmpty()) {
        // The database made the version: the list shows it.
        key = common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from BOMMASTER where ASSEMBLYCODE=:A "
                                                     "and ASSEMBLYVERSION=:V"),
                                      {{QStringLiteral("A"), common::EntryText(row, QStringLiteral("ASSEMBLYCODE"))},
                                       {QStringLiteral("V"), a.NewVersion}})
                  .value(QStringLiteral("SYSUNIQUEID"));
    } else if (!a.RoutingTemplate.isEmpty() || !a.CopyFromKey.isEmpty()) {
        // Gives the key of the new header, or one that is null or invalid; in that case the list
        // is only read again below.
        key = CreateBillOfMaterial(a);
    } else {
        // From scratch: a new header with a new bill's defaults, posted at once.
        pendingNewBillItem() = a.ItemCode;
        // Calls the base's method by name. Through this class's own acAddExecute the call would
        // come back to addBill and show the dialog again. During the call askNewCode picks up the
        // item set in the line above.
        TRecordScreen::acAddExecute();
        // The dataset is in the Insert state only if the item was accepted; askNewCode refuses one
        // that already has a bill, and then there is nothing to post.
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            common::PostDataSetWithRetry(*qryMasterEntry_);
        if (auto *lead = component<QWidget>(QStringLiteral("edtLeadTime")))
            lead->setFocus();
        // Returns before the list is read again, because the new header is already on the entry
        // dataset and need not be looked up.
        return;
    }
    // The new row was made outside the list's dataset, so the list has to be read again before
    // locate can find it. Without a usable key the user stays on the present page.
    common::RefreshDataSet(*qryMaster_, false, true, false);
    if (key.isValid() && !key.isNull() && qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key))
        showEntryPage();
}

// ------------------------------------------------------------ opening

void ShowBillsOfMaterial(const QString &AssemblyCode)
{
    // A hidden screen is deleted rather than shown again, so only a visible one is reused. The
    // QPointer is null after the delete, and OpenScreen starts from that.
    if (frmBillsofMaterial && !frmBillsofMaterial->isVisible())
        delete frmBillsofMaterial.data();
    // The first function goes to the bill directly on the screen it is given. The second only
    // leaves the code in PendingCode, and formShow looks the bill up once it has set the list to
    // its first row.
    common::OpenScreen(
        frmBillsofMaterial, [AssemblyCode](TfrmBillsofMaterial &f) { f.locateAssembly(AssemblyCode); },
        [AssemblyCode](TfrmBillsofMaterial &f) { f.PendingCode = AssemblyCode; });
}

void RegisterProductionScreens()
{
    RegisterWhereUsed();
    RegisterAssemblyClosingScreen();
    RegisterAssemblyBatchScreens();
    RegisterTimeSheetScreen();
    // The routines are called by these names as text, so a name changed here has to be changed at
    // its callers too. value() returns an invalid QVariant for a missing argument, which becomes
    // an empty text or false, so fewer arguments can be passed.
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyOrder"), [](const QVariantList &args) {
        ShowAssemblyOrder(args.value(0).toString(), args.value(1).toBool());
        return QVariant();
    });
    // Called without a code, it opens the screen without moving to a bill, because locateAssembly
    // and formShow both ignore an empty one.
    core::RegisterOpenRoutine(QStringLiteral("ShowBillsOfMaterial"), [](const QVariantList &args) {
        ShowBillsOfMaterial(args.value(0).toString());
        return QVariant();
    });
}

} // namespace production
