#pragma once
// Errors of the data layer, classified from the server's status vector so that
// callers can react to the kind (retry a conflict, report a lost connection)
// without parsing message texts.

#include <QString>
#include <QVector>
#include <stdexcept>

namespace db {

enum class ErrorKind {
    Deadlock,        // deadlock detected while waiting
    UpdateConflict,  // update conflicts with a concurrent update
    LockConflict,    // lock conflict on no-wait transaction
    LostConnection,  // network error, shutdown, connection lost
    Unique,          // unique / primary key violation
    ForeignKey,      // foreign key violation
    Check,           // check constraint, validation, domain rule
    Security,        // no permission, bad login
    Other
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, const QString &message, QVector<qint64> gdsCodes = {}, int sqlCode = 0);

    ErrorKind kind() const { return m_kind; }
    // True for the three kinds a user may answer by retrying the write.
    bool isConflict() const;
    // The server's message, every line of it.
    const QString &message() const { return m_message; }
    // All ISC codes of the status vector in order; the first is the main one.
    const QVector<qint64> &gdsCodes() const { return m_codes; }
    qint64 gdsCode() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    int sqlCode() const { return m_sqlCode; }
    // The name of the violated constraint or index when the server named one.
    QString constraintName() const;

    static QString kindName(ErrorKind kind);

private:
    ErrorKind m_kind;
    QString m_message;
    QVector<qint64> m_codes;
    int m_sqlCode;
};

// Thrown by a before-event handler (or any routine) to end the operation in
// progress without a message: the silent abort of the screens.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

// Misuse of the layer itself (field not found, dataset not open, bad state).
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

ErrorKind classifyGdsCodes(const QVector<qint64> &codes);

} // namespace db
