#pragma once
// The rules of a customer record that the customer screens share: the
// checks before a customer is saved, what goes with a deleted customer and
// the customer's credit figures.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace crm {

// The first refusal of the checks before a save, in their order: the name,
// the type, the alternate billing customer, and (Inserting) a name that is
// taken in any letter case. Blank when the customer may be saved.
QString CustomerRecordRefusal(db::DataSet &Entry, bool Inserting);

// Deletes, in the entry's update transaction (the unit of work of the
// customer's own delete), the rows that exist only for the entry's
// customer: its additional delivery addresses and its properties. Its
// contacts are records of their own and stay.
void DeleteCustomerOwnRows(db::SqlDataSet &Entry);

// A money value of a field or a statement; null is 0.
db::Money MoneyValue(const QVariant &Value);
// A money figure as the customer screens show it: two decimals, grouped as
// the user's locale groups them.
QString MoneyText(const db::Money &Value);

// What the customer owes and holds, in the company's currency.
struct CreditFigures {
    db::Money outstandingInvoices;
    db::Money openOrders;
    db::Money unappliedPayments;
    // Limit - ((invoices + orders) - unapplied payments and deposits).
    db::Money availableCredit(const db::Money &CreditLimit) const;
};
// The figures of the customer from its invoices, its orders (by billing
// customer), and its payments and deposits, each of those converted at its
// own rate (a rate of 0 or none counts as 1).
CreditFigures CustomerCreditFigures(const QString &Customer);

} // namespace crm
