// "Data Exporting": the engines writing a small dataset to comma-separated
// text and to both workbook forms (the files read back), their refusals
// leaving nothing behind, and the wizard on a fresh company copy typed
// into, clicked through and dragged in as a user does.
#include "../scripting/scripttest.h"

#include "customscreens/customscreenservices.h"
#include "customscreens/exportengine.h"
#include "customscreens/frmexportwizard.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/workbook.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "../support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace customscreens;

namespace {

// The UTF-8 byte order mark, which the text export puts before the title row. Its size is what the
// tests cut off before they read the rest as text.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// A file that is missing gives the same empty result as one without content, so callers compare
// with content that is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Two rows of every kind of value the engines tell apart.
std::unique_ptr<db::MemTable> sampleRows()
{
    // The cursor ends on the second row, where the last append left it. An engine therefore has to
    // go back to the first row itself, and a test that changes the first row has to move there.
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("CODE"), db::FieldType::VarChar, 40);
    t->addField(QStringLiteral("QTY"), db::FieldType::Integer);
    t->addField(QStringLiteral("PRICE"), db::FieldType::Numeric, 0, 2);
    t->addField(QStringLiteral("WHEN"), db::FieldType::Date);
    t->addField(QStringLiteral("STAMP"), db::FieldType::Timestamp);
    t->addField(QStringLiteral("FLAG"), db::FieldType::Boolean);
    t->addField(QStringLiteral("NOTE"), db::FieldType::VarChar, 60);
    t->open();
    t->append();
    t->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("BOLT-M8"));
    t->fieldByName(QStringLiteral("QTY")).setValue(1200);
    // A Decimal is a whole number and a count of decimals: 123450 with 2 is 1234.50.
    t->fieldByName(QStringLiteral("PRICE")).setValue(QVariant::fromValue(db::Decimal(123450, 2)));
    t->fieldByName(QStringLiteral("WHEN")).setValue(QDate(2027, 1, 5));
    t->fieldByName(QStringLiteral("STAMP")).setValue(QDateTime(QDate(2027, 1, 5), QTime(7, 8, 9)));
    t->fieldByName(QStringLiteral("FLAG")).setValue(true);
    // Holds both the quote and the comma, the two characters that could break a record of
    // comma-separated text apart.
    t->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("Say \"hi\", then go"));
    t->post();
    t->append();
    // QTY, WHEN, STAMP and NOTE are not set in this row and stay null, one for each way a null has
    // to be written: number, date, time stamp and text.
    t->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("Müller"));
    // The value is -0.50. It shows that the zero before the point is kept along with the sign.
    t->fieldByName(QStringLiteral("PRICE")).setValue(QVariant::fromValue(db::Decimal(-50, 2)));
    t->fieldByName(QStringLiteral("FLAG")).setValue(false);
    t->post();
    return t;
}

class ExportEngineTest : public ::testing::Test {
protected:
    // A new fixture object is made for each test, and with it this folder.
    // AFailedRunLeavesTheOldFileAndNoHalfFile lists the whole folder and needs no other test's
    // files in it.
    QString dir = testsupport::scratchDir();
    QString path(const QString &name) const { return QDir(dir).filePath(name); }
};

TEST_F(ExportEngineTest, TextFileHasTheTitleRowThenEveryRowByTheDefaultFormats)
{
    auto rows = sampleRows();
    TSMExportToText text;
    text.DataSet = rows.get();
    text.FileName = path(QStringLiteral("out.csv"));
    QString error;
    ASSERT_TRUE(text.Execute(&error)) << error.toStdString();
    // The bytes are compared, so the mark at the start, the two bytes of the ü and the line end
    // after the last row count too. Titles go out without quotes, texts with them, and a quote
    // inside is doubled. A null is nothing between two commas, even for the text field NOTE, where
    // an empty pair of quotes might be expected.
    const QByteArray expected = kBom
                                + QStringLiteral("CODE,QTY,PRICE,WHEN,STAMP,FLAG,NOTE\r\n"
                                                 "\"BOLT-M8\",1200,1234.50,05/01/2027,05/01/2027 07:08:09,True,"
                                                 "\"Say \"\"hi\"\", then go\"\r\n"
                                                 "\"Müller\",,-0.50,,,False,\r\n")
                                      .toUtf8();
    EXPECT_EQ(fileBytes(text.FileName), expected);
}

TEST_F(ExportEngineTest, TextSettingsShapeTheRecords)
{
    // The name goes into the failure trace. An empty QChar as qualifier stands for having none.
    struct Case {
        const char *name;
        QChar qualifier;
        QString recordSeparator;
        QChar decimal;
        QString firstRow; // the row after the titles, with its separator
    };
    // The qualifier decides what is doubled: between single quotes the double quotes of "hi" stay
    // as they are. A decimal comma is also the field separator, so 1234,50 is put in quotes, or it
    // would be read as two fields.
    const Case cases[] = {
        {"no qualifier: a text holding the separator is quoted all the same", QChar(), QStringLiteral("\r\n"),
         QLatin1Char('.'),
         QStringLiteral("BOLT-M8,1200,1234.50,05/01/2027,05/01/2027 07:08:09,True,\"Say \"\"hi\"\", then go\"\r\n")},
        {"single quotes, LF", QLatin1Char('\''), QStringLiteral("\n"), QLatin1Char('.'),
         QStringLiteral("'BOLT-M8',1200,1234.50,05/01/2027,05/01/2027 07:08:09,True,'Say \"hi\", then go'\n")},
        {"CR", QLatin1Char('"'), QStringLiteral("\r"), QLatin1Char('.'),
         QStringLiteral("\"BOLT-M8\",1200,1234.50,05/01/2027,05/01/2027 07:08:09,True,\"Say \"\"hi\"\", then go\"\r")},
        {"a decimal comma keeps the number one field", QLatin1Char('"'), QStringLiteral("\r\n"), QLatin1Char(','),
         QStringLiteral("\"BOLT-M8\",1200,\"1234,50\",05/01/2027,05/01/2027 07:08:09,True,\"Say \"\"hi\"\", then "
                        "go\"\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = sampleRows();
        TSMExportToText text;
        text.DataSet = rows.get();
        // The same file name in each case, so each run after the first also has to replace the
        // file of the run before.
        text.FileName = path(QStringLiteral("settings.csv"));
        text.TextQualifier = c.qualifier;
        text.RecordSeparator = c.recordSeparator;
        text.DataFormats.DecimalSeparator = c.decimal;
        QString error;
        ASSERT_TRUE(text.Execute(&error)) << error.toStdString();
        const QString written = QString::fromUtf8(fileBytes(text.FileName).mid(kBom.size()));
        const QString titles = QStringLiteral("CODE,QTY,PRICE,WHEN,STAMP,FLAG,NOTE") + c.recordSeparator;
        // An assertion that ends the test, because the row below is cut out by the length of the
        // titles and would be a misleading piece if they were wrong.
        ASSERT_TRUE(written.startsWith(titles)) << written.toStdString();
        // Just the length of the expected row is taken, its separator included. The second row is
        // left to the test above.
        EXPECT_EQ(written.mid(titles.size(), c.firstRow.size()), c.firstRow);
    }
}

TEST_F(ExportEngineTest, DatesFollowTheOrderYearZerosAndSeparator)
{
    struct Case {
        int order;
        bool fourDigits;
        bool zeros;
        QChar separator;
        const char *expected;
    };
    // The date is 5 January 2027, whose day and month differ, so a mix-up of the two shows. YDM
    // gives 2027/05/01, the year followed by the day. The last case has neither zeros nor
    // separator: month 1, year 2027 and day 5 run together as 120275.
    const Case cases[] = {
        {doMDY, true, true, QLatin1Char('/'), "01/05/2027"}, {doDMY, false, false, QLatin1Char('-'), "5-1-27"},
        {doYMD, true, true, QLatin1Char('.'), "2027.01.05"}, {doYDM, true, true, QLatin1Char('/'), "2027/05/01"},
        {doDYM, false, true, QLatin1Char('/'), "05/27/01"},  {doMYD, true, false, QChar(), "120275"},
    };
    // One engine serves all the cases. That works because each case sets all four date settings,
    // so nothing is left over from the one before. Formatting needs neither a dataset nor a file.
    TSMExportToText text;
    for (const Case &c : cases) {
        text.DataFormats.DateOrder = c.order;
        text.DataFormats.FourDigitYear = c.fourDigits;
        text.DataFormats.LeadingZerosInDate = c.zeros;
        text.DataFormats.DateSeparator = c.separator;
        EXPECT_EQ(text.formatDate(QDate(2027, 1, 5)), QString::fromUtf8(c.expected)) << c.expected;
    }
    text.DataFormats.TimeSeparator = QLatin1Char('.');
    // The zeros stay although the last case turned them off for dates: that setting does not reach
    // the time.
    EXPECT_EQ(text.formatTime(QTime(7, 8, 9)), QStringLiteral("07.08.09"));
}

TEST_F(ExportEngineTest, WorkbooksReadBackWithTitlesNumbersAndUnicodeText)
{
    struct Case {
        const char *file;
        // A function rather than an engine, so that each case starts with a new engine of its own
        // kind and with the defaults of that kind.
        std::function<std::unique_ptr<ExportEngine>()> make;
        const char *date; // the xlsx engine starts without leading zeros
    };
    const Case cases[] = {
        {"out.xlsx", [] { return std::unique_ptr<ExportEngine>(new TSMExportToXLSX); }, "5/1/2027"},
        {"out.xls", [] { return std::unique_ptr<ExportEngine>(new TSMExportToXLS); }, "05/01/2027"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto rows = sampleRows();
        // sampleRows leaves the cursor on the second row, so this step is needed to change the
        // first one.
        rows->first();
        rows->edit();
        // Characters from beyond Latin-1, which both workbook forms have to store without loss.
        rows->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("Grüße 東京"));
        rows->post();
        std::unique_ptr<ExportEngine> engine = c.make();
        engine->DataSet = rows.get();
        engine->FileName = path(QString::fromLatin1(c.file));
        // Each pair is a field and its title. Columns picks and orders what goes out: three of the
        // seven fields, the first two under titles of their own.
        engine->Columns = {{QStringLiteral("CODE"), QStringLiteral("Code")},
                           {QStringLiteral("QTY"), QStringLiteral("Quantity")},
                           {QStringLiteral("WHEN"), QStringLiteral("WHEN")}};
        QString error;
        ASSERT_TRUE(engine->Execute(&error)) << error.toStdString();
        report::Workbook book;
        // The files are read back through the workbook reader, so the test checks what a reader
        // finds and not the bytes written.
        ASSERT_TRUE(book.load(engine->FileName, &error)) << error.toStdString();
        const report::WorkbookSheet &sheet = book.sheet(0);
        // The title row and two rows of data.
        EXPECT_EQ(sheet.rowCount(), 3);
        EXPECT_EQ(sheet.columnCount(), 3);
        EXPECT_EQ(sheet.cellText(0, 0), QStringLiteral("Code"));
        EXPECT_EQ(sheet.cellText(0, 1), QStringLiteral("Quantity"));
        EXPECT_EQ(sheet.cellText(1, 0), QStringLiteral("Grüße 東京"));
        // The cell is followed through its pointer on the next lines, and an empty cell is null,
        // so the test has to stop here if there is none.
        ASSERT_NE(sheet.cell(1, 1), nullptr);
        // The quantity has to be stored as a number. As text it would look the same on the sheet,
        // but a sum would pass over it.
        EXPECT_EQ(sheet.cell(1, 1)->kind, report::CellKind::Number);
        EXPECT_EQ(sheet.cell(1, 1)->number, 1200);
        EXPECT_EQ(sheet.cellText(1, 2), QString::fromLatin1(c.date));
        EXPECT_EQ(sheet.cellText(2, 0), QStringLiteral("Müller"));
        EXPECT_EQ(sheet.cell(2, 1), nullptr); // a null stays an empty cell
    }
}

TEST_F(ExportEngineTest, AFailedRunLeavesTheOldFileAndNoHalfFile)
{
    // An xls sheet holds 65,536 rows with the title row: the last row is
    // refused after the rest has been written.
    db::MemTable tall;
    tall.addField(QStringLiteral("N"), db::FieldType::Integer);
    tall.open();
    // The titles take the first row, so 65,536 rows of data need 65,537 and the last one does not
    // fit.
    for (int r = 0; r < 65536; ++r) {
        tall.append();
        tall.fieldByName(QStringLiteral("N")).setValue(r);
        tall.post();
    }
    const QString target = path(QStringLiteral("old.xls"));
    {
        // The inner block closes the file before the engine runs, so the old content is on disk
        // and the file is not held open.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    TSMExportToXLS xls;
    xls.DataSet = &tall;
    xls.FileName = target;
    QString error;
    EXPECT_FALSE(xls.Execute(&error));
    EXPECT_FALSE(error.isEmpty());
    // The old content can survive just if the engine writes somewhere else and replaces the target
    // after the last row has gone in.
    EXPECT_EQ(fileBytes(target), QByteArray("the old file"));
    // Hidden files are listed as well, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xls")});

    // A folder that is not there: nothing can be written at all.
    for (ExportEngine *engine : std::initializer_list<ExportEngine *>{new TSMExportToText, new TSMExportToXLSX}) {
        std::unique_ptr<ExportEngine> owned(engine);
        auto rows = sampleRows();
        engine->DataSet = rows.get();
        engine->FileName = path(QStringLiteral("missing/out.file"));
        // The text of the failed run above is still in the variable. Without this the check of the
        // message could look at the wrong error.
        error.clear();
        EXPECT_FALSE(engine->Execute(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("could not be written"))) << error.toStdString();
        // The path lies in a folder that does not exist, so the engine must not make the file, nor
        // the folder for it.
        EXPECT_FALSE(QFile::exists(engine->FileName));
    }
}

// ---- the wizard

class ExportWizardTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Stops here if the base class could not set up its company, since the next lines use the
        // connection in dm.
        if (HasFatalFailure())
            return;
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
            // The three rows bring a comma-free text with quotes and an ampersand, a plain one,
            // and one with umlauts in both columns, so quoting and encoding are tried through the
            // whole wizard.
            for (const auto &[code, text] : {std::pair{"BOLTS", "Bolts & screws, \"metric\""},
                                            std::pair{"NUTS", "Nuts"}, std::pair{"MÜLLER", "Größe"}})
                db::execSql(*dm->IBDatabase,
                            QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values (:C, :D)"),
                            {{QStringLiteral("C"), QString::fromUtf8(code)},
                             {QStringLiteral("D"), QString::fromUtf8(text)}},
                            &t);
        });
        out = testsupport::scratchDir();
        // The list of shown messages outlives a test. Messages from setting up or from an earlier
        // test would upset the comparisons with messageTexts().
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The wizard works on the company's tables, so it goes before the company does.
        wizard.reset();
        CompanyTest::TearDown();
    }

    // The wizard as the menu opens it (or with other presets), shown.
    TfrmExportWizard *open(const ExportWizardPresets &presets = {})
    {
        wizard = std::make_unique<TfrmExportWizard>(presets);
        wizard->show();
        // Simulated clicks need a window that is really on the screen, so the helper waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return wizard.get();
    }

    // Near the left edge, where a radio button's circle and caption are
    // whatever the width its layout gives it.
    static void click(QAbstractButton *button)
    {
        // Ten pixels from the left, or the middle of a button narrower than twenty.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(10, button->width() / 2), button->height() / 2));
        QApplication::processEvents();
    }
    // The same button is called Execute on the last page, so there this call runs the export and
    // closes the wizard.
    void next() { click(wizard->btnNext); }
    void back() { click(wizard->btnBack); }

    // The item is scrolled into view first, because a click at the place of an item outside the
    // visible part would hit nothing. The click goes to the viewport, the widget inside a list
    // that receives the mouse.
    static void clickItem(QListWidget *list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
    void pickTable(const QString &table)
    {
        const QList<QListWidgetItem *> found = wizard->ListTables->findItems(table, Qt::MatchExactly);
        // The failed assertion leaves just this helper. The test itself goes on, which is why the
        // callers check the page they arrive on.
        ASSERT_EQ(found.size(), 1) << table.toStdString();
        clickItem(wizard->ListTables, wizard->ListTables->row(found.first()));
    }
    // Ticks or unticks a field from the keyboard, as Space does.
    void toggleField(int row)
    {
        // The click lands in the middle of the row, away from the tick box, and makes the row the
        // current one. The change of the tick comes from Space alone.
        clickItem(wizard->ListFields, row);
        QTest::keyClick(wizard->ListFields, Qt::Key_Space);
        QApplication::processEvents();
    }
    void dragField(int from, int to)
    {
        QListWidget *list = wizard->ListFields;
        QWidget *viewport = list->viewport();
        // Both points are taken before the button goes down, while the rows still stand where the
        // caller counted them. From 3 to 0 puts the fourth row first and moves the three above it
        // down by one.
        const QPoint start = list->visualItemRect(list->item(from)).center();
        const QPoint end = list->visualItemRect(list->item(to)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // Qt takes a press and a move for a drag after a certain distance, so the first step goes
        // a little beyond it. A single jump to the end could be taken for a click.
        QTest::mouseMove(viewport, start + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        QApplication::processEvents();
    }
    // The order of the list, ticked or not; ticked() gives just the names that will be exported.
    QStringList fields() const
    {
        QStringList names;
        for (int i = 0; i < wizard->ListFields->count(); ++i)
            names << wizard->ListFields->item(i)->text();
        return names;
    }
    QStringList ticked() const { return wizard->tickedFields(); }
    QString summary(const QString &setting) const
    {
        for (int r = 0; r < wizard->SummaryView->rowCount(); ++r)
            if (wizard->SummaryView->item(r, 0)->text() == setting)
                return wizard->SummaryView->item(r, 1)->text();
        // A text that no setting has, so a row that is missing can be told from one with an empty
        // value.
        return QStringLiteral("<no row>");
    }
    QStringList summarySettings() const
    {
        QStringList settings;
        for (int r = 0; r < wizard->SummaryView->rowCount(); ++r)
            settings << wizard->SummaryView->item(r, 0)->text();
        return settings;
    }
    // From the file-type page of a menu wizard to the fields page of the
    // table, the file typed in.
    void walkToFields(QRadioButton *type, const QString &file, const QString &table)
    {
        // The type is chosen before the file name is typed, because choosing another type empties
        // the file box. The name is added to what the box holds, so the box has to be empty.
        click(type);
        next();
        QTest::keyClicks(wizard->edtFileName, file);
        next();
        pickTable(table);
        next();
        ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    }

    QString out;
    std::unique_ptr<TfrmExportWizard> wizard;
    // In the order of the table. The tests count on the places in it: 0 and 1 are the two texts, 3
    // is the key.
    const QStringList kCategoryColumns{
        QStringLiteral("CATEGORY"),       QStringLiteral("CATEGORYDESCRIPTION"), QStringLiteral("CATEGORYIMAGE"),
        QStringLiteral("SYSUNIQUEID"),    QStringLiteral("SYSDATECREATED"),      QStringLiteral("SYSDATEMODIFIED"),
        QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSUSERMODIFIED")};
};

TEST_F(ExportWizardTest, PagesTextsAndMoveChecksFromTheMenu)
{
    open();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Data Exporting"));
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgType);
    EXPECT_EQ(wizard->memInfo->toPlainText(),
              QStringLiteral("Please select the type of file you wish to export, from the options below. To proceed "
                             "click Next"));
    // CSV is ticked from the start, so a test that wants text can go on without a click.
    EXPECT_TRUE(wizard->rbCSV->isChecked());
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("Next"));

    click(wizard->rbXLSX);
    next();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgOptions);
    EXPECT_TRUE(wizard->btnBack->isEnabled());
    // A workbook has no separators or qualifier.
    EXPECT_FALSE(wizard->cbxRecSeparator->isVisible());
    EXPECT_FALSE(wizard->lblTextQual->isVisible());
    // The file page comes first: a blank name is refused on leaving it.
    QTest::keyClicks(wizard->edtFileName, QStringLiteral("   "));
    next();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgOptions);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter the filename to be exported")});
    EXPECT_EQ(ui::shownMessages().constLast().kind, ui::MsgKind::Information);

    // The three blanks are still in the box, and typing would add to them.
    wizard->edtFileName->clear();
    QTest::keyClicks(wizard->edtFileName, QDir(out).filePath(QStringLiteral("categories.xlsx")));
    next();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgTable);
    QStringList tables;
    for (int i = 0; i < wizard->ListTables->count(); ++i)
        tables << wizard->ListTables->item(i)->text();
    EXPECT_TRUE(tables.contains(QStringLiteral("CATEGORIES")));
    EXPECT_TRUE(tables.contains(QStringLiteral("TAXCODES")));
    // Not each table of the company is offered: the users are held back, and so are the system
    // tables, whose names start with RDB$.
    EXPECT_FALSE(tables.contains(QStringLiteral("USERMASTER")));
    EXPECT_TRUE(tables.filter(QStringLiteral("RDB$")).isEmpty());
    QStringList sorted = tables;
    sorted.sort();
    EXPECT_EQ(tables, sorted);

    // The message about the file name has been checked. Cleared here, the list can be compared as
    // a whole with the one message this step should bring.
    ui::clearShownMessages();
    next();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgTable);
    // No table is chosen for the user when the page opens; leaving it without a choice is refused
    // and the page stays.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a Table to export from")});

    pickTable(QStringLiteral("CATEGORIES"));
    next();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    EXPECT_EQ(fields(), kCategoryColumns);
    // The fields start with all of them ticked, so the loop below unticks each one.
    EXPECT_EQ(ticked(), kCategoryColumns);
    for (int i = 0; i < kCategoryColumns.size(); ++i)
        toggleField(i);
    EXPECT_TRUE(ticked().isEmpty());
    ui::clearShownMessages();
    next();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select at least one field to export")});

    // The two texts are ticked again. The select must then name just them, in the order of the
    // list.
    toggleField(0);
    toggleField(1);
    next();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgFormats);
    EXPECT_EQ(wizard->exportSql(), QStringLiteral("SELECT CATEGORY,CATEGORYDESCRIPTION from CATEGORIES"));
    EXPECT_TRUE(wizard->edtdateDelimiter->isVisible());
    EXPECT_FALSE(wizard->cbxDateFormat->isVisible());
    EXPECT_EQ(wizard->edtdateDelimiter->text(), QStringLiteral("/"));
    EXPECT_EQ(wizard->edtThousands->text(), QStringLiteral(","));
    next();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgExecute);
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("Execute"));
    // Twelve rows for a workbook. Record Separator and Text Qualifier are missing, as they are for
    // the file page, because a workbook has neither.
    EXPECT_EQ(summarySettings(),
              (QStringList{"File Type", "Date Order", "Four digit year", "Leading zeros in date", "Date Delimiter",
                           "Time Delimiter", "Logical True Value", "Logical False Value", "Decimal Symbol",
                           "Thousands Separator", "Currency Symbol", "From Table"}));
    EXPECT_EQ(summary(QStringLiteral("File Type")), QStringLiteral("XLSX"));
    EXPECT_EQ(summary(QStringLiteral("Date Order")), QStringLiteral("DMY"));
    // Comes from the workbook's own default: the xlsx engine starts without leading zeros, while
    // the summary of a CSV export says True.
    EXPECT_EQ(summary(QStringLiteral("Leading zeros in date")), QStringLiteral("False"));
    EXPECT_EQ(summary(QStringLiteral("From Table")), QStringLiteral("CATEGORIES"));

    // Back from the summary turns "Execute" into "Next" again.
    back();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgFormats);
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("Next"));
    // The first step goes from the formats to the summary, the second one executes.
    next();
    next();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    report::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(QDir(out).filePath(QStringLiteral("categories.xlsx")), &error)) << error.toStdString();
    const report::WorkbookSheet &sheet = book.sheet(0);
    // The title row and the three categories added in SetUp.
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.cellText(0, 0), QStringLiteral("CATEGORY"));
    EXPECT_EQ(sheet.cellText(0, 1), QStringLiteral("CATEGORYDESCRIPTION"));
    QStringList codes;
    for (int r = 1; r < 4; ++r)
        codes << sheet.cellText(r, 0) + QLatin1Char('=') + sheet.cellText(r, 1);
    // The exported select has no order of its own, so the rows may come in a different sequence;
    // both sides are sorted before they are compared.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("BOLTS=Bolts & screws, \"metric\""), QStringLiteral("MÜLLER=Größe"),
                                  QStringLiteral("NUTS=Nuts")}));
}

TEST_F(ExportWizardTest, DraggedFieldLeadsTheSelectAndTheCsvFile)
{
    open();
    const QString file = QDir(out).filePath(QStringLiteral("categories.csv"));
    walkToFields(wizard->rbCSV, file, QStringLiteral("CATEGORIES"));
    // Only the two texts and the key go out; the key, fourth, is dragged
    // to the top and keeps its tick.
    for (int i : {2, 4, 5, 6, 7})
        toggleField(i);
    // The fields were unticked before the drag, since afterwards the numbers in the loop would
    // mean other rows. SYSUNIQUEID goes from place 3 to 0, and its tick has to go with it.
    dragField(3, 0);
    EXPECT_EQ(fields().mid(0, 4), (QStringList{QStringLiteral("SYSUNIQUEID"), QStringLiteral("CATEGORY"),
                                               QStringLiteral("CATEGORYDESCRIPTION"), QStringLiteral("CATEGORYIMAGE")}));
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("SYSUNIQUEID"), QStringLiteral("CATEGORY"),
                                     QStringLiteral("CATEGORYDESCRIPTION")}));
    next();
    // The order of the list becomes the order of the columns, and CATEGORYIMAGE, unticked, is left
    // out.
    EXPECT_EQ(wizard->exportSql(), QStringLiteral("SELECT SYSUNIQUEID,CATEGORY,CATEGORYDESCRIPTION from CATEGORIES"));
    next();
    EXPECT_EQ(summary(QStringLiteral("File Type")), QStringLiteral("CSV"));
    EXPECT_EQ(summary(QStringLiteral("Record Separator")), QStringLiteral("CRLF"));
    EXPECT_EQ(summary(QStringLiteral("Text Qualifier")), QStringLiteral("\""));
    EXPECT_EQ(summary(QStringLiteral("Leading zeros in date")), QStringLiteral("True"));
    // The twelve settings of a workbook and the two that belong to text files.
    EXPECT_EQ(wizard->SummaryView->rowCount(), 14);
    next();
    EXPECT_FALSE(wizard->isVisible());

    QStringList expected;
    // The expected lines are built from a read of the same columns. The key is a number and stays
    // bare; the texts get quotes, with a quote inside doubled, so "metric" becomes ""metric"".
    db::Query q(dm->IBDatabase, QStringLiteral("select SYSUNIQUEID, CATEGORY, CATEGORYDESCRIPTION from CATEGORIES"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        expected << QStringLiteral("%1,\"%2\",\"%3\"")
                        .arg(q.value(0).toString(), q.value(1).toString(),
                             q.value(2).toString().replace(QStringLiteral("\""), QStringLiteral("\"\"")));
    ASSERT_EQ(expected.size(), 3);
    const QByteArray bytes = fileBytes(file);
    ASSERT_TRUE(bytes.startsWith(kBom));
    // Splitting at CRLF leaves an empty piece after the last record, which the next line takes off
    // and checks.
    QStringList lines = QString::fromUtf8(bytes.mid(kBom.size())).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // the last record ends too
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("SYSUNIQUEID,CATEGORY,CATEGORYDESCRIPTION"));
    // Neither select asks for an order, so the lines are compared as sorted lists. The titles were
    // taken off before, as sorting would mix them in.
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
}

TEST_F(ExportWizardTest, BackToTheTablePageAsksBeforeClearingTheFields)
{
    open();
    walkToFields(wizard->rbCSV, QDir(out).filePath(QStringLiteral("x.csv")), QStringLiteral("CATEGORIES"));
    // One tick and the order are changed, so that both would show if the answer No lost the user's
    // work.
    toggleField(1);
    dragField(3, 0);
    const QStringList order = fields();
    const QStringList ticks = ticked();

    // Answers No where it is offered and OK to other messages, which have no such button and would
    // otherwise wait.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return (r.buttons & ui::BtnNo) ? ui::mrNo : ui::mrOk; });
    back();
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().constLast().text,
              QStringLiteral("Moving back will clear field selections, are you sure you wish to go back?"));
    EXPECT_EQ(ui::shownMessages().constLast().buttons, ui::BtnYes | ui::BtnNo);
    // Asking must come before clearing: after a No the page, the order and the ticks are as they
    // were.
    EXPECT_EQ(fields(), order);
    EXPECT_EQ(ticked(), ticks);

    // Stays in force to the end of the test, so the second step back, from the other table, goes
    // through as well.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return (r.buttons & ui::BtnYes) ? ui::mrYes : ui::mrOk; });
    back();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgTable);
    // Another table lists its own columns; the first one again lists
    // every column ticked in the table's order.
    pickTable(QStringLiteral("ANALYSISGROUPS"));
    next();
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    EXPECT_EQ(fields().mid(0, 2), (QStringList{QStringLiteral("ANALYSISGROUP"), QStringLiteral("GROUPDESCRIPTION")}));
    back();
    pickTable(QStringLiteral("CATEGORIES"));
    next();
    // The dragged order and the removed tick are gone, though it is the same table as at first:
    // the list is built anew on coming to the page.
    EXPECT_EQ(fields(), kCategoryColumns);
    EXPECT_EQ(ticked(), kCategoryColumns);

    // One field: no comma in the statement.
    for (int i = 1; i < kCategoryColumns.size(); ++i)
        toggleField(i);
    next();
    // With one field left the statement has no comma, neither before nor after the name.
    EXPECT_EQ(wizard->exportSql(), QStringLiteral("SELECT CATEGORY from CATEGORIES"));
}

TEST_F(ExportWizardTest, AnotherFileTypeEmptiesTheFileBox)
{
    open();
    click(wizard->rbCSV);
    next();
    EXPECT_TRUE(wizard->cbxRecSeparator->isVisible());
    EXPECT_EQ(wizard->cbxRecSeparator->currentText(), QStringLiteral("CRLF"));
    EXPECT_EQ(wizard->cbxTextQual->currentText(), QStringLiteral("\""));
    // Nothing is exported in this test, so the file is just a text in the box.
    QTest::keyClicks(wizard->edtFileName, QStringLiteral("/tmp/book.csv"));
    back();
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    click(wizard->rbXLS);
    EXPECT_EQ(wizard->FileType(), TfrmExportWizard::ftXLS);
    next();
    // The name was typed for a CSV file; kept, it would give a workbook the wrong ending.
    EXPECT_EQ(wizard->edtFileName->text(), QString());
    EXPECT_FALSE(wizard->cbxTextQual->isVisible());
}

TEST_F(ExportWizardTest, BrowsingOffersTheFileTypesFilterAndTakesTheChosenFile)
{
    struct Case {
        // The number of the type as the presets take it: 0 for CSV, 1 for XLS and 2 for XLSX.
        int type;
        QStringList filters;
        const char *suffix;
    };
    const Case cases[] = {
        {0, {QStringLiteral("Comma Separated File (*.csv)"), QStringLiteral("All Files (*)")}, "csv"},
        {1, {QStringLiteral("Excel Spreadsheet (*.XLS *.xls)"), QStringLiteral("All Files (*)")}, "xls"},
        {2, {QStringLiteral("Excel Spreadsheet (*.XLSX *.xlsx)"), QStringLiteral("All Files (*)")}, "xlsx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suffix);
        ExportWizardPresets presets;
        presets.FileType = c.type;
        open(presets);
        // With the type given in advance the wizard starts on the file page.
        ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgOptions);
        const QString chosen = QDir(out).filePath(QStringLiteral("chosen.") + QLatin1String(c.suffix));
        bool asked = false;
        // The key press below does not return while the file dialog is open, so the dialog has to
        // be handled from a timer. It looks every 20 ms until the dialog is visible.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!wizard->SaveDialog->isVisible())
                return;
            // Stopped first, so the steps below are not run a second time by the next tick.
            poll.stop();
            asked = true;
            EXPECT_EQ(wizard->SaveDialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(wizard->SaveDialog->nameFilters(), c.filters);
            EXPECT_EQ(wizard->SaveDialog->defaultSuffix(), QLatin1String(c.suffix));
            // The dialog must still ask before an existing file is overwritten.
            EXPECT_FALSE(wizard->SaveDialog->testOption(QFileDialog::DontConfirmOverwrite));
            // The input line inside Qt's own file dialog, found by its object name. The pointer is
            // null if the dialog has no such child.
            auto *name = wizard->SaveDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(chosen);
            // Closed as OK without the dialog's own check of the typed name,
            // which waits for its folder model.
            static_cast<QDialog *>(wizard->SaveDialog)->done(QDialog::Accepted);
        });
        poll.start();
        // F3 in the file box opens the browser, as its button does.
        wizard->edtFileName->setFocus();
        QTest::keyClick(wizard->edtFileName, Qt::Key_F3);
        QApplication::processEvents();
        // The checks in the timer's function run just if the dialog appeared. Without this one a
        // dialog that did not open would leave them out unnoticed.
        EXPECT_TRUE(asked);
        EXPECT_EQ(wizard->edtFileName->text(), chosen);
        // Each case needs a wizard with presets of its own, so this one is gone before the next is
        // made.
        wizard.reset();
    }
}

TEST_F(ExportWizardTest, PresetFileAndHandedDatasetSkipTypeAndTablePages)
{
    auto rows = sampleRows();
    const QString file = QDir(out).filePath(QStringLiteral("preset.xls"));
    ExportWizardPresets presets;
    presets.DataSet = rows.get();
    presets.ShowTablePage = false;
    presets.FileType = 1;
    presets.FileName = file;
    open(presets);
    EXPECT_EQ(wizard->activePage(), TfrmExportWizard::pgOptions);
    // The type page is skipped, so there is no page before this one.
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    // The caller has fixed the file; it is shown but cannot be changed.
    EXPECT_FALSE(wizard->edtFileName->isEnabled());
    EXPECT_EQ(wizard->edtFileName->text(), file);
    EXPECT_TRUE(wizard->rbXLS->isChecked());
    next();
    // The dataset's own fields, there being no table.
    ASSERT_EQ(wizard->activePage(), TfrmExportWizard::pgFields);
    EXPECT_EQ(fields(), (QStringList{"CODE", "QTY", "PRICE", "WHEN", "STAMP", "FLAG", "NOTE"}));
    EXPECT_TRUE(wizard->btnBack->isEnabled());
    // Swaps the first two fields: QTY goes up to place 0 and CODE to 1. The loop then unticks the
    // rest, so two columns are exported.
    dragField(1, 0);
    for (int i : {2, 3, 4, 5, 6})
        toggleField(i);
    next();
    // The first step leads to the formats, this one to the summary.
    next();
    EXPECT_EQ(summary(QStringLiteral("File Type")), QStringLiteral("XLS"));
    EXPECT_EQ(wizard->SummaryView->rowCount(), 12);
    next();
    EXPECT_FALSE(wizard->isVisible());
    report::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(file, &error)) << error.toStdString();
    EXPECT_EQ(book.sheet(0).cellText(0, 0), QStringLiteral("QTY"));
    EXPECT_EQ(book.sheet(0).cellText(0, 1), QStringLiteral("CODE"));
    // Row 0 has the titles, so rows 1 and 2 are the two of sampleRows, with CODE now in the second
    // column.
    EXPECT_EQ(book.sheet(0).cellText(1, 1), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(book.sheet(0).cellText(2, 1), QStringLiteral("Müller"));
}

TEST_F(ExportWizardTest, MenuWizardReportsAFileThatCannotBeWrittenAndCloses)
{
    ui::TAction *action = dm->MainActions->find(QStringLiteral("acDataExporting"));
    ASSERT_NE(action, nullptr);
    // The folder does not exist. The wizard takes the name as typed, and the failure comes when
    // the export is executed.
    const QString file = QDir(out).filePath(QStringLiteral("no-such-folder/out.csv"));
    // An assertion that fails inside the function below ends just that function. This flag tells
    // the test whether the walk got as far as Execute.
    bool walked = false;
    // Arranged before the action runs, because the action does not return until the wizard has
    // closed.
    whenModal([&](QWidget *modal) {
        auto *w = qobject_cast<TfrmExportWizard *>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->activePage(), TfrmExportWizard::pgType);
        // Asked again while it is open, the open wizard is only brought to
        // the front.
        customscreens::ShowExportWizard(nullptr, true, true, -1, QString(), -1, -1);
        // The wizards are counted among the top-level windows, so a second one would show even if
        // it were hidden behind the first.
        int wizards = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            wizards += qobject_cast<TfrmExportWizard *>(top) != nullptr;
        EXPECT_EQ(wizards, 1);
        click(w->btnNext);
        QTest::keyClicks(w->edtFileName, file);
        click(w->btnNext);
        const QList<QListWidgetItem *> found = w->ListTables->findItems(QStringLiteral("CATEGORIES"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // A double click on the table goes straight to the fields.
        w->ListTables->scrollToItem(found.first());
        const QPoint at = w->ListTables->visualItemRect(found.first()).center();
        QTest::mouseClick(w->ListTables->viewport(), Qt::LeftButton, {}, at);
        // The single click before it selects the table; the double click then does what Next would
        // do.
        QTest::mouseDClick(w->ListTables->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(w->activePage(), TfrmExportWizard::pgFields);
        click(w->btnNext);
        click(w->btnNext);
        // Two steps from the fields lead to the summary. The test stops here if the button is not
        // yet Execute, as the next click would just turn a page.
        ASSERT_EQ(w->btnNext->text(), QStringLiteral("Execute"));
        // Set before the last click, since that click runs the export and closes the wizard.
        walked = true;
        click(w->btnNext);
    });
    EXPECT_TRUE(action->execute());
    EXPECT_TRUE(walked);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    const ui::MessageRequest &shown = ui::shownMessages().constLast();
    EXPECT_EQ(shown.kind, ui::MsgKind::Error);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("could not be written"))) << shown.text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The wizard closes although the export failed; the error message is what tells the user.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
