#pragma once
// The one database error handler of the main data module, and the hook that
// the write transaction runs before each statement: the data-trigger script
// bound to the screen in front, the table written and the kind of
// statement, which may veto the write.
//
// The handler decides, by the kind of error, the run mode and the screen in
// front, whether an error goes on to the caller unchanged (so that the
// caller's own handling, such as the deadlock retry of a post, can act),
// becomes the database error report, a short message, or the silent abort
// (db::Abort: the operation stops and nothing is shown).

#include <QPointer>
#include <QString>
#include <Qt>

class QWidget;

namespace db {
struct ErrorEvent;
class Query;
class SqlDataSet;
}

namespace core {

// Installed as the company database's error handler. Leaves an error alone
// when the statement's description holds "nodberror" (any case) and in
// unattended runs (automation call, web service, queue); otherwise clears
// ErrorValue.raise where the error ends in a report, a message or a veto.
// Never raises errors of its own.
void ErrorHandlerFIBErrorEvent(db::ErrorEvent &ErrorValue);

// The before-execute hook of the write transaction. A data-trigger script
// that answers false stops the statement with the silent abort; one that
// cannot run (no script engine) stops it with RecordRefused carrying
// DataTriggerCannotRunMessage, which the screen shows.
void WriteTransactionBeforeSQLExecute(db::Query &Query);
QString DataTriggerCannotRunMessage(const QString &ScriptName);

// The line a script adds to the statement about to run to make the server
// reject it; the handler recognises it in the rejection and stays silent.
inline const QString kScriptAbortedMarker = QStringLiteral("SCRIPTABORTED");
// The marker lines an earlier veto left in a statement, or in a dataset's
// write statements, removed (the values of the parameters stay).
void RemoveScriptAbortedMarker(db::Query &Query);
void RemoveScriptAbortedMarker(db::SqlDataSet &DataSet);

// The cursor that shows a statement waiting on the server; the handler puts
// the default cursor back when it finds this one set.
inline constexpr Qt::CursorShape kSqlWaitCursor = Qt::BusyCursor;

// What a data-trigger script may reach while it runs, process-wide.
struct DataTriggerContext {
    // The statement about to be executed (scripts read its parameters and
    // may add the marker line to its text); null outside the hook.
    db::Query *Query = nullptr;
    // The form that was active when the trigger script ran.
    QPointer<QWidget> Form;
    // Set by the script: the active screen reloads its header or its lines
    // shortly after.
    bool RefreshActiveScreenHeader = false;
    bool RefreshActiveScreenLine = false;
    // While the progress form is in front: the caption of the screen that
    // started the work, recorded by that screen (blank: none recorded).
    QString WorkingScreenCaption;
};

DataTriggerContext &dataTrigger();

// The form in front (the application's active window), or null.
QWidget *activeForm();

// The screen name under which the data-trigger list files a statement on
// the table of that kind, for the form in front (blank without one).
QString dataTriggerScreenName(QWidget *form, const QString &table, const QString &kind);

} // namespace core
