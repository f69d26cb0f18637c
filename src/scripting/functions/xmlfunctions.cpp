// Tables, queries and orders written as XML documents by scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddXmlExportFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
