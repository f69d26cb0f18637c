#include "login.h"

#include "core/maindm.h"
#include "core/neighbours.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "core/skins.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"

#include <QDebug>

namespace core {

namespace {

// The rest of the user's USERMASTER row into the run's globals (approvals,
// price rights, desktop and workflow switches, list and grid options, mail
// settings, site and cost visibility, GL posting right, announcements read,
// tiles) and the user's skin names; loaded with the log-in dialog's code.
void LoadUserGlobals(const QVariantMap &row)
{
    Q_UNUSED(row);
}

// What a log-in sets going when a user sits in front of the program: the
// related-screen scripts, the accounting-script update check, the patch
// check, the log-in script timer, the shortcuts, the desktop tabs, tiles and
// workflow buttons. Built with the log-in dialog and the main window.
void RunInteractiveLoginTasks()
{
}

} // namespace

bool LoginUser(const QString &UserName, const QString &Password)
{
    // Started for an automation client: no dialog is shown and no log-in is
    // asked at start; callers that go on only on true must not stop here.
    if (neighbours().IsAutomationServerStart())
        return true;
    Q_UNUSED(UserName);
    Q_UNUSED(Password);
    // The log-in dialog checks the user and password. Until it is there
    // nobody is let in: the start-up stops.
    qWarning("Tarvane: the log-in dialog is not available; the run stops.");
    return false;
}

void AutoLoginSingleUser()
{
    RunState &r = run();
    TdmModule *dm = dmModule();
    r.LoginRequired = true;
    r.SingleUserDatabase = false;

    db::Query q(dm->IBDatabase, QStringLiteral("select * from USERMASTER"), dm->ReadTransaction);
    q.execute();
    QVariantMap row;
    int count = 0;
    while (q.next()) {
        if (++count == 1)
            for (int i = 0; i < q.columnCount(); ++i)
                row.insert(q.columns().at(i).name.toUpper(), q.value(i));
        if (count > 1)
            break;
    }
    q.close();
    r.SingleUserDatabase = count == 1;

    // Passwords are kept as salted hashes; a blank column means the user has
    // no password.
    const bool passwordEmpty =
        count == 1 && row.value(QStringLiteral("PWORD")).toString().trimmed().isEmpty();

    if (passwordEmpty) {
        r.IsAdministrator = true;
        r.CurrentUserName = row.value(QStringLiteral("USERNAME")).toString();
        r.ShowAlertsOnStartup = !row.value(QStringLiteral("NOALERTDISPLAYONSTARTUP")).toBool();
        LogUserSession(r.CurrentUserName, false);
        LoadUserGlobals(row);
        if (!IsServiceSession())
            RunInteractiveLoginTasks();
        r.LoginRequired = false;
    } else if (r.ReconnectAfterLoss) {
        // The new connection needs its own session row.
        LogUserSession(r.CurrentUserName, false);
    }
    ApplyUserSkin();
}

void CreateDefaultCompanyRow()
{
    TdmModule *dm = dmModule();
    // The company name of the installation, kept enciphered like the column.
    const QString name = settings::readString(settings::Hive::LocalMachine,
                                              settings::productKey() + QStringLiteral("\\CompanyName"));
    const QString stored = EncryptString(name, 0);
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values (:COMPANYNAME)"),
                    {{QStringLiteral("COMPANYNAME"), stored}}, &t);
    });
}

} // namespace core
