/*
 * Fills the function table with the scripts' database functions and gives the two read functions
 * behind GetSQLResult and SQLToStringListText. A SELECT written by a script runs inside a
 * ScriptRead, which holds its own read-only transaction from construction to destruction. The
 * look-ups by key share one wrapper that checks the names, reads through core and then traces the
 * answer. Writes that are to stay go on the transaction of the calling host, so they need a
 * running script. In a test run ExecuteSQL is only traced, while the SELECT reads still run.
 */
#include "tablefunctions.h"
#include "scriptfunctions.h"

#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/sqlbuilders.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace scripting {

namespace {

// A read of the statement the script wrote: nothing it says can write.
struct ScriptRead {
    // The order of these members counts: they are built from top to bottom, each using the one
    // before, and destroyed in reverse, so the query is gone before its transaction.
    db::Database &database = core::companyDatabase();
    db::Transaction transaction{&database, readOnly()};
    db::Query query;

    explicit ScriptRead(const QString &SQL) : query(&database, SQL, &transaction)
    {
        transaction.start();
        // The kind is tested before execute, so a statement that is no SELECT is refused without
        // having run. The throw leaves the constructor, so the destructor below does not run, only
        // those of the members.
        if (query.statementKind() != db::StatementKind::Select)
            throw db::UsageError(core::kOnlySelect);
        query.execute();
    }
    ~ScriptRead()
    {
        // A destructor is noexcept by default, so an exception escaping from close or commit would
        // end the program. The query is closed first because it reads on the transaction being
        // committed.
        try {
            query.close();
            transaction.commit();
        } catch (const std::exception &) {
            // A read has nothing to lose.
        }
    }
    static db::TransactionParams readOnly()
    {
        db::TransactionParams p = db::TransactionParams::read();
        p.readOnly = true;
        return p;
    }
};

// The ORDER BY clause of a statement, when it asks for a value function.
QString valueFunctionClause(const QString &SQL)
{
    // The search runs on a lower-case copy, but the clause is cut from the original, so the
    // option's value keeps its case. The last ORDER BY is taken, which passes over one in an
    // earlier subquery. The 8 is the length of "order by": "select A from T order by
    // function=Encrypt" gives " function=Encrypt".
    const qsizetype at = SQL.toLower().lastIndexOf(QLatin1String("order by"));
    if (at < 0)
        return QString();
    const QString clause = SQL.mid(at + 8);
    return clause.toLower().contains(QLatin1String("function=")) ? clause : QString();
}

// Table and column names reach the statement only when the schema has them.
void checkNames(const QString &Table, const QString &Field, const QString &KeyField)
{
    core::CheckColumnName(Table, Field);
    core::CheckColumnName(Table, KeyField);
}

// The transaction the calling host's writers use.
db::Transaction *scriptTransaction()
{
    const ScriptHostContext *h = callingHostContext();
    // Writers get an exception here rather than a null transaction when no host is calling.
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return h->Transaction;
}

script::Value dateValue(const QDateTime &DateTime)
{
    // An invalid date-time, as from an empty field, becomes day 0, so the script gets a date value
    // and not a null.
    return script::Value::dateTime(DateTime.isValid() ? script::dateTimeToDays(DateTime) : 0.0);
}

} // namespace

QVariant GetSQLResult(const QString &SQL, bool *Found)
{
    ScriptRead read(SQL);
    const bool found = read.query.next();
    // Set before the early return, so the caller learns of a missing row too.
    if (Found)
        *Found = found;
    if (!found)
        return QVariant();
    const QVariant value = read.query.value(0);
    const QString clause = valueFunctionClause(SQL);
    // A NULL of whatever column type becomes the one nullptr variant. That variant is valid, which
    // keeps it apart from the invalid one returned for no row.
    if (clause.isEmpty())
        return value.isNull() ? QVariant::fromValue(nullptr) : value;
    // The clause is tested before NULL is, so with a value function the answer is text even for a
    // NULL field.
    return ApplyValueFunction(clause, value.toString());
}

QString GetSQLRowsAsText(const QString &SQL, bool IncludeFieldNames, const QString &Delimiter)
{
    // The read lives until the function returns, so its transaction stays open while the rows are
    // fetched. With names asked for and ";" as delimiter, columns A and B with one row 1, 2 give
    // "A;B", CR LF, "1;2", CR LF.
    ScriptRead read(SQL);
    QString text;
    bool first = true;
    const QLatin1String lineEnd("\r\n");
    while (read.query.next()) {
        const int columns = read.query.columnCount();
        // The names are written on reaching the first row, not before the loop, so an empty result
        // gives an empty text without a heading line.
        if (first && IncludeFieldNames) {
            QStringList names;
            for (int i = 0; i < columns; ++i)
                names << read.query.columns().at(i).name;
            text += names.join(Delimiter) + lineEnd;
        }
        first = false;
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << read.query.value(i).toString();
        text += values.join(Delimiter) + lineEnd;
    }
    return text;
}

void AddTableFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    // The look-ups answer as usual; a custom product's test run also lists
    // each with its answer.
    const auto lookUp = [&t](const char *Name, Value (*Read)(const Args &)) {
        // The stored function captures only Read, a plain function pointer, by value. The
        // reference to the table belongs to the outer lambda, which is used only while this
        // function runs. A reader passed to lookUp must therefore capture nothing.
        t.insert(QLatin1String(Name), [Read](const QString &name, Args &a) -> Value {
            // A refused name has to surface as an exception, since no result is looked at; then
            // neither the read nor the trace takes place.
            checkNames(textArg(a, 0), textArg(a, 1), textArg(a, 2));
            const Value result = Read(a);
            TraceLookUp(name, a, result);
            return result;
        });
    };
    // Scripts pass table, field, key field, key value, while the core readers want the key value
    // before the key field. Hence argument 3 comes before argument 2 here and in the look-ups
    // below.
    lookUp("GetStringFromTable", [](const Args &a) -> Value {
        return core::GetFieldValueByKey(textArg(a, 0), textArg(a, 1), textArg(a, 3), textArg(a, 2), true);
    });
    lookUp("GetBooleanFromTable", [](const Args &a) -> Value {
        return core::GetBooleanFieldByKey(textArg(a, 0), textArg(a, 1), textArg(a, 3), textArg(a, 2));
    });
    lookUp("GetIntegerFromTable", [](const Args &a) -> Value {
        return core::GetIntegerFieldByKey(textArg(a, 0), textArg(a, 1), textArg(a, 3), textArg(a, 2), true);
    });
    lookUp("GetDoubleFromTable", [](const Args &a) -> Value {
        return core::GetFloatFieldByKey(textArg(a, 0), textArg(a, 1), textArg(a, 3), textArg(a, 2));
    });
    lookUp("GetDateFromTable", [](const Args &a) -> Value {
        return dateValue(core::GetDateFieldByKey(textArg(a, 0), textArg(a, 1), textArg(a, 3), textArg(a, 2)));
    });
    t.insert(QStringLiteral("GetSQLResult"), [](const QString &name, Args &a) -> Value {
        bool found = false;
        const QVariant v = GetSQLResult(textArg(a, 0), &found);
        Value result;
        // Three outcomes stay distinct for the script: no row leaves the default Value, a NULL
        // field gives Value::null(), and anything else is converted from the variant.
        if (found)
            result = v.isNull() || v.typeId() == QMetaType::Nullptr ? Value::null() : Value::fromVariant(v);
        TraceLookUp(name, a, result);
        return result;
    });
    t.insert(QStringLiteral("SQLToStringListText"), [](const QString &, Args &a) -> Value {
        const QString rows = GetSQLRowsAsText(textArg(a, 0), boolArg(a, 1), textArg(a, 2));
        if (CallerInTestRun())
            AppendCustomProductTrace(QStringLiteral("procedure SQLToStringList was called"));
        return rows;
    });
    t.insert(QStringLiteral("ExecuteSQL"), [](const QString &name, Args &a) -> Value {
        const QString sql = textArg(a, 0);
        // A custom product's test run only says what it would have run.
        if (CallerInTestRun()) {
            // Returns before a transaction is touched, so the statement is listed but not run, and
            // the script gets an empty value instead of a count.
            TraceCustomProductCall(name, {sql}, QLatin1String(kTestNoAction));
            return Value();
        }
        const bool wantRows = boolArg(a, 2);
        // Argument 1 decides whether the work stays: when true the statement runs on the host's
        // transaction and shares its fate. Otherwise it runs below on a transaction of its own.
        // Argument 2 asks for the row count.
        if (boolArg(a, 1))
            return core::ExecuteSQLStatement(sql, scriptTransaction(), true, wantRows);
        // Only the count is of use: whatever the statement did is undone.
        db::Database &database = core::companyDatabase();
        db::Transaction own(&database);
        own.start();
        int rows = 0;
        try {
            // The count is read before the rollback, and the query's scope ends before it as well.
            // An UPDATE that touches 3 rows answers 3 when the count is asked for, and 0 when it
            // is not, with the rows left as they were either way.
            db::Query q(&database, sql, &own);
            q.execute();
            rows = wantRows ? q.rowsAffected() : 0;
        } catch (...) {
            // Undone here too, then thrown on, so the script still sees the database's own error.
            own.rollback();
            throw;
        }
        own.rollback();
        return rows;
    });
    t.insert(QStringLiteral("DBValueExists"), [](const QString &, Args &a) -> Value {
        core::CheckColumnName(textArg(a, 0), textArg(a, 1));
        return common::RecordExists(textArg(a, 0), textArg(a, 1), textArg(a, 2), boolArg(a, 3));
    });
    t.insert(QStringLiteral("GetGenerator"), [](const QString &, Args &a) -> Value {
        // The generator is asked for by the name CheckIdentifier returns, not by the script's raw
        // text.
        return common::GetNextGeneratorValue(core::CheckIdentifier(core::IdentifierKind::Generator, textArg(a, 0)), 1);
    });
    t.insert(QStringLiteral("InsertRecord"), [](const QString &, Args &a) -> Value {
        // Runs on the host's transaction, so the new record is kept or undone together with the
        // script's other writes there.
        return common::InsertRecordFromMappings(textArg(a, 0), textArg(a, 1), scriptTransaction(), boolArg(a, 2),
                                                textArg(a, 3));
    });
}

} // namespace scripting
