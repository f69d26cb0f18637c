// Orders generated from ticked requirements on "Create Required Orders":
// purchase orders by both groupings with their lines, prices, tax and
// allocations, transfers per site and date, the latest-generated filter
// and the display question, and each order made whole or not at all: a
// failing order, a cancelled number and a colleague who consumed a
// requirement first leave their requirements listed.
#include "../items/itemstest.h"

#include "documents/supplyplanning.h"
#include "inventory/frmordernumber.h"
#include "inventory/frmrequiredorders.h"
#include "inventory/frmrequiredordersselection.h"
#include "inventory/inventoryscreens.h"
#include "inventory/requiredordergeneration.h"
#include "inventory/requiredorderrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using inventory::TfrmRequiredOrders;

// Base of all the tests below. SetUp seeds the items, suppliers, sites and six requirements that
// the expected order numbers and amounts are worked out from. A test changes the rows it needs,
// opens the screen with open(), presses the buttons through generateAll() and then reads the
// database back with value(), count() or line(). Changing a price, quantity or site in SetUp
// therefore moves figures in many tests.
class RequiredOrderGenerationTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // Figures the tests lean on: I1 costs 10 from SUP and 8 from SUP2, I2 costs 4 from SUP,
        // and tax is 15 %. S2 replenishes from S1, which is where a transfer's sending site comes
        // from. The generator is set to 1000, so the first automatic purchase order is PO1001.
        // SUP2 has no city and I3 has no buy price, as I3 is only transferred.
        for (const char *sql : {
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('DOM', 'GOODS', 'G15')",
                 "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP, SUPPLIERCITY) values ('SUP', 'DOM', 'Lyttelton')",
                 "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('SUP2', 'DOM')",
                 "insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) values ('STD', 'Automatic', 'PO')",
                 "insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) values ('MAN', 'Manual', 'M')",
                 "insert into COMPANYADDRESSES (SITENAME, DELIVERYCITY) values ('S1', 'Christchurch')",
                 "insert into COMPANYADDRESSES (SITENAME, DELIVERYCITY, REPLENISHFROMSITE) values ('S2', 'Timaru', 'S1')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, TAXGROUP) "
                 "values ('I1', 'Bracket', 'EA', 'Active', 'GOODS')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, TAXGROUP) "
                 "values ('I2', 'Hinge', 'EA', 'Active', 'GOODS')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, TAXGROUP) "
                 "values ('I3', 'Shelf', 'EA', 'Active', 'GOODS')",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) values ('I1', 'SUP', 'EA', 10)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) values ('I2', 'SUP', 'EA', 4)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) values ('I1', 'SUP2', 'EA', 8)",
                 "set generator PURCHASEORDERNO to 1000"})
            exec(QLatin1String(sql));
        // SO5's I1 3 and I2 5 at S1 and I1 2 at S2 from SUP, one without a
        // supplier, and two transfers of I3 to S2 on one date.
        req(1, "Sales", "SO5", "I1", "Purchasing", "SUP", 3, "S1", "2030-06-14");
        req(2, "Sales", "SO5", "I2", "Purchasing", "SUP", 5, "S1", "2030-06-14");
        req(3, "Sales", "SO5", "I1", "Purchasing", "SUP", 2, "S2", "2030-06-14");
        // An empty supplier is stored as null. This row makes no purchase order and is still
        // listed after the others have been consumed.
        req(4, "Sales", "SO5", "I1", "Purchasing", "", 1, "S1", "2030-06-14");
        // The two transfers differ only in quantity, 4 and 6, so a test can tell one item row per
        // requirement from a single row of 10.
        req(5, "Inventory", "", "I3", "Transfer", "", 4, "S2", "2030-06-20");
        req(6, "Inventory", "", "I3", "Transfer", "", 6, "S2", "2030-06-20");
        // The stub stands in for the routine that shows purchase orders. Each entry of the list is
        // the argument list of one call, so an empty list means that the routine was not called.
        shownPurchaseOrders = &stubRoutine(QStringLiteral("ShowPurchaseOrder"));
        answerDisplay = ui::mrYes;
        // The display question gets the answer held in answerDisplay at that moment, and every
        // other message is answered with OK, so no box waits for a user. The lambda holds this
        // fixture's pointer, which is why TearDown takes it out again.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            if (r.text == QLatin1String("Do you wish to display the orders generated"))
                return int(answerDisplay);
            return int(ui::mrOk);
        });
        testsupport::setUpDone("RequiredOrderGenerationTest");
    }

    void TearDown() override
    {
        // The answerer refers to this fixture, so it has to go before the object does.
        ui::setMessageAnswerer(nullptr);
        ItemsTest::TearDown();
    }

    // Inserts one requirement directly into the table. Demand and supply quantity are the same,
    // both dates are the same, and the header id equals the row's own id, so a source id of 3 in
    // an allocation points back to requirement 3. The supply order type is always 'STD'; a test
    // that wants another updates the row afterwards. A screen that is already open needs
    // LoadRequirementList() to see the new row.
    void req(qint64 id, const char *type, const char *number, const char *code, const char *supplyFrom,
             const char *supplier, double qty, const char *site, const char *required)
    {
        // An empty string becomes a null QVariant, so the column holds NULL and not an empty text.
        const auto text = [](const char *t) { return *t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        exec(QStringLiteral("insert into ORDERREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, DEMANDFROM, "
                            "DEMANDORDERTYPE, DEMANDORDERNUMBER, DEMANDCODETYPE, DEMANDCODE, SUPPLYFROM, SUPPLYNAME, "
                            "SUPPLYORDERTYPE, DEMANDQTY, SUPPLYQTY, DEMANDUNIT, SUPPLYUNIT, SITENAME, REQUIREDDATE, "
                            "SUPPLYORDERDATE) values (:ID, :ID, 'Order', :T, :N, 'Item Code', :C, :SF, :S, 'STD', "
                            ":Q, :Q, 'EA', 'EA', :SITE, :R, :R)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("T"), text(type)}, {QStringLiteral("N"), text(number)},
              {QStringLiteral("C"), text(code)}, {QStringLiteral("SF"), text(supplyFrom)},
              {QStringLiteral("S"), text(supplier)}, {QStringLiteral("Q"), qty}, {QStringLiteral("SITE"), text(site)},
              {QStringLiteral("R"), QDate::fromString(QLatin1String(required), Qt::ISODate)}});
    }

    // Runs the event loop ten times with a 10 ms wait each, about a tenth of a second, so that
    // work queued or timed by a click is done before the test looks at the result. It waits for a
    // time, not for a condition.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Opens the screen the way the selection form does, with a one-row filter table in which only
    // REQFOR is filled. The row has to be posted before the call. The table is local and is
    // destroyed when this returns. The result is null when no screen came up, so callers check it
    // first.
    TfrmRequiredOrders *open(const QString &ReqFor)
    {
        db::MemTable filter;
        inventory::DefineRequiredOrdersFilter(filter);
        filter.open();
        filter.append();
        filter.fieldByName(QStringLiteral("REQFOR")).setValue(ReqFor);
        filter.post();
        core::CallOpenRoutine(QStringLiteral("ShowRequiredOrdersFromSelection"),
                              {QVariant::fromValue<QObject *>(&filter)});
        TfrmRequiredOrders *f = inventory::RequiredOrdersScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Ticks the rows with "Select All Required", picks the grouping and
    // presses the generate button.
    static void generateAll(TfrmRequiredOrders *f, const QString &Grouping = QString())
    {
        QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
        settle();
        // Without a grouping the combo box keeps what the screen chose, and the tests that pass
        // none expect the combined purchase grouping from it.
        if (!Grouping.isEmpty())
            f->cbxGrouping->setCurrentText(Grouping);
        QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
        settle();
    }

    // Ticks one row through the screen's own table, leaving the cursor on that row. The assertion
    // needs a void function, and when it fails it leaves only this helper: the calling test
    // carries on with the row not ticked.
    static void tick(TfrmRequiredOrders *f, qint64 id)
    {
        ASSERT_TRUE(f->tblRequirements_->locate(QStringLiteral("SYSUNIQUEID"), id)) << id;
        f->tblRequirements_->edit();
        f->tblRequirements_->fieldByName(QStringLiteral("LINESELECTED")).setValue(true);
        f->tblRequirements_->post();
        settle();
    }

    QVariant value(const QString &sql, const QVariantMap &params = {}) const { return committed(sql, params); }
    // The table name and the condition are put into the statement as text, so the condition must
    // be complete SQL with its own quotes. The default condition counts the whole table.
    int count(const QString &table, const QString &where = QStringLiteral("1=1")) const
    {
        return value(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // A purchase line's column by order and line number, as text.
    QString line(const char *order, int number, const char *column) const
    {
        // A column name cannot be a bound parameter, so it is written into the statement, while
        // the order and line number are bound.
        return value(QStringLiteral("select %1 from PURCHASELINES where ORDERNUMBER = :O and LINENUMBER = :N")
                         .arg(QLatin1String(column)),
                     {{QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("N"), number}})
            .toString();
    }
    // Listed means that the row still exists in ORDERREQUIREMENTS. A run deletes the requirements
    // it has turned into orders, so false stands for consumed. It says nothing about what the grid
    // shows.
    bool requirementListed(qint64 id) const
    {
        return count(QStringLiteral("ORDERREQUIREMENTS"), QStringLiteral("SYSUNIQUEID = %1").arg(id)) == 1;
    }

    QList<QVariantList> *shownPurchaseOrders = nullptr;
    ui::ModalResult answerDisplay = ui::mrYes;
};

TEST_F(RequiredOrderGenerationTest, CombinedGroupingMakesAnOrderPerSiteWithLinesAllocationsAndTheFilter)
{
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    // Nothing is ticked yet, so this press has to end in the message without making an order.
    // Messages were cleared just before, so the last one can only come from this press.
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select at least one line"));
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER")), 0);

    generateAll(f);
    EXPECT_TRUE(f->btnGenerate->isEnabled());
    // LIST joins rows in the order it reads them, so the sorting is done in an inner select. The
    // other list queries in these tests that return several rows do the same. Both purchase orders
    // take their number in site order, S1 before S2.
    EXPECT_EQ(value(QStringLiteral("select list(ORDERNUMBER || '@' || SITENAME, ',') from (select ORDERNUMBER, "
                                   "SITENAME from PURCHASEHEADER order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("PO1001@S1,PO1002@S2"));
    // All the fixed header values sit in one condition, and the count of 2 holds only if both
    // orders carry every one of them.
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER"),
                    QStringLiteral("ORDERSTATUS = 'Open' and PRINTSTATUS = 'Not Printed' and CREATIONSTYLE = "
                                   "'Generated' and DELIVERTO = 'Company' and SUPPLIER = 'SUP' and ORDERTYPE = 'STD' "
                                   "and ORDERCITY = 'Lyttelton'")),
              2);
    // The delivery address is that of the order's own site: S2 delivers to Timaru, S1 to
    // Christchurch.
    EXPECT_EQ(value(QStringLiteral("select DELIVERYCITY from PURCHASEHEADER where ORDERNUMBER = 'PO1002'")).toString(),
              QStringLiteral("Timaru"));
    // Both orders share one id above zero. It marks them as the result of one run, and the
    // latest-generated filter checked at the end selects by it.
    EXPECT_EQ(value(QStringLiteral("select count(distinct GENERATEDID) from PURCHASEHEADER where GENERATEDID > 0")).toInt(), 1);

    // Price 10.00 and 4.00, tax 15 %: 3 × 11.50 and 5 × 4.60.
    EXPECT_EQ(line("PO1001", 10, "LINECODE"), QStringLiteral("I1"));
    // Line numbers go up in tens and start at 10 again in each order. Numbers are read as text and
    // converted, so '3.0000' compares equal to 3.
    EXPECT_EQ(line("PO1001", 10, "ORDERQTY").toDouble(), 3);
    EXPECT_EQ(line("PO1001", 10, "ORDERUNITTAX").toDouble(), 1.5);
    EXPECT_EQ(line("PO1001", 10, "EXTENDEDORDERPRICE").toDouble(), 34.5);
    EXPECT_EQ(line("PO1001", 10, "TAXCODE"), QStringLiteral("G15"));
    EXPECT_EQ(line("PO1001", 10, "LINEDESCRIPTION"), QStringLiteral("Bracket"));
    EXPECT_EQ(line("PO1001", 20, "LINECODE"), QStringLiteral("I2"));
    // 15 % of 4.00. The exact comparison holds because the stored decimal text and the literal 0.6
    // are turned into the same double.
    EXPECT_EQ(line("PO1001", 20, "ORDERUNITTAX").toDouble(), 0.6);
    EXPECT_EQ(line("PO1001", 20, "EXTENDEDORDERPRICE").toDouble(), 23.0);
    EXPECT_EQ(line("PO1002", 10, "ORDERQTY").toDouble(), 2);
    EXPECT_EQ(line("PO1002", 10, "EXTENDEDORDERPRICE").toDouble(), 23.0);
    // The header total includes tax: 34.50 for I1 and 23.00 for I2 make 57.50.
    EXPECT_EQ(value(QStringLiteral("select ORIGINALTOTALAMOUNT from PURCHASEHEADER where ORDERNUMBER = 'PO1001'")).toDouble(),
              57.5);
    // One allocation per line, to the sales order and the requirement's source.
    EXPECT_EQ(count(QStringLiteral("PURCHASEALLOCATIONS")), 3);
    // Sorted by order and item, the rows are I1 and I2 of PO1001 and then I1 of PO1002, which
    // gives the source ids 1, 2, 3. Each allocation carries its line's whole quantity, as each
    // line here comes from one requirement.
    EXPECT_EQ(value(QStringLiteral("select list(A.ALLOCATIONTYPE || ' ' || A.ALLOCATIONREFERENCE || ' ' || "
                                   "A.SOURCESYSUNIQUEID || ' ' || A.ALLOCATIONQTY, ',') from (select * from "
                                   "PURCHASEALLOCATIONS order by ORDERNUMBER, LINECODE) A"))
                  .toString(),
              QStringLiteral("Sales Order SO5 1 3.0000,Sales Order SO5 2 5.0000,Sales Order SO5 3 2.0000"));

    for (qint64 id : {1, 2, 3})
        EXPECT_FALSE(requirementListed(id)) << id;
    EXPECT_TRUE(requirementListed(4));
    // The screen's own table has followed the run too: of the four purchase rows it had, only the
    // one without a supplier is left.
    EXPECT_EQ(f->tblRequirements_->recordCount(), 1);

    // Two orders were made but the routine is called once, with an empty text in place of an order
    // number. The filter saved below is what leads to the orders of this run.
    ASSERT_EQ(shownPurchaseOrders->size(), 1);
    EXPECT_EQ(shownPurchaseOrders->first(), (QVariantList{QString(), true}));
    // One filter row per user and screen holds the run's id as its condition. Any header will do
    // for the comparison, since both were shown above to have the same id.
    EXPECT_EQ(value(QStringLiteral("select FILTERCONDITION from FILTERSCREENCONDITIONS where FILTERNAME = "
                                   "'LATEST GENERATED POS (ADMIN)' and SCREENNAME = 'Purchase Orders' and "
                                   "SPECIFICUSER = 1 and USERNAME = 'ADMIN'"))
                  .toString(),
              QStringLiteral("GENERATEDID = ")
                  + value(QStringLiteral("select first 1 GENERATEDID from PURCHASEHEADER")).toString());
}

TEST_F(RequiredOrderGenerationTest, TransfersArePerSiteAndDateWithAnItemRowPerRequirement)
{
    TfrmRequiredOrders *f = open(inventory::kReqForTransfers);
    ASSERT_NE(f, nullptr);
    generateAll(f);
    // The sending site S1 is not on the requirement; it is the site S2 replenishes from. This
    // count checks the values, and the one after it, without a condition, shows that there is no
    // second transfer.
    EXPECT_EQ(count(QStringLiteral("INVENTORYTRANSFERS"),
                    QStringLiteral("TRANSFERREFERENCE = 'Replenishment Transfer' and TRANSFERSTATUS = 'InProgress' "
                                   "and TRANSFERSTYLE = 'Site Transfer' and CREATEFROM = 'Replenishment' and FROMSITE "
                                   "= 'S1' and TOSITE = 'S2' and TRANSFERDATE = date '2030-06-20'")),
              1);
    EXPECT_EQ(count(QStringLiteral("INVENTORYTRANSFERS")), 1);
    // Same item, site and date, yet 4 and 6 stay two rows and are not added up to 10.
    EXPECT_EQ(value(QStringLiteral("select list(ITEMCODE || ' ' || cast(PLANNEDQTY as integer), ',') from (select * from "
                                   "INVENTORYTRANSITEMS order by PLANNEDQTY)"))
                  .toString(),
              QStringLiteral("I3 4,I3 6"));
    EXPECT_FALSE(requirementListed(5));
    EXPECT_FALSE(requirementListed(6));
    // Transfers ask nothing about purchase screens.
    EXPECT_TRUE(shownPurchaseOrders->isEmpty());
}

// The buyer narrows the list to I2 in the grid's filter row and presses
// "Select All Required" and "Generate": only I2 is ordered and consumed.
// The I1 rows the filter hides stay listed as they were (the one ticked
// before filtering still ticked, neither ordered nor deleted, the others
// not ticked) and show again when the filter is cleared.
TEST_F(RequiredOrderGenerationTest, OnlyTheRowsTheFilterShowsAreSelectedAndOrdered)
{
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    // Row 3 is I1 at S2. It is ticked while still visible and then hidden by the filter, so it
    // tests whether the run goes by what is ticked or by what is ticked and shown.
    tick(f, 3);
    ui::TGridDBTableView *view = f->DBViewRequirements;
    // The filter editor of a column is found by its object name, 'flt' followed by the field name.
    auto *filter = view->findChild<QLineEdit *>(QStringLiteral("fltDEMANDCODE"));
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->isVisible());
    // Types into the filter cell as a user would. Selecting all first makes the new text replace
    // the old one, an empty text is entered with Delete, and Return applies the filter.
    const auto setFilter = [&](const QString &text) {
        filter->setFocus();
        filter->selectAll();
        if (text.isEmpty())
            QTest::keyClick(filter, Qt::Key_Delete);
        else
            QTest::keyClicks(filter, text);
        QTest::keyClick(filter, Qt::Key_Return);
        settle();
    };
    // The table still counts the rows the filter hides, so each row is checked against the view,
    // which uses the same row index. The codes are sorted, so the grid's order does not matter,
    // and the id after '#' tells the I1 rows apart.
    const auto shownCodes = [&] {
        QStringList codes;
        for (int row = 0; row < f->tblRequirements_->recordCount(); ++row)
            if (!view->isRowHidden(row))
                codes << f->tblRequirements_->valueAt(row, QStringLiteral("DEMANDCODE")).toString() + QLatin1Char('#')
                             + f->tblRequirements_->valueAt(row, QStringLiteral("SYSUNIQUEID")).toString();
        codes.sort();
        return codes.join(QLatin1Char(' '));
    };
    // Reads the ticks from the database and not from the grid, so that hidden rows are covered as
    // well.
    const auto ticked = [&] {
        return value(QStringLiteral("select list(SYSUNIQUEID, ',') from (select SYSUNIQUEID from ORDERREQUIREMENTS "
                                    "where coalesce(LINESELECTED, 0) = 1 order by SYSUNIQUEID)"))
            .toString();
    };
    setFilter(QStringLiteral("I2"));
    EXPECT_EQ(shownCodes(), QStringLiteral("I2#2"));

    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
    settle();
    // Select All added only the visible row 2. Row 3 keeps its earlier tick, and rows 1 and 4 were
    // not touched although they belong to the same list.
    EXPECT_EQ(ticked(), QStringLiteral("2,3"));
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();

    // One order of SUP at S1 with the I2 line: 5 x (4.00 + 15 %) = 23.00.
    EXPECT_EQ(value(QStringLiteral("select list(ORDERNUMBER || '@' || SITENAME) from PURCHASEHEADER")).toString(),
              QStringLiteral("PO1001@S1"));
    EXPECT_EQ(value(QStringLiteral("select list(LINECODE || ' ' || cast(ORDERQTY as integer) || ' ' || "
                                   "EXTENDEDORDERPRICE) from PURCHASELINES"))
                  .toString(),
              QStringLiteral("I2 5 23.0000"));
    EXPECT_FALSE(requirementListed(2));
    // Row 3 would have made an order for S2 had its tick alone counted; it is neither ordered nor
    // deleted.
    for (qint64 id : {1, 3, 4})
        EXPECT_TRUE(requirementListed(id)) << id;
    EXPECT_EQ(ticked(), QStringLiteral("3"));
    // The filter for I2 is still in force after the run and its only row has been consumed, so the
    // grid shows nothing.
    EXPECT_EQ(shownCodes(), QString());

    setFilter(QString());
    EXPECT_EQ(shownCodes(), QStringLiteral("I1#1 I1#3 I1#4"));
    // locate() makes the row current and fieldByName() then reads from it. This checks that the
    // screen's own copy of the ticks agrees with the database after the run.
    ASSERT_TRUE(f->tblRequirements_->locate(QStringLiteral("SYSUNIQUEID"), 1));
    EXPECT_FALSE(f->tblRequirements_->fieldByName(QStringLiteral("LINESELECTED")).asBool());
    ASSERT_TRUE(f->tblRequirements_->locate(QStringLiteral("SYSUNIQUEID"), 3));
    EXPECT_TRUE(f->tblRequirements_->fieldByName(QStringLiteral("LINESELECTED")).asBool());
}

TEST_F(RequiredOrderGenerationTest, AFailingOrderLeavesNothingAndTheNextRunMakesIt)
{
    exec(QStringLiteral("create exception TEST_PO_LINE 'line refused'"));
    // The trigger refuses lines of PO1002 only, so S1's order goes through and S2's fails part
    // way. It can name the order beforehand because the generator starts from 1000.
    exec(QStringLiteral("create trigger TEST_PO_LINE_BI for PURCHASELINES before insert as begin "
                        "if (NEW.ORDERNUMBER = 'PO1002') then exception TEST_PO_LINE; end"));
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    generateAll(f);
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("line refused"))) << lastMessageText().toStdString();
    // The order made before the failure stays, with both its lines, and its requirements are
    // consumed. The failed one leaves no header behind, and its requirement is still listed for
    // another run.
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER")), 1);
    EXPECT_EQ(count(QStringLiteral("PURCHASELINES"), QStringLiteral("ORDERNUMBER = 'PO1001'")), 2);
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")), 0);
    EXPECT_FALSE(requirementListed(1));
    EXPECT_FALSE(requirementListed(2));
    EXPECT_TRUE(requirementListed(3));
    EXPECT_TRUE(f->btnGenerate->isEnabled());
    // One order was made, but after a failure the orders are not shown.
    EXPECT_TRUE(shownPurchaseOrders->isEmpty());

    exec(QStringLiteral("drop trigger TEST_PO_LINE_BI"));
    generateAll(f);
    // The order is looked up by its site and not by its number, because the failed attempt may
    // already have used up PO1002.
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER"), QStringLiteral("SITENAME = 'S2'")), 1);
    // Two lines from the first run and one from the second: the order that succeeded was not made
    // again.
    EXPECT_EQ(count(QStringLiteral("PURCHASELINES")), 3);
    EXPECT_FALSE(requirementListed(3));
}

TEST_F(RequiredOrderGenerationTest, CancellingAManualNumberStopsTheRunAndKeepsTheRequirements)
{
    // Order type MAN is numbered by hand with the prefix M, so each order has to ask for its
    // number in a dialog.
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYORDERTYPE = 'MAN'"));
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    int asked = 0;
    // The handler deals with the number dialog that comes up during the run, so it has to be in
    // place before the button is pressed. An assertion that fails inside it ends only the handler.
    whenModal([&asked](QWidget *modal) {
        auto *dialog = qobject_cast<inventory::TfrmOrderNumber *>(modal);
        ASSERT_NE(dialog, nullptr);
        ++asked;
        EXPECT_EQ(dialog->edtOrderNumber->text(), QStringLiteral("M"));
        dialog->btnCancel->click();
    });
    ui::clearShownMessages();
    generateAll(f);
    // There are two orders to make, S1 and S2, but the dialog came up once: cancelling the first
    // number ends the whole run and does not just skip that order.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Order generation was cancelled"));
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER")), 0);
    for (qint64 id : {1, 2, 3})
        EXPECT_TRUE(requirementListed(id)) << id;

    // A number typed by hand is used as typed, asked once per order.
    const auto typeNumber = [](const char *Digits) {
        return [Digits](QWidget *modal) {
            auto *dialog = qobject_cast<inventory::TfrmOrderNumber *>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->edtOrderNumber, QLatin1String(Digits));
            dialog->btnOK->click();
        };
    };
    // S1 and S2 each ask for a number. The first handler types its digit and then sets the handler
    // for the second dialog. The edit already holds the prefix, so typing 1 and 2 gives M1 and M2.
    whenModal([this, typeNumber](QWidget *modal) {
        typeNumber("1")(modal);
        whenModal(typeNumber("2"));
    });
    generateAll(f);
    EXPECT_EQ(value(QStringLiteral("select list(ORDERNUMBER, ',') from (select ORDERNUMBER from PURCHASEHEADER "
                                   "order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("M1,M2"));
}

TEST_F(RequiredOrderGenerationTest, SeparateGroupingIsOneOrderPerDemandWhateverTheSiteAndPricesByGrouping)
{
    // SUP2's row sorts between SUP's two sites.
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYNAME = 'SUP2' where SYSUNIQUEID = 2"));
    // Row 1 gets a fixed price of 9, which the separate grouping must not use; the combined
    // grouping does, as a later test shows.
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYFIXEDPRICE = 1, SUPPLYUNITPRICE = 9 where SYSUNIQUEID = 1"));
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    generateAll(f, inventory::kPurchaseSeparate);
    EXPECT_EQ(count(QStringLiteral("PURCHASEHEADER")), 2);
    // Which supplier is numbered first is not part of this test, so SUP's order number is looked
    // up and used in the queries below.
    const QString sup =
        value(QStringLiteral("select ORDERNUMBER from PURCHASEHEADER where SUPPLIER = 'SUP'")).toString();
    // The order covers requirements at S1 and S2 but has a single site in its header, S1.
    EXPECT_EQ(value(QStringLiteral("select SITENAME from PURCHASEHEADER where SUPPLIER = 'SUP'")).toString(),
              QStringLiteral("S1"));
    // Both I1 rows on SUP's order, tidied into one line of 5 at the buy
    // price (no fixed price here), each demand keeping its allocation.
    EXPECT_EQ(value(QStringLiteral("select sum(ORDERQTY) from PURCHASELINES where ORDERNUMBER = :O and LINECODE = 'I1'"),
                    {{QStringLiteral("O"), sup}})
                  .toDouble(),
              5);
    // The sum of 5 above would also be right for two lines of 3 and 2, so the number of lines is
    // checked separately.
    EXPECT_EQ(count(QStringLiteral("PURCHASELINES"), QStringLiteral("ORDERNUMBER = '%1'").arg(sup)), 1);
    EXPECT_EQ(value(QStringLiteral("select ORDERUNITPRICE from PURCHASELINES where ORDERNUMBER = :O"),
                    {{QStringLiteral("O"), sup}})
                  .toDouble(),
              10);
    // 5 at 10.00 plus 1.50 tax each is 57.50. A price of 9 on the three pieces of row 1 would have
    // given less.
    EXPECT_EQ(value(QStringLiteral("select EXTENDEDORDERPRICE from PURCHASELINES where ORDERNUMBER = :O"),
                    {{QStringLiteral("O"), sup}})
                  .toDouble(),
              57.5);
    // Merging the lines keeps the allocations apart: 3 for requirement 1 and 2 for requirement 3,
    // which add up to the line's 5.
    EXPECT_EQ(value(QStringLiteral("select list(SOURCESYSUNIQUEID || ':' || ALLOCATIONQTY, ',') from (select * from "
                                   "PURCHASEALLOCATIONS where ORDERNUMBER = :O order by SOURCESYSUNIQUEID)"),
                    {{QStringLiteral("O"), sup}})
                  .toString(),
              QStringLiteral("1:3.0000,3:2.0000"));
    // The header total agrees with the line after the two have been merged.
    EXPECT_EQ(value(QStringLiteral("select ORIGINALTOTALAMOUNT from PURCHASEHEADER where SUPPLIER = 'SUP'")).toDouble(),
              57.5);
}

TEST_F(RequiredOrderGenerationTest, CombinedGroupingHonoursAFixedPriceAndThePackSize)
{
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYFIXEDPRICE = 1, SUPPLYUNITPRICE = 9 where SYSUNIQUEID = 1"));
    exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('I2', 'DOZ', 12)"));
    // Only the supply quantity is raised to 30 and the demand quantity stays 5, so the order line
    // must follow the supply side.
    exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYQTY = 30 where SYSUNIQUEID = 2"));
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    generateAll(f);
    EXPECT_EQ(line("PO1001", 10, "ORDERUNITPRICE").toDouble(), 9);
    EXPECT_EQ(line("PO1001", 10, "PRICEOVERRIDE").toInt(), 1);
    // 3 × (9.00 + 1.35 tax) = 31.05, so the tax is worked out on the fixed price and not on the
    // buy price of 10.
    EXPECT_EQ(line("PO1001", 10, "EXTENDEDORDERPRICE").toDouble(), 31.05);
    EXPECT_EQ(line("PO1001", 20, "ORDERQTY").toDouble(), 30);
    // 30 pieces in packs of 12 are 2.5 packs; the fraction is kept and not rounded up to a full
    // pack.
    EXPECT_EQ(line("PO1001", 20, "PACKSIZEQTY").toDouble(), 2.5);
    // Row 3 is I1 as well but has no fixed price. The override belongs to the requirement's line,
    // not to the item.
    EXPECT_EQ(line("PO1002", 10, "PRICEOVERRIDE").toInt(), 0);
}

TEST_F(RequiredOrderGenerationTest, ARequirementAnotherWorkstationConsumedLeavesItsOrderUnmade)
{
    // Gives S2's order a second requirement, so that losing one of them shows what happens to the
    // other.
    req(7, "Sales", "SO5", "I2", "Purchasing", "SUP", 4, "S2", "2030-06-14");
    // Ticked on this screen; the colleague's run took I2 at S1 before this
    // run started, and I1 at S2 while it was making S1's order (both
    // through their own attachment).
    TfrmRequiredOrders *f = open(inventory::kReqForPurchases);
    ASSERT_NE(f, nullptr);
    for (qint64 id : {1, 2, 3, 7})
        tick(f, id);
    exec(QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = 2"));
    // The run is started directly and not with the button, so that the test can supply the
    // progress function and step in between two orders. It has to fill in what the run needs
    // itself: the kind of order, the drawn id and the selected rows, row 2 among them although it
    // has just been deleted.
    inventory::GenerationRun run;
    run.reqFor = inventory::kReqForPurchases;
    run.generatedId = inventory::DrawGeneratedId();
    run.selected = {1, 2, 3, 7};
    // Called as the run advances. When the first order is counted, row 3 disappears, which is
    // after the run began but before S2's order is finished. The result is true each time, so the
    // run goes on to S2.
    run.progress = [this](int Done, int) {
        if (Done == 1)
            exec(QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = 3"));
        return true;
    };
    inventory::GenerationOutcome out;
    inventory::GenerateRequiredOrders(run, out);
    EXPECT_EQ(out.orders, QStringList{QStringLiteral("PO1001")});
    // S2's order is given up as a whole, so both its requirements are reported, even row 3, which
    // no longer exists. Row 2 is not reported: it was gone before the run began, and S1's order
    // was made without it.
    EXPECT_EQ(out.leftListed, (QList<qint64>{3, 7}));
    EXPECT_EQ(value(QStringLiteral("select SITENAME from PURCHASEHEADER")).toString(), QStringLiteral("S1"));
    // S1's order holds I1 alone, as I2's requirement had already been taken.
    EXPECT_EQ(count(QStringLiteral("PURCHASELINES")), 1);
    EXPECT_FALSE(requirementListed(1));
    // S2's order was not made: its other requirement is still there.
    EXPECT_TRUE(requirementListed(7));
    // The run leaves no rows behind in its selection table, even when one of its orders was not
    // made.
    EXPECT_EQ(count(QStringLiteral("REQUIREMENTSELECTION")), 0);
}

TEST_F(RequiredOrderGenerationTest, FilterNameIsCutAndReplacedPerUser)
{
    documents::UpdateRequiredOrderFilter(QStringLiteral("ADMIN"), QStringLiteral("Assembly Orders"), 42);
    // A second call for the same user and screen replaces the condition, so 43 stands in place of
    // 42 and there is still one row.
    documents::UpdateRequiredOrderFilter(QStringLiteral("ADMIN"), QStringLiteral("Assembly Orders"), 43);
    const QString longUser = QString(40, QLatin1Char('u'));
    documents::UpdateRequiredOrderFilter(longUser, QStringLiteral("Purchase Orders"), 44);
    EXPECT_EQ(value(QStringLiteral("select FILTERCONDITION from FILTERSCREENCONDITIONS where FILTERNAME = "
                                   "'LATEST GENERATED AOS (ADMIN)' and SCREENNAME = 'Assembly Orders'"))
                  .toString(),
              QStringLiteral("GENERATEDID = 43"));
    EXPECT_EQ(count(QStringLiteral("FILTERSCREENCONDITIONS"), QStringLiteral("SCREENNAME = 'Assembly Orders'")), 1);
    // 'LATEST GENERATED POS (' has 22 characters, and with a user name of 40 the text would be 62
    // long. It is cut to 50, which keeps 28 letters of the name, in capitals, and drops the
    // closing bracket.
    EXPECT_EQ(value(QStringLiteral("select FILTERNAME from FILTERSCREENCONDITIONS where SCREENNAME = 'Purchase Orders'"))
                  .toString(),
              (QStringLiteral("LATEST GENERATED POS (") + longUser.toUpper()).left(50));
}

} // namespace

namespace {

// Assembly orders of X: combined for stock or per demand from a version.
class RequiredAssemblyGenerationTest : public RequiredOrderGenerationTest {
protected:
    // Builds on the purchase set-up and then replaces its requirements with three for X. X has two
    // bills with the same timing: version A is current and has the step CUT, version B is not
    // current and has the step WELD under its own item code X-B. The step found in an order
    // therefore tells which version it was made from. PLAIN has no bill at all.
    void SetUp() override
    {
        RequiredOrderGenerationTest::SetUp();
        for (const char *sql : {
                 "update ASSEMBLYRULES set ORDERNUMBERING = 'Automatic', ORDERNUMBERPREFIX = 'AO'",
                 "update SYSTEMMASTER set DEFAULTSTEPNAME = 'MAKE'",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME, ASSEMBLYNOTES) "
                 "values ('X', 'Cabinet', 'EA', 'Active', 1, 'Glue first')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME) "
                 "values ('PLAIN', 'Plain box', 'EA', 'Active', 2)",
                 "insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                 "ASSEMBLYLEADTIME, ASSEMBLYDURATION, ASSEMBLYDURATIONPER, ASSEMBLYDURATIONSCALE, SETUPDURATION, "
                 "SETUPDURATIONSCALE) values ('X', 'A', 'X', 'Current', 1, 4, 2, 10, 'Hours', 30, 'Minutes')",
                 "insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                 "ASSEMBLYLEADTIME, ASSEMBLYDURATION, ASSEMBLYDURATIONPER, ASSEMBLYDURATIONSCALE, SETUPDURATION, "
                 "SETUPDURATIONSCALE, ASSEMBLYINSTRUCTIONS) values ('X', 'B', 'X-B', 'Non Current', 1, 4, 2, 10, "
                 "'Hours', 30, 'Minutes', 'Version B')",
                 "insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('X', 'CUT', 10)",
                 "insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('X-B', 'WELD', 20)",
                 "insert into BOMRESOURCES (ITEMCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME) "
                 "values ('X-B', 'WELD', 20, 'Labour', 'Welder')"})
            exec(QLatin1String(sql));
        exec(QStringLiteral("delete from ORDERREQUIREMENTS"));
        // The quantities 2, 3 and 4 add up to 9, the earliest date is on the second row, and there
        // are two different sales orders. The combined test depends on all three.
        req(11, "Sales", "SO7", "X", "Assembly", "", 2, "S1", "2030-06-14");
        req(12, "Sales", "SO7", "X", "Assembly", "", 3, "S1", "2030-06-12");
        req(13, "Sales", "SO8", "X", "Assembly", "", 4, "S1", "2030-06-16");
        // req() gives every row the purchase order type 'STD'; it is cleared for these assembly
        // requirements.
        exec(QStringLiteral("update ORDERREQUIREMENTS set SUPPLYORDERTYPE = null"));
        shownAssemblyOrders = &stubRoutine(QStringLiteral("ShowAssemblyOrder"));
    }
    // Takes the first row that matches, in no set order, so once there is more than one assembly
    // order the condition has to pick out the one that is meant.
    QVariant header(const char *column, const QString &where = QStringLiteral("1=1")) const
    {
        return value(QStringLiteral("select first 1 %1 from ASSEMBLYHEADER where %2").arg(QLatin1String(column), where));
    }
    QList<QVariantList> *shownAssemblyOrders = nullptr;
};

TEST_F(RequiredAssemblyGenerationTest, CombinedGroupingMakesOneOrderForStockSourcedByItsDemands)
{
    TfrmRequiredOrders *f = open(inventory::kReqForAssembly);
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    generateAll(f, inventory::kAssemblyCombined);
    ASSERT_EQ(count(QStringLiteral("ASSEMBLYHEADER")), 1);
    EXPECT_EQ(header("ORDERQTY").toDouble(), 9);
    // The demands come from SO7 and SO8, so no single order can be named as the source. With one
    // demand order, as in the second half of this test, its type and number are used instead.
    EXPECT_EQ(header("SOURCETYPE").toString(), QStringLiteral("Generated"));
    EXPECT_EQ(header("SOURCEREFERENCE").toString(), QStringLiteral("Various"));
    EXPECT_EQ(header("SOURCENAME").toString(), QStringLiteral("For Inventory"));
    // The earliest of the three dates, 12, 14 and 16 June, so that the stock is ready for the
    // first demand.
    EXPECT_EQ(header("REQUIREDDATE").toDate(), QDate(2030, 6, 12));
    // The current bill has no instructions of its own, and the order carries the item's assembly
    // notes.
    EXPECT_EQ(header("ORDERNOTES").toString(), QStringLiteral("Glue first"));
    EXPECT_TRUE(header("ORDERNUMBER").toString().startsWith(QStringLiteral("AO")));
    EXPECT_GT(header("GENERATEDID").toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("select list(STEPNAME) from ASSEMBLYSTEPS")).toString(), QStringLiteral("CUT"));
    EXPECT_EQ(count(QStringLiteral("ORDERREQUIREMENTS")), 0);
    QStringList texts;
    for (const auto &m : ui::shownMessages())
        texts << m.text;
    // The pass for sub-assemblies found nothing more, then the question.
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{QStringLiteral("Order Creation Complete"),
                           QStringLiteral("Do you wish to display the orders generated")}));
    ASSERT_EQ(shownAssemblyOrders->size(), 1);
    EXPECT_EQ(shownAssemblyOrders->first(), (QVariantList{QString(), true}));
    EXPECT_EQ(count(QStringLiteral("FILTERSCREENCONDITIONS"),
                    QStringLiteral("FILTERNAME = 'LATEST GENERATED AOS (ADMIN)' and SCREENNAME = 'Assembly Orders'")),
              1);

    // All from one demand order: that order is the source; an item
    // without a bill gets the default step.
    req(14, "Sales", "SO7", "X", "Assembly", "", 2, "S1", "2030-06-14");
    req(15, "Sales", "SO7", "PLAIN", "Assembly", "", 1, "S1", "2030-06-14");
    exec(QStringLiteral("delete from ASSEMBLYSTEPS"));
    // The two rows were inserted behind the open screen, so the list is loaded again before Select
    // All can tick them.
    f->LoadRequirementList();
    generateAll(f, inventory::kAssemblyCombined);
    // One order for X and one for PLAIN. The order from the first run has the source 'Generated'
    // and is not counted.
    EXPECT_EQ(count(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("SOURCETYPE = 'Sales' and SOURCEREFERENCE = 'SO7'")), 2);
    EXPECT_EQ(value(QStringLiteral("select STEPNAME || ' ' || STEPDESCRIPTION from ASSEMBLYSTEPS where STEPSEQUENCE = 10 "
                                   "and STEPNAME = 'MAKE'"))
                  .toString(),
              QStringLiteral("MAKE Assembly of PLAIN"));
}

TEST_F(RequiredAssemblyGenerationTest, PerDemandTakesTheVersionAndItsTimingAndARejectedVersionMakesNothing)
{
    exec(QStringLiteral("delete from ORDERREQUIREMENTS"));
    req(21, "Sales", "SO7", "X", "Assembly", "", 25, "S1", "2030-06-14");
    exec(QStringLiteral("update ORDERREQUIREMENTS set ASSEMBLYVERSION = 'B'"));
    TfrmRequiredOrders *f = open(inventory::kReqForAssembly);
    ASSERT_NE(f, nullptr);
    generateAll(f, inventory::kAssemblySeparate);
    ASSERT_EQ(count(QStringLiteral("ASSEMBLYHEADER")), 1);
    EXPECT_EQ(header("SOURCENAME").toString(), QStringLiteral("For Order"));
    EXPECT_EQ(header("SOURCEREFERENCE").toString(), QStringLiteral("SO7"));
    // A separate order points to the one requirement it was made for, which the combined order
    // cannot do.
    EXPECT_EQ(header("SOURCESYSUNIQUEID").toLongLong(), 21);
    // Version B has instructions, and they are used in place of the item's own notes.
    EXPECT_EQ(header("ORDERNOTES").toString(), QStringLiteral("Version B"));
    // 25 made, 2 hours for every 10; lead time 4 days back from 14 June.
    EXPECT_EQ(header("ORDERDURATION").toDouble(), 5);
    // The four days are the bill's lead time. The item's own lead time of 1 day would give 13
    // June.
    EXPECT_EQ(header("ORDERSTARTDATE").toDate(), QDate(2030, 6, 10));
    EXPECT_EQ(header("ORDERFINISHDATE").toDate(), QDate(2030, 6, 10));
    EXPECT_EQ(value(QStringLiteral("select list(STEPNAME) from ASSEMBLYSTEPS")).toString(), QStringLiteral("WELD"));
    EXPECT_EQ(value(QStringLiteral("select RESOURCENAME from ASSEMBLYRESOURCES")).toString(), QStringLiteral("Welder"));

    // Required two days ahead with a lead time of 4: it starts today.
    req(22, "Sales", "SO7", "X", "Assembly", "", 1, "S1", "2000-01-01");
    // The date passed to req() is only a filler, replaced by one relative to today so that the
    // test does not depend on when it is run. Row 22 is the only requirement left, so no condition
    // is needed.
    exec(QStringLiteral("update ORDERREQUIREMENTS set REQUIREDDATE = dateadd(2 day to current_date)"));
    f->LoadRequirementList();
    generateAll(f, inventory::kAssemblySeparate);
    EXPECT_EQ(header("ORDERSTARTDATE", QStringLiteral("SOURCESYSUNIQUEID = 22")).toDate(), QDate::currentDate());

    req(23, "Sales", "SO7", "X", "Assembly", "", 1, "S1", "2030-06-14");
    // X has versions A and B only. The run has to stop with the message and leave the requirement
    // in place, and the count of 2 below is the orders already made for 21 and 22.
    exec(QStringLiteral("update ORDERREQUIREMENTS set ASSEMBLYVERSION = 'Z'"));
    f->LoadRequirementList();
    ui::clearShownMessages();
    generateAll(f, inventory::kAssemblySeparate);
    EXPECT_EQ(lastMessageText(), QStringLiteral("There is no Bill of Material version Z for X"));
    EXPECT_EQ(count(QStringLiteral("ASSEMBLYHEADER")), 2);
    EXPECT_TRUE(requirementListed(23));
    EXPECT_TRUE(f->btnGenerate->isEnabled());
}

TEST_F(RequiredAssemblyGenerationTest, CombinedHoldsCustomProductsBackAndMakesThemFromTheirLinesBill)
{
    for (const char *sql : {
             "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY) "
             "values ('CUST', 'Made to order', 'EA', 'Active', 'Custom')",
             "insert into SALESBOMMASTER (SYSUNIQUEID, SALESLINESYSUNIQUEID, ITEMCODE, ASSEMBLYLEADTIME, "
             "ASSEMBLYINSTRUCTIONS) values (500, 900, 'CUST', 0, 'Paint it red')",
             "insert into SALESBOMSTEPS (SALESLINESYSUNIQUEID, STEPNAME, STEPSEQUENCE) values (900, 'PAINT', 10)",
             "insert into SALESBOMLINES (SALESLINESYSUNIQUEID, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, "
             "LINEUNIT, RUNORSETUP, PERQTY) values (900, 10, 'PAINT', 10, 'Item Code', 'PLAIN', 'EA', 'Run', 2)"})
        exec(QLatin1String(sql));
    req(31, "Sales", "SO9", "CUST", "Assembly", "", 3, "S1", "2030-06-14");
    // The requirement names the bill by its id 500; the steps and lines are then found through
    // that bill's sales line.
    exec(QStringLiteral("update ORDERREQUIREMENTS set CUSTOMPRODUCT = 1, CUSTOMPRODUCTBOMID = 500 where SYSUNIQUEID = 31"));
    TfrmRequiredOrders *f = open(inventory::kReqForAssembly);
    ASSERT_NE(f, nullptr);
    // Only the custom product ticked: nothing to combine.
    tick(f, 31);
    f->cbxGrouping->setCurrentText(inventory::kAssemblyCombined);
    ui::clearShownMessages();
    // Pressed directly and not through generateAll(), whose Select All would also tick the three
    // rows of X and leave something to combine.
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("There are only Custom Items in the list"));
    EXPECT_EQ(count(QStringLiteral("ASSEMBLYHEADER")), 0);

    generateAll(f, inventory::kAssemblyCombined);
    // With everything ticked, X's three demands become one order of 9 and the custom product still
    // gets an order of its own, marked 'For Order'.
    EXPECT_EQ(count(QStringLiteral("ASSEMBLYHEADER")), 2);
    EXPECT_EQ(header("ORDERQTY", QStringLiteral("ITEMCODE = 'X'")).toDouble(), 9);
    EXPECT_EQ(header("SOURCENAME", QStringLiteral("ITEMCODE = 'CUST'")).toString(), QStringLiteral("For Order"));
    EXPECT_EQ(header("CUSTOMPRODUCT", QStringLiteral("ITEMCODE = 'CUST'")).toInt(), 1);
    EXPECT_EQ(header("CUSTOMPRODUCTBOMID", QStringLiteral("ITEMCODE = 'CUST'")).toLongLong(), 500);
    EXPECT_EQ(header("ORDERNOTES", QStringLiteral("ITEMCODE = 'CUST'")).toString(), QStringLiteral("Paint it red"));
    const QString cust = header("ORDERNUMBER", QStringLiteral("ITEMCODE = 'CUST'")).toString();
    EXPECT_EQ(value(QStringLiteral("select list(STEPNAME) from ASSEMBLYSTEPS where ORDERNUMBER = :O"),
                    {{QStringLiteral("O"), cust}})
                  .toString(),
              QStringLiteral("PAINT"));
    // 3 made with 2 of PLAIN each gives 6 on the component line.
    EXPECT_EQ(value(QStringLiteral("select LINECODE || ' ' || cast(ORDERQTY as integer) from ASSEMBLYLINES where "
                                   "ORDERNUMBER = :O"),
                    {{QStringLiteral("O"), cust}})
                  .toString(),
              QStringLiteral("PLAIN 6"));
    EXPECT_EQ(count(QStringLiteral("ORDERREQUIREMENTS")), 0);
}

TEST_F(RequiredAssemblyGenerationTest, SingleLevelMakesTheSubAssemblyInAPassOfItsOwn)
{
    // A chain of three levels: each X needs two of Y and each Y needs one Z, and Y and Z are both
    // assembled items.
    for (const char *sql : {
             "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY) "
             "values ('Y', 'Drawer', 'EA', 'Active', 'Assembly')",
             "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY) "
             "values ('Z', 'Runner', 'EA', 'Active', 'Assembly')",
             "insert into BOMLINES (ITEMCODE, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, LINEUNIT, "
             "RUNORSETUP, PERBATCHQTY) values ('X', 10, 'CUT', 10, 'Item Code', 'Y', 'EA', 'Run', 2)",
             "insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY) "
             "values ('Y', 'A', 'Y', 'Current', 1)",
             "insert into BOMLINES (ITEMCODE, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, LINEUNIT, "
             "RUNORSETUP, PERBATCHQTY) values ('Y', 10, 'FIT', 10, 'Item Code', 'Z', 'EA', 'Run', 1)",
             "delete from ORDERREQUIREMENTS"})
        exec(QLatin1String(sql));
    req(41, "Sales", "SO7", "X", "Assembly", "", 3, "S1", "2030-06-14");
    TfrmRequiredOrders *f = open(inventory::kReqForAssembly);
    ASSERT_NE(f, nullptr);
    // The explosion setting is read by the run, so it is chosen before the button is pressed.
    f->cbxExplosion->setCurrentText(QStringLiteral("Single Level"));
    ui::clearShownMessages();
    generateAll(f, inventory::kAssemblySeparate);
    // Sorted by id, which puts X's order before the one for its part. 3 of X need 6 of Y, and the
    // source type 'Assembly' shows that this demand came from an assembly order and not from the
    // sales order.
    EXPECT_EQ(value(QStringLiteral("select list(ITEMCODE || ' ' || cast(ORDERQTY as integer) || ' ' || SOURCETYPE, ',') "
                                   "from (select * from ASSEMBLYHEADER order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("X 3 Sales,Y 6 Assembly"));
    // Y's own runner asks for nothing at a single level.
    EXPECT_EQ(count(QStringLiteral("ORDERREQUIREMENTS")), 0);
    QStringList texts;
    for (const auto &m : ui::shownMessages())
        texts << m.text;
    // The message comes once, when a pass finds nothing more to make, whereas the question below
    // is asked after the pass for X and again after the pass for Y.
    EXPECT_EQ(texts.count(QStringLiteral("Order Creation Complete")), 1);
    // The question once per pass.
    EXPECT_EQ(texts.count(QStringLiteral("Do you wish to display the orders generated")), 2);

    // Removes the orders of the first run, so the list below shows only what the next one makes.
    exec(QStringLiteral("delete from ASSEMBLYHEADER"));
    req(42, "Sales", "SO7", "X", "Assembly", "", 3, "S1", "2030-06-14");
    f->LoadRequirementList();
    // Without explosion the same demand makes X alone, and no order for Y follows.
    f->cbxExplosion->setCurrentText(QStringLiteral("None"));
    generateAll(f, inventory::kAssemblySeparate);
    EXPECT_EQ(value(QStringLiteral("select list(ITEMCODE) from ASSEMBLYHEADER")).toString(), QStringLiteral("X"));
}

} // namespace
