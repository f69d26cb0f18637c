// The cipher keeps its key in the settings stores, one layer down.
#include "platform/settings/settings.h"
