// The stock road of a new user on the demonstration company, through the
// Inventory menu: a first open adjustment batch entered and posted.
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
};

TEST_F(InventoryRoadTest, AFirstAdjustmentReachesItsPostButton)
{
    main->resize(1366, 768);
    auto *f = openFromMenu<TfrmInventoryAdjustments>(main->InventoryMenu, QStringLiteral("acInventoryAdjustments"),
                                                     QStringLiteral("Inventory Adjustments"));
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    for (const char *item : {"BOLT-M8", "NUT-M8"}) {
        f->acAdd->trigger();
        settle();
        typeLine(f, "ITEMCODE", QLatin1String(item));
        typeLine(f, "ADJUSTMENTQTY", QStringLiteral("-10"));
        f->acSave->trigger();
        settle();
    }
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, ADJUSTMENTCOST from INVENTORYADJUSTLINES where ADJUSTMENTNO = 2 order by ITEMCODE")), QString());
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_TRUE(f->btnPost->isEnabled());
}

} // namespace
