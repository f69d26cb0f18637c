#pragma once
// Attachments and transactions over the Firebird client's object interface.
//
// A path with no host opens the file embedded; "host:/path" or
// "host/port:/path" reaches a server. Every attachment speaks dialect 3 and
// UTF-8. One Database object belongs to one thread: other threads open their
// own attachment.

#include "dberror.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
}

namespace db {

class Transaction;
class StatementCache;

// A detach that did not end within the database's close limit.
class DetachAbandoned : public UsageError {
public:
    using UsageError::UsageError;
};
class Query;

// What raised a database error: a statement, a procedure call, a dataset
// (whose own statements fail on its behalf), a transaction or the
// connection itself.
enum class ErrorSenderType { Query, Procedure, DataSet, Transaction, Database };

// One error on its way from the layer to the caller, as the database's
// error handler sees it.
struct ErrorEvent {
    const DbError *error = nullptr;
    ErrorSenderType senderType = ErrorSenderType::Database;
    // The dataset, transaction or database; null for a plain statement.
    QObject *sender = nullptr;
    // A statement's or dataset's description (blank for the others).
    QString senderDescription;
    // The name of the component that raised it; blank for the statements
    // that routines create and free on the spot.
    QString raiserName;
    ErrorEventKind kind = ErrorEventKind::Other;
    // What the user would see; the handler may replace it.
    QString message;
    QString serverMessage;
    int sqlCode = 0;
    // Cleared by the handler: the error becomes the silent abort (Abort).
    bool raise = true;
};

struct ServerVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    QString text; // as the server reports it, e.g. "LI-V3.0.11.33637 Firebird 3.0"
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // The connection string: a file path (embedded) or host[/port]:path.
    void setDatabaseName(const QString &name);
    QString databaseName() const { return m_name; }
    // The name as attached (after beforeConnect); the name when not yet.
    QString attachedName() const { return m_attachName.isEmpty() ? m_name : m_attachName; }
    // The login lines in the "name=value" form ("user_name=SYSDBA",
    // "password=…", "sql_role_name=…"); replaced whole.
    void setParams(const QStringList &lines);
    QStringList params() const { return m_params; }
    QString paramValue(const QString &name) const;
    void setParamValue(const QString &name, const QString &value);
    // Client library to load instead of the default (kept for the override
    // file; the default library is linked in).
    void setClientLibrary(const QString &path) { m_clientLibrary = path; }
    QString clientLibrary() const { return m_clientLibrary; }

    static bool isRemotePath(const QString &connectionString);
    // Run after every attach or create of the process, failed ones too, on
    // the attaching thread: the embedded engine, loaded by the first one,
    // puts signal handlers of its own in place then, and the program puts
    // its own back before the attachment is used. Must be safe on any
    // thread.
    static void setAfterAttachHook(void (*hook)());
    // How long opening host[/port]:path waits for the server to answer.
    static constexpr int kDefaultConnectTimeoutSeconds = 15;
    int connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;

    // Runs beforeConnect (which may rewrite the name), attaches, then emits
    // afterConnect. Throws DbError.
    void open();
    // Rolls back active transactions (when force) and detaches. The detach
    // runs on a thread of its own and is waited for closeTimeLimitMs at
    // most: an engine stuck on a damaged file is left to it, the database
    // counts as closed, and DetachAbandoned is thrown.
    void close(bool forceCloseTransactions = true);
    static constexpr int kDefaultCloseTimeLimitMs = 15000;
    int closeTimeLimitMs = kDefaultCloseTimeLimitMs;
    // True once a detach of this process was left unfinished: the engine
    // may never end its work, so the process should end without waiting
    // for it.
    static bool detachAbandoned();
    bool isConnected() const;
    // Creates a new database file (embedded or on a server) and stays
    // attached to it. Throws DbError.
    void createDatabase(int pageSize = 8192);
    // Drops the attached database file.
    void dropDatabase();

    // Asks the server a cheap question; on a lost connection marks the
    // attachment lost, emits connectionLost and returns false.
    bool ping();
    // Called by statements when they meet a lost-connection error.
    void reportLostConnection();
    // Tries to attach again, first after a second at most, then every
    // intervalMs, until it succeeds or stopReconnecting is called; emits
    // reconnected (and afterConnect) on success.
    void reconnectLater(int intervalMs = 5000);
    void stopReconnecting();

    // Stops the statement the attachment runs now, or the next one it
    // starts when none runs: it fails with the server's "operation was
    // cancelled" (DbError::isCancelled), and its transaction is left to be
    // rolled back. The one member another thread may call, for that is its
    // use (a wait form's Escape stops a worker's long procedure); the
    // caller sees to it that the owning thread keeps the attachment open
    // meanwhile. Nothing when not attached.
    void cancelOperation();

    ServerVersion serverVersion() const;
    // Version text of the client library, e.g. "Firebird 3.0".
    QString clientVersion() const;
    int odsMajor() const;
    int odsMinor() const;

    Transaction *defaultTransaction() const { return m_defaultTransaction; }
    void setDefaultTransaction(Transaction *t) { m_defaultTransaction = t; }
    Transaction *defaultUpdateTransaction() const { return m_defaultUpdateTransaction; }
    void setDefaultUpdateTransaction(Transaction *t) { m_defaultUpdateTransaction = t; }

    // The next value of a generator (sequence), by the given step.
    qint64 genId(const QString &generator, qint64 step = 1);

    // Hooks run around connecting; beforeConnect may change the name passed.
    std::function<void(QString &name)> beforeConnect;

    // Every database error raised by a statement, dataset, procedure call,
    // transaction or the connection on this database passes here before it
    // reaches the caller (probes and clean-up after an error excepted).
    std::function<void(ErrorEvent &event)> errorHandler;
    // Throws the error after the handler saw it: as DbError with the message
    // the handler left, or as Abort when the handler cleared raise. A lost
    // connection is reported (connectionLost) after the handler.
    [[noreturn]] void raiseError(const DbError &error);

    Firebird::IAttachment *attachment() const
    {
        assertOwnThread();
        return m_attachment;
    }
    StatementCache &statementCache();

    // How many statements this object has executed and prepared on the
    // server since it was made, over every attachment it held; tests and
    // benchmarks read them to see what a routine costs.
    struct StatementCounts {
        quint64 executed = 0;
        quint64 prepared = 0;
    };
    const StatementCounts &statementCounts() const { return m_counts; }
    void countExecuted() { ++m_counts.executed; }
    void countPrepared() { ++m_counts.prepared; }

    // A debug build stops when a database, its statements or transactions
    // are used on another thread than the one the database lives on: that
    // thread has a session of its own (db::threadSession).
    void assertOwnThread() const;

    // All transactions created on this database (for forced closes).
    QList<Transaction *> transactions() const { return m_transactions; }

signals:
    void afterConnect();
    // Sent while the attachment is still there, before a close or drop, so
    // that event registrations and the like can let go of it.
    void beforeDisconnect();
    void afterDisconnect();
    void connectionLost();
    void reconnected();

private:
    friend class Transaction;
    void attach(bool create, int pageSize);
    void tryReconnect();
    void releaseAttachment(bool serverAlive);
    QString m_name;
    QString m_attachName; // the name after beforeConnect
    QStringList m_params;
    QString m_clientLibrary;
    Firebird::IAttachment *m_attachment = nullptr;
    Transaction *m_defaultTransaction = nullptr;
    Transaction *m_defaultUpdateTransaction = nullptr;
    QList<Transaction *> m_transactions;
    std::unique_ptr<StatementCache> m_cache;
    QTimer m_reconnectTimer;
    int m_reconnectInterval = 5000;
    bool m_lost = false;
    StatementCounts m_counts;
};

enum class Isolation {
    ReadCommittedRecordVersion, // sees the latest committed version
    ReadCommittedNoRecordVersion,
    Snapshot,
    SnapshotTableStability
};

enum class TimeoutAction { None, Commit, CommitRetaining, Rollback, RollbackRetaining };

struct TransactionParams {
    Isolation isolation = Isolation::ReadCommittedRecordVersion;
    bool readOnly = false;
    bool wait = false;      // false: a conflict surfaces at once
    int lockTimeoutSeconds = 0; // with wait: 0 waits for ever
    // The read transaction of the screens.
    static TransactionParams read();
    // The write transaction of the screens: read committed, no wait.
    static TransactionParams write();
    // A write transaction that waits at most Seconds for a row another
    // transaction holds, then fails with a conflict.
    static TransactionParams writeWaiting(int Seconds);
};

class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Database *database, TransactionParams params = TransactionParams::write(),
                         QObject *parent = nullptr);
    ~Transaction() override;

    Database *database() const { return m_database; }
    const TransactionParams &params() const { return m_params; }
    void setParams(const TransactionParams &p) { m_params = p; }

    void start();
    // Starts when not active; the usual call before using the transaction.
    void ensureStarted();
    bool inTransaction() const { return m_handle != nullptr; }
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // After this long without a commit or rollback the action runs (0: never).
    // Pending writes are never undone by it: a rollback action commits
    // them instead, and no action runs while a unit of work is open.
    void setTimeout(int ms, TimeoutAction action);
    int timeout() const { return m_timeoutMs; }
    TimeoutAction timeoutAction() const { return m_timeoutAction; }

    // Run before every statement executed in this transaction, before the
    // statement is prepared (the hook may prepare it to look at it); it may
    // throw (DbError or Abort) to stop it, or change its text, which keeps
    // the values of its parameters. The write transaction's data triggers
    // hang here.
    std::function<void(Query &query)> beforeExecute;

    // The writes executed since the last commit (statement texts, oldest
    // first); a rollback logs them as what it discarded.
    QStringList pendingWrites() const { return m_pendingWrites; }
    bool hasPendingWrites() const { return !m_pendingWrites.isEmpty(); }
    void notePendingWrite(const QString &sql);
    // Work that would commit or roll this transaction back on its own (a
    // post that commits at once, an auto-committed statement, a unit of
    // work) owns only what it writes: with writes of other work pending it
    // is refused (UsageError naming them) before anything is written.
    // what: who is refused ("A unit of work").
    void refuseOthersWrites(const QString &what) const;

    // A unit of work is open on this transaction: posts and statements
    // join it and nothing commits before the unit does.
    bool inUnitOfWork() const { return m_unitDepth > 0; }

    // A number for the current run of the transaction (from start to the
    // end that is not retaining), unique in the process; 0 when not active.
    quint64 serial() const { return m_serial; }
    // The active transaction whose run has that number, or null.
    static Transaction *bySerial(quint64 serial);

    Firebird::ITransaction *handle();   // starts when needed
    Firebird::ITransaction *rawHandle() const { return m_handle; }
    // Drops the handle without talking to the server (lost connection).
    void forget();

signals:
    void started();
    // Just before a commit or rollback that ends the transaction (not a
    // retaining one): what was fetched in it and is still to be read (the
    // blobs of datasets) is read now.
    void aboutToEnd();
    void committed();
    void rolledBack();

private:
    friend class Database;
    friend class UnitOfWork;
    void touch();
    void endTransaction(bool commit, bool retaining);
    void runTimeoutAction();
    void endRun();
    Database *m_database;
    TransactionParams m_params;
    Firebird::ITransaction *m_handle = nullptr;
    int m_timeoutMs = 0;
    TimeoutAction m_timeoutAction = TimeoutAction::None;
    QTimer m_timer;
    QStringList m_pendingWrites;
    quint64 m_serial = 0;
    int m_unitDepth = 0;
    // An inner unit failed: the work of the outer one is gone with it.
    bool m_unitFailed = false;
};

// One routine's writes as one: a record and its dependants, a document's
// header and lines. Opened on a write transaction, it makes the posts of
// datasets and the statements run in that transaction join it instead of
// committing each on its own; commit() commits them once. A unit left
// without commit() (an error escaped) rolls everything back. A unit opened
// inside another on the same transaction joins the outer one: only the
// outer commit commits, and a failed inner unit fails the outer one. A unit
// owns only its own work: an outermost unit refuses to start (UsageError)
// on a transaction that already holds pending writes, so that its rollback
// never undoes what others wrote.
//
//     db::UnitOfWork unit(dm->WriteTransaction);
//     entry.deleteRecord();                 // joins
//     db::execSql(database, "delete from ITEMUNITS …", key, unit.transaction());
//     unit.commit();
class UnitOfWork {
public:
    explicit UnitOfWork(Transaction *transaction);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    Transaction *transaction() const { return m_transaction; }
    bool isOutermost() const { return m_outermost; }
    // Commits the work (the outermost unit) or leaves it to the outer
    // unit. Throws DbError when the commit fails (everything is rolled
    // back then), UsageError when an inner unit failed.
    void commit();
    // Undoes everything now (logged with what was discarded).
    void rollback();

private:
    Transaction *m_transaction;
    bool m_outermost = false;
    bool m_done = false;
};

// Runs fn in a transaction of its own, committed when fn returns and rolled
// back when it throws (the exception goes on).
void runInOwnTransaction(Database &database, const std::function<void(Transaction &)> &fn,
                         TransactionParams params = TransactionParams::write());

} // namespace db
