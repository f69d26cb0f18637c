// A job's values: the recalculation bracket and its order, the amounts to
// be invoiced, the invoice schedule figures, the deletion of a job's
// invoice and the status and rule tests.
#include "linestest.h"

#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "documents/jobvalues.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

namespace {

using linestest::d;

// Fixture for the job value procedures. A test puts lines on a job with jobLine, hangs actuals on
// the returned id with actual, calls a procedure and reads back what the tables then hold. The
// tests use J1, J2 and J3 without inserting headers for them, so these must be there once the base
// fixture is set up.
class JobValuesTest : public linestest::LinesTest {
protected:
    // A job line on the task with its unit price and extended amounts.
    qint64 jobLine(const QString &order, const QString &task, const char *price, const char *nett, const char *total)
    {
        // The id is drawn before the insert so that it can be returned without reading the row
        // back; actual() needs it to link its rows to the line.
        const qint64 id = core::companyDatabase().genId(QStringLiteral("SYSUNIQUEID"));
        // The line rule works the amounts out: the quantity that makes the
        // nett at the price, the unit tax that makes the total, a cost of 1
        // in all (none for a line of no quantity).
        const db::Decimal unitPrice = db::Decimal::parse(QLatin1String(price));
        const db::Decimal extended = db::Decimal::parse(QLatin1String(nett));
        // The price must not be zero. A nett of 200.00 at 20 gives a quantity of 10; a nett of 0
        // gives 0, which leaves a line that has a price but no planned amounts.
        const db::Decimal qty = extended.dividedBy(unitPrice, 4);
        // A quantity of zero would be divided by here, so such a line gets no tax and its total
        // argument has no effect. Otherwise 240.00 against 200.00 over 10 units makes a unit tax
        // of 4.
        const db::Decimal tax = qty.isZero() ? db::Decimal(0)
                                             : (db::Decimal::parse(QLatin1String(total)) - extended).dividedBy(qty, 10);
        // Ten units cost 0.1 each, which brings the line's cost to 1.00. With four places kept, a
        // quantity such as 3 would give 0.3333 and miss 1.00 slightly, so choose amounts whose
        // quantity divides evenly.
        const db::Decimal cost = qty.isZero() ? db::Decimal(0) : db::Decimal(1).dividedBy(qty, 4);
        // The numbers go into the statement as text and the remaining values are bound, so the
        // price has to be a plain SQL number.
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, LINECODE, ORDERUNITPRICE, "
                            "ORDERQTY, ORDERUNITTAX, ORDERUNITCOST) values (:ID, :O, :T, 'X', %1, %2, %3, %4)")
                 .arg(QString::fromLatin1(price), qty.toString(), tax.toString(), cost.toString()),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), order}, {QStringLiteral("T"), task}});
        return id;
    }
    // Adds an actual to a line. The difference between qty and invoiced is what is left to
    // invoice: 10 and 5 leave 5 units, valued at the price of the line.
    void actual(qint64 line, const QString &order, const char *qty, const char *invoiced, const char *style,
                int approved = 0)
    {
        // The row carries both the line's id and the order number. Nothing here checks that they
        // belong together, so pass the order the line was made with.
        exec(QStringLiteral("insert into JOBLINESACTUALS (HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALQTY, INVOICEDQTY, "
                            "CHARGESTYLE, LINEAPPROVED) values (:L, :O, %1, %2, :S, :A)")
                 .arg(QString::fromLatin1(qty), QString::fromLatin1(invoiced)),
             {{QStringLiteral("L"), line},
              {QStringLiteral("O"), order},
              {QStringLiteral("S"), QString::fromLatin1(style)},
              {QStringLiteral("A"), approved}});
    }
    // Gives the four header amounts as one text joined by bars: planned nett, planned total,
    // planned cost, actual value. One comparison then covers them all, and a failure shows which
    // one moved.
    QString header(const QString &order) const
    {
        return newest(QStringLiteral("JOBHEADER"),
                      QStringLiteral("PLANNEDNETTAMOUNT,PLANNEDTOTALAMOUNT,PLANNEDCOSTAMOUNT,ACTUALVALUEAMOUNT"),
                      QStringLiteral("ORDERNUMBER='%1'").arg(order));
    }
    // Counts the rows of all jobs, so 0 means that no job is left blocked, not just the one under
    // test.
    int blockRows() const { return count(QStringLiteral("BLOCKORDERRECALCULATE"), QStringLiteral("1=1")); }
    // Answers the yes/no questions in turn, recording them.
    void answer(QList<int> answers)
    {
        // The lambda is mutable because it takes answers off its own copy of the list. It also
        // holds this, since it writes to asked, so it must not be called after the fixture is
        // gone.
        ui::setMessageAnswerer([this, answers](const ui::MessageRequest &r) mutable {
            // Recorded before the buttons are looked at, so plain notices land in asked as well as
            // questions.
            asked << r.text;
            // A message without a Yes button gets OK and uses up no answer; the list passed to
            // answer() counts just the yes/no questions.
            if (!(r.buttons & ui::BtnYes))
                return int(ui::mrOk);
            // Once the answers run out the reply is No, so an unexpected extra question does not
            // confirm anything.
            return answers.isEmpty() ? int(ui::mrNo) : answers.takeFirst();
        });
    }
    // Texts in the order they were shown. answer() does not empty the list, so a test that looks
    // at positions clears it first.
    QStringList asked;
};

// Follows one job through the bracket: free, blocked, recalculated by an explicit call, released.
TEST_F(JobValuesTest, TheBracketHoldsTheJobsTotalsUntilItIsRecalculated)
{
    // One unit at 10 with a unit tax of 2 and a unit cost of 1.
    jobLine(QStringLiteral("J1"), QStringLiteral("T-A"), "10", "10.00", "12.00");
    // The last amount stays 0.00 because it comes from actuals and the line has none.
    EXPECT_EQ(header(QStringLiteral("J1")), QStringLiteral("10.00|12.00|1.00|0.00")) << "recalculated at once";

    documents::BlockJobRecalculation(QStringLiteral("J1"));
    jobLine(QStringLiteral("J1"), QStringLiteral("T-B"), "20", "20.00", "24.00");
    EXPECT_EQ(header(QStringLiteral("J1")), QStringLiteral("10.00|12.00|1.00|0.00")) << "held while blocked";
    // The block is still in place here. It holds back the recalculation that an insert sets off,
    // not one asked for by name, so both lines now count: 10 + 20 nett, 12 + 24 total, 1 + 1 cost.
    documents::RecalculateJobValues(QStringLiteral("J1"));
    EXPECT_EQ(header(QStringLiteral("J1")), QStringLiteral("30.00|36.00|2.00|0.00"));
    // The task figures are refreshed by a call of their own and are checked on T-B, the task whose
    // line was added under the block.
    documents::RefreshJobTaskStatistics(QStringLiteral("J1"));
    EXPECT_EQ(newest(QStringLiteral("JOBTASKS"), QStringLiteral("TASKLINECOUNT,TASKNETTAMOUNT,TASKTOTALAMOUNT"),
                     QStringLiteral("ORDERNUMBER='J1' and TASKNAME='T-B'")),
              QStringLiteral("1|20.00|24.00"));
    // Recalculating did not need the block lifted, so the release is a separate step; after it no
    // row may remain.
    documents::UnblockJobRecalculation(QStringLiteral("J1"));
    EXPECT_EQ(blockRows(), 0);
}

TEST_F(JobValuesTest, BlockedJobsAreRecalculatedInFullOrderAndReleased)
{
    // Each step reads what the one before it wrote: the actual quantities,
    // their value at the line's price, the header's sum of those values.
    documents::BlockJobRecalculation(QStringLiteral("J1"));
    // Both jobs are blocked before any line is added; otherwise the inserts would bring the
    // headers up to date and the later call would have nothing to prove.
    documents::BlockJobRecalculation(QStringLiteral("J2"));
    const qint64 a = jobLine(QStringLiteral("J1"), QStringLiteral("T-A"), "20", "200.00", "240.00");
    // Ten done and five invoiced at a price of 20: the actual value is 200.00 and 100.00 is still
    // to be invoiced.
    actual(a, QStringLiteral("J1"), "10", "5", "Chargeable");
    const qint64 b = jobLine(QStringLiteral("J2"), QStringLiteral("T-BILL"), "3", "30.00", "33.00");
    // Two actuals on the same line, so that their sum is tested: 4 + 1 = 5 units at 3 make 15.00.
    actual(b, QStringLiteral("J2"), "4", "0", "Chargeable");
    actual(b, QStringLiteral("J2"), "1", "1", "Chargeable");
    // Lines and actuals are in, yet the header still shows zeros because of the block.
    EXPECT_EQ(header(QStringLiteral("J1")), QStringLiteral("0.00|0.00|0.00|0.00"));

    documents::ProcessBlockedJobRecalculations();
    // The last figure is 10 x 20. It uses the whole actual quantity, whether invoiced or not.
    EXPECT_EQ(header(QStringLiteral("J1")), QStringLiteral("200.00|240.00|1.00|200.00"));
    EXPECT_EQ(header(QStringLiteral("J2")), QStringLiteral("30.00|33.00|1.00|15.00"));
    // The line itself keeps the summed quantities and the value of the rest: (10 - 5) x 20 =
    // 100.00.
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"), QStringLiteral("TOTALACTUALQTY,TOTALINVOICEDQTY,TOBEINVOICEDVALUE"),
                     QStringLiteral("SYSUNIQUEID=%1").arg(a)),
              QStringLiteral("10.0000|5.0000|100.00"));
    EXPECT_EQ(newest(QStringLiteral("JOBTASKS"), QStringLiteral("TASKLINECOUNT,TASKTOTALAMOUNT"),
                     QStringLiteral("ORDERNUMBER='J2' and TASKNAME='T-BILL'")),
              QStringLiteral("1|33.00"));
    // Processing takes the block rows away itself, so no UnblockJobRecalculation call follows it.
    EXPECT_EQ(blockRows(), 0);
}

TEST_F(JobValuesTest, AmountsToBeInvoiced)
{
    // A nett of 0 gives a planned quantity of 0 while the price of 20 stays, so the amounts below
    // can come from the actuals alone.
    const qint64 line = jobLine(QStringLiteral("J1"), QStringLiteral("T-A"), "20", "0", "0");
    // Leaves 5 units at 20 to invoice, which makes the 100.00 expected for the chargeable value.
    actual(line, QStringLiteral("J1"), "10", "5", "Chargeable", 1);
    // Fully invoiced, so the non-charge value is 2 - 2 = 0 units. Had it been mixed into the
    // chargeable sum by its whole quantity, that sum would have been 140.00.
    actual(line, QStringLiteral("J1"), "2", "2", "Non-Charge", 1);
    EXPECT_EQ(documents::GetJobToBeInvoicedValue(QStringLiteral("J1")), d("100.00"));
    EXPECT_EQ(documents::GetJobToBeInvoicedNonChargeValue(QStringLiteral("J1")), d("0.00"));
    // The approved value also covers just the uninvoiced part: 100.00, not the 200.00 of the whole
    // actual.
    EXPECT_EQ(documents::GetJobApprovedValue(QStringLiteral("J1")), d("100.00"));
    EXPECT_EQ(documents::GetJobApprovedNonChargeValue(QStringLiteral("J1")), d("0.00"));
    // J2 has no actuals yet, and the sum over nothing has to come back as zero.
    EXPECT_EQ(documents::GetJobToBeInvoicedValue(QStringLiteral("J2")), d("0"));
    EXPECT_TRUE(documents::JobHasUninvoicedActuals(QStringLiteral("J1")));
    EXPECT_FALSE(documents::JobHasUninvoicedActuals(QStringLiteral("J2")));
    // With invoice approvals on, only approved actuals count.
    const qint64 other = jobLine(QStringLiteral("J2"), QStringLiteral("T-BILL"), "5", "0", "0");
    // Two of three units are open but not approved, so the answer for J2 hangs on the approval
    // rule.
    actual(other, QStringLiteral("J2"), "3", "1", "Chargeable", 0);
    EXPECT_TRUE(documents::JobHasUninvoicedActuals(QStringLiteral("J2")));
    // J1 stays true after this because its open actual was entered as approved.
    exec(QStringLiteral("update JOBRULES set INVOICEAPPROVALS = 1"));
    EXPECT_FALSE(documents::JobHasUninvoicedActuals(QStringLiteral("J2")));
    EXPECT_TRUE(documents::JobHasUninvoicedActuals(QStringLiteral("J1")));
}

TEST_F(JobValuesTest, AmountsToBeInvoicedAreTheExactSums)
{
    // 1.5 x 10.333 = 15.4995, not rounded to cents.
    const qint64 line = jobLine(QStringLiteral("J3"), QStringLiteral("T-A"), "10.333", "0", "0");
    // Nothing is invoiced and the actual is approved, so the to-be-invoiced and the approved value
    // must agree to the last place. Rounded to cents they would be 15.50.
    actual(line, QStringLiteral("J3"), "1.5", "0", "Chargeable", 1);
    actual(line, QStringLiteral("J3"), "0.5", "0", "Non-Charge", 1);
    EXPECT_EQ(documents::GetJobToBeInvoicedValue(QStringLiteral("J3")), d("15.4995"));
    EXPECT_EQ(documents::GetJobApprovedValue(QStringLiteral("J3")), d("15.4995"));
    // 0.5 x 10.333 = 5.1665.
    EXPECT_EQ(documents::GetJobToBeInvoicedNonChargeValue(QStringLiteral("J3")), d("5.1665"));
    EXPECT_EQ(documents::GetJobApprovedNonChargeValue(QStringLiteral("J3")), d("5.1665"));
}

TEST_F(JobValuesTest, ScheduleFiguresCountAnEmptyInvoiceNumberAsUninvoicedOnly)
{
    // A job without schedule rows starts at 1.
    EXPECT_EQ(documents::GetNextInvoiceScheduleSequence(QStringLiteral("J1")), 1);
    // One row with an invoice number, one with null and one with an empty text. The closing
    // bracket of each is replaced so that the order number J1 becomes its last value.
    for (const char *row : {"(10, 'INV1', 300, 50, 40)", "(20, null, 0, 0, 20)", "(30, '', 100, 0, 10)"})
        exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SEQUENCENO, INVOICENUMBER, ACTUALNETTVALUE, "
                            "RETENTIONNETTVALUE, PLANNEDPERCENTAGE, ORDERNUMBER) values %1")
                 .arg(QString::fromLatin1(row).replace(QLatin1String(")"), QLatin1String(", 'J1')"))));
    // One more than the highest number in use, 30 + 1, not the next step of ten.
    EXPECT_EQ(documents::GetNextInvoiceScheduleSequence(QStringLiteral("J1")), 31);
    // 1000 - (300 invoiced + 50 held back on it) - 1000 x (20 + 10) % planned
    EXPECT_EQ(documents::GetJobScheduleRemainingValue(QStringLiteral("J1"), d("1000")), d("350"));
    // (1000 - 350 - 300) / 1000 x 100
    EXPECT_EQ(documents::GetJobScheduleRemainingPercent(QStringLiteral("J1"), d("1000")), d("35"));
    // The inserts named no id, so the rows are found again by their sequence number for the calls
    // that take an id.
    const qint64 empty = committed(QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where SEQUENCENO=30"))
                             .toLongLong();
    const qint64 invoiced = committed(QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where SEQUENCENO=10"))
                                .toLongLong();
    // An empty invoice number is treated like null here: the row is not invoiced, although it has
    // an actual value of 100.
    EXPECT_FALSE(documents::IsScheduleLineInvoiced(empty));
    EXPECT_TRUE(documents::IsScheduleLineInvoiced(invoiced));

    // Ties INV1 to the 40 % row through the schedule id.
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE, "
                        "SCHEDULESYSUNIQUEID) values ('INV1', 'J1', 'Job Orders', %1)")
             .arg(invoiced));
    // Ties a reversal credit to the 10 % row, to show that such a link does not make the row's
    // percentage count as invoiced.
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE, "
                        "SCHEDULESYSUNIQUEID, GROUPINVOICEORIGIN) values ('CR1', 'J1', 'Job Orders', %1, "
                        "'Reversal Credit')")
             .arg(empty));
    // Just the 40 % row counts. The 20 % row has no grouping row and the 10 % row has a reversal
    // credit.
    EXPECT_EQ(documents::GetInvoicedSchedulePercentage(QStringLiteral("J1")), d("40"));
    // Every row counts but reversal rows and credited ones: 40 + 20 + 10.
    EXPECT_NO_THROW(documents::CheckSchedulePlannedPercentage(QStringLiteral("J1"), d("30")));
    // The row being saved counts at its new percentage only: 20 + 10 + 70.
    EXPECT_NO_THROW(documents::CheckSchedulePlannedPercentage(QStringLiteral("J1"), d("70"), invoiced));
    // Written as try and catch because the text of the refusal is checked too. The 70 % already
    // planned and 30.5 make 100.5, while exactly 100 passed above.
    try {
        documents::CheckSchedulePlannedPercentage(QStringLiteral("J1"), d("30.5"));
        ADD_FAILURE() << "more than 100 % was accepted";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Scheduled Invoices must not exceed 100 % of total Job Value"));
    }
}

TEST_F(JobValuesTest, StatusAndRuleTests)
{
    // JQ is a quote that names an invoice style; J1 serves as the open job to compare it with.
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, INVOICESTYLE) "
                        "values ('JQ', 'Quote', 'From Schedule')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('JH', 'OnHold')"));
    // The second argument decides what the number is looked up as. J1 is open with 0 and not with
    // 1, SO1 is open with 1.
    EXPECT_FALSE(documents::IsOrderOpenForCosts(QStringLiteral("JQ"), 0));
    EXPECT_TRUE(documents::IsOrderOpenForCosts(QStringLiteral("J1"), 0));
    EXPECT_TRUE(documents::IsOrderOpenForCosts(QStringLiteral("SO1"), 1));
    EXPECT_FALSE(documents::IsOrderOpenForCosts(QStringLiteral("J1"), 1));
    // The same quote that was refused above is open for costs once this rule is on.
    exec(QStringLiteral("update JOBRULES set ALLOWQUOTECOSTS = 1"));
    EXPECT_TRUE(documents::IsOrderOpenForCosts(QStringLiteral("JQ"), 0));

    EXPECT_TRUE(documents::IsJobClosedOnHoldOrFinished(QStringLiteral("JH")));
    EXPECT_FALSE(documents::IsJobClosedOnHoldOrFinished(QStringLiteral("J1")));
    // A job that does not exist gives false rather than an error.
    EXPECT_FALSE(documents::IsJobClosedOnHoldOrFinished(QStringLiteral("NONE")));
    EXPECT_FALSE(documents::IsJobInvoiceStyleDifferent(QStringLiteral("JQ"), QStringLiteral("From Schedule")));
    EXPECT_TRUE(documents::IsJobInvoiceStyleDifferent(QStringLiteral("JQ"), QStringLiteral("From Actual Entries")));
    // An unknown style is refused by the update itself and arrives as a database error, not as a
    // result of the style test.
    EXPECT_THROW(exec(QStringLiteral("update JOBHEADER set INVOICESTYLE = 'Whenever' where ORDERNUMBER = 'JQ'")),
                 db::DbError);

    // The two methods get different values, so a procedure that read the other's column would give
    // the wrong answer.
    exec(QStringLiteral("update JOBRULES set PLANNEDTASKBILLCOSTMETHOD = 'Calculated', "
                        "PLANNEDKITSETCOSTMETHOD = 'Standard'"));
    EXPECT_TRUE(documents::IsTaskBillCostCalculated());
    EXPECT_FALSE(documents::IsKitsetCostCalculated());
    exec(QStringLiteral("insert into JOBTYPES (ORDERTYPE, STOPINVOICINGRECEIPTSDUE) values ('Install', 1)"));
    // The type was stored as Install and is asked for as install: case does not matter.
    EXPECT_TRUE(documents::GetStopInvoiceIfReceiptsDue(QStringLiteral("install")));

    // The ids 1, 2 and 3 all differ, so a swapped argument shows in the logged row.
    documents::LogJobLineActualMove(QStringLiteral("J1"), QStringLiteral("J2"), 1, 2, 3);
    EXPECT_EQ(newest(QStringLiteral("JOBLINEACTUALMOVE"),
                     QStringLiteral("OLDORDERNUMBER,NEWORDERNUMBER,OLDJOBLINESYSUNIQUEID,NEWJOBLINESYSUNIQUEID,"
                                    "NEWLINEACTUALSYSUNIQUEID"),
                     QStringLiteral("1=1")),
              QStringLiteral("J1|J2|1|2|3"));
}

TEST_F(JobValuesTest, DeletingAJobsInvoice)
{
    // INV1 is printed and must not be deleted. INV2, below, is not printed and is shared by J1 and
    // J2, so one job's part can go while the other's stays.
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, PRINTSTATUS) values ('INV1', 'Printed')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER) values ('INV2')"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE) "
                        "values ('INV2', 'J1', 'Job Orders')"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE) "
                        "values ('INV2', 'J2', 'Job Orders')"));

    answer({ui::mrNo});
    EXPECT_FALSE(documents::DeleteJobOrderInvoice(QStringLiteral("J1"), QStringLiteral("INV2")));
    // The whole list is compared: after a No nothing further may be asked.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you wish to delete invoice: INV2 ?")});

    asked.clear();
    answer({ui::mrYes});
    // The user confirms first and is refused afterwards, so the refusal is the second message.
    EXPECT_FALSE(documents::DeleteJobOrderInvoice(QStringLiteral("J1"), QStringLiteral("INV1")));
    EXPECT_EQ(asked.value(1), QStringLiteral("Sorry - You cannot delete an Invoice  that has been printed"));
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER='INV1'")), 1);

    asked.clear();
    // Yes to deleting, then No to the entire invoice, which leaves just the portion of J1 to
    // remove.
    answer({ui::mrYes, ui::mrNo});
    // Removing one job's portion counts as success, although the invoice itself remains.
    EXPECT_TRUE(documents::DeleteJobOrderInvoice(QStringLiteral("J1"), QStringLiteral("INV2")));
    EXPECT_EQ(asked.value(1), QStringLiteral("Delete entire Invoice? (Yes) or Just this Jobs Portion? (No)"));
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER='INV2'")), 1);
    // The row left belongs to J2, as the next check shows by finding none for J1.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("INVOICENUMBER='INV2'")), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("ORDERNUMBER='J1'")), 0);

    answer({ui::mrYes, ui::mrYes});
    // With Yes to everything the header goes as well.
    EXPECT_TRUE(documents::DeleteJobOrderInvoice(QStringLiteral("J2"), QStringLiteral("INV2")));
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER='INV2'")), 0);
}

TEST_F(JobValuesTest, ProceduresWithNothingToWorkOnWriteNothing)
{
    // Lines no copy made have no source line to take contents from.
    const auto contents = [] {
        return common::ReadFirstRow(QStringLiteral("select count(*) as N from JOBLINEREQUIREMENTS"), {})
            .value(QStringLiteral("N"))
            .toInt();
    };
    // Compared with the count before the call, so rows already in the table do no harm.
    const int before = contents();
    documents::CopyTaskBillContents(QStringLiteral("J1"), QStringLiteral("J2"));
    EXPECT_EQ(contents(), before);
    // An id no job issue sent to purchasing makes no receipt.
    documents::CreateJobPOReceipts(1);
    // Here the count has to be zero outright, so the fixture must start with no purchase receipts.
    EXPECT_EQ(common::ReadFirstRow(QStringLiteral("select count(*) as N from PURCHASERECEIPTS"), {})
                  .value(QStringLiteral("N"))
                  .toInt(),
              0);
    // A source row no purchase allocation names has no purchase price.
    EXPECT_TRUE(documents::GetPurchaseLinePrice(QStringLiteral("PO1"), 1).isZero());
    // A job without lines gives a schedule row no print lines.
    documents::CreateJobInvoiceSchedulePrintLines(QStringLiteral("J1"), 1);
    EXPECT_EQ(common::ReadFirstRow(QStringLiteral("select count(*) as N from JOBINVOICESCHEDPRINTLINES"), {})
                  .value(QStringLiteral("N"))
                  .toInt(),
              0);
}

} // namespace
