// The small item routines the order, stock and point-of-sale screens call
// per line: tracking and restriction tests with the statements each costs,
// units and pack sizes, supersession, add-on sales, buy-price suppliers,
// the options of configured items, feature numbering, the supply method
// and the container-tracking option.
#include "itemstest.h"

#include "common/commonsettings.h"
#include "common/itemhost.h"
#include "common/lookupstrings.h"
#include "common/lookupvalidation.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

namespace {

// Calls the item routines against rows that each test writes with plain SQL, then checks return
// values, output arguments, shown messages and statement counts. The fixture adds two common items
// on top of the base set-up, one tracked by batch and restricted, one tracked by colour only, and
// the tests add the rest. Several tests change a rule or flag between calls, so the order of their
// steps matters. Output variables often start at a marker value to show whether a routine wrote to
// them.
class ItemRoutinesTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // BAT-1 carries both flags while COL-1 below is tracked without being restricted, so a
        // routine that confused the two flags would fail on one of them.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, BATCHTRACKED, BATCHRESTRICTED) values ('BAT-1', 1, 1)"));
        // B1 is the batch added for BAT-1; the checks of typed batch numbers rely on B2 having no
        // row.
        exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('BAT-1', 'B1')"));
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, COLOURTRACKED) values ('COL-1', 1)"));
    }

    // A running total for the company database, so only the difference between two readings says
    // anything about one call.
    static quint64 executed() { return core::companyDatabase().statementCounts().executed; }

    // Statements run by Work.
    template <typename F>
    static int statementsOf(F &&Work)
    {
        // Reading the total first leaves the fixture's own inserts out of the result. If Work
        // throws, no count is returned and the caller's variable keeps its old value.
        const quint64 before = executed();
        Work();
        // The cast lets the unsigned difference be compared with plain int literals.
        return int(executed() - before);
    }
};

// Kinds are numbered and ItemTrackingKinds returns them as a bit mask: batch is bit 3 (value 8)
// and colour is bit 4 (value 16).
TEST_F(ItemRoutinesTest, TrackingTestsAskTheKindsInOneStatementOrOneEach)
{
    // The answer leaves through the captured variable because statementsOf returns the count.
    bool tracked = false;
    EXPECT_EQ(statementsOf([&] { tracked = items::IsItemTracked(QStringLiteral("BAT-1")); }), 1);
    EXPECT_TRUE(tracked);
    int kinds = -1;
    EXPECT_EQ(statementsOf([&] { kinds = items::ItemTrackingKinds(QStringLiteral("BAT-1")); }), 1);
    // Comparing the whole mask with 8 also proves that no other kind is set for BAT-1; the colour
    // check below tests its own bit only.
    EXPECT_EQ(kinds, 1 << 3);
    EXPECT_EQ(items::ItemTrackingKinds(QStringLiteral("COL-1")) & (1 << 4), 1 << 4);
    // An unknown item gives an empty mask, not a negative value or an error.
    EXPECT_EQ(items::ItemTrackingKinds(QStringLiteral("NOPE")), 0);
    EXPECT_EQ(statementsOf([&] { tracked = items::IsItemVariantTracked(QStringLiteral("COL-1")); }), 1);
    EXPECT_TRUE(tracked);
    // Colour counts as a variant but batch does not, so BAT-1 is tracked and yet not variant
    // tracked.
    EXPECT_FALSE(items::IsItemVariantTracked(QStringLiteral("BAT-1")));
    EXPECT_TRUE(items::IsItemBatchTracked(QStringLiteral("BAT-1")));
    EXPECT_TRUE(items::IsItemColourTracked(QStringLiteral("COL-1")));
    EXPECT_TRUE(items::IsItemBatchRestricted(QStringLiteral("BAT-1")));
    // The tracked flag alone does not restrict an item.
    EXPECT_FALSE(items::IsItemColourRestricted(QStringLiteral("COL-1")));

    // An unknown item is tracked and restricted by nothing.
    const QString nope = QStringLiteral("NOPE");
    using Test = bool (*)(const QString &);
    // The casts give the list one element type, so each routine named here must keep the signature
    // bool(const QString &). A failure in the loop does not tell which routine gave it.
    for (Test test : {Test(items::IsItemSerialTracked), Test(items::IsItemExpiryTracked),
                      Test(items::IsItemRevisionTracked), Test(items::IsItemBatchTracked),
                      Test(items::IsItemColourTracked), Test(items::IsItemGradeTracked),
                      Test(items::IsItemSizeTracked), Test(items::IsItemTracked), Test(items::IsItemVariantTracked),
                      Test(items::IsItemBatchRestricted), Test(items::IsItemColourRestricted),
                      Test(items::IsItemGradeRestricted), Test(items::IsItemSizeRestricted),
                      Test(items::IsItemPackSizeRestricted)})
        EXPECT_FALSE(test(nope));
    EXPECT_FALSE(items::ItemTrackedForField(QStringLiteral("BATCHNO"), nope));

    // Across all items and by field name.
    EXPECT_FALSE(items::AnyItemTrackedBy(6));
    // The argument is the same number as the bit position in the mask, and BAT-1 is enough to make
    // kind 3 true. No item is tracked by kind 6.
    EXPECT_TRUE(items::AnyItemTrackedBy(3));
    // Field names are matched without regard to case, here in lower case and in the next check in
    // mixed case.
    EXPECT_TRUE(items::TrackingFieldInUse(QStringLiteral("batchno")));
    EXPECT_TRUE(items::ItemTrackedForField(QStringLiteral("ItemColour"), QStringLiteral("COL-1")));
    // A name that is no tracking field is answered without a statement. The variable was still
    // true from the variant test, so the false below comes from this call.
    EXPECT_EQ(statementsOf([&] { tracked = items::TrackingFieldInUse(QStringLiteral("ITEMCODE")); }), 0);
    EXPECT_FALSE(tracked);
    // A kind number that does not apply to the item gives false and raises nothing.
    EXPECT_FALSE(items::IsItemTrackedBy(QStringLiteral("BAT-1"), 7));
}

// DuplicateErrorWithParams returns true when the typed value is refused and puts the message in
// its last argument. The first argument picks the check: 1011 is the batch number, 1012 the
// colour.
TEST_F(ItemRoutinesTest, TypedAttributesAreCheckedOnlyForARestrictedItem)
{
    QString error;
    EXPECT_TRUE(common::DuplicateErrorWithParams(1011, QStringLiteral("B2"), QStringLiteral("BAT-1"), error));
    EXPECT_EQ(error, QStringLiteral("Sorry - This Batch No does not exist"));
    EXPECT_FALSE(common::DuplicateErrorWithParams(1011, QStringLiteral("B1"), QStringLiteral("BAT-1"), error));
    // COL-1 is not restricted yet, so a colour that was never set up for it is accepted.
    EXPECT_FALSE(common::DuplicateErrorWithParams(1012, QStringLiteral("Teal"), QStringLiteral("COL-1"), error));
    // Only the flag changes before the same call is repeated, so the refusal that follows shows
    // the flag is read at the time of the check and not kept from the call before.
    exec(QStringLiteral("update ITEMMASTER set COLOURRESTRICTED = 1 where ITEMCODE = 'COL-1'"));
    EXPECT_TRUE(common::DuplicateErrorWithParams(1012, QStringLiteral("Teal"), QStringLiteral("COL-1"), error));
    EXPECT_EQ(error, QStringLiteral("Sorry - This Colour No does not exist"));
}

TEST_F(ItemRoutinesTest, UnitsAndPackSizesConvertByTheItemsOwnRows)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('BOLT-M8', 'EA')"));
    // One BOX is 12 of the item's own unit, EA.
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 12)"));
    exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values ('MIN', 1, 60)"));
    // SHIFT is a time unit with zero per hour, set up to reach the case where the conversion has
    // no usable divisor.
    exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values ('SHIFT', 1, 0)"));
    exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('EA')"));
    const QString bolt = QStringLiteral("BOLT-M8");

    EXPECT_DOUBLE_EQ(items::GetItemUnitConversionFactor(bolt, QStringLiteral("box")).toDouble(), 12);
    // The item's own unit has no ITEMUNITS row and gives 0, not 1, so a caller must test for 0
    // before multiplying by the factor.
    EXPECT_DOUBLE_EQ(items::GetItemUnitConversionFactor(bolt, QStringLiteral("EA")).toDouble(), 0);
    // The unit is compared exactly here, unlike in GetItemUnitConversionFactor: "box" leaves the
    // quantity at 3, while "BOX" gives 3 x 12 = 36.
    EXPECT_DOUBLE_EQ(items::ConvertToItemUnitQty(bolt, QStringLiteral("box"), db::Decimal(3)).toDouble(), 3);
    EXPECT_DOUBLE_EQ(items::ConvertToItemUnitQty(bolt, QStringLiteral("BOX"), db::Decimal(3)).toDouble(), 36);
    db::Decimal factor;
    // The discount is the return value and the factor comes back through the last argument. The
    // row has no discount, hence 0.
    EXPECT_DOUBLE_EQ(items::GetItemUnitFactorAndDiscount(bolt, QStringLiteral("BOX"), factor).toDouble(), 0);
    EXPECT_DOUBLE_EQ(factor.toDouble(), 12);

    // The marker shows whether the routine wrote to its argument, which an empty string could not
    // show.
    QString unit = QStringLiteral("untouched");
    items::GetItemOnlyUnit(bolt, unit);
    EXPECT_EQ(unit, QStringLiteral("BOX"));
    // With a second unit row there is no single choice any more, so the routine leaves the
    // caller's variable as it was.
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'PAIR', 2)"));
    unit = QStringLiteral("untouched");
    items::GetItemOnlyUnit(bolt, unit);
    EXPECT_EQ(unit, QStringLiteral("untouched"));

    // 90 minutes at 60 per hour make 1.5 hours. The quantity comes back unchanged for a unit that
    // is not a time unit, for one with zero per hour, and for one that is not on file.
    EXPECT_DOUBLE_EQ(items::ConvertTimeUnitToHours(QStringLiteral("MIN"), db::Decimal(90)).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(items::ConvertTimeUnitToHours(QStringLiteral("EA"), db::Decimal(45)).toDouble(), 45);
    EXPECT_DOUBLE_EQ(items::ConvertTimeUnitToHours(QStringLiteral("SHIFT"), db::Decimal(8)).toDouble(), 8);
    EXPECT_DOUBLE_EQ(items::ConvertTimeUnitToHours(QStringLiteral("NONE"), db::Decimal(7)).toDouble(), 7);

    // Pack sizes: an item entered by width never takes its one pack size
    // without asking.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, QTYDIMWIDTH) values ('WIDE-1', 1)"));
    exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('WIDE-1', 'ROLL', 2)"));
    exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('BOLT-M8', 'CASE', 6)"));
    QString pack = QStringLiteral("untouched");
    // Starts away from the expected 6, so the later check proves that the factor was written.
    db::Decimal packFactor(99);
    // WIDE-1 has exactly one pack size, so the refusal comes from its width flag and not from a
    // missing row.
    EXPECT_FALSE(items::GetItemSinglePackSize(QStringLiteral("WIDE-1"), pack, packFactor));
    EXPECT_EQ(pack, QStringLiteral("untouched"));
    EXPECT_TRUE(items::GetItemSinglePackSize(bolt, pack, packFactor));
    EXPECT_EQ(pack, QStringLiteral("CASE"));
    EXPECT_DOUBLE_EQ(packFactor.toDouble(), 6);
    pack = QStringLiteral("untouched");
    // This routine does not look at the width flag: it hands over the ROLL that
    // GetItemSinglePackSize refused for the same item.
    items::GetItemOnlyPackSize(QStringLiteral("WIDE-1"), pack);
    EXPECT_EQ(pack, QStringLiteral("ROLL"));
    EXPECT_DOUBLE_EQ(items::GetPackSizeConversionFactor(bolt, QStringLiteral("CASE")).toDouble(), 6);
    // A pack size the item does not have converts by 1, where a missing unit gives 0. ROLL exists
    // for WIDE-1 only, so this also shows that the lookup is by item.
    EXPECT_DOUBLE_EQ(items::GetPackSizeConversionFactor(bolt, QStringLiteral("ROLL")).toDouble(), 1);

    // 3 pieces of 1.5 wide in rolls of 2; the depth is no measure of it.
    EXPECT_DOUBLE_EQ(items::CalculateDimensionQty(QStringLiteral("WIDE-1"), QStringLiteral("ROLL"), db::Decimal(3),
                                                  db::Decimal(4), db::Decimal(15, 1), db::Decimal(5))
                         .toDouble(),
                     9);
    // Without a pack size the factor of 2 drops out, leaving 3 x 1.5 = 4.5. Decimal(15, 1) is 1.5,
    // and the 4 and the 5 take no part because the item is flagged for width only.
    EXPECT_DOUBLE_EQ(items::CalculateDimensionQty(QStringLiteral("WIDE-1"), QString(), db::Decimal(3), db::Decimal(4),
                                                  db::Decimal(15, 1), db::Decimal(5))
                         .toDouble(),
                     4.5);
}

TEST_F(ItemRoutinesTest, FreightRateTakesTheDearerOfWeightAndVolume)
{
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, FREIGHTFLAG) values ('FRT', 1)"));
    // Each row holds the measure, the quantity it starts from and the rate. The three values are
    // put into the text together because one bound parameter can stand for one value only.
    for (const char *row : {"'Weight', 0, 2", "'Weight', 10, 1.5", "'Weight', 50, 1", "'Volume', 0, 3"})
        exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALUNIT, DIMENSIONALQTY, "
                            "DIMENSIONALRATE) values ('FRT', %1)")
                 .arg(QLatin1String(row)));
    // Weight 12 falls in the row from 10: 18; volume 5: 15; the greater
    // over the exchange rate 2.
    EXPECT_DOUBLE_EQ(items::GetFreightRate(QStringLiteral("FRT"), db::Decimal(12), db::Decimal(5), db::Decimal(2))
                         .toDouble(),
                     9);
    // Weight 2 falls in the row from 0 and costs 4, volume 5 costs 15, so volume wins. An exchange
    // rate of 0 leaves the amount undivided.
    EXPECT_DOUBLE_EQ(items::GetFreightRate(QStringLiteral("FRT"), db::Decimal(2), db::Decimal(5), db::Decimal(0))
                         .toDouble(),
                     15);
    // A descriptor that is not on file costs nothing and raises no error.
    EXPECT_DOUBLE_EQ(items::GetFreightRate(QStringLiteral("NONE"), db::Decimal(12), db::Decimal(5), db::Decimal(2))
                         .toDouble(),
                     0);
}

TEST_F(ItemRoutinesTest, SupersededItemsGiveTheirLastSuccessor)
{
    // The rows give a chain of two steps, a loop of two items and an item whose successor does not
    // exist.
    for (const char *row : {"'OLD-1', 1, 'MID-1'", "'MID-1', 1, 'NEW-1'", "'NEW-1', 0, null", "'LOOP-A', 1, 'LOOP-B'",
                            "'LOOP-B', 1, 'LOOP-A'", "'GONE-1', 1, 'NO-SUCH'"})
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMSUPERSEDED, SUPERSESSIONCODE) values (%1)")
                 .arg(QLatin1String(row)));
    QString code;
    // Supersession off: the item itself, and only the rule is read.
    EXPECT_EQ(statementsOf([&] { items::GetSupersedingItem(QStringLiteral("OLD-1"), true, code, db::Decimal(1)); }), 1);
    EXPECT_EQ(code, QStringLiteral("OLD-1"));
    // Messages were asked for, but none appears while the item stays the same.
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // This must come after the checks above, which need the rule off. It takes effect on the next
    // call, so the rule is read each time.
    exec(QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1"));
    // The chain is followed to its end, OLD-1 to MID-1 to NEW-1. The second argument decides only
    // whether the user is told; the code returned is the same.
    items::GetSupersedingItem(QStringLiteral("OLD-1"), false, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("NEW-1"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    items::GetSupersedingItem(QStringLiteral("OLD-1"), true, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("NEW-1"));
    // The message names the first and the last code and leaves out MID-1. The text is compared
    // letter for letter, so a change of wording must be made here too.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Item: OLD-1 was superceded with item: NEW-1"));
    // Emptying the list here makes the last check of this test cover just the four calls that
    // follow.
    ui::clearShownMessages();

    items::GetSupersedingItem(QStringLiteral("NEW-1"), true, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("NEW-1"));
    // A code that is no item comes back as it was given, without a message.
    items::GetSupersedingItem(QStringLiteral("UNKNOWN"), true, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("UNKNOWN"));
    // A loop ends at the last code before it; a successor that is no item
    // is not taken.
    items::GetSupersedingItem(QStringLiteral("LOOP-A"), false, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("LOOP-B"));
    items::GetSupersedingItem(QStringLiteral("GONE-1"), false, code, db::Decimal(1));
    EXPECT_EQ(code, QStringLiteral("GONE-1"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The second argument chooses the rule: true reads SALESRULES, false reads JOBRULES. The item must
// also have add-on rows, since its own flag is not enough.
TEST_F(ItemRoutinesTest, AddOnSalesAreAnnouncedByTheRuleOfTheLinesKind)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ADDONSALESAPPLY) values ('DRILL', 1)"));
    exec(QStringLiteral("insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE) values ('DRILL', 'Item Code', 'BAT-1')"));
    // SAW has the flag but no ITEMADDONS row, which separates the two conditions.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ADDONSALESAPPLY) values ('SAW', 1)"));
    exec(QStringLiteral("update SALESRULES set SHOWADDONSALEMESSAGE = 1"));

    items::ShowAddOnSalesMessage(QStringLiteral("SAW"), true); // no add-on rows
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    items::ShowAddOnSalesMessage(QStringLiteral("DRILL"), false); // the job rule is off
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    items::ShowAddOnSalesMessage(QStringLiteral("DRILL"), true);
    // An assertion that ends the test, because last() must not be called on an empty list.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Add-On Sales exist for this Item"));
    ui::clearShownMessages();
    // Turning the sales rule off first proves that the next message comes from the job rule. The
    // two column names differ by one letter, SALE against SALES.
    exec(QStringLiteral("update SALESRULES set SHOWADDONSALEMESSAGE = 0"));
    exec(QStringLiteral("update JOBRULES set SHOWADDONSALESMESSAGE = 1"));
    items::ShowAddOnSalesMessage(QStringLiteral("DRILL"), false);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Add-On Sales exist for this Item"));
    ui::clearShownMessages();

    // The unit and description of an add-on code by its kind.
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORUNIT, "
                        "DESCRIPTORDESCRIPTION, WARRANTYAPPLIES) values ('KIT-1', 'Kitset Code', 'SET', 'Kit', 1)"));
    QString unit;
    QString description;
    // KIT-1 has a row in DESCRIPTORMASTER only, so asking for it as kind 1 finds nothing, and the
    // warranty check agrees; kind 2 finds it.
    items::GetAddOnCodeUnitAndDescription(QStringLiteral("KIT-1"), 1, unit, description);
    EXPECT_EQ(unit, QString());
    EXPECT_EQ(description, QString());
    EXPECT_FALSE(items::AddOnCodeHasWarranty(QStringLiteral("KIT-1"), 1));
    items::GetAddOnCodeUnitAndDescription(QStringLiteral("KIT-1"), 2, unit, description);
    EXPECT_EQ(unit, QStringLiteral("SET"));
    EXPECT_EQ(description, QStringLiteral("Kit"));
    EXPECT_TRUE(items::AddOnCodeHasWarranty(QStringLiteral("KIT-1"), 2));
    unit = QStringLiteral("untouched");
    // Kind 3 leaves the unit as the caller had it.
    items::GetAddOnCodeUnitAndDescription(QStringLiteral("KIT-1"), 3, unit, description);
    EXPECT_EQ(unit, QStringLiteral("untouched"));
}

TEST_F(ItemRoutinesTest, BuyPriceSuppliersAreListedAndCheckedByABoundCondition)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('BOLT-M8')"));
    // Zenith is a supplier without a buy price for the item, so it must stay out of the list. The
    // apostrophe in O'Neil would break any statement that put the name into its text unescaped.
    for (const char *supplier : {"Coastal Supply", "O'Neil & Sons", "Zenith"})
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values (:S)"),
             {{QStringLiteral("S"), QString::fromUtf8(supplier)}});
    for (const char *supplier : {"Coastal Supply", "O'Neil & Sons"})
        exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER) values ('BOLT-M8', :S)"),
             {{QStringLiteral("S"), QString::fromUtf8(supplier)}});

    // Lookup 3005 takes the item code as its parameter and lists the suppliers that have a buy
    // price for it.
    EXPECT_EQ(common::LookupStrings(3005, QStringLiteral("BOLT-M8")),
              (QStringList{QStringLiteral("Coastal Supply"), QStringLiteral("O'Neil & Sons")}));
    QString stored;
    // For an accepted value the last argument carries the stored spelling, not an error text, so
    // the caller can replace what the user typed.
    EXPECT_FALSE(common::DuplicateErrorWithParams(3005, QStringLiteral("o'neil & sons"), QStringLiteral("BOLT-M8"),
                                                  stored));
    EXPECT_EQ(stored, QStringLiteral("O'Neil & Sons"));
    EXPECT_TRUE(items::IsBuyPriceSupplier(QStringLiteral("BOLT-M8"), QStringLiteral("coastal supply"), true));
    EXPECT_FALSE(items::IsBuyPriceSupplier(QStringLiteral("BOLT-M8"), QStringLiteral("Zenith"), true));

    // The routine extends a condition that already has content, joining its own part with "and"
    // inside brackets so that the first part still applies to the whole.
    QString condition = QStringLiteral("SUPPLIERSTATUS = 'Active'");
    QVariantMap params;
    items::BuildBuyPriceSupplierCondition(QStringLiteral("BOLT-M8"), true, condition, params);
    EXPECT_FALSE(condition.contains(QStringLiteral("Coastal")));
    EXPECT_FALSE(condition.contains(QStringLiteral("Neil")));
    EXPECT_TRUE(condition.startsWith(QStringLiteral("SUPPLIERSTATUS = 'Active' and (")));
    // The item code travels in the parameter map, so condition and map have to be passed on
    // together.
    EXPECT_EQ(params.value(QStringLiteral("PARAMONE")), QVariant(QStringLiteral("BOLT-M8")));
    // Running the condition shows that text and parameters fit each other. The suppliers were
    // inserted without a status, so the result also relies on new rows counting as Active. Each
    // value ends with a line break, the last one included.
    EXPECT_EQ(core::GetFieldValueList(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER"),
                                      QStringLiteral("SUPPLIER"), condition, QString(), 0, params),
              QStringLiteral("Coastal Supply\r\nO'Neil & Sons\r\n"));
}

// The two items differ in CUSTOMSTYLE: both are custom sourced, but only CFG-1 is built from
// features.
TEST_F(ItemRoutinesTest, ConfiguredItemsFeaturesAndSupply)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, CUSTOMSTYLE, SUPPLYMETHOD) values "
                        "('CFG-1', 'Custom', 'Features', 'Source on Demand')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, CUSTOMSTYLE) values ('RUL-1', 'Custom', 'Rules')"));
    EXPECT_TRUE(items::IsFeaturesCustomItem(QStringLiteral("CFG-1")));
    EXPECT_FALSE(items::IsFeaturesCustomItem(QStringLiteral("RUL-1")));
    EXPECT_TRUE(items::IsCustomSourcedItem(QStringLiteral("RUL-1"), true));

    exec(QStringLiteral("insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, DEFAULTOPTION) values "
                        "('CFG-1', 'Size', 'Large', 12.5, 0)"));
    exec(QStringLiteral("insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, DEFAULTOPTION) values "
                        "('CFG-1', 'Size', 'Small', 0, 1)"));
    QString option = QStringLiteral("untouched");
    // The option is found without regard to case and comes back in its stored spelling; a name
    // with no match leaves the argument alone.
    items::GetBOMOptionName(QStringLiteral("CFG-1"), QStringLiteral("Size"), QStringLiteral("large"), option);
    EXPECT_EQ(option, QStringLiteral("Large"));
    option = QStringLiteral("untouched");
    items::GetBOMOptionName(QStringLiteral("CFG-1"), QStringLiteral("Size"), QStringLiteral("Huge"), option);
    EXPECT_EQ(option, QStringLiteral("untouched"));
    // Small was inserted second, so taking the first option row would fail here.
    items::GetDefaultBOMOption(QStringLiteral("CFG-1"), QStringLiteral("Size"), option);
    EXPECT_EQ(option, QStringLiteral("Small"));
    EXPECT_DOUBLE_EQ(
        items::GetBomOptionPricePer(QStringLiteral("CFG-1"), QStringLiteral("Size"), QStringLiteral("Large")).toDouble(),
        12.5);

    // The highest number goes in between the others, so the result must come from the maximum: 30
    // + 5 = 35, where the row inserted last would give 15.
    for (int seq : {5, 30, 10})
        exec(QStringLiteral("insert into ITEMFEATURES (ITEMCODE, FEATURESEQUENCE) values ('CFG-1', :S)"),
             {{QStringLiteral("S"), seq}});
    EXPECT_EQ(items::GetNextFeatureSequence(QStringLiteral("CFG-1"), QStringLiteral("ITEMFEATURES")), 35);
    // With no rows for the item the numbering starts at 5.
    EXPECT_EQ(items::GetNextFeatureSequence(QStringLiteral("RUL-1"), QStringLiteral("ITEMFEATURES")), 5);
    EXPECT_EQ(items::GetNextFeatureSequence(QStringLiteral("CFG-1"), QStringLiteral("DESCRIPTORFEATURES")), 5);
    int ran = -1;
    try {
        // A table name cannot be a bound parameter, so the routine accepts names it knows,
        // compared exactly, and throws UsageError for this lower-case one.
        ran = statementsOf([&] { items::GetNextFeatureSequence(QStringLiteral("CFG-1"), QStringLiteral("itemfeatures")); });
        ADD_FAILURE() << "another table name was taken";
    } catch (const db::UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("itemfeatures")));
    }
    // The exception left statementsOf before the assignment, so the starting value is still there.
    EXPECT_EQ(ran, -1);

    QString method = QStringLiteral("untouched");
    // With false the given default is used even though the item has a method of its own; with true
    // the item's method wins, and its code is matched without regard to case.
    items::GetItemSupplyMethod(QStringLiteral("CFG-1"), false, QStringLiteral("Supply from Stock"), method);
    EXPECT_EQ(method, QStringLiteral("Supply from Stock"));
    items::GetItemSupplyMethod(QStringLiteral("cfg-1"), true, QStringLiteral("Supply from Stock"), method);
    EXPECT_EQ(method, QStringLiteral("Source on Demand"));
    // An unknown item gives an empty method and does not fall back to the default.
    items::GetItemSupplyMethod(QStringLiteral("NOPE"), true, QStringLiteral("Supply from Stock"), method);
    EXPECT_EQ(method, QString());
}

TEST_F(ItemRoutinesTest, ContainerTrackingOptionIsComparedExactly)
{
    // A reference into the shared settings, so each assignment below is seen at once by the
    // routines under test.
    QString &style = common::commonSettings().ContainerTrackingStyle;
    // Has to be a copy: a second reference would change along with the setting and could not
    // restore it.
    const QString saved = style;
    style = QStringLiteral("Use Colour for Tracking");
    EXPECT_TRUE(items::IsContainerTrackingEnabled());
    EXPECT_TRUE(items::IsColourUsedForContainers());
    // Column 1012 is the colour and 1013 the grade. Only the column named by the option counts as
    // a container column.
    EXPECT_TRUE(common::IsContainerTrackingColumn(1012));
    EXPECT_FALSE(common::IsContainerTrackingColumn(1013));
    // The same words in lower case switch container tracking off altogether, not just the use of
    // colour.
    style = QStringLiteral("use colour for tracking");
    EXPECT_FALSE(items::IsContainerTrackingEnabled());
    EXPECT_FALSE(items::IsColourUsedForContainers());
    EXPECT_FALSE(items::IsGradeUsedForContainers());
    EXPECT_FALSE(common::IsContainerTrackingColumn(1012));
    style = QStringLiteral("Use Grade for Tracking");
    EXPECT_TRUE(items::IsContainerTrackingEnabled());
    EXPECT_TRUE(common::IsContainerTrackingColumn(1013));
    // Restored for the tests that run later. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached.
    style = saved;

    // Both container tables of the item go in one unit.
    exec(QStringLiteral("insert into INVENTORYCONTAINERS (ITEMCODE) values ('BAT-1')"));
    exec(QStringLiteral("insert into INVENTORYCONTTYPES (ITEMCODE) values ('BAT-1')"));
    // Each table was given one row for BAT-1, so a delete that cleared just one of them would fail
    // one of the two counts.
    items::DeleteItemContainerSettings(QStringLiteral("BAT-1"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYCONTAINERS where ITEMCODE = 'BAT-1'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYCONTTYPES where ITEMCODE = 'BAT-1'")).toInt(), 0);
}

} // namespace
