// The user interface layer on the database layer below it.
#include "platform/db/dataset.h"
