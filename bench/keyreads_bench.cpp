// Measures the key-based reads of the common routines against a plain loop
// over the Firebird object interface: 10,000 GetFieldValueByKey and 10,000
// RecordExists calls on a 200,000-row item table, and the same 10,000 keys
// read by a prepared select that binds and fetches by hand. Each figure is
// the best of a few rounds; the variants take turns within a round.
//
// The routines run on the main data module's connection, so the benchmark
// makes a data module and attaches its database to a scratch file, without
// the start-up steps of a company connection.

#include "benchsupport.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <functional>
#include <ibase.h>

namespace {

// Every looked-up code falls within 1 to kRows, so each lookup finds a row; a mismatch in the
// exists count later relies on that.
constexpr int kRows = 200000;
constexpr int kLookups = 10000;
constexpr int kRepeats = 7;

// Returns one best time in milliseconds per variant, in the order the variants were passed. Each
// round runs all of them once, so a slow spell of the machine touches all variants rather than
// one, and taking the minimum drops the cold first rounds.
std::vector<double> bestOf(const std::vector<std::function<void()>> &variants)
{
    // 1e300 is larger than any real time, so the first round always replaces it.
    std::vector<double> best(variants.size(), 1e300);
    for (int round = 0; round < kRepeats; ++round) {
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer t;
            t.start();
            variants[v]();
            // Nanoseconds to milliseconds: 2,500,000 ns becomes 2.5.
            best[v] = qMin(best[v], double(t.nsecsElapsed()) / 1e6);
        }
    }
    return best;
}

// Pads the number to seven digits, so 42 gives ITM0000042. The LPAD in the fill statement must use
// the same width, or the lookups find nothing.
QString codeOf(int i)
{
    return QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'));
}

// A prepared select of one VARCHAR parameter, bound and fetched by hand.
struct PlainSelect {
    // The struct owns these three interfaces but has no destructor: release() has to be called
    // while the attachment is still open.
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *in = nullptr;
    Firebird::IMessageMetadata *out = nullptr;
    // Lengths and offsets are in bytes within the message buffers. They are read once here, so the
    // timed loop does no metadata calls.
    unsigned inLength = 0, inOffset = 0, inNull = 0;
    unsigned outLength = 0, outOffset = 0, outNull = 0;

    PlainSelect(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                const char *sql)
    {
        // Length 0 tells the client that the SQL text ends at its null character. The prefetch
        // flag brings the metadata along with the prepare, for the calls that follow.
        statement = att->prepare(st, tra, 0, sql, SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        in = statement->getInputMetadata(st);
        out = statement->getOutputMetadata(st);
        inLength = in->getMessageLength(st);
        inOffset = in->getOffset(st, 0);
        inNull = in->getNullOffset(st, 0);
        outLength = out->getMessageLength(st);
        outOffset = out->getOffset(st, 0);
        outNull = out->getNullOffset(st, 0);
    }
    // free() also gives up the statement interface when it succeeds, so no release() follows it;
    // the metadata objects are counted separately and are released first.
    void release(Firebird::ThrowStatusWrapper *st)
    {
        in->release();
        out->release();
        statement->free(st);
    }
};

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/keyreads.fdb");
    {
        // The scratch file is filled over a connection of its own, which is closed before the data
        // module opens the same file.
        db::Database make;
        make.setDatabaseName(path);
        make.setParams({QStringLiteral("user_name=SYSDBA")});
        make.createDatabase(8192);
        QElapsedTimer fill;
        fill.start();
        // The shape of the item master as far as these reads care.
        const QString statements[] = {
            QStringLiteral("CREATE TABLE ITEMMASTER (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                           "ITEMCODE VARCHAR(30) NOT NULL, DESCRIPTION VARCHAR(100), PRICE NUMERIC(18,4))"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO ITEMMASTER VALUES (:I, 'ITM' || LPAD(:I, 7, '0'), "
                           "'Description of item number ' || :I, :I * 1.25); I = I + 1; END END")
                .arg(kRows),
            QStringLiteral("CREATE UNIQUE INDEX ITEMMASTER_KEY ON ITEMMASTER (ITEMCODE)"),
            QStringLiteral("CREATE UNIQUE INDEX ITEMMASTER_KEY_CI ON ITEMMASTER COMPUTED BY (UPPER(ITEMCODE))"),
        };
        // Firebird carries out DDL at commit, so each statement gets its own transaction: the fill
        // block can be prepared only once the table is committed. The indexes come after the rows
        // and are built in one go.
        for (const QString &sql : statements)
            db::runInOwnTransaction(make, [&](db::Transaction &t) { db::execSql(make, sql, {}, &t); });
        make.close();
        std::printf("# %d rows made in %lld ms\n", kRows, fill.elapsed());
    }

    core::TdmModule dm;
    // The read routines take no connection argument, so the module has to be set before the first
    // of them runs.
    core::setDmModule(&dm);
    // Only the connection: the company start-up steps have nothing to do here.
    QObject::disconnect(dm.IBDatabase, &db::Database::afterConnect, &dm, nullptr);
    dm.IBDatabase->setDatabaseName(path);
    dm.IBDatabase->setParams({QStringLiteral("user_name=SYSDBA")});
    dm.IBDatabase->open();
    dm.ReadTransaction->ensureStarted();

    // 7919 shares no factor with 200,000, so the 10,000 codes are all different and scattered over
    // the table: i = 0 gives row 1, i = 1 row 7920, i = 26 row 5895. They are built before any
    // timing.
    QStringList codes;
    for (int i = 0; i < kLookups; ++i)
        codes << codeOf(1 + int((qint64(i) * 7919) % kRows));

    const QString T = QStringLiteral("ITEMMASTER");
    const QString F = QStringLiteral("DESCRIPTION");
    const QString K = QStringLiteral("ITEMCODE");

    // Each run overwrites its sum, so the comparison after the rounds sees the last round's
    // totals.
    qint64 sumValue = 0, sumExists = 0, sumPlainValue = 0, sumPlainExists = 0;
    // Adds up the lengths of the descriptions read. Row 42 has "Description of item number 42" and
    // adds 29.
    auto valueRun = [&] {
        qint64 n = 0;
        for (const QString &code : std::as_const(codes))
            n += core::GetFieldValueByKey(T, F, code, K).size();
        sumValue = n;
    };
    auto existsRun = [&] {
        qint64 n = 0;
        for (const QString &code : std::as_const(codes))
            n += common::RecordExists(T, K, code) ? 1 : 0;
        sumExists = n;
    };

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    // This wrapper throws on an error status, which is why the calls below do not test it.
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::IAttachment *att = dm.IBDatabase->attachment();
    Firebird::ITransaction *tra = dm.ReadTransaction->handle();
    // Both selects are prepared before the rounds, so the plain times hold binding, opening,
    // fetching and closing but no prepare.
    PlainSelect value(&st, att, tra, "select DESCRIPTION from ITEMMASTER where ITEMCODE = ?");
    PlainSelect exists(&st, att, tra, "select first 1 SYSUNIQUEID from ITEMMASTER where ITEMCODE = ?");

    // Binds the code, opens, fetches the first row and hands it on.
    auto plainLoop = [&](PlainSelect &s, const std::function<qint64(const unsigned char *)> &use) {
        qint64 n = 0;
        std::vector<unsigned char> in(s.inLength), out(s.outLength);
        for (const QString &code : std::as_const(codes)) {
            const QByteArray utf8 = code.toUtf8();
            *reinterpret_cast<short *>(in.data() + s.inNull) = 0;
            *reinterpret_cast<ISC_USHORT *>(in.data() + s.inOffset) = ISC_USHORT(utf8.size());
            // A VARCHAR in a message is a two-byte length followed by its bytes. The ten-byte
            // codes fit the 30-character parameter; nothing here checks a longer one.
            std::memcpy(in.data() + s.inOffset + 2, utf8.constData(), size_t(utf8.size()));
            Firebird::IResultSet *rs = s.statement->openCursor(&st, tra, s.in, in.data(), s.out, 0);
            // The code is unique, so one fetch is enough. A missing row gives another result code
            // and adds nothing.
            if (rs->fetchNext(&st, out.data()) == Firebird::IStatus::RESULT_OK)
                n += use(out.data());
            // A statement can have one cursor open at a time, so this one is closed before the
            // next code is bound and opened. A successful close also releases the result set.
            rs->close(&st);
        }
        return n;
    };
    auto plainValueRun = [&] {
        sumPlainValue = plainLoop(value, [&](const unsigned char *b) -> qint64 {
            if (*reinterpret_cast<const short *>(b + value.outNull))
                return 0;
            const unsigned char *p = b + value.outOffset;
            // Decoded to a QString before counting, so the length is in the same units as the
            // routine's result and the two sums can be compared.
            return QString::fromUtf8(reinterpret_cast<const char *>(p + 2), *reinterpret_cast<const ISC_USHORT *>(p))
                .size();
        });
    };
    auto plainExistsRun = [&] { sumPlainExists = plainLoop(exists, [](const unsigned char *) -> qint64 { return 1; }); };

    // The order here fixes the indexes used below: t[0] and t[1] are the value reads, t[2] and
    // t[3] the existence tests, routine first in each pair.
    const std::vector<double> t = bestOf({valueRun, plainValueRun, existsRun, plainExistsRun});
    // A mismatch is printed but does not stop the run, so the figures below have to be read
    // together with this line.
    if (sumValue != sumPlainValue || sumExists != sumPlainExists || sumExists != kLookups)
        std::printf("# results differ: value %lld / plain %lld, exists %lld / plain %lld\n", sumValue, sumPlainValue,
                    sumExists, sumPlainExists);

    bench::report("getfieldvaluebykey10k", t[0], "ms");
    bench::report("getfieldvaluebykey10k_plain", t[1], "ms");
    bench::report("getfieldvaluebykey10k_ratio", t[0] / t[1], "x");
    bench::report("recordexists10k", t[2], "ms");
    bench::report("recordexists10k_plain", t[3], "ms");
    bench::report("recordexists10k_ratio", t[2] / t[3], "x");
    // Total time over total time, not the mean of the two ratios: 30 and 30 ms against 10 and 30
    // ms gives 1.5, where the ratios 3 and 1 would average 2.
    bench::report("keyreads20k_ratio", (t[0] + t[2]) / (t[1] + t[3]), "x");

    // The statements belong to the attachment, so they go before the commit and the close.
    value.release(&st);
    exists.release(&st);
    st.dispose();
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    // The pointer is cleared before dm goes out of scope, so nothing is left pointing at a
    // destroyed module.
    core::setDmModule(nullptr);
    return 0;
}
