#pragma once
// Services of scripting and automation that other subsystems call.

#include <QString>

namespace core {
class ScriptHost;
}

namespace scripting {

// The script routines as the core asks them; the program installs it
// (core::installScriptHost).
core::ScriptHost &scriptHost();

// The SCRIPT= or SCRIPT_DLL= parameter of the command line: runs the named
// stored script or script file, unless termination was requested.
void RunCommandLineScript(const QString &parameter);
// Runs a stored script by name, or a script file; returns the script's
// result.
bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix);
// Appends a line to "scripterr.log" in the program folder; errors ignored.
void AppendScriptErrorLog(const QString &line);
// Reloads the data-trigger list of the main data module from
// SYSTEMDATASCRIPTS: "screen;table;kind=script".
void LoadSystemDataScripts();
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
