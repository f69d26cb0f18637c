// An item routine that reaches across into crm, a subsystem of its own
// level: refused unless the levels file allows the pair.
#include "crm/crmservices.h"
#include "common/lookupeditors.h"
