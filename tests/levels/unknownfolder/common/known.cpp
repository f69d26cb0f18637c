// A folder the levels file knows.
#include "core/maindm.h"
