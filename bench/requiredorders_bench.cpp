// "Create Required Orders" over 20,000 purchase requirements of 300
// suppliers. Each figure is the median of rounds.
//   requiredorders_open_s          opening the screen until its list is
//                                  loaded
//   requiredorders_open_ratio      that, against a plain read of the same
//                                  rows into a memory table
//   requiredorders_deselect_ratio  "De-Select All Required" of 5,000 ticked
//                                  rows, against 5,000 plain updates of
//                                  LINESELECTED in one run

#include "benchsupport.h"

#include "core/maindm.h"
#include "inventory/frmrequiredorders.h"
#include "inventory/frmrequiredordersselection.h"
#include "inventory/requiredorderrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

constexpr int kRequirements = 20000;
constexpr int kSelected = 5000;
constexpr int kRounds = 3;

void fillRequirements(db::Database &Database, int Rows, int Selected)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database, QStringLiteral("delete from ORDERREQUIREMENTS"), {}, &t);
        db::execSql(Database,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO ORDERREQUIREMENTS (DEMANDFROM, DEMANDORDERTYPE, DEMANDORDERNUMBER, "
                                   "DEMANDCODETYPE, DEMANDCODE, SUPPLYFROM, SUPPLYNAME, SUPPLYORDERTYPE, DEMANDQTY, "
                                   "SUPPLYQTY, DEMANDUNIT, SUPPLYUNIT, SITENAME, REQUIREDDATE, SUPPLYORDERDATE, "
                                   "LINESELECTED, LINENUMBER) VALUES ('Order', 'Sales', 'SO' || (:I / 10), "
                                   "'Item Code', 'ITM' || LPAD(MOD(:I, 1000) + 1, 7, '0'), 'Purchasing', "
                                   "'SUP' || MOD(:I, 300), 'STD', 5, 5, 'EA', 'EA', 'SITE1', "
                                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-06-01'), "
                                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-05-25'), IIF(:I <= %2, 1, 0), :I); "
                                   "I = I + 1; END END")
                        .arg(Rows)
                        .arg(Selected),
                    {}, &t);
    });
}

double plainRead(db::Database &Database)
{
    QElapsedTimer timer;
    timer.start();
    db::MemTable table;
    db::Transaction read(&Database, db::TransactionParams::read());
    db::Query q(&Database,
                QStringLiteral("select * from ORDERREQUIREMENTS where SUPPLYFROM = 'Purchasing' order by "
                               "SUPPLYORDERDATE, REQUIREDDATE, DEMANDCODETYPE, DEMANDCODE, LINENUMBER"),
                &read);
    q.execute();
    for (const db::ColumnInfo &c : q.columns())
        table.addField(c.name, db::FieldType::VarChar, 255);
    table.open();
    while (q.next()) {
        table.append();
        for (int i = 0; i < q.columnCount(); ++i)
            table.field(i).setValue(q.value(i));
        table.post();
    }
    read.commit();
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/requiredorders.fdb");
    bench::makeItemsCompany(path, 1000, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    fillRequirements(database, kRequirements, 0);

    std::vector<double> opening, plain;
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(plainRead(database));
        db::MemTable filter;
        inventory::DefineRequiredOrdersFilter(filter);
        filter.open();
        filter.append();
        filter.fieldByName(QStringLiteral("REQFOR")).setValue(inventory::kReqForPurchases);
        filter.post();
        QElapsedTimer timer;
        timer.start();
        inventory::ShowRequiredOrdersFromSelection(filter);
        QCoreApplication::processEvents();
        opening.push_back(timer.elapsed() / 1000.0);
        delete inventory::RequiredOrdersScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::report("requiredorders_open_s", bench::median(opening), "s");
    bench::report("requiredorders_open_ratio", bench::median(opening) / bench::median(plain), "x");

    std::vector<double> deselect, updates;
    for (int round = 0; round < kRounds; ++round) {
        fillRequirements(database, kSelected, kSelected);
        {
            QElapsedTimer timer;
            timer.start();
            {
                db::Transaction t(&database);
                db::Query q(&database,
                            QStringLiteral("update ORDERREQUIREMENTS set LINESELECTED = :S where SYSUNIQUEID = :ID"),
                            &t);
                db::Query keys(&database, QStringLiteral("select SYSUNIQUEID from ORDERREQUIREMENTS"), &t);
                keys.execute();
                QList<qint64> ids;
                while (keys.next())
                    ids << keys.value(0).toLongLong();
                for (qint64 id : ids) {
                    q.setParam(QStringLiteral("S"), 0);
                    q.setParam(QStringLiteral("ID"), id);
                    q.execute();
                }
                t.rollback();
            }
            updates.push_back(timer.elapsed() / 1000.0);
        }
        db::MemTable filter;
        inventory::DefineRequiredOrdersFilter(filter);
        filter.open();
        filter.append();
        filter.fieldByName(QStringLiteral("REQFOR")).setValue(inventory::kReqForPurchases);
        filter.post();
        inventory::ShowRequiredOrdersFromSelection(filter);
        inventory::TfrmRequiredOrders *screen = inventory::RequiredOrdersScreen();
        QElapsedTimer timer;
        timer.start();
        screen->btnDeselectAll->click();
        deselect.push_back(timer.elapsed() / 1000.0);
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::report("requiredorders_deselect_ratio", bench::median(deselect) / bench::median(updates), "x");
    return 0;
}
