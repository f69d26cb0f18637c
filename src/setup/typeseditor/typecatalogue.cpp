#include "setup/typeseditor/typecatalogue.h"

#include "common/textutil.h"

#include <QHash>

namespace setup {

namespace {

struct TypeRow {
    int number;
    const char *title;
    const char *table;
    const char *orderBy;
    const char *listQuery;
    const char *keyColumn;
    TypeParameter parameter;
    const char *parameterName;
    const char *parameterField;
    const char *captions;
    const char *editors;
    const char *defaultColumn;
    const char *secondDefaultColumn;
    const char *defaultSource;
    const char *keyPositions;
    bool columnFilteringAndSorting;
};

const TypeRow kTypes[] = {
#include "setup/typeseditor/typecatalogue_data.inc"
};

using common::text;

QStringList items(const char *s)
{
    return text(s).isEmpty() ? QStringList() : text(s).split(QLatin1Char('|'));
}

TypeDefinition definitionOf(const TypeRow &row)
{
    TypeDefinition d;
    d.TypeNumber = row.number;
    d.Title = text(row.title);
    d.TableName = text(row.table);
    d.ListQuery = text(row.listQuery);
    if (d.ListQuery.isEmpty()) {
        d.ListQuery = QStringLiteral("select * from ") + d.TableName;
        if (!text(row.orderBy).isEmpty())
            d.ListQuery += QStringLiteral(" Order By ") + text(row.orderBy);
    }
    if (!text(row.keyColumn).isEmpty())
        d.KeyColumn = text(row.keyColumn);
    d.Parameter = row.parameter;
    d.ParameterName = text(row.parameterName);
    d.ParameterField = text(row.parameterField);
    d.ColumnCaptions = items(row.captions);
    d.ColumnEditors = items(row.editors);
    d.DefaultColumn = text(row.defaultColumn);
    d.SecondDefaultColumn = text(row.secondDefaultColumn);
    d.DefaultSourceColumn = text(row.defaultSource);
    const QString positions = text(row.keyPositions);
    if (positions == QLatin1String("-")) {
        d.KeyColumnPositions.clear();
    } else if (!positions.isEmpty()) {
        d.KeyColumnPositions.clear();
        for (const QString &p : positions.split(QLatin1Char(',')))
            d.KeyColumnPositions << p.trimmed().toInt();
    }
    d.ColumnFilteringAndSorting = row.columnFilteringAndSorting;
    return d;
}

} // namespace

const QList<TypeDefinition> &TypeDefinitions()
{
    static const QList<TypeDefinition> list = [] {
        QList<TypeDefinition> l;
        for (const TypeRow &row : kTypes)
            l << definitionOf(row);
        return l;
    }();
    return list;
}

const TypeDefinition *FindTypeDefinition(int TypeNumber)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        for (int i = 0; i < TypeDefinitions().size(); ++i)
            h.insert(TypeDefinitions().at(i).TypeNumber, i);
        return h;
    }();
    const auto it = index.constFind(TypeNumber);
    return it == index.constEnd() ? nullptr : &TypeDefinitions().at(*it);
}

} // namespace setup
