// Sales order picking: the screen's rows, the tracking checks, and the
// posting into the order as one unit of work.
#include "salestest.h"

#include "common/commonsettings.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "documents/deliveryops.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "sales/frmsopicking.h"
#include "sales/pickposting.h"
#include "sales/salessettings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QThread>

namespace {

using sales::PickRow;

// Fixture for order SO310, dated 2 March 2026. Its tests go either straight to sales::PostPickRows
// and sales::CheckPickRows with rows built by pick(), or through the picking screen with
// openScreen() and typeRow(). Results are read back from the tables. After SetUp the order has two
// open lines, 10 (pump P, 6 ordered) and 20 (descriptor E, 2 ordered), and one earlier pick of 1
// P. So the starting point that many expectations lean on is picks() 1, lines() 2 and line10()
// "6|1".
class PickingTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) values "
                             "('P', 'Pump', 'EA', 50)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) values "
                             "('R', 'Regulator', 'EA', 10)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('T', 'Tank', 'EA', 1)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('E', 'Engineering', 'HR')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE, ORDERDATE) "
                             "values ('SO310', 'ACME', 'Open', 'Delivery', '2026-03-02')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS) values (3101, 'SO310', "
                             "10, 'Item Code', 'P', 'Pump', 'EA', 6, 0, 'Open')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS) values (3102, 'SO310', "
                             "20, 'Descriptor Code', 'E', 'Engineering', 'HR', 2, 0, 'Open')"),
              earlierPick(1)});
    }

    // A pick written by plain SQL, past the posting code and its rules. It leaves PICKEDDATE
    // empty, and several queries use "PICKEDDATE is not null" to tell posted rows from this one.
    static QString earlierPick(int qty)
    {
        return QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, "
                              "HEADERSYSUNIQUEID, SALESLINESYSID) values ('SO310', 'Item Code', 'P', 'EA', %1, 3101, "
                              "3101)")
            .arg(qty);
    }

    // The least a row needs to be posted, with no batch, warehouse, cost or expiry date set. The
    // unit is EA for a descriptor too. The quantity is text so that it is parsed as an exact
    // decimal and can be negative or 0.
    static PickRow pick(const char *type, const char *code, const char *qty, const char *serial = "")
    {
        PickRow r;
        r.OrderNumber = QStringLiteral("SO310");
        r.PickDate = QDate(2026, 3, 9);
        r.CodeType = QLatin1String(type);
        r.LineCode = QLatin1String(code);
        r.PickUnit = QStringLiteral("EA");
        r.PickedQty = db::Decimal::parse(QLatin1String(qty));
        r.SerialNo = QLatin1String(serial);
        return r;
    }

    // Resolves the lines and posts in one go, without calling CheckPickRows, which the tests call
    // by themselves. Refusals come out as exceptions: PickRefused for a broken rule, DbError when
    // the database says no.
    static sales::PickPostingResult post(const QList<PickRow> &rows, bool override = false)
    {
        return sales::PostPickRows(QStringLiteral("SO310"), QDate(2026, 3, 2), override, rows,
                                   sales::ResolvePickLines(rows));
    }

    // Counts the earlier pick of SetUp too, so 1 means that nothing was posted.
    int picks() const { return count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("ORDERNUMBER='SO310'")); }
    int lines() const { return count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO310'")); }
    // Gives "ordered|picked" of the pump line. The casts drop the decimals, so the answer reads
    // "6|1" and not "6.0000|1.0000" or the like.
    QString line10() const
    {
        return row(QStringLiteral("select cast(ORDERQTY as integer), cast(TOTALPICKEDQTY as integer) from SALESLINES "
                                  "where SYSUNIQUEID=3101"));
    }

    // --- the screen
    sales::TfrmSOPicking *openScreen()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrderPicking"), {QStringLiteral("SO310"), QDate(2026, 3, 2)});
        sales::TfrmSOPicking *s = sales::salesOrderPickingScreen();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. A null pointer therefore reaches the caller, and each test
        // checks it again before using the screen.
        EXPECT_NE(s, nullptr);
        if (s) {
            EXPECT_TRUE(activate(s));
        }
        return s;
    }

    // A new row typed as the user does: Add, the line type when not an
    // item, the code, the quantity.
    static void typeRow(sales::TfrmSOPicking *s, const QString &type, const QString &code, const QString &qty)
    {
        s->acAdd->trigger();
        QCoreApplication::processEvents();
        // recNo counts from 0 and is used directly as the row of the grid's model. It must be read
        // after Add, when the new row is the current one.
        const int r = s->tblIssues_->recNo();
        ui::TGridDBTableView *v = s->DBViewLines;
        // A new row starts as an item, so an item row needs no typing here. For another type the
        // cell's combo box is opened, set, and closed with Return so that the value reaches the
        // row before the code is typed.
        if (type != sales::kItemCode) {
            const QModelIndex at = v->model()->index(r, columnOf(v, QStringLiteral("CodeType")));
            v->setCurrentIndex(at);
            v->edit(at);
            auto *combo = qobject_cast<QComboBox *>(v->indexWidget(at));
            // In a helper a failed ASSERT leaves only the helper. The test goes on, with the row
            // half typed.
            ASSERT_NE(combo, nullptr);
            combo->setCurrentText(type);
            QTest::keyClick(combo, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        typeIntoCell(v, r, columnOf(v, QStringLiteral("LineCode")), code);
        typeIntoCell(v, r, columnOf(v, QStringLiteral("PickedQty")), qty);
    }
};

// The road of a new user: three rows posted, a new line for the code the
// order lacked, the picked totals moved, the screen closed.
TEST_F(PickingTest, APickOfSO310FromStartToEnd)
{
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Sales Order Picking"));
    typeRow(s, sales::kItemCode, QStringLiteral("P"), QStringLiteral("4"));
    // The date is not typed: a new row takes it from the date box of the screen.
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("PickDate")).value().toDate(), s->dteIssueDate->date());
    typeRow(s, sales::kDescriptorCode, QStringLiteral("E"), QStringLiteral("2"));
    typeRow(s, sales::kItemCode, QStringLiteral("r"), QStringLiteral("3"));
    // The code was typed as a small r and is stored as the item's own R.
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("LineCode")).asString(), QStringLiteral("R"));
    typeRow(s, sales::kItemCode, QStringLiteral("T"), QStringLiteral("1"));

    s->btnPost->click();
    // One bad row holds back the good ones as well. The three rows before T are valid, yet the
    // count of picks stays at the 1 from SetUp.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Item Code T requires a Serial No"));
    EXPECT_EQ(picks(), 1);
    ASSERT_TRUE(s->isVisible());
    // The refusal moves the screen to the row at fault, 3 counted from 0, which is the fourth. The
    // delete below depends on this, as it removes the current row.
    EXPECT_EQ(s->tblIssues_->recNo(), 3);

    s->acDelete->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(s->tblIssues_->recordCount(), 3);
    // QPointer turns null when the widget is destroyed, so it can be tested after s itself has
    // become a dangling pointer.
    QPointer<QWidget> guard(s);
    s->btnPost->click();
    // processEvents does not carry out deferred deletes, so they are sent explicitly. Without this
    // the closed screen would still exist and the guard would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the screen stays open: " << lastMessageText().toStdString();

    // Three and not four, as the earlier pick has no PICKEDDATE. Each posted pick must also carry
    // its sales line's id in both columns.
    EXPECT_EQ(row(QStringLiteral("select count(*) from SALESDELLINESPICKED where ORDERNUMBER='SO310' and "
                                 "HEADERSYSUNIQUEID=SALESLINESYSID and PICKEDDATE is not null")),
              QStringLiteral("3"));
    // Sorted by id, so this checks the order of writing too: the earlier pick first, then the rows
    // as they stood in the grid.
    EXPECT_EQ(row(QStringLiteral("select list(LINECODE || '=' || cast(PICKEDQTY as integer), ',') from (select "
                                 "LINECODE, PICKEDQTY from SALESDELLINESPICKED where ORDERNUMBER='SO310' and "
                                 "SYSDATECREATED is not null order by SYSUNIQUEID)")),
              QStringLiteral("P=1,P=4,E=2,R=3"));
    // The added line takes the next number in steps of ten, 30 after 20, and the picked 3 as its
    // ordered quantity. The price is the item's STDSELLPRICE, and 3 x 10 gives 30.00.
    EXPECT_EQ(row(QStringLiteral("select LINENUMBER, LINESTATUS, cast(ORDERQTY as integer), ORDERUNITPRICE, "
                                 "EXTENDEDNETTPRICE from SALESLINES where ORDERNUMBER='SO310' and LINECODE='R'")),
              QStringLiteral("30|Open|3|10.0000|30.00"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from SALESDELLINESPICKED P join SALESLINES L on "
                                 "L.SYSUNIQUEID=P.SALESLINESYSID where P.LINECODE='R' and L.LINECODE='R'")),
              QStringLiteral("1"));
    // 1 picked earlier and 4 now make 5, still within the 6 ordered, so the ordered quantity
    // stays.
    EXPECT_EQ(line10(), QStringLiteral("6|5"));
}

TEST_F(PickingTest, OverPickingRaisesTheOrderedQuantity)
{
    // 1 + 7 = 8 is more than the 6 ordered, so the order quantity rises to the new total of 8, not
    // by the 7 picked.
    post({pick("Item Code", "P", "7")});
    EXPECT_EQ(line10(), QStringLiteral("8|8"));
}

// The checks before anything is written, one message per kind of
// tracking and for the serial number's stock and use.
TEST_F(PickingTest, TrackingChecks)
{
    const struct {
        // The column of ITEMMASTER that is switched on, and the end of the message expected for
        // it. The whole ending is kept because the article changes, as in "an Expiry Date".
        const char *flag;
        const char *ending;
    } kinds[] = {{"BATCHTRACKED", " requires a Batch No"},    {"REVISIONTRACKED", " requires a Revision No"},
                 {"COLOURTRACKED", " requires a Colour"},     {"SIZETRACKED", " requires a Size"},
                 {"EXPIRYTRACKED", " requires an Expiry Date"}, {"GRADETRACKED", " requires a Grade"}};
    for (const auto &k : kinds) {
        // One flag at a time, cleared again at the end of the turn. Were two set together, the
        // message could be about the other one.
        exec(QStringLiteral("update ITEMMASTER set %1 = 1 where ITEMCODE='P'").arg(QLatin1String(k.flag)));
        refreshReads();
        EXPECT_EQ(sales::CheckPickRows({pick("Item Code", "P", "1")}).message,
                  QStringLiteral("Item Code P") + QLatin1String(k.ending));
        exec(QStringLiteral("update ITEMMASTER set %1 = 0 where ITEMCODE='P'").arg(QLatin1String(k.flag)));
    }
    // Grade is not asked while the containers use it for tracking.
    exec(QStringLiteral("update ITEMMASTER set GRADETRACKED = 1 where ITEMCODE='P'"));
    refreshReads();
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    // row is -1 when no row is refused; otherwise it is the place of the refused row in the list,
    // counted from 0.
    EXPECT_EQ(sales::CheckPickRows({pick("Item Code", "P", "1")}).row, -1);
    // The settings object is shared, so the style must be emptied again or it would affect later
    // checks of Grade.
    common::commonSettings().ContainerTrackingStyle.clear();
    exec(QStringLiteral("update ITEMMASTER set GRADETRACKED = 0 where ITEMCODE='P'"));
    refreshReads();

    // One message serves two cases below: the same serial number in two rows, and a single row
    // with a quantity other than 1.
    const QString once = QStringLiteral("Item Code T with Serial No SN1 can be picked only once and with quantity 1");
    EXPECT_EQ(sales::CheckPickRows({pick("Item Code", "T", "1", "SN1")}).message,
              QStringLiteral("Item Code T with Serial No SN1 is not in stock"));
    // One piece of SN1 in W1 / L1. The picks below name no warehouse, and the stock is still
    // found.
    rows({QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                         "SERIALNO) values ('T', 'W1', 'L1', 'EA', 1, 'SN1')")});
    EXPECT_EQ(sales::CheckPickRows({pick("Item Code", "T", "1", "SN1")}).row, -1);
    const sales::PickRefused twice =
        sales::CheckPickRows({pick("Item Code", "P", "1"), pick("Item Code", "T", "1", "SN1"), pick("Item Code", "T", "1", "SN1")});
    EXPECT_EQ(twice.message, once);
    // The first use of SN1, row 1, is accepted; the refusal names row 2, where it is repeated.
    EXPECT_EQ(twice.row, 2);
    EXPECT_EQ(sales::CheckPickRows({pick("Item Code", "T", "2", "SN1")}).message, once);

    // A negative pick only as a correction that leaves something picked.
    exec(QStringLiteral("delete from SALESDELLINESPICKED"));
    refreshReads();
    try {
        // With the earlier pick deleted the total would become 0 - 1 = -1, so the posting must be
        // refused.
        post({pick("Item Code", "P", "-1")});
        ADD_FAILURE() << "a negative pick of a line with nothing picked was taken";
    } catch (const sales::PickRefused &e) {
        EXPECT_EQ(e.message, QStringLiteral("The picked quantity of P cannot be negative"));
    }
    EXPECT_EQ(picks(), 0);
    rows({earlierPick(5)});
    post({pick("Item Code", "P", "-1")});
    // 5 - 1 = 4. This also shows that the delete above took the first pick out of the total, or it
    // would read 5 here.
    EXPECT_EQ(line10(), QStringLiteral("6|4"));
}

TEST_F(PickingTest, PostingRules)
{
    // Quantity 0 writes nothing; a descriptor keeps its typed cost, an item
    // none; no expiry date is a null one.
    PickRow e = pick("Descriptor Code", "E", "2");
    // Both rows are given a cost, to show that the code type decides whether it is stored: the
    // 12.5 of the descriptor is kept, the 99 of the item is dropped.
    e.PickedUnitCost = db::Decimal::parse("12.5");
    PickRow p = pick("Item Code", "P", "1");
    p.PickedUnitCost = db::Decimal::parse("99");
    const sales::PickPostingResult r = post({pick("Item Code", "R", "0"), e, p});
    EXPECT_EQ(r.picks, 2);
    // R is not on the order, but with quantity 0 it must not add a line either.
    EXPECT_EQ(r.newLines, 0);
    // The coalesce calls make nulls visible: -1 stands for no cost and 'none' for no expiry date.
    // The expected text is the descriptor's row, then the pump's.
    EXPECT_EQ(row(QStringLiteral("select list(coalesce(PICKEDUNITCOST, -1) || '/' || coalesce(EXPIRYDATE, 'none'), "
                                 "',') from (select PICKEDUNITCOST, EXPIRYDATE from SALESDELLINESPICKED where "
                                 "PICKEDDATE is not null order by SYSUNIQUEID)")),
              QStringLiteral("12.5000/none,-1.0000/none"));
    EXPECT_EQ(lines(), 2);

    // A second row of a code the order lacks picks for the line the first
    // one added.
    post({pick("Item Code", "R", "1"), pick("Item Code", "R", "2")});
    // The first row adds the line with 1 and the second raises it by 2, so there is one line of 3
    // and not two lines.
    EXPECT_EQ(row(QStringLiteral("select count(*), cast(sum(ORDERQTY) as integer) from SALESLINES where LINECODE='R'")),
              QStringLiteral("1|3"));
}

// The database refusing the second of three rows undoes the whole posting.
TEST_F(PickingTest, ARefusedRowLeavesNothingWritten)
{
    exec(QStringLiteral("create exception PICK_REFUSED 'refused'"));
    // Refuses descriptor E alone, so the failure comes in the middle of a posting and not at its
    // start.
    exec(QStringLiteral("create trigger TEST_REFUSE for SALESDELLINESPICKED before insert as begin "
                        "if (new.LINECODE = 'E') then exception PICK_REFUSED; end"));
    refreshReads();
    EXPECT_THROW(post({pick("Item Code", "R", "3"), pick("Descriptor Code", "E", "1"), pick("Item Code", "P", "9")}),
                 db::DbError);
    EXPECT_EQ(picks(), 1);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(line10(), QStringLiteral("6|1"));
}

TEST_F(PickingTest, ARefusedPostingKeepsTheScreenAndItsRows)
{
    exec(QStringLiteral("create exception PICK_REFUSED 'refused'"));
    // The same refusal as in the test before, now met through the Post button. The screen must
    // take the database error itself and remain usable.
    exec(QStringLiteral("create trigger TEST_REFUSE for SALESDELLINESPICKED before insert as begin "
                        "if (new.LINECODE = 'E') then exception PICK_REFUSED; end"));
    refreshReads();
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    typeRow(s, sales::kItemCode, QStringLiteral("R"), QStringLiteral("3"));
    typeRow(s, sales::kDescriptorCode, QStringLiteral("E"), QStringLiteral("1"));
    typeRow(s, sales::kItemCode, QStringLiteral("P"), QStringLiteral("2"));
    s->btnPost->click();
    ASSERT_TRUE(s->isVisible());
    // All three rows are still in the grid, including R, whose writing was undone, so the user can
    // correct and post again.
    EXPECT_EQ(s->tblIssues_->recordCount(), 3);
    EXPECT_EQ(picks(), 1);
    EXPECT_EQ(lines(), 2);
    s->close();
}

TEST_F(PickingTest, TheScreensOwnRules)
{
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    // An empty grid posts nothing and stays.
    s->btnPost->click();
    EXPECT_TRUE(s->isVisible());
    // There is no message either, so pressing Post on an empty grid is silent.
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    s->acAdd->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("CodeType")).asString(), sales::kItemCode);
    // "Qty" without a code.
    s->DBViewLinesISSUEQTYPropertiesButtonClick();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Code"));
    // A row without a unit is not posted.
    s->tblIssues_->fieldByName(QStringLiteral("LineCode")).setValue(QStringLiteral("NOUNIT"));
    s->acSave->trigger();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Unit"));
    // Throws the unfinished row away. The count of 1 further down relies on it.
    s->acCancel->trigger();

    // With the override ticked and no default warehouse, Add is refused.
    s->chbxOverrideLoc->click();
    QCoreApplication::processEvents();
    const int before = s->tblIssues_->recordCount();
    s->acAdd->trigger();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Default Warehouse"));
    EXPECT_EQ(s->tblIssues_->recordCount(), before);
    // Answering No keeps the screen and its rows.
    s->chbxOverrideLoc->click();
    // The override is off again, so Add works without a default warehouse.
    typeRow(s, sales::kItemCode, QStringLiteral("P"), QStringLiteral("1"));
    // Answers No to every question the screen asks, the one raised by Post included.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    s->btnPost->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->tblIssues_->recordCount(), 1);
    EXPECT_EQ(picks(), 1);
    s->close();
}

TEST_F(PickingTest, UnitCostFollowsTheUsersRightAndTheCodeType)
{
    // Set while no screen is open, as each half of the test looks at a newly opened screen.
    sales::salesSettings().DisplaySalesCosts = false;
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->DBViewLines->columnByFieldName(QStringLiteral("PickedUnitCost"))->isVisible());
    s->close();
    // Lets the first screen be destroyed before the second is opened, so that the test cannot get
    // the old one back with its column hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    sales::salesSettings().DisplaySalesCosts = true;
    s = openScreen();
    ASSERT_NE(s, nullptr);
    ui::TGridColumn *cost = s->DBViewLines->columnByFieldName(QStringLiteral("PickedUnitCost"));
    EXPECT_TRUE(cost->isVisible());
    typeRow(s, sales::kItemCode, QStringLiteral("P"), QStringLiteral("1"));
    typeRow(s, sales::kDescriptorCode, QStringLiteral("E"), QStringLiteral("1"));
    ui::TGridColumn::CellStyle item, descriptor;
    // Read-only is decided for each row: row 0 is the item, row 1 the descriptor. This matches the
    // posting, which stores a typed cost for a descriptor but not for an item.
    cost->cellStyle(0, item);
    cost->cellStyle(1, descriptor);
    EXPECT_TRUE(item.readOnly);
    EXPECT_FALSE(descriptor.readOnly);
    s->close();
    sales::salesSettings().DisplaySalesCosts = false;
}

// Another workstation holding the order: this posting waits, then is told
// so with nothing written; the other's rows are the only ones.
TEST_F(PickingTest, TwoWorkstationsPostingOneOrder)
{
    // A second connection plays the other workstation. Its transaction stays open during the whole
    // posting below.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction holder(&other, db::TransactionParams::write());
    db::Query lock(&other, QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER='SO310' with lock"),
                   &holder);
    lock.execute();
    // The row is locked as it is fetched, so next() is needed and not just execute(). The lock
    // belongs to the transaction, and closing the query does not release it.
    ASSERT_TRUE(lock.next());
    lock.close();
    db::execSql(other, QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKEDQTY, "
                                      "HEADERSYSUNIQUEID, SALESLINESYSID) values ('SO310', 'Descriptor Code', 'E', 2, "
                                      "3102, 3102)"),
                {}, &holder);

    QElapsedTimer waited;
    waited.start();
    try {
        // R would need a new line, so the count of lines at the end shows whether the refused
        // posting left anything behind.
        post({pick("Item Code", "P", "2"), pick("Item Code", "R", "1")});
        ADD_FAILURE() << "posted while the order was held";
    } catch (const sales::PickRefused &e) {
        EXPECT_EQ(e.message, QStringLiteral("This document is being updated at another workstation, please try again"));
    }
    // An answer in less than 4 seconds would mean that the posting gave up at once instead of
    // waiting for the other to finish.
    EXPECT_GE(waited.elapsed(), 4000);
    // Committed only after the refusal, so the posting cannot have got through by the lock being
    // released. Now the other's pick of E can be seen.
    holder.commit();
    EXPECT_EQ(row(QStringLiteral("select list(LINECODE, ',') from SALESDELLINESPICKED where ORDERNUMBER='SO310'")),
              QStringLiteral("P,E"));
    EXPECT_EQ(lines(), 2);
}

// A workstation ended part way through a posting of 300 rows leaves none
// of its picks or lines.
TEST_F(PickingTest, APostingKilledPartWayLeavesNothing)
{
    // Each pick takes a while, so that the posting is surely under way
    // when it is ended.
    exec(QStringLiteral("create trigger TEST_SLOW for SALESDELLINESPICKED before insert as declare i integer = 0; "
                        "begin while (i < 100000) do i = i + 1; end"));
    testsupport::closeSharedAttachments();
    QProcess worker;
    worker.start(QStringLiteral(TV_PICKWORKER), {company, QStringLiteral("SO310"), QStringLiteral("300")});
    ASSERT_TRUE(worker.waitForStarted());
    ASSERT_TRUE(worker.waitForReadyRead(60000)) << worker.readAllStandardError().toStdString();
    QElapsedTimer waited;
    waited.start();
    // Until the order is held: the posting is under way.
    while (waited.elapsed() < 30000 && worker.state() == QProcess::Running) {
        db::Database &d = testsupport::sharedAttachment(company);
        db::TransactionParams p = db::TransactionParams::write();
        db::Transaction probe(&d, p);
        bool missing = false;
        bool free = false;
        {
            db::Query q(&d, QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER='SO310' with lock"),
                        &probe);
            q.description = QStringLiteral("probe nodberror");
            try {
                q.execute();
                free = q.next();
                q.close();
            } catch (const db::DbError &) {
                free = false;
            }
        }
        // Gives the lock back at once, otherwise the probe itself would hold up the worker.
        probe.rollback();
        Q_UNUSED(missing);
        if (!free)
            break;
        QThread::msleep(20);
    }
    // Holding the order is only the beginning, so a little more time is given for picks to be
    // written before the kill.
    QThread::msleep(300);
    // If the worker had already finished, the kill would prove nothing, so the test stops here.
    ASSERT_EQ(worker.state(), QProcess::Running) << "the posting ended before it was killed";
    // The process gets no chance to clean up, so undoing the work is left to the database.
    worker.kill();
    ASSERT_TRUE(worker.waitForFinished(10000));
    testsupport::closeSharedAttachments();
    EXPECT_EQ(picks(), 1);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(line10(), QStringLiteral("6|1"));
}

// Auto pick of an order without a delivery: every open line gets a pick of
// what it still asks for, from its item's issue defaults, as the picking
// screen's picks are; a tracked item is left and named in the message.
TEST_F(PickingTest, AutoPickPicksTheOutstandingQuantitiesAndNamesTrackedItems)
{
    // Gives each line a different reason: P has an issue place, T is tracked, and R is on a closed
    // line with 3 still to pick.
    rows({QStringLiteral("update ITEMMASTER set DEFAULTISSUEWHOUSE='MAIN', DEFAULTISSUELOCATION='A1' "
                         "where ITEMCODE='P'"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, TOTALPICKEDQTY, LINESTATUS) values (3103, 'SO310', 30, 'Item Code', 'T', 'EA', 2, "
                         "0, 'Open')"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, TOTALPICKEDQTY, LINESTATUS) values (3104, 'SO310', 40, 'Item Code', 'R', 'EA', 3, "
                         "0, 'Closed')")});
    QString message;
    documents::AutoPickSalesLines(QStringLiteral("SO310"), message);
    refreshReads();
    EXPECT_EQ(message, QStringLiteral("These tracked items were not picked, please pick them by hand: T"));
    // Sums up the new picks of one line as text. The comparison with the lowest id leaves out the
    // earlier pick of SetUp. A line with no new picks gives a count of 0 and six empty fields,
    // since max and sum over no rows are null.
    const auto picked = [this](qint64 lineId) {
        return row(QStringLiteral("select count(*), cast(sum(PICKEDQTY) as integer), max(PICKWAREHOUSE), "
                                  "max(PICKLOCATION), max(HEADERSYSUNIQUEID), max(coalesce(DELIVERYNO, 0)), "
                                  "max(PICKEDDATE) from SALESDELLINESPICKED where SALESLINESYSID=%1 "
                                  "and SYSUNIQUEID > (select min(SYSUNIQUEID) from SALESDELLINESPICKED)")
                       .arg(lineId));
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The pump had 1 of 6 picked: 5 more from its issue place.
    EXPECT_EQ(picked(3101), QStringLiteral("1|5|MAIN|A1|3101|0|") + today);
    // A descriptor has no place.
    EXPECT_EQ(picked(3102), QStringLiteral("1|2|||3102|0|") + today);
    EXPECT_EQ(picked(3103), QStringLiteral("0||||||"));
    EXPECT_EQ(picked(3104), QStringLiteral("0||||||"));
    EXPECT_EQ(row(QStringLiteral("select list(Q, ';') from (select LINENUMBER || ':' || cast(TOTALPICKEDQTY as integer) "
                                 "|| '/' || cast(REMAININGQTY as integer) as Q from SALESLINES "
                                 "where ORDERNUMBER='SO310' order by LINENUMBER)")),
              QStringLiteral("10:6/0;20:2/0;30:0/2;40:0/3"));

    // Nothing left but the tracked item: again it names it, and picks nothing.
    const int before = picks();
    documents::AutoPickSalesLines(QStringLiteral("SO310"), message);
    EXPECT_EQ(message, QStringLiteral("These tracked items were not picked, please pick them by hand: T"));
    EXPECT_EQ(picks(), before);

    // All picked by hand: the message is blank.
    exec(QStringLiteral("update SALESLINES set LINESTATUS='Closed' where SYSUNIQUEID=3103"));
    documents::AutoPickSalesLines(QStringLiteral("SO310"), message);
    // The variable still holds the text of the last call, so a blank shows that the message is set
    // anew even when there is nothing to name.
    EXPECT_EQ(message, QString());
    EXPECT_EQ(picks(), before);
}

// What a sales line has still to pick never goes below 0, however much was
// picked.
TEST_F(PickingTest, WhatRemainsToPickIsNeverBelowZero)
{
    // Picks added one after another to the pump's 1 of 6.
    const struct {
        // The size of the next pick, added to those before it: 1, then 1 + 4 = 5, then 5 + 5 = 10.
        // With 0 nothing is added, and the state left by SetUp is checked.
        int more;
        const char *expected; // ordered | picked | remaining
    } cases[] = {{0, "6|1|5"}, {4, "6|5|1"}, {5, "6|10|0"}};
    for (const auto &c : cases) {
        if (c.more > 0)
            exec(earlierPick(c.more));
        // In the last case 6 - 10 would be -4, and 0 is expected. The ordered quantity stays 6
        // because these picks are plain inserts; raising it is the work of the posting.
        EXPECT_EQ(row(QStringLiteral("select cast(ORDERQTY as integer), cast(TOTALPICKEDQTY as integer), "
                                     "cast(REMAININGQTY as integer) from SALESLINES where SYSUNIQUEID=3101")),
                  QLatin1String(c.expected))
            << c.more;
    }
}

} // namespace
