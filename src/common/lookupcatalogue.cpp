#include "lookupcatalogue.h"
#include "common/textutil.h"
#include "core/poshost.h"


#include <QHash>
#include <QMap>

namespace common {

namespace {

using K = LookupKind;

struct PlainRow {
    int number;
    const char *variant;
    LookupKind kind;
    int sharedWith;
    const char *name;
    const char *title;
    const char *table;
    const char *fields;
    const char *captions;
    const char *flags;
    const char *where;
    const char *order;
    const char *returns;
    const char *key;
    const char *statement;
    const char *module;
};

const PlainRow kPlainRows[] = {
#include "common/lookupcatalogue_data.inc"
};

struct ParamRow {
    int number;
    LookupKind kind;
    const char *title;
    const char *table;
    const char *fields;
    const char *captions;
    const char *flags;
    const char *where;
    const char *order;
    const char *returns;
    const char *key;
    const char *statement;
};

const ParamRow kParamRows[] = {
#include "common/lookupcatalogue_params.inc"
};

// The editor kinds that LookupIndexes offers before the lookups.
struct IndexRow {
    int number;
    const char *name;
    const char *category;
};
const IndexRow kEditorKinds[] = {
    {2001, "Text", "Editor"},
    {2002, "Date", "Editor"},
    {2003, "CheckBox", "Editor"},
    {2004, "Decimal", "Editor"},
    {2005, "Currency", "Editor"},
    {2006, "Integer", "Editor"},
    {2007, "Time", "Editor"},
    {3000, "CheckList (From Table)", "Editor"},
    {4000, "CheckList (From Domain)", "Editor"},
    {5000, "User Defined Lookup", "Lookup"},
    {6000, "User Defined Combo Values", "Editor"},
};
// A number that users may choose although no entry lists it.
const IndexRow kNamedWithoutEntry[] = {
    {1076, "Contract Number", "Lookup"},
};

// The list of an entry, the same columns in both catalogues.
template <class Row>
void fillList(LookupEntry &e, const Row &row)
{
    e.Kind = row.kind;
    e.Title = text(row.title);
    e.TableName = text(row.table);
    e.FieldList = text(row.fields);
    e.ColumnCaptions = text(row.captions);
    e.ColumnFlags = text(row.flags);
    e.WhereClause = text(row.where);
    e.OrderClause = text(row.order);
    e.ReturnFields = text(row.returns);
    e.KeyFieldNames = text(row.key);
    e.SelectSQL = text(row.statement);
}

const QList<LookupEntry> &plainEntries()
{
    static const QList<LookupEntry> entries = [] {
        QList<LookupEntry> list;
        list.reserve(int(std::size(kPlainRows)));
        QHash<int, int> firstRow;
        for (const PlainRow &row : kPlainRows) {
            LookupEntry e;
            if (row.sharedWith) {
                e = list.at(firstRow.value(row.sharedWith));
                e.Variant.clear();
            } else {
                fillList(e, row);
                e.AdditionalFieldsModule = text(row.module);
                e.Variant = text(row.variant);
            }
            e.Number = row.number;
            e.Name = text(row.name);
            if (!firstRow.contains(row.number))
                firstRow.insert(row.number, int(list.size()));
            list << e;
        }
        return list;
    }();
    return entries;
}

const QList<LookupEntry> &paramEntries()
{
    static const QList<LookupEntry> entries = [] {
        QList<LookupEntry> list;
        list.reserve(int(std::size(kParamRows)));
        for (const ParamRow &row : kParamRows) {
            LookupEntry e;
            e.Number = row.number;
            e.Parameterised = true;
            fillList(e, row);
            list << e;
        }
        return list;
    }();
    return entries;
}

// The position of the first entry of each number.
QHash<int, int> firstOfEachNumber(const QList<LookupEntry> &list)
{
    QHash<int, int> index;
    for (int i = 0; i < list.size(); ++i)
        if (!index.contains(list.at(i).Number))
            index.insert(list.at(i).Number, i);
    return index;
}

// Whether the text names the parameter (":NAME" not followed by another
// identifier character).
bool namesParam(const QString &sql, const QString &name)
{
    const QString marker = QLatin1Char(':') + name;
    for (qsizetype at = sql.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + marker.size();
        if (end >= sql.size())
            return true;
        const QChar next = sql.at(end);
        if (!next.isLetterOrNumber() && next != QLatin1Char('_') && next != QLatin1Char('$'))
            return true;
    }
    return false;
}

} // namespace

const QList<LookupEntry> &LookupEntries()
{
    return plainEntries();
}

const QList<LookupEntry> &ParamLookupEntries()
{
    return paramEntries();
}

const LookupEntry *FindLookupEntry(int Number, const QString &Variant)
{
    const QList<LookupEntry> &list = plainEntries();
    static const QHash<int, int> index = firstOfEachNumber(list);
    const auto it = index.constFind(Number);
    if (it == index.constEnd())
        return nullptr;
    for (int i = it.value(); i < list.size() && list.at(i).Number == Number; ++i)
        if (Variant.isEmpty() || list.at(i).Variant == Variant)
            return &list.at(i);
    return nullptr;
}

const LookupEntry *FindParamLookupEntry(int Number)
{
    const QList<LookupEntry> &list = paramEntries();
    static const QHash<int, int> index = firstOfEachNumber(list);
    const auto it = index.constFind(Number);
    return it == index.constEnd() ? nullptr : &list.at(it.value());
}

bool JobQuoteCostsAllowed()
{
    return core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("ALLOWQUOTECOSTS"));
}

const LookupEntry *CurrentLookupEntry(int Number)
{
    if (Number == 1193 && JobQuoteCostsAllowed())
        return FindLookupEntry(Number, kLookupVariantQuoteCosts);
    return FindLookupEntry(Number);
}

QStringList LookupIndexes()
{
    QStringList items;
    auto item = [](int number, const QString &name, const QString &category) {
        return QString::number(number) + QLatin1Char(';') + name + QLatin1Char(';') + category;
    };
    for (const IndexRow &row : kEditorKinds)
        items << item(row.number, text(row.name), text(row.category));
    QMap<int, QString> named;
    for (const LookupEntry &e : plainEntries())
        if (!e.Name.isEmpty() && !named.contains(e.Number))
            named.insert(e.Number, e.Name);
    for (const IndexRow &row : kNamedWithoutEntry)
        named.insert(row.number, text(row.name));
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        items << item(it.key(), it.value(), QStringLiteral("Lookup"));
    return items;
}

LookupColumns LookupListColumns(const LookupEntry &Entry, const QString &ExtraFields, const QString &ExtraCaptions)
{
    LookupColumns c{Entry.FieldList, Entry.ColumnFlags, Entry.ColumnCaptions};
    if (!Entry.SelectSQL.trimmed().isEmpty())
        return c;
    if (!c.FieldList.contains(QLatin1String("SYSUNIQUEID"))) {
        c.FieldList = QStringLiteral("SYSUNIQUEID,") + c.FieldList;
        c.ColumnFlags = QStringLiteral("F,") + c.ColumnFlags;
        c.ColumnCaptions = QStringLiteral("ID,") + c.ColumnCaptions;
    }
    const QStringList extra = ExtraFields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!extra.isEmpty()) {
        // The flags and captions of the catalogue's own columns first, each
        // ending with its comma, then one per extra column.
        const qsizetype shown = c.FieldList.count(QLatin1Char(',')) + 1;
        auto padded = [shown](QString list, const QString &fill) {
            if (!list.isEmpty() && !list.endsWith(QLatin1Char(',')))
                list += QLatin1Char(',');
            while (list.count(QLatin1Char(',')) < shown)
                list += fill + QLatin1Char(',');
            return list;
        };
        c.ColumnFlags = padded(c.ColumnFlags, QStringLiteral("T"));
        c.ColumnCaptions = padded(c.ColumnCaptions, QString());
        const QStringList captions = ExtraCaptions.split(QLatin1Char(','));
        for (int i = 0; i < extra.size(); ++i) {
            c.FieldList += QLatin1Char(',') + extra.at(i).trimmed();
            c.ColumnFlags += QStringLiteral("T,");
            c.ColumnCaptions += captions.value(i) + QLatin1Char(',');
        }
    }
    return c;
}

QString LookupListStatement(const LookupEntry &Entry, const QString &ExtraFields)
{
    if (!Entry.SelectSQL.trimmed().isEmpty())
        return Entry.SelectSQL;
    QString sql = QStringLiteral("Select ") + LookupListColumns(Entry, ExtraFields).FieldList + QStringLiteral(" from ")
        + Entry.TableName + QLatin1Char(' ');
    if (!Entry.WhereClause.trimmed().isEmpty())
        sql += QStringLiteral("\nwhere ") + Entry.WhereClause;
    if (!Entry.OrderClause.trimmed().isEmpty())
        sql += QStringLiteral("\n Order By ") + Entry.OrderClause;
    return sql;
}

core::SqlParams LookupStatementParams(const LookupEntry &Entry, const QString &ParamOne)
{
    const QString sql = Entry.SelectSQL + QLatin1Char(' ') + Entry.WhereClause;
    core::SqlParams params;
    if (namesParam(sql, kLookupParamOne))
        params.insert(kLookupParamOne, ParamOne);
    if (namesParam(sql, kLookupPosSiteParam))
        params.insert(kLookupPosSiteParam, core::UserPOSSiteName());
    return params;
}

} // namespace common
