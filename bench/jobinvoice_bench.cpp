// The job invoice writer on an embedded company: a job of 2,000 lines with
// 20,000 uninvoiced actual entries invoiced at once, against plain prepared
// inserts of the same header, group, lines and stock detail in one
// transaction on a copy of the same company (the database's rules active
// in both, the job's invoiced values worked out once after the lines in
// both, as the writer has them); and one schedule row invoiced. The job's
// invoiced values are printed from both companies: they must be the same.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Joins the six amounts into one text so that the two companies can be compared at a glance. In
// SQL a null in a joined text makes the whole result null, so one missing amount would hide the
// rest.
const QString kJobFigures = QStringLiteral(
    "select INVOICEDNETTAMOUNT || '/' || INVOICEDTAXAMOUNT || '/' || INVOICEDTOTALAMOUNT || ' ' || "
    "TOBEINVOICEDNETTAMOUNT || '/' || TOBEINVOICEDTAXAMOUNT || '/' || TOBEINVOICEDTOTALAMOUNT "
    "from JOBHEADER where ORDERNUMBER = 'JB1'");

// The reported names spell out 2,000 lines and 20,000 entries. The plain line insert also depends
// on the number of entries per line, as its quantity and amounts are literals.
constexpr int kLines = 2000;
constexpr int kEntries = 10; // per line

// One block that loops on the server, so 22,000 rows need no round trip each. It takes no bound
// parameters: %1 and %2 are replaced in the text, and :id and :l are the block's own variables.
// JB1 is held from recalculation while its lines load, then worked out once. Each entry has 2 done
// and 0 invoiced, so it counts as uninvoiced. JB2 has a single schedule row, 25 percent of 4,000,
// which is 1,000.
const QString kFill = QStringLiteral(
    "execute block as "
    "declare l integer; declare e integer; declare id bigint; "
    "begin "
    "  insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15); "
    "  insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) values ('Harbour Marine', '1 Wharf Road'); "
    "  insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, JOBSTYLE, INVOICESTYLE, "
    "  ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEEXCHANGERATE) values ('JB1', 'Open', "
    "  'Harbour Marine', 'Harbour Marine', 'Customer', 'From Actual Entries', 'Fit-out', '2026-03-02', 0, 1); "
    "  insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, JOBSTYLE, INVOICESTYLE, "
    "  ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEEXCHANGERATE, RETENTIONTAXCODE) values ('JB2', "
    "  'Open', 'Harbour Marine', 'Harbour Marine', 'Customer', 'From Schedule', 'Refit', '2026-03-02', 4000, 1, "
    "  'GST15'); "
    "  insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, PLANNEDNETTVALUE, "
    "  INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, TAXCODE, RETENTIONPERCENT1, RETENTIONPLANNEDDATE1, "
    "  RETENTIONPERCENT2, RETENTIONPLANNEDDATE2) values (gen_id(SYSUNIQUEID, 1), 'JB2', 1, 25, 1000, 1, 10, "
    "  'Descriptor Code', 'D', 'GST15', 5, '2026-06-30', 5, '2026-12-31'); "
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

// The same rows as plain prepared inserts in one transaction.
double plainRun(db::Database &d)
{
    // Covers everything from the start of the transaction to its commit, reading the entries
    // included.
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    // The number PLAIN1 is fixed and repeated in the inserts below, which suits one run on one
    // copy.
    db::execSql(d,
                QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, PRINTSTATUS, "
                               "CUSTOMER, BILLINGADDRESS1, EXCHANGERATE) values ('PLAIN1', current_date, "
                               "'Generated Invoice', 'Not Printed', 'Harbour Marine', '1 Wharf Road', 1)"),
                {}, &t);
    // Fetched first because each invoice line points to its group by this key.
    const qint64 group = db::variantInt64(
        db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database"), {}, &t));
    db::execSql(d,
                QStringLiteral("insert into SALESINVOICEGROUPING (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                               "GROUPORDERTYPE, GROUPREFERENCE, GROUPCUSTOMER) values (:G, 'PLAIN1', 1, 'JB1', "
                               "'Job Orders', 'Fit-out', 'Harbour Marine')"),
                {{QStringLiteral("G"), group}}, &t);
    QVector<QVariantList> entries;
    {
        // The order matters: the loop below opens a new invoice line whenever the job line's key
        // changes, so entries of one line must come together. Scattered entries would give one job
        // line several invoice lines, each for the full quantity.
        db::Query q(&d,
                    QStringLiteral("select A.SYSUNIQUEID, A.HEADERSYSUNIQUEID, A.ACTUALQTY, L.LINENUMBER from "
                                   "JOBLINESACTUALS A join JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where "
                                   "A.ORDERNUMBER = 'JB1' and A.ACTUALQTY <> A.INVOICEDQTY order by L.LINENUMBER, "
                                   "A.SYSUNIQUEID"),
                    &t);
        q.execute();
        while (q.next())
            entries.append({q.value(0), q.value(1), q.value(2), q.value(3)});
        q.close();
    }
    // Reserves all the keys in one call. The generator returns the last key of the block, so the
    // first is worked back: from 100, a step of 20,000 + 2,000 returns 22,100, and 22,100 - 22,000
    // + 1 = 101. This is why the entries are read into memory first, as their count is needed
    // here.
    qint64 key = d.genId(QStringLiteral("SYSUNIQUEID"), entries.size() + kLines) - (entries.size() + kLines) + 1;
    // The amounts are worked out by hand from the filled data: ten entries of 2 make 20, at 40
    // each 800 net, at 6 each 120 tax, 920 in total. They must follow any change to kEntries or to
    // the prices in kFill. S fills both the source and the line key.
    db::Query line(&d,
                   QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                                  "LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                  "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, SOURCESYSUNIQUEID, "
                                  "LINESYSUNIQUEID, HEADERSYSUNIQUEID, TAXCODE) values (:ID, 'PLAIN1', 1, 'JB1', :L, "
                                  "'Descriptor Code', 'D', 20, 40, 6, 800, 120, 920, :S, :S, :G, 'GST15')"),
                   &t);
    // H ties the stock detail to its invoice line and P to the actual entry it came from.
    db::Query variant(&d,
                      QStringLiteral("insert into SALESINVLINEVARIANTS (SYSUNIQUEID, HEADERSYSUNIQUEID, INVOICENUMBER, "
                                     "CODETYPE, LINECODE, VARIANTQTY, VARIANTWAREHOUSE, CHARGESTYLE, UNITCOST, "
                                     "DELLINEPICKEDSYSUNIQUEID) values (:ID, :H, 'PLAIN1', 'Descriptor Code', 'D', :Q, "
                                     "'MAIN', 'Chargeable', 0, :P)"),
                      &t);
    // As the writer does: the job's invoiced values are worked out once
    // when the lines are written, not once per line.
    db::execSql(d,
                QStringLiteral("execute block as declare x integer; begin "
                               "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', 'JB1'); end"),
                {}, &t);
    // Starts as a null value, which no entry's job line key equals, so the first entry opens an
    // invoice line.
    QVariant currentLine;
    qint64 lineKey = 0;
    for (const QVariantList &e : std::as_const(entries)) {
        if (!db::sameValue(e.at(1), currentLine)) {
            currentLine = e.at(1);
            lineKey = key++;
            line.setParam(QStringLiteral("ID"), lineKey);
            line.setParam(QStringLiteral("L"), e.at(3));
            line.setParam(QStringLiteral("S"), e.at(1));
            line.setParam(QStringLiteral("G"), group);
            line.execute();
        }
        variant.setParam(QStringLiteral("ID"), key++);
        variant.setParam(QStringLiteral("H"), lineKey);
        variant.setParam(QStringLiteral("Q"), e.at(2));
        variant.setParam(QStringLiteral("P"), e.at(0));
        variant.execute();
    }
    // The mark belongs to this transaction, so it has to be cleared in the same one; setting it to
    // null removes it. It is taken off before the procedure works out the job's values over the
    // finished lines.
    db::execSql(d,
                QStringLiteral("execute block as declare x integer; begin "
                               "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', null); "
                               "execute procedure JOB_INVOICEDVALUESNOW('JB1'); end"),
                {}, &t);
    // Inside the timed span, so the cost of making the rows permanent is counted.
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The order of steps keeps the comparison even: the copy is taken once the company is filled but
// before anything is invoiced, so both ways start from the same uninvoiced entries.
void benchOn(const QString &path, const QString &copy)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        // The first arg call replaces %1, the line count, and the second %2, the entries per line,
        // so the two cannot be swapped.
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, kFill.arg(kLines).arg(kEntries), {}, &t); });
    });
    // QFile::copy does not overwrite, so a file left under that name would make it fail. The
    // result of the removal is ignored because normally there is nothing to remove.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("could not copy the company");

    // Declared outside the block so that they outlive the module, which is destroyed at its end,
    // before the copy is opened.
    double actualsS = 0;
    double scheduleMs = 0;
    quint64 statements = 0;
    {
        core::TdmModule dm;
        bench::attachModule(dm, path);
        // Read just before the writer and again straight after it, so the queries that print the
        // results are not in the count.
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer timer;
        timer.start();
        const QString number = jobs::WriteJobInvoice(QStringLiteral("JB1"), jobs::JobInvoiceKind::Actuals);
        actualsS = double(timer.nsecsElapsed()) / 1e9;
        statements = dm.IBDatabase->statementCounts().executed - before;
        // An empty number means no invoice, and the run stops here so that the time of a failed
        // call is not reported.
        if (number.isEmpty())
            throw std::runtime_error("the actuals invoice was not written");
        dm.ReadTransaction->commitRetaining();
        // The plain way writes one detail row for each entry, 20,000 in all, which is the figure
        // to hold this one against.
        std::printf("# actuals invoice %s: %s stock-detail rows\n", qPrintable(number),
                    qPrintable(db::variantText(db::selectValue(
                        *dm.IBDatabase, QStringLiteral("select count(*) from SALESINVLINEVARIANTS where INVOICENUMBER = :N"),
                        {{QStringLiteral("N"), number}}, dm.ReadTransaction))));

        std::printf("# JB1 invoiced / to invoice after the writer: %s\n",
                    qPrintable(db::variantText(db::selectValue(*dm.IBDatabase, kJobFigures, {}, dm.ReadTransaction))));

        // JB2 has one schedule row, so the query needs no order. It is looked up before the clock
        // restarts and stays out of the measured time.
        const qint64 row = db::variantInt64(db::selectValue(
            *dm.IBDatabase, QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where ORDERNUMBER = 'JB2'"), {},
            dm.ReadTransaction));
        timer.restart();
        if (jobs::WriteJobInvoice(QStringLiteral("JB2"), jobs::JobInvoiceKind::Schedule, row).isEmpty())
            throw std::runtime_error("the schedule invoice was not written");
        // In milliseconds, dividing by a million, where the two large invoices are timed in
        // seconds.
        scheduleMs = double(timer.nsecsElapsed()) / 1e6;
    }
    double plainS = 0;
    // plainRun keeps its own time, so opening the copy is not counted. The figures are read in a
    // new transaction after its commit and should match the line printed for the writer.
    bench::fillCompany(copy, [&](db::Database &d) {
        plainS = plainRun(d);
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            std::printf("# JB1 invoiced / to invoice after the plain inserts: %s\n",
                        qPrintable(db::variantText(db::selectValue(d, kJobFigures, {}, &t))));
        });
    });

    bench::note("jobinvoice_statements_total", double(statements), "statements");
    bench::report("jobinvoice_actuals_2000_lines_20000_entries", actualsS, "s");
    bench::report("jobinvoice_actuals_plain", plainS, "s");
    bench::report("jobinvoice_actuals_ratio", actualsS / plainS, "x");
    // Spreads the writer's whole count over the 20,000 entries: 40,000 statements would show as 2.
    // A value near or above 1 means work done entry by entry.
    bench::note("jobinvoice_statements_per_entry", double(statements) / double(kLines * kEntries), "statements");
    bench::report("jobinvoice_schedule_row", scheduleMs, "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Both databases go in the one temporary folder, under different names because the second is a
    // file copy of the first.
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobinvoice.fdb"), Folder + QStringLiteral("/jobinvoice-plain.fdb")); });
}
