// "Create Required Orders" as a buyer works it: the filtering dialog and
// its counts, ticks refused without a supplier or an order type, the
// supply date a new required date gives, a new supplier's buy price read
// back, a split done whole or not at all, a typed order number refused
// when taken, and a colleague's later choice kept when the screen closes.
#include "../items/itemstest.h"

#include "documents/supplyplanning.h"
#include "inventory/frmordernumber.h"
#include "inventory/frmrequiredorders.h"
#include "inventory/frmrequiredordersselection.h"
#include "inventory/inventoryscreens.h"
#include "inventory/requiredorderrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/grideditors.h"

namespace {

using inventory::TfrmRequiredOrders;

// The fixture seeds a small set of requirements that the tests read by row number, so a changed
// row here shifts counts, dates and prices expected further down. Tests act through the screen and
// then read the database back with stored(), which shows what was written and not merely what the
// grid displays.
class RequiredOrdersTest : public itemstest::ItemsTest {
protected:
    // The base set-up comes first because the inserts below need its database, and the screens are
    // registered before a test calls an opening routine by name.
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // Later checks lean on these values: the descriptor's lead time of 3 moves a supply date,
        // 7.25 and 6.4 are the prices SUP2 brings, and PO1001 is the order number already taken.
        // SUP has no buy price row here.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME) "
                 "values ('WIDGET', 'Widget', 'EA', 'Active', 5)",
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, LEADTIME) "
                 "values ('SVC', 'Service part', 'EA', 3)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                 "values ('WIDGET', 'SUP2', 'EA', 7.25)",
                 "insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                 "values ('SVC', 'SUP2', 'EA', 6.4)",
                 "insert into PURCHASEHEADER (ORDERNUMBER) values ('PO1001')",
                 // The supplier column picks from the supplier list.
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('SUP')",
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('SUP2')"})
            exec(QLatin1String(sql));
        // Three purchases of SUP (two at S1, one at S2), one without a
        // supplier, one of quantity 0, a descriptor, two transfers and a
        // replenishment row of another order.
        req(1, "Order", "Sales", "SO5", "Item Code", "WIDGET", "Purchasing", "SUP", "STD", 8, "S1", "2026-06-10");
        req(2, "Order", "Sales", "SO5", "Item Code", "WIDGET", "Purchasing", "SUP", "STD", 4, "S1", "2026-06-11");
        req(3, "Order", "Job", "J7", "Item Code", "WIDGET", "Purchasing", "SUP", "STD", 2, "S2", "2026-06-12");
        req(4, "Order", "Job", "J7", "Item Code", "WIDGET", "Purchasing", "", "STD", 3, "S1", "2026-06-12");
        req(5, "Order", "Job", "J7", "Item Code", "WIDGET", "Purchasing", "SUP", "STD", 0, "S1", "2026-06-13");
        // Row 6 carries several tests: it is the purchase row with "Replenish", so it can be
        // split, it has a supplier but no order type, so a tick is refused, and its date is the
        // latest of the set.
        req(6, "Replenish", "Inventory", "", "Descriptor Code", "SVC", "Purchasing", "SUP", "", 100, "S1", "2026-06-14");
        req(7, "Replenish", "Inventory", "", "Item Code", "WIDGET", "Transfer", "", "", 5, "S1", "2026-06-10");
        // Rows 7 and 8 differ in their id alone, and they make up the transfer count of 2.
        req(8, "Replenish", "Inventory", "", "Item Code", "WIDGET", "Transfer", "", "", 5, "S1", "2026-06-10");
        testsupport::setUpDone("RequiredOrdersTest");
    }

    // Writes one requirement row. The id also becomes the header id, the quantity goes to both
    // demand and supply, and the required date doubles as the supply order date. A test that later
    // finds the two dates apart therefore knows the screen moved one of them.
    void req(qint64 id, const char *from, const char *type, const char *number, const char *codeType,
             const char *code, const char *supplyFrom, const char *supplier, const char *orderType, double qty,
             const char *site, const char *required)
    {
        // An empty string is stored as NULL, so "no supplier" and "no order type" in the rows
        // above mean a missing value and not a blank one.
        const auto text = [](const char *t) { return *t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        exec(QStringLiteral("insert into ORDERREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, DEMANDFROM, "
                            "DEMANDORDERTYPE, DEMANDORDERNUMBER, DEMANDCODETYPE, DEMANDCODE, SUPPLYFROM, SUPPLYNAME, "
                            "SUPPLYORDERTYPE, DEMANDQTY, SUPPLYQTY, DEMANDUNIT, SUPPLYUNIT, SITENAME, REQUIREDDATE, "
                            "SUPPLYORDERDATE) values (:ID, :ID, :F, :T, :N, :CT, :C, :SF, :S, :OT, :Q, :Q, 'EA', "
                            "'EA', :SITE, :R, :R)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("F"), text(from)}, {QStringLiteral("T"), text(type)},
              {QStringLiteral("N"), text(number)}, {QStringLiteral("CT"), text(codeType)},
              {QStringLiteral("C"), text(code)}, {QStringLiteral("SF"), text(supplyFrom)},
              {QStringLiteral("S"), text(supplier)}, {QStringLiteral("OT"), text(orderType)},
              {QStringLiteral("Q"), qty}, {QStringLiteral("SITE"), text(site)},
              {QStringLiteral("R"), QDate::fromString(QLatin1String(required), Qt::ISODate)}});
    }

    // Gives queued and shortly delayed work time to finish: ten rounds of events with a 10 ms
    // wait, so roughly a tenth of a second per call. Checks that follow a click or a post come
    // after it.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The screen opened on all purchase requirements.
    TfrmRequiredOrders *openPurchases()
    {
        // The filter is a one-row table handed over by pointer, and it lives only until this
        // method returns, while the screen stays open after that. The row has to be posted before
        // the call.
        db::MemTable filter;
        inventory::DefineRequiredOrdersFilter(filter);
        filter.open();
        filter.append();
        filter.fieldByName(QStringLiteral("REQFOR")).setValue(inventory::kReqForPurchases);
        filter.post();
        core::CallOpenRoutine(QStringLiteral("ShowRequiredOrdersFromSelection"),
                              {QVariant::fromValue<QObject *>(&filter)});
        TfrmRequiredOrders *f = inventory::RequiredOrdersScreen();
        // A screen that failed to open comes back as null, which the callers assert on before they
        // touch it.
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Moves the screen's current row and does not just look it up. The result is false when the id
    // is not in the list being shown, for instance when it is filtered out.
    static bool toRow(TfrmRequiredOrders *f, qint64 id)
    {
        return f->tblRequirements_->locate(QStringLiteral("SYSUNIQUEID"), id);
    }
    // Ticks or types a value on the row as the grid's editor posts it.
    static void setOnRow(TfrmRequiredOrders *f, qint64 id, const char *field, const QVariant &value)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the id is printed
        // to show which row was missing.
        ASSERT_TRUE(toRow(f, id)) << id;
        f->tblRequirements_->edit();
        f->tblRequirements_->fieldByName(QLatin1String(field)).setValue(value);
        f->tblRequirements_->post();
        settle();
    }
    // Unlike setOnRow, this goes through the cell's editor with keystrokes, so the column's own
    // handling of typed text takes part. It then saves with Ctrl+S when there is something to
    // save.
    static void typeOnRow(TfrmRequiredOrders *f, qint64 id, const char *field, const QString &text)
    {
        ASSERT_TRUE(toRow(f, id)) << id;
        // The cell is addressed by record number, which is why the row must be located first.
        typeIntoCell(f->DBViewRequirements, f->tblRequirements_->recNo(), columnOf(f->DBViewRequirements, QLatin1String(field)),
                     text);
        settle();
        // Save, as the user ends the row's edit.
        if (f->btnSave->isEnabled())
            QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        settle();
    }
    // The column name is put into the text because SQL cannot bind a name as a parameter, while
    // the id is bound. A row that no longer exists gives an invalid value, which the split test
    // uses to see that the requirement is gone.
    QVariant stored(const char *column, qint64 id) const
    {
        return committed(QStringLiteral("select %1 from ORDERREQUIREMENTS where SYSUNIQUEID = :ID").arg(QLatin1String(column)),
                         {{QStringLiteral("ID"), id}});
    }
};

TEST_F(RequiredOrdersTest, FilteringDialogCountsAndRefusesAMissingSupplier)
{
    inventory::TfrmRequiredOrdersSelection dialog;
    // Rows 1 to 6 count as purchases, including the one without a supplier and the one with
    // quantity 0. Being countable here does not mean a row can be ticked later.
    EXPECT_EQ(dialog.lblPurchaseCount->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog.lblAssemblyCount->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.lblTransferCount->text(), QStringLiteral("2"));
    // This is the required date of row 6, the latest of the eight.
    EXPECT_EQ(documents::GetMaxRequirementDate(), QDate(2026, 6, 14));
    dialog.show();
    settle();
    dialog.chbxSingleSupplier->click();
    ui::clearShownMessages();
    dialog.btnOK->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please Select a Supplier"));
    EXPECT_TRUE(dialog.isVisible());
    // The supplier box was ticked while the dialog stood on purchases and no supplier was ever
    // chosen. Under transfers that must no longer refuse, or the user would be stopped by a box
    // that is hidden.
    dialog.cbxReqFor->setCurrentText(inventory::kReqForTransfers);
    settle();
    EXPECT_FALSE(dialog.chbxSingleSupplier->isVisible());
    // Transfers share the purchase group box under another title, whereas assembly swaps it for a
    // group of its own.
    EXPECT_EQ(dialog.gbPurchase->title(), QStringLiteral("Transfer Settings"));
    EXPECT_TRUE(dialog.refusal().isEmpty());
    dialog.cbxReqFor->setCurrentText(inventory::kReqForAssembly);
    settle();
    EXPECT_FALSE(dialog.gbPurchase->isVisible());
    EXPECT_TRUE(dialog.gbAssembly->isVisible());
}

TEST_F(RequiredOrdersTest, TicksNeedASupplierAnOrderTypeAndAQuantity)
{
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tblRequirements_->recordCount(), 6);
    // Each case fails on one thing: row 4 has no supplier, row 6 no order type, and row 5 has both
    // but a quantity of 0. The last is refused without a message, hence the empty text.
    const struct {
        qint64 id;
        const char *message;
    } cases[] = {{4, "You must enter a Supplier to select this record"},
                 {6, "You must enter a Purchase Order Type to select this record"},
                 {5, ""}};
    for (const auto &c : cases) {
        // Without clearing, the silent refusal of row 5 would read the message left by row 6.
        ui::clearShownMessages();
        setOnRow(f, c.id, "LINESELECTED", true);
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message)) << c.id;
        EXPECT_EQ(stored("LINESELECTED", c.id).toInt(), 0) << c.id;
    }
    // A ticked row whose quantity goes to 0 loses its tick.
    setOnRow(f, 1, "LINESELECTED", true);
    EXPECT_EQ(stored("LINESELECTED", 1).toInt(), 1);
    typeOnRow(f, 1, "SUPPLYQTY", QStringLiteral("0"));
    EXPECT_EQ(stored("LINESELECTED", 1).toInt(), 0);
    EXPECT_EQ(stored("SUPPLYQTY", 1).toDouble(), 0.0);
    // The quantity goes back to 8 so that Select All can tick row 1 again; at 0 it would be
    // refused like row 5.
    typeOnRow(f, 1, "SUPPLYQTY", QStringLiteral("8"));

    // Select All ticks the rows with a supplier (the refused ones only
    // when allowed): SUP's rows 1, 2, 3 and 6's refusal leaves it; the
    // supplier-less row stays unticked.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    f->btnSelectAll->click();
    settle();
    for (qint64 id : {1, 2, 3})
        EXPECT_EQ(stored("LINESELECTED", id).toInt(), 1) << id;
    // These stay unticked for three different reasons: no supplier, no quantity, no order type.
    for (qint64 id : {4, 5, 6})
        EXPECT_EQ(stored("LINESELECTED", id).toInt(), 0) << id;
    f->btnDeselectAll->click();
    settle();
    // The count runs over the whole table, so a tick left on a row outside the purchase list would
    // show up too.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where LINESELECTED = 1")).toInt(), 0);
}

TEST_F(RequiredOrdersTest, RequiredDateMovesTheSupplyDateAndANewSupplierBringsItsPrice)
{
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    // The descriptor's lead time is 3 days.
    setOnRow(f, 6, "REQUIREDDATE", QDate(2026, 5, 20));
    // 20 May less the 3 days of SVC is 17 May. The row was seeded with 14 June in both dates, so
    // neither value can be left over from the set-up.
    EXPECT_EQ(stored("SUPPLYORDERDATE", 6).toDate(), QDate(2026, 5, 17));
    EXPECT_EQ(stored("REQUIREDDATE", 6).toDate(), QDate(2026, 5, 20));

    typeOnRow(f, 1, "SUPPLYNAME", QStringLiteral("SUP2"));
    EXPECT_EQ(stored("SUPPLYNAME", 1).toString(), QStringLiteral("SUP2"));
    // The price is read from the screen's dataset and not from the database, so the row has to be
    // made current again after the typing and saving.
    ASSERT_TRUE(toRow(f, 1));
    EXPECT_DOUBLE_EQ(f->tblRequirements_->fieldByName(QStringLiteral("SUPPLYUNITPRICE")).value().toDouble(), 7.25);

    // With a fixed price the typed price stays through a change of supplier.
    setOnRow(f, 2, "SUPPLYFIXEDPRICE", true);
    // The fixed price tick is set before the price and the supplier. Without it, row 2 would be
    // expected to take 7.25 from SUP2, as row 1 did; 6.5 shows that the typed price won.
    typeOnRow(f, 2, "SUPPLYUNITPRICE", QStringLiteral("6.5"));
    typeOnRow(f, 2, "SUPPLYNAME", QStringLiteral("SUP2"));
    EXPECT_DOUBLE_EQ(stored("SUPPLYUNITPRICE", 2).toDouble(), 6.5);
}

// A code bought only from its own suppliers offers only those, in the
// grid and on the detail page, with the row's code as the list's
// parameter; any other code offers every supplier.
TEST_F(RequiredOrdersTest, RestrictedCodesOfferOnlyTheirOwnSuppliers)
{
    exec(QStringLiteral("update ITEMMASTER set RESTRICTPURCHASING = 1 where ITEMCODE = 'WIDGET'"));
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    auto *supplier = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtPSUPPLYNAME"));
    ASSERT_NE(supplier, nullptr);
    ui::TGridColumn *column = f->DBViewRequirements->columnByFieldName(QStringLiteral("SUPPLYNAME"));
    // The order 1, 6, 3 goes from a restricted item to an unrestricted descriptor and back, so the
    // lookup has to change in both directions as the current row moves. A parameter left behind
    // from the row before would fail at row 6.
    const struct {
        qint64 id;
        int lookup;
        const char *param;
    } cases[] = {{1, 3005, "DS1;tblRequirements_;DEMANDCODE;"}, {6, 1001, ""}, {3, 3005, "DS1;tblRequirements_;DEMANDCODE;"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(toRow(f, c.id));
        settle();
        // Grid column and detail editor each hold their own lookup number and parameter, so both
        // are compared for every row.
        EXPECT_EQ(column->tag(), c.lookup) << c.id;
        EXPECT_EQ(supplier->tag(), c.lookup) << c.id;
        EXPECT_EQ(supplier->buttonCaptions.value(0), QLatin1String(c.param)) << c.id;
        EXPECT_EQ(column->properties.buttonCaptions.value(0), QLatin1String(c.param)) << c.id;
    }
    f->close();
    settle();
    exec(QStringLiteral("update DESCRIPTORMASTER set RESTRICTPURCHASING = 1 where DESCRIPTORCODE = 'SVC'"));
    // The rule is asked directly here, with no screen open. A restricted descriptor gets a
    // different list from a restricted item, 3006 against 3005.
    EXPECT_EQ(inventory::SupplierLookupFor(QStringLiteral("Descriptor Code"), QStringLiteral("SVC")), 3006);
    // A code with no master record counts as unrestricted and falls back to the list for any
    // supplier.
    EXPECT_EQ(inventory::SupplierLookupFor(QStringLiteral("Descriptor Code"), QStringLiteral("NONE")), 1001);
}

TEST_F(RequiredOrdersTest, ClosingKeepsAColleaguesLaterChoice)
{
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    typeOnRow(f, 4, "SUPPLYNAME", QStringLiteral("SUP"));
    EXPECT_EQ(stored("SUPPLYNAME", 4).toString(), QStringLiteral("SUP"));
    // The second workstation chooses SUP2 after this one wrote SUP.
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYNAME = 'SUP2' where SYSUNIQUEID = 4"));
    // At this point the screen still holds SUP while the database holds SUP2. A close that wrote
    // the loaded rows back would undo the colleague's choice.
    f->close();
    settle();
    EXPECT_EQ(stored("SUPPLYNAME", 4).toString(), QStringLiteral("SUP2"));
}

TEST_F(RequiredOrdersTest, OpenedFromAnOrderListsThatOrderUntilUnticked)
{
    inventory::ShowRequiredOrders(QStringLiteral("SO5"), QStringLiteral("Sales"), inventory::kReqForPurchases,
                                  QDate(2026, 6, 10));
    TfrmRequiredOrders *f = inventory::RequiredOrdersScreen();
    ASSERT_NE(f, nullptr);
    settle();
    EXPECT_EQ(f->chbxOrderFilter->text(), QStringLiteral("Filtered for Sales Order No: SO5"));
    EXPECT_TRUE(f->chbxOrderFilter->isChecked());
    // The screen reaches one year past the date passed in: 10 June 2026 becomes 10 June 2027.
    EXPECT_EQ(f->tblRequiredOrders_->fieldByName(QStringLiteral("UPTODATE")).value().toDate(), QDate(2027, 6, 10));
    // Rows 1 and 2 are the requirements of SO5.
    EXPECT_EQ(f->tblRequirements_->recordCount(), 2);
    // A supplier typed into a row and the filter switched at once, the
    // row still in edit: the supplier is stored, not dropped with the list.
    ASSERT_TRUE(toRow(f, 1));
    // Typed straight into the cell, because typeOnRow would save the row and leave nothing in edit
    // for the filter switch to handle.
    typeIntoCell(f->DBViewRequirements, f->tblRequirements_->recNo(),
                 columnOf(f->DBViewRequirements, QStringLiteral("SUPPLYNAME")), QStringLiteral("SUP2"));
    settle();
    // Guards the premise of the next steps: if the row were already posted, the test would pass
    // without proving anything.
    ASSERT_TRUE(f->tblRequirements_->isEditing());
    f->chbxOrderFilter->click();
    settle();
    EXPECT_EQ(f->chbxOrderFilter->text(), QStringLiteral("Not Filtered"));
    EXPECT_EQ(f->tblRequirements_->recordCount(), 6);
    EXPECT_EQ(stored("SUPPLYNAME", 1).toString(), QStringLiteral("SUP2"));
    // The supplier is checked twice, once as committed and once in the list loaded after the
    // switch, so a stale list is noticed as well.
    ASSERT_TRUE(toRow(f, 1));
    EXPECT_EQ(f->tblRequirements_->fieldByName(QStringLiteral("SUPPLYNAME")).asString(), QStringLiteral("SUP2"));
    // A second order only brings the open screen forward.
    inventory::ShowRequiredOrders(QStringLiteral("J7"), QStringLiteral("Job"), inventory::kReqForPurchases, QDate());
    EXPECT_EQ(inventory::RequiredOrdersScreen(), f);
    // J7 has three purchase rows, so 6 shows that the open screen was not filtered anew for the
    // second order.
    EXPECT_EQ(f->tblRequirements_->recordCount(), 6);
    // An order without requirements reads as today.
    EXPECT_EQ(documents::GetLatestRequirementDate(QStringLiteral("NONE"), QStringLiteral("Sales")), QDate::currentDate());
    // SO5 has requirements on 10 and 11 June, and the later date is the one returned.
    EXPECT_EQ(documents::GetLatestRequirementDate(QStringLiteral("SO5"), QStringLiteral("Sales")), QDate(2026, 6, 11));
}

// "Related" offers the supply screens and the split; its "Inventory
// Availability" opens on the current row's item. The Reports drop-down
// first writes back the row being edited.
TEST_F(RequiredOrdersTest, RelatedOpensOnTheRowAndReportsWriteTheEditsBack)
{
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->btnRelated && f->btnRelated->menu());
    QStringList captions;
    // Separators are skipped so that the positions compared below count captions alone. Entries
    // after the seventh are left open.
    for (QAction *a : f->btnRelated->menu()->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions.mid(0, 7),
              (QStringList{"Items", "Descriptors", "Inventory Availability", "Purchase Orders", "Assembly Orders",
                           "Inventory Transfer", "Split Requirements"}));
    // Returns false for a caption that is not in the menu, so a renamed entry fails at the
    // caller's assertion and not through a missing effect later on.
    const auto related = [f](const QString &caption) {
        for (QAction *a : f->btnRelated->menu()->actions())
            if (a->text() == caption) {
                a->trigger();
                settle();
                return true;
            }
        return false;
    };
    // The stub stands in for the real routine and collects the arguments of each call, so both
    // openings can be compared together at the end.
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    ASSERT_TRUE(toRow(f, 3));
    ASSERT_TRUE(related(QStringLiteral("Inventory Availability")));
    ASSERT_TRUE(toRow(f, 6));
    ASSERT_TRUE(related(QStringLiteral("Inventory Availability")));
    // Row 3 passes its item code. Row 6 is for a descriptor, which is not an item, so the code
    // passed is empty and not SVC.
    EXPECT_EQ(availability, (QList<QVariantList>{{QStringLiteral("WIDGET"), QString()}, {QString(), QString()}}));
    ui::clearShownMessages();
    ASSERT_TRUE(toRow(f, 3));
    ASSERT_TRUE(related(QStringLiteral("Split Requirements")));
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("You can only split requirements where \"Requirement From\" is \"Replenish\""));

    ASSERT_TRUE(toRow(f, 2));
    // The row is deliberately left in edit, its quantity changed from 4 to 9 but not posted, so
    // only the Reports click can have stored it.
    f->tblRequirements_->edit();
    f->tblRequirements_->fieldByName(QStringLiteral("SUPPLYQTY")).setValue(9);
    ASSERT_TRUE(f->btnReports && f->btnReports->isVisible());
    QTest::mouseClick(f->btnReports, Qt::LeftButton);
    settle();
    EXPECT_FALSE(f->tblRequirements_->isEditing());
    EXPECT_EQ(stored("SUPPLYQTY", 2).toInt(), 9);
}

TEST_F(RequiredOrdersTest, SplitReplacesTheRequirementWholeOrNotAtAll)
{
    TfrmRequiredOrders *f = openPurchases();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(toRow(f, 1));
    ui::clearShownMessages();
    f->btnSplit->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("You can only split requirements where \"Requirement From\" is \"Replenish\""));

    // A failure at the second insert leaves the requirement and no new row.
    exec(QStringLiteral("create exception TEST_SPLIT 'split refused'"));
    exec(QStringLiteral("create trigger TEST_SPLIT_BI for ORDERREQUIREMENTS before insert as begin "
                        "if (NEW.SUPPLYNAME = 'FAIL') then exception TEST_SPLIT; end"));
    // The part for SUP comes first and does not trip the trigger, so the failure arrives when work
    // has already been done. The 8 rows and the quantity of 100 below show that the first part was
    // undone with it.
    EXPECT_ANY_THROW(inventory::SplitRequirement(6, {{QStringLiteral("SUP"), 60, false, 0}, {QStringLiteral("FAIL"), 40, false, 0}}));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS")).toInt(), 8);
    EXPECT_EQ(stored("DEMANDQTY", 6).toDouble(), 100.0);

    // The parts add up to the requirement's 100. The trigger is still in place but ignores these
    // two suppliers.
    const QList<qint64> keys =
        inventory::SplitRequirement(6, {{QStringLiteral("SUP"), 60, true, 3.5}, {QStringLiteral("SUP2"), 40, false, 0}});
    // Must stop the test on a wrong size, since the keys are indexed below.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(stored("SYSUNIQUEID", 6).isValid());
    const double quantities[] = {60, 40};
    // The keys come back in the order of the parts. Each new row is its own header, just as the
    // seeded rows are, and keeps the code and origin of the requirement it replaces.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(stored("DEMANDQTY", keys[i]).toDouble(), quantities[i]);
        EXPECT_EQ(stored("HEADERSYSUNIQUEID", keys[i]).toLongLong(), keys[i]);
        EXPECT_EQ(stored("DEMANDCODE", keys[i]).toString(), QStringLiteral("SVC"));
        EXPECT_EQ(stored("DEMANDFROM", keys[i]).toString(), QStringLiteral("Replenish"));
    }
    // The fixed price stays as typed; SUP2's row takes SUP2's buy price.
    EXPECT_DOUBLE_EQ(stored("SUPPLYUNITPRICE", keys[0]).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(stored("SUPPLYUNITPRICE", keys[1]).toDouble(), 6.4);
}

TEST_F(RequiredOrdersTest, OrderNumberTakenIsRefusedAndCancelGivesNothing)
{
    // Starts as true so that the false expected after Cancel must have been set by the call.
    bool accepted = true;
    // The handler is set up before the call because AskManualOrderNumber does not return until the
    // dialog is closed.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<inventory::TfrmOrderNumber *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->edtOrderNumber->text(), QStringLiteral("PO"));
        dialog->edtOrderNumber->clear();
        // Typed in lower case although the order is stored as PO1001, so the check for a taken
        // number has to ignore case.
        QTest::keyClicks(dialog->edtOrderNumber, QStringLiteral("po1001"));
        ui::clearShownMessages();
        dialog->btnOK->click();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry, this Order Number exists"));
        EXPECT_TRUE(dialog->isVisible());
        // The refused text stays as typed and is selected, so the next keystroke replaces it.
        EXPECT_EQ(dialog->edtOrderNumber->selectedText(), QStringLiteral("po1001"));
        dialog->btnCancel->click();
    });
    EXPECT_EQ(inventory::AskManualOrderNumber(QStringLiteral("PO"), QStringLiteral("Purchase Orders"), accepted), QString());
    EXPECT_FALSE(accepted);

    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<inventory::TfrmOrderNumber *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The prefix is not cleared this time. The digits land behind the "PO" already in the
        // field, which gives PO1002.
        QTest::keyClicks(dialog->edtOrderNumber, QStringLiteral("1002"));
        dialog->btnOK->click();
    });
    EXPECT_EQ(inventory::AskManualOrderNumber(QStringLiteral("PO"), QStringLiteral("Purchase Orders"), accepted),
              QStringLiteral("PO1002"));
    // The flag was left false by the cancelled dialog, so true here comes from this second call.
    EXPECT_TRUE(accepted);
}

} // namespace
