/*
 * Seeds a small week of bookings in the test database, opens the job calendar on it and drives its
 * scheduler with simulated mouse, drag and drop input. SetUp writes the rows before a test body
 * runs; openCalendar then keeps the window in the guarded pointer calendar, which the point, drag,
 * click and drop helpers use without a null check, so it must have succeeded first. Helpers that
 * need a day in sight scroll to it and then measure in the scheduler's own coordinates. Results
 * are read back from the database as text, and questions the screen asks are collected in asked.
 */
#include "calendarfixture.h"

#include "platform/db/values.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

namespace jobstest {

// The search starts tomorrow, so the result lies 1 to 7 days ahead: on a Sunday it is the next
// day, on a Monday the Monday after. That stays inside the 30 days forward which addCalendarRows
// gives the horizon.
QDate CalendarTest::Day()
{
    QDate d = QDate::currentDate().addDays(1);
    while (d.dayOfWeek() != Qt::Monday)
        d = d.addDays(1);
    return d;
}

// The time is local and Time must match HH:mm: At("13:00", 1) is the Tuesday at 13:00. A text that
// does not parse gives an invalid time, which QDateTime turns into midnight of that day.
QDateTime CalendarTest::At(const char *Time, int DaysAfter)
{
    return QDateTime(Day().addDays(DaysAfter), QTime::fromString(QLatin1String(Time), QStringLiteral("HH:mm")));
}

void CalendarTest::SetUp()
{
    DocumentsTest::SetUp();
    jobs::RegisterJobCalendarScreen();
    addCalendarRows();
}

void CalendarTest::addCalendarRows()
{
    // Customer, resources and job type go in before the job headers that name them. The job type
    // alone uses "update or insert", so a SERVICE row already in the company is matched instead of
    // added twice.
    rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) values "
                         "(9001, 'Alex Field', 'Employee', 1)"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) values "
                         "(9002, 'Jo Bench', 'Employee', 2)"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) values "
                         "(9003, 'VAN1', 'Asset', 3)"),
          QStringLiteral("update or insert into JOBTYPES (ORDERTYPE) values ('SERVICE') matching (ORDERTYPE)"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, BOOKINGSTATUS, "
                         "ORDERNOTES, ORDERDESCRIPTION) values ('J1001', 'Open', 'Harbour Marine', 'SERVICE', "
                         "'Booked In', 'Gate code 4411', 'Pump service')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                         "DURATIONSCALE, TASKCUSTOMER, TASKSTATUS) values ('J1001', 'Fit', 10, 2, 'Hours', "
                         "'Harbour Marine', 'Open')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, BOOKINGSTATUS, "
                         "ORDERDESCRIPTION) values ('J1002', 'Open', 'Harbour Marine', 'SERVICE', 'Not Booked In', "
                         "'Hull survey')")});
    // Each call books one resource on task Fit of J1001, with both ends on Day(). The resource is
    // given by name and by id, and the two must agree with its RESOURCEMASTER row above.
    const auto allocation = [&](qint64 id, const char *resource, const char *type, qint64 resourceId,
                                const char *from, const char *to, const char *status) {
        exec(QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                            "RESOURCENAME, CALENDARRESOURCEID, RESOURCESTATUS, RESOURCESTART, RESOURCEFINISH, "
                            "BOOKINGSTATUS, TASKSTATUS, TASKCUSTOMER, ORDERANDTASK, TASKINSTRUCTIONS) values (:I, "
                            "'J1001', 'Fit', :Y, :R, :RI, :S, :F, :T, 'Booked In', 'Open', 'Harbour Marine', "
                            "'J1001 Fit', 'Bring the pump kit')"),
             {{QStringLiteral("I"), id},
              {QStringLiteral("Y"), QLatin1String(type)},
              {QStringLiteral("R"), QLatin1String(resource)},
              {QStringLiteral("RI"), resourceId},
              {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("F"), At(from)},
              {QStringLiteral("T"), At(to)}});
    };
    // The van shares Alex's 09:00 to 11:00, so one time holds a bar in two rows, while Alex is
    // free from 11:00 to 13:00. The afternoon's different status lets a test tell his two bars
    // apart.
    allocation(kAlexMorning, "Alex Field", "Employee", kAlex, "09:00", "11:00", "Assigned");
    allocation(kAlexAfternoon, "Alex Field", "Employee", kAlex, "13:00", "14:00", "Accepted");
    allocation(kVanMorning, "VAN1", "Asset", kVan, "09:00", "11:00", "Assigned");
    // The horizon holds the fixture's week whatever the template says.
    if (committed(QStringLiteral("select count(*) from JOBCALENDARRULES")).toInt() == 0)
        exec(QStringLiteral("insert into JOBCALENDARRULES (CALENDARDAYSBACK, CALENDARDAYSFORWARD) values (7, 30)"));
    else
        exec(QStringLiteral("update JOBCALENDARRULES set CALENDARDAYSBACK = 7, CALENDARDAYSFORWARD = 30"));
    // Comes last, so that the refresh covers the horizon change as well as the inserted rows.
    refreshReads();
}

void CalendarTest::TearDown()
{
    // Replaces the answerer set by answerQuestions, which captures this and must not outlive the
    // test. It also answers whatever the close below may ask with the default button.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
    if (calendar) {
        // The window may destroy itself while closing or settling. The QPointer is then null and
        // the delete does nothing; otherwise the delete makes sure it is gone before the base
        // class tears down.
        calendar->close();
        settle();
        delete calendar.data();
    }
    DocumentsTest::TearDown();
}

// Returns null when no calendar came up, so callers check the result before using the point and
// mouse helpers. The steps after the show put the view into one known state, whatever settings
// were stored.
jobs::TfrmJobCalendar *CalendarTest::openCalendar()
{
    core::CallOpenRoutine(QStringLiteral("ShowJobCalendar"), {});
    calendar = jobs::OpenJobCalendar();
    if (!calendar)
        return nullptr;
    // A fixed size keeps the pixel positions the helpers measure repeatable from run to run.
    calendar->resize(1366, 768);
    activate(calendar);
    settle(40);
    // The saved view settings come back a moment after the show; what the
    // test sets up must come after them, or they undo it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return calendar->ViewSettingsApplied(); }, 10000));
    // Reached even when the ten seconds run out, since EXPECT_TRUE records the failure and goes
    // on.
    settle();
    // A user without saved settings sees the employees only: the assets are
    // turned on as the user does it.
    if (auto *assets = calendar->findChild<QAction *>(QStringLiteral("mnuAsset")); assets && !assets->isChecked()) {
        // Triggering a checkable action toggles it, hence the test of isChecked: without it,
        // assets already shown would be switched off.
        assets->trigger();
        settle();
    }
    // The cases work on the time line, as the user picks it from "View".
    if (auto *timeLine = calendar->findChild<QAction *>(QStringLiteral("mnuTimeLine")))
        timeLine->trigger();
    settle();
    calendar->Scheduler->setMajorUnit(ui::SchedulerUnit::Day);
    calendar->Scheduler->setMinorUnit(ui::SchedulerUnit::Hour);
    calendar->Scheduler->setTimeStep(30);
    calendar->Scheduler->setMinorWidth(50);
    calendar->Scheduler->setResourcesPerPage(0);
    // The date is set after units, step and width, so the view is placed on the final scale.
    calendar->Scheduler->goToDate(Day());
    settle();
    return calendar;
}

QPoint CalendarTest::cellPoint(const QString &ResourceName, const QDateTime &Time) const
{
    ui::TScheduler *s = calendar->Scheduler;
    s->goToDate(Time.date());
    // Lets the scroll take effect before rows and times are measured.
    QCoreApplication::processEvents();
    const QList<int> visible = s->visibleResources();
    for (int row = 0; row < visible.size(); ++row)
        if (s->resources().at(visible.at(row)).name == ResourceName) {
            const QRect r = s->rowRect(row);
            // One minute past the asked time keeps the point off the line between two cells: 09:00
            // is measured at 09:01.
            const int x = s->xOfTime(Time.addSecs(60));
            if (!r.isValid() || x < 0)
                return {};
            // Four pixels above the row's lower edge: a row with top 100 and height 40 gives y
            // 136.
            return {x, r.top() + r.height() - 4};
        }
    return {};
}

int CalendarTest::eventOf(qint64 SysUniqueId) const
{
    const auto &events = calendar->Scheduler->events();
    for (int i = 0; i < events.size(); ++i)
        if (events.at(i).key.toLongLong() == SysUniqueId)
            return i;
    // The index counts places in the current event list, so look it up again after anything that
    // may reload the events.
    return -1;
}

QPoint CalendarTest::eventPoint(qint64 SysUniqueId) const
{
    const int e = eventOf(SysUniqueId);
    if (e < 0)
        return {};
    // The bar's rectangle depends on the days in view, so its start day is shown first.
    calendar->Scheduler->goToDate(calendar->Scheduler->events().at(e).start.date());
    QCoreApplication::processEvents();
    return calendar->Scheduler->eventRect(e).center();
}

void CalendarTest::dragEvent(qint64 SysUniqueId, const QDateTime &NewStart, const QString &ResourceName)
{
    ui::TScheduler *s = calendar->Scheduler;
    const int bar = eventOf(SysUniqueId);
    ASSERT_GE(bar, 0);
    // A copy, so the old start and finish stay at hand while the view scrolls and the bar moves.
    const ui::TSchedulerEvent e = s->events().at(bar);
    s->goToDate(e.start.date());
    QCoreApplication::processEvents();
    const QRect r = s->eventRect(bar);
    ASSERT_FALSE(r.isEmpty());
    // Grabs the bar at the middle of its time, 10:00 for 09:00 to 11:00, away from both ends.
    const QPoint from(s->xOfTime(e.start.addSecs(e.start.secsTo(e.finish) / 2)), r.center().y());
    int y = from.y();
    // A name that matches no visible row leaves y as it was, and the bar then moves in time only.
    if (!ResourceName.isEmpty()) {
        const QList<int> visible = s->visibleResources();
        for (int row = 0; row < visible.size(); ++row)
            if (s->resources().at(visible.at(row)).name == ResourceName)
                y = s->rowRect(row).center().y();
    }
    // The pointer travels as far as the start does. If an hour is 50 pixels wide, going from 09:00
    // to 11:00 adds 100 to x, wherever the bar was grabbed.
    const QPoint to(from.x() + s->xOfTime(NewStart) - s->xOfTime(e.start), y);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(s, (from + to) / 2);
    QTest::mouseMove(s, to);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
    settle(5);
}

QMenu *CalendarTest::rightClick(const QPoint &At)
{
    // Remembers a popup that was already open: if it is still the active one after the click, it
    // is returned but not closed.
    QMenu *before = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QTest::mouseClick(calendar->Scheduler, Qt::RightButton, Qt::NoModifier, At);
    QCoreApplication::processEvents();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu && menu != before)
        menu->close();
    return menu;
}

void CalendarTest::dropJob(const QString &OrderNumber, const QPoint &At)
{
    // Lives on the stack, which is enough because sendEvent delivers each of the three events
    // before it returns.
    QMimeData data;
    data.setData(jobs::kUnbookedJobMime, OrderNumber.toUtf8());
    ui::TScheduler *s = calendar->Scheduler;
    QDragEnterEvent enter(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &enter);
    QDragMoveEvent move(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    QDropEvent drop(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &drop);
    // The booking waits for the drag timer.
    settle(10);
}

void CalendarTest::answerQuestions(int Answer)
{
    asked.clear();
    ui::setMessageAnswerer([this, Answer](const ui::MessageRequest &r) {
        asked << r.text;
        // The chosen answer goes to questions that offer Yes; other messages get their default
        // button but are recorded as well.
        return r.buttons & ui::BtnYes ? Answer : ui::modalResultOf(r.defaultButton);
    });
}

QString CalendarTest::text(const QString &Sql) const
{
    return db::variantText(committed(Sql));
}

// A start on the 6th at 09:00 gives "Fit Alex Field 9001 06 09:00-11:00 Assigned Booked In":
// characters 9 to 16 of the timestamp text are day and time, 12 to 16 the time alone. A missing
// resource id shows as 0 and a missing status as "-". The inner select sorts because list() has no
// order of its own.
QString CalendarTest::allocationsOf(const char *OrderNumber) const
{
    return text(QStringLiteral("select list(TASKNAME || ' ' || RESOURCENAME || ' ' || coalesce(CALENDARRESOURCEID, 0) "
                               "|| ' ' || substring(cast(RESOURCESTART as varchar(30)) from 9 for 8) || '-' || "
                               "substring(cast(RESOURCEFINISH as varchar(30)) from 12 for 5) || ' ' || "
                               "coalesce(RESOURCESTATUS, '-') || ' ' || BOOKINGSTATUS, '; ') from (select * from "
                               "JOBTASKRESOURCES where ORDERNUMBER = '%1' order by TASKNAME, RESOURCENAME, "
                               "RESOURCESTART)")
                    .arg(QLatin1String(OrderNumber)));
}

} // namespace jobstest
