/*
 * Builds short select statements from table, column and key names, runs them on the company
 * database and turns the first column of the result into the type the caller asked for. Names pass
 * through checkedIdentifier before they enter the text, while data values are bound as parameters.
 * The typed readers are thin wrappers: lookupByKey, onlyRowValue and twoKeyValue decide whether
 * there is a value, and the as... helpers convert it. Database and transaction are picked anew on
 * each call by comparing the current thread with the main data module's. Further down come the
 * record copy and the checks on stored statements.
 */
#include "core/fieldlookups.h"
#include "platform/db/sqltext.h"
#include "platform/db/dberror.h"
#include "core/schemaqueries.h"

#include "core/messagedialog.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QThread>
#include "platform/db/values.h"


namespace core {

namespace {

// The names match the :PAR and :PARTWO markers written into the statement texts below, without the
// colon. Renaming one means changing those texts as well.
const QString kPar = QStringLiteral("PAR");
const QString kParTwo = QStringLiteral("PARTWO");

// Only the test trims. The single-key readers bind the key as it was given, so " A1" counts as
// filled and is looked up with its leading space.
bool isBlankKey(const QString &value)
{
    return value.trimmed().isEmpty();
}

// Values read as a dataset field reads them, so a value reads the same
// here as on a screen.
QString asText(const QVariant &v)
{
    return db::variantText(v);
}

qint64 asInteger(const QVariant &v)
{
    return db::variantInt64(v);
}

double asFloat(const QVariant &v)
{
    return db::variantDouble(v);
}

bool asBoolean(const QVariant &v)
{
    return db::variantBool(v);
}

QDateTime asDateTime(const QVariant &v)
{
    const QDateTime dt = db::variantDateTime(v);
    // An invalid date-time becomes the zero date-time, so callers get a valid value in every case,
    // and DateTimeToNumber turns it into 0.
    return dt.isValid() ? dt : ZeroDateTime();
}

// "select first 1 F from T where K = :PAR", or with upper() on both sides.
QString singleKeySelect(const QString &table, const QString &field, const QString &keyField, bool ignoringCase)
{
    // Names cannot be bound as parameters, so they have to go into the text. Each is checked
    // before the text is put together, and a bad one throws before any statement exists.
    const QString t = checkedIdentifier(table, "table");
    const QString f = checkedIdentifier(field, "field");
    const QString k = checkedIdentifier(keyField, "key field");
    // Only the column is upper-cased in the statement. The caller must bind a value that is
    // already in upper case, as lookupByKey and GetKeyAsStored do; a bound "abc" would be compared
    // with "ABC" and never match.
    if (ignoringCase)
        return QStringLiteral("select first 1 ") + f + QStringLiteral(" from ") + t + QStringLiteral(" where upper(")
            + k + QStringLiteral(") = :PAR");
    return QStringLiteral("select first 1 ") + f + QStringLiteral(" from ") + t + QStringLiteral(" where ") + k
        + QStringLiteral(" = :PAR");
}

// The first column of the first row; false when no row came back.
bool firstValue(const QString &sql, const QVariant &par, QVariant *out)
{
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    q.setParam(kPar, par);
    q.execute();
    // With no row, *out is left untouched. A row whose column is null still counts as found and
    // gives true.
    if (!q.next())
        return false;
    *out = q.value(0);
    q.close();
    return true;
}

// Steps of every single-key lookup: the exact select, then (when the
// member retries) the select comparing upper-cased key and column.
bool lookupByKey(const QString &table, const QString &field, const QString &keyValue, const QString &keyField,
                 bool retry, QVariant *out)
{
    // A row found here ends the search even when its value is null, so the second select runs only
    // when no row has the exact key. For key "ab1" stored as "AB1", the first select finds nothing
    // and the second compares "AB1" with "AB1".
    if (firstValue(singleKeySelect(table, field, keyField, false), keyValue, out))
        return true;
    if (!retry)
        return false;
    return firstValue(singleKeySelect(table, field, keyField, true), keyValue.toUpper(), out);
}

void bindAll(db::Query &q, const SqlParams &params)
{
    // An empty map binds nothing, which suits a condition text without parameters.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}

// FieldName of the only row of "select FieldName from FromAndWhere"; false
// for no row or several.
bool onlyRowValue(const QString &fromAndWhere, const QString &fieldName, const SqlParams &params, QVariant *out)
{
    // There is no "first 1" here, because the second row has to be visible for the check below.
    // The field name is checked, but fromAndWhere goes in as the caller wrote it.
    const QString sql = QStringLiteral("select ") + checkedIdentifier(fieldName, "field") + QStringLiteral(" from ")
        + fromAndWhere;
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    bindAll(q, params);
    q.execute();
    if (!q.next())
        return false;
    // The value is kept aside before the next fetch moves the query on. *out is written only once
    // the row is known to be the only one, so two matching rows leave it unchanged.
    const QVariant v = q.value(0);
    if (q.next()) {
        q.close();
        return false;
    }
    *out = v;
    return true;
}

// Reports through found whether a row came back, so that callers can tell a missing row from a
// null value. Without an ordering in the statement, which of several matching rows is read is up
// to the database.
QVariant twoKeyValue(const QString &table, const QString &field, const QString &keyField1, const QString &keyField2,
                     const QVariant &keyValue1, const QVariant &keyValue2, bool *found)
{
    const QString sql = QStringLiteral("select first 1 ") + checkedIdentifier(field, "field")
        + QStringLiteral(" from ") + checkedIdentifier(table, "table") + QStringLiteral(" where ")
        + checkedIdentifier(keyField1, "key field") + QStringLiteral(" = :PAR and ")
        + checkedIdentifier(keyField2, "key field") + QStringLiteral(" = :PARTWO");
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    q.setParam(kPar, keyValue1);
    q.setParam(kParTwo, keyValue2);
    q.execute();
    *found = q.next();
    if (!*found)
        return QVariant();
    const QVariant v = q.value(0);
    q.close();
    return v;
}

} // namespace

QString checkedIdentifier(const QString &name, const char *role)
{
    // The first failing character ends the loop. "ITEM_2" passes; "2ITEM" fails at index 0, where
    // only a letter is allowed, and "ITEM 2" fails at the space. An empty name or one of 64
    // characters fails before the loop starts.
    bool ok = !name.isEmpty() && name.size() <= 63;
    for (int i = 0; ok && i < name.size(); ++i) {
        // The ranges are spelled out as ASCII on purpose of the rule: an accented letter, which
        // QChar's own letter test would accept, is refused.
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        ok = letter || (i > 0 && other);
    }
    if (!ok)
        throw db::UsageError(QStringLiteral("Invalid %1 \"%2\": a table or column name is a letter followed by "
                                            "letters, digits, _ or $")
                                 .arg(QString::fromLatin1(role), name));
    return name;
}

namespace {

// Both the module and its database object must exist before anything is dereferenced. The three
// company... functions come through here, so they share one error when either is absent.
core::TdmModule &dataModule()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase)
        throw db::UsageError(QStringLiteral("The company database is not available (no main data module)"));
    return *dm;
}

// Another thread than the main data module's uses its own attachment.
bool onDataModuleThread(const core::TdmModule &dm)
{
    // Thread affinity of the database object decides, not which thread happens to be the GUI
    // thread.
    return QThread::currentThread() == dm.IBDatabase->thread();
}

} // namespace

// Makes the same thread test as the two transaction functions. A query therefore gets a database
// and a transaction that belong together, provided both are fetched on the thread that runs it.
db::Database &companyDatabase()
{
    core::TdmModule &dm = dataModule();
    if (onDataModuleThread(dm))
        return *dm.IBDatabase;
    return db::threadSession(*dm.IBDatabase).database();
}

db::Transaction *companyReadTransaction()
{
    core::TdmModule &dm = dataModule();
    if (onDataModuleThread(dm))
        return dm.ReadTransaction;
    return db::threadSession(*dm.IBDatabase).readTransaction();
}

db::Transaction *companyWriteTransaction()
{
    core::TdmModule &dm = dataModule();
    if (onDataModuleThread(dm))
        return dm.WriteTransaction;
    return db::threadSession(*dm.IBDatabase).writeTransaction();
}

// Day zero of the day-number form: DateTimeToNumber gives 0 for it, the same as for an invalid
// value.
QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

double DateTimeToNumber(const QDateTime &value)
{
    if (!value.isValid())
        return 0.0;
    // Days are counted from the date alone and the time is added as a fraction of 86400000
    // milliseconds. For 1 January 1900, 18:00, that is 2 days plus 0.75, giving 2.75.
    const double days = double(QDate(1899, 12, 30).daysTo(value.date()));
    const double fraction = double(value.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before the zero date the fraction still counts forward within the day,
    // as the day-number form has it (-1.25 is 29 December 1899, 06:00).
    return days < 0 ? days - fraction : days + fraction;
}

// --------------------------------------------------------- single key

QString GetFieldValueByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                           const QString &KeyField, bool RetryIgnoringCase)
{
    // Without this test a blank key would reach the database and could match a row whose key
    // column is blank.
    if (isBlankKey(KeyValue))
        return QString();
    QVariant v;
    return lookupByKey(Table, Field, KeyValue, KeyField, RetryIgnoringCase, &v) ? asText(v) : QString();
}

int GetIntegerFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                         const QString &KeyField, bool RetryIgnoringCase)
{
    if (isBlankKey(KeyValue))
        return 0;
    QVariant v;
    return lookupByKey(Table, Field, KeyValue, KeyField, RetryIgnoringCase, &v) ? int(asInteger(v)) : 0;
}

QDateTime GetDateFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                            const QString &KeyField)
{
    if (isBlankKey(KeyValue))
        return ZeroDateTime();
    QVariant v;
    return lookupByKey(Table, Field, KeyValue, KeyField, true, &v) ? asDateTime(v) : ZeroDateTime();
}

bool GetBooleanFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                          const QString &KeyField)
{
    if (isBlankKey(KeyValue))
        return false;
    QVariant v;
    // The conversion runs only after a row was found, so a missing row gives false without v being
    // looked at.
    return lookupByKey(Table, Field, KeyValue, KeyField, true, &v) && asBoolean(v);
}

double GetFloatFieldByKey(const QString &Table, const QString &Field, const QString &KeyValue,
                          const QString &KeyField)
{
    if (isBlankKey(KeyValue))
        return 0.0;
    QVariant v;
    return lookupByKey(Table, Field, KeyValue, KeyField, false, &v) ? asFloat(v) : 0.0;
}

QVariant GetFieldVariantByKey(const QString &Table, const QString &Field, const QVariant &KeyValue,
                              const QString &KeyField)
{
    // The statement has no "first 1", so a second matching row can be noticed below. The key is a
    // QVariant and is bound with the type the caller gave it.
    const QString sql = QStringLiteral("select ") + checkedIdentifier(Field, "field") + QStringLiteral(" from ")
        + checkedIdentifier(Table, "table") + QStringLiteral(" where ") + checkedIdentifier(KeyField, "key field")
        + QStringLiteral(" = :PAR");
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    q.setParam(kPar, KeyValue);
    q.execute();
    if (!q.next())
        return QVariant(false);
    const QVariant v = q.value(0);
    if (q.next()) {
        q.close();
        return QVariant(false);
    }
    // Whatever form of null the data layer hands over, the caller receives a plain empty QVariant.
    return db::isNullValue(v) ? QVariant() : v;
}

QString GetKeyAsStored(const QString &Table, const QString &Field, const QString &Value, bool Exact)
{
    QVariant v;
    // Field is both the column searched and the column read, which is how the stored spelling
    // comes back: for Value "abc" and a stored "Abc", the inexact search returns "Abc". The flag
    // and the bound value must change together, since the upper() select needs an upper-cased
    // value.
    if (!firstValue(singleKeySelect(Table, Field, Field, !Exact), Exact ? Value : Value.toUpper(), &v))
        return Value;
    return asText(v);
}

// ----------------------------------------------------------- two keys

double GetFloatFieldByTwoKeys(const QString &Table, const QString &Field, const QString &KeyField1,
                              const QString &KeyField2, const QVariant &KeyValue1, const QVariant &KeyValue2)
{
    bool found = false;
    const QVariant v = twoKeyValue(Table, Field, KeyField1, KeyField2, KeyValue1, KeyValue2, &found);
    return found ? asFloat(v) : 0.0;
}

QVariant GetFieldVariantByTwoKeys(const QString &Table, const QString &Field, const QString &KeyField1,
                                  const QString &KeyField2, const QVariant &KeyValue1, const QVariant &KeyValue2)
{
    bool found = false;
    const QVariant v = twoKeyValue(Table, Field, KeyField1, KeyField2, KeyValue1, KeyValue2, &found);
    // No row and a null give the same result here, unlike GetFieldVariantByKey, which keeps them
    // apart.
    return found && !db::isNullValue(v) ? v : QVariant();
}

// ------------------------------------------------ caller's conditions

QString GetSQLFieldAsString(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params)
{
    QVariant v;
    return onlyRowValue(FromAndWhere, FieldName, Params, &v) ? asText(v) : QString();
}

bool GetSQLFieldAsBoolean(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params)
{
    QVariant v;
    return onlyRowValue(FromAndWhere, FieldName, Params, &v) && asBoolean(v);
}

int GetSQLFieldAsInteger(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params)
{
    QVariant v;
    return onlyRowValue(FromAndWhere, FieldName, Params, &v) ? int(asInteger(v)) : 0;
}

double GetSQLFieldAsFloat(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params)
{
    QVariant v;
    return onlyRowValue(FromAndWhere, FieldName, Params, &v) ? asFloat(v) : 0.0;
}

QDateTime GetSQLFieldAsDateTime(const QString &FromAndWhere, const QString &FieldName, const SqlParams &Params)
{
    QVariant v;
    return onlyRowValue(FromAndWhere, FieldName, Params, &v) ? asDateTime(v) : ZeroDateTime();
}

// ----------------------------------------------------- lists of values

QStringList FieldValueLines(const QString &List)
{
    QStringList values;
    // Splitting at the line feed leaves the carriage return on each line, and trimming removes it.
    // "A\r\n\r\nB\r\n" gives A and B: the blank line and the empty piece after the last line end
    // are dropped.
    for (const QString &line : List.split(QLatin1Char('\n'))) {
        const QString value = line.trimmed();
        if (!value.isEmpty())
            values << value;
    }
    return values;
}

QString GetFieldValueList(const QString &Table, const QString &Field, const QString &OrderBy, const QString &Where,
                          const QString &FullSQL, int MaxCount, const SqlParams &Params)
{
    QString sql;
    // A filled FullSQL wins and Table, Field, Where and OrderBy are then ignored, but Params are
    // still bound to it. Otherwise the parts might give "select CODE from ITEMS where KIND = :K
    // Order By CODE".
    if (!FullSQL.trimmed().isEmpty()) {
        sql = FullSQL;
    } else {
        sql = QStringLiteral("select ") + checkedIdentifier(Field, "field") + QStringLiteral(" from ")
            + checkedIdentifier(Table, "table");
        // Where and OrderBy are joined in without the identifier check, so they must be program
        // text, with data values passed in Params.
        if (!Where.trimmed().isEmpty())
            sql += QStringLiteral(" where ") + Where;
        if (!OrderBy.trimmed().isEmpty())
            sql += QStringLiteral(" Order By ") + OrderBy;
    }
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    bindAll(q, Params);
    q.execute();
    QString result;
    int count = 0;
    // The count is tested before the fetch, so no row beyond the limit is read: with MaxCount 2
    // the loop stops after two lines without asking for a third. Zero and negative limits both
    // read to the end.
    while ((MaxCount <= 0 || count < MaxCount) && q.next()) {
        result += asText(q.value(0)) + QStringLiteral("\r\n");
        ++count;
    }
    q.close();
    return result;
}

QString GetColumnDateValues(const QString &Table, const QString &Field)
{
    const QString sql = QStringLiteral("select ") + checkedIdentifier(Field, "field") + QStringLiteral(" from ")
        + checkedIdentifier(Table, "table");
    db::Query q(&companyDatabase(), sql, companyReadTransaction());
    q.execute();
    // A format setting without a decimal separator falls back to the point, so the replacement
    // below never inserts a null character.
    const QChar separator = core::run().RunFormatSettings.decimalSeparator.isNull()
        ? QLatin1Char('.')
        : core::run().RunFormatSettings.decimalSeparator;
    QString result;
    while (q.next()) {
        // QString::number writes a point whatever the locale, so replacing it is enough to
        // localise the number: 2.75 becomes "2,75" with a comma separator. Fifteen significant
        // digits keep the time of day to the millisecond for present-day dates.
        QString number = QString::number(DateTimeToNumber(asDateTime(q.value(0))), 'g', 15);
        number.replace(QLatin1Char('.'), separator);
        result += number + QStringLiteral("\r\n");
    }
    return result;
}

// ------------------------------------------------ settings in memory

namespace {

// Reads from the dataset held by the data module and runs no statement, so the values are those of
// its last load. The module and the dataset are both tested before use.
db::Field &systemMasterField(const QString &column)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->SetupInformation)
        throw db::UsageError(QStringLiteral("The company settings are not loaded (no main data module)"));
    return dm->SetupInformation->fieldByName(column);
}

} // namespace

bool GetSystemMasterBoolean(const QString &Column)
{
    return systemMasterField(Column).asBool();
}

double GetSystemMasterFloat(const QString &Column)
{
    return systemMasterField(Column).asDouble();
}

int GetSystemMasterInteger(const QString &Column)
{
    return systemMasterField(Column).asInt();
}

QString GetStandardPropertyType(const QString &PropertyName)
{
    db::Query q(&companyDatabase(),
                QStringLiteral("select PROPERTYTYPE from STANDARDPROPERTIES where PROPERTYNAME=:PROPERTYNAME"),
                companyReadTransaction());
    q.setParam(QStringLiteral("PROPERTYNAME"), PropertyName);
    q.execute();
    if (!q.next())
        return QString();
    const QString type = asText(q.value(0));
    q.close();
    return type;
}

// ------------------------------------------------ copy into a record

void AssignFieldsFromLookup(db::DataSet &DataSet, const QString &Table, const QString &FieldMap,
                            const QString &KeyField, const QString &KeyValue, bool ToParams)
{
    // This comes before the other checks: a blank key returns silently, even for a dataset that is
    // not being edited.
    if (isBlankKey(KeyValue))
        return;
    // The cast gives null for other kinds of dataset. That matters only with ToParams, and the
    // test below guarantees a usable pointer where parameters are set.
    auto *sqlDataSet = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (ToParams && !sqlDataSet)
        throw db::UsageError(QStringLiteral("%1: only an SQL dataset has statement parameters").arg(DataSet.objectName()));
    // Edit mode is needed only for writing fields; statement parameters can be set without it.
    if (!ToParams && !DataSet.isEditing()) {
        ShowMessageDialog(QStringLiteral("DataSet is not in edit mode so values cannot be set"), MsgKind::Error,
                          ui::BtnOK, 0, false);
        return;
    }

    // The two lists run in parallel, and position i in both belongs to column i of the select.
    // "CODE=ITEMCODE, NAME=ITEMNAME" gives sources CODE, NAME and targets ITEMCODE, ITEMNAME, the
    // space after the comma being trimmed away.
    QStringList sources, targets;
    for (const QString &pair : FieldMap.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString source = (eq < 0 ? pair : pair.left(eq)).trimmed();
        const QString target = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
        sources << checkedIdentifier(source, "source column");
        targets << target;
    }
    // A map that is empty or holds only commas leaves nothing to select, and the statement would
    // have no column list.
    if (sources.isEmpty())
        return;

    db::Database &database = companyDatabase();
    const QString select = QStringLiteral("select first 1 ") + sources.join(QLatin1Char(','))
        + QStringLiteral(" from ") + checkedIdentifier(Table, "table") + QStringLiteral(" where ");
    const QString key = checkedIdentifier(KeyField, "key field");

    // The lookup runs in a transaction of its own instead of the shared read transaction. It is
    // declared before the query, so the query is destroyed first on every way out.
    db::Transaction own(&database, db::TransactionParams::read());
    own.start();
    db::Query q(&database, select + key + QStringLiteral(" = :PAR"), &own);
    q.setParam(kPar, KeyValue);
    q.execute();
    bool found = q.next();
    if (!found) {
        // Both sides upper-cased by the database's one rule.
        q.setSql(select + QStringLiteral("upper(") + key + QStringLiteral(") = ")
                 + UpperSearchTextParameter(kPar, KeyValue));
        q.setParam(kPar, KeyValue);
        q.execute();
        found = q.next();
    }
    if (found) {
        // All values are collected and the query is closed before the first target is written, so
        // whatever a field change sets off no longer meets an open cursor here.
        QVariantList values;
        for (int i = 0; i < sources.size(); ++i)
            values << q.value(i);
        q.close();
        for (int i = 0; i < sources.size(); ++i) {
            if (ToParams)
                sqlDataSet->setParam(targets.at(i), values.at(i));
            else
                DataSet.fieldByName(targets.at(i)).setValue(values.at(i));
        }
    }
    // Reached with or without a row. When none was found the targets keep their values and the
    // transaction is still ended.
    q.close();
    if (own.inTransaction())
        own.commit();
}

} // namespace core

namespace core {

QVariant GetSQLResultValue(const QString &SQL)
{
    db::Database &database = companyDatabase();
    db::TransactionParams params = db::TransactionParams::read();
    params.readOnly = true;
    db::Transaction read(&database, params);
    read.start();
    db::Query q(&database, SQL, &read);
    // The kind is asked for before execute, so a statement that is not a select is refused without
    // having run.
    if (q.statementKind() != db::StatementKind::Select)
        throw db::UsageError(kOnlySelect);
    q.execute();
    QVariant value;
    if (q.next())
        value = q.value(0);
    q.close();
    read.commit();
    return value;
}

} // namespace core

namespace core {

QString CheckSelectStatement(const QString &Sql, const QStringList &Known)
{
    QString text = Sql.trimmed();
    // Closing semicolons are harmless and are removed first, together with blanks between them:
    // "select A from T; ;" becomes "select A from T". A text of nothing but semicolons ends up
    // empty and counts as no statement.
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    if (text.isEmpty())
        return kNoStatement;
    // A second statement after a top-level semicolon is never run.
    for (int i = 0; i < text.size();) {
        // Jumps over the stretches the scanner does not regard as code, such as quoted text, so
        // the semicolon in 'a;b' does not count as a separator. When nothing is skipped the loop
        // moves on one character, so it always advances.
        const int skip = db::SqlScanner::skipNonCode(text, i);
        if (skip > i) {
            i = skip;
            continue;
        }
        if (text.at(i) == QLatin1Char(';'))
            return kOnlySelect;
        ++i;
    }
    db::SqlScanner scan(text);
    const QString first = scan.nextWord();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        return kOnlySelect;
    // Parameter names are compared ignoring case, so :budgetkey passes when BUDGETKEY is known.
    // The first unknown name ends the check and is the one reported.
    for (const QString &name : db::parseNamedParams(text).names)
        if (!Known.contains(name, Qt::CaseInsensitive))
            return kUnknownParameter + name;
    return QString();
}

QStringList ComparisonStatementColumns()
{
    return {QStringLiteral("BUDGETANALYSISSQL"),    QStringLiteral("BUDGETCHARTSQL"),
            QStringLiteral("BUDGETPIVOTSQL"),       QStringLiteral("JOBBUDGETANALYSISSQL"),
            QStringLiteral("JOBBUDGETCHARTSQL"),    QStringLiteral("JOBBUDGETPIVOTSQL"),
            QStringLiteral("PROJECTBUDGETANALYSISSQL"), QStringLiteral("PROJECTBUDGETCHARTSQL"),
            QStringLiteral("PROJECTBUDGETPIVOTSQL")};
}

QStringList ComparisonStatementParameters(const QString &Column)
{
    const QString column = Column.trimmed().toUpper();
    // Must come before the prefix tests, because the last return serves whatever is left over.
    // Without it, any unrelated column would get the four budget parameters.
    if (!ComparisonStatementColumns().contains(column))
        return {};
    // " jobbudgetchartsql " is trimmed and upper-cased, then lands here and gives ORDERNUMBER and
    // BUDGETKEY. The plain BUDGET columns match neither prefix and fall through to the last list.
    if (column.startsWith(QLatin1String("JOBBUDGET")))
        return {QStringLiteral("ORDERNUMBER"), QStringLiteral("BUDGETKEY")};
    if (column.startsWith(QLatin1String("PROJECTBUDGET")))
        return {QStringLiteral("PROJECTNAME"), QStringLiteral("BUDGETKEY")};
    return {QStringLiteral("BUDGETNAME"), QStringLiteral("COMPARATIVETYPE"), QStringLiteral("BUDGETNAMESECONDARY"),
            QStringLiteral("HISTORYYEAR")};
}

} // namespace core
