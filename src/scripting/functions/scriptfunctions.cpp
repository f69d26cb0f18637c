#include "scriptfunctions.h"

#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

#include "core/runstate.h"
#include "core/systemsettings.h"

#include <QRegularExpression>

namespace scripting {

const FunctionTable &builtScriptFunctions()
{
    static const FunctionTable table = [] {
        FunctionTable t;
        AddTableFunctions(t);
        AddTextFunctions(t);
        AddValueFunctions(t);
        AddDialogFunctions(t);
        AddQuestionFunctions(t);
        AddAssemblyFunctions(t);
        AddOrderFunctions(t);
        AddJobCreationFunctions(t);
        AddLineBillFunctions(t);
        AddOrderImportFunctions(t);
        AddDataEntryFunctions(t);
        AddSpreadsheetFunctions(t);
        AddMailFunctions(t);
        AddOutputFunctions(t);
        AddJsonFunctions(t);
        AddOAuthFunctions(t);
        AddAccountingFunctions(t);
        AddFileFunctions(t);
        AddXmlExportFunctions(t);
        AddXmlImportFunctions(t);
        AddXmlPacketFunctions(t);
        AddHttpFunctions(t);
        AddHtmlFunctions(t);
        AddDataSetFunctions(t);
        AddFormFunctions(t);
        AddPriceFunctions(t);
        AddDesktopFunctions(t);
        AddContextFunctions(t);
        AddWorkflowFunctions(t);
        return t;
    }();
    return table;
}

namespace {

// The sets an entry of declarations.inc names, as bits.
constexpr int kInGeneral = 1;
constexpr int kInCustomProduct = 2;
constexpr int kInBoth = kInGeneral | kInCustomProduct;

std::vector<SetEntry> entriesOf(FunctionSet Set)
{
    const int bit = Set == FunctionSet::General ? kInGeneral : kInCustomProduct;
    std::vector<SetEntry> entries;
    auto function = [&](const char *name, int sets, const char *general, const char *customProduct) {
        if (sets & bit)
            entries.push_back({QLatin1String(name),
                               QString::fromUtf8(Set == FunctionSet::General ? general : customProduct), false});
    };
    auto object = [&](const char *name, int sets) {
        if (sets & bit)
            entries.push_back({QLatin1String(name), QString(), true});
    };
#define TV_SCRIPT_FUNCTION(Name, Sets, Declaration) function(#Name, kIn##Sets, Declaration, Declaration);
#define TV_SCRIPT_FUNCTION_BY_SET(Name, GeneralText, CustomProductText) \
    function(#Name, kInBoth, GeneralText, CustomProductText);
#define TV_SCRIPT_OBJECT(Name, Sets) object(#Name, kIn##Sets);
#include "declarations.inc"
#undef TV_SCRIPT_FUNCTION
#undef TV_SCRIPT_FUNCTION_BY_SET
#undef TV_SCRIPT_OBJECT
    return entries;
}

} // namespace

const std::vector<SetEntry> &functionSet(FunctionSet Set)
{
    static const std::vector<SetEntry> general = entriesOf(FunctionSet::General);
    static const std::vector<SetEntry> customProduct = entriesOf(FunctionSet::CustomProduct);
    return Set == FunctionSet::General ? general : customProduct;
}

bool AutomationCallLeavesOut()
{
    const ScriptHostContext *host = callingHostContext();
    return core::run().AutomationCallActive && (!host || host->AutomationExceptions);
}

bool CallerInTestRun()
{
    const ScriptHostContext *host = callingHostContext();
    return IsCustomProductTestRun() && (!host || host->TestTrace);
}

void TraceLookUp(const QString &Name, const std::vector<script::Value> &Args, const script::Value &Result)
{
    if (!CallerInTestRun())
        return;
    const TDMScripter *host = activeScripter();
    const script::FormatSettings fs = host ? host->CustomScripter.formatSettings() : script::FormatSettings();
    QStringList arguments;
    for (const script::Value &v : Args)
        arguments << v.toText(fs);
    TraceCustomProductCall(Name, arguments, QLatin1String(kTestAnswered) + Result.toText(fs));
}

QString ApplyValueFunction(const QString &Options, const QString &Value)
{
    QString options = Options;
    options.remove(QLatin1Char('\''));
    QString function;
    for (const QString &line : options.split(QRegularExpression(QStringLiteral("[\r\n,]+")))) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (name.endsWith(QLatin1String("function"), Qt::CaseInsensitive)) {
            function = line.section(QLatin1Char('='), 1).trimmed();
            break;
        }
    }
    if (function.compare(QLatin1String("Encrypt"), Qt::CaseInsensitive) == 0)
        return core::EncryptString(Value, kScriptValueCipherKey);
    if (function.compare(QLatin1String("Decrypt"), Qt::CaseInsensitive) == 0)
        return core::DecryptString(Value, kScriptValueCipherKey);
    return Value;
}

} // namespace scripting
