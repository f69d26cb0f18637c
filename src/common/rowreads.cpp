/*
 * Both readers bind the named parameters, execute, copy the values out and close the query, so a
 * caller never handles the query itself.
 */
#include "common/rowreads.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace common {

QStringList FirstRow::texts() const
{
    QStringList out;
    // Blobs are resolved here; ReadFirstRow keeps the values as the query gave them.
    for (const QVariant &v : Values)
        out << db::variantText(db::resolveBlob(v));
    return out;
}

FirstRow ReadFirstRow(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction)
{
    db::Query q(&core::companyDatabase(), Sql, Transaction ? Transaction : core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    FirstRow row;
    // Names are filled only along with a row, so after an empty result value() gives an invalid
    // QVariant for any name.
    if (q.next()) {
        row.Found = true;
        for (int i = 0; i < q.columnCount(); ++i) {
            row.Names << q.columns().at(i).name;
            row.Values << q.value(i);
        }
    }
    q.close();
    return row;
}

QVector<QVariantMap> ReadRows(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    db::Query q(Transaction.database(), Sql, &Transaction);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QVector<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        // When two columns share a name, the later value replaces the earlier in the map.
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, q.value(i));
        rows << row;
    }
    q.close();
    return rows;
}

} // namespace common
