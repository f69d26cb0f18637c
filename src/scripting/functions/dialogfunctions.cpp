// The script functions that end a script, speak to the user and close the
// program.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/script/interpreter.h"

#include <QApplication>
#include <QWidget>

namespace scripting {

namespace {

// Nobody at the screen while the program serves web requests: the message
// ends the script with its text, which reaches the web caller.
int scriptMessage(const QString &Text, core::MsgKind Kind, core::MsgButtons Buttons, int HelpContext)
{
    if (core::run().WebServiceMode || core::WebRequestScriptRunning())
        throw core::MessageDialogError(Text);
    return core::ShowMessageDialog(Text, Kind, Buttons, HelpContext, true);
}

} // namespace

void AddDialogFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("Abort"), [](const QString &, Args &) -> Value {
        scripter().SilentAbort = true;
        script::raiseAbort();
    });
    t.insert(QStringLiteral("MessageDlg"), [](const QString &, Args &a) -> Value {
        const auto kind = core::MsgKind(a.size() > 1 ? a[1].integerPart() : 2);
        const auto buttons = core::MsgButtons(a.size() > 2 ? a[2].setBits() : quint64(ui::BtnOK));
        return scriptMessage(textArg(a, 0), kind, buttons ? buttons : ui::BtnOK, int(intArg(a, 3)));
    });
    t.insert(QStringLiteral("ShowMessage"), [](const QString &, Args &a) -> Value {
        scriptMessage(textArg(a, 0), core::MsgKind::Information, ui::BtnOK, 0);
        return Value();
    });
    t.insert(QStringLiteral("CloseTarvane"), [](const QString &, Args &a) -> Value {
        // Acted on only when the script ends well.
        core::run().ScriptCloseRequested = true;
        scripter().CloseTerminate = boolArg(a, 0);
        return Value();
    });
}

} // namespace scripting
