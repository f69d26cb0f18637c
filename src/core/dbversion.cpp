#include "dbversion.h"

namespace core {

// The version of the connected database against the program's (242): the
// warnings for a database without the updater or with an old update script,
// the upgrade-options dialog, and the warning for a newer database. Built
// with the database-version code; until then no check is made.
void CheckDatabaseVersion()
{
}

// The warning that lists the database's user triggers that are switched off.
// Built with the database-version code.
void CheckInactiveTriggers()
{
}

} // namespace core
