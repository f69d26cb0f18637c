// The one posting path of stock: movement rows of INVENTORYTRANSACTIONS
// move the stock records and the item's on-hand quantity as they are
// written.
#include "schematestdb.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using schematest::TestDb;

namespace {

void move(TestDb &d, const char *location, const char *unit, double qty, const char *reference,
          const char *serial = nullptr)
{
    d.exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                          "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                          "LASTCOST, SERIALNO) values ('ADJUSTMENT', 'ADD', :R, current_date, 'W1', 'W', :L, :U, :Q, "
                          "1.25, :S)"),
           {{QStringLiteral("R"), QLatin1String(reference)},
            {QStringLiteral("L"), QLatin1String(location)},
            {QStringLiteral("U"), QLatin1String(unit)},
            {QStringLiteral("Q"), qty},
            {QStringLiteral("S"), serial ? QVariant(QLatin1String(serial)) : QVariant()}});
}

} // namespace

// Into one place the movements add up on one record (each unit and set of
// tracking values a record of its own, made at the warehouse's site with
// the first movement's cost); the latest names itself on it; the item's
// on-hand quantity counts a box as its 12 each, overall and at the site; a
// movement of 0 (an attribute change) makes no record.
TEST(StockPosting, MovementsMoveTheStockRecordsAndTheOnHandQuantity)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('W1', 'EA')"));
    d.exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('W1', 'EA', 1)"));
    d.exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('W1', 'BOX', 12)"));
    d.exec(QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME) values ('W1', 'North')"));
    d.exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W', 'North')"));
    d.exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W', 'L1')"));

    move(d, "L1", "EA", 10, "Receipt R1");
    move(d, "L1", "BOX", 2, "Receipt R2");
    move(d, "L1", "EA", -3, "Sale S1");
    move(d, "L2", "EA", 0, "Inventory Change");
    move(d, "L1", "EA", 5, "Receipt R3", "SN1");

    EXPECT_EQ(d.column(QStringLiteral(
                  "select SITENAME || '|' || LOCATIONCODE || '|' || INVENTORYUNIT || '|' || coalesce(SERIALNO, '') "
                  "|| '|' || cast(INVENTORYQTY as integer) || '|' || cast(LASTCOST as varchar(20)) || '|' || "
                  "LASTADJUSTREFERENCE from INVENTORY where ITEMCODE = 'W1' order by SYSUNIQUEID")),
              (QStringList{QStringLiteral("North|L1|EA||7|1.2500|Sale S1"),
                           QStringLiteral("North|L1|BOX||2|1.2500|Receipt R2"),
                           QStringLiteral("North|L1|EA|SN1|5|1.2500|Receipt R3")}));
    // 10 + 2 x 12 - 3 + 5
    EXPECT_EQ(d.value(QStringLiteral("select cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'W1'")).toInt(),
              36);
    EXPECT_EQ(d.value(QStringLiteral("select cast(ONHANDQTY as integer) from ITEMSITEMASTER where ITEMCODE = 'W1'"))
                  .toInt(),
              36);
    // With no demand or supply yet, all of it is available and free.
    for (const char *table : {"ITEMMASTER", "ITEMSITEMASTER"})
        EXPECT_EQ(d.value(QStringLiteral("select cast(AVAILABLEQTY as integer) || '|' || cast(FREEQTY as integer) "
                                         "from %1 where ITEMCODE = 'W1'")
                              .arg(QLatin1String(table)))
                      .toString(),
                  QStringLiteral("36|36"))
            << table;
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ITEMCODE = 'W1'")).toInt(), 5);
}
