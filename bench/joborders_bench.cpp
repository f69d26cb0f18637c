// The job order screen over 200,000 jobs, embedded: how soon its list
// shows its first rows when the screen opens from its open routine, how
// soon a quick search for one job number shows its rows against the same
// statement run directly after the same word-index lookup (the two taking
// turns), a search that finds nothing against the statement without the
// word index, the "Filtering && Sorting" load against the same statement
// fetching every row directly, opening the open screen on a number, moving
// to a job of 50 lines, and saving its header.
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
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger JOBHEADER_SEARCH active"), {}, &t);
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

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
