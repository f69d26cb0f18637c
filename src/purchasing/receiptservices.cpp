/*
 * Answers one question about a receipt and runs one procedure on it, both through the data
 * module's database. Each call joins the caller's transaction when one is passed; otherwise the
 * check uses the shared read transaction and the refresh opens its own.
 */
#include "purchasing/receiptservices.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace purchasing {

bool ReceiptHasReceivedLines(qint64 ReceiptNumber, db::Transaction *Transaction)
{
    core::TdmModule *dm = core::dmModule();
    // RDB$DATABASE is Firebird's one-row system table, so the count is 1 or 0 however many lines
    // match. A null quantity counts as 0; a negative one counts as received.
    const QVariant found = db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select count(*) from RDB$DATABASE where exists (select 1 from PURCHASERECEIPTLINES L "
                       "where L.RECEIPTNUMBER = :N and coalesce(L.RECEIPTQTY, 0) <> 0)"),
        {{QStringLiteral("N"), ReceiptNumber}}, Transaction ? Transaction : dm->ReadTransaction);
    return found.toInt() > 0;
}

void RefreshReceiptLines(qint64 ReceiptNumber, db::Transaction *Transaction)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    const QString sql = QStringLiteral("execute procedure REFRESH_RECEIPTLINES(:N)");
    const QVariantMap params{{QStringLiteral("N"), ReceiptNumber}};
    if (Transaction) {
        db::execSql(database, sql, params, Transaction);
        return;
    }
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

} // namespace purchasing
