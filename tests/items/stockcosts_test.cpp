// The stock, place and cost look-ups of order and stock lines: quantities
// of an item, a place and a serial number, the stock records of a place,
// the default places of an item, a site and an order header, reorder
// settings per site, costs by code type and cost method, kitset
// availability, and the small cost maintenance routines.
#include "itemstest.h"

#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

namespace {

const QString bolt = QStringLiteral("BOLT-M8");

class StockCostsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ONHANDQTY, AVAILABLEQTY, FREEQTY, LASTCOST, "
                 "AVERAGECOST, STANDARDCOST, REORDERLEVEL, REORDERQTY, REORDERMULTIPLE, LEADTIME, PRIMARYSUPPLIER, "
                 "DEFAULTRECEIPTLOCATION) values ('BOLT-M8', 'EA', 12, 9, 7, 2, 2.5, 3, 20, 100, 10, 7, 'ACME', 'R1')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, AVAILABLEQTY, AVERAGECOST) "
                 "values ('NUT-M8', 'EA', 10, 0.5)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('SER-1', 'EA')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 12)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'PAIR', 2)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'BOX', 10)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'BAG', 0)",
                 "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, AVAILABLEQTY, FREEQTY, REORDERLEVEL, "
                 "REORDERQTY, REORDERMULTIPLE, LEADTIME, PRIMARYSUPPLIER, LASTCOST, AVERAGECOST) "
                 "values ('BOLT-M8', 'NORTH', 5, 4, 3, 10, 50, 5, 4, 'NORTHCO', 2.2, 2.75)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'NORTH')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 // Stock rows; EAST is no warehouse of a site.
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY) values (101, 'BOLT-M8', 'EAST', 'A1', 'BOX', 1)",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY) values (102, 'BOLT-M8', 'MAIN', 'A1', 'EA', 4)",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY, BATCHNO) values (103, 'BOLT-M8', 'MAIN', 'A1', 'EA', 3, 'B1')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY) values (104, 'BOLT-M8', 'MAIN', 'A2', 'PAIR', 2)",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY, BATCHNO) values (105, 'BOLT-M8', 'MAIN', 'A2', 'EA', 0, 'B2')",
                 // SN-9: an emptied row first, then held twice.
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY, SERIALNO) values (201, 'SER-1', 'OLD', 'Z0', 'EA', 0, 'SN-9')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY, SERIALNO) values (202, 'SER-1', 'MAIN', 'A1', 'EA', 1, 'SN-9')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                 "INVENTORYQTY, SERIALNO) values (203, 'SER-1', 'MAIN', 'A2', 'EA', 1, 'SN-9')",
             })
            exec(QString::fromLatin1(sql));
    }

    static int executed() { return int(core::companyDatabase().statementCounts().executed); }
    template <typename F>
    static int statementsOf(F &&Work)
    {
        const int before = executed();
        Work();
        return executed() - before;
    }
};

TEST_F(StockCostsTest, StockQuantitiesComeFromTheItemOrItsSiteRow)
{
    QString onHandText, unit, availableText;
    double onHand = -1, free = -1;
    // A blank site reads the item row.
    ASSERT_TRUE(items::GetItemStockQuantities(bolt, true, QStringLiteral("  "), onHandText, unit, onHand,
                                              availableText, free));
    EXPECT_DOUBLE_EQ(onHand, 12);
    EXPECT_DOUBLE_EQ(onHandText.toDouble(), 12);
    EXPECT_DOUBLE_EQ(availableText.toDouble(), 9);
    EXPECT_DOUBLE_EQ(free, 7);
    EXPECT_EQ(unit, QStringLiteral("EA"));

    // The site's figures, the unit from the item; one statement.
    unit.clear();
    EXPECT_EQ(statementsOf([&] {
                  EXPECT_TRUE(items::GetItemStockQuantities(bolt, true, QStringLiteral("NORTH"), onHandText, unit,
                                                            onHand, availableText, free));
              }),
              1);
    EXPECT_DOUBLE_EQ(onHand, 5);
    EXPECT_DOUBLE_EQ(onHandText.toDouble(), 5);
    EXPECT_DOUBLE_EQ(availableText.toDouble(), 4);
    EXPECT_DOUBLE_EQ(free, 3);
    EXPECT_EQ(unit, QStringLiteral("EA"));

    // No site row: false, and nothing is touched.
    onHandText = unit = availableText = QStringLiteral("untouched");
    onHand = free = -1;
    EXPECT_FALSE(items::GetItemStockQuantities(bolt, true, QStringLiteral("SOUTH"), onHandText, unit, onHand,
                                               availableText, free));
    EXPECT_FALSE(items::GetItemStockQuantities(QStringLiteral("NOPE"), false, QString(), onHandText, unit, onHand,
                                               availableText, free));
    EXPECT_EQ(onHandText + unit + availableText, QStringLiteral("untoucheduntoucheduntouched"));
    EXPECT_DOUBLE_EQ(onHand, -1);
    EXPECT_DOUBLE_EQ(free, -1);
}

TEST_F(StockCostsTest, PlaceAndSerialQuantities)
{
    EXPECT_DOUBLE_EQ(items::GetLocationInventoryQty(bolt, QStringLiteral("EA"), QStringLiteral("MAIN"),
                                                    QStringLiteral("A1")),
                     7);
    EXPECT_DOUBLE_EQ(items::GetLocationInventoryQty(bolt, QStringLiteral("BOX"), QStringLiteral("MAIN"),
                                                    QStringLiteral("A1")),
                     0);
    const QString sn = QStringLiteral("SN-9");
    EXPECT_DOUBLE_EQ(items::GetSerialInventoryQty(QStringLiteral("SER-1"), sn), 2);
    EXPECT_DOUBLE_EQ(items::GetSerialInventoryQty(QStringLiteral("SER-1"), QStringLiteral("SN-0")), 0);

    // The first row that still holds it, not the emptied one.
    QString warehouse, location;
    EXPECT_TRUE(items::GetSerialLocation(QStringLiteral("SER-1"), sn, warehouse, location));
    EXPECT_EQ(warehouse + QLatin1Char('/') + location, QStringLiteral("MAIN/A1"));
    warehouse = location = QStringLiteral("untouched");
    EXPECT_FALSE(items::GetSerialLocation(QStringLiteral("SER-1"), QStringLiteral("SN-0"), warehouse, location));
    EXPECT_EQ(warehouse + location, QStringLiteral("untoucheduntouched"));
}

TEST_F(StockCostsTest, StockRecordsOfThePlacesGiven)
{
    struct Case {
        const char *warehouse, *location;
        int count;
        qint64 id;
        const char *unit;
    };
    for (const Case &c : {
             Case{"MAIN", "A1", 2, 102, "EA"},
             Case{"MAIN", "", 2, 102, "EA"},  // three rows in MAIN
             Case{"EAST", " ", 1, 101, "BOX"}, // warehouse only
             Case{"", "A2", 2, 104, "PAIR"},   // location only
             Case{"", "A1", 2, 101, "BOX"},    // location only, whatever the warehouse
             Case{"", "", 2, 101, "BOX"},      // the item alone
             Case{"EAST", "A2", 0, 0, ""},
         }) {
        SCOPED_TRACE(std::string(c.warehouse) + "/" + c.location);
        const QString warehouse = QString::fromLatin1(c.warehouse), location = QString::fromLatin1(c.location);
        EXPECT_EQ(items::CountInventoryRecords(bolt, warehouse, location), c.count);
        QString unit = QStringLiteral("untouched");
        EXPECT_EQ(items::GetInventoryUnit(bolt, warehouse, location, unit), c.id);
        EXPECT_EQ(unit, QString::fromLatin1(c.unit));
    }
    QString unit = QStringLiteral("untouched");
    EXPECT_EQ(items::GetInventoryUnit(QStringLiteral("NOPE"), QString(), QString(), unit), 0);
    EXPECT_TRUE(unit.isEmpty());
}

TEST_F(StockCostsTest, StockTheDatabaseWorksOut)
{
    // Planning counts the site's warehouses in the stock unit: 4 + 3 + 2
    // pairs; every warehouse adds the box of 12 in EAST.
    EXPECT_DOUBLE_EQ(items::GetQtyOnHandForMRPBySite(bolt, QStringLiteral("NORTH"), true), 11);
    EXPECT_DOUBLE_EQ(items::GetQtyOnHandForMRPBySite(bolt, QStringLiteral("NORTH"), false), 23);
    EXPECT_DOUBLE_EQ(items::GetQtyOnHandForMRPBySite(bolt, QStringLiteral("SOUTH"), true), 0);
    // One batch holds stock; the emptied one is no pack.
    EXPECT_DOUBLE_EQ(items::GetOnHandQtyForPackSize(bolt), 1);
    EXPECT_DOUBLE_EQ(items::GetBatchOnHandForPackSize(bolt), 1);

    EXPECT_DOUBLE_EQ(items::GetFreeStockQty(QStringLiteral("Sales"), bolt, true, QStringLiteral("NORTH"), 1,
                                            QDate(2026, 12, 1), QDate(2026, 12, 9)),
                     3);
    EXPECT_DOUBLE_EQ(items::GetFreeStockQty(QStringLiteral("Job"), bolt, false, QStringLiteral("NORTH"), 1,
                                            QDate(2026, 12, 1), QDate(2026, 12, 9)),
                     7);
    EXPECT_DOUBLE_EQ(items::GetFreeStockQty(QStringLiteral("Sales"), QStringLiteral("NOPE"), false, QString(), 1,
                                            QDate(2026, 12, 1), QDate(2026, 12, 9)),
                     0);

    QString opening, out, in, closing;
    items::GetRentalSummary(bolt, true, QStringLiteral("NORTH"), QDateTime(QDate(2026, 1, 1), QTime(8, 0)),
                            QDateTime(QDate(2026, 1, 31), QTime(17, 0)), opening, out, in, closing);
    EXPECT_EQ(QStringList({opening, out, in, closing}).join(QLatin1Char(' ')), QStringLiteral("5 0 0 5"));
    items::GetRentalSummary(bolt, false, QStringLiteral("NORTH"), QDateTime(QDate(2026, 1, 1), QTime(8, 0)),
                            QDateTime(QDate(2026, 1, 31), QTime(17, 0)), opening, out, in, closing);
    EXPECT_EQ(QStringList({opening, out, in, closing}).join(QLatin1Char(' ')), QStringLiteral("12 0 0 12"));

    EXPECT_FALSE(items::IsFreeStockDateBased());
    for (const char *word : {"By Order Date", "By Required Date"}) {
        exec(QStringLiteral("update ITEMRULES set FREESTOCKDATETYPE = :W"),
             {{QStringLiteral("W"), QString::fromLatin1(word)}});
        EXPECT_TRUE(items::IsFreeStockDateBased()) << word;
    }
    exec(QStringLiteral("update ITEMRULES set FREESTOCKDATETYPE = 'Today'"));
    EXPECT_FALSE(items::IsFreeStockDateBased());
}

TEST_F(StockCostsTest, KitsetsAvailableFromTheirComponents)
{
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT-1', 10, 'Item Code', 'BOLT-M8', 'EA', 2)"));
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT-1', 20, 'Item Code', 'NUT-M8', 'EA', 3)"));
    // A descriptor is not stocked and limits nothing.
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) "
                        "values ('KIT-1', 30, 'Descriptor Code', 'FREIGHT', 'EA', 1)"));
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT-2', 10, 'Item Code', 'NOPE', 'EA', 1)"));
    EXPECT_EQ(items::GetKitsetAvailableQty(QStringLiteral("KIT-1")), 3);
    EXPECT_EQ(items::GetKitsetAvailableQty(QStringLiteral("KIT-2")), 0);
    EXPECT_EQ(items::GetKitsetAvailableQty(QStringLiteral("KIT-0")), 0);
    // Stock below nothing makes no negative kits.
    exec(QStringLiteral("update ITEMMASTER set AVAILABLEQTY = -4 where ITEMCODE = 'NUT-M8'"));
    EXPECT_EQ(items::GetKitsetAvailableQty(QStringLiteral("KIT-1")), 0);
}

// A component counted in another unit of its item needs that unit's
// factor of the item's stock: 24 EA available make 2 kits of 1 BOX (12).
TEST_F(StockCostsTest, KitsetsCountTheirComponentsInTheItemsUnit)
{
    exec(QStringLiteral("update ITEMMASTER set AVAILABLEQTY = 24 where ITEMCODE = 'BOLT-M8'"));
    const struct {
        const char *code, *unit, *qty;
        int kits;
    } cases[] = {
        {"BOLT-M8", "BOX", "1", 2},   // 12 each
        {"BOLT-M8", "PAIR", "5", 2},  // 10 each
        {"BOLT-M8", "EA", "5", 4},    // the stock unit
        {"BOLT-M8", "BOX", "0.5", 4}, // 6 each
        {"NUT-M8", "BOX", "1", 1},    // 10 of 10
        {"NUT-M8", "BAG", "3", 3},    // a factor of 0 counts as the stock unit
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString kit = QStringLiteral("KIT-U%1").arg(++n);
        exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                            "COMPONENTUNIT, COMPONENTQUANTITY) values ('%1', 10, 'Item Code', '%2', '%3', %4)")
                 .arg(kit, QLatin1String(c.code), QLatin1String(c.unit), QLatin1String(c.qty)));
        EXPECT_EQ(items::GetKitsetAvailableQty(kit), c.kits) << c.code << " " << c.qty << " " << c.unit;
    }
}

TEST_F(StockCostsTest, DefaultPlacesOfAnItem)
{
    QString warehouse, location;
    items::GetItemDefaultWarehouse(bolt, true, warehouse);
    EXPECT_EQ(warehouse, QStringLiteral("MAIN"));
    items::GetItemDefaultLocation(bolt, QStringLiteral("MAIN"), true, location);
    EXPECT_EQ(location, QStringLiteral("A1"));
    // The item's own default wins, found in any case of its code.
    items::GetItemDefaultLocation(QStringLiteral("bolt-m8"), QStringLiteral("MAIN"), false, location);
    EXPECT_EQ(location, QStringLiteral("R1"));
    EXPECT_TRUE(items::HasSingleWarehouseAndLocation());

    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('WH2', 'SOUTH')"));
    items::GetItemDefaultWarehouse(bolt, true, warehouse);
    EXPECT_TRUE(warehouse.isEmpty());
    // A warehouse without a location gives none.
    items::GetItemDefaultLocation(bolt, QStringLiteral("WH2"), true, location);
    EXPECT_TRUE(location.isEmpty());
    EXPECT_FALSE(items::HasSingleWarehouseAndLocation());
}

TEST_F(StockCostsTest, PlacesOfASiteAndOfAnOrder)
{
    exec(QStringLiteral("insert into ITEMSITEDEFAULTS (SYSUNIQUEID, ITEMCODE, SITENAME, ORDERCLASS, "
                        "DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION, DEFAULTRECEIPTWHOUSE) "
                        "values (301, 'BOLT-M8', 'NORTH', 'Sales', 'NW', 'NL', 'NRW')"));
    exec(QStringLiteral("insert into ITEMSITEDEFAULTS (SYSUNIQUEID, ITEMCODE, SITENAME, ORDERCLASS, "
                        "DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION, DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION) "
                        "values (302, 'BOLT-M8', 'NORTH', 'Purchasing', 'PW', 'PL', 'PRW', 'PRL')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, "
                        "DEFAULTISSUELOCATION) values ('SO1', 1, 'WH2', 'B3')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, "
                        "DEFAULTISSUELOCATION) values ('J1', 0, 'JW', 'JL')"));
    exec(QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, "
                        "DEFAULTISSUELOCATION, DEFAULTRECEIPTWAREHOUSE, DEFAULTRECEIPTLOCATION) "
                        "values ('AO1', 1, 'AW', 'AL', 'ARW', 'ARL')"));

    QString iw, il, rw, rl;
    auto places = [&] { return QStringList({iw, il, rw, rl}).join(QLatin1Char('/')); };
    // Each context its order class; a blank place of the site row is the
    // item's; "Inventory" the site's first row.
    struct Context {
        const char *word, *expected;
    };
    for (const Context &c : {Context{"Sales", "NW/NL/NRW/R1"}, Context{"Purchases", "PW/PL/PRW/PRL"},
                             Context{"Inventory", "NW/NL/NRW/R1"}, Context{"Assemblies", "///R1"}}) {
        items::GetItemSiteWarehouseLocation(bolt, QStringLiteral("NORTH"), QString::fromLatin1(c.word), iw, il, rw,
                                            rl);
        EXPECT_EQ(places(), QString::fromLatin1(c.expected)) << c.word;
    }
    items::GetItemSiteWarehouseLocation(bolt, QStringLiteral("SOUTH"), QStringLiteral("Sales"), iw, il, rw, rl);
    EXPECT_EQ(places(), QStringLiteral("///R1"));

    // A line of an order: the header's issue places when it overrides.
    items::GetItemSiteWarehouseLocationForOrder(bolt, QStringLiteral("NORTH"), QStringLiteral("Sales"),
                                                QStringLiteral("SO1"), iw, il, rw, rl);
    EXPECT_EQ(places(), QStringLiteral("WH2/B3/NRW/R1"));
    items::GetItemSiteWarehouseLocationForOrder(bolt, QStringLiteral("NORTH"), QStringLiteral("Job"),
                                                QStringLiteral("J1"), iw, il, rw, rl);
    EXPECT_EQ(places(), QStringLiteral("///R1"));
    items::GetItemSiteWarehouseLocationForOrder(bolt, QStringLiteral("NORTH"), QStringLiteral("Assembly"),
                                                QStringLiteral("AO1"), iw, il, rw, rl);
    EXPECT_EQ(places(), QStringLiteral("AW/AL/ARW/ARL"));

    // The header's own settings.
    iw = il = rw = rl = QStringLiteral("x");
    EXPECT_TRUE(items::GetOrderDefaultLocations(QStringLiteral("Sales"), QStringLiteral("SO1"), iw, il, rw, rl));
    EXPECT_EQ(places(), QStringLiteral("WH2/B3/x/x"));
    EXPECT_FALSE(items::GetOrderDefaultLocations(QStringLiteral("Job"), QStringLiteral("J1"), iw, il, rw, rl));
    EXPECT_EQ(places(), QStringLiteral("JW/JL/x/x"));
    EXPECT_TRUE(items::GetOrderDefaultLocations(QStringLiteral("Assembly"), QStringLiteral("AO1"), iw, il, rw, rl));
    EXPECT_EQ(places(), QStringLiteral("AW/AL/ARW/ARL"));
    rw = rl = QStringLiteral("x");
    EXPECT_FALSE(items::GetOrderDefaultLocations(QStringLiteral("Sales"), QStringLiteral("NOPE"), iw, il, rw, rl));
    EXPECT_EQ(places(), QStringLiteral("//x/x"));
    EXPECT_FALSE(items::GetOrderDefaultLocations(QStringLiteral("Assembly"), QStringLiteral("NOPE"), iw, il, rw, rl));
    EXPECT_EQ(places(), QStringLiteral("///"));

    // Another kind: false, untouched, and no statement.
    iw = il = rw = rl = QStringLiteral("x");
    for (const char *kind : {"Purchase", "sales", "SALESHEADER where 1=1 --"}) {
        EXPECT_EQ(statementsOf([&] {
                      EXPECT_FALSE(items::GetOrderDefaultLocations(QString::fromLatin1(kind), QStringLiteral("SO1"),
                                                                   iw, il, rw, rl));
                      items::GetItemSiteWarehouseLocationForOrder(bolt, QStringLiteral("NORTH"),
                                                                  QString::fromLatin1(kind), QStringLiteral("SO1"),
                                                                  iw, il, rw, rl);
                  }),
                  0)
            << kind;
        EXPECT_EQ(places(), QStringLiteral("x/x/x/x"));
    }

    // The receiving side of a transfer.
    items::GetItemDefaultReceiptWarehouse(bolt, rw, rl);
    EXPECT_EQ(rw + QLatin1Char('/') + rl, QStringLiteral("NRW/"));
    items::GetItemDefaultReceiptLocation(bolt, QStringLiteral("PRW"), rl);
    EXPECT_EQ(rl, QStringLiteral("PRL"));
    items::GetItemDefaultReceiptWarehouse(QStringLiteral("NOPE"), rw, rl);
    items::GetItemDefaultReceiptLocation(bolt, QStringLiteral("NOWH"), il);
    EXPECT_EQ(rw + rl + il, QString());
}

TEST_F(StockCostsTest, ReorderSettingsPerSite)
{
    struct Case {
        bool bySite;
        const char *item, *site;
        double level, qty, multiple;
        int lead;
        const char *supplier;
    };
    for (const Case &c : {
             Case{true, "BOLT-M8", "NORTH", 10, 50, 5, 4, "NORTHCO"},
             Case{false, "BOLT-M8", "NORTH", 20, 100, 10, 7, "ACME"},
             Case{true, "BOLT-M8", "SOUTH", 20, 100, 10, 7, "ACME"},
             Case{true, "BOLT-M8", " ", 20, 100, 10, 7, "ACME"},
             Case{true, "NOPE", "NORTH", 0, 0, 0, 0, ""},
         }) {
        SCOPED_TRACE(std::string(c.item) + "@" + c.site);
        const QString item = QString::fromLatin1(c.item), site = QString::fromLatin1(c.site);
        double level = -1, qty = -1, multiple = -1;
        items::GetItemReorderSettings(c.bySite, item, site, level, qty, multiple);
        EXPECT_DOUBLE_EQ(level, c.level);
        EXPECT_DOUBLE_EQ(qty, c.qty);
        EXPECT_DOUBLE_EQ(multiple, c.multiple);
        EXPECT_EQ(items::GetItemLeadTime(c.bySite, item, site), c.lead);
        QString supplier = QStringLiteral("untouched");
        items::GetItemPrimarySupplier(c.bySite, item, site, supplier);
        EXPECT_EQ(supplier, QString::fromLatin1(c.supplier));
    }
}

class LineCostsTest : public StockCostsTest {
protected:
    void SetUp() override
    {
        StockCostsTest::SetUp();
        for (const char *sql : {
                 "update JOBRULES set PLANNEDITEMCOSTMETHOD = 'Average', PLANNEDDESCRIPTORCOSTMETHOD = 'Standard', "
                 "PLANNEDLABOURCOSTMETHOD = 'Standard', PLANNEDKITSETCOSTMETHOD = 'Calculated', "
                 "PLANNEDTASKBILLCOSTMETHOD = 'Calculated'",
                 "update ASSEMBLYRULES set PLANNEDITEMCOSTMETHOD = 'Standard', PLANNEDDESCRIPTORCOSTMETHOD = 'Last'",
                 "update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Average', DESCRIPTORCOSTMETHOD = 'Last'",
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, LASTCOST, STANDARDCOST, AVERAGECOST, STDBUYPRICE) "
                 "values ('FREIGHT', 4, 5, 4.5, 6)",
                 "insert into LABOURMASTER (LABOURCODE, STANDARDCOST) values ('WELD', 40)",
                 "insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, "
                 "COMPONENTQUANTITY) values ('KIT-1', 10, 'Item Code', 'BOLT-M8', 'EA', 2)",
                 "insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, "
                 "COMPONENTQUANTITY) values ('KIT-1', 20, 'Item Code', 'NUT-M8', 'BOX', 3)",
                 "insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, "
                 "COMPONENTQUANTITY) values ('KIT-1', 30, 'Descriptor Code', 'FREIGHT', 'EA', 1)",
                 "insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, "
                 "COMPONENTQUANTITY) values ('KIT-2', 10, 'Item Code', 'NUT-M8', 'BAG', 4)",
                 "insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                 "COMPONENTUNIT, COMPONENTQUANTITY) values ('TB-1', 10, 'Labour Code', 'WELD', 'HR', 2)",
                 "insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                 "COMPONENTUNIT, COMPONENTQUANTITY) values ('TB-1', 20, 'Item Code', 'BOLT-M8', 'BOX', 1)",
                 "insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                 "COMPONENTUNIT, COMPONENTQUANTITY, LINKEDCATALOGUENAME) "
                 "values ('TB-1', 30, 'Catalogue Code', 'CAT-9', 'EA', 5, 'PARTS')",
             })
            exec(QString::fromLatin1(sql));
    }

    static double jobCost(const char *type, const char *code, const char *unit, const char *site, const char *method)
    {
        return items::GetJobLineCost(QString::fromLatin1(type), QString::fromLatin1(code), QString::fromLatin1(unit),
                                     QString::fromLatin1(site), QString::fromLatin1(method))
            .toDouble();
    }
};

TEST_F(LineCostsTest, JobLineCostsByCodeTypeMethodAndUnit)
{
    // The job rules' average cost, per line unit: a box of 12.
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "BOX", "", ""), 30);
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "EA", "", ""), 2.5);
    EXPECT_DOUBLE_EQ(jobCost("item code", "BOLT-M8", "EA", "", ""), 2.5);
    // The rules' methods, the cost and the unit: three; a given method
    // runs no GET_JOB_COSTMETHODS.
    double cost = 0;
    EXPECT_EQ(statementsOf([&] { cost = jobCost("Item Code", "BOLT-M8", "BOX", "", ""); }), 3);
    EXPECT_EQ(statementsOf([&] { cost = jobCost("Item Code", "BOLT-M8", "BOX", "", "Standard"); }), 2);
    EXPECT_DOUBLE_EQ(cost, 36);

    // Only items cost by site, and only while costs are kept by site.
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "EA", "NORTH", ""), 2.5);
    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 1"));
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "EA", "NORTH", ""), 2.75);
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "EA", "SOUTH", ""), 2.5);
    for (const char *site : {"", "NORTH", "SOUTH"}) {
        EXPECT_DOUBLE_EQ(jobCost("Descriptor Code", "FREIGHT", "EA", site, ""), 5) << site;
        EXPECT_DOUBLE_EQ(jobCost("Descriptor Code", "FREIGHT", "EA", site, "Buy Price"), 6) << site;
        EXPECT_DOUBLE_EQ(jobCost("Labour Code", "WELD", "HR", site, ""), 40) << site;
    }

    // Kitsets and task bills: their components' costs times quantities.
    // KIT-1: 2 x 2.5, 3 boxes of 10 nuts at 0.5, the freight's last cost 4.
    EXPECT_DOUBLE_EQ(jobCost("Kitset Code", "KIT-1", "EA", "", ""), 24);
    EXPECT_DOUBLE_EQ(jobCost("Kitset Code", "KIT-1", "EA", "", "Standard"), 2 * 3 + 0 + 5);
    // A unit whose factor is 0 leaves the nut's cost as it is: 4 x 0.5.
    EXPECT_DOUBLE_EQ(jobCost("Kitset Code", "KIT-2", "EA", "", ""), 2);
    EXPECT_DOUBLE_EQ(jobCost("Kitset Code", "KIT-0", "EA", "", ""), 0);
    // TB-1: 2 hours at 40, a box at 30, the catalogue part 0.
    EXPECT_DOUBLE_EQ(jobCost("Task Bill Code", "TB-1", "EA", "", ""), 110);

    // Codes the routine does not serve cost 0 and run nothing.
    for (const char *type : {"Catalogue Code", "Kitset", ""})
        EXPECT_EQ(statementsOf([&] { EXPECT_DOUBLE_EQ(jobCost(type, "CAT-9", "EA", "", ""), 0); }), 0) << type;
    // Unknown codes cost 0.
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "NOPE", "EA", "", ""), 0);
    EXPECT_DOUBLE_EQ(jobCost("Item Code", "BOLT-M8", "EA", "", "Cheapest"), 0);
}

TEST_F(LineCostsTest, AssemblyAndActualCosts)
{
    auto assembly = [](const char *type, const char *code, const char *method) {
        return items::GetAssemblyCostByCodeType(QString::fromLatin1(type), QString::fromLatin1(code), QString(),
                                                QString::fromLatin1(method))
            .toDouble();
    };
    auto actual = [](const char *type, const char *code, const char *site) {
        return items::GetActualCostByCodeType(QString::fromLatin1(type), QString::fromLatin1(code),
                                              QString::fromLatin1(site), QString())
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(assembly("Item Code", "BOLT-M8", ""), 3);
    EXPECT_DOUBLE_EQ(assembly("Item Code", "BOLT-M8", "Last"), 2);
    EXPECT_DOUBLE_EQ(assembly("Descriptor Code", "FREIGHT", ""), 4);
    EXPECT_DOUBLE_EQ(assembly("Labour Code", "WELD", ""), 40);
    EXPECT_DOUBLE_EQ(actual("Item Code", "BOLT-M8", ""), 2.5);
    EXPECT_DOUBLE_EQ(actual("Descriptor Code", "FREIGHT", ""), 4);
    // No unit conversion, no kitsets or task bills.
    for (const char *type : {"Kitset Code", "Task Bill Code", "Catalogue Code"}) {
        EXPECT_EQ(statementsOf([&] {
                      EXPECT_DOUBLE_EQ(assembly(type, "KIT-1", ""), 0);
                      EXPECT_DOUBLE_EQ(actual(type, "KIT-1", ""), 0);
                  }),
                  0)
            << type;
    }

    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 1"));
    auto system = [](const char *type, const char *code, const char *site) {
        return items::GetSystemActualCostBySite(QString::fromLatin1(type), QString::fromLatin1(code),
                                                QString::fromLatin1(site))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(system("Item Code", "BOLT-M8", "NORTH"), 2.75);
    EXPECT_DOUBLE_EQ(system("Item Code", "BOLT-M8", "SOUTH"), 2.5);
    EXPECT_DOUBLE_EQ(system("Descriptor Code", "FREIGHT", "NORTH"), 4);
    EXPECT_DOUBLE_EQ(system("Labour Code", "WELD", "NORTH"), 0);
    EXPECT_DOUBLE_EQ(items::GetItemCostBySite(bolt, QStringLiteral("NORTH"), QStringLiteral("Last")).toDouble(), 2.2);
    EXPECT_DOUBLE_EQ(items::GetItemCostBySite(bolt, QStringLiteral("NORTH"), QStringLiteral("Standard")).toDouble(), 0);
    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 0"));
    EXPECT_DOUBLE_EQ(items::GetItemCostBySite(bolt, QStringLiteral("NORTH"), QStringLiteral("Last")).toDouble(), 2);
}

TEST_F(LineCostsTest, EmployeeHourlyCosts)
{
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEHOURLYCOST) "
                        "values ('Ana Ruiz', 'Employee', 40)"));
    exec(QStringLiteral("insert into EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) "
                        "values ('Ana Ruiz', 'WELD', 50.1)"));
    exec(QStringLiteral("insert into EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) "
                        "values ('Ana Ruiz', 'SAND', 0)"));
    exec(QStringLiteral("insert into EMPLOYEERATESCALES (RATESCALE, RATEFACTOR) values ('OT', 1.5)"));
    exec(QStringLiteral("insert into EMPLOYEERATESCALES (RATESCALE, RATEFACTOR) values ('NONE', 0)"));
    struct Case {
        const char *employee, *scale, *labour;
        double cost;
    };
    for (const Case &c : {
             Case{"Ana Ruiz", "OT", "WELD", 50.1},
             Case{"Ana Ruiz", "OT", "PAINT", 60},
             Case{"Ana Ruiz", "OT", "SAND", 60}, // a total of 0 is no cost
             Case{"Ana Ruiz", "", "PAINT", 40},
             Case{"Ana Ruiz", "NONE", "PAINT", 40}, // a factor of 0 leaves the cost
             Case{"Ana Ruiz", "NOSCALE", "PAINT", 40},
             Case{"Nobody", "OT", "PAINT", 0},
         }) {
        EXPECT_DOUBLE_EQ(items::GetEmployeeHourlyCost(QString::fromLatin1(c.employee), QString::fromLatin1(c.scale),
                                                      QString::fromLatin1(c.labour))
                             .toDouble(),
                         c.cost)
            << c.employee << "/" << c.scale << "/" << c.labour;
    }
}

TEST_F(StockCostsTest, CostMaintenanceRuns)
{
    EXPECT_FALSE(items::IsCostRollupInProgress());
    // The newest roll-up counts (the database stamps SYSDATECREATED).
    exec(QStringLiteral("insert into BOMCOSTROLLUP (ROLLUPSTATUS) values ('In Progress')"));
    EXPECT_TRUE(items::IsCostRollupInProgress());
    exec(QStringLiteral("insert into BOMCOSTROLLUP (ROLLUPSTATUS) values ('InProgress')"));
    EXPECT_FALSE(items::IsCostRollupInProgress());
    exec(QStringLiteral("insert into BOMCOSTROLLUP (ROLLUPSTATUS) values ('Completed')"));
    EXPECT_FALSE(items::IsCostRollupInProgress());

    // Costs on the item: not while they are kept by site and it has site rows.
    EXPECT_TRUE(items::CanEditItemCosts(bolt));
    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 1"));
    EXPECT_FALSE(items::CanEditItemCosts(bolt));
    EXPECT_TRUE(items::CanEditItemCosts(QStringLiteral("NUT-M8")));
    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 0"));
    EXPECT_TRUE(items::CanEditItemCosts(bolt));
}

TEST_F(StockCostsTest, CostingBatchLinesGoAtOnceOrWithTheCallersUnit)
{
    for (int batch : {7, 7, 8})
        exec(QStringLiteral("insert into COSTINGBATCHUPDATELINES (COSTINGBATCHNO, LINECODE) values (:B, 'BOLT-M8')"),
             {{QStringLiteral("B"), batch}});
    auto lines = [this](int batch) {
        return committed(QStringLiteral("select count(*) from COSTINGBATCHUPDATELINES where COSTINGBATCHNO = :B"),
                         {{QStringLiteral("B"), batch}})
            .toInt();
    };
    items::DeleteCostingBatchLines(7);
    EXPECT_EQ(lines(7), 0);
    EXPECT_EQ(lines(8), 1);

    // Inside the caller's unit it commits nothing of its own: the caller's
    // rollback keeps the line.
    {
        db::UnitOfWork unit(core::companyWriteTransaction());
        items::DeleteCostingBatchLines(8);
        EXPECT_EQ(lines(8), 1);
        unit.rollback();
    }
    EXPECT_EQ(lines(8), 1);
    {
        db::UnitOfWork unit(core::companyWriteTransaction());
        items::DeleteCostingBatchLines(8);
        unit.commit();
    }
    EXPECT_EQ(lines(8), 0);
}

// The order availability run without a run's settings clears nothing it
// does not own and says nothing: there is no run to fill.
TEST_F(StockCostsTest, OrderAvailabilityWithoutARunWritesNothing)
{
    items::GenerateOrderAvailability();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERAVAILABILITYORDERS")).toInt(), 0);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The wrappers of the later procedures bind their inputs in order and commit
// what the procedure writes: shown against test bodies.
TEST_F(StockCostsTest, WrappersOfLaterProceduresBindAndCommit)
{
    exec(QStringLiteral("create table TESTCALLS (CALLTEXT varchar(200))"));
    exec(QStringLiteral("alter procedure CREATE_ITEMSFORCOSTROLLUP (PASSEDROLLUPID bigint) as begin "
                        "insert into TESTCALLS values ('rollup ' || :PASSEDROLLUPID); end"));
    exec(QStringLiteral("alter procedure UPDATE_ROLLEDUPSTANDARDCOSTS (PASSEDROLLUPID bigint) as begin "
                        "insert into TESTCALLS values ('update ' || :PASSEDROLLUPID); end"));
    exec(QStringLiteral("alter procedure UPDATE_JOBLINEPRICES (THEORDERNUMBER varchar(15), THELEVEL varchar(20), "
                        "THELEVELVALUE varchar(50), THECOSTBASIS varchar(30), THEMARKUP double precision) as begin "
                        "insert into TESTCALLS values (:THEORDERNUMBER || '|' || :THELEVEL || '|' || :THELEVELVALUE "
                        "|| '|' || :THECOSTBASIS || '|' || cast(:THEMARKUP as numeric(9,2))); end"));
    exec(QStringLiteral("alter procedure ORDERAVAILABILITY_GENERATE as begin "
                        "insert into TESTCALLS values ('availability'); end"));
    items::CreateItemsForCostRollup(41);
    items::UpdateRolledUpStandardCosts(42);
    items::UpdateJobLinePrices(QStringLiteral("J7"), QStringLiteral("Analysis Code"), QStringLiteral("AC1"),
                               QStringLiteral("Standard"), 12.5);
    items::GenerateOrderAvailability();
    EXPECT_EQ(committed(QStringLiteral("select list(CALLTEXT, ';') from TESTCALLS")).toString(),
              QStringLiteral("rollup 41;update 42;J7|Analysis Code|AC1|Standard|12.50;availability"));
}

} // namespace
