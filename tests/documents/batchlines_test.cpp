// Batch line entry: the preparation of the target, the columns, prices and
// companion rows each kind and screen writes, and the run as one unit of
// work that locks its document.
#include "linestest.h"

#include "common/frmqrylookup.h"
#include "documents/batchlines.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QPushButton>

namespace {

using documents::BatchFlavour;
using documents::BatchRunResult;
using documents::BatchSourceRow;
using documents::BatchTarget;
using linestest::d;

// Adds to the base fixture's data one header for each kind of document the tests write to, so that
// a run finds its target without further setup. The tests call the batch functions directly or
// through the screens, then read back what was committed. Codes such as BOLT-M8, NUT-M8 and
// FREIGHT, and the orders SO1, SO2, J1 and J2, are not inserted here; they come from the base.
class BatchLinesTest : public linestest::LinesTest {
protected:
    // J4 gets a single task and AO1 a single step, so runs into them need no choice from the user;
    // the tests that expect a task name or step name straight away depend on that.
    void SetUp() override
    {
        LinesTest::SetUp();
        // Several expected values start in these rows. PEG is in tax group TOOLS, which the matrix
        // maps to TAX15, so its price of 10 carries 1.50 tax. PO2 has the allocation type Default,
        // which a line replaces according to its code type. Invoice batch 7 names PO1, and its
        // lines repeat that order number. Catalogue line CAT-1 sells at 9, the figure behind the
        // catalogue prices.
        QStringList sql{
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('TAX15', 15)",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('LOCAL', 'TOOLS', 'TAX15', '2000-01-01')",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
            "values ('PEG', 'Peg', 'EA', 10, 'TOOLS')",
            "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('J4', 'Harbour Marine', 'Open', current_date)",
            "insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS, DEFAULTALLOCATIONTYPE) "
            "values ('PO2', 'Acme Supply', 'Open', 'Default')",
            "insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS) values ('AO1', 'Open')",
            "insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AO1', 'CUT', 10)",
            "insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER, SALEDATE) values ('S1', 'Harbour Marine', current_date)",
            "insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, ORDERNUMBER) values (7, 'Acme Supply', 'PO1')",
            "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE) "
            "values ('INV9', 'Harbour Marine', current_date)",
            "insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE) values ('ASSY1', 'V1', 'ASSY1')",
            "insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESUPPLIER) values ('Main', 5, "
            "'Acme Supply')",
            "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDSELLPRICE, "
            "STDBUYPRICE, ANALYSISGROUP, TAXGROUP) values (5, 'CAT-1', 'Cable', 'M', 9, 6, 'CATS', 'GOODS')",
        };
        for (const QString &s : sql)
            exec(s);
        // The link type makes this a task that can hold many lines. It must stay the only one on
        // J4, because a second would bring up the task lookup in the middle of a run.
        task(QStringLiteral("J4"), QStringLiteral("WORK"), 10, documents::kMultipleJobLinesLink);
        refreshReads();
    }

    // Builds a target with only the common fields. ParentLineId and CatalogueNo keep their
    // defaults, so bill and catalogue cases must set them, and purchase cases must pass a supplier
    // because the default party is a customer.
    static BatchTarget target(int kind, const char *key, const char *party = "Harbour Marine")
    {
        BatchTarget t;
        t.Kind = kind;
        t.OrderNumber = QString::fromLatin1(key);
        t.Party = QString::fromLatin1(party);
        t.Date = QDateTime::currentDateTime();
        return t;
    }
    // The description is made from the code, as in "BOLT-M8 described", so it differs from the
    // master texts set up above and shows that the line took the row's own wording. CodeType and
    // CatalogueLineId stay unset; the list and catalogue tests fill them in.
    static BatchSourceRow row(const char *code, const char *qty, const char *unit = "EA", const char *notes = "")
    {
        BatchSourceRow r;
        r.Code = QString::fromLatin1(code);
        r.Description = r.Code + QStringLiteral(" described");
        r.Unit = QString::fromLatin1(unit);
        r.Quantity = d(qty);
        r.Notes = QString::fromLatin1(notes);
        return r;
    }
    // A query that finds nothing gives 0 here and not an error, so a wrong condition shows up only
    // later, as a target or header that does not match.
    qint64 id(const QString &sql) const { return committed(sql).toLongLong(); }
    // Reads a counter kept in the session context of the company connection. It covers that
    // connection only, and an unset variable reads as null and becomes 0. It keeps growing through
    // a test, so callers compare the values before and after a run.
    static int jobValueRuns()
    {
        return db::selectValue(core::companyDatabase(),
                               QStringLiteral("select rdb$get_context('USER_SESSION', 'TVN_JOBVALUES_RUNS') "
                                              "from rdb$database"))
            .toInt();
    }
    // Counts the holds on all orders, not just the one under test, so 0 means that no run has left
    // any hold behind.
    int blockRows() const { return count(QStringLiteral("BLOCKORDERRECALCULATE"), QStringLiteral("1=1")); }
};

TEST_F(BatchLinesTest, ColumnsByKindAndScreen)
{
    const qint64 salesLine = id(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER='SO1' and "
                                               "LINENUMBER=20"));
    const qint64 bill = id(QStringLiteral("select SYSUNIQUEID from BOMMASTER where ITEMCODE='ASSY1'"));
    // The target names the batch by its number, 7, while the line's header column holds this
    // generated id. The two are kept apart so that the last check can tell which one was stored.
    const qint64 batch = id(QStringLiteral("select SYSUNIQUEID from PURCHASEINVOICES where INVOICEBATCHNO=7"));
    const qint64 catalogueLine = id(QStringLiteral("select SYSUNIQUEID from CATALOGUELINES where CATALOGUECODE='CAT-1'"));
    // The bill of a sales line has neither an order number nor a party, so ParentLineId is all
    // that leads to it.
    BatchTarget salesBill = target(documents::btSalesLineBOM, "", "");
    salesBill.ParentLineId = salesLine;
    BatchTarget itemBill = target(documents::btItemBOM, "ASSY1", "");
    itemBill.ParentLineId = bill;
    BatchTarget catalogueSale = target(documents::btSalesOrder, "SO2");
    catalogueSale.CatalogueNo = 5;
    // The row carries the id of its catalogue line as well as the code. The expected analysis code
    // CATS, standard price 9 and catalogue name Main are not in the row itself; they match the
    // catalogue's own records.
    BatchSourceRow cable = row("CAT-1", "2", "M", "Cut to length");
    cable.CatalogueLineId = catalogueLine;

    // The columns member is SQL text, so a case can ask for an expression such as IIF in place of
    // a generated id or today's date, which no fixed expected string could hold. Values are joined
    // with bars and a null reads as "null", so an empty text, as in "10||0", remains distinct from
    // a null.
    struct Case {
        const char *what;
        BatchFlavour flavour;
        BatchTarget target;
        BatchSourceRow row;
        const char *table;
        const char *where;
        const char *columns;
        const char *expected;
    };
    // Prices follow from the quantities. Two BOLT-M8 at the customer price 36, not the standard
    // 40, give 72.00 net, 20% tax of 7.20 each makes 14.40, and the total is 86.40. Three NUT-M8
    // bought at 8 carry 1.60 tax each, so 4.80 tax and 24 + 4.80 = 28.80 in all. One PEG at 10
    // with 15% gives 11.50 with tax. Keep the order of the cases on SO2 and INV9, as later ones
    // add to the same documents.
    const Case cases[] = {
        {"a sales line keeps what remains and leaves picked and invoiced null", BatchFlavour::Items, target(documents::btSalesOrder, "SO2"),
         row("BOLT-M8", "1", "EA", "Fragile"), "SALESLINES", "ORDERNUMBER='SO2'",
         "LINENUMBER,LINESTATUS,CODETYPE,LINEDESCRIPTION,LINENOTES,ORDERQTY,REMAININGQTY,TOTALPICKEDQTY,"
         "TOTALINVOICEDQTY,ADDONSALESEXTWARRANTY,REQUIREDDATE,ANALYSISCODE",
         "10|Open|Item Code|BOLT-M8 described|Fragile|1.0000|1.0000|null|null|null|null|null"},
        {"sales prices", BatchFlavour::Items, target(documents::btSalesOrder, "SO2"), row("BOLT-M8", "2"),
         "SALESLINES", "ORDERNUMBER='SO2'",
         "LINENUMBER,TAXCODE,STANDARDUNITPRICE,CUSTOMERUNITPRICE,CALCULATEDUNITPRICE,ORDERUNITPRICE,ORDERUNITTAX,"
         "EXTENDEDNETTPRICE,EXTENDEDTAX,EXTENDEDTOTALPRICE,PRICEOVERRIDE",
         "20|VAT20|40.0000|36.0000|36.0000|36.0000|7.2000000000|72.00|14.40|86.40|0"},
        {"a job line on the job's one task", BatchFlavour::Items, target(documents::btJobOrder, "J4"),
         row("BOLT-M8", "1"), "JOBLINES", "ORDERNUMBER='J4'",
         "TASKNAME,TASKSEQUENCE,ANALYSISCODE,CALCULATEDUNITPRICE,EXTENDEDTOTALCOST,ACTUALUNITCOST,PRICECHANGEDBYCOST,"
         "COSTCALCULATEDBYCONTENTS,TOTALISSUEDQTY",
         "WORK|10|HARDWARE|36.0000|0.00|0.0000|0|0|null"},
        {"a sales invoice line", BatchFlavour::Items, target(documents::btSalesInvoice, "INV9"), row("BOLT-M8", "1"),
         "SALESINVOICELINES", "INVOICENUMBER='INV9'",
         "LINENUMBER,GROUPNO,INVOICEQTY,CALCULATEDUNITPRICE,INVOICEUNITPRICE,INVOICEUNITTAX,TAXCODE",
         "10|1|1.0000|36.0000|36.0000|7.2000000000|VAT20"},
        {"its dispatch row", BatchFlavour::Items, target(documents::btSalesInvoice, "INV9"), row("BOLT-M8", "3"),
         "SALESINVLINEVARIANTS", "INVOICENUMBER='INV9'",
         "CHARGESTYLE,CODETYPE,LINECODE,VARIANTQTY,"
         "IIF(HEADERSYSUNIQUEID = (select max(SYSUNIQUEID) from SALESINVOICELINES), 'line', 'none')",
         "Chargeable|Item Code|BOLT-M8|3.0000|line"},
        {"a point-of-sale line", BatchFlavour::Items, target(documents::btPOSSale, "S1"), row("PEG", "1"), "POSLINES",
         "SALENUMBER='S1'",
         "TAXCODE,ORDERUNITPRICE,ORDERUNITTAX,ORDERUNITPRICEWITHTAX,CALCULATEDUNITPRICE,WARRANTYAPPLIES,LINEFINISHED",
         "TAX15|10.0000|1.5000000000|11.5000000000|null|0|0"},
        {"purchase arithmetic and the default allocation of an item", BatchFlavour::Items,
         target(documents::btPurchaseOrder, "PO2", "Acme Supply"), row("NUT-M8", "3"), "PURCHASELINES",
         "ORDERNUMBER='PO2'",
         "TAXCODE,ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE,ALLOCATIONTYPE,ALLOCATIONREFERENCE",
         "VAT20|8.0000|1.6000000000|4.8000|28.8000|Inventory|null"},
        {"the default allocation of a descriptor", BatchFlavour::Descriptors,
         target(documents::btPurchaseOrder, "PO2", "Acme Supply"), row("FREIGHT", "1"), "PURCHASELINES",
         "ORDERNUMBER='PO2'", "CODETYPE,ALLOCATIONTYPE,ALLOCATIONREFERENCE", "Descriptor Code|Cost Centre|null"},
        {"an assembly line on the order's one step", BatchFlavour::Items, target(documents::btAssemblyOrder, "AO1", ""),
         row("NUT-M8", "4", "EA", "Torque it"), "ASSEMBLYLINES", "ORDERNUMBER='AO1'",
         "STEPNAME,STEPSEQUENCE,RUNORSETUP,ORDERQTY,LINENOTES", "CUT|10|Run|4.0000|Torque it"},
        {"a sales line's bill takes the notes as instructions", BatchFlavour::Items, salesBill,
         row("NUT-M8", "2", "EA", "Inside"), "SALESBOMLINES", "SALESLINESYSUNIQUEID>0",
         "ITEMCODE,STEPSEQUENCE,RUNORSETUP,PERQTY,LINEINSTRUCTIONS,LINENOTES", "OLD|0|Run|2.0000|Inside|null"},
        {"an item's bill", BatchFlavour::Items, itemBill, row("NUT-M8", "1"), "BOMLINES", "ITEMCODE='ASSY1'",
         "LINENUMBER,STEPNAME,STEPSEQUENCE,RUNORSETUP,IIF(HEADERSYSUNIQUEID > 0, 'bill', 'none')",
         "10||0|Run|bill"},
        {"a supplier invoice batch keeps no notes", BatchFlavour::Items,
         target(documents::btSupplierInvoiceBatch, "7", "Acme Supply"), row("BOLT-M8", "2", "EA", "Nowhere"),
         "PURCHASEINVOICELINES", "INVOICEBATCHNO=7",
         "ORDERNUMBER,RECEIPTQTY,INVOICEUNITPRICE,TAXCODE,LINESELECTED,CLOSERECEIPTLINEMATCHING,"
         "IIF(RECEIPTDATE = current_date, 'today', 'other')",
         "PO1|2.0000|12.5000|GST10|1|0|today"},
        {"a catalogue line", BatchFlavour::Catalogue, catalogueSale, cable, "SALESLINES", "ORDERNUMBER='SO2'",
         "CODETYPE,LINECODE,LINEUNIT,LINENOTES,ANALYSISCODE,LINKEDCATALOGUENAME,TAXCODE,STANDARDUNITPRICE",
         "Catalogue Code|CAT-1|M|Cut to length|CATS|Main|VAT20|9.0000"},
    };
    for (const Case &c : cases) {
        // Puts the case's description into any failure below, since all cases fail on the same two
        // statements.
        SCOPED_TRACE(c.what);
        // An expectation and not an assertion, so one bad case does not hide the rest. The
        // messages the run showed are printed with the failure, because a refusal gives its reason
        // there.
        EXPECT_EQ(documents::RunBatchLineCreation(c.flavour, c.target, {c.row}), BatchRunResult::Written)
            << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(newest(QString::fromLatin1(c.table), QString::fromLatin1(c.columns), QString::fromLatin1(c.where)),
                  QString::fromLatin1(c.expected));
    }
    // The supplier invoice line's notes went nowhere: the table has no
    // notes column, and the batch's id is the line's header.
    EXPECT_EQ(id(QStringLiteral("select HEADERSYSUNIQUEID from PURCHASEINVOICELINES")), batch);
}

// List rows bring their own code type, so one run can mix items and descriptors. The same two rows
// go into a sales order, a purchase order and a sales invoice to show what each kind keeps of
// them.
TEST_F(BatchLinesTest, ListRowsCountOnFromOneNumberAndCarryTheirSource)
{
    // This row has a size and a list line id and the plain one has neither, so each pair of
    // results shows a column both filled and left out.
    BatchSourceRow sized = row("NUT-M8", "2");
    sized.CodeType = QStringLiteral("Item Code");
    sized.ItemSize = QStringLiteral("M");
    sized.ListLineId = 77;
    sized.SpecialInstructions = QStringLiteral("Gift wrap");
    BatchSourceRow plain = row("FREIGHT", "1");
    plain.CodeType = QStringLiteral("Descriptor Code");
    plain.LinkedCatalogueName = QStringLiteral("Main");
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Lists, target(documents::btSalesOrder, "SO1"),
                                              {sized, plain}),
              BatchRunResult::Written);
    // SO1 already has lines up to 30, so the new ones are 40 and 50. Each nullable column needs
    // its coalesce: in SQL, joining text with a null gives null, and list() skips nulls, so a
    // whole line would silently drop out of the result.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENUMBER || ':' || coalesce(CREATIONSOURCEID, 0) || ':' || "
                                       "coalesce(SPECIALINSTRUCTIONS, '') || ':' || coalesce(LINKEDCATALOGUENAME, '') "
                                       "|| ':' || coalesce(ANALYSISCODE, 'null'), ',') from (select * from SALESLINES "
                                       "where ORDERNUMBER='SO1' and LINENUMBER > 30 order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("40:77:Gift wrap::null,50:0::Main:null"));

    // A purchase line of a sized item is generated; the next line is not.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Lists,
                                              target(documents::btPurchaseOrder, "PO2", "Acme Supply"),
                                              {sized, plain}),
              BatchRunResult::Written);
    // PO2 has the same Default allocation as in the column cases, yet lines from a list get none,
    // while those from the item and descriptor screens got Inventory and Cost Centre.
    EXPECT_EQ(committed(QStringLiteral("select list(coalesce(CREATIONSTYLE, 'null') || ':' || "
                                       "coalesce(ALLOCATIONTYPE, 'null'), ',') from (select * from PURCHASELINES "
                                       "where ORDERNUMBER='PO2' order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("Generated:null,null:null"));

    // On a sales invoice, a descriptor's dispatch row has no places.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Lists, target(documents::btSalesInvoice, "INV9"),
                                              {sized, plain}),
              BatchRunResult::Written);
    // The item's warehouse is an empty text and the descriptor's is null. "own" shows that each
    // dispatch row points at its own line even when a run writes several. The join is by code,
    // which works because each code occurs once among the invoice lines; a repeated code would
    // multiply the rows.
    EXPECT_EQ(committed(QStringLiteral("select list(V.LINECODE || ':' || V.VARIANTQTY || ':' || "
                                       "coalesce(V.VARIANTWAREHOUSE, 'null') || ':' || IIF(V.HEADERSYSUNIQUEID = "
                                       "L.SYSUNIQUEID, 'own', 'oth'), ',') from (select * from SALESINVLINEVARIANTS "
                                       "order by SYSUNIQUEID) V join SALESINVOICELINES L on L.LINECODE = V.LINECODE"))
                  .toString(),
              QStringLiteral("NUT-M8:2.0000::own,FREIGHT:1.0000:null:own"));
}

TEST_F(BatchLinesTest, AJobWithTwoMultipleLineTasksAsksAndCancellingWritesNothing)
{
    // Starts at a value no lookup can report, so the check on 2 also fails if the lookup never
    // opened.
    int offered = -1;
    QString title;
    // The handler has to be registered before the run, because the lookup is modal and the run
    // does not return until it is closed.
    whenModal([&](QWidget *w) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(w);
        ASSERT_NE(lookup, nullptr);
        offered = lookup->DBView->dataModel()->rowCount();
        title = lookup->windowTitle();
        lookup->reject();
    });
    // Dismissing the lookup gives Cancelled, a different result from Refused, and leaves neither
    // lines nor a hold on the job.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btJobOrder, "J1"),
                                              {row("BOLT-M8", "1")}),
              BatchRunResult::Cancelled);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(title, QStringLiteral("Select a Job Task"));
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER='J1'")), 0);
    EXPECT_EQ(blockRows(), 0);

    // The second attempt picks a task, and the line takes both the name and the sequence, 30, from
    // the picked row.
    pickRowHolding(QStringLiteral("T-B"));
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btJobOrder, "J1"),
                                              {row("BOLT-M8", "1")}),
              BatchRunResult::Written);
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"), QStringLiteral("TASKNAME,TASKSEQUENCE"),
                     QStringLiteral("ORDERNUMBER='J1'")),
              QStringLiteral("T-B|30"));
}

// A held job has a row in BLOCKORDERRECALCULATE while its lines are written, and its values are
// worked out once at the end. The catalogue screen does not hold the job, so the values are
// updated line by line.
TEST_F(BatchLinesTest, OnlyThePickerScreensHoldAJobWhileTheyWrite)
{
    exec(QStringLiteral("create table HELDSEEN (HELD integer)"));
    // The hold is gone once a run returns, so it has to be observed from inside. The trigger fires
    // for each inserted line and notes how many holds exist at that moment.
    exec(QStringLiteral("create trigger HELDSEEN_AI for JOBLINES after insert as begin insert into HELDSEEN "
                        "select count(*) from BLOCKORDERRECALCULATE; end"));
    BatchTarget catalogueJob = target(documents::btJobOrder, "J4");
    catalogueJob.CatalogueNo = 5;
    BatchSourceRow cable = row("CAT-1", "1", "M");
    cable.CatalogueLineId = id(QStringLiteral("select SYSUNIQUEID from CATALOGUELINES"));
    // The same row is given twice on purpose: repeated rows are not merged, and each becomes a
    // line of its own.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Catalogue, catalogueJob, {cable, cable}),
              BatchRunResult::Written);
    EXPECT_EQ(count(QStringLiteral("HELDSEEN"), QStringLiteral("HELD = 0")), 2);
    EXPECT_EQ(blockRows(), 0);
    // Unheld, the job's values follow each line.
    EXPECT_EQ(newest(QStringLiteral("JOBHEADER"), QStringLiteral("PLANNEDNETTAMOUNT"),
                     QStringLiteral("ORDERNUMBER='J4'")),
              QStringLiteral("18.00"));

    // Taken after the catalogue run, whose own recalculations must not count towards the figure
    // for this one.
    const int runsBefore = jobValueRuns();
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btJobOrder, "J4"),
                                              {row("BOLT-M8", "1"), row("BOLT-M8", "1"), row("BOLT-M8", "1")}),
              BatchRunResult::Written);
    // All three inserts saw exactly one hold, so it was in place before the first line and stayed
    // until after the last.
    EXPECT_EQ(count(QStringLiteral("HELDSEEN"), QStringLiteral("HELD = 1")), 3);
    EXPECT_EQ(jobValueRuns() - runsBefore, 1) << "one recalculation for the run";
    EXPECT_EQ(blockRows(), 0);
    // The 18.00 from the catalogue lines plus three BOLT-M8 at 36, which is 108, gives 126.00. The
    // single recalculation at the end therefore covers every line.
    EXPECT_EQ(newest(QStringLiteral("JOBHEADER"), QStringLiteral("PLANNEDNETTAMOUNT"),
                     QStringLiteral("ORDERNUMBER='J4'")),
              QStringLiteral("126.00"));
}

TEST_F(BatchLinesTest, ARefusedLineRollsTheWholeRunBackAndTheScreenStaysOpen)
{
    // The database itself refuses the quantity, so the error comes in the middle of the run, after
    // the first two of the five rows have been inserted.
    exec(QStringLiteral("alter table JOBLINES add constraint JOBLINES_TESTQTY check (ORDERQTY < 1000)"));
    const int runsBefore = jobValueRuns();
    bool open = false;
    int rowsLeft = -1;
    whenModal([&](QWidget *w) {
        auto *screen = qobject_cast<documents::TfrmBatchEntry *>(w);
        ASSERT_NE(screen, nullptr);
        // The rows are set directly on the screen in place of typing them. The third breaks the
        // constraint; the rows around it are valid and would remain if lines were committed one at
        // a time.
        screen->Rows = {row("BOLT-M8", "1"), row("BOLT-M8", "2"), row("BOLT-M8", "5000"), row("BOLT-M8", "3"),
                        row("BOLT-M8", "4")};
        // The click runs the whole batch before it returns, so the screen's state can be read on
        // the next lines.
        screen->btnCreate->click();
        open = screen->isVisible();
        rowsLeft = int(screen->Rows.size());
        // The screen stays open after a failed run, so it has to be closed here or the modal call
        // below would never return.
        screen->btnCancel->click();
    });
    // True means that a run was started, not that it wrote anything. Closing the screen without a
    // run gives false.
    EXPECT_TRUE(documents::ShowBatchItems(QStringLiteral("J4"), QStringLiteral("Harbour Marine"), documents::btJobOrder,
                                          QDateTime::currentDateTime(), QString(), 0, 0, QString()))
        << "the run began";
    EXPECT_TRUE(open);
    // All five rows are still there, including the two that had gone in before the error, so the
    // user can correct the quantity and try again.
    EXPECT_EQ(rowsLeft, 5);
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER='J4'")), 0);
    // A failed run still ends its hold properly: the job is recalculated once and the hold is
    // removed.
    EXPECT_EQ(jobValueRuns() - runsBefore, 1);
    EXPECT_EQ(blockRows(), 0);
    EXPECT_FALSE(ui::shownMessages().isEmpty()) << "the error was shown";
}

TEST_F(BatchLinesTest, ARunIntoADocumentAnotherWorkstationIsWritingToWritesNothing)
{
    // The other workstation's first line waits at a gate this test opens,
    // so that its run is surely writing, the document locked, while this
    // one starts, and then ends as a run does (a run killed part way has a
    // test of its own). Its trigger says, in a transaction of its own, that
    // it has reached the gate; it waits a minute at most.
    exec(QStringLiteral("create table TESTGATE (STAGE varchar(10))"));
    // The first test lets every line through once the gate is open. The note that the worker is
    // waiting needs the autonomous transaction, as other connections cannot see the uncommitted
    // work of the run itself. The time is read with cast('NOW'), which moves on during the loop,
    // whereas current_timestamp would stay fixed and the limit of 60 seconds would never be
    // reached.
    exec(QStringLiteral(
        "create trigger SALESLINES_TESTGATE for SALESLINES before insert as "
        "declare started timestamp; begin "
        "if (exists(select 1 from TESTGATE where STAGE = 'open')) then exit; "
        "in autonomous transaction do insert into TESTGATE (STAGE) values ('waiting'); "
        "started = cast('NOW' as timestamp); "
        "while (not exists(select 1 from TESTGATE where STAGE = 'open') "
        "and datediff(second from started to cast('NOW' as timestamp)) < 60) do started = started; end"));
    // The other run is a real second process with its own connection. The last argument is the
    // number of lines, matched by the count of 2 at the end.
    QProcess worker;
    worker.start(QStringLiteral(TV_BATCHWORKER), {company, QStringLiteral("1"), QStringLiteral("SO2"),
                                                 QStringLiteral("BOLT-M8"), QStringLiteral("2")});
    ASSERT_TRUE(worker.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Polls until the worker reports from the gate, and also stops if it exits early or a minute
    // passes, so a broken worker cannot hang the test.
    while (count(QStringLiteral("TESTGATE"), QStringLiteral("STAGE='waiting'")) == 0
           && worker.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_EQ(worker.state(), QProcess::Running) << worker.readAllStandardError().toStdString();

    // This run must be refused before it inserts anything, since its own first line would
    // otherwise stop at the same gate.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btSalesOrder, "SO2"),
                                              {row("NUT-M8", "1"), row("NUT-M8", "1")}),
              BatchRunResult::Refused);
    EXPECT_EQ(messageTexts().value(0), documents::kDocumentBusyMessage);
    // Shows that the refusal came while the other run was still under way and not after it had
    // ended.
    EXPECT_EQ(worker.state(), QProcess::Running) << "the other run was still writing";

    // Must come after the checks above: from here the worker goes on, commits and gives up the
    // lock.
    exec(QStringLiteral("insert into TESTGATE (STAGE) values ('open')"));
    ASSERT_TRUE(worker.waitForFinished(60000));
    EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2' and LINECODE='NUT-M8'")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2' and LINECODE='BOLT-M8'")), 2)
        << "the other run wrote its own lines";
}

TEST_F(BatchLinesTest, ARunWaitsForAnotherRunIntoTheSameDocumentThenGivesUp)
{
    // The lock needs a transaction apart from that of the run, because a transaction does not
    // conflict with its own locks.
    db::Database &other = testsupport::sharedAttachment(company);
    db::TransactionParams params = db::TransactionParams::write();
    db::Transaction holder(&other, params);
    db::Query lock(&other, QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER = 'SO2' with lock"),
                   &holder);
    lock.execute();
    ASSERT_TRUE(lock.next());
    // Closing the query does not free the row. The lock belongs to the transaction and lasts until
    // holder is rolled back.
    lock.close();

    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btSalesOrder, "SO2"),
                                              {row("BOLT-M8", "1")}),
              BatchRunResult::Refused);
    // At least four seconds show that the run waits for the lock before giving up, so a short
    // overlap between two users need not end in a refusal.
    EXPECT_GE(waited.elapsed(), 4000);
    EXPECT_EQ(messageTexts().value(0), documents::kDocumentBusyMessage);
    // Without this rollback the two runs below would be refused as well.
    holder.rollback();
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'")), 0);

    // One run after another never draws a number twice.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btSalesOrder, "SO2"),
                                                  {row("BOLT-M8", "1"), row("NUT-M8", "1")}),
                  BatchRunResult::Written);
    // Two runs of two lines give 10 to 40 without gaps or repeats. Starting at 10 also shows that
    // the refused run used up no number.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENUMBER, ',') from (select LINENUMBER from SALESLINES "
                                       "where ORDERNUMBER='SO2' order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("10,20,30,40"));
}

TEST_F(BatchLinesTest, ARunKilledPartWayLeavesNoneOfItsLines)
{
    // Each line takes a while, so that the run is surely under way when its
    // workstation dies.
    exec(QStringLiteral("create trigger JOBLINES_TESTSLOW for JOBLINES before insert as declare i integer = 0; "
                        "begin while (i < 100000) do i = i + 1; end"));
    // One line exists before the run, with quantity 1, price 5 and tax 1. It must survive, and it
    // alone explains the amounts expected at the end.
    exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINECODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX) "
                        "values ('J4', 'WORK', 'KEPT', 1, 5, 1)"));
    exec(QStringLiteral("update JOBHEADER set ORIGINALORDERAMOUNT = 999 where ORDERNUMBER = 'J4'"));

    QProcess worker;
    // A thousand lines, each slowed by the trigger, keep the worker busy well past the moment it
    // is killed.
    worker.start(QStringLiteral(TV_BATCHWORKER), {company, QStringLiteral("0"), QStringLiteral("J4"),
                                                 QStringLiteral("BOLT-M8"), QStringLiteral("1000")});
    ASSERT_TRUE(worker.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // The hold can be seen from this process while the run is still going, so it is committed
    // separately from the lines and ahead of them.
    while (blockRows() == 0 && worker.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_EQ(blockRows(), 1) << worker.readAllStandardError().toStdString();
    // The hold comes before the lines, so half a second more lets the worker get into writing
    // them.
    QThread::msleep(500);
    ASSERT_EQ(worker.state(), QProcess::Running) << "the run ended before it was killed";
    // The process gets no chance to clean up, so its lines disappear only because the server rolls
    // back the open transaction of a lost connection.
    worker.kill();
    ASSERT_TRUE(worker.waitForFinished(10000));

    testsupport::closeSharedAttachments();
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER='J4'")), 1) << "only the line from before";
    // The hold was already committed, so it outlives the worker and marks J4 as a job whose values
    // still have to be worked out.
    EXPECT_EQ(blockRows(), 1);
    // Deals with holds left by runs that never finished: it recalculates the job and removes the
    // row.
    documents::ProcessBlockedJobRecalculations();
    EXPECT_EQ(blockRows(), 0);
    // Only the earlier line counts: 1 at 5 gives 5.00 net, and with its tax of 1 the total is
    // 6.00.
    EXPECT_EQ(newest(QStringLiteral("JOBHEADER"), QStringLiteral("PLANNEDNETTAMOUNT,PLANNEDTOTALAMOUNT"),
                     QStringLiteral("ORDERNUMBER='J4'")),
              QStringLiteral("5.00|6.00"));
}

// Contrasts two kinds of missing data: an unknown document stops the run, while an unknown item
// code does not.
TEST_F(BatchLinesTest, AMissingTargetIsNamedAndNothingIsWritten)
{
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btSalesOrder, "SO404"),
                                              {row("BOLT-M8", "1")}),
              BatchRunResult::Refused);
    EXPECT_EQ(messageTexts().value(0), QStringLiteral("Sales order SO404 does not exist, no lines were added"));
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO404'")), 0);

    // A code missing from its master is written with empty texts from it
    // and the matrix's default tax code.
    EXPECT_EQ(documents::RunBatchLineCreation(BatchFlavour::Items, target(documents::btJobOrder, "J4"),
                                              {row("NO-SUCH", "1")}),
              BatchRunResult::Written);
    // The analysis code is an empty text and not null, which is why the expected string begins
    // with a bar.
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"), QStringLiteral("ANALYSISCODE,TAXCODE,LINECODE"),
                     QStringLiteral("ORDERNUMBER='J4'")),
              QStringLiteral("|ZERO|NO-SUCH"));
}

TEST_F(BatchLinesTest, OneScreenOfEachKindIsOpenAtATime)
{
    // Starts as true, so the check for false also fails if the handler never ran.
    bool second = true;
    bool stillOpen = false;
    whenModal([&](QWidget *w) {
        // Asks for a second list screen while the first is still open. The call returns false at
        // once and leaves the first one as the registered screen.
        second = documents::ShowBatchLists(QStringLiteral("SO2"), QString(), documents::btSalesOrder,
                                           QDateTime::currentDateTime(), QStringLiteral("NO-LIST"), QString(), 0, 0,
                                           QString());
        stillOpen = w->isVisible() && documents::openBatchScreen(BatchFlavour::Lists) == w;
        qobject_cast<documents::TfrmBatchEntry *>(w)->btnCancel->click();
    });
    // A list code given opens no pick-list first.
    EXPECT_FALSE(documents::ShowBatchLists(QStringLiteral("SO2"), QString(), documents::btSalesOrder,
                                           QDateTime::currentDateTime(), QStringLiteral("NO-LIST"), QString(), 0, 0,
                                           QString()))
        << "closed without a run";
    EXPECT_FALSE(second);
    EXPECT_TRUE(stillOpen);
    // Closing the screen clears its registration; otherwise no list screen could be opened again.
    EXPECT_EQ(documents::openBatchScreen(BatchFlavour::Lists), nullptr);
    EXPECT_FALSE(documents::ShowBatchCatalogue(QStringLiteral("SO2"), QString(), 1, QDateTime::currentDateTime(), 0,
                                               QString(), 0))
        << "no catalogue, no screen";
    // J4 qualifies through the task added in SetUp. J2 is turned down, and the user is told which
    // kind of task is needed.
    EXPECT_TRUE(documents::JobCanTakeBatchLines(QStringLiteral("J4")));
    EXPECT_FALSE(documents::JobCanTakeBatchLines(QStringLiteral("J2")));
    EXPECT_EQ(lastMessageText(), QStringLiteral("To add more lines you will need at least one Multiple Line Task"));
    // Catalogue kinds are numbered separately from batch kinds, so a number from one must go
    // through this mapping before it is used as the other.
    EXPECT_EQ(documents::batchKindOfCatalogueKind(3), documents::btPOSSale);
    EXPECT_EQ(documents::batchKindOfCatalogueKind(5), documents::btSalesInvoice);
}

} // namespace
