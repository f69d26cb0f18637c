// The sales order screen over 200,000 orders, embedded: how soon its list
// shows its first rows when the screen opens (from its open routine, as the
// menu opens it), how soon a quick search for one order number shows its
// rows against the same statement run directly over the Firebird client
// after the same word-index lookup, each run of either starting from the
// search box typed into and painted, the two taking turns, how long a
// two-word search that finds nothing takes against the statement without
// the word index, and how long saving a new order takes (the numbering loop, the freight at
// the post, the re-read of the row); and, over an order of 500 lines, a
// currency repricing loop against a plain loop, and one line added.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "sales/frmsalesorders.h"
#include "sales/linepricing.h"
#include "sales/salesorderlines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;
// A search and its direct statement take a few milliseconds each, on a
// machine whose speed moves while it runs: the median of nine pairs moves
// their ratio by several hundredths from one run to the next, more pairs
// give the same median steadily.
constexpr int kSearchRuns = 41;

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


// --- the lines: an order of 500 lines repriced after a currency change
// (time, statements per line, reopens of the lines), the same lines priced
// and posted by a plain loop over the price engine in one unit of work, and
// one line added from a typed code and quantity (defaults, price, post,
// order pricing step). The loops run on the lines dataset as the order
// screen's loops run them (sales::RunLinesLoop with the order pricing step
// after each post, its reopen deferred to the end of the loop); the screen
// itself is not opened for them.

constexpr int kLines = 500;

void fillLines(db::Database &d)
{
    // The company's order pricing asks for the lines again after every post.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter procedure GET_ORDERPRICING (PASSEDORDER VARCHAR(15), PASSEDORDERCLASS "
                                      "VARCHAR(10), PASSEDCUSTOMER VARCHAR(50), PRICEDATE TIMESTAMP) RETURNS "
                                      "(REFRESHLINES INTEGER) AS BEGIN REFRESHLINES = 1; END"),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('AUD', '$')",
              "insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) values ('AUD', 0.92, '2000-01-01')",
              "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
              "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Harbour Marine', 'RETAIL')",
              "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) values "
              "('BIG', 'Harbour Marine', 'Open', current_date)",
              "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) values "
              "('ONE', 'Harbour Marine', 'Open', current_date)",
              "update ITEMMASTER set STDSELLPRICE = 40, STANDARDCOST = 25",
              // Every line bought on demand, so the repricing runs with each
              // line's requirement kept beside it.
              "update ITEMMASTER set SOURCEDBY = 'Purchasing', SUPPLYMETHOD = 'Source on Demand', "
              "PRIMARYSUPPLIER = 'SUP1'"})
            db::execSql(d, QString::fromLatin1(sql), {}, &t);
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                   "ORDERQTY, TAXCODE, ORDERUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, "
                                   "PRICEOVERRIDE) VALUES ('BIG', :I * 10, 'Item Code', 'ITM' || LPAD(CAST(:I AS "
                                   "VARCHAR(10)), 7, '0'), 'EA', 2, 'GST', 30, 30, 30, MOD(:I, 2)); I = I + 1; END END")
                        .arg(kLines),
                    {}, &t);
    });
}

// Puts the order's lines back as fillLines stored them, outside the timing:
// each timed loop then finds the same prices and changes every line, so
// neither is measured writing prices its lines already hold.
void restoreLines(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("update SALESLINES set ORDERUNITPRICE = 30, CUSTOMERUNITPRICE = 30, "
                                   "CALCULATEDUNITPRICE = 30, STANDARDUNITPRICE = 0, DISCOUNTPERCENT = null, "
                                   "ORDERUNITTAX = 0, PRICEOVERRIDE = MOD(LINENUMBER / 10, 2) "
                                   "where ORDERNUMBER = 'BIG'"),
                    {}, &t);
    });
}

std::unique_ptr<db::SqlDataSet> linesOf(core::TdmModule &dm, const QString &order)
{
    auto ds = std::make_unique<db::SqlDataSet>(dm.IBDatabase);
    ds->setSelectSql(QStringLiteral("select * from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER"));
    ds->setParam(QStringLiteral("ORDERNUMBER"), order);
    ds->setUpdateTable(QStringLiteral("SALESLINES"));
    ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    ds->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    ds->setTransaction(dm.ReadTransaction);
    ds->setUpdateTransaction(dm.WriteTransaction);
    ds->open();
    return ds;
}

sales::OrderPricingContext pricingHeader(const QString &currency, const db::Decimal &rate)
{
    sales::OrderPricingContext h;
    h.OrderDate = QDateTime(QDate::currentDate(), QTime());
    h.Customer = QStringLiteral("Harbour Marine");
    h.CurrencyCode = currency;
    h.ExchangeRate = rate;
    return h;
}

void benchLines(const QString &path)
{
    bench::makeItemsCompany(path, kLines, false);
    bench::fillCompany(path, fillLines);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    {
        db::Transaction read(&database, db::TransactionParams::read());
        bench::note("salesorders_reprice_500_lines_requirements",
                    db::selectValue(database, QStringLiteral("select count(*) from ORDERREQUIREMENTS"), {}, &read)
                        .toDouble(),
                    "rows");
        read.commit();
    }

    std::vector<double> loopMs, plainMs, perLine, addMs;
    int reopens = 0;
    for (int run = 0; run < 3; ++run) {
        // The currency loop: every line's override cleared and priced in
        // AUD, the order pricing step after each post; a reopen it asks for
        // is done once when the loop ends.
        restoreLines(database);
        dm.ReadTransaction->commitRetaining();
        auto lines = linesOf(dm, QStringLiteral("BIG"));
        lines->fetchAll();
        bool reopenAsked = false;
        int reopened = 0;
        sales::LinesLoop loop = sales::CurrencyRepricingLoop(false);
        loop.AfterPost = [&] {
            if (items::RunOrderPricing(QStringLiteral("BIG"), QStringLiteral("Sales"), QStringLiteral("Harbour Marine"),
                                       QDateTime(QDate::currentDate(), QTime()), lines->updateTransaction()))
                reopenAsked = true;
        };
        const sales::OrderPricingContext aud = pricingHeader(run % 2 ? QString() : QStringLiteral("AUD"),
                                                      run % 2 ? db::Decimal(0) : db::Decimal(92, 2));
        const quint64 before = database.statementCounts().executed;
        QElapsedTimer t;
        t.start();
        const int posted = sales::RunLinesLoop(*lines, aud, loop);
        // The reopen the order pricing asked for, once, at the end.
        if (reopenAsked) {
            lines->refresh();
            ++reopened;
        }
        loopMs.push_back(double(t.nsecsElapsed()) / 1e6);
        perLine.push_back(double(database.statementCounts().executed - before) / double(posted));
        reopens = reopened;

        // The plain loop: the same lines, as stored before the loop above,
        // priced by the engine and written by one statement each, in one
        // unit of work.
        lines.reset();
        restoreLines(database);
        dm.ReadTransaction->commitRetaining();
        auto plainLines = linesOf(dm, QStringLiteral("BIG"));
        plainLines->fetchAll();
        t.restart();
        {
            db::UnitOfWork unit(dm.WriteTransaction);
            db::Query write(&database,
                            QStringLiteral("update SALESLINES set ORDERUNITPRICE = :P, CUSTOMERUNITPRICE = :C, "
                                           "STANDARDUNITPRICE = :S, ORDERUNITTAX = :T, PRICEOVERRIDE = 0 where "
                                           "SYSUNIQUEID = :K"),
                            dm.WriteTransaction);
            for (int i = 0; i < plainLines->recordCount(); ++i) {
                plainLines->moveTo(i);
                items::PriceLine e;
                e.CodeType = QStringLiteral("Item Code");
                e.Code = plainLines->fieldByName(QStringLiteral("LINECODE")).asString();
                e.Unit = QStringLiteral("EA");
                e.Customer = aud.Customer;
                e.PriceDate = aud.OrderDate;
                e.Quantity = db::Decimal(2);
                e.TaxCode = QStringLiteral("GST");
                e.CurrencyCode = aud.CurrencyCode;
                e.ExchangeRate = aud.ExchangeRate;
                items::PriceLineDetails(e);
                write.setParam(QStringLiteral("P"), QVariant::fromValue(e.NetUnitPrice));
                write.setParam(QStringLiteral("C"), QVariant::fromValue(e.CustomerPrice));
                write.setParam(QStringLiteral("S"), QVariant::fromValue(e.StandardPrice));
                write.setParam(QStringLiteral("T"), QVariant::fromValue(e.UnitTax));
                write.setParam(QStringLiteral("K"), plainLines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
                write.execute();
                items::RunOrderPricing(QStringLiteral("BIG"), QStringLiteral("Sales"), aud.Customer, aud.OrderDate,
                                       dm.WriteTransaction);
            }
            unit.commit();
        }
        plainMs.push_back(double(t.nsecsElapsed()) / 1e6);

        // One line added: a typed code and quantity, its defaults from the
        // item, its price, the post and the order pricing step.
        auto one = linesOf(dm, QStringLiteral("ONE"));
        t.restart();
        one->append();
        one->fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("ONE"));
        one->fieldByName(QStringLiteral("LINENUMBER")).setValue((run + 1) * 10);
        one->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
        const sales::TypedCodeCheck code =
            sales::CheckTypedLineCode(QStringLiteral("Item Code"), QStringLiteral("itm0000007"));
        one->fieldByName(QStringLiteral("LINECODE")).setValue(code.Code);
        for (const char *f : {"ITEMDESCRIPTION", "ITEMUNIT", "ANALYSISGROUP"})
            core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QLatin1String(f), code.Code,
                                     QStringLiteral("ITEMCODE"), true);
        one->fieldByName(QStringLiteral("LINEUNIT")).setValue(QStringLiteral("EA"));
        one->fieldByName(QStringLiteral("TAXCODE")).setValue(QStringLiteral("GST"));
        one->fieldByName(QStringLiteral("ORDERQTY")).setValue(QVariant::fromValue(db::Decimal(3)));
        sales::SalesLinePrice price = sales::ReadLinePrice(*one);
        sales::CalculateLinePrice(price, pricingHeader(QString(), db::Decimal(0)), sales::PriceTyped, true);
        sales::WriteLinePrice(*one, price);
        one->post();
        items::RunOrderPricing(QStringLiteral("ONE"), QStringLiteral("Sales"), QStringLiteral("Harbour Marine"),
                               QDateTime(QDate::currentDate(), QTime()));
        addMs.push_back(double(t.nsecsElapsed()) / 1e6);
        dm.ReadTransaction->commitRetaining();
    }

    const double loop = bench::median(loopMs);
    const double plain = bench::median(plainMs);
    bench::report("salesorders_reprice_500_lines_currency_ms", loop, "ms");
    bench::note("salesorders_reprice_500_lines_statements_per_line", bench::median(perLine), "statements");
    bench::note("salesorders_reprice_500_lines_reopens", double(reopens), "reopens");
    bench::report("salesorders_reprice_500_lines_vs_plain_loop", loop / plain, "x");
    bench::note("salesorders_plain_loop_500_lines_ms", plain, "ms");
    bench::report("salesorders_add_one_line_ms", bench::median(addMs), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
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
    std::vector<double> searchTimes, directTimes;
    int rows = 0, directRows = -1;
    // One search first, untimed: it gives the statement the direct runs
    // execute.
    bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("SO123457"), &rows);
    std::printf("# statement: %s\n", qPrintable(f->qryMaster_->selectSql().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    // The statement holds the keys the word index gave the search ("KEY in
    // (…)"): run alone it skips the lookup that made them, which the search
    // cannot skip to give the same rows. The direct run does the same lookup
    // first (the search's one word, every word in one column), and checks
    // that it gives the keys the statement holds.
    const common::SearchIndexDeclaration *index = common::FindSearchIndex(QStringLiteral("SALESHEADER"));
    const QString statement = f->qryMaster_->selectSql();
    bool sameKeys = true;
    const auto lookup = [&] {
        const common::SearchIndexNarrowing n = common::NarrowSearchByIndex(
            *f->qryMaster_->database(), f->qryMaster_->transaction(), *index,
            QStringLiteral("SALESHEADER.SYSUNIQUEID"), {QStringLiteral("SO123457")}, false);
        sameKeys = sameKeys && n.usable && statement.contains(n.condition);
    };
    // Each typed search starts, outside its timing, from the box focused
    // (from the grid, where the last search left the focus), filled and
    // painted; the direct runs start from that same state rather than
    // straight after one another, in caches the searches never find.
    const auto asBeforeASearch = [&] {
        f->DBView->setFocus();
        bench::typeIntoSearchBox(f->GridSearch, QStringLiteral("SO123457"));
    };
    // The two take turns, so that neither has the warmer caches or the
    // quieter moment of the machine to itself.
    for (int i = 0; i < kSearchRuns; ++i) {
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("SO123457"), &rows));
        directTimes.push_back(bench::timeDirectRuns(dm, *f->qryMaster_, 1, &directRows, lookup, asBeforeASearch).front());
    }
    if (!sameKeys)
        std::printf("# the direct lookup did not give the statement's keys\n");
    std::printf("# \"SO123457\": %d rows shown, directly %d\n", rows, directRows);

    // --- two words that no order holds: the word index answers, and the
    // statement without it finds the same (no) rows
    std::vector<double> emptyTimes;
    int noRows = -1, plainRows = -1;
    for (int i = 0; i < kRuns; ++i)
        emptyTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("walnut veneer"), &noRows));
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);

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
    bench::report("salesorders_quicksearch_no_match", bench::median(emptyTimes), "ms");
    bench::report("salesorders_quicksearch_no_match_without_index", withoutIndex, "ms");
    bench::report("salesorders_save_new_order", bench::median(saveTimes), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);

    try {
        benchLines(dir.path() + QStringLiteral("/salesorderlines.fdb"));
    } catch (const std::exception &e) {
        std::printf("# the lines failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
