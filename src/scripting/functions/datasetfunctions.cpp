// Query results handed to scripts as datasets, and what scripts read of the database.
#include "scriptfunctions.h"

namespace scripting {

void AddDataSetFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
