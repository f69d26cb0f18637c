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

bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem)
{
    core::TdmModule *dm = core::dmModule();
    const QString sql = IsItem ? QStringLiteral("select SUPPLIER from ITEMBUYPRICES where ITEMCODE=:CODE")
                               : QStringLiteral("select SUPPLIER from DESCRIPTORBUYPRICES where DESCRIPTORCODE=:CODE");
    db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    const QString wanted = Supplier.toUpper();
    bool found = false;
    while (!found && q.next())
        found = q.value(0).toString().toUpper() == wanted;
    q.close();
    return found;
}

} // namespace items
