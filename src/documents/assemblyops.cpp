/*
 * Rewrites the status of one order's assembly lines in a single update that commits on its own.
 */
#include "documents/assemblyops.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace documents {

void SetAssemblyLinesStatus(const QString &OrderNumber, const QString &Status)
{
    db::Database &database = core::companyDatabase();
    db::Transaction write(&database, db::TransactionParams::write());
    db::Query q(&database, QStringLiteral("update ASSEMBLYLINES set LINESTATUS=:LINESTATUS where ORDERNUMBER=:ORDERNUMBER"),
                &write);
    q.setParam(QStringLiteral("LINESTATUS"), Status);
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    write.commit();
    // Comes after the write's commit, and only when the shared read transaction is open: it is
    // committed but stays usable for its other readers.
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
}

} // namespace documents
