// "Move Actual to another Job" on the job order screen: the actual of the
// current job line moved to a line of the target job, the refusals, the
// line made for it, the copy's columns and the log, read back as stored.
#include "../documents/linestest.h"

#include "common/frmqrylookup.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

class JobActualMoveTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        jobs::jobOrderState() = {};
        rows({"insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
              "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')",
              "delete from JOBRULES",
              "insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')",
              "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
              "values ('J3', 'Harbour Marine', 'Open', current_date)",
              "update JOBHEADER set JOBTYPE = 'SERVICE', JOBSTYLE = 'Customer', TAXGROUP = 'LOCAL'",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, LINESTATUS, "
              "CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY) values (9001, 'J1', 'T-A', 20, 10, 'Open', "
              "'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 5)",
              "insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, ACTUALDATE, "
              "ACTUALQTY, INVOICEDQTY, CHARGESTYLE, CODETYPE, LINECODE, ACTUALUNIT, ACTUALUNITCOST, BATCHNO, "
              "RECORDEDNOTES, ISSUESOURCE, NOINVENTORYTRANS) values (9501, 9001, 'J1', 'T-A', '2026-03-04', 3, 0, "
              "'Chargeable', 'Item Code', 'BOLT-M8', 'EA', 7.5, 'B7', 'Fitted on site', 'PO Receipt', 1)"});
        task(QStringLiteral("J3"), QStringLiteral("MAIN"), 10, documents::kMultipleJobLinesLink);
        refreshReads();
        ui::clearShownMessages();
        answer(ui::mrYes);
    }
    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    // Questions answered so, their texts kept.
    void answer(int Answer)
    {
        ui::setMessageAnswerer([this, Answer](const ui::MessageRequest &r) {
            if (r.kind == ui::MsgKind::Confirmation) {
                questions << r.text;
                return Answer;
            }
            return ui::modalResultOf(r.defaultButton);
        });
    }

    static void settle(int rounds = 15)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The next pick list: the row holding Value chosen; blank closes it
    // without a choice. Then Next, when given.
    void pick(const QString &Value, std::function<void()> Next = {})
    {
        whenModal([Value, Next](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            if (Next)
                Next();
            if (Value.isEmpty()) {
                lookup->reject();
                return;
            }
            ui::TGridDBTableView *view = lookup->DBView;
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int c = 0; c < int(view->columns().size()); ++c)
                    if (view->dataModel()->text(r, c) == Value) {
                        view->setFocusedRow(r);
                        lookup->btnClose->click();
                        return;
                    }
            ADD_FAILURE() << "no row holds " << Value.toStdString();
            lookup->reject();
        });
    }

    // J1 on its lines, BOLT-M8's line and its actual current; the move run
    // as the grid menu runs it.
    TfrmJobOrders *openAndMove()
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                screen = s;
        if (!screen)
            return nullptr;
        activate(screen);
        settle();
        screen->pcMaster->setCurrentWidget(screen->tsLines);
        settle();
        if (!screen->qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), 9001))
            return nullptr;
        settle();
        QMetaObject::invokeMethod(screen, "SwapActualToAnotherJob");
        settle(25);
        return screen;
    }

    QString actualsOf(const char *Order) const
    {
        return committed(QStringLiteral("select coalesce(list(SYSUNIQUEID), '') from JOBLINESACTUALS where "
                                        "ORDERNUMBER = '%1'")
                             .arg(QLatin1String(Order)))
            .toString();
    }

    QStringList questions;
    TfrmJobOrders *screen = nullptr;
};

// Each refusal tells why, and the actual stays where it was with nothing
// logged or made.
TEST_F(JobActualMoveTest, RefusalsLeaveTheActualOnItsJob)
{
    struct Case {
        const char *name;
        const char *setUp;
        const char *target, *task;
        const char *message;
    };
    const Case cases[] = {
        {"closed line", "update JOBLINES set LINESTATUS = 'Closed' where SYSUNIQUEID = 9001", nullptr, nullptr,
         "Sorry this Job line has been closed"},
        {"invoiced actual", "update JOBLINESACTUALS set INVOICEDQTY = 1 where SYSUNIQUEID = 9501", nullptr, nullptr,
         "Sorry line has been Invoiced"},
        {"single task bill target", nullptr, "J2", nullptr,
         "Sorry the Job Task you are transfering to must be a Multi Line Task"},
        {"no task chosen", nullptr, "J1", "", "Please enter a Task Name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setUp)
            exec(QLatin1String(c.setUp));
        refreshReads();
        ui::clearShownMessages();
        if (c.target) {
            const QString task = c.task ? QLatin1String(c.task) : QString();
            const bool asksTask = c.task != nullptr;
            pick(QLatin1String(c.target), [this, asksTask, task] {
                if (asksTask)
                    pick(task);
            });
        }
        TfrmJobOrders *f = openAndMove();
        ASSERT_TRUE(f);
        EXPECT_TRUE(messageTexts().contains(QLatin1String(c.message))) << messageTexts().join('|').toStdString();
        EXPECT_EQ(actualsOf("J1"), QStringLiteral("9501"));
        EXPECT_EQ(count(QStringLiteral("JOBLINEACTUALMOVE"), QStringLiteral("1 = 1")), 0);
        EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("LINECREATION = 'From Actual'")), 0);
        exec(QStringLiteral("update JOBLINES set LINESTATUS = 'Open' where SYSUNIQUEID = 9001"));
        exec(QStringLiteral("update JOBLINESACTUALS set INVOICEDQTY = 0"));
        f->close();
        settle();
        screen = nullptr;
    }
}

// Without a line for the code on the target the user is asked; the line
// made is "From Actual" at quantity 0 in the target's task, and the copy
// keeps what the actual said with a new key; the log names both sides.
TEST_F(JobActualMoveTest, AMovedActualGoesToALineMadeForItAndIsLogged)
{
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    EXPECT_EQ(questions, QStringList{QStringLiteral("A Job Line does not exist, do you wish to create it?")});
    EXPECT_EQ(actualsOf("J1"), QString());
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"),
                     QStringLiteral("LINENUMBER, LINESTATUS, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, "
                                    "TASKNAME, TASKSEQUENCE"),
                     QStringLiteral("ORDERNUMBER = 'J3' and LINECREATION = 'From Actual'")),
              QStringLiteral("10|Open|Item Code|BOLT-M8|Bolt M8|EA|0.0000|MAIN|10"));
    const qint64 made = committed(QStringLiteral("select SYSUNIQUEID from JOBLINES where ORDERNUMBER = 'J3'"))
                            .toLongLong();
    EXPECT_EQ(newest(QStringLiteral("JOBLINESACTUALS"),
                     QStringLiteral("HEADERSYSUNIQUEID, TASKNAME, ACTUALDATE, ACTUALQTY, CHARGESTYLE, BATCHNO, "
                                    "RECORDEDNOTES, ACTUALUNITCOST, NOINVENTORYTRANS"),
                     QStringLiteral("ORDERNUMBER = 'J3'")),
              QStringLiteral("%1|MAIN|2026-03-04|3.0000|Chargeable|B7|Fitted on site|7.5000|0").arg(made));
    const qint64 moved = committed(QStringLiteral("select SYSUNIQUEID from JOBLINESACTUALS where ORDERNUMBER = 'J3'"))
                             .toLongLong();
    EXPECT_NE(moved, 9501);
    EXPECT_EQ(newest(QStringLiteral("JOBLINEACTUALMOVE"),
                     QStringLiteral("OLDORDERNUMBER, NEWORDERNUMBER, OLDJOBLINESYSUNIQUEID, NEWJOBLINESYSUNIQUEID, "
                                    "NEWLINEACTUALSYSUNIQUEID"),
                     QStringLiteral("1 = 1")),
              QStringLiteral("J1|J3|9001|%1|%2").arg(made).arg(moved));
    // The screen is back on the line the actual came from.
    EXPECT_EQ(screen->qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 9001);
    screen->close();
    settle();
}

// A manual item actual's cost is not carried: the target works it out
// again (the database's cost of the code for that job).
TEST_F(JobActualMoveTest, AManualItemActualLosesItsCost)
{
    exec(QStringLiteral("update JOBLINESACTUALS set ISSUESOURCE = 'Manual', NOINVENTORYTRANS = 1"));
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    const QString expected =
        committed(QStringLiteral("select cast(JOB_ACTUALUNITCOST('J3', 'Item Code', 'BOLT-M8', 'EA') as "
                                 "numeric(18,4)) from RDB$DATABASE"))
            .toString();
    EXPECT_EQ(newest(QStringLiteral("JOBLINESACTUALS"), QStringLiteral("ACTUALUNITCOST"),
                     QStringLiteral("ORDERNUMBER = 'J3'")),
              expected.isEmpty() ? QStringLiteral("null") : expected);
    EXPECT_NE(expected, QStringLiteral("7.5000"));
    screen->close();
    settle();
}

// A target task that plans the code in a line's contents takes the actual
// on that line, nobody asked; refusing to make a line changes nothing.
TEST_F(JobActualMoveTest, ATargetPlanningTheCodeTakesItWithoutAQuestion)
{
    rows({"insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, LINESTATUS, CODETYPE, "
          "LINECODE, LINEUNIT, ORDERQTY) values (9301, 'J3', 'MAIN', 10, 10, 'Open', 'Descriptor Code', 'FREIGHT', "
          "'EA', 1)",
          "insert into JOBLINEREQUIREMENTS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, LINENUMBER, COMPONENTTYPE, "
          "COMPONENTCODE, COMPONENTUNIT) values (9301, 'J3', 'MAIN', 10, 'Item Code', 'BOLT-M8', 'EA')"});
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
    EXPECT_EQ(newest(QStringLiteral("JOBLINESACTUALS"), QStringLiteral("HEADERSYSUNIQUEID"),
                     QStringLiteral("ORDERNUMBER = 'J3'")),
              QStringLiteral("9301"));
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J3'")), 1);
    screen->close();
    settle();
}

// A free-form descriptor's text is the line's own, so a target planning
// the same code is no match: the user is asked the free-form question and
// the line made keeps the description typed on the old line.
TEST_F(JobActualMoveTest, AFreeFormDescriptorAlwaysAsksForItsOwnLine)
{
    rows({"insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, FREEFORMCODESTYLE) "
          "values ('FREEFORM', 'Free form', 'EA', 1)",
          "update JOBLINES set CODETYPE = 'Descriptor Code', LINECODE = 'FREEFORM', LINEDESCRIPTION = "
          "'Crane hire, half day' where SYSUNIQUEID = 9001",
          "update JOBLINESACTUALS set CODETYPE = 'Descriptor Code', LINECODE = 'FREEFORM', ISSUESOURCE = 'Manual' "
          "where SYSUNIQUEID = 9501",
          "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, TASKSEQUENCE, LINENUMBER, LINESTATUS, CODETYPE, "
          "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY) values (9301, 'J3', 'MAIN', 10, 10, 'Open', "
          "'Descriptor Code', 'FREEFORM', 'Scaffold', 'EA', 1)",
          "insert into JOBLINEREQUIREMENTS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, LINENUMBER, COMPONENTTYPE, "
          "COMPONENTCODE, COMPONENTUNIT) values (9301, 'J3', 'MAIN', 10, 'Descriptor Code', 'FREEFORM', 'EA')"});
    refreshReads();
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    EXPECT_EQ(questions, QStringList{QStringLiteral("Do you wish to create a Job Line for this Free Form Descriptor?")});
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"),
                     QStringLiteral("LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, ORDERQTY, LINECREATION"),
                     QStringLiteral("ORDERNUMBER = 'J3' and SYSUNIQUEID <> 9301")),
              QStringLiteral("20|Descriptor Code|FREEFORM|Crane hire, half day|0.0000|From Actual"));
    const QString made = committed(QStringLiteral("select SYSUNIQUEID from JOBLINES where ORDERNUMBER = 'J3' and "
                                                  "SYSUNIQUEID <> 9301"))
                             .toString();
    EXPECT_EQ(newest(QStringLiteral("JOBLINESACTUALS"), QStringLiteral("HEADERSYSUNIQUEID, ACTUALQTY"),
                     QStringLiteral("ORDERNUMBER = 'J3'")),
              made + QStringLiteral("|3.0000"));
    EXPECT_EQ(actualsOf("J1"), QString());
    screen->close();
    settle();
}

TEST_F(JobActualMoveTest, RefusingTheNewLineChangesNothing)
{
    answer(ui::mrNo);
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(actualsOf("J1"), QStringLiteral("9501"));
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J3'")), 0);
    screen->close();
    settle();
}

// The log refused by the database: the line made, the delete and the copy
// are undone with it, the actual still on its job.
TEST_F(JobActualMoveTest, AFailureLeavesTheActualWhereItWas)
{
    exec(QStringLiteral("create exception TEST_MOVE_REFUSED 'Move refused'"));
    exec(QStringLiteral("create trigger TEST_REFUSE_MOVE_LOG for JOBLINEACTUALMOVE active before insert position 0 "
                        "as begin exception TEST_MOVE_REFUSED; end"));
    pick(QStringLiteral("J3"));
    ASSERT_TRUE(openAndMove());
    EXPECT_TRUE(messageTexts().join('|').contains(QStringLiteral("Move refused")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(actualsOf("J1"), QStringLiteral("9501"));
    EXPECT_EQ(actualsOf("J3"), QString());
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J3'")), 0);
    EXPECT_EQ(committed(QStringLiteral("select TOTALISSUEDQTY from JOBLINES where SYSUNIQUEID = 9001")).toString(),
              committed(QStringLiteral("select cast(3 as numeric(18,4)) from RDB$DATABASE")).toString());
    screen->close();
    settle();
}

} // namespace
