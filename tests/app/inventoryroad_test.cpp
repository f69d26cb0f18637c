// The stock road of a new user on the demonstration company, through the
// Inventory menu at 1366x768: Inventory → Inventory Adjustments, the
// company's first open batch added, two lines typed into its grid (each
// costed at the item's cost by the company's method, not at 0.00), back
// to the Detail page and posted with "Post All Adjustments"; every stock
// row of the items is the sum of its movements afterwards.
#include "roadtest.h"

#include "inventory/frminventoryadjustments.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryAdjustments;

class InventoryRoadTest : public demotest::RoadTest {
protected:
    void typeLine(TfrmInventoryAdjustments *f, const char *field, const QString &text)
    {
        typeIntoCell(f->DBViewLines, std::max(0, f->qryDetailLines_->recNo()), QLatin1String(field), text);
        settle();
    }
    // The item's cost by the company's costing method, as stored.
    QString itemCost(const QString &item) const
    {
        return rows(QStringLiteral("select iif(S.INVENTORYCOSTMETHOD = 'Standard', M.STANDARDCOST, M.AVERAGECOST) "
                                   "from ITEMMASTER M cross join SYSTEMMASTER S where M.ITEMCODE = :I"),
                    {{QStringLiteral("I"), item}});
    }
};

TEST_F(InventoryRoadTest, AFirstAdjustmentIsCostedAndPosted)
{
    main->resize(1366, 768);
    // The demo's one adjustment is posted: the list of open batches is empty.
    ASSERT_EQ(rows(QStringLiteral("select count(*) from INVENTORYADJUSTMENTS where ADJUSTMENTSTATUS <> 'Updated'")),
              QStringLiteral("0"));
    auto *f = openFromMenu<TfrmInventoryAdjustments>(main->InventoryMenu, QStringLiteral("acInventoryAdjustments"),
                                                     QStringLiteral("Inventory Adjustments"));
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    const QString number = fieldText(f->qryMasterEntry_, "ADJUSTMENTNO");
    for (const char *item : {"BOLT-M8", "NUT-M8"}) {
        SCOPED_TRACE(item);
        f->acAdd->trigger();
        settle();
        typeLine(f, "ITEMCODE", QLatin1String(item));
        typeLine(f, "ADJUSTMENTQTY", QStringLiteral("-10"));
        const int mark = messageMark();
        f->acSave->trigger();
        settle();
        ASSERT_FALSE(f->qryDetailLines_->isEditing()) << shownSince(mark).toStdString();
    }
    for (const char *item : {"BOLT-M8", "NUT-M8"}) {
        SCOPED_TRACE(item);
        const QString cost = rows(QStringLiteral("select ADJUSTMENTCOST from INVENTORYADJUSTLINES where "
                                                 "ADJUSTMENTNO = :N and ITEMCODE = :I"),
                                  {{QStringLiteral("N"), number}, {QStringLiteral("I"), QLatin1String(item)}});
        EXPECT_EQ(cost, itemCost(QLatin1String(item)));
        EXPECT_NE(cost, QStringLiteral("0.0000"));
    }

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    ASSERT_TRUE(f->btnPost->isEnabled());
    const int mark = messageMark();
    f->btnPost->click();
    settle();
    EXPECT_EQ(messagesSince(mark), (QStringList{QStringLiteral("Are you sure you wish to post this adjustment batch now?"),
                                                QStringLiteral("Posting is complete")}));
    EXPECT_EQ(rows(QStringLiteral("select ADJUSTMENTSTATUS from INVENTORYADJUSTMENTS where ADJUSTMENTNO = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("Updated"));
    // Out of MAIN/A1: 1000 - 10 bolts, 2000 - 10 nuts; the sealant stays.
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(INVENTORYQTY as integer) from INVENTORY where WAREHOUSECODE = "
                                  "'MAIN' and LOCATIONCODE = 'A1' and INVENTORYUNIT = 'EA' order by ITEMCODE")),
              QStringLiteral("BOLT-M8|990;NUT-M8|1990;SEALANT-300|24"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORY I where I.INVENTORYQTY <> (select coalesce(sum("
                                  "T.INVENTORYQTY), 0) from INVENTORYTRANSACTIONS T where T.ITEMCODE = I.ITEMCODE and "
                                  "T.WAREHOUSECODE = I.WAREHOUSECODE and T.LOCATIONCODE = I.LOCATIONCODE and "
                                  "T.INVENTORYUNIT = I.INVENTORYUNIT)")),
              QStringLiteral("0"));
    f->close();
}

} // namespace
