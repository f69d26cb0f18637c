#include "settingsreaders.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace core {

namespace {

struct Registration {
    UserSettingsReader read;
    SettingsReset reset;
};

std::vector<Registration> &registrations()
{
    static std::vector<Registration> all;
    return all;
}

} // namespace

void RegisterUserSettingsReader(UserSettingsReader reader, SettingsReset reset)
{
    if (!reader || UserSettingsReaderRegistered(reader))
        return;
    registrations().push_back({reader, reset});
}

bool UserSettingsReaderRegistered(UserSettingsReader reader)
{
    for (const Registration &r : registrations())
        if (r.read == reader)
            return true;
    return false;
}

void ReadUserSettings(const UserRow &row)
{
    for (const Registration &r : registrations())
        r.read(row);
}

void ResetSubsystemSettings()
{
    for (const Registration &r : registrations())
        if (r.reset)
            r.reset();
}

bool UserFlag(const UserRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toBool();
}

QString UserText(const UserRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

} // namespace core
