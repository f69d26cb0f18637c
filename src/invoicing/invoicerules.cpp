#include "invoicing/invoicerules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "documents/frminvoicenumber.h"
#include "documents/invoicedocument.h"

namespace invoicing {

QString NumberForNewInvoice(const QString &CurrentNumber, const QString &InvoiceType, db::Transaction *Transaction)
{
    const QString given = CurrentNumber.trimmed();
    if (!given.isEmpty())
        return given;
    if (InvoiceType == QLatin1String("Direct Invoice")
        && core::GetSQLFieldAsString(QStringLiteral("SALESRULES"), QStringLiteral("DIRECTINVOICENUMBERING")).trimmed()
               == QLatin1String("Manual")) {
        const QString typed = documents::AskInvoiceNumber(QString()).trimmed();
        if (!typed.isEmpty())
            return typed;
    }
    // The sequence may stand behind a number typed by hand: such numbers are
    // passed over, never given twice.
    QString number = documents::GetNextInvoiceNumber(Transaction);
    while (common::RecordExists(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER"), number))
        number = documents::GetNextInvoiceNumber(Transaction);
    return number;
}

} // namespace invoicing
