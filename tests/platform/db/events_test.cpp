// Events posted by another attachment, in blocks of fifteen names.
#include "dbfixture.h"

#include "platform/db/events.h"

#include <QSignalSpy>
#include <QTest>

using namespace db;
using dbtest::DbFixture;

namespace {

// Posts events from a second connection and checks that the alerter signals each name with its
// count, stays silent when it should, and registers again after a reconnect. The helpers make the
// names, post a list in one committed transaction, wait on a signal spy and add up what it caught.
// Every wait runs the Qt event loop, so that signals can arrive while the test stands still.
QStringList eventNames()
{
    QStringList names;
    // Twenty names fill one block with EV1 to EV15 and put EV16 to EV20 in a second.
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("EV%1").arg(i);
    return names;
}

void post(Database &other, const QStringList &events)
{
    QString body;
    for (const QString &e : events)
        body += QStringLiteral("POST_EVENT '%1'; ").arg(e);
    Transaction t(&other);
    execSql(other, QStringLiteral("EXECUTE BLOCK AS BEGIN %1END").arg(body), {}, &t);
    // Firebird hands out events only when the posting transaction commits.
    t.commit();
}

// Waits until the spy holds at least n calls or a few seconds passed.
bool waitFor(QSignalSpy &spy, int n)
{
    // At most 50 rounds of 100 ms, so about five seconds. One wait ends at the first signal, hence
    // the loop for larger n.
    for (int i = 0; i < 50 && spy.count() < n; ++i)
        spy.wait(100);
    return spy.count() >= n;
}

// Sums counts per name, since two posts of EV1 may arrive as one call with 2 or as two calls with
// 1.
QMap<QString, int> totals(const QSignalSpy &spy)
{
    QMap<QString, int> t;
    for (const QList<QVariant> &call : spy)
        t[call.at(0).toString()] += call.at(1).toInt();
    return t;
}

} // namespace

TEST_F(DbFixture, EventsArriveWithCountsInBlocks)
{
    EventAlerter alerter(db.get());
    alerter.setEvents(eventNames());
    QSignalSpy spy(&alerter, &EventAlerter::eventAlert);
    auto other = secondAttachment();
    post(*other, {QStringLiteral("EV3")}); // before registering: not ours to hear
    alerter.registerEvents();
    EXPECT_TRUE(alerter.isRegistered());
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 0); // the first answer only sets the counts

    post(*other, {QStringLiteral("EV1"), QStringLiteral("EV1"), QStringLiteral("EV17"), QStringLiteral("EV20")});
    ASSERT_TRUE(waitFor(spy, 3));
    // Gives surplus signals time to show up before the totals are checked.
    QTest::qWait(200);
    QMap<QString, int> t = totals(spy);
    EXPECT_EQ(t.value(QStringLiteral("EV1")), 2);
    EXPECT_EQ(t.value(QStringLiteral("EV17")), 1); // from the second block
    EXPECT_EQ(t.value(QStringLiteral("EV20")), 1);
    EXPECT_EQ(t.size(), 3);

    // Queued again after every delivery.
    spy.clear();
    post(*other, {QStringLiteral("EV2")});
    ASSERT_TRUE(waitFor(spy, 1));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("EV2"));
    EXPECT_EQ(spy.at(0).at(1).toInt(), 1);

    // Not delivered before commit, nor after unregistering.
    spy.clear();
    {
        Transaction t(other.get());
        execSql(*other, QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'EV5'; END"), {}, &t);
        QTest::qWait(300);
        EXPECT_EQ(spy.count(), 0);
        t.rollback();
    }
    alerter.unregisterEvents();
    EXPECT_FALSE(alerter.isRegistered());
    post(*other, {QStringLiteral("EV2")});
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(DbFixture, EventsComeBackAfterReconnect)
{
    EventAlerter alerter(db.get());
    alerter.setEvents({QStringLiteral("AGAIN")});
    alerter.registerEvents();
    QSignalSpy spy(&alerter, &EventAlerter::eventAlert);
    // The fixture's transactions belong to this connection and are released before it closes.
    read.reset();
    write.reset();
    db->close();
    EXPECT_FALSE(alerter.isRegistered());
    db->open();
    EXPECT_TRUE(alerter.isRegistered());
    // Lets the first answer set the counts again; an event posted earlier could be taken as part
    // of that starting point.
    QTest::qWait(200);
    auto other = secondAttachment();
    post(*other, {QStringLiteral("AGAIN")});
    ASSERT_TRUE(waitFor(spy, 1));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("AGAIN"));
}
