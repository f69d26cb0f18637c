// The band engine: pages, page numbers, groups and their totals, master
// and detail, stretch, print-when, sub-reports, stopping, and reading a
// real company database.
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"
#include "reportfixtures.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace report;
using namespace reporttest;

namespace {

// Every text of a page, in the order placed.
QStringList pageTexts(const PreparedReport &r, int page)
{
    // The lines of a wrapped text are joined with a newline, so one placed object gives one string
    // however many lines it took. The page is an index from 0 and must be below pageCount(), as
    // nothing here checks it.
    QStringList out;
    for (const PreparedItem &item : r.pages[page].items)
        if (item.kind == ItemKind::Text)
            out << item.lines.join(QLatin1Char('\n'));
    return out;
}

// The pages are joined in order, so neighbours in the list are neighbours in print order, also
// across a page break. Checks such as "the text before the footer" rely on this.
QStringList allTexts(const PreparedReport &r)
{
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p)
        out << pageTexts(r, p);
    return out;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed prepare
// is thus reported and the test goes on with whatever pages the engine holds. The engine keeps its
// own pages, so a test may still export engine.prepared() afterwards.
PreparedReport prepareOrFail(ReportEngine &engine)
{
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.prepared();
}

// Adds one group and a summary to the plain sales list. The group's header is left unset, so tests
// that need one fill it in themselves. A group ends when its condition changes from one row to the
// next, so the rows must come with equal customers together.
Layout groupedLayout()
{
    Layout layout = salesLayout();
    DataBand &data = layout.pages[0].dataBands[0];
    GroupBand group;
    group.condition = QStringLiteral("[MD_.CUSTOMER]");
    group.footer.name = QStringLiteral("GroupFooter1");
    group.footer.height = 5;
    // The same Sum expression stands in the group footer and in the summary; the band it is in
    // decides which rows it covers.
    ReportObject total = text(QStringLiteral("GroupTotal"), 0, 0, 190, 5, QStringLiteral("Total [Sum(MD_.AMOUNT)]"));
    // The format applies to the value of the bracketed expression, not to the words around it:
    // 6312.5 becomes "Total 6,312.50".
    total.format = FormatKind::Number;
    total.pattern = QStringLiteral("#,##0.00");
    group.footer.objects.append(total);
    data.groups.append(group);
    layout.pages[0].summary.name = QStringLiteral("Summary1");
    layout.pages[0].summary.height = 5;
    ReportObject grand = text(QStringLiteral("GrandTotal"), 0, 0, 190, 5, QStringLiteral("Grand Total [Sum(MD_.AMOUNT)]"));
    grand.format = FormatKind::Number;
    grand.pattern = QStringLiteral("#,##0.00");
    layout.pages[0].summary.objects.append(grand);
    return layout;
}

} // namespace

// 1,000 rows of 5 mm under a 10 mm header and above a 10 mm footer on A4
// with 10 mm margins: 51 rows a page, 20 pages; the PDF says so, in
// version 1.4, with the last page's number and amount as text.
TEST(ReportEngineTest, SalesListToPdfHasTwentyPages)
{
    // A4 is 297 mm high; less 20 mm of margins and 20 mm of header and footer leaves 257 mm, which
    // is 51 whole rows. Nineteen full pages take 969 rows and the twentieth holds the last 31.
    auto rows = salesRows(1000, false);
    ReportEngine engine(salesLayout());
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const PreparedReport r = prepareOrFail(engine);
    ASSERT_EQ(r.pageCount(), 20);
    // Page 1 already shows the total number of pages, which is known only once the last page has
    // been laid out.
    EXPECT_TRUE(pageTexts(r, 0).contains(QStringLiteral("Page 1 of 20")));
    EXPECT_TRUE(pageTexts(r, 0).contains(QStringLiteral("02/01/2026")));
    // The amount of row n is n times 1.25, so row 1000 shows 1,250.00.
    EXPECT_TRUE(pageTexts(r, 19).contains(QStringLiteral("1,250.00")));
    // The page header is placed before the rows, so its text comes first in the page's items.
    EXPECT_EQ(pageTexts(r, 1).first(), QStringLiteral("Sales by Customer"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sales.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(r, pdf, PdfOptions(), &error)) << error.toStdString();
    // The checks on the engine and on the export's result come before this skip, so they run on a
    // machine without the tools too.
    if (!hasTool(QStringLiteral("pdfinfo")) || !hasTool(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The newline in the pattern ends the number, so a count such as 200 does not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+20\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.4")))) << info.toStdString();
    // The first and last page are both 20, so texts of earlier pages cannot satisfy the checks
    // below. The final "-" sends the text to standard output, where runTool can pick it up.
    const QString last = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("20"), QStringLiteral("-l"),
                                                               QStringLiteral("20"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(last.contains(QStringLiteral("Page 20 of 20"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("1,250.00"))) << last.toStdString();
}

// Ten customers of a hundred rows: each group's footer totals its own
// rows, exactly, and the summary all of them.
TEST(ReportEngineTest, GroupFootersAndSummaryTotalTheirRows)
{
    // Rows 1 to 100 add up to 5050 × 1.25 = 6,312.50, rows 901 to 1000 to 95,050 × 1.25 =
    // 118,812.50, and all the rows to 500,500 × 1.25 = 625,625.00. A group total that was not
    // reset would show up in the later groups.
    auto rows = salesRows(1000, true);
    ReportEngine engine(groupedLayout());
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const QStringList texts = allTexts(prepareOrFail(engine));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total 6,312.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total 118,812.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Grand Total 625,625.00")));
    // The anchor keeps "Grand Total" out of the count, which leaves one footer for each of the ten
    // customers.
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^Total "))).size(), 10);
    // The footer comes right after the group's last row.
    const int at = int(texts.indexOf(QStringLiteral("Total 6,312.50")));
    // Row 100 is the last of the first customer and its amount, 100 × 1.25, is the last text of
    // its band. If the total was not found, value() gives an empty string for the negative index
    // instead of reading outside the list.
    EXPECT_EQ(texts.value(at - 1), QStringLiteral("125.00"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("groups.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(engine.prepared(), pdf, PdfOptions(), &error)) << error.toStdString();
    if (!hasTool(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    const QString all = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(all.contains(QStringLiteral("Total 6,312.50")));
    EXPECT_TRUE(all.contains(QStringLiteral("Total 118,812.50")));
    EXPECT_TRUE(all.contains(QStringLiteral("Grand Total 625,625.00")));
}

// Two orders, the first with three lines and the second with none: the
// lines print under the first only, and the detail footer's total is the
// first order's.
TEST(ReportEngineTest, MasterAndDetail)
{
    db::MemTable orders, lines;
    orders.addField(QStringLiteral("ORDERNUMBER"), db::FieldType::VarChar, 20);
    orders.open();
    for (const char *n : {"SO1", "SO2"}) {
        orders.append();
        orders.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QString::fromLatin1(n));
        orders.post();
    }
    // The order number is repeated in each line, as it is the field that ties a line to its order.
    lines.addField(QStringLiteral("ORDERNUMBER"), db::FieldType::VarChar, 20);
    lines.addField(QStringLiteral("ITEM"), db::FieldType::VarChar, 20);
    lines.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    lines.open();
    const QList<std::pair<const char *, int>> rows = {{"BOLT", 2}, {"NUT", 3}, {"WASHER", 5}};
    // All three lines belong to SO1. If the engine ignored the link between the two datasets, they
    // would be printed a second time under SO2.
    for (const auto &[item, qty] : rows) {
        lines.append();
        lines.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("SO1"));
        lines.fieldByName(QStringLiteral("ITEM")).setValue(QString::fromLatin1(item));
        lines.fieldByName(QStringLiteral("QTY")).setValue(qty);
        lines.post();
    }

    Layout layout;
    ReportPage page;
    DataBand master;
    master.dataSet = QStringLiteral("MD_");
    master.band.name = QStringLiteral("Orders");
    master.band.height = 6;
    master.band.objects.append(text(QStringLiteral("Order"), 0, 0, 50, 6, QStringLiteral("Order [MD_.ORDERNUMBER]")));
    DataBand detail;
    detail.dataSet = QStringLiteral("DD_1");
    // The two lists pair up: the master's ORDERNUMBER must equal the detail's ORDERNUMBER for a
    // line to print under that order.
    detail.masterFields = QStringLiteral("ORDERNUMBER");
    detail.detailFields = QStringLiteral("ORDERNUMBER");
    detail.band.name = QStringLiteral("Lines");
    detail.band.height = 5;
    // [Line] counts the rows of the detail band, so the three items print with 1, 2 and 3 after
    // them.
    detail.band.objects.append(text(QStringLiteral("Item"), 10, 0, 50, 5, QStringLiteral("[DD_1.ITEM] [Line]")));
    detail.footer.name = QStringLiteral("LinesFooter");
    detail.footer.height = 5;
    detail.footer.objects.append(text(QStringLiteral("QtyTotal"), 10, 0, 50, 5, QStringLiteral("[Sum(DD_1.QTY)]")));
    // The bands are held by value: detail is copied into master, master into the page and the page
    // into the layout. Each must be complete before it is appended, since a later change to the
    // local variable would not reach the layout.
    master.details.append(detail);
    page.dataBands.append(master);
    layout.pages.append(page);

    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), orders);
    engine.bindDataSet(QStringLiteral("DD_1"), lines);
    // The whole list is compared, so a stray text fails the test too. The only total is 2 + 3 + 5
    // = 10, and SO2 gets neither a line nor a footer with a zero.
    EXPECT_EQ(allTexts(prepareOrFail(engine)),
              (QStringList{QStringLiteral("Order SO1"), QStringLiteral("BOLT 1"), QStringLiteral("NUT 2"), QStringLiteral("WASHER 3"),
                           QStringLiteral("10"), QStringLiteral("Order SO2")}));
}

// A growing text pushes the objects below it down and its band grows; a
// print-when that says no leaves the object out; a band over a dataset
// never bound prints nothing; the current-record range prints one row.
TEST(ReportEngineTest, StretchPrintWhenUnboundAndCurrentRecord)
{
    auto rows = salesRows(3, false);
    Layout layout;
    ReportPage page;
    DataBand data;
    data.dataSet = QStringLiteral("MD_");
    // This range prints the row the dataset stands on when the report is prepared, which is why
    // the test moves the table before it calls prepare.
    data.range = DataRange::CurrentRecord;
    data.band.name = QStringLiteral("Rows");
    data.band.height = 10;
    data.band.canGrow = true;
    ReportObject notes = text(QStringLiteral("Notes"), 0, 0, 30, 5,
                              QStringLiteral("a long text that will not fit on one line of thirty millimetres at all"));
    // Both settings are needed: wrapping breaks the text into lines at the width of 30 mm, and
    // growing lets the object become higher than its 5 mm to hold them. The band has its own
    // canGrow, set above.
    notes.wordWrap = true;
    notes.canGrow = true;
    data.band.objects.append(notes);
    // Below starts at 6 mm, 1 mm under the designed bottom of Notes, and ends at 10 mm, the bottom
    // of the band. If Notes grew from 5 to 15 mm, Below would run from 16 to 20 mm and the band
    // would end at 20 mm.
    data.band.objects.append(text(QStringLiteral("Below"), 0, 6, 30, 4, QStringLiteral("below")));
    ReportObject hidden = text(QStringLiteral("Hidden"), 40, 0, 30, 4, QStringLiteral("hidden"));
    // The condition is a bare expression, without the brackets that mark expressions in a text.
    // The three amounts are 1.25, 2.50 and 3.75, so it is false whichever row is current.
    hidden.printWhen = QStringLiteral("MD_.AMOUNT > 100");
    data.band.objects.append(hidden);
    page.dataBands.append(data);
    DataBand unbound;
    // No dataset is bound under this name. Preparing must still succeed, with the band left out.
    unbound.dataSet = QStringLiteral("DD_7");
    unbound.band.height = 5;
    unbound.band.objects.append(text(QStringLiteral("Never"), 0, 0, 30, 5, QStringLiteral("never")));
    page.dataBands.append(unbound);
    page.summary.height = 5;
    page.summary.objects.append(text(QStringLiteral("End"), 0, 0, 30, 5, QStringLiteral("end")));
    layout.pages.append(page);

    // Positions count from 0, so this is the second row.
    rows->moveTo(1);
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const PreparedReport r = prepareOrFail(engine);
    ASSERT_EQ(r.pageCount(), 1);
    // These point into the items of r, which is constant and outlives them, so they stay valid to
    // the end of the test.
    const PreparedItem *notesItem = nullptr, *below = nullptr, *end = nullptr;
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.kind != ItemKind::Text)
            continue;
        const QString t = item.lines.join(QLatin1Char(' '));
        if (t.startsWith(QLatin1String("a long")))
            notesItem = &item;
        else if (t == QLatin1String("below"))
            below = &item;
        else if (t == QLatin1String("end"))
            end = &item;
        EXPECT_NE(t, QStringLiteral("hidden"));
        EXPECT_NE(t, QStringLiteral("never"));
    }
    // A text that was not printed leaves its pointer null, so this must stop the test before the
    // checks below use them.
    ASSERT_TRUE(notesItem && below && end);
    ASSERT_GE(notesItem->lines.size(), 3);
    EXPECT_NEAR(notesItem->rect.height(), notesItem->lines.size() * notesItem->lineHeight, 1e-9);
    // Below moved by as much as Notes grew; the summary follows the band.
    EXPECT_NEAR(below->rect.top() - 10, 6 + notesItem->rect.height() - 5, 1e-6);
    // This also shows that the unbound band takes no room: its 5 mm would otherwise lie between
    // Below and the summary.
    EXPECT_NEAR(end->rect.top(), below->rect.bottom(), 1e-6);
    // Only the current row (the second) printed.
    int notesCount = 0;
    for (const QString &t : pageTexts(r, 0))
        notesCount += t.startsWith(QLatin1String("a long")) ? 1 : 0;
    EXPECT_EQ(notesCount, 1);
}

// A data header that reprints shows on every page; start-new-page puts
// each group on a page of its own; the outline lists the groups.
TEST(ReportEngineTest, ReprintedHeaderNewPageAndOutline)
{
    auto rows = salesRows(300, true);
    Layout layout = groupedLayout();
    // A reference, so the changes below are made in layout itself, before the engine is built from
    // it.
    DataBand &data = layout.pages[0].dataBands[0];
    data.header.name = QStringLiteral("ColumnHeads");
    data.header.height = 5;
    // Without this the column heads would stand only where the data begins, and the check on each
    // page below would fail.
    data.header.reprintOnNewPage = true;
    data.header.objects.append(text(QStringLiteral("Heads"), 0, 0, 190, 5, QStringLiteral("Customer / Order / Date / Amount")));
    data.groups[0].header.name = QStringLiteral("GroupHeader1");
    data.groups[0].header.height = 5;
    // The header of the first group must not leave an empty page before it; the exact page count
    // below would show one.
    data.groups[0].header.startNewPage = true;
    data.groups[0].header.outline = QStringLiteral("[MD_.CUSTOMER]");
    data.groups[0].header.objects.append(text(QStringLiteral("GroupName"), 0, 0, 190, 5, QStringLiteral("[MD_.CUSTOMER]")));
    ReportEngine engine(layout);
    // The column heads leave 252 mm for rows. A group's first page also holds its 5 mm header and
    // so takes 49 rows, the second page takes 50, and the last row goes to a third page with the
    // group's footer.
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const PreparedReport r = prepareOrFail(engine);
    // 100 rows a group, 51 rows a page at most: three pages a group.
    ASSERT_EQ(r.pageCount(), 9);
    for (int p = 0; p < r.pageCount(); ++p)
        EXPECT_TRUE(pageTexts(r, p).contains(QStringLiteral("Customer / Order / Date / Amount"))) << p;
    EXPECT_TRUE(pageTexts(r, 3).contains(QStringLiteral("C02")));
    // One entry for each group. The page of an entry is an index from 0, so C02, which follows the
    // three pages of C01, is at 3.
    ASSERT_EQ(r.outline.size(), 3);
    EXPECT_EQ(r.outline[1].text, QStringLiteral("C02"));
    EXPECT_EQ(r.outline[1].page, 3);
}

// A sub-report prints its page's rows in its place and the band below it
// follows them.
TEST(ReportEngineTest, SubReportPrintsInPlace)
{
    auto rows = salesRows(4, false);
    Layout layout;
    ReportPage main;
    main.name = QStringLiteral("Main");
    main.title.height = 20;
    main.title.objects.append(text(QStringLiteral("Head"), 0, 0, 50, 5, QStringLiteral("head")));
    ReportObject sub;
    sub.kind = ObjectKind::SubReport;
    sub.name = QStringLiteral("SubReport1");
    sub.left = 20;
    sub.top = 6;
    sub.width = 100;
    // The designed height is far less than what the sub-report needs: four rows of 5 mm take 20
    // mm. Starting at 6 mm they end at 26 mm, below the title's own 20 mm, so the summary must be
    // pushed down.
    sub.height = 5;
    // The sub-report finds its page by name, so this must match the name given to the lines page
    // below.
    sub.subReportPage = QStringLiteral("Lines");
    main.title.objects.append(sub);
    main.summary.height = 5;
    main.summary.objects.append(text(QStringLiteral("After"), 0, 0, 50, 5, QStringLiteral("after")));
    ReportPage lines;
    lines.name = QStringLiteral("Lines");
    // A page marked in this way is printed through the object that refers to it and not as a page
    // of its own; the page count of 1 checks that.
    lines.subReport = true;
    DataBand d;
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 5;
    d.band.objects.append(text(QStringLiteral("SubLine"), 0, 0, 50, 5, QStringLiteral("[MD_.ORDERNUMBER]")));
    lines.dataBands.append(d);
    layout.pages = {main, lines};
    // The layout is written to bytes and read back first, so the test also covers that the
    // sub-report's place, page name and mark survive being stored.
    ReportEngine engine(Layout::fromBytes(layout.toBytes(), QStringLiteral("sub.fr3")));
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const PreparedReport r = prepareOrFail(engine);
    ASSERT_EQ(r.pageCount(), 1);
    // The zeros stand for "not found": a missing text leaves them and fails the position checks.
    double lastLine = 0, after = 0, subLeft = 0;
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.lines.value(0) == QLatin1String("SO0004"))
            lastLine = item.rect.bottom(), subLeft = item.rect.left();
        if (item.lines.value(0) == QLatin1String("after"))
            after = item.rect.top();
    }
    // Positions in the prepared page are measured from the paper's edge, so the 10 mm margin is
    // added to the object's own 20 mm. The last row's bottom is likewise 10 + 6 + 20 = 36 mm.
    EXPECT_NEAR(subLeft, 10 + 20, 1e-6);
    EXPECT_NEAR(lastLine, 10 + 6 + 4 * 5, 1e-6);
    EXPECT_NEAR(after, lastLine, 1e-6);
}

// A stop asked for while preparing (Terminate) ends after the band that
// asked, with the pages so far; preparing again starts from nothing; the progress
// handler sees every page and a run without one shows none.
TEST(ReportEngineTest, StopKeepsPagesAndPreparingAgainClears)
{
    auto rows = salesRows(1000, false);
    Layout layout = salesLayout();
    layout.twoPass = false;
    // The script runs before each row's band is printed and passes that row's amount, which lets
    // the handler pick out one row.
    layout.pages[0].dataBands[0].band.beforePrint.append(QStringLiteral("StopAt(MD_.AMOUNT)"));
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    engine.declareFunction(QStringLiteral("procedure StopAt(Amount: Double)"), QStringLiteral("Advanced"));
    // The name arrives in upper case, however it was declared. The amount is compared as text with
    // two decimals, so no comparison of floating-point numbers is involved.
    engine.setFunctionHandler([&](const QString &name, const QVariantList &args) {
        EXPECT_EQ(name, QStringLiteral("STOPAT"));
        if (valueText(args.value(0)) == QLatin1String("150.00"))
            engine.requestStop();
        return QVariant();
    });
    QList<int> progress;
    engine.setProgressHandler([&](int page) { progress << page; });
    const PreparedReport r = prepareOrFail(engine);
    // A stop is not an error: prepare has returned true, and wasStopped() is what tells a stopped
    // run from a finished one.
    EXPECT_TRUE(engine.wasStopped());
    // 150.00 is the amount of row 120. Two full pages take 102 rows, so the stop comes at the
    // eighteenth row of page 3.
    EXPECT_EQ(r.pageCount(), 3);
    // The progress handler counts pages from 1, unlike the indexes into r.pages.
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
    // The row that asked is kept, the next one is not.
    EXPECT_TRUE(allTexts(r).contains(QStringLiteral("150.00")));
    EXPECT_FALSE(allTexts(r).contains(QStringLiteral("151.25")));

    // The band's script still calls StopAt, so the handler is replaced by one that does nothing;
    // the old one would stop the second run at the same row.
    engine.setFunctionHandler([](const QString &, const QVariantList &) { return QVariant(); });
    engine.setProgressHandler(nullptr);
    // The result is 20 pages and not 23, so the three pages of the stopped run are gone.
    EXPECT_EQ(prepareOrFail(engine).pageCount(), 20);
    EXPECT_FALSE(engine.wasStopped());
}

// A failing expression names its object and the expression; the report
// stops with that message.
TEST(ReportEngineTest, FailingExpressionNamesObject)
{
    auto rows = salesRows(2, false);
    Layout layout = salesLayout();
    // This expression reads well and fails only when it is evaluated against the bound dataset.
    // The engine can therefore be built, and the error comes from prepare.
    layout.pages[0].dataBands[0].band.objects.append(text(QStringLiteral("Broken"), 0, 0, 10, 5, QStringLiteral("[MD_.NOSUCH]")));
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    QString error;
    EXPECT_FALSE(engine.prepare(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Broken"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("MD_.NOSUCH"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no field NOSUCH"))) << error.toStdString();

    // The object is still the one named Broken, now with a text that cannot be parsed. That is
    // found when the engine is built, before any dataset is bound, and is thrown as a ReportError
    // instead of being returned by prepare.
    layout.pages[0].dataBands[0].band.objects.last().text = QStringLiteral("[1 +]");
    try {
        ReportEngine bad(layout);
        FAIL() << "a layout with an expression that does not read was taken";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Broken"))) << e.message().toStdString();
    }
}

// The rows of a select on a fresh company database, NUMERIC amounts
// summed exactly through SqlDataSet.
TEST(ReportEngineTest, ReadsCompanyDatabase)
{
    const QString path = testsupport::freshCompanyDatabase();
    db::Database database;
    database.setDatabaseName(path);
    database.open();
    // Declared after the database, so it is destroyed before it. The dataset lives in a block of
    // its own for the same reason: it is closed and gone before the transaction commits and the
    // database closes.
    db::Transaction read(&database, db::TransactionParams::read());
    database.setDefaultTransaction(&read);
    {
        db::SqlDataSet rows(&database);
        // The recursive part counts from 1 to 1000. The division is between integers, so n = 100
        // gives 99 / 100 + 1 = 1 and C01, n = 101 gives C02, and n = 1000 gives C10. The cast
        // gives the amount two decimals as NUMERIC. Unquoted names are stored in upper case, which
        // is how the layout names the fields.
        rows.setSelectSql(QStringLiteral(
            "with recursive r (n) as (select 1 from rdb$database union all select n + 1 from r where n < 1000) "
            "select 'C' || lpad((n - 1) / 100 + 1, 2, '0') as customer, 'SO' || lpad(n, 4, '0') as ordernumber, "
            "dateadd(n day to date '2026-01-01') as orderdate, cast(n * 1.25 as numeric(15,2)) as amount from r"));
        rows.open();
        ReportEngine engine(groupedLayout());
        engine.bindDataSet(QStringLiteral("MD_"), rows);
        const QStringList texts = allTexts(prepareOrFail(engine));
        // The query makes the same amounts and groups as the table in memory, so the totals must
        // be the same to the cent.
        EXPECT_TRUE(texts.contains(QStringLiteral("Total 6,312.50")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Total 118,812.50")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Grand Total 625,625.00")));
        EXPECT_TRUE(texts.contains(QStringLiteral("02/01/2026")));
        rows.close();
    }
    read.commit();
    database.close();
}

// Nested groups: an inner change prints the inner footer only; an outer
// change closes the inner group too, and both start again.
TEST(ReportEngineTest, NestedGroupsCloseInnerFirst)
{
    auto rows = salesRows(200, true);
    Layout layout = groupedLayout();
    GroupBand inner;
    // Copy counts from 1 and takes "SO000" from SO0001 to SO0009, then "SO001" from SO0010 to
    // SO0019, and so on. The inner group therefore changes at each multiple of ten.
    inner.condition = QStringLiteral("Copy(MD_.ORDERNUMBER, 1, 5)");
    inner.footer.height = 5;
    inner.footer.objects.append(text(QStringLiteral("SubCount"), 0, 0, 50, 5, QStringLiteral("Sub [Count()]")));
    // Groups are listed from the outside in, so the one appended last lies within the customer
    // group.
    layout.pages[0].dataBands[0].groups.append(inner);
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    const QStringList footers =
        allTexts(prepareOrFail(engine)).filter(QRegularExpression(QStringLiteral("^(Sub|Total|Grand) ")));
    // The first prefix covers only orders 1 to 9. The nine full tens follow, orders 10 to 99.
    QStringList expected{QStringLiteral("Sub 9")};
    for (int i = 0; i < 9; ++i)
        expected << QStringLiteral("Sub 10");
    // Order 100 opens the prefix "SO010" but is the last row of the first customer, so its inner
    // group closes with one row, before the customer's total. Orders 101 to 109 keep that prefix,
    // yet the new customer has started the count again, which gives 9.
    expected << QStringLiteral("Sub 1") << QStringLiteral("Total 6,312.50") << QStringLiteral("Sub 9");
    EXPECT_EQ(footers.mid(0, expected.size()), expected);
    // 20,100 × 1.25 for the 200 rows, of which the first customer has 6,312.50.
    EXPECT_EQ(footers.last(), QStringLiteral("Grand Total 25,125.00"));
}
