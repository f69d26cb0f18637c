// Item costing: correcting an item's company costs by hand, the history
// the database keeps of every cost change with its reason, the lock while
// costs are kept per site, and the screen's actions and buttons.
#include "pricingtest.h"

#include "items/master/frmitemcosting.h"
#include "items/master/itempricing.h"
#include "platform/ui/dbcontrols.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace items;

// Fixture for the costing tests: two items with identical figures, so any difference between them
// comes from the older history row given to BOLT or from what a test changes itself. The tests
// type into the screen's cost boxes and then query the tables, so a cost counts as saved only when
// the database holds it.
class CostingTest : public pricingtest::PricingScreensTest {
protected:
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        // Both items sell at 3 and are bought at 2, with a last cost of 1.5, an average cost of
        // 1.25, a standard cost of 1 and 40 on hand. The expected values further down derive from
        // these figures, so changing one here means changing them too.
        for (const char *code : {"BOLT", "NUT"})
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY, "
                                "STDSELLPRICE, STDBUYPRICE, LASTCOST, AVERAGECOST, STANDARDCOST, ONHANDQTY) "
                                "values (:C, 'Hex bolt', 'EA', 'Active', 'Purchasing', 3, 2, 1.5, 1.25, 1, 40)"),
                 {{QStringLiteral("C"), QString::fromLatin1(code)}});
        // An older change recorded elsewhere.
        exec(QStringLiteral("insert into ITEMCOSTHISTORY (ITEMCODE, COSTCHANGEDATE, COSTTYPE, OLDCOST, NEWCOST) "
                            "values ('BOLT', '2020-05-01 10:00', 'Average Cost', 1.2, 1.25)"));
    }

    // Opens the screen through the routine ShowItemCosting, then looks up the screen that is
    // showing. The result can be null, so callers assert on it before using it.
    static TfrmItemCosting *openOn(const QString &code)
    {
        ShowItemCosting(code);
        return shownScreen<TfrmItemCosting>();
    }

    // Reads the cell as display text. Callers turn costs into numbers before comparing, so
    // trailing zeros in the grid's format do not matter.
    static QString historyCell(TfrmItemCosting *f, int row, int column)
    {
        return f->DBViewHistory->model()->index(row, column).data().toString();
    }

};

TEST_F(CostingTest, AManualCorrectionIsRecordedFirstInTheHistory)
{
    TfrmItemCosting *f = openOn(QStringLiteral("BOLT"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Costing"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // The margin is taken on the selling price with the buy price as cost: (3 - 2) / 3 = 33.33%.
    // The last cost of 1.5 would have given 50.
    EXPECT_EQ(f->edtStdMargin->text(), QStringLiteral("33.33"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtONHANDQTY"))->text().toDouble(), 40);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtSOURCEDBY"))->text(), QStringLiteral("Purchasing"));
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtSTDSELLPRICE"))->isReadOnly());
    // Only the row inserted by the fixture is here; creating the item with its costs added no
    // history of its own.
    EXPECT_EQ(f->DBViewHistory->model()->rowCount(), 1);
    // Browsing: nothing to save; costing never adds or deletes.
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    ASSERT_TRUE(f->edtLastCost->isEnabled());
    f->edtLastCost->setFocus();
    // Selecting the old text first makes the typed digits replace it instead of being added to it.
    f->edtLastCost->selectAll();
    QTest::keyClicks(f->edtLastCost, QStringLiteral("1.75"));
    // Typing alone moves the record into Edit, and Save and Cancel become enabled with that state;
    // Add stays disabled in both states.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acAdd->isEnabled());
    // F6 saves the record, and F7 further down cancels it.
    QTest::keyClick(f->edtLastCost, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select LASTCOST from ITEMMASTER where ITEMCODE='BOLT'")).toDouble(), 1.75);
    EXPECT_FALSE(f->acSave->isEnabled());

    // The change the database recorded is at the top, with its reason; the
    // reason went with that change only.
    ASSERT_EQ(f->DBViewHistory->model()->rowCount(), 2);
    // Column 1 is the cost type, 2 the old cost and 3 the new one. The new row stands above the
    // 2020 row, which moves down to row 1.
    EXPECT_EQ(historyCell(f, 0, 1), QStringLiteral("Last Cost"));
    EXPECT_DOUBLE_EQ(historyCell(f, 0, 2).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(historyCell(f, 0, 3).toDouble(), 1.75);
    EXPECT_EQ(historyCell(f, 1, 1), QStringLiteral("Average Cost"));
    EXPECT_EQ(f->DBViewHistory->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date Changed"));
    EXPECT_EQ(committed(QStringLiteral("select COSTCHANGEREASON from ITEMCOSTHISTORY where ITEMCODE='BOLT' "
                                       "and COSTTYPE='Last Cost'"))
                  .toString(),
              QStringLiteral("Manual Change"));
    // The reason must be gone from the item's own row after the save, or a later change made
    // outside this screen would be recorded as manual too.
    EXPECT_TRUE(committed(QStringLiteral("select COSTCHANGEREASON from ITEMMASTER where ITEMCODE='BOLT'")).isNull());

    // A second correction is a manual change too; a change made elsewhere
    // without a reason is recorded without one.
    f->edtStandardCost->setFocus();
    f->edtStandardCost->selectAll();
    QTest::keyClicks(f->edtStandardCost, QStringLiteral("0.9"));
    QTest::keyClick(f->edtStandardCost, Qt::Key_F6);
    EXPECT_EQ(historyCell(f, 0, 1), QStringLiteral("Standard Cost"));
    exec(QStringLiteral("update ITEMMASTER set AVERAGECOST = 1.3 where ITEMCODE='BOLT'"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMCOSTHISTORY where ITEMCODE='BOLT' "
                                       "and COSTCHANGEREASON='Manual Change'"))
                  .toInt(),
              2);
    // The condition on the new cost of 1.3 is needed because the fixture's older row is also an
    // average cost change, with a new cost of 1.25.
    EXPECT_TRUE(committed(QStringLiteral("select COSTCHANGEREASON from ITEMCOSTHISTORY where ITEMCODE='BOLT' "
                                         "and COSTTYPE='Average Cost' and NEWCOST=1.3"))
                    .isNull());
    // Saving with nothing changed records nothing.
    exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Renamed' where ITEMCODE='BOLT'"));
    // Four rows: the fixture's, the last cost, the standard cost and the average cost updated by
    // statement. The change of description adds none.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMCOSTHISTORY where ITEMCODE='BOLT'")).toInt(), 4);

    // Cancel drops a typed cost.
    f->edtAverageCost->setFocus();
    f->edtAverageCost->selectAll();
    QTest::keyClicks(f->edtAverageCost, QStringLiteral("9"));
    QTest::keyClick(f->edtAverageCost, Qt::Key_F7);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // 1.3 is the value written by the direct update above; the typed 9 never reached the table.
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select AVERAGECOST from ITEMMASTER where ITEMCODE='BOLT'")).toDouble(), 1.3);

    // The same cost typed again changes nothing and leaves no reason for
    // the next change made elsewhere.
    f->qryMasterEntry_->refreshRecord();
    f->edtAverageCost->setFocus();
    f->edtAverageCost->selectAll();
    // The record was refreshed first because 1.3 was written behind the screen's back. Against a
    // record still holding 1.25, this typing would be a real change and the case would prove
    // nothing.
    QTest::keyClicks(f->edtAverageCost, QStringLiteral("1.3"));
    QTest::keyClick(f->edtAverageCost, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_TRUE(committed(QStringLiteral("select COSTCHANGEREASON from ITEMMASTER where ITEMCODE='BOLT'")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMCOSTHISTORY where ITEMCODE='BOLT'")).toInt(), 4);
}

// The lock needs both conditions at once: the rule switched on and a site row for the item. Only
// BOLT gets a site row, so NUT stays editable with the rule on, and BOLT is editable again once it
// is off.
TEST_F(CostingTest, CostsKeptPerSiteAreNotEditedHere)
{
    exec(QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, SYSUNIQUEID) values ('BOLT', 'NORTH', 990001)"));
    struct Case {
        int costBySite;
        const char *item;
        bool editable;
    };
    const Case cases[] = {
        {1, "BOLT", false},
        {1, "NUT", true},
        {0, "BOLT", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // The rule is set before the screen is opened, so each case opens under its own setting.
        exec(QStringLiteral("update ITEMRULES set COSTBYSITE = :C"), {{QStringLiteral("C"), c.costBySite}});
        TfrmItemCosting *f = openOn(QString::fromLatin1(c.item));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QString::fromLatin1(c.item));
        for (ui::TDBEdit *edit : {f->edtLastCost, f->edtAverageCost, f->edtStandardCost})
            EXPECT_EQ(edit->isEnabled(), c.editable) << edit->objectName().toStdString();
        // The function must give the same answer as the boxes on the screen.
        EXPECT_EQ(CanEditItemCompanyCosts(QString::fromLatin1(c.item)), c.editable);
        f->close();
        // Closing leaves the screen's deletion posted as an event; delivering it here destroys the
        // screen before the next case opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CostingTest, ButtonsAndRelatedCommandsActOnTheItem)
{
    // The stub stands in for the real routine and collects the arguments of each call, so the
    // click can be checked without opening another screen.
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    TfrmItemCosting *f = openOn(QStringLiteral("NUT"));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnInventoryAvailability, Qt::LeftButton);
    ASSERT_EQ(availability.size(), 1);
    EXPECT_EQ(availability.first(), (QVariantList{QStringLiteral("NUT"), QString()}));

    // A pending correction is saved before the list shows another item.
    f->edtLastCost->setFocus();
    f->edtLastCost->selectAll();
    QTest::keyClicks(f->edtLastCost, QStringLiteral("2.5"));
    // Moves the list from NUT to BOLT while 2.5 is still unsaved. The entry record follows to
    // BOLT, and from here on the screen's item is BOLT, which is why pricing is expected to open
    // on it.
    f->qryMaster_->first();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("BOLT"));
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select LASTCOST from ITEMMASTER where ITEMCODE='NUT'")).toDouble(), 2.5);

    // "Item Pricing" of the Related menu opens pricing on this item.
    QAction *pricing = f->pmnuRelated->findChild<QAction *>(QStringLiteral("mnuItemPricing"));
    ASSERT_NE(pricing, nullptr);
    pricing->trigger();
    QWidget *screen = nullptr;
    // The pricing screen is found by its object name among the visible top-level windows, and its
    // dataset by name as well, so the test does not need the screen's class.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmItemPricing") && w->isVisible())
            screen = w;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_"))->fieldByName(QStringLiteral("ITEMCODE")).asString(),
              QStringLiteral("BOLT"));

    // Closing with a pending correction asks first; No drops it.
    activate(f);
    f->edtAverageCost->setFocus();
    f->edtAverageCost->selectAll();
    QTest::keyClicks(f->edtAverageCost, QStringLiteral("7"));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    // The guarded pointer turns null when the screen is destroyed, which proves that answering No
    // still lets it close. The plain pointer must not be used after that.
    QPointer<TfrmItemCosting> guard(f);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    // BOLT still has the fixture's average cost of 1.25, not the typed 7.
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select AVERAGECOST from ITEMMASTER where ITEMCODE='BOLT'")).toDouble(), 1.25);
    // Puts back an answerer that picks each message's default button, so that later messages are
    // not answered No.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
}

} // namespace
