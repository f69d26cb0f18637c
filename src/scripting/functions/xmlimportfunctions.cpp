// XML documents read into tables by scripts.
#include "scriptfunctions.h"

#include "reporting/xmlimport.h"

namespace scripting {

void AddXmlImportFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    // RaiseXmlImportEvent is handed over as a callback, so the reporting code needs no knowledge
    // of scripting; what ImportXMLToTable returns goes straight back to the script.
    t.insert(QStringLiteral("ImportTableXML"), [](const QString &, Args &a) -> Value {
        return reporting::ImportXMLToTable(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                                           RaiseXmlImportEvent);
    });
}

} // namespace scripting
