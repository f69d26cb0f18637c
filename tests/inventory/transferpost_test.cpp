// Posting inventory transfers in the database: a location transfer in one
// step, a site transfer through transit, the refusals that keep stock from
// being made out of nothing, the charge spread to the cent, the prefill of
// a replenishment transfer's lines, and two workstations posting at once.
#include "stockpathtest.h"

using stockpathtest::refusal;
using stockpathtest::TestDb;

namespace {

// Each test runs on a company database of its own through one connection, d, and uses plain SQL:
// stock() puts goods in, transfer() and line() build a document, setStatus() posts it, and at(),
// text() and status() read back the result. The posting itself is done by the database in answer
// to the status update, so no application code takes part. The work after SetUp stays in d's open
// transaction unless a test commits it, and a refused statement undoes only itself, so a test can
// go on after a refusal with the rows it has built.
class TransferPostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is kept because a second connection to the same database needs it later.
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<TestDb>(path);
        // W1 belongs to "Head Office" and W2 to "Branch", the two sites that transfer() writes in
        // each header. TRANSIT gets no site, so its stock counts for neither of them. The
        // INTRANSITDEFAULTS row names TRANSIT/T1 as the stop between exactly this pair of sites.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('A', 'Plain', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('B', 'Other', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('SR', 'Serial', 'EA', 'Active', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SR', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'Branch')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('TRANSIT')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L3')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('TRANSIT', 'T1')",
                 "insert into INTRANSITDEFAULTS (FROMSITE, TOSITE, INTRANSITWAREHOUSE, INTRANSITLOCATION) "
                 "values ('Head Office', 'Branch', 'TRANSIT', 'T1')"})
            d->exec(QLatin1String(sql));
        // The ten of A at 2.0 are the start of the arithmetic in the tests: 3 moved away leave 7,
        // 5 sent leave 5.
        stock("A", "W1", "L1", 10, 2.0);
        // Without this commit a second connection could not see the master rows and the opening
        // stock.
        d->commit();
    }
    void TearDown() override
    {
        // The test's connection is given up first. TearDown runs before the fixture's members are
        // destroyed, so without the reset it would still be open when the shared attachments are
        // closed.
        d.reset();
        testsupport::closeSharedAttachments();
    }

    // Stock is not written to INVENTORY directly. A movement row is inserted as a stock take and
    // the database makes the stock record from it, so quantity and average cost come about as they
    // do in use. The source 'ADJUSTMENT' keeps these rows out of the checks that look at
    // 'TRANSFERS' only. Serial and expiry are null when they are not given.
    void stock(const QString &item, const QString &warehouse, const QString &location, double qty, double cost,
               const QVariant &serial = {}, const QVariant &expiry = {})
    {
        d->exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                               "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                               "LASTCOST, SERIALNO, EXPIRYDATE) values ('ADJUSTMENT', 'Stock Take', 'Opening', "
                               "current_date, :I, :W, :L, 'EA', :Q, :C, :S, :E)"),
                {{QStringLiteral("I"), item}, {QStringLiteral("W"), warehouse}, {QStringLiteral("L"), location},
                 {QStringLiteral("Q"), qty}, {QStringLiteral("C"), cost}, {QStringLiteral("S"), serial},
                 {QStringLiteral("E"), expiry}});
    }
    // Extra holds further columns and their values as "columns=values", cut at the first '='.
    // "CREATEFROM='Replenishment'" adds ", CREATEFROM" to the column list and ", 'Replenishment'"
    // to the values. It becomes part of the statement's text and is not bound, so strings must
    // bring their own quotes, and several columns need as many values in the same order. No status
    // is given: a new transfer starts as "InProgress".
    void transfer(int number, const QString &style, const QString &extra = QString(), TestDb *on = nullptr)
    {
        (on ? on : d.get())
            ->exec(QStringLiteral("insert into INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTYLE, FROMSITE, TOSITE, "
                                  "TRANSFERDATE%1) values (:N, :S, 'Head Office', 'Branch', current_date%2)")
                       .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 0, 0),
                            extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 1)),
                   {{QStringLiteral("N"), number}, {QStringLiteral("S"), style}});
    }
    // A line moving (sending) Qty of the item's stock record at the place.
    void line(int number, const QString &item, const QString &from, double qty, const QString &to,
              const QVariant &serial = {})
    {
        // The line points at a stock record by its id, so the stock has to be put in before the
        // line is made. From is written "W1/L1". Where a place holds several records of the item,
        // the one with the lowest id is taken.
        const QVariant id = d->value(
            QStringLiteral("select first 1 SYSUNIQUEID from INVENTORY where ITEMCODE = :I and WAREHOUSECODE || '/' || "
                           "LOCATIONCODE = :P order by SYSUNIQUEID"),
            {{QStringLiteral("I"), item}, {QStringLiteral("P"), from}});
        // The quantity goes into both TRANSFERQTY and INTRANSITQTY, so the same helper serves a
        // location transfer, which checks the first, and the sending of a site transfer, which
        // checks the second. A test that needs them to differ updates the line afterwards. An
        // empty To leaves the receiving warehouse and location null.
        d->exec(QStringLiteral("insert into INVENTORYTRANSLINES (TRANSFERNO, ITEMCODE, UNIT, FROMWAREHOUSE, "
                               "FROMLOCATION, TRANSFERQTY, INTRANSITQTY, TOWAREHOUSE, TOLOCATION, SERIALNO, "
                               "INVENTORYSYSUNIQUEID) values (:N, :I, 'EA', :FW, :FL, :Q, :Q, :TW, :TL, :S, :ID)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("I"), item},
                 {QStringLiteral("FW"), from.section(QLatin1Char('/'), 0, 0)},
                 {QStringLiteral("FL"), from.section(QLatin1Char('/'), 1)}, {QStringLiteral("Q"), qty},
                 {QStringLiteral("TW"), to.isEmpty() ? QVariant() : QVariant(to.section(QLatin1Char('/'), 0, 0))},
                 {QStringLiteral("TL"), to.isEmpty() ? QVariant() : QVariant(to.section(QLatin1Char('/'), 1))},
                 {QStringLiteral("S"), serial}, {QStringLiteral("ID"), id}});
    }
    // Posting is nothing more than this update. The result is the text of the refusal, or an empty
    // string when the database accepted the step, which is why the tests compare with QString().
    // With On the same step is taken from another connection.
    QString setStatus(int number, const QString &status, TestDb *on = nullptr)
    {
        TestDb *db = on ? on : d.get();
        return refusal([&] {
            db->exec(QStringLiteral("update INVENTORYTRANSFERS set TRANSFERSTATUS = :S where TRANSFERNO = :N"),
                     {{QStringLiteral("S"), status}, {QStringLiteral("N"), number}});
        });
    }
    QString status(int number)
    {
        return d->value(QStringLiteral("select TRANSFERSTATUS from INVENTORYTRANSFERS where TRANSFERNO = :N"),
                        {{QStringLiteral("N"), number}})
            .toString();
    }
    // The item's on-hand at the place, as an integer.
    int at(const QString &item, const QString &place)
    {
        // The sum takes in all records of the item at the place, and coalesce turns "no record at
        // all" into 0, so a place never used and one that was emptied read the same.
        return d->value(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY where "
                                       "ITEMCODE = :I and WAREHOUSECODE || '/' || LOCATIONCODE = :P"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("P"), place}})
            .toInt();
    }
    // The caller leaves out the word "select" and gives one expression with its from clause. A
    // null comes back as an empty string.
    QString text(const QString &sql) { return d->value(QStringLiteral("select ") + sql).toString(); }

    QString path;
    std::unique_ptr<TestDb> d;
};

// A location transfer moves its lines in one posting, through the
// movement rows, and the item's own figures stay as they were. Once
// "Updated" it is final.
TEST_F(TransferPostTest, ALocationTransferMovesInOnePosting)
{
    transfer(7, QStringLiteral("Location Transfer"));
    line(7, QStringLiteral("A"), QStringLiteral("W1/L1"), 3, QStringLiteral("W1/L3"));
    // The order of the steps depends on the style. A location transfer has no transit, so the
    // detour is refused, and the accepted step after it shows that the refusal left the transfer
    // usable.
    EXPECT_EQ(setStatus(7, QStringLiteral("InTransit")), QStringLiteral("A transfer cannot move from \"InProgress\" to \"InTransit\""));
    EXPECT_EQ(setStatus(7, QStringLiteral("Updated")), QString());
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 7);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L3")), 3);
    // One line writes two movement rows, first out and then in, with opposite signs and the
    // transfer's number in ORDERNUMBER. The inner select is ordered by id so that list() joins
    // them in the order they were written.
    EXPECT_EQ(text(QStringLiteral("list(ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || ORDERNUMBER "
                                  "|| '|' || cast(INVENTORYQTY as integer), ';') from (select * from INVENTORYTRANSACTIONS "
                                  "where ADJUSTSOURCE = 'TRANSFERS' order by SYSUNIQUEID)")),
              QStringLiteral("TRANSFERS|TRANSFER OUT|Inventory Transfer 7|7|-3;TRANSFERS|TRANSFER IN|Inventory Transfer 7|7|3"));
    // The two rows cancel out: 10 - 3 + 3 is still 10.
    EXPECT_EQ(text(QStringLiteral("cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'A'")), QStringLiteral("10"));
    // Without a charge the arrival is costed at the average it left with.
    EXPECT_EQ(text(QStringLiteral("TRANSFERCOST from INVENTORYTRANSLINES")), QStringLiteral("2.0000"));
    // L3 held no stock before, so its average is purely the cost that the arrival brought with it.
    EXPECT_EQ(text(QStringLiteral("ITEMAVERAGECOST from INVENTORY where LOCATIONCODE = 'L3'")), QStringLiteral("2.0000"));

    // Setting the same status again is refused too and not quietly accepted, so a posted transfer
    // cannot move its stock a second time. The last check of this test, still 7 at W1/L1, confirms
    // that none of the three refused statements moved anything.
    EXPECT_EQ(setStatus(7, QStringLiteral("Updated")), QStringLiteral("This batch has been posted and cannot be changed"));
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("update INVENTORYTRANSLINES set TRANSFERQTY = 1")); }),
              QStringLiteral("This batch has been posted and cannot be changed"));
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("delete from INVENTORYTRANSFERS")); }),
              QStringLiteral("This batch has been posted and cannot be changed"));
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 7);
}

// A site transfer: sent into the in-transit place, then received; what
// was sent and not received stays in transit. While in transit its style,
// sites and lines are kept; more received than sent is refused.
TEST_F(TransferPostTest, ASiteTransferGoesThroughTransit)
{
    transfer(8, QStringLiteral("Site Transfer"));
    line(8, QStringLiteral("A"), QStringLiteral("W1/L1"), 5, QStringLiteral("W2/L2"));
    // The reverse of the location transfer: here the direct way is refused, as the stock has to
    // pass through transit first.
    EXPECT_EQ(setStatus(8, QStringLiteral("Updated")), QStringLiteral("A transfer cannot move from \"InProgress\" to \"Updated\""));
    // Sending uses INTRANSITQTY and the place from INTRANSITDEFAULTS. The line's receiving place
    // W2/L2 plays no part yet and stays at 0.
    EXPECT_EQ(setStatus(8, QStringLiteral("InTransit")), QString());
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 5);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("TRANSIT/T1")), 5);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W2/L2")), 0);
    // Goods on the way still count as on hand: 5 at W1/L1 and 5 at TRANSIT/T1 make 10.
    EXPECT_EQ(text(QStringLiteral("cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'A'")), QStringLiteral("10"));

    const QString inTransit = QStringLiteral("This transfer is in transit: only its received quantities and receiving places can change");
    // Statements that must fail while the transfer is in transit. A null message stands for the
    // general in-transit text above; the others have a text of their own. Since each one is
    // refused and changes nothing, the rows do not depend on their order.
    const struct {
        const char *sql;
        const char *message;
    } kept[] = {
        {"update INVENTORYTRANSFERS set TRANSFERSTYLE = 'Location Transfer'", "The style and sites of a transfer in transit cannot be changed"},
        {"update INVENTORYTRANSFERS set TOSITE = 'Elsewhere'", "The style and sites of a transfer in transit cannot be changed"},
        {"update INVENTORYTRANSFERS set TRANSFERSTATUS = 'InProgress'", "A transfer cannot move from \"InTransit\" to \"InProgress\""},
        {"update INVENTORYTRANSLINES set INTRANSITQTY = 9", nullptr},
        {"delete from INVENTORYTRANSLINES", nullptr},
        {"insert into INVENTORYTRANSLINES (TRANSFERNO, ITEMCODE, INTRANSITQTY) values (8, 'A', 1)", nullptr},
        {"delete from INVENTORYTRANSFERS", nullptr},
    };
    for (const auto &k : kept) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(refusal([&] { d->exec(QLatin1String(k.sql)); }), k.message ? QLatin1String(k.message) : inTransit);
    }
    // Its reference and the received side can still change.
    EXPECT_EQ(refusal([&] {
        // Both updates run in one call, so the empty result means that neither was refused. The 6
        // is more than the 5 sent, and the line takes it all the same: the quantity is compared
        // when the transfer is received, not when it is typed.
        d->exec(QStringLiteral("update INVENTORYTRANSFERS set TRANSFERREFERENCE = 'Truck 2'"));
        d->exec(QStringLiteral("update INVENTORYTRANSLINES set TRANSFERQTY = 6, TOLOCATION = 'L2'"));
    }), QString());
    EXPECT_EQ(setStatus(8, QStringLiteral("Updated")),
              QStringLiteral("Item Code A: the Transfer Qty cannot be more than the InTransit Qty"));
    // The refused receipt leaves both the status and the stock in transit untouched, so it can be
    // tried again with a corrected quantity.
    EXPECT_EQ(status(8), QStringLiteral("InTransit"));
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("TRANSIT/T1")), 5);

    // With 4 of the 5 received, 4 arrive at W2/L2 and 5 - 4 = 1 remains at TRANSIT/T1, although
    // the transfer is then finished.
    d->exec(QStringLiteral("update INVENTORYTRANSLINES set TRANSFERQTY = 4"));
    EXPECT_EQ(setStatus(8, QStringLiteral("Updated")), QString());
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W2/L2")), 4);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("TRANSIT/T1")), 1);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 5);
    // Each step writes its own pair of rows. Sending takes the quantity from INTRANSITQTY, -5 and
    // 5, and receiving takes it from TRANSFERQTY, -4 and 4.
    EXPECT_EQ(text(QStringLiteral("list(ADJUSTTYPE || ' ' || cast(INVENTORYQTY as integer) || ' ' || WAREHOUSECODE, ';') "
                                  "from (select * from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'TRANSFERS' order by SYSUNIQUEID)")),
              QStringLiteral("TRANSFER OUT -5 W1;INTRANSIT IN 5 TRANSIT;INTRANSIT OUT -4 TRANSIT;TRANSFER IN 4 W2"));
}

// What a step refuses moves nothing and leaves the status as it was.
TEST_F(TransferPostTest, ARefusedStepMovesNothing)
{
    struct Case {
        const char *name;
        const char *style;
        const char *to;       // the receiving place of the line ("" none)
        double qty;
        const char *setUp;    // a statement run first ("" none)
        const char *message;
    };
    // The quantity lands in both columns of the line, so the style decides which one the message
    // names. Both 0 and a negative quantity are covered. The last case deletes the in-transit
    // defaults and nothing puts them back within the test, so a case that needs them has to stand
    // before it.
    const Case cases[] = {
        {"nowhere to receive", "Location Transfer", "", 2, "", "Item Code A has no warehouse or location to receive into"},
        {"nothing moved", "Location Transfer", "W1/L3", 0, "", "Item Code A: Transfer Qty must be greater than zero"},
        {"nothing sent", "Site Transfer", "W2/L2", -1, "", "Item Code A: InTransit Qty must be greater than zero"},
        {"no in-transit defaults", "Site Transfer", "W2/L2", 2, "delete from INTRANSITDEFAULTS",
         "There are no InTransit Defaults for From Site Head Office and To Site Branch"},
    };
    // A refused transfer stays in the database, so each case takes the next number, starting at
    // 21.
    int number = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        if (*c.setUp)
            d->exec(QLatin1String(c.setUp));
        transfer(number, QLatin1String(c.style));
        line(number, QStringLiteral("A"), QStringLiteral("W1/L1"), c.qty, QLatin1String(c.to));
        // The step tried is the first one allowed for the style. The other one would be refused
        // for its order, and the cause under test would never be reached.
        const bool site = QLatin1String(c.style) == QLatin1String("Site Transfer");
        EXPECT_EQ(setStatus(number, site ? QStringLiteral("InTransit") : QStringLiteral("Updated")), QLatin1String(c.message));
        EXPECT_EQ(status(number), QStringLiteral("InProgress"));
        EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 10);
        // No case posts anything, so the count over all transfers so far must be 0, not just the
        // count for this one.
        EXPECT_EQ(text(QStringLiteral("count(*) from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'TRANSFERS'")),
                  QStringLiteral("0"));
        // The refusal leaves no way round the in-transit rules behind.
        EXPECT_TRUE(d->value(QStringLiteral("select rdb$get_context('USER_TRANSACTION', 'TVN_TRANSFERPOST') "
                                            "from rdb$database")).isNull());
    }
}

// The charge is spread over the lines by quantity or by value, each share
// to the cent, the last line taking the remainder; the arrival is costed
// at the average it left with plus its share per unit.
TEST_F(TransferPostTest, TheChargeIsSpreadToTheCent)
{
    // The stock one line is made from: the whole quantity is moved, and Average is what each unit
    // is worth when it leaves.
    struct Source {
        double qty;
        double average;
    };
    struct Case {
        const char *name;
        const char *charge; // "TRANSFERCHARGE, ALLOCATIONMETHOD, CHARGEAMOUNT"
        QList<Source> lines;
        // An empty part before the bar means that CHARGEVALUE is null, as in "|2.0000": no share
        // was written, which differs from a share of "0.00". In the case of three equal lines, 100
        // / 3 gives 33.33 twice and the last line gets 100 - 66.66 = 33.34, so the shares add up
        // to the charge.
        const char *values; // the lines' CHARGEVALUE | TRANSFERCOST, in order
    };
    // By quantity, 10 of 40 units take 25.00 of the 100, and 25 / 10 + 2 = 4.5000 per unit. By
    // value, the lines are worth 20 and 60, so the second takes 75.00 and costs 75 / 10 + 6 =
    // 13.5000. Half of 0.01 rounds up to 0.01 and leaves 0.00 for the last line. Where the total
    // value is 0 there is nothing to divide by, so quantity is used: 10 of 30 units take 30.00 of
    // 90. A charge of 10 over 3 units gives 3.3333 + 2 = 5.3333.
    const QList<Case> cases = {
        {"by quantity", "1, 'By Quantity', 100", {{10, 2}, {30, 2}}, "25.00|4.5000;75.00|4.5000"},
        {"the last line takes the remainder", "1, 'By Quantity', 100", {{1, 2}, {1, 2}, {1, 2}},
         "33.33|35.3300;33.33|35.3300;33.34|35.3400"},
        {"half a cent rounds away from zero", "1, 'By Quantity', 0.01", {{1, 2}, {1, 2}}, "0.01|2.0100;0.00|2.0000"},
        {"by value", "1, 'By Value', 100", {{10, 2}, {10, 6}}, "25.00|4.5000;75.00|13.5000"},
        {"by value without values goes by quantity", "1, 'By Value', 90", {{10, 0}, {20, 0}}, "30.00|3.0000;60.00|3.0000"},
        {"a cost per unit to 4 decimals", "1, 'By Quantity', 10", {{3, 2}}, "10.00|5.3333"},
        {"a charge of 0 spreads nothing", "1, 'By Quantity', 0", {{10, 2}}, "|2.0000"},
        {"no charge applies", "0, 'By Quantity', 100", {{10, 2}}, "|2.0000"},
    };
    // The first case gets number 41, which is where the item code C41_1 in the last check comes
    // from.
    int number = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        // Each line takes its own item's stock, valued at its average.
        transfer(number, QStringLiteral("Location Transfer"),
                 QStringLiteral("TRANSFERCHARGE, ALLOCATIONMETHOD, CHARGEAMOUNT=") + QLatin1String(c.charge));
        int n = 0;
        for (const Source &s : c.lines) {
            // Each line has an item of its own. If lines shared an item at W1/L1, their stock
            // would mix there and the averages given in the case would no longer hold.
            const QString item = QStringLiteral("C%1_%2").arg(number).arg(++n);
            d->exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ITEMSTATUS) values (:I, 'EA', 'Active')"),
                    {{QStringLiteral("I"), item}});
            stock(item, QStringLiteral("W1"), QStringLiteral("L1"), s.qty, s.average);
            line(number, item, QStringLiteral("W1/L1"), s.qty, QStringLiteral("W2/L2"));
        }
        // A refused posting ends the whole test here, as the shares read below would mean nothing.
        ASSERT_EQ(setStatus(number, QStringLiteral("Updated")), QString());
        // The ids rise in the order the lines were inserted, so the joined text follows the order
        // of the case, and it shows that the last line is the one that takes the remainder.
        EXPECT_EQ(d->column(QStringLiteral("select coalesce(cast(CHARGEVALUE as varchar(20)), '') || '|' || TRANSFERCOST "
                                           "from INVENTORYTRANSLINES where TRANSFERNO = :N order by SYSUNIQUEID"),
                            {{QStringLiteral("N"), number}})
                      .join(QLatin1Char(';')),
                  QLatin1String(c.values));
    }
    // The first arrival of the first case made its row at the cost it came with.
    EXPECT_EQ(text(QStringLiteral("ITEMAVERAGECOST from INVENTORY where ITEMCODE = 'C41_1' and WAREHOUSECODE = 'W2'")),
              QStringLiteral("4.5000"));
}

// The lines of a replenishment transfer's item rows come from the free
// stock of the sending site, oldest expiry first, never from the
// in-transit place or the receiving site; a second prefill adds nothing.
// Posting keeps the item rows' figures.
TEST_F(TransferPostTest, TheLinesOfItemRowsArePrefilled)
{
    // The same item now lies at W1 twice: 4 with an expiry date in L3 and 10 without one in L1.
    // The dated stock has to go first although its record is the newer one.
    stock(QStringLiteral("A"), QStringLiteral("W1"), QStringLiteral("L3"), 4, 2.0, {}, QDate(2027, 1, 1));
    // These two are bait: stock at the receiving site and in the in-transit place, enough to show
    // up in the lines if the prefill did not limit itself to the sending site.
    stock(QStringLiteral("A"), QStringLiteral("W2"), QStringLiteral("L2"), 5, 2.0);
    stock(QStringLiteral("A"), QStringLiteral("TRANSIT"), QStringLiteral("T1"), 9, 2.0);
    // Only 1 of B is there for the 2 planned below, so the prefill must stop at what exists.
    stock(QStringLiteral("B"), QStringLiteral("W1"), QStringLiteral("L1"), 1, 3.0);
    stock(QStringLiteral("SR"), QStringLiteral("W1"), QStringLiteral("L1"), 1, 3.0, QStringLiteral("S1"));
    stock(QStringLiteral("SR"), QStringLiteral("W1"), QStringLiteral("L1"), 1, 3.0, QStringLiteral("S2"));
    // Only A has a default receiving place at Branch. The lines of B and SR come out without one,
    // shown as "-".
    d->exec(QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTRECEIPTWHOUSE, "
                           "DEFAULTRECEIPTLOCATION) values ('A', 'Branch', 'Sales', 'W2', 'L2')"));
    transfer(9, QStringLiteral("Site Transfer"), QStringLiteral("CREATEFROM='Replenishment'"));
    for (const char *row : {"'A', 'EA', 6", "'B', 'EA', 2", "'SR', 'EA', 2"})
        d->exec(QStringLiteral("insert into INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) values (9, %1)")
                    .arg(QLatin1String(row)));
    // One text per line: item, sending place, quantity sent, quantity to receive, serial number
    // and receiving place. Both joins are inner ones, so a line that lacked its item row or its
    // stock record would be missing from the result and the comparison would fail.
    const QString lines = QStringLiteral(
        "select T.ITEMCODE || ' ' || L.FROMWAREHOUSE || '/' || L.FROMLOCATION || ' ' || cast(L.INTRANSITQTY as integer) "
        "|| ' ' || cast(L.TRANSFERQTY as integer) || ' ' || coalesce(L.SERIALNO, '-') || ' ' || "
        "coalesce(L.TOWAREHOUSE || '/' || L.TOLOCATION, '-') || ' ' || iif(L.INVENTORYSYSUNIQUEID = I.SYSUNIQUEID, "
        "'row', 'other') from INVENTORYTRANSLINES L join INVENTORYTRANSITEMS T on T.SYSUNIQUEID = L.HEADERSYSUNIQUEID "
        "join INVENTORY I on I.SYSUNIQUEID = L.INVENTORYSYSUNIQUEID where L.TRANSFERNO = 9 order by L.SYSUNIQUEID");
    // A's 6 are made up of all 4 from L3 and 2 of the 10 from L1. B gets the 1 there is. SR's 2
    // become two lines of 1, as each serial number is a stock record of its own.
    const QStringList expected = {QStringLiteral("A W1/L3 4 4 - W2/L2 row"), QStringLiteral("A W1/L1 2 2 - W2/L2 row"),
                                  QStringLiteral("B W1/L1 1 1 - - row"), QStringLiteral("SR W1/L1 1 1 S1 - row"),
                                  QStringLiteral("SR W1/L1 1 1 S2 - row")};
    d->exec(QStringLiteral("execute procedure INSERT_TRANSFERLINES(9)"));
    EXPECT_EQ(d->column(lines), expected);
    // The first run's lines are still there, and the same list is expected again: neither more
    // lines nor larger quantities, even for B, whose plan is not met.
    d->exec(QStringLiteral("execute procedure INSERT_TRANSFERLINES(9)"));
    EXPECT_EQ(d->column(lines), expected);

    // What is left are A's two lines, which have a receiving place. B and SR keep their item rows
    // without lines and must show 0 below.
    d->exec(QStringLiteral("delete from INVENTORYTRANSLINES where ITEMCODE <> 'A'"));
    ASSERT_EQ(setStatus(9, QStringLiteral("InTransit")), QString());
    // An item row adds up its lines, 4 + 2 = 6. The 5 is A's stock at Branch alone, without the 9
    // that lay in TRANSIT or the 6 just sent there.
    EXPECT_EQ(d->column(QStringLiteral("select ITEMCODE || ' ' || coalesce(cast(INTRANSITQTY as integer), 0) || ' ' || "
                                       "coalesce(cast(TRANSFERQTY as integer), 0) || ' ' || cast(TOSITEONHANDQTY as integer) "
                                       "from INVENTORYTRANSITEMS order by SYSUNIQUEID")),
              (QStringList{QStringLiteral("A 6 6 5"), QStringLiteral("B 0 0 0"), QStringLiteral("SR 0 0 0")}));
    ASSERT_EQ(setStatus(9, QStringLiteral("Updated")), QString());
    // Receiving raises the receiving site's figure from 5 to 5 + 6 = 11.
    EXPECT_EQ(text(QStringLiteral("cast(TOSITEONHANDQTY as integer) from INVENTORYTRANSITEMS where ITEMCODE = 'A'")),
              QStringLiteral("11"));
}

// A deleted transfer still in progress takes its lines and item rows.
TEST_F(TransferPostTest, ADeletedTransferTakesItsRows)
{
    transfer(10, QStringLiteral("Site Transfer"), QStringLiteral("CREATEFROM='Replenishment'"));
    d->exec(QStringLiteral("insert into INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) values (10, 'A', 'EA', 1)"));
    d->exec(QStringLiteral("execute procedure INSERT_TRANSFERLINES(10)"));
    // There has to be a line before the delete, or the count of 0 afterwards would prove nothing.
    ASSERT_EQ(text(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("1"));
    d->exec(QStringLiteral("delete from INVENTORYTRANSFERS"));
    // The two counts are joined as text, not added, so "00" means that both tables are empty.
    EXPECT_EQ(text(QStringLiteral("count(*) from INVENTORYTRANSLINES")) + text(QStringLiteral("count(*) from INVENTORYTRANSITEMS")),
              QStringLiteral("00"));
}

// Two workstations send one transfer into transit: the stock leaves once,
// whether the second writes while the first is not committed yet or after.
TEST_F(TransferPostTest, TwoWorkstationsSendItOnce)
{
    transfer(11, QStringLiteral("Site Transfer"));
    line(11, QStringLiteral("A"), QStringLiteral("W1/L1"), 5, QStringLiteral("W2/L2"));
    // The other connection can only see and update the transfer once it is committed.
    d->commit();
    TestDb second(path);
    ASSERT_EQ(setStatus(11, QStringLiteral("InTransit")), QString());
    // The first connection has changed the row but not committed it. Only the failure is checked,
    // not its text, as what comes back is a conflict between two transactions and not one of the
    // posting rules.
    EXPECT_FALSE(setStatus(11, QStringLiteral("InTransit"), &second).isEmpty());
    // The second connection gives up its transaction, so that its next try starts anew and sees
    // what the first one commits.
    second.transaction.rollback();
    d->commit();
    // Sending a transfer that is already in transit is accepted and does nothing, unlike repeating
    // "Updated", which is refused. Had it moved the stock again, W1/L1 would now be at 0 and
    // TRANSIT/T1 at 10.
    EXPECT_EQ(setStatus(11, QStringLiteral("InTransit"), &second), QString());
    second.commit();
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("W1/L1")), 5);
    EXPECT_EQ(at(QStringLiteral("A"), QStringLiteral("TRANSIT/T1")), 5);
}

} // namespace
