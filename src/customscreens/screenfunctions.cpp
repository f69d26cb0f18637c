#include "customscreens/screenfunctions.h"

namespace customscreens {
} // namespace customscreens
