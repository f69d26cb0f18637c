// "Data Spreadsheet": a saved query or the query builder's statement (its
// criteria asked for first) or a whole table loaded into the sheet, Esc
// during a long load, New and Save with their questions and dialogs, and
// the files written read back.
#include "reportingtest.h"

#include "common/frmqrylookup.h"
#include "common/frmsqlbuilder.h"
#include "core/actiondispatch.h"
#include "platform/db/dataset.h"
#include "platform/report/spreadsheet.h"
#include "platform/report/workbook.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/outputs/frmspecificforms.h"
#include "reporting/viewers/frmworksht.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

using namespace reporting;

namespace {

// A condition table's rows as the query builder keeps them.
QByteArray conditionsStream(const QList<QStringList> &Rows)
{
    db::MemTable t;
    common::AddConditionFields(t);
    t.open();
    for (const QStringList &r : Rows) {
        t.append();
        t.fieldByName(QStringLiteral("DisplayName")).setValue(r.value(0));
        t.fieldByName(QStringLiteral("FieldName")).setValue(r.value(1));
        t.fieldByName(QStringLiteral("Operator")).setValue(r.value(2));
        t.fieldByName(QStringLiteral("LookupTable")).setValue(r.value(3));
        t.post();
    }
    return t.saveToBytes();
}

// Three orders: texts with commas and blanks, a decimal total, whole and
// floating numbers and a date.
const QString kSheetOrders = QStringLiteral(
    "select h.ORDERNUMBER, h.CUSTOMER, cast(h.ORDERNUMBER || ', note' as varchar(20)) as NOTE, "
    "cast(iif(h.ORDERNUMBER = 'SO1', 123.45, 10) as numeric(15,2)) as ORDERTOTAL, "
    "iif(h.ORDERNUMBER = 'SO1', cast('' as varchar(5)), cast('x' as varchar(5))) as EMPTYTEXT, "
    "cast(7 as integer) as LINES, cast(0.5 as double precision) as RATE, h.ORDERDATE "
    "from SALESHEADER h order by h.ORDERNUMBER");

} // namespace

class WorksheetTest : public reportingtest::ReportingTest {
protected:
    QTemporaryDir dir;
    TfrmWorkSht *form = nullptr;

    void SetUp() override
    {
        ReportingTest::SetUp();
        RegisterOutputScreens();
        for (const char *row : {"('SO1', 'Quay Cafe', '2026-03-02')", "('SO2', 'Harbour Bar', '2026-03-03')",
                                "('SO3', 'Quay Cafe', '2026-03-04')"})
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) values %1").arg(QLatin1String(row)));
        saveQuery(QStringLiteral("All Orders"), kSheetOrders, {});
        saveQuery(QStringLiteral("Orders of"), kSheetOrders,
                  {{QStringLiteral("Customer"), QStringLiteral("h.CUSTOMER"), QStringLiteral("="), QStringLiteral("2001")}});
        saveQuery(QStringLiteral("Nothing"), QStringLiteral("select ORDERNUMBER from SALESHEADER where 1 = 0"), {});
        saveQuery(QStringLiteral("Broken"), QStringLiteral("select NOSUCHCOLUMN from SALESHEADER"), {});
        ASSERT_TRUE(core::ExecuteActionByName(QStringLiteral("acSpreadsheet")));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmWorkSht *>(w))
                form = f;
        ASSERT_TRUE(form);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (form)
            form->close();
        QApplication::processEvents();
        ReportingTest::TearDown();
    }

    void saveQuery(const QString &Name, const QString &Sql, const QList<QStringList> &Conditions) const
    {
        exec(QStringLiteral("insert into QUERYMASTER (QUERYNAME, QUERYTEXT, QUERYCONDITIONS) values (:N, :T, :C)"),
             {{QStringLiteral("N"), Name},
              {QStringLiteral("T"), Sql},
              {QStringLiteral("C"), Conditions.isEmpty() ? QVariant() : QVariant(conditionsStream(Conditions))}});
    }

    // The saved query of that name picked in "Select an SQL Query".
    void pick(const QString &Name)
    {
        whenModal([this, Name](QDialog *) {
            common::TfrmqryLookup *f = common::frmqryLookup();
            ASSERT_NE(f, nullptr);
            lookupTitle = f->windowTitle();
            const int at = int(f->DBView->columns().indexOf(f->DBView->columnByFieldName(QStringLiteral("QUERYNAME"))));
            for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
                if (f->DBView->dataModel()->text(row, at) == Name)
                    f->DBView->setFocusedRow(row);
            f->btnClose->click();
        });
    }

    // The criteria form answered with the text in its first row, or
    // cancelled for a null text.
    void answerCriteria(const QString &Text)
    {
        whenModal([this, Text](QDialog *d) {
            auto *f = qobject_cast<TfrmParam *>(d);
            ASSERT_TRUE(f);
            ++criteriaForms;
            for (ui::TVerticalGridRow *row : f->pCardView->rows())
                criteriaRows << row->caption();
            if (Text.isNull()) {
                f->btnCancel->click();
                return;
            }
            reportingtest::TypeFirstCriterionAndOk(f, Text);
        });
    }

    // The next save dialog: counted, answered with the file or cancelled.
    void answerSave(const QString &Path)
    {
        whenModal([this, Path](QDialog *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            ASSERT_TRUE(f);
            ++saveDialogs;
            saveSuffix = f->defaultSuffix();
            if (Path.isEmpty()) {
                f->reject();
                return;
            }
            // The folder opened and the name typed over the proposal, as a
            // user does: a path only put into the box may leave the file the
            // dialog proposed chosen.
            auto *name = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            f->setDirectory(QFileInfo(Path).absolutePath());
            name->clear();
            QTest::keyClicks(name, QFileInfo(Path).fileName());
            EXPECT_EQ(f->selectedFiles(), QStringList{Path});
            QMetaObject::invokeMethod(f, "accept");
        });
    }

    const report::WorkbookSheet &sheet() const { return form->cxSpreadBook->workbook().sheet(form->cxSpreadBook->activeSheet()); }

    // Criteria: the answer to the criteria form that follows the pick.
    void runSaved(const QString &Name, const std::optional<QString> &Criteria = std::nullopt)
    {
        pick(Name);
        if (Criteria)
            answerCriteria(*Criteria);
        form->mnuRunQuery->trigger();
        QApplication::processEvents();
    }

    QString lookupTitle;
    int criteriaForms = 0;
    QStringList criteriaRows;
    int saveDialogs = 0;
    QString saveSuffix;
};

// A saved query without conditions runs at once; each column's cells by
// the field's kind; the sheet is marked changed and can be saved.
TEST_F(WorksheetTest, ASavedQueryFillsTheSheetByKind)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Data Spreadsheet"));
    EXPECT_EQ(form->minimumSize(), QSize(782, 550));
    EXPECT_FALSE(form->actSaveSpeadSheet->isEnabled());
    runSaved(QStringLiteral("All Orders"));
    EXPECT_EQ(lookupTitle, QStringLiteral("Select an SQL Query"));
    EXPECT_EQ(criteriaForms, 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spreadsheet"));
    EXPECT_EQ(form->RecordCount, 3);
    const report::WorkbookSheet &s = sheet();
    EXPECT_EQ(s.rowCount(), 4);
    const QStringList names{QStringLiteral("ORDERNUMBER"), QStringLiteral("CUSTOMER"), QStringLiteral("NOTE"),
                            QStringLiteral("ORDERTOTAL"), QStringLiteral("EMPTYTEXT"), QStringLiteral("LINES"),
                            QStringLiteral("RATE"), QStringLiteral("ORDERDATE")};
    for (int c = 0; c < names.size(); ++c)
        EXPECT_EQ(s.cellText(0, c), names[c]);
    EXPECT_EQ(s.cellText(1, 2), QStringLiteral("SO1, note")); // commas kept
    ASSERT_TRUE(s.cell(1, 3));
    EXPECT_EQ(s.cell(1, 3)->kind, report::CellKind::Number);
    EXPECT_EQ(s.cell(1, 3)->number, 123.45);
    EXPECT_EQ(s.cell(1, 4), nullptr); // an empty text makes no cell
    EXPECT_EQ(s.cellText(2, 4), QStringLiteral("x"));
    EXPECT_EQ(s.cell(1, 5)->kind, report::CellKind::Number);
    EXPECT_EQ(s.cell(1, 6)->kind, report::CellKind::Number);
    EXPECT_EQ(s.cell(1, 7)->kind, report::CellKind::DateTime);
    EXPECT_EQ(s.cellText(1, 7), QStringLiteral("02/03/2026"));
    // The amounts add up in a formula.
    form->cxSpreadBook->enterCell(1, 8, QStringLiteral("=D2*2"));
    EXPECT_EQ(form->cxSpreadBook->displayText(1, 8), QStringLiteral("246.9"));
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(form->actSaveSpeadSheet->isEnabled());
    EXPECT_TRUE(form->FileName.isEmpty());
}

TEST_F(WorksheetTest, ConditionsAreAskedForAndFilterTheRows)
{
    db::MemTable t;
    t.loadFromBytes(conditionsStream({{QStringLiteral("Customer"), QStringLiteral("CUSTOMER"), QStringLiteral("="), QStringLiteral("2001")},
                                      {QStringLiteral("From"), QStringLiteral("ORDERDATE"), QStringLiteral(">="), QString()}}));
    QStringList lines{QStringLiteral("left over")};
    common::ConditionsTableToLines(t, lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Customer;CUSTOMER=:par0;2001"), QStringLiteral("From;ORDERDATE>=:par1;")}));

    runSaved(QStringLiteral("Orders of"), QStringLiteral("Quay Cafe"));
    EXPECT_EQ(criteriaForms, 1);
    EXPECT_EQ(criteriaRows, QStringList{QStringLiteral("Customer")});
    EXPECT_EQ(sheet().rowCount(), 3);
    EXPECT_EQ(sheet().cellText(1, 0), QStringLiteral("SO1"));
    EXPECT_EQ(sheet().cellText(2, 0), QStringLiteral("SO3"));

    // A value that tries to widen the statement is only a value.
    runSaved(QStringLiteral("Orders of"), QStringLiteral("X' or '1'='1"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The query returned no records.")});
    EXPECT_EQ(sheet().rowCount(), 0);

    // Cancelled: the sheet stays empty, nothing is said.
    ui::clearShownMessages();
    runSaved(QStringLiteral("All Orders"));
    ASSERT_EQ(sheet().rowCount(), 4);
    runSaved(QStringLiteral("Orders of"), QString());
    EXPECT_EQ(criteriaForms, 3);
    EXPECT_EQ(sheet().rowCount(), 0);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(WorksheetTest, AnEmptyResultOrABadStatementLeavesTheSheetEmpty)
{
    struct Case {
        const char *query;
        const char *message;
    } cases[] = {
        {"Nothing", "The query returned no records."},
        {"Broken", "Sorry - This is not a valid SQL statement."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        runSaved(QStringLiteral("All Orders"));
        ASSERT_EQ(sheet().rowCount(), 4);
        ui::clearShownMessages();
        runSaved(QString::fromUtf8(c.query));
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(sheet().rowCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WorksheetTest, TheQueryBuildersStatementRunsAndLeavingItEmptiesTheSheet)
{
    whenModal([](QDialog *d) {
        auto *b = qobject_cast<common::TfrmSqlBuilder *>(d);
        ASSERT_TRUE(b);
        b->memSQL->setPlainText(QStringLiteral("select ORDERNUMBER, CUSTOMER from SALESHEADER where CUSTOMER = 'Harbour Bar'"));
        b->btnRun->click();
    });
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); }); // not saved as a query
    form->mnuQueryBuilder->trigger();
    QApplication::processEvents();
    EXPECT_EQ(sheet().rowCount(), 2);
    EXPECT_EQ(sheet().cellText(1, 1), QStringLiteral("Harbour Bar"));

    // Opened on the last statement and left without running.
    QString shown;
    whenModal([&](QDialog *d) {
        auto *b = qobject_cast<common::TfrmSqlBuilder *>(d);
        ASSERT_TRUE(b);
        shown = b->memSQL->toPlainText();
        b->btnCancel->click();
    });
    form->mnuQueryBuilder->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown.contains(QStringLiteral("Harbour Bar")));
    EXPECT_EQ(sheet().rowCount(), 0);
}

TEST_F(WorksheetTest, EscStopsALongLoadKeepingTheRowsLoaded)
{
    saveQuery(QStringLiteral("Long"),
              QStringLiteral("select first 100000 a.RDB$FIELD_NAME as F from RDB$RELATION_FIELDS a cross join RDB$RELATION_FIELDS b"),
              {});
    QStringList captions;
    QObject::connect(form, &QWidget::windowTitleChanged, form, [&](const QString &Title) {
        if (captions.size() < 3)
            captions << Title;
        // Pressed once the 500th row is in.
        if (Title == QLatin1String("Spreadsheet Records = 501 Press ESC key to stop"))
            QCoreApplication::postEvent(form->cxSpreadBook->view(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    runSaved(QStringLiteral("Long"));
    EXPECT_EQ(captions.value(0), QStringLiteral("Spreadsheet Records = 1 Press ESC key to stop"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spreadsheet"));
    EXPECT_EQ(form->RecordCount, 500);
    EXPECT_EQ(sheet().rowCount(), 501);
    EXPECT_TRUE(form->actSaveSpeadSheet->isEnabled());
}

// Saving: the dialog (default "xls") when no name is remembered, a load
// forgets the name; a cancelled dialog keeps the sheet marked changed, so
// New still asks.
TEST_F(WorksheetTest, SavingAsksForANameAfterEachLoad)
{
    runSaved(QStringLiteral("All Orders"));
    const QString a = dir.filePath(QStringLiteral("a.xlsx"));
    answerSave(a);
    form->actSaveSpeadSheet->trigger();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(saveSuffix, QStringLiteral("xls"));
    EXPECT_EQ(form->FileName, a);
    EXPECT_FALSE(form->actSaveSpeadSheet->isEnabled());
    report::Workbook read;
    QString error;
    ASSERT_TRUE(read.load(a, &error)) << error.toStdString();
    EXPECT_EQ(read.sheet(0).cellText(1, 2), QStringLiteral("SO1, note"));
    EXPECT_EQ(read.sheet(0).cell(1, 3)->kind, report::CellKind::Number);
    EXPECT_EQ(read.sheet(0).cell(1, 3)->number, 123.45);

    // A typed change enables saving again; the name is remembered.
    form->cxSpreadBook->enterCell(5, 0, QStringLiteral("typed"));
    EXPECT_TRUE(form->actSaveSpeadSheet->isEnabled());
    form->actSaveSpeadSheet->trigger();
    EXPECT_EQ(saveDialogs, 1);
    ASSERT_TRUE(read.load(a, &error));
    EXPECT_EQ(read.sheet(0).cellText(5, 0), QStringLiteral("typed"));

    // Loaded again: the name is forgotten and the dialog asks.
    runSaved(QStringLiteral("All Orders"));
    answerSave(QString());
    form->actSaveSpeadSheet->trigger();
    EXPECT_EQ(saveDialogs, 2);
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(form->actSaveSpeadSheet->isEnabled());

    QStringList asked;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrNo);
    });
    form->actNew->trigger();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save this spreadsheet?")});
    EXPECT_EQ(sheet().rowCount(), 0);
    EXPECT_EQ(form->cxSpreadBook->sheetCount(), 1);
}

// "View Table" lists the database's own tables after an empty entry; the
// table chosen loads once the menu has closed.
TEST_F(WorksheetTest, ATableChosenInViewTableLoads)
{
    form->mnuDataPopup();
    ASSERT_GT(form->mnuViewATable->count(), 1);
    EXPECT_EQ(form->mnuViewATable->itemText(0), QString());
    EXPECT_EQ(form->mnuViewATable->currentIndex(), 0);
    EXPECT_EQ(form->mnuViewATable->findText(QStringLiteral("RDB$RELATIONS")), -1);
    form->mnuViewATable->setCurrentIndex(form->mnuViewATable->findText(QStringLiteral("SALESHEADER")));
    EXPECT_EQ(form->ViewTableName, QStringLiteral("SALESHEADER"));
    form->mnuDataCloseUp();
    EXPECT_TRUE(form->ViewTimer->isActive());
    EXPECT_EQ(form->ViewTimer->interval(), 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet().rowCount() == 4; }, 3000));
    EXPECT_FALSE(form->ViewTimer->isActive());
    const int column = [&] {
        for (int c = 0; c < sheet().columnCount(); ++c)
            if (sheet().cellText(0, c) == QLatin1String("CUSTOMER"))
                return c;
        return -1;
    }();
    ASSERT_GE(column, 0);
    EXPECT_EQ(sheet().cellText(2, column), QStringLiteral("Harbour Bar"));

    // Opened and closed again without choosing: nothing loads.
    form->mnuDataPopup();
    form->mnuDataCloseUp();
    QTest::qWait(700);
    EXPECT_EQ(sheet().rowCount(), 4);
}

// The Options menu sets how the sheet shows; Undo and Redo step through
// the user's changes; a file opened is remembered for Save.
TEST_F(WorksheetTest, OptionsUndoRedoAndOpeningAFile)
{
    report::TSpreadSheet *book = form->cxSpreadBook;
    EXPECT_TRUE(form->actShowgrid->isChecked());
    EXPECT_TRUE(form->actShowheaders->isChecked());
    EXPECT_FALSE(form->actShowformulas->isChecked());
    form->actShowgrid->trigger();
    EXPECT_FALSE(book->view()->showGrid());
    form->actShowheaders->trigger();
    EXPECT_FALSE(book->view()->horizontalHeader()->isVisible());
    form->actShowheaders->trigger();
    EXPECT_TRUE(book->view()->horizontalHeader()->isVisible());

    book->enterCell(0, 0, QStringLiteral("5"));
    book->enterCell(0, 1, QStringLiteral("=A1*2"));
    form->actShowformulas->trigger();
    EXPECT_EQ(book->displayText(0, 1), QStringLiteral("=A1*2"));
    form->actR1C1Referencestyle->trigger();
    EXPECT_EQ(book->displayText(0, 1), QStringLiteral("=RC[-1]*2"));
    EXPECT_EQ(book->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("2"));
    form->actShowformulas->trigger();
    EXPECT_EQ(book->displayText(0, 1), QStringLiteral("10"));

    form->actUndo->trigger();
    EXPECT_EQ(book->displayText(0, 1), QString());
    form->actRedo->trigger();
    EXPECT_EQ(book->displayText(0, 1), QStringLiteral("10"));

    // Opened: its cells, its name remembered, nothing to save yet.
    report::Workbook file;
    file.sheet(0).setCellText(0, 0, QStringLiteral("from a file"));
    const QString path = dir.filePath(QStringLiteral("in.xls"));
    ASSERT_TRUE(file.save(path, nullptr));
    whenModal([path](QDialog *d) {
        auto *f = qobject_cast<QFileDialog *>(d);
        ASSERT_TRUE(f);
        auto *name = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        f->setDirectory(QFileInfo(path).absolutePath());
        name->clear();
        QTest::keyClicks(name, QFileInfo(path).fileName());
        QMetaObject::invokeMethod(f, "accept");
    });
    form->actOpenSpreadSheet->trigger();
    EXPECT_EQ(book->displayText(0, 0), QStringLiteral("from a file"));
    EXPECT_EQ(form->FileName, path);
    EXPECT_FALSE(form->actSaveSpeadSheet->isEnabled());
    book->enterCell(1, 0, QStringLiteral("added"));
    form->actSaveSpeadSheet->trigger(); // to the file opened, no dialog
    ASSERT_TRUE(file.load(path, nullptr));
    EXPECT_EQ(file.sheet(0).cellText(1, 0), QStringLiteral("added"));
}
