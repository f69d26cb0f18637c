#pragma once
// The prepared statements of one attachment, kept by SQL text and reused.
// A statement handed to a Query belongs to it until the Query lets it go, so
// one text may have a small pool of statements when several queries run it
// at once (a cursor still open while the same lookup runs again).

#include "database.h"
#include "query.h"

#include <QHash>
#include <QSet>
#include <firebird/Interface.h>
#include <memory>
#include <unordered_set>
#include <vector>

namespace db {

namespace fb {
class Status;
}

// How one column or parameter sits in a message buffer.
struct ColumnCodec {
    unsigned sqlType = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;        // as the server gives it: zero or negative
    unsigned length = 0;  // bytes of the value in the message
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charSet = 0;
    FieldType kind = FieldType::Unknown;
};

// The text of a statement parsed for named parameters.
struct ParsedStatement {
    ParsedSql parsed;
    QStringList names;        // distinct names in order of first use
    std::vector<int> slotOf;   // placeholder -> index into names
    QByteArray utf8;          // the text sent to the server
    // A select that reads a stored procedure (FROM or JOIN a name with
    // arguments): the procedure may write.
    bool readsProcedure = false;
};

struct CachedStatement {
    QString sql;
    std::shared_ptr<const ParsedStatement> parsed;
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    unsigned inLength = 0;
    unsigned outLength = 0;
    unsigned type = 0; // isc_info_sql_stmt_*
    std::vector<ColumnCodec> in;
    std::vector<ColumnCodec> out;
    QVector<ColumnInfo> columns;
    QHash<QString, int> columnIndex; // upper-case name -> column
    bool domainsLoaded = false;
    // The open cursor of the query holding this statement.
    Firebird::IResultSet *cursor = nullptr;
    Transaction *cursorTransaction = nullptr;
    bool inUse = false;
    bool dead = false; // the attachment went away while a query held it
    quint64 lastUse = 0;

    bool isSelect() const;
};

class StatementCache {
public:
    explicit StatementCache(Database *database);
    ~StatementCache();

    // The parsed form of a text; parsing is cached too.
    std::shared_ptr<const ParsedStatement> parse(const QString &sql);
    // A prepared statement for sql, not in use by anyone else. Throws DbError.
    CachedStatement *acquire(const QString &sql, Transaction *transaction);
    void release(CachedStatement *statement);

    void closeCursor(CachedStatement *statement);
    // One status for the calls on this attachment's statements (it is used
    // on one thread only): a fresh one per call costs the client library an
    // allocation, and a look-up makes several calls.
    fb::Status &status();
    // Cursors die with their transaction: close them first.
    void closeCursorsOf(Transaction *transaction);
    // Frees the statements nobody holds (before DDL, which may need the
    // objects they lock).
    void freeIdle();
    // The attachment is going (serverAlive) or has gone: free everything;
    // statements still held by queries are marked dead.
    void invalidate(bool serverAlive);

    // What generated writes must know of a table from the catalogue: its
    // COMPUTED BY columns (stored names), which they leave out, and whether
    // it is a view (whose triggers write elsewhere, so what a write returns
    // is not the row as stored). Read once per attachment and forgotten
    // whenever DDL runs; null when not known yet.
    struct TableFacts {
        QSet<QString> computed;
        bool view = false;
    };
    const TableFacts *tableFacts(const QString &table) const;
    void setTableFacts(const QString &table, const TableFacts &facts);
    // The column sets of a table's unique indices whose columns all refuse
    // nulls (what makes a dataset's order total), kept like the facts
    // above: reading them from the catalogue costs more than a document's
    // whole write.
    const QList<QStringList> *uniqueKeys(const QString &table) const;
    void setUniqueKeys(const QString &table, const QList<QStringList> &keys);
    void forgetSchema()
    {
        m_tableFacts.clear();
        m_uniqueKeys.clear();
    }

    int idleCount() const;
    int preparedCount() const { return int(m_all.size()); }

    static int maxIdlePerText;
    static int maxIdle;

private:
    void destroy(CachedStatement *statement, bool serverAlive);
    void trim();
    Database *m_database;
    std::unordered_set<CachedStatement *> m_all;
    QHash<QString, QVector<CachedStatement *>> m_idle;
    QHash<QString, std::shared_ptr<const ParsedStatement>> m_parsed;
    QHash<QString, TableFacts> m_tableFacts;
    QHash<QString, QList<QStringList>> m_uniqueKeys;
    quint64 m_clock = 0;
    int m_idleCount = 0;
    std::unique_ptr<fb::Status> m_status;
};

// Value conversion between QVariant and message buffers.
struct BlobContext {
    Database *database = nullptr;
    Firebird::IAttachment *attachment = nullptr;
    Firebird::ITransaction *transaction = nullptr;
};

void decodeValue(const ColumnCodec &c, const unsigned char *message, QVariant &out, const BlobContext &blobs);
void encodeValue(const ColumnCodec &c, unsigned char *message, const QVariant &value, const BlobContext &blobs);

} // namespace db
