// The sales order screen over 200,000 orders, embedded: how soon its list
// shows its first rows when the screen opens (from its open routine, as the
// menu opens it), how soon a quick search for one order number shows its
// rows against the same statement run directly over the Firebird client,
// and how long saving a new order takes (the numbering loop, the freight at
// the post, the re-read of the row).
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "sales/frmsalesorders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;

sales::TfrmSalesOrders *openOrders()
{
    sales::ShowSalesOrder(QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<sales::TfrmSalesOrders *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeOrders(sales::TfrmSalesOrders *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Orders "SO000001" … of a few customers and statuses (every 20th closed,
// every 9th a quote), a web sales type numbering automatically, and a
// shipping method whose freight is taxed.
void fill(db::Database &d)
{
    // A bulk load: the word index is made once afterwards.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger SALESHEADER_SEARCH inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)",
              "insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTTAXABLE, FREIGHTTAXCODE, FREIGHTAMOUNT, "
              "FREIGHTAMOUNTINCLUDETAX) values ('COURIER', 1, 'G15', 23, 1)",
              "insert into CUSTOMERMASTER (CUSTOMER, SHIPPINGMETHOD) values ('Harbour Marine', 'COURIER')",
              "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) values "
              "('WEB', 'Automatic', 'W', 'Open', 'Counter')"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, ORDERSTYLE, ORDERDATE, CUSTOMER) "
                        "VALUES ('SO' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'WEB', "
                        "IIF(MOD(:I, 20) = 0, 'Closed', IIF(MOD(:I, 9) = 0, 'Quote', 'Open')), 'Counter', "
                        "DATEADD(-MOD(:I, 700) DAY TO CURRENT_DATE), "
                        "DECODE(MOD(:I, 4), 0, 'Harbour Marine', 1, 'Quay Supplies', 2, 'Wharf Traders', 'Dock Co')); "
                        "I = I + 1; END END")
                        .arg(kRows),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger SALESHEADER_SEARCH active"), {}, &t);
    });
    common::RebuildSearchIndexes(d);
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/salesorders.fdb");
    bench::makeItemsCompany(path, 0);
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d orders added in %lld ms\n", kRows, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    sales::RegisterSalesOrderScreens();

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        sales::TfrmSalesOrders *f = openOrders();
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d, first %s\n", f->qryMaster_->recordCount(), kRows,
                        qPrintable(f->DBView->dataModel()->index(0, 0).data().toString()));
        closeOrders(f);
    }

    // --- the quick search for one order number
    sales::TfrmSalesOrders *f = openOrders();
    QCoreApplication::processEvents();
    std::vector<double> searchTimes;
    int rows = 0, directRows = -1;
    for (int i = 0; i < kRuns; ++i)
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("SO123457"), &rows));
    std::printf("# statement: %s\n", qPrintable(f->qryMaster_->selectSql().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    const std::vector<double> directTimes = bench::timeDirectRuns(dm, *f->qryMaster_, kRuns, &directRows);
    std::printf("# \"SO123457\": %d rows shown, directly %d\n", rows, directRows);

    // --- a new order saved: numbering, freight, the re-read
    std::vector<double> saveTimes;
    db::SqlDataSet *h = f->qryMasterEntry_;
    for (int i = 0; i < kRuns; ++i) {
        h->dropCurrentRecord();
        h->append();
        h->fieldByName(QStringLiteral("ORDERTYPE")).setValue(QStringLiteral("WEB"));
        h->fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("Harbour Marine"));
        QElapsedTimer t;
        t.start();
        f->saveDocument();
        saveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (h->state() != db::DataSetState::Browse || !h->fieldByName(QStringLiteral("ORDERNUMBER")).asString().startsWith('W'))
            std::printf("# the new order was not saved\n");
    }
    std::printf("# last saved %s, freight total %s\n", qPrintable(h->fieldByName(QStringLiteral("ORDERNUMBER")).asString()),
                qPrintable(h->fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT")).asString()));
    closeOrders(f);

    const double search = bench::median(searchTimes);
    const double direct = bench::median(directTimes);
    bench::report("salesorders_open_first_rows", bench::median(openTimes), "ms");
    bench::report("salesorders_quicksearch_order_number", search, "ms");
    bench::report("salesorders_quicksearch_direct", direct, "ms");
    bench::report("salesorders_quicksearch_ratio", search / direct, "x");
    bench::report("salesorders_save_new_order", bench::median(saveTimes), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
