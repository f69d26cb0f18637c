// The assignment loading view: GENERATE_ASSIGNMENTLOADING over a small
// week worked by hand (two workshop employees on an eight-hour day), and
// the view as a planner opens it: run once per opening, its periods
// captioned from today, its cells coloured from what the database stored.
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "service/frmassignmentloading.h"

#include <QComboBox>
#include <QLabel>

namespace {

using service::TfrmAssignmentLoading;

class AssignmentLoadingTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // Every day worked 08:00-12:00 and 13:00-17:00: eight hours.
        QStringList sets;
        for (const char *day : {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"})
            sets << QStringLiteral("WORK%1 = 1, MORNINGSTART%1 = '08:00', MORNINGFINISH%1 = '12:00', "
                                   "AFTERNOONSTART%1 = '13:00', AFTERNOONFINISH%1 = '17:00'")
                        .arg(QLatin1String(day));
        exec(QStringLiteral("update WORKTIMES set ") + sets.join(QStringLiteral(", ")));
        exec("delete from WORKHOLIDAYS");
        exec("delete from ASSIGNMENTRESOURCES");
        for (const char *name : {"Ann Loader", "Ben Loader"})
            exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, "
                                "DEPARTMENTCODE, EMPLOYEEPOSITION, CALENDARORDER, SYSUNIQUEID) values ('%1', "
                                "'Employee', 'Active', 'LOADWORKS', 'Loader', 1, gen_id(SYSUNIQUEID, 1))")
                     .arg(QLatin1String(name)));
    }

    // A bar of the resource from day+start hours to day+finish hours after today's midnight.
    void book(const char *resource, double from, double to, bool blocked = false)
    {
        exec(QStringLiteral("insert into ASSIGNMENTRESOURCES (RESOURCETYPE, RESOURCENAME, RESOURCESTARTTIME, "
                            "RESOURCEFINISHTIME, CALENDARRESOURCEID, BLOCKEDFLAG, SYSUNIQUEID) select 'Employee', "
                            "RESOURCENAME, dateadd(%2 minute to cast(current_date as timestamp)), "
                            "dateadd(%3 minute to cast(current_date as timestamp)), SYSUNIQUEID, %4, "
                            "gen_id(SYSUNIQUEID, 1) from RESOURCEMASTER where RESOURCENAME = '%1'")
                 .arg(QLatin1String(resource))
                 .arg(qRound(from * 60))
                 .arg(qRound(to * 60))
                 .arg(blocked ? 1 : 0));
    }

    // The first four periods' text and colour ("-" for empty) of a row.
    QString periods(const char *level, const char *scale, const char *name)
    {
        QStringList cells;
        for (int k = 1; k <= 4; ++k)
            cells << committed(QStringLiteral("select coalesce(PERIOD%1VALUES, '-') || ' ' || coalesce(PERIOD%1COLOUR, "
                                              "'-') from ASSIGNMENTLOADING where RESOURCELEVEL = '%2' and TIMESCALE = "
                                              "'%3' and RESOURCENAME = '%4'")
                                   .arg(k)
                                   .arg(QLatin1String(level), QLatin1String(scale), QLatin1String(name)))
                         .toString();
        return cells.join(QStringLiteral(" | "));
    }
};

TEST_F(AssignmentLoadingTest, BookedOverWorkingHoursColouredByHowFull)
{
    book("Ann Loader", 8, 12);           // today: 4 of 8, half: green
    book("Ann Loader", 24 + 8, 24 + 17); // tomorrow: 9 of 8: red
    book("Ann Loader", 48 + 8, 48 + 15); // day 3: 7 of 8, 87.5 %: orange
    book("Ann Loader", 72 + 8, 72 + 17, true); // day 4 blocked: not booked
    book("Ben Loader", 22, 26);          // across midnight: 2 hours each day
    exec("execute procedure GENERATE_ASSIGNMENTLOADING");

    const char *green = "65280", *orange = "42495", *red = "255";
    EXPECT_EQ(periods("Resource", "Days", "Ann Loader"),
              QStringLiteral("4.00 / 8.00 %1 | 9.00 / 8.00 %2 | 7.00 / 8.00 %3 | - -").arg(green, red, orange));
    EXPECT_EQ(periods("Resource", "Days", "Ben Loader"),
              QStringLiteral("2.00 / 8.00 %1 | 2.00 / 8.00 %1 | - - | - -").arg(green));
    // A week: 4 + 9 + 7 of 7 x 8 hours.
    EXPECT_EQ(periods("Resource", "Weeks", "Ann Loader"), QStringLiteral("20.00 / 56.00 %1 | - - | - - | - -").arg(green));
    // The department: both employees' hours over twice the day; 11 of 16 is still green.
    EXPECT_EQ(periods("Department", "Days", "LOADWORKS"),
              QStringLiteral("6.00 / 16.00 %1 | 11.00 / 16.00 %1 | 7.00 / 16.00 %1 | - -").arg(green));
    EXPECT_EQ(committed("select RESOURCETYPE || '|' || DEPARTMENTCODE from ASSIGNMENTLOADING where RESOURCELEVEL = "
                        "'Department' and TIMESCALE = 'Weeks' and RESOURCENAME = 'LOADWORKS'")
                  .toString(),
              "Department|LOADWORKS");
    // Rows in calendar order then name, each level and length once.
    EXPECT_EQ(committed("select list(RESOURCENAME) from (select RESOURCENAME from ASSIGNMENTLOADING where "
                        "RESOURCELEVEL = 'Resource' and TIMESCALE = 'Days' and RESOURCENAME like '% Loader' "
                        "order by SYSUNIQUEID)")
                  .toString(),
              "Ann Loader,Ben Loader");
    // Run again, the table holds one set, not two.
    exec("execute procedure GENERATE_ASSIGNMENTLOADING");
    EXPECT_EQ(count("select count(*) from ASSIGNMENTLOADING where RESOURCENAME = 'Ann Loader'"), 2);
}

TEST_F(AssignmentLoadingTest, OpenedTwiceRunsOnceCaptionsFromTodayAndColoursOnlyStoredCells)
{
    book("Ann Loader", 8, 12);
    refreshReads();
    auto *f = openFromAction<TfrmAssignmentLoading>("acAssignmentLoading");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Assignment Loading");
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(f->lblSPRun->text().startsWith("Last Run: "));
    const QString firstRun = f->lblSPRun->text();
    EXPECT_EQ(f->cbxResourceLevel->currentText(), "Resource");
    EXPECT_EQ(f->cbxPeriodLength->currentText(), "Days");

    // A second opening only brings it forward: a row put in since stays, as does the time.
    exec("insert into ASSIGNMENTLOADING (RESOURCELEVEL, TIMESCALE, RESOURCENAME, SYSUNIQUEID) "
         "values ('Resource', 'Days', 'MARKER', gen_id(SYSUNIQUEID, 1))");
    QTest::qWait(1100);
    EXPECT_EQ(openFromAction<TfrmAssignmentLoading>("acAssignmentLoading"), f);
    EXPECT_EQ(count("select count(*) from ASSIGNMENTLOADING where RESOURCENAME = 'MARKER'"), 1);
    EXPECT_EQ(f->lblSPRun->text(), firstRun);

    const QString format = core::run().RunFormatSettings.shortDateFormat;
    const QDate today = QDate::currentDate();
    ui::TGridDBTableView *view = f->DBLoadingView;
    auto caption = [view](int k) {
        return view->columnByFieldName(QStringLiteral("PERIOD%1VALUES").arg(k))->caption();
    };
    EXPECT_EQ(caption(1), today.toString(format));
    EXPECT_EQ(caption(2), today.addDays(1).toString(format));
    EXPECT_EQ(caption(30), today.addDays(29).toString(format));
    f->cbxPeriodLength->setCurrentText("Weeks");
    settle();
    EXPECT_EQ(caption(1), today.toString(format));
    EXPECT_EQ(caption(2), today.addDays(7).toString(format));
    EXPECT_EQ(caption(30), today.addDays(7 * 29).toString(format));

    // Ann's first week is coloured, her empty third week has the grid's own background.
    int ann = -1;
    for (int r = 0; r < view->dataModel()->rowCount(); ++r)
        if (view->dataModel()->text(r, columnOf(view, "RESOURCENAME")) == "Ann Loader")
            ann = r;
    ASSERT_GE(ann, 0);
    const QModelIndex first = view->model()->index(ann, columnOf(view, "PERIOD1VALUES"));
    const QModelIndex third = view->model()->index(ann, columnOf(view, "PERIOD3VALUES"));
    EXPECT_EQ(view->model()->data(first).toString(), "4.00 / 56.00");
    EXPECT_EQ(view->model()->data(first, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_FALSE(view->model()->data(third, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(view->model()->flags(first) & Qt::ItemIsEditable);
}

TEST_F(AssignmentLoadingTest, StoredColourNumbersAreRedInTheLowByte)
{
    EXPECT_FALSE(service::LoadingCellColour(QVariant()).isValid());
    EXPECT_FALSE(service::LoadingCellColour(QString()).isValid());
    EXPECT_EQ(service::LoadingCellColour(255), QColor(255, 0, 0));
    EXPECT_EQ(service::LoadingCellColour(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(service::LoadingCellColour(42495), QColor(255, 165, 0));
    EXPECT_EQ(service::LoadingCellColour(QStringLiteral("abc")), QColor(0, 0, 0));
}

} // namespace
