// Costs and prices a script asks of the price engine.
#include "scriptfunctions.h"

namespace scripting {

void AddPriceFunctions(FunctionTable &Table)
{
    (void)Table;
}

} // namespace scripting
