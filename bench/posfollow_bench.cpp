// "POS Deliveries" over a company of 20,000 sales with 200,000 lines,
// embedded: how soon the screen, opened through its open routine (the
// screen's preparation, the list set-up with the user's layout), shows the
// first page of its list: the lines still to deliver, by the date wanted.
// Of the lines a fifth are to be delivered and a tenth collected, the rest
// handed over at the counter; four in five deliveries are done already.
// The median of several openings, beside the list's statement for its
// first page run directly over the client.
//
//     posfollow_bench          embedded

#include "benchsupport.h"

#include "buildpaths.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/dbgrid.h"
#include "pos/frmposfollowups.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <firebird/Interface.h>

namespace {

constexpr int kSales = 20000;
constexpr int kLinesPerSale = 10;
constexpr int kRuns = 9;
constexpr int kPage = 50;

void makeSalesFile(const QString &Path)
{
    db::createDatabaseFromSchema(Path, buildpaths::schemaDir(), {}, {}, false);
    db::Database fill;
    fill.setDatabaseName(Path);
    fill.setParams({QStringLiteral("user_name=SYSDBA")});
    fill.open();
    // The rows go in as they stand: the line triggers keep totals the
    // list does not read.
    bench::setTableTriggers(fill, QStringLiteral("POSLINES"), false);
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE S INTEGER = 1; DECLARE L INTEGER; DECLARE N INTEGER; "
                        "DECLARE M VARCHAR(10); BEGIN WHILE (S <= %1) DO BEGIN "
                        "INSERT INTO POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, SALESMODE, COMPANYSITE, "
                        "BILLINGCUSTOMER, DELIVERYCUSTOMER, DELIVERYADDRESS1, DELIVERYCITY, INVOICENUMBER) VALUES ("
                        "LPAD(CAST(:S AS VARCHAR(10)), 7, '0'), DATEADD(-MOD(:S, 365) DAY TO DATE '2026-12-31'), "
                        "'Invoiced', 'Retail', 'Head Office', 'Customer ' || MOD(:S, 997), 'Customer ' || MOD(:S, 997), "
                        "MOD(:S, 300) || ' Harbour Road', 'Port', 'I' || :S); "
                        "L = 1; WHILE (L <= %2) DO BEGIN N = (:S - 1) * %2 + :L; "
                        "M = CASE WHEN MOD(:N, 10) < 2 THEN 'Deliver' WHEN MOD(:N, 10) = 2 THEN 'Pickup' "
                        "ELSE 'Counter' END; "
                        "INSERT INTO POSLINES (SALENUMBER, LINENUMBER, LINECODE, LINEDESCRIPTION, ORDERQTY, LINEUNIT, "
                        "DELIVERYMODE, FIRSTDATE, LINEFINISHED) VALUES (LPAD(CAST(:S AS VARCHAR(10)), 7, '0'), :L * 10, "
                        "'ITM' || LPAD(CAST(MOD(:N, 10000) AS VARCHAR(10)), 7, '0'), 'Item ' || MOD(:N, 10000), "
                        "1 + MOD(:N, 5), 'EA', :M, DATEADD(MOD(:N, 400) DAY TO DATE '2026-06-01'), "
                        "IIF(:M = 'Counter' OR MOD(:N / 10, 5) <> 0, 1, 0)); "
                        "L = L + 1; END S = S + 1; END END")
                        .arg(kSales)
                        .arg(kLinesPerSale),
                    {}, &t);
    });
    bench::setTableTriggers(fill, QStringLiteral("POSLINES"), true);
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill, QStringLiteral("SET STATISTICS INDEX POSLINES_FOLLOWUP"), {}, &t);
    });
    fill.close();
}

void closeScreen(QWidget *f)
{
    f->close();
    delete f;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/posfollow.fdb");
    bench::cachedCompany(path, QStringLiteral("pos-followups-%1-lines").arg(kSales * kLinesPerSale), makeSalesFile);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    std::vector<double> times;
    QString sql;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        pos::ShowPOSDeliveries();
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        pos::TfrmPOSDeliveries *f = pos::frmPOSDeliveries();
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0) {
            std::printf("# first row: sale %s wanted %s; %d rows read\n",
                        qPrintable(f->qryMaster_->fieldByName(QStringLiteral("SALENUMBER")).asString()),
                        qPrintable(f->qryMaster_->fieldByName(QStringLiteral("LINEFIRSTDATE")).asString()),
                        f->qryMaster_->recordCount());
            sql = f->qryMaster_->selectSql();
        }
        times.push_back(ms);
        closeScreen(f);
    }
    bench::report("pos_deliveries_first_page", bench::median(times), "ms");

    // The box ticked: the finished deliveries join the list, which the
    // index no longer gives in its order.
    {
        pos::ShowPOSDeliveries();
        QCoreApplication::processEvents();
        pos::TfrmPOSDeliveries *f = pos::frmPOSDeliveries();
        std::vector<double> ticked;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            f->chbxListStatus->setChecked(i % 2 == 0);
            QCoreApplication::processEvents();
            if (i % 2 == 0)
                ticked.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("# with \"Include Finished Deliveries\" ticked, the first page in %.1f ms\n", bench::median(ticked));
        closeScreen(f);
    }

    // The list's statement for one page, prepared once and run directly.
    {
        const QString page = QStringLiteral("%1 rows 1 to %2").arg(sql).arg(kPage);
        Firebird::IMaster *master = Firebird::fb_get_master_interface();
        Firebird::ThrowStatusWrapper st(master->getStatus());
        Firebird::ITransaction *tra = dm.ReadTransaction->handle();
        bench::DirectRun run(&st, dm.IBDatabase->attachment(), tra, page, {});
        std::vector<double> direct;
        int rows = 0;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            rows = run.run(tra);
            direct.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("# the list's statement for its first %d rows, run directly: %.2f ms (%d rows)\n", kPage,
                    bench::median(direct), rows);
    }
    dm.ReadTransaction->commit();
    return 0;
}
