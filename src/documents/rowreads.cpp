/*
 * Runs a query on the company database and copies out its first row, so callers keep plain values
 * after the query is closed.
 */
#include "documents/rowreads.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

QStringList FirstRow::texts() const
{
    QStringList out;
    for (const QVariant &v : Values)
        out << db::variantText(db::resolveBlob(v));
    return out;
}

FirstRow ReadFirstRow(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction)
{
    // A null Transaction means the shared company read transaction.
    db::Query q(&core::companyDatabase(), Sql, Transaction ? Transaction : core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    FirstRow row;
    // Found tells a row full of nulls from no row at all; without a row, Names and Values stay
    // empty.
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

} // namespace documents
