#pragma once
// The word index that keeps the quick search and the pick lists fast at any
// size.
//
// Each indexed list has a table <table>_SEARCHWORDS of (FRAG, ROWKEY): the
// three-character fragments of the upper-cased text of its searched
// columns, kept by the table's trigger in the writer's transaction (see
// schema/02_common.sql). A search whose every searched column is indexed
// and whose words are long enough first reads the keys of the rows that
// hold every fragment of the words, and adds "KEY in (those keys)" to the
// statement it would run anyway: the CONTAINING terms still decide, so the
// rows are always those of the statement without the index. A search the
// index cannot serve (a word of one or two characters only, a column
// outside the index, more candidate rows than an IN list holds) runs the
// statement alone.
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
    bool hasColumn(const QString &name) const;
};

// Every indexed list; a list of a table not named here searches as it
// always did.
const QList<SearchIndexDeclaration> &SearchIndexDeclarations();
// The declaration of a table (upper-cased name compared), or null.
const SearchIndexDeclaration *FindSearchIndex(const QString &Table);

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

struct SearchIndexRebuild {
    QString table;
    qint64 rows = 0;
    qint64 fragments = 0;
    qint64 milliseconds = 0;
};

// Makes every index again from its table, each in one transaction of its
// own; Progress is told after each table.
QList<SearchIndexRebuild> RebuildSearchIndexes(db::Database &Database,
                                               const std::function<void(const SearchIndexRebuild &)> &Progress = {});

// True when the database holds every index table and its fragments
// procedure: a Tarvane company database of a version that has the index.
bool HasSearchIndexes(db::Database &Database);

} // namespace common
