// The line price engine on a real company database: a table of priced
// lines, the price rules in any letter case and the rounding of negative
// prices, best price against the company's own rules, prices entered with
// tax, the company's own currency procedures, a currency without a rate,
// quantity discounts from the matrix, and that every call reads afresh
// within its statement budget.
#include "priceenginetest.h"

#include <cfenv>

namespace {

using namespace priceenginetest;

TEST_F(PriceEngineTest, LinesPricedThroughCalculatePrice)
{
    struct Case {
        const char *what;
        const char *unit;
        int qty;
        bool entered;
        int discountEntered;
        const char *customerIn, *discountIn, *netIn;
        bool matrixRow;
        const char *currency, *rate;
        const char *standard, *customer, *net, *discount, *extended, *discountAmount, *extendedTax, *total;
    };
    const Case cases[] = {
        {"EA x 24", "EA", 24, false, 0, "0", "0", "0", false, "", "0",
         "40", "36", "36", "0", "864.00", "0.00", "172.80", "1036.80"},
        {"EA x 25", "EA", 25, false, 0, "0", "0", "0", false, "", "0",
         "40", "34.2", "34.2", "0", "855.00", "0.00", "171.00", "1026.00"},
        {"BOX x 3", "BOX", 3, false, 0, "0", "0", "0", false, "", "0",
         "480", "410.4", "400.14", "2.5", "1200.42", "30.78", "240.08", "1440.50"},
        {"EA x 25 with a matrix discount", "EA", 25, false, 0, "0", "0", "0", true, "", "0",
         "40", "34.2", "30.78", "10", "769.50", "85.50", "153.90", "923.40"},
        {"EA x 24 in USD at 0.6", "EA", 24, false, 0, "0", "0", "0", false, "USD", "0.6",
         "24", "21.6", "21.6", "0", "518.40", "0.00", "103.68", "622.08"},
        {"EA x 24 with the discount typed", "EA", 24, true, 1, "36", "12.5", "0", false, "", "0",
         "40", "36", "31.5", "12.5", "756.00", "108.00", "151.20", "907.20"},
        {"EA x 24 with the net price typed", "EA", 24, true, 0, "36", "0", "30", false, "", "0",
         "40", "36", "30", "16.67", "720.00", "144.00", "144.00", "864.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from DISCOUNTMATRIX"));
        if (c.matrixRow)
            exec(QStringLiteral("insert into DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, "
                                "PRODUCTLEVELCODE, DISCOUNTQTY, DISCOUNTPERCENT1) values ('Customer', 'Harbour Marine', "
                                "'Item', 'BOLT-M8', 10, 10)"));
        // Entered prices keep the standard price they were passed.
        Decimal standard = c.entered ? d("40") : Decimal(0);
        Decimal customer = d(c.customerIn), discount = d(c.discountIn), net = d(c.netIn);
        Decimal extended, discountAmount, unitTax, extendedTax, total;
        CalculatePrice(QStringLiteral("Item Code"), c.entered, c.discountEntered, QDateTime::currentDateTime(),
                       QStringLiteral("Harbour Marine"), QStringLiteral("BOLT-M8"), QString::fromLatin1(c.unit),
                       c.qty, QStringLiteral("VAT20"), standard, customer, discount, net, extended, discountAmount,
                       unitTax, extendedTax, total, QString(), false, false, false, QString(), QString(),
                       QString::fromLatin1(c.currency), d(c.rate));
        EXPECT_EQ(standard, d(c.standard)) << standard.toString().toStdString();
        EXPECT_EQ(customer, d(c.customer)) << customer.toString().toStdString();
        EXPECT_EQ(net, d(c.net)) << net.toString().toStdString();
        EXPECT_EQ(discount, d(c.discount)) << discount.toString().toStdString();
        EXPECT_EQ(extended.toString(), QString::fromLatin1(c.extended));
        EXPECT_EQ(discountAmount.toString(), QString::fromLatin1(c.discountAmount));
        EXPECT_EQ(extendedTax.toString(), QString::fromLatin1(c.extendedTax));
        EXPECT_EQ(total.toString(), QString::fromLatin1(c.total));
    }
}

TEST_F(PriceEngineTest, BlankCodesUnknownTypesAndLevelFallbacks)
{
    // A known type without a code touches nothing.
    PriceLine l = bolt("EA", 24);
    l.Code = QStringLiteral("  ");
    l.NetUnitPrice = 7;
    l.ExtendedTotal = 99;
    l.TaxInclusive = true;
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(7));
    EXPECT_EQ(l.ExtendedTotal, Decimal(99));
    EXPECT_FALSE(l.TaxInclusive);

    // An unknown type totals the prices it came with.
    l = bolt("EA", 3);
    l.CodeType = QStringLiteral("Something Else");
    l.Code.clear();
    l.CustomerPrice = 10;
    l.NetUnitPrice = 8;
    PriceLineDetails(l);
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("24.00"));
    EXPECT_EQ(l.DiscountAmount.toString(), QStringLiteral("6.00"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("28.80"));

    // Each extended amount is rounded to the currency before the total
    // adds them: 4.108 x 3 is 12.324, nett 12.32; its 20 % tax 2.4648 is
    // 2.46; the total 14.78 (the unrounded 14.7888 would have made 14.79).
    l = bolt("EA", 3);
    l.CodeType = QStringLiteral("Something Else");
    l.Code.clear();
    l.CustomerPrice = d("4.108");
    l.NetUnitPrice = d("4.108");
    PriceLineDetails(l);
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("12.32"));
    EXPECT_EQ(l.UnitTax, d("0.8216"));
    EXPECT_EQ(l.ExtendedTax.toString(), QStringLiteral("2.46"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("14.78"));

    // The code type is matched without regard to case; an order level the
    // code has no row at falls back to the customer's level.
    l = bolt("EA", 24);
    l.CodeType = QStringLiteral("item code");
    l.OverridePriceLevels = true;
    l.OrderPriceLevel = QStringLiteral("TRADE");
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(36));
    // ...but a customer that does not exist leaves no level at all.
    l = bolt("EA", 24);
    l.Customer = QStringLiteral("Nobody");
    l.OverridePriceLevels = true;
    l.OrderPriceLevel = QStringLiteral("TRADE");
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(40));
    // The customer's override level wins where the code has a row at it.
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('BOLT-M8', 'TRADE', 'Fixed Price ($Value)', 30)"));
    exec(QStringLiteral("update CUSTOMERMASTER set OVERRIDEPRICELEVEL = 'TRADE'"));
    l = bolt("EA", 24);
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(30));
    EXPECT_TRUE(HasPriceLevelRow(QStringLiteral("BOLT-M8"), QStringLiteral("Item Code"), QStringLiteral("TRADE"), {}));
    EXPECT_FALSE(HasPriceLevelRow(QStringLiteral("BOLT-M8"), QStringLiteral("Labour Code"), QStringLiteral("TRADE"), {}));
}

TEST_F(PriceEngineTest, RulesAndRounding)
{
    struct Case {
        const char *style;
        const char *price;
        const char *rounded;
    };
    const Case cases[] = {
        {"Round Up", "37.08", "37.10"},   {"Round Down", "37.08", "37.05"}, {"Round Standard", "37.08", "37.10"},
        {"Round Up", "37.02", "37.05"},   {"Round Down", "37.02", "37.00"}, {"Round Standard", "37.02", "37.00"},
        {"Round Down", "12.05", "12.05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        exec(QStringLiteral("update PRICINGRULES set ROUNDSTYLE = :S"), {{QStringLiteral("S"), QString::fromLatin1(c.style)}});
        EXPECT_EQ(RoundToNearestAmount(d(c.price), d("0.05")), d(c.rounded));
    }
    // The style words are matched without regard to case.
    EXPECT_EQ(RoundStyleOf(QStringLiteral("round up")), RoundStyle::Up);

    // The rule's factor and base value never trade places: 25 + 44 % is 36,
    // 44 + 25 % would be 55.
    const QString rule = QStringLiteral("Std Cost + (%Value)");
    EXPECT_EQ(ApplyPriceRule(rule, Decimal(44), Decimal(25)), Decimal(36));
    ItemPriceBases bases;
    bases.StandardCost = 25;
    EXPECT_EQ(CalculateSellRowPrices({rule, 44, {}}, bases, d("0.01"), RoundStyle::Standard).UnitPrice, Decimal(36));
    EXPECT_EQ(GetPriceRuleBaseValue(QStringLiteral("BOLT-M8"), true, rule), Decimal(25));
    Decimal standard, list, discount;
    EXPECT_EQ(GetItemSellPrice(standard, list, discount, QString(), QStringLiteral("BOLT-M8"), QStringLiteral("EA"),
                               QDateTime::currentDateTime(), 1, QStringLiteral("RETAIL"), true, false, QString()),
              Decimal(36));
    EXPECT_EQ(GetCustomerSellPrice(QStringLiteral("Harbour Marine"), QStringLiteral("Item Code"),
                                   QStringLiteral("BOLT-M8"), 1, true, QString()),
              Decimal(36));

    // Rounding at a digit: up goes towards plus infinity, to-nearest sends
    // a half to the even neighbour; a value on a multiple stays.
    struct DigitCase {
        bool up;
        int digit;
        const char *value, *expected;
    };
    const DigitCase digitCases[] = {
        {true, -2, "1.231", "1.24"},  {true, -2, "1.24", "1.24"},   {true, -2, "-1.239", "-1.23"},
        {true, 1, "41", "50"},        {true, 0, "0.0001", "1"},     {false, -2, "0.125", "0.12"},
        {false, -2, "0.375", "0.38"}, {false, -2, "-0.125", "-0.12"}, {false, -2, "0.1251", "0.13"},
        {false, 0, "2.5", "2"},       {false, 0, "3.5", "4"},       {false, 1, "15", "20"},
        {false, 1, "25", "20"},
    };
    const int mode = std::fegetround();
    for (const DigitCase &c : digitCases) {
        SCOPED_TRACE(std::string(c.up ? "up " : "nearest ") + c.value);
        const Decimal r = c.up ? RoundUpToDigits(c.digit, d(c.value)) : RoundToDigits(c.digit, d(c.value));
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(std::fegetround(), mode);
}

// A chosen quantity break is written twice in the route: plainly, then with
// the step's prefix.
TEST_F(PriceEngineTest, TheRouteShowsTheChosenBreakPlainlyThenAtItsStep)
{
    Decimal standard, list, discount;
    bool taxInclusive = false;
    qint64 specialId = 0;
    QStringList route;
    // 25 EA is past break 1 (24): 25 + 44 % = 36, less 5 % = 34.20.
    CalculateSellPrice(standard, list, discount, taxInclusive, specialId, QStringLiteral("Harbour Marine"),
                       QStringLiteral("BOLT-M8"), QStringLiteral("EA"), QDateTime::currentDateTime(), 25, true,
                       QStringLiteral("RETAIL"), &route, false, false, QString(), false, false, QString(),
                       QStringLiteral("VAT20"));
    const QStringList breaks = route.filter(QStringLiteral("Qty Break ( 1 ): "));
    ASSERT_EQ(breaks.size(), 2) << route.join('|').toStdString();
    EXPECT_TRUE(breaks.first().startsWith(QStringLiteral("Qty Break ( 1 ): ")));
    EXPECT_TRUE(breaks.first().contains(QStringLiteral("34.20"))) << breaks.first().toStdString();
    EXPECT_TRUE(breaks.last().endsWith(breaks.first()));
    EXPECT_EQ(route.indexOf(breaks.last()), route.indexOf(breaks.first()) + 1);
}

// Best price compares the company's own rule only with a special price:
// with none, the rule's 31 (or 36) is not taken and the level's 34.20
// (25 + 44 %, less 5 % past the break at 24) is the price.
TEST_F(PriceEngineTest, BestPriceWithoutASpecialLeavesTheCompanysRuleOut)
{
    exec(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 1"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Dock Supplies', 'RETAIL')"));
    replaceUserRules("IIF(PASSEDCUSTOMER = 'Harbour Marine', 31, 36)");
    for (const char *customer : {"Harbour Marine", "Dock Supplies"}) {
        SCOPED_TRACE(customer);
        PriceLine l = bolt("EA", 25);
        l.Customer = QString::fromLatin1(customer);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d("34.2"));
        EXPECT_EQ(l.CustomerPrice, d("34.2"));
        EXPECT_EQ(l.DiscountPercent.toString(), QStringLiteral("0.00"));
        EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("1026.00"));
    }

    Decimal standard, list, discount;
    bool taxInclusive = true;
    qint64 specialId = 5;
    QStringList route;
    CalculateSellPrice(standard, list, discount, taxInclusive, specialId, QStringLiteral("Harbour Marine"),
                       QStringLiteral("BOLT-M8"), QStringLiteral("EA"), QDateTime::currentDateTime(), 25, true,
                       QStringLiteral("RETAIL"), &route, false, false, QString(), false, false, QString(),
                       QStringLiteral("VAT20"));
    EXPECT_EQ(specialId, -1);
    EXPECT_FALSE(taxInclusive);
    EXPECT_EQ(route.filter(QStringLiteral("User Rules Price: ")).size(), 1) << route.join('|').toStdString();
    EXPECT_EQ(route.filter(QStringLiteral("Best Price ( PriceLevel ) ")).size(), 1) << route.join('|').toStdString();
    EXPECT_EQ(route.last(), QStringLiteral("** End Route **"));
}

TEST_F(PriceEngineTest, APriceEnteredWithTaxIsNetWithoutItAndKeepsItsCustomerPrice)
{
    // The company's rule answers 43.20 including 20 % tax: the line's net
    // price is 36 without tax, its customer price stays 43.20, so the
    // discount amount is (43.20 - 36) x 24 = 172.80.
    replaceUserRules("43.2", 1);
    PriceLine l = bolt("EA", 24);
    PriceLineDetails(l);
    EXPECT_TRUE(l.TaxInclusive);
    EXPECT_EQ(l.TaxInclusivePrice, d("43.2"));
    EXPECT_EQ(l.NetUnitPrice, Decimal(36));
    EXPECT_EQ(l.CustomerPrice, d("43.2"));
    EXPECT_EQ(l.DiscountAmount.toString(), QStringLiteral("172.80"));
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("864.00"));
    EXPECT_EQ(l.ExtendedTax.toString(), QStringLiteral("172.80"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("1036.80"));
}

// A level row's rule is found whatever the letter case it was stored in;
// a method that is no rule refuses the line, which keeps its figures.
TEST_F(PriceEngineTest, LevelRulesInAnyLetterCase)
{
    struct Case {
        const char *method, *factor;
        int qty;
        const char *net, *total;
    };
    const Case cases[] = {
        // 40 + 10 % of 40 = 44; with 20 % tax 52.80.
        {"std sell price + (%value)", "10", 1, "44", "52.80"},
        {"STD SELL PRICE + (%VALUE)", "10", 1, "44", "52.80"},
        // 25 + 44 % of 25 = 36; past the break at 24, 5 % off: 34.20 x 25
        // = 855.00, with tax 1026.00.
        {"std cost + (%value)", "44", 25, "34.2", "1026.00"},
        // A fixed price, and past a break the break's own column (5).
        {"FIXED PRICE ($VALUE)", "30", 1, "30", "36.00"},
        {"fixed price ($value)", "30", 25, "5", "150.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        exec(QStringLiteral("update ITEMSELLPRICES set CALCULATIONMETHOD = :M, PRICEFACTOR = :F"),
             {{QStringLiteral("M"), QString::fromLatin1(c.method)}, {QStringLiteral("F"), QString::fromLatin1(c.factor).toDouble()}});
        PriceLine l = bolt("EA", c.qty);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        EXPECT_EQ(l.ExtendedTotal.toString(), QString::fromLatin1(c.total));
    }
    EXPECT_EQ(GetPriceRuleBaseValue(QStringLiteral("BOLT-M8"), true, QStringLiteral("STD COST + (%VALUE)")), Decimal(25));
    EXPECT_EQ(GetPriceRuleBaseValue(QStringLiteral("BOLT-M8"), true, QStringLiteral("std sell price")), Decimal(40));

    exec(QStringLiteral("update ITEMSELLPRICES set CALCULATIONMETHOD = 'Cost Plus'"));
    PriceLine l = bolt("EA", 1);
    l.NetUnitPrice = 7;
    l.CustomerPrice = 8;
    l.ExtendedTotal = 9;
    ui::clearShownMessages();
    EXPECT_THROW(PriceLineDetails(l), db::Abort);
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("The calculation method \"Cost Plus\" is not a price rule, so no price can be worked out "
                             "from it"));
    EXPECT_EQ(l.NetUnitPrice, Decimal(7));
    EXPECT_EQ(l.CustomerPrice, Decimal(8));
    EXPECT_EQ(l.ExtendedTotal, Decimal(9));
}

// Negative level prices round by the company's formulas as they stand
// (trunc cuts toward zero), not as mirrored positive ones: "Std Sell Price
// - ($Value)" on 40, to the nearest 0.05, two EA at 20 % tax.
TEST_F(PriceEngineTest, NegativeLevelPricesRoundByTheSameFormulas)
{
    exec(QStringLiteral("update PRICINGRULES set ROUNDUPPRICES = 1"));
    exec(QStringLiteral("update ITEMMASTER set NEARESTAMOUNT = 0.05 where ITEMCODE = 'BOLT-M8'"));
    struct Case {
        const char *style, *factor, *net, *extended, *tax, *total;
    };
    const Case cases[] = {
        // -12.01 / 0.05 = -240.2: up trunc(-239.200001) = -239, -11.95.
        {"Round Up", "52.01", "-11.95", "-23.90", "-4.78", "-28.68"},
        // down trunc(-240.199998) = -240, -12.00.
        {"Round Down", "52.01", "-12.00", "-24.00", "-4.80", "-28.80"},
        // -12.03: the remainder -0.03 is below 0.025, so down: -12.00.
        {"Round Standard", "52.03", "-12.00", "-24.00", "-4.80", "-28.80"},
        // 12.01 up is still 12.05.
        {"Round Up", "27.99", "12.05", "24.10", "4.82", "28.92"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.factor);
        exec(QStringLiteral("update PRICINGRULES set ROUNDSTYLE = :S"), {{QStringLiteral("S"), QString::fromLatin1(c.style)}});
        exec(QStringLiteral("update ITEMSELLPRICES set CALCULATIONMETHOD = 'Std Sell Price - ($Value)', PRICEFACTOR = :F"),
             {{QStringLiteral("F"), QString::fromLatin1(c.factor).toDouble()}});
        PriceLine l = bolt("EA", 2);
        PriceLineDetails(l);
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        EXPECT_EQ(l.CustomerPrice, d(c.net));
        EXPECT_EQ(l.ExtendedPrice.toString(), QString::fromLatin1(c.extended));
        EXPECT_EQ(l.ExtendedTax.toString(), QString::fromLatin1(c.tax));
        EXPECT_EQ(l.ExtendedTotal.toString(), QString::fromLatin1(c.total));
    }
}

// A company's own GET_FXPRICEFACTORSP that answers only THEPRICEFACTOR (2
// for any foreign currency) and keeps a note of each call, and a
// GET_EXCHANGERATE that does the same: the line engine multiplies document
// amounts by the factor and divides base prices by it, and the writes of
// both procedures are committed.
TEST_F(PriceEngineTest, TheCompanysOwnCurrencyProceduresMayWrite)
{
    exec(QStringLiteral("create table FXCALLS (CURRENCYCODE varchar(3))"));
    exec(QStringLiteral("alter procedure GET_FXPRICEFACTORSP (PRICELEVEL VARCHAR(50), CURRENCYCODE VARCHAR(3), "
                        "EXCHANGERATE DOUBLE PRECISION, THEDATE DATE, CODETYPE VARCHAR(30), CODE VARCHAR(50), "
                        "CATALOGUENAME VARCHAR(50), SPECIALPRICEID INTEGER) RETURNS (THEPRICEFACTOR DOUBLE PRECISION) "
                        "AS BEGIN INSERT INTO FXCALLS (CURRENCYCODE) VALUES (:CURRENCYCODE); "
                        "THEPRICEFACTOR = IIF(COALESCE(TRIM(CURRENCYCODE), '') = '', 1, 2); END"));
    exec(QStringLiteral("alter procedure GET_EXCHANGERATE (CURRENCYCODE VARCHAR(3), THEDATE DATE) RETURNS "
                        "(THEEXCHANGERATE NUMERIC(18,8)) AS BEGIN INSERT INTO FXCALLS (CURRENCYCODE) VALUES "
                        "(:CURRENCYCODE); THEEXCHANGERATE = 1; IF (COALESCE(TRIM(CURRENCYCODE), '') <> '') THEN "
                        "THEEXCHANGERATE = COALESCE((SELECT FIRST 1 R.EXCHANGERATE FROM CURRENCYRATES R WHERE "
                        "R.CURRENCYCODE = :CURRENCYCODE AND R.EFFECTIVEDATEFROM <= :THEDATE ORDER BY "
                        "R.EFFECTIVEDATEFROM DESC), 0); END"));
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                        "values ('USD', 0.6, current_date - 10)"));

    struct Case {
        const char *what, *currency;
        bool entered;
        const char *customerIn, *discountIn;
        const char *standard, *customer, *net, *extended, *total;
    };
    const Case cases[] = {
        // The base currency: factor 1, 36 as ever.
        {"base currency", "", false, "0", "0", "40", "36", "36", "864.00", "1036.80"},
        // Base 40 and 36 divided by 2: 20 and 18; 18 x 24 = 432.00 with
        // 86.40 tax.
        {"foreign currency", "USD", false, "0", "0", "20", "18", "18", "432.00", "518.40"},
        // Typed: 10 in the document is 20 in the base, 10 % off is 18,
        // back in the document 9; 9 x 24 = 216.00 with 43.20 tax.
        {"foreign currency, discount typed", "USD", true, "10", "10", "0", "10", "9", "216.00", "259.20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PriceLine l = bolt("EA", 24);
        l.CurrencyCode = QString::fromLatin1(c.currency);
        l.PriceEntered = c.entered;
        l.DiscountEntered = c.entered ? 1 : 0;
        l.CustomerPrice = d(c.customerIn);
        l.DiscountPercent = d(c.discountIn);
        PriceLineDetails(l);
        EXPECT_EQ(l.StandardPrice, d(c.standard)) << l.StandardPrice.toString().toStdString();
        EXPECT_EQ(l.CustomerPrice, d(c.customer)) << l.CustomerPrice.toString().toStdString();
        EXPECT_EQ(l.NetUnitPrice, d(c.net)) << l.NetUnitPrice.toString().toStdString();
        EXPECT_EQ(l.ExtendedPrice.toString(), QString::fromLatin1(c.extended));
        EXPECT_EQ(l.ExtendedTotal.toString(), QString::fromLatin1(c.total));
    }
    EXPECT_EQ(GetFxPriceFactor(QStringLiteral("RETAIL"), QStringLiteral("USD"), -1, 0, QDateTime::currentDateTime(),
                               QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QString()),
              Decimal(2));
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(GetExchangeRate(QStringLiteral("USD"), now), d("0.6"));
    EXPECT_EQ(GetTriangulatedRate(QStringLiteral("USD"), QString(), d("0.66"), now), d("0.66"));
    // Three lines with one factor each (no special price), the factor
    // asked once, and the two rate reads (the triangulated one asks the
    // invoice currency's rate).
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FXCALLS")).toInt(), 6);
}

TEST_F(PriceEngineTest, AnEnteredPriceTimesAFractionalQuantityRoundsByTheLineRule)
{
    // 3.015 x 0.33333333 = 1.00499998995: the ten-millionth the line rule
    // adds makes it 1.01 (plainly rounded it would be 1.00).
    PriceLine l = bolt("EA", 1);
    l.Quantity = d("0.33333333");
    l.PriceEntered = true;
    l.DiscountEntered = 1;
    l.CustomerPrice = d("3.015");
    l.DiscountPercent = 0;
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, d("3.015"));
    EXPECT_EQ(l.ExtendedPrice.toString(), QStringLiteral("1.01"));
    EXPECT_EQ(l.DiscountAmount.toString(), QStringLiteral("0.00"));
}

TEST_F(PriceEngineTest, ACurrencyWithoutARateIsRefusedAndTheLineKept)
{
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
    PriceLine l = bolt("EA", 24);
    l.CurrencyCode = QStringLiteral("USD");
    l.ExchangeRate = 0;
    l.StandardPrice = 1;
    l.CustomerPrice = 2;
    l.DiscountPercent = 3;
    l.NetUnitPrice = 4;
    l.ExtendedPrice = 5;
    l.ExtendedTotal = 6;
    const PriceLine before = l;
    ui::clearShownMessages();
    EXPECT_THROW(PriceLineDetails(l), db::Abort);
    const core::FormatSettings &f = core::run().RunFormatSettings;
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no exchange rate for currency USD on ")
                                     + f.locale.toString(QDate::currentDate(), f.shortDateFormat));
    for (const auto &[got, was] : {std::pair{l.StandardPrice, before.StandardPrice},
                                   {l.CustomerPrice, before.CustomerPrice}, {l.DiscountPercent, before.DiscountPercent},
                                   {l.NetUnitPrice, before.NetUnitPrice}, {l.ExtendedPrice, before.ExtendedPrice},
                                   {l.ExtendedTotal, before.ExtendedTotal}})
        EXPECT_EQ(got, was);

    // The procedure itself raises rather than answering 0.
    db::Transaction t(&database(), db::TransactionParams::read());
    EXPECT_THROW(db::executeProcedure(database(), QStringLiteral("GET_FXPRICEFACTORSP"),
                                      {QStringLiteral("RETAIL"), QStringLiteral("USD"), 0.0, QDate::currentDate(),
                                       QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QString(), -1},
                                      &t),
                 db::DbError);
    t.rollback();
    // With a rate in force the line prices.
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                        "values ('USD', 0.6, current_date - 10)"));
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, d("21.6"));
}

TEST_F(PriceEngineTest, QuantityDiscountsFromTheMatrix)
{
    const auto discount = [](const char *partyKind, const char *party, int qty, const QDate &day) {
        return GetQuantityDiscount(QString::fromLatin1(partyKind), QString::fromLatin1(party), QStringLiteral("Item"),
                                   QStringLiteral("BOLT-M8"), QString(), QDateTime(day, QTime(9, 0)),
                                   QStringLiteral("EA"), qty);
    };
    const QDate today = QDate::currentDate();
    EXPECT_EQ(discount("Customer", "Harbour Marine", 50, today), Decimal(0));
    exec(QStringLiteral("insert into DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, PRODUCTLEVELCODE, "
                        "DISCOUNTQTY, DISCOUNTPERCENT1, DISCOUNTPERCENT2, DISCOUNTSTARTDATE, DISCOUNTFINISHDATE) "
                        "values ('Price Level', 'RETAIL', 'Item', 'BOLT-M8', 10, 10, 5, current_date - 1, "
                        "current_date + 1)"));
    EXPECT_EQ(discount("Price Level", "RETAIL", 10, today), d("14.5"));
    // A customer on that level gets it too.
    EXPECT_EQ(discount("Customer", "Harbour Marine", 50, today), d("14.5"));
    EXPECT_EQ(discount("Customer", "Harbour Marine", 9, today), Decimal(0));
    EXPECT_EQ(discount("Customer", "Harbour Marine", 50, today.addDays(2)), Decimal(0));
    EXPECT_EQ(discount("Customer", "Harbour Marine", 50, today.addDays(-2)), Decimal(0));
    // A row of the customer itself beats the level's row.
    exec(QStringLiteral("insert into DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, DISCOUNTQTY, "
                        "DISCOUNTPERCENT1) values ('Customer', 'Harbour Marine', 'All', 1, 3)"));
    EXPECT_EQ(discount("Customer", "Harbour Marine", 50, today), Decimal(3));
}

TEST_F(PriceEngineTest, EachCallReadsAfreshWithinItsBudget)
{
    PriceLine l = bolt("BOX", 3);
    PriceLineDetails(l); // warm: every statement prepared once
    const db::Database::StatementCounts before = database().statementCounts();
    PriceLineDetails(l);
    const db::Database::StatementCounts after = database().statementCounts();
    EXPECT_LE(after.executed - before.executed, 10u);
    EXPECT_EQ(after.prepared, before.prepared);
    EXPECT_EQ(l.CustomerPrice, d("410.4"));

    // Another workstation changes the rule and commits: the next line sees it.
    exec(QStringLiteral("update ITEMSELLPRICES set PRICEFACTOR = 80 where PRICELEVEL = 'RETAIL'"));
    l = bolt("EA", 1);
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(45));
}

} // namespace
