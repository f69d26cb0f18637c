// The "Batch" bar of the job order's Lines page: the batch screens opened
// for the job shown, the lines they wrote on the page with the last one
// current and the order priced after them (not after add-on lines), the
// task test, and a catalogue choice cancelled.
#include "../documents/addonstest.h"
#include "../documents/linestest.h"
#include "../documents/picklisttest.h"

#include "documents/batchlines.h"
#include "documents/frmbatchlists.h"
#include "documents/frmaddonsalespopup.h"
#include "jobs/frmbatchtemplates.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using jobs::TfrmJobOrders;

// The refusal test compares the shown messages with a list holding just this text, so a change of
// wording or a second message makes it fail.
const QString kNeedsMultiLineTask = QStringLiteral("To add more lines you will need at least one Multiple Line Task");

// Works on job J3, which starts with one line (id 9101, BOLT-M8) and one task that takes multiple
// lines. The order pricing is replaced by a counter, so the tests check how often pricing runs,
// not what it works out.
class JobBatchBarTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        // This state outlives a single test, so it is emptied here and again in TearDown;
        // otherwise one test's job could carry over into the next.
        jobs::jobOrderState() = {};
        rows(addonstest::addOnRows());
        // The order of the statements matters. The update of JOBHEADER has no where clause, so it
        // gives J3 its type and tax group only because J3 is inserted first. JOBRULES is emptied
        // so that the inserted row is the only one. TEST_PRICING_RUNS must exist before the
        // procedure that writes to it is altered; that procedure adds one row per call and returns
        // REFRESHLINES = 1.
        rows({"insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
              "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')",
              "delete from JOBRULES",
              "insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')",
              "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
              "values ('J3', 'Harbour Marine', 'Open', current_date)",
              "update JOBHEADER set JOBTYPE = 'SERVICE', JOBSTYLE = 'Customer', TAXGROUP = 'LOCAL'",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, CODETYPE, LINECODE, "
              "LINEDESCRIPTION, LINEUNIT, ORDERQTY) values (9101, 'J3', 'MAIN', 10, 10, 'Item Code', 'BOLT-M8', "
              "'Bolt M8', 'EA', 10)",
              // Every run of the order pricing counted.
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LINENUMBERING, LISTLINKEDTO) "
              "values ('JOBKIT', 'Job kit', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('JOBKIT', 10, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 4)",
              "create table TEST_PRICING_RUNS (ORDERNUMBER varchar(15))",
              "alter procedure GET_ORDERPRICING (PASSEDORDER VARCHAR(15), PASSEDORDERCLASS VARCHAR(10), "
              "PASSEDCUSTOMER VARCHAR(50), PRICEDATE TIMESTAMP) RETURNS (REFRESHLINES INTEGER) AS "
              "BEGIN insert into TEST_PRICING_RUNS values (:PASSEDORDER); REFRESHLINES = 1; END"});
        // The link type of this task is what lets the line screens open for J3; a job without such
        // a task gets the refusal message instead.
        task(QStringLiteral("J3"), QStringLiteral("MAIN"), 10, documents::kMultipleJobLinesLink);
        refreshReads();
        ui::clearShownMessages();
    }
    void TearDown() override
    {
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    // Lets queued events and short timers run: the default 15 rounds wait at least 150 ms, and
    // settle(25) at least 250 ms.
    static void settle(int rounds = 15)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Returns the visible job orders form with its Lines page in front, or nullptr when none is
    // shown, so callers assert before using it.
    TfrmJobOrders *openLines(const QString &Order)
    {
        jobs::ShowJobOrders(Order);
        TfrmJobOrders *f = nullptr;
        // Only visible forms count, which leaves out one that was closed but is not yet deleted.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Looks the button up by object name and gives nullptr when the name does not exist on the
    // form.
    static QPushButton *button(TfrmJobOrders *f, const char *Name)
    {
        return f->findChild<QPushButton *>(QLatin1String(Name));
    }

    // Counts all runs since SetUp, for every order, as the condition is true for each row. To test
    // a single action, compare the count before and after it.
    int pricingRuns() const { return count(QStringLiteral("TEST_PRICING_RUNS"), QStringLiteral("1 = 1")); }
};

// "Lists" and "Items" write their rows into the job; the page then shows
// them with the last line current, and the order pricing ran once each.
TEST_F(JobBatchBarTest, LinesFromTheBatchScreensAreShownLastLineCurrentAndPriced)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J3"));
    ASSERT_TRUE(f);
    // The field lines is the job's total after the case, not the number added. J3 starts with 1
    // line, "Lists" brings it to 2 and "Items" to 3, so the cases depend on running in this order.
    struct Case {
        const char *button;
        const char *codeType;
        const char *code;
        int lines;
    };
    for (const Case &c : {Case{"mnuLists", "Item Code", "NUT-M8", 2}, Case{"mnuItems", "", "BOLT-M8", 3}}) {
        SCOPED_TRACE(c.button);
        const int runsBefore = pricingRuns();
        QString title;
        // The handler is set before the click because a modal screen runs its own event loop, and
        // the click may not return until that screen is closed.
        whenModal([&title, c](QWidget *modal) {
            // "Lists" asks for the list first, then shows its lines.
            if (qobject_cast<common::TfrmqryLookup *>(modal)) {
                // The lists screen appears only after the pick list has closed, which happens
                // further down in this handler. The timer is therefore started first and finds the
                // new screen as the active modal widget when it fires.
                QTimer::singleShot(100, [&title] {
                    auto *screen = qobject_cast<documents::TfrmBatchLists *>(QApplication::activeModalWidget());
                    ASSERT_NE(screen, nullptr) << "no lists screen";
                    title = screen->windowTitle();
                    screen->btnSelectAll->click();
                    screen->btnCreate->click();
                    // If Create leaves the screen open, Cancel ends its modal loop, so the test
                    // goes on and fails on the counts instead of hanging.
                    if (screen->isVisible())
                        screen->btnCancel->click();
                });
                documentstest::takeFromPickList(modal, QStringLiteral("LISTCODE"), QStringLiteral("JOBKIT"));
                return;
            }
            auto *screen = qobject_cast<documents::TfrmBatchEntry *>(modal);
            ASSERT_NE(screen, nullptr) << "no batch screen";
            title = screen->windowTitle();
            // One row replaces whatever the screen had loaded. For "Items" the code type stays
            // empty, and the line must still be written.
            documents::BatchSourceRow r;
            r.CodeType = QLatin1String(c.codeType);
            r.Code = QLatin1String(c.code);
            r.Unit = QStringLiteral("EA");
            r.Quantity = db::Decimal(4);
            screen->Rows = {r};
            screen->btnCreate->click();
            if (screen->isVisible())
                screen->btnCancel->click();
        });
        ASSERT_TRUE(button(f, c.button));
        button(f, c.button)->click();
        settle(25);
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J3'")), c.lines);
        db::SqlDataSet &l = *f->qryDetailLines_;
        EXPECT_EQ(l.recordCount(), c.lines);
        // recNo() counts from 0, so the last of 3 lines is number 2.
        EXPECT_EQ(l.recNo(), c.lines - 1);
        EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QLatin1String(c.code));
        EXPECT_EQ(pricingRuns(), runsBefore + 1);
    }
    f->close();
    settle();
}

// Add-on lines are refreshed onto the page but not priced by the order.
TEST_F(JobBatchBarTest, AddOnLinesAreNotRepriced)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J3"));
    ASSERT_TRUE(f);
    // The add-on lines are written for the current line, so 9101 is made current first; the check
    // on ADDONSALESLINKID below relies on it.
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), 9101));
    settle();
    const int runsBefore = pricingRuns();
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmAddonSalesPopup *>(modal);
        ASSERT_TRUE(d) << "no add-on popup";
        d->btnCreate->click();
    });
    button(f, "mnuAddOnSaleItems")->click();
    settle(25);
    EXPECT_GT(count(QStringLiteral("JOBLINES"), QStringLiteral("ADDONSALESLINKID = 9101")), 0);
    // Comparing the page with the table shows that the page was refreshed, without fixing how many
    // add-on lines the data gives.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J3'")));
    EXPECT_EQ(pricingRuns(), runsBefore);
    f->close();
    settle();
}

// A job with only a task-bill task: the line screens are refused with the
// message and none opens; "Templates" still opens.
TEST_F(JobBatchBarTest, OnlyTemplatesWorkWithoutAMultipleLineTask)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J2"));
    ASSERT_TRUE(f);
    for (const char *name : {"mnuLists", "mnuItems", "mnuDescriptors", "mnuBatchKitSets", "mnuCatalogue"}) {
        SCOPED_TRACE(name);
        // Cleared for each button, so the comparison below proves that this button alone gave
        // exactly one message.
        ui::clearShownMessages();
        ASSERT_TRUE(button(f, name));
        button(f, name)->click();
        settle();
        EXPECT_EQ(messageTexts(), QStringList{kNeedsMultiLineTask});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Stays empty if no modal screen opens, so the comparison of the title also catches that.
    QString opened;
    whenModal([&opened](QWidget *modal) {
        auto *d = qobject_cast<jobs::TfrmBatchTemplates *>(modal);
        ASSERT_NE(d, nullptr);
        opened = d->windowTitle();
        d->reject();
    });
    button(f, "mnuBatchTemplates")->click();
    settle();
    EXPECT_EQ(opened, QStringLiteral("Batch Entry - Templates"));
    f->close();
    settle();
}

// Closing the catalogue choice without one opens no batch screen.
TEST_F(JobBatchBarTest, ACancelledCatalogueChoiceOpensNothing)
{
    // Two catalogues: with one the choice is not asked.
    exec(QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('PARTS', 7)"));
    exec(QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('TOOLS', 8)"));
    refreshReads();
    TfrmJobOrders *f = openLines(QStringLiteral("J3"));
    ASSERT_TRUE(f);
    // An ASSERT inside the handler leaves only the handler, not the test. This flag is set after
    // those checks and shows that they were reached and passed.
    bool offered = false;
    whenModal([&offered](QWidget *modal) {
        auto *choice = qobject_cast<QDialog *>(modal);
        ASSERT_NE(choice, nullptr) << "no catalogue choice";
        ASSERT_EQ(qobject_cast<documents::TfrmBatchEntry *>(modal), nullptr);
        offered = true;
        choice->reject();
    });
    button(f, "mnuCatalogue")->click();
    settle(25);
    EXPECT_TRUE(offered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The modal check above would miss a batch screen opened without being modal, so the open
    // catalogue screen is asked for as well.
    EXPECT_EQ(documents::openBatchScreen(documents::BatchFlavour::Catalogue), nullptr);
    EXPECT_EQ(pricingRuns(), 0);
    f->close();
    settle();
}

} // namespace
