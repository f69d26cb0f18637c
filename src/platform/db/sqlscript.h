#pragma once
// Runs SQL script files as isql does: statements end with the current
// terminator, "SET TERM x ;" changes it, "COMMIT;" commits, comments are
// skipped. DDL runs in autocommitted transactions so later statements see
// earlier objects.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace db {

class Database;

// One statement of a script, as the splitter found it.
struct ScriptStatement {
    enum class Kind {
        Sql,      // sent to the server
        Commit,   // COMMIT [WORK]: commits the script's data transaction
        Rollback, // ROLLBACK [WORK]: rolls it back
        Setting   // SET AUTODDL / SET NAMES / SET SQL DIALECT: isql settings
    };
    Kind kind = Kind::Sql;
    QString text; // without the terminator, trimmed
    int line = 0; // 1-based line of the statement's first character
};

// Splits a script into its statements: the current terminator ends a
// statement unless it stands in a string literal ('…' with doubled quotes,
// q'{…}'), a quoted identifier or a comment (-- and /* */); "SET TERM x"
// changes the terminator. SET TERM statements are not returned; leading
// comments are not part of a statement's text, comments inside it are.
QVector<ScriptStatement> parseSqlScript(const QString &script);

// The texts of the statements that do something (SQL, COMMIT, ROLLBACK):
// SET TERM and the isql settings are left out.
QStringList splitSqlScript(const QString &script);

// Executes every statement of the script. DDL is committed at once in a
// transaction of its own; other statements run in one data transaction that
// COMMIT commits and that is committed at the end. A script may only ask for
// dialect 3. On a failing statement the data transaction is rolled back and
// DbError is thrown whose message starts with "<source>:<line>: " (source
// is "script" when no name is given) and names the statement's first line.
void runSqlScript(Database &database, const QString &script, const QString &sourceName = QString());
// The same for a UTF-8 file; the source named in errors is the file's name.
void runSqlFile(Database &database, const QString &path);

// The numbered "NN_*.sql" files of schemaDir in file-name order.
QStringList schemaFiles(const QString &schemaDir);

// Creates a new database file at path (dialect 3, UTF8) and runs every
// "NN_*.sql" file of schemaDir in file-name order, then each of extraFiles;
// progress is told each file before it runs. On failure the half-made
// database is dropped and the error is thrown on. Without forcedWrites
// the file keeps writing without waiting for the disk (for throw-away
// databases such as the tests' template; a company's file always has them).
void createDatabaseFromSchema(const QString &path, const QString &schemaDir,
                              const QStringList &extraFiles = {},
                              const std::function<void(const QString &file)> &progress = {},
                              bool forcedWrites = true);

} // namespace db
