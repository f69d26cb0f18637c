#include "lookupstrings.h"
#include "common/textutil.h"

#include "core/fieldlookups.h"
#include "common/itemhost.h"
#include "common/lookupcatalogue.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QPointer>

namespace common {

namespace {

// ItemSuppliers and DescriptorSuppliers: the rows' table and column under
// the buy-price supplier condition of an item or a descriptor.
enum class L { Catalogue, AllRows, Own, ItemSuppliers, DescriptorSuppliers, Statement, Empty };

struct ListRow {
    int number;
    L kind;
    const char *table;
    const char *column;
    const char *condition;
    const char *order;
    const char *alternative;
    const char *statement;
};

const ListRow kLists[] = {
#include "common/lookupstrings_data.inc"
};

const ListRow *listRuleOf(int number)
{
    static const QHash<int, const ListRow *> rules = [] {
        QHash<int, const ListRow *> h;
        for (const ListRow &row : kLists)
            h.insert(row.number, &row);
        return h;
    }();
    return rules.value(number);
}

// The cache of the run: the list text of each number, and the main data
// module it was filled under (a new module, a new company: a new cache).
struct Cache {
    QPointer<core::TdmModule> owner;
    QHash<int, QString> lists;
};

Cache &cache()
{
    static Cache c;
    core::TdmModule *dm = core::dmModule();
    if (c.owner.isNull() || c.owner.data() != dm) {
        c.lists.clear();
        c.owner = dm;
    }
    return c;
}

QString listText(const QStringList &items)
{
    return items.join(QLatin1Char('\n'));
}

// The statement of a rule, and whether it names the parent value.
QString listStatement(const ListRow &row)
{
    if (row.kind == L::Statement)
        return text(row.statement);
    QString table = text(row.table);
    QString column = text(row.column);
    QString condition = text(row.condition);
    QString order = text(row.order);
    if (row.kind == L::Catalogue || row.kind == L::AllRows) {
        const LookupEntry *entry =
            row.number >= 3000 ? FindParamLookupEntry(row.number) : FindLookupEntry(row.number);
        if (!entry)
            return QString();
        table = entry->TableName;
        column = entry->ReturnFields.section(QLatin1Char(';'), 0, 0).trimmed();
        condition = row.kind == L::Catalogue ? entry->WhereClause : QString();
    }
    if (row.kind == L::ItemSuppliers || row.kind == L::DescriptorSuppliers)
        condition = BuyPriceSupplierCondition(row.kind == L::ItemSuppliers);
    if (*row.alternative && JobQuoteCostsAllowed())
        condition = text(row.alternative);
    if (order.isEmpty())
        order = column;
    QString sql = QStringLiteral("select ") + core::checkedIdentifier(column, "field") + QStringLiteral(" from ")
        + core::checkedIdentifier(table, "table");
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by ") + order;
    return sql;
}

QStringList buildList(const ListRow &row, const QString &parentValue)
{
    const QString sql = listStatement(row);
    if (sql.isEmpty())
        return {};
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    // A list that cannot be built leaves the editor's list as it was.
    q.description = QStringLiteral("nodberror");
    if (q.hasParam(kLookupParamOne))
        q.setParam(kLookupParamOne, parentValue);
    q.execute();
    QStringList items;
    while (q.next())
        items << q.value(0).toString();
    return items;
}

} // namespace

bool FillLookupStrings(int iLookupIndex, const QString &ParamVal1, QStringList &Items)
{
    Cache &c = cache();
    const QString cached = c.lists.value(iLookupIndex);
    if (ParamVal1.trimmed().isEmpty() && !cached.trimmed().isEmpty()) {
        Items = cached.split(QLatin1Char('\n'));
        return true;
    }
    const ListRow *row = listRuleOf(iLookupIndex);
    QStringList built;
    if (row && row->kind != L::Empty) {
        try {
            built = buildList(*row, ParamVal1);
        } catch (const std::exception &) {
            return false;
        }
    }
    const QString builtText = listText(built);
    if (builtText != listText(Items) && cached.trimmed().isEmpty() && row && row->kind != L::Empty)
        c.lists.insert(iLookupIndex, builtText);
    Items = built;
    return true;
}

QStringList LookupStrings(int iLookupIndex, const QString &ParamVal1)
{
    QStringList items;
    if (!FillLookupStrings(iLookupIndex, ParamVal1, items))
        return {};
    return items;
}

void ClearLookupStringsCache()
{
    cache().lists.clear();
}

} // namespace common
