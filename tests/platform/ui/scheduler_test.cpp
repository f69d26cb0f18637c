// The time-line scheduler: resources and bars read from a model and a
// dataset, hit-testing of cells and bars, drags that a hook refuses or
// lets through (moves between resources written back), paging, work days
// and hours left out of the line, the layout kept through the scheduler
// layout store, one repaint after a bulk change, and the time line printed
// to PDF and exported as an event list. The calendar views: each view's
// cells and bars by hit test, the date navigator driving the day view,
// grouping by resource, date or nothing there, event pictures, the Gantt
// look, hints, and the view settings in the layout stream.
#include "uitest.h"

#include "common/gridexports.h"
#include "core/gridprinting.h"
#include "platform/db/dataset.h"
#include "platform/ui/eventlabels.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/schedulereditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolTip>

namespace {

// 2 March 2026 is a Monday, and the tests count days from it: weekday, week and month expectations
// such as 23 February as the first day of the month view hold for this date alone. Moving it means
// working out those literal dates again.
const QDate kMonday(2026, 3, 2);

// Builds a time from a day offset and a clock time, so at(0, 9) is Monday 09:00 and at(5, 9)
// Saturday 09:00. The hour has to lie in 0 to 23; midnight at the end of Monday is therefore
// written at(1, 0), not at(0, 24).
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(kMonday.addDays(day), QTime(hour, minute));
}

// The board a service firm plans its week on: three resources, four bars
// on Monday (two of Alex Field's overlapping), one hour 60 pixels wide so
// that a pixel is a minute, the resource headers 100 wide.
struct Board {
    // The two sources are declared before the scheduler, so C++ destroys the scheduler first and
    // both sources are still alive while it goes. Keep this order when adding members.
    QStandardItemModel resources{0, 5};
    db::MemTable bars;
    ui::TScheduler s;

    // Fills both sources first, then configures the scheduler inside one beginUpdate/endUpdate
    // pair so that it reads them once, at the end. The field names given to setResources differ in
    // case from the model's headers ("ResourceID" against "RESOURCEID"), so the scheduler has to
    // match names without regard to case for the board to have resources at all.
    Board()
    {
        resources.setHorizontalHeaderLabels({QStringLiteral("RESOURCEID"), QStringLiteral("RESOURCENAME"),
                                             QStringLiteral("RESCOLOR"), QStringLiteral("IMAGEID"),
                                             QStringLiteral("HEADER")});
        addResource(1, QStringLiteral("Alex Field"));
        addResource(2, QStringLiteral("Jo Bench"));
        addResource(3, QStringLiteral("VAN1"));
        bars.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::Integer);
        bars.addField(QStringLiteral("ASSIGNMENTSUBJECT"), db::FieldType::VarChar, 200);
        bars.addField(QStringLiteral("RESOURCESTARTTIME"), db::FieldType::Timestamp);
        bars.addField(QStringLiteral("RESOURCEFINISHTIME"), db::FieldType::Timestamp);
        bars.addField(QStringLiteral("ASSIGNMENTLOCATION"), db::FieldType::VarChar, 200);
        bars.addField(QStringLiteral("CALENDARRESOURCEID"), db::FieldType::Integer);
        bars.addField(QStringLiteral("EVCOL"), db::FieldType::Integer);
        bars.addField(QStringLiteral("ASSIGNMENTID"), db::FieldType::Integer);
        bars.open();
        addBar(11, QStringLiteral("Fit pump"), at(0, 9), at(0, 10, 30), 1);
        addBar(12, QStringLiteral("Service van"), at(0, 13), at(0, 15), 3);
        addBar(13, QStringLiteral("Bench test"), at(0, 9, 30), at(0, 10), 2);
        addBar(14, QStringLiteral("Overlap"), at(0, 10), at(0, 11), 1);

        s.beginUpdate();
        // The last day counts as part of the range: Monday and Monday plus one make two days,
        // which is 48 hours or 2,880 pixels at this scale. The print test's page count rests on
        // that.
        s.setTimeRange(kMonday, kMonday.addDays(1));
        s.setMinorUnit(ui::SchedulerUnit::Hour);
        s.setMinorWidth(60);
        // Cells are half an hour, and drags snap to the same step. Since a pixel is a minute here,
        // 30 pixels of mouse travel are one cell.
        s.setTimeStep(30);
        s.setResourceHeaderWidth(100);
        s.setResources(&resources, {.key = QStringLiteral("ResourceID"),
                                    .name = QStringLiteral("ResourceName"),
                                    .colour = QStringLiteral("RESCOLOR"),
                                    .image = QStringLiteral("IMAGEID"),
                                    .caption = QStringLiteral("HEADER")});
        s.setEvents(&bars, {.caption = QStringLiteral("ASSIGNMENTSUBJECT"),
                            .start = QStringLiteral("RESOURCESTARTTIME"),
                            .finish = QStringLiteral("RESOURCEFINISHTIME"),
                            .key = QStringLiteral("SYSUNIQUEID"),
                            .location = QStringLiteral("ASSIGNMENTLOCATION"),
                            .resourceKey = QStringLiteral("CALENDARRESOURCEID"),
                            .labelColour = QStringLiteral("EVCOL"),
                            .custom = {QStringLiteral("ASSIGNMENTID")}});
        s.endUpdate();
        // Of the 1,400 pixels 100 go to the headers, which leaves about 1,300 minutes, over 21
        // hours, in sight without scrolling. The bars end by 15:00, at pixel 1,000, so the tests
        // can click them straight away.
        s.resize(1400, 500);
        s.show();
        // Geometry and painting are only dependable once the window is really shown, so the
        // constructor waits for that. It has to be EXPECT here, because the ASSERT macros return
        // from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
    }

    // Adds a visible resource with empty colour, image and header caption. May also be called
    // after the scheduler is bound, as the paging test does, since the scheduler reads the model
    // again on a change.
    void addResource(int key, const QString &name)
    {
        resources.appendRow({new QStandardItem(QString::number(key)), new QStandardItem(name), new QStandardItem(),
                             new QStandardItem(), new QStandardItem()});
        // The item was built from text, so its key would stay a string. Writing the integer over
        // it makes the stored key a number, the same type as CALENDARRESOURCEID in the bars.
        resources.setData(resources.index(resources.rowCount() - 1, 0), key, Qt::EditRole);
    }

    // Appends one bar between append() and post(). Once the scheduler is bound the new record
    // shows up after the post, or at endUpdate() if an update is open. Location and EVCOL stay
    // unset, and ASSIGNMENTID is ten times the key (bar 11 gets 110), so the two numbers cannot be
    // mistaken for each other.
    void addBar(int key, const QString &caption, const QDateTime &start, const QDateTime &finish, int resource)
    {
        bars.append();
        bars.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(key);
        bars.fieldByName(QStringLiteral("ASSIGNMENTSUBJECT")).setValue(caption);
        bars.fieldByName(QStringLiteral("RESOURCESTARTTIME")).setValue(start);
        bars.fieldByName(QStringLiteral("RESOURCEFINISHTIME")).setValue(finish);
        bars.fieldByName(QStringLiteral("CALENDARRESOURCEID")).setValue(resource);
        bars.fieldByName(QStringLiteral("ASSIGNMENTID")).setValue(key * 10);
        bars.post();
    }

    // Turns a bar's key into its index in events(). An index holds only until the source is read
    // again, so the tests look it up afresh by key after a change instead of keeping it.
    int event(int key) const { return s.eventIndexOf(key); }
    int resource(int key) const { return s.resourceIndexOf(key); }
    // The middle of the bar as it is laid out at this moment. A bar that is scrolled, paged or
    // filtered out has an empty rectangle, and then this point means nothing.
    QPoint centre(int key) const { return s.eventRect(event(key)).center(); }
    // The middle of a resource's row at a time.
    QPoint point(int resourceKey, const QDateTime &time) const
    {
        // The time gives x and the resource's header gives y, which works only where resources are
        // rows. In the day, week and month views they are columns, so tests of those views take
        // their points from eventRect() or contentRect() instead.
        return QPoint(s.xOfTime(time), s.resourceHeaderRect(resource(resourceKey)).center().y());
    }
    // Reads a field from the dataset itself rather than from the scheduler's copy, which shows
    // whether a change was written back. It is not const because locate() moves the dataset to the
    // record found. An unknown key fails the expectation, and the value returned then belongs to
    // whatever record is current.
    QVariant stored(int key, const QString &field)
    {
        EXPECT_TRUE(bars.locate(QStringLiteral("SYSUNIQUEID"), key));
        return bars.fieldByName(field).value();
    }
    QStringList shownNames() const
    {
        // visibleResources() lists indices in display order without the hidden ones, so the names
        // come out as a user reads them from the top, not in the order of the model.
        QStringList names;
        for (int r : s.visibleResources())
            names << s.resources()[r].name;
        return names;
    }
};

// Presses, moves and releases the left button on a widget. A short move of five pixels comes
// before the jump to the target, so the widget sees the pointer travel with the button down before
// it reaches the place of the drop. The release is at the target, where a change takes effect.
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w, from + QPoint(5, 0));
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Answers the next modal dialog once it shows.
void whenDialog(const std::function<void(QDialog *)> &answer)
{
    // The timer fires when an event loop next runs, and for a modal dialog that is the loop inside
    // its exec(). So whenDialog() must be called before the call that opens the dialog, and once
    // for each dialog. The callback is captured by value because this function has returned by
    // then. It has to accept or reject the dialog, or the opening call would not come back.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// Binds two plain item models, checks what was read, then changes the models and looks again
// without calling the scheduler. Reading again is thus shown to come from the models' own signals.
TEST(SchedulerTest, ResourcesAndEventsComeFromTheirModels)
{
    QStandardItemModel resources(0, 4);
    resources.setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("COLOUR"), QStringLiteral("CAPTION")});
    // The key is the text "-5" here, not a number, and the colour is the decimal text of 0x0000FF,
    // that is "255". Both have to be understood as stored: the lookup further down asks with the
    // integer -5.
    resources.appendRow({new QStandardItem(QStringLiteral("-5")), new QStandardItem(QStringLiteral("Info row")),
                         new QStandardItem(QString::number(0x0000FF)), new QStandardItem(QStringLiteral("Info\nrow"))});
    QStandardItemModel events(0, 6);
    events.setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Starts"), QStringLiteral("Ends"),
                                      QStringLiteral("Res"), QStringLiteral("Colour"), QStringLiteral("Icon")});
    // Adds an hour-long event for resource "-5". The two times are set through the edit role so
    // that they stay QDateTime values; the item constructor takes text only. The caption, key,
    // colour and icon are text.
    auto addEvent = [&events](const QString &caption, const QDateTime &start, const QString &colour) {
        QList<QStandardItem *> row{new QStandardItem(caption), new QStandardItem(), new QStandardItem(),
                                   new QStandardItem(QStringLiteral("-5")), new QStandardItem(colour),
                                   new QStandardItem(QStringLiteral("single-warning"))};
        row[1]->setData(start, Qt::EditRole);
        row[2]->setData(start.addSecs(3600), Qt::EditRole);
        events.appendRow(row);
    };
    addEvent(QStringLiteral("Call out"), at(0, 8), QStringLiteral("#00ff00"));
    addEvent(QStringLiteral("No colour"), at(0, 12), QString());

    ui::TScheduler s;
    // The names are lower case although the headers are upper or mixed case. This model also has
    // no image column, so that field is simply left out of the binding.
    s.setResources(&resources, {.key = QStringLiteral("id"), .name = QStringLiteral("name"),
                                .colour = QStringLiteral("colour"), .caption = QStringLiteral("caption")});
    s.setEvents(&events, {.caption = QStringLiteral("subject"), .start = QStringLiteral("starts"),
                          .finish = QStringLiteral("ends"), .resourceKey = QStringLiteral("res"),
                          .labelColour = QStringLiteral("colour"), .custom = {QStringLiteral("Icon")}});
    ASSERT_EQ(s.resources().size(), 1);
    const ui::TSchedulerResource &r = s.resources().first();
    EXPECT_EQ(r.name, QStringLiteral("Info row"));
    // Red in the low byte of a stored colour.
    EXPECT_EQ(r.colour, QColor(255, 0, 0));
    EXPECT_EQ(r.caption, QStringLiteral("Info\nrow"));
    // An integer finds the key stored as text, so keys are compared by what they say and not by
    // their variant type.
    EXPECT_EQ(s.resourceIndexOf(-5), 0);

    ASSERT_EQ(s.events().size(), 2);
    const ui::TSchedulerEvent &e = s.events().first();
    EXPECT_EQ(e.caption, QStringLiteral("Call out"));
    EXPECT_EQ(e.start, at(0, 8));
    EXPECT_EQ(e.finish, at(0, 9));
    EXPECT_EQ(e.resourceKey.toString(), QStringLiteral("-5"));
    EXPECT_EQ(e.labelColour, QColor(0, 255, 0));
    EXPECT_EQ(e.custom.value(QStringLiteral("Icon")).toString(), QStringLiteral("single-warning"));
    // An empty colour text gives an invalid QColor, not black. Callers can therefore tell "no
    // colour stored" from a real one and fall back to the default label colour.
    EXPECT_FALSE(s.events()[1].labelColour.isValid());

    // Changes in the models are read again.
    events.setData(events.index(1, 0), QStringLiteral("Renamed"));
    EXPECT_EQ(s.events()[1].caption, QStringLiteral("Renamed"));
    // The row has two items where the model has four columns, so colour and caption are missing.
    // It is still read, takes index 1 and is visible at the end of the list.
    resources.appendRow({new QStandardItem(QStringLiteral("7")), new QStandardItem(QStringLiteral("Jo Bench"))});
    EXPECT_EQ(s.resources().size(), 2);
    EXPECT_EQ(s.visibleResources(), (QList<int>{0, 1}));
    // A header caption set by a user of the scheduler survives a reload.
    s.setResourceCaption(1, QStringLiteral("Jo Bench\nOn call"));
    // Changing the name makes the scheduler read the resources again. The name follows the model
    // while the caption set through setResourceCaption() stays, so the two must be held apart
    // across a reload.
    resources.setData(resources.index(1, 1), QStringLiteral("Jo B."));
    EXPECT_EQ(s.resources()[1].caption, QStringLiteral("Jo Bench\nOn call"));
    EXPECT_EQ(s.resources()[1].name, QStringLiteral("Jo B."));

    // A source replaced is no longer listened to.
    QStandardItemModel none(0, 3);
    // Only the three bound columns exist and there are no rows, so the event list becomes empty.
    // The row added afterwards goes to the old model, whose signals must have been disconnected
    // for the list to remain empty.
    none.setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Starts"), QStringLiteral("Ends")});
    s.setEvents(&none, {.caption = QStringLiteral("subject"), .start = QStringLiteral("starts"),
                        .finish = QStringLiteral("ends")});
    EXPECT_TRUE(s.events().isEmpty());
    addEvent(QStringLiteral("Late"), at(0, 15), QString());
    EXPECT_TRUE(s.events().isEmpty());
}

// Works the geometry out by hand from the board's scale, then probes one point for each kind of
// place. 09:00 is 9 x 60 = 540 pixels into the content, so bar 11 covers pixels 640 to 729, its 90
// minutes.
TEST(SchedulerTest, HitTestingFindsCellsBarsAndEdges)
{
    Board b;
    // A pixel a minute from the content's left edge at 100.
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 100 + 540);
    EXPECT_EQ(b.s.eventRect(b.event(11)).left(), 640);
    EXPECT_EQ(b.s.eventRect(b.event(11)).width(), 90);
    // Alex Field's overlapping bars stack in two lanes.
    EXPECT_GT(b.s.eventRect(b.event(14)).top(), b.s.eventRect(b.event(11)).top());

    // The event and resource columns hold keys, with -1 for none. The loop turns them into indices
    // before comparing, because a hit reports indices.
    struct Case {
        const char *what;
        QPoint point;
        ui::TSchedulerHit::Part part;
        int event;
        int resource;
    };
    // Taken from bar 11 itself and not from the middle of the row: the row holds two lanes, and
    // its middle need not lie on this bar. Pixels 641 and 728 are one pixel inside the bar's two
    // ends, where a hit means resizing and not moving.
    const int alexY = b.s.eventRect(b.event(11)).center().y();
    const Case cases[] = {
        {"bar middle", QPoint(685, alexY), ui::TSchedulerHit::Part::Event, 11, 1},
        {"bar start edge", QPoint(641, alexY), ui::TSchedulerHit::Part::EventStart, 11, 1},
        {"bar finish edge", QPoint(728, alexY), ui::TSchedulerHit::Part::EventFinish, 11, 1},
        {"free cell", b.point(3, at(0, 12, 10)), ui::TSchedulerHit::Part::Cell, -1, 3},
        {"resource header", QPoint(50, b.point(2, at(0, 9)).y()), ui::TSchedulerHit::Part::ResourceHeader, -1, 2},
        {"time header", QPoint(700, 5), ui::TSchedulerHit::Part::TimeHeader, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ui::TSchedulerHit hit = b.s.hitTest(c.point);
        EXPECT_EQ(hit.part, c.part);
        EXPECT_EQ(hit.event, c.event < 0 ? -1 : b.event(c.event));
        EXPECT_EQ(hit.resource, c.resource < 0 ? -1 : b.resource(c.resource));
    }
    // The cell of the free point: the half hour of the time step.
    const ui::TSchedulerHit cell = b.s.hitTest(b.point(3, at(0, 12, 10)));
    EXPECT_EQ(cell.cellStart, at(0, 12));
    EXPECT_EQ(cell.cellFinish, at(0, 12, 30));
    EXPECT_EQ(cell.resourceKey.toInt(), 3);
    EXPECT_EQ(cell.time, at(0, 12, 10));
}

// Runs the same drag twice, first with a hook that says no and then with one that says yes, and
// compares the dataset after each. A resize and a read-only scheduler follow. The hook records
// what it was asked, so its proposal can be checked apart from the result.
TEST(SchedulerTest, ADragTheHookRefusesLeavesTheBar)
{
    Board b;
    QList<ui::TSchedulerChange> asked;
    bool allow = false;
    // The hook is called before anything is written, and its return value decides. It captures
    // `allow` by reference, so the test can change its answer later without installing another
    // hook.
    b.s.changeHook = [&](const ui::TSchedulerChange &c) {
        asked << c;
        return allow;
    };
    // An hour later and onto Jo Bench's row.
    const QPoint from = b.centre(11);
    // 60 pixels to the right are 60 minutes, so 09:00 to 10:30 becomes 10:00 to 11:30 with its
    // length kept. Only the y of the second point matters; the time in it is just a way to reach
    // resource 2's row.
    const QPoint to(from.x() + 60, b.point(2, at(0, 12)).y());
    drag(&b.s, from, to);
    // One drag asks once, at its end, and not on each mouse move. The change carries the proposed
    // values, and `before` the ones still stored.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, ui::TSchedulerChange::Kind::Move);
    EXPECT_EQ(asked[0].start, at(0, 10));
    EXPECT_EQ(asked[0].finish, at(0, 11, 30));
    EXPECT_EQ(asked[0].resourceKey.toInt(), 2);
    EXPECT_EQ(asked[0].before.start, at(0, 9));
    // Refused: nothing written, the bar where it was.
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 9));
    EXPECT_EQ(b.stored(11, QStringLiteral("CALENDARRESOURCEID")).toInt(), 1);
    // This also lets the second drag use the same two points, since the bar has to be under `from`
    // again.
    EXPECT_EQ(b.s.eventRect(b.event(11)).center(), from);

    // Let through: written back, shown in Jo Bench's row.
    allow = true;
    drag(&b.s, from, to);
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 10));
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCEFINISHTIME")).toDateTime(), at(0, 11, 30));
    EXPECT_EQ(b.stored(11, QStringLiteral("CALENDARRESOURCEID")).toInt(), 2);
    EXPECT_EQ(b.s.events()[b.event(11)].resourceKey.toInt(), 2);
    // Resource 2 already has bar 13 from 09:30 to 10:00. The moved bar begins where that one ends,
    // so they touch without overlapping, and 11:00 in the middle of the row falls on the moved bar
    // alone.
    const ui::TSchedulerHit moved = b.s.hitTest(b.point(2, at(0, 11)));
    EXPECT_EQ(moved.event, b.event(11));

    // A stretched finish edge snaps to the half hour.
    const QRect van = b.s.eventRect(b.event(12));
    // Starts one pixel inside the finish edge, which is the resize zone, and moves 30 pixels. The
    // finish goes from 15:00 to 15:30 while the start stays at 13:00. The hook still allows
    // changes at this point.
    drag(&b.s, QPoint(van.right() - 1, van.center().y()), QPoint(van.right() + 29, van.center().y()));
    EXPECT_EQ(asked.last().kind, ui::TSchedulerChange::Kind::Resize);
    EXPECT_EQ(b.stored(12, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 13));
    EXPECT_EQ(b.stored(12, QStringLiteral("RESOURCEFINISHTIME")).toDateTime(), at(0, 15, 30));

    // A read-only scheduler asks nothing and changes nothing.
    b.s.readOnly = true;
    // The hook would say yes, so an unchanged count shows that readOnly stops the drag before the
    // hook is reached.
    const int before = int(asked.size());
    drag(&b.s, b.centre(13), b.centre(13) + QPoint(120, 0));
    EXPECT_EQ(asked.size(), before);
    EXPECT_EQ(b.stored(13, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 9, 30));
}

// Follows the selection through right clicks, then the two ways into the caption editor: a double
// click and F2. The spies are set up before the clicks they count, since a spy sees only the
// signals sent after it is built.
TEST(SchedulerTest, RightClickSelectsAndCaptionsAreEditedInPlaceWhenAllowed)
{
    Board b;
    QSignalSpy menus(&b.s, &ui::TScheduler::contextMenuRequested);
    QTest::mouseClick(&b.s, Qt::RightButton, Qt::NoModifier, b.centre(12));
    EXPECT_EQ(b.s.selectedEvent(), b.event(12));
    EXPECT_EQ(b.s.selectedResource(), b.resource(3));
    ASSERT_EQ(menus.size(), 1);
    // The signal's first argument is the hit under the pointer, so a handler can build its menu
    // without testing the point again.
    EXPECT_EQ(menus[0][0].value<ui::TSchedulerHit>().event, b.event(12));
    // On a free cell: the cell and its resource, no bar.
    QTest::mouseClick(&b.s, Qt::RightButton, Qt::NoModifier, b.point(2, at(0, 16, 40)));
    // The click on the free cell clears the earlier bar selection. 16:40 lies in the half hour
    // from 16:30 to 17:00, which becomes the selected span.
    EXPECT_EQ(b.s.selectedEvent(), -1);
    EXPECT_EQ(b.s.selectedResource(), b.resource(2));
    EXPECT_EQ(b.s.selectedStart(), at(0, 16, 30));
    EXPECT_EQ(b.s.selectedFinish(), at(0, 17));

    // Editing off: a double click is the user's to answer.
    QSignalSpy opened(&b.s, &ui::TScheduler::eventDoubleClicked);
    // In-place editing is off on a new scheduler. The double click then sends eventDoubleClicked
    // and opens no editor, leaving the application to decide what to show.
    QTest::mouseDClick(&b.s, Qt::LeftButton, Qt::NoModifier, b.centre(11));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(b.s.captionEditor(), nullptr);

    b.s.inplaceEditing = true;
    QTest::mouseDClick(&b.s, Qt::LeftButton, Qt::NoModifier, b.centre(11));
    ASSERT_NE(b.s.captionEditor(), nullptr);
    // The stored caption ends up as exactly this text, so typing has to replace the old "Fit pump"
    // rather than add to it. Return then writes it through the dataset.
    QTest::keyClicks(b.s.captionEditor(), QStringLiteral("Pump fitted"));
    QTest::keyClick(b.s.captionEditor(), Qt::Key_Return);
    // Lets pending events run before the editor is looked for again, so that whatever its closing
    // has queued is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.captionEditor(), nullptr);
    EXPECT_EQ(b.stored(11, QStringLiteral("ASSIGNMENTSUBJECT")).toString(), QStringLiteral("Pump fitted"));
    EXPECT_EQ(b.s.events()[b.event(11)].caption, QStringLiteral("Pump fitted"));
    // Escape keeps the caption.
    b.s.setSelectedEvent(b.event(11));
    // F2 edits the selected event, which is why the bar is selected just before. The key goes to
    // the scheduler itself; the following ones go to the editor it has opened.
    QTest::keyClick(&b.s, Qt::Key_F2);
    ASSERT_NE(b.s.captionEditor(), nullptr);
    QTest::keyClicks(b.s.captionEditor(), QStringLiteral("junk"));
    QTest::keyClick(b.s.captionEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.stored(11, QStringLiteral("ASSIGNMENTSUBJECT")).toString(), QStringLiteral("Pump fitted"));
    // Still one: while editing is allowed the double click opens the editor and no longer sends
    // the signal.
    EXPECT_EQ(opened.size(), 1);
}

// Goes through paging, wheel scrolling, hiding, moving and the layout editor on one board, each
// stage starting from the arrangement the last one left. A change to an early stage therefore
// alters the names expected later.
TEST(SchedulerTest, ResourcesArePagedAndArranged)
{
    Board b;
    for (int k = 4; k <= 7; ++k)
        b.addResource(k, QStringLiteral("Crew %1").arg(k));
    b.s.setResourcesPerPage(3);
    EXPECT_EQ(b.s.pageCount(), 3); // 7 resources, 3 a page
    // The rows share the content height evenly: with three resources a page each row is a third of
    // it.
    const int rowHeight = b.s.contentRect().height() / 3;
    EXPECT_EQ(b.s.resourceHeaderRect(b.resource(2)).height(), rowHeight);
    // Pages count from 0, so page 2 is the third and starts at row 2 x 3 = 6. It holds only
    // resource 7, the seventh and last.
    b.s.setCurrentPage(2);
    EXPECT_EQ(b.s.firstVisibleRow(), 6);
    EXPECT_EQ(b.s.hitTest(QPoint(50, b.s.contentRect().top() + 5)).resource, b.resource(7));
    // Shift and the wheel scroll the rows; the wheel alone the time.
    b.s.setCurrentPage(0);
    const QPoint inside = b.s.contentRect().center();
    // An angle delta of -120 is one notch of the wheel turned down. With Shift it moves the rows
    // by one; the event after it, without Shift, leaves the rows and moves the time on by one
    // unit, an hour or 60 pixels. Events are sent straight to the widget, so the effect is there
    // when sendEvent() returns.
    QWheelEvent shifted(inside, b.s.mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&b.s, &shifted);
    EXPECT_EQ(b.s.firstVisibleRow(), 1);
    const int nineBefore = b.s.xOfTime(at(0, 9));
    QWheelEvent plain(inside, b.s.mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&b.s, &plain);
    EXPECT_EQ(b.s.firstVisibleRow(), 1);
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), nineBefore - 60);

    // Hidden resources leave the pages; moved ones take their place.
    b.s.setResourceVisible(b.resource(2), false);
    // Six resources remain, and 6 / 3 gives two full pages: hidden resources are not counted.
    EXPECT_EQ(b.s.pageCount(), 2);
    // moveResource() takes a resource index and a position. The hidden resource 2 keeps its own
    // place in the order, which the layout editor shows further down: VAN1, then resource 1, then
    // resource 2.
    b.s.moveResource(b.resource(3), 0);
    EXPECT_EQ(b.shownNames(), (QStringList{QStringLiteral("VAN1"), QStringLiteral("Alex Field"), QStringLiteral("Crew 4"),
                                           QStringLiteral("Crew 5"), QStringLiteral("Crew 6"), QStringLiteral("Crew 7")}));
    // The arrangement is kept by key over a reload of the resources.
    b.resources.setData(b.resources.index(0, 1), QStringLiteral("Alex F."));
    EXPECT_EQ(b.shownNames().mid(0, 2), (QStringList{QStringLiteral("VAN1"), QStringLiteral("Alex F.")}));
    EXPECT_FALSE(b.s.resources()[b.resource(2)].visible);

    // The layout editor: Jo Bench shown again and moved to the top, VAN1 hidden.
    whenDialog([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("ResourcesLayoutEditor"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("lbResources"));
        // The editor lists hidden resources as well, seven in all, with the check box standing for
        // visible. Without that a hidden one could not be brought back.
        ASSERT_EQ(list->count(), 7);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("VAN1"));
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Jo Bench"));
        list->item(2)->setCheckState(Qt::Checked);
        // Row 2 is moved up twice, to 1 and then to 0. The current row has to travel with the
        // item, or the second click would move a different resource. The order becomes resource 2,
        // VAN1, resource 1, and VAN1 drops out of the shown names because it was unchecked.
        list->setCurrentRow(2);
        auto *up = d->findChild<QPushButton *>(QStringLiteral("btnUp"));
        up->click();
        up->click();
        d->accept();
    });
    // Returns true only when the dialog is accepted; the arrangement is in force by then, so the
    // names can be read at once.
    EXPECT_TRUE(b.s.showResourcesLayoutEditor());
    EXPECT_EQ(b.shownNames().mid(0, 3),
              (QStringList{QStringLiteral("Jo Bench"), QStringLiteral("Alex F."), QStringLiteral("Crew 4")}));
}

// Takes the time line through its two other groupings. Without a resource row a hit has no
// resource, so its index is -1 even on a bar that belongs to one.
TEST(SchedulerTest, GroupingByNothingAndByDate)
{
    Board b;
    b.addBar(15, QStringLiteral("Night job"), at(0, 23), at(1, 1), 2);
    b.s.setGrouping(ui::SchedulerGrouping::None);
    // One row for everything: Alex Field's and Jo Bench's bars side by side.
    const ui::TSchedulerHit nine = b.s.hitTest(QPoint(b.s.xOfTime(at(0, 9, 45)), b.s.eventRect(b.event(13)).center().y()));
    EXPECT_TRUE(nine.isEvent());
    EXPECT_EQ(nine.resource, -1);

    b.s.setGrouping(ui::SchedulerGrouping::Date);
    // A row a day, the hours of one day across: the night job shows on both.
    const QRect tuesday = b.s.rowRect(1);
    // Row 1 is the second day, Tuesday, as date rows count from 0. If it were not in sight the
    // rectangle would be empty and the points below would mean nothing.
    ASSERT_FALSE(tuesday.isEmpty());
    // Each row begins at midnight, so 30 pixels in is 00:30. The night job runs until 01:00 on
    // Tuesday and has to be found there, near the top of the row where the first lane lies.
    const int halfPastMidnight = b.s.contentRect().left() + 30;
    const ui::TSchedulerHit early = b.s.hitTest(QPoint(halfPastMidnight, tuesday.top() + 6));
    EXPECT_EQ(early.event, b.event(15));
    // 125 pixels are 02:05, past the end of the night job and inside the cell from 02:00 to 02:30.
    // The date comes from the row, hence Tuesday and not Monday.
    const ui::TSchedulerHit later = b.s.hitTest(QPoint(b.s.contentRect().left() + 125, tuesday.bottom() - 3));
    EXPECT_EQ(later.part, ui::TSchedulerHit::Part::Cell);
    EXPECT_EQ(later.cellStart, at(1, 2));
    EXPECT_EQ(later.cellFinish, at(1, 2, 30));
}

// Measures how times map to pixels when days or hours are cut out of the line. The line closes up
// over what is left out, so a time in a gap shares its x with the next shown time.
TEST(SchedulerTest, WorkDaysAndWorkTimeOnlyLeaveTheRestOut)
{
    Board b;
    b.addBar(16, QStringLiteral("Saturday"), at(5, 9), at(5, 12), 1);
    b.s.setTimeRange(kMonday, kMonday.addDays(6)); // Monday to Sunday
    b.s.setMinorUnit(ui::SchedulerUnit::Day);
    b.s.setMinorWidth(50);
    // Each day is 50 pixels wide, and Saturday is five days after Monday: 100 + 250 = 350. With
    // the weekend hidden, the same 350 is the end of the line, to which the weekend times fall
    // back.
    EXPECT_EQ(b.s.xOfTime(at(5, 0)), 100 + 5 * 50);
    EXPECT_FALSE(b.s.eventRect(b.event(16)).isEmpty());
    b.s.setWorkDaysOnly(true);
    // The week is five days; Saturday's bar has no place.
    EXPECT_EQ(b.s.xOfTime(at(6, 12)), 100 + 5 * 50);
    // Friday noon is four whole days and half of one, 200 + 25 pixels after the headers. Days
    // before the gap are not shifted by it.
    EXPECT_EQ(b.s.xOfTime(at(4, 12)), 100 + 4 * 50 + 25);
    EXPECT_TRUE(b.s.eventRect(b.event(16)).isEmpty());
    // Work days are numbers from 0 to 6, with 1 to 5 standing for Monday to Friday. Listing all
    // seven brings Saturday's bar back although workDaysOnly is still on.
    b.s.setWorkDays({0, 1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(b.s.eventRect(b.event(16)).isEmpty());

    // Hours: 08:00 to 17:00 only, nine hours of 60 pixels a day.
    b.s.setWorkDays({1, 2, 3, 4, 5});
    // Widths are kept for each unit: the 50 set above belongs to days, and the hour is still 60
    // pixels wide from the board's setup.
    b.s.setMinorUnit(ui::SchedulerUnit::Hour);
    b.s.setWorkTime(QTime(8, 0), QTime(17, 0));
    b.s.setWorkTimeOnly(true);
    EXPECT_EQ(b.s.xOfTime(at(0, 8)), 100);
    EXPECT_EQ(b.s.xOfTime(at(1, 8)) - b.s.xOfTime(at(0, 8)), 9 * 60);
    // Monday 20:00 is after work, so it maps to where the next shown time starts, Tuesday 08:00,
    // at 100 + 540 pixels.
    EXPECT_EQ(b.s.xOfTime(at(0, 20)), b.s.xOfTime(at(1, 8)));
}

// Counts repaints around two bulk changes. paintCount() is compared with a base number taken after
// the pending events have run, because a late paint from opening the window would otherwise be
// counted too.
TEST(SchedulerTest, BulkChangesRepaintOnceAtTheEnd)
{
    Board b;
    QCoreApplication::processEvents();
    const int paints = b.s.paintCount();
    b.s.beginUpdate();
    b.s.setMinorUnit(ui::SchedulerUnit::Day);
    b.s.setMinorWidth(80);
    b.s.setResourcesPerPage(2);
    // Twenty posted records would mean twenty readings of the dataset if each were followed at
    // once. Within the update they only mark the events as out of date, and the list goes from 4
    // to 24 at endUpdate().
    for (int i = 0; i < 20; ++i)
        b.addBar(100 + i, QStringLiteral("Bulk %1").arg(i), at(0, 8), at(0, 9), 2);
    b.s.setBarDetail(true);
    // Gives a repaint every chance to happen while the update is still open. Without this call the
    // unchanged count would prove nothing, as paints are delivered by the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints);
    EXPECT_EQ(b.s.events().size(), 4); // read at the end, once
    b.s.endUpdate();
    EXPECT_EQ(b.s.events().size(), 24);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints + 1);

    // The same for a switch to the day view, which opens at the work start.
    b.s.beginUpdate();
    b.s.setView(ui::SchedulerView::Day);
    b.s.setSelectedDays({kMonday, kMonday.addDays(1)});
    // 0 turns paging off. With the two resources a page set earlier, VAN1 would not be in sight
    // and bar 200 would have no rectangle.
    b.s.setResourcesPerPage(0);
    b.addBar(200, QStringLiteral("Day bulk"), at(1, 8), at(1, 9), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints + 1);
    b.s.endUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints + 2);
    // Work time only is not switched on here, so the early hours exist and the view has merely
    // scrolled to 08:00. That scroll has to be worked out at endUpdate(), after the view and days
    // are known.
    EXPECT_EQ(b.s.hitTest(b.s.contentRect().topLeft() + QPoint(2, 2)).cellStart, at(0, 8));
    EXPECT_FALSE(b.s.eventRect(b.event(200)).isEmpty());
}

// Sends made-up drag events to the scheduler, since a real drag between windows would need the
// platform's own loop. The result of each attempt is whether the drop event was accepted, and the
// signal count shows whether the application was told.
TEST(SchedulerTest, DropsFromOutsideReportTheCellAndResource)
{
    Board b;
    QSignalSpy drops(&b.s, &ui::TScheduler::externalDropped);
    QMimeData mime;
    mime.setText(QStringLiteral("JOB-1001"));
    // Sends enter, move and drop in the order a real drag has, all at the same point. The lambda
    // returns the state of the drop event, which is how the source of a drag learns that its data
    // was taken.
    auto dropAt = [&](const QPoint &p) {
        QDragEnterEvent enter(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b.s, &enter);
        QDragMoveEvent move(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b.s, &move);
        QDropEvent drop(QPointF(p), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b.s, &drop);
        return drop.isAccepted();
    };
    // Drops are off until asked for.
    EXPECT_FALSE(dropAt(b.point(2, at(0, 14, 15))));
    b.s.acceptExternalDrops = true;
    EXPECT_TRUE(dropAt(b.point(2, at(0, 14, 15))));
    // The refused attempt before this sent no signal, hence one entry and not two. The hit is the
    // signal's second argument, and 14:15 falls into the cell from 14:00 to 14:30.
    ASSERT_EQ(drops.size(), 1);
    const auto hit = drops[0][1].value<ui::TSchedulerHit>();
    EXPECT_EQ(hit.cellStart, at(0, 14));
    EXPECT_EQ(hit.cellFinish, at(0, 14, 30));
    EXPECT_EQ(hit.resourceKey.toInt(), 2);
    // A hook may refuse a place (here VAN1's row).
    b.s.externalDropHook = [](const QMimeData *, const ui::TSchedulerHit &h) { return h.resourceKey.toInt() != 3; };
    EXPECT_FALSE(dropAt(b.point(3, at(0, 16))));
    // The hook's refusal works like a switched-off target: the drop is not accepted and no signal
    // goes out.
    EXPECT_EQ(drops.size(), 1);
}

// Selects a resource by its header, then reads single pixels from a picture of the widget. Picture
// and widget coordinates agree at a device pixel ratio of one.
TEST(SchedulerTest, TheSelectedResourceIsFramedInBlue)
{
    Board b;
    const QRect head = b.s.resourceHeaderRect(b.resource(2));
    QTest::mouseClick(&b.s, Qt::LeftButton, Qt::NoModifier, head.center());
    EXPECT_EQ(b.s.selectedResource(), b.resource(2));
    const QImage shot = b.s.grab().toImage();
    // Two pixels wide: the header's outer two columns and rows.
    EXPECT_EQ(QColor(shot.pixel(head.left(), head.center().y())), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(head.left() + 1, head.center().y())), QColor(0, 0, 255));
    // The third column must not be blue, which pins the frame to two pixels. QRect::right() is the
    // last column inside the rectangle, so head.right() needs no correction.
    EXPECT_NE(QColor(shot.pixel(head.left() + 2, head.center().y())), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(head.center().x(), head.top() + 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(head.right(), head.center().y())), QColor(0, 0, 255));
    const QRect other = b.s.resourceHeaderRect(b.resource(1));
    EXPECT_NE(QColor(shot.pixel(other.left() + 1, other.center().y())), QColor(0, 0, 255));
}

// Answers the dialog once with a date and once with a refusal. The range is widened to fourteen
// days first, so that the chosen day lies well inside the line and can be scrolled to the left
// edge.
TEST(SchedulerTest, GoToDateShowsTheChosenDay)
{
    Board b;
    b.s.setTimeRange(kMonday, kMonday.addDays(13));
    whenDialog([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("GoToDateDialog"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Go to Date"));
        // Nine days after the Monday is Wednesday 11 March. Its midnight then stands at x = 100,
        // directly after the resource headers.
        d->findChild<QDateEdit *>(QStringLiteral("deDate"))->setDate(kMonday.addDays(9));
        d->accept();
    });
    EXPECT_TRUE(b.s.showGoToDateDialog(kMonday));
    EXPECT_EQ(b.s.firstVisibleDate(), kMonday.addDays(9));
    EXPECT_EQ(b.s.xOfTime(at(9, 0)), 100);
    whenDialog([](QDialog *d) { d->reject(); });
    // A rejected dialog returns false and leaves the line on the day reached before.
    EXPECT_FALSE(b.s.showGoToDateDialog());
    EXPECT_EQ(b.s.firstVisibleDate(), kMonday.addDays(9));
}

// Moves the view from one side of the control box to the other and back. Time positions, header
// hits and the box's own geometry have to shift together, or clicks would land beside what is
// drawn.
TEST(SchedulerTest, TheViewPositionPutsTheControlBoxOnTheOtherSide)
{
    Board b;
    // The box is an empty container with a layout for the application to fill. The label gives it
    // content, and with it a width.
    b.s.controlBox()->layout()->addWidget(new QLabel(QStringLiteral("Un-Assigned Bookings")));
    b.s.setControlBoxVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.s.controlBox()->isVisible());
    // At left: the view first, the box at the right edge.
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 640);
    EXPECT_EQ(b.s.controlBox()->geometry().right(), b.s.width() - 1);
    EXPECT_GT(b.s.controlBox()->geometry().left(), b.s.contentRect().right());
    b.s.setViewPosition(ui::SchedulerViewPosition::Right);
    // The width is read after the switch and then used as the offset: whatever x was before, it is
    // now boxWidth larger. Hiding the box takes the offset away again, and 09:00 is back at 640.
    const int boxWidth = b.s.controlBox()->width();
    EXPECT_EQ(b.s.controlBox()->geometry().left(), 0);
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), boxWidth + 640);
    EXPECT_EQ(b.s.hitTest(QPoint(boxWidth + 50, b.point(2, at(0, 9)).y())).resource, b.resource(2));
    b.s.setControlBoxVisible(false);
    EXPECT_FALSE(b.s.controlBox()->isVisible());
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 640);
}

// Adds nothing to its base; it gives the layout, print and export tests their own suite on top of
// the shared UI fixture, apart from the plain SchedulerTest cases.
class SchedulerStoreTest : public uitest::UiTest {};

// Saves the design of one board and loads it into another built from scratch. Nearly every value
// set here differs from what Board sets, so a setting that was not carried over would show up as
// the board's own.
TEST_F(SchedulerStoreTest, LayoutSurvivesTheSchedulerLayoutStore)
{
    // Held by pointer so that it can be destroyed before the second board exists. What the second
    // one shows can then come only from the store.
    auto first = std::make_unique<Board>();
    ui::TScheduler &s = first->s;
    s.beginUpdate();
    s.setMajorUnit(ui::SchedulerUnit::Week);
    s.setMinorUnit(ui::SchedulerUnit::Day);
    // Must follow the change of the minor unit, since it sets the width of the unit in force. The
    // day becomes 40 pixels wide and the hour keeps its 60.
    s.setMinorWidth(40);
    s.setTimeStep(15);
    s.setGrouping(ui::SchedulerGrouping::None);
    s.setResourcesPerPage(4);
    s.setWorkTimeOnly(true);
    s.setWorkDaysOnly(true);
    s.setBarDetail(true);
    s.setViewPosition(ui::SchedulerViewPosition::Right);
    s.setResourceVisible(first->resource(2), false);
    s.moveResource(first->resource(3), 0);
    s.endUpdate();
    common::SaveSchedulerLayout(&s, 0, QStringLiteral("mnuHLTrackingCode=1"));
    first.reset();

    Board second;
    ui::TScheduler &t = second.s;
    // The extra text comes back with the section line "[ADDINFO]" and a carriage return before it,
    // so a caller has to expect that heading and not just the string it saved.
    EXPECT_EQ(common::LoadSchedulerLayout(&t, 0), QStringLiteral("[ADDINFO]\rmnuHLTrackingCode=1"));
    EXPECT_EQ(t.majorUnit(), ui::SchedulerUnit::Week);
    EXPECT_EQ(t.minorUnit(), ui::SchedulerUnit::Day);
    EXPECT_EQ(t.minorWidth(), 40);
    EXPECT_EQ(t.minorWidthOf(ui::SchedulerUnit::Hour), 60);
    EXPECT_EQ(t.timeStep(), 15);
    EXPECT_EQ(t.grouping(), ui::SchedulerGrouping::None);
    EXPECT_EQ(t.resourcesPerPage(), 4);
    EXPECT_TRUE(t.workTimeOnly());
    EXPECT_TRUE(t.workDaysOnly());
    EXPECT_TRUE(t.barDetail());
    EXPECT_EQ(t.viewPosition(), ui::SchedulerViewPosition::Right);
    // Order and visibility are both restored by resource: VAN1 moved to the front, resource 2 left
    // out.
    EXPECT_EQ(second.shownNames(), (QStringList{QStringLiteral("VAN1"), QStringLiteral("Alex Field")}));

    // A stream of another form is refused; the store keeps the design.
    EXPECT_THROW(t.restoreLayoutFromStream("<layout/>"), ui::LayoutError);
    // The refused text must fail before any setting is applied. A width still at 40 shows that the
    // design was not partly reset.
    EXPECT_EQ(t.minorWidth(), 40);
}

// Prints the time line to a file, opens the print preview, then exports the events as CSV and
// HTML. The exporters are given the scheduler and a kind constant; the last argument receives the
// path of the file written.
TEST_F(SchedulerStoreTest, PrintsItsTimeLineAndExportsItsEvents)
{
    Board b;
    b.s.setWindowTitle(QStringLiteral("Assignment Board"));
    // Two days at 60 pixels an hour on A4 within 12.7 mm margins: 697 pixels
    // a page less the 100 of the headers, so 2,880 pixels take five pages.
    const QString pdf = QDir(QString::fromLocal8Bit(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR")))
                            .filePath(QStringLiteral("scheduler_%1.pdf").arg(QCoreApplication::applicationPid()));
    // Filled by the export with the path it really used, which matters where the name passed in is
    // empty, as in the CSV and HTML calls below.
    QString written;
    common::ExportGridToPDF(&b.s, true, common::GridKindScheduler, pdf, written);
    EXPECT_EQ(written, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Removed before the expectations on its contents, so a failing check does not leave the file
    // behind.
    QFile::remove(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts the page objects in the raw PDF. The word boundary keeps "/Pages", the tree node, out
    // of the count, and Latin-1 maps each byte to one character so that binary parts do no harm. A
    // page has 697 - 100 = 597 pixels for the line; 2,880 / 597 is 4.8, so five pages.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 5);

    // Paper: the preview of the print module.
    bool previewed = false;
    // The flag can be captured by reference because PrintSchedule() returns only after the preview
    // has been closed, so the variable outlives the callback.
    whenDialog([&previewed](QDialog *d) {
        previewed = qobject_cast<QPrintPreviewDialog *>(d) != nullptr;
        d->reject();
    });
    core::PrintSchedule(&b.s, true);
    EXPECT_TRUE(previewed);

    // The events of the shown resources in start order, VAN1 hidden.
    b.s.setResourceVisible(b.resource(3), false);
    QString csv;
    common::ExportGridToCSV(&b.s, true, common::GridKindScheduler, QString(), csv);
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(out.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and three events: bars 11, 13 and 14. Bar 12 belongs to the hidden VAN1. The
    // start times 09:00, 09:30 and 10:00 give the order, which the order of adding would not show
    // so clearly with bar 12 present.
    ASSERT_EQ(lines.size(), 4);
    // The first column has an empty heading and numbers the rows as "Activity 1" and so on. The
    // numbers follow the written rows, so hiding a resource leaves no gap.
    EXPECT_EQ(lines[0], QStringLiteral("\"\",\"Caption\",\"Start\",\"Finish\",\"Resource\",\"Location\",\"Message\""));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Activity 1\",\"Fit pump\",")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"Alex Field\"")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"Activity 2\",\"Bench test\",")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"Activity 3\",\"Overlap\",")));
    QString html;
    common::ExportGridToHTML(&b.s, true, common::GridKindScheduler, QString(), html);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Fit pump")));
    // The same visibility rule holds for the HTML file: hidden VAN1's bar is left out there too.
    EXPECT_FALSE(text.contains(QStringLiteral("Service van")));
}

// --- the calendar views

// A small calendar of its own: two resources and events from a model with
// the picture, progress and summary fields.
struct Calendar {
    // As in Board, the models come before the scheduler so that they are destroyed after it.
    QStandardItemModel resources{0, 2};
    QStandardItemModel events{0, 8};
    ui::TScheduler s;

    // Binds the picture, progress and summary fields that Board does not have. The event model
    // starts empty; tests add rows later and the scheduler picks them up. Work time only keeps the
    // day view to the working hours, so morning events are in sight without scrolling.
    Calendar()
    {
        resources.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
        events.setHorizontalHeaderLabels({QStringLiteral("KEY"), QStringLiteral("SUBJECT"), QStringLiteral("START"),
                                          QStringLiteral("FINISH"), QStringLiteral("RES"), QStringLiteral("IMG"),
                                          QStringLiteral("DONE"), QStringLiteral("SUMMARY")});
        for (int r : {1, 2})
            appendRow(resources, {r, r == 1 ? QStringLiteral("Alex Field") : QStringLiteral("Jo Bench")});
        s.beginUpdate();
        s.setResources(&resources, {.key = QStringLiteral("ID"), .name = QStringLiteral("NAME")});
        s.setEvents(&events, {.caption = QStringLiteral("SUBJECT"),
                              .start = QStringLiteral("START"),
                              .finish = QStringLiteral("FINISH"),
                              .key = QStringLiteral("KEY"),
                              .resourceKey = QStringLiteral("RES"),
                              .image = QStringLiteral("IMG"),
                              .progress = QStringLiteral("DONE"),
                              .summary = QStringLiteral("SUMMARY")});
        s.setTimeRange(kMonday, kMonday.addDays(1));
        s.setMinorUnit(ui::SchedulerUnit::Hour);
        s.setMinorWidth(60);
        s.setResourceHeaderWidth(100);
        s.setWorkTimeOnly(true);
        s.setSelectedDays({kMonday});
        s.endUpdate();
        s.resize(1000, 500);
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
    }

    // Appends one row of values in their own types. Setting them through the edit role keeps
    // dates, numbers and booleans as they are, where items built from text would turn them into
    // strings. The model takes ownership of the new items. Static, because the diary and the link
    // test use it on their own models.
    static void appendRow(QStandardItemModel &model, const QVariantList &values)
    {
        QList<QStandardItem *> row;
        for (const QVariant &v : values) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            row << item;
        }
        model.appendRow(row);
    }
    // Adds an event whose last three values may be left out: no picture, nothing done, not a
    // summary. `done` is a percentage, as the Gantt test's 25 for a bar a quarter finished shows.
    void add(int key, const QString &caption, const QDateTime &start, const QDateTime &finish, int resource,
             const QVariant &image = QVariant(), int done = 0, bool summary = false)
    {
        appendRow(events, {key, caption, start, finish, resource, image, done, summary});
    }
    // Renders the whole widget anew for each call and reads one pixel. The colour is therefore
    // that of the present state, with no need to wait for a paint event, but a loop over many
    // pixels draws the widget as many times.
    QColor pixel(const QPoint &at)
    {
        return s.grab().toImage().pixelColor(at);
    }
};

// Checks the four calendar views with one table, then the finer geometry of the day view, a drag
// in it, and the Gantt view. Grouped by resource, a bar's column is resource index times days
// shown plus the day. Bar 13, of the resource with index 1, is thus in column 1 x 5 + 0 = 5 of the
// working week and 7 of the full week.
TEST(SchedulerTest, EachViewPlacesAnEventInItsCell)
{
    Board b;
    b.s.beginUpdate();
    b.s.setWorkTimeOnly(true); // 08:00 to 17:00
    b.s.setSelectedDays({kMonday});
    b.s.endUpdate();
    struct Case {
        const char *what;
        ui::SchedulerView view;
        int columns;        // day columns (or boxes) across
        int rows;           // weeks down (box views)
        int benchColumn;    // Jo Bench's Monday among them
        QDateTime cellStart, cellFinish; // of the cell under Bench test
        int nextResource, nextDays;      // of the column after it
        QDate lastDay;                   // the last day shown
    };
    // Day and working week have time running down, so their cells are half hours and `rows` is 0.
    // Week and month are boxes, whose cell is the whole day from 0:00 to 0:00. The month has six
    // weeks, 42 days, from 23 February to 5 April.
    const Case cases[] = {
        {"day", ui::SchedulerView::Day, 3, 0, 1, at(0, 9, 30), at(0, 10), 3, 0, kMonday},
        {"working days", ui::SchedulerView::WorkWeek, 15, 0, 5, at(0, 9, 30), at(0, 10), 2, 1, QDate(2026, 3, 6)},
        {"week", ui::SchedulerView::Week, 21, 1, 7, at(0, 0), at(1, 0), 2, 1, QDate(2026, 3, 8)},
        // March 2026 starts on a Sunday: its month begins Monday 23 February,
        // so the 2nd lies in the second week.
        {"month", ui::SchedulerView::Month, 21, 6, 7, at(0, 0), at(1, 0), 2, 1, QDate(2026, 4, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        b.s.setView(c.view);
        const QRect content = b.s.contentRect();
        EXPECT_EQ(b.s.firstVisibleDate(), c.view == ui::SchedulerView::Month ? QDate(2026, 2, 23) : kMonday);
        EXPECT_EQ(b.s.lastVisibleDate(), c.lastDay);
        // Kept as a double, because the content width need not divide evenly by 21 columns.
        // Cutting the quotient to an int then gives the column counted from 0.
        const double colW = double(content.width()) / c.columns;
        const QRect bench = b.s.eventRect(b.event(13));
        ASSERT_FALSE(bench.isEmpty());
        EXPECT_EQ(int((bench.center().x() - content.left()) / colW), c.benchColumn);
        if (c.rows > 0) {
            // The offset is scaled by the number of weeks before dividing by the height, which
            // gives the row in whole numbers. Only the month has six rows, and there the bar is in
            // row 1; the week view has the single row 0.
            EXPECT_EQ((bench.center().y() - content.top()) * c.rows / content.height(), c.rows == 6 ? 1 : 0);
        }
        const ui::TSchedulerHit onBar = b.s.hitTest(bench.center());
        EXPECT_EQ(onBar.event, b.event(13));
        EXPECT_EQ(onBar.resource, b.resource(2));
        EXPECT_EQ(onBar.cellStart, c.cellStart);
        EXPECT_EQ(onBar.cellFinish, c.cellFinish);
        // Alex Field's, Jo Bench's and VAN1's days run left to right.
        EXPECT_LT(b.s.eventRect(b.event(11)).left(), bench.left());
        EXPECT_LT(bench.left(), b.s.eventRect(b.event(12)).left());
        // The next column: VAN1's Monday in the day view, else Jo Bench's
        // Tuesday, free.
        const ui::TSchedulerHit next = b.s.hitTest(bench.center() + QPoint(int(colW), 0));
        // The probe lies one column to the right at the same height. In the day view that is
        // VAN1's 09:30, free because its bar starts at 13:00; in the others it is the day after,
        // still of resource 2.
        EXPECT_EQ(next.part, ui::TSchedulerHit::Part::Cell);
        EXPECT_EQ(next.resource, b.resource(c.nextResource));
        EXPECT_EQ(next.cellStart, c.cellStart.addDays(c.nextDays));
    }

    // The day view: work hours from 08:00 down in half-hour cells; Fit pump
    // (an hour and a half) three cells high beside Overlap in two lanes.
    b.s.setView(ui::SchedulerView::Day);
    const QRect content = b.s.contentRect();
    const ui::TSchedulerHit first = b.s.hitTest(content.topLeft() + QPoint(3, 2));
    EXPECT_EQ(first.cellStart, at(0, 8));
    EXPECT_EQ(first.resource, b.resource(1));
    // Bar 13 lasts 30 minutes, one cell, so its height serves as the unit. Bar 11 starts half an
    // hour earlier and lasts 90 minutes, so it begins one cell higher and is three cells tall.
    const QRect fit = b.s.eventRect(b.event(11)), bench = b.s.eventRect(b.event(13));
    EXPECT_EQ(fit.height(), 3 * bench.height());
    EXPECT_EQ(fit.top(), bench.top() - bench.height());
    EXPECT_GT(b.s.eventRect(b.event(14)).left(), fit.right());
    // Time runs down here, so the resize edges are the top and the bottom of the bar, not its left
    // and right as in the time line.
    EXPECT_EQ(b.s.hitTest(QPoint(fit.center().x(), fit.top() + 1)).part, ui::TSchedulerHit::Part::EventStart);
    EXPECT_EQ(b.s.hitTest(QPoint(fit.center().x(), fit.bottom() - 1)).part, ui::TSchedulerHit::Part::EventFinish);

    // A drag down a cell and into VAN1's column moves the bar there, half
    // an hour later.
    const QPoint van = b.s.eventRect(b.event(12)).center();
    // The target's x comes from VAN1's own bar and its y is one cell lower. The drop changes the
    // resource and the time in one step: 09:30 becomes 10:00 and the length of half an hour stays.
    drag(&b.s, bench.center(), QPoint(van.x(), bench.center().y() + bench.height()));
    EXPECT_EQ(b.stored(13, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 10));
    EXPECT_EQ(b.stored(13, QStringLiteral("RESOURCEFINISHTIME")).toDateTime(), at(0, 10, 30));
    EXPECT_EQ(b.stored(13, QStringLiteral("CALENDARRESOURCEID")).toInt(), 3);

    // The Gantt view lays bars out as the time line does.
    b.s.setView(ui::SchedulerView::Gantt);
    EXPECT_EQ(b.s.hitTest(QPoint(b.s.xOfTime(at(0, 9, 45)), b.s.eventRect(b.event(11)).center().y())).event,
              b.event(11));
    // Work time only is on, so the line starts at 08:00 and 09:00 is one hour of 60 pixels in.
    EXPECT_EQ(b.s.eventRect(b.event(11)).left(), 100 + 60);
    // The line's scroll outlasts a visit to a calendar view.
    b.s.setTimeRange(kMonday, kMonday.addDays(6));
    // With Tuesday first, its 08:00 stands at the left edge and its 09:00 at 160. That position is
    // taken as the mark to compare after the month view has been shown.
    b.s.goToDate(kMonday.addDays(1));
    const int tuesdayNine = b.s.xOfTime(at(1, 9));
    EXPECT_EQ(tuesdayNine, 100 + 60);
    b.s.setView(ui::SchedulerView::Month);
    b.s.setView(ui::SchedulerView::TimeLine);
    EXPECT_EQ(b.s.xOfTime(at(1, 9)), tuesdayNine);
}

// Clicks in the small month calendar and follows the choice into the day view, then goes the other
// way. Both signals are counted, so a selection passed round in a circle would show up as an extra
// count.
TEST(SchedulerTest, TheNavigatorsDaysDriveTheDayView)
{
    Board b;
    b.s.setView(ui::SchedulerView::Day);
    b.s.setSelectedDays({kMonday});
    b.s.setDateNavigatorVisible(true);
    // Lets the control box lay out its new child before its geometry is read.
    QCoreApplication::processEvents();
    ui::TSchedulerDateNavigator *nav = b.s.dateNavigator();
    ASSERT_TRUE(nav->isVisible());
    EXPECT_EQ(nav->parentWidget(), b.s.controlBox());
    // Three months, March first, one a row.
    EXPECT_EQ(nav->firstMonth(), QDate(2026, 3, 1));
    EXPECT_LT(nav->dayRect(QDate(2026, 3, 31)).bottom(), nav->dayRect(QDate(2026, 4, 1)).top());
    EXPECT_LT(nav->dayRect(QDate(2026, 4, 30)).bottom(), nav->dayRect(QDate(2026, 5, 1)).top());
    // A day outside the three months shown has an empty rectangle, so a caller can test for that
    // before clicking.
    EXPECT_TRUE(nav->dayRect(QDate(2026, 6, 1)).isEmpty());
    // At left the view, the navigator at the right; at right the other way.
    const auto navX = [&] { return nav->mapTo(&b.s, QPoint(0, 0)).x(); };
    // The navigator is a child of the control box, so its own position is relative to the box.
    // navX() maps it to the scheduler, where it can be compared with the content's edges.
    EXPECT_GT(navX(), b.s.contentRect().right());
    b.s.setViewPosition(ui::SchedulerViewPosition::Right);
    EXPECT_LT(navX() + nav->width(), b.s.contentRect().left());

    QSignalSpy picked(nav, &ui::TSchedulerDateNavigator::selectionChanged);
    QSignalSpy days(&b.s, &ui::TScheduler::selectedDaysChanged);
    QTest::mouseClick(nav, Qt::LeftButton, Qt::NoModifier, nav->dayRect(QDate(2026, 3, 4)).center());
    // One click gives one signal from the navigator and one from the scheduler. 4 March is the
    // Wednesday, two days after the Monday, so the first cell below is at(2, 8).
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(days.count(), 1);
    EXPECT_EQ(b.s.selectedDays(), (QList<QDate>{QDate(2026, 3, 4)}));
    // The day view opens at the work start, 08:00.
    const QRect content = b.s.contentRect();
    EXPECT_EQ(b.s.hitTest(content.topLeft() + QPoint(2, 2)).cellStart, at(2, 8));
    // Shift and a click three days on: a run of three days, a column each
    // for every resource.
    QTest::mouseClick(nav, Qt::LeftButton, Qt::ShiftModifier, nav->dayRect(QDate(2026, 3, 6)).center());
    EXPECT_EQ(b.s.selectedDays(), (QList<QDate>{QDate(2026, 3, 4), QDate(2026, 3, 5), QDate(2026, 3, 6)}));
    // Three days for each of three resources make nine columns. Column 2, probed at 2.5 widths, is
    // the third day of the first resource, Friday 6 March; column 3 starts the second resource.
    const double colW = content.width() / 9.0;
    EXPECT_EQ(b.s.hitTest(content.topLeft() + QPoint(int(colW * 2.5), 2)).cellStart, at(4, 8));
    EXPECT_EQ(b.s.hitTest(content.topLeft() + QPoint(int(colW * 3.5), 2)).resource, b.resource(2));
    // A drag over the days picks the run too.
    QTest::mousePress(nav, Qt::LeftButton, Qt::NoModifier, nav->dayRect(QDate(2026, 4, 7)).center());
    // The selection grows with the pointer while the button is down, but the count at the end of
    // the test shows that the whole drag is reported once.
    QTest::mouseMove(nav, nav->dayRect(QDate(2026, 4, 8)).center());
    QTest::mouseRelease(nav, Qt::LeftButton, Qt::NoModifier, nav->dayRect(QDate(2026, 4, 8)).center());
    EXPECT_EQ(b.s.selectedDays(), (QList<QDate>{QDate(2026, 4, 7), QDate(2026, 4, 8)}));
    // The scheduler's own pick shows in the navigator without a word.
    b.s.setSelectedDays({kMonday});
    EXPECT_EQ(nav->selectedDays(), (QList<QDate>{kMonday}));
    // Three picks by mouse: the click, the Shift click and the drag. setSelectedDays() on the
    // scheduler updates the navigator without this signal, which keeps the two from answering each
    // other.
    EXPECT_EQ(picked.count(), 3);
}

// Shows the same two days under each grouping and checks which column a bar lands in. Bar 15, on
// the first resource's Tuesday, is the one that moves: column 1 when grouped by resource, column 3
// when grouped by date.
TEST(SchedulerTest, TheDayViewGroupsByResourceDateOrNothing)
{
    Board b;
    b.addBar(15, QStringLiteral("Tuesday fit"), at(1, 9), at(1, 10), 1);
    b.s.beginUpdate();
    b.s.setWorkTimeOnly(true);
    b.s.setView(ui::SchedulerView::Day);
    b.s.setSelectedDays({kMonday, kMonday.addDays(1)});
    b.s.endUpdate();
    // Three resources times two days give six columns, whichever of the two comes first. Without
    // grouping this width no longer applies.
    const double colW = b.s.contentRect().width() / 6.0;
    // Rotated captions stand in a taller header row.
    const int plainHeight = b.s.resourceHeaderRect(b.resource(1)).height();
    b.s.setRotatedResourceCaptions(true);
    EXPECT_GT(b.s.resourceHeaderRect(b.resource(1)).height(), plainHeight);
    // The taller header pushes the hours down. Hit testing has to use the new layout, otherwise
    // the point in the middle of the bar would meet another cell.
    EXPECT_EQ(b.s.hitTest(b.s.eventRect(b.event(13)).center()).event, b.event(13));
    b.s.setRotatedResourceCaptions(false);
    // By resource: Alex Field's Monday and Tuesday, then Jo Bench's days.
    EXPECT_LT(b.s.eventRect(b.event(15)).left(), b.s.eventRect(b.event(13)).left());
    // One header spans both of the resource's days. The tolerance of one pixel allows for rounding
    // when the content width does not divide by six.
    EXPECT_NEAR(b.s.resourceHeaderRect(b.resource(2)).width(), 2 * colW, 1);
    // By date: Monday's three resources, then Tuesday's.
    b.s.setGrouping(ui::SchedulerGrouping::Date);
    const QRect tuesday = b.s.eventRect(b.event(15)), bench = b.s.eventRect(b.event(13));
    EXPECT_GT(tuesday.left(), bench.left());
    // Grouped by date the column is day times three plus resource index, so the first resource's
    // Tuesday is 1 x 3 + 0 = 3.
    EXPECT_EQ(int((tuesday.center().x() - b.s.contentRect().left()) / colW), 3);
    EXPECT_EQ(b.s.hitTest(tuesday.center()).event, b.event(15));
    EXPECT_EQ(b.s.hitTest(tuesday.center()).resource, b.resource(1));
    EXPECT_NEAR(b.s.resourceHeaderRect(b.resource(2)).width(), colW, 1);
    EXPECT_EQ(b.s.hitTest(b.s.resourceHeaderRect(b.resource(2)).center()).part,
              ui::TSchedulerHit::Part::ResourceHeader);
    // None: a column a day, every resource's events in it.
    b.s.setGrouping(ui::SchedulerGrouping::None);
    const QRect fit = b.s.eventRect(b.event(11));
    // With two day columns Monday is the left half of the content, and every lane of that day has
    // to stay within it.
    EXPECT_LT(fit.right(), b.s.contentRect().left() + b.s.contentRect().width() / 2);
    EXPECT_EQ(b.s.hitTest(b.s.eventRect(b.event(13)).center()).resource, -1);
    EXPECT_EQ(b.s.hitTest(b.s.eventRect(b.event(13)).center()).event, b.event(13));

    // Paged: two resources at once, the bar across turning the pages.
    b.s.setGrouping(ui::SchedulerGrouping::Resource);
    // The first page holds resources 1 and 2, and with two days that is four columns. A probe at
    // 0.6 of the width is at 2.4 columns, so in the third one, the second resource's Monday.
    // VAN1's bar has no rectangle until the page is turned.
    b.s.setResourcesPerPage(2);
    EXPECT_TRUE(b.s.eventRect(b.event(12)).isEmpty());
    EXPECT_EQ(b.s.hitTest(b.s.contentRect().topLeft() + QPoint(int(b.s.contentRect().width() * 0.6), 5)).resource,
              b.resource(2));
    // In the day view this scroll bar goes through the resources, not the time. It is found by its
    // object name, which the test therefore depends on. At 2, VAN1 is in sight and the first
    // resource is not.
    b.s.findChild<QScrollBar *>(QStringLiteral("TimeScrollBar"))->setValue(2);
    EXPECT_EQ(b.s.hitTest(b.s.eventRect(b.event(12)).center()).event, b.event(12));
    EXPECT_TRUE(b.s.eventRect(b.event(11)).isEmpty());
    b.s.setResourcesPerPage(0);

    // Multi-line headers: 40 pixels, in the time line the rows at least so.
    b.s.setMultiLineResourceHeaders(true);
    b.s.setResourceCaption(b.resource(1), QStringLiteral("Alex Field\nOn leave"));
    // In the day view the header height is exactly the constant. In the time line the header is as
    // tall as its row, so the constant is only the least height there.
    EXPECT_EQ(b.s.resourceHeaderRect(b.resource(1)).height(), ui::TScheduler::kMultiLineHeaderHeight);
    b.s.setView(ui::SchedulerView::TimeLine);
    EXPECT_GE(b.s.resourceHeaderRect(b.resource(2)).height(), ui::TScheduler::kMultiLineHeaderHeight);
}

// Reads pixels to tell which picture was painted and how the Gantt bars are drawn. The two events
// are on different resources at the same hours, so their bars lie side by side and can be
// compared.
TEST(SchedulerTest, EventImagesAndTheGanttLook)
{
    Calendar c;
    c.add(1, QStringLiteral("Accepted"), at(0, 9), at(0, 12), 1, 1);
    c.add(2, QStringLiteral("Assigned"), at(0, 9), at(0, 12), 2);
    QPixmap red(16, 16), green(16, 16);
    red.fill(Qt::red);
    green.fill(Qt::green);
    // The image field holds an index into this list, counted from 0: event 1 stores 1 and gets the
    // green picture. Event 2 stores nothing, which is read as -1, no picture.
    c.s.setEventImages({red, green});
    c.s.setView(ui::SchedulerView::Day);
    EXPECT_EQ(c.s.events().at(c.s.eventIndexOf(1)).imageIndex, 1);
    EXPECT_EQ(c.s.events().at(c.s.eventIndexOf(2)).imageIndex, -1);
    // The second picture at the bar's top left; none on the other bar.
    const QRect accepted = c.s.eventRect(c.s.eventIndexOf(1)), assigned = c.s.eventRect(c.s.eventIndexOf(2));
    // Eight pixels in and down is the middle of a 16 x 16 picture placed at the bar's corner, away
    // from borders and scaled edges.
    EXPECT_EQ(c.pixel(accepted.topLeft() + QPoint(8, 8)), QColor(Qt::green));
    const QColor plain = c.pixel(assigned.topLeft() + QPoint(8, 8));
    EXPECT_NE(plain, QColor(Qt::green));
    EXPECT_NE(plain, QColor(Qt::red));
    // The hook, when set, decides.
    c.s.eventImageIndex = [](const ui::TSchedulerEvent &) { return 0; };
    // The hook is a plain member, so assigning it tells the scheduler nothing; the repaint has to
    // be asked for. Here index 0 from the hook wins over the stored "none", and the bar turns red
    // at that spot.
    c.s.update();
    EXPECT_EQ(c.pixel(assigned.topLeft() + QPoint(8, 8)), QColor(Qt::red));
    // Taken out again so that the red picture does not appear on the Gantt bars whose pixels are
    // read next.
    c.s.eventImageIndex = nullptr;

    // Gantt: a bar a quarter done is darker over its first quarter; a
    // summary is a black band.
    c.add(3, QStringLiteral("Quarter"), at(0, 13), at(0, 17), 1, QVariant(), 25);
    c.add(4, QStringLiteral("Summary"), at(0, 13), at(0, 17), 2, QVariant(), 0, true);
    c.s.setView(ui::SchedulerView::Gantt);
    const QRect quarter = c.s.eventRect(c.s.eventIndexOf(3));
    const int y = quarter.center().y();
    // One eighth of the width is inside the finished quarter, three quarters is well past it.
    // Lightness is compared rather than exact colours, so the test does not depend on the shades
    // chosen.
    const QColor done = c.pixel(QPoint(quarter.left() + quarter.width() / 8, y));
    const QColor left = c.pixel(QPoint(quarter.left() + quarter.width() * 3 / 4, y));
    EXPECT_LT(done.lightness(), left.lightness());
    const QRect summary = c.s.eventRect(c.s.eventIndexOf(4));
    bool black = false;
    // The band need not fill the bar's rectangle, so the middle column is searched from the top
    // down until a black pixel turns up.
    for (int dy = 0; dy < summary.height() && !black; ++dy)
        black = c.pixel(QPoint(summary.center().x(), summary.top() + dy)) == QColor(Qt::black);
    EXPECT_TRUE(black);
}

// Moves the mouse over two events and watches the tooltip against the clock. The waits leave wide
// margins around the two set times, since timers in a test run may fire late.
TEST(SchedulerTest, HintsShowTheHooksTextForTheirTime)
{
    Calendar c;
    c.add(1, QStringLiteral("J1001 Fit pump"), at(0, 9), at(0, 12), 1);
    c.add(2, QStringLiteral("No hint"), at(0, 9), at(0, 12), 2);
    c.s.setView(ui::SchedulerView::Day);
    QList<QString> asked;
    // Notes each event it is asked about, which separates "not asked yet" from "asked and gave
    // nothing". An empty string is the hook's way of saying no hint.
    c.s.hintTextHook = [&asked](const ui::TSchedulerEvent &e) {
        asked << e.caption;
        return e.caption == QStringLiteral("No hint") ? QString() : QStringLiteral("Job: ") + e.caption;
    };
    // Set by name through the property system and read back as members. If the names were not
    // declared as properties, setProperty() would only store dynamic values and the members would
    // not change.
    c.s.setProperty("hintShowDelay", 200);
    c.s.setProperty("hintDisplayTime", 600);
    EXPECT_EQ(c.s.hintShowDelay, 200);
    EXPECT_EQ(c.s.hintDisplayTime, 600);
    QTest::mouseMove(&c.s, c.s.eventRect(c.s.eventIndexOf(1)).center());
    // 80 of the 200 milliseconds: too early for the hint, and the hook has not been asked either,
    // so the text is fetched at the end of the delay and not when the pointer arrives.
    QTest::qWait(80);
    EXPECT_FALSE(QToolTip::isVisible()); // not before the delay
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Job: J1001 Fit pump"));
    // It goes once its time is up.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // An empty text shows nothing.
    QTest::mouseMove(&c.s, c.s.eventRect(c.s.eventIndexOf(2)).center());
    // Twice the delay, so the hook must have been asked by now. The next line confirms it, and the
    // missing tooltip is then due to the empty text.
    QTest::qWait(400);
    EXPECT_EQ(asked.last(), QStringLiteral("No hint"));
    EXPECT_FALSE(QToolTip::isVisible());
}

// Sends the view settings through the stream directly, without the store, and then loads a stream
// that lacks them. Keys missing from a stream leave the scheduler's present settings alone.
TEST_F(SchedulerStoreTest, TheStreamCarriesTheViewSettingsAndOldStreamsLoad)
{
    QByteArray stream;
    {
        // In a block of its own, so the first board is gone before the second is built and only
        // the bytes connect them.
        Board first;
        first.s.beginUpdate();
        first.s.setView(ui::SchedulerView::Week);
        first.s.setRotatedResourceCaptions(true);
        first.s.setMultiLineResourceHeaders(true);
        first.s.setDateNavigatorVisible(true);
        first.s.setGrouping(ui::SchedulerGrouping::Date);
        first.s.endUpdate();
        stream = first.s.storeLayoutToStream();
    }
    Board second;
    second.s.restoreLayoutFromStream(stream);
    EXPECT_EQ(second.s.view(), ui::SchedulerView::Week);
    EXPECT_TRUE(second.s.rotatedResourceCaptions());
    EXPECT_TRUE(second.s.multiLineResourceHeaders());
    EXPECT_TRUE(second.s.dateNavigatorVisible());
    EXPECT_EQ(second.s.grouping(), ui::SchedulerGrouping::Date);
    // Writing the restored layout gives the same bytes, which covers settings the lines above do
    // not name and needs a fixed order of keys in the stream.
    EXPECT_EQ(second.s.storeLayoutToStream(), stream);

    // A stream written before the views: its settings load, the rest stays.
    Board third;
    // Set away from the default before loading: the day view still being there afterwards shows
    // that the missing key was skipped and not reset.
    third.s.setView(ui::SchedulerView::Day);
    third.s.restoreLayoutFromStream("TSchedulerLayout 1\nMajorUnit=2\nMinorUnit=1\nDayWidth=80\nGrouping=0\n"
                                    "ViewPosition=1\nResource=3;0;0\n");
    EXPECT_EQ(third.s.view(), ui::SchedulerView::Day);
    EXPECT_FALSE(third.s.rotatedResourceCaptions());
    EXPECT_FALSE(third.s.dateNavigatorVisible());
    // The numbers in the text are the stored values of the enums: MajorUnit=2 comes back as Week,
    // Grouping=0 as None and ViewPosition=1 as Right. Renumbering those enums would change the
    // meaning of saved layouts.
    EXPECT_EQ(third.s.majorUnit(), ui::SchedulerUnit::Week);
    EXPECT_EQ(third.s.minorWidthOf(ui::SchedulerUnit::Day), 80);
    EXPECT_EQ(third.s.grouping(), ui::SchedulerGrouping::None);
    EXPECT_EQ(third.s.viewPosition(), ui::SchedulerViewPosition::Right);
    // The Resource line names key 3, VAN1, and hides it. Resources 1 and 2 are not mentioned in
    // the stream and stay visible in their own order.
    EXPECT_EQ(third.shownNames(), (QStringList{QStringLiteral("Alex Field"), QStringLiteral("Jo Bench")}));
}

// Prints and exports from calendar views, where the range is what the view shows and not the whole
// time line. Bar 15 lies on the following Monday, just outside the week, to catch an export that
// ignores this.
TEST_F(SchedulerStoreTest, ACalendarViewPrintsAndExportsWhatItShows)
{
    Board b;
    b.addBar(15, QStringLiteral("Next week"), at(7, 9), at(7, 10), 1);
    b.s.setView(ui::SchedulerView::Week);
    b.s.setSelectedDays({kMonday});
    const QString pdf = QDir(QString::fromLocal8Bit(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR")))
                            .filePath(QStringLiteral("scheduler_week_%1.pdf").arg(QCoreApplication::applicationPid()));
    QString written;
    common::ExportGridToPDF(&b.s, true, common::GridKindScheduler, pdf, written);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(pdf);
    // The week is fitted onto a single page, unlike the time line, which runs over several.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    // This week's four events; next week's is not in sight.
    QString csv;
    common::ExportGridToCSV(&b.s, true, common::GridKindScheduler, QString(), csv);
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    // Each row ends with a line break, so five breaks are the heading and four events.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 5);
    EXPECT_FALSE(text.contains(QStringLiteral("Next week")));

    // The day view exports its day's events, those scrolled out of sight too.
    b.addBar(16, QStringLiteral("Late call"), at(0, 23), at(0, 23, 30), 2);
    b.s.setView(ui::SchedulerView::Day);
    // 23:00 is below the visible hours after the view has opened at 08:00, so the bar has no
    // rectangle. The export must not go by rectangles, or this event would be lost: six breaks are
    // the heading, Monday's four bars and this one.
    EXPECT_TRUE(b.s.eventRect(b.event(16)).isEmpty());
    common::ExportGridToCSV(&b.s, true, common::GridKindScheduler, QString(), csv);
    QFile day(csv);
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    const QString dayText = QString::fromUtf8(day.readAll());
    EXPECT_EQ(dayText.count(QStringLiteral("\r\n")), 6);
    EXPECT_TRUE(dayText.contains(QStringLiteral("Late call")));
}

} // namespace

// Draws the link between two steps in the Gantt view, then edits links and reads them back. A link
// is stored in the event it starts from, as "FS:" and the key of the event that follows.
TEST(SchedulerTest, GanttLinksRunFromAFinishToTheNextStartAndAreStoredAsText)
{
    // Two steps of one order on two rows: welding then fitting, linked.
    QStandardItemModel resources{0, 2};
    resources.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
    // The first step's finish at 10:00 and the second's start at 11:00 leave a gap of 60 pixels
    // between the bars, enough room for the line to turn down within it.
    Calendar::appendRow(resources, {1, QStringLiteral("WELDING")});
    Calendar::appendRow(resources, {2, QStringLiteral("FITTING")});
    QStandardItemModel steps{0, 6};
    steps.setHorizontalHeaderLabels({QStringLiteral("KEY"), QStringLiteral("STEPNAME"), QStringLiteral("START"),
                                     QStringLiteral("FINISH"), QStringLiteral("RES"), QStringLiteral("STEPLINKS")});
    Calendar::appendRow(steps, {21, QStringLiteral("Weld"), at(0, 9), at(0, 10), 1, QStringLiteral("FS:22")});
    Calendar::appendRow(steps, {22, QStringLiteral("Fit"), at(0, 11), at(0, 12), 2, QString()});
    ui::TScheduler s;
    s.beginUpdate();
    s.setResources(&resources, {.key = QStringLiteral("ID"), .name = QStringLiteral("NAME")});
    s.setEvents(&steps, {.caption = QStringLiteral("STEPNAME"),
                         .start = QStringLiteral("START"),
                         .finish = QStringLiteral("FINISH"),
                         .key = QStringLiteral("KEY"),
                         .resourceKey = QStringLiteral("RES"),
                         .links = QStringLiteral("STEPLINKS")});
    s.setTimeRange(kMonday, kMonday.addDays(1));
    s.setMinorUnit(ui::SchedulerUnit::Hour);
    s.setMinorWidth(60);
    s.setResourceHeaderWidth(100);
    s.endUpdate();
    s.resize(1400, 400);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    const int weld = s.eventIndexOf(21), fit = s.eventIndexOf(22);

    // The time line draws no links.
    EXPECT_TRUE(s.drawnLinks().isEmpty());
    // The same events and the same links field; only the view decides whether links are drawn.
    s.setView(ui::SchedulerView::Gantt);
    const QList<ui::TScheduler::DrawnLink> links = s.drawnLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].from, weld);
    EXPECT_EQ(links[0].to, fit);
    const QRect a = s.eventRect(weld), b = s.eventRect(fit);
    // QRect::right() is the last pixel inside the bar, so one more is the first pixel outside. The
    // link ends at the left edge of the following bar, at half its height.
    EXPECT_EQ(links[0].start, QPoint(a.right() + 1, a.center().y()));
    EXPECT_EQ(links[0].end, QPoint(b.left(), b.center().y()));
    // The line is painted out of the finish and down to the follower's row;
    // nothing is painted in the empty cell above the follower's start.
    const QImage shot = s.grab().toImage();
    EXPECT_EQ(shot.pixelColor(links[0].start + QPoint(3, 0)), QColor(Qt::darkGray));
    // Six pixels after the finish the line runs straight down, so halfway between the two rows it
    // has to be met at that x.
    EXPECT_EQ(shot.pixelColor(QPoint(links[0].start.x() + 6, (a.center().y() + b.center().y()) / 2)),
              QColor(Qt::darkGray));
    EXPECT_NE(shot.pixelColor(QPoint(b.left() + 20, a.center().y())), QColor(Qt::darkGray));

    // Written back as text through the source, keys with separators encoded;
    // a text with other kinds and empty parts keeps only the links it knows.
    EXPECT_TRUE(s.setEventLinks(fit, {QStringLiteral("a;b"), 21}));
    // The semicolon separates links, so one inside a key is written as %3B. The keys come back as
    // text: the integer 21 is read as "21", which still finds its event.
    EXPECT_EQ(steps.index(1, 5).data().toString(), QStringLiteral("FS:a%3Bb;FS:21"));
    EXPECT_EQ(s.events().at(s.eventIndexOf(22)).links, (QList<QVariant>{QStringLiteral("a;b"), QStringLiteral("21")}));
    // Four parts, two kept: blanks around "FS:7" are cut, the empty part is passed over, "SS:8" is
    // another kind, and "fs:9" counts although in lower case.
    EXPECT_EQ(ui::TScheduler::linksFromText(QStringLiteral(" FS:7 ;;SS:8;fs:9")),
              (QList<QVariant>{QStringLiteral("7"), QStringLiteral("9")}));
    // A link to an event not shown is not drawn.
    EXPECT_TRUE(s.setEventLinks(weld, {99}));
    // Setting {99} replaced the link from weld to fit, and no event has the key 99. Of fit's two
    // links "a;b" has no event either, so only the one back to weld is drawn.
    EXPECT_TRUE(s.drawnLinks().size() == 1 && s.drawnLinks()[0].from == fit && s.drawnLinks()[0].to == weld);
}

namespace {

// Events shared by resources, their keys in one text: "1,3".
struct SharedBoard : Board {
    db::MemTable shared;

    // Builds the whole board first and then replaces its bars by the shared events; the resources,
    // range and scale stay, so point() and event() go on working. Bars 11 to 14 are no longer in
    // the scheduler after this.
    SharedBoard()
    {
        shared.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::Integer);
        shared.addField(QStringLiteral("SUBJECT"), db::FieldType::VarChar, 200);
        shared.addField(QStringLiteral("STARTS"), db::FieldType::Timestamp);
        shared.addField(QStringLiteral("FINISHES"), db::FieldType::Timestamp);
        shared.addField(QStringLiteral("IDS"), db::FieldType::VarChar, 100);
        shared.open();
        add(21, QStringLiteral("Site meeting"), at(0, 9), at(0, 10), QStringLiteral("1,3"));
        add(22, QStringLiteral("Alone"), at(0, 13), at(0, 14), QStringLiteral("2"));
        // Of no resource listed here: one of its keys is enough to place it.
        add(23, QStringLiteral("Half known"), at(0, 15), at(0, 16), QStringLiteral("99,2"));
        // Both settings are plain members, so they are put in place before setEvents() reads the
        // source; the keys are then split from the first reading on. Event 23 names the unknown 99
        // beside 2, and must appear with resource 2 only, not with the events that have no
        // resource.
        s.resourceKeySeparator = QLatin1Char(',');
        s.showEventsWithoutResource = true;
        s.setEvents(&shared, {.caption = QStringLiteral("SUBJECT"),
                              .start = QStringLiteral("STARTS"),
                              .finish = QStringLiteral("FINISHES"),
                              .key = QStringLiteral("SYSUNIQUEID"),
                              .resourceKey = QStringLiteral("IDS")});
    }

    // Like Board::addBar(), but the resources are given as one text, the keys joined by commas.
    void add(int key, const QString &caption, const QDateTime &start, const QDateTime &finish, const QString &ids)
    {
        shared.append();
        shared.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(key);
        shared.fieldByName(QStringLiteral("SUBJECT")).setValue(caption);
        shared.fieldByName(QStringLiteral("STARTS")).setValue(start);
        shared.fieldByName(QStringLiteral("FINISHES")).setValue(finish);
        shared.fieldByName(QStringLiteral("IDS")).setValue(ids);
        shared.post();
    }

    // Reads the key text from the dataset, so it shows what a drag has written and not what the
    // scheduler holds. locate() moves the current record.
    QString ids(int key)
    {
        EXPECT_TRUE(shared.locate(QStringLiteral("SYSUNIQUEID"), key));
        return shared.fieldByName(QStringLiteral("IDS")).asString();
    }
};

} // namespace

// Checks first in which rows each event is found, then drags it between rows. The row where a drag
// begins decides which of the event's keys is replaced; the others are kept.
TEST(SchedulerTest, ASharedEventShowsWithEachResourceAndMovesOffOneOnly)
{
    SharedBoard b;
    const int meeting = b.event(21);
    ASSERT_GE(meeting, 0);
    struct Case {
        int resource;
        QDateTime time;
        int event; // -1: none
    };
    // Each event is probed in all three rows, so one that shows in too many rows fails as well as
    // one that is missing.
    const Case cases[] = {
        {1, at(0, 9, 30), 21}, {3, at(0, 9, 30), 21}, {2, at(0, 9, 30), -1},
        {2, at(0, 15, 30), 23}, {1, at(0, 15, 30), -1}, {3, at(0, 15, 30), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource);
        const ui::TSchedulerHit hit = b.s.hitTest(b.point(c.resource, c.time));
        EXPECT_EQ(hit.event, c.event < 0 ? -1 : b.event(c.event));
    }

    // Dragged from VAN1's row onto Jo Bench's: Alex keeps it.
    drag(&b.s, b.point(3, at(0, 9, 30)), b.point(2, at(0, 9, 30)));
    // "1,3" becomes "1,2": the 3 of the row left is replaced in its place. Both points of the drag
    // have the same time, so only the resource changes.
    EXPECT_EQ(b.ids(21), QStringLiteral("1,2"));
    EXPECT_EQ(b.s.hitTest(b.point(2, at(0, 9, 30))).event, b.event(21));
    EXPECT_EQ(b.s.hitTest(b.point(3, at(0, 9, 30))).event, -1);
    // Onto a resource it already has: held once.
    drag(&b.s, b.point(2, at(0, 9, 30)), b.point(1, at(0, 9, 30)));
    // Replacing 2 by 1 in "1,2" would give "1,1"; a key already there is not repeated, so "1" is
    // left and the event shows in one row.
    EXPECT_EQ(b.ids(21), QStringLiteral("1"));
    // A single resource's event simply changes hands.
    drag(&b.s, b.point(2, at(0, 13, 30)), b.point(3, at(0, 13, 30)));
    EXPECT_EQ(b.ids(22), QStringLiteral("3"));
}

// Opens the editor three times: with a mistake corrected, as an all-day event, and cancelled, then
// replaces it by a slot function. The values travel in a struct passed by reference, apart from
// any event on the board, so nothing here is written to the dataset.
TEST(SchedulerTest, TheStandardEventEditorAndItsSlot)
{
    Board b;
    ui::TSchedulerEventValues v;
    v.caption = QStringLiteral("Fit pump");
    v.start = at(0, 9);
    v.finish = at(0, 10);
    v.resourceKeys = {1};
    QList<ui::MessageRequest> messages;
    // Takes the place of the message box: it records the request and answers OK at once. Otherwise
    // a second modal dialog would open inside the editor's callback and wait for a user.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        messages << r;
        return int(ui::mrOk);
    });
    bool refusedStayed = false;
    whenDialog([&](QDialog *d) {
        auto *e = qobject_cast<ui::TSchedulerEventEditor *>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->clbResources->count(), 3);
        // Item 0 is checked because resource key 1 is in the values passed in. The list shows all
        // three resources, in the scheduler's order, so item 2 is VAN1 with key 3.
        EXPECT_EQ(e->clbResources->item(0)->checkState(), Qt::Checked);
        e->edtSubject->setFocus();
        // The field already holds the old subject; selecting it makes the typed text replace it.
        e->edtSubject->selectAll();
        QTest::keyClicks(e->edtSubject, QStringLiteral("Fit pump and valve"));
        QTest::keyClicks(e->edtLocation, QStringLiteral("Quay 3"));
        e->clbResources->item(2)->setCheckState(Qt::Checked);
        e->cbxLabel->setCurrentIndex(1);
        // A finish before the start is refused and the editor stays.
        e->edtFinish->setDateTime(at(0, 8));
        // The click runs the check at once and returns with the editor still open. What was seen
        // then is kept in refusedStayed, because the dialog is closed by the time the test can
        // look.
        e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        refusedStayed = e->isVisible() && e->edtSubject->text() == QStringLiteral("Fit pump and valve");
        e->edtFinish->setDateTime(at(0, 11));
        e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(b.s.editEventValues(v));
    EXPECT_TRUE(refusedStayed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("The end time you entered occurs before the start time."));
    EXPECT_EQ(v.caption, QStringLiteral("Fit pump and valve"));
    EXPECT_EQ(v.location, QStringLiteral("Quay 3"));
    EXPECT_EQ(v.finish, at(0, 11));
    // The keys come back in list order, the one checked before and the one added.
    EXPECT_EQ(v.resourceKeys, (QList<QVariant>{1, 3}));
    EXPECT_EQ(v.labelColour, ui::eventLabels().at(1).colour);
    // The test did not touch the state; 2 is the number the diary below uses for busy.
    EXPECT_EQ(v.state, 2);

    // All day: from 0:00 of the day to 0:00 of the next; cancelled, the
    // values stay as they were.
    whenDialog([](QDialog *d) {
        auto *e = qobject_cast<ui::TSchedulerEventEditor *>(d);
        ASSERT_NE(e, nullptr);
        // The values still say 09:00 to 11:00 from the first round. Ticking the box widens them to
        // the whole of Monday, with the finish at the next midnight.
        e->chbxAllDay->click();
        e->cbxLabel->setCurrentIndex(0);
        e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(b.s.editEventValues(v));
    EXPECT_TRUE(v.allDay);
    EXPECT_EQ(v.start, at(0, 0));
    EXPECT_EQ(v.finish, at(1, 0));
    EXPECT_FALSE(v.labelColour.isValid()); // "None": the scheduler's own colour
    // A copy taken before the editor opens, to compare with after it is rejected.
    const ui::TSchedulerEventValues kept = v;
    whenDialog([](QDialog *d) { d->reject(); });
    EXPECT_FALSE(b.s.editEventValues(v));
    EXPECT_EQ(v.caption, kept.caption);

    // An editor in the slot opens instead.
    int opened = 0;
    // No whenDialog() is needed here, because the slot runs instead of the dialog. What it returns
    // is what editEventValues() returns, and its changes to the values reach the caller.
    b.s.eventEditor = [&](ui::TSchedulerEventValues &values) {
        ++opened;
        values.caption = QStringLiteral("From the slot");
        return true;
    };
    EXPECT_TRUE(b.s.editEventValues(v));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(v.caption, QStringLiteral("From the slot"));
}

// A diary of two people over Monday and Tuesday: a two-day all-day event of
// Alex Field's, a timed one of his on Monday, and four of Jo Bench's in each
// way of showing time, their label colours stored as integers (red in the
// low byte).
struct Diary {
    // Declared in the same order as in the other fixtures, models first, so the scheduler is
    // destroyed before them.
    QStandardItemModel resources{0, 2};
    QStandardItemModel events{0, 7};
    ui::TScheduler s;

    Diary()
    {
        resources.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
        events.setHorizontalHeaderLabels({QStringLiteral("KEY"), QStringLiteral("SUBJECT"), QStringLiteral("START"),
                                          QStringLiteral("FINISH"), QStringLiteral("RES"), QStringLiteral("STATE"),
                                          QStringLiteral("COLOUR")});
        Calendar::appendRow(resources, {1, QStringLiteral("Alex Field")});
        Calendar::appendRow(resources, {2, QStringLiteral("Jo Bench")});
        // Nothing in the model says "all day"; the event runs from one midnight to another and is
        // recognised by that. The finish at(2, 0) is the midnight that ends Tuesday, so it covers
        // two days and not three.
        Calendar::appendRow(events, {1, QStringLiteral("Trade show"), at(0, 0), at(2, 0), 1, 3, QVariant()});
        Calendar::appendRow(events, {2, QStringLiteral("Fit pump"), at(0, 9), at(0, 10), 1, 2,
                                     132 | (158 << 8) | (228 << 16)});
        // Keys 10 to 13 carry the states 0 to 3 in turn, an hour each with an hour between them,
        // so their bars do not share lanes. None has a colour, which leaves them the default fill.
        Calendar::appendRow(events, {10, QStringLiteral("Free"), at(0, 8), at(0, 9), 2, 0, QVariant()});
        Calendar::appendRow(events, {11, QStringLiteral("Maybe"), at(0, 10), at(0, 11), 2, 1, QVariant()});
        Calendar::appendRow(events, {12, QStringLiteral("Busy"), at(0, 12), at(0, 13), 2, 2, QVariant()});
        Calendar::appendRow(events, {13, QStringLiteral("Away"), at(0, 14), at(0, 15), 2, 3, QVariant()});
        s.beginUpdate();
        s.setResources(&resources, {.key = QStringLiteral("ID"), .name = QStringLiteral("NAME")});
        s.setEvents(&events, {.caption = QStringLiteral("SUBJECT"),
                              .start = QStringLiteral("START"),
                              .finish = QStringLiteral("FINISH"),
                              .key = QStringLiteral("KEY"),
                              .resourceKey = QStringLiteral("RES"),
                              .labelColour = QStringLiteral("COLOUR"),
                              .state = QStringLiteral("STATE")});
        s.setTimeRange(kMonday, kMonday.addDays(7));
        s.setWorkTimeOnly(true);
        s.setSelectedDays({kMonday, kMonday.addDays(1)});
        s.setView(ui::SchedulerView::Day);
        s.endUpdate();
        s.resize(1000, 600);
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
    }
    int event(int key) const { return s.eventIndexOf(key); }
    // Gives the first drawn bar of the event, or an empty record if it is not drawn; callers have
    // to look at its rectangle. An event can have more than one bar, so the all-day test counts
    // them itself.
    ui::TScheduler::DrawnEvent drawn(int key) const
    {
        for (const ui::TScheduler::DrawnEvent &d : s.drawnEvents())
            if (d.event == event(key))
                return d;
        return {};
    }
};

// Follows one two-day event from the day view's band to the week view's boxes. In both it must be
// a single bar over two neighbouring columns.
TEST(SchedulerTest, AllDayEventsRunInTheirBandAndAcrossTheWeekBoxes)
{
    Diary d;
    // Day view, by resource: Alex's Monday and Tuesday, then Jo's. The
    // two-day event is one bar over Alex's two columns in the band above
    // the hours; the timed one lies in the hours below it.
    const QRect band = d.s.allDayBandRect();
    const QRect content = d.s.contentRect();
    ASSERT_FALSE(band.isEmpty());
    EXPECT_LE(band.bottom(), content.top());
    // Two people times two days are four columns, the first person's in front. Dividing a bar's
    // edges by this width gives the columns it begins and ends in, 0 and 1 here.
    const double colW = content.width() / 4.0;
    const ui::TScheduler::DrawnEvent show = d.drawn(1);
    EXPECT_TRUE(show.inAllDayBand);
    EXPECT_TRUE(band.contains(show.rect));
    EXPECT_EQ(int((show.rect.left() - content.left()) / colW), 0);
    EXPECT_EQ(int((show.rect.right() - content.left()) / colW), 1);
    const ui::TScheduler::DrawnEvent pump = d.drawn(2);
    EXPECT_FALSE(pump.inAllDayBand);
    EXPECT_GE(pump.rect.top(), content.top());
    // Only one bar for the two days.
    int bars = 0;
    // Adds one for each drawn bar of the event. A bar split at midnight would give two and fail,
    // even if the pieces looked like one.
    for (const ui::TScheduler::DrawnEvent &e : d.s.drawnEvents())
        bars += e.event == d.event(1);
    EXPECT_EQ(bars, 1);
    const ui::TSchedulerHit onShow = d.s.hitTest(show.rect.center());
    EXPECT_EQ(onShow.event, d.event(1));
    // The band over Jo's Monday is a whole day of Jo's.
    const ui::TSchedulerHit joDay = d.s.hitTest(QPoint(content.left() + int(2.5 * colW), band.center().y()));
    // 2.5 widths from the left is the third column, the second person's Monday. The band has no
    // hours, so its cell is the day from midnight to midnight.
    EXPECT_EQ(joDay.part, ui::TSchedulerHit::Part::Cell);
    EXPECT_EQ(joDay.resource, d.s.resourceIndexOf(2));
    EXPECT_EQ(joDay.cellStart, at(0, 0));
    EXPECT_EQ(joDay.cellFinish, at(1, 0));

    // Week view: the bar runs over Alex's Monday and Tuesday boxes, above
    // his timed event of Monday; the band is a day view's only.
    d.s.setView(ui::SchedulerView::Week);
    EXPECT_TRUE(d.s.allDayBandRect().isEmpty());
    const QRect week = d.s.contentRect();
    // Two people times seven days, fourteen boxes across; the event fills boxes 0 and 1.
    const double boxW = week.width() / 14.0;
    const QRect across = d.drawn(1).rect;
    EXPECT_EQ(int((across.left() - week.left()) / boxW), 0);
    EXPECT_EQ(int((across.right() - week.left()) / boxW), 1);
    EXPECT_LT(across.bottom(), d.drawn(2).rect.top());
    // At 1.5 boxes the point is in Tuesday's box, so the bar can be clicked on its second day too.
    EXPECT_EQ(d.s.hitTest(QPoint(week.left() + int(1.5 * boxW), across.center().y())).event, d.event(1));
}

// Looks at the brushes and rectangles recorded for each drawn event instead of reading pixels. The
// colour alone would not do: tentative and busy share a blue and differ only in the brush style.
TEST(SchedulerTest, EachStateHasItsStripAndLabelsTakeTheirStoredColour)
{
    Diary d;
    struct Case {
        int key;
        QColor colour;
        Qt::BrushStyle style;
    };
    const Case cases[] = {
        {10, Qt::white, Qt::SolidPattern},                 // free
        {11, QColor(0x00, 0x40, 0xFF), Qt::BDiagPattern},  // tentative
        {12, QColor(0x00, 0x40, 0xFF), Qt::SolidPattern},  // busy
        {13, QColor(0x80, 0x00, 0x80), Qt::SolidPattern},  // out of office
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const ui::TScheduler::DrawnEvent e = d.drawn(c.key);
        // drawn() gives an empty record for an event that is not shown, so this stops the case
        // before its default brush is compared.
        ASSERT_FALSE(e.rect.isEmpty());
        EXPECT_EQ(e.stateBrush.color(), c.colour);
        EXPECT_EQ(e.stateBrush.style(), c.style);
        // At the bar's left edge, its whole height.
        EXPECT_EQ(e.stateRect.topLeft(), e.rect.topLeft());
        EXPECT_EQ(e.stateRect.height(), e.rect.height());
        EXPECT_LT(e.stateRect.width(), e.rect.width());
    }
    // Red 132, green 158, blue 228 as stored; none: the default colour.
    EXPECT_EQ(d.drawn(2).fill, QColor(132, 158, 228));
    // Event 10 has a null in the colour field. It must not be read as the number 0, which would be
    // black.
    EXPECT_EQ(d.drawn(10).fill, QColor(ui::TScheduler::kDefaultLabelColour));
    // The all-day event keeps its state in the band: out of office.
    EXPECT_EQ(d.drawn(1).stateBrush.color(), QColor(0x80, 0x00, 0x80));

    // A source without a state field draws no strip.
    Board b;
    // Board binds no state field, so the scheduler cannot know a state and must not assume one.
    b.s.setSelectedDays({kMonday});
    b.s.setView(ui::SchedulerView::Day);
    const QList<ui::TScheduler::DrawnEvent> plain = b.s.drawnEvents();
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(plain.isEmpty());
    for (const ui::TScheduler::DrawnEvent &e : plain)
        EXPECT_TRUE(e.stateRect.isEmpty());
}
