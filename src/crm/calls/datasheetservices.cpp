#include "crm/calls/datasheetservices.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace crm {

bool CreateServiceJobOrInvoice(const QString &Value)
{
    db::Database &database = core::companyDatabase();
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // Always the desktop's call: the device's own posting runs on
            // the mobile side.
            db::executeProcedure(database, QStringLiteral("CREATE_SERVICEJOBORINVOICE"), {Value.trimmed(), 0}, &t);
        });
        return true;
    } catch (const db::Abort &) {
        // Already reported by the database error handler.
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)), core::MsgKind::Error, ui::BtnOK);
    }
    return false;
}

} // namespace crm
