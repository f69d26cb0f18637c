#include "neighbours.h"

namespace core {

Neighbours &neighbours()
{
    static Neighbours registry;
    return registry;
}

} // namespace core
