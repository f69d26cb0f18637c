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
    return common::CheckRowCountByTwoKeys(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode,
                                          QStringLiteral(" and ") + StockColumn + QLatin1Char('='), Value,
                                          QStringLiteral("Exists"));
}

int LineTypeIndex(const QString &LineType)
{
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Kitset Code")};
    return int(types.indexOf(LineType));
}

namespace {

// The master row of a line's code: ITEMMASTER for an item, a descriptor of
// general purpose or a kitset for the others.
QVariantMap lineMaster(int LineType, const QString &Code)
{
    QVariantMap row;
    if (Code.trimmed().isEmpty() || LineType < 0)
        return row;
    const bool item = LineType == 0;
    const QString select = item
        ? QStringLiteral("select ITEMUNIT, ITEMDESCRIPTION, WARRANTYAPPLIES from ITEMMASTER where %1")
        : QStringLiteral("select DESCRIPTORUNIT, DESCRIPTORDESCRIPTION, WARRANTYAPPLIES from DESCRIPTORMASTER where "
                         "DESCRIPTORUSE in ('General Purpose', 'Kitset Code') and %1");
    const QString key = item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
    // The code as stored, then in any letter case.
    for (const QString &match : {key + QStringLiteral("=:CODE"), QStringLiteral("upper(") + key + QStringLiteral(")=upper(:CODE)")}) {
        db::Query q(&core::companyDatabase(), select.arg(match), core::companyReadTransaction());
        q.setParam(QStringLiteral("CODE"), Code);
        q.execute();
        if (q.next()) {
            row.insert(QStringLiteral("UNIT"), q.value(0));
            row.insert(QStringLiteral("DESCRIPTION"), q.value(1));
            row.insert(QStringLiteral("WARRANTY"), q.value(2));
            q.close();
            return row;
        }
        q.close();
    }
    return row;
}

} // namespace

bool GetWarrantyApplies(int LineType, const QString &Code)
{
    return lineMaster(LineType, Code).value(QStringLiteral("WARRANTY")).toInt() == 1;
}

void GetLineUnitAndDescription(int LineType, const QString &Code, QString &Unit, QString &Description)
{
    const QVariantMap row = lineMaster(LineType, Code);
    Unit = row.value(QStringLiteral("UNIT")).toString();
    Description = row.value(QStringLiteral("DESCRIPTION")).toString();
}

QString ShipperLabelSelection(const QString &ItemCode, const QString &ShipperQty)
{
    return QStringLiteral("\"SCREENPARAM;") + ItemCode + QStringLiteral("||") + ShipperQty + QLatin1Char('"');
}

} // namespace items
