#pragma once
// Lists of scheduler resource ids held in one column (a task's
// CALENDARRESOURCEID, an activity's ACTIVITYRESOURCEIDS): the ids as decimal
// text joined by "," ("101,205"), one id alone as itself ("101"), and null
// for none. The routines take the stored value and give the value to store.

#include <QVariant>

namespace common {

// Whether Stored holds Id; Id may itself be a list, and then any of its ids
// counts. A null or empty id is held nowhere.
bool ResourceIDsContain(const QVariant &Id, const QVariant &Stored);
// Stored with Id appended; unchanged when it holds Id already or Id is 0.
QVariant AddSchedulerResourceID(qint64 Id, const QVariant &Stored);
// Stored without Id, the other ids in their order; null once the last id
// goes; unchanged when it does not hold Id.
QVariant RemoveSchedulerResourceID(qint64 Id, const QVariant &Stored);

} // namespace common
