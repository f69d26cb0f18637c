// "Customer Statistics" of a customer with 5,000 printed invoices (two
// lines each, a third of them part paid) among 40,000 invoices of 400
// customers, embedded: how soon the Detail page of that customer shows
// from the list (Enter on the row: the last dates, the balances, the six
// invoiced values and margins, and the first history page, "Outstanding
// Invoices", with its rows), and, for the record, the page's procedures on
// their own. Target: the Detail page within 0.5 s.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "crm/crmservices.h"
#include "crm/customers/customerstats.h"
#include "crm/customers/frmcustomerstats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Counts the numbered customers only. Harbour Marine is inserted on top of them, so the company
// has 401 customers.
constexpr int kCustomers = 400;
// Invoices 1 to 5000 go to Harbour Marine. The 35,000 after them are dealt out in turn to the
// numbered customers, 87 or 88 each.
constexpr int kInvoicesOfCustomer = 5000;
constexpr int kOtherInvoices = 35000;
constexpr int kRuns = 9;

// Has to match the name written out in the SQL of addInvoices, because the list row is located by
// it and the period figures are asked for by it.
const QString kCustomer = QStringLiteral("Harbour Marine");

// The open routine hands back no form here, so the visible one is looked for among the top-level
// windows. The result is null when there is none, and the caller tests for that before using it.
crm::TfrmCustomerStats *openStats()
{
    crm::ShowCustomerStatistics(QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<crm::TfrmCustomerStats *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Customers "Customer 0001" … and Harbour Marine; invoices spread over the
// last two years, each printed with two lines in one group; every third of
// Harbour Marine's part paid by a payment of its own.
void addInvoices(const QString &Path)
{
    QElapsedTimer made;
    made.start();
    bench::fillCompany(Path, [](db::Database &fill) {
        // The customers go in first, in a transaction of their own, since the invoices of the next
        // step carry their names.
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill,
                        QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                            "INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS, CREDITLIMIT, "
                            "CREDITLIMITAPPLIES) VALUES ('Harbour Marine', 'Trade', 'Active', 50000, 1); "
                            "WHILE (I <= %1) DO BEGIN INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, "
                            "CUSTOMERSTATUS) VALUES ('Customer ' || LPAD(CAST(:I AS VARCHAR(10)), 4, '0'), 'Trade', "
                            "'Active'); I = I + 1; END END")
                            .arg(kCustomers),
                        {}, &t);
        });
        // One pass of the loop makes one whole invoice. Pass 5001 writes B0005001 for Customer
        // 0202 (5001 mod 400 is 201, plus 1), dated 621 days back. The lines come to 80 + 65 = 145
        // against a cost of 2 x 25 + 30 = 80, and the header is set to Printed only once its group
        // and lines are in. For Harbour Marine, passes 3, 6 and so on to 4998 add a payment of 50,
        // which leaves 95 open, so none of its invoices is paid in full.
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(
                fill,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(50); DECLARE N VARCHAR(15); BEGIN "
                    "WHILE (I <= %1) DO BEGIN "
                    "C = IIF(I <= %2, 'Harbour Marine', 'Customer ' || LPAD(CAST(MOD(I, %3) + 1 AS VARCHAR(10)), 4, "
                    "'0')); N = 'B' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); "
                    "INSERT INTO SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE, EXCHANGERATE, "
                    "CURRENCYCODE) VALUES (:N, :C, CURRENT_DATE - MOD(:I, 730), 1, 'NZD'); "
                    "INSERT INTO SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPCUSTOMER) VALUES (:N, 1, :C); "
                    "INSERT INTO SALESINVOICELINES (INVOICENUMBER, LINENUMBER, GROUPNO, CODETYPE, LINECODE, "
                    "LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITCOST, EXTENDEDNETTPRICE) "
                    "VALUES (:N, 10, 1, 'Item Code', 'ROPE', 'Mooring rope', 'EA', 2, 40, 25, 80); "
                    "INSERT INTO SALESINVOICELINES (INVOICENUMBER, LINENUMBER, GROUPNO, CODETYPE, LINECODE, "
                    "LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITCOST, EXTENDEDNETTPRICE) "
                    "VALUES (:N, 20, 1, 'Labour Code', 'RIG', 'Rigging', 'HR', 1, 65, 30, 65); "
                    "UPDATE SALESINVOICEHEADER SET PRINTSTATUS = 'Printed' WHERE INVOICENUMBER = :N; "
                    "IF (I <= %2 AND MOD(I, 3) = 0) THEN BEGIN "
                    "INSERT INTO CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTSTATUS, "
                    "PAYMENTSTYLE, PAYMENTAMOUNT, CURRENCYCODE, EXCHANGERATE) VALUES (:I, CURRENT_DATE - MOD(:I, 730), "
                    ":C, 'Received', 'Received Payment', 50, 'NZD', 1); "
                    "INSERT INTO CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) VALUES (:I, :N, "
                    "50); END "
                    "I = I + 1; END END")
                    .arg(kInvoicesOfCustomer + kOtherInvoices)
                    .arg(kInvoicesOfCustomer)
                    .arg(kCustomers),
                {}, &t);
        });
        // Firebird does not refresh index selectivity as rows are inserted. It is worked out again
        // after the load, so that the optimizer plans with the figures of the filled tables.
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            for (const char *index : {"SALESINVOICEHEADER_CUSTOMER", "SALESINVOICEHEADER_CUSTSTATUS",
                                      "SALESINVGROUPING_CUSTOMER", "SALESINVOICELINES_INVOICENUMBER",
                                      "CUSTOMERPAYMENTS_CUSTOMER"})
                db::execSql(fill, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)), {}, &t);
        });
    });
    std::printf("# %d invoices of %d customers added in %lld ms\n", kInvoicesOfCustomer + kOtherInvoices,
                kCustomers + 1, made.elapsed());
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, which picks its platform plugin while it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before the data module and so destroyed after it: the folder is removed only when
    // the module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/customerstats.fdb");
    // The key is made from both invoice counts, here customerstats-5000-35000, so a change to
    // either asks for a different company.
    bench::cachedCompany(path,
                         QStringLiteral("customerstats-%1-%2").arg(kInvoicesOfCustomer).arg(kOtherInvoices),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 0);
                             // Only inserts rows and refreshes index statistics, so the tables
                             // have to be there from the step before.
                             addInvoices(File);
                         });
    core::TdmModule dm;
    bench::attachModule(dm, path);

    crm::TfrmCustomerStats *f = openStats();
    QCoreApplication::processEvents();
    if (!f) {
        std::printf("# the screen did not open\n");
        return 1;
    }
    std::vector<double> detailTimes;
    int outstanding = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Each run goes back to the list first, as the run before it ended on the Detail page.
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        // Enter acts on the current row, so the list is moved to the customer before the clock
        // starts.
        if (!f->qryMaster_->locate(QStringLiteral("CUSTOMER"), kCustomer)) {
            std::printf("# %s is not listed\n", qPrintable(kCustomer));
            return 1;
        }
        f->DBView->setFocus();
        QElapsedTimer t;
        t.start();
        // The key click is handled before the call returns. The events it leaves queued are worked
        // off next, still inside the measured time.
        QTest::keyClick(f->DBView, Qt::Key_Return);
        QCoreApplication::processEvents();
        detailTimes.push_back(bench::msSince(t));
        // Checked after the clock is read, so the test costs the figure nothing. A page that
        // stayed on the list or has no outstanding rows ends the benchmark.
        if (f->pcMaster->currentWidget() != f->tsEntry || f->DBOutstandingView->dataModel()->rowCount() == 0) {
            std::printf("# the Detail page did not show its figures\n");
            return 1;
        }
        outstanding = f->qryOutstandingInvoices_->recordCount();
    }
    // Printed to be read by eye; the values are not compared with expected ones.
    std::printf("# last 30 days %s, previous %s, variance %s; margin 12 months %s; current invoices %s; "
                "%d outstanding rows read first\n",
                qPrintable(f->edtLast30Days->text()), qPrintable(f->edtPrevious30Days->text()),
                qPrintable(f->edtVariance30Days->text()), qPrintable(f->edtMargin12Months->text()),
                qPrintable(f->edtCurrentInvoices->text()), outstanding);

    // The procedures alone, for the record.
    const crm::StatisticsPeriods periods =
        crm::StatisticsPeriodsAt(QDateTime::currentDateTime(), QStringLiteral("Calendar"), 1);
    // The periods are worked out once, outside the clock, and every run uses the same ones. The
    // returned figures are dropped, as only the time counts.
    std::vector<double> figureTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        crm::CustomerPeriodFiguresOf(kCustomer, QStringLiteral("Order or Billing Customer"), periods);
        figureTimes.push_back(bench::msSince(t));
    }
    f->close();
    // Deferred deletions are not carried out by processEvents alone when no event loop is running,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    bench::report("customerstats_detail_page_5000_invoices", bench::median(detailTimes), "ms");
    bench::report("customerstats_period_figures_5000_invoices", bench::median(figureTimes), "ms");

    // The read transaction ends before its database closes, and the global module pointer is
    // cleared before dm goes out of scope.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
