/*
 * Splits script text into statements and runs them on a Firebird attachment, and builds whole
 * databases from schema files on top of that. Control runs from createDatabaseFromSchema through
 * runSqlFile to runSqlScript, which parses the entire script before its first statement executes.
 * The scanner classes each statement: COMMIT, ROLLBACK and settings are dealt with in
 * runSqlScript, and the rest goes through executeStatement. There DDL gets its own transaction
 * while other statements share the script's data transaction. A DbError from a statement gains its
 * source and line in runSqlScript.
 */
#include "sqlscript.h"

#include "database.h"
#include "dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>

namespace db {

namespace {

// What the scanner is inside of at the current character. Terminators and comment openers count
// only in Normal; the other states just look for their own end.
enum class ScanState { Normal, String, Identifier, QuotedString, LineComment, BlockComment };

// Tells the start of a q'…' literal from an identifier that merely ends in q: the q counts only
// when the character before it fails this test.
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The closing delimiter of an alternative string literal q'<…>'.
QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

// Matched against trimmed text whose old terminator is already cut off. "SET TERM ^ ;" arrives as
// "SET TERM ^" and captures "^"; the new terminator may be several characters long but holds no
// whitespace.
const QRegularExpression &setTermPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^SET\s+TERM(?:INATOR)?\s+(\S+)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Anchored at both ends, so a longer form such as "COMMIT RETAIN" does not match and is classed as
// ordinary SQL.
const QRegularExpression &commitPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^COMMIT(?:\s+WORK)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &rollbackPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^ROLLBACK(?:\s+WORK)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Open at the end, since a value follows the setting's name, as in "SET NAMES UTF8". The dialect
// number is checked only when the script runs.
const QRegularExpression &settingPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^SET\s+(?:AUTODDL|NAMES|SQL\s+DIALECT)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &dialectPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^SET\s+SQL\s+DIALECT\s+(\d+)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

Firebird::IMaster *master()
{
    return Firebird::fb_get_master_interface();
}

// A server error in the data layer's own terms, its message prefixed.
DbError statusError(Firebird::IStatus *status, const QString &prefix)
{
    QVector<qint64> codes;
    const intptr_t *vector = status->getErrors();
    // The status vector is a run of tagged entries closed by isc_arg_end. A gds tag is followed by
    // one error code, a cstring tag by a length and a pointer, and other tags by one value.
    // Skipping the wrong number would make an argument be read as a tag.
    for (const intptr_t *p = vector; *p != isc_arg_end;) {
        const intptr_t argument = *p++;
        if (argument == isc_arg_gds)
            codes << qint64(*p++);
        else if (argument == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    // The buffer is zeroed and one byte less is offered to formatStatus, so the text stays
    // terminated even when the message is cut.
    char text[4096] = {};
    master()->getUtilInterface()->formatStatus(text, sizeof text - 1, status);
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(vector)));
    return DbError(classifyGdsCodes(codes), prefix + QString::fromUtf8(text).trimmed(), codes, sqlCode);
}

// One status object per statement; throws the server's error when set.
class Status {
public:
    // The wrapper records errors instead of throwing them, so each call that is given get() needs
    // a check() or failed() before its result is used. The status belongs to this object and is
    // disposed with it, which is why copying is disabled.
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check()
    {
        if (failed()) {
            throw statusError(&m_wrapper, QString());
        }
    }

private:
    Firebird::CheckStatusWrapper m_wrapper;
};

// Sends one statement as written, without the data layer's parameter parsing
// or statement cache: a script's text is not to be rewritten, and a cached
// statement would keep its tables in use for the DDL that follows it.
void executeStatement(Database &database, Transaction &dataTransaction, const QString &sql)
{
    Firebird::IAttachment *attachment = database.attachment();
    if (!attachment)
        throw UsageError(QStringLiteral("the database is not connected"));

    const QByteArray text = sql.toUtf8();
    Status status;
    // Prepared in SQL dialect 3, the only one runSqlScript lets a script ask for. The statement
    // type and output metadata are prefetched because the code below reads them to choose how to
    // execute.
    Firebird::IStatement *statement =
        attachment->prepare(status.get(), dataTransaction.handle(), unsigned(text.size()), text.constData(), 3,
                            Firebird::IStatement::PREPARE_PREFETCH_TYPE
                                | Firebird::IStatement::PREPARE_PREFETCH_OUTPUT_PARAMETERS);
    status.check();

    // A successful free() also gives up the interface, so release() is called only when free()
    // fails. It uses a status of its own, leaving the one that holds the statement's error
    // untouched.
    auto release = [&] {
        Status freeStatus;
        statement->free(freeStatus.get());
        if (freeStatus.failed())
            statement->release();
    };

    try {
        const unsigned type = statement->getType(status.get());
        status.check();
        switch (type) {
        case isc_info_sql_stmt_ddl: {
            // The DDL is committed before the next statement is prepared, so a CREATE TABLE can be
            // followed directly by an INSERT into that table. The script's data transaction stays
            // open meanwhile.
            Transaction ddl(&database);
            statement->execute(status.get(), ddl.handle(), nullptr, nullptr, nullptr, nullptr);
            if (status.failed()) {
                ddl.rollback();
                status.check();
            }
            ddl.commit();
            break;
        }
        case isc_info_sql_stmt_select:
        case isc_info_sql_stmt_select_for_upd: {
            // The query is opened and closed again without fetching a row; a script has nowhere to
            // show results. As with the statement, a successful close() gives up the cursor, and
            // release() is for the failing case.
            Firebird::IResultSet *cursor =
                statement->openCursor(status.get(), dataTransaction.handle(), nullptr, nullptr, nullptr, 0);
            status.check();
            cursor->close(status.get());
            if (status.failed()) {
                cursor->release();
                status.check();
            }
            break;
        }
        // These would end or start a transaction behind the back of the Transaction object that
        // runSqlScript tracks. Plain COMMIT and ROLLBACK never get here, because the parser gives
        // them their own kinds.
        case isc_info_sql_stmt_start_trans:
        case isc_info_sql_stmt_commit:
        case isc_info_sql_stmt_rollback:
            throw DbError(ErrorKind::Other,
                          QStringLiteral("only COMMIT and ROLLBACK may end the script's transaction"));
        default: {
            Firebird::IMessageMetadata *output = statement->getOutputMetadata(status.get());
            status.check();
            const unsigned count = output->getCount(status.get());
            status.check();
            // A statement that returns values, such as INSERT … RETURNING, needs a message buffer
            // of the length the metadata states. The values are dropped afterwards. With no output
            // columns, null is passed for both metadata and buffer.
            QByteArray buffer(int(output->getMessageLength(status.get())), '\0');
            status.check();
            statement->execute(status.get(), dataTransaction.handle(), nullptr, nullptr,
                               count ? output : nullptr, count ? buffer.data() : nullptr);
            output->release();
            status.check();
            break;
        }
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

QString firstLine(const QString &text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // Keeps the result within 120 characters: a line of 200 becomes its first 117 plus "...".
    if (line.size() > 120)
        line = line.left(117) + QStringLiteral("...");
    return line;
}

} // namespace

QVector<ScriptStatement> parseSqlScript(const QString &script)
{
    QVector<ScriptStatement> statements;
    QString terminator = QStringLiteral(";");
    const qsizetype length = script.size();

    qsizetype start = -1; // first character of the statement being read
    int startLine = 0;
    qsizetype countedTo = 0;
    int line = 1;
    auto lineAt = [&](qsizetype pos) {
        for (; countedTo < pos; ++countedTo) {
            if (script.at(countedTo) == QLatin1Char('\n'))
                ++line;
        }
        return line;
    };

    // Closes the statement that ends just before this position. With no statement begun it does
    // nothing, so a stray ";;" or a trailing comment adds no entry. SET TERM takes effect here and
    // is swallowed, which makes the new terminator valid from the very next character.
    auto finish = [&](qsizetype end) {
        if (start < 0)
            return;
        ScriptStatement statement;
        statement.text = script.mid(start, end - start).trimmed();
        statement.line = startLine;
        start = -1;
        const QRegularExpressionMatch term = setTermPattern().match(statement.text);
        if (term.hasMatch()) {
            terminator = term.captured(1);
            return;
        }
        if (commitPattern().match(statement.text).hasMatch())
            statement.kind = ScriptStatement::Kind::Commit;
        else if (rollbackPattern().match(statement.text).hasMatch())
            statement.kind = ScriptStatement::Kind::Rollback;
        else if (settingPattern().match(statement.text).hasMatch())
            statement.kind = ScriptStatement::Kind::Setting;
        statements.append(statement);
    };

    ScanState state = ScanState::Normal;
    QChar quoteClose;
    qsizetype i = 0;
    while (i < length) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < length ? script.at(i + 1) : QChar();
        switch (state) {
        case ScanState::Normal:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = ScanState::LineComment;
                i += 2;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = ScanState::BlockComment;
                i += 2;
                continue;
            }
            // Tested ahead of the start of a statement, so a terminator on its own never begins
            // one. While the terminator is "^", a ";" inside a procedure body falls through as
            // ordinary text.
            if (QStringView(script).sliced(i).startsWith(terminator)) {
                // finish() may set a new terminator; step over the old one.
                const qsizetype used = terminator.size();
                finish(i);
                i += used;
                continue;
            }
            if (c.isSpace()) {
                ++i;
                continue;
            }
            // Reached only for a non-blank character outside comments, so leading comments affect
            // neither the text nor the line. Once start is set, later comments stay in, because
            // finish() cuts the text straight from the script.
            if (start < 0) {
                start = i;
                startLine = lineAt(i);
            }
            if (c == QLatin1Char('\'')) {
                state = ScanState::String;
            } else if (c == QLatin1Char('"')) {
                state = ScanState::Identifier;
            } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'')
                       && i + 2 < length && (i == 0 || !isIdentifierChar(script.at(i - 1)))) {
                // For q'{it's}' the closer becomes "}", and the scan resumes after the three
                // characters q'{. The lone quote in "it's" then ends nothing; only "}'" does.
                quoteClose = closingDelimiter(script.at(i + 2));
                state = ScanState::QuotedString;
                i += 3;
                continue;
            }
            ++i;
            continue;
        case ScanState::String:
        case ScanState::Identifier: {
            const QChar quote = state == ScanState::String ? QLatin1Char('\'') : QLatin1Char('"');
            if (c == quote) {
                // A doubled quote is an escaped one: in 'it''s' both middle quotes are stepped
                // over together and the literal goes on.
                if (next == quote) {
                    i += 2;
                    continue;
                }
                state = ScanState::Normal;
            }
            ++i;
            continue;
        }
        case ScanState::QuotedString:
            if (c == quoteClose && next == QLatin1Char('\'')) {
                state = ScanState::Normal;
                i += 2;
                continue;
            }
            ++i;
            continue;
        case ScanState::LineComment:
            if (c == QLatin1Char('\n'))
                state = ScanState::Normal;
            ++i;
            continue;
        case ScanState::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = ScanState::Normal;
                i += 2;
                continue;
            }
            ++i;
            continue;
        }
    }
    // A last statement without its terminator still runs, as isql runs it.
    finish(length);
    return statements;
}

QStringList splitSqlScript(const QString &script)
{
    QStringList texts;
    for (const ScriptStatement &statement : parseSqlScript(script)) {
        if (statement.kind != ScriptStatement::Kind::Setting)
            texts << statement.text;
    }
    return texts;
}

void runSqlScript(Database &database, const QString &script, const QString &sourceName)
{
    const QString source = sourceName.isEmpty() ? QStringLiteral("script") : sourceName;
    TransactionParams params;
    params.wait = true;
    // One transaction object serves the whole script and is used again after each COMMIT or
    // ROLLBACK.
    Transaction data(&database, params);

    for (const ScriptStatement &statement : parseSqlScript(script)) {
        const QString where = QStringLiteral("%1:%2: ").arg(source).arg(statement.line);
        try {
            switch (statement.kind) {
            case ScriptStatement::Kind::Commit:
                // A COMMIT with no transaction open, for instance right after another COMMIT, is
                // skipped.
                if (data.inTransaction())
                    data.commit();
                break;
            case ScriptStatement::Kind::Rollback:
                if (data.inTransaction())
                    data.rollback();
                break;
            case ScriptStatement::Kind::Setting: {
                // Every attachment is UTF-8 and DDL always commits at once,
                // so SET NAMES and SET AUTODDL change nothing here.
                const QRegularExpressionMatch dialect = dialectPattern().match(statement.text);
                if (dialect.hasMatch() && dialect.captured(1) != QLatin1String("3"))
                    throw DbError(ErrorKind::Other, QStringLiteral("only SQL dialect 3 is supported"));
                break;
            }
            case ScriptStatement::Kind::Sql:
                executeStatement(database, data, statement.text);
                break;
            }
        } catch (const DbError &error) {
            // Undoes only the data work since the last COMMIT; DDL that has already run was
            // committed separately and stays.
            if (data.inTransaction()) {
                try {
                    data.rollback();
                } catch (const DbError &) {
                    // The statement's own error is the one to report.
                }
            }
            // Rebuilt with the same kind, gds codes and SQL code, so callers can still tell errors
            // apart; only the message gains the location, such as "01_tables.sql:42: ".
            throw DbError(error.kind(),
                          where + error.message() + QStringLiteral("\n  in: ") + firstLine(statement.text),
                          error.gdsCodes(), error.sqlCode());
        }
    }
    if (data.inTransaction())
        data.commit();
}

void runSqlFile(Database &database, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(ErrorKind::Other, QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    QString script = QString::fromUtf8(file.readAll());
    // A byte order mark left in front would count as the first character of the first statement,
    // and a SET TERM or COMMIT there would no longer match its pattern.
    if (script.startsWith(QChar(0xFEFF)))
        script.remove(0, 1);
    runSqlScript(database, script, QFileInfo(path).fileName());
}

QStringList schemaFiles(const QString &schemaDir)
{
    const QDir dir(schemaDir);
    // Only the numbered files: the version steps for older databases
    // ("DBUpdate.sql") lie beside them and are no part of a new one.
    QStringList names = dir.entryList({QStringLiteral("[0-9][0-9]_*.sql")}, QDir::Files);
    // Plain code-unit order, the order a shell gives under LC_ALL=C.
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString &name : names)
        paths << dir.absoluteFilePath(name);
    return paths;
}

void createDatabaseFromSchema(const QString &path, const QString &schemaDir, const QStringList &extraFiles,
                              const std::function<void(const QString &file)> &progress, bool forcedWrites)
{
    // Looked up before anything is created, so a wrong directory fails without leaving a database
    // file.
    const QStringList files = schemaFiles(schemaDir);
    if (files.isEmpty())
        throw DbError(ErrorKind::Other, QStringLiteral("%1: no schema files (*.sql)").arg(schemaDir));

    Database database;
    database.setDatabaseName(path);
    // Every DDL statement commits; with synchronous writes each commit
    // waits for the disk, which makes a new database take a minute. The
    // file is built without them and they are switched on once it is whole
    // (a half-made file is dropped anyway).
    database.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=0")});
    database.createDatabase();
    try {
        // The extra files run after the schema, in the order given and unsorted. Each file is a
        // separate script: its terminator starts as ";" again and its data is committed at its
        // end.
        for (const QString &file : files + extraFiles) {
            if (progress)
                progress(file);
            runSqlFile(database, file);
        }
    } catch (...) {
        try {
            database.dropDatabase();
        } catch (...) {
            // The caller still gets the error that stopped the build.
        }
        throw;
    }
    // From here on the database is complete, and an error in closing or reopening it no longer
    // drops it.
    database.close();
    if (forcedWrites) {
        database.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=1")});
        database.open();
        database.close();
    }
}

} // namespace db
