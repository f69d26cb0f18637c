#include "session.h"

#include "database.h"

#include <QThread>
#include <atomic>

namespace db {

namespace {
std::atomic<void (*)(Database &)> g_openedHook{nullptr};
} // namespace

void Session::setOpenedHook(void (*hook)(Database &))
{
    g_openedHook = hook;
}

Session::Session(const Database &like) : m_database(std::make_unique<Database>())
{
    m_database->setObjectName(QStringLiteral("SessionDatabase"));
    m_database->setDatabaseName(like.attachedName());
    m_database->setParams(like.params());
    m_database->setClientLibrary(like.clientLibrary());
    auto *read = new Transaction(m_database.get(), TransactionParams::read(), m_database.get());
    read->setObjectName(QStringLiteral("SessionReadTransaction"));
    auto *write = new Transaction(m_database.get(), TransactionParams::write(), m_database.get());
    write->setObjectName(QStringLiteral("SessionWriteTransaction"));
    m_database->setDefaultTransaction(read);
    m_database->setDefaultUpdateTransaction(write);
    m_database->open();
    if (void (*hook)(Database &) = g_openedHook.load()) {
        try {
            hook(*m_database);
        } catch (...) {
        }
    }
}

Session::~Session() = default;

Transaction *Session::readTransaction() const
{
    return m_database->defaultTransaction();
}

Transaction *Session::writeTransaction() const
{
    return m_database->defaultUpdateTransaction();
}

namespace {

std::unique_ptr<Session> &sessionSlot()
{
    // Qt's data of the thread is made first, so that it is destroyed after
    // the session when the thread ends (thread-locals go in reverse order).
    QThread::currentThread();
    thread_local std::unique_ptr<Session> session;
    return session;
}

} // namespace

Session &threadSession(const Database &like)
{
    // One per thread. A session to another database than the one asked for
    // (the company changed) is made again.
    std::unique_ptr<Session> &session = sessionSlot();
    if (!session || session->database().databaseName() != like.attachedName() || !session->database().isConnected())
        session = std::make_unique<Session>(like);
    return *session;
}

void endThreadSession()
{
    sessionSlot().reset();
}

} // namespace db
