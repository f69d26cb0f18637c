// Posting a job issue batch: actuals of job lines (the line made when the
// task has none), component issues of task bills and kitsets, the lines a
// posting stops at, the batch made "Updated" only at the end, every job
// held while its lines arrive and recalculated afterwards, and posting
// again after a failure.
#include "../documents/documentstest.h"

#include "jobs/jobissuebatchposting.h"

namespace jobissuebatchpostingtest {

using jobs::PostJobIssueBatchLines;

class JobIssueBatchPostingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Harbour Marine', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', "
                             "'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('SR', 'Sounder', 'EA', 1)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT', 'MAIN', 'A1', 'EA', 50)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "STDSELLPRICE, ANALYSISGROUP) values ('INSTALL', 'Installation', 'HR', 85, 'WORKS')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "STDSELLPRICE) values ('SERVICE', 'Pump service', 'EA', 300)"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                             "SITENAME) values ('J60', 'Open', 'Harbour Marine', 'Customer', '2026-12-01', 'HQ')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                             "SITENAME) values ('J61', 'Open', 'Harbour Marine', 'Customer', '2026-12-01', 'HQ')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J60', 'T1', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J60', 'TB', 20, 'A Single Task Bill is Linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J61', 'T1', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (6010, 'J60', 10, "
                             "'Item Code', 'BOLT', 'Bolt', 'EA', 10, 'T1', 'Open')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (6100, 'J60', 100, "
                             "'Task Bill Code', 'SERVICE', 'Pump service', 'EA', 1, 'TB', 'Open')"),
              QStringLiteral("insert into JOBISSUES (SYSUNIQUEID, ISSUEBATCHNO, ISSUEREFERENCE, ISSUEDATE) values "
                             "(9501, 501, 'Week 50', '2026-12-01')")});
    }

    struct Line {
        const char *order = "J60", *task = "T1", *type = "Descriptor Code", *code = "INSTALL";
        const char *qty = "3", *cost = "12.5";
        int lineNumber = 0;
        qlonglong kitset = 0;
        const char *status = "InProgress";
        const char *serial = "";
    };
    // A line of batch 501 (ordered by job, task and code as the screen
    // lists them); its key.
    qlonglong line(const Line &L)
    {
        const qlonglong id =
            committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE")).toLongLong();
        exec(QStringLiteral("insert into JOBISSUELINES (SYSUNIQUEID, ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, "
                            "LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, ISSUEQTY, ISSUEUNITCOST, "
                            "CHARGESTYLE, WAREHOUSECODE, LOCATIONCODE, SERIALNO, RECORDEDNOTES, LINESTATUS, "
                            "KITSETLINEID) values (:ID, 501, '2026-12-09', :O, :T, :N, :CT, :C, 'EA', :D, :Q, :UC, "
                            "'Chargeable', 'MAIN', 'A1', :S, 'Fitted on site', :ST, :K)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("O"), QLatin1String(L.order)},
              {QStringLiteral("T"), QLatin1String(L.task)},
              {QStringLiteral("N"), L.lineNumber ? QVariant(L.lineNumber) : QVariant()},
              {QStringLiteral("CT"), QLatin1String(L.type)},
              {QStringLiteral("C"), QLatin1String(L.code)},
              {QStringLiteral("D"), QStringLiteral("Issued ") + QLatin1String(L.code)},
              {QStringLiteral("Q"), QLatin1String(L.qty)},
              {QStringLiteral("UC"), QLatin1String(L.cost)},
              {QStringLiteral("S"), *L.serial ? QVariant(QLatin1String(L.serial)) : QVariant()},
              {QStringLiteral("ST"), QLatin1String(L.status)},
              {QStringLiteral("K"), L.kitset ? QVariant(L.kitset) : QVariant()}});
        return id;
    }
    QString value(const QString &Sql, const QVariantMap &Params = {}) const
    {
        return committed(Sql, Params).toString();
    }
    QString lineStatus(qlonglong Line) const
    {
        return value(QStringLiteral("select LINESTATUS from JOBISSUELINES where SYSUNIQUEID = :ID"),
                     {{QStringLiteral("ID"), Line}});
    }
    QString batchState() const
    {
        return value(QStringLiteral("select ISSUESTATUS || ' ' || APPROVALSTATUS || ' ' || iif(ISSUEDATE = "
                                    "current_date, 'today', ISSUEDATE) from JOBISSUES where ISSUEBATCHNO = 501"));
    }
    // The actuals: job, job line, code, quantity, unit cost, source, batch,
    // description; in key order.
    QString actuals() const
    {
        return value(QStringLiteral(
            "select list(R, ' / ') from (select A.ORDERNUMBER || ' ' || A.HEADERSYSUNIQUEID || ' ' || A.LINECODE || ' ' "
            "|| cast(A.ACTUALQTY as numeric(18,2)) || ' ' || coalesce(cast(A.ACTUALUNITCOST as numeric(18,2)), 'null') "
            "|| ' ' || A.ISSUESOURCE || ' ' || A.RECEIPTNUMBER || ' ' || A.RECEIPTDESCRIPTION || ' ' || A.ACTUALDATE "
            "|| ' ' || coalesce(A.ACTUALWAREHOUSE, '-') R from JOBLINESACTUALS A order by A.SYSUNIQUEID)"));
    }
    int count(const char *Table) const
    {
        return committed(QStringLiteral("select count(*) from ") + QLatin1String(Table)).toInt();
    }
    static QString failureOf(const std::function<void()> &Post)
    {
        try {
            Post();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<posted>");
    }
};

TEST_F(JobIssueBatchPostingTest, CodeWithoutAJobLineGetsOnePricedForNothingAndItsActual)
{
    const qlonglong install = line({});
    const qlonglong bolt = line({.type = "Item Code", .code = "BOLT", .qty = "4", .cost = "9.99"});
    PostJobIssueBatchLines(501, false);

    EXPECT_EQ(value(QStringLiteral(
                  "select LINESTATUS || ' ' || LINENUMBER || ' ' || LINEDESCRIPTION || ' ' || LINEUNIT || ' ' || "
                  "cast(ORDERQTY as numeric(18,2)) || ' ' || cast(STANDARDUNITPRICE as numeric(18,2)) || ' ' || "
                  "cast(CUSTOMERUNITPRICE as numeric(18,2)) || ' ' || cast(ORDERUNITPRICE as numeric(18,2)) || ' ' || "
                  "cast(EXTENDEDTOTALPRICE as numeric(18,2)) || ' ' || TASKSEQUENCE || ' ' || LINENOTES from JOBLINES "
                  "where LINECODE = 'INSTALL'")),
              QStringLiteral("Open 110 Issued INSTALL EA 0.00 85.00 85.00 85.00 0.00 10 Fitted on site"));
    const QString made = value(QStringLiteral("select SYSUNIQUEID from JOBLINES where LINECODE = 'INSTALL'"));
    // a descriptor posts its unit cost; an item posts none and the database
    // costs it from stock (nothing for this uncosted item), never at the
    // batch's 9.99; in the batch's order, BOLT before INSTALL
    EXPECT_EQ(actuals(), QStringLiteral("J60 6010 BOLT 4.00 0.00 Issues 501 Issued BOLT 2026-12-09 MAIN / "
                                        "J60 %1 INSTALL 3.00 12.50 Issues 501 Issued INSTALL 2026-12-09 MAIN")
                             .arg(made));
    EXPECT_EQ(lineStatus(install), QStringLiteral("Updated"));
    EXPECT_EQ(lineStatus(bolt), QStringLiteral("Updated"));
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), 0);
}

TEST_F(JobIssueBatchPostingTest, WithApprovalsInUseOnlyAnApprovedBatchPosts)
{
    exec(QStringLiteral("update JOBRULES set JOBISSUEAPPROVALS = 1"));
    const qlonglong l = line({});
    EXPECT_EQ(failureOf([] { PostJobIssueBatchLines(501, true); }),
              QStringLiteral("This batch must be Approved before it can be posted"));
    EXPECT_EQ(lineStatus(l), QStringLiteral("InProgress"));
    EXPECT_EQ(count("JOBLINESACTUALS") + count("BLOCKORDERRECALCULATE"), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES where LINECODE = 'INSTALL'")), QStringLiteral("0"));

    // approved by a user who may approve
    exec(QStringLiteral("update or insert into USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, PWORD, "
                        "ALLOWAPPROVALS) values (CURRENT_USER, 'Test', 'Approver', 1, '', 1) matching (USERNAME)"));
    exec(QStringLiteral("update JOBISSUES set APPROVALSTATUS = 'Approved' where ISSUEBATCHNO = 501"));
    PostJobIssueBatchLines(501, true);
    EXPECT_EQ(lineStatus(l), QStringLiteral("Updated"));
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(JobIssueBatchPostingTest, SeveralMatchingLinesAreOfferedAndClosingTheListStopsThePosting)
{
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (6011, 'J60', 11, "
                        "'Item Code', 'BOLT', 'Bolt', 'EA', 5, 'T1', 'Open')"));
    // listed by job, task and code: INSTALL on J60 comes last
    const qlonglong first = line({.type = "Item Code", .code = "BOLT", .qty = "2"});
    const qlonglong second = line({.type = "Item Code", .code = "BOLT", .qty = "1"});
    const qlonglong third = line({});
    QString title;
    QStringList offered;
    // the first BOLT line's list: the second line offered; the next list is closed
    whenModal([this, &title, &offered](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        title = lookup->windowTitle();
        for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
            offered << lookup->DBView->dataModel()->text(r, 0);
        lookup->DBView->setFocusedRow(1);
        whenModal([](QWidget *list) { list->close(); });
        lookup->btnClose->click();
    });
    EXPECT_EQ(failureOf([] { PostJobIssueBatchLines(501, false); }), QStringLiteral("Cancelled by user"));
    EXPECT_EQ(title, QStringLiteral("Select the Job Line to issue against for (Issued BOLT)"));
    EXPECT_EQ(offered, QStringList({QStringLiteral("6010"), QStringLiteral("6011")}));
    EXPECT_EQ(actuals(), QStringLiteral("J60 6011 BOLT 2.00 0.00 Issues 501 Issued BOLT 2026-12-09 MAIN"));
    EXPECT_EQ(lineStatus(first), QStringLiteral("Updated"));
    EXPECT_EQ(lineStatus(second), QStringLiteral("InProgress"));
    EXPECT_EQ(lineStatus(third), QStringLiteral("InProgress"));
    EXPECT_EQ(batchState(), QStringLiteral("InProgress Waiting Approval 2026-12-01"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), 0);
}

TEST_F(JobIssueBatchPostingTest, TaskBillTaskTakesComponentIssuesAndAnUnplannedComponentsRequirement)
{
    const qlonglong first = line({.task = "TB"});
    line({.task = "TB", .qty = "2"});
    PostJobIssueBatchLines(501, false);
    EXPECT_EQ(value(QStringLiteral(
                  "select list(COMPONENTTYPE || ' ' || COMPONENTCODE || ' ' || COMPONENTUNIT || ' ' || "
                  "COMPONENTDESCRIPTION || ' ' || ANALYSISGROUP || ' ' || cast(PERLINEQTY as numeric(18,2)) || ' ' || "
                  "cast(TOTALREQUIREDQTY as numeric(18,2)) || ' ' || SKIPISSUE || ' ' || HEADERSYSUNIQUEID, ' / ') "
                  "from JOBLINEREQUIREMENTS")),
              QStringLiteral("Descriptor Code INSTALL EA Installation WORKS 0.00 0.00 0 6100"));
    const QString requirement = value(QStringLiteral("select SYSUNIQUEID from JOBLINEREQUIREMENTS"));
    EXPECT_EQ(value(QStringLiteral(
                  "select list(R, ' / ') from (select COMPONENTCODE || ' ' || cast(ISSUEQTY as numeric(18,2)) || ' ' "
                  "|| cast(ISSUEUNITCOST as numeric(18,2)) || ' ' || HEADERSYSUNIQUEID || ' ' || JOBLINESYSUNIQUEID "
                  "|| ' ' || ISSUESOURCE || ' ' || RECEIPTNUMBER || ' ' || ISSUEDATE R from JOBLINEISSUES order by "
                  "SYSUNIQUEID)")),
              QStringLiteral("INSTALL 3.00 12.50 %1 6100 Issues 501 2026-12-09 / "
                             "INSTALL 2.00 12.50 %1 6100 Issues 501 2026-12-09")
                  .arg(requirement));
    EXPECT_EQ(count("JOBLINESACTUALS"), 0);
    EXPECT_EQ(lineStatus(first), QStringLiteral("Updated"));
}

TEST_F(JobIssueBatchPostingTest, KitsetComponentIsIssuedToItsKitsetLine)
{
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (6020, 'J60', 20, "
                        "'Kitset Code', 'SERVICE', 'Pump kit', 'EA', 1, 'T1', 'Open')"));
    exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, ORDERNUMBER, TASKNAME, COMPONENTTYPE, "
                        "COMPONENTCODE, COMPONENTUNIT, PERLINEQTY, TOTALREQUIREDQTY, HEADERSYSUNIQUEID) values "
                        "(6021, 'J60', 'T1', 'Item Code', 'BOLT', 'EA', 4, 4, 6020)"));
    line({.type = "Item Code", .code = "BOLT", .qty = "4", .cost = "9.99", .kitset = 6020});
    PostJobIssueBatchLines(501, false);
    EXPECT_EQ(value(QStringLiteral("select list(HEADERSYSUNIQUEID || ' ' || JOBLINESYSUNIQUEID || ' ' || "
                                   "coalesce(cast(ISSUEUNITCOST as numeric(18,2)), 'null') || ' ' || ISSUEWAREHOUSE "
                                   "|| ' ' || ISSUELOCATION) from JOBLINEISSUES")),
              QStringLiteral("6021 6020 0.00 MAIN A1"));
    EXPECT_EQ(count("JOBLINEREQUIREMENTS"), 1);
    EXPECT_EQ(count("JOBLINESACTUALS"), 0);
}

TEST_F(JobIssueBatchPostingTest, BatchOfPostedLinesWritesNothingAndBecomesUpdated)
{
    line({.status = "Updated"});
    line({.order = "J61", .status = "Updated"});
    PostJobIssueBatchLines(501, false);
    EXPECT_EQ(count("JOBLINESACTUALS") + count("JOBLINEISSUES") + count("JOBLINEREQUIREMENTS"), 0);
    EXPECT_EQ(count("JOBLINES"), 2);
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(JobIssueBatchPostingTest, LineThatFindsNoJobLineStopsThePostingAndStaysToBePosted)
{
    // a task bill code of a task without its bill line: posting never makes one
    const qlonglong posted = line({});
    const qlonglong bill = line({.type = "Task Bill Code", .code = "SERVICE", .qty = "1"});
    const qlonglong later = line({.order = "J61"});
    EXPECT_EQ(failureOf([] { PostJobIssueBatchLines(501, false); }),
              QStringLiteral("No Job Line was found to issue SERVICE to on Job J60, Task T1"));
    EXPECT_EQ(lineStatus(posted), QStringLiteral("Updated"));
    EXPECT_EQ(lineStatus(bill), QStringLiteral("InProgress"));
    EXPECT_EQ(lineStatus(later), QStringLiteral("InProgress"));
    EXPECT_EQ(count("JOBLINESACTUALS"), 1);
    EXPECT_EQ(count("JOBLINES"), 3); // the new INSTALL line, no SERVICE line
    EXPECT_EQ(batchState(), QStringLiteral("InProgress Waiting Approval 2026-12-01"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), 0);
}

TEST_F(JobIssueBatchPostingTest, ComponentOfATaskBillTaskWithoutItsBillLineStopsThePosting)
{
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values ('J61', "
                        "'TB', 20, 'A Single Task Bill is Linked to this Task')"));
    const qlonglong l = line({.order = "J61", .task = "TB"});
    EXPECT_EQ(failureOf([] { PostJobIssueBatchLines(501, false); }),
              QStringLiteral("No Job Line was found to issue INSTALL to on Job J61, Task TB"));
    EXPECT_EQ(lineStatus(l), QStringLiteral("InProgress"));
    EXPECT_EQ(count("JOBLINEISSUES") + count("JOBLINEREQUIREMENTS") + count("BLOCKORDERRECALCULATE"), 0);
}

TEST_F(JobIssueBatchPostingTest, FailingLineIsRolledBackWholeAndPostingAgainSkipsWhatWasWritten)
{
    // the J61 line's actual fails while TEST_FAULTS has a row
    exec(QStringLiteral("create table TEST_FAULTS (F integer)"));
    exec(QStringLiteral("insert into TEST_FAULTS values (1)"));
    exec(QStringLiteral("create exception TEST_POSTING_FAILED 'Disk full'"));
    exec(QStringLiteral("create trigger TEST_FAILING_ACTUAL for JOBLINESACTUALS before insert as begin "
                        "if (new.ORDERNUMBER = 'J61' and exists(select 1 from TEST_FAULTS)) then exception "
                        "TEST_POSTING_FAILED; end"));
    const qlonglong first = line({});
    const qlonglong failing = line({.order = "J61"});
    EXPECT_TRUE(failureOf([] { PostJobIssueBatchLines(501, false); }).contains(QLatin1String("Disk full")));
    EXPECT_EQ(lineStatus(first), QStringLiteral("Updated"));
    EXPECT_EQ(lineStatus(failing), QStringLiteral("InProgress"));
    // the J61 line made for the failing line went with it
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J61'")), QStringLiteral("0"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), 0);

    exec(QStringLiteral("delete from TEST_FAULTS"));
    PostJobIssueBatchLines(501, false);
    EXPECT_EQ(value(QStringLiteral("select list(ORDERNUMBER, ' ') from (select ORDERNUMBER from JOBLINESACTUALS "
                                   "order by SYSUNIQUEID)")),
              QStringLiteral("J60 J61"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES where LINECODE = 'INSTALL'")), QStringLiteral("2"));
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(JobIssueBatchPostingTest, JobsAreHeldWhileTheirLinesArriveAndRecalculatedAfterwards)
{
    // while J61's line is written J60 is already recalculated and released
    exec(QStringLiteral("create table TEST_BLOCKS (ORDERS varchar(100))"));
    exec(QStringLiteral("create trigger TEST_SEEN_BLOCKS for JOBLINESACTUALS before insert as begin insert into "
                        "TEST_BLOCKS select list(ORDERNUMBER) from BLOCKORDERRECALCULATE; end"));
    line({});
    line({.type = "Item Code", .code = "BOLT", .qty = "1"});
    line({.order = "J61"});
    PostJobIssueBatchLines(501, false);
    EXPECT_EQ(value(QStringLiteral("select list(ORDERS, ' / ') from TEST_BLOCKS")), QStringLiteral("J60 / J60 / J61"));
    EXPECT_EQ(count("BLOCKORDERRECALCULATE"), 0);
    // the database's totals follow the actuals once the jobs are released
    EXPECT_EQ(value(QStringLiteral("select cast(TOTALISSUEDQTY as numeric(18,2)) from JOBLINES where SYSUNIQUEID = "
                                   "6010")),
              QStringLiteral("1.00"));
}

TEST_F(JobIssueBatchPostingTest, TrackingTestNamesTheFirstLineMissingItsSerialNumber)
{
    line({.type = "Item Code", .code = "BOLT"});
    // listed after SR: its order's lines come later
    line({.order = "J61", .type = "Item Code", .code = "SR", .qty = "0"});
    const qlonglong serial = line({.type = "Item Code", .code = "SR", .qty = "1"});
    line({.type = "Item Code", .code = "SR", .qty = "1", .status = "Updated"});
    QVariant id;
    EXPECT_EQ(jobs::JobIssueBatchTrackingRefusal(501, id), QStringLiteral("Item Code SR requires a Serial No"));
    EXPECT_EQ(id.toLongLong(), serial);
    exec(QStringLiteral("update JOBISSUELINES set LINESTATUS = 'Updated' where SYSUNIQUEID = :ID"),
         {{QStringLiteral("ID"), serial}});
    // every line of a tracked item is tested, one of quantity 0 too
    EXPECT_EQ(jobs::JobIssueBatchTrackingRefusal(501, id), QStringLiteral("Item Code SR requires a Serial No"));
    EXPECT_NE(id.toLongLong(), serial);
    exec(QStringLiteral("update JOBISSUELINES set SERIALNO = 'S1' where ORDERNUMBER = 'J61'"));
    id = QVariant();
    EXPECT_EQ(jobs::JobIssueBatchTrackingRefusal(501, id), QString());
}

} // namespace jobissuebatchpostingtest
