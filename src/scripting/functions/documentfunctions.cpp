// The script functions that create documents: each hands its arguments, in
// their declared order, to the document routine of its subsystem with the
// script's transaction and answers what that routine answers.
#include "scriptfunctions.h"

#include "jobs/jobservices.h"
#include "scripting/host/dmscripter.h"

namespace scripting {

// ---- B begin
namespace {

db::Transaction *jobScriptTransaction()
{
    TDMScripter *host = activeScripter();
    return host ? host->TempTrans : nullptr;
}

QDateTime jobDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

} // namespace

void AddJobCreationFunctions(FunctionTable &t)
{
    using script::Value;
    t.insert(QStringLiteral("InsertJob"), [](const QString &, std::vector<Value> &a) -> Value {
        return Value(jobs::MakeJobOrder(textArg(a, 0), textArg(a, 3), textArg(a, 4), jobDateArg(a, 1), jobDateArg(a, 2),
                                        textArg(a, 5), textArg(a, 6), textArg(a, 7), textArg(a, 8), boolArg(a, 9),
                                        textArg(a, 10), doubleArg(a, 11), textArg(a, 12), textArg(a, 13),
                                        jobScriptTransaction(), boolArg(a, 14), textArg(a, 15), textArg(a, 16)));
    });
}
// ---- B end

} // namespace scripting
