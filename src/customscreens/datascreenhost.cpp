#include "customscreens/datascreenhost.h"

namespace customscreens {
} // namespace customscreens
