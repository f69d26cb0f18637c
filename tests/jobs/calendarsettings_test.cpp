// The job calendar's settings lines: the order they are written in, and what
// reading keeps of damaged or hand-edited text.
#include "jobs/calendar/calendarsettings.h"

#include <gtest/gtest.h>

namespace {

// Compares the complete text, so a renamed key, a moved line or a changed separator fails here.
// Lines are joined by CR LF with none after the last one.
TEST(CalendarSettings, LinesAreWrittenInTheirFixedOrder)
{
    jobs::TCalendarViewSettings s;
    s.Employee = true;
    s.WorkTimeOnly = true;
    s.ByCustomer = true;
    s.FilterValue = QStringLiteral("Harbour Marine");
    // One resource writes two lines far apart: its visibility follows the filter value, its index
    // comes after the Gantt line at the very end.
    s.Resources = {{QStringLiteral("Alex Field"), true, 1}, {QStringLiteral("VAN1"), false, 0}};
    s.MajorUnit = 1;
    s.MinorUnit = 0;
    s.StepMinutes = QStringLiteral("30");
    s.HourWidth = QStringLiteral("80");
    s.DayWidth = QStringLiteral("50");
    // An empty width still writes its line, with nothing after the equals sign.
    s.MonthWidth = QString();
    s.QuarterWidth = QStringLiteral("50");
    s.GanttViewActive = true;
    const QStringList expected = {
        "mnuEmployee=1",        "mnuWorkTimeOnly=1",       "mnuWorkDaysOnly=0",      "mnuAsset=0",
        "mnuByCustomer=1",      "mnuByProject=0",          "mnuByJobType=0",         "mnuByJob=0",
        "mnuByDepartment=0",    "FilterValue=Harbour Marine", "Resource_Alex Field=1", "Resource_VAN1=0",
        "TimeLineMajorUnit=1",  "TimeLineMinorUnit=0",     "mnuStepMinutes=30",      "mnusedtHourWidth=80",
        "mnusedtDayWidth=50",   "mnusedtMonthWidth=",      "mnusedtQuarterWidth=50", "GanttViewActive=1",
        "ResourceIndex_Alex Field=1", "ResourceIndex_VAN1=0"};
    EXPECT_EQ(jobs::WriteCalendarSettings(s), expected.join(QStringLiteral("\r\n")));

    // A unit the scale does not list, and a view other than the Gantt
    // view, write no line.
    s.MajorUnit = -1;
    // The search for "TimeLine" below covers both unit keys, so each of them has to be unset.
    s.MinorUnit = -1;
    s.GanttViewActive = false;
    const QString text = jobs::WriteCalendarSettings(s);
    EXPECT_FALSE(text.contains(QLatin1String("TimeLine")));
    EXPECT_FALSE(text.contains(QLatin1String("GanttViewActive")));
}

// Compares the written texts instead of the fields, so a value lost or changed on the way through
// the reader shows up as a differing line.
TEST(CalendarSettings, WhatIsWrittenIsReadBack)
{
    jobs::TCalendarViewSettings s;
    s.Asset = true;
    s.WorkDaysOnly = true;
    s.ByJobType = true;
    // The semicolon must come back as part of the value, not split it.
    s.FilterValue = QStringLiteral("Install;Service");
    s.Resources = {{QStringLiteral("Jo Bench"), false, 2}};
    s.MajorUnit = 4;
    s.MinorUnit = 3;
    s.StepMinutes = QStringLiteral("6");
    s.HourWidth = s.DayWidth = s.MonthWidth = s.QuarterWidth = QStringLiteral("75");
    s.GanttViewActive = true;
    // As the layout column gives it: the marker line first.
    const jobs::TCalendarViewSettings r =
        jobs::ReadCalendarSettings(QStringLiteral("[ADDINFO]\r") + jobs::WriteCalendarSettings(s));
    // The marker line ends in a lone CR while the settings use CR LF, so the reader has to cope
    // with both.
    EXPECT_EQ(jobs::WriteCalendarSettings(r), jobs::WriteCalendarSettings(s));
}

TEST(CalendarSettings, ValuesThatCannotBeAppliedAreLeftOut)
{
    // Each line is read alone, so the other columns also show the values for a missing line: -1
    // for a unit and empty text for the step. Major unit 4 is kept and 7 is not, minor unit 3 is
    // kept and 4 is not; step 15 is kept although 20 is refused.
    const struct {
        const char *line;
        int major, minor;
        const char *step;
    } units[] = {
        {"TimeLineMajorUnit=4", 4, -1, ""},  {"TimeLineMajorUnit=7", -1, -1, ""}, {"TimeLineMajorUnit=-1", -1, -1, ""},
        {"TimeLineMajorUnit=x", -1, -1, ""}, {"TimeLineMinorUnit=3", -1, 3, ""},  {"TimeLineMinorUnit=4", -1, -1, ""},
        {"TimeLineMinorUnit=", -1, -1, ""},  {"mnuStepMinutes=15", -1, -1, "15"}, {"mnuStepMinutes=20", -1, -1, ""},
        {"mnuStepMinutes=abc", -1, -1, ""},
    };
    for (const auto &u : units) {
        const jobs::TCalendarViewSettings s = jobs::ReadCalendarSettings(QLatin1String(u.line));
        EXPECT_EQ(s.MajorUnit, u.major) << u.line;
        EXPECT_EQ(s.MinorUnit, u.minor) << u.line;
        EXPECT_EQ(s.StepMinutes, QLatin1String(u.step)) << u.line;
    }

    // A width of 0, an empty one and a missing line all fall back to 50, while 120 is kept.
    const jobs::TCalendarViewSettings w = jobs::ReadCalendarSettings(
        QStringLiteral("mnusedtHourWidth=0\r\nmnusedtDayWidth=\r\nmnusedtMonthWidth=120"));
    EXPECT_EQ(w.HourWidth, QStringLiteral("50"));
    EXPECT_EQ(w.DayWidth, QStringLiteral("50"));
    EXPECT_EQ(w.MonthWidth, QStringLiteral("120"));
    EXPECT_EQ(w.QuarterWidth, QStringLiteral("50")); // no line at all
}

TEST(CalendarSettings, TogglesAndResourcesAsStored)
{
    // Holds a toggle that is neither 0 nor 1, a resource with visibility but no index, an index
    // beyond any likely list, and a filter value with an equals sign in it, which must be split at
    // the first one only.
    const jobs::TCalendarViewSettings s = jobs::ReadCalendarSettings(QStringLiteral(
        "mnuEmployee=0\r\nmnuAsset=0\r\nmnuByDepartment=1\r\nmnuWorkTimeOnly=yes\r\n"
        "Resource_Alex Field=0\r\nResource_VAN1=1\r\nResourceIndex_VAN1=99\r\nResourceIndex_Jo Bench=x\r\n"
        "FilterValue=A=B"));
    EXPECT_FALSE(s.Employee);
    EXPECT_FALSE(s.Asset);
    EXPECT_TRUE(s.ByDepartment);
    EXPECT_FALSE(s.WorkTimeOnly); // on exactly when "1"
    EXPECT_EQ(s.FilterValue, QStringLiteral("A=B"));
    // A place that is no number moves nothing: that line is left out.
    ASSERT_EQ(s.Resources.size(), 2);
    // Resources come back in the order their names first appear in the text.
    EXPECT_EQ(s.Resources[0].Name, QStringLiteral("Alex Field"));
    EXPECT_EQ(s.Resources[0].Visible, std::optional<bool>(false));
    EXPECT_FALSE(s.Resources[0].Index.has_value());
    EXPECT_EQ(s.Resources[1].Visible, std::optional<bool>(true));
    // The reader keeps 99 as stored; fitting it to the list is left to CalendarResourcePosition.
    EXPECT_EQ(s.Resources[1].Index, std::optional<int>(99));

    // A place past the end becomes the last one, so 99 among 3 gives 2. An empty list gives 0,
    // which is then no valid index.
    EXPECT_EQ(jobs::CalendarResourcePosition(99, 3), 2);
    EXPECT_EQ(jobs::CalendarResourcePosition(1, 3), 1);
    EXPECT_EQ(jobs::CalendarResourcePosition(0, 0), 0);
}

} // namespace
