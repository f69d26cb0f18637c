#pragma once
// The column classes the statement builders and generic writes go by.

#include <QString>

namespace common {

// RECID, SYSDATECREATED, SYSDATEMODIFIED and SYSUNIQUEID, in any letter case:
// the columns the system keeps itself.
bool IsSystemField(const QString &FieldName);

} // namespace common
