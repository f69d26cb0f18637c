// The small output utilities.
#include "reportingtest.h"

#include "reporting/emailroutines.h"
#include "reporting/outpututilities.h"
#include "reporting/emailroutines.h"

#include <QFile>
#include <QPrinter>

using namespace reporting;

// Checks the helpers around printing, scripts and e-mail, from plain conversions up to routines
// that work on the company database. The conversion and HTML tests need no fixture, while the rest
// run on OutputUtilitiesTest. Where a helper would hand over to a script host or an e-mail client,
// a test puts its own function into coretest::standIns() and inspects the arguments that arrive.
// Such functions refer to locals of the test, so they must not be called after it ends.
TEST(OutputUtilities, PathsAndVariants)
{
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/srv/Reports")), QStringLiteral("/srv/Reports/"));
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/srv/Reports/")), QStringLiteral("/srv/Reports/"));
    // An empty path stays empty; with a separator added it would name the root folder.
    EXPECT_EQ(AddTrailingBackslash(QString()), QString());

    EXPECT_EQ(VariantToInteger(QVariant()), 0);
    // A typed but null variant counts as 0, just like an invalid one.
    EXPECT_EQ(VariantToInteger(QVariant(QMetaType(QMetaType::Int))), 0);
    EXPECT_EQ(VariantToInteger(QStringLiteral("12")), 12);
    EXPECT_EQ(VariantToInteger(QString()), 0);
    // The fraction is dropped and not rounded up to 3.
    EXPECT_EQ(VariantToInteger(2.5), 2);
    EXPECT_EQ(VariantToInteger(qint64(7)), 7);
    EXPECT_EQ(VariantToInteger(true), 1);
    EXPECT_THROW(VariantToInteger(QStringLiteral("twelve")), std::invalid_argument);
    // 1e12 is beyond a 32-bit integer, whose largest value is 2147483647, and raises instead of
    // wrapping to some other number.
    EXPECT_THROW(VariantToInteger(1e12), std::invalid_argument);

    EXPECT_DOUBLE_EQ(VariantToFloat(QVariant()), 0.0);
    EXPECT_DOUBLE_EQ(VariantToFloat(QStringLiteral("1.25")), 1.25);
    EXPECT_DOUBLE_EQ(VariantToFloat(3), 3.0);
    EXPECT_THROW(VariantToFloat(QStringLiteral("1,2,3")), std::invalid_argument);

    EXPECT_FALSE(VariantToBoolean(QVariant()));
    EXPECT_FALSE(VariantToBoolean(QString()));
    EXPECT_TRUE(VariantToBoolean(QStringLiteral("True")));
    EXPECT_FALSE(VariantToBoolean(QStringLiteral("false")));
    EXPECT_TRUE(VariantToBoolean(1));
    EXPECT_FALSE(VariantToBoolean(0));
    // Text holding a number follows the rule for numbers: anything but zero is true.
    EXPECT_TRUE(VariantToBoolean(QStringLiteral("-1")));
    EXPECT_THROW(VariantToBoolean(QStringLiteral("maybe")), std::invalid_argument);
}

// The body is taken by whole lines: what stands between a line that is just the opening tag and a
// later line that is just the closing one. Either letter case will do, and line ends come out as
// "\n".
TEST(OutputUtilities, HtmlBodyLines)
{
    struct Case {
        const char *html;
        const char *body;
    };
    // The empty results are the cases where no such pair of lines is found: tags sharing a line
    // with text, the closing tag first, no tag, a tag with an attribute, and a body that is never
    // closed.
    const Case cases[] = {
        {"<html>\n<head></head>\n<BODY>\n<p>One</p>\n<p>Two</p>\n</BODY>\n</html>", "<p>One</p>\n<p>Two</p>\n"},
        {"<html>\r\n<body>\r\nline\r\n</body>\r\n</html>", "line\n"},
        {"<html><body>one line</body></html>", ""},
        {"</BODY>\n<BODY>\nx\n</BODY>", ""},
        {"<html>\n<p>no body</p>\n</html>", ""},
        {"<body class=\"x\">\ntext\n</body>", ""},
        {"<BODY>\nnever closed", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(ExtractHtmlBody(QString::fromUtf8(c.html)), QString::fromUtf8(c.body));
    }
}

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace utilitiestestdetail {
// The suite cannot also be called OutputUtilities, because googletest refuses TEST and TEST_F
// under one suite name.
class OutputUtilitiesTest : public reportingtest::ReportingTest {};
} // namespace utilitiestestdetail
using namespace utilitiestestdetail;

TEST_F(OutputUtilitiesTest, TextLinesPrintEveryLineAndNothingForBlankOnes)
{
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/lines.pdf");
    QStringList lines;
    lines.reserve(70000);
    // 70000 lines exceed 65535, so a line count or position kept in 16 bits would overflow and
    // show in the totals.
    for (int i = 1; i <= 70000; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const PrintedText printed = PrintTextLinesOn(printer, lines);
    EXPECT_EQ(printed.Lines, 70000);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    // Each page object of the file, and nothing else, is "/Type /Page".
    qsizetype pages = 0;
    // The line break in the search text matters: without it "/Type /Pages", the page tree's own
    // type, would be counted as well.
    for (qsizetype at = content.indexOf("/Type /Page\n"); at >= 0; at = content.indexOf("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, printed.Pages);
    // At up to 200 lines a page, 70000 lines need at least 350 pages, which is above the bound of
    // 65535 / 200 = 327.
    EXPECT_GT(printed.Pages, 65535 / 200);

    // A printer that cannot be opened is the printer's input-output error.
    QPrinter nowhere;
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders do not exist, so the PDF file cannot be created.
    nowhere.setOutputFileName(testsupport::scratchDir() + QStringLiteral("/missing/folder/x.pdf"));
    EXPECT_THROW(PrintTextLinesOn(nowhere, {QStringLiteral("x")}), PrinterIOError);

    // Blank lines print nothing: no printer is even asked for.
    EXPECT_TRUE(PrintTextLines({}));
    EXPECT_TRUE(PrintTextLines({QStringLiteral("   "), QString(), QStringLiteral("\t")}));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(OutputUtilitiesTest, SectionsScriptsAndFields)
{
    exec(QStringLiteral("insert into HTMLSECTIONS (SECTIONNAME, SECTIONHTML) values ('Footer', :H)"),
         {{QStringLiteral("H"), QStringLiteral("<p>Thank you</p>")}});
    EXPECT_EQ(GetSectionHTML(QStringLiteral("Footer")), QStringLiteral("<p>Thank you</p>"));
    // An unknown section gives empty text and raises nothing.
    EXPECT_TRUE(GetSectionHTML(QStringLiteral("Header")).isEmpty());

    // The script host the program installs later: until then the stand-in
    // of the null provider answers.
    coretest::uninstallLevelProviders();
    RunNamedScript(QStringLiteral("Workflow Object:1"), QStringLiteral("begin end."));
    EXPECT_EQ(messageTexts(), QStringList{core::kScriptsUnavailable});
    coretest::installLevelProviders();
    QString ran;
    // The handler takes the text first and the name second, the reverse of RunNamedScript; joining
    // them as name|text would reveal a mix-up.
    coretest::standIns().RunGeneralScript = [&](const QString &text, const QString &name) { ran = name + "|" + text; };
    RunNamedScript(QStringLiteral("Workflow Object:1"), QStringLiteral("begin end."));
    EXPECT_EQ(ran, QStringLiteral("Workflow Object:1|begin end."));
}

TEST_F(OutputUtilitiesTest, ClearingTheQueueLogEmptiesItAtOnce)
{
    exec(QStringLiteral("insert into OUTPUTQUEUELOG (OUTPUTNAME, STATUSMESSAGE) values ('Stock', 'Done')"));
    exec(QStringLiteral("insert into OUTPUTQUEUELOG (OUTPUTNAME, STATUSMESSAGE) values ('Sales', 'Failed')"));
    ClearOutputQueueLog();
    // The test commits nothing itself, so the deletion must already be committed by the routine.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTQUEUELOG")).toInt(), 0);
}

TEST_F(OutputUtilitiesTest, ANewMessageToOneAddressOpensForEditing)
{
    QList<QStringList> opened;
    bool shown = false;
    coretest::standIns().SendEmailThroughClient = [&](const QString &subject, const QString &body, const QString &sender,
                                                      bool show, bool receipt, const QStringList &attachments,
                                                      const QStringList &recipients, const QString &) {
        EXPECT_TRUE(subject.isEmpty() && body.isEmpty() && sender.isEmpty() && attachments.isEmpty());
        EXPECT_FALSE(receipt);
        // Showing the message is what opens it for editing.
        shown = show;
        opened << recipients;
    };
    reporting::ComposeEmailTo(QStringLiteral("sales@acme.example"), false);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QStringList{QStringLiteral("sales@acme.example")});
    EXPECT_TRUE(shown);
    // A blank address opens nothing, unless an empty message is asked for.
    reporting::ComposeEmailTo(QStringLiteral("  "), false);
    EXPECT_EQ(opened.size(), 1);
    reporting::ComposeEmailTo(QString(), true);
    EXPECT_EQ(opened.size(), 2);
    // The function captures opened and shown by reference, so it is taken out before they go out
    // of scope.
    coretest::standIns().SendEmailThroughClient = {};
}

// The address an output is e-mailed to: the given one, else the customer's;
// none for an order of the company's own assets.
TEST_F(OutputUtilitiesTest, TheCustomersEmailAddressOfAnOutput)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMEREMAIL) values ('ACME', 'office@acme.example')"));
    struct Case {
        const char *customer, *address, *style, *expected;
    };
    // A null style selects GetCustomerEmail and a style GetOrderCustomerEmail. A blank address
    // counts as none given, and "Company Asset" drops even a given address.
    const Case cases[] = {
        {"ACME", "", nullptr, "office@acme.example"},
        {"ACME", "buyer@acme.example", nullptr, "buyer@acme.example"},
        {"NOBODY", " ", nullptr, ""},
        {"ACME", "", "Standard", "office@acme.example"},
        {"ACME", "buyer@acme.example", "Company Asset", ""},
    };
    for (const Case &c : cases) {
        // The start value shows whether the result is overwritten when no address is found.
        QString email = QStringLiteral("stale");
        if (c.style)
            GetOrderCustomerEmail(QLatin1String(c.customer), QLatin1String(c.address), QLatin1String(c.style), email);
        else
            GetCustomerEmail(QLatin1String(c.customer), QLatin1String(c.address), email);
        EXPECT_EQ(email, QLatin1String(c.expected)) << c.customer << " " << c.address;
    }
}
