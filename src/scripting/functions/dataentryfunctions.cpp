// The data-entry grid a script fills and shows.
#include "scriptfunctions.h"

namespace scripting {

void AddDataEntryFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
