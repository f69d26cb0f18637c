// "Create Required Orders" over 20,000 purchase requirements of 300
// suppliers. Each figure is the median of rounds.
//   requiredorders_open_s          opening the screen until its list is
//                                  loaded
//   requiredorders_open_ratio      that, against a plain read of the same
//                                  rows into a memory table
//   requiredorders_deselect_ratio  "De-Select All Required" of 5,000 ticked
//                                  rows, against 5,000 plain updates of
//                                  LINESELECTED in one run
//   requiredorders_generate_s      generating the purchase orders of 5,000
//                                  ticked requirements of 300 suppliers,
//                                  combined by supplier
//   requiredorders_generate_ratio  that, against the plain statements that
//                                  write the same headers, lines and
//                                  allocations and delete the same
//                                  requirements, prepared once, one commit
//                                  per order as the run makes
// A generated line costs its insert (the database adds its allocation),
// the allocation's source, the requirement's delete and two reads of the
// source tables; an order adds its number, header, tidying and folder.

#include "benchsupport.h"

#include "common/generators.h"
#include "core/maindm.h"
#include "core/progress.h"
#include "inventory/frmrequiredorders.h"
#include "inventory/frmrequiredordersselection.h"
#include "inventory/requiredordergeneration.h"
#include "inventory/requiredorderrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The open and generate parts fill all 20,000 rows, the deselect part only as many as are ticked.
// The 300 suppliers are not a constant here: they come from the MOD in the insert below.
constexpr int kRequirements = 20000;
constexpr int kSelected = 5000;
constexpr int kRounds = 3;

// Empties the table and refills it in one transaction, so that every round starts from the same
// rows. The first Selected rows are ticked. Row 301, for example, is item ITM0000302 from SUP1 for
// order SO30, required 31 days after 1 June 2026, on 2 July. The item codes wrap at 1,000, the
// number of items benchMain asks for in the test company.
void fillRequirements(db::Database &Database, int Rows, int Selected)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database, QStringLiteral("delete from ORDERREQUIREMENTS"), {}, &t);
        db::execSql(Database,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO ORDERREQUIREMENTS (DEMANDFROM, DEMANDORDERTYPE, DEMANDORDERNUMBER, "
                                   "DEMANDCODETYPE, DEMANDCODE, SUPPLYFROM, SUPPLYNAME, SUPPLYORDERTYPE, DEMANDQTY, "
                                   "SUPPLYQTY, DEMANDUNIT, SUPPLYUNIT, SITENAME, REQUIREDDATE, SUPPLYORDERDATE, "
                                   "LINESELECTED, LINENUMBER, HEADERSYSUNIQUEID) VALUES ('Order', 'Sales', 'SO' || (:I / 10), "
                                   "'Item Code', 'ITM' || LPAD(MOD(:I, 1000) + 1, 7, '0'), 'Purchasing', "
                                   "'SUP' || MOD(:I, 300), 'STD', 5, 5, 'EA', 'EA', 'SITE1', "
                                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-06-01'), "
                                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-05-25'), IIF(:I <= %2, 1, 0), :I, :I + 900000000); "
                                   "I = I + 1; END END")
                        .arg(Rows)
                        .arg(Selected),
                    {}, &t);
    });
}

// The yardstick for opening the screen: the same table read in a fixed order and copied row by row
// into memory, with no screen around it. The transaction and the building of the table are within
// the time.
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
    // The columns are known only after execute(), and the table needs all its fields before it is
    // opened. Each one is taken as text, whatever its type in the database.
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

// Works from the bottom up: allocations point to lines by their id and lines to headers by order
// number, so no step leaves rows behind that refer to deleted ones.
void clearOrders(db::Database &Database)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database, QStringLiteral("delete from PURCHASEALLOCATIONS"), {}, &t);
        db::execSql(Database, QStringLiteral("delete from PURCHASELINES"), {}, &t);
        db::execSql(Database, QStringLiteral("delete from PURCHASEHEADER"), {}, &t);
    });
}

// The orders the run makes: one per supplier (one site), its lines the
// supplier's ticked requirements.
struct PlainLine {
    // The id is the requirement's own key, used to delete it; the source is its HEADERSYSUNIQUEID,
    // which goes into the allocation. The order number is that of the demanding sales order, not
    // of the purchase order being written.
    qint64 id = 0, source = 0;
    QString code, orderNumber;
    double qty = 0;
    QDate required;
};
struct PlainOrder {
    QString supplier;
    QList<PlainLine> lines;
};

// Read ahead of the measurement, so plainStatements spends its time on writing only. With 5,000
// rows ticked over 300 suppliers the result is 300 orders: 200 of them with 17 lines and 100 with
// 16.
QList<PlainOrder> plainOrders(db::Database &Database)
{
    QList<PlainOrder> orders;
    db::Transaction read(&Database, db::TransactionParams::read());
    db::Query q(&Database,
                QStringLiteral("select SYSUNIQUEID, HEADERSYSUNIQUEID, SUPPLYNAME, DEMANDCODE, DEMANDORDERNUMBER, "
                               "SUPPLYQTY, REQUIREDDATE from ORDERREQUIREMENTS where LINESELECTED = 1 order by "
                               "SUPPLYNAME, REQUIREDDATE, DEMANDORDERNUMBER, DEMANDCODE"),
                &read);
    q.execute();
    while (q.next()) {
        const QString supplier = q.value(2).toString();
        // A new order starts whenever the supplier differs from the previous row's. This works
        // only because the query sorts by supplier first; in another order one supplier would be
        // split over several orders.
        if (orders.isEmpty() || orders.last().supplier != supplier)
            orders << PlainOrder{supplier, {}};
        orders.last().lines << PlainLine{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(3).toString(),
                                         q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDate()};
    }
    read.commit();
    return orders;
}

// Writes the orders with bare statements and returns the seconds taken. The order tables have to
// be empty on entry, as the numbers begin again at PX1 with each call.
double plainStatements(db::Database &Database, const QList<PlainOrder> &Orders)
{
    QElapsedTimer timer;
    timer.start();
    // One transaction carries all four statements, which are set up once and then run with new
    // parameters for each row.
    db::Transaction t(&Database);
    db::Query header(&Database,
                     QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, PRINTSTATUS, CREATIONSTYLE, "
                                    "DELIVERTO, ORDERDATE, REQUIREDDATE, ORDERTYPE, SUPPLIER, SITENAME) values (:N, "
                                    "'Open', 'Not Printed', 'Generated', 'Company', current_date, current_date, 'STD', "
                                    ":S, 'SITE1')"),
                     &t);
    // The fixed amounts belong to the quantity of 5 that fillRequirements writes: the tax is 5 *
    // 1.5 = 7.5 and the extended price 5 * (10 + 1.5) = 57.5. A change of that quantity has to be
    // carried over here.
    db::Query line(&Database,
                   QStringLiteral("insert into PURCHASELINES (SYSUNIQUEID, ORDERNUMBER, LINESTATUS, LINENUMBER, "
                                  "CODETYPE, LINECODE, LINEUNIT, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, "
                                  "EXTENDEDORDERPRICE, EXTENDEDORDERTAX, REQUIREDDATE, CREATIONSTYLE, PRICEOVERRIDE, "
                                  "ALLOCATIONTYPE, ALLOCATIONREFERENCE) values (:ID, :N, 'Open', :L, 'Item Code', :C, "
                                  "'EA', :Q, 10, 1.5, 57.5, 7.5, :R, 'Generated', 0, 'Sales Order', :SO)"),
                   &t);
    db::Query source(&Database,
                     QStringLiteral("update PURCHASEALLOCATIONS set SOURCESYSUNIQUEID = :S where HEADERSYSUNIQUEID = :ID"),
                     &t);
    db::Query del(&Database, QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"), &t);
    int number = 0;
    for (const PlainOrder &o : Orders) {
        const QString orderNumber = QStringLiteral("PX%1").arg(++number);
        header.setParam(QStringLiteral("N"), orderNumber);
        header.setParam(QStringLiteral("S"), o.supplier);
        header.execute();
        int lineNumber = 0;
        for (const PlainLine &l : o.lines) {
            // Drawn before the insert instead of left to the database, because the same id is
            // needed again to find the line's allocation.
            const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
            line.setParam(QStringLiteral("ID"), id);
            line.setParam(QStringLiteral("N"), orderNumber);
            // Counts up in tens within an order: 10, 20, 30.
            line.setParam(QStringLiteral("L"), lineNumber += 10);
            line.setParam(QStringLiteral("C"), l.code);
            line.setParam(QStringLiteral("Q"), l.qty);
            line.setParam(QStringLiteral("R"), l.required);
            line.setParam(QStringLiteral("SO"), l.orderNumber);
            line.execute();
            // The allocation comes into being when the line is inserted, so this update has to
            // follow line.execute(); before it there would be no row to change.
            source.setParam(QStringLiteral("S"), l.source);
            source.setParam(QStringLiteral("ID"), id);
            source.execute();
            del.setParam(QStringLiteral("ID"), l.id);
            del.execute();
        }
        // One commit per order, as the generation makes. The retaining form keeps the transaction
        // going, so the four queries stay usable for the next order.
        t.commitRetaining();
    }
    t.commit();
    return timer.elapsed() / 1000.0;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared ahead of the module, so the database file's directory is removed only after the
    // module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/requiredorders.fdb");
    bench::makeItemsCompany(path, 1000, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    // Nothing is ticked for the opening rounds; they only load the list.
    fillRequirements(database, kRequirements, 0);

    std::vector<double> opening, plain;
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(plainRead(database));
        db::MemTable filter;
        inventory::DefineRequiredOrdersFilter(filter);
        filter.open();
        filter.append();
        // Limits the screen to purchases, the rows plainRead picks with SUPPLYFROM = 'Purchasing',
        // so both sides load the same set.
        filter.fieldByName(QStringLiteral("REQFOR")).setValue(inventory::kReqForPurchases);
        filter.post();
        QElapsedTimer timer;
        timer.start();
        inventory::ShowRequiredOrdersFromSelection(filter);
        // Inside the measured time, so that work the screen has left to the event loop counts as
        // part of opening it.
        QCoreApplication::processEvents();
        opening.push_back(timer.elapsed() / 1000.0);
        // The next round has to build a new screen and not meet this one again. Objects given to
        // deleteLater() are not freed by processEvents() outside a running event loop, so those
        // deletions are sent by hand in the next statement.
        delete inventory::RequiredOrdersScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::report("requiredorders_open_s", bench::median(opening), "s");
    // A ratio of two medians, not the median of each round's ratio, so one slow round on either
    // side hardly moves it.
    bench::report("requiredorders_open_ratio", bench::median(opening) / bench::median(plain), "x");

    std::vector<double> deselect, updates;
    for (int round = 0; round < kRounds; ++round) {
        // The table holds just the 5,000 ticked rows here, so the button and the plain updates
        // change the same ones.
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
                // The keys are read to the end before the first update, so the loop never changes
                // the table it is still reading.
                QList<qint64> ids;
                while (keys.next())
                    ids << keys.value(0).toLongLong();
                for (qint64 id : ids) {
                    q.setParam(QStringLiteral("S"), 0);
                    q.setParam(QStringLiteral("ID"), id);
                    q.execute();
                }
                // Puts the ticks back. With a commit the screen opened below would find nothing
                // ticked, and the button would have nothing to do.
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
        // Only the click is measured; opening the screen has its own figure above.
        QElapsedTimer timer;
        timer.start();
        screen->btnDeselectAll->click();
        deselect.push_back(timer.elapsed() / 1000.0);
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::report("requiredorders_deselect_ratio", bench::median(deselect) / bench::median(updates), "x");

    // The requirements ask for order type STD, so the type has to be there with automatic
    // numbering before orders are generated. Matching on the type makes the statement work whether
    // or not the row already exists.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("update or insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                                   "values ('STD', 'Automatic', 'PO') matching (ORDERTYPE)"),
                    {}, &t);
    });
    std::vector<double> generating, statements;
    for (int round = 0; round < kRounds; ++round) {
        fillRequirements(database, kRequirements, kSelected);
        clearOrders(database);
        const QList<PlainOrder> orders = plainOrders(database);
        statements.push_back(plainStatements(database, orders));
        // The plain statements have deleted the ticked requirements and filled the order tables,
        // so both are set back for the generation to start from the same state.
        fillRequirements(database, kRequirements, kSelected);
        clearOrders(database);
        inventory::GenerationRun run;
        run.reqFor = inventory::kReqForPurchases;
        run.combined = true;
        db::Transaction read(&database, db::TransactionParams::read());
        // The keys are collected, and their transaction ended, before the clock starts; the run
        // gets a finished list.
        db::Query keys(&database, QStringLiteral("select SYSUNIQUEID from ORDERREQUIREMENTS where LINESELECTED = 1"),
                       &read);
        keys.execute();
        while (keys.next())
            run.selected << keys.value(0).toLongLong();
        read.commit();
        QElapsedTimer timer;
        timer.start();
        // Drawing the run's id and showing the progress are part of the measured time, as they
        // belong to what a user waits for.
        run.generatedId = inventory::DrawGeneratedId();
        core::ShowProgress(QStringLiteral("Processing..."), int(run.selected.size()), true);
        // Hands the answer of UpdateProgress back to the run.
        run.progress = [](int Done, int) { return core::UpdateProgress(Done); };
        inventory::GenerationOutcome out;
        inventory::GenerateRequiredOrders(run, out);
        core::HideProgress();
        generating.push_back(timer.elapsed() / 1000.0);
        // The ratio means something only if both sides wrote the same number of orders, 300 with
        // the data above. A difference stops the benchmark at once, before any generation figure
        // is reported.
        if (out.orders.size() != orders.size())
            qFatal("generated %d orders, the plain statements %d", int(out.orders.size()), int(orders.size()));
    }
    bench::report("requiredorders_generate_s", bench::median(generating), "s");
    bench::report("requiredorders_generate_ratio", bench::median(generating) / bench::median(statements), "x");
    return 0;
}
