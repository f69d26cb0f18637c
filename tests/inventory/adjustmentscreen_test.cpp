// "Inventory Adjustments" as a user drives it: a new batch, its lines typed
// into the grid with the item's defaults, the refusals of a line, posting,
// and a second workstation that posted the batch first.
#include "../items/itemstest.h"

#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/document.h"
#include "inventory/adjustmentrules.h"
#include "inventory/frminventoryadjustments.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryAdjustments;

class AdjustmentScreenTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ONHANDQTY, FREEQTY, "
                 "AVAILABLEQTY, AVERAGECOST, DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION) "
                 "values ('A', 'Plain widget', 'EA', 'Active', 10, 10, 10, 2.5, 'MAIN', 'A1')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED, "
                 "DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION) values ('SR', 'Serial widget', 'EA', 'Active', 1, 'MAIN', 'A1')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'BOX', 12)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SR', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')",
                 "insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                 "ITEMAVERAGECOST) values ('A', 'Head Office', 'MAIN', 'A1', 'EA', 10, 2)",
                 "insert into AJUSTMENTTYPES (ADJUSTMENTTYPE) values ('Stock Take')",
                 "update SYSTEMMASTER set DEFAULTADJUSTMENTTYPE = 'Stock Take'",
                 "update ITEMRULES set ADJUSTMENTCOSTDEFAULT = 'Average'",
                 "alter sequence INVENTORYADJUSTNO restart with 41"})
            exec(QLatin1String(sql));
        refreshReads();
        testsupport::setUpDone("AdjustmentScreenTest");
    }

    void refreshReads() { core::LoadSystemSettings(); }

    TfrmInventoryAdjustments *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowInventoryAdjustments"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInventoryAdjustments *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    QString stored(const QString &sql) const
    {
        return committed(QStringLiteral("select ") + sql).toString();
    }

    // Types into the current line's cell.
    static void typeLine(TfrmInventoryAdjustments *f, const char *field, const QString &text)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        const int row = std::max(0, f->qryDetailLines_->recNo());
        typeIntoCell(view, row, columnOf(view, QLatin1String(field)), text);
        settle();
    }

    QString line(TfrmInventoryAdjustments *f, const char *field) const
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }

    // A new line of the item, with the quantity; saved with Save.
    void newLine(TfrmInventoryAdjustments *f, const QString &item, const QString &qty)
    {
        f->acAdd->trigger();
        settle();
        typeLine(f, "ITEMCODE", item);
        typeLine(f, "ADJUSTMENTQTY", qty);
    }
};

// As a new user tries it: a new batch, a line with the item's defaults,
// the refusals, a save, posting and what posting leaves.
TEST_F(AdjustmentScreenTest, ABatchIsEnteredCheckedAndPosted)
{
    TfrmInventoryAdjustments *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Adjustments"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ADJUSTMENTSTATUS")).asString(), QStringLiteral("InProgress"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ADJUSTMENTDATE")).value().toDate(), QDate::currentDate());
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("ADJUSTMENTNO")).isNull());
    EXPECT_FALSE(f->btnPost->isEnabled());

    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(stored(QStringLiteral("ADJUSTMENTNO || '|' || ADJUSTMENTSTATUS from INVENTORYADJUSTMENTS")),
              QStringLiteral("42|InProgress"));

    newLine(f, QStringLiteral("A"), QStringLiteral("0"));
    EXPECT_EQ(line(f, "UNIT") + QLatin1Char('|') + line(f, "ADJUSTMENTTYPE") + QLatin1Char('|') + line(f, "WAREHOUSECODE")
                  + QLatin1Char('|') + line(f, "LOCATION") + QLatin1Char('|') + line(f, "ITEMDESCRIPTION"),
              QStringLiteral("EA|Stock Take|MAIN|A1|Plain widget"));
    // The site's average cost of an each.
    EXPECT_EQ(documents::decimalValue(f->qryDetailLines_->fieldByName(QStringLiteral("ADJUSTMENTCOST")).value()).toString(),
              QStringLiteral("2.5000"));

    // Each refusal says why, keeps the line in edit and saves nothing.
    struct Refusal {
        const char *field;
        const char *typed;
        const char *message;
    };
    for (const Refusal &r : {Refusal{"ADJUSTMENTQTY", "0", "Adjustment Qty cannot be zero"},
                             Refusal{"ADJUSTMENTCOST", "-1", "Cost must be greater than or equal to zero"}}) {
        SCOPED_TRACE(r.message);
        if (QLatin1String(r.field) == QLatin1String("ADJUSTMENTCOST"))
            typeLine(f, "ADJUSTMENTQTY", QStringLiteral("5"));
        typeLine(f, r.field, QLatin1String(r.typed));
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        EXPECT_TRUE(messageTexts().contains(QLatin1String(r.message))) << messageTexts().join('|').toStdString();
        EXPECT_TRUE(f->qryDetailLines_->isEditing());
        EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYADJUSTLINES")).toInt(), 0);
    }
    typeLine(f, "ADJUSTMENTCOST", QStringLiteral("0"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("ITEMCODE || '|' || UNIT || '|' || cast(ADJUSTMENTQTY as integer) || '|' || ADJUSTMENTCOST || '|' || "
                                    "LOCATION from INVENTORYADJUSTLINES")),
              QStringLiteral("A|EA|5|0.0000|A1"))
        << messageTexts().join('|').toStdString();

    // Posting asks once, writes "Updated" and says it is done.
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    QStringList asked;
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->btnPost->click();
    settle();
    ui::setMessageAnswerer({});
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Are you sure you wish to post this adjustment batch now?"),
                                  QStringLiteral("Posting is complete")}));
    EXPECT_EQ(stored(QStringLiteral("ADJUSTMENTSTATUS from INVENTORYADJUSTMENTS")), QStringLiteral("Updated"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ADJUSTMENTSTATUS")).asString(), QStringLiteral("Updated"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtReference"))->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = 'A' and "
                                    "LOCATIONCODE = 'A1'")),
              QStringLiteral("15"));
    EXPECT_EQ(stored(QStringLiteral("list(ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                    "cast(INVENTORYQTY as integer)) from INVENTORYTRANSACTIONS")),
              QStringLiteral("ADJUSTMENT|Stock Take|Inventory Adjustment 42|5"));
    EXPECT_EQ(stored(QStringLiteral("cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'A'")),
              QStringLiteral("15"));

    // The posted batch is listed only with "Include Updated Status".
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 0);
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    f->close();
}

// The serial and place checks of a line, in their order.
TEST_F(AdjustmentScreenTest, ALineIsCheckedInOrder)
{
    TfrmInventoryAdjustments *f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    struct Case {
        const char *item;
        const char *qty;
        const char *serial;
        const char *location;
        const char *message;
    };
    const Case cases[] = {
        {"SR", "2", "", "A1", "Serial Tracked Items can only have a qty of 1 or -1"},
        {"SR", "-1", "", "A1", "Serial Tracked Item must exist to adjust with qty of -1"},
        {"SR", "1", "", "A1", "Please enter the Serial Number"},
        {"A", "3", "", "", "Please enter the Location"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        if (!f->qryDetailLines_->isEditing()) {
            f->acAdd->trigger();
            settle();
        }
        typeLine(f, "ITEMCODE", QLatin1String(c.item));
        typeLine(f, "ADJUSTMENTQTY", QLatin1String(c.qty));
        if (!*c.location)
            f->qryDetailLines_->fieldByName(QStringLiteral("LOCATION")).setValue(QVariant());
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        EXPECT_TRUE(messageTexts().contains(QLatin1String(c.message))) << messageTexts().join('|').toStdString();
        EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYADJUSTLINES")).toInt(), 0);
    }
    // A serial in stock may leave with -1.
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                        "SERIALNO) values ('SR', 'MAIN', 'A1', 'EA', 1, 'X')"));
    typeLine(f, "ITEMCODE", QStringLiteral("SR"));
    typeLine(f, "ADJUSTMENTQTY", QStringLiteral("-1"));
    typeLine(f, "SERIALNO", QStringLiteral("X"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYADJUSTLINES")).toInt(), 1)
        << messageTexts().join('|').toStdString();
    f->close();
}

// The cost of a line: the site's cost times the unit's factor.
TEST_F(AdjustmentScreenTest, TheCostFollowsTheUnit)
{
    EXPECT_EQ(inventory::RecalculateAdjustmentCost(QStringLiteral("A"), QStringLiteral("MAIN"), QStringLiteral("BOX"))
                  .toString(),
              QStringLiteral("30.0000"));
    EXPECT_EQ(inventory::RecalculateAdjustmentCost(QStringLiteral("A"), QStringLiteral("MAIN"), QStringLiteral("CASE"))
                  .toString(),
              QStringLiteral("0.0000"));
}

// Another workstation posted the batch first: this one is told, reads the
// batch again as "Updated", and the stock moved once. A posted batch
// cannot be deleted.
TEST_F(AdjustmentScreenTest, AStaleWorkstationCannotPostAgain)
{
    exec(QStringLiteral("insert into INVENTORYADJUSTMENTS (ADJUSTMENTNO, ADJUSTMENTDATE) values (42, current_date)"));
    exec(QStringLiteral("insert into INVENTORYADJUSTLINES (ADJUSTMENTNO, ITEMCODE, WAREHOUSECODE, LOCATION, UNIT, "
                        "ADJUSTMENTTYPE, ADJUSTMENTQTY, ADJUSTMENTCOST) values (42, 'A', 'MAIN', 'A1', 'EA', 'Stock Take', 5, 0)"));
    TfrmInventoryAdjustments *f = open();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMaster_->recordCount(), 1);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    exec(QStringLiteral("update INVENTORYADJUSTMENTS set ADJUSTMENTSTATUS = 'Updated' where ADJUSTMENTNO = 42"));

    QStringList said;
    ui::setMessageAnswerer([&said](const ui::MessageRequest &r) {
        said << r.text;
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->btnPost->click();
    settle();
    ui::setMessageAnswerer({});
    EXPECT_TRUE(said.contains(QStringLiteral("This batch has been posted and cannot be changed"))) << said.join('|').toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Posting is complete")));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ADJUSTMENTSTATUS")).asString(), QStringLiteral("Updated"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = 'A'")),
              QStringLiteral("15"));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("1"));
    f->close();

    EXPECT_ANY_THROW(exec(QStringLiteral("delete from INVENTORYADJUSTMENTS")));
    EXPECT_ANY_THROW(exec(QStringLiteral("update INVENTORYADJUSTLINES set ADJUSTMENTQTY = 6")));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYADJUSTLINES")), QStringLiteral("1"));
}


// The quantity and cost columns show their captions whole at the size the
// screen opens with.
TEST_F(AdjustmentScreenTest, TheLineColumnsShowTheirCaptionsWhole)
{
    TfrmInventoryAdjustments *f = open();
    ASSERT_TRUE(f);
    ui::TGridDBTableView *view = f->DBViewLines;
    ASSERT_TRUE(view);
    for (const char *field : {"ADJUSTMENTQTY", "ADJUSTMENTCOST"}) {
        ui::TGridColumn *column = view->columnByFieldName(QLatin1String(field));
        ASSERT_TRUE(column) << field;
        const int at = int(view->columns().indexOf(column));
        const QString caption = view->model()->headerData(at, Qt::Horizontal).toString();
        EXPECT_GE(view->columnWidth(at), view->horizontalHeader()->fontMetrics().horizontalAdvance(caption) + 12)
            << field;
    }
}

// A company's first batch: added, two lines typed on the Lines page, back
// to the Detail page, which opens although the list was read before the
// batch was stored; "Post All Adjustments" posts it. Every stock row is
// the sum of its movements.
TEST_F(AdjustmentScreenTest, AFirstBatchReachesItsDetailPageAndPosts)
{
    TfrmInventoryAdjustments *f = open();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMaster_->recordCount(), 0);
    f->acAdd->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    newLine(f, QStringLiteral("A"), QStringLiteral("3"));
    f->acSave->trigger();
    settle();
    newLine(f, QStringLiteral("A"), QStringLiteral("-2"));
    typeLine(f, "LOCATION", QStringLiteral("A2"));
    f->acSave->trigger();
    settle();
    ASSERT_EQ(stored(QStringLiteral("count(*) from INVENTORYADJUSTLINES where ADJUSTMENTNO = 42")), QStringLiteral("2"));

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    ASSERT_TRUE(f->btnPost->isEnabled());
    QStringList said;
    ui::setMessageAnswerer([&said](const ui::MessageRequest &r) {
        said << r.text;
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->btnPost->click();
    settle();
    ui::setMessageAnswerer({});
    EXPECT_TRUE(said.contains(QStringLiteral("Posting is complete"))) << said.join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("ADJUSTMENTSTATUS from INVENTORYADJUSTMENTS")), QStringLiteral("Updated"));
    // 10 + 3 at A1; 0 - 2 at A2 (negative stock allowed here).
    EXPECT_EQ(stored(QStringLiteral("list(LOCATIONCODE || '=' || cast(INVENTORYQTY as integer), ' ') from (select * "
                                    "from INVENTORY where ITEMCODE = 'A' order by LOCATIONCODE)")),
              QStringLiteral("A1=13 A2=-2"));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORY I where I.LOCATIONCODE = 'A2' and I.INVENTORYQTY <> "
                                    "(select sum(T.INVENTORYQTY) from INVENTORYTRANSACTIONS T where T.ITEMCODE = "
                                    "I.ITEMCODE and T.WAREHOUSECODE = I.WAREHOUSECODE and T.LOCATIONCODE = "
                                    "I.LOCATIONCODE and T.INVENTORYUNIT = I.INVENTORYUNIT)")),
              QStringLiteral("0"));
    f->close();
}

} // namespace
