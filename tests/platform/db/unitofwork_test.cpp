// Units of work on the write transaction: posts and statements inside one
// join it and commit once, an escaping error rolls everything back (and the
// rollback says what it discarded); a timed-out transaction never drops
// posted work; a database used from another thread stops a debug build,
// and another thread's session is an attachment of its own; blobs of a
// list are read only when asked for.
#include "dbfixture.h"

#include "platform/db/dataset.h"
#include "platform/db/session.h"

#include <QTest>
#include <thread>

using namespace db;
using dbtest::DbFixture;

namespace {

class UnitFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec({QStringLiteral("CREATE TABLE HDR (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10))"),
              QStringLiteral("CREATE TABLE LINES (ID INTEGER NOT NULL PRIMARY KEY, HDR INTEGER, "
                             "AMOUNT NUMERIC(18,2) CHECK (AMOUNT >= 0))"),
              QStringLiteral("INSERT INTO HDR VALUES (1, 'A')")});
        read->commit();
    }

    std::unique_ptr<SqlDataSet> headers()
    {
        auto ds = std::make_unique<SqlDataSet>(db.get());
        ds->setObjectName(QStringLiteral("qryHdr"));
        ds->setSelectSql(QStringLiteral("SELECT ID, CODE FROM HDR ORDER BY ID"));
        ds->setUpdateTable(QStringLiteral("HDR"));
        ds->setKeyFields({QStringLiteral("ID")});
        ds->setTransaction(read.get());
        ds->setUpdateTransaction(write.get());
        return ds;
    }

    // What another attachment sees: only committed work.
    int committedCount(const QString &table)
    {
        auto other = secondAttachment();
        Transaction t(other.get(), TransactionParams::read());
        return selectValue(*other, QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, &t).toInt();
    }

    void addLine(Transaction *t, int id, const char *amount)
    {
        execSql(*db, QStringLiteral("INSERT INTO LINES (ID, HDR, AMOUNT) VALUES (:ID, 2, :AMOUNT)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("AMOUNT"), QString::fromLatin1(amount)}}, t);
    }
};

TEST_F(UnitFixture, PostsAndStatementsJoinTheUnitAndCommitOnce)
{
    auto ds = headers();
    ds->open();
    {
        UnitOfWork unit(write.get());
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setValue(2);
        ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("B"));
        ds->post(); // joins: not committed yet
        addLine(write.get(), 1, "10.00");
        {
            UnitOfWork inner(write.get()); // joins the outer one
            addLine(write.get(), 2, "5.50");
            inner.commit();
        }
        EXPECT_EQ(committedCount(QStringLiteral("HDR")), 1);
        EXPECT_EQ(committedCount(QStringLiteral("LINES")), 0);
        unit.commit();
    }
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 2);
    EXPECT_EQ(committedCount(QStringLiteral("LINES")), 2);

    // Outside a unit every post commits at once.
    ds->edit();
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C"));
    ds->post();
    auto other = secondAttachment();
    Transaction t(other.get(), TransactionParams::read());
    EXPECT_EQ(selectValue(*other, QStringLiteral("SELECT CODE FROM HDR WHERE ID = 2"), {}, &t).toString(),
              QStringLiteral("C"));
}

TEST_F(UnitFixture, AnEscapingErrorRollsEverythingBackAndSaysWhat)
{
    auto ds = headers();
    ds->open();
    QStringList logged;
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        if (sink)
            *sink << m;
    });
    try {
        UnitOfWork unit(write.get());
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setValue(2);
        ds->post();
        addLine(write.get(), 1, "10.00");
        addLine(write.get(), 2, "-1.00"); // the check refuses it
        unit.commit();
        ADD_FAILURE() << "the refused line went through";
    } catch (const DbError &) {
    }
    qInstallMessageHandler(previous);
    sink = nullptr;
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("LINES")), 0);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.last().contains(QStringLiteral("rolled back 2 pending write(s)"))) << logged.last().toStdString();
    EXPECT_TRUE(logged.last().contains(QStringLiteral("INSERT INTO LINES")));

    // The record and its dependants: a dependant that fails undoes the
    // record's own write, and the record stays in the dataset.
    ds->close();
    ds->open();
    ds->writeDependants = [this](SqlDataSet &, bool deleting) {
        if (deleting)
            execSql(*db, QStringLiteral("UPDATE LINES SET AMOUNT = -5"), {}, write.get());
    };
    exec({QStringLiteral("INSERT INTO LINES (ID, HDR, AMOUNT) VALUES (9, 1, 1)")});
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 1));
    EXPECT_THROW(ds->deleteRecord(), DbError);
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 1);
}

TEST_F(UnitFixture, AUnitOwnsOnlyItsOwnWork)
{
    // Work committed before the unit stands when the unit fails.
    auto ds = headers();
    ds->open();
    ds->append();
    ds->fieldByName(QStringLiteral("ID")).setValue(2);
    ds->post(); // commits at once
    try {
        UnitOfWork unit(write.get());
        addLine(write.get(), 1, "1.00");
        addLine(write.get(), 2, "-1.00"); // the check refuses it
        unit.commit();
        ADD_FAILURE() << "the refused line went through";
    } catch (const DbError &) {
    }
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 2);
    EXPECT_EQ(committedCount(QStringLiteral("LINES")), 0);

    // Writes pending on the transaction belong to other work: a unit will
    // not start over them (its rollback would undo them), nor a post whose
    // dependants make a unit; both leave those writes pending, untouched.
    ds->autoCommit = false;
    ds->append();
    ds->fieldByName(QStringLiteral("ID")).setValue(3);
    ds->post();
    ASSERT_TRUE(write->hasPendingWrites());
    try {
        UnitOfWork unit(write.get());
        ADD_FAILURE() << "a unit started over pending writes";
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("holds writes of other work"))) << e.message().toStdString();
    }
    EXPECT_FALSE(write->inUnitOfWork());
    auto other = headers();
    other->writeDependants = [](SqlDataSet &, bool) {};
    other->open();
    other->edit();
    other->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("Z"));
    EXPECT_THROW(other->post(), UsageError);
    other->cancel();
    EXPECT_TRUE(write->hasPendingWrites());
    write->commit();
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 3);
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT CODE FROM HDR WHERE ID = 1"), {}, write.get()).toString(),
              QStringLiteral("A"));

    // Once they are committed a unit starts again.
    EXPECT_NO_THROW(UnitOfWork(write.get()).commit());
}

TEST_F(UnitFixture, ADetailReadInsideAUnitShowsTheUnitsLines)
{
    exec({QStringLiteral("INSERT INTO HDR VALUES (2, 'B')")});
    read->commit();
    auto hdr = headers();
    SqlDataSet lines(db.get());
    lines.setObjectName(QStringLiteral("qryLines"));
    lines.setSelectSql(QStringLiteral("SELECT ID, HDR, AMOUNT FROM LINES WHERE HDR = :ID ORDER BY ID"));
    lines.setUpdateTable(QStringLiteral("LINES"));
    lines.setKeyFields({QStringLiteral("ID")});
    lines.setTransaction(read.get());
    lines.setUpdateTransaction(write.get());
    lines.setMasterSource(hdr.get());
    hdr->open();
    hdr->moveTo(1);
    lines.open();
    ASSERT_EQ(lines.recordCount(), 0);
    {
        UnitOfWork unit(write.get());
        lines.append();
        lines.fieldByName(QStringLiteral("ID")).setValue(7);
        lines.fieldByName(QStringLiteral("HDR")).setValue(2);
        lines.fieldByName(QStringLiteral("AMOUNT")).setValue(QStringLiteral("4.50"));
        lines.post();
        lines.refresh();
        EXPECT_EQ(lines.recordCount(), 1);
        // Another dataset on the same unit sees it too.
        SqlDataSet second(db.get());
        second.setSelectSql(QStringLiteral("SELECT ID FROM LINES"));
        second.setTransaction(read.get());
        second.setUpdateTransaction(write.get());
        second.open();
        EXPECT_EQ(second.recordCount(), 1);
        hdr->moveTo(0);
        EXPECT_EQ(lines.recordCount(), 0);
        hdr->moveTo(1);
        EXPECT_EQ(lines.recordCount(), 1);
        unit.commit();
    }
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(committedCount(QStringLiteral("LINES")), 1);
    lines.refresh();
    EXPECT_EQ(lines.recordCount(), 1);
}

TEST_F(UnitFixture, APostThatCommitsAtOnceLeavesAnotherCallersPendingWork)
{
    // Another caller's insert waits on the write transaction; a post that
    // commits at once (one the table refuses, one it would take) is refused
    // before it writes, and the insert stays pending.
    for (const QString &code : {QStringLiteral("MUCH TOO LONG A CODE"), QStringLiteral("C")}) {
        SCOPED_TRACE(code.toStdString());
        addLine(write.get(), 11, "1.00");
        auto ds = headers();
        ds->open();
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setValue(3);
        ds->fieldByName(QStringLiteral("CODE")).setValue(code);
        try {
            ds->post();
            ADD_FAILURE() << "posted over another caller's pending write";
        } catch (const UsageError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO LINES"))) << e.message().toStdString();
        }
        EXPECT_TRUE(write->hasPendingWrites());
        EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT COUNT(*) FROM LINES"), {}, write.get()).toInt(), 1);
        EXPECT_EQ(committedCount(QStringLiteral("HDR")), 1);
        EXPECT_EQ(committedCount(QStringLiteral("LINES")), 0);
        ds->cancel();
        // A delete that commits at once is refused likewise.
        ds->moveTo(0);
        EXPECT_THROW(ds->deleteRecord(), UsageError);
        EXPECT_EQ(committedCount(QStringLiteral("HDR")), 1);
        write->rollback();
    }
}

TEST_F(UnitFixture, ASelectFromAProcedureThatWritesIsPendingWork)
{
    exec({QStringLiteral("CREATE TABLE W (O INTEGER)"),
          QStringLiteral("CREATE PROCEDURE SP_W (I INTEGER) RETURNS (O INTEGER) AS BEGIN "
                         "INSERT INTO W VALUES (:I); O = I; SUSPEND; END")});
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT O FROM SP_W(30)"), {}, write.get()).toInt(), 30);
    ASSERT_TRUE(write->hasPendingWrites());
    try {
        UnitOfWork unit(write.get());
        ADD_FAILURE() << "a unit started over the procedure's write";
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("SP_W"))) << e.message().toStdString();
    }
    write->commit();
    EXPECT_EQ(committedCount(QStringLiteral("W")), 1);
    // A plain select, a function's FROM and a literal are no writes.
    for (const QString &sql : {QStringLiteral("SELECT COUNT(*) FROM W"),
                               QStringLiteral("SELECT TRIM(LEADING 'x' FROM COALESCE(CODE, '')) FROM HDR"),
                               QStringLiteral("SELECT 'FROM SP_W(1)' FROM RDB$DATABASE")}) {
        selectValue(*db, sql, {}, write.get());
        EXPECT_FALSE(write->hasPendingWrites()) << sql.toStdString();
    }
}

TEST_F(UnitFixture, APostPendingPastTheOldTimeoutIsStillCommitted)
{
    // The write transaction of old rolled back after ten seconds without a
    // commit; posted work that waits for its commit must survive any clock.
    write->setTimeout(50, TimeoutAction::RollbackRetaining);
    auto ds = headers();
    ds->autoCommit = false;
    ds->open();
    ds->append();
    ds->fieldByName(QStringLiteral("ID")).setValue(2);
    ds->post();
    QTest::qWait(200);
    EXPECT_EQ(committedCount(QStringLiteral("HDR")), 2);

    // Nor does a clock end an open unit of work.
    {
        UnitOfWork unit(write.get());
        addLine(write.get(), 1, "1.00");
        QTest::qWait(200);
        EXPECT_EQ(committedCount(QStringLiteral("LINES")), 0);
        unit.commit();
    }
    EXPECT_EQ(committedCount(QStringLiteral("LINES")), 1);
}

TEST_F(UnitFixture, AnotherThreadHasASessionOfItsOwn)
{
    const qint64 mine = selectValue(*db, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    qint64 theirs = 0;
    qint64 again = 0;
    std::thread worker([&] {
        theirs = selectValue(threadSession(*db).database(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                     .toLongLong();
        again = selectValue(threadSession(*db).database(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                    .toLongLong();
        endThreadSession();
    });
    worker.join();
    EXPECT_NE(theirs, 0);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(again, theirs); // kept for the thread's life

    // A thread that does not end its session explicitly loses it with its
    // end.
    std::thread quiet([&] { threadSession(*db); });
    quiet.join();
}

TEST(DatabaseThreads, ADatabaseUsedOnAnotherThreadStopsADebugBuild)
{
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "thread checks are assertions of debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Database desktop;
            std::thread other([&] { desktop.statementCache(); });
            other.join();
        },
        "another thread");
#endif
}

TEST_F(DbFixture, BlobsAreReadWhenFirstAskedFor)
{
    exec({QStringLiteral("CREATE TABLE DOCS (ID INTEGER NOT NULL PRIMARY KEY, NOTES BLOB SUB_TYPE TEXT, "
                         "PIC BLOB SUB_TYPE BINARY)"),
          QStringLiteral("INSERT INTO DOCS VALUES (1, 'first note', x'0102')"),
          QStringLiteral("INSERT INTO DOCS VALUES (2, 'second note', NULL)")});
    SqlDataSet ds(db.get());
    ds.setSelectSql(QStringLiteral("SELECT ID, NOTES, PIC FROM DOCS ORDER BY ID"));
    ds.setUpdateTable(QStringLiteral("DOCS"));
    ds.setKeyFields({QStringLiteral("ID")});
    ds.setTransaction(read.get());
    ds.setUpdateTransaction(write.get());
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("first note"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PIC")).value().toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(ds.valueAt(1, QStringLiteral("PIC")).isNull());

    // An unchanged blob is written back as it is.
    ds.updateChangedFieldsOnly = false;
    ds.next();
    ds.edit();
    ds.fieldByName(QStringLiteral("ID")).setValue(3);
    ds.post();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT NOTES FROM DOCS WHERE ID = 3")).toString(),
              QStringLiteral("second note"));

    // What nobody asked for is read before the transaction that can read it
    // ends.
    ds.refresh();
    read->commit();
    EXPECT_EQ(ds.valueAt(0, QStringLiteral("NOTES")).toString(), QStringLiteral("first note"));
}

} // namespace
