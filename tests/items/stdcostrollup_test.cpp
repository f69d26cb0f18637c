// The standard cost roll-up: the database's roll-up through the bills of
// material (a kit of bolts and nuts, two levels with labour, descriptors
// and scrap, the exclusions), a bill that contains itself, the dialog that
// reopens or replaces a roll-up without deleting anything until OK, and
// the review screen where items are ticked, given a new cost and updated.
#include "itemstest.h"

#include "core/runstate.h"
#include "items/costing/frmstdcostrollup.h"
#include "items/costing/frmstdcostrollupcreate.h"
#include "items/costing/stdcostrollup.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace items;

class StdCostRollupTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *sql : {
                 "update ASSEMBLYRULES set ROLLUPCOMPONENTCOSTTYPE='Average'",
                 "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SOURCEDBY, AVERAGECOST, STANDARDCOST) "
                 "values ('BOLT-M8', 'EA', 'Purchasing', 0.18, 0.20)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SOURCEDBY, AVERAGECOST, STANDARDCOST) "
                 "values ('NUT-M8', 'EA', 'Purchasing', 0.04, 0.05)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, STANDARDCOST) "
                 "values ('BOLTKIT-M8', 'Bolt and nut kit', 'EA', 'Assembly', 1.00)",
             })
            exec(QLatin1String(sql));
        bill("BOLTKIT-M8", 1, {{"Item Code", "BOLT-M8", 4, 0}, {"Item Code", "NUT-M8", 4, 0}});
        // A bulk version beside it, never current, with other quantities.
        exec(QStringLiteral("execute procedure CREATE_BOMVERSION('BOLTKIT-M8', 'STD', 'BULK', 'Bulk pack')"));
        exec(QStringLiteral("update BOMMASTER set BATCHQTY = 50 where ASSEMBLYCODE = 'BOLTKIT-M8' "
                            "and ASSEMBLYVERSION = 'BULK'"));
        exec(QStringLiteral("update BOMLINES set PERBATCHQTY = 300 where ITEMCODE = 'BOLTKIT-M8-BULK'"));
    }

    struct Line {
        const char *codeType, *code;
        double perBatch, scrap;
    };

    // The "Current" version STD of Assembly's bill, of BatchQty, with Lines.
    void bill(const char *Assembly, double BatchQty, std::initializer_list<Line> Lines)
    {
        const QString code = QLatin1String(Assembly);
        exec(QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY) "
                            "values (:A, 'STD', :A, 'Current', :B)"),
             {{QStringLiteral("A"), code}, {QStringLiteral("B"), BatchQty}});
        int n = 10;
        for (const Line &l : Lines) {
            exec(QStringLiteral("insert into BOMLINES (HEADERSYSUNIQUEID, ITEMCODE, LINENUMBER, CODETYPE, LINECODE, "
                                "LINEUNIT, PERBATCHQTY, LINESCRAPPERCENT, RUNORSETUP) "
                                "select SYSUNIQUEID, ITEMCODE, :N, :T, :C, 'EA', :Q, :S, 'Run' from BOMMASTER "
                                "where ITEMCODE = :A"),
                 {{QStringLiteral("A"), code}, {QStringLiteral("N"), n}, {QStringLiteral("T"), QLatin1String(l.codeType)},
                  {QStringLiteral("C"), QLatin1String(l.code)}, {QStringLiteral("Q"), l.perBatch},
                  {QStringLiteral("S"), l.scrap}});
            n += 10;
        }
    }

    // A roll-up as the dialog's OK makes it, for every site.
    static qint64 newRollup()
    {
        items::CreateNewCostRollup(false, QString());
        return items::CostRollupInProgressNow().id;
    }

    QString itemValue(const QString &Item, const char *Column) const
    {
        return committed(QStringLiteral("select cast(%1 as varchar(40)) from BOMCOSTROLLUPITEMS where ITEMCODE = :I")
                             .arg(QLatin1String(Column)),
                         {{QStringLiteral("I"), Item}})
            .toString();
    }

    QStringList detailLines(const QString &Item) const
    {
        return committed(QStringLiteral("select list(LINECODE || ' ' || cast(LINEQTY as numeric(18,4)) || ' x ' "
                                        "|| STANDARDCOST || ' = ' || TOTALCOST, '; ') from "
                                        "(select * from BOMCOSTROLLUPDETAIL where ITEMCODE = :I order by SYSUNIQUEID)"),
                         {{QStringLiteral("I"), Item}})
            .toString()
            .split(QStringLiteral("; "), Qt::SkipEmptyParts);
    }

    QString rolledItems() const
    {
        return committed(QStringLiteral("select list(ITEMCODE, ',') from (select ITEMCODE from BOMCOSTROLLUPITEMS "
                                        "order by ITEMCODE)"))
            .toString();
    }

    // The dialog, run by the menu's routine and handled by Act while it is up.
    void runDialog(const std::function<void(TfrmStdCostRollupCreate *)> &Act)
    {
        whenModal([Act](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmStdCostRollupCreate *>(modal);
            ASSERT_NE(dialog, nullptr) << "no roll-up dialog";
            Act(dialog);
        });
        core::CallOpenRoutine(QStringLiteral("ShowStdCostRollupCreate"), {});
    }

    static TfrmStdCostRollup *reviewScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmStdCostRollup *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    static int rowOf(TfrmStdCostRollup *f, const QString &Item)
    {
        for (int r = 0; r < f->DBView->model()->rowCount(); ++r)
            if (f->DBView->model()->index(r, columnOf(f->DBView, QStringLiteral("ITEMCODE"))).data().toString() == Item)
                return r;
        return -1;
    }
};

// The kit of four bolts at 0.18 and four nuts at 0.04 (their average cost):
// 0.72 + 0.16, nothing ticked, proposed at its rolled-up cost; the bulk
// version is no current bill and is not rolled up.
TEST_F(StdCostRollupTest, TheKitRollsUpAtTheComponentsAverageCost)
{
    newRollup();
    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ROLLEDUPCOST"), QStringLiteral("0.8800"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "NEWCOST"), QStringLiteral("0.8800"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ITEMROLLEDUPCOST"), QStringLiteral("0.8800"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "CURRENTSTDCOST"), QStringLiteral("1.0000"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ROLLUPFROM"), QStringLiteral("STD"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ITEMSELECTED"), QStringLiteral("0"));
    EXPECT_EQ(detailLines(QStringLiteral("BOLTKIT-M8")),
              (QStringList{QStringLiteral("BOLT-M8 4.0000 x 0.1800 = 0.7200"),
                           QStringLiteral("NUT-M8 4.0000 x 0.0400 = 0.1600")}));
    EXPECT_EQ(RolledUpCostCaption(), QStringLiteral("Average Cost"));
}

// Two levels: a sub-assembly of a bought item, labour and a descriptor in
// batches of two, used three times with 10 % scrap in a top assembly that
// also takes the bought item. Labour L1 costs 10.00 direct, 2.00 fixed
// and 10 % variable overhead (1.00): 13.00.
//   SUB: P1 4/2 x 2.00 = 4.00, L1 1/2 x 13.00 = 6.50, D1 2/2 x 1.50 = 1.50:
//        12.00 (item 4.00, descriptor 1.50, labour 6.50 = 5.00 + 1.00 + 0.50)
//   TOP: SUB 3.3 x 12.00 = 39.60, P1 1 x 2.00 = 2.00: 41.60, of it this
//        level's items 2.00 and below 3.3 x each content of SUB.
TEST_F(StdCostRollupTest, LowerLevelsRollUpWithTheirContents)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, AVERAGECOST, STANDARDCOST) "
                        "values ('P1', 'Purchasing', 2.00, 3.00)"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('SUB', 'Assembly')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('TOP', 'Assembly')"));
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDIRECTCOST, LABOURFIXEDOHCOST, "
                        "LABOURVAROHPERCENT) values ('L1', 10, 2, 10)"));
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, STANDARDCOST) values ('D1', 1.50)"));
    bill("SUB", 2, {{"Item Code", "P1", 4, 0}, {"Labour Code", "L1", 1, 0}, {"Descriptor Code", "D1", 2, 0}});
    bill("TOP", 1, {{"Item Code", "SUB", 3, 10}, {"Item Code", "P1", 1, 0}});
    newRollup();

    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8,SUB,TOP"));
    EXPECT_EQ(detailLines(QStringLiteral("SUB")),
              (QStringList{QStringLiteral("P1 2.0000 x 2.0000 = 4.0000"), QStringLiteral("L1 0.5000 x 13.0000 = 6.5000"),
                           QStringLiteral("D1 1.0000 x 1.5000 = 1.5000")}));
    EXPECT_EQ(detailLines(QStringLiteral("TOP")),
              (QStringList{QStringLiteral("SUB 3.3000 x 12.0000 = 39.6000"), QStringLiteral("P1 1.0000 x 2.0000 = 2.0000")}));
    const struct {
        const char *item, *column, *expected;
    } cases[] = {
        {"SUB", "ROLLEDUPCOST", "12.0000"},
        {"SUB", "ITEMROLLEDUPCOST", "4.0000"},
        {"SUB", "DESCRIPTORROLLEDUPCOST", "1.5000"},
        {"SUB", "LABOURROLLEDUPCOST", "6.5000"},
        {"SUB", "LABOURDIRECTROLLEDUPCOST", "5.0000"},
        {"SUB", "LABOURFIXOHROLLEDUPCOST", "1.0000"},
        {"SUB", "LABOURVAROHROLLEDUPCOST", "0.5000"},
        {"SUB", "THISITEMCOST", "4.0000"},
        {"SUB", "LOWERITEMCOST", "0.0000"},
        {"TOP", "ROLLEDUPCOST", "41.6000"},
        {"TOP", "NEWCOST", "41.6000"},
        {"TOP", "THISITEMCOST", "2.0000"},
        {"TOP", "LOWERITEMCOST", "13.2000"},
        {"TOP", "ITEMROLLEDUPCOST", "15.2000"},
        {"TOP", "LOWERDESCRIPTORCOST", "4.9500"},
        {"TOP", "DESCRIPTORROLLEDUPCOST", "4.9500"},
        {"TOP", "LOWERLABOURCOST", "21.4500"},
        {"TOP", "LABOURROLLEDUPCOST", "21.4500"},
        {"TOP", "LOWERLABOURDIRECTCOST", "16.5000"},
        {"TOP", "LOWERLABOURFIXOHCOST", "3.3000"},
        {"TOP", "LOWERLABOURVAROHCOST", "1.6500"},
        {"TOP", "LABOURVAROHROLLEDUPCOST", "1.6500"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(itemValue(QLatin1String(c.item), c.column), QLatin1String(c.expected)) << c.item << " " << c.column;
}

// Obsolete items are left out; bought items with a bill only when the
// assembly rules say so, and then cost what their cost type says.
TEST_F(StdCostRollupTest, ObsoleteAndPurchasedBillsAreLeftOutAsTheRulesSay)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, AVERAGECOST) values ('BUY', 'Purchasing', 5.00)"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('ZKIT', 'Assembly')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMSTATUS, SOURCEDBY) values ('OLD', 'Obsolete', 'Assembly')"));
    bill("BUY", 1, {{"Item Code", "NUT-M8", 10, 0}});
    bill("ZKIT", 1, {{"Item Code", "BUY", 1, 0}});
    bill("OLD", 1, {{"Item Code", "BOLT-M8", 1, 0}});

    newRollup();
    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8,BUY,ZKIT"));
    EXPECT_EQ(itemValue(QStringLiteral("ZKIT"), "ROLLEDUPCOST"), QStringLiteral("0.4000"));

    exec(QStringLiteral("update ASSEMBLYRULES set EXCLUDEPURCHASEDBOMSINROLLUP = 1"));
    newRollup();
    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8,ZKIT"));
    EXPECT_EQ(itemValue(QStringLiteral("ZKIT"), "ROLLEDUPCOST"), QStringLiteral("5.0000"));
    EXPECT_EQ(itemValue(QStringLiteral("ZKIT"), "THISITEMCOST"), QStringLiteral("5.0000"));
}

// A roll-up of a specific site costs the components at that site where
// the company costs by site (BOLT-M8 at 0.30 there, NUT-M8 with no row of
// the site at its own 0.04: 1.20 + 0.16), and the update writes the new
// cost to the item and to its row of the site, not to another site's.
TEST_F(StdCostRollupTest, ASpecificSiteRollsUpAndUpdatesAtThatSite)
{
    exec(QStringLiteral("update ITEMRULES set COSTBYSITE = 1"));
    for (const char *sql : {
             "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, AVERAGECOST, STANDARDCOST) values ('BOLT-M8', 'NORTH', 0.30, 0.30)",
             "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, STANDARDCOST) values ('BOLTKIT-M8', 'NORTH', 1.10)",
             "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, STANDARDCOST) values ('BOLTKIT-M8', 'SOUTH', 1.20)",
         })
        exec(QLatin1String(sql));
    const qint64 id = items::CreateNewCostRollup(true, QStringLiteral("NORTH"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ROLLEDUPCOST"), QStringLiteral("1.3600"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "CURRENTSTDCOST"), QStringLiteral("1.1000"));
    exec(QStringLiteral("update BOMCOSTROLLUPITEMS set ITEMSELECTED = 1"));
    items::UpdateRolledUpStandardCosts(id);
    EXPECT_EQ(committed(QStringLiteral("select STANDARDCOST from ITEMMASTER where ITEMCODE = 'BOLTKIT-M8'")).toString(),
              QStringLiteral("1.3600"));
    EXPECT_EQ(committed(QStringLiteral("select list(SITENAME || '=' || STANDARDCOST, ',') from (select * from "
                                       "ITEMSITEMASTER where ITEMCODE = 'BOLTKIT-M8' order by SITENAME)"))
                  .toString(),
              QStringLiteral("NORTH=1.3600,SOUTH=1.2000"));
}

// A bill that reaches itself again below (written past the bill screen's
// guard) stops the run with the item it came back to; the roll-up that was
// there stays whole and the dialog stays open.
TEST_F(StdCostRollupTest, ABillThatContainsItselfStopsTheRunAndKeepsThePreviousRollup)
{
    const qint64 previous = newRollup();
    exec(QStringLiteral("update BOMCOSTROLLUPITEMS set ITEMSELECTED = 1, NEWCOST = 0.5"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('A', 'Assembly')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('B', 'Assembly')"));
    bill("A", 1, {{"Item Code", "B", 1, 0}});
    bill("B", 1, {{"Item Code", "NUT-M8", 1, 0}});
    exec(QStringLiteral("alter trigger BOMLINES_RULES inactive"));
    exec(QStringLiteral("insert into BOMLINES (HEADERSYSUNIQUEID, ITEMCODE, LINENUMBER, CODETYPE, LINECODE, PERBATCHQTY, "
                        "PERQTY) select SYSUNIQUEID, ITEMCODE, 20, 'Item Code', 'A', 1, 1 from BOMMASTER where ITEMCODE = 'B'"));
    exec(QStringLiteral("alter trigger BOMLINES_RULES active"));

    bool stillOpen = false;
    runDialog([&](TfrmStdCostRollupCreate *d) {
        d->rbCreateNew->setChecked(true);
        d->btnOK->click();
        stillOpen = d->isVisible();
        d->btnCancel->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Bill of Material of A contains itself"));
    EXPECT_EQ(items::CostRollupInProgressNow().id, previous);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BOMCOSTROLLUP")).toInt(), 1);
    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "NEWCOST"), QStringLiteral("0.5000"));
    EXPECT_EQ(detailLines(QStringLiteral("BOLTKIT-M8")).size(), 2);
    EXPECT_EQ(reviewScreen(), nullptr);
}

// With no roll-up in progress only a new one can be made, and opening or
// cancelling the dialog deletes nothing of the last one.
TEST_F(StdCostRollupTest, OpeningAndCancellingTheDialogDeleteNothing)
{
    const qint64 last = newRollup();
    items::UpdateRolledUpStandardCosts(last);
    bool previousOffered = true, createNewChecked = false, createNewEnabled = true;
    runDialog([&](TfrmStdCostRollupCreate *d) {
        previousOffered = d->rbOpenPrevious->isEnabled();
        createNewChecked = d->rbCreateNew->isChecked();
        createNewEnabled = d->rbCreateNew->isEnabled();
        d->btnCancel->click();
    });
    EXPECT_FALSE(previousOffered);
    EXPECT_TRUE(createNewChecked);
    EXPECT_FALSE(createNewEnabled);
    EXPECT_EQ(committed(QStringLiteral("select SYSUNIQUEID from BOMCOSTROLLUP")).toLongLong(), last);
    EXPECT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8"));
    EXPECT_EQ(detailLines(QStringLiteral("BOLTKIT-M8")).size(), 2);

    // In progress: it is offered, and choosing a new one then cancelling
    // keeps it too.
    const qint64 inProgress = newRollup();
    exec(QStringLiteral("update BOMCOSTROLLUPITEMS set ITEMSELECTED = 1, NEWCOST = 0.25"));
    exec(QStringLiteral("update BOMCOSTROLLUP set SPECIFICSITE = 1, SITENAME = 'Head Office' where SYSUNIQUEID = :I"),
         {{QStringLiteral("I"), inProgress}});
    bool previousChecked = false, siteLocked = false;
    QString previousSite, newSite = QStringLiteral("?");
    runDialog([&](TfrmStdCostRollupCreate *d) {
        previousChecked = d->rbOpenPrevious->isChecked() && d->rbOpenPrevious->isEnabled();
        previousSite = qobject_cast<QLineEdit *>(d->edtSiteName)->text();
        siteLocked = !d->chbxSpecificSite->isEnabled() && !d->edtSiteName->isEnabled();
        d->rbCreateNew->setChecked(true);
        newSite = qobject_cast<QLineEdit *>(d->edtSiteName)->text();
        d->btnCancel->click();
    });
    EXPECT_TRUE(previousChecked);
    EXPECT_EQ(previousSite, QStringLiteral("Head Office"));
    EXPECT_TRUE(siteLocked);
    EXPECT_EQ(newSite, QString());
    EXPECT_EQ(items::CostRollupInProgressNow().id, inProgress);
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "NEWCOST"), QStringLiteral("0.2500"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ITEMSELECTED"), QStringLiteral("1"));
}

// Another user's roll-up in progress is replaced only when the user says so.
TEST_F(StdCostRollupTest, AnotherUsersRollupIsReplacedOnlyOnYes)
{
    // Started on another attachment signed in as ANNA.
    exec(QStringLiteral("execute block as declare x integer; begin "
                        "x = rdb$set_context('USER_SESSION', 'TVN_USERNAME', 'ANNA'); "
                        "insert into BOMCOSTROLLUP (ROLLUPSTATUS, ROLLUPDATE, SPECIFICSITE) "
                        "values ('In Progress', current_date, 0); "
                        "x = rdb$set_context('USER_SESSION', 'TVN_USERNAME', null); end"));
    const qint64 theirs = items::CostRollupInProgressNow().id;
    items::CreateItemsForCostRollup(theirs);
    ASSERT_EQ(rolledItems(), QStringLiteral("BOLTKIT-M8"));
    ASSERT_EQ(committed(QStringLiteral("select SYSUSERCREATED from BOMCOSTROLLUP")).toString(), QStringLiteral("ANNA"));
    QStringList asked;
    int answer = ui::mrNo;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return r.buttons & ui::BtnYes ? answer : ui::modalResultOf(r.defaultButton);
    });
    bool stillOpen = false;
    runDialog([&](TfrmStdCostRollupCreate *d) {
        d->rbCreateNew->setChecked(true);
        d->btnOK->click();
        stillOpen = d->isVisible();
        d->btnCancel->click();
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("A Standard Cost Rollup started by ANNA is in progress - do you wish to "
                                                "replace it?")});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(items::CostRollupInProgressNow().id, theirs);

    answer = ui::mrYes;
    runDialog([](TfrmStdCostRollupCreate *d) {
        d->rbCreateNew->setChecked(true);
        d->btnOK->click();
    });
    const items::CostRollupInProgress mine = items::CostRollupInProgressNow();
    EXPECT_NE(mine.id, theirs);
    EXPECT_EQ(mine.startedBy, core::run().CurrentUserName);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BOMCOSTROLLUP")).toInt(), 1);
    EXPECT_NE(reviewScreen(), nullptr);
}

// The road: OK makes the roll-up, the review lists it; the kit's new cost
// typed as 0.25 and ticked, another item left unticked; "Update Standard
// Costs for Selected Items" writes 0.25 alone and marks the roll-up
// "Updated". The Detail page shows the kit's lines under "Average Cost".
TEST_F(StdCostRollupTest, TickedItemsTakeTheirTypedNewCost)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, STANDARDCOST) values ('NUTKIT', 'Assembly', 9)"));
    bill("NUTKIT", 1, {{"Item Code", "NUT-M8", 2, 0}});
    runDialog([](TfrmStdCostRollupCreate *d) { d->btnOK->click(); });
    TfrmStdCostRollup *f = reviewScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Standard Cost Rollup"));
    EXPECT_EQ(f->lblRollupDate->text(), QStringLiteral("Rollup Run Date"));
    EXPECT_FALSE(f->lblRollupDateValue->text().isEmpty());
    EXPECT_EQ(f->DBView->model()->headerData(columnOf(f->DBView, QStringLiteral("NEWCOST")), Qt::Horizontal).toString(),
              QStringLiteral("New Std Cost"));
    const int kit = rowOf(f, QStringLiteral("BOLTKIT-M8"));
    ASSERT_GE(kit, 0);
    // Typed into the grid, the new cost is pending until Save stores it
    // with the tick; Enter in the cell keeps the list in front.
    EXPECT_FALSE(f->acSave->isEnabled());
    typeIntoCell(f->DBView, kit, columnOf(f->DBView, QStringLiteral("NEWCOST")), QStringLiteral("0.25"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    ASSERT_TRUE(f->qryMaster_->isEditing());
    EXPECT_TRUE(f->acSave->isEnabled());
    f->qryMaster_->fieldByName(QStringLiteral("ITEMSELECTED")).setValue(1);
    f->acSave->trigger();
    EXPECT_FALSE(f->qryMaster_->isEditing());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "NEWCOST"), QStringLiteral("0.2500"));
    EXPECT_EQ(itemValue(QStringLiteral("BOLTKIT-M8"), "ITEMSELECTED"), QStringLiteral("1"));

    // A double click on "Select" stays on the list; on the item's code it
    // shows the item's lines.
    const auto doubleClick = [f](int Row, const char *Field) {
        const QRect cell = f->DBView->visualRect(f->DBView->model()->index(Row, columnOf(f->DBView, QLatin1String(Field))));
        QTest::mouseClick(f->DBView->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f->DBView->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    };
    doubleClick(kit, "ITEMSELECTED");
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // What the clicks ticked there is the user's own edit, given up here.
    if (f->qryMaster_->isEditing())
        f->qryMaster_->cancel();
    doubleClick(kit, "ITEMCODE");
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryItemMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("BOLTKIT-M8"));
    EXPECT_EQ(f->qryRollupDetailDetail_->recordCount(), 2);
    EXPECT_EQ(f->DBDetailView->model()
                  ->headerData(columnOf(f->DBDetailView, QStringLiteral("STANDARDCOST")), Qt::Horizontal)
                  .toString(),
              QStringLiteral("Average Cost"));
    EXPECT_FALSE(f->acSave->isVisible());
    f->pcMaster->setCurrentWidget(f->tsList);

    QPointer<TfrmStdCostRollup> screen(f);
    f->acUpdateStdCosts->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!screen || !screen->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select STANDARDCOST from ITEMMASTER where ITEMCODE = 'BOLTKIT-M8'")).toString(),
              QStringLiteral("0.2500"));
    EXPECT_EQ(committed(QStringLiteral("select STANDARDCOSTDATE from ITEMMASTER where ITEMCODE = 'BOLTKIT-M8'")).toDate(),
              QDate::currentDate());
    EXPECT_EQ(committed(QStringLiteral("select STANDARDCOST from ITEMMASTER where ITEMCODE = 'NUTKIT'")).toString(),
              QStringLiteral("9.0000"));
    EXPECT_EQ(committed(QStringLiteral("select ROLLUPSTATUS from BOMCOSTROLLUP")).toString(), QStringLiteral("Updated"));
}

// Reopened, the roll-up shows the ticks and costs typed before; "Select
// All Items" under a filter ticks the rows the filter shows only, and the
// current row stays current.
TEST_F(StdCostRollupTest, ReopenedRollupKeepsTicksAndSelectAllFollowsTheFilter)
{
    for (const char *code : {"KIT-A", "KIT-B", "PACK-C"}) {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values (:C, 'Assembly')"),
             {{QStringLiteral("C"), QLatin1String(code)}});
        bill(code, 1, {{"Item Code", "NUT-M8", 1, 0}});
    }
    newRollup();
    exec(QStringLiteral("update BOMCOSTROLLUPITEMS set ITEMSELECTED = 1, NEWCOST = 0.33 where ITEMCODE = 'KIT-B'"));

    runDialog([](TfrmStdCostRollupCreate *d) {
        ASSERT_TRUE(d->rbOpenPrevious->isChecked());
        d->btnOK->click();
    });
    TfrmStdCostRollup *f = reviewScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(itemValue(QStringLiteral("KIT-B"), "NEWCOST"), QStringLiteral("0.3300"));
    const int b = rowOf(f, QStringLiteral("KIT-B"));
    ASSERT_GE(b, 0);
    EXPECT_EQ(f->DBView->model()->index(b, columnOf(f->DBView, QStringLiteral("NEWCOST"))).data().toDouble(), 0.33);

    f->cbxFilter->setChecked(true);
    f->DBView->setColumnFilters({{QStringLiteral("ITEMCODE"), QStringLiteral("KIT-")}});
    ASSERT_EQ(f->qryMaster_->recordCount(), 3);
    f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("KIT-B"));
    f->acDeSelectAll->trigger();
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("KIT-B"));
    f->acSelectAll->trigger();
    EXPECT_EQ(committed(QStringLiteral("select list(ITEMCODE, ',') from (select ITEMCODE from BOMCOSTROLLUPITEMS "
                                       "where ITEMSELECTED = 1 order by ITEMCODE)"))
                  .toString(),
              QStringLiteral("BOLTKIT-M8,KIT-A,KIT-B"));
    EXPECT_EQ(itemValue(QStringLiteral("KIT-B"), "NEWCOST"), QStringLiteral("0.3300"));
}

} // namespace
