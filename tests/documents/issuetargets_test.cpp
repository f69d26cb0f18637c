// The line an issue goes to: one match taken directly, several offered in
// the pick list, none answered by each finder's own value; and the
// companion look-ups.
#include "documentstest.h"

#include "documents/issuetargets.h"
#include "platform/db/values.h"

#include <functional>

namespace {

// Checks how a job, sales or assembly line is found for an issue from its order, task, code and
// type, narrowed where needed by a line number or a unit. The finders answer with the line's
// SYSUNIQUEID; when several lines match they open a modal list, so a test has to arrange the
// answer before it makes the call. The set-up gives BOLT and ROD one line each but NUT and P two,
// which lets the same rows reach both paths. The remaining tests cover counts, direct supply, time
// sheets and history notes, and add the further rows they need.
class IssueTargetsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The ids are fixed here so that a test can name the line it expects: 501 to 503 for job
        // lines, 601 and 602 for sales lines, 701 for the assembly line.
        rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINENUMBER, "
                             "LINEDESCRIPTION) values (501, 'J1', 'Fit', 'Item Code', 'BOLT', 10, 'Bolt')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINENUMBER, "
                             "LINEDESCRIPTION) values (502, 'J1', 'Fit', 'Item Code', 'NUT', 20, 'Nut')"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINENUMBER, "
                             "LINEDESCRIPTION) values (503, 'J1', 'Fit', 'Item Code', 'NUT', 30, 'Nut again')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, LINENUMBER, "
                             "LINEDESCRIPTION) values (601, 'SO1', 'Item Code', 'P', 10, 'Pump')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, LINENUMBER, "
                             "LINEDESCRIPTION) values (602, 'SO1', 'Item Code', 'P', 20, 'Pump spare')"),
              QStringLiteral("insert into ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, STEPNAME, CODETYPE, LINECODE, "
                             "LINENUMBER, LINEUNIT) values (701, 'A1', 'Cut', 'Item Code', 'ROD', 10, 'M')")});
    }
};

// Each finder by its arguments, with what it must answer.
TEST_F(IssueTargetsTest, FindersTakeTheOnlyMatchAndAnswerTheirOwnValueForNone)
{
    using documents::SelectJobLineForIssue;
    // Each call sits in a lambda because the finders take different arguments. The expected number
    // is a line's id or the finder's answer for no match, which is -999 for a job line and 0 for
    // the other finders listed.
    const struct {
        const char *what;
        std::function<double()> find;
        double expected;
    } cases[] = {
        {"one job line", [] { return SelectJobLineForIssue("J1", "Fit", "BOLT", "Item Code", "", ""); }, 501},
        {"a line number among several",
         [] { return SelectJobLineForIssue("J1", "Fit", "NUT", "Item Code", "", "30"); }, 503},
        {"no job line", [] { return SelectJobLineForIssue("J1", "Fit", "WASHER", "Item Code", "", ""); }, -999},
        {"a sales line by number",
         [] { return documents::SelectSalesLineForPicking("SO1", "P", "Item Code", "", "20"); }, 602},
        {"no sales line", [] { return documents::SelectSalesLineForPicking("SO1", "R", "Item Code", "", ""); }, 0},
        {"no labour line", [] { return documents::SelectLabourLineForIssue("J1", "Fit", "WELD", "", ""); }, 0},
        {"no requirement",
         [] { return documents::SelectJobLineRequirementForIssue("J1", "Fit", "BOLT", "Item Code", "", "", 0); }, 0},
        {"an assembly line of the unit",
         [] { return documents::FindAssemblyLineToIssue("A1", "Cut", "ROD", "Item Code", "", "", "M"); }, 701},
        {"no assembly line of another unit",
         [] { return documents::FindAssemblyLineToIssue("A1", "Cut", "ROD", "Item Code", "", "", "EA"); }, 0},
        {"no task bill line", [] { return documents::GetTaskBillJobLineID("J1", "Fit"); }, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.find(), c.expected) << c.what;
        // With one match or none the finder has to answer by itself, so no list may be open
        // afterwards.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
    }
}

TEST_F(IssueTargetsTest, SeveralLinesAreOfferedUnderTheTitleWithItsCaption)
{
    pickRowHolding(QStringLiteral("30"));
    EXPECT_EQ(documents::SelectJobLineForIssue("J1", "Fit", "NUT", "Item Code", "Issue 4", ""), 503);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select the Job Line to issue against for (Issue 4)"));

    pickRowHolding(QStringLiteral("10"));
    EXPECT_EQ(documents::SelectSalesLineForPicking("SO1", "P", "Item Code", "", ""), 601);
    // An empty caption leaves out the brackets as well, not just the text between them.
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select the Sales Line to pick for"));
}

TEST_F(IssueTargetsTest, ClosingTheListWithoutAChoiceCancels)
{
    whenModal([](QWidget *list) { list->close(); });
    // Written as try and catch because the message is checked along with the type of the error.
    try {
        documents::SelectSalesLineForPicking("SO1", "P", "Item Code", "", "");
        FAIL() << "no error";
    } catch (const documents::IssueTargetCancelled &e) {
        EXPECT_STREQ(e.what(), "Cancelled by user");
    }
}

TEST_F(IssueTargetsTest, SingleAnswerLookups)
{
    // Id 0 must be answered without asking the database, which the unchanged statement count
    // proves.
    const quint64 before = executed();
    EXPECT_EQ(documents::GetRequirementIDByHeader(0), 0);
    EXPECT_EQ(executed(), before) << "read the database for id 0";

    rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINENUMBER) "
                         "values (504, 'J1', 'Fit', 'Labour Code', 'WELD', 40)"),
          QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, "
                         "COMPONENTTYPE, COMPONENTCODE) values (801, 501, 'J1', 'Fit', 'Item Code', 'WIRE')"),
          QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, "
                         "COMPONENTTYPE, COMPONENTCODE) values (802, 501, 'J1', 'Fit', 'Item Code', 'WIRE')")});
    EXPECT_TRUE(documents::JobLineMatchExists("J1", "Fit", "NUT", "Item Code", "", "20"));
    // Line number 40 does exist in this job and task, but on the labour line WELD, so the number
    // alone does not make a match.
    EXPECT_FALSE(documents::JobLineMatchExists("J1", "Fit", "NUT", "Item Code", "", "40"));
    EXPECT_EQ(documents::GetRequirementIDByHeader(501) > 0, true);
    EXPECT_EQ(documents::CountTaskRequirementsForComponent("J1", "Fit", "Item Code", "WIRE"), 2);
    EXPECT_EQ(documents::CountRequirementsForComponent("Item Code", "BOLT", 501), 0);
    EXPECT_EQ(documents::CountAssemblyLinesForCode("A1", "Cut", "Item Code", "ROD"), 1);
    EXPECT_TRUE(documents::IsTaskBillOrKitsetJobLine(501) == false);
    QString labour = QStringLiteral("KEPT");
    documents::GetOnlyJobLabourCode("J1", labour);
    EXPECT_EQ(labour, QStringLiteral("WELD"));
    // Set again because the call before overwrote it. A1 has no labour line, and in that case the
    // variable must keep what it held.
    labour = QStringLiteral("KEPT");
    documents::GetOnlyAssemblyLabourCode("A1", labour);
    EXPECT_EQ(labour, QStringLiteral("KEPT"));
}

TEST_F(IssueTargetsTest, DirectSupplyFollowsTheRules)
{
    // The company's one rules row.
    if (committed(QStringLiteral("select count(*) from PURCHASERULES")).toInt() == 0)
        exec(QStringLiteral("insert into PURCHASERULES (SPEEDENTRY) values (0)"));
    // The two rules are set to opposite values, so that reading the assembly rule for a job, or
    // the other way round, would turn the answers below.
    rows({QStringLiteral("update PURCHASERULES set ALLOCATEJOBPURCHASESTOSTOCK = 0, ALLOCATEASSYPURCHASESTOSTOCK = 1"),
          QStringLiteral("insert into JOBLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SOURCEDBY, SUPPLIER, "
                         "PURCHASEORDERNUMBER) values (901, 501, 'Purchasing', 'STEELCO', 'PO7')"),
          QStringLiteral("insert into ASSEMBLYLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SOURCEDBY) "
                         "values (902, 701, 'Purchasing')")});
    EXPECT_TRUE(documents::HasStockAllocatedSupply("JOBLINESOURCE", "Jobs", 501));
    EXPECT_FALSE(documents::HasStockAllocatedSupply("ASSEMBLYLINESOURCE", "Assembly", 701));
    QString supplier, order, source;
    EXPECT_EQ(documents::GetSingleDirectSupplySource("JOBLINESOURCE", supplier, order, source, 501), 1);
    EXPECT_EQ(supplier + QLatin1Char('|') + order + QLatin1Char('|') + source, QStringLiteral("STEELCO|PO7|Purchasing"));
    // A table that holds no supply sources is refused with an error and not answered with false.
    EXPECT_THROW(documents::HasStockAllocatedSupply("SALESLINES", "Jobs", 501), db::UsageError);
}

TEST_F(IssueTargetsTest, TimeSheetLookupsAndHistoryNotes)
{
    // Batch 4 mixes an open and an updated line. Batch 5 has no lines, for which the look-ups give
    // false and an invalid date, not an error.
    rows({QStringLiteral("insert into TIMESHEETLINES (TIMESHEETBATCHNO, LINESTATUS, DATEWORKED) values (4, 'Open', "
                         "'2026-03-02')"),
          QStringLiteral("insert into TIMESHEETLINES (TIMESHEETBATCHNO, LINESTATUS, DATEWORKED) values (4, 'Updated', "
                         "'2026-03-05')")});
    EXPECT_TRUE(documents::TimesheetBatchHasUpdatedLines(4));
    EXPECT_FALSE(documents::TimesheetBatchHasUpdatedLines(5));
    // The later of the batch's two dates, 2 and 5 March, is the one returned.
    EXPECT_EQ(documents::GetTimesheetBatchLastDate(4).date(), QDate(2026, 3, 5));
    EXPECT_FALSE(documents::GetTimesheetBatchLastDate(5).isValid());

    const QDateTime when(QDate(2026, 3, 5), QTime(14, 30));
    // A note of blanks alone counts as no note, so no row is stored for it.
    documents::AddHistoryNote("Job", "J1", "TS4", "Time", "   ", when, when);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from NOTESHISTORYMASTER")).toInt(), 0);
    documents::AddHistoryNote("Job", "J1", "TS4", "Time", "Pump fitted", when, when);
    // One date and time is split over two columns: 14:30 on 5 March comes back as a date and as
    // 14:30:00.0000. The link is the second argument, J1.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select LINKEDTO || '|' || HISTORYNOTEDATE || '|' || HISTORYNOTETIME from NOTESHISTORYMASTER"))),
              QStringLiteral("J1|2026-03-05|14:30:00.0000"));
}

} // namespace
