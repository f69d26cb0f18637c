// "Location Re-Stock" as a user drives it and as the database posts it: a
// batch planned from a re-stocking template by the stock at its
// destination, lines checked before they are saved, a tracked item's
// quantity spread over the stock records of its source place, and the
// posting that moves each line (each pick from its own batch) or, refused,
// moves nothing and leaves the batch in progress.
#include "restocktest.h"

#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "inventory/frmlocationrestock.h"
#include "inventory/frmrestockselection.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using inventory::TfrmLocationReStock;

// Fixture with one site, two warehouses and three items: BOLT and NUT are untracked, SEAL is
// tracked by batch. move() and at() work on the stock in the database, while the other helpers
// drive the form or read its current line.
class LocationReStockTest : public restocktest::ReStockTest {
protected:
    void SetUp() override
    {
        ReStockTest::SetUp();
        inventory::RegisterInventoryScreens();
        // Ordered so that a row follows what it refers to: items before their units, warehouses
        // before locations, the template before its line.
        for (const char *sql : {
                 "update or insert into COMPANYADDRESSES (SITENAME) values ('Head Office') matching (SITENAME)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('BOLT', 'Bolt', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('NUT', 'Nut', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                 "values ('SEAL', 'Sealant', 'EA', 'Active', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SEAL', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('OTHER', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('OTHER', 'A1')",
                 "insert into INVENTORYTEMPLATES (TEMPLATECODE, TEMPLATEDESCRIPTION, REORDERSTYLE) "
                 "values ('PICKFACE', 'Pick face A2', 'Up To Qty')",
                 "insert into INVENTORYTEMPLATELINES (TEMPLATECODE, ITEMCODE, INVENTORYUNIT, REORDERLEVEL, REORDERTOQTY, "
                 "TRANSFERQTY) values ('PICKFACE', 'BOLT', 'EA', 200, 500, 100)"})
            exec(QLatin1String(sql));
        // Stock goes in once the items and places exist. SEAL has 4 + 6 = 10 in MAIN/A1 and
        // another 10 under the same location code in OTHER, so a query that forgets the warehouse
        // gives itself away by a total of 20 or by batch B9.
        move("BOLT", "MAIN", "A1", 1000);
        move("BOLT", "MAIN", "A2", 150);
        move("NUT", "MAIN", "A1", 20);
        move("SEAL", "MAIN", "A1", 4, "B1");
        move("SEAL", "MAIN", "A1", 6, "B2");
        move("SEAL", "OTHER", "A1", 10, "B9");
        core::LoadSystemSettings();
        testsupport::setUpDone("LocationReStockTest");
    }

    // Inserts a stock transaction and leaves it to the database to bring INVENTORY, which at()
    // reads, up to date. The quantity is signed, so a negative one takes stock away. Without a
    // batch a null is bound.
    void move(const char *item, const char *warehouse, const char *location, int qty, const char *batch = nullptr)
    {
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                            "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "LASTCOST, BATCHNO) values ('ADJUSTMENT', 'Stock Take', 'Opening', current_date, :I, :W, "
                            ":L, 'EA', :Q, 1, :B)"),
             {{QStringLiteral("I"), QLatin1String(item)},
              {QStringLiteral("W"), QLatin1String(warehouse)},
              {QStringLiteral("L"), QLatin1String(location)},
              {QStringLiteral("Q"), qty},
              {QStringLiteral("B"), batch ? QVariant(QLatin1String(batch)) : QVariant()}});
    }
    // The place is written as warehouse/location, such as "MAIN/A1". A null batch makes the last
    // condition true for every row and so sums over all batches; coalesce turns the null sum of no
    // rows into 0.
    int at(const char *item, const QString &place, const char *batch = nullptr) const
    {
        return committed(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY where "
                                        "ITEMCODE = :I and WAREHOUSECODE || '/' || LOCATIONCODE = :P and "
                                        "(:B is null or BATCHNO = :B)"),
                         {{QStringLiteral("I"), QLatin1String(item)},
                          {QStringLiteral("P"), place},
                          {QStringLiteral("B"), batch ? QVariant(QLatin1String(batch)) : QVariant()}})
            .toInt();
    }
    // Opens the form by its routine name, after SetUp has registered the screens, and picks it out
    // of the visible top-level widgets. It is activated and settled before it is returned, ready
    // for typing; nullptr if none is showing.
    TfrmLocationReStock *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowLocationReStock"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmLocationReStock *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }
    static void typeHeader(TfrmLocationReStock *f, const char *name, const QString &text) { typeField(f, name, text); }
    static void typeLine(TfrmLocationReStock *f, const char *field, const QString &text)
    {
        typeRowCell(f->DBViewLines, *f->qryDetailLines_, field, text);
    }
    // Reads the data set's current record, which includes values typed or filled in but not saved
    // yet. The tests use this to see what the form fills in before the save.
    static QString line(TfrmLocationReStock *f, const char *field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }
    // A new batch from MAIN/A1 to MAIN/A2, saved on the way to its lines.
    void newBatchOnLines(TfrmLocationReStock *f, const QString &Template = QString())
    {
        f->acAdd->trigger();
        settle();
        typeHeader(f, "edtFromWarehouse", QStringLiteral("MAIN"));
        typeHeader(f, "edtFromLocation", QStringLiteral("A1"));
        typeHeader(f, "edtToWarehouse", QStringLiteral("MAIN"));
        typeHeader(f, "edtToLocation", QStringLiteral("A2"));
        if (!Template.isEmpty()) {
            // The box comes before the code, because the template field is disabled until it is
            // ticked.
            f->findChild<QCheckBox *>(QStringLiteral("chbxUseTemplate"))->click();
            settle();
            typeHeader(f, "edtTemplate", Template);
        }
        // Turning to the lines tab makes the form save the header, and its questions are answered
        // with yes. Callers that depend on the save check afterwards that the tab really changed.
        answeringYes([f] { f->pcMaster->setCurrentWidget(f->tsLines); });
    }
};

// The planned quantity of a template level by the stock at the
// destination: the level 200, up to 500, in multiples of 100.
TEST_F(LocationReStockTest, TheTemplatePlansByTheStockAtTheDestination)
{
    // Worked through: 150 is below the level, and 500 - 150 = 350 is rounded up to 400. 250 is
    // above it, so no line. 200 still counts as due: 500 - 200 = 300. Fixed Qty plans the 500
    // without taking off the 150, and an empty place needs the full 500.
    const struct {
        int atDestination;
        const char *style;
        const char *planned; // blank: no line
    } cases[] = {{150, "Up To Qty", "400"}, {250, "Up To Qty", ""}, {200, "Up To Qty", "300"},
                 {150, "Fixed Qty", "500"}, {0, "Up To Qty", "500"}};
    int current = 150;
    int number = 0;
    for (const auto &c : cases) {
        // Stock is changed by the difference from the case before: 0, +100, -50, -50 and -150.
        // current has to follow, or the next difference would be wrong.
        move("BOLT", "MAIN", "A2", c.atDestination - current);
        current = c.atDestination;
        // The style must be in place before the batch is inserted, since the database plans the
        // lines from that insert; the test writes none itself.
        exec(QStringLiteral("update INVENTORYTEMPLATES set REORDERSTYLE = :S"), {{QStringLiteral("S"), QLatin1String(c.style)}});
        ++number;
        exec(QStringLiteral("insert into INVENTORYBATCHTRANS (INVENTORYBATCHNO, USETEMPLATE, TEMPLATECODE, FROMWAREHOUSE, "
                            "FROMLOCATION, TOWAREHOUSE, TOLOCATION) values (:N, 1, 'PICKFACE', 'MAIN', 'A1', 'MAIN', 'A2')"),
             {{QStringLiteral("N"), number}});
        // Joins the lines of the batch into one text: item, unit, planned, on hand at the source,
        // actual quantity and the two places. A null in one of the fields would make its whole
        // line null and drop it from list(), so a match also proves that they are filled.
        const QString planned = stored(QStringLiteral("list(ITEMCODE || '|' || INVENTORYUNIT || '|' || cast(PLANNEDQTY as "
                                                      "integer) || '|' || cast(ONHANDQTY as integer) || '|' || "
                                                      "cast(TRANSFERQTY as integer) || '|' || OVERRIDEFROMWAREHOUSE || '/' "
                                                      "|| OVERRIDEFROMLOCATION || '>' || OVERRIDEWAREHOUSE || '/' || "
                                                      "OVERRIDELOCATION) from INVENTORYBATCHLINES where INVENTORYBATCHNO = ")
                                       + QString::number(number));
        EXPECT_EQ(planned, *c.planned ? QStringLiteral("BOLT|EA|%1|1000|0|MAIN/A1>MAIN/A2").arg(QLatin1String(c.planned))
                                      : QString())
            << c.atDestination << ' ' << c.style;
    }
    // Only InProgress to Updated: another status word is refused.
    EXPECT_THROW(exec(QStringLiteral("update INVENTORYBATCHTRANS set INVENTORYBATCHSTATUS = 'InTransit' "
                                     "where INVENTORYBATCHNO = 1")),
                 db::DbError);
}

// As a new user tries it: a template asked for and not chosen, then
// PICKFACE's planned line, the places frozen, the posting button waiting
// for an actual quantity, and the posting moving it from A1 to A2.
TEST_F(LocationReStockTest, ABatchFromATemplateIsPosted)
{
    TfrmLocationReStock *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Location Re-Stock"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVENTORYBATCHSTATUS")).asString(), QStringLiteral("InProgress"));
    auto *templateEdit = f->findChild<QWidget *>(QStringLiteral("edtTemplate"));
    EXPECT_FALSE(templateEdit->isEnabled());
    f->findChild<QCheckBox *>(QStringLiteral("chbxUseTemplate"))->click();
    settle();
    EXPECT_TRUE(templateEdit->isEnabled());
    typeHeader(f, "edtFromWarehouse", QStringLiteral("MAIN"));
    typeHeader(f, "edtFromLocation", QStringLiteral("A1"));
    typeHeader(f, "edtToWarehouse", QStringLiteral("MAIN"));
    typeHeader(f, "edtToLocation", QStringLiteral("A2"));
    // All four places are filled by now, so the template is the one thing still missing. The count
    // of 0 below shows that the refused header was not stored.
    EXPECT_TRUE(saving(f).contains(QStringLiteral("If you choose to use a Template, you must select one")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYBATCHTRANS")), QStringLiteral("0"));
    typeHeader(f, "edtTemplate", QStringLiteral("PICKFACE"));
    answeringYes([f] { f->pcMaster->setCurrentWidget(f->tsLines); });
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("Batch No: 1 [InProgress]"));
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(line(f, "ITEMCODE") + '|' + line(f, "PLANNEDQTY") + '|' + line(f, "ONHANDQTY"), QStringLiteral("BOLT|400|1000"));

    // Nothing to move yet; the places and the template stay as planned.
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_FALSE(f->btnPost->isEnabled());
    // The line was planned from these fields, so a change would leave it out of step with its
    // header. The reference plays no part in the plan and stays open.
    for (const char *frozen : {"edtFromWarehouse", "edtToLocation", "chbxUseTemplate", "edtTemplate"})
        EXPECT_FALSE(f->findChild<QWidget *>(QLatin1String(frozen))->isEnabled()) << frozen;
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtReference"))->isEnabled());

    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // Less than the planned 400, so the figures after posting show that the actual quantity is
    // what moves.
    typeLine(f, "TRANSFERQTY", QStringLiteral("300"));
    saving(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    EXPECT_EQ(answeringYes([f] { f->btnPost->click(); }),
              (QStringList{QStringLiteral("Are you sure you wish to transfer this batch now?"),
                           QStringLiteral("Posting is complete")}));
    EXPECT_EQ(stored(QStringLiteral("INVENTORYBATCHSTATUS || '|' || iif(TRANSFEREDDATE = current_date, 'today', 'other') "
                                    "from INVENTORYBATCHTRANS")),
              QStringLiteral("Updated|today"));
    EXPECT_EQ(at("BOLT", QStringLiteral("MAIN/A1")), 700);
    EXPECT_EQ(at("BOLT", QStringLiteral("MAIN/A2")), 450);
    // One line posts a pair of transactions, out of the source with a minus and into the
    // destination with a plus. Their sum is 0, so the total stock of BOLT stays at 1150 (700 +
    // 450).
    EXPECT_EQ(stored(QStringLiteral("list(ADJUSTTYPE || ' ' || WAREHOUSECODE || '/' || LOCATIONCODE || ' ' || "
                                    "cast(INVENTORYQTY as integer), ', ') from INVENTORYTRANSACTIONS where ADJUSTSOURCE = "
                                    "'RESTOCK' and ADJUSTREFERENCE = 'Location Re-Stock 1'")),
              QStringLiteral("RESTOCK OUT MAIN/A1 -300, RESTOCK IN MAIN/A2 300"));
    EXPECT_EQ(stored(QStringLiteral("cast(TRANSFEREDQTY as integer) from INVENTORYBATCHLINES")), QStringLiteral("300"));
    // A posted batch is closed to further work: no second posting, no save, and even the reference
    // is locked.
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtReference"))->isEnabled());
    f->close();
}

// An untracked line: the header's "To" as its destination, the one stock
// record's place as its source, and the checks in order.
TEST_F(LocationReStockTest, AnUntrackedLineIsChecked)
{
    TfrmLocationReStock *f = open();
    ASSERT_TRUE(f);
    newBatchOnLines(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The same action adds a batch on the header tab and a line here.
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(line(f, "OVERRIDEWAREHOUSE") + '/' + line(f, "OVERRIDELOCATION"), QStringLiteral("MAIN/A2"));
    // Typed in lower case to show that the form turns it into the stored code. The unit, the stock
    // of 20 and the source place follow from the item without a picker, as NUT has one stock
    // record.
    typeLine(f, "ITEMCODE", QStringLiteral("nut"));
    EXPECT_EQ(line(f, "ITEMCODE") + '|' + line(f, "INVENTORYUNIT") + '|' + line(f, "ONHANDQTY") + '|'
                  + line(f, "OVERRIDEFROMWAREHOUSE") + '/' + line(f, "OVERRIDEFROMLOCATION"),
              QStringLiteral("NUT|EA|20|MAIN/A1"));
    const struct {
        const char *qty;
        const char *refusal;
    } cases[] = {{"25", "You do not have enough stock on hand to transfer this amount"},
                 {"-1", "You may only enter a positive qty"}};
    for (const auto &c : cases) {
        typeLine(f, "TRANSFERQTY", QLatin1String(c.qty));
        EXPECT_TRUE(saving(f).contains(QLatin1String(c.refusal))) << c.qty << messageTexts().join('|').toStdString();
        // A refused line stays in edit, so the next quantity is typed into the same line.
        EXPECT_TRUE(f->qryDetailLines_->isEditing());
    }
    // The full 20 is allowed: the limit is the stock itself, not one below it.
    typeLine(f, "TRANSFERQTY", QStringLiteral("20"));
    saving(f);
    EXPECT_EQ(stored(QStringLiteral("ITEMCODE || '|' || cast(TRANSFERQTY as integer) || '|' || OVERRIDEFROMWAREHOUSE "
                                    "|| '/' || OVERRIDEFROMLOCATION from INVENTORYBATCHLINES")),
              QStringLiteral("NUT|20|MAIN/A1"));
    f->acAdd->trigger();
    settle();
    // A second NUT line gets the same places filled in as the first, which makes it a duplicate;
    // the count shows that the first stays the single stored one.
    typeLine(f, "ITEMCODE", QStringLiteral("NUT"));
    EXPECT_TRUE(saving(f).contains(QStringLiteral("Sorry - Duplicates are not allowed")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYBATCHLINES")), QStringLiteral("1"));
    f->qryDetailLines_->cancel();
    f->close();
}

// A batch-tracked line: its quantity is not typed but picked from the
// source place's stock records (not the same location code of another
// warehouse), 2 and 3 making 5, and the posting moves each from its batch.
TEST_F(LocationReStockTest, ATrackedLineMovesItsPicks)
{
    TfrmLocationReStock *f = open();
    ASSERT_TRUE(f);
    newBatchOnLines(f);
    f->acAdd->trigger();
    settle();
    // Arranged first, because typing this code opens the stock picker, and the row to choose must
    // be known by then.
    pickRowHolding(QStringLiteral("SEAL"));
    typeLine(f, "ITEMCODE", QStringLiteral("SEAL"));
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select an Inventory Record"));
    EXPECT_EQ(line(f, "INVENTORYUNIT") + '|' + line(f, "ONHANDQTY") + '|' + line(f, "OVERRIDEFROMWAREHOUSE") + '/'
                  + line(f, "OVERRIDEFROMLOCATION"),
              QStringLiteral("EA|10|MAIN/A1"));
    saving(f);
    ASSERT_FALSE(f->qryDetailLines_->isEditing());
    // The editor is asked for by row number, since the same column takes a typed quantity in an
    // untracked line and has a Select button in a tracked one.
    const ui::EditorProperties quantity =
        f->DBViewLines->columnByFieldName(QStringLiteral("TRANSFERQTY"))->propertiesAt(f->qryDetailLines_->recNo());
    EXPECT_EQ(quantity.kind, ui::EditorKind::ButtonLookup);
    EXPECT_EQ(quantity.buttonCaptions, QStringList{QStringLiteral("Select")});

    QStringList seen;
    // The handler runs inside the dialog that SelectPicks() opens further down, and so must be in
    // place before that call. seen gathers titles, rows and messages in order, and one comparison
    // afterwards checks the whole sequence.
    whenModal([&seen](QWidget *modal) {
        auto *dialog = qobject_cast<inventory::TfrmReStockSelection *>(modal);
        ASSERT_NE(dialog, nullptr);
        seen << dialog->windowTitle() << dialog->gbPicks->title();
        ui::TGridDBTableView *view = dialog->DBViewPicks;
        EXPECT_TRUE(view->columnByFieldName(QStringLiteral("BATCHNO"))->isVisible());
        EXPECT_FALSE(view->columnByFieldName(QStringLiteral("SERIALNO"))->isVisible());
        const int batch = columnOf(view, QStringLiteral("BATCHNO"));
        const int warehouse = columnOf(view, QStringLiteral("WAREHOUSECODE"));
        const int qty = columnOf(view, QStringLiteral("TRANSFERQTY"));
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            seen << view->dataModel()->text(r, warehouse) + QLatin1Char(' ') + view->dataModel()->text(r, batch);
        ASSERT_EQ(view->dataModel()->rowCount(), 2);
        // 7 is within the 10 at the place but above the 4 of batch B1, so the check is made per
        // stock record. Clearing the messages before the save leaves its own alone in the list.
        typeIntoCell(view, 0, qty, QStringLiteral("7"));
        ui::clearShownMessages();
        dialog->btnSave->click();
        settle();
        seen << messageTexts();
        // Replaces the refused 7. Row 0 is B1 and row 1 is B2, as the order in seen confirms, and
        // the first is saved before the second is typed into.
        typeIntoCell(view, 0, qty, QStringLiteral("2"));
        dialog->btnSave->click();
        typeIntoCell(view, 1, qty, QStringLiteral("3"));
        dialog->btnSave->click();
        settle();
        dialog->btnClose->click();
    });
    f->SelectPicks();
    settle();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Location Re-Stock Item Selection"), QStringLiteral("Pick Inventory for: SEAL"),
                                 QStringLiteral("MAIN B1"), QStringLiteral("MAIN B2"),
                                 QStringLiteral("You do not have enough stock on hand to transfer this amount")}));
    // The dialog hands the sum of the picks, 2 + 3 = 5, back to the line, which is then saved like
    // any other edit.
    EXPECT_EQ(line(f, "TRANSFERQTY"), QStringLiteral("5"));
    saving(f);
    EXPECT_EQ(stored(QStringLiteral("cast(TRANSFERQTY as integer) from INVENTORYBATCHLINES")), QStringLiteral("5"));

    // Opened again the line shows the same picks and makes none.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<inventory::TfrmReStockSelection *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->DBViewPicks->dataModel()->rowCount(), 2);
        dialog->btnClose->click();
    });
    f->SelectPicks();
    settle();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYBATCHLPICK")), QStringLiteral("2"));
    saving(f);

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    answeringYes([f] { f->btnPost->click(); });
    EXPECT_EQ(stored(QStringLiteral("INVENTORYBATCHSTATUS from INVENTORYBATCHTRANS")), QStringLiteral("Updated"));
    // B1 goes from 4 to 2 and B2 from 6 to 3, and the batches keep their numbers at A2. Taking all
    // 5 from one batch would give the same totals, so each batch is checked. B9 stands for the
    // other warehouse and must keep its 10.
    EXPECT_EQ(at("SEAL", QStringLiteral("MAIN/A1"), "B1"), 2);
    EXPECT_EQ(at("SEAL", QStringLiteral("MAIN/A1"), "B2"), 3);
    EXPECT_EQ(at("SEAL", QStringLiteral("MAIN/A2"), "B1"), 2);
    EXPECT_EQ(at("SEAL", QStringLiteral("MAIN/A2"), "B2"), 3);
    EXPECT_EQ(at("SEAL", QStringLiteral("OTHER/A1"), "B9"), 10);
    f->close();
}

// The item column's picker: the stock of the source warehouse and
// location only (OTHER's A1 is another place), summed per item and unit;
// a choice is a new line from that place.
TEST_F(LocationReStockTest, TheStockPickerOffersTheSourcePlaceOnly)
{
    TfrmLocationReStock *f = open();
    ASSERT_TRUE(f);
    newBatchOnLines(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    QStringList offered;
    whenModal([&offered](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        offered << lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        const int item = columnOf(view, QStringLiteral("ITEMCODE"));
        const int qty = columnOf(view, QStringLiteral("QTY"));
        const int warehouse = columnOf(view, QStringLiteral("WAREHOUSECODE"));
        int seal = -1;
        // Every row is noted, so an extra place or an unsummed batch would show up in the
        // comparison; the SEAL row is remembered on the way, whatever its position.
        for (int r = 0; r < view->dataModel()->rowCount(); ++r) {
            offered << view->dataModel()->text(r, item) + QLatin1Char(' ') + view->dataModel()->text(r, qty)
                           + QLatin1Char(' ') + view->dataModel()->text(r, warehouse);
            if (view->dataModel()->text(r, item) == QLatin1String("SEAL"))
                seal = r;
        }
        ASSERT_GE(seal, 0);
        // The close button takes the focused row as the choice, so the focus has to be set first.
        view->setFocusedRow(seal);
        lookup->btnClose->click();
    });
    f->SelectStockRecord();
    settle();
    // BOLT shows 1000 without the 150 at A2, and SEAL has one row of 4 + 6 = 10 instead of two
    // batches or the 20 that OTHER's stock would make.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Select an Inventory Record"), QStringLiteral("BOLT 1000 MAIN"),
                                    QStringLiteral("NUT 20 MAIN"), QStringLiteral("SEAL 10 MAIN")}));
    // No line was added by hand: the choice itself started one, with the source from the chosen
    // stock and the destination from the header.
    EXPECT_EQ(line(f, "ITEMCODE") + '|' + line(f, "INVENTORYUNIT") + '|' + line(f, "ONHANDQTY") + '|'
                  + line(f, "OVERRIDEFROMWAREHOUSE") + '/' + line(f, "OVERRIDEFROMLOCATION") + '>'
                  + line(f, "OVERRIDEWAREHOUSE") + '/' + line(f, "OVERRIDELOCATION"),
              QStringLiteral("SEAL|EA|10|MAIN/A1>MAIN/A2"));
    f->qryDetailLines_->cancel();
    f->close();
}

// Stock taken from the source by another workstation after the line was
// entered: the posting is refused, nothing moves and the batch stays in
// progress.
TEST_F(LocationReStockTest, ARefusedPostingMovesNothing)
{
    TfrmLocationReStock *f = open();
    ASSERT_TRUE(f);
    newBatchOnLines(f);
    f->acAdd->trigger();
    settle();
    typeLine(f, "ITEMCODE", QStringLiteral("NUT"));
    typeLine(f, "TRANSFERQTY", QStringLiteral("20"));
    saving(f);
    // Done behind the form's back through the database: 20 - 15 leaves 5, while the saved line
    // still asks for 20. The check made at posting has to catch this, as the one at the save has
    // already passed.
    move("NUT", "MAIN", "A1", -15);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    const QStringList said = answeringYes([f] { f->btnPost->click(); });
    EXPECT_TRUE(said.filter(QStringLiteral("You do not have enough stock on hand to transfer this amount")).size() == 1)
        << said.join('|').toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Posting is complete")));
    EXPECT_EQ(stored(QStringLiteral("INVENTORYBATCHSTATUS from INVENTORYBATCHTRANS")), QStringLiteral("InProgress"));
    // The form's own copy of the status is checked besides the stored one, so the screen cannot
    // show a posting that did not happen.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVENTORYBATCHSTATUS")).asString(), QStringLiteral("InProgress"));
    // 5 is what the other workstation left. The 0 at the destination and the 0 RESTOCK
    // transactions show that neither half of the pair was kept.
    EXPECT_EQ(at("NUT", QStringLiteral("MAIN/A1")), 5);
    EXPECT_EQ(at("NUT", QStringLiteral("MAIN/A2")), 0);
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'RESTOCK'")), QStringLiteral("0"));
    f->close();
}

} // namespace
