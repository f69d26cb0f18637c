// HTTP and HTTPS requests made by scripts, their headers and last status.
#include "scriptfunctions.h"

namespace scripting {

void AddHttpFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
