#include "datasetops.h"

#include "common/commonsettings.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QObject>

namespace common {

namespace {

const QString kConflictQuestion = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");
// How often a save is tried again after a conflict before it gives up: a
// record that conflicts every time (something the check can never find
// unchanged) must not keep the user answering, or a program answering for
// one looping, for ever.
constexpr int kConflictRounds = 10;
const QString kConflictGivenUp = QStringLiteral(
    "The record could not be saved: it met a concurrent update on each of %1 tries. Your changes are still "
    "on the screen; save again later, or cancel them.");
const QString kCancelQuestion = QStringLiteral("Are you sure you wish to Cancel?");
const QString kDeleteQuestion = QStringLiteral("Are you sure you wish to delete this Record?");

bool isConflict(const db::DbError &e)
{
    return e.isConflict();
}

// A save whose transaction had already ended is left alone: the record
// stays in edit with the user's values, so nothing is lost and the user can
// save again. Known by the server's status code, never by its wording.
bool isTransactionNotActive(const db::DbError &e)
{
    return e.isTransactionNotActive();
}

} // namespace

bool SaveWithConflictRetry(const std::function<void()> &Attempt, const std::function<void()> &Undo,
                           const std::function<void()> &Reread)
{
    // Each pass is one attempt; the user decides whether another follows,
    // up to the limit.
    for (int round = 1;; ++round) {
        try {
            Attempt();
            return true;
        } catch (const db::DbError &e) {
            if (isConflict(e)) {
                // An unattended run has nobody to ask, and no one will save
                // the record later: the conflict is the caller's error. In a
                // web request's script the question raises, carrying its
                // text, and nothing is rolled back.
                const bool unattended = core::IsServiceSession() && !core::WebRequestScriptRunning();
                const bool givenUp = !unattended && round > kConflictRounds;
                const int answer = unattended || givenUp
                    ? int(ui::mrNo)
                    : core::ShowMessageDialog(kConflictQuestion, core::MsgKind::Error, ui::BtnYes | ui::BtnNo, 0,
                                              false);
                // The failed write is undone either way.
                if (Undo)
                    Undo();
                if (answer == ui::mrYes) {
                    // The next try starts from what is stored now, with only
                    // the user's own changes on top: the other fields are
                    // never written back with the values read before the
                    // other user's change.
                    if (Reread)
                        Reread();
                    continue;
                }
                if (unattended)
                    throw;
                if (givenUp)
                    core::ShowMessageDialog(kConflictGivenUp.arg(round), core::MsgKind::Error, ui::BtnOK, 0, false);
                // No: what the user typed stays, still to be saved.
                return false;
            }
            if (isTransactionNotActive(e))
                return false;
            throw;
        }
    }
}

void PostDataSetWithRetry(db::DataSet &DataSet)
{
    auto *sqlDataSet = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!DataSet.isActive() || !DataSet.isEditing())
        return;
    if (!sqlDataSet) {
        DataSet.post();
        return;
    }
    SaveWithConflictRetry(
        [&] {
            if (DataSet.isActive() && DataSet.isEditing())
                DataSet.post();
        },
        [&] {
            // A dataset that commits every post has had its transaction
            // rolled back by the failure already, and that transaction held
            // nothing else. One whose owner commits keeps its transaction:
            // the failed statement undid itself, and rolling the
            // transaction back would take the owner's other posted, not yet
            // committed work with it; so would it the work of a unit of
            // work open there.
            if (db::Transaction *t = sqlDataSet->updateTransaction())
                if (sqlDataSet->autoCommit && t->inTransaction() && !t->inUnitOfWork())
                    t->rollbackRetaining();
        },
        [&] { sqlDataSet->refreshEditedRecord(); });
}

bool CancelConfirmed()
{
    return !commonSettings().CancelConfirmation
           || core::ShowMessageDialog(kCancelQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, false)
                  == ui::mrYes;
}

void CancelDataSetWithConfirm(db::DataSet &DataSet)
{
    if (!DataSet.isActive() || !DataSet.isEditing())
        return;
    if (!CancelConfirmed())
        return;
    DataSet.cancel();
}

void DeleteRecordWithConfirm(db::DataSet &DataSet)
{
    if (!DataSet.isActive() || DataSet.isEmpty() || DataSet.recordCount() == 0)
        return;
    if (core::ShowMessageDialog(kDeleteQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, false) != ui::mrYes)
        return;
    // A delete that fails, for whatever reason, reaches the caller: the
    // record is still there and the user must learn that it is.
    DataSet.deleteRecord();
}

namespace {

// An active dataset with nothing pending, after saving what was: false
// when it is closed, or when the user chose to keep the unsaved record (no
// new one goes over it).
bool readyForNewRecord(db::DataSet &DataSet)
{
    if (!DataSet.isActive())
        return false;
    if (DataSet.isEditing())
        PostDataSetWithRetry(DataSet);
    return !DataSet.isEditing();
}

} // namespace

void MoveDataSet(db::DataSet &DataSet, RecordMove Move)
{
    switch (Move) {
    case RecordMove::First: DataSet.first(); break;
    case RecordMove::Prior: DataSet.prior(); break;
    case RecordMove::Next: DataSet.next(); break;
    case RecordMove::Last: DataSet.last(); break;
    }
}

void AppendDataSetRecord(db::DataSet &DataSet)
{
    if (readyForNewRecord(DataSet))
        DataSet.append();
}

void InsertDataSetRecord(db::DataSet &DataSet, bool GoFirst)
{
    if (!readyForNewRecord(DataSet))
        return;
    if (GoFirst)
        DataSet.first();
    DataSet.insert();
}

void EnsureDataSetEditing(db::DataSet &DataSet)
{
    if (DataSet.isActive() && !DataSet.isEditing())
        DataSet.edit();
}

void RefreshDataSet(db::DataSet &DataSet, bool Reserved, bool KeepPosition, bool KeepDisplayLabels)
{
    Q_UNUSED(Reserved);
    db::Bookmark mark;
    if (KeepPosition)
        mark = DataSet.bookmark();
    const bool keepLabels = KeepDisplayLabels && qobject_cast<db::SqlDataSet *>(&DataSet)
        && DataSet.objectName() == QLatin1String("qryMaster_");
    const QString labels = keepLabels ? GetFieldDisplayLabels(DataSet) : QString();

    DataSet.disableControls();
    std::exception_ptr failure;
    try {
        DataSet.close();
        DataSet.open();
    } catch (...) {
        failure = std::current_exception();
    }
    DataSet.enableControls();
    try {
        if (DataSet.isActive()) {
            if (KeepPosition)
                DataSet.gotoBookmark(mark);
            else if (DataSet.description.contains(QLatin1String("GoFirst")))
                DataSet.first();
            else
                DataSet.last();
        }
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (keepLabels)
        ApplyFieldDisplayLabels(DataSet, labels);
}

bool FormHasEditingDataSet(const QObject *Form)
{
    if (!Form)
        return false;
    const QList<db::SqlDataSet *> dataSets = Form->findChildren<db::SqlDataSet *>();
    for (db::SqlDataSet *ds : dataSets)
        if (ds->isEditing())
            return true;
    return false;
}

bool DataSetHasRows(db::DataSet &DataSet)
{
    auto *sqlDataSet = qobject_cast<db::SqlDataSet *>(&DataSet);
    if (!sqlDataSet || !sqlDataSet->database())
        return false;
    db::Transaction *t = sqlDataSet->transaction();
    if (!t || !t->inTransaction())
        return false;
    // At most one key of the select's rows, instead of counting them. The
    // select itself is left exactly as it is, so its own sub-selects keep
    // their meaning.
    db::Query q(sqlDataSet->database(),
                QStringLiteral("Select First 1 SYSUNIQUEID from (") + sqlDataSet->selectSql() + QLatin1Char(')'), t);
    for (const QString &name : q.paramNames())
        q.setParam(name, sqlDataSet->param(name));
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

QString GetFieldDisplayLabels(db::DataSet &DataSet)
{
    QStringList items;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        db::Field &f = DataSet.field(i);
        items << f.name() + QLatin1Char(';') + (f.displayLabel.isEmpty() ? f.name() : f.displayLabel);
    }
    return core::BuildCommaText(items);
}

void ApplyFieldDisplayLabels(db::DataSet &DataSet, const QString &Labels)
{
    for (const QString &item : core::ParseCommaText(Labels)) {
        const int sep = item.indexOf(QLatin1Char(';'));
        if (sep < 0)
            continue;
        if (db::Field *f = DataSet.findField(item.left(sep)))
            f->displayLabel = item.section(QLatin1Char(';'), 1, 1); // further parts are not captions
    }
}

} // namespace common
