// Returned form workbooks through the general host on fresh company copies:
// a form filled from a query for a key, and a returned form read into the
// incoming-data rows, its header fields and its line groups. The forms are
// made by libxlsxwriter.
#include "scripttest.h"

#include "app/demotest.h"
#include "buildpaths.h"

#include "platform/db/query.h"
#include "platform/report/workbook.h"
#include "scripting/host/dmscripter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

namespace {

// A form's first sheet, row by row; an empty text leaves the cell out.
using Rows = std::vector<std::vector<const char *>>;

// The stored rows, in the order written: kind, group, then the names and
// values in use, joined by "|"; a NULL shows as "~".
QStringList storedIncomingRows(const QString &company, const QString &where = QStringLiteral("1 = 1"), int pairs = 3)
{
    QString columns = QStringLiteral("HEADERORLINE, GROUPNAME");
    for (int i = 1; i <= pairs; ++i)
        columns += QStringLiteral(", FIELD%1NAME, FIELD%1VALUE").arg(i);
    db::Database &database = testsupport::sharedAttachment(company);
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database, QStringLiteral("select %1 from INCOMINGDATA where %2 order by SYSUNIQUEID").arg(columns, where), &read);
    q.execute();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
        while (cells.size() > 2 && cells.last() == QLatin1String("~"))
            cells.removeLast();
        rows << cells.join(QLatin1Char('|'));
    }
    read.commit();
    return rows;
}

class FormFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    bool run(const QString &body)
    {
        ui::clearShownMessages();
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("T"), QStringLiteral("begin\n") + body + QStringLiteral("\nend."),
                                           false, status, position);
    }
    // API_STRING_OUT after the body ran.
    QString out(const QString &body)
    {
        const bool ok = run(body);
        EXPECT_TRUE(ok) << body.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // The file returned by an employee, through the script.
    QString process(const QString &file, const char *employee = "Sam", const char *email = "MSG-1")
    {
        return out(QStringLiteral("API_STRING_OUT := ProcessIncomingData('%1', '%2', '%3');")
                       .arg(QLatin1String(employee), QLatin1String(email), file));
    }

    void writeForm(const QString &file, const Rows &rows, const Rows &secondSheet = {})
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Form");
        auto fill = [](lxw_worksheet *s, const Rows &cells) {
            for (size_t r = 0; r < cells.size(); ++r)
                for (size_t c = 0; c < cells[r].size(); ++c)
                    if (*cells[r][c])
                        worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), cells[r][c], nullptr);
        };
        fill(sheet, rows);
        if (!secondSheet.empty())
            fill(workbook_add_worksheet(book, "Notes"), secondSheet);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }

    QStringList incomingRows() const { return storedIncomingRows(company); }

    // A statement committed through the test's own attachment.
    void exec(const QString &sql)
    {
        db::Database &database = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
    }

    // The first sheet of a saved form, as the program reads it back.
    report::WorkbookSheet sheetOf(const QString &file, int index = 0)
    {
        report::Workbook book;
        QString error;
        EXPECT_TRUE(book.load(file, &error)) << error.toStdString();
        return index < book.sheetCount() ? book.sheet(index) : report::WorkbookSheet();
    }

    QTemporaryDir dir;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each form read back gives its rows: header fields ("H", the name and the
// value beside it), groups ("L" per line until a blank row or the end of
// the sheet, the names from the head, the values from the same columns).
TEST_F(FormFunctionsTest, ReturnedFormsGiveTheirHeaderFieldsAndGroupLines)
{
    struct Case {
        const char *name;
        Rows rows;
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {"one header field", {{"[Customer]", "C100"}}, {QStringLiteral("H|~|Customer|C100")}},
        {"two fields on a row and an empty value",
         {{"[Customer]", "C100", "[Site]", ""}, {"Remarks only"}, {"[Signed]", "Yes"}},
         {QStringLiteral("H|~|Customer|C100"), QStringLiteral("H|~|Site|"), QStringLiteral("H|~|Signed|Yes")}},
        {"a group ended by a blank row, a field after it",
         {{"[Parts]", "[Code]", "[Qty]"}, {"Parts", "BOLT-M8", "4"}, {"", "NUT-M8", "2"}, {}, {"[Signed]", "Yes"}},
         {QStringLiteral("L|Parts|Code|BOLT-M8|Qty|4"), QStringLiteral("L|Parts|Code|NUT-M8|Qty|2"),
          QStringLiteral("H|~|Signed|Yes")}},
        {"a group running to the last used row",
         {{"[Job]", "J1001"}, {"[Labour]", "[Hours]"}, {"", "2.5"}, {"", "1"}},
         {QStringLiteral("H|~|Job|J1001"), QStringLiteral("L|Labour|Hours|2.5"), QStringLiteral("L|Labour|Hours|1")}},
        // A cell before the head is no part of the group; the lines are
        // read from the head's column.
        {"a group headed in a later column",
         {{"Used", "[Parts]", "[Code]", "[Qty]"}, {"x", "", "BOLT-M8", "4"}, {}},
         {QStringLiteral("L|Parts|Code|BOLT-M8|Qty|4")}},
        // Values whose text could pass for a separator keep their place.
        {"values holding a bar and a line break",
         {{"[Parts]", "[Code]", "[Note]"}, {"", "A|B", "two\nlines"}},
         {QStringLiteral("L|Parts|Code|A|B|Note|two\nlines")}},
        {"a blank sheet", {}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("form%1.xlsx").arg(++n));
        writeForm(file, c.rows);
        EXPECT_EQ(process(file), QStringLiteral("OK"));
        EXPECT_EQ(incomingRows(), c.stored);
        exec(QStringLiteral("delete from INCOMINGDATA"));
    }
}

// Every stored row carries who returned it, the message and the file; a
// header row has no group.
TEST_F(FormFunctionsTest, StoredRowsNameTheEmployeeMessageAndFile)
{
    const QString file = path("returned.xlsx");
    writeForm(file, {{"[Customer]", "C100"}, {"[Parts]", "[Code]"}, {"", "BOLT-M8"}});
    EXPECT_EQ(process(file, "Sam Field", "<id-77@mail>"), QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMINGDATA where EMPLOYEENAME = 'Sam Field' "
                                   "and EMAILID = '<id-77@mail>' and FILENAME = '%1'")
                        .arg(file)),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMINGDATA where HEADERORLINE = 'H' and GROUPNAME is null")),
              1);
}

// A returned form that cannot be read gives the result and stores nothing
// more; rows stored before a failure stay, committed on their own, even
// when the script fails after the call.
TEST_F(FormFunctionsTest, UnreadableFormsAndFailuresKeepWhatWasStored)
{
    EXPECT_EQ(process(path("missing.xlsx")), QStringLiteral("No Such File"));
    EXPECT_EQ(process(QStringLiteral("  ")), QStringLiteral("OK"));
    {
        QFile f(path("note.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook\r\n");
    }
    EXPECT_EQ(process(path("note.xlsx")), QStringLiteral("Not A valid spreadsheet file"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMINGDATA")), 0);

    // A group wider than the table's twenty pairs fails at its insert,
    // after the field above it is stored.
    std::vector<const char *> wide = {"[Wide]"};
    std::vector<QByteArray> names;
    for (int i = 1; i <= 21; ++i)
        names.push_back(QByteArray("[F") + QByteArray::number(i) + ']');
    for (const QByteArray &name : names)
        wide.push_back(name.constData());
    std::vector<const char *> line(22, "v");
    writeForm(path("wide.xlsx"), {{"[Customer]", "C100"}, wide, line});
    EXPECT_EQ(process(path("wide.xlsx")), QStringLiteral("Not A valid spreadsheet file"));
    EXPECT_EQ(incomingRows(), QStringList{QStringLiteral("H|~|Customer|C100")});

    writeForm(path("later.xlsx"), {{"[Site]", "Yard"}});
    EXPECT_FALSE(run(QStringLiteral("ProcessIncomingData('Sam', 'MSG-2', '%1');\nStrToInt('x');").arg(path("later.xlsx"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMINGDATA where EMAILID = 'MSG-2'")), 1);
}

class FormFillTest : public FormFunctionsTest {
protected:
    void SetUp() override
    {
        FormFunctionsTest::SetUp();
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, SYSUNIQUEID) "
             "values ('J1001', 'C100', gen_id(SYSUNIQUEID, 1))"));
    }

    QString populate(const QString &file, const QString &sql, const QString &key)
    {
        return out(QStringLiteral("API_STRING_OUT := PopulateSpreadSheetData('%1', '%2', '%3');").arg(file, sql, key));
    }

    const QString jobSql = QStringLiteral(
        "select ORDERNUMBER as JOBNO, CUSTOMER from JOBHEADER where ORDERNUMBER = :KEYFIELD");
};

// The cell beside each marked field the query has gets the field's value
// (names in any letter case); other markers, a group's head and lines, and
// the other sheets stay as they were.
TEST_F(FormFillTest, TheQueryRowFillsTheMarkedFields)
{
    const QString file = path("sheet.xlsx");
    writeForm(file,
              {{"Service sheet", "", "[JOBNO]"},
               {"[customer]", "old", "[Other]", "keep"},
               {"[Parts]", "[JOBNO]", "[Qty]"},
               {"", "[CUSTOMER]", "1"},
               {},
               {"[Customer]"}},
              {{"[JOBNO]", "notes stay"}});
    EXPECT_EQ(populate(file, jobSql, QStringLiteral("J1001")), QStringLiteral("OK"));
    const report::WorkbookSheet sheet = sheetOf(file);
    const std::vector<std::tuple<int, int, QString>> cells = {
        {0, 0, QStringLiteral("Service sheet")}, {0, 3, QStringLiteral("J1001")},
        {1, 1, QStringLiteral("C100")},          {1, 3, QStringLiteral("keep")},
        {2, 1, QStringLiteral("[JOBNO]")},       {2, 3, QString()},
        {3, 1, QStringLiteral("[CUSTOMER]")},    {3, 2, QStringLiteral("1")},
        {5, 1, QStringLiteral("C100")},
    };
    for (const auto &[row, column, text] : cells)
        EXPECT_EQ(sheet.cellText(row, column), text) << row << "," << column;
    const report::WorkbookSheet notes = sheetOf(file, 1);
    EXPECT_EQ(notes.name(), QStringLiteral("Notes"));
    EXPECT_EQ(notes.cellText(0, 1), QStringLiteral("notes stay"));

    // No row for the key: nothing is filled, the form is saved as it was.
    writeForm(path("none.xlsx"), {{"[JOBNO]", "before"}});
    EXPECT_EQ(populate(path("none.xlsx"), jobSql, QStringLiteral("J9999")), QStringLiteral("OK"));
    EXPECT_EQ(sheetOf(path("none.xlsx")).cellText(0, 1), QStringLiteral("before"));
}

// A ".csv" form is written back as comma-separated text.
TEST_F(FormFillTest, ACsvFormIsWrittenInItsFormat)
{
    const QString file = path("sheet.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[JOBNO],\r\n[Customer],x\r\n");
    }
    EXPECT_EQ(populate(file, jobSql, QStringLiteral("J1001")), QStringLiteral("OK"));
    EXPECT_EQ(report::parseCsv(QString::fromUtf8(fileBytes(file))),
              (std::vector<QStringList>{{QStringLiteral("[JOBNO]"), QStringLiteral("J1001")},
                                        {QStringLiteral("[Customer]"), QStringLiteral("C100")}}));
}

// Files that are no form leave the file as it was; a query without the key
// parameter and a form without a name stop the script.
TEST_F(FormFillTest, FilesThatAreNoFormAndBadCallsChangeNothing)
{
    EXPECT_EQ(populate(path("missing.xlsx"), jobSql, QStringLiteral("J1001")), QStringLiteral("No Such File"));
    EXPECT_FALSE(QFile::exists(path("missing.xlsx")));
    {
        QFile f(path("note.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[JOBNO] not a workbook\r\n");
    }
    EXPECT_EQ(populate(path("note.xlsx"), jobSql, QStringLiteral("J1001")), QStringLiteral("Not A valid spreadsheet file"));
    EXPECT_EQ(fileBytes(path("note.xlsx")), QByteArray("[JOBNO] not a workbook\r\n"));

    writeForm(path("sheet.xlsx"), {{"[JOBNO]"}});
    const QByteArray before = fileBytes(path("sheet.xlsx"));
    EXPECT_FALSE(run(QStringLiteral("PopulateSpreadSheetData('%1', 'select ORDERNUMBER as JOBNO from JOBHEADER', 'J1001');")
                         .arg(path("sheet.xlsx"))));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("KEYFIELD")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileBytes(path("sheet.xlsx")), before);

    // An Excel 97 form is written back in its own kind of file, its cells
    // as they were.
    ASSERT_TRUE(QFile::copy(buildpaths::sourceDir() + QStringLiteral("/tests/scripting/fixtures/small.xls"),
                            path("small.xls")));
    EXPECT_TRUE(run(QStringLiteral("PopulateSpreadSheetData('%1', '%2', 'J1001');").arg(path("small.xls"), jobSql)));
    report::Workbook xls;
    QString error;
    ASSERT_TRUE(xls.load(path("small.xls"), &error)) << error.toStdString();
    EXPECT_EQ(xls.sheet(0).cellText(0, 0), QStringLiteral("tiny"));
    EXPECT_EQ(xls.sheet(0).cellText(1, 1), QStringLiteral("5"));

    EXPECT_FALSE(run(QStringLiteral("PopulateSpreadSheetData(' ', '%1', 'J1001');").arg(jobSql)));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("A spreadsheet file name is required")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A form filled for a job and returned as it was gives back the job's
// values as header rows.
TEST_F(FormFillTest, AFilledFormReadsBackItsValues)
{
    const QString file = path("roundtrip.xlsx");
    writeForm(file, {{"[JOBNO]", "", "[CUSTOMER]"}, {"[Parts]", "[Code]"}, {"", "BOLT-M8"}});
    EXPECT_EQ(populate(file, jobSql, QStringLiteral("J1001")), QStringLiteral("OK"));
    EXPECT_EQ(process(file), QStringLiteral("OK"));
    EXPECT_EQ(incomingRows(), (QStringList{QStringLiteral("H|~|JOBNO|J1001"), QStringLiteral("H|~|CUSTOMER|C100"),
                                           QStringLiteral("L|Parts|Code|BOLT-M8")}));
}

// The demonstration company's "Demo returned form": the service sheet
// beside the program filled for J1001 (Harbour Marine), given two parts
// and the technician's entries, and read back.
class DemoFormTest : public demotest::DemoCompanyTest {
protected:
    void SetUp() override
    {
        DemoCompanyTest::SetUp();
        // Where the build puts the demo's forms beside the program.
        const QString forms = programDir + QStringLiteral("/demo/forms");
        QDir().mkpath(forms);
        ASSERT_TRUE(QFile::copy(QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/forms/servicesheet.xlsx")),
                                forms + QStringLiteral("/servicesheet.xlsx")));
    }
};

TEST_F(DemoFormTest, TheDemoScriptFillsTheServiceSheetAndReadsItBack)
{
    // Custom → Scripts on the desktop, as a user runs it.
    ASSERT_NE(main->mnuSMCustomScripts, nullptr);
    QAction *entry = nullptr;
    for (QAction *a : main->mnuSMCustomScripts->actions())
        if (a->text() == QLatin1String("Demo returned form"))
            entry = a;
    ASSERT_NE(entry, nullptr);
    ui::clearShownMessages();
    entry->trigger();
    settle(20);
    const QStringList expected = {
        QStringLiteral("H|~|JOBNO|J1001"),        QStringLiteral("H|~|Customer|Harbour Marine"),
        QStringLiteral("L|Parts|Code|BOLT-M8|Qty|4"), QStringLiteral("L|Parts|Code|NUT-M8|Qty|4"),
        QStringLiteral("H|~|Technician|Alex Field"),  QStringLiteral("H|~|Signed|Yes"),
    };
    EXPECT_EQ(storedIncomingRows(company, QStringLiteral("EMAILID = 'DEMO-J1001'")), expected);
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().first().startsWith(QLatin1String("Filled: OK, read back: OK")))
        << messageTexts().first().toStdString();
    EXPECT_TRUE(messageTexts().first().contains(QLatin1String("L | Parts | Code | BOLT-M8 | Qty | 4")))
        << messageTexts().first().toStdString();
    // The shipped sheet itself stays blank for the next job.
    report::Workbook shipped;
    QString error;
    ASSERT_TRUE(shipped.load(programDir + QStringLiteral("/demo/forms/servicesheet.xlsx"), &error));
    EXPECT_EQ(shipped.sheet(0).cellText(2, 1), QString());
}

} // namespace
