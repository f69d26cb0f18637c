#include "common/sqlbuilders.h"

namespace common {

bool IsSystemField(const QString &FieldName)
{
    const QString name = FieldName.trimmed().toUpper();
    return name == QLatin1String("RECID") || name == QLatin1String("SYSDATECREATED")
        || name == QLatin1String("SYSDATEMODIFIED") || name == QLatin1String("SYSUNIQUEID");
}

} // namespace common
