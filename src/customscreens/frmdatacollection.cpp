#include "customscreens/frmdatacollection.h"

namespace customscreens {
} // namespace customscreens
