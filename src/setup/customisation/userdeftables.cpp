/*
 * Turns column definition rows into the SQL that creates, extends and describes user-defined
 * tables. A row is first put in order by NormaliseFieldDefinition, then tested by
 * CheckFieldDefinition, and only then made into text by FieldDefinitionStatement, which relies on
 * both. CreateUserDefinedTable and ReadDefinitionsFile follow that order; rows also come from an
 * existing table or from the screen's in-memory table. The functions share no state except
 * constant lists and patterns, so the caller holds the rows and passes the database in. Refusals
 * are thrown as db::UsageError, while an empty statement means that there is nothing to run.
 */
#include "setup/customisation/userdeftables.h"

#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/verstream.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace setup {

namespace {

// One list serves reading, adding and dropping, so a column named here stays out of the
// definitions and can't be altered through them.
const char *const kSystemColumns[] = {"SYSUNIQUEID", "SYSDATECREATED", "SYSDATEMODIFIED",
                                      "SYSUSERCREATED", "SYSUSERMODIFIED", "HEADERSYSUNIQUEID"};

// Doubling an inner quote keeps the name one identifier: A"B becomes "A""B". The replacement works
// on a copy, so the caller's name is unchanged.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Plain ASCII ranges rather than QChar::isLetter, which would also accept accented letters that
// the name patterns below refuse.
bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString tableOf(const QString &Name)
{
    return QLatin1String(kUserTablePrefix) + Name;
}

// Builds the exception without throwing it; the caller writes the throw, so the end of the control
// path stays visible there.
db::UsageError refused(const QString &what, const QString &value)
{
    return db::UsageError(QStringLiteral("%1 is not allowed: %2").arg(what, value));
}

} // namespace

const QStringList &UserDefinedFieldStyles()
{
    static const QStringList styles{QStringLiteral("VARCHAR"), QStringLiteral("INTEGER"), QStringLiteral("DATE"),
                                    QStringLiteral("DOUBLE PRECISION"), QStringLiteral("TIME"),
                                    QStringLiteral("TIMESTAMP"), QStringLiteral("BLOB"), QStringLiteral("BOOLEAN")};
    return styles;
}

bool IsUserTableSystemColumn(const QString &Name)
{
    for (const char *c : kSystemColumns)
        if (Name.trimmed().compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Looks at the last character only, so it has to run after each keystroke: "ab-" becomes "AB", and
// "1" alone becomes empty. Text pasted with a bad character in the middle passes through, which is
// why the full patterns are tested again before a statement is made.
QString FilterTypedName(const QString &Text)
{
    QString text = Text.toUpper();
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    const bool ok = text.size() == 1 ? isLetter(last) : (isLetter(last) || isDigit(last));
    if (!ok)
        text.chop(1);
    return text;
}

bool IsValidUserColumnName(const QString &Name)
{
    // One letter plus up to 30 more characters gives 31 at most, the width DefineFieldDefinitions
    // gives the name field. Lower case doesn't match, so names must be upper-cased beforehand.
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9]{0,30}$"));
    return re.match(Name).hasMatch();
}

bool IsValidUserTableName(const QString &Name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9]{0,19}$"));
    return re.match(Name).hasMatch();
}

bool IsUserDefinedTableName(const QString &Table)
{
    const QString prefix = QLatin1String(kUserTablePrefix);
    // The prefix is compared with its case, and the rest must be a valid name by itself:
    // "TVNDEF_ORDERS" passes, while "TVNDEF_" alone and "tvndef_ORDERS" do not.
    return Table.startsWith(prefix) && IsValidUserTableName(Table.mid(prefix.size()));
}

// Changes the caller's row in place. With a blank name it returns before any default is set,
// though the texts are already trimmed.
QString NormaliseFieldDefinition(FieldDefinition &Row)
{
    Row.FieldName = Row.FieldName.trimmed().toUpper();
    Row.FieldType = Row.FieldType.trimmed();
    Row.FieldDomain = Row.FieldDomain.trimmed();
    if (Row.FieldName.isEmpty())
        return QStringLiteral("Please enter a Name");
    // The domain wins over a type given beside it. Clearing type and size leaves one source for
    // the column's definition.
    if (!Row.FieldDomain.isEmpty()) {
        Row.FieldType.clear();
        Row.FieldSize = 0;
        return QString();
    }
    if (Row.FieldType.isEmpty())
        Row.FieldType = QStringLiteral("VARCHAR");
    // Runs after the type default, so a row with neither type nor size ends as VARCHAR of 20. A
    // size on another type is left as it is and isn't used in the statement.
    if (Row.FieldType == QLatin1String("VARCHAR") && Row.FieldSize <= 0)
        Row.FieldSize = 20;
    return QString();
}

// Expects a normalised row: a VARCHAR of size 0 is refused here, whereas NormaliseFieldDefinition
// would have made it 20 first.
void CheckFieldDefinition(db::Database &Database, const FieldDefinition &Row)
{
    if (!IsValidUserColumnName(Row.FieldName))
        throw refused(QStringLiteral("The field name"), Row.FieldName);
    if (!Row.FieldDomain.isEmpty()) {
        // The usage error is replaced by one worded like the other refusals; errors of another
        // kind, such as a failed database call, go on unchanged.
        try {
            core::CheckIdentifier(Database, core::IdentifierKind::Domain, Row.FieldDomain);
        } catch (const db::UsageError &) {
            throw refused(QStringLiteral("The domain"), Row.FieldDomain);
        }
        // The type and size of a domain row are not looked at, as the statement is built from the
        // domain alone.
        return;
    }
    // The type is later copied into the statement as plain text, so it must equal one of the
    // listed styles, case included.
    if (!UserDefinedFieldStyles().contains(Row.FieldType))
        throw refused(QStringLiteral("The field type"), Row.FieldType);
    if (Row.FieldType == QLatin1String("VARCHAR") && (Row.FieldSize < 1 || Row.FieldSize > 32765))
        throw refused(QStringLiteral("The field size"), QString::number(Row.FieldSize));
}

QString FieldDefinitionStatement(const QString &Table, const FieldDefinition &Row, bool IsNew)
{
    if (IsUserTableSystemColumn(Row.FieldName))
        return QString();
    QString definition;
    // The order matters: a domain is taken before the type. BOOLEAN is written as the domain
    // T_BOOLEAN_INT, which ReadUserTableDefinitions turns back into BOOLEAN.
    if (!Row.FieldDomain.isEmpty())
        definition = quoted(Row.FieldDomain.trimmed().toUpper());
    else if (Row.FieldType == QLatin1String("VARCHAR"))
        definition = QStringLiteral("VARCHAR(%1)").arg(Row.FieldSize);
    else if (Row.FieldType == QLatin1String("BOOLEAN"))
        definition = QStringLiteral("T_BOOLEAN_INT");
    else if (Row.FieldType == QLatin1String("BLOB")) {
        // A column cannot be turned into a blob in place.
        if (!IsNew)
            return QString();
        definition = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80");
    } else
        definition = Row.FieldType;
    // A new QTY of type INTEGER gives ALTER TABLE "TVNDEF_ORDERS" ADD "QTY" INTEGER; a change
    // gives ALTER TABLE "TVNDEF_ORDERS" ALTER COLUMN "QTY" TYPE INTEGER.
    return QStringLiteral("ALTER TABLE ") + quoted(Table) + (IsNew ? QStringLiteral(" ADD ") : QStringLiteral(" ALTER COLUMN "))
        + quoted(Row.FieldName) + (IsNew ? QStringLiteral(" ") : QStringLiteral(" TYPE ")) + definition;
}

QString DropColumnStatement(const QString &Table, const QString &Name)
{
    // An invalid name also gives an empty text instead of an exception, so callers must test the
    // result before running it. The name is trimmed but not upper-cased, hence "qty" yields
    // nothing.
    if (Name.trimmed().isEmpty() || IsUserTableSystemColumn(Name) || !IsValidUserColumnName(Name.trimmed()))
        return QString();
    return QStringLiteral("ALTER TABLE ") + quoted(Table) + QStringLiteral(" DROP ") + quoted(Name.trimmed());
}

QStringList GetCreateUserTableScript(db::Database &Database, const QString &Name)
{
    if (!IsValidUserTableName(Name))
        throw refused(QStringLiteral("The table name"), Name);
    // The database procedure writes the script, and the name goes in as a bound parameter, once
    // with the prefix and once without.
    const QString script =
        db::selectValue(Database,
                        QStringLiteral("select EXECUTESTRING from CREATE_USERDEFINEDTABLE(:PASSEDACTUALTABLENAME, "
                                       ":PASSEDDEFINEDNAME)"),
                        {{QStringLiteral("PASSEDACTUALTABLENAME"), tableOf(Name)},
                         {QStringLiteral("PASSEDDEFINEDNAME"), Name}})
            .toString();
    QStringList statements;
    // "~" separates statements and "#" stands for a line break within one: "A#B~C" becomes two
    // statements, A and B on two lines, then C. Blank pieces are left out because they can't be
    // executed.
    for (const QString &s : script.split(QLatin1Char('~'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            statements << QString(s).replace(QLatin1Char('#'), QLatin1Char('\n'));
    return statements;
}

void CreateUserDefinedTable(db::Database &Database, const QString &Name, const QList<FieldDefinition> &Rows)
{
    // Normalising changes rows, so it is done on a copy. All rows are checked and the script is
    // fetched before the transaction begins; a refusal therefore leaves nothing to roll back.
    QList<FieldDefinition> rows = Rows;
    for (FieldDefinition &row : rows) {
        const QString error = NormaliseFieldDefinition(row);
        if (!error.isEmpty())
            throw db::UsageError(error);
        CheckFieldDefinition(Database, row);
    }
    const QStringList script = GetCreateUserTableScript(Database, Name);
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // The script comes first because the column statements alter the table it creates. Each
        // call is given the same transaction, which ties table and columns together.
        for (const QString &statement : script)
            db::execSql(Database, statement, {}, &t);
        for (const FieldDefinition &row : std::as_const(rows)) {
            const QString statement = FieldDefinitionStatement(tableOf(Name), row, true);
            // A row named like a system column yields no statement and is skipped without an
            // error.
            if (!statement.isEmpty())
                db::execSql(Database, statement, {}, &t);
        }
    });
}

QList<FieldDefinition> ReadUserTableDefinitions(db::Database &Database, const QString &Table)
{
    const QString table = core::CheckIdentifier(Database, core::IdentifierKind::Relation, Table);
    // The query is prepared but not opened here: only its column descriptions are wanted, not its
    // records. The table name is checked first because it can't be a bound parameter.
    db::Query q(&Database, QStringLiteral("select * from ") + quoted(table.toUpper()) + QStringLiteral(" where SYSUNIQUEID=0"));
    q.prepare();
    q.loadDomains();
    QList<FieldDefinition> rows;
    for (const db::ColumnInfo &c : q.columns()) {
        if (IsUserTableSystemColumn(c.name))
            continue;
        FieldDefinition row;
        row.FieldName = c.name;
        // Several database types fold into one offered style, so a row may be broader than its
        // column: a SMALLINT without a domain of its own is listed as INTEGER.
        switch (c.type) {
        case db::FieldType::Char:
        case db::FieldType::VarChar:
            row.FieldType = QStringLiteral("VARCHAR");
            row.FieldSize = c.charLength;
            break;
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::BigInt: row.FieldType = QStringLiteral("INTEGER"); break;
        case db::FieldType::Boolean: row.FieldType = QStringLiteral("BOOLEAN"); break;
        case db::FieldType::Float:
        case db::FieldType::Double:
        case db::FieldType::Numeric: row.FieldType = QStringLiteral("DOUBLE PRECISION"); break;
        case db::FieldType::Date: row.FieldType = QStringLiteral("DATE"); break;
        case db::FieldType::Time: row.FieldType = QStringLiteral("TIME"); break;
        case db::FieldType::Timestamp: row.FieldType = QStringLiteral("TIMESTAMP"); break;
        case db::FieldType::BlobText:
        case db::FieldType::BlobBinary: row.FieldType = QStringLiteral("BLOB"); break;
        case db::FieldType::Unknown: break;
        }
        // A domain the database made for the column itself is no domain of the user's.
        if (!c.domain.contains(QLatin1String("RDB$")))
            row.FieldDomain = c.domain.trimmed();
        // Flags are made on T_BOOLEAN_INT: shown as their type.
        if (row.FieldDomain == QLatin1String("T_BOOLEAN_INT")) {
            // The domain must be emptied as well, since NormaliseFieldDefinition would otherwise
            // clear the type again when the row is saved.
            row.FieldDomain.clear();
            row.FieldType = QStringLiteral("BOOLEAN");
        }
        rows << row;
    }
    return rows;
}

void DefineFieldDefinitions(db::MemTable &Table)
{
    // The field names must stay the same as those FieldDefinitionsOf asks for.
    Table.addField(QStringLiteral("FieldName"), db::FieldType::VarChar, 31);
    Table.addField(QStringLiteral("FieldType"), db::FieldType::VarChar, 31);
    Table.addField(QStringLiteral("FieldSize"), db::FieldType::Integer);
    Table.addField(QStringLiteral("FieldDomain"), db::FieldType::VarChar, 31);
}

// Copies the rows as they stand, without defaults or checks. A null text becomes empty and a null
// size becomes 0, the values that NormaliseFieldDefinition treats as not given.
QList<FieldDefinition> FieldDefinitionsOf(db::DataSet &Table)
{
    QList<FieldDefinition> rows;
    for (int i = 0; i < Table.recordCount(); ++i)
        rows << FieldDefinition{Table.valueAt(i, QStringLiteral("FieldName")).toString(),
                                Table.valueAt(i, QStringLiteral("FieldType")).toString(),
                                Table.valueAt(i, QStringLiteral("FieldSize")).toInt(),
                                Table.valueAt(i, QStringLiteral("FieldDomain")).toString()};
    return rows;
}

void WriteDefinitionsFile(const QString &Path, const QList<FieldDefinition> &Rows)
{
    db::VerTable t;
    t.fields = {{QStringLiteral("FieldName"), db::vertype::Text, 31},
                {QStringLiteral("FieldType"), db::vertype::Text, 31},
                {QStringLiteral("FieldSize"), db::vertype::Integer, 4},
                {QStringLiteral("FieldDomain"), db::vertype::Text, 31}};
    // Empty texts and sizes of 0 or less are stored as null; reading turns them back into empty
    // and 0.
    auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const FieldDefinition &row : Rows)
        t.records << QVariantList{text(row.FieldName), text(row.FieldType),
                                  row.FieldSize > 0 ? QVariant(row.FieldSize) : QVariant(), text(row.FieldDomain)};
    // QSaveFile writes beside the target and replaces it only on commit, so an earlier file
    // survives a failure. A failed write also makes commit return false, which is why the result
    // of write isn't tested.
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        throw db::UsageError(QStringLiteral("Cannot write %1: %2").arg(Path, file.errorString()));
    file.write(db::writeVerStream(t));
    if (!file.commit())
        throw db::UsageError(QStringLiteral("Cannot write %1: %2").arg(Path, file.errorString()));
}

QList<FieldDefinition> ReadDefinitionsFile(db::Database &Database, const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::UsageError(QStringLiteral("Cannot read %1: %2").arg(Path, file.errorString()));
    const db::VerTable t = db::readVerStream(file.readAll());
    // Fields are found by name regardless of case, so their order in the file doesn't matter. A
    // field the file lacks gives an empty value, which then meets the usual defaults.
    QHash<QString, int> at;
    for (int i = 0; i < t.fields.size(); ++i)
        at.insert(t.fields.at(i).name.toUpper(), i);
    auto value = [&](const QVariantList &record, const char *name) {
        const int i = at.value(QString::fromLatin1(name).toUpper(), -1);
        return i < 0 ? QVariant() : record.value(i);
    };
    QList<FieldDefinition> rows;
    for (const QVariantList &record : t.records) {
        FieldDefinition row{value(record, "FieldName").toString(), value(record, "FieldType").toString(),
                            value(record, "FieldSize").toInt(), value(record, "FieldDomain").toString()};
        // The defaults come before the check, so a VARCHAR stored without a size is accepted as
        // 20. The first bad row throws, and no partial list is returned.
        const QString error = NormaliseFieldDefinition(row);
        if (!error.isEmpty())
            throw db::UsageError(error);
        CheckFieldDefinition(Database, row);
        rows << row;
    }
    return rows;
}

QString EditViewCaptionText(const QString &Caption)
{
    return QString(Caption).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// QTY captioned "Order Qty" and an uncaptioned NOTE with key SYSUNIQUEID give: Select QTY as
// "Order_Qty", NOTE, SYSUNIQUEID from TVNDEF_ORDERS. Each column is followed by a comma, so
// KeyColumns must not be empty. KeyColumns and Table are inserted unquoted and unchecked; the
// caller must have tested them.
QString EditViewSelect(const QList<EditViewCaption> &Rows, const QString &KeyColumns, const QString &Table)
{
    QString sql = QStringLiteral("Select ");
    for (const EditViewCaption &row : Rows) {
        if (!IsValidUserColumnName(row.FieldName))
            throw refused(QStringLiteral("The field name"), row.FieldName);
        sql += row.FieldName;
        if (!row.Caption.trimmed().isEmpty())
            sql += QStringLiteral(" as ") + quoted(EditViewCaptionText(row.Caption));
        sql += QStringLiteral(", ");
    }
    return sql + KeyColumns + QStringLiteral(" from ") + Table;
}

void InsertEditViewOutput(db::Database &Database, const EditViewDefinition &View)
{
    // Both table names are tested here because EditViewSelect takes them as they are.
    if (!IsUserDefinedTableName(View.Table))
        throw refused(QStringLiteral("The table name"), View.Table);
    if (!View.LinesTable.isEmpty())
        core::CheckIdentifier(Database, core::IdentifierKind::Relation, View.LinesTable);
    // The selects are built before the transaction starts, so a refused column name inserts
    // nothing. Without a lines table DETAILSQL1 is null.
    QVariantMap p{{QStringLiteral("OUTPUTNAME"), View.Name},
                  {QStringLiteral("OUTPUTTYPE"), 5},
                  {QStringLiteral("OUTPUTGROUP"), QStringLiteral("Custom")},
                  {QStringLiteral("OUTPUTTYPENAME"), QStringLiteral("Edit View")},
                  {QStringLiteral("OUTPUTLEVEL"), QStringLiteral("Company")},
                  {QStringLiteral("OUTPUTFILENAME"), View.Script},
                  {QStringLiteral("ANALYSISTITLE"), View.Title},
                  {QStringLiteral("MASTERSQL"), EditViewSelect(View.HeaderCaptions, QStringLiteral("SYSUNIQUEID"), View.Table)},
                  {QStringLiteral("DETAILSQL1"),
                   View.LinesTable.isEmpty()
                       ? QVariant()
                       : QVariant(EditViewSelect(View.LineCaptions, QStringLiteral("SYSUNIQUEID,HEADERSYSUNIQUEID"),
                                                 View.LinesTable.trimmed().toUpper()))}};
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database,
                    QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME,OUTPUTTYPE,OUTPUTGROUP,OUTPUTTYPENAME,OUTPUTLEVEL,"
                                   "OUTPUTFILENAME,ANALYSISTITLE,MASTERSQL,DETAILSQL1) values (:OUTPUTNAME,:OUTPUTTYPE,"
                                   ":OUTPUTGROUP,:OUTPUTTYPENAME,:OUTPUTLEVEL,:OUTPUTFILENAME,:ANALYSISTITLE,:MASTERSQL,"
                                   ":DETAILSQL1)"),
                    p, &t);
    });
}

} // namespace setup
