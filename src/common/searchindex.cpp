#include "common/searchindex.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace common {

namespace {

// Enough fragments to make the candidates few; more only cost lookups.
constexpr int kMostFragmentsPerLookup = 8;
// The rows a lookup reads of its leading fragment before it tries the next
// one, and the most fragments it tries to lead with.
constexpr int kMostLeadRowsRead = 1500;
constexpr int kMostLeads = 2;
// The keys the rebuild groups into blocks at a time: whole blocks, the
// fragments of a range sorted in memory.
constexpr qint64 kSearchIndexRebuildBlocks = 1024;
constexpr qint64 kRebuildRangeKeys = kSearchIndexRebuildBlocks * kSearchIndexRowsPerBlock;
// The rows the rebuild counts fragments in.
constexpr qint64 kFrequencySample = 20000;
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

// The block of rows a key belongs to, and the key's bit in its block's
// word, as SQL over the key expression Key.
QString blockOf(const QString &Key)
{
    return QStringLiteral("(%1) / %2").arg(Key).arg(kSearchIndexRowsPerBlock);
}
QString bitOf(const QString &Key)
{
    return QStringLiteral("BIN_SHL(CAST(1 AS BIGINT), MOD(%1, %2))").arg(Key).arg(kSearchIndexRowsPerBlock);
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
// The lookup walks the index rows of one fragment (the lead), a block of
// keys each, and keeps the keys whose bits every other fragment's row of
// the block also sets: its cost is the lead's index rows, so a fragment
// that most rows hold (a common word) would cost more than the search it
// narrows. A lead whose walk reads more than kMostLeadRowsRead index rows
// is given up for the next one; a search whose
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
            // The lead's rows of the block that also hold this fragment.
            holds += QStringLiteral("IF (BITS <> 0) THEN BEGIN X = 0; "
                                    "SELECT ROWBITS FROM %1 WHERE FRAG = :F%2 AND ROWBLOCK = :B INTO :X; "
                                    "BITS = BIN_AND(BITS, X); END ")
                         .arg(table)
                         .arg(i);
        }
        // A null block says the lead's walk was given up.
        db::Query q(&database,
                    QStringLiteral("EXECUTE BLOCK (%1) RETURNS (B BIGINT, BITS BIGINT) AS "
                                   "DECLARE RD INTEGER = 0; DECLARE FOUND INTEGER = 0; DECLARE X BIGINT; "
                                   "BEGIN FOR SELECT ROWBLOCK, ROWBITS FROM %2 WHERE FRAG = :L INTO :B, :BITS DO BEGIN "
                                   "RD = RD + 1; "
                                   "IF (RD > %3) THEN BEGIN B = NULL; SUSPEND; EXIT; END "
                                   "%4"
                                   "IF (BITS <> 0) THEN BEGIN FOUND = FOUND + 1; SUSPEND; "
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
            const qint64 block = q.value(0).toLongLong();
            const quint64 bits = quint64(q.value(1).toLongLong());
            for (int bit = 0; bit < kSearchIndexRowsPerBlock; ++bit)
                if (bits & (quint64(1) << bit))
                    keys << block * kSearchIndexRowsPerBlock + bit;
        }
        if (!givenUp)
            return keys;
    }
    *TooCommon = true;
    return {};
}

// How many rows hold each of Fragments, as the last rebuild found them;
// a fragment it did not meet is missing (rare, or new since). A hint: on
// any error, none.
QHash<QString, qint64> heldCounts(db::Database &database, db::Transaction *transaction,
                                  const SearchIndexDeclaration &d, const QStringList &fragments)
{
    QHash<QString, qint64> counts;
    if (fragments.isEmpty())
        return counts;
    QStringList marks;
    for (int i = 0; i < fragments.size(); ++i)
        marks << QStringLiteral(":F%1").arg(i);
    try {
        db::Query q(&database,
                    QStringLiteral("select FRAG, ROWSHELD from %1 where FRAG in (%2)")
                        .arg(d.frequencyTable(), marks.join(QLatin1Char(','))),
                    transaction);
        q.description = kLeaveErrorsToCaller;
        for (int i = 0; i < fragments.size(); ++i)
            q.setParam(QStringLiteral("F%1").arg(i), fragments.at(i));
        q.execute();
        while (q.next())
            counts.insert(q.value(0).toString(), q.value(1).toLongLong());
    } catch (const std::exception &) {
        counts.clear();
    }
    return counts;
}

// The fragments a lookup may lead with, two at most (each costs up to
// kMostLeadRowsRead rows read): the rarest by the rebuild's counts, leaving
// out those more rows hold than a walk reads (empty when all are: the
// search then runs without the index at once, without walking a common
// fragment's rows to find that out); without counts, the first of each
// word, then the last (where words differ most).
QStringList leadFragments(const QList<QStringList> &words, const QStringList &chosen, const QHash<QString, qint64> &counts)
{
    QStringList leads;
    if (counts.isEmpty()) {
        for (int end = 0; end < 2; ++end)
            for (const QStringList &w : words) {
                const QString f = end == 0 ? w.first() : w.last();
                if (!leads.contains(f) && leads.size() < kMostLeads)
                    leads << f;
            }
        return leads;
    }
    QStringList byCount = chosen;
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](const QString &a, const QString &b) { return counts.value(a) < counts.value(b); });
    for (const QString &f : byCount)
        if (counts.value(f) <= kMostLeadRowsRead && leads.size() < kMostLeads)
            leads << f;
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
        declare("SALESDELIVERYHEADER", {"ORDERNUMBER", "DELIVERYSTATUS", "DELIVERYPRINTSTATUS"}, {"DELIVERYNO"}),
        declare("JOBHEADER", {"ORDERNUMBER", "ORDERDESCRIPTION", "CUSTOMER", "JOBTYPE", "ORDERSTATUS"}),
        declare("PURCHASEHEADER", {"ORDERNUMBER", "ORDERTYPE", "ORDERSTATUS", "SUPPLIER"}),
        declare("PURCHASERECEIPTS", {"RECEIPTREFERENCE", "RECEIPTSTATUS"}, {"RECEIPTNUMBER"}),
        declare("PURCHASEINVOICES", {"PURCHASEINVREFERENCE", "PURCHASEINVSTATUS", "SUPPLIER"}, {"INVOICEBATCHNO"}),
        declare("SALESINVOICEHEADER", {"INVOICENUMBER", "INVOICESTATUS", "INVOICETYPE", "CUSTOMER"}),
        declare("CALLNOTES", {"CALLMETHOD", "CALLSTATUS", "CALLCLASSIFICATION", "CALLCONTACT", "COMPANYNAME"},
                {"TICKETID"}),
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

    // The queue read before the index: a row brought from the queue into
    // the index in between is found in one or the other.
    int queued = 0;
    QList<qint64> pending = queuedRows(Database, Transaction, Index, &queued);
    // More queued rows than a search takes (a bulk load): the searches run
    // as without the index until the queue is brought in (in the
    // background, or by the rebuild: tarvane-makedb --reindex).
    if (queued > kSearchIndexMaxCandidates) {
        MergeSearchIndexQueueInBackground(Database, Index);
        return result;
    }
    if (queued > kSearchIndexMergeAt)
        MergeSearchIndexQueueInBackground(Database, Index);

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
        const QStringList chosen = chosenFragments(lookup);
        const QStringList leads = leadFragments(lookup, chosen, heldCounts(Database, Transaction, Index, chosen));
        if (leads.isEmpty())
            return result;
        for (qint64 key : rowsHoldingAll(Database, Transaction, Index, chosen, leads, &tooCommon))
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
    // Each queued row in key order: the fragments the index holds of it
    // that its text no longer has go, those of its text the index lacks
    // come (a deleted row has no text: all of its go). The queue's rows of
    // the keys done go with them; rows queued after the snapshot began are
    // not seen and stay for the next time.
    db::Query merge(
        &Database,
        QStringLiteral(
            "EXECUTE BLOCK RETURNS (MERGED INTEGER) AS "
            "DECLARE K BIGINT; DECLARE LASTKEY BIGINT; DECLARE B BIGINT; DECLARE BIT BIGINT; "
            "DECLARE NT VARCHAR(8000); DECLARE U VARCHAR(8000); DECLARE F VARCHAR(3); "
            "BEGIN MERGED = 0; "
            "FOR SELECT %5 DISTINCT ROWKEY FROM %1 ORDER BY ROWKEY INTO :K DO BEGIN "
            "NT = NULL; SELECT %4 FROM %2 WHERE %2.%3 = :K INTO :NT; "
            "U = UPPER(COALESCE(NT, '')); "
            "B = %7; BIT = %8; "
            "FOR SELECT FRAG, ROWBITS FROM %6 WHERE ROWBLOCK = :B AND BIN_AND(ROWBITS, :BIT) <> 0 AS CURSOR HELD DO "
            "IF (POSITION(HELD.FRAG IN U) = 0) THEN BEGIN "
            "IF (HELD.ROWBITS = BIT) THEN DELETE FROM %6 WHERE CURRENT OF HELD; "
            "ELSE UPDATE %6 SET ROWBITS = ROWBITS - :BIT WHERE CURRENT OF HELD; END "
            "FOR SELECT FRAG FROM TVN_SEARCHFRAGMENTS(:NT) INTO :F DO BEGIN "
            "UPDATE %6 SET ROWBITS = BIN_OR(ROWBITS, :BIT) WHERE FRAG = :F AND ROWBLOCK = :B "
            "AND BIN_AND(ROWBITS, :BIT) = 0; "
            "IF (ROW_COUNT = 0 AND NOT EXISTS (SELECT 1 FROM %6 WHERE FRAG = :F AND ROWBLOCK = :B)) THEN "
            "INSERT INTO %6 (FRAG, ROWBLOCK, ROWBITS) VALUES (:F, :B, :BIT); END "
            "LASTKEY = K; MERGED = MERGED + 1; END "
            "IF (MERGED > 0) THEN DELETE FROM %1 WHERE ROWKEY <= :LASTKEY; "
            "SUSPEND; END")
            .arg(Index.queueTable(), Index.table, Index.key, indexedTextExpression(Index),
                 MostRows > 0 ? QStringLiteral("FIRST %1").arg(MostRows) : QString(), Index.indexTable(),
                 blockOf(QStringLiteral("K")), bitOf(QStringLiteral("K"))),
        &transaction);
    merge.description = kLeaveErrorsToCaller;
    merge.execute();
    const int merged = merge.next() ? merge.value(0).toInt() : 0;
    merge.close();
    transaction.commit();
    return merged;
}

namespace {

// The lists being brought up to date in the background, by database and
// table; their threads end before the program's data goes.
class BackgroundMerges {
public:
    static BackgroundMerges &instance()
    {
        static BackgroundMerges merges;
        return merges;
    }
    ~BackgroundMerges() { waitForAll(true); }

    bool claim(const QString &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running.contains(key))
            return false;
        m_running.insert(key);
        return true;
    }
    void release(const QString &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.remove(key);
        m_changed.notify_all();
    }
    // Waits until none runs; with Stop, each ends after the batch it is at.
    void waitForAll(bool Stop)
    {
        if (Stop)
            ++m_stoppers;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_running.isEmpty(); });
        if (Stop)
            --m_stoppers;
    }
    bool stopped() const { return m_stoppers > 0; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QSet<QString> m_running;
    std::atomic<int> m_stoppers{0};
};

} // namespace

void MergeSearchIndexQueueInBackground(db::Database &Like, const SearchIndexDeclaration &Index)
{
    BackgroundMerges &merges = BackgroundMerges::instance();
    const QString name = Like.attachedName();
    const QString key = name + QLatin1Char('|') + Index.table;
    if (!merges.claim(key))
        return;
    // The database's close or drop waits for the thread: it must not hold
    // the file after the program lets it go.
    static const char *const kWatched = "tvnSearchMergesWatched";
    if (!Like.property(kWatched).toBool()) {
        Like.setProperty(kWatched, true);
        QObject::connect(&Like, &db::Database::beforeDisconnect, &Like, [] { BackgroundMerges::instance().waitForAll(true); });
    }
    const QStringList params = Like.params();
    const QString clientLibrary = Like.clientLibrary();
    std::thread([&merges, key, name, params, clientLibrary, index = Index] {
        try {
            db::Database database;
            database.setObjectName(QStringLiteral("SearchIndexMergeDatabase"));
            database.setDatabaseName(name);
            database.setParams(params);
            database.setClientLibrary(clientLibrary);
            database.open();
            try {
                while (MergeSearchIndexQueue(database, index, kSearchIndexMergeRows) == kSearchIndexMergeRows
                       && !merges.stopped()) {
                }
            } catch (const std::exception &) {
                // Another bringing up to date of the same rows, say: the
                // queue stays for the next search.
            }
            database.close();
        } catch (const std::exception &) {
        }
        merges.release(key);
    }).detach();
}

void WaitForSearchIndexMerges()
{
    BackgroundMerges::instance().waitForAll(false);
}

namespace {

// True when no other attachment than this one uses the database (as far as
// this login may see: one that may not see the others may not alter the
// indexes either, and the rebuild then keeps them up).
bool aloneOn(db::Database &database)
{
    db::Transaction transaction(&database, db::TransactionParams::read());
    transaction.start();
    db::Query q(&database,
                QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 "
                               "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                &transaction);
    q.description = kLeaveErrorsToCaller;
    q.execute();
    return q.next() && q.value(0).toInt() == 0;
}

// Switches the index table's own indexes on or off, in a transaction of
// its own; throws the database's error.
void switchIndexes(db::Database &database, const SearchIndexDeclaration &d, bool active)
{
    db::Transaction transaction(&database, db::TransactionParams::write());
    transaction.start();
    for (const QString &index : {d.fragmentIndex(), d.rowIndex()}) {
        db::Query alter(&database,
                        QStringLiteral("ALTER INDEX ") + index + (active ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE")),
                        &transaction);
        alter.description = kLeaveErrorsToCaller;
        alter.execute();
    }
    transaction.commit();
}

// Every how many keys the rebuild counts fragments: 1 for a table of
// kFrequencySample rows or fewer, otherwise a prime of 37 or more.
qint64 sampleStep(qint64 rows)
{
    if (rows <= kFrequencySample)
        return 1;
    auto prime = [](qint64 n) {
        for (qint64 d = 2; d * d <= n; ++d)
            if (n % d == 0)
                return false;
        return true;
    };
    qint64 step = std::max<qint64>(37, rows / kFrequencySample);
    while (!prime(step))
        ++step;
    return step;
}

// Fills the index of d from its table, in one transaction: the fragments
// sorted when the indexes are kept up, so that they grow at their end
// instead of at a random place for each fragment (with an index larger
// than the cache, the difference between seconds and a disk write per
// fragment).
SearchIndexRebuild fillIndex(db::Database &database, const SearchIndexDeclaration &d, bool sorted)
{
    SearchIndexRebuild r;
    r.table = d.table;
    db::Transaction transaction(&database, snapshot());
    transaction.start();
    for (const QString &derived : {d.queueTable(), d.indexTable()}) {
        db::Query wipe(&database, QStringLiteral("delete from ") + derived, &transaction);
        wipe.execute();
    }
    // A key range at a time, each range whole blocks: the grouping of a
    // range's fragments into blocks sorts in memory, where one sort of
    // every fragment of a large table would spill to disk. A range
    // starts at the first key after the last one, so that far-apart keys
    // cost no empty ranges.
    const QString key = d.table + QLatin1Char('.') + d.key;
    db::Query fill(&database,
                   QStringLiteral("EXECUTE BLOCK (LO BIGINT = :LO, HI BIGINT = :HI) RETURNS (FRAGMENTS BIGINT, "
                                  "NEXTKEY BIGINT) AS "
                                  "BEGIN "
                                  "INSERT INTO %3 (FRAG, ROWBLOCK, ROWBITS) "
                                  "SELECT F.FRAG, %5, SUM(%6) FROM %1 JOIN TVN_SEARCHFRAGMENTS(%2) F ON 1 = 1 "
                                  "WHERE %7 >= :LO AND %7 < :HI "
                                  "GROUP BY F.FRAG, %5%4; "
                                  "FRAGMENTS = ROW_COUNT; "
                                  "SELECT MIN(%7) FROM %1 WHERE %7 >= :HI INTO :NEXTKEY; "
                                  "SUSPEND; END")
                       .arg(d.table, indexedTextExpression(d), d.indexTable(),
                            sorted ? QStringLiteral(" ORDER BY 1, 2") : QString(), blockOf(key), bitOf(key), key),
                   &transaction);
    db::Query first(&database, QStringLiteral("select min(%1), count(*) from %2").arg(key, d.table), &transaction);
    first.execute();
    QVariant next;
    if (first.next()) {
        next = first.value(0);
        r.rows = first.value(1).toLongLong();
    }
    first.close();
    while (!next.isNull()) {
        const qint64 lo = next.toLongLong() / kSearchIndexRowsPerBlock * kSearchIndexRowsPerBlock;
        fill.setParam(QStringLiteral("LO"), lo);
        fill.setParam(QStringLiteral("HI"), lo + kRebuildRangeKeys);
        fill.execute();
        next = QVariant();
        if (fill.next()) {
            r.fragments += fill.value(0).toLongLong();
            next = fill.value(1);
        }
        fill.close();
    }
    // The counts from every step-th row (by key), about kFrequencySample
    // rows: enough to tell a common fragment from a rare one, and read
    // from the table in one pass whatever its size. The step is a prime
    // above the small periods rows follow (every other row, every week's
    // or month's), so that the sample does not keep to one of them.
    const qint64 step = sampleStep(r.rows);
    db::Query wipe(&database, QStringLiteral("delete from ") + d.frequencyTable(), &transaction);
    wipe.execute();
    db::Query counts(&database,
                     QStringLiteral("INSERT INTO %4 (FRAG, ROWSHELD) "
                                    "SELECT F.FRAG, COUNT(*) * %5 FROM %1 JOIN TVN_SEARCHFRAGMENTS(%3) F ON 1 = 1 "
                                    "WHERE MOD(%1.%2, %5) = 0 GROUP BY F.FRAG")
                         .arg(d.table, d.key, indexedTextExpression(d), d.frequencyTable())
                         .arg(step),
                     &transaction);
    counts.execute();
    transaction.commit();
    return r;
}

} // namespace

QList<SearchIndexRebuild> RebuildSearchIndexes(db::Database &Database,
                                               const std::function<void(const SearchIndexRebuild &)> &Progress)
{
    QList<SearchIndexRebuild> done;
    bool alone = false;
    try {
        alone = aloneOn(Database);
    } catch (const std::exception &) {
    }
    for (const SearchIndexDeclaration &d : SearchIndexDeclarations()) {
        QElapsedTimer clock;
        clock.start();
        bool switchedOff = false;
        if (alone) {
            try {
                switchIndexes(Database, d, false);
                switchedOff = true;
            } catch (const std::exception &) {
                // Not allowed, or the table in use after all: kept up.
            }
        }
        SearchIndexRebuild r;
        try {
            r = fillIndex(Database, d, !switchedOff);
        } catch (...) {
            if (switchedOff) {
                try {
                    switchIndexes(Database, d, true);
                } catch (const std::exception &) {
                    // The fill's error is the one to report.
                }
            }
            throw;
        }
        // Built whole from the filled table; an error here is the
        // rebuild's (the indexes stay off until it is run again).
        if (switchedOff)
            switchIndexes(Database, d, true);
        r.milliseconds = clock.elapsed();
        done << r;
        if (Progress)
            Progress(r);
    }
    return done;
}

bool RebuildSearchIndexesOf(const QString &DatabaseName, const QStringList &Params, const QString &ClientLibrary)
{
    try {
        db::Database database;
        database.setObjectName(QStringLiteral("SearchIndexRebuildDatabase"));
        database.setDatabaseName(DatabaseName);
        database.setParams(Params);
        if (!ClientLibrary.isEmpty())
            database.setClientLibrary(ClientLibrary);
        database.open();
        bool rebuilt = false;
        try {
            if (HasSearchIndexes(database)) {
                RebuildSearchIndexes(database);
                rebuilt = true;
            }
        } catch (const std::exception &) {
        }
        database.close();
        return rebuilt;
    } catch (const std::exception &) {
        return false;
    }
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
        for (const QString &derived : {d.indexTable(), d.queueTable(), d.frequencyTable()}) {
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
