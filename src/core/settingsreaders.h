#pragma once
// Each subsystem keeps its own option group in a settings structure of its
// own folder and reads it itself, so that a new option recompiles that
// subsystem only. The log-in cannot include those folders (they lie above
// it); it calls the readers the subsystems registered here instead.

#include <QtCore/qcontainerfwd.h>
#include <type_traits>

namespace core {

using UserRow = QVariantMap;

// Fills a subsystem's options from the signed-in user's USERMASTER row
// (column names in upper case), at every log-in and whenever that user's
// row is saved.
using UserSettingsReader = void (*)(const UserRow &row);
// Puts a subsystem's options back to their values before any log-in (a
// fresh run state).
using SettingsReset = void (*)();

// Registering the same reader again changes nothing.
void RegisterUserSettingsReader(UserSettingsReader reader, SettingsReset reset);
// Every registered reader, in the order of registration.
void ReadUserSettings(const UserRow &row);
void ResetSubsystemSettings();
bool UserSettingsReaderRegistered(UserSettingsReader reader);

// The reset of a subsystem whose settings are one structure with its
// defaults, reached through its accessor.
template <auto &(*Settings)()>
void ResetToDefaults()
{
    Settings() = std::remove_reference_t<decltype(Settings())>{};
}

// The common reading of one USERMASTER column.
bool UserFlag(const UserRow &row, const char *column);
QString UserText(const UserRow &row, const char *column);

} // namespace core
