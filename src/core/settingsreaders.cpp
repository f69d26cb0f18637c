/*
 * Keeps one list of callback sets for the whole program and runs it at four moments: user row
 * read, company row loaded, company opened, and reset. Each pass walks the list in registration
 * order and skips the callbacks a set leaves null, so a subsystem fills in just the ones it needs.
 * The helpers at the end let those callbacks read single columns, with a missing column giving an
 * empty or false value instead of an error.
 */
#include "settingsreaders.h"

#include "platform/db/dataset.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace core {

namespace {

std::vector<SettingsReaders> &registrations()
{
    // Built on the first call, so a registration made from another file's static initialiser finds
    // a constructed list whatever the initialisation order.
    static std::vector<SettingsReaders> all;
    return all;
}

} // namespace

void RegisterSettingsReaders(const SettingsReaders &readers)
{
    for (const SettingsReaders &r : registrations())
        if (r.user == readers.user && r.company == readers.company && r.opened == readers.opened)
            return;
    registrations().push_back(readers);
}

void RegisterUserSettingsReader(UserSettingsReader reader, SettingsReset reset)
{
    // With a null reader nothing is registered, not even the reset.
    if (reader)
        RegisterSettingsReaders({.user = reader, .reset = reset});
}

bool UserSettingsReaderRegistered(UserSettingsReader reader)
{
    for (const SettingsReaders &r : registrations())
        if (r.user == reader)
            return true;
    return false;
}

void ReadUserSettings(const UserRow &row)
{
    ReadCoreUserSettings(row);
    // A reader must not register a new set from inside this loop: push_back may reallocate the
    // vector being walked.
    for (const SettingsReaders &r : registrations())
        if (r.user)
            r.user(row);
}

void ReadCompanySettings(db::MemTable &setup)
{
    for (const SettingsReaders &r : registrations())
        if (r.company)
            r.company(setup);
}

void ReadCompanyOpenSettings()
{
    for (const SettingsReaders &r : registrations())
        if (r.opened)
            r.opened();
}

void ResetSubsystemSettings()
{
    for (const SettingsReaders &r : registrations())
        if (r.reset)
            r.reset();
}

// The key lookup is case-sensitive, so a column name in the wrong case reads as false, like a
// missing one. Text values follow QVariant: "0", "false" and empty text are false, other text such
// as "N" is true.
bool UserFlag(const UserRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toBool();
}

QString UserText(const UserRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

QVariant CompanyValue(db::MemTable &setup, const char *column)
{
    // The result is the same invalid QVariant for no row and for no such column; a caller cannot
    // tell them apart.
    if (setup.isEmpty())
        return QVariant();
    db::Field *f = setup.findField(QString::fromLatin1(column));
    return f ? f->value() : QVariant();
}

bool CompanyFlag(db::MemTable &setup, const char *column)
{
    if (setup.isEmpty())
        return false;
    db::Field *f = setup.findField(QString::fromLatin1(column));
    return f && f->asBool();
}

} // namespace core
