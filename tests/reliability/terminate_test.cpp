// The program told to stop by SIGTERM or SIGINT ends in order within a few
// seconds, in the desktop and in the unattended modes: its session row is
// removed and the database closed, so the next start finds no stale user.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "programfolder.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using reliabilitytest::ProgramFolder;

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

// Whether the process catches SIGTERM now (its handler is in place), from
// the kernel's own mask of caught signals.
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Waits for the end of a program sent a signal: within the time, and by its
// own exit rather than by the signal, unless the signal came before the
// program had put its handler in place (it had not reached its own code,
// so it had nothing open).
void expectOrderlyEnd(QProcess &program, int withinMs, const std::string &what, bool handled = true)
{
    EXPECT_TRUE(program.waitForFinished(withinMs)) << what << ": still running " << withinMs << " ms after the signal";
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    if (handled) {
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << what << ": ended by the signal, not in order\n" << program.readAll().toStdString();
    }
}

TEST_P(TerminateTest, EndsInOrderWithinFiveSecondsAndRemovesItsSession)
{
    const ProgramFolder program0;
    QProcess program;
    program0.start(program, GetParam().mode);

    // Running: logged in, its session row written.
    QElapsedTimer clock;
    clock.start();
    while (sessionRows(program0.company) == 0 && clock.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(100);
    ASSERT_EQ(sessionRows(program0.company), 1) << program.readAll().toStdString();
    QThread::msleep(300);

    ::kill(pid_t(program.processId()), GetParam().signal);
    expectOrderlyEnd(program, 5000, "after log-in");
    EXPECT_EQ(sessionRows(program0.company), 0);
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

namespace {

// SIGTERM at random moments of the first second of a run: while the engine
// loads, while it connects, while the session row is written, while the
// splash shows. Every run ends in order and leaves no session row behind.
// Two program folders take turns in parallel, ten runs each.
class TerminateAtRandomTest : public ::testing::TestWithParam<const char *> {};

TEST_P(TerminateAtRandomTest, TwentyRunsEndInOrderAndLeaveNoSessionRow)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const ProgramFolder folders[2];
    int caught = 0;
    for (int round = 0; round < 10; ++round) {
        QProcess programs[2];
        int moments[2];
        bool handled[2] = {false, false};
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 2; ++i) {
            moments[i] = random.bounded(1000);
            folders[i].start(programs[i], GetParam());
        }
        // Each program gets its signal at its own moment after its start.
        for (int sent = 0; sent < 2; ++sent) {
            const int next = moments[0] <= moments[1] ? (sent == 0 ? 0 : 1) : (sent == 0 ? 1 : 0);
            const qint64 wait = moments[next] - clock.elapsed();
            if (wait > 0)
                QThread::msleep(quint64(wait));
            if (programs[next].state() == QProcess::Running) {
                handled[next] = catchesSigterm(programs[next].processId());
                ::kill(pid_t(programs[next].processId()), SIGTERM);
            }
        }
        for (int i = 0; i < 2; ++i) {
            const std::string what = "SIGTERM " + std::to_string(moments[i]) + " ms after the start";
            expectOrderlyEnd(programs[i], 10000, what, handled[i]);
            caught += handled[i] ? 1 : 0;
            EXPECT_EQ(sessionRows(folders[i].company), 0) << what;
        }
        if (HasFailure())
            return;
    }
    // Most moments fall where the program runs its own code.
    EXPECT_GE(caught, 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, TerminateAtRandomTest, ::testing::Values("WEBSERVICE", "QUEUESERVICE", ""),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param[0] ? info.param : "Desktop");
                         });

} // namespace
