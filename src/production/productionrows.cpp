/*
 * Reads rows as maps from column to value and inserts such maps, so a row can be read, changed and
 * written again without listing its columns.
 */
#include "production/productionrows.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QStringList>

namespace production {

QList<QVariantMap> ReadProductionRows(const QString &Sql, const QVariantMap &Params, db::Transaction *T)
{
    QList<QVariantMap> rows;
    // r is a copy, so its values can be replaced in place before it joins the result.
    for (QVariantMap r : common::ReadRows(*T, Sql, Params)) {
        for (auto it = r.begin(); it != r.end(); ++it)
            it.value() = db::resolveBlob(it.value());
        rows.append(r);
    }
    return rows;
}

QVariantMap ReadProductionRow(const QString &Sql, const QVariantMap &Params, db::Transaction *T)
{
    // The whole result is read before the first row is taken, so a statement that matches many
    // rows costs its full length.
    const QList<QVariantMap> rows = ReadProductionRows(Sql, Params, T);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

qint64 InsertProductionRow(const QString &Table, QVariantMap Values, db::Transaction *T)
{
    const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    // insert replaces an entry that is already there, so a copied row loses its source's identity
    // here.
    Values.insert(QStringLiteral("SYSUNIQUEID"), id);
    QStringList names;
    QStringList params;
    for (auto it = Values.begin(); it != Values.end(); ++it) {
        // Tests for QDate alone; an invalid QDateTime goes on unchanged.
        if (it.value().typeId() == QMetaType::QDate && !it.value().toDate().isValid())
            it.value() = QVariant();
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db::execSql(core::companyDatabase(),
                QStringLiteral("insert into %1 (%2) values (%3)").arg(Table, names.join(QLatin1Char(',')),
                                                                   params.join(QLatin1Char(','))),
                Values, T);
    return id;
}

} // namespace production
