#include "scripting/host/hostcontext.h"

namespace scripting {

namespace {
// Script runs are on the GUI thread, the accounting link's on its own
// posting thread: each thread has its own chain of calls.
thread_local const ScriptHostContext *current = nullptr;
} // namespace

const ScriptHostContext *currentHostContext()
{
    return current;
}

bool CalledByScreen()
{
    return current && current->Kind != ScriptHostKind::General;
}

HostContextScope::HostContextScope(const ScriptHostContext *Context) : Previous(current)
{
    current = Context;
}

HostContextScope::~HostContextScope()
{
    current = Previous;
}

script::HostFunction withHostContext(const ScriptHostContext *Context, script::HostFunction Function)
{
    return [Context, Function = std::move(Function)](const QString &CalledName,
                                                     std::vector<script::Value> &Args) -> script::Value {
        const HostContextScope scope(Context);
        return Function(CalledName, Args);
    };
}

} // namespace scripting
