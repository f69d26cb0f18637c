/*
 * Prepares a script engine, runs a script in it and hands back its results or its failure. The
 * shared ScripterState holds the running host, the step counters and the values exchanged with web
 * requests and calling programs. RunGeneralScript makes its own TDMScripter, while
 * RunGeneralScript2 is given one and destroys it. Both clear the engine, decipher the text,
 * register names, compile, run, and then commit or roll back. Exceptions meant for the caller wait
 * until the host is gone.
 */
#include "dmscripter.h"
#include "platform/os/apimap.h"
#include "frmentrygrid.h"
#include "frmscriptqa.h"
#include "keyconstants.h"
#include "scripting/customproductrun.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/functions/scriptfunctions.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/touchpadstate.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/crypto/cipher.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/script/classlib/classes.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/interpreter.h"
#include "reporting/runner/reportrunner.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <optional>

namespace scripting {

// One state for the whole program, made at the first call; both kinds of run and the functions
// that scripts call share it.
ScripterState &scripter()
{
    static ScripterState state;
    return state;
}

TDMScripter *activeScripter()
{
    return scripter().Host.load();
}

// The context of the function being called comes first, because a web request's instance may run
// beside the host that holds the slot. The running host is the fallback, and null means that no
// script runs.
const ScriptHostContext *callingHostContext()
{
    if (const ScriptHostContext *context = currentHostContext())
        return context;
    TDMScripter *host = activeScripter();
    return host ? &host->Context : nullptr;
}

namespace {

// A file that cannot be opened gives an empty text, which ResolveScriptUnit treats as a unit not
// found.
QString readTextFile(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The one test for a readable script: END. anywhere in the text, in any case. A text without it is
// handled as enciphered.
bool isPlainScript(const QString &Text)
{
    return Text.toUpper().contains(QLatin1String("END."));
}

// The web service answers requests: nobody sees a box then.
bool webServiceActive()
{
    const core::RunState &r = core::run();
    return r.WebServiceMode || r.ScriptEditorWebServerStarted || core::WebRequestScriptRunning();
}

QString today()
{
    return QDate::currentDate().toString(core::run().RunFormatSettings.shortDateFormat);
}

// A failure the user or the caller must learn of, said in one place only.
struct Failure {
    QString text;
    script::Position position;
};

} // namespace

script::FormatSettings ScriptEngineFormats()
{
    // Formats the program has not set leave the engine's own defaults in place.
    const core::FormatSettings &run = core::run().RunFormatSettings;
    script::FormatSettings fs;
    if (!run.decimalSeparator.isNull())
        fs.decimalSeparator = run.decimalSeparator;
    if (!run.shortDateFormat.isEmpty())
        fs.dateFormat = run.shortDateFormat;
    // A zone written after a time would not read back as a time.
    QString time = run.longTimeFormat;
    // "hh:mm:ss t" becomes "hh:mm:ss": the t is removed and trimmed takes the blank it leaves. A
    // format of nothing but a zone ends up empty and is not used.
    time.remove(QLatin1Char('t'));
    time = time.trimmed();
    if (!time.isEmpty())
        fs.timeFormat = time;
    return fs;
}

TDMScripter::TDMScripter()
{
    db::Database &database = core::companyDatabase();
    // The transaction, the tables and the timers are children of this host and go with it. They
    // must exist before Context is filled, which keeps pointers to several of them.
    TempTrans = new db::Transaction(&database, ScriptTransactionParams(), this);
    // A query or transaction a script makes works on the company's database.
    script::classlib::setScriptDatabase(&database);
    tblScript_ = new db::MemTable(this);
    tblScript_->setObjectName(QStringLiteral("tblScript_"));
    tblQA_ = CreateQuestionAnswerTable(this);
    KeyTimer = new QTimer(this);
    KeyTimer->setInterval(200);
    connect(KeyTimer, &QTimer::timeout, this, &TDMScripter::KeyTimerTimer);
    OAuthTimer = new QTimer(this);
    OAuthTimer->setInterval(3000);
    connect(OAuthTimer, &QTimer::timeout, this, &TDMScripter::OAuthTimerTimer);
    OAuthTimeout = new QTimer(this);
    OAuthTimeout->setInterval(20000);
    connect(OAuthTimeout, &QTimer::timeout, this, &TDMScripter::OAuthTimeoutTimer);
    // Context is what the registered functions get to know of this host. It points at the host's
    // members, so it must not be used after the host is gone.
    Context.Kind = ScriptHostKind::General;
    Context.Engine = &CustomScripter;
    Context.Transaction = TempTrans;
    Context.QA = tblQA_;
    Context.WorkbookOwner = this;
    Context.KeyTimer = KeyTimer;
    Context.TestTrace = IsCustomProductTestRun();
    // Lets a function set a variable of the script without knowing the engine behind it.
    Context.SetScriptVarBoolean = [this](const QString &Name, bool Value) { SetScriptVarBoolean(Name, Value); };
}

void TDMScripter::KeyTimerTimer()
{
    // The first tick stops the timer, so a start lasts for a single interval of 200 ms.
    KeyTimer->stop();
}

void TDMScripter::ClearEngine()
{
    // Both runs call this before setText and the registrations. The unit source, line event and
    // formats are set after the clear on each call, so they hold whatever the clear drops.
    CustomScripter.clear();
    CustomScripter.setUnitSource([this](const QString &name) { return CustomScripterGetUnit(name); });
    CustomScripter.setLineEvent(
        [this](const QString &unit, const QString &position) { CustomScripterRunLine(unit, position); });
    CustomScripter.setFormatSettings(ScriptEngineFormats());
}

TDMScripter::~TDMScripter()
{
    // The questions must let go of Context here, because its address is invalid once the host is
    // destroyed. After a normal run the slot is already empty, so the test below is met and the
    // script database is reset.
    ForgetQuestionHost(&Context);
    // A host refused by the guard leaves the running one's database alone.
    if (!activeScripter() || activeScripter() == this)
        script::classlib::setScriptDatabase(nullptr);
    // A transaction still open at this point was not committed, so its work is undone. The
    // exception is swallowed because one leaving a destructor would end the program.
    if (TempTrans->inTransaction()) {
        try {
            TempTrans->rollback();
        } catch (const std::exception &) {
            // The connection is gone: so is what the script wrote.
        }
    }
}

QString TDMScripter::CustomScripterGetUnit(const QString &UnitName)
{
    return ResolveScriptUnit(UnitName);
}

db::TransactionParams ScriptTransactionParams()
{
    // Without record versions, a read that meets another transaction's uncommitted change cannot
    // fall back on the older row; as wait is on, the script waits for that transaction and does
    // not fail at once.
    db::TransactionParams params;
    params.isolation = db::Isolation::ReadCommittedNoRecordVersion;
    params.wait = true;
    return params;
}

void RegisterHostConstants(script::Engine &Engine)
{
    const core::RunState &r = core::run();
    const QString str = QStringLiteral("String");
    // The path ends in a slash so that a script can append a file name directly. An empty path
    // stays empty, as a lone slash would mean the root.
    QString path = r.AppPath;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    Engine.registerConstant(QStringLiteral("TARVANEPATH"), str, script::Value(path));
    Engine.registerConstant(QStringLiteral("CURRENTUSER"), str, script::Value(r.CurrentUserName));
    Engine.registerConstant(QStringLiteral("CURRENTCOMPANYID"), str, script::Value(r.CompanyID));
}

db::MemTable *CreateQuestionAnswerTable(QObject *Parent)
{
    // The fields are defined here but the table is not opened; the parent given owns it.
    auto *table = new db::MemTable(Parent);
    table->setObjectName(QStringLiteral("tblQA_"));
    table->addField(QStringLiteral("Question"), db::FieldType::VarChar, 200);
    table->addField(QStringLiteral("Answer"), db::FieldType::VarChar, 50);
    return table;
}

QString ResolveScriptUnit(const QString &UnitName)
{
    QString name = UnitName.trimmed();
    QString text;
    if (name.contains(QLatin1Char(':'))) {
        text = readTextFile(name);
    } else if (!QFileInfo(name).suffix().isEmpty()) {
        // So \lib.pas and lib.pas name the same file.
        if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        text = readTextFile(core::run().AppPath + name);
    } else {
        text = core::GetFieldValueByKey(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("CUSTOMSCRIPT"), name,
                                        QStringLiteral("SCRIPTDESCRIPTION"), true);
    }
    // Nothing found is answered with an empty text here, before it could be taken for an
    // enciphered one.
    if (text.trimmed().isEmpty())
        return QString();
    if (isPlainScript(text))
        return text;
    return core::DecryptString(core::PrepareScriptUnitText(text).trimmed(), kScriptTextCipherKey);
}

void TDMScripter::CustomScripterRunLine(const QString &UnitName, const QString &SourcePosition)
{
    // Each line event overwrites the last, so after a failure this names the line that was
    // running. Inside a unit the unit's name and a colon come first; stepText puts the result into
    // the message.
    scripter().LastSourcePosition = UnitName.isEmpty() ? SourcePosition : UnitName + QLatin1Char(':') + SourcePosition;
}

script::Value TDMScripter::GetScriptVariable(const QString &Name) const
{
    return CustomScripter.value(Name);
}

void TDMScripter::SetScriptVarBoolean(const QString &Name, bool Value)
{
    CustomScripter.setValue(Name, script::Value(Value));
}

void TDMScripter::DeclareRunValues(const QString &ScriptName)
{
    // The values are taken once, before the compile, so the script sees them as they stood when
    // its run was set up.
    const core::RunState &r = core::run();
    const ScripterState &s = scripter();
    const reporting::ReportBeforeScript &report = reporting::ReportBeforeScriptValues();
    script::Engine &e = CustomScripter;
    const QString str = QStringLiteral("String");
    const QString boolean = QStringLiteral("Boolean");
    const QString integer = QStringLiteral("Integer");
    // The path, user and company constants are shared with RunGeneralScript2, which registers them
    // itself.
    RegisterHostConstants(e);
    e.registerConstant(QStringLiteral("WORKFLOWCLICKEDID"), integer, script::Value(r.WorkflowObjectClicked));
    e.registerConstant(QStringLiteral("LASTTOUCHEDSHAPEID"), str, script::Value(core::LastTouchedShapeID()));
    e.registerConstant(QStringLiteral("ACCOUNTINGLINKEXPORT"), boolean, script::Value(s.AccountingLinkExport));
    e.registerConstant(QStringLiteral("ACCOUNTINGLINKIMPORT"), boolean, script::Value(s.AccountingLinkImport));
    e.registerConstant(QStringLiteral("RUNNINGSCRIPTNAME"), str, script::Value(ScriptName));
    e.registerConstant(reporting::kBeforeScriptParameters, str, script::Value(report.Parameters));
    e.registerConstant(reporting::kBeforeScriptName, str, script::Value(report.Name));
    e.registerConstant(reporting::kBeforeScriptDeviceIndex, integer, script::Value(report.DeviceIndex));
    e.registerConstant(reporting::kBeforeScriptVariables, str, script::Value(report.Variables));
    // The accounting link's own host gives these real values; a general
    // script sees them only in the maker's company.
    if (core::IsMakerCompany()) {
        // The zeros let a script that names these constants compile outside the accounting link
        // too.
        e.registerConstant(QStringLiteral("BATCHFILENUMBER"), integer, script::Value(0));
        e.registerConstant(QStringLiteral("POSTINGID"), QStringLiteral("Double"), script::Value(0.0));
    }
    DeclareExchangeValues();
    // TdxMemData, the in-memory table as a TDataSet, is a class of the
    // global library every engine sees.
}

void TDMScripter::DeclareExchangeValues()
{
    // Shared by both kinds of run. The constants carry the request in, and the variables carry the
    // answer out: readBackRunValues fetches several of them by the same names, so a name must be
    // changed in both places.
    const ScripterState &s = scripter();
    script::Engine &e = CustomScripter;
    const QString str = QStringLiteral("String");
    const QString boolean = QStringLiteral("Boolean");
    const QString integer = QStringLiteral("Integer");
    e.registerConstant(QStringLiteral("API_PARAMETERS"), str, script::Value(s.ApiParameters));
    e.registerVariable(QStringLiteral("API_STRING_OUT"), str, script::Value(QString()));
    e.registerVariable(QStringLiteral("API_VARIANT_OUT"), QStringLiteral("Variant"), script::Value());
    e.registerConstant(QStringLiteral("WS_REQUESTPARAMS"), str, script::Value(s.WsRequestParams));
    e.registerVariable(QStringLiteral("WS_RESPONSE"), str, script::Value(QString()));
    e.registerVariable(QStringLiteral("WS_RESPONSECONTENTENCODING"), str, script::Value(QString()));
    // The one text answer with a preset value: a script that leaves it alone answers as text/html.
    e.registerVariable(QStringLiteral("WS_RESPONSECONTENTTYPE"), str, script::Value(QStringLiteral("text/html")));
    e.registerConstant(QStringLiteral("WS_METHOD"), str, script::Value(s.WsMethod));
    e.registerConstant(QStringLiteral("WS_REMOTEIP"), str, script::Value(s.WsRemoteIP));
    e.registerConstant(QStringLiteral("WS_DOCUMENT"), str, script::Value(s.WsDocument));
    e.registerConstant(QStringLiteral("WS_USERAGENT"), str, script::Value(s.WsUserAgent));
    // A web request's body, read-only, for as long as the run lasts.
    script::Value body = script::Value::nil();
    // An empty method means that there is no web request. WS_STREAM is declared all the same, as
    // nil, so a script that mentions it still compiles.
    if (!s.WsMethod.isEmpty()) {
        auto *stream = new script::classlib::ScriptMemoryStream(s.WsStream, true);
        // With the host as its parent, the stream stays valid until the host is destroyed, which
        // happens after the engine has finished.
        stream->setParent(this);
        body = script::Value::hostObject(stream);
    }
    e.registerConstant(QStringLiteral("WS_STREAM"), QStringLiteral("TStream"), body);
    e.registerVariable(QStringLiteral("REASKALLQUESTIONS"), boolean, script::Value(false));
    e.registerVariable(QStringLiteral("REASKLASTQUESTION"), boolean, script::Value(false));
    e.registerVariable(QStringLiteral("WORKFLOWREFRESHMINUTES"), integer, script::Value(0));
    e.registerVariable(QStringLiteral("REFRESHACTIVESCREENHEADER"), boolean, script::Value(false));
    e.registerVariable(QStringLiteral("REFRESHACTIVESCREENLINE"), boolean, script::Value(false));
}

void TDMScripter::AssignScriptMethods(bool CustomProduct)
{
    // The function set says which names to register and with which declaration; the code behind a
    // name is looked up in the built functions.
    const FunctionTable &built = builtScriptFunctions();
    script::Engine &e = CustomScripter;
    // TarvaneDB and ScriptTransaction have objects of their own; any other object name in the set
    // stands for the script table.
    auto object = [&](const QString &name) {
        if (name == QLatin1String("TarvaneDB")) {
            e.registerObject(name, &core::companyDatabase(), QStringLiteral("TpFIBDatabase"));
        } else if (name == QLatin1String("ScriptTransaction")) {
            e.registerObject(name, TempTrans, QStringLiteral("TpFIBTransaction"));
        } else {
            e.registerObject(name, tblScript_, QStringLiteral("TdxMemData"));
        }
    };
    auto function = [&](const QString &name, const QString &declaration) {
        const auto it = built.constFind(name);
        if (it != built.constEnd()) {
            // The function is bound to this host's context, so it works with this host's
            // transaction and tables even when another host holds the slot.
            e.registerFunction(declaration, withHostContext(&Context, *it));
            return;
        }
        // A family not built yet: a script that calls it fails there.
        e.registerFunction(declaration, [](const QString &calledName, std::vector<script::Value> &) -> script::Value {
            throw script::RuntimeError(calledName + QStringLiteral(" is not available yet"));
        });
    };
    for (const SetEntry &entry : functionSet(CustomProduct ? FunctionSet::CustomProduct : FunctionSet::General)) {
        if (entry.IsObject)
            object(entry.Name);
        else
            function(entry.Name, entry.Declaration);
    }
}

bool CheckAdoConnectionStrings(const QString &ScriptText)
{
    // True means that the strings clash and the script must not run, not that the check was
    // passed. The run functions call AdoConnectionStringsClash themselves, because their message
    // may have to go somewhere other than a box.
    if (!AdoConnectionStringsClash(ScriptText))
        return false;
    core::ShowMessageDialog(kBothConnectionStrings, core::MsgKind::Error, ui::BtnOK);
    return true;
}

bool AdoConnectionStringsClash(const QString &ScriptText)
{
    // Three texts must all occur before objects are compared, and only the first place of each
    // property counts. " conn.MYOBConnectionString" and " conn.ConnectionString" both give conn,
    // which is a clash; with a and b as the objects there is none.
    const QString upper = ScriptText.toUpper();
    const QLatin1String myob(".MYOBCONNECTIONSTRING");
    const QLatin1String plain(".CONNECTIONSTRING");
    if (!upper.contains(QLatin1String("TADOCONNECTION")) || !upper.contains(myob) || !upper.contains(plain))
        return false;
    // The object in front of a property: back from the dot to a blank, "="
    // or "(" or the start of the text, as written.
    auto objectBefore = [&](qsizetype dot) {
        // In "x := conn.ConnectionString" the walk goes back from the dot to the blank before
        // conn, and the text between them is the object.
        qsizetype start = dot;
        while (start > 0) {
            const QChar c = ScriptText.at(start - 1);
            if (c == QLatin1Char(' ') || c == QLatin1Char('=') || c == QLatin1Char('('))
                break;
            --start;
        }
        return ScriptText.mid(start, dot - start);
    };
    const qsizetype myobAt = upper.indexOf(myob);
    // ".CONNECTIONSTRING" that is not the tail of ".MYOBCONNECTIONSTRING".
    qsizetype plainAt = upper.indexOf(plain);
    const QString first = objectBefore(myobAt);
    const QString second = objectBefore(plainAt);
    return first == second;
}

namespace {

// Where a failure of the run goes: exactly one place.
void reportRunFailure(const QString &ScriptName, const QString &StepText, const Failure &F, QString &ResultText,
                      std::exception_ptr &RaiseAgain)
{
    // The order of the tests matters, as several modes can hold at once: an automation call comes
    // before script mode, that before a service session, and the user's box is last.
    const QString line = QStringLiteral("Script (") + ScriptName + QStringLiteral(") Failed at:") + StepText
                         + QLatin1Char('\r') + F.text;
    if (core::run().AutomationCallActive) {
        ResultText = F.text;
    } else if (core::run().ScriptMode) {
        core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] ") + line);
    } else if (core::IsServiceSession()) {
        // Stored and not thrown, because the run still has to release its host; RunGeneralScript
        // raises it as its last act.
        RaiseAgain = std::make_exception_ptr(script::RuntimeError(F.text, F.position));
    } else {
        core::ShowMessageDialog(line, core::MsgKind::Error, ui::BtnOK);
    }
}

// A run that ends before its script runs (a refused text, a set-up that
// failed): nobody waits on a box in an unattended run. The automation
// caller reads the message from its status, a script-mode run's job from
// scripterr.log (LogLine, dated), a service session's caller has it raised;
// the user sees BoxText.
void reportRunRefusal(const QString &Message, const QString &LogLine, const QString &BoxText, core::MsgKind Kind,
                      QString &ResultText, std::exception_ptr &RaiseAgain)
{
    // The same order of modes as in reportRunFailure. No line of the script has run yet, so the
    // exception carries a message but no script position.
    if (core::run().AutomationCallActive)
        ResultText = Message;
    else if (core::run().ScriptMode)
        core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] ") + LogLine);
    else if (core::IsServiceSession())
        RaiseAgain = std::make_exception_ptr(std::runtime_error(Message.toStdString()));
    else
        core::ShowMessageDialog(BoxText, Kind, ui::BtnOK);
}

QString preRunFailureLine(const QString &ScriptName, const QString &Message)
{
    // The number tells which step of the set-up failed: PreRun[3] is the deciphering and PreRun[5]
    // the registration of the functions.
    return QStringLiteral("Script (") + ScriptName + QStringLiteral(") Failed at: PreRun[")
           + QString::number(scripter().PreRunStep) + QStringLiteral("]\r") + Message;
}

// A web request's script that does not compile answers as a failing one
// does (the caller's error page); the log keeps it, as nobody else sees it.
void raiseCompileError(const QString &ScriptName, const script::CompileError &Error, std::exception_ptr &RaiseAgain)
{
    // Logged at once, while the exception is only stored: the caller raises it when the host has
    // been released.
    core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] Script (") + ScriptName
                               + QStringLiteral(") Failed at:") + Error.positionText() + QLatin1Char('\r')
                               + Error.message());
    RaiseAgain = std::make_exception_ptr(Error);
}

QString stepText()
{
    // The order of the tests matters. Without a source position the script did not reach its first
    // line. With a PostRunStep it got to its end: PostRun[1] is the commit, PostRun[2] the reading
    // back of values, PostRun[3] the refresh timers and PostRun[4] the API result. Otherwise the
    // last line is the place.
    const ScripterState &s = scripter();
    if (s.LastSourcePosition.trimmed().isEmpty())
        return QStringLiteral(" PreRun[") + QString::number(s.PreRunStep) + QLatin1Char(']');
    if (s.PostRunStep > 0)
        return QStringLiteral(" PostRun[") + QString::number(s.PostRunStep) + QLatin1Char(']');
    return s.LastSourcePosition;
}

void rollbackScriptTransaction(TDMScripter &Host)
{
    if (Host.TempTrans->inTransaction())
        Host.TempTrans->rollback();
}

} // namespace

std::optional<QString> LoadScriptText(const QString &Text)
{
    QString refusal;
    // An empty optional comes back only when the refusal has been shown in a box; a service
    // session gets an exception instead. The caller can therefore stop without a message of its
    // own.
    std::optional<QString> text = DecipherScriptText(Text, refusal);
    if (!text) {
        if (core::IsServiceSession())
            throw std::runtime_error(refusal.toStdString());
        core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
    }
    return text;
}

std::optional<QString> DecipherScriptText(const QString &Text, QString &Refusal)
{
    // Tells nobody anything itself: a plain text comes back untouched, an enciphered one
    // deciphered, and any other gives nullopt with the reason in Refusal. DecryptString may throw
    // as well, so callers need a handler besides the test for nullopt.
    Refusal.clear();
    if (isPlainScript(Text))
        return Text;
    const QString stored = Text.trimmed();
    if (!crypto::isEnciphered(stored)) {
        Refusal = kInvalidEncryptedScript;
        return std::nullopt;
    }
    return core::DecryptString(stored, kScriptTextCipherKey);
}

namespace {

// A command file is the maker's when the first line of its deciphered
// text holds the maker's marker.
bool isMakersCommandFile(const QString &Text)
{
    // The marker is looked for without regard to case, but only up to the first line break;
    // further down it does not count.
    return Text.section(QLatin1Char('\n'), 0, 0).toUpper().contains(kCommandFileMarker.toUpper());
}

void reportCommandFileRefused()
{
    if (core::run().ScriptMode || core::IsServiceSession())
        core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] ") + kCommandFileRefused);
    else
        core::ShowMessageDialog(kCommandFileRefused, core::MsgKind::Error, ui::BtnOK);
}

// The script's APIRESULT back to the calling program; a result the block
// cannot hold whole is cut, and the log says so.
void writeApiResult(const QString &ScriptName, const QString &Result)
{
    // Without an open map there is no calling program to answer, so the result is dropped quietly.
    if (!os::processApiMap().isOpen())
        return;
    // The count returned is what fitted. When 1200 of 5000 characters were written, the log gets
    // "result cut to 1200 characters".
    const int written = os::WriteApiMapText(Result);
    if (written < Result.size())
        core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] Script (") + ScriptName
                                   + QStringLiteral(") result cut to ") + QString::number(written)
                                   + QStringLiteral(" characters"));
}

// Step 14's key value: the field the script named, of the starting
// screen's master, when the script gave a key field and no value.
void completeScreenParameters(QWidget *StartScreen)
{
    QStringList &list = core::run().ScriptScreenParameters;
    // The list holds name=value lines. Names are compared trimmed and without case, and the value
    // is everything after the first "=", so "A=b=c" gives b=c. The first line that matches wins.
    auto valueOf = [&](const QString &name, bool *found) {
        for (const QString &line : list)
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                *found = true;
                return line.section(QLatin1Char('='), 1);
            }
        *found = false;
        return QString();
    };
    bool hasSource = false, hasKeyField = false, hasKeyValue = false;
    const QString source = valueOf(QStringLiteral("SOURCEFIELDFORVALUE"), &hasSource);
    valueOf(QStringLiteral("KEYFIELD"), &hasKeyField);
    valueOf(QStringLiteral("KEYVALUE"), &hasKeyValue);
    // The found flags are tested and not the texts, so a line "KEYVALUE=" with nothing behind it
    // counts as given and is left alone.
    if (!hasSource || !hasKeyField || hasKeyValue || !StartScreen)
        return;
    // With SOURCEFIELDFORVALUE=ORDERNO and the master standing on order 1042, the list gains
    // KEYVALUE=1042. A screen without that dataset or field adds nothing.
    auto *master = StartScreen->findChild<db::DataSet *>(QStringLiteral("qryMaster_"));
    if (master && master->findField(source.trimmed()))
        list << QStringLiteral("KEYVALUE=") + master->fieldByName(source.trimmed()).asString();
}

void applyScreenParameters()
{
    QStringList &list = core::run().ScriptScreenParameters;
    QWidget *screen = core::activeForm();
    if (list.isEmpty() || !screen)
        return;
    // Copied and emptied before use, so the parameters are applied once, even if applying them
    // throws. When no form is active, the test above leaves the list as it is.
    const QString parameters = list.join(QLatin1Char('\n'));
    list.clear();
    common::ApplyScreenParameters(parameters, screen);
}

void actOnCloseRequest()
{
    // Called when the host has been destroyed and only after a successful run, so no script is
    // still working while the program closes.
    core::RunState &r = core::run();
    if (!r.ScriptCloseRequested)
        return;
    if (scripter().CloseTerminate) {
        // At once, and without the exit questions.
        core::TerminateOnSignal();
        return;
    }
    // The close is queued for the event loop, so the run and its callers return first. With the
    // window as the context object, Qt drops the call if the window is gone by then.
    if (QWidget *main = core::frmMain())
        QTimer::singleShot(0, main, [main] { main->close(); });
}

} // namespace

namespace {

// Runs the compiled script; a failure or an Abort (marked silent) is
// raised, a cancel or a termination is the status returned.
script::RunResult runCompiled(script::Engine &Engine)
{
    // Callers must look at the status returned: a terminated run comes back like a finished one,
    // and committing it would keep half of its work.
    const script::RunResult run = Engine.run();
    if (run.status == script::RunResult::Status::Failed)
        throw script::RuntimeError(run.message, run.position);
    // An abort the script caught itself lets it run on to its end.
    if (run.status == script::RunResult::Status::Aborted) {
        // Set before the throw, because the handlers that catch it read the flag to undo the work
        // without a message.
        scripter().SilentAbort = true;
        throw script::RuntimeError(QStringLiteral("Operation aborted"), run.position, true);
    }
    return run;
}

// A failed run's work undone; the failure itself is what is said.
void rollbackAfterFailure(TDMScripter &Host)
{
    // This runs inside the callers' catch blocks. An exception leaving it would skip their
    // clean-up and leave the host slot taken, so that later runs would be refused.
    try {
        rollbackScriptTransaction(Host);
    } catch (const std::exception &) {
        // The failure said is the one that matters.
    }
}

Failure failureOf(const std::exception &E)
{
    // Only a script::RuntimeError knows its position; another exception, such as a database error
    // at the commit, gets an empty one.
    const auto *runtime = dynamic_cast<const script::RuntimeError *>(&E);
    return {runtime ? runtime->message() : QString::fromUtf8(E.what()),
            runtime ? runtime->position() : script::Position()};
}

// After a successful run: what the script leaves for the program.
void readBackRunValues(const TDMScripter &Host)
{
    // The values live in the host's engine, so they must be fetched before the host goes.
    // ScripterState keeps them for the callers afterwards.
    ScripterState &s = scripter();
    // A script may have emptied the variable; that counts as false and is not converted.
    auto flag = [&](const char *name) {
        const script::Value v = Host.GetScriptVariable(QLatin1String(name));
        return !v.isEmptyOrNull() && v.toBoolean();
    };
    s.RefreshActiveScreenHeader = flag("REFRESHACTIVESCREENHEADER");
    s.RefreshActiveScreenLine = flag("REFRESHACTIVESCREENLINE");
    s.ApiStringOut = Host.GetScriptVariable(QStringLiteral("API_STRING_OUT")).toText();
    s.ApiVariantOut = Host.GetScriptVariable(QStringLiteral("API_VARIANT_OUT")).toVariant();
    s.WsResponse = Host.GetScriptVariable(QStringLiteral("WS_RESPONSE")).toText();
    s.WsResponseContentType = Host.GetScriptVariable(QStringLiteral("WS_RESPONSECONTENTTYPE")).toText();
    s.WsResponseContentEncoding = Host.GetScriptVariable(QStringLiteral("WS_RESPONSECONTENTENCODING")).toText();
}

// A data script's refresh requests to the screen that is active.
void startRefreshTimers()
{
    const ScripterState &s = scripter();
    core::DataTriggerContext &trigger = core::dataTrigger();
    // Copied even when false, so that an earlier script's request does not linger in the trigger
    // context.
    trigger.RefreshActiveScreenHeader = s.RefreshActiveScreenHeader;
    trigger.RefreshActiveScreenLine = s.RefreshActiveScreenLine;
    if (core::TdmModule *dm = core::dmModule()) {
        if (s.RefreshActiveScreenHeader && dm->RefreshHeader)
            dm->RefreshHeader->start();
        if (s.RefreshActiveScreenLine && dm->RefreshLine)
            dm->RefreshLine->start();
    }
}

// The web request's and the automation call's values end with the run.
void clearRequestValues()
{
    // Cleared whatever the outcome, so the next run does not see this request. The answers, such
    // as WsResponse and ApiStringOut, stay for the caller to fetch.
    ScripterState &s = scripter();
    s.WsMethod.clear();
    s.WsRemoteIP.clear();
    s.WsDocument.clear();
    s.WsUserAgent.clear();
    s.WsRequestParams.clear();
    s.WsStream.clear();
    s.ApiParameters.clear();
}

} // namespace

// Returns true only for a script that ran to its end and was committed; a refusal, a cancel, a
// failure and a mere syntax check all give false. ResultText becomes OK once the set-up has
// succeeded, and an automation call's failure replaces it. ErrorPosition is filled after a compile
// error. In a service session failures can arrive as exceptions.
bool RunGeneralScript(const QString &ScriptName, const QString &ScriptText, bool SyntaxCheck, QString &ResultText,
                      QString &ErrorPosition, bool LoadClasses, bool RefreshScreen, bool ApiMode, bool CommandFile)
{
    ScripterState &s = scripter();
    // A batch job's SIGTERM ends the script at its next statement.
    static const bool terminateHooked = [] {
        // Installed once for the program's life. It looks the host up when the signal comes and
        // captures none, because each run has a host of its own.
        core::SetTerminateSignalHook([] {
            if (TDMScripter *running = scripter().Host.load())
                running->CustomScripter.requestTerminate();
        });
        return true;
    }();
    Q_UNUSED(terminateHooked);
    // 1. One run at a time, whatever thread asks.
    if (s.Host.load())
        return false;
    // Refused before the slot is claimed, so this return has nothing to release.
    if (AdoConnectionStringsClash(ScriptText)) {
        std::exception_ptr raise;
        // Makes the log line read PreRun[0], a refusal ahead of the set-up.
        s.PreRunStep = 0;
        reportRunRefusal(kBothConnectionStrings, preRunFailureLine(ScriptName, kBothConnectionStrings),
                         kBothConnectionStrings, core::MsgKind::Error, ResultText, raise);
        if (raise)
            std::rethrow_exception(raise);
        return false;
    }
    // 2.
    ErrorPosition.clear();
    // Left over from the last run, this position would make stepText blame a line of another
    // script for a failure before the first line.
    s.LastSourcePosition.clear();
    s.PreRunStep = 0;
    s.PostRunStep = 0;
    s.SilentAbort = false;
    s.RefreshActiveScreenHeader = false;
    s.RefreshActiveScreenLine = false;
    s.CloseTerminate = false;
    core::run().ScriptCloseRequested = false;
    // The calling program's request becomes the run's API_PARAMETERS.
    if (ApiMode && os::OpenApiMap())
        s.ApiParameters = os::ReadApiMapText();

    // Remembered now, because the script may open other forms, while a missing key value is to
    // come from the screen it was started on.
    QWidget *startScreen = core::activeForm();
    std::unique_ptr<TDMScripter> host;
    // An exception for the caller waits here until the slot is empty and the host destroyed.
    // Thrown at once, it would leave Host set, and the test at the top would refuse each later
    // run.
    std::exception_ptr raiseAgain;
    // Kept and not reported on the spot: where it goes is decided after the run's request values
    // have been cleared.
    std::optional<script::CompileError> compileError;
    bool result = false;
    bool setUp = false;
    bool syntaxChecked = false;
    // 3-8.
    try {
        s.PreRunStep = 1;
        TDMScripter *expected = nullptr;
        host = std::make_unique<TDMScripter>();
        // The swap succeeds only while the slot is empty. The earlier load is just a quick exit;
        // this line decides between two threads that both passed it, and the loser's host is
        // destroyed on return.
        if (!s.Host.compare_exchange_strong(expected, host.get()))
            return false; // another thread's run got there first
        core::run().GeneralScriptRunning = true;
        s.PreRunStep = 2;
        host->ClearEngine();
        s.PreRunStep = 3;
        QString refusal;
        std::optional<QString> text = DecipherScriptText(ScriptText, refusal);
        if (!text)
            reportRunRefusal(refusal, preRunFailureLine(ScriptName, refusal), refusal, core::MsgKind::Information,
                             ResultText, raiseAgain);
        // Dropping the text leaves setUp false, so nothing is compiled, but the clean-up further
        // down still takes place.
        if (text && CommandFile && !isMakersCommandFile(*text)) {
            reportCommandFileRefused();
            text.reset();
        }
        if (text) {
            host->CustomScripter.setText(*text);
            s.PreRunStep = 4;
            // All names the script may use are registered before the compile, and the engine was
            // cleared before them; keep this order.
            host->DeclareRunValues(ScriptName);
            RegisterKeyConstants(host->CustomScripter, host->KeyList);
            s.PreRunStep = 5;
            host->AssignScriptMethods(false);
            // The script editor's class browser learns what this host offers.
            if (LoadClasses)
                ScriptEditorLoadClasses(host->CustomScripter);
            s.PreRunStep = 6;
            // Set as the last act of the set-up. A refusal or an exception leaves it false, and
            // the compile and the run are then skipped.
            setUp = true;
        }
    } catch (const std::exception &e) {
        // 9.
        const QString text = QString::fromUtf8(e.what());
        const QString line = preRunFailureLine(ScriptName, text);
        // In a plain service session the original exception is kept with its type;
        // reportRunRefusal would pass on its text alone.
        if (core::IsServiceSession() && !core::run().AutomationCallActive && !core::run().ScriptMode)
            raiseAgain = std::current_exception();
        else
            reportRunRefusal(text, line, line, core::MsgKind::Error, ResultText, raiseAgain);
    }

    if (setUp) {
        // 10.
        s.PreRunStep = 7;
        s.RunCancelled = false;
        ResultText = QStringLiteral("OK");
        script::Engine &engine = host->CustomScripter;
        try {
            compileError = engine.compile();
            // A check ends with the compile. The result stays false, so the caller cannot tell
            // from the return value that the check was passed; ErrorPosition stays empty then.
            if (SyntaxCheck) {
                // 11.
                syntaxChecked = !compileError;
            } else if (!compileError) {
                // 12.
                const script::RunResult run = runCompiled(engine);
                // A cancel or a termination is not a failure: the work is undone, nothing is
                // reported and the result stays false.
                if (s.RunCancelled || run.status == script::RunResult::Status::Terminated) {
                    rollbackScriptTransaction(*host);
                    s.PostRunStep = 1;
                } else {
                    // 13.
                    s.PostRunStep = 1;
                    // Tested because the script has this transaction as ScriptTransaction and may
                    // have ended it itself.
                    if (host->TempTrans->inTransaction())
                        host->TempTrans->commit();
                    s.PostRunStep = 2;
                    // The work is committed by now. A failure in the steps below turns the result
                    // back to false, but the rollback can no longer undo what was written.
                    result = true;
                    readBackRunValues(*host);
                    s.PostRunStep = 3;
                    if (RefreshScreen)
                        startRefreshTimers();
                    s.PostRunStep = 4;
                    if (ApiMode)
                        writeApiResult(ScriptName, host->GetScriptVariable(QStringLiteral("APIRESULT")).toText());
                    s.PostRunStep = 5;
                }
            }
        } catch (const std::exception &e) {
            // 14.
            result = false;
            // Undone before it is reported: a message box waits for the user, and the open
            // transaction would hold its locks all that time.
            rollbackAfterFailure(*host);
            if (!s.SilentAbort)
                reportRunFailure(ScriptName, stepText(), failureOf(e), ResultText, raiseAgain);
        }
        // A screen that cannot take the parameters does not make the run a failed one: the error
        // is reported and the result stays.
        try {
            if (result)
                completeScreenParameters(startScreen);
            // Runs whatever the result, whereas RunGeneralScript2 applies the parameters only
            // after a successful script.
            applyScreenParameters();
        } catch (const std::exception &e) {
            core::ReportHandlerError(e);
        }
    }

    // 15.
    clearRequestValues();
    core::run().GeneralScriptRunning = false;
    if (compileError) {
        // Filled in each mode, also where no message is shown, so the caller can always find the
        // place of the error.
        ErrorPosition = compileError->positionText();
        const QString text = compileError->message() + QStringLiteral(" at ") + compileError->positionText();
        // A run nobody watches learns of it from the log, not from a box.
        if (core::run().AutomationCallActive)
            ResultText = text;
        else if (core::run().ScriptMode)
            core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] Script (") + ScriptName
                                       + QStringLiteral(") Failed at:") + compileError->positionText()
                                       + QLatin1Char('\r') + compileError->message());
        else if (core::IsServiceSession() || core::WebRequestScriptRunning())
            raiseCompileError(ScriptName, *compileError, raiseAgain);
        else if (!webServiceActive())
            core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
    } else if (syntaxChecked && !webServiceActive()) {
        core::ShowMessageDialog(kSyntaxCheckOK, core::MsgKind::Information, ui::BtnOK);
    }
    // The answers given so far, also after a failure.
    if (host && scriptQAForm())
        FinishScriptQuestions(*host->tblQA_);
    // Reset so that the next script does not get this click as its WORKFLOWCLICKEDID.
    core::run().WorkflowObjectClicked = -1;
    if (host) {
        // The slot is emptied before the host is destroyed, so the terminate hook and
        // callingHostContext cannot find a host that is going. The destructor also relies on the
        // empty slot to reset the script database.
        s.Host.store(nullptr);
        host.reset();
    }
    // A failed script leaves the program open.
    if (result)
        actOnCloseRequest();
    else
        core::run().ScriptCloseRequested = false;
    // Raised last, as nothing after it would be done.
    if (raiseAgain)
        std::rethrow_exception(raiseAgain);
    return result;
}

namespace {

// A declaration written back as text, the way the library writes them.
QString declarationText(const script::Declaration &Decl)
{
    // The text must be one the engine can parse again, since AssignScriptMethods2 registers it. A
    // result looks like "function Foo(var A: Integer; B: String = 'x'): Boolean".
    QStringList params;
    for (const script::DeclaredParam &p : Decl.params) {
        QString text = p.mode == script::ParamMode::Var     ? QStringLiteral("var ")
                       : p.mode == script::ParamMode::Const ? QStringLiteral("const ")
                                                            : QString();
        text += p.name + QStringLiteral(": ") + p.type;
        if (p.optional)
            text += QStringLiteral(" = ") + p.defaultText;
        params << text;
    }
    QString text = (Decl.isFunction ? QStringLiteral("function ") : QStringLiteral("procedure ")) + Decl.name;
    if (!params.isEmpty())
        text += QLatin1Char('(') + params.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (!Decl.resultType.isEmpty())
        text += QStringLiteral(": ") + Decl.resultType;
    return text;
}

// The general function behind a shorter declaration: it is called with the
// general declaration's arguments, each one the shorter declaration leaves
// out given its general default, and what it writes to a var argument goes
// back to the script.
script::HostFunction withGeneralArguments(const script::Declaration &General, const QStringList &Left,
                                          script::HostFunction Function)
{
    // For each general argument, the position of the script's argument, or
    // -1 with the default to pass.
    std::vector<int> from;
    // Holds an entry for each general argument, not just for those left out, because a script may
    // also omit optional arguments at the end of its call.
    std::vector<script::Value> defaults;
    int declared = 0;
    // For general arguments A, B and C with B left out, from becomes 0, -1, 1: the script's second
    // argument is passed as C, and B gets its default.
    for (const script::DeclaredParam &p : General.params) {
        const bool left = Left.contains(p.name, Qt::CaseInsensitive);
        from.push_back(left ? -1 : declared);
        defaults.push_back(p.optional ? script::literalDefault(p.defaultText) : script::Value());
        if (!left)
            ++declared;
    }
    // Everything is captured by value, because the function stays registered in the engine long
    // after this call has returned.
    return [from, defaults, Function](const QString &Name, std::vector<script::Value> &Args) {
        std::vector<script::Value> full(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            full[i] = from[i] >= 0 && std::size_t(from[i]) < Args.size() ? Args[std::size_t(from[i])] : defaults[i];
        script::Value result = Function(Name, full);
        // The function worked on its own list, so a changed var argument has to be copied back to
        // the place the script passed it from.
        for (std::size_t i = 0; i < from.size(); ++i)
            if (from[i] >= 0 && std::size_t(from[i]) < Args.size())
                Args[std::size_t(from[i])] = full[i];
        return result;
    };
}

// One function of the instance library; an empty Left means that it is declared just as in the
// general set.
struct InstanceFunction {
    const char *Name;
    const char *Left; // comma list of general arguments not declared
};

// Each TV_INSTANCE_FUNCTION line of the .inc file becomes one entry, its name turned into text by
// the # operator. A function is added to the library in that file and not here.
const InstanceFunction kInstanceFunctions[] = {
#define TV_INSTANCE_FUNCTION(Name, Left) {#Name, Left},
#include "instancelibrary.inc"
#undef TV_INSTANCE_FUNCTION
};

} // namespace

QStringList InstanceLibraryNames()
{
    QStringList names;
    for (const InstanceFunction &f : kInstanceFunctions)
        names << QLatin1String(f.Name);
    return names;
}

void AssignScriptMethods2(TDMScripter &ModuleInst)
{
    // Registers the smaller library of a caller's instance. The declarations come from the general
    // set, so they are written in one place, and the table above only says which functions to take
    // and which arguments to leave out.
    script::Engine &e = ModuleInst.CustomScripter;
    e.registerObject(QStringLiteral("TarvaneDB"), &core::companyDatabase(), QStringLiteral("TpFIBDatabase"));
    e.registerObject(QStringLiteral("ScriptTransaction"), ModuleInst.TempTrans, QStringLiteral("TpFIBTransaction"));
    e.registerObject(QStringLiteral("ScriptTable"), ModuleInst.tblScript_, QStringLiteral("TdxMemData"));
    // Built at the first call and reused by later instances; object entries have no declaration to
    // keep.
    static const QHash<QString, QString> general = [] {
        QHash<QString, QString> texts;
        for (const SetEntry &entry : functionSet(FunctionSet::General))
            if (!entry.IsObject)
                texts.insert(entry.Name, entry.Declaration);
        return texts;
    }();
    const FunctionTable &built = builtScriptFunctions();
    for (const InstanceFunction &f : kInstanceFunctions) {
        const QString name = QLatin1String(f.Name);
        const QString text = general.value(name);
        const QStringList left = QString::fromLatin1(f.Left).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto it = built.constFind(name);
        // A name without code or without a general declaration still gets an entry that throws
        // when called. Without a declaration it is registered as a procedure without parameters.
        if (it == built.constEnd() || text.isEmpty()) {
            e.registerFunction(text.isEmpty() ? QStringLiteral("procedure ") + name : text,
                               [](const QString &calledName, std::vector<script::Value> &) -> script::Value {
                                   throw script::RuntimeError(calledName + QStringLiteral(" is not available yet"));
                               });
            continue;
        }
        if (left.isEmpty()) {
            e.registerFunction(text, withHostContext(&ModuleInst.Context, *it));
            continue;
        }
        // The script sees only the shorter declaration, while the function still gets its full
        // list. For Foo(A: Integer; B: String = 'x') with B left out, the script calls Foo(1) and
        // the function receives 1 and B's default.
        const script::Declaration full = script::parseDeclaration(text);
        script::Declaration shorter = full;
        shorter.params.clear();
        for (const script::DeclaredParam &p : full.params)
            if (!left.contains(p.name, Qt::CaseInsensitive))
                shorter.params.push_back(p);
        e.registerFunction(declarationText(shorter),
                           withHostContext(&ModuleInst.Context, withGeneralArguments(full, left, *it)));
    }
}

namespace {

// Where a failure of a run on a caller's instance goes: the automation
// call's status, the script-mode log, the service session's caller, or the
// user; never a box nobody can close.
void reportInstanceFailure(const QString &Message, QString &ComStatus, std::exception_ptr &RaiseAgain,
                           const std::exception_ptr &Error = nullptr)
{
    // The same order of modes as in reportRunFailure, but a web request's failure is raised too.
    // If the caller hands over the original exception, its type is kept; otherwise one is made
    // from the message.
    if (core::run().AutomationCallActive)
        ComStatus = Message;
    else if (core::run().ScriptMode)
        core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] Script Failed: ") + Message);
    else if (core::IsServiceSession() || core::WebRequestScriptRunning())
        RaiseAgain = Error ? Error : std::make_exception_ptr(std::runtime_error(Message.toStdString()));
    else
        core::ShowMessageDialog(QStringLiteral("Script Failed: ") + Message, core::MsgKind::Error, ui::BtnOK);
}

} // namespace

// Runs a script on an instance the caller has made, and takes ownership of it with the call:
// ModuleInst must not be used afterwards, even when the result is false because the run was
// refused. True means that the script ran to its end and was committed.
bool RunGeneralScript2(const QString &sScript, QString &ComStatus, bool PopulateFuncList, bool DataScript,
                       bool DllCall, bool HotFix, const QString &InstanceName, TDMScripter *ModuleInst)
{
    // Whatever happens, the instance goes before the call returns.
    std::unique_ptr<TDMScripter> inst(ModuleInst);
    ScripterState &s = scripter();
    // 1.
    if (!inst || (!webServiceActive() && s.Host.load()))
        return false;
    // The instance is destroyed on this return too, by the unique_ptr; the slot has not been
    // claimed yet.
    if (AdoConnectionStringsClash(sScript)) {
        std::exception_ptr raise;
        if (!core::UnattendedRun())
            core::ShowMessageDialog(kBothConnectionStrings, core::MsgKind::Error, ui::BtnOK);
        else
            reportInstanceFailure(kBothConnectionStrings, ComStatus, raise);
        if (raise)
            std::rethrow_exception(raise);
        return false;
    }
    // 2. The calling program's request (the run's API_PARAMETERS, as in
    // the general run).
    if (DllCall && os::OpenApiMap())
        s.ApiParameters = os::ReadApiMapText();
    // 3.
    s.SilentAbort = false;
    // Cleared so that flags from an earlier script do not refresh the screen or close the program
    // after this one.
    s.RefreshActiveScreenHeader = false;
    s.RefreshActiveScreenLine = false;
    s.CloseTerminate = false;
    s.LastSourcePosition.clear();
    core::run().ScriptCloseRequested = false;
    // The instance is the running host for the functions that ask for one,
    // unless a web request's run holds that place.
    TDMScripter *expected = nullptr;
    // A lost swap is no refusal here: a web request's instance then runs beside the holder.
    // holdsHost remembers the outcome, so the end of this run does not empty a slot that belongs
    // to another.
    const bool holdsHost = s.Host.compare_exchange_strong(expected, inst.get());
    if (holdsHost)
        core::run().GeneralScriptRunning = true;
    // 4.
    if (!InstanceName.trimmed().isEmpty())
        inst->setObjectName(InstanceName);

    QWidget *startScreen = core::activeForm();
    std::exception_ptr raiseAgain;
    std::optional<script::CompileError> compileError;
    bool result = false;
    bool setUp = false;
    try {
        // 5.
        inst->ClearEngine();
        QString refusal;
        std::optional<QString> text;
        // An error while deciphering counts as a refused text: the optional stays empty and the
        // block after it tells the user or the caller.
        try {
            text = DecipherScriptText(sScript, refusal);
        } catch (const std::exception &e) {
            // A service session passes on a text that is no cipher text.
            if (core::IsServiceSession()
                && QString::fromUtf8(e.what()).contains(QLatin1String("INVALID BASE64"), Qt::CaseInsensitive))
                throw;
            refusal = kInvalidEncryptedScript;
        }
        if (!text) {
            if (!core::UnattendedRun() && !core::run().AutomationCallActive)
                core::ShowMessageDialog(kInvalidEncryptedScript, core::MsgKind::Information, ui::BtnOK);
            else
                reportInstanceFailure(kInvalidEncryptedScript, ComStatus, raiseAgain);
        } else {
            // Thrown and not just refused: the outer handler stores the exception, the clean-up
            // runs, and the caller then receives it.
            if (HotFix && !isMakersCommandFile(*text))
                throw std::runtime_error(kCommandFileRefused.toStdString());
            inst->CustomScripter.setText(*text);
            // 6.
            script::Engine &e = inst->CustomScripter;
            const core::RunState &r = core::run();
            // An instance gets fewer constants than a general run: DeclareRunValues is not called,
            // so RUNNINGSCRIPTNAME and LASTTOUCHEDSHAPEID, for example, are not registered here.
            RegisterHostConstants(e);
            e.registerConstant(QStringLiteral("WORKFLOWCLICKEDID"), QStringLiteral("Integer"),
                               script::Value(r.WorkflowObjectClicked));
            e.registerConstant(QStringLiteral("ACCOUNTINGLINKEXPORT"), QStringLiteral("Boolean"),
                               script::Value(s.AccountingLinkExport));
            e.registerConstant(QStringLiteral("ACCOUNTINGLINKIMPORT"), QStringLiteral("Boolean"),
                               script::Value(s.AccountingLinkImport));
            // Must come after the calling program's request has been read, because API_PARAMETERS
            // takes the text as it stands at this moment.
            inst->DeclareExchangeValues();
            // TDataSet, the memory table's class, is one of the global
            // library every engine sees.
            AssignScriptMethods2(*inst);
            if (PopulateFuncList)
                ScriptEditorLoadClasses(e);
            // Reached only with a readable text and all names registered; after a refusal or an
            // exception the run is skipped and the clean-up follows.
            setUp = true;
        }
    } catch (...) {
        // An error that escapes: hot-fix marker missing, a service
        // session's deciphering error. Step 9 first.
        raiseAgain = std::current_exception();
    }

    if (setUp) {
        // 7.
        s.RunCancelled = false;
        ComStatus = QStringLiteral("OK");
        script::Engine &engine = inst->CustomScripter;
        try {
            compileError = engine.compile();
            if (!compileError) {
                const script::RunResult run = runCompiled(engine);
                // A cancelled or terminated script is rolled back without a message; ComStatus
                // keeps its OK and the false result tells the caller.
                if (s.RunCancelled || run.status == script::RunResult::Status::Terminated) {
                    rollbackScriptTransaction(*inst);
                } else {
                    if (inst->TempTrans->inTransaction())
                        inst->TempTrans->commit();
                    result = true;
                    readBackRunValues(*inst);
                    if (DataScript)
                        startRefreshTimers();
                }
            }
        } catch (const std::exception &e) {
            result = false;
            // As in the general run, the rollback comes before the report, so a waiting message
            // box does not keep locks in the database.
            rollbackAfterFailure(*inst);
            // The exception itself goes along, so a service session's caller can catch its real
            // type. An abort by the script has set SilentAbort and is not reported.
            if (!s.SilentAbort)
                reportInstanceFailure(failureOf(e).text, ComStatus, raiseAgain, std::current_exception());
        }
        // 8.
        try {
            if (result) {
                completeScreenParameters(startScreen);
                applyScreenParameters();
            }
        } catch (const std::exception &e) {
            core::ReportHandlerError(e);
        }
    }

    // 9.
    clearRequestValues();
    // A data entry grid still present after the script is released before the instance is
    // destroyed.
    if (entryGridForm())
        ReleaseDataEntryGrid();
    if (compileError) {
        const QString text = compileError->message() + QStringLiteral(" at ") + compileError->positionText();
        if (core::run().AutomationCallActive)
            ComStatus = text;
        else if (core::run().ScriptMode)
            core::AppendScriptErrorLog(QLatin1Char('[') + today() + QStringLiteral("] Script Failed: ") + text);
        else if (core::IsServiceSession() || core::WebRequestScriptRunning())
            raiseAgain = std::make_exception_ptr(*compileError);
        else if (!webServiceActive())
            core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
    }
    // Needs the instance's answer table, so it must come before the instance is destroyed.
    if (scriptQAForm())
        FinishScriptQuestions(*inst->tblQA_);
    core::run().WorkflowObjectClicked = -1;
    if (holdsHost) {
        core::run().GeneralScriptRunning = false;
        s.Host.store(nullptr);
    }
    // Destroyed here and not at the end of the scope, so the instance is gone before the program
    // acts on a close request or an exception is raised.
    inst.reset();
    if (result)
        actOnCloseRequest();
    else
        core::run().ScriptCloseRequested = false;
    if (raiseAgain)
        std::rethrow_exception(raiseAgain);
    return result;
}

} // namespace scripting
