// E-mail, FTP and Outlook contacts for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddMailFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
