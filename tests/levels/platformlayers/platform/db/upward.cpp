// The database layer, the lowest, reaching up into the user interface
// layer: refused like any upward include.
#include "platform/ui/dbgrid.h"
