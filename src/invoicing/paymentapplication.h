#pragma once
// The apply list of a customer payment: the customer's open invoices and
// credits in one db::MemTable, each with what the payment would apply to it,
// and the rules that fill, tick and check its rows. Plain functions, amounts
// in db::Decimal; the customer payments screen shows the list on its
// "Apply to Invoices" page, and what it writes goes to CUSTOMERPAYMENTTRANS,
// whose triggers keep every balance.
//
// Amounts of a row are in the payment's currency: InvoiceOutstanding is the
// document's balance due (its total less the retention held back, less
// what is paid: what the database accepts against it) × F rounded to 2
// decimals, RetentionHeld its retention × F the same way, F the factor
// GET_TRIANGULATEDRATE gives for the payment's currency, rate and date and
// the document's currency (asked once per currency of a build). A proposed
// discount is worked out in the document's currency, rounded, then × F and
// rounded again.

#include "documents/selectionpage.h"
#include "platform/db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace db {
class DataSet;
class Database;
class MemTable;
class Transaction;
}

namespace invoicing {

// The apply list's field names.
namespace applyfields {
inline const QString SelectLine = QStringLiteral("SelectLine");
inline const QString InvoiceNumber = QStringLiteral("InvoiceNumber");
inline const QString InvoiceDate = QStringLiteral("InvoiceDate");
inline const QString InvoiceDueDate = QStringLiteral("InvoiceDueDate");
inline const QString InvoiceOutstanding = QStringLiteral("InvoiceOutstanding");
// The retention the document holds back, shown beside what it owes.
inline const QString RetentionHeld = QStringLiteral("RetentionHeld");
inline const QString DiscountAmount = QStringLiteral("DiscountAmount");
inline const QString AppliedAmount = QStringLiteral("AppliedAmount");
inline const QString InvoiceBalance = QStringLiteral("InvoiceBalance");
inline const QString CurrencyCode = QStringLiteral("CurrencyCode");
inline const QString SiteName = QStringLiteral("SiteName");
inline const QString DeliveryCustomer = QStringLiteral("DeliveryCustomer");
inline const QString GroupOrderNumbers = QStringLiteral("GroupOrderNumbers");
inline const QString DirectPurchaseRef = QStringLiteral("DirectPurchaseRef");
} // namespace applyfields

// The words of a payment.
inline const QString kReceivedPayment = QStringLiteral("Received Payment");
inline const QString kUseCustomerDeposit = QStringLiteral("Use Customer Deposit");
inline const QString kMatchCredits = QStringLiteral("Match Credits to Invoices");
inline const QString kPaymentReceived = QStringLiteral("Received");
inline const QString kPartiallyApplied = QStringLiteral("Partially Applied");
inline const QString kFullyApplied = QStringLiteral("Fully Applied");

// The messages of the list.
inline const QString kPastOutstanding =
    QStringLiteral("The Applied Amount cannot be more than the Invoice Outstanding less the Discount Amount");
inline const QString kPastNewBalance = QStringLiteral("The Applied Amount cannot be more than the New Balance");

// What the list is built for: the payment's columns that matter.
struct ApplyPayment {
    int paymentNumber = 0;
    QString customer;
    QString style;
    QString creditNumber;
    QString status;
    QString currencyCode;
    db::Decimal exchangeRate = db::Decimal(1);
    QDate paymentDate;
    QString discountStyle;
    db::Decimal fixedDiscountPercentage;
    db::Decimal unapplied;
};
// The payment row's values (a dataset positioned on CUSTOMERPAYMENTS).
ApplyPayment ApplyPaymentOf(db::DataSet &Payment);

// The factor that turns an amount of the document's currency into the
// payment's.
using DocumentRate = std::function<db::Decimal(const QString &DocumentCurrency)>;
// items::GetTriangulatedRate for the payment (1 for its own currency).
DocumentRate PaymentRates(const ApplyPayment &Payment);

// Defines the list's fields on an inactive table (sorted by InvoiceDate,
// rows of one date in the order they were added) and opens it.
void DefineApplyList(db::MemTable &List);

// The proposed discount of a document, in the payment's currency.
// "Terms Percentage" (any case): when the document's discount applies and
// PaymentDate is on or before its discount date, Outstanding × its percent;
// "Fixed Percentage": Outstanding × FixedPercentage; otherwise 0.
// Outstanding is in the document's currency; Rate is F.
db::Decimal ProposedDiscount(const QString &DiscountStyle, const db::Decimal &FixedPercentage,
                             const db::Decimal &Outstanding, bool DiscountApplies, const QDate &DiscountDate,
                             const db::Decimal &DiscountPercent, const QDate &PaymentDate, const db::Decimal &Rate);

// Fills List (emptied first) with the customer's documents that are
// neither "Planned" nor "Fully Paid", leaving a "Match Credits to
// Invoices" payment's own credit out; nothing for a "Fully Applied"
// payment. Rate is asked once per document currency. The number of rows.
int BuildApplyList(db::MemTable &List, const ApplyPayment &Payment, db::Database &Database,
                   db::Transaction *Read, const DocumentRate &Rate);

// What the list counts of the current row: its applied amount when it is
// selected, else 0.
db::Decimal CountedAmount(db::DataSet &Row);

// The applied amount a row takes when it is ticked, NewBalance being the
// "New Balance" shown before: NewBalance when that is above the row's
// amount and below its outstanding less discount, that outstanding less
// discount when NewBalance is above both, else the amount it has.
db::Decimal SelectedAmount(const db::Decimal &NewBalance, const db::Decimal &Applied,
                           const db::Decimal &Outstanding, const db::Decimal &Discount);

// The rules of one change of the current row (in edit): a tick applies
// SelectedAmount against NewBalance, an untick clears the applied amount
// and the discount, a discount lowers the applied amount to at most the
// outstanding less the discount. The balance follows.
void RowFieldChanged(db::DataSet &Row, const QString &Field, const db::Decimal &NewBalance);
// The balance of the current row from its outstanding, discount and
// applied amounts.
void SettleRowBalance(db::DataSet &Row);

// The check of the current row as it is stored (blank: accepted).
// NewBalanceAfter is the "New Balance" the list would have with the row
// stored as it is.
QString RowRefusal(db::DataSet &Row, const db::Decimal &NewBalanceAfter);

// "Auto Apply" over the rows in list order. Store stores the current row
// (and keeps the totals); NewBalance reads the "New Balance" now. Nothing
// happens when Unapplied is 0.
void AutoApply(db::MemTable &List, const db::Decimal &Unapplied, const std::function<db::Decimal()> &NewBalance,
               const std::function<void()> &Store);

// The "Apply to Invoices" page over the list: its columns and captions,
// the selection and discount rules of each change, and the check of each
// row as it is stored. Unapplied gives the payment's unapplied amount and
// Total the page's total: the New Balance is the one less the other. The
// update hook is the screen's.
documents::SelectionPageDecl ApplyPageDecl(const std::function<db::Decimal()> &Unapplied,
                                          const std::function<db::Decimal()> &Total);

// One application row to write.
struct ApplicationRow {
    QString invoiceNumber;
    QDate invoiceDate;
    QDate invoiceDueDate;
    db::Decimal outstanding;
    db::Decimal discount;
    db::Decimal applied;
    db::Decimal balance;
};
// The selected rows of the list, negative amounts first, then in list
// order (so that no running sum passes what the payment holds).
QList<ApplicationRow> SelectedApplications(db::MemTable &List);
// Inserts the rows for the payment in Transaction (the caller's unit of
// work): the payment's number and the list's columns; the database
// completes the rest.
void WriteApplications(db::Database &Database, db::Transaction *Transaction, int PaymentNumber,
                       const QList<ApplicationRow> &Rows);

// Whether the accounting link lets an application row of a payment of
// Style be deleted here; when not, Message is the text to show.
bool ApplicationDeletionAllowed(const QString &Style, QString *Message);

} // namespace invoicing
