// Two workstations on the Firebird server copy receipts into supplier
// invoice batches at once, each its own attachment and transactions. The
// same receipt: the second waits while the first is open, then is refused
// by the first's batch number and writes nothing, or goes on when the
// first rolls back. Different receipts never wait for each other.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "purchasing/receiptmatching.h"
#include "serverdb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Builds one database for the whole suite and plays two attachments against each other on it. Each
// test leaves the first copy uncommitted in firstWrite, starts the second on a thread, and polls
// whether it ends or keeps waiting. The thread's outcome is read after the join, and the stored
// lines are then counted through a third attachment. Tests share the rows, so each ends with
// clearBatches; a line left on receipt 7 would get in the way of the other test that copies it.
class ReceiptLockTest : public serverdb::TwoWorkstationSuite<ReceiptLockTest> {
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
            for (const char *sql : {
                     "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
                     "insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVSTYLE) values "
                     "(1, 'Harbour Fasteners', 'Invoice Matched to Receipts')",
                     "insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVSTYLE) values "
                     "(2, 'Harbour Fasteners', 'Invoice Matched to Receipts')"})
                db::execSql(setup, QLatin1String(sql), {}, &t);
            // Each receipt has a single line, numbered 10, so a copy that goes through reports 1
            // and linesOf finds 1.
            for (int receipt : {7, 8, 9}) {
                db::execSql(setup,
                            QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, RECEIPTSTYLE, SUPPLIER) values "
                                           "(%1, 'Receipts No Order', 'Harbour Fasteners')")
                                .arg(receipt),
                            {}, &t);
                db::execSql(setup,
                            QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, CODETYPE, "
                                           "LINECODE, RECEIPTQTY, RECEIPTUNITPRICE) values (%1, 10, 'Descriptor Code', "
                                           "'FREIGHT', 3, 10)")
                                .arg(receipt),
                            {}, &t);
            }
        });
    }
    // The first workstation's copy of a receipt, left open.
    void firstHolds(int Receipt)
    {
        // The row stays uncommitted in firstWrite, and that open insert is what a second copy of
        // the same receipt has to wait for.
        db::execSql(first,
                    QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, RECEIPTNUMBER, LINENUMBER, "
                                   "CODETYPE, LINECODE, RECEIPTQTY) values (1, %1, 10, 'Descriptor Code', 'FREIGHT', 3)")
                        .arg(Receipt),
                    {}, firstWrite.get());
    }
    // The second workstation copying a receipt into batch 2, on a thread of
    // its own; its outcome once it ends.
    struct SecondCopy {
        std::thread thread;
        // Atomic because the test polls it while the thread runs. The plain fields error and
        // copied may be read only after the join.
        std::atomic<bool> done{false};
        QString error;
        // Stays -1 when the copy throws, which tells a refusal from a copy of zero lines.
        int copied = -1;
    };
    void startSecond(SecondCopy &Copy, int Receipt)
    {
        // The thread gets its own copy of the path but only a reference to Copy, so the caller
        // must join before Copy goes out of scope; destroying a thread still joinable ends the
        // program.
        const QString database = path();
        Copy.thread = std::thread([&Copy, database, Receipt] {
            try {
                db::Database second;
                second.setDatabaseName(database);
                second.open();
                // Declared after second, so if the copy throws, the transaction is destroyed
                // before its database.
                db::Transaction write(&second, waiting());
                Copy.copied = purchasing::CopyReceiptLinesToBatch(&write, 2, {QString::number(Receipt)});
                second.close(true);
            } catch (const std::exception &e) {
                // An exception leaving the thread function would end the whole test program, so
                // its text is kept for the test to check.
                Copy.error = QString::fromUtf8(e.what());
            }
            // Reached after success and refusal alike, so a refused copy also stops the polling.
            Copy.done = true;
        });
    }
    static bool endsWithin(SecondCopy &Copy, int Milliseconds)
    {
        // Counts sleeps, not clock time: 700 allows 35 sleeps of 20 ms, and a loaded machine only
        // makes the wait longer.
        for (int waited = 0; waited < Milliseconds && !Copy.done; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Copy.done;
    }
    int linesOf(int Batch, int Receipt)
    {
        // A separate attachment sees committed rows only, so call this once firstWrite has ended.
        db::Database look;
        look.setDatabaseName(path());
        look.open();
        int n = 0;
        db::runInOwnTransaction(look, [&](db::Transaction &t) {
            n = db::selectValue(look,
                                QStringLiteral("select count(*) from PURCHASEINVOICELINES where INVOICEBATCHNO = %1 "
                                               "and RECEIPTNUMBER = %2")
                                    .arg(Batch)
                                    .arg(Receipt),
                                {}, &t)
                    .toInt();
        });
        look.close(true);
        return n;
    }
    void clearBatches()
    {
        // The test has already ended firstWrite's earlier work; here it carries the delete for
        // both batches.
        db::execSql(first, QStringLiteral("delete from PURCHASEINVOICELINES"), {}, firstWrite.get());
        firstWrite->commit();
    }
};

TEST_F(ReceiptLockTest, TheSecondCopyWaitsThenIsRefusedByTheFirstsBatch)
{
    firstHolds(7);
    SecondCopy second;
    startSecond(second, 7);
    EXPECT_FALSE(endsWithin(second, 700)) << "the second copy did not wait";
    // Must come before the join, because the second copy cannot end while the first is open.
    firstWrite->commit();
    second.thread.join();
    EXPECT_EQ(second.copied, -1);
    EXPECT_TRUE(second.error.contains(QStringLiteral("Sorry - Receipt 7 is already being matched on Supplier Invoice "
                                                     "Batch 1")))
        << second.error.toStdString();
    EXPECT_EQ(linesOf(1, 7), 1);
    EXPECT_EQ(linesOf(2, 7), 0);
    clearBatches();
}

TEST_F(ReceiptLockTest, TheSecondCopyGoesOnWhenTheFirstRollsBack)
{
    firstHolds(8);
    SecondCopy second;
    startSecond(second, 8);
    EXPECT_FALSE(endsWithin(second, 700)) << "the second copy did not wait";
    // Takes the first's line away again, so nothing is left to refuse the second copy.
    firstWrite->rollback();
    second.thread.join();
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_EQ(second.copied, 1);
    EXPECT_EQ(linesOf(2, 8), 1);
    clearBatches();
}

TEST_F(ReceiptLockTest, CopiesOfDifferentReceiptsDoNotWait)
{
    firstHolds(7);
    SecondCopy second;
    startSecond(second, 9);
    // The limit is generous because polling stops as soon as the copy ends; firstWrite is still
    // open throughout.
    EXPECT_TRUE(endsWithin(second, 15000)) << "the second copy waited";
    second.thread.join();
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    firstWrite->commit();
    EXPECT_EQ(linesOf(1, 7), 1);
    EXPECT_EQ(linesOf(2, 9), 1);
    clearBatches();
}

} // namespace
