#pragma once
// Services of scripting and automation that other subsystems call.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <functional>

class QDateTime;
class QMenu;
class QWidget;

namespace core {
class ScriptHost;
}

namespace scripting {

// The script routines as the core asks them; the program installs it
// (core::installScriptHost).
core::ScriptHost &scriptHost();

// The SCRIPT= or SCRIPT_DLL= parameter of the command line: runs the named
// stored script or script file, unless termination was requested. False
// when the script did not run or failed; nothing is shown (the run is a
// batch job's): the failure goes to "scripterr.log" and the log.
bool RunCommandLineScript(const QString &parameter);
// ExecuteCustomScript with a status of its own, web service false: a
// stored script by name, or a script file; the shared-memory exchange
// (LibraryCall) and the maker's command files (HotFix) as the host runs them.
bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix);
// A script's text through the general host, without a name or under one;
// the script's result.
bool RunScriptText(const QString &ScriptText);
bool RunNamedScript(const QString &ScriptName, const QString &ScriptText);
// Appends a line to "scripterr.log" in the program folder; errors ignored.
void AppendScriptErrorLog(const QString &line);

// --- the current user's workflows
// The file of the user's first WORKFLOWS row by sequence; without one (or
// without the table), USERMASTER.WORKFLOWFILENAME, the single workflow of
// older databases. Empty when there is neither.
QString GetUserWorkflowFiles();
// Inserts the user's first workflow row: "WorkFlow 1", the file, 10.
void AddFirstWorkflow(const QString &FileName);
// The file of every workflow row of the user.
void SetUserWorkflowFile(const QString &FileName);
// Sets a user-data value of the main window's workflow object of that id
// (the line added when missing), saving the drawing with Save; false when
// no object has that id.
bool SetWorkflowObjectInterval(int ObjectId, const QString &Name, const QString &Minutes, bool Save);
// Reloads the data-trigger list of the main data module from
// SYSTEMDATASCRIPTS: "screen;table;kind=script".
void LoadSystemDataScripts();
// Fills the run's list of the current user's related-screen scripts
// ("RELATEDSCREEN=SCRIPTDESCRIPTION", by description): the user's own and
// those of ALL_USERS whose style is "Related".
void LoadRelatedScreenScripts();
// The "System Action" script of the current user (or of all users) for an
// action key "category;caption": runs it through the script host, lets the
// screens the action concerns refresh, and answers whether the action may
// run (true when there is no such script).
bool RunSystemActionScript(const QString &ActionKey);
// Whether a "System Action" script exists for the action key and the user
// (or "ALL_USERS"); the user blank: the signed-in user.
bool HasSystemActionScript(const QString &ActionKey, const QString &UserName = QString());
// The order-script buttons of a screen (tag 6000, caption and hint the
// script's name), one per ORDERSCRIPTS row of ScreenName in SCRIPTNAME
// order, clicked through common::OrderScriptClick: at the end of Popup, or
// else of the screen's bar captioned BarCaption (made, in a strip of its
// own, when the screen has none). False when that target holds such
// buttons already or the screen has no order scripts.
bool CreateOrderScriptButtons(QWidget *Screen, const QString &BarCaption, const QString &ScreenName, QMenu *Popup);
// The screen's mandatory order scripts: the heading and one line per
// script, in the order of their names; false and blank when none.
bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Text);
// The value of Name (any letter case) in the version header of a script
// text: its first line, Name=Value pairs separated by commas inside braces
// (a comment to the script). Empty when the text has no such header or the
// header no such name; an enciphered text has none.
QString GetScriptHeaderValue(const QString &ScriptText, const QString &Name);
// The "Version" of the header of the stored script with that description
// (a template or not); empty when there is no such script or value.
QString GetCustomScriptVersion(const QString &ScriptDescription);
// Whether version First is lower than Second: false when Second is blank,
// true when First is blank, otherwise as decimal numbers in the program's
// number format. A version that is no number raises db::ValueError.
bool IsVersionLower(const QString &First, const QString &Second);

// --- the accounting link (scripting/acclinkroutines.cpp)
// The status words of the posting tables, stored as these texts.
inline const QString kReadyToSend = QStringLiteral("Ready to Send");
inline const QString kTransactionSent = QStringLiteral("Transaction Sent");
inline const QString kTransactionValid = QStringLiteral("Transaction Valid");
inline const QString kTransactionInvalid = QStringLiteral("Transaction Invalid");
inline const QString kBatchFailed = QStringLiteral("Batch Failed");
inline const QString kBatchSucceeded = QStringLiteral("Batch Succeeded");
inline const QString kPostingFinished = QStringLiteral("Finished");

// The posting thread's routines: on the calling thread's own attachment,
// their database errors reach the caller unshown.
// JOURNAL_POSTINGREADY reports postings waiting.
bool IsJournalPostingReady();
// JOURNAL_POSTINGCHECK with POSTNOW and OLDBATCHNO, committed at once: its
// POSTINGID, and BatchFileNo := its BATCHFILENO.
double RunJournalPostingCheck(int &BatchFileNo, int OldBatchNo, int PostNow);
// GENERALLEDGERSETTINGS.LEDGERSCRIPT of the style (exact match); empty
// without a row.
QByteArray GetLedgerScript(const QString &AccLinkOutputStyle);
// The accounting link's script host runs ledger scripts:
// scripting/acclink/dmaccscripter.h (RunAccountingScript).

// The number of batch files "Batch Failed"; List := their numbers, comma
// separated, in the database's order.
int GetFailedBatches(QString &List);
// Hides the main window's btnFailedBatches; outside data-screens mode
// shows it as "<n> Failed GL Batches" when n > 0 batches failed.
void UpdateFailedBatchesButton();
// A value the next script run sees: ACCOUNTINGLINKEXPORT and
// ACCOUNTINGLINKIMPORT (Booleans); false for any other name.
bool SetScriptValue(const QString &Name, const QVariant &Value);
// One of the six batch-file styles (any letter case); a blank style is the
// company's SYSTEMMASTER.ACCLINKOUTPUTSTYLE.
bool IsDesktopAccountingLinkStyle(const QString &Style);
// Whether the check for a newer ledger script is due: never checked (null
// or the zero date), or, daily, today after the last check's day; weekly,
// today after the last check plus 168 hours.
bool IsAccountingScriptUpdateDue(const QDateTime &LastCheck, const QDateTime &Now, bool Weekly);
// For a user who may post and a company whose style is not a desktop one:
// when due, stores today as SYSTEMMASTER.ACCLASTAUTOUPDATE and then, with a
// stored SCRIPTVERSION and the workstation online, asks the main data
// module for a newer ledger script (silent in weekly mode).
void CheckAccountingScriptUpdate(bool Weekly);

// What a web request hands the script that serves it, by the script
// variable that shows it.
struct WebRequestContext {
    QString Method;            // WS_METHOD: "GET", "POST" ... "OPTION", "UNKNOWN"
    QString RemoteIP;          // WS_REMOTEIP
    QString Document;          // WS_DOCUMENT
    QString UserAgent;         // WS_USERAGENT
    QByteArray Stream;         // WS_STREAM: the posted body
    QStringList RequestParams; // WS_REQUESTPARAMS: name=value lines, the SCRIPT line removed
};

// What the script answers, starting from these defaults.
struct WebResponse {
    QString Response;                                // WS_RESPONSE
    QString ContentType = QStringLiteral("text/html"); // WS_RESPONSECONTENTTYPE
    QString ContentEncoding;                         // WS_RESPONSECONTENTENCODING
    // The HTTP status: 503 while another script of the process runs.
    int Status = 200;
};

inline const QString kScriptHostBusy = QStringLiteral("The script host is busy, please try again");

// Runs the stored script of that name (its description, in any letter
// case) or the script file (IsFile) through the general host: a "Screen
// Data" script may refresh the active screen; a script without text is
// logged as not found. A plain file run as a hot fix is refused with the
// fix-file message. Result becomes "OK" when the script ran (an automation
// call's error text when it failed); true when it ran to its end. A
// web-service call runs only a "Web Service" script, with the request's
// values, and fills Response (a test's runner installed below serves it
// instead); Result is then the text to answer when it is not "OK".
bool ExecuteCustomScript(const QString &ScriptName, QString &Result, bool IsFile, bool LibraryCall, bool HotFix,
                         bool WebServiceCall = true, const WebRequestContext *Request = nullptr,
                         WebResponse *Response = nullptr);

// What runs the web's scripts for ExecuteCustomScript in place of the stored
// ones (a test's stand-in host); installed before any request arrives. An
// empty runner puts back the stored scripts.
using CustomScriptRunner = std::function<bool(const QString &ScriptName, QString &Result, bool WebServiceCall,
                                              const WebRequestContext *Request, WebResponse *Response)>;
void setCustomScriptRunner(CustomScriptRunner runner);

// --- the online accounting links' sign-in (scripting/functions/oauthfunctions.cpp)
// COMMONVALUES.COMMONVALUE of the row named Name, deciphered (key 0) when
// Decipher is set; when it is blank, the installation's default of the
// client credentials "QBOKey", "QBOSecret", "QBOSBKey" and "QBOSBSecret".
QString GetCommonValue(const QString &Name, bool Decipher);
// GENERALLEDGERSETTINGS.OAUTHUID of the link style as written; empty when
// there is no such row.
QString GetOAuthUID(const QString &AccLinkOutputStyle);
// Stores the QuickBooks company identifier as the style's REALMID.
void SetOAuthRealmID(const QString &AccLinkOutputStyle, const QString &RealmID);

// Registers the open routines of the scripting screens (ShowCustomProducts).
void RegisterScriptingScreens();

} // namespace scripting
