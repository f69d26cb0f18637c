// The word index of the quick search on 200,000 and on 2,000,000 items,
// each beside the statement without the index in the same run:
//   - a search that finds nothing ("qzx"), typed into the items list,
//     against the same statement run directly without the index;
//   - two common words ("steel bolt") and a rarer pair ("bolt m8 marine"),
//     until the first rows show;
//   - what the index costs: the database file's growth, its rebuild, and
//     10,000 items inserted and 10,000 descriptions updated with and
//     without it, in turns, five times (each a prepared statement run per row in one
//     transaction, as a client posts them), and the time a search takes
//     to bring 300 of those writes' queued rows into the index.
//
//   search_bench [ROWS …]     (default: 200000 2000000)
//
// The 2,000,000-item company takes minutes to make and index; its build
// times are printed as "#" lines.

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
#include <cstdio>
#include <firebird/Interface.h>

namespace {

constexpr int kRuns = 7;
constexpr int kWrites = 10000;
constexpr int kWriteRounds = 5;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// 10,000 new items, then 10,000 descriptions changed, through the client:
// the time of each in ms.
std::pair<double, double> timeWrites(const QString &path, const QString &codePrefix, int firstItem)
{
    db::Database database;
    database.setDatabaseName(path);
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.open();
    double insertMs = 0, updateMs = 0;
    {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        db::Query insert(&database,
                         QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                                        "ITEMBARCODE) values (:C, :D, 'EA', 'Active', :B)"),
                         &t);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kWrites; ++i) {
            insert.setParam(QStringLiteral("C"), codePrefix + QString::number(i).rightJustified(7, QLatin1Char('0')));
            insert.setParam(QStringLiteral("D"), QStringLiteral("Brass hinge %1 mm satin finish").arg(20 + i % 80));
            insert.setParam(QStringLiteral("B"), QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0')));
            insert.execute();
        }
        t.commit();
        insertMs = ms(clock);
    }
    {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        db::Query update(&database,
                         QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = :D where ITEMCODE = :C"), &t);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kWrites; ++i) {
            update.setParam(QStringLiteral("C"),
                            QStringLiteral("ITM") + QString::number(firstItem + i).rightJustified(7, QLatin1Char('0')));
            update.setParam(QStringLiteral("D"), QStringLiteral("Steel hex screw M%1 zinc plated").arg(6 + i % 5 * 2));
            update.execute();
        }
        t.commit();
        updateMs = ms(clock);
    }
    database.close();
    return {insertMs, updateMs};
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

    // --- the company without its index, then the index built
    bench::makeItemsCompany(path, rows, false);
    const qint64 withoutIndex = QFileInfo(path).size();
    double buildSeconds = 0;
    qint64 fragments = 0;
    {
        db::Database database;
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        for (const common::SearchIndexRebuild &r : common::RebuildSearchIndexes(database))
            if (r.table == QLatin1String("ITEMMASTER")) {
                buildSeconds = r.milliseconds / 1000.0;
                fragments = r.fragments;
            }
        database.close();
    }
    setTrigger(path, true);
    const qint64 withIndex = QFileInfo(path).size();
    std::printf("# %d items: index of %lld fragments built in %.1f s; file %.1f MB without, %.1f MB with\n", rows,
                fragments, buildSeconds, withoutIndex / 1048576.0, withIndex / 1048576.0);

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
    bench::closeScreen();
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);

    // --- writes with and without the index, in turns, kWriteRounds times,
    // so that neither gets the warmer cache or the smaller table; each
    // round writes items of its own and updates 10,000 items of its own.
    // The ratios are the median of the rounds' ratios: on a loaded machine
    // one slow round says little.
    std::vector<double> insertsWithout, insertsWith, updatesWithout, updatesWith, insertRatios, updateRatios;
    for (int round = 0; round < kWriteRounds; ++round) {
        setTrigger(path, false);
        const auto [iNo, uNo] = timeWrites(path, QStringLiteral("NOIX%1").arg(round), 1 + 2 * round * kWrites);
        setTrigger(path, true);
        const auto [iWith, uWith] = timeWrites(path, QStringLiteral("WIX%1").arg(round), 1 + (2 * round + 1) * kWrites);
        std::printf("# round %d: insert %.0f / %.0f ms, update %.0f / %.0f ms (without / with the index)\n", round + 1,
                    iNo, iWith, uNo, uWith);
        insertsWithout.push_back(iNo);
        insertsWith.push_back(iWith);
        updatesWithout.push_back(uNo);
        updatesWith.push_back(uWith);
        insertRatios.push_back(iWith / iNo);
        updateRatios.push_back(uWith / uNo);
    }
    // What the writes left for later: a search that finds the queue grown
    // brings 300 of its rows into the index first; the time of that step,
    // five times over (the rest stays queued).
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
    bench::report(name("search_index_merge_300_queued_rows").c_str(), bench::median(merges), "ms");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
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
