/*
 * Takes a payment for one invoice in a dialog that works on its own one-row table. The constructor
 * defines that table, fills the row from the caller's record and then builds the editors over it.
 * Later edits arrive through rowFieldChanged, which either proposes new payment defaults or has
 * calculate work out the two result amounts. The caller's record is written only by
 * AskInvoicePayment, after the dialog has been accepted.
 */
#include "invoicing/frminvoicepaynow.h"

#include "core/messagedialog.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "invoicing/paynow.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QDateTime>

namespace invoicing {

namespace {

using namespace ui;

FieldSpec payNowAmount(const char *name, const char *field, const char *caption, bool readOnly = false)
{
    FieldSpec f = editField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
    f.readOnly = readOnly;
    return f;
}

// Three of the amounts are read-only: the balance due comes from the caller, and the remaining
// balance and change due are written by calculate. The other three are its inputs beside the
// balance due.
const GroupSpec kPayNowFields{
    .name = "grpPayNow",
    .columns = 1,
    .fields = {readOnlyField("edtInvoiceNumber", "INVOICENUMBER", "Invoice No"),
               readOnlyField("edtBillingCustomer", "BILLINGCUSTOMER", "Billing Customer"),
               {.name = "edtPaymentDate", .field = "PAYMENTDATE", .kind = FieldKind::Date, .caption = "Payment Date"},
               lookupField("edtPaymentMethod", "PAYMENTMETHOD", "Payment Method", 1088),
               comboField("cbxBankingMethod", "BANKINGMETHOD", "Banking Method", "BANKING_METHOD"),
               lookupField("edtAccountForPayment", "ACCOUNTFORPAYMENT", "Account for Payment", 1089),
               editField("edtPaymentReference", "PAYMENTREFERENCE", "Payment Reference", 20),
               payNowAmount("edtBalanceDue", "BALANCEDUE", "Balance Due", true),
               payNowAmount("edtPaymentAmount", "PAYMENTAMOUNT", "Payment Amount"),
               payNowAmount("edtDiscountsGiven", "DISCOUNTSGIVEN", "Discount Given"),
               payNowAmount("edtPaymentRounding", "PAYMENTROUNDING", "Payment Rounding"),
               payNowAmount("edtRemainingBalance", "REMAININGBALANCE", "Remaining Balance", true),
               payNowAmount("edtChangeDue", "CHANGEDUE", "Change Due", true)}};

db::Money payNowAmountOf(db::DataSet &Row, const char *Field)
{
    return documents::decimalValue(Row.fieldByName(QLatin1String(Field)).value());
}

} // namespace

// The order counts: the table needs its fields before it is opened, and newRow needs it open
// before it can append.
TfrmInvoicePayNow::TfrmInvoicePayNow(db::DataSet &Caller, QWidget *parent)
    : TPaymentEntryDialog(QStringLiteral("frmInvoicePayNow"), QStringLiteral("Invoice Pay Now"), parent)
{
    DefinePayNowTable(*tblPayNow_);
    tblPayNow_->open();
    newRow(Caller);
    buildFields(kPayNowFields);
}

// Caller must stand on a row that has INVOICENUMBER, BILLINGCUSTOMER and BALANCEDUE, as these are
// copied by name.
void TfrmInvoicePayNow::newRow(db::DataSet &Caller)
{
    tblPayNow_->append();
    for (const char *f : {"INVOICENUMBER", "BILLINGCUSTOMER", "BALANCEDUE"})
        tblPayNow_->fieldByName(QLatin1String(f)).setValue(Caller.fieldByName(QLatin1String(f)).value());
    tblPayNow_->fieldByName(QStringLiteral("PAYMENTDATE")).setValue(QDateTime(QDate::currentDate(), QTime()));
    // A chain of lookups: the customer gives the payment method, and the method gives the account
    // and banking method. The method must therefore be known before its defaults are asked for.
    QString method;
    documents::GetCustomerPaymentMethod(db::variantText(Caller.fieldByName(QStringLiteral("BILLINGCUSTOMER")).value()),
                                        method);
    tblPayNow_->fieldByName(QStringLiteral("PAYMENTMETHOD")).setValue(method);
    QString account;
    QString banking;
    documents::GetPaymentMethodDefaults(method, account, banking);
    tblPayNow_->fieldByName(QStringLiteral("ACCOUNTFORPAYMENT")).setValue(account);
    tblPayNow_->fieldByName(QStringLiteral("BANKINGMETHOD")).setValue(banking);
    // The payment starts as the whole balance due with no discount or rounding: for a balance of
    // 250.00 the row opens with a payment of 250.00.
    tblPayNow_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).setValue(Caller.fieldByName(QStringLiteral("BALANCEDUE")).value());
    for (const char *f : {"DISCOUNTSGIVEN", "PAYMENTROUNDING"})
        tblPayNow_->fieldByName(QLatin1String(f)).setValue(QVariant::fromValue(db::Money(0)));
    // Fills the two result amounts for the starting values, once all four inputs are set.
    calculate();
}

void TfrmInvoicePayNow::rowFieldChanged(const QString &Field)
{
    // Changes that arrive while calculate is storing its results are ignored, so they cannot start
    // another calculation.
    if (m_calculating)
        return;
    // A new method replaces the account and banking method, including values the user had chosen
    // by hand. Changing either of those two alone has no effect on the other fields.
    if (Field == QLatin1String("PAYMENTMETHOD")) {
        QString account;
        QString banking;
        documents::GetPaymentMethodDefaults(db::variantText(tblPayNow_->fieldByName(Field).value()).trimmed(), account, banking);
        tblPayNow_->fieldByName(QStringLiteral("ACCOUNTFORPAYMENT")).setValue(account);
        tblPayNow_->fieldByName(QStringLiteral("BANKINGMETHOD")).setValue(banking);
    } else if (Field == QLatin1String("PAYMENTAMOUNT") || Field == QLatin1String("DISCOUNTSGIVEN")
               || Field == QLatin1String("PAYMENTROUNDING")) {
        calculate();
    }
}

// Works from the four amounts now in the row and writes only REMAININGBALANCE and CHANGEDUE, so
// the user's own figures are never altered here.
void TfrmInvoicePayNow::calculate()
{
    m_calculating = true;
    const PayNowBalance b =
        CalculatePayNowBalance(payNowAmountOf(*tblPayNow_, "BALANCEDUE"), payNowAmountOf(*tblPayNow_, "PAYMENTAMOUNT"),
                               payNowAmountOf(*tblPayNow_, "DISCOUNTSGIVEN"),
                               payNowAmountOf(*tblPayNow_, "PAYMENTROUNDING"));
    tblPayNow_->fieldByName(QStringLiteral("REMAININGBALANCE")).setValue(QVariant::fromValue(b.RemainingBalance));
    tblPayNow_->fieldByName(QStringLiteral("CHANGEDUE")).setValue(QVariant::fromValue(b.ChangeDue));
    m_calculating = false;
}

QString TfrmInvoicePayNow::refusal()
{
    return PayNowRefusal(*tblPayNow_);
}

// PayNow serves twice: as the source of the dialog's new row and, after acceptance, as the target
// of the finished one. Anything but acceptance returns false and leaves it as it was.
bool AskInvoicePayment(db::MemTable &PayNow)
{
    TfrmInvoicePayNow dialog(PayNow, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    documents::TakeDialogRow(*dialog.tblPayNow_, PayNow);
    return true;
}

} // namespace invoicing
