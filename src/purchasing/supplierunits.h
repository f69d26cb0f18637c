#pragma once
// A purchasing line counted and priced in two units at once: ours
// (received or shipped quantity and its unit price) and the supplier's
// (SUPPLIERQTY, SUPPLIERUNITPRICE), one supplier unit holding
// SUPPLIERCONVERSION of ours. A conversion of 0 means one to one.
// Quantities are kept to 4 decimals and prices to the currency's 4, half
// away from zero.

#include "platform/db/decimal.h"

namespace purchasing {

// Which of the four values the user (or the program) changed.
enum class SupplierUnitChange {
    OurQty,        // received (shipped) quantity: the supplier quantity follows
    SupplierQty,   // the supplier quantity: ours follows
    OurPrice,      // our unit price: the supplier's unit price follows
    SupplierPrice, // the supplier's unit price: ours follows
};

struct SupplierUnitValues {
    db::Decimal OurQty;
    db::Decimal SupplierQty;
    db::Decimal OurPrice;
    db::Decimal SupplierPrice;
};

// The values after Changed took its new value (already in Values): the
// one value on the other side of the pair is worked out again, the rest
// stay as they are.
SupplierUnitValues ApplySupplierUnitChange(SupplierUnitValues Values, const db::Decimal &Conversion,
                                           SupplierUnitChange Changed);

// Reentrancy guard for the field handlers: the write one side makes must
// not run the other side's rule again. Hold one per screen (or line set).
class SupplierUnitGuard {
public:
    // True (and the guard taken) unless a change is being applied already.
    bool enter();
    void leave() { m_busy = false; }
    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
};

} // namespace purchasing
