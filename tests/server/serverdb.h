#pragma once
// A company database on the test Firebird server (scripts/test-servers.sh:
// TVN_TEST_FBSERVER, TVN_TEST_FBDATA, TVN_TEST_FBPASSWORD_FILE), made from
// the company schema by the program's own tool; without a server the path
// stays empty and why says so.

#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QUuid>

#include <memory>

namespace serverdb {

// The server database of this run, made once (from the company schema) and
// dropped at the end; empty when there is no server.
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
    const QString host = qEnvironmentVariable("TVN_TEST_FBSERVER");
    const QString folder = qEnvironmentVariable("TVN_TEST_FBDATA");
    QFile f(qEnvironmentVariable("TVN_TEST_FBPASSWORD_FILE"));
    if (host.isEmpty() || folder.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("no Firebird server set up: run scripts/test-servers.sh start and export what "
                             "scripts/test-servers.sh env prints");
        return QString();
    }
    // The password travels in the environment only.
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", f.readAll().trimmed());
    const QString path = host + QLatin1Char(':') + folder + QStringLiteral("/c")
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".fdb");
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral(TV_MAKEDB), {QStringLiteral("--no-sync"), path});
    if (!make.waitForFinished(240000) || make.exitCode() != 0) {
        why = QStringLiteral("could not make %1: %2").arg(path, QString::fromUtf8(make.readAll()));
        return QString();
    }
    return path;
}

// A suite of two workstations on a server database of its own, made once
// for the suite and dropped after it: "first" is the workstation the test
// drives, with firstWrite its write transaction (waiting for locks as the
// screens' do, at most their timeout). Without a server every test skips,
// or fails where TVN_REQUIRE_SERVERS asks for the server tests.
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
            if (qEnvironmentVariable("TVN_REQUIRE_SERVERS") == QLatin1String("1"))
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
