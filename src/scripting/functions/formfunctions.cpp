// Form workbooks filled for the field and read back when returned.
#include "scriptfunctions.h"

namespace scripting {

void AddFormFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
