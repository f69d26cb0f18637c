/*
 * Runs the asset copy as one stored procedure call in its own transaction on the company database.
 */
#include "crm/assets/customerassetrules.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace crm {

void CopyCustomerAsset(const QString &NewAsset, const QString &AssetNumber, const QString &CopiedFromAsset,
                       bool IncludePlannedSchedule)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The parameters go by position, so their order must stay that of the procedure; the flag
        // travels as 1 or 0.
        db::executeProcedure(database, QStringLiteral("CUSTASSET_COPY"),
                             {NewAsset, AssetNumber, CopiedFromAsset, IncludePlannedSchedule ? 1 : 0}, &t);
    });
}

} // namespace crm
