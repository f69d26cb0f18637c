#pragma once
// Posting a time sheet batch as labour on job and assembly orders. Each due
// line is written in one transaction together with its "Updated" and the
// key of the row it made, so a posting stopped part-way leaves every line
// either whole or untouched and posting again skips exactly what was
// written. The batch becomes "Updated" only after its last line.

#include <QString>

namespace production {

inline const QString kPostingTimesheetEntries = QStringLiteral("Posting Timesheet Entries...");

// Interpretation on: the totals check; "" when it passes, else
// "The Interpreted Hours plus Break Hours are required to match the Total Hours for the Batch".
QString TimesheetTotalsRefusal(int BatchNo, bool Interpretation);

// The open-orders check of the lines not "Updated": "" or the whole warning text.
QString TimesheetClosedOrdersWarning(int BatchNo);

// Writes every due line with the progress "Posting Timesheet Entries...":
// each line's rows, its SOURCESYSUNIQUEID and LINESTATUS "Updated" in ONE
// transaction; then the batch "Updated", TIMESHEETDATE today, and
// "Approved" when !Approvals. Throws on failure (the message for the user;
// "Cancelled by user" when a pick list was closed); the lines written so far
// stay and the batch stays "InProgress".
void PostTimesheetBatch(int BatchNo, bool Interpretation, bool Approvals);

} // namespace production
