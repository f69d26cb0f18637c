// Two workstations on the Firebird server receive the same shipment at
// once, each its own attachment. The second waits while the first holds
// the shipment, then finds it received and closed: one set of receipts.
// If the first gives up instead, the second receives it.
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "serverdb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Two receipts of one shipment are played against each other on a server database. The test thread
// works through the suite's `first` attachment and `firstWrite` transaction, while a std::thread
// opens its own connection and calls items::CreatePurchaseReceiptsFromShipment. A test calls
// firstReceives, then startSecond, checks with endsWithin that the thread is still held, ends
// firstWrite and joins before it reads the error or the tables. The seed data is made once for the
// suite, and each test uses up a shipment of its own.
class ShipmentReceiveTest : public serverdb::TwoWorkstationSuite<ShipmentReceiveTest> {
protected:
    static void SetUpTestSuite()
    {
        path() = serverdb::makeServerDatabase(why());
        if (path().isEmpty())
            return;
        db::Database setup;
        setup.setDatabaseName(path());
        setup.open();
        db::runInOwnTransaction(setup, [&setup](db::Transaction &t) {
            db::execSql(setup, QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"), {}, &t);
            // Shipment 1 carries PO1 and shipment 2 carries PO2, each order with one line of 10
            // BOLTS.
            for (int s : {1, 2}) {
                const QString order = QStringLiteral("PO%1").arg(s);
                for (const QString &sql :
                     {QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER) values ('%1', "
                                     "'Open', 'Harbour Fasteners')"),
                      QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                                     "ORDERUNITPRICE, LINEUNITWEIGHT) values ('%1', 10, 'Descriptor', 'BOLTS', 10, 5, 1)"),
                      QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (%2, "
                                     "'Container')"),
                      QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (%2, '%1')"),
                      QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, "
                                     "CHARGEAMOUNT) values (%2, 'FREIGHT', 'Weight', 20)")})
                    db::execSql(setup, QString(sql).replace(QLatin1String("%1"), order)
                                           .replace(QLatin1String("%2"), QString::number(s)), {}, &t);
            }
        });
        setup.close(true);
    }
    // The first workstation in the middle of receiving: its receipts made,
    // not yet committed.
    void firstReceives(int Shipment)
    {
        // firstWrite is still open on return, so the caller must commit or roll it back to let the
        // second go on.
        db::execSql(first, QStringLiteral("execute procedure CREATE_PURCHASERECEIPTS %1").arg(Shipment), {},
                    firstWrite.get());
    }
    // The thread writes here by reference, so join it before this goes out of scope: destroying a
    // joinable std::thread ends the program. That is why the checks before the join are EXPECT and
    // not ASSERT.
    struct Second {
        std::thread thread;
        std::atomic<bool> done{false};
        QString error;
    };
    void startSecond(Second &S, int Shipment)
    {
        const QString database = path();
        S.thread = std::thread([&S, database, Shipment] {
            // An exception leaving the thread function would end the whole test program, so it is
            // kept as text for the test to check.
            try {
                db::Database second;
                second.setDatabaseName(database);
                second.open();
                items::CreatePurchaseReceiptsFromShipment(second, Shipment);
                second.close(true);
            } catch (const std::exception &e) {
                S.error = QString::fromUtf8(e.what());
            }
            // Set after error and on both paths, so a failed receipt also counts as ended.
            S.done = true;
        });
    }
    static bool endsWithin(Second &S, int Milliseconds)
    {
        // Looks every 20 ms and stops early once the thread is done; 700 ms is at most 35 sleeps.
        for (int waited = 0; waited < Milliseconds && !S.done; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return S.done;
    }
    QString look(const QString &sql)
    {
        // A new attachment for each look reads what was committed, not what either workstation has
        // pending.
        db::Database reader;
        reader.setDatabaseName(path());
        reader.open();
        QString v;
        db::runInOwnTransaction(reader, [&](db::Transaction &t) {
            v = db::selectValue(reader, QStringLiteral("select ") + sql, {}, &t).toString();
        });
        reader.close(true);
        return v;
    }
};

TEST_F(ShipmentReceiveTest, TheSecondWaitsThenFindsTheShipmentClosed)
{
    firstReceives(1);
    Second second;
    startSecond(second, 1);
    EXPECT_FALSE(endsWithin(second, 700)) << "the second workstation did not wait";
    // The commit must come before the join, as the second is waiting for this transaction to end.
    firstWrite->commit();
    second.thread.join();
    EXPECT_TRUE(second.error.contains(QStringLiteral("This Shipment has already been Received and Closed")))
        << second.error.toStdString();
    EXPECT_EQ(look(QStringLiteral("count(*) from PURCHASERECEIPTS where RECEIPTREFERENCE = 'Shipment 1'")),
              QStringLiteral("1"));
    // A second set of receipts would show here as 20 instead of 10. The cast leaves the text
    // without decimals.
    EXPECT_EQ(look(QStringLiteral("cast(TOTALRECEIPTQTY as integer) from PURCHASELINES where ORDERNUMBER = 'PO1'")),
              QStringLiteral("10"));
    EXPECT_EQ(look(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS where SHIPMENTNUMBER = 1")),
              QStringLiteral("Closed"));
}

TEST_F(ShipmentReceiveTest, TheSecondReceivesWhenTheFirstGivesUp)
{
    firstReceives(2);
    Second second;
    startSecond(second, 2);
    EXPECT_FALSE(endsWithin(second, 700)) << "the second workstation did not wait";
    firstWrite->rollback();
    second.thread.join();
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    // The first's receipt went with its rollback, so the one counted is the second's.
    EXPECT_EQ(look(QStringLiteral("count(*) from PURCHASERECEIPTS where RECEIPTREFERENCE = 'Shipment 2'")),
              QStringLiteral("1"));
    EXPECT_EQ(look(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS where SHIPMENTNUMBER = 2")),
              QStringLiteral("Closed"));
}

} // namespace
