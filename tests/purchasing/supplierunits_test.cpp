// The two units of a purchasing line: each change moves only its partner,
// a conversion of 0 counts as 1, and the results are rounded half away
// from zero to 4 decimals.
#include "purchasing/supplierunits.h"

#include <gtest/gtest.h>

namespace {

using purchasing::ApplySupplierUnitChange;
using purchasing::SupplierUnitChange;
using purchasing::SupplierUnitValues;

// Runs ApplySupplierUnitChange over a table of changes, then takes SupplierUnitGuard through
// entering, leaving and entering again. A row holds the four values before, the side that changed,
// the conversion and the four values expected after. All four are compared, so a value that should
// stay put is checked as well as the partner that moves. Numbers are parsed from text here, so
// -0.00005 never passes through a double.
db::Decimal unitDec(const char *Text)
{
    return db::Decimal::parse(QLatin1String(Text));
}

struct UnitCase {
    const char *name;
    SupplierUnitChange changed;
    const char *conversion;
    SupplierUnitValues before;
    SupplierUnitValues after;
};

TEST(SupplierUnits, EachSideMovesOnlyItsPartner)
{
    // Brace order is our quantity, supplier quantity, our price, supplier price. Quantities and
    // prices convert in opposite directions: 3 supplier units at 12 give 3 * 12 = 36 of ours, but
    // a supplier price of 100 at 6 gives 100 / 6 = 16.6667. The last row passes 0, which leaves
    // -0.00005, a tie that goes to -0.0001.
    const UnitCase cases[] = {
        {"received 24 at 12", SupplierUnitChange::OurQty, "12",
         {unitDec("24"), unitDec("0"), unitDec("1"), unitDec("5")}, {unitDec("24"), unitDec("2"), unitDec("1"), unitDec("5")}},
        {"supplier qty 3 at 12", SupplierUnitChange::SupplierQty, "12",
         {unitDec("0"), unitDec("3"), unitDec("1"), unitDec("5")}, {unitDec("36"), unitDec("3"), unitDec("1"), unitDec("5")}},
        {"supplier qty 3 at 0 counts as 1", SupplierUnitChange::SupplierQty, "0",
         {unitDec("0"), unitDec("3"), unitDec("1"), unitDec("5")}, {unitDec("3"), unitDec("3"), unitDec("1"), unitDec("5")}},
        {"received 10 at 3: a third to 4 decimals", SupplierUnitChange::OurQty, "3",
         {unitDec("10"), unitDec("0"), unitDec("0"), unitDec("0")}, {unitDec("10"), unitDec("3.3333"), unitDec("0"), unitDec("0")}},
        {"receipt price 2.5 at 12", SupplierUnitChange::OurPrice, "12",
         {unitDec("1"), unitDec("1"), unitDec("2.5"), unitDec("0")}, {unitDec("1"), unitDec("1"), unitDec("2.5"), unitDec("30")}},
        {"supplier price 100 at 6: half away from zero", SupplierUnitChange::SupplierPrice, "6",
         {unitDec("1"), unitDec("1"), unitDec("0"), unitDec("100")}, {unitDec("1"), unitDec("1"), unitDec("16.6667"), unitDec("100")}},
        {"supplier price -0.00005 at 1 rounds away", SupplierUnitChange::SupplierPrice, "0",
         {unitDec("1"), unitDec("1"), unitDec("0"), unitDec("-0.00005")}, {unitDec("1"), unitDec("1"), unitDec("-0.0001"), unitDec("-0.00005")}},
    };
    for (const UnitCase &c : cases) {
        const SupplierUnitValues got = ApplySupplierUnitChange(c.before, unitDec(c.conversion), c.changed);
        EXPECT_EQ(got.OurQty, c.after.OurQty) << c.name;
        EXPECT_EQ(got.SupplierQty, c.after.SupplierQty) << c.name;
        EXPECT_EQ(got.OurPrice, c.after.OurPrice) << c.name;
        EXPECT_EQ(got.SupplierPrice, c.after.SupplierPrice) << c.name;
    }
}

TEST(SupplierUnits, GuardStopsTheOtherSide)
{
    purchasing::SupplierUnitGuard guard;
    ASSERT_TRUE(guard.enter());
    // Refused while the first enter still holds the guard; leave makes it available again.
    EXPECT_FALSE(guard.enter());
    guard.leave();
    EXPECT_TRUE(guard.enter());
}

} // namespace
