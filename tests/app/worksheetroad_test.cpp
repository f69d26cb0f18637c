// The data spreadsheet's road through the real windows at 1366x768:
// General → "Data Spreadsheet" → Data → "Run Query" → the demo's saved
// query "Open Orders" → its criteria (a customer typed) → the sheet of that
// customer's open orders → "&Save SpreadSheet" as an ".xlsx", read back.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "platform/report/spreadsheet.h"
#include "platform/report/workbook.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/viewers/frmworksht.h"

#include <QFileDialog>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

namespace {

using reporting::TfrmWorkSht;

// Drives the spreadsheet window from the menu to a saved file, using the same clicks and keys as a
// user. The expected customer and number of orders come from the database first, so the test holds
// no figures of the demo's own. Handlers for the modal dialogs are registered before the action
// that raises them, because the test's own code cannot go on until those dialogs close. The filled
// sheet is checked in memory, then saved and loaded into a fresh workbook.
class WorksheetRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
    }
};

TEST_F(WorksheetRoadTest, AnOpenOrdersQueryIntoTheSheetAndSavedAsXlsx)
{
    // The customer of the lowest-numbered open order is taken, which ensures that the criteria
    // typed later match at least one row.
    const QString customer =
        rows(QStringLiteral("select first 1 CUSTOMER from SALESHEADER where ORDERSTATUS = 'Open' order by ORDERNUMBER")).trimmed();
    ASSERT_FALSE(customer.isEmpty()) << "the demo has no open order";
    // The same two conditions as the expected sheet, with the customer bound as a parameter, so a
    // quote in the name does no harm to the statement.
    const int orders =
        rows(QStringLiteral("select count(*) from SALESHEADER where ORDERSTATUS = 'Open' and CUSTOMER = :C"),
             {{QStringLiteral("C"), customer}})
            .toInt();

    TfrmWorkSht *form = openFromMenu<TfrmWorkSht>(main->GeneralMenu, QStringLiteral("acSpreadsheet"),
                                                  QStringLiteral("Data Spreadsheet"));
    ASSERT_TRUE(form);
    // A sheet is wider than any screen: only it scrolls sideways.
    fitsTheScreen(form, {QStringLiteral("SheetView")});
    picture(form, QStringLiteral("worksheet-1-opened"));

    // This only registers the handler. It runs when the dialog of that title comes up, during the
    // trigger of "Run Query" further down.
    onDialog(QStringLiteral("Select an SQL Query"), [](QWidget *) {
        common::TfrmqryLookup *f = common::frmqryLookup();
        ASSERT_NE(f, nullptr);
        fitsTheScreen(f);
        // The grid column's position serves as the column number in the data model, so the name is
        // found wherever the query puts it.
        const int at = int(f->DBView->columns().indexOf(f->DBView->columnByFieldName(QStringLiteral("QUERYNAME"))));
        bool found = false;
        for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
            if (f->DBView->dataModel()->text(row, at) == QLatin1String("Open Orders")) {
                f->DBView->setFocusedRow(row);
                found = true;
            }
        // An ASSERT inside a lambda leaves only the lambda, not the test. The test body therefore
        // checks separately that the dialogs were seen.
        ASSERT_TRUE(found) << "no saved query \"Open Orders\"";
        picture(f, QStringLiteral("worksheet-2-saved-queries"));
        // The focused row is the choice that this button carries back, so the focus must be set
        // before the click.
        QTest::mouseClick(f->btnClose, Qt::LeftButton);
    });
    onDialog(QStringLiteral("Selection Criteria"), [customer](QWidget *w) {
        auto *f = qobject_cast<reporting::TfrmParam *>(w);
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        ui::TDBVerticalGrid *grid = f->pCardView;
        // The saved query has one criterion, so row 0 below is the customer row.
        ASSERT_EQ(grid->rows().size(), 1);
        EXPECT_EQ(grid->rows().first()->caption(), QStringLiteral("Customer"));
        const QModelIndex at = grid->model()->index(0, 0);
        grid->setFocus();
        grid->setCurrentIndex(at);
        grid->edit(at);
        // The cell has an editor widget only while it is being edited, so it is looked up after
        // edit() and tested for null.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(at));
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, customer);
        // Return ends the editing, and the events are settled before OK is clicked, so that the
        // typed text has reached the grid.
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        picture(f, QStringLiteral("worksheet-3-criteria"));
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
    });
    QAction *runQuery = nullptr;
    for (QAction *a : form->mnuData->actions())
        if (a->text() == QLatin1String("Run Query"))
            runQuery = a;
    ASSERT_TRUE(runQuery);
    EXPECT_EQ(runQuery->shortcut(), QKeySequence(Qt::Key_F9));
    // Messages are compared from this mark on, so earlier ones do not count against the query.
    const int mark = messageMark();
    ROAD_STEP(runQuery->trigger());
    settle();
    EXPECT_TRUE(dialogSeen[QStringLiteral("Select an SQL Query")]);
    EXPECT_TRUE(dialogSeen[QStringLiteral("Selection Criteria")]);
    EXPECT_EQ(messagesSince(mark), QStringList());

    // A reference into the form's live workbook, not a copy. The form has to stay open while it is
    // used.
    const report::WorkbookSheet &sheet = form->cxSpreadBook->workbook().sheet(0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spreadsheet"));
    EXPECT_EQ(sheet.cellText(0, 0), QStringLiteral("ORDERNUMBER"));
    EXPECT_EQ(sheet.cellText(0, 4), QStringLiteral("ORDERTOTAL"));
    // Row 0 holds the field names, so 3 orders make 4 rows and the data runs from row 1 to row 3.
    ASSERT_EQ(sheet.rowCount(), orders + 1);
    for (int r = 1; r <= orders; ++r)
        EXPECT_EQ(sheet.cellText(r, 1), customer);
    ASSERT_TRUE(sheet.cell(1, 4));
    // The total must arrive as a number and not as text that looks like one. The same is asked of
    // the saved file below.
    EXPECT_EQ(sheet.cell(1, 4)->kind, report::CellKind::Number);
    fitsTheScreen(form, {QStringLiteral("SheetView")});
    // The whole tool bar shows, and the columns are as wide as the names.
    for (QAction *a : form->ToolBar->actions()) {
        if (!a->isSeparator()) {
            // A tool bar that is too narrow hides the widgets that do not fit, so visibility is
            // the test of whether the bar is wide enough.
            EXPECT_TRUE(form->ToolBar->widgetForAction(a) && form->ToolBar->widgetForAction(a)->isVisible())
                << a->objectName().toStdString() << " is cut off the tool bar";
        }
    }
    const QTableView *view = form->cxSpreadBook->view();
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(QStringLiteral("ORDERNUMBER")));
    picture(form, QStringLiteral("worksheet-4-loaded"));

    // Saved through the dialog as an ".xlsx".
    const QString path = testsupport::scratchDir() + QStringLiteral("/open-orders.xlsx");
    // A file left by an earlier run would let the load below succeed even if nothing had been
    // saved.
    QFile::remove(path);
    bool asked = false;
    whenModalUp([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                [&asked, path](QWidget *w) {
                    // This is the name field of Qt's own file dialog. If it is not found the
                    // handler returns early, "asked" stays false and the check after the save
                    // fails.
                    auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    if (!name)
                        return;
                    asked = true;
                    picture(w, QStringLiteral("worksheet-5-save"));
                    name->setText(path);
                    // accept() is protected in QFileDialog but public in QDialog. The cast makes
                    // the call possible, and being virtual it still runs the file dialog's
                    // version.
                    static_cast<QDialog *>(w)->accept();
                });
    QAction *save = nullptr;
    for (QAction *a : form->mnuFile->actions())
        if (a->text() == QLatin1String("&Save SpreadSheet"))
            save = a;
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->isEnabled());
    ROAD_STEP(save->trigger());
    settle();
    EXPECT_TRUE(asked);
    // The action was enabled with an unsaved sheet and goes grey once the sheet is stored.
    EXPECT_FALSE(save->isEnabled());
    report::Workbook read;
    QString error;
    ASSERT_TRUE(read.load(path, &error)) << error.toStdString();
    EXPECT_EQ(read.sheet(0).rowCount(), orders + 1);
    EXPECT_EQ(read.sheet(0).cellText(1, 1), customer);
    EXPECT_EQ(read.sheet(0).cell(1, 4)->kind, report::CellKind::Number);
    form->close();
    settle();
}

} // namespace
