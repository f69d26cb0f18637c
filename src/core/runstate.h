#pragma once
// The globals of one run of the program, kept as members of one object with
// the names the rest of the system uses for them. Texts start empty and
// flags false; the start-up sets them. A subsystem's options live in its
// own settings structure, not here.

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>

namespace core {

// The workstation's number, date and currency formats, captured when the
// main data module is created; the company may replace the currency string.
struct FormatSettings {
    QLocale locale;
    QString currencyString;
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString shortDateFormat;
    QString longTimeFormat;
    // Where the symbol stands (0 before, 1 after, 2 before with a blank,
    // 3 after with a blank) and the form of negative amounts (0 to 15, as
    // the display masks number them).
    int currencyFormat = 0;
    int negCurrencyFormat = 1;

    static FormatSettings capture();
};

// A value that the accounting link's posting thread and the main thread
// both read and write; copied as its current value (a fresh run state
// starts it afresh).
template <class T>
class SharedValue {
public:
    SharedValue(T value = T()) : m_value(value) {}
    SharedValue(const SharedValue &other) : m_value(other.m_value.load()) {}
    SharedValue &operator=(const SharedValue &other)
    {
        m_value.store(other.m_value.load());
        return *this;
    }
    SharedValue &operator=(T value)
    {
        m_value.store(value);
        return *this;
    }
    operator T() const { return m_value.load(); }

private:
    std::atomic<T> m_value;
};

struct RunState {
    // --- command line and run modes
    QString ExecutablePath;        // full path of the running executable
    QStringList CommandLineParams; // parameters 1 .. n (index 0 is parameter 1)
    bool ScriptMode = false;
    QString CommandLineScript;
    bool WebServiceMode = false;
    QString WebServicePort;
    QString WebServiceSSLPort;
    bool QueueServiceMode = false;
    bool DataScreensMode = false;
    QString CommandLineUserName;
    QString CommandLinePassword;
    bool TerminateFlag = false;
    bool LoginRequired = false;
    // The automatic log-in of a lone user runs while the main data module
    // connects, before there is a main window: its log-in script waits for
    // the window (StartPendingLoginScript).
    bool LoginScriptPending = false;
    // The application's show-main-form switch: the main window is shown when
    // the message loop starts only while this is set.
    bool ShowMainForm = true;

    // --- application
    QString ApplicationTitle;
    QString HelpFile;

    // --- the company database and its folders
    QString DatabasePath;
    QString CompanyID;
    int CompanyColour = -1;
    // The colour of the company being left by a change of company, put back
    // when the change fails.
    int LeavingCompanyColour = -1;
    // The colour of the main window's information bar (a colour value as
    // CompanyColour holds it); -1 until the company colour is taken.
    int InfoBarColour = -1;
    QString AppPath;      // with a trailing separator
    QString ReportsPath;  // with a trailing separator
    FormatSettings RunFormatSettings;
    bool DatabaseConnected = false;
    // The server's message of the last lost-connection error met while the
    // company database was not connected (the connection failure quotes it).
    QString LastConnectionError;
    bool StartingUp = false;
    bool ReconnectAfterLoss = false;
    bool FirebirdClientIsOlder = false;
    // The company keeps its report layouts in the database (the
    // user-defined constant "DB_Reports" is "True"): LayoutsInDatabase.
    bool ReportsInDatabase = false;
    // Set by the automation interface when a client names a company.
    QString AutomationDatabasePath;

    // --- "override.ini"
    bool OverrideIniLoaded = false;
    QString OverrideApplicationDir;
    QString OverrideReportsDir;
    QString OverrideClientDll;
    QString OverrideDatabaseFile;

    // --- the company (SYSTEMMASTER); its options are the core's
    // (core/coresettings.h) and each subsystem's own
    QString CompanyName;

    // --- the current user (USERMASTER)
    QString CurrentUserName;
    bool IsAdministrator = false;
    // The signed-in user's granted actions (SECMOD) as applied at log-in;
    // empty while nobody has signed in.
    QString UserGrantedActions;
    // Whether the rights pass left acChangeCompany enabled.
    bool ChangeCompanyGranted = false;
    bool ShowAlertsOnStartup = false;
    bool SingleUserDatabase = false;
    int SystemStyle = 0;
    int UserConnectionID = 0;
    // The user's options are loaded from the user's row at each log-in and
    // kept until the next one (nothing clears them at log-out): the core's
    // in core/coresettings.h, each subsystem's in its own settings
    // structure (core/settingsreaders.h).

    // --- scripting
    bool GeneralScriptRunning = false;
    // The workflow object whose click starts a script (WORKFLOWCLICKEDID);
    // -1 once any run has ended.
    int WorkflowObjectClicked = -1;
    // Screen-call parameters that a running script has set for the next
    // screen it opens (the screen takes them as it opens).
    QStringList ScriptScreenParameters;
    // The screen a script was started from (GetSourceFieldValue,
    // OrderScriptRun); none when it was started from the main window.
    QPointer<QWidget> ScriptSourceScreen;

    // --- outputs
    // The name of the screen whose report or form the output runner is
    // producing or archiving now; blank otherwise. The screen refuses to
    // close meanwhile.
    QString ReportProcessingScreen;
    // Set by the automation object while it runs a script for a client:
    // nobody sits in front of the program then.
    bool AutomationCallActive = false;
    // The next edit view to open closes the one opened before it (a
    // script's TarvaneEditView sets it; the edit-view screen reads it).
    bool CloseEditViewOnOpen = false;
    // The script editor started its local web server (the web-service
    // switch is set with it); the script editor sets it, nothing else.
    // Reports are refused while that server is active.
    bool ScriptEditorWebServerStarted = false;
    // A script asked the program to close (the script procedure
    // CloseTarvane): the exit confirmation is not asked then.
    bool ScriptCloseRequested = false;

    // --- devices
    // A serial port has been set up for this run (only ever set).
    bool SerialPortsSetUp = false;

    // --- lookups
    // The pick list a script asks for with lookup 1149: its statement,
    // caption, result field and size, set by the script hosts.
    QString ScriptLookupSQL;
    QString ScriptLookupCaption;
    QString ScriptLookupResultField;
    int ScriptLookupHeight = 0;
    int ScriptLookupWidth = 0;
    // The CUSTOMOPTIONTYPE of the menu option last chosen through lookup
    // 1163 (read by the code-table editor when it saves a custom menu).
    QString LastCustomMenuOptionType;
    // A value chosen or created on a maintenance screen opened from a
    // lookup editor's second button goes back into that editor while
    // LookupReturnPending is set; the customer-assets screen gets its
    // customer and says whether an asset was added.
    bool LookupReturnPending = false;
    QPointer<QWidget> LookupReturnEdit;
    QString LookupReturnCustomer;
    bool LookupReturnAssetAdded = false;

    // --- the command dispatch
    // The screen that was active when the last action, related script or
    // order script started; null when it was the main window or none.
    QPointer<QWidget> LastActiveScreen;
    // The posting state of the accounting link's background run: busy from
    // the run's start of work to its completion; the post-now request (0 or
    // 1) and the batch to send again (0: none) that the accounting-link
    // screens set before they call the timer's handler, cleared by the run.
    SharedValue<bool> AccLinkPostingBusy = false;
    SharedValue<int> AccLinkPostNow = 0;
    SharedValue<int> AccLinkResendBatchNo = 0;
    // An accounting-link script run of the script editor's is going: the
    // posting run leaves its tick to the next one.
    SharedValue<bool> AccLinkEditorRunning = false;
    // A change of company is under way (set for the whole change).
    bool ChangingCompany = false;

    // --- lists loaded after each connection
    // Computed column names, each followed by ";".
    QString ComputedFieldNames;
    // "code=symbol", one per CURRENCYCODES row.
    QStringList CurrencySymbols;
    // The current user's related-screen scripts, "RELATEDSCREEN=SCRIPTDESCRIPTION",
    // loaded at log-in.
    QStringList RelatedScreenScripts;
    // Names of the open screens, and one spare working list.
    QStringList OpenScreenNames;
    QStringList SpareList;
    // Texts under the resources of a day on the planning boards, name=value
    // lines keyed by the day's date-time text and the resource's name; a
    // script sets them.
    QStringList ResourceDateCaptions;

    // --- the value store
    // Name=Value lines that scripts keep for later runs: appended as given
    // (a name may come twice; the first line of a name is the one read),
    // kept from one run to the next, emptied only by a script.
    QStringList ValueStore;
};

// The one run state of the process.
RunState &run();
// Starts a fresh run state (every start-up does so; tests between runs).
void resetRun();

} // namespace core
