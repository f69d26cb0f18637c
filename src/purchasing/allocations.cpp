/*
 * Ties each allocation of a document line to the order line it is meant for. Picking a reference
 * resolves it by kind to an existing line, a line chosen from a list, or a new job or assembly
 * line that is held in memory on the dataset. The dataset writes such a pending line in the same
 * unit of work as the allocation row, so neither is stored without the other. A controller hooks
 * the dataset's events to fill new rows, react to field changes, refuse posts and deletes, and set
 * up the columns. A flag shared by its handlers keeps values set by code from being handled as
 * user edits. The differences between the screens come from one table of variants and from the
 * callbacks each screen supplies.
 */
#include "purchasing/allocations.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/issuetargets.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmallocationquantities.h"
#include "purchasing/serialimport.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace purchasing {

namespace {

QString allocText(db::DataSet &Row, const QString &Field)
{
    return Row.fieldByName(Field).asString().trimmed();
}

void setAllocValue(db::DataSet &Row, const QString &Field, const QVariant &Value)
{
    Row.fieldByName(Field).setValue(Value);
}

qint64 allocationTarget(db::DataSet &Row)
{
    return db::variantInt64(Row.fieldByName(QStringLiteral("SOURCESYSUNIQUEID")).value());
}

// An id of 0 stands for "no target" and is stored as null. Ids arrive as doubles because the
// lookups return them that way, and a double holds whole numbers exactly up to 2^53.
void setTarget(db::DataSet &Row, double Id)
{
    setAllocValue(Row, QStringLiteral("SOURCESYSUNIQUEID"), Id != 0 ? QVariant(qint64(Id)) : QVariant());
}

QVariant decimalVariant(const db::Decimal &D)
{
    return QVariant::fromValue(D);
}

// Any result other than Yes counts as No, so closing the question without answering also declines.
bool askYes(const QString &Question)
{
    return core::ShowMessageDialog(Question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
}

// The allocation's own key, drawn now when the row has none yet, so that
// a line made for it can name it.
qint64 allocationKey(db::DataSet &Allocation)
{
    // The key goes into the row itself and not just to the caller, so the made line's
    // CREATIONSOURCEID and the stored allocation carry the same number. A second call returns the
    // key already there instead of drawing another.
    db::Field &key = Allocation.fieldByName(QStringLiteral("SYSUNIQUEID"));
    if (db::isNullValue(key.value()) || key.value().toLongLong() == 0)
        key.setValue(common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1));
    return key.value().toLongLong();
}

QString chooseJobTask(const QString &OrderNumber)
{
    return ChooseAllocationJobTask(OrderNumber);
}

// An order with several steps opens the picker, and leaving the picker without a choice gives an
// empty name. Otherwise the step is read straight from the table without asking. Whether an empty
// name is acceptable is left to the caller, which looks at BlankTaskOrStepStops.
QString chooseAssemblyStep(const QString &OrderNumber)
{
    QString step;
    if (common::CheckRowCountByKey(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), OrderNumber,
                                   QStringLiteral("Multiple"))) {
        if (!documents::SelectAssemblyStep(QStringLiteral("ASSEMBLYSTEPS"), OrderNumber, step))
            step.clear();
        return step.trimmed();
    }
    return core::GetFieldValueByKey(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPNAME"), OrderNumber,
                                    QStringLiteral("ORDERNUMBER"))
        .trimmed();
}

const QString kTaskRefusal = QStringLiteral("You must select a Task Name");
const QString kStepRefusal = QStringLiteral("You must select a Step Name");
// Used twice: when a reference is picked and again before the row is posted.
const QString kNoSalesLine =
    QStringLiteral("A Sales Order line does not exist for this Code, you cannot allocate to this Sales Order");

// The common columns of a line made for an allocation.
QVariantMap createdLineValues(const QString &OrderNumber, qint64 Id, qint64 AllocationId,
                              const AllocationVariant &Variant)
{
    // CREATIONSOURCEID points from the made line back to the allocation, while the allocation's
    // SOURCESYSUNIQUEID points forward to the made line. Both ids therefore have to be known
    // before either row is written.
    return {{QStringLiteral("ORDERNUMBER"), OrderNumber},
            {QStringLiteral("SYSUNIQUEID"), Id},
            {QStringLiteral("CREATIONSOURCEID"), AllocationId},
            {QStringLiteral("LINECREATION"), Variant.CreationTag}};
}

PendingTargetLine jobLineFor(const AllocationOwner &Line, const QString &OrderNumber, const QString &TaskName,
                             qint64 AllocationId, const AllocationVariant &Variant)
{
    documents::JobLinePricing pricing;
    // The pricing choices come from the grid's variant. The tax group is passed on only where the
    // variant asks for the document's own; otherwise the default of JobLinePricing stays.
    pricing.JobLevels = Variant.JobPriceLevels;
    if (Variant.DocumentTaxGroup)
        pricing.TaxGroup = Line.TaxGroup;
    return documents::MakeJobTargetLine(
        {Line.CodeType, Line.LineCode, Line.LineDescription, Line.LineUnit, Line.LinkedCatalogueName}, OrderNumber,
        TaskName, AllocationId, Variant.CreationTag, pricing);
}

// Builds the line in memory only; AllocationDataSet::doPost writes it later. Its id is drawn here
// so that the allocation can point at it straight away. Quantity, costs and issued quantity start
// at zero, and the values that identify the goods are copied from the owning document line.
PendingTargetLine assemblyLineFor(const AllocationOwner &Line, const QString &OrderNumber, const QString &StepName,
                                  qint64 AllocationId, const AllocationVariant &Variant)
{
    PendingTargetLine p;
    p.Table = QStringLiteral("ASSEMBLYLINES");
    p.SysUniqueId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    p.OrderNumber = OrderNumber;
    p.Values = createdLineValues(OrderNumber, p.SysUniqueId, AllocationId, Variant);
    const db::Decimal zero(0);
    p.Values.insert({{QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                     {QStringLiteral("CODETYPE"), Line.CodeType},
                     {QStringLiteral("LINECODE"), Line.LineCode},
                     {QStringLiteral("LINEDESCRIPTION"), Line.LineDescription},
                     {QStringLiteral("LINEUNIT"), Line.LineUnit},
                     {QStringLiteral("ORDERQTY"), decimalVariant(zero)},
                     {QStringLiteral("STEPNAME"), StepName},
                     {QStringLiteral("STEPSEQUENCE"), documents::GetAssemblyStepSequence(OrderNumber, StepName)},
                     {QStringLiteral("ORDERUNITCOST"), decimalVariant(zero)},
                     {QStringLiteral("ACTUALUNITCOST"), decimalVariant(zero)},
                     {QStringLiteral("TOTALISSUEDQTY"), decimalVariant(zero)}});
    return p;
}

void resolveSales(db::DataSet &Allocation, const AllocationOwner &Line, const QString &Reference)
{
    // Three outcomes by number of sales lines with this code: none refuses, one is taken without
    // asking, and two or more open the link dialog. If that dialog returns 0, setTarget stores
    // null.
    const int count = common::CountMatchesByTwoKeys(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER"),
                                                    Reference, QStringLiteral(" and LINECODE="), Line.LineCode);
    if (count == 0) {
        // The target is cleared before the throw, because nothing after the throw runs and the row
        // would keep the id of the line found for an earlier reference. The reference text itself
        // stays in the row, which is why beforePost can test it again.
        setTarget(Allocation, 0);
        throw core::RecordRefused(kNoSalesLine);
    }
    if (count == 1)
        setTarget(Allocation, core::GetFloatFieldByTwoKeys(QStringLiteral("SALESLINES"), QStringLiteral("SYSUNIQUEID"),
                                                           QStringLiteral("ORDERNUMBER"), QStringLiteral("LINECODE"),
                                                           Reference, Line.LineCode));
    else
        setTarget(Allocation, LinkPurchaseLineToSales(Line.LineCode, Reference));
}

// Settles the task first, since requirements are counted within one task. A blank task ends the
// work only where the variant says so; elsewhere the count and a made line simply use the blank
// name.
void resolveJob(AllocationDataSet &Allocation, const AllocationOwner &Line, const QString &Reference,
                const AllocationVariant &Variant)
{
    const QString task = chooseJobTask(Reference);
    if (task.isEmpty() && Variant.BlankTaskOrStepStops) {
        setTarget(Allocation, 0);
        throw core::RecordRefused(kTaskRefusal);
    }
    const int count = documents::CountTaskRequirementsForComponent(Reference, task, Line.CodeType, Line.LineCode);
    const bool freeForm = !items::IsNotFreeFormDescriptor(Line.LineCode, Line.CodeType);
    // A free-form code goes this way whatever the count: with 3 matching lines it still gets a new
    // line of its own and never reaches the link dialog. Where the variant does not ask, the line
    // is made without a question.
    if (count == 0 || freeForm) {
        if (Variant.AskMissingJobLine
            && !askYes(freeForm ? QStringLiteral("Do you wish to create a Job Line for this Free Form Descriptor?")
                                : QStringLiteral("A Job Line does not exist, do you wish to create it?"))) {
            setTarget(Allocation, 0);
            return;
        }
        // allocationKey may write a new key into the row before the line is built. The line is
        // then handed to the dataset and the target set to its id, so doPost finds both in place.
        const PendingTargetLine made = jobLineFor(Line, Reference, task, allocationKey(Allocation), Variant);
        Allocation.setPendingTarget(made);
        setTarget(Allocation, double(made.SysUniqueId));
        return;
    }
    if (count >= 2) {
        setTarget(Allocation, LinkPurchaseLineToJob(Line.LineCode, Reference, Line.CodeType));
        return;
    }
    // With exactly one match the header line is looked up first. If it turns out to be a task bill
    // or kitset line, the allocation is tied to the requirement for the component instead of to
    // the header.
    const double jobLine = documents::GetJobRequirementHeaderID(Reference, task, Line.CodeType, Line.LineCode);
    if (documents::IsTaskBillOrKitsetJobLine(jobLine))
        setTarget(Allocation, documents::GetJobRequirementID(Reference, task, Line.CodeType, Line.LineCode));
    else
        setTarget(Allocation, jobLine);
}

void resolveAssembly(AllocationDataSet &Allocation, const AllocationOwner &Line, const QString &Reference,
                     const AllocationVariant &Variant)
{
    QString step;
    bool stepChosen = false;
    // Asks for the step and records that it was asked, even if the answer was blank. Without
    // stepChosen a blank step that the variant accepts would be asked for a second time further
    // down.
    const auto stepOrRefuse = [&] {
        step = chooseAssemblyStep(Reference);
        stepChosen = true;
        if (step.isEmpty() && Variant.BlankTaskOrStepStops) {
            setTarget(Allocation, 0);
            throw core::RecordRefused(kStepRefusal);
        }
    };
    int count = 0;
    if (Variant.AssemblyLinesByStep) {
        stepOrRefuse();
        count = documents::CountAssemblyLinesForCode(Reference, step, Line.CodeType, Line.LineCode);
    } else {
        // Here the count covers the whole order, so the step is not needed yet. An order with one
        // matching line is linked without the user ever being asked for a step.
        count = common::CountMatchesByTwoKeys(QStringLiteral("ASSEMBLYLINES"), QStringLiteral("ORDERNUMBER"),
                                              Reference, QStringLiteral(" and LINECODE="), Line.LineCode);
    }
    const bool freeForm = !items::IsNotFreeFormDescriptor(Line.LineCode, Line.CodeType);
    if (count == 0 || freeForm) {
        if (Variant.AskMissingAssemblyLine
            && !askYes(freeForm ? QStringLiteral("Do you wish to create an Assembly Line for this Free Form Descriptor?")
                                : QStringLiteral("An Assembly Line does not exist, do you wish to create it?"))) {
            setTarget(Allocation, 0);
            // The reference is blanked together with the target, so beforePost refuses the row
            // while its kind still needs a reference. The write does not start another resolve
            // when it comes from the controller, because m_inHandler is set at that time.
            setAllocValue(Allocation, QStringLiteral("ALLOCATIONREFERENCE"), QVariant());
            return;
        }
        // The order's step is asked for once, after Yes where the lines
        // were counted without it.
        if (!stepChosen)
            stepOrRefuse();
        const PendingTargetLine made = assemblyLineFor(Line, Reference, step, allocationKey(Allocation), Variant);
        Allocation.setPendingTarget(made);
        setTarget(Allocation, double(made.SysUniqueId));
        return;
    }
    if (count >= 2) {
        setTarget(Allocation, LinkPurchaseLineToAssembly(Line.LineCode, Reference));
        return;
    }
    // The single line is found with the same keys it was counted by. Looking it up without the
    // step after counting by step could return a line of another step.
    if (Variant.AssemblyLinesByStep)
        setTarget(Allocation, documents::GetAssemblyLineID(Reference, step, Line.CodeType, Line.LineCode));
    else
        setTarget(Allocation, core::GetFloatFieldByTwoKeys(QStringLiteral("ASSEMBLYLINES"),
                                                           QStringLiteral("SYSUNIQUEID"), QStringLiteral("ORDERNUMBER"),
                                                           QStringLiteral("LINECODE"), Reference, Line.LineCode));
}

} // namespace

// An empty result can mean either that the picker was left or that the task name is blank, and
// Cancelled tells the two apart. It may be null when the caller does not care, and it is reset at
// the start so that an old value cannot survive.
QString ChooseAllocationJobTask(const QString &OrderNumber, bool *Cancelled)
{
    if (Cancelled)
        *Cancelled = false;
    QString task;
    if (common::CheckRowCountByKey(QStringLiteral("JOBTASKS"), QStringLiteral("ORDERNUMBER"), OrderNumber,
                                   QStringLiteral("Multiple"))) {
        if (!documents::SelectJobTask(OrderNumber, task, true)) {
            task.clear();
            if (Cancelled)
                *Cancelled = true;
        }
        return task.trimmed();
    }
    return core::GetFieldValueByKey(QStringLiteral("JOBTASKS"), QStringLiteral("TASKNAME"), OrderNumber,
                                    QStringLiteral("ORDERNUMBER"))
        .trimmed();
}

// Grid is used directly as the index, so the order of the rows must follow the values of
// AllocationGrid, and a new grid needs a row of its own. The entries are filled by position: a
// field added in the middle of AllocationVariant shifts those after it.
const AllocationVariant &AllocationVariantOf(AllocationGrid Grid)
{
    // One row per grid: blank task or step stops, ask for a missing job
    // line, ask for a missing assembly line, assembly lines counted by
    // step, creation tag, a sales line needed to save, job and cost-centre
    // lookups, a made job line priced at the job's levels, taxed by the
    // document's tax group, a received quantity keeps a row, a quantity
    // keeps the reference through a kind change.
    static const AllocationVariant variants[] = {
        {true, false, true, false, QStringLiteral("From Purchase"), true, 1193, 1077, true, true, true, false},
        {false, false, true, true, QStringLiteral("From Receipt"), false, 1114, 1077, true, false, true, false},
        {false, false, false, true, QStringLiteral("From Invoice"), false, 1193, 1077, true, false, false, true},
        {false, true, true, true, QStringLiteral("From Receipt"), false, 1114, 1086, false, false, true, false}};
    return variants[int(Grid)];
}

// The positions are relied on elsewhere: 0 inventory, 1 sales order, 2 job order, 3 assembly
// order, 4 cost centre. Reordering the list would send references to the wrong resolver and the
// wrong lookup. Case and outer spaces are ignored, and an unknown or empty kind gives -1.
int AllocationKindIndex(const QString &Kind)
{
    static const QStringList kinds{kAllocationInventory, kAllocationSalesOrder, kAllocationJobOrder,
                                   kAllocationAssemblyOrder, kAllocationCostCentre};
    const QString k = Kind.trimmed();
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds.at(i).compare(k, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A result of 0 means there is nothing to look up, as for inventory and unknown kinds.
// ApplyRowSetup then turns the reference column into read-only text.
int AllocationReferenceLookup(const QString &Kind, const AllocationVariant &Variant)
{
    switch (AllocationKindIndex(Kind)) {
    case 1: return 1092;
    case 2: return Variant.JobOrderLookup;
    case 3: return 1115;
    case 4: return Variant.CostCentreLookup;
    default: return 0;
    }
}

// Unlike the test of the kind itself, this comparison is case-sensitive. A line of any other code
// type, including a blank one, starts on the cost centre kind.
QString DefaultAllocationKind(const QString &CodeType)
{
    return CodeType.trimmed() == QLatin1String("Item Code") ? kAllocationInventory : kAllocationCostCentre;
}

QStringList POLineAllocationTypeItems()
{
    // The repository's list wins whenever the combo is found, even if it is empty. The fixed list
    // serves only when the module, its repository or the combo is absent.
    core::TdmModule *dm = core::dmModule();
    if (const core::RepositoryComboEditor *kinds =
            dm && dm->Repository ? dm->Repository->findCombo(QStringLiteral("POLineAllocationTypeCombo")) : nullptr)
        return kinds->items;
    return {kAllocationSalesOrder, kAllocationJobOrder, kAllocationAssemblyOrder, kAllocationCostCentre,
            kAllocationInventory};
}

// Opens the order named by the row. Inventory and cost-centre rows match no target, so nothing
// happens for them, and neither does an empty reference.
void GotoAllocationOrder(const QString &Kind, const QString &Reference)
{
    const QString order = Reference.trimmed();
    if (order.isEmpty())
        return;
    struct Target {
        const QString &kind;
        const char *action, *routine;
        QVariantList after;
    };
    // The last entry holds extra arguments that follow the order number. ShowJobOrders is called
    // with the order alone, ShowAssemblyOrder with the order and false.
    const Target targets[] = {{kAllocationJobOrder, "acJobOrders", "ShowJobOrders", {}},
                              {kAllocationSalesOrder, "acSalesOrders", "ShowSalesOrder", {}},
                              {kAllocationAssemblyOrder, "acAssemblyOrders", "ShowAssemblyOrder", {false}}};
    for (const Target &t : targets) {
        if (Kind.trimmed().compare(t.kind, Qt::CaseInsensitive) != 0)
            continue;
        // Only a screen the user may open.
        ui::TAction *right = common::MainAction(QLatin1String(t.action));
        if (right && right->isEnabled())
            core::CallOpenRoutine(QLatin1String(t.routine), QVariantList{order} << t.after);
        return;
    }
}

// ------------------------------------------------------------ the dataset

AllocationDataSet::AllocationDataSet(db::Database *Database, QObject *Parent) : db::SqlDataSet(Database, Parent)
{
    // A cancelled edit, or a row left any other way than by its post,
    // takes its pending line along.
    connect(this, &db::DataSet::stateChanged, this, [this](db::DataSetState State) {
        if (State != db::DataSetState::Edit && State != db::DataSetState::Insert)
            m_pending.reset();
    });
}

// Without a pending line this is an ordinary post. With one, the target line is written first and
// the allocation second, in one unit of work, so the allocation is not stored ahead of the line it
// names. If either write throws, the reset is not reached and the pending line is still there for
// another try.
void AllocationDataSet::doPost(Record &record, bool inserting)
{
    if (!m_pending) {
        db::SqlDataSet::doPost(record, inserting);
        return;
    }
    db::UnitOfWork unit(updateTransaction());
    WritePendingTargetLine(*m_pending, unit.transaction());
    db::SqlDataSet::doPost(record, inserting);
    unit.commit();
    m_pending.reset();
}

// Runs after the reference has changed and may open pickers or dialogs. A refusal leaves by way of
// core::RecordRefused, so code after the call runs only when the reference was accepted, declined
// or empty.
void ResolveAllocationReference(AllocationDataSet &Allocation, const AllocationOwner &Line,
                                const AllocationVariant &Variant)
{
    // Trying another reference (or none) takes back the line the last one
    // made, and the target that named it.
    if (const std::optional<PendingTargetLine> &pending = Allocation.pendingTarget()) {
        // Only a target that names the pending line is cleared. With a pending id of 501, a target
        // of 501 becomes null, while a target of 777 was set by something else and stays. The
        // comparison has to come before the drop, which takes the id away.
        if (allocationTarget(Allocation) == pending->SysUniqueId)
            setTarget(Allocation, 0);
        Allocation.dropPendingTarget();
    }
    const QString reference = allocText(Allocation, QStringLiteral("ALLOCATIONREFERENCE"));
    if (reference.isEmpty())
        return;
    switch (AllocationKindIndex(allocText(Allocation, QStringLiteral("ALLOCATIONTYPE")))) {
    case 1: resolveSales(Allocation, Line, reference); break;
    case 2: resolveJob(Allocation, Line, reference, Variant); break;
    case 3: resolveAssembly(Allocation, Line, reference, Variant); break;
    // Inventory, cost centres and unknown kinds have no order line to find, so their target is
    // left as it is.
    default: break;
    }
}

// ------------------------------------------------------------ the grid rules

QString AllocationLineText(db::DataSet &Lines, const char *Field)
{
    return Lines.isActive() && (Lines.recNo() >= 0 || Lines.isEditing())
               ? Lines.fieldByName(QLatin1String(Field)).asString().trimmed()
               : QString();
}

// The tax group is left empty because it is not read from the lines. jobLineFor uses it only for
// variants with DocumentTaxGroup set, so the Owner callback of such a grid has to fill it in.
AllocationOwner AllocationOwnerOf(db::DataSet &Lines)
{
    return AllocationOwner{AllocationLineText(Lines, "CODETYPE"), AllocationLineText(Lines, "LINECODE"),
                           AllocationLineText(Lines, "LINEDESCRIPTION"), AllocationLineText(Lines, "LINEUNIT"),
                           AllocationLineText(Lines, "LINKEDCATALOGUENAME"), QString()};
}

// Only the warehouse and location fields differ between invoices and receipts. The tracking
// columns are listed for all items here, and ApplyRowSetup later shows just those the current item
// is tracked by. A lookup of 0 gives a column without a button.
QList<AllocationColumn> StockAllocationColumns(bool InvoicePlace)
{
    QList<AllocationColumn> columns{{InvoicePlace ? "INVOICEWAREHOUSE" : "RECEIPTWAREHOUSE", "Warehouse", 90, 1059},
                                    {InvoicePlace ? "INVOICELOCATION" : "RECEIPTLOCATION", "Location", 90, 1003}};
    columns << QList<AllocationColumn>{{"SERIALNO", "Serial No", 120, 0},   {"EXPIRYDATE", "Expiry Date", 90, 0},
                                       {"BATCHNO", "Batch No", 90, 1011},   {"REVISIONNO", "Revision No", 80, 1112},
                                       {"ITEMGRADE", "Grade", 70, 1013},    {"ITEMCOLOUR", "Colour", 70, 1012},
                                       {"ITEMSIZE", "Size", 70, 1014}};
    return columns;
}

AllocationDataSet *NewAllocationDataSet(const QString &Table, const QStringList &ReadOnlyFields, QObject *Parent)
{
    // Parent owns the dataset, which is returned closed. Its parameter SYSUNIQUEID takes the id of
    // the owning line and is compared with HEADERSYSUNIQUEID; it is not the allocation's own key.
    // FollowOwningLine sets it before opening the rows.
    auto *rows = new AllocationDataSet(&core::companyDatabase(), Parent);
    rows->setObjectName(QStringLiteral("qryLineAllocations_"));
    // The table is one of the allocation tables named by the screens.
    rows->setSelectSql(QStringLiteral("select * from %1 where HEADERSYSUNIQUEID = :SYSUNIQUEID order by SYSUNIQUEID")
                           .arg(Table));
    rows->setTransaction(core::companyReadTransaction());
    rows->setUpdateTransaction(core::companyWriteTransaction());
    rows->setUpdateTable(Table);
    rows->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    rows->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    rows->setReadOnlyFields(ReadOnlyFields);
    return rows;
}

void RunAllocationRowCommand(AllocationDataSet &Rows, char Command)
{
    if (!Rows.isActive())
        return;
    switch (Command) {
    case 'a':
        if (Rows.isEditing())
            common::PostDataSetWithRetry(Rows);
        // The state is tested again because the row may still be in edit after the post. Appending
        // then would leave a row that has not been stored.
        if (!Rows.isEditing())
            Rows.append();
        break;
    case 's':
        if (Rows.isEditing())
            common::PostDataSetWithRetry(Rows);
        break;
    case 'c':
        if (Rows.isEditing())
            Rows.cancel();
        break;
    case 'd':
        // On a row being edited, delete only undoes the edit: a new row disappears, while a stored
        // one returns to its saved values and takes a second delete to remove.
        if (Rows.isEditing())
            Rows.cancel();
        else if (!Rows.isEmpty())
            Rows.deleteRecord();
        break;
    default: break;
    }
}

void FollowOwningLine(QTabWidget *Entry, QWidget *Page, db::SqlDataSet *Lines, AllocationDataSet *Rows,
                      TAllocationGridController *Controller, bool StoreLineFirst)
{
    // The parameter has to be set before the reopen, or the rows of the previous line would be
    // read again. The columns are set up last because they depend on the rows just loaded.
    const auto show = [Page, Lines, Rows, Controller] {
        if (auto *group = Page->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations")))
            group->setTitle(QStringLiteral("Line No: ") + Lines->fieldByName(QStringLiteral("LINENUMBER")).asString());
        Rows->setParam(QStringLiteral("SYSUNIQUEID"), Lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        Rows->reopen();
        Controller->ApplyRowSetup();
    };
    // The controller is the context of both connections, so they end when it is destroyed. The
    // page, the lines and the rows are held as plain pointers and have to live at least as long as
    // that.
    QObject::connect(Entry, &QTabWidget::currentChanged, Controller, [Entry, Page, Lines, Rows, StoreLineFirst, show](int) {
        core::RunHandler([Entry, Page, Lines, Rows, StoreLineFirst, show] {
            if (Entry->currentWidget() != Page) {
                if (Rows->isEditing())
                    common::PostDataSetWithRetry(*Rows);
                return;
            }
            if (!Lines->isActive() || (Lines->recNo() < 0 && !Lines->isEditing()))
                return;
            // A line in edit may not be stored yet, and the allocations are read by its stored id.
            // It is posted first where StoreLineFirst allows that; otherwise the allocations are
            // not loaded.
            if (Lines->isEditing()) {
                if (!StoreLineFirst)
                    return;
                common::PostDataSetWithRetry(*Lines);
            }
            show();
        });
    });
    QObject::connect(Lines, &db::DataSet::currentRowChanged, Controller, [Entry, Page, Lines, Rows, show] {
        if (Entry->currentWidget() != Page || Lines->recNo() < 0 || Lines->isEditing())
            return;
        core::RunHandler([Rows, show] {
            // The open allocation is posted while the dataset still holds the rows of its own
            // line. After show() the parameter and the rows belong to the new line.
            if (Rows->isEditing())
                common::PostDataSetWithRetry(*Rows);
            show();
        });
    });
}

TAllocationGridController *BuildAllocationGrid(QWidget *Page, AllocationDataSet *Rows, AllocationGrid Grid,
                                               AllocationGridSource Source, const QList<AllocationColumn> &Columns,
                                               const QString &ViewName, QObject *Owner)
{
    // Uses the page's own vertical layout if there is one. The page should have either that or no
    // layout at all, since Qt does not replace an existing layout of another type.
    auto *layout = qobject_cast<QVBoxLayout *>(Page->layout());
    if (!layout)
        layout = new QVBoxLayout(Page);
    auto *group = new QGroupBox(QStringLiteral("Line No: "), Page);
    group->setObjectName(QStringLiteral("grpLineAllocations"));
    auto *inner = new QVBoxLayout(group);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridAllocations"), group);
    ui::TGridDBTableView *view = grid->addTableView(ViewName);
    view->gridMode = false;
    view->columnFiltering = false;
    view->setDataSet(Rows);
    for (const AllocationColumn &c : Columns) {
        ui::TGridColumn *column = view->addColumn(QLatin1String(c.Field), QLatin1String(c.Caption), c.Width, c.Lookup);
        if (c.Lookup)
            column->properties.kind = ui::EditorKind::ButtonLookup;
    }
    // Source is moved into the controller and must not be used after this line. The controller
    // creates the tool panel, which is then moved into the group box so that it sits above the
    // grid.
    auto *controller = new TAllocationGridController(Rows, view, Grid, std::move(Source), Owner);
    controller->pnlAllocationTools->setParent(group);
    inner->addWidget(controller->pnlAllocationTools);
    inner->addWidget(grid, 1);
    layout->addWidget(group, 1);
    return controller;
}

TAllocationGridController::TAllocationGridController(AllocationDataSet *DataSet, ui::TGridDBTableView *View,
                                                     AllocationGrid Grid, AllocationGridSource Source,
                                                     QObject *Parent)
    : QObject(Parent), m_dataSet(DataSet), m_view(View), m_grid(Grid), m_variant(AllocationVariantOf(Grid)),
      m_source(std::move(Source))
{
    // These are single slots, so attaching a second controller to the same dataset would replace
    // the handlers of the first. Source.Owner has to be set, because newRecord and the reference
    // handler call it without a test; the other callbacks are tested before use.
    m_dataSet->onFieldChange = [this](db::DataSet &, db::Field &f) { fieldChanged(f); };
    m_dataSet->onNewRecord = [this](db::DataSet &row) { newRecord(row); };
    m_dataSet->beforePost = [this](db::DataSet &row) { beforePost(row); };
    m_dataSet->beforeDelete = [this](db::DataSet &row) { beforeDelete(row); };
    m_dataSet->afterScroll = [this](db::DataSet &) { ApplyRowSetup(); };
    connect(m_dataSet, &db::DataSet::stateChanged, this, [this] { ApplyRowSetup(); });
    connect(m_dataSet, &db::DataSet::opened, this, [this] { ApplyRowSetup(); });

    pnlAllocationTools = new QWidget(View ? View->parentWidget() : nullptr);
    pnlAllocationTools->setObjectName(QStringLiteral("pnlAllocationTools"));
    auto *tools = new QHBoxLayout(pnlAllocationTools);
    tools->setContentsMargins(0, 0, 0, 0);
    btnEditAllocationQuantities = new QPushButton(QStringLiteral("Edit Allocation Quantities"), pnlAllocationTools);
    btnEditAllocationQuantities->setObjectName(QStringLiteral("btnEditAllocationQuantities"));
    btnImportSerialNumbers = new QPushButton(QStringLiteral("Import Serial Numbers"), pnlAllocationTools);
    btnImportSerialNumbers->setObjectName(QStringLiteral("btnImportSerialNumbers"));
    tools->addWidget(btnEditAllocationQuantities);
    tools->addWidget(btnImportSerialNumbers);
    tools->addStretch(1);
    pnlAllocationTools->setVisible(false);
    // Serial numbers come from a file where the grid offers it (receipts
    // and shipments), for a serial-tracked item (ApplyRowSetup).
    btnImportSerialNumbers->setVisible(false);
    connect(btnEditAllocationQuantities, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnEditAllocationQuantitiesClick(); }); });
    connect(btnImportSerialNumbers, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnImportSerialNumbersClick(); }); });
    if (View) {
        View->installEventFilter(this);
        // The grid menu's "Go to Order" (TfrmPurchaseOrders::GotoOrder and
        // its twins on the other screens) opens the row's order.
        if (Grid == AllocationGrid::PurchaseOrders)
            View->widget()->setProperty("tag", 8010);
    }
}

bool TAllocationGridController::eventFilter(QObject *Watched, QEvent *Event)
{
    // Leaving the grid (not for one of its own cell editors) posts the
    // row being edited.
    if (Event->type() == QEvent::FocusOut && Watched == m_view) {
        // The check waits for the event loop, because during FocusOut the widget that takes the
        // focus is not settled yet. By then the row may already be stored, so the edit state is
        // read again. No focus widget at all also counts as leaving. The event itself is passed
        // on.
        QTimer::singleShot(0, this, [this] {
            QWidget *now = QApplication::focusWidget();
            if (m_view && m_dataSet->isEditing() && (!now || !m_view->isAncestorOf(now)) && now != m_view)
                core::RunHandler([this] { common::PostDataSetWithRetry(*m_dataSet); });
        });
    }
    return QObject::eventFilter(Watched, Event);
}

void TAllocationGridController::fieldChanged(db::Field &Field)
{
    // Handlers write to other fields of the same row, and each write comes back here. The flag
    // stops that from recursing, and the scope guard lowers it even when a handler throws a
    // refusal; otherwise later edits would be ignored.
    if (m_inHandler || !m_dataSet->isEditing())
        return;
    m_inHandler = true;
    auto done = qScopeGuard([this] { m_inHandler = false; });
    const QString name = Field.name().toUpper();
    if (name == QLatin1String("ALLOCATIONTYPE"))
        qryLineAllocations_ALLOCATIONTYPEChange();
    else if (name == QLatin1String("ALLOCATIONREFERENCE"))
        qryLineAllocations_ALLOCATIONREFERENCEChange();
    else if (name == QLatin1String("RECEIPTWAREHOUSE") && m_dataSet->findField(QStringLiteral("RECEIPTLOCATION")))
        setAllocValue(*m_dataSet, QStringLiteral("RECEIPTLOCATION"), QVariant());
    else if (name == QLatin1String("INVOICEWAREHOUSE") && m_dataSet->findField(QStringLiteral("INVOICELOCATION")))
        setAllocValue(*m_dataSet, QStringLiteral("INVOICELOCATION"), QVariant());
}

void TAllocationGridController::qryLineAllocations_ALLOCATIONTYPEChange()
{
    // Where the variant has QuantityKeepsReference, a row with quantity 5 keeps its reference and
    // target through a change of kind, and one with quantity 0 loses them. The other grids clear
    // them whatever the quantity.
    const bool keep = m_variant.QuantityKeepsReference
                      && db::variantDouble(m_dataSet->fieldByName(QStringLiteral("ALLOCATIONQTY")).value()) != 0;
    if (!keep) {
        // Blanking the reference here does not run the reference handler, since m_inHandler is
        // set. The target and the pending line therefore have to be cleared explicitly.
        setAllocValue(*m_dataSet, QStringLiteral("ALLOCATIONREFERENCE"), QVariant());
        setAllocValue(*m_dataSet, QStringLiteral("SOURCESYSUNIQUEID"), QVariant());
        m_dataSet->dropPendingTarget();
    }
    ApplyRowSetup();
}

void TAllocationGridController::qryLineAllocations_ALLOCATIONREFERENCEChange()
{
    ResolveAllocationReference(*m_dataSet, m_source.Owner(), m_variant);
    ApplyRowSetup();
}

void TAllocationGridController::newRecord(db::DataSet &Row)
{
    const AllocationOwner owner = m_source.Owner();
    const QVariantMap values = m_source.NewRowValues ? m_source.NewRowValues() : QVariantMap();
    // Raised while the defaults are filled in, so that setting the kind or the warehouse does not
    // blank values just written. The screen's own values go in first, and the fixed defaults below
    // overwrite them where both set the same field.
    m_inHandler = true;
    auto done = qScopeGuard([this] { m_inHandler = false; });
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (Row.findField(it.key()))
            setAllocValue(Row, it.key(), it.value());
    setAllocValue(Row, QStringLiteral("CODETYPE"), owner.CodeType);
    setAllocValue(Row, QStringLiteral("LINECODE"), owner.LineCode);
    // Supplier invoice rows keep no received quantity.
    if (Row.findField(QStringLiteral("RECEIPTQTYTODATE")))
        setAllocValue(Row, QStringLiteral("RECEIPTQTYTODATE"), QVariant::fromValue(db::Decimal(0)));
    setAllocValue(Row, QStringLiteral("ALLOCATIONQTY"), QVariant::fromValue(db::Decimal(0)));
    setAllocValue(Row, QStringLiteral("ALLOCATIONTYPE"), DefaultAllocationKind(owner.CodeType));
    // Stock goes to the item's default receipt place at the document's site
    // (the receipt and shipment rows' RECEIPT…, the invoice rows' INVOICE…).
    const char *place = Row.findField(QStringLiteral("RECEIPTWAREHOUSE"))   ? "RECEIPT"
                        : Row.findField(QStringLiteral("INVOICEWAREHOUSE")) ? "INVOICE"
                                                                            : nullptr;
    if (owner.CodeType == QLatin1String("Item Code") && place) {
        QString issueWarehouse, issueLocation, warehouse, location;
        // The call returns an issue place and a receipt place; only the receipt pair is used.
        // Without a SiteName callback the site is passed as an empty text.
        items::GetItemSiteWarehouseLocation(owner.LineCode, m_source.SiteName ? m_source.SiteName() : QString(),
                                            QStringLiteral("Purchases"), issueWarehouse, issueLocation, warehouse,
                                            location);
        setAllocValue(Row, QLatin1String(place) + QStringLiteral("WAREHOUSE"), warehouse);
        setAllocValue(Row, QLatin1String(place) + QStringLiteral("LOCATION"), location);
    }
}

void TAllocationGridController::beforePost(db::DataSet &Row)
{
    // Only inventory (index 0) may be stored without a reference. An unrecognised kind gives -1
    // and therefore needs one too.
    if (AllocationKindIndex(allocText(Row, QStringLiteral("ALLOCATIONTYPE"))) != 0
        && allocText(Row, QStringLiteral("ALLOCATIONREFERENCE")).isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select an Allocation Reference"));
    // Counted again at this point because the refusal in resolveSales leaves the reference in the
    // row. Throwing here stops the post.
    if (m_variant.SalesLineNeededToPost && AllocationKindIndex(allocText(Row, QStringLiteral("ALLOCATIONTYPE"))) == 1
        && common::CountMatchesByTwoKeys(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER"),
                                         allocText(Row, QStringLiteral("ALLOCATIONREFERENCE")),
                                         QStringLiteral(" and LINECODE="), m_source.Owner().LineCode)
               == 0)
        throw core::RecordRefused(kNoSalesLine);
}

void TAllocationGridController::beforeDelete(db::DataSet &Row)
{
    const auto quantity = [&Row](const char *Field) {
        const QVariant v = Row.fieldByName(QLatin1String(Field)).value();
        return db::isNullValue(v) ? 0.0 : v.toDouble();
    };
    // Grids without ReceivedQtyKeepsRow return before RECEIPTQTYTODATE is read, as their rows may
    // not have that field. In the others a row with allocated 0 and received 2 is refused, and
    // null counts as 0.
    if (!m_variant.ReceivedQtyKeepsRow) {
        if (quantity("ALLOCATIONQTY") != 0)
            throw core::RecordRefused(QStringLiteral("Sorry - You cannot delete a line with Allocated Qty's"));
        return;
    }
    if (quantity("ALLOCATIONQTY") != 0 || quantity("RECEIPTQTYTODATE") != 0)
        throw core::RecordRefused(QStringLiteral("Sorry - You cannot delete a line with Allocated or Receipted Qty's"));
}

// Brings columns and buttons in line with the current row, and runs on scrolling, opening, state
// changes and after the field handlers. It changes only how the grid looks and what can be edited,
// not the row's data, so it can be called repeatedly.
void TAllocationGridController::ApplyRowSetup()
{
    if (!m_view)
        return;
    const AllocationOwner owner = m_source.Owner ? m_source.Owner() : AllocationOwner();
    const bool active = m_dataSet->isActive() && !m_dataSet->isEmpty();
    const QString kind = active ? allocText(*m_dataSet, QStringLiteral("ALLOCATIONTYPE")) : QString();
    if (ui::TGridColumn *reference = m_view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE"))) {
        const int lookup = AllocationReferenceLookup(kind, m_variant);
        reference->setTag(lookup);
        reference->properties.kind = lookup ? ui::EditorKind::ButtonLookup : ui::EditorKind::Text;
        reference->readOnly = lookup == 0;
    }
    const bool itemLine = owner.CodeType == QLatin1String("Item Code");
    // The receipt and shipment grids offer the repository's kinds; the
    // others say their own where they offer a list.
    const bool repositoryKinds = m_grid == AllocationGrid::Receipts || m_grid == AllocationGrid::Shipments;
    // A KindItems callback takes precedence over the repository's list. If the list ends up empty,
    // the kind column is left as it was.
    const QStringList kinds = m_source.KindItems ? m_source.KindItems()
                              : repositoryKinds  ? POLineAllocationTypeItems()
                                                 : QStringList();
    if (!kinds.isEmpty())
        if (ui::TGridColumn *kindColumn = m_view->columnByFieldName(QStringLiteral("ALLOCATIONTYPE"))) {
            kindColumn->properties.kind = ui::EditorKind::Combo;
            kindColumn->properties.dropDownListOnly = true;
            kindColumn->properties.items = kinds;
        }
    for (const char *place : {"RECEIPTWAREHOUSE", "RECEIPTLOCATION", "INVOICEWAREHOUSE", "INVOICELOCATION"})
        if (ui::TGridColumn *c = m_view->columnByFieldName(QLatin1String(place)))
            c->setVisible(m_source.HasLocations && itemLine);
    for (const char *tracking : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        if (ui::TGridColumn *c = m_view->columnByFieldName(QLatin1String(tracking)))
            c->setVisible(itemLine && items::ItemTrackedForField(QLatin1String(tracking), owner.LineCode));
    if (itemLine)
        items::SetupTrackingColumns(owner.LineCode, m_view);
    const int rows = m_dataSet->isActive() ? m_dataSet->recordCount() : 0;
    const bool inserting = m_dataSet->state() == db::DataSetState::Insert;
    // The stored rows: an insert shows as a row of its own already.
    const int stored = inserting ? rows - 1 : rows;
    pnlAllocationTools->setVisible(stored > 1 || (stored == 1 && inserting));
    btnImportSerialNumbers->setVisible(m_source.ImportsSerials && itemLine && items::IsItemSerialTracked(owner.LineCode));
    const bool readOnly = m_source.ReadOnly && m_source.ReadOnly();
    // The reference is skipped because its state was set from the kind above, and readOnly = false
    // would open it for inventory rows. The other two skipped columns keep the setting they
    // already have.
    for (ui::TGridColumn *c : m_view->columns())
        if (c->fieldName() != QLatin1String("ALLOCATIONREFERENCE") && c->fieldName() != QLatin1String("TASKORSTEP")
            && c->fieldName() != QLatin1String("SOURCELINEDESCRIPTION"))
            c->readOnly = readOnly;
    // Comes after the lookup rule so that a read-only document locks the reference even for kinds
    // that have a lookup.
    if (readOnly)
        if (ui::TGridColumn *reference = m_view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE")))
            reference->readOnly = true;
}

void TAllocationGridController::btnEditAllocationQuantitiesClick()
{
    // The quantities dialog is given the line's id and not this dataset, so an edit still open in
    // the grid is posted before it starts. Reread then lets the screen load what the dialog may
    // have changed.
    if (m_dataSet->isEditing())
        common::PostDataSetWithRetry(*m_dataSet);
    const AllocationOwner owner = m_source.Owner();
    EditAllocationQuantities(owner.LineCode, owner.CodeType, owner.LineDescription, m_source.QuantitiesMode,
                             m_source.LineQty ? m_source.LineQty() : 0.0, m_source.LineId ? m_source.LineId() : 0);
    if (m_source.Reread)
        m_source.Reread();
}

void TAllocationGridController::btnImportSerialNumbersClick()
{
    // Without a view the file dialog gets no parent window.
    QWidget *parent = m_view ? m_view->widget()->window() : nullptr;
    ChooseAndImportSerialNumbers(parent, *m_dataSet);
}

} // namespace purchasing
