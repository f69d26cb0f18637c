// An inventory count posted from two workstations on the Firebird server:
// the posting corrects the stock by each counted line's variance against
// the quantity recorded when the line was made, so an adjustment another
// workstation posted meanwhile stays; and a count posted twice at once
// corrects the stock once. The server comes from scripts/test-servers.sh
// (TVN_TEST_FBSERVER, TVN_TEST_FBDATA, TVN_TEST_FBPASSWORD_FILE); without
// it the test skips.

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "serverdb.h"

#include <gtest/gtest.h>

namespace countposting {

class CountPostingServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        path = serverdb::newServerDatabase(QStringLiteral("k"), why);
        if (path.isEmpty()) {
            if (serverdb::mustRun())
                FAIL() << "the server tests must run here, but " << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('A', 'Plain', 'EA', 'Active')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')",
                 "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, WAREHOUSECODE, "
                 "LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values ('ADJUSTMENT', 'Opening', 'Opening', 'A', 'W1', "
                 "'L1', 'EA', 10)"})
            committed(QLatin1String(sql));
    }
    void TearDown() override
    {
        if (path.isEmpty())
            return;
        try {
            db::Database database;
            database.setDatabaseName(path);
            database.open();
            database.dropDatabase();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "could not drop " << path.toStdString() << ": " << e.what();
        }
    }

    // One statement of a workstation of its own, committed.
    void committed(const QString &sql)
    {
        db::Database other;
        other.setDatabaseName(path);
        other.open();
        db::runInOwnTransaction(other, [&](db::Transaction &t) { db::execSql(other, sql, {}, &t); });
        other.close();
    }
    QVariant value(const QString &sql)
    {
        db::Database other;
        other.setDatabaseName(path);
        other.open();
        db::Transaction t(&other, db::TransactionParams::read());
        const QVariant v = db::selectValue(other, sql, {}, &t);
        t.commit();
        other.close();
        return v;
    }
    // A count of A at W1/L1 whose line recorded what is on hand now.
    void generate(int number)
    {
        committed(QStringLiteral("insert into INVENTORYCOUNTS (COUNTNO, COUNTDATE) values (%1, current_date)").arg(number));
        committed(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                 "COUNTUNIT, SYSTEMQTY) select %1, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                                 "INVENTORYQTY from INVENTORY where ITEMCODE = 'A'")
                      .arg(number));
    }
    int onHand() { return value(QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY")).toInt(); }

    QString path;
};

TEST_F(CountPostingServerTest, AnotherWorkstationsMovementStaysAndACountPostsOnce)
{
    generate(1);
    EXPECT_EQ(value(QStringLiteral("select cast(SYSTEMQTY as integer) from INVENTORYCOUNTLINES")).toInt(), 10);
    // The second workstation posts an adjustment of -2 meanwhile.
    committed(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, "
                             "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values ('ADJUSTMENT', 'Damage', "
                             "'Other', 'A', 'W1', 'L1', 'EA', -2)"));
    EXPECT_EQ(onHand(), 8);
    committed(QStringLiteral("update INVENTORYCOUNTLINES set COUNTQTY = 9 where COUNTNO = 1"));
    committed(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = current_date where COUNTNO = 1"));
    EXPECT_EQ(onHand(), 7);
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVENTORYQTY as integer), ' ') from (select * from "
                                   "INVENTORYTRANSACTIONS order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("10 -2 -1"));

    // Both workstations press "Update Counted Inventory Lines" on count 2:
    // the second one's post waits for or meets the first, never posts again.
    generate(2);
    committed(QStringLiteral("update INVENTORYCOUNTLINES set COUNTQTY = 5 where COUNTNO = 2"));
    db::Database first, second;
    for (db::Database *d : {&first, &second}) {
        d->setDatabaseName(path);
        d->open();
    }
    db::Transaction one(&first), two(&second);
    const QString post = QStringLiteral(
        "update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = current_date where COUNTNO = 2");
    db::execSql(first, post, {}, &one);
    QString refused;
    try {
        db::execSql(second, post, {}, &two);
    } catch (const db::DbError &e) {
        refused = db::composedMessage(e, db::errorEventKind(e)).trimmed();
    }
    EXPECT_FALSE(refused.isEmpty());
    one.commit();
    if (two.inTransaction())
        two.rollback();
    // After the first committed, the stale one is told the count is posted.
    db::Transaction again(&second);
    refused.clear();
    try {
        db::execSql(second, post, {}, &again);
    } catch (const db::DbError &e) {
        refused = db::composedMessage(e, db::errorEventKind(e)).trimmed();
    }
    EXPECT_EQ(refused, QStringLiteral("This batch has been posted and cannot be changed"));
    if (again.inTransaction())
        again.rollback();
    first.close();
    second.close();
    EXPECT_EQ(onHand(), 5);
    EXPECT_EQ(value(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS")).toInt(), 4);
}

} // namespace countposting
