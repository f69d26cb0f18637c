#pragma once
// Invoicing a counter order in one step: the database picks the order and
// writes the invoice (or credits the previous one and writes it again), and
// the invoice goes out by the customer's preference, at once or through
// the output queue.

#include <QDate>
#include <QString>

namespace sales {

// AUTOPICK_ONESTEPLINES for the order and date, in a transaction of its own
// committed when it returns: the new invoice's number, "PREVIOUSINVOICE"
// when nothing changed since the previous one-step invoice, or blank.
QString CreateOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate);
// AUTOPICK_ONESTEPCREDIT likewise: the number of the invoice written after
// the previous one was credited.
QString CreditOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate);

inline const QString kPreviousInvoice = QStringLiteral("PREVIOUSINVOICE");

// The invoice date of the order's ONESTEPINVOICEDATE word: "Specified Date"
// asks (false when the user cancels), "Order Date" is the order's date, any
// other word (also "Current Date" and the older "Today") today.
bool OneStepInvoiceDate(const QString &Word, const QDate &OrderDate, QDate &Date);
// Standard invoicing invoices what is required up to the order's date, but
// never less than what is due today.
QDate StandardInvoicingCutOff(const QDate &OrderDate, const QDate &Today);
// ONESTEPINVOICEACTION asks for a new order after a one-step invoice.
bool OneStepStartsNewOrder(const QString &Action);

// The queue entries of an invoice for the customer's preference ("Print
// Only", "Email Only", "Print and Email", in any letter case; any other
// queues nothing): print entries without addresses, e-mail entries with the
// invoice's addresses and the queue settings' account.
void QueueOneStepInvoice(const QString &Preference, const QString &InvoiceNumber, const QString &SpecificParams,
                         const QString &To, const QString &CC, const QString &BCC);

} // namespace sales
