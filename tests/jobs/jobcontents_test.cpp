// The contents of kitset and task-bill job lines: what a kitset line brings
// and how its contents follow the line's quantity, their numbering across
// the order, the cost roll-up, the kitset's availability and listing, and
// the contents page typed into as a user does: the quantity per turned into
// the required quantity, and a content with issues keeping its type and
// code.
#include "../documents/documentstest.h"

#include "items/itemservices.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobcontents.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

// Fixture with one kitset, KIT-A, made of two bolts and one nut, and an open job J1 with one task.
// Nothing here writes the contents of a job line: the tests insert or change the line by SQL and
// the database brings the contents along.
class JobContentsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // This state lives outside the fixture, so it is reset before and after each test to keep
        // an order opened in one from reaching the next.
        jobs::jobOrderState() = {};
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                             "values ('BOLT-M8', 'Bolt M8', 'EA', 0.50)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                             "values ('NUT-M8', 'Nut M8', 'EA', 0.10)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                             "values ('KIT-A', 'Kitset Code', 'Active')"),
              QStringLiteral("insert into KITSETMASTER (KITSETCODE, KITSETUNIT) values ('KIT-A', 'EA')"),
              QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT-A', 10, 'Item Code', 'BOLT-M8', 'EA', 2)"),
              QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT-A', 20, 'Item Code', 'NUT-M8', 'EA', 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('ACME')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE) "
                             "values ('J1', 'SERVICE', 'Open', 'ACME', 'Customer', current_date)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J1', 'MAIN', 10, 'Multiple Job Lines can be linked to this Task')")});
    }
    void TearDown() override
    {
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // Adds a KIT-A line to J1. Id becomes the HEADERSYSUNIQUEID of its contents, by which
    // required() finds them, and the quantity is text that goes into the statement as it stands.
    // CostRollup 1 lets the contents make the line's cost.
    void kitsetLine(qint64 Id, int LineNo, const char *Qty, int CostRollup = 0)
    {
        rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, "
                             "LINECODE, LINEUNIT, TAXCODE, ORDERQTY, COSTCALCULATEDBYCONTENTS) values (%1, 'J1', %2, "
                             "'MAIN', 'Kitset Code', 'KIT-A', 'EA', 'GST', %3, %4)")
                  .arg(Id)
                  .arg(LineNo)
                  .arg(QLatin1String(Qty))
                  .arg(CostRollup)});
    }

    // The line's contents as "code:required" in content line order.
    QString required(qint64 Line)
    {
        // The inner select sorts before list() joins the rows, and the cast keeps decimals out of
        // the text. A line without contents gives null, which reads as an empty string.
        return committed(QStringLiteral("select list(COMPONENTCODE || ':' || cast(TOTALREQUIREDQTY as integer), ' ') "
                                        "from (select COMPONENTCODE, TOTALREQUIREDQTY from JOBLINEREQUIREMENTS "
                                        "where HEADERSYSUNIQUEID = :H order by LINENUMBER)"),
                         {{QStringLiteral("H"), Line}})
            .toString();
    }

    // Opens the order and moves to its kitset contents page. Null means that no visible order
    // screen was found.
    TfrmJobOrders *openContents(const QString &Order)
    {
        jobs::ShowJobOrders(Order);
        TfrmJobOrders *f = nullptr;
        // The form is searched for among the top-level windows, as the call above is not asked for
        // it. A hidden one left from an earlier test is passed over.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        // The outer page comes first and is given time to settle, since the contents page sits in
        // a second set of tabs inside it.
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        if (QTabWidget *entry = f->lineEntryPages())
            entry->setCurrentWidget(f->findChild<QWidget *>(QStringLiteral("tsKitsetContents")));
        settle();
        return f;
    }
};

TEST_F(JobContentsTest, AKitsetLineBringsItsContentsAndTheyFollowItsQuantity)
{
    kitsetLine(5001, 10, "5");
    // Five kits at two bolts and one nut each.
    EXPECT_EQ(required(5001), QStringLiteral("BOLT-M8:10 NUT-M8:5"));
    exec(QStringLiteral("update JOBLINES set ORDERQTY = 7 where SYSUNIQUEID = 5001"));
    // The prices checked next follow from these quantities: 14 bolts at 0.50 make 7.00, and 7 nuts
    // at 0.10 make 0.70. Nothing is issued, so the whole quantity remains.
    EXPECT_EQ(required(5001), QStringLiteral("BOLT-M8:14 NUT-M8:7"));
    // What is left to issue and the standard prices are kept with them.
    EXPECT_EQ(committed(QStringLiteral("select list(cast(TOTALREMAININGQTY as integer) || '/' || "
                                       "cast(EXTREQUIREDSTDPRICE as numeric(18,2)), ' ') from (select * from "
                                       "JOBLINEREQUIREMENTS where HEADERSYSUNIQUEID = 5001 order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("14/7.00 7/0.70"));

    // The contents are numbered across the order: a second kitset line
    // continues after the first one's.
    kitsetLine(5002, 20, "1");
    // The kitset numbers its own components 10 and 20. Copied as they are they would clash with
    // the first line's, so the second line's contents become 30 and 40.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENUMBER, ',') from (select LINENUMBER from JOBLINEREQUIREMENTS "
                                       "where ORDERNUMBER = 'J1' order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("10,20,30,40"));

    // Another code while nothing is issued: the old contents go.
    exec(QStringLiteral("update JOBLINES set CODETYPE = 'Item Code', LINECODE = 'BOLT-M8' where SYSUNIQUEID = 5002"));
    EXPECT_EQ(required(5002), QString());
}

// The line's planned unit cost is the cost of one kit and does not grow with the number ordered.
TEST_F(JobContentsTest, ContentCostRollupMakesTheLinesPlannedUnitCost)
{
    kitsetLine(5001, 10, "5", 1);
    // These updates pick rows by component code alone, so they have to run while 5001 is the one
    // line with contents.
    exec(QStringLiteral("update JOBLINEREQUIREMENTS set PERLINECOST = 0.18 where COMPONENTCODE = 'BOLT-M8'"));
    exec(QStringLiteral("update JOBLINEREQUIREMENTS set PERLINECOST = 0.04 where COMPONENTCODE = 'NUT-M8'"));
    // Two bolts at 0.18 and one nut at 0.04 make 0.40, although five kits are ordered.
    EXPECT_EQ(committed(QStringLiteral("select cast(ORDERUNITCOST as numeric(18,2)) from JOBLINES "
                                       "where SYSUNIQUEID = 5001"))
                  .toString(),
              QStringLiteral("0.40"));
    // A line without the roll-up keeps its own cost.
    kitsetLine(5002, 20, "5");
    exec(QStringLiteral("update JOBLINES set ORDERUNITCOST = 9 where SYSUNIQUEID = 5002"));
    // Rolled up, these contents would give 2 x 1 + 1 x 1 = 3, so the 9 that is read back shows
    // that the line was left alone.
    exec(QStringLiteral("update JOBLINEREQUIREMENTS set PERLINECOST = 1 where HEADERSYSUNIQUEID = 5002"));
    EXPECT_EQ(committed(QStringLiteral("select cast(ORDERUNITCOST as integer) from JOBLINES where SYSUNIQUEID = 5002"))
                  .toInt(),
              9);
}

// For each item the stock is divided by the quantity per kit: 1000 bolts make 500 kits and 2000
// nuts make 2000. The smallest result is the caption, while the listing gives the figure of each
// item.
TEST_F(JobContentsTest, TheKitsetsAvailabilityIsWhatItsScarcestItemMakes)
{
    exec(QStringLiteral("update ITEMMASTER set AVAILABLEQTY = 1000 where ITEMCODE = 'BOLT-M8'"));
    exec(QStringLiteral("update ITEMMASTER set AVAILABLEQTY = 2000 where ITEMCODE = 'NUT-M8'"));
    refreshReads();
    EXPECT_EQ(jobs::MaxKitsetQtyCaption(items::GetKitsetAvailableQty(QStringLiteral("KIT-A"))),
              QStringLiteral("Max Kitset Qty(500)"));
    EXPECT_EQ(committed(QStringLiteral("select list(THECODE || ':' || THEMAXKITSETQTY, ' ') from "
                                       "KITSETS_AVAILABLELISTING('KIT-A')"))
                  .toString(),
              QStringLiteral("BOLT-M8:500 NUT-M8:2000"));
}

TEST_F(JobContentsTest, TheContentsPageTypesTheQuantityPerAndLocksAnIssuedContent)
{
    kitsetLine(5001, 10, "3");
    // Issued before the screen opens, so the page loads the bolt as a content that already has
    // stock drawn against it.
    exec(QStringLiteral("update JOBLINEREQUIREMENTS set TOTALISSUEDQTY = 1 where COMPONENTCODE = 'BOLT-M8'"));
    TfrmJobOrders *f = openContents(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    ui::TGridDBTableView *view = f->Contents->DBViewKitsets;
    db::SqlDataSet &c = *f->qryKitsetComponents_;
    ASSERT_EQ(c.recordCount(), 2);
    EXPECT_TRUE(f->Contents->mnuKitsetQty->isVisible());
    EXPECT_TRUE(f->Contents->mnuKitsetQty->text().startsWith(QStringLiteral("Max Kitset Qty(")));

    // The nut (1 per kit) typed to 2 per kit on a line of 3.
    const int nut = c.valueAt(0, QStringLiteral("COMPONENTCODE")).toString() == QLatin1String("NUT-M8") ? 0 : 1;
    // The model wants a column number, so it is looked up by field name and the test does not
    // depend on the order of the columns.
    const auto cellOf = [view](const char *Field) {
        return int(view->columns().indexOf(view->columnByFieldName(QLatin1String(Field))));
    };
    const QModelIndex at = view->model()->index(nut, cellOf("PERLINEQTY"));
    view->setFocus();
    view->setCurrentIndex(at);
    view->edit(at);
    // The editor exists only while the cell is being edited, so it is fetched after edit() and
    // checked before any key is sent.
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle(3);
    // Called directly in place of moving the focus out of the grid, so that the handler for
    // leaving it runs before the table is read.
    f->Contents->cxGrid2Exit();
    settle(3);
    // The nut goes from 3 to 6, two per kit on three kits. The bolt already stood at 6 and is not
    // touched by the edit.
    EXPECT_EQ(required(5001), QStringLiteral("BOLT-M8:6 NUT-M8:6"));

    // The issued bolt keeps its type and code; the nut does not.
    for (const char *field : {"COMPONENTTYPE", "COMPONENTCODE"}) {
        ui::TGridColumn *col = view->columnByFieldName(QLatin1String(field));
        ui::TGridColumn::CellStyle bolt, nutStyle;
        // There are two rows, so 1 - nut is the bolt's row whichever way round they were loaded.
        col->cellStyle(1 - nut, bolt);
        col->cellStyle(nut, nutStyle);
        EXPECT_TRUE(bolt.readOnly) << field;
        EXPECT_FALSE(nutStyle.readOnly) << field;
    }
    f->close();
    settle();
}

// Needs neither database nor screen, hence no fixture. The type alone does not settle the lookup:
// Descriptor Code gives 1010 on a kitset line and 1047 on a task bill, while two different types
// can share 1063.
TEST(JobContentLookups, TheCodeLookupFollowsTheTypeAndTheLine)
{
    struct Case {
        const char *type;
        bool taskBill;
        int lookup;
    };
    for (const Case &c : {Case{"Item Code", false, 1004}, Case{"Descriptor Code", false, 1010},
                          Case{"Descriptor Code", true, 1047}, Case{"Labour Code", true, 1063},
                          Case{"Catalogue Code", false, 1063}})
        EXPECT_EQ(jobs::ContentCodeLookup(QLatin1String(c.type), c.taskBill), c.lookup) << c.type << c.taskBill;
}

} // namespace
