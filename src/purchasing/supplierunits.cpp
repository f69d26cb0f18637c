/*
 * Recalculates one side of a quantity or price pair from the other. Quantities and prices convert
 * in opposite directions, because a supplier unit that holds more of ours means fewer units at a
 * higher price each.
 */
#include "purchasing/supplierunits.h"

namespace purchasing {

namespace {

constexpr int kSupplierQtyDecimals = 4;
constexpr int kSupplierPriceDecimals = 4;

db::Decimal effectiveConversion(const db::Decimal &Conversion)
{
    // Keeps the divisions below from dividing by zero.
    return Conversion.isZero() ? db::Decimal(1) : Conversion;
}

} // namespace

SupplierUnitValues ApplySupplierUnitChange(SupplierUnitValues Values, const db::Decimal &Conversion,
                                           SupplierUnitChange Changed)
{
    const db::Decimal c = effectiveConversion(Conversion);
    switch (Changed) {
    case SupplierUnitChange::OurQty:
        // With a conversion of 12, 30 of ours become 2.5 supplier units.
        Values.SupplierQty = Values.OurQty.dividedBy(c, kSupplierQtyDecimals);
        break;
    case SupplierUnitChange::SupplierQty:
        Values.OurQty = Values.SupplierQty.multipliedBy(c, kSupplierQtyDecimals);
        break;
    case SupplierUnitChange::OurPrice:
        // With the same 12, our price of 1.25 becomes 15 per supplier unit.
        Values.SupplierPrice = Values.OurPrice.multipliedBy(c, kSupplierPriceDecimals);
        break;
    case SupplierUnitChange::SupplierPrice:
        Values.OurPrice = Values.SupplierPrice.dividedBy(c, kSupplierPriceDecimals);
        break;
    }
    return Values;
}

bool SupplierUnitGuard::enter()
{
    // A caller that gets false must not call leave(), or it would release the guard the outer
    // change still holds.
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

} // namespace purchasing
