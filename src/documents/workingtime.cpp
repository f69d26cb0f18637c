#include "workingtime.h"

#include "common/currencydisplay.h"

namespace documents {

double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now)
{
    QTime a = Then.time();
    QTime b = Now.time();
    const bool swapped = Now > Then;
    if (swapped)
        std::swap(a, b);
    int hours = a.hour() - b.hour();
    if (b.hour() < a.hour())
        hours -= 1;
    const int minutes = a.hour() == b.hour() ? a.minute() - b.minute() : a.minute() + 60 - b.minute();
    const double value = common::RoundToDecimals(2, hours + minutes / 60.0);
    return swapped ? 24 - value : value;
}

} // namespace documents

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>
#include <limits>
#include <map>

namespace documents {

namespace {

const QString kWorkDayNames[7] = {QStringLiteral("MONDAY"),   QStringLiteral("TUESDAY"), QStringLiteral("WEDNESDAY"),
                                  QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY"),  QStringLiteral("SATURDAY"),
                                  QStringLiteral("SUNDAY")};

// A year of holidays in a row is as far as the search looks.
constexpr int kMaxDaysSearched = 400;

struct WorkPeriod {
    QTime Start, Finish;
};

std::array<WorkPeriod, 2> workPeriods(const WorkDay &Day)
{
    return {WorkPeriod{Day.MorningStart, Day.MorningFinish}, WorkPeriod{Day.AfternoonStart, Day.AfternoonFinish}};
}

bool weekHasWorkingDay(const WorkingWeek &Week)
{
    return std::any_of(Week.Days.begin(), Week.Days.end(), [](const WorkDay &Day) {
        const std::array<WorkPeriod, 2> periods = workPeriods(Day);
        return Day.Work &&
               std::any_of(periods.begin(), periods.end(), [](const WorkPeriod &P) { return P.Finish > P.Start; });
    });
}

} // namespace

WorkingWeek LoadWorkingWeek()
{
    WorkingWeek week;
    db::Query times(&core::companyDatabase(), QStringLiteral("Select * from WORKTIMES"),
                    core::companyReadTransaction());
    times.execute();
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

qint64 DurationToMinutes(const QString &Scale, double Duration)
{
    return qint64(Scale == QLatin1String("Hours") ? Duration * 60 : Duration);
}

QDateTime NextWorkingMoment(const WorkingWeek &Week, const QDateTime &Start)
{
    if (!weekHasWorkingDay(Week))
        throw NoWorkingDay();
    QDate date = Start.date();
    QTime time = Start.time();
    for (int i = 0; i < kMaxDaysSearched; ++i, date = date.addDays(1), time = QTime(0, 0)) {
        if (!Week.isWorking(date))
            continue;
        for (const WorkPeriod &period : workPeriods(Week.day(date)))
            if (period.Finish > period.Start && time < period.Finish)
                return QDateTime(date, std::max(time, period.Start));
    }
    throw NoWorkingDay();
}

QDateTime AddWorkingTime(const WorkingWeek &Week, QDateTime &Start, qint64 Minutes)
{
    Start = NextWorkingMoment(Week, Start);
    QDateTime at = Start;
    qint64 left = Minutes;
    while (left > 0) {
        const QDate date = at.date();
        for (const WorkPeriod &period : workPeriods(Week.day(date))) {
            if (!(period.Finish > period.Start) || at.time() >= period.Finish)
                continue;
            const QDateTime from(date, std::max(at.time(), period.Start));
            const qint64 room = from.secsTo(QDateTime(date, period.Finish)) / 60;
            if (left <= room)
                return from.addSecs(left * 60);
            left -= room;
            at = QDateTime(date, period.Finish);
        }
        at = NextWorkingMoment(Week, QDateTime(date.addDays(1), QTime(0, 0)));
    }
    return at;
}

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
        QDateTime sequenceStart = NextWorkingMoment(Week, next);
        QDateTime latest = sequenceStart;
        qint64 longest = 0;
        for (ScheduledTask *task : tasks) {
            ScheduledTask &copy = laid[size_t(task - Tasks.data())];
            const qint64 minutes = DurationToMinutes(task->Scale, task->Duration);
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
    if (!sequences.empty())
        Start = next;
    return total;
}

qint64 ScheduleJobTasks(QDateTime &Start, const QString &OrderNumber, int FromSequence)
{
    std::vector<ScheduledTask> tasks;
    {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("Select SYSUNIQUEID, TASKSEQUENCE, TASKESTIMATEDDURATION, DURATIONSCALE from "
                                   "JOBTASKS where ORDERNUMBER=:ORDERNUMBER and TASKSEQUENCE>=:TASKSEQUENCE"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
        q.setParam(QStringLiteral("TASKSEQUENCE"), FromSequence >= 1 ? FromSequence : std::numeric_limits<int>::min());
        q.execute();
        while (q.next())
            tasks.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble(),
                             q.value(3).toString(), {}, {}});
        q.close();
    }
    const qint64 total = ScheduleTasks(LoadWorkingWeek(), tasks, Start);
    db::UnitOfWork unit(core::companyWriteTransaction());
    for (const ScheduledTask &task : tasks)
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update JOBTASKS set TASKSTART=:TASKSTART,TASKFINISH=:TASKFINISH "
                                   "where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{QStringLiteral("TASKSTART"), task.Start},
                     {QStringLiteral("TASKFINISH"), task.Finish},
                     {QStringLiteral("SYSUNIQUEID"), task.SysUniqueId}},
                    unit.transaction());
    unit.commit();
    return total;
}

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
    if (booking != QLatin1String("Booked In"))
        return false;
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
    while (found < 2 && q.next()) {
        TaskName = q.value(0).toString();
        ++found;
    }
    q.close();
    return found;
}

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

void GetDefaultTaskDuration(double &Duration, QString &Scale)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select first 1 DEFAULTESTIMATEDDURATION, DEFAULTDURATIONSCALE from JOBRULES"),
                core::companyReadTransaction());
    q.execute();
    Duration = 0;
    Scale.clear();
    if (q.next()) {
        Duration = q.value(0).toDouble();
        Scale = q.value(1).toString();
    }
    q.close();
}

} // namespace documents
