#include "statementcache.h"

#include "datetext.h"
#include "decimal.h"
#include "fbapi.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <ibase.h>
#include <iberror.h>
#include <limits>

namespace db {

int StatementCache::maxIdlePerText = 4;
int StatementCache::maxIdle = 400;

namespace {

constexpr int kCharsetOctets = 1;
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;
constexpr int kJulianDayOfIscEpoch = 2400001; // 17 November 1858

FieldType kindOf(unsigned type, int subType, int scale)
{
    switch (type) {
    case SQL_SHORT: return scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_BLOB: return subType == 1 ? FieldType::BlobText : FieldType::BlobBinary;
    default: return FieldType::Unknown;
    }
}

int bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case kCharsetUtf8: return 4;
    case kCharsetUnicodeFss: return 3;
    default: return 1;
    }
}

void describe(Firebird::ThrowStatusWrapper *status, Firebird::IMessageMetadata *meta,
              std::vector<ColumnCodec> &codecs, QVector<ColumnInfo> *columns)
{
    const unsigned count = meta->getCount(status);
    codecs.resize(count);
    if (columns)
        columns->resize(int(count));
    for (unsigned i = 0; i < count; ++i) {
        ColumnCodec &c = codecs[i];
        c.sqlType = meta->getType(status, i) & ~1u;
        c.subType = meta->getSubType(status, i);
        c.scale = meta->getScale(status, i);
        c.length = meta->getLength(status, i);
        c.offset = meta->getOffset(status, i);
        c.nullOffset = meta->getNullOffset(status, i);
        c.charSet = meta->getCharSet(status, i);
        c.kind = kindOf(c.sqlType, c.subType, c.scale);
        if (!columns)
            continue;
        ColumnInfo &info = (*columns)[int(i)];
        info.name = QString::fromUtf8(meta->getAlias(status, i));
        info.field = QString::fromUtf8(meta->getField(status, i));
        info.relation = QString::fromUtf8(meta->getRelation(status, i));
        info.owner = QString::fromUtf8(meta->getOwner(status, i));
        info.type = c.kind;
        info.sqlType = int(c.sqlType);
        info.subType = c.subType;
        info.length = int(c.length);
        info.charLength = (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING)
            ? int(c.length) / bytesPerChar(c.charSet) : 0;
        info.scale = -c.scale;
        info.nullable = meta->isNullable(status, i);
    }
}

[[noreturn]] void conversionError(const QVariant &value)
{
    throw fb::clientError(ErrorKind::Other, isc_convert_error,
                          QStringLiteral("conversion error from string \"%1\"").arg(value.toString()));
}

[[noreturn]] void overflowError()
{
    throw DbError(ErrorKind::Other,
                  QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                 "numeric value is out of range"),
                  {isc_arith_except}, -802);
}

[[noreturn]] void truncationError(int expected, int actual)
{
    throw DbError(ErrorKind::Other,
                  QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                 "string right truncation\nexpected length %1, actual %2")
                      .arg(expected).arg(actual),
                  {isc_arith_except, isc_string_truncation}, -802);
}

bool isText(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// An exact value at the given scale from any variant.
qint64 toScaled(const QVariant &value, int decimals)
{
    const int id = value.metaType().id();
    if (id == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        const Decimal r = d.rescaled(decimals);
        // A rescale up that saturated is an overflow, not a value.
        if (decimals > d.scale() && Decimal(r.scaledValue(), r.scale()).rescaled(d.scale()) != d)
            overflowError();
        return r.scaledValue();
    }
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        if (!std::isfinite(v) || std::fabs(v) * std::pow(10.0, decimals) >= 9.2e18)
            overflowError();
        return Decimal::fromDouble(v, decimals).scaledValue();
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        bool ok = true;
        const qlonglong v = value.toLongLong(&ok);
        if (id == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            overflowError();
        const Decimal r = Decimal(v, 0).rescaled(decimals);
        if (decimals > 0 && r.rescaled(0).scaledValue() != v)
            overflowError();
        return r.scaledValue();
    }
    default:
        break;
    }
    Decimal d;
    const QString text = value.toString().trimmed();
    if (Decimal::fromString(text, &d))
        return toScaled(QVariant::fromValue(d), decimals);
    // Text in exponent form is still a number.
    bool ok = false;
    const double dv = text.toDouble(&ok);
    if (ok)
        return toScaled(QVariant(dv), decimals);
    conversionError(value);
}

double toDoubleValue(const QVariant &value)
{
    if (value.metaType().id() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toDouble();
    if (isText(value)) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            conversionError(value);
        return d;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        conversionError(value);
    return d;
}

QByteArray toTextBytes(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: return value.toByteArray();
    case QMetaType::QString: return value.toString().toUtf8();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8();
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Bool: return value.toBool() ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
    default: break;
    }
    if (value.metaType().id() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString().toUtf8();
    return value.toString().toUtf8();
}

// A text in the form of a date ("2026-02-30") or with a clock after one that
// names no day or time is refused as the value it tried to be; other text
// is the server's conversion error, as the server would give it.
bool shapedAsDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}"));
    return form.match(text).hasMatch();
}

const QString kForAParameter = QStringLiteral("for a parameter");

QDate toDate(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    default: break;
    }
    const QString text = value.toString().trimmed();
    const QDate d = dateOfText(text);
    if (d.isValid())
        return d;
    if (shapedAsDate(text))
        dateFromText(text, kForAParameter);
    conversionError(value);
}

QTime toTime(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QTime: return value.toTime();
    case QMetaType::QDateTime: return value.toDateTime().time();
    default: break;
    }
    return timeFromText(value.toString(), kForAParameter);
}

QDateTime toDateTime(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    const QString text = value.toString().trimmed();
    const QDateTime dt = dateTimeOfText(text);
    if (dt.isValid())
        return dt;
    if (shapedAsDate(text))
        dateTimeFromText(text, kForAParameter);
    conversionError(value);
}

bool toBool(const QVariant &value)
{
    if (isText(value)) {
        const QString t = value.toString().trimmed();
        return t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
            || t == QLatin1String("1");
    }
    if (value.metaType().id() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().scaledValue() != 0;
    return value.toBool();
}

ISC_DATE encodeDate(const QDate &d)
{
    return ISC_DATE(d.toJulianDay() - kJulianDayOfIscEpoch);
}

ISC_TIME encodeTime(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

void decodeValue(const ColumnCodec &c, const unsigned char *message, QVariant &out, const BlobContext &blobs)
{
    if (*reinterpret_cast<const short *>(message + c.nullOffset)) {
        out = QVariant();
        return;
    }
    const unsigned char *p = message + c.offset;
    switch (c.sqlType) {
    case SQL_VARYING: {
        const ISC_USHORT len = *reinterpret_cast<const ISC_USHORT *>(p);
        const char *text = reinterpret_cast<const char *>(p + 2);
        if (c.charSet == kCharsetOctets)
            out = QByteArray(text, len);
        else
            out = QString::fromUtf8(text, len);
        return;
    }
    case SQL_TEXT: {
        const char *text = reinterpret_cast<const char *>(p);
        qsizetype len = c.length;
        if (c.charSet == kCharsetOctets) {
            out = QByteArray(text, len);
            return;
        }
        // CHAR comes padded to its full width in bytes; the blanks are the
        // server's, not the user's.
        while (len > 0 && text[len - 1] == ' ')
            --len;
        out = QString::fromUtf8(text, len);
        return;
    }
    case SQL_SHORT: {
        const short v = *reinterpret_cast<const short *>(p);
        if (c.scale < 0)
            out = QVariant::fromValue(Decimal(v, -c.scale));
        else
            out = int(v);
        return;
    }
    case SQL_LONG: {
        const ISC_LONG v = *reinterpret_cast<const ISC_LONG *>(p);
        if (c.scale < 0)
            out = QVariant::fromValue(Decimal(v, -c.scale));
        else
            out = int(v);
        return;
    }
    case SQL_INT64: {
        const ISC_INT64 v = *reinterpret_cast<const ISC_INT64 *>(p);
        if (c.scale < 0)
            out = QVariant::fromValue(Decimal(v, -c.scale));
        else
            out = qlonglong(v);
        return;
    }
    case SQL_FLOAT:
        out = double(*reinterpret_cast<const float *>(p));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        out = *reinterpret_cast<const double *>(p);
        return;
    case SQL_TYPE_DATE:
        out = QDate::fromJulianDay(*reinterpret_cast<const ISC_DATE *>(p) + kJulianDayOfIscEpoch);
        return;
    case SQL_TYPE_TIME:
        out = QTime::fromMSecsSinceStartOfDay(int(*reinterpret_cast<const ISC_TIME *>(p) / 10));
        return;
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = *reinterpret_cast<const ISC_TIMESTAMP *>(p);
        out = QDateTime(QDate::fromJulianDay(ts.timestamp_date + kJulianDayOfIscEpoch),
                        QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
        return;
    }
    case SQL_BOOLEAN:
        out = bool(*p);
        return;
    case SQL_BLOB: {
        const ISC_QUAD id = *reinterpret_cast<const ISC_QUAD *>(p);
        const QByteArray data = fb::readBlob(blobs.database, blobs.attachment, blobs.transaction, id);
        if (c.subType == 1)
            out = QString::fromUtf8(data);
        else
            out = data;
        return;
    }
    default:
        out = QVariant();
        return;
    }
}

void encodeValue(const ColumnCodec &c, unsigned char *message, const QVariant &given, const BlobContext &blobs)
{
    // A blob of a fetched row that was never read is written as what it is.
    const QVariant value = isBlobRef(given) ? resolveBlob(given) : given;
    short &nullFlag = *reinterpret_cast<short *>(message + c.nullOffset);
    // Only an invalid variant (or one holding a null pointer) is NULL: an
    // empty text is an empty text.
    if (value.isNull()) {
        nullFlag = -1;
        return;
    }
    nullFlag = 0;
    unsigned char *p = message + c.offset;
    switch (c.sqlType) {
    case SQL_NULL:
        return;
    case SQL_VARYING:
    case SQL_TEXT: {
        const QByteArray bytes = toTextBytes(value);
        if (unsigned(bytes.size()) > c.length)
            truncationError(int(c.length / unsigned(bytesPerChar(c.charSet))),
                            c.charSet == kCharsetOctets ? int(bytes.size()) : int(QString::fromUtf8(bytes).size()));
        if (c.sqlType == SQL_VARYING) {
            *reinterpret_cast<ISC_USHORT *>(p) = ISC_USHORT(bytes.size());
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
            std::memset(p + bytes.size(), c.charSet == kCharsetOctets ? 0 : ' ', c.length - unsigned(bytes.size()));
        }
        return;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
            nullFlag = -1; // an empty text for a number is no value
            return;
        }
        const qint64 v = toScaled(value, -c.scale);
        if (c.sqlType == SQL_SHORT) {
            if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
                overflowError();
            *reinterpret_cast<short *>(p) = short(v);
        } else if (c.sqlType == SQL_LONG) {
            if (v < std::numeric_limits<ISC_LONG>::min() || v > std::numeric_limits<ISC_LONG>::max())
                overflowError();
            *reinterpret_cast<ISC_LONG *>(p) = ISC_LONG(v);
        } else {
            *reinterpret_cast<ISC_INT64 *>(p) = v;
        }
        return;
    }
    case SQL_FLOAT:
        *reinterpret_cast<float *>(p) = float(toDoubleValue(value));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        *reinterpret_cast<double *>(p) = toDoubleValue(value);
        return;
    case SQL_TYPE_DATE:
        *reinterpret_cast<ISC_DATE *>(p) = encodeDate(toDate(value));
        return;
    case SQL_TYPE_TIME:
        *reinterpret_cast<ISC_TIME *>(p) = encodeTime(toTime(value));
        return;
    case SQL_TIMESTAMP: {
        const QDateTime dt = toDateTime(value);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = encodeDate(dt.date());
        ts.timestamp_time = encodeTime(dt.time());
        *reinterpret_cast<ISC_TIMESTAMP *>(p) = ts;
        return;
    }
    case SQL_BOOLEAN:
        *reinterpret_cast<FB_BOOLEAN *>(p) = toBool(value) ? FB_TRUE : FB_FALSE;
        return;
    case SQL_BLOB: {
        const QByteArray data = value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                                             : toTextBytes(value);
        *reinterpret_cast<ISC_QUAD *>(p) = fb::writeBlob(blobs.database, blobs.attachment, blobs.transaction, data);
        return;
    }
    default:
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Data type %1 is not supported for parameters").arg(c.sqlType));
    }
}

bool CachedStatement::isSelect() const
{
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

const StatementCache::TableFacts *StatementCache::tableFacts(const QString &table) const
{
    const auto it = m_tableFacts.constFind(table);
    return it == m_tableFacts.constEnd() ? nullptr : &*it;
}

void StatementCache::setTableFacts(const QString &table, const TableFacts &facts)
{
    m_tableFacts.insert(table, facts);
}

StatementCache::StatementCache(Database *database)
    : m_database(database)
{
}

StatementCache::~StatementCache()
{
    invalidate(m_database && m_database->isConnected());
}

std::shared_ptr<const ParsedStatement> StatementCache::parse(const QString &sql)
{
    auto it = m_parsed.constFind(sql);
    if (it != m_parsed.constEnd())
        return it.value();
    auto p = std::make_shared<ParsedStatement>();
    p->parsed = parseNamedParams(sql);
    p->slotOf.reserve(size_t(p->parsed.names.size()));
    for (const QString &n : std::as_const(p->parsed.names)) {
        int idx = int(p->names.indexOf(n));
        if (idx < 0) {
            idx = int(p->names.size());
            p->names << n;
        }
        p->slotOf.push_back(idx);
    }
    p->utf8 = p->parsed.text.toUtf8();
    {
        // Literals and comments set aside, a name read with arguments.
        static const QRegularExpression literals(QStringLiteral(R"('(?:[^']|'')*'|--[^\n]*|/\*.*?\*/)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression procedure(
            QStringLiteral(R"(\b(?:FROM|JOIN)\s+("[^"]+"|[A-Z][A-Z0-9_$]*)\s*\()"),
            QRegularExpression::CaseInsensitiveOption);
        // "TRIM(… FROM COALESCE(…))" and the like are functions, not procedures.
        static const QStringList functions = {
            QStringLiteral("COALESCE"), QStringLiteral("CAST"),   QStringLiteral("UPPER"),
            QStringLiteral("LOWER"),    QStringLiteral("TRIM"),   QStringLiteral("SUBSTRING"),
            QStringLiteral("IIF"),      QStringLiteral("NULLIF"), QStringLiteral("LEFT"),
            QStringLiteral("RIGHT"),    QStringLiteral("REPLACE"), QStringLiteral("LPAD"), QStringLiteral("RPAD")};
        QString text = p->parsed.text;
        text.replace(literals, QStringLiteral(" "));
        for (auto it = procedure.globalMatch(text); it.hasNext() && !p->readsProcedure;)
            p->readsProcedure = !functions.contains(it.next().captured(1).toUpper());
    }
    if (m_parsed.size() > 4000)
        m_parsed.clear();
    m_parsed.insert(sql, p);
    return p;
}

CachedStatement *StatementCache::acquire(const QString &sql, Transaction *transaction)
{
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->isEmpty()) {
        // The emptied pool stays: the statement comes back to it on
        // release, and a look-up after a look-up takes it again.
        CachedStatement *s = it->takeLast();
        --m_idleCount;
        s->inUse = true;
        s->lastUse = ++m_clock;
        return s;
    }
    Firebird::IAttachment *att = m_database->attachment();
    if (!att || !m_database->isConnected())
        throw UsageError(QStringLiteral("Database %1 is not connected").arg(m_database->databaseName()));
    auto owned = std::make_unique<CachedStatement>();
    CachedStatement *s = owned.get();
    s->sql = sql;
    s->parsed = parse(sql);
    Firebird::ITransaction *tra = transaction->handle();
    fb::guarded(m_database, [&] {
        fb::Status st;
        m_database->countPrepared();
        s->statement = att->prepare(&st, tra, unsigned(s->parsed->utf8.size()), s->parsed->utf8.constData(),
                                    SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        try {
            s->type = s->statement->getType(&st);
            s->inMeta = s->statement->getInputMetadata(&st);
            s->outMeta = s->statement->getOutputMetadata(&st);
            s->inLength = s->inMeta->getMessageLength(&st);
            s->outLength = s->outMeta->getMessageLength(&st);
            describe(&st, s->inMeta, s->in, nullptr);
            describe(&st, s->outMeta, s->out, &s->columns);
        } catch (...) {
            fb::releaseAndClear(s->inMeta);
            fb::releaseAndClear(s->outMeta);
            fb::releaseAndClear(s->statement);
            throw;
        }
    });
    for (int i = 0; i < s->columns.size(); ++i) {
        const QString key = s->columns[i].name.toUpper();
        if (!s->columnIndex.contains(key))
            s->columnIndex.insert(key, i);
    }
    s->inUse = true;
    s->lastUse = ++m_clock;
    m_all.insert(owned.release());
    return s;
}

void StatementCache::release(CachedStatement *s)
{
    if (!s)
        return;
    closeCursor(s);
    s->inUse = false;
    const bool alive = m_database && m_database->isConnected();
    if (s->dead || !alive || s->type == isc_info_sql_stmt_ddl) {
        destroy(s, alive && !s->dead);
        return;
    }
    QVector<CachedStatement *> &pool = m_idle[s->sql];
    if (pool.size() >= maxIdlePerText) {
        destroy(s, true);
        return;
    }
    pool.append(s);
    ++m_idleCount;
    if (m_idleCount > maxIdle)
        trim();
}

void StatementCache::closeCursor(CachedStatement *s)
{
    if (!s || !s->cursor)
        return;
    Firebird::IResultSet *cursor = s->cursor;
    s->cursor = nullptr;
    s->cursorTransaction = nullptr;
    if (s->dead || !m_database->isConnected()) {
        cursor->release();
        return;
    }
    try {
        cursor->close(&status()); // releases on success
    } catch (const Firebird::FbException &) {
        cursor->release();
    }
}

fb::Status &StatementCache::status()
{
    if (!m_status)
        m_status = std::make_unique<fb::Status>();
    return *m_status;
}

void StatementCache::closeCursorsOf(Transaction *transaction)
{
    for (CachedStatement *s : m_all)
        if (s->cursor && s->cursorTransaction == transaction)
            closeCursor(s);
}

void StatementCache::destroy(CachedStatement *s, bool serverAlive)
{
    if (s->cursor) {
        s->cursor->release();
        s->cursor = nullptr;
    }
    fb::releaseAndClear(s->inMeta);
    fb::releaseAndClear(s->outMeta);
    if (s->statement) {
        if (serverAlive) {
            try {
                fb::Status st;
                s->statement->free(&st); // releases on success
                s->statement = nullptr;
            } catch (const Firebird::FbException &) {
            }
        }
        fb::releaseAndClear(s->statement);
    }
    m_all.erase(s);
    delete s;
}

void StatementCache::freeIdle()
{
    const bool alive = m_database->isConnected();
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it)
        for (CachedStatement *s : std::as_const(it.value()))
            destroy(s, alive);
    m_idle.clear();
    m_idleCount = 0;
}

void StatementCache::trim()
{
    // Drop the least recently used quarter of the idle statements.
    std::vector<CachedStatement *> idle;
    for (auto it = m_idle.cbegin(); it != m_idle.cend(); ++it)
        for (CachedStatement *s : it.value())
            idle.push_back(s);
    std::sort(idle.begin(), idle.end(),
              [](const CachedStatement *a, const CachedStatement *b) { return a->lastUse < b->lastUse; });
    const size_t drop = idle.size() / 4 + 1;
    for (size_t i = 0; i < drop && i < idle.size(); ++i) {
        CachedStatement *s = idle[i];
        auto it = m_idle.find(s->sql);
        it->removeOne(s);
        if (it->isEmpty())
            m_idle.erase(it);
        --m_idleCount;
        destroy(s, true);
    }
}

const QList<QStringList> *StatementCache::uniqueKeys(const QString &table) const
{
    const auto it = m_uniqueKeys.constFind(table);
    return it == m_uniqueKeys.constEnd() ? nullptr : &*it;
}

void StatementCache::setUniqueKeys(const QString &table, const QList<QStringList> &keys)
{
    m_uniqueKeys.insert(table, keys);
}

void StatementCache::invalidate(bool serverAlive)
{
    forgetSchema();
    m_idle.clear();
    m_idleCount = 0;
    const std::vector<CachedStatement *> all(m_all.begin(), m_all.end());
    for (CachedStatement *s : all) {
        if (s->inUse) {
            // The query holding it finds it dead and lets it go.
            if (s->cursor) {
                if (serverAlive) {
                    try {
                        fb::Status st;
                        s->cursor->close(&st);
                        s->cursor = nullptr;
                    } catch (const Firebird::FbException &) {
                    }
                }
                fb::releaseAndClear(s->cursor);
                s->cursorTransaction = nullptr;
            }
            fb::releaseAndClear(s->inMeta);
            fb::releaseAndClear(s->outMeta);
            if (s->statement && serverAlive) {
                try {
                    fb::Status st;
                    s->statement->free(&st);
                    s->statement = nullptr;
                } catch (const Firebird::FbException &) {
                }
            }
            fb::releaseAndClear(s->statement);
            s->dead = true;
        } else {
            destroy(s, serverAlive);
        }
    }
}

int StatementCache::idleCount() const
{
    return m_idleCount;
}

} // namespace db
