/*
 * Hands out one shared, writable options object.
 */
#include "coresettings.h"

namespace core {

CoreSettings &coreSettings()
{
    // Built on the first call, then kept until exit.
    static CoreSettings settings;
    return settings;
}

} // namespace core
