/*
 * Keeps a header row and its lines together so that they are stored in one unit of work or not at
 * all. Line sets hold posted and deleted rows in memory; the header's post calls back into the
 * record, which has each set write copies of its pending rows on the header's update transaction.
 * The end of that transaction then decides the rest: a commit makes the rows take what was
 * written, a rollback leaves them as the user left them. After a refused save, rows can be reread
 * and merged, put back in edit, or cancelled.
 */
#include "common/linedrecord.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"
#include "platform/db/values.h"

#include <optional>
#include <utility>

namespace common {

// ------------------------------------------------------------- line sets

TLineSet::TLineSet(db::Database *database, QObject *parent) : db::SqlDataSet(database, parent) {}

quint64 TLineSet::rowIdOf(Record &record)
{
    // Zero means the row has no identity yet. The counter is not reset when held rows are
    // discarded, so a number given before a reopen is not given again to a later row.
    if (record.rowId == 0)
        record.rowId = ++m_lastRowId;
    return record.rowId;
}

void TLineSet::discardHeld()
{
    m_held.clear();
    m_heldDeletes.clear();
    m_written.clear();
}

void TLineSet::doOpen()
{
    // What is read is what is stored: held rows cannot survive a read.
    if (hasHeldChanges())
        qWarning("%s: reopened with unsaved lines, which are dropped", qPrintable(objectName()));
    // Rows read now carry no link to the earlier held ones, so keeping those entries would write
    // or delete rows the dataset no longer shows.
    discardHeld();
    db::SqlDataSet::doOpen();
}

void TLineSet::doPost(Record &record, bool inserting)
{
    // This test comes before the one for holdPosted, since a set that posts directly would
    // otherwise write the row a second time when it is adopted after the commit.
    if (m_adopting) {
        // Written by the record's unit, which has committed: the row takes
        // what was stored.
        if (auto it = m_written.constFind(record.rowId); record.rowId != 0 && it != m_written.constEnd())
            record.values = *it;
        return;
    }
    if (!holdPosted) {
        db::SqlDataSet::doPost(record, inserting);
        return;
    }
    // Held: the first post keeps the values as stored, which the update
    // compares with; a held new row stays new however often it is posted.
    const quint64 key = rowIdOf(record);
    // Later posts must not replace the entry. A quantity read as 5, posted as 7 and then as 9
    // keeps 5 as its stored value, which is what the database still holds.
    if (!m_held.contains(key))
        m_held.insert(key, Held{record.original, inserting});
}

void TLineSet::doDelete(const Record &record)
{
    if (!holdPosted) {
        db::SqlDataSet::doDelete(record);
        return;
    }
    const quint64 key = record.rowId;
    // A row posted earlier has an entry here. Its delete must carry the values first read, not the
    // ones posted since, because those were never stored.
    if (auto it = m_held.find(key); key != 0 && it != m_held.end()) {
        const Held held = *it;
        m_held.erase(it);
        // A row never stored is simply gone.
        if (held.inserting)
            return;
        Record stored;
        stored.values = held.stored;
        stored.original = held.stored;
        m_heldDeletes << stored;
        return;
    }
    // The row was not posted since it was read, so the record as given already describes what is
    // stored. It may have no row number, and needs none because deletes are kept in a list.
    m_heldDeletes << record;
}

void TLineSet::writePending(int linkColumn, const QVariant &linkValue)
{
    // Writes go through copies and the held entries stay in place, so after a rollback the same
    // call can be made again with nothing lost. Deletes run first, so the inserts and updates that
    // follow no longer meet the deleted rows in this transaction.
    m_written.clear();
    for (const Record &r : std::as_const(m_heldDeletes))
        db::SqlDataSet::doDelete(r);
    const int editRow = isEditing() ? recNo() : -1;
    // The row being edited is written now and posted once the unit has
    // committed: its checks run before it is written.
    if (editRow >= 0 && beforePost)
        beforePost(*this);
    for (int row = 0; row < records().size(); ++row) {
        const bool edited = row == editRow;
        // The row in edit is taken from the edit buffer, because its entry in the records does not
        // have the user's latest values yet.
        Record &source = edited ? editBuffer() : records()[row];
        // No number means the row was never posted here, so there is nothing to write. This is
        // tested before rowIdOf, which would give every untouched row a number.
        if (!edited && source.rowId == 0)
            continue;
        const QVariantList &values = source.values;
        const quint64 key = rowIdOf(source);
        const auto held = m_held.constFind(key);
        if (!edited && held == m_held.constEnd())
            continue;
        Record write;
        write.values = values;
        bool inserting = false;
        // A held entry wins even for the row in edit: a new line posted once and edited again is
        // in Edit state, but it must still be inserted, and only the entry knows that.
        if (held != m_held.constEnd()) {
            write.original = held->stored;
            inserting = held->inserting;
        } else {
            write.original = editBuffer().original;
            inserting = state() == db::DataSetState::Insert;
        }
        // The link is set at write time, so lines follow the header's value as it is now, even if
        // it changed after they were added. A column of -1 leaves the values alone.
        if (linkColumn >= 0 && linkColumn < write.values.size())
            write.values[linkColumn] = linkValue;
        if (inserting && prepareNewRow)
            prepareNewRow(*this, write.values);
        // The values are noted after this call, because it takes the record by reference and
        // whatever it fills in or changes must reach the row shown.
        db::SqlDataSet::doPost(write, inserting);
        m_written.insert(key, write.values);
    }
}

void TLineSet::pendingStored()
{
    // The row in edit is skipped in this loop, as overwriting its record would not update the edit
    // buffer. It is brought up to date by the post further down.
    const int editRow = isEditing() ? recNo() : -1;
    for (int row = 0; row < records().size(); ++row) {
        if (row == editRow)
            continue;
        Record &r = records()[row];
        const auto it = m_written.constFind(r.rowId);
        if (r.rowId == 0 || it == m_written.constEnd())
            continue;
        r.values = *it;
        // Values and original both become what was written, so the next save compares with the new
        // stored state.
        r.original = *it;
        if (signalsAllowed())
            emit rowChanged(row);
    }
    m_held.clear();
    m_heldDeletes.clear();
    if (editRow >= 0 && editBuffer().rowId != 0 && m_written.contains(editBuffer().rowId)) {
        // Its checks ran before it was written.
        const auto checks = std::exchange(beforePost, nullptr);
        // With this set, the post below leaves edit mode through the normal path, but doPost only
        // copies the written values and sends nothing to the database.
        m_adopting = true;
        try {
            post();
        } catch (...) {
            // The flag and the checks must be restored on failure too. A flag left on would make
            // every later post skip its write.
            m_adopting = false;
            beforePost = checks;
            m_written.clear();
            throw;
        }
        m_adopting = false;
        beforePost = checks;
    }
    m_written.clear();
}

namespace {

bool isBlobValue(const QVariant &v)
{
    // The type is recognised by its name, so a blob reference counts whatever namespace qualifies
    // it.
    return v.isValid() && QByteArray(v.metaType().name()).contains("BlobRef");
}

// Whether the user changed the value read: a blob not read into the record
// is unchanged while it is still the blob read.
bool userChanged(const QVariant &value, const QVariant &read)
{
    // Two references count as unchanged without comparing them. If just one side is a reference,
    // the content was replaced, so it counts as a change.
    if (isBlobValue(value) || isBlobValue(read))
        return !(isBlobValue(value) && isBlobValue(read));
    return !db::sameValue(value, read);
}

} // namespace

void TLineSet::rereadPending()
{
    // Without an update table or a matching key column there is no way to find a single stored row
    // again, so nothing is reread.
    if (!isActive() || updateTable().isEmpty())
        return;
    const QVector<db::FieldDef> &defs = fieldDefs();
    QList<int> keys;
    for (const QString &k : keyFields())
        for (int c = 0; c < defs.size(); ++c)
            if (defs.at(c).name.compare(k, Qt::CaseInsensitive) == 0)
                keys << c;
    if (keys.isEmpty())
        return;
    QStringList where;
    // Parameters are named after the column's position, so a key in column 0 is bound as :K0, and
    // a key of several columns gets a distinct name for each.
    for (int c : std::as_const(keys))
        where << QStringLiteral("%1 = :K%2").arg(db::SqlScanner::quoteIdentifier(defs.at(c).name)).arg(c);
    const QString sql = QStringLiteral("select * from %1 where %2")
                            .arg(db::SqlScanner::quoteIdentifier(updateTable()), where.join(QStringLiteral(" and ")));
    // What others have committed since, as the next write will see it.
    db::Transaction *t = updateTransaction();
    t->ensureStarted();
    // Values: the row as the user has it; read: what it was read with, to
    // become what is stored now.
    const auto merge = [&](QVariantList &values, QVariantList &read) {
        db::Query q(database(), sql, t);
        // The lookup uses the key as it was read, so the row is found even if the user changed a
        // key field.
        for (int c : std::as_const(keys))
            q.setParam(QStringLiteral("K%1").arg(c), read.value(c));
        q.execute();
        if (!q.next()) {
            q.close();
            return false;
        }
        for (int col = 0; col < q.columnCount(); ++col) {
            const QString name = q.columns().at(col).name;
            for (int f = 0; f < defs.size() && f < values.size() && f < read.size(); ++f)
                if (defs.at(f).name.compare(name, Qt::CaseInsensitive) == 0) {
                    const QVariant stored = q.value(col);
                    // Merges field by field. With 5 read and 6 stored now, a user's 8 stays 8,
                    // while an untouched 5 becomes 6. In both cases the value read becomes 6, so
                    // the next save compares with the current row.
                    if (!userChanged(values.at(f), read.at(f)))
                        values[f] = stored;
                    read[f] = stored;
                    break;
                }
        }
        q.close();
        return true;
    };
    const int editRow = isEditing() ? recNo() : -1;
    for (int row = 0; row < records().size(); ++row) {
        Record &r = row == editRow ? editBuffer() : records()[row];
        if (r.rowId == 0)
            continue;
        const auto held = m_held.find(r.rowId);
        // A new row has nothing stored to merge with. Rows never posted are left out as well,
        // apart from one in edit, which is dealt with after the loop.
        if (held == m_held.end() || held->inserting)
            continue;
        if (merge(r.values, held->stored) && row != editRow) {
            // The row shows what its save will write.
            r.original = r.values;
            if (signalsAllowed())
                emit rowChanged(row);
        }
    }
    // A stored row being edited and not posted yet.
    if (state() == db::DataSetState::Edit && (editBuffer().rowId == 0 || !m_held.contains(editBuffer().rowId)))
        refreshEditedRecord();
    else if (editRow >= 0 && signalsAllowed())
        emit rowChanged(editRow);
}

bool TLineSet::resumeEditing()
{
    // When there is no current row to resume, the answer is simply whether the set is in edit
    // already.
    if (!isActive() || isEditing() || recNo() < 0 || recNo() >= records().size())
        return isEditing();
    const quint64 id = records()[recNo()].rowId;
    // Only a row still held was posted without being stored. For other rows, going into edit would
    // mark unchanged data as unsaved.
    if (id == 0 || !m_held.contains(id))
        return false;
    edit();
    return isEditing();
}

// ---------------------------------------------------------------- record

TLinedRecord::TLinedRecord(const LinedRecordDecl &declaration, QObject *parent, db::Transaction *readTransaction,
                           db::Transaction *writeTransaction)
    : QObject(parent), m_decl(declaration), m_ownHeader(true)
{
    if (!readTransaction)
        readTransaction = core::dmModule()->ReadTransaction;
    if (!writeTransaction)
        writeTransaction = core::dmModule()->WriteTransaction;
    if (m_decl.headerTable.isEmpty())
        throw db::UsageError(QStringLiteral("a lined record needs its header table"));
    auto *header = new db::SqlDataSet(writeTransaction->database(), this);
    header->setObjectName(QStringLiteral("Header"));
    // The default select names its parameter after the key field, and load() sets the key under
    // that name, so a declared headerSelect has to use the same parameter.
    header->setSelectSql(!m_decl.headerSelect.isEmpty()
                             ? m_decl.headerSelect
                             : QStringLiteral("select * from %1 where %2 = :%2").arg(m_decl.headerTable, m_decl.headerKey));
    header->setUpdateTable(m_decl.headerTable);
    header->setKeyFields({m_decl.headerKey});
    if (!m_decl.headerGenerator.isEmpty())
        header->setKeyGenerator(m_decl.headerGenerator);
    if (!m_decl.headerReadOnlyFields.isEmpty())
        header->setReadOnlyFields(m_decl.headerReadOnlyFields);
    header->setTransaction(readTransaction);
    header->setUpdateTransaction(writeTransaction);
    m_header = header;
    installHeader();
    buildLineSets(this, readTransaction, writeTransaction);
}

TLinedRecord::TLinedRecord(const LinedRecordDecl &declaration, db::SqlDataSet *header, QObject *datasetOwner)
    : QObject(datasetOwner), m_decl(declaration), m_header(header)
{
    if (!header || !header->updateTransaction())
        throw db::UsageError(QStringLiteral("a lined record needs a header that writes"));
    installHeader();
    buildLineSets(datasetOwner, header->transaction(), header->updateTransaction());
}

TLinedRecord::~TLinedRecord()
{
    disarm();
    // The callback captures this record, and an adopted header can outlive it, so it is removed
    // here. A header made by the record is its child and goes with it.
    if (m_header && !m_ownHeader)
        m_header->writeDependants = nullptr;
}

db::SqlDataSet &TLinedRecord::header() const
{
    if (!m_header)
        throw db::UsageError(QStringLiteral("the lined record's header is gone"));
    return *m_header;
}

void TLinedRecord::installHeader()
{
    // Whoever posts the header (a save, the question on close, leaving a
    // page) posts the pending lines with it, in the header's unit of work.
    m_header->writeDependants = [this](db::SqlDataSet &, bool deleting) {
        if (deleting)
            deleteLinesWithHeader();
        else
            writeLines();
    };
}

void TLinedRecord::buildLineSets(QObject *owner, db::Transaction *readTransaction, db::Transaction *writeTransaction)
{
    for (const LineSetDecl &d : std::as_const(m_decl.lineSets)) {
        auto *lines = new TLineSet(writeTransaction->database(), owner);
        lines->setObjectName(d.name);
        const QString headerField = d.headerField.isEmpty() ? m_decl.headerKey : d.headerField;
        QString select = d.selectSql;
        if (select.isEmpty()) {
            // For table T, link field L and the header's default key this gives "select * from T
            // where L = :SYSUNIQUEID". openLines() fills the parameter from the header field of
            // that name.
            select = QStringLiteral("select * from %1 where %2 = :%3").arg(d.table, d.linkField, headerField);
            if (!d.orderBy.isEmpty())
                select += QStringLiteral(" order by ") + d.orderBy;
        }
        lines->setSelectSql(select);
        lines->setUpdateTable(d.table);
        lines->setKeyFields(d.keyFields);
        if (!d.keyGenerator.isEmpty())
            lines->setKeyGenerator(d.keyGenerator);
        if (!d.readOnlyFields.isEmpty())
            lines->setReadOnlyFields(d.readOnlyFields);
        lines->setTransaction(readTransaction);
        lines->setUpdateTransaction(writeTransaction);
        lines->holdPosted = m_decl.holdPostedLines;
        // Sets are added in the order of their declarations. cancel() and writeLines() pair the
        // two lists by index, so both must keep the same order and length.
        m_lineSets << lines;
    }
}

TLineSet &TLinedRecord::lines(const QString &name) const
{
    for (TLineSet *s : m_lineSets)
        if (s->objectName() == name)
            return *s;
    throw db::UsageError(QStringLiteral("no line set '%1'").arg(name));
}

QVariant TLinedRecord::linkValue(const LineSetDecl &decl) const
{
    return header().fieldByName(decl.headerField.isEmpty() ? m_decl.headerKey : decl.headerField).value();
}

void TLinedRecord::openLines()
{
    m_saveNotMade = false;
    for (TLineSet *s : std::as_const(m_lineSets)) {
        if (s->isEditing())
            s->cancel();
        // Held rows are dropped before the reopen, so doOpen() finds none and does not warn.
        s->discardHeld();
        // Each parameter named like a header field takes that field's current value, so the header
        // must be positioned first. Other parameters keep what they were given.
        for (const QString &name : s->paramNames())
            if (db::Field *f = header().findField(name))
                s->setParam(name, f->value());
        s->close();
        s->open();
    }
}

void TLinedRecord::refuseWhilePending(const char *what) const
{
    if (hasPendingChanges())
        throw db::UsageError(QStringLiteral("%1 %2 with unsaved changes: save or cancel them first")
                                 .arg(header().objectName(), QLatin1String(what)));
}

void TLinedRecord::load(const QVariant &key)
{
    refuseWhilePending("cannot read another record");
    db::SqlDataSet &h = header();
    h.setParam(m_decl.headerKey, key);
    h.close();
    h.open();
    openLines();
}

void TLinedRecord::newRecord()
{
    refuseWhilePending("cannot start a new record");
    db::SqlDataSet &h = header();
    if (!h.isActive()) {
        // A null key makes the default select return no rows, as nothing equals null in SQL. The
        // open is needed because a row can only be appended to an active dataset.
        h.setParam(m_decl.headerKey, QVariant());
        h.open();
    }
    h.append();
    openLines();
}

void TLinedRecord::addLine(const QString &lineSet, const QVariantMap &values, bool keepEditing)
{
    TLineSet &s = lines(lineSet);
    if (!s.isActive())
        s.open();
    s.append();
    // The link is filled before the caller's values, so it is already there when they are set and
    // when the line is posted.
    for (const LineSetDecl &d : std::as_const(m_decl.lineSets))
        if (d.name == lineSet && !d.linkField.isEmpty())
            s.fieldByName(d.linkField).setValue(linkValue(d));
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        s.fieldByName(it.key()).setValue(it.value());
    if (!keepEditing)
        s.post();
}

void TLinedRecord::changeLine(const QString &lineSet, int row, const QVariantMap &values)
{
    TLineSet &s = lines(lineSet);
    s.moveTo(row);
    s.edit();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        s.fieldByName(it.key()).setValue(it.value());
    s.post();
}

void TLinedRecord::deleteLine(const QString &lineSet, int row)
{
    TLineSet &s = lines(lineSet);
    s.moveTo(row);
    s.deleteRecord();
}

bool TLinedRecord::hasPendingChanges() const
{
    if (header().isEditing())
        return true;
    for (TLineSet *s : m_lineSets)
        if (s->hasPendingChanges())
            return true;
    return false;
}

void TLinedRecord::save()
{
    db::SqlDataSet &h = header();
    // This runs before the test for pending changes, because it may itself change the header or
    // lines, and those changes have to be saved too.
    prepareSave();
    for (TLineSet *s : std::as_const(m_lineSets))
        if (s->holdPosted && s->isEditing())
            s->post();
    db::Transaction *t = h.updateTransaction();
    for (TLineSet *s : std::as_const(m_lineSets))
        if (s->updateTransaction() != t)
            throw db::UsageError(
                QStringLiteral("%1 writes in another transaction than its header").arg(s->objectName()));
    if (!hasPendingChanges())
        return;
    if (h.isEditing()) {
        // The header's post is the unit: it writes the lines with it
        // (writeLines) and commits, or leaves the header and the lines as
        // they were. A header whose owner commits needs a unit here.
        std::optional<db::UnitOfWork> unit;
        if (!h.autoCommit)
            unit.emplace(t);
        if (postHeader)
            postHeader(h);
        else
            h.post();
        // A postHeader that returns with the header still in edit did not store it, so the unit
        // must not be committed.
        if (unit && !h.isEditing())
            unit->commit();
        return;
    }
    // The header has nothing to post and so will not call back; the lines are written directly in
    // a unit of their own.
    db::UnitOfWork unit(t);
    writeLines();
    unit.commit();
}

void TLinedRecord::cancel()
{
    const bool readAgain = std::exchange(m_saveNotMade, false);
    // Worked out before anything is cancelled, as cancelling changes the header's state. A header
    // still being inserted has no stored row to read again.
    const bool stored = m_header && m_header->isActive() && m_header->state() != db::DataSetState::Insert
                        && m_header->recNo() >= 0;
    // The lines first: what follows them (a document's totals) may touch
    // the header while they go back.
    for (int i = 0; i < m_lineSets.size(); ++i) {
        TLineSet *s = m_lineSets.at(i);
        // Asked before the cancel, so it tells whether posted rows were held. Cancelling undoes
        // only the row in edit; held rows go back by reading the set again.
        const bool held = s->hasHeldChanges();
        s->cancel();
        if ((held || readAgain) && s->isActive())
            reopenKeepingRow(*s, m_decl.lineSets.at(i));
    }
    if (m_header && m_header->isEditing())
        m_header->cancel();
    // What another workstation stored since the header was read.
    if (readAgain && stored && m_header && m_header->isActive() && !m_header->isEditing()
        && m_header->recNo() >= 0)
        m_header->refreshRecord();
}

void TLinedRecord::reopenKeepingRow(TLineSet &Lines, const LineSetDecl &Decl)
{
    // Only the first key field is used to find the line again, and its value is taken before the
    // close. A line without a key yet, such as a new one, is not looked for.
    const QString key = Decl.keyFields.value(0);
    db::Field *k = key.isEmpty() || Lines.recNo() < 0 ? nullptr : Lines.findField(key);
    const QVariant at = k ? k->value() : QVariant();
    Lines.discardHeld();
    Lines.close();
    Lines.open();
    if (!db::isNullValue(at))
        Lines.locate(key, at);
}

void TLinedRecord::writeLines()
{
    db::Transaction *t = header().updateTransaction();
    // The end of the unit decides what the line sets show: what was
    // stored, or what the user left.
    disarm();
    // Connected before the first write, so a rollback caused by a failing line is heard too.
    // Dropping the earlier connections first keeps a retried save from being answered twice.
    m_armed << connect(t, &db::Transaction::committed, this, [this] { linesStored(); })
            << connect(t, &db::Transaction::rolledBack, this, [this] { linesDropped(); });
    for (int i = 0; i < m_lineSets.size(); ++i) {
        TLineSet *s = m_lineSets.at(i);
        if (!s->isActive() || !s->hasPendingChanges())
            continue;
        const LineSetDecl &d = m_decl.lineSets.at(i);
        // Stays -1 when no column has the link field's name, and writePending() then leaves the
        // lines' values as they are.
        int linkColumn = -1;
        for (int c = 0; c < s->fieldDefs().size(); ++c)
            if (s->fieldDefs().at(c).name.compare(d.linkField, Qt::CaseInsensitive) == 0)
                linkColumn = c;
        s->writePending(linkColumn, linkValue(d));
    }
}

void TLinedRecord::deleteLinesWithHeader()
{
    db::SqlDataSet &h = header();
    for (const LineSetDecl &d : std::as_const(m_decl.lineSets)) {
        if (!d.deletedWithHeader || d.linkField.isEmpty())
            continue;
        // Deletes by link value in the table itself, so lines go even if their set is closed or
        // shows only some of them. It uses the header's update transaction, so a rollback brings
        // them back.
        db::execSql(*h.database(),
                    QStringLiteral("delete from %1 where %2 = :LINK")
                        .arg(db::SqlScanner::quoteIdentifier(d.table), db::SqlScanner::quoteIdentifier(d.linkField)),
                    {{QStringLiteral("LINK"), linkValue(d)}}, h.updateTransaction());
    }
}

void TLinedRecord::linesStored()
{
    disarm();
    m_saveNotMade = false;
    // Heard while the transaction ends: nothing may travel back through it.
    for (TLineSet *s : std::as_const(m_lineSets)) {
        // Caught for each set separately, so a failure in one does not keep the others from taking
        // their stored values. The data is committed by now, so a warning is all that is left to
        // give.
        try {
            s->pendingStored();
        } catch (const std::exception &e) {
            qWarning("%s: stored, but not shown as stored: %s", qPrintable(s->objectName()), e.what());
        }
    }
}

void TLinedRecord::linesDropped()
{
    disarm();
    // Makes the next cancel() read the header and lines again instead of only undoing the edits.
    m_saveNotMade = true;
    for (TLineSet *s : std::as_const(m_lineSets))
        s->pendingDropped();
}

void TLinedRecord::disarm()
{
    for (const QMetaObject::Connection &c : std::as_const(m_armed))
        disconnect(c);
    m_armed.clear();
}

} // namespace common
