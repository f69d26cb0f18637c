// How pages break and what the page bands show, read back from real PDF
// files: headers and footers of two passes, stops, clipped texts and bands
// split over pages.
#include "platform/db/dataset.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"
#include "reportfixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Rows NO "R1" … "Rn".
std::unique_ptr<db::MemTable> numberedRows(int rows)
{
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("NO"), db::FieldType::VarChar, 20);
    t->open();
    for (int n = 1; n <= rows; ++n) {
        t->append();
        t->fieldByName(QStringLiteral("NO")).setValue(QStringLiteral("R%1").arg(n));
        t->post();
    }
    t->first();
    return t;
}

// A4, 10 mm margins: a 15 mm header "Header [MD_.NO]", 5 mm rows
// "[MD_.NO]", a 10 mm footer "Footer [MD_.NO] Page [Page] of
// [TotalPages]": 252 mm, 50 rows a page.
Layout numberedLayout(bool twoPass)
{
    Layout layout;
    layout.name = QStringLiteral("Numbered");
    layout.twoPass = twoPass;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.pageHeader.name = QStringLiteral("PageHeader1");
    page.pageHeader.height = 15;
    page.pageHeader.objects.append(text(QStringLiteral("Head"), 0, 0, 190, 8, QStringLiteral("Header [MD_.NO]")));
    DataBand data;
    data.dataSet = QStringLiteral("MD_");
    data.band.name = QStringLiteral("MasterData1");
    data.band.height = 5;
    data.band.objects.append(text(QStringLiteral("No"), 0, 0, 40, 5, QStringLiteral("[MD_.NO]")));
    page.dataBands.append(data);
    page.pageFooter.name = QStringLiteral("PageFooter1");
    page.pageFooter.height = 10;
    page.pageFooter.objects.append(
        text(QStringLiteral("Foot"), 0, 2, 190, 6, QStringLiteral("Footer [MD_.NO] Page [Page] of [TotalPages]")));
    layout.pages.append(page);
    return layout;
}

class PdfPages {
public:
    explicit PdfPages(const PreparedReport &r)
    {
        m_path = m_dir.filePath(QStringLiteral("out.pdf"));
        QString error;
        EXPECT_TRUE(exportPdf(r, m_path, PdfOptions(), &error)) << error.toStdString();
        EXPECT_TRUE(hasTool(QStringLiteral("pdftotext"))) << "the tests read PDF files with pdftotext (poppler-utils)";
    }
    const QString &path() const { return m_path; }
    int count() const
    {
        const QString info = runTool(QStringLiteral("pdfinfo"), {m_path});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Page N (1-based), its words in reading order one a line.
    QString page(int n) const
    {
        return runTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                        m_path, QStringLiteral("-")});
    }
    QString all() const { return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_path, QStringLiteral("-")}); }

    struct Word {
        int page;
        QString text;
        double xMin, yMin, xMax, yMax; // points
    };
    QVector<Word> words() const
    {
        const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")});
        QVector<Word> out;
        int page = 0;
        static const QRegularExpression pageRx(QStringLiteral("<page "));
        static const QRegularExpression wordRx(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (const QString &line : html.split(QLatin1Char('\n'))) {
            if (line.contains(pageRx))
                ++page;
            const QRegularExpressionMatch m = wordRx.match(line);
            if (m.hasMatch())
                out.append({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble()});
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

PreparedReport prepared(ReportEngine &engine)
{
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.prepared();
}

// The lines of a page's text that are data rows ("R12").
QStringList rowsOn(const QString &pageText)
{
    QStringList out;
    static const QRegularExpression rx(QStringLiteral("^\\s*(R\\d+)\\s*$"));
    for (const QString &line : pageText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = rx.match(line);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

} // namespace

// 120 rows at 50 a page: pages of R1-R50, R51-R100, R101-R120. In both
// passes each header shows the page's first row and each footer its last.
TEST(ReportPagesTest, TwoPassPageBandsShowTheRowsOfTheirPage)
{
    for (const bool twoPass : {true, false}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        auto rows = numberedRows(120);
        rows->last();
        ReportEngine engine(numberedLayout(twoPass));
        engine.bindDataSet(QStringLiteral("MD_"), *rows);
        const PdfPages pdf(prepared(engine));
        ASSERT_EQ(pdf.count(), 3);
        const struct {
            const char *header, *footer;
        } expected[] = {{"Header R1", twoPass ? "Footer R50 Page 1 of 3" : "Footer R50 Page 1 of 0"},
                        {"Header R51", twoPass ? "Footer R100 Page 2 of 3" : "Footer R100 Page 2 of 0"},
                        {"Header R101", twoPass ? "Footer R120 Page 3 of 3" : "Footer R120 Page 3 of 0"}};
        for (int p = 0; p < 3; ++p) {
            const QString text = pdf.page(p + 1);
            EXPECT_TRUE(text.contains(QLatin1String(expected[p].header))) << p + 1 << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(expected[p].footer))) << p + 1 << text.toStdString();
        }
    }
}

// Terminate asked for by the band of row 100 of 1,000: the pages up to
// that row are kept, row 100 included and row 101 not, the last page with
// its footer; with two passes the second ends at the same row, so the
// page count is the pages kept.
TEST(ReportPagesTest, TerminateKeepsThePagesUpToTheBandThatAsked)
{
    for (const bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        auto rows = numberedRows(1000);
        Layout layout = numberedLayout(twoPass);
        layout.pages[0].dataBands[0].band.beforePrint.append(QStringLiteral("Check(MD_.NO)"));
        ReportEngine engine(layout);
        engine.bindDataSet(QStringLiteral("MD_"), *rows);
        engine.declareFunction(QStringLiteral("procedure Check(No: String)"), QStringLiteral("Advanced"));
        int asked = 0;
        engine.setFunctionHandler([&](const QString &, const QVariantList &args) {
            if (args.value(0).toString() == QLatin1String("R100")) {
                ++asked;
                engine.requestStop();
            }
            return QVariant();
        });
        const PdfPages pdf(prepared(engine));
        EXPECT_TRUE(engine.wasStopped());
        EXPECT_EQ(asked, twoPass ? 2 : 1);
        ASSERT_EQ(pdf.count(), 2);
        QStringList expected;
        for (int n = 51; n <= 100; ++n)
            expected << QStringLiteral("R%1").arg(n);
        const QString second = pdf.page(2);
        EXPECT_EQ(rowsOn(second), expected);
        EXPECT_EQ(rowsOn(pdf.page(1)).size(), 50);
        EXPECT_TRUE(second.contains(twoPass ? QLatin1String("Footer R100 Page 2 of 2") : QLatin1String("Footer R100 Page 2 of 0")))
            << second.toStdString();
        EXPECT_FALSE(pdf.all().contains(QLatin1String("R101")));
    }
}

// One row whose can-grow, word-wrapped text holds 150 lines (about 230 mm
// at 10 pt on 252 mm pages with the row below a title): the band goes on
// line by line over 3 or more pages, each line printed once, and no
// footer lies over a line.
TEST(ReportPagesTest, ATallBandSplitsOverPagesLineByLine)
{
    for (const bool twoPass : {true, false}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        db::MemTable rows;
        rows.addField(QStringLiteral("NO"), db::FieldType::VarChar, 20);
        rows.addField(QStringLiteral("BODY"), db::FieldType::BlobText);
        rows.open();
        QStringList body;
        for (int n = 1; n <= 150; ++n)
            body << QStringLiteral("Line %1").arg(n);
        rows.append();
        rows.fieldByName(QStringLiteral("NO")).setValue(QStringLiteral("R1"));
        rows.fieldByName(QStringLiteral("BODY")).setValue(body.join(QLatin1Char('\n')));
        rows.post();
        Layout layout = numberedLayout(twoPass);
        Band &band = layout.pages[0].dataBands[0].band;
        band.canGrow = true;
        band.height = 10;
        ReportObject grow = text(QStringLiteral("Body"), 50, 5, 100, 5, QStringLiteral("[MD_.BODY]"));
        grow.canGrow = true;
        grow.wordWrap = true;
        band.objects.append(grow);
        band.objects.append(text(QStringLiteral("Below"), 0, 10, 40, 5, QStringLiteral("After the body")));
        ReportEngine engine(layout);
        engine.bindDataSet(QStringLiteral("MD_"), rows);
        const PdfPages pdf(prepared(engine));
        const int pages = pdf.count();
        EXPECT_GE(pages, 3);

        QMap<int, int> seen;
        const QVector<PdfPages::Word> words = pdf.words();
        for (int i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == QLatin1String("Line") && words[i + 1].page == words[i].page)
                ++seen[words[i + 1].text.toInt()];
        ASSERT_EQ(seen.size(), 150);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << "Line " << it.key();
        EXPECT_EQ(seen.firstKey(), 1);
        EXPECT_EQ(seen.lastKey(), 150);

        for (int p = 1; p <= pages; ++p) {
            double footerTop = 1e9, lowest = 0;
            for (int i = 0; i < words.size(); ++i) {
                const PdfPages::Word &w = words[i];
                if (w.page != p)
                    continue;
                if (w.text == QLatin1String("Footer"))
                    footerTop = w.yMin;
                const bool body = w.text == QLatin1String("Line") || w.text == QLatin1String("After")
                                  || (i > 0 && words[i - 1].text == QLatin1String("Line"));
                if (body)
                    lowest = qMax(lowest, w.yMax);
            }
            EXPECT_LT(footerTop, 1e9) << "page " << p << " has its footer";
            EXPECT_LT(lowest, footerTop) << "page " << p;
        }
        // What lay below the text follows its last line.
        EXPECT_TRUE(pdf.page(pages).contains(QLatin1String("After the body")));
        EXPECT_TRUE(pdf.page(pages).contains(QLatin1String("Line 150")));
    }
}

// A 190-character description in a 110 mm box without word-wrap, a
// column beside it: no glyph of it right of its box, left- or
// right-aligned, and the next column's text whole.
TEST(ReportPagesTest, ALongLineIsCutAtItsBox)
{
    for (const Qt::Alignment align : {Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop}) {
        db::MemTable rows;
        rows.addField(QStringLiteral("NO"), db::FieldType::VarChar, 20);
        rows.addField(QStringLiteral("DESCRIPTION"), db::FieldType::VarChar, 200);
        rows.open();
        rows.append();
        rows.fieldByName(QStringLiteral("NO")).setValue(QStringLiteral("R1"));
        QString description;
        while (description.size() < 190)
            description += QStringLiteral("Stainless hex bolt ");
        rows.fieldByName(QStringLiteral("DESCRIPTION")).setValue(description.left(190));
        rows.post();
        Layout layout = numberedLayout(true);
        Band &band = layout.pages[0].dataBands[0].band;
        band.objects.clear();
        ReportObject d = text(QStringLiteral("Description"), 0, 0, 110, 5, QStringLiteral("[MD_.DESCRIPTION]"));
        d.align = align;
        band.objects.append(d);
        band.objects.append(text(QStringLiteral("Next"), 110, 0, 40, 5, QStringLiteral("NEXTCOLUMN")));
        ReportEngine engine(layout);
        engine.bindDataSet(QStringLiteral("MD_"), rows);
        const PdfPages pdf(prepared(engine));
        const double boxRight = (10 + 110) * 72 / 25.4;
        int described = 0;
        bool next = false;
        for (const PdfPages::Word &w : pdf.words()) {
            if (w.text == QLatin1String("NEXTCOLUMN")) {
                next = true;
                EXPECT_GE(w.xMin, boxRight - 0.5);
            } else if (w.text == QLatin1String("Stainless") || w.text == QLatin1String("hex") || w.text == QLatin1String("bolt")
                       || QStringLiteral("Stainless hex bolt").startsWith(w.text)) {
                ++described;
                EXPECT_LE(w.xMax, boxRight + 0.5) << w.text.toStdString();
            }
        }
        EXPECT_TRUE(next);
        EXPECT_GT(described, 10);
    }
}

// A date-time field prints as its dataset shows it when the text has no
// format of its own (the master's date-times show "dd/mm/yyyy hh:mm
// AMPM"); a text's own format wins, and the AMPM pattern of a text's
// format gives the same.
TEST(ReportPagesTest, ADateTimeTakesItsFieldsDisplayFormat)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("NO"), db::FieldType::VarChar, 20);
    rows.addField(QStringLiteral("STAMP"), db::FieldType::Timestamp);
    rows.open();
    rows.fieldByName(QStringLiteral("STAMP")).displayFormat = QStringLiteral("dd/MM/yyyy hh:mm AP");
    for (const QDateTime &stamp : {QDateTime(QDate(2026, 2, 11), QTime(15, 30)), QDateTime(QDate(2026, 2, 12), QTime(0, 5))}) {
        rows.append();
        rows.fieldByName(QStringLiteral("NO")).setValue(QStringLiteral("R1"));
        rows.fieldByName(QStringLiteral("STAMP")).setValue(stamp);
        rows.post();
    }
    Layout layout = numberedLayout(true);
    Band &band = layout.pages[0].dataBands[0].band;
    band.objects.clear();
    band.objects.append(text(QStringLiteral("Plain"), 0, 0, 60, 5, QStringLiteral("At [MD_.STAMP]")));
    ReportObject own = text(QStringLiteral("Own"), 60, 0, 40, 5, QStringLiteral("On [MD_.STAMP]"));
    own.format = FormatKind::Date;
    own.pattern = QStringLiteral("dd/mm/yyyy");
    band.objects.append(own);
    ReportObject ampm = text(QStringLiteral("Ampm"), 100, 0, 80, 5, QStringLiteral("Pattern [MD_.STAMP]"));
    ampm.format = FormatKind::Date;
    ampm.pattern = QStringLiteral("dd/mm/yyyy hh:mm AMPM");
    band.objects.append(ampm);
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    const PdfPages pdf(prepared(engine));
    const QString all = pdf.all();
    for (const char *expected : {"At 11/02/2026 03:30 PM", "On 11/02/2026", "Pattern 11/02/2026 03:30 PM", "At 12/02/2026 12:05 AM",
                                 "Pattern 12/02/2026 12:05 AM"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("On 11/02/2026 03:30")));
}
