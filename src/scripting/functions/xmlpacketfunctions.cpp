// Datasets written as XML data packets and read back by scripts.
#include "scriptfunctions.h"

namespace scripting {

void AddXmlPacketFunctions(FunctionTable &t)
{
    Q_UNUSED(t);
}

} // namespace scripting
