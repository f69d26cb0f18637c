// The packing-container routines: containers added many at once get their
// identifiers and status from the database, the newest container, the
// latest hold status, and label records made per label.
#include "itemstest.h"

#include "items/itemservices.h"
#include "platform/db/dberror.h"

namespace {

// Exercises the container routines against a real database, with rows set up by plain SQL and
// results read back through committed queries, so a value the database fills in is checked as
// stored. One test follows containers from bulk insert to the newest-container lookup; the other
// covers hold status and label records for a container inserted by hand.
class PackingContainersTest : public itemstest::ItemsTest {};

TEST_F(PackingContainersTest, ContainersAddedAtOnceAndTheNewestOfThem)
{
    // With no containers yet, the lookup answers 0 rather than failing.
    EXPECT_EQ(items::GetLastPackingContainerID(), 0);
    // Only Pallet gets a type row here, so its identifiers must start with the PAL prefix.
    exec(QStringLiteral("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE, CONTAINERPREFIX, LABELREPORT) "
                        "values ('Pallet', 'PAL', 'Pallet Label')"));
    // A count of zero must leave the table empty.
    items::InsertPackingContainers(QStringLiteral("Pallet"), 0, QStringLiteral("none"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PACKINGCONTAINERS")).toInt(), 0);
    items::InsertPackingContainers(QStringLiteral("Pallet"), 5, QStringLiteral("Sales Delivery: 1001"));
    items::InsertPackingContainers(QStringLiteral("Carton"), 1, QString());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PACKINGCONTAINERS where CONTAINERTYPE = 'Pallet' "
                                       "and CONTAINERREFERENCE = 'Sales Delivery: 1001' and CONTAINERSTATUS = 'Empty' "
                                       "and CONTAINERID starting with 'PAL'"))
                  .toInt(),
              5);
    // Carton was given no type row above, yet its container still gets an identifier, one starting
    // with C.
    EXPECT_TRUE(committed(QStringLiteral("select CONTAINERID from PACKINGCONTAINERS where CONTAINERTYPE = 'Carton'"))
                    .toString()
                    .startsWith(QLatin1Char('C')));
    // The earlier lookup may have left the shared read transaction open, so it is committed before
    // the newest container is asked for.
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    // The Carton was added last, so its SYSUNIQUEID, not its CONTAINERID, is the answer.
    EXPECT_EQ(items::GetLastPackingContainerID(),
              committed(QStringLiteral("select SYSUNIQUEID from PACKINGCONTAINERS where CONTAINERTYPE = 'Carton'")).toDouble());
}

TEST_F(PackingContainersTest, HoldStatusAndLabelRecords)
{
    exec(QStringLiteral("insert into PACKINGCONTAINERS (CONTAINERID, CONTAINERTYPE, CONTAINERREFERENCE) "
                        "values ('PAL7', 'Pallet', 'Order SO210')"));
    // A container without hold rows has an empty status.
    EXPECT_EQ(items::GetContainerHoldStatus(QStringLiteral("PAL7")), QString());
    // The keys go in as 20, 30, 25, so the highest key (30, Off Hold) differs from the last row
    // inserted (25, On Hold); the latest status goes by key.
    exec(QStringLiteral("insert into PACKINGCONTAINERHOLD (SYSUNIQUEID, CONTAINERID, HOLDSTATUS) values (20, 'PAL7', 'On Hold')"));
    exec(QStringLiteral("insert into PACKINGCONTAINERHOLD (SYSUNIQUEID, CONTAINERID, HOLDSTATUS) values (30, 'PAL7', 'Off Hold')"));
    exec(QStringLiteral("insert into PACKINGCONTAINERHOLD (SYSUNIQUEID, CONTAINERID, HOLDSTATUS) values (25, 'PAL7', 'On Hold')"));
    if (core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    EXPECT_EQ(items::GetContainerHoldStatus(QStringLiteral("PAL7")), QStringLiteral("Off Hold"));

    const int key = items::CreateContainerLabels(QStringLiteral("PAL7"), QStringLiteral("Container Label"), 3);
    EXPECT_GT(key, 0);
    // The one returned key covers all three records, numbered 1/3 to 3/3, and each carries the
    // reference from the container's row, which the call was never passed.
    EXPECT_EQ(committed(QStringLiteral("select list(LABELNO || '/' || LABELCOUNT, ',') from (select LABELNO, LABELCOUNT "
                                       "from CONTAINERLABELRECORDS where LABELRECORDSID = :K and CONTAINERID = 'PAL7' "
                                       "and LABELOPTION = 'Container Label' and CONTAINERREFERENCE = 'Order SO210' "
                                       "order by LABELNO)"),
                        {{QStringLiteral("K"), key}})
                  .toString(),
              QStringLiteral("1/3,2/3,3/3"));
    // An unknown container raises a database error instead of returning a key.
    EXPECT_THROW(items::CreateContainerLabels(QStringLiteral("NONE"), QStringLiteral("Container Label"), 1), db::DbError);
}

} // namespace
