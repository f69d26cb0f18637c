// The database update program: a script that runs whole brings the
// database to the version its marker names; one that fails stops at its
// first error, names the line, and leaves the version as it was.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct UpdateRun {
    int exitCode = -1;
    QString errors;
};

// The program copied into a folder of its own beside the script, as it is
// installed beside the main program.
UpdateRun runUpdate(const QString &database, const QByteArray &script)
{
    const QString folder = testsupport::scratchDir();
    const QString program = folder + QStringLiteral("/tarvane-dbupdate");
    EXPECT_TRUE(QFile::copy(QStringLiteral(TV_DBUPDATE), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile sql(folder + QStringLiteral("/DBUpdate.sql"));
    EXPECT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write(script);
    sql.close();
    QProcess p;
    p.start(program, {database});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QVariant value(const QString &database, const QString &sql)
{
    db::Database d;
    d.setDatabaseName(database);
    d.open();
    db::Transaction read(&d, db::TransactionParams::read());
    const QVariant v = db::selectValue(d, sql, {}, &read);
    read.commit();
    d.close();
    return v;
}

void setVersion(const QString &database, int version)
{
    db::Database d;
    d.setDatabaseName(database);
    d.open();
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("update DATABASEINFO set DBVERSION=%1").arg(version), {}, &t);
    });
    d.close();
}

TEST(DatabaseUpdateProgram, AWholeScriptBringsTheDatabaseToItsMarker)
{
    const QString database = testsupport::freshCompanyDatabase();
    setVersion(database, 240);
    const UpdateRun run = runUpdate(database, "/* {DBVERSION_241} */\n"
                                              "ALTER TABLE DATABASEINFO ADD UPDATENOTE VARCHAR(40);\n"
                                              "COMMIT;\n"
                                              "UPDATE DATABASEINFO SET UPDATENOTE = 'done';\n"
                                              "/* {DBVERSION_242} */\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), 242);
    EXPECT_EQ(value(database, QStringLiteral("select UPDATENOTE from DATABASEINFO")).toString(), QStringLiteral("done"));
}

TEST(DatabaseUpdateProgram, AFailingScriptStopsAtItsFirstErrorAndTheVersionStays)
{
    const QString database = testsupport::freshCompanyDatabase();
    setVersion(database, 240);
    const UpdateRun run = runUpdate(database, "UPDATE DATABASEINFO SET PATCHNO = 7;\n"
                                              "UPDATE NOSUCHTABLE SET X = 1;\n"
                                              "UPDATE DATABASEINFO SET DBVERSION = 242;\n"
                                              "/* {DBVERSION_242} */\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("DBUpdate.sql:2:"))) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), 240);
    EXPECT_EQ(value(database, QStringLiteral("select PATCHNO from DATABASEINFO")).toInt(), 0);
}

TEST(DatabaseUpdateProgram, WithoutItsScriptOrADatabaseItSaysSo)
{
    const QString folder = testsupport::scratchDir();
    const QString program = folder + QStringLiteral("/tarvane-dbupdate");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TV_DBUPDATE), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess p;
    p.start(program, {folder + QStringLiteral("/company.fdb")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("DBUpdate.sql")));
    p.start(program, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
}

} // namespace
