/*
 * Answers a single sales rule by putting the column's name into a one-row query of SALESRULES.
 */
#include "sales/salesparts.h"

#include "common/rowreads.h"
#include "platform/db/values.h"

namespace sales {

QVariant SalesRule(const char *Column)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 %1 from SALESRULES").arg(QLatin1String(Column)), {})
        .value(QLatin1String(Column));
}

} // namespace sales
