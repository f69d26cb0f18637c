// Accounting packages and outside libraries for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddAccountingFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
