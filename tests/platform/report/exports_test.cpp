// The exports, read back with the tools a user's programs would use.
#include "platform/report/engine.h"
#include "platform/report/exports.h"
#include "reportfixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace report;
using namespace reporttest;

namespace {

// The engine ends with this function, so its pages are handed out to the caller. The table is only
// read while preparing; textRows relies on this, as its table is gone when the pages are exported.
// A failed prepare is reported, but the test goes on.
PreparedReport prepared(const Layout &layout, db::MemTable &rows)
{
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.takePrepared();
}

// A file that cannot be opened gives an empty array, so an export that wrote nothing shows up as a
// failed comparison with the expected bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-column list of the texts given, and an AMOUNT column beside.
PreparedReport textRows(const QStringList &texts)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 20);
    rows.open();
    for (const QString &t : texts) {
        rows.append();
        rows.fieldByName(QStringLiteral("NAME")).setValue(t);
        rows.post();
    }
    Layout layout;
    ReportPage page;
    DataBand d;
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 5;
    // One object on one band makes one column, so each text given becomes one line of the export.
    d.band.objects.append(text(QStringLiteral("Name"), 0, 0, 50, 5, QStringLiteral("[MD_.NAME]")));
    page.dataBands.append(d);
    layout.pages.append(page);
    return prepared(layout, rows);
}

} // namespace

// Fields with a separator or a quote are quoted, quotes doubled; TXT holds
// the same.
TEST(ReportExportTest, CsvAndTxtQuoteAsRfc4180)
{
    const PreparedReport r = textRows({QStringLiteral("A"), QStringLiteral("x,y"), QStringLiteral("q\"r")});
    QTemporaryDir dir;
    QString error;
    const QString csv = dir.filePath(QStringLiteral("out.csv")), txt = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(exportCsv(r, csv, &error)) << error.toStdString();
    ASSERT_TRUE(exportTxt(r, txt, &error)) << error.toStdString();
    // Only the fields that need quotes get them: A stays bare, the comma puts quotes around x,y
    // and the quote inside q"r is written twice. Lines end in CR LF, the last one included.
    EXPECT_EQ(readAll(csv), QByteArray("A\r\n\"x,y\"\r\n\"q\"\"r\"\r\n"));
    EXPECT_EQ(readAll(txt), readAll(csv));
    // The folder does not exist. The export must return false and name the path in its message,
    // not throw or create the folder.
    EXPECT_FALSE(exportCsv(r, dir.filePath(QStringLiteral("no/such/dir/out.csv")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no/such/dir/out.csv")));
}

// The sales list's columns by position; AMOUNT cells are numbers in the
// XLSX sheet and in the ODS content, texts elsewhere.
TEST(ReportExportTest, SpreadsheetsKeepNumbers)
{
    auto rows = salesRows(60, false);
    const PreparedReport r = prepared(salesLayout(), *rows);
    QTemporaryDir dir;
    QString error;
    const QString csv = dir.filePath(QStringLiteral("sales.csv"));
    ASSERT_TRUE(exportCsv(r, csv, &error));
    // Splitting at the line feed leaves the carriage return at the end of each line, which is why
    // the expected lines end in \r.
    const QList<QByteArray> lines = readAll(csv).split('\n');
    EXPECT_EQ(lines[0], QByteArray("Sales by Customer\r"));
    // The four objects of a row become four cells, ordered from left to right.
    EXPECT_EQ(lines[1], QByteArray("Customer 1,SO0001,02/01/2026,1.25\r"));

    const QString xlsx = dir.filePath(QStringLiteral("sales.xlsx")), ods = dir.filePath(QStringLiteral("sales.ods"));
    ASSERT_TRUE(exportXlsx(r, xlsx, &error)) << error.toStdString();
    ASSERT_TRUE(exportOds(r, ods, &error)) << error.toStdString();
    // The CSV checks and the export calls come before the skip, so only the look inside the
    // archives depends on unzip.
    if (!hasTool(QStringLiteral("unzip")))
        GTEST_SKIP() << "unzip is not installed";
    // With -p the entry is written to standard output, so nothing has to be unpacked to disk.
    const QString sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Row 2: the first data row; D2 its amount, a number.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D2\"[^>]*><v>1.25</v></c>")))) << sheet.left(2000).toStdString();
    // t="s" marks a cell whose value is an index into the shared strings. The amount must not have
    // it, while the customer in A2 must.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D2\"[^>]*t=\"s\""))));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A2\"[^>]*t=\"s\""))));
    const QString content = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("content.xml")});
    EXPECT_TRUE(content.contains(QStringLiteral("office:value-type=\"float\" office:value=\"1.25\""))) << content.left(800).toStdString();
    // The whole output is compared, so even a newline after the type would fail. Programs
    // recognise the format by this exact entry.
    EXPECT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), ods, QStringLiteral("mimetype")}),
              QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
}

// An amount shown "1,250.00" is a number cell 1250 in the format
// "#,##0.00"; a date shown "dd/mm/yyyy" a date cell in that format and a
// master date-time without a format of its own one in its display format;
// the same after the pages went through a prepared file.
TEST(ReportExportTest, XlsxCellsKeepTheirTextsFormats)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("AMOUNT"), db::FieldType::Numeric, 15, 2);
    rows.addField(QStringLiteral("DUE"), db::FieldType::Date);
    rows.addField(QStringLiteral("STAMP"), db::FieldType::Timestamp);
    rows.open();
    // The object for STAMP has no format of its own, so the field's display format must reach the
    // cell. It is written in Qt's manner, where MM is the month and AP the half of the day; the
    // sheet is expected to say mm and AM/PM.
    rows.fieldByName(QStringLiteral("STAMP")).displayFormat = QStringLiteral("dd/MM/yyyy hh:mm AP");
    rows.append();
    // The decimal is built from its digits and its scale: 125000 with 2 decimals is 1250.00.
    rows.fieldByName(QStringLiteral("AMOUNT")).setValue(QVariant::fromValue(db::Decimal(125000, 2)));
    rows.fieldByName(QStringLiteral("DUE")).setValue(QDate(2026, 2, 11));
    rows.fieldByName(QStringLiteral("STAMP")).setValue(QDateTime(QDate(2026, 2, 11), QTime(15, 30)));
    rows.post();
    Layout layout;
    ReportPage page;
    DataBand d;
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 5;
    // The three objects start at 0, 40 and 80 mm, which puts them in the columns A, B and C. There
    // is no title or page header, so the single data row is row 1.
    ReportObject amount = text(QStringLiteral("Amount"), 0, 0, 40, 5, QStringLiteral("[MD_.AMOUNT]"));
    amount.format = FormatKind::Number;
    amount.pattern = QStringLiteral("#,##0.00");
    d.band.objects.append(amount);
    ReportObject due = text(QStringLiteral("Due"), 40, 0, 40, 5, QStringLiteral("[MD_.DUE]"));
    due.format = FormatKind::Date;
    due.pattern = QStringLiteral("dd/mm/yyyy");
    d.band.objects.append(due);
    d.band.objects.append(text(QStringLiteral("Stamp"), 80, 0, 60, 5, QStringLiteral("[MD_.STAMP]")));
    page.dataBands.append(d);
    layout.pages.append(page);
    const PreparedReport direct = prepared(layout, rows);
    // Here the tool is required and not skipped, because without it nothing of this test could be
    // checked.
    ASSERT_TRUE(hasTool(QStringLiteral("unzip")));
    // The second round writes the pages to bytes and reads them back. It passes only if the stored
    // pages keep the values and formats beside the texts shown.
    for (const bool throughFile : {false, true}) {
        SCOPED_TRACE(throughFile ? "through a prepared file" : "direct");
        const PreparedReport r = throughFile ? PreparedReport::fromBytes(direct.toBytes()) : direct;
        QTemporaryDir dir;
        QString error;
        const QString xlsx = dir.filePath(QStringLiteral("formats.xlsx"));
        ASSERT_TRUE(exportXlsx(r, xlsx, &error)) << error.toStdString();
        const QString sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        const QString styles = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")});
        // The format code of a cell: its style's number format, built in
        // (4 is "#,##0.00") or written in the styles.
        auto formatOf = [&](const QString &ref, QString *value) {
            // The first capture holds the cell's attributes and the second its value. Only a cell
            // with a plain value matches; otherwise the text returned below appears in the failure
            // message and value is left as it was.
            const QRegularExpressionMatch c =
                QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v></c>").arg(ref)).match(sheet);
            if (!c.hasMatch())
                return QStringLiteral("no number cell");
            *value = c.captured(2);
            const QRegularExpressionMatch s = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(c.captured(1));
            // A cell without a style has no format to look up, and one with a t attribute has a
            // declared type, so neither counts as a formatted number here.
            if (!s.hasMatch() || c.captured(1).contains(QLatin1String("t=\"")))
                return QStringLiteral("general");
            // Only the list within cellXfs is kept, since the style index of a cell counts in that
            // list and the styles may hold xf entries elsewhere.
            const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
            // The first piece of the split is what stands before the first entry, so style 0 is
            // piece 1 and style s is piece s + 1. An index past the end gives an empty string and
            // so no format.
            const QStringList xf = xfs.split(QStringLiteral("<xf "));
            const QString id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\""))
                                   .match(xf.value(s.captured(1).toInt() + 1))
                                   .captured(1);
            if (id == QLatin1String("4"))
                return QStringLiteral("#,##0.00");
            // Formats that are not built in are listed by their number. Quotes inside the
            // attribute are escaped in the XML and are turned back before the comparison. An
            // unknown number gives an empty text, which fails the check.
            return QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
                .match(styles)
                .captured(1)
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        };
        QString value;
        // The cell holds 1250 without the separator or the zeros; these come from the format
        // alone.
        EXPECT_EQ(formatOf(QStringLiteral("A1"), &value), QStringLiteral("#,##0.00")) << sheet.toStdString();
        EXPECT_EQ(value, QStringLiteral("1250"));
        EXPECT_EQ(formatOf(QStringLiteral("B1"), &value), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(value, QStringLiteral("46064")); // days from 30 Dec 1899 to 11 Feb 2026
        EXPECT_EQ(formatOf(QStringLiteral("C1"), &value), QStringLiteral("dd/mm/yyyy hh:mm AM/PM"));
        // 15.5 hours of 24 are 0.645833…, a fraction without an end, so only its first digits are
        // compared.
        EXPECT_TRUE(value.startsWith(QLatin1String("46064.6458"))) << value.toStdString(); // 15:30 is 0.64583 of a day
    }
}

// Prepared pages saved to "out.fp3" and loaded again export the PDF text
// of the direct export; a truncated file is refused with a message.
TEST(ReportExportTest, PreparedFileRoundTripAndPdfFonts)
{
    auto rows = salesRows(120, false);
    Layout layout = salesLayout();
    // The outline stands on the data band, so each of the 120 rows gets an entry; the count after
    // loading checks that none is lost.
    layout.pages[0].dataBands[0].band.outline = QStringLiteral("[MD_.ORDERNUMBER]");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const PreparedReport r = prepared(layout, *rows);
    QTemporaryDir dir;
    const QString fp3 = dir.filePath(QStringLiteral("out.fp3"));
    r.saveToFile(fp3);
    const PreparedReport back = PreparedReport::fromFile(fp3);
    ASSERT_EQ(back.pageCount(), r.pageCount());
    EXPECT_EQ(back.outline.size(), 120);
    // Writing the loaded pages again must give the same bytes, which covers whatever the format
    // stores and not only the fields checked by name.
    EXPECT_EQ(back.toBytes(), r.toBytes());

    QByteArray truncated = readAll(fp3);
    // The last third is cut off, so the beginning is still that of a proper file and the loader
    // has to notice the missing end.
    truncated.chop(truncated.size() / 3);
    QFile cut(dir.filePath(QStringLiteral("cut.fp3")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(truncated);
    // The file must be closed before it is read, or part of the bytes could still be in the
    // buffer.
    cut.close();
    try {
        // Loading reports failure by throwing a ReportError that names the file, while the exports
        // return false and fill in error.
        PreparedReport::fromFile(cut.fileName());
        FAIL() << "a truncated file was read";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cut.fp3"))) << e.message().toStdString();
    }

    QString error;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf")), again = dir.filePath(QStringLiteral("again.pdf"));
    ASSERT_TRUE(exportPdf(r, direct, PdfOptions(), &error)) << error.toStdString();
    ASSERT_TRUE(exportPdf(back, again, PdfOptions(), &error)) << error.toStdString();
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    EXPECT_FALSE(exportPdf(r, unwritable, PdfOptions(), &error));
    EXPECT_TRUE(error.contains(unwritable)) << error.toStdString();
    if (!hasTool(QStringLiteral("pdftotext")) || !hasTool(QStringLiteral("pdffonts")))
        GTEST_SKIP() << "poppler-utils is not installed";
    // From here on text is this string and hides the fixture function of that name.
    const QString text = runTool(QStringLiteral("pdftotext"), {direct, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("SO0120")));
    // The same text from both files shows that the loaded pages print as the direct ones do.
    EXPECT_EQ(runTool(QStringLiteral("pdftotext"), {again, QStringLiteral("-")}), text);
    // Text stays text in the resolved font, embedded.
    const QString fonts = runTool(QStringLiteral("pdffonts"), {direct});
    // The columns are the font's name, type and encoding, and then whether it is embedded. The
    // pattern is not anchored, so a subset prefix before the name does not matter. The font must
    // be installed where the test runs.
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("LiberationSans\\s+CID TrueType\\s+Identity-H\\s+yes"))))
        << fonts.toStdString();
}

// HTML: texts escaped, a transparent background, the outline as a table
// of contents; RTF, ODT and JPEG files are made, JPEG pages named _2 ….
TEST(ReportExportTest, HtmlRtfOdtAndJpeg)
{
    auto rows = salesRows(60, false);
    Layout layout = salesLayout();
    // The header text is given characters that mean something in HTML, so an export that does not
    // escape them would put a <by> tag in the page.
    layout.pages[0].pageHeader.objects[0].text = QStringLiteral("Sales <by> & Customer");
    layout.pages[0].dataBands[0].band.outline = QStringLiteral("[MD_.ORDERNUMBER]");
    const PreparedReport r = prepared(layout, *rows);
    // 51 rows fill the first page and 9 go to the second; the links, the page break and the second
    // JPEG below depend on there being two.
    ASSERT_EQ(r.pageCount(), 2);
    QTemporaryDir dir;
    QString error;
    const QString html = dir.filePath(QStringLiteral("out.html"));
    ASSERT_TRUE(exportHtml(r, html, &error)) << error.toStdString();
    const QString page = QString::fromUtf8(readAll(html));
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>Table Of Contents</h1>")));
    // Row 60 is on the second page. The anchors count from 1, unlike the page of an outline entry.
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"#page2\">SO0060</a>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Sales &lt;by&gt; &amp; Customer")));
    EXPECT_FALSE(page.contains(QStringLiteral("<by>")));
    EXPECT_TRUE(page.contains(QStringLiteral("background:transparent")));

    const QString rtf = dir.filePath(QStringLiteral("out.rtf"));
    ASSERT_TRUE(exportRtf(r, rtf, &error)) << error.toStdString();
    const QByteArray rtfBytes = readAll(rtf);
    EXPECT_TRUE(rtfBytes.startsWith("{\\rtf1"));
    // Two pages need one break between them and none after the last. The count is of the bytes, so
    // another control word that begins with \page would be counted too.
    EXPECT_EQ(rtfBytes.count("\\page"), 1);
    // The cells of a row are parted by tabs. The space after \tab only ends the control word and
    // is not part of the text.
    EXPECT_TRUE(rtfBytes.contains("Customer 1\\tab SO0001"));

    const QString odt = dir.filePath(QStringLiteral("out.odt"));
    ASSERT_TRUE(exportOdt(r, odt, &error)) << error.toStdString();
    // An ODT file is a ZIP archive, and those begin with the letters PK. This needs no tool, so it
    // is checked before the skip.
    EXPECT_TRUE(readAll(odt).startsWith("PK"));

    const QString jpg = dir.filePath(QStringLiteral("out.jpg"));
    ASSERT_TRUE(exportJpeg(r, jpg, &error)) << error.toStdString();
    // The page is an index from 0, so 1 is the second page and gets _2. The first page keeps the
    // name asked for.
    EXPECT_EQ(jpegPagePath(jpg, 1), dir.filePath(QStringLiteral("out_2.jpg")));
    // An image that could not be loaded is null and has the size 0 × 0, so the size checks also
    // prove that both files exist and can be read.
    const QImage first(jpg), second(dir.filePath(QStringLiteral("out_2.jpg")));
    // A4 at 96 dpi.
    EXPECT_EQ(first.size(), QSize(794, 1123));
    // 210 mm at 96 dots per 25.4 mm is 793.7 and 297 mm is 1122.5, which round to 794 and 1123.
    // The second page must have the full size although only 9 rows stand on it.
    EXPECT_EQ(second.size(), QSize(794, 1123));
    if (!hasTool(QStringLiteral("unzip")))
        GTEST_SKIP() << "unzip is not installed";
    const QString odtContent = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    EXPECT_TRUE(odtContent.contains(QStringLiteral("SO0001")));
}
