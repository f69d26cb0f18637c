// The planner's second road over the assignment board at 1366x768, on the
// demonstration company, each screen from its menu entry: "Assignment
// Board" under SERVICE; the winch job's two unbooked tasks chosen on
// "Jobs" and dropped onto Jo Bench at 10:00 three days from now, one
// assignment each; the painting bar dragged to 13:00; the bar opened
// with a double click in "Assignment", a resource row added on
// "Resources" and the job opened with "Goto"; then the masters behind the
// board: "Capabilities", "Shipping Methods", "Employee Cost Matrix " and
// "Assignment Loading". The stored rows are read back and each window lies
// whole on the screen.
// The figures, by hand from the demo rows:
//
//   day         today + 3: Jo Bench has no bar and no blocked time then
//               (his training is tomorrow, his leave the day after)
//   drop        PAINT takes 2 hours, CLEAN UP 45 minutes, booked one
//               after the other in the order chosen: 10:00-12:00 and
//               12:00-12:45, each under its own "Active" header
//   move        PAINT moved to 13:00 keeps its 2 hours: 13:00-15:00
//   Resources   a new row takes the span of the assignment's bars,
//               13:00-15:00
//   cost rules  40.00 + 5.00 + 10 % of 40.00 = 49.00;
//               55.00 + 5.00 + 10 % of 55.00 = 65.50
#include "boardroad.h"

#include "jobs/frmjoborders.h"
#include "service/board/frmassignment.h"
#include "service/frmassignmentloading.h"
#include "service/frmcapabilities.h"
#include "service/frmemployeecostmatrix.h"
#include "service/frmshippingmethods.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using service::TfrmAssignment;
using service::TfrmAssignmentBoard;

constexpr int kDay = 3;

class AssignmentBoard2RoadTest : public boardroad::BoardScreenRoadTest {
protected:
    void TearDown() override
    {
        if (TfrmAssignment *dialog = service::OpenAssignmentDialog())
            delete dialog;
        BoardScreenRoadTest::TearDown();
    }

    // The board under SERVICE with the road's day in sight from 08:00, as
    // the planner scrolls to it.
    TfrmAssignmentBoard *openRoadBoard()
    {
        TfrmAssignmentBoard *board = openBoard(QStringLiteral("SERVICE"));
        if (!board)
            return nullptr;
        ui::TScheduler *s = board->Scheduler;
        s->goToDate(QDate::currentDate().addDays(kDay));
        settle();
        for (QScrollBar *bar : s->findChildren<QScrollBar *>())
            if (bar->orientation() == Qt::Horizontal)
                bar->setValue(bar->value() + s->xOfTime(onDay(8)) - s->xOfTime(onDay(0)));
        settle();
        return board;
    }

    static QDateTime onDay(int hour, int minute = 0)
    {
        return QDateTime(QDate::currentDate().addDays(kDay), QTime(hour, minute));
    }

    // A stored time as minutes after midnight of the road's day.
    static QString minutes(const char *column)
    {
        return QStringLiteral("datediff(minute from cast(current_date + %1 as timestamp) to %2)")
            .arg(kDay)
            .arg(QLatin1String(column));
    }

    static QStringList keysShown(const TfrmAssignmentBoard::TUnassignedList &list)
    {
        QStringList keys;
        if (list.DataSet->isActive())
            for (int row = 0; row < list.DataSet->recordCount(); ++row)
                keys << list.DataSet->valueAt(row, "SYSUNIQUEID").toString();
        return keys;
    }

    // The rows of the keys clicked in order, Ctrl held after the first.
    static void selectRows(TfrmAssignmentBoard::TUnassignedList &list, const QStringList &keys)
    {
        bool first = true;
        for (const QString &key : keys) {
            const int row = int(keysShown(list).indexOf(key));
            ASSERT_GE(row, 0) << "the list lacks " << key.toStdString();
            const QModelIndex at = list.View->model()->index(row, 0);
            list.View->scrollTo(at);
            QTest::mouseClick(list.View->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              list.View->visualRect(at).center());
            settle(2);
            first = false;
        }
    }

    static int rowOf(TfrmAssignmentBoard *board, const QString &name)
    {
        const QList<ui::TSchedulerResource> &resources = board->Scheduler->resources();
        for (int i = 0; i < resources.size(); ++i)
            if (resources.at(i).name == name)
                return int(board->Scheduler->visibleResources().indexOf(i));
        return -1;
    }

    // What a drag out of the lists carries, dropped at the resource's row
    // and time as the window system delivers it; the drop's timer run.
    static void dropOn(TfrmAssignmentBoard *board, const QString &resource, const QDateTime &time)
    {
        ui::TScheduler *s = board->Scheduler;
        const int row = rowOf(board, resource);
        ASSERT_GE(row, 0) << "no row of " << resource.toStdString();
        // A row out of sight (it has no place on the board) is scrolled
        // into sight first, with the row scroll bar, as a user does.
        auto *rows = s->findChild<QScrollBar *>(QStringLiteral("RowScrollBar"));
        while (rows && s->rowRect(row).isEmpty() && rows->value() < rows->maximum()) {
            rows->setValue(rows->value() + 1);
            settle();
        }
        const QPoint point(s->xOfTime(time.addSecs(120)), s->rowRect(row).center().y());
        QMimeData data;
        data.setData("application/x-tarvane-unassigned-keys", "drag");
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &drop);
        QTest::qWait(60);
        settle();
    }

    // The bar dragged with the mouse from its middle along its own row to
    // start at the time.
    static void dragBar(TfrmAssignmentBoard *board, qint64 key, const QDateTime &start)
    {
        ui::TScheduler *s = board->Scheduler;
        const int bar = s->eventIndexOf(key);
        ASSERT_GE(bar, 0) << "no bar " << key;
        const ui::TSchedulerEvent e = s->events().at(bar);
        const QRect r = s->eventRect(bar);
        ASSERT_FALSE(r.isEmpty());
        const QPoint from(s->xOfTime(e.start.addSecs(e.start.secsTo(e.finish) / 2)), r.center().y());
        const QPoint to(from.x() + s->xOfTime(start) - s->xOfTime(e.start), from.y());
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(s, (from + to) / 2);
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
        settle();
    }

    void shot(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }
    void boardShot(TfrmAssignmentBoard *board, const QString &name) { shot(board, name, wideViews(board)); }

    // The master from its menu entry, whole on the screen and pictured.
    template <class T> T *openMaster(QMenu *menu, const char *action, const QString &title, const QString &name,
                                     const QStringList &knownWide = {})
    {
        T *s = openFromMenu<T>(menu, QLatin1String(action), title);
        if (s)
            shot(s, name, knownWide);
        return s;
    }
};

TEST_F(AssignmentBoard2RoadTest, TwoTasksDroppedMovedOpenedAndTheMastersBehind)
{
    const QString paint = rows(QStringLiteral(
        "select SYSUNIQUEID from JOBTASKS where ORDERNUMBER = 'J1001' and TASKNAME = 'PAINT'"));
    const QString cleanUp = rows(QStringLiteral(
        "select SYSUNIQUEID from JOBTASKS where ORDERNUMBER = 'J1001' and TASKNAME = 'CLEAN UP'"));
    ASSERT_FALSE(paint.isEmpty());
    ASSERT_FALSE(cleanUp.isEmpty());
    const QString headersBefore = rows(QStringLiteral("select max(ASSIGNMENTID) from ASSIGNMENTHEADER"));

    TfrmAssignmentBoard *board = openRoadBoard();
    ASSERT_TRUE(board);
    boardShot(board, QStringLiteral("board2-open"));

    // "Jobs": the two tasks chosen, PAINT first, and dropped on Jo at
    // 10:00; Yes to one assignment each.
    TfrmAssignmentBoard::TUnassignedList *jobs = board->UnassignedList(QStringLiteral("Jobs"));
    ASSERT_TRUE(jobs);
    board->pgcUnassigned->setCurrentWidget(jobs->Page);
    settle();
    EXPECT_EQ(board->pgcUnassigned->tabText(board->pgcUnassigned->currentIndex()).remove(QLatin1Char('&')),
              QStringLiteral("Jobs"));
    ROAD_STEP(selectRows(*jobs, {paint, cleanUp}));
    boardShot(board, QStringLiteral("board2-jobs-chosen"));
    int mark = messageMark();
    ROAD_STEP(dropOn(board, QStringLiteral("Jo Bench"), onDay(10)));
    EXPECT_EQ(messagesSince(mark),
              QStringList{QStringLiteral("Would you like to create multiple assignments (Yes) or just one (No)?")});

    const QString made = QStringLiteral(
        "from ASSIGNMENTHEADER H join ASSIGNMENTREFERENCES B on B.ASSIGNMENTID = H.ASSIGNMENTID "
        "where H.ASSIGNMENTID > %1 ")
                             .arg(headersBefore);
    EXPECT_EQ(rows(QStringLiteral("select H.ASSIGNMENTSTATUS, B.SOURCEORDERNUMBER, B.SOURCEID, %1, %2 ")
                       .arg(minutes("H.ASSIGNMENTSTART"), minutes("H.ASSIGNMENTSTOP")) +
                   made + QStringLiteral("order by H.ASSIGNMENTID")),
              QStringLiteral("Active|J1001|%1|600|720;Active|J1001|%2|720|765").arg(paint, cleanUp));
    const QString bars = QStringLiteral(
        "select R.SYSUNIQUEID from ASSIGNMENTRESOURCES R join ASSIGNMENTREFERENCES B on B.ASSIGNMENTID = "
        "R.ASSIGNMENTID where B.SOURCEID = :S");
    EXPECT_EQ(rows(QStringLiteral("select B.SOURCEID, R.RESOURCENAME, %1, %2 from ASSIGNMENTRESOURCES R join "
                                  "ASSIGNMENTREFERENCES B on B.ASSIGNMENTID = R.ASSIGNMENTID where "
                                  "R.ASSIGNMENTID > %3 order by R.ASSIGNMENTID")
                       .arg(minutes("R.RESOURCESTARTTIME"), minutes("R.RESOURCEFINISHTIME"), headersBefore)),
              QStringLiteral("%1|Jo Bench|600|720;%2|Jo Bench|720|765").arg(paint, cleanUp));
    const qint64 paintBar = rows(bars, {{"S", paint}}).toLongLong();
    ASSERT_GT(paintBar, 0);
    EXPECT_GE(board->Scheduler->eventIndexOf(paintBar), 0) << "the new bar is not shown";
    EXPECT_FALSE(keysShown(*jobs).contains(paint));
    EXPECT_FALSE(keysShown(*jobs).contains(cleanUp));
    boardShot(board, QStringLiteral("board2-dropped"));

    // The painting bar dragged to 13:00 on Jo: stored and shown so.
    mark = messageMark();
    ROAD_STEP(dragBar(board, paintBar, onDay(13)));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_EQ(rows(QStringLiteral("select RESOURCENAME, %1, %2 from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K")
                       .arg(minutes("RESOURCESTARTTIME"), minutes("RESOURCEFINISHTIME")),
                   {{"K", paintBar}}),
              QStringLiteral("Jo Bench|780|900"));
    const int at = board->Scheduler->eventIndexOf(paintBar);
    ASSERT_GE(at, 0);
    EXPECT_EQ(board->Scheduler->events().at(at).start, onDay(13));
    EXPECT_EQ(board->Scheduler->events().at(at).finish, onDay(15));
    boardShot(board, QStringLiteral("board2-moved"));

    // A double click on the bar: "Assignment" on the painting assignment.
    QTest::mouseDClick(board->Scheduler, Qt::LeftButton, Qt::NoModifier, board->Scheduler->eventRect(at).center());
    settle();
    QPointer<TfrmAssignment> dialog = active<TfrmAssignment>(QStringLiteral("Assignment"));
    ASSERT_TRUE(dialog);
    const qint64 assignment =
        rows(QStringLiteral("select ASSIGNMENTID from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K"), {{"K", paintBar}})
            .toLongLong();
    EXPECT_EQ(dialog->assignmentId(), assignment);
    shot(dialog, QStringLiteral("assignment-header"));

    // "Resources" "Add": a row on the assignment's span, saved.
    dialog->showPage(service::AssignmentPage::Resources);
    settle();
    shot(dialog, QStringLiteral("assignment-resources"));
    ROAD_STEP(click(dialog, QStringLiteral("Add")));
    ASSERT_EQ(dialog->qryResources_->state(), db::DataSetState::Insert);
    EXPECT_EQ(dialog->qryResources_->fieldByName("RESOURCESTARTTIME").asDateTime(), onDay(13));
    EXPECT_EQ(dialog->qryResources_->fieldByName("RESOURCEFINISHTIME").asDateTime(), onDay(15));
    shot(dialog, QStringLiteral("assignment-resource-added"));
    mark = messageMark();
    ROAD_STEP(click(dialog, QStringLiteral("Save")));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_FALSE(dialog->qryResources_->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select coalesce(RESOURCENAME, ''), %1, %2 from ASSIGNMENTRESOURCES where "
                                  "ASSIGNMENTID = :A order by SYSUNIQUEID")
                       .arg(minutes("RESOURCESTARTTIME"), minutes("RESOURCEFINISHTIME")),
                   {{"A", assignment}}),
              QStringLiteral("Jo Bench|780|900;|780|900"));

    // "Bookings" "Goto": the job screen on J1001.
    dialog->showPage(service::AssignmentPage::Bookings);
    settle();
    shot(dialog, QStringLiteral("assignment-bookings"));
    ROAD_STEP(click(dialog, QStringLiteral("Goto")));
    QPointer<jobs::TfrmJobOrders> job = active<jobs::TfrmJobOrders>(QStringLiteral("Job Orders"));
    ASSERT_TRUE(job);
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1001"));
    shot(job, QStringLiteral("assignment-goto-job"));
    job->close();
    settle();
    activate(dialog);
    dialog->close();
    settle();
    EXPECT_FALSE(service::OpenAssignmentDialog() && service::OpenAssignmentDialog()->isVisible());
    board->close();
    settle();

    // The masters behind the board, each from its menu with its demo rows.
    auto *capabilities = openMaster<service::TfrmCapabilities>(main->LabourMenu, "acCapabilities",
                                                               QStringLiteral("Capabilities"),
                                                               QStringLiteral("capabilities-list"));
    ASSERT_TRUE(capabilities);
    ROAD_STEP(findAndShow(capabilities, QStringLiteral("FORKLIFT")));
    shot(capabilities, QStringLiteral("capabilities-forklift"));
    capabilities->close();
    settle();

    auto *methods = openMaster<service::TfrmShippingMethods>(main->SalesMenu, "acSalesShippingMethods",
                                                             QStringLiteral("Shipping Methods"),
                                                             QStringLiteral("shippingmethods-list"));
    ASSERT_TRUE(methods);
    ROAD_STEP(findAndShow(methods, QStringLiteral("TRUCK")));
    methods->pcNotes->setCurrentWidget(methods->tsCapabilities);
    settle();
    ASSERT_TRUE(methods->capabilities()->isActive());
    EXPECT_EQ(methods->capabilities()->recordCount(), 1);
    EXPECT_EQ(methods->capabilities()->valueAt(0, "CAPABILITYNAME").toString(), QStringLiteral("FORKLIFT"));
    shot(methods, QStringLiteral("shippingmethods-truck"));
    methods->close();
    settle();

    auto *matrix = openMaster<service::TfrmEmployeeCostMatrix>(main->LabourMenu, "acEmployeeCostMatrix",
                                                               QStringLiteral("Employee Cost Matrix "),
                                                               QStringLiteral("employeecostmatrix"),
                                                               {QStringLiteral("DBView")});
    ASSERT_TRUE(matrix);
    // The buttons stand in one row above the grid.
    const QList<QWidget *> buttons{matrix->findChild<QWidget *>(QStringLiteral("btnClose")),
                                   matrix->findChild<QWidget *>(QStringLiteral("btnAdd")),
                                   matrix->btnRelated, matrix->btnReports};
    for (QWidget *b : buttons) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->mapTo(matrix, QPoint()).y(), buttons.first()->mapTo(matrix, QPoint()).y())
            << b->objectName().toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("select %1 from EMPLOYEECOSTSMATRIX order by UNITLABOURCOST")
                       .arg(money2("UNITTOTALCOST"))),
              QStringLiteral("49.00;65.50"));
    matrix->close();
    settle();

    auto *loading = openMaster<service::TfrmAssignmentLoading>(
        main->RequirementsMenu, "acAssignmentLoading", QStringLiteral("Assignment Loading"),
        QStringLiteral("assignmentloading"), {QStringLiteral("DBView")});
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->lblSPRun->text().startsWith(QStringLiteral("Last Run: "))) << loading->lblSPRun->text().toStdString();
    EXPECT_GT(loading->qryLoading_->recordCount(), 0);
    loading->close();
    settle();
}

} // namespace
