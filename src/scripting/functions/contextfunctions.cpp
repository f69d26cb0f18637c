// What a script reads of the screen that called it, the value store, the companies.
#include "scriptfunctions.h"

namespace scripting {

void AddContextFunctions(FunctionTable &Table)
{
    (void)Table;
}

} // namespace scripting
