// Measures the data layer against plain loops over the Firebird object
// interface on the same embedded database: fetching 200,000 rows, and
// 10,000 single-row look-ups by code, the same 200,000 rows from a table
// that also has eight blob columns no one reads, and exact money arithmetic
// (sums, and products to cents against a bare 128-bit loop).
// Each figure is the median of five runs (TVN_BENCH_REPEATS to change it). The tables are made once and kept
// between runs (bench::cachedCompany).
//
// The plain loops do the work a hand-written program would do to use the
// rows: they keep every fetched row in memory with its texts as QString (the
// layer keeps each row as values of its record), and a look-up reads every
// column of its row.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <firebird/Interface.h>
#include <algorithm>
#include <array>
#include <functional>
#include <ibase.h>

using namespace db;

namespace {

// Also part of the cache name in benchMain, so another row count gets its own cached file instead
// of reusing tables of the wrong size.
constexpr int kRows = 200000;
constexpr int kLookups = 10000;
// TVN_BENCH_REPEATS=1 gives a short run for a profiler.
const int kRepeats = qEnvironmentVariableIntValue("TVN_BENCH_REPEATS") > 0
    ? qEnvironmentVariableIntValue("TVN_BENCH_REPEATS")
    : 5;

// The column order is what PlainRow, Layout and the numeric field indexes below rely on. benchMain
// also searches this text for ", QTY FROM BENCH_ITEMS" to build the blob select, so the spacing
// there matters too.
const char *const kSelectAll =
    "SELECT SYSUNIQUEID, ITEMCODE, DESCRIPTION, PRICE, QTY FROM BENCH_ITEMS ORDER BY SYSUNIQUEID";
// Same columns as kSelectAll, with a positional parameter because it goes straight to the Firebird
// interface. The layer's version of the statement names the parameter :CODE.
const char *const kLookup =
    "SELECT SYSUNIQUEID, ITEMCODE, DESCRIPTION, PRICE, QTY FROM BENCH_ITEMS WHERE ITEMCODE = ?";

// Runs the variants in turn, a round at a time, so that a busy moment of
// the machine hits all of them alike; the median time of each.
std::vector<double> medianOf(const std::vector<std::function<void()>> &variants)
{
    std::vector<std::vector<double>> times(variants.size());
    for (int round = 0; round < kRepeats; ++round) {
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer t;
            t.start();
            variants[v]();
            // Nanoseconds to milliseconds as a fraction, so runs shorter than a millisecond still
            // count.
            times[v].push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> medians;
    for (std::vector<double> &t : times) {
        std::sort(t.begin(), t.end());
        // With five rounds this is index 2, the true middle. With an even count it is the upper of
        // the two middle values: index 2 of four.
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

// Ratios, recognised by a unit starting with x, get two decimals and other units none: 1.256 x
// prints as 1.26, and 12.6 ms as 13.
void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.*f %s\n", name, unit[0] == 'x' ? 2 : 0, value, unit);
    std::fflush(stdout);
}

// Has to produce exactly what the fill's LPAD produces, or the look-ups find nothing: 42 gives
// ITM0000042 on both sides.
QString codeOf(int i)
{
    return QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'));
}

struct PlainRow {
    qint64 id;
    QString code;
    QString description;
    qint64 priceScaled;
    int qty;
};

// The message layout of the five columns, read once from the metadata.
struct Layout {
    // Size in bytes of one fetched row, used to allocate the message buffer. The offsets count
    // from the start of that buffer.
    unsigned length = 0;
    unsigned offset[5] = {};
    unsigned nullOffset[5] = {};
};

// Reads the first five columns only. The blob select has thirteen, so its note columns need their
// offsets fetched separately.
Layout layoutOf(Firebird::ThrowStatusWrapper *st, Firebird::IMessageMetadata *meta)
{
    Layout l;
    l.length = meta->getMessageLength(st);
    for (unsigned i = 0; i < 5; ++i) {
        l.offset[i] = meta->getOffset(st, i);
        l.nullOffset[i] = meta->getNullOffset(st, i);
    }
    return l;
}

// A Firebird VARCHAR in a message is a two-byte length followed by that many bytes, with no
// terminator. The length counts bytes, not characters. A null column is not detected here, so a
// caller that may meet one has to look at the null flag first.
inline QString varchar(const unsigned char *p)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(p + 2), *reinterpret_cast<const ISC_USHORT *>(p));
}

// The two tables of kRows rows, made once and kept between runs
// (bench::cachedCompany): a run only copies them.
void makeBenchFile(const QString &path)
{
    Database database;
    database.setDatabaseName(path);
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.createDatabase(8192);
    Transaction write(&database, TransactionParams::write());
    database.setDefaultUpdateTransaction(&write);
    QElapsedTimer fill;
    fill.start();
    execSql(database,
            QStringLiteral("CREATE TABLE BENCH_ITEMS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                           "ITEMCODE VARCHAR(30) NOT NULL, DESCRIPTION VARCHAR(100), PRICE NUMERIC(15,4), QTY INTEGER)"),
            {}, &write);
    // Firebird makes a new table usable to later statements once its creation is committed, so
    // each CREATE is committed before the rows go in.
    write.commit();
    // Runs the whole fill inside the engine, without a round trip for each row. Row 1500 gets code
    // ITM0001500, price 1500 * 1.2345 = 1851.7500 and quantity 500.
    execSql(database,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO BENCH_ITEMS VALUES (:I, 'ITM' || LPAD(:I, 7, '0'), "
                           "'Description of item number ' || :I || ' in the benchmark table', :I * 1.2345, MOD(:I, 1000)); "
                           "I = I + 1; END END")
                .arg(kRows),
            {}, &write);
    write.commit();
    // Built after the fill, so the index is made in one pass instead of being updated row by row.
    // Being unique, it also means a look-up by code returns one row at most.
    execSql(database, QStringLiteral("CREATE UNIQUE INDEX IX_BENCH_CODE ON BENCH_ITEMS (ITEMCODE)"), {}, &write);
    write.commit();
    // The same rows with eight text blobs each, as a master table with its
    // notes, instructions and the like has them.
    QStringList blobColumns, blobValues;
    // Builds the column declarations and the values in step, as the INSERT below has no column
    // list and matches by position. Row 17 gets "Note 3 of item 17" in NOTE3. benchMain spells the
    // same NOTE1 to NOTE8 names in its select.
    for (int i = 1; i <= 8; ++i) {
        blobColumns << QStringLiteral("NOTE%1 BLOB SUB_TYPE TEXT").arg(i);
        blobValues << QStringLiteral("'Note %1 of item ' || SYSUNIQUEID").arg(i);
    }
    execSql(database,
            QStringLiteral("CREATE TABLE BENCH_NOTES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                           "ITEMCODE VARCHAR(30) NOT NULL, DESCRIPTION VARCHAR(100), PRICE NUMERIC(15,4), QTY INTEGER, %1)")
                .arg(blobColumns.join(QStringLiteral(", "))),
            {}, &write);
    write.commit();
    execSql(database,
            QStringLiteral("INSERT INTO BENCH_NOTES SELECT SYSUNIQUEID, ITEMCODE, DESCRIPTION, PRICE, QTY, %1 "
                           "FROM BENCH_ITEMS")
                .arg(blobValues.join(QStringLiteral(", "))),
            {}, &write);
    write.commit();
    std::printf("# %d rows made in %lld ms\n", kRows, fill.elapsed());

    database.close();
}

} // namespace

int benchMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Comes before the first Database is opened, and points at the firebird directory beside the
    // executable.
    prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.fdb");

    bench::cachedCompany(path, QStringLiteral("db-bench-%1").arg(kRows), makeBenchFile);
    Database database;
    database.setDatabaseName(path);
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.open();
    Transaction read(&database, TransactionParams::read());
    Transaction write(&database, TransactionParams::write());
    database.setDefaultTransaction(&read);
    database.setDefaultUpdateTransaction(&write);

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    // This wrapper throws when a call leaves an error in the status, which is why the plain loops
    // below have no error checks of their own.
    Firebird::ThrowStatusWrapper st(master->getStatus());
    // The plain loops borrow the layer's own attachment and read transaction, so both sides work
    // on the same connection.
    Firebird::IAttachment *att = database.attachment();
    // The raw calls below take read.handle() directly, so the transaction has to be running before
    // the first prepare.
    read.ensureStarted();

    // ---- (a) 200,000 rows
    qint64 check = 0;
    // Creates and opens a new dataset in each run, so its set-up is part of the time. The plain
    // loop's statement is prepared once, outside the timing.
    auto fetchLayerRun = [&] {
        SqlDataSet ds(&database);
        ds.setSelectSql(QString::fromLatin1(kSelectAll));
        ds.open();
        ds.fetchAll();
        check = ds.recordCount();
        if (check != kRows)
            std::printf("# dataset fetched %lld rows\n", check);
    };
    auto fetchQueryRun = [&] {
        Query q(&database, QString::fromLatin1(kSelectAll));
        q.execute();
        QVector<QVariantList> rows;
        rows.reserve(kRows);
        QVariantList values(5);
        // Calling data() afresh for each row matters. append shares the list's storage with the
        // stored row, and the next data() detaches from it, so the following fetch writes to new
        // storage. A pointer kept from before the loop would overwrite rows already stored.
        while (q.nextInto(values.data()))
            rows.append(values);
        check = rows.size();
    };

    // A length of 0 tells Firebird that the statement text ends at its null character. The
    // prepared statement serves both the plain and the raw run, each opening its own cursor on it.
    Firebird::IStatement *all = att->prepare(&st, read.handle(), 0, kSelectAll, SQL_DIALECT_V6,
                                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata *allMeta = all->getOutputMetadata(&st);
    const Layout allLayout = layoutOf(&st, allMeta);
    auto fetchPlainRun = [&] {
        std::vector<unsigned char> buffer(allLayout.length);
        std::vector<PlainRow> rows;
        rows.reserve(kRows);
        Firebird::IResultSet *rs = all->openCursor(&st, read.handle(), nullptr, nullptr, allMeta, 0);
        const unsigned char *b = buffer.data();
        while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            PlainRow r;
            // Numbers are read in place at their offsets, in the order of the select list.
            r.id = *reinterpret_cast<const ISC_INT64 *>(b + allLayout.offset[0]);
            r.code = varchar(b + allLayout.offset[1]);
            // A non-zero flag means null. ITEMCODE is declared NOT NULL, and the fill gives each
            // row a price and a quantity, so the description is the one column tested here.
            r.description = *reinterpret_cast<const short *>(b + allLayout.nullOffset[2])
                ? QString() : varchar(b + allLayout.offset[2]);
            r.priceScaled = *reinterpret_cast<const ISC_INT64 *>(b + allLayout.offset[3]);
            r.qty = *reinterpret_cast<const ISC_LONG *>(b + allLayout.offset[4]);
            rows.push_back(std::move(r));
        }
        // Closing ends the cursor but leaves the statement prepared for the next round.
        rs->close(&st);
        check = qint64(rows.size());
    };
    // The floor for the fetch: rows arrive in the buffer but only the id is read. The ids add up
    // to 200000 * 200001 / 2 = 20,000,100,000, which needs the 64-bit sum.
    auto fetchRawRun = [&] {
        std::vector<unsigned char> buffer(allLayout.length);
        Firebird::IResultSet *rs = all->openCursor(&st, read.handle(), nullptr, nullptr, allMeta, 0);
        qint64 sum = 0;
        while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK)
            sum += *reinterpret_cast<const ISC_INT64 *>(buffer.data() + allLayout.offset[0]);
        rs->close(&st);
        check = sum;
    };
    // The order of the list fixes the indexes on the next line, so a variant added in the middle
    // shifts the figures after it.
    const std::vector<double> fetch = medianOf({fetchLayerRun, fetchQueryRun, fetchPlainRun, fetchRawRun});
    const double fetchLayer = fetch[0], fetchQuery = fetch[1], fetchPlain = fetch[2], fetchRaw = fetch[3];

    report("fetch200k_layer", fetchLayer, "ms");
    report("fetch200k_query", fetchQuery, "ms");
    report("fetch200k_plain", fetchPlain, "ms");
    report("fetch200k_plain_nodecode", fetchRaw, "ms");
    report("fetch200k_ratio", fetchLayer / fetchPlain, "x");
    report("fetch200k_query_ratio", fetchQuery / fetchPlain, "x");

    // ---- (a2) the same rows from the table with eight blob columns that no
    // one reads: their ids are kept, their contents never fetched.
    QString withBlobs = QString::fromLatin1(kSelectAll);
    QStringList noteNames;
    for (int i = 1; i <= 8; ++i)
        noteNames << QStringLiteral("NOTE%1").arg(i);
    // Turns the end of the select list into ", QTY, NOTE1, ..., NOTE8 FROM BENCH_NOTES" and keeps
    // the ORDER BY. replace does nothing when the text is not found, and the run would then read
    // BENCH_ITEMS without any blobs.
    withBlobs.replace(QStringLiteral(", QTY FROM BENCH_ITEMS"),
                      QStringLiteral(", QTY, %1 FROM BENCH_NOTES").arg(noteNames.join(QStringLiteral(", "))));
    auto fetchBlobsRun = [&] {
        SqlDataSet ds(&database);
        ds.setSelectSql(withBlobs);
        ds.open();
        ds.fetchAll();
        check = ds.recordCount();
    };
    // The plain loop over the same table keeps the rows and the blob ids:
    // what the engine itself spends on the wider table.
    const QByteArray withBlobsText = withBlobs.toUtf8();
    Firebird::IStatement *notes = att->prepare(&st, read.handle(), 0, withBlobsText.constData(), SQL_DIALECT_V6,
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata *notesMeta = notes->getOutputMetadata(&st);
    const Layout notesLayout = layoutOf(&st, notesMeta);
    std::vector<unsigned> noteOffsets;
    // Columns 0 to 4 are covered by Layout, so the eight notes are columns 5 to 12.
    for (unsigned i = 5; i < 13; ++i)
        noteOffsets.push_back(notesMeta->getOffset(&st, i));
    auto fetchBlobsPlainRun = [&] {
        std::vector<unsigned char> buffer(notesLayout.length);
        std::vector<std::pair<PlainRow, std::array<ISC_QUAD, 8>>> rows;
        rows.reserve(kRows);
        Firebird::IResultSet *rs = notes->openCursor(&st, read.handle(), nullptr, nullptr, notesMeta, 0);
        const unsigned char *b = buffer.data();
        while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            PlainRow r;
            r.id = *reinterpret_cast<const ISC_INT64 *>(b + notesLayout.offset[0]);
            r.code = varchar(b + notesLayout.offset[1]);
            r.description = varchar(b + notesLayout.offset[2]);
            r.priceScaled = *reinterpret_cast<const ISC_INT64 *>(b + notesLayout.offset[3]);
            r.qty = *reinterpret_cast<const ISC_LONG *>(b + notesLayout.offset[4]);
            std::array<ISC_QUAD, 8> ids;
            for (size_t i = 0; i < ids.size(); ++i)
                ids[i] = *reinterpret_cast<const ISC_QUAD *>(b + noteOffsets[i]);
            rows.emplace_back(std::move(r), ids);
        }
        rs->close(&st);
        check = qint64(rows.size());
    };
    // The run without blobs is timed again here instead of reusing the earlier figure, so both
    // sides of the ratio come from the same rounds.
    const std::vector<double> blobs = medianOf({fetchLayerRun, fetchBlobsRun, fetchBlobsPlainRun});
    report("fetch200k_blobs", blobs[1], "ms");
    report("fetch200k_noblobs", blobs[0], "ms");
    report("fetch200k_blobs_plain", blobs[2], "ms");
    report("fetch200k_blobs_ratio", blobs[1] / blobs[0], "x");
    report("fetch200k_blobs_plain_ratio", blobs[1] / blobs[2], "x");
    notesMeta->release();
    notes->free(&st);

    // ---- (b) 10,000 look-ups by code
    QStringList codes;
    // Steps through the table in jumps so that neighbouring look-ups hit distant rows. 7919 shares
    // no factor with 200000, so the 10,000 codes are all different, and adding 1 keeps them within
    // 1 to kRows. Look-up 1 asks for ITM0007920, and look-up 26 wraps round: 205894 % 200000 + 1
    // gives ITM0005895.
    for (int i = 0; i < kLookups; ++i)
        codes << codeOf(1 + int((qint64(i) * 7919) % kRows));
    const QString lookupSql = QStringLiteral(
        "SELECT SYSUNIQUEID, ITEMCODE, DESCRIPTION, PRICE, QTY FROM BENCH_ITEMS WHERE ITEMCODE = :CODE");

    qint64 foundLayer = 0, foundDataSet = 0, foundPlain = 0;
    auto lookupLayerRun = [&] {
        // Each variant builds this same checksum from all five columns, which forces every value
        // to be decoded and lets the results be compared afterwards.
        qint64 found = 0;
        for (const QString &code : std::as_const(codes)) {
            Query q(&database, lookupSql); // one short statement per call, from the cache
            q.setParam(QStringLiteral("CODE"), code);
            q.execute();
            if (q.next()) {
                found += q.value(0).toLongLong();
                found += q.value(1).toString().size() + q.value(2).toString().size();
                // The plain loops add the raw integer with four decimals, so the sums agree only
                // if the Decimal keeps the column's scale: 1.2345 has to give 12345, and 1.5 has
                // to give 15000.
                found += q.value(3).value<Decimal>().scaledValue() + q.value(4).toInt();
            }
        }
        foundLayer = found;
    };
    auto lookupDataSetRun = [&] {
        qint64 found = 0;
        // One dataset serves all the codes, unlike the Query variant, which makes a new object for
        // each. It is closed before the parameter changes, so that open runs the select again with
        // the new code.
        SqlDataSet ds(&database);
        ds.setSelectSql(lookupSql);
        for (const QString &code : std::as_const(codes)) {
            ds.close();
            ds.setParam(QStringLiteral("CODE"), code);
            ds.open();
            if (!ds.isEmpty()) {
                found += ds.field(0).asInt64();
                found += ds.field(1).asString().size() + ds.field(2).asString().size();
                found += ds.field(3).value().value<Decimal>().scaledValue() + ds.field(4).asInt();
            }
        }
        foundDataSet = found;
    };

    // Prepared once for both plain look-up variants. They share its input and output metadata, so
    // those can be released only after the timing is done.
    Firebird::IStatement *one = att->prepare(&st, read.handle(), 0, kLookup, SQL_DIALECT_V6,
                                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata *inMeta = one->getInputMetadata(&st);
    Firebird::IMessageMetadata *outMeta = one->getOutputMetadata(&st);
    const Layout outLayout = layoutOf(&st, outMeta);
    const unsigned inLength = inMeta->getMessageLength(&st);
    const unsigned inOffset = inMeta->getOffset(&st, 0);
    const unsigned inNull = inMeta->getNullOffset(&st, 0);
    auto lookupPlainRun = [&] {
        qint64 found = 0;
        // Both buffers are reused for all the codes. They are never resized, so the pointer taken
        // on the next line stays valid.
        std::vector<unsigned char> in(inLength), out(outLayout.length);
        const unsigned char *b = out.data();
        for (const QString &code : std::as_const(codes)) {
            // Fills the one-parameter message by hand: null flag 0, a two-byte length, then the
            // bytes. ITM0007920 stores length 10 and ten bytes, within the thirty characters
            // declared for the column.
            const QByteArray utf8 = code.toUtf8();
            *reinterpret_cast<short *>(in.data() + inNull) = 0;
            *reinterpret_cast<ISC_USHORT *>(in.data() + inOffset) = ISC_USHORT(utf8.size());
            memcpy(in.data() + inOffset + 2, utf8.constData(), size_t(utf8.size()));
            Firebird::IResultSet *rs = one->openCursor(&st, read.handle(), inMeta, in.data(), outMeta, 0);
            // Takes one row and stops, as the Query variant does with its single next().
            if (rs->fetchNext(&st, out.data()) == Firebird::IStatus::RESULT_OK) {
                // For the row with id 1 this adds 1 for the id, 10 and 51 for the lengths of code
                // and description, 12345 for the price and 1 for the quantity: 12408 in all.
                found += *reinterpret_cast<const ISC_INT64 *>(b + outLayout.offset[0]);
                found += varchar(b + outLayout.offset[1]).size() + varchar(b + outLayout.offset[2]).size();
                found += *reinterpret_cast<const ISC_INT64 *>(b + outLayout.offset[3])
                    + *reinterpret_cast<const ISC_LONG *>(b + outLayout.offset[4]);
            }
            // Each look-up opens its own cursor, so it is closed here before the next code is
            // bound.
            rs->close(&st);
        }
        foundPlain = found;
    };
    // A dataset reads its select to the end, so it also learns that no
    // second row follows: the plain loop that does the same.
    qint64 foundPlainAll = 0;
    auto lookupPlainAllRun = [&] {
        qint64 found = 0;
        std::vector<unsigned char> in(inLength), out(outLayout.length);
        const unsigned char *b = out.data();
        for (const QString &code : std::as_const(codes)) {
            const QByteArray utf8 = code.toUtf8();
            *reinterpret_cast<short *>(in.data() + inNull) = 0;
            *reinterpret_cast<ISC_USHORT *>(in.data() + inOffset) = ISC_USHORT(utf8.size());
            memcpy(in.data() + inOffset + 2, utf8.constData(), size_t(utf8.size()));
            Firebird::IResultSet *rs = one->openCursor(&st, read.handle(), inMeta, in.data(), outMeta, 0);
            // The second fetch returns no data and ends the loop. That extra call is the only
            // difference from the variant above.
            while (rs->fetchNext(&st, out.data()) == Firebird::IStatus::RESULT_OK) {
                found += *reinterpret_cast<const ISC_INT64 *>(b + outLayout.offset[0]);
                found += varchar(b + outLayout.offset[1]).size() + varchar(b + outLayout.offset[2]).size();
                found += *reinterpret_cast<const ISC_INT64 *>(b + outLayout.offset[3])
                    + *reinterpret_cast<const ISC_LONG *>(b + outLayout.offset[4]);
            }
            rs->close(&st);
        }
        foundPlainAll = found;
    };
    const std::vector<double> lookup = medianOf({lookupLayerRun, lookupDataSetRun, lookupPlainRun, lookupPlainAllRun});
    const double lookupLayer = lookup[0], lookupDataSet = lookup[1], lookupPlain = lookup[2],
                 lookupPlainAll = lookup[3];
    // Times are comparable only if all four variants read the same data, so a mismatch in the
    // checksums is printed. The figures are still reported after it.
    if (foundPlain != foundLayer || foundPlain != foundDataSet || foundPlain != foundPlainAll)
        std::printf("# look-up results differ: plain %lld, query %lld, dataset %lld\n", foundPlain, foundLayer,
                    foundDataSet);

    report("lookup10k_layer", lookupLayer, "ms");
    report("lookup10k_dataset", lookupDataSet, "ms");
    report("lookup10k_plain", lookupPlain, "ms");
    report("lookup10k_plain_toend", lookupPlainAll, "ms");
    report("lookup10k_ratio", lookupLayer / lookupPlain, "x");
    // The dataset is set against the loop that reads to the end, and the Query above against the
    // one that stops after a row, so each ratio compares equal numbers of fetches.
    report("lookup10k_dataset_ratio", lookupDataSet / lookupPlainAll, "x");

    // ---- (c) a million additions and a million products rounded to cents
    qint64 moneyCheck = 0;
    // Prices run from 19.99 to 29.98 and repeat every 1000 steps. The first product is 19.99 *
    // 1.0825 = 21.639175, which rounds to 21.64. The sum and the products share one loop, so the
    // reported time covers both.
    auto decimalRun = [&] {
        Money total;
        Money extended;
        const Money rate(10825, 4); // 1.0825
        for (int i = 0; i < 1000000; ++i) {
            const Money price(1999 + i % 1000, 2);
            total += price;
            extended += price.multipliedBy(rate, 2);
        }
        moneyCheck = total.scaledValue() + extended.scaledValue();
    };
    const std::vector<double> money = medianOf({decimalRun});
    report("decimal_sum_1m", money[0], "ms");
    // Looking at the total keeps the loop's results in use, so the arithmetic cannot be dropped as
    // dead code.
    if (moneyCheck == 0)
        std::printf("# no money summed\n");

    // ---- (d) 100,000 products to cents: Decimal against the bare 128-bit
    // product rounded half away from zero, the least a bounded product costs
    constexpr int kProducts = 100000;
    qint64 decimalProducts = 0;
    qint64 plainProducts = 0;
    auto decimalMultiply = [&] {
        qint64 sum = 0;
        for (int i = 0; i < kProducts; ++i) {
            const Money price(1999 + i % 1000, 2);
            // The rate varies from 1.0825 to 1.0831, so the multiplication does not have a
            // constant factor. The plain loop has to use the same two expressions for the sums to
            // match.
            const Money rate(10825 + i % 7, 4);
            sum += price.multipliedBy(rate, 2).scaledValue();
        }
        decimalProducts = sum;
    };
    auto plainMultiply = [&] {
        qint64 sum = 0;
        for (int i = 0; i < kProducts; ++i) {
            // Two decimals times four give six, so dividing by 10000 returns to cents. For the
            // first pair, 1999 * 10825 = 21639175 gives quotient 2163 and remainder 9175. Twice
            // the remainder reaches 10000, so the result is 2164 cents.
            const __int128 product = __int128(1999 + i % 1000) * __int128(10825 + i % 7);
            __int128 q = product / 10000;
            // Division in C++ truncates towards zero and the remainder takes the sign of the
            // product. The test below therefore uses its absolute value and moves the quotient
            // away from zero: -21639175 gives -2163 and -9175, then -2164.
            const __int128 r = product % 10000;
            if (2 * (r < 0 ? -r : r) >= 10000)
                q += product < 0 ? -1 : 1;
            sum += qint64(q);
        }
        plainProducts = sum;
    };
    const std::vector<double> products = medianOf({decimalMultiply, plainMultiply});
    report("decimal_multiply_ratio", products[0] / products[1], "x");
    // Equal sums show that multipliedBy rounded to the same totals as the plain loop, so the ratio
    // compares the same work.
    if (decimalProducts != plainProducts)
        std::printf("# the products differ: %lld against %lld\n", decimalProducts, plainProducts);

    // The raw interfaces are given back by hand, before the transaction and the database they came
    // from are ended.
    inMeta->release();
    outMeta->release();
    one->free(&st);
    allMeta->release();
    all->free(&st);
    // Disposed after the last free, because that call still reports through it.
    st.dispose();
    // Ends the read transaction that the plain statements ran in before the database is dropped.
    // The drop removes this run's copy in the temporary directory.
    read.commit();
    database.dropDatabase();
    return 0;
}
