// Job Closing's fill over 50,000 jobs: CREATE_JOBCLOSERECORDS (the
// candidates with what may be invoiced, outstanding purchases and the last
// invoice per job) beside a plain insert-select of the same jobs' header
// values into the work table.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <vector>

namespace {

// Sets both the name of the cached company and the loop bound of its fill, so the two stay in
// step.
constexpr int kJobs = 50000;

// Takes 42,500 of the 50,000 jobs: the fill makes 5,000 closed ones and 2,500 quotes, which the
// where clause drops. The coalesce keeps a job whose status is null, because null not in (...) is
// unknown and would leave the row out. CURRENT_CONNECTION marks the rows with the connection that
// wrote them.
const QString kPlain = QStringLiteral(
    "insert into JOBHEADERCLOSE (JOBSELECTED, ORDERNUMBER, ORDERSTATUS, ORDERDATE, ORDERDESCRIPTION, JOBTYPE, "
    "JOBSTYLE, INVOICESTYLE, REQUIREDDATE, ORDERSTARTDATE, ORDERFINISHDATE, CUSTOMER, JOBCATEGORY, SITENAME, "
    "ORIGINALORDERCOST, ACTUALORDERCOST, ORIGINALORDERAMOUNT, TOBEINVOICEDNETTAMOUNT, INVOICEDNETTAMOUNT, "
    "CURRENTWIPVALUE, JOBCLOSEDATE, COSTCENTRECODE, CONNECTIONID) "
    "select 0, ORDERNUMBER, ORDERSTATUS, ORDERDATE, ORDERDESCRIPTION, JOBTYPE, JOBSTYLE, INVOICESTYLE, REQUIREDDATE, "
    "ORDERSTARTDATE, ORDERFINISHDATE, CUSTOMER, JOBCATEGORY, SITENAME, ORIGINALORDERCOST, ACTUALORDERCOST, "
    "ORIGINALORDERAMOUNT, TOBEINVOICEDNETTAMOUNT, INVOICEDNETTAMOUNT, CURRENTWIPVALUE, JOBCLOSEDATE, "
    "COSTCENTRECODE, CURRENT_CONNECTION from JOBHEADER "
    "where coalesce(ORDERSTATUS, '') not in ('Closed', 'Quote', 'Lost') order by ORDERNUMBER");

// Empties the work table in one transaction, then times Sql in a second one, so no run pays for
// clearing the rows of the run before. The delete has no where clause and takes the rows of every
// connection.
double timed(db::Database &d, const QString &Sql)
{
    double ms = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from JOBHEADERCLOSE"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        QElapsedTimer clock;
        clock.start();
        db::execSql(d, Sql, {}, &t);
        // Read inside the body, as soon as the statement returns: whatever runInOwnTransaction
        // does after the body is left out of the figure.
        ms = double(clock.nsecsElapsed()) / 1e6;
    });
    return ms;
}

void benchOn(const QString &path)
{
    bench::cachedCompany(path, QStringLiteral("jobclose-%1").arg(kJobs), [](const QString &p) {
        bench::makeItemsCompany(p, 10, false);
        bench::fillCompany(p, [](db::Database &d) {
            // Every tenth job closed, every twentieth a quote; the rest
            // spread over the invoice styles.
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                // The status goes by i: 20 gives Closed, 5 and 25 give Quote, 15 falls through to
                // Finished. A number that leaves 5 over 20 is never a multiple of 10, so the two
                // special groups don't overlap. The invoice style goes by i mod 3, whatever the
                // status.
                db::execSql(d, QStringLiteral(
                                   "execute block as declare i integer = 0; begin "
                                   "while (i < %1) do begin "
                                   "insert into JOBHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, INVOICESTYLE, "
                                   "ORDERDESCRIPTION, CUSTOMER, ORDERDATE, ORIGINALORDERAMOUNT) values ("
                                   "gen_id(SYSUNIQUEID, 1), 'J' || lpad(:i, 7, '0'), "
                                   "iif(mod(:i, 10) = 0, 'Closed', iif(mod(:i, 20) = 5, 'Quote', 'Finished')), "
                                   "iif(mod(:i, 3) = 0, 'No Invoice', iif(mod(:i, 3) = 1, 'From Schedule', "
                                   "'From Actual Entries')), 'Bench job', 'Harbour Marine', current_date, 100); "
                                   "i = i + 1; end end")
                                   .arg(kJobs),
                            {}, &t);
            });
        });
    });
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    std::vector<double> plain, procedure;
    // The two statements take turns, so that a slow spell of the machine doesn't fall on one of
    // them alone.
    for (int run = 0; run < 3; ++run) {
        plain.push_back(timed(d, kPlain));
        procedure.push_back(timed(d, QStringLiteral("execute procedure CREATE_JOBCLOSERECORDS")));
    }
    const double p = bench::median(plain), c = bench::median(procedure);
    bench::note("jobclose_plain", p, "ms for the plain insert-select");
    // Above 1 the procedure is the slower one: 300 ms against 200 ms reports 1.5.
    bench::report("jobclose_records", c / p, "x");
    bench::report("jobclose_records_ms", c, "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobclose.fdb")); });
}
