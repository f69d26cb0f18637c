// Fixture: a common source including a header of the higher items level in
// angle brackets, beside headers the compiler finds on its own paths.
#include <QString>
#include <core/maindm.h>
#include <firebird/Interface.h>
#include <items/itemservices.h>
