/*
 * Manages a Firebird attachment, the transactions on it and nested units of work. Transactions
 * register with their database when constructed, and each start gives a fresh serial number under
 * which a process-wide table finds the running transaction. Closing goes in a fixed order: cached
 * statements, then transactions, then the attachment. After a lost connection the handles are
 * dropped locally instead, listeners are told, and a timer can attach again. Units of work count
 * their depth on the transaction, so that only the outermost one commits. Transactions and the
 * statement cache assert the thread that made the database; cancelling is meant to come from
 * another.
 */
#include "database.h"

#include "dataset.h"
#include "decimal.h"
#include "fbapi.h"
#include "query.h"
#include "sqltext.h"
#include "statementcache.h"

#include <QDebug>
#include <atomic>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QRegularExpression>
#include <ibase.h>

namespace db {

namespace {

// Reads the part of an info answer after the item code: a two-byte length, then an integer of that
// many bytes, both with the low byte first. The bytes 04 00 0D 00 00 00 give length 4 and value
// 13.
int infoInt(const unsigned char *p)
{
    const int len = isc_vax_integer(reinterpret_cast<const char *>(p), 2);
    return isc_vax_integer(reinterpret_cast<const char *>(p + 2), short(len));
}

// The two nextWord calls depend on their order, which && guarantees: the second reads on from
// where the first stopped. EXECUTE BLOCK therefore gives false.
bool isProcedureCall(const QString &sql)
{
    SqlScanner s(sql);
    return s.nextWord() == QLatin1String("EXECUTE") && s.nextWord() == QLatin1String("PROCEDURE");
}

std::atomic<void (*)()> g_afterAttachHook{nullptr};
// Set by a close that gave up waiting and not cleared again, so it holds for the rest of the
// process.
std::atomic<bool> g_detachAbandoned{false};

// Detaches on a thread of its own and waits limitMs at most for it; false
// when it has not ended by then (the thread is left to finish alone).
// failure holds the error of a detach that ended with one.
bool detachWithin(Firebird::IAttachment *attachment, int limitMs, std::optional<DbError> &failure)
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::optional<DbError> error;
    };
    // Shared between both threads, because after a time-out the detached one still writes its
    // outcome when this function has already returned.
    auto outcome = std::make_shared<Outcome>();
    std::thread([attachment, outcome] {
        std::optional<DbError> error;
        try {
            fb::Status st;
            attachment->detach(&st); // releases on success
        } catch (const Firebird::FbException &e) {
            error = fb::makeError(e);
        }
        // done changes under the lock, so the waiting thread cannot test it, miss the notification
        // and then sleep through to the limit.
        const std::lock_guard lock(outcome->mutex);
        outcome->error = std::move(error);
        outcome->done = true;
        outcome->ended.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    // The predicate covers a detach that ended before the wait began, and also wake-ups without a
    // cause. A limit of zero or less counts as 1 ms.
    if (!outcome->ended.wait_for(lock, std::chrono::milliseconds(qMax(1, limitMs)), [&] { return outcome->done; }))
        return false;
    failure = outcome->error;
    return true;
}

} // namespace

// ---------------------------------------------------------------- Database

void Database::setAfterAttachHook(void (*hook)())
{
    g_afterAttachHook = hook;
}

Database::Database(QObject *parent)
    : QObject(parent)
{
    Decimal::registerMetaType();
    m_reconnectTimer.setSingleShot(false);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &Database::tryReconnect);
}

Database::~Database()
{
    m_reconnectTimer.stop();
    // close throws when the detach fails or is given up, and a destructor must not let that out.
    // After a given-up detach the pointer is already null, so the fallback releases nothing twice.
    try {
        close(true);
    } catch (const std::exception &) {
        releaseAttachment(false);
    }
    // A transaction may outlive its database; with this pointer cleared, its destructor no longer
    // reaches back into the list.
    for (Transaction *t : std::as_const(m_transactions))
        t->m_database = nullptr;
    m_transactions.clear();
    m_cache.reset();
}

void Database::setDatabaseName(const QString &name)
{
    m_name = name;
}

void Database::setParams(const QStringList &lines)
{
    m_params = lines;
}

// The first line whose key matches, in any letter case, wins. Only the key is trimmed:
// "Sql_Role_Name = CLERK" gives " CLERK" with its leading space. An absent name and a line without
// "=" both give a null string, so callers cannot tell them apart.
QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return QString();
}

// Rewrites the first matching line whole, so the key takes the spelling passed here. Later
// duplicates stay but are not seen by paramValue, which stops at the first match.
void Database::setParamValue(const QString &name, const QString &value)
{
    for (QString &line : m_params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    m_params << name + QLatin1Char('=') + value;
}

// The answer decides the default user, the connect time-out and the encoding of the name in
// attach. "srv/3050:/data/a.fdb" has the host part "srv/3050" and is remote; "C:/a.fdb" has a
// single letter there and is local; "data/x/a:b" has two slashes before the colon, fails the
// pattern and is local.
bool Database::isRemotePath(const QString &connectionString)
{
    const QString s = connectionString.trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1Char('/')) || s.startsWith(QLatin1Char('.')))
        return false;
    if (s.startsWith(QLatin1String("inet://"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("inet4://"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("inet6://"), Qt::CaseInsensitive))
        return true;
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString host = s.left(colon);
    if (host.size() == 1 && host[0].isLetter())
        return false; // a drive letter
    // "host" or "host/port": no further slashes before the colon.
    static const QRegularExpression hostRe(QStringLiteral("^[A-Za-z0-9_.\\-\\[\\]]+(/[A-Za-z0-9_\\-]+)?$"));
    return hostRe.match(host).hasMatch();
}

// Works on m_attachName, which the callers set from m_name and hand to beforeConnect first; m_name
// itself is not touched. pageSize matters only when creating, so the others pass 0.
void Database::attach(bool create, int pageSize)
{
    const bool remote = isRemotePath(m_attachName);
    // The embedded engine may put handlers of its own on the terminate
    // signals while it loads; a signal landing before the hook has put the
    // caller's back would meet the engine's. They are held back in this
    // thread (and the threads the engine starts from it) until the hook has
    // run, then delivered to the caller's handler.
    struct AfterAttach {
        sigset_t held {};
        sigset_t previous {};
        bool holding = false;
        // Without a hook nobody would put the handlers back, so the signals are not held at all.
        AfterAttach()
        {
            if (!g_afterAttachHook.load())
                return;
            sigemptyset(&held);
            sigaddset(&held, SIGTERM);
            sigaddset(&held, SIGINT);
            // The whole earlier mask is kept and later restored, so a signal the caller had
            // already blocked stays blocked.
            holding = ::pthread_sigmask(SIG_BLOCK, &held, &previous) == 0;
        }
        // This is a destructor so that an attach that throws also runs the hook and gives the mask
        // back.
        ~AfterAttach()
        {
            if (void (*hook)() = g_afterAttachHook.load())
                hook();
            if (holding)
                ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        }
    } afterAttach;
    fb::guarded(this, [&] {
        fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
        fb::Status st;
        QString user = paramValue(QStringLiteral("user_name"));
        if (user.isEmpty() && !remote)
            user = QStringLiteral("SYSDBA"); // embedded checks no password
        if (!user.isEmpty())
            dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
        const QString password = paramValue(QStringLiteral("password"));
        if (!password.isEmpty())
            dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        const QString role = paramValue(QStringLiteral("sql_role_name"));
        if (!role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, role.toUtf8().constData());
        // "force_write=0|1" sets the file's synchronous-write mode (kept in
        // the file); only a database's maker needs it.
        const QString forceWrite = paramValue(QStringLiteral("force_write"));
        if (!forceWrite.isEmpty())
            dpb->insertInt(&st, isc_dpb_force_write, forceWrite.toInt() != 0 ? 1 : 0);
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, SQL_DIALECT_V6);
        // A server that takes the connection and never answers is given
        // up after this many seconds, not the client's three minutes.
        if (remote && connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeoutSeconds);
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
            dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, SQL_DIALECT_V6);
        }
        // A server is given the name as UTF-8, while a local file name needs the encoding the file
        // system calls expect.
        const QByteArray path = remote ? m_attachName.toUtf8() : QFile::encodeName(m_attachName);
        if (create)
            m_attachment = fb::provider()->createDatabase(&st, path.constData(), dpb.length(), dpb.buffer());
        else
            m_attachment = fb::provider()->attachDatabase(&st, path.constData(), dpb.length(), dpb.buffer());
    });
    // A failed attach has left by exception before this point, so the mark of a lost connection
    // goes only with a new attachment in hand.
    m_lost = false;
}

// Being connected already is no error, and no signal goes out then. After a lost connection the
// old attachment object is still held and has to be released first, or attach would overwrite the
// pointer and leak it.
void Database::open()
{
    if (isConnected())
        return;
    if (m_attachment)
        releaseAttachment(false); // a lost one
    m_attachName = m_name;
    if (beforeConnect)
        beforeConnect(m_attachName);
    attach(false, 0);
    emit afterConnect();
}

// Unlike open, this refuses a live connection: returning quietly would let the caller believe a
// new database had been made.
void Database::createDatabase(int pageSize)
{
    if (isConnected())
        throw UsageError(QStringLiteral("Database %1 is already connected").arg(m_name));
    if (m_attachment)
        releaseAttachment(false);
    m_attachName = m_name;
    if (beforeConnect)
        beforeConnect(m_attachName);
    attach(true, pageSize);
    emit afterConnect();
}

// Ends everything locally, without a detach. Statements and transactions go before the attachment
// because they were made from it. The list of transactions itself stays, so the same objects can
// be started again after a reconnect.
void Database::releaseAttachment(bool serverAlive)
{
    if (m_cache)
        m_cache->invalidate(serverAlive);
    for (Transaction *t : std::as_const(m_transactions))
        if (t->inTransaction())
            t->forget();
    if (m_attachment) {
        m_attachment->release();
        m_attachment = nullptr;
    }
}

void Database::close(bool forceCloseTransactions)
{
    if (!m_attachment)
        return;
    // There is no server left to detach from, so the handles are only released; beforeDisconnect
    // is not sent on this path.
    if (m_lost) {
        releaseAttachment(false);
        emit afterDisconnect();
        return;
    }
    if (!forceCloseTransactions) {
        // Checked first, so that a refused close leaves everything as it was.
        for (Transaction *t : std::as_const(m_transactions))
            if (t->inTransaction())
                throw UsageError(QStringLiteral("Database %1 has active transactions").arg(m_name));
    }
    emit beforeDisconnect();
    if (m_cache)
        m_cache->invalidate(true);
    if (forceCloseTransactions) {
        // While paused, a failing rollback goes straight to the catch below instead of to the
        // error handler.
        fb::HandlerPause pause;
        for (Transaction *t : std::as_const(m_transactions)) {
            if (!t->inTransaction())
                continue;
            // One transaction that cannot be rolled back must not keep the others from ending, so
            // it is forgotten and the loop goes on.
            try {
                t->rollback();
            } catch (const DbError &) {
                t->forget();
            }
        }
    }
    if (!m_attachment)
        return; // the rollback found the connection lost
    std::optional<DbError> failure;
    if (!detachWithin(m_attachment, closeTimeLimitMs, failure)) {
        // The engine keeps the attachment; nothing here touches it again.
        m_attachment = nullptr;
        g_detachAbandoned = true;
        emit afterDisconnect();
        // A limit of 1500 ms reads as 1.5 seconds here. The state is already settled when this is
        // thrown: isConnected is false and the listeners have been told.
        throw DetachAbandoned(QStringLiteral("The database %1 did not close within %2 seconds: the file may be damaged")
                                  .arg(m_name)
                                  .arg(closeTimeLimitMs / 1000.0));
    }
    if (!failure) {
        m_attachment = nullptr; // released by the detach
    } else {
        // Any error but a lost connection leaves the attachment in place: the database still
        // counts as connected and close can be tried again, though the transactions and cached
        // statements are gone.
        if (failure->kind() != ErrorKind::LostConnection)
            throw *failure;
        releaseAttachment(false);
    }
    emit afterDisconnect();
}

bool Database::detachAbandoned()
{
    return g_detachAbandoned;
}

// After a loss the attachment object is held until the next open, close or reconnect releases it,
// so the pointer alone does not mean connected.
bool Database::isConnected() const
{
    return m_attachment != nullptr && !m_lost;
}

// Takes no flag as close does: active transactions are rolled back without asking, since their
// data goes with the file.
void Database::dropDatabase()
{
    if (!isConnected())
        throw UsageError(QStringLiteral("Database %1 is not connected").arg(m_name));
    emit beforeDisconnect();
    if (m_cache)
        m_cache->invalidate(true);
    {
        fb::HandlerPause pause;
        for (Transaction *t : std::as_const(m_transactions)) {
            if (!t->inTransaction())
                continue;
            try {
                t->rollback();
            } catch (const DbError &) {
                t->forget();
            }
        }
    }
    fb::guarded(this, [&] {
        fb::Status st;
        m_attachment->dropDatabase(&st); // releases on success
        // Reached only when the drop succeeded. When it throws, the pointer stays, because the
        // object still has to be released.
        m_attachment = nullptr;
    });
    emit afterDisconnect();
}

bool Database::ping()
{
    if (!isConnected())
        return false;
    try {
        // A probe: its answer is the result, not an error to report.
        fb::HandlerPause pause;
        fb::guarded(this, [&] {
            fb::Status st;
            m_attachment->ping(&st);
        });
    } catch (const DbError &e) {
        // Another error still came back over a working connection, so only a loss counts as a
        // failed probe.
        return e.kind() != ErrorKind::LostConnection;
    }
    return true;
}

void Database::cancelOperation()
{
    // No assertOwnThread: this is called from the thread that waits for
    // the owner's work.
    Firebird::IAttachment *attachment = m_attachment;
    if (!attachment)
        return;
    try {
        fb::Status st;
        // The running call fails in the owner's thread with an error, and the owner handles it
        // there like any other; this thread does not wait for that.
        attachment->cancelOperation(&st, fb_cancel_raise);
    } catch (const Firebird::FbException &) {
        // Nothing to cancel (the work ended meanwhile) is no failure.
    }
}

// Acts once for each loss: m_lost is set before the cache and the transactions are touched, so a
// second report coming from their clean-up returns at the top. The attachment pointer is left set
// for the next open, close or reconnect to release.
void Database::reportLostConnection()
{
    if (!m_attachment || m_lost)
        return;
    m_lost = true;
    if (m_cache)
        m_cache->invalidate(false);
    for (Transaction *t : std::as_const(m_transactions))
        if (t->inTransaction())
            t->forget();
    emit connectionLost();
}

void Database::reconnectLater(int intervalMs)
{
    // The first try comes soon: a user who answered Retry has often got
    // the server back already.
    m_reconnectInterval = qMax(1, intervalMs);
    // With 5000 given, the first tick comes after 1000 ms and tryReconnect then changes to 5000;
    // with 300, each wait is 300 from the start.
    m_reconnectTimer.setInterval(qMin(m_reconnectInterval, 1000));
    m_reconnectTimer.start();
}

void Database::stopReconnecting()
{
    m_reconnectTimer.stop();
}

// Runs on each tick of the repeating timer and leaves it running on failure, so retries go on
// until one succeeds, another call has connected meanwhile, or stopReconnecting is called.
void Database::tryReconnect()
{
    m_reconnectTimer.setInterval(m_reconnectInterval);
    if (isConnected()) {
        m_reconnectTimer.stop();
        return;
    }
    if (m_attachment)
        releaseAttachment(false);
    try {
        // Every tick may fail while the server is away: nobody is told.
        fb::HandlerPause pause;
        m_attachName = m_name;
        if (beforeConnect)
            beforeConnect(m_attachName);
        attach(false, 0);
    } catch (const DbError &) {
        return; // the next tick tries again
    }
    // Stopped before the signals go out: a listener that calls reconnectLater again would
    // otherwise have its new timer stopped here.
    m_reconnectTimer.stop();
    emit reconnected();
    emit afterConnect();
}

// Gives a default value when not connected. When the text does not match the pattern, the numbers
// keep their defaults but the text is still returned.
ServerVersion Database::serverVersion() const
{
    ServerVersion v;
    if (!isConnected())
        return v;
    const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
    unsigned char buffer[512] = {};
    fb::guarded(const_cast<Database *>(this), [&] {
        fb::Status st;
        m_attachment->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    });
    // Another first byte means the answer does not hold the item asked for, and nothing after it
    // may be read as a version.
    if (buffer[0] == isc_info_firebird_version) {
        // item, length, count of strings, then each as length + text; the
        // first is the engine that holds the database.
        const unsigned char *p = buffer + 3;
        // p stands on the count, past the item byte and the two-byte length; p[1] is the length of
        // the first string and p + 2 its text. A length byte is at most 255, so the text ends by
        // byte 260 of the 512.
        if (p[0] > 0) {
            const int len = p[1];
            v.text = QString::fromLatin1(reinterpret_cast<const char *>(p + 2), len);
        }
    }
    static const QRegularExpression re(QStringLiteral("V(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = re.match(v.text);
    if (m.hasMatch()) {
        v.major = m.captured(1).toInt();
        v.minor = m.captured(2).toInt();
        v.release = m.captured(3).toInt();
        v.build = m.captured(4).toInt();
    }
    return v;
}

QString Database::clientVersion() const
{
    const unsigned version = fb::util()->getClientVersion();
    // The minor number is the low byte and the major number stands above it: 0x0102 gives
    // "Firebird 1.2".
    return QStringLiteral("Firebird %1.%2").arg(version >> 8).arg(version & 0xff);
}

// 0 stands for unknown: not connected, or an answer without the item.
int Database::odsMajor() const
{
    if (!isConnected())
        return 0;
    const unsigned char items[] = {isc_info_ods_version, isc_info_end};
    unsigned char buffer[64] = {};
    fb::guarded(const_cast<Database *>(this), [&] {
        fb::Status st;
        m_attachment->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    });
    return buffer[0] == isc_info_ods_version ? infoInt(buffer + 1) : 0;
}

int Database::odsMinor() const
{
    if (!isConnected())
        return 0;
    const unsigned char items[] = {isc_info_ods_minor_version, isc_info_end};
    unsigned char buffer[64] = {};
    fb::guarded(const_cast<Database *>(this), [&] {
        fb::Status st;
        m_attachment->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    });
    return buffer[0] == isc_info_ods_minor_version ? infoInt(buffer + 1) : 0;
}

// Returns the value after the step: a generator at 10 with step 5 gives 15, and step 0 reads it
// unchanged. A rollback does not give numbers back, so gaps are normal.
qint64 Database::genId(const QString &generator, qint64 step)
{
    // GEN_ID takes the name as part of the SQL text and not as a parameter, so it has to be
    // checked before it is pasted in; the step goes as a parameter.
    if (!SqlScanner::isIdentifier(generator))
        throw UsageError(QStringLiteral("Invalid generator name: %1").arg(generator));
    const QString sql =
        QStringLiteral("SELECT GEN_ID(%1, CAST(:STEP AS BIGINT)) FROM RDB$DATABASE").arg(generator);
    auto run = [&](Transaction *t) {
        Query q(this, sql, t);
        q.setParam(QStringLiteral("STEP"), step);
        q.execute();
        if (!q.next())
            throw UsageError(QStringLiteral("Generator %1 gave no value").arg(generator));
        return q.value(0).toLongLong();
    };
    if (Transaction *t = m_defaultTransaction ? m_defaultTransaction : m_defaultUpdateTransaction)
        return run(t);
    // Generators stand outside transactions: any short one will do.
    Transaction own(this, TransactionParams::read());
    own.start();
    const qint64 value = run(&own);
    own.commit();
    return value;
}

// Leaves by exception on every path. The error goes out as it is when it was handled before, no
// handler is set or handlers are paused; Abort goes out when the handler left raise false;
// otherwise the error goes out with the event's message, which the handler may have changed if it
// takes the event by reference.
void Database::raiseError(const DbError &error)
{
    if (error.handled() || !errorHandler || fb::HandlerPause::active()) {
        fb::reportIfLost(this, error);
        throw error;
    }
    ErrorEvent event;
    // Points at the caller's error object, so it is good for the time of the handler call and not
    // for keeping.
    event.error = &error;
    const fb::Sender sender = fb::currentSender();
    if (sender.query) {
        // A query that works for a dataset is reported under the dataset; only a query without one
        // is named itself, as a procedure or a plain query by its first words.
        if (auto *ds = qobject_cast<DataSet *>(sender.query->errorOwner())) {
            event.senderType = ErrorSenderType::DataSet;
            event.sender = ds;
            event.senderDescription = ds->description;
            event.raiserName = ds->objectName();
        } else {
            event.senderType = isProcedureCall(sender.query->sql()) ? ErrorSenderType::Procedure
                                                                    : ErrorSenderType::Query;
            event.senderDescription = sender.query->description;
            event.raiserName = sender.query->name;
        }
    } else if (sender.component) {
        event.senderType = qobject_cast<DataSet *>(sender.component) ? ErrorSenderType::DataSet
                                                                     : ErrorSenderType::Transaction;
        event.sender = sender.component;
        if (auto *ds = qobject_cast<DataSet *>(sender.component))
            event.senderDescription = ds->description;
        event.raiserName = sender.component->objectName();
    } else {
        event.senderType = ErrorSenderType::Database;
        event.sender = this;
        event.raiserName = objectName();
    }
    event.kind = errorEventKind(error);
    event.message = composedMessage(error, event.kind);
    event.serverMessage = error.serverMessage();
    event.sqlCode = error.sqlCode();
    {
        // What the handler itself runs cannot come back to it.
        fb::HandlerPause pause;
        try {
            errorHandler(event);
        } catch (const std::exception &e) {
            qWarning("database error handler failed: %s", e.what());
            // A handler that fails must not swallow the database error, so it is raised whatever
            // the handler had set before.
            event.raise = true;
        }
    }
    // Done before either throw, so whoever catches the exception finds a lost connection already
    // marked.
    fb::reportIfLost(this, error);
    if (!event.raise)
        throw Abort();
    throw error.handledWith(event.message);
}

// Q_ASSERT_X checks only where assertions are compiled in; elsewhere this does nothing, so callers
// cannot rely on it to stop a wrong thread.
void Database::assertOwnThread() const
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "db::Database",
               "used on another thread than the one that made it; that thread needs its own session");
}

// Made on first use, which is why the other methods test m_cache before they touch it.
StatementCache &Database::statementCache()
{
    assertOwnThread();
    if (!m_cache)
        m_cache = std::make_unique<StatementCache>(this);
    return *m_cache;
}

// ---------------------------------------------------------- Transaction

namespace {

// The transactions that are active now, by the serial number of their
// current run: what a blob id fetched in a run needs to be read, and a
// stale id finds nothing (the run ended, or the object is gone).
struct LiveTransactions {
    // The table serves all databases of the process, and their sessions may live on different
    // threads.
    QMutex mutex;
    QHash<quint64, Transaction *> bySerial;
    // Raised before it is handed out, so the first serial is 1 and 0 can mean "no run".
    quint64 next = 0;
};

LiveTransactions &liveTransactions()
{
    static LiveTransactions live;
    return live;
}

// A rollback never goes unseen: the log says what it undid.
void logDiscarded(const Transaction *t, const QStringList &writes)
{
    qWarning().noquote() << QStringLiteral("Transaction %1 rolled back %2 pending write(s): %3")
                                .arg(t->objectName().isEmpty() ? QStringLiteral("(unnamed)") : t->objectName())
                                .arg(writes.size())
                                .arg(writes.join(QStringLiteral(" | ")));
}

} // namespace

TransactionParams TransactionParams::read()
{
    TransactionParams p;
    p.isolation = Isolation::ReadCommittedRecordVersion;
    p.readOnly = true;
    p.wait = false;
    return p;
}

TransactionParams TransactionParams::write()
{
    TransactionParams p;
    p.isolation = Isolation::ReadCommittedRecordVersion;
    p.readOnly = false;
    p.wait = false;
    return p;
}

// With 0 seconds or less the wait has no limit, because start adds the lock time-out only for a
// positive number.
TransactionParams TransactionParams::writeWaiting(int Seconds)
{
    TransactionParams p = write();
    p.wait = true;
    p.lockTimeoutSeconds = Seconds;
    return p;
}

Transaction::Transaction(Database *database, TransactionParams params, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_params(params)
{
    // From here on the database can roll this transaction back or forget it when it closes; the
    // destructor takes it off the list again.
    if (m_database)
        m_database->m_transactions.append(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Transaction::runTimeoutAction);
}

// Harmless when called twice, since the serial is 0 after the first time. The destructor relies on
// that after a rollback that already ended the run.
void Transaction::endRun()
{
    if (!m_serial)
        return;
    LiveTransactions &live = liveTransactions();
    QMutexLocker lock(&live.mutex);
    live.bySerial.remove(m_serial);
    m_serial = 0;
}

// Serials are not reused: a transaction that is started again gets a new number, so an id kept
// from its earlier run gives null and not the wrong run.
Transaction *Transaction::bySerial(quint64 serial)
{
    LiveTransactions &live = liveTransactions();
    QMutexLocker lock(&live.mutex);
    return live.bySerial.value(serial, nullptr);
}

Transaction::~Transaction()
{
    if (m_handle) {
        fb::HandlerPause pause;
        try {
            rollback();
        } catch (const std::exception &) {
            forget();
        }
    }
    endRun();
    // Null when the database was destroyed first. Otherwise the default pointers are cleared too,
    // or genId would run on a deleted object.
    if (m_database) {
        m_database->m_transactions.removeAll(this);
        if (m_database->m_defaultTransaction == this)
            m_database->m_defaultTransaction = nullptr;
        if (m_database->m_defaultUpdateTransaction == this)
            m_database->m_defaultUpdateTransaction = nullptr;
    }
}

void Transaction::start()
{
    if (m_database)
        m_database->assertOwnThread();
    if (m_handle)
        throw UsageError(QStringLiteral("Transaction is already active"));
    if (!m_database || !m_database->isConnected())
        throw UsageError(QStringLiteral("Database %1 is not connected")
                             .arg(m_database ? m_database->databaseName() : QString()));
    // Names this transaction as the sender for as long as the scope lasts, so an error from the
    // start is reported under it.
    fb::SenderScope scope(this);
    fb::guarded(m_database, [&] {
        fb::Xpb tpb(Firebird::IXpbBuilder::TPB);
        fb::Status st;
        tpb->insertTag(&st, m_params.readOnly ? isc_tpb_read : isc_tpb_write);
        switch (m_params.isolation) {
        case Isolation::ReadCommittedRecordVersion:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            break;
        case Isolation::ReadCommittedNoRecordVersion:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_no_rec_version);
            break;
        // Firebird's tag names differ from the ones here: concurrency is the snapshot level,
        // consistency the one that locks whole tables.
        case Isolation::Snapshot:
            tpb->insertTag(&st, isc_tpb_concurrency);
            break;
        case Isolation::SnapshotTableStability:
            tpb->insertTag(&st, isc_tpb_consistency);
            break;
        }
        if (m_params.wait) {
            tpb->insertTag(&st, isc_tpb_wait);
            if (m_params.lockTimeoutSeconds > 0)
                tpb->insertInt(&st, isc_tpb_lock_timeout, m_params.lockTimeoutSeconds);
        } else {
            // A lock conflict then fails at once instead of holding up the caller.
            tpb->insertTag(&st, isc_tpb_nowait);
        }
        m_handle = m_database->attachment()->startTransaction(&st, tpb.length(), tpb.buffer());
    });
    {
        LiveTransactions &live = liveTransactions();
        QMutexLocker lock(&live.mutex);
        // Taken only after the server has started the transaction, so a failed start leaves
        // neither a serial nor an entry in the table.
        m_serial = ++live.next;
        live.bySerial.insert(m_serial, this);
    }
    touch();
    emit started();
}

void Transaction::ensureStarted()
{
    if (!m_handle)
        start();
}

// Ending a transaction that is not active does nothing: there is nothing
// to commit or undo, and screens end transactions defensively.
void Transaction::commit()
{
    endTransaction(true, false);
}

void Transaction::rollback()
{
    endTransaction(false, false);
}

void Transaction::commitRetaining()
{
    endTransaction(true, true);
}

void Transaction::rollbackRetaining()
{
    endTransaction(false, true);
}

// The common path of the four public ends. When the server call throws, this method changes
// neither the handle, the pending list nor the serial afterwards, so the caller can still roll
// back or forget, as UnitOfWork::commit does.
void Transaction::endTransaction(bool commit, bool retaining)
{
    if (!m_handle)
        return;
    if (m_database)
        m_database->assertOwnThread();
    if (!retaining) {
        // Reading what depends on the transaction may fail; the end goes on.
        try {
            emit aboutToEnd();
        } catch (const std::exception &e) {
            qWarning("reading before the end of a transaction failed: %s", e.what());
        }
    }
    // Comes after aboutToEnd, whose listeners may still fetch from these cursors, and before the
    // server call, while the transaction still exists. A retaining end leaves cursors open because
    // the transaction context goes on.
    if (!retaining && m_database && m_database->m_cache)
        m_database->m_cache->closeCursorsOf(this);
    fb::SenderScope scope(this);
    fb::guarded(m_database, [&] {
        fb::Status st;
        if (commit && retaining) {
            m_handle->commitRetaining(&st);
        } else if (commit) {
            m_handle->commit(&st); // releases on success
            m_handle = nullptr;
        } else if (retaining) {
            m_handle->rollbackRetaining(&st);
        } else {
            m_handle->rollback(&st); // releases on success
            m_handle = nullptr;
        }
    });
    if (!commit && !m_pendingWrites.isEmpty())
        logDiscarded(this, m_pendingWrites);
    m_pendingWrites.clear();
    // A retaining end keeps its serial, so blob ids fetched before it still find their
    // transaction.
    if (!m_handle)
        endRun();
    if (m_handle)
        touch();
    else
        m_timer.stop();
    // The signals come last, when handle, serial, list and timer are settled, so a listener may
    // start the transaction again at once.
    if (commit)
        emit committed();
    else
        emit rolledBack();
}

void Transaction::notePendingWrite(const QString &sql)
{
    // The list is for the log: a long batch keeps its first statements and
    // a count.
    constexpr int kKept = 50;
    // Statements 1 to 50 are kept and the 51st becomes the ellipsis; from then on the size is 51,
    // neither branch applies and the list stops growing.
    if (m_pendingWrites.size() < kKept)
        m_pendingWrites << sql.simplified();
    else if (m_pendingWrites.size() == kKept)
        m_pendingWrites << QStringLiteral("…");
}

// Judges by what notePendingWrite recorded: a transaction that is active but has no writes noted
// passes.
void Transaction::refuseOthersWrites(const QString &what) const
{
    if (m_pendingWrites.isEmpty())
        return;
    throw UsageError(QStringLiteral("%1 on a transaction that holds writes of other work: commit or roll them "
                                    "back first (pending: %2)")
                         .arg(what, m_pendingWrites.join(QStringLiteral("; "))));
}

void Transaction::setTimeout(int ms, TimeoutAction action)
{
    m_timeoutMs = qMax(0, ms);
    m_timeoutAction = action;
    if (m_handle)
        touch();
    else
        m_timer.stop();
}

void Transaction::touch()
{
    // The timer is single-shot and starts afresh at each use, so the action comes after a stretch
    // of idleness and not at a total age.
    if (m_timeoutMs > 0 && m_timeoutAction != TimeoutAction::None)
        m_timer.start(m_timeoutMs);
}

void Transaction::runTimeoutAction()
{
    if (!m_handle)
        return;
    // A unit of work ends when its routine says so, never by a clock.
    if (m_unitDepth > 0) {
        // The single-shot timer has just run out; without a new start the transaction would go
        // unwatched once the unit is over.
        touch();
        return;
    }
    // Nobody is asked anything on a time-out, so posted work is kept: a
    // rollback would drop it unseen.
    TimeoutAction action = m_timeoutAction;
    if (!m_pendingWrites.isEmpty()) {
        // Only the effect on the data changes, not whether the transaction goes on: Rollback
        // becomes Commit, and RollbackRetaining becomes CommitRetaining.
        if (action == TimeoutAction::Rollback)
            action = TimeoutAction::Commit;
        else if (action == TimeoutAction::RollbackRetaining)
            action = TimeoutAction::CommitRetaining;
    }
    fb::HandlerPause pause;
    try {
        switch (action) {
        case TimeoutAction::None: break;
        case TimeoutAction::Commit: commit(); break;
        case TimeoutAction::CommitRetaining: commitRetaining(); break;
        case TimeoutAction::Rollback: rollback(); break;
        case TimeoutAction::RollbackRetaining: rollbackRetaining(); break;
        }
    } catch (const DbError &e) {
        // Called from the event loop, where no caller could catch the error, so it ends in the
        // log.
        qWarning("transaction timeout action failed: %s", qPrintable(e.message()));
    }
}

// Starts the transaction when needed and counts as a use for the time-out. The pointer is good
// only until the transaction ends, so ask for it again rather than keep it.
Firebird::ITransaction *Transaction::handle()
{
    if (m_database)
        m_database->assertOwnThread();
    ensureStarted();
    touch();
    return m_handle;
}

// Ends the run on this side only: nothing is sent to the server and no signal goes out. It serves
// where the connection is lost or a rollback has failed, and it leaves the object ready for
// another start.
void Transaction::forget()
{
    if (!m_handle)
        return;
    if (!m_pendingWrites.isEmpty())
        logDiscarded(this, m_pendingWrites);
    m_pendingWrites.clear();
    // Cursors belong to the transaction object, so they are closed before it is released.
    if (m_database && m_database->m_cache)
        m_database->m_cache->closeCursorsOf(this);
    m_handle->release();
    m_handle = nullptr;
    endRun();
    m_timer.stop();
}

void runInOwnTransaction(Database &database, const std::function<void(Transaction &)> &fn,
                         TransactionParams params)
{
    Transaction t(&database, params);
    t.start();
    try {
        fn(t);
        // Inside the try, so that a failed commit is rolled back as well. When fn has ended the
        // transaction itself, this does nothing.
        t.commit();
    } catch (...) {
        fb::HandlerPause pause;
        try {
            t.rollback();
        } catch (const DbError &) {
            t.forget();
        }
        // Passes on the error of fn or of the commit; one from the rollback was dealt with inside
        // and does not take its place.
        throw;
    }
}

// ---------------------------------------------------------- UnitOfWork

UnitOfWork::UnitOfWork(Transaction *transaction) : m_transaction(transaction)
{
    if (!m_transaction)
        throw UsageError(QStringLiteral("A unit of work needs a transaction"));
    // Read before the depth rises: 0 means no unit is open on this transaction, and any higher
    // number makes this an inner one.
    m_outermost = m_transaction->m_unitDepth == 0;
    // A unit's rollback undoes the whole transaction: writes already
    // pending there belong to other work, which would go with it unseen.
    if (m_outermost)
        m_transaction->refuseOthersWrites(QStringLiteral("A unit of work cannot start"));
    // A failure left over from an earlier unit must not make this one's commit fail. An inner unit
    // leaves the flag alone, since it may tell of a sibling that failed.
    if (m_outermost)
        m_transaction->m_unitFailed = false;
    m_transaction->ensureStarted();
    // Raised last, after everything that can throw: a constructor that throws gets no destructor
    // call, and the depth would stay too high for good.
    ++m_transaction->m_unitDepth;
}

UnitOfWork::~UnitOfWork()
{
    if (m_done)
        return;
    // Left without commit: an error escaped, so none of the work stands.
    fb::HandlerPause pause;
    try {
        rollback();
    } catch (const std::exception &e) {
        qWarning("unit of work rollback failed: %s", e.what());
        // Also drops a transaction the server would not roll back, so that the next unit does not
        // start on top of its remains.
        m_transaction->forget();
    }
}

// With an outer and an inner unit, the inner commit takes the depth from 2 to 1 and sends nothing;
// the outer one takes it to 0 and commits for both. Had the inner one rolled back, the outer
// commit would roll back and throw.
void UnitOfWork::commit()
{
    if (m_done)
        return;
    // Set before anything that can throw, so the destructor does not undo the unit a second time
    // or lower the depth again.
    m_done = true;
    --m_transaction->m_unitDepth;
    if (!m_outermost)
        return;
    if (m_transaction->m_unitFailed) {
        m_transaction->m_unitFailed = false;
        // The inner rollback already ended the transaction, but later statements may have started
        // it again; their work goes too, since the whole is to stand or fall together.
        m_transaction->rollback();
        throw UsageError(QStringLiteral("The work was rolled back: a part of it failed"));
    }
    try {
        m_transaction->commit();
    } catch (...) {
        fb::HandlerPause pause;
        try {
            m_transaction->rollback();
        } catch (const DbError &) {
            m_transaction->forget();
        }
        throw;
    }
}

void UnitOfWork::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --m_transaction->m_unitDepth;
    // Noted before the rollback, so the outer unit learns of the failure even when the rollback
    // itself throws.
    if (!m_outermost)
        m_transaction->m_unitFailed = true;
    // An outer unit's other work goes with it: its commit will say so.
    m_transaction->rollback();
}

} // namespace db
