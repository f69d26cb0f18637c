/*
 * Turns an XML text into rows of the company database, by two routes that share the same reader,
 * column checks and value conversion. For an order, ReadImportXml builds an element tree,
 * ParseOrderXML turns it into a ParsedOrder whose codes were looked up, ImportOrderHeader inserts
 * the header and returns its number, and ImportOrderLines then inserts the lines under that
 * number, both in the caller's transaction. For a plain table, ImportXMLToTable does everything
 * itself: it reads all rows first, then inserts or updates each by its key in one transaction of
 * its own. Bad input ends in a db::UsageError whose text names the place.
 */
#include "reporting/xmlimport.h"

#include "common/existencetests.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/datetext.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <memory>
#include <unordered_map>

namespace reporting {

namespace {

const QString kXmlEmpty = QStringLiteral("XML is empty");
const QString kHeaderNotFound = QStringLiteral("XML order header node was not found");
const QString kTooLarge = QStringLiteral("The XML is too large to import (more than 64 MB)");
const QString kDoctype = QStringLiteral("The XML may not hold a DOCTYPE declaration");
// The first field of an order's header record.
const QString kCompanyNameField = QStringLiteral("COMPANYNAME");
// The error handler leaves a statement so described to its caller.
const QString kLeaveErrorsToCaller = QStringLiteral("xml import (nodberror)");

// Raises the import's refusals in this unit. Being noreturn, it lets a caller go on after the call
// as if the test had passed, for instance using a pointer just checked for null.
[[noreturn]] void refuse(const QString &Message)
{
    throw db::UsageError(Message);
}

QString quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// The five predefined references as their characters, "&amp;" last so that
// an escaped reference stays one.
QString unescapeOnce(QString Text)
{
    // The order matters for a reference that was escaped twice: "&amp;lt;" does not match "&lt;",
    // so only the last step touches it and leaves "&lt;", which the XML reader later resolves.
    // With "&amp;" first, the same text would end as "<" and break the markup.
    Text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    Text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    Text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    Text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    Text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return Text;
}

// Judges by the first character that is not a blank: an escaped document begins with "&lt;" where
// a plain one begins with "<". Text of blanks alone gives false.
bool isEscapedDocument(const QString &Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (!Text.at(i).isSpace())
            return QStringView(Text).mid(i, 4) == QLatin1String("&lt;");
    }
    return false;
}

// Exact only for lengths between a third of the limit and the limit. Outside that range it returns
// the character count, which falls on the correct side of the limit, so the result serves for
// comparing with kMaxImportXmlBytes and not as a byte count.
qsizetype utf8Length(const QString &Text)
{
    // Each character takes at least one byte and at most three.
    if (Text.size() > kMaxImportXmlBytes)
        return Text.size();
    // With a limit of 64 MB, a text of 20 million characters takes at most 60 million bytes, so it
    // passes without being encoded to measure it.
    if (Text.size() * 3 <= kMaxImportXmlBytes)
        return Text.size();
    return Text.toUtf8().size();
}

// The catalogue's view of one table: each column's kind, and which columns
// the database keeps or computes itself.
struct TableColumns {
    // Upper case, like each name in the three containers below. Lookups compare exactly, so
    // callers must pass upper-case column names.
    QString table;
    QHash<QString, db::FieldType> types;
    QSet<QString> computed;
    QSet<QString> flags;

    // Reads the columns from a prepared statement that is never executed; its condition 1=0 would
    // return no row in any case. The name goes into the statement's text, so CheckIdentifier comes
    // first. Building one costs catalogue queries, which is why a parse makes it once per table
    // and passes it on by reference.
    explicit TableColumns(const QString &Table) : table(Table.toUpper())
    {
        const QString name = core::CheckIdentifier(core::IdentifierKind::Relation, table);
        db::Query q(&core::companyDatabase(), QStringLiteral("select * from ") + name + QStringLiteral(" where 1=0"),
                    core::companyReadTransaction());
        q.prepare();
        // The domains must be loaded before the loop reads c.domain, since a yes/no column stored
        // as a small integer is recognised by its domain alone.
        q.loadDomains();
        for (const db::ColumnInfo &c : q.columns()) {
            types.insert(c.name.toUpper(), c.type);
            // Yes/no columns are small integers on their own domain.
            if (c.type == db::FieldType::Boolean || c.domain.trimmed().toUpper() == QLatin1String("BOOLEAN_INT"))
                flags.insert(c.name.toUpper());
        }
        computed = core::GetComputedColumnNames(name);
    }
    bool has(const QString &Column) const { return types.contains(Column); }
    // A column an import may give a value: one of the table's, neither
    // computed nor kept by the system.
    bool takes(const QString &Column) const
    {
        return has(Column) && !computed.contains(Column) && !common::IsSystemField(Column)
               && !common::IsSystemUserField(Column);
    }
    // Unknown stands for a column the table lacks as well as for a kind that could not be told;
    // CreateFieldForColumn turns both away.
    db::FieldType type(const QString &Column) const { return types.value(Column, db::FieldType::Unknown); }
};

// Where a refusal points: "Sales Order 2 of the XML" and ", line 3".
struct Place {
    // Used for orders, with line left at 0 for the header. A table import leaves it empty and sets
    // row instead, which text() tests first.
    QString document;
    int line = 0;
    int row = 0; // a table import's row: "Row 2 of the XML"
    QString text() const
    {
        if (row > 0)
            return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(" of the XML");
        return line > 0 ? document + QStringLiteral(", line ") + QString::number(line) : document;
    }
};

// A date as the program writes it (its short date format) or in ISO form.
// A year of two digits is taken within fifty years of today.
QDate appDate(const QString &Text)
{
    // ISO is tried first, so a text that reads as an ISO date means the same whatever short date
    // format the run uses.
    const QDate iso = db::dateOfText(Text);
    if (iso.isValid())
        return iso;
    const core::FormatSettings &f = core::run().RunFormatSettings;
    if (f.shortDateFormat.isEmpty())
        return QDate();
    // Qt reads a two-digit year as one of the 1900s, and the step below moves it forward by a
    // century when the result lies no more than 50 years ahead. With today in 2024, "24" is read
    // as 1924 and becomes 2024, "74" becomes 2074, and "75" stays 1975 because 2075 is past the
    // bound. A format with "yyyy" is left alone, so a written 1924 remains 1924.
    QDate date = f.locale.toDate(Text, f.shortDateFormat);
    if (date.isValid() && !f.shortDateFormat.contains(QLatin1String("yyyy")) && date.year() < 2000
        && date.year() + 100 <= QDate::currentDate().year() + 50)
        date = date.addYears(100);
    return date;
}

// A time as the program writes it (its long or short time format, the zone
// left out) or in ISO form.
QTime appTime(const QString &Text)
{
    const QTime iso = db::timeOfText(Text);
    if (iso.isValid())
        return iso;
    const core::FormatSettings &f = core::run().RunFormatSettings;
    // A format that ends in the zone, such as "HH:mm:ss t", would not match a text without one.
    // Removing " t" gives "HH:mm:ss" as the second attempt; the locale's short format is the
    // third.
    QString withoutZone = f.longTimeFormat;
    withoutZone.remove(QLatin1String(" t"));
    for (const QString &format : {f.longTimeFormat, withoutZone, f.locale.timeFormat(QLocale::ShortFormat)}) {
        if (format.isEmpty())
            continue;
        const QTime time = f.locale.toTime(Text, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

// A date and a time after a blank, each as above; a date alone is the start
// of its day.
QDateTime appDateTime(const QString &Text)
{
    const QDateTime iso = db::dateTimeOfText(Text);
    if (iso.isValid())
        return iso;
    const QDate date = appDate(Text);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    // The date format may itself hold blanks, so each blank is tried as the border between date
    // and time. In "5 Mar 2024 14:30" with the format "d MMM yyyy", "5" and "5 Mar" are not dates,
    // and the third blank gives the day and "14:30". The loop needs a text without leading blanks,
    // which convertValue provides by trimming.
    for (qsizetype blank = Text.indexOf(QLatin1Char(' ')); blank > 0;
         blank = Text.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate day = appDate(Text.left(blank));
        const QTime time = day.isValid() ? appTime(Text.mid(blank + 1).trimmed()) : QTime();
        if (time.isValid())
            return QDateTime(day, time);
    }
    return QDateTime();
}

// The text as the value of a column of that kind; a refusal naming the
// place when it is none. A blank text for anything but text is no value.
QVariant convertValue(const TableColumns &Table, const QString &Column, const QString &Text, bool FixedValue,
                      const Place &Where)
{
    // The kinds are handled in three stages: text kinds return at once, then a blank becomes null,
    // then yes/no columns are settled before the numeric kinds. A small integer on the yes/no
    // domain would otherwise reach the integer case, where "true" is refused.
    const db::FieldType type = Table.type(Column);
    const QString trimmed = Text.trimmed();
    // Declared to return a QVariant only so that callers can write "return notA(...)"; refuse
    // throws, so nothing comes back. The message quotes the text untrimmed, as the XML or the
    // fixed value held it.
    auto notA = [&](const char *what) -> QVariant {
        refuse(Where.text() + QStringLiteral(": ") + Column + QLatin1Char(' ') + quoted(Text)
               + QStringLiteral(" is not ") + QLatin1String(what));
    };
    switch (type) {
    case db::FieldType::Char:
    case db::FieldType::VarChar:
    case db::FieldType::BlobText:
    case db::FieldType::BlobBinary:
    // Text keeps its blanks, and an empty text stays an empty string instead of becoming null.
    // Untrimmed values matter to callers that compare codes: checkCodes looks up " A1" with its
    // blank.
    case db::FieldType::Unknown: return Text;
    default: break;
    }
    if (trimmed.isEmpty())
        return QVariant();
    if (Table.flags.contains(Column)) {
        bool value = false;
        // Fixed values and node values follow different rules. A fixed value is true for "1" or
        // "true" in any case, and false for everything else, "2" and "yes" included. A node's
        // value may also be a number, where "2" and "-1" are true and "0.0" is false, and "yes" is
        // refused.
        if (FixedValue) {
            value = trimmed == QLatin1String("1") || trimmed.toUpper() == QLatin1String("TRUE");
        } else if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            value = true;
        } else if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0) {
            bool ok = false;
            const double number = trimmed.toDouble(&ok);
            if (!ok)
                return notA("true or false");
            value = number != 0;
        }
        if (type == db::FieldType::Boolean)
            return value;
        // A yes/no column kept as a small integer takes 1 or 0, not a bool.
        return value ? 1 : 0;
    }
    switch (type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt: {
        bool ok = false;
        // Whole numbers only: "12" is taken, "12.0" and "1,200" are refused. The result is a
        // 64-bit value for all three integer kinds, so the column's own range is not tested here.
        const qlonglong v = trimmed.toLongLong(&ok);
        if (ok)
            return v;
        return notA("a number");
    }
    case db::FieldType::Numeric: {
        // Kept as a Decimal instead of a double, so that an amount such as 0.10 is not turned into
        // the nearest binary fraction on its way to the database.
        db::Decimal v;
        if (!db::Decimal::fromString(trimmed, &v))
            return notA("a number");
        return QVariant::fromValue(v);
    }
    case db::FieldType::Float:
    case db::FieldType::Double: {
        bool ok = false;
        const double v = trimmed.toDouble(&ok);
        if (!ok)
            return notA("a number");
        return v;
    }
    case db::FieldType::Date: {
        const QDate v = appDate(trimmed);
        if (!v.isValid())
            return notA("a date");
        return v;
    }
    case db::FieldType::Time: {
        const QTime v = appTime(trimmed);
        if (!v.isValid())
            return notA("a time");
        return v;
    }
    case db::FieldType::Timestamp: {
        const QDateTime v = appDateTime(trimmed);
        if (!v.isValid())
            return notA("a date");
        return v;
    }
    default: return Text;
    }
}

// COLUMN=entry pairs, upper-case columns. A text holding a carriage return
// is split at its line breaks, any other at its commas.
QList<QPair<QString, QString>> splitPairs(const QString &Text)
{
    QList<QPair<QString, QString>> pairs;
    if (Text.trimmed().isEmpty())
        return pairs;
    // The carriage return decides because a value may hold commas: "NOTE=a, b" followed by CR LF
    // and "CUSTOMER=C1" gives two pairs, the first with the value "a, b". Without a carriage
    // return, "CUSTOMER=C1,NOTE=x" is cut at its comma.
    const QStringList items = Text.contains(QLatin1Char('\r'))
                                  ? Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))
                                  : Text.split(QLatin1Char(','));
    for (const QString &item : items) {
        // Only the first "=" separates, so "NOTE=a=b" gives the column NOTE and the text "a=b". An
        // item without "=" gives its column an empty text. The text is not trimmed here; readers
        // of a mapping trim the element name themselves, while a fixed value keeps its blanks.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString column = (eq < 0 ? item : item.left(eq)).trimmed().toUpper();
        if (column.isEmpty())
            continue;
        pairs.append({column, eq < 0 ? QString() : item.mid(eq + 1)});
    }
    return pairs;
}

// The pairs whose column the table takes; a column the table does not have
// refuses the import, the system's and computed ones are dropped.
QList<QPair<QString, QString>> checkedPairs(const QString &Text, const TableColumns &Table)
{
    // Order and duplicates are kept. Where a column is listed twice, the later pair wins, because
    // the pairs are applied one after another.
    QList<QPair<QString, QString>> kept;
    for (const auto &pair : splitPairs(Text)) {
        if (!Table.has(pair.first))
            refuse(QStringLiteral("The mapping names the column ") + quoted(pair.first) + QStringLiteral(", which ")
                   + Table.table + QStringLiteral(" does not have"));
        if (Table.takes(pair.first))
            kept.append(pair);
    }
    return kept;
}

// Searches below Parent, in document order and ignoring case, going down into a child before its
// next sibling. Parent itself is not tested, so a caller that may hold the wanted element must
// test it first, as ParseOrderXML does. The pointer leads into the tree and lasts no longer than
// the tree; null when nothing matches, as for an empty Name.
const XmlElement *firstNamed(const XmlElement &Parent, const QString &Name)
{
    for (const XmlElement &child : Parent.children) {
        if (child.name.compare(Name, Qt::CaseInsensitive) == 0)
            return &child;
        if (const XmlElement *found = firstNamed(child, Name))
            return found;
    }
    return nullptr;
}

// Adds matches in document order and searches inside each match too, so an element nested in one
// of the same name is counted as well, after its parent. The pointers belong to the tree under
// Parent.
void collectNamed(const XmlElement &Parent, const QString &Name, QList<const XmlElement *> &Found)
{
    for (const XmlElement &child : Parent.children) {
        if (child.name.compare(Name, Qt::CaseInsensitive) == 0)
            Found.append(&child);
        collectNamed(child, Name, Found);
    }
}

// The pairs reversed, entry (upper case) to column: a mapping looked up by
// the element it reads.
QHash<QString, QString> SwapNamesAndValues(const QList<QPair<QString, QString>> &Pairs)
{
    // When two columns are read from the same element, the later one replaces the earlier here.
    // That does no harm to readRecord, which uses only the keys, to know which elements not to
    // take under their own name.
    QHash<QString, QString> swapped;
    for (const auto &pair : Pairs)
        swapped.insert(pair.second.trimmed().toUpper(), pair.first);
    return swapped;
}

// Adds Column to Fields unless it is there: true when the column is one an
// import writes and of a kind a value can be read into.
bool CreateFieldForColumn(QStringList &Fields, const TableColumns &Table, const QString &Column)
{
    // Sorts out nodes that are no columns, such as nested groups, without refusing them: XML from
    // elsewhere may hold more than the table does.
    if (!Table.takes(Column) || Table.type(Column) == db::FieldType::Unknown)
        return false;
    if (!Fields.contains(Column))
        Fields.append(Column);
    return true;
}

// A node's text into a field of the table import: "null" is no value.
void SetFieldFromNode(QVariant &Field, const TableColumns &Table, const QString &Column, const QString &Text,
                      const Place &Where)
{
    // The word is matched in lower case only, with blanks around it ignored. " null " clears even
    // a text column, whereas "NULL" is handled as ordinary text: kept in a text column and refused
    // in a numeric one.
    if (QStringView(Text).trimmed() == QLatin1String("null"))
        Field = QVariant();
    else
        Field = convertValue(Table, Column, Text, false, Where);
}

// A node's text into a field of an order: "null" is the text itself.
void SetOrderFieldFromNode(QVariant &Field, const TableColumns &Table, const QString &Column, const QString &Text,
                           const Place &Where)
{
    // For a numeric or date column the word "null" is therefore refused, and an empty element is
    // the way to give no value.
    Field = convertValue(Table, Column, Text, false, Where);
}

// A fixed value into a field.
void SetFieldFromText(QVariant &Field, const TableColumns &Table, const QString &Column, const QString &Text,
                      const Place &Where)
{
    Field = convertValue(Table, Column, Text, true, Where);
}

// Chooses how a node's text "null" is read: Table through SetFieldFromNode, Order through
// SetOrderFieldFromNode.
enum class NodeRule { Table, Order };

// One record from an element: its children and attributes that are
// columns (less mapped elements and fixed columns), then the mappings
// from below it, then the fixed values.
ImportRecord readRecord(const XmlElement &Element, const TableColumns &Table,
                        const QList<QPair<QString, QString>> &Mapping, const QList<QPair<QString, QString>> &Fixed,
                        const Place &Where, NodeRule Rule = NodeRule::Order)
{
    // Needed before the nodes are read. With the mapping CUSTOMER=ACCOUNT, an element "account"
    // feeds CUSTOMER alone, even if the table has an ACCOUNT column of its own.
    const QHash<QString, QString> mappedElements = SwapNamesAndValues(Mapping);
    QSet<QString> fixedColumns;
    for (const auto &pair : Fixed)
        fixedColumns.insert(pair.first);
    ImportRecord record;
    auto fromNode = [&](const QString &column, const QString &value) {
        QVariant field;
        if (Rule == NodeRule::Table)
            SetFieldFromNode(field, Table, column, value, Where);
        else
            SetOrderFieldFromNode(field, Table, column, value, Where);
        record.set(column, field);
    };
    // Takes a node under its own name when the table accepts it. Nodes that are no columns are
    // passed over without an error, so the line elements inside a header do not disturb its
    // record.
    auto take = [&](const QString &name, const QString &value) {
        const QString column = name.toUpper();
        if (!Table.takes(column) || mappedElements.contains(column) || fixedColumns.contains(column))
            return;
        fromNode(column, value);
    };
    // Attributes come before children, so a child of the same name overwrites an attribute, and
    // among equal children the last one wins. set() replaces the value and keeps the column's
    // first position.
    for (const auto &attribute : Element.attributes)
        take(attribute.first, attribute.second);
    for (const XmlElement &child : Element.children)
        take(child.name, child.text);
    // Runs after the direct nodes, so a mapping overrides an element named like its target column.
    // If the mapped element is missing, the column is still added with a null, which clears a
    // value taken from such an element.
    for (const auto &pair : Mapping) {
        const XmlElement *source = firstNamed(Element, pair.second.trimmed());
        if (source)
            fromNode(pair.first, source->text);
        else
            record.set(pair.first, QVariant());
    }
    // Last, so a fixed value stands over whatever the XML or a mapping gave for its column. It
    // goes through the same conversion, and a wrong one is refused with the place of the record
    // being read.
    for (const auto &pair : Fixed) {
        QVariant field;
        SetFieldFromText(field, Table, pair.first, pair.second, Where);
        record.set(pair.first, field);
    }
    return record;
}

// Table and Column become part of the statement's text, so they must come from the kind or from
// kCodeMasters, never from the XML; the value travels as a parameter. A query without a row gives
// an invalid variant, hence isValid.
bool rowExists(const QString &Table, const QString &Column, const QVariant &Value)
{
    const QString sql = QStringLiteral("select first 1 1 from ") + Table + QStringLiteral(" where ") + Column
                        + QStringLiteral(" = :V");
    return db::selectValue(core::companyDatabase(), sql, {{QStringLiteral("V"), Value}},
                           core::companyReadTransaction())
        .isValid();
}

// A missing column and a null both read as an empty string, so callers cannot tell them apart and
// treat both as not given.
QString recordText(const ImportRecord &Record, const QString &Column)
{
    const QVariant v = Record.value(Column);
    return v.isValid() ? v.toString() : QString();
}

// The masters that hold each kind of line code.
struct CodeMaster {
    const char *codeType, *table, *column;
};
// The codeType spelling is also the one stored: checkCodes compares without regard to case and
// then writes this text back into the line.
const std::array<CodeMaster, 6> kCodeMasters = {{
    {"Item Code", "ITEMMASTER", "ITEMCODE"},
    {"Descriptor Code", "DESCRIPTORMASTER", "DESCRIPTORCODE"},
    {"Kitset Code", "KITSETMASTER", "KITSETCODE"},
    {"Task Bill Code", "TASKBILLMASTER", "TASKBILLCODE"},
    {"Catalogue Code", "CATALOGUELINES", "CATALOGUECODE"},
    {"Labour Code", "LABOURMASTER", "LABOURCODE"},
}};

// The header column that holds the type. The types table itself is searched by ORDERTYPE for jobs
// as well, see checkCodes and ImportOrderHeader.
QString typeColumnOf(const QString &HeaderTable)
{
    return HeaderTable == QLatin1String("JOBHEADER") ? QStringLiteral("JOBTYPE") : QStringLiteral("ORDERTYPE");
}

// Works for header and lines tables alike, since it tests only the beginning of the name:
// SALESINVOICEHEADER and SALESINVOICELINES both give INVOICENUMBER.
QString keyColumnOf(const QString &Table)
{
    return Table.startsWith(QLatin1String("SALESINVOICE")) ? QStringLiteral("INVOICENUMBER")
                                                           : QStringLiteral("ORDERNUMBER");
}

// The header's type, party and line codes must be the company's own.
// Known holds what was found already ("table\ncolumn\nvalue").
void checkCodes(const OrderImportKind &Kind, ParsedOrder &Order, const Place &Document, QSet<QString> &Known)
{
    // Remembers hits only. A miss is followed by a refusal in each use below, so there is nothing
    // to gain from keeping it. An order with 200 lines of one item code asks the database once.
    auto exists = [&](const QString &Table, const QString &Column, const QString &Value) {
        const QString key = Table + QLatin1Char('\n') + Column + QLatin1Char('\n') + Value;
        if (Known.contains(key))
            return true;
        if (!rowExists(Table, Column, Value))
            return false;
        Known.insert(key);
        return true;
    };
    const QString prefix = Document.text() + QStringLiteral(": ");
    const QString typeColumn = typeColumnOf(Kind.HeaderTable);
    // Assembly orders and sales invoices name a rules table here, which holds settings and no list
    // of types, so their type is not looked up.
    const bool typedKind = Kind.TypesTable.endsWith(QLatin1String("TYPES"));
    const QString type = recordText(Order.Header, typeColumn);
    if (typedKind && !type.trimmed().isEmpty() && !exists(Kind.TypesTable, QStringLiteral("ORDERTYPE"), type))
        refuse(prefix + typeColumn + QLatin1Char(' ') + quoted(type) + QStringLiteral(" does not exist"));
    if (!Kind.PartyColumn.isEmpty()) {
        const QString party = recordText(Order.Header, Kind.PartyColumn);
        // A job may be the company's own; every other document is a party's.
        const bool needed = Kind.HeaderTable != QLatin1String("JOBHEADER") || !party.trimmed().isEmpty();
        if (needed && (party.trimmed().isEmpty() || !exists(Kind.PartyTable, Kind.PartyColumn, party)))
            refuse(prefix + Kind.PartyColumn + QLatin1Char(' ') + quoted(party) + QStringLiteral(" does not exist"));
    }
    for (int i = 0; i < Order.Lines.size(); ++i) {
        ImportRecord &line = Order.Lines[i];
        const QString code = recordText(line, QStringLiteral("LINECODE"));
        // A line without a code, such as one of plain text, needs no master and no code type.
        if (code.trimmed().isEmpty())
            continue;
        const QString given = recordText(line, QStringLiteral("CODETYPE"));
        const Place where{Document.document, i + 1};
        const CodeMaster *master = nullptr;
        for (const CodeMaster &m : kCodeMasters)
            if (given.trimmed().compare(QLatin1String(m.codeType), Qt::CaseInsensitive) == 0)
                master = &m;
        if (!master)
            refuse(where.text() + QStringLiteral(": CODETYPE ") + quoted(given) + QStringLiteral(" is not a code type"));
        // Stores the table's own spelling, so "item code " in the XML becomes "Item Code". The
        // column is only replaced, not added, which keeps the lines' column lists equal, as
        // ImportOrderLines needs them.
        const QString codeType = QLatin1String(master->codeType);
        if (line.indexOf(QStringLiteral("CODETYPE")) >= 0)
            line.set(QStringLiteral("CODETYPE"), codeType);
        if (!exists(QLatin1String(master->table), QLatin1String(master->column), code))
            refuse(where.text() + QStringLiteral(": LINECODE ") + quoted(code) + QStringLiteral(" (") + codeType
                   + QStringLiteral(") does not exist"));
    }
}

// Reads inside the caller's transaction, so it sees what that transaction has already written,
// unlike rowExists, which uses the company's read transaction.
QVariant firstValue(const QString &SQL, const QVariantMap &Params, db::Transaction &Transaction)
{
    return db::selectValue(*Transaction.database(), SQL, Params, &Transaction);
}

} // namespace

// The public form of collectNamed. The result points into Parent's tree, which must stay alive and
// unchanged while the list is in use.
QList<const XmlElement *> FindXmlElements(const XmlElement &Parent, const QString &Name)
{
    QList<const XmlElement *> found;
    collectNamed(Parent, Name, found);
    return found;
}

// Compares exactly. The readers here store upper-case names, so a row event or a pricer must ask
// for upper-case names too.
int ImportRecord::indexOf(const QString &Column) const
{
    return int(Columns.indexOf(Column));
}

QVariant ImportRecord::value(const QString &Column) const
{
    const int i = indexOf(Column);
    return i < 0 ? QVariant() : Values.at(i);
}

// Keeps Columns and Values the same length and each column present once, which the statements
// built from Columns rely on. Setting an existing column leaves its position unchanged.
void ImportRecord::set(const QString &Column, const QVariant &Value)
{
    const int i = indexOf(Column);
    if (i >= 0) {
        Values[i] = Value;
        return;
    }
    Columns.append(Column);
    Values.append(Value);
}

// Builds the tree in one pass, with a stack of the elements still open. Size, emptiness, DOCTYPE
// and form are checked here, so those who use the tree need not do so again. Names are stored
// without their namespace prefix: "x:orderheader" is found as "orderheader".
XmlElement ReadImportXml(const QString &Xml)
{
    if (Xml.trimmed().isEmpty())
        refuse(kXmlEmpty);
    if (utf8Length(Xml) > kMaxImportXmlBytes)
        refuse(kTooLarge);
    // The blanks before an escaped document would stand before its XML
    // declaration once it is unescaped.
    const QString text = isEscapedDocument(Xml) ? unescapeOnce(Xml.trimmed()) : Xml;
    QXmlStreamReader reader(text);
    XmlElement root;
    bool haveRoot = false;
    // Holds pointers into the growing tree. They stay good because a new element is appended only
    // to the innermost open one: that may move its earlier children, all closed by then, but not
    // an element on this stack.
    QList<XmlElement *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // refuse throws, so this case does not run on into the next one.
        case QXmlStreamReader::DTD: refuse(kDoctype);
        case QXmlStreamReader::StartElement: {
            XmlElement *element = nullptr;
            if (open.isEmpty()) {
                element = &root;
                haveRoot = true;
            } else {
                open.last()->children.append(XmlElement());
                element = &open.last()->children.last();
            }
            element->name = reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                element->attributes.append({a.name().toString(), a.value().toString()});
            open.append(element);
            break;
        }
        case QXmlStreamReader::EndElement: open.removeLast(); break;
        case QXmlStreamReader::Characters:
            // The indentation between elements is dropped, and so is an element's text when it is
            // blanks alone. Text arriving in several pieces, as around a child element, is joined,
            // hence "+=".
            if (!open.isEmpty() && !reader.isWhitespace())
                open.last()->text += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            // Only a DOCTYPE declares entities, and it is refused above.
            refuse(kDoctype);
        default: break;
        }
    }
    // A malformed text ends the loop as well, so the error must be looked for before the tree is
    // used. Line and column count in the text given to the reader, which for an escaped document
    // is the trimmed and unescaped one.
    if (reader.hasError())
        refuse(QStringLiteral("The XML is not well formed: ") + reader.errorString() + QStringLiteral(" (line ")
               + QString::number(reader.lineNumber()) + QStringLiteral(", column ")
               + QString::number(reader.columnNumber()) + QLatin1Char(')'));
    if (!haveRoot)
        refuse(kXmlEmpty);
    return root;
}

// Checks the size on disk before opening, so that a huge file is turned away without a read. The
// bytes are decoded as UTF-8 whatever encoding the XML declaration names.
QString ReadImportXmlFile(const QString &FileName)
{
    const QFileInfo info(FileName);
    if (info.exists() && info.size() > kMaxImportXmlBytes)
        refuse(kTooLarge);
    QFile file(FileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("The file ") + FileName + QStringLiteral(" could not be read"));
    // Read at most one byte past the limit: a file that grew meanwhile is
    // refused without being read whole.
    const QByteArray bytes = file.read(kMaxImportXmlBytes + 1);
    if (file.error() != QFileDevice::NoError)
        refuse(QStringLiteral("The file ") + FileName + QStringLiteral(" could not be read"));
    if (bytes.size() > kMaxImportXmlBytes)
        refuse(kTooLarge);
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in front would count as the first character: isEscapedDocument would
    // miss an escaped document behind it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The one place where tables, generators and element names are tied to a kind. The pointer leads
// into a static table and stays good for the whole run; null for an unknown kind, which callers
// must test. The entries are filled by position, so their order has to follow the members of
// OrderImportKind. An empty party column, as for assembly orders, makes checkCodes skip the party.
const OrderImportKind *FindOrderImportKind(const QString &Kind)
{
    static const std::array<OrderImportKind, 5> kinds = {{
        {QStringLiteral("Sales Order"), QStringLiteral("SALESHEADER"), QStringLiteral("SALESLINES"),
         QStringLiteral("SALESORDERNO"), QStringLiteral("SALESTYPES"), QStringLiteral("ORDERTYPE"),
         QStringLiteral("ORDERDATE"), QStringLiteral("orderheader"), QStringLiteral("orderline"),
         QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERMASTER")},
        {QStringLiteral("Job Order"), QStringLiteral("JOBHEADER"), QStringLiteral("JOBLINES"),
         QStringLiteral("JOBORDERNO"), QStringLiteral("JOBTYPES"), QStringLiteral("ORDERTYPE"),
         QStringLiteral("ORDERDATE"), QStringLiteral("orderheader"), QStringLiteral("orderline"),
         QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERMASTER")},
        {QStringLiteral("Purchase Order"), QStringLiteral("PURCHASEHEADER"), QStringLiteral("PURCHASELINES"),
         QStringLiteral("PURCHASEORDERNO"), QStringLiteral("PURCHASETYPES"), QStringLiteral("ORDERTYPE"),
         QStringLiteral("ORDERDATE"), QStringLiteral("orderheader"), QStringLiteral("orderline"),
         QStringLiteral("SUPPLIER"), QStringLiteral("SUPPLIERMASTER")},
        {QStringLiteral("Assembly Order"), QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ASSEMBLYLINES"),
         QStringLiteral("ASSEMBLYORDERNO"), QStringLiteral("ASSEMBLYRULES"), QStringLiteral("ORDERTYPE"),
         QStringLiteral("ORDERDATE"), QStringLiteral("orderheader"), QStringLiteral("orderline"), QString(),
         QString()},
        {QStringLiteral("Sales Invoice"), QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("SALESINVOICELINES"),
         QStringLiteral("SALESINVOICENO"), QStringLiteral("SALESRULES"), QStringLiteral("DIRECTINVOICENUMBERING"),
         QStringLiteral("INVOICEDATE"), QStringLiteral("invoiceheader"), QStringLiteral("invoiceline"),
         QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERMASTER")},
    }};
    for (const OrderImportKind &k : kinds)
        if (k.Kind.compare(Kind.trimmed(), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Reads and checks one order without writing anything. It returns true or throws; a refusal after
// Order was reset can leave it partly filled. Document is the order's number in messages, such as
// "Sales Order 2 of the XML". KnownCodes lets a caller with several orders share the lookups
// between them; without it they last for this order only.
bool ParseOrderXML(const OrderImportKind &Kind, const XmlElement &Header, ParsedOrder &Order,
                   const ImportMappings &Mappings, int Document, QSet<QString> *KnownCodes)
{
    const XmlElement *header = Header.name.compare(Kind.HeaderElement, Qt::CaseInsensitive) == 0
                                   ? &Header
                                   : firstNamed(Header, Kind.HeaderElement);
    if (!header)
        refuse(kHeaderNotFound);
    const TableColumns headerTable(Kind.HeaderTable);
    const TableColumns lineTable(Kind.LineTable);
    // All four mapping texts are checked before an element is read, so a wrong column name in them
    // is reported even when the order has no lines.
    const auto headerMapping = checkedPairs(Mappings.HeaderFieldMapping, headerTable);
    const auto headerFixed = checkedPairs(Mappings.HeaderFixedFieldValues, headerTable);
    const auto lineMapping = checkedPairs(Mappings.LineFieldMapping, lineTable);
    const auto lineFixed = checkedPairs(Mappings.LineFixedFieldValues, lineTable);

    const Place document{Kind.Kind + QLatin1Char(' ') + QString::number(Document) + QStringLiteral(" of the XML"), 0};
    Order = ParsedOrder();
    // The header starts with the company's own name: the one the XML
    // carries is another system's.
    const ImportRecord read = readRecord(*header, headerTable, headerMapping, headerFixed, document);
    // Set first so that it leads the column list. The loop then skips COMPANYNAME from the record,
    // whether it came from the XML, a mapping or a fixed value.
    Order.Header.set(kCompanyNameField, core::run().CompanyName);
    for (int i = 0; i < read.Columns.size(); ++i)
        if (read.Columns.at(i) != kCompanyNameField)
            Order.Header.set(read.Columns.at(i), read.Values.at(i));

    QList<const XmlElement *> lineElements;
    collectNamed(*header, Kind.LineElement, lineElements);
    QStringList columns;
    for (int i = 0; i < lineElements.size(); ++i) {
        ImportRecord line =
            readRecord(*lineElements.at(i), lineTable, lineMapping, lineFixed, Place{document.document, i + 1});
        for (const QString &c : line.Columns)
            if (!columns.contains(c))
                columns.append(c);
        Order.Lines.append(line);
    }
    // Every line holds the columns any line gave.
    for (ImportRecord &line : Order.Lines) {
        ImportRecord full;
        for (const QString &c : columns)
            full.set(c, line.value(c));
        line = full;
    }
    QSet<QString> known;
    checkCodes(Kind, Order, document, KnownCodes ? *KnownCodes : known);
    return true;
}

bool ParseOrderXML(const QString &OrderType, const QString &XML, ParsedOrder &Order, const ImportMappings &Mappings)
{
    const OrderImportKind *kind = FindOrderImportKind(OrderType);
    if (!kind)
        refuse(QStringLiteral("Unknown document kind ") + quoted(OrderType));
    return ParseOrderXML(*kind, ReadImportXml(XML), Order, Mappings, 1);
}

// Works on a copy of the record and leaves commit or rollback to the caller. Returns the number
// stored, which ImportOrderLines needs, or an empty string when there is none; in that case no row
// was inserted.
QString ImportOrderHeader(const OrderImportKind &Kind, const ImportRecord &Given, db::Transaction &Transaction,
                          const ImportRowEvent &Event)
{
    const QString table = Kind.HeaderTable;
    ImportRecord Header = Given;
    // The event comes first because it may change the type or the number, and both decide the
    // numbering below.
    if (Event)
        Event(QStringLiteral("XMLHeaderBeforePost"), table, Header);
    const QString key = keyColumnOf(table);
    const QString type = recordText(Header, typeColumnOf(table));
    QString numbering, prefix;
    // The numbering rule comes from one of three places: the single row of assembly rules, the
    // sales rules for an invoice, which has no prefix, or the types table's row for this order's
    // type. An unknown type finds no row, so numbering stays empty and the number must come from
    // the header.
    if (table == QLatin1String("ASSEMBLYHEADER")) {
        numbering = firstValue(QStringLiteral("select first 1 ORDERNUMBERING from ASSEMBLYRULES"), {}, Transaction)
                        .toString();
        prefix = firstValue(QStringLiteral("select first 1 ORDERNUMBERPREFIX from ASSEMBLYRULES"), {}, Transaction)
                     .toString();
    } else if (table == QLatin1String("SALESINVOICEHEADER")) {
        numbering =
            firstValue(QStringLiteral("select first 1 DIRECTINVOICENUMBERING from SALESRULES"), {}, Transaction)
                .toString();
    } else {
        const QString types = core::CheckIdentifier(core::IdentifierKind::Relation, Kind.TypesTable);
        const QVariantMap byType{{QStringLiteral("T"), type}};
        numbering = firstValue(QStringLiteral("select first 1 ORDERNUMBERING from ") + types
                                   + QStringLiteral(" where ORDERTYPE = :T"),
                               byType, Transaction)
                        .toString();
        prefix = firstValue(QStringLiteral("select first 1 ORDERPREFIX from ") + types
                                + QStringLiteral(" where ORDERTYPE = :T"),
                            byType, Transaction)
                     .toString();
    }
    QString number;
    if (numbering == QLatin1String("Automatic")) {
        const QString generator = core::CheckIdentifier(core::IdentifierKind::Generator, Kind.Generator);
        const QString exists =
            QStringLiteral("select first 1 1 from ") + table + QStringLiteral(" where ") + key + QStringLiteral(" = :N");
        // Draws numbers until one is free, since numbers may also have been entered by hand. With
        // the prefix "SO" and a generator at 1040, "SO1041" is tried, and if that order exists,
        // "SO1042". A generator is not set back by a rollback, so a failed import leaves a gap.
        do {
            number = prefix.trimmed()
                     + firstValue(QStringLiteral("select gen_id(") + generator + QStringLiteral(", 1) from RDB$DATABASE"),
                                  {}, Transaction)
                           .toString();
        } while (firstValue(exists, {{QStringLiteral("N"), number}}, Transaction).isValid());
    } else {
        number = recordText(Header, key);
    }
    if (number.trimmed().isEmpty())
        return QString();
    QStringList columns;
    // The column may be missing from the header table, and naming it in the insert would then
    // fail. The catalogue is asked only when the record holds the column.
    const bool keepsCompanyName =
        Header.indexOf(kCompanyNameField) < 0 || TableColumns(table).has(kCompanyNameField);
    for (const QString &column : Header.Columns)
        if (column != kCompanyNameField || keepsCompanyName)
            columns.append(column);
    if (!columns.contains(key))
        columns.append(key);
    db::Query q(Transaction.database(), common::BuildInsertSQL(table, false, columns.join(QLatin1Char(','))),
                &Transaction);
    // A column left out above has no parameter in the statement, which is why hasParam is asked
    // before each value is set.
    for (int i = 0; i < Header.Columns.size(); ++i)
        if (q.hasParam(Header.Columns.at(i)))
            q.setParam(Header.Columns.at(i), Header.Values.at(i));
    // After the loop, so that an automatic number replaces one the XML carried in the same column.
    q.setParam(key, number);
    // A refusal of the database is the import's own message to its caller.
    q.description = kLeaveErrorsToCaller;
    q.execute();
    return number;
}

// Makes sure the line insert has a place for the figures a pricer works out: ImportOrderLines
// passes on only values whose column is in the statement. Names already there keep their position
// and are not repeated.
void AddPriceFieldNames(bool Purchase, QStringList &Fields)
{
    static const QStringList purchase{QStringLiteral("ORDERUNITTAX"), QStringLiteral("EXTENDEDORDERTAX"),
                                      QStringLiteral("EXTENDEDORDERPRICE")};
    static const QStringList sales{QStringLiteral("STANDARDUNITPRICE"), QStringLiteral("CUSTOMERUNITPRICE"),
                                   QStringLiteral("CALCULATEDUNITPRICE"), QStringLiteral("DISCOUNTPERCENT"),
                                   QStringLiteral("EXTENDEDNETTPRICE"),   QStringLiteral("DISCOUNTAMOUNT"),
                                   QStringLiteral("ORDERUNITPRICE"),      QStringLiteral("ORDERUNITTAX"),
                                   QStringLiteral("EXTENDEDTAX"),         QStringLiteral("EXTENDEDTOTALPRICE")};
    for (const QString &name : Purchase ? purchase : sales)
        if (!Fields.contains(name))
            Fields.append(name);
    if (!Fields.contains(QStringLiteral("PRICEOVERRIDE")))
        Fields.append(QStringLiteral("PRICEOVERRIDE"));
}

// Inserts the lines through one prepared statement in the caller's transaction. Lines is changed
// on the way: the order number, and what the event and the pricer set, remain in it. An empty list
// gives false and runs nothing.
bool ImportOrderLines(const QString &LinesTable, QList<ImportRecord> &Lines, const QString &OrderNumber,
                      db::Transaction &Transaction, bool CalculatePrices, const QString &Party,
                      const QDate &OrderDate, const ImportLinePricer &Pricer, const ImportRowEvent &Event)
{
    if (Lines.isEmpty())
        return false;
    const QString key = keyColumnOf(LinesTable);
    // The first line speaks for all, which holds because ParseOrderXML gives every line the same
    // columns. A column that an event adds and that is not in this list is not written.
    QStringList columns = Lines.first().Columns;
    if (CalculatePrices) {
        AddPriceFieldNames(LinesTable == QLatin1String("PURCHASELINES"), columns);
        // The supplier's price is the order price the purchase figures come from.
        if (LinesTable == QLatin1String("PURCHASELINES") && !columns.contains(QStringLiteral("ORDERUNITPRICE")))
            columns.append(QStringLiteral("ORDERUNITPRICE"));
    }
    if (!columns.contains(key))
        columns.append(key);
    db::Query q(Transaction.database(), common::BuildInsertSQL(LinesTable, false, columns.join(QLatin1Char(','))),
                &Transaction);
    q.description = kLeaveErrorsToCaller;
    bool stored = false;
    for (ImportRecord &line : Lines) {
        if (Event)
            Event(QStringLiteral("XMLLineBeforePost"), LinesTable, line);
        // After the event, so the event cannot move a line to another order, and before the
        // pricer, which therefore sees the line with its number and the event's changes.
        line.set(key, OrderNumber);
        if (CalculatePrices && Pricer)
            Pricer(LinesTable, line, Party, OrderDate);
        // The statement is used again for each line; without clearing it, a parameter the next
        // line does not set would keep the previous line's value.
        q.clearParams();
        for (int i = 0; i < line.Columns.size(); ++i)
            if (q.hasParam(line.Columns.at(i)))
                q.setParam(line.Columns.at(i), line.Values.at(i));
        q.execute();
        stored = q.rowsAffected() > 0;
    }
    return stored;
}

namespace {

// A value as the text a statement parameter or the result line takes.
QString valueText(const QVariant &Value)
{
    // Dates and times get one fixed form regardless of the run's formats, so that equal keys give
    // equal text in ImportXMLToTable. Null reads as an empty string, and parts of a second are
    // left out.
    if (!Value.isValid() || Value.isNull())
        return QString();
    if (Value.userType() == qMetaTypeId<db::Decimal>())
        return Value.value<db::Decimal>().toString();
    switch (Value.typeId()) {
    case QMetaType::QDate: return Value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return Value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return Value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return Value.toString();
    }
}

// The upper-case name it returns has been found in the catalogue and may go into a statement's
// text. Blank is refused before the catalogue is asked.
QString checkedTable(const QString &TableName)
{
    const QString table = TableName.trimmed().toUpper();
    if (table.isEmpty() || !core::TableExists(table))
        refuse(QStringLiteral("Table ") + quoted(TableName.trimmed()) + QStringLiteral(" does not exist"));
    return table;
}

// The row alone is set, which makes text() give "Row 3 of the XML".
Place rowPlace(int Row)
{
    return Place{QString(), 0, Row};
}

// Blank once trimmed, read without copying the text.
bool isBlankValue(const QVariant &Value)
{
    // Nearly each value of a large import passes here, so a string is looked at in place. Other
    // kinds go through their text: 0 gives "0" and false gives "0", neither of which is blank,
    // while null is.
    if (Value.typeId() == QMetaType::QString)
        return QStringView(*static_cast<const QString *>(Value.constData())).trimmed().isEmpty();
    return valueText(Value).trimmed().isEmpty();
}

} // namespace

// Fills Rows so that every one has the same columns in the same order, with a null where its
// element gave nothing. Row elements are those named after the table anywhere below the root; the
// root itself does not count. Rows is emptied first, and a refused value leaves the rows read
// before it in the list.
bool BuildTableImportData(const QString &TableName, const QString &XML, QList<ImportRecord> &Rows,
                          const QString &HeaderFieldMapping, const QString &HeaderFixedFieldValues)
{
    Rows.clear();
    const TableColumns table(checkedTable(TableName));
    const XmlElement root = ReadImportXml(XML);
    const auto mapping = checkedPairs(HeaderFieldMapping, table);
    const auto fixed = checkedPairs(HeaderFixedFieldValues, table);
    const QList<const XmlElement *> elements = FindXmlElements(root, TableName.trimmed());
    if (elements.isEmpty())
        refuse(kHeaderNotFound);

    // The first pass gathers the columns used by any row, in the order they first appear. They
    // must be complete before the second pass, which addresses values by their index in this list.
    QStringList fields;
    for (const XmlElement *element : elements) {
        for (const auto &attribute : element->attributes)
            CreateFieldForColumn(fields, table, attribute.first.toUpper());
        for (const XmlElement &child : element->children)
            CreateFieldForColumn(fields, table, child.name.toUpper());
    }
    for (const auto &pair : mapping)
        CreateFieldForColumn(fields, table, pair.first);
    for (const auto &pair : fixed)
        CreateFieldForColumn(fields, table, pair.first);

    // Each row in field order: its columns, then the mapped elements from
    // below it, then the fixed values, as readRecord reads an order's.
    QHash<QString, int> fieldOf; // a node's name as written -> its field, -1 none
    QSet<QString> mappedElements, fixedColumns;
    for (const auto &pair : mapping)
        mappedElements.insert(pair.second.trimmed().toUpper());
    for (const auto &pair : fixed)
        fixedColumns.insert(pair.first);
    // Works out a name's position once and remembers it, also for names to be ignored. With 10,000
    // rows of 20 differently named elements, the list is searched 20 times instead of 200,000. The
    // names are kept as written, so "Price" and "PRICE" are two entries with the same index.
    auto nodeField = [&](const QString &name) {
        auto found = fieldOf.constFind(name);
        if (found != fieldOf.constEnd())
            return found.value();
        const QString column = name.toUpper();
        const int index = mappedElements.contains(column) || fixedColumns.contains(column)
                              ? -1
                              : int(fields.indexOf(column));
        fieldOf.insert(name, index);
        return index;
    };
    Rows.reserve(elements.size());
    for (int i = 0; i < elements.size(); ++i) {
        const XmlElement &element = *elements.at(i);
        const Place where = rowPlace(i + 1);
        ImportRecord row;
        row.Columns = fields;
        // Creates the nulls for columns this row's element does not name.
        row.Values.resize(fields.size());
        for (const auto &attribute : element.attributes)
            if (const int f = nodeField(attribute.first); f >= 0)
                SetFieldFromNode(row.Values[f], table, fields.at(f), attribute.second, where);
        for (const XmlElement &child : element.children)
            if (const int f = nodeField(child.name); f >= 0)
                SetFieldFromNode(row.Values[f], table, fields.at(f), child.text, where);
        for (const auto &pair : mapping) {
            const int f = int(fields.indexOf(pair.first));
            // A mapped or fixed column of unknown kind was not added to the fields, so it has no
            // place in the row.
            if (f < 0)
                continue;
            const XmlElement *source = firstNamed(element, pair.second.trimmed());
            if (source)
                SetFieldFromNode(row.Values[f], table, pair.first, source->text, where);
            else
                row.Values[f] = QVariant();
        }
        for (const auto &pair : fixed)
            if (const int f = int(fields.indexOf(pair.first)); f >= 0)
                SetFieldFromText(row.Values[f], table, pair.first, pair.second, where);
        Rows.append(std::move(row));
    }
    return true;
}

// Inserts or updates one row per element and returns the key values, one comma-text line per row
// in the XML's order. The key columns, the XML and all values are checked before the transaction
// starts, so such a refusal writes nothing.
QString ImportXMLToTable(const QString &TableName, const QString &KeyField, const QString &XML,
                         const QString &HeaderFieldMapping, const QString &HeaderFixedFieldValues,
                         const ImportRowEvent &Event)
{
    const QString table = checkedTable(TableName);
    QStringList keys;
    for (const QString &item : KeyField.split(QLatin1Char(','))) {
        const QString key = item.trimmed().toUpper();
        if (key.isEmpty())
            continue;
        // Besides catching a typing error, this matters because the names are joined into the
        // statement's condition below.
        if (!core::FieldExists(table, key))
            refuse(QStringLiteral("Key column ") + quoted(item.trimmed()) + QStringLiteral(" does not exist in ")
                   + table);
        keys << key;
    }
    // Without a key the update would reach every row of the table.
    if (keys.isEmpty())
        refuse(QStringLiteral("No key column was given for ") + table);

    QList<ImportRecord> rows;
    BuildTableImportData(table, XML, rows, HeaderFieldMapping, HeaderFixedFieldValues);
    // One row is enough to test, since all rows have the same columns, and there is at least one
    // because BuildTableImportData refuses a document without any.
    for (const QString &key : keys)
        if (rows.first().indexOf(key) < 0)
            refuse(QStringLiteral("Row 1 of the XML: the key column ") + key + QStringLiteral(" has no value"));

    // The prefix keeps the parameters of the condition apart from those of the assigned columns.
    // The keys ITEMCODE and WAREHOUSE give " where ITEMCODE = :OLD_ITEMCODE and WAREHOUSE =
    // :OLD_WAREHOUSE".
    QString keyCondition;
    for (const QString &key : keys)
        keyCondition += (keyCondition.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + key
                        + QStringLiteral(" = :OLD_") + key;

    db::Transaction transaction(&core::companyDatabase());
    transaction.start();
    // A table that held no row when the import began holds only the rows
    // it wrote since: their keys are known here, and no row is looked for.
    const bool startedEmpty =
        !db::selectValue(core::companyDatabase(), QStringLiteral("select first 1 1 from ") + table, {}, &transaction)
             .isValid();
    QSet<QString> written;
    // The statements by kind and column list, each prepared once.
    std::unordered_map<QString, std::unique_ptr<db::Query>> statements;
    QString result;
    {
        db::UnitOfWork unit(&transaction);
        for (int i = 0; i < rows.size(); ++i) {
            ImportRecord &row = rows[i];
            if (Event)
                Event(QStringLiteral("XMLHeaderBeforePost"), table, row);
            // Read after the event, so a key the event changed decides both which row is meant and
            // what is reported.
            QStringList keyValues;
            for (const QString &key : keys)
                keyValues << valueText(row.value(key));
            const QString keyLines = keyValues.join(QLatin1Char('\n'));
            // Decides between update and insert. When the table started empty and two elements
            // carry the key "A1", the first is inserted and remembered, and the second finds it in
            // written and updates it.
            const bool exists = startedEmpty ? written.contains(keyLines)
                                             : common::RecordExistsByFieldList(table, keys.join(QLatin1Char('\n')),
                                                                               keyLines, &transaction);
            QStringList columns;
            for (int c = 0; c < row.Columns.size(); ++c) {
                const QString &column = row.Columns.at(c);
                // For an existing row the key belongs in the condition and not among the assigned
                // columns; for a new one it must be inserted.
                if (column == QLatin1String("RECID") || (exists && keys.contains(column)))
                    continue;
                // A blank is left out instead of written as null: an update keeps the column's old
                // value, and an insert leaves it to the database's default.
                if (!isBlankValue(row.Values.at(c)))
                    columns << column;
            }
            // A row with nothing of its own to write is still reported.
            if (!columns.isEmpty()) {
                const QString list = columns.join(QLatin1Char(','));
                std::unique_ptr<db::Query> &statement =
                    statements[(exists ? QStringLiteral("U:") : QStringLiteral("I:")) + list];
                if (!statement) {
                    statement = std::make_unique<db::Query>(
                        &core::companyDatabase(),
                        exists ? common::BuildUpdateSQL(table, QString(), list, false) + keyCondition
                               : common::BuildInsertSQL(table, false, list),
                        &transaction);
                    statement->description = kLeaveErrorsToCaller;
                }
                db::Query &q = *statement;
                // A statement found in the map still holds the values of the last row that used
                // it.
                q.clearParams();
                for (const QString &column : columns)
                    if (q.hasParam(column))
                        q.setParam(column, row.value(column));
                if (exists)
                    for (const QString &key : keys)
                        q.setParam(QStringLiteral("OLD_") + key, row.value(key));
                try {
                    q.execute();
                } catch (const db::DbError &e) {
                    // Adds the row to the database's message. The exception leaves the block
                    // before unit.commit(), so the rows written so far are not committed by it.
                    refuse(rowPlace(i + 1).text() + QStringLiteral(": ") + e.message());
                }
                // Only after the insert succeeded, so that a later element with the same key is
                // treated as an update.
                if (startedEmpty && !exists)
                    written.insert(keyLines);
            }
            // BuildCommaText quotes where needed, so the reader of the result can split a line
            // back into its key values.
            result += core::BuildCommaText(keyValues) + QLatin1Char('\n');
        }
        unit.commit();
    }
    // Completes the transaction if ending the unit of work left it open; the result is returned
    // only after that.
    if (transaction.inTransaction())
        transaction.commit();
    return result;
}

} // namespace reporting
