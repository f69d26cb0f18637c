#pragma once
// The invoice run's contract source: the due schedule entries of open
// contracts as source groups, the test an entry must still pass when its
// group is written, and the builder of a contract group's invoice lines.

#include "invoicing/invoicerun.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

namespace db {
class Transaction;
}

namespace invoicing::runparts {

// One due entry as a source-group row (every column of the run's group
// table but GROUPREFERENCE), with what the run still needs of it.
struct ContractSourceGroup {
    QVariantMap group;
    QString invoicingGroup;     // the billing customer's
    QString contractDescription;
};

// The uninvoiced entries of "Open" contracts with the requirements'
// optional conditions, by billing customer, then currency.
QVector<ContractSourceGroup> ContractSourceGroups(const InvoiceRequirements &Requirements);

// The entry is there, not invoiced, and its contract is "Open".
bool RecurringScheduleExists(db::Transaction &Transaction, qint64 ScheduleId);

// The invoice lines of one schedule entry: every line of its contract, or
// for usage billing the lines of the entry's reading name at the usage it
// recorded; lines of quantity 0 are passed over. The lines written.
int AddContractInvoiceLines(db::Transaction &Transaction, int GroupNo, const QString &InvoiceNumber,
                            qint64 ScheduleId);

} // namespace invoicing::runparts
