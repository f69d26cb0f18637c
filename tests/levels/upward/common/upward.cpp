// A common routine that reaches up into items: the level check must refuse it.
#include "items/itemservices.h"
#include "core/maindm.h"
