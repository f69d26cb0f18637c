/*
 * Writes time-sheet batches and their lines as plain inserts, and passes job allocation and
 * replenishment runs on to routines elsewhere. A caller adds the header first and gives the batch
 * number it returns to AddTimesheetLine. Both inserts draw their number from a generator, fill a
 * built statement by column name and run it in the caller's transaction. AllocateLineToJobOrder
 * opens its own transaction instead, and RunReplenishment calls a registered routine by name.
 */
#include "documents/timesheets.h"

#include "documents/ordercreation.h"
#include "documents/workingtime.h"

#include "common/generators.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace documents {

namespace {

// Keeps the clock time and drops the day: 5 March 22:15 becomes 22:15. An invalid value becomes an
// empty variant, which keeps "no time given" apart from a real midnight, 00:00.
QVariant timeOfDayValue(const QDateTime &Value)
{
    return Value.isValid() ? QVariant(Value.time()) : QVariant();
}

} // namespace

int AddTimesheetHeader(const QString &Status, const QString &Reference, const QString &EntryStyle,
                       const QString &EntrySelection, bool UseTimeOfDay, const QDateTime &TimesheetDate,
                       const QString &ApprovalStatus, const QDateTime &ApprovalDate, const QString &ApprovalUserName,
                       const QString &TimesheetNotes, const QDateTime &TimesheetBatchDate,
                       db::Transaction *Transaction)
{
    db::Transaction &transaction = requiredTransaction(Transaction, "AddTimesheetHeader");
    // The parameter names set below must be columns of the built statement. The header passes
    // false and sets no SYSUNIQUEID; the line insert passes true and sets one.
    db::Query q(transaction.database(), common::BuildInsertSQL(QStringLiteral("TIMESHEETS"), false, QString()),
                &transaction);
    // Drawn before the insert because the row needs it and the caller gets it back. The generator
    // call is not given the transaction, so an insert that fails or is rolled back leaves a gap in
    // the numbers.
    const int batchNo = int(common::GetNextGeneratorValue(QStringLiteral("JOBTIMESHEETNO"), 1));
    q.setParam(QStringLiteral("TIMESHEETBATCHNO"), batchNo);
    q.setParam(QStringLiteral("TIMESHEETSTATUS"), Status);
    q.setParam(QStringLiteral("TIMESHEETREFERENCE"), Reference);
    q.setParam(QStringLiteral("ENTRYSTYLE"), EntryStyle);
    q.setParam(QStringLiteral("ENTRYSELECTION"), EntrySelection);
    q.setParam(QStringLiteral("USETIMEOFTHEDAY"), UseTimeOfDay ? 1 : 0);
    q.setParam(QStringLiteral("TIMESHEETDATE"), dateColumnValue(TimesheetDate));
    q.setParam(QStringLiteral("APPROVALSTATUS"), ApprovalStatus);
    q.setParam(QStringLiteral("APPROVALDATE"), dateColumnValue(ApprovalDate));
    q.setParam(QStringLiteral("APPROVALUSERNAME"), ApprovalUserName);
    q.setParam(QStringLiteral("TIMESHEETNOTES"), TimesheetNotes);
    q.setParam(QStringLiteral("TIMESHEETBATCHDATE"), dateColumnValue(TimesheetBatchDate));
    // An error leaves here as an exception, so a returned batch number means that the insert ran.
    // In an open unit of work the row still depends on the caller's commit.
    common::ExecuteAutoCommitted(transaction, q);
    return batchNo;
}

qint64 AddTimesheetLine(int BatchNo, const QDateTime &DateWorked, const QString &OrderType,
                        const QString &ReferenceNumber, const QString &Employee, const QString &EmployeeRateScale,
                        const QString &TaskorStepName, const QString &LabourCode, const QDateTime &DayStartTime,
                        const QDateTime &DayEndTime, double Hoursworked, const QString &ChargeStyle,
                        const QString &NonChargeCode, const QString &RecordedNotes, bool CopyToHistory,
                        bool CopyToLines, bool CopyToInvLine, const QString &LineStatus,
                        db::Transaction *Transaction)
{
    // BatchNo is not checked against TIMESHEETS here. In one open unit of work the header and its
    // lines are committed together; otherwise each insert commits by itself, and a line that fails
    // leaves the header and the earlier lines in place.
    db::Transaction &transaction = requiredTransaction(Transaction, "AddTimesheetLine");
    db::Query q(transaction.database(), common::BuildInsertSQL(QStringLiteral("TIMESHEETLINES"), true, QString()),
                &transaction);
    q.setParam(QStringLiteral("TIMESHEETBATCHNO"), BatchNo);
    q.setParam(QStringLiteral("DATEWORKED"), dateColumnValue(DateWorked));
    q.setParam(QStringLiteral("ORDERTYPE"), OrderType);
    q.setParam(QStringLiteral("REFERENCENUMBER"), ReferenceNumber);
    q.setParam(QStringLiteral("EMPLOYEENAME"), Employee);
    q.setParam(QStringLiteral("EMPLOYEERATESCALE"), EmployeeRateScale);
    q.setParam(QStringLiteral("TASKORSTEPNAME"), TaskorStepName);
    q.setParam(QStringLiteral("LABOURCODE"), LabourCode);
    q.setParam(QStringLiteral("DAYSTARTTIME"), timeOfDayValue(DayStartTime));
    q.setParam(QStringLiteral("DAYENDTIME"), timeOfDayValue(DayEndTime));
    double hours = Hoursworked;
    // Written as "not above 0" so that a NaN is calculated too, as 0 and negative hours are. A
    // given 7.5 is kept even if the times of day say otherwise.
    if (!(hours > 0)) {
        // Only the times of day count: a start and an end given on
        // different days (a night shift) still span the hours between them.
        const QDate day(2000, 1, 1);
        // The end is the first argument. Start Monday 22:00 and end Tuesday 06:00 are both put on
        // the same day, the end is then before the start, and the span across midnight is 8 hours.
        // QDateTime takes a missing time on a valid date as midnight.
        hours = GetHoursBetweenTimes(QDateTime(day, DayEndTime.time()), QDateTime(day, DayStartTime.time()));
    }
    q.setParam(QStringLiteral("HOURSWORKED"), hours);
    q.setParam(QStringLiteral("CHARGESTYLE"), ChargeStyle);
    q.setParam(QStringLiteral("NONCHARGECODE"), NonChargeCode);
    q.setParam(QStringLiteral("RECORDEDNOTES"), RecordedNotes);
    q.setParam(QStringLiteral("COPYTOHISTORY"), CopyToHistory ? 1 : 0);
    q.setParam(QStringLiteral("COPYTOLINE"), CopyToLines ? 1 : 0);
    q.setParam(QStringLiteral("COPYTOINVOICELINE"), CopyToInvLine ? 1 : 0);
    q.setParam(QStringLiteral("LINESTATUS"), LineStatus);
    // Drawn here rather than read back after the insert, so the caller can be given the new row's
    // key directly.
    const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    q.setParam(QStringLiteral("SYSUNIQUEID"), id);
    common::ExecuteAutoCommitted(transaction, q);
    return id;
}

double AllocateLineToJobOrder(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                              const QString &CodeType, const QString &LineUnit, const QString &LineDescription,
                              const QString &LinkedCatalogueName, double AllocSysID,
                              const JobRequirementChooser &Chooser)
{
    double target = 0;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        // The transaction argument selects the other overload, so this is no recursion. That
        // overload takes its arguments in another order: AllocSysID comes fourth, then catalogue
        // name, description, unit and code type. Most are strings, so the compiler would not
        // notice a swap. The target is stored by reference to outlive the callback, and the
        // Chooser is handed on to work done inside this transaction.
        target = AllocateLineToJobOrder(OrderNumber, TaskName, LineCode, AllocSysID, LinkedCatalogueName,
                                        LineDescription, LineUnit, CodeType, &t, Chooser);
    });
    return target;
}

bool RunReplenishment(const QString &Horizon, int HorizonDays, const QString &ItemFrom, const QString &ItemTo,
                      const QString &CategoryFrom, const QString &CategoryTo, const QString &ABCFrom,
                      const QString &ABCTo, bool ExcludeForcast, bool MultiLevelExplosion,
                      bool ConvertTransferToPurchase, bool IncludePricingForecast, bool SpecificSite,
                      const QString &SiteName)
{
    // The routine receives a plain list and knows the settings only by position. A setting
    // inserted or moved here must be changed in the registered routine at the same time.
    const QVariant answer = core::CallOpenRoutine(
        kRunReplenishmentRoutine,
        {Horizon, HorizonDays, ItemFrom, ItemTo, CategoryFrom, CategoryTo, ABCFrom, ABCTo, ExcludeForcast,
         MultiLevelExplosion, ConvertTransferToPurchase, IncludePricingForecast, SpecificSite, SiteName},
        QStringLiteral("Inventory Replenishment"));
    // An invalid answer counts as false, so the caller cannot tell a run that gave no answer from
    // one that answered false.
    return answer.isValid() && answer.toBool();
}

} // namespace documents
