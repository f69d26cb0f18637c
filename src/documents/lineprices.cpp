#include "documents/lineprices.h"

#include "documents/orderlinetools.h"
#include "items/pricing/pricereads.h"
#include "platform/db/query.h"

namespace documents {

db::Decimal CustomerPriceTolerance()
{
    return db::Decimal(1, 3);
}

bool KeepCustomerPrice(bool CodeChanged, const db::Money &CalculatedPrice, const db::Money &CustomerPrice)
{
    if (CodeChanged)
        return false;
    return !IsNearlyZero(CalculatedPrice - CustomerPrice, CustomerPriceTolerance());
}

db::Decimal TaxRateOf(const QString &TaxCode)
{
    if (TaxCode.trimmed().isEmpty())
        return db::Decimal(0);
    db::Query q(&items::pricing::priceDatabase(), QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :CODE"),
                items::pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), TaxCode);
    q.execute();
    const db::Decimal rate = q.next() ? items::pricing::decimalOf(q.value(0)) : db::Decimal(0);
    q.close();
    return rate;
}

db::Money UnitPriceFromInclusive(const db::Money &Inclusive, const db::Decimal &TaxRate)
{
    const db::Decimal divisor =
        db::Decimal(1) + TaxRate.dividedBy(db::Decimal(100), items::pricing::kPriceScale);
    return items::pricing::quotient(Inclusive, divisor);
}

} // namespace documents
