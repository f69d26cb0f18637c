// Reports, output queues and data views for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddOutputFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
