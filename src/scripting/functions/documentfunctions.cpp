#include "scriptfunctions.h"

#include "documents/ordercreation.h"
#include "documents/timesheets.h"
#include "jobs/jobservices.h"
#include "platform/db/dberror.h"
#include "platform/script/value.h"
#include "production/productionservices.h"
#include "purchasing/allocations.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

#include <QStringList>

namespace scripting {

// ---- C begin
namespace {

// The running script's transaction, which the document writers use.
db::Transaction *assemblyScriptTransaction()
{
    TDMScripter *h = activeScripter();
    if (!h || !h->TempTrans)
        throw db::UsageError(QStringLiteral("No script is running"));
    return h->TempTrans;
}

QDateTime assemblyDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

} // namespace

void AddAssemblyFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("InsertAssembly"), [](const QString &, Args &a) -> Value {
        // A custom product's test run only says what it would have made.
        if (IsCustomProductTestRun()) {
            QStringList shown;
            for (size_t i = 0; i < 5; ++i)
                shown << textArg(a, i);
            AppendCustomProductTrace(QStringLiteral("Function InsertAssembly( ") + shown.join(QStringLiteral(", "))
                                     + QStringLiteral(" ) [Test Mode - No Action Perfomed]"));
            return Value();
        }
        return production::CreateAssemblyOrder(textArg(a, 0), assemblyDateArg(a, 1), assemblyDateArg(a, 2),
                                               textArg(a, 3), doubleArg(a, 4), textArg(a, 5), textArg(a, 6),
                                               doubleArg(a, 7), textArg(a, 8), boolArg(a, 9),
                                               assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyLine"), [](const QString &, Args &a) -> Value {
        if (IsCustomProductTestRun())
            return Value();
        return production::InsertAssemblyLine(textArg(a, 0), doubleArg(a, 1), int(intArg(a, 2)), textArg(a, 3),
                                              textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                              textArg(a, 8), textArg(a, 9), textArg(a, 10),
                                              assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyStep"), [](const QString &, Args &a) -> Value {
        if (IsCustomProductTestRun())
            return Value();
        return production::AddAssemblyStep(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)), textArg(a, 3),
                                           assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyOutput"), [](const QString &, Args &a) -> Value {
        if (IsCustomProductTestRun())
            return Value();
        return production::AddAssemblyOutput(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                             doubleArg(a, 4), textArg(a, 5), doubleArg(a, 6), doubleArg(a, 7),
                                             doubleArg(a, 8), assemblyScriptTransaction());
    });
}
// ---- C end

// ---- A begin
namespace {

// The script transaction of the running host: the documents a script makes
// are written in it.
db::Transaction *orderScriptTransaction()
{
    TDMScripter *h = activeScripter();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return h->TempTrans;
}

QDateTime orderDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

} // namespace

void AddOrderFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("InsertSalesOrder"), [](const QString &, Args &a) -> Value {
        return documents::CreateSalesOrder(textArg(a, 0), textArg(a, 1), textArg(a, 4), orderDateArg(a, 2),
                                           orderDateArg(a, 3), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           orderScriptTransaction(), boolArg(a, 8));
    });
    t.insert(QStringLiteral("InsertPurchaseOrder"), [](const QString &, Args &a) -> Value {
        return documents::CreatePurchaseOrder(textArg(a, 0), textArg(a, 1), textArg(a, 4), orderDateArg(a, 2),
                                              orderDateArg(a, 3), textArg(a, 5), textArg(a, 6),
                                              orderScriptTransaction());
    });
    t.insert(QStringLiteral("InsertTimesheetHeader"), [](const QString &, Args &a) -> Value {
        return qint64(documents::AddTimesheetHeader(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                    boolArg(a, 4), orderDateArg(a, 5), textArg(a, 6),
                                                    orderDateArg(a, 7), textArg(a, 8), textArg(a, 9),
                                                    orderDateArg(a, 10), orderScriptTransaction()));
    });
    t.insert(QStringLiteral("InsertTimesheetLine"), [](const QString &, Args &a) -> Value {
        return documents::AddTimesheetLine(int(intArg(a, 0)), orderDateArg(a, 1), textArg(a, 2), textArg(a, 3),
                                           textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           orderDateArg(a, 8), orderDateArg(a, 9), doubleArg(a, 10), textArg(a, 11),
                                           textArg(a, 12), textArg(a, 13), boolArg(a, 14), boolArg(a, 15),
                                           boolArg(a, 16), textArg(a, 17), orderScriptTransaction());
    });
    t.insert(QStringLiteral("AllocateToJobOrder"), [](const QString &, Args &a) -> Value {
        return documents::AllocateLineToJobOrder(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                 textArg(a, 4), textArg(a, 5), textArg(a, 6), doubleArg(a, 7),
                                                 purchasing::LinkPurchaseLineToJob);
    });
    t.insert(QStringLiteral("RunInventoryReplenishment"), [](const QString &, Args &a) -> Value {
        return documents::RunReplenishment(textArg(a, 0), int(intArg(a, 1)), textArg(a, 2), textArg(a, 3),
                                           textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           boolArg(a, 8), boolArg(a, 9), boolArg(a, 10), boolArg(a, 11),
                                           boolArg(a, 12), textArg(a, 13));
    });
}
// ---- A end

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
