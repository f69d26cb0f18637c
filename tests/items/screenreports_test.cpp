// The Reports button of a screen, tried on the item master: the reports
// written for the screen, with the current item as their key, filtered by
// the user's output rights and the company's overrides; forms and reports of
// other screens never listed.
#include "itemstest.h"

#include "core/coresettings.h"
#include "common/screenmenus.h"
#include "common/screenreports.h"
#include "core/actiondispatch.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/userrights.h"
#include "items/master/frmitemmaster.h"
#include "platform/ui/actions.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

using items::TfrmItemMaster;

class ScreenReportsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, UNITDESCRIPTION) values ('EA', 'Each')"));
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('W1', 'Widget', 'EA')"));
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECMOD, SECREP) values "
                            "('PICKER', 0, 'x', 'acMMInventory,acSMInventoryAnalysis,ACITEMS', "
                            "'\"Stock Ageing[1]\",\"Bin Labels[0]\"')"));
        const QString insert = QStringLiteral(
            "insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, INCLUDEMAIN, "
            "MENUORDER, SPECIFICSCREEN, REPORTORFORM) values (%1)");
        for (const char *row : {"1, 'Inventory', 'System', 'Stock Ageing', 2, 1, 20, null, null",
                                "2, 'Inventory', 'Company', 'stock ageing', 1, 1, 10, null, null",
                                "3, 'Inventory', 'System', 'Stock Turnover', 1, 1, 30, null, null",
                                "4, 'Inventory', 'System', 'Bin Labels', 0, 0, 40, 'Items', 'Report'",
                                "5, 'Inventory', 'System', 'Bin Label Form', 0, 1, 50, 'Items', 'Form'",
                                "6, 'Inventory', 'System', 'Shelf Tags', 0, 1, 45, 'Items', 'Report'",
                                "7, 'Inventory', 'Company', 'SHELF TAGS', 0, 1, 46, 'Items', 'Report'",
                                "8, 'Inventory', 'System', 'Descriptor List', 0, 1, 5, 'Descriptors', 'Report'"})
            exec(insert.arg(QLatin1String(row)));
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) { runs << args; };
    }

    // The outputs asked for.
    QList<core::OutputRunArgs> runs;

    void signInAs(const QString &user, bool administrator, const QString &secmod)
    {
        signIn(user, administrator);
        core::ApplyUserActionRights(secmod);
    }

    static TfrmItemMaster *openOn(const QString &code)
    {
        core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {code});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemMaster *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    static ui::TAction *action(const char *name)
    {
        return core::dmModule()->MainActions->find(QLatin1String(name));
    }

    static QStringList entries(QMenu *menu)
    {
        QStringList list;
        for (QAction *a : menu->actions())
            list << a->text() + QLatin1Char('|') + a->statusTip();
        return list;
    }
};

TEST_F(ScreenReportsTest, TheButtonListsTheScreensReportsForTheCurrentItem)
{
    signInAs(QStringLiteral("PICKER"), false, QStringLiteral("acMMInventory,acSMInventoryAnalysis,ACITEMS"));
    // No screen open: nothing is built.
    EXPECT_FALSE(common::FillScreenReportsMenu(action("acBTNItemsReports")));

    TfrmItemMaster *f = openOn(QStringLiteral("W1"));
    ASSERT_NE(f, nullptr);
    QMenu *popup = f->findChild<QMenu *>(QStringLiteral("pumnuItemsReports"));
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(f->btnReports, Qt::LeftButton);
    // A report left off the main window still shows on its screen; the form
    // and the company-replaced report without the right do not.
    EXPECT_EQ(entries(popup), QStringList{QStringLiteral("Bin Labels|W1")});
    popup->hide();

    // Choosing it logs the use and runs it for the item.
    core::coreSettings().ActivateScreenLogging = true;
    popup->actions().first()->trigger();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCREENLOGGING where SCREENNAME='Bin Labels' and "
                                       "SCREENCATEGORY='Screen Report'"))
                  .toInt(),
              1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Bin Labels"));
    EXPECT_EQ(runs[0].OutputType, 0);
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;W1\""));
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(runs[0].Copies, 1);
}

TEST_F(ScreenReportsTest, AnAdministratorGetsEveryReportButFormsAndReplacedOnes)
{
    signInAs(QStringLiteral("ADMIN"), true, QString());
    TfrmItemMaster *f = openOn(QStringLiteral("W1"));
    ASSERT_NE(f, nullptr);
    QMenu *popup = f->findChild<QMenu *>(QStringLiteral("pumnuItemsReports"));
    ASSERT_TRUE(action("acBTNItemsReports")->execute());
    EXPECT_EQ(entries(popup), (QStringList{QStringLiteral("Bin Labels|W1"), QStringLiteral("SHELF TAGS|W1")}));

    // The pop-up's own opening rebuilds it, even when emptied meanwhile.
    popup->clear();
    common::ReportsMenuPopup(popup);
    EXPECT_EQ(popup->actions().size(), 2);

    // An action without a row of the table fills nothing.
    EXPECT_FALSE(common::FillScreenReportsMenu(action("acBTNAssemblyTimesheetsReports")));
    EXPECT_EQ(common::FindScreenReportsButton(QStringLiteral("ACBTNITEMSREPORTS"))->specificScreen,
              std::string("Items"));
}

// The screen's links entries follow the rights of their commands: a clerk
// without acItemPricing has no "Item Pricing" in the Related menu nor on the
// Related toolbar; the entries of commands he is granted stay.
TEST_F(ScreenReportsTest, TheRelatedEntriesOfCommandsNotGrantedAreHidden)
{
    signInAs(QStringLiteral("PICKER"), false, QStringLiteral("acMMInventory,ACITEMS,acItemHazards"));
    TfrmItemMaster *f = openOn(QStringLiteral("W1"));
    ASSERT_NE(f, nullptr);
    QMenu *links = f->linksMenu();
    const auto shown = [links](const QString &caption) {
        for (QAction *a : links->actions())
            if (a->text() == caption)
                return a->isVisible();
        return false;
    };
    EXPECT_FALSE(shown(QStringLiteral("Item Pricing")));
    EXPECT_FALSE(shown(QStringLiteral("Item Costing")));
    EXPECT_TRUE(shown(QStringLiteral("Item Hazards")));
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    const QAction *pricing = common::FindBarLinkByCaption(bar, QStringLiteral("Item Pricing"));
    EXPECT_TRUE(!pricing || !pricing->isVisible());
    const QAction *hazards = common::FindBarLinkByCaption(bar, QStringLiteral("Item Hazards"));
    ASSERT_NE(hazards, nullptr);
    EXPECT_TRUE(hazards->isVisible());
}

} // namespace
