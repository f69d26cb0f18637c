#include "items/subforms/subformrules.h"

#include "common/existencetests.h"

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

QString ShipperLabelSelection(const QString &ItemCode, const QString &ShipperQty)
{
    return QStringLiteral("\"SCREENPARAM;") + ItemCode + QStringLiteral("||") + ShipperQty + QLatin1Char('"');
}

} // namespace items
