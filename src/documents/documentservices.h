#pragma once
// Services of the shared order and document routines that other
// subsystems call.

#include <QString>

namespace documents {

// Reloads the run's list of computed column names (each followed by ";").
void LoadComputedFieldNames();
// Refuses "reporting" (any letter case) as a database user name.
void CheckDatabaseUserName(const QString &userName);

} // namespace documents
