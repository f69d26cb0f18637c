// Tables and orders written as XML documents, embedded: ExportTableXML of
// 100,000 rows of 20 columns against a plain fetch of the same rows that a
// QXmlStreamWriter writes as the same elements; and 1,000 sales orders of
// 10 lines exported at once with MultipleOrders against the plain selects
// of the same headers and lines. Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/xmlexport.h"

#include <QElapsedTimer>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr int kOrders = 1000;
constexpr int kLines = 10;
constexpr int kRuns = 3;
// Upper case for the SQL; plainTableExport lowers it for the row element. The create and insert
// statements in fillCompany spell the name out themselves and have to change along with it.
const QString kTable = QStringLiteral("XMLBENCHROWS");

// 20 columns: texts, whole numbers, exact amounts, dates and stamps.
void fillCompany(db::Database &d)
{
    // Runs in a transaction of its own because Firebird lets rows into a new table only once its
    // creation is committed.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("create table XMLBENCHROWS (C01 varchar(20), C02 varchar(60), C03 varchar(40), "
                                   "C04 varchar(40), C05 varchar(40), C06 varchar(40), C07 varchar(40), "
                                   "C08 varchar(100), C09 integer, C10 integer, C11 integer, C12 integer, "
                                   "C13 numeric(18,4), C14 numeric(18,4), C15 numeric(18,4), C16 numeric(18,4), "
                                   "C17 date, C18 date, C19 timestamp, C20 timestamp)"),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The loop runs inside the server, so 100,000 rows cost one statement instead of one call
        // each. The counter goes from 0 to 99,999; for 7 the row holds 'R7', 7, 0, 21 and 0 in C09
        // to C12, 1.75 in C13 and 8.75 in C16. The ampersand in C02 and the angle brackets in C08
        // make both writers escape text in every row.
        db::execSql(d,
                    QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                   "insert into XMLBENCHROWS values ('R' || :i, 'Row ' || :i || ' of the table & more', "
                                   "'Steel', 'Bolt', 'Zinc plated', 'EA', 'Main store', "
                                   "'A longer note for row ' || :i || ' with <angle> brackets', "
                                   ":i, mod(:i, 7), :i * 3, 0, :i / 4.0, 12.5, 0, mod(:i, 100) * 1.25, "
                                   "dateadd(mod(:i, 365) day to date '2026-01-01'), date '2026-12-31', "
                                   "dateadd(:i second to timestamp '2026-01-01 08:00:00'), "
                                   "timestamp '2026-06-30 17:30:00'); i = i + 1; end end")
                        .arg(kRows),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("execute block as declare o integer = 0; declare l integer; begin "
                                   "while (o < %1) do begin "
                                   "insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, ORDERDATE) "
                                   "values ('XB' || :o, 'Bench order ' || :o, date '2026-03-02'); l = 0; "
                                   "while (l < %2) do begin "
                                   "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION, ORDERQTY, "
                                   "ORDERUNITPRICE) values ('XB' || :o, (:l + 1) * 10, 'Line ' || :l, :l + 1, 4.5); "
                                   "l = l + 1; end o = o + 1; end end")
                        .arg(kOrders)
                        .arg(kLines),
                    {}, &t);
    });
}

// The same rows fetched plainly and written by QXmlStreamWriter as the
// same elements: the company first, then every column in lower case.
qsizetype plainTableExport()
{
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d, db::TransactionParams::read());
    db::Query q(&d, QStringLiteral("select * from ") + kTable, &t);
    q.execute();
    const int columns = q.columnCount();
    QStringList names;
    // Lowered once before the fetch, so the row loop does not convert the 20 names again for each
    // row.
    for (int c = 0; c < columns; ++c)
        names << q.columns().at(c).name.toLower();
    const QString company = core::run().CompanyName;
    const QString row = kTable.toLower();
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    // A negative indent makes QXmlStreamWriter use tabs, here one for each level, instead of
    // spaces.
    w.setAutoFormattingIndent(-1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("tarvaneexport"));
    // One buffer serves all rows: nextInto overwrites it each time, so it needs a slot for every
    // column and its values hold only until the next fetch.
    QVector<QVariant> values(columns);
    while (q.nextInto(values.data())) {
        w.writeStartElement(row);
        w.writeTextElement(QStringLiteral("companyname"), company);
        for (int c = 0; c < columns; ++c) {
            // A value whose text is empty or only spaces gets no element at all, so a row can have
            // fewer elements than the table has columns.
            const QString text = db::variantText(values[c]);
            if (!text.trimmed().isEmpty())
                w.writeTextElement(names[c], text);
        }
        w.writeEndElement();
    }
    // Also closes the root element, which is still open here because the loop ends only the row
    // elements.
    w.writeEndDocument();
    // The cursor is closed while its transaction is still active; the commit comes after it.
    q.close();
    t.commit();
    // Counts the UTF-16 units of the string, not the bytes an encoded file would take.
    return out.size();
}

QStringList orderNumbers()
{
    QStringList numbers;
    for (int o = 0; o < kOrders; ++o)
        numbers << QStringLiteral("XB%1").arg(o);
    return numbers;
}

// The headers and lines of the same orders in two plain selects, every row
// fetched.
int plainOrderSelects(const QStringList &Numbers)
{
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d, db::TransactionParams::read());
    // Builds one named parameter per order, :K0 to :K999, and both selects share the list. The
    // numbers are bound as values, so they need no quoting in the SQL text.
    QStringList params;
    for (int i = 0; i < Numbers.size(); ++i)
        params << QStringLiteral(":K%1").arg(i);
    int rows = 0;
    for (const char *table : {"SALESHEADER", "SALESLINES"}) {
        db::Query q(&d,
                    QStringLiteral("select * from ") + QLatin1String(table) + QStringLiteral(" where ORDERNUMBER in (")
                        + params.join(QLatin1Char(',')) + QLatin1Char(')'),
                    &t);
        // Bound again for each table, since every pass makes a new query that starts with no
        // values.
        for (int i = 0; i < Numbers.size(); ++i)
            q.setParam(QStringLiteral("K%1").arg(i), Numbers.at(i));
        q.execute();
        QVector<QVariant> values(q.columnCount());
        // Fetching every column into the buffer is the work being measured; the values are dropped
        // and only the rows counted. For the filled orders the two passes give 1,000 + 10,000 =
        // 11,000.
        while (q.nextInto(values.data()))
            ++rows;
        q.close();
    }
    t.commit();
    return rows;
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &folder) {
        const QString path = folder + QStringLiteral("/xml.fdb");
        // The name carries the row and order counts, so companies filled with other counts go by
        // other names.
        bench::cachedCompany(path, QStringLiteral("xml-%1-rows-%2-orders").arg(kRows).arg(kOrders),
                             [](const QString &File) {
                                 // Comes first because fillCompany creates only its own table and
                                 // inserts the orders into SALESHEADER and SALESLINES, which must
                                 // already exist.
                                 bench::makeItemsCompany(File, 1);
                                 bench::fillCompany(File, fillCompany);
                             });
        core::TdmModule dm;
        bench::attachModule(dm, path);
        // Set before the timed runs, because plainTableExport reads it and writes it into every
        // row.
        core::run().CompanyName = QStringLiteral("Bench Trading Ltd");

        std::vector<double> exportTimes, plainTimes;
        qsizetype exportSize = 0, plainSize = 0;
        // The two sides take turns, so a change in the machine's load during the runs tends to
        // touch both, and the median can leave out a slow first pass.
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            // The returned document is a temporary that is freed at the end of this statement,
            // inside the timing. The plain side also frees its string before its time is taken.
            exportSize = reporting::ExportTableToXML(kTable, QString(), QString(), false).size();
            exportTimes.push_back(bench::msSince(t));
            t.restart();
            plainSize = plainTableExport();
            plainTimes.push_back(bench::msSince(t));
        }
        const double exported = bench::median(exportTimes);
        const double plain = bench::median(plainTimes);
        // The two sizes are printed side by side to show whether both writers produced about the
        // same amount of text; without that the ratio would say little.
        bench::note("xml_export_chars", double(exportSize), "characters of the exported document");
        bench::note("xml_plain_chars", double(plainSize), "characters of the plain writer's document");
        bench::report("xml_export_table_100k", exported / 1000, "s");
        // Above 1 the export is the slower side: 3000 ms against 2000 ms gives 1.5.
        bench::report("xml_export_table_vs_plain", exported / plain, "x");

        const QStringList numbers = orderNumbers();
        // Joined before the clock starts, with the same comma that the export gets as its last
        // argument.
        const QString joined = numbers.join(QLatin1Char(','));
        std::vector<double> orderTimes, selectTimes;
        int selected = 0;
        qsizetype ordersSize = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            ordersSize = reporting::ExportOrdersToXML(QStringLiteral("Sales Order"), joined, QString(), QString(),
                                                      QString(), QString(), QString(), false, true,
                                                      QStringLiteral(","))
                             .size();
            orderTimes.push_back(bench::msSince(t));
            t.restart();
            selected = plainOrderSelects(numbers);
            selectTimes.push_back(bench::msSince(t));
        }
        const double orders = bench::median(orderTimes);
        const double selects = bench::median(selectTimes);
        // Holds the count of the last run only; 11,000 means that every header and line was
        // fetched.
        bench::note("xml_orders_rows", double(selected), "header and line rows of the plain selects");
        bench::note("xml_orders_chars", double(ordersSize), "characters of the orders document");
        bench::report("xml_export_orders_1000", orders, "ms");
        bench::report("xml_export_orders_vs_selects", orders / selects, "x");
    });
}
