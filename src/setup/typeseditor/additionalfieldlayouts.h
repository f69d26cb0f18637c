#pragma once
// The stored grid layout of the screen that shows a module's additional
// fields: deleted when a definition of the module is added or deleted, so
// that the screen lays the fields out afresh the next time it opens
// (a layout stored before would hide a new column, or keep a gone one).

#include <QString>

namespace setup {

// The Types editor's type of the additional-field definitions.
inline constexpr int kAdditionalFieldDefinitionsType = 78;

// The layout key of the module's screen (the module compared without
// regard to case); blank for a module whose screen keeps no such layout.
QString AdditionalFieldLayoutKey(const QString &ModuleName);
// Deletes the current user's stored layout under that key, if any.
void ResetAdditionalFieldLayout(const QString &ModuleName);

} // namespace setup
