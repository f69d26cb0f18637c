#pragma once
// Services of reporting, inquiries and output that other subsystems call.

#include <QString>
#include <QStringList>

namespace reporting {

// Appends "Warning: " + Text to the main data module's WarningList.
void AddOutputWarning(const QString &Text);
// In queue mode: one timer per active "Interval" output schedule ticked
// for today, with the schedule's INTERVAL in minutes.
void CreateIntervalScheduleTimers();
// The condition on today's weekday column ("and MONDAY=1" ...).
QString GetWeekdayScheduleCondition();
// Prints the lines as plain text on the default printer; on a printing
// error shows "Error Printing text.".
void PrintTextLines(const QStringList &Lines);
// The reports folder: the alternate one of "override.ini", else the
// program folder + "Reports/" (with a trailing separator).
QString GetReportsDirectory();
// True when FieldName is a column of Table (compared ignoring case).
bool FieldExists(const QString &Table, const QString &FieldName);

} // namespace reporting
