#pragma once
// Work and costs recorded against orders in one call by a script or a
// custom screen: a time-sheet batch and its lines (posting them is the
// time sheet screen's), the job-order record a cost line is allocated to,
// and an inventory replenishment run with given settings.

#include "documents/issuetargets.h"

#include <QDateTime>
#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// A TIMESHEETS row numbered from JOBTIMESHEETNO; the batch number. The
// insert runs in Transaction: started when it is not active and committed
// after the insert, unless a unit of work is open on it, which it joins.
// Nothing is validated; a database error goes to the caller.
int AddTimesheetHeader(const QString &Status, const QString &Reference, const QString &EntryStyle,
                       const QString &EntrySelection, bool UseTimeOfDay, const QDateTime &TimesheetDate,
                       const QString &ApprovalStatus, const QDateTime &ApprovalDate, const QString &ApprovalUserName,
                       const QString &TimesheetNotes, const QDateTime &TimesheetBatchDate,
                       db::Transaction *Transaction);

// A TIMESHEETLINES row of the batch, in Transaction as the header; its
// SYSUNIQUEID. HOURSWORKED is Hoursworked when above 0, else the hours
// from DayStartTime to DayEndTime by their times of day (an end before the
// start passes midnight).
qint64 AddTimesheetLine(int BatchNo, const QDateTime &DateWorked, const QString &OrderType,
                        const QString &ReferenceNumber, const QString &Employee, const QString &EmployeeRateScale,
                        const QString &TaskorStepName, const QString &LabourCode, const QDateTime &DayStartTime,
                        const QDateTime &DayEndTime, double Hoursworked, const QString &ChargeStyle,
                        const QString &NonChargeCode, const QString &RecordedNotes, bool CopyToHistory,
                        bool CopyToLines, bool CopyToInvLine, const QString &LineStatus,
                        db::Transaction *Transaction);

// The job line or requirement a cost line (AllocSysID) is allocated to in
// the job's task, "From Invoice": the task's one matching requirement (or
// its job line), the Chooser's answer among two or more (the first when
// there is no chooser), or a line made for it, written and committed in a
// transaction of its own. Its SYSUNIQUEID.
double AllocateLineToJobOrder(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                              const QString &CodeType, const QString &LineUnit, const QString &LineDescription,
                              const QString &LinkedCatalogueName, double AllocSysID,
                              const JobRequirementChooser &Chooser = {});

// The open routine that runs a replenishment with given settings.
inline const QString kRunReplenishmentRoutine = QStringLiteral("RunReplenishmentWithParameters");

// Hands the settings, in this order, to the replenishment run registered
// as kRunReplenishmentRoutine and answers what that run answers (false
// while only its placeholder is there).
bool RunReplenishment(const QString &Horizon, int HorizonDays, const QString &ItemFrom, const QString &ItemTo,
                      const QString &CategoryFrom, const QString &CategoryTo, const QString &ABCFrom,
                      const QString &ABCTo, bool ExcludeForcast, bool MultiLevelExplosion,
                      bool ConvertTransferToPurchase, bool IncludePricingForecast, bool SpecificSite,
                      const QString &SiteName);

} // namespace documents
