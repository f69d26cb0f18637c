/*
 * Reads the company's week and holidays and reduces the week to what a scheduler can show: a set
 * of worked days and one start and finish shared by them. The stored week runs Monday first and
 * the scheduler's Sunday first, so the reduction converts between the two. Holidays are loaded
 * with the week but play no part in the reduction.
 */
#include "common/workweek.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/scheduler.h"

#include <QString>

#include <algorithm>

namespace common {

namespace {

// Endings of the WORKTIMES column names, as in WORKMONDAY. Their order must match
// WorkingWeek::Days, since one index serves both.
const QString kWorkDayNames[7] = {QStringLiteral("MONDAY"),   QStringLiteral("TUESDAY"), QStringLiteral("WEDNESDAY"),
                                  QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY"),  QStringLiteral("SATURDAY"),
                                  QStringLiteral("SUNDAY")};

// An invalid QTime sorts before every valid one and would win the search for the earliest start,
// so a missing time becomes 00:00.
QTime timeOrMidnight(const QTime &Time)
{
    return Time.isValid() ? Time : QTime(0, 0);
}

} // namespace

WorkingWeek LoadWorkingWeek()
{
    WorkingWeek week;
    db::Query times(&core::companyDatabase(), QStringLiteral("Select * from WORKTIMES"),
                    core::companyReadTransaction());
    times.execute();
    // Only the first row counts. Without one each day stays not worked, with invalid times.
    if (times.next()) {
        for (int i = 0; i < 7; ++i) {
            WorkDay &day = week.Days[size_t(i)];
            const QString &name = kWorkDayNames[i];
            day.Work = times.value(QStringLiteral("WORK") + name).toInt() == 1;
            day.MorningStart = times.value(QStringLiteral("MORNINGSTART") + name).toTime();
            day.MorningFinish = times.value(QStringLiteral("MORNINGFINISH") + name).toTime();
            day.AfternoonStart = times.value(QStringLiteral("AFTERNOONSTART") + name).toTime();
            day.AfternoonFinish = times.value(QStringLiteral("AFTERNOONFINISH") + name).toTime();
        }
    }
    times.close();
    db::Query holidays(&core::companyDatabase(), QStringLiteral("Select HOLIDAYDATE from WORKHOLIDAYS"),
                       core::companyReadTransaction());
    holidays.execute();
    while (holidays.next())
        week.Holidays.insert(holidays.value(0).toDate());
    holidays.close();
    return week;
}

int DayNumberToSchedulerDay(int DayNumber)
{
    return DayNumber - 1;
}

SchedulerWorkTimes SchedulerWorkTimesOf(const WorkingWeek &Week)
{
    SchedulerWorkTimes times;
    const QTime noon(12, 0);
    bool first = true;
    // Day numbers 1 (Sunday) to 7; the week is held Monday first.
    for (int dayNumber = 1; dayNumber <= 7; ++dayNumber) {
        // Day 1 (Sunday) gives index 6, day 2 (Monday) index 0 and day 7 (Saturday) index 5.
        const WorkDay &day = Week.Days[size_t((dayNumber + 5) % 7)];
        if (day.Work)
            times.WorkDays.insert(DayNumberToSchedulerDay(dayNumber));
        const QTime start = day.Work ? timeOrMidnight(day.MorningStart) : noon;
        const QTime finish = day.Work ? timeOrMidnight(day.AfternoonFinish) : noon;
        // The first day sets both times, because the initial invalid start would otherwise stay
        // the minimum. Days of 08:00 to 17:00 with days off at noon give 08:00 to 17:00; a week
        // with no worked day gives 12:00 for both.
        times.WorkStart = first ? start : std::min(times.WorkStart, start);
        times.WorkFinish = first ? finish : std::max(times.WorkFinish, finish);
        first = false;
    }
    return times;
}

SchedulerWorkTimes ApplyWorkTimesToScheduler()
{
    return SchedulerWorkTimesOf(LoadWorkingWeek());
}

void ApplyWorkTimesToScheduler(ui::TScheduler *Scheduler)
{
    if (!Scheduler)
        return;
    // The week is read from the database on each call, so a changed week shows once this runs
    // again.
    const SchedulerWorkTimes times = ApplyWorkTimesToScheduler();
    Scheduler->setWorkDays(times.WorkDays);
    if (times.WorkStart.isValid() && times.WorkFinish.isValid())
        Scheduler->setWorkTime(times.WorkStart, times.WorkFinish);
}

} // namespace common
