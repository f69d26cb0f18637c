// An order priced as a whole by the order-pricing rules, through the
// routine the order screens call: fixed discounts given and taken back as
// the order's band changes, the most specific rule of a line, lines
// inserted once and removed again, a job order priced the same way, and
// the switch that turns it all off.
#include "itemstest.h"

#include "items/pricing/priceengine.h"

#include <QDateTime>

namespace {

using itemstest::ItemsTest;

// Fixture for pricing an order as a whole. SetUp lays down the tax, item and customer rows, a test
// adds order lines through line and rules through rule and freight, then price runs the routine
// and of, count or a direct query read the stored result. Lines and rules must be in the tables
// before price is called, because the run works from what is stored there.
class OrderPricingTest : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The default tax code is ZERO while LOCAL with STD leads to GST, so a GST code on an
        // inserted line shows that the tax matrix was used and not the default. Only BOLT-M8 has a
        // pricing group and only Quay Cafe has a price level; the tests on rule precedence depend
        // on both differences.
        for (const char *sql : {
                 "update SALESRULES set DEACTIVATEORDERPRICINGMATRIX = 0",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)",
                 "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'LOCAL', DEFAULTTAXCODE = 'ZERO'",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                 "values ('LOCAL', 'STD', 'GST', '2000-01-01')",
                 "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, PRICINGGROUP) "
                 "values ('BOLT-M8', 'Bolt M8', 'EA', 'STD', 'FIXINGS')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) "
                 "values ('NUT-M8', 'Nut M8', 'EA', 'STD')",
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, TAXGROUP) "
                 "values ('FREIGHT', 'Freight', 'EACH', 'STD')",
                 "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Quay Cafe', 'RETAIL')",
                 "insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')",
                 "insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO1', 'Quay Cafe')",
             })
            exec(QString::fromLatin1(sql));
    }

    // A line at its customer price in GST, as the line pricing leaves it.
    void line(const char *table, const char *order, int number, const char *code, const char *qty,
              const char *price)
    {
        // Quantity and price go into the SQL as number text, so they must be valid numeric
        // literals. The price fills three places: 0.45 becomes the customer price, the order price
        // and, times 0.15, a unit tax of 0.0675. The extended amounts are not given here.
        exec(QStringLiteral("insert into %1 (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                            "TAXCODE, CUSTOMERUNITPRICE, ORDERUNITPRICE, DISCOUNTPERCENT, ORDERUNITTAX) "
                            "values (:O, :N, 'Item Code', :C, 'EA', %2, 'GST', %3, %3, 0, %3 * 0.15)")
                 .arg(QLatin1String(table), QLatin1String(qty), QLatin1String(price)),
             {{QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("N"), number},
              {QStringLiteral("C"), QLatin1String(code)}});
    }
    void salesLine(int number, const char *code, const char *qty, const char *price)
    {
        line("SALESLINES", "SO1", number, code, qty, price);
    }

    // A rule; its key.
    qint64 rule(const QString &level, const QString &levelCode, const QString &product, const QString &productCode,
                const QString &basedOn, const char *from, const QString &style, const char *discount)
    {
        // The upper end of the band is stored as 0, which sets no limit: a rule from 100 still
        // applies to an order of 120.00. An empty level or product code is bound as null, not as
        // an empty string.
        exec(QStringLiteral("insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, ORDERPRICELEVELCODE, PRODUCTLEVEL, "
                            "PRODUCTLEVELCODE, ORDERPRICEFOR, ORDERPRICEVALUE, ORDERPRICEVALUETO, ORDERPRICESTYLE, "
                            "FIXEDDISCOUNT) values (:L, :LC, :P, :PC, :F, %1, 0, :S, %2)")
                 .arg(QLatin1String(from), QLatin1String(discount)),
             {{QStringLiteral("L"), level},
              {QStringLiteral("LC"), levelCode.isEmpty() ? QVariant() : QVariant(levelCode)},
              {QStringLiteral("P"), product},
              {QStringLiteral("PC"), productCode.isEmpty() ? QVariant() : QVariant(productCode)},
              {QStringLiteral("F"), basedOn},
              {QStringLiteral("S"), style}});
        // The highest key belongs to the row just inserted as long as keys rise and nothing else
        // adds rules in between.
        return committed(QStringLiteral("select max(SYSUNIQUEID) from ORDERPRICEMATRIX")).toLongLong();
    }

    // A FREIGHT line the rule inserts.
    void freight(qint64 rule, const char *method, const char *qty, const char *unitPrice, const char *tax)
    {
        exec(QStringLiteral("insert into ORDERPRICELINES (HEADERSYSUNIQUEID, CODETYPE, LINECODE, QTYMETHOD, LINEQTY, "
                            "UNITPRICE, PRICETAX) values (:H, 'Descriptor Code', 'FREIGHT', :M, %1, %2, :T)")
                 .arg(QLatin1String(qty), QLatin1String(unitPrice)),
             {{QStringLiteral("H"), rule}, {QStringLiteral("M"), QLatin1String(method)},
              {QStringLiteral("T"), QLatin1String(tax)}});
    }

    // Returns true when the run changed the order, which includes taking a discount back or
    // removing a line, and false when there was nothing to do.
    bool price(const char *order = "SO1", const char *orderClass = "Sales", const char *customer = "Quay Cafe")
    {
        return items::RunOrderPricing(QLatin1String(order), QLatin1String(orderClass), QLatin1String(customer),
                                      QDateTime::currentDateTime());
    }

    // Values are compared as text, so the scale of the column matters: 0.405 in a four-decimal
    // column reads "0.4050". A null comes back as an empty string, which is how a cleared
    // ORDERPRICINGID is recognised. The search is by line code alone, so the code should occur on
    // one line of the table.
    QString of(const char *column, const char *code, const char *table = "SALESLINES")
    {
        return committed(QStringLiteral("select cast(%1 as varchar(40)) from %2 where LINECODE = :C")
                             .arg(QLatin1String(column), QLatin1String(table)),
                         {{QStringLiteral("C"), QLatin1String(code)}})
            .toString();
    }
    int count(const char *where)
    {
        return committed(QStringLiteral("select count(*) from SALESLINES where ") + QLatin1String(where)).toInt();
    }
};

TEST_F(OrderPricingTest, FixedDiscountIsGivenWhileTheBandHoldsAndTakenBackAfter)
{
    salesLine(1, "BOLT-M8", "200", "0.45");
    salesLine(2, "NUT-M8", "250", "0.12");
    const qint64 id = rule("All", {}, "All", {}, "Order Value", "100", "Fixed Discount", "10");

    // 200 x 0.45 + 250 x 0.12 = 120.00 reaches 100.
    EXPECT_TRUE(price());
    // 10 % off the customer price: 0.45 x 0.9 = 0.4050, and 0.12 x 0.9 = 0.1080 for the nuts.
    EXPECT_EQ(of("ORDERUNITPRICE", "BOLT-M8"), "0.4050");
    EXPECT_EQ(of("ORDERUNITPRICE", "NUT-M8"), "0.1080");
    // Quantity times the discounted price: 200 x 0.405 = 81.00 and 250 x 0.108 = 27.00.
    EXPECT_EQ(of("EXTENDEDNETTPRICE", "BOLT-M8"), "81.00");
    EXPECT_EQ(of("EXTENDEDNETTPRICE", "NUT-M8"), "27.00");
    EXPECT_EQ(of("DISCOUNTPERCENT", "BOLT-M8"), "10.0000");
    EXPECT_EQ(of("ORDERPRICINGID", "NUT-M8"), QString::number(id));
    // 15 % of the discounted 108.00, so tax follows the new price: 12.15 on the bolts and 4.05 on
    // the nuts.
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(EXTENDEDTAX) as varchar(20)) from SALESLINES")).toString(),
              "16.20");
    // The header total is refreshed as well, and holds the amount before tax: 81.00 + 27.00.
    EXPECT_EQ(committed(QStringLiteral("select cast(ORIGINALORDERAMOUNT as varchar(20)) from SALESHEADER")).toString(),
              "108.00");

    // A second run finds nothing to change.
    EXPECT_FALSE(price());

    // Without the nuts the order is worth 90.00: the bolts go back.
    exec(QStringLiteral("delete from SALESLINES where LINECODE = 'NUT-M8'"));
    EXPECT_TRUE(price());
    // The price returns to the customer price kept on the line, and the link to the rule is
    // cleared along with the percentage.
    EXPECT_EQ(of("ORDERUNITPRICE", "BOLT-M8"), "0.4500");
    EXPECT_EQ(of("DISCOUNTPERCENT", "BOLT-M8"), "0.0000");
    EXPECT_EQ(of("EXTENDEDNETTPRICE", "BOLT-M8"), "90.00");
    EXPECT_EQ(of("EXTENDEDTAX", "BOLT-M8"), "13.50");
    EXPECT_TRUE(of("ORDERPRICINGID", "BOLT-M8").isEmpty());
}

TEST_F(OrderPricingTest, EachLineTakesItsMostSpecificRule)
{
    // Worth 90.00 + 30.00 + 10.00 = 130.00 together.
    salesLine(1, "BOLT-M8", "200", "0.45");
    salesLine(2, "NUT-M8", "250", "0.12");
    salesLine(3, "WASHER", "100", "0.10");
    // Its price typed by the user: counted, never discounted.
    exec(QStringLiteral("update SALESLINES set PRICEOVERRIDE = 1 where LINECODE = 'WASHER'"));
    // Both rules for everybody are reached by 130.00, yet neither wins for Quay Cafe, which has
    // closer ones. They decide the Dock Stores order further down.
    rule("All", {}, "All", {}, "Order Value", "50", "Fixed Discount", "3");
    rule("All", {}, "All", {}, "Order Value", "100", "Fixed Discount", "10");
    rule("Price Level", "RETAIL", "All", {}, "Order Value", "0", "Fixed Discount", "7");
    rule("Customer", "Quay Cafe", "Pricing Group", "FIXINGS", "Order Value", "0", "Fixed Discount", "4");
    rule("Customer", "Quay Cafe", "Item", "BOLT-M8", "Order Value", "0", "Fixed Discount", "5");
    // Another customer's rule, and a band the order (130.00) does not reach.
    rule("Customer", "Harbour Marine", "All", {}, "Order Value", "0", "Fixed Discount", "20");
    // The band is measured on the lines the rule covers, here 250 x 0.12 = 30.00, so 100 is not
    // met although the whole order is worth more.
    rule("Customer", "Quay Cafe", "Item", "NUT-M8", "Order Value", "100", "Fixed Discount", "30");

    EXPECT_TRUE(price());
    // The customer's rule on the code beats the one on its pricing group.
    EXPECT_EQ(of("DISCOUNTPERCENT", "BOLT-M8"), "5.0000");
    EXPECT_EQ(of("ORDERUNITPRICE", "BOLT-M8"), "0.4275");
    // The nuts' own band (30.00 of them) is not reached: the price level
    // rule beats those for everybody.
    EXPECT_EQ(of("DISCOUNTPERCENT", "NUT-M8"), "7.0000");
    EXPECT_EQ(of("ORDERUNITPRICE", "WASHER"), "0.1000");
    EXPECT_EQ(of("DISCOUNTPERCENT", "WASHER"), "0.0000");

    // Without a rule of its own or a level, an order gets the rule for
    // everybody with the highest band it reaches; Harbour Marine its own.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Dock Stores')"));
    // Each order is worth 1000 x 0.12 = 120.00, which reaches the bands from 50 and from 100. Dock
    // Stores therefore gets 10 %, not 3 %, and with no price level it misses the 7 % rule.
    for (const char *customer : {"Dock Stores", "Harbour Marine"}) {
        const QString order = QStringLiteral("S-") + QLatin1String(customer).left(4);
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values (:O, :C)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("C"), QLatin1String(customer)}});
        line("SALESLINES", order.toLatin1().constData(), 1, "NUT-M8", "1000", "0.12");
        EXPECT_TRUE(price(order.toLatin1().constData(), "Sales", customer));
    }
    // Read by order number, since NUT-M8 now stands on three orders and of() could not tell them
    // apart.
    EXPECT_EQ(committed(QStringLiteral("select cast(DISCOUNTPERCENT as varchar(20)) from SALESLINES "
                                       "where ORDERNUMBER = 'S-Dock'"))
                  .toString(),
              "10.0000");
    EXPECT_EQ(committed(QStringLiteral("select cast(DISCOUNTPERCENT as varchar(20)) from SALESLINES "
                                       "where ORDERNUMBER = 'S-Harb'"))
                  .toString(),
              "20.0000");
}

TEST_F(OrderPricingTest, InsertedLinesComeOnceAndGoBelowTheBand)
{
    salesLine(1, "BOLT-M8", "20", "0.45");
    const qint64 id = rule("All", {}, "All", {}, "Order Qty", "10", "Insert Lines", "0");
    freight(id, "Fixed Qty", "1", "0", "Nett");

    EXPECT_TRUE(price());
    // Stops the test here if the line is missing, as the checks below all read it.
    ASSERT_EQ(count("LINECODE = 'FREIGHT'"), 1);
    EXPECT_EQ(of("LINENUMBER", "FREIGHT"), "2");
    EXPECT_EQ(of("ORDERQTY", "FREIGHT"), "1.0000");
    EXPECT_EQ(of("ORDERUNITPRICE", "FREIGHT"), "0.0000");
    // The inserted line carries the same mark as a price typed by the user, which keeps discounts
    // off it.
    EXPECT_EQ(of("PRICEOVERRIDE", "FREIGHT"), "1");
    EXPECT_EQ(of("LINEDESCRIPTION", "FREIGHT"), "Freight");
    EXPECT_EQ(of("LINEUNIT", "FREIGHT"), "EACH");
    EXPECT_EQ(of("TAXCODE", "FREIGHT"), "GST");
    EXPECT_EQ(of("ORDERPRICINGID", "FREIGHT"), QString::number(id));

    // Not again, and the inserted line does not count towards the band.
    EXPECT_FALSE(price());
    EXPECT_EQ(count("LINECODE = 'FREIGHT'"), 1);

    // Nine is chosen on purpose: if the inserted line's quantity of 1 counted, the total would be
    // 10 and the band would still hold.
    exec(QStringLiteral("update SALESLINES set ORDERQTY = 9 where LINECODE = 'BOLT-M8'"));
    EXPECT_TRUE(price());
    EXPECT_EQ(count("LINECODE = 'FREIGHT'"), 0);
    EXPECT_EQ(count("1 = 1"), 1);
    // Only the bolts are left: 9 x 0.45.
    EXPECT_EQ(committed(QStringLiteral("select cast(ORIGINALORDERAMOUNT as varchar(20)) from SALESHEADER")).toString(),
              "4.05");
}

TEST_F(OrderPricingTest, InsertedQuantityPerQtyOrderedAndPriceWithTaxTakenOff)
{
    salesLine(1, "BOLT-M8", "20", "0.45");
    salesLine(2, "NUT-M8", "4", "0.12");
    // Counted only on the bolts: 20 of them.
    const qint64 id = rule("All", {}, "Item", "BOLT-M8", "Order Qty", "1", "Insert Lines", "0");
    freight(id, "Per Qty Ordered", "0.5", "11.50", "IncTax");

    EXPECT_TRUE(price());
    EXPECT_EQ(of("LINENUMBER", "FREIGHT"), "3");
    // 0.5 for each of the 20 bolts; counting the 4 nuts too would give 12.
    EXPECT_EQ(of("ORDERQTY", "FREIGHT"), "10.0000");
    // 11.50 with 15 % in it is 10.00 before tax.
    EXPECT_EQ(of("ORDERUNITPRICE", "FREIGHT"), "10.0000");
    EXPECT_EQ(of("EXTENDEDNETTPRICE", "FREIGHT"), "100.00");
    EXPECT_EQ(of("EXTENDEDTAX", "FREIGHT"), "15.00");

    // Its rule deleted, the line goes with it.
    exec(QStringLiteral("delete from ORDERPRICEMATRIX"));
    EXPECT_TRUE(price());
    EXPECT_EQ(count("LINECODE = 'FREIGHT'"), 0);
    // Only the rule was deleted above, and its ORDERPRICELINES rows must be gone with it.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERPRICELINES")).toInt(), 0);
}

TEST_F(OrderPricingTest, JobOrderIsPricedByItsLines)
{
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J1', 'Open', 'Quay Cafe')"));
    line("JOBLINES", "J1", 1, "BOLT-M8", "200", "0.45");
    line("JOBLINES", "J1", 2, "NUT-M8", "250", "0.12");
    rule("All", {}, "All", {}, "Order Value", "100", "Fixed Discount", "10");

    // The order class leads the run to the job tables; the figures match the sales case, 120.00
    // down to 108.00.
    EXPECT_TRUE(price("J1", "Jobs"));
    EXPECT_EQ(of("ORDERUNITPRICE", "BOLT-M8", "JOBLINES"), "0.4050");
    EXPECT_EQ(of("EXTENDEDNETTPRICE", "NUT-M8", "JOBLINES"), "27.00");
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(EXTENDEDTAX) as varchar(20)) from JOBLINES")).toString(),
              "16.20");
}

TEST_F(OrderPricingTest, NothingChangesWhenSwitchedOffOrForAnotherClass)
{
    salesLine(1, "BOLT-M8", "200", "0.45");
    // The order's 90.00 easily reaches a band from 1, so a false below comes from the class or the
    // switch and not from an unmet rule.
    rule("All", {}, "All", {}, "Order Value", "1", "Fixed Discount", "10");

    // Tried while pricing is still switched on, so that the class alone explains the result.
    EXPECT_FALSE(price("SO1", "Purchases"));
    exec(QStringLiteral("update SALESRULES set DEACTIVATEORDERPRICINGMATRIX = 1"));
    EXPECT_FALSE(price());
    EXPECT_EQ(of("ORDERUNITPRICE", "BOLT-M8"), "0.4500");
    EXPECT_TRUE(of("ORDERPRICINGID", "BOLT-M8").isEmpty());
}

} // namespace
