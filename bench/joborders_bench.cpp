// The job order screen over 200,000 jobs, embedded: how soon its list
// shows its first rows when the screen opens from its open routine, how
// soon a quick search for one job number shows its rows against the same
// statement run directly after the same word-index lookup (the two taking
// turns), a search that finds nothing against the statement without the
// word index, the "Filtering && Sorting" load against the same statement
// fetching every row directly, opening the open screen on a number, moving
// to a job of 50 lines, and saving its header; then a job of 2,000 lines
// repriced after a price-level change against a plain loop pricing the same
// lines through the engine (once over the lines the screen priced, once over
// the same lines on a second job, from the prices the screen started from),
// and one line added to it.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;
constexpr int kSearchRuns = 41;
constexpr int kLoadRuns = 3;
constexpr int kPricedLines = 2000;
constexpr const char *kPricedJob = "J900001";
// The same lines on a job the screen never touches: the plain loop over
// them starts from the prices the screen started from.
constexpr const char *kPlainJob = "J900002";

int jobValueRuns(db::Database &d)
{
    return db::selectValue(d, QStringLiteral("select rdb$get_context('USER_SESSION', 'TVN_JOBVALUES_RUNS') "
                                             "from rdb$database"))
        .toInt();
}

// The same lines priced without the screen: one read of the lines, the
// engine and the tax matrix per line, one UPDATE per line in one
// transaction, the job held meanwhile and recalculated once.
double plainRepricing(db::Database &d, const QString &Job)
{
    QElapsedTimer t;
    t.start();
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        db::execSql(d, QStringLiteral("insert into BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) "
                                      "values ('Job', :N)"),
                    {{QStringLiteral("N"), Job}}, &tr);
        struct Line {
            qint64 key;
            QString code, unit;
            db::Decimal qty, price, customer, discount;
        };
        std::vector<Line> lines;
        {
            db::Query q(&d, QStringLiteral("select SYSUNIQUEID, LINECODE, LINEUNIT, ORDERQTY, ORDERUNITPRICE, "
                                           "CUSTOMERUNITPRICE, DISCOUNTPERCENT from JOBLINES where ORDERNUMBER = :N"),
                        &tr);
            q.setParam(QStringLiteral("N"), Job);
            q.execute();
            while (q.next())
                lines.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                 db::Decimal::parse(q.value(3).toString()), db::Decimal::parse(q.value(4).toString()),
                                 db::Decimal::parse(q.value(5).toString()), db::Decimal::parse(q.value(6).toString())});
            q.close();
        }
        db::Query update(&d,
                         QStringLiteral("update JOBLINES set TAXCODE = :TAX, STANDARDUNITPRICE = :S, "
                                        "CUSTOMERUNITPRICE = :C, CALCULATEDUNITPRICE = :C, DISCOUNTPERCENT = :D, "
                                        "ORDERUNITPRICE = :P, ORDERUNITTAX = :T where SYSUNIQUEID = :K"),
                         &tr);
        for (const Line &l : lines) {
            QString tax;
            items::GetTaxCodeFromMatrix(QStringLiteral("Harbour Marine"), l.code, 0, items::CustomerParty, QString(),
                                        QStringLiteral("LOCAL"), tax);
            items::PriceLine e;
            e.CodeType = QStringLiteral("Item Code");
            e.PriceDate = QDateTime(QDate::currentDate(), QTime());
            e.Customer = QStringLiteral("Harbour Marine");
            e.Code = l.code;
            e.Unit = l.unit;
            e.Quantity = l.qty;
            e.TaxCode = tax;
            e.OverridePriceLevels = true;
            e.OrderPriceLevel = QStringLiteral("TRADE");
            e.StandardPrice = l.price;
            e.CustomerPrice = l.customer;
            e.DiscountPercent = l.discount;
            e.NetUnitPrice = l.price;
            items::PriceLineDetails(e);
            update.setParam(QStringLiteral("TAX"), tax);
            update.setParam(QStringLiteral("S"), QVariant::fromValue(e.StandardPrice));
            update.setParam(QStringLiteral("C"), QVariant::fromValue(e.CustomerPrice));
            update.setParam(QStringLiteral("D"), QVariant::fromValue(e.DiscountPercent));
            update.setParam(QStringLiteral("P"), QVariant::fromValue(e.NetUnitPrice));
            update.setParam(QStringLiteral("T"), QVariant::fromValue(e.UnitTax));
            update.setParam(QStringLiteral("K"), l.key);
            update.execute();
        }
        db::execSql(d, QStringLiteral("delete from BLOCKORDERRECALCULATE where ORDERNUMBER = :N"),
                    {{QStringLiteral("N"), Job}}, &tr);
        db::execSql(d, QStringLiteral("execute procedure JOBVALUES_RECALCULATE(:N)"),
                    {{QStringLiteral("N"), Job}}, &tr);
    });
    return double(t.nsecsElapsed()) / 1e6;
}

// A job of item lines at their standard price, held while its lines are
// written and recalculated once.
const QString kPricedJobFill = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
    "INSERT INTO JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, JOBSTYLE, ORDERDATE, CUSTOMER, "
    "TAXGROUP, OVERRIDEPRICELEVELS, ORDERDESCRIPTION, SYSUNIQUEID) VALUES ('%1', 'SERVICE', "
    "'Open', 'Customer', CURRENT_DATE, 'Harbour Marine', 'LOCAL', 1, 'Fit out', "
    "GEN_ID(SYSUNIQUEID, 1)); "
    "INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES, SYSUNIQUEID) "
    "VALUES ('%1', 'MAIN', 10, 'Multiple Job Lines can be linked to this Task', "
    "GEN_ID(SYSUNIQUEID, 1)); "
    "INSERT INTO BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) VALUES ('Job', '%1'); "
    "WHILE (I <= %2) DO BEGIN INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, "
    "TASKSEQUENCE, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, TAXCODE, ORDERQTY, "
    "STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, ORDERUNITPRICE, ORDERUNITTAX, "
    "SYSUNIQUEID) VALUES ('%1', :I * 10, 'MAIN', 10, 'Item Code', 'BOLT', 'Hex bolt', 'EA', "
    "'GST', 1, 10, 10, 10, 10, 1.5, GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END "
    "DELETE FROM BLOCKORDERRECALCULATE WHERE ORDERNUMBER = '%1'; "
    "EXECUTE PROCEDURE JOBVALUES_RECALCULATE('%1'); END");

jobs::TfrmJobOrders *openJobs()
{
    jobs::ShowJobOrders(QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<jobs::TfrmJobOrders *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeJobs(jobs::TfrmJobOrders *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Jobs "J000001" … of a few customers and statuses (every 20th closed,
// every 9th a quote), and one job of 50 lines.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger JOBHEADER_SEARCH inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')",
              "insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) values "
              "('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, JOBSTYLE, ORDERDATE, CUSTOMER, "
                        "ORDERDESCRIPTION, SYSUNIQUEID) VALUES ('J' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'SERVICE', "
                        "IIF(MOD(:I, 20) = 0, 'Closed', IIF(MOD(:I, 9) = 0, 'Quote', 'Open')), 'Customer', "
                        "DATEADD(-MOD(:I, 700) DAY TO CURRENT_DATE), "
                        "DECODE(MOD(:I, 4), 0, 'Harbour Marine', 1, 'Quay Supplies', 2, 'Wharf Traders', 'Dock Co'), "
                        "'Service visit', GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                        .arg(kRows),
                    {}, &t);
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                        "INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKTOJOBLINES, SYSUNIQUEID) VALUES ('J000050', "
                        "'WORK', 'Multiple Job Lines can be linked to this Task', GEN_ID(SYSUNIQUEID, 1)); "
                        "WHILE (I <= 50) DO BEGIN INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, "
                        "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, EXTENDEDNETTPRICE, "
                        "SYSUNIQUEID) VALUES ('J000050', :I * 10, 'WORK', 'Descriptor Code', 'INSTALL', 'Labour', 'HR', "
                        "1, 85, 85, GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END"),
                    {}, &t);
    });
    // A job of 2,000 item lines at their standard price, over a level that
    // prices the item at its cost of 5 plus 3.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'",
              "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
              "values ('LOCAL', 'GOODS', 'GST', '2000-01-01')",
              "update CUSTOMERMASTER set TAXGROUP = 'LOCAL' where CUSTOMER = 'Harbour Marine'",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST, TAXGROUP) "
              "values ('BOLT', 'Hex bolt', 'EA', 10, 5, 'GOODS')",
              "insert into PRICELEVELS (PRICELEVEL) values ('TRADE')",
              "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
              "values ('BOLT', 'TRADE', 'Std Cost + ($Value)', 3)"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        db::execSql(d, kPricedJobFill.arg(QLatin1String(kPricedJob)).arg(kPricedLines), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, kPricedJobFill.arg(QLatin1String(kPlainJob)).arg(kPricedLines), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger JOBHEADER_SEARCH active"), {}, &t);
    });
    common::RebuildSearchIndexes(d);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/joborders.fdb");
    bench::makeItemsCompany(path, 0);
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d jobs added in %lld ms\n", kRows, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    jobs::RegisterJobScreens();

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        jobs::TfrmJobOrders *f = openJobs();
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kRows);
        closeJobs(f);
    }

    // --- the quick search for one job number
    jobs::TfrmJobOrders *f = openJobs();
    QCoreApplication::processEvents();
    std::vector<double> searchTimes, directTimes;
    int rows = 0, directRows = -1;
    const QString number = QStringLiteral("J123457");
    bench::timeTypedSearch(f->GridSearch, f->DBView, number, &rows);
    const common::SearchIndexDeclaration *index = common::FindSearchIndex(QStringLiteral("JOBHEADER"));
    const QString statement = f->qryMaster_->selectSql();
    bool sameKeys = true;
    const auto lookup = [&] {
        const common::SearchIndexNarrowing n =
            common::NarrowSearchByIndex(*f->qryMaster_->database(), f->qryMaster_->transaction(), *index,
                                        QStringLiteral("JOBHEADER.SYSUNIQUEID"), {number}, false);
        sameKeys = sameKeys && n.usable && statement.contains(n.condition);
    };
    const auto asBeforeASearch = [&] {
        f->DBView->setFocus();
        bench::typeIntoSearchBox(f->GridSearch, number);
    };
    for (int i = 0; i < kSearchRuns; ++i) {
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, number, &rows));
        directTimes.push_back(bench::timeDirectRuns(dm, *f->qryMaster_, 1, &directRows, lookup, asBeforeASearch).front());
    }
    if (!sameKeys)
        std::printf("# the direct lookup did not give the statement's keys\n");
    std::printf("# \"%s\": %d rows shown, directly %d\n", qPrintable(number), rows, directRows);

    // --- two words no job holds, against the statement without the index
    std::vector<double> emptyTimes;
    int noRows = -1, plainRows = -1;
    for (int i = 0; i < kRuns; ++i)
        emptyTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("walnut veneer"), &noRows));
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);

    // --- "Filtering && Sorting": every row of the list, against the same
    // statement fetching every row directly
    bench::typeIntoSearchBox(f->GridSearch, QString());
    f->searchList();
    QCoreApplication::processEvents();
    std::vector<double> loadTimes, loadDirect;
    int loaded = 0, loadedDirect = 0;
    for (int i = 0; i < kLoadRuns; ++i) {
        f->cbxFilter->setChecked(false);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f->cbxFilter->setChecked(true);
        QCoreApplication::processEvents();
        loadTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        loaded = f->qryMaster_->recordCount();
        loadDirect.push_back(bench::timeDirectRuns(dm, *f->qryMaster_, 1, &loadedDirect).front());
    }
    std::printf("# filtering and sorting: %d rows loaded, directly %d\n", loaded, loadedDirect);
    f->cbxFilter->setChecked(false);
    QCoreApplication::processEvents();

    // --- the open screen on a number, without fetching every row
    std::vector<double> gotoTimes;
    for (int i = 0; i < kRuns; ++i) {
        f->pcMaster->setCurrentWidget(f->tsList);
        f->chbxListStatus->setChecked(false);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        jobs::ShowJobOrders(i % 2 ? QStringLiteral("J000007") : QStringLiteral("J199993"));
        QCoreApplication::processEvents();
        gotoTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("# opened on %s, %d rows read\n",
                qPrintable(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString()),
                f->qryMaster_->recordCount());

    // --- moving to a job of 50 lines: the header, its rules and its lines
    std::vector<double> moveTimes, saveTimes;
    for (int i = 0; i < kRuns; ++i) {
        f->pcMaster->setCurrentWidget(f->tsList);
        jobs::ShowJobOrders(QStringLiteral("J000007"));
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        jobs::ShowJobOrders(QStringLiteral("J000050"));
        f->readLines();
        QCoreApplication::processEvents();
        moveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (f->qryDetailLines_->recordCount() != 50)
            std::printf("# %d lines read\n", f->qryDetailLines_->recordCount());

        // --- a header save
        db::SqlDataSet *h = f->qryMasterEntry_;
        h->edit();
        h->fieldByName(QStringLiteral("ORDERDESCRIPTION")).setValue(QStringLiteral("Service visit %1").arg(i));
        t.restart();
        f->saveDocument();
        saveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (h->isEditing())
            std::printf("# the header was not saved\n");
    }

    // --- a job of 2,000 lines repriced after a price-level change, against
    // the plain loop over the same lines
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    f->pcMaster->setCurrentWidget(f->tsList);
    jobs::ShowJobOrders(QLatin1String(kPricedJob));
    f->pcMaster->setCurrentWidget(f->tsLines);
    f->readLines();
    QCoreApplication::processEvents();
    int reopens = 0;
    const auto opened = f->qryDetailLines_->afterOpen;
    f->qryDetailLines_->afterOpen = [&reopens, opened](db::DataSet &ds) {
        ++reopens;
        if (opened)
            opened(ds);
    };
    db::Database &company = *dm.IBDatabase;
    const quint64 statementsBefore = company.statementCounts().executed;
    const int runsBefore = jobValueRuns(company);
    QElapsedTimer repriced;
    repriced.start();
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("TRADE"));
    QCoreApplication::processEvents();
    const double repricing = double(repriced.nsecsElapsed()) / 1e6;
    const double statementsPerLine =
        double(company.statementCounts().executed - statementsBefore) / double(kPricedLines);
    const int recalculations = jobValueRuns(company) - runsBefore;
    // The line added below reads its lines again itself.
    const int repriceReopens = reopens;
    const QString pricedTo = db::variantText(
        db::selectValue(company, QStringLiteral("select list(distinct ORDERUNITPRICE) from JOBLINES where "
                                                "ORDERNUMBER = :N"),
                        {{QStringLiteral("N"), QLatin1String(kPricedJob)}}));
    std::printf("# %d lines repriced to %s\n", kPricedLines, qPrintable(pricedTo));
    const double plain = plainRepricing(company, QLatin1String(kPricedJob));
    const double plainSameStart = plainRepricing(company, QLatin1String(kPlainJob));

    // --- one more line: a code and a quantity typed, its defaults, cost,
    // price, post and the order pricing
    QElapsedTimer added;
    added.start();
    f->acAdd->trigger();
    db::SqlDataSet &l = *f->qryDetailLines_;
    l.fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("BOLT"));
    l.fieldByName(QStringLiteral("ORDERQTY")).setValue(3);
    f->acSave->trigger();
    QCoreApplication::processEvents();
    const double addLine = double(added.nsecsElapsed()) / 1e6;
    if (l.isEditing())
        std::printf("# the added line was not saved\n");
    closeJobs(f);

    const double search = bench::median(searchTimes);
    const double direct = bench::median(directTimes);
    const double load = bench::median(loadTimes);
    const double loadPlain = bench::median(loadDirect);
    bench::report("joborders_open_first_rows", bench::median(openTimes), "ms");
    bench::report("joborders_quicksearch_order_number", search, "ms");
    bench::report("joborders_quicksearch_direct", direct, "ms");
    bench::report("joborders_quicksearch_ratio", search / direct, "x");
    bench::report("joborders_quicksearch_no_match", bench::median(emptyTimes), "ms");
    bench::report("joborders_quicksearch_no_match_without_index", withoutIndex, "ms");
    bench::report("joborders_quicksearch_no_match_ratio", bench::median(emptyTimes) / withoutIndex, "x");
    bench::report("joborders_filtering_sorting_load", load, "ms");
    bench::report("joborders_filtering_sorting_direct", loadPlain, "ms");
    bench::report("joborders_filtering_sorting_ratio", load / loadPlain, "x");
    bench::report("joborders_show_on_number", bench::median(gotoTimes), "ms");
    bench::report("joborders_move_to_50_lines", bench::median(moveTimes), "ms");
    bench::report("joborders_save_header", bench::median(saveTimes), "ms");
    bench::report("joblines_reprice_2000", repricing, "ms");
    bench::report("joblines_reprice_2000_plain", plain, "ms");
    bench::report("joblines_reprice_ratio", repricing / plain, "x");
    // The loop above runs over lines the screen has priced already: no
    // price changes, no amounts moved. The same loop over lines at the
    // screen's starting prices writes what the screen writes.
    bench::report("joblines_reprice_2000_plain_same_start", plainSameStart, "ms");
    bench::report("joblines_reprice_ratio_same_start", repricing / plainSameStart, "x");
    bench::report("joblines_reprice_statements_per_line", statementsPerLine, "statements");
    bench::report("joblines_reprice_job_recalculations", recalculations, "runs");
    bench::report("joblines_reprice_reopens", repriceReopens, "reopens");
    bench::report("joblines_add_line", addLine, "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
