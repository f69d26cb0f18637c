#pragma once
// Checks of the database against the program after each connection.

namespace core {

// Compares the database's version with the program's and offers the update.
void CheckDatabaseVersion();
// Warns about database triggers that are switched off.
void CheckInactiveTriggers();

} // namespace core
