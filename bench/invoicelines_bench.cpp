// The Lines page of a direct invoice, embedded: one line typed (code,
// quantity, the defaults the code brings, its price, the post with its
// stock row in the save's unit of work, the order pricing step) and the
// statements it ran; how soon "Lines" of a 5,000-line invoice shows its
// first rows; and 500 lines through the page's post against a plain loop
// that prices each line through the engine and inserts it with its stock
// row in one unit of work, in the same run.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/ordersettings.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/invoicelines.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kBigInvoiceLines = 5000;
// With ten item codes in turn, each code is used 50 times in each of the two 500-line loads.
constexpr int kPostedLines = 500;
constexpr int kRuns = 5;

// Prepares four invoices, one for each measurement: D1 takes the typed lines, D2 holds the 5,000
// lines to open, D3 is filled through the page and D4 by the plain loop. All of it is one
// transaction.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The stock is set far above what the lines use, 500 lines of 2 being 1,000 pieces. MAIN
        // and A1 are also the warehouse and location that plainLines passes for its stock rows.
        for (const char *sql :
             {"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')",
              "update ITEMMASTER set FREEQTY = 1000000, ONHANDQTY = 1000000, DEFAULTISSUEWHOUSE = 'MAIN', "
              "DEFAULTISSUELOCATION = 'A1'",
              "update SYSTEMMASTER set DEFAULTTAXCODE = 'GST'"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        for (const char *number : {"D1", "D2", "D3", "D4"})
            db::execSql(d,
                        QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, "
                                       "CUSTOMER, EXCHANGERATE) values (:N, current_date, 'Direct Invoice', "
                                       "'Harbour Marine', 1)"),
                        {{QStringLiteral("N"), QLatin1String(number)}}, &t);
        // The lines are made inside the database by one block, numbered 10, 20 and so on up to
        // 50000. The amounts agree with the 15 percent tax rate: 2 at 12.5 is 25 net, 2 at 1.875
        // is 3.75 tax, together 28.75. No stock rows are written for them.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                                   "LINECODE, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                   "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) VALUES ('D2', 1, :I * 10, "
                                   "'Item Code', 'ITM0000001', 'EA', 2, 12.5, 1.875, 25, 3.75, 28.75); "
                                   "I = I + 1; END END")
                        .arg(kBigInvoiceLines),
                    {}, &t);
    });
}

// Lets work that the screen has queued run to its end. Handling one event may queue another, hence
// several passes; a timer that is not yet due is not waited for.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Brings up the screen on the given invoice with its Lines page in front and no row in edit, ready
// for typeLine to append. Returns null when there is no screen after the call to show it.
invoicing::TfrmBatchInvoicing *linesOf(const QString &Number)
{
    invoicing::ShowBatchInvoicing(1, Number);
    invoicing::TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
    if (!f)
        return nullptr;
    settle();
    f->readLines();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The page's own first line of an empty invoice is not waited for.
    if (f->qryDetailLines_->isEditing())
        f->qryDetailLines_->cancel();
    return f;
}

// One line as the page takes it: a new row, its code and its quantity
// (each through its field's handlers), posted.
void typeLine(invoicing::TfrmBatchInvoicing *f, int Index)
{
    db::SqlDataSet &l = *f->qryDetailLines_;
    l.append();
    // Cycles through the ten items of the test company, padding the number to seven digits: index
    // 0 gives ITM0000001, index 9 gives ITM0000010 and index 10 starts again at ITM0000001.
    l.fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("ITM%1").arg(Index % 10 + 1, 7, 10, QLatin1Char('0')));
    // Whatever the code's handlers queue runs before the quantity is set, as it would between two
    // entries by a user.
    settle();
    l.fieldByName(QStringLiteral("INVOICEQTY")).setValue(QVariant::fromValue(db::Decimal(2)));
    settle();
    l.post();
    // Work queued by the post is run here, so that it falls within the caller's timing of this
    // line and not of the next.
    settle();
}

// The same lines without the page: priced through the engine, inserted
// with their stock row in one unit of work each.
void plainLines(core::TdmModule &dm, int Count)
{
    db::Database &d = *dm.IBDatabase;
    invoicing::InvoicePricingContext header;
    // A valid date with a null time makes Qt take midnight, so the pricing date carries no time of
    // day.
    header.InvoiceDate = QDateTime(QDate::currentDate(), QTime());
    header.Customer = QStringLiteral("Harbour Marine");
    header.ExchangeRate = db::Decimal(1);
    for (int i = 0; i < Count; ++i) {
        invoicing::InvoiceLinePrice line;
        line.CodeType = QStringLiteral("Item Code");
        // The same code sequence as in typeLine, so line i of D4 has the same item and quantity as
        // line i of D3.
        line.Code = QStringLiteral("ITM%1").arg(i % 10 + 1, 7, 10, QLatin1Char('0'));
        line.Unit = QStringLiteral("EA");
        line.TaxCode = QStringLiteral("GST");
        line.Quantity = db::Decimal(2);
        // Only code, unit, tax code and quantity are set above; the prices, discounts and extended
        // amounts bound below are the ones this call fills in.
        invoicing::PriceInvoiceLineFigures(line, header, false, true);
        db::UnitOfWork unit(dm.WriteTransaction);
        // The statement belongs to the transaction of this line's unit of work, so it is created
        // again for each line and its preparation is part of the plain time.
        db::Query ins(&d,
                      QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                                     "LINECODE, LINEUNIT, TAXCODE, INVOICEQTY, STANDARDUNITPRICE, CUSTOMERUNITPRICE, "
                                     "CALCULATEDUNITPRICE, DISCOUNTPERCENT, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                     "EXTENDEDNETTPRICE, DISCOUNTAMOUNT, EXTENDEDTAX, EXTENDEDTOTALPRICE) values "
                                     "('D4', 1, :L, :T, :C, :U, :X, :Q, :SP, :CP, :KP, :DP, :UP, :UT, :EN, :DA, :ET, "
                                     ":EX) returning SYSUNIQUEID"),
                      unit.transaction());
        const QVariantMap p = {{QStringLiteral("L"), (i + 1) * 10},
                               {QStringLiteral("T"), line.CodeType},
                               {QStringLiteral("C"), line.Code},
                               {QStringLiteral("U"), line.Unit},
                               {QStringLiteral("X"), line.TaxCode},
                               {QStringLiteral("Q"), QVariant::fromValue(line.Quantity)},
                               {QStringLiteral("SP"), QVariant::fromValue(line.StandardPrice)},
                               {QStringLiteral("CP"), QVariant::fromValue(line.CustomerPrice)},
                               {QStringLiteral("KP"), QVariant::fromValue(line.CalculatedPrice)},
                               {QStringLiteral("DP"), QVariant::fromValue(line.DiscountPercent)},
                               {QStringLiteral("UP"), QVariant::fromValue(line.UnitPrice)},
                               {QStringLiteral("UT"), QVariant::fromValue(line.UnitTax)},
                               {QStringLiteral("EN"), QVariant::fromValue(line.ExtendedNett)},
                               {QStringLiteral("DA"), QVariant::fromValue(line.DiscountAmount)},
                               {QStringLiteral("ET"), QVariant::fromValue(line.ExtendedTax)},
                               {QStringLiteral("EX"), QVariant::fromValue(line.ExtendedTotal)}};
        // The map hands out its entries sorted by key, not in column order; that does no harm
        // because they are bound by name.
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            ins.setParam(it.key(), it.value());
        ins.execute();
        // The stock row refers to its line by this id, so the insert has to run and return it
        // before SyncLineVariant is called.
        const qint64 id = ins.next() ? ins.value(0).toLongLong() : 0;
        ins.close();
        // Runs in the transaction of the insert, so the line and its stock row are committed
        // together.
        invoicing::SyncLineVariant(*unit.transaction(), id, QStringLiteral("D4"), line.CodeType, line.Code,
                                   line.Quantity, QStringLiteral("MAIN"), QStringLiteral("A1"));
        unit.commit();
    }
}

// Returns false only when the invoicing screen does not come up for D1; errors thrown by the calls
// pass through to benchMain.
bool run(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    invoicing::RegisterInvoicingScreens();
    // This setting is shared by the whole process; it is put back to its defaults at the end of
    // the function.
    documents::orderPriceSettings().CanChangeOrderPrices = true;

    // One line typed, the first one of its invoice's screen session aside.
    invoicing::TfrmBatchInvoicing *f = linesOf(QStringLiteral("D1"));
    if (!f)
        return false;
    // This first line is typed without a clock, so that one-off work of the fresh screen does not
    // weigh on the five timed lines.
    typeLine(f, 0);
    std::vector<double> lineTimes;
    quint64 statements = 0;
    for (int i = 1; i <= kRuns; ++i) {
        // The counter runs on over the life of the connection, so the statements of one line are
        // the difference between two readings. The variable keeps the last run's count, not a sum
        // or a median.
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer t;
        t.start();
        typeLine(f, i);
        lineTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        statements = dm.IBDatabase->statementCounts().executed - before;
    }
    // The join counts stock rows that have a line in D1. With one stock row per line the figure is
    // 6, the untimed line and the five timed ones; it is printed for the reader and not checked.
    const int stored = db::selectValue(*dm.IBDatabase,
                                       QStringLiteral("select count(*) from SALESINVLINEVARIANTS V join "
                                                      "SALESINVOICELINES L on L.SYSUNIQUEID = V.HEADERSYSUNIQUEID "
                                                      "where L.INVOICENUMBER = 'D1'"),
                                       {}, dm.ReadTransaction)
                           .toInt();
    std::printf("# %d lines of D1 stored with their stock rows\n", stored);
    bench::note("invoicelines_type_one_line_statements", double(statements), "statements");

    // "Lines" of a 5,000-line invoice to its first rows.
    invoicing::TfrmBatchInvoicing *big = linesOf(QStringLiteral("D2"));
    std::vector<double> openTimes;
    // The screen is already open, so each round times reading the lines again and the events that
    // show them, not the creation of the form.
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        big->readLines();
        settle();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!big->documentLinesView() || big->documentLinesView()->dataModel()->rowCount() == 0)
            std::printf("# the lines did not show\n");
    }

    // 500 lines through the page against the plain loop.
    invoicing::TfrmBatchInvoicing *posting = linesOf(QStringLiteral("D3"));
    QElapsedTimer pageTimer;
    pageTimer.start();
    // Printed to show whether lines get slower as the invoice grows: at a steady pace the 500
    // lines take 50 times as long as the first ten.
    double firstTen = 0;
    for (int i = 0; i < kPostedLines; ++i) {
        typeLine(posting, i);
        if (i == 9)
            firstTen = double(pageTimer.nsecsElapsed()) / 1e6;
    }
    const double page = double(pageTimer.nsecsElapsed()) / 1e6;
    std::printf("# the first 10 lines through the page took %.1f ms\n", firstTen);
    // Closed after the page time has been read and before the plain clock starts, so closing it
    // counts for neither side.
    posting->close();
    settle();
    QElapsedTimer plainTimer;
    plainTimer.start();
    plainLines(dm, kPostedLines);
    const double plain = double(plainTimer.nsecsElapsed()) / 1e6;

    bench::report("invoicelines_type_one_line", bench::median(lineTimes), "ms");
    bench::report("invoicelines_open_5000_first_rows", bench::median(openTimes), "ms");
    // The two 500-line loads run once each, so these figures and their ratio are single
    // measurements, unlike the medians above.
    bench::report("invoicelines_post_500_page", page, "ms");
    bench::report("invoicelines_post_500_plain", plain, "ms");
    bench::report("invoicelines_post_500_ratio", page / plain, "x");
    // The module is a local of this function, so the shared settings are reset, the database
    // closed and the global module pointer cleared before it is destroyed.
    documents::orderPriceSettings() = {};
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
    // A missing screen and a thrown error both end with exit code 1, so a caller can tell a failed
    // run from one that reported its figures.
    try {
        if (!run(dir.path() + QStringLiteral("/invoicelines.fdb")))
            return 1;
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
