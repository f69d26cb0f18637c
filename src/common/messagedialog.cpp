/*
 * Sends each message to the platform's message box as one request, or throws its text instead.
 */
#include "messagedialog.h"

#include "core/runstate.h"

namespace common {

int ShowMessageDialog(const QString &Msg, MsgKind DlgType, MsgButtons Buttons, int HelpCtx, bool ForceDialog)
{
    const core::RunState &r = core::run();
    // All three conditions must hold: a script outside web service mode still gets its box, and so
    // does a web request with no script running.
    if (r.WebServiceMode && r.GeneralScriptRunning && !ForceDialog)
        throw MessageDialogError(Msg);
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

} // namespace common
