#pragma once
// Each subsystem keeps its own option group in a settings structure of its
// own folder and reads it itself, so that a new option recompiles that
// subsystem only. The log-in cannot include those folders (they lie above
// it); it calls the readers the subsystems registered here instead.

#include <QtCore/qcontainerfwd.h>
#include <type_traits>

namespace db {
class MemTable;
}

namespace core {

using UserRow = QVariantMap;

// Fills a subsystem's options from the signed-in user's USERMASTER row
// (column names in upper case), at every log-in and whenever that user's
// row is saved.
using UserSettingsReader = void (*)(const UserRow &row);
// Puts a subsystem's options back to their values before any log-in (a
// fresh run state).
using SettingsReset = void (*)();

// Fills a subsystem's company options from the company's SYSTEMMASTER row
// as loaded (the main data module's SetupInformation), each time it is
// loaded.
using CompanySettingsReader = void (*)(db::MemTable &setup);
// Reads a subsystem's company options kept in its own rules tables, once
// the company is open (through the main data module's connection).
using CompanyOpenReader = void (*)();

struct SettingsReaders {
    UserSettingsReader user = nullptr;
    CompanySettingsReader company = nullptr;
    CompanyOpenReader opened = nullptr;
    SettingsReset reset = nullptr;
};

// Registering the same readers again changes nothing.
void RegisterSettingsReaders(const SettingsReaders &readers);
void RegisterUserSettingsReader(UserSettingsReader reader, SettingsReset reset);
// The core's own copies of the user's options (style, skin, desktop and
// workflow switches, site change, log-in script, ledger posting,
// announcements, tiles); ReadUserSettings runs it first.
void ReadCoreUserSettings(const UserRow &row);
// Every registered reader of its kind, in the order of registration.
void ReadUserSettings(const UserRow &row);
void ReadCompanySettings(db::MemTable &setup);
void ReadCompanyOpenSettings();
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
// One SYSTEMMASTER column of the loaded row: nothing while no row was
// loaded or the column is missing.
QVariant CompanyValue(db::MemTable &setup, const char *column);
bool CompanyFlag(db::MemTable &setup, const char *column);

} // namespace core
