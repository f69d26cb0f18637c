#include "core/messagedialog.h"

#include "core/maindm.h"
#include "core/startup.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QThread>

namespace core {

namespace {

const char *kindWord(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return "warning";
    case MsgKind::Error: return "error";
    case MsgKind::Information: return "information";
    case MsgKind::Confirmation: return "confirmation";
    case MsgKind::Custom: break;
    }
    return "message";
}

thread_local bool t_webRequestScript = false;
thread_local bool t_messagesAsErrors = false;

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Where no box can be shown: the message goes to the log, and the answer
// is that of a box closed without a choice, so nothing is agreed to unseen.
int logAndAnswer(const QString &Msg, MsgKind DlgType, MsgButtons Buttons)
{
    const int answer = ui::closedResult(Buttons);
    qWarning("Tarvane %s (answered %d, no one to ask): %s", kindWord(DlgType), answer, qPrintable(Msg));
    return answer;
}

} // namespace

WebRequestScriptScope::WebRequestScriptScope() : m_outer(t_webRequestScript)
{
    t_webRequestScript = true;
}

WebRequestScriptScope::~WebRequestScriptScope()
{
    t_webRequestScript = m_outer;
}

bool WebRequestScriptRunning()
{
    return t_webRequestScript;
}

MessagesAsErrorsScope::MessagesAsErrorsScope() : m_outer(t_messagesAsErrors)
{
    t_messagesAsErrors = true;
}

MessagesAsErrorsScope::~MessagesAsErrorsScope()
{
    t_messagesAsErrors = m_outer;
}

int ShowMessageDialog(const QString &Msg, MsgKind DlgType, MsgButtons Buttons, int HelpCtx, bool ForceDialog)
{
    // A script serving a web request: the message becomes its error, which
    // ends the request with the text.
    if (t_webRequestScript || t_messagesAsErrors)
        throw MessageDialogError(Msg);
    // No box can be built off the main thread. On it the box shows in every
    // run mode, a service's too (its start-up, say); work that runs
    // unattended asks through ShowMessageUnlessUnattended.
    if (!onMainThread())
        return logAndAnswer(Msg, DlgType, Buttons);
    ui::MessageRequest req;
    req.text = Msg;
    req.kind = DlgType;
    req.buttons = Buttons;
    req.helpContext = HelpCtx;
    return ui::messageBox(req);
}

int ShowMessageUnlessUnattended(const QString &Msg, MsgKind DlgType, MsgButtons Buttons)
{
    if (core::IsServiceSession() && !t_webRequestScript)
        return logAndAnswer(Msg, DlgType, Buttons);
    return ShowMessageDialog(Msg, DlgType, Buttons);
}

int ShowInformationMessage(const QString &Msg, bool ForceDialog)
{
    return ShowMessageDialog(Msg, MsgKind::Information, ui::BtnOK, 0, ForceDialog);
}

void ShowTwoPartMessage(const QString &First, const QString &Second)
{
    ShowInformationMessage(First + QStringLiteral(" :: ") + Second, false);
}

namespace {

// A concurrent update that reaches the end of a handler (a save that does
// not go through the retry question) is told in words a user can act on,
// never in the engine's.
const QString kConflictNotSaved = QStringLiteral(
    "Another workstation has changed this record, or is changing it now, so your change was not saved. Try "
    "again in a moment, or cancel your change to see the record as it is stored.");

QString userText(const std::exception &Error)
{
    if (auto *e = dynamic_cast<const db::DbError *>(&Error); e && e->isConflict())
        return kConflictNotSaved;
    return core::ExceptionText(Error);
}

} // namespace

void ReportHandlerError(const std::exception &Error)
{
    // A database error its handler reported became the silent abort; one
    // that still travels (a procedure's exception, a key or check refusal)
    // carries the message the handler composed for the caller to show.
    if (dynamic_cast<const db::Abort *>(&Error))
        return;
    ShowMessageDialog(userText(Error), MsgKind::Error, ui::BtnOK);
}

void ReportEscapedError(const std::exception *Error)
{
    if (Error && dynamic_cast<const db::Abort *>(Error))
        return;
    const QString text = Error ? userText(*Error) : QStringLiteral("An unexpected error occurred");
    // Telling of it must not raise again into the loop (a message inside a
    // web request's script becomes an error).
    try {
        ShowMessageUnlessUnattended(text, MsgKind::Error, ui::BtnOK);
    } catch (...) {
        qWarning("Tarvane error: %s", qPrintable(text));
    }
}

} // namespace core
