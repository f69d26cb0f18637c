#include "sessions.h"

#include "core/alerts.h"
#include <QCoreApplication>
#include "core/messagedialog.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <atomic>

namespace core {

int GetCurrentConnectionID()
{
    TdmModule *dm = dmModule();
    return db::selectValue(*dm->IBDatabase, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), {},
                           dm->ReadTransaction)
        .toInt();
}

QString CurrentSessionType()
{
    const RunState &r = run();
    if (r.WebServiceMode)
        return QStringLiteral("Web Services");
    if (r.QueueServiceMode)
        return QStringLiteral("Queue Services");
    if (r.ScriptMode)
        return QStringLiteral("Script");
    return QStringLiteral("Tarvane User");
}

void LogUserSession(const QString &UserName, bool NoAlerts)
{
    TdmModule *dm = dmModule();
    // A run told to stop writes no session row: its end might not get to
    // remove it.
    if (TerminationRequested())
        return;
    // Every workstation attaches as the same database user: the audit
    // columns learn who works through this session value.
    db::selectValue(*dm->IBDatabase,
                    QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', :USERNAME) "
                                   "from RDB$DATABASE"),
                    {{QStringLiteral("USERNAME"), UserName}}, dm->ReadTransaction);
    run().UserConnectionID = GetCurrentConnectionID();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("insert into USERLOG (USERNAME,SESSIONTYPE) values(:USERNAME,:SESSIONTYPE)"),
                    {{QStringLiteral("USERNAME"), UserName}, {QStringLiteral("SESSIONTYPE"), CurrentSessionType()}},
                    &t);
    });
    if (!NoAlerts) {
        RefreshAlertIndicators(true);
        StartAlertTimer();
    }
}

namespace {

void sendEvent(const QString &name)
{
    TdmModule *dm = dmModule();
    // The server posts the event when this transaction commits.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("execute procedure SEND_EVENT(:event_name)"),
                    {{QStringLiteral("event_name"), name}}, &t);
    });
}

} // namespace

void SendGetUsersEvent()
{
    sendEvent(QStringLiteral("GETUSERS"));
}

void SendRemoveUserEvent()
{
    sendEvent(QStringLiteral("REMOVEUSER"));
}

void AddUserConnection()
{
    TdmModule *dm = dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("insert into USERCONNECTIONS (USERNAME,COMPUTERNAME) values (:USERNAME,:COMPUTERNAME)"),
                    {{QStringLiteral("USERNAME"), run().CurrentUserName},
                     {QStringLiteral("COMPUTERNAME"), GetWorkstationName(false)}},
                    &t);
    });
}

bool CheckUserRemovalRequested()
{
    TdmModule *dm = dmModule();
    const bool marked = db::selectValue(*dm->IBDatabase,
                                        QStringLiteral("select SYSUNIQUEID from USERCONNECTIONS "
                                                       "where CONNECTIONID=:CONNECTIONID and REMOVEUSER=1"),
                                        {{QStringLiteral("CONNECTIONID"), GetCurrentConnectionID()}},
                                        dm->ReadTransaction)
                            .isValid();
    if (marked) {
        // Asked to leave by an administrator: the run ends as when its
        // window is closed, without questions, and reports no failure.
        run().ScriptCloseRequested = true;
        if (QCoreApplication::instance())
            QCoreApplication::exit(0);
    }
    return marked;
}

bool IsProcessPathConnected(const QString &ProcessPath)
{
    TdmModule *dm = dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select SYSUNIQUEID from USERCONNECTIONS where PROCESSPATH=:PROCESSPATH"),
                           {{QStringLiteral("PROCESSPATH"), ProcessPath}}, dm->ReadTransaction)
        .isValid();
}

void UpdateUserConnection(qint64 ConnectionID, const QString &ProcessPath)
{
    TdmModule *dm = dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("execute procedure UPDATE_EACHUSERCONNECTION(:THEID, :THEPROCESSPATH)"),
                    {{QStringLiteral("THEID"), ConnectionID}, {QStringLiteral("THEPROCESSPATH"), ProcessPath}}, &t);
    });
}

void RemoveUserSession(const QString &UserName)
{
    TdmModule *dm = dmModule();
    if (!dm || !run().DatabaseConnected || !dm->IBDatabase->isConnected())
        return;
    try {
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
            db::execSql(*dm->IBDatabase,
                        QStringLiteral("delete from USERLOG where USERNAME=:USERNAME and CONNECTIONID=:CONNECTIONID"),
                        {{QStringLiteral("USERNAME"), UserName},
                         {QStringLiteral("CONNECTIONID"), run().UserConnectionID}},
                        &t);
        });
        // The run has no session row now; a row written later names its
        // own connection.
        run().UserConnectionID = 0;
    } catch (const std::exception &) {
        // The database may be gone; the row is harmless to the counts.
    }
}

void RenewUserSession(const QString &UserName, bool NoAlerts)
{
    if (run().UserConnectionID != 0)
        RemoveUserSession(UserName);
    LogUserSession(UserName, NoAlerts);
}

bool IsGlobalNameChangeRunning()
{
    TdmModule *dm = dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 SYSUNIQUEID from USERLOG where USERNAME=:USERNAME and "
                                          "CONNECTIONID=:CONNECTIONID"),
                           {{QStringLiteral("USERNAME"), QStringLiteral("GLOBALNAMECHANGE")},
                            {QStringLiteral("CONNECTIONID"), -999}},
                           dm->ReadTransaction)
        .isValid();
}

namespace {

// The connection of this run's main data module, for the attachments the
// run's other threads make.
std::atomic<qint64> g_mainConnection{0};

const char kSessionOf[] = "TVN_SESSIONOF";

// A thread's own attachment (a web request's credential check, the script
// worker, background posting) names the run's main connection, so that the
// count of users sees one run, not one user per attachment.
void markSessionAttachment(db::Database &database)
{
    const qint64 main = g_mainConnection.load();
    if (main <= 0)
        return;
    db::selectValue(database,
                    QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', '%1', :MAINCONNECTION) from RDB$DATABASE")
                        .arg(QLatin1String(kSessionOf)),
                    {{QStringLiteral("MAINCONNECTION"), QString::number(main)}}, database.defaultTransaction());
}

bool processContains(const QString &process, const char *name)
{
    return process.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// The data-screens edition by its program: the other platform's file name
// anywhere in the path, or our own program name.
bool isDataScreensProcess(const QString &process)
{
    return processContains(process, "datascreens.exe") || IsDataScreensExecutable(process);
}

bool isApiProcess(const QString &process)
{
    return processContains(process, "tarvaneapi.exe")
        || QFileInfo(process).fileName().compare(QLatin1String("tarvaneapi"), Qt::CaseInsensitive) == 0;
}

bool isServiceSessionType(const QString &type)
{
    return type == QLatin1String("Queue Services") || type == QLatin1String("Web Services")
        || type == QLatin1String("Script");
}

} // namespace

void NoteMainConnection(qint64 ConnectionID)
{
    g_mainConnection = ConnectionID;
    db::Session::setOpenedHook(markSessionAttachment);
}

int CountAttachedUsers(const QList<MonitoredAttachment> &Attachments, const QHash<qint64, QString> &SessionTypes,
                       bool ExcludeServiceSessions)
{
    QSet<qint64> live;
    for (const MonitoredAttachment &a : Attachments)
        live.insert(a.id);
    int count = 0;
    bool dataScreens = false;
    for (const MonitoredAttachment &a : Attachments) {
        if (isDataScreensProcess(a.process))
            dataScreens = true;
        // The server's own attachments and the reporting login are nobody;
        // an embedded attachment (no protocol) names no remote process.
        if (a.system || a.user.compare(QLatin1String("REPORTING"), Qt::CaseInsensitive) == 0
            || isApiProcess(a.process) || isDataScreensProcess(a.process)
            || (a.process.isEmpty() && a.remote))
            continue;
        // Another attachment of a run that is attached: that run counts by
        // its main connection.
        if (a.sessionOf > 0 && a.sessionOf != a.id && live.contains(a.sessionOf))
            continue;
        if (ExcludeServiceSessions && isServiceSessionType(SessionTypes.value(a.id)))
            continue;
        ++count;
    }
    // All data-screens copies together are one user.
    return count + (dataScreens ? 1 : 0);
}

int CountDatabaseUsers(bool ExcludeServiceSessions)
{
    TdmModule *dm = dmModule();
    db::Database &database = *dm->IBDatabase;
    // Read in a transaction of its own, so the counts are the server's now.
    db::Transaction read(&database, db::TransactionParams::read());
    QList<MonitoredAttachment> attachments;
    {
        db::Query q(&database,
                    QStringLiteral("select a.MON$ATTACHMENT_ID, a.MON$USER, a.MON$REMOTE_PROCESS, a.MON$REMOTE_PROTOCOL, "
                                   "a.MON$SYSTEM_FLAG, (select first 1 c.MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES c "
                                   "where c.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID and c.MON$VARIABLE_NAME = :SESSIONOF) "
                                   "from MON$ATTACHMENTS a"),
                    &read);
        q.setParam(QStringLiteral("SESSIONOF"), QLatin1String(kSessionOf));
        q.execute();
        while (q.next()) {
            MonitoredAttachment a;
            a.id = q.value(0).toLongLong();
            a.user = q.value(1).toString().trimmed();
            a.process = q.value(2).toString().trimmed();
            a.remote = !q.value(3).isNull();
            a.system = q.value(4).toInt() != 0;
            a.sessionOf = q.value(5).toString().trimmed().toLongLong();
            attachments << a;
        }
    }
    QHash<qint64, QString> types;
    if (ExcludeServiceSessions) {
        db::Query q(&database, QStringLiteral("select CONNECTIONID, SESSIONTYPE from USERLOG"), &read);
        q.execute();
        while (q.next())
            types.insert(q.value(0).toLongLong(), q.value(1).toString().trimmed());
    }
    read.commit();
    return CountAttachedUsers(attachments, types, ExcludeServiceSessions);
}

bool CheckExclusiveDatabaseUse(bool ShowMessage)
{
    const int users = CountDatabaseUsers(true);
    if (users != 1 && ShowMessage)
        core::ShowMessageDialog(QStringLiteral("This screen or action requires exclusive use of the database, "
                                                 "please log out other users and try again"),
                                  core::MsgKind::Information, ui::BtnOK);
    return users == 1;
}

} // namespace core
