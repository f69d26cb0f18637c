// The SQL-script runner: how scripts are split, and how statements,
// commits and errors are carried out on a real database.

#include "platform/db/dberror.h"
#include "platform/db/sqlscript.h"
#include "schematestdb.h"
#include "support/testdb.h"

#include <QFile>
#include <gtest/gtest.h>

using db::ScriptStatement;
using schematest::TestDb;

namespace {

// One row of the split table. The expected texts are compared exactly and in order: the terminator
// is gone from each, comments around a statement are cut off, and line breaks and comments inside
// it stay as written.
struct SplitCase {
    const char *name;
    QString script;
    QStringList statements;
};

// The rows go through splitSqlScript, which returns bare texts. SET TERM and the isql settings
// therefore leave no trace in the expected lists, while a commit does, with its own wording kept
// ("commit work").
const SplitCase splitCases[] = {
    {"two statements on two lines",
     QStringLiteral("create table A (X integer);\ninsert into A values (1);\n"),
     {QStringLiteral("create table A (X integer)"), QStringLiteral("insert into A values (1)")}},
    {"terminator inside a string",
     QStringLiteral("insert into A values ('x;y');"),
     {QStringLiteral("insert into A values ('x;y')")}},
    {"doubled quote keeps the string open",
     QStringLiteral("insert into A values ('it''s; fine');select 1 from rdb$database;"),
     {QStringLiteral("insert into A values ('it''s; fine')"), QStringLiteral("select 1 from rdb$database")}},
    {"terminator inside a quoted identifier",
     QStringLiteral("select \"a;\"\"b\" from T;"),
     {QStringLiteral("select \"a;\"\"b\" from T")}},
    {"line comments, with a quote and a terminator in them",
     QStringLiteral("-- it's; not a statement\nselect 1 from rdb$database; -- after; it\n"),
     {QStringLiteral("select 1 from rdb$database")}},
    {"block comments before and inside a statement",
     QStringLiteral("/* a; 'b */ select 1 /* ; */ from rdb$database;"),
     {QStringLiteral("select 1 /* ; */ from rdb$database")}},
    {"SET TERM around a procedure body",
     QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE P AS\nDECLARE X INTEGER;\nBEGIN X = 1; END^\n"
                    "SET TERM ; ^\nselect 1 from rdb$database;"),
     {QStringLiteral("CREATE PROCEDURE P AS\nDECLARE X INTEGER;\nBEGIN X = 1; END"),
      QStringLiteral("select 1 from rdb$database")}},
    {"the block terminator inside a string of the body",
     QStringLiteral("SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.S = '^'; END^\nSET TERM ; ^"),
     {QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.S = '^'; END")}},
    {"lower-case set term with a two-character terminator",
     QStringLiteral("set term !! ;\nexecute block as begin end!!\nset term ;!!\ncommit;"),
     {QStringLiteral("execute block as begin end"), QStringLiteral("commit")}},
    {"empty statements are dropped",
     QStringLiteral(";;  ;\nselect 1 from rdb$database;;"),
     {QStringLiteral("select 1 from rdb$database")}},
    {"a last statement without terminator still counts",
     QStringLiteral("select 1 from rdb$database;\nselect 2 from rdb$database\n"),
     {QStringLiteral("select 1 from rdb$database"), QStringLiteral("select 2 from rdb$database")}},
    {"alternative string literal",
     QStringLiteral("insert into A values (q'{a;'b}');"),
     {QStringLiteral("insert into A values (q'{a;'b}')")}},
    {"isql settings are left out, commits stay",
     QStringLiteral("SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET AUTODDL ON;\ncommit work;"),
     {QStringLiteral("commit work")}},
    {"a script of comments only",
     QStringLiteral("-- nothing\n/* at all; */\n"),
     {}},
};

} // namespace

TEST(SqlScriptSplit, Cases)
{
    for (const SplitCase &c : splitCases) {
        // All rows share one comparison line, so the name in the trace is what tells which row
        // failed. EXPECT lets the rows after it still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::splitSqlScript(c.script), c.statements);
    }
}

// Unlike the split above, parseSqlScript also gives the kind and the line of each statement. Lines
// count from 1 and name the line where the statement's own first word stands.
TEST(SqlScriptSplit, KindsAndLines)
{
    const QString script = QStringLiteral("-- header\n"
                                          "\n"
                                          "create table A (X integer);\n"
                                          "/* note */ insert into A\n"
                                          "  values (1);\n"
                                          "COMMIT WORK;\n"
                                          "SET TERM ^ ;\n"
                                          "rollback^\n"
                                          "set sql dialect 3^\n");
    const QVector<ScriptStatement> statements = db::parseSqlScript(script);
    ASSERT_EQ(statements.size(), 5);
    EXPECT_EQ(statements[0].kind, ScriptStatement::Kind::Sql);
    EXPECT_EQ(statements[0].line, 3);
    EXPECT_EQ(statements[1].kind, ScriptStatement::Kind::Sql);
    EXPECT_EQ(statements[1].line, 4);
    EXPECT_EQ(statements[1].text, QStringLiteral("insert into A\n  values (1)"));
    EXPECT_EQ(statements[2].kind, ScriptStatement::Kind::Commit);
    EXPECT_EQ(statements[2].line, 6);
    EXPECT_EQ(statements[3].kind, ScriptStatement::Kind::Rollback);
    EXPECT_EQ(statements[3].line, 8);
    // A setting is kept here with a kind of its own, although splitSqlScript drops it, so the
    // runner can still look at the dialect asked for.
    EXPECT_EQ(statements[4].kind, ScriptStatement::Kind::Setting);
}

// DDL is committed at once, so the data statements after it find the new
// table; COMMIT keeps what came before it; a failing statement rolls back
// the uncommitted rest and is named by source and line.
TEST(SqlScriptRun, CommitsAndReportsTheFailingLine)
{
    const QString path = testsupport::freshCompanyDatabase();
    const QString script = QStringLiteral("create table T1 (A integer);\n"
                                          "insert into T1 values (1);\n"
                                          "commit;\n"
                                          "insert into T1 values (2);\n"
                                          "\n"
                                          "insert into NOSUCHTABLE values (3);\n");
    {
        // The block ends this attachment before the check opens another one, so the check can see
        // nothing but what was committed.
        TestDb target(path);
        try {
            db::runSqlScript(target.database, script, QStringLiteral("test.sql"));
            // Reached when nothing was thrown. FAIL leaves the test at once, so the table is not
            // read after a run that went wrong this way.
            FAIL() << "the script should have failed";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("test.sql:6: "))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("NOSUCHTABLE"))) << error.message().toStdString();
        }
    }
    TestDb check(path);
    EXPECT_EQ(check.column(QStringLiteral("select A from T1 order by A")), QStringList{QStringLiteral("1")});
}

// Without a COMMIT the data is committed at the end; a table can be altered
// after rows went into it in the same script; a procedure body in SET TERM
// runs; text is UTF-8 and a file's byte-order mark is no statement.
TEST(SqlScriptRun, FileWithProcedureAlterAndUtf8)
{
    const QString path = testsupport::freshCompanyDatabase();
    const QString file = testsupport::scratchDir() + QStringLiteral("/script.sql");
    {
        // The block closes the file, and so writes out its buffer, before runSqlFile opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The byte-order mark must stay a literal of its own: joined to the next one, the "c" of
        // "create" would be read as another hex digit of \xBF. In the second row \xAC is ended by
        // the semicolon, which also puts a terminator inside an SQL string.
        out.write("\xEF\xBB\xBF"
                  "create table T2 (A integer, S varchar(10));\n"
                  "insert into T2 (A, S) values (1, '\xE2\x82\xAC; 5');\n"
                  "alter table T2 add B integer;\n"
                  "update T2 set B = 2;\n"
                  "SET TERM ^ ;\n"
                  "create procedure DOUBLE_IT (X integer) returns (Y integer) as\n"
                  "begin\n"
                  "  Y = X * 2; -- a comment; with a terminator\n"
                  "  suspend;\n"
                  "end^\n"
                  "SET TERM ; ^\n"
                  "insert into T2 (A, S, B) select Y, 'x', 3 from DOUBLE_IT(21);\n");
    }
    {
        TestDb target(path);
        db::runSqlFile(target.database, file);
    }
    TestDb check(path);
    // The update gave the first row B = 2. The second row came after it with its own 3, and its A
    // is 21 doubled by the procedure, so the row also proves that the procedure's body arrived
    // whole.
    EXPECT_EQ(check.column(QStringLiteral("select A || ':' || S || ':' || B from T2 order by A")),
              (QStringList{QString::fromUtf8("1:\xE2\x82\xAC; 5:2"), QStringLiteral("42:x:3")}));
}

TEST(SqlScriptRun, RefusesAnotherDialect)
{
    TestDb target(testsupport::freshCompanyDatabase());
    try {
        // The setting is the script's single statement, so the error has to come from the dialect
        // line itself and not from a later statement failing.
        db::runSqlScript(target.database, QStringLiteral("SET SQL DIALECT 1;\n"), QStringLiteral("old.sql"));
        FAIL() << "dialect 1 should be refused";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("old.sql:1: "))) << error.message().toStdString();
    }
}
