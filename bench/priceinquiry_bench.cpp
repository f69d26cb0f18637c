// One recalculation of the price inquiry, embedded, against the work it
// cannot skip: over 20,000 items with a price row at each of three levels
// and a quantity break, a customer with an override level, the inquiry's
// figures for a code (its levels, tax code and rate, the engine with the
// route, the standard sell price) against the engine's own call for the
// same code with the two reads beside it (the tax rate, the standard sell
// price). Medians over many codes; the screen's Recalculate beside them,
// with its fields drawn.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/lineprices.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "sales/frmpriceinquiry.h"
#include "sales/priceinquiry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Measures how much the price inquiry adds to the pricing engine's own work. For each of 201 item
// codes it times sales::CalculatePriceInquiry, then the engine's call with two further reads, and
// stops with exit code 1 if their prices differ. Afterwards it opens the inquiry screen and times
// Recalculate on the same codes. The engine's call takes its price level and tax code from the
// inquiry's result, so the inquiry has to come first.
constexpr int kItems = 20000;
// An odd number, so the median is one measured value and not a mean of two.
constexpr int kRuns = 201;

QString codeOf(int run)
{
    // The step of 97 spreads the codes without repeating one: run 1 gives ITM0000098 and run 200
    // gives ITM0019401, short of the wrap at 20,000. Being odd, it also alternates odd and even
    // items, and only the even ones have a row at the customer's override level SPECIAL.
    return QStringLiteral("ITM%1").arg(1 + (run * 97) % kItems, 7, 10, QLatin1Char('0'));
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/priceinquiry.fdb");
    bench::makeItemsCompany(path, kItems);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            for (const char *sql :
                 {"INSERT INTO TAXCODES (TAXCODE, TAXRATE) VALUES ('T15', 15)",
                  "INSERT INTO TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                  "VALUES ('LOCAL', 'GOODS', 'T15', '2000-01-01')",
                  "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('RETAIL')",
                  "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('TRADE')",
                  "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('SPECIAL')",
                  "UPDATE ITEMMASTER SET STDSELLPRICE = 20, TAXGROUP = 'GOODS'",
                  "INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
                  "BREAK1PERCENT) SELECT ITEMCODE, 'RETAIL', 'Std Sell Price', 0, 100, 10 FROM ITEMMASTER",
                  "INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                  "SELECT ITEMCODE, 'TRADE', 'Std Sell Price - (%Value)', 15 FROM ITEMMASTER",
                  "INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                  "SELECT ITEMCODE, 'SPECIAL', 'Std Sell Price - (%Value)', 20 FROM ITEMMASTER "
                  "WHERE MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS INTEGER), 2) = 0",
                  "INSERT INTO CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL, TAXGROUP) "
                  "VALUES ('Quay Cafe', 'RETAIL', 'SPECIAL', 'LOCAL')"})
                db::execSql(d, QLatin1String(sql), {}, &t);
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);

    sales::PriceInquiryRequest request;
    request.Customer = QStringLiteral("Quay Cafe");
    request.Unit = QStringLiteral("EA");
    // Above the RETAIL row's break of 100; the TRADE and SPECIAL rows are filled without a break.
    request.Qty = db::Decimal(120);
    request.PriceDate = QDate::currentDate();

    std::vector<double> inquiry, engine, screen;
    for (int run = 0; run < kRuns; ++run) {
        request.Code = codeOf(run);
        QElapsedTimer t;
        t.start();
        // Only the code changes between runs; customer, unit, quantity and date stay as set above.
        const sales::PriceInquiryResult r = sales::CalculatePriceInquiry(request);
        inquiry.push_back(double(t.nsecsElapsed()) / 1e6);

        // The engine is timed second on the same code, so it meets data that the inquiry has just
        // read.
        t.restart();
        db::Money standard, list;
        db::Decimal discount;
        bool taxInclusive = false;
        qint64 special = -1;
        QStringList route;
        // The date goes in with a null time, which Qt turns into midnight.
        const db::Money unit = items::CalculateSellPrice(
            standard, list, discount, taxInclusive, special, request.Customer, request.Code, request.Unit,
            QDateTime(request.PriceDate, QTime()), request.Qty, true, r.PriceLevel, &route, false, false, QString(),
            false, false, QString(), r.TaxCode);
        // This read and the next belong to the engine's side of the comparison, so both fall
        // before its time is taken.
        const db::Decimal rate = documents::TaxRateOf(r.TaxCode);
        const db::Money base = items::GetPriceRuleBaseValue(request.Code, true, QString());
        engine.push_back(double(t.nsecsElapsed()) / 1e6);
        // A faster inquiry counts for nothing if it gives another price. The check comes after
        // both times are stored, and a mismatch ends the run before any figure is reported.
        if (unit != r.UnitPrice || rate != r.TaxRate || base != r.BaseSellPrice) {
            std::printf("# the inquiry of %s differs from the engine's price\n", qPrintable(request.Code));
            return 1;
        }
    }

    sales::ShowPriceInquiry(request.Customer);
    // ShowPriceInquiry's call here yields no window, so the form is looked up among the
    // application's top-level widgets by its type.
    sales::TfrmPriceInquiry *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<sales::TfrmPriceInquiry *>(w))
            f = p;
    if (!f) {
        std::printf("# the inquiry did not open\n");
        return 1;
    }
    f->edtQty->setText(QStringLiteral("120"));
    for (int run = 0; run < kRuns; ++run) {
        f->edtCode->setText(codeOf(run));
        // Events caused by the new code are handled before the clock starts, leaving Recalculate
        // itself to be timed.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f->Recalculate();
        // Handling the events inside the timed span adds the drawing of the changed fields to the
        // figure.
        QCoreApplication::processEvents();
        screen.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The form is closed while the module and the application, both locals of this function, still
    // exist.
    f->close();
    QCoreApplication::processEvents();

    const double inquiryMs = bench::median(inquiry), engineMs = bench::median(engine);
    bench::report("priceinquiry_recalculation", inquiryMs, "ms");
    bench::report("priceinquiry_engine_and_two_reads", engineMs, "ms");
    // The ratio reads as overhead: 1.1 ms against 1.0 ms gives 1.1, a tenth more than the engine's
    // work. An engine median of zero reports 0 and avoids the division.
    bench::report("priceinquiry_recalculation_vs_engine", engineMs > 0 ? inquiryMs / engineMs : 0, "x");
    bench::report("priceinquiry_screen_recalculation", bench::median(screen), "ms");
    return 0;
}
