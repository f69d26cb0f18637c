#include "core/messagedialog.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "platform/db/dberror.h"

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

} // namespace

int ShowMessageDialog(const QString &Msg, MsgKind DlgType, MsgButtons Buttons, int HelpCtx, bool ForceDialog)
{
    if (!ForceDialog && core::IsServiceSession()) {
        const core::RunState &r = core::run();
        // A script serving a web request: the message becomes its error,
        // which ends the request with the text.
        if (r.WebServiceMode && r.GeneralScriptRunning)
            throw MessageDialogError(Msg);
        // Nobody sits in front of a service: a box would hold the run for
        // ever. The message goes to the log, and the answer is that of a
        // box closed without a choice, so nothing is agreed to unseen.
        const int answer = ui::closedResult(Buttons);
        qWarning("Tarvane %s (answered %d, no one to ask): %s", kindWord(DlgType), answer, qPrintable(Msg));
        return answer;
    }
    ui::MessageRequest req;
    req.text = Msg;
    req.kind = DlgType;
    req.buttons = Buttons;
    req.helpContext = HelpCtx;
    return ui::messageBox(req);
}

int ShowInformationMessage(const QString &Msg, bool ForceDialog)
{
    return ShowMessageDialog(Msg, MsgKind::Information, ui::BtnOK, 0, ForceDialog);
}

void ShowTwoPartMessage(const QString &First, const QString &Second)
{
    ShowInformationMessage(First + QStringLiteral(" :: ") + Second, false);
}

void ReportHandlerError(const std::exception &Error)
{
    // A database error its handler reported became the silent abort; one
    // that still travels (a procedure's exception, a key or check refusal)
    // carries the message the handler composed for the caller to show.
    if (dynamic_cast<const db::Abort *>(&Error))
        return;
    ShowMessageDialog(core::ExceptionText(Error), MsgKind::Error, ui::BtnOK);
}

} // namespace core
