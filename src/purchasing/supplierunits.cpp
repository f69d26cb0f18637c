#include "purchasing/supplierunits.h"

namespace purchasing {

db::Decimal SupplierFactor(const db::Decimal &Conversion)
{
    return Conversion == db::Decimal(0) ? db::Decimal(1) : Conversion;
}

db::Decimal LineQtyFromSupplier(const db::Decimal &SupplierQty, const db::Decimal &Conversion)
{
    return SupplierQty * SupplierFactor(Conversion);
}

db::Decimal SupplierQtyFromLine(const db::Decimal &LineQty, const db::Decimal &Conversion)
{
    return LineQty / SupplierFactor(Conversion);
}

db::Decimal LinePriceFromSupplier(const db::Decimal &SupplierPrice, const db::Decimal &Conversion)
{
    return SupplierPrice / SupplierFactor(Conversion);
}

db::Decimal SupplierPriceFromLine(const db::Decimal &LinePrice, const db::Decimal &Conversion)
{
    return LinePrice * SupplierFactor(Conversion);
}

} // namespace purchasing
