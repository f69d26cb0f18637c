#include "dberrorhandler.h"

#include "core/coresettings.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/frmdberror.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "core/scripthost.h"
#include "core/screenregistry.h"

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

// Code that expects an error and handles it itself marks its statement
// (in any letter case) or its dataset (in lower case) "nodberror".
bool markedNoDbError(const db::ErrorEvent &e)
{
    static const QString mark = QStringLiteral("nodberror");
    switch (e.senderType) {
    case db::ErrorSenderType::Query:
    case db::ErrorSenderType::Procedure:
        return e.senderDescription.toLower().contains(mark);
    case db::ErrorSenderType::DataSet:
        return e.senderDescription.contains(mark);
    default:
        return false;
    }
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
    if (e.error && e.error->isConflict() && !e.raiserName.trimmed().isEmpty())
        return;
    if (e.sqlCode == -508) {
        e.raise = false;
        core::ShowMessageDialog(withoutNoCurrentRecord(e.serverMessage), core::MsgKind::Error, ui::BtnOK);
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
    RunState &r = run();
    // While connecting, the connection failure quotes the server's own text.
    if (!r.DatabaseConnected)
        r.LastConnectionError = e.serverMessage;
    if (markedNoDbError(e))
        return;
    // Unattended runs: the script or the queue log records the error.
    if (r.AutomationCallActive || r.WebServiceMode || r.QueueServiceMode)
        return;
    core::HideProgress();
    if (e.kind == db::ErrorEventKind::Exception && coreSettings().EnableMessageTrace)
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

// The trigger entries whose scripts are running. A script's own write
// through the write transaction may run the trigger of another table, but
// not its own again: one that writes to its own table would otherwise call
// itself without end.
QStringList g_runningTriggers;

} // namespace

void RemoveScriptAbortedMarker(db::Query &Query)
{
    removeScriptAbortedLines(Query);
}

void RemoveScriptAbortedMarker(db::SqlDataSet &DataSet)
{
    for (QString *sql : {&DataSet.insertSql, &DataSet.updateSql, &DataSet.deleteSql, &DataSet.refreshSql}) {
        QStringList lines = sql->split(QLatin1Char('\n'));
        const qsizetype before = lines.size();
        lines.removeIf([](const QString &line) {
            QString l = line;
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            return l == kScriptAbortedMarker;
        });
        if (lines.size() != before)
            *sql = lines.join(QLatin1Char('\n'));
    }
}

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
    return NormaliseScreenCaption(screen);
}

QString DataTriggerCannotRunMessage(const QString &ScriptName)
{
    return QStringLiteral("The record was not saved: the script \"%1\" that checks it could not run. %2.")
        .arg(ScriptName, kScriptsUnavailable);
}

void WriteTransactionBeforeSQLExecute(db::Query &Query)
{
    QWidget *form = activeForm();
    TdmModule *dm = dmModule();
    if (!form || !dm || dm->ScreenDataScripts.isEmpty())
        return;
    DataTriggerContext &context = dataTrigger();
    removeScriptAbortedLines(Query);
    if (!Query.isPrepared())
        Query.prepare();
    // A statement run by a trigger script hands the context back to the
    // statement of that script when it is done.
    struct RestoreQuery {
        DataTriggerContext &c;
        db::Query *previous;
        ~RestoreQuery() { c.Query = previous; }
    } restoreQuery{context, context.Query};
    context.Query = &Query;

    const QString table = Query.modifiedTable();
    const QString kind = statementKindText(Query.statementKind());
    const QString screen = dataTriggerScreenName(form, table, kind);
    const QString entry = screen + QLatin1Char(';') + table + QLatin1Char(';') + kind;
    const QString script = listValue(dm->ScreenDataScripts, entry).trimmed();
    if (script.isEmpty() || g_runningTriggers.contains(entry, Qt::CaseInsensitive))
        return;
    // A check that cannot run must not pass for one that agreed, nor stop
    // the save without a word.
    if (!scriptHost().ScriptsCanRun())
        throw RecordRefused(DataTriggerCannotRunMessage(script));
    context.Form = form;
    g_runningTriggers << entry;
    struct Running {
        ~Running() { g_runningTriggers.removeLast(); }
    } running;
    if (!scriptHost().RunCustomScript(script, false, false, false)) {
        context.RefreshActiveScreenHeader = false;
        context.RefreshActiveScreenLine = false;
        throw db::Abort();
    }
    // The screen reads again what the script changed, once the statement
    // has gone through.
    if (context.RefreshActiveScreenHeader)
        dm->RefreshHeader->start();
    if (context.RefreshActiveScreenLine)
        dm->RefreshLine->start();
}

} // namespace core
