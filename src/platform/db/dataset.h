#pragma once
// Datasets: a buffered, navigable set of records with edit states, events and
// field access by name. DataSet holds the engine; SqlDataSet fills it from a
// select in slices and writes changes back through generated statements;
// MemTable keeps its records in memory and in a file.

#include "query.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace db {

class Database;
class Transaction;
class DataSet;

struct FieldDef {
    QString name;              // upper case as the server gives it
    FieldType type = FieldType::VarChar;
    int size = 0;              // characters for text
    int scale = 0;
    bool required = false;
    QString relation;          // table of origin, blank for expressions
    QString origin;            // column of origin
    QString domain;            // the column's domain (SqlDataSet::loadFieldDomains)
};

// A field of the current record. Obtained from DataSet::fieldByName; stays
// valid while the dataset's structure is unchanged.
class Field {
public:
    Field(DataSet *owner, int index) : m_owner(owner), m_index(index) {}

    const FieldDef &def() const;
    QString name() const { return def().name; }
    FieldType type() const { return def().type; }
    int index() const { return m_index; }

    QVariant value() const;
    // Setting a value needs the edit or insert state; it runs the field-change
    // event after the value is stored.
    void setValue(const QVariant &v);
    QVariant oldValue() const; // the value when the record was last read or posted
    bool isNull() const;
    void clear() { setValue(QVariant()); }
    bool isChanged() const;

    QString asString() const;
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    bool asBool() const;  // "T", "Y", "True", 1 are true
    QDateTime asDateTime() const;

    // Presentation properties the screens use.
    QString displayLabel;
    bool visible = true;
    bool readOnly = false;
    QString displayFormat;
    int tag = 0;

private:
    DataSet *m_owner;
    int m_index;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

struct Bookmark {
    int row = -1;
    QVariantList key; // key values, so a refresh can find the record again
    bool isValid() const { return row >= 0; }
};

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // --- lifetime
    void open();
    void close();
    // Closes and opens again as one change: the handlers of both run, but
    // views and followers see no closed state in between, only opened()
    // and the current row after it (or, when the open fails, closed()).
    // Not open: open().
    void reopen();
    // Reads the records again as reopen() does. When they are the ones it
    // holds (the same fields, the same records, every value the same and of
    // the same type), nothing it shows has changed: views and controls are
    // not told of an open, its afterOpen handler runs and rereadUnchanged()
    // tells its followers that it was read again. Other records, a dataset
    // not on its first record, or one being edited: as reopen().
    void reread();
    // A master opened again on the same link values (a search or a refresh
    // of its list) has this detail read again: with reread() when this is
    // set, for datasets whose followers all take rereadUnchanged() for a
    // record read again; with reopen() otherwise.
    bool announceOnlyChanges = false;
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // --- structure
    int fieldCount() const;
    const QVector<FieldDef> &fieldDefs() const { return m_defs; }
    // Throws UsageError naming the dataset and the field when missing.
    Field &fieldByName(const QString &name);
    Field *findField(const QString &name); // nullptr when missing
    Field &field(int index);
    QStringList fieldNames() const;

    // --- navigation over the records read so far (more are fetched as needed)
    int recordCount() const;   // records fetched so far
    bool isEmpty() const;
    int recNo() const { return m_row; } // 0-based, -1 when empty
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    // The last record. A dataset that can read its records from the end
    // (SqlDataSet) fetches only the last slice: the records between the
    // first slices and the last ones stay unread (a gap, see gapRow) and
    // arrive as navigation or a view reaches them. Others fetch everything.
    void last();
    void next();
    void prior();
    void moveTo(int row);     // fetches up to that row as needed
    virtual bool isAllFetched() const { return true; }
    // Fetches up to count more records in reading order (into the gap when
    // there is one); returns how many arrived.
    virtual int fetchMore(int count) { Q_UNUSED(count); return 0; }
    void fetchAll();
    // The row where the unread records would go: rows before it were read
    // from the start, rows from it on from the end. -1 when there is no gap.
    int gapRow() const { return m_gap; }
    // Fetches up to count more of the records just before the ones read
    // from the end (into the gap from its far side); returns how many came.
    virtual int fetchBeforeTail(int count) { Q_UNUSED(count); return 0; }

    // --- values of any record without moving (for grids)
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &name) const;

    // --- editing
    void edit();
    void insert();       // new record after the current one
    void append();       // new record at the end
    void post();
    void cancel();
    void deleteRecord();
    // Takes the current record out of the records read, leaving the
    // database as it is (the next read brings it back). False, and nothing
    // done, while a record is edited or when there is none.
    bool dropCurrentRecord();
    // True when the current record in edit or insert has changed fields.
    bool isModified() const;

    // --- search and position
    // Finds the first record (searching all rows, fetching as needed) whose
    // fields equal the values; moves to it and returns true.
    bool locate(const QStringList &fields, const QVariantList &values, int options = 0);
    bool locate(const QString &field, const QVariant &value, int options = 0);
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark &b);

    // Nesting counter: while disabled, no scroll or data signals reach views.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- key fields (used by bookmarks, refresh, generated statements)
    void setKeyFields(const QStringList &fields);
    QStringList keyFields() const { return m_keyFields; }

    // A description containing "GoFirst" starts on the first record.
    QString description;
    int tag = 0;

    // --- events. A before-handler may throw Abort to cancel silently.
    std::function<void(DataSet &)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(DataSet &)> beforeScroll, afterScroll;
    std::function<void(DataSet &)> beforeInsert, afterInsert, onNewRecord;
    std::function<void(DataSet &)> beforeEdit, afterEdit;
    std::function<void(DataSet &)> beforePost, afterPost;
    std::function<void(DataSet &)> beforeCancel, afterCancel;
    std::function<void(DataSet &)> beforeDelete, afterDelete;
    std::function<void(DataSet &, Field &)> onFieldChange;

signals:
    // Views listen to these; none is sent while controls are disabled, and
    // dataChanged(-1) is sent once when they are enabled again.
    void stateChanged(db::DataSetState state);
    void opened();
    void closed();
    void rowsFetched(int firstNew, int count);
    void currentRowChanged(int row);
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void dataChanged(int row); // -1: everything
    // reread() found the records it held: nothing shown changed, but what is
    // worked out from the record (and its details) is to be read again.
    void rereadUnchanged();
    // After a record was posted (where afterPost runs), for linked datasets.
    void recordPosted(int row);
    // A field of the current record was given a new value (where
    // onFieldChange runs; sent while controls are disabled too, as the
    // rules that follow a field must see every change).
    void fieldChanged(const QString &fieldName);

protected:
    friend class Field;
    struct Record {
        QVariantList values;
        QVariantList original;
        // Which row this is, for a subclass that must tell rows apart
        // whatever their values (new rows whose keys a trigger gives are
        // all blank until stored); 0 until it gives one. Copies of a row
        // (its edit buffer, the posted record) keep it.
        quint64 rowId = 0;
    };
    // Subclasses fill the structure and records.
    virtual void doOpen() = 0;           // set m_defs, read first records
    // Reads the last records (setting the gap); false when the dataset
    // cannot read from its end, and last() fetches everything instead.
    virtual bool fetchLastSlice() { return false; }
    virtual void doClose() {}
    // Write a posted record (insert or update); may change values (keys).
    virtual void doPost(Record &record, bool inserting) = 0;
    virtual void doDelete(const Record &record) = 0;
    // A new record's initial values (keys from a generator and the like).
    virtual void doInitNewRecord(Record &record) { Q_UNUSED(record); }
    // The record about to be edited (a copy of the current one): what its
    // save will need from the database is read now, while it can be.
    virtual void doPrepareEdit(Record &record) { Q_UNUSED(record); }

    void setDefs(const QVector<FieldDef> &defs);
    void appendFetched(QVector<Record> &&records);
    // Tells views of records a subclass appended to m_records itself.
    void notifyFetched(int first, int count);
    int indexOfField(const QString &name) const;
    QVariant &currentValueRef(int index);
    const Record *currentRecord() const;
    Record *currentRecord();
    // The record being edited (empty when not editing).
    Record &editBuffer() { return m_editBuffer; }
    void clearRecords();
    QVector<Record> &records() { return m_records; }
    void setState(DataSetState s);
    void notifyFieldChanged(int index);
    bool signalsAllowed() const { return m_disableCount == 0; }
    // After a post: where the posted record belongs now (a sorted table
    // moves it); returns its new row.
    virtual int placePostedRecord(int row) { return row; }
    // Posts or cancels a pending edit, as navigation does before it moves.
    void checkBrowseMode();
    void checkActive() const;
    // Converts a value to what a field of that type holds; throws UsageError
    // naming the field when the text is no such value.
    QVariant coerceToField(int index, const QVariant &value) const;
    // Moves to row, running the scroll events when it is another row.
    void scrollTo(int row);
    // The row a bookmark stands for now (by key when it has one), fetching
    // as needed; -1 when the record is gone.
    int findBookmarkRow(const Bookmark &b);

    QVector<FieldDef> m_defs;
    std::vector<std::unique_ptr<Field>> m_fields;
    QVector<Record> m_records;
    int m_row = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_gap = -1;
    // Keep m_gap and m_row right when records are inserted into or removed
    // from m_records at a position.
    void recordsInsertedAt(int pos, int count);
    void recordRemovedAt(int pos);
    // The value of a column, a blob not read yet read now (and kept).
    QVariant resolvedAt(QVariantList &values, int column) const;
    // The same for a record's value (or, with original, its value as read):
    // a blob that the value and the value as read share is read once for
    // both, so that what a save compares with is the content, never an id
    // that only the transaction that fetched it can read.
    QVariant resolvedIn(Record &record, int column, bool original = false) const;
    // Reads every blob not read yet (before their transaction ends).
    void resolveBlobs();

private:
    void discardEdit();
    // After a successful read at open: on the first record, in Browse, and
    // everyone told.
    void announceOpened();
    // After a failed read at open: no rows, and the statement let go.
    void dropFailedOpen();
    // The reading of reopen(): the handlers of a close and an open, the
    // records read again; a failed read leaves it closed, and says so.
    // Quiet: the records read are not announced as they arrive.
    void readAgain(bool quiet);
    // Takes the row at Pos out of the buffer and moves to its neighbour;
    // FetchWhenShort reads on when the rows after it have not been read yet.
    void removeBufferedRow(int Pos, bool FetchWhenShort);
    Record m_editBuffer;
    int m_insertRow = -1;
    int m_rowBeforeInsert = -1;
    QHash<QString, int> m_fieldIndex; // upper-case name -> index
    DataSetState m_state = DataSetState::Inactive;
    int m_disableCount = 0;
    // Counts the field structures made (setDefs): a reread that made another
    // one has other fields to show.
    quint64 m_structureSerial = 0;
    QStringList m_keyFields;
};

// A dataset over a select statement. The select is kept in parts so that
// callers can change the conditions; the statements that write back are
// generated from the update table and key fields unless set explicitly.
class SqlDataSet : public DataSet {
    Q_OBJECT
public:
    explicit SqlDataSet(Database *database, QObject *parent = nullptr);
    ~SqlDataSet() override;

    Database *database() const { return m_database; }
    // The select's cursor lives in the read transaction: when that one
    // ends (commit or rollback, not retaining) the records fetched so far
    // stay and no more arrive until the dataset is reopened.
    void setTransaction(Transaction *t) { m_readTransaction = t; }
    void setUpdateTransaction(Transaction *t) { m_updateTransaction = t; }
    Transaction *transaction() const;
    Transaction *updateTransaction() const;
    // Run inside a post (deleting false) or delete (true), after the
    // record's own statement and in the same unit of work: what depends on
    // the record (its units, its detail lines) is written or deleted with
    // it, through the update transaction. An error undoes the record's
    // write too, and the record stays as it was in the dataset.
    std::function<void(SqlDataSet &, bool deleting)> writeDependants;
    // Every post and delete commits the update transaction at once (default
    // on), except inside a unit of work open on it (db::UnitOfWork), which
    // commits them all once; off, the caller commits.
    bool autoCommit = true;
    // A column stored in another form than the dataset holds (a secret kept
    // enciphered): the rows read hold decode(stored value) and every write
    // stores encode(value). Such a column takes no part in the check that a
    // changed field still holds what was read (its stored form differs from
    // one write to the next).
    struct ColumnCodec {
        std::function<QVariant(const QVariant &)> encode, decode;
    };
    void setColumnCodec(const QString &fieldName, ColumnCodec codec);

    // --- the select and its parts
    // Splits a full select into its parts (top-level clauses only). A
    // top-level UNION stays whole in fromClause, its parts' own clauses
    // included; a WHERE or condition then filters the union as a derived
    // table. A leading WITH and a trailing ROWS / FOR UPDATE are kept as
    // they are.
    void setSelectSql(const QString &sql);
    QString selectSql() const; // the statement as it will run, with conditions
    QString fieldsClause;   // after SELECT (may hold FIRST/SKIP/DISTINCT)
    QString fromClause;     // after FROM, joins included
    QString whereClause;    // the fixed WHERE, without the keyword
    QString groupByClause;
    QString havingClause;
    QString orderByClause;
    QString planClause;

    // Named conditions joined with AND to the fixed WHERE when enabled.
    void addCondition(const QString &name, const QString &condition, bool enabled = true);
    void removeCondition(const QString &name);
    void setConditionEnabled(const QString &name, bool enabled);
    void setConditionText(const QString &name, const QString &condition);
    bool hasCondition(const QString &name) const;
    bool conditionEnabled(const QString &name) const;
    // The condition's text; empty when there is no such condition.
    QString conditionText(const QString &name) const;
    // The names of the conditions in the order they were added.
    QStringList conditionNames() const;
    void clearConditions();
    // Reopens the dataset (when open) so changed conditions take effect,
    // keeping the current record when it is still there.
    void applyConditions();

    // Parameters of the select (":NAME"), kept across reopen.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const;

    // --- writing back
    void setUpdateTable(const QString &table) { m_updateTable = table; }
    QString updateTable() const { return m_updateTable; }
    // A new record gets its first key field from this generator.
    void setKeyGenerator(const QString &generator, const QString &field = QString());
    // Explicit statements; blank means generated. They use :FIELD and
    // :OLD_FIELD parameters. After every write the record shows the row as
    // stored (keys a trigger gave, defaults, trigger values): a generated
    // insert returns the update table's columns in the same statement, and
    // so does a generated update when the select reads only plain columns
    // of that table; otherwise the record is read again by its key (through
    // the update transaction while its work is not committed).
    QString insertSql, updateSql, deleteSql, refreshSql;
    // Only changed fields are written by a generated update (default on).
    bool updateChangedFieldsOnly = true;
    // Fields of the select that are never written (computed, joined).
    void setReadOnlyFields(const QStringList &names);

    // Reads the current record again from the database.
    void refreshRecord();
    // Reads the record being edited again as it is stored now and puts the
    // user's own changes on top of it: a field the user changed keeps the
    // typed value, every other field takes the stored one, and the stored
    // values become the ones the next save compares with. False when not
    // editing an existing record or when it is no longer there.
    bool refreshEditedRecord();
    // Reopens, keeping the position on the same key when possible.
    void refresh();

    // The statement without the named conditions (the select's own parts).
    QString baseSelectSql() const;
    // Fills FieldDef::domain of every field from the catalogue (once per
    // statement; the data layer caches it with the prepared statement).
    void loadFieldDomains();

    // --- fetching
    // How many records a slice holds (default 50); 0 reads everything at open.
    int fetchSize = 50;
    // last() reads only the last slice, in reverse order of the select's
    // ORDER BY (default on). It needs key fields in the select and an
    // ORDER BY; when the order does not decide between all rows (no key or
    // unique not-null columns in it) the key fields are added to the order
    // of datasets that start on their last row (no "GoFirst"). Otherwise
    // last() fetches everything. A descending index on the order's columns
    // keeps the reverse read as quick as the forward one.
    bool readLastSliceOnLast = true;
    bool isAllFetched() const override;
    int fetchMore(int count) override;
    int fetchBeforeTail(int count) override;

    // --- master and detail
    // When the master moves to another record (a parameter whose name is a
    // field of the master has another value there), this dataset reopens
    // with those parameters taken from the master's fields. A post of the
    // master that kept them reads the records again in place, on the same
    // record (after the unit of work the post joined has ended).
    void setMasterSource(DataSet *master);
    DataSet *masterSource() const { return m_master; }
    // A wait (milliseconds) after the master moves to another record before
    // this dataset follows, so that a master scrolled row by row is followed
    // once it rests; 0 (the default) follows at once. Whatever else the
    // master does is followed at once.
    int masterDelayMs = 0;

protected:
    void doOpen() override;
    void doClose() override;
    void doPost(Record &record, bool inserting) override;
    void doDelete(const Record &record) override;
    void doInitNewRecord(Record &record) override;
    void doPrepareEdit(Record &record) override;
    bool fetchLastSlice() override;

private:
    friend class SqlWriter;
    // Reads the blobs of a record that are still ids (the value and the
    // value as read); one that cannot be read any more stays an id.
    void readBlobsOf(Record &record);
    // Whether a field of an edited record holds another value than it was
    // read with. A blob read as an id is unchanged while the value is that
    // id; against any other value it counts as changed.
    static bool fieldChanged(const Record &record, int column);
    QString buildSelect(bool withConditions, const QString &orderBy) const;
    QString keyOf(const QVariantList &values) const;
    int fetchTailRows(int count);
    int readIntoGap(bool fromEnd, int want);
    void closeGap();
    Transaction *readingTransaction() const;
    void refreshForMasterPost();
    void dropDeferredRefresh();
    void commitWrite(Transaction *updateTransaction);
    void undoFailedWrite(Transaction *updateTransaction);
    struct Impl;
    std::unique_ptr<Impl> d;
    Database *m_database;
    Transaction *m_readTransaction = nullptr;
    Transaction *m_updateTransaction = nullptr;
    QString m_updateTable;
    QString m_generator;
    QString m_generatorField;
    QPointer<DataSet> m_master;
};

// An in-memory table with the same field interface, saved to and loaded
// from a file (a small versioned binary format of our own).
class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);

    // Define fields before open (or load a file, which brings its own).
    void addField(const QString &name, FieldType type, int size = 0, int scale = 0);
    // The same with the rest of the definition (whether it is required).
    void addField(const FieldDef &def);
    void clearFieldDefs();
    // Empties the records, keeping the structure.
    void emptyTable();
    // Records sorted by these fields whenever posted (blank: insertion order).
    void setSortFields(const QStringList &names);

    // Throws UsageError with the file name on a bad or unreadable file.
    void saveToFile(const QString &path) const;
    void loadFromFile(const QString &path);
    QByteArray saveToBytes() const;
    void loadFromBytes(const QByteArray &bytes);

protected:
    void doOpen() override;
    void doPost(Record &record, bool inserting) override;
    void doDelete(const Record &record) override;
    int placePostedRecord(int row) override;

private:
    void load(const QByteArray &bytes, const QString &source);
    bool lessBySort(const Record &a, const Record &b) const;
    void sortRecords();
    QVector<FieldDef> m_pendingDefs;
    QStringList m_sortFields;
    QVector<Record> m_loaded; // records of a loaded file, taken by the next open
};

} // namespace db
