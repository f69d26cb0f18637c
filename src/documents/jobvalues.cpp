/*
 * Job figures are worked out in two ways here: stored procedures refresh the saved totals, and
 * queries answer how much of a job is invoiced, scheduled or still to bill. Writes without a
 * caller's transaction go through execCommitted or procedureCommitted and commit one by one, while
 * the overloads taking Within leave the commit to the caller. Lookups built on readValue use the
 * company's shared read transaction, so they do not see what another transaction has yet to
 * commit. Rows in BLOCKORDERRECALCULATE mark jobs whose recalculation is put off: a caller blocks,
 * changes lines, then recalculates and unblocks, and ProcessBlockedJobRecalculations works through
 * jobs still marked.
 */
#include "documents/jobvalues.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace documents {

namespace {

// The ORDERCATEGORY stored in the marker rows. ProcessBlockedJobRecalculations spells the same
// word inside its SQL, so the two must change together.
const QString kJob = QStringLiteral("Job");
// A plain insert that does not look for an existing row, so blocking a job twice may leave two
// rows. Readers of the table have to allow for duplicates.
const QString kBlockJob = QStringLiteral("insert into BLOCKORDERRECALCULATE (ORDERCATEGORY,ORDERNUMBER) "
                                         "values (:ORDERCATEGORY,:ORDERNUMBER)");
// Matches on category and number, so it removes every marker of the job at once. Blocks are not
// counted: one unblock undoes several blocks.
const QString kUnblockJob = QStringLiteral("delete from BLOCKORDERRECALCULATE "
                                           "where ORDERCATEGORY=:ORDERCATEGORY and ORDERNUMBER=:ORDERNUMBER");

db::Database &database()
{
    return core::companyDatabase();
}

// The statement has its own transaction, so its effect stays even if work the caller has open
// elsewhere is rolled back. Use an overload taking a transaction when the two must stand or fall
// together.
void execCommitted(const QString &sql, const QVariantMap &params)
{
    db::runInOwnTransaction(database(), [&](db::Transaction &t) { db::execSql(database(), sql, params, &t); });
}

// Inputs are passed by position, so their order must match the procedure's parameters. Results of
// the procedure are dropped here; GetPurchaseLinePrice, which needs one, makes the call itself.
void procedureCommitted(const QString &procedure, const QVariantList &inputs)
{
    db::runInOwnTransaction(database(),
                            [&](db::Transaction &t) { db::executeProcedure(database(), procedure, inputs, &t); });
}

// Yields the single value of a query. The yes/no lookups below rely on the result being invalid
// when no row matches, and test isValid() rather than the value.
QVariant readValue(const QString &sql, const QVariantMap &params)
{
    return db::selectValue(database(), sql, params, core::companyReadTransaction());
}

// A rule counts as set only when its column reads as exactly 1.
bool jobRuleSet(const QString &column)
{
    return core::GetSQLFieldAsInteger(QStringLiteral("JOBRULES"), column) == 1;
}

// The actuals of the job's lines, priced at their lines' order unit price,
// under a further condition on the charge style and approval.
db::Money toBeInvoiced(const QString &OrderNumber, const QString &condition, const QString &chargeStyle)
{
    // An entry not yet invoiced may hold no invoiced quantity at all.
    const QString sql = QStringLiteral("select sum((coalesce(A.ACTUALQTY, 0) - coalesce(A.INVOICEDQTY, 0)) * "
                                       "L.ORDERUNITPRICE) "
                                       "from JOBLINESACTUALS A join JOBLINES L on A.HEADERSYSUNIQUEID = L.SYSUNIQUEID "
                                       "where L.ORDERNUMBER = :ON and ")
                        + condition;
    // The exact sum: what is invoiced of it is rounded where it is invoiced.
    return decimalValue(readValue(sql, {{QStringLiteral("ON"), OrderNumber}, {QStringLiteral("CS"), chargeStyle}}));
}

// What a job's schedule has billed and still plans. An invoiced row
// counts at its actual nett plus the retention held back on it (the
// retention invoice bills that, it is not left to schedule); a reversal
// row and the row its credit took back count at nothing, as in the 100 %
// rule. The uninvoiced rows count at their planned percentages.
struct ScheduleSums {
    // An amount of money, whereas plannedUninvoiced is in percentage points (25 means 25 %). The
    // two can only be combined once a job value is known, which remaining() does.
    db::Money invoiced;
    db::Decimal plannedUninvoiced;
};
ScheduleSums scheduleSums(const QString &OrderNumber)
{
    const QVariantMap key{{QStringLiteral("ORDERNUMBER"), OrderNumber}};
    ScheduleSums sums;
    // Each column has its own coalesce because a null on either side would make the row's sum null
    // and drop it from the total. An invoice with 900 nett and 100 held back counts as 1000; with
    // no retention stored it counts as 900.
    sums.invoiced = decimalValue(readValue(
        QStringLiteral("select sum(coalesce(S.ACTUALNETTVALUE, 0) + coalesce(S.RETENTIONNETTVALUE, 0)) "
                       "from JOBINVOICESCHEDULE S where S.ORDERNUMBER = :ORDERNUMBER "
                       "and (S.INVOICENUMBER is not null and S.INVOICENUMBER <> '') and coalesce(S.REVERSAL, 0) = 0 "
                       "and not exists (select 1 from SALESINVOICEGROUPING G where G.SCHEDULESYSUNIQUEID = "
                       "S.SYSUNIQUEID and G.GROUPINVOICEORIGIN = 'Has a Credit')"),
        key));
    // A blank invoice number may be stored as null or as empty text, so both are tested. This is
    // the exact opposite of the test above, so no row is counted in both sums.
    sums.plannedUninvoiced = decimalValue(
        readValue(QStringLiteral("select sum(PLANNEDPERCENTAGE) from JOBINVOICESCHEDULE where ORDERNUMBER = :ORDERNUMBER ")
                      + QStringLiteral("and (INVOICENUMBER is null or INVOICENUMBER='')"),
                  key));
    return sums;
}

// Turns the planned percentages into money against the current job value. With a value of 1000,
// 300 invoiced and 50 % planned, 1000 - 300 - 500 leaves 200. The result is negative when more is
// billed and planned than the job is worth.
db::Money remaining(const ScheduleSums &sums, const db::Money &JobValue)
{
    return JobValue - sums.invoiced - JobValue * sums.plannedUninvoiced / db::Decimal(100);
}

} // namespace

void BlockJobRecalculation(const QString &OrderNumber)
{
    execCommitted(kBlockJob, {{QStringLiteral("ORDERCATEGORY"), kJob}, {QStringLiteral("ORDERNUMBER"), OrderNumber}});
}

void UnblockJobRecalculation(const QString &OrderNumber)
{
    execCommitted(kUnblockJob, {{QStringLiteral("ORDERCATEGORY"), kJob}, {QStringLiteral("ORDERNUMBER"), OrderNumber}});
}

// The marker becomes visible to other transactions only when the caller commits, and vanishes if
// the caller rolls back.
void BlockJobRecalculation(const QString &OrderNumber, db::Transaction &Within)
{
    db::execSql(database(), kBlockJob, {{QStringLiteral("ORDERCATEGORY"), kJob}, {QStringLiteral("ORDERNUMBER"), OrderNumber}},
                &Within);
}

// The marker goes last and in the same transaction as the new totals, so others never see the job
// unblocked with its old figures. Only values and task statistics are refreshed; the two actuals
// procedures are not run here.
void RecalculateAndUnblockJob(const QString &OrderNumber, db::Transaction &Within)
{
    db::executeProcedure(database(), QStringLiteral("JOBVALUES_RECALCULATE"), {OrderNumber}, &Within);
    db::executeProcedure(database(), QStringLiteral("JOBTASK_REFRESHSTATISTICS"), {OrderNumber, 1, QString()}, &Within);
    db::execSql(database(), kUnblockJob,
                {{QStringLiteral("ORDERCATEGORY"), kJob}, {QStringLiteral("ORDERNUMBER"), OrderNumber}}, &Within);
}

void RecalculateJobValues(const QString &OrderNumber)
{
    procedureCommitted(QStringLiteral("JOBVALUES_RECALCULATE"), {OrderNumber});
}

void RefreshJobTaskStatistics(const QString &OrderNumber, int Flag, const QString &Text)
{
    procedureCommitted(QStringLiteral("JOBTASK_REFRESHSTATISTICS"), {OrderNumber, Flag, Text});
}

void RecalculateJobActuals(const QString &OrderNumber)
{
    procedureCommitted(QStringLiteral("JOBACTUALS_RECALCULATE"), {OrderNumber});
}

void RecalculateJobActualsValue(const QString &OrderNumber)
{
    procedureCommitted(QStringLiteral("JOBACTUALSVALUE_RECALCULATE"), {OrderNumber});
}

// Two separate commits: if the statistics step fails, the new job values are already stored.
void RecalculateJobAfterLineChanges(const QString &OrderNumber)
{
    RecalculateJobValues(OrderNumber);
    RefreshJobTaskStatistics(OrderNumber, 1, QString());
}

// The actuals are brought up to date before the job's values and statistics are refreshed. Each of
// the four steps commits before the next begins, so a failure part way keeps the earlier ones.
void RecalculateJobAfterActuals(const QString &OrderNumber)
{
    RecalculateJobActuals(OrderNumber);
    RecalculateJobActualsValue(OrderNumber);
    RecalculateJobAfterLineChanges(OrderNumber);
}

// Takes the full route through the actuals for each job, since a marker does not say what was
// changed.
void ProcessBlockedJobRecalculations()
{
    // The list is gathered completely before any work starts, so the read transaction is closed by
    // the time the recalculations write and markers are deleted.
    QStringList jobs;
    {
        db::Transaction read(&database(), db::TransactionParams::read());
        db::Query q(&database(), QStringLiteral("select ORDERNUMBER from BLOCKORDERRECALCULATE where ORDERCATEGORY='Job'"),
                    &read);
        q.execute();
        // A job may have several markers but needs only one recalculation; the first occurrence
        // sets its place in the list.
        while (q.next())
            if (!jobs.contains(q.value(0).toString()))
                jobs << q.value(0).toString();
        read.commit();
    }
    for (const QString &job : jobs) {
        RecalculateJobAfterActuals(job);
        // Deleted only after the recalculation has returned. If that throws, the job keeps its
        // marker, as do the jobs after it, and a later run picks them up.
        execCommitted(QStringLiteral(
                          "delete from BLOCKORDERRECALCULATE where ORDERNUMBER=:ORDERNUMBER and ORDERCATEGORY='Job'"),
                      {{QStringLiteral("ORDERNUMBER"), job}});
    }
}

bool CopyTaskBillContents(const QString &FromOrderNumber, const QString &ToOrderNumber)
{
    procedureCommitted(QStringLiteral("COPY_TASKBILLCONTENTS"), {FromOrderNumber, ToOrderNumber});
    return true;
}

void CreateJobPOReceipts(qint64 Id)
{
    procedureCommitted(QStringLiteral("CREATE_JOBPORECEIPTS"), {Id});
}

// The price comes from an output column of the procedure, not from a select. It is copied into out
// inside the unit of work and converted after that has ended.
db::Money GetPurchaseLinePrice(const QString &PurchaseOrderNumber, qint64 SourceId)
{
    QVariantMap out;
    db::runInOwnTransaction(database(), [&](db::Transaction &t) {
        out = db::executeProcedure(database(), QStringLiteral("RETURN_PURCHASELINEPRICE"),
                                   {PurchaseOrderNumber, SourceId}, &t);
    });
    return decimalValue(out.value(QStringLiteral("LINEUNITCOST")));
}

// Runs the procedure as an SQL statement with named parameters, so the binding goes by name,
// unlike the positional lists used elsewhere.
void CreateJobInvoiceSchedulePrintLines(const QString &OrderNumber, qint64 ScheduleId)
{
    execCommitted(QStringLiteral("execute procedure CREATE_JOBINVOICESCHPRINTLINES(:PASSEDORDERNUMBER, "
                                 ":PASSEDJOBINVSCHID)"),
                  {{QStringLiteral("PASSEDORDERNUMBER"), OrderNumber}, {QStringLiteral("PASSEDJOBINVSCHID"), ScheduleId}});
}

// Approval plays no part here. A line at price 10 with 5 actual and 2 invoiced adds 30; one
// invoiced beyond its actual quantity lowers the sum.
db::Money GetJobToBeInvoicedValue(const QString &OrderNumber)
{
    return toBeInvoiced(OrderNumber, QStringLiteral("A.CHARGESTYLE <> :CS"), QStringLiteral("Non-Charge"));
}

db::Money GetJobToBeInvoicedNonChargeValue(const QString &OrderNumber)
{
    return toBeInvoiced(OrderNumber, QStringLiteral("A.CHARGESTYLE <> :CS"), QStringLiteral("Chargeable"));
}

// The approved share of GetJobToBeInvoicedValue. An actual whose LINEAPPROVED is null does not
// equal 1 and is left out.
db::Money GetJobApprovedValue(const QString &OrderNumber)
{
    return toBeInvoiced(OrderNumber, QStringLiteral("A.CHARGESTYLE <> :CS and A.LINEAPPROVED = 1"),
                        QStringLiteral("Non-Charge"));
}

db::Money GetJobApprovedNonChargeValue(const QString &OrderNumber)
{
    return toBeInvoiced(OrderNumber, QStringLiteral("A.CHARGESTYLE = :CS and A.LINEAPPROVED = 1"),
                        QStringLiteral("Non-Charge"));
}

// JobValue comes from the caller and is not read from the job, so a value not yet saved can be
// tried against the stored schedule.
db::Money GetJobScheduleRemainingValue(const QString &OrderNumber, const db::Money &JobValue)
{
    return remaining(scheduleSums(OrderNumber), JobValue);
}

db::Decimal GetJobScheduleRemainingPercent(const QString &OrderNumber, const db::Money &JobValue)
{
    // A job without value has nothing to take a percentage of, and the division below would be by
    // zero.
    if (JobValue.isZero())
        return 0;
    const db::Money left = remaining(scheduleSums(OrderNumber), JobValue);
    // Multiplied before dividing, and rounded only at the end, to six decimals. With a value of
    // 300 and 100 invoiced, 200 * 100 / 300 gives 66.666667.
    return (left * db::Decimal(100) / JobValue).rounded(6);
}

// One above the highest number in use, so gaps are not filled: 1, 2 and 5 give 6. Without rows
// max() is null, which converts to 0, and the first number is 1.
int GetNextInvoiceScheduleSequence(const QString &OrderNumber)
{
    return readValue(QStringLiteral(
                         "Select max(SEQUENCENO) as MAXLN from JOBINVOICESCHEDULE where ORDERNUMBER=:ORDERNUMBER"),
                     {{QStringLiteral("ORDERNUMBER"), OrderNumber}})
               .toInt()
           + 1;
}

// Goes by the links in SALESINVOICEGROUPING, not by the row's INVOICENUMBER. Using exists counts a
// schedule row once however many links it has, and the coalesce lets a link with a null origin
// count, which "not in" would otherwise reject.
db::Decimal GetInvoicedSchedulePercentage(const QString &OrderNumber)
{
    return decimalValue(readValue(
        QStringLiteral("select sum(S.PLANNEDPERCENTAGE) from JOBINVOICESCHEDULE S where S.ORDERNUMBER = :ORDERNUMBER "
                       "and exists (select 1 from SALESINVOICEGROUPING G where G.SCHEDULESYSUNIQUEID = S.SYSUNIQUEID "
                       "and coalesce(G.GROUPINVOICEORIGIN, '') not in ('Reversal Credit', 'Has a Credit'))"),
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}}));
}

// Invoiced and planned rows both count, but not reversals or rows that were credited, so their
// share can be scheduled again. RowId is left out so that a row being edited is not counted with
// its old percentage.
db::Decimal GetScheduledPercentage(const QString &OrderNumber, qint64 RowId)
{
    return decimalValue(readValue(
        QStringLiteral("select sum(S.PLANNEDPERCENTAGE) from JOBINVOICESCHEDULE S where S.ORDERNUMBER = :ORDERNUMBER "
                       "and S.SYSUNIQUEID <> :ID and coalesce(S.REVERSAL, 0) = 0 "
                       "and not exists (select 1 from SALESINVOICEGROUPING G where G.SCHEDULESYSUNIQUEID = S.SYSUNIQUEID "
                       "and G.GROUPINVOICEORIGIN = 'Has a Credit')"),
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("ID"), RowId}}));
}

// Returns quietly when the row fits and throws otherwise, so call it before storing. With other
// rows at 40, a planned 60 makes exactly 100 and passes, while 60.01 is refused.
void CheckSchedulePlannedPercentage(const QString &OrderNumber, const db::Decimal &PlannedPercentage, qint64 RowId)
{
    if (PlannedPercentage + GetScheduledPercentage(OrderNumber, RowId) > db::Decimal(100))
        throw core::RecordRefused(QStringLiteral("Scheduled Invoices must not exceed 100 % of total Job Value"));
}

bool IsScheduleLineInvoiced(qint64 ScheduleId)
{
    return readValue(QStringLiteral("select first 1 1 from JOBINVOICESCHEDULE where SYSUNIQUEID = :ID "
                                    "and INVOICENUMBER is not null and INVOICENUMBER <> ''"),
                     {{QStringLiteral("ID"), ScheduleId}})
        .isValid();
}

// The comparison is exact, so a difference in letter case alone counts as a different style.
bool IsJobInvoiceStyleDifferent(const QString &OrderNumber, const QString &Style)
{
    return core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("INVOICESTYLE"), OrderNumber,
                                    QStringLiteral("ORDERNUMBER"))
           != Style;
}

// Looks for any difference, so an actual invoiced beyond its quantity is found as well as one not
// fully invoiced. The missing quantities count as 0.
bool JobHasUninvoicedActuals(const QString &OrderNumber)
{
    QString sql = QStringLiteral(
        "select FIRST 1 SYSUNIQUEID from JOBLINESACTUALS where ORDERNUMBER=:ORDERNUMBER and "
        "(coalesce(ACTUALQTY, 0) <> coalesce(INVOICEDQTY, 0))");
    // When invoices wait for approval, actuals not yet approved cannot be billed and so do not
    // count as outstanding.
    if (jobRuleSet(QStringLiteral("PENDINGINVOICEAPPROVALS")))
        sql += QStringLiteral(" and LINEAPPROVED=1");
    return readValue(sql, {{QStringLiteral("ORDERNUMBER"), OrderNumber}}).isValid();
}

bool SalesOrderHasInvoices(const QString &OrderNumber)
{
    return readValue(QStringLiteral("select first 1 SYSUNIQUEID from SALESINVOICEGROUPING where ORDERNUMBER = :ON "
                                    "and GROUPORDERTYPE = 'Sales Orders'"),
                     {{QStringLiteral("ON"), OrderNumber}})
        .isValid();
}

// False means nothing was deleted, because the user declined or the invoice is printed. True
// follows either form of deletion, so the caller cannot tell from it whether the invoice itself
// still exists.
bool DeleteJobOrderInvoice(const QString &OrderNumber, const QString &InvoiceNumber)
{
    const auto yes = [](const QString &question) {
        return core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
    };
    if (!yes(QStringLiteral("Are you sure you wish to delete invoice: ") + InvoiceNumber + QStringLiteral(" ?")))
        return false;
    // The printed state is looked up after the user has confirmed, just before the deletion.
    if (core::GetFieldValueByKey(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("PRINTSTATUS"), InvoiceNumber,
                                 QStringLiteral("INVOICENUMBER"))
        == QLatin1String("Printed")) {
        core::ShowInformationMessage(QStringLiteral("Sorry - You cannot delete an Invoice  that has been printed"));
        return false;
    }
    const QString deleteHeader = QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER=:INVOICENUMBER");
    const QVariantMap invoice{{QStringLiteral("INVOICENUMBER"), InvoiceNumber}};
    // The second question appears only when the row count check reports several groupings;
    // otherwise the whole invoice is deleted straight away. Answering No here does not cancel: it
    // removes this job's part.
    if (!common::CheckRowCountByKey(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("INVOICENUMBER"),
                                    InvoiceNumber, QStringLiteral("Multiple"))
        || yes(QStringLiteral("Delete entire Invoice? (Yes) or Just this Jobs Portion? (No)"))) {
        execCommitted(deleteHeader, invoice);
    } else {
        // The order type is part of the condition, so a grouping of another kind of order with the
        // same number stays on the invoice. The header row is not touched.
        execCommitted(QStringLiteral("delete from SALESINVOICEGROUPING where INVOICENUMBER=:INVOICENUMBER and GROUPORDERTYPE=:GROUPORDERTYPE and ORDERNUMBER=:ORDERNUMBER"),
                      {{QStringLiteral("INVOICENUMBER"), InvoiceNumber},
                       {QStringLiteral("GROUPORDERTYPE"), QStringLiteral("Job Orders")},
                       {QStringLiteral("ORDERNUMBER"), OrderNumber}});
    }
    return true;
}

bool IsJobClosedOnHoldOrFinished(const QString &OrderNumber)
{
    const QString status = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERSTATUS"),
                                                    OrderNumber, QStringLiteral("ORDERNUMBER"));
    return status == QLatin1String("Closed") || status == QLatin1String("OnHold") || status == QLatin1String("Finished");
}

// OrderKind selects the header table: 0 for jobs, 1 for sales orders, 2 for assemblies. Another
// number gives false without a query, as does an order that does not exist. Finished orders still
// take costs, although IsJobClosedOnHoldOrFinished groups them with the closed ones.
bool IsOrderOpenForCosts(const QString &OrderNumber, int OrderKind)
{
    QString sql;
    switch (OrderKind) {
    case 0: sql = QStringLiteral("Select FIRST 1 SYSUNIQUEID from JOBHEADER where ORDERNUMBER=:ORDERNUMBER"); break;
    case 1: sql = QStringLiteral("Select FIRST 1 SYSUNIQUEID from SALESHEADER where ORDERNUMBER=:ORDERNUMBER"); break;
    case 2: sql = QStringLiteral("Select FIRST 1 SYSUNIQUEID from ASSEMBLYHEADER where ORDERNUMBER=:ORDERNUMBER"); break;
    default: return false;
    }
    // The quote rule is read from JOBRULES but applies to all three kinds of order. The text
    // starts with a space and "and" because it continues the where clause chosen above.
    sql += jobRuleSet(QStringLiteral("ALLOWQUOTECOSTS"))
               ? QStringLiteral(" and ORDERSTATUS in ('Open', 'InProgress', 'Finished', 'Quote')")
               : QStringLiteral(" and ORDERSTATUS in ('Open', 'InProgress', 'Finished')");
    return readValue(sql,
                     {{QStringLiteral("ORDERNUMBER"), OrderNumber}})
        .isValid();
}

// The setting belongs to the job type, so the caller passes an ORDERTYPE and not an order number.
bool GetStopInvoiceIfReceiptsDue(const QString &JobType)
{
    return core::GetBooleanFieldByKey(QStringLiteral("JOBTYPES"), QStringLiteral("STOPINVOICEIFRECEIPTSDUE"), JobType,
                                      QStringLiteral("ORDERTYPE"));
}

// Upper-cased before comparing, so the stored word matches in any letter case. Any other text,
// blank included, means not calculated.
bool IsTaskBillCostCalculated()
{
    return core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("PLANNEDTASKBILLCOSTMETHOD")).toUpper()
           == QLatin1String("CALCULATED");
}

bool IsKitsetCostCalculated()
{
    return core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("PLANNEDKITSETCOSTMETHOD")).toUpper()
           == QLatin1String("CALCULATED");
}

namespace {

const QString kLogActualMove =
    QStringLiteral("insert into JOBLINEACTUALMOVE (OLDORDERNUMBER, NEWORDERNUMBER, OLDJOBLINESYSUNIQUEID, "
                   "NEWJOBLINESYSUNIQUEID, NEWLINEACTUALSYSUNIQUEID) values (:OLDON, :NEWON, :OLDID, :NEWID, :ACTID)");

// Shared by both overloads below so that the names bound here stay in step with the placeholders
// in kLogActualMove.
QVariantMap actualMoveParams(const QString &OldOrderNumber, const QString &NewOrderNumber, qint64 OldJobLineId,
                             qint64 NewJobLineId, qint64 NewActualId)
{
    return {{QStringLiteral("OLDON"), OldOrderNumber},
            {QStringLiteral("NEWON"), NewOrderNumber},
            {QStringLiteral("OLDID"), OldJobLineId},
            {QStringLiteral("NEWID"), NewJobLineId},
            {QStringLiteral("ACTID"), NewActualId}};
}

} // namespace

// Commits the log row at once, so it remains even if the move it describes is later rolled back.
void LogJobLineActualMove(const QString &OldOrderNumber, const QString &NewOrderNumber, qint64 OldJobLineId,
                          qint64 NewJobLineId, qint64 NewActualId)
{
    execCommitted(kLogActualMove,
                  actualMoveParams(OldOrderNumber, NewOrderNumber, OldJobLineId, NewJobLineId, NewActualId));
}

// For a move made inside a larger unit of work: the log row is stored or undone together with the
// move.
void LogJobLineActualMove(const QString &OldOrderNumber, const QString &NewOrderNumber, qint64 OldJobLineId,
                          qint64 NewJobLineId, qint64 NewActualId, db::Transaction &Within)
{
    db::execSql(database(), kLogActualMove,
                actualMoveParams(OldOrderNumber, NewOrderNumber, OldJobLineId, NewJobLineId, NewActualId), &Within);
}

} // namespace documents
