#pragma once
// "Pay Now": a payment taken for an invoice on the spot, recorded as a
// customer payment wholly applied to it. What the dialog works out and
// checks, and the writes, need no widget. The print mark, the payment and
// its application row are one unit of work: a failure leaves the invoice
// unprinted and unpaid.

#include "documents/creditstatus.h"
#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
class MemTable;
}

namespace invoicing {

using documents::kSelectBankingMethod;
using documents::kSelectPaymentAccount;
using documents::kSelectPaymentMethod;
inline const QString kPaymentAmountAboveZero = QStringLiteral("Please enter a Payment Amount greater than 0");

// The fields of the pay-now record (tblPayNow_), before it opens.
void DefinePayNowTable(db::MemTable &Table);

// The remaining balance (shown 0 when paid in full or past) and the change
// due of a payment.
struct PayNowBalance {
    db::Money RemainingBalance{0};
    db::Money ChangeDue{0};
};
PayNowBalance CalculatePayNowBalance(const db::Money &BalanceDue, const db::Money &PaymentAmount,
                                     const db::Money &Discount, const db::Money &Rounding);

// The current row's refusal on "Accept", blank when it may be taken.
QString PayNowRefusal(db::DataSet &PayNow);

// RETURN_DEPOSITSFORINVOICE's message, blank when none; blank without
// asking when the database lacks the procedure.
QString GetDepositsForInvoice(const QString &InvoiceNumber);

// The payment of the record's current row for its invoice, in one unit of
// work: the invoice marked "Printed" when it was "Not Printed", the
// "Received Payment" and its application row. The payment's number.
int RecordInvoicePayment(db::DataSet &PayNow);

} // namespace invoicing
