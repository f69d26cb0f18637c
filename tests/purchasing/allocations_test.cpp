// Where purchased goods go: every purchase line's own allocation row and its
// summary, a typed reference resolved into its sales, job or assembly line
// (found, picked in a link dialog, or made and written with the
// allocation), and the quantities of a line's rows edited together.
#include "../documents/documentstest.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/orderlines.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "purchasing/allocationlinkdialog.h"
#include "purchasing/allocations.h"
#include "purchasing/frmallocationquantities.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/poallocations.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>

namespace {

using namespace purchasing;

// Seeds sales, job and assembly orders that hold the widget code in different ways, then checks
// where a purchase line's quantity is sent. purchaseLine() writes a line and the database adds its
// allocation row; editFirst() opens that row in edit; resolve() types a kind and reference and
// runs the resolver; target() reads the link it left. Tests then post and compare with what is
// committed. The later ones go through the default link of a new line, the quantities dialog and
// the purchase order's page.
class AllocationsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('DOM', 'GOODS', 'G15')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('Acme', 'DOM')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, BATCHTRACKED, "
                             "COLOURTRACKED) values ('WDG', 'Widget', 'EA', 'GOODS', 1, 1)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, TAXGROUP, FREEFORMCODESTYLE) "
                             "values ('FF', 'Free text', 'GOODS', 1)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION) values ('FRT', 'Freight')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER) values ('P1', 'Harbour Fasteners')"),
              // Sales orders with WDG on no line, one line and two lines.
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO10', 'Acme')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO11', 'Acme')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO12', 'Acme')"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "SYSUNIQUEID) values ('SO10', 10, 'Descriptor Code', 'FRT', 'EA', 1, 9010)"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "SYSUNIQUEID) values ('SO11', 10, 'Item Code', 'WDG', 'EA', 4, 9011)"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "SYSUNIQUEID) values ('SO12', 10, 'Item Code', 'WDG', 'EA', 1, 9121)"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "SYSUNIQUEID) values ('SO12', 20, 'Item Code', 'WDG', 'BOX', 2, 9122)"),
              // JO1: one task whose WDG requirement is under a kitset line;
              // JO2: one task, WDG under an item line, two lines on the task;
              // JO3: two tasks; JO4: a task that stands for a single task bill.
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('JO1', 'Acme')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('JO2', 'Acme')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('JO3', 'Acme')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('JO4', 'Acme')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('JO1', 'T1', 10)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('JO2', 'FIT', 20)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('JO3', 'T1', 10)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('JO3', 'T2', 20)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('JO4', 'TB', 10, 'A Single Task Bill is Linked to this Task')"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('JO1', 10, 'T1', 'Kitset Code', 'KIT', 9101)"),
              QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTDESCRIPTION, HEADERSYSUNIQUEID, SYSUNIQUEID) values ('JO1', 'T1', 'Item Code', "
                             "'WDG', 'Kit widget', 9101, 9102)"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, SYSUNIQUEID) values ('JO2', 10, 'FIT', 'Item Code', 'WDG', 'Fitted widget', 9201)"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('JO2', 20, 'FIT', 'Descriptor Code', 'FF', 9203)"),
              QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                             "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('JO2', 'FIT', 'Item Code', 'WDG', 9201, 9202)"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('JO4', 10, 'TB', 'Task Bill Code', 'TBILL', 9401)"),
              // AS1: one step, no WDG line; AS2: two WDG lines on two steps.
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER) values ('AS1')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER) values ('AS2')"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AS1', 'CUT', 10)"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AS2', 'CUT', 10)"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AS2', 'WELD', 20)"),
              QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('AS1', 40, 'CUT', 'Item Code', 'BAR', 9301)"),
              QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, "
                             "LINECODE, LINEUNIT, ORDERQTY, SYSUNIQUEID) values ('AS2', 10, 'CUT', 10, 'Item Code', "
                             "'WDG', 'EA', 3, 9311)"),
              QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, "
                             "LINECODE, LINEUNIT, ORDERQTY, SYSUNIQUEID) values ('AS2', 20, 'WELD', 20, 'Item Code', "
                             "'WDG', 'EA', 4, 9312)")});
        // Messages are counted by some tests, so those kept from before this point must not be
        // among them.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The dataset points at the company database and its two transactions, so it goes before
        // the base class tears down. Left to the member's destructor it would outlive TearDown.
        allocations.reset();
        DocumentsTest::TearDown();
    }

    // Writes a line on P1 without any allocation and returns the key the database gave it. The key
    // is read back by line number alone, which works because P1 is the only purchase order; a test
    // with several lines must therefore number them differently.
    qint64 purchaseLine(const QString &codeType, const QString &code, const QString &qty, int number = 10)
    {
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
                            "values ('P1', :N, :T, :C, :Q)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("T"), codeType}, {QStringLiteral("C"), code},
              {QStringLiteral("Q"), qty}});
        refreshReads();
        return committed(QStringLiteral("select SYSUNIQUEID from PURCHASELINES where LINENUMBER = :N"),
                         {{QStringLiteral("N"), number}})
            .toLongLong();
    }

    // Null, no row and blank text come back alike as an empty string. A test that has to tell null
    // from blank puts a coalesce in its SQL, as the one expecting 'none' does.
    QString committedText(const QString &sql, const QVariantMap &params = {}) const
    {
        const QVariant v = committed(sql, params);
        return db::isNullValue(v) || !v.isValid() ? QString() : v.toString().trimmed();
    }

    // The allocation rows of the line, as a grid holds them, the first in edit.
    AllocationDataSet &editFirst(qint64 line)
    {
        // Replaces the dataset of an earlier call, so a reference returned before is dead after
        // this line. Tests that call it repeatedly take a new reference each time.
        allocations = std::make_unique<AllocationDataSet>(&core::companyDatabase());
        allocations->setObjectName(QStringLiteral("qryLineAllocations_"));
        // Ordered by key, so the row being edited is the oldest one: the row the database made
        // along with the line.
        allocations->setSelectSql(QStringLiteral(
            "select * from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H order by SYSUNIQUEID"));
        allocations->setTransaction(core::companyReadTransaction());
        // Reading and writing use separate transactions, so typed values stay in the dataset until
        // post().
        allocations->setUpdateTransaction(core::companyWriteTransaction());
        allocations->setUpdateTable(QStringLiteral("PURCHASEALLOCATIONS"));
        allocations->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        allocations->setParam(QStringLiteral("H"), line);
        allocations->open();
        // Field values can only be set in edit state, and resolve() sets two straight away. The
        // line must have its row by now.
        allocations->edit();
        return *allocations;
    }

    // Kind and reference typed, then the reference resolved as the grid's
    // handler does; the refusal's text, blank when none.
    QString resolve(AllocationDataSet &row, const QString &kind, const QString &reference,
                    const AllocationOwner &owner, AllocationGrid grid = AllocationGrid::PurchaseOrders)
    {
        // The kind goes first: on the purchase order's page a new kind clears the reference, so
        // the other order would lose what was typed.
        row.fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(kind);
        row.fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(reference);
        // Only a refusal is turned into text; another exception fails the test. Blank does not
        // prove that a link was made, since answering No to the assembly question also returns
        // blank, so tests check target() as well.
        try {
            ResolveAllocationReference(row, owner, AllocationVariantOf(grid));
        } catch (const core::RecordRefused &e) {
            return e.text();
        }
        return QString();
    }

    // Takes the base dataset type so that it serves both the fixture's own rows and those of the
    // purchase order's page. A missing link reads as 0, which no seeded key uses.
    static qint64 target(db::DataSet &row)
    {
        const QVariant v = row.fieldByName(QStringLiteral("SOURCESYSUNIQUEID")).value();
        return db::isNullValue(v) ? 0 : v.toLongLong();
    }

    // Every message box answered with Answer; the texts asked are kept.
    void answerEveryBox(int answer)
    {
        // Texts are added to those already asked; calling this again changes the answer but does
        // not empty the list.
        ui::setMessageAnswerer([this, answer](const ui::MessageRequest &r) {
            asked << r.text;
            return answer;
        });
    }

    // What the resolver is told about the purchase line. It comes from here and not from the
    // stored line, so it has to agree with the code the test gave purchaseLine().
    const AllocationOwner widget{QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("Widget"),
                                 QStringLiteral("EA"), QString()};
    // The description matters for this one: a job line made for it takes "Bracket to drawing 7" as
    // its own LINEDESCRIPTION.
    const AllocationOwner freeForm{QStringLiteral("Descriptor Code"), QStringLiteral("FF"),
                                   QStringLiteral("Bracket to drawing 7"), QStringLiteral("EA"), QString()};
    // Owns the dataset that editFirst() hands out by reference.
    std::unique_ptr<AllocationDataSet> allocations;
    QStringList asked;
};

// ------------------------------------------------------------ the database's rules

TEST_F(AllocationsTest, EveryNewLineGetsItsOwnRowWhoeverWritesIt)
{
    // Set before the lines are written, because a line's row takes its default when the line is
    // inserted. The descriptor line then goes to cost centre OPS, while item lines go to Inventory
    // whatever this rule says.
    exec(QStringLiteral("update PURCHASERULES set DEFAULTPURCHASECOSTCENTRE = 'OPS'"));
    const qint64 item = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"), 10);
    const qint64 descriptor =
        purchaseLine(QStringLiteral("Descriptor Code"), QStringLiteral("FRT"), QStringLiteral("5"), 20);
    // The third line goes through the program's own routine, the other two through plain SQL.
    // Either way the outcome must be one row, so the row may not be added by both the routine and
    // the database.
    documents::OrderLineRequest request;
    request.OrderNumber = QStringLiteral("P1");
    request.Party = QStringLiteral("Harbour Fasteners");
    request.CodeType = QStringLiteral("Item Code");
    request.LineCode = QStringLiteral("WDG");
    request.LineQty = db::Decimal(5);
    request.Kind = documents::PurchaseOrderLine;
    request.LineNumber = 30;
    documents::AddOrderLine(request, core::companyWriteTransaction());
    const qint64 added =
        committed(QStringLiteral("select SYSUNIQUEID from PURCHASELINES where LINENUMBER = 30")).toLongLong();

    // A blank reference here also stands for a null one, as committedText() reads both as empty.
    struct Case {
        qint64 line;
        const char *kind, *reference, *summary;
    };
    for (const Case &c : {Case{item, "Inventory", "", "Inventory: 5"},
                          Case{descriptor, "Cost Centre", "OPS", "Cost Centre OPS: 5"},
                          Case{added, "Inventory", "", "Inventory: 5"}}) {
        const QVariantMap line{{QStringLiteral("H"), c.line}};
        EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"), line)
                      .toInt(),
                  1);
        EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONTYPE from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                                line),
                  QLatin1String(c.kind));
        EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONREFERENCE from PURCHASEALLOCATIONS where "
                                               "HEADERSYSUNIQUEID = :H"),
                                line),
                  QLatin1String(c.reference));
        EXPECT_EQ(committed(QStringLiteral("select ALLOCATIONQTY from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"), line)
                      .toDouble(),
                  5.0);
        EXPECT_EQ(committed(QStringLiteral("select RECEIPTQTYTODATE from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                            line)
                      .toDouble(),
                  0.0);
        // The summary is the kind, the reference if there is one, and the quantity without
        // trailing decimals: "Cost Centre OPS: 5", but just "Inventory: 5" for stock.
        EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"), line),
                  QLatin1String(c.summary));
    }
    // Joining with a null gives null in SQL, so a row lacking either its order number or its code
    // would read as blank and fail here.
    EXPECT_EQ(committedText(QStringLiteral("select ORDERNUMBER || '/' || LINECODE from PURCHASEALLOCATIONS where "
                                           "HEADERSYSUNIQUEID = :H"),
                            {{QStringLiteral("H"), item}}),
              QStringLiteral("P1/WDG"));
}

// While a line has one row, a new quantity, kind or reference on the line passes to that row. With
// two rows the quantities stay as they are, even when they no longer add up: 3 and 2 against a
// line of 9.
TEST_F(AllocationsTest, AnOnlyRowFollowsItsLineSeveralRowsStayAsTheUserSplitThem)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    const QVariantMap h{{QStringLiteral("H"), line}};
    exec(QStringLiteral("update PURCHASELINES set ORDERQTY = 8 where SYSUNIQUEID = :H"), h);
    EXPECT_EQ(committed(QStringLiteral("select ALLOCATIONQTY from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"), h)
                  .toDouble(),
              8.0);
    EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"), h),
              QStringLiteral("Inventory: 8"));

    // A new kind and reference on the line move its only row, clearing the
    // target it had.
    exec(QStringLiteral("update PURCHASEALLOCATIONS set SOURCESYSUNIQUEID = 9011 where HEADERSYSUNIQUEID = :H"), h);
    // No order JO100 is seeded, so the database only copies the text across and does not look the
    // order up. The 0 expected below is the coalesced target: the 9011 set just before has been
    // cleared.
    exec(QStringLiteral("update PURCHASELINES set ALLOCATIONTYPE = 'Job Order', ALLOCATIONREFERENCE = 'JO100' where "
                        "SYSUNIQUEID = :H"),
         h);
    EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONTYPE || ' ' || ALLOCATIONREFERENCE || ' ' || "
                                           "coalesce(SOURCESYSUNIQUEID, 0) from PURCHASEALLOCATIONS where "
                                           "HEADERSYSUNIQUEID = :H"),
                            h),
              QStringLiteral("Job Order JO100 0"));
    // Blanking the kind on the line takes its row back to the default for an item, which is why
    // the later summary begins with Inventory.
    exec(QStringLiteral("update PURCHASELINES set ALLOCATIONTYPE = null, ALLOCATIONREFERENCE = null where SYSUNIQUEID = :H"), h);

    // The row is now changed directly, and a second one added, while the line itself stands at 8.
    // The update to 9 that follows must touch neither.
    exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONQTY = 3 where HEADERSYSUNIQUEID = :H"), h);
    exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, HEADERSYSUNIQUEID, ALLOCATIONTYPE, "
                        "ALLOCATIONREFERENCE, ALLOCATIONQTY) values ('P1', :H, 'Job Order', 'JO100', 2)"),
         h);
    exec(QStringLiteral("update PURCHASELINES set ORDERQTY = 9 where SYSUNIQUEID = :H"), h);
    // The inner query fixes the order in which list() joins the quantities; without it the result
    // could come as 2 then 3.
    EXPECT_EQ(committedText(QStringLiteral("select list(ALLOCATIONQTY, ' ') from (select ALLOCATIONQTY from "
                                           "PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H order by SYSUNIQUEID)"),
                            h),
              QStringLiteral("3.0000 2.0000"));
    EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"), h),
              QStringLiteral("Inventory: 3; Job Order JO100: 2"));

    // A received row stays; the line can still go with all its rows.
    exec(QStringLiteral("update PURCHASEALLOCATIONS set RECEIPTQTYTODATE = 2 where ALLOCATIONTYPE = 'Job Order'"));
    // ADD_FAILURE is reached only if the delete went through. The text is looked for inside the
    // message because the database may wrap its own words around it.
    try {
        exec(QStringLiteral("delete from PURCHASEALLOCATIONS where ALLOCATIONTYPE = 'Job Order'"));
        ADD_FAILURE() << "a received allocation was deleted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Sorry - You cannot delete a line with Allocated or Receipted Qty's")))
            << e.message().toStdString();
    }
    // A row without receipts may go although the line still has a received one, and the summary is
    // rebuilt from what remains.
    exec(QStringLiteral("delete from PURCHASEALLOCATIONS where ALLOCATIONTYPE = 'Inventory'"));
    EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"), h),
              QStringLiteral("Job Order JO100: 2"));
    // Receipts are taken off first, since a received row refuses to be deleted. With the last row
    // gone the summary is null, not blank: only null becomes 'none' through the coalesce.
    exec(QStringLiteral("update PURCHASEALLOCATIONS set RECEIPTQTYTODATE = 0"));
    exec(QStringLiteral("delete from PURCHASEALLOCATIONS"));
    EXPECT_EQ(committedText(QStringLiteral("select coalesce(ALLOCATIONSUMMARY, 'none') from PURCHASELINES where "
                                           "SYSUNIQUEID = :H"),
                            h),
              QStringLiteral("none"));
}

// ------------------------------------------------------------ sales orders

TEST_F(AllocationsTest, ASalesOrderLinksItsOneLineOrOffersItsSeveral)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);

    // SO10 holds nothing but a freight line, so the order exists but the code is not on it. The
    // refusal must leave no target behind.
    EXPECT_EQ(resolve(row, QStringLiteral("Sales Order"), QStringLiteral("SO10"), widget),
              QStringLiteral("A Sales Order line does not exist for this Code, you cannot allocate to this Sales Order"));
    EXPECT_EQ(target(row), 0);

    // One matching line is linked without a dialog; no answer for one has been prepared at this
    // point.
    EXPECT_EQ(resolve(row, QStringLiteral("Sales Order"), QStringLiteral("SO11"), widget), QString());
    EXPECT_EQ(target(row), 9011);

    QString info;
    QStringList captions;
    // Prepared before resolve() is called, because that call does not return until the dialog
    // closes. The handler copies what it sees into locals that are checked afterwards.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TAllocationLinkDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales Allocation Link"));
        info = dialog->lblInfo->text();
        for (ui::TGridColumn *c : dialog->DBView->columns())
            captions << c->caption();
        dialog->DBView->setFocusedRow(1);
        dialog->btnOk->click();
    });
    EXPECT_EQ(resolve(row, QStringLiteral("Sales Order"), QStringLiteral("SO12"), widget), QString());
    EXPECT_EQ(info, QStringLiteral("Select the Sales Line for this Receipt (WDG)"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("Line No"), QStringLiteral("Unit"), QStringLiteral("Order Qty")}));
    EXPECT_EQ(target(row), 9122);
    // Until here the link exists only in the edited row; posting is what puts it in the database.
    row.post();
    EXPECT_EQ(committed(QStringLiteral("select SOURCESYSUNIQUEID from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                        {{QStringLiteral("H"), line}})
                  .toLongLong(),
              9122);
}

// ------------------------------------------------------------ job orders

TEST_F(AllocationsTest, AJobLinksTheRequirementUnderAKitsetAndTheJobLineOtherwise)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO1"), widget), QString());
    EXPECT_EQ(target(row), 9102);
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO2"), widget), QString());
    EXPECT_EQ(target(row), 9201);
    // An existing line was linked, so no line is waiting to be written when the row is posted.
    EXPECT_FALSE(row.pendingTarget().has_value());
    // The stored row names its target's task and description.
    row.post();
    const QVariantMap h{{QStringLiteral("H"), line}};
    // The test never sets either column; both are filled from the linked line when the row is
    // stored. A null in one of them would blank the whole text.
    EXPECT_EQ(committedText(QStringLiteral("select TASKORSTEP || '/' || SOURCELINEDESCRIPTION from PURCHASEALLOCATIONS "
                                           "where HEADERSYSUNIQUEID = :H"),
                            h),
              QStringLiteral("FIT/Fitted widget"));
    // The four lines are the seeded ones: one in JO1, two in JO2 and one in JO4. Linking has added
    // none.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES")).toInt(), 4);
}

TEST_F(AllocationsTest, SeveralRequirementsAreOfferedAndTheKitsetsRequirementIsTaken)
{
    // A second requirement under the same kitset line, so the job now has two candidates and the
    // resolver has to ask.
    exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, LINENUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, TOTALREQUIREDQTY, HEADERSYSUNIQUEID, SYSUNIQUEID) values ('JO1', 20, 'T1', "
                        "'Item Code', 'WDG', 'EA', 6, 9101, 9103)"));
    exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, LINENUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                        "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('JO2', 20, 'FIT', 'Item Code', 'WDG', 9203, 9204)"));
    refreshReads();
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);
    // The row is the position to choose in the dialog; expected is the key the allocation must
    // then hold, which is not always the key of the chosen requirement.
    struct Case {
        const char *job;
        int row;
        qint64 expected;
    };
    // JO1: both under the kitset, the second requirement itself; JO2: the
    // first requirement's own (item) job line.
    for (const Case &c : {Case{"JO1", 1, 9103}, Case{"JO2", 0, 9201}}) {
        QString info;
        QStringList captions;
        // Set up again on each turn, since each resolve() opens a dialog of its own and the choice
        // differs.
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TAllocationLinkDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Job Allocation Link"));
            info = dialog->lblInfo->text();
            for (ui::TGridColumn *col : dialog->DBView->columns())
                captions << col->caption();
            dialog->DBView->setFocusedRow(c.row);
            dialog->btnOk->click();
        });
        EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QLatin1String(c.job), widget), QString());
        EXPECT_EQ(info, QStringLiteral("Select the Job Line for this Receipt (WDG)"));
        EXPECT_EQ(captions, QStringList({QStringLiteral("Task"), QStringLiteral("Line No"), QStringLiteral("Unit"),
                                         QStringLiteral("Order Qty"), QStringLiteral("Description")}));
        // Both jobs are resolved on the same unposted row, so the second link also has to replace
        // the first.
        EXPECT_EQ(target(row), c.expected) << c.job;
    }
}

TEST_F(AllocationsTest, AFreeFormDescriptorAlwaysGetsANewPricedJobLineSavedWithTheAllocation)
{
    // FF has the free form style: its text, not its code, says what is bought. That is why the FF
    // line already in JO2 is no match and a new line is made.
    const qint64 line = purchaseLine(QStringLiteral("Descriptor Code"), QStringLiteral("FF"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);
    // JO2 has an FF line already; the receipt grid's variant.
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO2"), freeForm, AllocationGrid::Receipts),
              QString());
    // The line to be made is held with the dataset. Its key is already settled, so the allocation
    // can point at it before the line exists in the job.
    ASSERT_TRUE(row.pendingTarget().has_value());
    const qint64 made = target(row);
    EXPECT_EQ(made, row.pendingTarget()->SysUniqueId);
    // Nothing is in the job while the allocation is only being edited.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'JO2'")).toInt(), 2);

    row.post();
    const QVariantMap id{{QStringLiteral("ID"), made}};
    // Line number 30 is the highest number in JO2, 20, plus 10. Task FIT and sequence 20 come from
    // the job's only task, G15 from the customer's and the code's tax groups. "From Receipt"
    // follows from the receipt grid passed above; the purchase order grid gives "From Purchase".
    // The quantity starts at 0 although 5 are bought.
    EXPECT_EQ(committedText(QStringLiteral("select LINESTATUS || '|' || ORDERQTY || '|' || LINENUMBER || '|' || TASKNAME "
                                           "|| '|' || TASKSEQUENCE || '|' || LINECREATION || '|' || TAXCODE || '|' || "
                                           "LINEDESCRIPTION from JOBLINES where SYSUNIQUEID = :ID"),
                            id),
              QStringLiteral("Open|0.0000|30|FIT|20|From Receipt|G15|Bracket to drawing 7"));
    // The link runs both ways: the made line names the allocation row as its source, and the
    // allocation row names the made line as its target.
    EXPECT_EQ(committed(QStringLiteral("select CREATIONSOURCEID from JOBLINES where SYSUNIQUEID = :ID"), id).toLongLong(),
              row.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong());
    EXPECT_EQ(committed(QStringLiteral("select SOURCESYSUNIQUEID from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                        {{QStringLiteral("H"), line}})
                  .toLongLong(),
              made);
    EXPECT_EQ(committedText(QStringLiteral("select TASKORSTEP from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                            {{QStringLiteral("H"), line}}),
              QStringLiteral("FIT"));
}

TEST_F(AllocationsTest, ATaskThatIsASingleTaskBillGetsARequirementRow)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO4"), widget), QString());
    row.post();
    EXPECT_EQ(committedText(QStringLiteral("select ORDERNUMBER || '|' || TASKNAME || '|' || COMPONENTTYPE || '|' || "
                                           "COMPONENTCODE || '|' || HEADERSYSUNIQUEID || '|' || TOTALREQUIREDQTY || "
                                           "'|' || LINECREATION from JOBLINEREQUIREMENTS where SYSUNIQUEID = :ID"),
                            {{QStringLiteral("ID"), target(row)}}),
              QStringLiteral("JO4|TB|Item Code|WDG|9401|0.0000|From Purchase"));
}

TEST_F(AllocationsTest, AJobOfTwoTasksAsksForTheTaskAndThePurchaseGridNeedsOne)
{
    const qint64 line = purchaseLine(QStringLiteral("Descriptor Code"), QStringLiteral("FF"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);
    // Arranged before resolve(), which opens the list of tasks itself. T2 is the second task, so
    // simply taking the first would fail.
    pickRowHolding(QStringLiteral("T2"));
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO3"), freeForm), QString());
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Job Task"));
    // Asserted, because the next line reads through the optional and must not do so when it is
    // empty.
    ASSERT_TRUE(row.pendingTarget().has_value());
    EXPECT_EQ(row.pendingTarget()->TaskName, QStringLiteral("T2"));

    // No task chosen: the purchase order grid stops, and the line made for
    // the earlier reference goes.
    whenModal([](QWidget *modal) { modal->close(); });
    // The row still holds the line pending for T2 when the same reference is resolved again.
    EXPECT_EQ(resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO3"), freeForm),
              QStringLiteral("You must select a Task Name"));
    // Had the pending line stayed, a later post would write it into a job whose task the user had
    // just declined to choose.
    EXPECT_FALSE(row.pendingTarget().has_value());
    EXPECT_EQ(target(row), 0);
}

// ------------------------------------------------------------ what a trial leaves

TEST_F(AllocationsTest, ALineMadeForAReferenceIsWrittenOnlyWithTheAllocation)
{
    const qint64 line = purchaseLine(QStringLiteral("Descriptor Code"), QStringLiteral("FF"), QStringLiteral("5"));
    // Seeded lines have no LINECREATION, and a null never matches "starting with", so only lines
    // made for an allocation are counted, whichever grid made them.
    const QString madeLines = QStringLiteral("select count(*) from JOBLINES where LINECREATION starting with 'From '");

    // Cancelled: nothing in the job, now or read again later.
    {
        AllocationDataSet &row = editFirst(line);
        resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO2"), freeForm);
        // Cancelling drops the pending line together with the edit; a line left pending could be
        // written by a later post.
        row.cancel();
        EXPECT_FALSE(row.pendingTarget().has_value());
        EXPECT_EQ(committed(madeLines).toInt(), 0);
        // Counting again after a refresh would also catch a line that was committed late. The two
        // are JO2's seeded lines.
        refreshReads();
        EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'JO2'")).toInt(), 2);
    }
    // Another reference before the save: only its line is written.
    {
        AllocationDataSet &row = editFirst(line);
        resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO2"), freeForm);
        // The second reference replaces the pending line of the first. The count of 1 covers every
        // job, so it shows that JO2 received nothing, and JO1/20 follows the only line of JO1,
        // number 10.
        resolve(row, QStringLiteral("Job Order"), QStringLiteral("JO1"), freeForm);
        row.post();
        EXPECT_EQ(committed(madeLines).toInt(), 1);
        EXPECT_EQ(committedText(QStringLiteral("select ORDERNUMBER || '/' || LINENUMBER from JOBLINES where "
                                               "LINECREATION starting with 'From '")),
                  QStringLiteral("JO1/20"));
    }
    // A save that fails writes neither the line nor the allocation.
    {
        // Read afresh: the row now holds the JO1 link posted by the block above.
        AllocationDataSet &row = editFirst(line);
        resolve(row, QStringLiteral("Assembly Order"), QStringLiteral("AS1"), freeForm, AllocationGrid::SupplierInvoices);
        ASSERT_TRUE(row.pendingTarget().has_value());
        // Another workstation changes the row meanwhile: this save is refused.
        exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONTYPE = 'Cost Centre' where HEADERSYSUNIQUEID = :H"),
             {{QStringLiteral("H"), line}});
        // The row no longer matches what was read, so its update is refused. The new assembly line
        // has to be undone with it, or AS1 would keep a line that no allocation points to.
        EXPECT_THROW(row.post(), db::DbError);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from ASSEMBLYLINES where LINECREATION starting with 'From '")).toInt(), 0);
        EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONTYPE from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                                {{QStringLiteral("H"), line}}),
                  QStringLiteral("Cost Centre"));
        // A failed post leaves the row in edit, so the edit is given up explicitly.
        row.cancel();
    }
}

// ------------------------------------------------------------ assembly orders

TEST_F(AllocationsTest, AMissingAssemblyLineIsAskedForAndSeveralAreOffered)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    AllocationDataSet &row = editFirst(line);

    // Answering No is not a refusal: resolve() returns blank, but the reference is cleared, so the
    // row does not keep an order it has no line in.
    answerEveryBox(ui::mrNo);
    EXPECT_EQ(resolve(row, QStringLiteral("Assembly Order"), QStringLiteral("AS1"), widget), QString());
    EXPECT_EQ(asked, QStringList{QStringLiteral("An Assembly Line does not exist, do you wish to create it?")});
    EXPECT_TRUE(row.fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().isEmpty());
    EXPECT_FALSE(row.pendingTarget().has_value());

    answerEveryBox(ui::mrYes);
    EXPECT_EQ(resolve(row, QStringLiteral("Assembly Order"), QStringLiteral("AS1"), widget), QString());
    row.post();
    // AS1's only line is number 40, so the new one is 50, on the order's single step CUT with
    // sequence 10. Quantity and cost start at 0, as the line only gives the purchase somewhere to
    // point.
    EXPECT_EQ(committedText(QStringLiteral("select LINESTATUS || '|' || ORDERQTY || '|' || LINENUMBER || '|' || STEPNAME "
                                           "|| '|' || STEPSEQUENCE || '|' || LINECREATION || '|' || ORDERUNITCOST from "
                                           "ASSEMBLYLINES where SYSUNIQUEID = :ID"),
                            {{QStringLiteral("ID"), target(row)}}),
              QStringLiteral("Open|0.0000|50|CUT|10|From Purchase|0.0000"));

    // The post above ended the edit, and setting the kind and reference needs a new one. This is
    // the same dataset as row.
    allocations->edit();
    QStringList captions;
    QString title;
    // AS2 has the widget on two steps, so the choice is offered and no question about creating a
    // line is due. The first row is the line on CUT, key 9311.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TAllocationLinkDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (ui::TGridColumn *c : dialog->DBView->columns())
            captions << c->caption();
        dialog->DBView->setFocusedRow(0);
        dialog->btnOk->click();
    });
    EXPECT_EQ(resolve(*allocations, QStringLiteral("Assembly Order"), QStringLiteral("AS2"), widget), QString());
    EXPECT_EQ(title, QStringLiteral("Assembly Allocation Link"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("Step Seq"), QStringLiteral("Step"), QStringLiteral("Line No"),
                                     QStringLiteral("Unit"), QStringLiteral("Order Qty")}));
    EXPECT_EQ(target(*allocations), 9311);
}

// ------------------------------------------------------------ a new line's default

TEST_F(AllocationsTest, ANewLinesDefaultIsLinkedToItsTargetWithTheLinesOwnLink)
{
    // JO3's task T2 has a line numbered 30; JO5 has no task.
    rows({QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                         "values ('JO3', 30, 'T2', 'Item Code', 'BAR', 9501)"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('JO5', 'Acme')")});
    // Writes a line, which starts with the stock row the database gives it, then puts kind and
    // reference on the line so that its only row follows. The returned structure repeats those
    // values: it must agree with the stored line, as the link is worked out from it.
    const auto newLine = [this](const QString &kind, const QString &reference, int number) {
        const qint64 id = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"), number);
        exec(QStringLiteral("update PURCHASELINES set ALLOCATIONTYPE = :K, ALLOCATIONREFERENCE = :R where "
                            "SYSUNIQUEID = :ID"),
             {{QStringLiteral("K"), kind}, {QStringLiteral("R"), reference}, {QStringLiteral("ID"), id}});
        refreshReads();
        NewPurchaseLine line;
        line.SysUniqueId = id;
        line.OrderNumber = QStringLiteral("P1");
        line.Kind = kind;
        line.Reference = reference;
        line.Owner = widget;
        return line;
    };
    // Reads back a made line as order, task or step, number, origin and source row. Table and
    // column names cannot be bound as parameters, so they are put into the text. The key arrives
    // as a double and is turned back into a whole number for the lookup.
    const auto made = [this](const char *table, double id) {
        return committedText(QStringLiteral("select ORDERNUMBER || '|' || %1 || '|' || LINECREATION || '|' || "
                                            "cast(CREATIONSOURCEID as bigint) from %2 where SYSUNIQUEID = :ID")
                                 .arg(QLatin1String(qstrcmp(table, "JOBLINES") == 0 ? "TASKNAME || '|' || LINENUMBER"
                                                                                     : "STEPNAME || '|' || LINENUMBER"),
                                      QLatin1String(table)),
                             {{QStringLiteral("ID"), qint64(id)}});
    };
    // Gives "row key|target key", with 0 for no target; callers split it at the bar.
    const auto rowOf = [this](qint64 line) {
        return committedText(QStringLiteral("select SYSUNIQUEID || '|' || coalesce(SOURCESYSUNIQUEID, 0) from "
                                            "PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                             {{QStringLiteral("H"), line}});
    };
    // The purchase line keeps its own copy of the target, apart from the one in its allocation
    // row, and both have to agree.
    const auto lineLink = [this](qint64 line) {
        return committed(QStringLiteral("select coalesce(CREATIONSOURCEID, 0) from PURCHASELINES where SYSUNIQUEID = :H"),
                         {{QStringLiteral("H"), line}})
            .toLongLong();
    };

    // A job of two tasks asks for the task; T2's line numbered 30 + 10.
    NewPurchaseLine job = newLine(QStringLiteral("Job Order"), QStringLiteral("JO3"), 10);
    // Yes is prepared although no question is expected. The recorder is what matters: the list of
    // asked texts must still be empty after the assembly case below.
    answerEveryBox(ui::mrYes);
    pickRowHolding(QStringLiteral("T2"));
    const double jobLine = LinkNewLineDefaultAllocation(job);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Job Task"));
    // 0 means that nothing was linked, so the checks that follow would be pointless.
    ASSERT_NE(jobLine, 0);
    const QString jobRow = rowOf(job.SysUniqueId);
    const QString rowId = jobRow.section(QLatin1Char('|'), 0, 0);
    // Three links are checked from here: made line to allocation row, allocation row to made line,
    // and purchase line to made line.
    EXPECT_EQ(made("JOBLINES", jobLine), QStringLiteral("JO3|T2|40|From Purchase|") + rowId);
    EXPECT_EQ(jobRow, rowId + QLatin1Char('|') + QString::number(qint64(jobLine)));
    EXPECT_EQ(lineLink(job.SysUniqueId), qint64(jobLine));

    // An assembly order without a line of the code gets one without a
    // question, on its one step.
    NewPurchaseLine assembly = newLine(QStringLiteral("Assembly Order"), QStringLiteral("AS1"), 20);
    const double assemblyLine = LinkNewLineDefaultAllocation(assembly);
    EXPECT_EQ(asked, QStringList());
    const QString assemblyRow = rowOf(assembly.SysUniqueId);
    EXPECT_EQ(made("ASSEMBLYLINES", assemblyLine),
              QStringLiteral("AS1|CUT|50|From Purchase|") + assemblyRow.section(QLatin1Char('|'), 0, 0));
    EXPECT_EQ(lineLink(assembly.SysUniqueId), qint64(assemblyLine));

    // A sales order with the code on one line links to it silently.
    NewPurchaseLine sales = newLine(QStringLiteral("Sales Order"), QStringLiteral("SO11"), 30);
    // The existing line's key is returned and nothing is made.
    EXPECT_EQ(LinkNewLineDefaultAllocation(sales), 9011);
    EXPECT_EQ(rowOf(sales.SysUniqueId).section(QLatin1Char('|'), 1), QStringLiteral("9011"));
    EXPECT_EQ(lineLink(sales.SysUniqueId), 9011);

    // A job without tasks stops, and nothing is made or linked.
    NewPurchaseLine taskless = newLine(QStringLiteral("Job Order"), QStringLiteral("JO5"), 40);
    // A new job line needs a task to stand under, and JO5 has none to offer, so the call ends in a
    // refusal instead of returning 0.
    try {
        LinkNewLineDefaultAllocation(taskless);
        ADD_FAILURE() << "linked without a task";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("You must select a Task Name"));
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'JO5'")).toInt(), 0);
    // The line and its row stay in place after the refusal; only the links are missing, in the row
    // as well as on the line.
    EXPECT_EQ(rowOf(taskless.SysUniqueId).section(QLatin1Char('|'), 1), QStringLiteral("0"));
    EXPECT_EQ(lineLink(taskless.SysUniqueId), 0);

    // Stock and cost centres have no target to link.
    EXPECT_EQ(LinkNewLineDefaultAllocation(newLine(QStringLiteral("Cost Centre"), QStringLiteral("OPS"), 50)), 0);
}

// ------------------------------------------------------------ allocation quantities

TEST_F(AllocationsTest, QuantitiesCloseOnlyWhenTheyAddUpToTheLine)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    // A second row with quantity 0 gives the dialog two rows to divide the 5 between.
    exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, HEADERSYSUNIQUEID, ALLOCATIONTYPE, "
                        "ALLOCATIONREFERENCE, ALLOCATIONQTY) values ('P1', :H, 'Job Order', 'JO2', 0)"),
         {{QStringLiteral("H"), line}});
    refreshReads();

    // The first two cases close and the third does not: 3 + 1.9999999 is taken as 5, while 3 +
    // 1.99 falls short by 0.01 and is refused.
    struct Case {
        const char *first, *second;
        bool closes;
    };
    for (const Case &c : {Case{"3", "2", true}, Case{"3", "1.9999999", true}, Case{"3", "1.99", false}}) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        // Cleared on each turn, as the refusals are counted per case.
        ui::clearShownMessages();
        bool stayedOpen = false;
        QStringList visibleColumns;
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmAllocationQuantities *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Allocation Quantities"));
            EXPECT_FALSE(dialog->grpLineInformation->isEnabled());
            for (ui::TGridColumn *col : dialog->DBView->visibleColumns())
                visibleColumns << col->caption();
            const int qty = columnOf(dialog->DBView, QStringLiteral("ALLOCATIONQTY"));
            typeIntoCell(dialog->DBView, 0, qty, QLatin1String(c.first));
            typeIntoCell(dialog->DBView, 1, qty, QLatin1String(c.second));
            dialog->btnCreate->click();
            // An accepted total has closed the dialog, so the handler must stop here and not type
            // into it again.
            if (c.closes)
                return;
            stayedOpen = dialog->isVisible();
            // The close box asks the same.
            dialog->close();
            // Stays true only if the dialog survived both attempts, the button and the close box.
            stayedOpen = stayedOpen && dialog->isVisible();
            // The missing amount is put right so that the dialog can close; otherwise the call
            // that opened it would not return.
            typeIntoCell(dialog->DBView, 1, qty, QStringLiteral("2"));
            dialog->btnCreate->click();
        });
        // The 5 is the line quantity that the rows have to add up to.
        EXPECT_TRUE(EditAllocationQuantities(QStringLiteral("WDG"), QStringLiteral("Item Code"), QStringLiteral("Widget"),
                                             2, 5, line));
        // WDG is seeded as both batch and colour tracked, and the last two columns belong to that
        // tracking.
        EXPECT_EQ(visibleColumns, QStringList({QStringLiteral("Allocation Type"), QStringLiteral("Allocation Reference"),
                                               QStringLiteral("Qty"), QStringLiteral("Batch No"),
                                               QStringLiteral("Colour")}));
        if (!c.closes) {
            EXPECT_TRUE(stayedOpen);
            int refusals = 0;
            // Each matching message adds one. Two are due, one for the button and one for the
            // close box.
            for (const ui::MessageRequest &m : ui::shownMessages())
                refusals += m.text == QLatin1String("Total of allocation quantities must add up to the line qty");
            EXPECT_EQ(refusals, 2);
        }
        // The same result for the three cases: a typed 1.9999999 shows as 2 in the summary, and
        // the refused case ends with the corrected 2.
        EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"),
                                {{QStringLiteral("H"), line}}),
                  QStringLiteral("Inventory: 3; Job Order JO2: 2"));
    }
}

// A quantity the database refuses (the rows of a received and closed
// shipment): the red label under the grid says to press Escape, and no
// message box comes; Escape gives the edit up, the row shows its stored
// quantity again and the label goes.
TEST_F(AllocationsTest, ARefusedQuantityShowsTheRedLabelAndEscapeGivesItUp)
{
    // Written before the shipment, whose lines come from the order's lines when P1 is joined to
    // it. The returned key is not needed, as the dialog works on the shipment's line.
    purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    // The order must join the shipment before it is closed. The context variable lives only as
    // long as its transaction, so setting it and closing the shipment are done in one block.
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (31, 'Arrived')"),
          QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (31, 'P1')"),
          QStringLiteral("execute block as declare d integer; begin d = rdb$set_context('USER_TRANSACTION', "
                         "'TVN_SHIPMENTCLOSING', '31'); update PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Closed' "
                         "where SHIPMENTNUMBER = 31; end")});
    const qint64 shipmentLine =
        committed(QStringLiteral("select SYSUNIQUEID from PURCHASESHIPMENTLINES where SHIPMENTNUMBER = 31")).toLongLong();
    // No statement here inserts the shipment line; a key other than 0 shows that joining the order
    // made it.
    ASSERT_NE(shipmentLine, 0);
    ui::clearShownMessages();
    // Both flags start at the value that would fail, so a handler that never ran cannot pass as
    // success.
    bool labelAfterRefusal = false;
    bool labelAfterEscape = true;
    QString qtyAfterEscape;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmAllocationQuantities *>(modal);
        ASSERT_NE(dialog, nullptr);
        // A shipment's rows are edited by their received quantity, so the column differs from the
        // one used for purchase order lines.
        const int qty = columnOf(dialog->DBView, QStringLiteral("RECEIPTQTY"));
        typeIntoCell(dialog->DBView, 0, qty, QStringLiteral("4"));
        // Enter again: the row is posted, and refused.
        dialog->DBView->setFocus();
        QTest::keyClick(dialog->DBView, Qt::Key_Return);
        // Pressing the button while the refused edit is still open must not close the dialog.
        dialog->btnCreate->click();
        QCoreApplication::processEvents();
        labelAfterRefusal = dialog->lblPostError->isVisible();
        EXPECT_EQ(dialog->lblPostError->text(),
                  QStringLiteral("a posting error has occured please press (ESC) key to cancel the current edit"));
        EXPECT_TRUE(dialog->isVisible());
        // Sent to the dialog and not to the grid. It has to give up the row's edit only; the
        // dialog is expected to be open still.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCoreApplication::processEvents();
        labelAfterEscape = dialog->lblPostError->isVisible();
        qtyAfterEscape = db::variantText(dialog->qryLineAllocations_->fieldByName(QStringLiteral("RECEIPTQTY")).value());
        EXPECT_TRUE(dialog->isVisible());
        // Out of edit state, with the stored 5 back in the row, the total is right again and the
        // button below can close the dialog.
        EXPECT_FALSE(dialog->qryLineAllocations_->isEditing());
        dialog->btnCreate->click();
    });
    EXPECT_TRUE(EditAllocationQuantities(QStringLiteral("WDG"), QStringLiteral("Item Code"), QStringLiteral("Widget"), 3,
                                         5, shipmentLine));
    EXPECT_TRUE(labelAfterRefusal);
    EXPECT_FALSE(labelAfterEscape);
    EXPECT_EQ(qtyAfterEscape, QStringLiteral("5.0000"));
    // The text after the check is built only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << ui::shownMessages().first().text.toStdString();
    // No condition is needed, as the one shipment line has a single allocation row. The typed 4
    // has not reached it.
    EXPECT_EQ(committedText(QStringLiteral("select cast(RECEIPTQTY as integer) from PURCHASESHIPMENTLALLOC")),
              QStringLiteral("5"));
}

// ------------------------------------------------------------ the purchase order's page

TEST_F(AllocationsTest, ThePurchaseOrderPageRunsTheGridRulesOnTheLinesAllocations)
{
    const qint64 line = purchaseLine(QStringLiteral("Item Code"), QStringLiteral("WDG"), QStringLiteral("5"));
    exec(QStringLiteral("update PURCHASEHEADER set ORDERSTATUS = 'Open'"));
    refreshReads();
    purchasing::ShowPurchaseOrder(QStringLiteral("P1"), false);
    TfrmPurchaseOrders *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *screen = qobject_cast<TfrmPurchaseOrders *>(w); screen && screen->isVisible())
            f = screen;
    ASSERT_TRUE(f);
    activate(f);
    // Hides the fixture's settle() within this test: twelve rounds of events with short waits, so
    // that work the screen puts off also gets its turn.
    const auto settle = [] {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    };
    // The lines page comes first, because the allocations page shows the rows of the current line
    // and needs that line loaded.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    QTest::qWait(250);
    settle();
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    QWidget *page = f->lineEntryPages()->findChild<QWidget *>(QStringLiteral("tsLineAllocations"));
    ASSERT_TRUE(page);
    EXPECT_EQ(f->lineEntryPages()->tabText(f->lineEntryPages()->indexOf(page)), QStringLiteral("Line Allocations"));
    f->lineEntryPages()->setCurrentWidget(page);
    settle();
    auto *view = page->findChild<ui::TGridDBTableView *>(QStringLiteral("LineAllocationsView"));
    ASSERT_TRUE(view);
    // The steps below write to the screen's dataset, not through its cells. The rules answer to
    // field changes, posting and deleting, so they run just as they would from the grid.
    db::SqlDataSet *rowsShown = f->qryLineAllocations_;
    ASSERT_TRUE(rowsShown->isActive());
    EXPECT_EQ(rowsShown->recordCount(), 1);
    ui::TGridColumn *reference = view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE"));
    EXPECT_TRUE(reference->readOnly) << "Inventory has no reference";
    auto *panel = page->findChild<QWidget *>(QStringLiteral("pnlAllocationTools"));
    ASSERT_TRUE(panel);
    // Asked relative to the page, so the answer does not depend on whether the page itself is on
    // screen. With a single row there is nothing to divide and the quantities button stays hidden.
    EXPECT_FALSE(panel->isVisibleTo(page));

    // The kind, then the reference, as the grid writes them.
    rowsShown->edit();
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(QStringLiteral("Sales Order"));
    // The column's tag follows the kind: 1092 for a sales order here, 1193 for a job order further
    // down.
    EXPECT_EQ(reference->tag(), 1092);
    EXPECT_FALSE(reference->readOnly);
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(QStringLiteral("SO11"));
    // Setting the reference ran the resolver at once; the link is there before the row is posted.
    EXPECT_EQ(target(*rowsShown), 9011);
    rowsShown->post();
    EXPECT_EQ(committedText(QStringLiteral("select ALLOCATIONSUMMARY from PURCHASELINES where SYSUNIQUEID = :H"),
                            {{QStringLiteral("H"), line}}),
              QStringLiteral("Sales Order SO11: 5"));

    // An order without a line of the code is neither linked nor saved.
    rowsShown->edit();
    // The refusal comes out of setValue() itself, but the row stays in edit with the bad reference
    // in it. That is why posting has to refuse again, with the same text.
    EXPECT_THROW(rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(QStringLiteral("SO10")),
                 core::RecordRefused);
    EXPECT_EQ(target(*rowsShown), 0);
    try {
        rowsShown->post();
        ADD_FAILURE() << "saved against an order without the code";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("A Sales Order line does not exist for this Code, you cannot allocate to this Sales Order"));
    }
    // Puts back the stored link to SO11, which the next steps start from.
    rowsShown->cancel();

    // A new kind clears the reference, which a save then needs.
    rowsShown->edit();
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(QStringLiteral("Job Order"));
    EXPECT_EQ(reference->tag(), 1193);
    // A sales order number means nothing among jobs, so SO11 must not be carried over to the new
    // kind.
    EXPECT_TRUE(rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().isEmpty());
    try {
        rowsShown->post();
        ADD_FAILURE() << "saved without a reference";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Please select an Allocation Reference"));
    }
    rowsShown->cancel();
    try {
        // The row has an allocated quantity, 5, though nothing is received. The screen refuses
        // this itself with RecordRefused, before the database is asked.
        rowsShown->deleteRecord();
        ADD_FAILURE() << "an allocated row was deleted";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sorry - You cannot delete a line with Allocated or Receipted Qty's"));
    }

    // A second row being added shows the quantities button; it starts as
    // stock for this item line with the line's codes.
    rowsShown->append();
    // With a second row there are quantities to divide, so the button appears while the row is
    // still only being added.
    EXPECT_TRUE(panel->isVisibleTo(page));
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString(), QStringLiteral("Inventory"));
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().toLongLong(), line);
    // The added row was never posted, so the line is back to one row and the button goes again.
    rowsShown->cancel();
    EXPECT_FALSE(panel->isVisibleTo(page));
}

} // namespace
