#pragma once
// Working time: hours between two times of day, and the company's working
// week (WORKTIMES, skipping WORKHOLIDAYS) through which job tasks are laid
// out in whole working minutes.

#include "common/workweek.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

namespace db {
class Transaction;
}

namespace documents {

// The decimal hours from Now to Then on one day (a start and a finish):
// when Now is after Then the two change places and the answer is 24 less
// the hours between them (a night shift). Only the hours and minutes
// count; the full date-times decide only whether they change places. Two
// decimals, halves away from zero.
double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now);

// The working week lives with the common routines (the boards and
// calendars read it too); the task walks below take it from there.
using common::DayNumberToSchedulerDay;
using common::LoadWorkingWeek;
using common::WorkDay;
using common::WorkingWeek;

// A week without a single working day: nothing can be laid out in it.
class NoWorkingDay : public std::runtime_error {
public:
    NoWorkingDay() : std::runtime_error("No working day") {}
};


// A duration in whole minutes: "Hours" times 60, any other scale as it is,
// fractions cut off.
qint64 DurationToMinutes(const QString &Scale, double Duration);
// The same without cutting the fraction off.
double DurationInMinutes(const QString &Scale, double Duration);
// "Minutes" below 60, else "Hours".
QString GetDurationScaleName(double Minutes);
// Minutes as the scale GetDurationScaleName names shows them: as they are
// below 60, else in hours.
double ConvertMinutesToScale(double Minutes);
// Whole days of 24 hours in Minutes, the hours cut first.
int MinutesToWholeDays(qint64 Minutes);
bool IsHolidayDate(const WorkingWeek &Week, const QDate &Date);

// The working moment a walk starts from: Start itself on a working day's
// window, else the next (Forward) or previous window's edge, looking at
// Start's own day and the six after (or before) it; a moment in the lunch
// break moves to its end (forward) or its start. Holidays are not looked
// at here: the walk steps off them. Throws NoWorkingDay, Start then on the
// last day looked at.
void MoveOntoWorkingTime(const WorkingWeek &Week, QDateTime &Start, bool Forward = true);
// Moves Start onto working time and gives the moment Minutes working
// minutes after it (before it backward), walked a minute at a time: a step
// counts when it ends inside a working window of a working day that is no
// holiday and outside the lunch break (its end included); the step past a
// day's end lands on the next day's start (the previous day's end
// backward) and counts when that landing does; the last minute is taken
// without a test. Minutes below 0 count as 0. Throws NoWorkingDay.
QDateTime AddWorkingTime(const WorkingWeek &Week, QDateTime &Start, qint64 Minutes, bool Forward = true);
// The working minutes of an elapsed span of ElapsedMinutes from Start
// (moved onto working time first). Finish comes in for its day of the
// month only and leaves where the count ended: within one day of the month
// after ElapsedMinutes window minutes (the lunch minutes among them not
// counted, 0 elapsed counting 0); across days at the afternoon finish of
// the working day on which more whole days than the span holds have ended,
// or at the first minute past it. Throws NoWorkingDay.
qint64 CountWorkingMinutes(const WorkingWeek &Week, QDateTime &Start, QDateTime &Finish, qint64 ElapsedMinutes);

// The same over the company's week as stored now: "No working day" is said
// as an information message, false answered and Finish left as it came.
bool AddWorkingTime(QDateTime &Start, QDateTime &Finish, bool Forward, qint64 Minutes);
// 0 after "No working day".
qint64 CountWorkingMinutes(QDateTime &Start, QDateTime &Finish, qint64 ElapsedMinutes);

using common::SchedulerWorkTimes;
using common::SchedulerWorkTimesOf;

// The company's default duration of a new task and its scale (the job
// rules' default estimated duration and scale); 0 and blank without them.
void GetDefaultTaskDuration(double &Duration, QString &Scale);
// IsSingleScheduleTaskTemplate: documents/documentservices.h.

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
// "No working day" or a failed write leaves every task as it was. With
// Transaction the tasks are read and written there and the caller commits;
// with SchedulableOnly the tasks marked NOSCHEDULING are left out (neither
// laid out nor counted).
qint64 ScheduleJobTasks(QDateTime &Start, const QString &OrderNumber, int FromSequence,
                        db::Transaction *Transaction = nullptr, bool SchedulableOnly = false);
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

} // namespace documents
