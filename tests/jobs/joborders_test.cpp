// The job order screen driven as a user drives it: the list's status
// filter and opening on a number, the quote and job layouts, the locks that
// actuals, invoice plans, tasks and bookings put on the header, the job
// style's captions and lookups, adding a line without a multi-line task,
// the history notes, a header held by another workstation, the refresh
// after the job tasks screen, deleting, printing and closing. The rules
// without a window and the database's job values and delete rules are
// tables of cases.
#include "../documents/documentstest.h"
#include "../documents/orderdeposittest.h"

#include "common/recordscreen.h"
#include "core/outputhost.h"
#include "documents/jobtasks.h"
#include "documents/ordersettings.h"
#include "core/screenregistry.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmjobtasks.h"
#include "jobs/joborderrules.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/popuppanel.h"
#include "core/workstation.h"
#include "platform/os/printers.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

// Each test starts with five SERVICE orders of one customer: an open job, two closed jobs, a quote
// and a lost quote. The closed ones are 10 and 40 days old, on either side of the 30 archive days
// set here, which the list test relies on. The helpers write straight to the database behind the
// screen's back, so a test has to make an open screen read again before it expects to see such a
// change.
class JobOrdersTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        jobs::RegisterJobTaskScreens();
        // This state outlives a single screen, so it is emptied before and after each test;
        // otherwise what one test left would steer the next.
        jobs::jobOrderState() = {};
        // JOBRULES is emptied before its one row goes in, so the rule against printing planned
        // jobs is certain to be the one in force.
        rows({QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) values ('MANUAL', 'Manual', 'M')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMEREMAIL) "
                             "values ('Harbour Marine', 'Trade', 'accounts@harbour.example')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED) values (0)")});
        job("J201", "Open", 0);
        job("J202", "Closed", 10);
        job("J203", "Closed", 40);
        job("Q204", "Quote", 0);
        job("Q205", "Lost", 0);
        setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    }

    void TearDown() override
    {
        // Tests install answerers that say Yes or No to a question. The default-button answer is
        // put back so that none of them reaches the next test.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        // The recorder set by recordRuns holds a pointer to this fixture. Left in place, it would
        // append to an object that no longer exists.
        coretest::standIns().RunOutputByName = {};
        DocumentsTest::TearDown();
    }

    // Adds an order of type SERVICE and then moves its creation date back by daysOld. The order
    // date itself stays today, so the two dates differ for the older orders.
    void job(const char *number, const char *status, int daysOld, const char *style = "Customer")
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, "
                            "ORDERDESCRIPTION, ORDERDATE) values (:N, 'SERVICE', :S, 'Harbour Marine', :Y, "
                            "'Hull survey', current_date)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("Y"), QLatin1String(style)}});
        // The creation date as the audit trigger would have stored it then.
        exec(QStringLiteral("alter trigger JOBHEADER_BIU inactive"));
        // Done as a second statement while JOBHEADER_BIU is off, so the date given here is the one
        // kept. For daysOld 40 the stored date is 40 days before now; the cast gives the parameter
        // a type that can be negated.
        exec(QStringLiteral("update JOBHEADER set SYSDATECREATED = dateadd(day, -cast(:D as integer), current_timestamp) "
                            "where ORDERNUMBER=:N"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("D"), daysOld}});
        // Switched on again at once, so that what the screen writes later in the test meets the
        // trigger as usual.
        exec(QStringLiteral("alter trigger JOBHEADER_BIU active"));
        refreshReads();
    }

    // By default the task takes many job lines. Pass documents::kSingleTaskBillLink for a task
    // that does not, as the test of adding a line does.
    void task(const char *number, const char *name, const QString &link = documents::kMultipleJobLinesLink)
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKTOJOBLINES) values (:N, :T, :L)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("T"), QLatin1String(name)},
              {QStringLiteral("L"), link}});
        refreshReads();
    }

    // The line is put on task WORK whether or not the order has such a task. Its amounts are
    // fixed: 2 at 50 gives the extended price of 100.
    void jobLine(qint64 id, const char *number, int lineNo, const char *code, const char *description)
    {
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, EXTENDEDNETTPRICE) values (:ID, :N, "
                            ":L, 'WORK', 'Descriptor Code', :C, :D, 'EA', 2, 50, 100)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("D"), QLatin1String(description)}});
        refreshReads();
    }

    // Asks for the screen and then looks for it among the top-level windows. Closed screens that
    // still exist are passed over by the visibility check. Null means that none is showing, so
    // callers assert the result.
    TfrmJobOrders *open(const QString &order = QString())
    {
        jobs::ShowJobOrders(order);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmJobOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Runs the event loop for about 10 ms a round, some 120 ms by default, so that queued work and
    // short timers of the screen get done. Tests pass 2 where they want to look before delayed
    // work has happened.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static QStringList listed(TfrmJobOrders *f)
    {
        // Reads the list by moving the screen's own cursor, which ends past the last row. A test
        // that needs a current row afterwards has to locate it again. The numbers are sorted, so
        // the grid's order plays no part.
        QStringList numbers;
        for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
            numbers << f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        numbers.sort();
        return numbers;
    }

    // The Detail page of the order.
    TfrmJobOrders *detailOf(const char *number)
    {
        // Only asks for the order. Whether the Detail page really comes up depends on the list
        // filters, as the list test shows with J203 and Q205, so tests that need the page check it
        // themselves.
        TfrmJobOrders *f = open(QLatin1String(number));
        if (f)
            settle();
        return f;
    }

    // ASSERT cannot be used in a function that returns a value, so a missing widget is reported by
    // name and null is returned. The test goes on, and must check the pointer if it means to keep
    // it.
    template <class W = QWidget> W *widget(TfrmJobOrders *f, const char *name)
    {
        W *w = f->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The columns are put into the select as they stand, so expressions work as well as names.
    // Values are joined with a bar, as in "Printed|Not Printed", and an order that does not exist
    // gives an empty text.
    QString header(const char *number, const char *columns) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A transaction of its own, begun at the call, sees what is committed by then and nothing
        // the screen still holds unsaved.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select %1 from JOBHEADER where ORDERNUMBER=:N").arg(QLatin1String(columns)),
                    &read);
        q.setParam(QStringLiteral("N"), QLatin1String(number));
        q.execute();
        QStringList values;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
        q.close();
        read.commit();
        return values.join(QLatin1Char('|'));
    }

    // Both texts become part of the SQL unchanged, so quotes around values are the caller's job.
    int count(const QString &table, const QString &where) const
    {
        return committed(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where).toInt();
    }

    // Only a message with exactly this text gets the result. Others get their default button, so
    // an unexpected question is not agreed to by accident. It stays in force until another
    // answerer is set.
    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // From here on, outputs asked for by name are noted instead of run, with all the arguments the
    // screen passed. Tests read them from runs.
    QList<core::OutputRunArgs> recordRuns()
    {
        runs.clear();
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { runs << a; };
        return {};
    }
    // In the order of the calls, so runs[1] is the second output. Tests clear it between steps
    // when they want to count from zero.
    QList<core::OutputRunArgs> runs;
};

// ------------------------------------------------------------ rules

TEST(JobOrderRules, QuoteAndJobLayouts)
{
    // The cases pair up to show what each input decides. "No Invoice" hides the invoices and shows
    // the cost centres on an open job, but not on a quote. Two quotes with item code lines differ
    // in quoteCosts, and only the one with it set has the actual issues tab. The narrower width,
    // 95 instead of 119, goes with the job that has no invoice currency.
    const struct {
        const char *status, *style, *lineType;
        bool quoteCosts;
        bool statusEnabled, issues, quoteGroup, actuals, tbActuals, booking, createItem, invoices, costCentres,
            currency;
        int width;
        const char *printField, *printCaption;
    } cases[] = {
        {"Open", "From Actual Entries", "Item Code", false, true, true, false, true, false, true, true, true, false,
         true, 119, "PRINTSTATUS", "Job Sheet"},
        {"Open", "No Invoice", "Task Bill Code", false, true, true, false, true, true, true, true, false, true, false,
         95, "PRINTSTATUS", "Job Sheet"},
        {"Quote", "No Invoice", "Item Code", true, false, false, true, true, false, false, false, true, false, true,
         119, "QUOTEPRINTSTATUS", "Quote Sheet"},
        {"Lost", "From Schedule", "Task Bill Code", true, false, false, true, false, false, false, false, true, false,
         true, 119, "QUOTEPRINTSTATUS", "Quote Sheet"},
        {"Quote", "From Schedule", "Item Code", false, false, false, true, false, false, false, false, true, false,
         true, 119, "QUOTEPRINTSTATUS", "Quote Sheet"}};
    for (const auto &c : cases) {
        const jobs::JobOrderLayout l = jobs::OrderModeLayout(c.status, c.style, c.quoteCosts, c.lineType);
        // The expectations do not stop the loop, so the trace tells which case a failure belongs
        // to.
        SCOPED_TRACE(std::string(c.status) + " " + c.style + " " + c.lineType);
        EXPECT_EQ(l.statusEnabled, c.statusEnabled);
        EXPECT_EQ(l.issuesVisible, c.issues);
        EXPECT_EQ(l.quoteGroupVisible, c.quoteGroup);
        EXPECT_EQ(l.actualIssuesTab, c.actuals);
        EXPECT_EQ(l.taskBillIssuesTab, c.tbActuals);
        EXPECT_EQ(l.jobBookingEnabled, c.booking);
        EXPECT_EQ(l.createItemAllowed, c.createItem);
        EXPECT_EQ(l.invoicesVisible, c.invoices);
        EXPECT_EQ(l.costCentresVisible, c.costCentres);
        EXPECT_EQ(l.invoiceCurrencyVisible, c.currency);
        EXPECT_EQ(l.invoiceStyleWidth, c.width);
        EXPECT_EQ(l.printStatusField, QLatin1String(c.printField));
        EXPECT_EQ(l.printStatusCaption, QLatin1String(c.printCaption));
    }
    // Two conditions have to hold: the order is not invoiced and it is a job, not a quote. The
    // createItemAllowed flag above is wider, since it is also true for an open job that is
    // invoiced.
    EXPECT_TRUE(jobs::CreateItemVisible("No Invoice", "Open"));
    EXPECT_FALSE(jobs::CreateItemVisible("No Invoice", "Quote"));
    EXPECT_FALSE(jobs::CreateItemVisible("From Schedule", "Open"));
}

TEST(JobOrderRules, ListStatusesPrintTextsAndCaption)
{
    // The second flag wins over the first: with both set, no quote status is left, not even Lost.
    // The list test gets the same result from the two check boxes.
    EXPECT_EQ(jobs::LeadingListStatuses(false, false), QStringList{"Quote"});
    EXPECT_EQ(jobs::LeadingListStatuses(true, false), (QStringList{"Lost", "Quote"}));
    EXPECT_TRUE(jobs::LeadingListStatuses(true, true).isEmpty());
    EXPECT_EQ(jobs::StatusListFor("Open"),
              (QStringList{"Planned", "Open", "InProgress", "Finished", "OnHold", "Closed"}));
    // mid(6) passes over the first six entries, so this checks that a quote's list ends with Lost
    // and Quote and has nothing after them.
    EXPECT_EQ(jobs::StatusListFor("Quote").mid(6), (QStringList{"Lost", "Quote"}));
    // Each pair is a caption and a value split by a semicolon and put in quotes, and the pairs are
    // split by commas. The printing test expects this same text to reach the output.
    EXPECT_EQ(jobs::JobSelectionText("SERVICE", "Trade", "Harbour Marine"),
              "\"Job Type;SERVICE\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"");
    EXPECT_EQ(jobs::JobScreenParameter("J201"), "\"SCREENPARAM;J201\"");
    using core::OutputOutcome;
    // An order counts as printed when its sheet went to a printer or by mail. Looking at it,
    // exporting it or getting no output does not count.
    const struct {
        OutputOutcome outcome;
        bool printed;
    } prints[] = {{OutputOutcome::Printed, true}, {OutputOutcome::Mailed, true}, {OutputOutcome::Shown, false},
                  {OutputOutcome::Exported, false}, {OutputOutcome::Nothing, false}};
    for (const auto &p : prints)
        EXPECT_EQ(documents::MarksPrinted(p.outcome), p.printed) << int(p.outcome);
    // This text becomes a group box title, where a single ampersand would mark a shortcut key and
    // disappear; doubled, it is shown as one.
    EXPECT_EQ(jobs::JobLinesCaption("J1", "Open", "Smith & Sons"), "Order No: J1 [Open] Customer:Smith && Sons");
    // Both arguments have to agree: the flag must be set, and the status must be past Planned.
    EXPECT_TRUE(jobs::DeliveriesAllowed(true, "InProgress"));
    EXPECT_FALSE(jobs::DeliveriesAllowed(true, "Planned"));
    EXPECT_FALSE(jobs::DeliveriesAllowed(false, "Open"));
}

// ------------------------------------------------------------ the database

// The job values of the lines: ordered, cost, discount, margin and markup.
TEST_F(JobOrdersTest, TheJobValuesKeepTheOrderedCostAndMarginFigures)
{
    // Nett 200.00 and 50.00 cost 150.00; discount 50.00 on 250.00 before it.
    // The line rule works the amounts out of the unit figures: 2 x 75 less
    // 25 each from 100, tax 11.25 a unit, cost 50 a unit; 1 x 50, cost 50.
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, ORDERQTY, ORDERUNITPRICE, "
                        "CUSTOMERUNITPRICE, ORDERUNITTAX, ORDERUNITCOST, TOTALACTUALVALUE) values "
                        "(9001, 'J201', 10, 2, 75, 100, 11.25, 50, 60)"));
    // The second line has no discount and costs as much as it sells for, so the margin and the
    // whole discount in the totals come from the first line.
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, ORDERQTY, ORDERUNITPRICE, "
                        "CUSTOMERUNITPRICE, ORDERUNITTAX, ORDERUNITCOST, TOTALACTUALVALUE) values "
                        "(9002, 'J201', 20, 1, 50, 50, 7.50, 50, 0)"));
    // Nett is 2 x 75 + 50 = 200, tax 2 x 11.25 + 7.50 = 30 and cost 2 x 50 + 50 = 150. The
    // discount of 50 on 250 is 20%. The profit is 50, which is 25% of the 200 nett (margin) and
    // 33.3333% of the 150 cost (markup).
    EXPECT_EQ(header("J201", "ORIGINALORDERAMOUNT, ORIGINALTAXAMOUNT, ORIGINALTOTALAMOUNT, ORIGINALORDERCOST, "
                             "ACTUALORDERAMOUNT, LINEDISCOUNTAMOUNT, LINEDISCOUNTPERCENT, JOBMARGINPERCENT, "
                             "JOBMARKUPPERCENT"),
              QStringLiteral("200.00|30.00|230.00|150.00|60.00|50.00|20.0000|25.0000|33.3333"));
    // The names the job routines read them by.
    EXPECT_EQ(header("J201", "PLANNEDNETTAMOUNT, PLANNEDTAXAMOUNT, PLANNEDTOTALAMOUNT, PLANNEDCOSTAMOUNT, "
                             "ACTUALVALUEAMOUNT"),
              QStringLiteral("200.00|30.00|230.00|150.00|60.00"));
    // Nothing to divide by: 0.
    exec(QStringLiteral("update JOBLINES set ORDERUNITCOST = 0, ORDERUNITPRICE = 0 where ORDERNUMBER='J201'"));
    // Margin divides by the nett value and markup by the cost. Both are zero now, and the database
    // has to answer 0 instead of failing or giving null.
    EXPECT_EQ(header("J201", "JOBMARGINPERCENT, JOBMARKUPPERCENT"), QStringLiteral("0.0000|0.0000"));
}

// A job with history stays; any other goes with everything of it.
TEST_F(JobOrdersTest, TheDatabaseDeletesAJobWholeOrNotAtAll)
{
    // Five of the six rows block the delete. JOBINVOICESCHEDULE is on both sides: the row with
    // invoice INV9 blocks it and the last row does not, so having an invoice schedule is not in
    // itself history.
    const struct {
        const char *history;
        bool refused;
    } cases[] = {
        {"insert into JOBLINESACTUALS (ORDERNUMBER, HEADERSYSUNIQUEID, ACTUALQTY) values ('J201', 7001, 1)", true},
        {"insert into JOBLINEISSUES (ORDERNUMBER, JOBLINESYSUNIQUEID, ISSUEQTY) values ('J201', 7001, 1)", true},
        {"insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYCLASS) values (77, 'J201', 'Job Order')",
         true},
        {"insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, INVOICENUMBER) values ('J201', 1, 'INV9')", true},
        {"insert into SALESINVOICEGROUPING (INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE) values ('INV9', 'J201', "
         "'Job Orders')",
         true},
        {"insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, INVOICENUMBER) values ('J201', 1, '')", false}};
    const auto clear = [this] {
        // The history tables are emptied first, because the database refuses to delete a job that
        // still has any. The seeded orders go too, so each case starts with J201 alone.
        for (const char *table : {"JOBLINESACTUALS", "JOBLINEISSUES", "SALESDELIVERYHEADER", "JOBINVOICESCHEDULE",
                                  "SALESINVOICEGROUPING", "NOTESHISTORYMASTER", "JOBLINEPROPERTIES",
                                  "JOBLINEREQUIREMENTS", "JOBLINES", "JOBTASKS", "JOBHEADER"})
            exec(QStringLiteral("delete from %1 where 1=1").arg(QLatin1String(table)));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.history);
        clear();
        job("J201", "Open", 0);
        task("J201", "WORK");
        // The id 7001 is the one that the history, property and requirement rows of this test
        // refer to, so they belong to this line.
        jobLine(7001, "J201", 10, "SURVEY", "Survey");
        exec(QStringLiteral("insert into JOBLINEPROPERTIES (HEADERSYSUNIQUEID, PROPERTYNAME) values (7001, 'Colour')"));
        exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, HEADERSYSUNIQUEID, COMPONENTCODE) "
                            "values ('J201', 7001, 'BOLT')"));
        exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO) values ('Job', 'J201')"));
        // Added last, when the job and the line it points to are there.
        exec(QLatin1String(c.history));
        bool refused = false;
        try {
            exec(QStringLiteral("delete from JOBHEADER where ORDERNUMBER='J201'"));
        } catch (const std::exception &e) {
            // The database wraps its message in text of its own, so the wording is looked for
            // inside the error rather than compared whole.
            refused = true;
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(
                          QStringLiteral("This Job Order has actual issues or invoices and cannot be deleted")),
                      -1);
        }
        EXPECT_EQ(refused, c.refused);
        // Each of the tables below held one row of the job, so the counts must be all 1 or all 0.
        // A mixture would mean that the job was deleted in part.
        const int kept = c.refused ? 1 : 0;
        EXPECT_EQ(count("JOBHEADER", "ORDERNUMBER='J201'"), kept);
        EXPECT_EQ(count("JOBLINES", "ORDERNUMBER='J201'"), kept);
        EXPECT_EQ(count("JOBTASKS", "ORDERNUMBER='J201'"), kept);
        EXPECT_EQ(count("JOBLINEPROPERTIES", "HEADERSYSUNIQUEID=7001"), kept);
        EXPECT_EQ(count("JOBLINEREQUIREMENTS", "HEADERSYSUNIQUEID=7001"), kept);
        EXPECT_EQ(count("NOTESHISTORYMASTER", "LINKEDTO='J201'"), kept);
        // Expected empty after a refused delete as well as after one that went through: neither
        // may leave the job waiting to be recalculated.
        EXPECT_EQ(count("BLOCKORDERRECALCULATE", "ORDERNUMBER='J201'"), 0);
    }
}

// ------------------------------------------------------------ the list

TEST_F(JobOrdersTest, TheListFiltersByStatusAndOpensOnANumber)
{
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Orders"));
    EXPECT_GE(f->minimumWidth(), 860);
    // Its designed 860 x 800 minimum gives way to the test's 1366 x 768
    // screen: the whole window lies inside the work area.
    const QRect area = f->screen()->availableGeometry();
    EXPECT_LE(f->minimumHeight(), area.height());
    EXPECT_TRUE(area.contains(f->frameGeometry())) << f->frameGeometry().height() << " in " << area.height();
    // Opened afresh (nothing stored) it is wide enough that the Detail
    // page's right-hand column is shown whole, without scrolling sideways.
    EXPECT_GE(f->width(), 1300);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    auto *detail = f->findChild<QScrollArea *>(QStringLiteral("sbDetail"));
    ASSERT_NE(detail, nullptr);
    // A scroll bar whose maximum is 0 has nowhere to go, which means the page fits the width.
    EXPECT_EQ(detail->horizontalScrollBar()->maximum(), 0);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // With no box ticked, closed jobs and lost quotes are left out and the open quote is in.
    EXPECT_EQ(listed(f), (QStringList{"J201", "Q204"}));
    // The condition is there from the start, only switched off.
    EXPECT_TRUE(f->qryMaster_->hasCondition(QStringLiteral("OrderStatusLost")));
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("OrderStatusLost")));
    f->chbxLost->setChecked(true);
    settle();
    EXPECT_EQ(listed(f), (QStringList{"J201", "Q204", "Q205"}));
    // Leaving out quotes also takes away the lost one, although "Lost" is still ticked.
    f->cbxExQuotes->setChecked(true);
    settle();
    EXPECT_EQ(listed(f), QStringList{"J201"});
    f->cbxExQuotes->setChecked(false);
    f->chbxLost->setChecked(false);
    // With 30 archive days J202, closed and 10 days old, comes in, while J203 at 40 days stays
    // out.
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(listed(f), (QStringList{"J201", "J202", "Q204"}));
    // With 0 days age no longer matters and J203 appears. The box is cleared and ticked again
    // because the changed option has to be picked up by a new filter.
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("0"));
    f->chbxListStatus->setChecked(false);
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(listed(f), (QStringList{"J201", "J202", "J203", "Q204"}));

    // Opening on a closed job ticks "Include Closed"; a lost quote stays on
    // the list.
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    f->chbxListStatus->setChecked(false);
    settle();
    // The box gets ticked for the closed job, but at 40 days old it is still outside the 30 days.
    // It is not on the list, so the screen stays there.
    jobs::ShowJobOrders(QStringLiteral("J203"));
    settle();
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("0"));
    f->chbxListStatus->setChecked(false);
    settle();
    // The same call with no age limit: the box is ticked again, the job is now on the list, and
    // its Detail page opens.
    jobs::ShowJobOrders(QStringLiteral("J203"));
    settle();
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J203"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    jobs::ShowJobOrders(QStringLiteral("Q205"));
    settle();
    // No box is ticked on the user's behalf for a lost quote, so Q205 is not on the list and its
    // page does not open.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

// ------------------------------------------------------------ layouts and locks

TEST_F(JobOrdersTest, AQuoteAndAJobShowTheirOwnLayouts)
{
    TfrmJobOrders *f = detailOf("Q204");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_FALSE(f->cbxOrderStatus->isEnabled());
    EXPECT_EQ(f->cbxOrderStatus->itemText(f->cbxOrderStatus->count() - 2), QStringLiteral("Lost"));
    EXPECT_EQ(f->cbxOrderStatus->itemText(f->cbxOrderStatus->count() - 1), QStringLiteral("Quote"));
    EXPECT_EQ(f->lblPrintStatus->text(), QStringLiteral("Quote Sheet"));
    // One combo box serves both kinds of order. It is bound to another field for a quote, so a
    // change made in it must not land in the print status of the job sheet.
    EXPECT_EQ(qobject_cast<ui::TDBComboBox *>(f->cbxPrintStatus)->dataLink().dataField(),
              QStringLiteral("QUOTEPRINTSTATUS"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for a
    // widget on a page that is not showing, and would prove nothing here.
    EXPECT_TRUE(widget(f, "btnIssues")->isHidden());
    EXPECT_FALSE(widget(f, "grpQuote")->isHidden());
    // The doubled ampersand is what the button needs in order to show a single one.
    EXPECT_EQ(widget<QPushButton>(f, "btnQuoteOptions")->text(), QStringLiteral("Quote Opt && Quote Convert"));
    EXPECT_FALSE(widget(f, "btnJobBooking")->isEnabled());

    // The same open screen goes from a quote to a job, so everything the quote layout hid or
    // disabled has to come back.
    jobs::ShowJobOrders(QStringLiteral("J201"));
    settle();
    EXPECT_TRUE(f->cbxOrderStatus->isEnabled());
    QStringList words;
    for (int i = 0; i < f->cbxOrderStatus->count(); ++i)
        words << f->cbxOrderStatus->itemText(i);
    EXPECT_FALSE(words.contains(QStringLiteral("Quote")));
    EXPECT_FALSE(words.contains(QStringLiteral("Lost")));
    EXPECT_EQ(f->lblPrintStatus->text(), QStringLiteral("Job Sheet"));
    EXPECT_FALSE(widget(f, "btnIssues")->isHidden());
    EXPECT_TRUE(widget(f, "btnJobBooking")->isEnabled());
    EXPECT_TRUE(widget(f, "edtCostCentre")->isHidden());
    EXPECT_TRUE(widget(f, "chkOutputItem")->isHidden());

    // Not invoiced: its cost centres and "Create an Item", no invoice currency.
    exec(QStringLiteral("update JOBHEADER set INVOICESTYLE='No Invoice' where ORDERNUMBER in ('J201', 'Q204')"));
    // The invoice style was changed directly in the database, so the screen has to read the header
    // again before its layout can follow.
    f->rereadHeader();
    settle();
    EXPECT_FALSE(widget(f, "edtCostCentre")->isHidden());
    EXPECT_FALSE(widget(f, "edtLabourCostCentre")->isHidden());
    EXPECT_TRUE(widget(f, "edtInvoiceCurrency")->isHidden());
    EXPECT_FALSE(widget(f, "chkOutputItem")->isHidden());
    jobs::ShowJobOrders(QStringLiteral("Q204"));
    settle();
    // Q204 is "No Invoice" too, yet as a quote it offers neither the item nor the cost centres.
    EXPECT_TRUE(widget(f, "chkOutputItem")->isHidden());
    EXPECT_TRUE(widget(f, "edtCostCentre")->isHidden());
}

// Q300 went "Non Current" when its revision Q300-1 was made: "Set Current"
// on the List page, shown for that row only, makes it current again.
TEST_F(JobOrdersTest, SetCurrentIsPressedFromTheListRowOfARevisionNotCurrent)
{
    job("Q300", "Quote", 0);
    job("Q300-1", "Quote", 0);
    rows({QStringLiteral("update JOBHEADER set QUOTEREVISIONSTATUS = 'Non Current' where ORDERNUMBER = 'Q300'"),
          QStringLiteral("update JOBHEADER set QUOTEREVISIONSTATUS = 'Current', QUOTEPARENTNUMBER = 'Q300', "
                         "QUOTEREVISIONNO = 1 where ORDERNUMBER = 'Q300-1'")});
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
    auto *setCurrent = widget<QPushButton>(f, "btnSetCurrent");
    ASSERT_NE(setCurrent, nullptr);
    EXPECT_TRUE(f->tsList->isAncestorOf(setCurrent));
    // Q300 comes twice, so the button has to appear, go away on other rows and come back. It is
    // also the last row, so it is the one the press below acts on.
    const struct {
        const char *number;
        bool offered;
    } rowsShown[] = {{"J201", false}, {"Q300", true}, {"Q204", false}, {"Q300-1", false}, {"Q300", true}};
    for (const auto &r : rowsShown) {
        // A real click in the grid is used, since the button has to follow the row the user picks.
        ASSERT_TRUE(clickRowShowing(f->DBView, "ORDERNUMBER", QLatin1String(r.number))) << r.number;
        EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QLatin1String(r.number));
        EXPECT_EQ(setCurrent->isVisible(), r.offered) << r.number;
    }
    QTest::mouseClick(setCurrent, Qt::LeftButton);
    settle();
    EXPECT_EQ(header("Q300", "QUOTEREVISIONSTATUS"), QStringLiteral("Current"));
    // The revision that was current is no longer (the database keeps one).
    EXPECT_EQ(header("Q300-1", "QUOTEREVISIONSTATUS"), QStringLiteral("Non Current"));
    // The row is still Q300, but it is current now, so there is nothing left to set.
    EXPECT_FALSE(setCurrent->isVisible());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

TEST_F(JobOrdersTest, IssuesInvoicesTasksAndBookingsLockTheHeader)
{
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    // Leaves the Detail page, reads the header again and comes back. The tests below change other
    // tables directly, and the locks have to be worked out anew from them.
    const auto reshow = [&] {
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
        f->rereadHeader();
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
    };
    EXPECT_TRUE(widget(f, "edtCustomer")->isEnabled());
    EXPECT_TRUE(widget(f, "edtJobType")->isEnabled());
    EXPECT_TRUE(widget(f, "cbxInvoiceStyle")->isEnabled());
    // Without a task there is nothing for the duration to belong to.
    EXPECT_FALSE(widget(f, "edtEstimatedDuration")->isEnabled());

    task("J201", "WORK");
    reshow();
    EXPECT_TRUE(widget(f, "edtEstimatedDuration")->isEnabled());
    EXPECT_TRUE(widget(f, "cbxDurationScale")->isEnabled());
    // The duration can be typed for a job with exactly one task; a second one locks it again.
    task("J201", "TEST");
    reshow();
    EXPECT_FALSE(widget(f, "edtEstimatedDuration")->isEnabled());

    // Actual issues fix who the job is for and its type, but the invoice style may still change.
    exec(QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, HEADERSYSUNIQUEID, ACTUALQTY) values ('J201', 1, 1)"));
    reshow();
    EXPECT_FALSE(widget(f, "edtCustomer")->isEnabled());
    EXPECT_FALSE(widget(f, "edtJobType")->isEnabled());
    EXPECT_TRUE(widget(f, "cbxInvoiceStyle")->isEnabled());
    // Removed before the invoice plan goes in, so that the next locks are seen to come from the
    // plan alone.
    exec(QStringLiteral("delete from JOBLINESACTUALS where 1=1"));
    exec(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO) values ('J201', 1)"));
    reshow();
    EXPECT_TRUE(widget(f, "edtCustomer")->isEnabled());
    // An invoice plan locks the invoice style and the job type and leaves the customer free, the
    // opposite of the actuals in two of the three fields.
    EXPECT_FALSE(widget(f, "cbxInvoiceStyle")->isEnabled());
    EXPECT_FALSE(widget(f, "edtJobType")->isEnabled());

    EXPECT_TRUE(widget(f, "dteOrderStartDate")->isEnabled());
    // Once the job is booked in, its start and finish can no longer be typed on this screen.
    exec(QStringLiteral("update JOBHEADER set BOOKINGSTATUS='Booked In' where ORDERNUMBER='J201'"));
    reshow();
    for (const char *name : {"dteOrderStartDate", "edtOrderStartTime", "dteOrderFinishDate", "edtOrderFinishTime"})
        EXPECT_FALSE(widget(f, name)->isEnabled()) << name;

    // A company asset job: the company's site in place of a customer.
    EXPECT_EQ(f->lblCustomer->text(), QStringLiteral("Customer"));
    EXPECT_EQ(widget<ui::TButtonEdit>(f, "edtCustomer")->tag(), 1015);
    EXPECT_TRUE(widget(f, "edtProjectOrAsset")->isHidden());
    // The same edit box takes another caption and another tag with the job style, and the asset
    // box beside it appears. The billing fields stay in place but are locked.
    exec(QStringLiteral("update JOBHEADER set JOBSTYLE='Company Asset' where ORDERNUMBER='J201'"));
    reshow();
    EXPECT_EQ(f->lblCustomer->text(), QStringLiteral("Company Site"));
    EXPECT_EQ(widget<ui::TButtonEdit>(f, "edtCustomer")->tag(), 1018);
    EXPECT_EQ(widget<ui::TButtonEdit>(f, "edtProjectOrAsset")->tag(), 1053);
    EXPECT_FALSE(widget(f, "edtProjectOrAsset")->isHidden());
    for (const char *name : {"edtBillingCustomer", "edtCreditTerm", "edtTaxGroup"})
        EXPECT_FALSE(widget(f, name)->isEnabled()) << name;
    EXPECT_TRUE(widget(f, "btnDeliveryAddress")->isHidden());
}

// "This is a Fixed Price Job" ticked on a job without a fixed amount starts
// it at the ordered nett value (400.00); an amount typed stays when it is
// ticked again; a job invoiced from its schedule takes no fixed price.
TEST_F(JobOrdersTest, AFixedPriceStartsAtTheOrderedValueAndAScheduleJobTakesNone)
{
    // The ordered value is written directly, without lines, so that 400 is known before the box is
    // ticked, and the fixed amount starts at 0.
    exec(QStringLiteral("update JOBHEADER set ORIGINALORDERAMOUNT = 400, FIXEDPRICEINVOICE = 0, FIXEDPRICEAMOUNT = 0, "
                        "INVOICESTYLE = 'From Actual Entries' where ORDERNUMBER = 'J201'"));
    refreshReads();
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    auto *fixed = widget<QCheckBox>(f, "chkFixedPrice");
    auto *amount = widget<QLineEdit>(f, "edtFixedPriceAmount");
    ASSERT_TRUE(fixed && amount);
    EXPECT_EQ(fixed->text(), QStringLiteral("This is a Fixed Price Job"));
    EXPECT_TRUE(fixed->isEnabled() && amount->isEnabled());
    // Reads the value the screen is editing and not the stored one, because nothing is saved until
    // further down.
    const auto amountShown = [&] {
        return db::variantDouble(f->qryMasterEntry_->fieldByName(QStringLiteral("FIXEDPRICEAMOUNT")).value());
    };
    // The click goes near the left edge, where the box is. The middle of a wide check box can lie
    // beyond its text, where a click does nothing.
    QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(4, fixed->height() / 2));
    settle();
    ASSERT_TRUE(fixed->isChecked());
    EXPECT_DOUBLE_EQ(amountShown(), 400.0);

    // This click takes the tick away, so that the one after typing sets it a second time.
    QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(4, fixed->height() / 2));
    settle();
    amount->setFocus();
    // The old amount is selected so that the keys replace 400 rather than add to it, and Tab
    // leaves the field so that the new amount is taken over.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("250"));
    QTest::keyClick(amount, Qt::Key_Tab);
    settle();
    QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(4, fixed->height() / 2));
    settle();
    // The amount is no longer 0, so ticking keeps 250 and does not go back to 400.
    EXPECT_DOUBLE_EQ(amountShown(), 250.0);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(header("J201", "FIXEDPRICEINVOICE || '|' || FIXEDPRICEAMOUNT"), QStringLiteral("1|250.00"));

    auto *style = widget<QComboBox>(f, "cbxInvoiceStyle");
    ASSERT_TRUE(style);
    // The lock has to follow the choice at once, before it is saved, and be lifted again by the
    // change back.
    style->setCurrentText(QStringLiteral("From Schedule"));
    settle();
    EXPECT_FALSE(fixed->isEnabled());
    EXPECT_FALSE(amount->isEnabled());
    style->setCurrentText(QStringLiteral("From Actual Entries"));
    settle();
    EXPECT_TRUE(fixed->isEnabled());
    // Drops the change of style so that the test ends without unsaved edits.
    f->acCancel->trigger();
    settle();
}

// The item a job that is not invoiced makes: its information shows the
// tracking columns of that item only.
TEST_F(JobOrdersTest, TheItemInfoShowsTheOutputItemsTrackingColumns)
{
    // The item is tracked by serial number alone, so that one tracking column has to be visible
    // and the other seven hidden.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SERIALTRACKED) values ('WINCH', 'EA', 1)"));
    // Item information is offered for a job that is not invoiced and makes an item, so both are
    // set before the screen opens.
    exec(QStringLiteral("update JOBHEADER set INVOICESTYLE='No Invoice', OUTPUTITEM=1, OUTPUTITEMCODE='WINCH' "
                        "where ORDERNUMBER='J201'"));
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(widget(f, "chkOutputItem")->isHidden());
    ASSERT_FALSE(widget(f, "btnItemInfo")->isHidden());
    widget<QPushButton>(f, "btnItemInfo")->click();
    settle();
    ASSERT_NE(f->DBViewItemInfo, nullptr);
    EXPECT_TRUE(f->DBViewItemInfo->columnByFieldName(QStringLiteral("SERIALNO"))->isVisible());
    for (const char *hidden : {"BATCHNO", "EXPIRYDATE", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        EXPECT_FALSE(f->DBViewItemInfo->columnByFieldName(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(f->DBViewItemInfo->columnByFieldName(QStringLiteral("OUTPUTITEMCODE"))->isVisible());
    f->pnlItemInfo->hide();
}

// The user's price rights: the line price columns and the pricing-matrix
// box follow them.
TEST_F(JobOrdersTest, ThePriceRightsOfTheUserLockLinePrices)
{
    // Each pass opens a new screen under its own rights, first without them and then with them, so
    // both directions are checked.
    for (const bool may : {false, true}) {
        documents::orderPriceSettings().CanChangeOrderPrices = may;
        documents::orderPriceSettings().AllowPricingMatrixExclusion = may;
        TfrmJobOrders *f = detailOf("J201");
        ASSERT_NE(f, nullptr);
        // The columns stay in the grid either way; without the right they can be read but not
        // typed in.
        for (const char *column : {"ORDERUNITPRICE", "DISCOUNTPERCENT"})
            EXPECT_EQ(f->documentLinesView()->columnByFieldName(QLatin1String(column))->readOnly, !may) << column;
        EXPECT_EQ(widget(f, "chkExcludeFromPricingMatrix")->isHidden(), !may);
        f->close();
        // Carries out the pending deletion of the closed screen now, so that the next pass builds
        // a new one instead of meeting the old.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    // The settings are shared by the whole program, so they go back to their defaults for the
    // tests that follow.
    documents::orderPriceSettings() = {};
}

// The line type column holds its longest type whole rather than cut off.
TEST_F(JobOrdersTest, TheLineTypeColumnHoldsTheLongestType)
{
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *view = f->documentLinesView();
    const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("CODETYPE"))));
    // indexOf gives -1 for a column that is not there, and that must not be used to ask for a
    // width.
    ASSERT_GE(column, 0);
    // Measured in the view's own font with 8 pixels to spare, so the check holds whatever font the
    // computer uses.
    EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(QStringLiteral("Descriptor Code")) + 8);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// ------------------------------------------------------------ lines and notes

TEST_F(JobOrdersTest, ALineNeedsATaskThatTakesManyLines)
{
    // The job's only task takes a single bill, so there is none that a new line could go on.
    task("J201", "BILL", documents::kSingleTaskBillLink);
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title().startsWith(
        QStringLiteral("Order No: J201 [Open] Customer:Harbour Marine")));
    ui::clearShownMessages();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("To add more lines you will need at least one Multiple Line Task"));
    // The refusal comes before a row is begun: no edit is left open and nothing is stored.
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(count("JOBLINES", "ORDERNUMBER='J201'"), 0);
    // The line-entry pages, each over its own rows.
    QTabWidget *entry = f->findChild<QTabWidget *>(QStringLiteral("pcLineEntry"));
    ASSERT_NE(entry, nullptr);
    // "Actual Issues" is there twice, at positions 4 and 5, so pages must be told apart by
    // position or name and not by caption. The comparison by index also fixes their order.
    const QStringList tabs{"Job Line", "Line Source", "Line Properties", "Planned Variants", "Actual Issues",
                           "Actual Issues", "Kitset Contents", "Warranty", "Dimensions", "Order History",
                           "Schedule Info", "Additional Fields"};
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(entry->tabText(i), tabs.at(i)) << i;
}

// "Go to Order" of a line source opens the supply order it names, by who
// supplies it.
TEST_F(JobOrdersTest, GoToOrderOpensTheSupplyOrderOfALineSource)
{
    task("J201", "WORK");
    jobLine(7201, "J201", 10, "WINCH", "Winch");
    // The line's own source row, which the database gave it.
    exec(QStringLiteral("update JOBLINESOURCE set SOURCEDBY='Purchasing', PURCHASEORDERNUMBER='PO77' "
                        "where HEADERSYSUNIQUEID=7201"));
    // The stub notes the arguments of each call instead of opening a screen, and the reference
    // returned keeps growing as calls are made.
    QList<QVariantList> &purchases = stubRoutine(QStringLiteral("ShowPurchaseOrder"));
    QList<QVariantList> &assemblies = stubRoutine(QStringLiteral("ShowAssemblyOrder"));
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsLines);
    // A longer wait than usual, since first the lines and then the source row of the current line
    // have to be read.
    settle(20);
    ASSERT_GE(f->qryDetailLines_->recordCount(), 1);
    ASSERT_TRUE(f->qryLineSource_->isActive());
    ASSERT_EQ(f->qryLineSource_->recordCount(), 1);
    f->GotoOrder();
    ASSERT_EQ(purchases.size(), 1);
    EXPECT_EQ(purchases.first().value(0).toString(), QStringLiteral("PO77"));
    EXPECT_TRUE(assemblies.isEmpty());
    // The number sits in the same column for both kinds of supply. SOURCEDBY alone decides which
    // screen opens, so "AO5" must go to the assembly routine.
    exec(QStringLiteral("update JOBLINESOURCE set SOURCEDBY='Assembly', PURCHASEORDERNUMBER='AO5'"));
    // The row was changed behind the screen, and GotoOrder works from the row the screen holds.
    f->qryLineSource_->refresh();
    f->GotoOrder();
    ASSERT_EQ(assemblies.size(), 1);
    EXPECT_EQ(assemblies.first().value(0).toString(), QStringLiteral("AO5"));
}

// "Data Sheets" of a job: the sheets of this job, by kind, number and no
// particular sheet.
TEST_F(JobOrdersTest, DataSheetsOpenOnTheJobsSheets)
{
    QList<QVariantList> &sheets = stubRoutine(QStringLiteral("ShowDataSheets"));
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    f->MasterActions->find(QStringLiteral("acMobilityServiceSheets"))->execute();
    ASSERT_EQ(sheets.size(), 1);
    // The whole list is compared, so an argument too many or in another place fails as well as a
    // wrong one.
    EXPECT_EQ(sheets.first(), (QVariantList{QStringLiteral("Job"), QStringLiteral("J201"), QString()}));
}

TEST_F(JobOrdersTest, AHistoryNoteIsAddedInItsGridAndStoredOnLeavingIt)
{
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->acDelete->isEnabled());
    auto *notes = f->findChild<QTabWidget *>(QStringLiteral("pcNotes"));
    ASSERT_NE(notes, nullptr);
    notes->setCurrentWidget(f->findChild<QWidget *>(QStringLiteral("tsHistoryNotes")));
    settle();
    ASSERT_NE(f->DBViewHistoryNotes, nullptr);
    QStringList captions;
    for (ui::TGridColumn *c : f->DBViewHistoryNotes->columns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Date", "Time", "Notes", "Reference", "Call Classification", "Sub Classification",
                                     "Follow-up Required", "Follow-up Date"}));
    // The focus decides what the actions work on: with the notes grid active, Add starts a note
    // and not a new order.
    f->DBViewHistoryNotes->setFocus();
    settle();
    EXPECT_TRUE(f->historyNotesActive());
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryHistoryNotes_->state(), db::DataSetState::Insert);
    typeIntoGridCell(f, *f->qryHistoryNotes_, "HISTORYNOTEREFERENCE", QStringLiteral("Rang owner"));
    // While the note is being entered, Delete may be on or the row may still be in edit; either
    // will do.
    EXPECT_TRUE(f->acDelete->isEnabled() || f->qryHistoryNotes_->isEditing());
    widget(f, "edtDescription")->setFocus();
    // After about 20 ms the note must not be stored yet: leaving the grid saves it after a delay,
    // not at once.
    settle(2);
    EXPECT_EQ(count("NOTESHISTORYMASTER", "LINKEDTO='J201'"), 0);
    // Long enough for that delay to pass, after which the note is saved and the grid no longer
    // counts as active.
    QTest::qWait(260);
    settle();
    EXPECT_FALSE(f->historyNotesActive());
    // Only the reference was typed. The type, the job number and today's date have to be filled in
    // by the program.
    EXPECT_EQ(committed(QStringLiteral("select HISTORYNOTETYPE || '|' || LINKEDTO || '|' || "
                                       "iif(HISTORYNOTEDATE = current_date, 'today', 'other') || '|' || "
                                       "HISTORYNOTEREFERENCE from NOTESHISTORYMASTER"))
                  .toString(),
              QStringLiteral("Job|J201|today|Rang owner"));
}

// ------------------------------------------------------------ saving

TEST_F(JobOrdersTest, AHeaderHeldElsewhereIsNotSaved)
{
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    db::Database &other = testsupport::sharedAttachment(company);
    // A second connection changes the row and does not commit, which holds it just as another
    // workstation would while saving.
    db::Transaction holding(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("update JOBHEADER set PURCHASEREFERENCE='theirs' where ORDERNUMBER='J201'"), {},
                &holding);
    auto *description = widget<QLineEdit>(f, "edtDescription");
    description->setFocus();
    description->selectAll();
    QTest::keyClicks(description, QStringLiteral("Rudder check"));
    settle(2);
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    // Lets go of the row and throws away "theirs", so that the second save below can succeed.
    holding.rollback();
    EXPECT_EQ(lastMessageText(), QStringLiteral("This document is being updated at another workstation, please try again"));
    EXPECT_EQ(header("J201", "ORDERDESCRIPTION"), QStringLiteral("Hull survey"));
    // The refused save must not cost the user the typing: the text is still there, and the record
    // is still being edited for another try.
    EXPECT_EQ(description->text(), QStringLiteral("Rudder check"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The same edit goes through now that nobody holds the row.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(header("J201", "ORDERDESCRIPTION"), QStringLiteral("Rudder check"));
}

TEST_F(JobOrdersTest, ClosingAsksToSavePendingChanges)
{
    // Yes has to come first: it stores "Kept", the text that the second pass must find unchanged
    // after "Dropped" was typed and refused.
    for (const int reply : {ui::mrYes, ui::mrNo}) {
        TfrmJobOrders *f = detailOf("J201");
        ASSERT_NE(f, nullptr);
        auto *description = widget<QLineEdit>(f, "edtDescription");
        description->setFocus();
        description->selectAll();
        QTest::keyClicks(description, reply == ui::mrYes ? QStringLiteral("Kept") : QStringLiteral("Dropped"));
        settle(2);
        // Only this question gets the reply under test; a different message would get its default
        // button and fail the text check below.
        answer(QStringLiteral("Do you wish to save pending changes?"), reply);
        ui::clearShownMessages();
        f->close();
        settle();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
        // No drops what was typed: the stored text is the one Yes kept.
        EXPECT_EQ(header("J201", "ORDERDESCRIPTION"), QStringLiteral("Kept"));
        // The closed screen is really deleted here, so the second pass starts from a new one
        // without the first pass's edits.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ------------------------------------------------------------ sub-screens

TEST_F(JobOrdersTest, TheOrderIsReadAgainAfterTheJobTasksScreenCloses)
{
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    f->MasterActions->find(QStringLiteral("acJobTasks"))->execute();
    settle();
    // The flag notes that the tasks screen was opened from here, and it decides whether coming
    // back reads the order again.
    EXPECT_TRUE(f->subScreenOpened(jobs::kJobTasksFlag));
    jobs::TfrmJobTasks *tasks = jobs::OpenJobTasksScreen();
    ASSERT_NE(tasks, nullptr);
    settle();
    EXPECT_EQ(common::EntryText(tasks->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J201"));
    // Stands for a change the tasks screen might make to the header while this screen still shows
    // the old text.
    exec(QStringLiteral("update JOBHEADER set ORDERDESCRIPTION='Tasks changed it' where ORDERNUMBER='J201'"));
    // Back on the screen while the tasks screen stays open: read again, the
    // flag kept.
    activate(tasks);
    activate(f);
    // The order is read some time after the screen becomes active and not in the same moment, so
    // the test waits before it looks.
    QTest::qWait(260);
    settle();
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERDESCRIPTION")),
              QStringLiteral("Tasks changed it"));
    EXPECT_TRUE(f->subScreenOpened(jobs::kJobTasksFlag));
    // Closed: once more, then the flag goes.
    exec(QStringLiteral("update JOBHEADER set ORDERDESCRIPTION='Last change' where ORDERNUMBER='J201'"));
    // A plain window takes the focus first, so that going back to the order screen is a real
    // change of active window and sets off the reading.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    activate(&other);
    // Deleting the screen stands for closing it. The pointer must not be used after this.
    delete tasks;
    activate(f);
    QTest::qWait(260);
    settle();
    other.close();
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERDESCRIPTION")), QStringLiteral("Last change"));
    // With the tasks screen gone, coming back later need not read the order again.
    EXPECT_FALSE(f->subScreenOpened(jobs::kJobTasksFlag));
}

// Add and the call road go through the creation routines and show the
// order they made; a quote on the list is handed to the dialog.
TEST_F(JobOrdersTest, AddAndTheCallRoadShowTheOrderTheCreationMade)
{
    QList<QVariantList> created;
    // Stands in for the creation dialog: it notes what it was given, makes a real order and
    // returns its number, which the screen then has to find and show.
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrder"), [this, &created](const QVariantList &args) {
        created << args;
        job("J301", "Open", 0);
        return QVariant(QStringLiteral("J301"));
    });
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrderFromCall"), [this, &created](const QVariantList &args) {
        created << args;
        job("J302", "Open", 0);
        return QVariant(QStringLiteral("J302"));
    });
    // Both routines refer to the local list, so they are taken out when the test ends, also when
    // an ASSERT ends it early.
    const auto unregister = qScopeGuard([] {
        core::RegisterOpenRoutine(QStringLiteral("CreateJobOrder"), {});
        core::RegisterOpenRoutine(QStringLiteral("CreateJobOrderFromCall"), {});
    });
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    // Add looks at the current row of the list, so the quote is made current first.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("Q204")));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].value(0).toString(), QStringLiteral("Q204"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J301"));

    // A job on the list hands no quote.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J201")));
    // The routine adds J301 again on the next call, so the first one has to be gone.
    exec(QStringLiteral("delete from JOBHEADER where ORDERNUMBER='J301'"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(created.size(), 2);
    // With a job on the current row the routine is still called, but it is given no quote number.
    EXPECT_EQ(created[1].value(0).toString(), QString());

    QString number;
    // The number comes back through the fourth argument. The 55 given last has to reach the
    // creation routine as its fourth value.
    jobs::ShowJobOrdersForCall(QStringLiteral("Harbour Marine"), QStringLiteral("Leaking hatch"), QStringLiteral("Call"),
                               number, QString(), 55);
    settle();
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(created[2].value(0).toString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(created[2].value(3).toInt(), 55);
    EXPECT_EQ(number, QStringLiteral("J302"));
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J302"));

    // With unsaved edits the call is dropped and nothing is answered.
    auto *description = widget<QLineEdit>(f, "edtDescription");
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral(" typed"));
    settle(2);
    // A marker value, so that an answer of any kind, even an empty one, would be noticed.
    number = QStringLiteral("untouched");
    jobs::ShowJobOrdersForCall(QStringLiteral("Harbour Marine"), QStringLiteral("Again"), QString(), number, QString(), 56);
    EXPECT_EQ(number, QStringLiteral("untouched"));
    // Still three calls: the creation routine was not even asked while edits were waiting.
    EXPECT_EQ(created.size(), 3);
    f->acCancel->trigger();
    settle();
}

// ------------------------------------------------------------ deleting

TEST_F(JobOrdersTest, DeleteOnTheListRefusesAJobWithActualsAndTakesAnotherWhole)
{
    // One row of actuals is enough to make J201 a job that has to stay.
    exec(QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, HEADERSYSUNIQUEID, ACTUALQTY) values ('J201', 1, 1)"));
    job("J206", "Open", 0);
    task("J206", "WORK");
    task("J206", "TEST");
    // J206 gets tasks, a line and a note but no actuals or invoice, so it can be deleted and there
    // is something in each table to go with it.
    jobLine(8001, "J206", 10, "SURVEY", "Survey");
    exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO) values ('Job', 'J206')"));
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J201")));
    // The answer stays in force for both deletes below. The refusal message is not this question,
    // so it gets its default button.
    answer(QStringLiteral("Are you sure you wish to delete this Record?"), ui::mrYes);
    ui::clearShownMessages();
    f->acDelete->trigger();
    settle();
    // This is the wording the database itself uses to refuse the delete, shown to the user without
    // the text around it.
    EXPECT_EQ(lastMessageText(), QStringLiteral("This Job Order has actual issues or invoices and cannot be deleted"));
    EXPECT_EQ(count("JOBHEADER", "ORDERNUMBER='J201'"), 1);
    EXPECT_EQ(count("JOBLINESACTUALS", "ORDERNUMBER='J201'"), 1);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J206")));
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(count("JOBHEADER", "ORDERNUMBER='J206'"), 0);
    EXPECT_EQ(count("JOBLINES", "ORDERNUMBER='J206'"), 0);
    EXPECT_EQ(count("JOBTASKS", "ORDERNUMBER='J206'"), 0);
    EXPECT_EQ(count("NOTESHISTORYMASTER", "LINKEDTO='J206'"), 0);
    // Checked last, because listed() moves the cursor off the current row.
    EXPECT_FALSE(listed(f).contains(QStringLiteral("J206")));
}

// ------------------------------------------------------------ printing

TEST_F(JobOrdersTest, PrintingAJobRunsItsOutputAndMarksItPrinted)
{
    recordRuns();
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    // The shortcut prints straight away, which reaches the output as device 2.
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Job Order"));
    EXPECT_EQ(runs[0].DeviceIndex, 2);
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    // The address comes from the customer's record, ready in case the sheet is mailed.
    EXPECT_EQ(runs[0].EmailAddress, QStringLiteral("accounts@harbour.example"));
    EXPECT_EQ(runs[0].SpecificFormConditions,
              QStringLiteral("\"Job Type;SERVICE\",\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;J201\""));
    // Only the status of the job sheet changes; the quote sheet keeps its own.
    EXPECT_EQ(header("J201", "PRINTSTATUS, QUOTEPRINTSTATUS"), QStringLiteral("Printed|Not Printed"));
    // The screen shows the new status without the order being opened again.
    EXPECT_EQ(f->cbxPrintStatus->currentText(), QStringLiteral("Printed"));
    // A preview leaves the print status alone.
    exec(QStringLiteral("update JOBHEADER set PRINTSTATUS='Not Printed' where ORDERNUMBER='J201'"));
    // The status was set back directly, so the screen reads it again; otherwise it would still
    // show "Printed" before the preview.
    f->rereadHeader();
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].DeviceIndex, 5);
    EXPECT_EQ(header("J201", "PRINTSTATUS"), QStringLiteral("Not Printed"));
}

TEST_F(JobOrdersTest, PrintingStopsForPlannedJobsAndMissingScriptsAndAQuoteOpensItsMenu)
{
    recordRuns();
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS='Planned' where ORDERNUMBER='J201'"));
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J201")));
    ui::clearShownMessages();
    // Printing is asked for from the List page, so it works on the row made current above.
    f->PrintOrder(2);
    settle();
    // SetUp turned off printing for planned jobs. Nothing may reach the output, and the user is
    // told what to change.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Change from Planned status to allow printing"));
    EXPECT_TRUE(runs.isEmpty());

    // The status is out of the way now, so the next refusal can only come from the script.
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS='Open' where ORDERNUMBER='J201'"));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, ORDERSCRIPTMANDATORY) values ('Safety Check', 1)"));
    // The script counts because it is tied to this screen by name and is marked as mandatory.
    exec(QStringLiteral("insert into ORDERSCRIPTS (SCRIPTNAME, SCREENNAME) values ('Safety Check', 'Job Orders')"));
    refreshReads();
    ui::clearShownMessages();
    f->PrintOrder(2);
    settle();
    // Each missing script is on a line of its own, so the text ends with a line break.
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("Please run the following mandatory order scripts before printing:\nSafety Check\n"));
    EXPECT_TRUE(runs.isEmpty());
    // Whether the scripts were run is noted on the order itself, so J201 may print now while other
    // orders still may not.
    exec(QStringLiteral("update JOBHEADER set ORDERSCRIPTRUN=1 where ORDERNUMBER='J201'"));
    refreshReads();
    f->PrintOrder(2);
    settle();
    EXPECT_EQ(runs.size(), 1);

    // A quote's print button opens the quote menu; "Print Quote" prints it.
    runs.clear();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("Q204")));
    // The mandatory script applies to the quote too, so it is marked as run in order to test the
    // menu alone.
    exec(QStringLiteral("update JOBHEADER set ORDERSCRIPTRUN=1 where ORDERNUMBER='Q204'"));
    refreshReads();
    bool menuShown = false;
    // An open menu holds up the click until it closes. The timer is therefore set beforehand:
    // after 50 ms it notes whether the menu is showing and closes it.
    QTimer::singleShot(50, f, [f, &menuShown] {
        menuShown = f->pmnuQuotePrint->isVisible();
        f->pmnuQuotePrint->close();
    });
    f->btnPrint->click();
    settle();
    EXPECT_TRUE(menuShown);
    // Opening the menu and leaving it prints nothing.
    EXPECT_TRUE(runs.isEmpty());
    f->pmnuQuotePrint->actions().value(0)->trigger();
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Job Quote"));
    // The quote goes out as device 0 and not 2 like the job sheet, so it is not printed straight
    // away.
    EXPECT_EQ(runs[0].DeviceIndex, 0);
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;Q204\""));
}

// A sheet that never reached a printer leaves its print status alone: the
// job sheet printed straight away, the quote with the printer chosen in
// "Report Options", on a computer without a printer.
TEST_F(JobOrdersTest, ASheetThatNeverReachedAPrinterLeavesItsPrintStatus)
{
    // The real outputs look themselves up by name in OUTPUTMASTER, so the job sheet and the quote
    // each need a row there.
    for (const char *output : {"Job Order", "Job Quote"})
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, SELECTIONCRITERIA, "
                            "OUTPUTFILENAME) values (:N, 0, 'System', 'select * from JOBHEADER', "
                            "'\"Order No;JOBHEADER.ORDERNUMBER = :SCREENPARAM\"', 'JobOrder.fr3')"),
             {{QStringLiteral("N"), QLatin1String(output)}});
    exec(QStringLiteral("update JOBHEADER set ORDERSCRIPTRUN=1"));
    refreshReads();
    // Stays in force until the end of the test, so both passes go through the program's own
    // outputs with no printer present.
    const documentstest::ProgramOutputsWithoutPrinter noPrinter;
    TfrmJobOrders *f = open();
    ASSERT_NE(f, nullptr);
    for (const bool quote : {false, true}) {
        SCOPED_TRACE(quote ? "quote" : "job sheet");
        const char *number = quote ? "Q204" : "J201";
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QLatin1String(number)));
        ui::clearShownMessages();
        if (quote) {
            // The dialog holds up the call that opens it, so the code that presses its Print
            // button has to be waiting before the menu entry is triggered.
            whenModal([](QWidget *modal) {
                auto *options = qobject_cast<core::TfrmPrintOption *>(modal);
                ASSERT_NE(options, nullptr);
                options->btnPrint->click();
            });
            f->pmnuQuotePrint->actions().value(0)->trigger();
        } else {
            f->PrintOrder(2);
        }
        settle();
        // The list is compared whole: the user is told once that there is no printer, and nothing
        // else.
        EXPECT_EQ(messageTexts(), QStringList{reporting::kNoPrinter});
        // Both fields are checked in both passes, so a status written to the wrong one would show
        // as well.
        EXPECT_EQ(header(number, "PRINTSTATUS, QUOTEPRINTSTATUS"), QStringLiteral("Not Printed|Not Printed"));
    }
}

// The job sheet as a PDF through the program's own runner and the demo
// company's layout: this job and its lines, nothing of another job.
TEST_F(JobOrdersTest, TheJobSheetPrintsThisJobAndItsLines)
{
    task("J201", "WORK");
    jobLine(7101, "J201", 10, "SURVEY", "Hull survey and report");
    jobLine(7102, "J201", 20, "ANTIFOUL", "Antifouling two coats");
    // A line of another order, there to prove that the sheet leaves it out.
    jobLine(7103, "Q204", 10, "MAST", "Mast inspection");
    // The screen's order number picks the header through SCREENPARAM, and the lines are then read
    // for the order number of that header. This is what keeps other jobs off the sheet.
    exec(QStringLiteral(
        "insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME, "
        "MASTERSQL, SELECTIONCRITERIA, DETAILSQL1, DETAILCAPTION1, SPECIFICSCREEN) values ('Job Order', 0, 'Report', "
        "'Company', 'Jobs', 'JobOrder', 'select JOBHEADER.*, JOBHEADER.ORDERADDRESS1 as ORDERADDRESSBLOCK from JOBHEADER', "
        "'\"Order No;JOBHEADER.ORDERNUMBER = :SCREENPARAM\"', 'select TASKSEQUENCE, TASKNAME, LINENUMBER, LINECODE, "
        "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, EXTENDEDNETTPRICE from JOBLINES where ORDERNUMBER = "
        ":ORDERNUMBER order by TASKSEQUENCE, TASKNAME, LINENUMBER', "
        "'Lines', 'Job Orders')"));
    QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
    const QString layout = core::run().AppPath + QStringLiteral("Reports/JobOrder.fr3");
    // QFile::copy does not overwrite, so a layout left by an earlier run would make the copy fail.
    QFile::remove(layout);
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/JobOrder.fr3"), layout));
    refreshReads();
    recordRuns();
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    // This run is only recorded. It supplies the exact arguments that the screen would send.
    f->PrintOrder(4);
    settle();
    ASSERT_EQ(runs.size(), 1);
    // The same run to a file, through the real runner.
    core::OutputRunArgs a = runs.first();
    // Only the target is changed in the copy, so the selection printed is the one the screen made.
    // The folder and the PDF are removed when the test ends.
    QTemporaryDir dir;
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    // For an export of this kind the file to write is given as the CC address.
    a.CCAddress = dir.path() + QStringLiteral("/job.pdf");
    // Puts the program's own runner in place of the recorder, for this one call.
    core::installOutputHost(&reporting::outputHost());
    const auto uninstall = qScopeGuard([] { core::installOutputHost(nullptr); });
    core::outputHost().RunOutputByName(a);
    // If no file was made, the messages the runner showed are printed, since they are likely to
    // say why.
    ASSERT_TRUE(QFileInfo::exists(a.CCAddress)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // Turns the PDF into text on standard output. The pdftotext program has to be installed;
    // without it, or after 20 seconds, the next line fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), a.CCAddress, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *shown : {"J201", "Harbour Marine", "SURVEY", "Hull survey and report", "ANTIFOUL",
                              "Antifouling two coats"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // Neither the other order, nor its line, nor a job without lines may appear.
    for (const char *other : {"Q204", "MAST", "J202"})
        EXPECT_FALSE(text.contains(QLatin1String(other))) << other;
}

// "Edit Deposit" opens "Customer Deposits" on the job's own deposit.
TEST_F(JobOrdersTest, EditDepositOpensTheJobsDeposit)
{
    QList<QVariantList> opened;
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerDeposits"), [&opened](const QVariantList &args) {
        opened << args;
        return QVariant();
    });
    // The routine refers to the local list, so it is taken out again however the test ends.
    const auto unregister = qScopeGuard([] { core::RegisterOpenRoutine(QStringLiteral("ShowCustomerDeposits"), {}); });
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    auto *edit = widget<QPushButton>(f, "btnEditDeposit");
    ASSERT_NE(edit, nullptr);
    edit->click();
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].value(0).toInt(), 0);
    // The kind of deposit matches the one that "Create Deposit" stores, and together with the job
    // number it tells the deposits screen which one to show.
    EXPECT_EQ(opened[0].value(1).toString(), QStringLiteral("Specific Job Order"));
    EXPECT_EQ(opened[0].value(2).toString(), QStringLiteral("J201"));
}

// "Create Deposit" opens "Create Order Deposit" on the job: typed into and
// accepted, it is a "Specific Job Order" deposit in the company's currency,
// and the header shows the job's deposit totals at once. A cancelled
// dialog creates nothing.
TEST_F(JobOrdersTest, CreateDepositCreatesTheJobsDeposit)
{
    // The customer's default method is Cheque, and that method leads to account BNZ and its way of
    // banking. The dialog can then fill all three without typing. The order total of 400 is what
    // the remaining balance is worked out from.
    rows({QStringLiteral("insert into PAYMENTACCOUNTS (ACCOUNTCODE) values ('BNZ')"),
          QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) "
                         "values ('Cheque', 'BNZ', 'Using Bank Deposit')"),
          QStringLiteral("update CUSTOMERMASTER set DEFAULTPAYMENTMETHOD = 'Cheque' where CUSTOMER = 'Harbour Marine'"),
          QStringLiteral("update JOBHEADER set BILLINGCUSTOMER = 'Harbour Marine', ORIGINALTOTALAMOUNT = 400 "
                         "where ORDERNUMBER = 'J201'")});
    refreshReads();
    TfrmJobOrders *f = detailOf("J201");
    ASSERT_NE(f, nullptr);
    auto *create = widget<QPushButton>(f, "btnCreateDeposit");
    ASSERT_NE(create, nullptr);
    // Puts all deposits into one text, so a second one would show too. In SQL a null would make
    // the whole joined text null, so a missing currency is shown as a dash.
    const QString deposits = QStringLiteral("select list(DEPOSITFOR || ':' || ORDERNUMBER || ':' || CUSTOMER || ':' || "
                                            "PAYMENTMETHOD || ':' || BANKINGMETHOD || ':' || PAYMENTACCOUNT || ':' || "
                                            "DEPOSITAMOUNT || ':' || COALESCE(NULLIF(CURRENCYCODE, ''), '-') || ':' || "
                                            "EXCHANGERATE || ':' || PAYERNAME) from CUSTOMERDEPOSITS");
    // Sets up what to do when the dialog opens and returns a flag that tells whether it did. The
    // flag is shared because the dialog comes up after this function has returned. The test checks
    // it, since an ASSERT inside the callback does not end the test itself.
    const auto onDialog = [this](std::function<void(documents::TfrmOrderDeposit *)> fn) {
        auto seen = std::make_shared<bool>(false);
        whenModal([fn, seen](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmOrderDeposit *>(modal);
            ASSERT_TRUE(d) << "no Create Order Deposit";
            *seen = true;
            fn(d);
        });
        return seen;
    };

    auto seen = onDialog([](documents::TfrmOrderDeposit *d) {
        EXPECT_EQ(orderdeposittest::value(d, "ORDERNUMBER"), QStringLiteral("J201"));
        EXPECT_EQ(orderdeposittest::value(d, "BILLINGCUSTOMER"), QStringLiteral("Harbour Marine"));
        EXPECT_EQ(orderdeposittest::value(d, "CURRENCYCODE"), QString());
        // The whole order total, as no deposit has been made so far.
        EXPECT_EQ(orderdeposittest::amount(d, "ORDERAMOUNT"), db::Money(400));
        d->btnCancel->click();
    });
    create->click();
    settle();
    EXPECT_TRUE(*seen);
    // Cancelling has stored no deposit at all.
    EXPECT_TRUE(db::variantText(committed(deposits)).isEmpty());

    seen = onDialog([](documents::TfrmOrderDeposit *d) {
        EXPECT_EQ(orderdeposittest::value(d, "PAYMENTMETHOD"), QStringLiteral("Cheque"));
        orderdeposittest::typeInto(d, "edtDepositAmount", QStringLiteral("150"));
        // 400 less the 150 typed leaves 250, worked out while the dialog is still open.
        EXPECT_EQ(orderdeposittest::amount(d, "REMAININGBALANCE"), db::Money(250));
        orderdeposittest::typeInto(d, "edtPayerName", QStringLiteral("Ana Kahu"));
        d->btnAccept->click();
    });
    create->click();
    settle();
    EXPECT_TRUE(*seen);
    // The amount and the payer were typed. The banking method and the account came with Cheque,
    // and the dash with rate 1 means the company's own currency.
    EXPECT_EQ(db::variantText(committed(deposits)),
              QStringLiteral("Specific Job Order:J201:Harbour Marine:Cheque:Using Bank Deposit:BNZ:150.00:-:"
                             "1.00000000:Ana Kahu"));
    // Read from the open screen without opening the order again. No part of the deposit has been
    // used yet, so the total and the unapplied amount are both 150.
    EXPECT_EQ(db::variantText(f->qryMasterEntry_->fieldByName(QStringLiteral("TOTALDEPOSITAMOUNT")).value()),
              QStringLiteral("150.00"));
    EXPECT_EQ(db::variantText(f->qryMasterEntry_->fieldByName(QStringLiteral("UNAPPLIEDDEPOSITAMOUNT")).value()),
              QStringLiteral("150.00"));
}

} // namespace
