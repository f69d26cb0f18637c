#pragma once
// The program run as the queue workstation beside a test: started in a
// program folder of its own, waited for until its session is signed in,
// and ended with SIGTERM as a service manager ends it.

#include "../reliability/programfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

namespace queuetest {

// Starts the folder's program with "QUEUESERVICE"; done once the company's
// session count (read by sessions) has grown, within 30 s.
inline ::testing::AssertionResult startQueueService(const reliabilitytest::ProgramFolder &program, QProcess &process,
                                                    const std::function<int()> &sessions)
{
    const int before = sessions();
    program.start(process, "QUEUESERVICE");
    QElapsedTimer clock;
    clock.start();
    while (sessions() <= before && clock.elapsed() < 30000 && process.state() == QProcess::Running)
        QTest::qWait(100);
    if (sessions() > before)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the queue service never signed in: " << process.readAll().toStdString();
}

// SIGTERM, and the service ends in order.
inline void terminateQueueService(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
}

} // namespace queuetest
