#pragma once
// A record with line sets: a header row and named sets of lines that belong
// to it (an employee and its capabilities, an order and its lines), read,
// changed and saved as one without any widget.
//
// The header is a db::SqlDataSet of its own or one adopted from a screen
// (its entry dataset "qryMasterEntry_"); each line set is a TLineSet over a
// table, linked to the header by a column that holds a header field's
// value. save() writes the header and every pending line in one
// db::UnitOfWork: it commits once, or nothing of it is stored and the
// datasets still hold what the user entered, ready for another try.
//
//     common::TLinedRecord order(decl);
//     order.load(key);
//     db::SqlDataSet &lines = order.lines("Lines");
//     lines.moveTo(1);
//     lines.edit();
//     lines.fieldByName("QTY").setValue(3.0);
//     lines.post();          // held until the save
//     order.save();          // header and lines, one commit
//
// Pending lines: the row a line set is editing, and, while the record holds
// posted lines (a document, LinedRecordDecl::holdPostedLines), every line
// posted or deleted since the last save. A record screen's child lists
// (holdPostedLines off) keep committing a row posted on its own at once, as
// single-record screens do; only the rows being edited wait for the header.

#include "platform/db/dataset.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace common {

struct LineSetDecl {
    // The dataset's object name ("qryCapabilities_", "Lines").
    QString name;
    // The table the lines are stored in.
    QString table;
    // The line's column that holds the header's value, and the header field
    // it holds (blank: the header's key).
    QString linkField;
    QString headerField;
    // The order of the lines ("LINENUMBER").
    QString orderBy;
    // Blank: every column of the table for the header's value
    // ("select * from TABLE where LINK = :HEADERFIELD order by ORDERBY").
    QString selectSql;
    QStringList keyFields{QStringLiteral("SYSUNIQUEID")};
    // A new line's first key field comes from this generator (blank: none).
    QString keyGenerator{QStringLiteral("SYSUNIQUEID")};
    QStringList readOnlyFields;
    // The lines exist only for their header: a delete of the header deletes
    // every stored line of it in the same unit of work, so that a later
    // header holding the same value (a name used again) finds none.
    bool deletedWithHeader = false;
};

struct LinedRecordDecl {
    // The header's table and key; used when the record makes its own header.
    QString headerTable;
    QString headerKey{QStringLiteral("SYSUNIQUEID")};
    QString headerGenerator{QStringLiteral("SYSUNIQUEID")};
    // Blank: "select * from TABLE where KEY = :KEY".
    QString headerSelect;
    QStringList headerReadOnlyFields;
    QList<LineSetDecl> lineSets;
    // Lines posted between saves are held for the next save (a document);
    // off, a line posted on its own commits at once.
    bool holdPostedLines = true;
};

// A line set: a dataset over the lines of one header whose posts and
// deletes the record writes in its unit of work.
class TLineSet : public db::SqlDataSet {
    Q_OBJECT
public:
    TLineSet(db::Database *database, QObject *parent = nullptr);

    // Posts and deletes are held until the record saves (see holdPostedLines).
    bool holdPosted = true;
    // Rows posted or deleted and not saved yet.
    bool hasHeldChanges() const { return !m_held.isEmpty() || !m_heldDeletes.isEmpty(); }
    bool hasPendingChanges() const { return isEditing() || hasHeldChanges(); }
    // Forgets what is held (the next read brings back what is stored).
    void discardHeld();

    // --- the record's save, inside its unit of work on the update
    // transaction. Writes the held deletes, the held rows and the row being
    // edited (their link column given the header's value) without changing
    // what the dataset holds.
    void writePending(int linkColumn, const QVariant &linkValue);
    // The unit committed: the rows take what was stored, the row being
    // edited is posted, nothing is held any more.
    void pendingStored();
    // The unit was rolled back: the dataset stays as the user left it.
    void pendingDropped() { m_written.clear(); }
    // A new row as it is about to be written, its link column set: what
    // must be decided at the last moment, inside the writing transaction
    // (a line number still free), goes into its values here.
    std::function<void(TLineSet &lines, QVariantList &values)> prepareNewRow;
    // After a save met another user's change: the changed rows pending here
    // (held, or the one being edited) read again as stored now, with the
    // user's own changes on top; the stored values become the ones the next
    // save compares with. A row no longer stored is left as it is.
    void rereadPending();
    // After a save that was not made: the current row, when it was posted
    // here but not stored, is in edit again with the user's values, so that
    // it shows as unsaved and the next Save writes it. True when it is.
    bool resumeEditing();

protected:
    void doOpen() override;
    void doPost(Record &record, bool inserting) override;
    void doDelete(const Record &record) override;

private:
    // The row's own identity, given on its first post or delete: held and
    // written rows are found by it, never by the text of their key (new
    // lines whose key a trigger makes are all blank until stored).
    quint64 rowIdOf(Record &record);
    struct Held {
        QVariantList stored; // the values as they are stored (for the update's checks)
        bool inserting = false;
    };
    QHash<quint64, Held> m_held;
    QList<Record> m_heldDeletes;
    // What the unit wrote, by row, until it ends.
    QHash<quint64, QVariantList> m_written;
    quint64 m_lastRowId = 0;
    bool m_adopting = false;
};

class TLinedRecord : public QObject {
    Q_OBJECT
public:
    // A record with a header of its own, on the given transactions (blank:
    // the main data module's read and write transactions).
    explicit TLinedRecord(const LinedRecordDecl &declaration, QObject *parent = nullptr,
                          db::Transaction *readTransaction = nullptr, db::Transaction *writeTransaction = nullptr);
    // A record over a screen's entry dataset: the line sets are made on the
    // header's database and transactions as children of datasetOwner (the
    // screen, so that they are found by name). The header's writeDependants
    // is the record's from now on: every post of the header, whoever makes
    // it, writes the pending lines with it.
    TLinedRecord(const LinedRecordDecl &declaration, db::SqlDataSet *header, QObject *datasetOwner);
    ~TLinedRecord() override;

    const LinedRecordDecl &declaration() const { return m_decl; }
    db::SqlDataSet &header() const;
    // Throws UsageError for a name that is not declared.
    TLineSet &lines(const QString &name) const;
    QList<TLineSet *> lineSets() const { return m_lineSets; }

    // Reads the header of that key and its lines. Nothing pending is
    // dropped unseen: with unsaved changes both refuse (UsageError).
    void load(const QVariant &key);
    // A new header (its key from the generator) with no lines.
    void newRecord();
    // A new line at the end of the set, linked to the header, in insert
    // with those values; posted (held) unless keepEditing.
    void addLine(const QString &lineSet, const QVariantMap &values = {}, bool keepEditing = false);
    // Changes fields of the line at that row and posts it (held).
    void changeLine(const QString &lineSet, int row, const QVariantMap &values);
    void deleteLine(const QString &lineSet, int row);

    bool hasPendingChanges() const;
    // Writes the header and every pending line in one unit of work on the
    // header's update transaction. Throws what failed; then nothing is
    // stored and the datasets hold the user's values as before.
    void save();
    // Gives up what is pending: the header and lines as stored. After a
    // save that was not made (refused, or its conflict question answered
    // No) they are read again as stored now, so that what another
    // workstation stored meanwhile shows and is what the next save
    // compares with: a cancelled conflict keeps the other workstation's
    // values, and nothing of the refused save stays pending.
    void cancel();
    // A save of the record was not made: the screen's Cancel reads it
    // again. Noted when the unit that wrote its lines is rolled back, and
    // by a screen whose save stopped before writing (the header held by
    // another workstation); forgotten once a save is stored or the record
    // is read again.
    void noteSaveNotMade() { m_saveNotMade = true; }
    bool saveNotMade() const { return m_saveNotMade; }

    // How the header is posted by save() (blank: its post()); a screen
    // passes its retrying save.
    std::function<void(db::DataSet &)> postHeader;

protected:
    // Before anything is written: a document works its amounts and totals
    // out here, into the datasets.
    virtual void prepareSave() {}

private:
    void buildLineSets(QObject *owner, db::Transaction *readTransaction, db::Transaction *writeTransaction);
    void installHeader();
    void refuseWhilePending(const char *what) const;
    QVariant linkValue(const LineSetDecl &decl) const;
    void openLines();
    // The header's post calls this (writeDependants).
    void writeLines();
    // The header's delete calls this: the lines deleted with it.
    void deleteLinesWithHeader();
    void linesStored();
    void linesDropped();
    // Closes and opens the lines, on the line that was current.
    void reopenKeepingRow(TLineSet &Lines, const LineSetDecl &Decl);
    void disarm();

    LinedRecordDecl m_decl;
    QPointer<db::SqlDataSet> m_header;
    bool m_ownHeader = false;
    QList<TLineSet *> m_lineSets;
    // The end of the unit that took the lines.
    QList<QMetaObject::Connection> m_armed;
    bool m_saveNotMade = false;
};

} // namespace common
