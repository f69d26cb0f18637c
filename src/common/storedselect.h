#pragma once
// Statements the administrator stores (drill-downs, information sheets,
// inquiry pages) are run only when they are one select, and on a read-only
// transaction, so that a stored text can never change data.

#include <QString>
#include <QVariantMap>

namespace db {
class SqlDataSet;
}

namespace common {

inline const QString kOnlySelectStatement = QStringLiteral("Only a select statement can be run here");

// Whether Sql, prepared on the company database, is a single select.
bool IsSingleSelect(const QString &Sql);
// Closes the dataset, makes Sql its statement with the named parameters
// bound, and opens it on a read-only transaction. When Sql is not one
// select it shows kOnlySelectStatement, leaves the dataset as it was
// (statement, rows) and returns false. Database errors pass to the usual
// error handler and also return false.
bool OpenStoredSelect(db::SqlDataSet &DataSet, const QString &Sql, const QVariantMap &Params);

} // namespace common
