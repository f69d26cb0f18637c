// The line price engine on a real company database: a table of priced
// lines, the price rules and rounding, best price against the company's own
// rules, a currency without a rate, quantity discounts from the matrix, and
// that every call reads afresh within its statement budget.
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
        EXPECT_EQ(RoundPriceToNearest(d("0.05"), d(c.price)), d(c.rounded));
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

TEST_F(PriceEngineTest, BestPriceWeighsTheCompanysOwnRule)
{
    // The company's rule answers 31 for Harbour Marine and 36 for Dock
    // Supplies, both on RETAIL.
    exec(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 1"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Dock Supplies', 'RETAIL')"));
    replaceUserRules("IIF(PASSEDCUSTOMER = 'Harbour Marine', 31, 36)");
    PriceLine l = bolt("EA", 25);
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, Decimal(31));
    EXPECT_EQ(l.CustomerPrice, Decimal(31));
    EXPECT_EQ(l.DiscountPercent.toString(), QStringLiteral("0.00"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("930.00"));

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
    EXPECT_EQ(route.filter(QStringLiteral("Best Price ( Special ) ")).size(), 1) << route.join('|').toStdString();
    EXPECT_EQ(route.last(), QStringLiteral("** End Route **"));

    l = bolt("EA", 25);
    l.Customer = QStringLiteral("Dock Supplies");
    PriceLineDetails(l);
    EXPECT_EQ(l.NetUnitPrice, d("34.2"));
    EXPECT_EQ(l.CustomerPrice, d("34.2"));
}

TEST_F(PriceEngineTest, APriceEnteredWithTaxKeepsBothSidesWithoutTax)
{
    // The company's rule answers 43.20 including 20 % tax: the line carries
    // 36 without tax as its customer and net price, and no discount.
    replaceUserRules("43.2", 1);
    PriceLine l = bolt("EA", 24);
    PriceLineDetails(l);
    EXPECT_TRUE(l.TaxInclusive);
    EXPECT_EQ(l.TaxInclusivePrice, d("43.2"));
    EXPECT_EQ(l.NetUnitPrice, Decimal(36));
    EXPECT_EQ(l.CustomerPrice, Decimal(36));
    EXPECT_EQ(l.DiscountAmount.toString(), QStringLiteral("0.00"));
    EXPECT_EQ(l.ExtendedTotal.toString(), QStringLiteral("1036.80"));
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
