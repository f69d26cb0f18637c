#pragma once
// The rules of the item master that need no window: the checks before an
// item is saved, the values a new item starts with, when a save turns
// container tracking on, and the tracking flags that stock locks.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace items {

// The checks of an item record before it is saved, in their order; the
// message of the first that fails, empty when the record may be saved. The
// duplicate checks (code and bar code against the other items, without
// regard to case) run only for a new item.
QString ItemRecordRefusal(db::DataSet &Entry, bool Inserting);

// The values of an item made from scratch under Code: the company's
// default purchase tax group, introduced today, "Active", "Purchasing",
// class "A", "Supply from Stock", no warranty and no tracking, prices
// rounded to 0.001.
void ApplyNewItemDefaults(db::DataSet &Entry, const QString &Code);

// The save of the record turns container tracking on: for a new item the
// flag that serves as container tracking is set, for an existing one it is
// set now and was not before. False when neither grade nor colour serves.
bool ContainerTrackingTurnedOn(db::DataSet &Entry, bool Inserting);

// The seven tracking flags of an item, in the order the screen shows them.
const QStringList &TrackingFlags();

} // namespace items
