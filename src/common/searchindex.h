#pragma once
// The word index that keeps the quick search and the pick lists fast at any
// size.
//
// Each indexed list has a table <table>_SEARCHWORDS of (FRAG, ROWBLOCK,
// ROWBITS): for each three-character fragment of the upper-cased text of
// its searched columns, the rows holding it, kSearchIndexRowsPerBlock keys
// to a row of the table (block = key / kSearchIndexRowsPerBlock, one bit
// per key of the block): rows of neighbouring keys share most fragments, so
// one index row stands for many (the file grows a fraction of what a row
// per fragment and key costs); and a queue <table>_SEARCHQUEUE of the keys of the rows written
// since the index was brought up to date, which the table's trigger fills
// in the writer's transaction (see schema/02_common.sql): a save costs one
// queued key, not a row per fragment. A search whose every searched column is
// indexed and whose words are long enough reads the keys of the rows that
// hold every fragment of the words, adds the queued keys, and adds "KEY in
// (those keys)" to the statement it would run anyway: the CONTAINING terms
// still decide, so the rows are always those of the statement without the
// index. A search the index cannot serve (a word of one or two characters
// only, a column outside the index, more candidate rows than an IN list
// holds, more queued rows than that after a bulk load, words whose
// fragments most rows hold, which the statement finds soon anyway) runs the
// statement alone. A search that finds the queue grown has it brought into
// the index in the background, on an attachment of its own; after a bulk
// load the rebuild (tarvane-makedb --reindex) does it faster.
//
// The declarations below are the one list of indexed lists; each has its
// table and trigger in its subsystem's schema file, over the same columns
// in the same order (the rebuild makes the index from the declaration, and
// the tests compare what the trigger made with it).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
class Transaction;
}

namespace common {

struct SearchIndexColumn {
    QString name;
    // A whole-number column: indexed as the text CONTAINING compares.
    bool wholeNumber = false;
};

struct SearchIndexDeclaration {
    QString table;
    QString key;
    QList<SearchIndexColumn> columns;

    QString indexTable() const { return table + QStringLiteral("_SEARCHWORDS"); }
    QString queueTable() const { return table + QStringLiteral("_SEARCHQUEUE"); }
    // How many rows hold each fragment, as the last rebuild counted them.
    QString frequencyTable() const { return table + QStringLiteral("_SEARCHFREQ"); }
    // The index table's indexes: by fragment and block (unique) and by block.
    QString fragmentIndex() const { return table + QStringLiteral("_SWFRAG"); }
    QString rowIndex() const { return table + QStringLiteral("_SWROW"); }
    bool hasColumn(const QString &name) const;
};

// Every indexed list; a list of a table not named here searches as it
// always did.
const QList<SearchIndexDeclaration> &SearchIndexDeclarations();
// The declaration of a table (upper-cased name compared), or null.
const SearchIndexDeclaration *FindSearchIndex(const QString &Table);

// The keys one index row stands for: the bits of a BIGINT below its sign.
constexpr int kSearchIndexRowsPerBlock = 63;

// The most rows the index hands to one search; a search with more
// candidates runs without it.
constexpr int kSearchIndexMaxCandidates = 1000;

// The narrowing a search can take from the index: usable is false when the
// index cannot serve the search; otherwise condition is "KEY in (…)" (or,
// when no row can match, "KEY is null") over KeyExpression.
struct SearchIndexNarrowing {
    bool usable = false;
    QString condition;
    int candidates = 0;
};

// Words are the typed words of the search (each as bound to its
// CONTAINING term); AnyWord is true for the company's "OR" operator. The
// fragments are read in Transaction, the one the list reads in.
SearchIndexNarrowing NarrowSearchByIndex(db::Database &Database, db::Transaction *Transaction,
                                         const SearchIndexDeclaration &Index, const QString &KeyExpression,
                                         const QStringList &Words, bool AnyWord);

// A search finding more queued rows than this starts bringing the index up
// to date in the background (MergeSearchIndexQueueInBackground), at most
// kSearchIndexMergeRows of them in each transaction.
constexpr int kSearchIndexMergeAt = 100;
constexpr int kSearchIndexMergeRows = 300;

// Applies the queued changes of up to MostRows rows (0: all) to the index,
// in a transaction of its own, and empties their part of the queue; the
// number of rows brought up to date. Throws the database's error (a
// concurrent bringing up to date, say: nothing is changed then).
int MergeSearchIndexQueue(db::Database &Database, const SearchIndexDeclaration &Index, int MostRows = 0);

// Brings the index up to date from its whole queue on a thread of its own,
// attached to the database Like is attached to with its login,
// kSearchIndexMergeRows rows per transaction; nothing when that is under
// way for the list already. A search never waits for it: until a row is in
// the index, its queued key makes it a candidate. A failure leaves the
// queue for the next time. Like's close or drop stops it after the batch it
// is at and waits for it.
void MergeSearchIndexQueueInBackground(db::Database &Like, const SearchIndexDeclaration &Index);
// Waits until every background bringing up to date has emptied its queue
// (or failed).
void WaitForSearchIndexMerges();

struct SearchIndexRebuild {
    QString table;
    qint64 rows = 0;
    // The index rows made, each of one fragment and a block of keys.
    qint64 fragments = 0;
    qint64 milliseconds = 0;
};

// Makes every index again from its table (and empties its queue), each in
// one transaction of its own; Progress is told after each table. When no
// other attachment uses the database, the index table's own indexes are
// switched off while it is filled and built whole after it (a few times
// faster on a large table); otherwise they are kept up as it fills.
QList<SearchIndexRebuild> RebuildSearchIndexes(db::Database &Database,
                                               const std::function<void(const SearchIndexRebuild &)> &Progress = {});

// The same on an attachment of its own to DatabaseName with Params (the
// login) and ClientLibrary, for a database just loaded in bulk (a new
// company filled, a copy restored): false, nothing changed, when the
// database has no word indexes or cannot be reached or rebuilt. Its
// searches are right either way; without the rebuild they run as without
// the index until the queue is brought in.
bool RebuildSearchIndexesOf(const QString &DatabaseName, const QStringList &Params, const QString &ClientLibrary);

// True when the database holds every index, queue and count table and the
// fragments procedure: a Tarvane company database of a version that has the index.
bool HasSearchIndexes(db::Database &Database);

} // namespace common
