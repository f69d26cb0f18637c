#pragma once
// The company's working week (WORKTIMES, with the holidays of
// WORKHOLIDAYS) and what a scheduler widget takes of it: the boards and
// calendars shade the time outside it.

#include <QDate>
#include <QSet>
#include <QTime>

#include <array>

namespace ui {
class TScheduler;
}

namespace common {

// One weekday of the working week: worked or not, and its two periods (the
// gap between them is lunch). A period whose finish is not after its start
// holds no working time.
struct WorkDay {
    bool Work = false;
    QTime MorningStart, MorningFinish, AfternoonStart, AfternoonFinish;
};

struct WorkingWeek {
    std::array<WorkDay, 7> Days; // Monday first, as QDate::dayOfWeek() - 1
    QSet<QDate> Holidays;

    const WorkDay &day(const QDate &Date) const { return Days[size_t(Date.dayOfWeek() - 1)]; }
    bool isWorking(const QDate &Date) const { return day(Date).Work && !Holidays.contains(Date); }
};

// The company's week and holidays as stored now.
WorkingWeek LoadWorkingWeek();
// Day numbers 1 (Sunday) to 7 (Saturday) as the scheduler widget numbers
// them, 0 to 6.
int DayNumberToSchedulerDay(int DayNumber);

// What a scheduler widget takes of the week: the scheduler days worked
// (0 Sunday to 6 Saturday) and the earliest morning start and latest
// afternoon finish over the week, a day off counting as 12:00 for both.
struct SchedulerWorkTimes {
    QSet<int> WorkDays;
    QTime WorkStart, WorkFinish;
};
SchedulerWorkTimes SchedulerWorkTimesOf(const WorkingWeek &Week);
// The company's week as stored now.
SchedulerWorkTimes ApplyWorkTimesToScheduler();
// The same given to a scheduler: its work days and its work start and
// finish (kept as they are when the week gives no times).
void ApplyWorkTimesToScheduler(ui::TScheduler *Scheduler);

} // namespace common
