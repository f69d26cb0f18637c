// The grid pop-up, grid printing and the grid exports as a user meets them
// on a real company: the entries a right click offers by user and view, the
// page set-up kept per user and grid, and the files each export writes
// (read back with xlrd and pdftotext).
#include "common/gridexports.h"
#include "common/lookuptest.h"
#include "core/gridprinting.h"
#include "core/moduleservices.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A scheduler's or pivot grid's rows, offered the way those widgets will.
class StandInTable : public QObject, public ui::TExportableTable {
public:
    // The texts and values of exportRow have to follow the order of these two captions.
    QStringList exportCaptions() const override { return {QStringLiteral("Subject"), QStringLiteral("Start")}; }
    // The returned number is the row count, so exportRow is meant for rows 0 and 1.
    int prepareExportRows() override { return 2; }
    // Row 0 is the call and row 1 the visit. The values are copies of the texts, so they must be
    // filled after them, and both cells of a row are strings rather than a number or a time.
    void exportRow(int row, ui::TExportRow &out) const override
    {
        out.texts = {row ? QStringLiteral("Visit") : QStringLiteral("Call"), QStringLiteral("09:00")};
        out.values = {out.texts[0], out.texts[1]};
    }
};

QString workbookColumn(const QString &path, int column)
{
    // Python prints the repr of every cell in one column of the first sheet, joined by bars. Text
    // therefore shows in quotes and numbers as floats, as in 'AMOUNT'|12.5|3.0|0.0, which lets a
    // test tell a number from a text that looks like one. The path is passed as an argument, not
    // pasted into the script, so its characters need no quoting.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                            "print('|'.join(repr(s.cell_value(r, %1)) for r in range(s.nrows)))").arg(column),
             path});
    p.waitForFinished(30000);
    // Error output is appended so that a failed run shows its reason in the comparison instead of
    // an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
}

class GridOutputsTest : public lookuptest::LookupTest {
protected:
    // The two users are opposites: RHONA may customise lists and has the grid outputs, CLERK may
    // not and has them disabled. PAYROWS belongs to these tests alone and gets its rows in SetUp.
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("CREATE TABLE PAYROWS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, CODE VARCHAR(20), "
                           "PAYORDEPSTYLE VARCHAR(20), AMOUNT CURRENCY_2DEC)"),
            QStringLiteral("insert into USERMASTER (USERNAME, ALLOWLISTCONFIG, DISABLEGRIDOUTPUTS) values ('RHONA', 1, 0)"),
            QStringLiteral("insert into USERMASTER (USERNAME, ALLOWLISTCONFIG, DISABLEGRIDOUTPUTS) values ('CLERK', 0, 1)"),
        };
    }

    // The base set-up comes first because the inserts need the PAYROWS table. The codes are picked
    // for the CSV export: one holds a comma and one a double quote, both of which need quoting.
    // The amounts cover a fraction, a whole number and a zero.
    void SetUp() override
    {
        LookupTest::SetUp();
        exec(QStringLiteral("insert into PAYROWS values (1, 'A', 'Deposit', 12.50)"));
        exec(QStringLiteral("insert into PAYROWS values (2, 'x,y', 'Payment', 3)"));
        exec(QStringLiteral("insert into PAYROWS values (3, 'q\"r', 'Payment', 0)"));
        // Tests start as RHONA and switch the user themselves where they need CLERK.
        core::run().CurrentUserName = QStringLiteral("RHONA");
    }

    // The forms go before the base tear-down, because the datasets they own still use its database
    // and read transaction.
    void TearDown() override
    {
        for (QWidget *w : forms)
            delete w;
        LookupTest::TearDown();
    }

    // A screen with a list grid over PAYROWS (or none of its rows).
    ui::TGridDBTableView *screen(const QString &formName, const QString &caption, int tag = 0,
                                 const QString &condition = QString())
    {
        // The object name and the caption are more than decoration: together with the names of the
        // grid and the view they make up the key under which print settings are kept. The form
        // owns the grid and the dataset, so the returned view lives until TearDown deletes the
        // form.
        auto *form = new QWidget;
        forms << form;
        form->setObjectName(formName);
        form->setWindowTitle(caption);
        auto *grid = new ui::TGrid(QStringLiteral("ListGrid"), form);
        (new QVBoxLayout(form))->addWidget(grid);
        ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView"));
        // The tag decides which extra entries the pop-up offers for this view.
        view->setTag(tag);
        auto *ds = new db::SqlDataSet(dm->IBDatabase, form);
        ds->setTransaction(dm->ReadTransaction);
        // The condition lands between the table name and the order by, so it has to be empty or a
        // complete where clause. A condition such as "where 1=0" gives an open dataset without
        // rows.
        ds->setSelectSql(QStringLiteral("select SYSUNIQUEID, CODE, PAYORDEPSTYLE, AMOUNT from PAYROWS ") + condition
                         + QStringLiteral(" order by SYSUNIQUEID"));
        ds->description = QStringLiteral("GoFirst");
        view->addColumn(QStringLiteral("CODE"), QStringLiteral("CODE"));
        view->addColumn(QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT"));
        // This column is in the dataset but hidden, so an export of the visible columns must leave
        // it out.
        view->addColumn(QStringLiteral("PAYORDEPSTYLE"), QStringLiteral("Style"))->setVisible(false);
        view->setDataSet(ds);
        ds->open();
        form->resize(500, 300);
        form->show();
        return view;
    }

    // The entries a right click on the view's cells shows.
    QStringList menuEntries(ui::TGridDBTableView *view)
    {
        // sendEvent returns once the view has handled the click, and the menu is open by then
        // without blocking, so its entries can be read straight away.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), view->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(view->viewport(), &click);
        QMenu *menu = core::goToMenus().mnuGridOptions;
        EXPECT_TRUE(menu->isVisible());
        // The menu entries act on the component recorded here, so a test can trigger an entry
        // after this call and reach the same view.
        EXPECT_EQ(core::goToMenus().PopupComponent.data(), view);
        QStringList shown;
        for (QAction *a : menu->actions())
            if (a->isVisible())
                shown << a->text();
        // Hidden again, so that the visibility check of the next call is about the next click.
        menu->hide();
        return shown;
    }

    // Prints the view in preview; Answer sees the preview's printer.
    void printPreview(ui::TGridDBTableView *view, std::function<void(QPrinter *)> answer)
    {
        // The answer is registered first because PrintGrid does not return while the preview is
        // open. The preview is closed by rejecting it, and a page set-up changed by the answer is
        // kept all the same, as the landscape check further down shows.
        lookuptest::onNextModal([answer](QWidget *w) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
            ASSERT_NE(preview, nullptr);
            answer(preview->printer());
            preview->reject();
        });
        core::PrintGrid(view, true);
    }

    QList<QWidget *> forms;
};

TEST_F(GridOutputsTest, TheMenuFollowsTheUserAndTheView)
{
    // With this tag a user who may configure lists gets "Customize Fields" besides the two
    // outputs. The comparison also covers the order of the entries.
    ui::TGridDBTableView *list = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"), 10000);
    EXPECT_EQ(menuEntries(list), (QStringList{QStringLiteral("Print Grid"), QStringLiteral("Export Grid"),
                                              QStringLiteral("Customize Fields")}));
    // Sorted, the sort can be cleared; clearing it returns to the list's order.
    list->sortInDatabase(list->columnByFieldName(QStringLiteral("CODE")), Qt::DescendingOrder);
    EXPECT_TRUE(menuEntries(list).contains(QStringLiteral("Clear Sorting")));
    // The entry works on the view that the last right click recorded, so menuEntries must have run
    // before this.
    core::goToMenus().entry(QStringLiteral("ClearSorting1"))->trigger();
    EXPECT_FALSE(menuEntries(list).contains(QStringLiteral("Clear Sorting")));

    // The tag is changed on a view that already exists: the entries are worked out at each
    // opening, not when the view is made.
    list->setTag(11000);
    EXPECT_TRUE(menuEntries(list).contains(QStringLiteral("Customize Detail Order")));
    list->setTag(0);
    EXPECT_FALSE(menuEntries(list).contains(QStringLiteral("Customize Fields")));

    // The tag would offer customising to RHONA, but CLERK lacks that right and has the outputs
    // disabled, so no entry is left. The menu itself still has to open, since menuEntries checks
    // that.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    list->setTag(10000);
    EXPECT_TRUE(menuEntries(list).isEmpty()) << menuEntries(list).join(QLatin1Char('|')).toStdString();
}

TEST_F(GridOutputsTest, GoToEntriesByTagAndRows)
{
    struct Case {
        int tag;
        QString condition;
        QStringList goTo;
    };
    const QString toOrder = QStringLiteral("Go to Order"), toInvoice = QStringLiteral("Go to Invoice");
    // Tag 8004 appears twice to separate the two conditions: without rows it offers nothing to go
    // to, with rows it offers both the order and the invoice. The remaining tags each have their
    // own set.
    const Case cases[] = {
        {8004, QStringLiteral("where 1=0"), {}},
        {8004, QString(), {toOrder, toInvoice}},
        {8001, QString(), {QStringLiteral("Go to Deposit")}},
        {8000, QString(), {toInvoice, QStringLiteral("Display Payment Made")}},
        {8013, QString(), {QStringLiteral("Goto Data Sheet")}},
    };
    for (const Case &c : cases) {
        ui::TGridDBTableView *view = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"), c.tag, c.condition);
        QStringList goTo = menuEntries(view);
        // Printing and exporting are offered in every case, so they are taken out before
        // comparing. Anything else left over, such as an entry for customising, would fail the
        // case.
        goTo.removeAll(QStringLiteral("Print Grid"));
        goTo.removeAll(QStringLiteral("Export Grid"));
        EXPECT_EQ(goTo, c.goTo) << c.tag;
    }

    // Over a memory table neither customisation nor the invoice is offered.
    db::MemTable memory;
    // The table gets one posted row, so the missing invoice entry cannot be put down to an empty
    // dataset as in the first case above.
    memory.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    memory.open();
    memory.insert();
    memory.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("M"));
    memory.post();
    ui::TGridDBTableView *view = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"), 8000);
    view->setDataSet(&memory);
    view->setTag(8000);
    EXPECT_EQ(menuEntries(view), (QStringList{QStringLiteral("Print Grid"), QStringLiteral("Export Grid"),
                                              QStringLiteral("Display Payment Made")}));
    // The memory table ends with this function while the view lives on until TearDown, so the view
    // has to let go of it here.
    view->setDataSet(nullptr);
}

TEST_F(GridOutputsTest, PrintSettingsAreKeptPerUserAndScreen)
{
    ui::TGridDBTableView *open = screen(QStringLiteral("frmInquiry"), QStringLiteral("Open Orders"));
    // The first preview starts from the default page, portrait A4, and turns it to landscape. The
    // next one reads the orientation back.
    printPreview(open, [](QPrinter *p) {
        EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(p->pageLayout().pageSize().id(), QPageSize::A4);
        p->setPageOrientation(QPageLayout::Landscape);
    });
    // It starts as portrait so that a preview which never ran would fail the landscape check.
    QPageLayout::Orientation second = QPageLayout::Portrait;
    printPreview(open, [&](QPrinter *p) { second = p->pageLayout().orientation(); });
    EXPECT_EQ(second, QPageLayout::Landscape);

    // Another screen caption keeps its own row; another user his own page.
    printPreview(screen(QStringLiteral("frmInquiry"), QStringLiteral("Late Orders")), [](QPrinter *) {});
    // The key joins form, grid, view and caption, with the caption's space turned into an
    // underscore: frmInquiry, ListGrid, DBView and Late_Orders. Two previews of the open orders
    // leave a single row, and the late orders get theirs although nothing was changed in the
    // preview.
    EXPECT_EQ(rows(QStringLiteral("select USERNAME, LAYOUTKEY from GRIDLAYOUTS order by LAYOUTKEY")),
              (QStringList{QStringLiteral("RHONA|frmInquiryListGridDBViewLate_Orders"),
                           QStringLiteral("RHONA|frmInquiryListGridDBViewOpen_Orders")}));
    core::run().CurrentUserName = QStringLiteral("CLERK");
    // The variable still holds landscape from RHONA's preview, so portrait can only come from this
    // one: CLERK has no settings yet and does not inherit hers.
    printPreview(open, [&](QPrinter *p) { second = p->pageLayout().orientation(); });
    EXPECT_EQ(second, QPageLayout::Portrait);

    // A damaged stream prints on the default page.
    exec(QStringLiteral("update GRIDLAYOUTS set PRINTREPORTSETTINGS='damaged' where USERNAME='RHONA'"));
    // Only RHONA's rows were damaged, so the preview has to run as her again.
    core::run().CurrentUserName = QStringLiteral("RHONA");
    printPreview(open, [](QPrinter *p) {
        EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Portrait);
        // The default margin of 12.7 mm is half an inch. The tolerance allows for rounding between
        // units.
        EXPECT_NEAR(p->pageLayout().margins(QPageLayout::Millimeter).left(), 12.7, 0.01);
    });
}

TEST_F(GridOutputsTest, WithoutTheSettingsColumnPrintingKeepsNothing)
{
    exec(QStringLiteral("ALTER TABLE GRIDLAYOUTS DROP PRINTREPORTSETTINGS"));
    // This ends the read transaction, so that what is read next starts after the column was
    // dropped.
    dm->ReadTransaction->commit();
    // Without this flag, a preview that never opened would also leave the table empty and pass.
    bool previewed = false;
    printPreview(screen(QStringLiteral("frmSample"), QStringLiteral("Sample")), [&](QPrinter *) { previewed = true; });
    EXPECT_TRUE(previewed);
    // Not even a row with the bare key is written.
    EXPECT_TRUE(rows(QStringLiteral("select LAYOUTKEY from GRIDLAYOUTS")).isEmpty());
}

TEST_F(GridOutputsTest, ExportsToTheirTemporaryFilesInThePrivateFolder)
{
    StandInTable scheduler;
    QString fileName;
    // The second true asks for the temporary file, so no file dialog is answered here; the path
    // comes back in fileName.
    common::ExportGridToExcel(&scheduler, true, true, common::GridKindScheduler, QString(), fileName);
    EXPECT_EQ(fileName, core::GetPrivateTempDirectory() + QStringLiteral("xlsfile.xls"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group and other bits may be set on the folder.
    EXPECT_EQ(QFileInfo(core::GetPrivateTempDirectory()).permissions() & others, QFileDevice::Permissions());
    // Scheduler rows are written as one block per event, with the captions running down the first
    // column: "Event 1", "Subject", "Start", then "Event 2". A grid has its captions along the top
    // instead.
    EXPECT_TRUE(workbookColumn(fileName, 0).startsWith(QStringLiteral("'Event 1'|'Subject'|'Start'|'Event 2'")))
        << workbookColumn(fileName, 0).toStdString();

    // Another kind writes nothing, and still names the file.
    QFile::remove(core::GetPrivateTempDirectory() + QStringLiteral("csvfile.csv"));
    common::ExportGridToCSV(&scheduler, true, 5, QString(), fileName);
    EXPECT_EQ(fileName, core::GetPrivateTempDirectory() + QStringLiteral("csvfile.csv"));
    EXPECT_FALSE(QFileInfo::exists(fileName));

    ui::TGridDBTableView *view = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"));
    core::FcxExportPDF(view, true, fileName, QString(), core::ComponentGrid);
    EXPECT_EQ(fileName, core::GetPrivateTempDirectory() + QStringLiteral("pdffile.pdf"));
    QProcess p;
    // The dash sends the extracted text to standard output, where the test can read it.
    p.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // One cell and one column caption are enough to show that both the rows and the header reached
    // the page.
    EXPECT_TRUE(text.contains(QStringLiteral("x,y")) && text.contains(QStringLiteral("AMOUNT"))) << text.toStdString();
}

TEST_F(GridOutputsTest, ExportsToAChosenFileTakeTheirOwnExtension)
{
    ui::TGridDBTableView *view = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"));
    // The old value shows that a cancelled dialog empties the argument rather than leaving it
    // alone.
    QString fileName = QStringLiteral("stale");
    {
        // Each answer sits in a block of its own, so that it is gone before the next dialog is
        // answered.
        coretest::FileDialogAnswer cancel{QString()};
        common::ExportGridToCSV(view, false, common::GridKindGrid, QString(), fileName);
        EXPECT_EQ(cancel.suffix, QStringLiteral("csv"));
    }
    EXPECT_EQ(fileName, QString());
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("/CSVExport.csv")));

    // The extension is deliberately one that no export uses: out.dat becomes out.xlsx, replaced
    // and not appended to.
    const QString out = programDir + QStringLiteral("/out.dat");
    {
        coretest::FileDialogAnswer choose{out};
        common::ExportGridToExcel(view, true, false, common::GridKindGrid, QString(), fileName);
        EXPECT_EQ(choose.filters, (QStringList{QStringLiteral("Excel File (*.xlsx)"), QStringLiteral("All Files (*.*)")}));
    }
    // The name comes back only for temporary files; after a chosen file the argument is empty,
    // just as after a cancelled dialog.
    EXPECT_EQ(fileName, QString());
    // The amounts arrive as numbers, not as formatted text, so 12.50 reads as 12.5.
    EXPECT_EQ(workbookColumn(programDir + QStringLiteral("/out.xlsx"), 1), QStringLiteral("'AMOUNT'|12.5|3.0|0.0"));

    StandInTable pivot;
    {
        coretest::FileDialogAnswer choose{programDir + QStringLiteral("/p.csv")};
        // A pivot grid's CSV export takes the extension txt, even when the user typed csv.
        common::ExportGridToCSV(&pivot, false, common::GridKindPivot, QString(), fileName);
    }
    EXPECT_TRUE(QFileInfo::exists(programDir + QStringLiteral("/p.txt")));
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("/p.csv")));

    // The grid menu's "as CSV" writes the grid through the same export.
    {
        coretest::FileDialogAnswer choose{programDir + QStringLiteral("/menu.csv")};
        // Set by hand, in place of the right click that would otherwise record the view.
        core::goToMenus().PopupComponent = view;
        core::goToMenus().entry(QStringLiteral("mnuAsCSV"))->trigger();
    }
    QFile csv(programDir + QStringLiteral("/menu.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Only the two visible columns are written. Lines end with CR LF, the code with a comma is
    // quoted, the quote inside q"r is doubled within quotes, and amounts keep two decimals, so
    // zero reads 0.00.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()), QStringLiteral("CODE,AMOUNT\r\nA,12.50\r\n\"x,y\",3.00\r\n\"q\"\"r\",0.00\r\n"));
}

TEST_F(GridOutputsTest, AnExportThatCannotBeWrittenSaysWhy)
{
    ui::TGridDBTableView *view = screen(QStringLiteral("frmSample"), QStringLiteral("Sample"));
    // An ordinary file takes the place of the folder, so a file below it cannot be created,
    // whatever rights the user running the tests has.
    writeFile(QStringLiteral("notafolder"), "x");
    coretest::FileDialogAnswer choose{programDir + QStringLiteral("/notafolder/out.html")};
    core::goToMenus().PopupComponent = view;
    core::goToMenus().entry(QStringLiteral("mnuAsHTML"))->trigger();
    // An assertion, because last() must not be called on an empty list.
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("out.html"))) << messageTexts().last().toStdString();
    ui::clearShownMessages();
}

TEST_F(GridOutputsTest, TheTreePopupFollowsTheTreesTag)
{
    QStandardItemModel model;
    // The root needs a child, since an item without one has nothing to expand.
    auto *root = new QStandardItem(QStringLiteral("BOM1"));
    root->appendRow(new QStandardItem(QStringLiteral("Part")));
    model.appendRow(root);
    QTreeView tree;
    tree.setModel(&model);
    core::TGoToMenus &menus = core::goToMenus();
    menus.PopupComponent = &tree;
    // The tag is a dynamic property of the tree: 0 offers the jump to the BOM and 1 the jump to
    // the asset, never both. The handler is called directly, so the entries are updated without
    // opening the menu.
    for (const int tag : {0, 1}) {
        tree.setProperty("tag", tag);
        menus.TreeViewPopupPopup();
        EXPECT_EQ(menus.entry(QStringLiteral("mnuGotoBOM"))->isVisible(), tag == 0);
        EXPECT_EQ(menus.entry(QStringLiteral("mnuGotoAsset"))->isVisible(), tag == 1);
    }
    // Both entries act on the tree set as PopupComponent above.
    menus.entry(QStringLiteral("ExpandAll1"))->trigger();
    EXPECT_TRUE(tree.isExpanded(model.index(0, 0)));
    menus.entry(QStringLiteral("ColapseAll1"))->trigger();
    EXPECT_FALSE(tree.isExpanded(model.index(0, 0)));
    EXPECT_EQ(menus.entry(QStringLiteral("Print1"))->text(), QStringLiteral("Print"));
}

} // namespace
