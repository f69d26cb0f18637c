// The stock and product masters road through the real windows at
// 1366x768, each screen opened from its menu entry and typed as a user
// types: a warehouse added at the branch site with its cost centres and a
// category row; BOLT-M8's aisle stock turned from 200 EA into 2 BOX through
// the unit dialog; BOLT-M8 replaced by NUT-M8 in the bills and kitsets that
// use it; the bolts matrix with its cells; the pump kit's serial kit with
// its two lines; and a resource added to the kitting template. The rows
// stored are read back, and each window lies whole on the screen.
#include "roadtest.h"

#include "core/frmmain.h"
#include "inventory/frmchangeuom.h"
#include "items/frminventoryunitchange.h"
#include "items/frmmassreplacement.h"
#include "items/frmmatrices.h"
#include "items/frmroutingtemplates.h"
#include "items/frmserialkits.h"
#include "items/frmwarehouses.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QTabWidget>

namespace {

// Five road tests over stock screens, with the helpers they share for reaching a lines page,
// reading a data set as text, ticking a cell and picking a row. The tests drive the window, check
// the state of its data sets between steps, then compare text read from the tables by SQL, so a
// value that shows on the screen but was not stored still fails. Assertions inside the helpers
// leave the helper, not the test that called it.
class StockMastersRoadTest : public demotest::ScreenRoadTest {
protected:
    // The lines page of the screen shown, as its tab is clicked.
    static void showLines(common::TRecordScreen *s)
    {
        // The page is switched through the page control, without a mouse event on the tab. The
        // check after settling makes sure that the screen itself also takes page 0 as its lines
        // page, since "Add" and the line grids used next depend on it.
        s->pcMaster->setCurrentWidget(s->linesPage(0));
        settle();
        ASSERT_EQ(s->linesPageShown(), 0);
    }

    // The rows the screen holds, each its values of the fields joined by
    // "|", in sorted order.
    static QStringList shownLines(db::DataSet *rows, std::initializer_list<const char *> fields)
    {
        // Walking the rows moves the data set's own cursor and leaves it past the last row, so a
        // caller that needs a current record afterwards has to locate it again. An empty set gives
        // an empty list.
        QStringList out;
        for (rows->first(); !rows->eof(); rows->next()) {
            QStringList values;
            for (const char *field : fields)
                values << fieldText(rows, field);
            out << values.join(QLatin1Char('|'));
        }
        // Sorting the joined text makes the comparison independent of the order in which the
        // screen loads its rows; the expected lists must therefore be written in text order, as
        // "BOLT-M8|4" before "NUT-M8|4".
        out.sort();
        return out;
    }

    // A space on the tick of the grid's row.
    static void tick(ui::TGridDBTableView *view, int row, const QString &field)
    {
        // The row counts from 0 as the view's model does, and the column is looked up by field
        // name, so the order of the columns does not matter. Focus and the current cell are set
        // before the key, because the view applies Space to its current cell.
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        QTest::keyClick(view, Qt::Key_Space);
        settle();
    }

    // The grid's row whose field holds the value made current, as a click
    // on it does; its row number, -1 when none holds it.
    static int selectRow(ui::TGridDBTableView *view, db::DataSet *rows, const QString &field, const QString &value)
    {
        // The first match from the top wins, even when several rows hold the value. Aisle A1 has
        // two BOLT-M8 rows, EA and BOX, so a search for "A1" stops at whichever the grid lists
        // first.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, columnOf(view, field)).data().toString() == value) {
                view->setFocus();
                view->setCurrentIndex(view->model()->index(row, columnOf(view, field)));
                settle();
                // The grid's cell and the data set's current record are two different things, and
                // the screen's buttons may act on the latter. This confirms that the record
                // followed the cell; a mismatch is reported, but the row is still returned.
                EXPECT_EQ(rows->fieldByName(field).asString(), value);
                return row;
            }
        return -1;
    }
};

// Adds a warehouse on the entry page, then a category row that hangs on it. The warehouse is saved
// and read back before the lines page is opened, so the category row has a stored code to belong
// to.
TEST_F(StockMastersRoadTest, ABranchWarehouseWithItsCostCentresAndACategoryRow)
{
    auto *f = openFromMenu<items::TfrmWarehouses>(main->InventoryMenu, QStringLiteral("acWarehouses"),
                                                  QStringLiteral("Warehouses"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("warehouses-list"));

    ROAD_STEP(click(f, QStringLiteral("Add")));
    // Typing goes on only once the data set is inserting; otherwise the values below could land in
    // a warehouse that already exists.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    ROAD_STEP(type(editor(f, "edtWarehouseCode"), QStringLiteral("BRANCH2")));
    ROAD_STEP(type(editor(f, "edtDescription"), QStringLiteral("Branch back room")));
    ROAD_STEP(type(editor(f, "edtSiteName"), QStringLiteral("Branch")));
    ROAD_STEP(type(editor(f, "edtCostCentreCode"), QStringLiteral("1400")));
    ROAD_STEP(type(editor(f, "edtInventoryAdjust"), QStringLiteral("5100")));
    ROAD_STEP(type(editor(f, "edtInventoryCount"), QStringLiteral("5150")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("warehouses-detail"));
    ROAD_STEP(saveQuietly(f));
    ASSERT_FALSE(f->qryMasterEntry_->isEditing());
    // Site, Active and the 0 for reordering were never typed, so they show what a new warehouse
    // gets by itself. Nothing was entered for INVENTORYNEGSTOCK, which is why the expected text
    // ends in a bare "|".
    EXPECT_EQ(rows(QStringLiteral("select WAREHOUSEDESCRIPTION, SITEOREXTERNAL, SITENAME, WAREHOUSESTATUS, "
                                  "EXCLUDEFROMREORDERING, COSTCENTRECODE, INVENTORYADJUST, INVENTORYCOUNT, "
                                  "INVENTORYNEGSTOCK from WAREHOUSEMASTER where WAREHOUSECODE = 'BRANCH2'")),
              QStringLiteral("Branch back room|Site|Branch|Active|0|1400|5100|5150|"));

    // Its Categories page: the fasteners' stock counts to their own centre.
    ROAD_STEP(showLines(f));
    // The caption carries the code of the warehouse just saved, which shows that the categories
    // listed belong to BRANCH2 and not to another record.
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbCategories"))->title(),
              QStringLiteral("Warehouse Code: BRANCH2"));
    // The same "Add" caption now works on the page shown: here it must put the categories data set
    // into insert, where before it did so for the warehouse.
    ROAD_STEP(click(f, QStringLiteral("Add")));
    ASSERT_EQ(f->qryCategories_->state(), db::DataSetState::Insert);
    ui::TGridDBTableView *categories = f->linesView(0);
    // A new warehouse has no categories yet, so the inserted row is row 0 of the grid.
    ROAD_STEP(typeIntoCell(categories, 0, QStringLiteral("CATEGORY"), QStringLiteral("FASTENERS")));
    ROAD_STEP(typeIntoCell(categories, 0, QStringLiteral("INVENTORYCOUNT"), QStringLiteral("5150")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("warehouses-categories"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryCategories_->isEditing());
    // The cost centre column stays empty although the warehouse has 1400: a category row stores
    // what was typed in it and does not copy the warehouse's centre.
    EXPECT_EQ(rows(QStringLiteral("select CATEGORY, INVENTORYCOUNT, COSTCENTRECODE from WAREHOUSECATEGORYMAP "
                                  "where WAREHOUSECODE = 'BRANCH2'")),
              QStringLiteral("FASTENERS|5150|"));
    f->close();
    settle();
}

// Changes part of one stock row to another unit and follows it through the stock rows, the
// transactions, the on-hand total and the refreshed grid.
TEST_F(StockMastersRoadTest, TwoHundredBoltsInTheAisleBecomeTwoBoxes)
{
    // Run before and after the change, so both readings compare like with like. The casts fix two
    // decimals for the text comparison, and the descending unit puts EA ahead of BOX.
    const QString stockOfA1 = QStringLiteral(
        "select INVENTORYUNIT, cast(INVENTORYQTY as numeric(18,2)), cast(LASTCOST as numeric(18,2)), "
        "cast(ITEMAVERAGECOST as numeric(18,2)) from INVENTORY where ITEMCODE = 'BOLT-M8' and WAREHOUSECODE = 'MAIN' "
        "and LOCATIONCODE = 'A1' order by INVENTORYUNIT desc");
    // The aisle holds the opening 1,000 EA and the 2 BOX received on order.
    ASSERT_EQ(rows(stockOfA1), QStringLiteral("EA|1000.00|0.18|0.18;BOX|2.00|18.00|18.00"));
    // Kept as text to compare after the change: moving stock between units must not alter how much
    // of the item is on hand.
    const QString onHand = rows(QStringLiteral("select cast(sum(ONHANDQTY) as numeric(18,2)) from ITEMSITEMASTER "
                                               "where ITEMCODE = 'BOLT-M8'"));

    auto *f = openFromMenu<items::TfrmInventoryUnitChange>(main->InventoryMenu, QStringLiteral("acInventoryUnitChange"),
                                                           QStringLiteral("Inventory Unit Change"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    ROAD_STEP(findAndShow(f, QStringLiteral("BOLT-M8")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("unitchange-stock"));
    // The aisle has an EA and a BOX row, and this takes the first. The dialog's check that the
    // from unit is EA proves that it was the right one.
    ASSERT_GE(selectRow(f->DBInventoryView, f->qryInventory_, QStringLiteral("LOCATIONCODE"), QStringLiteral("A1")), 0);

    // The unit dialog: 200 of the row's EA into BOX.
    onDialog(QStringLiteral("Change Unit of Measure"), [this](QWidget *w) {
        // The handler is registered before the button that opens the dialog is clicked, since it
        // has to be waiting when the dialog appears.
        auto *d = qobject_cast<inventory::TfrmChangeUOM *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        EXPECT_EQ(d->edtFromUnit->text(), QStringLiteral("EA"));
        type(d->edtFromQty, QStringLiteral("200"));
        type(d->edtToUnit, QStringLiteral("BOX"));
        settle();
        // The quantity is worked out by the dialog from the two units: 200 EA at 100 to the box
        // gives 2.
        EXPECT_EQ(d->edtToQty->text(), QStringLiteral("2"));
        picture(d, QStringLiteral("unitchange-dialog"));
        // Messages are counted from this mark, so the empty list expected below covers just the
        // update itself.
        const int mark = messageMark();
        QTest::mouseClick(d->btnUpdate, Qt::LeftButton);
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_TRUE(d->confirmed());
    });
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Change Unit of Measure for Selected Record")));
    // The checks on the dialog live in its handler. If the dialog never opened they would not run
    // at all, and without this line the test would not notice.
    EXPECT_TRUE(dialogSeen[QStringLiteral("Change Unit of Measure")]);
    EXPECT_EQ(messagesSince(mark), QStringList());

    // 200 EA at 0.18 is 2 BOX at 18.00, joining the 2 BOX at 18.00 there.
    EXPECT_EQ(rows(stockOfA1), QStringLiteral("EA|800.00|0.18|0.18;BOX|4.00|18.00|18.00"));
    // The change is stored as a pair of moves that cancel in value: -200 at 0.18 is -36.00, and 2
    // at 18.00 is 36.00. Ordering by quantity puts the negative move first, and the single arg()
    // fills both %1 marks with today's date.
    EXPECT_EQ(rows(QStringLiteral("select ADJUSTSOURCE, ADJUSTTYPE, INVENTORYUNIT, cast(INVENTORYQTY as "
                                  "numeric(18,2)), cast(LASTCOST as numeric(18,2)), cast(ADJUSTMENTDATE as date) from "
                                  "INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT-M8' and ADJUSTREFERENCE = "
                                  "'Inventory Unit Change' order by INVENTORYQTY")),
              QStringLiteral("TRANSFERRED|MOVE|EA|-200.00|0.18|%1;TRANSFERRED|MOVE|BOX|2.00|18.00|%1")
                  .arg(db::variantText(QDate::currentDate())));
    EXPECT_EQ(rows(QStringLiteral("select cast(sum(ONHANDQTY) as numeric(18,2)) from ITEMSITEMASTER "
                                  "where ITEMCODE = 'BOLT-M8'")),
              onHand);
    // The grid's rows may be refreshed a little after the dialog closes, so the condition is
    // polled for up to five seconds while events are processed. Each try locates the BOX row
    // afresh and looks for 2 + 2 = 4.
    EXPECT_TRUE(QTest::qWaitFor(
        [f] {
            return f->qryInventory_->locate(QStringLiteral("INVENTORYUNIT"), QStringLiteral("BOX"))
                   && f->qryInventory_->fieldByName(QStringLiteral("INVENTORYQTY")).asDouble() == 4;
        },
        5000))
        << "the grid shows the 4 BOX";
    picture(f, QStringLiteral("unitchange-after"));
    fitsTheScreen(f);
    f->close();
    settle();
}

// Reads the parents' lines, replaces the code through the dialog, then reads the same lines again
// along with their descriptions and quantities.
TEST_F(StockMastersRoadTest, TheBoltIsReplacedByTheNutInItsBillsAndKitsets)
{
    const QString parents = QStringLiteral(
        "select 'BOM', ITEMCODE, LINECODE, LINEUNIT from BOMLINES where CODETYPE = 'Item Code' and ITEMCODE starting "
        "with 'BOLTKIT-M8' and LINENUMBER = 10 union all select 'KIT', KITSETCODE || '/' || LINENUMBER, COMPONENTCODE, "
        "COMPONENTUNIT from KITSETCONTENTS where KITSETCODE = 'FIXPACK-M8' order by 1, 2");
    ASSERT_EQ(rows(parents), QStringLiteral("BOM|BOLTKIT-M8|BOLT-M8|EA;BOM|BOLTKIT-M8-BULK|BOLT-M8|EA;"
                                            "KIT|FIXPACK-M8/1|BOLT-M8|EA;KIT|FIXPACK-M8/2|NUT-M8|EA"));
    onDialog(QStringLiteral("Mass Replacement"), [this](QWidget *w) {
        auto *d = qobject_cast<items::TfrmMassReplacement *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        type(d->edtOldCode, QStringLiteral("BOLT-M8"));
        EXPECT_EQ(d->edtOldUnit->text(), QStringLiteral("EA"));
        EXPECT_FALSE(d->btnRetrieve->isEnabled()) << "no parent type chosen yet";
        // The types are ticked by position, so the names that come back are checked next; a change
        // in the list's order would show there and not as a puzzling set of parents.
        d->cbxParentTypes->setItemChecked(0, true);
        d->cbxParentTypes->setItemChecked(1, true);
        settle();
        EXPECT_EQ(d->chosenParentTypes(),
                  (QStringList{QStringLiteral("Bills of Material"), QStringLiteral("Kitsets")}));
        type(d->edtNewCode, QStringLiteral("NUT-M8"));
        EXPECT_EQ(d->edtNewUnit->text(), QStringLiteral("EA"));
        ROAD_STEP(click(d, QStringLiteral("Retrieve")));
        // The parents found are gathered as type/code and sorted before comparing. KIT-A uses the
        // bolt too, so it is listed and updated with the others, though the stored rows read back
        // later do not include it.
        QStringList listed;
        for (int row = 0; row < d->tblSelected_->recordCount(); ++row)
            listed << d->tblSelected_->valueAt(row, QStringLiteral("ParentType")).toString() + QLatin1Char('/')
                          + d->tblSelected_->valueAt(row, QStringLiteral("ParentCode")).toString();
        listed.sort();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Bills of Material/BOLTKIT-M8"),
                                       QStringLiteral("Bills of Material/BOLTKIT-M8-BULK"),
                                       QStringLiteral("Kitsets/FIXPACK-M8"), QStringLiteral("Kitsets/KIT-A")}));
        for (int row = 0; row < d->tblSelected_->recordCount(); ++row)
            ROAD_STEP(tick(d->DBView, row, QStringLiteral("SelectLine")));
        // Checked in a second pass, once the ticking is over, so that a tick lost while a later
        // row was being ticked would also be caught.
        for (int row = 0; row < d->tblSelected_->recordCount(); ++row)
            EXPECT_TRUE(d->tblSelected_->valueAt(row, QStringLiteral("SelectLine")).toBool()) << row;
        fitsTheScreen(d);
        picture(d, QStringLiteral("massreplacement"));
        const int mark = messageMark();
        ROAD_STEP(click(d, QStringLiteral("Update Selected Parents")));
        EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Update complete")});
        // The dialog closes itself after a successful update; no Close is clicked here.
        EXPECT_FALSE(d->isVisible());
    });
    // The dialog's handler is already in place, so triggering the entry runs the whole replacement
    // above before the stored rows are compared.
    QAction *entry = menuEntry(main->InventoryMenu, QStringLiteral("acMassReplacement"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    ASSERT_TRUE(dialogSeen[QStringLiteral("Mass Replacement")]);
    EXPECT_EQ(rows(parents), QStringLiteral("BOM|BOLTKIT-M8|NUT-M8|EA;BOM|BOLTKIT-M8-BULK|NUT-M8|EA;"
                                            "KIT|FIXPACK-M8/1|NUT-M8|EA;KIT|FIXPACK-M8/2|NUT-M8|EA"));
    // The rows take the nut's description and keep their quantities.
    EXPECT_EQ(rows(QStringLiteral("select LINEDESCRIPTION, cast(PERQTY as numeric(18,2)) from BOMLINES "
                                  "where ITEMCODE = 'BOLTKIT-M8' and LINENUMBER = 10")),
              QStringLiteral("Steel hex nut M8 zinc plated|4.00"));
    // The bulk bill makes 50 at a time: its 4 a kit stays 200 a batch.
    EXPECT_EQ(rows(QStringLiteral("select cast(PERQTY as numeric(18,2)), cast(PERBATCHQTY as numeric(18,2)) from "
                                  "BOMLINES where ITEMCODE = 'BOLTKIT-M8-BULK' and LINENUMBER = 10")),
              QStringLiteral("4.00|200.00"));
    EXPECT_EQ(rows(QStringLiteral("select COMPONENTDESCRIPTION, cast(COMPONENTQUANTITY as numeric(18,2)) from "
                                  "KITSETCONTENTS where KITSETCODE = 'FIXPACK-M8' and LINENUMBER = 1")),
              QStringLiteral("Steel hex nut M8 zinc plated|2.00"));
}

// Opens the BOLTS matrix and reads it without changing anything: first its column captions, then
// its cells.
TEST_F(StockMastersRoadTest, TheBoltsMatrixAndItsCells)
{
    auto *f = openFromMenu<items::TfrmMatrices>(main->InventoryMenu, QStringLiteral("acMatrices"),
                                                QStringLiteral("Matrices"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    ROAD_STEP(findAndShow(f, QStringLiteral("BOLTS")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("matrices-detail"));
    ROAD_STEP(showLines(f));
    fitsTheScreen(f);
    picture(f, QStringLiteral("matrices-lines"));
    ui::TGridDBTableView *lines = f->linesView(0);
    // The captions come from the matrix's own dimension names, not from the field names, so
    // another matrix could head the same two columns differently.
    EXPECT_EQ(lines->columnByFieldName(QStringLiteral("MATRIXDIMENSIONX"))->caption(), QStringLiteral("THREAD"));
    EXPECT_EQ(lines->columnByFieldName(QStringLiteral("MATRIXDIMENSIONY"))->caption(), QStringLiteral("KIND"));
    // Each cell is an item with its place on the two axes: both items share M8 on THREAD and
    // differ on KIND, Bolt against Nut.
    EXPECT_EQ(shownLines(f->qryDetailLines_, {"LINECODE", "LINEUNIT", "MATRIXDIMENSIONX", "MATRIXDIMENSIONY"}),
              (QStringList{QStringLiteral("BOLT-M8|EA|M8|Bolt"), QStringLiteral("NUT-M8|EA|M8|Nut")}));
    f->close();
    settle();
}

// Finds one kit in the list by its serial number, then checks that its entry and lines pages show
// that same kit.
TEST_F(StockMastersRoadTest, ThePumpKitsSerialKitShowsItsTwoLines)
{
    auto *f = openFromMenu<items::TfrmSerialKits>(main->InventoryMenu, QStringLiteral("acSerialKits"),
                                                  QStringLiteral("Serial Kits"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("serialkits-list"));
    // Locating moves the list's current record, and the entry page opened below shows that record,
    // so this has to succeed first.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("KITSERIALNO"), QStringLiteral("PK-001")));
    EXPECT_EQ(fieldText(f->qryMaster_, "ITEMCODE"), QStringLiteral("PUMPKIT"));
    EXPECT_EQ(fieldText(f->qryMaster_, "SERIALKITSTATUS"), QStringLiteral("Active"));
    f->showEntryPage();
    settle();
    fitsTheScreen(f);
    ROAD_STEP(showLines(f));
    fitsTheScreen(f);
    picture(f, QStringLiteral("serialkits-lines"));
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(),
              QStringLiteral("Item Code: PUMPKIT Serial No: PK-001"));
    // These quantities are the field's text without a cast, hence "4" and not "4.00" as in the SQL
    // readings.
    EXPECT_EQ(shownLines(f->qryDetailLines_, {"COMPONENTCODE", "COMPONENTQUANTITY"}),
              (QStringList{QStringLiteral("BOLT-M8|4"), QStringLiteral("NUT-M8|4")}));
    f->close();
    settle();
}

// Adds a resource to a step of an existing template, working on a second set of pages that lies
// inside the lines page.
TEST_F(StockMastersRoadTest, TheKittingTemplateGainsAResource)
{
    auto *f = openFromMenu<items::TfrmRoutingTemplates>(main->AssemblyMenu, QStringLiteral("acRoutingTemplates"),
                                                        QStringLiteral("Routing Templates"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    ROAD_STEP(findAndShow(f, QStringLiteral("KITTING")));
    fitsTheScreen(f);
    ROAD_STEP(showLines(f));
    // The inner pages open on the step's detail; the resources page has to be chosen separately
    // before "Add" can insert a resource.
    EXPECT_EQ(f->pcLines->currentWidget(), f->tsStepDetail);
    fitsTheScreen(f);
    picture(f, QStringLiteral("routing-steps"));
    f->pcLines->setCurrentWidget(f->tsStepResources);
    settle();
    // The caption names the step whose resources are listed, which is the step the new row will be
    // stored under.
    EXPECT_EQ(f->grpStepResources->title(), QStringLiteral("Step Name: ASSEMBLE"));
    ROAD_STEP(click(f, QStringLiteral("Add")));
    ASSERT_EQ(f->qryResources_->state(), db::DataSetState::Insert);
    // The template already has a resource, so the new row's place is not assumed: the inserted
    // record's own number is passed as the grid row, and asked for again before the second cell.
    ROAD_STEP(typeIntoCell(f->DBResourcesView, f->qryResources_->recNo(), QStringLiteral("RESOURCETYPE"),
                           QStringLiteral("Employee")));
    ROAD_STEP(typeIntoCell(f->DBResourcesView, f->qryResources_->recNo(), QStringLiteral("RESOURCENAME"),
                           QStringLiteral("Workshop Fitter")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("routing-resources"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryResources_->isEditing());
    // Step name and sequence were not typed; the new row takes ASSEMBLE and 10 from the step it
    // was added under. The BAGGER row that was there before remains unchanged beside it.
    EXPECT_EQ(rows(QStringLiteral("select STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME from ROUTINGRESOURCES "
                                  "where ROUTINGCODE = 'KITTING' order by RESOURCENAME")),
              QStringLiteral("ASSEMBLE|10|Asset|BAGGER;ASSEMBLE|10|Employee|Workshop Fitter"));
    f->close();
    settle();
}

} // namespace
