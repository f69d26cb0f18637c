/*
 * Builds and runs the SQL that moves financial rows and their batches from one status word to the
 * next. MarkTransactionsSent ties the ready rows to a batch number, and the later updates find
 * their rows by that number until a reset or a cleared batch breaks the tie. Table names are
 * joined into the statement text while values are bound as parameters, which is why names are held
 * to the fixed lists here. The lookups read through the shared company read transaction, not
 * through a caller's writing transaction.
 */
#include "invoicing/accounting_link/financialstatus.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"


namespace invoicing {

namespace {

struct FinancialTable {
    const char *name;
    const char *caption;
};

// The order of these entries is the order FinancialTableNames hands out, so moving one changes
// which table FindFirstInvalidTransactionTable reports when several hold invalid rows.
const FinancialTable kFinancialTables[] = {
    {"FINANCIALAPPLYDEPOSIT", "Applied Deposits"},
    {"FINANCIALAPPLYPAYMENT", "Applied Payments"},
    {"FINANCIALASSYISSUES", "Assembly Issues"},
    {"FINANCIALASSYRECEIPTS", "Assembly Receipts"},
    {"FINANCIALASSYWIPVAR", "Assembly WIP Variance"},
    {"FINANCIALBANKDEPOSITS", "Bank Deposits"},
    {"FINANCIALCUSTDEPOSIT", "Customer Deposits"},
    {"FINANCIALCUSTPAYMENT", "Customer Payments"},
    {"FINANCIALINVENTORY", "Inventory"},
    {"FINANCIALJOBISSUES", "Job Issues"},
    {"FINANCIALJOBWIPVAR", "Job WIP Variance"},
    {"FINANCIALPURCHASEINVOICES", "Purchase Invoices"},
    {"FINANCIALPURCHASERECEIPTS", "Purchase Receipts"},
    {"FINANCIALPURCHASEVAR", "Purchase Variance"},
    {"FINANCIALSALESCOSTS", "Sales Costs"},
    {"FINANCIALSALESFREIGHT", "Sales Freight"},
    {"FINANCIALSALESINVOICES", "Sales Invoices"},
    {"FINANCIALSALESISSUES", "Sales Issues"},
    {"FINANCIALSUPPLIERS", "Suppliers"},
};

// Used by ResetBatchToReadyToSend alone. Only FINANCIALSUPPLIERS is also in kFinancialTables;
// checkedFinancialTable would throw for the other three, so these names are joined to the
// statement directly.
const QStringList kPostingTables = {QStringLiteral("JOURNALHEADER"), QStringLiteral("JOURNALINVHEADER"),
                                    QStringLiteral("FINANCIALCUSTOMERS"), QStringLiteral("FINANCIALSUPPLIERS")};

// The table name as one of our own: anything else never reaches a statement.
QString checkedFinancialTable(const QString &Table)
{
    // A table name cannot be bound as a parameter, so it must match a known name in full. "
    // financialsuppliers " comes back as "FINANCIALSUPPLIERS"; a name with anything appended
    // throws.
    const QString name = Table.trimmed().toUpper();
    if (!IsFinancialTableName(name))
        throw db::UsageError(QStringLiteral("%1 is not a financial transaction table").arg(Table));
    return name;
}

// Runs one writing statement: in the caller's transaction, or in one of its
// own committed at once.
int writeStatement(const QString &sql, const QVariantMap &params, db::Transaction *transaction)
{
    db::Database &database = core::companyDatabase();
    int affected = 0;
    auto run = [&](db::Transaction &t) {
        db::Query q(&database, sql, &t);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        affected = q.executeNonQuery();
    };
    // A caller may pass a transaction that has not begun yet: it is started here and stays open,
    // so several calls can share one commit or rollback.
    if (transaction) {
        if (!transaction->inTransaction())
            transaction->start();
        run(*transaction);
    } else {
        db::runInOwnTransaction(database, run);
    }
    return affected;
}

// The table name is not checked here; both callers take it from FinancialTableNames. FIRST 1 is
// enough because only the existence of a row matters.
bool batchHasInvalidRow(const QString &table, int BatchFileNo)
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                QStringLiteral("select FIRST 1 SYSUNIQUEID from ") + table
                    + QStringLiteral(" where TRANSACTIONSTATUS='Transaction Invalid' and BATCHFILENO=:BATCHFILENO"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("BATCHFILENO"), BatchFileNo);
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

} // namespace

const QStringList &FinancialTableNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const FinancialTable &t : kFinancialTables)
            list << QLatin1String(t.name);
        return list;
    }();
    return names;
}

// Ignores case but, unlike IsFinancialTableName, does not trim, so a name with spaces around it
// gets no caption. An unknown name gives a null string.
QString FinancialTableCaption(const QString &Table)
{
    for (const FinancialTable &t : kFinancialTables)
        if (Table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.caption);
    return QString();
}

bool IsFinancialTableName(const QString &Table)
{
    return FinancialTableNames().contains(Table.trimmed(), Qt::CaseInsensitive);
}

// Rows that already carry a batch number are passed over even when they are "Ready to Send", so a
// second call for the same batch adds only rows that have become ready since.
int MarkTransactionsSent(const QString &Table, int BatchFileNo, db::Transaction *Transaction)
{
    return writeStatement(QStringLiteral("update ") + checkedFinancialTable(Table)
                              + QStringLiteral(" set TRANSACTIONSTATUS=:ST\n,BATCHFILENO=:BN\n"
                                               "where BATCHFILENO is null and TRANSACTIONSTATUS='Ready to Send'"),
                          {{QStringLiteral("ST"), kTransactionSent}, {QStringLiteral("BN"), BatchFileNo}}, Transaction);
}

int MarkTransactionsValid(const QString &Table, bool IncludeInvalid, int BatchFileNo, db::Transaction *Transaction)
{
    QString sql = QStringLiteral("update ") + checkedFinancialTable(Table)
        + QStringLiteral(" set TRANSACTIONSTATUS=:ST\n,TRANSACTIONMESSAGE=:TM\nwhere BATCHFILENO=:BN");
    if (!IncludeInvalid)
        sql += QStringLiteral("\nand TRANSACTIONSTATUS<>'Transaction Invalid'");
    return writeStatement(sql,
                          {{QStringLiteral("ST"), kTransactionValid},
                           {QStringLiteral("TM"), QString()},
                           {QStringLiteral("BN"), BatchFileNo}},
                          Transaction);
}

TransactionStatusWriter::TransactionStatusWriter(const QString &Table, bool ClearBatch, db::Transaction &Transaction)
{
    // Table and ClearBatch are fixed in the statement text, so a caller needs a separate writer
    // for each combination. The query is tied to the transaction, which must outlive the writer.
    QString sql = QStringLiteral("update ") + checkedFinancialTable(Table)
        + QStringLiteral(" set TRANSACTIONSTATUS=:ST\n,TRANSACTIONMESSAGE=:TM\n");
    if (ClearBatch)
        sql += QStringLiteral(",BATCHFILENO=null\n");
    // With ClearBatch a row can be answered once only: after row 42 of batch 7 is written its
    // BATCHFILENO is null, so a second write for 42 and 7 matches nothing and returns 0.
    sql += QStringLiteral("where SYSUNIQUEID=:SYSID and BATCHFILENO=:BN");
    if (!Transaction.inTransaction())
        Transaction.start();
    m_query = std::make_unique<db::Query>(&core::companyDatabase(), sql, &Transaction);
}

// Defined here because the header only forward-declares db::Query, and unique_ptr needs the
// complete type to delete it.
TransactionStatusWriter::~TransactionStatusWriter() = default;

int TransactionStatusWriter::write(const QString &Status, const QString &Message, qint64 RowId, int BatchFileNo)
{
    m_query->setParam(QStringLiteral("ST"), Status);
    m_query->setParam(QStringLiteral("TM"), Message);
    m_query->setParam(QStringLiteral("SYSID"), RowId);
    m_query->setParam(QStringLiteral("BN"), BatchFileNo);
    return m_query->executeNonQuery();
}

int SetTransactionStatusById(const QString &Table, const QString &Status, const QString &Message, bool ClearBatch,
                             qint64 RowId, int BatchFileNo, db::Transaction *Transaction)
{
    // The writer lives for this one call, so its statement is set up again each time; a loop over
    // many rows should keep one TransactionStatusWriter instead.
    if (Transaction)
        return TransactionStatusWriter(Table, ClearBatch, *Transaction).write(Status, Message, RowId, BatchFileNo);
    int affected = 0;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        affected = TransactionStatusWriter(Table, ClearBatch, t).write(Status, Message, RowId, BatchFileNo);
    });
    return affected;
}

// The where clause tests the values from before the update, so clearing BATCHFILENO in the same
// statement is fine. Afterwards the rows meet both conditions of MarkTransactionsSent and can join
// a new batch.
int ResetInvalidTransactions(const QString &Table, int BatchFileNo, db::Transaction *Transaction)
{
    return writeStatement(QStringLiteral("update ") + checkedFinancialTable(Table)
                              + QStringLiteral(" set TRANSACTIONSTATUS=:ST\n,TRANSACTIONMESSAGE=:TM\n,BATCHFILENO=null\n"
                                               "where BATCHFILENO=:BATCHFILENO\nand TRANSACTIONSTATUS=:TS"),
                          {{QStringLiteral("ST"), kReadyToSend},
                           {QStringLiteral("TM"), QString()},
                           {QStringLiteral("BATCHFILENO"), BatchFileNo},
                           {QStringLiteral("TS"), kTransactionInvalid}},
                          Transaction);
}

bool SetFinancialBatchFileStatus(const QString &Status, int BatchFileNo, db::Transaction *Transaction)
{
    // "is distinct from" counts null as an ordinary value, where <> would give unknown and skip a
    // batch without a status. So null becomes "Batch Failed", while a succeeded batch matches no
    // row and the answer is false, as it is for an unknown batch number.
    QString sql = QStringLiteral("update FINANCIALBATCHFILES set BATCHFILESTATUS=:ST\nwhere BATCHFILENO=:BN");
    // A new batch has no status yet: it can fail like any other.
    if (Status == kBatchFailed)
        sql += QStringLiteral(" and BATCHFILESTATUS is distinct from 'Batch Succeeded'");
    return writeStatement(sql, {{QStringLiteral("ST"), Status}, {QStringLiteral("BN"), BatchFileNo}}, Transaction) > 0;
}

// Batches 12 and 15 give 2 and "12,15". The select has no order by, so the sequence of the numbers
// is not guaranteed; without failures List is emptied and the answer is 0.
int GetFailedBatches(QString &List)
{
    List.clear();
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                QStringLiteral("select BATCHFILENO from FINANCIALBATCHFILES where BATCHFILESTATUS='Batch Failed'"),
                core::companyReadTransaction());
    q.execute();
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    List = numbers.join(QLatin1Char(','));
    return int(numbers.size());
}

bool FindFirstInvalidTransactionTable(QString &Table, int BatchFileNo)
{
    for (const QString &table : FinancialTableNames())
        if (batchHasInvalidRow(table, BatchFileNo)) {
            Table = table;
            return true;
        }
    return false;
}

// Unlike FindFirstInvalidTransactionTable this queries each table without stopping early, and it
// replaces List even when nothing is found.
void ListInvalidTransactionTables(QString &List, int BatchFileNo)
{
    QStringList tables;
    for (const QString &table : FinancialTableNames())
        if (batchHasInvalidRow(table, BatchFileNo))
            tables << table;
    List = tables.join(QLatin1Char(','));
}

void ResetBatchToReadyToSend(const QString &BatchFileNo)
{
    // With no transaction passed, each table's update commits by itself. The supplier rows keep
    // their batch number, so MarkTransactionsSent does not take them into a new batch.
    for (const QString &table : kPostingTables)
        writeStatement(QStringLiteral("update ") + table
                           + QStringLiteral(" set TRANSACTIONSTATUS=:ST\nwhere BATCHFILENO=:BATCHFILENO"),
                       {{QStringLiteral("ST"), kReadyToSend}, {QStringLiteral("BATCHFILENO"), BatchFileNo}}, nullptr);
}

} // namespace invoicing
