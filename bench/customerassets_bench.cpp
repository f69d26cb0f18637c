// The customer asset statements on an embedded company of 100,000 assets of
// 20,000 customers and 200,000 jobs booked against them: the first page of
// the asset list (in-active ones left out, in name order), the first rows
// of a search by name and the assets of one customer; and what the
// "Planning && History" page of an asset with 300 planned services and 200
// jobs reads (its planned services, servicing rules, warranties,
// equipment, maintenance and its job history through RETURN_JOBSFORASSET)
// against the plain selects of the same rows in the same run. Each figure
// is the median of several runs.
//
//     customerassets_bench     embedded

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>

#include <stdexcept>

namespace {

constexpr int kAssets = 100000;
constexpr int kCustomers = 20000;
constexpr int kJobs = 200000;
constexpr int kBusyServices = 300;
constexpr int kBusyJobs = 200;
constexpr int kRuns = 9;
const char *const kBusyAsset = "ASSET-050000";

void exec(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// Assets "ASSET-000001" … of customers "Customer 00001" …, every 50th
// in-active, each with a reading; jobs spread over the assets (the busy
// asset's 200 among them) and the busy asset's 300 planned services.
void fill(db::Database &d)
{
    exec(d, QStringLiteral("execute block as declare i integer = 1; declare a varchar(90); begin "
                           "while (i <= %1) do begin "
                           "  a = 'ASSET-' || lpad(cast(:i as varchar(10)), 6, '0'); "
                           "  insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS, "
                           "    CUSTASSETDESCRIPTION, CUSTASSETTYPE, CUSTASSETNUMBER, PRIMARYREADINGNAME) values (:a, "
                           "    'Customer ' || lpad(cast(mod(:i, %2) + 1 as varchar(10)), 5, '0'), "
                           "    iif(mod(:i, 50) = 0, 'InActive', 'Active'), "
                           "    decode(mod(:i, 4), 0, 'Office copier', 1, 'Slipway winch', 2, 'Boat crane', 'Generator'), "
                           "    'COPIER', 'SN-' || :i, 'Meter'); "
                           "  insert into CUSTASSETREADINGS (CUSTASSETNAME, READINGNAME, READINGTYPE, READINGVALUE, "
                           "    READINGDATE) values (:a, 'Meter', 'Meter', :i, current_date - mod(:i, 90)); "
                           "  i = i + 1; end end")
                .arg(kAssets)
                .arg(kCustomers));
    bench::setTableTriggers(d, QStringLiteral("JOBHEADER"), false);
    exec(d, QStringLiteral("execute block as declare i integer = 1; begin "
                           "while (i <= %1) do begin "
                           "  insert into JOBHEADER (ORDERNUMBER, JOBTYPE, JOBSTYLE, ORDERSTATUS, CUSTOMER, ORDERDATE, "
                           "    PROJECTORASSET, ORIGINALORDERCOST, ACTUALORDERCOST) values ('J' || :i, 'SERVICE', "
                           "    'Customer', 'Open', 'Customer 00001', current_date - mod(:i, 700), "
                           "    iif(:i <= %2, '%3', 'ASSET-' || lpad(cast(mod(:i, %4) + 1 as varchar(10)), 6, '0')), "
                           "    mod(:i, 500), mod(:i, 300)); "
                           "  i = i + 1; end end")
                .arg(kJobs)
                .arg(kBusyJobs)
                .arg(QLatin1String(kBusyAsset))
                .arg(kAssets));
    bench::setTableTriggers(d, QStringLiteral("JOBHEADER"), true);
    exec(d, QStringLiteral("execute block as declare i integer = 1; begin "
                           "while (i <= %1) do begin "
                           "  insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE, CONFIRMATIONSTATUS) "
                           "    values ('%2', current_date + :i, 'SERVICE', 'NotConfirmed'); "
                           "  i = i + 1; end end")
                .arg(kBusyServices)
                .arg(QLatin1String(kBusyAsset)));
    for (const char *index : {"CUSTOMERASSETMASTER_KEY", "CUSTOMERASSETMASTER_CUSTOMER", "JOBHEADER_PROJECTORASSET",
                              "CUSTASSETSCHEDULE_CUSTASSETNAME", "CUSTASSETREADINGS_CUSTASSETNAME"})
        exec(d, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
}

// Runs the statements one after the other, reading at most Limit rows of
// each; the time in ms, the rows read in *Rows.
double timeSelects(db::Database &d, const QStringList &Statements, int Limit, int *Rows)
{
    *Rows = 0;
    QElapsedTimer t;
    t.start();
    db::Transaction read(&d, db::TransactionParams::read());
    for (const QString &sql : Statements) {
        db::Query q(&d, sql, &read);
        if (q.hasParam(QStringLiteral("A")))
            q.setParam(QStringLiteral("A"), QLatin1String(kBusyAsset));
        q.execute();
        for (int n = 0; n < Limit && q.next(); ++n)
            ++*Rows;
        q.close();
    }
    read.commit();
    return bench::msSince(t);
}

double medianOf(db::Database &d, const QStringList &Statements, int Limit, int *Rows)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(timeSelects(d, Statements, Limit, Rows));
    return bench::median(times);
}

const QString kList = QStringLiteral("select CUSTASSETTYPE, CUSTASSETNAME, CUSTASSETNUMBER, CUSTASSETSTATUS, "
                                     "CUSTASSETDESCRIPTION, CUSTOMER, SYSUNIQUEID from CUSTOMERASSETMASTER ");

void benchOn(const QString &Folder)
{
    const QString path = Folder + QStringLiteral("/customerassets.fdb");
    bench::cachedCompany(path, QStringLiteral("customerassets-%1-%2").arg(kAssets).arg(kJobs),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 0, false);
                             bench::fillCompany(File, fill);
                         });
    bench::fillCompany(path, [](db::Database &d) {
        int rows = 0;
        const double list = medianOf(
            d, {kList + QStringLiteral("where CUSTASSETSTATUS<>'InActive' order by CUSTASSETNAME")}, 100, &rows);
        if (rows != 100)
            throw std::runtime_error("the list showed " + std::to_string(rows) + " rows");
        bench::report("customerassets_list_first_page", list, "ms");

        const double search = medianOf(d,
                                       {kList + QStringLiteral("where CUSTASSETSTATUS<>'InActive' and "
                                                               "upper(CUSTASSETNAME) starting with 'ASSET-0499' "
                                                               "order by CUSTASSETNAME")},
                                       100, &rows);
        bench::note("customerassets_search_rows", rows, "rows found by the search");
        bench::report("customerassets_search_first_rows", search, "ms");

        const double ofCustomer =
            medianOf(d, {kList + QStringLiteral("where CUSTOMER = 'Customer 01234' order by CUSTASSETNAME")}, 100,
                     &rows);
        bench::note("customerassets_customer_rows", rows, "assets of one customer");
        bench::report("customerassets_of_customer", ofCustomer, "ms");

        // The page's datasets, the job history through the procedure, against
        // the plain selects of the planned services and the jobs.
        const QStringList page{
            QStringLiteral("select * from CUSTASSETSCHEDULE where CUSTASSETNAME = :A order by PLANNEDDATE"),
            QStringLiteral("select * from CUSTASSETRECURRING where CUSTASSETNAME = :A"),
            QStringLiteral("select * from RECURRINGINVOICES where ASSETNAME = :A"),
            QStringLiteral("select C.*, W.WARRANTYDESCRIPTION, W.WARRANTYSTARTDATE, W.WARRANTYEXPIRYDATE "
                           "from CUSTASSETWARRANTIES C left join WARRANTYLIST W on W.WARRANTYNO = C.WARRANTYNO "
                           "where C.CUSTASSETNAME = :A"),
            QStringLiteral("select * from EQUIPMENTMASTER where CUSTASSETNAME = :A order by EQUIPMENTSEQUENCE"),
            QStringLiteral("select * from CUSTASSETMAINTENANCE where CUSTASSETNAME = :A order by SERVICEDATE"),
            QStringLiteral("select * from RETURN_JOBSFORASSET(:A)")};
        const QStringList plain{
            QStringLiteral("select * from CUSTASSETSCHEDULE where CUSTASSETNAME = :A order by PLANNEDDATE"),
            QStringLiteral("select ORDERNUMBER, JOBTYPE, ORDERDATE, ORDERSTATUS, ACTUALORDERCOST, "
                           "TOBEINVOICEDNETTAMOUNT, ORIGINALORDERCOST, INVOICEDNETTAMOUNT, SYSUNIQUEID "
                           "from JOBHEADER where PROJECTORASSET = :A order by ORDERDATE desc, ORDERNUMBER desc")};
        int pageRows = 0;
        const double planning = medianOf(d, page, 1000000, &pageRows);
        const double plainRows = medianOf(d, plain, 1000000, &rows);
        // The busy asset's own 200 jobs and the few the spread gave it too.
        if (pageRows != rows || pageRows < kBusyServices + kBusyJobs)
            throw std::runtime_error("the planning page read " + std::to_string(pageRows) + " rows, the plain selects " +
                                     std::to_string(rows));
        bench::note("customerassets_planning_rows", pageRows, "planned services and jobs of the busy asset");
        bench::report("customerassets_planning_history", planning, "ms");
        bench::report("customerassets_planning_history_plain", plainRows, "ms");
        bench::report("customerassets_planning_history_ratio", plainRows > 0 ? planning / plainRows : 0, "x");
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
