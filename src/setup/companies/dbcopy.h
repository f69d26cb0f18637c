#pragma once
// The database work of a new company: a full copy of a company database,
// through the engine's backup and restore services, or a new empty
// database, with the login of the company connection. The services run off
// the interface thread; the interface shows how many lines of their output
// have come so far.

#include <QObject>
#include <QString>

namespace setup {

class TDBCopy : public QObject {
    Q_OBJECT
public:
    explicit TDBCopy(QObject *parent = nullptr);

    // sSource into a new database at sDest on sServerName (blank: this
    // computer). 0 when made; otherwise the service's error has been
    // shown and nothing is left at sDest by this run.
    int CopyDatabase(const QString &sSource, const QString &sDest, const QString &sServerName);
    // A new, empty database at sDest (filled afterwards from the seed
    // files); 0 when made, otherwise its error has been shown.
    int CreateDatabase(const QString &sDest, const QString &sServerName);

    // The two service runs; a failure raises the service's error.
    void BackupAndRestore(const QString &source, const QString &dest);
    void RestoreFromBackup(const QString &dest);

    QString ClientLibrary;
    QString UserName;
    QString Password;

private:
    int run(const QString &source, const QString &dest, const QString &server, const QString &caption);
    QString m_server;
    QString m_backupFile;
};

} // namespace setup
