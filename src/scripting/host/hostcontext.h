#pragma once
// What a script function needs of the host whose script called it. Three
// hosts run scripts: the general host, the custom data screen and the edit
// view. Each function is written once and reads the caller's context for
// the few things the hosts differ in (the writers' transaction, the
// question table, the owning form, ...). A host registers each callback
// through withHostContext, so that the context is the one of the engine
// that calls it, also when a script of one host is running inside a wait
// of another.

#include "platform/script/library.h"

#include <QString>

#include <functional>

class QObject;
class QTimer;
class QWidget;

namespace db {
class MemTable;
class Transaction;
} // namespace db

namespace script {
class Engine;
}

namespace scripting {

// The kinds the question form and the data-entry grid tell apart.
enum class ScriptHostKind { General = 0, DataScreen = 1, EditView = 2 };

struct ScriptHostContext {
    ScriptHostKind Kind = ScriptHostKind::General;
    script::Engine *Engine = nullptr;
    // The transaction the writing functions use.
    db::Transaction *Transaction = nullptr;
    // The run's questions and answers (FinishQuestions reads them).
    db::MemTable *QA = nullptr;
    // The data-entry grid's view, while one is shown, and where the host
    // keeps the values a new row of it starts with (the comma text the
    // script last set), none when they live with the grid view alone.
    QWidget *EntryGridView = nullptr;
    QString *NewRowValues = nullptr;
    // The object the host's one workbook is a child of.
    QObject *WorkbookOwner = nullptr;
    // The form the host's dialogs belong to (none for the general host).
    QWidget *OwningForm = nullptr;
    // The one-shot wait of the functions that let the program work.
    QTimer *KeyTimer = nullptr;
    // A custom product's test run: the functions trace instead of writing.
    bool TestTrace = false;
    // Whether an automation call turns a failure into an exception.
    bool AutomationExceptions = true;
    // Sets a Boolean variable of the running script (the re-ask marks).
    std::function<void(const QString &Name, bool Value)> SetScriptVarBoolean;
};

// The context of the host whose callback is running; null outside a call.
const ScriptHostContext *currentHostContext();

// True while a function runs for a custom data screen's or an edit view's
// script: their copies of the library differ in a few rules.
bool CalledByScreen();

// Makes Context the current one while it lives (hosts and tests).
class HostContextScope {
public:
    explicit HostContextScope(const ScriptHostContext *Context);
    ~HostContextScope();
    HostContextScope(const HostContextScope &) = delete;
    HostContextScope &operator=(const HostContextScope &) = delete;

private:
    const ScriptHostContext *Previous;
};

// Function, called with Context current; Context must outlive the engine
// the callback is registered with.
script::HostFunction withHostContext(const ScriptHostContext *Context, script::HostFunction Function);

} // namespace scripting
