/*
 * Holds the rows of a query as records in memory, with a cursor over them and one edit buffer for
 * the record being changed. Rows arrive in slices through fetchMore while the navigation, locate
 * and bookmark code asks for them; m_gap marks where records read from the end begin when those in
 * between are still unread, and is negative when there is no gap. Field objects hold no values:
 * they read and write through their owner, into the edit buffer while editing and from m_records
 * otherwise. An edit runs edit, insert or append, then setValue, then post or cancel, and moving
 * the cursor settles a pending edit first. doOpen, doClose, doPost and doDelete do the work on the
 * stored data, and the code here keeps the buffer, the state, the hooks and the signals in step
 * around them.
 */
#include "dataset.h"

#include "datetext.h"
#include "dberror.h"
#include "decimal.h"
#include "values.h"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <climits>
#include <cmath>

namespace db {

namespace {

bool isTextType(FieldType t)
{
    return t == FieldType::Char || t == FieldType::VarChar || t == FieldType::BlobText;
}

// Bool is left out on purpose of the comparison in sameValue: a Decimal 1 and a true are not the
// same value there. Decimal is tested in the default branch because its type id is known only at
// run time and cannot be a case label.
bool isNumericVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.metaType().id() == qMetaTypeId<Decimal>();
    }
}

// The same value of the same type, shown the same way: 1.50 is not 1.5
// here, and a blob is the same when it is the same stored blob (nothing is
// read to compare them).
bool identicalValue(const QVariant &a, const QVariant &b)
{
    // Stricter than sameValue: an int 5 and a 64-bit 5 differ here, because the types are compared
    // before the values.
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (!a.isValid() || a.isNull())
        return true;
    if (a.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal x = a.value<Decimal>();
        const Decimal y = b.value<Decimal>();
        return x.scaledValue() == y.scaledValue() && x.scale() == y.scale();
    }
    if (isBlobRef(a))
        return a.value<BlobRef>() == b.value<BlobRef>();
    return a == b;
}

} // namespace

// Equality of two stored values, exact numbers compared by value whatever
// their scale or type.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isBlobRef(a) || isBlobRef(b)) {
        // Two references to one stored blob are equal without reading it. Otherwise both sides are
        // resolved and the contents compared, so a blob still unread can equal a value already in
        // memory.
        if (isBlobRef(a) && isBlobRef(b) && a.value<BlobRef>() == b.value<BlobRef>())
            return true;
        return sameValue(resolveBlob(a), resolveBlob(b));
    }
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // An invalid variant and a null one count as the same "no value", and neither equals a real
    // value such as 0.
    if (an || bn)
        return an == bn;
    const int decimalId = qMetaTypeId<Decimal>();
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == decimalId || tb == decimalId) {
        if (!isNumericVariant(a) || !isNumericVariant(b))
            return false;
        // Turns a value into an exact Decimal where that loses nothing: an integer 5 becomes 5 at
        // scale 0 and so equals a Decimal 5.00. A floating point value is refused, and the
        // comparison then falls back to doubles on both sides, as for Decimal 2.50 against 2.5.
        auto exact = [decimalId](const QVariant &v, Decimal *out) {
            const int t = v.metaType().id();
            if (t == decimalId) {
                *out = v.value<Decimal>();
                return true;
            }
            if (t == QMetaType::Double || t == QMetaType::Float)
                return false;
            *out = Decimal(v.toLongLong(), 0);
            return true;
        };
        Decimal da, dbv;
        if (exact(a, &da) && exact(b, &dbv))
            return da == dbv;
        const double x = ta == decimalId ? a.value<Decimal>().toDouble() : a.toDouble();
        const double y = tb == decimalId ? b.value<Decimal>().toDouble() : b.toDouble();
        return x == y;
    }
    if (a == b)
        return true;
    // A NaN that a record holds is the same value each time it is read:
    // were it unequal to itself, the record would count as changed for
    // ever, and every save would find it changed by someone else.
    auto isFloat = [](int t) { return t == QMetaType::Double || t == QMetaType::Float; };
    return isFloat(ta) && isFloat(tb) && std::isnan(a.toDouble()) && std::isnan(b.toDouble());
}

// The text form used by asString, by locate and for storing other types in text columns. A null
// gives a null string. Floating point is written with 15 significant digits, so the sum of 0.1 and
// 0.2 reads 0.3, and times are cut to whole seconds.
QString variantText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

namespace {

// The words that count as true, whatever their case and surrounding blanks. Any other text is
// false without an error, "2" and "on" included.
bool textIsTrue(const QString &s)
{
    const QString t = s.trimmed();
    return t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// Digits with an optional sign: a whole number, whatever its size.
bool isPlainWholeNumber(const QString &t)
{
    // A sign alone or an empty text is no number. The callers use this after a conversion has
    // failed, to tell a number that is too big from a text that is not a number at all.
    const int start = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (t.size() <= start)
        return false;
    for (int i = start; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return true;
}

template <class F>
void fire(const F &handler, DataSet &ds)
{
    // An unset hook is skipped. An exception from a hook is not caught here, so a "before" hook
    // can stop the operation by throwing.
    if (handler)
        handler(ds);
}

} // namespace

// ------------------------------------------------------------------- Field

const FieldDef &Field::def() const
{
    // Looked up in the owner at each call, so a Field kept across a reopen sees the type and scale
    // of the current columns.
    return m_owner->m_defs.at(m_index);
}

QVariant Field::value() const
{
    // While editing this is the edit buffer, so the caller sees the values typed so far. The cast
    // is needed because reading a blob for the first time stores its content in the record.
    const DataSet::Record *r = m_owner->currentRecord();
    return r ? m_owner->resolvedIn(*const_cast<DataSet::Record *>(r), m_index) : QVariant();
}

void Field::setValue(const QVariant &v)
{
    if (!m_owner->isEditing())
        throw UsageError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_owner->objectName()));
    // The value is converted before anything is stored, so a refused one leaves the buffer as it
    // was. There is no test for an equal value: the change is notified even when nothing differs,
    // and an onFieldChange handler that sets its own field again has to end that loop itself.
    m_owner->currentValueRef(m_index) = m_owner->coerceToField(m_index, v);
    m_owner->notifyFieldChanged(m_index);
}

QVariant Field::oldValue() const
{
    // The value as read or as last posted. For a new record it is what doInitNewRecord left,
    // before onNewRecord ran.
    const DataSet::Record *r = m_owner->currentRecord();
    return r ? m_owner->resolvedIn(*const_cast<DataSet::Record *>(r), m_index, true) : QVariant();
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

bool Field::isChanged() const
{
    const DataSet::Record *r = m_owner->currentRecord();
    // Compared by value, so retyping 1.5 as 1.50 is no change.
    return r && !sameValue(r->values.value(m_index), r->original.value(m_index));
}

QString Field::asString() const
{
    return variantText(value());
}

int Field::asInt() const
{
    return int(asInt64());
}

qint64 Field::asInt64() const
{
    return variantInt64(value());
}

double Field::asDouble() const
{
    return variantDouble(value());
}

bool Field::asBool() const
{
    return variantBool(value());
}

QDateTime Field::asDateTime() const
{
    return variantDateTime(value());
}

// A lenient conversion that gives 0 for null and for unreadable text. Floating point is rounded
// with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Text is tried as a whole number
// first, which keeps all 64 bits, and then as a Decimal brought to scale 0.
qint64 variantInt64(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    // What integer columns hold, read without a conversion.
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Double:
    case QMetaType::Float:
        return qint64(std::llround(v.toDouble()));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 i = t.toLongLong(&ok);
        if (ok)
            return i;
        Decimal d;
        if (Decimal::fromString(t, &d))
            return d.rescaled(0).scaledValue();
        return 0;
    }
    default:
        break;
    }
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().rescaled(0).scaledValue();
    return v.toLongLong();
}

// Null and unreadable text give 0.0. Text is read with a decimal point whatever the user's locale,
// so "1,5" is unreadable here.
double variantDouble(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

bool variantBool(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return textIsTrue(v.toString());
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().scaledValue() != 0;
    return v.toBool();
}

// A date alone gets the start of its day, and a time alone is put on 30 December 1899, so 18:30
// becomes 1899-12-30 18:30. An invalid variant or any other type gives an invalid QDateTime, which
// callers have to test for.
QDateTime variantDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: return dateTimeOfText(v.toString());
    default:
        return QDateTime();
    }
}

// ----------------------------------------------------------------- DataSet

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
    Decimal::registerMetaType();
}

DataSet::~DataSet() = default;

void DataSet::checkActive() const
{
    if (!isActive())
        throw UsageError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

// The state stays Inactive while doOpen runs, so notifyFetched keeps quiet about the rows that
// arrive then; announceOpened tells of them all at once. When doOpen throws, the dataset stays
// closed and the error goes on to the caller.
void DataSet::open()
{
    if (isActive())
        return;
    fire(beforeOpen, *this);
    clearRecords();
    try {
        doOpen();
    } catch (...) {
        dropFailedOpen();
        throw;
    }
    announceOpened();
}

// Clears what a failed doOpen left behind. Errors of doClose are swallowed, so that the caller's
// rethrow delivers the error that made the open fail and not one from the clean-up.
void DataSet::dropFailedOpen()
{
    clearRecords();
    try {
        doClose();
    } catch (...) {
    }
}

// Puts the cursor on the first record, or on none (-1), and tells listeners. The state is set
// before the signals and hooks so that these may already use the dataset. After a reopen the state
// is Browse already, so stateChanged is not sent, but opened still is.
void DataSet::announceOpened()
{
    m_row = m_records.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_records.isEmpty();
    setState(DataSetState::Browse);
    emit opened();
    if (signalsAllowed())
        emit currentRowChanged(m_row);
    fire(afterOpen, *this);
    if (m_row >= 0)
        fire(afterScroll, *this);
    // Matters when an afterOpen or afterScroll handler has moved the cursor: this brings it back.
    // When it is still on row 0, scrollTo does nothing and no hook runs twice.
    if (description.contains(QLatin1String("GoFirst")))
        first();
}

// A pending edit is thrown away, not posted. The records are gone and the state is Inactive before
// closed is sent, so listeners meet an empty dataset. A beforeClose hook that throws leaves
// everything open.
void DataSet::close()
{
    if (!isActive())
        return;
    fire(beforeClose, *this);
    discardEdit();
    doClose();
    clearRecords();
    setState(DataSetState::Inactive);
    emit closed();
    if (signalsAllowed())
        emit currentRowChanged(-1);
    fire(afterClose, *this);
}

void DataSet::reopen()
{
    if (!isActive()) {
        open();
        return;
    }
    readAgain(false);
    announceOpened();
}

// Closes and opens in one go without passing through the Inactive state or sending closed, so
// views do not see the dataset vanish in between. On success the cursor is still at -1 and the
// caller has to place it and announce the rows. When beforeOpen or doOpen throws, the dataset ends
// up really closed.
void DataSet::readAgain(bool quiet)
{
    fire(beforeClose, *this);
    discardEdit();
    doClose();
    clearRecords();
    fire(afterClose, *this);
    try {
        fire(beforeOpen, *this);
        if (quiet)
            ++m_disableCount;
        // Counts down directly because enableControls would send dataChanged. The guard lies
        // inside the try block, so after an exception the count is restored before the catch block
        // asks signalsAllowed.
        const auto loud = qScopeGuard([this, quiet] {
            if (quiet)
                --m_disableCount;
        });
        doOpen();
    } catch (...) {
        dropFailedOpen();
        // Closed after all, as close() leaves it.
        setState(DataSetState::Inactive);
        emit closed();
        if (signalsAllowed())
            emit currentRowChanged(-1);
        throw;
    }
}

// A reopen that stays silent when the same rows come back, so that views need not redraw. It is
// tried only while browsing on the first record, or on none, with no gap; in other cases a plain
// reopen is done, which puts the cursor on the first record.
void DataSet::reread()
{
    if (m_state != DataSetState::Browse || m_row > 0 || m_gap >= 0) {
        reopen();
        return;
    }
    // The copy shares its storage with m_records, and clearing that list in readAgain leaves this
    // one intact.
    const QVector<Record> held = m_records;
    const quint64 structure = m_structureSerial;
    readAgain(true);
    // setDefs raises m_structureSerial on each call, so the rows are compared only when doOpen
    // left the columns alone. The comparison stops at the first difference.
    bool same = structure == m_structureSerial && held.size() == m_records.size();
    for (qsizetype r = 0; same && r < held.size(); ++r) {
        const QVariantList &a = held.at(r).values;
        const QVariantList &b = m_records.at(r).values;
        same = a.size() == b.size();
        for (qsizetype c = 0; same && c < a.size(); ++c)
            same = identicalValue(a.at(c), b.at(c));
    }
    if (!same) {
        // Its rows were not announced as they came: the open tells all.
        announceOpened();
        return;
    }
    m_row = m_records.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_records.isEmpty();
    // Handlers of afterOpen still run, since the select was executed again, but opened,
    // currentRowChanged and afterScroll are left out: rereadUnchanged takes their place.
    fire(afterOpen, *this);
    emit rereadUnchanged();
}

int DataSet::fieldCount() const
{
    return int(m_defs.size());
}

Field &DataSet::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

Field *DataSet::findField(const QString &name)
{
    const int i = indexOfField(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

Field &DataSet::field(int index)
{
    if (index < 0 || index >= int(m_fields.size()))
        throw UsageError(QStringLiteral("%1: Field index %2 out of range").arg(objectName()).arg(index));
    return *m_fields[size_t(index)];
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    names.reserve(m_defs.size());
    for (const FieldDef &d : m_defs)
        names << d.name;
    return names;
}

int DataSet::recordCount() const
{
    return int(m_records.size());
}

bool DataSet::isEmpty() const
{
    return m_records.isEmpty();
}

// Moves the cursor and runs the hooks around it. Going to the row it is on already does nothing at
// all. A beforeScroll hook that throws leaves the cursor where it was. A pending edit must be
// settled before, because the edit buffer belongs to whatever row m_row names.
void DataSet::scrollTo(int row)
{
    if (row == m_row)
        return;
    fire(beforeScroll, *this);
    m_row = row;
    if (signalsAllowed())
        emit currentRowChanged(m_row);
    fire(afterScroll, *this);
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    if (m_records.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    scrollTo(0);
    m_bof = true;
    m_eof = false;
}

// fetchLastSlice may read just the end of the result and leave a gap before it; when it returns
// false, the remaining records are fetched in order.
void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    // With the end already read (a gap) there is nothing more to fetch.
    if (!isAllFetched() && m_gap < 0 && !fetchLastSlice())
        fetchAll();
    if (m_records.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    scrollTo(int(m_records.size()) - 1);
    m_bof = false;
    m_eof = true;
}

// Fetches only when the cursor is about to step onto unread ground. With 100 records read from the
// start and 50 from the end, m_gap is 100: on row 99 the next slice is put in at 100 first, and
// the step then lands on the right record rather than on the first of the tail.
void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    // The next record in order is unread when it lies at the end or in the
    // gap before the records read from the end.
    if ((m_row + 1 >= int(m_records.size()) || m_row + 1 == m_gap) && !isAllFetched())
        fetchMore(-1);
    if (m_row + 1 < int(m_records.size())) {
        scrollTo(m_row + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // The cursor stays on the last record and just the flag is set. A loop that runs until
        // m_eof therefore handles the last record before it ends.
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    // From the first record read from the end the one before is unread.
    if (m_gap >= 0 && m_row == m_gap && !isAllFetched())
        fetchBeforeTail(-1);
    // A fetch before the tail shifts m_row through recordsInsertedAt, so one less is the record
    // just read. Stepping from row 1 to row 0 leaves m_bof false; a further call on row 0 sets it.
    if (m_row > 0) {
        scrollTo(m_row - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::moveTo(int row)
{
    checkActive();
    checkBrowseMode();
    // Asks for just as many records as are missing: with 200 held and row 499 wanted, that is 300.
    // A fetch that brings nothing ends the loop. The target is then bound to the records held, so
    // a row too high gives the last one and a negative one the first.
    while (row >= int(m_records.size()) && !isAllFetched())
        if (fetchMore(qMax(-1, row + 1 - int(m_records.size()))) == 0)
            break;
    if (m_records.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    scrollTo(qBound(0, row, int(m_records.size()) - 1));
    m_bof = false;
    m_eof = false;
}

// A fetch that returns 0 ends the loop even when the end was not reported, since it would
// otherwise run for ever.
void DataSet::fetchAll()
{
    while (!isAllFetched())
        if (fetchMore(INT_MAX) == 0)
            break;
}

// The row under edit is answered from the edit buffer, others from the stored records. A row or
// column out of range gives an invalid variant, not an error. Reading a blob keeps its content in
// the record, hence the cast.
QVariant DataSet::valueAt(int row, int column) const
{
    auto *self = const_cast<DataSet *>(this);
    if (isEditing() && row == m_row)
        return resolvedIn(self->m_editBuffer, column);
    if (row < 0 || row >= int(m_records.size()))
        return QVariant();
    return resolvedIn(self->m_records[row], column);
}

QVariant DataSet::resolvedAt(QVariantList &values, int column) const
{
    if (column < 0 || column >= values.size())
        return QVariant();
    // Read through a const reference: the values of a record read share
    // their storage with the values as read, and a writable access would
    // copy the whole row for every field asked for.
    const QVariant &v = std::as_const(values).at(column);
    if (!isBlobRef(v))
        return v;
    // A blob is read when it is first asked for, and kept.
    QVariant &slot = values[column];
    slot = resolveBlob(slot);
    return slot;
}

// When the current and the original value are the same stored blob, one read fills both. Filling
// only one side would mean a second read as soon as the other is asked for or the two are
// compared. When the blobs differ, just the side asked for is read.
QVariant DataSet::resolvedIn(Record &record, int column, bool original) const
{
    if (column < 0)
        return QVariant();
    QVariantList &asked = original ? record.original : record.values;
    QVariantList &other = original ? record.values : record.original;
    if (column < asked.size() && column < other.size() && isBlobRef(asked.at(column))
        && isBlobRef(other.at(column)) && asked.at(column).value<BlobRef>() == other.at(column).value<BlobRef>()) {
        asked[column] = resolveBlob(asked.at(column));
        other[column] = asked.at(column); // shared, not copied
        return asked.at(column);
    }
    return resolvedAt(asked, column);
}

// Reads the blobs that are still references, in all records held and in the edit buffer, so that
// they can be used once their transaction has ended. It has to run while the blobs can still be
// read.
void DataSet::resolveBlobs()
{
    auto resolveAll = [this](Record &r) {
        for (int i = 0; i < r.values.size(); ++i) {
            resolvedIn(r, i);
            resolvedIn(r, i, true);
        }
    };
    for (Record &r : m_records)
        resolveAll(r);
    resolveAll(m_editBuffer);
}

QVariant DataSet::valueAt(int row, const QString &name) const
{
    return valueAt(row, indexOfField(name));
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    // With no current record there is nothing to edit, so this starts a new record instead and the
    // state becomes Insert. The edit hooks do not run then.
    if (m_records.isEmpty() || m_row < 0) {
        append();
        return;
    }
    fire(beforeEdit, *this);
    // The record is copied, and the stored one stays untouched until post replaces it; cancel just
    // drops the copy. The state changes after doPrepareEdit, so an error there leaves the dataset
    // browsing.
    m_editBuffer = m_records.at(m_row);
    doPrepareEdit(m_editBuffer);
    setState(DataSetState::Edit);
    fire(afterEdit, *this);
}

// The new record goes behind the current one: on row 4 it becomes row 5, and in an empty dataset
// row 0. A placeholder stands in m_records so that views can show the row, while the values being
// typed live in the edit buffer.
void DataSet::insert()
{
    checkActive();
    checkBrowseMode();
    fire(beforeInsert, *this);
    const int pos = m_records.isEmpty() || m_row < 0 ? 0 : m_row + 1;
    Record rec;
    rec.values = QVariantList(m_defs.size());
    doInitNewRecord(rec);
    // What doInitNewRecord filled in counts as unchanged, so an untouched new record is cancelled
    // and not posted when the cursor moves. Values set by onNewRecord come later and do count as
    // changes.
    rec.original = rec.values;
    if (m_row >= 0)
        fire(beforeScroll, *this);
    m_rowBeforeInsert = m_row;
    m_records.insert(pos, rec);
    // After the last record read from the start it belongs to those.
    if (m_gap >= 0 && pos <= m_gap)
        ++m_gap;
    m_insertRow = pos;
    m_row = pos;
    m_editBuffer = rec;
    m_bof = m_eof = false;
    setState(DataSetState::Insert);
    if (signalsAllowed()) {
        emit rowInserted(pos);
        emit currentRowChanged(pos);
    }
    try {
        fire(onNewRecord, *this);
    } catch (...) {
        // A failing onNewRecord takes the placeholder row out again and puts the cursor back
        // before the error goes on.
        cancel();
        throw;
    }
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

// Puts the new record behind all those held, without fetching the unread ones first. m_gap needs
// no change, because the record joins those at the end.
void DataSet::append()
{
    checkActive();
    checkBrowseMode();
    fire(beforeInsert, *this);
    const int pos = int(m_records.size());
    Record rec;
    rec.values = QVariantList(m_defs.size());
    doInitNewRecord(rec);
    rec.original = rec.values;
    if (m_row >= 0)
        fire(beforeScroll, *this);
    m_rowBeforeInsert = m_row;
    m_records.append(rec);
    m_insertRow = pos;
    m_row = pos;
    m_editBuffer = rec;
    m_bof = m_eof = false;
    setState(DataSetState::Insert);
    if (signalsAllowed()) {
        emit rowInserted(pos);
        emit currentRowChanged(pos);
    }
    try {
        fire(onNewRecord, *this);
    } catch (...) {
        cancel();
        throw;
    }
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

// Does nothing when no edit is open. A beforePost hook may throw to refuse the record, which keeps
// the edit open.
void DataSet::post()
{
    if (!isEditing())
        return;
    fire(beforePost, *this);
    const bool inserting = m_state == DataSetState::Insert;
    // On failure the buffer and the state stay as they are, so the user's
    // values are still there for another try.
    Record posted = m_editBuffer;
    doPost(posted, inserting);
    // The values just stored become the original ones, so the next edit measures its changes from
    // here.
    posted.original = posted.values;
    m_records[m_row] = posted;
    m_editBuffer = Record();
    m_insertRow = -1;
    const int oldRow = m_row;
    // The posted record may belong at another place in the order. When it moved, rows between the
    // two places have shifted too, so the whole view is told to refresh instead of one row.
    m_row = placePostedRecord(m_row);
    setState(DataSetState::Browse);
    if (signalsAllowed()) {
        if (m_row != oldRow) {
            emit dataChanged(-1);
            emit currentRowChanged(m_row);
        } else {
            emit rowChanged(m_row);
        }
        emit recordPosted(m_row);
    }
    fire(afterPost, *this);
}

// Drops an edit without hooks or signals, for closing and reading again, where the other records
// go as well. The placeholder of a new record is removed; the cursor is left for the caller to
// set.
void DataSet::discardEdit()
{
    if (!isEditing())
        return;
    if (m_state == DataSetState::Insert && m_insertRow >= 0 && m_insertRow < int(m_records.size())) {
        m_records.removeAt(m_insertRow);
        recordRemovedAt(m_insertRow);
    }
    m_insertRow = -1;
    m_editBuffer = Record();
    m_state = DataSetState::Browse; // the caller announces the state
}

// For a new record the placeholder is taken out and the cursor goes back to the row it came from:
// inserted from row 4 as row 5, it returns to 4. An edit of a stored record needs only its buffer
// dropped, because m_records was not touched.
void DataSet::cancel()
{
    if (!isEditing())
        return;
    fire(beforeCancel, *this);
    if (m_state == DataSetState::Insert) {
        const int removed = m_insertRow;
        if (removed >= 0 && removed < int(m_records.size())) {
            m_records.removeAt(removed);
            recordRemovedAt(removed);
        }
        m_insertRow = -1;
        m_editBuffer = Record();
        m_row = m_records.isEmpty() ? -1 : qBound(0, m_rowBeforeInsert, int(m_records.size()) - 1);
        m_bof = m_row <= 0;
        m_eof = m_records.isEmpty();
        setState(DataSetState::Browse);
        if (signalsAllowed()) {
            emit rowRemoved(removed);
            emit currentRowChanged(m_row);
        }
        fire(afterCancel, *this);
        if (m_row >= 0)
            fire(afterScroll, *this);
        return;
    }
    m_editBuffer = Record();
    setState(DataSetState::Browse);
    if (signalsAllowed())
        emit rowChanged(m_row);
    fire(afterCancel, *this);
}

// A new record not yet posted is merely cancelled, with no call of doDelete. For a stored one
// doDelete runs before the buffer changes, so when it throws, the record and a pending edit are
// still there.
void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_records.isEmpty() || m_row < 0)
        throw UsageError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    fire(beforeDelete, *this);
    fire(beforeScroll, *this);
    doDelete(m_records.at(m_row)); // the record as stored, not a pending edit
    const int removed = m_row;
    if (isEditing()) {
        m_editBuffer = Record();
        setState(DataSetState::Browse);
    }
    removeBufferedRow(removed, true);
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

// Removes a record from the buffer and leaves the cursor on the one that followed it, or on the
// new last one. With m_gap at 100, removing row 99 moves the gap to 99: the following record is
// unread, so it is fetched first when FetchWhenShort is set. m_row is set after the fetch, because
// rows put in at the gap would shift it.
void DataSet::removeBufferedRow(int Pos, bool FetchWhenShort)
{
    m_records.removeAt(Pos);
    recordRemovedAt(Pos);
    if (FetchWhenShort && (Pos >= int(m_records.size()) || Pos == m_gap) && !isAllFetched())
        fetchMore(-1);
    m_row = m_records.isEmpty() ? -1 : qMin(Pos, int(m_records.size()) - 1);
    m_eof = m_records.isEmpty();
    m_bof = m_records.isEmpty();
    if (signalsAllowed()) {
        emit rowRemoved(Pos);
        emit currentRowChanged(m_row);
    }
}

// Takes the current record out of the buffer alone: doDelete and the delete hooks are not called
// and nothing is fetched. It refuses while an edit is open and returns false then.
bool DataSet::dropCurrentRecord()
{
    if (!isActive() || isEditing() || m_records.isEmpty() || m_row < 0)
        return false;
    fire(beforeScroll, *this);
    removeBufferedRow(m_row, false);
    fire(afterScroll, *this);
    return true;
}

bool DataSet::isModified() const
{
    if (!isEditing())
        return false;
    for (int i = 0; i < m_editBuffer.values.size(); ++i)
        if (!sameValue(m_editBuffer.values.at(i), m_editBuffer.original.value(i)))
            return true;
    return false;
}

// Settles a pending edit before the cursor moves: changed values are posted, an untouched edit is
// cancelled. When the post throws, the move does not happen and the user stays on the record with
// the values typed.
void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (isModified())
        post();
    else
        cancel();
}

// Searches from the first record, whatever the current row, and fetches until a match is found or
// nothing is left. Without a match the cursor stays put. The options apply to text fields alone:
// with LocatePartialKey "Ber" finds "Berlin". A null finds a null, and so does a blank text
// searched in a number or date field, as coerceToField makes it null.
bool DataSet::locate(const QStringList &fields, const QVariantList &values, int options)
{
    checkActive();
    checkBrowseMode();
    if (fields.size() != values.size())
        throw UsageError(QStringLiteral("%1: locate needs one value per field").arg(objectName()));
    QVector<int> cols;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = indexOfField(fields.at(i));
        if (c < 0)
            throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), fields.at(i)));
        cols << c;
        const QVariant &v = values.at(i);
        // A text searched in a text field is compared as text; anything else
        // is first made the field's own type.
        if (isTextType(m_defs.at(c).type) || !v.isValid() || v.isNull())
            wanted << v;
        else {
            try {
                wanted << coerceToField(c, v);
            } catch (const UsageError &) {
                return false; // no record can hold such a value
            }
        }
    }
    const bool ci = options & LocateCaseInsensitive;
    const bool partial = options & LocatePartialKey;
    auto matches = [&](const Record &r) {
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant &have = r.values.at(cols.at(i));
            const QVariant &want = wanted.at(i);
            if (isTextType(m_defs.at(cols.at(i)).type)) {
                if (!want.isValid() || want.isNull()) {
                    if (have.isValid() && !have.isNull())
                        return false;
                    continue;
                }
                if (!have.isValid() || have.isNull())
                    return false;
                const QString h = have.toString();
                const QString w = variantText(want);
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                if (partial ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                    return false;
            } else if (!sameValue(have, want)) {
                return false;
            }
        }
        return true;
    };
    // There is no upper bound because the list grows while it is searched. A miss can therefore
    // read the whole result into memory.
    for (int row = 0;; ++row) {
        // Records in reading order: the unread ones of a gap come before
        // those read from the end.
        while (row == m_gap && !isAllFetched())
            if (fetchMore(-1) == 0)
                break;
        if (row >= int(m_records.size())) {
            if (isAllFetched() || fetchMore(-1) == 0)
                return false;
        }
        if (matches(m_records.at(row))) {
            scrollTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
}

bool DataSet::locate(const QString &field, const QVariant &value, int options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

Bookmark DataSet::bookmark() const
{
    Bookmark b;
    if (!isActive() || m_row < 0)
        return b;
    b.row = m_row;
    const Record *r = currentRecord();
    for (const QString &k : m_keyFields) {
        const int c = indexOfField(k);
        // A key field that is not among the columns gets an empty place, so that the key keeps one
        // value per key field, as findBookmarkRow requires.
        b.key << (c >= 0 && r ? r->values.value(c) : QVariant());
    }
    return b;
}

// Finds the row of a bookmark, also after the records have moved. Without a usable key only the
// position is left, bound to the last record held. With a key, a record deleted meanwhile gives
// -1, but only after all unread records were fetched. A key field that has no column matches
// nothing.
int DataSet::findBookmarkRow(const Bookmark &b)
{
    if (!b.isValid())
        return -1;
    while (b.row >= int(m_records.size()) && !isAllFetched())
        if (fetchMore(-1) == 0)
            break;
    if (b.key.isEmpty() || b.key.size() != m_keyFields.size())
        return m_records.isEmpty() ? -1 : qMin(b.row, int(m_records.size()) - 1);
    QVector<int> cols;
    for (const QString &k : std::as_const(m_keyFields))
        cols << indexOfField(k);
    auto matches = [&](int row) {
        const Record &r = m_records.at(row);
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i) < 0 || !sameValue(r.values.at(cols.at(i)), b.key.at(i)))
                return false;
        return true;
    };
    // The old row first (nothing moved), then the records read so far,
    // then the unread ones as they arrive.
    if (b.row < int(m_records.size()) && matches(b.row))
        return b.row;
    for (int row = 0; row < int(m_records.size()); ++row)
        if (matches(row))
            return row;
    while (!isAllFetched()) {
        // Where the next slice will land: in the gap if there is one, otherwise at the end. It is
        // taken before the fetch because that moves both, and only the new rows need testing.
        const int at = m_gap >= 0 ? m_gap : int(m_records.size());
        const int got = fetchMore(-1);
        if (got == 0)
            break;
        for (int row = at; row < at + got && row < int(m_records.size()); ++row)
            if (matches(row))
                return row;
    }
    return -1;
}

void DataSet::gotoBookmark(const Bookmark &b)
{
    if (!b.isValid() || !isActive())
        return;
    checkBrowseMode();
    const int row = findBookmarkRow(b);
    if (row < 0)
        return;
    scrollTo(row);
    m_bof = m_eof = false;
}

// Calls nest: each one needs its own enableControls.
void DataSet::disableControls()
{
    ++m_disableCount;
}

// A call too many is ignored, so the count cannot go below zero. The last one sends a single
// dataChanged(-1), which stands for all changes not announced meanwhile.
void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        emit dataChanged(-1);
}

void DataSet::setKeyFields(const QStringList &fields)
{
    m_keyFields.clear();
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty())
            m_keyFields << f.trimmed();
}

// Takes over the columns of a select. Names are made unique without regard to case: ID, ID, ID
// become ID, ID_1, ID_2, and a suffix already taken by an earlier column is passed over. When a
// name or the number of columns differs, the Field objects are made anew and references to the old
// ones are no longer valid.
void DataSet::setDefs(const QVector<FieldDef> &defs)
{
    ++m_structureSerial;
    QVector<FieldDef> named = defs;
    // Two columns of one name (a join) get _1, _2 … as the second name.
    QHash<QString, int> seen;
    for (FieldDef &d : named) {
        const QString key = d.name.toUpper();
        if (seen.contains(key)) {
            int n = seen.value(key);
            QString candidate;
            do {
                candidate = d.name + QStringLiteral("_%1").arg(++n);
            } while (seen.contains(candidate.toUpper()));
            seen[key] = n;
            d.name = candidate;
        }
        seen.insert(d.name.toUpper(), 0);
    }
    bool sameNames = named.size() == m_defs.size();
    for (int i = 0; sameNames && i < named.size(); ++i)
        sameNames = named.at(i).name == m_defs.at(i).name;
    // Replaced even when the names are the same, since types and scales may differ; the fields
    // kept look them up here.
    m_defs = named;
    if (sameNames && m_fields.size() == size_t(m_defs.size()) && m_fieldIndex.size() == m_defs.size())
        return; // a reopen of the same select
    if (!sameNames || m_fields.size() != size_t(m_defs.size())) {
        // Field objects live as long as the structure, so callers may keep
        // references and presentation settings across a reopen.
        m_fields.clear();
        for (int i = 0; i < m_defs.size(); ++i)
            m_fields.push_back(std::make_unique<Field>(this, i));
    }
    m_fieldIndex.clear();
    for (int i = 0; i < m_defs.size(); ++i)
        m_fieldIndex.insert(m_defs.at(i).name.toUpper(), i);
}

// For records that belong behind all those held. The first slice is taken over whole, later ones
// are moved in one by one, and the range added is announced: 100 records after 200 held are first
// 200, count 100.
void DataSet::appendFetched(QVector<Record> &&records)
{
    if (records.isEmpty())
        return;
    const int first = int(m_records.size());
    const int count = int(records.size());
    if (m_records.isEmpty())
        m_records = std::move(records);
    else {
        // No exact reserve: slices arrive one by one and the list must grow
        // geometrically.
        for (Record &r : records)
            m_records.append(std::move(r));
    }
    notifyFetched(first, count);
}

void DataSet::notifyFetched(int first, int count)
{
    // Rows that come during the first open are not announced one slice at a time, because the
    // state is still Inactive and listeners have not been told of the dataset yet.
    if (count > 0 && m_state != DataSetState::Inactive && signalsAllowed())
        emit rowsFetched(first, count);
}

// The index holds upper-case names. A name given in another case misses the first lookup and is
// found by the second; an unknown one gives -1.
int DataSet::indexOfField(const QString &name) const
{
    // Names are mostly given as the server spells them: no upper-case copy
    // for those.
    const auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.constEnd())
        return *it;
    return m_fieldIndex.value(name.toUpper(), -1);
}

// A reference for writing, to the edit buffer while editing. It goes past conversion and
// notification, so the caller does both, and it is good only until the records or the buffer
// change.
QVariant &DataSet::currentValueRef(int index)
{
    if (isEditing())
        return m_editBuffer.values[index];
    if (m_row < 0 || m_row >= int(m_records.size()))
        throw UsageError(QStringLiteral("%1: no current record").arg(objectName()));
    return m_records[m_row].values[index];
}

const DataSet::Record *DataSet::currentRecord() const
{
    if (isEditing())
        return &m_editBuffer;
    if (m_row < 0 || m_row >= int(m_records.size()))
        return nullptr;
    return &m_records.at(m_row);
}

DataSet::Record *DataSet::currentRecord()
{
    if (isEditing())
        return &m_editBuffer;
    if (m_row < 0 || m_row >= int(m_records.size()))
        return nullptr;
    return &m_records[m_row];
}

// Called for records put in at pos, to keep the cursor and a new record's placeholder on the same
// records as before: with m_row at 100, 50 records put in at 100 make it 150. Records put in
// exactly at the gap count as read from the start, so the gap moves behind them.
void DataSet::recordsInsertedAt(int pos, int count)
{
    if (count <= 0)
        return;
    if (m_gap >= 0 && pos <= m_gap)
        m_gap += count;
    if (m_row >= pos)
        m_row += count;
    if (m_insertRow >= pos)
        m_insertRow += count;
}

// Adjusts the gap alone; m_row is left to the caller. Removing the record at the gap itself leaves
// m_gap as it is, which then names the next record of the tail.
void DataSet::recordRemovedAt(int pos)
{
    if (m_gap > pos)
        --m_gap;
}

// Resets everything that points into the records together with them, so that no index outlives its
// row. The state and the columns stay, and nothing is signalled.
void DataSet::clearRecords()
{
    m_records.clear();
    m_gap = -1;
    m_row = -1;
    m_bof = m_eof = true;
    m_insertRow = -1;
    m_editBuffer = Record();
}

void DataSet::setState(DataSetState s)
{
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

void DataSet::notifyFieldChanged(int index)
{
    // The name is copied before handlers run, so that fieldChanged still names the right field
    // when one of them changes the columns. onFieldChange and fieldChanged come through even while
    // the controls are disabled; only rowChanged is held back.
    const QString name = m_defs.at(index).name;
    if (signalsAllowed())
        emit rowChanged(m_row);
    if (onFieldChange)
        onFieldChange(*this, field(index));
    emit fieldChanged(name);
}

// Converts a value to the type of the column, for setValue and for the values locate searches.
// Null stays null. What does not fit is refused with a ValueError that carries the kind of input
// expected and the text shown, instead of being stored cut or altered beyond rounding to the
// column's scale.
QVariant DataSet::coerceToField(int index, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const FieldDef &def = m_defs.at(index);
    const int id = value.metaType().id();
    const bool text = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    // Builds the refusal. The word passed in appears in the message and also picks the expected
    // kind: "time" gives Time, "date" and "date and time" give Date, and the rest Number.
    auto bad = [&](const char *what) -> ValueError {
        const QLatin1String kind(what);
        const auto expected = kind == QLatin1String("time")      ? ValueError::Expected::Time
                              : kind.startsWith(QLatin1String("date")) ? ValueError::Expected::Date
                                                                       : ValueError::Expected::Number;
        return ValueError(QStringLiteral("%1: '%2' is not a valid %3 value for field '%4'")
                              .arg(objectName(), value.toString(), kind, def.name),
                          expected, value.toString());
    };
    // A number past what the column holds: refused with its own message, so
    // that the user is not told a well-formed number is none.
    auto tooLarge = [&]() -> ValueError {
        const QString shown = id == QMetaType::Double || id == QMetaType::Float
            ? QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest)
            : variantText(value);
        return ValueError(QStringLiteral("%1: '%2' is too large for field '%3'").arg(objectName(), shown, def.name),
                          ValueError::Expected::SmallerNumber, shown);
    };
    // An empty text in a field that is not text means no value.
    if (text && !isTextType(def.type) && def.type != FieldType::BlobBinary && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        qint64 v = 0;
        if (text) {
            bool ok = false;
            const QString t = value.toString().trimmed();
            v = t.toLongLong(&ok);
            // Twenty nines are well-formed but beyond 64 bits and are reported as too large; "12x"
            // is reported as no integer. So is the text "12.5", although a Decimal 12.5 is
            // accepted and brought to scale 0.
            if (!ok)
                throw isPlainWholeNumber(t) ? tooLarge() : bad("integer");
        } else if (id == qMetaTypeId<Decimal>()) {
            try {
                v = value.value<Decimal>().rescaled(0).scaledValue();
            } catch (const DecimalOverflow &) {
                throw tooLarge();
            }
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                throw bad("integer");
            // The largest 64-bit integer is about 9.223e18. Stopping a little below it keeps the
            // rounding that follows from overflowing.
            if (std::fabs(d) >= 9.2e18)
                throw tooLarge();
            v = qint64(std::llround(d));
        } else {
            bool ok = false;
            v = value.toLongLong(&ok);
            if (!ok)
                throw bad("integer");
        }
        if (def.type == FieldType::BigInt)
            return qlonglong(v);
        // Never cut down to the column's width: a wrapped number is another
        // number.
        const qint64 limit = def.type == FieldType::SmallInt ? SHRT_MAX : INT_MAX;
        // The negative side reaches one further: a SmallInt takes -32768 to 32767, so 40000 is
        // refused.
        if (v > limit || v < -limit - 1)
            throw tooLarge();
        return int(v);
    }
    case FieldType::Numeric: {
        // Every conversion error becomes the field's refusal: none may reach
        // the event loop as a bare overflow.
        try {
            Decimal d;
            if (id == qMetaTypeId<Decimal>()) {
                d = value.value<Decimal>();
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                if (!std::isfinite(value.toDouble()))
                    throw bad("numeric");
                d = Decimal::fromDouble(value.toDouble(), def.scale);
            } else if (text) {
                // Plain digits with a point: the screens parse what users type
                // under their locale and hand the value over as a Decimal.
                const QString t = value.toString().trimmed();
                if (!Decimal::fromString(t, &d))
                {
                    // Tells the two causes of a failure apart by the part before the point. If
                    // that is plain digits and still unreadable as a Decimal, the number is too
                    // large; in "12.3x" the 12 reads well, so the text is no number.
                    const QString whole = t.section(QLatin1Char('.'), 0, 0);
                    throw isPlainWholeNumber(whole) && !Decimal::fromString(whole, nullptr) ? tooLarge()
                                                                                             : bad("numeric");
                }
            } else {
                bool ok = false;
                d = Decimal(value.toLongLong(&ok), 0);
                if (!ok)
                    throw bad("numeric");
            }
            // Values are held at the scale of the column, so a 5 stored with scale 2 becomes 5.00.
            // An overflow in this step is caught below and reported as too large.
            return QVariant::fromValue(d.rescaled(def.scale));
        } catch (const DecimalOverflow &) {
            throw tooLarge();
        }
    }
    case FieldType::Float:
    case FieldType::Double: {
        if (id == qMetaTypeId<Decimal>())
            return value.value<Decimal>().toDouble();
        bool ok = false;
        const double d = text ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok)
            throw bad("floating point");
        return d;
    }
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::BlobText:
        // Other types are stored as variantText writes them. The length is not compared with the
        // column's here.
        return id == QMetaType::QString ? value : QVariant(variantText(value));
    case FieldType::Date: {
        if (id == QMetaType::QDate)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().date();
        // A date with a clock gives its date, but only a clock that exists.
        const QDate d = dateOfText(value.toString());
        if (!d.isValid())
            throw bad("date");
        return d;
    }
    case FieldType::Time: {
        if (id == QMetaType::QTime)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().time();
        const QTime t = timeOfText(value.toString());
        if (!t.isValid())
            throw bad("time");
        return t;
    }
    case FieldType::Timestamp: {
        if (id == QMetaType::QDateTime)
            return value;
        if (id == QMetaType::QDate)
            return value.toDate().startOfDay();
        const QDateTime dt = dateTimeOfText(value.toString());
        if (!dt.isValid())
            throw bad("date and time");
        return dt;
    }
    case FieldType::Boolean:
        if (text)
            return textIsTrue(value.toString());
        if (id == qMetaTypeId<Decimal>())
            return value.value<Decimal>().scaledValue() != 0;
        return value.toBool();
    case FieldType::BlobBinary:
        if (id == QMetaType::QByteArray)
            return value;
        // Text for a binary column is stored as its UTF-8 bytes, and an empty text gives empty
        // bytes, not null.
        return value.toString().toUtf8();
    case FieldType::Unknown:
        break;
    }
    return value;
}

} // namespace db
