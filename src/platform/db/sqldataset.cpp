#include "dataset.h"

#include <optional>

#include "database.h"
#include "fbapi.h"
#include "sqltext.h"
#include "statementcache.h"
#include "values.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <iberror.h>
#include <climits>
#include <cmath>

namespace db {

// A named namespace, not a file-local one: SqlDataSet::Impl holds these
// types, and a class of the library must not hold a file-local type.
namespace sqldatasetdetail {

struct Condition {
    QString name;
    QString text;
    bool enabled = true;
};

// The words that may follow a table in FROM but are not its alias.
bool isJoinKeyword(const QString &w)
{
    static const QSet<QString> words = {
        QStringLiteral("JOIN"),  QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),   QStringLiteral("FULL"),
        QStringLiteral("INNER"), QStringLiteral("OUTER"),  QStringLiteral("CROSS"),   QStringLiteral("NATURAL"),
        QStringLiteral("ON"),    QStringLiteral("WHERE"),  QStringLiteral("GROUP"),   QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("PLAN"),  QStringLiteral("UNION"),   QStringLiteral("ROWS"),
        QStringLiteral("USING"), QStringLiteral("LATERAL"), QStringLiteral("FOR"),    QStringLiteral("WITH"),
    };
    return words.contains(w);
}

// One item of an ORDER BY: the expression and its direction.
struct OrderItem {
    QString expression;
    bool descending = false;
    int nulls = 0; // 0 as the server decides, 1 NULLS FIRST, 2 NULLS LAST
};

QList<OrderItem> orderItems(const QString &orderBy)
{
    // Split at the commas outside parentheses and literals.
    QStringList parts;
    int depth = 0;
    int from = 0;
    for (int i = 0; i < orderBy.size();) {
        const int skipped = SqlScanner::skipNonCode(orderBy, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = orderBy.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << orderBy.mid(from, i - from);
            from = i + 1;
        }
        ++i;
    }
    parts << orderBy.mid(from);
    QList<OrderItem> items;
    for (const QString &part : std::as_const(parts)) {
        QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        OrderItem item;
        QVector<SqlScanner::Word> words;
        for (const auto &w : SqlScanner::words(text))
            if (w.depth == 0)
                words << w;
        int end = int(text.size());
        if (words.size() >= 2 && words.last().end == end && words.at(words.size() - 2).upper == QLatin1String("NULLS")) {
            if (words.last().upper == QLatin1String("FIRST"))
                item.nulls = 1;
            else if (words.last().upper == QLatin1String("LAST"))
                item.nulls = 2;
            if (item.nulls) {
                end = words.at(words.size() - 2).start;
                words.resize(words.size() - 2);
            }
        }
        if (!words.isEmpty() && text.left(end).trimmed().size() == words.last().end) {
            const QString &w = words.last().upper;
            if (w == QLatin1String("ASC") || w == QLatin1String("ASCENDING")) {
                end = words.last().start;
            } else if (w == QLatin1String("DESC") || w == QLatin1String("DESCENDING")) {
                item.descending = true;
                end = words.last().start;
            }
        }
        item.expression = text.left(end).trimmed();
        items << item;
    }
    return items;
}

QString orderText(const QList<OrderItem> &items, bool reversed)
{
    QStringList out;
    for (const OrderItem &item : items) {
        const bool desc = item.descending != reversed;
        QString t = item.expression + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        // The server's default puts nulls first going up and last going
        // down, so only an explicit placement needs turning round.
        int nulls = item.nulls;
        if (reversed && nulls)
            nulls = nulls == 1 ? 2 : 1;
        if (nulls == 1)
            t += QStringLiteral(" NULLS FIRST");
        else if (nulls == 2)
            t += QStringLiteral(" NULLS LAST");
        out << t;
    }
    return out.join(QStringLiteral(", "));
}

// A name as the catalogue holds it: upper case unless quoted.
QString storedName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.toUpper();
}

struct ColumnName {
    QString name, relation, origin;
};

} // namespace sqldatasetdetail
using namespace sqldatasetdetail;

struct SqlDataSet::Impl {
    QString prefix; // a WITH … before the SELECT
    QString tail;   // ROWS …, FOR UPDATE, WITH LOCK after ORDER BY
    QVector<Condition> conditions;
    QVariantMap params; // upper-case name -> value
    QHash<QString, SqlDataSet::ColumnCodec> codecs; // upper-case field name -> codec
    std::unique_ptr<Query> cursor;
    bool allFetched = true;
    QSet<QString> readOnly; // upper-case field names
    QString computedFor;
    QSet<QString> computed; // columns of the update table with COMPUTED BY
    bool updateTableIsView = false;
    QList<QMetaObject::Connection> masterConnections;
    // The wait after the master stops moving (masterDelayMs).
    QTimer *masterDelay = nullptr;
    // The parts of generated writes, made once for the table, the fields
    // and the select parts they depend on (every line of a document posts
    // through the same texts).
    struct WriteTexts {
        QString updateTable, from, refresh, groupBy, prefix;
        quint64 defsSerial = ~quint64(0);
        QString table;         // quoted
        QStringList columns;   // quoted, per field
        QVector<bool> writable;
        QVector<int> returned; // the fields that are columns of the table
        QString returning;     // " RETURNING …" of those
        bool whole = false;    // they are the whole record
        QVector<int> insertColumns; // the last insert's columns, and its text
        QString insertSql;
    } texts;
    // Counts changes of the fields or of what makes one writable.
    quint64 defsSerial = 0;
    // The defsSerial the fields' domains were read for.
    quint64 domainsSerial = ~quint64(0);
    // A refresh for a master's post, waiting for the end of the work on
    // this transaction.
    QList<QMetaObject::Connection> deferred;
    QPointer<Transaction> deferredOn;
    QMetaObject::Connection blobGuard;
    QPointer<Transaction> blobGuardOn; // the transaction blobGuard listens to
    bool reopeningForMaster = false;
    // Reading from the end: the reverse cursor, and the keys of the records
    // read from either end, so that the two meet without a record twice.
    std::unique_ptr<Query> tailCursor;
    bool tailDone = true;
    QSet<QString> headKeys, tailKeys;
    QString orderUsed;        // the ORDER BY the cursor runs with
    bool orderTotal = false;  // it decides between every two records
    // The statement text built from the parts, rebuilt when a part changed.
    struct {
        QStringList parts;
        QString sql;
    } built;

    int conditionIndex(const QString &name) const
    {
        for (int i = 0; i < conditions.size(); ++i)
            if (conditions.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

SqlDataSet::SqlDataSet(Database *database, QObject *parent)
    : DataSet(parent)
    , d(std::make_unique<Impl>())
    , m_database(database)
{
}

SqlDataSet::~SqlDataSet()
{
    for (const auto &c : std::as_const(d->masterConnections))
        disconnect(c);
    d->cursor.reset();
}

Transaction *SqlDataSet::transaction() const
{
    if (m_readTransaction)
        return m_readTransaction;
    return m_database ? m_database->defaultTransaction() : nullptr;
}

Transaction *SqlDataSet::updateTransaction() const
{
    if (m_updateTransaction)
        return m_updateTransaction;
    if (m_database && m_database->defaultUpdateTransaction())
        return m_database->defaultUpdateTransaction();
    return transaction();
}

// ------------------------------------------------------------ select parts

void SqlDataSet::setSelectSql(const QString &sqlIn)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    fieldsClause.clear();
    fromClause.clear();
    whereClause.clear();
    groupByClause.clear();
    havingClause.clear();
    orderByClause.clear();
    planClause.clear();
    d->prefix.clear();
    d->tail.clear();

    const QVector<SqlScanner::Word> all = SqlScanner::words(sql);
    QVector<SqlScanner::Word> top;
    for (const auto &w : all)
        if (w.depth == 0)
            top << w;

    int selectIdx = -1;
    for (int i = 0; i < top.size(); ++i)
        if (top[i].upper == QLatin1String("SELECT")) {
            selectIdx = i;
            break;
        }
    if (selectIdx < 0) {
        fieldsClause = sql; // not a select: kept whole so the error shows it
        return;
    }
    d->prefix = sql.left(top[selectIdx].start);

    // Clause keywords of the outer select. After a top-level UNION the
    // clauses of its parts stay inside fromClause; only ORDER BY and what
    // follows it belong to the whole statement.
    enum Kind { From, Where, Group, Having, Plan, Order, Tail };
    struct Mark { Kind kind; int start; int body; };
    QVector<Mark> marks;
    bool unionSeen = false;
    for (int i = selectIdx + 1; i < top.size(); ++i) {
        const QString &w = top[i].upper;
        const QString nextWord = i + 1 < top.size() ? top[i + 1].upper : QString();
        auto add = [&](Kind k, int bodyWordIdx) {
            marks << Mark{k, top[i].start, top[bodyWordIdx].end};
        };
        if (w == QLatin1String("FROM")) {
            bool haveFrom = false;
            for (const Mark &m : std::as_const(marks))
                haveFrom = haveFrom || m.kind == From;
            if (!haveFrom)
                add(From, i);
        } else if (w == QLatin1String("UNION")) {
            unionSeen = true;
            QVector<Mark> kept;
            for (const Mark &m : std::as_const(marks))
                if (m.kind == From)
                    kept << m;
            marks = kept;
        } else if (unionSeen && (w == QLatin1String("WHERE") || w == QLatin1String("GROUP")
                                 || w == QLatin1String("HAVING") || w == QLatin1String("PLAN"))) {
            continue;
        } else if (w == QLatin1String("WHERE")) {
            add(Where, i);
        } else if (w == QLatin1String("GROUP") && nextWord == QLatin1String("BY")) {
            add(Group, i + 1);
            ++i;
        } else if (w == QLatin1String("HAVING")) {
            add(Having, i);
        } else if (w == QLatin1String("PLAN")) {
            add(Plan, i);
        } else if (w == QLatin1String("ORDER") && nextWord == QLatin1String("BY")) {
            add(Order, i + 1);
            ++i;
        } else if (w == QLatin1String("ROWS") || (w == QLatin1String("FOR") && nextWord == QLatin1String("UPDATE"))
                   || (w == QLatin1String("WITH") && nextWord == QLatin1String("LOCK"))) {
            marks << Mark{Tail, top[i].start, top[i].start};
            break;
        }
    }
    const int selectBody = top[selectIdx].end;
    auto text = [&](int from, int to) { return sql.mid(from, to - from).trimmed(); };
    const int firstMark = marks.isEmpty() ? int(sql.size()) : marks.first().start;
    fieldsClause = text(selectBody, firstMark);
    for (int i = 0; i < marks.size(); ++i) {
        const int end = i + 1 < marks.size() ? marks[i + 1].start : int(sql.size());
        const QString body = text(marks[i].body, end);
        switch (marks[i].kind) {
        case From: fromClause = body; break;
        case Where: whereClause = body; break;
        case Group: groupByClause = body; break;
        case Having: havingClause = body; break;
        case Plan: planClause = body; break;
        case Order: orderByClause = body; break;
        case Tail: d->tail = text(marks[i].start, int(sql.size())); break;
        }
    }
}

QString SqlDataSet::selectSql() const
{
    const QString *const clauses[] = {&d->prefix,   &fieldsClause, &fromClause,    &whereClause, &groupByClause,
                                      &havingClause, &planClause,  &orderByClause, &d->tail};
    // Compared where they stand: a dataset opened once per key asks for
    // its statement every time, and it is mostly the one built last.
    auto unchanged = [&] {
        const QStringList &built = d->built.parts;
        qsizetype i = 0;
        for (const QString *clause : clauses)
            if (i >= built.size() || built.at(i++) != *clause)
                return false;
        for (const Condition &c : d->conditions)
            if (c.enabled && (i >= built.size() || built.at(i++) != c.text))
                return false;
        return i == built.size();
    };
    if (!d->built.sql.isEmpty() && unchanged())
        return d->built.sql;
    QStringList key;
    for (const QString *clause : clauses)
        key << *clause;
    for (const Condition &c : d->conditions)
        if (c.enabled)
            key << c.text;
    const QString sql = buildSelect(true, orderByClause);
    d->built.parts = key;
    d->built.sql = sql;
    return sql;
}

QString SqlDataSet::baseSelectSql() const
{
    return buildSelect(false, orderByClause);
}

QString SqlDataSet::buildSelect(bool withConditions, const QString &orderBy) const
{
    QStringList parts;
    if (!whereClause.trimmed().isEmpty())
        parts << whereClause.trimmed();
    if (withConditions)
        for (const Condition &c : d->conditions)
            if (c.enabled && !c.text.trimmed().isEmpty())
                parts << c.text.trimmed();
    QString where;
    if (parts.size() == 1)
        where = parts.first();
    else if (parts.size() > 1)
        where = QLatin1Char('(') + parts.join(QStringLiteral(") AND (")) + QLatin1Char(')');

    bool isUnion = false;
    for (const auto &w : SqlScanner::words(fromClause))
        if (w.depth == 0 && w.upper == QLatin1String("UNION"))
            isUnion = true;

    QString sql = d->prefix;
    if (isUnion && (!where.isEmpty() || !groupByClause.isEmpty() || !havingClause.isEmpty())) {
        // A union is filtered as a whole: as a derived table.
        sql += QStringLiteral("SELECT * FROM (SELECT ") + fieldsClause + QStringLiteral(" FROM ") + fromClause
            + QStringLiteral(") TV_UNION");
    } else {
        sql += QStringLiteral("SELECT ") + fieldsClause;
        if (!fromClause.isEmpty())
            sql += QStringLiteral("\nFROM ") + fromClause;
    }
    if (!where.isEmpty())
        sql += QStringLiteral("\nWHERE ") + where;
    if (!groupByClause.trimmed().isEmpty())
        sql += QStringLiteral("\nGROUP BY ") + groupByClause.trimmed();
    if (!havingClause.trimmed().isEmpty())
        sql += QStringLiteral("\nHAVING ") + havingClause.trimmed();
    if (!planClause.trimmed().isEmpty())
        sql += QStringLiteral("\nPLAN ") + planClause.trimmed();
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral("\nORDER BY ") + orderBy.trimmed();
    if (!d->tail.isEmpty())
        sql += QLatin1Char('\n') + d->tail;
    return sql;
}

void SqlDataSet::loadFieldDomains()
{
    // Every money editor of a screen asks when its dataset opens: the
    // fields keep what the first one read until they are made again.
    if (!m_database || m_defs.isEmpty() || d->domainsSerial == d->defsSerial)
        return;
    Query q(m_database, selectSql(), transaction());
    q.setErrorOwner(this);
    q.loadDomains();
    const QVector<ColumnInfo> &cols = q.columns();
    for (int i = 0; i < m_defs.size() && i < cols.size(); ++i)
        m_defs[i].domain = cols.at(i).domain;
    d->domainsSerial = d->defsSerial;
}

void SqlDataSet::addCondition(const QString &name, const QString &condition, bool enabled)
{
    const int i = d->conditionIndex(name);
    if (i >= 0) {
        d->conditions[i].text = condition;
        d->conditions[i].enabled = enabled;
        return;
    }
    d->conditions << Condition{name, condition, enabled};
}

void SqlDataSet::removeCondition(const QString &name)
{
    const int i = d->conditionIndex(name);
    if (i >= 0)
        d->conditions.removeAt(i);
}

void SqlDataSet::setConditionEnabled(const QString &name, bool enabled)
{
    const int i = d->conditionIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("%1: no condition named %2").arg(objectName(), name));
    d->conditions[i].enabled = enabled;
}

void SqlDataSet::setConditionText(const QString &name, const QString &condition)
{
    const int i = d->conditionIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("%1: no condition named %2").arg(objectName(), name));
    d->conditions[i].text = condition;
}

bool SqlDataSet::hasCondition(const QString &name) const
{
    return d->conditionIndex(name) >= 0;
}

bool SqlDataSet::conditionEnabled(const QString &name) const
{
    const int i = d->conditionIndex(name);
    return i >= 0 && d->conditions.at(i).enabled;
}

QString SqlDataSet::conditionText(const QString &name) const
{
    const int i = d->conditionIndex(name);
    return i >= 0 ? d->conditions.at(i).text : QString();
}

QStringList SqlDataSet::conditionNames() const
{
    QStringList names;
    for (const Condition &c : d->conditions)
        names << c.name;
    return names;
}

void SqlDataSet::clearConditions()
{
    d->conditions.clear();
}

void SqlDataSet::applyConditions()
{
    if (!isActive())
        return;
    checkBrowseMode();
    const Bookmark b = bookmark();
    close();
    open();
    if (!description.contains(QLatin1String("GoFirst")))
        gotoBookmark(b);
}

void SqlDataSet::setParam(const QString &name, const QVariant &value)
{
    d->params.insert(name.toUpper(), value);
}

QVariant SqlDataSet::param(const QString &name) const
{
    return d->params.value(name.toUpper());
}

QStringList SqlDataSet::paramNames() const
{
    if (m_database)
        return m_database->statementCache().parse(selectSql())->names;
    QStringList names;
    for (const QString &n : parseNamedParams(selectSql()).names)
        if (!names.contains(n))
            names << n;
    return names;
}

void SqlDataSet::setColumnCodec(const QString &fieldName, ColumnCodec codec)
{
    d->codecs.insert(fieldName.toUpper(), std::move(codec));
}

namespace {

// The codec of a column, or null.
const SqlDataSet::ColumnCodec *codecOf(const QHash<QString, SqlDataSet::ColumnCodec> &codecs,
                                       const QVector<FieldDef> &defs, int column)
{
    if (codecs.isEmpty() || column < 0 || column >= defs.size())
        return nullptr;
    const auto it = codecs.constFind(defs.at(column).name.toUpper());
    return it == codecs.constEnd() ? nullptr : &*it;
}

// Turns the stored values of a row read into what the dataset holds.
void decodeRow(const QHash<QString, SqlDataSet::ColumnCodec> &codecs, const QVector<FieldDef> &defs,
               QVariantList &values)
{
    if (codecs.isEmpty())
        return;
    for (int c = 0; c < values.size(); ++c)
        if (const SqlDataSet::ColumnCodec *codec = codecOf(codecs, defs, c); codec && codec->decode)
            values[c] = codec->decode(values.at(c));
}

} // namespace

void SqlDataSet::setKeyGenerator(const QString &generator, const QString &field)
{
    m_generator = generator;
    m_generatorField = field;
}

void SqlDataSet::setReadOnlyFields(const QStringList &names)
{
    d->readOnly.clear();
    for (const QString &n : names)
        d->readOnly.insert(n.trimmed().toUpper());
    ++d->defsSerial;
}

// ---------------------------------------------------------------- fetching

bool SqlDataSet::isAllFetched() const
{
    return d->allFetched || !d->cursor || !d->cursor->isActive();
}

QString SqlDataSet::keyOf(const QVariantList &values) const
{
    QString key;
    for (const QString &k : keyFields()) {
        const int c = indexOfField(k);
        const QVariant v = c >= 0 ? values.value(c) : QVariant();
        key += (v.isValid() && !v.isNull() ? QLatin1Char('=') + v.toString() : QStringLiteral("~")) + QLatin1Char('\x1f');
    }
    return key;
}

// Both ends have met (or one cursor ended): every record is here.
void SqlDataSet::closeGap()
{
    m_gap = -1;
    d->allFetched = true;
    if (d->cursor)
        d->cursor->releaseStatement();
    d->tailCursor.reset();
    d->tailDone = true;
    d->headKeys.clear();
    d->tailKeys.clear();
}

int SqlDataSet::fetchMore(int count)
{
    if (isAllFetched())
        return 0;
    const int want = count > 0 ? count : (fetchSize > 0 ? fetchSize : INT_MAX);
    if (m_gap >= 0) // into the gap, until the records read from the end
        return readIntoGap(false, want);
    const int columns = int(m_defs.size());
    const int first = int(m_records.size());
    Query *q = d->cursor.get();
    int got = 0;
    // Decoded straight into the records: no second copy of a large fetch.
    try {
        while (got < want) {
            // The end is known before a record is made for it.
            if (!q->next()) {
                d->allFetched = true;
                break;
            }
            m_records.emplaceBack();
            Record &r = m_records.last();
            r.values.resize(columns);
            q->rowInto(r.values.data(), true);
            decodeRow(d->codecs, m_defs, r.values);
            r.original = r.values;
            ++got;
        }
    } catch (...) {
        if (int(m_records.size()) > first + got)
            m_records.removeLast();
        notifyFetched(first, got);
        throw;
    }
    if (d->allFetched)
        d->cursor->releaseStatement(); // the statement goes back to the cache
    notifyFetched(first, got);
    return got;
}

namespace {

bool hasRowLimit(const QString &fieldsClause)
{
    const QVector<SqlScanner::Word> words = SqlScanner::words(fieldsClause);
    return !words.isEmpty() && (words.first().upper == QLatin1String("FIRST") || words.first().upper == QLatin1String("SKIP"));
}

} // namespace

void SqlDataSet::doOpen()
{
    if (!m_database)
        throw UsageError(QStringLiteral("%1: no database").arg(objectName()));
    // Inside a unit of work on the update transaction the records as they
    // stand are the unit's: read there, and read whole, so that what was
    // read survives the unit's end (its commit closes the cursor).
    Transaction *t = readingTransaction();
    const bool readInUnit = t && t != transaction();
    if (!t)
        throw UsageError(QStringLiteral("%1: no transaction").arg(objectName()));
    if (m_master) {
        for (const QString &name : paramNames()) {
            if (Field *f = m_master->findField(name))
                d->params.insert(name, m_master->isActive() ? f->value() : QVariant());
        }
    }
    d->tailCursor.reset();
    d->tailDone = true;
    d->headKeys.clear();
    d->tailKeys.clear();
    d->orderUsed = orderByClause.trimmed();
    d->orderTotal = false;
    if (d->cursor) {
        d->cursor->setSql(selectSql());
        d->cursor->setTransaction(t);
    } else {
        d->cursor = std::make_unique<Query>(m_database, selectSql(), t);
    }
    Query *q = d->cursor.get();
    q->setErrorOwner(this);
    // Blobs are fetched as ids and read when asked for; what was not asked
    // for is read before the transaction that can read it ends.
    if (d->blobGuardOn != t) {
        QObject::disconnect(d->blobGuard);
        d->blobGuardOn = t;
        d->blobGuard = connect(t, &Transaction::aboutToEnd, this, [this] {
        for (const FieldDef &f : fieldDefs())
            if (f.type == FieldType::BlobText || f.type == FieldType::BlobBinary) {
                resolveBlobs();
                return;
            }
        });
    }
    // Reading from the end needs an order that decides between every two
    // records; a list that starts on its last record gets its key fields
    // added to the order when its own does not, before the first row is
    // read (the prepared statement tells the columns).
    const bool mayReadFromEnd = readLastSliceOnLast && fetchSize > 0 && !d->orderUsed.isEmpty()
        && !keyFields().isEmpty() && d->tail.isEmpty() && !hasRowLimit(fieldsClause);
    if (mayReadFromEnd) {
        q->prepare();
        QVector<ColumnName> cols;
        for (const ColumnInfo &c : q->columns())
            cols << ColumnName{c.name, c.relation, c.field};
        QStringList keyPositions;
        for (const QString &k : keyFields()) {
            for (int i = 0; i < cols.size(); ++i)
                if (cols.at(i).name.compare(k, Qt::CaseInsensitive) == 0) {
                    keyPositions << QString::number(i + 1);
                    break;
                }
        }
        if (keyPositions.size() == keyFields().size()) {
            auto total = [&] {
                QSet<QString> names;
                QHash<QString, QSet<QString>> origins;
                for (const OrderItem &item : orderItems(d->orderUsed)) {
                    const QString e = item.expression;
                    int at = -1;
                    bool isNumber = false;
                    const int position = e.toInt(&isNumber);
                    if (isNumber) {
                        at = position - 1;
                    } else {
                        const int dot = e.lastIndexOf(QLatin1Char('.'));
                        const QString name = storedName(dot >= 0 ? e.mid(dot + 1) : e);
                        for (int i = 0; at < 0 && i < cols.size(); ++i)
                            if (cols.at(i).name == name)
                                at = i;
                        for (int i = 0; at < 0 && i < cols.size(); ++i)
                            if (cols.at(i).origin == name)
                                at = i;
                    }
                    if (at < 0 || at >= cols.size())
                        continue;
                    names.insert(cols.at(at).name.toUpper());
                    if (!cols.at(at).relation.isEmpty() && !cols.at(at).origin.isEmpty())
                        origins[cols.at(at).relation].insert(cols.at(at).origin);
                }
                bool keysInOrder = true;
                for (const QString &k : keyFields())
                    keysInOrder = keysInOrder && names.contains(k.toUpper());
                if (keysInOrder)
                    return true;
                StatementCache &catalogue = m_database->statementCache();
                for (auto it = origins.cbegin(); it != origins.cend(); ++it) {
                    if (!catalogue.uniqueKeys(it.key())) {
                        // The unique indices of the table whose columns
                        // all refuse nulls (a null would repeat).
                        Query u(m_database,
                                QStringLiteral("SELECT I.RDB$INDEX_NAME, S.RDB$FIELD_NAME, "
                                               "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
                                               "FROM RDB$INDICES I "
                                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                               "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = I.RDB$RELATION_NAME "
                                               "AND RF.RDB$FIELD_NAME = S.RDB$FIELD_NAME "
                                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                               "WHERE I.RDB$RELATION_NAME = :REL AND I.RDB$UNIQUE_FLAG = 1 "
                                               "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
                                               "ORDER BY I.RDB$INDEX_NAME"),
                                t);
                        u.setErrorOwner(this);
                        u.setParam(QStringLiteral("REL"), it.key());
                        u.execute();
                        QHash<QString, QStringList> byIndex;
                        QSet<QString> withNulls;
                        while (u.next()) {
                            const QString index = u.value(0).toString();
                            byIndex[index] << u.value(1).toString();
                            if (u.value(2).toInt() != 1)
                                withNulls.insert(index);
                        }
                        QList<QStringList> sets;
                        for (auto ix = byIndex.cbegin(); ix != byIndex.cend(); ++ix)
                            if (!withNulls.contains(ix.key()))
                                sets << ix.value();
                        catalogue.setUniqueKeys(it.key(), sets);
                    }
                    for (const QStringList &set : *catalogue.uniqueKeys(it.key())) {
                        bool covered = true;
                        for (const QString &c : set)
                            covered = covered && it.value().contains(c);
                        if (covered)
                            return true;
                    }
                }
                return false;
            };
            d->orderTotal = total();
            if (!d->orderTotal && !description.contains(QLatin1String("GoFirst"))) {
                d->orderUsed += QStringLiteral(", ") + keyPositions.join(QStringLiteral(", "));
                d->orderTotal = true;
                d->cursor = std::make_unique<Query>(m_database, buildSelect(true, d->orderUsed), t);
                q = d->cursor.get();
                q->setErrorOwner(this);
            }
        }
    }
    for (const QString &name : q->paramNames())
        q->setParam(name, d->params.value(name));
    q->execute();
    bool sameFields = fieldCount() == q->columnCount();
    for (int i = 0; sameFields && i < q->columnCount(); ++i) {
        const ColumnInfo &c = q->columns().at(i);
        const FieldDef &f = m_defs.at(i);
        sameFields = c.name == f.name && c.type == f.type && c.scale == f.scale && c.relation == f.relation
            && c.field == f.origin && c.charLength == f.size;
    }
    if (sameFields) {
        // A reopen of the same select: the fields stay as they are.
        d->allFetched = false;
        fetchMore(fetchSize > 0 && !readInUnit ? fetchSize : INT_MAX);
        return;
    }
    QVector<FieldDef> defs;
    defs.reserve(q->columnCount());
    for (const ColumnInfo &c : q->columns()) {
        FieldDef f;
        f.name = c.name;
        f.type = c.type;
        f.size = c.charLength;
        f.scale = c.scale;
        f.required = !c.nullable;
        f.relation = c.relation;
        f.origin = c.field;
        defs << f;
    }
    setDefs(defs);
    ++d->defsSerial;
    d->allFetched = false;
    fetchMore(fetchSize > 0 && !readInUnit ? fetchSize : INT_MAX);
}

void SqlDataSet::doClose()
{
    // The query stays for the next open of the same select (a look-up
    // opens and closes its dataset once per key); its statement goes back.
    if (d->cursor)
        d->cursor->releaseStatement();
    d->tailCursor.reset();
    d->tailDone = true;
    d->headKeys.clear();
    d->tailKeys.clear();
    d->allFetched = true;
}

bool SqlDataSet::fetchLastSlice()
{
    if (m_gap >= 0)
        return true;
    if (!readLastSliceOnLast || !d->orderTotal || fetchSize <= 0 || isAllFetched())
        return false;
    for (const QString &k : keyFields())
        if (indexOfField(k) < 0)
            return false;
    Transaction *t = readingTransaction();
    const QString reversed = orderText(orderItems(d->orderUsed), true);
    d->tailCursor = std::make_unique<Query>(m_database, buildSelect(true, reversed), t);
    Query *q = d->tailCursor.get();
    q->setErrorOwner(this);
    for (const QString &name : q->paramNames())
        q->setParam(name, d->params.value(name));
    q->execute();
    d->tailDone = false;
    d->tailKeys.clear();
    d->headKeys.clear();
    for (const Record &r : std::as_const(m_records))
        d->headKeys.insert(keyOf(r.values));
    m_gap = int(m_records.size());
    fetchTailRows(fetchSize);
    return true;
}

int SqlDataSet::fetchBeforeTail(int count)
{
    if (m_gap < 0 || isAllFetched())
        return 0;
    return fetchTailRows(count);
}

// The next records from the end, going backwards, placed before the ones
// already read from the end; stops where the records read from the start
// begin.
int SqlDataSet::fetchTailRows(int count)
{
    if (m_gap < 0 || d->tailDone || !d->tailCursor)
        return 0;
    return readIntoGap(true, count > 0 ? count : (fetchSize > 0 ? fetchSize : INT_MAX));
}

// Reads up to want records into the gap: from the start, after the records
// read from the start, or (fromEnd) going backwards from the end, before
// those read from the end. Where the two ends meet, or a cursor ends, every
// record is here and the gap closes.
int SqlDataSet::readIntoGap(bool fromEnd, int want)
{
    Query *q = fromEnd ? d->tailCursor.get() : d->cursor.get();
    QSet<QString> &own = fromEnd ? d->tailKeys : d->headKeys;
    const QSet<QString> &other = fromEnd ? d->headKeys : d->tailKeys;
    const int columns = int(m_defs.size());
    QVector<Record> batch;
    bool met = false;
    bool ended = false;
    while (int(batch.size()) < want) {
        if (!q || !q->isActive() || !q->next()) {
            ended = true;
            break;
        }
        Record r;
        r.values.resize(columns);
        q->rowInto(r.values.data(), true);
        const QString key = keyOf(r.values);
        if (other.contains(key) || own.contains(key)) {
            met = true;
            break;
        }
        own.insert(key);
        decodeRow(d->codecs, m_defs, r.values);
        r.original = r.values;
        batch << std::move(r);
    }
    const int at = m_gap;
    const int got = int(batch.size());
    if (got > 0) {
        m_records.insert(at, got, Record());
        for (int i = 0; i < got; ++i)
            m_records[at + i] = std::move(batch[fromEnd ? got - 1 - i : i]);
        const int gap = m_gap;
        recordsInsertedAt(at, got);
        // Records read from the end come after the gap, which stays.
        if (fromEnd)
            m_gap = gap;
    }
    if (met || ended)
        closeGap();
    notifyFetched(at, got);
    return got;
}

// ---------------------------------------------------------------- writing

namespace {

// A read committed transaction sees what others committed since it began.
bool seesCommitted(const Transaction &t)
{
    return t.params().isolation == Isolation::ReadCommittedRecordVersion
        || t.params().isolation == Isolation::ReadCommittedNoRecordVersion;
}

QString normalisedTable(const QString &name)
{
    const QString t = name.trimmed();
    if (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')) && t.size() >= 2)
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.toUpper();
}

} // namespace

class SqlWriter {
public:
    SqlWriter(SqlDataSet &ds, SqlDataSet::Impl &d) : ds(ds), d(d) {}

    QString table() const { return normalisedTable(ds.updateTable()); }

    void loadComputed(Transaction *t)
    {
        const QString tbl = table();
        if (d.computedFor == tbl)
            return;
        StatementCache &cache = ds.database()->statementCache();
        if (const StatementCache::TableFacts *known = cache.tableFacts(tbl)) {
            d.computed = known->computed;
            d.updateTableIsView = known->view;
            d.computedFor = tbl;
            return;
        }
        Query q(ds.database(),
                QStringLiteral("SELECT RF.RDB$FIELD_NAME, IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1), "
                               "IIF(R.RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS R "
                               "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE R.RDB$RELATION_NAME = :REL"),
                t);
        q.setErrorOwner(&ds);
        q.setParam(QStringLiteral("REL"), tbl);
        q.execute();
        StatementCache::TableFacts facts;
        while (q.next()) {
            if (q.value(1).toInt() == 1)
                facts.computed.insert(q.value(0).toString());
            facts.view = facts.view || q.value(2).toInt() == 1;
        }
        d.computed = facts.computed;
        d.updateTableIsView = facts.view;
        d.computedFor = tbl;
        cache.setTableFacts(tbl, facts);
    }

    bool writable(int i) const
    {
        const FieldDef &f = ds.fieldDefs().at(i);
        return !f.origin.isEmpty() && f.relation == table() && !d.readOnly.contains(f.name.toUpper())
            && !d.computed.contains(f.origin);
    }

    int fieldIndex(const QString &name) const
    {
        const QVector<FieldDef> &defs = ds.fieldDefs();
        for (int c = 0; c < defs.size(); ++c)
            if (defs.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    // The column of a key field by its name; -1 when the name is no key.
    int keyFieldIndex(const QString &name) const
    {
        for (const QString &k : ds.keyFields())
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return fieldIndex(k);
        return -1;
    }

    QVector<int> keyColumns() const
    {
        QVector<int> keys;
        for (const QString &k : ds.keyFields()) {
            const int idx = fieldIndex(k);
            if (idx < 0)
                throw UsageError(QStringLiteral("%1: key field '%2' not found").arg(ds.objectName(), k));
            keys << idx;
        }
        if (keys.isEmpty())
            throw UsageError(QStringLiteral("%1: no key fields to write to %2").arg(ds.objectName(), ds.updateTable()));
        return keys;
    }

    // Whether the stored value can be compared with the one read: every
    // type can (blobs by their content), except a column stored in another
    // form than the dataset holds.
    bool comparable(int i) const
    {
        return !codecOf(d.codecs, ds.fieldDefs(), i);
    }

    // The condition that the column still holds what was read (:O<i>).
    // Blobs compare by content. Times are read to the millisecond while the
    // column keeps a tenth of one: the stored value lies within the
    // millisecond read (the server's difference keeps the tenths). A NaN
    // read is still there when the column is NaN: on the server a NaN
    // equals nothing, itself included, and only a NaN differs from itself.
    QString unchangedCondition(int i, const QVariant &original) const
    {
        const QString col = column(i);
        const QString old = QStringLiteral(":O%1").arg(i);
        const FieldType type = ds.fieldDefs().at(i).type;
        if (type == FieldType::Time || type == FieldType::Timestamp)
            return QStringLiteral("(%1 IS NOT DISTINCT FROM %2 OR DATEDIFF(MILLISECOND, CAST(%2 AS %3), %1) "
                                  "BETWEEN 0 AND 0.9)")
                .arg(col, old, type == FieldType::Time ? QStringLiteral("TIME") : QStringLiteral("TIMESTAMP"));
        if ((type == FieldType::Double || type == FieldType::Float) && !isNullValue(original)
            && std::isnan(original.toDouble()))
            return QStringLiteral("%1 <> %1").arg(col);
        return col + QStringLiteral(" IS NOT DISTINCT FROM ") + old;
    }

    QString column(int i) const
    {
        if (i < d.texts.columns.size() && d.texts.defsSerial == d.defsSerial)
            return d.texts.columns.at(i);
        const FieldDef &f = ds.fieldDefs().at(i);
        return SqlScanner::quoteIdentifier(f.origin.isEmpty() ? f.name : f.origin);
    }

    // The parts of generated writes, made again when what they depend on
    // changed. Needs the computed columns loaded.
    const SqlDataSet::Impl::WriteTexts &texts()
    {
        SqlDataSet::Impl::WriteTexts &x = d.texts;
        if (x.defsSerial == d.defsSerial && x.updateTable == ds.updateTable() && x.from == ds.fromClause
            && x.refresh == ds.refreshSql && x.groupBy == ds.groupByClause && x.prefix == d.prefix)
            return x;
        x = SqlDataSet::Impl::WriteTexts();
        x.table = SqlScanner::quoteIdentifier(table());
        for (int i = 0; i < ds.fieldDefs().size(); ++i) {
            x.columns << column(i);
            x.writable << writable(i);
        }
        x.returned = tableColumns();
        QStringList names;
        for (int c : std::as_const(x.returned))
            names << x.columns.at(c) + QStringLiteral(" AS ") + x.columns.at(c);
        if (!names.isEmpty())
            x.returning = QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
        x.whole = returnsWholeRecord(x.returned);
        x.updateTable = ds.updateTable();
        x.from = ds.fromClause;
        x.refresh = ds.refreshSql;
        x.groupBy = ds.groupByClause;
        x.prefix = d.prefix;
        x.defsSerial = d.defsSerial;
        return x;
    }

    // The insert of the fields that have values (the others get the
    // column's default), returning the stored row.
    const QString &insertStatement(const SqlDataSet::Record &r)
    {
        SqlDataSet::Impl::WriteTexts &x = d.texts;
        QVector<int> cols;
        for (int i = 0; i < x.columns.size(); ++i)
            if (x.writable.at(i) && !isNullValue(r.values.value(i)))
                cols << i;
        if (cols == x.insertColumns && !x.insertSql.isEmpty())
            return x.insertSql;
        QStringList names, vals;
        for (int i : std::as_const(cols)) {
            names << x.columns.at(i);
            vals << QStringLiteral(":F%1").arg(i);
        }
        x.insertSql = (cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(x.table)
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(x.table, names.join(QStringLiteral(", ")),
                                                 vals.join(QStringLiteral(", "))))
            + x.returning;
        x.insertColumns = cols;
        return x.insertSql;
    }

    // Binds :F<i> (new value) and :O<i> (original) of generated statements,
    // and :FIELD / :OLD_FIELD / :NEW_FIELD of explicit ones, else the select's
    // own parameters. Any other name in a generated statement comes from the
    // select's own text (a detail's "WHERE HDR = :ID"), so it is the
    // select's parameter even where a field has that name.
    void bind(Query &q, const SqlDataSet::Record &r) const
    {
        for (const QString &name : q.paramNames()) {
            if (generated) {
                bool ok = false;
                const int c = name.mid(1).toInt(&ok);
                if ((name[0] == QLatin1Char('F') || name[0] == QLatin1Char('O')) && ok && c >= 0
                    && c < ds.fieldDefs().size())
                    q.setParam(name, name[0] == QLatin1Char('F') ? stored(c, r.values.value(c)) : r.original.value(c));
                else if (const int k = keyFieldIndex(name); rereading && k >= 0)
                    // A select by its own key ("where SYSUNIQUEID=:SYSUNIQUEID")
                    // finds a record again by the record's key: a record
                    // added since the dataset opened holds another key
                    // than the parameter it was opened with.
                    q.setParam(name, r.original.value(k));
                else
                    q.setParam(name, d.params.value(name));
                continue;
            }
            int c = fieldIndex(name);
            if (c >= 0)
                q.setParam(name, stored(c, r.values.value(c)));
            else if (name.startsWith(QLatin1String("OLD_")) && (c = fieldIndex(name.mid(4))) >= 0)
                q.setParam(name, r.original.value(c));
            else if (name.startsWith(QLatin1String("NEW_")) && (c = fieldIndex(name.mid(4))) >= 0)
                q.setParam(name, stored(c, r.values.value(c)));
            else
                q.setParam(name, d.params.value(name));
        }
    }

    // The value a column's write stores.
    QVariant stored(int column, const QVariant &value) const
    {
        const SqlDataSet::ColumnCodec *codec = codecOf(d.codecs, ds.fieldDefs(), column);
        return codec && codec->encode ? codec->encode(value) : value;
    }

    int run(const QString &sql, const SqlDataSet::Record &r, Transaction *t, bool isGenerated)
    {
        generated = isGenerated;
        Query q(ds.database(), sql, t);
        q.setErrorOwner(&ds);
        bind(q, r);
        return q.executeNonQuery();
    }

    // The fields of the select that are columns of the update table: what
    // a generated insert or update returns of the row as stored.
    QVector<int> tableColumns() const
    {
        QVector<int> cols;
        if (d.updateTableIsView)
            return cols;
        const QString tbl = table();
        for (int i = 0; i < ds.fieldDefs().size(); ++i) {
            const FieldDef &f = ds.fieldDefs().at(i);
            if (!f.origin.isEmpty() && f.relation == tbl)
                cols << i;
        }
        return cols;
    }

    // The select reads only the update table, every field a plain column of
    // it: the row a write returns is the whole record as a read again would
    // give it. Joined, grouped or computed fields need the read again.
    bool returnsWholeRecord(const QVector<int> &cols) const
    {
        if (cols.size() != ds.fieldDefs().size() || !ds.refreshSql.trimmed().isEmpty()
            || !ds.groupByClause.trimmed().isEmpty() || !d.prefix.trimmed().isEmpty())
            return false;
        // FROM holds the table and at most its alias: no join, no second
        // table after a comma, no union. Anything less plain (a quoted name
        // with blanks, a comment) is read again, which is always right.
        QStringList parts = ds.fromClause.simplified().split(QLatin1Char(' '));
        if (parts.size() == 3 && parts.at(1).toUpper() == QLatin1String("AS"))
            parts.removeAt(1);
        return (parts.size() == 1 || (parts.size() == 2 && !isJoinKeyword(parts.at(1).toUpper())))
            && storedName(parts.at(0)) == table();
    }

    // Runs a generated write whose RETURNING gives cols: the returned
    // values go into the record when a row was written. Returns the rows
    // written (an insert that did not fail wrote its row).
    int runReturning(const QString &sql, SqlDataSet::Record &r, Transaction *t, const QVector<int> &cols,
                     bool inserting)
    {
        generated = true;
        Query q(ds.database(), sql, t);
        q.setErrorOwner(&ds);
        bind(q, r);
        q.execute();
        const int written = inserting ? 1 : q.rowsAffected();
        if (written > 0 && q.columnCount() == cols.size())
            for (int k = 0; k < cols.size(); ++k) {
                const int f = cols.at(k);
                r.values[f] = q.value(k);
                if (const SqlDataSet::ColumnCodec *codec = codecOf(d.codecs, ds.fieldDefs(), f); codec && codec->decode)
                    r.values[f] = codec->decode(r.values.at(f));
            }
        return written;
    }

    QString keyWhere(const QVector<int> &keys, const QString &alias) const
    {
        QStringList conds;
        for (int k : keys)
            conds << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + column(k)
                         + QStringLiteral(" = :O%1").arg(k);
        return conds.join(QStringLiteral(" AND "));
    }

    // The alias of the update table in FROM, the table itself when it has
    // none, blank when the table is not named there plainly.
    QString tableAlias() const
    {
        const QString tbl = table();
        const QVector<SqlScanner::Word> words = SqlScanner::words(ds.fromClause);
        for (int i = 0; i < words.size(); ++i) {
            if (words[i].depth != 0 || words[i].upper != tbl)
                continue;
            int j = i + 1;
            if (j < words.size() && words[j].upper == QLatin1String("AS"))
                ++j;
            // The alias must follow the table with only blanks between.
            if (j < words.size() && words[j].depth == 0 && !isJoinKeyword(words[j].upper)
                && ds.fromClause.mid(words[j - 1].end, words[j].start - words[j - 1].end).trimmed().isEmpty())
                return ds.fromClause.mid(words[j].start, words[j].end - words[j].start);
            return ds.fromClause.mid(words[i].start, words[i].end - words[i].start);
        }
        return QString();
    }

    // The statement that reads one record again by its key.
    QString refreshStatement(bool *isGenerated) const
    {
        if (!ds.refreshSql.trimmed().isEmpty()) {
            *isGenerated = false;
            return ds.refreshSql;
        }
        *isGenerated = true;
        if (ds.updateTable().isEmpty() || ds.keyFields().isEmpty() || !ds.groupByClause.trimmed().isEmpty())
            return QString();
        const QVector<int> keys = keyColumns();
        const QString alias = tableAlias();
        QString sql = QStringLiteral("SELECT ") + ds.fieldsClause + QStringLiteral("\nFROM ") + ds.fromClause;
        const QString fixed = ds.whereClause.trimmed();
        if (alias.isEmpty()) {
            // Not plainly named: filter the whole select by the key's names.
            QStringList conds;
            for (int k : keys)
                conds << SqlScanner::quoteIdentifier(ds.fieldDefs().at(k).name) + QStringLiteral(" = :O%1").arg(k);
            if (!fixed.isEmpty())
                sql += QStringLiteral("\nWHERE ") + fixed;
            return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") TV_REFRESH WHERE ")
                + conds.join(QStringLiteral(" AND "));
        }
        sql += QStringLiteral("\nWHERE ");
        if (!fixed.isEmpty())
            sql += QLatin1Char('(') + fixed + QStringLiteral(") AND ");
        sql += keyWhere(keys, alias);
        return sql;
    }

    // Reads the record again; false when no statement can or no row came.
    bool reread(SqlDataSet::Record &r, Transaction *t)
    {
        bool isGenerated = true;
        const QString sql = refreshStatement(&isGenerated);
        if (sql.isEmpty())
            return false;
        if (isGenerated)
            for (int k : keyColumns())
                if (isNullValue(r.original.value(k)) && isNullValue(r.values.value(k)))
                    return false;
        generated = isGenerated;
        Query q(ds.database(), sql, t);
        q.setErrorOwner(&ds);
        // After a post the key is the new one; before, both are the same.
        SqlDataSet::Record keyed = r;
        keyed.original = r.values;
        rereading = true;
        bind(q, keyed);
        rereading = false;
        q.execute();
        if (!q.next())
            return false;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QString name = q.columns().at(c).name;
            for (int f = 0; f < ds.fieldDefs().size(); ++f)
                if (ds.fieldDefs().at(f).name.compare(name, Qt::CaseInsensitive) == 0) {
                    r.values[f] = q.value(c);
                    if (const SqlDataSet::ColumnCodec *codec = codecOf(d.codecs, ds.fieldDefs(), f);
                        codec && codec->decode)
                        r.values[f] = codec->decode(r.values.at(f));
                    break;
                }
        }
        q.close();
        r.original = r.values;
        return true;
    }

    // Defaults, triggers, computed and joined columns: the record as stored.
    // Once committed, the read transaction sees it, so the write transaction
    // (and the hooks on it) hears only the write itself. A write still
    // pending (the caller commits, or a unit of work is open) is seen only
    // by its own transaction: read elsewhere, the record would show what was
    // stored before, and the next post would compare with that.
    void rereadAfterWrite(SqlDataSet::Record &r, Transaction *updateTransaction)
    {
        if (!ds.autoCommit || updateTransaction->inUnitOfWork()) {
            reread(r, updateTransaction);
            return;
        }
        Transaction *readTransaction = ds.transaction();
        const bool readSees = readTransaction && seesCommitted(*readTransaction);
        try {
            fb::HandlerPause pause;
            reread(r, readSees ? readTransaction : updateTransaction);
        } catch (const DbError &e) {
            // The write is committed; only the fresh copy is missing.
            qWarning("%s: record not read again after posting: %s", qPrintable(ds.objectName()),
                     qPrintable(e.message()));
        }
    }

    SqlDataSet &ds;
    SqlDataSet::Impl &d;
    bool generated = false;
    // Binding the refresh statement: a parameter named after a key field
    // takes the record's own key.
    bool rereading = false;
};

// The records as stored are what the read transaction sees, except while a
// unit of work is open on the update transaction: what the unit wrote is
// visible only there until it commits.
Transaction *SqlDataSet::readingTransaction() const
{
    Transaction *u = updateTransaction();
    if (u && u->inUnitOfWork())
        return u;
    return transaction();
}

void SqlDataSet::readBlobsOf(Record &record)
{
    fb::HandlerPause pause;
    for (int i = 0; i < record.values.size(); ++i) {
        if (!isBlobRef(record.values.at(i)) && !isBlobRef(record.original.value(i)))
            continue;
        try {
            resolvedIn(record, i);
            resolvedIn(record, i, true);
        } catch (const DbError &) {
        }
    }
}

bool SqlDataSet::fieldChanged(const Record &record, int column)
{
    const QVariant v = record.values.value(column);
    const QVariant o = record.original.value(column);
    if (isBlobRef(v) && isBlobRef(o))
        return !(v.value<BlobRef>() == o.value<BlobRef>());
    if (isBlobRef(v) || isBlobRef(o))
        return true;
    return !sameValue(v, o);
}

// What the save of an edited record compares with is held as values from
// the start of the edit: its blobs are read while the transaction that
// fetched them lasts, so that a save after a lost connection, or after
// another user replaced a blob whose old version the server collected,
// still compares by content.
void SqlDataSet::doPrepareEdit(Record &record)
{
    readBlobsOf(record);
}

void SqlDataSet::doInitNewRecord(Record &record)
{
    if (m_generator.isEmpty() || !m_database)
        return;
    const QString field = m_generatorField.isEmpty() ? keyFields().value(0) : m_generatorField;
    const int i = indexOfField(field);
    if (i < 0)
        throw UsageError(QStringLiteral("%1: generator field '%2' not found").arg(objectName(), field));
    record.values[i] = coerceToField(i, m_database->genId(m_generator));
}

// The commit of a post or delete that commits at once: a unit of work open
// on the transaction takes the write instead. Reading and writing in one
// transaction, a commit would end the select's cursor: it is kept open by
// committing retaining, and the rest of the records arrive as they are
// needed.
void SqlDataSet::commitWrite(Transaction *updateTransaction)
{
    if (!autoCommit || updateTransaction->inUnitOfWork())
        return;
    if (updateTransaction == transaction() && !isAllFetched())
        updateTransaction->commitRetaining();
    else
        updateTransaction->commit();
}

// A write that failed: a dataset that commits at once undoes its
// transaction, which held nothing else; inside a unit of work the unit
// decides.
void SqlDataSet::undoFailedWrite(Transaction *updateTransaction)
{
    if (!autoCommit || updateTransaction->inUnitOfWork() || !updateTransaction->inTransaction())
        return;
    fb::HandlerPause pause;
    try {
        if (updateTransaction == transaction() && !isAllFetched())
            updateTransaction->rollbackRetaining();
        else
            updateTransaction->rollback();
    } catch (const DbError &) {
    }
}

void SqlDataSet::doPost(Record &record, bool inserting)
{
    Transaction *t = updateTransaction();
    if (!t)
        throw UsageError(QStringLiteral("%1: no update transaction").arg(objectName()));
    const bool explicitSql = inserting ? !insertSql.trimmed().isEmpty() : !updateSql.trimmed().isEmpty();
    if (!explicitSql && m_updateTable.isEmpty())
        throw UsageError(QStringLiteral("%1: no update table").arg(objectName()));
    SqlWriter w(*this, *d);
    // Worded and coded as the server's own conflict, so that it reaches the
    // save's retry question.
    auto raiseConflict = [this](const QString &why) {
        m_database->raiseError(DbError(ErrorKind::UpdateConflict,
                                       QStringLiteral("deadlock\nupdate conflicts with concurrent update\n%1 in "
                                                      "%2 since it was read")
                                           .arg(why, m_updateTable),
                                       {isc_deadlock, isc_update_conflict}));
    };
    // The record and what depends on it are one unit of work. Refused on
    // a transaction holding others' writes, it fails before anything is
    // written or undone; so does a post that commits at once, whose commit
    // or undo would take the others' work with it.
    std::optional<UnitOfWork> unit;
    if (writeDependants && autoCommit)
        unit.emplace(t);
    else if (autoCommit && !t->inUnitOfWork())
        t->refuseOthersWrites(QStringLiteral("%1 cannot post and commit at once").arg(objectName()));
    try {
        t->ensureStarted();
        bool wrote = false;
        bool readAgain = true;
        if (explicitSql) {
            readBlobsOf(record);
            bool changed = inserting;
            for (int i = 0; !changed && i < record.values.size(); ++i)
                changed = fieldChanged(record, i);
            if (changed) {
                const int written = w.run(inserting ? insertSql : updateSql, record, t, false);
                // An update of one record that wrote nothing found it gone,
                // or changed where its statement checks what it overwrites:
                // the save must not look done.
                if (!inserting && written == 0) {
                    fb::SenderScope scope(this);
                    raiseConflict(QStringLiteral("another user deleted or changed the record"));
                }
                wrote = true;
            }
        } else {
            w.loadComputed(transaction() ? transaction() : t);
            const SqlDataSet::Impl::WriteTexts &x = w.texts();
            if (inserting) {
                // The stored row comes back with the insert: keys a trigger
                // gave, defaults, trigger values.
                w.runReturning(w.insertStatement(record), record, t, x.returned, true);
                wrote = true;
                readAgain = !x.whole;
            } else {
                // Every field written is checked against what was read: a
                // dataset that writes all its fields would otherwise put
                // back, unseen, what another user changed in the others.
                readBlobsOf(record);
                QStringList sets;
                QStringList unchangedSince;
                bool unreadable = false;
                for (int i = 0; i < m_defs.size(); ++i) {
                    if (!x.writable.at(i))
                        continue;
                    const bool changed = fieldChanged(record, i);
                    if (updateChangedFieldsOnly && !changed)
                        continue;
                    // A blob whose content can no longer be read (its
                    // transaction ended with the connection, or the server
                    // collected the version another user replaced) cannot
                    // be checked: the save is asked about, and Yes reads
                    // the record again.
                    unreadable = unreadable || isBlobRef(record.values.value(i)) || isBlobRef(record.original.value(i));
                    sets << w.column(i) + QStringLiteral(" = :F%1").arg(i);
                    if (w.comparable(i))
                        unchangedSince << w.unchangedCondition(i, record.original.value(i));
                }
                if (unreadable) {
                    fb::SenderScope scope(this);
                    raiseConflict(QStringLiteral("the record cannot be compared with what was read"));
                }
                if (!sets.isEmpty()) {
                    // Each field the user changed must still hold what was
                    // read: another user's committed change is never
                    // overwritten unseen.
                    const QVector<int> keys = w.keyColumns();
                    QString where = w.keyWhere(keys, QString());
                    if (!unchangedSince.isEmpty())
                        where += QStringLiteral(" AND ") + unchangedSince.join(QStringLiteral(" AND "));
                    // Where the returned row is the whole record, it
                    // comes back with the update.
                    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                            .arg(x.table, sets.join(QStringLiteral(", ")), where)
                        + (x.whole ? x.returning : QString());
                    const int written = x.whole ? w.runReturning(sql, record, t, x.returned, false)
                                                : w.run(sql, record, t, true);
                    readAgain = !x.whole;
                    if (written == 0) {
                        fb::SenderScope scope(this);
                        const QString exists = QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                                   .arg(x.table, w.keyWhere(keys, QString()));
                        // Under concurrent writes a read-committed read can
                        // miss the row at the instant another transaction
                        // rewrites it: the server finds no version of it,
                        // or none left to fetch. A miss is looked at once
                        // more before it counts as a deletion.
                        bool stillThere = false;
                        for (int look = 0; look < 2 && !stillThere; ++look) {
                            try {
                                Query q(m_database, exists, t);
                                q.setErrorOwner(this);
                                w.bind(q, record);
                                q.execute();
                                stillThere = q.next();
                                q.close();
                            } catch (const DbError &e) {
                                if (look > 0 || !e.hasCode(isc_no_cur_rec))
                                    throw;
                            }
                        }
                        if (stillThere)
                            raiseConflict(QStringLiteral("another user changed the record"));
                        m_database->raiseError(
                            DbError(ErrorKind::Other,
                                    QStringLiteral("The record was not found in %1: another user may have "
                                                   "deleted it or changed its key")
                                        .arg(m_updateTable)));
                    }
                    wrote = true;
                }
            }
        }
        if (writeDependants)
            writeDependants(*this, false);
        if (unit)
            unit->commit();
        commitWrite(t);
        if (wrote && readAgain)
            w.rereadAfterWrite(record, t);
    } catch (...) {
        undoFailedWrite(t);
        throw;
    }
}

void SqlDataSet::doDelete(const Record &record)
{
    Transaction *t = updateTransaction();
    if (!t)
        throw UsageError(QStringLiteral("%1: no update transaction").arg(objectName()));
    SqlWriter w(*this, *d);
    std::optional<UnitOfWork> unit;
    if (writeDependants && autoCommit)
        unit.emplace(t);
    else if (autoCommit && !t->inUnitOfWork())
        t->refuseOthersWrites(QStringLiteral("%1 cannot delete and commit at once").arg(objectName()));
    try {
        t->ensureStarted();
        if (!deleteSql.trimmed().isEmpty()) {
            w.run(deleteSql, record, t, false);
        } else {
            if (m_updateTable.isEmpty())
                throw UsageError(QStringLiteral("%1: no update table").arg(objectName()));
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                                    .arg(SqlScanner::quoteIdentifier(w.table()), w.keyWhere(w.keyColumns(), QString()));
            w.run(sql, record, t, true);
        }
        if (writeDependants)
            writeDependants(*this, true);
        if (unit)
            unit->commit();
        commitWrite(t);
    } catch (...) {
        undoFailedWrite(t);
        throw;
    }
}

void SqlDataSet::refreshRecord()
{
    checkActive();
    checkBrowseMode();
    Record *r = currentRecord();
    if (!r)
        return;
    Transaction *t = readingTransaction();
    if (!t)
        throw UsageError(QStringLiteral("%1: no transaction").arg(objectName()));
    t->ensureStarted();
    SqlWriter w(*this, *d);
    if (w.reread(*r, t) && signalsAllowed())
        emit rowChanged(m_row);
}

bool SqlDataSet::refreshEditedRecord()
{
    if (state() != DataSetState::Edit)
        return false;
    Record &buffer = editBuffer();
    // Read by the key as it was read, in a transaction that sees what
    // others committed since.
    Record stored;
    stored.values = buffer.original;
    stored.original = buffer.original;
    Transaction *t = readingTransaction();
    if (!t || !seesCommitted(*t))
        t = updateTransaction();
    if (!t)
        throw UsageError(QStringLiteral("%1: no transaction").arg(objectName()));
    t->ensureStarted();
    SqlWriter w(*this, *d);
    if (!w.reread(stored, t))
        return false;
    readBlobsOf(buffer);
    for (int i = 0; i < buffer.values.size() && i < stored.values.size(); ++i)
        if (!fieldChanged(buffer, i))
            buffer.values[i] = stored.values.at(i);
    buffer.original = stored.values;
    if (signalsAllowed())
        emit rowChanged(m_row);
    return true;
}

void SqlDataSet::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    checkBrowseMode();
    const Bookmark b = bookmark();
    // A record read from the end is looked for among the last ones again.
    const bool fromEnd = m_gap >= 0 && b.row >= m_gap;
    doClose();
    clearRecords();
    doOpen();
    if (fromEnd && !description.contains(QLatin1String("GoFirst")))
        fetchLastSlice();
    // Stand where we stood, without the scroll events of a move: the same
    // record, only read again.
    int row = -1;
    if (!m_records.isEmpty()) {
        row = 0;
        if (!description.contains(QLatin1String("GoFirst")) && b.isValid()) {
            row = findBookmarkRow(b);
            if (row < 0)
                row = qMin(b.row, int(m_records.size()) - 1);
        }
    }
    m_row = row;
    m_bof = row <= 0;
    m_eof = m_records.isEmpty();
    if (signalsAllowed()) {
        emit dataChanged(-1);
        emit currentRowChanged(m_row);
    }
}

// ---------------------------------------------------------- master/detail

void SqlDataSet::setMasterSource(DataSet *master)
{
    for (const auto &c : std::as_const(d->masterConnections))
        disconnect(c);
    d->masterConnections.clear();
    dropDeferredRefresh();
    m_master = master;
    if (!master)
        return;
    // Follows the master with the master's values for the parameters named
    // like its fields. When one of those link values changed (a scroll to
    // another record, a new key) it reopens on the first line, as one
    // change (DataSet::reopen: its views and its own details see it opened
    // on the new record, without an empty one first); an open of the
    // master always reads it again (as a reread when it announces only
    // changes), and so does a master's reread that found what it held. A
    // post of the master that kept them reads the lines again where they
    // stand, on the line the user was on.
    // A master closed while its controls are off is being read again (a
    // search, a refresh): the detail waits for it to open, or for its
    // controls to come back on when it stays closed, instead of reading
    // an empty record first.
    enum class Why { Move, Post, Open, Close };
    auto follow = [this](Why why) {
        if (!isActive() || isEditing() || d->reopeningForMaster)
            return;
        if (why == Why::Close) {
            if (m_master && m_master->controlsDisabled())
                return;
            why = Why::Move;
        }
        bool linkChanged = false;
        for (const QString &name : paramNames()) {
            Field *f = m_master ? m_master->findField(name) : nullptr;
            if (!f)
                continue;
            const QVariant v = m_master->isActive() ? f->value() : QVariant();
            const QVariant old = d->params.value(name);
            if (v.isValid() != old.isValid() || !sameValue(v, old))
                linkChanged = true;
        }
        if (!linkChanged && why != Why::Post && why != Why::Open)
            return;
        d->reopeningForMaster = true;
        // Called from the master's signals: an error cannot travel through
        // them to whoever moved the master, so the detail stays closed and
        // the error is logged.
        try {
            if (linkChanged) {
                dropDeferredRefresh();
                reopen();
            } else if (why == Why::Open) {
                dropDeferredRefresh();
                if (announceOnlyChanges)
                    reread();
                else
                    reopen();
            } else {
                refreshForMasterPost();
            }
        } catch (const Abort &) {
        } catch (const std::exception &e) {
            qWarning("%s: could not follow its master: %s", qPrintable(objectName()), e.what());
            close();
        }
        d->reopeningForMaster = false;
    };
    // With a wait, a master moving row by row is followed once it rests;
    // anything else it does is followed at once, the pending move with it.
    if (!d->masterDelay) {
        d->masterDelay = new QTimer(this);
        d->masterDelay->setSingleShot(true);
    }
    QTimer *delay = d->masterDelay;
    delay->stop();
    auto now = [follow, delay](Why why) {
        delay->stop();
        follow(why);
    };
    d->masterConnections << connect(delay, &QTimer::timeout, this, [follow] { follow(Why::Move); })
                         << connect(master, &DataSet::opened, this, [now] { now(Why::Open); })
                         << connect(master, &DataSet::rereadUnchanged, this, [now] { now(Why::Open); })
                         << connect(master, &DataSet::closed, this, [now] { now(Why::Close); })
                         << connect(master, &DataSet::currentRowChanged, this, [this, now, delay] {
                                if (masterDelayMs > 0)
                                    delay->start(masterDelayMs);
                                else
                                    now(Why::Move);
                            })
                         << connect(master, &DataSet::recordPosted, this, [now] { now(Why::Post); })
                         << connect(master, &DataSet::dataChanged, this, [now] { now(Why::Move); });
}

// The lines read again after their master was posted, keeping the current
// line. Writes not committed yet (a unit of work, or a caller that commits)
// are invisible to the read transaction: read now, the lines of the unit
// would vanish from the dataset, so the read waits for the work to end.
void SqlDataSet::refreshForMasterPost()
{
    Transaction *u = updateTransaction();
    if (u && u != transaction() && (u->inUnitOfWork() || u->hasPendingWrites())) {
        if (d->deferredOn == u)
            return;
        dropDeferredRefresh();
        d->deferredOn = u;
        auto ended = [this] {
            dropDeferredRefresh();
            if (!isActive() || isEditing())
                return;
            // Heard from the end of a transaction, possibly while an error
            // unwinds: nothing may escape.
            try {
                refresh();
            } catch (const Abort &) {
            } catch (const std::exception &e) {
                qWarning("%s: could not read its lines again: %s", qPrintable(objectName()), e.what());
            }
        };
        d->deferred << connect(u, &Transaction::committed, this, ended)
                    << connect(u, &Transaction::rolledBack, this, ended);
        return;
    }
    refresh();
}

void SqlDataSet::dropDeferredRefresh()
{
    for (const auto &c : std::as_const(d->deferred))
        disconnect(c);
    d->deferred.clear();
    d->deferredOn = nullptr;
}

} // namespace db
