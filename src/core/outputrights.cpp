/*
 * Answers the report-right question by handing it straight to CanRunReport.
 */
#include "core/outputrights.h"

#include "core/userrights.h"

namespace core {

bool UserHasOutputRight(const QString &OutputName)
{
    return CanRunReport(OutputName);
}

} // namespace core
