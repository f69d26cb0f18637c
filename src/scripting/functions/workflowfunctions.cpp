// The main window's workflow drawing, changed live by a script.
#include "scriptfunctions.h"

namespace scripting {

void AddWorkflowFunctions(FunctionTable &Table)
{
    (void)Table;
}

} // namespace scripting
