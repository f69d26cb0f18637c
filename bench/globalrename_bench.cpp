// A global rename of one item code that 100,000 rows of three tables refer
// to: the rename through the database procedures (lock, change, release)
// against the same updates of every referring column sent from here as
// bound statements in one transaction. The two take turns renaming the
// code back and forth; each time is the best of a few rounds. Each run
// also pays for cleaning up the record versions the run before it left,
// so the plain loop goes first in every round and both pay alike.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "setup/customisation/globalchange.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;

// The referring columns as the shipped rows name them.
QList<QPair<QString, QString>> referringColumns(db::Database &database)
{
    QList<QPair<QString, QString>> columns{{QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE")}};
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database,
                QStringLiteral("select distinct trim(BASETABLENAME), trim(BASEFIELDNAME) from SYSTEMLOOKUPFIELDS "
                               "where LOOKUPTABLENAME='ITEMMASTER' and LOOKUPFIELDNAME='ITEMCODE'"),
                &read);
    q.execute();
    while (q.next())
        columns << qMakePair(q.value(0).toString(), q.value(1).toString());
    read.commit();
    return columns;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/globalrename.fdb");
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // 40,000 price rows, 30,000 cost history rows and 30,000 bar codes of one item.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("execute block as declare i integer = 0; begin "
                                   "while (i < 40000) do begin "
                                   "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL) values ('ITM0000001', 'L' || :i); "
                                   "i = i + 1; end "
                                   "i = 0; while (i < 30000) do begin "
                                   "insert into ITEMCOSTHISTORY (ITEMCODE, COSTTYPE) values ('ITM0000001', 'Last Cost'); "
                                   "insert into ITEMBARCODES (ITEMCODE, ITEMBARCODE) values ('ITM0000001', 'BC' || :i); "
                                   "i = i + 1; end end"),
                    {}, &t);
    });
    const QList<QPair<QString, QString>> columns = referringColumns(database);

    QString current = QStringLiteral("ITM0000001");
    auto next = [&] { return current == QLatin1String("ITM0000001") ? QStringLiteral("RENAMED01") : QStringLiteral("ITM0000001"); };
    std::vector<double> procedure, plain;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        db::runInOwnTransaction(database, [&](db::Transaction &tr) {
            for (const auto &[table, field] : columns)
                db::execSql(database,
                            QStringLiteral("update \"%1\" set \"%2\" = :NEWVALUE where \"%2\" = :OLDVALUE").arg(table, field),
                            {{QStringLiteral("NEWVALUE"), next()}, {QStringLiteral("OLDVALUE"), current}}, &tr);
        });
        plain.push_back(double(t.nsecsElapsed()) / 1e9);
        current = next();

        t.restart();
        setup::RunGlobalChange(setup::GlobalChangeKind::Rename, QStringLiteral("ITEMMASTER"), current, next());
        procedure.push_back(double(t.nsecsElapsed()) / 1e9);
        current = next();
    }
    const double best = *std::min_element(procedure.begin(), procedure.end());
    const double bestPlain = *std::min_element(plain.begin(), plain.end());
    bench::report("globalrename_procedure", best, "s");
    bench::report("globalrename_plain_loop", bestPlain, "s");
    bench::report("globalrename_ratio", best / bestPlain, "x");
    return 0;
}
