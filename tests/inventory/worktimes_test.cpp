// The company's working week as the database totals it: both periods of
// every worked day in hours, a period ending before it starts counting
// nothing; and a week with no working day stored as it is, the scheduling
// of a task then saying so.
#include "../items/itemstest.h"

#include "documents/workingtime.h"

#include <QDateTime>

namespace {

class WorkTimesTest : public itemstest::ItemsTest {
protected:
    QString total() const
    {
        return committed(QStringLiteral("select cast(TOTALWORKHOURS as numeric(18,2)) from WORKTIMES")).toString();
    }
};

// The seeded week is Monday to Friday, 08:00-12:00 and 13:00-17:00.
TEST_F(WorkTimesTest, TheWeeksTotalFollowsItsDays)
{
    EXPECT_EQ(total(), QStringLiteral("40.00"));
    const struct {
        const char *change, *expected;
    } weeks[] = {
        {"WORKSATURDAY = 1, MORNINGSTARTSATURDAY = '08:00', MORNINGFINISHSATURDAY = '12:00', "
         "AFTERNOONSTARTSATURDAY = null, AFTERNOONFINISHSATURDAY = null",
         "44.00"},
        // Monday's afternoon ends before it starts: Monday counts its morning.
        {"AFTERNOONSTARTMONDAY = '17:00', AFTERNOONFINISHMONDAY = '13:00'", "40.00"},
        // 20 minutes more on Tuesday: a third of an hour, to 2 decimals.
        {"AFTERNOONFINISHTUESDAY = '17:20'", "40.33"},
        {"WORKSUNDAY = 0, WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, WORKTHURSDAY = 0, WORKFRIDAY = 0, "
         "WORKSATURDAY = 0",
         "0.00"},
    };
    for (const auto &w : weeks) {
        exec(QStringLiteral("update WORKTIMES set ") + QLatin1String(w.change));
        EXPECT_EQ(total(), QLatin1String(w.expected)) << w.change;
    }
}

// Every day off is stored; laying a task's time through it then says
// "No working day" and leaves the finish as it was.
TEST_F(WorkTimesTest, AWeekWithoutWorkingDaysStopsTheScheduling)
{
    exec(QStringLiteral("update WORKTIMES set WORKSUNDAY = 0, WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, "
                        "WORKTHURSDAY = 0, WORKFRIDAY = 0, WORKSATURDAY = 0"));
    EXPECT_EQ(committed(QStringLiteral("select WORKSUNDAY + WORKMONDAY + WORKTUESDAY + WORKWEDNESDAY + WORKTHURSDAY + "
                                       "WORKFRIDAY + WORKSATURDAY from WORKTIMES"))
                  .toInt(),
              0);
    QDateTime start(QDate(2026, 11, 16), QTime(9, 0));
    const QDateTime before(QDate(2026, 11, 16), QTime(10, 0));
    QDateTime finish = before;
    EXPECT_FALSE(documents::AddWorkingTime(start, finish, true, 120));
    EXPECT_EQ(lastMessageText(), QStringLiteral("No working day"));
    EXPECT_EQ(finish, before);
}

} // namespace
