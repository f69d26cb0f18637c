// The desktop a script works: progress, menu actions, keystrokes, the open forms.
#include "scriptfunctions.h"

namespace scripting {

void AddDesktopFunctions(FunctionTable &Table)
{
    (void)Table;
}

} // namespace scripting
