// The sales invoicing screen over 200,000 invoices (180,000 "Fully Paid"),
// embedded: how soon its list shows its first rows when it opens, how soon
// a quick search for one invoice number shows its rows, how long going to
// an invoice by number takes (the entry routine's road: search cleared,
// fully paid ones included, located, "Detail"), and how long saving a
// header takes. Then invoice lines into one invoice: 5,000 lines whose
// totals the database carries to the header by difference (one header
// update per line, from the line's trigger), against the same line inserts
// plus one header update each as plain statements, the line triggers
// switched off. The two take turns; each figure is the median of the runs.

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 5000;
constexpr int kRuns = 3;

void setLineTriggers(db::Database &d, bool Active)
{
    for (const char *trigger : {"SALESINVOICELINES_GUARD", "SALESINVOICELINES_TOTALS"})
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(QLatin1String(trigger),
                                                                    QLatin1String(Active ? "active" : "inactive")),
                        {}, &t);
        });
}

// One invoice of kLines lines in one transaction; with Plain the header
// update is a statement of its own after each line.
double writeInvoice(db::Database &d, const QString &Number, bool Plain)
{
    QElapsedTimer timer;
    timer.start();
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, 'C1')"),
                    {{QStringLiteral("N"), Number}}, &t);
        const QString line = QStringLiteral(
            "insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, INVOICEQTY, "
            "INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
            "values (:N, 1, :L, 'ITM0000001', 2, 12.5, 1.875, 25, 3.75, 28.75)");
        const QString header = QStringLiteral(
            "update SALESINVOICEHEADER set INVOICENETTAMOUNT = coalesce(INVOICENETTAMOUNT, 0) + 25, "
            "INVOICETAXAMOUNT = coalesce(INVOICETAXAMOUNT, 0) + 3.75 where INVOICENUMBER = :N");
        for (int i = 1; i <= kLines; ++i) {
            db::execSql(d, line, {{QStringLiteral("N"), Number}, {QStringLiteral("L"), i * 10}}, &t);
            if (Plain)
                db::execSql(d, header, {{QStringLiteral("N"), Number}}, &t);
        }
    });
    return double(timer.nsecsElapsed()) / 1e6;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    std::vector<double> derived, plain;
    bench::fillCompany(path, [&](db::Database &d) {
        for (int run = 0; run < kRuns; ++run) {
            setLineTriggers(d, false);
            plain.push_back(writeInvoice(d, QStringLiteral("P%1").arg(run), true));
            setLineTriggers(d, true);
            derived.push_back(writeInvoice(d, QStringLiteral("D%1").arg(run), false));
        }
        QString total;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            total = db::selectValue(d, QStringLiteral("select INVOICETOTALAMOUNT from SALESINVOICEHEADER "
                                                      "where INVOICENUMBER = 'D0'"),
                                    {}, &t)
                        .toString();
        });
        std::printf("# invoice D0 total %s (expected %d.00)\n", qPrintable(total), kLines * 2875 / 100);
    });
    const double d = bench::median(derived), p = bench::median(plain);
    bench::report("invoice_5000_lines_derived", d, "ms");
    bench::report("invoice_5000_lines_plain", p, "ms");
    bench::report("invoice_5000_lines_ratio", d / p, "x");
}

// --- the screen over 200,000 invoices

constexpr int kInvoices = 200000;
constexpr int kScreenRuns = 9;

// Invoices "I000001" … of a few customers, nine in ten fully paid, loaded
// in bulk with the derived columns written as the database would keep
// them (the header's own triggers off for the load, on again after it,
// and the list's word index made from the rows).
void fillInvoices(db::Database &d)
{
    const QStringList triggers = [&] {
        QStringList names;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::Query q(&d, QStringLiteral("select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS where "
                                           "RDB$RELATION_NAME = 'SALESINVOICEHEADER' and coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                           "and RDB$TRIGGER_NAME <> 'SALESINVOICEHEADER_BIU'"),
                        &t);
            q.execute();
            while (q.next())
                names << q.value(0).toString();
            q.close();
        });
        return names;
    }();
    const auto setActive = [&](bool on) {
        for (const QString &name : triggers)
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(name, QLatin1String(on ? "active" : "inactive")),
                            {}, &t);
            });
    };
    setActive(false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"), {}, &t);
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P SMALLINT; BEGIN WHILE (I <= %1) DO BEGIN "
                        "P = IIF(MOD(:I, 10) = 0, 0, 1); "
                        "INSERT INTO SALESINVOICEHEADER (INVOICENUMBER, INVOICESTATUS, PRINTSTATUS, INVOICEDATE, "
                        "INVOICETYPE, INVOICEORCREDIT, CUSTOMER, EXCHANGERATE, INVOICENETTAMOUNT, INVOICETAXAMOUNT, "
                        "INVOICETOTALAMOUNT, AMOUNTPAID, BALANCEDUE) VALUES ('I' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), "
                        "IIF(:P = 1, 'Fully Paid', 'Printed'), 'Printed', DATEADD(-MOD(:I, 700) DAY TO CURRENT_DATE), "
                        "'Generated Invoice', 'Invoice', DECODE(MOD(:I, 4), 0, 'Harbour Marine', 1, 'Quay Supplies', "
                        "2, 'Wharf Traders', 'Dock Co'), 1, 100, 15, 115, IIF(:P = 1, 115, 0), IIF(:P = 1, 0, 115)); "
                        "I = I + 1; END END")
                        .arg(kInvoices),
                    {}, &t);
    });
    setActive(true);
    // A bulk load queues nothing; the list's word index is made from the
    // rows, as the program does after its own bulk loads.
    common::RebuildSearchIndexes(d);
}

invoicing::TfrmBatchInvoicing *openInvoicing(const QString &Number = QString())
{
    invoicing::ShowBatchInvoicing(0, Number);
    return invoicing::BatchInvoicingScreen();
}

void closeInvoicing(invoicing::TfrmBatchInvoicing *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool benchScreen(const QString &path)
{
    // The 200,000 invoices are added once and kept between runs.
    bench::cachedCompany(path, QStringLiteral("invoices-%1").arg(kInvoices), [](const QString &File) {
        bench::makeItemsCompany(File, 0);
        QElapsedTimer made;
        made.start();
        bench::fillCompany(File, fillInvoices);
        std::printf("# %d invoices added in %lld ms\n", kInvoices, made.elapsed());
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    invoicing::RegisterInvoicingScreens();

    std::vector<double> openTimes;
    for (int i = 0; i < kScreenRuns; ++i) {
        QElapsedTimer t;
        t.start();
        invoicing::TfrmBatchInvoicing *f = openInvoicing();
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return false;
        }
        if (i == 0)
            std::printf("# opened with %d rows read, first %s\n", f->qryMaster_->recordCount(),
                        qPrintable(f->DBView->dataModel()->index(0, 0).data().toString()));
        closeInvoicing(f);
    }

    invoicing::TfrmBatchInvoicing *f = openInvoicing();
    QCoreApplication::processEvents();
    std::vector<double> searchTimes;
    int rows = 0;
    for (int i = 0; i < kScreenRuns; ++i)
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("I123450"), &rows));
    std::printf("# \"I123450\": %d rows shown\n", rows);
    bench::typeIntoSearchBox(f->GridSearch, QString());

    // Going to a fully paid invoice by its number, as the entry routine does.
    std::vector<double> locateTimes;
    for (int i = 0; i < kScreenRuns; ++i) {
        f->chbxListStatus->setChecked(false);
        f->pcMaster->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const QString number = QStringLiteral("I%1").arg(150001 + i * 1000, 6, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        invoicing::ShowBatchInvoicing(0, number);
        QCoreApplication::processEvents();
        locateTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (f->qryMasterEntry_->fieldByName(QStringLiteral("INVOICENUMBER")).asString() != number)
            std::printf("# %s was not shown\n", qPrintable(number));
    }

    // A header saved: its rules, the lock, the write, the re-read.
    std::vector<double> saveTimes;
    db::SqlDataSet *h = f->qryMasterEntry_;
    for (int i = 0; i < kScreenRuns; ++i) {
        h->edit();
        h->fieldByName(QStringLiteral("INVOICENOTES")).setValue(QStringLiteral("Note %1").arg(i));
        QElapsedTimer t;
        t.start();
        f->saveDocument();
        QCoreApplication::processEvents();
        saveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (h->isEditing())
            std::printf("# the header was not saved\n");
    }
    closeInvoicing(f);
    bench::report("invoicing_open_first_rows", bench::median(openTimes), "ms");
    bench::report("invoicing_quicksearch_invoice_number", bench::median(searchTimes), "ms");
    bench::report("invoicing_goto_invoice", bench::median(locateTimes), "ms");
    bench::report("invoicing_save_header", bench::median(saveTimes), "ms");
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return true;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    try {
        if (!benchScreen(dir.path() + QStringLiteral("/invoicingscreen.fdb")))
            return 1;
        benchOn(dir.path() + QStringLiteral("/invoicing.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
