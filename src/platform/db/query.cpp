/*
 * Runs SQL with named parameters on Firebird and hands back the results as QVariants. Setting the
 * text turns names into ? marks, preparing borrows a statement from the database's cache and sizes
 * the buffers to it, and executing encodes the parameters, then opens a cursor or runs the
 * statement. Each fetch refills a single output buffer from which the column readers decode, so a
 * row has to be read before the next fetch. The borrowed statement goes back when the text changes
 * or the query is destroyed. The free functions at the end wrap this sequence into single calls.
 */
#include "query.h"

#include "database.h"
#include "dataset.h"
#include "fbapi.h"
#include "sqltext.h"
#include "statementcache.h"

#include <QPointer>
#include <ibase.h>

namespace db {

bool isNumericType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------ named params

ParsedSql parseNamedParams(const QString &sql)
{
    // Gives one name per placeholder, in order, in upper case and with repeats: "a = :x OR b = :X"
    // becomes "a = ? OR b = ?" with the names X, X.
    ParsedSql result;
    const int n = int(sql.size());
    const QChar *s = sql.constData();

    // Routines carry PSQL whose ":VAR" are variables, not parameters.
    SqlScanner head(sql);
    const QString w1 = head.nextWord();
    int scanEnd = n;
    if (w1 == QLatin1String("CREATE") || w1 == QLatin1String("ALTER") || w1 == QLatin1String("RECREATE")) {
        QString w = head.nextWord();
        if (w == QLatin1String("OR")) {
            head.nextWord(); // ALTER
            w = head.nextWord();
        }
        if (w == QLatin1String("PROCEDURE") || w == QLatin1String("TRIGGER") || w == QLatin1String("FUNCTION")
            || w == QLatin1String("PACKAGE")) {
            result.text = sql;
            return result;
        }
    } else if (w1 == QLatin1String("EXECUTE") && head.nextWord() == QLatin1String("BLOCK")) {
        // Only the parameter list before the block's top-level AS.
        const int as = head.findTopLevelWord(QStringLiteral("AS"));
        // Without an AS the whole text is scanned. With one, the block's body is appended
        // unchanged after the loop, so its ":VAR" stay as they are.
        scanEnd = as < 0 ? n : as;
    }

    result.text.reserve(n);
    int i = 0;
    while (i < scanEnd) {
        const QChar c = s[i];
        // Whatever skipNonCode() passes over, such as comments and quoted names, is copied whole,
        // so a colon inside it is not taken for a parameter.
        const int skip = SqlScanner::skipNonCode(sql, i);
        if (skip > i) {
            result.text.append(sql.mid(i, skip - i));
            i = skip;
            continue;
        }
        // The colon must have an identifier starting right after it and no identifier character
        // right before it: "= :b" holds a parameter, "a:b" does not.
        if (c == QLatin1Char(':') && i + 1 < scanEnd && SqlScanner::isIdentStart(s[i + 1])
            && (i == 0 || !SqlScanner::isIdentChar(s[i - 1]))) {
            int j = i + 1;
            while (j < scanEnd && SqlScanner::isIdentChar(s[j]))
                ++j;
            result.names << sql.mid(i + 1, j - i - 1).toUpper();
            result.text.append(QLatin1Char('?'));
            i = j;
            continue;
        }
        result.text.append(c);
        ++i;
    }
    if (scanEnd < n)
        result.text.append(sql.mid(scanEnd));
    return result;
}

// --------------------------------------------------------- modified table

QString modifiedTable(const QString &sql)
{
    // Returns the name as the server stores it: an unquoted one in upper case, a quoted one as
    // written with its doubled quotes undone. A statement that is not one of these writes gives an
    // empty string.
    SqlScanner scan(sql);
    const QString first = scan.nextWord();
    bool ok = false;
    int i = 0;
    if (first == QLatin1String("INSERT") || first == QLatin1String("MERGE")) {
        ok = scan.nextWord() == QLatin1String("INTO");
        i = scan.position();
    } else if (first == QLatin1String("DELETE")) {
        ok = scan.nextWord() == QLatin1String("FROM");
        i = scan.position();
    } else if (first == QLatin1String("UPDATE")) {
        // UPDATE OR INSERT INTO t, else UPDATE t.
        i = scan.position();
        // A second scanner looks ahead, because in a plain UPDATE the next word is already the
        // table name and the position must stay in front of it.
        SqlScanner ahead(sql, i);
        if (ahead.nextWord() == QLatin1String("OR")) {
            ok = ahead.nextWord() == QLatin1String("INSERT") && ahead.nextWord() == QLatin1String("INTO");
            i = ahead.position();
        } else {
            ok = true;
        }
    }
    if (!ok)
        return QString();
    const int n = int(sql.size());
    // Blanks and comments before the name.
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (i + 1 < n && ((sql.at(i) == QLatin1Char('-') && sql.at(i + 1) == QLatin1Char('-'))
                          || (sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')))) {
            // Looping back allows several comments in a row, with blanks between them.
            i = SqlScanner::skipNonCode(sql, i);
            continue;
        }
        break;
    }
    if (i < n && sql.at(i) == QLatin1Char('"')) {
        const int end = SqlScanner::skipNonCode(sql, i);
        // The end lies just past the closing quote, so two characters are taken off for the
        // quotes. With the opening quote at 7, "a""b" ends at 13: four characters from 8 are
        // taken, a""b, which becomes a"b.
        return sql.mid(i + 1, end - i - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    int j = i;
    while (j < n && SqlScanner::isIdentChar(sql.at(j)))
        ++j;
    // Text that does not start like an identifier, an opening parenthesis for instance, gives no
    // name.
    return j > i && SqlScanner::isIdentStart(sql.at(i)) ? sql.mid(i, j - i).toUpper() : QString();
}

// ------------------------------------------------------------------ Query

struct Query::Impl {
    // Turns null by itself when the Database is destroyed, which is how the methods below notice
    // that the cache has gone.
    QPointer<Database> db;
    std::shared_ptr<const ParsedStatement> parsed;
    QVector<QVariant> params; // by distinct name
    // Borrowed from the statement cache while the database lives; null until prepare() and after
    // releaseStatement().
    CachedStatement *st = nullptr;
    // Raw messages laid out as the statement's metadata says. The output one holds the current row
    // only.
    std::vector<unsigned char> inBuf;
    std::vector<unsigned char> outBuf;
    // An entry is valid for the current row only while its flag in decoded is 1.
    mutable QVector<QVariant> values;
    mutable std::vector<char> decoded;
    bool haveRow = false;
    // Rows fetched since the last execute(), reported by rowsAffected() for a select.
    int fetched = 0;
    // Stays at -1 until the server has been asked for the count.
    mutable qint64 affected = -1;
    // The transaction the last execute() ran in. Blobs are read in this one, even if transaction()
    // has since come to return another.
    Transaction *execTransaction = nullptr;
    // The attachment's status (its statement cache keeps one), or one of
    // its own once the database is gone: a fresh one per call would cost an
    // allocation for every fetched row.
    std::unique_ptr<fb::Status> status;

    fb::Status &fbStatus()
    {
        if (db)
            return db->statementCache().status();
        if (!status)
            status = std::make_unique<fb::Status>();
        return *status;
    }

    void releaseStatement()
    {
        if (!st)
            return;
        if (db)
            db->statementCache().release(st);
        else
            delete st; // its cache went with the database, handles released already
        st = nullptr;
    }

    BlobContext blobs() const
    {
        return BlobContext{db.data(), db ? db->attachment() : nullptr,
                           execTransaction ? execTransaction->rawHandle() : nullptr};
    }

    // Clearing the flags is enough: a stale value is overwritten when its column is first read.
    void newRow()
    {
        haveRow = true;
        std::fill(decoded.begin(), decoded.end(), 0);
    }
};

Query::Query(Database *database, Transaction *transaction)
    : d(std::make_unique<Impl>())
    , m_database(database)
    , m_transaction(transaction)
{
    d->db = database;
}

Query::Query(Database *database, const QString &sql, Transaction *transaction)
    : Query(database, transaction)
{
    setSql(sql);
}

Query::~Query()
{
    d->releaseStatement();
}

// Without a transaction of its own the query asks for the database's default on each call, so it
// follows a change of that default.
Transaction *Query::transaction() const
{
    if (m_transaction)
        return m_transaction;
    return m_database ? m_database->defaultTransaction() : nullptr;
}

// Setting the same text again keeps the prepared statement and the parameter values. A new text
// drops both, and its parameters start out as NULL.
void Query::setSql(const QString &sql)
{
    if (sql == m_sql && d->parsed)
        return;
    // The cursor is closed while the statement is still held; after the release it may serve
    // another query.
    close();
    d->releaseStatement();
    m_sql = sql;
    if (m_database)
        d->parsed = m_database->statementCache().parse(sql);
    else {
        auto p = std::make_shared<ParsedStatement>();
        p->parsed = parseNamedParams(sql);
        d->parsed = p;
    }
    d->params = QVector<QVariant>(d->parsed->names.size());
}

QString Query::preparedSql() const
{
    return d->parsed ? d->parsed->parsed.text : QString();
}

// Does nothing while a live statement is held. A dead one is given back first and another is
// acquired for the same text.
void Query::prepare()
{
    if (d->st && !d->st->dead)
        return;
    fb::SenderScope scope(this);
    d->releaseStatement();
    if (!m_database)
        throw UsageError(QStringLiteral("Query has no database"));
    if (!d->parsed)
        throw UsageError(QStringLiteral("Query has no statement"));
    Transaction *t = transaction();
    if (!t)
        throw UsageError(QStringLiteral("Query has no transaction: %1").arg(m_sql.left(200)));
    d->st = m_database->statementCache().acquire(m_sql, t);
    // Assigned, not made anew: a query prepared again (a dataset opened
    // again on its select) keeps its buffers.
    d->inBuf.assign(d->st->inLength, 0);
    d->outBuf.assign(d->st->outLength, 0);
    d->values.fill(QVariant(), d->st->columns.size());
    d->decoded.assign(size_t(d->st->columns.size()), 0);
    d->haveRow = false;
}

bool Query::isPrepared() const
{
    return d->st && !d->st->dead;
}

StatementKind Query::statementKind() const
{
    // The kind is known only once the server has prepared the statement, so a const call may have
    // to prepare it.
    if (!isPrepared())
        const_cast<Query *>(this)->prepare();
    switch (d->st->type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd: return StatementKind::Select;
    case isc_info_sql_stmt_insert: return StatementKind::Insert;
    case isc_info_sql_stmt_update: return StatementKind::Update;
    case isc_info_sql_stmt_delete: return StatementKind::Delete;
    case isc_info_sql_stmt_ddl: return StatementKind::Ddl;
    case isc_info_sql_stmt_exec_procedure: {
        // The server files a write with RETURNING under procedures.
        SqlScanner scan(m_sql);
        // The leading words tell these apart: "UPDATE OR INSERT ... RETURNING" counts as Insert,
        // "UPDATE t ... RETURNING" as Update.
        const QString first = scan.nextWord();
        if (first == QLatin1String("INSERT"))
            return StatementKind::Insert;
        if (first == QLatin1String("UPDATE"))
            return scan.nextWord() == QLatin1String("OR") ? StatementKind::Insert : StatementKind::Update;
        if (first == QLatin1String("DELETE"))
            return StatementKind::Delete;
        return StatementKind::ExecuteProcedure;
    }
    default: return StatementKind::Other;
    }
}

QString Query::modifiedTable() const
{
    return db::modifiedTable(m_sql);
}

void Query::setErrorOwner(DataSet *dataset)
{
    m_errorOwner = dataset;
}

QStringList Query::paramNames() const
{
    return d->parsed ? d->parsed->names : QStringList();
}

bool Query::hasParam(const QString &name) const
{
    return d->parsed && d->parsed->names.contains(name.toUpper());
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // The names are kept in upper case, as callers mostly give them: no
    // upper-case copy for those.
    int i = d->parsed ? int(d->parsed->names.indexOf(name)) : -1;
    if (i < 0 && d->parsed)
        i = int(d->parsed->names.indexOf(name.toUpper()));
    if (i < 0)
        throw UsageError(QStringLiteral("Parameter %1 not found in: %2").arg(name, m_sql.left(200)));
    // The value is only kept here. It is encoded for the server in execute(), so a value of the
    // wrong type is not noticed before that.
    d->params[i] = value;
}

QVariant Query::param(const QString &name) const
{
    const int i = d->parsed ? int(d->parsed->names.indexOf(name.toUpper())) : -1;
    return i < 0 ? QVariant() : d->params.at(i);
}

// The types come from the prepared statement, so this may prepare it and throw as prepare() does.
// A name used in several places gets the type of its first placeholder.
FieldType Query::paramType(const QString &name)
{
    prepare();
    const int i = d->parsed ? int(d->parsed->names.indexOf(name.toUpper())) : -1;
    if (i < 0)
        return FieldType::Unknown;
    const std::vector<int> &slotOf = d->parsed->slotOf;
    for (size_t p = 0; p < slotOf.size() && p < d->st->in.size(); ++p)
        if (slotOf[p] == i)
            return d->st->in[p].kind;
    return FieldType::Unknown;
}

// Values turn to NULL while the names stay, so a parameter not set again is sent as NULL.
void Query::clearParams()
{
    for (QVariant &v : d->params)
        v = QVariant();
}

// Closes the old cursor, lets the transaction's hook see or change the query, then prepares,
// encodes and runs. Row and count state is reset on each call, so one query can be run again and
// again with new parameters.
void Query::execute()
{
    fb::SenderScope scope(this);
    close();
    Transaction *t = transaction();
    if (t && t->beforeExecute && d->parsed) {
        // A hook that sets a new text empties the parameters, so their values are saved by name
        // first. A name found only in the new text gets NULL, and one found only in the old text
        // is dropped.
        const QString before = m_sql;
        QVariantMap values;
        for (int i = 0; i < d->parsed->names.size(); ++i)
            values.insert(d->parsed->names.at(i), d->params.at(i));
        t->beforeExecute(*this);
        if (m_sql != before) {
            // The hook changed the text: the same values go with it.
            for (int i = 0; i < d->parsed->names.size(); ++i)
                d->params[i] = values.value(d->parsed->names.at(i));
        }
    }
    prepare();
    Firebird::ITransaction *tra = t->handle();
    CachedStatement *st = d->st;
    d->execTransaction = t;
    m_database->countExecuted();
    d->affected = -1;
    d->haveRow = false;
    d->fetched = 0;
    if (st->type == isc_info_sql_stmt_ddl) {
        m_database->statementCache().freeIdle(); // DDL may need objects they hold
        m_database->statementCache().forgetSchema();
    }
    fb::guarded(m_database, [&] {
        const BlobContext blobs = d->blobs();
        const size_t placeholders = st->in.size();
        // Maps each placeholder to the slot of its name. For "a = :X OR b = :Y OR c = :X" it holds
        // 0, 1, 0, so both X marks are filled from one value. A placeholder without an entry is
        // sent as NULL.
        const std::vector<int> &slotOf = d->parsed->slotOf;
        for (size_t i = 0; i < placeholders; ++i) {
            static const QVariant null;
            const QVariant &v = i < slotOf.size() ? d->params.at(slotOf[i]) : null;
            encodeValue(st->in[i], d->inBuf.data(), v, blobs);
        }
        fb::Status &status = d->fbStatus();
        if (st->isSelect()) {
            // Opening the cursor brings no row yet; the first one arrives with next().
            st->cursor = st->statement->openCursor(&status, tra, st->inMeta, d->inBuf.data(), st->outMeta, 0);
            st->cursorTransaction = t;
            m_eof = false;
        } else {
            st->statement->execute(&status, tra, st->inMeta, d->inBuf.data(), st->outMeta,
                                   st->out.empty() ? nullptr : d->outBuf.data());
            m_eof = true;
            // A statement without a cursor delivers its output row, if it has one, during the call
            // itself. Marking it here lets value() work right after execute(), without next().
            if (!st->out.empty())
                d->newRow();
        }
    });
    // What a rollback would undo, so that it can say what it discarded.
    // A select from a stored procedure counts too: the procedure may write.
    if ((!st->isSelect() || d->parsed->readsProcedure) && st->type != isc_info_sql_stmt_ddl
        && !t->params().readOnly)
        t->notePendingWrite(m_sql);
}

int Query::executeNonQuery()
{
    execute();
    return rowsAffected();
}

bool Query::isSelect() const
{
    if (!isPrepared())
        const_cast<Query *>(this)->prepare();
    return d->st->isSelect();
}

// True for the one type alone: a SELECT FOR UPDATE has a type of its own and gives false.
bool Query::isPlainSelect() const
{
    if (!isPrepared())
        const_cast<Query *>(this)->prepare();
    return d->st->type == isc_info_sql_stmt_select;
}

// An open cursor is what counts, so this is false after a statement that returned its row
// directly.
bool Query::isActive() const
{
    return d->st && d->st->cursor != nullptr;
}

bool Query::next()
{
    fb::SenderScope scope(this);
    CachedStatement *st = d->st;
    if (!st || !st->cursor) {
        m_eof = true;
        d->haveRow = false;
        return false;
    }
    const int r = fb::guarded(m_database, [&] {
        return st->cursor->fetchNext(&d->fbStatus(), d->outBuf.data());
    });
    // Any other result ends the reading. The cursor is closed at once, without waiting for
    // close(), and the row in the buffer no longer counts as current.
    if (r != Firebird::IStatus::RESULT_OK) {
        m_database->statementCache().closeCursor(st);
        m_eof = true;
        d->haveRow = false;
        return false;
    }
    ++d->fetched;
    d->newRow();
    return true;
}

bool Query::nextInto(QVariant *out, bool lazyBlobs)
{
    if (!next())
        return false;
    rowInto(out, lazyBlobs);
    return true;
}

// Decodes the whole row straight into the caller's array, past the values kept for value(). The
// array needs room for one QVariant per output column; without a current row it is left untouched.
void Query::rowInto(QVariant *out, bool lazyBlobs)
{
    if (!d->st || !d->haveRow)
        return;
    const BlobContext blobs = d->blobs();
    const std::vector<ColumnCodec> &codecs = d->st->out;
    const unsigned char *buf = d->outBuf.data();
    // Goes into each blob reference, so that resolveBlob() can find the transaction again or see
    // that it has ended.
    const quint64 serial = d->execTransaction ? d->execTransaction->serial() : 0;
    // A blob's id is written into a copy of this one: copying a value held
    // inside the QVariant costs a fraction of making one from its type.
    static const QVariant blobIdValue = QVariant::fromValue(BlobRef());
    fb::guarded(m_database, [&] {
        for (size_t i = 0; i < codecs.size(); ++i) {
            const ColumnCodec &c = codecs[i];
            // The short at the null offset is 0 for a value that is present. A NULL blob needs no
            // reference and takes the ordinary way below.
            if (lazyBlobs && c.sqlType == SQL_BLOB && !*reinterpret_cast<const short *>(buf + c.nullOffset)) {
                const ISC_QUAD id = *reinterpret_cast<const ISC_QUAD *>(buf + c.offset);
                BlobRef ref;
                ref.high = quint32(id.gds_quad_high);
                ref.low = quint32(id.gds_quad_low);
                // Subtype 1 is Firebird's text blob, which resolveBlob() returns as a string;
                // other subtypes come back as bytes.
                ref.text = c.subType == 1;
                ref.transactionSerial = serial;
                out[i] = blobIdValue;
                *static_cast<BlobRef *>(out[i].data()) = ref;
                continue;
            }
            decodeValue(c, buf, out[i], blobs);
        }
    });
}

// rowInto() counts on this size: a larger type would be kept on the heap, and each blob reference
// would cost an allocation.
static_assert(sizeof(BlobRef) <= 3 * sizeof(void *), "a BlobRef must fit inside a QVariant");

bool isBlobRef(const QVariant &v)
{
    // By id: asked of every value a field reads, and comparing the types
    // themselves looks up both ids whenever they differ.
    return v.userType() == qMetaTypeId<BlobRef>();
}

// A value that is not a blob reference comes back unchanged, so mixed field values can be passed
// through without a test.
QVariant resolveBlob(const QVariant &v)
{
    if (!isBlobRef(v))
        return v;
    const BlobRef ref = v.value<BlobRef>();
    // The reference carries a serial number instead of a pointer, so a transaction that has gone
    // in the meantime leads to the error below and not to a dangling access.
    Transaction *t = Transaction::bySerial(ref.transactionSerial);
    if (!t || !t->rawHandle() || !t->database())
        throw DbError(ErrorKind::Other, QStringLiteral("The blob cannot be read: its transaction has ended"));
    Database *database = t->database();
    ISC_QUAD id;
    id.gds_quad_high = ISC_LONG(ref.high);
    id.gds_quad_low = ISC_ULONG(ref.low);
    QByteArray data;
    fb::guarded(database, [&] { data = fb::readBlob(database, database->attachment(), t->rawHandle(), id); });
    if (ref.text)
        return QString::fromUtf8(data);
    return data;
}

// Gives the statement back early. The text and the parameters stay, so the next execute() simply
// prepares again.
void Query::releaseStatement()
{
    close();
    d->releaseStatement();
    d->haveRow = false;
}

// Ends the cursor only. The statement stays prepared and the current row is not discarded, so its
// values can still be read.
void Query::close()
{
    if (d->st && d->st->cursor && m_database)
        m_database->statementCache().closeCursor(d->st);
    m_eof = true;
}

// For a select this is the number of rows fetched so far and grows with next(). Otherwise the
// server is asked once and the answer is kept until the next execute(). Without a live statement
// or a kept answer it is 0.
int Query::rowsAffected() const
{
    if (d->affected >= 0)
        return int(d->affected);
    if (!d->st || d->st->dead)
        return 0;
    fb::SenderScope scope(this);
    if (d->st->isSelect())
        return d->fetched;
    d->affected = qint64(fb::guarded(m_database, [&] {
        fb::Status status;
        return d->st->statement->getAffectedRecords(&status);
    }));
    return int(d->affected);
}

int Query::columnCount() const
{
    return d->st ? int(d->st->columns.size()) : 0;
}

const QVector<ColumnInfo> &Query::columns() const
{
    // Lets a reference be returned even when no statement is held.
    static const QVector<ColumnInfo> none;
    return d->st ? d->st->columns : none;
}

int Query::columnIndex(const QString &name) const
{
    if (!d->st)
        return -1;
    return d->st->columnIndex.value(name.toUpper(), -1);
}

// No current row or a column out of range gives an invalid QVariant, just like a NULL. The
// overload by name throws for an unknown column instead.
QVariant Query::value(int column) const
{
    if (!d->st || !d->haveRow || column < 0 || column >= int(d->st->out.size()))
        return QVariant();
    // Decoding waits for the first read in each row, so a column nobody asks for costs nothing,
    // and a second read returns the kept value.
    if (!d->decoded[size_t(column)]) {
        fb::SenderScope scope(this);
        fb::guarded(m_database, [&] {
            decodeValue(d->st->out[size_t(column)], d->outBuf.data(), d->values[column], d->blobs());
        });
        // Set only after the decoding: if that throws, the next read tries again instead of
        // returning a stale value.
        d->decoded[size_t(column)] = 1;
    }
    return d->values.at(column);
}

QVariant Query::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("Field %1 not found in: %2").arg(name, m_sql.left(200)));
    return value(i);
}

bool Query::isNull(const QString &name) const
{
    // A NULL is decoded to an invalid QVariant. An unknown name does not count as NULL: value()
    // throws for it.
    return !value(name).isValid();
}

// Looks up the domain of each result column in the system tables, with one query per distinct
// relation. The result is written into the cached statement itself, so a later query that borrows
// it finds the work done.
void Query::loadDomains()
{
    if (!d->st)
        prepare();
    CachedStatement *st = d->st;
    if (st->domainsLoaded)
        return;
    QStringList relations;
    // Columns without a relation, such as expressions, cause no lookup and end up with an empty
    // domain.
    for (const ColumnInfo &c : std::as_const(st->columns))
        if (!c.relation.isEmpty() && !relations.contains(c.relation))
            relations << c.relation;
    QHash<QString, QString> domains; // relation + '.' + field -> domain
    for (const QString &rel : std::as_const(relations)) {
        Query q(m_database,
                QStringLiteral("SELECT RDB$FIELD_NAME, RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS "
                               "WHERE RDB$RELATION_NAME = :REL"),
                transaction());
        q.setParam(QStringLiteral("REL"), rel);
        q.execute();
        while (q.next())
            domains.insert(rel + QLatin1Char('.') + q.value(0).toString(), q.value(1).toString());
    }
    for (ColumnInfo &c : st->columns)
        c.domain = domains.value(c.relation + QLatin1Char('.') + c.field);
    st->domainsLoaded = true;
}

// ----------------------------------------------------------------- helpers

namespace {
// Throws at a key the statement does not have. A parameter missing from the map stays NULL.
void bindMap(Query &q, const QVariantMap &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}
} // namespace

QVariant selectValue(Database &database, const QString &sql, const QVariantMap &params, Transaction *transaction)
{
    Query q(&database, sql, transaction);
    bindMap(q, params);
    q.execute();
    // A select needs a fetch before its first column can be read. Other statements, an INSERT with
    // RETURNING for instance, already hold their row after execute(). No row and a NULL both give
    // an invalid QVariant.
    if (q.isSelect())
        return q.next() ? q.value(0) : QVariant();
    return q.value(0);
}

// Does not commit: the work stays in the given transaction or, without one, in the database's
// default.
int execSql(Database &database, const QString &sql, const QVariantMap &params, Transaction *transaction)
{
    Query q(&database, sql, transaction);
    bindMap(q, params);
    return q.executeNonQuery();
}

QVariantMap executeProcedure(Database &database, const QString &procedure, const QVariantList &inputs,
                             Transaction *transaction)
{
    // A procedure name cannot be sent as a parameter and goes into the text itself, so only a
    // plain identifier is let through.
    if (!SqlScanner::isIdentifier(procedure))
        throw UsageError(QStringLiteral("Invalid procedure name: %1").arg(procedure));
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + procedure;
    if (!inputs.isEmpty()) {
        QStringList marks;
        // Two inputs for CALC give "EXECUTE PROCEDURE CALC(:P1, :P2)". The numbering starts at 1
        // and must match the names bound below.
        for (int i = 0; i < inputs.size(); ++i)
            marks << QStringLiteral(":P%1").arg(i + 1);
        sql += QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    Query q(&database, sql, transaction);
    for (int i = 0; i < inputs.size(); ++i)
        q.setParam(QStringLiteral("P%1").arg(i + 1), inputs.at(i));
    q.execute();
    QVariantMap out;
    // The map is keyed by column name, so of several outputs with the same name only the last one
    // remains.
    for (int i = 0; i < q.columnCount(); ++i)
        out.insert(q.columns().at(i).name, q.value(i));
    return out;
}

} // namespace db
