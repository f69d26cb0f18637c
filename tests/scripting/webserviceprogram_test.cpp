// The program itself in web-service mode, on free loopback ports with a test
// certificate: what the wiring must get right for the service to answer.
#include "core/coretest.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"
#include "webtest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// The log-in dialog upper-cases what is typed, so stored passwords are upper case.
const QString kPassword = QStringLiteral("CORRECT HORSE");

// The program folder of CoreTest serves as the program's own folder.
class WebServiceProgramTest : public coretest::CoreTest {
protected:
    // Prepares everything but starts nothing: each test calls startProgram itself, so it can first
    // take something away, as the missing-key test does with the key file. The certificate is made
    // before the database is filled because its paths go into the preferences row.
    void SetUp() override
    {
        CoreTest::SetUp();
        folder = programDir;
        // startProgram runs the link at this very path. The ASSERT leaves SetUp at once when the
        // link cannot be made.
        ASSERT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), folder + QStringLiteral("/tarvane")));
        tls = webtest::makeTestCertificate(testsupport::scratchDir());
        company = testsupport::freshCompanyDatabase();
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        // One transaction carries both statements. The table keeps the hash of the password, while
        // the program is given the plain text on its command line.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, :P)"),
                        {{QStringLiteral("P"), crypto::hashPassword(kPassword)}}, &t);
            db::execSql(database,
                        QStringLiteral("update CUSTOMSCRIPTPREFERENCES set SSLCERTIFICATEFILENAME=:C, SSLKEYFILENAME=:K"),
                        {{QStringLiteral("C"), tls.certificateFile}, {QStringLiteral("K"), tls.keyFile}}, &t);
        });
        database.close();
        writeOverride(company);
        QDir(folder).mkpath(QStringLiteral("webroot"));
        writeFile(QStringLiteral("webroot/index.htm"), "<html><body>Welcome</body></html>");
        plainPort = webtest::freeLoopbackPort();
        securePort = webtest::freeLoopbackPort();
    }

    // An ASSERT that fails leaves its test with the program still running, so it is killed and
    // waited for here, before the base class clears up the folder it runs in.
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        CoreTest::TearDown();
    }

    // webtest::startProgram throws when the process does not come up. The ASSERT here catches a
    // program that started and ended straight away, but it leaves only this helper, not the
    // calling test.
    void startProgram()
    {
        webtest::startProgram(program, folder,
                              {QStringLiteral("WEBSERVICE:%1").arg(plainPort), QStringLiteral("SSLPORT=%1").arg(securePort),
                               QStringLiteral("USERNAME=ADMIN"), QStringLiteral("PASSWORD=") + kPassword,
                               QStringLiteral("LISTEN=127.0.0.1"), QStringLiteral("MAXBODYMB=1")});
        ASSERT_EQ(program.state(), QProcess::Running);
    }

    QString folder;
    QString company;
    webtest::TestCertificate tls;
    int plainPort = 0;
    int securePort = 0;
    QProcess program;
};

TEST_F(WebServiceProgramTest, AnswersOnBothPortsAndRunsUnseen)
{
    startProgram();
    QElapsedTimer clock;
    clock.start();
    webtest::Answer index;
    // Status 0 means that nobody answered yet, so the request is repeated every 100 ms. The loop
    // also ends when the program exits, and the assertion after it then prints what the program
    // wrote to its error stream.
    while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
        index = webtest::request(plainPort, "GET", "/index.htm");
        if (index.status != 0)
            break;
        QThread::msleep(100);
    }
    ASSERT_EQ(index.status, 200) << program.readAllStandardError().toStdString();
    EXPECT_EQ(index.body, QByteArray("<html><body>Welcome</body></html>"));

    httplib::SSLClient client("127.0.0.1", securePort);
    client.set_ca_cert_path(tls.caFile.toStdString().c_str());
    client.enable_server_certificate_verification(true);
    const auto secure = client.Get("/index.htm");
    ASSERT_TRUE(secure) << httplib::to_string(secure.error());
    EXPECT_EQ(secure->status, 200);
    EXPECT_EQ(secure->body, "<html><body>Welcome</body></html>");

    // Signed in as the run's user: a script that is not there answers an
    // empty page, runs nothing, and the call is logged.
    const webtest::Answer script = webtest::request(plainPort, "GET", "/?script=PriceCheck&code=B7",
                                                    webtest::basicAuthorization(QStringLiteral("ADMIN"), kPassword));
    EXPECT_EQ(script.status, 200);
    EXPECT_TRUE(script.body.isEmpty()) << script.body.constData();
    // The limit of the command line: a body above 1 MB is refused.
    EXPECT_EQ(webtest::request(plainPort, "POST", "/index.htm", {}, QByteArray(1024 * 1024 + 1, 'x')).status, 413);
    // The filter on the script name leaves the page requests above out of the count.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from WEBSERVICELOG where SCRIPTNAME='PriceCheck'")).toInt(), 1);

    // The service answers from the start; the run's log-in follows.
    clock.restart();
    while (valueFrom(company, QStringLiteral("select count(*) from USERLOG")).toInt() == 0 && clock.elapsed() < 30000)
        QThread::msleep(100);
    // Counted again after the wait: the loop ends at the first row, and a second log-in would fail
    // here.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from USERLOG")).toInt(), 1)
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select SESSIONTYPE from USERLOG")).toString(), QStringLiteral("Web Services"));

    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000));
    // QProcess reports CrashExit for a process that a signal ended, so NormalExit shows that the
    // program handled SIGTERM and returned by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

TEST_F(WebServiceProgramTest, AMissingKeyStopsTheRunAndNothingListens)
{
    // Removed after SetUp stored its path, so the preferences name a file that is not there.
    ASSERT_TRUE(QFile::remove(tls.keyFile));
    startProgram();
    ASSERT_TRUE(program.waitForFinished(60000)) << "the run went on without its key";
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(tls.keyFile)) << errors.toStdString();
    EXPECT_NE(program.exitCode(), 0);
    // The plain port needs no key, yet it must be closed too: the run stops as a whole.
    EXPECT_EQ(webtest::request(plainPort, "GET", "/index.htm").status, 0);
    EXPECT_EQ(webtest::request(securePort, "GET", "/index.htm").status, 0);
}

} // namespace
