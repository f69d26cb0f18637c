#pragma once
// Posting the lines of a job issue batch (JOBISSUES / JOBISSUELINES): each
// line becomes an actual of a job line, or on a task-bill task or a kitset
// line a component issue, the job line or requirement made first when the
// job has none. Each line's rows and its "Updated" are one transaction; the
// batch becomes "Updated" only after its last line. Every job touched is
// held from the database's recalculation while its lines arrive and is
// recalculated once, also when the posting fails.

#include <QString>
#include <QVariant>

namespace jobs {

// The tracking test of the batch's "Item Code" lines: "" when all pass, else
// the message of the first missing attribute, with LineId set to that
// line's SYSUNIQUEID.
QString JobIssueBatchTrackingRefusal(qint64 BatchNo, QVariant &LineId);

// Writes the lines not yet "Updated", then marks the batch "Updated" with
// ISSUEDATE today (and "Approved" when !Approvals). Throws on failure with
// the message for the user ("Cancelled by user" when a pick list was
// closed); the lines before the failing one stay posted.
void PostJobIssueBatchLines(qint64 BatchNo, bool Approvals);

// Recalculates and releases every job a posting left held.
void RecalculateBlockedJobs();

} // namespace jobs
