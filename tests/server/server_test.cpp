// Several workstations on one company database on a real Firebird server
// (127.0.0.1): each workstation is a process of its own running the
// program's interactive start-up; the test drives them over stdin and reads
// what they saw. The server comes from scripts/test-servers.sh, whose
// settings arrive in TVN_TEST_FBSERVER, TVN_TEST_FBDATA and
// TVN_TEST_FBPASSWORD_FILE; without them the tests skip, unless
// TVN_REQUIRE_SERVERS=1 says they must run.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/crypto/cipher.h"
#include "platform/settings/settings.h"
#include "support/testdb.h"
#include "serverdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// One workstation process and the lines it has said.
class Station {
public:
    // prepare, when given, works on the folder before the start, and the
    // workstation's log (stderr) is read among its lines.
    Station(const QString &databasePath, const QStringList &parameters,
            const QString &program = QStringLiteral(TV_WORKSTATION),
            const std::function<void(const QString &)> &prepare = {})
    {
        folder = testsupport::scratchDir();
        QDir().mkpath(folder + QStringLiteral("/config"));
        QFile ini(folder + QStringLiteral("/override.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(databasePath).toUtf8());
        ini.close();
        if (prepare)
            prepare(folder);
        process.setProcessChannelMode(prepare ? QProcess::MergedChannels : QProcess::ForwardedErrorChannel);
        process.start(program, QStringList{folder} + parameters);
        process.waitForStarted();
        pid = process.processId();
    }
    ~Station()
    {
        // An orderly end detaches at once; a killed process leaves the
        // server to notice its dead connections, which can outlast the drop.
        if (process.state() != QProcess::NotRunning) {
            send(QStringLiteral("QUIT"));
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }

    void send(const QString &line) { process.write((line + QLatin1Char('\n')).toUtf8()); }

    // The first line said since the last call that starts with prefix;
    // empty when none came within the time.
    QString waitFor(const QString &prefix, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (int i = m_next; i < lines.size(); ++i)
                if (lines.at(i).startsWith(prefix)) {
                    m_next = i + 1;
                    return lines.at(i).mid(prefix.size());
                }
            if (t.elapsed() > timeoutMs || (process.state() == QProcess::NotRunning && !process.bytesAvailable()))
                return QString();
            process.waitForReadyRead(50);
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
    }
    // Reads what came so far and tells whether any line starts with prefix.
    bool said(const QString &prefix, int settleMs = 300)
    {
        process.waitForReadyRead(settleMs);
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        for (int i = m_next; i < lines.size(); ++i)
            if (lines.at(i).startsWith(prefix))
                return true;
        return false;
    }
    QString command(const QString &line)
    {
        send(line);
        return waitFor(QStringLiteral("RESULT "));
    }
    int connection = 0;
    QString ready()
    {
        const QString id = waitFor(QStringLiteral("READY "), 60000);
        if (id.isEmpty())
            ADD_FAILURE() << "the workstation never said READY (state " << int(process.state()) << ", exit "
                          << process.exitCode() << "); it said: " << lines.join(QLatin1Char('|')).toStdString();
        connection = id.toInt();
        return id;
    }

    QString folder;
    QProcess process;
    qint64 pid = 0;
    QStringList lines;

private:
    int m_next = 0;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        path = serverdb::newServerDatabase(QStringLiteral("t"), why);
        if (path.isEmpty()) {
            if (serverdb::mustRun())
                FAIL() << "the server tests must run here, but " << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        QByteArray key(32, '\0');
        for (char &c : key)
            c = char(QRandomGenerator::system()->bounded(256));
        qputenv("TVN_WORKSTATION_CIPHERKEY", key.toBase64());
        made = true;
        exec({QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('RHONA', 1, '')"),
              QStringLiteral("insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) "
                             "values ('LATEORDERS', 'Medium', '5:RHONA')"),
              QStringLiteral("insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) "
                             "values ('OTHERSALERT', 'High', '15:RHONABCDEFGHIJK')")});
    }

    void TearDown() override
    {
        stations.clear();
        if (!made)
            return;
        // The server releases a closed attachment (and its event channel)
        // a little after the process has gone, so the drop may find the
        // file still in use for a moment: try again for a while.
        QElapsedTimer t;
        t.start();
        for (;;) {
            try {
                db::Database database;
                database.setDatabaseName(path);
                database.open();
                database.dropDatabase();
                return;
            } catch (const std::exception &e) {
                if (t.elapsed() > 60000) {
                    ADD_FAILURE() << "could not drop " << path.toStdString() << ": " << e.what();
                    return;
                }
            }
            QTest::qWait(500);
        }
    }

    void exec(const QStringList &statements)
    {
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        for (const QString &sql : statements)
            db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
        database.close();
    }
    QVariant value(const QString &sql)
    {
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        db::Transaction read(&database, db::TransactionParams::read());
        const QVariant v = db::selectValue(database, sql, {}, &read);
        read.commit();
        database.close();
        return v;
    }

    Station &start(const QStringList &parameters = {}, const QString &program = QStringLiteral(TV_WORKSTATION),
                   const std::function<void(const QString &)> &prepare = {})
    {
        stations.push_back(std::make_unique<Station>(path, parameters, program, prepare));
        return *stations.back();
    }

    // Waits until the condition's count reaches at least the number.
    bool waitForCount(const QString &sql, int atLeast, int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (value(sql).toInt() < atLeast && t.elapsed() < timeoutMs)
            QTest::qWait(100);
        return value(sql).toInt() >= atLeast;
    }

    // Waits until the server has let go of every attachment of these
    // processes: it releases them a moment after the processes end, and
    // until then it still counts them as users.
    void waitUntilDetached(const QList<qint64> &pids)
    {
        QStringList list;
        for (qint64 p : pids)
            list << QString::number(p);
        const QString sql = QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID in (%1)")
                                .arg(list.join(QLatin1Char(',')));
        QElapsedTimer t;
        t.start();
        while (value(sql).toInt() > 0 && t.elapsed() < 20000)
            QTest::qWait(100);
        EXPECT_EQ(value(sql).toInt(), 0) << "the server still holds attachments of ended processes";
    }

    static bool servers(const QString &what)
    {
        serverdb::takeServerForThisCase();
        return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TV_TEST_SERVERS_SCRIPT), what}) == 0;
    }

    QString path;
    bool made = false;
    std::vector<std::unique_ptr<Station>> stations;
};

const QString kExclusive = QStringLiteral(
    "This screen or action requires exclusive use of the database, please log out other users and try again");

TEST_F(ServerTest, TwoWorkstationsAndAQueueServiceCountAsTheyShould)
{
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    Station &b = start();
    ASSERT_FALSE(b.ready().isEmpty()) << b.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(a.connection, b.connection);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection)).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(b.connection)).toInt(), 1);

    Station &queue = start({QStringLiteral("QUEUESERVICE")});
    QElapsedTimer t;
    t.start();
    while (value(QStringLiteral("select count(*) from USERLOG where SESSIONTYPE='Queue Services'")).toInt() == 0
           && t.elapsed() < 30000)
        QTest::qWait(100);
    ASSERT_LT(t.elapsed(), 30000) << queue.lines.join(QLatin1Char('|')).toStdString();

    b.send(QStringLiteral("ANSWER OK"));
    EXPECT_EQ(b.command(QStringLiteral("COUNT")), QStringLiteral("2 0"));
    EXPECT_TRUE(b.lines.contains(QStringLiteral("MESSAGE ") + kExclusive));

    a.send(QStringLiteral("QUIT"));
    EXPECT_FALSE(a.waitFor(QStringLiteral("EXIT ")).isEmpty());
    queue.process.terminate();
    ASSERT_TRUE(queue.process.waitForFinished(20000));
    waitUntilDetached({a.pid, queue.pid});
    const int messages = int(b.lines.filter(QStringLiteral("MESSAGE ")).size());
    EXPECT_EQ(b.command(QStringLiteral("COUNT")), QStringLiteral("1 1"));
    EXPECT_EQ(b.lines.filter(QStringLiteral("MESSAGE ")).size(), messages);
}

TEST_F(ServerTest, GetUsersAndRemoveUserCrossProcesses)
{
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    Station &b = start();
    ASSERT_FALSE(b.ready().isEmpty());

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(b.command(QStringLiteral("GETUSERS")), QStringLiteral("ok"));
    const QString row = QStringLiteral("select count(*) from USERCONNECTIONS where USERNAME='RHONA' and CONNECTIONID=%1 "
                                       "and COMPUTERNAME='%2'")
                            .arg(a.connection)
                            .arg(QHostInfo::localHostName());
    while (value(row).toInt() == 0 && t.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(value(row).toInt(), 1) << "within 5 s";

    // Nobody marked: A stays.
    EXPECT_EQ(b.command(QStringLiteral("REMOVEUSER")), QStringLiteral("ok"));
    EXPECT_FALSE(a.said(QStringLiteral("EXIT "), 1000));

    EXPECT_EQ(b.command(QStringLiteral("SQL update USERCONNECTIONS set REMOVEUSER=1 where CONNECTIONID=%1").arg(a.connection)),
              QStringLiteral("ok"));
    EXPECT_EQ(b.command(QStringLiteral("REMOVEUSER")), QStringLiteral("ok"));
    EXPECT_EQ(a.waitFor(QStringLiteral("EXIT "), 5000), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection)).toInt(), 0);
    EXPECT_FALSE(b.said(QStringLiteral("EXIT "), 100));
}

TEST_F(ServerTest, AlertsCrossProcesses)
{
    Station &a = start();
    Station &quiet = start({QStringLiteral("noalerts")});
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(quiet.ready().isEmpty());
    Station &b = start();
    ASSERT_FALSE(b.ready().isEmpty());

    b.command(QStringLiteral("SQL insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY) values ('LATEORDERS', 'Medium')"));
    EXPECT_EQ(a.waitFor(QStringLiteral("POPUP ")), QStringLiteral("New Alert of Medium severity"));
    EXPECT_EQ(a.waitFor(QStringLiteral("BADGE ALMed shown ")), QStringLiteral("There are 1 Medium Severity Alerts"));

    b.command(QStringLiteral("SQL execute procedure SEND_EVENT('REMINDER_High')"));
    EXPECT_EQ(a.waitFor(QStringLiteral("POPUP ")), QStringLiteral("New Reminder of High severity"));

    b.command(QStringLiteral("SQL insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY) values ('OTHERSALERT', 'High')"));
    b.command(QStringLiteral("SQL execute procedure SEND_EVENT('WARNING_Low')"));
    EXPECT_EQ(a.waitFor(QStringLiteral("POPUP ")), QStringLiteral("New Alert of Low severity"))
        << "the alert of another user shows nothing";

    EXPECT_FALSE(quiet.said(QStringLiteral("POPUP "), 500)) << "a run started with noalerts hears nothing";
}

TEST_F(ServerTest, ALostConnectionIsRetriedAndEventsComeBack)
{
    // It stops the server: the other executables' cases wait meanwhile.
    serverdb::takeServerForThisCase();
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(servers(QStringLiteral("fb-stop")));
    a.send(QStringLiteral("ANSWER Retry"));
    a.send(QStringLiteral("SELECT select count(*) from USERLOG"));
    EXPECT_EQ(a.waitFor(QStringLiteral("MESSAGE ")), QStringLiteral("Connectivity with Database has been lost, Retry?"));
    EXPECT_EQ(a.waitFor(QStringLiteral("WAIT ")), QStringLiteral("shown Reconnecting"));
    ASSERT_TRUE(servers(QStringLiteral("fb-start")));
    // Back within 15 s: the wait message goes and the run has a session row
    // on its new connection (the row of the lost one is gone).
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(a.waitFor(QStringLiteral("WAIT "), 15000), QStringLiteral("hidden"));
    const int reconnection = a.waitFor(QStringLiteral("SESSION "), 15000 - int(t.elapsed())).toInt();
    EXPECT_LT(t.elapsed(), 15000);
    ASSERT_GT(reconnection, 0) << a.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(reconnection, a.connection);
    EXPECT_EQ(a.command(QStringLiteral("SELECT select current_connection from rdb$database")).toInt(), reconnection);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where USERNAME='RHONA' and CONNECTIONID=%1")
                        .arg(reconnection))
                  .toInt(),
              1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection)).toInt(), 0);
    EXPECT_EQ(a.lines.filter(QStringLiteral("MESSAGE Connectivity")).size(), 1) << "exactly one question";

    Station &b = start();
    ASSERT_FALSE(b.ready().isEmpty());
    b.command(QStringLiteral("SQL execute procedure SEND_EVENT('WARNING_High')"));
    EXPECT_EQ(a.waitFor(QStringLiteral("POPUP ")), QStringLiteral("New Alert of High severity"));
}

TEST_F(ServerTest, AnItemsNotesEditedOverALostConnectionAreStoredBySaveAfterRetry)
{
    // It stops the server: the other executables' cases wait meanwhile.
    serverdb::takeServerForThisCase();
    exec({QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMNOTES) values (1, 'TVNOTES', 'first')")});
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(a.command(QStringLiteral("EDIT ITEMMASTER 1 ITEMNOTES typed before the loss")), QStringLiteral("ok"));

    ASSERT_TRUE(servers(QStringLiteral("fb-stop")));
    a.send(QStringLiteral("ANSWER Retry"));
    a.send(QStringLiteral("SELECT select count(*) from USERLOG"));
    EXPECT_EQ(a.waitFor(QStringLiteral("MESSAGE ")), QStringLiteral("Connectivity with Database has been lost, Retry?"));
    ASSERT_TRUE(servers(QStringLiteral("fb-start")));
    ASSERT_GT(a.waitFor(QStringLiteral("SESSION "), 20000).toInt(), 0) << a.lines.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(a.command(QStringLiteral("SAVE")), QStringLiteral("saved")) << a.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select ITEMNOTES from ITEMMASTER where SYSUNIQUEID = 1")).toString(),
              QStringLiteral("typed before the loss"));
    EXPECT_TRUE(a.lines.filter(QStringLiteral("MESSAGE ")).size() == 1) << a.lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(ServerTest, AServerStoppedWhileTheSplashShowsIsWaitedForAndTheStartGoesOn)
{
    // It stops the server: the other executables' cases wait meanwhile.
    serverdb::takeServerForThisCase();
    // The splash stays long enough for the server to go and come back
    // while it shows; the loss is met by the next step of the start, the
    // log-in (two users: RHONA logs in from the command line).
    exec({QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('OTHER', 1, '')")});
    qputenv("TVN_WORKSTATION_SPLASH_MS", "15000");
    Station &a = start({QStringLiteral("USERNAME=RHONA")});
    qunsetenv("TVN_WORKSTATION_SPLASH_MS");
    ASSERT_EQ(a.waitFor(QStringLiteral("SPLASH "), 60000), QStringLiteral("shown")) << a.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(servers(QStringLiteral("fb-stop")));
    const bool restarted = servers(QStringLiteral("fb-start"));
    ASSERT_TRUE(restarted);
    // The server is back before Retry is pressed.
    a.send(QStringLiteral("ANSWER Retry"));
    EXPECT_EQ(a.waitFor(QStringLiteral("MESSAGE "), 30000), QStringLiteral("Connectivity with Database has been lost, Retry?"))
        << a.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(a.waitFor(QStringLiteral("WAIT ")), QStringLiteral("shown Reconnecting"));
    EXPECT_EQ(a.waitFor(QStringLiteral("MAIN "), 30000), QStringLiteral("shown ") + path)
        << a.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(a.said(QStringLiteral("EXIT "), 100));
    EXPECT_EQ(a.command(QStringLiteral("SELECT select current_connection from rdb$database")).toInt(), a.connection);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where USERNAME='RHONA' and CONNECTIONID=%1")
                        .arg(a.connection))
                  .toInt(),
              1);
    EXPECT_EQ(a.lines.filter(QStringLiteral("MESSAGE ")).size(), 1) << a.lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(ServerTest, ALostConnectionAnsweredAbortEndsTheRun)
{
    // It stops the server: the other executables' cases wait meanwhile.
    serverdb::takeServerForThisCase();
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty());
    ASSERT_TRUE(servers(QStringLiteral("fb-stop")));
    a.send(QStringLiteral("ANSWER Abort"));
    a.send(QStringLiteral("SELECT select count(*) from USERLOG"));
    EXPECT_EQ(a.waitFor(QStringLiteral("MESSAGE ")), QStringLiteral("Connectivity with Database has been lost, Retry?"));
    EXPECT_FALSE(a.waitFor(QStringLiteral("EXIT "), 15000).isEmpty());
    ASSERT_TRUE(servers(QStringLiteral("fb-start")));
}

} // namespace

namespace {

// The web service's other attachments (its script worker and credential
// checks) are part of its run, which is a service: beside one workstation
// the database is used exclusively. Data-screens copies, known by their
// program's name, count as one user together.
TEST_F(ServerTest, AWebServiceBesideAWorkstationLeavesItAloneAndDataScreensCountAsOne)
{
    Station &a = start();
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    Station &web = start({QStringLiteral("WEBSERVICE:%1").arg(port)});
    ASSERT_TRUE(waitForCount(QStringLiteral("select count(*) from USERLOG where SESSIONTYPE='Web Services'"), 1))
        << web.lines.join(QLatin1Char('|')).toStdString();
    // The service holds more attachments than its session row's.
    ASSERT_TRUE(waitForCount(
        QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID=%1").arg(web.pid), 3));
    EXPECT_EQ(a.command(QStringLiteral("COUNT")), QStringLiteral("1 1"));
    EXPECT_FALSE(a.lines.contains(QStringLiteral("MESSAGE ") + kExclusive));

    // The same program under the data-screens edition's name.
    const QString folder = testsupport::scratchDir();
    const QString dataScreens = folder + QStringLiteral("/datascreens");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TV_WORKSTATION), dataScreens));
    QFile::setPermissions(dataScreens, QFile::permissions(QStringLiteral(TV_WORKSTATION)));
    QList<Station *> copies;
    for (int i = 0; i < 3; ++i)
        copies << &start({}, dataScreens);
    for (Station *c : copies)
        ASSERT_FALSE(c->ready().isEmpty()) << c->lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PROCESS containing "
                                   "'/datascreens'"))
                  .toInt(),
              3);
    a.send(QStringLiteral("ANSWER OK"));
    EXPECT_EQ(a.command(QStringLiteral("COUNT")), QStringLiteral("2 0"));
    EXPECT_TRUE(a.lines.contains(QStringLiteral("MESSAGE ") + kExclusive));
}

// A modal screen open from a Related toolbar does not hold the run: an
// administrator's removal and a terminate signal end it within 3 s, its
// session row removed.
TEST_F(ServerTest, AModalScreenOpenFromTheRelatedToolbarEndsOnRemovalAndOnTerminate)
{
    exec({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('HAZ1', 'Solvent')")});
    for (const bool removal : {true, false}) {
        SCOPED_TRACE(removal ? "REMOVEUSER" : "SIGTERM");
        Station &a = start();
        ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(a.command(QStringLiteral("RELATED acItems Item Hazards")), QStringLiteral("clicked"));
        QString modal;
        QElapsedTimer t;
        t.start();
        while (modal != QLatin1String("frmItemHazards") && t.elapsed() < 20000)
            modal = a.waitFor(QStringLiteral("MODAL "), 1000);
        ASSERT_EQ(modal, QStringLiteral("frmItemHazards")) << a.lines.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection)).toInt(), 1);

        QElapsedTimer ending;
        if (removal) {
            // A registers itself; an administrator's signed-in connection
            // marks it (the database lets nobody else).
            exec({QStringLiteral("execute procedure SEND_EVENT('GETUSERS')")});
            const QString registered =
                QStringLiteral("select count(*) from USERCONNECTIONS where CONNECTIONID=%1").arg(a.connection);
            QElapsedTimer wait;
            wait.start();
            while (value(registered).toInt() == 0 && wait.elapsed() < 5000)
                QTest::qWait(20);
            ASSERT_EQ(value(registered).toInt(), 1);
            exec({QStringLiteral("insert into USERLOG (USERNAME, SESSIONTYPE) values ('RHONA', 'Script')"),
                  QStringLiteral("update USERCONNECTIONS set REMOVEUSER=1 where CONNECTIONID=%1").arg(a.connection),
                  QStringLiteral("delete from USERLOG where CONNECTIONID=current_connection")});
            ending.start();
            exec({QStringLiteral("execute procedure SEND_EVENT('REMOVEUSER')")});
        } else {
            ending.start();
            a.process.terminate();
        }
        EXPECT_FALSE(a.waitFor(QStringLiteral("EXIT "), 3000).isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_LT(ending.elapsed(), 3000);
        EXPECT_TRUE(a.process.waitForFinished(3000));
        EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection)).toInt(), 0);
        EXPECT_TRUE(a.lines.contains(QStringLiteral("RESULT back")));
        waitUntilDetached({a.pid});
    }
}

} // namespace

namespace {

// The CPU time a process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime
    // are the 14th and 15th of the line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The data segments a process has sent on its TCP connections so far (each
// request to the server is at least one), leaving out those of a port it
// serves itself.
qint64 segmentsSent(qint64 pid, int servedPort = 0)
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-tinpH"), QStringLiteral("state"), QStringLiteral("established")});
    ss.waitForFinished(10000);
    const QStringList lines = QString::fromUtf8(ss.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString owner = QStringLiteral("pid=%1,").arg(pid);
    const QString served = QStringLiteral(":%1 ").arg(servedPort);
    qint64 total = 0;
    bool ours = false;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('\t')) && !line.startsWith(QLatin1Char(' '))) {
            ours = line.contains(owner) && !(servedPort && line.contains(served));
            continue;
        }
        if (!ours)
            continue;
        const int at = line.indexOf(QLatin1String("data_segs_out:"));
        if (at >= 0)
            total += line.mid(at + 14).section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    return total;
}

// Idle copies on a server wait for the server to tell them of an event:
// they neither spin nor ask the server again and again, and every event
// still arrives, once per post.
TEST_F(ServerTest, IdleCopiesWaitQuietlyAndHearEachEventOnce)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    // The stations' own watching costs little, but more than an idle copy
    // may: they look less often here.
    qputenv("TVN_WORKSTATION_WATCH_MS", "500");
    Station &desktop = start();
    Station &queue = start({QStringLiteral("QUEUESERVICE")});
    Station &web = start({QStringLiteral("WEBSERVICE:%1").arg(port)});
    qunsetenv("TVN_WORKSTATION_WATCH_MS");
    ASSERT_FALSE(desktop.ready().isEmpty()) << desktop.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitForCount(QStringLiteral("select count(*) from USERLOG where SESSIONTYPE='Queue Services'"), 1))
        << queue.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitForCount(QStringLiteral("select count(*) from USERLOG where SESSIONTYPE='Web Services'"), 1))
        << web.lines.join(QLatin1Char('|')).toStdString();
    // The first answers of the new requests come in at once; then quiet.
    QTest::qWait(2000);

    const QList<Station *> copies{&desktop, &queue, &web};
    QList<double> cpu;
    QList<qint64> sent;
    for (Station *s : copies) {
        cpu << cpuSeconds(s->pid);
        sent << segmentsSent(s->pid, s == &web ? port : 0);
    }
    QElapsedTimer idle;
    idle.start();
    // Long enough for the services' timers (5 s) to tick and for the CPU
    // clock's ticks (10 ms) to count.
    QTest::qWait(10000);
    const double seconds = double(idle.elapsed()) / 1000.0;
    qint64 trips = 0;
    for (int i = 0; i < copies.size(); ++i) {
        const double used = cpuSeconds(copies[i]->pid) - cpu[i];
        EXPECT_LE(used / seconds, 0.01) << "copy " << i << " used " << used << " s of CPU in " << seconds << " s";
        printf("copy %d: %.2f s of CPU in %.1f s\n", i, used, seconds);
        trips += segmentsSent(copies[i]->pid, copies[i] == &web ? port : 0) - sent[i];
    }
    EXPECT_LE(double(trips) / seconds, 10.0) << trips << " requests to the server in " << seconds << " s";
    printf("%lld requests to the server in %.1f s\n", qlonglong(trips), seconds);

    // From a fourth attachment: each listening copy hears each post once.
    exec({QStringLiteral("execute procedure SEND_EVENT('ALERTSAVAILABLE')")});
    EXPECT_EQ(desktop.waitFor(QStringLiteral("EVENT ALERTSAVAILABLE "), 5000), QStringLiteral("1"));
    EXPECT_EQ(queue.waitFor(QStringLiteral("EVENT ALERTSAVAILABLE "), 5000), QStringLiteral("1"));
    exec({QStringLiteral("execute procedure SEND_EVENT('JOBORDERBOOKED')"),
          QStringLiteral("execute procedure SEND_EVENT('INCOMINGCALL')")});
    for (Station *s : {&desktop, &queue}) {
        EXPECT_EQ(s->waitFor(QStringLiteral("EVENT JOBORDERBOOKED "), 5000), QStringLiteral("1"));
        EXPECT_EQ(s->waitFor(QStringLiteral("EVENT INCOMINGCALL "), 5000), QStringLiteral("1"));
    }
    exec({QStringLiteral("execute procedure SEND_EVENT('GETUSERS')")});
    for (Station *s : copies)
        EXPECT_EQ(s->waitFor(QStringLiteral("EVENT GETUSERS "), 5000), QStringLiteral("1"));
    QTest::qWait(1000);
    for (Station *s : copies) {
        s->said(QStringLiteral("EVENT "), 100);
        for (const char *name : {"ALERTSAVAILABLE", "JOBORDERBOOKED", "INCOMINGCALL", "GETUSERS"})
            EXPECT_LE(s->lines.filter(QStringLiteral("EVENT %1 ").arg(QLatin1String(name))).size(), 1)
                << name << ": " << s->lines.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(web.lines.filter(QStringLiteral("EVENT ALERTSAVAILABLE")).isEmpty());

    // The web service answers REMOVEUSER too: marked, it ends.
    const QString webConnection = QStringLiteral("(select CONNECTIONID from USERLOG where SESSIONTYPE='Web Services')");
    ASSERT_TRUE(waitForCount(QStringLiteral("select count(*) from USERCONNECTIONS where CONNECTIONID=%1").arg(webConnection), 1));
    exec({QStringLiteral("insert into USERLOG (USERNAME, SESSIONTYPE) values ('RHONA', 'Script')"),
          QStringLiteral("update USERCONNECTIONS set REMOVEUSER=1 where CONNECTIONID=%1").arg(webConnection),
          QStringLiteral("delete from USERLOG where CONNECTIONID=current_connection")});
    exec({QStringLiteral("execute procedure SEND_EVENT('REMOVEUSER')")});
    EXPECT_FALSE(web.waitFor(QStringLiteral("EXIT "), 5000).isEmpty()) << web.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(desktop.said(QStringLiteral("EXIT "), 200));
    EXPECT_FALSE(queue.said(QStringLiteral("EXIT "), 200));
}

} // namespace

namespace {

// A desktop whose display goes away (the X server ends under it) is ended
// by the platform at once, and still removes its session row first.
TEST_F(ServerTest, ADesktopWhoseDisplayGoesAwayRemovesItsSessionRow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no Xvfb here";
    QProcess display;
    display.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QString number;
    for (int n = 90 + int(QRandomGenerator::global()->bounded(400)); number.isEmpty(); ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            number = QString::number(n);
    display.start(QStringLiteral("Xvfb"), {QLatin1Char(':') + number, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(display.waitForStarted());
    QElapsedTimer up;
    up.start();
    while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + number) && up.elapsed() < 10000)
        QTest::qWait(50);

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray screen = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", (QLatin1Char(':') + number).toLatin1());
    Station &a = start();
    qputenv("QT_QPA_PLATFORM", platform);
    if (screen.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", screen);
    ASSERT_FALSE(a.ready().isEmpty()) << a.lines.join(QLatin1Char('|')).toStdString();
    const QString row = QStringLiteral("select count(*) from USERLOG where CONNECTIONID=%1").arg(a.connection);
    ASSERT_EQ(value(row).toInt(), 1);

    display.terminate();
    display.waitForFinished(10000);
    EXPECT_TRUE(a.process.waitForFinished(10000));
    EXPECT_EQ(value(row).toInt(), 0);
    waitUntilDetached({a.pid});
}

} // namespace

namespace {

// A queue service or a web service whose settings file is damaged tells its
// log and serves: no box waits for an answer nobody can give.
TEST_F(ServerTest, ServicesWithADamagedSettingsFileLogItAndServe)
{
    // A box waiting for an answer would hold the start for ever; the bound is
    // wide because eight services start here one after another, beside
    // other test executables on a loaded two-core machine.
    constexpr int kBound = 45000;
    QByteArray garbage(2048, '\0');
    for (char &c : garbage)
        c = char(QRandomGenerator::global()->bounded(256));
    const QStringList files{QStringLiteral("config/tarvane-machine.ini"), QStringLiteral("override.ini"),
                            QStringLiteral("compdef.dat"), QStringLiteral("config/user.ini")};
    for (const QString &file : files) {
        for (const bool web : {false, true}) {
            SCOPED_TRACE((file + (web ? QStringLiteral(" web service") : QStringLiteral(" queue service"))).toStdString());
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 port = probe.serverPort();
            probe.close();
            const QString database = path;
            Station &s = start({web ? QStringLiteral("WEBSERVICE:%1").arg(port) : QStringLiteral("QUEUESERVICE")},
                               QStringLiteral(TV_WORKSTATION), [&](const QString &folder) {
                                   if (file == QLatin1String("override.ini")) {
                                       // The company then comes from the machine's default.
                                       const QString machine = folder + QStringLiteral("/config/tarvane-machine.ini");
                                       settings::setHiveFile(settings::Hive::LocalMachine, machine);
                                       settings::writeValue(settings::Hive::LocalMachine,
                                                            settings::productKey() + QStringLiteral("\\DefaultDatabase"),
                                                            database);
                                       settings::writeValue(settings::Hive::LocalMachine, crypto::cipherKeySetting(),
                                                            qEnvironmentVariable("TVN_WORKSTATION_CIPHERKEY"));
                                       settings::setHiveFile(settings::Hive::LocalMachine, QString());
                                   }
                                   if (file == QLatin1String("config/tarvane-machine.ini")) {
                                       // Installed with its key; then a garbage line in it.
                                       settings::setHiveFile(settings::Hive::LocalMachine, folder + QLatin1Char('/') + file);
                                       settings::writeValue(settings::Hive::LocalMachine, crypto::cipherKeySetting(),
                                                            qEnvironmentVariable("TVN_WORKSTATION_CIPHERKEY"));
                                       settings::setHiveFile(settings::Hive::LocalMachine, QString());
                                       QFile f(folder + QLatin1Char('/') + file);
                                       ASSERT_TRUE(f.open(QIODevice::Append));
                                       f.write(garbage.left(64).replace('\n', ' ') + '\n');
                                       return;
                                   }
                                   QFile f(folder + QLatin1Char('/') + file);
                                   ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                   f.write(garbage);
                               });
            QElapsedTimer t;
            t.start();
            const QString type = web ? QStringLiteral("Web Services") : QStringLiteral("Queue Services");
            const QString session = QStringLiteral("select count(*) from USERLOG where SESSIONTYPE='%1' and "
                                                   "CONNECTIONID in (select MON$ATTACHMENT_ID from MON$ATTACHMENTS "
                                                   "where MON$REMOTE_PID=%2)")
                                        .arg(type)
                                        .arg(s.pid);
            const bool serving = waitForCount(session, 1, kBound);
            s.said(QStringLiteral("-"), 100);
            EXPECT_TRUE(serving) << s.lines.join(QLatin1Char('|')).toStdString();
            if (web) {
                QTcpSocket client;
                client.connectToHost(QHostAddress::LocalHost, port);
                bool answered = false;
                while (!answered && t.elapsed() < kBound) {
                    if (client.state() != QAbstractSocket::ConnectedState) {
                        client.abort();
                        client.connectToHost(QHostAddress::LocalHost, port);
                        client.waitForConnected(500);
                        if (client.state() == QAbstractSocket::ConnectedState)
                            client.write("GET /nothing.htm HTTP/1.1\r\nHost: t\r\n\r\n");
                        continue;
                    }
                    client.waitForReadyRead(200);
                    answered = client.peek(12).startsWith("HTTP/1.1 ");
                }
                EXPECT_TRUE(answered) << "a GET answered in time";
            }
            EXPECT_LT(t.elapsed(), kBound);
            EXPECT_TRUE(s.said(QStringLiteral("Tarvane: The settings file "), 5000)) << s.lines.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(s.lines.filter(QStringLiteral("MESSAGE ")).isEmpty()) << s.lines.join(QLatin1Char('|')).toStdString();
            s.process.terminate();
            EXPECT_TRUE(s.process.waitForFinished(20000));
            waitUntilDetached({s.pid});
            stations.clear();
        }
    }
}

} // namespace
