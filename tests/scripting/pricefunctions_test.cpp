// Costs and prices asked by scripts: the standard prices by the few code
// types they tell apart, costs at the user's site, a customer's price in
// both forms (the general one with its customer, a rules script's for its
// line), the full line price with its overrides and exact amounts, and the
// test run's trace of each look-up.
#include "rulestest.h"
#include "scripttest.h"

#include "items/pricing/priceengine.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"
#include "support/testapp.h"

#include <gtest/gtest.h>

namespace {

// Fixture for one company with a small price list and a site cost that differs from the item's own
// cost. The tests compare figures as text, so a wrong rounding or a stray digit shows up as well
// as a wrong price. general() runs a script outside any product line and gives back its output
// text. rules() runs one for a line, whose quantity then takes part in the price.
class PriceFunctionsTest : public scripttest::CompanyTest {
protected:
    // The figures are chosen so that each source gives a different number. BOLT-M8 is 0.25 by its
    // own cost, 0.31 by the site's, 0.45 by its standard sell price, 0.40 by the RETAIL level,
    // 0.38 at that level's first break and 0.342 after the customer's discount. A look-up that
    // reads the wrong table therefore cannot pass by chance. Changing one of these values means
    // working the expected texts of the tests out again.
    void SetUp() override
    {
        // The base set-up comes first, because the statements below run on company and the step
        // after them uses dm.
        CompanyTest::SetUp();
        // BOLT-M8 costs 0.25 here and 0.31 at the user's site NORTH; its
        // RETAIL price is cost + 60 % (0.40), less 5 % above 24 and 10 %
        // above 100; Harbour Marine has 10 % off from 10.
        execOn(company,
               {QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, "
                               "ROUNDSTYLE = 'Round Standard'"),
                QStringLiteral("update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Standard'"),
                QStringLiteral("update ITEMRULES set COSTBYSITE = 1"),
                QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME = 'NORTH' where USERNAME = 'ADMIN'"),
                QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT20', 20)"),
                QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE, "
                               "STANDARDCOST) values ('WORKSHOP', 'Workshop labour', 'HR', 95, 40)"),
                QStringLiteral("insert into RESOURCEMASTER (RESOURCETYPE, RESOURCENAME, EMPLOYEEHOURLYCOST) "
                               "values ('Employee', 'Workshop Fitter', 38)"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, "
                               "STANDARDCOST, AVERAGECOST, LASTCOST) values ('BOLT-M8', 'Bolt M8', 'EA', 0.45, "
                               "0.25, 0.25, 0.25)"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, "
                               "STDBUYPRICE) values ('NUT-M8', 'Nut M8', 'EA', 0.1, 0.04)"),
                QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, STANDARDCOST, AVERAGECOST, LASTCOST) "
                               "values ('BOLT-M8', 'NORTH', 0.31, 0.31, 0.31)"),
                QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, "
                               "STDSELLPRICE) values ('INSTALL', 'Installation', 85)"),
                QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')"),
                QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
                               "BREAK1QTY, BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT) values ('BOLT-M8', 'RETAIL', "
                               "'Std Cost + (%Value)', 60, 24, 5, 100, 10)"),
                QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Harbour Marine', 'RETAIL')"),
                QStringLiteral("insert into DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, "
                               "PRODUCTLEVELCODE, DISCOUNTQTY, DISCOUNTPERCENT1) values ('Customer', 'Harbour Marine', "
                               "'Item', 'BOLT-M8', 10, 10)")});
        // The commit is made only when a read transaction is open. Retaining it leaves the
        // transaction active for the reads that follow.
        if (dm->ReadTransaction->inTransaction())
            dm->ReadTransaction->commitRetaining();
    }

    // What a general script leaves in API_STRING_OUT.
    QString general(const QString &body)
    {
        // Clears messages of earlier runs, so that the failure text below shows what this script
        // reported and nothing older.
        ui::clearShownMessages();
        QString status, position;
        const bool ran = scripting::RunGeneralScript(QStringLiteral("T"), body, false, status, position);
        // EXPECT and not ASSERT: this method returns a value, and gtest's ASSERT macros can only
        // be used in functions returning void.
        EXPECT_TRUE(ran) << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }

    // A rules script for a line of 100.
    static QString rules(const QString &body, QStringList *trace = nullptr, bool *succeeded = nullptr)
    {
        // 100 is the line's quantity. It lies above the break at 24 but not above the one at 100,
        // so BOLT-M8 gets 5 % off its 0.40 and not 10 %. The two pointers may be left out when a
        // test needs neither the trace nor the outcome.
        return scripttest::runRules(body, 100, trace, succeeded);
    }
};

// One call's result as the script's own FloatToStr writes it.
QString callText(const char *call)
{
    // The call is pasted in as Pascal source, so its quotes and arguments are those of the script
    // language. It must give a number, since FloatToStr wraps it.
    return QStringLiteral("begin\n  API_STRING_OUT := FloatToStr(") + QLatin1String(call) + QStringLiteral(");\nend.");
}

// Each row runs a script of its own. The customer prices work out as 0.25 + 60 % = 0.40 for one
// piece, 0.40 less 5 % = 0.38 for 100 with the discount excluded, and 0.38 less 10 % = 0.342 with
// it. They start from the item's 0.25, not the site's 0.31, which would give 0.496 for one. An
// unknown code or code type answers 0 and the script still ends normally.
TEST_F(PriceFunctionsTest, LookUpsAnswerTheCodesPricesAndCostsByTheirCodeTypes)
{
    // The expected values are texts, compared with what FloatToStr writes: 0.40 has to come out as
    // "0.4".
    const struct {
        const char *call;
        const char *expected;
    } cases[] = {
        {"GetStdSellPrice('Labour', 'WORKSHOP')", "95"},
        {"GetStdBuyPrice('labour', 'WORKSHOP')", "40"},
        {"GetStdSellPrice('Item', 'BOLT-M8')", "0.45"},
        // Only "ITEM" reads the items: "Item Code" is looked for among the
        // descriptors.
        {"GetStdSellPrice('Item Code', 'BOLT-M8')", "0"},
        {"GetStdSellPrice('Descriptor Code', 'INSTALL')", "85"},
        {"GetStdBuyPrice('ITEM', 'NUT-M8')", "0.04"},
        {"GetStdSellPrice('Item', 'NOSUCH')", "0"},
        {"GetStdBuyPrice('Labour', 'NOSUCH')", "0"},
        // Every spelling of the item code type is the site's cost.
        {"GetCost('item code', 'BOLT-M8')", "0.31"},
        {"GetCost('ITEM', 'BOLT-M8')", "0.31"},
        {"GetCost('Parts', 'BOLT-M8')", "0"},
        {"GetEmployeeCost('Workshop Fitter', '', 'INSTALL')", "38"},
        {"GetJobLineCost('Item Code', 'BOLT-M8', 'EA', 'NORTH', 'Standard')", "0.31"},
        {"GetJobLineCost('Item Code', 'BOLT-M8', 'EA', '', 'Standard')", "0.25"},
        // A customer's price: its level's break, then the customer's own
        // discount unless it is excluded.
        {"GetCustomerSellPrice('Harbour Marine', 'Item', 'BOLT-M8', 1)", "0.4"},
        {"GetCustomerSellPrice('Harbour Marine', 'item code', 'BOLT-M8', 100)", "0.342"},
        {"GetCustomerSellPrice('Harbour Marine', 'item code', 'BOLT-M8', 100, True)", "0.38"},
        {"GetCustomerSellPrice('Harbour Marine', 'Gadget', 'BOLT-M8', 100)", "0"},
    };
    for (const auto &c : cases) {
        // Names the call in a failure, as the rows share one EXPECT line.
        SCOPED_TRACE(c.call);
        EXPECT_EQ(general(callText(c.call)), QLatin1String(c.expected));
    }
    // The cost was the one of the site the database gives the user.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select THESITENAME from RETURN_POSSITENAME('ADMIN')")).toString(),
              QStringLiteral("NORTH"));
    // The procedure hands its cost back through an output parameter. The execute block catches it
    // in C, and suspend sends it out as a row that a plain query can read. This checks the 0.31 at
    // the database itself, apart from the script functions above.
    EXPECT_EQ(valueFrom(company, QStringLiteral("execute block returns (C numeric(18, 4)) as begin execute procedure "
                                                "GET_SYSTEMACTUALCOSTBYSITE('Item Code', 'BOLT-M8', 'NORTH') "
                                                "returning_values :C; suspend; end"))
                  .toDouble(),
              0.31);
}

// Prices the same 100 bolts for the same customer twice, once as an order line and once through
// the script function, so that the two ways cannot drift apart unnoticed.
TEST_F(PriceFunctionsTest, TheGeneralCustomerPriceIsTheOneTheOrderLineGets)
{
    items::PriceLine line;
    line.CodeType = QStringLiteral("Item Code");
    line.Code = QStringLiteral("BOLT-M8");
    line.Customer = QStringLiteral("Harbour Marine");
    line.Unit = QStringLiteral("EA");
    line.Quantity = 100;
    line.TaxCode = QStringLiteral("VAT20");
    line.PriceDate = QDateTime::currentDateTime();
    // Fills in the prices of the line it is given, so the code, customer, unit, quantity, tax code
    // and date must be set before it.
    items::PriceLineDetails(line);
    // 342 with three decimals is 0.342. Pinning the line's own price first means that the
    // comparison below cannot pass with two equally wrong figures.
    EXPECT_EQ(line.NetUnitPrice, db::Decimal(342, 3));
    // normalized() drops trailing zeros, which FloatToStr does not write either, so the two texts
    // can be compared directly.
    EXPECT_EQ(general(callText("GetCustomerSellPrice('Harbour Marine', 'Item', 'BOLT-M8', 100)")),
              line.NetUnitPrice.normalized().toString());
}

// In a rules script the function takes the code type and the code alone. The first run shows the
// price this form gives, the second that the general form with customer and quantity is refused as
// a script error and not quietly accepted.
TEST_F(PriceFunctionsTest, ARulesScriptPricesForItsLinesCustomerAndQuantityAndKnowsOnlyThatForm)
{
    // The line's customer and quantity of 100, the customer's discount
    // left out.
    EXPECT_EQ(rules(QStringLiteral("begin\n  CUSTOMPRODUCTDESCRIPTION := FloatToStr(GetCustomerSellPrice('Item', "
                                   "'BOLT-M8'));\nend.")),
              QStringLiteral("0.38"));

    // Starts as true, so the check below passes only if the run really reports its failure.
    bool succeeded = true;
    rules(QStringLiteral("begin\n  LINEUNITPRICE := GetCustomerSellPrice('Harbour Marine', 'Item', 'BOLT-M8', "
                         "100);\nend."),
          nullptr, &succeeded);
    EXPECT_FALSE(succeeded);
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the start of the message is compared, so whatever follows these words does not matter.
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Too many actual parameters")))
        << messageTexts().first().toStdString();
}

// The order of the runs is the point here: a traced rules script, then a general script, then a
// second traced one. Each step would show a test-run flag or a trace line left behind by the step
// before.
TEST_F(PriceFunctionsTest, ATestRunTracesEachLookUpAndAGeneralScriptAfterItTracesNothing)
{
    QStringList trace;
    // All four look-ups stand in one expression, so one run has to trace each of them. The
    // arguments are expected as the script wrote them: 'labour' stays in lower case in its trace
    // line although it finds the same labour code as 'Labour'.
    rules(QStringLiteral("begin\n"
                         "  LINEUNITPRICE := GetStdSellPrice('Item', 'BOLT-M8') + GetStdBuyPrice('labour', 'WORKSHOP')\n"
                         "    + GetCost('item code', 'BOLT-M8') + GetCustomerSellPrice('Item', 'BOLT-M8');\n"
                         "end."),
          &trace);
    // contains() leaves the order of the lines open and allows others between them.
    for (const char *line : {"Function GetStdSellPrice( Item, BOLT-M8 ) Returned: 0.45",
                             "Function GetStdBuyPrice( labour, WORKSHOP ) Returned: 40",
                             "Function GetCost( item code, BOLT-M8 ) Returned: 0.31",
                             "Function GetCustomerSellPrice( Item, BOLT-M8 ) Returned: 0.38"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line << "\n" << trace.join(QLatin1Char('\n')).toStdString();

    // The test run's flag ends with it: a general script after it adds to
    // no trace, and the next test run's trace holds only its own call.
    EXPECT_FALSE(scripting::IsCustomProductTestRun());
    // This call would add a line of its own if general scripts were traced.
    EXPECT_EQ(general(callText("GetCost('ITEM', 'BOLT-M8')")), QStringLiteral("0.31"));
    EXPECT_FALSE(scripting::IsCustomProductTestRun());
    QStringList later;
    rules(QStringLiteral("begin\n  LINEUNITPRICE := GetCost('ITEM', 'BOLT-M8');\nend."), &later);
    // The whole list is compared, not just searched, so one line too many from the earlier runs
    // fails the test.
    EXPECT_EQ(later, QStringList{QStringLiteral("Function GetCost( ITEM, BOLT-M8 ) Returned: 0.31")});
}

// The line's figures after GetSalesLinePrice, '|'-joined in the order of the
// declaration: StdUnitPrice … SpecialPriceInclTaxValue.
QString linePriceScript(const char *qty, const char *in, const char *overrides)
{
    // The placeholders are numbered by argument, not by place: %2, the starting values, comes
    // before %1, the quantity. The text for %3 follows sp directly, so it must begin with a comma.
    // Left empty, it makes a call without the optional parameters at the end. The Boolean is
    // turned into a text by hand, so that all eleven figures can be joined into one string.
    return QStringLiteral(
               "var s, c, d, o, e, da, ut, et, t, sp: Double; si: Boolean; b: String;\n"
               "begin\n"
               "  %2\n"
               "  GetSalesLinePrice(Date, 'Item Code', 'Harbour Marine', 'BOLT-M8', 'EA', %1, 'VAT20', s, c, d, o, e, "
               "da, ut, et, t, si, sp%3);\n"
               "  if si then b := 'True' else b := 'False';\n"
               "  API_STRING_OUT := FloatToStr(s) + '|' + FloatToStr(c) + '|' + FloatToStr(d) + '|' + FloatToStr(o) "
               "+ '|' + FloatToStr(e) + '|' + FloatToStr(da) + '|' + FloatToStr(ut) + '|' + FloatToStr(et) + '|' "
               "+ FloatToStr(t) + '|' + b + '|' + FloatToStr(sp);\n"
               "end.")
        .arg(QLatin1String(qty), QLatin1String(in), QLatin1String(overrides));
}

QString field(const QString &joined, int index)
{
    // value() gives an empty text for a position that is not there, so a script that wrote nothing
    // fails its comparisons and does not crash the test.
    return joined.split(QLatin1Char('|')).value(index);
}

// Shows which of the given figures is kept. With 'Discount', 50 less 10 % gives 45, two of them
// 90, and 20 % tax makes 108. With 'Price', the 40 stays and the discount follows from it: 10 off
// 50 is 20 %. The lower-case 'price' gives the discount result, so the word is matched by its
// case. Had it counted as a price, the given order price of 0 would have been kept.
TEST_F(PriceFunctionsTest, AnOverriddenLineKeepsItsGivenPricesAndDerivesTheRestExactly)
{
    // Positions in the joined text, so they must stay in the order in which linePriceScript writes
    // the figures. The last two figures, at 9 and 10, have no name here.
    enum { Std, Cust, Discount, Order, Extended, DiscountAmount, UnitTax, ExtendedTax, Total };
    const struct {
        const char *what, *qty, *in, *overrides;
        const char *discount, *order, *extended, *total;
    } cases[] = {
        {"a discount override", "2", "c := 50; d := 10; o := 0;", ", True, 'Discount'", "10", "45", "90", "108"},
        {"a price override", "2", "c := 50; d := 0; o := 40;", ", True, 'Price'", "20", "40", "80", "96"},
        {"'price' in lower case overrides the discount", "2", "c := 50; d := 10; o := 0;", ", True, 'price'", "10",
         "45", "90", "108"},
        // 0.7 less 10 % is 0.63, not the 0.62999… of double arithmetic;
        // 3 of them 1.89, the tax 0.378 rounded to 0.38, the total 2.27.
        {"amounts worked exactly", "3", "c := 0.7; d := 10; o := 0;", ", True, 'Discount'", "10", "0.63", "1.89",
         "2.27"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The full output goes into each message below, so one wrong figure can be seen beside the
        // others.
        const QString out = general(linePriceScript(c.qty, c.in, c.overrides));
        EXPECT_EQ(field(out, Discount), QLatin1String(c.discount)) << out.toStdString();
        EXPECT_EQ(field(out, Order), QLatin1String(c.order)) << out.toStdString();
        EXPECT_EQ(field(out, Extended), QLatin1String(c.extended)) << out.toStdString();
        EXPECT_EQ(field(out, Total), QLatin1String(c.total)) << out.toStdString();
    }
}

// Without an override the figures passed in are outputs only. Three things are compared: a run
// from zeros, a run from unrelated values, and the price engine called directly.
TEST_F(PriceFunctionsTest, ALinePricedAfreshGivesTheEnginesElevenFiguresWhateverCameIn)
{
    const QString fromZero = general(linePriceScript("100", "s := 0; c := 0; d := 0; o := 0;", ""));
    // Every variable gets a different wrong value, so one that leaked into the result could be
    // told by its number. The 'Price' has no effect because the flag before it is False.
    const QString fromJunk = general(linePriceScript(
        "100", "s := 9; c := 8; d := 7; o := 6; e := 5; da := 4; ut := 3; et := 2; t := 1; si := True; sp := 99;",
        ", False, 'Price', '', False, False"));
    EXPECT_EQ(fromJunk, fromZero);

    // The engine's own figures for the line: 100 at 0.38 less 10 %, with
    // 20 % tax.
    db::Money standard, customer, net, extended, discountAmount, unitTax, extendedTax, total, inclusivePrice;
    db::Decimal discount;
    bool inclusive = false;
    // The engine writes its results into the variables passed here. The customer, item, unit,
    // quantity and tax code must match those in linePriceScript, or the comparison below means
    // nothing.
    items::CalculatePriceDetails(QStringLiteral("Item Code"), false, 0, QDateTime::currentDateTime(),
                                 QStringLiteral("Harbour Marine"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 100,
                                 QStringLiteral("VAT20"), standard, customer, discount, net, extended, discountAmount,
                                 unitTax, extendedTax, total, inclusive, inclusivePrice, QString(), false, false, false,
                                 QString(), QString(), QString(), db::Decimal(0));
    const auto text = [](const db::Decimal &v) { return v.normalized().toString(); };
    // Built in the order of the script's own output, with trailing zeros removed, so that the two
    // lines can be compared as plain texts.
    const QString engine = QStringList{text(standard), text(customer), text(discount), text(net), text(extended),
                                       text(discountAmount), text(unitTax), text(extendedTax), text(total),
                                       QStringLiteral("False"), QStringLiteral("0")}
                               .join(QLatin1Char('|'));
    // Agreement with the engine shows that the function passes the figures on in the right places.
    // The fixed text after it holds the engine to the expected amounts as well.
    EXPECT_EQ(fromZero, engine);
    // From left to right: the item's sell price of 0.45, the level's 0.38, 10 % discount, and
    // 0.342 net. 100 of them make 34.2, which is 3.8 less than 38. The tax is 20 % of 0.342 =
    // 0.0684 for one and 6.84 for all, and 34.2 + 6.84 = 41.04.
    EXPECT_EQ(fromZero, QStringLiteral("0.45|0.38|10|0.342|34.2|3.8|0.0684|6.84|41.04|False|0"));
}

} // namespace
