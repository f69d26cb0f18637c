#include "scriptingservices.h"
#include "scriptinghost.h"
#include "customscripts.h"
#include "host/dmscripter.h"
#include "editor/frmcustomscripts.h"
#include "host/frmcustomproducts.h"

#include "common/screenmenus.h"
#include "core/actiondispatch.h"
#include "core/screenimages.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "core/providers.h"
#include "core/scripthost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace scripting {

namespace {

QString shortToday()
{
    return QDate::currentDate().toString(core::run().RunFormatSettings.shortDateFormat);
}

void logScriptNotFound(const QString &Name)
{
    AppendScriptErrorLog(QLatin1Char('[') + shortToday() + QStringLiteral("] The Script (") + Name
                         + QStringLiteral(") was not found"));
}

// The prefix of a command-line script parameter, in any letter case.
bool startsWithWord(const QString &Parameter, QLatin1String Word)
{
    return Parameter.startsWith(Word, Qt::CaseInsensitive);
}

} // namespace

bool RunCommandLineScript(const QString &parameter)
{
    if (core::TerminationRequested())
        return false;
    const bool libraryCall = startsWithWord(parameter, QLatin1String("SCRIPT_DLL="));
    if (!core::IsScriptParameter(parameter))
        return false;
    const QString nameOrFile = libraryCall ? parameter.mid(11) : parameter.mid(7);
    const bool isFile = !nameOrFile.isEmpty() && QFileInfo(nameOrFile).isFile();
    // A batch job has nobody to close a box: the log says why, and the exit
    // status tells the job.
    return RunCustomScript(nameOrFile, isFile, libraryCall, false);
}

bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix)
{
    QString status;
    return ExecuteCustomScript(NameOrFile, status, IsFile, LibraryCall, HotFix, false);
}

bool RunScriptText(const QString &ScriptText)
{
    QString status;
    QString position;
    return RunGeneralScript(QString(), ScriptText, false, status, position);
}

bool RunNamedScript(const QString &ScriptName, const QString &ScriptText)
{
    QString status;
    QString position;
    return RunGeneralScript(ScriptName, ScriptText, false, status, position);
}

namespace {

// A web request runs only a "Web Service" script. Any other name is logged
// as not found and answers an empty page with status 200: the caller's
// result stays as it gave it, so the answer tells no outsider which script
// names exist.
bool executeWebServiceScript(const QString &ScriptName, QString &Result, const WebRequestContext *Request,
                             WebResponse *Response)
{
    WebResponse unused;
    WebResponse &answer = Response ? *Response : unused;
    // A desktop run holds the one host of the process: the caller tries again.
    if (scripter().Host.load()) {
        answer.Status = 503;
        Result = kScriptHostBusy;
        return false;
    }
    const StoredScript stored = FindScriptForRun(ScriptName);
    const QString text = stored.Style == kStyleWebService ? stored.Text : QString();
    if (text.trimmed().isEmpty()) {
        logScriptNotFound(ScriptName);
        return false;
    }
    ScripterState &s = scripter();
    const WebRequestContext none;
    const WebRequestContext &request = Request ? *Request : none;
    s.WsMethod = request.Method.isEmpty() ? QStringLiteral("UNKNOWN") : request.Method;
    s.WsRemoteIP = request.RemoteIP;
    s.WsDocument = request.Document;
    s.WsUserAgent = request.UserAgent;
    s.WsRequestParams = request.RequestParams.join(QStringLiteral("\r\n"));
    s.WsStream = request.Stream;
    s.WsResponse.clear();
    s.WsResponseContentType = QStringLiteral("text/html");
    s.WsResponseContentEncoding.clear();
    QString position;
    const bool ran = RunGeneralScript(ScriptName, text, false, Result, position);
    if (ran) {
        answer.Response = s.WsResponse;
        answer.ContentType = s.WsResponseContentType.isEmpty() ? QStringLiteral("text/html") : s.WsResponseContentType;
        answer.ContentEncoding = s.WsResponseContentEncoding;
    } else if (Result.isEmpty()) {
        // Refused at its start by a run that began meanwhile.
        s.WsMethod.clear();
        s.WsStream.clear();
        answer.Status = 503;
        Result = kScriptHostBusy;
    }
    return ran;
}

CustomScriptRunner &customScriptRunner()
{
    static CustomScriptRunner runner;
    return runner;
}
} // namespace

void setCustomScriptRunner(CustomScriptRunner runner)
{
    customScriptRunner() = std::move(runner);
}

bool ExecuteCustomScript(const QString &ScriptName, QString &Result, bool IsFile, bool LibraryCall, bool HotFix,
                         bool WebServiceCall, const WebRequestContext *Request, WebResponse *Response)
{
    if (WebServiceCall) {
        if (const CustomScriptRunner &runner = customScriptRunner())
            return runner(ScriptName, Result, WebServiceCall, Request, Response);
        return executeWebServiceScript(ScriptName, Result, Request, Response);
    }
    QString text;
    bool dataScript = false;
    if (IsFile) {
        QString error;
        if (!ReadScriptFile(ScriptName, text, error)) {
            AppendScriptErrorLog(error);
            text.clear();
        } else if (HotFix && IsPlainScriptText(text)) {
            // A command file must come enciphered from the maker.
            core::ShowMessageDialog(kFixFileRefused, core::MsgKind::Error, ui::BtnOK);
            return false;
        } else {
            text = core::PrepareScriptUnitText(text);
        }
    } else {
        const StoredScript stored = FindScriptForRun(ScriptName);
        dataScript = stored.Style == kStyleScreenData;
        text = stored.Text;
    }
    if (text.trimmed().isEmpty()) {
        logScriptNotFound(ScriptName);
        return false;
    }
    QString position;
    return RunGeneralScript(ScriptName, text, false, Result, position, false, dataScript, LibraryCall, HotFix);
}

void AppendScriptErrorLog(const QString &line)
{
    core::AppendScriptErrorLog(line);
}

void LoadSystemDataScripts()
{
    core::TdmModule *dm = core::dmModule();
    QStringList list;
    db::Query q(dm->IBDatabase, QStringLiteral("Select SCREENNAME,TABLENAME,SQLTYPE,SCRIPTNAME from SYSTEMDATASCRIPTS"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        list << q.value(0).toString() + QLatin1Char(';') + q.value(1).toString() + QLatin1Char(';')
                    + q.value(2).toString() + QLatin1Char('=') + q.value(3).toString();
    dm->ScreenDataScripts = list;
}

void LoadRelatedScreenScripts()
{
    core::RunState &r = core::run();
    core::TdmModule *dm = core::dmModule();
    r.RelatedScreenScripts.clear();
    if (!dm)
        return;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RELATEDSCREEN,SCRIPTDESCRIPTION from CUSTOMSCRIPTS "
                               "where (USERNAME=:Users or USERNAME='ALL_USERS') and SCRIPTSTYLE='Related' "
                               "order by SCRIPTDESCRIPTION"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("Users"), r.CurrentUserName);
    q.execute();
    while (q.next())
        r.RelatedScreenScripts << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
}

bool RunSystemActionScript(const QString &ActionKey)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return true;
    QString script;
    try {
        db::Query q(dm->IBDatabase,
                    QStringLiteral("select SCRIPTDESCRIPTION from CUSTOMSCRIPTS where SCRIPTSTYLE='System Action' "
                                   "and SYSTEMACTION=:SYSTEMACTION and (USERNAME=:USERNAME or USERNAME='ALL_USERS')"),
                    dm->ReadTransaction);
        q.setParam(QStringLiteral("SYSTEMACTION"), ActionKey);
        q.setParam(QStringLiteral("USERNAME"), core::run().CurrentUserName);
        q.execute();
        if (!q.next())
            return true;
        script = q.value(0).toString();
    } catch (const std::exception &) {
        // A query that cannot run counts as no script.
        return true;
    }
    const bool result = core::scriptHost().RunCustomScript(script, false, false, false);
    core::ScriptActionRefresh(ActionKey);
    return result;
}

bool HasSystemActionScript(const QString &ActionKey, const QString &UserName)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return false;
    const QVariant found = db::selectValue(
        *dm->IBDatabase,
        QStringLiteral("select first 1 1 from CUSTOMSCRIPTS where SCRIPTSTYLE = 'System Action' "
                       "and SYSTEMACTION = :SYSTEMACTION and (USERNAME = :USERNAME or USERNAME = 'ALL_USERS')"),
        {{QStringLiteral("SYSTEMACTION"), ActionKey},
         {QStringLiteral("USERNAME"), UserName.isEmpty() ? core::run().CurrentUserName : UserName}},
        dm->ReadTransaction);
    return found.isValid() && !found.isNull();
}

bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Text)
{
    Text.clear();
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return false;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select O.SCRIPTNAME from ORDERSCRIPTS O where O.SCREENNAME = :SCREENNAME "
                               "and exists (select 1 from CUSTOMSCRIPTS C where C.SCRIPTDESCRIPTION = O.SCRIPTNAME "
                               "and C.ORDERSCRIPTMANDATORY = 1) order by O.SCRIPTNAME"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("SCREENNAME"), ScreenName);
    q.execute();
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString().trimmed();
    q.close();
    if (lines.isEmpty())
        return false;
    Text = QStringLiteral("Please run the following mandatory order scripts before printing:\n") + lines.join(QLatin1Char('\n'));
    return true;
}

namespace {

constexpr int kOrderScriptTag = 6000;

bool holdsOrderScriptButtons(const QList<QAction *> &Items)
{
    for (const QAction *a : Items)
        if (a->property("tag").toInt() == kOrderScriptTag)
            return true;
    return false;
}

// The screen's bar of that caption; a strip of its own when it has none
// (the lines' bar on the lines page).
QToolBar *orderScriptBar(QWidget *Screen, const QString &BarCaption)
{
    for (QToolBar *bar : Screen->findChildren<QToolBar *>())
        if (bar->windowTitle() == BarCaption)
            return bar;
    const QString container = BarCaption == QLatin1String("Info") ? QStringLiteral("tsLines") : QString();
    QToolBar *bar = common::DockScreenBar(Screen, container,
                                          Screen->objectName() + BarCaption + QStringLiteral("ScriptDock"));
    bar->setObjectName(BarCaption + QStringLiteral("ScriptBar"));
    bar->setWindowTitle(BarCaption);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

} // namespace

bool CreateOrderScriptButtons(QWidget *Screen, const QString &BarCaption, const QString &ScreenName, QMenu *Popup)
{
    if (!Screen && !Popup)
        return false;
    QToolBar *bar = nullptr;
    if (!Popup)
        for (QToolBar *b : Screen->findChildren<QToolBar *>())
            if (b->windowTitle() == BarCaption)
                bar = b;
    if (holdsOrderScriptButtons(Popup ? Popup->actions() : bar ? bar->actions() : QList<QAction *>()))
        return false;
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return false;
    QStringList scripts;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select SCRIPTNAME from ORDERSCRIPTS where SCREENNAME = :SCREENNAME order by SCRIPTNAME"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("SCREENNAME"), ScreenName);
    q.execute();
    while (q.next())
        scripts << q.value(0).toString().trimmed();
    q.close();
    if (scripts.isEmpty())
        return false;
    if (!Popup && !bar)
        bar = orderScriptBar(Screen, BarCaption);
    QWidget *owner = Popup ? static_cast<QWidget *>(Popup) : bar;
    for (const QString &name : scripts) {
        auto *button = new QAction(core::GeneralImage(3), name, owner);
        button->setToolTip(name);
        button->setProperty("tag", kOrderScriptTag);
        QObject::connect(button, &QAction::triggered, owner, [button] { common::OrderScriptClick(button); });
        owner->addAction(button);
    }
    return true;
}

QString GetScriptHeaderValue(const QString &ScriptText, const QString &Name)
{
    // The first line ends at its first line end, whichever the text uses:
    // CR LF, LF or a lone CR (the editor stores CR LF, older texts a CR).
    qsizetype end = 0;
    while (end < ScriptText.size() && ScriptText.at(end) != QLatin1Char('\r') && ScriptText.at(end) != QLatin1Char('\n'))
        ++end;
    QString header = ScriptText.left(end);
    header.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    for (const QString &pair : header.split(QLatin1Char(','))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1).trimmed();
    }
    return QString();
}

QString GetCustomScriptVersion(const QString &ScriptDescription)
{
    core::TdmModule *dm = core::dmModule();
    const QVariant text = db::selectValue(
        *dm->IBDatabase, QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION=:SD"),
        {{QStringLiteral("SD"), ScriptDescription}}, dm->ReadTransaction);
    return GetScriptHeaderValue(text.toString(), QStringLiteral("Version"));
}

namespace {

db::Decimal versionNumber(const QString &Version)
{
    db::Decimal number;
    if (!db::Decimal::fromLocaleString(Version.trimmed(), core::run().RunFormatSettings.locale, &number))
        throw db::ValueError(QStringLiteral("'%1' is not a valid version number").arg(Version),
                             db::ValueError::Expected::Number, Version);
    return number;
}

} // namespace

bool IsVersionLower(const QString &First, const QString &Second)
{
    if (Second.trimmed().isEmpty())
        return false;
    if (First.trimmed().isEmpty())
        return true;
    return versionNumber(First) < versionNumber(Second);
}

core::ScriptHost &scriptHost()
{
    static ScriptingHost host;
    return host;
}

void RegisterScriptingScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomProducts"), [](const QVariantList &) {
        ShowCustomProducts();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowScriptEditor"), [](const QVariantList &) {
        ShowScriptEditor();
        return QVariant();
    });
}

} // namespace scripting
