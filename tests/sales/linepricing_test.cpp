// The prices of a sales order line: the engine's figures as the line takes
// them and as its row keeps them, typed prices and discounts, the kept
// customer price, quantities and packs, the batch discount and which lines
// a repricing takes.
#include "../documents/linestest.h"

#include "sales/linepricing.h"

namespace {

using linestest::d;
using namespace sales;

// Checks the line pricing functions on hand-built lines and compares their results as decimals or
// as text. Most price cases go through CalculateLinePrice, which changes the line it is given; the
// first test also inserts the result into SALESLINES and reads back what the row makes of it.
// typed() builds the input and figures() flattens the output, so a case table needs one string for
// each expected result. The price calls share the header that SetUp fills, and the remaining tests
// put tables of numbers through the smaller helper functions.
class LinePricingTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // The case tables use both rates, and this SetUp adds no row for the code NONE, which a
        // later test expects to be rated 0.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T125', 12.5)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)")});
        // Taken from the clock, so the expected prices must hold on whatever day the tests run.
        header.OrderDate = QDateTime(QDate::currentDate(), QTime());
        header.Customer = QStringLiteral("Harbour Marine");
    }

    // The standard, customer and calculated price start equal, which leaves only the typed price
    // or discount to differ. Both of those are filled in, and the mode given to CalculateLinePrice
    // decides which one counts: with DiscountTyped the price of 0 is replaced, with PriceTyped the
    // discount of 7 is.
    static SalesLinePrice typed(const char *qty, const char *taxCode, const char *customer, const char *price,
                                const char *discount)
    {
        SalesLinePrice l;
        l.CodeType = QStringLiteral("Descriptor Code");
        l.Code = QStringLiteral("ANY");
        l.Quantity = d(qty);
        l.TaxCode = QString::fromLatin1(taxCode);
        l.PriceOverride = true;
        l.StandardPrice = d(customer);
        l.CustomerPrice = d(customer);
        l.CalculatedPrice = d(customer);
        l.UnitPrice = d(price);
        l.DiscountPercent = d(discount);
        return l;
    }

    // The order is that of Case::expected. Unit price, discount and unit tax lose their trailing
    // zeros, while the extended amounts keep their scale, so "4.50" also checks the two decimals.
    static QString figures(const SalesLinePrice &l)
    {
        return QStringList{l.UnitPrice.normalized().toString(), l.DiscountPercent.normalized().toString(),
                           l.ExtendedNett.toString(), l.UnitTax.normalized().toString(), l.ExtendedTax.toString(),
                           l.ExtendedTotal.toString(), l.DiscountAmount.toString()}
            .join(QLatin1Char('|'));
    }

    OrderPricingContext header;
};

TEST_F(LinePricingTest, TypedPricesAndDiscountsOnScreenAndInTheStoredRow)
{
    struct Case {
        const char *what;
        SalesLinePrice line;
        int mode;
        const char *expected; // unit price|discount %|nett|unit tax|tax|total|discount amount
    };
    // First case: 7 x 3.335 = 23.345, kept as 23.35; the unit tax 0.416875 x 7 = 2.918125, kept as
    // 2.92; together 26.27. The discount amount is quantity times customer price less the nett, so
    // a customer price of 0 gives -23.35. With 40 less 12.5 % the price is 35, and 80 - 70 leaves
    // 10.00.
    const Case cases[] = {
        {"7 at a typed 3.335 taxed 12.5 %", typed("7", "T125", "0", "3.335", "0"), PriceTyped,
         "3.335|0|23.35|0.416875|2.92|26.27|-23.35"},
        {"3 at 10.005 taxed 15 %: the unit tax unrounded", typed("3", "T15", "0", "10.005", "0"), PriceTyped,
         "10.005|0|30.02|1.50075|4.50|34.52|-30.02"},
        {"a typed 8 against a customer price of 10", typed("1", "", "10", "8", "0"), PriceTyped,
         "8|20|8.00|0|0.00|8.00|2.00"},
        {"a typed 12.5 % of a customer price of 40", typed("2", "", "40", "0", "12.5"), DiscountTyped,
         "35|12.5|70.00|0|0.00|70.00|10.00"},
        {"a typed 12.5 % of a customer price of 10", typed("1", "", "10", "0", "12.5"), DiscountTyped,
         "8.75|12.5|8.75|0|0.00|8.75|1.25"},
        {"a typed price without a customer price", typed("1", "", "0", "5", "7"), PriceTyped,
         "5|0|5.00|0|0.00|5.00|-5.00"},
    };
    // Incremented before use, so the first case is row 9001 and the second 9002. The check after
    // the loop reads 9002 by number and depends on the order of the cases.
    qint64 key = 9000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SalesLinePrice line = c.line;
        ASSERT_TRUE(CalculateLinePrice(line, header, c.mode, false));
        EXPECT_EQ(figures(line), QString::fromLatin1(c.expected));

        // The row keeps the same figures: the line rules work them out
        // again from the unit values, and the inclusive price beside them.
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "ORDERQTY, CUSTOMERUNITPRICE, ORDERUNITPRICE, ORDERUNITTAX, PRICEOVERRIDE) values "
                            "(:K, 'SO2', 10, 'Descriptor Code', 'ANY', :Q, :C, :P, :T, 1)"),
             {{QStringLiteral("K"), ++key},
              {QStringLiteral("Q"), QVariant::fromValue(line.Quantity)},
              {QStringLiteral("C"), QVariant::fromValue(line.CustomerPrice)},
              {QStringLiteral("P"), QVariant::fromValue(line.UnitPrice)},
              {QStringLiteral("T"), QVariant::fromValue(line.UnitTax)}});
        // The insert gives no extended amounts, so equality here means that the database and
        // CalculateLinePrice round alike. The inclusive price less price and tax must be zero to
        // ten decimals.
        EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                         QStringLiteral("EXTENDEDNETTPRICE,EXTENDEDTAX,EXTENDEDTOTALPRICE,DISCOUNTAMOUNT,"
                                        "ORDERUNITINCLPRICE - ORDERUNITPRICE - ORDERUNITTAX,PRICEOVERRIDE"),
                         QStringLiteral("SYSUNIQUEID=%1").arg(key)),
                  QStringList({line.ExtendedNett.toString(), line.ExtendedTax.toString(),
                               line.ExtendedTotal.toString(), line.DiscountAmount.toString(),
                               QStringLiteral("0.0000000000"), QStringLiteral("1")})
                      .join(QLatin1Char('|')));
    }
    // The extended tax cannot show whether the unit tax was stored rounded: 3 x 1.50 and 3 x
    // 1.50075 both end as 4.50. Hence the look at the stored unit tax itself.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERUNITTAX"), QStringLiteral("SYSUNIQUEID=9002")),
              QStringLiteral("1.5007500000"));
}

TEST_F(LinePricingTest, ATypedInclusivePriceLosesItsTaxUnrounded)
{
    // The price is divided by 1 + rate / 100: 57.50 / 1.15 = 50. The last case, 1 / 1.03, does not
    // come out even and pins the result to ten decimals.
    struct Case {
        const char *inclusive, *rate, *expected;
    } const cases[] = {{"57.50", "15", "50"}, {"115", "15", "100"}, {"10", "0", "10"}, {"1", "3", "0.9708737864"}};
    for (const Case &c : cases)
        EXPECT_EQ(UnitPriceFromInclusive(d(c.inclusive), d(c.rate)).normalized().toString(),
                  QString::fromLatin1(c.expected))
            << c.inclusive;
    EXPECT_EQ(TaxRateOf(QStringLiteral("T15")), d("15"));
    // An unknown code and an empty one both count as a rate of 0 instead of failing.
    EXPECT_EQ(TaxRateOf(QStringLiteral("NONE")), d("0"));
    EXPECT_EQ(TaxRateOf(QString()), d("0"));
}

TEST_F(LinePricingTest, ATypedCustomerPriceSurvivesAQuantityChangeButNotACodeOrUnitChange)
{
    // FREIGHT has no price at Harbour Marine's level: its standard 15.
    SalesLinePrice line;
    line.CodeType = QStringLiteral("Descriptor Code");
    line.Code = QStringLiteral("FREIGHT");
    line.Quantity = d("1");
    line.Inserting = true;
    ASSERT_TRUE(CalculateLinePrice(line, header, PriceTyped, true));
    EXPECT_EQ(line.CustomerPrice, d("15"));
    EXPECT_EQ(line.CalculatedPrice, d("15"));

    line.CustomerPrice = d("50"); // "Std Price" typed
    line.Quantity = d("2");
    // The typed 50 differs from the calculated 15, so it stays, and the unit price follows it: 2 x
    // 50 = 100. CalculatedPrice remains 15, which is what the next comparison needs.
    ASSERT_TRUE(CalculateLinePrice(line, header, PriceTyped, false));
    EXPECT_EQ(line.CustomerPrice, d("50"));
    EXPECT_EQ(line.CalculatedPrice, d("15"));
    EXPECT_EQ(line.UnitPrice, d("50"));
    EXPECT_EQ(line.ExtendedNett, d("100"));

    // The true in the last argument overrules the typed 50, however far it is from the calculated
    // price.
    ASSERT_TRUE(CalculateLinePrice(line, header, PriceTyped, true)); // the unit changed
    EXPECT_EQ(line.CustomerPrice, d("15"));
    EXPECT_EQ(line.UnitPrice, d("15"));

    // Half a tenth of a cent apart is no difference: priced afresh.
    line.CustomerPrice = d("15.0005");
    ASSERT_TRUE(CalculateLinePrice(line, header, PriceTyped, false));
    EXPECT_EQ(line.CustomerPrice, d("15"));

    // The limit is tested from both sides: 0.0005 above or below 45 is no difference, 0.001 is
    // one. A changed code drops the typed price even at 50 against 45.
    struct Case {
        bool codeChanged;
        const char *calculated, *customer;
        bool keep;
    } const cases[] = {{false, "45", "50", true},   {true, "45", "50", false},    {false, "45", "45.0005", false},
                       {false, "45", "45.001", true}, {false, "45", "44.9995", false}, {false, "0", "0", false}};
    for (const Case &c : cases)
        EXPECT_EQ(KeepCustomerPrice(c.codeChanged, d(c.calculated), d(c.customer)), c.keep)
            << c.calculated << " " << c.customer;
}

TEST_F(LinePricingTest, ABlankCodeOrAnExistingPricesCopyIsLeftAlone)
{
    SalesLinePrice line = typed("2", "T15", "10", "9", "0");
    // Spaces alone count as no code. The call then returns false and must leave the seven figures
    // as they were, which the text taken beforehand proves.
    line.Code = QStringLiteral("  ");
    const QString before = figures(line);
    EXPECT_FALSE(CalculateLinePrice(line, header, PriceTyped, false));
    EXPECT_EQ(figures(line), before);
    line.Code = QStringLiteral("ANY");
    // The fifth argument alone stops the pricing here, since the code is filled in again.
    EXPECT_FALSE(CalculateLinePrice(line, header, PriceTyped, false, true));
    EXPECT_EQ(figures(line), before);
}

TEST_F(LinePricingTest, TheQuantityBreakDisplayPricesOneUnitWithoutTheOverride)
{
    SalesLinePrice line;
    line.CodeType = QStringLiteral("Item Code");
    line.Code = QStringLiteral("BOLT-M8");
    line.Unit = QStringLiteral("EA");
    line.Quantity = d("10");
    // The override and its price of 5 are there to be ignored, as is the quantity of 10: the
    // answer is 25 x 1.44 = 36.
    line.PriceOverride = true;
    line.UnitPrice = d("5");
    // 44 % on the standard cost 25 at RETAIL.
    EXPECT_EQ(OneUnitCustomerPrice(line, header, PriceTyped), d("36"));
}

TEST_F(LinePricingTest, QuantitiesPacksAndPicks)
{
    // What is still to pick is ordered less picked, but never past zero to the other side: 5 - 8
    // gives 0, not -3, and a return of -5 with -8 picked gives 0, not 3.
    struct Pick {
        const char *ordered, *picked, *expected;
    } const picks[] = {{"5", "8", "0"}, {"-5", "0", "-5"}, {"6", "1", "5"}, {"-5", "-8", "0"}, {"0", "2", "0"}};
    for (const Pick &p : picks)
        EXPECT_EQ(OneStepPickQty(d(p.ordered), d(p.picked)), d(p.expected)) << p.ordered << " " << p.picked;

    EXPECT_EQ(PackQtyFromOrderQty(30, 12), std::optional<double>(2.5));
    EXPECT_EQ(OrderQtyFromPackQty(3, 12), std::optional<double>(36));
    // Pack quantities are rounded to six decimals, so 10 / 3 equals the literal exactly. A pack
    // size of 0 gives no value rather than a division by zero.
    EXPECT_EQ(PackQtyFromOrderQty(10, 3), std::optional<double>(3.333333));
    EXPECT_EQ(PackQtyFromOrderQty(30, 0), std::nullopt);
    EXPECT_EQ(OrderQtyFromPackQty(3, 0), std::nullopt);
    EXPECT_EQ(OrderQtyFromPackQty(3, -1), std::nullopt);
}

TEST_F(LinePricingTest, TheBatchDiscountByScope)
{
    // The ratio is the sum of the first two amounts times the percentage, divided by the second
    // amount: (900 + 100) x 20 % / 100 = 2. For 1000, 300 and 10 it is 130 / 300, rounded to
    // 0.433. A second amount of 0 has no ratio.
    const std::optional<db::Decimal> ratio = BatchDiscountRatio(d("900"), d("100"), d("20"));
    ASSERT_TRUE(ratio);
    EXPECT_EQ(*ratio, d("2"));
    EXPECT_EQ(BatchDiscountRatio(d("900"), d("0"), d("20")), std::nullopt);
    EXPECT_EQ(*BatchDiscountRatio(d("1000"), d("300"), d("10")), d("0.433"));

    // Ratio multiplies the line's own discount, 5 x 2 = 10, and passes over a line without one.
    // EveryLine sets the 20 whatever the line had. Closed lines are left out in both scopes.
    struct Case {
        BatchDiscountScope scope;
        const char *status, *current;
        std::optional<const char *> expected;
    } const cases[] = {
        {BatchDiscountScope::Ratio, "Open", "5", "10"},     {BatchDiscountScope::Ratio, "Open", "0", std::nullopt},
        {BatchDiscountScope::Ratio, "Closed", "5", std::nullopt}, {BatchDiscountScope::EveryLine, "Open", "0", "20"},
        {BatchDiscountScope::EveryLine, "BackOrder", "5", "20"}, {BatchDiscountScope::EveryLine, "Closed", "5", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<db::Decimal> got = BatchDiscountForLine(c.scope, QString::fromLatin1(c.status), d(c.current),
                                                                    d("20"), *ratio);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.status << " " << c.current;
        if (got && c.expected) {
            EXPECT_EQ(*got, d(*c.expected));
        }
    }

    // Only the combination of true and true is left out of a repricing; each of the other three is
    // taken.
    EXPECT_TRUE(LineNeedsRepricing(false, true));
    EXPECT_TRUE(LineNeedsRepricing(false, false));
    EXPECT_TRUE(LineNeedsRepricing(true, false));
    EXPECT_FALSE(LineNeedsRepricing(true, true));
}

} // namespace
