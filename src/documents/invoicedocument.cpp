#include "documents/invoicedocument.h"

#include "core/fieldlookups.h"
#include "platform/db/query.h"

namespace documents {

QString GetNextInvoiceNumber(db::Transaction *Transaction)
{
    db::Transaction *t = Transaction ? Transaction : core::companyReadTransaction();
    return db::selectValue(core::companyDatabase(), QStringLiteral("select INVOICENUMBER from RETURN_INVOICENUMBER"),
                           {}, t)
        .toString()
        .trimmed();
}

} // namespace documents
