/*
 * Makes a new database file, either by backing up an existing one and restoring it under a new
 * name, or by creating an empty one. A copy goes from CopyDatabase through run, which settles the
 * server and the backup file's place, to BackupAndRestore and then RestoreFromBackup. Both halves
 * read m_server and m_backupFile, so run has to set these first. Each service works on its own
 * thread through runService, which returns only when that thread has ended. Database errors end up
 * as a message and the result 1.
 */
#include "setup/companies/dbcopy.h"

#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <exception>
#include <thread>

namespace setup {

namespace {

// Runs one service on a thread of its own while the interface goes on,
// its output's line count shown as Caption + count.
void runService(const QString &caption, const std::function<void(const db::ServiceProgress &)> &service)
{
    // The worker only counts here; the captions are set on the calling thread. Everything is
    // captured by reference, which holds because the worker is joined before these locals go out
    // of scope.
    std::atomic<int> lines{0};
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            service([&](const QString &) { ++lines; });
        } catch (...) {
            // An exception that left the thread function would end the program, so it is kept here
            // and raised again on the calling thread after the join.
            failure = std::current_exception();
        }
        done = true;
    });
    // This loop keeps handling user input during the service, so the window that started it must
    // block a second start itself, as TfrmCopyDatabase::btnOKClick does by disabling the form.
    QEventLoop loop;
    QTimer tick;
    // No count equals -1, so the first tick already shows a caption, even with 0 lines.
    int shown = -1;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const int now = lines.load();
        if (now != shown) {
            shown = now;
            core::SetProgressCaption(caption + QString::number(now));
        }
        if (done)
            loop.quit();
    });
    tick.start(10);
    loop.exec();
    worker.join();
    // Lines may have come after the last tick read the counter; with the worker joined, this count
    // is final.
    core::SetProgressCaption(caption + QString::number(lines.load()));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

TDBCopy::TDBCopy(QObject *parent) : QObject(parent)
{
    // Without a data module or its connection the three fields stay empty, and the user name falls
    // back to SYSDBA where it is used.
    if (core::TdmModule *dm = core::dmModule(); dm && dm->IBDatabase) {
        ClientLibrary = dm->IBDatabase->clientLibrary();
        UserName = dm->IBDatabase->paramValue(QStringLiteral("user_name"));
        Password = dm->IBDatabase->paramValue(QStringLiteral("password"));
    }
}

int TDBCopy::CopyDatabase(const QString &sSource, const QString &sDest, const QString &sServerName)
{
    return run(sSource, sDest, sServerName, QStringLiteral("Copying Database..."));
}

// The new file is empty: its structure comes from the seed files the
// program came with, so no other company's (perhaps older) structure is
// carried over.
int TDBCopy::CreateDatabase(const QString &sDest, const QString &sServerName)
{
    const QString server = sServerName.trimmed();
    db::Database made;
    made.setClientLibrary(ClientLibrary);
    // A server goes in front as host and colon: "srv" and "C:\data\new.fdb" give
    // "srv:C:\data\new.fdb".
    made.setDatabaseName(server.isEmpty() ? sDest : server + QLatin1Char(':') + sDest);
    QStringList login{QStringLiteral("user_name=") + (UserName.isEmpty() ? QStringLiteral("SYSDBA") : UserName)};
    if (!Password.isEmpty())
        login << QStringLiteral("password=") + Password;
    made.setParams(login);
    core::ShowWaitMessage(QStringLiteral("Creating Database..."));
    int result = 0;
    try {
        made.createDatabase();
        made.close();
    } catch (const db::DbError &e) {
        core::HideProgress();
        core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
        result = 1;
    }
    core::HideProgress();
    return result;
}

int TDBCopy::run(const QString &source, const QString &dest, const QString &server, const QString &caption)
{
    // BackupAndRestore puts m_server in front of the source itself, so a host already in the path
    // has to go first.
    const QString file = core::IsRemoteDatabasePath(source) ? core::StripDatabaseHost(source) : source;
    m_server = server.trimmed();
    // The backup is a whole company's data: here it goes into a folder only
    // this user can read, removed afterwards; a server writes it beside
    // the new database under a name no other run uses.
    std::unique_ptr<QTemporaryDir> privateDir;
    // The pointer is declared outside this branch so that the folder lives until run returns; its
    // destructor then removes the folder with the backup in it.
    if (m_server.isEmpty()) {
        privateDir = std::make_unique<QTemporaryDir>();
        m_backupFile = privateDir->filePath(QStringLiteral("tempdb.fbk"));
    } else {
        // For "D:\db\new.fdb" the last separator is at 5, so the backup goes into "D:\db\".
        // Without a separator cut is -1 and the bare name remains.
        const int cut = int(std::max(dest.lastIndexOf(QLatin1Char('/')), dest.lastIndexOf(QLatin1Char('\\'))));
        m_backupFile = dest.left(cut + 1) + QStringLiteral("tempdb-")
                       + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fbk");
    }
    core::ShowWaitMessage(caption);
    int result = 0;
    try {
        BackupAndRestore(file, dest);
    } catch (const db::DbError &e) {
        core::HideProgress();
        core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
        if (m_server.isEmpty())
            QFile::remove(dest);
        result = 1;
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    return result;
}

void TDBCopy::BackupAndRestore(const QString &source, const QString &dest)
{
    const QString prefix = m_server.isEmpty() ? QString() : m_server + QLatin1Char(':');
    const db::ServiceLogin login{UserName.isEmpty() ? QStringLiteral("SYSDBA") : UserName, Password};
    // runService blocks, so the restore starts only on a finished backup; a failed backup throws
    // and the restore is not tried.
    runService(QStringLiteral("Reading Data: "), [&](const db::ServiceProgress &progress) {
        db::backupDatabase(prefix + source, m_backupFile, login, progress);
    });
    RestoreFromBackup(dest);
}

void TDBCopy::RestoreFromBackup(const QString &dest)
{
    const QString prefix = m_server.isEmpty() ? QString() : m_server + QLatin1Char(':');
    const db::ServiceLogin login{UserName.isEmpty() ? QStringLiteral("SYSDBA") : UserName, Password};
    runService(QStringLiteral("Writing Data: "), [&](const db::ServiceProgress &progress) {
        db::restoreDatabase(m_backupFile, prefix + dest, false, login, progress);
    });
}

} // namespace setup
