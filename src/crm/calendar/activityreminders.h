#pragma once
// The reminder rows of calendar events: one ACTIVITYREMINDERS row per
// resource (by RESOURCENAME) of an event (ACTIVITYID, the event's
// SYSUNIQUEID), listed as follow-ups until actioned. The activity calendar
// and "Activity Events" keep them in step with an event's resources after
// each save. Each routine writes in a unit of work of its own.

#include <QString>
#include <QVariant>
#include <functional>

namespace crm {

// The SYSUNIQUEID of the resource of that name (exactly, then in any
// letter case); 0 when there is none.
qint64 GetResourceIdByName(const QString &ResourceName);

// Adds the resource's reminder for the event unless it has one already.
void AddActivityReminder(const QString &ResourceName, qint64 ActivityId);
// Removes the resource's reminder for the event (nothing when it has none).
void DeleteActivityReminder(const QString &ResourceName, qint64 ActivityId);

// After an event is saved: every resource (whatever its status) whose key
// (SYSUNIQUEID) the event holds gets its reminder, every other resource
// loses its reminder for the event. Holds answers from the event's
// ACTIVITYRESOURCEIDS (common::ResourceIDsContain).
void UpdateActivityReminders(qint64 ActivityId, const std::function<bool(const QVariant &ResourceId)> &Holds);

} // namespace crm
