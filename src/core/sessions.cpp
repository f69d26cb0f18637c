#include "sessions.h"

#include "core/maindm.h"
#include "core/runstate.h"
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
    // Unless NoAlerts, the user's alert indicators are refreshed and the main
    // window's alert timer started here once alerts are shown.
    Q_UNUSED(NoAlerts);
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
    } catch (const std::exception &) {
        // The database may be gone; the row is harmless to the counts.
    }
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

} // namespace core
