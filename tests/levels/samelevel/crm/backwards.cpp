// A crm routine reaching back into items: an allowed pair is one way only.
#include "items/itemservices.h"
