/*
 * Turns table, column and key names into parameterised SQL text, and runs such text for callers
 * that want the write done in one call. Names pass the catalogue checks on their way into a
 * statement, and values are bound to parameters afterwards. The writers choose a transaction, the
 * caller's or a temporary one, and pass their query to ExecuteAutoCommitted, which alone decides
 * between joining a unit of work and committing. The copy routines also read their source rows, on
 * a transaction picked so that the commits between two updates do not fall on the one still
 * fetching.
 */
#include "common/sqlbuilders.h"
#include "common/valuelists.h"

#include "common/additionalfields.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/datetext.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QSet>

namespace common {

namespace {

// Trims only FieldName; the listed names must be written without blanks. Letter case does not
// matter on either side.
bool nameIn(const QString &FieldName, std::initializer_list<const char *> names)
{
    const QString name = FieldName.trimmed();
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The items of a comma list, trimmed, blanks left out.
QStringList commaItems(const QString &list)
{
    QStringList items;
    for (const QString &item : core::ParseCommaText(list))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// The columns a builder goes over: the checked items of FieldList, or the
// table's own columns in their order.
QStringList builderColumns(const QString &Table, const QString &FieldList)
{
    // A blank list means all the columns, computed ones included; a builder that must not write
    // those filters them itself.
    if (FieldList.trimmed().isEmpty())
        return core::GetTableColumnNames(Table);
    QStringList columns;
    for (const QString &item : commaItems(FieldList))
        columns << core::CheckColumnName(Table, item);
    return columns;
}

// One assignment of a field map: the column written and the parameter that feeds it, whose names
// may differ.
struct FieldMapPair {
    QString column;
    QString param;
};

// COLUMN=PARAM pairs with "TABLE." taken off the column, both checked; the
// pairs without a parameter are left out, as their column would have no
// value to go with it.
QVector<FieldMapPair> fieldMapPairs(const QString &Table, const QString &FieldMap)
{
    QVector<FieldMapPair> pairs;
    const QString qualifier = Table.trimmed() + QLatin1Char('.');
    for (const QString &item : commaItems(FieldMap)) {
        // The item is split at its first "=". With Table PARTS, "PARTS.QTY=NEWQTY" splits at 9
        // into "PARTS.QTY" and "NEWQTY", and dropping the qualifier leaves QTY fed by :NEWQTY.
        const int eq = item.indexOf(QLatin1Char('='));
        QString column = eq < 0 ? item : item.left(eq);
        const QString param = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
        column.remove(qualifier, Qt::CaseInsensitive);
        // Skipped before the checks, so an item without a parameter is not refused even when its
        // column is unknown.
        if (param.isEmpty())
            continue;
        pairs.append({core::CheckColumnName(Table, column), core::CheckParameterName(param)});
    }
    return pairs;
}

// "Insert into T (A,B) Values (:A,:B)" from the columns and their
// parameter names.
QString insertStatement(const QString &table, const QStringList &columns, const QStringList &params)
{
    // The two lists run in parallel: the parameter at an index feeds the column at the same index.
    // Nothing is checked here, so callers pass names that have been checked already.
    QStringList values;
    for (const QString &param : params)
        values << QLatin1Char(':') + param;
    return QStringLiteral("Insert into ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
        + QStringLiteral(")") + QStringLiteral(" Values (") + values.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The key is bound under its own OLD_ name so that one update can find a row by its present key
// and set a new one: for PARTNO, " where PARTNO = :OLD_PARTNO" can stand beside "PARTNO =:PARTNO".
QString whereOldKey(const QString &Table, const QString &KeyField)
{
    const QString key = core::CheckColumnName(Table, KeyField);
    return QStringLiteral(" where ") + key + QStringLiteral(" = :OLD_") + key;
}


// The caller's transaction, or one of the writer's own when it gave none.
class WriterTransaction {
public:
    // A transaction given by the caller is only borrowed and must outlive this object; one created
    // here ends with it.
    explicit WriterTransaction(db::Transaction *given)
        : m_own(given ? nullptr : std::make_unique<db::Transaction>(&core::companyDatabase())),
          m_transaction(given ? given : m_own.get())
    {
    }
    db::Transaction &operator*() const { return *m_transaction; }
    db::Database *database() const { return m_transaction->database(); }

private:
    // Declared before m_transaction because members are initialised in this order and
    // m_transaction takes its pointer from here.
    std::unique_ptr<db::Transaction> m_own;
    db::Transaction *m_transaction;
};

// Shared path of the writers with fixed parameters: the keys of params are the parameter names
// without the colon.
int executeWriterStatement(const QString &sql, const QVariantMap &params, db::Transaction *given)
{
    // Declared before the query, so that the query is destroyed first and never outlives the
    // transaction it runs on.
    const WriterTransaction transaction(given);
    db::Query q(transaction.database(), sql, &*transaction);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    return ExecuteAutoCommitted(*transaction, q);
}

// Where the copy routines read their source rows: the caller's unit of work
// sees the lines it wrote itself, which the read transaction does not yet.
db::Transaction *sourceTransaction(db::Transaction *given)
{
    // Outside a unit the writer commits after each statement, so the rows are read on the read
    // transaction instead of the one being committed between fetches.
    return given && given->inUnitOfWork() ? given : core::companyReadTransaction();
}

// The name part of an entry: the text before its first "=".
QString entryName(const QString &line)
{
    // A line without "=", or with only blanks before it, has no name; the multi-line reader takes
    // such a line as a continuation of the entry above.
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// Everything after the first "=", untrimmed, so later equals signs belong to the value: "NOTE=a=b"
// gives "a=b".
QString entryValue(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// A date, time or date-time as the workstation writes them, or in the ISO
// forms the data layer reads; a day or a clock that does not exist, or any
// other text, is the data layer's ValueError naming the text.
QVariant workstationDateTime(const QString &text, db::FieldType type)
{
    const core::FormatSettings &f = core::run().RunFormatSettings;
    const QString value = text.trimmed();
    // A time column takes a clock alone: the workstation's long time format is tried first, then
    // the data layer's reading.
    if (type == db::FieldType::Time) {
        const QTime t = f.locale.toTime(value, f.longTimeFormat);
        return t.isValid() ? t : db::timeFromText(value);
    }
    // The forms are tried from the fullest down: date with time, then date alone, which becomes
    // the start of that day, and last the data layer's own forms. The workstation's formats go
    // first, so a text that fits both is read the workstation's way.
    QDateTime dt = f.locale.toDateTime(value, f.shortDateFormat + QLatin1Char(' ') + f.longTimeFormat);
    if (!dt.isValid()) {
        const QDate d = f.locale.toDate(value, f.shortDateFormat);
        if (d.isValid())
            dt = d.startOfDay();
    }
    if (!dt.isValid())
        dt = db::dateTimeFromText(value);
    // For a date column the time of day is dropped after parsing, so a full date-time text is
    // accepted there too.
    return type == db::FieldType::Date ? QVariant(dt.date()) : QVariant(dt);
}

// The additional-field columns of a table.
QStringList additionalFieldColumns(const QString &Table)
{
    QString names;
    // An empty result means the table has no additional fields, and both copy routines then return
    // before building a statement.
    GetAdditionalFieldNames(Table, names);
    return names.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

// --- column classes

bool IsComputedField(const QString &FieldName)
{
    // The list is read once per connection; its parsed form is kept until
    // it changes.
    static QString parsedFrom;
    static QSet<QString> computed;
    const QString &names = core::run().ComputedFieldNames;
    // Entries are trimmed and upper-cased to match the lookup below: "Total; Margin" is kept as
    // TOTAL and MARGIN, and a query for " margin" finds it. A changed list replaces the whole set.
    if (names != parsedFrom) {
        computed.clear();
        for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            computed.insert(n.trimmed().toUpper());
        parsedFrom = names;
    }
    return computed.contains(FieldName.trimmed().toUpper());
}

bool IsSystemField(const QString &FieldName)
{
    return nameIn(FieldName, {"RECID", "SYSDATECREATED", "SYSDATEMODIFIED", "SYSUNIQUEID"});
}

bool IsRecordIDField(const QString &FieldName)
{
    return nameIn(FieldName, {"RECID", "SYSUNIQUEID"});
}

// These two are not system fields, so BuildInsertSQL keeps them even without IncludeSystemFields
// and the caller has to bind them.
bool IsSystemUserField(const QString &FieldName)
{
    return nameIn(FieldName, {"SYSUSERCREATED", "SYSUSERMODIFIED"});
}

bool IsFieldIncluded(const QString &FieldName, const QString &ExcludeList)
{
    if (ExcludeList.trimmed().isEmpty())
        return true;
    // Whole items are compared, not parts of the text: excluding "QTYMIN" does not exclude QTY.
    for (const QString &item : commaItems(ExcludeList))
        if (item.compare(FieldName.trimmed(), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// --- builders

QString BuildInsertSQL(const QString &Table, bool IncludeSystemFields, const QString &FieldList)
{
    // Only the table's own computed columns are left out: the run's list of
    // computed names does not say which table computes one, and a column of
    // the same name stored in another table must keep its value.
    const QStringList candidates = builderColumns(Table, FieldList);
    // Looked up by the upper-cased column name. The filter also applies to an explicit FieldList,
    // so naming a computed column there does not bring it into the insert.
    const QSet<QString> computed = core::GetComputedColumnNames(Table);
    QStringList columns;
    for (const QString &column : candidates)
        if (!computed.contains(column.toUpper()) && (IncludeSystemFields || !IsSystemField(column)))
            columns << column;
    return insertStatement(Table.trimmed(), columns, columns);
}

QString BuildInsertSQLFromFieldMap(const QString &Table, const QString &FieldMap)
{
    // The table is checked first because its name is used both as the qualifier taken off the
    // columns and as the table those columns are checked against.
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, Table);
    QStringList columns, params;
    for (const FieldMapPair &pair : fieldMapPairs(table, FieldMap)) {
        columns << pair.column;
        params << pair.param;
    }
    return insertStatement(table, columns, params);
}

QString BuildUpdateSQLFromFieldMap(const QString &Table, const QString &KeyField, const QString &FieldMap)
{
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, Table);
    QStringList sets;
    // For table T, key ID and the map "QTY=NEWQTY,NOTE=N" the result is "Update T set QTY
    // =:NEWQTY,NOTE =:N where ID = :OLD_ID".
    for (const FieldMapPair &pair : fieldMapPairs(table, FieldMap))
        sets << pair.column + QStringLiteral(" =:") + pair.param;
    return QStringLiteral("Update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','))
        + whereOldKey(table, KeyField);
}

QString BuildUpdateSQL(const QString &Table, const QString &KeyField, const QString &FieldList, bool WithWhere)
{
    const QStringList columns = builderColumns(Table, FieldList);
    QString sql = QStringLiteral("Update ") + Table.trimmed() + QStringLiteral(" set ");
    for (int i = 0; i < columns.size(); ++i) {
        const QString &column = columns.at(i);
        if (i + 1 < columns.size())
            sql += column + QStringLiteral(" =:") + column + QStringLiteral(", ");
        else
            sql += column + QStringLiteral(" = :") + column;
    }
    // Without WithWhere the key field is not looked at and may be blank. The text then addresses
    // every row until the caller adds its own condition, as the copy routines do.
    if (WithWhere)
        sql += whereOldKey(Table, KeyField);
    return sql;
}

// The text has no condition, so running it unchanged writes the same values to every row.
QString BuildUpdateAllFieldsSQL(const QString &Table)
{
    return BuildUpdateSQL(Table, QString(), QString(), false);
}

QString BuildDeleteSQL(const QString &Table, const QString &KeyField)
{
    const QString where = whereOldKey(Table, KeyField);
    return QStringLiteral("delete from ") + Table.trimmed() + where;
}

QString BuildSelectAllFieldsSQL(const QString &Table, const QString &ExcludeList)
{
    QStringList columns;
    // Only ExcludeList filters here: computed and system columns are selected unless it names
    // them.
    for (const QString &column : core::GetTableColumnNames(Table))
        if (IsFieldIncluded(column, ExcludeList))
            columns << column;
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
        + Table.trimmed();
}

// --- generic writers

int NextNamedLineIndex(const QStringList &Lines, int Index)
{
    // The search starts after Index, so -1 starts it at the first line. The size returned when
    // nothing is found serves callers as an exclusive end.
    for (int i = Index + 1; i < Lines.size(); ++i)
        if (!entryName(Lines.at(i)).isEmpty())
            return i;
    return int(Lines.size());
}

QString GetMultiLineValue(const QStringList &Lines, const QString &Name)
{
    for (int i = 0; i < Lines.size(); ++i) {
        if (entryName(Lines.at(i)).compare(Name.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString value = entryValue(Lines.at(i));
        // With the lines "NOTE=first", "second" and "QTY=5", NOTE is at 0 and the next name at 2,
        // which gives "first", a carriage return and "second". A continuation line that has text
        // before an "=" would count as a new entry and end the value.
        const int next = NextNamedLineIndex(Lines, i);
        for (int j = i + 1; j < next; ++j)
            value += QLatin1Char('\r') + Lines.at(j);
        return value;
    }
    return QString();
}

int InsertRecordFromMappings(const QString &Table, const QString &Mappings, db::Transaction *Transaction,
                             bool MultiLineValues, const QString &Delimiter)
{
    if (Table.trimmed().isEmpty() || Mappings.trimmed().isEmpty())
        return 0;
    QStringList lines;
    if (!Delimiter.isEmpty())
        lines = SplitQuotedItems(Mappings, Delimiter.at(0));
    else
        lines = Mappings.split(QLatin1Char('\n'));
    // Lines ending in CR LF keep the CR after the split; left there, it would become part of the
    // stored value.
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    // Settled before the names are checked, so that they are looked up in the catalogue of the
    // database the insert will run on.
    db::Database &database = Transaction ? *Transaction->database() : core::companyDatabase();
    const QString table = core::CheckIdentifier(database, core::IdentifierKind::Relation, Table);
    QStringList columns, values;
    for (const QString &line : lines) {
        // Unnamed lines give no column of their own: with MultiLineValues their text is gathered
        // by the named line above, without it they are dropped.
        const QString name = entryName(line);
        if (name.isEmpty())
            continue;
        columns << core::CheckColumnName(database, table, name);
        values << (MultiLineValues ? GetMultiLineValue(lines, name) : entryValue(line));
    }
    // Text without a single named entry ends here, before a transaction is created.
    if (columns.isEmpty())
        return 0;
    const QString sql = insertStatement(table, columns, columns);

    // Declared outside the if and before the query, so an own transaction lives until the query is
    // gone.
    std::unique_ptr<db::Transaction> own;
    if (!Transaction) {
        own = std::make_unique<db::Transaction>(&database);
        Transaction = own.get();
    }
    db::Query q(&database, sql, Transaction);
    // The types come from the prepared insert itself: one description for
    // all the columns. Every value is converted before anything is written.
    for (int i = 0; i < columns.size(); ++i) {
        const db::FieldType type = q.paramType(columns.at(i));
        if (type == db::FieldType::Date || type == db::FieldType::Time || type == db::FieldType::Timestamp)
            q.setParam(columns.at(i), workstationDateTime(values.at(i), type));
        else
            q.setParam(columns.at(i), values.at(i));
    }
    return ExecuteAutoCommitted(*Transaction, q);
}

void InsertRowsFromMemData(db::DataSet &MemTable, const QString &Table, bool KeepPosition,
                           db::Transaction *Transaction)
{
    const int startRow = MemTable.recNo();
    MemTable.disableControls();
    // Runs on both ways out. The position is restored only when there was a row to return to and
    // the table is still open.
    const auto restore = [&] {
        MemTable.enableControls();
        if (KeepPosition && startRow >= 0 && MemTable.isActive())
            MemTable.moveTo(startRow);
    };
    try {
        // Inside the try because the name checks and the prepare can throw too, and the controls
        // disabled above must be enabled again in that case.
        const QString sql = BuildInsertSQL(Table, false, QString());
        const WriterTransaction transaction(Transaction);
        db::Query q(transaction.database(), sql, &*transaction);
        q.prepare();
        // Which field feeds which parameter is settled once, not per row.
        struct Binding {
            QString param;
            int field;
        };
        QVector<Binding> bindings;
        for (const QString &param : q.paramNames()) {
            // A column the memory table lacks is marked -1 and bound as NULL for each row, so it
            // does not fall back to the column's default.
            const db::Field *field = MemTable.findField(param);
            bindings.append({param, field ? field->index() : -1});
        }
        MemTable.first();
        while (!MemTable.eof()) {
            // Each parameter is set again for each row, so no value of the row before can carry
            // over.
            for (const Binding &b : bindings)
                q.setParam(b.param, b.field < 0 ? QVariant() : MemTable.field(b.field).value());
            ExecuteAutoCommitted(*transaction, q);
            MemTable.next();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void UpdateFieldByKey(const QString &Table, const QString &Field, const QString &Value, const QString &KeyField,
                      const QString &KeyValue, db::Transaction *Transaction)
{
    if (Field.trimmed().isEmpty())
        return;
    const QString field = core::CheckColumnName(Table, Field);
    const QString key = core::CheckColumnName(Table, KeyField);
    // Value and key have separate parameter names, so Field and KeyField may be the same column:
    // "set CODE=:FV where CODE=:KV" renames a code. All rows with that key are changed.
    executeWriterStatement(QStringLiteral("update ") + Table.trimmed() + QStringLiteral(" set ") + field
                               + QStringLiteral("=:FV\nwhere ") + key + QStringLiteral("=:KV"),
                           {{QStringLiteral("FV"), Value}, {QStringLiteral("KV"), KeyValue}}, Transaction);
}

void UpdateColumnForAllRows(const QString &Table, const QString &Field, const QString &Value,
                            db::Transaction *Transaction)
{
    if (Field.trimmed().isEmpty())
        return;
    const QString field = core::CheckColumnName(Table, Field);
    executeWriterStatement(QStringLiteral("update ") + Table.trimmed() + QStringLiteral(" set ") + field
                               + QStringLiteral("=:FV"),
                           {{QStringLiteral("FV"), Value}}, Transaction);
}

void SetBooleanFieldBySysID(const QString &Table, const QString &Field, bool Value, qint64 SysUniqueID,
                            db::Transaction *Transaction)
{
    // A blank Field is not skipped here as in the two writers above; it goes to the name check.
    const QString field = core::CheckColumnName(Table, Field);
    executeWriterStatement(QStringLiteral("update ") + Table.trimmed() + QStringLiteral(" set ") + field
                               + QStringLiteral("=:PV where SYSUNIQUEID=:SYSUNIQUEID"),
                           {{QStringLiteral("PV"), Value}, {QStringLiteral("SYSUNIQUEID"), SysUniqueID}}, Transaction);
}

// There is no condition and no parameter; outside a unit of work the emptied table is committed at
// once.
void DeleteFromTable(const QString &Table, db::Transaction *Transaction)
{
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, Table);
    executeWriterStatement(QStringLiteral("delete from ") + table, {}, Transaction);
}

void DeleteRecordBySysUniqueID(const QString &Table, qint64 SysUniqueID, db::Transaction *Transaction)
{
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, Table);
    executeWriterStatement(QStringLiteral("delete from ") + table + QStringLiteral(" where SYSUNIQUEID=:SYSUNIQUEID"),
                           {{QStringLiteral("SYSUNIQUEID"), SysUniqueID}}, Transaction);
}

void CopyAdditionalFieldValues(const QString &Table, const QString &FromKeyField, const QString &FromKeyValue,
                               const QString &ToKeyField, const QString &ToKeyValue, db::Transaction *Transaction)
{
    const QStringList columns = additionalFieldColumns(Table);
    if (columns.isEmpty())
        return;
    const QString fromKey = core::CheckColumnName(Table, FromKeyField);
    const QString toKey = core::CheckColumnName(Table, ToKeyField);
    const WriterTransaction transaction(Transaction);
    db::Query update(transaction.database(),
                     BuildUpdateSQL(Table, ToKeyField, columns.join(QLatin1Char(',')), false)
                         + QStringLiteral("\nwhere ") + toKey + QStringLiteral("=:TOKEY"),
                     &*transaction);
    // Set once and kept through the loop below, which replaces only the column values.
    update.setParam(QStringLiteral("TOKEY"), ToKeyValue);
    db::Query source(transaction.database(),
                     QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ")
                         + Table.trimmed() + QStringLiteral("\nwhere ") + fromKey + QStringLiteral("=:FROMKEY"),
                     sourceTransaction(Transaction));
    source.setParam(QStringLiteral("FROMKEY"), FromKeyValue);
    source.execute();
    // Each source row is written to the same target rows, so with several sources the last one
    // read decides the values.
    while (source.next()) {
        for (const QString &column : columns)
            update.setParam(column, source.value(column));
        ExecuteAutoCommitted(*transaction, update);
    }
}

void CopyLineAdditionalFieldValues(const QString &Table, const QString &FromKeyField, const QString &FromKeyValue,
                                   const QStringList &IdMap, db::Transaction *Transaction)
{
    const QStringList columns = additionalFieldColumns(Table);
    if (columns.isEmpty())
        return;
    const QString fromKey = core::CheckColumnName(Table, FromKeyField);
    QHash<qint64, qint64> targets;
    for (const QString &line : IdMap) {
        const int eq = line.indexOf(QLatin1Char('='));
        bool sourceOk = false, targetOk = false;
        const qint64 sourceId = line.left(eq).trimmed().toLongLong(&sourceOk);
        const qint64 targetId = line.mid(eq + 1).trimmed().toLongLong(&targetOk);
        // A line without "=" would parse as one number on both sides, "12" as 12 to 12; the test
        // on eq drops it, as it does text that is no number. A source named twice keeps its last
        // target.
        if (eq > 0 && sourceOk && targetOk)
            targets.insert(sourceId, targetId);
    }
    const WriterTransaction transaction(Transaction);
    // The key field stays blank because the condition on SYSUNIQUEID is added by hand.
    db::Query update(transaction.database(),
                     BuildUpdateSQL(Table, QString(), columns.join(QLatin1Char(',')), false)
                         + QStringLiteral("\nwhere SYSUNIQUEID=:SYSUNIQUEID"),
                     &*transaction);
    db::Query source(transaction.database(),
                     QStringLiteral("select SYSUNIQUEID,") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ")
                         + Table.trimmed() + QStringLiteral("\nwhere ") + fromKey + QStringLiteral("=:FROMKEY"),
                     sourceTransaction(Transaction));
    source.setParam(QStringLiteral("FROMKEY"), FromKeyValue);
    source.execute();
    while (source.next()) {
        // A line the map does not name has no target: binding an empty key
        // would update nothing at best, so it is left alone.
        const auto target = targets.constFind(source.value(0).toLongLong());
        if (target == targets.constEnd())
            continue;
        // Cleared so that each target starts without the values of the line before; the key must
        // therefore be bound again each time.
        update.clearParams();
        for (const QString &column : columns)
            update.setParam(column, source.value(column));
        update.setParam(QStringLiteral("SYSUNIQUEID"), *target);
        ExecuteAutoCommitted(*transaction, update);
    }
}

int ExecuteAutoCommitted(db::Transaction &transaction, db::Query &query)
{
    // Started before the test for a unit of work, so both branches below run on an open
    // transaction.
    transaction.ensureStarted();
    if (transaction.inUnitOfWork()) {
        query.execute();
        return query.rowsAffected();
    }
    // Its commit and its undo would take another caller's pending work
    // with them: refused before the statement runs.
    transaction.refuseOthersWrites(QStringLiteral("An auto-committed statement cannot run"));
    // A failure of the statement or of its commit ends here: what is still open is rolled back and
    // the same error goes on to the caller. In a loop of writes, rows committed by earlier calls
    // stay.
    try {
        query.execute();
        const int rows = query.rowsAffected();
        transaction.commit();
        return rows;
    } catch (...) {
        // The transaction held only this statement.
        if (transaction.inTransaction())
            transaction.rollback();
        throw;
    }
}

} // namespace common
