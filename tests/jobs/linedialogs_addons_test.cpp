// "Add-On Sale Items" on the lines page of the job order screen: shown for
// an item that has add-on sales, it offers them for the posted line, and
// the lines it adds go to that line's task, numbered within it.
#include "../documents/addonstest.h"
#include "../documents/linestest.h"

#include "documents/frmaddonsalespopup.h"
#include "documents/ordersettings.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

// Seeds job J1 with one item line in each of two tasks, opens the job order screen on it and moves
// the line dataset between the two lines to see the add-on button hide and show. Pressing the
// button brings up a modal popup, which a handler queued beforehand answers by creating the lines.
// The outcome is then checked twice, in the committed JOBLINES rows and in the dataset the screen
// still holds. The seed rows must exist before the screen opens, and events are pumped after each
// step so the screen can follow.
class JobAddOnEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        // This state outlives a single test, so it is cleared here and again in TearDown.
        jobs::jobOrderState() = {};
        rows(addonstest::addOnRows());
        rows({"insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
              "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')",
              "delete from JOBRULES",
              "insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')",
              "update JOBHEADER set JOBTYPE = 'SERVICE', JOBSTYLE = 'Customer', TAXGROUP = 'LOCAL' "
              "where ORDERNUMBER = 'J1'",
              // T-A comes first and would take a line without a task.
              "insert into JOBLINES (ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
              "ORDERQTY) values ('J1', 'T-A', 20, 10, 'Item Code', 'NUT-M8', 'EA', 5)",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, CODETYPE, LINECODE, "
              "LINEDESCRIPTION, LINEUNIT, ORDERQTY) values (9101, 'J1', 'T-B', 30, 10, 'Item Code', 'BOLT-M8', "
              "'Bolt M8', 'EA', 10)"});
    }
    void TearDown() override
    {
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    // Fifteen rounds of 10 ms give queued events and short timers about 150 ms to run.
    static void settle(int rounds = 15)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
};

TEST_F(JobAddOnEntryTest, AddOnSaleItemsAddsTheLinesToTheLinesTask)
{
    jobs::ShowJobOrders(QStringLiteral("J1"));
    TfrmJobOrders *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
            f = s;
    ASSERT_TRUE(f);
    activate(f);
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    auto *button = f->findChild<QPushButton *>(QStringLiteral("mnuAddOnSaleItems"));
    ASSERT_TRUE(button);
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_TRUE(l.locate(QStringLiteral("LINECODE"), QStringLiteral("NUT-M8")));
    settle();
    EXPECT_TRUE(button->isHidden()) << "NUT-M8 has no add-on sales";
    // Located by its key because the added lines must carry 9101 in ADDONSALESLINKID.
    ASSERT_TRUE(l.locate(QStringLiteral("SYSUNIQUEID"), 9101));
    settle();
    ASSERT_FALSE(button->isHidden());
    QString shownLine;
    // Queued before the click, since the popup is modal. An ASSERT in the lambda leaves only the
    // lambda, so shownLine stays empty and the later comparison fails too.
    whenModal([&shownLine](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmAddonSalesPopup *>(modal);
        ASSERT_TRUE(d) << "no add-on popup";
        shownLine = d->edtLineNo->text() + QLatin1Char(' ') + d->edtCode->text();
        d->btnCreate->click();
    });
    button->click();
    settle();
    EXPECT_EQ(shownLine, QStringLiteral("10 BOLT-M8"));
    EXPECT_EQ(committed(QStringLiteral("select list(LINECODE || ':' || TASKNAME || ':' || TASKSEQUENCE || ':' || "
                                       "LINENUMBER, ';') from (select * from JOBLINES where ORDERNUMBER = 'J1' "
                                       "and ADDONSALESLINKID = 9101 order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("NUT-M8:T-B:30:20;INSTALL:T-B:30:30"));
    // The lines as stored are shown.
    EXPECT_EQ(l.recordCount(), 4);
    // The two seeded lines and the two added make four, and the link proves the new ones are among
    // them.
    EXPECT_TRUE(l.locate(QStringLiteral("ADDONSALESLINKID"), 9101));
    f->close();
    settle();
}

} // namespace
