// Transactions, conflicts between attachments and a lost connection.
#include "dbfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace db;
using dbtest::DbFixture;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace transactiontestdetail {

// These tests run write transactions against a table of one row and check who wins, what is undone
// and what a lost or stopped connection leaves behind. The fixture adds the table to what
// DbFixture sets up, and the tests then hand a chosen transaction to execSql or selectValue, so
// that it is plain whose work a statement belongs to. The balance starts at 100, and nearly every
// expected number can be traced from there. No test starts a transaction by hand: the first
// statement run on it does that.
class ConflictFixture : public DbFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the table is made through the database that it
        // prepares.
        DbFixture::SetUp();
        exec({QStringLiteral("CREATE TABLE ACC (ID INTEGER NOT NULL PRIMARY KEY, BAL INTEGER)"),
              QStringLiteral("INSERT INTO ACC VALUES (1, 100)")});
    }
};

} // namespace transactiontestdetail
using namespace transactiontestdetail;

TEST_F(ConflictFixture, SecondWriterFailsAtOnce)
{
    auto other = secondAttachment();
    // Declared after the attachment it points to, so it is destroyed before that attachment is.
    Transaction otherWrite(other.get(), TransactionParams::write());
    // Left uncommitted on purpose: until write commits further down, the row belongs to this
    // transaction and the other attachment cannot change it.
    execSql(*db, QStringLiteral("UPDATE ACC SET BAL = BAL + 1 WHERE ID = 1"), {}, write.get());

    QElapsedTimer timer;
    timer.start();
    try {
        execSql(*other, QStringLiteral("UPDATE ACC SET BAL = BAL + 2 WHERE ID = 1"), {}, &otherWrite);
        // FAIL() returns from the test, it does not throw, so the handler below sees only what
        // execSql threw.
        FAIL() << "the second update went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConflict()) << DbError::kindName(e.kind()).toStdString() << ": " << e.message().toStdString();
        EXPECT_TRUE(e.kind() == ErrorKind::UpdateConflict || e.kind() == ErrorKind::LockConflict
                    || e.kind() == ErrorKind::Deadlock);
    }
    // A statement that waited for the row could not get it, since the commit that frees it comes
    // later on this same thread.
    EXPECT_LT(timer.elapsed(), 3000); // no wait
    otherWrite.rollback();
    write->commit();

    // After the first commits, a read committed writer sees and updates the row.
    execSql(*other, QStringLiteral("UPDATE ACC SET BAL = BAL + 2 WHERE ID = 1"), {}, &otherWrite);
    otherWrite.commit();
    // Ends a view the reader may hold from before the two commits; the sum is then 100 + 1 + 2 =
    // 103, and 102 would mean that the first update was lost.
    read->commit();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC WHERE ID = 1")).toInt(), 103);
}

// Takes one transaction object through each way of ending its work. The balance goes 100, 5
// (undone), 6 (committed), 7 (never run), 8 (committed), 9 (undone), so each check shows which of
// the steps took effect.
TEST_F(ConflictFixture, TransactionsOwnTheirWork)
{
    Transaction second(db.get(), TransactionParams::write());
    QStringList seen;
    second.beforeExecute = [&](Query &q) { seen << q.sql(); };
    execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 5 WHERE ID = 1"), {}, &second);
    // Compared before anything else runs on this transaction, since the hook would add later
    // statements to the list as well.
    EXPECT_EQ(seen, QStringList{QStringLiteral("UPDATE ACC SET BAL = 5 WHERE ID = 1")});
    second.rollbackRetaining();
    EXPECT_TRUE(second.inTransaction());
    // Read through the same transaction, which is still open: 100 shows that the 5 is gone
    // although the transaction did not end.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC"), {}, &second).toInt(), 100);
    execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 6 WHERE ID = 1"), {}, &second);
    second.commitRetaining();
    // Read without naming the transaction: the 6 is visible outside it while it is still open.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC")).toInt(), 6);
    second.commit();
    EXPECT_FALSE(second.inTransaction());

    // A hook that throws stops the statement.
    second.beforeExecute = [](Query &) { throw Abort(); };
    EXPECT_THROW(execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 7"), {}, &second), Abort);
    second.beforeExecute = nullptr;
    second.rollback();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC")).toInt(), 6);

    // Own transactions: committed on return, rolled back on a throw.
    runInOwnTransaction(*db, [&](Transaction &t) {
        execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 8"), {}, &t);
    });
    // The exception reaches the caller unchanged after the rollback; the 9 was written before the
    // throw, so the 8 below proves the undo.
    EXPECT_THROW(runInOwnTransaction(*db, [&](Transaction &t) {
                     execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 9"), {}, &t);
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC")).toInt(), 8);

    // Read-only means read-only.
    try {
        execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 1"), {}, read.get());
        FAIL() << "wrote in a read-only transaction";
    } catch (const DbError &) {
    }
}

TEST_F(ConflictFixture, TimeoutRunsItsAction)
{
    Transaction t(db.get(), TransactionParams::write());
    t.setTimeout(100, TimeoutAction::Commit);
    execSql(*db, QStringLiteral("UPDATE ACC SET BAL = 42"), {}, &t);
    QSignalSpy committed(&t, &Transaction::committed);
    // The wait runs an event loop, in which timers of this thread can fire, and returns as soon as
    // the signal comes; 3000 ms is only the upper bound.
    EXPECT_TRUE(committed.wait(3000));
    EXPECT_FALSE(t.inTransaction());
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC")).toInt(), 42);
}

TEST_F(ConflictFixture, KilledAttachmentIsReportedAndReconnects)
{
    const qint64 myId = selectValue(*db, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    QSignalSpy lost(db.get(), &Database::connectionLost);
    QSignalSpy back(db.get(), &Database::reconnected);
    {
        auto admin = secondAttachment();
        Transaction t(admin.get(), TransactionParams::write());
        // In Firebird, deleting a row of this monitoring table ends the attachment it describes;
        // the id was read on the victim's own connection.
        execSql(*admin, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {{"ID", myId}}, &t);
        t.commit();
    }
    try {
        selectValue(*db, QStringLiteral("SELECT BAL FROM ACC"), {}, write.get());
        FAIL() << "a killed attachment still answered";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::LostConnection) << e.message().toStdString();
    }
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(db->isConnected());
    // A ping on the lost connection answers false and must not report the loss again, hence the
    // second count below.
    EXPECT_FALSE(db->ping());
    EXPECT_FALSE(write->inTransaction());
    EXPECT_EQ(lost.count(), 1); // once

    db->reconnectLater(50);
    EXPECT_TRUE(back.wait(5000));
    EXPECT_TRUE(db->isConnected());
    EXPECT_TRUE(db->ping());
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BAL FROM ACC")).toInt(), 100);
}

TEST_F(DbFixture, OpenFailsWithDbErrorAndDrops)
{
    Database missing;
    missing.setDatabaseName(testsupport::scratchDir() + QStringLiteral("/none.fdb"));
    EXPECT_THROW(missing.open(), DbError);
    EXPECT_FALSE(missing.isConnected());

    EXPECT_TRUE(Database::isRemotePath(QStringLiteral("server:/data/x.fdb")));
    EXPECT_TRUE(Database::isRemotePath(QStringLiteral("server/3051:/data/x.fdb")));
    EXPECT_FALSE(Database::isRemotePath(QStringLiteral("/data/x.fdb")));
    // A single letter before the colon is a drive, not a host name.
    EXPECT_FALSE(Database::isRemotePath(QStringLiteral("C:\\data\\x.fdb")));

    db->setParamValue(QStringLiteral("password"), QStringLiteral("secret"));
    // Set in small letters and read in capitals: parameter names are matched without regard to
    // case.
    EXPECT_EQ(db->paramValue(QStringLiteral("PASSWORD")), QStringLiteral("secret"));
    EXPECT_EQ(db->paramValue(QStringLiteral("user_name")), QStringLiteral("SYSDBA"));

    // Both transactions are released first, so that neither is left on the database when it is
    // dropped.
    read.reset();
    write.reset();
    db->dropDatabase();
    EXPECT_FALSE(db->isConnected());
    EXPECT_FALSE(QFile::exists(path));
}

// Another thread stops the statement an attachment runs: it fails as
// cancelled, what its transaction wrote rolls back, and the attachment
// goes on working.
TEST_F(ConflictFixture, ACancelFromAnotherThreadStopsTheRunningStatement)
{
    // The procedure writes before it loops, so that the rollback has something to undo, and it
    // ends by itself after 60 seconds if the cancel has no effect.
    exec({QStringLiteral("CREATE PROCEDURE SPIN AS\n"
                         "DECLARE STARTED TIMESTAMP;\n"
                         "BEGIN\n"
                         "  STARTED = CAST('NOW' AS TIMESTAMP);\n"
                         "  UPDATE ACC SET BAL = 0;\n"
                         "  WHILE (DATEDIFF(SECOND FROM STARTED TO CAST('NOW' AS TIMESTAMP)) < 60) DO STARTED = STARTED;\n"
                         "END")});
    std::atomic<bool> running{false};
    std::thread canceller([&] {
        while (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The flag is set just before the statement is sent, so this pause gives it time to be
        // running on the server when the cancel comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db->cancelOperation();
    });
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    try {
        running = true;
        db::execSql(*db, QStringLiteral("EXECUTE PROCEDURE SPIN"), {}, write.get());
    } catch (const DbError &e) {
        cancelled = e.isCancelled();
    }
    // The thread uses locals of this test by reference and must be joined before they go.
    canceller.join();
    EXPECT_TRUE(cancelled);
    EXPECT_LT(clock.elapsed(), 30000);
    write->rollback();
    EXPECT_EQ(db::selectValue(*db, QStringLiteral("SELECT BAL FROM ACC"), {}, read.get()).toInt(), 100);
    // Nothing to cancel is no failure either.
    db->cancelOperation();
}
