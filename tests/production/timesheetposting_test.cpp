// Time sheet posting: labour on job lines, task bills and assembly lines at
// the employee's cost, the notes copied, which lines are taken, the checks
// that stop a posting before it writes, and a posting stopped by a failing
// line that is posted again.
#include "../documents/documentstest.h"

#include "documents/issuetargets.h"
#include "production/timesheetposting.h"

#include <QDate>
#include <QLocale>

namespace timesheetpostingtest {

using production::PostTimesheetBatch;

// Fixture for the posting tests. SetUp() seeds the master data, an open job, a closed job, an
// assembly order and the empty batch 601; a test adds its lines with line(), posts, and compares
// rows flattened into one string by the read helpers below. A changed seed value therefore shows
// up in the expected strings of several tests.
class TimesheetPostingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The seed values are chosen to tell results apart: the sell rate is 85 and the employee's
        // cost 40, so a swapped price is visible. FITTING has ADDLINECODESTYLE 0 and EACHTIME 1,
        // HALFHR and VISIT share a TIMEPERHOUR of 0.5 but differ in ISTIMEUNIT. Order matters: the
        // EMPLOYEELABOURCODES insert selects from LABOURMASTER, so a labour code added after it
        // would have no cost for Alex Field.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Harbour Marine', "
                             "'Harbour Marine')"),
              QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values "
                             "('HOURS', 1, 1) matching (STANDARDUNIT)"),
              QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values "
                             "('HALFHR', 1, 0.5) matching (STANDARDUNIT)"),
              QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) values "
                             "('VISIT', 0, 0.5) matching (STANDARDUNIT)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE, "
                             "ANALYSISGROUP, ADDLINECODESTYLE) values ('FITTING', 'Fitting labour', 'HOURS', 85, "
                             "'LABOUR', 0)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE, "
                             "ADDLINECODESTYLE) values ('EACHTIME', 'Call-out labour', 'HOURS', 85, 1)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('HALFHOURS', 'Labour by the half hour', 'HALFHR')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('VISITS', 'Labour by the visit', 'VISIT')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('Alex Field', "
                             "'Employee')"),
              QStringLiteral("insert into EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) "
                             "select 'Alex Field', LABOURCODE, 40 from LABOURMASTER"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                             "SITENAME) values ('J1001', 'Open', 'Harbour Marine', 'Customer', '2026-12-01', 'HQ')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE) values ('J9', "
                             "'Closed', 'Harbour Marine', 'Customer')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J1001', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                             "('J1001', 'BILL', 20, 'A Single Task Bill is Linked to this Task')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (7020, 'J1001', 20, "
                             "'Task Bill Code', 'SERVICE', 'Pump service', 'EA', 1, 'BILL', 'Open')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, SYSUNIQUEID) values ('AO1001', "
                             "'Open', 7100)"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME, SYSUNIQUEID) values "
                             "('AO1001', 10, 'ASSEMBLE', 7101)")});
        // Batch 601 is the default of line() and batchState(), so most tests need not create one.
        batch(601);
    }

    // UseTimes decides whether copied notes carry the start and end time or the date alone. The
    // status columns are left out of the insert, so their first values come from the database.
    void batch(int BatchNo, int UseTimes = 1)
    {
        exec(QStringLiteral("insert into TIMESHEETS (TIMESHEETBATCHNO, TIMESHEETREFERENCE, ENTRYSTYLE, "
                            "ENTRYSELECTION, USETIMEOFTHEDAY, TIMESHEETBATCHDATE) values (:B, 'Week 50', "
                            "'Employee', 'Alex Field', :T, '2026-12-14')"),
             {{QStringLiteral("B"), BatchNo}, {QStringLiteral("T"), UseTimes}});
    }

    // The defaults make a complete chargeable job line that is due for posting; a test names just
    // the fields it changes. Designated initialisers must follow the declaration order, so moving
    // a field here can break the calls.
    struct Line {
        const char *type = "Job", *order = "J1001", *task = "WORK", *code = "FITTING";
        // Bound as text and converted by the database. It is not worked out from start and end:
        // the defaults agree (08:15 to 17:30 is 9.25 hours), but a test that sets hours alone
        // keeps those times.
        const char *hours = "9.25";
        QTime start = QTime(8, 15), end = QTime(17, 30);
        int interpreted = 0;
        const char *notes = "Fitted the pump";
        // In the tests these lead to three places: LINENOTES of the job line, a row in
        // NOTESHISTORYMASTER, and LINEINVOICENOTES of the job line.
        int copyToLine = 0, copyToHistory = 0, copyToInvoice = 0;
        const char *chargeStyle = "Chargeable";
    };
    // A line of batch 601; its key.
    qlonglong line(const Line &L, int BatchNo = 601)
    {
        // The key is drawn before the insert so that it can be both stored and returned; tests use
        // it to find the line again after posting.
        const qlonglong id =
            committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE")).toLongLong();
        // LINESTATUS and SOURCESYSUNIQUEID are not set here, which is why a line that was not
        // posted reads "- -1" in lineState().
        exec(QStringLiteral("insert into TIMESHEETLINES (SYSUNIQUEID, TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, "
                            "REFERENCENUMBER, EMPLOYEENAME, TASKORSTEPNAME, LABOURCODE, DAYSTARTTIME, DAYENDTIME, "
                            "HOURSWORKED, INTERPRETED, CHARGESTYLE, RECORDEDNOTES, COPYTOLINE, COPYTOHISTORY, "
                            "COPYTOINVOICELINE) values (:ID, :B, '2026-12-14', :TYPE, :ORDER, 'Alex Field', :TASK, "
                            ":CODE, :S, :E, :H, :I, :CS, :N, :CL, :CH, :CI)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("B"), BatchNo},
              {QStringLiteral("TYPE"), QLatin1String(L.type)},
              {QStringLiteral("ORDER"), QLatin1String(L.order)},
              {QStringLiteral("TASK"), QLatin1String(L.task)},
              {QStringLiteral("CODE"), QLatin1String(L.code)},
              {QStringLiteral("S"), L.start},
              {QStringLiteral("E"), L.end},
              {QStringLiteral("H"), QLatin1String(L.hours)},
              {QStringLiteral("I"), L.interpreted},
              {QStringLiteral("CS"), QLatin1String(L.chargeStyle)},
              {QStringLiteral("N"), QLatin1String(L.notes)},
              {QStringLiteral("CL"), L.copyToLine},
              {QStringLiteral("CH"), L.copyToHistory},
              {QStringLiteral("CI"), L.copyToInvoice}});
        return id;
    }
    // A null result, such as list() over no rows, becomes an empty string and so compares equal to
    // QString().
    QString value(const QString &Sql, const QVariantMap &Params = {}) const
    {
        return committed(Sql, Params).toString();
    }
    // The job's labour lines: code, ordered quantity, standard and order
    // unit price, source of the line; in line order.
    QString jobLines() const
    {
        // The inner select does the ordering, since list() has no order of its own. Joining with
        // || gives null as soon as one part is null, and list() skips nulls, so a nullable column
        // needs a coalesce as ANALYSISCODE has, or its line would vanish from the result. The
        // CODETYPE condition keeps the seeded task bill line out.
        return value(QStringLiteral(
            "select list(R, ' / ') from (select LINECODE || ' ' || cast(ORDERQTY as numeric(18,2)) || ' ' || "
            "cast(STANDARDUNITPRICE as numeric(18,2)) || ' ' || cast(ORDERUNITPRICE as numeric(18,2)) || ' ' || "
            "LINESTATUS || ' ' || TASKNAME || ' ' || coalesce(ANALYSISCODE, '-') R from JOBLINES where ORDERNUMBER = "
            "'J1001' and CODETYPE = 'Labour Code' order by LINENUMBER)"));
    }
    // The job's actuals: quantity, unit cost, source, batch, reference,
    // whether the source is the time sheet line and the job line its
    // parent; in key order.
    QString actuals() const
    {
        // The trim is needed because iif over two literals yields a fixed-length text: 'line'
        // would come back padded to the length of 'nosource'. The quantity and cost casts fix two
        // decimals, so 8 reads as 8.00.
        return value(QStringLiteral(
            "select list(R, ' / ') from (select cast(A.ACTUALQTY as numeric(18,2)) || ' ' || "
            "cast(A.ACTUALUNITCOST as numeric(18,2)) || ' ' || A.ISSUESOURCE || ' ' || A.RECEIPTNUMBER || ' ' || "
            "A.RECEIPTDESCRIPTION || ' ' || A.EMPLOYEENAME || ' ' || trim(iif(exists(select 1 from TIMESHEETLINES T where "
            "T.SYSUNIQUEID = A.SOURCESYSUNIQUEID), 'line', 'nosource')) || ' ' || coalesce((select L.LINECODE from "
            "JOBLINES L where L.SYSUNIQUEID = A.HEADERSYSUNIQUEID), 'noline') R from JOBLINESACTUALS A where "
            "A.ORDERNUMBER = 'J1001' order by A.SYSUNIQUEID)"));
    }
    // Three results matter: "- -1" for a line not posted, "Updated 0" for one posted without
    // creating a row to post against, and "Updated" with a key when the posting created that job
    // line, requirement or assembly line.
    QString lineState(qlonglong Line) const
    {
        return value(QStringLiteral("select coalesce(LINESTATUS, '-') || ' ' || coalesce(SOURCESYSUNIQUEID, -1) from "
                                    "TIMESHEETLINES where SYSUNIQUEID = :ID"),
                     {{QStringLiteral("ID"), Line}});
    }
    // A date equal to the database's current date is replaced by 'today' so the expected text
    // stays constant. With a null date the comparison is not true, so the coalesce branch gives
    // '-'.
    QString batchState(int BatchNo = 601) const
    {
        return value(QStringLiteral("select TIMESHEETSTATUS || ' ' || APPROVALSTATUS || ' ' || "
                                    "iif(TIMESHEETDATE = current_date, 'today', coalesce(TIMESHEETDATE, '-')) from "
                                    "TIMESHEETS where TIMESHEETBATCHNO = :B"),
                     {{QStringLiteral("B"), BatchNo}});
    }
    // Counts the whole table, seeded rows included: JOBLINES starts at 1 because of the task bill
    // line. The name is joined into the statement because a table name cannot be a bound
    // parameter.
    int count(const char *Table) const
    {
        return committed(QStringLiteral("select count(*) from ") + QLatin1String(Table)).toInt();
    }
    // Returns the exception's message, or the marker "<posted>" when nothing was thrown, so a
    // posting that wrongly goes through fails the comparison with the expected refusal.
    static QString refusalOf(const std::function<void()> &Post)
    {
        try {
            Post();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<posted>");
    }
};

TEST_F(TimesheetPostingTest, TwoLinesMakeOneLabourLineAndTwoActualsAtTheEmployeesCost)
{
    const qlonglong first = line({});
    // A shift past midnight: the end time is earlier than the start, and the quantity posted is
    // still the recorded 8 hours.
    const qlonglong second = line({.hours = "8", .start = QTime(22, 0), .end = QTime(6, 0)});
    // The second argument turns interpretation on, the third says that approvals are in use.
    PostTimesheetBatch(601, false, false);

    // The second line found the job line that the first had created. Its ordered quantity stays
    // 0.00, as the time is booked in the actuals; the price 85 is the labour code's STDSELLRATE
    // and LABOUR its ANALYSISGROUP.
    EXPECT_EQ(jobLines(), QStringLiteral("FITTING 0.00 85.00 85.00 Open WORK LABOUR"));
    EXPECT_EQ(actuals(), QStringLiteral("9.25 40.00 Timesheet 601 Week 50 Alex Field line FITTING / "
                                        "8.00 40.00 Timesheet 601 Week 50 Alex Field line FITTING"));
    // actuals() shows just that the source is some time sheet line; this checks that each actual
    // points at its own line, in posting order.
    EXPECT_EQ(value(QStringLiteral("select list(SOURCESYSUNIQUEID, ',') from (select SOURCESYSUNIQUEID from "
                                   "JOBLINESACTUALS order by SYSUNIQUEID)")),
              QStringLiteral("%1,%2").arg(first).arg(second));
    const QString madeLine = value(QStringLiteral("select SYSUNIQUEID from JOBLINES where LINECODE = 'FITTING'"));
    EXPECT_EQ(lineState(first), QStringLiteral("Updated ") + madeLine);
    // 0 and not the job line's key, because this line used a job line that already existed.
    EXPECT_EQ(lineState(second), QStringLiteral("Updated 0"));
    // With approvals not in use, posting sets the batch to Approved by itself.
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(TimesheetPostingTest, LabourCodeThatAddsLinesGetsOneLinePerPostedLine)
{
    line({.code = "EACHTIME"});
    line({.code = "EACHTIME", .hours = "8"});
    PostTimesheetBatch(601, false, false);
    // Same code, task and job, yet two job lines, because EACHTIME has ADDLINECODESTYLE 1. The '-'
    // is its empty analysis code, as this labour code is seeded without an ANALYSISGROUP.
    EXPECT_EQ(jobLines(), QStringLiteral("EACHTIME 0.00 85.00 85.00 Open WORK - / EACHTIME 0.00 85.00 85.00 Open WORK -"));
    // Two job lines alone would not prove that the time was spread over them; two distinct parents
    // do.
    EXPECT_EQ(value(QStringLiteral("select count(distinct HEADERSYSUNIQUEID) from JOBLINESACTUALS")), QStringLiteral("2"));
}

TEST_F(TimesheetPostingTest, WithApprovalsInUseOnlyAnApprovedBatchPosts)
{
    exec(QStringLiteral("update LABOURRULES set TIMESHEETAPPROVALS = 1"));
    const qlonglong l = line({});
    EXPECT_EQ(refusalOf([] { PostTimesheetBatch(601, false, true); }),
              QStringLiteral("This batch must be Approved before it can be posted"));
    // The refusal comes before anything is written: the line has neither status nor source.
    EXPECT_EQ(lineState(l), QStringLiteral("- -1"));
    EXPECT_EQ(count("JOBLINESACTUALS"), 0);

    // The database user of the connection is given the right to approve before the batch status is
    // changed. The statement works whether or not that user already has a row.
    exec(QStringLiteral("update or insert into USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, PWORD, "
                        "ALLOWAPPROVALS) values (CURRENT_USER, 'Test', 'Approver', 1, '', 1) matching (USERNAME)"));
    exec(QStringLiteral("update TIMESHEETS set APPROVALSTATUS = 'Approved' where TIMESHEETBATCHNO = 601"));
    PostTimesheetBatch(601, false, true);
    EXPECT_EQ(lineState(l).left(7), QStringLiteral("Updated"));
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(TimesheetPostingTest, HoursBecomeTheLabourUnitsQuantity)
{
    // Hours are divided by TIMEPERHOUR, for a time unit only: 7.5 / 0.5 = 15 half hours and 7.5 /
    // 1 = 7.5 hours. VISIT has 0.5 as well, but with ISTIMEUNIT 0 the hours go through unchanged
    // as 7.5.
    const struct {
        const char *code, *quantity;
    } cases[] = {{"HALFHOURS", "15.00"}, {"VISITS", "7.50"}, {"FITTING", "7.50"}};
    for (const auto &c : cases)
        line({.code = c.code, .hours = "7.5"});
    PostTimesheetBatch(601, false, false);
    // Each code was posted once, so the query by LINECODE finds a single row.
    for (const auto &c : cases)
        EXPECT_EQ(value(QStringLiteral("select cast(ACTUALQTY as numeric(18,2)) from JOBLINESACTUALS where LINECODE = :C"),
                        {{QStringLiteral("C"), QLatin1String(c.code)}}),
                  QLatin1String(c.quantity))
            << c.code;
}

TEST_F(TimesheetPostingTest, TaskBillTaskGetsARequirementAndAnIssueOfItsBillLine)
{
    const qlonglong first = line({.task = "BILL"});
    line({.task = "BILL", .hours = "8"});
    PostTimesheetBatch(601, false, false);
    // Both lines share one requirement. It is created with zero per-line and required quantities,
    // so unplanned labour shows up purely as issued quantity.
    EXPECT_EQ(value(QStringLiteral(
                  "select list(COMPONENTTYPE || ' ' || COMPONENTCODE || ' ' || COMPONENTUNIT || ' ' || "
                  "cast(PERLINEQTY as numeric(18,2)) || ' ' || cast(TOTALREQUIREDQTY as numeric(18,2)) || ' ' || "
                  "cast(TOTALISSUEDQTY as numeric(18,2)) || ' ' || SKIPISSUE || ' ' || HEADERSYSUNIQUEID || ' ' || "
                  "COMPONENTDESCRIPTION || ' ' || ANALYSISGROUP, ' / ') from JOBLINEREQUIREMENTS")),
              // the database keeps the issued total: 9.25 + 8
              QStringLiteral("Labour Code FITTING HOURS 0.00 0.00 17.25 0 7020 Fitting labour LABOUR"));
    const QString requirement = value(QStringLiteral("select SYSUNIQUEID from JOBLINEREQUIREMENTS"));
    EXPECT_EQ(value(QStringLiteral(
                  "select list(cast(ISSUEQTY as numeric(18,2)) || ' ' || cast(ISSUEUNITCOST as numeric(18,2)) || ' ' "
                  "|| ISSUESOURCE || ' ' || RECEIPTNUMBER || ' ' || JOBLINESYSUNIQUEID || ' ' || HEADERSYSUNIQUEID, "
                  "' / ') from (select * from JOBLINEISSUES order by SYSUNIQUEID)")),
              QStringLiteral("9.25 40.00 Timesheet 601 7020 %1 / 8.00 40.00 Timesheet 601 7020 %1").arg(requirement));
    EXPECT_EQ(lineState(first), QStringLiteral("Updated ") + requirement);
    // This path bypasses the job's actuals and labour lines altogether.
    EXPECT_EQ(count("JOBLINESACTUALS"), 0);
    EXPECT_EQ(jobLines(), QString());
}

TEST_F(TimesheetPostingTest, AssemblyLineGetsALabourLineAndItsIssue)
{
    // For an assembly the task field holds the step name, and ASSEMBLE is the seeded step of
    // AO1001.
    const qlonglong first = line({.type = "Assembly", .order = "AO1001", .task = "ASSEMBLE"});
    line({.type = "Assembly", .order = "AO1001", .task = "ASSEMBLE", .hours = "8"});
    PostTimesheetBatch(601, false, false);
    // One line serves both time sheet lines. The leading 10 is its line number; the 10 after
    // ASSEMBLE is the step's sequence, taken from ASSEMBLYSTEPS.
    EXPECT_EQ(value(QStringLiteral("select list(LINENUMBER || ' ' || CODETYPE || ' ' || LINECODE || ' ' || "
                                   "LINEDESCRIPTION || ' ' || LINEUNIT || ' ' || LINESTATUS || ' ' || STEPNAME || ' ' "
                                   "|| STEPSEQUENCE || ' ' || cast(ORDERQTY as numeric(18,2)), ' / ') from "
                                   "ASSEMBLYLINES")),
              QStringLiteral("10 Labour Code FITTING Fitting labour HOURS Open ASSEMBLE 10 0.00"));
    const QString assemblyLine = value(QStringLiteral("select SYSUNIQUEID from ASSEMBLYLINES"));
    EXPECT_EQ(value(QStringLiteral(
                  "select list(cast(ISSUEQTY as numeric(18,2)) || ' ' || cast(ISSUEUNITCOST as numeric(18,2)) || ' ' "
                  "|| ISSUESOURCE || ' ' || RECEIPTNUMBER || ' ' || RECEIPTDESCRIPTION || ' ' || EMPLOYEENAME || ' ' "
                  "|| HEADERSYSUNIQUEID || ' ' || trim(iif(SOURCESYSUNIQUEID is null, 'nosource', 'line')), ' / ') from "
                  "(select * from ASSEMBLYLINEISSUES order by SYSUNIQUEID)")),
              QStringLiteral("9.25 40.00 Timesheet 601 Week 50 Alex Field %1 line / "
                             "8.00 40.00 Timesheet 601 Week 50 Alex Field %1 line")
                  .arg(assemblyLine));
    // The source is the assembly line, as the first time sheet line caused it to be created.
    EXPECT_EQ(lineState(first), QStringLiteral("Updated ") + assemblyLine);
}

TEST_F(TimesheetPostingTest, NotesGoToTheLineInstructionsAndTheJobsHistory)
{
    // All three lines end on the same FITTING job line, so their notes meet there: the first asks
    // for every copy, the second for the line instructions alone.
    line({.copyToLine = 1, .copyToHistory = 1, .copyToInvoice = 1});
    line({.hours = "8", .start = QTime(22, 0), .end = QTime(6, 0), .notes = "Tested", .copyToLine = 1});
    // without notes nothing is copied
    line({.hours = "1", .notes = "", .copyToLine = 1, .copyToHistory = 1});
    PostTimesheetBatch(601, false, false);
    // The expected date follows the run's short date format, falling back to the locale's when
    // that is empty, so the test does not depend on the machine's settings.
    const QString date = QDate(2026, 12, 14).toString(core::run().RunFormatSettings.shortDateFormat.isEmpty()
                                                          ? QLocale().dateFormat(QLocale::ShortFormat)
                                                          : core::run().RunFormatSettings.shortDateFormat);
    // Notes are appended, separated by a carriage return, each with its own date and times in
    // front.
    EXPECT_EQ(value(QStringLiteral("select LINENOTES from JOBLINES where LINECODE = 'FITTING'")),
              QStringLiteral("[%1 08:15-17:30] Fitted the pump\r[%1 22:00-06:00] Tested").arg(date));
    EXPECT_EQ(value(QStringLiteral("select LINEINVOICENOTES from JOBLINES where LINECODE = 'FITTING'")),
              QStringLiteral("[%1 08:15-17:30] Fitted the pump").arg(date));
    // The history row holds the bare note with the work date in its own column. A single row is
    // expected: the second line did not ask for one and the third has no text.
    EXPECT_EQ(value(QStringLiteral("select list(HISTORYNOTETYPE || ' ' || LINKEDTO || ' ' || HISTORYNOTEDATE || ' ' || "
                                   "RECORDEDHISTORYNOTES, ' / ') from NOTESHISTORYMASTER")),
              QStringLiteral("Job J1001 2026-12-14 Fitted the pump"));
}

TEST_F(TimesheetPostingTest, NotesWithoutTimesOfDayHaveTheDateAlone)
{
    // The second argument sets USETIMEOFTHEDAY to 0. The line below still has its start and end
    // times, so it is the batch's setting that keeps them out of the note.
    batch(602, 0);
    line({.code = "EACHTIME", .copyToLine = 1}, 602);
    PostTimesheetBatch(602, false, false);
    const QString date = QDate(2026, 12, 14).toString(core::run().RunFormatSettings.shortDateFormat.isEmpty()
                                                          ? QLocale().dateFormat(QLocale::ShortFormat)
                                                          : core::run().RunFormatSettings.shortDateFormat);
    EXPECT_EQ(value(QStringLiteral("select LINENOTES from JOBLINES where LINECODE = 'EACHTIME'")),
              QStringLiteral("[%1] Fitted the pump").arg(date));
}

TEST_F(TimesheetPostingTest, OnlyDueLinesArePostedYetTheBatchIsUpdated)
{
    // A line is due when it has hours and its INTERPRETED flag agrees with the interpretation
    // argument; the state column is the start of the expected lineState().
    const struct {
        const char *hours;
        int interpreted;
        bool interpretation;
        const char *state;
    } cases[] = {
        {"0", 0, false, "- -1"},        // no hours
        {"7.5", 1, false, "- -1"},      // interpreted, interpretation off
        {"7.5", 0, true, "- -1"},       // recorded, interpretation on
        {"7.5", 1, true, "Updated "},   // interpreted, interpretation on
        {"7.5", 0, false, "Updated "},  // recorded, interpretation off
    };
    // Every case gets a batch of its own, as posting leaves a batch Updated whatever its lines
    // did.
    int batchNo = 610;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.hours) + " " + std::to_string(c.interpreted) + " " + std::to_string(c.interpretation));
        batch(batchNo);
        const qlonglong l = line({.hours = c.hours, .interpreted = c.interpreted}, batchNo);
        PostTimesheetBatch(batchNo, c.interpretation, false);
        // Compared by its start because the source differs: the first case to post creates the
        // FITTING job line and holds its key, the later one reuses it and holds 0.
        EXPECT_TRUE(lineState(l).startsWith(QLatin1String(c.state))) << lineState(l).toStdString();
        EXPECT_EQ(batchState(batchNo), QStringLiteral("Updated Approved today"));
        ++batchNo;
    }
    // Two of the five cases were due, so exactly two actuals exist over the five batches.
    EXPECT_EQ(count("JOBLINESACTUALS"), 2);
}

TEST_F(TimesheetPostingTest, NonChargeLinesPostNothingButAreUpdated)
{
    // ADMIN is no order at all; the closed orders check must pass over such a line instead of
    // reporting it.
    const qlonglong l = line({.type = "Non-Charge", .order = "ADMIN", .task = "", .chargeStyle = "Non-Charge"});
    EXPECT_EQ(production::TimesheetClosedOrdersWarning(601), QString());
    PostTimesheetBatch(601, false, false);
    EXPECT_EQ(lineState(l), QStringLiteral("Updated 0"));
    // The sum stays at the one seeded JOBLINES row, so neither a job line, an actual nor an
    // assembly issue was added.
    EXPECT_EQ(count("JOBLINESACTUALS") + count("JOBLINES") + count("ASSEMBLYLINEISSUES"), 1); // the task bill line
}

TEST_F(TimesheetPostingTest, ChecksBeforePostingNameTheClosedOrdersAndTheTotals)
{
    // J1001 is open and must not be named, J9 is seeded as Closed, and AO9 has no ASSEMBLYHEADER
    // row, which is reported just like a closed order.
    line({});
    line({.order = "J9"});
    line({.type = "Assembly", .order = "AO9", .task = "ASSEMBLE"});
    EXPECT_EQ(production::TimesheetClosedOrdersWarning(601),
              QStringLiteral("The following orders statuses are neither Open or InProgress so posting cannot "
                             "continue\rJob Order: J9\rAssembly Order: AO9\r"));
    // Lines already Updated no longer count, so a closed order behind them does not hold up the
    // rest of the batch.
    exec(QStringLiteral("update TIMESHEETLINES set LINESTATUS = 'Updated' where REFERENCENUMBER <> 'J1001'"));
    EXPECT_EQ(production::TimesheetClosedOrdersWarning(601), QString());

    // interpreted 7.5 + break 0.5 against a total of 8.5
    batch(620);
    line({.hours = "8.5"}, 620);
    // HOURSWORKED of an interpreted line includes its break: 8 stands for 7.5 worked plus 0.5
    // break, which is short of the recorded 8.5.
    exec(QStringLiteral("insert into TIMESHEETLINES (TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, REFERENCENUMBER, "
                        "HOURSWORKED, BREAKHOURS, INTERPRETED) values (620, '2026-12-14', 'Job', 'J1001', 8, 0.5, 1)"));
    EXPECT_EQ(production::TimesheetTotalsRefusal(620, true),
              QStringLiteral("The Interpreted Hours plus Break Hours are required to match the Total Hours for the Batch"));
    // With interpretation off the totals are not compared, so the same batch passes.
    EXPECT_EQ(production::TimesheetTotalsRefusal(620, false), QString());
    // Now 8 worked plus 0.5 break equals the recorded 8.5.
    exec(QStringLiteral("update TIMESHEETLINES set HOURSWORKED = 8.5 where TIMESHEETBATCHNO = 620 and INTERPRETED = 1"));
    EXPECT_EQ(production::TimesheetTotalsRefusal(620, true), QString());
}

TEST_F(TimesheetPostingTest, FailingLineStopsThePostingAndPostingAgainSkipsWhatWasWritten)
{
    const qlonglong first = line({});
    // The copies are asked for so that the test can see whether a failed line leaves notes behind.
    const qlonglong second = line({.hours = "8", .copyToLine = 1, .copyToHistory = 1});
    // the second line's actual fails while TEST_FAULTS has a row
    exec(QStringLiteral("create table TEST_FAULTS (F integer)"));
    exec(QStringLiteral("insert into TEST_FAULTS values (1)"));
    exec(QStringLiteral("create exception TEST_POSTING_FAILED 'Disk full'"));
    // Table and exception have to exist before the trigger that names them. The quantity 8 singles
    // out the second line, and the row in TEST_FAULTS acts as a switch, so the fault can be lifted
    // without dropping the trigger.
    exec(QStringLiteral("create trigger TEST_FAILING_ACTUAL for JOBLINESACTUALS before insert as begin "
                        "if (new.ACTUALQTY = 8 and exists(select 1 from TEST_FAULTS)) then exception "
                        "TEST_POSTING_FAILED; end"));
    const QString failure = refusalOf([] { PostTimesheetBatch(601, false, false); });
    // The database may wrap the exception text in further lines, so the message is searched and
    // not compared whole.
    EXPECT_TRUE(failure.contains(QLatin1String("Disk full"))) << failure.toStdString();
    // What was posted before the failure is kept: the first line stays Updated with its actual,
    // while the failing line leaves no status, actual, history row or line note.
    EXPECT_EQ(lineState(first).left(7), QStringLiteral("Updated"));
    EXPECT_EQ(lineState(second), QStringLiteral("- -1"));
    EXPECT_EQ(actuals(), QStringLiteral("9.25 40.00 Timesheet 601 Week 50 Alex Field line FITTING"));
    EXPECT_EQ(count("NOTESHISTORYMASTER"), 0);
    EXPECT_EQ(value(QStringLiteral("select coalesce(LINENOTES, '-') from JOBLINES where LINECODE = 'FITTING'")),
              QStringLiteral("-"));
    // The batch is not marked Updated until its lines are through, which is what lets it be posted
    // again.
    EXPECT_EQ(batchState(), QStringLiteral("InProgress Waiting Approval -"));

    exec(QStringLiteral("delete from TEST_FAULTS"));
    PostTimesheetBatch(601, false, false);
    // The first line is skipped by its Updated status, so its 9.25 hours are not booked twice; the
    // second line is now added to the same job line.
    EXPECT_EQ(actuals(), QStringLiteral("9.25 40.00 Timesheet 601 Week 50 Alex Field line FITTING / "
                                        "8.00 40.00 Timesheet 601 Week 50 Alex Field line FITTING"));
    EXPECT_EQ(jobLines(), QStringLiteral("FITTING 0.00 85.00 85.00 Open WORK LABOUR"));
    EXPECT_EQ(count("NOTESHISTORYMASTER"), 1);
    EXPECT_EQ(batchState(), QStringLiteral("Updated Approved today"));
}

TEST_F(TimesheetPostingTest, SeveralLabourLinesOfTheCodeAreOfferedAndClosingTheListCancels)
{
    // Two open labour lines with the same code and task leave the posting no single match, so it
    // has to ask.
    rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                         "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (7030, 'J1001', 30, "
                         "'Labour Code', 'FITTING', 'Fitting', 'HOURS', 2, 'WORK', 'Open')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                         "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) values (7040, 'J1001', 40, "
                         "'Labour Code', 'FITTING', 'Fitting', 'HOURS', 2, 'WORK', 'Open')")});
    const qlonglong first = line({});
    const qlonglong second = line({.hours = "8"});
    // the first line's list: line 40; the second line's list is closed
    whenModal([this](QWidget *modal) {
        // A failed ASSERT leaves just this lambda, not the test; the checks after the posting
        // still run.
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        pickedListTitle = lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        // The row is found by its line number in column 2 and focused, since the button takes the
        // focused row.
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            if (view->dataModel()->text(r, 2) == QLatin1String("40"))
                view->setFocusedRow(r);
        // Registered before the click, because accepting this list lets the posting run on to the
        // second line, whose list must find its handler waiting. Closing that window without the
        // button is the cancel.
        whenModal([](QWidget *list) { list->close(); });
        lookup->btnClose->click();
    });
    // Cancelling reaches the caller as an exception, so it stops the posting the way a failing
    // line does.
    EXPECT_EQ(refusalOf([] { PostTimesheetBatch(601, false, false); }), QStringLiteral("Cancelled by user"));
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select the Labour Line to issue time against (9.25 Hours)"));
    EXPECT_EQ(value(QStringLiteral("select list(HEADERSYSUNIQUEID) from JOBLINESACTUALS")), QStringLiteral("7040"));
    // 0 because the picked job line already existed; the posting of this line survives the later
    // cancel.
    EXPECT_EQ(lineState(first), QStringLiteral("Updated 0"));
    EXPECT_EQ(lineState(second), QStringLiteral("- -1"));
    EXPECT_EQ(batchState(), QStringLiteral("InProgress Waiting Approval -"));
}

} // namespace timesheetpostingtest
