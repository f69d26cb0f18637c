// A job's values: the percentages "Job Values" derives from the stored
// figures and its projection from a typed completion estimate, the
// progress figures the database keeps as a job is issued to, invoiced and
// credited through the program's own routines, and the screen as a user
// meets it.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "documents/jobvalues.h"
#include "jobs/frminvoiceschedule.h"
#include "jobs/frmjobvalues.h"
#include "jobs/jobinvoicecredits.h"
#include "jobs/jobinvoicewriter.h"
#include "jobs/jobissues.h"
#include "jobs/jobvaluerules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using jobs::DeriveJobValues;
using jobs::JobCompletion;
using jobs::JobDerivedValues;
using jobs::JobValueFigures;

// Figures are parsed from text and never pass through a double, so a half such as 15.625 is exact
// and its rounding can be tested.
db::Decimal dec(const char *text)
{
    return db::Decimal::parse(QLatin1String(text));
}

// Worked on the first case: 100 of 400 cost is 25.00 %, 150 of 500 price is 30.00 %, a margin is
// price less cost over price, (500 - 400) / 500 = 20.00, and the variance is planned less
// projected price over planned, (500 - 550) / 500 = -10.00. A percentage whose divisor is 0 is 0.
TEST(JobValueRules, DerivedValuesRoundHalfAwayFromZeroAndAreZeroWithoutADivisor)
{
    struct Case {
        const char *name;
        // Planned cost comes in twice, from the original order and from the job's plan. Only
        // "halves" gives them different figures, 6.75 and 9.25, and so shows which margin uses
        // which: (8 - 6.75) / 8 = 15.625 and (8 - 9.25) / 8 = -15.625.
        const char *plannedCost, *plannedPrice, *invoicedCost, *invoicedNett, *jobPlannedCost, *projectedCost,
            *projectedPrice;
        // cost % to date, price % to date, planned margin, invoiced margin,
        // planned margin (projected table), projected margin, price variance
        const char *expected[7];
    } cases[] = {
        {"planned, invoiced and projected", "400", "500", "100", "150", "400", "440", "550",
         {"25.00", "30.00", "20.00", "33.33", "20.00", "20.00", "-10.00"}},
        {"no planned price", "400", "0", "0", "0", "400", "0", "0",
         {"0", "0", "0", "0", "0", "0", "0"}},
        {"nothing at all", "0", "0", "0", "0", "0", "0", "0", {"0", "0", "0", "0", "0", "0", "0"}},
        // 15.625 and -15.625 go away from zero; a cost above the price is a
        // negative margin
        {"halves", "6.75", "8", "1.25", "8", "9.25", "1.25", "8",
         {"18.52", "100.00", "15.63", "84.38", "-15.63", "84.38", "0.00"}},
        {"invoiced bolts", "1.80", "3.80", "0.72", "1.52", "1.80", "1.80", "3.80",
         {"40.00", "40.00", "52.63", "52.63", "52.63", "52.63", "0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const JobDerivedValues v = DeriveJobValues({.OriginalOrderCost = dec(c.plannedCost),
                                                    .OriginalOrderAmount = dec(c.plannedPrice),
                                                    .InvoicedCost = dec(c.invoicedCost),
                                                    .InvoicedNettAmount = dec(c.invoicedNett),
                                                    .JobPlannedCosts = dec(c.jobPlannedCost),
                                                    .JobProjectedCosts = dec(c.projectedCost),
                                                    .JobProjectedPrice = dec(c.projectedPrice)});
        // The order here has to match that of the expected values, since the two are compared by
        // index. The failure message gives the index.
        const db::Decimal got[7] = {v.CostVariancePercent,         v.PriceVariancePercent,
                                    v.PlannedMarginPercent,        v.PlannedMarginPercentInv,
                                    v.PlannedMarginPercentProjected, v.PlannedMarginPercentProjInv,
                                    v.PriceVariancePercentProjected};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], dec(c.expected[i])) << "value " << i << ": " << got[i].toString().toStdString();
    }
}

// The variance is calculated less estimated, the projection is the actual x 100 / the estimate,
// and the last figure is how far the projection lies over the plan, in percent. An estimate or a
// plan of 0 gives 0 where it would be the divisor.
TEST(JobValueRules, AnEstimateProjectsTheActualToCompletion)
{
    struct Case {
        const char *name, *calculated, *estimated, *actual, *planned;
        const char *variance, *projected, *overPlanned;
    } cases[] = {
        {"half done by the estimate", "60", "50", "300", "500", "10.00", "600", "20.00"},
        {"an estimate of 0", "60", "0", "300", "500", "60.00", "0", "-100.00"},
        {"no plan", "0", "50", "300", "0", "-50.00", "600", "0"},
        {"nothing calculated yet still has a variance", "0", "40", "0", "500", "-40.00", "0", "-100.00"},
        {"440 against 400", "55", "50", "220", "400", "5.00", "440", "10.00"},
        // the projection to 10 decimals, the percentage over plan to 2
        {"thirds", "30", "30", "100", "200", "0.00", "333.3333333333", "66.67"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the four inputs are set; ApplyJobEstimatedCompletion() fills the other three in
        // place. For "440 against 400" that is 55 - 50 = 5, 220 x 100 / 50 = 440 and 40 / 400 = 10
        // %.
        JobCompletion j{.Calculated = dec(c.calculated), .Estimated = dec(c.estimated), .Actual = dec(c.actual),
                        .Planned = dec(c.planned)};
        jobs::ApplyJobEstimatedCompletion(j);
        EXPECT_EQ(j.Variance, dec(c.variance)) << j.Variance.toString().toStdString();
        EXPECT_EQ(j.Projected, dec(c.projected)) << j.Projected.toString().toStdString();
        EXPECT_EQ(j.ProjectedOverPlanned, dec(c.overPlanned)) << j.ProjectedOverPlanned.toString().toStdString();
    }

    // The override off: the estimate and the projection are the system's.
    JobCompletion j{.Calculated = dec("60"), .Estimated = dec("50"), .Variance = dec("10"), .Actual = dec("300"),
                    .Planned = dec("500"), .Projected = dec("600"), .ProjectedOverPlanned = dec("20")};
    // The figures set above are those of the first case with its estimate of 50, so each of the
    // four results has to change: the estimate from 50 to the calculated 60, the projection from
    // 600 back to the plan of 500.
    jobs::ClearJobCompletionOverride(j);
    EXPECT_EQ(j.Estimated, dec("60"));
    EXPECT_EQ(j.Variance, dec("0"));
    EXPECT_EQ(j.Projected, dec("500"));
    EXPECT_EQ(j.ProjectedOverPlanned, dec("0"));
}

// A job planned with 10 BOLT-M8 at 0.18 and 6 hours of INSTALL labour,
// on the template company.
class JobValuesTest : public documentstest::DocumentsTest {
protected:
    // Lays down the master data but no job; each test adds its own with job() and line().
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobValuesScreen();
        // The units are written with "update or insert" because the company may already hold them,
        // and a plain insert would then fail on a duplicate. MIN has 60 to the hour, which is what
        // turns 90 minutes into 1.5 hours further down. The 20 bolts in stock cover the 4 that are
        // issued.
        rows({QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT) values ('HR', 1) "
                             "matching (STANDARDUNIT)"),
              QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) "
                             "values ('MIN', 1, 60) matching (STANDARDUNIT)"),
              QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT) values ('EA') matching (STANDARDUNIT)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERADDRESS1) values "
                             "('Harbour Marine', 'Harbour Marine', '14 Wharf Road')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Average'"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, AVERAGECOST) values "
                             "('BOLT-M8', 'Steel bolt M8', 'EA', 0.18)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT-M8', 'MAIN', 'A1', 'EA', 20)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STANDARDCOST) "
                             "values ('INSTALL', 'Installation', 'HR', 40)"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (JOBINVOICENUMBERING, INVOICEAPPROVALS) "
                             "values ('Automatic', 1)"),
              QStringLiteral("alter sequence SALESINVOICENO restart with 7000")});
    }

    void TearDown() override
    {
        // A test may have set an answerer that holds a reference to its own local list, so it is
        // replaced before that could be called again. The one put back gives each question its
        // default answer.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Adds a job header and its one task, WORK. It has to run before line(), whose rows name the
    // job and by default that task. The defaults give an open customer job invoiced from its
    // actual entries.
    void job(const char *number, const char *style = "From Actual Entries", const char *status = "Open",
             const char *jobStyle = "Customer")
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, "
                            "BILLINGADDRESS1, ORDERADDRESS1, JOBSTYLE, INVOICESTYLE, ORDERDESCRIPTION, ORDERDATE, "
                            "SITENAME, INVOICEEXCHANGERATE, TAXGROUP, CREDITTERM) values (:N, 'SERVICE', :S, "
                            "'Harbour Marine', 'Harbour Marine', 'PO Box 9', '14 Wharf Road', :J, :Y, "
                            "'Winch overhaul', '2026-12-01', 'HQ', 1, 'LOCAL', '30 Days')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("J"), QLatin1String(jobStyle)}, {QStringLiteral("Y"), QLatin1String(style)}});
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                            "(:N, 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
             {{QStringLiteral("N"), QLatin1String(number)}});
        refreshReads();
    }

    void line(const char *order, int number, const char *type, const char *code, const char *unit, const char *qty,
              const char *cost, const char *price, const char *task = "WORK")
    {
        // The code also serves as the line's description, and the unit tax is worked out at the 15
        // % of GST15: a price of 0.38 gives 0.057. The cast gives the parameter a numeric type for
        // the multiplication, since the price is passed as text.
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITCOST, ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, "
                            "CUSTOMERCODE, LINESTATUS) values (:O, :L, :T, :Y, :C, :C, :U, :Q, :K, :P, 'GST15', "
                            "cast(:P as numeric(18,4)) * 0.15, 'Harbour Marine', 'Open')"),
             {{QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("L"), number},
              {QStringLiteral("T"), QLatin1String(task)}, {QStringLiteral("Y"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("U"), QLatin1String(unit)},
              {QStringLiteral("Q"), QLatin1String(qty)}, {QStringLiteral("K"), QLatin1String(cost)},
              {QStringLiteral("P"), QLatin1String(price)}});
        refreshReads();
    }

    // J1001 as planned: the bolts at their average cost, the labour at none.
    void boltsAndLabour()
    {
        job("J1001");
        line("J1001", 10, "Labour Code", "INSTALL", "HR", "6", "0", "0");
        // 10 x 0.18 makes the whole planned cost, 1.80; the 6 hours above add time to the plan but
        // no cost.
        line("J1001", 20, "Item Code", "BOLT-M8", "EA", "10", "0.18", "0.38");
    }

    // Builds a row in memory only; nothing is stored until postIssues(). No cost is set, so the
    // cost found on the posted actual has to come from the program.
    static jobs::JobIssueRow issue(const char *type, const char *code, const char *unit, const char *qty)
    {
        jobs::JobIssueRow r;
        r.OrderNumber = QStringLiteral("J1001");
        r.DateIssued = QDateTime(QDate(2026, 12, 9), QTime(10, 30));
        r.TaskName = QStringLiteral("WORK");
        r.CodeType = QLatin1String(type);
        r.LineCode = QLatin1String(code);
        r.LineUnit = QLatin1String(unit);
        r.LineDescription = QLatin1String(code);
        r.IssueQty = dec(qty);
        r.ChargeStyle = QStringLiteral("Chargeable");
        // Bolts are taken from stock, so their row names the warehouse and location that SetUp()
        // filled. Labour has no stock place and leaves both empty.
        if (r.CodeType == QLatin1String("Item Code")) {
            r.WarehouseCode = QStringLiteral("MAIN");
            r.LocationCode = QStringLiteral("A1");
        }
        return r;
    }

    // The same rows go in twice, once to find their targets and once to be posted with those
    // targets, so both calls have to see the same list.
    static void postIssues(const QList<jobs::JobIssueRow> &rows)
    {
        jobs::PostJobIssueBatch(QStringLiteral("J1001"), QDate(2026, 12, 1), false, rows,
                                jobs::ResolveJobIssueTargets(rows, false), false);
        refreshReads();
    }

    QString text(const QString &sql, const QVariantMap &params = {}) const
    {
        const QVariant v = committed(sql, params);
        // A null is written out as "<null>", so a column that was never filled can't pass for an
        // empty text or a zero.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // The job's columns, each as stored, joined by "|".
    QString jobFigures(const char *order, const QStringList &columns) const
    {
        QStringList out;
        // The column is put into the statement as text, not as a parameter, which lets a caller
        // pass an expression such as a cast to two decimals. Unless cast, a figure keeps the
        // decimals of its column, so the expected strings differ between "1.80" and "33.3300".
        for (const QString &c : columns)
            out << text(QStringLiteral("select %1 from JOBHEADER where ORDERNUMBER = :O").arg(c),
                        {{QStringLiteral("O"), QLatin1String(order)}});
        return out.join(QLatin1Char('|'));
    }
    // Works like jobFigures(), but a task needs both the job number and its name, since each job
    // made by job() has a task called WORK.
    QString taskFigures(const char *order, const char *task, const QStringList &columns) const
    {
        QStringList out;
        for (const QString &c : columns)
            out << text(QStringLiteral("select %1 from JOBTASKS where ORDERNUMBER = :O and TASKNAME = :T").arg(c),
                        {{QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("T"), QLatin1String(task)}});
        return out.join(QLatin1Char('|'));
    }
    // Meant for columns that hold a number: a null would arrive here as the text "<null>".
    db::Decimal figure(const char *order, const char *column) const
    {
        return db::Decimal::parse(jobFigures(order, {QLatin1String(column)}));
    }
};

TEST_F(JobValuesTest, FiguresFollowTheIssuesTheInvoiceAndItsCredit)
{
    boltsAndLabour();
    // Before anything is issued the projection and the remaining cost both equal the plan. The
    // time is cast so that the comparison doesn't hang on how many decimals its column has.
    const QStringList planned{QStringLiteral("JOBPLANNEDCOSTS"), QStringLiteral("cast(JOBPLANNEDTIME as numeric(9,2))"),
                              QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("JOBPROJECTEDCOSTS"),
                              QStringLiteral("JOBREMAININGCOSTS")};
    EXPECT_EQ(jobFigures("J1001", planned), QStringLiteral("1.80|6.00|0.00|1.80|1.80"));
    EXPECT_EQ(taskFigures("J1001", "WORK", {QStringLiteral("TASKPLANNEDCOSTS"), QStringLiteral("TASKPLANNEDTIME"),
                                            QStringLiteral("TASKPROJECTEDCOSTS")}),
              QStringLiteral("1.8000|6.0000|1.8000"));

    // 4 bolts at their average cost and 2 hours at the labour's standard
    // cost of 40.00 (80.00)
    postIssues({issue("Item Code", "BOLT-M8", "EA", "4"), issue("Labour Code", "INSTALL", "HR", "2")});
    // issue() gave no cost, so the 0.1800 was taken from the item's average cost when the issue
    // was posted.
    EXPECT_EQ(text(QStringLiteral("select ACTUALUNITCOST from JOBLINESACTUALS where LINECODE = 'BOLT-M8'")),
              QStringLiteral("0.1800"));
    // Cost and time are followed separately. 2 of 6 hours is 33.33 % with 4 left, while the cost
    // has passed its plan: the calculated completion stops at 100 and the remaining cost at 0.00,
    // where 1.80 - 80.72 would be negative.
    const QStringList progress{QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("cast(JOBACTUALTIME as numeric(9,2))"),
                               QStringLiteral("JOBACTPLANTIMEPERCENT"), QStringLiteral("cast(JOBREMAININGTIME as numeric(9,2))"),
                               QStringLiteral("TIMECALCULATEDPERCENT"), QStringLiteral("JOBACTPLANCOSTPERCENT"),
                               QStringLiteral("COSTCALCULATEDPERCENT"), QStringLiteral("JOBREMAININGCOSTS"),
                               QStringLiteral("JOBPROJECTEDCOSTS"), QStringLiteral("JOBPROPLANCOSTPERCENT")};
    // cost 80.72 against 1.80 planned: 4484.44 % of the plan, complete at
    // 100, projected at the actual, 4384.44 % over the plan
    EXPECT_EQ(jobFigures("J1001", progress),
              QStringLiteral("80.72|2.00|33.3300|4.00|33.3300|4484.4400|100.0000|0.00|80.72|4384.4400"));
    // Nothing is invoiced yet, so the whole actual cost, 4 x 0.18 + 2 x 40 = 80.72, is work in
    // progress.
    EXPECT_EQ(jobFigures("J1001", {QStringLiteral("INVOICEDCOST"), QStringLiteral("CURRENTWIPVALUE")}),
              QStringLiteral("0.00|80.72"));
    EXPECT_EQ(taskFigures("J1001", "WORK", {QStringLiteral("TASKACTUALCOSTS"), QStringLiteral("TASKACTUALTIME"),
                                            QStringLiteral("TASKACTPLANTIMEPERCENT")}),
              QStringLiteral("80.7200|2.0000|33.330000"));

    // The bolts approved and invoiced at 0.38; the hours wait.
    exec(QStringLiteral("update JOBLINESACTUALS set LINEAPPROVED = 1 where LINECODE = 'BOLT-M8'"));
    refreshReads();
    const QString invoice = jobs::WriteJobInvoice(QStringLiteral("J1001"), jobs::JobInvoiceKind::Actuals);
    // An empty number means that no invoice was written. The messages shown to the user are then
    // printed, as they may hold the reason.
    ASSERT_FALSE(invoice.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    refreshReads();
    // 4 bolts cost 0.72 and sell for 4 x 0.38 = 1.52. The invoiced cost leaves work in progress:
    // 80.72 - 0.72 = 80.00, the two hours that wait.
    EXPECT_EQ(jobFigures("J1001", {QStringLiteral("INVOICEDCOST"), QStringLiteral("INVOICEDNETTAMOUNT"),
                                   QStringLiteral("CURRENTWIPVALUE")}),
              QStringLiteral("0.72|1.52|80.00"));
    // Feeds the stored figures to the same routine as the rule tests, leaving the projected ones
    // at their defaults, as only the invoiced margin is looked at: (1.52 - 0.72) / 1.52 = 52.63 %.
    const JobDerivedValues shown = DeriveJobValues({.OriginalOrderCost = figure("J1001", "ORIGINALORDERCOST"),
                                                    .OriginalOrderAmount = figure("J1001", "ORIGINALORDERAMOUNT"),
                                                    .InvoicedCost = figure("J1001", "INVOICEDCOST"),
                                                    .InvoicedNettAmount = figure("J1001", "INVOICEDNETTAMOUNT")});
    EXPECT_EQ(shown.PlannedMarginPercentInv, dec("52.63"));

    // The credit reverses the invoice whole; the actuals keep their
    // invoiced quantities, the job's invoiced cost goes back to nothing.
    const qint64 row = db::variantInt64(
        committed(QStringLiteral("select first 1 SYSUNIQUEID from JOBINVOICESCHEDULE where INVOICENUMBER = :N"),
                  {{QStringLiteral("N"), invoice}}));
    const QString credit = jobs::WriteJobInvoiceCredit(QStringLiteral("J1001"), row, invoice);
    ASSERT_FALSE(credit.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    refreshReads();
    // The actual still counts 4 as invoiced although the job's invoiced cost is 0.00 again. The
    // cost therefore can't be worked out from this quantity alone.
    EXPECT_EQ(text(QStringLiteral("select INVOICEDQTY from JOBLINESACTUALS where LINECODE = 'BOLT-M8'")),
              QStringLiteral("4.0000"));
    EXPECT_EQ(jobFigures("J1001", {QStringLiteral("INVOICEDCOST"), QStringLiteral("CURRENTWIPVALUE")}),
              QStringLiteral("0.00|80.72"));
}

// Hours count in the units of time only, each by its hours; a task holds
// its own lines' figures; an override at job level keeps its estimate
// while the actuals move.
TEST_F(JobValuesTest, HoursTasksAndAnOverriddenEstimate)
{
    job("J90");
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                        "('J90', 'TEST', 20, 'Multiple Job Lines can be linked to this Task')"));
    line("J90", 10, "Labour Code", "INSTALL", "HR", "3", "40", "85");
    // 90 minutes at 0.50 cost 45.00 and count as 1.5 hours. The 100 bolts on the next line add
    // 18.00 of cost but no time, as EA is not a unit of time.
    line("J90", 20, "Labour Code", "INSTALL", "MIN", "90", "0.50", "1", "TEST");
    line("J90", 30, "Item Code", "BOLT-M8", "EA", "100", "0.18", "0.38");
    // planned: 120 + 45 + 18 = 183.00; 3 + 1.5 = 4.5 hours
    EXPECT_EQ(jobFigures("J90", {QStringLiteral("JOBPLANNEDCOSTS"), QStringLiteral("cast(JOBPLANNEDTIME as numeric(9,2))")}),
              QStringLiteral("183.00|4.50"));
    EXPECT_EQ(taskFigures("J90", "TEST", {QStringLiteral("TASKPLANNEDCOSTS"), QStringLiteral("TASKPLANNEDTIME")}),
              QStringLiteral("45.0000|1.5000"));

    // The user estimates cost completion at 50 %; then 30 minutes are
    // typed on the TEST line (an actual of its own, costed 0.50 a minute).
    exec(QStringLiteral("update JOBHEADER set COSTCALCULATEDOVERRIDE = 1, COSTESTIMATEDPERCENT = 50 "
                        "where ORDERNUMBER = 'J90'"));
    exec(QStringLiteral("insert into JOBLINESACTUALS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, ACTUALDATE, CODETYPE, "
                        "LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALUNITCOST) select SYSUNIQUEID, 'J90', 'TEST', "
                        "'2026-12-09', 'Labour Code', 'INSTALL', 'MIN', 30, 0.50 from JOBLINES "
                        "where ORDERNUMBER = 'J90' and LINENUMBER = 20"));
    refreshReads();
    // actual 15.00 of 183.00: 8.20 %; projected 100 / 50 x 15 = 30.00,
    // 16.39 % of the plan; half an hour of 4.5
    EXPECT_EQ(jobFigures("J90", {QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("COSTCALCULATEDPERCENT"),
                                 QStringLiteral("COSTESTIMATEDPERCENT"), QStringLiteral("COSTVARIANCETOCALC"),
                                 QStringLiteral("JOBPROJECTEDCOSTS"), QStringLiteral("JOBPROPLANCOSTPERCENT"),
                                 QStringLiteral("cast(JOBACTUALTIME as numeric(9,2))"),
                                 QStringLiteral("JOBACTPLANTIMEPERCENT"), QStringLiteral("TIMEESTIMATEDPERCENT")}),
              QStringLiteral("15.00|8.2000|50.0000|-41.8000|30.00|-83.6100|0.50|11.1100|11.1100"));
    // The job's estimate of 50 doesn't reach down to the task: 15 of 45 is 33.33 %, 30 remains,
    // and the projection stays at the task's plan of 45.
    EXPECT_EQ(taskFigures("J90", "TEST", {QStringLiteral("TASKACTUALCOSTS"), QStringLiteral("COSTCALCULATEDPERCENT"),
                                          QStringLiteral("TASKREMAININGCOSTS"), QStringLiteral("TASKPROJECTEDCOSTS")}),
              QStringLiteral("15.0000|33.330000|30.0000|45.0000"));
    // WORK holds its own two lines, 120 + 18 = 138, and nothing of the actual entered on TEST.
    EXPECT_EQ(taskFigures("J90", "WORK", {QStringLiteral("TASKACTUALCOSTS"), QStringLiteral("TASKPLANNEDCOSTS")}),
              QStringLiteral("0.0000|138.0000"));

    // The line moved to the other task takes its plan with it.
    exec(QStringLiteral("update JOBLINES set TASKNAME = 'WORK' where ORDERNUMBER = 'J90' and LINENUMBER = 20"));
    refreshReads();
    // With its one line gone, TEST has to fall back to zeros; figures left at 45 and 1.5 would
    // count the line under both tasks.
    EXPECT_EQ(taskFigures("J90", "TEST", {QStringLiteral("TASKPLANNEDCOSTS"), QStringLiteral("TASKPLANNEDTIME")}),
              QStringLiteral("0.0000|0.0000"));
}

// A job held for a bulk change keeps its figures until the change's run
// recalculates it.
TEST_F(JobValuesTest, AHeldJobWaitsForItsRecalculation)
{
    boltsAndLabour();
    // The hold has to be in place before the actual goes in, or the insert itself would already
    // move the job's figures.
    documents::BlockJobRecalculation(QStringLiteral("J1001"));
    exec(QStringLiteral("insert into JOBLINESACTUALS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, ACTUALDATE, CODETYPE, "
                        "LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALUNITCOST, NOINVENTORYTRANS) select SYSUNIQUEID, "
                        "'J1001', 'WORK', '2026-12-09', 'Labour Code', 'INSTALL', 'HR', 1, 40, 1 from JOBLINES "
                        "where ORDERNUMBER = 'J1001' and LINENUMBER = 10"));
    refreshReads();
    // The hour is stored but not yet counted, so both figures are still those of a job without
    // actuals.
    EXPECT_EQ(jobFigures("J1001", {QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("cast(JOBACTUALTIME as numeric(9,2))")}),
              QStringLiteral("0.00|0.00"));
    // The recalculation is asked for while the hold is still on and works all the same; the hold
    // is lifted afterwards. One hour at 40 then gives a cost of 40.00, all of it work in progress.
    documents::RecalculateJobAfterActuals(QStringLiteral("J1001"));
    documents::UnblockJobRecalculation(QStringLiteral("J1001"));
    refreshReads();
    EXPECT_EQ(jobFigures("J1001", {QStringLiteral("JOBACTUALCOSTS"), QStringLiteral("cast(JOBACTUALTIME as numeric(9,2))"),
                                   QStringLiteral("CURRENTWIPVALUE")}),
              QStringLiteral("40.00|1.00|40.00"));
}

// Adds what is needed to drive the Job Values window like a user: opening it, finding its controls
// by name and typing into them. The job data comes from the helpers of the fixture it extends.
class JobValuesScreenTest : public JobValuesTest {
protected:
    // Handles waiting events and then pauses 10 ms, round after round, so work that is posted or
    // started by a short timer gets its turn too. The default of ten rounds takes about 100 ms.
    static void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // An empty job number opens the window without choosing a job. The result is null when no
    // window came up, so callers assert it.
    jobs::TfrmJobValues *open(const QString &order)
    {
        jobs::ShowJobValues(order);
        jobs::TfrmJobValues *f = jobs::JobValuesScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Looks a control up by object name and type, so a control of another type under that name
    // also counts as missing. A miss is recorded but the test goes on with a null, which the
    // caller has to check before use.
    template <class W = QWidget> static W *widget(jobs::TfrmJobValues *f, const char *name)
    {
        W *w = f->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Selecting the old text first makes the typed text replace it; otherwise "50" would be
        // added to what the field already shows.
        if (auto *l = qobject_cast<QLineEdit *>(edit))
            l->selectAll();
        QTest::keyClicks(edit, text);
        // Tab takes the focus away, which finishes the edit as it would for a user; without it the
        // typed figure could still be sitting in the field.
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    }

    // J91: 500 planned, 300 done (a cost of 30 on each of 10 hours).
    void halfDoneJob(const char *jobStyle = "Customer")
    {
        // The plan is 10 x 50 = 500 of cost against 10 x 80 = 800 of price. The actuals are 10 x
        // 30 = 300, so the cost is 60 % done while the time, 10 of 10 hours, is at 100 %.
        job("J91", "From Actual Entries", "Open", jobStyle);
        line("J91", 10, "Labour Code", "INSTALL", "HR", "10", "50", "80");
        exec(QStringLiteral("insert into JOBLINESACTUALS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, ACTUALDATE, "
                            "CODETYPE, LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALUNITCOST) select SYSUNIQUEID, 'J91', "
                            "'WORK', '2026-12-09', 'Labour Code', 'INSTALL', 'HR', 10, 30 from JOBLINES "
                            "where ORDERNUMBER = 'J91'"));
        refreshReads();
    }
};

TEST_F(JobValuesScreenTest, AnEstimateTypedAtJobLevelIsProjectedAndStored)
{
    // Job-level estimating is switched on before the window opens, because it decides whether the
    // override boxes can be used.
    exec(QStringLiteral("update JOBRULES set COMPLETIONESTIMATINGLEVEL = 'Job Level'"));
    halfDoneJob();
    jobs::TfrmJobValues *f = open(QStringLiteral("J91"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Values"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // Qt reads a single "&" in a group box title as a shortcut mark, so the doubled one is what
    // shows as "&".
    EXPECT_EQ(widget<QGroupBox>(f, "grpPlannedInvoices")->title(), QStringLiteral("Planned && Actual Invoices"));
    // 500 planned against 800 priced: a planned margin of 37.50
    EXPECT_EQ(widget<QLineEdit>(f, "edtPlannedMarginPercent")->text(), QStringLiteral("37.50"));
    auto *override = widget<QCheckBox>(f, "chkCostOverride");
    QWidget *estimate = widget(f, "edtCostEstimatedPercent");
    ASSERT_TRUE(override && estimate);
    // The box can be ticked but the estimate stays closed until it is, so no figure can be typed
    // without its override.
    EXPECT_TRUE(override->isEnabled());
    EXPECT_FALSE(estimate->isEnabled());

    // The click lands 8 pixels from the left edge, on the box itself. A checkbox can be wider than
    // its box and text, and a click at the centre of the widget might then miss both.
    QTest::mouseClick(override, Qt::LeftButton, {}, QPoint(8, override->height() / 2));
    settle(3);
    EXPECT_TRUE(override->isChecked());
    EXPECT_TRUE(estimate->isEnabled());
    type(estimate, QStringLiteral("50"));
    // The typed estimate makes Save available, and the check after saving expects it to be off
    // again, as nothing is pending any more.
    EXPECT_TRUE(f->acSave->isEnabled());
    f->acSave->trigger();
    settle();
    // 60 % calculated (300 of 500); 100 / 50 x 300 = 600, 20 % over the plan
    EXPECT_EQ(jobFigures("J91", {QStringLiteral("COSTCALCULATEDOVERRIDE"), QStringLiteral("COSTCALCULATEDPERCENT"),
                                 QStringLiteral("COSTESTIMATEDPERCENT"), QStringLiteral("COSTVARIANCETOCALC"),
                                 QStringLiteral("JOBPROJECTEDCOSTS"), QStringLiteral("JOBPROPLANCOSTPERCENT")}),
              QStringLiteral("1|60.0000|50.0000|10.0000|600.00|20.0000"));
    EXPECT_FALSE(f->acSave->isEnabled());

    // The override off again: the estimate follows the calculation.
    QTest::mouseClick(override, Qt::LeftButton, {}, QPoint(8, override->height() / 2));
    settle(3);
    EXPECT_FALSE(estimate->isEnabled());
    f->acSave->trigger();
    settle();
    // The estimate returns to the calculated 60, so the variance is 0. The projection falls from
    // 600 back to the plan of 500, which is 0 % over it.
    EXPECT_EQ(jobFigures("J91", {QStringLiteral("COSTCALCULATEDOVERRIDE"), QStringLiteral("COSTESTIMATEDPERCENT"),
                                 QStringLiteral("COSTVARIANCETOCALC"), QStringLiteral("JOBPROJECTEDCOSTS"),
                                 QStringLiteral("JOBPROPLANCOSTPERCENT")}),
              QStringLiteral("0|60.0000|0.0000|500.00|0.0000"));
}

TEST_F(JobValuesScreenTest, WithoutJobLevelEstimatingNothingCanBeEstimated)
{
    halfDoneJob("Company Asset");
    // The rules name no estimating level here. Both overrides are set in the database on purpose:
    // a stored override alone must not open the fields.
    exec(QStringLiteral("update JOBHEADER set COSTCALCULATEDOVERRIDE = 1, TIMECALCULATEDOVERRIDE = 1 "
                        "where ORDERNUMBER = 'J91'"));
    refreshReads();
    jobs::TfrmJobValues *f = open(QStringLiteral("J91"));
    ASSERT_NE(f, nullptr);
    for (const char *name : {"chkCostOverride", "chkTimeOverride", "edtCostEstimatedPercent", "edtTimeEstimatedPercent"}) {
        QWidget *w = widget(f, name);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isEnabled()) << name;
    }
    // The header still names Harbour Marine as its customer; the job's style, Company Asset, is
    // what makes the window show "Company Site".
    EXPECT_EQ(f->lblCustomer->text(), QStringLiteral("Company Site"));
    // Opening the window and filling its fields must not count as a change.
    EXPECT_FALSE(f->acSave->isEnabled());
}

// An estimate typed and then the window closed: the question, No drops
// the estimate. "Invoice Schedule" opens the job's invoices.
TEST_F(JobValuesScreenTest, ClosingAsksAboutAnEstimateAndTheScheduleIsTheJobs)
{
    exec(QStringLiteral("update JOBRULES set COMPLETIONESTIMATINGLEVEL = 'Job'"));
    halfDoneJob();
    jobs::TfrmJobValues *f = open(QStringLiteral("J91"));
    ASSERT_NE(f, nullptr);
    // the older word counts as job level
    EXPECT_TRUE(f->IsJobLevelEstimating());

    // The routine is shared by the whole program, so whether it was registered is noted before the
    // test puts its own in its place.
    const bool registered = core::IsOpenRoutineRegistered(QStringLiteral("ShowJobInvoices"));
    QVariantList opened;
    core::RegisterOpenRoutine(QStringLiteral("ShowJobInvoices"), [&opened](const QVariantList &args) {
        opened = args;
        return QVariant();
    });
    QTest::mouseClick(f->btnInvoiceSchedule, Qt::LeftButton);
    settle(3);
    core::RegisterOpenRoutine(QStringLiteral("ShowJobInvoices"), {});
    if (registered)
        jobs::RegisterInvoiceScheduleScreens();
    // The routine gets the job number as its one argument.
    EXPECT_EQ(opened, QVariantList{QStringLiteral("J91")});

    auto *override = widget<QCheckBox>(f, "chkTimeOverride");
    ASSERT_TRUE(override);
    QTest::mouseClick(override, Qt::LeftButton, {}, QPoint(8, override->height() / 2));
    settle(3);
    type(widget(f, "edtTimeEstimatedPercent"), QStringLiteral("25"));
    QStringList asked;
    // Answers No where the question offers it and otherwise takes the default. The texts are kept,
    // so the test can tell that exactly one question was asked.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return (r.buttons & ui::BtnNo) ? int(ui::mrNo) : ui::modalResultOf(r.defaultButton);
    });
    f->close();
    settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
    // The tick is dropped along with the estimate. The stored time is still 100 % with 10 hours
    // projected; saved, the typed 25 would have given 10 x 100 / 25 = 40 hours.
    EXPECT_EQ(jobFigures("J91", {QStringLiteral("TIMECALCULATEDOVERRIDE"), QStringLiteral("TIMEESTIMATEDPERCENT"),
                                 QStringLiteral("cast(JOBPROJECTEDTIME as numeric(9,2))")}),
              QStringLiteral("0|100.0000|10.00"));
}

TEST_F(JobValuesScreenTest, TheListHoldsClosedJobsOnlyWhenAsked)
{
    job("J92");
    job("J93", "From Actual Entries", "Closed");
    job("J94");
    jobs::TfrmJobValues *f = open(QString());
    ASSERT_NE(f, nullptr);
    // Reads the rows afresh at each call, so the same helper serves before and after the box is
    // clicked.
    const auto listed = [f] {
        QStringList numbers;
        for (int r = 0; r < f->qryMaster_->recordCount(); ++r)
            numbers << f->qryMaster_->valueAt(r, QStringLiteral("ORDERNUMBER")).toString();
        return numbers.join(QLatin1Char(','));
    };
    // J93 is closed and stays out of the list until the box is ticked; it then appears between the
    // two open jobs.
    EXPECT_EQ(listed(), QStringLiteral("J92,J94"));
    auto *closed = widget<QCheckBox>(f, "chbxListStatus");
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->text(), QStringLiteral("Include Closed Status"));
    closed->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("J92,J93,J94"));
}

} // namespace
