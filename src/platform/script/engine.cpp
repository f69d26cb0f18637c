#include "engine.h"

#include "compiledform.h"

namespace script {

// Marks the engine as used by this thread for the length of a call; a
// second thread is refused, the same thread may come back in (a host call
// reading a variable, an event run from a modal wait).
class EngineUse {
public:
    explicit EngineUse(const Engine &engine) : m_engine(engine)
    {
        const std::thread::id me = std::this_thread::get_id();
        std::thread::id none;
        if (!m_engine.m_user.compare_exchange_strong(none, me) && none != me)
            throw UsageError("The script engine is in use by another thread");
        ++m_engine.m_useDepth;
    }
    ~EngineUse()
    {
        if (--m_engine.m_useDepth == 0)
            m_engine.m_user.store(std::thread::id());
    }

private:
    const Engine &m_engine;
};

Engine::Engine(GlobalLibrary &parent) : m_parent(parent) { m_parent.freeze(); }

Engine::~Engine() = default;

void Engine::checkWritable() const
{
    const std::thread::id user = m_user.load();
    if (user != std::thread::id() && user != std::this_thread::get_id())
        throw UsageError("The script engine is in use by another thread");
}

const ClassInfo *Engine::ancestorClass(const QString &name) const
{
    if (const ClassInfo *c = classInfo(name))
        return c;
    return m_parent.classInfo(name);
}

// The running program's tree must stay as it is until the run ends.
void Engine::refuseWhileRunning(const char *what) const
{
    if (m_running)
        throw UsageError(std::string("The script engine cannot ") + what + " while a script runs");
}

void Engine::clear()
{
    EngineUse use(*this);
    refuseWhileRunning("be cleared");
    m_text.clear();
    m_unitSource = {};
    m_program.reset();
    m_bound.reset();
    m_globals.clear();
    clearRegistrations();
}

void Engine::setText(const QString &text)
{
    EngineUse use(*this);
    refuseWhileRunning("take a new text");
    m_text = text;
    m_program.reset();
    m_bound.reset();
}

void Engine::setUnitSource(UnitSource source) { m_unitSource = std::move(source); }
void Engine::setLineEvent(LineEvent event) { m_lineEvent = std::move(event); }
void Engine::setFormatSettings(const FormatSettings &settings) { m_fs = settings; }

std::optional<CompileError> Engine::bindProgram(Program program)
{
    m_bound.reset();
    m_program.reset();
    m_globals.clear();
    try {
        auto bound = std::make_unique<BoundProgram>(bind(program, *this, m_parent));
        m_bound = std::move(bound);
    } catch (const CompileError &error) {
        // The tree is kept: its compiled form fails the same way elsewhere.
        m_program = std::move(program);
        return error;
    }
    m_program = std::move(program);
    resetGlobals();
    return std::nullopt;
}

void Engine::resetGlobals()
{
    m_globals.clear();
    for (const TypeRef &t : m_bound->globalTypes)
        m_globals.push_back(initialValue(t));
}

std::optional<CompileError> Engine::compile()
{
    EngineUse use(*this);
    refuseWhileRunning("compile");
    try {
        return bindProgram(script::compile(m_text, m_unitSource));
    } catch (const CompileError &error) {
        m_bound.reset();
        m_program.reset();
        return error;
    }
}

RunResult Engine::run()
{
    EngineUse use(*this);
    refuseWhileRunning("start a second run");
    RunResult result;
    if (!m_bound) {
        if (const auto error = compile()) {
            result.status = RunResult::Status::Failed;
            result.message = error->message();
            result.position = error->position();
            return result;
        }
    }
    resetGlobals();
    m_terminate.store(false);
    m_lastCallAborted = false;
    Interpreter in(*m_bound, m_globals, m_fs, m_terminate);
    in.setLineEvent(&m_lineEvent);
    in.setRegistries(this, &m_parent);
    m_running = &in;
    struct Done {
        Engine &engine;
        Interpreter &in;
        ~Done()
        {
            in.freeCreated();
            engine.m_running = nullptr;
        }
    } done{*this, in};
    try {
        in.runMain();
    } catch (const RuntimeError &error) {
        if (error.isAbort()) {
            result.status = RunResult::Status::Aborted;
        } else {
            result.status = RunResult::Status::Failed;
            result.message = error.message();
            result.position = error.position();
        }
    } catch (const TerminateSignal &) {
        result.status = RunResult::Status::Terminated;
    }
    return result;
}

Value Engine::value(const QString &name) const
{
    EngineUse use(*this);
    const QString key = name.trimmed().toLower();
    if (m_bound) {
        for (auto it = m_bound->modules.rbegin(); it != m_bound->modules.rend(); ++it) {
            const auto g = it->globals.constFind(key);
            if (g != it->globals.constEnd())
                return m_globals.at(std::size_t(*g));
        }
    }
    if (const VariableInfo *v = variable(name))
        return v->value;
    if (const VariableInfo *v = m_parent.variable(name))
        return v->value;
    return Value();
}

void Engine::setValue(const QString &name, const Value &v)
{
    EngineUse use(*this);
    const QString key = name.trimmed().toLower();
    if (m_bound) {
        for (auto it = m_bound->modules.rbegin(); it != m_bound->modules.rend(); ++it) {
            const auto g = it->globals.constFind(key);
            if (g != it->globals.constEnd()) {
                m_globals[std::size_t(*g)] = convertTo(m_bound->globalTypes[std::size_t(*g)], v, m_fs);
                return;
            }
        }
    }
    if (VariableInfo *info = variable(name); info && !info->constant)
        info->value = convertTo(resolveType(info->typeName, *this, m_parent), v, m_fs);
}

QStringList Engine::globalNames() const { return m_bound ? m_bound->main().globalNames : QStringList(); }

bool Engine::hasRoutine(const QString &name) const
{
    return m_bound && m_bound->main().routines.contains(name.trimmed().toLower());
}

Value Engine::callRoutine(const QString &name, const std::vector<Value> &args)
{
    EngineUse use(*this);
    if (!m_bound)
        return Value();
    const BRoutine *r = m_bound->main().routines.value(name.trimmed().toLower());
    if (!r)
        return Value();
    if (args.size() > std::size_t(r->paramCount))
        throw RuntimeError(QStringLiteral("Too many actual parameters"), r->pos);
    if (args.size() < std::size_t(r->requiredCount))
        throw RuntimeError(QStringLiteral("Not enough actual parameters"), r->pos);
    if (m_running)
        return m_running->call(*r, args);  // nested in the waiting script: errors reach its caller
    m_terminate.store(false);
    Interpreter in(*m_bound, m_globals, m_fs, m_terminate);
    in.setLineEvent(&m_lineEvent);
    in.setRegistries(this, &m_parent);
    m_running = &in;
    struct Done {
        Engine &engine;
        Interpreter &in;
        ~Done()
        {
            in.freeCreated();
            engine.m_running = nullptr;
        }
    } done{*this, in};
    try {
        return in.call(*r, args);
    } catch (const RuntimeError &error) {
        if (error.isAbort()) {
            m_lastCallAborted = true;
            return Value();
        }
        throw;
    } catch (const TerminateSignal &) {
        return Value();
    }
}

bool Engine::saveCompiled(QIODevice &device)
{
    EngineUse use(*this);
    if (!m_program)
        return false;
    writeCompiled(*m_program, device);
    return true;
}

std::optional<CompileError> Engine::loadCompiled(QIODevice &device)
{
    EngineUse use(*this);
    refuseWhileRunning("load a compiled script");
    m_bound.reset();
    m_program.reset();
    try {
        return bindProgram(readCompiled(device));
    } catch (const CompileError &error) {
        return error;
    }
}

} // namespace script
