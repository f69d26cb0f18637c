/*
 * Takes a payment for one invoice on the spot, from the record behind the dialog to the stored
 * rows. DefinePayNowTable lays out that record, and the checks, the arithmetic and the write all
 * read their input from its current row by field name. PayNowRefusal is meant to run before
 * RecordInvoicePayment, which repeats none of its checks. Recording recomputes the balance with
 * CalculatePayNowBalance instead of reading the record's REMAININGBALANCE and CHANGEDUE, then
 * writes the payment and its application to the invoice in one transaction.
 */
#include "invoicing/paynow.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "invoicing/frmcutoffdates.h"
#include "invoicing/salescredits.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>

namespace invoicing {

namespace {

using documents::decimalValue;

// Trimmed, so that padding neither reaches the stored rows nor spoils the lookup by invoice
// number.
QString payNowText(db::DataSet &Row, const char *Name)
{
    return db::variantText(Row.fieldByName(QLatin1String(Name)).value()).trimmed();
}

db::Money payNowMoney(db::DataSet &Row, const char *Name)
{
    return decimalValue(Row.fieldByName(QLatin1String(Name)).value());
}

} // namespace

// The names here are the ones payNowText and payNowMoney look up, so a renamed field has to change
// in both places. Old definitions are cleared first, which lets the same table be defined again
// without doubling its fields.
void DefinePayNowTable(db::MemTable &Table)
{
    using db::FieldType;
    Table.clearFieldDefs();
    Table.addField(QStringLiteral("INVOICENUMBER"), FieldType::VarChar, 15);
    Table.addField(QStringLiteral("BILLINGCUSTOMER"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("PAYMENTDATE"), FieldType::Timestamp);
    Table.addField(QStringLiteral("PAYMENTMETHOD"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("BANKINGMETHOD"), FieldType::VarChar, 20);
    Table.addField(QStringLiteral("ACCOUNTFORPAYMENT"), FieldType::VarChar, 30);
    Table.addField(QStringLiteral("PAYMENTREFERENCE"), FieldType::VarChar, 20);
    // Money fields share one shape, 18 digits with 2 decimals.
    for (const char *f : {"BALANCEDUE", "PAYMENTAMOUNT", "DISCOUNTSGIVEN", "PAYMENTROUNDING", "REMAININGBALANCE",
                          "CHANGEDUE"})
        Table.addField(QLatin1String(f), FieldType::Numeric, 18, 2);
}

// Discount and rounding count towards the balance just as the payment does. With 100.00 due and
// 120.00 paid, the remainder is -20.00: change 20.00, remaining 0. With 100.00 due, 70.00 paid and
// a 5.00 discount, 25.00 remains and the change keeps its default of 0. At most one of the two
// results is above zero.
PayNowBalance CalculatePayNowBalance(const db::Money &BalanceDue, const db::Money &PaymentAmount,
                                     const db::Money &Discount, const db::Money &Rounding)
{
    PayNowBalance b;
    const db::Money remaining = BalanceDue - PaymentAmount - Discount - Rounding;
    if (remaining <= db::Money(0)) {
        b.ChangeDue = -remaining;
        b.RemainingBalance = db::Money(0);
    } else {
        b.RemainingBalance = remaining;
    }
    return b;
}

// The first refusal found is the one returned: the payment choices, then the amount, then the date
// against the cut-off.
QString PayNowRefusal(db::DataSet &PayNow)
{
    if (const QString refusal = documents::PaymentChoiceRefusal(PayNow); !refusal.isEmpty())
        return refusal;
    if (payNowMoney(PayNow, "PAYMENTAMOUNT") <= db::Money(0))
        return kPaymentAmountAboveZero;
    const QVariant date = PayNow.fieldByName(QStringLiteral("PAYMENTDATE")).value();
    // A blank date is not refused here, and must not reach the cut-off check, which needs a real
    // date.
    return db::isNullValue(date) ? QString() : CustomerCutoffRefusal(date.toDate());
}

QString GetDepositsForInvoice(const QString &InvoiceNumber)
{
    // Selecting from a procedure the database does not have would raise an error, so its presence
    // is tested first.
    if (!core::StoredProcedureExists(QStringLiteral("RETURN_DEPOSITSFORINVOICE")))
        return QString();
    core::companyReadTransaction()->ensureStarted();
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select RETURNEDMESSAGE from "
                                                          "RETURN_DEPOSITSFORINVOICE(:PASSEDINVOICENUMBER)"),
                                           {{QStringLiteral("PASSEDINVOICENUMBER"), InvoiceNumber}},
                                           core::companyReadTransaction()))
        .trimmed();
}

// Every write below uses the local transaction, so they stand or fall together; an exception
// before the commit leaves none of them.
int RecordInvoicePayment(db::DataSet &PayNow)
{
    const QString invoice = payNowText(PayNow, "INVOICENUMBER");
    const PayNowBalance balance =
        CalculatePayNowBalance(payNowMoney(PayNow, "BALANCEDUE"), payNowMoney(PayNow, "PAYMENTAMOUNT"),
                               payNowMoney(PayNow, "DISCOUNTSGIVEN"), payNowMoney(PayNow, "PAYMENTROUNDING"));
    // What is kept, not what was handed over: 120.00 tendered with 20.00 change is stored as
    // 100.00.
    const db::Money paid = payNowMoney(PayNow, "PAYMENTAMOUNT") - balance.ChangeDue;
    const db::Money rounding = payNowMoney(PayNow, "PAYMENTROUNDING");
    const db::Money discount = payNowMoney(PayNow, "DISCOUNTSGIVEN");

    // Waits up to five seconds for a row held elsewhere instead of failing at once.
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    db::Transaction t(&core::companyDatabase(), params);
    t.ensureStarted();
    db::UnitOfWork unit(&t);
    // The lock keeps other writers off the invoice until this transaction ends. The columns are
    // read by position below, so the order of the select list matters.
    db::Query header(&core::companyDatabase(),
                     QStringLiteral("select INVOICEDATE, INVOICEDUEDATE, INVOICETOTALAMOUNT, PRINTSTATUS, CURRENCYCODE "
                                    "from SALESINVOICEHEADER where INVOICENUMBER = :N with lock"),
                     &t);
    header.setParam(QStringLiteral("N"), invoice);
    header.execute();
    if (!header.next())
        throw core::RecordRefused(QStringLiteral("Invoice %1 was not found").arg(invoice));
    const QVariant invoiceDate = header.value(0);
    const QVariant dueDate = header.value(1);
    const QVariant total = header.value(2);
    const QString printStatus = db::variantText(header.value(3)).trimmed();
    const QVariant currency = header.value(4);
    // The values needed later are already copied out, so the cursor can close before the same row
    // is updated.
    header.close();
    if (printStatus == QLatin1String("Not Printed"))
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"),
                    {{QStringLiteral("N"), invoice}}, &t);
    // Generator values are not rolled back: a failure after this point leaves a gap in the payment
    // numbers, never a number used twice.
    const int payment = int(db::variantInt64(
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select gen_id(CUSTOMERPAYMENTNO, 1) from RDB$DATABASE"), {}, &t)));
    // Pay now takes local money for a local invoice: the payment is in the
    // invoice's currency at rate 1, so the database converts nothing.
    InsertInvoicingRow(t, QStringLiteral("CUSTOMERPAYMENTS"),
                    {{QStringLiteral("PAYMENTNUMBER"), payment},
                     {QStringLiteral("PAYMENTDATE"), PayNow.fieldByName(QStringLiteral("PAYMENTDATE")).value()},
                     {QStringLiteral("PAYMENTSTATUS"), QStringLiteral("Fully Applied")},
                     {QStringLiteral("PAYMENTSTYLE"), QStringLiteral("Received Payment")},
                     {QStringLiteral("PAYMENTMETHOD"), payNowText(PayNow, "PAYMENTMETHOD")},
                     {QStringLiteral("BANKINGMETHOD"), payNowText(PayNow, "BANKINGMETHOD")},
                     {QStringLiteral("PAYMENTREFERENCE"), payNowText(PayNow, "PAYMENTREFERENCE")},
                     {QStringLiteral("CUSTOMER"), payNowText(PayNow, "BILLINGCUSTOMER")},
                     {QStringLiteral("PAYMENTACCOUNT"), payNowText(PayNow, "ACCOUNTFORPAYMENT")},
                     {QStringLiteral("CURRENCYCODE"), currency},
                     {QStringLiteral("EXCHANGERATE"), 1},
                     {QStringLiteral("PAYMENTAMOUNT"), QVariant::fromValue(paid)},
                     {QStringLiteral("DISCOUNTAMOUNT"), QVariant::fromValue(discount)},
                     {QStringLiteral("APPLIEDAMOUNT"), 0},
                     {QStringLiteral("PAYMENTROUNDING"), QVariant::fromValue(rounding)},
                     {QStringLiteral("UNAPPLIEDAMOUNT"), 0}});
    // Inserted after the payment whose number it carries. Rounding settles part of the invoice, so
    // it is added to the applied amount: 100.02 due, 100.00 paid and 0.02 rounding gives 100.02
    // applied and a balance of 0. The stored balance thus equals the amount due less discount less
    // applied, with or without change. The payment itself starts with 0 applied, since this
    // table's triggers keep the balances.
    InsertInvoicingRow(t, QStringLiteral("CUSTOMERPAYMENTTRANS"),
                    {{QStringLiteral("PAYMENTNUMBER"), payment},
                     {QStringLiteral("INVOICENUMBER"), invoice},
                     {QStringLiteral("INVOICEDATE"), invoiceDate},
                     {QStringLiteral("INVOICEDUEDATE"), dueDate},
                     {QStringLiteral("INVOICETOTAL"), total},
                     {QStringLiteral("DISCOUNTAMOUNT"), QVariant::fromValue(discount)},
                     {QStringLiteral("APPLIEDAMOUNT"), QVariant::fromValue(paid + rounding)},
                     {QStringLiteral("INVOICEBALANCE"), QVariant::fromValue(balance.RemainingBalance)}});
    unit.commit();
    return payment;
}

} // namespace invoicing
