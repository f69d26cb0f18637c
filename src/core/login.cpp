/*
 * Signs in users and POS operators, opens the password dialogs and loads a signed-in user's row
 * into the run state and the settings. The entry routines share one LoginDialogState: they set its
 * mode and clear old results, fill a TfrmLogin, run it, and those that answer read the result back
 * from that state. Loading a user records the session and applies rights and options first, then
 * refreshes desktop, scripts and shortcuts unless this is a service session. A database with one
 * user who has no password skips the dialog. The hooks in LoginServices are optional and are
 * tested before use.
 */
#include "login.h"

#include "core/coresettings.h"
#include "core/dbversion.h"
#include "core/desktophost.h"
#include "core/messagedialog.h"
#include "core/frmlogin.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "core/skins.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "core/scripthost.h"
#include "core/settingsreaders.h"
#include "core/poshost.h"

#include <stdexcept>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace core {

namespace {

// The user's related-screen scripts and the accounting-link check, asked
// only of an installed script host: without one there are no scripts.
void loadUserScripts()
{
    if (!scriptHostInstalled())
        return;
    ScriptHost &scripts = scriptHost();
    scripts.LoadRelatedScreenScripts();
    scripts.CheckAccountingScriptUpdate(false);
}

// Runs a hook if one is set. The test lets a program that never installed the hook pass over it.
template <typename F>
void call(const F &f)
{
    if (f)
        f();
}

// A column missing from the row reads as false, since the map then gives an invalid QVariant. Keys
// are matched by exact case, so the row must be keyed by upper-case column names, as firstRowOf
// makes them.
bool flag(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toBool();
}

// The text counterpart of flag(), with the same rule for keys; a missing column gives an empty
// string.
QString text(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// Gives the first column of each row, in the order the query returns them, read in the shared read
// transaction. It takes no parameters, so the SQL has to be complete as passed.
QStringList columnValues(const QString &sql)
{
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
    q.execute();
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

QStringList allUserNames()
{
    return columnValues(QStringLiteral("select USERNAME from USERMASTER"));
}

bool userTableEmpty()
{
    TdmModule *dm = dmModule();
    // The first 1 limits the result to one row and the second is the constant selected, so the
    // table is not counted. No row gives an invalid value, which means the table is empty.
    return !db::selectValue(*dm->IBDatabase, QStringLiteral("select first 1 1 from USERMASTER"), {},
                            dm->ReadTransaction)
                .isValid();
}

} // namespace

// Overwrites the values of the user before. Apart from the announcement flag, a column the row
// lacks does not keep the old value: it reads as 0, false or empty text.
void ReadCoreUserSettings(const QVariantMap &row)
{
    RunState &r = run();
    r.SystemStyle = row.value(QStringLiteral("SYSTEMSTYLE")).toInt();
    // One column holds both the skin and its palette; the two calls below take the parts out of
    // the same text.
    const QString skin = text(row, "SKINNAME");
    coreSettings().SkinName = GetSkinNamePart(skin);
    coreSettings().SkinPaletteName = GetSkinPalettePart(skin);
    coreSettings().EnableDesktopViews = flag(row, "ENABLEDESKTOPVIEWS");
    coreSettings().EnableWorkflow = flag(row, "ENABLEWORKFLOW");
    coreSettings().StartOnWorkflow = flag(row, "STARTONWORKFLOW");
    coreSettings().DisableWorkflowEdit = flag(row, "DISABLEWORKFLOWEDIT");
    coreSettings().AllowSiteChange = flag(row, "ALLOWSITECHANGE");
    coreSettings().AllowPurchaseApprovals = flag(row, "ALLOWPURCHASEAPPROVALS");
    coreSettings().LoginScriptName = text(row, "LOGINSCRIPTNAME");
    // The column states a prohibition, so it is turned round: a row without NOGLPOSTING set allows
    // posting.
    coreSettings().GLPostingAllowed = !flag(row, "NOGLPOSTING");
    // Older databases lack the column: the value is kept then.
    if (row.contains(QStringLiteral("ANNOUNCEMENTREADFLAG")))
        coreSettings().AnnouncementRead = flag(row, "ANNOUNCEMENTREADFLAG");
    coreSettings().TurnOffTiles = flag(row, "TURNOFFTILES");
}

namespace {

// The user's values from ALLOWAPPROVALS to TURNOFFTILES, in the order of
// the user table: the quick-launch bar (dialog log-in only) and the granted
// actions are applied where they come.
void loadUserValues(const QVariantMap &row, bool withQuickLaunch)
{
    RunState &r = run();
    LoginServices &s = loginServices();
    if (withQuickLaunch && s.LoadQuickLaunchLayout)
        s.LoadQuickLaunchLayout(row.value(QStringLiteral("QUICKLAUNCH")).toByteArray());
    r.UserGrantedActions = text(row, "SECMOD");
    if (s.ApplyUserActionRights)
        s.ApplyUserActionRights(r.UserGrantedActions);
    // The core's copies of the user's options and the subsystems' own.
    ReadUserSettings(row);
}

// The dialog of the log-in and of the re-authentication, in the mode set:
// any user of the company may be typed, nothing is counted yet.
bool askUserAndPassword()
{
    // The state outlives the form, so a success or a count of failures from an earlier dialog
    // could still be in it. Everything but LoginMode is reset here; the caller must have set the
    // mode before calling.
    LoginDialogState &s = loginDialogState();
    s.LoginResult = false;
    s.FailedAttempts = 0;
    s.LockPhase = 0;
    TfrmLogin form;
    form.edtUsername->setEnabled(true);
    form.SetCaptions();
    form.SetConfirmVisible(false);
    form.SetUserNames(allUserNames());
    form.exec();
    // The answer comes from the shared state and not from what exec() returns: it stays false
    // unless LoginResult is set while the form runs.
    return s.LoginResult;
}

// The dialog that sets the password of one user or operator, whose name
// cannot be changed in it.
void setPasswordOf(TLoginMode mode, const QString &name)
{
    // Unlike askUserAndPassword this sets the mode itself and gives no answer, so callers cannot
    // tell from it whether a password was set.
    LoginDialogState &s = loginDialogState();
    s.LoginMode = mode;
    s.LoginResult = false;
    TfrmLogin form;
    form.MakeTaller();
    form.setUserNameText(name);
    form.edtUsername->setEnabled(false);
    form.SetCaptions();
    form.SetConfirmVisible(true);
    form.exec();
}

// Reads the row the query stands on and does not move it, so next() must have succeeded before the
// call. The names are put in upper case because flag() and text() look them up that way.
QVariantMap firstRowOf(db::Query &q)
{
    QVariantMap row;
    for (int i = 0; i < q.columnCount(); ++i)
        row.insert(q.columns().at(i).name.toUpper(), q.value(i));
    return row;
}

} // namespace

LoginServices &loginServices()
{
    // One instance for the process, handed out by reference, so a hook set through it is seen by
    // later log-ins.
    static LoginServices services;
    return services;
}

// --- passwords

QString defaultAdministratorPasswordSetting()
{
    return settings::productKey() + QStringLiteral("\\DefaultAdministratorPassword");
}

QString DefaultAdministratorPassword()
{
    return settings::readString(settings::Hive::LocalMachine, defaultAdministratorPasswordSetting(),
                                QStringLiteral("ZORB"));
}

QString storedPasswordOf(const QString &password)
{
    return crypto::hashPassword(password);
}

// The stored value comes first and the typed one second. Both are plain strings, so the compiler
// does not notice a swap.
bool passwordMatches(const QString &stored, const QString &typed)
{
    return crypto::verifyPassword(stored, typed);
}

// --- the current user

void LoadLoggedInUser(const QVariantMap &row)
{
    RunState &r = run();
    LoginServices &s = loginServices();
    DesktopHost *desktop = installedDesktopHost();
    // The views are closed while CurrentUserName still names the user before. The host can be
    // null, which is why each later use tests it again.
    if (desktop)
        desktop->CloseDesktopViews();
    r.CurrentUserName = text(row, "USERNAME");
    r.ShowAlertsOnStartup = !flag(row, "NOALERTDISPLAYONSTARTUP");
    LogUserSession(r.CurrentUserName, false);
    r.IsAdministrator = flag(row, "ADLEVEL");
    // The user's rights and options are loaded before the steps below, which depend on them: the
    // login script, for one, is started only if LoginScriptName is filled.
    loadUserValues(row, true);

    // A service session gets the session record, rights and options above and the skin at the end,
    // but none of the steps in this block.
    if (!IsServiceSession()) {
        if (desktop) {
            desktop->SetDesktopTabs();
            desktop->GenerateWorkflowButtons();
        }
        // The main form need not exist yet at log-in.
        if (TfrmMain *main = frmMain())
            main->UpdateCaption();
        loadUserScripts();
        CheckForPatches(false);
        call(s.LoadUserShortcuts);
        if (desktop)
            desktop->ReloadDesktopTiles();
        // A script name of spaces alone counts as none.
        if (!coreSettings().LoginScriptName.trimmed().isEmpty())
            call(s.StartLoginScriptTimer);
    }
    ApplyUserSkin();
}

// --- entry routines

bool LoginUser(const QString &UserName, const QString &Password)
{
    // Started for an automation client: no dialog is shown and no log-in is
    // asked at start; callers that go on only on true must not stop here.
    // Nobody is logged in by this answer: no user, no rights, no session.
    if (IsAutomationServerStart())
        return true;

    // Name and password reach the form through the shared state. They do not replace the dialog
    // here: it is run in any case, and its result is the answer.
    LoginDialogState &s = loginDialogState();
    s.CmdUserName = UserName;
    s.CmdPassword = Password;
    s.LoginMode = lmLogin;
    // With an empty table nobody could sign in, so the first user is made before the dialog lists
    // the names.
    if (userTableEmpty())
        CreateDefaultAdministrator();

    return askUserAndPassword();
}

void SetUserPassword(const QString &UserName)
{
    // An empty name, or one of spaces alone, stands for the current user; any other name is passed
    // on untrimmed.
    setPasswordOf(lmSetPassword, UserName.trimmed().isEmpty() ? run().CurrentUserName : UserName);
}

void SetPosOperatorPassword(const QString &EmployeeName)
{
    // The mode is what sets this apart from a user's password: the form otherwise gets only a
    // name.
    setPasswordOf(lmPosSetPassword, EmployeeName);
}

void SetAlternateDatabaseUser()
{
    // Shows the workstation's present choice of database user in the form and runs it. Nothing is
    // saved in this routine and no result is returned.
    LoginDialogState &s = loginDialogState();
    s.LoginMode = lmAlternateDatabaseUser;
    s.LoginResult = false;
    TfrmLogin form;
    form.MakeTaller();
    form.SetUpperCase(false);
    form.SetCaptions();
    form.SetConfirmVisible(true);
    form.chbxAlternate->show();

    // What the workstation uses now, read without changing the file.
    bool useAlternate = false;
    QString user, password;
    const QString file = TdmModule::compDefaultsFile();
    // Without the file the form opens with the box unchecked and both fields empty.
    if (QFileInfo::exists(file)) {
        // An error while reading the file ends the reading, and the form still opens with whatever
        // had been read by then.
        try {
            db::MemTable defaults;
            defaults.loadFromFile(file);
            defaults.open();
            defaults.first();
            if (!defaults.isEmpty()) {
                useAlternate = defaults.fieldByName(QStringLiteral("UseAlternate")).asBool();
                user = defaults.fieldByName(QStringLiteral("DBUser")).asString();
                const QString stored = defaults.fieldByName(QStringLiteral("DBPass")).asString();
                // A try of its own, so that a failure here costs only the password: the check box
                // value and the user name read above are kept.
                try {
                    password = stored.isEmpty() ? QString() : DecryptString(stored, 0);
                } catch (const std::exception &) {
                    // A password that cannot be deciphered is left blank.
                }
            }
        } catch (const std::exception &) {
        }
    }
    form.chbxAlternate->setChecked(useAlternate);
    form.setUserNameText(user);
    form.edtPassword->setText(password);
    // In Qt, setChecked() does not emit clicked(), so the click handler is called by hand to run
    // for the starting state too.
    form.chbxAlternateClick();
    form.exec();
}

bool ReLoginUser()
{
    // The dialog is the same as for LoginUser. Only the mode differs, and no default administrator
    // is made on this path.
    loginDialogState().LoginMode = lmReLogin;
    return askUserAndPassword();
}

bool LoginPosOperator(QString &StationID, QString &OperatorName, QString &SiteName)
{
    // StationID is both input and output: when filled it is used as it stands, when empty the
    // station is looked up from the site. SiteName is output only, since the value passed in is
    // replaced below.
    LoginDialogState &s = loginDialogState();
    s.LoginMode = lmPosLogin;
    s.LoginResult = false;
    s.FailedAttempts = 0;
    s.LockPhase = 0;
    TfrmLogin form;
    SiteName = UserPOSSiteName();
    form.MakeTaller();
    form.edtUsername->setEnabled(true);
    form.SetCaptions();
    form.SetConfirmVisible(false);
    form.edtStationID->show();

    if (!StationID.isEmpty()) {
        form.edtStationID->setText(StationID);
    } else {
        QString computer, station;
        bool exists = false;
        // False means that the lookup itself could not be done, and the log-in ends without a
        // message from here. A lookup that worked but found no station is told apart by exists and
        // shows one. In both cases SiteName is already replaced, while StationID and OperatorName
        // are untouched.
        if (!posHost().FindPosStation(SiteName, exists, computer, station))
            return false;
        if (!exists) {
            core::ShowMessageDialog(
                QStringLiteral("No POS Station record exists for this Site / Computer combination\nSite: ") + SiteName
                    + QStringLiteral("\nComputer: ") + computer,
                ui::MsgKind::Information, ui::BtnOK);
            return false;
        }
        form.edtStationID->setText(station);
    }
    // This label serves as the caption of the station field here.
    form.lblNewPass->setText(QStringLiteral("Station ID"));
    form.lblNewPass->show();
    form.SetUserNames(columnValues(QStringLiteral("select RESOURCENAME from RESOURCEMASTER "
                                                  "where RESOURCETYPE='Employee' and RESOURCESTATUS<>'InActive' "
                                                  "order by RESOURCENAME")));
    // The station field cannot be changed: a cancelled log-in gives back the
    // station it was opened with.
    s.ChosenStationID = form.edtStationID->text();
    form.exec();

    // The outputs are written and the station's settings loaded after a cancelled log-in too, so
    // callers must go by the returned value and not by a filled OperatorName.
    StationID = s.ChosenStationID;
    OperatorName = form.userNameText();
    posHost().LoadPosStationSettings(StationID, SiteName);
    return s.LoginResult;
}

bool LoginPosOperator(QString &StationID, QString &OperatorName, QString &SiteName, QString &TouchPadFile)
{
    // The file name is looked up whatever this answers, using the station and site the other
    // overload left behind.
    const bool signedIn = LoginPosOperator(StationID, OperatorName, SiteName);
    TdmModule *dm = dmModule();
    // Upper case on both sides makes station and site match in any case. No matching row gives an
    // invalid value, and so an empty TouchPadFile.
    TouchPadFile = db::selectValue(*dm->IBDatabase,
                                   QStringLiteral("select first 1 TOUCHPADFILENAME from POSSTATIONIDS "
                                                  "where upper(STATIONID) = upper(:S) and upper(POSSITENAME) = upper(:P)"),
                                   {{QStringLiteral("S"), StationID}, {QStringLiteral("P"), SiteName}},
                                   dm->ReadTransaction)
                       .toString();
    return signedIn;
}

void AutoLoginSingleUser()
{
    RunState &r = run();
    TdmModule *dm = dmModule();
    // Starts from "log-in needed", and this is cleared only once the sole user is fully loaded. An
    // exception on the way therefore leaves LoginRequired true.
    r.LoginRequired = true;
    r.SingleUserDatabase = false;

    db::Query q(dm->IBDatabase, QStringLiteral("select * from USERMASTER"), dm->ReadTransaction);
    q.execute();
    QVariantMap row;
    int count = 0;
    // At most two rows are read, as the second already proves that there is more than one user: a
    // table of 500 users ends with count 2. Only a count of exactly 1 makes it a single-user
    // database; an empty table gives 0.
    while (q.next()) {
        if (++count == 1)
            row = firstRowOf(q);
        if (count > 1)
            break;
    }
    q.close();
    r.SingleUserDatabase = count == 1;

    // A blank stored value is the one way a user has no password.
    const bool passwordEmpty =
        count == 1 && crypto::isBlankPassword(row.value(QStringLiteral("PWORD")).toString());

    if (passwordEmpty) {
        LoginServices &s = loginServices();
        // Set without reading ADLEVEL: the sole user counts as an administrator whatever the row
        // says.
        r.IsAdministrator = true;
        r.CurrentUserName = text(row, "USERNAME");
        r.ShowAlertsOnStartup = !flag(row, "NOALERTDISPLAYONSTARTUP");
        // After a lost connection the session is renewed instead of being logged as a new one.
        if (r.ReconnectAfterLoss)
            RenewUserSession(r.CurrentUserName, false);
        else
            LogUserSession(r.CurrentUserName, false);
        loadUserValues(row, false);
        if (!IsServiceSession()) {
            DesktopHost *desktop = installedDesktopHost();
            loadUserScripts();
            CheckForPatches(false);
            call(s.StartLoginScriptTimer);
            call(s.LoadUserShortcuts);
            if (desktop) {
                desktop->SetDesktopTabs();
                desktop->ReloadDesktopTiles();
                desktop->GenerateWorkflowButtons();
            }
        }
        r.LoginRequired = false;
    } else if (r.ReconnectAfterLoss && r.UserConnectionID != 0) {
        // The new connection needs its own session row; a run lost before
        // anyone logged in has none to renew.
        RenewUserSession(r.CurrentUserName, false);
    }
    // Reached on every path, whether or not a user was signed in.
    ApplyUserSkin();
}

void CreateDefaultAdministrator()
{
    TdmModule *dm = dmModule();
    // Worked out before the transaction starts, which then spans the insert alone.
    const QString stored = storedPasswordOf(DefaultAdministratorPassword());
    // The write gets a transaction of its own, apart from the shared ReadTransaction; &t has to be
    // passed to execSql so that the insert runs inside it.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("insert into USERMASTER (USERNAME,FIRSTNAME,LASTNAME,ADLEVEL,SYSTEMSTYLE,PWORD)\n"
                                   "values (:USERNAME,:FIRSTNAME,:LASTNAME,:ADLEVEL,:SYSTEMSTYLE,:PWORD)"),
                    {{QStringLiteral("USERNAME"), QStringLiteral("ADMIN")},
                     {QStringLiteral("FIRSTNAME"), QStringLiteral("System")},
                     {QStringLiteral("LASTNAME"), QStringLiteral("Administrator")},
                     {QStringLiteral("ADLEVEL"), 1},
                     {QStringLiteral("SYSTEMSTYLE"), 4},
                     {QStringLiteral("PWORD"), stored}},
                    &t);
    });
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

// Refuses by throwing, so a caller that returns normally may go on. The whole name is compared
// without regard to case: "REPORTING" is refused, "Reporting2" is not.
void CheckDatabaseUserName(const QString &userName)
{
    if (userName.compare(QLatin1String("reporting"), Qt::CaseInsensitive) == 0)
        throw std::runtime_error("You cannot use \"Reporting\" as a Database Username");
}

} // namespace core
