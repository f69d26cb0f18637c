#include "production/timesheetposting.h"

#include <stdexcept>

namespace production {

QString TimesheetTotalsRefusal(int, bool) { return {}; }
QString TimesheetClosedOrdersWarning(int) { return {}; }
void PostTimesheetBatch(int, bool, bool)
{
    throw std::runtime_error("Time sheet posting is not available yet");
}

} // namespace production
