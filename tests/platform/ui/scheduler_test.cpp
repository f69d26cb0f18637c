// The time-line scheduler: resources and bars read from a model and a
// dataset, hit-testing of cells and bars, drags that a hook refuses or
// lets through (moves between resources written back), paging, work days
// and hours left out of the line, the layout kept through the scheduler
// layout store, one repaint after a bulk change, and the time line printed
// to PDF and exported as an event list.
#include "uitest.h"

#include "common/gridexports.h"
#include "core/gridprinting.h"
#include "platform/db/dataset.h"
#include "platform/ui/scheduler.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

const QDate kMonday(2026, 3, 2);

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(kMonday.addDays(day), QTime(hour, minute));
}

// The board a service firm plans its week on: three resources, four bars
// on Monday (two of Alex Field's overlapping), one hour 60 pixels wide so
// that a pixel is a minute, the resource headers 100 wide.
struct Board {
    QStandardItemModel resources{0, 5};
    db::MemTable bars;
    ui::TScheduler s;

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
        s.setTimeRange(kMonday, kMonday.addDays(1));
        s.setMinorUnit(ui::SchedulerUnit::Hour);
        s.setMinorWidth(60);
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
        s.resize(1400, 500);
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
    }

    void addResource(int key, const QString &name)
    {
        resources.appendRow({new QStandardItem(QString::number(key)), new QStandardItem(name), new QStandardItem(),
                             new QStandardItem(), new QStandardItem()});
        resources.setData(resources.index(resources.rowCount() - 1, 0), key, Qt::EditRole);
    }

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

    int event(int key) const { return s.eventIndexOf(key); }
    int resource(int key) const { return s.resourceIndexOf(key); }
    QPoint centre(int key) const { return s.eventRect(event(key)).center(); }
    // The middle of a resource's row at a time.
    QPoint point(int resourceKey, const QDateTime &time) const
    {
        return QPoint(s.xOfTime(time), s.resourceHeaderRect(resource(resourceKey)).center().y());
    }
    QVariant stored(int key, const QString &field)
    {
        EXPECT_TRUE(bars.locate(QStringLiteral("SYSUNIQUEID"), key));
        return bars.fieldByName(field).value();
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (int r : s.visibleResources())
            names << s.resources()[r].name;
        return names;
    }
};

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
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

TEST(SchedulerTest, ResourcesAndEventsComeFromTheirModels)
{
    QStandardItemModel resources(0, 4);
    resources.setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("COLOUR"), QStringLiteral("CAPTION")});
    resources.appendRow({new QStandardItem(QStringLiteral("-5")), new QStandardItem(QStringLiteral("Info row")),
                         new QStandardItem(QString::number(0x0000FF)), new QStandardItem(QStringLiteral("Info\nrow"))});
    QStandardItemModel events(0, 6);
    events.setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Starts"), QStringLiteral("Ends"),
                                      QStringLiteral("Res"), QStringLiteral("Colour"), QStringLiteral("Icon")});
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
    EXPECT_EQ(s.resourceIndexOf(-5), 0);

    ASSERT_EQ(s.events().size(), 2);
    const ui::TSchedulerEvent &e = s.events().first();
    EXPECT_EQ(e.caption, QStringLiteral("Call out"));
    EXPECT_EQ(e.start, at(0, 8));
    EXPECT_EQ(e.finish, at(0, 9));
    EXPECT_EQ(e.resourceKey.toString(), QStringLiteral("-5"));
    EXPECT_EQ(e.labelColour, QColor(0, 255, 0));
    EXPECT_EQ(e.custom.value(QStringLiteral("Icon")).toString(), QStringLiteral("single-warning"));
    EXPECT_FALSE(s.events()[1].labelColour.isValid());

    // Changes in the models are read again.
    events.setData(events.index(1, 0), QStringLiteral("Renamed"));
    EXPECT_EQ(s.events()[1].caption, QStringLiteral("Renamed"));
    resources.appendRow({new QStandardItem(QStringLiteral("7")), new QStandardItem(QStringLiteral("Jo Bench"))});
    EXPECT_EQ(s.resources().size(), 2);
    EXPECT_EQ(s.visibleResources(), (QList<int>{0, 1}));
    // A header caption set by a user of the scheduler survives a reload.
    s.setResourceCaption(1, QStringLiteral("Jo Bench\nOn call"));
    resources.setData(resources.index(1, 1), QStringLiteral("Jo B."));
    EXPECT_EQ(s.resources()[1].caption, QStringLiteral("Jo Bench\nOn call"));
    EXPECT_EQ(s.resources()[1].name, QStringLiteral("Jo B."));

    // A source replaced is no longer listened to.
    QStandardItemModel none(0, 3);
    none.setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Starts"), QStringLiteral("Ends")});
    s.setEvents(&none, {.caption = QStringLiteral("subject"), .start = QStringLiteral("starts"),
                        .finish = QStringLiteral("ends")});
    EXPECT_TRUE(s.events().isEmpty());
    addEvent(QStringLiteral("Late"), at(0, 15), QString());
    EXPECT_TRUE(s.events().isEmpty());
}

TEST(SchedulerTest, HitTestingFindsCellsBarsAndEdges)
{
    Board b;
    // A pixel a minute from the content's left edge at 100.
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 100 + 540);
    EXPECT_EQ(b.s.eventRect(b.event(11)).left(), 640);
    EXPECT_EQ(b.s.eventRect(b.event(11)).width(), 90);
    // Alex Field's overlapping bars stack in two lanes.
    EXPECT_GT(b.s.eventRect(b.event(14)).top(), b.s.eventRect(b.event(11)).top());

    struct Case {
        const char *what;
        QPoint point;
        ui::TSchedulerHit::Part part;
        int event;
        int resource;
    };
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

TEST(SchedulerTest, ADragTheHookRefusesLeavesTheBar)
{
    Board b;
    QList<ui::TSchedulerChange> asked;
    bool allow = false;
    b.s.changeHook = [&](const ui::TSchedulerChange &c) {
        asked << c;
        return allow;
    };
    // An hour later and onto Jo Bench's row.
    const QPoint from = b.centre(11);
    const QPoint to(from.x() + 60, b.point(2, at(0, 12)).y());
    drag(&b.s, from, to);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, ui::TSchedulerChange::Kind::Move);
    EXPECT_EQ(asked[0].start, at(0, 10));
    EXPECT_EQ(asked[0].finish, at(0, 11, 30));
    EXPECT_EQ(asked[0].resourceKey.toInt(), 2);
    EXPECT_EQ(asked[0].before.start, at(0, 9));
    // Refused: nothing written, the bar where it was.
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 9));
    EXPECT_EQ(b.stored(11, QStringLiteral("CALENDARRESOURCEID")).toInt(), 1);
    EXPECT_EQ(b.s.eventRect(b.event(11)).center(), from);

    // Let through: written back, shown in Jo Bench's row.
    allow = true;
    drag(&b.s, from, to);
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 10));
    EXPECT_EQ(b.stored(11, QStringLiteral("RESOURCEFINISHTIME")).toDateTime(), at(0, 11, 30));
    EXPECT_EQ(b.stored(11, QStringLiteral("CALENDARRESOURCEID")).toInt(), 2);
    EXPECT_EQ(b.s.events()[b.event(11)].resourceKey.toInt(), 2);
    const ui::TSchedulerHit moved = b.s.hitTest(b.point(2, at(0, 11)));
    EXPECT_EQ(moved.event, b.event(11));

    // A stretched finish edge snaps to the half hour.
    const QRect van = b.s.eventRect(b.event(12));
    drag(&b.s, QPoint(van.right() - 1, van.center().y()), QPoint(van.right() + 29, van.center().y()));
    EXPECT_EQ(asked.last().kind, ui::TSchedulerChange::Kind::Resize);
    EXPECT_EQ(b.stored(12, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 13));
    EXPECT_EQ(b.stored(12, QStringLiteral("RESOURCEFINISHTIME")).toDateTime(), at(0, 15, 30));

    // A read-only scheduler asks nothing and changes nothing.
    b.s.readOnly = true;
    const int before = int(asked.size());
    drag(&b.s, b.centre(13), b.centre(13) + QPoint(120, 0));
    EXPECT_EQ(asked.size(), before);
    EXPECT_EQ(b.stored(13, QStringLiteral("RESOURCESTARTTIME")).toDateTime(), at(0, 9, 30));
}

TEST(SchedulerTest, RightClickSelectsAndCaptionsAreEditedInPlaceWhenAllowed)
{
    Board b;
    QSignalSpy menus(&b.s, &ui::TScheduler::contextMenuRequested);
    QTest::mouseClick(&b.s, Qt::RightButton, Qt::NoModifier, b.centre(12));
    EXPECT_EQ(b.s.selectedEvent(), b.event(12));
    EXPECT_EQ(b.s.selectedResource(), b.resource(3));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][0].value<ui::TSchedulerHit>().event, b.event(12));
    // On a free cell: the cell and its resource, no bar.
    QTest::mouseClick(&b.s, Qt::RightButton, Qt::NoModifier, b.point(2, at(0, 16, 40)));
    EXPECT_EQ(b.s.selectedEvent(), -1);
    EXPECT_EQ(b.s.selectedResource(), b.resource(2));
    EXPECT_EQ(b.s.selectedStart(), at(0, 16, 30));
    EXPECT_EQ(b.s.selectedFinish(), at(0, 17));

    // Editing off: a double click is the user's to answer.
    QSignalSpy opened(&b.s, &ui::TScheduler::eventDoubleClicked);
    QTest::mouseDClick(&b.s, Qt::LeftButton, Qt::NoModifier, b.centre(11));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(b.s.captionEditor(), nullptr);

    b.s.inplaceEditing = true;
    QTest::mouseDClick(&b.s, Qt::LeftButton, Qt::NoModifier, b.centre(11));
    ASSERT_NE(b.s.captionEditor(), nullptr);
    QTest::keyClicks(b.s.captionEditor(), QStringLiteral("Pump fitted"));
    QTest::keyClick(b.s.captionEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.captionEditor(), nullptr);
    EXPECT_EQ(b.stored(11, QStringLiteral("ASSIGNMENTSUBJECT")).toString(), QStringLiteral("Pump fitted"));
    EXPECT_EQ(b.s.events()[b.event(11)].caption, QStringLiteral("Pump fitted"));
    // Escape keeps the caption.
    b.s.setSelectedEvent(b.event(11));
    QTest::keyClick(&b.s, Qt::Key_F2);
    ASSERT_NE(b.s.captionEditor(), nullptr);
    QTest::keyClicks(b.s.captionEditor(), QStringLiteral("junk"));
    QTest::keyClick(b.s.captionEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.stored(11, QStringLiteral("ASSIGNMENTSUBJECT")).toString(), QStringLiteral("Pump fitted"));
    EXPECT_EQ(opened.size(), 1);
}

TEST(SchedulerTest, ResourcesArePagedAndArranged)
{
    Board b;
    for (int k = 4; k <= 7; ++k)
        b.addResource(k, QStringLiteral("Crew %1").arg(k));
    b.s.setResourcesPerPage(3);
    EXPECT_EQ(b.s.pageCount(), 3); // 7 resources, 3 a page
    const int rowHeight = b.s.contentRect().height() / 3;
    EXPECT_EQ(b.s.resourceHeaderRect(b.resource(2)).height(), rowHeight);
    b.s.setCurrentPage(2);
    EXPECT_EQ(b.s.firstVisibleRow(), 6);
    EXPECT_EQ(b.s.hitTest(QPoint(50, b.s.contentRect().top() + 5)).resource, b.resource(7));
    // Shift and the wheel scroll the rows; the wheel alone the time.
    b.s.setCurrentPage(0);
    const QPoint inside = b.s.contentRect().center();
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
    EXPECT_EQ(b.s.pageCount(), 2);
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
        ASSERT_EQ(list->count(), 7);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("VAN1"));
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Jo Bench"));
        list->item(2)->setCheckState(Qt::Checked);
        list->setCurrentRow(2);
        auto *up = d->findChild<QPushButton *>(QStringLiteral("btnUp"));
        up->click();
        up->click();
        d->accept();
    });
    EXPECT_TRUE(b.s.showResourcesLayoutEditor());
    EXPECT_EQ(b.shownNames().mid(0, 3),
              (QStringList{QStringLiteral("Jo Bench"), QStringLiteral("Alex F."), QStringLiteral("Crew 4")}));
}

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
    ASSERT_FALSE(tuesday.isEmpty());
    const int halfPastMidnight = b.s.contentRect().left() + 30;
    const ui::TSchedulerHit early = b.s.hitTest(QPoint(halfPastMidnight, tuesday.top() + 6));
    EXPECT_EQ(early.event, b.event(15));
    const ui::TSchedulerHit later = b.s.hitTest(QPoint(b.s.contentRect().left() + 125, tuesday.bottom() - 3));
    EXPECT_EQ(later.part, ui::TSchedulerHit::Part::Cell);
    EXPECT_EQ(later.cellStart, at(1, 2));
    EXPECT_EQ(later.cellFinish, at(1, 2, 30));
}

TEST(SchedulerTest, WorkDaysAndWorkTimeOnlyLeaveTheRestOut)
{
    Board b;
    b.addBar(16, QStringLiteral("Saturday"), at(5, 9), at(5, 12), 1);
    b.s.setTimeRange(kMonday, kMonday.addDays(6)); // Monday to Sunday
    b.s.setMinorUnit(ui::SchedulerUnit::Day);
    b.s.setMinorWidth(50);
    EXPECT_EQ(b.s.xOfTime(at(5, 0)), 100 + 5 * 50);
    EXPECT_FALSE(b.s.eventRect(b.event(16)).isEmpty());
    b.s.setWorkDaysOnly(true);
    // The week is five days; Saturday's bar has no place.
    EXPECT_EQ(b.s.xOfTime(at(6, 12)), 100 + 5 * 50);
    EXPECT_EQ(b.s.xOfTime(at(4, 12)), 100 + 4 * 50 + 25);
    EXPECT_TRUE(b.s.eventRect(b.event(16)).isEmpty());
    b.s.setWorkDays({0, 1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(b.s.eventRect(b.event(16)).isEmpty());

    // Hours: 08:00 to 17:00 only, nine hours of 60 pixels a day.
    b.s.setWorkDays({1, 2, 3, 4, 5});
    b.s.setMinorUnit(ui::SchedulerUnit::Hour);
    b.s.setWorkTime(QTime(8, 0), QTime(17, 0));
    b.s.setWorkTimeOnly(true);
    EXPECT_EQ(b.s.xOfTime(at(0, 8)), 100);
    EXPECT_EQ(b.s.xOfTime(at(1, 8)) - b.s.xOfTime(at(0, 8)), 9 * 60);
    EXPECT_EQ(b.s.xOfTime(at(0, 20)), b.s.xOfTime(at(1, 8)));
}

TEST(SchedulerTest, BulkChangesRepaintOnceAtTheEnd)
{
    Board b;
    QCoreApplication::processEvents();
    const int paints = b.s.paintCount();
    b.s.beginUpdate();
    b.s.setMinorUnit(ui::SchedulerUnit::Day);
    b.s.setMinorWidth(80);
    b.s.setResourcesPerPage(2);
    for (int i = 0; i < 20; ++i)
        b.addBar(100 + i, QStringLiteral("Bulk %1").arg(i), at(0, 8), at(0, 9), 2);
    b.s.setBarDetail(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints);
    EXPECT_EQ(b.s.events().size(), 4); // read at the end, once
    b.s.endUpdate();
    EXPECT_EQ(b.s.events().size(), 24);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.s.paintCount(), paints + 1);
}

TEST(SchedulerTest, DropsFromOutsideReportTheCellAndResource)
{
    Board b;
    QSignalSpy drops(&b.s, &ui::TScheduler::externalDropped);
    QMimeData mime;
    mime.setText(QStringLiteral("JOB-1001"));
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
    ASSERT_EQ(drops.size(), 1);
    const auto hit = drops[0][1].value<ui::TSchedulerHit>();
    EXPECT_EQ(hit.cellStart, at(0, 14));
    EXPECT_EQ(hit.cellFinish, at(0, 14, 30));
    EXPECT_EQ(hit.resourceKey.toInt(), 2);
    // A hook may refuse a place (here VAN1's row).
    b.s.externalDropHook = [](const QMimeData *, const ui::TSchedulerHit &h) { return h.resourceKey.toInt() != 3; };
    EXPECT_FALSE(dropAt(b.point(3, at(0, 16))));
    EXPECT_EQ(drops.size(), 1);
}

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
    EXPECT_NE(QColor(shot.pixel(head.left() + 2, head.center().y())), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(head.center().x(), head.top() + 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(head.right(), head.center().y())), QColor(0, 0, 255));
    const QRect other = b.s.resourceHeaderRect(b.resource(1));
    EXPECT_NE(QColor(shot.pixel(other.left() + 1, other.center().y())), QColor(0, 0, 255));
}

TEST(SchedulerTest, GoToDateShowsTheChosenDay)
{
    Board b;
    b.s.setTimeRange(kMonday, kMonday.addDays(13));
    whenDialog([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("GoToDateDialog"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Go to Date"));
        d->findChild<QDateEdit *>(QStringLiteral("deDate"))->setDate(kMonday.addDays(9));
        d->accept();
    });
    EXPECT_TRUE(b.s.showGoToDateDialog(kMonday));
    EXPECT_EQ(b.s.firstVisibleDate(), kMonday.addDays(9));
    EXPECT_EQ(b.s.xOfTime(at(9, 0)), 100);
    whenDialog([](QDialog *d) { d->reject(); });
    EXPECT_FALSE(b.s.showGoToDateDialog());
    EXPECT_EQ(b.s.firstVisibleDate(), kMonday.addDays(9));
}

TEST(SchedulerTest, TheViewPositionPutsTheControlBoxOnTheOtherSide)
{
    Board b;
    b.s.controlBox()->layout()->addWidget(new QLabel(QStringLiteral("Un-Assigned Bookings")));
    b.s.setControlBoxVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.s.controlBox()->isVisible());
    // At left: the view first, the box at the right edge.
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 640);
    EXPECT_EQ(b.s.controlBox()->geometry().right(), b.s.width() - 1);
    EXPECT_GT(b.s.controlBox()->geometry().left(), b.s.contentRect().right());
    b.s.setViewPosition(ui::SchedulerViewPosition::Right);
    const int boxWidth = b.s.controlBox()->width();
    EXPECT_EQ(b.s.controlBox()->geometry().left(), 0);
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), boxWidth + 640);
    EXPECT_EQ(b.s.hitTest(QPoint(boxWidth + 50, b.point(2, at(0, 9)).y())).resource, b.resource(2));
    b.s.setControlBoxVisible(false);
    EXPECT_FALSE(b.s.controlBox()->isVisible());
    EXPECT_EQ(b.s.xOfTime(at(0, 9)), 640);
}

class SchedulerStoreTest : public uitest::UiTest {};

TEST_F(SchedulerStoreTest, LayoutSurvivesTheSchedulerLayoutStore)
{
    auto first = std::make_unique<Board>();
    ui::TScheduler &s = first->s;
    s.beginUpdate();
    s.setMajorUnit(ui::SchedulerUnit::Week);
    s.setMinorUnit(ui::SchedulerUnit::Day);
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
    EXPECT_EQ(second.shownNames(), (QStringList{QStringLiteral("VAN1"), QStringLiteral("Alex Field")}));

    // A stream of another form is refused; the store keeps the design.
    EXPECT_THROW(t.restoreLayoutFromStream("<layout/>"), ui::LayoutError);
    EXPECT_EQ(t.minorWidth(), 40);
}

TEST_F(SchedulerStoreTest, PrintsItsTimeLineAndExportsItsEvents)
{
    Board b;
    b.s.setWindowTitle(QStringLiteral("Assignment Board"));
    // Two days at 60 pixels an hour on A4 within 12.7 mm margins: 697 pixels
    // a page less the 100 of the headers, so 2,880 pixels take five pages.
    const QString pdf = QDir(QString::fromLocal8Bit(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR")))
                            .filePath(QStringLiteral("scheduler_%1.pdf").arg(QCoreApplication::applicationPid()));
    QString written;
    common::ExportGridToPDF(&b.s, true, common::GridKindScheduler, pdf, written);
    EXPECT_EQ(written, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 5);

    // Paper: the preview of the print module.
    bool previewed = false;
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
    ASSERT_EQ(lines.size(), 4);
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
    EXPECT_FALSE(text.contains(QStringLiteral("Service van")));
}

} // namespace
