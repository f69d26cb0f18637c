#pragma once
// The tree-walking interpreter over a bound program: a frame per call (so
// recursion and events arriving in a waiting routine each get their own
// locals), the line event, terminate and abort, errors with where.

#include "binder.h"

#include <atomic>
#include <functional>

namespace script {

// A run-time error: its message, unit and the position of the innermost
// statement running. An abort is one too, marked as such.
class RuntimeError : public std::exception {
public:
    RuntimeError(QString message, Position pos = {}, bool abort = false)
        : m_message(std::move(message)), m_pos(std::move(pos)), m_abort(abort), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const Position &position() const { return m_pos; }
    void setPosition(const Position &pos) { m_pos = pos; }
    bool isAbort() const { return m_abort; }
    QString positionText() const
    {
        const QString lc = QString::number(m_pos.line) + QLatin1Char(':') + QString::number(m_pos.column);
        return m_pos.unit.isEmpty() ? lc : m_pos.unit + QLatin1Char(':') + lc;
    }
    QString text() const { return m_pos.line ? m_message + QStringLiteral(" at ") + positionText() : m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    Position m_pos;
    bool m_abort = false;
    QByteArray m_utf8;
};

// For host functions: ends the operation with "Operation aborted", which a
// script's except catches; uncaught, the run ends aborted without an error.
[[noreturn]] void raiseAbort();

// The message of the error an except of the running script handles; empty
// outside one. The format settings of the running engine (defaults outside
// a run).
QString currentExceptionMessage();
const FormatSettings &currentFormatSettings();

struct TerminateSignal {};
struct ExitSignal {};

struct Frame {
    std::vector<Value> cells;
    std::vector<Value *> refs;  // var parameters: the caller's storage
    Frame *parent = nullptr;    // the enclosing routine's running frame
};

using LineEvent = std::function<void(const QString &unit, const QString &position)>;

// The value of a declaration's default as written: literals, signs, True,
// False, Null, nil; anything else is the text as written.
Value literalDefault(const QString &text);

class Interpreter {
public:
    static constexpr int kMaxCallDepth = 1000;

    Interpreter(const BoundProgram &program, std::vector<Value> &globals, const FormatSettings &fs,
                const std::atomic<bool> &terminate);

    void setLineEvent(const LineEvent *event) { m_lineEvent = event; }
    void setRegistries(const Registry *engine, const GlobalLibrary *library)
    {
        m_engineRegistry = engine;
        m_library = library;
    }
    // A declared type name of a host member, against the run's registries.
    TypeRef typeOf(const QString &name) const;
    // The registered class of an object reached without one.
    const ClassInfo *classOf(const QObject *object) const;

    // Runs the units' blocks and the main block.
    void runMain();
    // A top-level routine called by the host (an event).
    Value call(const BRoutine &routine, const std::vector<Value> &args);

    // Used by the bound nodes.
    const FormatSettings &fs() const { return m_fs; }
    Frame *frame() const { return m_frame; }
    std::vector<Value> &globals() { return m_globals; }
    const BoundProgram &program() const { return m_program; }
    void before(const BStmt &s)
    {
        if (m_terminate.load(std::memory_order_relaxed) && m_finallyUnderTerminate == 0)
            throw TerminateSignal();
        if (m_lineEvent && *m_lineEvent)
            lineEvent(s.pos);
    }
    void checkTerminate() const
    {
        if (m_terminate.load(std::memory_order_relaxed) && m_finallyUnderTerminate == 0)
            throw TerminateSignal();
    }
    Value invoke(const BRoutine &routine, Frame &frame);
    void runStatements(const std::vector<BStmtPtr> &body);
    void track(const Value &created);
    void freeCreated();

    std::vector<RuntimeError> handled;  // the errors excepts are handling, innermost last
    int finallyUnderTerminate() const { return m_finallyUnderTerminate; }
    void enterTerminatingFinally() { ++m_finallyUnderTerminate; }
    void leaveTerminatingFinally() { --m_finallyUnderTerminate; }

private:
    void lineEvent(const Position &pos);

    const BoundProgram &m_program;
    std::vector<Value> &m_globals;
    const FormatSettings &m_fs;
    const std::atomic<bool> &m_terminate;
    const LineEvent *m_lineEvent = nullptr;
    const Registry *m_engineRegistry = nullptr;
    const GlobalLibrary *m_library = nullptr;
    Frame *m_frame = nullptr;
    int m_depth = 0;
    int m_finallyUnderTerminate = 0;
    std::vector<std::shared_ptr<ObjectBox>> m_created;
};

// Runs one statement: the line event, terminate, and the statement's
// position on an error that has none yet.
inline void runStatement(Interpreter &in, BStmt &s)
{
    in.before(s);
    try {
        s.exec(in);
    } catch (const ValueError &e) {
        throw RuntimeError(e.message(), s.pos);
    } catch (RuntimeError &e) {
        if (e.position().line == 0)
            e.setPosition(s.pos);
        throw;
    }
}

// The interpreter of this thread's running script, when any.
Interpreter *currentInterpreter();

} // namespace script
