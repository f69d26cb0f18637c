// Spreadsheet files a script loads, reads, changes and saves.
#include "scriptfunctions.h"

namespace scripting {

void AddSpreadsheetFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
