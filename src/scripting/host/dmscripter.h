#pragma once
// The general script host: one TDMScripter per run of a user script. It
// owns the engine, the run's transaction and tables, declares the run's
// constants and variables, registers the library of script functions,
// supplies the units a script names, and reports a failure to whoever can
// see it (the user, the automation caller, the web caller or the log).
//
// At most one host exists at any time; a run asked for while one exists
// (another script waiting in a dialog) is refused at once without a word.

#include "platform/script/engine.h"
#include "scripting/host/hostcontext.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>

class QEventLoop;
class QTimer;

namespace db {
class MemTable;
class Transaction;
struct TransactionParams;
} // namespace db

namespace scripting {

// The key number under which stored script texts are enciphered, and the
// one of the values scripts encipher themselves ("function=Encrypt"): a
// script deciphers only what scripts enciphered, never a password (key 0).
inline constexpr int kScriptTextCipherKey = 2;
inline constexpr int kScriptValueCipherKey = 3;

class TDMScripter : public QObject {
    Q_OBJECT
public:
    TDMScripter();
    ~TDMScripter() override;

    script::Engine CustomScripter;
    // ScriptTransaction: committed after a run to its end, rolled back
    // after a failed, cancelled or aborted one.
    db::Transaction *TempTrans = nullptr;
    db::MemTable *tblScript_ = nullptr; // ScriptTable
    db::MemTable *tblQA_ = nullptr;     // the run's questions and answers
    // One-shot wait of the functions that must let the program work.
    QTimer *KeyTimer = nullptr;
    // The keystroke map: a character = a key code, or SHIFT_ and a code.
    QStringList KeyList;
    // The sign-in wait (functions/oauthfunctions.cpp): the poll of the web
    // API for the code, every 3,000 ms, and the caller's time-out; both off
    // until OAuthlogin waits.
    QTimer *OAuthTimer = nullptr;
    QTimer *OAuthTimeout = nullptr;
    // What the functions this host registers read of it.
    ScriptHostContext Context;
    QString OAuthUID;      // the identifier the code is asked for
    QString OAuthCodeText; // what the web API answered; empty until then
    bool OAuthTimedOut = false;
    QEventLoop *OAuthWait = nullptr; // the wait the two timers end
    void OAuthTimerTimer();
    void OAuthTimeoutTimer();

    // Forgets the last run and attaches the host's events to the engine.
    void ClearEngine();
    // The text of a unit named in "uses" (empty when there is none).
    QString CustomScripterGetUnit(const QString &UnitName);
    void CustomScripterRunLine(const QString &UnitName, const QString &SourcePosition);

    // Ends the one-shot wait: a waiting function sets the interval, starts
    // the timer and lets the program work until it has stopped.
    void KeyTimerTimer();
    // The running script's constant or variable; Unassigned when none.
    script::Value GetScriptVariable(const QString &Name) const;
    void SetScriptVarBoolean(const QString &Name, bool Value);

    // The run's constants and variables, in their order, and TdxMemData.
    void DeclareRunValues(const QString &ScriptName);
    // Those a run exchanges with its caller, from API_PARAMETERS to
    // REFRESHACTIVESCREENLINE.
    void DeclareExchangeValues();
    // The general set of script functions, or (CustomProduct) the smaller
    // set a custom product's rules script runs with.
    void AssignScriptMethods(bool CustomProduct);
};

// The state of the host shared with the script functions, process-wide.
struct ScripterState {
    // The running host, or none: the one guard against a second run.
    std::atomic<TDMScripter *> Host{nullptr};
    bool RunCancelled = false;
    bool SilentAbort = false;
    QString LastSourcePosition;
    int PreRunStep = 0;
    int PostRunStep = 0;
    // CloseTarvane's request (run().ScriptCloseRequested) and its flag.
    bool CloseTerminate = false;
    // Read back after a successful run.
    bool RefreshActiveScreenHeader = false;
    bool RefreshActiveScreenLine = false;
    // The accounting-link dialog's choices for its process script.
    bool AccountingLinkExport = false;
    bool AccountingLinkImport = false;
    // The automation call's parameters and results.
    QString ApiParameters;
    QString ApiStringOut;
    QVariant ApiVariantOut;
    // A web request's fields and the script's answer.
    QString WsMethod, WsRemoteIP, WsDocument, WsUserAgent, WsRequestParams;
    QByteArray WsStream;
    QString WsResponse, WsResponseContentType, WsResponseContentEncoding;
};
ScripterState &scripter();
// The running host, or null.
TDMScripter *activeScripter();
// The context of the host whose function is running: the one its
// registration captured, else the running general host's; null when no
// script runs.
const ScriptHostContext *callingHostContext();

// The script transaction of every host: "wait, no_rec_version,
// read_committed", so that a script waits for a row another user holds and
// sees the latest committed version of it.
db::TransactionParams ScriptTransactionParams();
// The constants every host's script starts with: TARVANEPATH (the program
// folder, ending in its separator), CURRENTUSER, CURRENTCOMPANYID.
void RegisterHostConstants(script::Engine &Engine);
// A host's table of a run's questions and answers (Question 200, Answer 50).
db::MemTable *CreateQuestionAnswerTable(QObject *Parent);

// The text of a unit a script names in "uses", for every host: a full
// path, a file of the program folder, else the stored script of that name;
// empty when there is none. Enciphered texts are deciphered.
QString ResolveScriptUnit(const QString &UnitName);

// The lines a stored script text compiles from: the text itself when it is
// plain (it holds "END."), else its deciphered form; none, after the
// message, when it is neither.
std::optional<QString> LoadScriptText(const QString &Text);
// The same without the message: none, with Refusal the message, when the
// text is neither plain nor enciphered. A text that does not decipher
// raises its error.
std::optional<QString> DecipherScriptText(const QString &Text, QString &Refusal);

// The formats every host's engine converts text with: the workstation's,
// its long time format without the zone (noon is '12:00:00').
script::FormatSettings ScriptEngineFormats();

// Runs (with SyntaxCheck only compiles) one script. True only when it ran
// to its end without an error, a cancelled question or Abort.
bool RunGeneralScript(const QString &ScriptName, const QString &ScriptText, bool SyntaxCheck, QString &ResultText,
                      QString &ErrorPosition, bool LoadClasses = false, bool RefreshScreen = false,
                      bool ApiMode = false, bool CommandFile = false);

// Runs a script text on a caller's own host instance, with the smaller
// library of AssignScriptMethods2, instead of the program-wide host; the
// instance is destroyed before the call returns, whatever the outcome.
// True only when the script ran to its end without an error, a cancelled
// question or Abort. InstanceName, when not blank, names the instance;
// with PopulateFuncList an open script editor's browser learns the
// engine's classes and functions.
bool RunGeneralScript2(const QString &sScript, QString &ComStatus, bool PopulateFuncList, bool DataScript,
                       bool DllCall, bool HotFix, const QString &InstanceName, TDMScripter *ModuleInst);
// The instance's objects (TarvaneDB, ScriptTransaction, ScriptTable) and
// its 146 functions, bound to it; a function whose declaration here leaves
// out trailing (or, for the two HTML grids, middle) arguments of the
// general one is called with their general defaults.
void AssignScriptMethods2(TDMScripter &ModuleInst);
// The names of those functions, in registration order.
QStringList InstanceLibraryNames();

// True (after its message) when the text sets both ConnectionString and
// MYOBConnectionString of one TADOConnection.
bool CheckAdoConnectionStrings(const QString &ScriptText);
// The same test without the message.
bool AdoConnectionStringsClash(const QString &ScriptText);

// The messages of the host.
// clang-format off
inline const QString kInvalidEncryptedScript = QStringLiteral("Either the encrypted script is invalid or you are missing the \"end.\" at the end of a unencrypted script");
// clang-format on
// The marker the first line of the maker's command files carries.
inline const QString kCommandFileMarker = QStringLiteral("{VARNHOLT-TECH COMMAND FILE}");
inline const QString kCommandFileRefused = QStringLiteral("Sorry the Command File is not from Varnholt-Tech Limited");
inline const QString kFixFileRefused = QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited");
inline const QString kSyntaxCheckOK = QStringLiteral("Syntax Check - OK");
// clang-format off
inline const QString kBothConnectionStrings = QStringLiteral("Sorry you cannot use both ConnectionString and MYOBConnectionString for the same TADOConnection object");
// clang-format on

} // namespace scripting
