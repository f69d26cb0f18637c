// The spreadsheet: its formulas, its files written and read back, and the
// control's editing, formats, merges, clipboard and per-sheet history.
#include "platform/report/formula.h"
#include "platform/report/spreadsheet.h"
#include "platform/report/workbook.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A file that cannot be opened reads as empty bytes, just like an empty file. The callers compare
// with contents that are not empty, so a missing file fails their checks.
QByteArray fileBytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A1 10, A2 4, B1 "abc", B2 the text "5", C1 0; Sheet2!A1 5.
Workbook formulaBook()
{
    Workbook book;
    // Rows and columns count from zero with the row first, so (1, 0) is A2 and (0, 4) is E1.
    WorkbookSheet &s = book.sheet(0);
    s.setCellNumber(0, 0, 10);
    s.setCellNumber(1, 0, 4);
    s.setCellText(0, 1, QStringLiteral("abc"));
    // Stored through setCellText, this "5" stays a text. An operator turns it into a number (=B2*2
    // gives 10), while SUM and COUNT pass over it: SUM(A1:B2) is 10 + 4 = 14.
    s.setCellText(1, 1, QStringLiteral("5"));
    s.setCellNumber(0, 2, 0);
    // E1 and E2 refer to each other, so neither can be worked out. The case "=E1" expects the loop
    // to end as #REF!.
    s.setCellFormula(0, 4, QStringLiteral("=E2"));
    s.setCellFormula(1, 4, QStringLiteral("=E1+1"));
    book.addSheet(QStringLiteral("Sheet2")).setCellNumber(0, 0, 5);
    // The space in the name means a formula has to quote it, as in 'My Sheet'!A1*2, which gives
    // 14.
    book.addSheet(QStringLiteral("My Sheet")).setCellNumber(0, 0, 7);
    return book;
}

} // namespace

// The table pins rules that differ between spreadsheets and other languages. Powers group from the
// left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter than a power, so -2^2 is 4. Texts
// compare without regard to case, and an empty cell equals 0. An error inside an argument becomes
// the result, as in SUM(A1,1/0), while a formula that cannot be parsed or names an unknown
// function gives #NAME?.
TEST(SpreadsheetFormulas, ValuesAsTheSpreadsheetWorksThemOut)
{
    const Workbook book = formulaBook();
    // One evaluator serves the whole table. "=D9" comes straight after the circular "=E1" and
    // still gives 0, so a loop must leave nothing behind that spoils the next evaluation.
    FormulaEvaluator eval(book);
    // Among the functions, SUM(A1,2,B2) is 12 because B2 is skipped as a text even when named
    // alone. COUNT(A1:C2) is 3, for A1, A2 and C1. AVERAGE over empty cells has nothing to divide
    // by and gives #DIV/0!. IF without its third argument yields FALSE when the condition fails.
    // ROUND(2.675,2) must be 2.68 although the nearest double lies just under 2.675, so plain
    // binary rounding would give 2.67.
    struct Case {
        const char *formula;
        const char *shown;
    } cases[] = {
        {"=A1+A2*2", "18"},
        {"=(A1+A2)*2", "28"},
        {"=2^3^2", "64"},
        {"=-2^2", "4"},
        {"=10-4-3", "3"},
        {"=A1/A2", "2.5"},
        {"=A1/C1", "#DIV/0!"},
        {"=B1*2", "#VALUE!"},
        {"=B2*2", "10"},
        {"=\"a\"&A1&TRUE", "a10TRUE"},
        {"=A1>A2", "TRUE"},
        {"=\"abc\"=\"ABC\"", "TRUE"},
        {"=A1<>10", "FALSE"},
        {"=A2<=4", "TRUE"},
        {"=D1=0", "TRUE"},
        {"=SUM(A1:A3)", "14"},
        {"=SUM(A1:B2)", "14"},
        {"=SUM(A1,2,B2)", "12"},
        {"=SUM(A1,1/0)", "#DIV/0!"},
        {"=AVERAGE(A1:A2)", "7"},
        {"=AVERAGE(D1:D5)", "#DIV/0!"},
        {"=MIN(A1:A2,3)", "3"},
        {"=MAX(A1:A2)", "10"},
        {"=COUNT(A1:C2)", "3"},
        {"=IF(A1>5,\"big\",\"small\")", "big"},
        {"=IF(A2>5,1)", "FALSE"},
        {"=IF(B1,1,2)", "#VALUE!"},
        {"=ROUND(2.675,2)", "2.68"},
        {"=ROUND(-1.5,0)", "-2"},
        {"=ROUND(1234.5,-2)", "1200"},
        {"=$A$1+A$2", "14"},
        {"=R1C1*2", "20"},
        {"=R[-9]C[-3]+RC[-3]", "10"},
        {"=R[-20]C", "#REF!"},
        {"=Sheet2!A1+1", "6"},
        {"='My Sheet'!A1*2", "14"},
        {"=Nosuch!A1", "#REF!"},
        {"=SUM(Sheet2!A1:A3)", "5"},
        {"=FOO(1)", "#NAME?"},
        {"=A1+", "#NAME?"},
        {"=SUM(A1:A2", "#NAME?"},
        {"=E1", "#REF!"},
        {"=D9", "0"},
    };
    // The arguments after the formula are sheet 0, row 9 and column 3, and relative references
    // count from there. R[-9]C[-3] is row 0, column 0, thus A1 with 10, and RC[-3] is the empty
    // A10, so their sum is 10. R[-20]C would be row -11, which is off the sheet and gives #REF!.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        // As if it stood in D10.
        EXPECT_EQ(eval.evaluate(QString::fromUtf8(c.formula), 0, 9, 3).displayText(), QString::fromUtf8(c.shown));
    }
}

// Each row is checked in both directions, so the two conversions must be exact inverses for the
// same cell. From C3 (2, 2), B2 is one row up and one column left, hence R[-1]C[-1], while $B$2
// keeps its absolute place as R2C2. A mixed reference such as B$4 seen from A1 becomes R4C[1].
TEST(SpreadsheetFormulas, ReferencesSwitchStyleRelativeToTheirCell)
{
    struct Case {
        const char *a1;
        // The cell that holds the formula, counted from zero. In R1C1 text the absolute numbers
        // count from one, so $B$2 is R2C2.
        int row, column;
        const char *r1c1;
    } cases[] = {
        {"=B2*2", 2, 2, "=R[-1]C[-1]*2"},
        {"=$B$2+C3", 2, 2, "=R2C2+RC"},
        {"=SUM(A1:B$4)&\"B2\"", 0, 0, "=SUM(RC:R4C[1])&\"B2\""},
        {"=Sheet2!D5", 4, 3, "=Sheet2!RC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a1);
        EXPECT_EQ(formulaToR1C1(QString::fromUtf8(c.a1), c.row, c.column), QString::fromUtf8(c.r1c1));
        EXPECT_EQ(formulaToA1(QString::fromUtf8(c.r1c1), c.row, c.column), QString::fromUtf8(c.a1));
    }
    // Without a leading "=" the entry is no formula and must come back unchanged, even where it
    // holds something that looks like a reference. The "B2" inside quotes in the third case is
    // left alone for the same reason: it is text.
    EXPECT_EQ(formulaToR1C1(QStringLiteral("plain text B2"), 0, 0), QStringLiteral("plain text B2"));
}

// Each test gets its own fixture and so its own temporary directory, which goes away with it. A
// file name can therefore be used again in another test.
class SpreadsheetFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *Name) const { return dir.filePath(QString::fromUtf8(Name)); }

    // Row 0: "A, B", 123.45, =B1*2, 2 March 2026, a bold centred "Total"
    // merged over E1:F1; row 1: "Ünïcode ☃" and =A1&"!".
    static Workbook sample()
    {
        Workbook book;
        WorkbookSheet &s = book.sheet(0);
        s.setCellText(0, 0, QStringLiteral("A, B"));
        s.setCellNumber(0, 1, 123.45);
        s.setCellFormula(0, 2, QStringLiteral("=B1*2"));
        // The cell carries both the serial number and the text to show for it. For 2 March 2026 at
        // midnight the serial is 46083, the number the xlrd check prints.
        s.setCellDateTime(0, 3, dateTimeToSerial(QDateTime(QDate(2026, 3, 2), QTime())), QStringLiteral("02/03/2026"));
        s.setCellText(0, 4, QStringLiteral("Total"));
        CellStyle bold;
        bold.bold = true;
        bold.align = CellAlign::Centre;
        // Cells hold an index into their sheet's styles, not the style itself. styleIndex gives
        // the index for this style, and a reader goes back through s.style(cell->style).
        s.setCellStyle(0, 4, s.styleIndex(bold));
        // Ranges are QRects with x as the column and y as the row, the reverse of the (row,
        // column) order of the cell calls. Column 4, row 0, two wide and one high is E1:F1.
        s.setMerges({QRect(4, 0, 2, 1)});
        s.setCellText(1, 0, QStringLiteral("Ünïcode ☃"));
        s.setCellFormula(1, 1, QStringLiteral("=A1&\"!\""));
        book.addSheet(QStringLiteral("Second")).setCellText(0, 0, QStringLiteral("second sheet"));
        return book;
    }
};

TEST_F(SpreadsheetFiles, XlsxKeepsFormulasKindsFormatsAndMerges)
{
    QString error;
    // save is given no format, only a path: the ending of the name selects xlsx, xls or csv.
    ASSERT_TRUE(sample().save(path("book.xlsx"), &error)) << error.toStdString();
    Workbook read;
    ASSERT_TRUE(read.load(path("book.xlsx"), &error)) << error.toStdString();
    ASSERT_EQ(read.sheetCount(), 2);
    const WorkbookSheet &s = read.sheet(0);
    EXPECT_EQ(s.cellText(0, 0), QStringLiteral("A, B"));
    // cell returns a pointer, so the test asserts it before reading through it. A cell lost in the
    // file then stops the test instead of crashing it.
    ASSERT_TRUE(s.cell(0, 1));
    EXPECT_EQ(s.cell(0, 1)->kind, CellKind::Number);
    EXPECT_EQ(s.cell(0, 1)->number, 123.45);
    ASSERT_TRUE(s.cell(0, 2));
    EXPECT_EQ(s.cell(0, 2)->kind, CellKind::Formula);
    EXPECT_EQ(s.cell(0, 2)->formula, QStringLiteral("=B1*2"));
    // The evaluator works on the book that was read, so these values come from the loaded formulas
    // and cells: 123.45 * 2 = 246.9, and A1 & "!" = "A, B!".
    FormulaEvaluator eval(read);
    EXPECT_EQ(eval.value(0, 0, 2).displayText(), QStringLiteral("246.9"));
    EXPECT_EQ(eval.value(0, 1, 1).displayText(), QStringLiteral("A, B!"));
    ASSERT_TRUE(s.cell(0, 3));
    EXPECT_EQ(s.cell(0, 3)->kind, CellKind::DateTime);
    EXPECT_EQ(s.cellText(0, 3), QStringLiteral("02/03/2026"));
    const CellStyle &total = s.style(s.cell(0, 4)->style);
    EXPECT_TRUE(total.bold);
    EXPECT_EQ(total.align, CellAlign::Centre);
    EXPECT_EQ(s.merges(), QList<QRect>{QRect(4, 0, 2, 1)});
    EXPECT_EQ(s.cellText(1, 0), QStringLiteral("Ünïcode ☃"));
    EXPECT_EQ(read.sheet(1).cellText(0, 0), QStringLiteral("second sheet"));
    // Another program finds the formula itself in the sheet, with its value.
    QProcess unzip;
    // With -p, unzip writes the entry to its standard output. When the program is not installed,
    // waitForFinished returns false and the test fails here.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path("book.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished());
    const QByteArray xml = unzip.readAllStandardOutput();
    // The stored formula has no leading "=", and its result stands beside it in <v>, so a reader
    // that does not calculate can still show 246.9.
    EXPECT_TRUE(xml.contains("<f>B1*2</f><v>246.9</v>")) << xml.constData();
}

TEST_F(SpreadsheetFiles, XlsWritesValuesReadBackByKind)
{
    Workbook book = sample();
    // A text past one record's length goes on in the records after it.
    QString letters;
    // The letters run through the alphabet again and again, so a piece lost, doubled or moved
    // where the text continues in the next record shows in the comparison further down.
    for (int i = 0; i < 9000; ++i)
        letters += QChar(u'a' + i % 26);
    book.sheet(0).setCellText(2, 0, letters);
    QString error;
    ASSERT_TRUE(book.save(path("book.xls"), &error)) << error.toStdString();
    EXPECT_TRUE(fileBytes(path("book.xls")).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    Workbook read;
    ASSERT_TRUE(read.load(path("book.xls"), &error)) << error.toStdString();
    ASSERT_EQ(read.sheetCount(), 2);
    const WorkbookSheet &s = read.sheet(0);
    EXPECT_EQ(s.cellText(0, 0), QStringLiteral("A, B"));
    EXPECT_EQ(s.cell(0, 1)->kind, CellKind::Number);
    EXPECT_EQ(s.cell(0, 1)->number, 123.45);
    // The formula's value, a number like any other.
    EXPECT_EQ(s.cell(0, 2)->kind, CellKind::Number);
    EXPECT_EQ(s.cellText(0, 2), QStringLiteral("246.9"));
    EXPECT_EQ(s.cell(0, 3)->kind, CellKind::DateTime);
    EXPECT_EQ(s.cellText(0, 3), QStringLiteral("02/03/2026"));
    EXPECT_EQ(s.cellText(0, 4), QStringLiteral("Total"));
    EXPECT_EQ(s.cellText(1, 0), QStringLiteral("Ünïcode ☃"));
    // A text formula is stored as its result too, so B2 comes back as the plain text "A, B!".
    EXPECT_EQ(s.cellText(1, 1), QStringLiteral("A, B!"));
    EXPECT_EQ(s.cellText(2, 0), letters);
    EXPECT_EQ(read.sheet(1).name(), QStringLiteral("Second"));
    EXPECT_EQ(read.sheet(1).cellText(0, 0), QStringLiteral("second sheet"));

    // Another program's reader: the same values, the kinds of cell (1 text,
    // 2 number, 3 date), the bold font and the merge.
    QProcess xlrd;
    // The path follows the code given to -c and so arrives as sys.argv[1]. formatting_info must be
    // on, because xlrd fills in merged_cells and the font and format lists only then.
    xlrd.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, xlrd\n"
                               "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                               "s = b.sheet_by_index(0)\n"
                               "print('|'.join('%d:%s' % (c.ctype, c.value) for c in s.row(0)))\n"
                               "print(s.cell_value(1, 1), s.merged_cells, b.font_list[b.xf_list[s.cell_xf_index(0, 4)].font_index].bold)\n"
                               "print(b.sheet_by_index(1).name, len(s.cell_value(2, 0)))\n"),
                path("book.xls")});
    ASSERT_TRUE(xlrd.waitForFinished(30000));
    EXPECT_EQ(xlrd.exitCode(), 0) << xlrd.readAllStandardError().toStdString();
    // The last "0:" of the first line is F1, which has no value of its own under the merge. xlrd
    // gives a merge as first row, row past the end, first column, column past the end, so (0, 1,
    // 4, 6) is row 0, columns 4 and 5: E1:F1 again.
    EXPECT_EQ(xlrd.readAllStandardOutput().toStdString(),
              "1:A, B|2:123.45|2:246.9|3:46083.0|1:Total|0:\nA, B! [(0, 1, 4, 6)] 1\nSecond 9000\n");
}

TEST_F(SpreadsheetFiles, XlsRefusesASheetPastItsRowsAndLeavesTheFile)
{
    QFile old(path("big.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    // Closing writes the bytes out and lets go of the file before save is tried on the same path.
    old.close();
    Workbook book;
    // Row 65536 counted from zero is the 65,537th, the first one beyond what an xls sheet can
    // hold. A single cell there is enough to make the whole save fail.
    book.sheet(0).setCellNumber(65536, 0, 1);
    QString error;
    EXPECT_FALSE(book.save(path("big.xls"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65,536 rows"))) << error.toStdString();
    // A refused save must leave the earlier file as it was, so it may not empty or replace the
    // file before it knows the book fits.
    EXPECT_EQ(fileBytes(path("big.xls")), QByteArray("earlier"));
}

TEST_F(SpreadsheetFiles, CsvIsUtf8QuotedWithFormulaValues)
{
    QString error;
    ASSERT_TRUE(sample().save(path("book.csv"), &error)) << error.toStdString();
    // The output is the first sheet alone, without a byte order mark. Only fields with a comma are
    // quoted here, lines end in CRLF, and the second row is filled up with empty fields to the
    // five columns of the first. The literal is split after \xAF because the "c" of "code" would
    // otherwise be read as another hex digit.
    EXPECT_EQ(fileBytes(path("book.csv")),
              QByteArray("\"A, B\",123.45,246.9,02/03/2026,Total\r\n\xC3\x9Cn\xC3\xAF" "code \xE2\x98\x83,\"A, B!\",,,\r\n"));
}

// These tests drive a real, visible widget with key events, so they need a running QApplication
// and a platform that can show windows.
class SpreadsheetControl : public ::testing::Test {
protected:
    TSpreadSheet sheet;
    void SetUp() override
    {
        sheet.resize(800, 500);
        sheet.show();
        QApplication::processEvents();
    }
    // Types into the formula bar of the cell, as a user would.
    void type(int Row, int Column, const QString &Text)
    {
        sheet.selectCell(Row, Column);
        QLineEdit *bar = sheet.formulaBar();
        bar->setFocus();
        bar->selectAll();
        QTest::keyClick(bar, Qt::Key_Delete);
        QTest::keyClicks(bar, Text);
        QApplication::processEvents();
        QTest::keyClick(bar, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(SpreadsheetControl, EntriesBecomeNumbersTextsAndFormulas)
{
    int changes = 0;
    // Counts committed entries. The four entries below take many key presses but must give exactly
    // four signals.
    QObject::connect(&sheet, &TSpreadSheet::editValueChanged, [&] { ++changes; });
    type(1, 1, QStringLiteral("123.45"));
    type(1, 2, QStringLiteral("=B2*2"));
    type(1, 3, QStringLiteral("'007"));
    type(1, 4, QStringLiteral("A, B"));
    const WorkbookSheet &s = sheet.workbook().sheet(0);
    EXPECT_EQ(s.cell(1, 1)->kind, CellKind::Number);
    EXPECT_EQ(sheet.displayText(1, 2), QStringLiteral("246.9"));
    // A leading apostrophe makes the entry a text and is not shown. Without it 007 would turn into
    // the number 7.
    EXPECT_EQ(sheet.displayText(1, 3), QStringLiteral("007"));
    EXPECT_EQ(s.cell(1, 3)->kind, CellKind::Text);
    EXPECT_EQ(sheet.displayText(1, 4), QStringLiteral("A, B"));
    EXPECT_EQ(changes, 4);
    // The formula bar shows the formula, the view its value.
    sheet.selectCell(1, 2);
    EXPECT_EQ(sheet.formulaBar()->text(), QStringLiteral("=B2*2"));
    EXPECT_EQ(sheet.nameBox()->text(), QStringLiteral("C2"));
    // C2 holds =B2*2 and is not touched here, so the 20 below shows that a change in B2 reaches
    // the cells that depend on it.
    type(1, 1, QStringLiteral("10"));
    EXPECT_EQ(sheet.displayText(1, 2), QStringLiteral("20"));
    // Shown in the other styles.
    sheet.setR1C1ReferenceStyle(true);
    sheet.selectCell(1, 2);
    EXPECT_EQ(sheet.formulaBar()->text(), QStringLiteral("=RC[-1]*2"));
    // With formulas shown, displayText gives the formula in place of the value, in the reference
    // style now in force: C2 refers to the cell on its left, RC[-1].
    sheet.setShowFormulas(true);
    EXPECT_EQ(sheet.displayText(1, 2), QStringLiteral("=RC[-1]*2"));
}

TEST_F(SpreadsheetControl, EachSheetUndoesItsOwnSteps)
{
    type(0, 0, QStringLiteral("1"));
    type(0, 0, QStringLiteral("2"));
    // addSheet returns the index of the new sheet, but the sheet becomes active only through
    // setActiveSheet, and type works on the active sheet.
    sheet.setActiveSheet(sheet.addSheet());
    type(0, 0, QStringLiteral("second"));
    // The stack is that of the active sheet: one step for the entry just typed, none for adding
    // the sheet and none of the two made on the first sheet.
    EXPECT_EQ(sheet.activeUndoStack()->count(), 1);
    sheet.undo();
    EXPECT_EQ(sheet.displayText(0, 0), QString());
    // The first sheet's steps were not touched.
    sheet.setActiveSheet(0);
    EXPECT_EQ(sheet.displayText(0, 0), QStringLiteral("2"));
    sheet.undo();
    EXPECT_EQ(sheet.displayText(0, 0), QStringLiteral("1"));
    sheet.undo();
    EXPECT_EQ(sheet.displayText(0, 0), QString());
    sheet.redo();
    sheet.redo();
    EXPECT_EQ(sheet.displayText(0, 0), QStringLiteral("2"));
}

TEST_F(SpreadsheetControl, FormatsMergesAndTheirUndo)
{
    type(0, 0, QStringLiteral("Title"));
    type(0, 1, QStringLiteral("hidden under the merge"));
    sheet.selectRange(QRect(0, 0, 3, 1));
    sheet.toggleBold();
    sheet.toggleItalic();
    sheet.setFontSize(14);
    sheet.mergeAndCentre();
    // A reference to the live sheet, so the checks after each later command and undo see the
    // current state without fetching it again.
    const WorkbookSheet &s = sheet.workbook().sheet(0);
    EXPECT_EQ(s.merges(), QList<QRect>{QRect(0, 0, 3, 1)});
    // The model's merge must also reach the table view, where A1 spans three columns.
    EXPECT_EQ(sheet.view()->columnSpan(0, 0), 3);
    CellStyle style = s.style(s.cell(0, 0)->style);
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(style.italic);
    EXPECT_EQ(style.fontSize, 14);
    EXPECT_EQ(style.align, CellAlign::Centre);
    // Bold again takes it off.
    sheet.selectRange(QRect(0, 0, 1, 1));
    sheet.toggleBold();
    EXPECT_FALSE(s.style(s.cell(0, 0)->style).bold);
    sheet.unmerge();
    EXPECT_TRUE(s.merges().isEmpty());
    // Merging only covers B1 and keeps its content, which shows again once the merge is gone.
    EXPECT_EQ(sheet.displayText(0, 1), QStringLiteral("hidden under the merge"));
    sheet.undo(); // the unmerge
    sheet.undo(); // bold off
    EXPECT_EQ(s.merges(), QList<QRect>{QRect(0, 0, 3, 1)});
    // Two undos take back exactly the unmerge and the bold switched off, so the merge and the bold
    // are there again while the earlier steps still stand.
    EXPECT_TRUE(s.style(s.cell(0, 0)->style).bold);
}

TEST_F(SpreadsheetControl, ClipboardKeepsFormulasWithinAndTakesTextFromOutside)
{
    type(0, 0, QStringLiteral("4"));
    type(0, 1, QStringLiteral("=A1*3"));
    sheet.selectRange(QRect(0, 0, 2, 1));
    sheet.copy();
    // Other programs get the shown values with tabs between cells, so B1 goes out as 12 and not as
    // its formula.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4\t12"));
    sheet.selectCell(3, 0);
    sheet.paste();
    // The formula is pasted as written and does not shift to =A4*3. The value cannot tell the two
    // apart, since A4 is now 4 as well and both give 12, so the text itself has to be checked.
    EXPECT_EQ(sheet.editText(3, 1), QStringLiteral("=A1*3"));
    EXPECT_EQ(sheet.displayText(3, 1), QStringLiteral("12"));
    // Text from another program: each field taken as typed.
    QApplication::clipboard()->setText(QStringLiteral("1.5\tx, y\r\n=A6*2\t\r\n"));
    sheet.selectCell(5, 0);
    sheet.paste();
    // Only tabs and line ends separate cells, so "x, y" stays in one. The entry =A6*2 lands in A7
    // and reads the 1.5 pasted just above it: 3.
    EXPECT_EQ(sheet.workbook().sheet(0).cell(5, 0)->kind, CellKind::Number);
    EXPECT_EQ(sheet.displayText(5, 1), QStringLiteral("x, y"));
    EXPECT_EQ(sheet.displayText(6, 0), QStringLiteral("3"));
    // Cut empties the cells at once, as one step.
    sheet.selectRange(QRect(0, 0, 2, 1));
    sheet.cut();
    EXPECT_EQ(sheet.displayText(0, 0), QString());
    // B4 still refers to A1, which the cut has emptied, so it now works out 0 * 3.
    EXPECT_EQ(sheet.displayText(3, 1), QStringLiteral("0"));
    sheet.undo();
    // B1 can show 12 only if its formula and the 4 in A1 are both back, so a single undo must
    // restore the whole range.
    EXPECT_EQ(sheet.displayText(0, 1), QStringLiteral("12"));
}

TEST_F(SpreadsheetControl, ProgramFillInsideAnUpdateLeavesNoHistory)
{
    sheet.beginUpdate();
    sheet.setCellText(0, 0, QStringLiteral("NAME"));
    sheet.setCellNumber(1, 0, 2.5);
    sheet.setCellDateTime(1, 1, QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    sheet.endUpdate();
    // Cells set by the program between beginUpdate and endUpdate make no undo steps, so a user
    // cannot undo a filled sheet back to nothing.
    EXPECT_EQ(sheet.activeUndoStack()->count(), 0);
    EXPECT_EQ(sheet.displayText(1, 0), QStringLiteral("2.5"));
    EXPECT_EQ(sheet.displayText(1, 1), QStringLiteral("02/03/2026 12:00:00"));
    // The whole part counts days and the fraction is the time of day, so noon adds 0.5 to 46083.
    EXPECT_EQ(sheet.value(1, 1).number, 46083.5);
    // The view offers the two rows in use and 100 empty ones below them.
    EXPECT_EQ(sheet.view()->model()->rowCount(), 2 + 100);
}
