// The replenishment netting: the suggestion rule and the bucket chain as
// plain functions, then INSERT_INVREPLENITEMS and
// CREATE_REPLENISHREQUIREMENTS on small fixtures whose every bucket is
// worked out by hand in the comments.
#include "stockpathtest.h"

#include "inventory/replenishmentrules.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using db::Decimal;
using inventory::ReplenishmentBucket;

// Parsing the text keeps figures such as 9.5 and 0.3 exact; going through a double could upset the
// comparisons at the level.
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text));
}

// At or above the level nothing is suggested. Below it, the reorder quantity is enough if it
// reaches the level, otherwise the whole gap is taken, and the result is rounded up to the
// multiple. With 9.5 projected and 0.3 to reorder, 9.8 falls short of 10, so the gap of 0.5 is
// suggested.
TEST(ReplenishmentRule, SuggestionByLevelReorderQuantityAndMultiple)
{
    struct Case {
        const char *level, *projected, *reorder, *multiple, *suggestion;
    };
    const Case cases[] = {
        {"10", "4", "5", "0", "6"},    // 4 + 5 < 10: back to the level
        {"10", "4", "5", "4", "8"},    // 6 rounded up to multiples of 4
        {"10", "7", "5", "2", "6"},    // the reorder quantity 5, in twos
        {"10", "10", "5", "2", "0"},   // at the level: nothing
        {"10", "12", "5", "0", "0"},   // above it: nothing
        {"10", "5", "5", "0", "5"},    // 5 + 5 reaches 10 exactly
        {"10", "-3", "5", "0", "13"},  // below zero: all the way back
        {"10", "9.5", "0.3", "0", "0.5"},
        {"10", "4", "5", "-1", "6"},   // a negative multiple leaves it
        {"0", "0", "0", "0", "0"},
    };
    // Mind the order: the function takes the projected quantity first and the level second, while
    // the table rows begin with the level.
    for (const Case &c : cases)
        EXPECT_EQ(inventory::SuggestedReplenishment(dec(c.projected), dec(c.level), dec(c.reorder), dec(c.multiple)),
                  dec(c.suggestion))
            << "level " << c.level << " projected " << c.projected << " reorder " << c.reorder << " multiple "
            << c.multiple;
}

// Item R: level 10, reorder 5, multiple 2, five buckets of demand 5 opening
// at 12. Netted: 12-5=7 -> 6 (13); 8 -> 6 (14); 9 -> 6 (15); 10 -> 0 (10);
// 5 -> 6 (11).
std::vector<ReplenishmentBucket> itemR()
{
    std::vector<ReplenishmentBucket> buckets(5);
    for (ReplenishmentBucket &b : buckets)
        b.demand = Decimal(5);
    // Only the first opening is given. The netting fills in the others from the closing before
    // them, along with the projected, suggested and closing figures.
    buckets[0].opening = Decimal(12);
    inventory::NetReplenishmentBuckets(buckets, Decimal(10), Decimal(5), Decimal(2));
    return buckets;
}

// The expected figures of one bucket as whole numbers, in the order in which they arise: opening,
// projected, suggested, closing.
struct Chain {
    int opening, projected, suggested, closing;
};

void expectChain(const std::vector<ReplenishmentBucket> &buckets, const std::vector<Chain> &expected)
{
    // A different size ends this helper at once, so the loop never reads past the shorter vector;
    // the calling test goes on.
    ASSERT_EQ(buckets.size(), expected.size());
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bucket " << i + 1);
        EXPECT_EQ(buckets[i].opening, Decimal(expected[i].opening));
        EXPECT_EQ(buckets[i].projected, Decimal(expected[i].projected));
        EXPECT_EQ(buckets[i].suggested, Decimal(expected[i].suggested));
        EXPECT_EQ(buckets[i].closing, Decimal(expected[i].closing));
    }
}

TEST(ReplenishmentChain, EachClosingOpensTheNextBucket)
{
    expectChain(itemR(), {{12, 7, 6, 13}, {13, 8, 6, 14}, {14, 9, 6, 15}, {15, 10, 0, 10}, {10, 5, 6, 11}});
}

TEST(ReplenishmentChain, AChangedSuggestionMovesOnlyTheLaterBuckets)
{
    std::vector<ReplenishmentBucket> buckets = itemR();
    buckets[2].suggested = Decimal(0);
    // The index counts from 0, so 2 is bucket 3. That bucket keeps its suggestion and gets a new
    // closing, the buckets after it are suggested afresh, and those before it are not touched.
    inventory::RecalculateProjection(buckets, 2, Decimal(10), Decimal(5), Decimal(2));
    // Bucket 3 keeps the typed 0: 9 closes at 9; bucket 4 opens at 9, 4 ->
    // 6 (10); bucket 5 opens at 10, 5 -> 6 (11).
    expectChain(buckets, {{12, 7, 6, 13}, {13, 8, 6, 14}, {14, 9, 0, 9}, {9, 4, 6, 10}, {10, 5, 6, 11}});

    // A supply added to bucket 4 before recalculating from bucket 1 again:
    // the typed suggestions of later buckets give way to the rule.
    buckets[3].purchase = Decimal(20);
    // Bucket 3 goes back from the typed 0 to 6. Bucket 4 then projects 15 + 20 - 5 = 30, well
    // above the level of 10, so nothing is suggested there, and bucket 5 is left with 30 - 5 = 25.
    inventory::RecalculateProjection(buckets, 0, Decimal(10), Decimal(5), Decimal(2));
    expectChain(buckets, {{12, 7, 6, 13}, {13, 8, 6, 14}, {14, 9, 6, 15}, {15, 30, 0, 30}, {30, 25, 0, 25}});

    // Past the end nothing moves.
    const std::vector<ReplenishmentBucket> before = buckets;
    // With five buckets the last valid index is 4, so 5 has to be accepted quietly and change
    // nothing.
    inventory::RecalculateProjection(buckets, 5, Decimal(10), Decimal(5), Decimal(2));
    EXPECT_EQ(buckets, before);
}

// ------------------------------------------------------------ the database

// The run's first day (a Monday), fixed so every bucket date is known.
const QDate kRunDate(2031, 3, 3);

// A test lays out items, orders and forecasts with the small helpers, calls run(), and reads the
// outcome through buckets() and itemValue(). Everything shares the transaction of d, so the
// procedures see the rows just inserted although nothing has been committed.
class ReplenishmentDbTest : public testing::Test {
protected:
    // One attachment whose one transaction every step uses: the procedures
    // run inside it, as the planning runner runs them.
    ReplenishmentDbTest() : d(testsupport::freshCompanyDatabase())
    {
        // A USER_SESSION variable lasts as long as the attachment, so setting it once here serves
        // every later step of the test.
        d.value(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', 'TESTER') from rdb$database"));
    }

    // Offset 0 is the run's first day. In weekly buckets 0 to 6 is week 1 and 7 to 13 week 2; a
    // negative offset lies before the run.
    QDate day(int offset) const { return kRunDate.addDays(offset); }

    void exec(const QString &sql, const QVariantMap &params = {}) { d.exec(sql, params); }
    QVariant value(const QString &sql, const QVariantMap &params = {}) { return d.value(sql, params); }

    void item(const QString &code, double onHand, double level, double reorder, double multiple = 0,
              const QString &sourcedBy = QStringLiteral("Purchasing"), int leadTime = 0)
    {
        // On-hand stock is written straight into the item row, without any stock transaction. The
        // fixed values matter to the tests: the standard price of 2.5 gives the buy value, and
        // SUP1 is the supplier expected in the results and the requirements.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ONHANDQTY, "
                            "REORDERLEVEL, REORDERQTY, REORDERMULTIPLE, SOURCEDBY, LEADTIME, STDBUYPRICE, "
                            "PRIMARYSUPPLIER, ITEMCATEGORY) "
                            "values (:C, :C, 'EA', 'Active', :H, :L, :Q, :M, :S, :T, 2.5, 'SUP1', 'PARTS')"),
             {{QStringLiteral("C"), code}, {QStringLiteral("H"), onHand}, {QStringLiteral("L"), level},
              {QStringLiteral("Q"), reorder}, {QStringLiteral("M"), multiple}, {QStringLiteral("S"), sourcedBy},
              {QStringLiteral("T"), leadTime}});
    }

    qint64 nextId() { return ++lastId; }

    void header(const QString &table, const QString &order, const QString &status, const QString &site)
    {
        // A second line of the same order finds its header and reuses it, but also overwrites its
        // status and site, so the last call decides both. The table name is put into the text
        // because SQL cannot bind a name.
        exec(QStringLiteral("update or insert into %1 (ORDERNUMBER, ORDERSTATUS, SITENAME) values (:O, :S, :T) "
                            "matching (ORDERNUMBER)")
                 .arg(table),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), status}, {QStringLiteral("T"), site}});
    }

    // The quantity sits in the requirement row and the due date in the order line, so both are
    // needed for a demand to fall into a bucket. Nothing has been issued, which leaves the full
    // quantity open. The status goes to the header alone; the line stays Open even on a planned
    // order.
    void salesLine(const QString &order, const QString &status, const QString &itemCode, double qty, const QDate &due,
                   const QString &site = QStringLiteral("North"))
    {
        header(QStringLiteral("SALESHEADER"), order, status, site);
        // The id is chosen here, not by the database, because the requirement row has to point
        // back to this line.
        const qint64 line = nextId();
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINESTATUS, REQUIREDDATE) "
                            "values (:ID, :O, 'Open', :D)"),
             {{QStringLiteral("ID"), line}, {QStringLiteral("O"), order}, {QStringLiteral("D"), due}});
        exec(QStringLiteral("insert into SALESLINEREQUIREMENTS (ORDERNUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, "
                            "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) "
                            "values (:O, :L, 'Item Code', :I, 'EA', :R, 0)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("L"), line}, {QStringLiteral("I"), itemCode},
              {QStringLiteral("R"), qty}});
    }

    void purchaseLine(const QString &order, const QString &itemCode, double qty, const QDate &due)
    {
        header(QStringLiteral("PURCHASEHEADER"), order, QStringLiteral("Open"), QStringLiteral("North"));
        // Nothing has been received, so the whole ordered quantity is still to come. The header is
        // fixed as Open at North.
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, ORDERQTY, "
                            "TOTALRECEIPTQTY, REQUIREDDATE) values (:O, 'Item Code', :I, 'EA', 'Open', :Q, 0, :D)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("I"), itemCode}, {QStringLiteral("Q"), qty},
              {QStringLiteral("D"), due}});
    }

    void dailyForecast(const QString &itemCode, const QDate &on, double qty, const QString &site = QStringLiteral("North"))
    {
        // The insert has a side effect: the database also raises the item's DAILYFORECASTEXISTS
        // flag, which the last test follows.
        exec(QStringLiteral("insert into INVENTORYDAILYFORECAST (ITEMCODE, SITENAME, FORECASTDATE, FORECASTQTY) "
                            "values (:I, :S, :D, :Q)"),
             {{QStringLiteral("I"), itemCode}, {QStringLiteral("S"), site}, {QStringLiteral("D"), on},
              {QStringLiteral("Q"), qty}});
    }

    // A new run row with these options over the defaults (weekly, "Fixed"
    // 2 buckets, nothing excluded), netted by the procedure.
    void run(const QVariantMap &options = {})
    {
        QVariantMap row{{QStringLiteral("REPLENISHSTATUS"), QStringLiteral("InProgress")},
                        {QStringLiteral("REPLENISHDATE"), kRunDate},
                        {QStringLiteral("REPLENISHHORIZON"), QStringLiteral("Fixed")},
                        {QStringLiteral("REPLENISHDAYS"), 2},
                        {QStringLiteral("RESULTSBUCKET"), QStringLiteral("Weekly")},
                        {QStringLiteral("FORECASTFROM"), QStringLiteral("Daily Forecast")}};
        // insert() replaces a value already under the key, so an option wins over its default, and
        // a key without a default simply adds a column.
        for (auto it = options.begin(); it != options.end(); ++it)
            row.insert(it.key(), it.value());
        // The column list and the parameter list come from one pass over the map, so a name and
        // its placeholder cannot drift apart. The keys must be real column names of
        // INVREPLENISHMENT.
        QStringList columns, params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            columns << it.key();
            params << QLatin1Char(':') + it.key();
        }
        exec(QStringLiteral("insert into INVREPLENISHMENT (%1) values (%2)")
                 .arg(columns.join(QLatin1String(", ")), params.join(QLatin1String(", "))),
             row);
        // The procedure takes no argument; it has to find the run row on its own, which is why the
        // insert comes first. A test may call run() several times, and each call adds another row.
        exec(QStringLiteral("execute procedure INSERT_INVREPLENITEMS"));
    }

    // One result row read back. Leaving aside the date, the fields stand in the order of the
    // select below.
    struct Bucket {
        QDate date;
        double opening, purchase, sales, job, assembly, transfers, forecast, demand, projected, suggested, closing;
    };
    std::vector<Bucket> buckets(const QString &itemCode)
    {
        // Uses the fixture's own transaction; another one would not see the uncommitted results.
        // Sorting by date makes index 0 the first bucket.
        db::Query q(&d.database,
                    QStringLiteral("select REQUIREMENTDATE, SUPPLYOPENINGQTY, SUPPLYPURCHASEQTY, DEMANDSALESQTY, "
                                   "DEMANDJOBQTY, DEMANDASSEMBLYQTY, DEMANDTRANSFERQTY, DEMANDFORECASTQTY, "
                                   "CALCDEMANDQTY, CALCPROJECTEDQTY, CALCSUGGESTEDQTY, CALCCLOSINGQTY "
                                   "from INVREPLENISHMENTDETAIL where ITEMCODE = :I order by REQUIREMENTDATE"),
                    &d.transaction);
        q.setParam(QStringLiteral("I"), itemCode);
        q.execute();
        std::vector<Bucket> out;
        while (q.next()) {
            Bucket b{q.value(0).toDate()};
            // Column 0 is the date, so entry i belongs to column i + 1. A new figure has to be
            // added to the select, the struct, this array and the loop limit together, or the
            // values end up in the wrong fields.
            double *fields[] = {&b.opening, &b.purchase, &b.sales, &b.job, &b.assembly, &b.transfers,
                                &b.forecast, &b.demand, &b.projected, &b.suggested, &b.closing};
            for (int i = 0; i < 11; ++i)
                *fields[i] = q.value(i + 1).toDouble();
            out.push_back(b);
        }
        q.close();
        return out;
    }
    QVariant itemValue(const QString &itemCode, const char *column)
    {
        // Expects a single result row for the item, which holds because each run replaces the rows
        // of the one before. The column name goes into the text, so it must come from the test and
        // not from data.
        return value(QStringLiteral("select %1 from INVREPLENISHMENTITEMS where ITEMCODE = :I").arg(QLatin1String(column)),
                     {{QStringLiteral("I"), itemCode}});
    }
    int count(const QString &sql, const QVariantMap &params = {}) { return value(sql, params).toInt(); }

    stockpathtest::TestDb d;
    qint64 lastId = 900000000;
};

// One item, weekly, "Fixed" 2: on hand 100, level 50, reorder 40; sales 30
// in week 1 and 45 in week 2, a forecast of 40 each week.
// Week 1: demand 30 + (40 - 30) = 40, projected 60, suggested 0, closing 60.
// Week 2: demand 45 (sales cover the forecast), projected 15, 15 + 40
// reaches 50: suggested 40, closing 55.
class NettingCase : public ReplenishmentDbTest {
protected:
    void SetUp() override
    {
        // Day 2 falls in week 1 and day 9 in week 2, so each week has one counted sale.
        item(QStringLiteral("N1"), 100, 50, 40);
        salesLine(QStringLiteral("SO1"), QStringLiteral("Open"), QStringLiteral("N1"), 30, day(2));
        salesLine(QStringLiteral("SO2"), QStringLiteral("Open"), QStringLiteral("N1"), 45, day(9));
        // Beyond the two weeks: neither counted nor pegged.
        salesLine(QStringLiteral("SO3"), QStringLiteral("Open"), QStringLiteral("N1"), 999, day(14));
        // Planned: 500 in week 1 unless excluded.
        salesLine(QStringLiteral("SO4"), QStringLiteral("Planned"), QStringLiteral("N1"), 500, day(3));
        // Week 1 gets its forecast of 40 from two sites, 25 here and 15 at South. A run without a
        // site adds them; a run for one site would not.
        dailyForecast(QStringLiteral("N1"), day(1), 25);
        dailyForecast(QStringLiteral("N1"), day(4), 15, QStringLiteral("South"));
        dailyForecast(QStringLiteral("N1"), day(8), 40);
        // Before the run's first day: not counted.
        dailyForecast(QStringLiteral("N1"), day(-1), 70);
    }
};

TEST_F(NettingCase, WeeklyFixedTwoNetsSalesAgainstTheForecast)
{
    // Leaves out SO4, whose 500 would otherwise swamp week 1.
    run({{QStringLiteral("EXCLUDEPLANNEDSTATUS"), 1}});
    const std::vector<Bucket> b = buckets(QStringLiteral("N1"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].date, kRunDate);
    EXPECT_EQ(b[1].date, day(7));
    EXPECT_DOUBLE_EQ(b[0].opening, 100);
    EXPECT_DOUBLE_EQ(b[0].sales, 30);
    // The forecast column keeps the full 40, while only the 10 not covered by sales go into the
    // demand: 30 + 10 = 40. The columns of a row are therefore not meant to be added up.
    EXPECT_DOUBLE_EQ(b[0].forecast, 40);
    EXPECT_DOUBLE_EQ(b[0].demand, 40);
    EXPECT_DOUBLE_EQ(b[0].projected, 60);
    EXPECT_DOUBLE_EQ(b[0].suggested, 0);
    EXPECT_DOUBLE_EQ(b[0].closing, 60);
    // The closing of week 1, not the stock on hand, opens week 2.
    EXPECT_DOUBLE_EQ(b[1].opening, 60);
    EXPECT_DOUBLE_EQ(b[1].sales, 45);
    EXPECT_DOUBLE_EQ(b[1].forecast, 40);
    // Sales of 45 exceed the forecast of 40, so the forecast adds nothing.
    EXPECT_DOUBLE_EQ(b[1].demand, 45);
    EXPECT_DOUBLE_EQ(b[1].projected, 15);
    EXPECT_DOUBLE_EQ(b[1].suggested, 40);
    EXPECT_DOUBLE_EQ(b[1].closing, 55);

    // The newest run has the highest id; the item row must point to it.
    const qint64 runId = value(QStringLiteral("select max(SYSUNIQUEID) from INVREPLENISHMENT")).toLongLong();
    const qint64 itemId = itemValue(QStringLiteral("N1"), "SYSUNIQUEID").toLongLong();
    EXPECT_EQ(itemValue(QStringLiteral("N1"), "REPLENISHSYSUNIQUEID").toLongLong(), runId);
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("N1"), "TOTALSUGGESTEDQTY").toDouble(), 40);
    // 40 from week 1 and 45 from week 2, taken from the netted demand and not from the sales and
    // the forecast added together.
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("N1"), "TOTALDEMANDQTY").toDouble(), 85);
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("N1"), "ONHANDQTY").toDouble(), 100);
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("N1"), "REORDERLEVEL").toDouble(), 50);
    EXPECT_EQ(itemValue(QStringLiteral("N1"), "SOURCEDBY").toString(), QStringLiteral("Purchasing"));
    EXPECT_EQ(itemValue(QStringLiteral("N1"), "SOURCESUPPLIER").toString(), QStringLiteral("SUP1"));
    // Items start unselected, so accepting a run without choosing anything creates no requirement
    // for them.
    EXPECT_EQ(itemValue(QStringLiteral("N1"), "ITEMSELECTED").toInt(), 0);
    // No buy price of SUP1: 40 x the standard 2.50.
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("N1"), "TOTALBUYVALUE").toDouble(), 100);
    // One detail row for each of the two buckets, tied to the item row by its id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVREPLENISHMENTDETAIL where HEADERSYSUNIQUEID = :H"),
                    {{QStringLiteral("H"), itemId}}),
              2);
    // The two counted sales lines are pegged to the item row.
    EXPECT_EQ(d.column(QStringLiteral("select ORDERNUMBER from INVREPLENISHMENTPEGGING where ITEMCODE = 'N1' and "
                                      "HEADERSYSUNIQUEID = :H order by ORDERNUMBER"),
                       {{QStringLiteral("H"), itemId}}),
              (QStringList{QStringLiteral("SO1"), QStringLiteral("SO2")}));
    // The progress row says all of the one item is done.
    EXPECT_EQ(value(QStringLiteral("select DONECOUNT || ' of ' || TOTALCOUNT from PLANNINGPROGRESS "
                                   "where PROCEDURENAME = 'INSERT_INVREPLENITEMS'"))
                  .toString(),
              QStringLiteral("1 of 1"));
}

TEST_F(NettingCase, APlannedOrderCountsUnlessExcluded)
{
    // Week 1 with the planned 500: sales 530 cover the forecast, projected
    // 100 - 530 = -430, -430 + 40 < 50: 480 back to the level, closing 50.
    // Week 2: 50 - 45 = 5, 5 + 40 < 50: 45, closing 50.
    run();
    const std::vector<Bucket> b = buckets(QStringLiteral("N1"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_DOUBLE_EQ(b[0].sales, 530);
    // 530 exceeds the forecast of 40, so the demand is the sales alone.
    EXPECT_DOUBLE_EQ(b[0].demand, 530);
    EXPECT_DOUBLE_EQ(b[0].projected, -430);
    // The reorder quantity would only reach -390, so the whole gap is filled: 50 + 430 = 480.
    EXPECT_DOUBLE_EQ(b[0].suggested, 480);
    EXPECT_DOUBLE_EQ(b[0].closing, 50);
    EXPECT_DOUBLE_EQ(b[1].projected, 5);
    EXPECT_DOUBLE_EQ(b[1].suggested, 45);
    // SO1, SO2 and now the planned SO4. SO3 lies beyond the second week and stays out.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVREPLENISHMENTPEGGING where ITEMCODE = 'N1'")), 3);
}

TEST_F(NettingCase, ASecondCallReplacesTheResultsAndTheForecastCanBeLeftOut)
{
    // Leaves a full set of results behind, including a forecast, so that the runs in the loop have
    // something to replace.
    run({{QStringLiteral("EXCLUDEPLANNEDSTATUS"), 1}});
    // Sales only: 100 - 30 = 70 (0), 70 - 45 = 25 -> 40 (65).
    for (const QVariantMap &options : {QVariantMap{{QStringLiteral("EXCLUDEFORECAST"), 1}},
                                       QVariantMap{{QStringLiteral("FORECASTSTYLE"), QStringLiteral("None")}}}) {
        // The options are constant and also name the trace below, so the planned flag goes into a
        // copy.
        QVariantMap withPlannedOut = options;
        withPlannedOut.insert(QStringLiteral("EXCLUDEPLANNEDSTATUS"), 1);
        run(withPlannedOut);
        SCOPED_TRACE(options.firstKey().toStdString());
        const std::vector<Bucket> b = buckets(QStringLiteral("N1"));
        ASSERT_EQ(b.size(), 2u);
        // Excluding the forecast and setting its style to None must come to the same: the daily
        // rows are still in the table but count nowhere.
        EXPECT_DOUBLE_EQ(b[0].forecast, 0);
        EXPECT_DOUBLE_EQ(b[0].projected, 70);
        EXPECT_DOUBLE_EQ(b[1].projected, 25);
        EXPECT_DOUBLE_EQ(b[1].closing, 65);
        // After several runs there is still one item row. If the earlier results were kept, the
        // count would grow with every call.
        EXPECT_EQ(count(QStringLiteral("select count(*) from INVREPLENISHMENTITEMS")), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from INVREPLENISHMENTPEGGING")), 2);
    }
}

TEST_F(ReplenishmentDbTest, ItemsOutsideTheRangesOrObsoleteAreLeftOut)
{
    // Items with no stock, no level and no orders still get a result row, so the listing shows the
    // effect of the selection and nothing else.
    item(QStringLiteral("A1"), 0, 0, 0);
    item(QStringLiteral("B1"), 0, 0, 0);
    item(QStringLiteral("C1"), 0, 0, 0);
    item(QStringLiteral("D1"), 0, 0, 0);
    exec(QStringLiteral("update ITEMMASTER set ITEMSTATUS = 'Obsolete' where ITEMCODE = 'C1'"));
    exec(QStringLiteral("update ITEMMASTER set PRIMARYSUPPLIER = 'SUP2' where ITEMCODE = 'D1'"));
    exec(QStringLiteral("update ITEMMASTER set ABCCLASS = 'C' where ITEMCODE = 'B1'"));
    const auto listed = [&] {
        return d.column(QStringLiteral("select ITEMCODE from INVREPLENISHMENTITEMS order by ITEMCODE"));
    };
    // The empty upper end leaves the range open. B1 and D1 come after "B"; C1 would too, but it is
    // obsolete.
    run({{QStringLiteral("ITEMCODEFROM"), QStringLiteral("B")}, {QStringLiteral("ITEMCODETO"), QString()}});
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("B1"), QStringLiteral("D1")}));
    // Only D1 was moved to SUP2; the other items keep the SUP1 given by item().
    run({{QStringLiteral("SPECIFICSUPPLIER"), 1}, {QStringLiteral("SUPPLIER"), QStringLiteral("SUP2")}});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("D1")});
    // B1 alone was given a class. An item without one lies in no class range and is left out.
    run({{QStringLiteral("ABCCLASSFROM"), QStringLiteral("B")}, {QStringLiteral("ABCCLASSTO"), QStringLiteral("C")}});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("B1")});
}

// A site run at North, daily, one bucket. The site row: on hand 20, level
// 30, reorder 10 (the master's 999 and 5 do not count). North's sales 5
// and its unsent transfer out of 4: demand 9, projected 11, 11 + 10 < 30:
// 19, closing 30. South's sales and its transfer out are not counted.
TEST_F(ReplenishmentDbTest, ASiteRunNetsTheSitesRowOrdersAndTransfersOut)
{
    item(QStringLiteral("S1"), 999, 5, 5);
    exec(QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, REORDERLEVEL, REORDERQTY) "
                        "values ('S1', 'North', 20, 30, 10)"));
    salesLine(QStringLiteral("SO1"), QStringLiteral("Open"), QStringLiteral("S1"), 5, day(0));
    salesLine(QStringLiteral("SO2"), QStringLiteral("Open"), QStringLiteral("S1"), 50, day(0), QStringLiteral("South"));
    // An unsent transfer is a demand on the site it leaves. Its date is two days before the run,
    // and it still counts, in the first bucket, instead of being dropped as past.
    const auto transfer = [&](int number, const char *fromSite, double qty) {
        exec(QStringLiteral("insert into INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTATUS, TRANSFERDATE, TRANSFERSTYLE, "
                            "FROMSITE, TOSITE) values (:N, 'InProgress', :D, 'Site Transfer', :F, 'East')"),
             {{QStringLiteral("N"), number}, {QStringLiteral("F"), QString::fromLatin1(fromSite)},
              {QStringLiteral("D"), day(-2)}});
        exec(QStringLiteral("insert into INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) "
                            "values (:N, 'S1', 'EA', :Q)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("Q"), qty}});
    };
    transfer(71, "North", 4);
    transfer(72, "South", 8);
    // One daily bucket, so all the demand must fall on the first day.
    run({{QStringLiteral("RESULTSBUCKET"), QStringLiteral("Daily")}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("SPECIFICSITE"), 1}, {QStringLiteral("SITENAME"), QStringLiteral("North")}});
    const std::vector<Bucket> b = buckets(QStringLiteral("S1"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b[0].opening, 20);
    EXPECT_DOUBLE_EQ(b[0].sales, 5);
    EXPECT_DOUBLE_EQ(b[0].transfers, 4);
    EXPECT_DOUBLE_EQ(b[0].demand, 9);
    EXPECT_DOUBLE_EQ(b[0].projected, 11);
    EXPECT_DOUBLE_EQ(b[0].suggested, 19);
    EXPECT_DOUBLE_EQ(b[0].closing, 30);
    EXPECT_EQ(value(QStringLiteral("select SITENAME from INVREPLENISHMENTDETAIL where ITEMCODE = 'S1'")).toString(),
              QStringLiteral("North"));
    // The item row also takes its stock, level and reorder quantity from the site row; mixing in
    // the master's figures would make the suggestion impossible to explain.
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("S1"), "ONHANDQTY").toDouble(), 20);
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("S1"), "REORDERLEVEL").toDouble(), 30);
    EXPECT_DOUBLE_EQ(itemValue(QStringLiteral("S1"), "REORDERQTY").toDouble(), 10);
    // Only what was counted is pegged: South's order and transfer are missing here just as they
    // are from the demand.
    EXPECT_EQ(d.column(QStringLiteral("select ORDERTYPE || ' ' || ORDERNUMBER from INVREPLENISHMENTPEGGING "
                                      "order by ORDERTYPE")),
              (QStringList{QStringLiteral("Sales Order SO1"), QStringLiteral("Transfer 71")}));
}

// "LeadTime" weekly: lead time 10 days is 2 weeks, plus 1: three buckets.
// On hand 10, level 50, reorder 0: every bucket is brought back to 50.
// The purchase of 30 due in week 4 lies beyond them: not counted, but
// expedited to week 1, the first below the level, by min(30, 50 - 10).
TEST_F(ReplenishmentDbTest, LeadTimeHorizonAndExpediteOfSupplyBeyondIt)
{
    // The last argument is the lead time of 10 days. In weeks it is rounded up to 2, since 10 / 7
    // is more than one, and REPLENISHDAYS adds 1.
    item(QStringLiteral("L1"), 10, 50, 0, 0, QStringLiteral("Purchasing"), 10);
    purchaseLine(QStringLiteral("PO9"), QStringLiteral("L1"), 30, day(22));
    // A row left over from an earlier run. The exact comparison at the end fails if the procedure
    // does not clear it away.
    exec(QStringLiteral("insert into INVREPLENISHEXPEDITE (ITEMCODE, ORDERNUMBER) values ('OLD', 'X')"));
    run({{QStringLiteral("REPLENISHHORIZON"), QStringLiteral("LeadTime")}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("EXPEDITEPURCHASES"), 1}});
    const std::vector<Bucket> b = buckets(QStringLiteral("L1"));
    ASSERT_EQ(b.size(), 3u);
    // The buckets start on days 0, 7 and 14, so the horizon ends with day 20 and the purchase due
    // on day 22 is outside.
    EXPECT_EQ(b[2].date, day(14));
    EXPECT_DOUBLE_EQ(b[0].purchase + b[1].purchase + b[2].purchase, 0);
    // 10 + 0 does not reach 50, so the gap of 40 is suggested. The next bucket then opens at 50,
    // exactly at the level, and needs nothing.
    EXPECT_DOUBLE_EQ(b[0].suggested, 40);
    EXPECT_DOUBLE_EQ(b[1].suggested, 0);
    // An expedited purchase is a proposal, not a counted supply, so it is not pegged.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVREPLENISHMENTPEGGING")), 0);
    // Original date, then proposed date: day 22 is 25 March, and the first bucket short of stock
    // starts on 3 March. The gap is 40 but the order brings only 30, so all 30 are expedited.
    EXPECT_EQ(d.column(QStringLiteral("select ITEMCODE || ' ' || ORDERTYPE || ' ' || ORDERNUMBER || ' ' || "
                                      "ORIGINALDATE || ' ' || EXPEDITEDATE || ' ' || "
                                      "cast(ORIGINALQTY as integer) || ' ' || cast(EXPEDITEQTY as integer) "
                                      "from INVREPLENISHEXPEDITE")),
              QStringList{QStringLiteral("L1 Purchase Order PO9 2031-03-25 2031-03-03 30 30")});
}

// The forecast of one weekly bucket from 28 March 2031 (four days of March,
// three of April) in the two other styles.
TEST_F(ReplenishmentDbTest, ItemAndHistoryForecastsSpreadOverTheBucketsDays)
{
    // Plenty of stock and a level of 0 keep suggestions out of the way; only the forecast column
    // matters here.
    item(QStringLiteral("F1"), 1000, 0, 0);
    // A monthly figure is spread over the days of its month: 310 over 31 days is 10 a day, 300
    // over 30 days is 10 a day. The seven days end on 3 April, so May plays no part.
    exec(QStringLiteral("insert into INVENTORYFORECAST (ITEMCODE, SITENAME, MARFORECASTAPPLIES, MARFORECASTQTY, "
                        "APRFORECASTAPPLIES, APRFORECASTQTY, MAYFORECASTAPPLIES, MAYFORECASTQTY) "
                        "values ('F1', 'North', 1, 310, 1, 300, 0, 999)"));
    exec(QStringLiteral("insert into INVENTORYFORECAST (ITEMCODE, SITENAME, APRFORECASTAPPLIES, APRFORECASTQTY) "
                        "values ('F1', 'South', 1, 300)"));
    const QDate from(2031, 3, 28);
    // Item forecast: March 10 a day x 4, April (300 + 300) / 30 = 20 x 3.
    run({{QStringLiteral("REPLENISHDATE"), from}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("FORECASTFROM"), QStringLiteral("Item Forecast")}});
    ASSERT_EQ(buckets(QStringLiteral("F1")).size(), 1u);
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("F1"))[0].forecast, 100);
    // The older words read as the item forecast; a site run takes its own.
    run({{QStringLiteral("REPLENISHDATE"), from}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("FORECASTFROM"), QStringLiteral("Today")}, {QStringLiteral("SPECIFICSITE"), 1},
         {QStringLiteral("SITENAME"), QStringLiteral("North")}});
    // North alone: March gives 4 x 10 and April 3 x 10. South's April figure drops out, which is
    // the 30 missing from the 100 above.
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("F1"))[0].forecast, 70);

    // History: 21 sold in the last 30 days (one sale 60 days back is
    // older, the opening stock no sale) x 50 % / 30 days x 7 = 2.45.
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'North')"));
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"));
    // A negative figure marks the opening stock and a positive one a sale; the sign is turned on
    // insert, so -100 comes in as 100 and 12 goes out as -12. The opening is first in the list, so
    // the sales have stock to draw on. The sale 29 days back lies just inside the window of 30: 12
    // + 9 = 21.
    for (const auto &[daysBack, qty] : {std::pair{90, -100}, std::pair{5, 12}, std::pair{29, 9}, std::pair{60, 40}})
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTMENTDATE, ITEMCODE, "
                            "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                            "values (:S, 'DELIVERY', :D, 'F1', 'W1', 'L1', 'EA', :Q)"),
             {{QStringLiteral("S"), qty < 0 ? QStringLiteral("ADJUSTMENT") : QStringLiteral("SALES")},
              {QStringLiteral("D"), QDateTime(from.addDays(-daysBack), QTime(10, 0))}, {QStringLiteral("Q"), -qty}});
    run({{QStringLiteral("REPLENISHDATE"), from}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("FORECASTFROM"), QStringLiteral("History Generated")},
         {QStringLiteral("HISTORYSOURCE"), QStringLiteral("Sales")}, {QStringLiteral("HISTORYDAYS"), 30},
         {QStringLiteral("HISTORYFACTOR"), 50}});
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("F1"))[0].forecast, 2.45);
    // The same movements, but from another source: the sales rows do not count as issues, so the
    // history is empty and the forecast is 0, not an error.
    run({{QStringLiteral("REPLENISHDATE"), from}, {QStringLiteral("REPLENISHDAYS"), 1},
         {QStringLiteral("FORECASTFROM"), QStringLiteral("History Generated")},
         {QStringLiteral("HISTORYSOURCE"), QStringLiteral("Issues")}, {QStringLiteral("HISTORYDAYS"), 30},
         {QStringLiteral("HISTORYFACTOR"), 50}});
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("F1"))[0].forecast, 0);
}

// Assembly P (level 10, reorder 10, none on hand) of two C per one on its
// "Current" bill; its "Obsolete" bill would take X. Daily, two buckets:
// P bucket 1: 0 -> 10 (10), bucket 2: 10 -> 0. Exploded, C (5 on hand,
// level 0) needs 20 in bucket 1: -15 -> 15 (0); bucket 2: nothing.
TEST_F(ReplenishmentDbTest, MultiLevelExplosionPassesSuggestionsToComponents)
{
    item(QStringLiteral("P"), 0, 10, 10, 0, QStringLiteral("Assembly"));
    item(QStringLiteral("C"), 5, 0, 0);
    item(QStringLiteral("X"), 0, 0, 0);
    // The assembly stands at level 0 and its components at level 1. A component's demand is known
    // only after its parent has been netted, so the levels have to be worked through in this
    // order.
    exec(QStringLiteral("update ITEMMASTER set LEVELCODE = 0 where ITEMCODE = 'P'"));
    exec(QStringLiteral("update ITEMMASTER set LEVELCODE = 1 where ITEMCODE in ('C', 'X')"));
    // Each version gets a bill key of its own, such as "P-STD", which ties the lines to the
    // header; the assembled item is named in ASSEMBLYCODE. Every line takes 2 of its component.
    const auto bill = [&](const char *version, const char *status, const char *component) {
        const QString key = QStringLiteral("P-%1").arg(QLatin1String(version));
        exec(QStringLiteral("insert into BOMMASTER (ITEMCODE, ASSEMBLYCODE, ASSEMBLYVERSION, VERSIONSTATUS) "
                            "values (:K, 'P', :V, :S)"),
             {{QStringLiteral("K"), key}, {QStringLiteral("V"), QString::fromLatin1(version)},
              {QStringLiteral("S"), QString::fromLatin1(status)}});
        exec(QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY) "
                            "values (:K, 1, 'Item Code', :C, 'EA', 2)"),
             {{QStringLiteral("K"), key}, {QStringLiteral("C"), QString::fromLatin1(component)}});
    };
    bill("STD", "Current", "C");
    bill("OLD", "Obsolete", "X");
    // The default of 2 for REPLENISHDAYS now means two days, as the bucket is daily.
    const QVariantMap daily{{QStringLiteral("RESULTSBUCKET"), QStringLiteral("Daily")},
                            {QStringLiteral("MULTILEVELEXPLOSION"), 1}};
    run(daily);
    const std::vector<Bucket> p = buckets(QStringLiteral("P"));
    const std::vector<Bucket> c = buckets(QStringLiteral("C"));
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_DOUBLE_EQ(p[0].suggested, 10);
    EXPECT_DOUBLE_EQ(p[1].suggested, 0);
    // P's suggestion of 10 at 2 each. The demand comes from what the run suggests, not from any
    // assembly order, and falls in the same bucket as the suggestion.
    EXPECT_DOUBLE_EQ(c[0].assembly, 20);
    EXPECT_DOUBLE_EQ(c[0].demand, 20);
    // 5 - 20 = -15. With a reorder quantity of 0 the gap back to the level of 0 is taken whole,
    // which is 15.
    EXPECT_DOUBLE_EQ(c[0].projected, -15);
    EXPECT_DOUBLE_EQ(c[0].suggested, 15);
    // P suggests nothing in bucket 2, so nothing is passed down there either.
    EXPECT_DOUBLE_EQ(c[1].assembly, 0);
    // X has its own result row, but the obsolete bill must not put any demand on it.
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("X"))[0].assembly, 0);
    // The level is copied into the bucket row, where it shows at which depth the demand arose.
    EXPECT_EQ(value(QStringLiteral("select LEVELCODE from INVREPLENISHMENTDETAIL where ITEMCODE = 'C' "
                                   "and REQUIREMENTDATE = :D"),
                    {{QStringLiteral("D"), kRunDate}})
                  .toInt(),
              1);

    // Without the explosion C keeps its stock.
    run({{QStringLiteral("RESULTSBUCKET"), QStringLiteral("Daily")}});
    // The replaced results also show that no exploded demand is left from the run before: C keeps
    // its 5, which is above its level of 0.
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("C"))[0].assembly, 0);
    EXPECT_DOUBLE_EQ(buckets(QStringLiteral("C"))[0].suggested, 0);
}

// Two selected items suggesting in buckets 2 and 4 (daily, four buckets):
// four "Replenish" requirements, and still four when accepted again.
TEST_F(ReplenishmentDbTest, AcceptingTwiceGivesEachBucketsRequirementOnce)
{
    // The lead time of 3 days is what the order date further down is worked out from.
    item(QStringLiteral("R1"), 10, 5, 10, 0, QStringLiteral("Purchasing"), 3);
    item(QStringLiteral("R2"), 10, 5, 10, 0, QStringLiteral("Assembly"));
    // R3 gets the same demand and the same suggestions as the others but is never selected, so
    // accepting must not create anything for it.
    item(QStringLiteral("R3"), 10, 5, 10);
    // A price agreed with the supplier goes before the standard price: 4.25 is expected later, not
    // 2.5.
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                        "values ('R1', 'SUP1', 'EA', 4.25)"));
    // Two sites are set as defaults for R1 under different order classes. The item is purchased,
    // so the requirement must go to West; East is there to be passed over.
    exec(QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS) values ('R1', 'East', 'Sales')"));
    exec(QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS) values ('R1', 'West', 'Purchasing')"));
    // 10 on hand; 6 in bucket 2: 4 -> 10 (14); 12 in bucket 4: 2 -> 10 (12).
    for (const QString &code : {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}) {
        salesLine(QStringLiteral("SO") + code + QLatin1Char('a'), QStringLiteral("Open"), code, 6, day(1));
        salesLine(QStringLiteral("SO") + code + QLatin1Char('b'), QStringLiteral("Open"), code, 12, day(3));
    }
    // Another item's waiting requirement and R1's of an earlier accept.
    exec(QStringLiteral("insert into ORDERREQUIREMENTS (DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, DEMANDQTY) "
                        "values ('Replenish', 'Item Code', 'R3', 1)"));
    // This row stands for an acceptance long replaced by the new run. It has to go, or R1 would
    // show three requirements in place of two.
    exec(QStringLiteral("insert into ORDERREQUIREMENTS (DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, DEMANDQTY) "
                        "values ('Replenish', 'Item Code', 'R1', 99)"));
    run({{QStringLiteral("RESULTSBUCKET"), QStringLiteral("Daily")}, {QStringLiteral("REPLENISHDAYS"), 4}});
    // Selecting is a separate step after the run, as the procedure leaves every item unselected.
    exec(QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 1 where ITEMCODE in ('R1', 'R2')"));
    const auto replenish = [&](const char *code) {
        return count(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish' "
                                    "and DEMANDCODE = :C"),
                     {{QStringLiteral("C"), QString::fromLatin1(code)}});
    };
    // The second round must replace the requirements of the first. Without that, each acceptance
    // would order the same goods again.
    for (int accept = 1; accept <= 2; ++accept) {
        SCOPED_TRACE(accept);
        exec(QStringLiteral("execute procedure CREATE_REPLENISHREQUIREMENTS"));
        EXPECT_EQ(replenish("R1"), 2);
        EXPECT_EQ(replenish("R2"), 2);
        // The waiting requirement of the unselected R3 is neither removed nor added to: clearing
        // is limited to the selected items.
        EXPECT_EQ(replenish("R3"), 1);
    }
    // The inner join returns only requirements whose header id points to an existing bucket row,
    // so each one found is also proved to be linked to its bucket.
    db::Query q(&d.database,
                QStringLiteral("select R.REQUIREDDATE, R.DEMANDQTY, R.SUPPLYQTY, R.DEMANDUNIT, R.SUPPLYFROM, "
                               "R.SUPPLYNAME, R.SUPPLYORDERDATE, R.SUPPLYUNITPRICE, R.SITENAME, R.DEMANDCODETYPE, "
                               "D.REQUIREMENTDATE from ORDERREQUIREMENTS R "
                               "join INVREPLENISHMENTDETAIL D on D.SYSUNIQUEID = R.HEADERSYSUNIQUEID "
                               "where R.DEMANDCODE = 'R1' order by R.REQUIREDDATE"),
                &d.transaction);
    q.execute();
    // Buckets 2 and 4, the two in which the stock falls below the level of 5.
    const QDate dates[] = {day(1), day(3)};
    for (const QDate &date : dates) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDate(), date);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("EA"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("Purchasing"));
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("SUP1"));
        // The order date is the required date less the lead time and may lie before the run: 4
        // March less 3 days is 1 March, although the run starts on the 3rd.
        EXPECT_EQ(q.value(6).toDate(), date.addDays(-3));
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 4.25);
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("West"));
        EXPECT_EQ(q.value(9).toString(), QStringLiteral("Item Code"));
        // The linked bucket must be the one of this very date, not just some bucket of the item.
        EXPECT_EQ(q.value(10).toDate(), date);
    }
    // Two buckets, two rows, even after two acceptances.
    EXPECT_FALSE(q.next());
    q.close();
    // An assembly names no supplier.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDCODE = 'R2' "
                                   "and SUPPLYFROM = 'Assembly' and SUPPLYNAME is null")),
              2);
}

// The rules row answers by the run's names; the old horizon words are gone.
TEST_F(ReplenishmentDbTest, RulesAnswerByTheRunsNamesAndTheHorizonIsFixedOrLeadTime)
{
    // The row is written under one set of column names and read back below under another, so a
    // changed rule must show under both.
    exec(QStringLiteral("update INVREPLENISHMENTRULES set REPLENISHMENTHORIZON = 'LeadTime', EXCLUDESALESDEMAND = 1, "
                        "EXCLUDEONHOLDORDERS = 1, FORECASTFROM = 'History Generated', HISTORYDAYS = 90, "
                        "HISTORYFACTOR = 110, EXPEDITEASSEMBLYORDERS = 1, DAILYORWEEKLY = 'Daily'"));
    // The digits answer in the order of the select: sales demand excluded 1, job demand 0, on-hold
    // orders 1, assembly orders expedited 1, purchase orders 0. The two zeros belong to flags that
    // the update did not touch.
    EXPECT_EQ(value(QStringLiteral("select REPLENISHEXCLUDESODEMAND || REPLENISHEXCLUDEJODEMAND || "
                                   "REPLENISHEXCLUDEONHOLD || REPLENISHEXPEDITEAO || REPLENISHEXPEDITEPO || ' ' || "
                                   "REPLENISHFORECASTFROM || ' ' || REPLENISHHISTORYDAYS || ' ' || "
                                   "cast(REPLENISHHISTORYFACTOR as integer) || ' ' || RESULTSBUCKET "
                                   "from INVREPLENISHMENTRULES"))
                  .toString(),
              QStringLiteral("10110 History Generated 90 110 Daily"));
    // The database itself refuses any such word, so no caller can store a horizon that the netting
    // does not know.
    EXPECT_THROW(exec(QStringLiteral("update INVREPLENISHMENTRULES set REPLENISHMENTHORIZON = 'Days'")), std::exception);
}

TEST_F(ReplenishmentDbTest, AnItemsDailyForecastFlagFollowsItsRows)
{
    item(QStringLiteral("A"), 0, 0, 0);
    item(QStringLiteral("B"), 0, 0, 0);
    // A flag never set may be null; coalesce shows it as 0, so both cases read alike.
    const auto flags = [&] {
        return value(QStringLiteral("select list(ITEMCODE || '=' || coalesce(DAILYFORECASTEXISTS, 0), ' ') from "
                                    "(select ITEMCODE, DAILYFORECASTEXISTS from ITEMMASTER "
                                    "where ITEMCODE in ('A', 'B') order by ITEMCODE)"))
            .toString();
    };
    EXPECT_EQ(flags(), QStringLiteral("A=0 B=0"));
    dailyForecast(QStringLiteral("A"), day(0), 1);
    // The second row for A matters in the next step, where the flag must outlive the deletion of
    // the first.
    dailyForecast(QStringLiteral("A"), day(1), 1);
    EXPECT_EQ(flags(), QStringLiteral("A=1 B=0"));
    exec(QStringLiteral("delete from INVENTORYDAILYFORECAST where FORECASTDATE = :D"), {{QStringLiteral("D"), day(0)}});
    EXPECT_EQ(flags(), QStringLiteral("A=1 B=0"));
    // Moving a row to another item has to update two flags: A loses its last row and B gains its
    // first.
    exec(QStringLiteral("update INVENTORYDAILYFORECAST set ITEMCODE = 'B' where ITEMCODE = 'A'"));
    EXPECT_EQ(flags(), QStringLiteral("A=0 B=1"));
    // Deletes without naming an item; the flag of whichever item loses its last row must still be
    // cleared.
    exec(QStringLiteral("delete from INVENTORYDAILYFORECAST"));
    EXPECT_EQ(flags(), QStringLiteral("A=0 B=0"));
}

} // namespace
