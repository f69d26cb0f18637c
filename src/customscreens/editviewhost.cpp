#include "customscreens/editviewhost.h"

namespace customscreens {
} // namespace customscreens
