#include "scriptingservices.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace scripting {

bool IsAutomationServerStart()
{
    // The session bus names the bus it started us on in our environment;
    // a program started by hand has no such variable.
    return !qEnvironmentVariableIsEmpty("DBUS_STARTER_BUS_TYPE");
}

void RunCommandLineScript(const QString &parameter)
{
    if (core::TerminationRequested())
        return;
    const bool libraryCall = parameter.toUpper().contains(QLatin1String("SCRIPT_DLL="));
    // The prefix opens the parameter: the name starts at its 12th (8th)
    // character.
    const QString nameOrFile = libraryCall ? parameter.mid(11) : parameter.mid(7);
    const bool isFile = !nameOrFile.isEmpty() && QFileInfo(nameOrFile).isFile();
    RunCustomScript(nameOrFile, isFile, libraryCall, false);
}

bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix)
{
    Q_UNUSED(IsFile);
    Q_UNUSED(LibraryCall);
    Q_UNUSED(HotFix);
    // The script engine runs the stored script or file here once the script
    // host exists. Until then no script runs, and that is recorded as a
    // failure, never reported as success.
    AppendScriptErrorLog(QStringLiteral("[") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         + QStringLiteral("] Script (") + NameOrFile + QStringLiteral(") Failed at: ")
                         + QStringLiteral("Start") + QLatin1Char(' ')
                         + QStringLiteral("The script host is not available"));
    return false;
}

void AppendScriptErrorLog(const QString &line)
{
    QString folder = core::run().AppPath;
    if (folder.isEmpty())
        folder = QFileInfo(core::run().ExecutablePath).absolutePath() + QLatin1Char('/');
    QFile log(folder + QStringLiteral("scripterr.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    log.write((line + QLatin1Char('\n')).toUtf8());
}

int ExecuteSQLStatement(const QString &sql, db::Transaction *transaction, bool UseTransaction,
                        bool WantRowsAffected)
{
    core::TdmModule *dm = core::dmModule();
    db::Database *database = transaction ? transaction->database() : dm->IBDatabase;
    if (!transaction)
        transaction = database->defaultUpdateTransaction();
    db::Query q(database, sql, transaction);
    if (!UseTransaction) {
        q.execute();
        return WantRowsAffected ? q.rowsAffected() : 0;
    }
    transaction->ensureStarted();
    try {
        q.execute();
        const int rows = WantRowsAffected ? q.rowsAffected() : 0;
        transaction->commit();
        return rows;
    } catch (...) {
        if (transaction->inTransaction())
            transaction->rollback();
        throw;
    }
}

void LoadSystemDataScripts()
{
    core::TdmModule *dm = core::dmModule();
    QStringList list;
    db::Query q(dm->IBDatabase, QStringLiteral("Select SCREENNAME,TABLENAME,SQLTYPE,SCRIPTNAME from SYSTEMDATASCRIPTS"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        list << q.value(0).toString() + QLatin1Char(';') + q.value(1).toString() + QLatin1Char(';')
                    + q.value(2).toString() + QLatin1Char('=') + q.value(3).toString();
    dm->ScreenDataScripts = list;
}

void DeleteUserWorkflows(const QString &UserName)
{
    core::TdmModule *dm = core::dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("delete from WORKFLOWS where USERNAME=:USERNAME"),
                    {{QStringLiteral("USERNAME"), UserName}}, &t);
    });
}

void CloseMainDatabase(bool ForceCloseTransactions, bool ReloadLibrary)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return;
    // Work not yet committed is not kept: every open transaction, the write
    // transaction above all, is rolled back.
    if (ForceCloseTransactions)
        for (db::Transaction *t : dm->IBDatabase->transactions())
            if (t->inTransaction())
                t->rollback();
    if (dm->IBDatabase->isConnected())
        dm->IBDatabase->close(ForceCloseTransactions);
    if (ReloadLibrary) {
        // The client library is linked into the program and stays loaded;
        // the pause gives the engine time to let go of the file.
        QThread::msleep(200);
    }
}

void LoadRelatedScreenScripts()
{
    core::RunState &r = core::run();
    core::TdmModule *dm = core::dmModule();
    r.RelatedScreenScripts.clear();
    if (!dm)
        return;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RELATEDSCREEN,SCRIPTDESCRIPTION from CUSTOMSCRIPTS "
                               "where (USERNAME=:Users or USERNAME='ALL_USERS') and SCRIPTSTYLE='Related' "
                               "order by SCRIPTDESCRIPTION"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("Users"), r.CurrentUserName);
    q.execute();
    while (q.next())
        r.RelatedScreenScripts << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
}

void CheckAccountingScriptUpdate(bool /*Weekly*/)
{
}

} // namespace scripting
