// The "Assignment Profiles" screen driven as a planner drives it.
#include "../documents/documentstest.h"
