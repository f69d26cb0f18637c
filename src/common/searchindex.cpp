#include "common/searchindex.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

namespace common {

namespace {

// Enough fragments to make the candidates few; more only cost lookups.
constexpr int kMostFragmentsPerLookup = 8;
// The rows a lookup reads of its leading fragment before it tries the next
// one, and the most fragments it tries to lead with.
constexpr int kMostLeadRowsRead = 1500;
constexpr int kMostLeads = 2;
// A lookup that fails leaves the search to its statement: no error box.
const QString kLeaveErrorsToCaller = QStringLiteral("nodberror");

SearchIndexDeclaration declare(const char *table, std::initializer_list<const char *> columns,
                               std::initializer_list<const char *> wholeNumbers = {})
{
    SearchIndexDeclaration d;
    d.table = QString::fromLatin1(table);
    d.key = QStringLiteral("SYSUNIQUEID");
    for (const char *n : wholeNumbers)
        d.columns << SearchIndexColumn{QString::fromLatin1(n), true};
    for (const char *c : columns)
        d.columns << SearchIndexColumn{QString::fromLatin1(c), false};
    return d;
}

// The row's indexed text, as the table's trigger writes it.
QString indexedTextExpression(const SearchIndexDeclaration &d)
{
    QString text = QStringLiteral("ASCII_CHAR(1)");
    for (const SearchIndexColumn &c : d.columns) {
        const QString column = d.table + QLatin1Char('.') + c.name;
        text += QStringLiteral(" || COALESCE(")
            + (c.wholeNumber ? QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(11))") : column)
            + QStringLiteral(", '') || ASCII_CHAR(1)");
    }
    return text;
}

QStringList fragmentsOf(db::Database &database, db::Transaction *transaction, const QString &word)
{
    db::Query q(&database, QStringLiteral("select FRAG from TVN_SEARCHFRAGMENTS(:W)"), transaction);
    q.description = kLeaveErrorsToCaller;
    q.setParam(QStringLiteral("W"), word);
    q.execute();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A few fragments of every word, taken in turn from each (from the ends of
// a word inwards, where words differ most), so that every word narrows the
// candidates.
QStringList chosenFragments(const QList<QStringList> &words)
{
    QList<QStringList> ordered;
    for (const QStringList &w : words) {
        QStringList o;
        for (qsizetype lo = 0, hi = w.size() - 1; lo <= hi; ++lo, --hi) {
            o << w.at(lo);
            if (hi != lo)
                o << w.at(hi);
        }
        ordered << o;
    }
    QStringList chosen;
    for (qsizetype i = 0; chosen.size() < kMostFragmentsPerLookup; ++i) {
        bool any = false;
        for (const QStringList &o : ordered) {
            if (i >= o.size())
                continue;
            any = true;
            if (!chosen.contains(o.at(i)) && chosen.size() < kMostFragmentsPerLookup)
                chosen << o.at(i);
        }
        if (!any)
            break;
    }
    return chosen;
}

// The keys of the rows holding every fragment, up to one more than the
// most a search takes; empty with *TooCommon set when no fragment it leads
// with is rare enough.
//
// The lookup walks the rows of one fragment (the lead) and keeps those
// that hold every other fragment: its cost is the lead's row count, so a
// fragment that most rows hold (a common word) would cost more than the
// search it narrows. A lead whose walk reads more than
// kMostLeadRowsRead rows is given up for the next one; a search whose
// leads are all that common runs without the index, and then its words
// are common enough for the statement to find its first rows soon.
QList<qint64> rowsHoldingAll(db::Database &database, db::Transaction *transaction,
                             const SearchIndexDeclaration &d, const QStringList &fragments,
                             const QStringList &leads, bool *TooCommon)
{
    *TooCommon = false;
    const QString table = d.indexTable();
    for (const QString &lead : leads) {
        QStringList others = fragments;
        others.removeAll(lead);
        QString params = QStringLiteral("L VARCHAR(3) = :L");
        QString holds;
        for (int i = 0; i < others.size(); ++i) {
            params += QStringLiteral(", F%1 VARCHAR(3) = :F%1").arg(i);
            holds += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 WHERE FRAG = :F%2 AND ROWKEY = :K)").arg(table).arg(i);
        }
        // A null key says the lead's walk was given up.
        db::Query q(&database,
                    QStringLiteral("EXECUTE BLOCK (%1) RETURNS (K BIGINT) AS "
                                   "DECLARE RD INTEGER = 0; DECLARE FOUND INTEGER = 0; "
                                   "BEGIN FOR SELECT ROWKEY FROM %2 WHERE FRAG = :L INTO :K DO BEGIN "
                                   "RD = RD + 1; "
                                   "IF (RD > %3) THEN BEGIN K = NULL; SUSPEND; EXIT; END "
                                   "IF (1 = 1%4) THEN BEGIN FOUND = FOUND + 1; SUSPEND; "
                                   "IF (FOUND > %5) THEN EXIT; END "
                                   "END END")
                        .arg(params, table)
                        .arg(kMostLeadRowsRead)
                        .arg(holds)
                        .arg(kSearchIndexMaxCandidates),
                    transaction);
        q.description = kLeaveErrorsToCaller;
        q.setParam(QStringLiteral("L"), lead);
        for (int i = 0; i < others.size(); ++i)
            q.setParam(QStringLiteral("F%1").arg(i), others.at(i));
        q.execute();
        QList<qint64> keys;
        bool givenUp = false;
        while (q.next()) {
            if (q.value(0).isNull()) {
                givenUp = true;
                break;
            }
            keys << q.value(0).toLongLong();
        }
        if (!givenUp)
            return keys;
    }
    *TooCommon = true;
    return {};
}

// The fragments a lookup may lead with: the first of each word, then the
// last (where words differ most), two at most: each costs up to
// kMostLeadRowsRead rows read.
QStringList leadFragments(const QList<QStringList> &words)
{
    QStringList leads;
    for (int end = 0; end < 2; ++end)
        for (const QStringList &w : words) {
            const QString f = end == 0 ? w.first() : w.last();
            if (!leads.contains(f) && leads.size() < kMostLeads)
                leads << f;
        }
    return leads;
}

db::TransactionParams snapshot()
{
    db::TransactionParams p = db::TransactionParams::write();
    // The table and the queue as of one moment: what is queued after it is
    // left for the next time.
    p.isolation = db::Isolation::Snapshot;
    return p;
}

// The queued keys of the rows written since the index was brought up to
// date, up to one more than a search takes, and how many rows are queued.
QList<qint64> queuedRows(db::Database &database, db::Transaction *transaction, const SearchIndexDeclaration &d,
                         int *queued)
{
    db::Query count(&database, QStringLiteral("select count(*) from ") + d.queueTable(), transaction);
    count.description = kLeaveErrorsToCaller;
    count.execute();
    *queued = count.next() ? count.value(0).toInt() : 0;
    count.close();
    QList<qint64> keys;
    if (*queued == 0)
        return keys;
    db::Query q(&database,
                QStringLiteral("select first %1 distinct ROWKEY from %2").arg(kSearchIndexMaxCandidates + 1).arg(d.queueTable()),
                transaction);
    q.description = kLeaveErrorsToCaller;
    q.execute();
    while (q.next())
        keys << q.value(0).toLongLong();
    return keys;
}

} // namespace

bool SearchIndexDeclaration::hasColumn(const QString &name) const
{
    return std::any_of(columns.cbegin(), columns.cend(),
                       [&](const SearchIndexColumn &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
}

const QList<SearchIndexDeclaration> &SearchIndexDeclarations()
{
    // Each list's searched columns: those of its list screen and its pick
    // lists that the search looks in (text and whole-number columns).
    static const QList<SearchIndexDeclaration> all = {
        declare("ITEMMASTER", {"ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT", "ITEMSTATUS", "ITEMBARCODE", "ITEMCATEGORY",
                               "ITEMSUBCATEGORY", "PRICINGGROUP", "MANUFACTURER", "BRANDNAME", "MODELNAME",
                               "ANALYSISGROUP", "SOURCEDBY", "PRIMARYSUPPLIER"}),
        declare("CUSTOMERMASTER", {"CUSTOMER", "CUSTOMERADDRESS1", "CUSTOMERADDRESS2", "CUSTOMERADDRESS3",
                                   "PRIMARYCONTACT", "CUSTOMERPHONE", "CUSTOMERFAX", "CUSTOMERSTYLE", "CUSTOMEREMAIL",
                                   "CUSTOMERTYPE", "CUSTOMERREGIONCODE", "CUSTOMERPOSTALCODE", "MEMBERSHIPNUMBER"}),
        declare("SUPPLIERMASTER", {"SUPPLIER", "SUPPLIERADDRESS1", "SUPPLIERADDRESS2", "SUPPLIERADDRESS3",
                                   "PRIMARYCONTACT", "SUPPLIERPHONE", "SUPPLIERFAX", "SUPPLIEREMAIL", "SUPPLIERTYPE",
                                   "SUPPLIERREGIONCODE", "SUPPLIERPOSTALCODE"}),
        declare("CONTACTMASTER", {"CONTACTTYPE", "CONTACTNAME", "COMPANYLINKEDTO", "CONTACTTITLE", "CONTACTFIRSTNAME",
                                  "CONTACTLASTNAME", "CONTACTPOSITION", "CONTACTPHONE", "CONTACTMOBILE", "CONTACTFAX",
                                  "CONTACTEMAIL", "CONTACTSTATUS"}),
        declare("SALESHEADER", {"ORDERNUMBER", "ORDERDESCRIPTION", "CUSTOMER", "ORDERTYPE", "ORDERSTATUS"}),
        declare("SALESDELIVERYHEADER", {"ORDERNUMBER", "DELIVERYSTATUS"}, {"DELIVERYNO"}),
    };
    return all;
}

const SearchIndexDeclaration *FindSearchIndex(const QString &Table)
{
    const QString table = Table.trimmed().toUpper();
    for (const SearchIndexDeclaration &d : SearchIndexDeclarations())
        if (d.table == table)
            return &d;
    return nullptr;
}

SearchIndexNarrowing NarrowSearchByIndex(db::Database &Database, db::Transaction *Transaction,
                                         const SearchIndexDeclaration &Index, const QString &KeyExpression,
                                         const QStringList &Words, bool AnyWord)
{
    SearchIndexNarrowing result;
    if (Words.isEmpty())
        return result;
    QList<QStringList> served;
    for (const QString &word : Words) {
        const QStringList fragments = fragmentsOf(Database, Transaction, word);
        if (fragments.isEmpty()) {
            // Any word may find a row by itself: one the index cannot
            // serve leaves the whole search to the statement.
            if (AnyWord)
                return result;
            continue;
        }
        served << fragments;
    }
    if (served.isEmpty())
        return result;

    // The index brought up to date with part of a grown queue; a failure
    // (another search doing the same) leaves it for the next time.
    int queued = 0;
    QList<qint64> pending = queuedRows(Database, Transaction, Index, &queued);
    // More queued rows than a search takes (a bulk load): the searches run
    // as without the index until the rebuild (tarvane-makedb --reindex).
    if (queued > kSearchIndexMaxCandidates)
        return result;
    if (queued > kSearchIndexMergeAt) {
        try {
            MergeSearchIndexQueue(Database, Index, kSearchIndexMergeRows);
        } catch (const std::exception &) {
        }
        if (Transaction && Transaction->inTransaction() && Transaction->params().isolation != db::Isolation::Snapshot
            && Transaction->params().isolation != db::Isolation::SnapshotTableStability)
            pending = queuedRows(Database, Transaction, Index, &queued);
    }

    // Every word in one column: a row holds the fragments of all words.
    // Any word: the rows of each word together.
    // The rows written since the index was brought up to date may hold
    // any word.
    QSet<qint64> keys(pending.cbegin(), pending.cend());
    if (keys.size() > kSearchIndexMaxCandidates)
        return result;
    const QList<QList<QStringList>> lookups = AnyWord ? [&] {
        QList<QList<QStringList>> each;
        for (const QStringList &w : served)
            each << QList<QStringList>{w};
        return each;
    }()
                                                    : QList<QList<QStringList>>{served};
    for (const QList<QStringList> &lookup : lookups) {
        bool tooCommon = false;
        for (qint64 key : rowsHoldingAll(Database, Transaction, Index, chosenFragments(lookup), leadFragments(lookup),
                                         &tooCommon))
            keys.insert(key);
        if (tooCommon || keys.size() > kSearchIndexMaxCandidates)
            return result;
    }
    result.usable = true;
    result.candidates = int(keys.size());
    if (keys.isEmpty()) {
        // The key is never null: no row, read through the key's index.
        result.condition = KeyExpression + QStringLiteral(" is null");
        return result;
    }
    QList<qint64> sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList list;
    list.reserve(sorted.size());
    for (qint64 k : sorted)
        list << QString::number(k);
    result.condition = KeyExpression + QStringLiteral(" in (") + list.join(QLatin1Char(',')) + QLatin1Char(')');
    return result;
}

int MergeSearchIndexQueue(db::Database &Database, const SearchIndexDeclaration &Index, int MostRows)
{
    db::Transaction transaction(&Database, snapshot());
    transaction.start();
    db::Query merge(
        &Database,
        QStringLiteral(
            "EXECUTE BLOCK RETURNS (MERGED INTEGER) AS "
            "DECLARE K BIGINT; DECLARE LASTSEQ BIGINT; "
            "DECLARE OT VARCHAR(8000); DECLARE NT VARCHAR(8000); DECLARE F VARCHAR(3); DECLARE C CHAR(1); "
            "BEGIN MERGED = 0; LASTSEQ = NULL; "
            "SELECT MAX(SEQ) FROM %1 INTO :LASTSEQ; "
            "FOR SELECT %5 DISTINCT ROWKEY FROM %1 ORDER BY ROWKEY INTO :K DO BEGIN "
            // The index holds the fragments of the text queued first.
            "OT = ''; SELECT FIRST 1 OLDTEXT FROM %1 WHERE ROWKEY = :K ORDER BY SEQ INTO :OT; "
            "NT = ''; SELECT %4 FROM %2 WHERE %2.%3 = :K INTO :NT; "
            "FOR SELECT FRAG, CHANGE FROM TVN_SEARCHFRAGMENTCHANGES(:OT, :NT) INTO :F, :C DO "
            "IF (C = 'I') THEN INSERT INTO %6 (FRAG, ROWKEY) VALUES (:F, :K); "
            "ELSE DELETE FROM %6 WHERE FRAG = :F AND ROWKEY = :K; "
            "DELETE FROM %1 WHERE ROWKEY = :K AND SEQ <= :LASTSEQ; "
            "MERGED = MERGED + 1; END SUSPEND; END")
            .arg(Index.queueTable(), Index.table, Index.key, indexedTextExpression(Index),
                 MostRows > 0 ? QStringLiteral("FIRST %1").arg(MostRows) : QString(), Index.indexTable()),
        &transaction);
    merge.description = kLeaveErrorsToCaller;
    merge.execute();
    const int merged = merge.next() ? merge.value(0).toInt() : 0;
    merge.close();
    transaction.commit();
    return merged;
}

QList<SearchIndexRebuild> RebuildSearchIndexes(db::Database &Database,
                                               const std::function<void(const SearchIndexRebuild &)> &Progress)
{
    QList<SearchIndexRebuild> done;
    for (const SearchIndexDeclaration &d : SearchIndexDeclarations()) {
        QElapsedTimer clock;
        clock.start();
        db::Transaction transaction(&Database, snapshot());
        transaction.start();
        for (const QString &derived : {d.queueTable(), d.indexTable()}) {
            db::Query wipe(&Database, QStringLiteral("delete from ") + derived, &transaction);
            wipe.execute();
        }
        // The fragments sorted before they go in, so that the index grows
        // at its end instead of at a random place for each fragment: with
        // an index larger than the cache, that is the difference between
        // seconds and a disk read and write per fragment.
        db::Query fill(&Database,
                       QStringLiteral("EXECUTE BLOCK RETURNS (ROWSREAD BIGINT, FRAGMENTS BIGINT) AS "
                                      "BEGIN "
                                      "INSERT INTO %4 (FRAG, ROWKEY) "
                                      "SELECT F.FRAG, %1.%2 FROM %1 JOIN TVN_SEARCHFRAGMENTS(%3) F ON 1 = 1 "
                                      "ORDER BY 1, 2; "
                                      "FRAGMENTS = ROW_COUNT; "
                                      "SELECT COUNT(*) FROM %1 INTO :ROWSREAD; "
                                      "SUSPEND; END")
                           .arg(d.table, d.key, indexedTextExpression(d), d.indexTable()),
                       &transaction);
        fill.execute();
        SearchIndexRebuild r;
        r.table = d.table;
        if (fill.next()) {
            r.rows = fill.value(0).toLongLong();
            r.fragments = fill.value(1).toLongLong();
        }
        fill.close();
        transaction.commit();
        r.milliseconds = clock.elapsed();
        done << r;
        if (Progress)
            Progress(r);
    }
    return done;
}

bool HasSearchIndexes(db::Database &Database)
{
    db::Transaction transaction(&Database, db::TransactionParams::read());
    transaction.start();
    db::Query procedure(&Database,
                        QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'TVN_SEARCHFRAGMENTS'"),
                        &transaction);
    procedure.execute();
    if (!procedure.next() || procedure.value(0).toInt() != 1)
        return false;
    procedure.close();
    for (const SearchIndexDeclaration &d : SearchIndexDeclarations()) {
        db::Query table(&Database, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T"),
                        &transaction);
        for (const QString &derived : {d.indexTable(), d.queueTable()}) {
            table.setParam(QStringLiteral("T"), derived);
            table.execute();
            if (!table.next() || table.value(0).toInt() != 1)
                return false;
            table.close();
        }
    }
    return true;
}

} // namespace common
