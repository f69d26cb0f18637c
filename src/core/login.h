#pragma once
// Log-in and the current user: the entry routines of the log-in dialog in
// each of its modes, the automatic log-in of a lone user without password,
// the first administrator and company rows, and what a log-in sets going.
//
// Passwords of users and point-of-sale operators are kept as salted slow
// hashes (platform/crypto/passwordhash.h): a typed password is verified
// against the stored hash, never compared with a deciphered text. A blank
// stored value means the user has no password. The alternate database
// user's password is the exception: the connection needs it back, so it is
// kept enciphered.

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace core {

// --- entry routines

// The log-in dialog (the log-in at start and the switch of user). A
// non-blank user name fills the dialog after half a second and presses OK,
// with the password given. True when a user logged in. Started for an
// automation client it shows nothing and answers true, so that a caller that
// goes on only on true is not stopped; nobody is logged in by that answer.
bool LoginUser(const QString &UserName, const QString &Password);
// Sets the password of that user (blank: the current user).
void SetUserPassword(const QString &UserName);
// The alternate database user of this workstation ("compdef.dat").
void SetAlternateDatabaseUser();
// The point-of-sale operator's log-in. A blank StationID is looked up for
// this site and computer; on return StationID is the station chosen,
// OperatorName the name typed and SiteName the user's point-of-sale site.
bool LoginPosOperator(QString &StationID, QString &OperatorName, QString &SiteName);
// The same, also giving the chosen station's touch-pad layout file
// (POSSTATIONIDS.TOUCHPADFILENAME of that station and site; blank when none).
bool LoginPosOperator(QString &StationID, QString &OperatorName, QString &SiteName, QString &TouchPadFile);
// Sets the point-of-sale password of that employee.
void SetPosOperatorPassword(const QString &EmployeeName);
// Asks for a user's password again (before users are removed from the
// database); true when it was confirmed.
bool ReLoginUser();
// Run by the settings load after each connection: a company with exactly
// one user whose password is empty logs that user in without the dialog;
// otherwise LoginRequired stays set.
void AutoLoginSingleUser();
// The ADMIN row of an empty user table, with the installation's default
// administrator password.
void CreateDefaultAdministrator();
// The first SYSTEMMASTER row of an empty company.
void CreateDefaultCompanyRow();

// --- passwords

// The value name, in the local-machine settings of the installation, of the
// default administrator password; "ZORB" while the installation sets none.
QString defaultAdministratorPasswordSetting();
QString DefaultAdministratorPassword();
// The stored form of a user's or operator's password: blank for the empty
// password, else a salted hash.
QString storedPasswordOf(const QString &password);
// The typed password against a stored value.
bool passwordMatches(const QString &stored, const QString &typed);

// --- the current user

// The dialog log-in's load of the user's row (column name to value, upper
// case): the globals in the order of the user table, writing the session
// row, restoring the quick-launch bar and applying the granted actions on
// the way; then, unless nobody sits in front of the program, the tasks of a
// log-in; last the user's skin.
void LoadLoggedInUser(const QVariantMap &row);

// What a log-in sets going in the main window: its bars and the user's
// rights, shortcuts and log-in script. The main window fills these while it
// exists (InstallMainWindowServices); a member left unset does nothing. The
// user's desktop (tiles, views, workflow, patches) is asked through
// core/desktophost.h.
struct LoginServices {
    // Restores every bar from the user's stored layout (QUICKLAUNCH).
    std::function<void(const QByteArray &layout)> LoadQuickLaunchLayout;
    // Applies the user's granted actions (SECMOD) to the action list.
    std::function<void(const QString &grantedActions)> ApplyUserActionRights;
    std::function<void()> LoadUserShortcuts;
    std::function<void()> StartLoginScriptTimer;
};
LoginServices &loginServices();

// Refuses "reporting" (any letter case) as a database user name.
void CheckDatabaseUserName(const QString &userName);

} // namespace core
