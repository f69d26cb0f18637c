#pragma once
// Private helpers over the Firebird object interface: the master interfaces,
// a status that throws, and the translation of a status vector into DbError.

#include "dberror.h"

#include <firebird/Interface.h>

namespace db {
class Database;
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

// Runs f; a Firebird failure becomes DbError. When the failure is a lost
// connection and a database is given, the database hears of it first.
void reportIfLost(Database *database, const DbError &e);

template <class F>
auto guarded(Database *database, F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        DbError err = makeError(e);
        reportIfLost(database, err);
        throw err;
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
