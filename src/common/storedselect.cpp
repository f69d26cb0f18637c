#include "common/storedselect.h"

namespace common {

bool IsSingleSelect(const QString &Sql)
{
    (void)Sql;
    return false;
}

bool OpenStoredSelect(db::SqlDataSet &DataSet, const QString &Sql, const QVariantMap &Params)
{
    (void)DataSet;
    (void)Sql;
    (void)Params;
    return false;
}

} // namespace common
