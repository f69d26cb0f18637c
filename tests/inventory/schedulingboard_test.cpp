// The scheduling board: where a dragged row lands and which drops are
// refused, the utilization periods' captions, the graphical page's settings
// lines, and the board itself on small schedules written straight into the
// result tables (the runs that fill them are the database's).
#include "../items/itemstest.h"

#include "common/inquirypanel.h"
#include "core/runstate.h"
#include "inventory/inventoryscreens.h"
#include "inventory/scheduling/frmconstraintscheduling.h"
#include "inventory/scheduling/schedulingchart.h"
#include "inventory/scheduling/schedulingrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/scheduler.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>

namespace {

using namespace inventory;

// The first case meets all the conditions and each of the others changes exactly one of them, so a
// failing name points straight to the condition that is no longer checked.
TEST(SchedulingRulesTest, DropsAreTakenOnlyOnAnotherRowOfTheScheduleGrid)
{
    const struct {
        const char *name;
        bool onSchedule, overCell;
        int rows;
        QVariant dragged, target;
        bool accepted;
    } cases[] = {
        {"another row", true, true, 3, 11, 12, true},
        {"onto itself", true, true, 3, 11, 11, false},
        {"a grid of one row", true, true, 1, 11, 12, false},
        {"the utilization grid", false, true, 3, 11, 12, false},
        {"below the last row", true, false, 3, 11, 12, false},
        {"nothing dragged", true, true, 3, QVariant(), 12, false},
    };
    // The cases carry a name that is printed on failure, as the values alone do not say which rule
    // was meant.
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleDropAccepted(c.onSchedule, c.overCell, c.rows, c.dragged, c.target), c.accepted) << c.name;
}

// The length is hours divided by resources, added to the start in plain clock time: 8 / 2 = 4
// hours give 08:00 to 12:00, and 20 / 1 runs to 04:00 the next day, with no regard to lunch or
// closing time. Without usable hours or a positive number of resources there is no result, so
// nothing is divided by zero.
TEST(SchedulingRulesTest, ADroppedRowLastsItsHoursSharedOverItsResources)
{
    const QDateTime eight(QDate(2025, 3, 3), QTime(8, 0));
    const struct {
        const char *name;
        QVariant hours, resources;
        QDateTime end; // invalid: the row stays as it is
    } cases[] = {
        {"8 hours on 2 resources", 8, 2, QDateTime(QDate(2025, 3, 3), QTime(12, 0))},
        {"an hour and a half on 1", 1.5, 1, QDateTime(QDate(2025, 3, 3), QTime(9, 30))},
        {"past midnight in calendar time", 20, 1, QDateTime(QDate(2025, 3, 4), QTime(4, 0))},
        {"hours as stored text", QStringLiteral("6"), QStringLiteral("3"), QDateTime(QDate(2025, 3, 3), QTime(10, 0))},
        {"no resources", 8, 0, QDateTime()},
        {"resources empty", 8, QVariant(), QDateTime()},
        {"negative resources", 8, -1, QDateTime()},
        {"hours empty", QVariant(), 1, QDateTime()},
    };
    for (const auto &c : cases) {
        const auto times = DroppedRowTimes(eight, c.hours, c.resources);
        // An invalid end in the table stands for "no result". This check comes first and stops the
        // test on a mismatch, so the comparisons below only run where a result is expected.
        ASSERT_EQ(times.has_value(), c.end.isValid()) << c.name;
        if (times) {
            EXPECT_EQ(times->Start, eight) << c.name;
            EXPECT_EQ(times->End, c.end) << c.name;
        }
    }
    // Without a valid start there is nothing to count from, even when hours and resources are
    // good.
    EXPECT_FALSE(DroppedRowTimes(QDateTime(), 8, 2));
}

// There are 30 columns whatever the scale, and only the step differs: one day or seven. From
// Monday 3 March the last day column is 29 days on, 1 April, and the last week column 7 x 29 = 203
// days on, 22 September.
TEST(SchedulingRulesTest, UtilizationColumnsAreTheDaysOrWeeksFromTheScheduleStart)
{
    const QDate monday(2025, 3, 3);
    const QStringList days = UtilizationPeriodCaptions(monday, QStringLiteral("Days"), QStringLiteral("d MMM"));
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.mid(0, 3), (QStringList{QStringLiteral("3 Mar"), QStringLiteral("4 Mar"), QStringLiteral("5 Mar")}));
    EXPECT_EQ(days.last(), QStringLiteral("1 Apr"));
    // An empty format falls back to dd/MM/yyyy, which is why these captions carry the year and
    // those above do not.
    const QStringList weeks = UtilizationPeriodCaptions(monday, QStringLiteral("Weeks"), QString());
    EXPECT_EQ(weeks.mid(0, 3),
              (QStringList{QStringLiteral("03/03/2025"), QStringLiteral("10/03/2025"), QStringLiteral("17/03/2025")}));
    EXPECT_EQ(weeks.last(), monday.addDays(7 * 29).toString(QStringLiteral("dd/MM/yyyy")));
    // Blank combos read as "Resource" and "Days".
    EXPECT_EQ(UtilizationLevel(QString()), QStringLiteral("Resource"));
    // A single blank counts as empty too, so the text is trimmed before it is judged.
    EXPECT_EQ(UtilizationTimeScale(QStringLiteral(" ")), QStringLiteral("Days"));
    EXPECT_EQ(UtilizationPeriodStarts(monday, QString(), 2), (QList<QDate>{monday, monday.addDays(1)}));
    // A definition without a start date gives no captions at all rather than 30 wrong ones.
    EXPECT_TRUE(UtilizationPeriodCaptions(QDate(), QStringLiteral("Days"), QString()).isEmpty());
    // The stored text is shown as it is with the sign added, not rounded. An empty value reads as
    // 0 so that the cell is never a bare sign.
    EXPECT_EQ(UtilizationCellText(QStringLiteral("87.5")), QStringLiteral("87.5 %"));
    EXPECT_EQ(UtilizationCellText(QVariant()), QStringLiteral("0 %"));
}

TEST(SchedulingRulesTest, SettingsLinesAreWrittenInOrderAndReadWithGuards)
{
    // The settings hold one view the board knows and one it does not. The unknown one is dropped
    // when writing, so it never reaches the stored text. The time line's units are left unset and
    // get no line.
    TSchedulingViewSettings s;
    s.Resources = {{QStringLiteral("WELDING"), true}, {QStringLiteral("FITTING"), false}};
    s.GanttMajorUnit = 1;
    s.GanttMinorUnit = 0;
    s.SelectedViews = {QStringLiteral("mnuGantt"), QStringLiteral("mnuBogus")};
    const QString text = WriteSchedulingViewSettings(s);
    // The exact text matters, because it is what is stored for the user: resources keep the order
    // of the list, lines are parted by CR LF, and none follows the last line.
    EXPECT_EQ(text, QStringLiteral("Resource_WELDING=1\r\nResource_FITTING=0\r\nGanttMajorUnit=1\r\nGanttMinorUnit=0\r\n"
                                   "SelectedView=mnuGantt"));
    const TSchedulingViewSettings back = ParseSchedulingViewSettings(text);
    EXPECT_EQ(back.Resources, s.Resources);
    EXPECT_EQ(back.GanttMajorUnit, 1);
    EXPECT_EQ(back.GanttMinorUnit, 0);
    EXPECT_EQ(back.SelectedViews, QStringList{QStringLiteral("mnuGantt")});
    // A unit without a line reads as -1, meaning "not kept". That is different from 0, which is a
    // real index, as the Gantt's minor unit above shows.
    EXPECT_EQ(back.TimeLineMajorUnit, -1);

    // Damaged and foreign lines are passed over; the time line's units are read.
    const TSchedulingViewSettings read = ParseSchedulingViewSettings(QStringLiteral(
        "[ADDINFO]\rResource_WELDING=1\nResource_WELDING=0\nResource_=1\nResource_FITTING=yes\n"
        "GanttMajorUnit=9\nGanttMinorUnit=x\nTimeLineMajorUnit=2\nTimeLineMinorUnit=3\nno equals sign\n"
        "=1\nSelectedView=mnuTimeLine\nSelectedView=mnuNothing\nOther=1\n\n"));
    // The later of two lines for the same resource wins, so WELDING ends as false. A line with an
    // empty name and one whose value is not 0 or 1 are ignored, so FITTING is missing instead of
    // being taken as hidden. The mixed CR and LF endings all part lines.
    EXPECT_EQ(read.Resources, (QList<QPair<QString, bool>>{{QStringLiteral("WELDING"), false}}));
    // 9 lies outside the units and x is no number; both leave -1 rather than a wrong unit.
    EXPECT_EQ(read.GanttMajorUnit, -1);
    EXPECT_EQ(read.GanttMinorUnit, -1);
    EXPECT_EQ(read.TimeLineMajorUnit, 2);
    EXPECT_EQ(read.TimeLineMinorUnit, 3);
    EXPECT_EQ(read.SelectedViews, QStringList{QStringLiteral("mnuTimeLine")});

    // The unit indexes are the scheduler's units.
    EXPECT_EQ(MajorUnitOfIndex(0), ui::SchedulerUnit::Day);
    // The two lists are numbered separately. Index 4 is Year for the major unit, while the minor
    // units have no index 4 and answer with nothing, so an index must never be passed from one
    // list to the other.
    EXPECT_EQ(MajorUnitOfIndex(4), ui::SchedulerUnit::Year);
    EXPECT_EQ(MinorUnitOfIndex(2), ui::SchedulerUnit::Month);
    EXPECT_FALSE(MinorUnitOfIndex(4));
    EXPECT_EQ(IndexOfMinorUnit(ui::SchedulerUnit::Quarter), 3);
    EXPECT_EQ(ViewOfMenuName(QStringLiteral("mnuWorkDays")), ui::SchedulerView::WorkWeek);
}

// ---- the board on a small schedule

const QDate kMonday(2025, 3, 3);

// Days are counted from Monday 3 March, so at(1, 12) is Tuesday the 4th at 12:00.
QDateTime at(int day, int hour)
{
    return QDateTime(kMonday.addDays(day), QTime(hour, 0));
}

// FITTING and WELDING in the workshop; four rows in the grid's order:
// 101 FITTING Monday 08:00 (6 h), 102 FITTING Monday 15:00 (6 h, 2
// resources), 103 WELDING Tuesday 09:00 (8 h, 2 resources), 104 WELDING
// Wednesday 08:00 with no resources; FITTING's daily loading 100 % (red)
// then 50 % (no colour).
class SchedulingBoardTest : public itemstest::ItemsTest {
protected:
    // The result tables are filled by hand, so the rows need not agree with any calendar or with
    // each other; the tests check what the board makes of stored values, not how they were worked
    // out.
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // Both codes belong to WORKSHOP here, while the WELDING rows below carry WELDSHOP. A
        // department list with two entries can therefore only have been read from the scheduled
        // rows.
        for (const char *code : {"FITTING", "WELDING"})
            exec(QStringLiteral("insert into LABOURMASTER (SYSUNIQUEID, LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, "
                                "REQUIRESSCHEDULING, DAILYCAPACITY, NOOFRESOURCES) "
                                "values (next value for SYSUNIQUEID, :C, :C, 'WORKSHOP', 1, 8, 1)"),
                 {{QStringLiteral("C"), QLatin1String(code)}});
        // The start date is the first column of the utilization grid, so the captions in the tests
        // count from this Monday.
        exec(QStringLiteral("insert into SCHEDULEDEFINITION (SYSUNIQUEID, SCHEDULESTYLE, SCHEDULEDATEFROM, SYSDATECREATED) "
                            "values (90, 'Planned Schedule', :D, current_timestamp)"),
             {{QStringLiteral("D"), kMonday}});
        row(101, "AO1", "Fit frame", 1, "FITTING", "WORKSHOP", at(0, 8), at(0, 15), 6, 1);
        row(102, "AO2", "Fit frame", 1, "FITTING", "WORKSHOP", at(0, 15), at(1, 12), 6, 2);
        row(103, "AO1", "Weld frame", 2, "WELDING", "WELDSHOP", at(1, 9), at(1, 17), 8, 2);
        row(104, "AO3", "Weld frame", 1, "WELDING", "WELDSHOP", at(2, 8), at(2, 10), 2, 0);
        // The only loading row is FITTING by days. Weeks, and WELDING on either scale, find
        // nothing, which the tests use to check the empty grid.
        exec(QStringLiteral("insert into SCHEDULELOADING (SYSUNIQUEID, RESOURCELEVEL, RESOURCECODE, TIMESCALE, "
                            "PERIOD1PERCENT, PERIOD1COLOUR, PERIOD2PERCENT, PERIOD2COLOUR) "
                            "values (701, 'Resource', 'FITTING', 'Days', 100, 255, 50, 0)"));
        // Questions are answered with Yes unless a test says otherwise, so no message box can stop
        // a test that does not expect one.
        answer(ui::mrYes);
    }
    void TearDown() override
    {
        // The board goes before the base class clears up beneath it. A test that has already
        // closed it leaves a null pointer here, and deleting that does nothing.
        delete inventory::ConstraintSchedulingScreen();
        ItemsTest::TearDown();
    }

    // A row needs few values because several columns share one: the code is also its description,
    // the order number also the caption, and the hours fill both the scheduled and the remaining
    // hours. Start and end are stored as given, without checking them against hours and resources.
    void row(qint64 id, const char *order, const char *step, int seq, const char *code, const char *department,
             const QDateTime &start, const QDateTime &end, double hours, const QVariant &resources)
    {
        exec(QStringLiteral("insert into SCHEDULERESOURCES (SYSUNIQUEID, ASSEMBLYORJOB, ORDERNUMBER, ORDERDESCRIPTION, "
                            "STEPORTASK, STEPORTASKSEQ, LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, SCHEDULETIME, "
                            "SCHEDULEENDTIME, SCHEDULEHOURS, REMAININGHOURS, NOOFRESOURCES, SCHEDULEFIXED, "
                            "SCHEDULECAPTION) values (:ID, 'Assembly Order', :O, 'FRAME', :S, :SEQ, :C, :C, :DEP, "
                            ":ST, :EN, :H, :H, :R, 0, :O)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("S"), QLatin1String(step)}, {QStringLiteral("SEQ"), seq},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("DEP"), QLatin1String(department)},
              {QStringLiteral("ST"), start}, {QStringLiteral("EN"), end}, {QStringLiteral("H"), hours},
              {QStringLiteral("R"), resources}});
    }
    static void answer(int Answer)
    {
        // The answer is captured by value, since the function is kept and called long after this
        // one has returned. It stays in force until the next call replaces it.
        ui::setMessageAnswerer([Answer](const ui::MessageRequest &) { return Answer; });
    }
    // Part of the board's work happens after the call or click that caused it. Ten rounds with 5
    // ms between them also reach work that is queued by earlier queued work, which a single pass
    // would miss.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    // The board is made active and given time to load before it is returned, so callers see filled
    // grids. It may be null, and callers check that before they use it.
    inventory::TfrmConstraintScheduling *openBoard()
    {
        core::CallOpenRoutine(QStringLiteral("ShowConstraintScheduling"), {false});
        inventory::TfrmConstraintScheduling *f = inventory::ConstraintSchedulingScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }
    // Reads the database and not the board's own rows, so a test sees what was really saved. The
    // field name is put into the text because a column cannot be a parameter.
    QDateTime stored(qint64 id, const char *field) const
    {
        return committed(QStringLiteral("select %1 from SCHEDULERESOURCES where SYSUNIQUEID = :ID").arg(QLatin1String(field)),
                         {{QStringLiteral("ID"), id}})
            .toDateTime();
    }
    // The position is needed to find a row on the screen. Reading by row number leaves the current
    // row alone, where locate would move it and with it the utilization and the inquiry panel.
    // Everything is fetched first, as rows not yet loaded would not be counted. The answer is -1
    // when the key is not in the grid.
    static int rowOf(inventory::TfrmConstraintScheduling *f, qint64 id)
    {
        db::DataSet *rows = f->qryScheduledResources_;
        rows->fetchAll();
        for (int r = 0; r < rows->recordCount(); ++r)
            if (rows->valueAt(r, QStringLiteral("SYSUNIQUEID")).toLongLong() == id)
                return r;
        return -1;
    }
    static qint64 currentId(inventory::TfrmConstraintScheduling *f)
    {
        return f->qryScheduledResources_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    }
    // Drags a row of the grid by its first cell and lets go at Target
    // (viewport coordinates of the grid's viewport).
    static void dragRow(inventory::TfrmConstraintScheduling *f, int Row, QWidget *Onto, const QPoint &Target)
    {
        // Qt sends mouse events of a table to its viewport, so the positions have to be in the
        // viewport's coordinates and not in those of the grid with its headers.
        QWidget *grid = f->DBScheduleView->viewport();
        const QPoint from = f->DBScheduleView->visualRect(f->DBScheduleView->model()->index(Row, 1)).center();
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, from);
        // A short move comes first, because a press becomes a drag only after the mouse has
        // travelled a little. The longer move then plays the part of dragging over the target.
        QTest::mouseMove(grid, from + QPoint(0, 12));
        // The grid holds the mouse: the release comes to it wherever it ends.
        const QPoint end = grid->mapFromGlobal(Onto->mapToGlobal(Target));
        // The end point is turned into the grid's own coordinates through the screen position. For
        // a target on another widget it lies outside the grid, which is how the drop on the
        // utilization grid is tried.
        QTest::mouseMove(grid, end);
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, end);
        settle();
    }
    static QPoint cellCentre(inventory::TfrmConstraintScheduling *f, int Row)
    {
        return f->DBScheduleView->visualRect(f->DBScheduleView->model()->index(Row, 1)).center();
    }
    static void tick(ui::TCheckComboBox *List, const QString &Item)
    {
        // The entries may be read only as the list opens, so it has to be shown before the text
        // can be found. Closing it is what ends the choice and applies the filter.
        List->showPopup();
        List->setItemChecked(List->findText(Item), true);
        List->hidePopup();
        settle();
    }
    static void typeFilter(ui::TButtonEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        // Whatever was typed before is selected and so replaced; otherwise a second filter would
        // be added to the end of the first.
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
        Edit->clearFocus();
        // Losing the focus normally ends the edit, but a test window may never really have it.
        // Emitting the signal makes sure that the filter is applied.
        emit Edit->editingFinished();
        settle();
    }
};

TEST_F(SchedulingBoardTest, ARowDraggedOntoAnotherTakesItsStartAndLastsItsHoursOverItsResources)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryScheduledResources_->recordCount(), 4);
    // 8 hours on 2 resources dropped on the row starting Monday 08:00.
    dragRow(f, rowOf(f, 103), f->DBScheduleView->viewport(), cellCentre(f, rowOf(f, 101)));
    // The row takes the target's start, Monday 08:00, and a new end from its own figures: 8 hours
    // on 2 resources are 4 hours, so 12:00. The end at 17:00 on Tuesday is not carried over.
    EXPECT_EQ(stored(103, "SCHEDULETIME"), at(0, 8));
    EXPECT_EQ(stored(103, "SCHEDULEENDTIME"), at(0, 12));
    EXPECT_EQ(currentId(f), 103); // the grid read again, on the dragged row

    // Refused: onto itself, a row without resources, onto the utilization grid.
    dragRow(f, rowOf(f, 102), f->DBScheduleView->viewport(), cellCentre(f, rowOf(f, 102)));
    // Row 104 has no resources, so no end can be worked out and the drop changes nothing. Rows are
    // looked up by key before each drag, because an accepted drop changes a start and may change
    // the order of the grid.
    dragRow(f, rowOf(f, 104), f->DBScheduleView->viewport(), cellCentre(f, rowOf(f, 101)));
    dragRow(f, rowOf(f, 102), f->gridUtilization->viewport(), f->gridUtilization->viewport()->rect().center());
    // Had the drop onto itself been taken, row 102 would keep its start but end at 18:00 on
    // Monday, 6 hours on 2 resources being 3. Checking the end as well as the start is what rules
    // this out.
    EXPECT_EQ(stored(102, "SCHEDULETIME"), at(0, 15));
    EXPECT_EQ(stored(102, "SCHEDULEENDTIME"), at(1, 12));
    EXPECT_EQ(stored(104, "SCHEDULETIME"), at(2, 8));
    EXPECT_EQ(stored(104, "SCHEDULEENDTIME"), at(2, 10));
}

TEST_F(SchedulingBoardTest, UtilizationShowsTheCurrentCodesPeriodsFromTheScheduleStart)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    // The utilization follows the current row, so the row is chosen first and the board given time
    // to catch up before anything is read.
    ASSERT_TRUE(f->qryScheduledResources_->locate(QStringLiteral("SYSUNIQUEID"), 101));
    settle();
    // The board uses the date format of the run's settings, which depends on the machine, so the
    // expected captions are built with the same format and the same fallback.
    QString format = core::run().RunFormatSettings.shortDateFormat;
    if (format.trimmed().isEmpty())
        format = QStringLiteral("dd/MM/yyyy");
    const auto caption = [f](int Column) { return f->gridUtilization->horizontalHeaderItem(Column)->text(); };
    EXPECT_EQ(caption(0), kMonday.toString(format));
    EXPECT_EQ(caption(1), kMonday.addDays(1).toString(format));
    EXPECT_EQ(caption(2), kMonday.addDays(2).toString(format));
    EXPECT_EQ(f->lblUtilizationCode->text(), QStringLiteral("FITTING"));
    ASSERT_NE(f->gridUtilization->item(0, 0), nullptr);
    EXPECT_EQ(f->gridUtilization->item(0, 0)->text(), QStringLiteral("100.00 %")); // as stored, two places
    // The stored colour 255 is shown as pure red: the lowest byte of the number is the red part.
    EXPECT_EQ(f->gridUtilization->item(0, 0)->background().color(), QColor(Qt::red));
    EXPECT_EQ(f->gridUtilization->item(0, 1)->text(), QStringLiteral("50.00 %"));
    EXPECT_EQ(f->gridUtilization->item(0, 1)->background().style(), Qt::NoBrush); // the grid's own colour

    f->cbxTimeScale->setCurrentText(QStringLiteral("Weeks"));
    settle();
    EXPECT_EQ(caption(1), QDate(2025, 3, 10).toString(format));
    EXPECT_EQ(caption(2), QDate(2025, 3, 17).toString(format));
    // The cell has no item at all, rather than "0 %", when the code has no loading row for the
    // scale. The captions still change, as they depend only on the start date and the scale.
    EXPECT_EQ(f->gridUtilization->item(0, 0), nullptr); // no weekly row kept
    // A code without a loading row shows nothing.
    f->cbxTimeScale->setCurrentText(QStringLiteral("Days"));
    ASSERT_TRUE(f->qryScheduledResources_->locate(QStringLiteral("SYSUNIQUEID"), 103));
    settle();
    EXPECT_EQ(f->lblUtilizationCode->text(), QStringLiteral("WELDING"));
    EXPECT_EQ(f->gridUtilization->item(0, 0), nullptr);
}

TEST_F(SchedulingBoardTest, FiltersSayWhenNothingIsLeftAndClearFiltersShowsEverythingAgain)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    f->cbxDepartment->showPopup(); // the departments of the rows, read as it opens
    EXPECT_EQ(f->cbxDepartment->count(), 2);
    f->cbxDepartment->hidePopup();
    settle();
    // AO2 has just one row, 102, which belongs to FITTING and WORKSHOP. The two filters that
    // follow each contradict it, one by department and one by code.
    typeFilter(f->edtOrder, QStringLiteral("AO2"));
    EXPECT_EQ(f->qryScheduledResources_->recordCount(), 1);
    EXPECT_TRUE(f->lblNoRecords->isHidden());

    tick(f->cbxDepartment, QStringLiteral("WELDSHOP"));
    EXPECT_TRUE(f->qryScheduledResources_->isEmpty());
    EXPECT_FALSE(f->lblNoRecords->isHidden());
    // The message names the department when one is ticked. Further down, with the department
    // cleared and only order and code set, an equally empty grid gets the general text.
    EXPECT_EQ(f->lblNoRecords->text(), QStringLiteral("There are no Resources in this Department"));
    // Only the department is cleared. The order filter still stands, so one row comes back and not
    // four.
    f->cbxDepartment->setCheckedText(QString());
    f->cbxDepartment->hidePopup();
    settle();
    EXPECT_EQ(f->qryScheduledResources_->recordCount(), 1);
    tick(f->cbxCode, QStringLiteral("WELDING"));
    EXPECT_EQ(f->lblNoRecords->text(), QStringLiteral("No records were returned for this filter"));
    EXPECT_FALSE(f->lblNoRecords->isHidden());

    f->btnClearFilters->click();
    settle();
    EXPECT_EQ(f->qryScheduledResources_->recordCount(), 4);
    EXPECT_TRUE(f->edtOrder->text().isEmpty());
    EXPECT_TRUE(f->cbxCode->checkedText().isEmpty());
    EXPECT_TRUE(f->lblNoRecords->isHidden());

    // In order mode the orders are closed and the board asks for a filter.
    f->pcSchedule->setCurrentWidget(f->tsGraphical);
    // The graphical page is opened first, as the mode applies to it. Order mode treats "no filter"
    // as "load nothing", so the same button that showed all rows in resource mode now closes the
    // steps and asks for a filter.
    f->cbxMode->setCurrentText(QStringLiteral("Order"));
    settle();
    f->btnClearFilters->click();
    settle();
    EXPECT_FALSE(f->lblNoFilter->isHidden());
    EXPECT_EQ(f->lblNoFilter->text(), QStringLiteral("Please select a filter for Order Mode"));
    EXPECT_FALSE(f->qryScheduleSteps_->isActive());
}

// The order mode: steps 601 (Weld) and 602 (Fit) of AO1, 603 of AO2.
class SchedulingBoardOrdersTest : public SchedulingBoardTest {
protected:
    // Order mode reads orders and steps instead of the scheduled rows, so these are added on top
    // of the base schedule. AO1's second step starts when the first ends, and AO2's step when AO1
    // is finished.
    void SetUp() override
    {
        SchedulingBoardTest::SetUp();
        order(501, "AO1");
        order(502, "AO2");
        step(601, 501, "AO1", 1, "Weld", at(0, 8), at(0, 14));
        step(602, 501, "AO1", 2, "Fit", at(0, 14), at(1, 10));
        step(603, 502, "AO2", 1, "Fit", at(1, 10), at(1, 16));
    }
    // The key is stored as the schedule sequence too, so a higher id also means a later place in
    // the schedule.
    void order(qint64 id, const char *number)
    {
        exec(QStringLiteral("insert into SCHEDULEORDERS (SYSUNIQUEID, ASSEMBLYORJOB, ORDERNUMBER, ORDERDESCRIPTION, "
                            "SCHEDULESEQ) values (:ID, 'Assembly Order', :O, 'FRAME', :ID)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(number)}});
    }
    // The second argument is the key of the SCHEDULEORDERS row, which must be added first; the
    // number only repeats it in readable form. The name doubles as the description, and the start
    // is also the step's start date.
    void step(qint64 id, qint64 order, const char *number, int seq, const char *name, const QDateTime &start,
              const QDateTime &end)
    {
        exec(QStringLiteral("insert into SCHEDULESTEPS (SYSUNIQUEID, SCHEDULEORDERID, ORDERNUMBER, STEPSEQUENCE, "
                            "STEPNAME, STEPDESCRIPTION, STARTSCHEDULETIME, LASTSCHEDULETIME, STEPSTARTDATE) "
                            "values (:ID, :OID, :O, :SEQ, :N, :N, :ST, :EN, :ST)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("OID"), order}, {QStringLiteral("O"), QLatin1String(number)},
              {QStringLiteral("SEQ"), seq}, {QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("ST"), start}, {QStringLiteral("EN"), end}});
    }
    // A step without links holds null, which comes back as an empty string, so the tests can ask
    // isEmpty() for "no link written".
    QString links(qint64 id) const
    {
        return committed(QStringLiteral("select STEPLINKS from SCHEDULESTEPS where SYSUNIQUEID = :ID"),
                         {{QStringLiteral("ID"), id}})
            .toString();
    }
};

TEST_F(SchedulingBoardOrdersTest, OrderModeLoadsNothingWithoutAFilterAndLinksTheStepsOnce)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    f->pcSchedule->setCurrentWidget(f->tsGraphical);
    settle();
    EXPECT_FALSE(f->barView->isHidden());
    EXPECT_EQ(f->Scheduler->view(), ui::SchedulerView::Gantt);
    EXPECT_EQ(f->Scheduler->events().size(), 4); // the rows, by labour code
    // Changing the mode alone must neither read nor write: no step is loaded, and the links stay
    // empty in the database until a filter is given.
    f->cbxMode->setCurrentText(QStringLiteral("Order"));
    settle();
    EXPECT_FALSE(f->lblNoFilter->isHidden());
    EXPECT_EQ(f->lblNoFilter->text(), QStringLiteral("Please select a filter for Order Mode"));
    EXPECT_TRUE(f->Scheduler->events().isEmpty());
    EXPECT_FALSE(f->qryScheduleSteps_->isActive());
    EXPECT_TRUE(links(601).isEmpty());

    typeFilter(f->edtOrder, QStringLiteral("AO1"));
    EXPECT_TRUE(f->lblNoFilter->isHidden());
    ASSERT_EQ(f->Scheduler->events().size(), 2);
    // Two steps but one line: in order mode the order is the resource and its steps are the events
    // on it, whereas the resource mode above drew one event for each row.
    EXPECT_EQ(f->Scheduler->resources().size(), 1);
    // Written into the steps: each leads to the next in step order.
    EXPECT_EQ(links(601), QStringLiteral("FS:602"));
    EXPECT_TRUE(links(602).isEmpty()); // the order's last step
    EXPECT_TRUE(links(603).isEmpty()); // not loaded
    const auto drawn = f->Scheduler->drawnLinks();
    ASSERT_EQ(drawn.size(), 1);
    // Drawn links hold positions in the list of events, not keys. They are turned into keys here,
    // as the order of the events is not part of the rule.
    EXPECT_EQ(f->Scheduler->events().at(drawn[0].from).key.toLongLong(), 601);
    EXPECT_EQ(f->Scheduler->events().at(drawn[0].to).key.toLongLong(), 602);

    // Once per board: loaded again, the stored links are taken as they are.
    exec(QStringLiteral("update SCHEDULESTEPS set STEPLINKS = null"));
    // Going to AO2 and back forces AO1's steps to be loaded a second time. The links stay empty
    // although they were just wiped, so linking happens on the first load only and does not
    // overwrite what was changed later.
    typeFilter(f->edtOrder, QStringLiteral("AO2"));
    typeFilter(f->edtOrder, QStringLiteral("AO1"));
    EXPECT_TRUE(links(601).isEmpty());

    // Back on the grid with a filter set, the board is in resource mode.
    f->pcSchedule->setCurrentWidget(f->tsSchedule);
    settle();
    // The order filter still holds AO1 at this point. Leaving the graphical page resets the mode,
    // since the grid of rows knows only resources.
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Resource"));
    EXPECT_EQ(f->Mode(), inventory::TfrmConstraintScheduling::TMode::Resource);
    EXPECT_TRUE(f->barView->isHidden());
}

TEST_F(SchedulingBoardTest, TheGraphicalSettingsAreKeptAndTheTimeLineUnitsHonoured)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    f->pcSchedule->setCurrentWidget(f->tsGraphical);
    settle();
    // The unit is chosen while the Gantt is shown and the view changed afterwards, so the week is
    // kept under the Gantt's name and not under the time line's.
    f->findChild<QAction *>(QStringLiteral("mnuMajorWeek"))->trigger();
    f->findChild<QAction *>(QStringLiteral("mnuTimeLine"))->trigger();
    ASSERT_EQ(f->Scheduler->resources().size(), 2);
    // The scheduler knows its resources by the key of the labour code. SetUp draws that key from a
    // sequence, so it has to be looked up.
    f->Scheduler->setResourceVisible(f->Scheduler->resourceIndexOf(
                                         committed(QStringLiteral("select SYSUNIQUEID from LABOURMASTER where LABOURCODE = 'WELDING'"))),
                                     false);
    // Leaving the graphical page is what saves the settings; there is no button to press. A hidden
    // resource is written with 0 and not left out, so it can be told from one that is new.
    f->pcSchedule->setCurrentWidget(f->tsSchedule);
    settle();
    const QString stored = QString::fromUtf8(
        committed(QStringLiteral("select CONSTRAINTLAYOUT from USERMASTER where USERNAME = 'ADMIN'")).toByteArray());
    EXPECT_TRUE(stored.contains(QStringLiteral("Resource_FITTING=1\r\nResource_WELDING=0"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("GanttMajorUnit=1")));
    EXPECT_TRUE(stored.contains(QStringLiteral("SelectedView=mnuTimeLine")));

    // Read back on entering, with the time line's own units where kept.
    f->ApplyViewSettings(QStringLiteral("GanttMajorUnit=0\r\nTimeLineMajorUnit=2\r\nTimeLineMinorUnit=1\r\n"
                                        "SelectedView=mnuTimeLine"));
    EXPECT_EQ(f->Scheduler->view(), ui::SchedulerView::TimeLine);
    // Index 2 is Month in the major list, and 1 is Day in the minor list, where the major list has
    // Day at 0. The Gantt's own unit in the same text, 0, is ignored while the time line is the
    // view.
    EXPECT_EQ(f->Scheduler->majorUnit(), ui::SchedulerUnit::Month);
    EXPECT_EQ(f->Scheduler->minorUnit(), ui::SchedulerUnit::Day);
    f->ApplyViewSettings(QStringLiteral("GanttMajorUnit=0\r\nTimeLineMajorUnit=2\r\nSelectedView=mnuGantt"));
    // The same kept time line unit is present here, but the selected view is the Gantt, so the
    // Gantt's unit counts: 0, a day.
    EXPECT_EQ(f->Scheduler->majorUnit(), ui::SchedulerUnit::Day);
    EXPECT_TRUE(f->findChild<QAction *>(QStringLiteral("mnuGantt"))->isChecked());
}

TEST_F(SchedulingBoardTest, SavingAChangedScheduleFixedReloadsTheGridOnTheSameRow)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *rows = f->qryScheduledResources_;
    // A row another workstation added meanwhile shows only after a reload.
    row(105, "AO9", "Paint", 1, "FITTING", "WORKSHOP", at(3, 8), at(3, 9), 1, 1);
    ASSERT_TRUE(rows->locate(QStringLiteral("SYSUNIQUEID"), 102));
    EXPECT_FALSE(f->btnSave->isEnabled());
    // Typing into the cell, and not setting the field, goes the way a user does and checks that an
    // edit enables the Save button.
    typeIntoCell(f->DBScheduleView, rows->recNo(), columnOf(f->DBScheduleView, QStringLiteral("SCHEDULEHOURS")),
                 QStringLiteral("7"));
    EXPECT_TRUE(f->btnSave->isEnabled());
    f->btnSave->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select SCHEDULEHOURS from SCHEDULERESOURCES where SYSUNIQUEID = 102")).toDouble(), 7);
    // Row 105 is in the database but not in the grid, which shows that changing only the hours
    // saves without reading everything again.
    EXPECT_EQ(rowOf(f, 105), -1); // not reloaded

    rows->edit();
    // Whether a booking is fixed decides how the schedule is treated, so this change does reload
    // the grid. Row 105 then appears, and 102 must be found again by its key, as its position may
    // have changed.
    rows->fieldByName(QStringLiteral("SCHEDULEFIXED")).setValue(1);
    f->btnSave->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select SCHEDULEFIXED from SCHEDULERESOURCES where SYSUNIQUEID = 102")).toInt(), 1);
    EXPECT_GE(rowOf(f, 105), 0);
    EXPECT_EQ(currentId(f), 102);
}

TEST_F(SchedulingBoardTest, AddCopiesTheCurrentRowWithANewKey)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryScheduledResources_->locate(QStringLiteral("SYSUNIQUEID"), 103));
    f->btnAdd->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULERESOURCES")).toInt(), 5);
    // The copy is recognised by its contents and by a key other than 103. The total of five above
    // makes sure that just one was added.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULERESOURCES where ORDERNUMBER = 'AO1' "
                                       "and LABOURCODE = 'WELDING' and SCHEDULEHOURS = 8 and SYSUNIQUEID <> 103"))
                  .toInt(),
              1);
    EXPECT_EQ(f->qryScheduledResources_->recordCount(), 5);
    // The board has to reload to show the copy, yet it stays on the row that was copied and does
    // not jump to the new one.
    EXPECT_EQ(currentId(f), 103);
}

TEST_F(SchedulingBoardTest, FirmOnYesStoresTheWorkingScheduleAsFirmAndClosesTheBoard)
{
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    // No is tried first, on the same board: the question is asked, nothing is written, and the
    // board stays open for the second attempt.
    answer(ui::mrNo);
    f->btnFirm->click();
    settle();
    ASSERT_NE(inventory::ConstraintSchedulingScreen(), nullptr);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMRESOURCES")).toInt(), 0);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to Firm up on this Schedule – overriding the previous "
                                                "Firm Schedule"));
    answer(ui::mrYes);
    f->btnFirm->click();
    settle();
    // The board may be deleted later, through a posted event. Sending these events here makes sure
    // that the pointer checked next is already null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(inventory::ConstraintSchedulingScreen(), nullptr);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMRESOURCES")).toInt(), 4);
    // The join finds four rows only if keys, times and labour codes were carried over unchanged,
    // which the count alone would not show.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULERESOURCES s join FIRMRESOURCES r "
                                       "on r.SYSUNIQUEID = s.SYSUNIQUEID and r.SCHEDULETIME = s.SCHEDULETIME "
                                       "and r.SCHEDULEENDTIME = s.SCHEDULEENDTIME and r.LABOURCODE = s.LABOURCODE"))
                  .toInt(),
              4);
}

TEST_F(SchedulingBoardTest, TheChartSumsTheHoursStartingEachDayBesideItsCapacity)
{
    // Two FITTING rows both starting Monday; nothing else scheduled.
    exec(QStringLiteral("delete from SCHEDULERESOURCES where LABOURCODE = 'WELDING'"));
    // Row 102 runs from Monday 15:00 to Tuesday 12:00. The chart puts hours on the day a row
    // starts, so its 6 hours belong to Monday as a whole and are not split at midnight.
    exec(QStringLiteral("update SCHEDULERESOURCES set SCHEDULETIME = :T, SCHEDULEENDTIME = :E where SYSUNIQUEID = 102"),
         {{QStringLiteral("T"), at(0, 15)}, {QStringLiteral("E"), at(1, 12)}});
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    f->pcSchedule->setCurrentWidget(f->tsLoading);
    settle();
    f->Chart->cbxDataGroup->setCurrentText(QStringLiteral("ScheduleDate"));
    const QString monday = kMonday.toString(Qt::ISODate), tuesday = kMonday.addDays(1).toString(Qt::ISODate);
    ASSERT_TRUE(f->Chart->categories().contains(monday)) << f->Chart->categories().join(QLatin1Char(',')).toStdString();
    // 6 + 6 = 12 hours on Monday. Tuesday stays at 0 although row 102 is still running then.
    EXPECT_EQ(f->Chart->loadingOf(monday), 12);
    EXPECT_EQ(f->Chart->loadingOf(tuesday), 0);
    // Only the scheduled code's 8 hours of a working day.
    EXPECT_EQ(f->Chart->capacityOf(monday), 8);
    // The same rows grouped by code give one bar with the same 12 hours; changing the grouping
    // redraws the chart from the choice alone.
    f->Chart->cbxDataGroup->setCurrentText(QStringLiteral("Code"));
    EXPECT_EQ(f->Chart->categories(), QStringList{QStringLiteral("FITTING")});
    EXPECT_EQ(f->Chart->loadingOf(QStringLiteral("FITTING")), 12);
}

TEST_F(SchedulingBoardTest, TheInquiryPanelShowsTheStatementForTheCurrentRowAndRefusesAnyOther)
{
    // The statement is a setting, not part of the program. :SCREENPARAM stands for the key of the
    // current row, so the panel's contents change as the row moves.
    exec(QStringLiteral("update INVREPLENISHMENTRULES set DISPLAYSCHEDULEINQUIRY = 1, SCHEDULERESOURCEINQUIRYSQL = "
                        "'select ORDERNUMBER, STEPORTASK from SCHEDULERESOURCES where SYSUNIQUEID = :SCREENPARAM'"));
    auto *f = openBoard();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->InquiryPanel, nullptr);
    // The board pointer is captured by reference because it is given a new board further down; a
    // copy would still point to the deleted one. An empty answer means the panel is closed.
    const auto shows = [&f](qint64 Id) { // the board is opened twice
        EXPECT_TRUE(f->qryScheduledResources_->locate(QStringLiteral("SYSUNIQUEID"), Id));
        settle();
        return f->InquiryPanel->IsOpen() ? f->InquiryPanel->Grid()->recordModel()->text(0) : QString();
    };
    EXPECT_EQ(shows(103), QStringLiteral("AO1"));
    EXPECT_EQ(shows(102), QStringLiteral("AO2"));
    // The first board is closed so that the second one opens with the changed statement.
    delete f;

    // A statement that writes is never run, and said once however often the row moves.
    exec(QStringLiteral("update INVREPLENISHMENTRULES set SCHEDULERESOURCEINQUIRYSQL = "
                        "'delete from SCHEDULERESOURCES where SYSUNIQUEID = :SCREENPARAM'"));
    // Cleared before the second board opens, so the one message counted below belongs to the
    // refused statement. Both moves are refused, but only the first is reported.
    ui::clearShownMessages();
    f = openBoard();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(shows(103).isEmpty());
    EXPECT_TRUE(shows(102).isEmpty());
    EXPECT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULERESOURCES")).toInt(), 4);
}

} // namespace
