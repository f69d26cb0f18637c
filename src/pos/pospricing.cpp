#include "pos/pospricing.h"

#include "platform/db/dataset.h"

namespace pos {

db::Money R2(const db::Money &Value)
{
    return Value.rounded(2);
}

db::Money RC(const db::Money &Value)
{
    return Value.rounded(kPosCurrencyDecimals);
}

void PriceLineFigures(PosLineFigures &, const QDateTime &, const QString &, const PosPricingState &) {}
PosLineFigures ReadLineFigures(db::DataSet &) { return {}; }
void WriteLineFigures(db::DataSet &, const PosLineFigures &) {}
void PriceLine(db::DataSet &, const db::DataSet &, PosPricingState &) {}
void UnitPriceEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}
void DiscountPercentEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}
void DiscountAmountEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}

void SetPriceMode(PosPricingState &State, bool IncludeTax)
{
    State.PricesIncludeTax = IncludeTax;
}

QString PriceModeCaption(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("Price Includes Tax") : QStringLiteral("Price Excludes Tax");
}

QString UnitPriceColumn(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("ORDERUNITPRICEWITHTAX") : QStringLiteral("ORDERUNITPRICE");
}

QString ExtPriceColumn(bool IncludeTax)
{
    return IncludeTax ? QStringLiteral("EXTENDEDTOTALPRICE") : QStringLiteral("EXTENDEDNETTPRICE");
}

bool OrderDiscount(db::DataSet &, db::DataSet &, PosPricingState &, const std::function<void()> &) { return false; }
db::Decimal RatioDiscountFactor(const db::Decimal &, const db::Money &, const db::Money &) { return {}; }
void RecalcLinesAfterCustomerChange(db::DataSet &, db::DataSet &, PosPricingState &, QString &, const QString &,
                                    const std::function<void()> &)
{
}
bool RefreshOrderPricing(const db::DataSet &) { return false; }

} // namespace pos
