#pragma once
// The script functions that read and write the company database: lookups
// by key, whole statements, generators and the insert from mappings.

#include <QString>
#include <QVariant>

namespace scripting {

// The first field of the first row of a SELECT, read on a read-only
// transaction: a number stays a number, NULL is a null QVariant, and no
// row gives an invalid QVariant (Unassigned to the script). With
// "function=" in its ORDER BY clause the value goes through
// ApplyValueFunction as text.
QVariant GetSQLResult(const QString &SQL, bool *Found = nullptr);
// One line per row of the values as text joined by Delimiter, a first line
// of the column names when asked and there is a row; each line ends with
// CR LF.
QString GetSQLRowsAsText(const QString &SQL, bool IncludeFieldNames, const QString &Delimiter);

} // namespace scripting
