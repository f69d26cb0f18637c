/*
 * Runs a company procedure with its inputs in order and returns the outputs by name. One way opens
 * a transaction for the call; the other writes the statement itself and leaves the choice of
 * transaction to pricing::runCompanyProcedure.
 */
#include "items/ownprocedure.h"

#include "core/fieldlookups.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

QVariantMap runOwnProcedure(const QString &Procedure, const QVariantList &Inputs)
{
    db::Database &database = core::companyDatabase();
    QVariantMap outputs;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        outputs = db::executeProcedure(database, Procedure, Inputs, &t);
    });
    return outputs;
}

QVariantMap runLookupProcedure(const QString &Procedure, const QVariantList &Inputs)
{
    // The name is one of the routines' own constants; the values are bound.
    QString sql = QStringLiteral("execute procedure ") + Procedure;
    if (!Inputs.isEmpty()) {
        QStringList marks;
        // Two inputs give (:P1, :P2), the names the body binds below; without inputs no brackets
        // are written.
        for (int i = 1; i <= Inputs.size(); ++i)
            marks << QStringLiteral(":P%1").arg(i);
        sql += QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QVariantMap outputs;
    pricing::runCompanyProcedure(sql, Procedure, [&](db::Query &q) {
        for (int i = 0; i < Inputs.size(); ++i)
            q.setParam(QStringLiteral("P%1").arg(i + 1), Inputs.at(i));
        q.execute();
        // The body can run a second time after a failure, so it starts from an empty map.
        outputs.clear();
        for (int c = 0; c < q.columnCount(); ++c)
            outputs.insert(q.columns().at(c).name, q.value(c));
    });
    return outputs;
}

} // namespace items
