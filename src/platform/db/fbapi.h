#pragma once
// Private helpers over the Firebird object interface: the master interfaces,
// a status that throws, and the translation of a status vector into DbError.

#include "dberror.h"

#include <firebird/Interface.h>

class QObject;

namespace db {
class Database;
class Query;
}

namespace db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A ThrowStatusWrapper that owns its status object; pass it as &status.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

DbError makeError(const Firebird::IStatus *status);
DbError makeError(const Firebird::FbException &e);
DbError clientError(ErrorKind kind, qint64 gdsCode, const QString &message);

void reportIfLost(Database *database, const DbError &e);

// The component at work on this thread, innermost last: the database's
// error handler names it as the raiser of an error met meanwhile.
class SenderScope {
public:
    explicit SenderScope(const Query *query);
    // A transaction, or a dataset failing outside its statements.
    explicit SenderScope(QObject *component);
    ~SenderScope();
    SenderScope(const SenderScope &) = delete;
    SenderScope &operator=(const SenderScope &) = delete;
};

struct Sender {
    const Query *query = nullptr;
    QObject *component = nullptr;
};
// The innermost component at work; both null when none.
Sender currentSender();

// While one lives on this thread, errors skip the error handler: probes of
// the connection, retries of a reconnection, and the clean-up after an
// error (whose own failure the caller swallows).
class HandlerPause {
public:
    HandlerPause();
    ~HandlerPause();
    HandlerPause(const HandlerPause &) = delete;
    HandlerPause &operator=(const HandlerPause &) = delete;
    static bool active();
};

// Runs f; a Firebird failure becomes DbError and, like any DbError raised
// inside f, goes through the database's error handler (raiseError) unless
// it went through it already. Without a database it is thrown as it is.
[[noreturn]] void throwThroughHandler(Database *database, const DbError &e);

template <class F>
auto guarded(Database *database, F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        throwThroughHandler(database, makeError(e));
    } catch (const DbError &e) {
        if (e.handled())
            throw;
        throwThroughHandler(database, e);
    }
}

// An xpb builder released on scope exit.
class Xpb {
public:
    Xpb(unsigned kind, const unsigned char *buffer = nullptr, unsigned length = 0);
    ~Xpb();
    Firebird::IXpbBuilder *operator->() { return m_builder; }
    unsigned length();
    const unsigned char *buffer();

private:
    Status m_status;
    Firebird::IXpbBuilder *m_builder = nullptr;
};

// Releases a reference-counted interface and clears the pointer.
template <class T>
void releaseAndClear(T *&p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// A blob's content, read whole.
QByteArray readBlob(Database *database, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                    const ISC_QUAD &id);
// Creates a blob with the given content and returns its id.
ISC_QUAD writeBlob(Database *database, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   const QByteArray &data);

} // namespace db::fb
