// The one posting path of stock: movement rows, picks and shipped deliveries
// change on-hand and allocated stock, the item's figures and costs, and a
// refused movement leaves nothing behind.
#include "stockpathtest.h"

using stockpathtest::Movement;
using stockpathtest::refusal;
using stockpathtest::StockPathTest;
using stockpathtest::TestDb;

namespace {

// Each refusal names the item, serial and place; the movement that was
// refused leaves stock, history and the item's figures as they were.
TEST_F(StockPathTest, RefusalsLeaveNothingOfTheMovement)
{
    move({.qty = 15, .cost = 2.0});
    move({.item = "SR", .qty = 1, .cost = 5.0, .serial = "X"});
    move({.item = "B", .qty = 4, .batch = "LOT1"});
    struct Case {
        const char *name;
        const char *rules; // ITEMRULES set before the movement (empty: none)
        Movement movement;
        const char *message;
    };
    const QList<Case> cases = {
        {"serial item without a serial", "", {.item = "SR", .qty = 1}, "Item Code SR requires a Serial No"},
        {"blank serial counts as none", "", {.item = "SR", .qty = 1, .serial = " "}, "Item Code SR requires a Serial No"},
        {"serial already in stock", "", {.item = "SR", .location = "A2", .qty = 1, .serial = "X"},
         "Item Code SR with Serial No X is already in stock"},
        {"serial not there", "", {.item = "SR", .qty = -1, .serial = "Y"}, "Item Code SR with Serial No Y is not in stock"},
        {"batch item without a batch", "", {.item = "B", .qty = 2}, "Item Code B requires a Batch No"},
        {"negative refused at the location", "DISABLENEGATIVESTOCK = 1, DISABLENEGATIVESTOCKLEVEL = 'Location'",
         {.qty = -20}, "Item Code A has insufficient stock at MAIN / A1"},
        {"no level counts as the location", "DISABLENEGATIVESTOCK = 1, DISABLENEGATIVESTOCKLEVEL = null",
         {.qty = -16}, "Item Code A has insufficient stock at MAIN / A1"},
        {"the warehouse counts all its places", "DISABLENEGATIVESTOCK = 1, DISABLENEGATIVESTOCKLEVEL = 'Warehouse'",
         {.location = "A2", .qty = -16}, "Item Code A has insufficient stock at MAIN / A2"},
        {"the site counts all its warehouses", "DISABLENEGATIVESTOCK = 1, DISABLENEGATIVESTOCKLEVEL = 'Site'",
         {.warehouse = "SIDE", .location = "S1", .qty = -16}, "Item Code A has insufficient stock at SIDE / S1"},
        {"a location its warehouse does not have", "", {.location = "S1", .qty = 5}, "Location MAIN/S1 does not exist"},
        {"a warehouse without locations", "", {.warehouse = "NONE", .location = "A1", .qty = 5},
         "Location NONE/A1 does not exist"},
        {"no place at all", "", {.warehouse = "", .location = "", .qty = 5}, "Location / does not exist"},
        {"taking from a place not in the master", "", {.location = "A9", .qty = -1}, "Location MAIN/A9 does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.rules)
            d->exec(QStringLiteral("update ITEMRULES set %1").arg(QLatin1String(c.rules)));
        const int before = movements(c.movement.item);
        const QString figures = itemFigures(c.movement.item);
        const QString rows = d->value(QStringLiteral("select count(*) || '|' || sum(INVENTORYQTY) from INVENTORY")).toString();
        EXPECT_EQ(refusal([&] { move(c.movement); }), QLatin1String(c.message));
        EXPECT_EQ(movements(c.movement.item), before);
        EXPECT_EQ(itemFigures(c.movement.item), figures);
        EXPECT_EQ(d->value(QStringLiteral("select count(*) || '|' || sum(INVENTORYQTY) from INVENTORY")).toString(), rows);
        d->exec(QStringLiteral("update ITEMRULES set DISABLENEGATIVESTOCK = 0, DISABLENEGATIVESTOCKLEVEL = null"));
    }

    // Within what the warehouse holds, a place may go below 0; the item's
    // own switch refuses as the rule does.
    d->exec(QStringLiteral("update ITEMRULES set DISABLENEGATIVESTOCK = 1, DISABLENEGATIVESTOCKLEVEL = 'Warehouse'"));
    move({.location = "A2", .qty = -10});
    EXPECT_EQ(stockAt(QStringLiteral("A"), QStringLiteral("A2")), QStringLiteral("-10|0|-10"));
    d->exec(QStringLiteral("update ITEMRULES set DISABLENEGATIVESTOCK = 0"));
    d->exec(QStringLiteral("update ITEMMASTER set NONEGATIVESTOCK = 1 where ITEMCODE = 'A'"));
    EXPECT_EQ(refusal([&] { move({.qty = -20}); }), QStringLiteral("Item Code A has insufficient stock at MAIN / A1"));
    // Allowed, A goes below 0.
    d->exec(QStringLiteral("update ITEMMASTER set NONEGATIVESTOCK = 0 where ITEMCODE = 'A'"));
    move({.qty = -20});
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("-5|0|-5"));

    // A serial out twice: the second is refused.
    move({.item = "SR", .qty = -1, .serial = "X"});
    EXPECT_EQ(refusal([&] { move({.item = "SR", .qty = -1, .serial = "X"}); }),
              QStringLiteral("Item Code SR with Serial No X is not in stock"));
}

// The stock row is found ignoring case, with empty texts and the
// 30 December 1899 expiry as none; a new place gets a row at the
// warehouse's site; the item, its site and its batch move in the stock
// unit; a movement of 0 records history only.
TEST_F(StockPathTest, MovementsFindTheirRowAndMoveTheFigures)
{
    move({.qty = 10, .cost = 2.0});
    move({.warehouse = "main", .location = "a1", .unit = "ea", .qty = 2, .serial = "", .expiry = QDate(1899, 12, 30)});
    move({.unit = "BOX", .qty = 1, .cost = 24.0});
    move({.location = "A2", .qty = 0});
    move({.item = "B", .qty = 3, .batch = "LOT1"});
    EXPECT_EQ(d->column(QStringLiteral("select SITENAME || '|' || INVENTORYUNIT || '|' || cast(INVENTORYQTY as integer) from INVENTORY "
                                       "where ITEMCODE = 'A' order by SYSUNIQUEID")),
              (QStringList{QStringLiteral("Head Office|EA|12"), QStringLiteral("Head Office|BOX|1")}));
    // 10 + 2 + 12 each, overall and at the site.
    EXPECT_EQ(itemFigures(QStringLiteral("A")), QStringLiteral("24|24|24"));
    EXPECT_EQ(itemFigures(QStringLiteral("A"), QStringLiteral("ITEMSITEMASTER")), QStringLiteral("24|24|24"));
    EXPECT_EQ(d->value(QStringLiteral("select QTYONHAND from ITEMBATCHES where BATCHNO = 'LOT1'")).toDouble(), 3);
    EXPECT_EQ(movements(QStringLiteral("A")), 4);
    EXPECT_EQ(d->value(QStringLiteral("select LASTADJUSTTYPE || '|' || LASTADJUSTREFERENCE from INVENTORY "
                                      "where ITEMCODE = 'A' and INVENTORYUNIT = 'EA'"))
                  .toString(),
              QStringLiteral("Stock Take|Test"));

    // Without a site row, one is made when the rules ask for it, holding
    // the site's stock.
    d->exec(QStringLiteral("update ITEMRULES set AUTOCREATEITEMSITEMASTER = 1"));
    move({.item = "B", .qty = 2, .batch = "LOT1"});
    EXPECT_EQ(itemFigures(QStringLiteral("B"), QStringLiteral("ITEMSITEMASTER")), QStringLiteral("5|5|5"));
}

// Costs, 4 decimals: a receipt moves the row's and the item's average by
// what it adds; a reversal takes back what its movement added; outgoing
// movements change none and record the row's.
TEST_F(StockPathTest, CostsMoveByWhatAMovementAdds)
{
    struct Case {
        const char *name;
        double onHand;
        double average;
        Movement movement;
        const char *rowAverage;
        const char *itemAverage;
    };
    const QList<Case> cases = {
        {"5 at 3.20 onto 10 at 2.00", 10, 2.0, {.qty = 5, .cost = 3.2}, "2.4000", "2.4000"},
        {"4 at 2.50 onto 3 at 1.00", 3, 1.0, {.qty = 4, .cost = 2.5}, "1.8571", "1.8571"},
        {"a reversal: 20 at 9.0000 less 10 at 10.00", 20, 9.0,
         {.qty = -10, .cost = 10.0, .source = "PURCHASES", .type = "RECEIPT REVERSAL"}, "8.0000", "8.0000"},
        {"a reversal leaving nothing", 10, 9.0,
         {.qty = -10, .cost = 10.0, .source = "PURCHASES", .type = "RECEIPT REVERSAL"}, "9.0000", "9.0000"},
        {"an outgoing movement", 10, 2.0, {.qty = -4, .cost = 7.0, .source = "SALES", .type = "DELIVERY"}, "2.0000",
         "2.0000"},
        {"a sale is no value source of the item", 10, 2.0, {.qty = 10, .cost = 4.0, .source = "SALES", .type = "PICK REVERSAL"},
         "2.0000", "2.0000"},
        {"a box costs its 12 each", 12, 2.0, {.unit = "BOX", .qty = 1, .cost = 36.0}, "36.0000", "2.5000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        d->exec(QStringLiteral("delete from INVENTORY"));
        d->exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                               "ITEMAVERAGECOST, LASTCOST) values ('A', 'MAIN', 'A1', 'EA', :Q, :C, 1.5)"),
                {{QStringLiteral("Q"), c.onHand}, {QStringLiteral("C"), c.average}});
        d->exec(QStringLiteral("update ITEMMASTER set ONHANDQTY = :Q, AVERAGECOST = :C, LASTCOST = 1.5 where ITEMCODE = 'A'"),
                {{QStringLiteral("Q"), c.onHand}, {QStringLiteral("C"), c.average}});
        move(c.movement);
        EXPECT_EQ(d->value(QStringLiteral("select cast(ITEMAVERAGECOST as varchar(20)) from INVENTORY where ITEMCODE = 'A' "
                                          "and INVENTORYUNIT = :U"),
                           {{QStringLiteral("U"), c.movement.unit}})
                      .toString(),
                  QLatin1String(c.rowAverage));
        EXPECT_EQ(d->value(QStringLiteral("select cast(AVERAGECOST as varchar(20)) || '|' || cast(LASTCOST as varchar(20)) "
                                          "from ITEMMASTER where ITEMCODE = 'A'"))
                      .toString(),
                  QLatin1String(c.itemAverage) + QStringLiteral("|1.5000"));
    }

    // A purchase sets the item's last cost per stock unit; an outgoing row
    // records the costs of the row it leaves.
    d->exec(QStringLiteral("delete from INVENTORY"));
    move({.unit = "BOX", .qty = 2, .cost = 30.0, .source = "PURCHASES", .type = "RECEIPT"});
    EXPECT_EQ(d->value(QStringLiteral("select cast(LASTCOST as varchar(20)) || '|' || iif(LASTCOSTDATE is null, 'none', 'dated') "
                                      "from ITEMMASTER where ITEMCODE = 'A'"))
                  .toString(),
              QStringLiteral("2.5000|dated"));
    move({.unit = "BOX", .qty = -1, .cost = 99.0, .source = "SALES", .type = "DELIVERY"});
    EXPECT_EQ(d->value(QStringLiteral("select first 1 cast(LASTCOST as varchar(20)) || '|' || cast(AVERAGECOST as varchar(20)) "
                                      "from INVENTORYTRANSACTIONS where INVENTORYQTY < 0 order by SYSUNIQUEID desc"))
                  .toString(),
              QStringLiteral("30.0000|30.0000"));
}

// A stock row written back by a screen keeps its quantities and last
// movement and stores the rest.
TEST_F(StockPathTest, OtherUpdatesKeepTheQuantities)
{
    move({.qty = 15, .cost = 2.0});
    d->exec(QStringLiteral("update INVENTORY set INVENTORYQTY = 99, ALLOCATEDQTY = 4, LASTADJUSTREFERENCE = 'Mine', "
                           "ITEMGRADE = 'G1' where ITEMCODE = 'A'"));
    EXPECT_EQ(d->value(QStringLiteral("select cast(INVENTORYQTY as integer) || '|' || cast(ALLOCATEDQTY as integer) || '|' || ITEMGRADE || '|' || "
                                      "LASTADJUSTREFERENCE from INVENTORY where ITEMCODE = 'A'"))
                  .toString(),
              QStringLiteral("15|0|G1|Test"));
}

// Picks on a delivery hold stock; shipping takes it with one row per pick;
// going back gives it back; a deleted pick releases what it held.
TEST_F(StockPathTest, DeliveriesHoldThenTakeTheStock)
{
    move({.qty = 15, .cost = 2.0});
    delivery(7);
    pick(*d, 7, QStringLiteral("A"), 3);
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|3|12"));
    EXPECT_EQ(itemFigures(QStringLiteral("A")), QStringLiteral("15|12|15"));
    EXPECT_EQ(movements(QStringLiteral("A")), 1);

    // The first pick moved the delivery to "InPicking"; saved again
    // unchanged, nothing moves.
    setStatus(7, QStringLiteral("InPicking"));
    EXPECT_EQ(movements(QStringLiteral("A")), 1);
    setStatus(7, QStringLiteral("Shipped"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("12|0|12"));
    EXPECT_EQ(itemFigures(QStringLiteral("A")), QStringLiteral("12|12|12"));
    EXPECT_EQ(d->column(QStringLiteral("select ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                       "cast(INVENTORYQTY as integer) || '|' || ORDERNUMBER || '|' || CUSTOMERORSUPPLIER from "
                                       "INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'SALES' order by SYSUNIQUEID")),
              QStringList{QStringLiteral("SALES|DELIVERY|Sales Delivery 7|-3|SO310|Harbour")});
    // Shipped and invoiced are both shipped: nothing moves between them.
    setStatus(7, QStringLiteral("Invoiced"));
    setStatus(7, QStringLiteral("Shipped"));
    EXPECT_EQ(movements(QStringLiteral("A")), 2);

    // A pick changed on the shipped delivery takes the difference.
    d->exec(QStringLiteral("update SALESDELLINESPICKED set PICKEDQTY = 4"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("11|0|11"));
    d->exec(QStringLiteral("update SALESDELLINESPICKED set PICKEDQTY = 3"));
    EXPECT_EQ(d->column(QStringLiteral("select ADJUSTTYPE || '|' || cast(INVENTORYQTY as integer) from INVENTORYTRANSACTIONS "
                                       "where ADJUSTSOURCE = 'SALES' order by SYSUNIQUEID")),
              (QStringList{QStringLiteral("DELIVERY|-3"), QStringLiteral("DELIVERY|-1"),
                           QStringLiteral("DELIVERY REVERSAL|1")}));

    setStatus(7, QStringLiteral("InPicking"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|3|12"));
    EXPECT_EQ(d->value(QStringLiteral("select first 1 ADJUSTTYPE || '|' || cast(INVENTORYQTY as integer) from INVENTORYTRANSACTIONS "
                                      "order by SYSUNIQUEID desc"))
                  .toString(),
              QStringLiteral("DELIVERY REVERSAL|3"));
    d->exec(QStringLiteral("delete from SALESDELLINESPICKED"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|0|15"));

    // A shipped delivery deleted gives its goods back and holds nothing.
    delivery(8);
    pick(*d, 8, QStringLiteral("A"), 5);
    setStatus(8, QStringLiteral("Shipped"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("10|0|10"));
    d->exec(QStringLiteral("delete from SALESDELIVERYHEADER where DELIVERYNO = 8"));
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|0|15"));
    EXPECT_EQ(itemFigures(QStringLiteral("A")), QStringLiteral("15|15|15"));
}

// A pick without a delivery (the picking screen) takes the goods at once;
// a serial pick without a place follows its serial; one serial cannot be
// held by two deliveries, nor picked by two workstations at once.
TEST_F(StockPathTest, PicksTakeOrHoldTheirStockOnce)
{
    move({.qty = 15, .cost = 2.0});
    move({.item = "SR", .location = "A2", .qty = 1, .cost = 5.0, .serial = "X"});
    delivery(1);
    delivery(2);
    pick(*d, QVariant(), QStringLiteral("A"), 2);
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("13|0|13"));
    EXPECT_EQ(d->value(QStringLiteral("select first 1 ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || ORDERNUMBER || '|' || "
                                      "CUSTOMERORSUPPLIER from INVENTORYTRANSACTIONS order by SYSUNIQUEID desc"))
                  .toString(),
              QStringLiteral("PICK|Sales Order SO310|SO310|Harbour"));
    pick(*d, QVariant(), QStringLiteral("A"), -2);
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|0|15"));
    EXPECT_EQ(d->value(QStringLiteral("select first 1 ADJUSTTYPE from INVENTORYTRANSACTIONS order by SYSUNIQUEID desc"))
                  .toString(),
              QStringLiteral("PICK REVERSAL"));
    // Another item's pick without a place moves nothing.
    pick(*d, QVariant(), QStringLiteral("A"), 4, QVariant(), QString());
    EXPECT_EQ(stockAt(QStringLiteral("A")), QStringLiteral("15|0|15"));

    pick(*d, 1, QStringLiteral("SR"), 1, QStringLiteral("X"), QString());
    EXPECT_EQ(stockAt(QStringLiteral("SR"), QStringLiteral("A2")), QStringLiteral("1|1|0"));
    EXPECT_EQ(refusal([&] { pick(*d, 2, QStringLiteral("SR"), 1, QStringLiteral("X"), QStringLiteral("A2")); }),
              QStringLiteral("Item Code SR with Serial No X is not in stock"));
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from SALESDELLINESPICKED where DELIVERYNO = 2")).toInt(), 0);
    d->exec(QStringLiteral("delete from SALESDELLINESPICKED where DELIVERYNO = 1"));
    d->commit();

    // Two workstations at once: the second waits on nothing and writes
    // nothing; one pick stays.
    TestDb other(path);
    pick(*d, 1, QStringLiteral("SR"), 1, QStringLiteral("X"), QStringLiteral("A2"));
    EXPECT_FALSE(refusal([&] { pick(other, 2, QStringLiteral("SR"), 1, QStringLiteral("X"), QStringLiteral("A2")); })
                     .isEmpty());
    d->commit();
    other.commit();
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from SALESDELLINESPICKED where LINECODE = 'SR'")).toInt(), 1);
    EXPECT_EQ(stockAt(QStringLiteral("SR"), QStringLiteral("A2")), QStringLiteral("1|1|0"));
}

} // namespace
