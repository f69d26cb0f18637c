// The rules a bar's move on the assignment board passes: a table of moves,
// each with the messages it shows in order and whether it is written. The
// database's answers (a blocked time, a resource of a negative key) are
// given per case.
#include "service/board/barchecks.h"

#include <gtest/gtest.h>

namespace {

using service::TBarMove;

// Fixed, so the cases give the same result on whatever day they run. The offsets of at() count
// from here: at(1, 10) is 13 May 2026, 10:00.
const QDate kToday(2026, 5, 12);

QDateTime at(int dayOffset, int hour)
{
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, 0));
}

// A job bar of Jo Bench (key 101) on the resource board, 10:00 to 11:00
// tomorrow, horizon 7 days back and 30 forward.
TBarMove baseMove()
{
    TBarMove m;
    m.AssignmentType = QStringLiteral("Job");
    m.DisplayMode = QStringLiteral("Resource");
    m.BarKey = 500;
    // Old and new key start equal, so the unchanged move is one in time alone. A case turns it
    // into a move between resources by changing NewResourceKey.
    m.OldResourceKey = m.NewResourceKey = 101;
    m.NewResourceName = QStringLiteral("Jo Bench");
    m.OldStart = at(1, 10);
    m.OldFinish = at(1, 11);
    m.NewStart = at(1, 13);
    m.NewFinish = at(1, 14);
    m.Today = kToday;
    // Counted from Today, the horizon runs from 5 May to 11 June 2026, 00:00. The date cases below
    // sit on either side of these two limits.
    m.DaysBack = 7;
    m.DaysForward = 30;
    return m;
}

// One row of the table: change edits a fresh baseMove(), blocked and resourceExists are what the
// two lookups answer, accepted and messages are what CheckBarMove has to give back.
struct MoveCase {
    const char *name;
    std::function<void(TBarMove &)> change;
    bool blocked;        // the blocked-time procedure's answer
    bool resourceExists; // RESOURCEMASTER holds the new (negative) key
    bool accepted;
    QStringList messages;
};

TEST(BarChecks, EachRuleRefusesWithItsMessage)
{
    const QString afterForward = QStringLiteral("This date is after Days Forward");
    const QString beforeBack = QStringLiteral("This date is before Days Back");
    const QString actual = QStringLiteral("This is an Actual Assignment and is not editable");
    const QString activity = QStringLiteral("To move an Activity to another Resource use the Activities screen");
    const QString order = QStringLiteral("Sorry you cannot move to another Order");
    const QList<MoveCase> cases{
        {"in time on its resource", [](TBarMove &) {}, false, false, true, {}},
        {"to another resource", [](TBarMove &m) { m.NewResourceKey = 102; }, false, false, true, {}},
        {"finishing past the horizon though starting inside",
         [](TBarMove &m) {
             // From 23:30 on 10 June to 00:30 on 11 June. The start is still inside the horizon,
             // so the refusal can come only from the finish.
             m.NewStart = at(30, 0).addSecs(-1800);
             m.NewFinish = at(30, 0).addSecs(1800);
         },
         false, false, false, {afterForward}},
        {"finishing on the last moment of the horizon",
         [](TBarMove &m) {
             // Finishes at 00:00 on 11 June, exactly Today plus 30 days. The limit itself still
             // counts as inside.
             m.NewStart = at(29, 23);
             m.NewFinish = at(30, 0);
         },
         false, false, true, {}},
        {"finishing before days back",
         [](TBarMove &m) {
             // Ends on 4 May at 10:00, before the limit of 5 May, so the whole bar lies outside.
             m.NewStart = at(-9, 9);
             m.NewFinish = at(-8, 10);
         },
         false, false, false, {beforeBack}},
        {"onto a blocked time", [](TBarMove &) {}, true, false, false,
         {QStringLiteral("There is a Blocked time that overlaps this assignment for: Jo Bench")}},
        {"an actual bar past the horizon",
         [](TBarMove &m) {
             // Breaks two rules at once. Both messages are expected, the date's first, so the
             // checks must go on after the first refusal.
             m.ActualFlag = true;
             m.NewStart = at(40, 10);
             m.NewFinish = at(40, 11);
         },
         false, false, false, {afterForward, actual}},
        {"an actual bar in time", [](TBarMove &m) { m.ActualFlag = true; }, false, false, false, {actual}},
        {"an activity in time on its resource", [](TBarMove &m) { m.AssignmentType = QStringLiteral("Activity"); },
         false, false, true, {}},
        {"an activity to another resource",
         [](TBarMove &m) {
             // Needs the changed key as well: the case above shows that an activity moved in time
             // alone is accepted.
             m.AssignmentType = QStringLiteral("Activity");
             m.NewResourceKey = 102;
         },
         false, false, false, {activity}},
        {"onto a negative key held in RESOURCEMASTER", [](TBarMove &m) { m.NewResourceKey = -5; }, false, true, true,
         {}},
        {"onto a negative key of no resource", [](TBarMove &m) { m.NewResourceKey = -5; }, false, false, false, {}},
        {"to another order",
         [](TBarMove &m) {
             // In this display mode the keys 7 and 8 stand for orders, so the same difference in
             // keys that is fine between resources is refused here.
             m.DisplayMode = QStringLiteral("Order");
             m.OldResourceKey = m.NewResourceKey = 7;
             m.NewResourceKey = 8;
         },
         false, false, false, {order}},
        {"to another project",
         [](TBarMove &m) {
             // A project shares the message of the order; there is no text of its own.
             m.DisplayMode = QStringLiteral("Project");
             m.OldResourceKey = 7;
             m.NewResourceKey = 8;
         },
         false, false, false, {order}},
        {"in time on its order", [](TBarMove &m) { m.DisplayMode = QStringLiteral("Order"); }, false, false, true,
         {}},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that one case's change can't reach the next.
        TBarMove move = baseMove();
        c.change(move);
        service::TBarCheckLookups lookups;
        // Captures c by reference, which holds because CheckBarMove is called within the same turn
        // of the loop.
        lookups.TimeBlocked = [&](const TBarMove &m) {
            // the procedure gets the bar, the new resource, the old span
            // and the new start
            EXPECT_EQ(m.BarKey, 500);
            EXPECT_EQ(m.OldStart, at(1, 10));
            EXPECT_EQ(m.OldFinish, at(1, 11));
            return c.blocked;
        };
        lookups.ResourceExists = [&](qint64 key) {
            // The table's positive keys (101, 102, 7 and 8) would fail here, so this also proves
            // that existence is asked for negative keys alone.
            EXPECT_EQ(key, -5);
            return c.resourceExists;
        };
        const service::TBarCheckResult result = service::CheckBarMove(move, lookups);
        EXPECT_EQ(result.Accepted, c.accepted);
        QStringList texts;
        for (const service::TBarCheckMessage &m : result.Messages) {
            texts << m.Text;
            // only the blocked time is an error box
            EXPECT_EQ(m.Error, m.Text.startsWith(QLatin1String("There is a Blocked")));
        }
        // Compares the whole list, so a missing, extra or reordered message fails the case.
        EXPECT_EQ(texts, c.messages);
    }
}

TEST(BarChecks, ReadOnlyBoardRefusesSilentlyAndAsksNothing)
{
    TBarMove move = baseMove();
    move.ReadOnlyBoard = true;
    // This and the late finish below would each bring a message on an editable board. The empty
    // list therefore shows that the read-only answer comes before the other rules.
    move.ActualFlag = true;
    move.NewFinish = at(60, 0);
    int asked = 0;
    service::TBarCheckLookups lookups;
    // The comma counts the call and then answers true, so a blocked time would be reported if it
    // were asked for.
    lookups.TimeBlocked = [&](const TBarMove &) { return ++asked, true; };
    lookups.ResourceExists = [&](qint64) { return ++asked, true; };
    const service::TBarCheckResult result = service::CheckBarMove(move, lookups);
    EXPECT_FALSE(result.Accepted);
    EXPECT_TRUE(result.Messages.isEmpty());
    EXPECT_FALSE(result.DelayedRefresh);
    EXPECT_EQ(asked, 0);
}

TEST(BarChecks, BarWithoutResourceSkipsTheResourceRulesAndSharedBarsReload)
{
    TBarMove move = baseMove();
    // With a resource, the changes below would be refused: an activity going from key 101 to -9, a
    // key that the lookup denies, onto a blocked time. Without one, none of that counts.
    move.HasResource = false;
    // Has no part in accepting the move. It is what the test expects to set DelayedRefresh.
    move.MultipleRecords = true;
    move.AssignmentType = QStringLiteral("Activity");
    move.NewResourceKey = -9;
    bool asked = false;
    service::TBarCheckLookups lookups;
    // The assignment is also the answer: it notes the call and reports the time as blocked.
    lookups.TimeBlocked = [&](const TBarMove &) { return asked = true; };
    lookups.ResourceExists = [&](qint64) { return asked = true, false; };
    const service::TBarCheckResult result = service::CheckBarMove(move, lookups);
    EXPECT_TRUE(result.Accepted);
    EXPECT_TRUE(result.DelayedRefresh);
    EXPECT_FALSE(asked);
}

} // namespace
