// A subsystem whose folder is in no level of the levels file.
#include "core/maindm.h"
