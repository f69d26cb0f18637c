#include "calendarbooking.h"

namespace jobs::calendar {

QString BookingWaitMessage(const QString &OrderNumber)
{
    return kBookingWaitPrefix + OrderNumber;
}

BookingResult BookJobOnResources(const QString &, const QString &, qint64, const QDateTime &, const AskUseExisting &)
{
    return {};
}

bool MoveAllocation(qint64, const QDateTime &, const QDateTime &, qint64, bool *)
{
    return false;
}

bool CopyAllocation(qint64, AllocationCopy &)
{
    return false;
}

bool NewAllocationFromCopy(AllocationCopy &, const QString &, const QString &, const QDateTime &, const QDateTime &)
{
    return false;
}

bool SetResourceStatus(qint64, const QString &)
{
    return false;
}

QString TaskStatusWord(const QString &)
{
    return {};
}

bool SetTaskStatus(const QString &, const QString &, const QString &)
{
    return false;
}

bool DeleteAllocation(qint64)
{
    return false;
}

} // namespace jobs::calendar
