// HTML pages and tables built from queries for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddHtmlFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
