// An item's figures per site as a user keeps them: the site master (a new
// site from the item, an edited one marked as changed by hand, the costs
// only where the company costs by site, the re-order captions following
// the basis), the site settings (six fields required, one row per site and
// order class, a receipt location of the receipt warehouse), and the copy
// of an item with its add-ons and forecasts.
#include "subformstest.h"

#include "items/master/itemrecord.h"
#include "items/subforms/frmitemsitemaster.h"
#include "items/subforms/frmitemsitesettings.h"
#include "platform/ui/dbcontrols.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

using items::TfrmItemSiteMaster;
using items::TfrmItemSiteSettings;

// Each test starts from the same small company: item S1, the sites North and South, and the
// warehouses MAIN and BACK with one location each. A test opens a screen on S1, works it through
// its buttons, grid cells or dataset, and then checks both the dataset in memory and the rows in
// the tables. The rows of the set-up are written by SQL before a form is opened, because the forms
// read them. TearDown deletes the forms a test left open before the base fixture takes its own
// set-up down.
class ItemSitesTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        // The figures all differ from each other and from zero, so a new site row that shows 5,
        // 20, 3 and 12.5 must have taken each one from its own column of the item.
        addItem(QStringLiteral("S1"), QStringLiteral("EA"),
                {{QStringLiteral("REORDERLEVEL"), 5}, {QStringLiteral("REORDERQTY"), 20}, {QStringLiteral("LEADTIME"), 3},
                 {QStringLiteral("LASTCOST"), QStringLiteral("12.5")}, {QStringLiteral("STANDARDCOST"), 11}});
        for (const char *site : {"North", "South"})
            exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values (:S)"),
                 {{QStringLiteral("S"), QString::fromLatin1(site)}});
        for (const char *wh : {"MAIN", "BACK"})
            exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE) values (:W)"),
                 {{QStringLiteral("W"), QString::fromLatin1(wh)}});
        // Each warehouse has one location with a code of its own, so A1 fits MAIN and B1 fits
        // BACK. The receipt location check further down depends on this split.
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('BACK', 'B1')"));
    }
    void TearDown() override
    {
        // The forms are gathered first and deleted afterwards. Deleting one form may destroy
        // another in the list; its QPointer then turns null, and deleting null does nothing, where
        // a plain pointer would be deleted twice.
        QList<QPointer<QWidget>> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<items::TfrmItemSubform *>(w))
                forms << w;
        for (const QPointer<QWidget> &f : forms)
            delete f.data();
        SubformsTest::TearDown();
    }
};

TEST_F(ItemSitesTest, TheSiteMasterStartsFromTheItemAndMarksEditsAsManual)
{
    struct Case {
        int costBySite;
    };
    // The case with 1 comes last on purpose of the rest of the test: COSTBYSITE stays at 1 after
    // the loop, so the form opened below runs with site costing on.
    for (const Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.costBySite);
        exec(QStringLiteral("update ITEMRULES set COSTBYSITE = :C"), {{QStringLiteral("C"), c.costBySite}});
        TfrmItemSiteMaster *f = open<TfrmItemSiteMaster>(QStringLiteral("S1"));
        ASSERT_TRUE(onDetail(f));
        EXPECT_EQ(f->gbCosts->isEnabled(), c.costBySite == 1);
        EXPECT_EQ(f->pcSites->isTabVisible(f->pcSites->indexOf(f->tsCostHistory)), c.costBySite == 1);
        // The next case changes COSTBYSITE by SQL, so it needs a form opened after that change;
        // this one is closed first.
        delete f;
    }
    // Switching site costing on made every item's site rows; the rows
    // below are added by hand.
    exec(QStringLiteral("delete from ITEMSITEMASTER"));

    TfrmItemSiteMaster *f = open<TfrmItemSiteMaster>(QStringLiteral("S1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Site Master"));
    // Add copies the item's figures into the new row at once, before a site has been chosen.
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, QStringLiteral("REORDERLEVEL")).toDouble(), 5);
    EXPECT_EQ(field(f, QStringLiteral("REORDERQTY")).toDouble(), 20);
    EXPECT_EQ(field(f, QStringLiteral("LEADTIME")), QStringLiteral("3"));
    EXPECT_EQ(field(f, QStringLiteral("LASTCOST")).toDouble(), 12.5);
    // The refused save leaves the row in Insert, so the site can be filled in and the same row
    // saved again.
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Site"));
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("SITENAME"), QStringLiteral("North")));
    click(f->btnSave);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Saving a new row is not a change by hand, so the mark stays null. The same query returns
    // Manual after the edit further down.
    EXPECT_TRUE(committed(QStringLiteral("select AVERAGECOSTCHANGE from ITEMSITEMASTER where SITENAME='North'")).isNull());

    // The same site again, in other letters, is a duplicate.
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("SITENAME"), QStringLiteral("north")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    // Dropping the refused row puts the focus back on North, the one saved row, which the details
    // page then shows.
    f->qryMasterEntry_->cancel();

    // The details of the focused site: its name above, the captions of its basis.
    f->pcSites->setCurrentWidget(f->tsSiteDetails);
    EXPECT_EQ(f->lblSiteName->text(), QStringLiteral("Site Name: North"));
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("REORDERBASIS")).setValue(QStringLiteral("Fixed Qty"));
    // The basis is set through the dataset here, and the captions are asked for directly. The
    // second edit below makes no such call and expects the captions to follow the save.
    f->ShowSiteCaption();
    QCoreApplication::processEvents();
    click(f->btnSave);
    EXPECT_EQ(f->lblReorderLevel->text(), QStringLiteral("Level (Qty)"));
    EXPECT_EQ(f->lblReorderQty->text(), QStringLiteral("ReOrder (Qty)"));
    // Only the re-order basis was edited, no cost; that alone sets the mark.
    EXPECT_EQ(committed(QStringLiteral("select AVERAGECOSTCHANGE from ITEMSITEMASTER where SITENAME='North'")).toString(),
              QStringLiteral("Manual"));
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("REORDERBASIS")).setValue(QStringLiteral("Days of Demand"));
    f->qryMasterEntry_->fieldByName(QStringLiteral("SOURCEDBY")).setValue(QStringLiteral("Custom"));
    click(f->btnSave);
    EXPECT_EQ(f->lblReorderLevel->text(), QStringLiteral("Level (Days)"));
    EXPECT_EQ(f->lblReorderQty->text(), QStringLiteral("ReOrder (Days)"));
    // A Qt widget counts as visible only while its parents are shown, so this check needs the
    // details page to be current still.
    EXPECT_TRUE(f->cbxCustomStyle->isVisible());
    f->pcSites->setCurrentWidget(f->tsSites);
    EXPECT_TRUE(f->lblSiteName->text().isEmpty());
}

TEST_F(ItemSitesTest, SiteSettingsRequireTheirFieldsOncePerSiteAndClass)
{
    TfrmItemSiteSettings *f = open<TfrmItemSiteSettings>(QStringLiteral("S1"));
    ASSERT_TRUE(onDetail(f));
    click(f->btnAdd);
    const int row = f->qryMasterEntry_->recNo();
    ASSERT_TRUE(setCell(f, row, QStringLiteral("SITENAME"), QStringLiteral("North")));
    // The row is saved in stages, and each refusal names the first field still empty: with just
    // the site it is the order class, with the class and issue fields added it is the receipt
    // warehouse, and then the receipt location. All stages work on the same unsaved row.
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select an Order Class"));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("ORDERCLASS"), QStringLiteral("Sales")));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("DEFAULTISSUEWHOUSE"), QStringLiteral("MAIN")));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("DEFAULTISSUELOCATION"), QStringLiteral("A1")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select an Receipt Warehouse"));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("DEFAULTRECEIPTWHOUSE"), QStringLiteral("MAIN")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select an Receipt Location"));

    // B1 is a location of another warehouse; a1 is MAIN's, as stored.
    const int receipt = entryColumn(f, QStringLiteral("DEFAULTRECEIPTLOCATION"));
    // With the earlier messages cleared, an empty result below would show that typing B1 raised no
    // message.
    ui::clearShownMessages();
    typeIntoCell(f->DBEntryView, row, receipt, QStringLiteral("B1"));
    // The event loop gets 20 ms to run, so that a message raised after the last keystroke is
    // recorded before it is read.
    QTest::qWait(20);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This location does not exist"));
    // A refused entry can leave the cell's editor open. Escape closes it if there is one;
    // indexWidget returns null when there is none.
    if (QWidget *again = f->DBEntryView->indexWidget(f->DBEntryView->model()->index(row, receipt)))
        QTest::keyClick(again, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(field(f, QStringLiteral("DEFAULTRECEIPTLOCATION")).isEmpty());
    typeIntoCell(f->DBEntryView, row, receipt, QStringLiteral("a1"));
    EXPECT_EQ(field(f, QStringLiteral("DEFAULTRECEIPTLOCATION")), QStringLiteral("A1"));
    click(f->btnSave);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);

    // Another class of the site is a row of its own; the same one is not.
    for (const char *orderClass : {"Purchasing", "sales"}) {
        click(f->btnAdd);
        const int r = f->qryMasterEntry_->recNo();
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"SITENAME", "North"}, {"ORDERCLASS", orderClass}, {"DEFAULTISSUEWHOUSE", "MAIN"},
                 {"DEFAULTISSUELOCATION", "A1"}, {"DEFAULTRECEIPTWHOUSE", "MAIN"}})
            f->qryMasterEntry_->fieldByName(QLatin1String(name)).setValue(QLatin1String(value));
        f->qryMasterEntry_->fieldByName(QStringLiteral("DEFAULTRECEIPTLOCATION")).setValue(QStringLiteral("A1"));
        Q_UNUSED(r);
        click(f->btnSave);
    }
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    f->qryMasterEntry_->cancel();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMSITEDEFAULTS where ITEMCODE='S1'")), 2);
}

TEST_F(ItemSitesTest, ACopyTakesTheAddOnsAndForecastsAskedFor)
{
    exec(QStringLiteral("insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE, ADDONDEFAULTQTY) values "
                        "('S1', 'Item Code', 'CABLE', 2)"));
    exec(QStringLiteral("insert into INVENTORYFORECAST (ITEMCODE, SITENAME, MAYFORECASTAPPLIES, MAYFORECASTQTY) "
                        "values ('S1', 'All Sites', 1, 40)"));
    struct Case {
        const char *code;
        bool include;
        int copied;
    };
    for (const Case c : {Case{"S2", true, 1}, Case{"S3", false, 0}}) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        // The source is given as s1 although it is stored as S1, so the copy must find it in
        // either letter case. The last two arguments get the same flag: S2 is made with both the
        // add-on and the forecast, S3 with neither.
        items::CopyItem(code, QStringLiteral("s1"), false, false, c.include, c.include);
        const QVariantMap key{{QStringLiteral("C"), code}};
        // The quantity is part of the condition, so a copied row that lost its figure of 2 would
        // count as 0 and fail for S2.
        EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMADDONS where ITEMCODE=:C and ADDONCODE='CABLE' "
                                      "and ADDONDEFAULTQTY=2"),
                       key),
                  c.copied);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYFORECAST where ITEMCODE=:C and "
                                      "SITENAME='All Sites' and MAYFORECASTQTY=40"),
                       key),
                  c.copied);
    }
}

} // namespace
