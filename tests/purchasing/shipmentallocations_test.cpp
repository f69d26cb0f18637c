// A shipment line's allocations on the Allocations tab of the shipments
// screen: the kinds and lookups of shipments, a job line asked for before
// it is made (a free-form descriptor always), a task that takes its
// components as requirements, the sales order link, and Add and Delete.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "purchasing/allocations.h"
#include "purchasing/frmpurchaseshipments.h"
#include "support/testdb.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using purchasing::TfrmPurchaseShipments;

// The fixture puts order PO7 on one shipment and opens the real screen on one of its lines. The
// tests then write to the allocation dataset as the grid would and compare questions, links and
// stored rows.
class ShipmentAllocationsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The sales and job lines get fixed ids so that tests can compare links with plain
        // numbers. WDG is on SO1 once and on SO2 twice, while J1 has just a task bill line and no
        // WDG. J2 already has a line and a requirement for FF, which makes it a test of whether
        // the question is still asked.
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Acme')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WDG', 'Widget', 'EA')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, FREEFORMCODESTYLE) "
                             "values ('FF', 'Free text', 1)"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER) values ('PO7', 'Open', "
                             "'Harbour Fasteners')"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "ORDERUNITPRICE) values ('PO7', 10, 'Item Code', 'WDG', 'EA', 4, 5)"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                             "ORDERUNITPRICE) values ('PO7', 20, 'Descriptor Code', 'FF', 'EA', 1, 9)"),
              // Sales orders with WDG once and twice; job J1 with a task
              // whose components are requirements, J2 with an FF line.
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO1', 'Acme')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO2', 'Acme')"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) values "
                             "('SO1', 10, 'Item Code', 'WDG', 9001)"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) values "
                             "('SO2', 10, 'Item Code', 'WDG', 9002)"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) values "
                             "('SO2', 20, 'Item Code', 'WDG', 9003)"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('J1', 'Acme')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('J2', 'Acme')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J1', 'TB', 10, 'A Single Task Bill is Linked to this Task')"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('J1', 10, 'TB', 'Task Bill Code', 'TBILL', 9101)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J2', 'FIT', 10)"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('J2', 10, 'FIT', 'Descriptor Code', 'FF', 9201)"),
              QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                             "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J2', 'FIT', 'Descriptor Code', 'FF', 9201, 9202)"),
              QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTREFERENCE) values ('Container 1')")});
        shipment = committed(QStringLiteral("select max(SHIPMENTNUMBER) from PURCHASESHIPMENTS")).toInt();
        // Placing the order is what brings its lines and their allocation rows onto the shipment;
        // none are inserted by the setup.
        exec(QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (:S, 'PO7')"),
             {{QStringLiteral("S"), shipment}});
        refreshReads();
        // The screen is opened by the name of its routine, so it has to be registered first.
        purchasing::RegisterPurchaseShipmentScreens();
        // The reply is read from the member at each question, so a test can change its answer
        // between steps. The question text is kept in asked.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return answer;
        });
    }
    void TearDown() override
    {
        // Removed before the base class clears up, because it refers to this fixture.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }
    // Runs the event loop twelve times with a short wait after each, at least about 120 ms in all.
    // Repeating it lets work that one event queues, such as a page change that triggers more
    // updates, be carried out as well.
    static void settle()
    {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // The screen on the shipment's Lines page, line Number's Allocations tab.
    TfrmPurchaseShipments *openOnLine(int Number)
    {
        // The screen is opened by name and then looked for among the visible top-level windows.
        // Null comes back when no such window is shown or the line is not found, so callers assert
        // on the result before using it.
        core::CallOpenRoutine(QStringLiteral("ShowPurchaseShipments"), {QString::number(shipment)});
        TfrmPurchaseShipments *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmPurchaseShipments *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        // The line is made current before its Allocations tab is shown, so that the tab's rows are
        // those of this line.
        if (!f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), Number))
            return nullptr;
        // Kept for the tests, which look up the tab's controls beneath it.
        page = f->lineEntryPages()->findChild<QWidget *>(QStringLiteral("tsAllocations"));
        f->lineEntryPages()->setCurrentWidget(page);
        settle();
        return f;
    }
    // Kind then reference, as the grid writes them; the refusal, blank when
    // none.
    static QString allocate(db::SqlDataSet &Rows, const QString &Kind, const QString &Reference)
    {
        // A row already being edited is left in that state, so a test can call this again before
        // saving or cancelling.
        if (!Rows.isEditing())
            Rows.edit();
        // The kind goes first because the reference is checked and looked up according to it: J1
        // is refused as a sales order but accepted as a job order.
        Rows.fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(Kind);
        try {
            // Just the reference is guarded. A refusal raised by the kind would pass through and
            // fail the test.
            Rows.fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(Reference);
        } catch (const core::RecordRefused &e) {
            return e.text();
        }
        return QString();
    }
    // The id of the sales line, job line or requirement that the row is tied to; the tests expect
    // 0 where there is no such link.
    static qint64 target(db::DataSet &Row)
    {
        return db::variantInt64(Row.fieldByName(QStringLiteral("SOURCESYSUNIQUEID")).value());
    }

    int shipment = 0;
    int answer = ui::mrYes;
    QStringList asked;
    // Belongs to the open screen, so it is of use only until that screen closes.
    QWidget *page = nullptr;
};

TEST_F(ShipmentAllocationsTest, AnItemLinesRowsTakeTheShipmentsKindsAndTargets)
{
    TfrmPurchaseShipments *f = openOnLine(10);
    ASSERT_TRUE(f);
    db::SqlDataSet *rowsShown = f->qryLineAllocations_;
    ASSERT_TRUE(rowsShown->isActive());
    ASSERT_EQ(rowsShown->recordCount(), 1) << "the row the database placed";
    EXPECT_EQ(page->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations"))->title(), QStringLiteral("Line No: 10"));
    auto *view = page->findChild<ui::TGridDBTableView *>(QStringLiteral("DBAllocationsView"));
    ASSERT_TRUE(view);
    // Shipments offer the same list of kinds as purchase order lines, compared with the shared
    // function and not with a copy of the list.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ALLOCATIONTYPE"))->properties.items,
              purchasing::POLineAllocationTypeItems());
    ui::TGridColumn *reference = view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE"));
    // An untracked item offers no serial import.
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("btnImportSerialNumbers"))->isVisibleTo(page));

    // Each case gives the kind and reference to write, the tag the reference column must then
    // carry, the refusal expected and the linked id. SO1 has a single WDG line, so the link 9001
    // is found without asking.
    struct Case {
        const char *kind, *reference;
        int lookup;
        const char *refusal;
        qint64 target;
    } cases[] = {{"Sales Order", "SO1", 1092, "", 9001},
                 {"Sales Order", "J1", 1092,
                  "A Sales Order line does not exist for this Code, you cannot allocate to this Sales Order", 0},
                 {"Cost Centre", "OPS", 1086, "", 0}};
    // Tag and target are read while the edit is still open. The cancel then drops the edit, so
    // each case starts from the stored row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(allocate(*rowsShown, QLatin1String(c.kind), QLatin1String(c.reference)), QLatin1String(c.refusal));
        EXPECT_EQ(reference->tag(), c.lookup);
        EXPECT_EQ(target(*rowsShown), c.target);
        rowsShown->cancel();
    }

    // Twice on the order: the sales link dialog is offered.
    QString title;
    // The handler has to be in place before the reference is written, since the dialog opens
    // during that write and would otherwise wait there. Closing it without a choice is not
    // reported as a refusal.
    whenModal([&title](QWidget *modal) {
        title = modal->windowTitle();
        modal->close();
    });
    EXPECT_EQ(allocate(*rowsShown, QStringLiteral("Sales Order"), QStringLiteral("SO2")), QString());
    EXPECT_EQ(title, QStringLiteral("Sales Allocation Link"));
    rowsShown->cancel();

    // A task that takes its components as requirements: asked, then a
    // requirement under the task's job line, "From Receipt", quantities 0,
    // written with the row.
    answer = ui::mrYes;
    // Cleared so that the list compared below holds just the question about this job.
    asked.clear();
    EXPECT_EQ(allocate(*rowsShown, QStringLiteral("Job Order"), QStringLiteral("J1")), QString());
    EXPECT_EQ(reference->tag(), 1114);
    EXPECT_EQ(asked, QStringList{QStringLiteral("A Job Line does not exist, do you wish to create it?")});
    // The row already carries the id of the new requirement before anything is saved. It is kept
    // here and used to find the stored record after the save.
    const qint64 made = target(*rowsShown);
    ASSERT_NE(made, 0);
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(rowsShown->isEditing());
    refreshReads();
    // The requirement hangs under 9101, the job line of task TB, and its creation source is the id
    // of the allocation row itself, so each record can be found from the other.
    EXPECT_EQ(db::variantText(committed(
                  QStringLiteral("select HEADERSYSUNIQUEID || '|' || LINECREATION || '|' || TOTALREQUIREDQTY || '|' || "
                                 "cast(CREATIONSOURCEID as bigint) from JOBLINEREQUIREMENTS where SYSUNIQUEID = :ID"),
                  {{QStringLiteral("ID"), made}})),
              QStringLiteral("9101|From Receipt|0.0000|") + rowsShown->fieldByName(QStringLiteral("SYSUNIQUEID")).asString());

    // Add gives a second row of the line; Delete removes one without
    // quantities.
    const int before = rowsShown->recordCount();
    // Add opens an unsaved row whose kind is already Inventory; it counts as the second row of the
    // line once saved.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(rowsShown->state(), db::DataSetState::Insert);
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString(), QStringLiteral("Inventory"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(rowsShown->recordCount(), before + 1);
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("pnlAllocationTools"))->isVisibleTo(page));
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(rowsShown->recordCount(), before);
    // The screen is closed because openOnLine picks from the visible windows and could find this
    // one again.
    f->close();
    settle();
}

TEST_F(ShipmentAllocationsTest, AFreeFormDescriptorIsAskedForAJobLineAndNoKeepsTheReference)
{
    TfrmPurchaseShipments *f = openOnLine(20);
    ASSERT_TRUE(f);
    db::SqlDataSet *rowsShown = f->qryLineAllocations_;
    ASSERT_EQ(rowsShown->recordCount(), 1);
    // Set before the reference is written, as the question comes up during that write.
    answer = ui::mrNo;
    EXPECT_EQ(allocate(*rowsShown, QStringLiteral("Job Order"), QStringLiteral("J2")), QString());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to create a Job Line for this Free Form Descriptor?")})
        << "asked even though J2 has an FF line";
    // Declining keeps what was typed but makes no link, so the reference reads J2 while the target
    // stays 0.
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().trimmed(), QStringLiteral("J2"));
    EXPECT_EQ(target(*rowsShown), 0);
    f->acSave->trigger();
    settle();
    refreshReads();
    // The one line counted is the FF line from the setup: saving the row afterwards does not
    // create a job line either.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J2'")).toInt(), 1);
    f->close();
    settle();
}

} // namespace
