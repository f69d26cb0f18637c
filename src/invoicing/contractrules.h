#pragma once
// The rules of recurring contracts that need no window: how the next entry
// of a schedule is planned, adding an entry by hand, the checks a new
// contract passes and its number.

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace invoicing {

inline const QString kFixedTerm = QStringLiteral("Fixed Term");
inline const QString kOngoing = QStringLiteral("Ongoing");
inline const QString kStyleFinancial = QStringLiteral("Financial");
inline const QString kStyleAssetService = QStringLiteral("Customer Asset Service");
inline const QString kStyleUsageBilling = QStringLiteral("Customer Usage Billing");
inline const QString kStyleAssetRental = QStringLiteral("Company Asset Rental");

inline const QString kOnlyFixedTermAdds = QStringLiteral("Sorry - You may add Invoices to a Fixed Term contract");
inline const QString kInvoicedEntryKept =
    QStringLiteral("Sorry - You may not delete an Invoice that has an Invoice Number");
inline const QString kSelectReadingName = QStringLiteral("Please Select a Reading Name");

// The entry planned after Last: Frequency days later for "Days", else
// Frequency calendar months later (the 31st into a shorter month becomes
// its last day). The database plans by the same rule.
QDate NextPlannedDate(const QDate &Last, int Frequency, const QString &Term);

// The planned date of an entry added by hand: after Last (null: none yet)
// as above, else the start date, or Today when that is null.
QDate PlannedDateForNewEntry(const QDate &Last, const QDate &StartDate, int Frequency, const QString &Term,
                             const QDate &Today);

// Adds one entry to a contract's schedule, committed at once, worth the
// contract's per-invoice value. Throws core::RecordRefused with
// kOnlyFixedTermAdds, adding nothing, unless the contract is "Fixed Term".
// The entry's key.
qint64 AddScheduleEntry(qint64 ContractNo);

// The first failing check of a new contract row (the fields by column
// name), as the message to show; empty when it may be created.
QString CheckNewContract(const QVariantMap &Row);

// The next value of INVOICECONTRACTNO that no contract holds yet.
qint64 NextFreeContractNumber();

} // namespace invoicing
