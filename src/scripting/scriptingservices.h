#pragma once
// Services of scripting and automation that other subsystems call.

#include <QString>

namespace db {
class Transaction;
}

namespace scripting {

// True when the program was started by the session bus to serve the
// automation interface.
bool IsAutomationServerStart();
// The SCRIPT= or SCRIPT_DLL= parameter of the command line: runs the named
// stored script or script file, unless termination was requested.
void RunCommandLineScript(const QString &parameter);
// Runs a stored script by name, or a script file; returns the script's
// result.
bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix);
// Appends a line to "scripterr.log" in the program folder; errors ignored.
void AppendScriptErrorLog(const QString &line);
// Runs one statement. With UseTransaction it runs in the given transaction,
// started and committed for the call (rolled back when it fails). Returns
// the rows affected when asked, else 0. Errors propagate.
int ExecuteSQLStatement(const QString &sql, db::Transaction *transaction, bool UseTransaction,
                        bool WantRowsAffected);
// Reloads the data-trigger list of the main data module from
// SYSTEMDATASCRIPTS: "screen;table;kind=script".
void LoadSystemDataScripts();
// Removes every WORKFLOWS row of the user in a transaction of its own,
// committed.
void DeleteUserWorkflows(const QString &UserName);
// Closes the company database; with ForceCloseTransactions its
// transactions are ended first (an active write transaction rolled back).
void CloseMainDatabase(bool ForceCloseTransactions, bool ReloadLibrary);
// Fills the run's list of the current user's related-screen scripts
// ("RELATEDSCREEN=SCRIPTDESCRIPTION", by description): the user's own and
// those of ALL_USERS whose style is "Related".
void LoadRelatedScreenScripts();
// The daily (or weekly) check for a newer accounting-link script. The
// online accounting links keep their settings and scripts in ledger
// settings that this database does not hold yet, and the script download
// is not built: until both are, the check has nothing to look at and does
// nothing.
void CheckAccountingScriptUpdate(bool Weekly);

} // namespace scripting
