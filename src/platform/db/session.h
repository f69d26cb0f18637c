#pragma once
// A thread's own attachment: a database and its read and write
// transactions. The desktop's main data module holds the session of the
// thread that made it; a web-request, queue or posting thread that calls
// the common routines gets a session of its own the first time it needs
// one, attached to the same company database with the same login, until
// the thread ends it.

#include <memory>

namespace db {

class Database;
class Transaction;

class Session {
public:
    // Attaches to the database that `like` is attached to, with its login
    // (on the calling thread). Throws DbError.
    explicit Session(const Database &like);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Database &database() const { return *m_database; }
    // Runs on every session's new attachment, on the thread that made it,
    // before the session is used: the program tells there whose run the
    // attachment belongs to. An error it throws is its own business.
    static void setOpenedHook(void (*hook)(Database &));
    Transaction *readTransaction() const;
    Transaction *writeTransaction() const;

private:
    std::unique_ptr<Database> m_database;
};

// The calling thread's session to the database `like` is attached to:
// made on first use and kept until endThreadSession.
Session &threadSession(const Database &like);
// Detaches the calling thread's session; a thread that used one calls it
// before it ends (its last objects must go while the thread's own data is
// still there).
void endThreadSession();

} // namespace db
