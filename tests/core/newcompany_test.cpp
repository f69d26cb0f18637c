// Filling a new company database from the seed files of the program folder.

#include "coretest.h"

#include "core/dbversion.h"
#include "core/newcompany.h"
#include "platform/db/dataset.h"

namespace {

using coretest::CoreTest;

// Sets up two databases: the current company, which the data module is connected to, and the new
// one to be filled. Tests write the seed files into the program folder, call CreateCompanyDatabase
// and then read the result from the new database through inMade and seedRows.
class NewCompanyTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        // The current company, whose stored name the new one takes.
        current = testsupport::freshCompanyDatabase();
        execOn(current, {QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('%1')")
                             .arg(coretest::testCipher(QStringLiteral("Acme Ltd"), 0, false))});
        // Points the program at the current company, so it must come before the module is created,
        // which connects to it.
        writeOverride(current);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Messages from connecting are dropped, because the tests count the ones from the seeding
        // exactly.
        ui::clearShownMessages();
        // The new company: a database with the schema and the base rows
        // but no company of its own yet.
        made = testsupport::freshCompanyDatabase();
    }

    void writeSeed(const QString &name, const QString &text) const { writeFile(name, text.toUtf8()); }

    // Two output definitions, the first with a key the new database uses.
    void writeReportData(qint64 usedKey) const
    {
        db::MemTable reports;
        reports.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt, 0, 0);
        reports.addField(QStringLiteral("OUTPUTNAME"), db::FieldType::VarChar, 100, 0);
        reports.addField(QStringLiteral("OUTPUTTYPE"), db::FieldType::Integer, 0, 0);
        reports.open();
        const struct {
            qint64 key;
            const char *name;
        } rows[] = {{usedKey, "Seeded Invoice"}, {usedKey + 100000, "Seeded Statement"}};
        // The second key lies 100000 above the first: 900001 gives 1000001. One therefore clashes
        // with a row of the new database and the other does not, which lets a test check both
        // cases.
        for (const auto &r : rows) {
            reports.append();
            reports.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(r.key);
            reports.fieldByName(QStringLiteral("OUTPUTNAME")).setValue(QString::fromLatin1(r.name));
            reports.fieldByName(QStringLiteral("OUTPUTTYPE")).setValue(0);
            reports.post();
        }
        reports.saveToFile(programDir + QStringLiteral("/ReportData.dat"));
    }

    // Reads whatever database made names at the time of the call, so a test may point made at
    // another file and go on using it.
    QVariant inMade(const QString &sql) const { return valueFrom(made, sql); }

    // Sorted by ID, so the result shows which statements took effect, not the order they ran in.
    // The table SEEDTEST comes from the seed script, so this is for use after a seeding.
    QStringList seedRows() const
    {
        db::Database &database = testsupport::sharedAttachment(made);
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database, QStringLiteral("select TXT from SEEDTEST order by ID"), &read);
        q.execute();
        QStringList rows;
        while (q.next())
            rows << q.value(QStringLiteral("TXT")).toString();
        q.close();
        read.commit();
        return rows;
    }

    QString current;
    QString made;
    core::TdmModule *dm = nullptr;
};

// Each piece tries the splitting of the script: a semicolon inside a text, one inside a comment,
// and a procedure body full of them under another terminator. Creating OUTPUTMASTER fails because
// the schema already has it. Rows 1 to 3 stand before the COMPANYDATA marker, row 4 and the
// company row after it.
const char *const kBaseData =
    "CREATE TABLE SEEDTEST (ID INTEGER, TXT VARCHAR(40));\n"
    "INSERT INTO SEEDTEST VALUES (1, 'a;b');\n"
    "/* a comment; with a terminator */\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE SEEDPROC AS\n"
    "BEGIN\n"
    "  INSERT INTO SEEDTEST VALUES (2, 'from the procedure');\n"
    "END^\n"
    "SET TERM ; ^\n"
    "CREATE TABLE OUTPUTMASTER (X INTEGER);\n"
    "EXECUTE PROCEDURE SEEDPROC;\n"
    "INSERT INTO SEEDTEST VALUES (3, 'after the error');\n"
    "/*COMPANYDATA*/\n"
    "INSERT INTO SEEDTEST VALUES (4, 'company');\n"
    "INSERT INTO SYSTEMMASTER (COMPANYNAME) VALUES ('blank company');\n";

TEST_F(NewCompanyTest, WithoutTheBaseDataNothingIsMade)
{
    const QFileInfo before(made);
    // The report file is there and the base data is not, so the message below can only be about
    // the base data.
    writeReportData(1);
    EXPECT_FALSE(core::CreateCompanyDatabase(made, QString(), false));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Cannot find Base Data File, Company cannot be created at this time")});
    EXPECT_FALSE(dm->DBBaseData->isConnected());
    // The missing file is noticed before anything is written: the new database still has no
    // company row.
    EXPECT_EQ(inMade(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 0);

    // A database that cannot be opened: its message, false, nothing open.
    ui::clearShownMessages();
    // With the base data now in place, the call gets past that check and fails on opening instead;
    // the folder "nosuch" does not exist.
    writeSeed(QStringLiteral("BaseData.sql"), QString::fromLatin1(kBaseData));
    EXPECT_FALSE(core::CreateCompanyDatabase(programDir + QStringLiteral("/nosuch/new.fdb"), QString(), false));
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the fixed beginning is compared, since the rest is the text of the database engine.
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Failed to open new database:\n")))
        << messageTexts().first().toStdString();
    EXPECT_FALSE(dm->DBBaseData->isConnected());
}

TEST_F(NewCompanyTest, TheWholeFileRunsStatementByStatement)
{
    writeSeed(QStringLiteral("BaseData.sql"), QString::fromLatin1(kBaseData));
    writeReportData(1);
    // A failing statement fails the seeding but the rest still runs.
    EXPECT_FALSE(core::CreateCompanyDatabase(made, QString(), false));
    // One message for the one failing statement, and it names the table. More messages would mean
    // that the failure had upset the statements after it.
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().first().contains(QLatin1String("OUTPUTMASTER"))) << messageTexts().first().toStdString();
    // Row 2 exists only if the procedure was created whole and then run. Row 4 stands after the
    // marker and is here because no template was asked for.
    EXPECT_EQ(seedRows(), (QStringList{QStringLiteral("a;b"), QStringLiteral("from the procedure"),
                                       QStringLiteral("after the error"), QStringLiteral("company")}));
    // The new company takes the current one's stored, still enciphered name.
    EXPECT_EQ(inMade(QStringLiteral("select COMPANYNAME from SYSTEMMASTER")).toString(),
              coretest::testCipher(QStringLiteral("Acme Ltd"), 0, false));
    EXPECT_FALSE(dm->DBBaseData->isConnected());
    // Filled without waiting for the disk, the file writes synchronously again.
    EXPECT_EQ(inMade(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).toInt(), 1);
}

TEST_F(NewCompanyTest, TheTemplateFollowsTheBaseDataAndIsUsedOnce)
{
    // The failing statement is taken out of the first script, as these runs must succeed. With the
    // marker, row 4 is left out and the template's row 5 takes its place; without it, row 4 stays
    // and row 5 is added.
    const struct {
        const char *name;
        QString base;
        QStringList rows;
    } cases[] = {
        // Up to the marker, then the template.
        {"marker", QString::fromLatin1(kBaseData).remove(QStringLiteral("CREATE TABLE OUTPUTMASTER (X INTEGER);\n")),
         {QStringLiteral("a;b"), QStringLiteral("from the procedure"), QStringLiteral("after the error"),
          QStringLiteral("template")}},
        // Without the marker the whole file runs, then the template.
        {"no marker",
         QStringLiteral("CREATE TABLE SEEDTEST (ID INTEGER, TXT VARCHAR(40));\n"
                        "INSERT INTO SEEDTEST VALUES (4, 'company');\n"),
         {QStringLiteral("company"), QStringLiteral("template")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The base data creates SEEDTEST, which would fail on a database already filled, so each
        // case gets a fresh one.
        made = testsupport::freshCompanyDatabase();
        ui::clearShownMessages();
        writeSeed(QStringLiteral("BaseData.sql"), c.base);
        writeSeed(QStringLiteral("DataTemplate.sql"),
                  QStringLiteral("INSERT INTO SEEDTEST VALUES (5, 'template');\n"
                                 "INSERT INTO SYSTEMMASTER (COMPANYNAME) VALUES ('demo');\n"
                                 "INSERT INTO OUTPUTMASTER (SYSUNIQUEID, OUTPUTNAME, OUTPUTTYPE) "
                                 "VALUES (900001, 'Template Report', 0);\n"));
        // The same key as the template's own report, so the first seeded definition collides with
        // a row that the template has just put in.
        writeReportData(900001);
        // Counted before the seeding, because the schema may bring output definitions along; the
        // check below looks at the growth only.
        const int outputsBefore = inMade(QStringLiteral("select count(*) from OUTPUTMASTER")).toInt();
        EXPECT_TRUE(core::CreateCompanyDatabase(made, QString(), true))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(seedRows(), c.rows);
        EXPECT_FALSE(QFile::exists(programDir + QStringLiteral("/DataTemplate.sql")));
        // A single company row shows that 'blank company' after the marker was not run beside the
        // template's 'demo'. The name check that follows shows 'demo' itself replaced.
        EXPECT_EQ(inMade(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 1);
        EXPECT_EQ(inMade(QStringLiteral("select COMPANYNAME from SYSTEMMASTER")).toString(),
                  coretest::testCipher(QStringLiteral("Acme Ltd"), 0, false));
        // Both output definitions, each with a key of the new database's own.
        EXPECT_EQ(inMade(QStringLiteral("select count(*) from OUTPUTMASTER")).toInt(), outputsBefore + 3);
        EXPECT_EQ(inMade(QStringLiteral("select count(*) from OUTPUTMASTER where SYSUNIQUEID=900001")).toInt(), 1);
        // Neither seeded definition keeps the key from the file, not even 1000001, which was free.
        // Code that looks for them has to go by name.
        EXPECT_EQ(inMade(QStringLiteral("select count(*) from OUTPUTMASTER where OUTPUTNAME starting 'Seeded' "
                                        "and SYSUNIQUEID not in (900001, 1000001)"))
                      .toInt(),
                  2);
        EXPECT_FALSE(dm->DBBaseData->isConnected());
    }
}

// The template is used up whether or not it works, so a failed one is not left lying for the next
// company. The base data here is sound, so the single message comes from the template.
TEST_F(NewCompanyTest, AFailingTemplateIsRemovedToo)
{
    writeSeed(QStringLiteral("BaseData.sql"), QStringLiteral("CREATE TABLE SEEDTEST (ID INTEGER, TXT VARCHAR(40));\n"));
    writeSeed(QStringLiteral("DataTemplate.sql"), QStringLiteral("INSERT INTO NOSUCHTABLE VALUES (1);\n"));
    writeReportData(1);
    EXPECT_FALSE(core::CreateCompanyDatabase(made, QString(), true));
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_FALSE(QFile::exists(programDir + QStringLiteral("/DataTemplate.sql")));
    EXPECT_FALSE(dm->DBBaseData->isConnected());
}

// The seed files the build makes, on a file the engine has just created and
// nothing else: a whole company that opens and signs its administrator in.
TEST_F(NewCompanyTest, TheBuiltSeedFilesMakeAWholeCompanyOnAnEmptyDatabase)
{
    const QString built = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // QFile::copy does not overwrite, so this also fails if the program folder already holds a
    // file of that name.
    for (const char *name : {"BaseData.sql", "ReportData.dat"})
        ASSERT_TRUE(QFile::copy(built + QLatin1String(name), programDir + QLatin1Char('/') + QLatin1String(name)))
            << name;
    made = testsupport::scratchDir() + QStringLiteral("/empty.fdb");
    {
        // The block ends the connection before the seeding starts, so that CreateCompanyDatabase
        // finds a closed file with nothing in it but the engine's own tables.
        db::Database empty;
        empty.setDatabaseName(made);
        empty.createDatabase();
        empty.close();
    }
    EXPECT_TRUE(core::CreateCompanyDatabase(made, QString(), false))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dm->DBBaseData->isConnected());

    // The structure of a company made from the schema files, object by object.
    for (const char *sql :
         {"select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME not starting 'RDB$' and RDB$RELATION_NAME "
          "not starting 'MON$' and RDB$RELATION_NAME not starting 'SEC$'",
          "select count(*) from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
          "select count(*) from SYSTEMLOOKUPFIELDS", "select count(*) from SALESRULES"}) {
        const QString q = QString::fromLatin1(sql);
        // Both counts being zero would pass the comparison and prove nothing, so the current
        // company must have some of each first. It is the numbers that are compared, not the
        // definitions.
        EXPECT_GT(valueFrom(current, q).toInt(), 0) << sql;
        EXPECT_EQ(inMade(q).toInt(), valueFrom(current, q).toInt()) << sql;
    }
    // The database version is the program's, so it opens without an update.
    EXPECT_EQ(inMade(QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), core::kProgramDatabaseVersion);
    EXPECT_EQ(inMade(QStringLiteral("select COMPANYNAME from SYSTEMMASTER")).toString(),
              coretest::testCipher(QStringLiteral("Acme Ltd"), 0, false));
    EXPECT_GT(inMade(QStringLiteral("select count(*) from OUTPUTMASTER")).toInt(), 0);

    // Opened as the company: its lone administrator, without a password,
    // is signed in.
    ui::clearShownMessages();
    // From here on the new database is the program's company. The override has to be written
    // before the module is created again, as create connects to the company it names.
    writeOverride(made);
    dm = core::TdmModule::create();
    EXPECT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    // A silent start matters as much as the connection: a database that the program found fault
    // with would show here as a message.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(core::run().LoginRequired);
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(core::run().IsAdministrator);
}

} // namespace
