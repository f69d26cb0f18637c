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
    // The statement ran in a transaction that had ended (the server's
    // invalid transaction handle).
    bool isTransactionNotActive() const;
    // The statement was stopped by a cancel of its attachment
    // (Database::cancelOperation).
    bool isCancelled() const;
    // What the user sees: the server's message, every line of it, unless
    // the database's error handler composed a shorter one.
    const QString &message() const { return m_message; }
    // The server's own message, whatever the handler made of it.
    const QString &serverMessage() const { return m_serverMessage.isNull() ? m_message : m_serverMessage; }
    // True once the error went through its database's error handler, which
    // it then passes only once however many layers it travels through.
    bool handled() const { return m_handled; }
    // The same error after the handler let it go on, with the message the
    // handler composed.
    DbError handledWith(const QString &message) const;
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
    QString m_serverMessage;
    QVector<qint64> m_codes;
    int m_sqlCode;
    bool m_handled = false;
};

// The kinds the database's error handler tells apart, in its order: an
// exception raised by a stored procedure or trigger, a foreign key, a lost
// connection, a refused permission or login, a check rule, a unique key,
// and everything else (conflicts and deadlocks among them).
enum class ErrorEventKind { NoError, Exception, ForeignKey, LostConnection, Security, Check, Unique, Other };

ErrorEventKind errorEventKind(const DbError &error);
// The message a user is shown for an error of that kind: for an exception
// the exception's own text (without the "exception N", its name and the
// procedure trace), otherwise the server's message.
QString composedMessage(const DbError &error, ErrorEventKind kind);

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

// A value that cannot be read as the field's type (letters for a number, a
// date that does not exist). The message names the dataset and field for
// the log; userMessage is what a user is shown.
class ValueError : public UsageError {
public:
    // SmallerNumber: a number, but past what the field holds.
    enum class Expected { Number, Date, Time, SmallerNumber, Other };
    ValueError(const QString &message, Expected expected, const QString &typed)
        : UsageError(message), m_expected(expected), m_typed(typed)
    {
    }
    Expected expected() const { return m_expected; }
    QString userMessage() const;

private:
    Expected m_expected;
    QString m_typed;
};

ErrorKind classifyGdsCodes(const QVector<qint64> &codes);

// The server's status code for a statement in a transaction that ended
// (isc_bad_trans_handle), for callers that make such an error.
constexpr qint64 kGdsInvalidTransactionHandle = 335544332;

} // namespace db
