// The planner's scheduling road at 1366x768 on the demonstration company,
// each screen from its menu entry: a new constraint schedule made with
// "Create New Schedule", its orders reviewed and continued, the board's
// rows read back and one dragged onto the other, the Gantt and the
// loading chart looked at, the schedule firmed, and the firm loading seen
// on the "Resource Loading Board" and the "Graphical Plant View", down to
// FITTING's scheduled work. The stored rows are read back and each window
// lies whole on the screen.
// The figures, by hand from the demo rows:
//
//   definition  horizon today + 7 (no horizon days set), start tomorrow;
//               AO1001 (required today + 5) and J1001 (today + 7) both
//               fall inside, in required-date order
//   schedule    the first working day from tomorrow (Monday to Friday,
//               08:00-12:00 and 13:00-17:00): WELDING's 6 hours on
//               AO1001 08:00-15:00, FITTING's 4 hours on J1001
//               08:00-12:00 (each code finite, one resource, free)
//   drag        WELDING's row dropped on FITTING's: its start, 08:00,
//               and 6 hours over 1 resource in calendar time, to 14:00
//   chart       10 hours of loading in all (4 + 6)
//   loading     FITTING 4 of 8 hours that day: "50 %", the plant label
//               "FITTING - 50% (4 hrs / 8 hrs)"
#include "roadtest.h"

#include "common/frmsimpleinquiry.h"
#include "core/frmmain.h"
#include "core/runstate.h"
#include "inventory/scheduling/frmconstraintscheduling.h"
#include "inventory/scheduling/frmconstraintschedulingdefinition.h"
#include "inventory/scheduling/frmconstraintschedulingorders.h"
#include "inventory/scheduling/frmgraphicalplantview.h"
#include "inventory/scheduling/frmloadingboard.h"
#include "inventory/scheduling/schedulingchart.h"
#include "platform/ui/flexcanvas.h"
#include "platform/ui/scheduler.h"

#include <QGraphicsItem>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using inventory::TfrmConstraintScheduling;

class SchedulingRoadTest : public demotest::ScreenRoadTest {
protected:
    // The first weekday from tomorrow: the demo's working week is Monday
    // to Friday and it keeps no holidays.
    static QDate workingDay()
    {
        QDate d = QDate::currentDate().addDays(1);
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        return d;
    }
    // A stored time as minutes after midnight of the working day.
    static QString minutes(const char *column)
    {
        return QStringLiteral("datediff(minute from cast(:D as timestamp) to %1)").arg(QLatin1String(column));
    }
    // The schedule rows of a set (working or firm), by labour code.
    QString scheduled(const char *table) const
    {
        return rows(QStringLiteral("select ORDERNUMBER, STEPORTASK, LABOURCODE, %1, %2, cast(SCHEDULEHOURS as "
                                   "numeric(18,2)), NOOFRESOURCES, SCHEDULEFIXED from %3 order by LABOURCODE")
                        .arg(minutes("SCHEDULETIME"), minutes("SCHEDULEENDTIME"), QLatin1String(table)),
                    {{QStringLiteral("D"), workingDay()}});
    }
    static void clickTab(QTabWidget *tabs, QWidget *page)
    {
        const int at = tabs->indexOf(page);
        ASSERT_GE(at, 0);
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(at).center());
        settle();
        ASSERT_EQ(tabs->currentWidget(), page);
    }
    static int rowOf(TfrmConstraintScheduling *board, const QString &code)
    {
        db::DataSet *shownRows = board->qryScheduledResources_;
        shownRows->fetchAll();
        for (int r = 0; r < shownRows->recordCount(); ++r)
            if (shownRows->valueAt(r, QStringLiteral("LABOURCODE")).toString() == code)
                return r;
        return -1;
    }
    // A row of the grid pressed on a cell and dragged onto a cell of the
    // other row, as the mouse does it.
    static void dragRow(TfrmConstraintScheduling *board, int from, int onto)
    {
        ui::TGridDBTableView *view = board->DBScheduleView;
        QWidget *grid = view->viewport();
        const QPoint start = view->visualRect(view->model()->index(from, 1)).center();
        const QPoint end = view->visualRect(view->model()->index(onto, 1)).center();
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(grid, start + QPoint(0, 12));
        QTest::mouseMove(grid, end);
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, end);
        settle();
    }
    // The column is wide enough to show the text without eliding it.
    static void wholeInColumn(ui::TGridDBTableView *view, const QString &field, const QString &text)
    {
        const int column = columnOf(view, field);
        ASSERT_GE(column, 0) << "no column " << field.toStdString();
        EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text) + 8)
            << field.toStdString() << " cuts \"" << text.toStdString() << '"';
    }
    void openFromRequirements(const char *action)
    {
        QAction *entry = menuEntry(main->RequirementsMenu, QLatin1String(action));
        ASSERT_TRUE(entry) << "no menu entry " << action;
        entry->trigger();
        settle(20);
    }
};

TEST_F(SchedulingRoadTest, ANewScheduleIsReviewedDraggedFirmedAndSeenOnTheLoadingViews)
{
    const QDate day = workingDay();
    const QVariantMap onDay{{QStringLiteral("D"), day}};

    // "Constraint Scheduling": "Create New Schedule" proposes its dates; OK.
    bool ran = false;
    onDialog(QStringLiteral("Constraint Scheduling"), [&](QWidget *w) {
        auto *d = qobject_cast<inventory::TfrmConstraintSchedulingDefinition *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        picture(d, QStringLiteral("scheduling-definition"));
        EXPECT_TRUE(d->rbPlannedSchedule->isChecked());
        EXPECT_FALSE(d->gbOptions->isEnabled());
        QTest::mouseClick(d->rbNewSchedule, Qt::LeftButton);
        settle();
        ASSERT_TRUE(d->rbNewSchedule->isChecked());
        EXPECT_TRUE(d->gbOptions->isEnabled());
        const QDate today = QDate::currentDate();
        EXPECT_EQ(d->qryScheduleDefinition_->fieldByName(QStringLiteral("UPTOHORIZONDATE")).value().toDate(),
                  today.addDays(7));
        EXPECT_EQ(d->qryScheduleDefinition_->fieldByName(QStringLiteral("SCHEDULEDATEFROM")).value().toDate(),
                  today.addDays(1));
        fitsTheScreen(d);
        // The order sequence range shows its captions.
        QStringList captions;
        for (QLabel *l : d->findChild<QWidget *>(QStringLiteral("gbRestrictions"))->findChildren<QLabel *>())
            if (l->isVisible())
                captions << l->text();
        EXPECT_EQ(captions, QStringList({QStringLiteral("From"), QStringLiteral("To")}));
        picture(d, QStringLiteral("scheduling-definition-new"));
        const int mark = messageMark();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        settle(20);
        ran = !d->isVisible();
        EXPECT_TRUE(ran) << shownSince(mark).toStdString();
    });
    ROAD_STEP(openFromRequirements("acConstraintSchedulingDefinition"));
    ASSERT_TRUE(dialogSeen[QStringLiteral("Constraint Scheduling")]);
    ASSERT_TRUE(ran);
    EXPECT_EQ(rows(QStringLiteral("select SCHEDULESTYLE, UPTOHORIZONDATE - current_date, SCHEDULEDATEFROM - "
                                  "current_date from SCHEDULEDEFINITION")),
              QStringLiteral("New Schedule|7|1"));

    // "Scheduling Orders": both orders in required-date order, their lines.
    auto *orders = active<inventory::TfrmConstraintSchedulingOrders>(QStringLiteral("Scheduling Orders"));
    ASSERT_TRUE(orders);
    // The orders grid holds 27 columns and scrolls sideways by design.
    fitsTheScreen(orders, {orders->DBViewOrders->objectName()});
    picture(orders, QStringLiteral("scheduling-orders"));
    EXPECT_EQ(orders->mode(), 0);
    wholeInColumn(orders->DBViewOrders, QStringLiteral("ASSEMBLYORJOB"), QStringLiteral("Assembly Order"));
    EXPECT_EQ(orders->qryMasterEntry_->recordCount(), 2);
    EXPECT_EQ(rows(QStringLiteral("select ASSEMBLYORJOB, ORDERNUMBER, SCHEDULESEQ from SCHEDULEORDERS order by "
                                  "SCHEDULESEQ")),
              QStringLiteral("Assembly Order|AO1001|1;Job Order|J1001|2"));
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, LINECODE, cast(REMAININGQTY as integer), "
                                  "cast(SCHEDULEREMAININGQTY as integer), cast(SCHEDULEFACTOR as integer) from "
                                  "SCHEDULELINES order by ORDERNUMBER, REMAININGQTY")),
              // the FITTING lines the posted time sheet made are ordered 0
              QStringLiteral("AO1001|FITTING|0|0|100;AO1001|WELDING|6|6|100;J1001|FITTING|0|0|100;"
                             "J1001|FITTING|4|4|100"));
    orders->ShowOrderLines();
    settle();
    EXPECT_EQ(orders->pcMaster->currentWidget(), orders->tsLines);
    fitsTheScreen(orders);
    picture(orders, QStringLiteral("scheduling-order-lines"));
    ROAD_STEP(click(orders, QStringLiteral("Continue")));
    settle(20);

    // "Scheduling Board": each line on its code's working time.
    QPointer<TfrmConstraintScheduling> board = active<TfrmConstraintScheduling>(QStringLiteral("Scheduling Board"));
    ASSERT_TRUE(board);
    EXPECT_FALSE(inventory::ConstraintSchedulingOrdersScreen());
    // The schedule's 17 columns and the 30 utilization periods are wider
    // than the screen by design.
    const QStringList boardWide{board->DBScheduleView->objectName(), board->gridUtilization->objectName()};
    fitsTheScreen(board, boardWide);
    picture(board, QStringLiteral("scheduling-board"));
    EXPECT_EQ(scheduled("SCHEDULERESOURCES"), QStringLiteral("J1001|WORK|FITTING|480|720|4.00|1|0;"
                                                             "AO1001|ASSEMBLE|WELDING|480|900|6.00|1|0"));
    ASSERT_EQ(board->qryScheduledResources_->recordCount(), 2);
    // The grid shows the times of day it placed the work at, and the order
    // style whole.
    const QString timeFormat = core::run().RunFormatSettings.locale.timeFormat(QLocale::ShortFormat);
    const int weldingRow = rowOf(board, QStringLiteral("WELDING"));
    ASSERT_GE(weldingRow, 0);
    const auto cellText = [&board](int row, const char *field) {
        return board->DBScheduleView->model()
            ->index(row, columnOf(board->DBScheduleView, QLatin1String(field)))
            .data()
            .toString();
    };
    EXPECT_TRUE(cellText(weldingRow, "SCHEDULETIME").contains(QTime(8, 0).toString(timeFormat)))
        << cellText(weldingRow, "SCHEDULETIME").toStdString();
    EXPECT_TRUE(cellText(weldingRow, "SCHEDULEENDTIME").contains(QTime(15, 0).toString(timeFormat)))
        << cellText(weldingRow, "SCHEDULEENDTIME").toStdString();
    wholeInColumn(board->DBScheduleView, QStringLiteral("ASSEMBLYORJOB"), QStringLiteral("Assembly Order"));

    // WELDING's row dropped on FITTING's: from 08:00 for 6 hours.
    const int welding = rowOf(board, QStringLiteral("WELDING"));
    const int fitting = rowOf(board, QStringLiteral("FITTING"));
    ASSERT_GE(welding, 0);
    ASSERT_GE(fitting, 0);
    ROAD_STEP(dragRow(board, welding, fitting));
    EXPECT_EQ(rows(QStringLiteral("select %1, %2 from SCHEDULERESOURCES where LABOURCODE = 'WELDING'")
                       .arg(minutes("SCHEDULETIME"), minutes("SCHEDULEENDTIME")),
                   onDay),
              QStringLiteral("480|840"));
    EXPECT_EQ(rows(QStringLiteral("select %1, %2 from SCHEDULERESOURCES where LABOURCODE = 'FITTING'")
                       .arg(minutes("SCHEDULETIME"), minutes("SCHEDULEENDTIME")),
                   onDay),
              QStringLiteral("480|720"));
    EXPECT_EQ(board->qryScheduledResources_->fieldByName(QStringLiteral("LABOURCODE")).asString(),
              QStringLiteral("WELDING"));
    picture(board, QStringLiteral("scheduling-board-dragged"));

    // "Graphical Schedule": a Gantt bar for each row, found by its key.
    ROAD_STEP(clickTab(board->pcSchedule, board->tsGraphical));
    EXPECT_EQ(board->Scheduler->view(), ui::SchedulerView::Gantt);
    board->Scheduler->goToDate(day);
    settle();
    const QStringList keys =
        rows(QStringLiteral("select SYSUNIQUEID from SCHEDULERESOURCES order by SYSUNIQUEID")).split(QLatin1Char(';'));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(board->Scheduler->events().size(), 2);
    for (const QString &key : keys) {
        const int bar = board->Scheduler->eventIndexOf(key.toLongLong());
        EXPECT_GE(bar, 0) << "no bar for " << key.toStdString();
        if (bar >= 0) {
            EXPECT_EQ(board->Scheduler->events().at(bar).start, QDateTime(day, QTime(8, 0)));
        }
    }
    fitsTheScreen(board, {board->Scheduler->objectName()});
    picture(board, QStringLiteral("scheduling-gantt"));

    // "Loading && Capacity": both series drawn over the 10 hours booked.
    ROAD_STEP(clickTab(board->pcSchedule, board->tsLoading));
    ASSERT_TRUE(board->Chart);
    ASSERT_FALSE(board->Chart->categories().isEmpty());
    double loading = 0, capacity = 0;
    for (const QString &category : board->Chart->categories()) {
        loading += board->Chart->loadingOf(category);
        capacity += board->Chart->capacityOf(category);
    }
    EXPECT_DOUBLE_EQ(loading, 10.0);
    EXPECT_GT(capacity, 0.0);
    fitsTheScreen(board);
    picture(board, QStringLiteral("scheduling-loading"));

    // "Firm", answered Yes: the board closes, the firm set is the working one.
    ROAD_STEP(clickTab(board->pcSchedule, board->tsSchedule));
    const QString working = scheduled("SCHEDULERESOURCES");
    ROAD_STEP(click(board, QStringLiteral("Firm")));
    settle(20);
    EXPECT_TRUE(!board || !board->isVisible());
    EXPECT_EQ(scheduled("FIRMRESOURCES"), working);
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER from FIRMSCHEDULEORDERS order by SCHEDULESEQ")),
              QStringLiteral("AO1001;J1001"));

    // "Resource Loading Board": the firm loading, FITTING half loaded that day.
    const int period = int(QDate::currentDate().addDays(1).daysTo(day)) + 1;
    ROAD_STEP(openFromRequirements("acVuvoVadevirBoard"));
    auto *loadingBoard = active<inventory::TfrmVuvoVadevirBoard>(QStringLiteral("Resource Loading Board"));
    ASSERT_TRUE(loadingBoard);
    EXPECT_EQ(loadingBoard->cbxSchedule->currentText(), QStringLiteral("Firm"));
    EXPECT_TRUE(loadingBoard->lblLastUpdated->text().startsWith(QStringLiteral("Last Time Updated: ")));
    ui::TGridDBTableView *view = loadingBoard->DBView;
    const int column = columnOf(view, QStringLiteral("PERIOD%1PERCENT").arg(period));
    ASSERT_GE(column, 0);
    QStringList cells;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        cells << view->model()->index(r, columnOf(view, QStringLiteral("RESOURCECODE"))).data().toString()
                     + QLatin1Char('=') + view->model()->index(r, column).data().toString();
    EXPECT_TRUE(cells.contains(QStringLiteral("FITTING=50 %"))) << cells.join(QLatin1Char(',')).toStdString();
    // Thirty period columns beside the code's own: wider than the screen by design.
    fitsTheScreen(loadingBoard, {view->objectName()});
    picture(loadingBoard, QStringLiteral("resource-loading-board"));

    // "Graphical Plant View" on the demo's drawing, the working day chosen.
    const int plantMark = messageMark();
    ROAD_STEP(openFromRequirements("acGraphicalPlantView"));
    auto *plant = active<inventory::TfrmGraphicalPlantView>(QStringLiteral("Graphical Plant View"));
    ASSERT_TRUE(plant) << shownSince(plantMark).toStdString();
    ASSERT_GE(plant->cbxDate->count(), period);
    plant->cbxDate->setCurrentIndex(period - 1);
    settle();
    ui::FlexObject *label = nullptr;
    for (ui::FlexObject *o : plant->Flex->document().allObjects())
        if (o->text.startsWith(QStringLiteral("FITTING")))
            label = o;
    ASSERT_TRUE(label && label->item) << "no FITTING control";
    EXPECT_EQ(label->text, QStringLiteral("FITTING - 50% (4 hrs / 8 hrs)"));
    fitsTheScreen(plant, {plant->Flex->objectName()});
    picture(plant, QStringLiteral("graphical-plant-view"));

    // FITTING's control clicked at its centre: "Schedule Drill Down" lists
    // J1001's task.
    QString title, drilled;
    whenModal([&](QWidget *modal) {
        auto *inquiry = qobject_cast<common::TfrmSimpleInquiry *>(modal);
        ASSERT_NE(inquiry, nullptr);
        title = inquiry->windowTitle();
        // Its twenty columns in 850 points scroll sideways by design.
        fitsTheScreen(inquiry, {inquiry->DBView->objectName()});
        picture(inquiry, QStringLiteral("schedule-drill-down"));
        QStringList found;
        db::SqlDataSet *ds = inquiry->qrySearch_;
        for (int r = 0; r < ds->recordCount(); ++r)
            found << ds->valueAt(r, QStringLiteral("ORDERNUMBER")).toString();
        drilled = found.join(QLatin1Char(','));
        inquiry->reject();
    });
    const QPoint centre = plant->Flex->mapFromScene(label->item->sceneBoundingRect().center());
    QTest::mouseClick(plant->Flex->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    settle();
    EXPECT_EQ(title, QStringLiteral("Schedule Drill Down"));
    EXPECT_EQ(drilled, QStringLiteral("J1001"));
}

} // namespace
