// Backup and restore through the service manager, and the engine root.
#include "dbfixture.h"

#include "platform/db/engine.h"
#include "platform/db/services.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace db;
using dbtest::DbFixture;

TEST_F(DbFixture, BackupThenRestoreGivesTheSameRows)
{
    exec({QStringLiteral("CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20), AMT NUMERIC(18,4))"),
          QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
                         "INSERT INTO B VALUES (:I, 'row ' || :I, :I / 3.0); I = I + 1; END END")});
    const QString dir = testsupport::scratchDir();
    const QString backup = dir + QStringLiteral("/b.fbk");
    const QString restored = dir + QStringLiteral("/restored.fdb");
    QStringList lines;
    backupDatabase(path, backup, {}, [&](const QString &line) { lines << line; });
    // The file is checked as soon as the call returns, so backupDatabase has to wait until the
    // service has finished.
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("B"))) << lines.join('\n').toStdString();

    lines.clear();
    restoreDatabase(backup, restored, false, {}, [&](const QString &line) { lines << line; });
    EXPECT_FALSE(lines.isEmpty());
    Database copy;
    copy.setDatabaseName(restored);
    copy.open();
    Transaction t(&copy, TransactionParams::read());
    // Folds the table into one string, so a missing or changed row alters it. For these rows it
    // begins with 500/125250/, as the ids 1 to 500 add up to 500 * 501 / 2.
    auto digest = [](Database &d, Transaction *tr) {
        return selectValue(d, QStringLiteral("SELECT COUNT(*) || '/' || SUM(ID) || '/' || SUM(AMT) || '/' || "
                                             "LIST(TXT, ',') FROM B"),
                           {}, tr)
            .toString();
    };
    EXPECT_EQ(digest(copy, &t), digest(*db, read.get()));
    // The transaction ends before its database is closed, and the close in turn comes before the
    // restore that replaces this file.
    t.commit();
    copy.close();

    // Restoring over an existing file needs replace.
    EXPECT_THROW(restoreDatabase(backup, restored, false), DbError);
    restoreDatabase(backup, restored, true);
    // A missing database is the service's error.
    try {
        backupDatabase(dir + QStringLiteral("/none.fdb"), dir + QStringLiteral("/none.fbk"));
        FAIL() << "backed up a missing database";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(EngineRoot, PreparedOnceAndShared)
{
    EXPECT_FALSE(installedEngineDir().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(installedEngineDir() + QStringLiteral("/plugins")));
    const QString root = testsupport::scratchDir() + QStringLiteral("/fbroot");
    // FIREBIRD is set by the test run already, so it stays as it is.
    const QString before = qEnvironmentVariable("FIREBIRD");
    // The return value is the FIREBIRD setting already in force, not root, yet root is still
    // filled, as the checks below show. The second call finds it in place and must give the same
    // answer.
    EXPECT_EQ(prepareEmbeddedEngine(root), before);
    EXPECT_EQ(prepareEmbeddedEngine(root), before);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/plugins")).isSymLink());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/firebird.msg")).isSymLink());
    // The plugins and messages are links to the installed engine, but the configuration is a real
    // file, because it carries its own ServerMode.
    QFile conf(root + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("ServerMode = SuperClassic"));
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/firebird.conf")).isSymLink());
}

// The row must be committed for the other process to see it, while the fixture keeps its own
// connection open.
TEST_F(DbFixture, AnotherProcessSharesTheFile)
{
    // With SuperClassic a second process (isql) opens the file we hold.
    exec({QStringLiteral("CREATE TABLE P (ID INTEGER)"), QStringLiteral("INSERT INTO P VALUES (42)")});
    const QString isql = QStringLiteral("/usr/bin/isql-fb");
    if (!QFileInfo::exists(isql))
        GTEST_SKIP() << "isql-fb not installed";
    QProcess p;
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    ASSERT_TRUE(p.waitForStarted());
    p.write("SELECT ID FROM P;\nQUIT;\n");
    // Closing the channel ends isql's input, so it can't go on waiting for more.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    // Error output is joined in so that a failed connection shows its reason in the test's
    // message.
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_TRUE(out.contains(QStringLiteral("42"))) << out.toStdString();
}
