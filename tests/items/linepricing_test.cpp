// Special prices, tax codes from the tax matrix, labour and catalogue sell
// prices and supplier buy prices, on the price engine's fixture.
#include "priceenginetest.h"

#include "core/systemsettings.h"

#include <optional>

namespace {

using namespace priceenginetest;

// One agreement line of SPECIALPRICING, active from a month ago to a month
// ahead unless said otherwise; a null selection or unit is stored as NULL.
struct Agreement {
    // The brace lists below fill these members by position, so a new member belongs at the end
    // with a default; put anywhere else, it shifts the values of the existing lists.
    const char *customerFor, *customerSelection;
    const char *codeFor, *codeSelection, *unit;
    const char *minQty; // null: no minimum
    const char *discountOrPrice, *value;
    // These three have defaults so that most lists can stop after the value. A list that changes
    // only the status still has to spell out currency and kind first, as the inactive agreement
    // below does with "" and "Items".
    const char *currency = "";
    const char *kind = "Items";
    const char *status = "Active";
};

// Adds to the engine's fixture a way to store an agreement and a way to ask which agreement priced
// a line. The two work together: agree() returns the id it stored, and specialIdOf() returns the
// id the engine chose, so a test can compare the two as well as the prices.
class LinePricingTest : public PriceEngineTest {
protected:
    // The agreement's SYSUNIQUEID.
    qint64 agree(const Agreement &a)
    {
        // A null pointer becomes an invalid QVariant and is bound as NULL, while "" stays an empty
        // string that is not null. AgreementsWithoutTheSelectionTheirTierTestsPriceNoLine depends
        // on the two being stored differently.
        const auto text = [](const char *t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        // The id is drawn before the insert and passed in as a value, so it can be returned
        // without looking the row up again. RDB$DATABASE has one row, so the generator moves on by
        // one.
        const QVariant id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"));
        // Both dates are worked out from the server's current date, which keeps every agreement in
        // force on whatever day the tests run. The agreement number comes from a generator of its
        // own and is not returned.
        exec(QStringLiteral("insert into SPECIALPRICING (SYSUNIQUEID, SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, "
                            "SPECIALPRICINGFINISHDATE, CUSTOMERPRICINGFOR, CUSTOMERSELECTION, ITEMORDESCRIPTOR, "
                            "CODEPRICINGFOR, CODESELECTION, CODEUNIT, SPECIALPRICEQTY, DISCOUNTORPRICE, "
                            "SPECIALPRICINGVALUE, CURRENCYCODE, SPECIALPRICINGNO) values (:ID, :STATUS, "
                            "current_date - 30, current_date + 30, :CF, :CS, :KIND, :DF, :DS, :UNIT, :QTY, :DP, :V, "
                            ":CUR, gen_id(SPECIALPRICINGNO, 1))"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("STATUS"), QString::fromLatin1(a.status)},
              {QStringLiteral("CF"), QString::fromLatin1(a.customerFor)},
              {QStringLiteral("CS"), text(a.customerSelection)},
              {QStringLiteral("KIND"), QString::fromLatin1(a.kind)},
              {QStringLiteral("DF"), QString::fromLatin1(a.codeFor)},
              {QStringLiteral("DS"), text(a.codeSelection)},
              {QStringLiteral("UNIT"), text(a.unit)},
              {QStringLiteral("QTY"), a.minQty ? QVariant(QString::fromLatin1(a.minQty).toDouble()) : QVariant()},
              {QStringLiteral("DP"), QString::fromLatin1(a.discountOrPrice)},
              {QStringLiteral("V"), QString::fromLatin1(a.value).toDouble()},
              {QStringLiteral("CUR"), QString::fromLatin1(a.currency)}});
        // Callers keep this id to find out which of several agreements won, or to switch a single
        // one off or delete it.
        return id.toLongLong();
    }

    // The special-price id CalculateSellPrice gives the line.
    static qint64 specialIdOf(const PriceLine &l, Decimal *net = nullptr)
    {
        // These only receive results that the helper does not pass on; the net price and the id
        // are what its callers look at.
        Decimal standard, list, discount;
        bool taxInclusive = false;
        // Starts at 0 and not at -1, because -1 is the engine's answer for a line without an
        // agreement. A call that left the id alone would then not pass for one that found nothing.
        qint64 id = 0;
        // This prices the line anew from its customer, code, unit, date, quantity and tax code,
        // and does not read the prices already in it. RETAIL is passed for every line, so the
        // helper suits lines whose customer is on that level, as the customers in these tests are.
        const Decimal n = CalculateSellPrice(standard, list, discount, taxInclusive, id, l.Customer, l.Code, l.Unit,
                                             l.PriceDate, l.Quantity, true, QStringLiteral("RETAIL"), nullptr, false,
                                             false, QString(), false, false, QString(), l.TaxCode);
        if (net)
            *net = n;
        return id;
    }

    // The refusal messages for a missing exchange rate end in the current date, so the tests
    // append this text to the fixed part of the message.
    static QString today() { return shortDate(QDate::currentDate()); }
    static QString shortDate(const QDate &day)
    {
        // The date is written with the run's own locale and short date format, not with a format
        // fixed here, so the expected text follows the settings the program runs under.
        const core::FormatSettings &f = core::run().RunFormatSettings;
        return f.locale.toString(day, f.shortDateFormat);
    }
};

// 20 % off for one customer, one item and one unit, which is the most specific tier. On the
// standard price of 40 it gives 40 - 8 = 32. The list stops after the value, so the currency is
// blank, the kind is Items and the status is Active.
const Agreement kHarbourBoltEa20 = {"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0",
                                    "Discount", "20"};

// Each case stores its own agreements, prices one bolt line and checks two things: the net price
// and the id of the agreement behind it. Where no agreement applies the line falls back to its
// ordinary price, 36 for 24 EA.
TEST_F(LinePricingTest, SpecialPricesByTierUnitQuantityAndDiscountBase)
{
    // The item needs a pricing group for the case that selects items by group; without it that
    // agreement would match nothing and the box would keep its ordinary price.
    exec(QStringLiteral("update ITEMMASTER set PRICINGGROUP = 'FASTENERS' where ITEMCODE = 'BOLT-M8'"));
    // A second customer on the same price level, so that an agreement for somebody else differs
    // from the line in the customer alone.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Dock Supplies', 'RETAIL')"));
    struct Case {
        const char *what;
        std::vector<Agreement> agreements;
        const char *unit;
        int qty;
        const char *net;
        int winner; // index of the agreement whose id the line gets; -1 none
        // Left null where a case is about the choice of agreement only; the loop then skips the
        // three amounts.
        const char *extended = nullptr, *tax = nullptr, *total = nullptr;
    };
    // 20 % off 40 is 32; 32 x 25 = 800.00, with 20 % tax 160.00, together 960.00. In the tier case
    // 5 % off 40 gives 38, which wins over the fixed 29 although it is dearer, because the tier
    // decides and not the price. A box holds 12, so the group's fixed 31 becomes 31 x 12 = 372. In
    // the second credit case the agreement with minimum -1 belongs to another customer, yet its
    // mere presence stops -5 from matching as 5, and the line goes back to 36.
    const Case cases[] = {
        {"a fifth off 40, not off 34.2", {kHarbourBoltEa20}, "EA", 25, "32", 0, "800.00", "160.00", "960.00"},
        {"the EA agreement does not apply to boxes", {kHarbourBoltEa20}, "BOX", 3, "400.14", -1},
        {"tier 3 before tier 7",
         {{"Specific Customer", "Harbour Marine", "All Items", "", "", "0", "Discount", "5"},
          {"All Customers", "", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "29"}},
         "EA", 25, "38", 0},
        {"minimum 10 at 10",
         {{"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "10", "Fixed Price", "30"},
          {"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "33"}},
         "EA", 10, "30", 0},
        {"minimum 10 not at 9",
         {{"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "10", "Fixed Price", "30"},
          {"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", nullptr, "Fixed Price", "33"}},
         "EA", 9, "33", 1},
        {"a credit line matches by its size",
         {{"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "33"}},
         "EA", -5, "33", 0},
        {"...unless agreements for negative quantities exist",
         {{"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "33"},
          {"Specific Customer", "Dock Supplies", "All Items", "", "", "-1", "Fixed Price", "1"}},
         "EA", -5, "36", -1},
        {"a level's pricing group, in any unit",
         {{"Customers with Price Level", "RETAIL", "Items with Pricing Group", "FASTENERS", "", "0", "Fixed Price",
           "31"}},
         "BOX", 3, "372", 0},
        {"an inactive agreement does not count",
         {{"All Customers", "", "All Items", "", "", "0", "Fixed Price", "20", "", "Items", "InActive"}},
         "EA", 24, "36", -1},
        {"another customer's agreement does not count",
         {{"Specific Customer", "Dock Supplies", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "20"}},
         "EA", 24, "36", -1},
        {"a descriptor agreement does not price an item",
         {{"All Customers", "", "All Descriptors", "", "", "0", "Fixed Price", "20", "", "Descriptors"}},
         "EA", 24, "36", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied first, because an agreement left by the case before could win and
        // would not be in this case's list of ids.
        exec(QStringLiteral("delete from SPECIALPRICING"));
        // Filled in the order of the case's agreements, so that the winner index of the case picks
        // the right id.
        std::vector<qint64> ids;
        for (const Agreement &a : c.agreements)
            ids.push_back(agree(a));
        // The agreements must be stored before the line is priced, as the pricing looks them up in
        // the table.
        PriceLine l = bolt(c.unit, c.qty);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        // The total is the extended price plus the tax, compared as text so that the two decimals
        // are checked too.
        if (c.extended) {
            EXPECT_EQ(l.ExtendedPrice.toString(), QString::fromLatin1(c.extended));
            EXPECT_EQ(l.ExtendedTax.toString(), QString::fromLatin1(c.tax));
            EXPECT_EQ(l.ExtendedTotal.toString(), QString::fromLatin1(c.total));
        }
        // The price shows what the line costs, the id shows why. A case without a winner must give
        // -1, so an id that stays on a line priced some other way is noticed as well.
        EXPECT_EQ(specialIdOf(l), c.winner < 0 ? -1 : ids[size_t(c.winner)]);
    }

    // Descriptors have agreements of their own, off their own standard price.
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, STDSELLPRICE) values ('SERVICE', 50)"));
    // The last case of the loop leaves its agreement behind, which would otherwise stand beside
    // the two stored next.
    exec(QStringLiteral("delete from SPECIALPRICING"));
    // 10 % off the descriptor's standard price of 50 is 45. The agreement for all items at a fixed
    // 1 is there as a decoy: if the kind of an agreement were not looked at, the line could come
    // out at 1.
    agree({"All Customers", "", "All Descriptors", "", "", "0", "Discount", "10", "", "Descriptors"});
    agree({"All Customers", "", "All Items", "", "", "0", "Fixed Price", "1"});
    // The bolt line serves as a template for the date, customer and tax; its code type and code
    // are both replaced, since the two together decide which master table and which kind of
    // agreement apply.
    PriceLine l = bolt("", 2);
    l.CodeType = QStringLiteral("Descriptor Code");
    l.Code = QStringLiteral("SERVICE");
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(45));
}

// One agreement per tier, each cheaper than the one before: in the normal
// mode the first tier present wins, with best price the cheapest (tier 9).
TEST_F(LinePricingTest, TheNineTiersInTheirOrderAndTheBestOfThem)
{
    // Three of the nine tiers select items by this group, so without it they could not win in
    // their turn.
    exec(QStringLiteral("update ITEMMASTER set PRICINGGROUP = 'FASTENERS' where ITEMCODE = 'BOLT-M8'"));
    // The tier number is split over two tables: tier / 3 picks the customer side and tier % 3 the
    // code side. Index 4, the fifth tier, takes row 1 of both, RETAIL with FASTENERS, at a price
    // of 25. Changing the order of the rows in either table changes the tier order the test
    // expects.
    const char *customers[3][2] = {{"Specific Customer", "Harbour Marine"},
                                   {"Customers with Price Level", "RETAIL"},
                                   {"All Customers", ""}};
    const char *codes[3][3] = {{"Specific Item", "BOLT-M8", "EA"},
                               {"Items with Pricing Group", "FASTENERS", ""},
                               {"All Items", "", ""}};
    // Prices fall as the tiers get more general. A search for the cheapest would answer 21 on the
    // first pass, where the tier order asks for 29, so the two modes cannot be mistaken for each
    // other.
    const char *prices[9] = {"29", "28", "27", "26", "25", "24", "23", "22", "21"};
    std::vector<qint64> ids;
    for (int tier = 0; tier < 9; ++tier)
        ids.push_back(agree({customers[tier / 3][0], customers[tier / 3][1], codes[tier % 3][0], codes[tier % 3][1],
                             codes[tier % 3][2], "0", "Fixed Price", prices[tier]}));
    // All nine agreements are in the table at the start. Each pass expects the first one still
    // active to win and then switches it off, so the next pass sees the following tier at the
    // front. The passes therefore depend on running in this order.
    for (int tier = 0; tier < 9; ++tier) {
        SCOPED_TRACE(tier + 1);
        PriceLine l = bolt("EA", 5);
        Decimal net;
        // One call gives both the id and the net price, so the two checks are about the same
        // calculation.
        EXPECT_EQ(specialIdOf(l, &net), ids[size_t(tier)]);
        EXPECT_EQ(net, d(prices[tier]));
        // Done after the checks: switched off earlier, the agreement could not win its own pass.
        // The row is kept and only made inactive, so that it can be used again below.
        exec(QStringLiteral("update SPECIALPRICING set SPECIALPRICINGSTATUS = 'InActive' where SYSUNIQUEID = :ID"),
             {{QStringLiteral("ID"), ids[size_t(tier)]}});
    }
    // All nine have been switched off by the loop, and best price needs them all to choose from.
    exec(QStringLiteral("update SPECIALPRICING set SPECIALPRICINGSTATUS = 'Active'"));
    exec(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 1"));
    PriceLine l = bolt("EA", 5);
    Decimal net;
    // With best price on, the same line now goes to the last and cheapest tier, index 8 at 21, and
    // not to the first at 29.
    EXPECT_EQ(specialIdOf(l, &net), ids[8]);
    EXPECT_EQ(net, Decimal(21));

    // FindSpecialPrice for a blank customer and code stands on the level and
    // group given, and leaves the price alone when nothing is found.
    Decimal price(99);
    // Neither 0 nor the 99 above is a value the search should give, so both show whether the call
    // wrote its results.
    qint64 id = 0;
    bool inclusive = false;
    // With no customer and no code, the tiers for a specific customer or item cannot match. The
    // first one left is the fifth, level RETAIL with group FASTENERS, at 25. The cheaper 21 for
    // all customers and items is not taken, although GETBESTPRICE is still 1 in the table.
    EXPECT_TRUE(FindSpecialPrice(QString(), QString(), QString(), QDateTime::currentDateTime(), 5, price, id, true,
                                 inclusive, QStringLiteral("RETAIL"), QStringLiteral("FASTENERS"), QDateTime(), false));
    EXPECT_EQ(price, Decimal(25));
    EXPECT_EQ(id, ids[4]);
    exec(QStringLiteral("delete from SPECIALPRICING"));
    price = 99;
    // The id still holds the fifth tier's from the call before, so the check for -1 shows that a
    // search without a result resets it. The price is treated the other way round: it must still
    // be the 99 put in, so a caller can pass its current price and keep it.
    EXPECT_FALSE(FindSpecialPrice(QStringLiteral("Harbour Marine"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"),
                                  QDateTime::currentDateTime(), 5, price, id, true, inclusive, QString(), QString(),
                                  QDateTime(), true));
    EXPECT_EQ(price, Decimal(99));
    EXPECT_EQ(id, -1);
}

// Three customers differ only in what the company's rule answers for them, which shows the rule
// price losing, winning and being absent against the same special prices.
TEST_F(LinePricingTest, BestPriceWeighsSpecialPricesAndTheCompanysRule)
{
    // The company's rule: 31 for Harbour Marine, 27 for Dock Supplies,
    // nothing (0) for Quay Traders; all three on RETAIL.
    exec(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 1"));
    // Harbour Marine is there already; the other two are added on the same level, so that a
    // difference in price can only come from the rule.
    for (const char *name : {"Dock Supplies", "Quay Traders"})
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values (:C, 'RETAIL')"),
             {{QStringLiteral("C"), QString::fromLatin1(name)}});
    replaceUserRules("DECODE(PASSEDCUSTOMER, 'Harbour Marine', 31, 'Dock Supplies', 27, 0)");
    // 5 % off 40 is 38. It is in the more specific tier, so it would win over the fixed 29 in the
    // normal mode; with best price on it loses.
    agree({"Specific Customer", "Harbour Marine", "All Items", "", "", "0", "Discount", "5"});
    const qint64 fixed = agree({"All Customers", "", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "29"});
    struct Case {
        const char *customer;
        const char *net;
        bool specialId;
    };
    // Quay Traders has no rule price, so the special 29 stands. For Harbour Marine 29 is below
    // both the rule's 31 and the 38 from its own discount. For Dock Supplies the rule's 27 is
    // below 29 and takes the line, which then carries no agreement and gives -1.
    const Case cases[] = {{"Quay Traders", "29", true}, {"Harbour Marine", "29", true}, {"Dock Supplies", "27", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.customer);
        PriceLine l = bolt("EA", 25);
        // Set before the line is priced, because the rule and the agreements are both looked up by
        // customer.
        l.Customer = QString::fromLatin1(c.customer);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net));
        // The customer price follows the winning price too, so no discount is left between it and
        // the net price, and the percent is 0.00.
        EXPECT_EQ(l.CustomerPrice, d(c.net));
        EXPECT_EQ(l.DiscountPercent.toString(), QStringLiteral("0.00"));
        EXPECT_EQ(specialIdOf(l), c.specialId ? fixed : -1);
    }
}

// Best price with the company's rule answering 40 on a level price of 45
// (standard sell price 50), five EA: the rule counts only in place of a
// special price above it, and the discount percent goes to 0 only when
// there is no rule price.
TEST_F(LinePricingTest, BestPriceTakesTheCompanysRuleOnlyInPlaceOfAHigherSpecial)
{
    // The rule price is weighed against the special price in this mode, so the setting has to be
    // on before the first case.
    exec(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 1"));
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 50 where ITEMCODE = 'BOLT-M8'"));
    // Without a where clause every row of the table gets the fixed 45. The level price is then the
    // same whichever row the line finds, and differs from the standard 50 and from all the special
    // and rule prices used below.
    exec(QStringLiteral("update ITEMSELLPRICES set CALCULATIONMETHOD = 'Fixed Price ($Value)', PRICEFACTOR = 45"));
    // The rule answers the item's standard buy price (which no sell price
    // here uses), none while it is 0: one procedure for every case.
    exec(QStringLiteral("alter procedure USERRULES_GETPRICE (PRICEDATE TIMESTAMP, PASSEDDESCRIPTORORITEM VARCHAR(30), "
                        "PASSEDCUSTOMER VARCHAR(50), PASSEDCODE VARCHAR(50), PASSEDUNIT VARCHAR(15), PASSEDQTY DOUBLE "
                        "PRECISION, PASSEDTAXCODE VARCHAR(10)) RETURNS (PRICERETURNED INTEGER, THERETURNEDPRICE "
                        "NUMERIC(18,6), ISTAXINCLUSIVE INTEGER) AS BEGIN THERETURNEDPRICE = COALESCE((SELECT "
                        "STDBUYPRICE FROM ITEMMASTER WHERE ITEMCODE = :PASSEDCODE), 0); PRICERETURNED = "
                        "IIF(THERETURNEDPRICE > 0, 1, 0); ISTAXINCLUSIVE = 0; END"));
    struct Case {
        const char *what;
        const char *rule;    // the company's rule price; null: it gives none
        const char *special; // a fixed special price for everybody; null: none
        // Chooses between the two fixed kinds of agreement, a price without tax and one that
        // includes it.
        bool specialWithTax;
        bool quantityDiscount; // 10 % for Harbour Marine from the matrix
        // The line's NetUnitPrice, CustomerPrice and DiscountPercent. The percent is compared as
        // text with two decimals.
        const char *net, *customer, *discount;
        bool specialId; // the line keeps the special's id, else -1
        const char *discountAmount, *total;
    };
    // Totals are net x 5 plus 20 % tax: 45 gives 225 + 45 = 270.00, 40 gives 240.00, 38 gives
    // 228.00 and 42 gives 252.00. The discounted level is 40.5 x 5 = 202.50 plus 40.50, so 243.00,
    // with a discount amount of (45 - 40.5) x 5 = 22.50. In the quantity discount case with a rule
    // price the percent is 10.00 but the amount is 0.00, because customer price and net price are
    // both 40.
    const Case cases[] = {
        {"no special: the rule is not taken", "40", nullptr, false, false, "45", "45", "0.00", false, "0.00",
         "270.00"},
        {"a special above the rule: the rule replaces it", "40", "42", false, false, "40", "40", "0.00", false, "0.00",
         "240.00"},
        // 45 less 10 % is 40.50 at 10 %; the rule's 40 undercuts it and the
        // 10 % stays, as there is a rule price.
        {"...with a quantity discount on the level", "40", "42", false, true, "40", "40", "10.00", false, "0.00",
         "240.00"},
        {"a special below the rule stands", "40", "38", false, false, "38", "38", "0.00", true, "0.00", "228.00"},
        // No rule price: the special's 42 undercuts the level's 45 and the
        // discount goes to 0.
        {"no rule price, a special", nullptr, "42", false, false, "42", "42", "0.00", true, "0.00", "252.00"},
        // The level's 40.50 after its discount is below the special: the
        // level price is returned, the special's id kept.
        {"...the discounted level below it", nullptr, "42", false, true, "40.5", "45", "10.00", true, "22.50",
         "243.00"},
        // 42 with 20 % tax: net 35, the customer price stays 42, the
        // discount amount is 7 x 5 = 35.00; 175.00 with 35.00 tax.
        {"a special with tax undercuts", "50", "42", true, false, "35", "42", "0.00", true, "35.00", "210.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Agreements and quantity discounts are both cleared, since a case without one of them
        // must not inherit it from the case before.
        exec(QStringLiteral("delete from SPECIALPRICING"));
        exec(QStringLiteral("delete from DISCOUNTMATRIX"));
        // This is how a case sets the rule price: the procedure above reads the buy price back. A
        // case without a rule stores 0, which the procedure reports as no price given.
        exec(QStringLiteral("update ITEMMASTER set STDBUYPRICE = :P where ITEMCODE = 'BOLT-M8'"),
             {{QStringLiteral("P"), c.rule ? QString::fromLatin1(c.rule).toDouble() : 0.0}});
        // Stays -1 for a case without a special price, the same value the line is expected to
        // carry then.
        qint64 id = -1;
        if (c.special)
            id = agree({"All Customers", "", "Specific Item", "BOLT-M8", "EA", "0",
                        c.specialWithTax ? "Price Inc Tax" : "Fixed Price", c.special});
        // The row starts at a quantity of 1, so the five on the line qualify. 10 % off the level's
        // 45 is 40.50.
        if (c.quantityDiscount)
            exec(QStringLiteral("insert into DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, "
                                "PRODUCTLEVELCODE, DISCOUNTQTY, DISCOUNTPERCENT1) values ('Customer', "
                                "'Harbour Marine', 'Item', 'BOLT-M8', 1, 10)"));
        PriceLine l = bolt("EA", 5);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        EXPECT_EQ(l.CustomerPrice, d(c.customer)) << l.CustomerPrice.toString().toStdString();
        EXPECT_EQ(l.DiscountPercent.toString(), QString::fromLatin1(c.discount));
        // The flag is compared with the kind of the agreement, which holds because the one case
        // with a tax-inclusive price is won by it. A case where such a price loses would need an
        // expected flag of its own.
        EXPECT_EQ(l.TaxInclusive, c.specialWithTax);
        EXPECT_EQ(l.DiscountAmount.toString(), QString::fromLatin1(c.discountAmount));
        EXPECT_EQ(l.ExtendedTotal.toString(), QString::fromLatin1(c.total));
        // The cases with a quantity discount show that id and price are separate questions: with
        // no rule price the id is kept although the level price is returned, and where the rule
        // takes over it is -1.
        EXPECT_EQ(specialIdOf(l), c.specialId ? id : -1);
    }
}

// A price agreed including tax: the net unit price is the price without
// tax, the customer price stays the agreed one, so the discount amount is
// (customer price - net) x quantity; tax and total on the net price.
TEST_F(LinePricingTest, AnAgreedPriceWithTaxThroughCalculatePriceDetails)
{
    // A second rate beside VAT20, so that the tax taken out of the agreed price is seen to follow
    // the tax code passed in.
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"));
    struct Case {
        const char *price, *taxCode;
        int qty;
        // The unit net price, then the amounts for the whole quantity; the agreed price itself is
        // also the expected customer price and inclusive price.
        const char *net, *discountAmount, *extended, *tax, *total;
    };
    const Case cases[] = {
        // 115 / 1.15 = 100; (115 - 100) x 2 = 30.00; 200.00 + 30.00 tax.
        {"115", "GST15", 2, "100", "30.00", "200.00", "30.00", "230.00"},
        // 43.20 / 1.2 = 36; 7.20 x 10 = 72.00; 360.00 + 72.00 tax.
        {"43.2", "VAT20", 10, "36", "72.00", "360.00", "72.00", "432.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        // Both cases use the same customer, item and unit, so the first agreement would compete
        // with the second if it were left.
        exec(QStringLiteral("delete from SPECIALPRICING"));
        agree({"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0", "Price Inc Tax", c.price});
        Decimal standard, customer, discount, net, extended, discountAmount, unitTax, extendedTax, total,
            inclusivePrice;
        bool inclusive = false;
        // Called with the separate values instead of a PriceLine. The tax code comes from the
        // case, because the net price is the agreed price divided by one plus its rate, and the
        // inclusive price is returned in a variable of its own beside the net.
        CalculatePriceDetails(QStringLiteral("Item Code"), false, 0, QDateTime::currentDateTime(),
                              QStringLiteral("Harbour Marine"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"), c.qty,
                              QString::fromLatin1(c.taxCode), standard, customer, discount, net, extended,
                              discountAmount, unitTax, extendedTax, total, inclusive, inclusivePrice, QString(), false,
                              false, false, QString(), QString(), QString(), 0);
        EXPECT_TRUE(inclusive);
        EXPECT_EQ(inclusivePrice, d(c.price));
        EXPECT_EQ(net, d(c.net)) << net.toString().toStdString();
        // The customer price keeps the tax in it while the net has none. That difference, and not
        // a discount percent, is what the discount amount is made of.
        EXPECT_EQ(customer, d(c.price));
        EXPECT_EQ(discountAmount.toString(), QString::fromLatin1(c.discountAmount));
        EXPECT_EQ(extended.toString(), QString::fromLatin1(c.extended));
        EXPECT_EQ(extendedTax.toString(), QString::fromLatin1(c.tax));
        EXPECT_EQ(total.toString(), QString::fromLatin1(c.total));
    }
}

// An agreement saved without the customer, level, group or unit its
// tier tests is for nobody: a line with a blank customer, group or unit
// keeps its level price (RETAIL by the order: 36). One saved with a blank
// (not missing) customer is for the lines without one.
TEST_F(LinePricingTest, AgreementsWithoutTheSelectionTheirTierTestsPriceNoLine)
{
    // The customer and unit belong to the line, while the agreement carries its own. In the cases
    // for customer and unit the line is blank exactly where the agreement has NULL.
    struct Case {
        const char *what;
        Agreement agreement;
        const char *customer, *unit;
        const char *net;
        bool applies;
    };
    // The first four store NULL in one place each and must leave the price at 36. The last stores
    // "" for the customer, which is a value like any other and equals the line's blank customer,
    // so it applies and gives 20.
    const Case cases[] = {
        {"a specific customer saved with none",
         {"Specific Customer", nullptr, "All Items", "", "", "0", "Fixed Price", "20"}, "", "EA", "36", false},
        {"a price level saved with none",
         {"Customers with Price Level", nullptr, "All Items", "", "", "0", "Fixed Price", "20"}, "", "EA", "36",
         false},
        {"a pricing group saved with none",
         {"All Customers", "", "Items with Pricing Group", nullptr, "", "0", "Fixed Price", "20"}, "Harbour Marine",
         "EA", "36", false},
        {"a specific item saved without a unit",
         {"All Customers", "", "Specific Item", "BOLT-M8", nullptr, "0", "Fixed Price", "20"}, "Harbour Marine", "",
         "36", false},
        {"a specific customer saved blank",
         {"Specific Customer", "", "All Items", "", "", "0", "Fixed Price", "20"}, "", "EA", "20", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from SPECIALPRICING"));
        // Used for the last case only, the one that applies; the others expect -1.
        const qint64 id = agree(c.agreement);
        PriceLine l = bolt(c.unit, 24);
        l.Customer = QString::fromLatin1(c.customer);
        // A line without a customer has no customer record to take a level from. Giving RETAIL on
        // the order lets every case fall back to the same 36 when the agreement does not apply.
        l.OverridePriceLevels = true;
        l.OrderPriceLevel = QStringLiteral("RETAIL");
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        Decimal price(99);
        // Starts at 0 so that the expected -1 has to come from the call.
        qint64 found = 0;
        bool inclusive = false;
        // The search is also asked directly, with a blank level and group. That is where a level
        // or group saved as NULL meets a blank one, since the line above is priced with RETAIL as
        // its level.
        EXPECT_EQ(FindSpecialPrice(l.Customer, l.Code, l.Unit, l.PriceDate, 24, price, found, true, inclusive,
                                   QString(), QString(), QDateTime(), false),
                  c.applies);
        EXPECT_EQ(found, c.applies ? id : -1);
    }
}

// A price in another currency cannot be worked out without a rate, so the line is refused as a
// whole: a message is shown, db::Abort is thrown and the line keeps the prices it had.
TEST_F(LinePricingTest, AnAgreementInACurrencyWithoutARateIsRefused)
{
    // The currency itself exists, so it is the rate alone that is missing.
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('EUR', 'EUR')"));
    agree({"Specific Customer", "Harbour Marine", "Specific Item", "BOLT-M8", "EA", "0", "Fixed Price", "18", "EUR"});
    PriceLine l = bolt("EA", 24);
    // Different values in each field, none of them a likely result, so that a price written before
    // the refusal, or into the wrong field, is noticed.
    l.StandardPrice = 1;
    l.CustomerPrice = 2;
    l.NetUnitPrice = 4;
    l.ExtendedPrice = 5;
    l.ExtendedTotal = 6;
    // A copy taken before the first attempt; both passes compare with it, so the second also shows
    // that the first changed nothing.
    const PriceLine before = l;
    // No rate at all, then a rate of 0: neither is divided by.
    for (const char *rate : {"", "0"}) {
        SCOPED_TRACE(rate);
        // The first pass has an empty string and stores no rate. The second adds a row that is in
        // force but holds 0, and must end in the same message.
        if (*rate)
            exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                                "values ('EUR', 0, current_date - 10)"));
        // Cleared in each pass, so that the message checked comes from this attempt and not from
        // the one before.
        ui::clearShownMessages();
        EXPECT_THROW(PriceLineDetails(l), db::Abort);
        EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency EUR on ") + today());
        for (const auto &[got, was] : {std::pair{l.StandardPrice, before.StandardPrice},
                                       {l.CustomerPrice, before.CustomerPrice}, {l.NetUnitPrice, before.NetUnitPrice},
                                       {l.ExtendedPrice, before.ExtendedPrice},
                                       {l.ExtendedTotal, before.ExtendedTotal}})
            EXPECT_EQ(got, was);
    }
    // 18 EUR at 0.5 EUR to the base is 36.
    exec(QStringLiteral("update CURRENCYRATES set EXCHANGERATE = 0.5"));
    // The row with rate 0 has been changed to 0.5, and the line that was refused twice can now be
    // priced: an agreed price in a foreign currency is divided by the rate.
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(36));
}

// The statement count does not grow with the tier found, and stays within
// the engine's budget.
TEST_F(LinePricingTest, EveryTierCostsTheSameStatements)
{
    // The id is kept so that the first pass can delete this agreement when it is done with it.
    const qint64 first = agree(kHarbourBoltEa20);
    // Empty during the first pass and set at its end, so it also tells the loop which pass it is
    // in.
    std::optional<quint64> tierOneCount;
    // The first pass prices with an agreement of the most specific tier, the second with one of
    // the most general. Going through the tiers one query at a time would make the second cost
    // more.
    for (int pass = 0; pass < 2; ++pass) {
        PriceLine l = bolt("EA", 25);
        PriceLineDetails(l); // warm
        // Counted after one pricing of the same line, so statements that have to be prepared or
        // values that are read once do not count. The statements that change the agreements
        // between the passes fall outside the two readings as well.
        const db::Database::StatementCounts before = database().statementCounts();
        PriceLineDetails(l);
        const db::Database::StatementCounts after = database().statementCounts();
        EXPECT_LE(after.executed - before.executed, 10u);
        // The second pricing of a line must prepare nothing new; it runs on the statements the
        // first one left ready.
        EXPECT_EQ(after.prepared, before.prepared);
        if (!tierOneCount) {
            EXPECT_EQ(l.NetUnitPrice, Decimal(32));
            tierOneCount = after.executed - before.executed;
            // Replaces the agreement at the end of the first pass: the specific one goes and one
            // for all customers and all items takes its place, at 30 instead of 32, so the price
            // proves which was found.
            exec(QStringLiteral("delete from SPECIALPRICING where SYSUNIQUEID = :ID"), {{QStringLiteral("ID"), first}});
            agree({"All Customers", "", "All Items", "", "", "0", "Fixed Price", "30"});
        } else {
            EXPECT_EQ(l.NetUnitPrice, Decimal(30));
            // Compared as an upper limit and not for equality, so a general tier may cost less but
            // not more.
            EXPECT_LE(after.executed - before.executed, *tierOneCount);
        }
    }
}

// The tax code comes from a pair of groups, the party's and the product's, looked up in TAXMATRIX
// by date. Each kind of product and party gets a group here, and whatever cannot be resolved must
// come out as the default code.
TEST_F(LinePricingTest, TaxCodesFromTheMatrix)
{
    // The first day of the next month lies ahead of today on every day of the year, so rows dated
    // with it are not yet in force. Setting the day to 1 before adding the month also keeps clear
    // of months of different length.
    const QDate nextMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
    // The pairs that result are DOM with STD for the customer and the bolt, and EXP with STD for
    // the supplier.
    exec(QStringLiteral("update CUSTOMERMASTER set TAXGROUP = 'DOM' where CUSTOMER = 'Harbour Marine'"));
    exec(QStringLiteral("update ITEMMASTER set TAXGROUP = 'STD' where ITEMCODE = 'BOLT-M8'"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, TAXGROUP) values ('BREAD', 'EA', 'FOOD')"));
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, TAXGROUP) values ('DELIVERY', 'STD')"));
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, TAXGROUP) values ('FITTING', 'STD')"));
    exec(QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, TAXGROUP) values (7, 'CAT-100', 'STD')"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('Coastal Supply', 'EXP')"));
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) values "
                        "('DOM', 'STD', 'VAT20', '2020-01-01')"));
    // The same pair with a later start. Taking the newest row without looking at the date would
    // give VAT22 where VAT20 is expected.
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) values "
                        "('DOM', 'STD', 'VAT22', :D)"),
         {{QStringLiteral("D"), nextMonth}});
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) values "
                        "('EXP', 'STD', 'ZERO', '2020-01-01')"));
    // Only a row that starts later: none is in force yet.
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) values "
                        "('DOM', 'FOOD', 'VAT5', :D)"),
         {{QStringLiteral("D"), nextMonth}});
    // The fallback differs from every code in the matrix, so EXEMPT as a result can only mean that
    // no row was used.
    core::SetSystemMasterValue(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("EXEMPT"));
    // Used further down, where a tax code is asked for without naming any party.
    core::SetSystemMasterValue(QStringLiteral("DEFAULTSALESTAXGROUP"), QStringLiteral("DOM"));

    struct Case {
        const char *what, *party, *code;
        // The kind tells in which master table the code's group is found: 0 for items, 1 for
        // descriptors, 2 for catalogue lines and 3 for labour.
        int codeKind, partyKind;
        // The catalogue number is needed for a catalogue line only. A party group that is not
        // blank is used in place of the party's own.
        const char *catalogueNo, *partyGroup, *expected;
    };
    // Harbour Marine's DOM with STD gives VAT20. The same customer with EXP passed in gives ZERO,
    // as does the supplier, whose own group is EXP. BREAD has a single row that starts next month,
    // so the default applies. An unknown kind of code or party also ends in the default and not in
    // an error.
    const Case cases[] = {
        {"the customer's pair, the older row", "Harbour Marine", "BOLT-M8", 0, CustomerParty, "", "", "VAT20"},
        {"the customer in any letter case", "HARBOUR MARINE", "BOLT-M8", 0, CustomerParty, "", "", "VAT20"},
        {"a party group given", "Harbour Marine", "BOLT-M8", 0, CustomerParty, "", "EXP", "ZERO"},
        {"a pair whose rows all start later", "Harbour Marine", "BREAD", 0, CustomerParty, "", "", "EXEMPT"},
        {"the supplier's group", "Coastal Supply", "BOLT-M8", 0, SupplierParty, "", "", "ZERO"},
        {"a descriptor", "Harbour Marine", "DELIVERY", 1, CustomerParty, "", "", "VAT20"},
        {"a catalogue line", "Harbour Marine", "CAT-100", 2, CustomerParty, "7", "", "VAT20"},
        {"a labour code", "Harbour Marine", "FITTING", 3, CustomerParty, "", "", "VAT20"},
        {"an unknown code kind", "Harbour Marine", "BOLT-M8", 9, CustomerParty, "", "", "EXEMPT"},
        {"an unknown party kind", "Harbour Marine", "BOLT-M8", 0, 5, "", "", "EXEMPT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A value that is no tax code, so the cases that expect EXEMPT show the default being
        // written and not the variable being left as it was.
        QString code = QStringLiteral("untouched");
        GetTaxCodeFromMatrix(QString::fromLatin1(c.party), QString::fromLatin1(c.code), c.codeKind, c.partyKind,
                             QString::fromLatin1(c.catalogueNo), QString::fromLatin1(c.partyGroup), code);
        EXPECT_EQ(code, QString::fromLatin1(c.expected));
    }
    QString code;
    // No customer is given, so the party's side comes from DEFAULTSALESTAXGROUP: DOM with the
    // bolt's STD gives VAT20.
    GetDefaultSalesTaxCode(QStringLiteral("BOLT-M8"), 0, code, QString());
    EXPECT_EQ(code, QStringLiteral("VAT20"));

    // Names are matched in any letter case. Kitsets and task bills share kind 1 with descriptors,
    // and a name that is not known gives -1.
    const std::pair<const char *, int> kinds[] = {{"Item Code", 0},      {"descriptor code", 1}, {"Kitset Code", 1},
                                                  {"Task Bill Code", 1}, {"catalogue code", 2},  {"LABOUR CODE", 3},
                                                  {"Service Code", -1}};
    for (const auto &[type, kind] : kinds)
        EXPECT_EQ(GetCodeTypeKind(QString::fromLatin1(type)), kind) << type;
}

// Labour follows the same path through PriceLineDetails as items do, but takes its rule from the
// customer's rate level and its base values from LABOURMASTER.
TEST_F(LinePricingTest, LabourRatesByRateLevel)
{
    // Rate and cost are well apart, so a result shows which of the two a rule was applied to.
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, STDSELLRATE, STANDARDCOST) values ('FITTING', 80, 45)"));
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, STDSELLRATE, STANDARDCOST) values ('PAINTING', 60, 30)"));
    exec(QStringLiteral("insert into RATELEVELS (RATELEVEL) values ('CONTRACT')"));
    // Cost plus 50 %: 45 + 22.50 = 67.50. Only FITTING gets a row at this level, which leaves
    // PAINTING for the case without one.
    exec(QStringLiteral("insert into LABOURSELLRATES (LABOURCODE, RATELEVEL, CALCULATIONMETHOD, PRICEFACTOR) values "
                        "('FITTING', 'CONTRACT', 'Std labour Cost + (%Value)', 50)"));
    exec(QStringLiteral("update CUSTOMERMASTER set RATELEVEL = 'CONTRACT'"));

    // An item line turned into a labour line by changing its code type and code; the blank unit
    // goes with it.
    PriceLine l = bolt("", 3);
    l.CodeType = QStringLiteral("Labour Code");
    l.Code = QStringLiteral("FITTING");
    PriceLineDetails(l);
    EXPECT_EQ(l.StandardPrice, Decimal(80));
    EXPECT_EQ(l.CustomerPrice, d("67.5"));
    EXPECT_EQ(l.NetUnitPrice, d("67.5"));
    // 67.50 x 3 = 202.50, with 20 % tax 40.50, together 243.00.
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("202.50"));
    EXPECT_EQ(l.ExtendedTax.toString(), QStringLiteral("40.50"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("243.00"));

    // No row at the level: the standard rate.
    l.Code = QStringLiteral("PAINTING");
    // The same line object is priced again with another code, so the prices from FITTING have to
    // be replaced: PAINTING comes out at its standard 60.
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(60));

    // Asks for the rate of FITTING directly. The first argument is a rate already given, with 0
    // standing for none; a blank level leaves the choice to the customer's own.
    const auto rate = [](Decimal given, const char *level = "") {
        Decimal list, discount;
        return CalculateLabourSellRate(given, list, discount, QDateTime::currentDateTime(),
                                       QStringLiteral("Harbour Marine"), QStringLiteral("FITTING"), 3,
                                       QString::fromLatin1(level), false);
    };
    // A given rate is kept; no level rule applies to it.
    EXPECT_EQ(rate(100), Decimal(100));
    exec(QStringLiteral("update LABOURSELLRATES set CALCULATIONMETHOD = 'Fixed Rate ($Value)', PRICEFACTOR = 95"));
    // With no rate given, the level's fixed 95 is used, whether the level comes from the customer
    // or is named as in the next line. A level without a row for this code gives the standard 80.
    EXPECT_EQ(rate(0), Decimal(95));
    EXPECT_EQ(rate(0, "CONTRACT"), Decimal(95));
    EXPECT_EQ(rate(0, "NOSUCH"), Decimal(80));
    // A rate level in another currency: 95 at 0.5 to the base is 190; no rate
    // today refuses the line.
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('EUR', 'EUR')"));
    // The currency belongs to the rate level, so the stored 95 is now taken as an amount in EUR.
    exec(QStringLiteral("update RATELEVELS set CURRENCYCODE = 'EUR'"));
    ui::clearShownMessages();
    // The level has a currency but there is no rate for it yet, so the calculation is refused with
    // the same message as for an agreement. It does not fall back to the standard rate.
    EXPECT_THROW(rate(0), db::Abort);
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency EUR on ") + today());
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                        "values ('EUR', 0.5, current_date - 10)"));
    EXPECT_EQ(rate(0), Decimal(190));

    EXPECT_EQ(GetLabourStdSellRate(QStringLiteral("FITTING")), Decimal(80));
    EXPECT_EQ(GetLabourStandardCost(QStringLiteral("FITTING")), Decimal(45));
    // An unknown labour code is answered with 0 and is not an error.
    EXPECT_EQ(GetLabourStdSellRate(QStringLiteral("NOSUCH")), Decimal(0));

    // The nine rules on rate 80, cost 45 and factor 10, by name in any case.
    const std::pair<const char *, const char *> rules[] = {
        {"Std labour Rate - ($Value)", "70"}, {"Std labour Rate + ($Value)", "90"},
        {"Std labour Rate - (%Value)", "72"}, {"std labour rate + (%value)", "88"},
        {"Std labour Cost - ($Value)", "35"}, {"Std labour Cost + ($Value)", "55"},
        {"Std labour Cost - (%Value)", "40.5"}, {"Std labour Cost + (%Value)", "49.5"},
        {"Fixed Rate ($Value)", "10"},        {"Std Sell Price + (%Value)", "80"}};
    // Percent rules take the part from the value they name: 10 % of the rate is 8, giving 72 or
    // 88, and 10 % of the cost is 4.50, giving 40.5 or 49.5. The last entry is a rule for sell
    // prices and not for labour, and leaves the rate at 80.
    for (const auto &[rule, expected] : rules)
        EXPECT_EQ(ApplyLabourRateRule(QString::fromLatin1(rule), 80, 45, 10), d(expected)) << rule;
}

// A catalogue line is found by name and code, and its rule by catalogue number and price level.
// The test goes through the whole line first, then the sell price alone, then the base value a
// rule starts from.
TEST_F(LinePricingTest, CataloguePricesByTheCataloguesRules)
{
    // The line carries the catalogue's name while lines and rules are stored under its number, so
    // this row is what links them.
    exec(QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('FIXINGS 2026', 7)"));
    // Sell price, buy price and cost all differ, so each result shows which of them the rule
    // started from.
    exec(QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, STDSELLPRICE, STDBUYPRICE, "
                        "STANDARDCOST) values (7, 'CAT-100', 12, 8, 9)"));
    // Buy price plus 30 %: 8 + 2.40 = 10.40.
    exec(QStringLiteral("insert into CATALOGUESELLPRICES (CATALOGUENO, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values (7, 'RETAIL', 'Std Buy Price + (%Value)', 30)"));
    PriceLine l = bolt("", 10);
    l.CodeType = QStringLiteral("Catalogue Code");
    l.Code = QStringLiteral("CAT-100");
    l.CatalogueName = QStringLiteral("FIXINGS 2026");
    PriceLineDetails(l);
    // The standard price is the base the rule started from, here the buy price 8, and not the
    // catalogue's sell price 12.
    EXPECT_EQ(l.StandardPrice, Decimal(8));
    EXPECT_EQ(l.CustomerPrice, Decimal(8));
    // The net price is above the customer price of 8, and the discount percent is then 0.00 and
    // not a negative number. 10.40 x 10 = 104.00, and with 20 % tax 124.80.
    EXPECT_EQ(l.NetUnitPrice, d("10.4"));
    EXPECT_EQ(l.DiscountPercent.toString(), QStringLiteral("0.00"));
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("104.00"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("124.80"));

    // The standard price goes in as a starting value and the route, if asked for, collects the
    // steps of the calculation as text.
    const auto price = [](const char *level, const char *customer, Decimal standard, QStringList *route = nullptr) {
        Decimal list, discount;
        return CalculateCatalogueSellPrice(standard, list, discount, QDateTime::currentDateTime(),
                                           QString::fromLatin1(customer), QStringLiteral("CAT-100"),
                                           QStringLiteral("FIXINGS 2026"), 10, QString::fromLatin1(level), route,
                                           false, false, QString());
    };
    // A level without a rule keeps the price passed in; no level at all
    // gives the line's standard sell price.
    EXPECT_EQ(price("TRADE", "Harbour Marine", 15), Decimal(15));
    EXPECT_EQ(price("", "", 15), Decimal(12));
    // With a blank level the customer's own, RETAIL, is used and its rule gives 10.40; the 15
    // passed in plays no part.
    EXPECT_EQ(price("", "Harbour Marine", 15), d("10.4"));
    QStringList route;
    price("RETAIL", "", 0, &route);
    // The checks below index the list, so the test has to stop here if the size is wrong.
    ASSERT_EQ(route.size(), 3) << route.join('|').toStdString();
    EXPECT_TRUE(route[0].startsWith(QStringLiteral("Price Level ( RETAIL ): "))) << route[0].toStdString();
    EXPECT_TRUE(route[0].contains(QStringLiteral("10.40")));
    EXPECT_EQ(route[1], QString());
    EXPECT_EQ(route[2], QStringLiteral("** End Route **"));

    // The catalogue's rule and its base value in any letter case; a rule
    // catalogue lines have no column for has no base, and a name that is no
    // rule is refused before anything is read.
    exec(QStringLiteral("update CATALOGUESELLPRICES set CALCULATIONMETHOD = 'STD BUY PRICE + (%VALUE)'"));
    EXPECT_EQ(price("RETAIL", "", 0), d("10.4"));
    // An empty rule name stands for the standard sell price, 12. Last cost is a valid rule for
    // which catalogue lines hold no value, so its base is 0 and not a refusal.
    const std::pair<const char *, const char *> bases[] = {
        {"std buy price + (%value)", "8"}, {"STD COST - ($VALUE)", "9"}, {"", "12"}, {"Last Cost + ($Value)", "0"}};
    for (const auto &[rule, base] : bases)
        EXPECT_EQ(GetCataloguePriceRuleBaseValue(QStringLiteral("CAT-100"), QString::fromLatin1(rule), 7), d(base))
            << rule;
    // The count is taken just before the call and compared after it, which shows that the name is
    // refused without a statement being run.
    const quint64 statements = database().statementCounts().executed;
    ui::clearShownMessages();
    EXPECT_THROW(GetCataloguePriceRuleBaseValue(QStringLiteral("CAT-100"), QStringLiteral("Cost Plus"), 7), db::Abort);
    EXPECT_EQ(database().statementCounts().executed, statements);
    const QString notARule = QStringLiteral(
        "The calculation method \"Cost Plus\" is not a price rule, so no price can be worked out from it");
    EXPECT_EQ(lastMessageText(), notARule);
    exec(QStringLiteral("update CATALOGUESELLPRICES set CALCULATIONMETHOD = 'Cost Plus'"));
    // A recognisable price, checked again after the refusal to show that the line was not touched.
    l.NetUnitPrice = 3;
    ui::clearShownMessages();
    // The same bad name, this time read from the table while a line is priced, must end in the
    // same message as the direct call.
    EXPECT_THROW(PriceLineDetails(l), db::Abort);
    EXPECT_EQ(lastMessageText(), notARule);
    EXPECT_EQ(l.NetUnitPrice, Decimal(3));
    exec(QStringLiteral("update CATALOGUESELLPRICES set CALCULATIONMETHOD = 'fixed price ($value)', PRICEFACTOR = 11"));
    // The price works again as soon as the rule is a valid one, and a fixed price is taken as it
    // stands, without a base.
    EXPECT_EQ(price("RETAIL", "", 0), Decimal(11));

    // A level kept in a currency without a rate is refused.
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('EUR', 'EUR')"));
    exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, CURRENCYCODE) values ('EXPORT', 'EUR')"));
    exec(QStringLiteral("insert into CATALOGUESELLPRICES (CATALOGUENO, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values (7, 'EXPORT', 'Fixed Price ($Value)', 20)"));
    ui::clearShownMessages();
    // Here the currency comes from the price level, a third way in beside the agreement and the
    // rate level, with the same refusal.
    EXPECT_THROW(price("EXPORT", "", 0), db::Abort);
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency EUR on ") + today());
}

// The buy price per purchase unit is divided by the purchase conversion to get the price of one,
// then multiplied by what the line's unit holds. Quantity breaks, a given price and a foreign
// currency change the price this starts from or ends in.
TEST_F(LinePricingTest, SupplierBuyPrices)
{
    exec(QStringLiteral("update ITEMMASTER set STDBUYPRICE = 20 where ITEMCODE = 'BOLT-M8'"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Coastal Supply')"));
    // One purchase unit holds 12: 24 / 12 = 2 each, 21.6 / 12 = 1.8 beyond the first break and
    // 19.2 / 12 = 1.6 beyond the second. The supplier's code is in small letters, which the search
    // at the end relies on.
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, SUPPLIERCODE, UNITBUYPRICE, PURCHASECONVERSION, "
                        "BREAK1QTY, BREAK1BUYPRICE, BREAK2QTY, BREAK2BUYPRICE) values ('BOLT-M8', 'Coastal Supply', "
                        "'cs-bolt-8', 24, 12, 50, 21.6, 100, 19.2)"));
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, STDBUYPRICE) values ('DELIVERY', 7)"));
    exec(QStringLiteral("insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, SUPPLIERCODE, UNITBUYPRICE, "
                        "PURCHASECONVERSION) values ('DELIVERY', 'Coastal Supply', 'CS-DEL', 20, 4)"));
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
    // For buying, the standard price goes from the base currency to the supplier's, so it is
    // multiplied by the rate: 20 x 0.6 = 12. Agreed sell prices go the other way and are divided.
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                        "values ('USD', 0.6, current_date - 10)"));
    struct Case {
        const char *what, *supplier, *code, *unit;
        int qty;
        bool isItem;
        // Null means that no price is given, which is passed on as a flag of its own beside the
        // amount, so the amount 0 does not have to carry that meaning.
        const char *given;
        const char *currency, *expected;
    };
    // A box is 2 x 12 = 24. The break at 100 needs more than 100, so 100 itself still gets 1.8 and
    // 101 gets 1.6. A given 36 replaces the 24 and is divided too, 36 / 12 = 3, but at 60 the
    // first break goes before it. Without a supplier row the standard 20 is a price for one, so a
    // box is 20 x 12 = 240. The descriptor is 20 / 4 = 5 even when BOX is asked for.
    const Case cases[] = {
        {"EA has no unit row and is not priced at 0", "Coastal Supply", "BOLT-M8", "EA", 10, true, nullptr, "", "2"},
        {"a box of 12", "Coastal Supply", "BOLT-M8", "BOX", 10, true, nullptr, "", "24"},
        {"the nearest break below", "Coastal Supply", "BOLT-M8", "EA", 101, true, nullptr, "", "1.6"},
        {"100 is not above 100", "Coastal Supply", "BOLT-M8", "EA", 100, true, nullptr, "", "1.8"},
        {"a given price", "Coastal Supply", "BOLT-M8", "EA", 10, true, "36", "", "3"},
        {"a break over a given price", "Coastal Supply", "BOLT-M8", "EA", 60, true, "36", "", "1.8"},
        {"no supplier row: the standard buy price", "Other Supply", "BOLT-M8", "BOX", 10, true, nullptr, "", "240"},
        {"...in the supplier's currency", "Other Supply", "BOLT-M8", "EA", 10, true, nullptr, "USD", "12"},
        {"a descriptor has no unit factor", "Coastal Supply", "DELIVERY", "BOX", 10, false, nullptr, "", "5"},
    };
    // Two departures, both sound: a unit without an ITEMUNITS row converts
    // nothing (EA above is 2, not 0), and a currency without a rate refuses
    // the line rather than pricing it at 0 (below).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetSupplierBuyPrice(QString::fromLatin1(c.supplier), QString::fromLatin1(c.code),
                                      QString::fromLatin1(c.unit), c.qty, c.isItem, c.given ? d(c.given) : Decimal(0),
                                      c.given != nullptr, QString::fromLatin1(c.currency)),
                  d(c.expected));
    }

    // A blank currency means the base currency, so nothing is converted and no rate is needed.
    EXPECT_EQ(GetStdBuyPriceInCurrency(QStringLiteral("DELIVERY"), false, QString()), Decimal(7));
    ui::clearShownMessages();
    EXPECT_THROW(GetStdBuyPriceInCurrency(QStringLiteral("BOLT-M8"), true, QStringLiteral("EUR")), db::Abort);
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency EUR on ") + today());
    ui::clearShownMessages();
    // The supplier has no row for the item, so the price would come from the standard buy price,
    // and the refusal has to come through that fallback as well.
    EXPECT_THROW(GetSupplierBuyPrice(QStringLiteral("Other Supply"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 10,
                                     true, 0, false, QStringLiteral("EUR")),
                 db::Abort);
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency EUR on ") + today());

    QString code = QStringLiteral("untouched");
    // The code is stored in small letters and asked for in capitals, so the search has to ignore
    // letter case.
    GetItemCodeBySupplierCode(QStringLiteral("CS-BOLT-8"), QStringLiteral("Coastal Supply"), code);
    EXPECT_EQ(code, QStringLiteral("BOLT-M8"));
    // A supplier's code counts for that supplier only. The variable still holds BOLT-M8 from the
    // call before, so the check shows that a search without a result empties it.
    GetItemCodeBySupplierCode(QStringLiteral("CS-BOLT-8"), QStringLiteral("Other Supply"), code);
    EXPECT_EQ(code, QString());
    GetDescriptorCodeBySupplierCode(QStringLiteral("CS-DEL"), QStringLiteral("Coastal Supply"), code);
    EXPECT_EQ(code, QStringLiteral("DELIVERY"));
}

} // namespace
