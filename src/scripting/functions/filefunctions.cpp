// Files, folders and the workstation for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddFileFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
