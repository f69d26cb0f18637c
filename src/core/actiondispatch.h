#pragma once
// The dispatch of the desktop's commands. Every action of MainActions passes
// MainActionsExecute before its own handler: the use is logged, the main
// window's assign modes and "System Action" scripts may stop it, the
// Reports, Views and Inquiries menus are filled, and an active screen that
// owns an action of the same name answers the command instead.

#include <QString>
#include <functional>

class QWidget;

namespace ui {
class TAction;
}

namespace core {

// The tag a caller sets for a moment to run the global command even while a
// screen with a same-named action is active.
inline constexpr int kDirectRunTag = 15000;
// The tag of the screen commands that the rights pass leaves alone.
inline constexpr int kScreenCommandTag = -10;

// The execute hook of MainActions; Handled set stops the action there.
void MainActionsExecute(ui::TAction *Action, bool &Handled);

// Executes the first action in list order with this category and caption
// through the normal path (hook included); nothing when there is none.
// False when no action ran.
bool ExecuteMainAction(const QString &Category, const QString &Caption);
// Executes the action of this name (letter case ignored) through the normal
// path; false when there is none or it did not run (a withheld right).
bool ExecuteActionByName(const QString &Name);
// The caption of the action of this name; empty when there is none.
QString GetActionCaptionByName(const QString &Name);
// The earlier name of the same read.
inline QString GetActionCaption(const QString &Name)
{
    return GetActionCaptionByName(Name);
}
// Hands a workflow object's reference to the main window's editor of
// workflow objects; nothing while there is no main window.
void EditWorkflowObject(const QString &ObjectText);

// The application has a form named "frmPOS" (the till is open).
bool IsPOSScreenOpen();
// The application's form of this name: false when there is none; a form
// that exists but is hidden is closed and answers false; a shown one
// answers true. Either way a minimised form is set back to normal and the
// form is brought to the front.
bool ShowFormByName(const QString &FormName);
// The same for a form in hand (none answers false).
bool ShowForm(QWidget *Form);
// The same, with the direct-run tag set first: used by the script function
// and by the desktop tiles' run-by-caption.
bool ExecuteMainActionDirect(const QString &Category, const QString &Caption);

// After a "System Action" script ran for an action key: the screens that
// the posting commands concern reload their entry dataset.
void ScriptActionRefresh(const QString &ActionKey);

// While screen logging is on: one use in the usage log, through the
// dispatch's LogScreenUsage. False when the log could not be written (the
// error was shown): the use it logs is then abandoned.
bool LogUsageWhenLogging(const QString &Name, const QString &ScreenName, const QString &Category);

// What the dispatch asks of the main window and the usage log. Each owner fills its member when it is built; a member left unset
// answers as a run without that part would.
struct ActionDispatchServices {
    // The usage log of screens and commands (it skips header actions);
    // core::LogScreenUsage unless a caller puts another in its place.
    std::function<void(const QString &name, const QString &screenName, const QString &category)> LogScreenUsage;
    // The main window's workflow assign-function mode and tile assign mode.
    std::function<bool()> WorkflowAssignMode;
    std::function<bool()> TileAssignMode;
};
ActionDispatchServices &actionDispatchServices();

} // namespace core
