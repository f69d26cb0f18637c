// The word index of the quick search on 200,000 and on 2,000,000 items,
// each beside the statement without the index in the same run:
//   - a search that finds nothing ("qzx"), typed into the items list,
//     against the same statement run directly without the index;
//   - two common words ("steel bolt") and a rarer pair ("bolt m8 marine"),
//     until the first rows show;
//   - what the index costs: the database file's growth, its rebuild, and
//     10,000 items inserted and 10,000 descriptions updated with and
//     without it, in turns, seven times (each a prepared statement run per
//     row in one transaction, as a client posts them; beside the time, the
//     processor time the process spent, the engine being in it), and the
//     time a background merge takes to bring 300 of those writes' queued
//     rows into the index.
//
//   search_bench [ROWS …]     (default: 200000 2000000)
//
// The 2,000,000-item company takes many minutes to make and index: it is
// made once and kept between runs (bench::cachedCompanyWithNotes), and the
// index's build time and file sizes a later run reports are those measured
// when it was made. Its build times are printed as "#" lines.

#include "benchitems.h"
#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <firebird/Interface.h>
#include <stdexcept>

namespace {

constexpr int kRuns = 7;
constexpr int kWrites = 10000;
constexpr int kWriteRounds = 7;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The process's processor time in ms: the embedded engine works in the
// process, so this is what the writes cost it, less the time the machine's
// other work took the processor away.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct WriteTimes {
    double insertMs = 0, updateMs = 0;
    double insertCpuMs = 0, updateCpuMs = 0;
};

// 10,000 new items, then 10,000 descriptions changed, through the client:
// the time of each in ms (each with its commit).
WriteTimes timeWrites(const QString &path, const QString &codePrefix, int firstItem)
{
    db::Database database;
    database.setDatabaseName(path);
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.open();
    WriteTimes times;
    {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        db::Query insert(&database,
                         QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                                        "ITEMBARCODE) values (:C, :D, 'EA', 'Active', :B)"),
                         &t);
        QElapsedTimer clock;
        clock.start();
        const double cpu = cpuMs();
        for (int i = 0; i < kWrites; ++i) {
            insert.setParam(QStringLiteral("C"), codePrefix + QString::number(i).rightJustified(7, QLatin1Char('0')));
            insert.setParam(QStringLiteral("D"), QStringLiteral("Brass hinge %1 mm satin finish").arg(20 + i % 80));
            insert.setParam(QStringLiteral("B"), QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0')));
            insert.execute();
        }
        t.commit();
        times.insertMs = ms(clock);
        times.insertCpuMs = cpuMs() - cpu;
    }
    {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        db::Query update(&database,
                         QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = :D where ITEMCODE = :C"), &t);
        QElapsedTimer clock;
        clock.start();
        const double cpu = cpuMs();
        for (int i = 0; i < kWrites; ++i) {
            update.setParam(QStringLiteral("C"),
                            QStringLiteral("ITM") + QString::number(firstItem + i).rightJustified(7, QLatin1Char('0')));
            update.setParam(QStringLiteral("D"), QStringLiteral("Steel hex screw M%1 zinc plated").arg(6 + i % 5 * 2));
            update.execute();
        }
        t.commit();
        times.updateMs = ms(clock);
        times.updateCpuMs = cpuMs() - cpu;
    }
    database.close();
    return times;
}

void setTrigger(const QString &path, bool active)
{
    db::Database database;
    database.setDatabaseName(path);
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.open();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("ALTER TRIGGER ITEMMASTER_SEARCH ") + (active ? QStringLiteral("ACTIVE")
                                                                                 : QStringLiteral("INACTIVE")),
                    {}, &t);
    });
    database.close();
}

void runSize(int rows)
{
    const QString n = QString::number(rows);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/search.fdb");

    // --- the company without its index, then the index built: made once
    // and kept between runs (at 2,000,000 items the build alone takes many
    // minutes), its build's figures kept beside it and reported by every
    // later run as measured when it was made.
    bool madeNow = false;
    const QStringList made =
        bench::cachedCompanyWithNotes(path, QStringLiteral("search-items-%1").arg(rows), [&](const QString &file) {
            madeNow = true;
            bench::makeItemsCompany(file, rows, false);
            const qint64 without = QFileInfo(file).size();
            double seconds = 0;
            qint64 built = 0;
            // Built with synchronous writes off, as the company was filled (at
            // 2,000,000 items each page pushed out of the cache would wait for
            // the disk); on again for everything measured after it.
            db::Database database;
            database.setDatabaseName(file);
            database.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=0")});
            database.open();
            for (const common::SearchIndexRebuild &r : common::RebuildSearchIndexes(database))
                if (r.table == QLatin1String("ITEMMASTER")) {
                    seconds = r.milliseconds / 1000.0;
                    built = r.fragments;
                }
            database.close();
            database.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=1")});
            database.open();
            database.close();
            setTrigger(file, true);
            return QStringLiteral("%1 %2 %3 %4").arg(seconds).arg(built).arg(without).arg(QFileInfo(file).size());
        }).split(QLatin1Char(' '));
    if (made.size() != 4)
        throw std::runtime_error("the kept company's figures are unreadable: remove it from the cache folder");
    const double buildSeconds = made.at(0).toDouble();
    const qint64 fragments = made.at(1).toLongLong();
    const qint64 withoutIndex = made.at(2).toLongLong();
    const qint64 withIndex = made.at(3).toLongLong();
    std::printf("# %d items: index of %lld fragments built in %.1f s (synchronous writes off); file %.1f MB without, %.1f MB with%s\n", rows,
                fragments, buildSeconds, withoutIndex / 1048576.0, withIndex / 1048576.0,
                madeNow ? "" : " (measured when the kept company was made)");

    // --- searches typed into the list, and the statement without the index
    core::TdmModule dm;
    bench::attachModule(dm, path);
    bench::TfrmBenchItems *f = bench::ShowBenchItems(true);
    QCoreApplication::processEvents();
    auto typed = [&](const QString &text, int *shown) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i)
            times.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, text, shown));
        return bench::median(times);
    };
    // The search's statement with the index's condition made true: the
    // statement the search runs without the index.
    auto withoutIndexDirect = [&](int *found) {
        static const QRegularExpression narrowing(
            QStringLiteral("ITEMMASTER\\.SYSUNIQUEID (is null|in \\([0-9,]+\\))"));
        const QString indexed = f->qryMaster_->selectSql();
        QString plain = indexed;
        plain.replace(narrowing, QStringLiteral("1=1"));
        if (plain == indexed)
            std::printf("# (the index did not serve this search)\n");
        QVariantMap params;
        for (const QString &name : db::parseNamedParams(plain).names)
            params.insert(name, f->qryMaster_->param(name));
        Firebird::IMaster *master = Firebird::fb_get_master_interface();
        Firebird::ThrowStatusWrapper status(master->getStatus());
        Firebird::ITransaction *tra = dm.ReadTransaction->handle();
        std::vector<double> times;
        {
            bench::DirectRun run(&status, dm.IBDatabase->attachment(), tra, plain, params);
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer t;
                t.start();
                *found = run.run(tra);
                times.push_back(ms(t));
            }
        }
        status.dispose();
        return bench::median(times);
    };

    int shown = 0, found = 0;
    const double none = typed(QStringLiteral("qzx"), &shown);
    const double noneDirect = withoutIndexDirect(&found);
    std::printf("# \"qzx\": %d rows shown, %d by the statement without the index\n", shown, found);
    const double common = typed(QStringLiteral("steel bolt"), &shown);
    std::printf("# \"steel bolt\": %d rows shown first\n", shown);
    const double rarer = typed(QStringLiteral("bolt m8 marine"), &shown);
    const double rarerDirect = withoutIndexDirect(&found);
    std::printf("# \"bolt m8 marine\": %d rows shown first, %d by the statement without the index\n", shown, found);
    // 150 items saved since the index was last brought up to date: more
    // than a search leaves queued, so the first search starts bringing
    // them in, in the background, and none waits for it.
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO BEGIN "
                                   "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) VALUES ('QUEUED' || :I, "
                                   "'Queued widget ' || :I); I = I + 1; END END"),
                    {}, &t);
    });
    std::vector<double> queuedTimes;
    for (int i = 0; i < kRuns; ++i)
        queuedTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("qzx"), &shown));
    const double queuedFirst = queuedTimes.front();
    const double queuedMedian = bench::median(queuedTimes);
    common::WaitForSearchIndexMerges();
    bench::closeScreen();
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);

    // --- writes with and without the index, in turns, kWriteRounds times,
    // so that neither gets the warmer cache or the smaller table; each
    // round writes items of its own and updates 10,000 items of its own,
    // and every other round starts with the index, so that neither is
    // always the first after the switch. The ratios are the median of the
    // rounds' ratios: on a loaded machine one slow round says little.
    std::vector<double> insertsWithout, insertsWith, updatesWithout, updatesWith, insertRatios, updateRatios,
        insertCpuRatios, updateCpuRatios;
    for (int round = 0; round < kWriteRounds; ++round) {
        WriteTimes no, with;
        for (int turn = 0; turn < 2; ++turn) {
            const bool indexed = (turn == 0) == (round % 2 == 1);
            setTrigger(path, indexed);
            (indexed ? with : no) = timeWrites(path, QString::fromLatin1(indexed ? "WIX%1" : "NOIX%1").arg(round),
                                               1 + (2 * round + (indexed ? 1 : 0)) * kWrites);
        }
        setTrigger(path, true);
        std::printf("# round %d: insert %.0f / %.0f ms, update %.0f / %.0f ms (without / with the index; "
                    "processor %.0f / %.0f, %.0f / %.0f ms)\n",
                    round + 1, no.insertMs, with.insertMs, no.updateMs, with.updateMs, no.insertCpuMs,
                    with.insertCpuMs, no.updateCpuMs, with.updateCpuMs);
        insertsWithout.push_back(no.insertMs);
        insertsWith.push_back(with.insertMs);
        updatesWithout.push_back(no.updateMs);
        updatesWith.push_back(with.updateMs);
        insertRatios.push_back(with.insertMs / no.insertMs);
        updateRatios.push_back(with.updateMs / no.updateMs);
        insertCpuRatios.push_back(with.insertCpuMs / no.insertCpuMs);
        updateCpuRatios.push_back(with.updateCpuMs / no.updateCpuMs);
    }
    // What the writes left for later: a search that finds the queue grown
    // has it brought into the index in the background, 300 rows to a
    // transaction; the time of one such step, five times over (the rest
    // stays queued).
    std::vector<double> merges;
    {
        db::Database database;
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            common::MergeSearchIndexQueue(database, *common::FindSearchIndex(QStringLiteral("ITEMMASTER")),
                                          common::kSearchIndexMergeRows);
            merges.push_back(ms(clock));
        }
        database.close();
    }

    const QByteArray p = n.toLatin1();
    auto name = [&](const char *what) { return (QByteArray(what) + '_' + p).toStdString(); };
    bench::report(name("search_no_match").c_str(), none, "ms");
    bench::report(name("search_no_match_without_index").c_str(), noneDirect, "ms");
    bench::report(name("search_no_match_ratio").c_str(), noneDirect / none, "x");
    bench::report(name("search_no_match_150_queued_rows_first").c_str(), queuedFirst, "ms");
    bench::report(name("search_no_match_150_queued_rows").c_str(), queuedMedian, "ms");
    bench::report(name("search_two_common_words_first_rows").c_str(), common, "ms");
    bench::report(name("search_three_words_first_rows").c_str(), rarer, "ms");
    bench::report(name("search_three_words_without_index").c_str(), rarerDirect, "ms");
    bench::report(name("search_index_build").c_str(), buildSeconds, "s");
    bench::note(name("search_index_file_growth").c_str(), (withIndex - withoutIndex) / 1048576.0, "MB");
    bench::report(name("search_index_file_growth_ratio").c_str(), double(withIndex) / double(withoutIndex), "x");
    bench::report(name("insert_10000_items_without_index").c_str(), bench::median(insertsWithout), "ms");
    bench::report(name("insert_10000_items_with_index").c_str(), bench::median(insertsWith), "ms");
    bench::report(name("insert_10000_items_ratio").c_str(), bench::median(insertRatios), "x");
    bench::report(name("update_10000_descriptions_without_index").c_str(), bench::median(updatesWithout), "ms");
    bench::report(name("update_10000_descriptions_with_index").c_str(), bench::median(updatesWith), "ms");
    bench::report(name("update_10000_descriptions_ratio").c_str(), bench::median(updateRatios), "x");
    bench::note(name("update_10000_descriptions_ratio_worst_round").c_str(),
                *std::max_element(updateRatios.begin(), updateRatios.end()), "x");
    bench::note(name("insert_10000_items_processor_ratio").c_str(), bench::median(insertCpuRatios), "x");
    bench::note(name("update_10000_descriptions_processor_ratio").c_str(), bench::median(updateCpuRatios), "x");
    bench::report(name("search_index_merge_300_queued_rows").c_str(), bench::median(merges), "ms");
    std::fflush(stdout);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {200000, 2000000};
    for (int rows : sizes)
        if (rows >= kWrites * 2 * kWriteRounds)
            runSize(rows);
    return 0;
}
