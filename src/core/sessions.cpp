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

int CountDatabaseUsers(bool ExcludeServiceSessions)
{
    TdmModule *dm = dmModule();
    db::Database &database = *dm->IBDatabase;
    // Read in a transaction of its own, so the counts are the server's now.
    db::Transaction read(&database, db::TransactionParams::read());
    int count = db::selectValue(database,
                                // The server's own attachments do not count; an embedded
                                // attachment (no protocol) names no remote process.
                                QStringLiteral("select count(MON$ATTACHMENT_ID) as cnt from MON$ATTACHMENTS "
                                               "where MON$USER<>:MONUSER and MON$SYSTEM_FLAG = 0 "
                                               "and (coalesce(MON$REMOTE_PROCESS, '') not Containing :EXCLUDEDEXE) "
                                               "and (coalesce(MON$REMOTE_PROCESS, '') not Containing :EXCLUDEDEXE2) "
                                               "and (MON$REMOTE_PROCESS is not null or MON$REMOTE_PROTOCOL is null)"),
                                {{QStringLiteral("MONUSER"), QStringLiteral("REPORTING")},
                                 {QStringLiteral("EXCLUDEDEXE"), QStringLiteral("tarvaneapi.exe")},
                                 {QStringLiteral("EXCLUDEDEXE2"), QStringLiteral("datascreens.exe")}},
                                &read)
                    .toInt();
    if (db::selectValue(database,
                        QStringLiteral("select count(MON$ATTACHMENT_ID) as cnt from MON$ATTACHMENTS "
                                       "where MON$REMOTE_PROCESS Containing :INCLUDEDEXE2"),
                        {{QStringLiteral("INCLUDEDEXE2"), QStringLiteral("datascreens.exe")}}, &read)
            .toInt()
        > 0)
        ++count;
    if (ExcludeServiceSessions) {
        QList<qint64> attachments;
        {
            db::Query q(&database, QStringLiteral("select MON$ATTACHMENT_ID from MON$ATTACHMENTS"), &read);
            q.execute();
            while (q.next())
                attachments << q.value(0).toLongLong();
        }
        for (qint64 id : std::as_const(attachments)) {
            const QString type = db::selectValue(database,
                                                 QStringLiteral("select SESSIONTYPE from USERLOG where CONNECTIONID=:CONNECTIONID"),
                                                 {{QStringLiteral("CONNECTIONID"), id}}, &read)
                                     .toString();
            if (type == QLatin1String("Queue Services") || type == QLatin1String("Web Services")
                || type == QLatin1String("Script"))
                --count;
        }
    }
    read.commit();
    return count;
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
