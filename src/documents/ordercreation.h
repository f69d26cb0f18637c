#pragma once
// A sales or purchase order header made in one call, with no dialog, by a
// script or an outside system: the type's rules, the party's defaults and
// the company's numbering fill what the caller does not give. Lines follow
// one call each through AddOrderLine (orderlines.h).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace documents {

// Writes a SALESHEADER row in Transaction and answers its number. The
// type's ORDERNUMBERING equal to "Automatic" (exactly) draws the number as
// its prefix and the next SALESORDERNO, stepping over numbers already
// stored in any letter case; any other value takes OrderNo as given.
// The status is "Quote" with Quote, else the type's; the customer is
// found in any letter case but stored as given; the billing customer is
// the row's BILLINGCUSTOMER when USEBILLCUSTOMER is on, with its postal
// address. The rules and the party are read outside Transaction. The
// insert starts Transaction when it is not active and commits it after the
// insert, unless a unit of work is open on it, which the insert joins.
// Nothing is validated: a database error goes to the caller.
QString CreateSalesOrder(const QString &OrderNo, const QString &OrderType, const QString &Customer,
                         const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                         const QString &PurchaseOrder, const QString &OrderNotes, db::Transaction *Transaction,
                         bool Quote);

// The same for a PURCHASEHEADER row: PURCHASETYPES and PURCHASEORDERNO,
// "Manual" and delivered to the "Company" site of the signed-in user
// (its address from COMPANYADDRESSES; empty when the site has no row),
// the supplier's defaults.
QString CreatePurchaseOrder(const QString &OrderNo, const QString &OrderType, const QString &Supplier,
                            const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                            const QString &OrderNotes, db::Transaction *Transaction);

// --- shared with the time sheets

// A DATE column's value: the day of a date-time, none for the empty dates
// (invalid, the zero date or the editors' empty date before it).
QVariant dateColumnValue(const QDateTime &Value);
// The transaction a writer was handed; db::UsageError naming Routine when
// there is none.
db::Transaction &requiredTransaction(db::Transaction *Transaction, const char *Routine);

} // namespace documents
