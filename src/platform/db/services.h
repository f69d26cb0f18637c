#pragma once
// Backup and restore of a database through the engine's service manager.
// The host part of the database path chooses the server ("host:/path"); a
// plain path uses the embedded engine.

#include <QString>
#include <functional>

namespace db {

struct ServiceLogin {
    QString user = QStringLiteral("SYSDBA");
    QString password; // not needed embedded
};

using ServiceProgress = std::function<void(const QString &line)>;

// Throws DbError with the service's message when the run fails.
// metadataOnly: the structure without any rows (a new, empty database).
void backupDatabase(const QString &databasePath, const QString &backupFile,
                    const ServiceLogin &login = {}, const ServiceProgress &progress = {},
                    bool metadataOnly = false);
// replace: overwrite an existing database file.
void restoreDatabase(const QString &backupFile, const QString &databasePath, bool replace,
                     const ServiceLogin &login = {}, const ServiceProgress &progress = {});

} // namespace db
