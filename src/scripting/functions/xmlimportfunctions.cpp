// XML documents read into tables by scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddXmlImportFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
