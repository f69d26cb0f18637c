#include "production/timesheetposting.h"

#include "core/messagedialog.h"

namespace production {

QString TimesheetTotalsRefusal(int, bool)
{
    return {};
}

QString TimesheetClosedOrdersWarning(int)
{
    return {};
}

void PostTimesheetBatch(int, bool, bool)
{
    throw core::RecordRefused(QStringLiteral("Time sheet posting is not available yet"));
}

} // namespace production
