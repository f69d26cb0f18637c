// The supplier catalogue road through the real windows at 1366x768 on the
// demonstration company: "Purchasing" → "Supplier Catalogues", the list's
// HF-2026 opened on its "Lines" page, WASHER-M8 ticked and "Convert Selected
// Codes to Inventory Items" pressed. The item made is read back from the
// database (its unit, prices and supplier from the catalogue line), and so
// is the line's link; the window lies whole on the screen and is grabbed
// to pictures in /tmp to be looked at.
#include "roadtest.h"

#include "common/linedrecord.h"
#include "core/frmmain.h"
#include "items/catalogues/frmsuppliercatalogues.h"

#include <QTabWidget>

namespace {

class CataloguesRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
    }
};

TEST_F(CataloguesRoadTest, WasherOfTheHarbourFastenersCatalogueMadeAnItem)
{
    auto *f = openFromMenu<items::TfrmSupplierCatalogues>(main->PurchasingMenu, QStringLiteral("acSupplierCatalogues"),
                                                          QStringLiteral("Supplier Catalogues"));
    ASSERT_NE(f, nullptr);
    picture(f, QStringLiteral("road179-list"));
    // Found with the quick search and opened, as a user opens it.
    ROAD_STEP(findAndShow(f, QStringLiteral("HF-2026")));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    picture(f, QStringLiteral("road179-detail"));
    f->pcMaster->setCurrentWidget(f->linesPage());
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    EXPECT_EQ(f->component<QWidget>(QStringLiteral("gbLines"))->property("title").toString(),
              QStringLiteral("Catalogue Name: HF-2026 [Active]"));
    int washer = -1;
    for (int r = 0; r < f->DBViewLines->model()->rowCount(); ++r)
        if (f->DBViewLines->model()->index(r, columnOf(f->DBViewLines, QStringLiteral("CATALOGUECODE"))).data() ==
            QStringLiteral("WASHER-M8"))
            washer = r;
    ASSERT_GE(washer, 0);
    const QModelIndex tick = f->DBViewLines->model()->index(washer, columnOf(f->DBViewLines, QStringLiteral("Selected")));
    QTest::mouseClick(f->DBViewLines->viewport(), Qt::LeftButton, {}, f->DBViewLines->visualRect(tick).center());
    settle();
    EXPECT_TRUE(f->isSelected(washer));
    fitsTheScreen(f, {QStringLiteral("DBViewLines")});
    picture(f, QStringLiteral("road179-lines"));
    const int mark = messageMark();
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnConvert")), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownSince(mark), QStringLiteral("Conversion Complete"));
    EXPECT_EQ(rows(QStringLiteral("select ITEMUNIT, STDBUYPRICE, STDSELLPRICE, PRIMARYSUPPLIER, ITEMSTATUS from ITEMMASTER "
                                  "where ITEMCODE = 'WASHER-M8'")),
              QStringLiteral("EA|0.0200|0.0500|Harbour Fasteners|Active"));
    EXPECT_EQ(rows(QStringLiteral("select LINKEDITEMCODE from CATALOGUELINES where CATALOGUECODE = 'WASHER-M8'")),
              QStringLiteral("WASHER-M8"));
    picture(f, QStringLiteral("road179-converted"));
}

} // namespace
