#include "core/dbroutines.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QThread>

namespace core {

void ExecuteStoredProcedure(const QString &procedure)
{
    TdmModule *dm = dmModule();
    // The name is spliced into the statement: only a procedure of the
    // catalogue passes.
    const QString name = CheckIdentifier(*dm->IBDatabase, IdentifierKind::Procedure, procedure);
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::Query q(dm->IBDatabase, QStringLiteral("EXECUTE PROCEDURE ") + name.toUpper(), &t);
        q.execute();
    });
}

int ExecuteSQLStatement(const QString &sql, db::Transaction *transaction, bool UseTransaction, bool WantRowsAffected)
{
    TdmModule *dm = dmModule();
    db::Database *database = transaction ? transaction->database() : dm->IBDatabase;
    if (!transaction)
        transaction = database->defaultUpdateTransaction();
    db::Query q(database, sql, transaction);
    if (!UseTransaction) {
        q.execute();
        return WantRowsAffected ? q.rowsAffected() : 0;
    }
    transaction->ensureStarted();
    try {
        q.execute();
        const int rows = WantRowsAffected ? q.rowsAffected() : 0;
        transaction->commit();
        return rows;
    } catch (...) {
        if (transaction->inTransaction())
            transaction->rollback();
        throw;
    }
}

void CloseMainDatabase(bool ForceCloseTransactions, bool ReloadLibrary)
{
    TdmModule *dm = dmModule();
    if (!dm)
        return;
    // Work not yet committed is not kept: every open transaction, the write
    // transaction above all, is rolled back.
    if (ForceCloseTransactions)
        for (db::Transaction *t : dm->IBDatabase->transactions())
            if (t->inTransaction())
                t->rollback();
    if (dm->IBDatabase->isConnected())
        dm->IBDatabase->close(ForceCloseTransactions);
    if (ReloadLibrary) {
        // The client library is linked into the program and stays loaded;
        // the pause gives the engine time to let go of the file.
        QThread::msleep(200);
    }
}

void LoadCurrencySymbols()
{
    TdmModule *dm = dmModule();
    QStringList symbols;
    db::Query q(dm->IBDatabase, QStringLiteral("select CURRENCYCODE, CURRENCYSYMBOL from CURRENCYCODES"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        symbols << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    run().CurrencySymbols = symbols;
}

QString GetCurrencySymbol(const QString &currencyCode)
{
    const RunState &r = run();
    if (!currencyCode.trimmed().isEmpty()) {
        // Codes are found in any letter case; a code without a symbol of
        // its own shows the system's.
        const QString prefix = currencyCode + QLatin1Char('=');
        for (const QString &entry : r.CurrencySymbols)
            if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
                const QString symbol = entry.mid(prefix.size());
                if (!symbol.trimmed().isEmpty())
                    return symbol;
                break;
            }
    }
    return r.RunFormatSettings.currencyString;
}

void LoadComputedFieldNames()
{
    TdmModule *dm = dmModule();
    QString names;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF "
                               "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "where F.RDB$COMPUTED_SOURCE is not null"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        names += q.value(0).toString().trimmed() + QLatin1Char(';');
    run().ComputedFieldNames = names;
}

void AddOutputWarning(const QString &Text)
{
    if (TdmModule *dm = dmModule())
        dm->WarningList.append(QStringLiteral("Warning: ") + Text);
}

} // namespace core
