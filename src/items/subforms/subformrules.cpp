/*
 * Answers small questions about items, their stock and the codes of document lines by reading the
 * company database. The stock tests look in INVENTORY; the add-on lookups share addOnMaster, which
 * reads one master row chosen by a type index. That index is the position LineTypeIndex returns,
 * so the order of its list and the index tests in addOnMaster must change together.
 */
#include "items/subforms/subformrules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "platform/db/query.h"

#include <QStringList>
#include <QVariantMap>

namespace items {

bool IsDefaultConversion(const QString &ItemCode, const QString &Unit)
{
    if (ItemCode.trimmed().isEmpty() || Unit.trimmed().isEmpty())
        return false;
    return common::RecordExistsByTwoKeys(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"),
                                         QStringLiteral("ITEMUNIT"), ItemCode, Unit);
}

bool ItemHoldsStock(const QString &ItemCode)
{
    return common::CheckRowCountByKey(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode,
                                      QStringLiteral("Exists"));
}

bool UnitHoldsStock(const QString &ItemCode, const QString &Unit)
{
    return ValueHoldsStock(ItemCode, QStringLiteral("INVENTORYUNIT"), Unit);
}

bool ValueHoldsStock(const QString &ItemCode, const QString &StockColumn, const QString &Value)
{
    if (Value.trimmed().isEmpty())
        return false;
    // StockColumn becomes part of the SQL text, so it must be a column name fixed in code. BATCHNO
    // gives " and BATCHNO=", while Value travels as an argument of its own.
    return common::CheckRowCountByTwoKeys(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode,
                                          QStringLiteral(" and ") + StockColumn + QLatin1Char('='), Value,
                                          QStringLiteral("Exists"));
}

int LineTypeIndex(const QString &LineType)
{
    // The search is exact and case-sensitive: "item code" gives -1, an index for which addOnMaster
    // reads nothing.
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Kitset Code")};
    return int(types.indexOf(LineType));
}

namespace {

// The master row of an add-on code by its type index: the item (0), the
// descriptor of general purpose (1) or the kitset (2), the code as stored,
// then in any letter case. Found is false for a code the index does not
// find; Read false when nothing was asked (blank code, another index).
struct AddOnMaster {
    bool read = false;
    bool found = false;
    QVariant unit;
    QVariant description;
    QVariant warranty;
};

AddOnMaster addOnMaster(const QString &Code, int Index)
{
    AddOnMaster row;
    if (Code.trimmed().isEmpty() || Index < 0 || Index > 2)
        return row;
    row.read = true;
    const bool item = Index == 0;
    // Both selects list unit, description and warranty in the same order, so the values can be
    // read by position for either table. The %1 takes the key condition of each pass.
    const QString select = item
        ? QStringLiteral("select ITEMUNIT, ITEMDESCRIPTION, WARRANTYAPPLIES from ITEMMASTER where %1")
        : QStringLiteral("select DESCRIPTORUNIT, DESCRIPTORDESCRIPTION, WARRANTYAPPLIES from DESCRIPTORMASTER where "
                         "DESCRIPTORUSE = :DESCRIPTORUSE and %1");
    const QString key = item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
    // The exact match goes first: where both "ab1" and "AB1" are stored, "ab1" gets its own row.
    // The upper-case pass runs only when the exact one finds nothing.
    for (const QString &match : {key + QStringLiteral("=:CODE"), QStringLiteral("upper(") + key + QStringLiteral(")=upper(:CODE)")}) {
        db::Query q(&core::companyDatabase(), select.arg(match), core::companyReadTransaction());
        q.setParam(QStringLiteral("CODE"), Code);
        // The item select has no such parameter, so it is bound for descriptors only.
        if (!item)
            q.setParam(QStringLiteral("DESCRIPTORUSE"),
                       Index == 1 ? QStringLiteral("General Purpose") : QStringLiteral("Kitset Code"));
        q.execute();
        if (q.next()) {
            row.found = true;
            row.unit = q.value(0);
            row.description = q.value(1);
            row.warranty = q.value(2);
            q.close();
            return row;
        }
        q.close();
    }
    return row;
}

} // namespace

bool AddOnCodeHasWarranty(const QString &AddOnCode, int AddOnTypeIndex)
{
    // Without a row the flag is an invalid variant, which converts to 0 and so to false.
    return addOnMaster(AddOnCode, AddOnTypeIndex).warranty.toInt() == 1;
}

void GetAddOnCodeUnitAndDescription(const QString &AddOnCode, int AddOnTypeIndex, QString &Unit,
                                    QString &Description)
{
    const AddOnMaster row = addOnMaster(AddOnCode, AddOnTypeIndex);
    // When nothing was read, as for index -1, the caller's texts stay as they were; a code looked
    // up but not found sets both to empty.
    if (!row.read)
        return;
    Unit = row.unit.toString();
    Description = row.description.toString();
}

QString ShipperLabelSelection(const QString &ItemCode, const QString &ShipperQty)
{
    // Item A1 with quantity 5 gives "SCREENPARAM;A1||5", the quotes included.
    return QStringLiteral("\"SCREENPARAM;") + ItemCode + QStringLiteral("||") + ShipperQty + QLatin1Char('"');
}

} // namespace items
