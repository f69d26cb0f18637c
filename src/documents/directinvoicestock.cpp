/*
 * Asks the database whether a direct invoice line must be refused and turns its answer into a
 * bool.
 */
#include "documents/directinvoicestock.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

namespace documents {

bool CheckDirectInvoiceStockAvailable(const QString &Code, const db::Decimal &Quantity, const QString &Unit,
                                      const QString &Site, db::Transaction *Transaction)
{
    core::TdmModule *dm = core::dmModule();
    const QVariantMap out = db::executeProcedure(
        *dm->IBDatabase, QStringLiteral("CHECK_DINVOICESTOCKAVAILABLE"),
        {Code, Quantity.toDouble(), Unit, Site}, Transaction ? Transaction : dm->ReadTransaction);
    // 1 alone blocks; an absent or null BLOCKLINE reads as 0 and lets the line through.
    return out.value(QStringLiteral("BLOCKLINE")).toInt() == 1;
}

} // namespace documents
