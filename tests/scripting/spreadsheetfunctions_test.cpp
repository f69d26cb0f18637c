// The spreadsheet functions through the general host on a fresh company
// copy: the run's one workbook, its cells and counts, the files it reads
// and writes (".xlsx" made by libxlsxwriter, ".csv", ".xls"), and the
// failures that stop a script.
#include "scripttest.h"

#include "buildpaths.h"
#include "core/runstate.h"
#include "scripting/host/dmscripter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

namespace {

class SpreadsheetFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    }

    // Runs the text; the messages start afresh.
    bool run(const QString &text)
    {
        ui::clearShownMessages();
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
    }
    // API_STRING_OUT after the body ran between "begin" and "end.".
    QString out(const QString &body)
    {
        const bool ok = run(QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
        EXPECT_TRUE(ok) << body.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // A Pascal text literal of the path.
    QString quoted(const char *name) const { return QLatin1Char('\'') + path(name) + QLatin1Char('\''); }

    QTemporaryDir dir;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One part of a zip package, through the unzip tool.
QString packagePart(const QString &package, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, part});
    if (!unzip.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST_F(SpreadsheetFunctionsTest, BeforeAnyLoadThereIsNoWorkbook)
{
    EXPECT_EQ(out(QStringLiteral("  API_STRING_OUT := '[' + SSGetCellText(0, 0) + ']' + SSSetCellText(0, 0, 'x') + "
                                 "SaveSpreadSheet('%1');")
                      .arg(path("never.xlsx"))),
              QStringLiteral("[]"));
    EXPECT_FALSE(QFile::exists(path("never.xlsx")));
    // The counts are empty values, not numbers.
    ASSERT_TRUE(run(QStringLiteral("begin\n  API_VARIANT_OUT := SSGetRowCount;\nend.")));
    EXPECT_FALSE(scripting::scripter().ApiVariantOut.isValid());
    ASSERT_TRUE(run(QStringLiteral("begin\n  API_VARIANT_OUT := SSGetContentColumnCount(3);\nend.")));
    EXPECT_FALSE(scripting::scripter().ApiVariantOut.isValid());
}

// An empty name makes the workbook with one sheet; a cell set on it
// exists; the counts run to the last cell; a second load fills the same
// workbook with the file's sheets, and the workbook lives only for the run.
TEST_F(SpreadsheetFunctionsTest, AnEmptyLoadMakesTheWorkbookAndALaterLoadFillsIt)
{
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(path("two.xlsx")).constData());
        lxw_worksheet *first = workbook_add_worksheet(book, "First");
        lxw_worksheet *second = workbook_add_worksheet(book, "Second");
        worksheet_write_string(first, 0, 0, "from file", nullptr);
        worksheet_write_string(second, 3, 4, "far", nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    EXPECT_EQ(out(QStringLiteral(
                  "  LoadSpreadSheet('');\n"
                  "  SSSetCellText(1, 2, 'made');\n"
                  "  API_STRING_OUT := SSGetCellText(1, 2) + '|' + IntToStr(SSGetRowCount) + ',' +\n"
                  "    IntToStr(SSGetContentRowCount) + ',' + IntToStr(SSGetColumnCount) + ',' +\n"
                  "    IntToStr(SSGetContentColumnCount);\n"
                  "  LoadSpreadSheet(%1);\n"
                  "  API_STRING_OUT := API_STRING_OUT + '|' + SSGetCellText(1, 2) + '|' + SSGetCellText(0, 0) + '|' +\n"
                  "    SSGetCellText(4, 3, 1) + '|' + IntToStr(SSGetRowCount(1)) + ',' + IntToStr(SSGetContentRowCount(1)) +\n"
                  "    ',' + IntToStr(SSGetColumnCount(1)) + ',' + IntToStr(SSGetContentColumnCount(1));")
                      .arg(quoted("two.xlsx"))),
              QStringLiteral("made|3,3,2,2||from file|far|4,4,5,5"));
    // The next run starts without one.
    EXPECT_EQ(out(QStringLiteral("  API_STRING_OUT := '[' + SSGetCellText(0, 0) + ']';")), QStringLiteral("[]"));
}

// What a script sets is stored as its text, a formula's text included, and
// the saved workbook gives back exactly that.
TEST_F(SpreadsheetFunctionsTest, SetTextsAreSavedAsTextsAndReadBackTheSame)
{
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet('');\n"
                                 "  SSSetCellText(0, 0, '=1+1');\n"
                                 "  SSSetCellText(1, 0, '007');\n"
                                 "  SSSetCellText(2, 0, 'a <b> & \"c\"');\n"
                                 "  SSSetCellText(0, 4, 'Ünïcode ☃');\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + SaveSpreadSheet(%1);")
                      .arg(quoted("set.xlsx"))),
              QStringLiteral("=1+1"));
    const QString sheet = packagePart(path("set.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QLatin1String("<f>"))) << sheet.toStdString();
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(1, 0) + '|' +\n"
                                 "    SSGetCellText(2, 0) + '|' + SSGetCellText(0, 4) + '|' + IntToStr(SSGetRowCount) +\n"
                                 "    ',' + IntToStr(SSGetColumnCount);")
                      .arg(quoted("set.xlsx"))),
              QStringLiteral("=1+1|007|a <b> & \"c\"|Ünïcode ☃|5,3"));
}

// A workbook made elsewhere: numbers as they show, a formula's last result,
// truth values, dates in the workstation's form, and a sheet set changed
// and saved keeps its other sheets.
TEST_F(SpreadsheetFunctionsTest, AnXlsxMadeElsewhereReadsAsItShows)
{
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(path("made.xlsx")).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Stock");
        lxw_worksheet *notes = workbook_add_worksheet(book, "Notes");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format *stamp = workbook_add_format(book);
        format_set_num_format(stamp, "yyyy-mm-dd hh:mm");
        worksheet_write_number(sheet, 0, 0, 3, nullptr);
        worksheet_write_number(sheet, 0, 1, 2.5, nullptr);
        worksheet_write_number(sheet, 0, 2, 0.1 + 0.2, nullptr);
        worksheet_write_formula_num(sheet, 1, 0, "=1+1", nullptr, 2);
        worksheet_write_formula_str(sheet, 1, 1, "=\"a\"&\"b\"", nullptr, "ab");
        worksheet_write_boolean(sheet, 1, 2, 1, nullptr);
        lxw_datetime day = {2026, 3, 2, 0, 0, 0};
        lxw_datetime noon = {2026, 3, 2, 12, 30, 0};
        worksheet_write_datetime(sheet, 2, 0, &day, date);
        worksheet_write_datetime(sheet, 2, 1, &noon, stamp);
        // Before the 29 February 1900 the workbook counts, and a time alone.
        lxw_datetime early = {1900, 1, 15, 0, 0, 0};
        lxw_datetime time = {0, 0, 0, 8, 15, 0};
        worksheet_write_datetime(sheet, 3, 0, &early, date);
        worksheet_write_datetime(sheet, 3, 1, &time, stamp);
        worksheet_write_string(notes, 0, 0, "kept", nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(1, 0) + '|' +\n"
                                 "    SSGetCellText(2, 0) + '|' + SSGetCellText(0, 1) + '|' + SSGetCellText(1, 1) + '|' +\n"
                                 "    SSGetCellText(2, 1) + '|' + SSGetCellText(0, 2) + '|' + SSGetCellText(1, 2) + '|' +\n"
                                 "    SSGetCellText(0, 3) + '|' + SSGetCellText(1, 3) + '|' + SSGetCellText(0, 0, 1);\n"
                                 "  SSSetCellText(5, 5, 'added');\n"
                                 "  SaveSpreadSheet(%2);")
                      .arg(quoted("made.xlsx"), quoted("changed.xlsx"))),
              QStringLiteral("3|2.5|0.3|2|ab|TRUE|02/03/2026|02/03/2026 12:30:00|15/01/1900|08:15:00|kept"));
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(5, 5) + '|' + SSGetCellText(0, 0, 1) + '|' +\n"
                                 "    SSGetCellText(1, 1);")
                      .arg(quoted("changed.xlsx"))),
              QStringLiteral("added|kept|ab"));
}

// CSV: UTF-8, commas, quotes where a text needs them, CR LF; read back
// into the same cells.
TEST_F(SpreadsheetFunctionsTest, CsvIsWrittenQuotedAndReadBack)
{
    out(QStringLiteral("  LoadSpreadSheet('');\n"
                       "  SSSetCellText(0, 0, 'a,b');\n"
                       "  SSSetCellText(1, 0, 'say \"hi\"');\n"
                       "  SSSetCellText(0, 1, 'plain');\n"
                       "  SSSetCellText(1, 1, 'l1' + #10 + 'l2');\n"
                       "  SSSetCellText(1, 2, 'ü');\n"
                       "  SaveSpreadSheet(%1);")
            .arg(quoted("out.csv")));
    EXPECT_EQ(QString::fromUtf8(fileBytes(path("out.csv"))),
              QStringLiteral("\"a,b\",\"say \"\"hi\"\"\"\r\nplain,\"l1\nl2\"\r\n,ü\r\n"));
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(1, 0) + '|' +\n"
                                 "    SSGetCellText(1, 1) + '|' + SSGetCellText(1, 2) + '|' + IntToStr(SSGetRowCount) + ',' +\n"
                                 "    IntToStr(SSGetColumnCount);")
                      .arg(quoted("out.csv"))),
              QStringLiteral("a,b|say \"hi\"|l1\nl2|ü|3,2"));
    // A file from elsewhere: a byte-order mark, a quoted line break in CR
    // LF, an empty line, no line end at the end.
    QFile in(path("in.csv"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("\xEF\xBB\xBF" "a,\"b\r\nc\",d\r\n\r\n\"\",,e");
    in.close();
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(1, 0) + '|' +\n"
                                 "    SSGetCellText(2, 0) + '|' + SSGetCellText(0, 1) + '|' + SSGetCellText(2, 2) + '|' +\n"
                                 "    IntToStr(SSGetRowCount) + ',' + IntToStr(SSGetColumnCount);")
                      .arg(quoted("in.csv"))),
              QStringLiteral("a|b\r\nc|d||e|3,3"));
}

// The Excel 97 workbooks beside the tests (made by fixtures/makexls.py and
// read the same by an independent reader): every kind of cell record.
TEST_F(SpreadsheetFunctionsTest, AnXlsWorkbookIsRead)
{
    const QString fixture = buildpaths::sourceDir() + QStringLiteral("/tests/scripting/fixtures/stock.xls");
    ASSERT_TRUE(QFile::copy(fixture, path("stock.xls")));
    struct Case {
        int column, row, sheet;
        const char *text;
    } cases[] = {
        {0, 0, 0, "Code"},         {1, 0, 0, "Description"},  {2, 0, 0, "Ünïcode ☃"},
        {0, 1, 0, "2.5"},          {1, 1, 0, "42"},           {2, 1, 0, "12.34"},
        {0, 2, 0, "7"},            {1, 2, 0, "-3"},           {2, 2, 0, "0.5"},
        {0, 3, 0, "TRUE"},         {1, 3, 0, "#DIV/0!"},      {0, 4, 0, "3"},
        {1, 4, 0, "joined"},       {0, 5, 0, "02/03/2026"},   {1, 5, 0, "02/03/2026 12:00:00"},
        {0, 6, 0, "inline text"},  {0, 8, 0, "Bold part"},    {3, 3, 0, ""},
        {0, 0, 1, "second sheet"}, {1, 2, 1, "1000000"},
    };
    QString body = QStringLiteral("  LoadSpreadSheet(%1);\n  API_STRING_OUT := IntToStr(SSGetRowCount) + ',' +\n"
                                  "    IntToStr(SSGetColumnCount) + ',' + IntToStr(SSGetRowCount(1)) + ',' +\n"
                                  "    IntToStr(SSGetColumnCount(1))")
                       .arg(quoted("stock.xls"));
    QString expected = QStringLiteral("9,4,3,2");
    for (const Case &c : cases) {
        body += QStringLiteral(" + '|' + SSGetCellText(%1, %2, %3)").arg(c.column).arg(c.row).arg(c.sheet);
        expected += QLatin1Char('|') + QString::fromUtf8(c.text);
    }
    EXPECT_EQ(out(body + QStringLiteral(";\n  API_VARIANT_OUT := SSGetCellText(3, 7);")), expected);
    // The long shared text goes on past its record's end, its tail in two
    // bytes a character.
    QString letters;
    for (int i = 0; i < 9000; ++i)
        letters += QChar(u'a' + i % 26);
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), letters);
    // Read, changed and saved as ".xlsx".
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n  SSSetCellText(0, 0, 'Item');\n  SaveSpreadSheet(%2);\n"
                                 "  LoadSpreadSheet(%2);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(0, 5) + '|' +\n"
                                 "    SSGetCellText(0, 0, 1);")
                      .arg(quoted("stock.xls"), quoted("stock.xlsx"))),
              QStringLiteral("Item|02/03/2026|second sheet"));
    // A workbook small enough to be kept in the file's mini stream.
    ASSERT_TRUE(QFile::copy(buildpaths::sourceDir() + QStringLiteral("/tests/scripting/fixtures/small.xls"),
                            path("small.xls")));
    EXPECT_EQ(out(QStringLiteral("  LoadSpreadSheet(%1);\n"
                                 "  API_STRING_OUT := SSGetCellText(0, 0) + '|' + SSGetCellText(1, 1) + '|' +\n"
                                 "    IntToStr(SSGetRowCount) + ',' + IntToStr(SSGetColumnCount);")
                      .arg(quoted("small.xls"))),
              QStringLiteral("tiny|5|2,2"));
}

// Each failure stops the script where it happened with its message; what
// the file held stays.
TEST_F(SpreadsheetFunctionsTest, FailuresStopTheScript)
{
    QFile bad(path("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    struct Case {
        const char *body;
        const char *message;
    } cases[] = {
        {"  LoadSpreadSheet('');\n  SSGetCellText(0, 0, 1);", "List index out of bounds (1)"},
        {"  LoadSpreadSheet('');\n  SSSetCellText(0, 0, 'x', -1);", "List index out of bounds (-1)"},
        {"  LoadSpreadSheet('');\n  SSGetRowCount(2);", "List index out of bounds (2)"},
        {"  LoadSpreadSheet('');\n  SSSetCellText(0, 0, 'x');\n  SaveSpreadSheet('%1/out.pdf');",
         "Spreadsheet files of type .pdf cannot be written"},
        {"  LoadSpreadSheet('');\n  SaveSpreadSheet('%1/stock.ods');", "Spreadsheet files of type .ods cannot be written"},
        {"  LoadSpreadSheet('');\n  SaveSpreadSheet('');", "Spreadsheet files of type (none) cannot be written"},
        {"  LoadSpreadSheet('%1/missing.xlsx');", "The spreadsheet %1/missing.xlsx does not exist"},
        {"  LoadSpreadSheet('%1/bad.xlsx');", "The spreadsheet %1/bad.xlsx cannot be read: it is not a workbook package"},
        {"  LoadSpreadSheet('%1/sheet.ods');", "Spreadsheet files of type .ods cannot be read"},
        {"  LoadSpreadSheet('');\n  SSSetCellText(16384, 0, 'x');", "The cell (16384, 0) lies outside the sheet"},
        {"  LoadSpreadSheet('');\n  SSSetCellText(0, 0, 'x');\n  SaveSpreadSheet('%1/nofolder/out.xlsx');",
         "The spreadsheet %1/nofolder/out.xlsx cannot be written"},
    };
    for (const Case &c : cases) {
        const QString body = QString::fromUtf8(c.body).arg(dir.path());
        SCOPED_TRACE(body.toStdString());
        execOn(company, {QStringLiteral("delete from ANALYSISGROUPS")});
        EXPECT_FALSE(run(QStringLiteral("begin\n") + body
                         + QStringLiteral("\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''RAN'')');\nend.")));
        const QStringList shown = messageTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.message).arg(dir.path()))) << shown.first().toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 0);
    }
}

// The rules script of a custom product is given the same functions, over
// its host's workbook.
TEST_F(SpreadsheetFunctionsTest, TheCustomProductSetHasThem)
{
    scripting::TDMScripter host;
    host.ClearEngine();
    host.AssignScriptMethods(true);
    scripting::scripter().Host.store(&host);
    host.CustomScripter.setText(QStringLiteral(
        "var s: String;\nbegin\n  LoadSpreadSheet('');\n  SSSetCellText(2, 1, 'cp');\n"
        "  s := SSGetCellText(2, 1) + IntToStr(SSGetRowCount) + IntToStr(SSGetContentColumnCount);\nend."));
    const script::RunResult result = host.CustomScripter.run();
    scripting::scripter().Host.store(nullptr);
    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    EXPECT_EQ(host.CustomScripter.value(QStringLiteral("s")).toText(), QStringLiteral("cp23"));
}

// A save that fails part-way leaves the file that was there.
TEST_F(SpreadsheetFunctionsTest, AFailedSaveKeepsTheFileThatWasThere)
{
    QFile keep(path("keep.xlsx"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    // Longer than a workbook cell holds.
    EXPECT_FALSE(run(QStringLiteral("var s: String; i: Integer;\nbegin\n  s := 'x';\n  for i := 1 to 16 do s := s + s;\n"
                                    "  LoadSpreadSheet('');\n  SSSetCellText(0, 0, s);\n  SaveSpreadSheet(%1);\nend.")
                         .arg(quoted("keep.xlsx"))));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("The spreadsheet %1 cannot be written").arg(path("keep.xlsx"))))
        << messageTexts().first().toStdString();
    EXPECT_EQ(fileBytes(path("keep.xlsx")), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.xlsx")});
}

} // namespace
