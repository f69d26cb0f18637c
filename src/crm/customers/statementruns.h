#pragma once
// Customer statement runs without a window: a run's statements made in
// the database (CREATE_CUSTOMERSTATEMENTSBYSITE, CREATE_SINGLECUSTOMERSTATEMENT),
// the earlier runs a new one replaces, the addresses a statement is
// e-mailed to, the output run of one statement and what is flagged once
// the statements went out.

#include "core/outputhost.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
class Transaction;
}

namespace crm {

inline const QString kStatementOutput = QStringLiteral("Statement");

// The settings of a run as the procedure takes them.
struct StatementRunSettings {
    QDate AsAtDate;
    QDate FromDate;
    QString SpecificCustomer;
    QString BillingCustomer;
    QString CustomerTypeFrom, CustomerTypeTo;
    QString InvoicingGroupFrom, InvoicingGroupTo;
    QString StatementCycleFrom, StatementCycleTo;
    qint64 RunId = 0;
    QString SiteName; // blank: every site
};

// Fills the statements of the run (its CUSTOMERSTATEMENTS row must exist),
// in its own committed work.
void CreateCustomerStatementsBySite(db::Database &Database, const StatementRunSettings &Settings);
// Deletes the current user's earlier runs of the same scope as RunId (with
// their statements), in its own committed work: with SiteSpecific the
// runs of that site, else the general runs. Other users' runs and the
// one-customer runs stay.
void DeleteOtherStatementSettings(db::Database &Database, bool SiteSpecific, const QString &SiteName, qint64 RunId);
// CUSTOMERMASTER.LASTSTATEMENTTIME of the customer, in its own committed
// work (or in Transaction when one is given).
void SetCustomerLastStatementDate(db::Database &Database, const QString &Customer, const QDate &Date,
                                  db::Transaction *Transaction = nullptr);
// To: STATEMENTEMAIL, else CUSTOMEREMAIL; CC and BCC: STATEMENTEMAILCC and
// STATEMENTEMAILBCC. All blank for an unknown customer.
void GetCustomerStatementEmails(const QString &Customer, QString &To, QString &CC, QString &BCC);
// A one-customer run as at today for the current user (that user's earlier
// one-customer runs replaced), in its own committed work; the run id.
qint64 CreateSingleCustomerStatement(db::Database &Database, const QString &Customer);

// The run of output "Statement" for one statement: printer "Default", one
// copy, the statement as the screen parameter and the customer's type and
// code as the conditions that choose a customer's own statement form.
core::OutputRunArgs StatementOutputArgs(qint64 HeaderId, const QString &CustomerType, const QString &Customer);

// Marks what the statements showed as printed on a statement (their
// invoices, credits, payments and deposits) and sets each one's customer's
// last statement date to AsAt, all in one committed unit: either every
// statement is flagged or, on an error, none.
void MarkStatementLinesPrinted(db::Database &Database, const QList<qint64> &HeaderIds, const QDate &AsAt);

} // namespace crm
