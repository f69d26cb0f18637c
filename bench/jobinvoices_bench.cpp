// The job invoicing screens on an embedded company: the "Job Invoices"
// list's first page over 50,000 jobs, and a printed invoice of 2,000 lines
// with 20,000 stock-detail rows credited whole, against plain prepared
// inserts of the same credit rows in one transaction on a copy of the same
// company (the database's rules active in both).

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/frminvoiceschedule.h"
#include "jobs/jobinvoicecredits.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Goes into kJobsFill as %1. The fill pads the job's number to six digits, so the order numbers
// stay distinct up to 999,999 jobs.
constexpr int kJobs = 50000;
constexpr int kLines = 2000;
// Goes into kCreditFill as %2: 2,000 lines of 10 entries give the 20,000 actuals that the invoice
// is written from.
constexpr int kEntries = 10; // per line

// Jobs L000001 to L050000 in one block. Every 20th job is Closed, which leaves 47,500 Open and
// 2,500 Closed. Every third job is invoiced From Actual Entries, so job 60 is both.
const QString kJobsFill = QStringLiteral(
    "execute block as declare i integer = 1; begin while (i <= %1) do begin "
    "insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, JOBSTYLE, INVOICESTYLE, ORDERDATE, CUSTOMER, ORDERDESCRIPTION, "
    "SYSUNIQUEID) values ('L' || lpad(cast(:i as varchar(10)), 6, '0'), iif(mod(:i, 20) = 0, 'Closed', 'Open'), "
    "'Customer', iif(mod(:i, 3) = 0, 'From Actual Entries', 'From Schedule'), current_date, 'Harbour Marine', "
    "'Service visit', gen_id(SYSUNIQUEID, 1)); i = i + 1; end end");

// One job, JB1, with lines numbered 10, 20 and so on. A line's key is taken before its insert
// because its entries name it in HEADERSYSUNIQUEID. Ten entries of 2 chargeable and 0 invoiced
// leave 20 to invoice on a line. The job's row in BLOCKORDERRECALCULATE stands while the lines go
// in and is deleted before the single recalculation at the end.
const QString kCreditFill = QStringLiteral(
    "execute block as "
    "declare l integer; declare e integer; declare id bigint; "
    "begin "
    "  insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15); "
    "  insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) values ('Harbour Marine', '1 Wharf Road'); "
    "  insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, JOBSTYLE, INVOICESTYLE, "
    "  ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEEXCHANGERATE) values ('JB1', 'Open', "
    "  'Harbour Marine', 'Harbour Marine', 'Customer', 'From Actual Entries', 'Fit-out', '2026-03-02', 0, 1); "
    "  insert into BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) values ('Job', 'JB1'); "
    "  l = 1; "
    "  while (l <= %1) do begin "
    "    id = gen_id(SYSUNIQUEID, 1); "
    "    insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
    "    TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, CUSTOMERCODE) values (:id, 'JB1', :l * 10, "
    "    'Descriptor Code', 'D', 'Work', 'EA', 'GST15', 10, 40, 6, 'Harbour Marine'); "
    "    e = 1; "
    "    while (e <= %2) do begin "
    "      insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, ACTUALQTY, "
    "      CHARGEABLEQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED, ACTUALWAREHOUSE) values (gen_id(SYSUNIQUEID, 1), "
    "      :id, 'JB1', '2026-03-10', 2, 2, 0, 'Chargeable', 1, 'MAIN'); "
    "      e = e + 1; "
    "    end "
    "    l = l + 1; "
    "  end "
    "  delete from BLOCKORDERRECALCULATE where ORDERCATEGORY = 'Job' and ORDERNUMBER = 'JB1'; "
    "  execute procedure JOBVALUES_RECALCULATE('JB1'); "
    "end");

// Returns the milliseconds from asking for the list to the end of one pass of the event loop.
// Making the company, filling it and attaching the module happen before the timer starts.
double listFirstPage(const QString &path)
{
    bench::makeItemsCompany(path, 0, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, kJobsFill.arg(kJobs), {}, &t); });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    QElapsedTimer timer;
    timer.start();
    jobs::ShowJobInvoices(QString());
    // Showing a window posts its layout and paint work, so this pass belongs inside the timed
    // part. Without it the figure would leave out work still waiting in the queue.
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The list is opened by a free function, so its form is looked up among the visible top-level
    // widgets. The elapsed time is already taken, so the search costs the figure nothing.
    jobs::TfrmInvoiceSchedule *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<jobs::TfrmInvoiceSchedule *>(w); s && s->isVisible())
            f = s;
    // An empty list would give a quick but meaningless figure, so it stops the run. The null test
    // comes first because the row count is read through the form.
    if (!f || f->DBView->dataModel()->rowCount() == 0)
        throw std::runtime_error("the Job Invoices list showed no rows");
    std::printf("# first page: %d rows shown\n", f->DBView->dataModel()->rowCount());
    // The form has to go before dm, which is a local destroyed on return. A plain processEvents()
    // can leave deferred deletes waiting outside a running event loop, so they are sent
    // explicitly.
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return ms;
}

// The credit's rows as plain prepared inserts in one transaction: its
// header, its group, the credited lines and their stock detail reversed.
double plainCredit(db::Database &d, const QString &Credited)
{
    // The time runs from before the transaction is made until after its commit, so reading the
    // credited invoice back is counted as well as the inserts.
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    db::execSql(d,
                QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, PRINTSTATUS, "
                               "CUSTOMER, BILLINGADDRESS1, EXCHANGERATE) values ('PLAIN1', current_date, "
                               "'Generated Invoice', 'Not Printed', 'Harbour Marine', '1 Wharf Road', 1)"),
                {}, &t);
    // The group's key is taken ahead of its insert because every credit line below stores it as
    // HEADERSYSUNIQUEID.
    const qint64 group = d.genId(QStringLiteral("SYSUNIQUEID"), 1);
    db::execSql(d,
                QStringLiteral("insert into SALESINVOICEGROUPING (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                               "GROUPORDERTYPE, GROUPINVOICEORIGIN, GROUPLINKINVOICENUMBER, GROUPCUSTOMER) values "
                               "(:G, 'PLAIN1', 1, 'JB1', 'Job', 'Reversal Credit', :N, 'Harbour Marine')"),
                {{QStringLiteral("G"), group}, {QStringLiteral("N"), Credited}}, &t);
    // values keeps the columns after the key in the order of the select: line number, quantity,
    // unit price, unit tax, source key. An entry of variants is a quantity followed by its
    // DELLINEPICKEDSYSUNIQUEID. The inserts below read both by position, so the selects and the
    // at() calls must change together.
    struct Line {
        QVariantList values;
        QList<QVariantList> variants;
    };
    // Keyed by the credited line's SYSUNIQUEID, so stock detail from the second query joins its
    // line in memory without a query per line. A stock-detail row's header must be a line of the
    // same invoice, since the first query alone sets values.
    QMap<qint64, Line> lines;
    {
        db::Query q(&d,
                    QStringLiteral("select SYSUNIQUEID, LINENUMBER, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                   "SOURCESYSUNIQUEID from SALESINVOICELINES where INVOICENUMBER = :N"),
                    &t);
        q.setParam(QStringLiteral("N"), Credited);
        q.execute();
        while (q.next())
            lines[db::variantInt64(q.value(0))].values = {q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
        q.close();
        db::Query v(&d,
                    QStringLiteral("select HEADERSYSUNIQUEID, VARIANTQTY, DELLINEPICKEDSYSUNIQUEID from "
                                   "SALESINVLINEVARIANTS where INVOICENUMBER = :N"),
                    &t);
        v.setParam(QStringLiteral("N"), Credited);
        v.execute();
        while (v.next())
            lines[db::variantInt64(v.value(0))].variants.append({v.value(1), v.value(2)});
        v.close();
    }
    // The minus sign in the SQL turns the quantity round, while price and tax keep their sign: 20
    // at 40 with tax 6 goes in as -20 at 40 with tax 6. SOURCESYSUNIQUEID is carried over from the
    // credited line.
    db::Query line(&d,
                   QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                                  "LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                  "SOURCESYSUNIQUEID, HEADERSYSUNIQUEID, TAXCODE) values (:ID, 'PLAIN1', 1, 'JB1', :L, "
                                  "'Descriptor Code', 'D', -:Q, :P, :X, :S, :G, 'GST15')"),
                   &t);
    // Here too the quantity alone is reversed, so a detail of 2 becomes -2. The statement is made
    // once outside the loops and run again with new parameters for each detail row.
    db::Query variant(&d,
                      QStringLiteral("insert into SALESINVLINEVARIANTS (SYSUNIQUEID, HEADERSYSUNIQUEID, INVOICENUMBER, "
                                     "CODETYPE, LINECODE, VARIANTQTY, VARIANTWAREHOUSE, CHARGESTYLE, UNITCOST, "
                                     "DELLINEPICKEDSYSUNIQUEID) values (:ID, :H, 'PLAIN1', 'Descriptor Code', 'D', -:Q, "
                                     "'MAIN', 'Chargeable', 0, :E)"),
                      &t);
    // As the writer does: the job's invoiced values are worked out once
    // when the lines are written, not once per line.
    db::execSql(d,
                QStringLiteral("execute block as declare x integer; begin "
                               "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', 'JB1'); end"),
                {}, &t);
    // The keys taken at once, as a bulk writer would.
    qint64 keys = lines.size();
    for (const Line &l : std::as_const(lines))
        keys += l.variants.size();
    // The generator is moved on by the whole count and gives back the last key of the range, so
    // the first is worked out from it. With 22,000 keys and a generator at 100, it returns 22,100
    // and the first key is 101.
    qint64 key = d.genId(QStringLiteral("SYSUNIQUEID"), keys) - keys + 1;
    for (const Line &l : std::as_const(lines)) {
        // Kept apart from key because the line's stock detail needs it as :H after key has moved
        // on. A line with ten details uses eleven keys in a row.
        const qint64 id = key++;
        line.setParam(QStringLiteral("ID"), id);
        line.setParam(QStringLiteral("L"), l.values.at(0));
        line.setParam(QStringLiteral("Q"), l.values.at(1));
        line.setParam(QStringLiteral("P"), l.values.at(2));
        line.setParam(QStringLiteral("X"), l.values.at(3));
        line.setParam(QStringLiteral("S"), l.values.at(4));
        line.setParam(QStringLiteral("G"), group);
        line.execute();
        for (const QVariantList &v : l.variants) {
            variant.setParam(QStringLiteral("ID"), key++);
            variant.setParam(QStringLiteral("H"), id);
            variant.setParam(QStringLiteral("Q"), v.at(0));
            variant.setParam(QStringLiteral("E"), v.at(1));
            variant.execute();
        }
    }
    // The mark is cleared before the procedure is called, and both run in the transaction that
    // wrote the lines. This puts the one working out of the job's values inside the timed part and
    // under the same commit.
    db::execSql(d,
                QStringLiteral("execute block as declare x integer; begin "
                               "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', null); "
                               "execute procedure JOB_INVOICEDVALUESNOW('JB1'); end"),
                {}, &t);
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Writes one invoice, marks it printed, copies the company, then credits the invoice through the
// writer on path and by plain inserts on copy. Both ways therefore start from the same rows and
// neither sees the other's credit.
void creditOn(const QString &path, const QString &copy)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d,
                                [&](db::Transaction &t) { db::execSql(d, kCreditFill.arg(kLines).arg(kEntries), {}, &t); });
    });
    QString number;
    {
        // The module lives in its own block so that it is gone before the company is updated and
        // its file copied below.
        core::TdmModule dm;
        bench::attachModule(dm, path);
        number = jobs::WriteJobInvoice(QStringLiteral("JB1"), jobs::JobInvoiceKind::Actuals);
        if (number.isEmpty())
            throw std::runtime_error("the invoice to credit was not written");
    }
    // Done before the copy, so the invoice has the same print status in both companies.
    bench::fillCompany(path, [&](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"),
                        {{QStringLiteral("N"), number}}, &t);
        });
    });
    // QFile::copy() refuses to overwrite an existing file, so one left at that path is removed
    // first.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("could not copy the company");

    double creditS = 0;
    {
        core::TdmModule dm;
        bench::attachModule(dm, path);
        // Started after the module is attached, so opening the company is not part of the writer's
        // time. The plain way is likewise timed inside plainCredit(), once its database is at
        // hand.
        QElapsedTimer timer;
        timer.start();
        const QString credit = jobs::WriteJobInvoiceCredit(QStringLiteral("JB1"), 0, number);
        creditS = double(timer.nsecsElapsed()) / 1e9;
        if (credit.isEmpty())
            throw std::runtime_error("the credit was not written");
        dm.ReadTransaction->commitRetaining();
        std::printf("# credit %s of %s: %s stock-detail rows\n", qPrintable(credit), qPrintable(number),
                    qPrintable(db::variantText(db::selectValue(
                        *dm.IBDatabase, QStringLiteral("select count(*) from SALESINVLINEVARIANTS where INVOICENUMBER = :N"),
                        {{QStringLiteral("N"), credit}}, dm.ReadTransaction))));
    }
    double plainS = 0;
    bench::fillCompany(copy, [&](db::Database &d) { plainS = plainCredit(d, number); });
    bench::report("jobinvoices_credit_2000_lines_20000_details", creditS, "s");
    bench::report("jobinvoices_credit_plain", plainS, "s");
    // Above 1 the writer is slower than the plain inserts: 3 s against 2 s reports 1.5.
    bench::report("jobinvoices_credit_ratio", creditS / plainS, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication because Qt picks its platform plugin while that object is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    // Declared outside the try block, so the folder outlasts both benchmarks and is removed with
    // its companies when benchMain returns, after a failure too.
    QTemporaryDir dir;
    // A throw from either benchmark ends the run with exit code 1. A figure reported before it has
    // already been printed.
    try {
        bench::report("jobinvoices_list_first_page_50000_jobs",
                      listFirstPage(dir.path() + QStringLiteral("/joblist.fdb")), "ms");
        creditOn(dir.path() + QStringLiteral("/jobcredit.fdb"), dir.path() + QStringLiteral("/jobcredit-plain.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
