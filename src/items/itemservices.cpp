#include "itemservices.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace items {

void ExecuteStoredProcedure(const QString &procedure)
{
    // The name is spliced into the statement: only a plain identifier passes.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(procedure).hasMatch())
        throw db::UsageError(QStringLiteral("Not a stored procedure name: %1").arg(procedure));
    core::TdmModule *dm = core::dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::Query q(dm->IBDatabase, QStringLiteral("EXECUTE PROCEDURE ") + procedure.toUpper(), &t);
        q.execute();
    });
}

void LoadCurrencySymbols()
{
    core::TdmModule *dm = core::dmModule();
    QStringList symbols;
    db::Query q(dm->IBDatabase, QStringLiteral("select CURRENCYCODE, CURRENCYSYMBOL from CURRENCYCODES"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        symbols << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    core::run().CurrencySymbols = symbols;
}

QString GetCurrencySymbol(const QString &currencyCode)
{
    const core::RunState &r = core::run();
    if (!currencyCode.trimmed().isEmpty()) {
        const QString prefix = currencyCode + QLatin1Char('=');
        for (const QString &entry : r.CurrencySymbols)
            if (entry.startsWith(prefix))
                return entry.mid(prefix.size());
    }
    return r.RunFormatSettings.currencyString;
}

} // namespace items
