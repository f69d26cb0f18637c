#pragma once
// Working time: hours between two times of day, and the company's working
// week (WORKTIMES, skipping WORKHOLIDAYS) through which job tasks are laid
// out in whole working minutes.

#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

namespace documents {

// The decimal hours from Now to Then on one day (a start and a finish):
// when Now is after Then the two change places and the answer is 24 less
// the hours between them (a night shift). Only the hours and minutes
// count; the full date-times decide only whether they change places. Two
// decimals, halves away from zero.
double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now);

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

// A week without a single working day: nothing can be laid out in it.
class NoWorkingDay : public std::runtime_error {
public:
    NoWorkingDay() : std::runtime_error("No working day") {}
};

// The company's week and holidays as stored now.
WorkingWeek LoadWorkingWeek();

// A duration in whole minutes: "Hours" times 60, any other scale as it is,
// fractions cut off.
qint64 DurationToMinutes(const QString &Scale, double Duration);

// Start itself when it lies in a working period, else the start of the next
// one (lunch, evenings, days off and holidays skipped). Throws NoWorkingDay.
QDateTime NextWorkingMoment(const WorkingWeek &Week, const QDateTime &Start);
// Moves Start onto working time and gives the moment Minutes working
// minutes after it. Throws NoWorkingDay.
QDateTime AddWorkingTime(const WorkingWeek &Week, QDateTime &Start, qint64 Minutes);

// A task as the scheduler lays it out.
struct ScheduledTask {
    qint64 SysUniqueId = 0;
    int Sequence = 0;
    double Duration = 0;
    QString Scale;
    QDateTime Start, Finish; // written by ScheduleTasks
};

// Lays Tasks out forward from Start: the tasks of one sequence start
// together on the next working moment and each ends its own duration
// later; the next sequence starts at the latest finish. Tasks are taken in
// ascending sequence whatever their order in the vector. Start becomes the
// end of the last sequence; the answer is the sum of each sequence's
// longest task in minutes. Throws NoWorkingDay before any task is changed.
qint64 ScheduleTasks(const WorkingWeek &Week, std::vector<ScheduledTask> &Tasks, QDateTime &Start);

// The job's tasks of FromSequence and later (all for 0 or less) scheduled
// from Start, their TASKSTART and TASKFINISH written in one unit of work:
// "No working day" or a failed write leaves every task as it was.
qint64 ScheduleJobTasks(QDateTime &Start, const QString &OrderNumber, int FromSequence);
// One task's schedule, committed at once.
void UpdateJobTaskSchedule(qint64 SysUniqueId, const QDateTime &TaskStart, const QDateTime &TaskFinish);
// The schedule and planned times of every task of the job removed; nothing
// for a blank order number.
void ClearJobTaskSchedule(const QString &OrderNumber);
// The latest TASKFINISH of the job's tasks, else the job's start (its
// ORDERSTARTDATE at ORDERSTARTTIME).
QDateTime GetJobLastTaskFinish(const QString &OrderNumber);
// After a new task: a booked job's tasks from FromSequence on scheduled
// from its last task finish; nothing (false) while the job is "Not Booked
// In".
bool RescheduleJobTasksFrom(const QString &OrderNumber, int FromSequence);
// How many of the job's tasks take part in scheduling: 0, 1 (TaskName the
// one) or 2 for more (TaskName the second read).
int GetSchedulableJobTasks(const QString &OrderNumber, QString &TaskName);
// A job template's total duration in minutes: over its task sequences, the
// longest task of each ("Hours" times 60, other scales as they are,
// fractions kept), summed; 0 for a template without tasks.
double GetTemplateTotalDuration(const QString &TemplateCode);
// Whether the template's task sequences are added to a job's own ("Added")
// rather than kept as they are.
bool IsTemplateSequencingAdded(const QString &TemplateCode);
// The company's default duration of a new task and its scale (the job
// rules' default estimated duration and scale); 0 and blank without them.
void GetDefaultTaskDuration(double &Duration, QString &Scale);

} // namespace documents
