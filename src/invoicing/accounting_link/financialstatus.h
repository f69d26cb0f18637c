#pragma once
// The status words of the financial transaction rows and of the batches,
// and the statements that move them. Table names always come from
// FinancialTableNames (or the four posting tables): a name from anywhere
// else is refused before any statement is built. A routine given no
// transaction writes in one of its own and commits at once; given one, it
// writes there and leaves the commit to the caller.

#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Query;
class Transaction;
}

namespace invoicing {

inline const QString kReadyToSend = QStringLiteral("Ready to Send");
inline const QString kTransactionSent = QStringLiteral("Transaction Sent");
inline const QString kTransactionValid = QStringLiteral("Transaction Valid");
inline const QString kTransactionInvalid = QStringLiteral("Transaction Invalid");
inline const QString kBatchFailed = QStringLiteral("Batch Failed");
inline const QString kBatchSucceeded = QStringLiteral("Batch Succeeded");

// The nineteen financial transaction tables in their fixed order.
const QStringList &FinancialTableNames();
// The name the failed-batches screen gives the table ("Sales Invoices").
QString FinancialTableCaption(const QString &Table);
bool IsFinancialTableName(const QString &Table);

// The rows of the table with no batch and "Ready to Send" become
// "Transaction Sent" in the batch; the number of rows marked.
int MarkTransactionsSent(const QString &Table, int BatchFileNo, db::Transaction *Transaction = nullptr);
// Every row of the batch becomes "Transaction Valid" with no message; with
// IncludeInvalid false the "Transaction Invalid" rows stay as they are.
int MarkTransactionsValid(const QString &Table, bool IncludeInvalid, int BatchFileNo,
                          db::Transaction *Transaction = nullptr);
// One row's status and message (its batch cleared with ClearBatch). The row
// must also belong to BatchFileNo, so that an answer for one batch cannot
// touch another batch's rows; rows changed (0 or 1).
int SetTransactionStatusById(const QString &Table, const QString &Status, const QString &Message, bool ClearBatch,
                             qint64 RowId, int BatchFileNo, db::Transaction *Transaction = nullptr);
// SetTransactionStatusById for many rows of one table: one prepared
// statement in the caller's transaction.
class TransactionStatusWriter {
public:
    TransactionStatusWriter(const QString &Table, bool ClearBatch, db::Transaction &Transaction);
    ~TransactionStatusWriter();
    int write(const QString &Status, const QString &Message, qint64 RowId, int BatchFileNo);

private:
    std::unique_ptr<db::Query> m_query;
};

// The batch's invalid rows go back to "Ready to Send" with no message and
// no batch.
int ResetInvalidTransactions(const QString &Table, int BatchFileNo, db::Transaction *Transaction = nullptr);
// The batch's status; "Batch Failed" never replaces "Batch Succeeded".
// True when the row changed.
bool SetFinancialBatchFileStatus(const QString &Status, int BatchFileNo, db::Transaction *Transaction = nullptr);
// The failed batches: their number, and their numbers as comma text.
int GetFailedBatches(QString &List);
// The first table, in the fixed order, holding an invalid row of the batch;
// Table is left alone (and the answer false) when none does.
bool FindFirstInvalidTransactionTable(QString &Table, int BatchFileNo);
// Every such table as comma text.
void ListInvalidTransactionTables(QString &List, int BatchFileNo);
// The batch's journal, journal-invoice, customer and supplier rows go back
// to "Ready to Send", keeping their batch number.
void ResetBatchToReadyToSend(const QString &BatchFileNo);

} // namespace invoicing
