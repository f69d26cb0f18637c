// The office's road through the "Activity Calendar" at 1366x768, clicked and
// typed as a user books a day out: CRM → "Activity Calendar", the demo's
// diary (Sam Fitter's call-back of yesterday overdue), "Week", a day of Sam
// Fitter's chosen with the right mouse button and "New Event", the event
// typed into the editor for Sam and Ana Desk and saved; a reminder row for
// each of them, read back as stored; then "Operations Centre" → "To Do" of
// ADMIN (whose employee is Ana) lists hers, and "Update to Actioned" takes
// it off the list and out of the table while Sam's stays.
#include "roadtest.h"

#include "crm/calendar/frmactivities.h"
#include "crm/centre/frmactivitycentre.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/schedulereditor.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTime>

namespace {

using crm::TfrmActivities;
using crm::TfrmActivityCentre;

class CalendarRoadTest : public demotest::ScreenRoadTest {
protected:
    QString resourceId(const char *name) const
    {
        return rows(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = :N"),
                    {{QStringLiteral("N"), QLatin1String(name)}});
    }

    // The reminder rows of an event as stored: the resources' names, sorted.
    QString reminders(const QString &event) const
    {
        return rows(QStringLiteral("select RESOURCENAME from ACTIVITYREMINDERS where ACTIVITYID = :A "
                                   "order by RESOURCENAME"),
                    {{QStringLiteral("A"), event}});
    }

    // A point of the scheduler's content on a free time cell of that
    // resource and day; null when none is in sight.
    static QPoint freeCell(ui::TScheduler *s, int resource, const QDate &day)
    {
        const QRect c = s->contentRect();
        for (int y = c.top() + 2; y < c.bottom(); y += 4)
            for (int x = c.left() + 2; x < c.right(); x += 4) {
                const ui::TSchedulerHit hit = s->hitTest(QPoint(x, y));
                if (hit.part == ui::TSchedulerHit::Part::Cell && hit.resource == resource && !hit.isEvent()
                    && hit.cellStart.date() == day)
                    return QPoint(x, y);
            }
        return {};
    }

    // The visible pop-up menu's entry of that caption, clicked.
    static void clickMenuEntry(const QString &caption)
    {
        QMenu *menu = nullptr;
        (void)QTest::qWaitFor(
            [&menu] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                        menu = m;
                return menu != nullptr;
            },
            3000);
        ASSERT_TRUE(menu) << "no pop-up menu came up";
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                settle();
                return;
            }
        FAIL() << "the pop-up menu has no \"" << caption.toStdString() << '"';
    }

    // The box of the list's item of that name, clicked.
    static void tick(QListWidget *list, const QString &name)
    {
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString() << " is not offered once";
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
        QCoreApplication::processEvents();
        ASSERT_EQ(items.first()->checkState(), Qt::Checked) << name.toStdString();
    }
};

TEST_F(CalendarRoadTest, AnEventForTwoEmployeesGivesEachAReminderAndAnaActionsHers)
{
    const QString sam = resourceId("Sam Fitter"), ana = resourceId("Ana Desk");
    ASSERT_FALSE(sam.isEmpty());
    ASSERT_FALSE(ana.isEmpty());
    const QDate tomorrow = QDate::currentDate().addDays(1);

    auto *c = openFromMenu<TfrmActivities>(main->CRMMenu, QStringLiteral("acActivitys"),
                                           QStringLiteral("Activity Calendar"));
    ASSERT_TRUE(c);
    settle(20);
    // The overdue list's three columns are wider than its pane at 1366: it
    // scrolls sideways to "Finish".
    const QStringList wide{QStringLiteral("DBOverdueView")};
    fitsTheScreen(c, wide);
    picture(c, QStringLiteral("calendar-1-opened"));
    ui::TScheduler *s = c->Scheduler;
    // The employees, not the asset BAGGER, on the day of today.
    EXPECT_GE(s->resourceIndexOf(sam), 0);
    EXPECT_GE(s->resourceIndexOf(ana), 0);
    EXPECT_LT(s->resourceIndexOf(rows(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = "
                                                     "'BAGGER'"))),
              0);
    EXPECT_EQ(s->view(), ui::SchedulerView::Day);
    // Yesterday's call-back that Sam still owes is busy and past: overdue.
    // Today's busy events join it once they have finished: the appointment
    // with Sam Keel at 11:00, the pump survey at 15:30.
    {
        QStringList overdue;
        for (int r = 0; r < c->qryOverdue_->recordCount(); ++r)
            overdue << c->qryOverdue_->valueAt(r, QStringLiteral("ACTIVITYCAPTION")).toString();
        QStringList expected{QStringLiteral("Call back Quay Cafe")};
        const QTime now = QTime::currentTime();
        if (now >= QTime(11, 0))
            expected << QStringLiteral("Slipway winch with Sam Keel");
        if (now >= QTime(15, 30))
            expected << QStringLiteral("Pump survey");
        // Which are overdue follows the clock; their order is the list's own.
        overdue.sort();
        expected.sort();
        EXPECT_EQ(overdue, expected);
    }

    // "View" → "Week".
    ROAD_STEP(ASSERT_TRUE(c->mnuView->actions().contains(c->mnuWeek)));
    c->mnuWeek->trigger();
    settle(20);
    ASSERT_EQ(s->view(), ui::SchedulerView::Week);
    ASSERT_TRUE(s->shownDays().contains(tomorrow)) << "tomorrow is not in the week shown";
    picture(c, QStringLiteral("calendar-2-week"));

    // Tomorrow of Sam Fitter, right mouse button, "New Event".
    const QPoint cell = freeCell(s, s->resourceIndexOf(sam), tomorrow);
    ASSERT_FALSE(cell.isNull()) << "no free cell of Sam Fitter tomorrow in sight";
    bool edited = false;
    onDialog(QStringLiteral("Event"), [&edited](QWidget *w) {
        auto *e = qobject_cast<ui::TSchedulerEventEditor *>(w);
        ASSERT_TRUE(e);
        edited = true;
        fitsTheScreen(e);
        // The day chosen, for the resource it was chosen on.
        EXPECT_EQ(e->edtStart->date(), QDate::currentDate().addDays(1));
        for (int i = 0; i < e->clbResources->count(); ++i)
            EXPECT_EQ(e->clbResources->item(i)->checkState() == Qt::Checked,
                      e->clbResources->item(i)->text() == QStringLiteral("Sam Fitter"))
                << e->clbResources->item(i)->text().toStdString();
        type(e->edtSubject, QStringLiteral("Boat show stand"));
        type(e->edtLocation, QStringLiteral("Marina hall"));
        tick(e->clbResources, QStringLiteral("Ana Desk"));
        e->memMessage->setFocus();
        QTest::keyClicks(e->memMessage, QStringLiteral("Set up the winch display by nine."));
        QCoreApplication::processEvents();
        picture(e, QStringLiteral("calendar-3-event"));
        QTest::mouseClick(e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(s, Qt::RightButton, {}, cell);
    settle();
    ROAD_STEP(clickMenuEntry(QStringLiteral("New Event")));
    settle(20);
    ASSERT_TRUE(edited) << "no event editor came up";

    // Stored for both of them, on the day chosen, and shown in the week.
    const QString event = rows(QStringLiteral("select SYSUNIQUEID from ACTIVITYMASTER where ACTIVITYCAPTION = "
                                              "'Boat show stand'"));
    ASSERT_FALSE(event.isEmpty()) << "the event was not saved";
    EXPECT_EQ(rows(QStringLiteral("select ACTIVITYRESOURCEIDS, ACTIVITYLOCATION, ACTIVITYMESSAGE, ACTIVITYCOMPLETE, "
                                  "cast(ACTIVITYSTART as date) from ACTIVITYMASTER where SYSUNIQUEID = :E"),
                   {{QStringLiteral("E"), event}}),
              sam + QLatin1Char(',') + ana + QStringLiteral("|Marina hall|Set up the winch display by nine.|0|")
                  + db::variantText(tomorrow));
    // The reminder upkeep runs a moment after the save: a row for each.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reminders(event).isEmpty(); }, 3000));
    settle(20);
    EXPECT_EQ(reminders(event), QStringLiteral("Ana Desk;Sam Fitter"));
    EXPECT_GE(s->eventIndexOf(event), 0);
    fitsTheScreen(c, wide);
    picture(c, QStringLiteral("calendar-4-saved"));

    // "Operations Centre" → "To Do": ADMIN's employee is Ana, so her
    // reminder of the stand is listed, Sam's is not.
    auto *f = openFromMenu<TfrmActivityCentre>(main->CRMMenu, QStringLiteral("acOC"),
                                               QStringLiteral("Operations Centre"));
    ASSERT_TRUE(f);
    settle(20);
    ROAD_STEP(centreList(f, QStringLiteral("To Do")));
    const QString anaReminder = rows(QStringLiteral("select SYSUNIQUEID from ACTIVITYREMINDERS where ACTIVITYID = :E "
                                                    "and RESOURCENAME = 'Ana Desk'"),
                                     {{QStringLiteral("E"), event}});
    {
        const QStringList todo = centreListed(f);
        EXPECT_EQ(todo.count(QStringLiteral("Reminder ") + event), 1) << todo.join(QStringLiteral(", ")).toStdString();
        // Quay Cafe's note for Ana is there beside it.
        EXPECT_GE(todo.filter(QStringLiteral("History Note ")).size(), 1)
            << todo.join(QStringLiteral(", ")).toStdString();
    }
    ROAD_STEP(centreClickRow(f, QStringLiteral("Reminder"), event));
    EXPECT_EQ(f->currentValue(QStringLiteral("UNIQUEID")).toString().trimmed(), anaReminder);
    picture(f, QStringLiteral("calendar-5-to-do"));

    // "Update to Actioned": Ana's row is gone from the table and the list;
    // Sam's reminder of the same event stays his.
    ROAD_STEP(centrePopup(f, QStringLiteral("Update to Actioned")));
    EXPECT_EQ(reminders(event), QStringLiteral("Sam Fitter"));
    ASSERT_TRUE(f->qryActivityList_->isActive());
    EXPECT_FALSE(centreListed(f).contains(QStringLiteral("Reminder ") + event))
        << centreListed(f).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ACTIVITYCOMPLETE from ACTIVITYMASTER where SYSUNIQUEID = :E"),
                   {{QStringLiteral("E"), event}}),
              QStringLiteral("0"))
        << "actioning a reminder leaves the event in the diary";
    fitsTheScreen(f, {QStringLiteral("DBViewActivityList")});
    picture(f, QStringLiteral("calendar-6-actioned"));
}

} // namespace
