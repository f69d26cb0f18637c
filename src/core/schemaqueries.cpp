/*
 * Answers questions about a database's schema from the Firebird system tables and takes SQL text
 * apart for its table names, where clause and column sources. Names placed in a statement as text
 * are first checked against the catalogue or quoted, while values travel as parameters. The names
 * read for the checks are cached for each attachment under one mutex and dropped when it
 * disconnects. The functions that use this cache look a name up, release the lock, read the
 * catalogue on a miss and lock again to store the result.
 */
#include "core/schemaqueries.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"

#include <QMutex>

namespace core {

// Turns a domain's check rule into a list of words in double quotes. "CHECK (VALUE in ('A','B
// (x)'))" loses its outer brackets, becomes CHECK VALUE in "A","B (x)" and is returned from behind
// the "in", with the leading blank. The domain name may be given in any case.
QString GetDomainCheckValues(const QString &DomainName)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("Select RDB$VALIDATION_SOURCE from RDB$FIELDS\n"
                                               "where RDB$FIELD_NAME=:DN"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("DN"), DomainName.toUpper());
    q.execute();
    if (q.next()) {
        QString source = q.value(0).toString();
        q.close();
        // The rule's own brackets go; a word keeps its brackets ("Fixed
        // Price ($Value)"), or a word chosen from the list would be refused.
        QString plain;
        bool quoted = false;
        for (const QChar c : source) {
            // A doubled quote inside a word flips the state twice, so the rest still counts as
            // quoted: 'O''Brien' comes out as "O""Brien".
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (!quoted && (c == QLatin1Char('(') || c == QLatin1Char(')')))
                continue;
            plain += c == QLatin1Char('\'') ? QLatin1Char('"') : c;
        }
        source = plain;
        // The values follow the first "in" of the rule, written in lower
        // case as the schema writes its rules.
        const int at = source.indexOf(QLatin1String("in"));
        // A rule without a lower-case "in" is returned whole, with its brackets and quotes already
        // changed.
        return at < 0 ? source : source.mid(at + 2);
    }
    // In queue service mode the empty result is the only sign of an unknown domain.
    if (!core::run().QueueServiceMode)
        ShowMessageDialog(QStringLiteral("The Domain ") + DomainName + QStringLiteral(" was not found!"),
                          MsgKind::Error, ui::BtnOK, 0, false);
    return QString();
}

} // namespace core

namespace core {

namespace {

// Names in the system tables can come back padded with blanks, which would spoil every comparison;
// a missing or null value becomes an empty text.
QString trimmedText(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

} // namespace

// Both names are compared as given, so they must have the case in which the server stores them:
// upper case for names created without quotes. FieldExists, by contrast, takes any case.
QString GetFieldDomain(const QString &Table, const QString &Field)
{
    return trimmedText(db::selectValue(companyDatabase(),
                                       QStringLiteral("Select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS\n"
                                                      "where RDB$RELATION_NAME=:TN\n"
                                                      "and RDB$FIELD_NAME=:FN"),
                                       {{QStringLiteral("TN"), Table}, {QStringLiteral("FN"), Field}},
                                       companyReadTransaction()));
}

// A field counts when it is a segment of a unique index, so an index on (A, B) makes the answer
// true for A and for B.
bool IsUniqueIndexField(const QString &Table, const QString &Field)
{
    return db::selectValue(companyDatabase(),
                           QStringLiteral("Select RDB$INDEX_SEGMENTS.RDB$FIELD_NAME from RDB$INDICES,RDB$INDEX_SEGMENTS\n"
                                          "where RDB$INDEX_SEGMENTS.RDB$INDEX_NAME=RDB$INDICES.RDB$INDEX_NAME\n"
                                          "and RDB$INDICES.RDB$RELATION_NAME=:TN\n"
                                          "and RDB$INDEX_SEGMENTS.RDB$FIELD_NAME=:FN\n"
                                          "and RDB$INDICES.RDB$UNIQUE_FLAG=1"),
                           {{QStringLiteral("TN"), Table}, {QStringLiteral("FN"), Field}}, companyReadTransaction())
        .isValid();
}

// Gives the first unique-index field that is not one of the two SYSUNIQUE columns, or an empty
// text when the table has no other. The statement sets no order, so among several candidates none
// is preferred.
QString GetUniqueKeyField(const QString &Table)
{
    db::Query q(&companyDatabase(),
                QStringLiteral("Select RDB$INDEX_SEGMENTS.RDB$FIELD_NAME from RDB$INDICES,RDB$INDEX_SEGMENTS\n"
                               "where RDB$INDEX_SEGMENTS.RDB$INDEX_NAME=RDB$INDICES.RDB$INDEX_NAME\n"
                               "and RDB$INDICES.RDB$RELATION_NAME=:TN\n"
                               "and RDB$INDICES.RDB$UNIQUE_FLAG=1"),
                companyReadTransaction());
    q.setParam(QStringLiteral("TN"), Table);
    q.execute();
    while (q.next()) {
        const QString field = trimmedText(q.value(0));
        if (field != QLatin1String("SYSUNIQUEID") && field != QLatin1String("SYSUNIQUEKEY")) {
            q.close();
            return field;
        }
    }
    return QString();
}

// A text with a comma is a list of tables, not a name; it and names of 32 or more characters are
// answered without asking the database. RDB$VIEW_BLR is filled for views and null for tables.
bool IsView(const QString &Name)
{
    if (Name.contains(QLatin1Char(',')) || Name.size() >= 32)
        return false;
    return db::selectValue(companyDatabase(),
                           QStringLiteral("select FIRST 1 RDB$RELATION_NAME from RDB$RELATIONS\n"
                                          "where RDB$RELATION_NAME=:RELATIONNAME and RDB$VIEW_BLR is not null"),
                           {{QStringLiteral("RELATIONNAME"), Name}}, companyReadTransaction())
        .isValid();
}

QString GetCrossReferenceViewName(const QString &Table)
{
    return (Table + QStringLiteral("_CRVIEW")).toUpper();
}

// Searches the table's "_CRVIEW" view for the text and lists the keys of the rows found. With
// table PARTS and key PARTNO a match on 10 gives the item PARTNO=10, or PARTS.PARTNO=10 when the
// statement names several tables. An empty result means either that nothing matched or that this
// search does not apply to the data set.
QString FindCrossReferenceMatches(db::DataSet &DataSet, const QString &SearchText)
{
    if (SearchText.trimmed().isEmpty())
        return QString();
    if (DataSet.parent() && DataSet.parent()->objectName() == QLatin1String("ReportData"))
        return QString();
    core::TdmModule *dm = core::dmModule();
    // The order matters: each test makes the next one possible, from the data module to its open
    // setup data set to the field that the option is read from.
    if (!dm || !dm->SetupInformation || !dm->SetupInformation->isActive()
        || !dm->SetupInformation->findField(QStringLiteral("ADVANCEDSEARCH"))
        || !GetSystemMasterBoolean(QStringLiteral("ADVANCEDSEARCH")))
        return QString();
    auto *sql = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!sql)
        return QString();
    const QString tables = GetFromClauseTable(sql->selectSql(), sql->fieldsClause);
    const bool several = tables.contains(QLatin1Char(','));
    // Only the first table is searched; the others merely decide whether the key is written with
    // its table name.
    const QString table = tables.section(QLatin1Char(','), 0, 0).trimmed();
    // A sub-select in the FROM clause comes back as "(SELECT", which is no table name and ends the
    // search here.
    if (table.isEmpty() || !db::SqlScanner::isIdentifier(table))
        return QString();
    const QString keyField = GetUniqueKeyField(table);
    const QString view = GetCrossReferenceViewName(table);
    if (keyField.isEmpty() || !IsView(view))
        return QString();
    // Names from the catalogue, quoted; the text a parameter, upper-cased
    // by the database: Qt's "STRASSE" for "straße" would be longer than the
    // text typed and would match no "Straße" anyway.
    db::Query q(&companyDatabase(),
                QStringLiteral("select ") + db::SqlScanner::quoteIdentifier(keyField) + QStringLiteral(" from ")
                    + db::SqlScanner::quoteIdentifier(view) + QStringLiteral(" where CROSSREFVALUE containing ")
                    + UpperSearchTextParameter(QStringLiteral("ST"), SearchText),
                companyReadTransaction());
    // The text is bound as typed; the expression built above used it only for its length.
    q.setParam(QStringLiteral("ST"), SearchText);
    q.execute();
    QStringList items;
    while (q.next())
        items << (several ? table + QLatin1Char('.') : QString()) + keyField + QLatin1Char('=') + q.value(0).toString();
    return BuildCommaText(items);
}

// Builds only the placeholder, and the caller must still bind the value to Name. Without the cast
// the server takes the parameter's type and length from what it is compared with, and a longer
// search text would not fit.
QString SearchTextParameter(const QString &Name, const QString &Text)
{
    // The upper-case form can be longer: "straße" has 6 characters and "STRASSE" 7, so the cast is
    // to VARCHAR(7). An empty text gives 1, since VARCHAR(0) is not allowed.
    const int length = qMax(1, int(qMax(Text.size(), Text.toUpper().size())));
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(Name).arg(length);
}

QString UpperSearchTextParameter(const QString &Name, const QString &Text)
{
    return QStringLiteral("upper(") + SearchTextParameter(Name, Text) + QLatin1Char(')');
}

// Reads the text behind the first FROM up to the first blank that does not follow a comma. "from
// CUSTOMER C where" gives CUSTOMER, "from A, B where" gives "A,B", and "from A a, B b" gives A
// alone. The result is in upper case, and empty when there is no FROM.
QString GetFromClauseTable(const QString &SQL, const QString &FieldsClause)
{
    QString sql = SQL;
    // A sub-select among the fields has a FROM of its own, which would be found first; the field
    // list is taken out in that case.
    if (!FieldsClause.trimmed().isEmpty() && FieldsClause.contains(QLatin1String("FROM"), Qt::CaseInsensitive))
        sql.remove(FieldsClause, Qt::CaseInsensitive);
    const int from = sql.toUpper().indexOf(QLatin1String("FROM"));
    if (from < 0)
        return QString();
    // Skips the four letters and the one blank or line break after them; further blanks are
    // skipped in the loop while the result is still empty.
    const QString rest = sql.mid(from + 5);
    QString result;
    for (const QChar c : rest) {
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n');
        if (blank && !result.isEmpty() && !result.endsWith(QLatin1Char(',')))
            break;
        if (c == QChar(0) || blank)
            continue;
        result += c;
    }
    return result.trimmed().toUpper();
}

// A data set that is not an SqlDataSet has no statement to read and gives an empty text.
QString GetDataSetTableName(db::DataSet &DataSet, bool FirstOnly)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!sql)
        return QString();
    const QStringList items =
        GetFromClauseTable(sql->selectSql(), sql->fieldsClause).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty())
        return QString();
    return FirstOnly ? items.first().trimmed() : items.join(QLatin1Char(','));
}

// Cuts out what follows the first WHERE and removes the order and group clauses the caller knows
// of. "select A from T where A=1 Order By A" with the order clause "A" gives "A=1", or "where A=1"
// when the word is kept.
QString GetWhereClause(const QString &SQL, const QString &OrderClause, const QString &GroupByClause,
                       bool KeepWhereWord)
{
    const int at = SQL.toUpper().indexOf(QLatin1String("WHERE"));
    if (at < 0)
        return QString();
    QString result = (KeepWhereWord ? SQL.mid(at) : SQL.mid(at + 5)).trimmed();
    auto removeClause = [&result](const QString &clause, const QString &words, const QString &written) {
        if (clause.trimmed().isEmpty())
            return;
        // QString::remove takes out every occurrence, so removing a bare "A" would also eat into
        // the condition. A clause given without its words is therefore matched together with them.
        // Case is ignored, but the spacing must be the same.
        if (!clause.contains(words, Qt::CaseInsensitive))
            result.remove(written + clause, Qt::CaseInsensitive);
        else
            result.remove(clause, Qt::CaseInsensitive);
    };
    removeClause(OrderClause, QStringLiteral("ORDER BY"), QStringLiteral("Order By "));
    removeClause(GroupByClause, QStringLiteral("GROUP BY"), QStringLiteral("Group By "));
    // What stood before a removed clause ends in its blank.
    return result.trimmed();
}

// The word has to be followed by the end of the text, white space or a control character: "WHERE"
// is found in "where A=1" but not in "WHEREABOUTS". An empty word is never contained.
bool ContainsKeyword(const QString &Text, const QString &Word)
{
    const int at = Text.indexOf(Word, 0, Qt::CaseInsensitive);
    if (at < 0 || Word.isEmpty())
        return false;
    const int after = at + int(Word.size());
    return after >= Text.size() || Text.at(after).isSpace() || Text.at(after).unicode() < 32;
}

bool FieldExists(const QString &Table, const QString &FieldName)
{
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:TN"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("TN"), Table.trimmed().toUpper());
    q.execute();
    // The field names are compared here rather than in the statement, so padding and case do not
    // matter. An unknown table yields no rows and so false.
    while (q.next())
        if (q.value(0).toString().trimmed().compare(FieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            q.close();
            return true;
        }
    return false;
}

} // namespace core

namespace core {

// The select is prepared but never run: the column description that comes with the prepare holds
// the type and size. Text gives its length in characters, a numeric its scale rather than its
// digits, and types not listed 0.
int GetFieldSize(const QString &Table, const QString &Field)
{
    // Throws for an unknown table or column, so the names put into the statement below are known
    // to the catalogue.
    const QString column = CheckColumnName(Table, Field);
    db::Query q(&companyDatabase(),
                QStringLiteral("Select ") + column + QStringLiteral(" as DLENGTH from ") + Table.trimmed()
                    + QLatin1Char(' '),
                companyReadTransaction());
    q.prepare();
    const db::ColumnInfo &info = q.columns().at(0);
    switch (info.type) {
    case db::FieldType::Integer:
        return 9;
    case db::FieldType::Char:
    case db::FieldType::VarChar:
        return info.charLength;
    case db::FieldType::Numeric:
        return info.scale;
    default:
        return 0;
    }
}

db::FieldType GetFieldDataType(const QString &Table, const QString &Field)
{
    const QString column = CheckColumnName(Table, Field);
    db::Query q(&companyDatabase(),
                QStringLiteral("Select ") + column + QStringLiteral(" as DFIELD from ") + Table.trimmed()
                    + QStringLiteral("\nwhere SYSUNIQUEID=0"),
                companyReadTransaction());
    // Only the description is needed, so the condition on SYSUNIQUEID never selects anything. The
    // column must exist in the table all the same, or the prepare fails.
    q.prepare();
    return q.columns().at(0).type;
}

// A test on the wording alone: the upper-cased source may contain neither "GROUP BY" nor "CASE
// WHEN", each written with a single blank.
bool IsSimpleView(const QString &Name)
{
    if (Name.contains(QLatin1Char(',')) || Name.size() >= 32)
        return false;
    // The source is a text blob: read its content, not its id.
    const QString source = db::resolveBlob(db::selectValue(companyDatabase(),
                                                           QStringLiteral("select RDB$VIEW_SOURCE from RDB$RELATIONS\n"
                                                                          "where RDB$RELATION_NAME=:RELATIONNAME and "
                                                                          "RDB$VIEW_BLR is not null"),
                                                           {{QStringLiteral("RELATIONNAME"), Name}},
                                                           companyReadTransaction()))
                               .toString()
                               .toUpper();
    if (source.contains(QLatin1String("GROUP BY")))
        return false;
    return !source.contains(QLatin1String("CASE WHEN"));
}

bool IsDatabaseView(const QString &Name)
{
    return IsView(Name);
}

bool ViewAllowsSearch(const QString &Name)
{
    return IsSimpleView(Name);
}

// Finds what a column of a select list is made from. In "C.NAME as CUSTOMER, C.CODE" the field
// CUSTOMER gives C.NAME through its alias, and CODE gives C.CODE through the part after the dot. A
// field that is not in the list is returned unchanged.
QString GetFieldSourceExpression(const QString &FieldList, const QString &FieldName)
{
    const QString wanted = FieldName.trimmed().toUpper();
    for (const QString &item : FieldList.split(QLatin1Char(','))) {
        const QStringList words = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString last = words.constLast().toUpper();
        // An alias may be written in double quotes; the name looked for has none.
        last.remove(QLatin1Char('"'));
        if (last == wanted || last.section(QLatin1Char('.'), -1) == wanted)
            return words.constFirst();
    }
    return FieldName;
}

bool StoredProcedureExists(const QString &Name)
{
    return db::selectValue(companyDatabase(),
                           QStringLiteral(
                               "SELECT first 1 RDB$PROCEDURE_NAME FROM RDB$PROCEDURES where RDB$PROCEDURE_NAME=:SP"),
                           {{QStringLiteral("SP"), Name}}, companyReadTransaction())
        .isValid();
}

QString GetStoredProcOutputParams(const QString &ProcedureName)
{
    const QVariantMap out = db::executeProcedure(companyDatabase(), QStringLiteral("RETURN_SPOUTPUTS"),
                                                 {ProcedureName}, companyReadTransaction());
    QString params = out.value(QStringLiteral("OUTPUTPARAMS")).toString();
    // A list such as ",A,B" becomes "A,B", so that splitting it gives no empty first entry.
    if (params.startsWith(QLatin1Char(',')))
        params.remove(0, 1);
    return params;
}

bool HasWhereClause(const QString &SQL)
{
    // Statements written here break lines with "\n", those of older layouts
    // with "\r\n": either counts as the break after the word.
    return SQL.contains(QLatin1String("WHERE "), Qt::CaseInsensitive)
        || SQL.contains(QLatin1String("WHERE\r"), Qt::CaseInsensitive)
        || SQL.contains(QLatin1String("WHERE\n"), Qt::CaseInsensitive);
}

QString GetSQLTypeName(db::StatementKind StatementKind)
{
    switch (StatementKind) {
    case db::StatementKind::Insert:
        return QStringLiteral("Insert");
    case db::StatementKind::Update:
        return QStringLiteral("Update");
    case db::StatementKind::Delete:
        return QStringLiteral("Delete");
    default:
        return QString();
    }
}

// --- the catalogue names of each attachment

namespace {

// What has been read for one attachment. Relations are keyed in upper case, and both hashes are
// filled together by GetTableColumnNames: a missing key means the relation has not been read, an
// empty computed set that it has no computed columns.
struct CatalogueNames {
    QSet<QString> names[4]; // by IdentifierKind
    bool loaded[4] = {false, false, false, false};
    QHash<QString, QStringList> columns; // relation -> columns in order
    QHash<QString, QSet<QString>> computed; // relation -> its computed columns
};

// Guards the hash below and everything in its entries. The mutex is not recursive, so a function
// that locks it must not be called while it is held.
QMutex catalogueMutex;
QHash<const db::Database *, CatalogueNames> catalogues;

// Indexed by IdentifierKind, like the arrays in CatalogueNames; the order of the statements must
// follow the enumeration.
const char *const catalogueStatements[4] = {
    "select RDB$RELATION_NAME from RDB$RELATIONS",
    "select RDB$GENERATOR_NAME from RDB$GENERATORS",
    "select RDB$PROCEDURE_NAME from RDB$PROCEDURES",
    "select RDB$FIELD_NAME from RDB$FIELDS",
};

// The names are read on a transaction of their own, read committed, so
// that objects another transaction has just made are seen.
QStringList readCatalogue(db::Database &database, const QString &sql, const QVariantMap &params = {})
{
    QStringList names;
    db::runInOwnTransaction(
        database,
        [&](db::Transaction &t) {
            db::Query q(&database, sql, &t);
            for (auto it = params.begin(); it != params.end(); ++it)
                q.setParam(it.key(), it.value());
            q.execute();
            while (q.next())
                names << q.value(0).toString().trimmed();
        },
        db::TransactionParams::read());
    return names;
}

// Finds or creates the entry of a database. Call it with catalogueMutex held and drop the
// reference when the lock goes: another insert can move the entry and a disconnect removes it.
CatalogueNames &cataloguesOf(db::Database &database)
{
    auto it = catalogues.find(&database);
    if (it == catalogues.end()) {
        it = catalogues.insert(&database, CatalogueNames());
        // Another company may be attached next: its names are read anew.
        const auto forget = [d = &database] {
            QMutexLocker lock(&catalogueMutex);
            catalogues.remove(d);
        };
        QObject::connect(&database, &db::Database::afterDisconnect, &database, forget);
        // Only the address is used here, as a key, never the object behind it. Removing the entry
        // keeps a database created later at the same address from inheriting these names.
        QObject::connect(&database, &QObject::destroyed, forget);
    }
    return *it;
}

// A letter, then letters, digits, "_" and "$": a name the server takes
// unquoted, so nothing in it can end the name. Checked by hand: the
// generators are read in loops of thousands.
bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        // A digit, "_" or "$" is refused in first place: "A1$" passes, "1A" and "_A" do not. The
        // ranges cover plain ASCII only, so "É" is no letter here, as it would be to
        // QChar::isLetter.
        if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'_' || c == u'$')))
            return false;
    }
    return true;
}

// Never returns, so a caller that gets past its check holds a valid name. The message shows the
// name as it was given, before trimming.
[[noreturn]] void invalidIdentifier(const QString &name)
{
    throw db::UsageError(QStringLiteral("Invalid identifier: ") + name);
}

} // namespace

// Checks the form only; a parameter's name is not in the catalogue.
QString CheckParameterName(const QString &Name)
{
    const QString name = Name.trimmed();
    if (!isPlainIdentifier(name))
        invalidIdentifier(Name);
    return name;
}

// Checks the form, then the cached names, then the catalogue itself. An object created since the
// last read is therefore still found, and only a name missing after the fresh read throws. The
// result is trimmed but keeps the caller's case; the lookup is done in upper case.
QString CheckIdentifier(db::Database &Database, IdentifierKind Kind, const QString &Name)
{
    const QString name = Name.trimmed();
    if (!isPlainIdentifier(name))
        invalidIdentifier(Name);
    const QString key = name.toUpper();
    const int k = int(Kind);
    {
        // The lock ends with this block, before the catalogue is read: other threads need not wait
        // for the query, and a disconnect during it could run the handler that takes the same
        // mutex.
        QMutexLocker lock(&catalogueMutex);
        CatalogueNames &names = cataloguesOf(Database);
        if (names.loaded[k] && names.names[k].contains(key))
            return name;
    }
    // Not known yet: the catalogue is read again once.
    const QStringList read = readCatalogue(Database, QString::fromLatin1(catalogueStatements[k]));
    QMutexLocker lock(&catalogueMutex);
    // Looked up again, since the entry may have been moved or removed while the lock was released.
    CatalogueNames &names = cataloguesOf(Database);
    // The set is replaced, not added to, so names of dropped objects go as well.
    names.names[k] = QSet<QString>(read.begin(), read.end());
    names.loaded[k] = true;
    if (!names.names[k].contains(key))
        invalidIdentifier(Name);
    return name;
}

QString CheckIdentifier(IdentifierKind Kind, const QString &Name)
{
    return CheckIdentifier(companyDatabase(), Kind, Name);
}

// Reads the columns from the database on every call, in field order, and stores them for
// CheckColumnName and GetComputedColumnNames. An unknown table throws instead of giving an empty
// list.
QStringList GetTableColumnNames(db::Database &Database, const QString &Table)
{
    const QString table = CheckIdentifier(Database, IdentifierKind::Relation, Table).toUpper();
    // Which of them are computed comes with the same read.
    QStringList columns;
    QSet<QString> computed;
    for (const QString &row :
         readCatalogue(Database,
                       QStringLiteral("select iif(F.RDB$COMPUTED_BLR is null, '', '*') || trim(RF.RDB$FIELD_NAME) "
                                      "from RDB$RELATION_FIELDS RF "
                                      "left join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                      "where RF.RDB$RELATION_NAME=:RN order by RF.RDB$FIELD_POSITION"),
                       {{QStringLiteral("RN"), table}})) {
        // The statement puts "*" before a computed column: "*TOTAL" goes as TOTAL into both
        // results, "NAME" into the list alone.
        const bool isComputed = row.startsWith(QLatin1Char('*'));
        columns << (isComputed ? row.mid(1) : row);
        if (isComputed)
            computed.insert(columns.last().toUpper());
    }
    QMutexLocker lock(&catalogueMutex);
    CatalogueNames &names = cataloguesOf(Database);
    names.columns.insert(table, columns);
    names.computed.insert(table, computed);
    return columns;
}

QStringList GetTableColumnNames(const QString &Table)
{
    return GetTableColumnNames(companyDatabase(), Table);
}

QSet<QString> GetComputedColumnNames(db::Database &Database, const QString &Table)
{
    const QString table = CheckIdentifier(Database, IdentifierKind::Relation, Table).toUpper();
    {
        QMutexLocker lock(&catalogueMutex);
        const CatalogueNames &names = cataloguesOf(Database);
        const auto it = names.computed.constFind(table);
        // An empty set is a hit too, so a table without computed columns is not read again each
        // time.
        if (it != names.computed.constEnd())
            return *it;
    }
    // Called for what it stores; the list it returns is not needed here.
    GetTableColumnNames(Database, table);
    QMutexLocker lock(&catalogueMutex);
    // Should a disconnect have dropped the entry in between, value() gives an empty set.
    return cataloguesOf(Database).computed.value(table);
}

QSet<QString> GetComputedColumnNames(const QString &Table)
{
    return GetComputedColumnNames(companyDatabase(), Table);
}

// Works like CheckIdentifier, but on the columns of one table. A column that is not in the cached
// list causes one fresh read, so one added since is accepted, and it throws only if that read
// lacks it too. The column comes back trimmed, in the caller's case.
QString CheckColumnName(db::Database &Database, const QString &Table, const QString &Column)
{
    const QString table = CheckIdentifier(Database, IdentifierKind::Relation, Table).toUpper();
    const QString column = Column.trimmed();
    if (!isPlainIdentifier(column))
        invalidIdentifier(Column);
    const QString key = column.toUpper();
    {
        QMutexLocker lock(&catalogueMutex);
        const CatalogueNames &names = cataloguesOf(Database);
        const auto it = names.columns.constFind(table);
        if (it != names.columns.constEnd() && it->contains(key))
            return column;
    }
    if (!GetTableColumnNames(Database, table).contains(key))
        invalidIdentifier(Column);
    return column;
}

QString CheckColumnName(const QString &Table, const QString &Column)
{
    return CheckColumnName(companyDatabase(), Table, Column);
}

} // namespace core
