// OAuth sign-in and the authorisation browser for scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddOAuthFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
