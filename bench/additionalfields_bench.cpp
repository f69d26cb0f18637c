// Clearing the values of a deleted additional field of "Items" on a company
// of 200,000 items, every one holding a value, beside the plain update of a
// column of the same kind in the same run: the clear skips the item
// master's rule trigger in its own transaction, so it should cost no more
// than the update. Each figure is the median of three runs, the two taking
// turns, each on a column of its own filled beforehand (ADDITIONALFIELD_1
// to _6, all in one pass). The company file's synchronous writes are off
// for the run, so that the figures are the engine's work and not the
// shared disk's flushes. Before each timed statement the old row versions
// the one before it left are collected (a full read of the table), so that
// each figure is its own statement's work and not the clean-up of the last.
// Then a second attachment's update proves the rule trigger still runs for
// other connections (1 when it did). Last, the floor: the same update with
// every trigger and non-unique index of the item master off, which is what
// the engine spends rewriting 200,000 rows of the item master's width
// whatever the program does.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/additionalfields.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kItems = 200000;
constexpr int kRuns = 3;

QString column(int n)
{
    return QStringLiteral("ADDITIONALFIELD_%1").arg(n);
}

void fillColumns(db::Database &database)
{
    QStringList sets;
    for (int n = 1; n <= 2 * kRuns; ++n)
        sets << column(n) + QStringLiteral(" = 'Grade A'");
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update ITEMMASTER set ") + sets.join(QStringLiteral(", ")), {}, &t);
    });
}

// A full read in a transaction of its own collects the row versions that no
// transaction needs any more.
void collectGarbage(db::Database &database)
{
    db::Transaction read(&database, db::TransactionParams::read());
    db::selectValue(database, QStringLiteral("select count(*) from ITEMMASTER"), {}, &read);
    read.commit();
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/additionalfields.fdb");
    bench::makeItemsCompany(path, kItems);
    {
        db::Database owner;
        owner.setDatabaseName(path);
        owner.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=0")});
        owner.open();
        owner.close();
    }
    std::fflush(stdout);

    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    QElapsedTimer filled;
    filled.start();
    fillColumns(database);
    std::printf("# %d columns filled in %lld ms\n", 2 * kRuns, filled.elapsed());
    collectGarbage(database);
    std::fflush(stdout);
    std::vector<double> clears, updates;
    for (int run = 0; run < kRuns; ++run)
        for (int v = 0; v < 2; ++v) {
            const bool clear = (run + v) % 2 == 0;
            const QString name = column(2 * run + v + 1);
            QElapsedTimer t;
            t.start();
            if (clear)
                documents::ClearAdditionalFieldValues(QStringLiteral("Items"), name);
            else
                db::runInOwnTransaction(database, [&](db::Transaction &tr) {
                    db::execSql(database, QStringLiteral("update ITEMMASTER set ") + name + QStringLiteral(" = null"),
                                {}, &tr);
                });
            (clear ? clears : updates).push_back(double(t.elapsed()));
            collectGarbage(database);
        }
    if (db::selectValue(database, QStringLiteral("select count(*) from ITEMMASTER where ADDITIONALFIELD_1 is not null "
                                                 "or ADDITIONALFIELD_2 is not null"))
            .toInt()
        != 0)
        std::printf("# values were left after the clear\n");

    // Another attachment's write runs the rules: a flag left null becomes 0.
    db::Database other;
    other.setDatabaseName(path);
    other.setParams({QStringLiteral("user_name=SYSDBA")});
    other.open();
    db::runInOwnTransaction(other, [&](db::Transaction &t) {
        db::execSql(other, QStringLiteral("update ITEMMASTER set EXCLUDEFROMWEB = null where ITEMCODE = 'ITM0000001'"),
                    {}, &t);
    });
    db::Transaction read(&other, db::TransactionParams::read());
    const bool fired = db::selectValue(other, QStringLiteral("select EXCLUDEFROMWEB from ITEMMASTER "
                                                             "where ITEMCODE = 'ITM0000001'"),
                                       {}, &read)
                           .toInt()
        == 0;
    read.commit();
    other.close();

    // The floor, on a column filled again: no trigger, and no index but the
    // unique ones (the keys a write must always keep).
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update ITEMMASTER set ") + column(1) + QStringLiteral(" = 'Grade A'"), {},
                    &t);
    });
    collectGarbage(database);
    const QStringList off = {QStringLiteral("TRIGGER ITEMMASTER_RULES"), QStringLiteral("TRIGGER ITEMMASTER_BIU"),
                             QStringLiteral("TRIGGER ITEMMASTER_SEARCH")};
    QStringList switchedOff = off;
    {
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query indexes(&database,
                          QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME = "
                                         "'ITEMMASTER' and coalesce(RDB$UNIQUE_FLAG, 0) = 0 and "
                                         "RDB$INDEX_NAME not starting with 'RDB$'"),
                          &read);
        indexes.execute();
        while (indexes.next())
            switchedOff << QStringLiteral("INDEX ") + indexes.value(0).toString();
        indexes.close();
        read.commit();
    }
    for (const QString &object : std::as_const(switchedOff))
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("ALTER ") + object + QStringLiteral(" INACTIVE"), {}, &t);
        });
    QElapsedTimer bare;
    bare.start();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update ITEMMASTER set ") + column(1) + QStringLiteral(" = null"), {}, &t);
    });
    const double floor = double(bare.elapsed());

    std::printf("# %d items\n", kItems);
    const double clear = bench::median(clears), update = bench::median(updates);
    bench::report("clear_additional_field_200000_items", clear / 1000.0, "s");
    bench::report("plain_update_200000_items", update / 1000.0, "s");
    bench::report("clear_additional_field_ratio", clear / update, "x");
    bench::report("other_connection_rules_fired", fired ? 1 : 0, "flag");
    bench::report("engine_rewrite_floor_200000_items", floor / 1000.0, "s");
    dm.IBDatabase->close();
    return 0;
}
