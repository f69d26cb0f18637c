// "Quick Transfer": the database's work list of the stock matching a code,
// the transfers it makes of the list (a location transfer posted, a site
// transfer sent), its refusals, and the screen driving both.
#include "../items/itemstest.h"

#include "common/commonsettings.h"
#include "core/screenregistry.h"
#include "inventory/frmquicktransfer.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

using inventory::TfrmQuickTransfer;

// Every test starts from the same small stock, mostly at MAIN/A1, in a site with two warehouses
// and a second site reached through a transit place. The helpers call the two stored procedures
// directly, each in a committed transaction, so most tests need no screen; open() and type() serve
// those that do.
class QuickTransferTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // open() finds the screen by its routine name, so the screens must be registered before a
        // test asks for one.
        inventory::RegisterInventoryScreens();
        // The bar codes sit in two places on purpose of the search: the nut's in ITEMMASTER, the
        // washer's in ITEMBARCODES. INTRANSITDEFAULTS sends goods from Head Office to Branch
        // through TRANSIT/T1. With the sequence restarted at 39, the tests expect the first
        // transfer to be number 40.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE) "
                 "values ('NUT-M8', 'Hex Nut M8', 'EA', 'Active', '9400001')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                 "values ('BOLT-M8', 'Bolt M8', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                 "values ('SEALANT-300', 'Sealant', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('PUMP', 'Pump', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                 "values ('WASHER', 'Washer', 'EA', 'Active')",
                 "insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE) values ('7700123', 'WASHER')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('SPARE', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('BRANCH', 'Branch')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('TRANSIT')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('SPARE', 'S1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('BRANCH', 'B1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('TRANSIT', 'T1')",
                 "insert into INTRANSITDEFAULTS (FROMSITE, TOSITE, INTRANSITWAREHOUSE, INTRANSITLOCATION) "
                 "values ('Head Office', 'Branch', 'TRANSIT', 'T1')",
                 "alter sequence INVENTORYTRANSFERNO restart with 39"})
            exec(QLatin1String(sql));
        receive("NUT-M8", "MAIN", "A1", 100);
        receive("NUT-M8", "MAIN", "A2", 7);
        receive("BOLT-M8", "MAIN", "A1", 50);
        receive("SEALANT-300", "MAIN", "A1", 24, QStringLiteral("B2401"));
        // The serial number contains "NUT", so a search for the nut finds this pump as well.
        receive("PUMP", "MAIN", "A1", 1, {}, QStringLiteral("NUTSN-9"));
        receive("WASHER", "MAIN", "A1", 30);
        receive("NUT-M8", "SPARE", "S1", 5);
        // A row with nothing on hand is no candidate.
        receive("BOLT-M8", "MAIN", "A2", 4);
        // 4 in and 4 out leave the bolts at A2 with nothing on hand; the prefill of "main"/"a2"
        // with an empty code shows that they are not listed.
        receive("BOLT-M8", "MAIN", "A2", -4);
        testsupport::setUpDone("QuickTransferTest");
    }

    void receive(const char *Item, const char *Warehouse, const char *Location, double Qty, const QVariant &Batch = {},
                 const QVariant &Serial = {})
    {
        // Stock is entered as an inventory transaction, while onHand() reads INVENTORY, so the
        // tests lean on the database to carry one over to the other. A negative quantity takes
        // stock away under the same ADD type. Cost and reference are fixed, as no test here looks
        // at them.
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                            "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "LASTCOST, BATCHNO, SERIALNO) values ('ADJUSTMENT', 'ADD', 'Opening', current_timestamp, "
                            ":I, :W, :L, 'EA', :Q, 2, :B, :S)"),
             {{QStringLiteral("I"), QLatin1String(Item)},
              {QStringLiteral("W"), QLatin1String(Warehouse)},
              {QStringLiteral("L"), QLatin1String(Location)},
              {QStringLiteral("Q"), Qty},
              {QStringLiteral("B"), Batch},
              {QStringLiteral("S"), Serial}});
    }

    // A procedure's one output, run and committed as the screen does.
    QVariant call(const QString &Sql, const QVariantMap &Params) const
    {
        // The value is copied out of the lambda before the transaction ends. An exception raised
        // by a procedure leaves through here to the test, which ARefusedPostingUndoesTheWholeList
        // depends on.
        db::Database &d = testsupport::sharedAttachment(company);
        QVariant v;
        db::runInOwnTransaction(d, [&](db::Transaction &t) { v = db::selectValue(d, Sql, Params, &t); });
        return v;
    }
    // Returns the id of the new list. OldId names the list to be replaced, 0 meaning none; the
    // to-place defaults to MAIN/A2, so that a test has to name only where the stock comes from.
    qint64 prefill(const QString &From, const QString &FromLocation, const QString &Code, qint64 OldId = 0,
                   const QString &To = QStringLiteral("MAIN"), const QString &ToLocation = QStringLiteral("A2"))
    {
        // A blank location or to-place is sent as null. A null from-location takes in every
        // location of the warehouse. The warehouse and the search code go as they are, so an empty
        // code arrives as an empty text.
        const auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        return call(QStringLiteral("select THEID from CREATE_QUICKTRANSFER(:W, :L, :TW, :TL, :C, :OLD)"),
                    {{QStringLiteral("W"), From},
                     {QStringLiteral("L"), orNull(FromLocation)},
                     {QStringLiteral("TW"), orNull(To)},
                     {QStringLiteral("TL"), orNull(ToLocation)},
                     {QStringLiteral("C"), Code},
                     {QStringLiteral("OLD"), OldId}})
            .toLongLong();
    }
    // Answers with the message the user would see. Two refusals come this way, no quantity entered
    // and too much entered; a posting that fails raises an exception instead.
    QString generate(qint64 Id) const
    {
        return call(QStringLiteral("select RETURNMESSAGE from GENERATE_TRANSFERFROMQUICK(:ID)"),
                    {{QStringLiteral("ID"), Id}})
            .toString();
    }
    // The list's rows as "item@location" (with "*" where MATCHFOUND), in
    // the list's order.
    QString listed(qint64 Id) const
    {
        // The inner select sorts before list() joins, which gives the tests a fixed order to
        // compare with. Over no rows list() is null, which becomes an empty string, so an empty
        // result means that the list has no rows.
        return committed(QStringLiteral("select list(R, ' ') from (select ITEMCODE || '@' || FROMLOCATION || "
                                        "trim(iif(MATCHFOUND = 1, '*', ' ')) as R from QUICKTRANSFER where "
                                        "QUICKTRANSFERID = :ID order by ITEMCODE, FROMLOCATION, SYSUNIQUEID)"),
                         {{QStringLiteral("ID"), Id}})
            .toString();
    }
    double onHand(const char *Item, const char *Warehouse, const char *Location) const
    {
        // A place can hold several rows of one item, as for batches or serials, hence the sum;
        // coalesce turns a place without any row into 0.
        return committed(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORY where ITEMCODE = :I "
                                        "and WAREHOUSECODE = :W and LOCATIONCODE = :L"),
                         {{QStringLiteral("I"), QLatin1String(Item)},
                          {QStringLiteral("W"), QLatin1String(Warehouse)},
                          {QStringLiteral("L"), QLatin1String(Location)}})
            .toDouble();
    }
    void setQty(qint64 Id, const char *Item, const char *Location, double Qty, const char *To = nullptr)
    {
        // Writes to the work list as a user's typing would. To is "warehouse/location" and is
        // split at the slash, so "MAIN/" gives an empty location; without To the preset place
        // stays. The parameters TW and TL are bound only when the statement contains them.
        exec(QStringLiteral("update QUICKTRANSFER set TRANSFERQTY = :Q%1 where QUICKTRANSFERID = :ID and "
                            "ITEMCODE = :I and FROMLOCATION = :L")
                 .arg(To ? QStringLiteral(", TOWAREHOUSE = :TW, TOLOCATION = :TL") : QString()),
             To ? QVariantMap{{QStringLiteral("Q"), Qty}, {QStringLiteral("ID"), Id},
                              {QStringLiteral("I"), QLatin1String(Item)}, {QStringLiteral("L"), QLatin1String(Location)},
                              {QStringLiteral("TW"), QString::fromLatin1(To).section(QLatin1Char('/'), 0, 0)},
                              {QStringLiteral("TL"), QString::fromLatin1(To).section(QLatin1Char('/'), 1)}}
                : QVariantMap{{QStringLiteral("Q"), Qty}, {QStringLiteral("ID"), Id},
                              {QStringLiteral("I"), QLatin1String(Item)}, {QStringLiteral("L"), QLatin1String(Location)}});
    }

    TfrmQuickTransfer *open()
    {
        // The routine returns no form, so the new one is looked for among the top-level windows.
        // Hidden forms are passed over, because a closed one may still exist. A null result means
        // that no form showed or that it could not be activated; callers assert on it.
        core::CallOpenRoutine(QStringLiteral("ShowQuickTransfer"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmQuickTransfer *>(w); f && f->isVisible())
                return activate(f) ? f : nullptr;
        return nullptr;
    }
    static void type(QLineEdit *Edit, const QString &Text)
    {
        // Selecting everything first makes the typed text replace what the box held. The focus
        // stays in the box afterwards, which later focus checks must allow for.
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }
};

// What the prefill takes: stock on hand at the from-place whose code,
// description, bar codes, serial or batch hold the code in any case.
TEST_F(QuickTransferTest, PrefillListsTheMatchingStockAtTheFromPlace)
{
    // An empty code takes all the stock of the place, and the place itself is matched in any case
    // ("main", "a2"). The star marks a full match: bar code 7700123 gets it, the partial 770012
    // does not. The whole serial and the whole item code get it too, while the batch typed as
    // "b2401" lists its row unmarked.
    const struct {
        const char *warehouse, *location, *code, *expected;
    } cases[] = {
        // "nut": the nut's code and description, and a serial number.
        {"MAIN", "A1", "nut", "NUT-M8@A1 PUMP@A1"},
        {"MAIN", "", "NUT", "NUT-M8@A1 NUT-M8@A2 PUMP@A1"},
        {"main", "a2", "", "NUT-M8@A2"},
        {"MAIN", "A1", "9400001", "NUT-M8@A1*"},
        {"MAIN", "A1", "770012", "WASHER@A1"},
        {"MAIN", "A1", "7700123", "WASHER@A1*"},
        {"MAIN", "A1", "b2401", "SEALANT-300@A1"},
        {"MAIN", "A1", "NUTSN-9", "PUMP@A1*"},
        {"MAIN", "A1", "BOLT-M8", "BOLT-M8@A1*"},
        {"SPARE", "", "", "NUT-M8@S1"},
        {"MAIN", "A1", "nothing like it", ""},
    };
    // No old id is passed, so each case leaves its list in the table and reads back only its own.
    for (const auto &c : cases) {
        const qint64 id = prefill(QLatin1String(c.warehouse), QLatin1String(c.location), QLatin1String(c.code));
        EXPECT_EQ(listed(id), QLatin1String(c.expected)) << c.warehouse << "/" << c.location << " " << c.code;
    }
    // The to-place is preset, the quantity to move empty, the stock row's
    // values copied.
    const qint64 id = prefill(QStringLiteral("MAIN"), QStringLiteral("A1"), QStringLiteral("SEALANT"));
    // In SQL a null in any part makes the whole joined text null, so this one comparison also
    // shows that none of the seven columns was left unfilled.
    EXPECT_EQ(committed(QStringLiteral("select TOWAREHOUSE || '/' || TOLOCATION || '/' || cast(TRANSFERQTY as integer) || '/' "
                                       "|| cast(INVENTORYONHANDQTY as integer) || '/' || BATCHNO || '/' || UNIT || '/' || ITEMDESCRIPTION "
                                       "from QUICKTRANSFER where QUICKTRANSFERID = :ID"),
                        {{QStringLiteral("ID"), id}})
                  .toString(),
              QStringLiteral("MAIN/A2/0/24/B2401/EA/Sealant"));
    // A second prefill takes the first list's rows away.
    const qint64 next = prefill(QStringLiteral("MAIN"), QStringLiteral("A1"), QStringLiteral("BOLT"), id);
    // The new list has a new id even though it replaces the old one; a caller must keep the
    // returned id, not the one it passed.
    EXPECT_NE(next, id);
    EXPECT_EQ(listed(id), QString());
    EXPECT_EQ(listed(next), QStringLiteral("BOLT-M8@A1"));
}

TEST_F(QuickTransferTest, TransferPostsTheLocationMovesAndSendsTheOtherSites)
{
    // An empty code lists all five stock rows at MAIN/A1, each with a quantity of 0, so the first
    // generate() finds nothing to move.
    const qint64 id = prefill(QStringLiteral("MAIN"), QStringLiteral("A1"), QString());
    EXPECT_EQ(generate(id), QLatin1String(inventory::kNoTransferCreated));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYTRANSFERS")).toInt(), 0);

    // Too much of one row: nothing at all is created.
    setQty(id, "NUT-M8", "A1", 101);
    // 10 of 50 would be possible by itself, yet one excessive row holds back the whole list. The
    // 10 stays entered and goes out with the successful run below.
    setQty(id, "BOLT-M8", "A1", 10);
    EXPECT_EQ(generate(id), QStringLiteral("Transfer Qty of NUT-M8 exceeds the Qty OnHand"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYTRANSFERS")).toInt(), 0);
    EXPECT_DOUBLE_EQ(onHand("NUT-M8", "MAIN", "A1"), 100);

    // Two rows within the site (one to another warehouse of it) and one to
    // the branch.
    setQty(id, "NUT-M8", "A1", 100);
    // MAIN and SPARE both belong to Head Office. The site decides the style, not the warehouse, so
    // the sealant shares transfer 40 with the nuts and bolts.
    setQty(id, "SEALANT-300", "A1", 4, "SPARE/S1");
    // BRANCH belongs to another site, so the washers get a transfer of their own, 41.
    setQty(id, "WASHER", "A1", 30, "BRANCH/B1");
    EXPECT_EQ(generate(id), QStringLiteral("Transfer No 40, 41 Created"));
    // The location transfer is finished at once, while the site transfer stays InTransit until the
    // branch receives it.
    EXPECT_EQ(committed(QStringLiteral("select list(TRANSFERNO || ' ' || TRANSFERSTYLE || ' ' || TRANSFERSTATUS || ' ' "
                                       "|| FROMSITE || '>' || TOSITE, '|') from (select * from INVENTORYTRANSFERS "
                                       "order by TRANSFERNO)"))
                  .toString(),
              QStringLiteral("40 Location Transfer Updated Head Office>Head Office|"
                             "41 Site Transfer InTransit Head Office>Branch"));
    EXPECT_DOUBLE_EQ(onHand("NUT-M8", "MAIN", "A1"), 0);
    // The 100 moved join the 7 already there.
    EXPECT_DOUBLE_EQ(onHand("NUT-M8", "MAIN", "A2"), 107);
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "MAIN", "A1"), 40);
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "MAIN", "A2"), 10);
    EXPECT_DOUBLE_EQ(onHand("SEALANT-300", "SPARE", "S1"), 4);
    // The batch number has to travel with the stock, or the sealant could no longer be traced at
    // its new place.
    EXPECT_EQ(committed(QStringLiteral("select BATCHNO from INVENTORY where WAREHOUSECODE = 'SPARE' and "
                                       "ITEMCODE = 'SEALANT-300'"))
                  .toString(),
              QStringLiteral("B2401"));
    // The branch's washers are on their way.
    EXPECT_DOUBLE_EQ(onHand("WASHER", "MAIN", "A1"), 0);
    // TRANSIT/T1 comes from the INTRANSITDEFAULTS row for this pair of sites, not from anything
    // entered in the list.
    EXPECT_DOUBLE_EQ(onHand("WASHER", "TRANSIT", "T1"), 30);
    EXPECT_DOUBLE_EQ(onHand("WASHER", "BRANCH", "B1"), 0);
    // The line keeps the final place, although the stock is in transit: a later receipt needs to
    // know where the 30 belong.
    EXPECT_EQ(committed(QStringLiteral("select TOWAREHOUSE || '/' || TOLOCATION || '/' || cast(INTRANSITQTY as integer) from "
                                       "INVENTORYTRANSLINES where TRANSFERNO = 41"))
                  .toString(),
              QStringLiteral("BRANCH/B1/30"));
    // What moved left the list.
    EXPECT_EQ(listed(id), QStringLiteral("PUMP@A1"));
}

TEST_F(QuickTransferTest, ARefusedPostingUndoesTheWholeList)
{
    const qint64 id = prefill(QStringLiteral("MAIN"), QStringLiteral("A1"), QString());
    setQty(id, "NUT-M8", "A1", 10);
    // No place to receive into: the posting refuses, nothing stays.
    setQty(id, "BOLT-M8", "A1", 5, "MAIN/");
    // This refusal is an exception, not a message. It ends the transaction opened in call(), and
    // whatever the procedure had made for the valid nuts row is undone with it.
    EXPECT_THROW(generate(id), std::exception);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVENTORYTRANSFERS")).toInt(), 0);
    EXPECT_DOUBLE_EQ(onHand("NUT-M8", "MAIN", "A1"), 100);
    // Both entered quantities survive, so the user can correct the missing location and run the
    // same list again.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from QUICKTRANSFER where QUICKTRANSFERID = :ID and "
                                       "TRANSFERQTY <> 0"),
                        {{QStringLiteral("ID"), id}})
                  .toInt(),
              2);
}

TEST_F(QuickTransferTest, ScreenPrefillsTransfersAndClears)
{
    TfrmQuickTransfer *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Quick Transfer"));
    EXPECT_TRUE(f->lblNote->text().startsWith(QStringLiteral("Note: The Search Code conditions the Prefill")));
    // The four places are filled before the search code, because Return there starts the prefill
    // with whatever the boxes hold at that moment.
    type(f->edtFromWarehouse, QStringLiteral("MAIN"));
    type(f->edtFromLocation, QStringLiteral("A1"));
    type(f->edtToWarehouse, QStringLiteral("MAIN"));
    type(f->edtToLocation, QStringLiteral("A2"));
    type(f->edtSearchCode, QStringLiteral("nut"));
    // Enter in the search code prefills.
    QTest::keyClick(f->edtSearchCode, Qt::Key_Return);
    const qint64 first = f->quickTransferId();
    ASSERT_NE(first, 0);
    // The nut itself and the pump, whose serial number contains "nut".
    EXPECT_EQ(f->qryQuickTransfer_->recordCount(), 2);

    // A second prefill: the first list goes, only the new rows show.
    f->btnPrefill->click();
    const qint64 second = f->quickTransferId();
    EXPECT_NE(second, first);
    EXPECT_EQ(listed(first), QString());
    EXPECT_EQ(f->qryQuickTransfer_->recordCount(), 2);
    // Both lists have two rows, so the count alone could not tell the new list from the old one;
    // the id in each row does.
    for (int r = 0; r < f->qryQuickTransfer_->recordCount(); ++r)
        EXPECT_EQ(f->qryQuickTransfer_->valueAt(r, QStringLiteral("QUICKTRANSFERID")).toLongLong(), second);

    // Only the four columns take typing.
    for (ui::TGridColumn *c : f->DBViewLines->columns()) {
        const bool editable = QStringList{QStringLiteral("TRANSFERQTY"), QStringLiteral("TOWAREHOUSE"),
                                          QStringLiteral("TOLOCATION"), QStringLiteral("TOCONTAINERID")}
                                  .contains(c->fieldName());
        EXPECT_EQ(c->readOnly, !editable) << c->fieldName().toStdString();
    }

    // Nothing entered: the list and the focus stay.
    f->edtSearchCode->setFocus();
    // With no quantity entered the screen only reports the message. It must not prefill again or
    // jump to the first box, since the user is still at work on this list.
    f->btnTransfer->click();
    EXPECT_EQ(lastMessageText(), QLatin1String(inventory::kNoTransferCreated));
    EXPECT_EQ(f->qryQuickTransfer_->recordCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f->edtSearchCode);

    // 100 of the nuts typed into the grid.
    int nutRow = -1;
    // The row is looked up by item, so the test does not depend on the order in which the grid
    // shows the list.
    for (int r = 0; r < f->qryQuickTransfer_->recordCount(); ++r)
        if (f->qryQuickTransfer_->valueAt(r, QStringLiteral("ITEMCODE")).toString() == QLatin1String("NUT-M8"))
            nutRow = r;
    ASSERT_GE(nutRow, 0);
    typeIntoCell(f->DBViewLines, nutRow, columnOf(f->DBViewLines, QStringLiteral("TRANSFERQTY")),
                 QStringLiteral("100"));
    // The procedure reads the QUICKTRANSFER table, not the grid, so the typed 100 must have been
    // written there by the time it runs.
    f->btnTransfer->click();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Transfer No 40 Created"));
    EXPECT_DOUBLE_EQ(onHand("NUT-M8", "MAIN", "A2"), 107);
    // After a transfer the focus goes back to the first box, ready for the next list, unlike after
    // the refusal above.
    EXPECT_EQ(QApplication::focusWidget(), f->edtFromWarehouse);
    EXPECT_EQ(f->qryQuickTransfer_->recordCount(), 1);
    EXPECT_EQ(f->qryQuickTransfer_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("PUMP"));

    // "Close" takes the list with it.
    f->btnClose->click();
    // Lets the events left by the close run before the table is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from QUICKTRANSFER")).toInt(), 0);
}

TEST_F(QuickTransferTest, ContainerColumnShowsOnlyUnderContainerTracking)
{
    // A reference into the shared settings: assigning to it changes what every screen opened
    // afterwards sees, hence the saved copy and the assignment at the end.
    QString &style = common::commonSettings().ContainerTrackingStyle;
    const QString saved = style;
    for (const auto &[setting, visible] : {std::pair{QString(), false},
                                           std::pair{QStringLiteral("Use Colour for Tracking"), true}}) {
        // The setting is in place before the screen opens, so each round gets a form of its own.
        style = setting;
        TfrmQuickTransfer *f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID"))->isVisible(), visible)
            << setting.toStdString();
        // Every column shows without scrolling sideways.
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->DBViewLines->horizontalScrollBar()->isVisible()) << setting.toStdString();
        f->btnClose->click();
        QCoreApplication::processEvents();
        // processEvents() does not carry out deferred deletions at this level, so they are sent
        // explicitly; the closed form is then gone before the next round opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    style = saved;
}

TEST_F(QuickTransferTest, CloseBeforeAnyPrefillDeletesNothing)
{
    // Another workstation's list.
    const qint64 other = prefill(QStringLiteral("MAIN"), QStringLiteral("A1"), QString());
    TfrmQuickTransfer *f = open();
    ASSERT_NE(f, nullptr);
    // Id 0 means that this screen has made no list yet. Closing must then leave the table alone,
    // as the rows in it belong to someone else.
    EXPECT_EQ(f->quickTransferId(), 0);
    f->btnClose->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(listed(other).isEmpty());
    // All five rows of MAIN/A1 are still there, so no part of the other list was taken.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from QUICKTRANSFER where QUICKTRANSFERID = :ID"),
                        {{QStringLiteral("ID"), other}})
                  .toInt(),
              5);
}

} // namespace
