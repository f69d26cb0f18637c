// Sales order lines without the screen: what the database keeps for a line
// (remaining quantity, inclusive price, price history, line source, free
// stock, price build-up), the check of a typed code, the stock warning, and
// the loops that post every line in one unit of work.
#include "../documents/linestest.h"

#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/values.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "sales/salesorderlines.h"

namespace {

using linestest::d;
using namespace sales;

// Fixture for rules kept partly in the database and partly in the sales module. Most tests insert
// rows through line(), let the database fill in the derived columns and dependent rows, and
// compare the stored result as text, so rounding and number of decimals are part of what is
// checked. The repricing tests instead run module loops over an open dataset and then read the
// table again.
class SalesOrderLinesTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the tests use orders SO1 and SO2 and the descriptor
        // FREIGHT, none of which is inserted here.
        LinesTest::SetUp();
        // WDG carries the two values later tests count on: 40 free for the free stock sums, and a
        // supply method that new lines copy. The other codes cover the ways a kitset can fail:
        // KIT1 is an active descriptor with a kitset row, OLDKIT has the kitset row but is
        // inactive, and PLAIN is active without a kitset row.
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SUPPLYMETHOD, FREEQTY) "
                             "values ('WDG', 'Widget', 'BOX', 'Supply from Stock', 40)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('KIT1', 'Active')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('OLDKIT', 'InActive')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('PLAIN', 'Active')"),
              QStringLiteral("insert into KITSETMASTER (KITSETCODE) values ('KIT1')"),
              QStringLiteral("insert into KITSETMASTER (KITSETCODE) values ('OLDKIT')")});
    }

    // Writes one line straight to the table. The same price goes into the order, customer and
    // calculated price columns, so a fresh line carries no discount until a test changes one of
    // them. The required date is today whatever the date of the order, which matters to the free
    // stock test.
    void line(qint64 key, const char *order, int number, const char *type, const char *code, const char *qty,
              const char *price = "0", const char *status = "Open", bool override = false)
    {
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "ORDERQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, LINESTATUS, PRICEOVERRIDE, "
                            "REQUIREDDATE) values (:K, :O, :N, :T, :C, :Q, :P, :P, :P, :S, :V, current_date)"),
             {{QStringLiteral("K"), key},
              {QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("N"), number},
              {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("Q"), QVariant::fromValue(d(qty))},
              {QStringLiteral("P"), QVariant::fromValue(d(price))},
              {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("V"), override ? 1 : 0}});
    }

    // Gives the single value of a query as text. The repricing tests fold several rows into that
    // one value, so one comparison covers all the lines of an order.
    QString column(const QString &sql) const { return committed(sql).toString(); }

    // The order's lines as the order screen holds them.
    std::unique_ptr<db::SqlDataSet> lines(const QString &order)
    {
        // The caller owns the dataset. Its order by LINENUMBER decides the sequence in which a
        // loop meets the lines, and SYSUNIQUEID identifies the row to write back.
        auto ds = std::make_unique<db::SqlDataSet>(&core::companyDatabase());
        ds->setSelectSql(QStringLiteral("select * from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER"));
        ds->setParam(QStringLiteral("ORDERNUMBER"), order);
        ds->setUpdateTable(QStringLiteral("SALESLINES"));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // Rows are read in one transaction and written in another. That is why the tests call
        // refreshReads() after inserting with exec() and before opening or reopening this dataset.
        ds->setTransaction(core::companyReadTransaction());
        ds->setUpdateTransaction(core::companyWriteTransaction());
        ds->open();
        return ds;
    }
};

TEST_F(SalesOrderLinesTest, TheRowKeepsWhatRemainsItsInclusivePriceAndItsPriceChanges)
{
    // Five ordered and eight picked would give -3, which is stored as 0. The inclusive price is
    // the unit price plus the unit tax: 35 + 5.25 = 40.25.
    line(1, "SO2", 10, "Item Code", "WDG", "5", "35");
    exec(QStringLiteral("update SALESLINES set ORDERUNITTAX = 5.25, TOTALPICKEDQTY = 8 where SYSUNIQUEID = 1"));
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("REMAININGQTY,ORDERUNITINCLPRICE"),
                     QStringLiteral("SYSUNIQUEID=1")),
              QStringLiteral("0.0000|40.2500000000"))
        << "picked beyond what was ordered leaves nothing to pick, never less";
    // Neither the insert at 35 nor the update of tax and picked quantity counts as a price change,
    // so the history is still empty here.
    EXPECT_EQ(count(QStringLiteral("SALESLINEPRICECHANGES"), QStringLiteral("1=1")), 0)
        << "a write that keeps the price records nothing";

    // Going from 35 to 36 adds one history row holding the old and the new price, along with the
    // line's key, type and code.
    exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE = 36 where SYSUNIQUEID = 1"));
    EXPECT_EQ(newest(QStringLiteral("SALESLINEPRICECHANGES"),
                     QStringLiteral("SALESLINESYSUNIQEID,CODETYPE,LINECODE,OLDPRICE,NEWPRICE"), QStringLiteral("1=1")),
              QStringLiteral("1|Item Code|WDG|35.0000|36.0000"));
    EXPECT_EQ(count(QStringLiteral("SALESLINEPRICECHANGES"), QStringLiteral("1=1")), 1);

    // Defaults of a new row: prices 0, flags false, the discount null.
    exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER) values (2, 'SO2')"));
    // The insert names just the key and the order, so everything compared here was filled in by
    // the database. Code reading such a row must cope with a null discount percent and a null
    // markup, while the prices can be used as numbers.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                     QStringLiteral("LINESTATUS,CODETYPE,ORDERUNITPRICE,CUSTOMERUNITPRICE,STANDARDUNITPRICE,"
                                    "ORDERUNITINCLPRICE,EXTENDEDTOTALPRICE,LOCALORDERUNITPRICE,PRICEOVERRIDE,"
                                    "ADDONSALESEXTWARRANTY,DISCOUNTPERCENT,ORDERUNITMARKUP"),
                     QStringLiteral("SYSUNIQUEID=2")),
              QStringLiteral("Open|Item Code|0.0000|0.0000|0.0000|0.0000000000|0.00|0.0000|0|0|null|null"));
}

TEST_F(SalesOrderLinesTest, TheHeaderTotalsMoveWithEachLine)
{
    // Freight is set on the header by hand. Its 23 is added to the last total alone; the two
    // NOFREIGHT columns leave it out.
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)"),
          QStringLiteral("update SALESHEADER set FREIGHTTAXAMOUNT = 3, FREIGHTTOTALAMOUNT = 23 where ORDERNUMBER = 'SO2'")});
    // Works in two steps because line() gives all price columns one value. The update then sets
    // the customer price, from which the discount is measured, and the unit tax. The header
    // therefore has to follow an insert and an update for each line.
    const auto priced = [&](qint64 key, const char *qty, const char *customer, const char *price, const char *tax) {
        line(key, "SO2", int(key), "Descriptor Code", "FREIGHT", qty, price);
        exec(QStringLiteral("update SALESLINES set CUSTOMERUNITPRICE = :C, ORDERUNITTAX = :T, TAXCODE = 'T15' "
                            "where SYSUNIQUEID = :K"),
             {{QStringLiteral("C"), QVariant::fromValue(d(customer))},
              {QStringLiteral("T"), QVariant::fromValue(d(tax))},
              {QStringLiteral("K"), key}});
    };
    // The discount percent is the discount over the amount before discount. With the three lines
    // below that is 12.00 / (88.02 + 12.00) = 11.998, stored as 12.00.
    const QString totals = QStringLiteral("ORIGINALORDERAMOUNT,LINEDISCOUNTAMOUNT,LINEDISCOUNTPERCENT,"
                                          "ORIGINALTAXAMOUNTNOFREIGHT,ORIGINALTOTALAMOUNTNOFREIGHT,ORIGINALTOTALAMOUNT");
    // 3 x 10.005 (unit tax 1.50075): 30.02 + 4.50 = 34.52, discount 0.
    // 2 x 9 of 10 (1.35): 18.00 + 2.70 = 20.70, discount 2.00.
    // 1 x 40 of 50 (6): 40.00 + 6.00 = 46.00, discount 10.00.
    priced(61, "3", "10.005", "10.005", "1.50075");
    // The line discount is quantity times the gap between customer price and order price: 2 x (10
    // - 9) = 2.00.
    priced(62, "2", "10", "9", "1.35");
    priced(63, "1", "50", "40", "6");
    // Amounts are rounded per line before they are added: 3 x 10.005 = 30.015 becomes 30.02, then
    // 30.02 + 18.00 + 40.00 = 88.02. Tax is 4.50 + 2.70 + 6.00 = 13.20, giving 101.22, and with
    // freight 124.22.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), totals, QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("88.02|12.00|12.00|13.20|101.22|124.22"));
    // The second line's quantity doubles: 36.00 + 5.40, discount 4.00.
    exec(QStringLiteral("update SALESLINES set ORDERQTY = 4 where SYSUNIQUEID = 62"));
    // The changed line must replace its old share, not add to it: 88.02 - 18.00 + 36.00 = 106.02.
    // The percent is 14.00 / 120.02 = 11.6647, stored as 11.66.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), totals, QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("106.02|14.00|11.66|15.90|121.92|144.92"));
    exec(QStringLiteral("delete from SALESLINES where SYSUNIQUEID = 63"));
    // Deleting the third line takes out its 40.00, its 6.00 tax and its 10.00 discount. What is
    // left is 4.00 / 70.02 = 5.71 percent.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), totals, QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("66.02|4.00|5.71|9.90|75.92|98.92"));
    // A line moved to SO1 leaves SO2 and joins SO1.
    exec(QStringLiteral("update SALESLINES set ORDERNUMBER = 'SO1' where SYSUNIQUEID = 61"));
    // Changing the order number has to recalculate both headers. If just the new order were
    // updated, SO2 would still count the 30.02 that has gone to SO1.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORIGINALORDERAMOUNT,ORIGINALTOTALAMOUNTNOFREIGHT"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("36.00|41.40"));
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORIGINALORDERAMOUNT,ORIGINALTOTALAMOUNTNOFREIGHT"),
                     QStringLiteral("ORDERNUMBER='SO1'")),
              QStringLiteral("30.02|34.52"));
}

TEST_F(SalesOrderLinesTest, ANewLineGetsItsSourceRowAndTakesItAlongWhenDeleted)
{
    // The supply method comes from the item when there is one. A descriptor, or an item code with
    // no item behind it, falls back to Source on Demand, so an unknown code still gets its source
    // row.
    struct Case {
        qint64 key;
        const char *type, *code, *method;
    } const cases[] = {{11, "Item Code", "WDG", "Supply from Stock"},
                       {12, "Descriptor Code", "FREIGHT", "Source on Demand"},
                       {13, "Item Code", "NOSUCH", "Source on Demand"}};
    for (const Case &c : cases) {
        line(c.key, "SO2", int(c.key), c.type, c.code, "1");
        // The source quantity starts at 0 although the line orders 1.
        EXPECT_EQ(newest(QStringLiteral("SALESLINESOURCE"), QStringLiteral("SUPPLYMETHOD,SOURCEQTY"),
                         QStringLiteral("HEADERSYSUNIQUEID=%1").arg(c.key)),
                  QStringLiteral("%1|0.0000").arg(QLatin1String(c.method)))
            << c.code;
    }
    exec(QStringLiteral("delete from SALESLINES where SYSUNIQUEID = 11"));
    // The source row goes with its own line, and the second count shows that the neighbouring
    // line's row stays.
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), QStringLiteral("HEADERSYSUNIQUEID=11")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESLINESOURCE"), QStringLiteral("HEADERSYSUNIQUEID=12")), 1);
}

TEST_F(SalesOrderLinesTest, FreeStockIsWhatOtherOpenOrdersHaveNotReserved)
{
    // SO9 is dated 30 days ahead while its line, like the others, is required today. The two dates
    // differ on purpose, so the rule switched on further down changes the answer.
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) values ('Q1', 'Quote', current_date)"),
          QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) values ('SO9', 'Open', current_date + 30)")});
    line(21, "SO1", 40, "Item Code", "WDG", "10");
    line(22, "SO1", 50, "Item Code", "WDG", "4", "0", "Closed");
    line(23, "Q1", 10, "Item Code", "WDG", "7");
    line(24, "SO9", 10, "Item Code", "WDG", "6");
    line(25, "SO2", 10, "Item Code", "WDG", "3");
    exec(QStringLiteral("update SALESLINES set TOTALPICKEDQTY = 2 where SYSUNIQUEID = 21"));
    refreshReads();
    // The line key tells the function who is asking, so that a line does not compete with its own
    // reservation. Key 0 matches no line and leaves every reservation in the sum.
    const auto free = [](qint64 lineKey) {
        return items::GetFreeStockQty(QStringLiteral("Sales"), QStringLiteral("WDG"), false, QString(),
                                      double(lineKey), QDate::currentDate(), QDate::currentDate());
    };
    // 40 free less 8 outstanding on SO1, 6 on SO9 and 3 on SO2; the quote
    // and the closed line reserve nothing, nor the asking line itself.
    EXPECT_EQ(free(0), 23);
    EXPECT_EQ(free(25), 26);
    // The update does nothing when ITEMRULES is empty, so the insert that follows covers that
    // case. Either way the rule is in force before the next read.
    exec(QStringLiteral("update ITEMRULES set FREESTOCKDATETYPE = 'By Order Date'"));
    if (count(QStringLiteral("ITEMRULES"), QStringLiteral("1=1")) == 0)
        exec(QStringLiteral("insert into ITEMRULES (FREESTOCKDATETYPE) values ('By Order Date')"));
    refreshReads();
    // By order date the 6 on SO9 drop out as well, leaving 40 - 8 = 32.
    EXPECT_EQ(free(25), 32) << "an order dated later reserves nothing yet";
}

TEST_F(SalesOrderLinesTest, ThePriceBuildUpOfALine)
{
    line(31, "SO2", 10, "Item Code", "WDG", "2", "30");
    // Cost is 20, and each price level is measured against it. Profit is price less cost and
    // margin is profit over price: for the order price, 30 - 20 = 10 and 10 / 30 = 33.3333
    // percent. Both are per unit, so the quantity of 2 plays no part.
    exec(QStringLiteral("update SALESLINES set STANDARDUNITPRICE = 40, CUSTOMERUNITPRICE = 36, "
                        "CALCULATEDUNITPRICE = 36, ORDERUNITCOST = 20 where SYSUNIQUEID = 31"));
    refreshReads();
    db::Transaction t(&core::companyDatabase(), db::TransactionParams::read());
    db::Query q(&core::companyDatabase(), QStringLiteral("select * from GET_SALESLINEPRICES(:SYSID)"), &t);
    q.setParam(QStringLiteral("SYSID"), 31);
    q.execute();
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(QStringLiteral("PRICELEVEL")).toString(), db::variantText(q.value(QStringLiteral("CALCULATEDPRICE"))),
                        db::variantText(q.value(QStringLiteral("CALCUALTEDMARGIN"))),
                        db::variantText(q.value(QStringLiteral("CALCUALTEDPROFIT"))));
    // The query is closed before it is run again with another key, and the rows of the first run
    // are already copied into got.
    q.close();
    q.setParam(QStringLiteral("SYSID"), 999);
    q.execute();
    EXPECT_FALSE(q.next()) << "an unknown line has no build-up";
    q.close();
    t.commit();
    EXPECT_EQ(got, QStringList({QStringLiteral("Standard Price 40.0000 50.0000 20.0000"),
                                QStringLiteral("Customer Price 36.0000 44.4444 16.0000"),
                                QStringLiteral("Calculated Price 36.0000 44.4444 16.0000"),
                                QStringLiteral("Order Price 30.0000 33.3333 10.0000")}));
}

TEST_F(SalesOrderLinesTest, TypedCodesByLineType)
{
    // Codes match whatever their case, and the result is the code as stored, so wdg comes back as
    // WDG. The three kitset failures share one message. A type without a check, such as Catalogue
    // Code, returns the text as typed, and an empty code is accepted so that a line can be
    // cleared.
    struct Case {
        const char *type, *typed;
        bool accepted;
        const char *result; // the stored code, or the message
    } const cases[] = {
        {"Item Code", "wdg", true, "WDG"},
        {"Item Code", "NOPE", false, kItemCodeUnknown},
        {"Descriptor Code", "freight", true, "FREIGHT"},
        {"Descriptor Code", "NOPE", false, kDescriptorUnknown},
        {"Kitset Code", "kit1", true, "KIT1"},
        {"Kitset Code", "OLDKIT", false, kNotAKitset},
        {"Kitset Code", "PLAIN", false, kNotAKitset},
        {"Kitset Code", "NOPE", false, kNotAKitset},
        {"Catalogue Code", "anything", true, "anything"},
        {"Item Code", "", true, ""},
    };
    for (const Case &c : cases) {
        const TypedCodeCheck check = CheckTypedLineCode(QLatin1String(c.type), QLatin1String(c.typed));
        EXPECT_EQ(check.Accepted, c.accepted) << c.type << " " << c.typed;
        // One column of expectations serves both outcomes: the code is compared when the entry is
        // accepted, the message when it is refused.
        EXPECT_EQ(c.accepted ? check.Code : check.Message, QLatin1String(c.result)) << c.type << " " << c.typed;
    }
}

TEST_F(SalesOrderLinesTest, TheCodeEditAndTheStockWarningByLineType)
{
    // Each digit is one button in the order given beside the field. The custom flag adds a button
    // on item lines alone: the descriptor case passes true and its third digit is still 0.
    struct Buttons {
        const char *type;
        bool custom;
        const char *expected; // lookup, bar code, custom, open master, unit lookup, kitset tab
    } const buttons[] = {{"Item Code", false, "110110"},     {"Item Code", true, "111110"},
                         {"Descriptor Code", true, "110100"}, {"Kitset Code", false, "100101"},
                         {"Catalogue Code", false, "100000"}};
    for (const Buttons &b : buttons) {
        const CodeEditButtons e = CodeEditButtonsFor(QLatin1String(b.type), b.custom);
        QString got;
        for (bool v : {e.Lookup, e.BarCode, e.CustomProduct, e.OpenMaster, e.UnitLookup, e.KitsetContents})
            got += v ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got, QLatin1String(b.expected)) << b.type;
    }
    EXPECT_TRUE(UnitEditEnabled(QStringLiteral("Item Code"), d("0")));
    EXPECT_FALSE(UnitEditEnabled(QStringLiteral("Item Code"), d("1")));
    EXPECT_FALSE(UnitEditEnabled(QStringLiteral("Descriptor Code"), d("0")));
    EXPECT_EQ(LineCodeLookup(QStringLiteral("Kitset Code")), 1042);

    // The starting facts, 12 ordered against 10 on hand, do raise the warning. Each change below
    // alters a single fact, so a case that goes quiet shows that this fact is enough to suppress
    // it.
    StockWarningFacts base;
    base.LineType = QStringLiteral("Item Code");
    base.Code = QStringLiteral("WDG");
    base.OrderQty = 12;
    base.OnHand = 10;
    base.WarningsOn = true;
    base.SupplyMethod = QStringLiteral("Supply from Stock");
    EXPECT_TRUE(StockWarningApplies(base));
    struct Change {
        const char *what;
        // Ordering exactly what is on hand counts as enough, since 10 against 10 gives no warning.
        std::function<void(StockWarningFacts &)> change;
    } const changes[] = {
        {"enough stock", [](StockWarningFacts &f) { f.OrderQty = 10; }},
        {"sourced on demand", [](StockWarningFacts &f) { f.SupplyMethod = QStringLiteral("Source on Demand"); }},
        {"a custom product", [](StockWarningFacts &f) { f.CustomProduct = true; }},
        {"an order copy", [](StockWarningFacts &f) { f.OrderCopy = true; }},
        {"warnings off", [](StockWarningFacts &f) { f.WarningsOn = false; }},
        {"a descriptor line", [](StockWarningFacts &f) { f.LineType = QStringLiteral("Descriptor Code"); }},
    };
    for (const Change &c : changes) {
        StockWarningFacts f = base;
        c.change(f);
        EXPECT_FALSE(StockWarningApplies(f)) << c.what;
    }

    line(41, "SO2", 10, "Item Code", "WDG", "1");
    exec(QStringLiteral("update SALESLINESOURCE set SUPPLYMETHOD = 'Source on Demand' where HEADERSYSUNIQUEID = 41"));
    refreshReads();
    EXPECT_EQ(StockWarningSupplyMethod(true, QStringLiteral("WDG"), 41), QStringLiteral("Supply from Stock"));
    EXPECT_EQ(StockWarningSupplyMethod(false, QStringLiteral("WDG"), 41), QStringLiteral("Source on Demand"));

    EXPECT_EQ(StockCaption(QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("BOX")),
              QStringLiteral("Stock ( 10 / Avail 8 BOX )"));
    // The free quantity is passed by pointer, and leaving it out drops the whole Free part from
    // the caption. That keeps "not shown" apart from a free quantity of 0.
    const QString free = QStringLiteral("5");
    EXPECT_EQ(StockCaption(QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("BOX"), &free),
              QStringLiteral("Stock ( 10 / Avail 8 / Free 5 BOX )"));
    // As the database reads them: no trailing zeros.
    const QString freeRead = QStringLiteral("2.5000");
    EXPECT_EQ(StockCaption(QStringLiteral("12.0000"), QStringLiteral("7.5000"), QStringLiteral("EA"), &freeRead),
              QStringLiteral("Stock ( 12 / Avail 7.5 / Free 2.5 EA )"));
    EXPECT_EQ(MaxKitsetQtyCaption(4), QStringLiteral("Max Kitset Qty(4)"));
}

TEST_F(SalesOrderLinesTest, TheLineAddTimerGivesWayToASalesOrderCreationScript)
{
    EXPECT_FALSE(HasSalesOrderCreationScript(QStringLiteral("RHONA")));
    rows({QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, SYSTEMACTION, USERNAME) values "
                         "('S1', 'System Action', 'Sales;Sales Order Creation', 'ALL_USERS')")});
    // A script registered for ALL_USERS counts for any user name asked about, here one that has no
    // script of its own.
    EXPECT_TRUE(HasSalesOrderCreationScript(QStringLiteral("RHONA")));
}

TEST_F(SalesOrderLinesTest, RepricingLoopsTakeTheirLinesAndPostThemTogether)
{
    // FREIGHT is priced 15 by the engine; WDG has no price at all.
    line(51, "SO2", 10, "Descriptor Code", "FREIGHT", "2", "11", "Open", true);
    line(52, "SO2", 20, "Descriptor Code", "FREIGHT", "1", "12", "Open", false);
    refreshReads();
    OrderPricingContext header;
    header.OrderDate = QDateTime(QDate::currentDate(), QTime());
    header.Customer = QStringLiteral("Harbour Marine");

    auto ds = lines(QStringLiteral("SO2"));
    // The return value is the number of lines the loop took. The overridden line is passed over,
    // so it is 1.
    EXPECT_EQ(RunLinesLoop(*ds, header, CurrencyRepricingLoop(true)), 1);
    // The inner select is sorted so that the joined text follows the line numbers. Each entry
    // reads price/override flag.
    EXPECT_EQ(column(QStringLiteral("select list(cast(ORDERUNITPRICE as numeric(18,2)) || '/' || PRICEOVERRIDE, ' ') "
                                    "from (select * from SALESLINES where ORDERNUMBER='SO2' order by LINENUMBER)")),
              QStringLiteral("11.00/1 15.00/0"))
        << "a rate change leaves the overridden line";
    // Both lines are counted although the second already stood at 15, so the result tells how many
    // lines were handled, not how many prices changed.
    EXPECT_EQ(RunLinesLoop(*ds, header, CurrencyRepricingLoop(false)), 2);
    EXPECT_EQ(column(QStringLiteral("select list(cast(ORDERUNITPRICE as numeric(18,2)) || '/' || PRICEOVERRIDE, ' ') "
                                    "from (select * from SALESLINES where ORDERNUMBER='SO2' order by LINENUMBER)")),
              QStringLiteral("15.00/0 15.00/0"))
        << "a currency change clears every override";

    // The batch discount: every line but the closed one takes 10 %.
    line(53, "SO2", 30, "Descriptor Code", "FREIGHT", "1", "15", "Closed", false);
    refreshReads();
    ds->close();
    ds->open();
    // 15 less 10 percent is 13.50. A discounted line is also marked as overridden, so a later rate
    // change would leave its price alone.
    EXPECT_EQ(RunLinesLoop(*ds, header, BatchDiscountLoop(BatchDiscountScope::EveryLine, d("10"), d("0"))), 2);
    EXPECT_EQ(column(QStringLiteral("select list(cast(ORDERUNITPRICE as numeric(18,2)) || '/' || "
                                    "coalesce(DISCOUNTPERCENT, 0) || '/' || PRICEOVERRIDE, ' ') from (select * from "
                                    "SALESLINES where ORDERNUMBER='SO2' order by LINENUMBER)")),
              QStringLiteral("13.50/10.0000/1 13.50/10.0000/1 15.00/0.0000/0"));
}

TEST_F(SalesOrderLinesTest, AnErrorPartWayLeavesEveryLineAsItWas)
{
    // The lines are numbered 10 to 200 in tens, each priced 9, so that any line repriced to 15 can
    // be told from an untouched one.
    for (int i = 1; i <= 20; ++i)
        line(100 + i, "SO2", i * 10, "Descriptor Code", "FREIGHT", "1", "9");
    exec(QStringLiteral("alter table SALESLINES add constraint TEST_LINE_120 check (LINENUMBER <> 120 or "
                        "ORDERUNITPRICE = 9)"));
    refreshReads();
    OrderPricingContext header;
    header.OrderDate = QDateTime(QDate::currentDate(), QTime());
    header.Customer = QStringLiteral("Harbour Marine");
    auto ds = lines(QStringLiteral("SO2"));
    EXPECT_THROW(RunLinesLoop(*ds, header, CurrencyRepricingLoop(false)), db::DbError);
    EXPECT_EQ(column(QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER='SO2' and ORDERUNITPRICE = 9")),
              QStringLiteral("20"));
    // The write transaction may still be open after the error, but it must hold nothing that a
    // later commit could save.
    EXPECT_FALSE(core::companyWriteTransaction()->inTransaction() && core::companyWriteTransaction()->hasPendingWrites());
    // A hard stop, because the checks that follow read from the dataset and mean nothing if the
    // failed loop left it closed.
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->recordCount(), 20);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ORDERUNITPRICE")).asString().toDouble(), 9) << "the grid shows the rows as stored";
}

} // namespace
