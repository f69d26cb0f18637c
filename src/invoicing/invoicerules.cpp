/*
 * Readies a sales invoice header for storing: it demands a customer, gives a new record a number
 * if it has none, and works out the freight tax and total. The header routine calls the numbering
 * one and hands on its transaction, through which sequence numbers are drawn. Results are set in
 * the record's fields, and posting is left to the caller.
 */
#include "invoicing/invoicerules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "documents/frminvoicenumber.h"
#include "documents/invoicedocument.h"

namespace invoicing {

QString NumberForNewInvoice(const QString &CurrentNumber, const QString &InvoiceType, db::Transaction *Transaction)
{
    const QString given = CurrentNumber.trimmed();
    if (!given.isEmpty())
        return given;
    // Only direct invoices under manual numbering ask the user; a blank answer falls through to
    // the sequence.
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

void PrepareInvoiceHeaderPost(db::DataSet &Header, bool CopyingCredit, db::Transaction *Transaction)
{
    // Tested before numbering, so a header refused for its customer draws no sequence number.
    if (Header.fieldByName(QStringLiteral("CUSTOMER")).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a Billing Customer"));
    db::Field &number = Header.fieldByName(QStringLiteral("INVOICENUMBER"));
    // Only an insert is numbered. A stored record is at most trimmed, " 1042 " becoming "1042",
    // and setValue is skipped when nothing would change.
    if (Header.state() == db::DataSetState::Insert && number.asString().trimmed().isEmpty())
        number.setValue(NumberForNewInvoice(QString(), Header.fieldByName(QStringLiteral("INVOICETYPE")).asString(),
                                            Transaction));
    else if (number.asString() != number.asString().trimmed())
        number.setValue(number.asString().trimmed());
    db::Field &net = Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT"));
    db::Field &tax = Header.fieldByName(QStringLiteral("FREIGHTTAXAMOUNT"));
    db::Field &total = Header.fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT"));
    // A copied credit starts with no freight, and returning here keeps the calculation below from
    // refilling tax and total.
    if (CopyingCredit) {
        net.setValue(QVariant::fromValue(db::Money(0)));
        tax.setValue(QVariant::fromValue(db::Money(0)));
        total.setValue(QVariant::fromValue(db::Money(0)));
        return;
    }
    const documents::FreightAmounts freight =
        documents::FreightTotals(net.value(), Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool(),
                                 Header.fieldByName(QStringLiteral("FREIGHTTAXCODE")).asString());
    // The net amount is input only and stays as entered.
    tax.setValue(QVariant::fromValue(freight.tax));
    total.setValue(QVariant::fromValue(freight.total));
}

} // namespace invoicing
