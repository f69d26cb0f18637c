// Nobody answers a dialog in an unattended run. A run that cannot choose
// its company (a damaged "override.ini" and no default company) writes why
// to its log, naming the file and what was wrong with it, and ends with its
// failure status at once, in every unattended mode; the desktop still asks.
#include "programfolder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <csignal>

namespace {

using reliabilitytest::ProgramFolder;

struct ChoiceCase {
    const char *mode;       // the command-line parameter
    const char *executable; // the name the program is started under
};

void PrintTo(const ChoiceCase &c, std::ostream *os)
{
    *os << c.executable << " " << c.mode;
}

// The program folder with its override file made of random bytes and no
// default company anywhere (the machine settings are new).
ProgramFolder damagedChoice()
{
    ProgramFolder program;
    QFile ini(program.folder + QStringLiteral("/override.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bytes(2048, '\0');
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    ini.write(bytes);
    return program;
}

class UnattendedChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(UnattendedChoiceTest, AMissingCompanyChoiceIsLoggedAndTheRunFails)
{
    const ProgramFolder program = damagedChoice();
    QProcess run;
    QElapsedTimer clock;
    clock.start();
    program.start(run, GetParam().mode, QString::fromLatin1(GetParam().executable));
    const bool ended = run.waitForFinished(10000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    const QString log = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << "still waiting after 10 s:\n" << log.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1) << log.toStdString();
    const QString file = program.folder + QStringLiteral("/override.ini");
    EXPECT_TRUE(log.contains(QStringLiteral("cannot choose a company database"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("the settings file %1 could not be used (").arg(file)))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("no default company database is set"))) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(UnattendedModes, UnattendedChoiceTest,
                         ::testing::Values(ChoiceCase{"QUEUESERVICE", "tarvane"}, ChoiceCase{"WEBSERVICE", "tarvane"},
                                           ChoiceCase{"SCRIPT=Nightly", "tarvane"},
                                           ChoiceCase{"", "datascreens"}));

// The desktop has someone to ask: it waits in the first-start dialog, and
// ends in order when told to.
TEST(UnattendedChoice, TheDesktopStillAsks)
{
    const ProgramFolder program = damagedChoice();
    QProcess desktop;
    program.start(desktop, "");
    EXPECT_FALSE(desktop.waitForFinished(3000)) << desktop.readAll().toStdString();
    ::kill(pid_t(desktop.processId()), SIGTERM);
    EXPECT_TRUE(desktop.waitForFinished(10000));
    if (desktop.state() != QProcess::NotRunning) {
        desktop.kill();
        desktop.waitForFinished(5000);
    }
}

} // namespace
