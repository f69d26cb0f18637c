// The planner's road over the assignment board through the real windows at
// 1366x768, on the demonstration company, each screen from its menu entry:
// "Assignment Board" under the profile SERVICE typed into "Select
// Profile"; the week's bars on their resources; the bars of the customer
// Harbour Marine only; the overdue highlight; the profile's second time
// scale; the board printed through its preview; the board closed and
// opened again with its highlight and widths back; then "Assignment Profiles"
// with a new profile NIGHT saved with only its name. The stored rows are
// read back and each window lies whole on the screen.
// The figures, by hand from the demo rows:
//
//   bars          J1001 Winch overhaul (Alex Field, today 08:00-12:00),
//                 J1001 Load test (Jo Bench, tomorrow 09:00-10:30),
//                 J1002 Crane inspection (Alex Field and VAN1, the day
//                 after tomorrow 09:00-15:00), Training (Jo Bench, blocked
//                 tomorrow 13:00-17:00), Leave (Jo Bench, blocked the day
//                 after tomorrow 08:00-16:00)
//   Harbour Marine  both jobs are hers: the four job bars stay, the two
//                 blocked times go
//   overdue       the crane inspection is required tomorrow (J1002-10)
//                 and finishes the day after: its two bars are red
//                 (255); the winch job is required in 7 days
//   scale "2"     SERVICE keeps the defaults: Day-Hour, 60 minutes, 20
//                 pixels an hour, "Weekly"
//   NIGHT         every inclusion, warning and display flag on, 7 days
//                 back, 30 forward, scales Day-Hour/15/100/Daily,
//                 Day-Hour/60/20/Weekly, Week-Day/60/75/Monthly, default 1
#include "boardroad.h"

#include "platform/ui/grideditors.h"
#include "service/board/frmassignmentprofiles.h"

#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using service::TfrmAssignmentBoard;
using service::TfrmAssignmentProfiles;

class BoardRoadTest : public boardroad::BoardScreenRoadTest {
protected:
    // The bars shown as "subject|resource", sorted; the resource by the
    // name of the row its key points to.
    static QStringList shownBars(TfrmAssignmentBoard *board)
    {
        QHash<QString, QString> names;
        for (const ui::TSchedulerResource &r : board->Scheduler->resources())
            names.insert(r.key.toString(), r.name);
        QStringList bars;
        for (const ui::TSchedulerEvent &e : board->Scheduler->events())
            bars << e.caption + QLatin1Char('|') + names.value(e.resourceKey.toString());
        bars.sort();
        return bars;
    }

    // The stored bars of those subjects as "key|subject|resource", and
    // the same found on the board by their keys.
    QStringList storedBars(const QString &where) const
    {
        return rows(QStringLiteral("select SYSUNIQUEID, ASSIGNMENTSUBJECT, RESOURCENAME from ASSIGNMENTRESOURCES "
                                   "where %1 order by ASSIGNMENTSUBJECT, RESOURCENAME")
                        .arg(where))
            .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    static QStringList barsByKey(TfrmAssignmentBoard *board, const QStringList &stored)
    {
        QHash<QString, QString> names;
        for (const ui::TSchedulerResource &r : board->Scheduler->resources())
            names.insert(r.key.toString(), r.name);
        QStringList found;
        for (const QString &row : stored) {
            const QString key = row.section(QLatin1Char('|'), 0, 0);
            const int at = board->Scheduler->eventIndexOf(key.toLongLong());
            if (at < 0) {
                found << key + QStringLiteral("|not shown");
                continue;
            }
            const ui::TSchedulerEvent &e = board->Scheduler->events().at(at);
            found << key + QLatin1Char('|') + e.caption + QLatin1Char('|') + names.value(e.resourceKey.toString());
        }
        return found;
    }

    // A bar's colour as stored colours are written (red low).
    static qint64 barColour(TfrmAssignmentBoard *board, qint64 key)
    {
        const int at = board->Scheduler->eventIndexOf(key);
        if (at < 0)
            return -1;
        const QColor c = board->Scheduler->events().at(at).labelColour;
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }

    // The entry of one of the board's menus of that caption, chosen.
    static void chooseEntry(QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(a->isVisible() && a->isEnabled()) << caption.toStdString() << " is not offered";
                a->trigger();
                settle();
                return;
            }
        FAIL() << "no entry \"" << caption.toStdString() << "\" under " << menu->title().toStdString();
    }

    // Waits until the delayed reload has run.
    static void reloaded(QTimer *timer)
    {
        EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000));
        settle();
    }

    // No tool bar of the board hides a button behind its overflow arrow.
    static void barsShowEveryButton(TfrmAssignmentBoard *board)
    {
        for (QToolBar *bar : board->findChildren<QToolBar *>()) {
            if (!bar->isVisible())
                continue;
            // A bar may leave its hidden arrow marked visible: only one
            // shown within the bar hides buttons.
            for (QToolButton *more : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
                EXPECT_FALSE(more->isVisibleTo(bar))
                    << bar->windowTitle().toStdString() << " hides buttons at " << board->width() << " pixels";
        }
    }

    void boardFits(TfrmAssignmentBoard *board, const QString &shot)
    {
        fitsTheScreen(board, wideViews(board));
        picture(board, shot);
        barsShowEveryButton(board);
    }
};

TEST_F(BoardRoadTest, TheWeekIsPlannedFilteredAndAProfileAdded)
{
    TfrmAssignmentBoard *board = openBoard(QStringLiteral("SERVICE"));
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->windowTitle().startsWith(QStringLiteral("Assignment Board [SERVICE] Last Refresh: ")))
        << board->windowTitle().toStdString();
    EXPECT_FALSE(board->windowTitle().endsWith(QStringLiteral("Last Refresh: ")));
    boardFits(board, QStringLiteral("board-week"));

    // The week's bars, each found on the board by its stored key.
    const QStringList all = storedBars(QStringLiteral("1 = 1"));
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(barsByKey(board, all), all);
    EXPECT_EQ(shownBars(board), (QStringList{"J1001 Load test|Jo Bench", "J1001 Winch overhaul|Alex Field",
                                             "J1002 Crane inspection|Alex Field", "J1002 Crane inspection|VAN1",
                                             "Leave|Jo Bench", "Training|Jo Bench"}));

    // "Filter By..." "Customer", Harbour Marine typed: her jobs' bars only.
    ASSERT_EQ(board->btnFilterBy->text(), QStringLiteral("Filter By..."));
    ROAD_STEP(chooseEntry(board->mnuFilterBy, QStringLiteral("Customer")));
    EXPECT_EQ(board->btnFilterBy->text(), QStringLiteral("Filter: Customer ="));
    ROAD_STEP(type(board->edtFilterLookup, QStringLiteral("Harbour Marine"), false));
    QTest::keyClick(board->edtFilterLookup, Qt::Key_Return);
    settle();
    EXPECT_EQ(board->btnFilterBy->text(), QStringLiteral("Filter: Customer ="));
    const QStringList jobs = storedBars(QStringLiteral("ASSIGNMENTID is not null"));
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(barsByKey(board, jobs), jobs);
    EXPECT_EQ(shownBars(board), (QStringList{"J1001 Load test|Jo Bench", "J1001 Winch overhaul|Alex Field",
                                             "J1002 Crane inspection|Alex Field", "J1002 Crane inspection|VAN1"}));
    boardFits(board, QStringLiteral("board-customer"));

    // "Highlight By" "Overdue": the crane inspection's two bars in the
    // overdue colour, the winch job's in theirs; one warning row.
    ROAD_STEP(chooseEntry(board->mnuHighlightBy, QStringLiteral("Overdue")));
    reloaded(board->DelayRefresh);
    EXPECT_TRUE(board->mnuHLOverdue->isChecked());
    EXPECT_EQ(rows(QStringLiteral("select ASSIGNMENTID, WARNINGSTYLE, WARNINGTYPE, WARNINGREFERNCE from "
                                  "ASSIGNMENTWARNINGS")),
              QStringLiteral("3|Overdue|Job|J1002-10"));
    const QStringList colours =
        rows(QStringLiteral("select SYSUNIQUEID, ASSIGNMENTSUBJECT, OVERDUECOLOUR from ASSIGNMENTRESOURCES where "
                            "ASSIGNMENTID is not null order by SYSUNIQUEID"))
            .split(QLatin1Char(';'));
    ASSERT_EQ(colours.size(), 4);
    int red = 0;
    for (const QString &row : colours) {
        const QStringList cells = row.split(QLatin1Char('|'));
        SCOPED_TRACE(cells.at(1).toStdString());
        EXPECT_EQ(barColour(board, cells.at(0).toLongLong()), cells.at(2).toLongLong());
        const bool overdue = cells.at(1) == QStringLiteral("J1002 Crane inspection");
        EXPECT_EQ(cells.at(2) == QStringLiteral("255"), overdue);
        red += overdue;
    }
    EXPECT_EQ(red, 2);
    EXPECT_EQ(shownBars(board).size(), 4);
    boardFits(board, QStringLiteral("board-overdue"));

    // Scale "2": SERVICE's second preset, days over hours by the hour,
    // 20-pixel hours, captioned "Weekly".
    QAction *weekly = board->btnScale[1];
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->text(), QStringLiteral("Weekly"));
    QTest::mouseClick(board->barScaleButtons->widgetForAction(weekly), Qt::LeftButton);
    settle();
    EXPECT_TRUE(weekly->isChecked());
    EXPECT_EQ(board->Scheduler->majorUnit(), ui::SchedulerUnit::Day);
    EXPECT_EQ(board->Scheduler->minorUnit(), ui::SchedulerUnit::Hour);
    EXPECT_EQ(board->Scheduler->timeStep(), 60);
    EXPECT_EQ(board->Scheduler->minorWidth(), 20);
    EXPECT_EQ(board->mnuStepMinutes->currentText(), QStringLiteral("60"));
    boardFits(board, QStringLiteral("board-weekly"));

    // "Publish" "Print" "Preview", printed from the preview into a PDF:
    // the filtered board's resources on paper.
    const QString printed = printedFromPrintPreview(QStringLiteral("board.pdf"), QStringLiteral("board-preview"), [&] {
        chooseEntry(board->mnuPrint, QStringLiteral("Preview"));
    });
    ASSERT_FALSE(printed.isEmpty());
    for (const char *name : {"Alex Field", "Jo Bench", "VAN1", "SERVICE"})
        EXPECT_TRUE(printed.contains(QLatin1String(name))) << name << " is not printed: " << printed.toStdString();

    // Closed and opened again: the highlight and the widths are back.
    const QList<int> widths{board->mnusedtHourWidth->value(), board->mnusedtDayWidth->value(),
                            board->mnusedtMonthWidth->value(), board->mnusedtQuarterWidth->value()};
    board->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    ASSERT_FALSE(service::OpenAssignmentBoard());
    board = openBoard(QStringLiteral("SERVICE"));
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->mnuHLOverdue->isChecked());
    EXPECT_EQ(board->HighlightColourField(), QStringLiteral("OVERDUECOLOUR"));
    EXPECT_EQ((QList<int>{board->mnusedtHourWidth->value(), board->mnusedtDayWidth->value(),
                          board->mnusedtMonthWidth->value(), board->mnusedtQuarterWidth->value()}),
              widths);
    // The board's layout keeps the time scale of the second preset over
    // the first one the profile presses on opening.
    EXPECT_EQ(board->Scheduler->minorUnit(), ui::SchedulerUnit::Hour);
    EXPECT_EQ(board->Scheduler->minorWidth(), 20);
    EXPECT_EQ(board->Scheduler->timeStep(), 60);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ASSIGNMENTWARNINGS")), QStringLiteral("1"));
    boardFits(board, QStringLiteral("board-reopened"));
    board->close();
    settle();

    // "Assignment Profiles": NIGHT typed and saved takes every default.
    auto *f = openFromMenu<TfrmAssignmentProfiles>(main->RequirementsMenu, QStringLiteral("acAssignmentProfiles"),
                                                   QStringLiteral("Assignment Profiles"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("profiles-list"));
    f->acAdd->trigger();
    settle();
    ROAD_STEP(type(editor(f, "edtProfileName"), QStringLiteral("NIGHT")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("profiles-night"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(rows(QStringLiteral(
                  "select EMPLOYEESINCLUDED || ASSETSINCLUDED || JOBSINCLUDED || ASSEMBLIESINCLUDED || "
                  "DELIVERIESINCLUDED || SALESINCLUDED || TICKETSINCLUDED || ACTIVITIESSINCLUDED, "
                  "OUTOFSEQUENCEWARNING || DOUBLEBOOKEDWARNING || OVERDUEWARNING || SHORTAGEWARNING, "
                  "DISPLAYRESOURCEIMAGES || DISPLAYRESOURCEINFO || DISPLAYORDERIMAGES || DISPLAYORDERINFO, "
                  "DAYSBACK, DAYSFORWARD, ASSIGNMENTDAYSCALE, ASSIGNMENTDAYSTEP, ASSIGNMENTDAYWIDTH, "
                  "ASSIGNMENTDAYCAPTION, ASSIGNMENTWEEKSCALE, ASSIGNMENTWEEKSTEP, ASSIGNMENTWEEKWIDTH, "
                  "ASSIGNMENTWEEKCAPTION, ASSIGNMENTMONTHSCALE, ASSIGNMENTMONTHSTEP, ASSIGNMENTMONTHWIDTH, "
                  "ASSIGNMENTMONTHCAPTION, DEFAULTSCALE from ASSIGNMENTPROFILE where PROFILENAME = 'NIGHT'")),
              QStringLiteral("11111111|1111|1111|7|30|Day-Hour|15|100|Daily|Day-Hour|60|20|Weekly|Week-Day|60|75|"
                             "Monthly|1"));
    f->close();
    settle();
}

} // namespace
