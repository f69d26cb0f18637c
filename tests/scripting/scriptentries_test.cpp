// The program run as a batch job runs it: "SCRIPT=" and "SCRIPT_DLL=" on a
// fresh company copy, the failures in "scripterr.log", the exit status, and
// the shared block a calling program makes to pass a request and read the
// result.
#include "core/coretest.h"
#include "scripting/host/dmscripter.h"
#include "scripting/storescript.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Each test starts the real program as a child process and judges it from outside: by its exit
// status, the log in programDir, the company database and the shared block. The block's name
// belongs to the whole machine, so it is unlinked before and after each test, and two runs of
// these tests at the same time would get in each other's way.
class ScriptEntriesTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // start() uses this same folder as the working directory, and log() looks for the
        // program's log there.
        ASSERT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), programDir + QStringLiteral("/tarvane")));
        company = testsupport::freshCompanyDatabase();
        writeOverride(company);
        ::shm_unlink("/tvnapimap");
    }

    void TearDown() override
    {
        // A test that stopped at a failed assertion can leave the program running, so it is ended
        // before the base class tears down.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        ::shm_unlink("/tvnapimap");
        CoreTest::TearDown();
    }

    void store(const QString &name, const QString &text) { scripttest::storeScriptOn(company, name, text); }

    // The parameter goes over as one argument with no shell between, so it needs no quoting. A
    // failed ASSERT leaves only this helper; the caller carries on.
    void start(const QString &parameter)
    {
        program.setWorkingDirectory(programDir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display is needed, and whatever is looked up through HOME or XDG_CONFIG_HOME stays in
        // the test's folder.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), programDir);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), programDir + QStringLiteral("/config"));
        program.setProcessEnvironment(env);
        program.start(programDir + QStringLiteral("/tarvane"), {parameter});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // The exit status of a run to its end.
    int runToEnd(const QString &parameter)
    {
        start(parameter);
        EXPECT_TRUE(program.waitForFinished(90000)) << "the run did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
        return program.exitCode();
    }

    // A missing log and an empty one both give an empty array.
    QByteArray log() const
    {
        QFile f(programDir + QStringLiteral("/scripterr.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString company;
    QProcess program;
};

// One entry of the log: the date in brackets, the text, CR LF.
testing::AssertionResult isLogEntry(const QByteArray &bytes, const QString &text)
{
    // Anchored at both ends, so a second entry before or after the expected one fails the match.
    // The text is escaped because it holds brackets and dots.
    const QRegularExpression entry(QStringLiteral("^\\[[^\\]\\r\\n]+\\] ") + QRegularExpression::escape(text)
                                   + QStringLiteral("\\r\\n$"));
    if (entry.match(QString::fromUtf8(bytes)).hasMatch())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "log holds: " << bytes.toStdString();
}

// A block made by the test as the calling program makes it.
struct CallerBlock {
    explicit CallerBlock(std::size_t Size, const QString &Request)
        : size(Size)
    {
        // O_EXCL fails if the name still exists, so a test must unlink it before making another
        // block.
        fd = ::shm_open("/tvnapimap", O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
        data = static_cast<unsigned char *>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        // UTF-16, low byte first. No terminator is written: ftruncate fills a new block with
        // zeros, so "REQ" takes bytes 0 to 5 and bytes 6 and 7 end it. The request must fit in the
        // block.
        for (qsizetype i = 0; i < Request.size(); ++i) {
            data[2 * i] = static_cast<unsigned char>(Request.at(i).unicode() & 0xFF);
            data[2 * i + 1] = static_cast<unsigned char>(Request.at(i).unicode() >> 8);
        }
    }
    // The name outlives this object; the tests unlink it themselves.
    ~CallerBlock()
    {
        ::munmap(data, size);
        ::close(fd);
    }
    // Reads up to the first zero unit or the end of the block. zeroAt receives a byte offset, not
    // a count of characters.
    QString text(std::size_t *zeroAt = nullptr) const
    {
        QString t;
        std::size_t at = 0;
        for (; at + 1 < size; at += 2) {
            const char16_t unit = char16_t(data[at] | (data[at + 1] << 8));
            if (unit == 0)
                break;
            t.append(QChar(unit));
        }
        if (zeroAt)
            *zeroAt = at;
        return t;
    }
    std::size_t size;
    int fd = -1;
    unsigned char *data = nullptr;
};

TEST_F(ScriptEntriesTest, AScriptThatIsNotThereIsLoggedAndTheJobToldSo)
{
    EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT=NoSuch")), 2);
    EXPECT_TRUE(isLogEntry(log(), QStringLiteral("The Script (NoSuch) was not found")));
}

TEST_F(ScriptEntriesTest, AFailingScriptIsLoggedWhereItFailedWithoutADialog)
{
    store(QStringLiteral("Boom"), QStringLiteral("begin\n  raise Exception.Create('boom');\nend."));
    EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT=Boom")), 2);
    EXPECT_TRUE(isLogEntry(log(), QStringLiteral("Script (Boom) Failed at:2:3\rboom")));
}

TEST_F(ScriptEntriesTest, AStoredTextThatIsNeitherPlainNorEncipheredIsLoggedWithoutADialog)
{
    // No "end.": read as enciphered, and it is not. A box here would hold
    // the job until someone closed it.
    store(QStringLiteral("NoEnd"), QStringLiteral("begin\n  ShowMessage('x');\n"));
    EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT=NoEnd")), 2);
    EXPECT_TRUE(isLogEntry(log(), QStringLiteral("Script (NoEnd) Failed at: PreRun[3]\r") + scripting::kInvalidEncryptedScript));
}

TEST_F(ScriptEntriesTest, AFileNamedInLowerCaseRunsFromTheFile)
{
    // The doubled quotes are Pascal's: the statement that runs holds 'FILE'.
    writeFile(QStringLiteral("keep.pas"),
              "begin\r\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''FILE'')');\r\nend.\r\n");
    EXPECT_EQ(runToEnd(QStringLiteral("script=") + programDir + QStringLiteral("/keep.pas")), 0)
        << log().toStdString();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='FILE'")).toInt(), 1);
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
}

TEST_F(ScriptEntriesTest, TerminationEndsAnEndlessScript)
{
    store(QStringLiteral("Forever"), QStringLiteral("begin\n  while True do;\nend."));
    start(QStringLiteral("SCRIPT=Forever"));
    // Time to connect and reach the loop.
    EXPECT_FALSE(program.waitForFinished(8000)) << program.readAllStandardError().toStdString();
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 2000);
    // A process that the signal itself had ended would report CrashExit. A normal exit with status
    // 1 shows that the program caught the signal and left by its own path.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}

TEST_F(ScriptEntriesTest, TheSharedBlockCarriesTheRequestAndTheResult)
{
    store(QStringLiteral("Api"), QStringLiteral("var APIRESULT: String;\nbegin\n  APIRESULT := API_PARAMETERS + '-done';\nend."));
    store(QStringLiteral("Long"), QStringLiteral("var APIRESULT: String;\n  I: Integer;\nbegin\n  for I := 1 to 60 do\n    APIRESULT := APIRESULT + 'x';\nend."));
    {
        CallerBlock block(1000, QStringLiteral("REQ"));
        EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT_DLL=Api")), 0) << log().toStdString();
        // The result is written over the request in the same block, from its first byte.
        EXPECT_EQ(block.text(), QStringLiteral("REQ-done"));
    }
    ::shm_unlink("/tvnapimap");
    {
        // 100 bytes hold 50 units, and one is kept for the closing zero. Of the 60 characters 49
        // remain, which puts the zero at byte 98. The cut is logged, yet the run still counts as a
        // success.
        CallerBlock block(100, QString());
        EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT_DLL=Long")), 0) << log().toStdString();
        std::size_t zeroAt = 0;
        EXPECT_EQ(block.text(&zeroAt), QString(49, QLatin1Char('x')));
        EXPECT_EQ(zeroAt, 98u);
        EXPECT_TRUE(isLogEntry(log(), QStringLiteral("Script (Long) result cut to 49 characters")));
    }
    ::shm_unlink("/tvnapimap");
    // Without a caller's block the run makes its own and removes it.
    EXPECT_EQ(runToEnd(QStringLiteral("SCRIPT_DLL=Api")), 0);
    // Without O_CREAT the open succeeds only if the name still exists.
    const int fd = ::shm_open("/tvnapimap", O_RDONLY, 0600);
    EXPECT_LT(fd, 0) << "the block was left behind";
    if (fd >= 0)
        ::close(fd);
}

} // namespace
