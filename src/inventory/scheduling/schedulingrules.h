#pragma once
// The scheduling board's arithmetic as plain functions, so that it is
// tested without a board: where a dragged row lands, the start dates of the
// utilization periods, and the name=value lines the graphical page keeps
// after the scheduler's own layout.

#include "platform/ui/scheduler.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace inventory {

// --- dragging a row onto another row's start time

// Whether a drop is taken: only on the schedule grid (the utilization grid
// has no start time to give), over a data cell of another row, and only
// while the grid holds more than one row.
bool ScheduleDropAccepted(bool OnScheduleGrid, bool OverDataCell, int RowCount, const QVariant &DraggedKey,
                          const QVariant &TargetKey);

struct TDroppedTimes {
    QDateTime Start, End;
};
// The dragged row starts at the target's start and lasts its hours shared
// out over its resources, in calendar time. Nothing when either time is
// missing, the hours are not a number or the row has no resources (0 or
// empty): such a row stays as it is.
std::optional<TDroppedTimes> DroppedRowTimes(const QDateTime &TargetStart, const QVariant &ScheduleHours,
                                             const QVariant &NoOfResources);

// --- utilization periods

inline constexpr int kUtilizationPeriods = 30;
// Blank values read as the first word of their lists.
QString UtilizationLevel(const QString &Level);         // "Resource" or "Department"
QString UtilizationTimeScale(const QString &TimeScale); // "Days" or "Weeks"
// Period n starts From + n days ("Days") or From + 7 n days (anything else).
QList<QDate> UtilizationPeriodStarts(const QDate &From, const QString &TimeScale, int Count = kUtilizationPeriods);
// The starts as column captions in the date format given ("dd/MM/yyyy" when blank).
QStringList UtilizationPeriodCaptions(const QDate &From, const QString &TimeScale, const QString &DateFormat);
// A cell's text: the percentage as stored, then " %".
QString UtilizationCellText(const QVariant &Percent);

// --- the graphical page's settings lines

struct TSchedulingViewSettings {
    // By labour code, in the order written; true visible.
    QList<QPair<QString, bool>> Resources;
    // Unit indexes as stored (major 0 day to 4 year, minor 0 hour to 3
    // quarter); -1 when no valid line was read.
    int GanttMajorUnit = -1, GanttMinorUnit = -1;
    int TimeLineMajorUnit = -1, TimeLineMinorUnit = -1;
    // The view buttons down ("mnuGantt" ...), known names only.
    QStringList SelectedViews;
};

// The lines in their order (resources, Gantt units, views), joined with
// CR LF; the time-line lines are read, never written.
QString WriteSchedulingViewSettings(const TSchedulingViewSettings &Settings);
// Reads what it can: a line without "=", an unknown name, a unit that is
// not a number in range, a visibility other than "0" or "1" or an unknown
// view is passed over; the marker line and blank lines are skipped; a
// later line of one name wins.
TSchedulingViewSettings ParseSchedulingViewSettings(const QString &Text);

// Unit indexes to the scheduler's units and back (-1 for a unit the list
// does not hold).
std::optional<ui::SchedulerUnit> MajorUnitOfIndex(int Index);
std::optional<ui::SchedulerUnit> MinorUnitOfIndex(int Index);
int IndexOfMajorUnit(ui::SchedulerUnit Unit);
int IndexOfMinorUnit(ui::SchedulerUnit Unit);
// "mnuDays" ... "mnuGantt" and the views they stand for.
std::optional<ui::SchedulerView> ViewOfMenuName(const QString &Name);
QString MenuNameOfView(ui::SchedulerView View);

} // namespace inventory
