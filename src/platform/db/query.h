#pragma once
// Statements with named parameters.
//
// ":NAME" marks a parameter; the same name may appear several times and
// takes one value. Values always travel as parameters. Statements that
// define procedures or triggers are sent untouched (their ":VAR" are PSQL
// variables); in EXECUTE BLOCK only the header before AS is scanned.
//
// Values read: SMALLINT and INTEGER as int, BIGINT as qlonglong, NUMERIC and
// DECIMAL with decimals as db::Decimal (exact), FLOAT and DOUBLE as double,
// VARCHAR as QString, CHAR as QString without its trailing blanks (the
// server pads CHAR to its width; the padding is not part of the value),
// DATE/TIME/TIMESTAMP as QDate/QTime/QDateTime (local), BOOLEAN as bool,
// text blobs as QString, other blobs and OCTETS text as QByteArray. NULL is
// an invalid QVariant. Values written are converted to the parameter's
// type (text to numbers and dates, double to NUMERIC rounded half away from
// zero, QString or QByteArray into blobs); an empty QString is an empty
// text, only an invalid QVariant is NULL.


#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Database;
class Transaction;
class DataSet;

enum class FieldType {
    Unknown, SmallInt, Integer, BigInt, Numeric, Float, Double, Char, VarChar,
    Date, Time, Timestamp, Boolean, BlobText, BlobBinary
};

// Small, whole, large, exact and floating numbers.
bool isNumericType(FieldType type);

// What a prepared statement does, as the server describes it (an INSERT,
// UPDATE or DELETE with RETURNING counts as what it writes).
enum class StatementKind { Select, Insert, Update, Delete, ExecuteProcedure, Ddl, Other };

// The table an INSERT, UPDATE, DELETE, UPDATE OR INSERT or MERGE writes to,
// as the catalogue names it (upper case unless quoted); blank for every
// other statement.
QString modifiedTable(const QString &sql);

struct ColumnInfo {
    QString name;       // the alias (what the select list calls it)
    QString field;      // the underlying column name, blank for expressions
    QString relation;   // the table or view, blank for expressions
    QString owner;
    FieldType type = FieldType::Unknown;
    int sqlType = 0;    // SQL_* code of the client
    int subType = 0;
    int length = 0;     // bytes for text; characters = length / 4 in UTF-8
    int charLength = 0; // characters for text columns
    int scale = 0;      // decimals of an exact numeric (positive)
    bool nullable = true;
    // The domain of the column (RDB$FIELD_SOURCE), read on request.
    QString domain;
};

// A prepared statement with named parameters, its input and output, and the
// cursor of a select. Create one per use; prepared statements are cached
// per attachment and reused, so creating a Query for the same text again is
// cheap.
class Query {
public:
    explicit Query(Database *database, Transaction *transaction = nullptr);
    Query(Database *database, const QString &sql, Transaction *transaction = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Database *database() const { return m_database; }
    void setTransaction(Transaction *t) { m_transaction = t; }
    // The given one, else the database's default transaction.
    Transaction *transaction() const;

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    // The text as sent to the server (named parameters replaced by "?").
    QString preparedSql() const;

    // Prepares now (otherwise the first execute does). Throws DbError.
    void prepare();
    bool isPrepared() const;
    // Prepares when needed.
    StatementKind statementKind() const;
    // The table the statement writes to (see modifiedTable).
    QString modifiedTable() const;

    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Sets a parameter by name (case-insensitive); a null QVariant is NULL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();
    // The type the server expects for a parameter (prepares when needed);
    // Unknown for a name the statement does not have.
    FieldType paramType(const QString &name);

    // Runs the statement. A select opens its cursor (fetch with next()); an
    // EXECUTE PROCEDURE or INSERT … RETURNING fills the output row at once.
    // Starts the transaction when it is not active. Throws DbError.
    void execute();
    // Execute and return rows affected.
    int executeNonQuery();
    bool isSelect() const;
    // A select that only reads: not one that locks its rows (FOR UPDATE,
    // WITH LOCK). Prepares when needed.
    bool isPlainSelect() const;
    bool isActive() const; // a cursor is open
    // Moves to the next row of the cursor; false at the end (cursor closed).
    bool next();
    // next() that decodes every column of the row into out[0 .. columnCount-1]
    // at once (the bulk path of datasets). With lazyBlobs a blob column
    // gives a BlobRef instead of its content.
    bool nextInto(QVariant *out, bool lazyBlobs = false);
    // The current row decoded as nextInto does (nothing when there is no
    // row): a caller that keeps rows makes room for one only once it came.
    void rowInto(QVariant *out, bool lazyBlobs = false);
    bool eof() const { return m_eof; }
    void close();
    // Closes the cursor and gives the prepared statement back to the cache
    // for others; the text and parameters stay, and the next execute takes
    // a prepared statement again.
    void releaseStatement();

    int rowsAffected() const;

    int columnCount() const;
    const QVector<ColumnInfo> &columns() const;
    int columnIndex(const QString &name) const; // -1 when missing
    QVariant value(int column) const;
    QVariant value(const QString &name) const; // throws UsageError if missing
    bool isNull(const QString &name) const;
    // Fills ColumnInfo::domain for every column (one catalogue read).
    void loadDomains();

    // Description of the statement; a description containing "nodberror"
    // makes the error handler leave its errors to the caller.
    QString description;
    // The component name the error handler gives as the raiser of this
    // statement's errors; blank for the statements routines create and
    // free on the spot.
    QString name;
    int tag = 0;

    // A dataset's own statements fail on its behalf: the error handler sees
    // the dataset (its name and description) as the raiser.
    void setErrorOwner(DataSet *dataset);
    QObject *errorOwner() const { return m_errorOwner.data(); }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Database *m_database;
    Transaction *m_transaction;
    QString m_sql;
    bool m_eof = true;
    QPointer<QObject> m_errorOwner;
};

// A blob of a fetched row that nobody has asked for yet: the dataset keeps
// its id and reads it when a field first wants the value. It is readable
// while the transaction that fetched it lasts (datasets read what is left
// before that transaction ends).
// Small enough for a QVariant to hold without an allocation of its own.
struct BlobRef {
    quint32 high = 0;
    quint32 low = 0;
    quint64 transactionSerial = 0; // Transaction::serial() of the fetch
    bool text = false;
    bool operator==(const BlobRef &o) const { return high == o.high && low == o.low; }
};
bool isBlobRef(const QVariant &v);
// The blob's content (QString for text, QByteArray otherwise); the value
// itself when it is no BlobRef. Throws DbError when the blob cannot be
// read any more.
QVariant resolveBlob(const QVariant &v);

// One-line helpers over Query for the common cases.
// First column of the first row, or an invalid QVariant when no row.
QVariant selectValue(Database &database, const QString &sql, const QVariantMap &params = {},
                     Transaction *transaction = nullptr);
// Executes a statement; returns rows affected.
int execSql(Database &database, const QString &sql, const QVariantMap &params = {},
            Transaction *transaction = nullptr);
// Executes a procedure and returns its outputs by name (EXECUTE PROCEDURE).
QVariantMap executeProcedure(Database &database, const QString &procedure,
                             const QVariantList &inputs = {}, Transaction *transaction = nullptr);

// Named-parameter parsing, exposed for tests and for the dataset's SQL
// builder: returns the text with "?" and the name of each placeholder.
struct ParsedSql {
    QString text;
    QStringList names; // one per placeholder, upper case, in order
};
ParsedSql parseNamedParams(const QString &sql);

} // namespace db

Q_DECLARE_METATYPE(db::BlobRef)
