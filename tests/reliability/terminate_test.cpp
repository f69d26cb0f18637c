// The program told to stop by SIGTERM or SIGINT ends in order within a few
// seconds, in the desktop and in the unattended modes: its session row is
// removed and the database closed, so the next start finds no stale user.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct TerminateCase {
    const char *mode; // the command-line parameter, blank for the desktop
    int signal;
};

int sessionRows(const QString &path)
{
    db::Database database;
    database.setDatabaseName(path);
    database.open();
    db::Transaction read(&database, db::TransactionParams::read());
    const int rows = db::selectValue(database, QStringLiteral("select count(*) from USERLOG"), {}, &read).toInt();
    read.commit();
    database.close();
    return rows;
}

void PrintTo(const TerminateCase &c, std::ostream *os)
{
    *os << (c.mode[0] ? c.mode : "desktop") << " " << (c.signal == SIGTERM ? "SIGTERM" : "SIGINT");
}

class TerminateTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateTest, EndsInOrderWithinFiveSecondsAndRemovesItsSession)
{
    // A program folder of its own: the executable, the company named by
    // "override.ini", and a company with one user who has no password, so
    // the run logs in by itself.
    const QString folder = testsupport::scratchDir();
    ASSERT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), folder + QStringLiteral("/tarvane")));
    const QString company = testsupport::freshCompanyDatabase();
    {
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')"),
                        {}, &t);
        });
        database.close();
    }
    QFile ini(folder + QStringLiteral("/override.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(company).toUtf8());
    ini.close();

    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    program.setProcessEnvironment(env);
    QString mode = QString::fromLatin1(GetParam().mode);
    // The web service listens for real: on a free port, not the default 80.
    if (mode == QLatin1String("WEBSERVICE")) {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        mode += QStringLiteral(":%1").arg(probe.serverPort());
    }
    program.start(folder + QStringLiteral("/tarvane"), mode.isEmpty() ? QStringList{} : QStringList{mode});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Running: logged in, its session row written.
    QElapsedTimer clock;
    clock.start();
    while (sessionRows(company) == 0 && clock.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(100);
    ASSERT_EQ(sessionRows(company), 1) << program.readAllStandardError().toStdString();
    QThread::msleep(300);

    ::kill(pid_t(program.processId()), GetParam().signal);
    clock.restart();
    EXPECT_TRUE(program.waitForFinished(5000)) << "still running 5 s after the signal";
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal, not in order";
    EXPECT_EQ(sessionRows(company), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TerminateTest,
                         ::testing::Values(TerminateCase{"WEBSERVICE", SIGTERM}, TerminateCase{"", SIGTERM},
                                           TerminateCase{"QUEUESERVICE", SIGINT}, TerminateCase{"", SIGINT}),
                         [](const ::testing::TestParamInfo<TerminateCase> &info) {
                             const QString mode = info.param.mode[0] ? QString::fromLatin1(info.param.mode)
                                                                     : QStringLiteral("Desktop");
                             return (mode + (info.param.signal == SIGTERM ? QStringLiteral("Term")
                                                                          : QStringLiteral("Int")))
                                 .toStdString();
                         });

} // namespace
