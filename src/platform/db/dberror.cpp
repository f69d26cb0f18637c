/*
 * Sorts a server's status codes into an error kind and an event kind and picks the text a user is
 * shown. classifyGdsCodes reduces the code vector to one ErrorKind; a DbError carries that kind
 * with the message and the codes, and errorEventKind and composedMessage read them back when the
 * error is reported. handledWith returns a copy with both the composed text and the server's own,
 * so the server's lines stay available afterwards. UsageError and ValueError stand apart and carry
 * no status codes.
 */
#include "dberror.h"

#include <QRegularExpression>
#include <ibase.h>
#include <iberror.h>

namespace db {

// The kind is taken as given and not checked against gdsCodes, so the two agree only if the caller
// derived one from the other. The text is held twice: as UTF-8 for what() and as a QString for
// message().
DbError::DbError(ErrorKind kind, const QString &message, QVector<qint64> gdsCodes, int sqlCode)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_codes(std::move(gdsCodes))
    , m_sqlCode(sqlCode)
{
}

DbError DbError::handledWith(const QString &message) const
{
    DbError e(m_kind, message, m_codes, m_sqlCode);
    // Through serverMessage() and not m_message: on an error handled before, m_message is already
    // a composed text, and the server's lines would be lost.
    e.m_serverMessage = serverMessage();
    e.m_handled = true;
    return e;
}

bool DbError::isConflict() const
{
    return m_kind == ErrorKind::Deadlock || m_kind == ErrorKind::UpdateConflict
        || m_kind == ErrorKind::LockConflict;
}

bool DbError::isTransactionNotActive() const
{
    // The header spells the number out, so its users need no ibase.h; the build stops here if the
    // two ever differ.
    static_assert(kGdsInvalidTransactionHandle == isc_bad_trans_handle);
    return hasCode(isc_bad_trans_handle);
}

bool DbError::isCancelled() const
{
    return hasCode(isc_cancelled);
}

QString DbError::constraintName() const
{
    // The server quotes constraint and index names, except in the CHECK
    // message, which names the constraint bare.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("constraint \"([^\"]+)\"")),
        QRegularExpression(QStringLiteral("index \"([^\"]+)\"")),
        QRegularExpression(QStringLiteral("CHECK constraint ([^\\s\"]+)")),
        QRegularExpression(QStringLiteral("CHECK constraint \"([^\"]+)\"")),
    };
    // The first pattern that matches wins, so a message naming both a constraint and an index
    // gives the constraint.
    for (const QRegularExpression &re : patterns) {
        const QRegularExpressionMatch m = re.match(m_message);
        if (m.hasMatch())
            return m.captured(1);
    }
    return {};
}

QString DbError::kindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Deadlock: return QStringLiteral("Deadlock");
    case ErrorKind::UpdateConflict: return QStringLiteral("UpdateConflict");
    case ErrorKind::LockConflict: return QStringLiteral("LockConflict");
    case ErrorKind::LostConnection: return QStringLiteral("LostConnection");
    case ErrorKind::Unique: return QStringLiteral("Unique");
    case ErrorKind::ForeignKey: return QStringLiteral("ForeignKey");
    case ErrorKind::Check: return QStringLiteral("Check");
    case ErrorKind::Security: return QStringLiteral("Security");
    case ErrorKind::Other: break;
    }
    return QStringLiteral("Other");
}

UsageError::UsageError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString ValueError::userMessage() const
{
    // Trimmed for display; m_typed keeps the text as it was entered.
    const QString typed = m_typed.trimmed();
    switch (m_expected) {
    case Expected::Number: return QStringLiteral("\"%1\" is not a valid number. Please enter a number").arg(typed);
    case Expected::Date: return QStringLiteral("\"%1\" is not a valid date. Please enter a date that exists").arg(typed);
    case Expected::Time: return QStringLiteral("\"%1\" is not a valid time. Please enter a time that exists").arg(typed);
    case Expected::SmallerNumber:
        return QStringLiteral("The number \"%1\" is too large for this field. Please enter a smaller number").arg(typed);
    case Expected::Other: break;
    }
    return QStringLiteral("\"%1\" cannot be taken here").arg(typed);
}

ErrorKind classifyGdsCodes(const QVector<qint64> &codes)
{
    // A conflict arrives as "deadlock" followed by the precise reason, and a
    // lost attachment may carry any other code after it: look for the most
    // telling code anywhere in the vector, by priority.
    static const qint64 lost[] = {
        isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
        isc_shutdown, isc_att_shutdown, isc_conn_lost, isc_net_connect_err,
        isc_net_connect_listen_err, isc_shutinprog, isc_bad_db_handle,
    };
    // Tested before the conflicts, so {isc_deadlock, isc_net_read_err} gives LostConnection:
    // retrying the write cannot help on an attachment that is gone.
    for (qint64 c : lost)
        if (codes.contains(c))
            return ErrorKind::LostConnection;
    if (codes.contains(isc_update_conflict))
        return ErrorKind::UpdateConflict;
    if (codes.contains(isc_lock_conflict) || codes.contains(isc_lock_timeout))
        return ErrorKind::LockConflict;
    // Has to follow the two tests above: {isc_deadlock, isc_update_conflict} has already returned
    // UpdateConflict, and a deadlock code without a more precise reason ends here.
    if (codes.contains(isc_deadlock))
        return ErrorKind::Deadlock;
    if (codes.contains(isc_unique_key_violation) || codes.contains(isc_no_dup))
        return ErrorKind::Unique;
    if (codes.contains(isc_foreign_key))
        return ErrorKind::ForeignKey;
    if (codes.contains(isc_check_constraint) || codes.contains(isc_not_valid)
        || codes.contains(isc_not_valid_for))
        return ErrorKind::Check;
    if (codes.contains(isc_no_priv) || codes.contains(isc_login))
        return ErrorKind::Security;
    return ErrorKind::Other;
}

ErrorEventKind errorEventKind(const DbError &error)
{
    // Two switches, because isc_except is a code and has no ErrorKind of its own: a lost
    // connection has to win over it, and it has to win over the kinds below. A vector with both
    // isc_except and isc_foreign_key is thus an Exception.
    switch (error.kind()) {
    case ErrorKind::LostConnection: return ErrorEventKind::LostConnection;
    default: break;
    }
    if (error.hasCode(isc_except))
        return ErrorEventKind::Exception;
    switch (error.kind()) {
    case ErrorKind::ForeignKey: return ErrorEventKind::ForeignKey;
    case ErrorKind::Security: return ErrorEventKind::Security;
    case ErrorKind::Check: return ErrorEventKind::Check;
    case ErrorKind::Unique: return ErrorEventKind::Unique;
    default: break;
    }
    return ErrorEventKind::Other;
}

QString composedMessage(const DbError &error, ErrorEventKind kind)
{
    const QString &server = error.serverMessage();
    if (kind != ErrorEventKind::Exception)
        return server;
    // One line per code of the status vector: "exception N", the
    // exception's name, its text (one or more lines), then the trace.
    const QStringList lines = server.split(QLatin1Char('\n'));
    const QVector<qint64> &codes = error.gdsCodes();
    const int at = int(codes.indexOf(isc_except));
    if (at < 0)
        return server;
    QStringList text;
    // With equal counts line i belongs to code i, and the codes can mark the end of the text;
    // otherwise the way a line begins has to mark it.
    if (lines.size() != codes.size()) {
        // A trace through a trigger and the procedure it called is one code
        // of several lines: the text ends where the trace begins.
        for (int i = at + 2; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.startsWith(QLatin1String("At procedure ")) || line.startsWith(QLatin1String("At trigger "))
                || line.startsWith(QLatin1String("At function "))
                || line.startsWith(QLatin1String("At block")))
                break;
            text << line;
        }
        const QString joined = text.join(QLatin1Char('\n')).trimmed();
        return joined.isEmpty() ? server : joined;
    }
    for (int i = at + 2; i < lines.size(); ++i) {
        if (codes.at(i) == isc_stack_trace || codes.at(i) == isc_except)
            break;
        text << lines.at(i);
    }
    const QString joined = text.join(QLatin1Char('\n')).trimmed();
    // An exception without a text of its own shows the whole server message, not a blank one.
    return joined.isEmpty() ? server : joined;
}

} // namespace db
