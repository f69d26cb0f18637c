#pragma once
// The operations behind every screen's Save, Cancel, Delete and Add: the
// retry question when a save meets a concurrent update, the optional cancel
// confirmation, the delete confirmation, and a refresh that keeps the user's
// place.
//
// SQL datasets commit every post and delete at once, so what a retry or a
// roll-back undoes is only the failed write itself: never work that this
// or another screen has already posted.

#include <QString>

#include <functional>

class QObject;

namespace db {
class DataSet;
}

namespace common {

// Saves the current record. On a concurrent-update conflict asks "Concurrent
// Update Conflict, Do you want to retry posting?" (Yes/No) and retries as
// often as the user says Yes, up to ten times (the eleventh conflict ends
// with a message instead); No ends without an error, the record still
// being edited with the user's values (in an unattended run, where nobody
// answers, the conflict reaches the caller instead). A save whose
// transaction is not active is left in edit the same way. Other errors reach
// the caller. A memory table is posted plainly.
void PostDataSetWithRetry(db::DataSet &DataSet);
// The same question about any save that writes more than one dataset (a
// document's header and lines): Attempt writes, throwing what failed; on a
// concurrent-update conflict the question comes, Undo runs whatever the
// answer, and Yes runs Reread (what is stored now, the user's own changes
// on top) and Attempt again. True once Attempt succeeded; false on No, or
// when the transaction was not active, the user's values kept. Other errors,
// and a conflict in an unattended run, reach the caller.
bool SaveWithConflictRetry(const std::function<void()> &Attempt, const std::function<void()> &Undo,
                           const std::function<void()> &Reread);
// Cancels pending changes; asks "Are you sure you wish to Cancel?" first
// when the company option CANCELCONFIRMATION is on.
void CancelDataSetWithConfirm(db::DataSet &DataSet);
// The question alone: true when a cancel may go on (at once when the
// option is off, else on Yes).
bool CancelConfirmed();
// Deletes the current record after "Are you sure you wish to delete this
// Record?". A failed delete reaches the caller.
void DeleteRecordWithConfirm(db::DataSet &DataSet);
// The moves of a record navigator, in its buttons' order.
enum class RecordMove { First, Prior, Next, Last };
void MoveDataSet(db::DataSet &DataSet, RecordMove Move);
// Saves pending changes, then appends (inserts at the current position,
// after moving to the first record when GoFirst) a new record.
void AppendDataSetRecord(db::DataSet &DataSet);
void InsertDataSetRecord(db::DataSet &DataSet, bool GoFirst);
// Edit state unless the dataset is already editing.
void EnsureDataSetEditing(db::DataSet &DataSet);
// Closes and reopens the dataset. KeepPosition returns to the same record;
// otherwise the first record when its description holds "GoFirst", else the
// last. KeepDisplayLabels keeps the captions of the list dataset
// "qryMaster_" across the reopen. Reserved has no effect.
void RefreshDataSet(db::DataSet &DataSet, bool Reserved, bool KeepPosition, bool KeepDisplayLabels);
// True when an SQL dataset of the form is being edited.
bool FormHasEditingDataSet(const QObject *Form);
// True when the dataset's select would return a row, asked of the server
// without opening the dataset; false when its read transaction is not
// active.
bool DataSetHasRows(db::DataSet &DataSet);

// The display labels of all fields as a comma text of "FIELD;Label" items,
// and back: each item's label goes to the field of that name when the
// dataset has one.
QString GetFieldDisplayLabels(db::DataSet &DataSet);
void ApplyFieldDisplayLabels(db::DataSet &DataSet, const QString &Labels);

} // namespace common
