#pragma once
// The job calendar's view settings as text: name=value lines kept after the
// scheduler's own layout in USERMASTER.JOBSCHEDULELAYOUT. Writing takes a
// plain struct and puts the lines in their fixed order; reading gives the
// same struct back with every value that cannot be applied left out, so
// that a damaged or hand-edited text never indexes past a list. Plain
// functions, so the text is tested without a calendar.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace jobs {

// One resource as the settings keep it; a value missing from the text is
// left unset and the resource keeps its state.
struct TCalendarResourceSetting {
    QString Name;
    std::optional<bool> Visible;
    std::optional<int> Index; // its position among the resources
};

struct TCalendarViewSettings {
    bool Employee = false, WorkTimeOnly = false, WorkDaysOnly = false, Asset = false;
    bool ByCustomer = false, ByProject = false, ByJobType = false, ByJob = false, ByDepartment = false;
    QString FilterValue;
    QList<TCalendarResourceSetting> Resources;
    // The time line's units by index (Day, Week, Month, Quarter, Year and
    // Hour, Day, Month, Quarter); -1 when not written or not usable.
    int MajorUnit = -1, MinorUnit = -1;
    // One of CalendarTimeSteps(); blank when not written or not usable.
    QString StepMinutes;
    // As typed when written; read back as shown, "50" for blank or "0".
    QString HourWidth, DayWidth, MonthWidth, QuarterWidth;
    bool GanttViewActive = false;
};

// The time steps offered, in minutes.
QStringList CalendarTimeSteps();

// The lines in their order, joined with CR LF.
QString WriteCalendarSettings(const TCalendarViewSettings &Settings);
// The settings of the text (lines without "=" such as the "[ADDINFO]"
// marker skipped, a later line of one name winning).
TCalendarViewSettings ReadCalendarSettings(const QString &Text);

// The place a resource stored at Index takes among Count resources: the
// last one when the stored place is beyond the end.
int CalendarResourcePosition(int Index, int Count);

} // namespace jobs
