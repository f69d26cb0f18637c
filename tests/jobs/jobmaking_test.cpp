// A job made in one call with nobody at a screen, as scripts make them:
// the refusals that come before anything is written, the numbering that
// draws whenever no number is given, the header taken from the customer,
// the standard task with its employee, a template copied whole with its
// recalculation held until the end, a template line the database refuses
// leaving nothing, and InsertJob run by the general script host.
#include "../documents/documentstest.h"
#include "jobpricingrows.h"

#include "jobs/jobservices.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"
#include "scripting/host/dmscripter.h"

namespace {

// Each test starts from the same seeded rows: one job header, M5, no tasks or lines, and the order
// sequence at 499. The literal numbers and row counts below depend on that, so another seeded job
// or another starting value changes expectations in every test.
class JobMakingTest : public documentstest::DocumentsTest {
protected:
    // The base set-up runs first, as the inserts, options and message hook all build on it. The
    // sequence restart makes 500 the first number drawn, which is why the tests expect JB500 or
    // Y500 from their first unnumbered job.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows(jobstest::pumpServicePricing());
        // Harbour Marine is billed through Quay Cafe, and the two have different streets, so a
        // swapped address shows. STRICT must give a purchase order, and M5 already holds its PO-7,
        // which sets up the duplicate refusal. The job types differ in style, numbering, prefix
        // and status, so a result such as M502 with status Planned can be traced to one row here.
        rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                             "values ('TB1', 'Pump service', 'EA')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, TAXGROUP, PRICELEVEL, CREDITTERM, "
                             "SALESPERSON, DELIVERYADDRESS1, DELIVERYCITY, PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX, "
                             "USEBILLCUSTOMER, BILLINGCUSTOMER) values ('Harbour Marine', 'Trade', 'LOCAL', 'TRADE', "
                             "'30 DAYS', 'KIM', '4 Slip Way', 'Portside', 'Ana', '555-1', '555-2', 1, 'Quay Cafe')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, CUSTOMERCITY) "
                             "values ('Quay Cafe', 'Trade', '2 Quay Lane', 'Portside')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, PURCHASEORDERMANDATORY) "
                             "values ('STRICT', 'Trade', 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, ONCREDITSTOP, CREDITSTOPMESSAGE) "
                             "values ('STOPPED', 'Trade', 1, 'Account on stop')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'JB', 'Open')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('MANUAL', 'Customer', 'Manual', 'M', 'Planned')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('HIRE', 'Rental', 'Automatic', 'H', 'Open')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('YARD', 'Company Asset', 'Automatic', 'Y', 'Open')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, ORDERDATE, "
                             "PURCHASEREFERENCE) values ('M5', 'MANUAL', 'Open', 'STRICT', current_date, 'PO-7')"),
              QStringLiteral("alter sequence JOBORDERNO restart with 499")});
        // ZERO differs from the GST expected on the priced template lines, so a line that took
        // this default instead of the pricing's own tax code would be noticed.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        setOption(QStringLiteral("DEFAULTTASKNAME"), QStringLiteral("MAIN"));
        // Every message is answered with its own default button, so a warning cannot leave a test
        // waiting for someone to press a key. Shown messages are still recorded, and the list is
        // emptied here so that nothing from the set-up is counted.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        ui::clearShownMessages();
    }

    // Two tasks: PREP with a task bill of 3 and its line, an employee on it;
    // FIT with a descriptor line of 4 and a catalogue line whose code its
    // catalogue no longer has.
    void addTemplate()
    {
        rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, CONFIGUREDBYTASK) values ('WINCH', 0)"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('PARTS', 7)"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, STDSELLPRICE) values (7, 'C-1', 9)"),
              QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                             "TASKSEQUENCE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                             "TASKESTIMATEDDURATION, DURATIONSCALE) values ('WPREP', 'WINCH', 'PREP', 'Preparation', 10, "
                             "'Multiple Job Lines can be linked to this Task', 'TB1', 'EA', 3, 1.5, 'Hours')"),
              QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                             "TASKSEQUENCE, TASKTOJOBLINES, TASKESTIMATEDDURATION, DURATIONSCALE) values ('WFIT', "
                             "'WINCH', 'FIT', 'Fitting', 20, 'Multiple Job Lines can be linked to this Task', 30, "
                             "'Minutes')"),
              QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                             "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('WINCH', 10, 'Task Bill Code', 'TB1', "
                             "'Pump service', 'EA', 'PREP', 3)"),
              QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                             "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('WINCH', 20, 'Descriptor Code', 'TB1', "
                             "'Pump service', 'EA', 'FIT', 4)"),
              QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                             "LINEUNIT, TASKNAME, TEMPLATEQTY, LINKEDCATALOGUENAME) values ('WINCH', 30, "
                             "'Catalogue Code', 'C-GONE', 'Old part', 'EA', 'FIT', 2, 'PARTS')"),
              QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                             "values ('WINCH', 'PREP', 'Employee', 'BOB')")});
    }

    // Tests name only the fields they care about, and the defaults give an ordinary SERVICE job
    // for Harbour Marine with a blank number. Designated initialisers must follow the order of
    // declaration, so moving a field here can stop the calls below from compiling.
    struct Args {
        QString OrderNo, JobType = QStringLiteral("SERVICE"), Customer = QStringLiteral("Harbour Marine");
        QString CustomerPO, CustomerAsset, Template, Category, EmployeeName;
        bool UseTemplate = false, Quote = false;
    };
    // Passes the fields on by position and fixes the rest. The order date is 2 March 2026 and the
    // required date five days later, 7 March; with the 2.5 Hours, the descriptions and the project
    // name Refit, these are the values the header test spells out again.
    static QString make(const Args &a)
    {
        const QDateTime day(QDate(2026, 3, 2), QTime());
        return jobs::MakeJobOrder(a.OrderNo, a.JobType, a.Customer, day, day.addDays(5), QStringLiteral("Winch"),
                                  QStringLiteral("Noisy"), a.CustomerPO, a.CustomerAsset, a.UseTemplate, a.Template, 2.5,
                                  QStringLiteral("Hours"), QStringLiteral("Refit"), nullptr, a.Quote, a.Category,
                                  a.EmployeeName);
    }

    // In SQL, joining text with || gives null as soon as one part is null. The queries therefore
    // wrap columns that may be null in coalesce, while a column left bare must be filled or the
    // whole comparison fails.
    QString stored(const QString &Sql) const { return committed(Sql).toString(); }
    // A table name cannot be a bound parameter, so it is placed in the statement text; callers
    // pass literal names.
    int rowsOf(const char *Table) const
    {
        return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(Table))).toInt();
    }
    // Every row the job could have left, in all its tables.
    QString jobRowCounts() const
    {
        // The counts come in the order of the list below, separated by spaces. "1 0 0 0 0"
        // therefore means the seeded header M5 and nothing else. A new table that a job writes to
        // must be added here, or rows left in it go unseen.
        QStringList counts;
        for (const char *t : {"JOBHEADER", "JOBTASKS", "JOBLINES", "JOBTASKRESOURCES", "BLOCKORDERRECALCULATE"})
            counts << QString::number(rowsOf(t));
        return counts.join(QLatin1Char(' '));
    }
};

// Each refusal is raised before a write; a Company Asset job needs no
// purchase order even from a customer that must give one; a stopped
// customer is warned of and the job made all the same.
TEST_F(JobMakingTest, TheChecksComeBeforeAnyWrite)
{
    // Two cases give spaces instead of an empty text, so a blank asset or purchase order must
    // count as missing. PO-7 is refused because M5 already uses it for STRICT. The quote case
    // leaves the purchase order out to show that Quote does not waive the rule.
    const struct {
        const char *name;
        Args args;
        QString refusal;
    } cases[] = {
        {"rental, blank asset", {.JobType = QStringLiteral("HIRE"), .CustomerAsset = QStringLiteral("   ")},
         QStringLiteral("You must select an Asset for this Job Type")},
        {"no purchase order", {.Customer = QStringLiteral("STRICT"), .CustomerPO = QStringLiteral("  ")},
         QStringLiteral("Please enter a Purchase Order")},
        {"purchase order used", {.Customer = QStringLiteral("STRICT"), .CustomerPO = QStringLiteral("PO-7")},
         QStringLiteral("Sorry this Purchase Order exists")},
        {"a quote is no exception", {.Customer = QStringLiteral("STRICT"), .Quote = true},
         QStringLiteral("Please enter a Purchase Order")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // ADD_FAILURE records the fault and lets the loop go on to the next case, where FAIL would
        // leave the test. Only RecordRefused is caught, so any other exception also fails the
        // test.
        try {
            make(c.args);
            ADD_FAILURE() << "made";
        } catch (const core::RecordRefused &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        EXPECT_EQ(jobRowCounts(), QStringLiteral("1 0 0 0 0"));
        // A step of 0 reads the sequence without moving it. Sequences stand outside transactions,
        // so a number drawn and then rolled back would still show as 500; reading 499 proves that
        // the refusal came before the numbering as well as before the rows.
        EXPECT_EQ(committed(QStringLiteral("select gen_id(JOBORDERNO, 0) from RDB$DATABASE")).toInt(), 499);
    }

    // The four refusals above used no number, so this job gets 500. It gives no purchase order
    // although STRICT demands one, and passes because YARD has the style Company Asset.
    EXPECT_EQ(make({.JobType = QStringLiteral("YARD"), .Customer = QStringLiteral("STRICT"),
                    .CustomerAsset = QStringLiteral("CRANE 2")}),
              QStringLiteral("Y500"));
    // PO-8 is not yet in use, so the same customer is accepted for an ordinary job. The number
    // goes on from Y500 to JB501: the job types share one sequence and differ only in prefix.
    EXPECT_EQ(make({.Customer = QStringLiteral("STRICT"), .CustomerPO = QStringLiteral("PO-8")}),
              QStringLiteral("JB501"));
    // The next check compares the whole list of messages, so those from earlier calls have to go
    // first.
    ui::clearShownMessages();
    EXPECT_EQ(make({.Customer = QStringLiteral("STOPPED")}), QStringLiteral("JB502"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Warning: Account on stop")});
}

// A blank number is drawn from the type's prefix, over a number typed by
// hand earlier and whatever the type's numbering says; a number given is
// used as it is.
TEST_F(JobMakingTest, ABlankNumberIsAlwaysDrawn)
{
    // The sequence still stands at 499, so the first draw gives 500 and would make JB500, which
    // this row already holds. The job must move on to JB501 instead of failing on the duplicate.
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER) "
                        "values ('JB500', 'SERVICE', 'Open', 'Harbour Marine')"));
    EXPECT_EQ(make({}), QStringLiteral("JB501"));
    // MANUAL has the numbering 'Manual', yet the blank number is still drawn. 500 and 501 have
    // gone, so it becomes M502.
    EXPECT_EQ(make({.JobType = QStringLiteral("MANUAL")}), QStringLiteral("M502"));
    EXPECT_EQ(make({.OrderNo = QStringLiteral("W-77")}), QStringLiteral("W-77"));
    // The status comes from the job type: Open for the two SERVICE jobs and Planned for the MANUAL
    // one. The inner query sorts the rows so that the joined text has a fixed order.
    EXPECT_EQ(stored(QStringLiteral("select list(ORDERNUMBER || ':' || ORDERSTATUS, ' ') from "
                                    "(select ORDERNUMBER, ORDERSTATUS from JOBHEADER where ORDERNUMBER in "
                                    "('JB501', 'M502', 'W-77') order by ORDERNUMBER)")),
              QStringLiteral("JB501:Open M502:Planned W-77:Open"));
}

// Without a template: the header from the arguments and the customer (its
// billing customer's postal address), the one standard task and the
// employee booked on it under the header's identity.
TEST_F(JobMakingTest, WithoutATemplateTheJobHasTheStandardTaskAndItsEmployee)
{
    // Sets nearly every optional field at once. The category of two spaces must be stored as null,
    // and Quote must put the status Quote in place of the type's own Open.
    const QString number = make({.CustomerPO = QStringLiteral("PO-1"), .CustomerAsset = QStringLiteral("WINCH 4"),
                                 .Category = QStringLiteral("  "), .EmployeeName = QStringLiteral("Sam"), .Quote = true});
    // An assertion, not an expectation, because every query after it looks for JB500 and would
    // only add misleading failures.
    ASSERT_EQ(number, QStringLiteral("JB500"));
    // The dates are the fixed ones from make, and 2.500000000000000 is simply 2.5 as the database
    // turns it into text. Every column but the category is left bare, so one missing value would
    // empty the whole line.
    EXPECT_EQ(stored(QStringLiteral(
                  "select ORDERSTATUS || '|' || JOBTYPE || '|' || JOBSTYLE || '|' || CUSTOMER || '|' || ORDERDATE || "
                  "'|' || REQUIREDDATE || '|' || ORDERDESCRIPTION || '|' || ORDERNOTES || '|' || PURCHASEREFERENCE || "
                  "'|' || PROJECTORASSET || '|' || PROJECTNAME || '|' || ESTIMATEDDURATION || '|' || DURATIONSCALE || "
                  "'|' || coalesce(JOBCATEGORY, 'null') from JOBHEADER where ORDERNUMBER = 'JB500'")),
              QStringLiteral("Quote|SERVICE|Customer|Harbour Marine|2026-03-02|2026-03-07|Winch|Noisy|PO-1|WINCH 4|"
                             "Refit|2.500000000000000|Hours|null"));
    // The billing name and street are Quay Cafe's, while the order address, contact and phone
    // numbers are Harbour Marine's delivery details. Tax group, credit term and salesperson also
    // stay with the ordering customer; Quay Cafe has none of them in the seed rows.
    EXPECT_EQ(stored(QStringLiteral(
                  "select BILLINGCUSTOMER || '|' || BILLINGADDRESS1 || '|' || BILLINGCITY || '|' || ORDERADDRESS1 || "
                  "'|' || ORDERCITY || '|' || ORDERCONTACT || '|' || ORDERPHONE || '|' || ORDERFAX || '|' || TAXGROUP "
                  "|| '|' || CREDITTERM || '|' || SALESPERSON from JOBHEADER where ORDERNUMBER = 'JB500'")),
              QStringLiteral("Quay Cafe|2 Quay Lane|Portside|4 Slip Way|Portside|Ana|555-1|555-2|LOCAL|30 DAYS|KIM"));
    // MAIN comes from the DEFAULTTASKNAME option and the duration from the job itself. As list
    // joins all the job's tasks, a second task would lengthen the text, so this also proves that
    // there is exactly one.
    EXPECT_EQ(stored(QStringLiteral("select list(TASKSEQUENCE || '|' || TASKNAME || '|' || TASKDESCRIPTION || '|' || "
                                    "BOOKINGSTATUS || '|' || TASKTOJOBLINES || '|' || TASKBILLQTY || '|' || "
                                    "TASKESTIMATEDDURATION || ' ' || DURATIONSCALE) from JOBTASKS where "
                                    "ORDERNUMBER = 'JB500'")),
              QStringLiteral("10|MAIN|Standard Job Task|Not Booked In|Multiple Job Lines can be linked to this Task|"
                             "1.000000000000000|2.500000000000000 Hours"));
    // HEADERSYSUNIQUEID must hold the identity of the job header here. With a template it holds
    // that of a template task instead, so code reading the column cannot assume one kind of owner.
    EXPECT_EQ(stored(QStringLiteral("select list(R.TASKNAME || '|' || R.RESOURCETYPE || '|' || R.RESOURCENAME || '|' || "
                                    "iif(R.HEADERSYSUNIQUEID = H.SYSUNIQUEID, 'header', 'other')) from "
                                    "JOBTASKRESOURCES R join JOBHEADER H on H.ORDERNUMBER = R.ORDERNUMBER where "
                                    "R.ORDERNUMBER = 'JB500'")),
              QStringLiteral("MAIN|Employee|Sam|header"));
    EXPECT_EQ(rowsOf("JOBLINES"), 0);

    // A customer not on file: no defaults, the billing customer as given,
    // no employee row for a blank name.
    ASSERT_EQ(make({.Customer = QStringLiteral("Walk In"), .Category = QStringLiteral("MARINE"),
                    .EmployeeName = QStringLiteral(" ")}),
              QStringLiteral("JB501"));
    // Walk In has no customer row, so the address and tax group stay null, but the job is still
    // made. MARINE is kept, in contrast with the blank category above.
    EXPECT_EQ(stored(QStringLiteral("select ORDERSTATUS || '|' || BILLINGCUSTOMER || '|' || JOBCATEGORY || '|' || "
                                    "coalesce(BILLINGADDRESS1, 'null') || '|' || coalesce(TAXGROUP, 'null') from "
                                    "JOBHEADER where ORDERNUMBER = 'JB501'")),
              QStringLiteral("Open|Walk In|MARINE|null|null"));
    // Counted for JB501 alone, since Sam's row on JB500 is still in the table.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where ORDERNUMBER = 'JB501'")).toInt(), 0);
}

// A template named is copied whatever UseTemplate says: both tasks, every
// line but the catalogue line its catalogue lost, the template's resource,
// priced for the customer (TRADE: 50 an EA, 15 % tax), no standard task;
// the job's values worked out once, with the block lifted.
TEST_F(JobMakingTest, ATemplateIsCopiedWholeAndRecalculatedOnce)
{
    addTemplate();
    db::Database &session = core::companyDatabase();
    // USER_SESSION values belong to one connection, so the counter has to be read on the
    // connection that made the job. It does not exist before the first run, hence the coalesce to
    // 0, and the test compares a before and an after because earlier work on the connection may
    // have raised it.
    const auto runs = [&session] {
        return db::selectValue(session, QStringLiteral("select coalesce(rdb$get_context('USER_SESSION', "
                                                       "'TVN_JOBVALUES_RUNS'), '0') from RDB$DATABASE"),
                               {}, core::companyReadTransaction())
            .toInt();
    };
    const int before = runs();
    // UseTemplate is left false on purpose; the template's name alone must bring about the copy.
    ASSERT_EQ(make({.Template = QStringLiteral("WINCH"), .EmployeeName = QStringLiteral("Sam")}),
              QStringLiteral("JB500"));
    EXPECT_EQ(runs() - before, 1);
    // PREP carries its own task bill, 3 at 50, and a net amount of 150. FIT has no task bill, so
    // its quantity is 1 and its price 0, and its 200 comes wholly from its descriptor line. Its
    // line count of 1 also shows that the C-GONE line was left out, as it would otherwise be 2.
    EXPECT_EQ(stored(QStringLiteral("select list(TASKSEQUENCE || '|' || TASKNAME || '|' || TASKBILLQTY || '|' || "
                                    "coalesce(TASKBILLUNITPRICE, 0) || '|' || coalesce(TASKBILLTAXCODE, '') || '|' || "
                                    "coalesce(TASKBILLANALYSISGROUP, '') || '|' || TASKLINECOUNT || '|' || "
                                    "TASKNETTAMOUNT, '; ') from (select * from JOBTASKS where ORDERNUMBER = 'JB500' "
                                    "order by TASKSEQUENCE)")),
              QStringLiteral("10|PREP|3.000000000000000|50.0000|GST|LABOUR|1|150.00; "
                             "20|FIT|1.000000000000000|0.0000|||1|200.00"));
    EXPECT_EQ(stored(QStringLiteral("select list(LINENUMBER || '|' || CODETYPE || '|' || TASKNAME || '|' || "
                                    "TASKSEQUENCE || '|' || ORDERQTY || '|' || ORDERUNITPRICE || '|' || "
                                    "EXTENDEDNETTPRICE || '|' || EXTENDEDTAX || '|' || TAXCODE || '|' || LINESTATUS, "
                                    "'; ') from (select * from JOBLINES where ORDERNUMBER = 'JB500' order by "
                                    "LINENUMBER)")),
              QStringLiteral("10|Task Bill Code|PREP|10|3.0000|50.0000|150.00|22.50|GST|Open; "
                             "20|Descriptor Code|FIT|20|4.0000|50.0000|200.00|30.00|GST|Open"));
    // The join goes through TEMPLATETASKS, so BOB appears only if his row points at the template's
    // PREP task, key WPREP, and not at the job header.
    EXPECT_EQ(stored(QStringLiteral("select list(R.TASKNAME || ' ' || R.RESOURCETYPE || ' ' || R.RESOURCENAME || ' ' "
                                    "|| P.TEMPLATEKEY) from JOBTASKRESOURCES R join TEMPLATETASKS P on "
                                    "P.SYSUNIQUEID = R.HEADERSYSUNIQUEID where R.ORDERNUMBER = 'JB500'")),
              QStringLiteral("PREP Employee BOB WPREP"));
    // The totals add up both lines: 150 + 200 = 350.00 net, 22.50 + 30.00 = 52.50 tax, 402.50
    // together. They are right only if the single recalculation ran after the last line was in.
    EXPECT_EQ(stored(QStringLiteral("select ORIGINALORDERAMOUNT || '|' || ORIGINALTAXAMOUNT || '|' || "
                                    "ORIGINALTOTALAMOUNT from JOBHEADER where ORDERNUMBER = 'JB500'")),
              QStringLiteral("350.00|52.50|402.50"));
    // A row left here would mean that the hold placed during the copy had outlived it.
    EXPECT_EQ(rowsOf("BLOCKORDERRECALCULATE"), 0);
    // The quantity is read from the template, not from the job. An unknown task and an unknown
    // template both give 0 and raise nothing, so a caller cannot tell them from a true quantity of
    // 0.
    EXPECT_EQ(jobs::GetTemplateTaskBillQty(QStringLiteral("WINCH"), QStringLiteral("PREP")), 3.0);
    EXPECT_EQ(jobs::GetTemplateTaskBillQty(QStringLiteral("WINCH"), QStringLiteral("PAINT")), 0.0);
    EXPECT_EQ(jobs::GetTemplateTaskBillQty(QStringLiteral("NONE"), QStringLiteral("PREP")), 0.0);

    // A template without tasks gives a job without any.
    exec(QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE) values ('EMPTY')"));
    // An empty template still counts as a template: the standard MAIN task is not put in to fill
    // the gap.
    ASSERT_EQ(make({.Template = QStringLiteral("EMPTY"), .UseTemplate = true}), QStringLiteral("JB501"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where ORDERNUMBER = 'JB501'")).toInt(), 0);
}

// A template line the database refuses leaves no row of the job at all,
// not even the held recalculation; the number drawn stays used.
TEST_F(JobMakingTest, ARefusedTemplateLineLeavesNothing)
{
    addTemplate();
    // The exception has to exist before the trigger that names it can be created.
    exec(QStringLiteral("create exception TEST_LINE_REFUSED 'Template line refused'"));
    exec(QStringLiteral("create trigger TEST_REFUSE_FIT for JOBLINES active before insert position 0 as begin "
                        "if (new.TASKNAME = 'FIT') then exception TEST_LINE_REFUSED; end"));
    // The refusal must reach the caller as a DbError, unlike the RecordRefused of the early
    // checks. The text is searched, not compared whole, because the database may put its own
    // details around the message.
    try {
        make({.Template = QStringLiteral("WINCH")});
        ADD_FAILURE() << "made";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Template line refused"))) << e.what();
    }
    // Only M5 is left: the header, tasks and hold row written for the job must go together with
    // its lines. The sequence is not compared with 499, as a rollback does not give the number
    // back.
    EXPECT_EQ(jobRowCounts(), QStringLiteral("1 0 0 0 0"));
}

// InsertJob through the general host: the job made and its number the
// script's result; a refusal stops the script with its message and makes
// nothing.
TEST_F(JobMakingTest, InsertJobRunsFromAScript)
{
    addTemplate();
    QString result, position;
    // InsertJob takes its arguments in another order than MakeJobOrder: the dates follow the
    // number, and the job type and customer come after them. The script passes False for the
    // template switch but names WINCH, and True to make a quote. On failure the shown messages are
    // printed, since that is where a script's error ends up.
    ASSERT_TRUE(scripting::RunGeneralScript(
        QStringLiteral("T"),
        QStringLiteral("begin\n  API_VARIANT_OUT := InsertJob('', Date, Date + 7, "
                       "'SERVICE', 'Harbour Marine', 'Winch', '', 'PO-2', '', False, 'WINCH', 1.5, 'Hours', "
                       "'Refit', True, 'MARINE');\nend."),
        false, result, position))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The script assigns API_VARIANT_OUT, and the host keeps that value on the shared scripter, so
    // it is read before the second script runs.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("JB500"));
    // The dates follow the script's own Date and Date + 7, so they are compared with today. The 2
    // at the end is the number of copied lines: three in the template, less the one whose
    // catalogue code is gone.
    EXPECT_EQ(stored(QStringLiteral("select ORDERSTATUS || '|' || ORDERDATE || '|' || REQUIREDDATE || '|' || "
                                    "PURCHASEREFERENCE || '|' || PROJECTNAME || '|' || JOBCATEGORY || '|' || "
                                    "(select count(*) from JOBLINES L where L.ORDERNUMBER = H.ORDERNUMBER) from "
                                    "JOBHEADER H where ORDERNUMBER = 'JB500'")),
              QStringLiteral("Quote|") + QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('|')
                  + QDate::currentDate().addDays(7).toString(Qt::ISODate) + QStringLiteral("|PO-2|Refit|MARINE|2"));

    ui::clearShownMessages();
    // HIRE is a Rental type and its asset is only spaces, so the job is refused. The script also
    // leaves out the arguments after 'Hours', which are optional. The refusal does not come out as
    // an exception here: the host returns false and shows the message.
    EXPECT_FALSE(scripting::RunGeneralScript(
        QStringLiteral("T"),
        QStringLiteral("begin\n  InsertJob('', Date, Date, 'HIRE', 'Harbour Marine', 'Crane', '', '', '   ', False, "
                       "'', 1, 'Hours');\nend."),
        false, result, position));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("You must select an Asset for this Job Type")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The two headers are the seeded M5 and the JB500 made by the first script.
    EXPECT_EQ(rowsOf("JOBHEADER"), 2);
}

} // namespace
