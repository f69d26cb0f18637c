#pragma once
// The posting of a finished point-of-sale sale: its invoice (header, one
// "POS" group, one line per sale line with a quantity) unless it is paid
// only, one customer payment or deposit per payment line not posted
// before, the change paid out or kept on the customer's account, and the
// sale's payments applied to its invoice; all in one unit of work on the
// company's write transaction, committed once or not at all.

#include <QString>

namespace pos {

struct PaidSaleResult {
    // False when nothing was written: the sale is already invoiced (told
    // to the operator) or another station holds it.
    bool Posted = false;
    bool InvoiceMade = false;
    QString InvoiceNumber;
    // PAYMENTNUMBER of the last customer payment written for a payment
    // line, 0 when none.
    int LastPaymentNumber = 0;
    // PAYMENTNUMBER of the change kept on account, 0 when none.
    int ChangePaymentNumber = 0;
    // 1 "Account Payment", 2 sales deposit, 3 job deposit; -1 when an
    // invoice was made.
    int Kind = 1;
    // PayOnly as the posting left it: a lay-by may have turned it on.
    bool PayOnly = false;
};

// Posts the sale SaleNumber as the payment screen finishes it: its header,
// lines and payment lines are read from the database (the screen posts its
// pending rows first). PayOnly comes from the caller; IsLayby is the sale
// mode "Layby". It may ask whether a lay-by is invoiced and what a
// payment-only sale creates, before anything is written. A database error
// rolls back everything the posting wrote, the "PayOnly" status included,
// and goes on to the caller.
PaidSaleResult PostPaidSale(const QString &SaleNumber, bool PayOnly, bool IsLayby);

} // namespace pos
