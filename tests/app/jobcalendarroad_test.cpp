// The dispatcher's road over the job calendar at 1366x768, on the
// demonstration company, each screen from its menu entry: "Job Calendar";
// J1002 dragged from "Jobs Not Booked In" onto Jo Bench at 09:00 of the
// next working day; its allocation dragged to Alex Field and set
// "Accepted" from the bar's menu; "Filter By..." "Customer" with Harbour
// Marine typed; the time line with a "Day Width" of 80; the calendar
// printed through its preview; closed and opened again with the view, the
// width and the filter back; then "Job Booking" and "Job Order Resources"
// on J1001 from its job order, and "Customize Fields" on the unbooked list.
// The stored rows are read back and each window lies whole on the screen.
// The figures, by hand from the demo rows:
//
//   J1002     not booked, one task WORK without allocations: the drop
//             books it, its one allocation on Jo Bench from 09:00
//   J1001     booked today from 08:00 on Alex Field (WORK, LOAD TEST) and
//             VAN1 (WORK): three allocations, all Harbour Marine's, as is
//             J1002, so the customer filter keeps all four
//   ADMIN     the calendar opens on the time line with employees and assets
#include "roadtest.h"

#include "common/frmlistconfig.h"
#include "core/frmmain.h"
#include "jobs/calendar/frmjobbooking.h"
#include "jobs/calendar/frmjobcalendar.h"
#include "jobs/frmjoborderresources.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/scheduler.h"

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

using jobs::TfrmJobCalendar;

class JobCalendarRoadTest : public demotest::ScreenRoadTest {
protected:
    void TearDown() override
    {
        if (TfrmJobCalendar *c = jobs::OpenJobCalendar())
            delete c;
        ScreenRoadTest::TearDown();
    }

    // The next working day after today: Jo Bench is free on it.
    static QDate roadDay()
    {
        QDate d = QDate::currentDate().addDays(1);
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        return d;
    }

    // "Job Calendar" from the Jobs menu, once its saved settings are back.
    TfrmJobCalendar *openCalendar()
    {
        QAction *entry = menuEntry(main->JobsMenu, QStringLiteral("acJobCalendar"));
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QStringLiteral("Job Calendar"));
        entry->trigger();
        settle();
        TfrmJobCalendar *c = jobs::OpenJobCalendar();
        EXPECT_TRUE(c) << "no \"Job Calendar\"";
        if (!c)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([c] { return c->ViewSettingsApplied(); }, 10000));
        QTest::qWait(600); // the working hours' pass too
        activate(c);
        settle();
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Job Calendar"));
        return c;
    }

    static void calendarFits(TfrmJobCalendar *c, const QString &shot)
    {
        // The time scale scrolls by design, and so does the unbooked list:
        // a side panel cannot hold its five columns.
        fitsTheScreen(c, {QStringLiteral("Scheduler"), QStringLiteral("DBUnbookedView")});
        picture(c, shot);
        // No bar hides a button behind its overflow arrow.
        for (QToolBar *bar : c->findChildren<QToolBar *>()) {
            if (!bar->isVisible())
                continue;
            for (QToolButton *more : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
                EXPECT_FALSE(more->isVisibleTo(bar)) << bar->windowTitle().toStdString() << " hides buttons";
        }
    }

    // The point of the resource's row at that time, the day in sight.
    static QPoint cellPoint(TfrmJobCalendar *c, const QString &resource, const QDateTime &at)
    {
        ui::TScheduler *s = c->Scheduler;
        s->goToDate(at.date());
        settle();
        const QList<int> visible = s->visibleResources();
        for (int row = 0; row < visible.size(); ++row)
            if (s->resources().at(visible.at(row)).name == resource) {
                // A row out of sight is scrolled into sight with the row
                // scroll bar first, as a user does.
                auto *rows = s->findChild<QScrollBar *>(QStringLiteral("RowScrollBar"));
                while (rows && !s->rowRect(row).isValid() && rows->value() < rows->maximum()) {
                    rows->setValue(rows->value() + 1);
                    settle();
                }
                const QRect r = s->rowRect(row);
                const int x = s->xOfTime(at.addSecs(60));
                if (!r.isValid() || x < 0)
                    return {};
                return {x, r.top() + r.height() - 4};
            }
        return {};
    }

    static int barOf(TfrmJobCalendar *c, qint64 key)
    {
        const auto &events = c->Scheduler->events();
        for (int i = 0; i < events.size(); ++i)
            if (events.at(i).key.toLongLong() == key)
                return i;
        return -1;
    }

    // The bar dragged with the mouse onto the resource's row, its start
    // kept.
    static void dragBar(TfrmJobCalendar *c, qint64 key, const QString &resource)
    {
        ui::TScheduler *s = c->Scheduler;
        const int bar = barOf(c, key);
        ASSERT_GE(bar, 0) << "no bar " << key;
        const ui::TSchedulerEvent e = s->events().at(bar);
        s->goToDate(e.start.date());
        settle();
        const QRect r = s->eventRect(bar);
        ASSERT_FALSE(r.isEmpty());
        const QPoint from(r.left() + qMin(10, r.width() / 2), r.center().y());
        int y = -1;
        const QList<int> visible = s->visibleResources();
        for (int row = 0; row < visible.size(); ++row)
            if (s->resources().at(visible.at(row)).name == resource)
                y = s->rowRect(row).center().y();
        ASSERT_GE(y, 0) << resource.toStdString() << " is not shown";
        const QPoint to(from.x(), y);
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(s, (from + to) / 2);
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
        settle(5);
    }

    // The order dragged from "Jobs Not Booked In" and dropped at the point.
    static void dropJob(TfrmJobCalendar *c, const QString &order, const QPoint &at)
    {
        QMimeData data;
        data.setData(jobs::kUnbookedJobMime, order.toUtf8());
        ui::TScheduler *s = c->Scheduler;
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &drop);
        // The booking waits for the drag timer.
        settle(10);
    }

    static QStringList unbookedOrders(TfrmJobCalendar *c)
    {
        QStringList orders;
        db::SqlDataSet *list = c->qryUnbooked_;
        const QVariant at = list->isEmpty() ? QVariant() : list->fieldByName(QStringLiteral("ORDERNUMBER")).value();
        for (list->first(); !list->eof(); list->next())
            orders << fieldText(list, "ORDERNUMBER");
        if (at.isValid())
            list->locate(QStringLiteral("ORDERNUMBER"), at);
        return orders;
    }

    QString rowsOf(const QString &order) const
    {
        return rows(QStringLiteral("select TASKNAME, RESOURCENAME, CALENDARRESOURCEID, "
                                   "substring(cast(RESOURCESTART as varchar(30)) from 1 for 16), RESOURCESTATUS, "
                                   "BOOKINGSTATUS from JOBTASKRESOURCES where ORDERNUMBER = '%1' order by SYSUNIQUEID")
                        .arg(order));
    }
};

TEST_F(JobCalendarRoadTest, AJobIsBookedMovedFilteredAndTheViewKept)
{
    const QString jo = rows(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = 'Jo Bench'"));
    const QString alex =
        rows(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = 'Alex Field'"));
    const QString nine = roadDay().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00");
    ASSERT_EQ(rowsOf(QStringLiteral("J1002")), QString());

    TfrmJobCalendar *c = openCalendar();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::TimeLine);
    EXPECT_TRUE(c->mnuTimeLine->isChecked());
    EXPECT_TRUE(c->mnuEmployee->isChecked());
    EXPECT_TRUE(c->mnuAsset->isChecked());
    EXPECT_TRUE(unbookedOrders(c).contains(QStringLiteral("J1002")));
    EXPECT_FALSE(unbookedOrders(c).contains(QStringLiteral("J1001")));
    calendarFits(c, QStringLiteral("jobcalendar-open"));

    // J1002 dropped on Jo Bench at 09:00: booked there, gone from the list.
    const QPoint cell = cellPoint(c, QStringLiteral("Jo Bench"), QDateTime(roadDay(), QTime(9, 0)));
    ASSERT_FALSE(cell.isNull()) << "Jo Bench at 09:00 is not in sight";
    const int mark = messageMark();
    ROAD_STEP(dropJob(c, QStringLiteral("J1002"), cell));
    EXPECT_EQ(rows(QStringLiteral("select BOOKINGSTATUS, substring(cast(ORDERSTART as varchar(30)) from 1 for 16) "
                                  "from JOBHEADER where ORDERNUMBER = 'J1002'")),
              QStringLiteral("Booked In|") + nine)
        << shownSince(mark).toStdString();
    ASSERT_EQ(rowsOf(QStringLiteral("J1002")), QStringLiteral("WORK|Jo Bench|") + jo + QLatin1Char('|') + nine
                                                   + QStringLiteral("|Assigned|Booked In"));
    EXPECT_FALSE(unbookedOrders(c).contains(QStringLiteral("J1002")));
    const qint64 allocation =
        rows(QStringLiteral("select SYSUNIQUEID from JOBTASKRESOURCES where ORDERNUMBER = 'J1002'")).toLongLong();
    EXPECT_GE(barOf(c, allocation), 0) << "the new allocation is not shown";
    calendarFits(c, QStringLiteral("jobcalendar-booked"));

    // Its bar dragged onto Alex Field: the allocation is his now.
    ROAD_STEP(dragBar(c, allocation, QStringLiteral("Alex Field")));
    EXPECT_EQ(rowsOf(QStringLiteral("J1002")), QStringLiteral("WORK|Alex Field|") + alex + QLatin1Char('|') + nine
                                                   + QStringLiteral("|Assigned|Booked In"));

    // The bar's menu: "Set Resource Status" "Accepted".
    {
        const int bar = barOf(c, allocation);
        ASSERT_GE(bar, 0);
        c->Scheduler->goToDate(roadDay());
        settle();
        const QPoint at = c->Scheduler->eventRect(bar).center();
        QTest::mouseClick(c->Scheduler, Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, c->pumnuEvent);
        picture(menu, QStringLiteral("jobcalendar-eventmenu"));
        menu->close();
        auto *status = c->pumnuEvent->findChild<QMenu *>(QStringLiteral("mnuSetResourceStatus"));
        ASSERT_TRUE(status);
        EXPECT_EQ(status->title(), QStringLiteral("Set Resource Status"));
        QAction *accepted = c->pumnuEvent->findChild<QAction *>(QStringLiteral("mnuResourceStatusAccepted"));
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->text(), QStringLiteral("Accepted"));
        accepted->trigger();
        settle();
    }
    EXPECT_EQ(rows(QStringLiteral("select RESOURCESTATUS from JOBTASKRESOURCES where SYSUNIQUEID = %1").arg(allocation)),
              QStringLiteral("Accepted"));

    // "Filter By..." "Customer", Harbour Marine typed: her four bars stay,
    // with the load test Alex Field's posted time sheet booked on J1001.
    c->mnuByCustomer->trigger();
    settle();
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter: Customer ="));
    ROAD_STEP(type(c->edtFilterLookup, QStringLiteral("Harbour Marine")));
    settle();
    EXPECT_EQ(c->Scheduler->events().size(), 5);
    EXPECT_FALSE(c->lblNoRecords->isVisible());
    calendarFits(c, QStringLiteral("jobcalendar-customer"));

    // "Time Line", "Day Width" 80.
    c->mnuTimeLine->trigger();
    settle();
    ROAD_STEP(type(c->mnusedtDayWidth, QStringLiteral("80")));
    EXPECT_EQ(c->mnusedtDayWidth->value(), 80);
    calendarFits(c, QStringLiteral("jobcalendar-timeline"));

    // "Preview", printed from the preview into a PDF: the resources and
    // the bars on paper.
    const QString printed = printedFromPrintPreview(QStringLiteral("jobcalendar.pdf"),
                                                    QStringLiteral("jobcalendar-preview"),
                                                    [c] { c->mnuPreview->trigger(); });
    ASSERT_FALSE(printed.isEmpty());
    // The bars read their customer.
    for (const char *name : {"Alex Field", "Jo Bench", "VAN1", "Harbour Marine"})
        EXPECT_TRUE(printed.contains(QLatin1String(name))) << name << " is not printed: " << printed.toStdString();

    // Closed and opened again: the time line, the width and the filter.
    c->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    ASSERT_FALSE(jobs::OpenJobCalendar());
    c = openCalendar();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::TimeLine);
    EXPECT_TRUE(c->mnuTimeLine->isChecked());
    EXPECT_EQ(c->mnusedtDayWidth->value(), 80);
    EXPECT_TRUE(c->mnuByCustomer->isChecked());
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter: Customer ="));
    EXPECT_EQ(c->edtFilterLookup->text(), QStringLiteral("Harbour Marine"));
    // The horizon starts afresh from today; the road's day is brought into
    // sight as the user scrolls to it, which widens and reloads it.
    c->Scheduler->goToDate(roadDay());
    settle();
    EXPECT_EQ(c->Scheduler->events().size(), 5);
    EXPECT_GE(barOf(c, allocation), 0);
    calendarFits(c, QStringLiteral("jobcalendar-reopened"));

    // "Customize Fields" on the unbooked list: the list's columns ticked.
    bool customized = false;
    onDialog(QStringLiteral("Customize Fields"), [&](QWidget *w) {
        customized = true;
        fitsTheScreen(w);
        picture(w, QStringLiteral("jobcalendar-customizefields"));
    });
    QAction *customize = c->pumnuUnbooked->findChild<QAction *>(QStringLiteral("mnuCustomizeFields"));
    ASSERT_TRUE(customize);
    EXPECT_EQ(customize->text(), QStringLiteral("Customize Fields"));
    customize->trigger();
    settle();
    EXPECT_TRUE(customized) << "no \"Customize Fields\"";
    c->close();
    settle();

    // "Job Booking" and "Job Order Resources" on J1001, from its job order.
    auto *orders = openFromMenu<jobs::TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"),
                                                     QStringLiteral("Job Orders"));
    ASSERT_TRUE(orders);
    ROAD_STEP(findAndShow(orders, QStringLiteral("J1001")));
    ROAD_STEP(click(orders, QStringLiteral("Job Booking")));
    auto *booking = active<jobs::TfrmJobBooking>(QStringLiteral("Job Booking"));
    ASSERT_TRUE(booking);
    EXPECT_EQ(fieldText(booking->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1001"));
    fitsTheScreen(booking);
    picture(booking, QStringLiteral("jobbooking-j1001"));
    booking->close();
    settle();

    activate(orders);
    ROAD_STEP(runRelated(orders, QStringLiteral("Job Order Resources")));
    auto *resources = active<jobs::TfrmJobOrderResources>(QStringLiteral("Job Order Resources"));
    ASSERT_TRUE(resources);
    EXPECT_EQ(resources->pcMaster->currentWidget(), resources->tsEntry);
    EXPECT_EQ(fieldText(resources->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1001"));
    fitsTheScreen(resources);
    picture(resources, QStringLiteral("joborderresources-j1001"));
    resources->close();
    orders->close();
    settle();
}

} // namespace
