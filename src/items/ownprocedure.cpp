#include "items/ownprocedure.h"

#include "core/fieldlookups.h"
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

} // namespace items
