// The database update program: a script that runs whole brings the
// database to the version its marker names; one that fails stops at its
// first error, names the line, and leaves the version as it was.
#include "buildpaths.h"
#include "core/dbversion.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "schema/schemaobjects.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QByteArray installedScript()
{
    QFile installed(QFileInfo(QStringLiteral(TV_DBUPDATE)).absolutePath() + QStringLiteral("/DBUpdate.sql"));
    EXPECT_TRUE(installed.open(QIODevice::ReadOnly)) << "the build installs the update script beside the program";
    return installed.readAll();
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

QStringList schemaOf(const QString &database)
{
    db::Database d;
    d.setDatabaseName(database);
    d.open();
    db::Transaction read(&d, db::TransactionParams::read());
    const QStringList objects = schematest::schemaObjects(d, read);
    read.commit();
    d.close();
    return objects;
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

// Only the steps above the database's version run; each one done leaves
// its number, so a failing step stops at its line with the version of the
// last good step, and a second run does nothing again.
TEST(DatabaseUpdateProgram, OnlyTheStepsAboveTheVersionRunEachLeavingItsNumber)
{
    const QByteArray steps = "-- {DBVERSION_240}\n"
                             "UPDATE DATABASEINFO SET PATCHNO = 100;\n"
                             "-- {DBVERSION_241}\n"
                             "UPDATE DATABASEINFO SET PATCHNO = PATCHNO + 1;\n"
                             "-- {DBVERSION_242}\n"
                             "UPDATE DATABASEINFO SET PATCHNO = PATCHNO + 10;\n";
    const QString database = testsupport::freshCompanyDatabase();
    setVersion(database, 240);
    UpdateRun run = runUpdate(database, steps);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION || ':' || PATCHNO from DATABASEINFO")).toString(),
              QStringLiteral("242:11"));
    run = runUpdate(database, steps);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION || ':' || PATCHNO from DATABASEINFO")).toString(),
              QStringLiteral("242:11"));

    setVersion(database, 240);
    run = runUpdate(database, "-- {DBVERSION_241}\n"
                              "UPDATE DATABASEINFO SET PATCHNO = 7;\n"
                              "-- {DBVERSION_242}\n"
                              "UPDATE DATABASEINFO SET PATCHNO = 8;\n"
                              "UPDATE NOSUCHTABLE SET X = 1;\n"
                              "-- {DBVERSION_243}\n"
                              "UPDATE DATABASEINFO SET PATCHNO = 9;\n");
    EXPECT_EQ(run.exitCode, 3);
    // The line, the step it belongs to and the version the database keeps.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("DBUpdate.sql:5:"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("step {DBVERSION_242}"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("stays at version 241"))) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION || ':' || PATCHNO from DATABASEINFO")).toString(),
              QStringLiteral("241:7"));
}

// A statement that belongs to no step, or steps out of order, and the
// script is refused before it touches the database.
TEST(DatabaseUpdateProgram, AScriptOutOfShapeIsRefusedWhole)
{
    const QString database = testsupport::freshCompanyDatabase();
    setVersion(database, 240);
    const struct {
        QByteArray script;
        QString named;
    } cases[] = {
        {"/* what the steps do */\nSET SQL DIALECT 3;\nUPDATE DATABASEINFO SET PATCHNO = 5;\n-- {DBVERSION_241}\n",
         QStringLiteral("DBUpdate.sql:3:")},
        {"-- {DBVERSION_241}\nUPDATE DATABASEINFO SET PATCHNO = 5;\n-- {DBVERSION_243}\n-- {DBVERSION_242}\n",
         QStringLiteral("DBUpdate.sql:4:")},
        {"-- {DBVERSION_241}\nUPDATE DATABASEINFO SET PATCHNO = 5;\n-- {DBVERSION_241}\n",
         QStringLiteral("DBUpdate.sql:3:")},
    };
    for (const auto &c : cases) {
        const UpdateRun run = runUpdate(database, c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script.toStdString();
        EXPECT_TRUE(run.errors.contains(c.named)) << run.errors.toStdString();
    }
    EXPECT_EQ(value(database, QStringLiteral("select DBVERSION || ':' || PATCHNO from DATABASEINFO")).toString(),
              QStringLiteral("240:0"));
}

// A database of the version before this program's: its costing batch lines
// held their costs in floating point, the freight rate computed in it and
// the ledger link's path took 50 characters. The installed script brings
// it up and keeps every row.
TEST(DatabaseUpdateProgram, TheInstalledStepsBringThePreviousVersionUp)
{
    const QString database = testsupport::freshCompanyDatabase();
    {
        db::Database d;
        d.setDatabaseName(database);
        d.open();
        const QStringList costs{QStringLiteral("STDBUYPRICE"), QStringLiteral("LASTCOST"),
                                QStringLiteral("REFERENCEVALUE"), QStringLiteral("OLDCOST"), QStringLiteral("NEWCOST")};
        QStringList older;
        for (const QString &c : costs)
            older << QStringLiteral("ALTER TABLE COSTINGBATCHUPDATELINES DROP %1").arg(c)
                  << QStringLiteral("ALTER TABLE COSTINGBATCHUPDATELINES ADD %1 DOUBLE PRECISION DEFAULT 0").arg(c);
        older << QStringLiteral("ALTER TABLE GENERALLEDGERSETTINGS DROP DATABASEPATH")
              << QStringLiteral("ALTER TABLE GENERALLEDGERSETTINGS ADD DATABASEPATH VARCHAR(50)")
              << QStringLiteral(
                     "CREATE OR ALTER PROCEDURE GET_FREIGHTRATE (PASSEDLINECODE VARCHAR(50), PASSEDWEIGHT DOUBLE "
                     "PRECISION, PASSEDVOLUME DOUBLE PRECISION, PASSEDEXCHANGERATE DOUBLE PRECISION) "
                     "RETURNS (RETURNRATE NUMERIC(18,4)) AS DECLARE VARIABLE RATE DOUBLE PRECISION; "
                     "BEGIN RATE = 0; RETURNRATE = RATE; END");
        for (const QString &sql : older)
            db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("insert into COSTINGBATCHUPDATELINES (COSTINGBATCHNO, LINECODE, STDBUYPRICE, "
                                          "LASTCOST, REFERENCEVALUE, OLDCOST, NEWCOST, PERCENTCHANGE, SYSUNIQUEID) "
                                          "values (1, 'A', 12.5, 0.1, -1.23455, 0.00005, null, 2.5, 9001)"),
                        {}, &t);
            db::execSql(d, QStringLiteral("insert into COSTINGBATCHUPDATELINES (COSTINGBATCHNO, LINECODE, STDBUYPRICE, "
                                          "LASTCOST, SYSUNIQUEID) values (1, 'B', 0.1, 12.5, 9002)"),
                        {}, &t);
            db::execSql(d, QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, "
                                          "DIMENSIONALUNIT, DIMENSIONALRATE, SYSUNIQUEID) "
                                          "values ('FRT', 0, 'Weight', 1.0003, 9101)"),
                        {}, &t);
            db::execSql(d, QStringLiteral("update DATABASEINFO set DBVERSION = 242"), {}, &t);
        });
        d.close();
    }
    const QString installedText = QString::fromUtf8(installedScript());
    // The program takes the installed script for a current one.
    EXPECT_EQ(core::UpdateScriptVersion(installedText), core::kProgramDatabaseVersion);
    // The installed steps up to 243: the later ones belong to databases
    // that lack what they add, which this one, made from today's schema,
    // has already.
    QByteArray script;
    for (const core::UpdateScriptBlock &block : core::UpdateScriptBlocks(installedText))
        if (block.Version <= 243)
            script += block.Text.toUtf8();

    const QString lines = QStringLiteral(
        "select list(LINECODE || ':' || coalesce(STDBUYPRICE, '-') || ':' || coalesce(LASTCOST, '-') || ':' || "
        "coalesce(REFERENCEVALUE, '-') || ':' || coalesce(OLDCOST, '-') || ':' || coalesce(NEWCOST, '-') || ':' || "
        "coalesce(cast(PERCENTCHANGE as varchar(30)), '-'), ' ') from (select * from COSTINGBATCHUPDATELINES order by SYSUNIQUEID)");
    const QString expected = QStringLiteral("A:12.5000:0.1000:-1.2346:0.0001:-:2.500000000000000 "
                                            "B:0.1000:12.5000:0.0000:0.0000:0.0000:-");
    for (int pass = 1; pass <= 2; ++pass) {
        const UpdateRun run = runUpdate(database, script);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(value(database, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), 243);
        EXPECT_EQ(value(database, lines).toString(), expected) << "pass " << pass;
        // The costs in the currency domain, in their old places.
        EXPECT_EQ(value(database, QStringLiteral("select list(trim(RDB$FIELD_NAME) || '@' || RDB$FIELD_POSITION || '='"
                                                 " || trim(RDB$FIELD_SOURCE), ' ') from (select * from "
                                                 "RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                                 "'COSTINGBATCHUPDATELINES' and RDB$FIELD_POSITION between 5 and 9 "
                                                 "order by RDB$FIELD_POSITION)"))
                      .toString(),
                  QStringLiteral("STDBUYPRICE@5=CURRENCY_4DEC LASTCOST@6=CURRENCY_4DEC REFERENCEVALUE@7=CURRENCY_4DEC "
                                 "OLDCOST@8=CURRENCY_4DEC NEWCOST@9=CURRENCY_4DEC"));
        EXPECT_EQ(value(database, QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join "
                                                 "RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where "
                                                 "rf.RDB$RELATION_NAME = 'GENERALLEDGERSETTINGS' and "
                                                 "rf.RDB$FIELD_NAME = 'DATABASEPATH'"))
                      .toInt(),
                  255);
        EXPECT_EQ(value(database, QStringLiteral("select trim(RDB$FIELD_SOURCE) from RDB$PROCEDURE_PARAMETERS where "
                                                 "RDB$PROCEDURE_NAME = 'GET_FREIGHTRATE' and RDB$PARAMETER_NAME = "
                                                 "'RETURNRATE'"))
                      .toString(),
                  QStringLiteral("CURRENCY_4DEC"));
        EXPECT_EQ(value(database, QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = "
                                                 "'GET_FREIGHTRATE' and RDB$PROCEDURE_SOURCE containing 'DOUBLE'"))
                      .toInt(),
                  0);
        // 1.0003 a unit of weight, for half a unit.
        EXPECT_EQ(value(database, QStringLiteral("execute block returns (R varchar(30)) as begin execute procedure "
                                                 "GET_FREIGHTRATE('FRT', 0.5, 0, 0) returning_values :R; suspend; end"))
                      .toString(),
                  QStringLiteral("0.5002"));
    }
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

// A company upgraded to requirements kept by the database already has open
// orders: the step that brings it up asks each of their sources once, so a
// line sourced on demand has its requirement as a new one would.
TEST(DatabaseUpdateProgram, AnUpgradedCompanysOpenOrdersGetTheirRequirements)
{
    const QString database = testsupport::freshCompanyDatabase();
    {
        db::Database d;
        d.setDatabaseName(database);
        d.open();
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            for (const char *sql :
                 {"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME, SOURCEDBY, "
                  "PRIMARYSUPPLIER, SUPPLYMETHOD) values ('WIDGET', 'Widget', 'EA', 'Active', 5, 'Purchasing', 'SUP', "
                  "'Source on Demand')",
                  "insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, CUSTOMER) values ('SO5', 'Open', 'S1', "
                  "'C1')",
                  "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                  "REQUIREDDATE, LINESTATUS) values ('SO5', 1, 'Item Code', 'WIDGET', 'EA', 8, '2026-06-10', 'Open')",
                  // As the company was before: nothing kept yet.
                  "delete from ORDERREQUIREMENTS", "update DATABASEINFO set DBVERSION = 277"})
                db::execSql(d, QLatin1String(sql), {}, &t);
        });
        d.close();
    }
    QByteArray script;
    for (const core::UpdateScriptBlock &block : core::UpdateScriptBlocks(QString::fromUtf8(installedScript())))
        if (block.Version == 278)
            script += block.Text.toUtf8();
    ASSERT_FALSE(script.isEmpty());
    const UpdateRun run = runUpdate(database, script);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(value(database, QStringLiteral("select list(R.DEMANDORDERNUMBER || ':' || R.SUPPLYNAME || ':' || "
                                             "cast(R.DEMANDQTY as integer) || ':' || R.SUPPLYORDERDATE) from "
                                             "ORDERREQUIREMENTS R join SALESLINESOURCE S on S.SYSUNIQUEID = "
                                             "R.HEADERSYSUNIQUEID"))
                  .toString(),
              QStringLiteral("SO5:SUP:8:2026-06-05"));
}

// Companies made by earlier programs, from the schema files those programs
// made them with (kept as test data): the installed steps bring each to
// this program's version with the schema a new company has, to the last
// column type, default, body and index. Both builds below made their
// companies as version 242, before the steps began: one without the job
// quote columns and the quote change log (where step 250 used to stop with
// "Column unknown ORIGINALORDERAMOUNT"), one without the sales line
// rounding rule.
TEST(DatabaseUpdateProgram, EveryEarlierCompanyReachesTheSchemaOfANewOne)
{
    const QStringList newCompany = schemaOf(testsupport::templateDatabasePath());
    const QByteArray script = installedScript();
    for (const char *archive : {"company-242-schema-a.tar.gz", "company-242-schema-b.tar.gz"}) {
        SCOPED_TRACE(archive);
        const QString folder = testsupport::scratchDir() + QStringLiteral("/schema");
        ASSERT_TRUE(QDir().mkpath(folder));
        QProcess tar;
        tar.start(QStringLiteral("tar"), {QStringLiteral("-xzf"),
                                          buildpaths::sourceDir() + QStringLiteral("/tests/app/data/")
                                              + QLatin1String(archive),
                                          QStringLiteral("-C"), folder});
        ASSERT_TRUE(tar.waitForFinished(30000));
        ASSERT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
        const QString database = testsupport::scratchDir() + QStringLiteral("/earlier.fdb");
        db::createDatabaseFromSchema(database, folder, {}, {}, false);
        ASSERT_EQ(value(database, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), 242);

        const UpdateRun run = runUpdate(database, script);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(value(database, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(),
                  core::kProgramDatabaseVersion);
        const QStringList upgraded = schemaOf(database);
        for (const QString &line : newCompany)
            EXPECT_TRUE(upgraded.contains(line)) << "missing after the update: " << line.toStdString();
        for (const QString &line : upgraded)
            EXPECT_TRUE(newCompany.contains(line)) << "only after the update: " << line.toStdString();
    }
}

} // namespace
