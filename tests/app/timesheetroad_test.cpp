// The time sheet road of a user on the demonstration company at 1366x768:
// "Timesheets" from the Labour menu, a new batch by "Employee" for Alex
// Field by the times of day, two lines on J1001's WORK task typed into the
// grid (a day from 08:15 to 17:30 and a night from 22:00 to 06:00), the
// stored lines and hours read back, then posted: J1001's labour line and
// its actuals read back.
#include "roadtest.h"

#include "platform/ui/dbcontrols.h"
#include "production/frmtimesheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using production::TfrmTimeSheets;

const QString kTimesheetRoadShots = QStringLiteral("/tmp/timesheetroad");

class TimesheetRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the picture folder is set after it. The variable
        // belongs to the whole process, so it stays set for tests that run later in the same
        // program.
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kTimesheetRoadShots.toUtf8());
    }

    void TearDown() override
    {
        // The pointer is null when the test stopped before the form opened, or when the form has
        // already been deleted, so closing is conditional. The events raised by closing are worked
        // off before the base fixture takes down what the form was using.
        if (sheets)
            sheets->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    // The size check comes before the picture. Names in knownWide are handed to that check; only
    // the picture of the filled lines grid passes one.
    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    // A time typed into its cell's editor, then Enter.
    static void typeTime(ui::TGridDBTableView *View, int Row, const char *Field, const QString &Text)
    {
        // The field name is turned into a column through the view, so the test does not depend on
        // the order of the grid's columns.
        const QModelIndex at = View->model()->index(Row, columnOf(View, QLatin1String(Field)));
        View->setFocus();
        View->setCurrentIndex(at);
        View->edit(at);
        // The editor exists only once edit() has opened the cell. A failed assertion leaves just
        // this function, so the caller has to notice it through ROAD_STEP.
        auto *edit = qobject_cast<ui::TTypedDateTimeEdit *>(View->indexWidget(at));
        ASSERT_NE(edit, nullptr) << Field;
        edit->setFocus();
        // Selecting everything makes the typed time replace what the editor holds instead of being
        // inserted into it.
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A line added and typed into as the user does, then stored.
    void typeLine(const QString &Start, const QString &End)
    {
        sheets->acAdd->trigger();
        settle();
        // Everything below writes into the line that the add action opened, so without an open
        // line the typing would land on some other record.
        ASSERT_TRUE(sheets->qryDetailLines_->isEditing());
        ui::TGridDBTableView *v = sheets->DBViewLines;
        // The record number serves directly as the grid row, with a negative one raised to 0. It
        // is read once for all six cells, so the new line must keep its row until it is saved.
        const int row = std::max(0, sheets->qryDetailLines_->recNo());
        ROAD_STEP(typeIntoCell(v, row, QStringLiteral("ORDERTYPE"), QStringLiteral("Job")));
        settle();
        ROAD_STEP(typeIntoCell(v, row, QStringLiteral("REFERENCENUMBER"), QStringLiteral("J1001")));
        settle();
        ROAD_STEP(typeIntoCell(v, row, QStringLiteral("TASKORSTEPNAME"), QStringLiteral("WORK")));
        settle();
        ROAD_STEP(typeIntoCell(v, row, QStringLiteral("LABOURCODE"), QStringLiteral("FITTING")));
        settle();
        ROAD_STEP(typeTime(v, row, "DAYSTARTTIME", Start));
        settle();
        ROAD_STEP(typeTime(v, row, "DAYENDTIME", End));
        settle();
        sheets->acSave->trigger();
        settle();
        // Leaving the edit state is the sign that the line was stored. If it stays open, the
        // messages shown so far are printed with the failure.
        ASSERT_FALSE(sheets->qryDetailLines_->isEditing()) << shownSince(0).toStdString();
    }

    QPointer<TfrmTimeSheets> sheets;
};

// The steps build on one another: the batch number read after the new batch is stored selects the
// rows in the later queries, and posting needs both typed lines.
TEST_F(TimesheetRoadTest, AnEmployeesHoursAreEnteredByTheTimesOfDay)
{
    sheets = openFromMenu<TfrmTimeSheets>(main->LabourMenu, QStringLiteral("acTimesheets"), QStringLiteral("Timesheets"));
    ASSERT_TRUE(sheets);
    looked(sheets, QStringLiteral("01-list"));
    // The demonstration company's own sheet waits to be posted.
    EXPECT_EQ(rows(QStringLiteral("select TIMESHEETSTATUS, ENTRYSTYLE, ENTRYSELECTION, (select count(*) from "
                                  "TIMESHEETLINES L where L.TIMESHEETBATCHNO = B.TIMESHEETBATCHNO) from TIMESHEETS B "
                                  "where TIMESHEETREFERENCE = 'Alex Field this week'")),
              QStringLiteral("InProgress|Employee|Alex Field|2"));
    // Counted before adding, so the later check works however many sheets the database already
    // holds.
    const QString before = rows(QStringLiteral("select count(*) from TIMESHEETS"));

    sheets->acAdd->trigger();
    settle();
    ROAD_STEP(choose(sheets->findChild<QComboBox *>(QStringLiteral("cbxEntryStyle")), QStringLiteral("Employee")));
    ROAD_STEP(type(editor(sheets, "edtEntrySelection"), QStringLiteral("Alex Field")));
    ROAD_STEP(type(editor(sheets, "edtReference"), QStringLiteral("Slipway week")));
    auto *times = sheets->findChild<QCheckBox *>(QStringLiteral("chkUseTimeOfDay"));
    ASSERT_TRUE(times);
    // Space flips the box, so it is pressed only when the box is clear; otherwise it would switch
    // the times of day off.
    if (!times->isChecked()) {
        times->setFocus();
        QTest::keyClick(times, Qt::Key_Space);
        settle();
    }
    looked(sheets, QStringLiteral("02-new-batch"));
    // No save is triggered here: moving to the lines page has to store the batch, and staying on
    // the old page counts as failure.
    sheets->pcMaster->setCurrentWidget(sheets->tsLines);
    settle();
    ASSERT_EQ(sheets->pcMaster->currentWidget(), sheets->tsLines) << "the new batch was not stored";
    // The highest number is taken as the new batch, which holds while numbers rise and nothing
    // else adds sheets. The count of one more backs this up.
    const QString batch = rows(QStringLiteral("select max(TIMESHEETBATCHNO) from TIMESHEETS"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from TIMESHEETS")).toInt(), before.toInt() + 1);
    EXPECT_EQ(sheets->qryDetailLines_->recordCount(), 0) << "the new batch shows lines of another";

    // 08:15 to 17:30 is 9 hours 15 minutes, expected as 9.25.
    ROAD_STEP(typeLine(QStringLiteral("08:15"), QStringLiteral("17:30")));
    EXPECT_EQ(sheets->qryDetailLines_->recordCount(), 1);
    // The end is earlier than the start, so the line runs past midnight: 2 hours before it and 6
    // after give 8.00, not a negative figure.
    ROAD_STEP(typeLine(QStringLiteral("22:00"), QStringLiteral("06:00")));
    EXPECT_EQ(sheets->qryDetailLines_->recordCount(), 2);
    looked(sheets, QStringLiteral("03-lines"), {QStringLiteral("DBViewLines")});
    EXPECT_EQ(rows(QStringLiteral("select EMPLOYEENAME, ORDERTYPE, REFERENCENUMBER, TASKORSTEPNAME, LABOURCODE, "
                                  "cast(HOURSWORKED as numeric(6,2)) from TIMESHEETLINES where TIMESHEETBATCHNO = %1 "
                                  "order by SYSUNIQUEID")
                       .arg(batch)),
              QStringLiteral("Alex Field|Job|J1001|WORK|FITTING|9.25;Alex Field|Job|J1001|WORK|FITTING|8.00"));
    // The batch's own total must be the sum of its lines, 9.25 + 8.00 = 17.25.
    EXPECT_EQ(rows(QStringLiteral("select cast(TIMESHEETTOTALHOURS as numeric(6,2)), ENTRYSTYLE, TIMESHEETSTATUS from "
                                  "TIMESHEETS where TIMESHEETBATCHNO = %1")
                       .arg(batch)),
              QStringLiteral("17.25|Employee|InProgress"));

    sheets->pcMaster->setCurrentWidget(sheets->tsDetail);
    settle();
    // The totals the database keeps show on the batch once its lines are in.
    auto *total = qobject_cast<QLineEdit *>(editor(sheets, "edtTotalHours"));
    ASSERT_TRUE(total);
    // An exact comparison works because 17.25 has an exact binary form. Text that is not a number
    // converts to 0 and fails.
    EXPECT_EQ(total->text().toDouble(), 17.25) << total->text().toStdString();
    looked(sheets, QStringLiteral("04-detail"));
    ASSERT_TRUE(sheets->btnPost->isEnabled());
    const QString actualsBefore = rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'"));
    // Only messages after this mark are compared, and the whole list must match, so an extra
    // warning fails the test too.
    const int mark = messageMark();
    sheets->btnPost->click();
    settle();
    EXPECT_EQ(messagesSince(mark), (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                                QStringLiteral("Posting is complete")}))
        << shownSince(mark).toStdString();
    looked(sheets, QStringLiteral("05-posted"));
    // J1001's FITTING line on WORK takes both lines at Alex Field's 40.00.
    EXPECT_EQ(rows(QStringLiteral("select L.LINECODE, L.TASKNAME, cast(A.ACTUALQTY as numeric(6,2)), "
                                  "cast(A.ACTUALUNITCOST as numeric(9,2)), A.ISSUESOURCE, A.EMPLOYEENAME from "
                                  "JOBLINESACTUALS A join JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where "
                                  "A.RECEIPTNUMBER = %1 order by A.SYSUNIQUEID")
                       .arg(batch)),
              QStringLiteral("FITTING|WORK|9.25|40.00|Timesheet|Alex Field;FITTING|WORK|8.00|40.00|Timesheet|Alex Field"));
    // Counting over the whole job also catches surplus rows that carry another receipt number.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'")).toInt(),
              actualsBefore.toInt() + 2);
    // The inner count shows that both lines were marked as well as the batch itself.
    EXPECT_EQ(rows(QStringLiteral("select TIMESHEETSTATUS, APPROVALSTATUS, (select count(*) from TIMESHEETLINES L "
                                  "where L.TIMESHEETBATCHNO = B.TIMESHEETBATCHNO and L.LINESTATUS = 'Updated') from "
                                  "TIMESHEETS B where TIMESHEETBATCHNO = %1")
                       .arg(batch)),
              QStringLiteral("Updated|Approved|2"));
    EXPECT_FALSE(sheets->btnPost->isEnabled());
}

} // namespace
