#pragma once
// A company database on the test Firebird server (scripts/test-servers.sh:
// TVN_TEST_FBSERVER, TVN_TEST_FBDATA, TVN_TEST_FBPASSWORD_FILE), each a
// copy of the tests' template company (made once per test run by the
// fixture company_template) put into the server's data folder, which the
// server then attaches as any company; without a server the path stays
// empty and why says so.

#include "platform/db/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUuid>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace serverdb {

// The test server is the whole run's: a case that uses it holds this lock
// shared until it ends, and a case that stops or restarts the server holds
// it alone meanwhile (an flock(2) of a lock file in the temporary folder, so
// a crashed case gives it up with its process). A second lock file is the
// gate: a case that wants the server alone holds it while it waits, so the
// cases of the other executables, which pass the gate to take their share,
// cannot keep it waiting for ever.
inline int serverLockFile(const char *name)
{
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + QLatin1String(name));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}
inline void lockFile(int fd, int how)
{
    if (fd < 0)
        return;
    while (::flock(fd, how) != 0 && errno == EINTR) {
    }
}
inline int serverLock()
{
    static const int fd = serverLockFile("tarvane-test-fbserver.lock");
    return fd;
}
inline int serverGate()
{
    static const int fd = serverLockFile("tarvane-test-fbserver-gate.lock");
    return fd;
}
inline bool &serverHeld()
{
    static bool held = false;
    return held;
}
inline bool &serverHeldAlone()
{
    static bool alone = false;
    return alone;
}
// Held shared for the rest of the running case.
inline void useServerForThisCase()
{
    if (serverHeld())
        return;
    lockFile(serverGate(), LOCK_EX);
    lockFile(serverLock(), LOCK_SH);
    lockFile(serverGate(), LOCK_UN);
    serverHeld() = true;
    testsupport::atCaseEnd([] {
        lockFile(serverLock(), LOCK_UN);
        if (serverHeldAlone())
            lockFile(serverGate(), LOCK_UN);
        serverHeld() = false;
        serverHeldAlone() = false;
    });
}
// Held alone for the rest of the running case: the server is stopped or
// restarted.
inline void takeServerForThisCase()
{
    useServerForThisCase();
    if (serverHeldAlone())
        return;
    lockFile(serverGate(), LOCK_EX);
    lockFile(serverLock(), LOCK_EX);
    serverHeldAlone() = true;
}

// The server's settings: its host and data folder; the workstations and the
// tools reach it as its administrator, the password travelling in the
// environment only. False, and why, when there is no server.
inline bool useServer(QString &host, QString &folder, QString &why)
{
    host = qEnvironmentVariable("TVN_TEST_FBSERVER");
    folder = qEnvironmentVariable("TVN_TEST_FBDATA");
    const QString passwordFile = qEnvironmentVariable("TVN_TEST_FBPASSWORD_FILE");
    if (host.isEmpty() || folder.isEmpty() || passwordFile.isEmpty()) {
        why = QStringLiteral("no Firebird server set up: run scripts/test-servers.sh start and export what "
                             "scripts/test-servers.sh env prints");
        return false;
    }
    QFile f(passwordFile);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot read %1").arg(passwordFile);
        return false;
    }
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", f.readAll().trimmed());
    useServerForThisCase();
    return true;
}

// The template copied to File in the server's data folder, handed to the
// server's own user (the owner of the folder), who must read and write it.
// False when this process may not write there (a developer who is not in
// the server's group): the caller then makes the company over the wire.
inline bool copyTemplateInto(const QString &folder, const QString &file)
{
    const QString from = testsupport::templateDatabasePath();
    if (from.isEmpty() || !QFileInfo(folder).isWritable() || !QFile::copy(from, file))
        return false;
    const QFileInfo owner(folder);
    const QByteArray local = QFile::encodeName(file);
    if (::chown(local.constData(), owner.ownerId(), owner.groupId()) == 0)
        return ::chmod(local.constData(), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) == 0;
    // Not ours to give away: readable and writable by the server's user,
    // inside a folder only the server's group may enter.
    return ::chmod(local.constData(), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) == 0;
}

// A new company database of its own on the server, its file name starting
// with prefix: a copy of the template, or where this process may not write
// into the server's folder, made over the wire by the program's own tool
// (minutes instead of a moment). Empty, and why, when there is none.
inline QString newServerDatabase(const QString &prefix, QString &why)
{
    QString host, folder;
    if (!useServer(host, folder, why))
        return QString();
    const QString name = prefix + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".fdb");
    const QString file = QDir(folder).filePath(name);
    const QString path = host + QLatin1Char(':') + file;
    if (copyTemplateInto(folder, file))
        return path;
    QFile::remove(file);
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral(TV_MAKEDB), {QStringLiteral("--no-sync"), path});
    if (!make.waitForFinished(240000) || make.exitCode() != 0) {
        why = QStringLiteral("could not make %1: %2").arg(path, QString::fromUtf8(make.readAll()));
        return QString();
    }
    return path;
}

// A test without its server database fails where the server tests must
// run (TVN_REQUIRE_SERVERS=1) or where the server is set up for this
// process and its database could not be made; otherwise it skips.
inline bool mustRun()
{
    return qEnvironmentVariable("TVN_REQUIRE_SERVERS") == QLatin1String("1")
        || (!qEnvironmentVariable("TVN_TEST_FBSERVER").isEmpty() && !qEnvironmentVariable("TVN_TEST_FBDATA").isEmpty()
            && QFileInfo(qEnvironmentVariable("TVN_TEST_FBPASSWORD_FILE")).isReadable());
}

// The server database of this run, made once and dropped at the end; empty
// when there is no server.
struct ServerDatabase {
    QString path;
    QString why;
};
inline ServerDatabase &serverDatabase()
{
    static ServerDatabase s;
    return s;
}

inline QString makeServerDatabase(QString &why)
{
    return newServerDatabase(QStringLiteral("c"), why);
}

// A suite of two workstations on a server database of its own, made once
// for the suite and dropped after it: "first" is the workstation the test
// drives, with firstWrite its write transaction (waiting for locks as the
// screens' do, at most their timeout). Without a server every test skips,
// or fails where the server tests must run (mustRun).
template <class Suite>
class TwoWorkstationSuite : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        if (path().isEmpty())
            return;
        db::Database database;
        database.setDatabaseName(path());
        database.open();
        database.dropDatabase();
        path().clear();
    }
    void SetUp() override
    {
        if (path().isEmpty()) {
            if (mustRun())
                FAIL() << "the server tests must run here, but " << why().toStdString();
            GTEST_SKIP() << why().toStdString();
        }
        first.setDatabaseName(path());
        first.open();
        firstWrite = std::make_unique<db::Transaction>(&first, waiting());
    }
    void TearDown() override
    {
        firstWrite.reset();
        if (first.isConnected())
            first.close(true);
    }
    static QString &path()
    {
        static QString p;
        return p;
    }
    static QString &why()
    {
        static QString w;
        return w;
    }
    static db::TransactionParams waiting()
    {
        db::TransactionParams p = db::TransactionParams::write();
        p.wait = true;
        p.lockTimeoutSeconds = 20;
        return p;
    }

    db::Database first;
    std::unique_ptr<db::Transaction> firstWrite;
};

} // namespace serverdb
