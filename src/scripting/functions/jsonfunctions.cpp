// JSON paths read and SQL results written as JSON for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddJsonFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
