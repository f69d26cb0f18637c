/*
 * Works out completion figures for a task, builds, checks and inserts job tasks, prices their
 * task-bill lines, and keeps the list of calendar resources stored on a task. The functions hold
 * no state of their own: values come in as arguments or are read from the company database.
 * NewJobTaskDefaults yields a column map of the kind InsertJobTask writes, and JobTaskPostRefusal
 * gives the reason a task must not be posted. Functions that take a transaction write inside it
 * and leave the commit to the caller, whereas InsertJobTask opens and commits its own.
 */
#include "jobs/jobtaskrules.h"

#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/database.h"

#include <QStringList>

namespace jobs {

// Works in place on the caller's figures. Projected has to be worked out before
// ProjectedOverPlanned, which is derived from it.
void ApplyEstimatedCompletion(TaskCompletion &Completion)
{
    // With a zero Calculated there is nothing to compare the estimate with, so Variance keeps
    // whatever it held. Otherwise it is positive when the estimate is below the calculated figure:
    // 120 calculated against 100.50 estimated gives 19.50.
    if (!Completion.Calculated.isZero())
        Completion.Variance = (Completion.Calculated - Completion.Estimated).rounded(2);
    // Multiplying before dividing keeps the four decimals the column holds
    // exact: 100 x 100.00 / 30 is 333.3333, not 3.3333 x 100.
    Completion.Projected = Completion.Estimated.isZero()
                               ? db::Decimal(0)
                               : (db::Decimal(100) * Completion.Actual).dividedBy(Completion.Estimated, 4);
    // The percentage by which the projection exceeds the plan, negative when it falls below.
    // Projected 333.3333 against Planned 300 gives 111.11 - 100 = 11.11. A zero plan gives 0
    // instead of a division by zero.
    Completion.ProjectedOverPlanned =
        Completion.Planned.isZero()
            ? db::Decimal(0)
            : (Completion.Projected * db::Decimal(100)).dividedBy(Completion.Planned, 2) - db::Decimal(100);
}

// Puts the estimate back to the calculated figure, which makes the variance zero by definition.
// Projected and ProjectedOverPlanned still reflect the old estimate until ApplyEstimatedCompletion
// is run again.
void ClearCompletionOverride(TaskCompletion &Completion)
{
    Completion.Estimated = Completion.Calculated;
    Completion.Variance = db::Decimal(0);
}

// Prices the line first and then inserts it as an open job line. The insert goes through the
// caller's transaction, so the line stands or falls with whatever else that transaction holds.
void WriteTaskBillLine(const TaskBillLine &Line, db::Transaction *Transaction)
{
    // The inputs must all be set before PriceLineDetails runs, because the insert below takes its
    // prices, discount and tax from this same structure. NetUnitPrice goes in as the line's unit
    // price and is read back afterwards as ORDERUNITPRICE.
    items::PriceLine price;
    price.CodeType = QStringLiteral("Task Bill Code");
    price.PriceEntered = Line.PriceOverride;
    price.PriceDate = Line.OrderDate;
    price.Customer = Line.Customer;
    price.Code = Line.BillCode;
    price.Unit = Line.BillUnit;
    price.Quantity = Line.Quantity;
    price.TaxCode = Line.TaxCode;
    price.NetUnitPrice = Line.UnitPrice;
    items::PriceLineDetails(price);
    // The line number is asked for with the same transaction as the insert, so the numbering and
    // the new row belong to one unit of work.
    db::execSql(core::companyDatabase(),
                QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINESTATUS, LINENUMBER, CODETYPE, LINECODE, "
                               "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINENOTES, STANDARDUNITPRICE, "
                               "CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, DISCOUNTPERCENT, ORDERUNITPRICE, "
                               "EXTENDEDNETTPRICE, DISCOUNTAMOUNT, ORDERUNITTAX, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                               "values (:ORDERNUMBER, 'Open', :LINENUMBER, :CODETYPE, :LINECODE, :LINEDESCRIPTION, "
                               ":LINEUNIT, :ORDERQTY, :TASKNAME, '', :STANDARDUNITPRICE, :CUSTOMERUNITPRICE, "
                               ":CUSTOMERUNITPRICE, :DISCOUNTPERCENT, :ORDERUNITPRICE, :EXTENDEDNETTPRICE, "
                               ":DISCOUNTAMOUNT, :ORDERUNITTAX, :EXTENDEDTAX, :EXTENDEDTOTALPRICE)"),
                {{QStringLiteral("ORDERNUMBER"), Line.OrderNumber},
                 {QStringLiteral("LINENUMBER"), documents::GetNextJobLineNumber(Line.OrderNumber, Transaction)},
                 {QStringLiteral("CODETYPE"), price.CodeType},
                 {QStringLiteral("LINECODE"), Line.BillCode},
                 {QStringLiteral("LINEDESCRIPTION"), Line.BillDescription},
                 {QStringLiteral("LINEUNIT"), Line.BillUnit},
                 {QStringLiteral("ORDERQTY"), QVariant::fromValue(Line.Quantity)},
                 {QStringLiteral("TASKNAME"), Line.TaskName},
                 {QStringLiteral("STANDARDUNITPRICE"), QVariant::fromValue(price.StandardPrice)},
                 {QStringLiteral("CUSTOMERUNITPRICE"), QVariant::fromValue(price.CustomerPrice)},
                 {QStringLiteral("DISCOUNTPERCENT"), QVariant::fromValue(price.DiscountPercent)},
                 {QStringLiteral("ORDERUNITPRICE"), QVariant::fromValue(price.NetUnitPrice)},
                 {QStringLiteral("EXTENDEDNETTPRICE"), QVariant::fromValue(price.ExtendedPrice)},
                 {QStringLiteral("DISCOUNTAMOUNT"), QVariant::fromValue(price.DiscountAmount)},
                 {QStringLiteral("ORDERUNITTAX"), QVariant::fromValue(price.UnitTax)},
                 {QStringLiteral("EXTENDEDTAX"), QVariant::fromValue(price.ExtendedTax)},
                 {QStringLiteral("EXTENDEDTOTALPRICE"), QVariant::fromValue(price.ExtendedTotal)}},
                Transaction);
}

// Writes the task and, when BillLine is not null, its job line in one transaction. Columns needs
// at least one entry, and its keys must be JOBTASKS column names because they become part of the
// statement text; the values are bound as parameters.
void InsertJobTask(const QVariantMap &Columns, const TaskBillLine *BillLine)
{
    // Names and placeholders are built in the same pass so that they stay paired. ORDERNUMBER and
    // TASKNAME give "ORDERNUMBER,TASKNAME" and ":ORDERNUMBER,:TASKNAME".
    QStringList names, params;
    for (auto it = Columns.begin(); it != Columns.end(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::execSql(core::companyDatabase(),
                QStringLiteral("insert into JOBTASKS (%1) values (%2)")
                    .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                Columns, unit.transaction());
    if (BillLine)
        WriteTaskBillLine(*BillLine, unit.transaction());
    // Reached only when both inserts went through; an exception from either one skips the commit,
    // so a task is not committed without its bill line.
    unit.commit();
}

// Returns the message for the first rule broken, or an empty string when the task may be posted.
// OldName matters only for a stored task, that is when Inserting is false.
QString JobTaskPostRefusal(const QString &OrderNumber, const QString &TaskName, const QString &Link,
                           const QString &BillCode, bool Inserting, const QString &OldName)
{
    if (TaskName.trimmed().isEmpty())
        return QStringLiteral("Please enter a Task Name");
    // The bill code is required only for links that tie the task to a single task bill; with other
    // links it may stay blank.
    if (documents::IsSingleTaskBillLink(Link) && BillCode.trimmed().isEmpty())
        return QStringLiteral("You must select a Task Bill Code for a Fixed Price Job");
    // A stored task keeping its own name, in whatever case, is no duplicate.
    const bool renamed = !Inserting && TaskName.compare(OldName, Qt::CaseInsensitive) != 0;
    // The database is asked only for a new or renamed task. Changing "Paint" to "PAINT" does not
    // count as a rename, while "Paint" to "Sand" does.
    if ((Inserting || renamed) && documents::JobTaskNameTaken(OrderNumber, TaskName))
        return QStringLiteral("Sorry - Duplicates are not allowed");
    return {};
}

// Only builds the starting values and inserts nothing. A blank DefaultScale falls back to Hours.
QVariantMap NewJobTaskDefaults(const QString &OrderNumber, double DefaultDuration, const QString &DefaultScale)
{
    return {{QStringLiteral("ORDERNUMBER"), OrderNumber},
            {QStringLiteral("TASKSEQUENCE"), documents::GetNextJobTaskSequence(OrderNumber, true)},
            {QStringLiteral("TASKTOJOBLINES"), documents::kMultipleJobLinesLink},
            {QStringLiteral("TASKBILLQTY"), 1},
            // Shown as the database will store them, before the task is saved.
            {QStringLiteral("TASKSTATUS"), QStringLiteral("Planned")},
            {QStringLiteral("BOOKINGSTATUS"), QStringLiteral("Not Booked In")},
            {QStringLiteral("TASKESTIMATEDDURATION"), DefaultDuration},
            {QStringLiteral("DURATIONSCALE"),
             DefaultScale.trimmed().isEmpty() ? QStringLiteral("Hours") : DefaultScale}};
}

// The same code is looked up in two tables: the unit and description come from the task bill
// itself, the analysis group from the descriptor stored under that code.
TaskBillDetails GetTaskBillDetails(const QString &BillCode)
{
    TaskBillDetails d;
    const common::FirstRow bill = common::ReadFirstRow(
        QStringLiteral("select TASKBILLUNIT, TASKBILLDESCRIPTION from TASKBILLMASTER where TASKBILLCODE=:C"),
        {{QStringLiteral("C"), BillCode}});
    d.Unit = bill.value(QStringLiteral("TASKBILLUNIT")).toString();
    d.Description = bill.value(QStringLiteral("TASKBILLDESCRIPTION")).toString();
    d.AnalysisGroup = common::ReadFirstRow(
                          QStringLiteral("select ANALYSISGROUP from DESCRIPTORMASTER where DESCRIPTORCODE=:C"),
                          {{QStringLiteral("C"), BillCode}})
                          .value(QStringLiteral("ANALYSISGROUP"))
                          .toString();
    return d;
}

// Finds the tax code and the unit price for a customer, the price depending on the quantity and
// the customer's price level.
TaskBillPrice GetTaskBillPrice(const QString &Customer, const QString &BillCode, const db::Decimal &Quantity)
{
    TaskBillPrice p;
    items::GetTaxCodeFromMatrix(Customer, BillCode, items::GetCodeTypeKind(QStringLiteral("Task Bill Code")),
                                items::CustomerParty, QString(), QString(), p.TaxCode);
    const QString level = common::ReadFirstRow(
                              QStringLiteral("select PRICELEVEL from CUSTOMERMASTER where CUSTOMER=:C"),
                              {{QStringLiteral("C"), Customer}})
                              .value(QStringLiteral("PRICELEVEL"))
                              .toString();
    // GetDescriptorSellPrice requires these three arguments, but only its returned unit price is
    // kept.
    db::Money standard, list;
    db::Decimal discount;
    // The price is taken as of today at midnight, so the time of day plays no part in it.
    p.UnitPrice = items::GetDescriptorSellPrice(standard, list, discount, Customer, BillCode,
                                                QDateTime(QDate::currentDate(), QTime(0, 0)), Quantity, level, false,
                                                false, QString());
    return p;
}

namespace {

// The task's calendar resources with Id taken out (Add false) or put in.
void changeTaskResourceId(const QString &OrderNumber, const QString &TaskName, qint64 ResourceId, bool Add,
                          db::Transaction *Transaction)
{
    // An id of 0 stands for no resource, so the stored list is left alone.
    if (ResourceId == 0)
        return;
    // Read through the caller's transaction, so a second change in that transaction starts from
    // the list the first one wrote and does not overwrite it.
    const common::FirstRow task = common::ReadFirstRow(
        QStringLiteral("select SYSUNIQUEID, CALENDARRESOURCEID from JOBTASKS where ORDERNUMBER=:O and TASKNAME=:T"),
        {{QStringLiteral("O"), OrderNumber}, {QStringLiteral("T"), TaskName}}, Transaction);
    if (!task.Found)
        return;
    const QVariant stored = task.value(QStringLiteral("CALENDARRESOURCEID"));
    const QVariant changed = Add ? common::AddSchedulerResourceID(ResourceId, stored)
                                 : common::RemoveSchedulerResourceID(ResourceId, stored);
    // An unchanged list is not written back, which spares the task row a needless update.
    if (changed == stored)
        return;
    db::execSql(core::companyDatabase(),
                QStringLiteral("update JOBTASKS set CALENDARRESOURCEID=:IDS where SYSUNIQUEID=:ID"),
                {{QStringLiteral("IDS"), changed}, {QStringLiteral("ID"), task.value(QStringLiteral("SYSUNIQUEID"))}},
                Transaction);
}

} // namespace

// Does nothing when the id is 0 or the order has no task of that name.
void RemoveTaskResourceId(const QString &OrderNumber, const QString &TaskName, qint64 ResourceId,
                          db::Transaction *Transaction)
{
    changeTaskResourceId(OrderNumber, TaskName, ResourceId, false, Transaction);
}

// Brings the task's resource list into line after a resource entry is added or changed, within the
// caller's transaction.
void KeepTaskResourceIds(const QString &OrderNumber, const QString &TaskName, const QString &OldType,
                         const QString &OldName, const QString &NewType, const QString &NewName,
                         db::Transaction *Transaction)
{
    // The old resource comes off only if there was one and the name differs. Going from "Van 1" to
    // "Van 2" removes the id of the first and then adds that of the second; a new entry with an
    // empty OldName goes straight to the add.
    if (OldName != NewName && !OldName.isEmpty())
        changeTaskResourceId(OrderNumber, TaskName, documents::GetResourceSysUniqueID(OldName, OldType), false,
                             Transaction);
    changeTaskResourceId(OrderNumber, TaskName, documents::GetResourceSysUniqueID(NewName, NewType), true,
                         Transaction);
}

// LabourCodeUsed decides which pick list opens: the general labour lookup, or just the labour
// lines of this order. An empty result can mean that nothing was picked or that the rule offers no
// list; Offered, which may be null, tells the two apart.
QString PickPlannedLabourCode(const QString &LabourCodeUsed, const QString &OrderNumber, bool *Offered)
{
    const auto is = [&](const QString &Rule) { return LabourCodeUsed.compare(Rule, Qt::CaseInsensitive) == 0; };
    if (Offered)
        *Offered = true;
    QString chosen;
    if (is(kAnyLabourCode) || is(kDefaultEmployeeLabourCode)) {
        chosen = common::GetLookupValue(1063, QString());
    } else if (is(kOnlyOrderLabourCodes)) {
        common::LookupRecord(QStringLiteral("JOBLINES"),
                             QStringLiteral("SYSUNIQUEID,LINENUMBER,LINECODE,LINEDESCRIPTION,TASKNAME"),
                             QStringLiteral("F,T,T,T,T,"), QStringLiteral("ID,Line Number,Code,Description,Task Name,"),
                             QStringLiteral("LINECODE"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select Labour Code"), QString(), QString(), QString(),
                             kOrderLabourLinesSql, QString(), QString(), -1, chosen,
                             {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
        // The lookup can end its result with a separator, so "LAB1;" becomes "LAB1" and matches a
        // plain code.
        if (chosen.endsWith(QLatin1Char(';')))
            chosen.chop(1);
    } else if (Offered) {
        *Offered = false;
    }
    // A choice of blanks only counts as none; any other is returned exactly as picked, without
    // trimming.
    return chosen.trimmed().isEmpty() ? QString() : chosen;
}

QString GetLabourCodeUsed()
{
    return common::ReadFirstRow(QStringLiteral("select first 1 LABOURCODEUSED from LABOURRULES"), {})
        .value(QStringLiteral("LABOURCODEUSED"))
        .toString();
}

// Compares the stored level exactly, including case, unlike the labour rule in
// PickPlannedLabourCode. Any other value means estimating is not at task level.
bool IsTaskLevelEstimating()
{
    return common::ReadFirstRow(QStringLiteral("select first 1 COMPLETIONESTIMATINGLEVEL from JOBRULES"), {})
               .value(QStringLiteral("COMPLETIONESTIMATINGLEVEL"))
               .toString() == kTaskLevelEstimating;
}

} // namespace jobs
