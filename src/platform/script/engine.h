#pragma once
// One script engine: a text and its units, the host's registrations on top
// of the global library, compile, run, the host's access to the script's
// variables and routines while it runs and after, terminate from any
// thread, and the stored compiled form. An engine is used by one thread at
// a time; engines share only the frozen library.

#include "compiler.h"
#include "interpreter.h"
#include "library.h"

#include <QIODevice>
#include <atomic>
#include <optional>
#include <thread>

namespace script {

// A call from a second thread while another uses the engine.
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct RunResult {
    enum class Status { Completed, Terminated, Aborted, Failed };
    Status status = Status::Completed;
    QString message;   // a failure's message
    Position position; // where it failed (line 0: nowhere)

    bool completed() const { return status == Status::Completed; }
    QString text() const
    {
        if (!position.line)
            return message;
        const QString lc = QString::number(position.line) + QLatin1Char(':') + QString::number(position.column);
        return message + QStringLiteral(" at ") + (position.unit.isEmpty() ? lc : position.unit + QLatin1Char(':') + lc);
    }
};

class Engine : public Registry {
public:
    // The parent is frozen from here on.
    explicit Engine(GlobalLibrary &parent = GlobalLibrary::standard());
    ~Engine() override;

    const GlobalLibrary &parent() const { return m_parent; }

    // Forgets the text, the units' source, the compiled program and every
    // registration of this engine.
    void clear();
    void setText(const QString &text);
    const QString &scriptText() const { return m_text; }
    void setUnitSource(UnitSource source);
    void setLineEvent(LineEvent event);
    void setFormatSettings(const FormatSettings &settings);
    const FormatSettings &formatSettings() const { return m_fs; }

    // Reads and binds the text; the fault when it does not compile.
    std::optional<CompileError> compile();
    // Runs the compiled program (compiling first when needed).
    RunResult run();
    bool running() const { return m_running != nullptr; }

    // The script's global of that name, else the engine's registration,
    // else the parent's; Unassigned when none. Works during and after a run.
    Value value(const QString &name) const;
    // Assigns a script global or an engine variable of that name when one
    // exists; nothing otherwise.
    void setValue(const QString &name, const Value &v);

    // The main text's globals, in declaration order (as declared).
    QStringList globalNames() const;

    // The main text's top-level routines, for events.
    bool hasRoutine(const QString &name) const;
    // Runs one: no such routine, nothing (Unassigned). Arguments by
    // position, converted; what it assigns to var parameters is dropped.
    // From inside a waiting host call it runs nested in the running script.
    // Raises RuntimeError for its error.
    Value callRoutine(const QString &name, const std::vector<Value> &args = {});
    // The last callRoutine that ran on its own ended with an uncaught Abort
    // (a caller that must stop what it was doing learns it here).
    bool lastCallAborted() const { return m_lastCallAborted; }

    // Safe from any thread: the run stops before its next statement (or
    // when the running host call returns).
    void requestTerminate() { m_terminate.store(true); }

    // The compiled program as XML; false when nothing is compiled.
    bool saveCompiled(QIODevice &device);
    // A compiled program, bound against this engine's registrations.
    std::optional<CompileError> loadCompiled(QIODevice &device);

protected:
    void checkWritable() const override;
    const ClassInfo *ancestorClass(const QString &name) const override;

private:
    friend class EngineUse;
    std::optional<CompileError> bindProgram(Program program);
    void resetGlobals();
    void refuseWhileRunning(const char *what) const;

    GlobalLibrary &m_parent;
    QString m_text;
    UnitSource m_unitSource;
    LineEvent m_lineEvent;
    FormatSettings m_fs;
    std::optional<Program> m_program;
    std::unique_ptr<BoundProgram> m_bound;
    std::vector<Value> m_globals;
    Interpreter *m_running = nullptr;
    bool m_lastCallAborted = false;
    std::atomic<bool> m_terminate{false};
    mutable std::atomic<std::thread::id> m_user{};
    mutable int m_useDepth = 0;
};

} // namespace script
