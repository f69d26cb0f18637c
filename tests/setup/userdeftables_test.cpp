// User-defined tables: the names allowed through the keyboard and through a
// file, the statements of definition rows, a table created with its
// columns in one transaction, the definitions file and the edit view.
#include "setuptest.h"

#include "core/workstation.h"
#include "platform/db/dberror.h"
#include "platform/db/verstream.h"
#include "setup/customisation/userdeftables.h"

#include <QTemporaryDir>

namespace {

using setup::FieldDefinition;

// The tests that need a database use this fixture. The UserDefTablesRules tests are plain TEST
// cases, because the rules they check work on strings and rows alone.
class UserDefTablesTest : public setuptest::SetupTest {
protected:
    db::Database &database() const { return *core::dmModule()->IBDatabase; }

    // Writes a definitions file straight through the stream writer instead of
    // WriteDefinitionsFile, so a test can store names, types and domains the reader has to refuse.
    // Writing the same name again replaces the earlier content, since WriteOnly truncates the
    // file.
    QString writeFile(const QString &name, const QList<QVariantList> &records)
    {
        db::VerTable t;
        // The values of a record must follow this field order: name, type, size, domain.
        t.fields = {{QStringLiteral("FieldName"), db::vertype::Text, 31},
                    {QStringLiteral("FieldType"), db::vertype::Text, 31},
                    {QStringLiteral("FieldSize"), db::vertype::Integer, 4},
                    {QStringLiteral("FieldDomain"), db::vertype::Text, 31}};
        t.records = records;
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The local QFile flushes and closes when the function returns, so the caller can hand the
        // path to the reader at once.
        f.write(db::writeVerStream(t));
        return path;
    }

    // GoogleTest builds a new fixture object for a test, so its files go with it and do not reach
    // the next one.
    QTemporaryDir dir;
};

TEST(UserDefTablesRules, TypedNamesKeepALetterFirstAndLettersOrDigitsAfter)
{
    // The filter repairs the text instead of reporting an error: "1" leaves nothing because a
    // digit may not come first, "AB_" loses the underscore, and "a" comes back in upper case.
    const struct {
        const char *typed, *kept;
    } cases[] = {{"1", ""}, {"A-", "A"}, {"a", "A"}, {"A1", "A1"}, {"AB_", "AB"}, {"-", ""}, {"QTY9", "QTY9"}};
    for (const auto &c : cases)
        EXPECT_EQ(setup::FilterTypedName(QLatin1String(c.typed)), QLatin1String(c.kept)) << c.typed;
    EXPECT_TRUE(setup::IsValidUserTableName(QStringLiteral("ORDERS2")));
    // A table name of 21 characters is refused while a column name of 31 passes, so the two kinds
    // of name have separate length limits.
    EXPECT_FALSE(setup::IsValidUserTableName(QStringLiteral("A23456789012345678901"))); // 21
    EXPECT_TRUE(setup::IsValidUserColumnName(QStringLiteral("A234567890123456789012345678901"))); // 31
    // Names end up inside DDL text between double quotes, where a quote as in A"B would close the
    // identifier early. Lower case is refused here, not converted, so a caller has to normalise
    // first.
    for (const char *bad : {"X;DROP", "1A", "", "A B", "a", "A\"B"})
        EXPECT_FALSE(setup::IsValidUserColumnName(QLatin1String(bad))) << bad;
}

TEST(UserDefTablesRules, RowsTakeTheirDefaultsAndMakeTheirStatements)
{
    // The row is changed in place and the returned text is the complaint, empty when the row is
    // acceptable. With no type and size given it becomes VARCHAR of 20.
    FieldDefinition plain{QStringLiteral("notes"), QString(), 0, QString()};
    EXPECT_EQ(setup::NormaliseFieldDefinition(plain), QString());
    EXPECT_EQ(plain.FieldName, QStringLiteral("NOTES"));
    EXPECT_EQ(plain.FieldType, QStringLiteral("VARCHAR"));
    EXPECT_EQ(plain.FieldSize, 20);
    // A domain brings its own type, so the INTEGER and the 5 given beside it are cleared.
    FieldDefinition domain{QStringLiteral("FLAG"), QStringLiteral("INTEGER"), 5, QStringLiteral("BOOLEAN_INT")};
    setup::NormaliseFieldDefinition(domain);
    EXPECT_EQ(domain.FieldType, QString());
    EXPECT_EQ(domain.FieldSize, 0);
    // A name made of blanks counts as no name.
    FieldDefinition blank{QStringLiteral("  "), QStringLiteral("DATE"), 0, QString()};
    EXPECT_EQ(setup::NormaliseFieldDefinition(blank), QStringLiteral("Please enter a Name"));

    const QString t = QStringLiteral("TVNDEF_JOBS");
    const struct {
        FieldDefinition row;
        // True asks for an ADD, false for an ALTER COLUMN with TYPE.
        bool isNew;
        // Empty means there is nothing to run, as for a BLOB column that already exists and for
        // the key column SYSUNIQUEID.
        const char *statement;
    } cases[] = {
        {{QStringLiteral("NOTES"), QStringLiteral("VARCHAR"), 40, {}}, true, "ALTER TABLE \"TVNDEF_JOBS\" ADD \"NOTES\" VARCHAR(40)"},
        {{QStringLiteral("NOTES"), QStringLiteral("VARCHAR"), 60, {}}, false,
         "ALTER TABLE \"TVNDEF_JOBS\" ALTER COLUMN \"NOTES\" TYPE VARCHAR(60)"},
        {{QStringLiteral("DONE"), QStringLiteral("BOOLEAN"), 0, {}}, true, "ALTER TABLE \"TVNDEF_JOBS\" ADD \"DONE\" T_BOOLEAN_INT"},
        {{QStringLiteral("BODY"), QStringLiteral("BLOB"), 0, {}}, true,
         "ALTER TABLE \"TVNDEF_JOBS\" ADD \"BODY\" BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
        {{QStringLiteral("BODY"), QStringLiteral("BLOB"), 0, {}}, false, ""},
        {{QStringLiteral("QTY"), QStringLiteral("INTEGER"), 0, {}}, false,
         "ALTER TABLE \"TVNDEF_JOBS\" ALTER COLUMN \"QTY\" TYPE INTEGER"},
        {{QStringLiteral("FLAG"), {}, 0, QStringLiteral("BOOLEAN_INT")}, true, "ALTER TABLE \"TVNDEF_JOBS\" ADD \"FLAG\" \"BOOLEAN_INT\""},
        {{QStringLiteral("SYSUNIQUEID"), QStringLiteral("INTEGER"), 0, {}}, true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setup::FieldDefinitionStatement(t, c.row, c.isNew), QLatin1String(c.statement)) << c.statement;
    // HEADERSYSUNIQUEID is reserved like the key, so asking to drop it gives no statement.
    EXPECT_EQ(setup::DropColumnStatement(t, QStringLiteral("HEADERSYSUNIQUEID")), QString());
    EXPECT_EQ(setup::DropColumnStatement(t, QStringLiteral("QTY")), QStringLiteral("ALTER TABLE \"TVNDEF_JOBS\" DROP \"QTY\""));
}

TEST_F(UserDefTablesTest, ATableIsCreatedWithItsColumnsOrNotAtAll)
{
    // The name is passed without its prefix; the table is then found as TVNDEF_JOBS.
    setup::CreateUserDefinedTable(database(), QStringLiteral("JOBS"),
                                  {{QStringLiteral("NOTES"), {}, 0, {}},
                                   {QStringLiteral("QTY"), QStringLiteral("INTEGER"), 0, {}},
                                   {QStringLiteral("DONE"), QStringLiteral("BOOLEAN"), 0, {}},
                                   {QStringLiteral("FLAG"), {}, 0, QStringLiteral("BOOLEAN_INT")}});
    // Four rows come back although the table also has the key and audit columns read further down:
    // the reader leaves those out.
    const QList<FieldDefinition> read = setup::ReadUserTableDefinitions(database(), QStringLiteral("TVNDEF_JOBS"));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read.at(0).FieldName, QStringLiteral("NOTES"));
    EXPECT_EQ(read.at(0).FieldType, QStringLiteral("VARCHAR"));
    EXPECT_EQ(read.at(0).FieldSize, 20);
    EXPECT_EQ(read.at(1).FieldType, QStringLiteral("INTEGER"));
    EXPECT_EQ(read.at(1).FieldDomain, QString());
    // The definition statement turns BOOLEAN into the domain T_BOOLEAN_INT, so the reader has to
    // translate it back into the type. FLAG named its domain itself and gets it back as a domain.
    EXPECT_EQ(read.at(2).FieldType, QStringLiteral("BOOLEAN"));
    EXPECT_EQ(read.at(3).FieldDomain, QStringLiteral("BOOLEAN_INT"));
    // The trigger fills the key and the audit columns.
    exec(QStringLiteral("insert into TVNDEF_JOBS (NOTES) values ('x')"));
    EXPECT_GT(committed(QStringLiteral("select SYSUNIQUEID from TVNDEF_JOBS")).toLongLong(), 0);
    EXPECT_FALSE(committed(QStringLiteral("select SYSUSERCREATED from TVNDEF_JOBS")).toString().isEmpty());

    // A column the database refuses (a second NOTES) undoes the table too.
    EXPECT_THROW(setup::CreateUserDefinedTable(database(), QStringLiteral("TWICE"),
                                               {{QStringLiteral("NOTES"), {}, 0, {}}, {QStringLiteral("NOTES"), {}, 0, {}}}),
                 db::DbError);
    EXPECT_FALSE(core::TableExists(QStringLiteral("TVNDEF_TWICE")));
    // A name or domain that may not reach a statement: nothing runs.
    EXPECT_THROW(setup::CreateUserDefinedTable(database(), QStringLiteral("BAD;X"), {}), db::UsageError);
    // The table name is acceptable here, so the refusal comes from the unknown domain. UsageError
    // marks a refusal by the program's own check, DbError above one by the database.
    EXPECT_THROW(setup::CreateUserDefinedTable(database(), QStringLiteral("OK"),
                                               {{QStringLiteral("A"), {}, 0, QStringLiteral("NO_SUCH_DOMAIN")}}),
                 db::UsageError);
    EXPECT_FALSE(core::TableExists(QStringLiteral("TVNDEF_OK")));
}

TEST_F(UserDefTablesTest, DefinitionsFilesAreCheckedWholeBeforeAnythingIsMade)
{
    const QString good = dir.filePath(QStringLiteral("TVNDEF_JOBS.dat"));
    // The good file makes the round trip through the real writer and reader, one row with a type
    // and size and one with a domain.
    setup::WriteDefinitionsFile(good, {{QStringLiteral("NOTES"), QStringLiteral("VARCHAR"), 40, {}},
                                       {QStringLiteral("FLAG"), {}, 0, QStringLiteral("BOOLEAN_INT")}});
    const QList<FieldDefinition> rows = setup::ReadDefinitionsFile(database(), good);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).FieldSize, 40);
    EXPECT_EQ(rows.at(1).FieldDomain, QStringLiteral("BOOLEAN_INT"));

    const struct {
        QVariantList record;
        const char *why;
    } bad[] = {
        {{QStringLiteral("X;DROP"), QStringLiteral("VARCHAR"), 10, {}}, "name"},
        {{QStringLiteral("A"), QStringLiteral("VARCHAR(1)); DROP TABLE X"), 10, {}}, "type"},
        {{QStringLiteral("A"), {}, 0, QStringLiteral("RDB$X\" INTEGER")}, "domain"},
    };
    for (const auto &b : bad) {
        // A valid row stands before the bad one, so a reader that checked just the first record
        // would fail this test. The throw also means the caller does not get FIRST on its own.
        const QString path =
            writeFile(QStringLiteral("TVNDEF_BAD.dat"), {{QStringLiteral("FIRST"), QStringLiteral("INTEGER"), {}, {}}, b.record});
        EXPECT_THROW(setup::ReadDefinitionsFile(database(), path), db::UsageError) << b.why;
    }
}

TEST(UserDefTablesRules, EditViewSelectsNameTheirCaptions)
{
    // The three rows cover the alias rules: a space becomes an underscore, an empty caption gives
    // no alias, and a double quote is doubled, so Say "hi" is written as "Say_""hi""". The key
    // column is appended last.
    const QList<setup::EditViewCaption> rows{{QStringLiteral("UNITPRICE"), QStringLiteral("Unit Price")},
                                             {QStringLiteral("QTY"), QString()},
                                             {QStringLiteral("NOTE"), QStringLiteral("Say \"hi\"")}};
    EXPECT_EQ(setup::EditViewSelect(rows, QStringLiteral("SYSUNIQUEID"), QStringLiteral("TVNDEF_JOBS")),
              QStringLiteral("Select UNITPRICE as \"Unit_Price\", QTY, NOTE as \"Say_\"\"hi\"\"\", SYSUNIQUEID from TVNDEF_JOBS"));
}

TEST_F(UserDefTablesTest, AnEditViewIsATypeFiveOutputWithLinesOnlyWhenGiven)
{
    setup::CreateUserDefinedTable(database(), QStringLiteral("JOBS"), {{QStringLiteral("UNITPRICE"), QStringLiteral("DOUBLE PRECISION"), 0, {}}});
    setup::EditViewDefinition view;
    view.Name = QStringLiteral("Jobs View");
    view.Title = QStringLiteral("Jobs");
    view.Table = QStringLiteral("TVNDEF_JOBS");
    view.HeaderCaptions = {{QStringLiteral("UNITPRICE"), QStringLiteral("Unit Price")}};
    setup::InsertEditViewOutput(database(), view);
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTTYPE from OUTPUTMASTER where OUTPUTNAME='Jobs View'")).toInt(), 5);
    EXPECT_EQ(committed(QStringLiteral("select MASTERSQL from OUTPUTMASTER where OUTPUTNAME='Jobs View'")).toString(),
              QStringLiteral("Select UNITPRICE as \"Unit_Price\", SYSUNIQUEID from TVNDEF_JOBS"));
    // The query selects the constant 1, so a valid value shows that a row with a null DETAILSQL1
    // was found.
    EXPECT_TRUE(committed(QStringLiteral("select 1 from OUTPUTMASTER where OUTPUTNAME='Jobs View' and DETAILSQL1 is null")).isValid());
    // The same definition is used again with a lines table added, so the detail statement can be
    // traced to these settings. It ends with HEADERSYSUNIQUEID after the key, which the header
    // statement does not have.
    view.Name = QStringLiteral("Lines View");
    view.LinesTable = QStringLiteral("TVNDEF_JOBS");
    view.LineCaptions = {{QStringLiteral("UNITPRICE"), QString()}};
    setup::InsertEditViewOutput(database(), view);
    EXPECT_EQ(committed(QStringLiteral("select DETAILSQL1 from OUTPUTMASTER where OUTPUTNAME='Lines View'")).toString(),
              QStringLiteral("Select UNITPRICE, SYSUNIQUEID,HEADERSYSUNIQUEID from TVNDEF_JOBS"));
}

} // namespace
