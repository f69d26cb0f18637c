// Job order issues: the batch's checks, the targets its rows go to, the
// posting as one unit of work with the stock it moves, and the screen as a
// user types into it.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "documents/issuetargets.h"
#include "documents/jobvalues.h"
#include "jobs/frmjobissuesprefill.h"
#include "jobs/frmjoborderissues.h"
#include "jobs/jobissues.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "support/testdb.h"
#include "platform/db/values.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace jobissuestest {

using jobs::JobIssueRow;

// Fixture for the job issue tests. SetUp lays down one job, J60, with two tasks, two lines and
// known stock; the tests post batches against it through issue() and post(), then read the result
// back as text with value(), first(), onHand(), movements() and count(). The expected quantities
// in the tests are worked out from SetUp's rows, so changing a seeded number shifts expectations
// throughout the fixture.
class JobIssuesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Registered before any test opens the screen, since the screen tests ask for it by the
        // routine name "ShowJobOrderIssues".
        jobs::RegisterJobIssueScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Harbour Marine', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', "
                             "'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT', 'Nut', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WASHER', "
                             "'Washer', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('SR', 'Sounder', 'EA', 1)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('LAB', "
                             "'Fitting', 'HR')"),
              QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTISSUEWHOUSE, "
                             "DEFAULTISSUELOCATION) values ('NUT', 'HQ', 'Jobs', 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTISSUEWHOUSE, "
                             "DEFAULTISSUELOCATION) values ('BOLT', 'HQ', 'Jobs', 'MAIN', 'A1')"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT', 'MAIN', 'A1', 'EA', 20)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('NUT', 'MAIN', 'A1', 'EA', 5)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('WASHER', 'MAIN', 'A1', 'EA', 50)"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                             "SITENAME) values ('J60', 'Open', 'Harbour Marine', 'Customer', '2026-12-01', 'HQ')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J60', 'T1', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J60', 'T2', 20, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALISSUEDQTY, TASKNAME, LINESTATUS) values "
                             "(6010, 'J60', 10, 'Item Code', 'BOLT', 'Bolt', 'EA', 10, 4, 'T1', 'Open')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALISSUEDQTY, TASKNAME, LINESTATUS) values "
                             "(6020, 'J60', 20, 'Labour Code', 'LAB', 'Fitting', 'HR', 3, 0, 'T1', 'Open')")});
    }

    // Puts back an answerer that picks each message's default button, so that one installed by a
    // test does not carry over into the next. It is set before the base tears down.
    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Builds one batch row for J60 out of short literals. The quantity is parsed from text, so it
    // stays an exact decimal, and a minus sign makes the row a return. The unit is EA and the
    // description is the bare code whatever the type, so a labour row has to change its unit and
    // clear its warehouse and location afterwards.
    static JobIssueRow issue(const char *task, const char *code, const char *qty, const char *serial = "",
                             const char *type = "Item Code")
    {
        JobIssueRow r;
        r.OrderNumber = QStringLiteral("J60");
        // A fixed date and time: the actual written from it is expected to show the day alone,
        // 2026-12-09.
        r.DateIssued = QDateTime(QDate(2026, 12, 9), QTime(10, 30));
        r.TaskName = QLatin1String(task);
        r.CodeType = QLatin1String(type);
        r.LineCode = QLatin1String(code);
        r.LineUnit = QStringLiteral("EA");
        r.LineDescription = QLatin1String(code);
        r.IssueQty = db::Decimal::parse(QLatin1String(qty));
        r.ChargeStyle = QStringLiteral("Chargeable");
        r.WarehouseCode = QStringLiteral("MAIN");
        r.LocationCode = QStringLiteral("A1");
        r.SerialNo = QLatin1String(serial);
        return r;
    }

    // Posts a batch with the receipts rule off. The targets are resolved while the arguments are
    // evaluated, so a refusal there leaves before PostJobIssueBatch is entered. The last false
    // goes to both calls and must be the same in both; postWithReceipts in the receipts test
    // passes true twice.
    static jobs::JobIssuePostingResult post(const QList<JobIssueRow> &rows)
    {
        // The date is the job's order date as seeded, 2026-12-01, not the day of the issue, which
        // each row carries itself.
        return jobs::PostJobIssueBatch(QStringLiteral("J60"), QDate(2026, 12, 1), false, rows,
                                       jobs::ResolveJobIssueTargets(rows, false), false);
    }

    // Reads one value as text. A null is spelled out as "<null>", so an expectation can tell it
    // from an empty string; the call-out without a cost counts on this.
    QString value(const QString &sql) const
    {
        const QVariant v = committed(sql);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Each column (split at ";") of the first row as text, joined by "|".
    QString first(const QString &columns, const QString &fromWhere) const
    {
        // The columns are split at ";" because casts and coalesce calls hold commas of their own.
        // Each column is read by a separate "first 1" query without an order, so the parts belong
        // to one row just when the condition finds a single row, or when the rows it finds agree
        // in those columns.
        QStringList out;
        for (const QString &c : columns.split(QLatin1Char(';')))
            out << value(QStringLiteral("select first 1 ") + c.trimmed() + QLatin1Char(' ') + fromWhere);
        return out.join(QLatin1Char('|'));
    }
    // Sums the item over all its warehouses, locations and serials. An item with no INVENTORY row
    // sums to null and comes back as "<null>", not "0".
    QString onHand(const char *item) const
    {
        return value(QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE='%1'")
                         .arg(QLatin1String(item)));
    }
    // Lists the stock movements whose source is JOBS, oldest first. The inner select does the
    // ordering because list() joins rows as they reach it. Stock taken by a delivery does not show
    // up here, which lets the delivery test tell the two apart.
    QString movements() const
    {
        return value(QStringLiteral("select list(ADJUSTTYPE || ' ' || ITEMCODE || ' ' || cast(INVENTORYQTY as "
                                    "integer), ',') from (select ADJUSTTYPE, ITEMCODE, INVENTORYQTY from "
                                    "INVENTORYTRANSACTIONS where ADJUSTSOURCE='JOBS' order by SYSUNIQUEID)"));
    }
    // The table name is put into the text because SQL takes no parameter in that place; callers
    // pass literals.
    QString count(const char *table) const
    {
        return value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
    }
};

// BOLT to its line, NUT to a new line on T2: actuals, totals, stock and
// the new line as the batch leaves them. The item's cost is the
// database's (no cost method set here: 0), none sent by the batch.
TEST_F(JobIssuesTest, PostsActualsNewLinesAndStock)
{
    const jobs::JobIssuePostingResult r = post({issue("T1", "BOLT", "6"), issue("T2", "NUT", "2")});
    EXPECT_EQ(r.actuals, 2);
    EXPECT_EQ(r.newLines, 1);
    // The coalesce would turn a missing cost into 'null', so "0.0000" shows that the database
    // filled in a cost of zero and did not leave the column empty.
    EXPECT_EQ(first(QStringLiteral("CHARGESTYLE; cast(CHARGEABLEQTY as integer); coalesce(cast(ACTUALUNITCOST as varchar(20)), 'null'); ISSUESOURCE; ACTUALWAREHOUSE; ACTUALLOCATION; ACTUALDATE"),
                    QStringLiteral("from JOBLINESACTUALS where HEADERSYSUNIQUEID=6010")),
              QStringLiteral("Chargeable|6|0.0000|Issues|MAIN|A1|2026-12-09"));
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from JOBLINES where SYSUNIQUEID=6010")),
              QStringLiteral("10"));
    // A line made by an issue was not planned, so its ordered quantity is 0 while 2 are issued. It
    // is numbered 30, ten after the job's last line, and takes the sequence 20 from task T2.
    EXPECT_EQ(first(QStringLiteral("LINESTATUS; cast(ORDERQTY as integer); LINENUMBER; TASKNAME; TASKSEQUENCE; EXTENDEDNETTPRICE; cast(TOTALISSUEDQTY as integer)"),
                    QStringLiteral("from JOBLINES where ORDERNUMBER='J60' and LINECODE='NUT'")),
              QStringLiteral("Open|0|30|T2|20|0.00|2"));
    // 20 - 6 = 14 bolts, and 5 - 2 = 3 nuts below.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("14"));
    EXPECT_EQ(onHand("NUT"), QStringLiteral("3"));
    // The movements come in the order of the batch's rows, one for each row.
    EXPECT_EQ(movements(), QStringLiteral("JOB ISSUE BOLT -6,JOB ISSUE NUT -2"));
    // Two movements match this condition, but both carry the same job, reference and customer, so
    // it does not matter which of them first() reads.
    EXPECT_EQ(first(QStringLiteral("ADJUSTREFERENCE; ORDERNUMBER; CUSTOMERORSUPPLIER"),
                    QStringLiteral("from INVENTORYTRANSACTIONS where ADJUSTSOURCE='JOBS'")),
              QStringLiteral("Job Order J60|J60|Harbour Marine"));
    // A finished batch leaves no row in this table. AFailureWritesNothing expects the same after a
    // batch that was refused.
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), QStringLiteral("0"));

    // An actual lowered, then deleted, gives its stock back.
    exec(QStringLiteral("update JOBLINESACTUALS set ACTUALQTY=4 where HEADERSYSUNIQUEID=6010"));
    // From 6 down to 4 the difference of 2 goes back: 14 + 2 = 16. The delete then returns the
    // remaining 4.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("16"));
    exec(QStringLiteral("delete from JOBLINESACTUALS where HEADERSYSUNIQUEID=6010"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
    // The total falls from 10 back to the seeded 4 although no actuals are left on the line. It
    // therefore moves by the difference of each change; a sum taken afresh from the actuals would
    // give 0 here.
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from JOBLINES where SYSUNIQUEID=6010")),
              QStringLiteral("4"));
    EXPECT_EQ(movements(), QStringLiteral("JOB ISSUE BOLT -6,JOB ISSUE NUT -2,JOB RETURN BOLT 2,JOB RETURN BOLT 4"));
}

// CHARGEABLEQTY is filled in by the database, since the insert leaves it out. "Chargeable" and an
// empty style charge the full quantity of 3; "Warranty" and "Non-Charge" charge none of it.
TEST_F(JobIssuesTest, ChargeStylesGiveTheChargeableQuantity)
{
    const struct {
        const char *style;
        const char *chargeable;
    } cases[] = {{"Chargeable", "3"}, {"", "3"}, {"Warranty", "0"}, {"Non-Charge", "0"}};
    // The rows are left in place from one pass to the next, so each check reads the one with the
    // highest SYSUNIQUEID, the row just inserted.
    for (const auto &c : cases) {
        exec(QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, HEADERSYSUNIQUEID, ACTUALQTY, "
                            "CHARGESTYLE, NOINVENTORYTRANS) values ('J60', 'Labour Code', 6020, 3, :S, 1)"),
             {{QStringLiteral("S"), QLatin1String(c.style)}});
        // The style is added to a failure's output because the four passes share this one
        // expectation.
        EXPECT_EQ(value(QStringLiteral("select first 1 cast(CHARGEABLEQTY as integer) from JOBLINESACTUALS order by "
                                       "SYSUNIQUEID desc")),
                  QLatin1String(c.chargeable))
            << c.style;
    }
    // A receipt straight to the job moves no stock.
    exec(QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALUNIT, HEADERSYSUNIQUEID, "
                        "ACTUALQTY, ACTUALWAREHOUSE, ACTUALLOCATION, NOINVENTORYTRANS) values ('J60', 'Item Code', "
                        "'BOLT', 'EA', 6010, 3, 'MAIN', 'A1', 1)"));
    // The row names an item, a warehouse and a location, all that a stock movement needs, yet
    // NOINVENTORYTRANS = 1 keeps the 20 bolts where they are.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
}

// The cost prefill shows for a purchased line: the unit price of the
// order's line its allocation names, in the company's currency.
TEST_F(JobIssuesTest, PurchaseLinePriceInTheCompanysCurrency)
{
    rows({QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, EXCHANGERATE) values ('PO100', 'SUPA', 2)"),
          QStringLiteral("insert into PURCHASELINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                         "ORDERQTY, ORDERUNITPRICE) values (7001, 'PO100', 10, 'Item Code', 'BOLT', 3, 25)"),
          QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, HEADERSYSUNIQUEID, SOURCESYSUNIQUEID, "
                         "ALLOCATIONQTY) values ('PO100', 7001, 777, 3)")});
    // 25 / 2
    EXPECT_EQ(documents::GetPurchaseLinePrice(QStringLiteral("PO100"), 777).toString(), QStringLiteral("12.5000"));
    // A source that no allocation names gives a price of zero and no exception.
    EXPECT_TRUE(documents::GetPurchaseLinePrice(QStringLiteral("PO100"), 778).isZero());
}

// Two rows of a code the task lacks: one new line, both actuals on it.
TEST_F(JobIssuesTest, TwoRowsOfANewItemShareOneNewLine)
{
    // T1 has no WASHER line, so the first row asks for a new one and the second has to find that
    // same request, not make another.
    const jobs::JobIssuePostingResult r = post({issue("T1", "WASHER", "2"), issue("T1", "WASHER", "3")});
    EXPECT_EQ(r.newLines, 1);
    // Reads as lines/actuals: "1/2" is one line holding two actuals. Two separate lines would give
    // "2/2".
    EXPECT_EQ(value(QStringLiteral("select count(distinct A.HEADERSYSUNIQUEID) || '/' || count(*) from "
                                   "JOBLINESACTUALS A join JOBLINES L on L.SYSUNIQUEID=A.HEADERSYSUNIQUEID where "
                                   "L.LINECODE='WASHER'")),
              QStringLiteral("1/2"));
}

// A row refused on its way in takes every row before it back with it:
// actuals, the new line and the stock; the job is released all the same.
TEST_F(JobIssuesTest, AFailureWritesNothing)
{
    // The constraint makes the database itself refuse a quantity of 7. The failure therefore comes
    // in the middle of the writing, after the checks on the rows have let the batch through.
    exec(QStringLiteral("alter table JOBLINESACTUALS add constraint TEST_NOSEVEN check (ACTUALQTY <> 7)"));
    // The refused row is third of five. Before it stand an issue to an existing line and one that
    // needs a new line on T2, so there is an actual, a line and stock of two items to take back.
    const QList<JobIssueRow> rows = {issue("T1", "BOLT", "1"), issue("T2", "WASHER", "1"), issue("T1", "BOLT", "7"),
                                     issue("T1", "NUT", "1"), issue("T1", "BOLT", "1")};
    // Any exception will do, because the refusal is raised by the constraint and not by one of the
    // batch's own rules.
    EXPECT_ANY_THROW(post(rows));
    EXPECT_EQ(count("JOBLINESACTUALS"), QStringLiteral("0"));
    // The two lines are the seeded 6010 and 6020; the WASHER line made on the way is gone.
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER='J60'")), QStringLiteral("2"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
    EXPECT_EQ(onHand("WASHER"), QStringLiteral("50"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), QStringLiteral("0"));
}

// The checks before anything is written.
TEST_F(JobIssuesTest, SerialChecks)
{
    // CheckJobIssueRows returns its finding as a JobIssueRefused, the type that post() throws, so
    // message and row can be read without a try block. SR has no stock yet, so serial X cannot be
    // found.
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "1", "X")}).message,
              QStringLiteral("Item Code SR with Serial No X is not in stock"));
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                        "SERIALNO) values ('SR', 'MAIN', 'A1', 'EA', 1, 'Y')"));
    // The stock row for serial Y was written after the check above had read the database, so the
    // reads are refreshed before the next check looks for it.
    refreshReads();
    const QString once = QStringLiteral("Item Code SR with Serial No Y can be issued only once and with quantity 1");
    const jobs::JobIssueRefused twice =
        jobs::CheckJobIssueRows({issue("T1", "BOLT", "1"), issue("T1", "SR", "1", "Y"), issue("T1", "SR", "1", "Y")});
    EXPECT_EQ(twice.message, once);
    // Rows count from 0. The batch is BOLT, SR, SR, and the refusal falls on the second use of the
    // serial, index 2, not on the first.
    EXPECT_EQ(twice.row, 2);
    // A quantity of 2 breaks the same rule as a repeated serial and gives the same message.
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "2", "Y")}).message, once);
    // A row of -1 means that nothing was refused.
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "1", "Y")}).row, -1);
    // An empty serial has its own message, so it is told apart from a serial that is not in stock.
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "1", "")}).message,
              QStringLiteral("Item Code SR requires a Serial No"));
    // A return needs the serial out of stock; a row of 0 is no issue.
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "-1", "Y")}).message,
              QStringLiteral("Item Code SR with Serial No Y is not in stock"));
    EXPECT_EQ(jobs::CheckJobIssueRows({issue("T1", "SR", "0", "")}).row, -1);
}

// A task-bill task: issues against its requirements, a new requirement for
// a component it lacks, and a refusal when the task has no bill line.
TEST_F(JobIssuesTest, TaskBillIssues)
{
    // The text in TASKTOJOBLINES sets FIX apart from T1 and T2. It marks a task whose issues go
    // against a bill's requirements and not to job lines of their own. FIX has no bill line at
    // first, which is what the refusal below needs.
    rows({QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                         "values ('TB1', 'Fit out', 'EA')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values ('J60', "
                         "'FIX', 30, 'A Single Task Bill is Linked to this Task')")});
    // The inner catch checks the message and throws again, so EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                post({issue("FIX", "BOLT", "4")});
            } catch (const jobs::JobIssueRefused &e) {
                EXPECT_EQ(e.message, QStringLiteral("Task FIX has no Task Bill line to issue against"));
                throw;
            }
        },
        jobs::JobIssueRefused);
    EXPECT_EQ(count("JOBLINEISSUES"), QStringLiteral("0"));
    rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, TASKNAME, LINESTATUS) values (6030, 'J60', 30, 'Task Bill Code', 'TB1', 'EA', 1, "
                         "'FIX', 'Open')"),
          QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, "
                         "COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY, "
                         "HEADERSYSUNIQUEID) values (6031, 'J60', 10, 'FIX', 'Item Code', 'BOLT', 'EA', 4, 4, 0, "
                         "6030)")});
    const jobs::JobIssuePostingResult r = post({issue("FIX", "BOLT", "4"), issue("FIX", "WASHER", "1")});
    // Both rows count as issues, and the one for WASHER also counts as a new requirement.
    EXPECT_EQ(r.issues, 2);
    EXPECT_EQ(r.newRequirements, 1);
    // An issue points two ways: HEADERSYSUNIQUEID holds the requirement (6031) and
    // JOBLINESYSUNIQUEID the bill line above it (6030).
    EXPECT_EQ(first(QStringLiteral("JOBLINESYSUNIQUEID; ISSUESOURCE"),
                    QStringLiteral("from JOBLINEISSUES where HEADERSYSUNIQUEID=6031")),
              QStringLiteral("6030|Issues"));
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from JOBLINEREQUIREMENTS where "
                                   "SYSUNIQUEID=6031")),
              QStringLiteral("4"));
    // The added requirement plans nothing (0 per line, 0 in total) and has 1 issued. Its
    // description is "Washer" as in ITEMMASTER, while the row from issue() brought "WASHER", so
    // the text is the item's and not the row's.
    EXPECT_EQ(first(QStringLiteral("cast(PERLINEQTY as integer); cast(TOTALREQUIREDQTY as integer); cast(TOTALISSUEDQTY as integer); COMPONENTDESCRIPTION; HEADERSYSUNIQUEID"),
                    QStringLiteral("from JOBLINEREQUIREMENTS where COMPONENTCODE='WASHER'")),
              QStringLiteral("0|0|1|Washer|6030"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("16"));
    EXPECT_EQ(onHand("WASHER"), QStringLiteral("49"));
}

// Another workstation holding the job: told after 5 s, nothing written.
TEST_F(JobIssuesTest, AnotherWorkstationHoldsTheJob)
{
    // The lock has to come from a second attachment to the same company database, so that the
    // posting meets it as it would meet another user's.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction hold(&other, db::TransactionParams::write());
    // "with lock" locks the row as it is fetched and keeps it until the transaction ends. The
    // transaction therefore has to stay open across the post() below.
    db::Query lock(&other, QStringLiteral("select ORDERNUMBER from JOBHEADER where ORDERNUMBER='J60' with lock"), &hold);
    lock.execute();
    // The fetch is what takes the lock. Without a row here the job would not be held and the test
    // would prove nothing, so it stops.
    ASSERT_TRUE(lock.next());
    // Closing the query ends the cursor; the lock belongs to the transaction and stays.
    lock.close();
    // The wait has to end in a JobIssueRefused with a text meant for the user. A raw database
    // error would not match this catch and would fail the test.
    try {
        post({issue("T1", "BOLT", "6")});
        ADD_FAILURE() << "posted while the job was held";
    } catch (const jobs::JobIssueRefused &e) {
        EXPECT_EQ(e.message, QStringLiteral("This document is being updated at another workstation, please try again"));
    }
    hold.rollback();
    EXPECT_EQ(count("JOBLINESACTUALS"), QStringLiteral("0"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
}

// As a user: a row typed, posted after the question, the window closed.
TEST_F(JobIssuesTest, TheScreenPostsTypedRows)
{
    // The routine gets the job and its order date, the same two values that post() hands to the
    // batch.
    core::CallOpenRoutine(QStringLiteral("ShowJobOrderIssues"), {QStringLiteral("J60"), QDate(2026, 12, 1)});
    jobs::TfrmJobOrderIssues *s = jobs::jobOrderIssuesScreen();
    ASSERT_NE(s, nullptr);
    // The screen is activated before any typing, and the test stops if that fails, since the cell
    // editing below depends on it.
    ASSERT_TRUE(activate(s));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Job Order Issues"));
    // The task question: the row takes T2.
    pickRowHolding(QStringLiteral("T2"));
    // The answer to the task question was arranged beforehand, because the question comes up while
    // the action is still running and the test could not answer it afterwards.
    s->acAdd->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("TaskName")).asString(), QStringLiteral("T2"));
    ui::TGridDBTableView *v = s->DBViewLines;
    // The record number is kept once, so the code and the quantity are typed into the same row.
    const int r = s->tblIssues_->recNo();
    // Typed in small letters, the code is stored as the master's "NUT". Taking the code also fills
    // in the warehouse, MAIN, which ITEMSITEDEFAULTS holds for NUT at site HQ under the class
    // Jobs.
    typeIntoCell(v, r, columnOf(v, QStringLiteral("LineCode")), QStringLiteral("nut"));
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("LineCode")).asString(), QStringLiteral("NUT"));
    EXPECT_EQ(s->tblIssues_->fieldByName(QStringLiteral("WarehouseCode")).asString(), QStringLiteral("MAIN"));
    typeIntoCell(v, r, columnOf(v, QStringLiteral("IssueQty")), QStringLiteral("2"));
    // The post closes and deletes the screen, which leaves s dangling. QPointer turns null by
    // itself when the widget goes, so it can still be asked afterwards; s must not be used from
    // here on.
    QPointer<QWidget> guard(s);
    s->btnPost->click();
    // Qt holds a deleteLater back until control returns to the event loop. The test has no such
    // loop running, so the pending deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // If the batch was refused, the screen is still there, and the text of the last message tells
    // why.
    EXPECT_TRUE(guard.isNull()) << "the screen stays open: " << lastMessageText().toStdString();
    // The database is checked as well as the screen: 5 - 2 = 3 nuts, and one new NUT line on T2.
    EXPECT_EQ(onHand("NUT"), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES where LINECODE='NUT' and TASKNAME='T2'")),
              QStringLiteral("1"));
}

// "Prefill Issues" as a user answers it: the outstanding BOLT line, no
// labour row; "with zero" lists every non-labour line at 0.
TEST_F(JobIssuesTest, PrefillFromThePlannedLines)
{
    // The line's additional fields come along, cut to the batch's width.
    exec(QStringLiteral("update JOBLINES set ADDITIONALFIELD_1='Deck 3', ADDITIONALFIELD_2=:L where SYSUNIQUEID=6010"),
         {{QStringLiteral("L"), QString(40, QLatin1Char('x'))}});
    // Refreshed before the screen opens, so that the prefill sees the two fields just written.
    refreshReads();
    core::CallOpenRoutine(QStringLiteral("ShowJobOrderIssues"), {QStringLiteral("J60"), QDate(2026, 12, 1)});
    jobs::TfrmJobOrderIssues *s = jobs::jobOrderIssuesScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(activate(s));
    // Arranges what will happen in the next prefill dialog: choose an option by its object name,
    // then press OK. It has to be called before btnPrefill is clicked, because the click does not
    // return until the dialog has closed.
    const auto create = [this](const char *option) {
        whenModal([option](QWidget *modal) {
            auto *d = qobject_cast<jobs::TfrmJobIssuesPrefill *>(modal);
            // An ASSERT inside a lambda leaves just the lambda. Another kind of dialog is reported
            // here, but the test itself goes on.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Prefill Job Issues"));
            // The dialog works for the job the screen is on, so the order number cannot be changed
            // in it.
            EXPECT_FALSE(d->edtOrderNumber->isEnabled());
            if (auto *b = d->findChild<QRadioButton *>(QLatin1String(option)))
                b->click();
            d->btnOK->click();
        });
    };
    create("rbAllLines");
    s->btnPrefill->click();
    // One row: BOLT has 10 - 4 = 6 outstanding. The labour line has 3 outstanding but is left out
    // for its type. The test stops on another count, since row 0 is read next.
    ASSERT_EQ(s->tblIssues_->recordCount(), 1);
    const auto at = [s](const char *f) { return s->tblIssues_->valueAt(0, QLatin1String(f)).toString(); };
    EXPECT_EQ(at("LineCode"), QStringLiteral("BOLT"));
    // Compared as numbers, so the number of decimals in the text does not matter.
    EXPECT_EQ(db::Decimal::parse(at("TotalIssuedQty")).toDouble(), 4);
    EXPECT_EQ(db::Decimal::parse(at("IssueQty")).toDouble(), 6);
    EXPECT_EQ(at("SourcedBy"), QStringLiteral("Internal"));
    // The warehouse and location are BOLT's issue defaults for the job's site.
    EXPECT_EQ(at("WarehouseCode") + QLatin1Char('/') + at("LocationCode"), QStringLiteral("MAIN/A1"));
    EXPECT_EQ(at("ADDITIONALFIELD_1"), QStringLiteral("Deck 3"));
    // The 40 characters written above arrive as 30.
    EXPECT_EQ(at("ADDITIONALFIELD_2"), QString(30, QLatin1Char('x')));

    // Prefilling again asks first; with zero every non-labour line at 0.
    exec(QStringLiteral("update JOBLINES set TOTALISSUEDQTY=10 where SYSUNIQUEID=6010"));
    // With 10 of 10 issued BOLT has nothing outstanding, so it can appear this time just because
    // the zero option lists lines whatever is left on them.
    refreshReads();
    create("rbWithZero");
    s->btnPrefill->click();
    // The question comes up because the batch still holds the row of the first prefill; the test
    // goes on with it answered so that the filling takes place.
    EXPECT_EQ(ui::shownMessages().last().text,
              QStringLiteral("You have existing entries - are you sure you wish to Pre-Fill?"));
    // The new row is added behind the old one and does not replace it: row 0 is the first
    // prefill's, row 1 the new one.
    ASSERT_EQ(s->tblIssues_->recordCount(), 2);
    EXPECT_EQ(s->tblIssues_->valueAt(1, QStringLiteral("LineCode")).toString(), QStringLiteral("BOLT"));
    EXPECT_TRUE(db::Decimal::parse(s->tblIssues_->valueAt(1, QStringLiteral("IssueQty")).toString()).isZero());
}

// A shipped "Job Order" delivery and the line's actuals take its stock once,
// for the larger of the two: the delivery of 6 with 4 issued takes 2, the
// batch's 6 then 4, and each going back gives back what it took.
TEST_F(JobIssuesTest, AJobDeliveryAndTheActualsTakeStockOnce)
{
    rows({QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, DELIVERYCLASS, "
                         "TASKNAME, DELIVERYSTATUS, DELIVERYCUSTOMER) values (8000, 501, 'J60', 'Job Order', 'T1', "
                         "'Planned', 'Harbour Marine')"),
          QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, LINENUMBER, CODETYPE, "
                         "LINECODE, LINEUNIT, REQUIREDQTY, SALESLINESYSID) values (8001, 501, 'J60', 10, 'Item Code', "
                         "'BOLT', 'EA', 10, 6010)"),
          QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, "
                         "PICKEDQTY, PICKWAREHOUSE, PICKLOCATION, SALESLINESYSID, HEADERSYSUNIQUEID) values ('J60', "
                         "501, 'Item Code', 'BOLT', 'EA', 6, 'MAIN', 'A1', 6010, 8001)")});
    // A planned delivery has its 6 picked but takes no stock yet.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=501"));
    // The larger of 6 delivered and 4 issued is 6. The 4 issued count as taken already, so
    // shipping takes 2: 20 - 2 = 18.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("18"));
    // Shipping also ends the pick's allocation; the 6 come back when the delivery is planned again
    // below.
    EXPECT_EQ(value(QStringLiteral("select cast(sum(ALLOCATEDQTY) as integer) from INVENTORY where ITEMCODE='BOLT'")),
              QStringLiteral("0"));

    // The issued total goes from 4 to 10. The delivery covers the first 6, so the batch takes 4 of
    // its own 6: 18 - 4 = 14.
    post({issue("T1", "BOLT", "6")});
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("14"));
    // The 2 taken by the shipment are not a movement of source JOBS, so the batch's -4 stands
    // alone.
    EXPECT_EQ(movements(), QStringLiteral("JOB ISSUE BOLT -4"));
    // Lowered to 1 the line's issued total (5) stays under the delivered 6:
    // all 4 come back; raised to 3 (issued 7) one goes again.
    exec(QStringLiteral("update JOBLINESACTUALS set ACTUALQTY=1 where HEADERSYSUNIQUEID=6010"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("18"));
    exec(QStringLiteral("update JOBLINESACTUALS set ACTUALQTY=3 where HEADERSYSUNIQUEID=6010"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("17"));
    exec(QStringLiteral("update JOBLINESACTUALS set ACTUALQTY=6 where HEADERSYSUNIQUEID=6010"));
    // Raised from 3 to 6, the issued total goes from 7 to 10. All of that lies above the delivered
    // 6, so the full 3 go: 17 - 3 = 14.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("14"));
    exec(QStringLiteral("delete from JOBLINESACTUALS where HEADERSYSUNIQUEID=6010"));
    // Without the actual the total is 4 again, below the delivered 6. The 4 that lay above it come
    // back, while the delivery's 2 stay out.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("18"));
    // Each movement shows the stock that changed hands, not the change in the actual: lowering 6
    // to 1 returns 4, and raising 1 to 3 takes 1.
    EXPECT_EQ(movements(), QStringLiteral("JOB ISSUE BOLT -4,JOB RETURN BOLT 4,JOB ISSUE BOLT -1,JOB ISSUE BOLT -3,"
                                          "JOB RETURN BOLT 4"));

    // The delivery reversed gives back the 2 it took, its allocation again.
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Planned' where DELIVERYNO=501"));
    // With no delivery the larger figure is the 4 issued before, so the stock is back at 20.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
    EXPECT_EQ(value(QStringLiteral("select cast(sum(ALLOCATEDQTY) as integer) from INVENTORY where ITEMCODE='BOLT'")),
              QStringLiteral("6"));

    // Shipped again (2 out) and issued 6 (4 out), the delivery deleted gives
    // back nothing: the actuals' 10 still hold what both took.
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=501"));
    // 20 - 2 for the shipment - 4 for the batch = 14, as before, but this time the delivery is
    // removed while the actuals stay.
    post({issue("T1", "BOLT", "6")});
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("14"));
    exec(QStringLiteral("delete from SALESDELIVERYHEADER where DELIVERYNO=501"));
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("14"));
    // The allocation does not return as it did on going back to Planned, because the pick went
    // with the delivery.
    EXPECT_EQ(value(QStringLiteral("select cast(sum(ALLOCATEDQTY) as integer) from INVENTORY where ITEMCODE='BOLT'")),
              QStringLiteral("0"));
}

// With the receipts rule a row from a purchased line becomes a receipt on
// that order, posted in the batch's transaction: its actual comes from the
// receipt and moves no stock. A receipt that cannot be made takes the
// batch back whole.
TEST_F(JobIssuesTest, PurchasedRowsBecomePostedReceipts)
{
    rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('SUPA')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, EXCHANGERATE, SITENAME) values ('PO100', "
                         "'SUPA', 2, 'HQ')"),
          QStringLiteral("insert into PURCHASELINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                         "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values (7001, 'PO100', 10, 'Item Code', 'BOLT', 'EA', 3, "
                         "25)"),
          QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, HEADERSYSUNIQUEID, SOURCESYSUNIQUEID, "
                         "ALLOCATIONTYPE, ALLOCATIONREFERENCE, ALLOCATIONQTY) values ('PO100', 7001, 6010, 'Job "
                         "Order', 'J60', 3)"),
          QStringLiteral("insert into JOBLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SOURCEDBY, SUPPLIER, "
                         "PURCHASEORDERNUMBER, SOURCEQTY) values (777, 6010, 'Purchasing', 'SUPA', 'PO100', 3)")});
    // The fields below make the row look like one prefilled from source 777. The cost of 12.50 is
    // in company currency, the order's 25 at a rate of 2.
    JobIssueRow row = issue("T1", "BOLT", "3");
    row.SourcedBy = QStringLiteral("Purchasing");
    row.SupplierName = QStringLiteral("SUPA");
    row.PurchaseOrder = QStringLiteral("PO100");
    row.TableName = QStringLiteral("JOBLINESOURCE");
    row.SourceId = 777;
    row.IssueUnitCost = db::Money::parse(QStringLiteral("12.50"));
    // Like post(), with the receipts rule on. Both calls get true, so the targets are resolved
    // under the same rule that the posting follows.
    const auto postWithReceipts = [](const QList<JobIssueRow> &rows) {
        return jobs::PostJobIssueBatch(QStringLiteral("J60"), QDate(2026, 12, 1), false, rows,
                                       jobs::ResolveJobIssueTargets(rows, true), true);
    };

    // An order the row names that has no line for the job: nothing at all.
    JobIssueRow stray = row;
    stray.PurchaseOrder = QStringLiteral("PO999");
    // The NUT row comes first and could be posted by itself, so the checks below show that it too
    // is taken back when the receipt for PO999 cannot be made.
    EXPECT_ANY_THROW(postWithReceipts({issue("T2", "NUT", "1"), stray}));
    EXPECT_EQ(count("JOBLINESACTUALS"), QStringLiteral("0"));
    EXPECT_EQ(count("JOBISSUEPORECEIPTS"), QStringLiteral("0"));
    EXPECT_EQ(count("PURCHASERECEIPTS"), QStringLiteral("0"));
    EXPECT_EQ(onHand("NUT"), QStringLiteral("5"));

    const jobs::JobIssuePostingResult r = postWithReceipts({row});
    // The row is counted as a receipt; its actual is written by the receipt's own posting.
    EXPECT_EQ(r.receipts, 1);
    // The batch's note of the receipt keeps the row's price in company currency and the table that
    // the row came from.
    EXPECT_EQ(first(QStringLiteral("cast(RECEIPTQTY as integer); RECEIPTUNITPRICE; PURCHASEORDERNUMBER; SOURCETABLENAME"),
                    QStringLiteral("from JOBISSUEPORECEIPTS")),
              QStringLiteral("3|12.5000|PO100|JOBLINESOURCE"));
    // The receipt is already posted ("Updated") and is dated today. It does not take the row's
    // issue date of 2026-12-09.
    EXPECT_EQ(first(QStringLiteral("RECEIPTSTATUS; ORDERNUMBER; SUPPLIER; RECEIPTREFERENCE; RECEIPTDATE - CURRENT_DATE"),
                    QStringLiteral("from PURCHASERECEIPTS")),
              QStringLiteral("Updated|PO100|SUPA|Job J60|0"));
    // The order's price: 12.50 in the company's currency at a rate of 2.
    EXPECT_EQ(first(QStringLiteral("cast(RECEIPTQTY as integer); RECEIPTUNITPRICE; LOCALRECEIPTUNITPRICE; "
                                   "PURCHASELINESYSUNIQUEID"),
                    QStringLiteral("from PURCHASERECEIPTLINES")),
              QStringLiteral("3|25.0000|12.5000|7001"));
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALRECEIPTQTY as integer) from PURCHASELINES where SYSUNIQUEID=7001")),
              QStringLiteral("3"));
    // One actual, from "PO Receipt" and not "Issues": the batch must not write one of its own next
    // to the receipt's, or the 3 bolts would count twice.
    EXPECT_EQ(first(QStringLiteral("count(*); list(ISSUESOURCE); cast(sum(ACTUALQTY) as integer); max(ACTUALUNITCOST)"),
                    QStringLiteral("from JOBLINESACTUALS where HEADERSYSUNIQUEID=6010")),
              QStringLiteral("1|PO Receipt|3|12.5000"));
    // 4 issued before + 3 received = 7.
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from JOBLINES where SYSUNIQUEID=6010")),
              QStringLiteral("7"));
    // The row names MAIN and A1, but bolts that came straight from the supplier were not in stock,
    // so the 20 stay.
    EXPECT_EQ(onHand("BOLT"), QStringLiteral("20"));
}

// What was issued is costed by the database as it arrives: the bolt at
// its average cost at the job's site, the labour at its standard cost;
// the lines keep their actual unit and extended costs and the job their
// sum.
TEST_F(JobIssuesTest, IssuesAreCostedAndTheJobKeepsWhatTheyCost)
{
    // The item's average is 9.00 and the one for site HQ 2.50. With COSTBYSITE on, the site's has
    // to win, and the two figures differ so that a wrong choice shows.
    rows({QStringLiteral("update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Average'"),
          QStringLiteral("update ITEMRULES set COSTBYSITE = 1"),
          QStringLiteral("update ITEMMASTER set AVERAGECOST = 9.00 where ITEMCODE = 'BOLT'"),
          QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, AVERAGECOST) values ('BOLT', 'HQ', 2.50)"),
          QStringLiteral("update LABOURMASTER set STANDARDCOST = 40 where LABOURCODE = 'LAB'")});
    JobIssueRow hours = issue("T1", "LAB", "3", "", "Labour Code");
    hours.LineUnit = QStringLiteral("HR");
    hours.WarehouseCode.clear();
    hours.LocationCode.clear();
    const jobs::JobIssuePostingResult r = post({issue("T1", "BOLT", "4"), hours});
    EXPECT_EQ(r.actuals, 2);
    EXPECT_EQ(value(QStringLiteral("select list(LINECODE || ' ' || ACTUALUNITCOST, ', ') from (select * from "
                                   "JOBLINESACTUALS order by LINECODE)")),
              QStringLiteral("BOLT 2.5000, LAB 40.0000"));
    EXPECT_EQ(value(QStringLiteral("select list(LINECODE || ' ' || ACTUALUNITCOST || ' ' || EXTENDEDACTUALCOST, ', ') "
                                   "from (select * from JOBLINES where ORDERNUMBER = 'J60' order by LINENUMBER)")),
              QStringLiteral("BOLT 2.5000 10.00, LAB 40.0000 120.00"));
    // 10.00 + 120.00 = 130.00.
    EXPECT_EQ(value(QStringLiteral("select JOBACTUALCOSTS from JOBHEADER where ORDERNUMBER = 'J60'")),
              QStringLiteral("130.00"));
}

// Each kind of code takes its cost by its own rule: an item in the unit
// it was booked in, labour at its standard cost, a descriptor or a row
// that brings a cost keeps it; a task-bill issue is costed like an actual
// and counts in the job's cost; a line's unit cost is weighted by the
// quantities.
TEST_F(JobIssuesTest, EachCodeTakesItsCostByItsOwnRule)
{
    rows({QStringLiteral("update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Average'"),
          QStringLiteral("update ITEMMASTER set AVERAGECOST = 2.50 where ITEMCODE = 'BOLT'"),
          QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'BOX', 10)"),
          QStringLiteral("update LABOURMASTER set STANDARDCOST = 40 where LABOURCODE = 'LAB'"),
          QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('CALLOUT', 'Active')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, TASKNAME) values (6030, 'J60', 30, 'Descriptor Code', 'CALLOUT', 'EA', 1, 'T1')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, TASKNAME) values (6040, 'J60', 40, 'Task Bill Code', 'TB', 'EA', 1, 'T2')")});
    // Quantities and costs are kept as text, so the database does the converting and the expected
    // values show its four decimals.
    struct Case {
        qint64 id, line;
        const char *type, *code, *unit, *qty, *cost; // cost null: none brought
        const char *expected;
    };
    // BOX costs 10 x 2.50 = 25.00 a box. Row 6103 brings 4.00 and keeps it, although the average
    // is 2.50. The last row is a descriptor that brings no cost, and as there is no rule to derive
    // one it stays null, not 0.
    const Case cases[] = {
        {6101, 6010, "Item Code", "BOLT", "EA", "4", nullptr, "2.5000"},
        {6102, 6010, "Item Code", "BOLT", "BOX", "1", nullptr, "25.0000"},
        {6103, 6010, "Item Code", "BOLT", "EA", "2", "4.00", "4.0000"},
        {6104, 6020, "Labour Code", "LAB", "HR", "3", nullptr, "40.0000"},
        {6105, 6030, "Descriptor Code", "CALLOUT", "EA", "1", "65.00", "65.0000"},
        {6106, 6030, "Descriptor Code", "CALLOUT", "EA", "1", nullptr, "<null>"},
    };
    for (const Case &c : cases) {
        // NOINVENTORYTRANS = 1 keeps the stock out of it, and the rows are costed all the same. An
        // absent cost is bound as a null, as if the sender had none.
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, "
                            "LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALUNITCOST, NOINVENTORYTRANS) values (:ID, :L, "
                            "'J60', :T, :C, :U, :Q, :K, 1)"),
             {{QStringLiteral("ID"), c.id}, {QStringLiteral("L"), c.line}, {QStringLiteral("T"), QLatin1String(c.type)},
              {QStringLiteral("C"), QLatin1String(c.code)}, {QStringLiteral("U"), QLatin1String(c.unit)},
              {QStringLiteral("Q"), QLatin1String(c.qty)},
              {QStringLiteral("K"), c.cost ? QVariant(QLatin1String(c.cost)) : QVariant()}});
        // Read back by its id right after the insert, before any recalculation, so the cost is the
        // one the row got as it arrived.
        EXPECT_EQ(value(QStringLiteral("select ACTUALUNITCOST from JOBLINESACTUALS where SYSUNIQUEID = %1").arg(c.id)),
                  QLatin1String(c.expected))
            << c.type << " " << c.code << " " << c.unit;
    }
    // Two bolts of the task bill, costed as an actual is.
    exec(QStringLiteral("insert into JOBLINEISSUES (SYSUNIQUEID, JOBLINESYSUNIQUEID, ORDERNUMBER, COMPONENTTYPE, "
                        "COMPONENTCODE, COMPONENTUNIT, ISSUEQTY, ISSUEUNITCOST, NOINVENTORYTRANS) values (6201, 6040, "
                        "'J60', 'Item Code', 'BOLT', 'EA', 2, null, 1)"));
    EXPECT_EQ(value(QStringLiteral("select ISSUEUNITCOST from JOBLINEISSUES where SYSUNIQUEID = 6201")),
              QStringLiteral("2.5000"));
    // These rows went in by plain SQL and not through PostJobIssueBatch, so the recalculation of
    // the lines and the job is called here by hand.
    documents::RecalculateJobAfterActuals(QStringLiteral("J60"));
    // The bolts: 4 x 2.50 + 1 box x 25.00 + 2 x 4.00 = 43.00 for 7 booked
    // (in their own units, as the quantities are kept): 6.1429 each; the
    // call-outs 65.00 for 2, one of them without a cost.
    EXPECT_EQ(value(QStringLiteral("select list(LINENUMBER || ' ' || ACTUALUNITCOST || ' ' || EXTENDEDACTUALCOST, ', ') "
                                   "from (select * from JOBLINES where ORDERNUMBER = 'J60' order by LINENUMBER)")),
              QStringLiteral("10 6.1429 43.00, 20 40.0000 120.00, 30 32.5000 65.00, 40 0.0000 5.00"));
    // 43.00 + 120.00 + 65.00 of actuals and 5.00 of the task bill.
    EXPECT_EQ(value(QStringLiteral("select JOBACTUALCOSTS from JOBHEADER where ORDERNUMBER = 'J60'")),
              QStringLiteral("233.00"));
}

// A fresh demonstration company costs its stock at the average the
// opening stock brought (bolts 0.18, nuts 0.04): an assembly order made
// from the kit's bill plans 40 of each for 10 kits, 8.80, and ten bolts
// issued to the refit job cost it 1.80.
TEST(DemoCompanyCosts, AnAssemblyOrderAndAJobsIssuesCarryTheirCosts)
{
    // This test stands outside the fixture and makes its own database, so none of J60's rows are
    // in it.
    const QString path = testsupport::freshCompanyDatabase(QStringLiteral("demo"));
    db::Database d;
    d.setDatabaseName(path);
    d.open();
    db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("seed/outputs.sql")));
    db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/demo.sql")));
    // Each statement runs in a transaction of its own, so it is finished before the next read()
    // starts. Both helpers hold d by reference and must not outlive it.
    const auto write = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    // Uses a read transaction and returns the value as text, so the expectations include the
    // decimals as the database keeps them.
    const auto read = [&d](const QString &sql) {
        QString out;
        db::runInOwnTransaction(
            d, [&](db::Transaction &t) { out = db::variantText(db::selectValue(d, sql, {}, &t)); },
            db::TransactionParams::read());
        return out;
    };
    // The header's id is set by hand because the procedure below needs it to attach the lines it
    // makes.
    write(QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, ITEMCODE, ITEMUNIT, ORDERQTY, "
                         "ASSEMBLYVERSION, SITENAME, SYSUNIQUEID) values ('AO9001', 'Open', current_date, 'BOLTKIT-M8', "
                         "'EA', 10, 'STD', 'Head Office', 990001)"));
    write(QStringLiteral("execute procedure CREATE_ASSEMBLYLINESVERSION('BOLTKIT-M8', 'STD', 10, 990001, 'AO9001')"));
    // 10 kits with 4 of each part make 40: 40 x 0.18 = 7.20 and 40 x 0.04 = 1.60.
    EXPECT_EQ(read(QStringLiteral("select list(LINECODE || ' ' || ORDERUNITCOST || ' ' || EXTENDEDTOTALCOST, ', ') from "
                                  "(select * from ASSEMBLYLINES where ORDERNUMBER = 'AO9001' order by LINENUMBER)")),
              QStringLiteral("BOLT-M8 0.1800 7.20, NUT-M8 0.0400 1.60"));
    // The header's planned cost is the sum of the two lines, 7.20 + 1.60 = 8.80.
    EXPECT_EQ(read(QStringLiteral("select cast(PLANNEDCOSTS as numeric(18,2)) from ASSEMBLYHEADER "
                                  "where ORDERNUMBER = 'AO9001'")),
              QStringLiteral("8.80"));

    // The 0.45 is the selling price. It differs from the average of 0.18, so a cost taken from the
    // wrong column would show.
    write(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, ORDERUNITPRICE, LINESTATUS) values (990010, 'J1004', 30, 'Item Code', 'BOLT-M8', "
                         "'EA', 10, 0.45, 'Open')"));
    // ACTUALUNITCOST is left out, so that the database has to find the cost itself.
    write(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, "
                         "ACTUALUNIT, ACTUALQTY, ACTUALDATE, ACTUALWAREHOUSE, ACTUALLOCATION) values (990011, 990010, "
                         "'J1004', 'Item Code', 'BOLT-M8', 'EA', 10, current_date, 'MAIN', 'A1')"));
    // Plain inserts do not go through the batch, so both procedures are called by hand, the one
    // for the actuals first, before the line and the job are read.
    write(QStringLiteral("execute procedure JOBACTUALS_RECALCULATE('J1004')"));
    write(QStringLiteral("execute procedure JOBVALUES_RECALCULATE('J1004')"));
    EXPECT_EQ(read(QStringLiteral("select ACTUALUNITCOST || ' ' || EXTENDEDACTUALCOST from JOBLINES "
                                  "where SYSUNIQUEID = 990010")),
              QStringLiteral("0.1800 1.80"));
    // The same 1.80 as on the line, so no other line adds to this job's actual cost.
    EXPECT_EQ(read(QStringLiteral("select JOBACTUALCOSTS from JOBHEADER where ORDERNUMBER = 'J1004'")),
              QStringLiteral("1.80"));
    d.close();
}

} // namespace jobissuestest
