#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/systemsettings.h"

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
