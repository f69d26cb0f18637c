// The buttons of a screen's filter bar and Related toolbar, on a list screen
// given bars of the names the screen preparation uses.
#include "listscreen.h"

#include "common/screenmenus.h"
#include "core/screenregistry.h"

#include <QMenu>
#include <QToolBar>

namespace {

using listtest::TfrmTestItems;

class ScreenMenusTest : public listtest::ListScreenTest {
protected:
    TfrmTestItems *open()
    {
        TfrmTestItems *f = listtest::ShowTestItems();
        activate(f);
        return f;
    }

    static QAction *filterButton(QToolBar *bar, const QString &caption, const QString &condition)
    {
        QAction *a = bar->addAction(caption);
        a->setProperty("description", condition);
        QObject::connect(a, &QAction::triggered, a, [a] { common::FilterClickEvent(a); });
        return a;
    }
};

TEST_F(ScreenMenusTest, FilterBarButtonsSwapTheListsConditionAndAllLiftsThem)
{
    TfrmTestItems *f = open();
    auto *bar = new QToolBar(f);
    bar->setObjectName(QStringLiteral("ScreenFilterBar"));
    QAction *all = filterButton(bar, QStringLiteral("All"), QString());
    QAction *boxes = filterButton(bar, QStringLiteral("Boxes"), QStringLiteral("ITEMUNIT='BOX'"));
    QAction *crates = filterButton(bar, QStringLiteral("Crates"), QStringLiteral("ITEMUNIT='CRATE'"));
    f->qryMaster_->last();
    const int everything = f->qryMaster_->recordCount();
    f->qryMaster_->first();
    ui::TDataSetModel *model = f->DBView->dataModel();
    const QString unitCaption = model->headerData(2, Qt::Horizontal).toString();
    ASSERT_EQ(unitCaption, QStringLiteral("Unit"));

    QTest::mouseClick(bar->widgetForAction(crates), Qt::LeftButton);
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    // Another filter replaces the first rather than narrowing it.
    QTest::mouseClick(bar->widgetForAction(boxes), Qt::LeftButton);
    EXPECT_TRUE(f->qryMaster_->conditionEnabled(QStringLiteral("Boxes")));
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Crates")));
    const QStringList units = cells(f, 2);
    ASSERT_FALSE(units.isEmpty());
    EXPECT_EQ(units.count(QStringLiteral("BOX")), units.size());

    QTest::mouseClick(bar->widgetForAction(all), Qt::LeftButton);
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Boxes")));
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Crates")));
    f->qryMaster_->last();
    EXPECT_EQ(f->qryMaster_->recordCount(), everything);
    EXPECT_TRUE(cells(f, 2).contains(QStringLiteral("EA")));
    // The captions the screen gave its columns stay.
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Unit"));
}

TEST_F(ScreenMenusTest, RelatedButtonsClickTheirLinksEntry)
{
    TfrmTestItems *f = open();
    QMenu *links = f->linksMenu();
    int pricing = 0, notes = 0;
    QObject::connect(links->addAction(QStringLiteral("&Pricing")), &QAction::triggered, [&] { ++pricing; });
    QMenu *history = links->addMenu(QStringLiteral("History"));
    QObject::connect(history->addAction(QStringLiteral("Notes && Memos")), &QAction::triggered, [&] { ++notes; });

    auto *bar = new QToolBar(f);
    bar->setObjectName(QStringLiteral("RelatedBar"));
    for (const char *caption : {"Pricing", "Notes & Memos |", "Customise"}) {
        QAction *a = bar->addAction(QLatin1String(caption));
        QObject::connect(a, &QAction::triggered, a, [a] { common::RelatedClickEvent(a); });
    }
    EXPECT_EQ(common::FindBarLinkByCaption(bar, QStringLiteral("Customise")), bar->actions().last());
    EXPECT_EQ(common::FindBarLinkByCaption(bar, QStringLiteral("customise")), nullptr);

    QTest::mouseClick(bar->widgetForAction(bar->actions().at(0)), Qt::LeftButton);
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(1)), Qt::LeftButton);
    EXPECT_EQ(pricing, 1);
    EXPECT_EQ(notes, 1);

    // Customising with nothing chosen changes nothing and stores nothing.
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(2)), Qt::LeftButton);
    EXPECT_TRUE(bar->actions().at(0)->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RELATEDBARS")).toInt(), 0);

    // A choice is kept for the user and screen, and the bar follows it.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), [](const QVariantList &) {
        return QVariant(QStringLiteral("Notes & Memos\nCustomise"));
    });
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(2)), Qt::LeftButton);
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), {});
    EXPECT_EQ(common::LoadRelatedToolbarInfo(QStringLiteral("frmTestItems")), QStringLiteral("Notes & Memos\nCustomise"));
    EXPECT_EQ(bar->actions().at(0)->text(), QStringLiteral("Notes & Memos |"));
    EXPECT_FALSE(common::FindBarLinkByCaption(bar, QStringLiteral("Pricing"))->isVisible());
    common::SaveRelatedToolbarInfo(QStringLiteral("frmTestItems"), QStringLiteral("Pricing"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RELATEDBARS")).toInt(), 1);
}

TEST_F(ScreenMenusTest, CaptionNormalisations)
{
    EXPECT_EQ(common::StripCaptionAmpersands(QStringLiteral("&Notes && Memos")), QStringLiteral("Notes & Memos"));
    EXPECT_EQ(common::StripPipeSuffix(QStringLiteral("Pricing |")), QStringLiteral("Pricing"));
    EXPECT_EQ(common::StripPipeSuffix(QStringLiteral("Pricing")), QStringLiteral("Pricing"));
}

} // namespace
