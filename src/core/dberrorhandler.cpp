#include "dberrorhandler.h"

#include "common/messagedialog.h"
#include "common/progress.h"
#include "core/frmdberror.h"
#include "core/maindm.h"
#include "core/neighbours.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QWidget>

namespace core {

namespace {

const QString kUserDefTablesForm = QStringLiteral("frmUserDefTables");
const QString kWorkingForm = QStringLiteral("frmWorking");

void restoreSqlWaitCursor()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == kSqlWaitCursor)
        QGuiApplication::restoreOverrideCursor();
}

// The -508 message without the sentence that only repeats the code.
QString withoutNoCurrentRecord(const QString &message)
{
    static const QRegularExpression sentence(QStringLiteral("no current record for fetch operation\\.?"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    text.remove(sentence);
    return text.trimmed();
}

void handleOther(db::ErrorEvent &e)
{
    RunState &r = run();
    const QString upper = e.serverMessage.toUpper();
    // A data-trigger script vetoed the write: nothing to tell.
    if (upper.contains(kScriptAbortedMarker) || r.ScriptMode) {
        e.raise = false;
        return;
    }
    // A named component's deadlock goes to its caller's retry question.
    if (upper.contains(QLatin1String("DEADLOCK")) && !e.raiserName.trimmed().isEmpty())
        return;
    if (e.sqlCode == -508) {
        e.raise = false;
        common::ShowMessageDialog(withoutNoCurrentRecord(e.serverMessage), common::MsgKind::Error, ui::BtnOK);
        return;
    }
    QWidget *form = activeForm();
    if (form && form->objectName() == kUserDefTablesForm) {
        // That screen handles the errors of the schema changes it makes.
        e.raise = true;
        return;
    }
    e.raise = false;
    ShowDBError(e.raiserName + QLatin1Char('\n') + e.serverMessage, true);
}

void handleLostConnection(db::ErrorEvent &e)
{
    RunState &r = run();
    r.LastConnectionError.clear();
    e.raise = false;
    // Lost while connecting: reported now, and quoted by the connection
    // failure. Lost while working: silent; the next operation or the
    // connection check reports it.
    if (!r.DatabaseConnected) {
        r.LastConnectionError = e.serverMessage;
        ShowDBError(e.serverMessage, true);
    }
}

void handle(db::ErrorEvent &e)
{
    const RunState &r = run();
    // Code that expects an error and handles it itself marks its statement.
    if (e.senderDescription.toLower().contains(QLatin1String("nodberror")))
        return;
    // Unattended runs: the script or the queue log records the error.
    if (r.AutomationCallActive || r.WebServiceMode || r.QueueServiceMode)
        return;
    common::HideProgress();
    if (e.kind == db::ErrorEventKind::Exception && r.EnableMessageTrace)
        e.message = e.serverMessage;
    restoreSqlWaitCursor();
    switch (e.kind) {
    case db::ErrorEventKind::Other:
        handleOther(e);
        break;
    case db::ErrorEventKind::LostConnection:
        handleLostConnection(e);
        break;
    default:
        // Foreign key, unique, check, security and exceptions: raised on
        // with their message for the caller's own display.
        break;
    }
}

// Removes the lines left by an earlier veto; the values of the parameters
// stay as they were.
void removeScriptAbortedLines(db::Query &q)
{
    QStringList lines = q.sql().split(QLatin1Char('\n'));
    const qsizetype before = lines.size();
    lines.removeIf([](const QString &line) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        return l == kScriptAbortedMarker;
    });
    if (lines.size() == before)
        return;
    QVariantMap values;
    for (const QString &name : q.paramNames())
        values.insert(name, q.param(name));
    q.setSql(lines.join(QLatin1Char('\n')));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
}

QString statementKindText(db::StatementKind kind)
{
    switch (kind) {
    case db::StatementKind::Insert: return QStringLiteral("Insert");
    case db::StatementKind::Update: return QStringLiteral("Update");
    case db::StatementKind::Delete: return QStringLiteral("Delete");
    default: return QString();
    }
}

// The value of a "name=value" line whose name matches (without case).
QString listValue(const QStringList &list, const QString &name)
{
    for (const QString &line : list) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// A trigger script's own writes do not run trigger scripts again: one on
// its own table would otherwise call itself without end.
bool g_triggerScriptRunning = false;

} // namespace

DataTriggerContext &dataTrigger()
{
    static DataTriggerContext context;
    return context;
}

QWidget *activeForm()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QApplication::activeWindow();
}

void ErrorHandlerFIBErrorEvent(db::ErrorEvent &ErrorValue)
{
    try {
        handle(ErrorValue);
    } catch (const std::exception &e) {
        qWarning("database error handler: %s", e.what());
    } catch (...) {
        qWarning("database error handler failed");
    }
}

QString dataTriggerScreenName(QWidget *form, const QString &table, const QString &kind)
{
    if (!form)
        return QString();
    QString screen = form->windowTitle();
    if (form->objectName() == kWorkingForm && !dataTrigger().WorkingScreenCaption.isEmpty())
        screen = dataTrigger().WorkingScreenCaption;
    if (screen == QLatin1String("Job Order Creation") && table == QLatin1String("JOBHEADER")
        && kind == QLatin1String("Insert"))
        screen = QStringLiteral("Job Orders");
    return neighbours().NormaliseScreenCaption(screen);
}

void WriteTransactionBeforeSQLExecute(db::Query &Query)
{
    QWidget *form = activeForm();
    TdmModule *dm = dmModule();
    if (!form || !dm || dm->ScreenDataScripts.isEmpty() || g_triggerScriptRunning)
        return;
    DataTriggerContext &context = dataTrigger();
    removeScriptAbortedLines(Query);
    if (!Query.isPrepared())
        Query.prepare();
    context.Query = &Query;
    struct ClearQuery {
        DataTriggerContext &c;
        ~ClearQuery() { c.Query = nullptr; }
    } clearQuery{context};

    const QString table = Query.modifiedTable();
    const QString kind = statementKindText(Query.statementKind());
    const QString screen = dataTriggerScreenName(form, table, kind);
    const QString script =
        listValue(dm->ScreenDataScripts, screen + QLatin1Char(';') + table + QLatin1Char(';') + kind).trimmed();
    if (script.isEmpty())
        return;
    context.Form = form;
    bool passed = false;
    g_triggerScriptRunning = true;
    try {
        passed = neighbours().RunCustomScript(script, false, false, false);
    } catch (...) {
        g_triggerScriptRunning = false;
        throw;
    }
    g_triggerScriptRunning = false;
    if (!passed) {
        context.RefreshActiveScreenHeader = false;
        context.RefreshActiveScreenLine = false;
        throw db::Abort();
    }
}

} // namespace core
