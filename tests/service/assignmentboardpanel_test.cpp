// placeholder
#include "boardfixture.h"
