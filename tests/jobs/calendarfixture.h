#pragma once
// The job calendar opened on a fresh company copy holding a small week of
// work: Alex Field and Jo Bench (employees) and VAN1 (an asset); J1001
// booked on Alex Field with two allocations of its task "Fit" (one
// "Accepted") and VAN1 on the same task; J1002 with two tasks waiting in
// "Jobs Not Booked In". Every time falls on Day(), a work day inside the
// calendar's horizon.

#include "../documents/documentstest.h"

#include "jobs/calendar/frmjobcalendar.h"
#include "platform/ui/scheduler.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>

class QMenu;

namespace jobstest {

class CalendarTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The week of work above, in the test's company.
    void addCalendarRows();

    // The next Monday after today: a work day of the template's week.
    static QDate Day();
    static QDateTime At(const char *Time, int DaysAfter = 0);

    // The calendar shown at 1366 by 768, active, on Day().
    jobs::TfrmJobCalendar *openCalendar();
    // A point of the scheduler at a time in a resource's row (the day shown
    // first when not in sight); invalid when the row is not shown.
    QPoint cellPoint(const QString &ResourceName, const QDateTime &Time) const;
    // The event of an allocation, by its key; -1 when not shown.
    int eventOf(qint64 SysUniqueId) const;
    // The centre of an event's bar.
    QPoint eventPoint(qint64 SysUniqueId) const;
    // Drags an event's bar as the mouse does: its middle moved by the
    // change of start, onto another resource's row when one is named.
    void dragEvent(qint64 SysUniqueId, const QDateTime &NewStart, const QString &ResourceName = QString());
    // A right click at a point; the menu that opened (null for none), its
    // target captured.
    QMenu *rightClick(const QPoint &At);
    // A drop of a listed job on the scheduler, as the mouse lets it go.
    void dropJob(const QString &OrderNumber, const QPoint &At);
    // Every question answered Answer (and recorded in Asked).
    void answerQuestions(int Answer);

    // The allocations of an order as "task resource id start-finish status
    // booking", ordered by task and resource; times "dd hh:mm-hh:mm".
    QString allocationsOf(const char *OrderNumber) const;
    QString text(const QString &Sql) const;

    QPointer<jobs::TfrmJobCalendar> calendar;
    QStringList asked;
    static constexpr qint64 kAlex = 9001, kJo = 9002, kVan = 9003;
    // J1001's allocations: Alex 09:00-11:00 "Assigned", Alex 13:00-14:00
    // "Accepted", VAN1 09:00-11:00.
    static constexpr qint64 kAlexMorning = 7001, kAlexAfternoon = 7002, kVanMorning = 7003;
};

} // namespace jobstest
