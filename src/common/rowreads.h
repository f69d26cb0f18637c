#pragma once
// The first row of a short read on the company database: in the given
// transaction, or in the read transaction.

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

namespace db {
class Transaction;
}

namespace common {

struct FirstRow {
    bool Found = false;
    QStringList Names;   // the select list's names, in order
    QVariantList Values; // empty when nothing was found
    QVariant value(const QString &Name) const { return Values.value(int(Names.indexOf(Name))); }
    // Every value as text (null as empty), in order.
    QStringList texts() const;
};
FirstRow ReadFirstRow(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction = nullptr);
// Every row of the read, each by its select list's names, in Transaction.
QVector<QVariantMap> ReadRows(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params = {});

} // namespace common
