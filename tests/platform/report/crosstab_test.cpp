// A cross-tab over 1,000 rows of the company database: its CSV export
// holds the row and column totals SQL computes over the same rows. Charts
// over the same kind of rows: drawn as vectors into the PDF.
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"
#include "reportfixtures.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// 60 customers by five months, AMOUNT 1.25 × n as NUMERIC(15,2).
const QString kRows = QStringLiteral(
    "with recursive r (n) as (select 1 from rdb$database union all select n + 1 from r where n < 1000) "
    "select 'C' || lpad(mod(n, 60) + 1, 2, '0') as customer, "
    "extract(year from dateadd(mod(n, 120) day to date '2026-01-02')) || '-' || "
    "lpad(extract(month from dateadd(mod(n, 120) day to date '2026-01-02')), 2, '0') as monthno, "
    "cast(n * 1.25 as numeric(15,2)) as amount from r");

// RFC 4180 lines into cells.
QVector<QStringList> csvLines(const QString &text)
{
    QVector<QStringList> out;
    QStringList row;
    QString cell;
    bool quoted = false;
    // One pass with a single flag of state. While quoted is set, commas and line breaks are
    // ordinary characters of the cell.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes inside a quoted cell stand for one: "a""b" reads as a"b. The second is
            // skipped here, or it would end the cell. This test must come before the one for a
            // single quote.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            // With CRLF line ends the CR has already been added to the row's last cell, so it is
            // taken out before the cell is stored. Otherwise the row total would carry it into the
            // decimal parser.
            row << cell.remove(QLatin1Char('\r'));
            out << row;
            row.clear();
            cell.clear();
        } else {
            cell += c;
        }
    }
    // Text without a final line break still holds its last row here. After a final break both are
    // empty, and no blank row is added.
    if (!cell.isEmpty() || !row.isEmpty())
        out << (row << cell);
    return out;
}

// Brings a field's value to an exact decimal: one that is already a Decimal is taken as it is,
// anything else is parsed from its text. Totals can then be compared with == and need no
// tolerance.
db::Decimal decimalOf(const QVariant &v)
{
    return v.userType() == qMetaTypeId<db::Decimal>() ? v.value<db::Decimal>() : db::Decimal::parse(v.toString());
}

TEST(CrossTabTest, TheCsvHoldsTheTotalsSqlComputes)
{
    const QString path = testsupport::freshCompanyDatabase();
    db::Database database;
    database.setDatabaseName(path);
    database.open();
    db::Transaction read(&database, db::TransactionParams::read());
    // The datasets below are given only the database, so this transaction must be its default
    // before they open.
    database.setDefaultTransaction(&read);
    QHash<QString, db::Decimal> byCustomer, byMonth;
    db::Decimal grand;
    {
        db::SqlDataSet sums(&database);
        // Wrapping the very text of kRows makes SQL total the same rows the report reads. Grouping
        // by customer and month gives one row per filled cell, from which a single pass builds all
        // three kinds of total.
        sums.setSelectSql(QStringLiteral("select customer, monthno, sum(amount) from (") + kRows
                          + QStringLiteral(") group by customer, monthno"));
        sums.open();
        for (; !sums.eof(); sums.next()) {
            const db::Decimal v = decimalOf(sums.field(2).value());
            // A key seen for the first time is inserted with a default Decimal, which serves as
            // the zero to add to.
            byCustomer[sums.field(0).value().toString()] += v;
            byMonth[sums.field(1).value().toString()] += v;
            grand += v;
        }
    }
    ASSERT_EQ(byCustomer.size(), 60);
    // The days run from 2 January to 119 days later, which is 1 May. The fifth month is thus a
    // single day, reached only when mod(n, 120) is 119, so a shorter span or fewer than 119 rows
    // would lose it.
    ASSERT_EQ(byMonth.size(), 5);

    db::SqlDataSet rows(&database);
    rows.setSelectSql(kRows);
    rows.open();
    Layout layout;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.title.name = QStringLiteral("Title");
    page.title.height = 5;
    ReportObject table;
    table.kind = ObjectKind::CrossTab;
    table.name = QStringLiteral("SalesByMonth");
    table.width = 190;
    // The height of one row, not of the table, which grows with its data: a heading, 60 customers
    // and a total make 62 rows, and 62 × 5 = 310 mm is more than the 297 mm of an A4 sheet.
    table.height = 5;
    // The text becomes the corner cell of the heading, and the reading of the CSV below finds
    // heading lines by it.
    table.text = QStringLiteral("Customer");
    table.dataSet = QStringLiteral("MD_");
    table.rowExpression = QStringLiteral("MD_.CUSTOMER");
    table.columnExpression = QStringLiteral("MD_.MONTHNO");
    table.expression = QStringLiteral("MD_.AMOUNT");
    page.title.objects.append(table);
    layout.pages.append(page);
    // Through the file format, as a layout of ours would come.
    layout = Layout::fromBytes(layout.toBytes(), QStringLiteral("the cross-tab"));
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    // 62 rows of 5 mm: the table carries on to a second page.
    EXPECT_EQ(engine.prepared().pageCount(), 2);

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("crosstab.csv"));
    ASSERT_TRUE(exportCsv(engine.prepared(), csv, &error)) << error.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QVector<QStringList> lines = csvLines(QString::fromUtf8(f.readAll()));
    QStringList head;
    int customers = 0;
    bool totals = false;
    for (const QStringList &line : lines) {
        if (line.value(0) == QLatin1String("Customer")) {
            // The heading comes again on each page, so head is always that of the page being read,
            // and the total row is matched to the columns above it.
            head = line;
            continue;
        }
        if (line.value(0).startsWith(QLatin1Char('C')) && byCustomer.contains(line.value(0))) {
            ++customers;
            // The last cell is the row's total. A customer has rows in only two of the five
            // months: C01 falls on 2 January and, 60 days on, 3 March. Single cells are not
            // compared here.
            EXPECT_EQ(db::Decimal::parse(line.constLast()), byCustomer.value(line.value(0))) << line.join('|').toStdString();
        }
        if (line.value(0) == QLatin1String("Total")) {
            totals = true;
            // Equal lengths are needed before head is indexed with positions of line.
            ASSERT_EQ(head.size(), line.size());
            // Leaves out the label in front and the grand total at the end: of 7 cells, 1 to 5 are
            // months.
            for (int i = 1; i + 1 < line.size(); ++i)
                EXPECT_EQ(db::Decimal::parse(line[i]), byMonth.value(head[i])) << head[i].toStdString();
            // The grand total is 1.25 × (1 + … + 1000) = 1.25 × 500500 = 625625.
            EXPECT_EQ(db::Decimal::parse(line.constLast()), grand);
        }
    }
    EXPECT_EQ(head.size(), 7); // corner, five months, total
    // The headings head each page.
    int headings = 0;
    for (const QStringList &line : lines)
        headings += line.value(0) == QLatin1String("Customer");
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(customers, 60);
    // The checks on totals sit inside the loop and would pass unseen if no such line were
    // exported. This flag and the count of customers make sure that they ran.
    EXPECT_TRUE(totals);
    // Closed from the inside out: the dataset before its transaction ends, the transaction before
    // the connection goes.
    rows.close();
    read.commit();
    database.close();
}

// Bar, line and pie over three customers: the PDF holds the chart's texts
// as text and no picture; the prepared file keeps the chart's data.
TEST(CrossTabTest, ChartsAreDrawnAsVectors)
{
    if (!hasTool(QStringLiteral("pdftotext")) || !hasTool(QStringLiteral("pdfimages")))
        GTEST_SKIP() << "poppler-utils is not installed";
    // The same rows feed all three reports, and each expects the full sums, so a prepare has to
    // start from the first row wherever the last one stopped.
    auto rows = salesRows(300, true);
    QTemporaryDir dir;
    for (const QString &type : {QStringLiteral("bar"), QStringLiteral("line"), QStringLiteral("pie")}) {
        Layout layout;
        ReportPage page;
        page.name = QStringLiteral("Page1");
        page.title.name = QStringLiteral("Title");
        page.title.height = 80;
        ReportObject chart;
        chart.kind = ObjectKind::Chart;
        chart.name = QStringLiteral("SalesChart");
        chart.chartType = type;
        chart.width = 150;
        chart.height = 80;
        chart.text = QStringLiteral("Sales by customer");
        chart.dataSet = QStringLiteral("MD_");
        chart.rowExpression = QStringLiteral("MD_.CUSTOMER");
        chart.expression = QStringLiteral("MD_.AMOUNT");
        page.title.objects.append(chart);
        layout.pages.append(page);
        layout = Layout::fromBytes(layout.toBytes(), QStringLiteral("the chart"));
        // If the type were lost in the file format, the checks below would test some other chart
        // under this name.
        ASSERT_EQ(layout.pages[0].title.objects[0].chartType, type);
        ReportEngine engine(layout);
        engine.bindDataSet(QStringLiteral("MD_"), *rows);
        QString error;
        ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
        const PreparedReport &r = engine.prepared();
        ASSERT_EQ(r.pageCount(), 1);
        ASSERT_EQ(r.pages[0].items.size(), 1);
        const PreparedItem &item = r.pages[0].items[0];
        EXPECT_EQ(item.kind, ItemKind::Chart);
        // In a Chart item, lines holds the categories and lineWidths the values, so code that
        // reads lineWidths must look at the kind first. For C01 the value is 1.25 × 5050 = 6312.5,
        // and each further hundred rows adds 1.25 × 100 × 100 = 12500. These are exact in a
        // double, so plain equality holds.
        EXPECT_EQ(item.lines, (QStringList{"C01", "C02", "C03"}));
        // Sums of 1.25 × n for n in 1 … 100, 101 … 200, 201 … 300.
        EXPECT_EQ(item.lineWidths, (QVector<double>{6312.5, 18812.5, 31312.5}));
        const PreparedReport back = PreparedReport::fromBytes(r.toBytes());
        EXPECT_EQ(back.pages[0].items[0].chart, type);
        EXPECT_EQ(back.pages[0].items[0].lines, item.lines);

        const QString pdf = dir.filePath(type + QStringLiteral(".pdf"));
        ASSERT_TRUE(exportPdf(r, pdf, PdfOptions{}, &error)) << error.toStdString();
        // The dash sends the text to standard output. Letters drawn as outlines would not turn up
        // in it.
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Sales by customer"))) << type.toStdString() << text.toStdString();
        for (const char *customer : {"C01", "C02", "C03"})
            EXPECT_TRUE(text.contains(QLatin1String(customer))) << type.toStdString() << " " << customer;
        const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // pdfimages prints two heading lines, the column names and a rule, even when it finds
        // nothing. A picture in the PDF would add a third.
        EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2) << images.toStdString(); // the heading only
    }
}

} // namespace
