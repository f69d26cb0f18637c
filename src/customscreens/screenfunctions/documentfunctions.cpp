#include "customscreens/screenfunctions/documentfunctions.h"

#include "common/recordscreen.h"
#include "core/dbroutines.h"
#include "jobs/jobservices.h"
#include "platform/db/dberror.h"
#include "platform/script/value.h"
#include "platform/ui/actions.h"
#include "scripting/host/hostcontext.h"

namespace customscreens {

namespace {

using script::Value;
using Args = std::vector<Value>;

// The screen's script transaction: each statement is started on it when
// needed and committed right after.
db::Transaction *screenTransaction()
{
    const scripting::ScriptHostContext *screen = scripting::currentHostContext();
    if (!screen || !screen->Transaction)
        throw db::UsageError(QStringLiteral("No script is running"));
    return screen->Transaction;
}

QDate dateArg(const Args &a, size_t Index)
{
    return script::daysToDateTime(scripting::doubleArg(a, Index)).date();
}

// The screens have no test mode and no private, rolled-back run: the
// statement is always committed and its rows counted.
Value executeSQL(const QString &, Args &a)
{
    return core::ExecuteSQLStatement(scripting::textArg(a, 0), screenTransaction(), true, true);
}

// A job order made as a user makes one: only for a user who may create
// job orders, through the creation dialog driven unshown, which saves
// through its own datasets.
Value insertJob(const QString &, Args &a)
{
    const ui::TAction *newJob = common::MainAction(QStringLiteral("acJOBCALNewJobOrder"));
    if (!newJob || !newJob->isEnabled())
        return Value(QString());
    using scripting::textArg;
    return Value(jobs::InsertJobOrder(textArg(a, 0), dateArg(a, 1), dateArg(a, 2), textArg(a, 3), textArg(a, 4),
                                      textArg(a, 5), textArg(a, 6), textArg(a, 7), textArg(a, 8),
                                      scripting::boolArg(a, 9), textArg(a, 10), scripting::doubleArg(a, 11),
                                      textArg(a, 12), textArg(a, 13)));
}

} // namespace

void AddScreenDocumentFunctions(scripting::FunctionTable &Table)
{
    Table.insert(QStringLiteral("ExecuteSQL"), executeSQL);
    Table.insert(QStringLiteral("InsertJob"), insertJob);
}

} // namespace customscreens
