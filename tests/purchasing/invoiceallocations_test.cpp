// A supplier invoice batch's lines moved to its default job order: every
// line but a kitset goes to the job's task, onto a line found there or one
// made for it, and a failure half way leaves every line where it was.
#include "../documents/documentstest.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/invoiceallocations.h"
#include "support/testdb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using namespace purchasing;

// Fixture with one supplier invoice batch of five lines and two job orders to move them between.
// Two tests call the reallocation directly and compare what the database holds. The other two
// drive the invoicing screen through its actions and editors. The fixed ids let a test tell which
// invoice line or allocation row a made job line came from.
class InvoiceAllocationsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because everything below already writes to the company
        // database.
        DocumentsTest::SetUp();
        // The tax rows form a chain: customer Acme is in group DOM, all three product codes are in
        // GOODS, and DOM with GOODS gives G15. That is why the job lines made in the first test
        // are expected to carry G15. J1's task starts with no lines, while J2's starts with one,
        // so both the empty and the occupied case can be tested.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('DOM', 'GOODS', 'G15')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('Acme', 'DOM')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) values "
                             "('WDG', 'Widget', 'EA', 'GOODS')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) values "
                             "('BOLT', 'Bolt', 'EA', 'GOODS')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, TAXGROUP) values "
                             "('FRT', 'Freight', 'GOODS')"),
              // J1 and J2 of one task each; J2's task already has a WDG line
              // numbered 10.
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('J1', 'Acme')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER) values ('J2', 'Acme')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J1', 'A', 10)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J2', 'FIT', 10)"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, SYSUNIQUEID) "
                             "values ('J2', 10, 'FIT', 'Item Code', 'WDG', 9210)"),
              QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                             "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J2', 'FIT', 'Item Code', 'WDG', 9210, 9211)"),
              QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE, DEFAULTALLOCATIONTYPE, "
                             "DEFAULTALLOCATIONREF) values ('Harbour Fasteners', 'March', 'Job Order', 'J1')")});
        // The insert above gives no INVOICEBATCHNO, so the number is read back as the highest one.
        // The lines below need it, so this has to come before them.
        batch = committed(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
        // Lines 10 to 50: WDG, FRT and BOLT with a row on J1, a kitset on a
        // cost centre, and a BOLT line allocated on its own to J1.
        line(10, "Item Code", "WDG", true);
        line(20, "Descriptor Code", "FRT", true);
        line(30, "Item Code", "BOLT", true);
        // With no allocation row, this line's kind and reference stand on the line itself, which
        // is where where() then looks.
        line(40, "Kitset Code", "KIT", false, "Cost Centre", "OPS");
        line(50, "Item Code", "BOLT", false);
        refreshReads();
        // Messages from the set-up must not be left over, since the tests look at the last message
        // shown.
        ui::clearShownMessages();
    }

    // Inserts one invoice line of quantity 2 and, if asked, an allocation row for it. The row is
    // written as Job Order J1 whatever kind and reference are passed, so pass other values only
    // without a row. SOURCESYSUNIQUEID is left null in both tables, meaning no job line is named
    // yet.
    void line(int number, const char *type, const char *code, bool withRow, const char *kind = "Job Order",
              const char *reference = "J1")
    {
        const qint64 id = 7000 + number;
        exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                            "LINEDESCRIPTION, INVOICEQTY, ALLOCATIONTYPE, ALLOCATIONREFERENCE, SYSUNIQUEID) values "
                            "(:B, :N, :T, :C, 'EA', :C, 2, :K, :R, :ID)"),
             {{QStringLiteral("B"), batch}, {QStringLiteral("N"), number}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("K"), QLatin1String(kind)},
              {QStringLiteral("R"), QLatin1String(reference)}, {QStringLiteral("ID"), id}});
        if (withRow)
            exec(QStringLiteral("insert into PURCHASEINVOICEALLOCATIONS (INVOICEBATCHNO, ALLOCATIONTYPE, "
                                "ALLOCATIONREFERENCE, ALLOCATIONQTY, HEADERSYSUNIQUEID, SYSUNIQUEID) values "
                                "(:B, 'Job Order', 'J1', 2, :H, :ID)"),
                 {{QStringLiteral("B"), batch}, {QStringLiteral("H"), id}, {QStringLiteral("ID"), id + 500}});
    }

    // Kind, reference and target of each line's allocation, by line number:
    // its row where it has one, else its own.
    QStringList where() const
    {
        QStringList out;
        for (int n : {10, 20, 30, 40, 50}) {
            const qint64 id = 7000 + n;
            // Joining text with a null gives null in SQL, so without the coalesce a row that names
            // no job line yet would look as if it were missing. It shows 0 instead.
            QVariant v = committed(QStringLiteral("select ALLOCATIONTYPE || '/' || ALLOCATIONREFERENCE || '/' || "
                                                  "coalesce(SOURCESYSUNIQUEID, 0) from PURCHASEINVOICEALLOCATIONS "
                                                  "where HEADERSYSUNIQUEID = :H"),
                                   {{QStringLiteral("H"), id}});
            if (!v.isValid() || db::isNullValue(v))
                v = committed(QStringLiteral("select ALLOCATIONTYPE || '/' || ALLOCATIONREFERENCE || '/' || "
                                             "coalesce(SOURCESYSUNIQUEID, 0) from PURCHASEINVOICELINES where "
                                             "SYSUNIQUEID = :H"),
                              {{QStringLiteral("H"), id}});
            out << db::variantText(v).trimmed();
        }
        return out;
    }

    // Runs the event loop for at least 120 ms, so that work the screen has queued is done before a
    // test looks at it. The repeated passes also serve events that were themselves posted by
    // earlier ones.
    static void settle()
    {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // The batch, entered directly, open on the screen's Lines page.
    TfrmPurchaseInvoicing *openDirectBatch()
    {
        purchasing::RegisterPurchaseInvoicingScreens();
        // The style is changed before the screen is shown, so that the screen reads the batch as a
        // direct entry. There is no where clause, so it applies to every batch in the table.
        exec(QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTYLE = 'Direct Invoice Entry'"));
        refreshReads();
        purchasing::ShowPurchaseInvoicing(QString::number(batch), QString());
        TfrmPurchaseInvoicing *f = purchasing::PurchaseInvoicingScreen();
        // A null is handed back for the caller to assert on, because the ASSERT macros of
        // GoogleTest work only in functions that return void.
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    int batch = 0;
};

TEST_F(InvoiceAllocationsTest, EveryLineButAKitsetMovesToTheJobOntoAFoundOrAMadeLine)
{
    EXPECT_EQ(ReallocateBatchLinesToJob(batch, QStringLiteral("J2")), 4);
    // FRT and the two BOLT lines get lines of their own on J2's task FIT,
    // numbered after its WDG line, "From Invoice" and named by the row (or
    // the line) that holds the allocation.
    const auto made = [](const char *code) {
        QStringList out;
        // Reads through the shared company read transaction, so the refreshReads() below has to
        // come before the first call.
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select LINENUMBER, TASKNAME, LINECREATION, CREATIONSOURCEID, TAXCODE, SYSUNIQUEID "
                                   "from JOBLINES where ORDERNUMBER = 'J2' and LINECODE = :C order by LINENUMBER"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("C"), QLatin1String(code));
        q.execute();
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(db::variantText(q.value(0)), db::variantText(q.value(1)).trimmed(),
                            db::variantText(q.value(2)).trimmed(), QString::number(db::variantInt64(q.value(3))),
                            db::variantText(q.value(4)).trimmed());
        return out;
    };
    refreshReads();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J2' and LINECODE = 'WDG'")).toInt(), 1)
        << "the WDG line is found, not made";
    EXPECT_EQ(made("FRT"), QStringList{QStringLiteral("20 FIT From Invoice 7520 G15")});
    EXPECT_EQ(made("BOLT"), QStringList({QStringLiteral("30 FIT From Invoice 7530 G15"),
                                         QStringLiteral("40 FIT From Invoice 7050 G15")}));
    // Fetches the id of a made job line, which is not known beforehand. Each statement must match
    // a single line: FRT can be found by its code, but the two BOLT lines can be told apart only
    // by their source id.
    const auto id = [this](const char *sql) {
        return QString::number(committed(QLatin1String(sql)).toLongLong());
    };
    EXPECT_EQ(where(),
              QStringList({QStringLiteral("Job Order/J2/9210"),
                           QStringLiteral("Job Order/J2/") + id("select SYSUNIQUEID from JOBLINES where LINECODE = 'FRT'"),
                           QStringLiteral("Job Order/J2/") + id("select SYSUNIQUEID from JOBLINES where CREATIONSOURCEID = 7530"),
                           QStringLiteral("Cost Centre/OPS/0"),
                           QStringLiteral("Job Order/J2/") + id("select SYSUNIQUEID from JOBLINES where CREATIONSOURCEID = 7050")}));
}

TEST_F(InvoiceAllocationsTest, AFailureAtTheThirdLineLeavesEveryLineOnTheFirstJob)
{
    // Taken before the second connection opens, as the state that must come back.
    const QStringList before = where();
    // Another workstation holds the third line's row in an edit of its own.
    db::Database other;
    // A second connection to the same database stands in for the other workstation, with a
    // transaction of its own.
    other.setDatabaseName(core::companyDatabase().databaseName());
    other.open();
    db::TransactionParams params;
    // Governs this transaction alone: should its own update meet a lock, it fails at once instead
    // of hanging the test.
    params.wait = false;
    db::Transaction t(&other, params);
    // The quantity is already 2, so no value changes. The uncommitted update is what counts, as it
    // keeps row 7530 from being updated elsewhere until the rollback.
    db::execSql(other, QStringLiteral("update PURCHASEINVOICEALLOCATIONS set ALLOCATIONQTY = 2 where SYSUNIQUEID = 7530"),
                {}, &t);
    // The conflict reaches the user through the error handler, which ends
    // the routine.
    EXPECT_ANY_THROW(ReallocateBatchLinesToJob(batch, QStringLiteral("J2")));
    // The lock is held until the call has failed, and released before the connection closes.
    t.rollback();
    other.close();
    refreshReads();
    EXPECT_EQ(where(), before);
    // The one line is the WDG line from set-up. A line kept for FRT would make it two.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J2'")).toInt(), 1)
        << "no line made for the lines that moved before the failure";
}

TEST_F(InvoiceAllocationsTest, TheAllocationsPageKeepsTheLinesRowsByTheInvoiceRules)
{
    TfrmPurchaseInvoicing *f = openDirectBatch();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), 10));
    QWidget *page = f->lineEntryPages()->findChild<QWidget *>(QStringLiteral("tsAllocations"));
    ASSERT_TRUE(page);
    f->lineEntryPages()->setCurrentWidget(page);
    settle();
    db::SqlDataSet *rowsShown = f->qryLineAllocations_;
    ASSERT_TRUE(rowsShown->isActive());
    EXPECT_EQ(rowsShown->recordCount(), 1);
    EXPECT_EQ(page->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations"))->title(), QStringLiteral("Line No: 10"));
    auto *view = page->findChild<ui::TGridDBTableView *>(QStringLiteral("LineAllocationsView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ALLOCATIONTYPE"))->properties.items,
              QStringList({QStringLiteral("Sales Order"), QStringLiteral("Job Order"), QStringLiteral("Assembly Order"),
                           QStringLiteral("Inventory")}));
    // The tag follows the kind of the row: 1193 for a job order here, and 1092 below once the kind
    // is a sales order.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE"))->tag(), 1193);

    // A row with a quantity stays, and keeps its reference through a kind
    // change.
    ui::clearShownMessages();
    // Row 7510 has a quantity of 2, so the delete is refused with a message and the row count
    // stays at one.
    f->acDelete->trigger();
    settle();
    // Asserted, not just expected, because last() on an empty list is invalid.
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Sorry - You cannot delete a line with Allocated Qty's"));
    EXPECT_EQ(rowsShown->recordCount(), 1);
    rowsShown->edit();
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(QStringLiteral("Sales Order"));
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().trimmed(), QStringLiteral("J1"));
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ALLOCATIONREFERENCE"))->tag(), 1092);
    // Drops the change of kind, so row 7510 is Job Order J1 again. The check after the final
    // delete relies on that.
    f->acCancel->trigger();
    settle();

    // Add starts a row of the line as stock; a kind change at quantity 0
    // empties the reference, and Save then needs one.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(rowsShown->state(), db::DataSetState::Insert);
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString(), QStringLiteral("Inventory"));
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().toLongLong(), 7010);
    EXPECT_EQ(rowsShown->fieldByName(QStringLiteral("INVOICEBATCHNO")).value().toInt(), batch);
    // A reference is filled in first, so that the emptying by the next line can be seen.
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(QStringLiteral("J1"));
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(QStringLiteral("Sales Order"));
    EXPECT_TRUE(rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().isEmpty());
    ui::clearShownMessages();
    // The refused save leaves the row in edit, so the steps after it set its fields without
    // calling edit() again.
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Please select an Allocation Reference"));
    // J1 has no sales order line: a sales order of the code is needed.
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(QStringLiteral("Job Order"));
    // Set after the kind, since at quantity 0 a change of kind would empty it again.
    rowsShown->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(QStringLiteral("J1"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(rowsShown->isEditing());
    refreshReads();
    // The two are row 7510 and the one just saved.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEINVOICEALLOCATIONS where HEADERSYSUNIQUEID = 7010")).toInt(), 2);
    // The made J1 line names the new row, "From Invoice".
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES j join PURCHASEINVOICEALLOCATIONS a on "
                                       "a.SOURCESYSUNIQUEID = j.SYSUNIQUEID and j.CREATIONSOURCEID = a.SYSUNIQUEID "
                                       "where a.HEADERSYSUNIQUEID = 7010 and j.LINECREATION = 'From Invoice'")).toInt(),
              1);
    // Two rows show the quantities button.
    auto *panel = page->findChild<QWidget *>(QStringLiteral("pnlAllocationTools"));
    ASSERT_TRUE(panel);
    // isVisibleTo() asks whether the panel would show if the page did, so the result does not hang
    // on the window being on screen.
    EXPECT_TRUE(panel->isVisibleTo(page));

    // The line reads "Multiple" with its own editors disabled; deleting the
    // new row (no quantity) gives it the other row's kind and reference.
    const auto lineAllocation = [f] {
        // Reads the screen's own dataset, not the database, so it shows whether the open line
        // follows its rows. "Multiple|" means the reference is empty.
        return f->qryDetailLines_->fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString().trimmed() + '|'
               + f->qryDetailLines_->fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().trimmed();
    };
    EXPECT_EQ(lineAllocation(), QStringLiteral("Multiple|"));
    for (const char *editor : {"cbxInvAllocationType", "edtInvAllocationRef"})
        EXPECT_FALSE(f->component<QWidget>(QLatin1String(editor))->isEnabled()) << editor;
    // Makes sure the current row is the new one without a quantity, as a delete on row 7510 would
    // be refused as before.
    ASSERT_EQ(rowsShown->fieldByName(QStringLiteral("ALLOCATIONQTY")).asString().toDouble(), 0.0);
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(rowsShown->recordCount(), 1);
    EXPECT_EQ(lineAllocation(), QStringLiteral("Job Order|J1"));
    f->close();
    settle();
}

TEST_F(InvoiceAllocationsTest, ANewLineOfABatchDefaultingToAJobGetsItsLineInTheJobWhenFirstSaved)
{
    // Both rows are in place before the screen opens: new lines default to an item code, so WDG
    // can be typed straight in, and its unit EA has a conversion factor of 1.
    rows({QStringLiteral("update PURCHASERULES set DEFAULTINVOICELINETYPE = 'Item Code'"),
          QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WDG', 'EA', 1)")});
    TfrmPurchaseInvoicing *f = openDirectBatch();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryDetailLines_->isEditing());
    // Hides the fixture's line() within this test and reads a field of the current invoice line as
    // trimmed text.
    const auto line = [f](const char *field) { return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString().trimmed(); };
    // Both values come from the batch's default allocation, before any code is entered.
    EXPECT_EQ(line("ALLOCATIONTYPE") + '|' + line("ALLOCATIONREFERENCE"), QStringLiteral("Job Order|J1"));
    auto *code = f->component<QLineEdit>(QStringLiteral("edtInvCode"));
    ASSERT_TRUE(code);
    code->setFocus();
    // Typed as a user would, with Tab to leave the editor, so that the screen's own handling of an
    // entered code takes part.
    QTest::keyClicks(code, QStringLiteral("WDG"));
    QTest::keyClick(code, Qt::Key_Tab);
    settle();
    auto *qty = f->component<QLineEdit>(QStringLiteral("edtInvQty"));
    ASSERT_TRUE(qty);
    qty->setFocus();
    // Selecting all makes the typed 2 replace whatever the editor holds instead of being added to
    // it.
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("2"));
    QTest::keyClick(qty, Qt::Key_Tab);
    settle();
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(f->qryDetailLines_->isEditing());
    refreshReads();
    // The last line in the batch was 50, so the new one is looked for as 60.
    const qint64 id = committed(QStringLiteral("select SYSUNIQUEID from PURCHASEINVOICELINES where INVOICEBATCHNO = :B "
                                               "and LINENUMBER = 60"),
                                {{QStringLiteral("B"), batch}})
                          .toLongLong();
    // A missing line would read as 0, and the checks below would then have nothing to look at.
    ASSERT_NE(id, 0);
    // J1's task A gets the WDG line, numbered 10, "From Invoice", named by
    // the invoice line, which points to it.
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select j.TASKNAME || '|' || j.LINENUMBER || '|' || j.LINECREATION "
                                                       "from JOBLINES j join PURCHASEINVOICELINES l on "
                                                       "l.SOURCESYSUNIQUEID = j.SYSUNIQUEID and j.CREATIONSOURCEID = "
                                                       "l.SYSUNIQUEID where l.SYSUNIQUEID = :ID"),
                                        {{QStringLiteral("ID"), id}})),
              QStringLiteral("A|10|From Invoice"));
    // The line is located again, so that the check does not depend on which line is current after
    // the save.
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), 60));
    EXPECT_FALSE(line("SOURCESYSUNIQUEID").isEmpty()) << "the lines shown are read again";
    f->close();
    settle();
}

} // namespace
