// The assignment board as a planner schedules on it: rows of the
// unassigned lists dropped onto a resource (a real drop event on the
// scheduler, carrying the lists' drag data), the required-date link, the
// schedule-logic buttons, bars dragged with the mouse under the move
// rules, the bar menu and the menu of the empty board. Rows are read back
// from the database.
#include "boardfixture.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "common/frmlistconfig.h"
#include "platform/ui/messagebox.h"
#include "service/board/barchecks.h"
#include "service/board/boarddialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDockWidget>
#include <QTableWidget>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidgetAction>

namespace {

using boardtest::BoardTest;
using service::TfrmAssignmentBoard;

// These numbers are the SYSUNIQUEID of job tasks. The same value is the key of a row in the "Jobs"
// list and the SOURCEID of a booking, so one constant follows a task from list to database. kTaskA
// and kTaskB belong to order J1001, kTaskOther to J1002.
constexpr qint64 kTaskA = 7001, kTaskB = 7002, kTaskOther = 7003;

// Every test starts from the same two open jobs and two blocked-time kinds, opens a board with
// open() and works it through the pixel helpers. The helpers turn keys, resource names and times
// into points on the grids and the scheduler, so they need a board that is shown and laid out.
class AssignmentBoardPanelTest : public BoardTest {
protected:
    // The three tasks added here are the whole content of "Jobs" at the start, and several tests
    // count on exactly 3 rows when no filter is set. Messages are cleared last, so messages() is
    // empty when a test body begins.
    void SetUp() override
    {
        // The base set-up runs first because the inserts below need what it prepares.
        BoardTest::SetUp();
        addJob("J1001", QDate::currentDate().addDays(3), {{kTaskA, "STRIP"}, {kTaskB, "REBUILD"}});
        addJob("J1002", QDate::currentDate().addDays(4), {{kTaskOther, "WORK"}});
        // One kind has a length and the other has none. Dropped at 14:00, "Training" has to end at
        // 16:00, while "Call back" ends at the moment it starts.
        exec("insert into BLOCKEDTIMEDESCRIPTIONS (BLOCKEDDESCRIPTION, DEFAULTHOURS) values ('Training', 2)");
        exec("insert into BLOCKEDTIMEDESCRIPTIONS (BLOCKEDDESCRIPTION, DEFAULTHOURS) values ('Call back', 0)");
        refreshReads();
        ui::clearShownMessages();
    }

    // Writes one open, booked-in order and its tasks. Task ids are given by the caller and not by
    // the database, so that tests can name rows by constant. The required date sits on the header,
    // so all tasks of an order share it.
    void addJob(const char *Order, const QDate &Required, std::initializer_list<std::pair<qint64, const char *>> Tasks)
    {
        exec("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, BOOKINGSTATUS) values (:O, 'Open', :R, "
             "'Booked In')",
             {{"O", QLatin1String(Order)}, {"R", Required}});
        // Tasks are numbered 10, 20 and so on in the order given: for J1001, STRIP gets 10 and
        // REBUILD gets 20.
        int sequence = 10;
        for (const auto &[id, name] : Tasks) {
            exec("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values (:O, :S, :N, :I)",
                 {{"O", QLatin1String(Order)}, {"S", sequence}, {"N", QLatin1String(name)}, {"I", id}});
            sequence += 10;
        }
    }

    // Returns nullptr when no board could be opened, so callers assert on the result before they
    // use it. The scale and the date are set here because cellPoint and dragBar work in pixels: a
    // time that is off the page has no usable point.
    TfrmAssignmentBoard *open()
    {
        TfrmAssignmentBoard *board = openBoard();
        if (!board)
            return nullptr;
        // A whole day in sight, every resource on the page.
        board->Scheduler->setMinorWidth(30);
        // Tomorrow is the day shown because at() and most bars of these tests use day 1.
        board->Scheduler->goToDate(tomorrow());
        // Lets pending layout and paint work finish before a caller asks for rectangles.
        QCoreApplication::processEvents();
        return board;
    }

    // Dates are counted from the current day, so the tests do not depend on when they run.
    // at("10:00") is tomorrow at ten, and at("09:00", 40) is nine o'clock forty days from today.
    static QDate tomorrow() { return QDate::currentDate().addDays(1); }
    static QDateTime at(const QString &Time, int Day = 1)
    {
        return QDateTime(QDate::currentDate().addDays(Day), QTime::fromString(Time, "hh:mm"));
    }

    // Gives the tests one way to a list's Page, View, DataSet and LogicButton by the list's name.
    // The reference points into the board and is good only while that board is open.
    static TfrmAssignmentBoard::TUnassignedList &list(TfrmAssignmentBoard *Board, const char *Name)
    {
        TfrmAssignmentBoard::TUnassignedList *l = Board->UnassignedList(QLatin1String(Name));
        EXPECT_NE(l, nullptr) << Name;
        return *l;
    }

    // Reads the keys from the data set behind the grid, not from the screen, so it also works for
    // a list whose tab is not in front. A data set that is not open counts as an empty list. The
    // order is that of the rows, which selectKeys relies on to turn a key into a row number.
    static QStringList keysShown(const TfrmAssignmentBoard::TUnassignedList &List)
    {
        QStringList keys;
        if (List.DataSet->isActive())
            for (int row = 0; row < List.DataSet->recordCount(); ++row)
                keys << List.DataSet->valueAt(row, "SYSUNIQUEID").toString();
        return keys;
    }

    // Clicks the rows of the keys in order, Ctrl held after the first.
    static void selectKeys(TfrmAssignmentBoard *Board, const char *Name, const QList<qint64> &Keys)
    {
        TfrmAssignmentBoard::TUnassignedList &l = list(Board, Name);
        // The list's page must be in front before its cells are measured and clicked, since
        // visualRect needs a view that has been laid out.
        Board->pgcUnassigned->setCurrentWidget(l.Page);
        QCoreApplication::processEvents();
        bool first = true;
        for (qint64 key : Keys) {
            // indexOf gives -1 for a key that is not shown. The assertion then leaves this helper
            // only, not the test that called it, so the failure message names the key.
            const int row = int(keysShown(l).indexOf(QString::number(key)));
            ASSERT_GE(row, 0) << key;
            const QRect cell = l.View->visualRect(l.View->model()->index(row, 0));
            // In a list with extended selection a plain click replaces the selection and a
            // Ctrl+click adds to it. The first click therefore drops whatever was selected before,
            // and the later ones build up the set in click order.
            QTest::mouseClick(l.View->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
            QCoreApplication::processEvents();
            first = false;
        }
    }

    // The point of a resource's row at a time of the scheduler.
    static QPoint cellPoint(TfrmAssignmentBoard *Board, const QString &Resource, const QDateTime &Time)
    {
        ui::TScheduler *s = Board->Scheduler;
        const int resource = resourceOf(Board, Resource);
        // The row on the page is the position among the visible resources, which is not the same
        // number as the resource index that resourceOf returns.
        const int row = int(s->visibleResources().indexOf(resource));
        EXPECT_GE(row, 0) << Resource.toStdString();
        // Aims two minutes past the given time, so that rounding to pixels cannot put the point on
        // the cell before. For 10:00 the point is that of 10:02, and the tests still expect a
        // booking at 10:00 sharp.
        return {s->xOfTime(Time.addSecs(120)), s->rowRect(row).center().y()};
    }

    // Drops what a drag out of the lists carries at the point, as the
    // window system delivers it, and lets the drop's timer run.
    static void dropAt(TfrmAssignmentBoard *Board, const QPoint &Point)
    {
        // The data names no rows, so a caller has to select them in the list first. It may live on
        // the stack because sendEvent returns only after the event has been handled.
        QMimeData data;
        data.setData("application/x-tarvane-unassigned-keys", "drag");
        ui::TScheduler *s = Board->Scheduler;
        QDragEnterEvent enter(Point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Enter, move and drop follow each other as in a real drag, all at the same point.
        QApplication::sendEvent(s, &enter);
        QDragMoveEvent move(Point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        QDropEvent drop(Point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &drop);
        // Real time has to pass here: processEvents alone does not fire a timer whose interval has
        // not run out. Without the wait the tests would look at the database before the booking is
        // made.
        QTest::qWait(60);
        QCoreApplication::processEvents();
    }

    // Gives the texts in the order they were shown. Comparing the whole list with an expected one
    // checks the wording, the number and the order of the messages at once, provided they were
    // cleared before the step under test.
    static QStringList messages()
    {
        QStringList texts;
        for (const ui::MessageRequest &r : ui::shownMessages())
            texts << r.text;
        return texts;
    }

    // For queries with a single number as their result. A null result reads as 0.
    int count(const QString &Sql, const QVariantMap &Params = {}) const { return committed(Sql, Params).toInt(); }

    // Drags a bar with the mouse from its middle by Dx pixels onto the row
    // of Resource (its own when blank).
    static void dragBar(TfrmAssignmentBoard *Board, qint64 Key, const QDateTime &NewStart,
                        const QString &Resource = QString())
    {
        ui::TScheduler *s = Board->Scheduler;
        const int bar = s->eventIndexOf(Key);
        ASSERT_GE(bar, 0);
        const ui::TSchedulerEvent e = s->events().at(bar);
        const QRect r = s->eventRect(bar);
        ASSERT_FALSE(r.isEmpty());
        // The bar is gripped at its middle, away from both edges. A bar from 09:00 to 10:00 is
        // pressed at 09:30.
        const QPoint from(s->xOfTime(e.start.addSecs(e.start.secsTo(e.finish) / 2)), r.center().y());
        // The shift is the distance between the old and the new start, so the grip keeps its place
        // within the bar. Moving the 09:00 bar to 11:00 releases the button at 11:30, and the
        // bar's start lands on 11:00.
        const int dx = s->xOfTime(NewStart) - s->xOfTime(e.start);
        // A blank resource keeps the height of the press, so the bar moves in time only. Otherwise
        // the target is the middle of the named resource's row, which has to be among the visible
        // ones.
        const int y = Resource.isEmpty()
                          ? from.y()
                          : s->rowRect(int(s->visibleResources().indexOf(resourceOf(Board, Resource)))).center().y();
        const QPoint to(from.x() + dx, y);
        // A press and a release alone would be a click. The halfway move gives the scheduler
        // motion with the button held before the pointer reaches its goal.
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(s, (from + to) / 2);
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }

    // Opens a menu of the scheduler with a right click at the point.
    static void rightClick(TfrmAssignmentBoard *Board, const QPoint &Point)
    {
        QTest::mouseClick(Board->Scheduler, Qt::RightButton, Qt::NoModifier, Point);
        QCoreApplication::processEvents();
    }
    static void rightClickBar(TfrmAssignmentBoard *Board, qint64 Key)
    {
        const int bar = Board->Scheduler->eventIndexOf(Key);
        // A key without a bar ends the helper here, before a click is sent to a place that means
        // nothing.
        ASSERT_GE(bar, 0);
        rightClick(Board, Board->Scheduler->eventRect(bar).center());
    }
    // Closes both menus, whichever of them was opened, so that no popup is still up when the next
    // step clicks on the board.
    static void closeMenus(TfrmAssignmentBoard *Board)
    {
        Board->pumnuEvent->close();
        Board->pumnuContext->close();
        QCoreApplication::processEvents();
    }
};

// ---------------------------------------------------------------- drops

// One row on Jo at 10:00: no question, one assignment with one booking and
// Jo's bar; the row leaves "Jobs" and comes back with "Include Assigned".
TEST_F(AssignmentBoardPanelTest, OneJobRowDroppedOnJoBooksItOnce)
{
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    // The task has to be in the list before the drop, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskA)));
    selectKeys(board, "Jobs", {kTaskA});
    dropAt(board, cellPoint(board, "Jo Bench", at("10:00")));

    // A single row leaves nothing to ask. If something was said, its text is printed with the
    // failure, which usually tells why no booking was made.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER where ASSIGNMENTSTATUS = 'Active'"), 1);
    EXPECT_EQ(count("select count(*) from ASSIGNMENTREFERENCES where SOURCEID = :S", {{"S", kTaskA}}), 1);
    // The stored start is the start of the cell, although cellPoint aimed two minutes into it.
    EXPECT_EQ(committed("select ASSIGNMENTSTART from ASSIGNMENTHEADER").toDateTime(), at("10:00"));
    EXPECT_EQ(count("select count(*) from ASSIGNMENTRESOURCES where CALENDARRESOURCEID = :R", {{"R", kJo}}), 1);
    // the board and the list show the booking at once
    EXPECT_FALSE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskA)));
    // kTaskB is of the same order as the booked task and stays on offer: the list leaves out
    // booked tasks, not booked orders.
    EXPECT_TRUE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskB)));
    EXPECT_EQ(board->Scheduler->events().size(), 1);

    // A click goes through the check box's signals as a user's would, so the list is read again
    // without further help.
    board->chkIncludeAssigned->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskA)));
}

// Two rows: the question; Yes one assignment per row, No one for both,
// the keys passed in the order they were clicked, whichever row comes
// first in the list.
TEST_F(AssignmentBoardPanelTest, TwoRowsAskWhetherToMakeOneAssignmentEach)
{
    struct Case {
        ui::ModalResult answer;
        int headers;
        qint64 first, second;
    };
    // The two passes click the rows in opposite order. With Yes, kTaskB is clicked first and must
    // start at 10:00, with kTaskA at 11:00. With No, it is the other way round. A board that
    // booked in list order would fail one of them.
    for (const Case &c : {Case{ui::mrYes, 2, kTaskB, kTaskA}, Case{ui::mrNo, 1, kTaskA, kTaskB}}) {
        SCOPED_TRACE(c.headers);
        // The first pass books both tasks, and booked tasks leave "Jobs". Without this clearing
        // the second pass would have no rows to click. The dependent rows go before the headers.
        exec("delete from ASSIGNMENTRESOURCES");
        exec("delete from ASSIGNMENTREFERENCES");
        exec("delete from ASSIGNMENTHEADER");
        ui::clearShownMessages();
        // The answer has to be in place before the drop, because the question is asked while the
        // drop is being handled.
        ui::setMessageAnswerer([&c](const ui::MessageRequest &) { return c.answer; });
        TfrmAssignmentBoard *board = open();
        ASSERT_NE(board, nullptr);
        selectKeys(board, "Jobs", {c.first, c.second});
        dropAt(board, cellPoint(board, "Jo Bench", at("10:00")));
        EXPECT_EQ(messages(),
                  QStringList{"Would you like to create multiple assignments (Yes) or just one (No)?"});
        EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), c.headers);
        // Both answers book both tasks, so there are two references either way. Only the number of
        // headers tells the answers apart.
        EXPECT_EQ(count("select count(*) from ASSIGNMENTREFERENCES"), 2);
        // the first key clicked is booked first, at the drop time
        EXPECT_EQ(committed("select RESOURCESTARTTIME from ASSIGNMENTREFERENCES where SOURCEID = :S",
                            {{"S", c.first}})
                      .toDateTime(),
                  at("10:00"));
        // addJob stores no duration, and the second task still follows one hour after the first,
        // whether the two share an assignment or not.
        EXPECT_EQ(committed("select RESOURCESTARTTIME from ASSIGNMENTREFERENCES where SOURCEID = :S",
                            {{"S", c.second}})
                      .toDateTime(),
                  at("11:00"));
        // The next pass opens its own board, which then reads the cleared tables from the start.
        closeBoard(board);
    }
}

// A blocked-time kind books the resource for its default hours; a kind
// of no hours starts and ends at the drop time.
TEST_F(AssignmentBoardPanelTest, BlockedTimeKindsBlockTheirDefaultHours)
{
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    TfrmAssignmentBoard::TUnassignedList &blocked = list(board, "BlockedTimes");
    // A drop books one blocked-time kind, so that list allows one selected row, while job rows can
    // be gathered with Ctrl.
    EXPECT_EQ(blocked.View->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list(board, "Jobs").View->selectionMode(), QAbstractItemView::ExtendedSelection);
    struct Case {
        const char *kind;
        const char *resource;
        const char *start;
        const char *end;
    };
    // The two kinds go to different resources at different times, so the second drop cannot land
    // on the bar left by the first.
    for (const Case &c : {Case{"Training", "Alex Field", "14:00", "16:00"}, Case{"Call back", "Jo Bench", "09:00", "09:00"}}) {
        SCOPED_TRACE(c.kind);
        board->pgcUnassigned->setCurrentWidget(blocked.Page);
        QCoreApplication::processEvents();
        // This is the number of rows in the list. It has to be 2, the two kinds that SetUp
        // inserted.
        const int row = int(QStringList(keysShown(blocked)).size());
        ASSERT_EQ(row, 2);
        // The kinds were inserted without a key of their own, so the row is looked up by its
        // description. No order of the rows is assumed.
        for (int r = 0; r < blocked.DataSet->recordCount(); ++r)
            if (blocked.DataSet->valueAt(r, "BLOCKEDDESCRIPTION").toString() == QLatin1String(c.kind))
                QTest::mouseClick(blocked.View->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  blocked.View->visualRect(blocked.View->model()->index(r, 0)).center());
        dropAt(board, cellPoint(board, QLatin1String(c.resource), at(QLatin1String(c.start))));
        // The description is enough to find the row, since each kind is dropped once.
        EXPECT_EQ(committed("select BLOCKEDSTARTTIME from BLOCKEDTIMES where BLOCKEDDESCRIPTION = :D",
                            {{"D", QLatin1String(c.kind)}})
                      .toDateTime(),
                  at(QLatin1String(c.start)))
            << messages().join('|').toStdString();
        EXPECT_EQ(committed("select BLOCKEDENDTIME from BLOCKEDTIMES where BLOCKEDDESCRIPTION = :D",
                            {{"D", QLatin1String(c.kind)}})
                      .toDateTime(),
                  at(QLatin1String(c.end)));
        EXPECT_EQ(committed("select RESOURCENAME from BLOCKEDTIMES where BLOCKEDDESCRIPTION = :D",
                            {{"D", QLatin1String(c.kind)}})
                      .toString(),
                  QLatin1String(c.resource));
    }
}

// Onto a bar (not a time cell), in "Order" mode, on a read-only profile:
// nothing is made; the first still reads the board and the lists again.
TEST_F(AssignmentBoardPanelTest, DropsThatCreateNothing)
{
    // The arguments include assignment 1, day 1 from today, and the start and finish in minutes
    // after midnight: 480 to 720 is 08:00 to 12:00. The bar brings its own assignment header, so a
    // count of 1 further down means that nothing was added.
    const qint64 bar = addBar(1, kJo, 1, 8 * 60, 12 * 60, "Existing");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    selectKeys(board, "Jobs", {kTaskA});
    // a booking made elsewhere meanwhile shows after the refused drop
    exec("delete from JOBTASKS where SYSUNIQUEID = :I", {{"I", kTaskOther}});
    // The middle of the bar, about 10:00, is a point that hits the bar and not a free cell.
    dropAt(board, board->Scheduler->eventRect(board->Scheduler->eventIndexOf(bar)).center());
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), 1);
    // The task was deleted behind the board's back, so it can vanish from the list only if the
    // list was read again.
    EXPECT_FALSE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskOther)));

    board->cmbDisplayMode->setCurrentText("Order");
    QCoreApplication::processEvents();
    // The row is selected again, so that the refusal comes from the display mode and not from an
    // empty selection.
    selectKeys(board, "Jobs", {kTaskA});
    ASSERT_GE(resourceOf(board, "Jo Bench"), -1);
    // Calls the board's handler directly with a good time and resource. What is tested is the
    // board's own refusal, not whether the scheduler lets the drop through.
    board->ListDropped(true, at("10:00"), kJo);
    QTest::qWait(60);
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), 1);
    closeBoard(board);

    // The profile is changed while no board is open, and the next one opens with the new setting.
    exec("update ASSIGNMENTPROFILE set BOARDREADONLY = 1");
    board = open();
    ASSERT_NE(board, nullptr);
    // A read-only board refuses at two places: the scheduler takes no drops from outside, and the
    // handler called below does nothing even when it is reached.
    EXPECT_FALSE(board->Scheduler->acceptExternalDrops);
    selectKeys(board, "Jobs", {kTaskA});
    board->ListDropped(true, at("10:00"), kJo);
    QTest::qWait(60);
    // No booking may be waiting on the timer. The count below covers a timer that had already run
    // during the wait.
    EXPECT_FALSE(board->DragTimer->isActive());
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), 1);
}

// ---------------------------------------------------------------- lists

// "Req Date Calendar Link" on 12 May: jobs, assemblies and deliveries on
// REQUIREDDATE, sales on REQUIREDDATE1, tickets on no date; unticked, all.
TEST_F(AssignmentBoardPanelTest, ReqDateLinkFiltersByTheNavigatorsDay)
{
    const QDate may12(2026, 5, 12);
    // The date belongs to the order, so this moves both tasks of J1001 to the day and leaves the
    // task of J1002 on its own date.
    exec("update JOBHEADER set REQUIREDDATE = :D where ORDERNUMBER = 'J1001'", {{"D", may12}});
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    // The day is chosen before the link is ticked, so ticking alone must pick up the navigator's
    // day.
    board->DateNavigator->setSelectedDate(may12);
    board->chkReqDateLink->click();
    QCoreApplication::processEvents();
    for (const char *name : {"Jobs", "Assemblies", "Deliveries"}) {
        SCOPED_TRACE(name);
        db::SqlDataSet *ds = list(board, name).DataSet;
        // The condition is checked in three parts: that it is on, which field it compares, and
        // which day is bound to it. The day travels as a parameter, so the text stays the same
        // from day to day.
        EXPECT_TRUE(ds->conditionEnabled("reqdate"));
        EXPECT_EQ(ds->conditionText("reqdate"), "REQUIREDDATE=:RD");
        EXPECT_EQ(ds->param("RD").toDate(), may12);
    }
    EXPECT_EQ(list(board, "Sales").DataSet->conditionText("reqdate"), "REQUIREDDATE1=:RD");
    EXPECT_TRUE(list(board, "Sales").DataSet->conditionEnabled("reqdate"));
    // Tickets have no such condition at all, which is different from having one that is switched
    // off.
    EXPECT_FALSE(list(board, "Tickets").DataSet->hasCondition("reqdate"));
    QStringList shown = keysShown(list(board, "Jobs"));
    // The test is about which rows are shown, not their order, so the keys are sorted before they
    // are compared.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QString::number(kTaskA), QString::number(kTaskB)}));

    // another day of the navigator reads the lists again
    board->DateNavigator->setSelectedDate(may12.addDays(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(keysShown(list(board, "Jobs")).isEmpty());

    // A second click unticks the box. The condition is then off and the list is back to all 3
    // tasks.
    board->chkReqDateLink->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list(board, "Jobs").DataSet->conditionEnabled("reqdate"));
    EXPECT_EQ(keysShown(list(board, "Jobs")).size(), 3);
}

// The search box searches the current list; Ctrl+C empties it and shows
// every row; a tab left behind keeps no search.
TEST_F(AssignmentBoardPanelTest, SearchBoxSearchesTheCurrentListOnly)
{
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    board->edtListSearch->setFocus();
    QTest::keyClicks(board->edtListSearch, "REBUILD");
    // The search is started with Return after the text is typed.
    QTest::keyClick(board->edtListSearch, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(keysShown(list(board, "Jobs")), QStringList{QString::number(kTaskB)});
    // Here Ctrl+C is a command of the search box and not a copy: it empties the text and lifts the
    // search from the list.
    QTest::keyClick(board->edtListSearch, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(board->edtListSearch->text().isEmpty());
    EXPECT_EQ(keysShown(list(board, "Jobs")).size(), 3);

    QTest::keyClicks(board->edtListSearch, "STRIP");
    QTest::keyClick(board->edtListSearch, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Makes sure that the search was in force before the tab changes. Otherwise the 3 rows at the
    // end would also be found if the search had never worked.
    ASSERT_EQ(keysShown(list(board, "Jobs")).size(), 1);
    board->pgcUnassigned->setCurrentWidget(list(board, "BlockedTimes").Page);
    QCoreApplication::processEvents();
    EXPECT_TRUE(board->edtListSearch->text().isEmpty());
    // The list is no longer in front, and keysShown can still read it because it asks the data
    // set.
    EXPECT_EQ(keysShown(list(board, "Jobs")).size(), 3);
}

// The schedule-logic button by the rule: "No Button" hides it, any other
// value, blank too, is its caption. Clicked with nothing selected, and
// with work that the database no longer has.
TEST_F(AssignmentBoardPanelTest, ScheduleLogicButtonsFollowTheRule)
{
    struct Case {
        QVariant rule;
        bool shown;
        const char *caption;
    };
    // The empty QVariant stores a null in the rule. It must give a visible button without a
    // caption, which sets it apart from "No Button".
    for (const Case &c : {Case{"No Button", false, ""}, Case{"Schedule Tasks", true, "Schedule Tasks"},
                          Case{QVariant(), true, ""}}) {
        SCOPED_TRACE(c.rule.toString().toStdString());
        exec("update ASSIGNMENTRULES set JOBSCHEDULELOGIC = :R", {{"R", c.rule}});
        TfrmAssignmentBoard *board = open();
        ASSERT_NE(board, nullptr);
        QPushButton *button = list(board, "Jobs").LogicButton;
        ASSERT_NE(button, nullptr);
        // isVisible is true only when the parents are visible too, so this also needs "Jobs" to be
        // the page in front when the board opens.
        EXPECT_EQ(button->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(button->text(), QLatin1String(c.caption));
        }
        closeBoard(board);
    }

    exec("update ASSIGNMENTRULES set JOBSCHEDULELOGIC = 'Schedule Order', ASSEMBLYSCHEDULELOGIC = 'No Button'");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    // The page is brought to the front first. A button on a hidden page is not visible in any
    // case, and the check below would then say nothing about the rule.
    board->pgcUnassigned->setCurrentWidget(list(board, "Assemblies").Page);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list(board, "Assemblies").LogicButton->isVisible());
    board->pgcUnassigned->setCurrentWidget(list(board, "Jobs").Page);
    QCoreApplication::processEvents();
    QPushButton *button = list(board, "Jobs").LogicButton;
    ASSERT_TRUE(button->isVisible());
    // the list's current row is selected as it opens: Ctrl+click lets it go
    ui::TGridDBTableView *view = list(board, "Jobs").View;
    // selectedRows returns a list of its own, so the clicks can change the selection without
    // disturbing the loop.
    for (const QModelIndex &row : view->selectionModel()->selectedRows())
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(row).center());
    ASSERT_TRUE(view->selectionModel()->selectedRows().isEmpty());
    ui::clearShownMessages();
    button->click();
    // No answer to a dialog is arranged for this click, so the missing selection has to be noticed
    // before a date is asked for.
    EXPECT_EQ(messages(), QStringList{"You must select at least one record"});

    selectKeys(board, "Jobs", {kTaskOther});
    // The row is deleted after it was selected, so the list still shows and offers work that no
    // longer exists.
    exec("delete from JOBTASKS where SYSUNIQUEID = :I", {{"I", kTaskOther}});
    ui::clearShownMessages();
    // Has to be arranged before the click, because the click does not return while the modal
    // dialog is open.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<service::TfrmSelectDateTime *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lblPrompt->text(), "Date and Time");
        d->btnOK->click();
    });
    button->click();
    QCoreApplication::processEvents();
    // The date was accepted, yet no work was left to book. The user is told so, and no empty
    // assignment header stays behind.
    EXPECT_EQ(messages(), QStringList{"No Assignments created"});
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), 0);
}

// ---------------------------------------------------------------- moves

// A bar dragged later on its resource is written; dragged onto Jo's leave
// it is refused with the blocked-time message and stays; a read-only
// profile moves nothing and says nothing.
TEST_F(AssignmentBoardPanelTest, BarsDraggedPassTheMoveRules)
{
    // The leave runs from 13:00 to 17:00. The bar is one hour long, so dragged to 14:00 it would
    // cover 14:00 to 15:00, well inside the leave.
    exec("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, BLOCKEDSTARTTIME, BLOCKEDENDTIME, "
         "BLOCKEDDESCRIPTION) values ('Employee', 'Jo Bench', :S, :E, 'Leave')",
         {{"S", at("13:00")}, {"E", at("17:00")}});
    const qint64 bar = addBar(1, kAlex, 1, 9 * 60, 10 * 60, "Winch");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);

    // Later on the same resource, with nothing in the way: the move is written without a question.
    dragBar(board, bar, at("11:00"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(committed("select RESOURCESTARTTIME from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", bar}})
                  .toDateTime(),
              at("11:00"));

    dragBar(board, bar, at("14:00"), "Jo Bench");
    EXPECT_EQ(messages(), QStringList{"There is a Blocked time that overlaps this assignment for: Jo Bench"});
    EXPECT_EQ(ui::shownMessages().value(0).kind, ui::MsgKind::Error);
    // After the refusal the stored row still belongs to Alex, and the bar on the screen is back at
    // 11:00, where the first drag left it.
    EXPECT_EQ(committed("select CALENDARRESOURCEID from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", bar}})
                  .toLongLong(),
              kAlex);
    EXPECT_EQ(board->Scheduler->events().at(board->Scheduler->eventIndexOf(bar)).start, at("11:00"));
    closeBoard(board);

    exec("update ASSIGNMENTPROFILE set BOARDREADONLY = 1");
    board = open();
    ASSERT_NE(board, nullptr);
    // The refusal above is still on record and would spoil the check that the read-only board says
    // nothing.
    ui::clearShownMessages();
    dragBar(board, bar, at("15:00"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(committed("select RESOURCESTARTTIME from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", bar}})
                  .toDateTime(),
              at("11:00"));
}

// The rules on the board's own rows: an actual bar past the horizon shows
// both messages and stays; an activity keeps to its resource; a resource
// row of a negative key that RESOURCEMASTER holds takes the bar.
TEST_F(AssignmentBoardPanelTest, MoveRulesReadTheBarsRow)
{
    const qint64 actual = addBar(1, kAlex, 1, 9 * 60, 10 * 60, "Done", {{"ACTUALFLAG", 1}});
    const qint64 activity = addBar(2, kJo, 1, 9 * 60, 10 * 60, "Visit", {{"ASSIGNMENTTYPE", "Activity"}});
    addResource(-5, "Subcontractor", "Employee");
    const qint64 plain = addBar(3, kVan, 1, 9 * 60, 10 * 60, "Haul");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    // Brings the actual bars onto the board. Without them the first move would find no bar to work
    // on.
    board->mnuShowActuals->trigger();
    QCoreApplication::processEvents();
    ui::TScheduler *s = board->Scheduler;
    // Hands a change straight to the scheduler instead of using the mouse, so a bar can be moved
    // to a day that is not on the page. Each move lasts one hour and starts with the messages
    // cleared, so the check after it sees that move's messages only.
    auto move = [&](qint64 key, const QDateTime &start, qint64 resource) {
        ui::TSchedulerChange change;
        change.event = s->eventIndexOf(key);
        if (change.event < 0) {
            // A missing bar is reported as a failure of its own, because the plain false would
            // pass for a refusal in the checks that expect one.
            ADD_FAILURE() << "no bar " << key;
            return false;
        }
        change.before = s->events().at(change.event);
        change.start = start;
        change.finish = start.addSecs(3600);
        change.resourceKey = resource;
        ui::clearShownMessages();
        return s->applyChange(change);
    };
    // Forty days ahead breaks two rules at once. Both messages are expected, so the rules are read
    // to the end and do not stop at the first refusal.
    EXPECT_FALSE(move(actual, at("09:00", 40), kAlex));
    EXPECT_EQ(messages(), (QStringList{"This date is after Days Forward",
                                       "This is an Actual Assignment and is not editable"}));
    EXPECT_FALSE(move(activity, at("11:00"), kAlex));
    EXPECT_EQ(messages(), QStringList{"To move an Activity to another Resource use the Activities screen"});
    // The same activity at the same time is accepted on Jo, its own resource. Only the change of
    // resource was refused above, not the change of time.
    EXPECT_TRUE(move(activity, at("11:00"), kJo));
    EXPECT_TRUE(messages().isEmpty());
    // The key is negative, but it names a real resource row, so the sign alone must not lead to a
    // refusal.
    EXPECT_TRUE(move(plain, at("12:00"), -5));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(committed("select CALENDARRESOURCEID from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", plain}})
                  .toLongLong(),
              -5);
    // The actual bar's stored start is still tomorrow at 09:00, the time it was added with.
    EXPECT_EQ(committed("select RESOURCESTARTTIME from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", actual}})
                  .toDateTime(),
              at("09:00"));
}

// ---------------------------------------------------------------- menus

// The bar menu in its order; "Goto" by type with one item per order; an
// actual bar has none; a blocked time shows only what applies to it.
TEST_F(AssignmentBoardPanelTest, BarMenuFollowsTheBar)
{
    const qint64 bar = addBar(1, kAlex, 1, 9 * 60, 10 * 60, "Two jobs");
    exec("update ASSIGNMENTHEADER set ASSIGNMENTTYPE = 'Job', ASSIGNMENTSTATUS = 'InProgress' where ASSIGNMENTID = 1");
    // J1001 is referenced twice on purpose: three references must become two items under "Goto".
    for (const char *order : {"J1001", "J1002", "J1001"})
        exec("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEORDERNUMBER) values (1, 'Job', :O)",
             {{"O", QLatin1String(order)}});
    const qint64 actual = addBar(2, kJo, 1, 9 * 60, 10 * 60, "Done", {{"ACTUALFLAG", 1}});
    const qint64 blocked = addBar(3, kVan, 1, 9 * 60, 10 * 60, "Service", {{"BLOCKEDFLAG", 1}});
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    board->mnuShowActuals->trigger();
    QCoreApplication::processEvents();

    QStringList order;
    // This reads the actions as the menu was built, before a right click has hidden some of them.
    // Separators are left out, and the first eight entries are compared.
    for (QAction *a : board->pumnuEvent->actions())
        if (!a->isSeparator())
            order << a->text();
    EXPECT_EQ(order.mid(0, 8), (QStringList{"Open Assignment", "Set Assignment Status", "Goto", "Duplicate Assignment",
                                             "Multi-Assign Employees", "Delete Assignment", "Email", "SMS"}));
    EXPECT_FALSE(board->mnuEventEmail->isEnabled());

    rightClickBar(board, bar);
    EXPECT_TRUE(board->mnuGoto->menuAction()->isVisible());
    EXPECT_EQ(board->mnuGoto->title(), "Goto Job Order");
    QStringList items;
    for (QAction *a : board->mnuGoto->actions())
        items << a->text();
    // Each order appears once, at the place where it first came up.
    EXPECT_EQ(items, (QStringList{"J1001", "J1002"}));
    // The choice starts from the status stored in the assignment's header.
    EXPECT_EQ(board->cmbAssignmentStatus->currentText(), "InProgress");

    // Shows that a right click does open the menu on an ordinary bar, so that its absence on the
    // actual bar below has a meaning.
    EXPECT_TRUE(board->pumnuEvent->isVisible());
    closeMenus(board);
    rightClickBar(board, actual);
    QCoreApplication::processEvents();
    EXPECT_FALSE(board->pumnuEvent->isVisible());
    closeMenus(board);

    rightClickBar(board, blocked);
    EXPECT_TRUE(board->Scheduler->inplaceEditing);
    // A braced list in a range-based for needs one element type, so the casts bring the first two
    // actions to QAction like the rest.
    for (QAction *a : {static_cast<QAction *>(board->mnuOpenAssignment),
                       static_cast<QAction *>(board->mnuSetAssignmentStatus), board->mnuGoto->menuAction(),
                       board->mnuDuplicateAssignment, board->mnuEventEmail, board->mnuSMS})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(board->mnuMultiAssign->isVisible());
    EXPECT_TRUE(board->mnuDeleteAssignment->isVisible());
    closeMenus(board);
}

// "Set Assignment Status" stores the flags of its choice, never on an
// actual assignment.
TEST_F(AssignmentBoardPanelTest, SetAssignmentStatusStoresItsFlags)
{
    const qint64 bar = addBar(1, kAlex, 1, 9 * 60, 10 * 60, "Open one");
    const qint64 actual = addBar(2, kJo, 1, 9 * 60, 10 * 60, "Actual one");
    // The assignment is marked as actual in its header, and its flags start at 1 and 0. Choosing
    // "Finished" would make them 0 and 1, so a write that slipped through would be seen.
    exec("update ASSIGNMENTHEADER set ASSIGNMENTACTUAL = 1, ASSIGNMENTINPROGRESS = 1, ASSIGNMENTFINISHED = 0 "
         "where ASSIGNMENTID = 2");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    struct Case {
        qint64 bar;
        int assignment;
        const char *choice;
        int inProgress, finished;
    };
    // The first three cases run on the same bar, one after another, each starting from the flags
    // the last one left. "Finished" must therefore clear the in-progress flag, and "Active" must
    // clear the finished one.
    for (const Case &c : {Case{bar, 1, "InProgress", 1, 0}, Case{bar, 1, "Finished", 0, 1},
                          Case{bar, 1, "Active", 0, 0}, Case{actual, 2, "Finished", 1, 0}}) {
        SCOPED_TRACE(c.choice);
        rightClickBar(board, c.bar);
        const int index = board->cmbAssignmentStatus->findText(QLatin1String(c.choice));
        board->cmbAssignmentStatus->setCurrentIndex(index);
        // Qt emits activated only when the user makes a choice, not when the index is set from
        // code. The signal is sent by hand to stand for the click.
        emit board->cmbAssignmentStatus->activated(index);
        QCoreApplication::processEvents();
        EXPECT_EQ(committed("select ASSIGNMENTINPROGRESS from ASSIGNMENTHEADER where ASSIGNMENTID = :A",
                            {{"A", c.assignment}})
                      .toInt(),
                  c.inProgress);
        EXPECT_EQ(committed("select ASSIGNMENTFINISHED from ASSIGNMENTHEADER where ASSIGNMENTID = :A",
                            {{"A", c.assignment}})
                      .toInt(),
                  c.finished);
        closeMenus(board);
    }
}

// "Multi-Assign Employees" adds a bar per chosen resource at the
// assignment's times; cancelled it writes nothing. "Duplicate Assignment"
// copies the assignment with its times.
TEST_F(AssignmentBoardPanelTest, MultiAssignAndDuplicate)
{
    const qint64 bar = addBar(1, kVan, 1, 9 * 60, 11 * 60, "Haul");
    // new assignments are numbered after the ones the fixture made
    exec("alter sequence ASSIGNMENTID restart with 100");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);

    rightClickBar(board, bar);
    // The first time, the dialog is cancelled, and the count below must still be the single row of
    // the bar.
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    board->mnuMultiAssign->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTRESOURCES"), 1);
    closeMenus(board);

    rightClickBar(board, bar);
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<service::TfrmAssignResLookup *>(modal);
        ASSERT_NE(d, nullptr);
        db::DataSet *rows = d->resources();
        ui::TGridDBTableView *view = d->DBResourcesView;
        // The column is searched by field name, because the place of "Selected" in the grid is not
        // fixed here.
        int column = 0;
        for (int c = 0; c < int(view->columns().size()); ++c)
            if (view->columns().at(c)->fieldName() == QLatin1String("Selected"))
                column = c;
        for (int row = 0; row < rows->recordCount(); ++row) {
            const QString name = rows->valueAt(row, "RESOURCENAME").toString();
            if (name == "Alex Field" || name == "Jo Bench") {
                view->setFocus();
                // The space key works on the current cell, so the view needs the focus and the
                // current cell has to be in the "Selected" column before the key is sent.
                view->setCurrentIndex(view->model()->index(row, column));
                QTest::keyClick(view, Qt::Key_Space);
                QCoreApplication::processEvents();
            }
        }
        d->btnReturn->click();
    });
    board->mnuMultiAssign->trigger();
    QCoreApplication::processEvents();
    for (qint64 resource : {kAlex, kJo}) {
        // The new rows must belong to assignment 1 and carry its exact times, 09:00 to 11:00. A
        // count of 1 per resource also rules out doubles.
        EXPECT_EQ(count("select count(*) from ASSIGNMENTRESOURCES where ASSIGNMENTID = 1 and CALENDARRESOURCEID = :R "
                        "and RESOURCESTARTTIME = :S and RESOURCEFINISHTIME = :F",
                        {{"R", resource}, {"S", at("09:00")}, {"F", at("11:00")}}),
                  1)
            << resource;
    }
    closeMenus(board);

    rightClickBar(board, bar);
    ui::clearShownMessages();
    board->mnuDuplicateAssignment->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTHEADER"), 2) << messages().join('|').toStdString();
    // Counts the assignments that hold the van from 09:00 to 11:00. There are 2 when the copy took
    // over both the resource and the times.
    EXPECT_EQ(count("select count(distinct ASSIGNMENTID) from ASSIGNMENTRESOURCES where RESOURCESTARTTIME = :S and "
                    "RESOURCEFINISHTIME = :F and CALENDARRESOURCEID = :R",
                    {{"S", at("09:00")}, {"F", at("11:00")}, {"R", kVan}}),
              2);
}

// "Delete Assignment": Yes deletes the bar's row and reads the lists
// again; a delete the database refuses keeps the bar and says why.
TEST_F(AssignmentBoardPanelTest, DeleteAssignmentAsksAndKeepsARefusedBar)
{
    const qint64 bar = addBar(1, kAlex, 1, 9 * 60, 10 * 60, "Booked");
    // This reference makes kTaskA a booked task, so "Jobs" leaves it out when the board opens.
    exec("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID, SOURCEORDERNUMBER) "
         "values (1, 'Job', :S, 'J1001')",
         {{"S", kTaskA}});
    const qint64 kept = addBar(2, kJo, 1, 9 * 60, 10 * 60, "Kept");
    exec("create exception BAR_KEPT 'This bar is kept by the office'");
    // The trigger refuses the delete for assignment 2 only, so the same menu command succeeds on
    // one bar and fails on the other.
    exec("create trigger KEEP_BAR for ASSIGNMENTRESOURCES before delete as begin if (old.ASSIGNMENTID = 2) then "
         "exception BAR_KEPT; end");
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskA)));

    // The reference is removed by hand while the board is open. The open list does not know about
    // it, so the task can return to "Jobs" only if the delete makes the board read its lists
    // again.
    exec("delete from ASSIGNMENTREFERENCES");
    // Confirmations are answered with Yes and other messages with their default button, so the
    // error after the refused delete is dismissed as well.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.kind == ui::MsgKind::Confirmation ? ui::mrYes : ui::modalResultOf(r.defaultButton);
    });
    rightClickBar(board, bar);
    board->mnuDeleteAssignment->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().value(0), "Are you sure you wish to delete this Assignment?");
    EXPECT_EQ(count("select count(*) from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", bar}}), 0);
    EXPECT_EQ(board->Scheduler->eventIndexOf(bar), -1);
    // the lists were read again: the work is offered once more
    EXPECT_TRUE(keysShown(list(board, "Jobs")).contains(QString::number(kTaskA)));
    closeMenus(board);

    ui::clearShownMessages();
    rightClickBar(board, kept);
    board->mnuDeleteAssignment->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K", {{"K", kept}}), 1);
    // The bar must still be on the board too, not only in the table: a bar may leave the screen
    // only when its row is really gone.
    EXPECT_GE(board->Scheduler->eventIndexOf(kept), 0);
    // Looks for the database's own words anywhere in the messages, since the question comes first
    // and the error may hold more text around them.
    EXPECT_TRUE(messages().join('|').contains("This bar is kept by the office")) << messages().join('|').toStdString();
}

// The menu of the empty board in its order; "New Allocation from Copy"
// never enabled; the new-job commands enabled over a resource only.
TEST_F(AssignmentBoardPanelTest, EmptyBoardMenu)
{
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    QStringList order;
    for (QAction *a : board->pumnuContext->actions())
        if (!a->isSeparator())
            order << a->text();
    EXPECT_EQ(order.mid(0, 7),
              (QStringList{"New Job from Selected Time", "New Job from Selected Time (No Rules)",
                           "New Job From Start Time", "New Allocation for an Existing Job", "New Allocation from Copy",
                           "Today", "Go to Date..."}));
    rightClick(board, cellPoint(board, "Jo Bench", at("10:00")));
    EXPECT_TRUE(board->mnuNewJobSelected->isEnabled());
    EXPECT_TRUE(board->mnuNewJobStart->isEnabled());
    EXPECT_FALSE(board->mnuNewAllocationCopy->isEnabled());
    // The board remembers which resource was under the right click, for the commands of the menu.
    EXPECT_EQ(board->MenuResourceName(), "Jo Bench");
    closeMenus(board);

    // a job without schedulable tasks
    exec("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, BOOKINGSTATUS) values ('J1003', 'Open', 'Booked In')");
    // J1003 gets a header and no tasks, so it can be chosen in the lookup but offers nothing to
    // allocate.
    refreshReads();
    rightClick(board, cellPoint(board, "Jo Bench", at("10:00")));
    ui::clearShownMessages();
    // Arranged before the command is triggered, since the lookup is modal. If the dialog has a
    // search field, the order is typed there to bring J1003 up. The last Return then accepts the
    // selected row.
    whenModal([](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), "Select a Job Order");
        auto *lookup = modal->findChild<QLineEdit *>("GridSearch");
        if (lookup) {
            QTest::keyClicks(lookup, "J1003");
            QTest::keyClick(lookup, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(modal, Qt::Key_Return);
    });
    board->mnuNewAllocation->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), QStringList{"There are no scheduled tasks for this job"});
    closeMenus(board);
}

// "Customize Fields" on a list, while the panel is docked: a field left
// out is kept for the user and the list shows without it at once.
TEST_F(AssignmentBoardPanelTest, CustomizeFieldsKeepsTheUsersColumns)
{
    TfrmAssignmentBoard *board = open();
    ASSERT_NE(board, nullptr);
    ui::TGridDBTableView *view = list(board, "Jobs").View;
    // While the panel floats, the command must be disabled. The menu is then asked for again with
    // the panel docked, which shows that the state is worked out each time the menu opens.
    board->dpUnassigned->setFloating(true);
    // Sends the signal that a right click on the list would cause.
    emit view->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(board->mnuCustomizeFields->isEnabled());
    board->pumnuLists->close();
    board->dpUnassigned->setFloating(false);
    emit view->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(board->mnuCustomizeFields->isEnabled());
    board->pumnuLists->close();

    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<common::TfrmListConfig *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Customize Fields");
        // The first column of the dialog's table holds the field name and the third its check
        // mark. Only CUSTOMER is unticked, and the other fields keep their state.
        for (int row = 0; row < d->grdFields->rowCount(); ++row)
            if (d->grdFields->item(row, 0)->text() == "CUSTOMER")
                d->grdFields->item(row, 2)->setCheckState(Qt::Unchecked);
        d->btnSave->click();
    });
    board->mnuCustomizeFields->trigger();
    QCoreApplication::processEvents();
    const QString stored = committed("select FIELDINFORMATION from LISTCONFIGURATION where GRIDKEY = :K",
                                     {{"K", "frmAssignmentBoardDBJobsView"}})
                               .toString();
    // The choice is stored as pairs of field and caption with a semicolon between them, such as
    // TASKNAME;Task Name, and a comma after the pair. The key field has to stay in the stored
    // list, in first place.
    EXPECT_TRUE(stored.startsWith("SYSUNIQUEID;SYSUNIQUEID,")) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(stored.contains("TASKNAME;Task Name")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("CUSTOMER")) << stored.toStdString();
    QStringList fields;
    // Checks the open grid itself, without opening the board again. Names are put in upper case so
    // that the spelling of the columns does not matter.
    for (ui::TGridColumn *c : view->visibleColumns())
        fields << c->fieldName().toUpper();
    EXPECT_FALSE(fields.contains("CUSTOMER"));
    EXPECT_TRUE(fields.contains("TASKNAME"));
    // Leaving out a column must not cost rows: all 3 tasks are still read with their keys.
    EXPECT_EQ(keysShown(list(board, "Jobs")).size(), 3);
}

} // namespace
