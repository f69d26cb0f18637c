#pragma once
// Scripts as the core asks them of the scripting subsystem. Each answers
// false when it could not do what was asked.
//
// The hooks that the core offers on its own (the scripts of the data
// triggers, the related-screen scripts, the accounting-link check, the
// "System Action" scripts) are asked only while a script host is installed:
// without the scripting subsystem there are no scripts for them to find.

#include <QByteArray>
#include <QString>
#include <QVariant>

class QMenu;
class QWidget;

namespace core {

// One order line handed to a custom product's rules script and what the
// script hands back: the in/out values are written back after the run.
struct CustomProductRun {
    QString OrderNumber;
    QString Customer;
    qint64 LineKey = 0;
    QString ScriptText;
    bool JobOrder = false;
    // In and out.
    QString CodeType;
    QString Code;
    QString Description;
    double Quantity = 0;
    QString Notes;
    // Out: whether the script accepted the line, and its unit price.
    bool Succeeded = false;
    double UnitPrice = 0;
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The SCRIPT= or SCRIPT_DLL= parameter of the command line.
    virtual bool RunCommandLineScript(const QString &Parameter) = 0;
    // Runs a stored script by name, or a script file; the script's result.
    virtual bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix) = 0;
    // Runs a script's text under a name (the general script runner).
    virtual bool RunGeneralScript(const QString &ScriptText, const QString &ScriptName) = 0;
    // Runs a stored script's text without a name (the accounting-link
    // scripts of the general-ledger settings).
    virtual bool RunScriptText(const QString &ScriptText) = 0;
    // Reloads the data-trigger list of the main data module.
    virtual bool LoadSystemDataScripts() = 0;
    // The current user's related-screen scripts.
    virtual bool LoadRelatedScreenScripts() = 0;
    virtual bool CheckAccountingScriptUpdate(bool Weekly) = 0;
    // GENERALLEDGERSETTINGS.DATABASEPATH of an accounting-link style: the
    // database the link was set up on ("site:file").
    virtual bool GetLedgerDatabasePath(const QString &AccLinkOutputStyle, QString &DatabasePath) = 0;
    // The "System Action" script of the current user (or of all users) for
    // an action key "category;caption": runs it, calls ScriptActionRefresh
    // with the key and answers whether the action may run (true when there
    // is no such script).
    virtual bool RunSystemActionScript(const QString &ActionKey) = 0;
    // Version := the "Version" value of the header of the stored script
    // (CUSTOMSCRIPTS) with that description; empty when there is no such
    // script or value.
    virtual bool GetCustomScriptVersion(const QString &ScriptDescription, QString &Version) = 0;
    // Lower := version First is below Second: false when Second is blank,
    // true when First is blank, otherwise both read as decimal numbers in
    // the program's number format (a text that is none raises the number
    // parser's error).
    virtual bool IsVersionLower(const QString &First, const QString &Second, bool &Lower) = 0;
    // Whether stored scripts can run at all. False until there is a script
    // engine: a write that a data-trigger script must check is then stopped
    // with a message rather than let through or refused without a word.
    virtual bool ScriptsCanRun() { return false; }
    // The order-script buttons of a screen: one per ORDERSCRIPTS row of the
    // screen name, captioned and hinted with the script's name, clicked
    // through common::OrderScriptClick, added to Popup or else to the
    // screen's bar captioned BarCaption; nothing when that target holds
    // such buttons already. Whether any were added. Until the scripting
    // subsystem keeps order scripts this says so and adds none.
    virtual bool CreateOrderScriptButtons(QWidget *Screen, const QString &BarCaption, const QString &ScreenName,
                                          QMenu *Popup);

    // Whether a "System Action" script exists for the action key
    // ("Purchase;Purchase Order Creation") and the current user or
    // "ALL_USERS". Without the scripting subsystem there are none.
    virtual bool HasSystemActionScript(const QString &ActionKey);
    // Whether the screen has mandatory order scripts: Text := "Please run
    // the following mandatory order scripts before printing:" and one line
    // per ORDERSCRIPTS script of the screen whose CUSTOMSCRIPTS row is
    // marked ORDERSCRIPTMANDATORY (blank and false when none). Without the
    // scripting subsystem there are none.
    virtual bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Text);

    // Runs a script's text through the general script host under a name;
    // the script's own result is not asked for.
    virtual bool RunNamedScript(const QString &Name, const QString &ScriptText);
    // Stores a new script of the signed-in user (CUSTOMSCRIPTS) with that
    // description, text and style, committed at once.
    virtual bool InsertCustomScript(const QString &Description, const QString &ScriptText, const QString &Style);

    // --- the automation object (TScript), for another program of the user
    // Runs the stored script ScriptName (any style) with Parameters, in the
    // company CompanyID when none is open yet: Status "OK", the script's
    // error text, or "" when there is no such script; Result the script's
    // API_STRING_OUT. Without the scripting subsystem: not available.
    virtual bool AutomationReturnString(const QString &ScriptName, const QString &Parameters, QString &Status,
                                        const QString &CompanyID, QString &Result);
    // The same with API_VARIANT_OUT as a plain value.
    virtual bool AutomationReturnVariant(const QString &ScriptName, const QString &Parameters, QString &Status,
                                         const QString &CompanyID, QVariant &Result);
    // Runs a custom product's rules script for one order line (Run's
    // values in and out). False, Run unchanged, when it could not run.
    virtual bool RunSalesCustomProductScript(CustomProductRun &Run);

    // --- the user's workflows (WORKFLOWS, or USERMASTER.WORKFLOWFILENAME
    // where a database has no such table)
    // FileName := the file of the current user's first workflow; empty
    // when there is none.
    virtual bool GetUserWorkflowFiles(QString &FileName);
    // The current user's first workflow row: "WorkFlow 1", the file, 10.
    virtual bool AddFirstWorkflow(const QString &FileName);
    // The file of every workflow row of the current user.
    virtual bool SetUserWorkflowFile(const QString &FileName);
    // Sets a user-data value ("ScriptInterval") of the main window's
    // workflow object of that id, adding the line when missing; with Save
    // the drawing is written to the current workflow file. False when no
    // object has that id.
    virtual bool SetWorkflowObjectInterval(int ObjectId, const QString &Name, const QString &Minutes, bool Save);

    // --- the accounting link's background posting. These four run on the
    // posting thread, on that thread's own attachment to the company
    // database: they show nothing, and a database error reaches the caller
    // as an exception.
    // Ready := JOURNAL_POSTINGREADY reports postings waiting.
    virtual bool IsJournalPostingReady(bool &Ready);
    // JOURNAL_POSTINGCHECK with POSTNOW and OLDBATCHNO: PostingId and
    // BatchFileNo := its POSTINGID and BATCHFILENO (both 0: nothing to post).
    virtual bool RunJournalPostingCheck(int OldBatchNo, int PostNow, double &PostingId, int &BatchFileNo);
    // Script := GENERALLEDGERSETTINGS.LEDGERSCRIPT of the style (empty when
    // the style has no row or no script).
    virtual bool GetLedgerScript(const QString &AccLinkOutputStyle, QByteArray &Script);
    // Runs a ledger script through the accounting script host: the posting
    // run PostingId (-1: the connection run) of batch BatchFileNo. The
    // script's result; false when it could not run.
    virtual bool RunAccountingScript(const QByteArray &Script, double PostingId, int BatchFileNo, bool SyntaxCheck);
    // Main thread: hides the main window's failed-batches button, or shows
    // it with the number of batches the accounting link reports as failed.
    virtual bool UpdateFailedBatchesButton();
    // A value the next script run sees under Name (the accounting link's
    // ACCOUNTINGLINKEXPORT and ACCOUNTINGLINKIMPORT); false for a name no
    // script is given.
    virtual bool SetScriptValue(const QString &Name, const QVariant &Value);
};

inline const QString kScriptsUnavailable = QStringLiteral("Scripts are not available yet");
inline const QString kAccountingLinksUnavailable = QStringLiteral("The accounting links are not available yet");

ScriptHost &scriptHost();
// Null restores the null provider.
void installScriptHost(ScriptHost *host);
bool scriptHostInstalled();

} // namespace core
