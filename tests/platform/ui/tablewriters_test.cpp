// The table writers as a user reads their files: comma-separated text with
// RFC 4180 quoting, both spreadsheet forms read back by xlrd (numbers stay
// numbers), a PDF whose text pdftotext finds, an event list, the page
// set-up stream, and a folder that cannot be written.
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tablewriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table of fixed rows, as a scheduler or pivot grid offers its rows.
class FixedTable : public ui::TExportableTable {
public:
    QStringList captions;
    // Each row holds two lists in caption order: first the display texts, then the typed values,
    // with a null QVariant where a cell has no typed value.
    QList<ui::TExportRow> rows;
    QStringList exportCaptions() const override { return captions; }
    int prepareExportRows() override { return int(rows.size()); }
    // The index goes straight into the list, so a caller must keep it at or above 0 and below the
    // count from prepareExportRows().
    void exportRow(int row, ui::TExportRow &out) const override { out = rows[row]; }
};

FixedTable sampleTable()
{
    FixedTable t;
    t.captions = {QStringLiteral("CODE"), QStringLiteral("AMOUNT")};
    // Each row brings its own case: a decimal with a trailing zero, a text holding the separator
    // beside a plain integer, and a text holding a quote beside a cell with neither text nor
    // value.
    t.rows = {{{QStringLiteral("A"), QStringLiteral("12.50")}, {QStringLiteral("A"), QVariant::fromValue(db::Decimal::parse(QStringLiteral("12.50")))}},
              {{QStringLiteral("x,y"), QStringLiteral("3")}, {QStringLiteral("x,y"), 3}},
              {{QStringLiteral("q\"r"), QString()}, {QStringLiteral("q\"r"), QVariant()}}};
    return t;
}

QString readText(const QString &path)
{
    // Opened without QIODevice::Text, so line ends arrive as written and the tests can compare
    // "\r\n" exactly.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// What xlrd reads from a workbook: one line per row, cells as repr().
QString readWorkbook(const QString &path)
{
    QProcess p;
    // With -c, Python puts the first extra argument in sys.argv[1], so the path needs no quoting
    // inside the script. repr() is what tells types apart: a text prints as '12.50', a number as
    // 12.5.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, xlrd\n"
                            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                            "for r in range(s.nrows):\n"
                            "    print('|'.join(repr(c.value) for c in s.row(r)))\n"),
             path});
    p.waitForFinished(30000);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns a QString.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(TableWriters, CommaSeparatedTextQuotesAsRfc4180)
{
    QTemporaryDir dir;
    FixedTable t = sampleTable();
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QString error;
    ASSERT_TRUE(ui::writeTableCsv(t, path, {}, &error)) << error.toStdString();
    // A comma puts the field in quotes and an inner quote is doubled, so q"r becomes "q""r". The
    // empty last cell still leaves its separator, and the last row ends in "\r\n" too.
    EXPECT_EQ(readText(path), QStringLiteral("CODE,AMOUNT\r\nA,12.50\r\n\"x,y\",3\r\n\"q\"\"r\",\r\n"));

    // An event list in quotes throughout, each row headed by its number.
    ui::TableWriteOptions events;
    events.shape = ui::TableShape::EventList;
    events.eventHeading = QStringLiteral("Activity %d");
    events.quoteAll = true;
    ASSERT_TRUE(ui::writeTableCsv(t, path, events, &error));
    // Section 0 is the heading line, so section 1 is the first row. Its %d has become 1, counting
    // from one, and quoteAll puts even the amount in quotes. The second write went to the same
    // path, so this also shows that the earlier file was replaced.
    EXPECT_EQ(readText(path).section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("\"Activity 1\",\"A\",\"12.50\""));
}

TEST(TableWriters, BothWorkbookFormsKeepNumbersAsNumbers)
{
    QTemporaryDir dir;
    FixedTable t = sampleTable();
    QString error;
    for (const QString &name : {QStringLiteral("t.xlsx"), QStringLiteral("t.xls")}) {
        const QString path = dir.filePath(name);
        const bool ok = name.endsWith(QLatin1String("xlsx")) ? ui::writeTableXlsx(t, path, {}, &error)
                                                             : ui::writeTableXls(t, path, {}, &error);
        ASSERT_TRUE(ok) << error.toStdString();
        // The amount comes back as 12.5 without quotes, which shows that the decimal was stored as
        // a number and not as its text "12.50". The integer 3 reads as 3.0 because xlrd returns
        // numeric cells as floats, and the empty cell reads as ''.
        EXPECT_EQ(readWorkbook(path), QStringLiteral("'CODE'|'AMOUNT'\n'A'|12.5\n'x,y'|3.0\n'q\"r'|''\n")) << name.toStdString();
    }
}

TEST(TableWriters, TheOldWorkbookHoldsManyRowsAndLongTexts)
{
    // Enough rows for the allocation table to need its index sectors, and
    // texts long enough to run over a record's end.
    FixedTable t;
    t.captions = {QStringLiteral("N"), QStringLiteral("TEXT")};
    const QString longText = QString(9000, QLatin1Char('w')) + QStringLiteral("end");
    // The second column has a null value, so its cell must come from the display text. Captions
    // take sheet row 0, which puts table row i on sheet row i + 1.
    for (int i = 0; i < 60000; ++i)
        t.rows.append({{QString::number(i), i == 7 ? longText : QStringLiteral("row %1").arg(i)}, {i, QVariant()}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    QString error;
    ASSERT_TRUE(ui::writeTableXls(t, path, {}, &error)) << error.toStdString();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                            "print(s.nrows, s.cell_value(60000, 1), len(s.cell_value(8, 1)), s.cell_value(8, 1)[-3:])"),
             path});
    p.waitForFinished(60000);
    // 60000 rows and the captions make 60001. Sheet row 60000 holds i = 59999, and sheet row 8
    // holds i = 7, the long text of 9000 + 3 characters, whose tail shows that nothing was lost
    // where it was split.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("60001 row 59999 9003 end"))
        << p.readAllStandardError().toStdString();

    // More rows than the old form holds: refused, and no file stays.
    for (int i = 60000; i < 70000; ++i)
        t.rows.append({{QString::number(i), QString()}, {i, QVariant()}});
    const QString tooMany = dir.filePath(QStringLiteral("toomany.xls"));
    EXPECT_FALSE(ui::writeTableXls(t, tooMany, {}, &error));
    EXPECT_FALSE(QFileInfo::exists(tooMany));
}

TEST(TableWriters, AnEventListWorkbookHeadsEachEvent)
{
    QTemporaryDir dir;
    FixedTable t = sampleTable();
    ui::TableWriteOptions events;
    events.shape = ui::TableShape::EventList;
    const QString path = dir.filePath(QStringLiteral("e.xls"));
    QString error;
    ASSERT_TRUE(ui::writeTableXls(t, path, events, &error)) << error.toStdString();
    const QStringList lines = readWorkbook(path).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("'Event 1'|''"));
    EXPECT_EQ(lines.value(1), QStringLiteral("'CODE'|'A'"));
    EXPECT_EQ(lines.value(3), QStringLiteral("'Event 2'|''"));
}

TEST(TableWriters, HtmlAndXmlEscapeTheirTexts)
{
    QTemporaryDir dir;
    FixedTable t;
    // The caption lands in element text in the HTML but in an attribute value in the XML, so both
    // places need the escaping.
    t.captions = {QStringLiteral("A<B")};
    t.rows = {{{QStringLiteral("x & <y>")}, {QVariant()}}};
    QString error;
    ASSERT_TRUE(ui::writeTableHtml(t, dir.filePath(QStringLiteral("t.html")), {}, &error));
    const QString html = readText(dir.filePath(QStringLiteral("t.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>A&lt;B</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>x &amp; &lt;y&gt;</td>")));
    ASSERT_TRUE(ui::writeTableXml(t, dir.filePath(QStringLiteral("t.xml")), {}, &error));
    EXPECT_TRUE(readText(dir.filePath(QStringLiteral("t.xml")))
                    .contains(QStringLiteral("<row>\n    <field name=\"A&lt;B\">x &amp; &lt;y&gt;</field>\n  </row>")));
}

TEST(TableWriters, APdfShowsTheCells)
{
    QTemporaryDir dir;
    FixedTable t = sampleTable();
    const QString path = dir.filePath(QStringLiteral("t.pdf"));
    QString error;
    ASSERT_TRUE(ui::writeTablePdf(t, path, ui::defaultGridPageLayout(), {}, &error)) << error.toStdString();
    QProcess p;
    // The final "-" sends the text to standard output. Only single words are looked for
    // afterwards, since -layout pads the columns with spaces that depend on the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("AMOUNT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x,y")));
    EXPECT_TRUE(text.contains(QStringLiteral("12.50")));
}

TEST(TableWriters, AFolderThatCannotBeWrittenLeavesNothing)
{
    // A file where the folder should be: no user, root included, can
    // write into it.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("reports"));
    {
        // Opening for writing creates the empty file, and the end of the block closes it before
        // the writers run.
        QFile f(notAFolder);
        f.open(QIODevice::WriteOnly);
    }
    FixedTable t = sampleTable();
    QString error;
    EXPECT_FALSE(ui::writeTableCsv(t, notAFolder + QStringLiteral("/t.csv"), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("t.csv"))) << error.toStdString();
    EXPECT_FALSE(ui::writeTableXlsx(t, notAFolder + QStringLiteral("/t.xlsx"), {}, &error));
    EXPECT_FALSE(ui::writeTablePdf(t, notAFolder + QStringLiteral("/t.pdf"), ui::defaultGridPageLayout(), {}, &error));
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
    // also fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("reports")});
}

TEST(TableWriters, ALinkAtTheTargetIsReplacedNotFollowed)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        // The block closes the file, so "keep" is on disk before the link is made and read
        // through.
        QFile f(victim);
        f.open(QIODevice::WriteOnly);
        f.write("keep");
    }
    const QString link = dir.filePath(QStringLiteral("csvfile.csv"));
    ASSERT_TRUE(QFile::link(victim, link));
    FixedTable t = sampleTable();
    QString error;
    ASSERT_TRUE(ui::writeTableCsv(t, link, {}, &error));
    // Writing through the link would have put the table's text here in place of "keep".
    EXPECT_EQ(readText(victim), QStringLiteral("keep"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(TableWriters, PageSetUpStreamsReadBackAndDamagedOnesAreRefused)
{
    QPageLayout landscape = ui::defaultGridPageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    // Starts out as portrait, so landscape below can only have come from the stream.
    QPageLayout read = ui::defaultGridPageLayout();
    ASSERT_TRUE(ui::pageLayoutFromStream(ui::pageLayoutToStream(landscape), read));
    EXPECT_EQ(read.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(read.pageSize().id(), QPageSize::A4);
    EXPECT_NEAR(read.margins(QPageLayout::Millimeter).left(), 12.7, 1e-9);

    QPageLayout untouched = ui::defaultGridPageLayout();
    // An empty stream, unrelated bytes, and a good stream cut after 10 bytes. All three calls
    // share one layout, and the cut stream came from a landscape page, so a reader that applied
    // values before finding the damage could show up in the orientation check.
    for (const QByteArray &bad : {QByteArray(), QByteArray("garbage stream"), ui::pageLayoutToStream(landscape).left(10)})
        EXPECT_FALSE(ui::pageLayoutFromStream(bad, untouched));
    EXPECT_EQ(untouched.orientation(), QPageLayout::Portrait);
}

TEST(TableWriters, AGridExportsItsVisibleColumnsAndEveryRow)
{
    // Declared before the grid, so it is destroyed after it and the pointer given to setDataSet()
    // stays valid for the grid's whole life.
    db::MemTable table;
    table.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 20);
    table.addField(QStringLiteral("HIDDEN"), db::FieldType::VarChar, 20);
    table.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    table.open();
    // HIDDEN is never set, and the quantities run 0, 10, 20.
    for (int i = 0; i < 3; ++i) {
        table.insert();
        table.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C%1").arg(i));
        table.fieldByName(QStringLiteral("QTY")).setValue(i * 10);
        table.post();
    }
    ui::TGrid grid(QStringLiteral("ListGrid"));
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("DBView"));
    view->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    view->addColumn(QStringLiteral("HIDDEN"), QStringLiteral("Hidden"))->setVisible(false);
    view->addColumn(QStringLiteral("QTY"), QStringLiteral("Qty"));
    view->setDataSet(&table);
    EXPECT_EQ(view->exportCaptions(), (QStringList{QStringLiteral("Code"), QStringLiteral("Qty")}));
    ASSERT_EQ(view->prepareExportRows(), 3);
    ui::TExportRow row;
    // Rows count from 0, so row 2 is the third record. The hidden column takes no place in the
    // lists, which puts QTY at index 1 with 2 * 10 = 20.
    view->exportRow(2, row);
    EXPECT_EQ(row.texts.value(0), QStringLiteral("C2"));
    EXPECT_EQ(row.values.value(1).toInt(), 20);
}

} // namespace
