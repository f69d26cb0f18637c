// The desktop a script works: the sketch pad, progress, menu actions,
// programs, keystrokes, the open forms and the job calendar's captions.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"
#include "scripting/host/frmdrawgraphic.h"
#include "scripting/host/hostcontext.h"

#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/actiondispatch.h"
#include "core/keystrokes.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/script/classlib/datasets.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace scripting {

namespace {

using script::Value;
using Args = std::vector<Value>;

// Nobody sits at the screen while the automation object runs a general
// script; the user-defined screens' copies go on all the same.
bool automationCall()
{
    return AutomationCallLeavesOut();
}

// The form the running host's dialogs belong to.
QWidget *owningForm()
{
    const ScriptHostContext *context = currentHostContext();
    return context ? context->OwningForm : nullptr;
}

QTimer *keyTimer()
{
    if (const ScriptHostContext *context = currentHostContext(); context && context->KeyTimer)
        return context->KeyTimer;
    TDMScripter *host = activeScripter();
    return host ? host->KeyTimer : nullptr;
}

// Lets the program work until the host's one-shot wait has run out, so
// that a screen an action opened can finish opening.
void waitOnKeyTimer(int Milliseconds)
{
    QTimer *timer = keyTimer();
    if (!timer || Milliseconds <= 0)
        return;
    timer->setInterval(Milliseconds);
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit,
                                                          Qt::QueuedConnection);
    timer->start();
    while (timer->isActive())
        loop.exec();
    QObject::disconnect(done);
}

int sketchSize(const Args &a, size_t Index, int Default)
{
    return Index < a.size() && !a[Index].isEmptyOrNull() ? int(a[Index].integerPart()) : Default;
}

QString sketchTitle(const Args &a)
{
    return a.size() > 1 && !a[1].isEmptyOrNull() ? a[1].toText() : QStringLiteral("Sketch");
}

// --- Run

void reportShellFailure(const QString &Text)
{
    if (core::IsServiceSession())
        throw core::WorkstationError(Text);
    core::ShowMessageDialog(Text, core::MsgKind::Error, ui::BtnOK);
}

bool isStartable(const QString &Path)
{
    const QFileInfo info(Path);
    if (!info.isFile())
        return false;
    return info.isExecutable() || info.suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0;
}

// Arguments as a command line writes them: blanks separate, double quotes
// keep an argument whole (and are dropped).
QStringList splitArguments(const QString &Text)
{
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (const QChar c : Text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        arguments << current;
    return arguments;
}

// The program a command text starts and what follows it: a quoted name,
// the whole text when it is a file, else the shortest start of it (up to a
// blank) that is a program here.
core::ShellCommand splitProgram(const QString &Text)
{
    core::ShellCommand command;
    command.Program = Text;
    if (Text.startsWith(QLatin1Char('"'))) {
        const int close = int(Text.indexOf(QLatin1Char('"'), 1));
        if (close > 0) {
            command.Program = Text.mid(1, close - 1);
            command.Parameters = Text.mid(close + 1).trimmed();
        }
        return command;
    }
    if (QFileInfo(Text).isFile())
        return command;
    for (int at = int(Text.indexOf(QLatin1Char(' '))); at > 0; at = int(Text.indexOf(QLatin1Char(' '), at + 1)))
        if (isStartable(Text.left(at))) {
            command.Program = Text.left(at);
            command.Parameters = Text.mid(at + 1).trimmed();
            break;
        }
    return command;
}

void runProgramOrFile(const QString &FileName, bool QuoteParameters)
{
    if (FileName.trimmed().isEmpty())
        return;
    const QString expanded = core::ExpandPath(FileName.trimmed());
    // The other platform's programs have nothing to run them here.
    const core::ShellCommand windows = core::SplitShellCommand(expanded, false);
    if (core::IsExecutableExtension(QLatin1Char('.') + QFileInfo(windows.Program).suffix()))
        return reportShellFailure(QStringLiteral("There is no application associated with the given filename extension."));

    const core::ShellCommand command = splitProgram(expanded);
    if (!isStartable(command.Program))
        return core::OpenFileWithShell(FileName.trimmed(), QStringLiteral("OPEN"), QuoteParameters);

    // Parameters that name one file with a blank in it stay one argument.
    QStringList arguments;
    if (QuoteParameters && command.Parameters.contains(QLatin1Char(' ')) &&
        !command.Parameters.startsWith(QLatin1Char('"')) && !QFileInfo(command.Parameters).suffix().isEmpty())
        arguments << command.Parameters;
    else
        arguments = splitArguments(command.Parameters);
    QString program = command.Program;
    if (!QFileInfo(program).isExecutable()) {
        arguments.prepend(program);
        program = QStringLiteral("/bin/sh");
    }
    if (!QProcess::startDetached(program, arguments, QFileInfo(command.Program).absolutePath()))
        reportShellFailure(QStringLiteral("The operating system denied access to the specified file"));
}

// --- keystrokes

void sendCharacter(QChar Character, const QStringList &KeyList)
{
    // "=" cannot stand in the list, whose entries are "character=key".
    if (Character == QLatin1Char('=')) {
        core::SendKeyStroke(187, 0, false);
        return;
    }
    for (const QString &entry : KeyList) {
        if (entry.size() < 3 || entry.at(0) != Character || entry.at(1) != QLatin1Char('='))
            continue;
        QString key = entry.mid(2);
        int shift = 0;
        if (key.startsWith(QLatin1String("SHIFT_"))) {
            shift = core::kShiftStateShift;
            key = key.mid(6);
        }
        core::SendKeyStroke(key.toInt(), shift, false);
        return;
    }
    const QChar upper = Character.toUpper();
    if (upper != Character)
        core::SendKeyStroke(upper.unicode(), 0, false);
    else if (Character.isDigit())
        core::SendKeyStroke(Character.unicode(), 0, false);
    else
        core::SendKeyStroke(Character.unicode(), core::kShiftStateShift, false);
}

// --- forms

QObject *findOwnedComponent(QObject *Form, const QString &Name)
{
    if (!Form || Name.isEmpty())
        return nullptr;
    if (Form->objectName().compare(Name, Qt::CaseInsensitive) == 0)
        return nullptr;
    for (QObject *child : Form->findChildren<QObject *>())
        if (child->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

Value objectOrNil(QObject *Object)
{
    return Object ? Value::hostObject(Object) : Value::nil();
}

QWidget *activeForm()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

} // namespace

void AddDesktopFunctions(FunctionTable &t)
{
    // --- the sketch pad
    t.insert(QStringLiteral("SketchPadToFile"), [](const QString &, Args &a) -> Value {
        return SketchToFile(textArg(a, 0), sketchTitle(a), sketchSize(a, 2, 400), sketchSize(a, 3, 550), owningForm());
    });
    t.insert(QStringLiteral("SketchPadToDB"), [](const QString &, Args &a) -> Value {
        auto *field = a.empty() ? nullptr : qobject_cast<script::classlib::ScriptField *>(a[0].objectPointer());
        if (!field)
            throw script::ValueError(QStringLiteral("SketchPadToDB needs a blob field of a dataset"));
        return SketchToBlobField(&field->field(), sketchTitle(a), sketchSize(a, 2, 400), sketchSize(a, 3, 550),
                                 owningForm());
    });

    // --- progress
    t.insert(QStringLiteral("ShowProgress"), [](const QString &, Args &a) -> Value {
        // A data screen's or edit view's progress cannot be cancelled: a
        // stray Escape at a station must not stop a count half way.
        if (!automationCall())
            core::ShowProgress(textArg(a, 0), int(quint16(intArg(a, 1))), boolArg(a, 2) && !CalledByScreen());
        return Value();
    });
    t.insert(QStringLiteral("UpdateProgress"), [](const QString &, Args &a) -> Value {
        // Nobody can cancel an automation call's run: it goes on.
        if (automationCall())
            return Value(true);
        return Value(core::UpdateProgress(int(quint16(intArg(a, 0)))));
    });
    t.insert(QStringLiteral("ShowWaiting"), [](const QString &, Args &a) -> Value {
        if (!automationCall())
            core::ShowWaitMessage(textArg(a, 0));
        return Value();
    });
    t.insert(QStringLiteral("UpdateProgressCaption"), [](const QString &, Args &a) -> Value {
        core::SetProgressCaption(textArg(a, 0));
        return Value();
    });
    t.insert(QStringLiteral("EndProgress"), [](const QString &, Args &) -> Value {
        core::HideProgress();
        return Value();
    });

    // --- menu actions and programs
    // Only an action the signed-in user may use runs, as from its menu: a
    // disabled action is never executed.
    t.insert(QStringLiteral("RunSystemAction"), [](const QString &, Args &a) -> Value {
        if (automationCall())
            return Value();
        if (core::ExecuteMainActionDirect(textArg(a, 0), textArg(a, 1)))
            waitOnKeyTimer(int(intArg(a, 2)));
        return Value();
    });
    t.insert(QStringLiteral("Run"), [](const QString &, Args &a) -> Value {
        runProgramOrFile(textArg(a, 0), a.size() < 2 || a[1].isEmptyOrNull() || a[1].toBoolean());
        return Value();
    });

    // --- keystrokes
    t.insert(QStringLiteral("SendVirtualKey"), [](const QString &, Args &a) -> Value {
        const QString state = textArg(a, 1).toUpper();
        int shift = -1;
        if (state.isEmpty())
            shift = 0;
        else if (state == QLatin1String("ALT"))
            shift = core::kShiftStateAlt;
        else if (state == QLatin1String("CTRL"))
            shift = core::kShiftStateCtrl;
        else if (state == QLatin1String("SHIFT"))
            shift = core::kShiftStateShift;
        if (shift >= 0)
            core::SendKeyStroke(int(intArg(a, 0)), shift, false);
        return Value();
    });
    t.insert(QStringLiteral("SendStringToControl"), [](const QString &, Args &a) -> Value {
        TDMScripter *host = activeScripter();
        const QStringList keys = host ? host->KeyList : QStringList();
        for (const QChar c : textArg(a, 0))
            sendCharacter(c, keys);
        return Value();
    });

    // --- the active screen and the open forms
    t.insert(QStringLiteral("ActiveFormFindComponent"), [](const QString &, Args &a) -> Value {
        return objectOrNil(findOwnedComponent(activeForm(), textArg(a, 0)));
    });
    t.insert(QStringLiteral("GetActiveControl"), [](const QString &, Args &) -> Value {
        QWidget *form = activeForm();
        QWidget *focus = form ? form->focusWidget() : nullptr;
        return objectOrNil(focus && focus->window() == form ? focus : nullptr);
    });
    t.insert(QStringLiteral("GetActiveForm"), [](const QString &, Args &) -> Value { return objectOrNil(activeForm()); });
    t.insert(QStringLiteral("GetFormByName"), [](const QString &, Args &a) -> Value {
        // The name as the form has it, letter case too.
        QWidget *form = common::FindFormByName(textArg(a, 0));
        return objectOrNil(form && form->objectName() == textArg(a, 0) ? form : nullptr);
    });
    t.insert(QStringLiteral("GetFormByCaption"), [](const QString &, Args &a) -> Value {
        return objectOrNil(common::FindFormByCaption(textArg(a, 0)));
    });
    t.insert(QStringLiteral("GetActiveTabIndex"), [](const QString &, Args &a) -> Value {
        // A component that is no page control has no page: 0, as nil.
        auto *pages = a.empty() ? nullptr : qobject_cast<QTabWidget *>(a[0].objectPointer());
        return Value(qint64(pages ? std::max(0, common::GetActivePageIndex(pages)) : 0));
    });
    t.insert(QStringLiteral("GetFormComponent"), [](const QString &, Args &a) -> Value {
        QObject *form = a.empty() ? nullptr : a[0].objectPointer();
        return objectOrNil(findOwnedComponent(form, textArg(a, 1)));
    });
    t.insert(QStringLiteral("GridFilteredRecords"), [](const QString &, Args &a) -> Value {
        QWidget *form = activeForm();
        if (!form)
            return Value(QString());
        const bool list = textArg(a, 0).toUpper() == QLatin1String("LIST");
        const ui::TGridView *view =
            ui::asGridView(form->findChild<QObject *>(list ? QStringLiteral("DBView") : QStringLiteral("DBViewLines")));
        QString values;
        if (view)
            common::GetGridColumnValues(view, textArg(a, 1), values);
        return Value(values);
    });
    t.insert(QStringLiteral("CloseScreen"), [](const QString &, Args &a) -> Value {
        common::CloseScreenByCaption(textArg(a, 0));
        return Value();
    });

    // --- the job calendar
    t.insert(QStringLiteral("RefreshJobCalendar"), [](const QString &, Args &) -> Value {
        if (core::TdmModule *dm = core::dmModule())
            dm->JobCalRefresh(false);
        return Value();
    });
    // The program's list of day captions under the planning boards'
    // resources; the calendar and the board read it as they show, and an
    // open calendar takes it at once. Empty switches the captions off.
    t.insert(QStringLiteral("SetJobCalResourceDateCaptions"), [](const QString &, Args &a) -> Value {
        const QString captions = textArg(a, 0);
        QStringList &list = core::run().ResourceDateCaptions;
        list.clear();
        for (const QString &line : captions.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
            list << line;
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmJobCalendar") && w->isVisible())
                    QMetaObject::invokeMethod(w, "SetResourceDateCaptions", Q_ARG(QString, captions));
        return Value();
    });
}

} // namespace scripting
