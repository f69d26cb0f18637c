// The two units of a purchasing line: each change moves only its partner,
// a conversion of 0 counts as 1, and the results are rounded half away
// from zero to 4 decimals.
#include "purchasing/supplierunits.h"

#include <gtest/gtest.h>

namespace {

using purchasing::ApplySupplierUnitChange;
using purchasing::SupplierUnitChange;
using purchasing::SupplierUnitValues;

db::Decimal dec(const char *Text)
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
    const UnitCase cases[] = {
        {"received 24 at 12", SupplierUnitChange::OurQty, "12",
         {dec("24"), dec("0"), dec("1"), dec("5")}, {dec("24"), dec("2"), dec("1"), dec("5")}},
        {"supplier qty 3 at 12", SupplierUnitChange::SupplierQty, "12",
         {dec("0"), dec("3"), dec("1"), dec("5")}, {dec("36"), dec("3"), dec("1"), dec("5")}},
        {"supplier qty 3 at 0 counts as 1", SupplierUnitChange::SupplierQty, "0",
         {dec("0"), dec("3"), dec("1"), dec("5")}, {dec("3"), dec("3"), dec("1"), dec("5")}},
        {"received 10 at 3: a third to 4 decimals", SupplierUnitChange::OurQty, "3",
         {dec("10"), dec("0"), dec("0"), dec("0")}, {dec("10"), dec("3.3333"), dec("0"), dec("0")}},
        {"receipt price 2.5 at 12", SupplierUnitChange::OurPrice, "12",
         {dec("1"), dec("1"), dec("2.5"), dec("0")}, {dec("1"), dec("1"), dec("2.5"), dec("30")}},
        {"supplier price 100 at 6: half away from zero", SupplierUnitChange::SupplierPrice, "6",
         {dec("1"), dec("1"), dec("0"), dec("100")}, {dec("1"), dec("1"), dec("16.6667"), dec("100")}},
        {"supplier price -0.00005 at 1 rounds away", SupplierUnitChange::SupplierPrice, "0",
         {dec("1"), dec("1"), dec("0"), dec("-0.00005")}, {dec("1"), dec("1"), dec("-0.0001"), dec("-0.00005")}},
    };
    for (const UnitCase &c : cases) {
        const SupplierUnitValues got = ApplySupplierUnitChange(c.before, dec(c.conversion), c.changed);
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
    EXPECT_FALSE(guard.enter());
    guard.leave();
    EXPECT_TRUE(guard.enter());
}

} // namespace
