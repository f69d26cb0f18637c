#pragma once
// The invoice run's own pieces, shared by its files: the candidate queries
// of its sources with the tests a candidate must pass, and the line
// builders. Each works in the transaction given (the unit of work of one
// source group, or the run's reading transaction).

#include "invoicing/invoicerun.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace invoicing::runparts {

// A candidate query: its text and parameters.
struct CandidateQuery {
    QString sql;
    QVariantMap params;
};

// Shipped deliveries of "Delivery" orders with the requirements' optional
// conditions, by the order's billing customer and currency. Each row also
// carries the billing customer's INVOICINGGROUP and HASLINES (the
// delivery test).
CandidateQuery SalesDeliveryCandidates(const InvoiceRequirements &Requirements);
// Counter orders neither "Quote" nor "Lost" of a standard-invoicing (or
// untyped) order type, with HASPICKS (uninvoiced picks inside the window)
// and the billing customer's INVOICINGGROUP.
CandidateQuery CounterOrderCandidates(const InvoiceRequirements &Requirements);

// Something of the delivery is still to be invoiced (a line whose
// TOBEINVOICEDQTY is not 0, its sales line present).
bool DeliveryHasLinesToInvoice(db::Transaction &Transaction, int DeliveryNo);
// A pick of the order differs from what was invoiced of it, its picked
// date inside the window (an invalid bound applies no condition).
bool OrderHasPickedLinesToInvoice(db::Transaction &Transaction, const QString &OrderNumber, const QDate &From,
                                  const QDate &To);

// The invoice lines of one delivery's lines at their order lines' prices,
// each capped to what its sales line picked less what invoice lines hold
// of it; each line's stock detail is its delivery line's uninvoiced picks.
// The lines written.
int AddDeliveryInvoiceLines(db::Transaction &Transaction, int DeliveryNo, int GroupNo, const QString &InvoiceNumber);
// The invoice lines of a counter order's uninvoiced picks inside the
// window: one line per sales line and delivery, its stock detail the picks
// of that sales line and that delivery alone. The lines written.
int AddPickedInvoiceLines(db::Transaction &Transaction, const QString &OrderNumber, int GroupNo,
                          const QString &InvoiceNumber, const QDate &From, const QDate &To);

// " and COLUMN >= :NAME" style conditions: added only for given values.
void addCondition(QString &Sql, QVariantMap &Params, const QString &Expression, const QString &Name,
                  const QVariant &Value);

} // namespace invoicing::runparts
