#pragma once
// Rows read and written inside a production writer's own transaction:
// orders and bills made or copied whole, column by column.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace production {

// Every row of Sql, text blobs read as text.
QList<QVariantMap> ReadProductionRows(const QString &Sql, const QVariantMap &Params, db::Transaction *T);
// The first row of Sql; empty when there is none.
QVariantMap ReadProductionRow(const QString &Sql, const QVariantMap &Params, db::Transaction *T);
// "insert into Table (…) values (:…)" of the columns of Values.
QString InsertStatement(const QString &Table, const QVariantMap &Values);
// Inserts Values into Table under a new SYSUNIQUEID and answers it; a date
// never given is stored as no date.
qint64 InsertProductionRow(const QString &Table, QVariantMap Values, db::Transaction *T);

} // namespace production
