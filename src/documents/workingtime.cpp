/*
 * Turns durations into positions within a working week, and writes the results to a job's task
 * rows. The walks over a WorkingWeek first put their start on working time with
 * MoveOntoWorkingTime, then step a minute at a time and decide which minutes count. ScheduleTasks
 * chains those walks sequence by sequence in memory, and ScheduleJobTasks surrounds it with the
 * reading and writing of JOBTASKS. Most walks take the start by reference and move it, so a caller
 * that needs the original must pass a copy. A week that offers no working time ends a walk with
 * NoWorkingDay, which the overloads without a week turn into a message.
 */
#include "workingtime.h"

#include "common/currencydisplay.h"

namespace documents {

// Worked from hour and minute fields, so seconds are ignored. Then 17:30 and Now 08:15 on one day
// give 9.25. Then 06:00 and Now 22:00 on one day change places, 16 hours lie between them, and the
// answer is 24 - 16 = 8.
double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now)
{
    QTime a = Then.time();
    QTime b = Now.time();
    const bool swapped = Now > Then;
    if (swapped)
        std::swap(a, b);
    // An hour is borrowed whenever the hours differ, and the minutes get it back as 60. For 17:30
    // and 08:15 that is 9 - 1 = 8 hours and 30 + 60 - 15 = 75 minutes, so 8 + 1.25. Both
    // conditions must stay in step, or the result is an hour out.
    int hours = a.hour() - b.hour();
    if (b.hour() < a.hour())
        hours -= 1;
    const int minutes = a.hour() == b.hour() ? a.minute() - b.minute() : a.minute() + 60 - b.minute();
    const double value = common::RoundToDecimals(2, hours + minutes / 60.0);
    return swapped ? 24 - value : value;
}

} // namespace documents

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace documents {

namespace {

// A walk that has gone this far past its start has met a week whose
// working days never count a minute (a window that lies wholly in its own
// lunch break): it is a week without a working day.
constexpr qint64 kLongestWalkMinutes = qint64(20) * 366 * 24 * 60;

QDateTime atTime(const QDate &Date, const QTime &Time)
{
    return QDateTime(Date, Time.isValid() ? Time : QTime(0, 0));
}

// An unset QTime compares as earlier than midnight, so the times of a week are passed through here
// before they are compared.
QTime timeOrMidnight(const QTime &Time)
{
    return Time.isValid() ? Time : QTime(0, 0);
}

// A step is judged by the moment it ends at, hence the open start and closed end. With lunch from
// 12:00 to 13:00, the step ending at 12:00 is still morning work, while the one ending at 13:00
// was the last lunch minute. When both times are equal there is no lunch.
bool inLunch(const WorkDay &Day, const QTime &T)
{
    return timeOrMidnight(Day.MorningFinish) < T && T <= timeOrMidnight(Day.AfternoonStart);
}

} // namespace

qint64 DurationToMinutes(const QString &Scale, double Duration)
{
    return qint64(Scale == QLatin1String("Hours") ? Duration * 60 : Duration);
}

double DurationInMinutes(const QString &Scale, double Duration)
{
    return Scale == QLatin1String("Hours") ? Duration * 60 : Duration;
}

QString GetDurationScaleName(double Minutes)
{
    return Minutes < 60 ? QStringLiteral("Minutes") : QStringLiteral("Hours");
}

// The limit of 60 must stay the same as in GetDurationScaleName, because number and name are shown
// together: 45 is 45 "Minutes", 90 is 1.5 "Hours".
double ConvertMinutesToScale(double Minutes)
{
    return Minutes < 60 ? Minutes : Minutes / 60;
}

// 1,439 minutes are 23 whole hours and so 0 days; 1,500 are 25 hours and so 1 day.
int MinutesToWholeDays(qint64 Minutes)
{
    return int(Minutes / 60 / 24);
}

bool IsHolidayDate(const WorkingWeek &Week, const QDate &Date)
{
    return Week.Holidays.contains(Date);
}

// Start is changed in place while the search runs. Forward from Friday 18:00, with hours from
// 08:00 to 17:00 and the weekend off, it passes Saturday and Sunday and stops on Monday at 08:00.
void MoveOntoWorkingTime(const WorkingWeek &Week, QDateTime &Start, bool Forward)
{
    bool found = false;
    for (int attempt = 0; attempt < 7 && !found; ++attempt) {
        // The first pass tests Start where it stands; a later pass moves one day first. The
        // seventh pass is therefore six days away, and each weekday is tried once.
        if (attempt > 0) {
            // The day left gives the time of day the next one is entered at.
            const WorkDay &left = Week.day(Start.date());
            Start = Forward ? atTime(Start.date().addDays(1), left.MorningStart)
                            : atTime(Start.date().addDays(-1), left.AfternoonFinish);
        }
        const WorkDay &day = Week.day(Start.date());
        if (!day.Work)
            continue;
        const QTime t = Start.time();
        const QTime ms = timeOrMidnight(day.MorningStart);
        const QTime af = timeOrMidnight(day.AfternoonFinish);
        // Both edges belong to the window, so a start exactly at the opening or closing time is
        // kept as it is.
        if (ms <= t && t <= af) {
            found = true;
        } else if (Forward && t < ms) {
            Start = atTime(Start.date(), ms);
            found = true;
        } else if (!Forward && t > af) {
            Start = atTime(Start.date(), af);
            found = true;
        }
    }
    if (!found)
        throw NoWorkingDay();
    // Looked up again because the search may have ended on another day than it began.
    const WorkDay &day = Week.day(Start.date());
    const QTime t = Start.time();
    // Both ends of the break are included here, unlike in inLunch. With lunch from 12:00 to 13:00,
    // a forward start at 12:00 becomes 13:00 and a backward one at 13:00 becomes 12:00.
    if (timeOrMidnight(day.MorningFinish) <= t && t <= timeOrMidnight(day.AfternoonStart))
        Start = atTime(Start.date(), Forward ? day.AfternoonStart : day.MorningFinish);
}

// With lunch from 12:00 to 13:00, 60 minutes forward from 11:30 use 30 up to 12:00, pass the break
// without counting, and end at 13:30. For 0 minutes the loop does not run and the answer is Start
// after its move onto working time, which may differ from the moment passed in.
QDateTime AddWorkingTime(const WorkingWeek &Week, QDateTime &Start, qint64 Minutes, bool Forward)
{
    MoveOntoWorkingTime(Week, Start, Forward);
    QDateTime p = Start;
    qint64 left = std::max<qint64>(Minutes, 0);
    const qint64 step = Forward ? 60 : -60;
    const int dayStep = Forward ? 1 : -1;
    QDate d = p.date(); // the weekday whose times apply
    // The new date is entered at the opening (or closing) time of the day being left, so that day
    // must be looked up before d changes.
    const auto jump = [&] {
        const WorkDay &from = Week.day(d);
        p = atTime(p.date().addDays(dayStep), Forward ? from.MorningStart : from.AfternoonFinish);
        d = p.date();
    };
    while (left > 0) {
        p = p.addSecs(step);
        // Without this limit the loop would not end for a week in which no step ever reduces the
        // minutes left. The distance is measured from the moved Start, in either direction.
        if (std::abs(Start.secsTo(p)) / 60 > kLongestWalkMinutes)
            throw NoWorkingDay();
        if (left <= 1) {
            --left;
            continue;
        }
        const QTime t0 = p.time();
        if (Forward ? t0 > timeOrMidnight(Week.day(d).AfternoonFinish) : t0 < timeOrMidnight(Week.day(d).MorningStart))
            jump();
        const WorkDay &day = Week.day(d);
        if (day.Work && !IsHolidayDate(Week, p.date())) {
            const QTime t = p.time();
            // The day was entered by another day's times, so the walk can stand before this day's
            // opening (after its closing when going backward). Those minutes are stepped through
            // and take nothing from what is left.
            const bool outside = Forward ? t < timeOrMidnight(day.MorningStart) : t > timeOrMidnight(day.AfternoonFinish);
            if (!outside && !inLunch(day, t))
                --left;
        } else {
            jump();
        }
    }
    return p;
}

// Two different walks share the helpers below. Within one day of the month the elapsed minutes set
// the end; across days only the number of whole days in them does, and the walk runs on to a day's
// finish.
qint64 CountWorkingMinutes(const WorkingWeek &Week, QDateTime &Start, QDateTime &Finish, qint64 ElapsedMinutes)
{
    MoveOntoWorkingTime(Week, Start, true);
    const int days = MinutesToWholeDays(ElapsedMinutes);
    const bool sameDay = Start.date().day() == Finish.date().day();
    qint64 count = 0;
    // Kept apart from ElapsedMinutes because lunch lowers it. From 11:00 with 180 elapsed and
    // lunch from 12:00 to 13:00, 60 count before lunch, the break brings the target down to 120,
    // and the walk ends at 14:00 with 120 counted.
    qint64 target = ElapsedMinutes;
    QDateTime p = Start;
    QDate d = p.date();
    const auto nextDay = [&] {
        p = atTime(p.date().addDays(1), Week.day(d).MorningStart);
        d = p.date();
    };
    const auto pastDayEnd = [&] { return p.time() > timeOrMidnight(Week.day(d).AfternoonFinish); };
    const auto tooFar = [&] {
        if (Start.secsTo(p) / 60 > kLongestWalkMinutes)
            throw NoWorkingDay();
    };
    if (sameDay) {
        // Nothing elapsed counts nothing.
        while (count < target) {
            p = p.addSecs(60);
            tooFar();
            if (pastDayEnd())
                nextDay();
            const WorkDay &day = Week.day(d);
            if (day.Work && !IsHolidayDate(Week, p.date())) {
                if (p.time() >= timeOrMidnight(day.MorningStart)) {
                    if (inLunch(day, p.time()))
                        --target; // a lunch minute shortens the span
                    else
                        ++count;
                }
            } else {
                nextDay();
            }
        }
    } else {
        // Starts at 1 for the day the walk begins on. With 1,500 elapsed minutes days is 1, so a
        // walk from Monday 16:00 does not stop at Monday's finish; passing it makes this 2, and
        // Tuesday's finish ends the walk if Tuesday is worked.
        int daysPassed = 1;
        for (;;) {
            p = p.addSecs(60);
            tooFar();
            if (pastDayEnd()) {
                // A walk whose minutes never meet the day's end exactly ends
                // at the first one past it.
                if (daysPassed > days)
                    break;
                ++daysPassed;
                nextDay();
            }
            const WorkDay &day = Week.day(d);
            if (day.Work && !IsHolidayDate(Week, p.date())) {
                if (p.time() >= timeOrMidnight(day.MorningStart) && !inLunch(day, p.time()))
                    ++count;
            } else {
                nextDay();
            }
            // Tested after the count, so the minute that ends at the finish is included. The times
            // must match to the second: a walk begun at 08:00:30 reaches 17:00:30 on that day,
            // never 17:00, and is left to the test for a passed day end above.
            if (daysPassed > days && p.time() == timeOrMidnight(Week.day(d).AfternoonFinish))
                break;
        }
    }
    // Written only once the walk has succeeded; when NoWorkingDay is thrown the caller's Finish is
    // untouched.
    Finish = p;
    return count;
}

// Start may already have been moved when false comes back, since the search for working time
// changes it before giving up. Only NoWorkingDay becomes a message; any other exception goes on to
// the caller.
bool AddWorkingTime(QDateTime &Start, QDateTime &Finish, bool Forward, qint64 Minutes)
{
    const WorkingWeek week = LoadWorkingWeek();
    try {
        Finish = AddWorkingTime(week, Start, Minutes, Forward);
        return true;
    } catch (const NoWorkingDay &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Information, ui::BtnOK);
        return false;
    }
}

// A 0 can also be a true count, so the answer alone does not tell a caller that the week had no
// working day. Start may have been moved in that case too.
qint64 CountWorkingMinutes(QDateTime &Start, QDateTime &Finish, qint64 ElapsedMinutes)
{
    const WorkingWeek week = LoadWorkingWeek();
    try {
        return CountWorkingMinutes(week, Start, Finish, ElapsedMinutes);
    } catch (const NoWorkingDay &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Information, ui::BtnOK);
        return 0;
    }
}

void GetDefaultTaskDuration(double &Duration, QString &Scale)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select TASKESTIMATEDDURATION, DURATIONSCALE from COMPANYDEFAULTS"),
                core::companyReadTransaction());
    q.execute();
    // Set before the row is looked for, so an empty table does not leave the caller's old values
    // in place.
    Duration = 0;
    Scale.clear();
    if (q.next()) {
        Duration = q.value(0).toDouble();
        Scale = q.value(1).toString();
    }
    q.close();
}

// From 08:00, with tasks of 30 and 60 minutes in sequence 1 and one of 1 "Hours" in sequence 2,
// the first two end at 08:30 and 09:00 and the third runs from 09:00 to 10:00. Start becomes 10:00
// and the answer is 60 + 60 = 120. Without tasks Start stays as it was and the answer is 0.
qint64 ScheduleTasks(const WorkingWeek &Week, std::vector<ScheduledTask> &Tasks, QDateTime &Start)
{
    std::map<int, std::vector<ScheduledTask *>> sequences;
    for (ScheduledTask &task : Tasks)
        sequences[task.Sequence].push_back(&task);
    // Worked out on copies first, so a week without work changes nothing.
    std::vector<ScheduledTask> laid = Tasks;
    QDateTime next = Start;
    qint64 total = 0;
    for (auto &[sequence, tasks] : sequences) {
        QDateTime sequenceStart = next;
        MoveOntoWorkingTime(Week, sequenceStart);
        QDateTime latest = sequenceStart;
        qint64 longest = 0;
        for (ScheduledTask *task : tasks) {
            // The pointer's distance from the first element is the task's index, which is the same
            // in the copy. Tasks must not be resized while these pointers are in use.
            ScheduledTask &copy = laid[size_t(task - Tasks.data())];
            const qint64 minutes = DurationToMinutes(task->Scale, task->Duration);
            // Each task gets its own copy because AddWorkingTime moves the start it is given, and
            // the tasks of a sequence must all begin from the same moment.
            QDateTime taskStart = sequenceStart;
            copy.Finish = AddWorkingTime(Week, taskStart, minutes);
            copy.Start = taskStart;
            latest = std::max(latest, copy.Finish);
            longest = std::max(longest, minutes);
        }
        next = latest;
        total += longest;
    }
    Tasks = std::move(laid);
    // The pointers held in sequences no longer belong to Tasks after the move above, so nothing
    // but emptiness may be asked of the map here.
    if (!sequences.empty())
        Start = next;
    return total;
}

// Start has already advanced to the new end when the writes begin. NoWorkingDay is not caught
// here, so a caller has to expect it.
qint64 ScheduleJobTasks(QDateTime &Start, const QString &OrderNumber, int FromSequence, db::Transaction *Transaction,
                        bool SchedulableOnly)
{
    std::vector<ScheduledTask> tasks;
    {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("Select SYSUNIQUEID, TASKSEQUENCE, TASKESTIMATEDDURATION, DURATIONSCALE from "
                                   "JOBTASKS where ORDERNUMBER=:ORDERNUMBER and TASKSEQUENCE>=:TASKSEQUENCE")
                        + (SchedulableOnly ? QStringLiteral(" and COALESCE(NOSCHEDULING, 0)=0") : QString()),
                    Transaction ? Transaction : core::companyReadTransaction());
        q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
        // The lowest int makes the condition true for every stored number, negative ones included;
        // a task whose TASKSEQUENCE is null matches neither way. No sort is needed, as
        // ScheduleTasks groups by sequence itself.
        q.setParam(QStringLiteral("TASKSEQUENCE"), FromSequence >= 1 ? FromSequence : std::numeric_limits<int>::min());
        q.execute();
        while (q.next())
            tasks.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble(),
                             q.value(3).toString(), {}, {}});
        q.close();
    }
    const qint64 total = ScheduleTasks(LoadWorkingWeek(), tasks, Start);
    std::optional<db::UnitOfWork> unit;
    // A unit of work is opened only when the caller brought no transaction, and only that unit is
    // committed below.
    if (!Transaction) {
        unit.emplace(core::companyWriteTransaction());
        Transaction = unit->transaction();
    }
    for (const ScheduledTask &task : tasks)
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update JOBTASKS set TASKSTART=:TASKSTART,TASKFINISH=:TASKFINISH "
                                   "where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{QStringLiteral("TASKSTART"), task.Start},
                     {QStringLiteral("TASKFINISH"), task.Finish},
                     {QStringLiteral("SYSUNIQUEID"), task.SysUniqueId}},
                    Transaction);
    if (unit)
        unit->commit();
    return total;
}

// Both moments are stored as given, with no check against the working week or the job's other
// tasks. It uses a unit of work of its own, so it cannot take part in a caller's transaction.
void UpdateJobTaskSchedule(qint64 SysUniqueId, const QDateTime &TaskStart, const QDateTime &TaskFinish)
{
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::execSql(core::companyDatabase(),
                QStringLiteral("update JOBTASKS set TASKSTART=:TASKSTART,TASKFINISH=:TASKFINISH "
                               "where SYSUNIQUEID=:SYSUNIQUEID"),
                {{QStringLiteral("TASKSTART"), TaskStart},
                 {QStringLiteral("TASKFINISH"), TaskFinish},
                 {QStringLiteral("SYSUNIQUEID"), SysUniqueId}},
                unit.transaction());
    unit.commit();
}

void ClearJobTaskSchedule(const QString &OrderNumber)
{
    // Trimmed for this test only; the update compares with the order number exactly as it was
    // passed.
    if (OrderNumber.trimmed().isEmpty())
        return;
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::execSql(core::companyDatabase(),
                QStringLiteral("update JOBTASKS set TASKSTART=null,TASKFINISH=null,TASKSTARTDATE=null,"
                               "TASKSTARTTIME=null,TASKFINISHDATE=null,TASKFINISHTIME=null "
                               "where ORDERNUMBER=:ORDERNUMBER"),
                {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, unit.transaction());
    unit.commit();
}

// Reading from the header row gives the job's start in the same query when no task has a finish;
// max skips null finishes. A missing start time counts as midnight, and an unknown order number
// gives an invalid QDateTime.
QDateTime GetJobLastTaskFinish(const QString &OrderNumber)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select (Select max(T.TASKFINISH) from JOBTASKS T where T.ORDERNUMBER=H.ORDERNUMBER), "
                               "H.ORDERSTARTDATE, H.ORDERSTARTTIME from JOBHEADER H where H.ORDERNUMBER=:ORDERNUMBER"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    QDateTime finish;
    if (q.next()) {
        finish = q.value(0).toDateTime();
        if (!finish.isValid())
            finish = QDateTime(q.value(1).toDate(), q.value(2).isNull() ? QTime(0, 0) : q.value(2).toTime());
    }
    q.close();
    return finish;
}

bool RescheduleJobTasksFrom(const QString &OrderNumber, int FromSequence)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select BOOKINGSTATUS from JOBHEADER where ORDERNUMBER=:ORDERNUMBER"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    const QString booking = q.next() ? q.value(0).toString() : QString();
    q.close();
    // An unknown order number leaves the status blank and ends here as well.
    if (booking != QLatin1String("Booked In"))
        return false;
    // The latest finish is taken over all the job's tasks, including those about to be laid out
    // again, so these move behind the present end of the job. True is answered even when no task
    // matched.
    QDateTime start = GetJobLastTaskFinish(OrderNumber);
    ScheduleJobTasks(start, OrderNumber, FromSequence);
    return true;
}

int GetSchedulableJobTasks(const QString &OrderNumber, QString &TaskName)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select TASKNAME from JOBTASKS where ORDERNUMBER=:ORDERNUMBER\n"
                               "and COALESCE(NOSCHEDULING, 0)<>1"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    int found = 0;
    // Reading stops at the second row because callers learn no more than none, one or several.
    // TaskName keeps its incoming value when there is no row, and without a sort order the rows
    // may come in any order.
    while (found < 2 && q.next()) {
        TaskName = q.value(0).toString();
        ++found;
    }
    q.close();
    return found;
}

// Tasks of 30 "Minutes" and 1 "Hours" in sequence 1 and 45 "Minutes" in sequence 2 give 60 + 45 =
// 105. This is plain duration; no working week is involved.
double GetTemplateTotalDuration(const QString &TemplateCode)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select TASKSEQUENCE, TASKESTIMATEDDURATION, DURATIONSCALE from TEMPLATETASKS where "
                               "TEMPLATECODE=:TEMPLATECODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("TEMPLATECODE"), TemplateCode);
    q.execute();
    std::map<int, double> longest;
    while (q.next()) {
        const double duration = q.value(1).toDouble();
        const double minutes = q.value(2).toString() == QLatin1String("Hours") ? duration * 60 : duration;
        // A sequence met for the first time enters the map as 0, so a negative duration cannot
        // lower the total.
        double &sequence = longest[q.value(0).toInt()];
        sequence = std::max(sequence, minutes);
    }
    q.close();
    double total = 0;
    for (const auto &[sequence, minutes] : longest)
        total += minutes;
    return total;
}

bool IsTemplateSequencingAdded(const QString &TemplateCode)
{
    return core::GetFieldValueByKey(QStringLiteral("TEMPLATEMASTER"), QStringLiteral("TASKSEQUENCING"), TemplateCode,
                                    QStringLiteral("TEMPLATECODE"))
           == QLatin1String("Added");
}

} // namespace documents
