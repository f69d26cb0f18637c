#pragma once
// The recurring contracts' services that other subsystems call: the latest
// planned date of a contract's schedule, and the usage entries the invoice
// run asks the database to make from meter readings before it bills
// contracts and to take away afterwards.

#include <QDate>
#include <QString>

namespace documents {

// The latest PLANNEDDATE of the contract's schedule; a null date when it
// has no entries.
QDate GetLastScheduledInvoiceDate(qint64 ContractNo);

// Runs INSERT_RECURRINGINVREADINGS ("Insert" or "Delete") in a transaction
// of its own that commits at once. An invalid date, a contract bound of 0
// and a blank customer, site or category pass null: that bound is left off.
void InsertRecurringInvoiceReadings(const QDate &StartDate, const QDate &EndDate, int FirstContract,
                                    int LastContract, const QString &Customer, const QString &Site,
                                    const QString &InsertOrDelete, const QString &Category);

} // namespace documents
