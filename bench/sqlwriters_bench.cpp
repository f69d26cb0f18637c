// Measures the generic writer and the generator read against the same work
// done directly over the Firebird object interface, on a company database
// with forced writes on (every commit waits for the disk, as a company's
// file does):
// - InsertRowsFromMemData of 10,000 memory-table rows, each committed by
//   itself, against one prepared insert bound by hand and committed per row;
// - 10,000 GetNextGeneratorValue calls against a prepared GEN_ID select.
// The variants take turns; each figure is the best of its rounds.

#include "benchsupport.h"

#include "buildpaths.h"
#include "common/generators.h"
#include "common/sqlbuilders.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

namespace {

constexpr int kRows = 10000;
constexpr int kCalls = 10000;
constexpr int kWriterRounds = 4;
constexpr int kGeneratorRounds = 7;

QString bookCode(int round, int i)
{
    return QStringLiteral("R%1B%2").arg(round).arg(i, 5, 10, QLatin1Char('0'));
}

QString bookName(int i)
{
    return QStringLiteral("Name of book number %1").arg(i);
}

// The insert of the writer, prepared once and bound by hand, a
// transaction started and committed around each row.
double rawInserts(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att, int round)
{
    Firebird::ITransaction *prep = att->startTransaction(st, 0, nullptr);
    Firebird::IStatement *statement =
        att->prepare(st, prep, 0, "Insert into BENCHBOOKS (BOOKCODE,BOOKNAME,QTY) Values (?,?,?)", SQL_DIALECT_V6,
                     Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    prep->commit(st);
    Firebird::IMessageMetadata *in = statement->getInputMetadata(st);
    std::vector<unsigned char> buffer(in->getMessageLength(st));
    const unsigned offset[3] = {in->getOffset(st, 0), in->getOffset(st, 1), in->getOffset(st, 2)};
    const unsigned nulls[3] = {in->getNullOffset(st, 0), in->getNullOffset(st, 1), in->getNullOffset(st, 2)};
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    auto putText = [&](int i, const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        *reinterpret_cast<short *>(buffer.data() + nulls[i]) = 0;
        *reinterpret_cast<unsigned short *>(buffer.data() + offset[i]) = static_cast<unsigned short>(utf8.size());
        std::memcpy(buffer.data() + offset[i] + 2, utf8.constData(), size_t(utf8.size()));
    };
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        putText(0, bookCode(round, i));
        putText(1, bookName(i));
        *reinterpret_cast<short *>(buffer.data() + nulls[2]) = 0;
        *reinterpret_cast<int *>(buffer.data() + offset[2]) = i;
        Firebird::ITransaction *tra = att->startTransaction(st, sizeof tpb, tpb);
        statement->execute(st, tra, in, buffer.data(), nullptr, nullptr);
        tra->commit(st);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    in->release();
    statement->free(st);
    return ms;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/writers.fdb");
    db::createDatabaseFromSchema(path, buildpaths::schemaDir()); // forced writes on
    {
        db::Database make;
        make.setDatabaseName(path);
        make.setParams({QStringLiteral("user_name=SYSDBA")});
        make.open();
        db::runInOwnTransaction(make, [&](db::Transaction &t) {
            db::execSql(make,
                        QStringLiteral("CREATE TABLE BENCHBOOKS (SYSUNIQUEID BIGINT, BOOKCODE VARCHAR(20), "
                                       "BOOKNAME VARCHAR(60), QTY INTEGER)"),
                        {}, &t);
        });
        make.close();
    }

    core::TdmModule dm;
    bench::attachModule(dm, path);

    db::MemTable mem;
    mem.addField(QStringLiteral("BOOKCODE"), db::FieldType::VarChar, 20);
    mem.addField(QStringLiteral("BOOKNAME"), db::FieldType::VarChar, 60);
    mem.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    mem.open();
    for (int i = 0; i < kRows; ++i) {
        mem.append();
        mem.fieldByName(QStringLiteral("BOOKCODE")).setValue(bookCode(0, i));
        mem.fieldByName(QStringLiteral("BOOKNAME")).setValue(bookName(i));
        mem.fieldByName(QStringLiteral("QTY")).setValue(i);
        mem.post();
    }

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::IAttachment *att = dm.IBDatabase->attachment();

    // "generators" as the first argument leaves the (long) writer rounds out.
    const bool writers = argc < 2 || std::strcmp(argv[1], "generators") != 0;
    double writer = 1e300, raw = 1e300;
    auto writerRun = [&] {
        QElapsedTimer t;
        t.start();
        common::InsertRowsFromMemData(mem, QStringLiteral("BENCHBOOKS"), true);
        writer = qMin(writer, double(t.nsecsElapsed()) / 1e6);
    };
    for (int round = 1; writers && round <= kWriterRounds; ++round) {
        // Which goes first changes each round: the first of a round meets
        // the pages the delete before it left behind.
        if (round % 2)
            writerRun();
        raw = qMin(raw, rawInserts(&st, att, round));
        if (!(round % 2))
            writerRun();
        db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &tr) {
            db::execSql(*dm.IBDatabase, QStringLiteral("delete from BENCHBOOKS"), {}, &tr);
        });
    }
    if (writers) {
        std::printf("# writer %.1f ms, raw %.1f ms per %d rows\n", writer, raw, kRows);
        bench::report("insertrowsfrommemdata_10k", writer / 1000.0, "s");
        bench::report("insertrowsfrommemdata_vs_raw", writer / raw, "x");
    }

    // The generator: the routine against a prepared select on the same
    // read transaction.
    Firebird::ITransaction *read = dm.ReadTransaction->handle();
    Firebird::IStatement *gen = att->prepare(&st, read, 0, "SELECT GEN_ID(SYSUNIQUEID,1) FROM RDB$DATABASE",
                                             SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata *out = gen->getOutputMetadata(&st);
    std::vector<unsigned char> row(out->getMessageLength(&st));
    const unsigned valueAt = out->getOffset(&st, 0);
    double routine = 1e300, direct = 1e300;
    qint64 sum = 0;
    for (int round = 0; round < kGeneratorRounds; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kCalls; ++i)
            sum += common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
        routine = qMin(routine, double(t.nsecsElapsed()) / 1e3);
        t.restart();
        for (int i = 0; i < kCalls; ++i) {
            Firebird::IResultSet *rs = gen->openCursor(&st, read, nullptr, nullptr, out, 0);
            rs->fetchNext(&st, row.data());
            sum += *reinterpret_cast<qint64 *>(row.data() + valueAt);
            rs->close(&st);
        }
        direct = qMin(direct, double(t.nsecsElapsed()) / 1e3);
    }
    out->release();
    gen->free(&st);
    std::printf("# generator sum %lld\n", sum);
    bench::report("getnextgeneratorvalue", routine / kCalls, "us");
    bench::report("getnextgeneratorvalue_vs_raw", routine / direct, "x");
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
