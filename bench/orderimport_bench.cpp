// Orders imported from XML, embedded: 1,000 sales orders of 10 lines each
// in one call, unpriced against the same 11,000 rows inserted plainly in
// one transaction, and priced against the same inserts of the priced rows
// plus the price engine over the same 10,000 lines; and how soon a text
// over 64 MB is refused.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "documents/orderimport.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/xmlimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// With kLines this gives the 11,000 rows of the comparison: 1,000 headers and 10,000 lines. The
// names of the reported figures spell these counts out, so they have to be changed along with the
// constants.
constexpr int kOrders = 1000;
constexpr int kLines = 10;
constexpr int kItems = 10;
constexpr int kRuns = 3;

// Maps a line index from 0 to an item code, padded to seven digits and starting again after
// kItems: 0 gives ITM0000001, 9 gives ITM0000010 and 10 gives ITM0000001 again. The XML, the plain
// inserts and the engine loop all take their codes from here, so they work on the same items.
QString itemCode(int i)
{
    return QStringLiteral("ITM%1").arg(i % kItems + 1, 7, 10, QLatin1Char('0'));
}

// Adds the customer and the order type that the XML and the plain inserts name; both have to be
// spelled exactly as they are there.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')",
                                "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                                "values ('WEB', 'Automatic', 'W')"})
            db::execSql(d, QLatin1String(sql), {}, &t);
    });
}

// Builds one text with every order in it. All orders are alike: line numbers run 10, 20 up to 100,
// quantities 1 to 10 at 4.5 each, so an order holds 55 units worth 247.50. The same numbers are
// repeated in plainInserts and engineRuns, and a change here has to be made there too.
QString ordersXml()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<salesorder>\n");
    for (int o = 0; o < kOrders; ++o) {
        xml += QStringLiteral("  <orderheader>\n    <ordertype>WEB</ordertype>\n    <customer>Harbour Marine</customer>\n"
                              "    <orderdate>2026-03-02</orderdate>\n");
        for (int l = 0; l < kLines; ++l)
            xml += QStringLiteral("    <orderline>\n      <codetype>Item Code</codetype>\n      <linecode>%1</linecode>\n"
                                  "      <linenumber>%2</linenumber>\n      <lineunit>EA</lineunit>\n"
                                  "      <orderqty>%3</orderqty>\n      <orderunitprice>4.5</orderunitprice>\n"
                                  "    </orderline>\n")
                       .arg(itemCode(l))
                       .arg((l + 1) * 10)
                       .arg(l + 1);
        xml += QStringLiteral("  </orderheader>\n");
    }
    return xml + QStringLiteral("</salesorder>\n");
}

// The same rows written plainly: one prepared insert per table, bound and
// run for each row, in one transaction committed at the end. Priced, the
// lines carry the price columns an engine-priced line stores (and so the
// header totals they add up to).
double plainInserts(bool Priced, int Run)
{
    // Counts the calls over the whole program. The unpriced and the priced call of one round get
    // the same Run and both commit their rows, so without the batch their order numbers would
    // repeat. The first round writes P1-0-0 and onwards, then P2-0-0 and onwards.
    static int batch = 0;
    ++batch;
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d);
    t.start();
    // Started before the two queries are made, so preparing them is part of the figure, as is the
    // commit at the end.
    QElapsedTimer timer;
    timer.start();
    db::Query header(&d,
                     QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER, ORDERDATE) "
                                    "values (:N, 'WEB', 'Harbour Marine', '2026-03-02')"),
                     &t);
    const QString priceColumns = Priced ? QStringLiteral(", STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, "
                                                         "DISCOUNTPERCENT, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, "
                                                         "ORDERUNITTAX, EXTENDEDTAX, EXTENDEDTOTALPRICE, PRICEOVERRIDE")
                                        : QString();
    // Q stands in the quantity and in both extended prices, and the single setParam for it below
    // serves all three. A line with quantity 3 gets 13.5 as its extended nett and total price,
    // with no discount and no tax.
    const QString priceValues = Priced ? QStringLiteral(", 4.5, 4.5, 4.5, 0, 4.5 * :Q, 0, 0, 0, 4.5 * :Q, 0") : QString();
    db::Query line(&d,
                   QStringLiteral("insert into SALESLINES (ORDERNUMBER, CODETYPE, LINECODE, LINENUMBER, LINEUNIT, "
                                  "ORDERQTY, ORDERUNITPRICE")
                       + priceColumns + QStringLiteral(") values (:N, 'Item Code', :C, :L, 'EA', :Q, 4.5")
                       + priceValues + QLatin1Char(')'),
                   &t);
    for (int o = 0; o < kOrders; ++o) {
        const QString number = QStringLiteral("P%1-%2-%3").arg(batch).arg(Run).arg(o);
        // The header goes in before its lines, so that the order exists by the time its lines add
        // to its totals.
        header.setParam(QStringLiteral("N"), number);
        header.execute();
        for (int l = 0; l < kLines; ++l) {
            line.setParam(QStringLiteral("N"), number);
            line.setParam(QStringLiteral("C"), itemCode(l));
            line.setParam(QStringLiteral("L"), (l + 1) * 10);
            line.setParam(QStringLiteral("Q"), l + 1);
            line.execute();
        }
    }
    t.commit();
    const double ms = bench::msSince(timer);
    // The old versions the header totals left are collected here, outside
    // every timing, rather than by whichever run reads the headers next.
    db::runInOwnTransaction(d, [&](db::Transaction &read) {
        // A count(*) in Firebird visits every row of the table, and it is this visit that clears
        // old row versions away. The counts themselves are not used.
        db::selectValue(d, QStringLiteral("select count(*) from SALESHEADER"), {}, &read);
        db::selectValue(d, QStringLiteral("select count(*) from SALESLINES"), {}, &read);
    });
    return ms;
}

// The price engine over the same 10,000 lines.
double engineRuns()
{
    // Asks for a price line by line with a fresh PriceLine each time, so nothing carries over from
    // one line to the next. Only the time counts; the prices found are dropped. Code, customer,
    // quantity, unit and date are those of the XML.
    QElapsedTimer timer;
    timer.start();
    for (int o = 0; o < kOrders; ++o) {
        for (int l = 0; l < kLines; ++l) {
            items::PriceLine price;
            price.CodeType = QStringLiteral("Item Code");
            price.Code = itemCode(l);
            price.Customer = QStringLiteral("Harbour Marine");
            price.Quantity = l + 1;
            price.Unit = QStringLiteral("EA");
            price.PriceDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
            items::PriceLineDetails(price);
        }
    }
    return bench::msSince(timer);
}

double timedImport(const QString &Xml, bool Priced)
{
    QElapsedTimer timer;
    timer.start();
    const QString numbers = documents::ImportOrdersFromXML(QStringLiteral("Sales Order"), Xml, QString(), QString(),
                                                           QString(), QString(), Priced);
    const double ms = bench::msSince(timer);
    // The import returns the order numbers joined by commas, so 1,000 orders show 999 of them. The
    // check runs after the clock has been read, and a different count is printed without stopping
    // the run.
    if (numbers.count(QLatin1Char(',')) != kOrders - 1)
        std::printf("# the import made %lld orders\n", qlonglong(numbers.count(QLatin1Char(',')) + 1));
    return ms;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before the QApplication, since Qt picks its platform plugin while that object is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/orderimport.fdb");
    bench::makeItemsCompany(path, kItems);
    bench::fillCompany(path, fill);
    // Declared after dir, so it is destroyed first and the module is gone before the temporary
    // folder is removed.
    core::TdmModule dm;
    bench::attachModule(dm, path);

    const QString xml = ordersXml();
    std::printf("# %d orders of %d lines, %lld characters of XML\n", kOrders, kLines, qlonglong(xml.size()));
    std::vector<double> plain, plainPriced, engine, unpriced, priced;
    // Each round runs all five measurements. The plain inserts commit and leave 2,000 more orders
    // behind per round, so the tables grow as the rounds go on; taking turns spreads that growth
    // over all the figures.
    for (int i = 0; i < kRuns; ++i) {
        plain.push_back(plainInserts(false, i));
        plainPriced.push_back(plainInserts(true, i));
        engine.push_back(engineRuns());
        unpriced.push_back(timedImport(xml, false));
        priced.push_back(timedImport(xml, true));
    }
    const double plainMs = bench::median(plain);
    const double plainPricedMs = bench::median(plainPriced);
    const double engineMs = bench::median(engine);
    const double unpricedMs = bench::median(unpriced);
    const double pricedMs = bench::median(priced);
    bench::report("orderimport_plain_inserts_11000", plainMs / 1000, "s");
    bench::report("orderimport_plain_priced_inserts_11000", plainPricedMs / 1000, "s");
    bench::report("orderimport_engine_10000_lines", engineMs / 1000, "s");
    bench::report("orderimport_unpriced_1000x10", unpricedMs / 1000, "s");
    bench::report("orderimport_unpriced_vs_plain", unpricedMs / plainMs, "x");
    bench::report("orderimport_priced_1000x10", pricedMs / 1000, "s");
    // The priced import does two jobs, so it is held against the sum of both: with 2 s for the
    // inserts and 3 s for the engine, an import of 6 s reports 1.2.
    bench::report("orderimport_priced_vs_plain_and_engine", pricedMs / (plainPricedMs + engineMs), "x");

    // A text over the limit, made outside the timing.
    QString huge(int(reporting::kMaxImportXmlBytes) + 1024 * 1024, QLatin1Char(' '));
    // The tag is 12 characters long and replaces 12 blanks, so the text keeps its size of one
    // megabyte over the limit. Everything in it is ASCII, which makes the count of characters
    // equal to the count of UTF-8 bytes.
    huge.replace(0, 12, QStringLiteral("<salesorder>"));
    std::vector<double> refusals;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The exception is the expected result and ends the timed stretch. A text that is accepted
        // prints a line instead, and its time still goes into the median.
        try {
            documents::ImportOrdersFromXML(QStringLiteral("Sales Order"), huge, QString(), QString(), QString(),
                                           QString(), false);
            std::printf("# the text over 64 MB was not refused\n");
        } catch (const std::exception &) {
        }
        refusals.push_back(bench::msSince(timer));
    }
    bench::report("orderimport_refused_over_64mb", bench::median(refusals), "ms");
    return 0;
}
