// "Job Order Creation" driven as a user drives it: Add on the job order
// screen with a mouse click and with Enter, the first task's resources and
// task bill, the refusals that write nothing, quotes and credit stops, a
// failure after the header that leaves no part of the job, two
// workstations on one typed number, the script's road and the schedule's.
// The working-time walk is a table of cases.
#include "../documents/documentstest.h"
#include "jobpricingrows.h"

#include "common/commonsettings.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "documents/workingtime.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmnewjob.h"
#include "jobs/jobcreation.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

using jobs::TfrmNewJob;

// The year is fixed so that the weekdays of the test dates stay put, and the day comes before the
// month. A time text that does not parse gives an invalid QTime, which QDateTime turns into
// midnight.
QDateTime moment(int day, int month, const char *time)
{
    return QDateTime(QDate(2026, month, day), QTime::fromString(QLatin1String(time), QStringLiteral("hh:mm")));
}

// The helpers act on the dialog as a user would, prepare templates, or fold stored rows into one
// text for comparison. A typical test shows the dialog, fills it, presses a button, lets events
// run and then reads committed rows. A modal dialog holds up the code that opens it, so whatever
// is to happen inside one has to be arranged before it opens.
class JobCreationTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // Both objects outlive a single test. They are emptied here and again in TearDown, so
        // neither an earlier test nor a later one sees a job that is not its own.
        jobs::jobOrderState() = {};
        jobs::jobCreationContext() = {};
        rows(jobstest::pumpServicePricing());
        // Two jobs are seeded, J101 and M5, so a JOBHEADER count of 2 in the tests means that
        // nothing was added. The sequence restarts at 100 and gives 101 first; J101 holds that
        // number, so the first SERVICE job becomes J102, while the first YARD job is Y101. STRICT
        // stands for a mandatory purchase order, STOPPED for a credit stop, and ACME HQ for a
        // billing customer apart from the customer.
        rows({QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                             "values ('BOB', 'Employee', 'Active')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, ASSETSITENAME, "
                             "ASSETDESCRIPTION) values ('VAN1', 'Asset', 'Active', 'North Yard', 'Service van')"),
              QStringLiteral("insert into COMPANYADDRESSES (SITENAME, DELIVERYADDRESS1) values ('North Yard', "
                             "'5 Yard Rd')"),
              QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                             "values ('TB1', 'Pump service', 'EA')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, TAXGROUP, PRICELEVEL, "
                             "DELIVERYADDRESS1, USEBILLCUSTOMER, BILLINGCUSTOMER) values ('ACME', 'Trade', 'LOCAL', "
                             "'TRADE', '1 Dock St', 1, 'ACME HQ')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1) "
                             "values ('ACME HQ', 'Trade', 'PO Box 9')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, PURCHASEORDERMANDATORY) "
                             "values ('STRICT', 'Trade', 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, ONCREDITSTOP, CREDITSTOPMESSAGE) "
                             "values ('STOPPED', 'Trade', 1, 'Account on stop')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, "
                             "INVOICESTYLE) values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open', "
                             "'From Actual Entries')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('MANUAL', 'Customer', 'Manual', 'M', 'Open')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('YARD', 'Company Asset', 'Automatic', 'Y', 'Open')"),
              QStringLiteral("insert into TASKNAMES (TASKNAME, TASKDESCRIPTION) values ('MAIN', 'Main works')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED, REQUIREDDATELEADTIME, NEWORDERSTARTTAB, "
                             "DEFAULTESTIMATEDDURATION, DEFAULTDURATIONSCALE) values (0, 7, 'Lines', 2, 'Hours')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, ORDERDATE) "
                             "values ('J101', 'SERVICE', 'Open', 'ACME', current_date)"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, ORDERDATE, "
                             "PURCHASEREFERENCE) values ('M5', 'MANUAL', 'Open', 'STRICT', current_date, 'PO-7')"),
              QStringLiteral("alter sequence JOBORDERNO restart with 100")});
        // The fallback tax code is ZERO, yet the priced lines in the tests expect GST, so a line
        // that missed its own pricing would stand out.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        setOption(QStringLiteral("DEFAULTTASKNAME"), QStringLiteral("MAIN"));
        // A message box is answered with its own default button, so a test does not hang on one. A
        // test that needs another answer installs its own.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // EnterAsksBeforeCreating installs an answerer that holds a reference to a local list,
        // which no longer exists at this point. It is replaced before the rest of the teardown
        // runs.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        jobs::jobCreationContext() = {};
        DocumentsTest::TearDown();
    }

    static void settle(int rounds = 6)
    {
        // Processing events in several rounds with a short wait between them lets queued calls
        // run, and also the calls and timers those start. One pass would miss the later ones.
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Types into an editor as a user does and leaves it.
    static void typeInto(QLineEdit *Editor, const QString &Text)
    {
        // Leaving the editor writes what was typed: it must have the focus.
        if (!QTest::qWaitFor(
                [Editor] {
                    // Focus is asked for on each try because activation may come late. An editor
                    // that is hidden or disabled takes no focus and is reported after 2000 ms, so
                    // keys sent to the wrong place do not go unnoticed.
                    Editor->window()->activateWindow();
                    Editor->setFocus();
                    return Editor->hasFocus();
                },
                2000))
            ADD_FAILURE() << Editor->objectName().toStdString() << " takes no focus";
        Editor->selectAll();
        // With the old text selected, typed keys replace it. An empty text sends no keys, so
        // Delete has to remove the selection.
        if (Text.isEmpty())
            QTest::keyClick(Editor, Qt::Key_Delete);
        else
            QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Tab from the editor before Editor in the focus chain into it.
    static void tabInto(QWidget *Editor)
    {
        // The search goes back past widgets that Tab does not stop at: those without tab focus,
        // hidden, disabled or passing their focus to a proxy. Starting from such a widget, the Tab
        // below would not go out or would land somewhere else.
        QWidget *before = Editor->previousInFocusChain();
        while (before && before != Editor
               && (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled()
                   || before->focusProxy()))
            before = before->previousInFocusChain();
        // A failed ASSERT leaves just this helper; the calling test goes on, so callers check the
        // focus for themselves where it matters.
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::OtherFocusReason);
        // A real key press gives the editor the focus with the tab reason. Qt's line edit treats
        // that differently from a click or setFocus, as it selects the text, and that is what the
        // callers want to see.
        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    static void choose(QComboBox *Combo, const QString &Text)
    {
        Combo->setFocus();
        // Arrow keys make the combo send the signals of a user's choice. At most six steps are
        // made, so the entry must lie within six of the current one. A text missing from the list
        // has index -1, which steps up until the tries run out, and it shows in the caller's next
        // check.
        for (int i = 0; i < 6 && Combo->currentText() != Text; ++i)
            QTest::keyClick(Combo, Combo->findText(Text) > Combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
    }

    static void fill(TfrmNewJob &D, const char *Type, const char *Customer)
    {
        // The job type goes first because it decides what the customer field means: for a company
        // asset type such as YARD it holds a site, not a customer.
        typeInto(D.edtJobType, QLatin1String(Type));
        typeInto(D.edtCustomer, QLatin1String(Customer));
    }

    // The job order screen, shown and active, on the order given.
    static jobs::TfrmJobOrders *openJobOrders(const QString &Order)
    {
        jobs::ShowJobOrders(Order);
        // The screen is looked up among the top-level widgets, and the visibility test passes over
        // one that an earlier test closed but that still exists. No match gives null, which
        // callers assert against.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<jobs::TfrmJobOrders *>(w); s && s->isVisible()) {
                activate(s);
                settle();
                return s;
            }
        return nullptr;
    }

    // A null reads as an empty string, and one null part makes a whole || text null. Columns that
    // may be null are therefore wrapped in coalesce where a query joins them.
    QString stored(const QString &Sql) const { return committed(Sql).toString(); }
    void addJobTemplates();
    void addWinchService();
    // The pick list that opens next: the row whose Field is Value chosen.
    void pickFromList(const char *Field, const QString &Value)
    {
        // The handler is set up before the list opens, because opening it holds up the caller
        // until it is closed. Field and Value are captured by value since the handler runs after
        // this function has returned; Field is a bare pointer, so callers pass literals.
        whenModal([Field, Value](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            // The list starts from the editor's text: cleared, it lists all.
            QTest::keyClick(l->GridSearch, Qt::Key_C, Qt::ControlModifier);
            settle();
            // The column is found by its field name, so the search does not depend on the order in
            // which the list shows its columns.
            const int at = int(l->DBView->columns().indexOf(l->DBView->columnByFieldName(QLatin1String(Field))));
            int found = -1;
            // The loop does not stop at a match, so with duplicates the last row wins.
            for (int row = 0; row < l->DBView->dataModel()->rowCount(); ++row)
                if (l->DBView->dataModel()->text(row, at) == Value)
                    found = row;
            ASSERT_GE(found, 0) << Value.toStdString() << " is not listed";
            // The list hands over the row that has the focus when it is closed with this button,
            // so the row has to be focused first.
            l->DBView->setFocusedRow(found);
            l->btnClose->click();
        });
    }
    // A click of the pointer on the editor's lookup button.
    static void clickLookupButton(ui::TButtonEdit *Edit)
    {
        // The lookup is the editor's first action. The tool button that shows this action is
        // searched for and clicked, so the way from the button to the lookup is tested too and not
        // just the action.
        for (auto *b : Edit->findChildren<QToolButton *>())
            if (b->defaultAction() == Edit->actions().value(0)) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        ADD_FAILURE() << Edit->objectName().toStdString() << " has no lookup button";
    }
    // The dialog shown for SERVICE and ACME with the template box ticked by
    // a click and the template code typed.
    static void pickTemplate(TfrmNewJob &D, const char *Code)
    {
        // The box is ticked before the code is typed, and the Tab that ends typeInto is what
        // brings in the template's tasks and duration. The last settle lets the dialog show or
        // hide its tasks page.
        D.show();
        settle();
        fill(D, "SERVICE", "ACME");
        QTest::mouseClick(D.chbxTemplate, Qt::LeftButton);
        typeInto(D.edtTemplate, QLatin1String(Code));
        settle();
    }
    // The template tasks grid's view with its current cell on Row's Field.
    static QAbstractItemView *templateCell(TfrmNewJob &D, int Row, const char *Field, QModelIndex &Index)
    {
        auto *view = qobject_cast<QAbstractItemView *>(D.DBEntryView->widget());
        if (!view)
            return nullptr;
        const int at = int(D.DBEntryView->columns().indexOf(D.DBEntryView->columnByFieldName(QLatin1String(Field))));
        // The index goes back to the caller, who needs it to open the cell and to find its editor.
        // A model index does not outlast changes to the model, so another cell takes another call.
        Index = view->model()->index(Row, at);
        view->setFocus();
        view->setCurrentIndex(Index);
        return view;
    }
    QString jobTasksOf(const char *Order) const;
    QString jobLinesOf(const char *Order) const;
    QString jobResourcesOf(const char *Order) const;
    int count(const char *Table) const
    {
        // The whole table is counted, seeded rows included, so the expected figures start from the
        // seed: 2 for JOBHEADER and 0 for tables SetUp leaves empty.
        return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(Table))).toInt();
    }
    static QStringList shownTexts()
    {
        // Comparing this with an empty list is how the tests state that nothing was asked or
        // reported. It holds for the time since the last clearShownMessages.
        QStringList texts;
        for (const ui::MessageRequest &r : ui::shownMessages())
            texts << r.text;
        return texts;
    }
};

// Two templates: T2 offered task by task, T3 taken whole. PREP bills TB1
// three times and its task-bill line takes three of them; FIT has a
// descriptor line of four.
void JobCreationTest::addJobTemplates()
{
    // T2 and T3 get the same content and differ in CONFIGUREDBYTASK alone, so a difference between
    // their jobs comes from the way the template is taken.
    rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, CONFIGUREDBYTASK) values ('T2', 1)"),
               QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, CONFIGUREDBYTASK) values ('T3', 0)")});
    for (const char *code : {"T2", "T3"}) {
        const QString t = QLatin1String(code);
        // The key is the template code followed by the task name, as in T2PREP or T3FIT, which
        // keeps the two templates apart. The durations use both scales, so a total needs a
        // conversion: 1.5 hours and 30 minutes are 90 + 30 = 120 minutes.
        rows({QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                                  "TASKSEQUENCE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                                  "TASKESTIMATEDDURATION, DURATIONSCALE, DEPARTMENTCODE) values ('%1PREP', '%1', 'PREP', "
                                  "'Preparation', 10, 'Multiple Job Lines can be linked to this Task', 'TB1', 'EA', 3, "
                                  "1.5, 'Hours', 'WORKS')").arg(t),
                   QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                                  "TASKSEQUENCE, TASKTOJOBLINES, TASKESTIMATEDDURATION, DURATIONSCALE) values ('%1FIT', "
                                  "'%1', 'FIT', 'Fitting', 20, 'Multiple Job Lines can be linked to this Task', 30, "
                                  "'Minutes')").arg(t),
                   QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                  "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('%1', 10, 'Task Bill Code', "
                                  "'TB1', 'Pump service', 'EA', 'PREP', 3)").arg(t),
                   QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                  "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('%1', 20, 'Descriptor Code', "
                                  "'TB1', 'Pump service', 'EA', 'FIT', 4)").arg(t),
                   QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                                  "values ('%1', 'PREP', 'Employee', 'BOB')").arg(t)});
    }
}

// F5 on the job screen, a mouse click on "Create Order": the job, its first
// task and the screen on the new job, nothing asked.
TEST_F(JobCreationTest, AddWithAClickCreatesTheJobWithoutAQuestion)
{
    jobs::TfrmJobOrders *f = openJobOrders(QString());
    ASSERT_NE(f, nullptr);
    bool filled = false;
    // F5 opens the dialog from inside keyClick, which does not return until the dialog closes.
    // This timer therefore fires in the dialog's own event loop. If no dialog is up after 50 ms it
    // does nothing, and filled staying false reports it.
    QTimer::singleShot(50, [&filled] {
        auto *d = qobject_cast<TfrmNewJob *>(QApplication::activeModalWidget());
        if (!d)
            return;
        activate(d);
        fill(*d, "SERVICE", "ACME");
        // The style comes from the job type's record, so this shows that the typed type was taken
        // before the button is pressed.
        filled = common::EntryText(d->qryMasterEntry_, QStringLiteral("JOBSTYLE")) == QLatin1String("Customer");
        ui::clearShownMessages();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        // A refusal would leave the dialog open and the test stuck, so it is closed after 500 ms.
        // The dialog is the timer's context object, so the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(500, d, [d] { d->reject(); });
    });
    QTest::keyClick(f, Qt::Key_F5);
    settle(20);
    EXPECT_TRUE(filled);
    EXPECT_EQ(shownTexts(), QStringList());
    // REQUIREDDATELEADTIME is 7, so the job is due seven days from today.
    const QDate required = QDate::currentDate().addDays(7);
    // The values come from several places: the status and invoice style from SERVICE, the order
    // address from ACME, and the billing name and address from ACME HQ, because ACME has
    // USEBILLCUSTOMER set.
    EXPECT_EQ(stored(QStringLiteral("select ORDERSTATUS || '|' || JOBSTYLE || '|' || INVOICESTYLE || '|' || PRINTSTATUS "
                                    "|| '|' || BOOKINGSTATUS || '|' || REQUIREDDATE || '|' || ORDERADDRESS1 || '|' || "
                                    "BILLINGCUSTOMER || '|' || BILLINGADDRESS1 from JOBHEADER where ORDERNUMBER = 'J102'")),
              QStringLiteral("Open|Customer|From Actual Entries|Not Printed|Not Booked In|") + required.toString(Qt::ISODate)
                  + QStringLiteral("|1 Dock St|ACME HQ|PO Box 9"));
    EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME || '|' || TASKDESCRIPTION || '|' || TASKSEQUENCE || '|' || "
                                    "TASKTOJOBLINES) from JOBTASKS where ORDERNUMBER = 'J102'")),
              QStringLiteral("MAIN|Main works|10|Multiple Job Lines can be linked to this Task"));
    EXPECT_EQ(count("JOBLINES"), 0);
    // A step of 0 reads the sequence without moving it. From 100 it has gone to 101, which J101
    // holds, and on to 102, the number used.
    EXPECT_EQ(committed(QStringLiteral("select gen_id(JOBORDERNO, 0) from RDB$DATABASE")).toInt(), 102);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J102"));
    // NEWORDERSTARTTAB in JOBRULES is Lines, so the screen opens the new job there.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    f->close();
}

// The operations centre hands its customer to the screen for one Add: the
// creation dialog starts with it.
TEST_F(JobCreationTest, ACustomerHandedOverStartsTheNextJob)
{
    jobs::TfrmJobOrders *f = openJobOrders(QString());
    ASSERT_NE(f, nullptr);
    // The starting text is not one the customer field would hold, so a dialog that did not open
    // can be told from one that opened with a blank customer.
    QString offered = QStringLiteral("<no dialog>");
    QTimer::singleShot(50, [&offered] {
        auto *d = qobject_cast<TfrmNewJob *>(QApplication::activeModalWidget());
        if (!d)
            return;
        offered = d->edtCustomer->text();
        d->reject();
    });
    // setProperty returns true only for a property the class declares; a misspelt name would
    // become a dynamic property and return false. The assertion thus checks that the screen really
    // has PendingCustomer.
    ASSERT_TRUE(f->setProperty("PendingCustomer", QStringLiteral("ACME")));
    common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD"), nullptr, QStringLiteral("frmJobOrders"));
    settle(20);
    EXPECT_EQ(offered, QStringLiteral("ACME"));
    // The dialog was rejected, so the two seeded jobs are still the only ones.
    EXPECT_EQ(count("JOBHEADER"), 2);
    f->close();
}

// Enter on the default button asks first; No writes nothing.
TEST_F(JobCreationTest, EnterAsksBeforeCreating)
{
    QStringList asked;
    // This takes the place of the default-button answer from SetUp. It notes what was asked and
    // says No, which makes the refusal to write visible.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrNo);
    });
    TfrmNewJob d;
    d.show();
    settle();
    fill(d, "SERVICE", "ACME");
    // The focus is put on the button so that Return presses it. The same button pressed with the
    // mouse asks nothing, as the test of Add with a click shows by its empty message list.
    d.btnOK->setFocus();
    QTest::keyClick(d.btnOK, Qt::Key_Return);
    settle();
    EXPECT_EQ(asked, QStringList{jobs::kAskCreateJob});
    EXPECT_EQ(count("JOBHEADER"), 2);
    EXPECT_TRUE(d.isVisible());
}

// Two resources and a single task bill: the rows the task takes with it.
TEST_F(JobCreationTest, TheFirstTaskTakesItsResourcesAndTaskBillLine)
{
    TfrmNewJob d;
    d.show();
    settle();
    fill(d, "SERVICE", "ACME");
    d.pcNewJob->setCurrentWidget(d.tsTaskInfo);
    settle();
    ASSERT_EQ(d.pcNewJob->currentWidget(), d.tsTaskInfo);
    // The task-bill fields follow the choice in cbxTaskToJobLines. The code opens with the single
    // task bill, while the unit stays locked because it belongs to the bill.
    EXPECT_FALSE(d.edtTaskBillCode->isEnabled());
    choose(d.cbxTaskToJobLines, jobs::kSingleTaskBill);
    EXPECT_TRUE(d.edtTaskBillCode->isEnabled());
    EXPECT_FALSE(d.edtTaskBillUnit->isEnabled());
    typeInto(d.edtTaskBillCode, QStringLiteral("TB1"));
    typeInto(d.edtTaskBillQty, QStringLiteral("2"));
    EXPECT_EQ(d.edtTaskBillDescription->text(), QStringLiteral("Pump service"));
    d.pcNewJob->setCurrentWidget(d.tsResources);
    settle();
    // A row without a name is refused.
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);
    choose(d.cbxResourceType, QStringLiteral("Employee"));
    QTest::mouseClick(d.btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessageText(), jobs::kSelectResourceName);
    // The row refused above is still open, so the name is filled in and the same row saved again.
    // The refusal must not throw away the resource type already chosen.
    typeInto(d.edtResourceName, QStringLiteral("BOB"));
    QTest::mouseClick(d.btnSave, Qt::LeftButton);
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);
    choose(d.cbxResourceType, QStringLiteral("Asset"));
    EXPECT_EQ(d.edtResourceName->tag(), 1052);
    typeInto(d.edtResourceName, QStringLiteral("VAN1"));
    QTest::mouseClick(d.btnSave, Qt::LeftButton);
    // Up to here the resources live in the dialog's own table; they reach the database when the
    // job is created.
    EXPECT_EQ(d.tblResource_->recordCount(), 2);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle();
    ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    // The resources of this first task carry the key of the job header. A job made from a template
    // expects the template task's key in the same column, so the two must not be mixed up.
    const QString key = stored(QStringLiteral("select SYSUNIQUEID from JOBHEADER where ORDERNUMBER = 'J102'"));
    // LIST gives no order of its own, so the inner query sorts by name: BOB comes before VAN1.
    EXPECT_EQ(stored(QStringLiteral("select list(RESOURCETYPE || ' ' || RESOURCENAME || ' ' || TASKNAME || ' ' || "
                                    "HEADERSYSUNIQUEID, '; ') from (select * from JOBTASKRESOURCES where ORDERNUMBER = "
                                    "'J102' order by RESOURCENAME)")),
              QStringLiteral("Employee BOB MAIN ") + key + QStringLiteral("; Asset VAN1 MAIN ") + key);
    EXPECT_EQ(stored(QStringLiteral("select cast(TASKBILLUNITPRICE as numeric(18,2)) || '|' || TASKBILLTAXCODE from "
                                    "JOBTASKS where ORDERNUMBER = 'J102'")),
              QStringLiteral("50.00|GST"));
    // Two bills at 50.00 make 100.00 net, 15 percent GST adds 15.00, and the total is 115.00. The
    // line takes number 10 and the name of the task it was made for.
    EXPECT_EQ(stored(QStringLiteral("select list(CODETYPE || '|' || LINECODE || '|' || LINENUMBER || '|' || "
                                    "cast(ORDERQTY as integer) || '|' || cast(EXTENDEDNETTPRICE as numeric(18,2)) || '|' "
                                    "|| cast(EXTENDEDTAX as numeric(18,2)) || '|' || cast(EXTENDEDTOTALPRICE as "
                                    "numeric(18,2)) || '|' || TASKNAME) from JOBLINES where ORDERNUMBER = 'J102'")),
              QStringLiteral("Task Bill Code|TB1|10|2|100.00|15.00|115.00|MAIN"));
    // A deleted job takes its task resources.
    exec(QStringLiteral("delete from JOBHEADER where ORDERNUMBER = 'J102'"));
    EXPECT_EQ(count("JOBTASKRESOURCES"), 0);
}

// Every refusal shows its message, writes nothing and keeps the dialog.
TEST_F(JobCreationTest, RefusalsWriteNothing)
{
    // A null number or purchase order leaves the field as the dialog filled it, while an empty
    // string clears it. MANUAL needs the clearing because its prefix would otherwise stand there
    // as a number. The inputs m5 and po-7 differ in case from the stored M5 and PO-7 and must
    // still count as taken.
    struct Case {
        const char *type, *customer, *number, *po;
        const char *message;
    } cases[] = {
        {"MANUAL", "ACME", "", nullptr, "Please enter an Order Number"},
        {"MANUAL", "ACME", "m5", nullptr, "Sorry, this Job Number exists"},
        {"SERVICE", "NOBODY", nullptr, nullptr, "Sorry - This Customer does not exist"},
        {"YARD", "North Yard", nullptr, nullptr, "You must select an Asset for this Job Type"},
        {"SERVICE", "STRICT", nullptr, nullptr, "Please enter a Purchase Order"},
        {"SERVICE", "STRICT", nullptr, "po-7", "Sorry this Purchase Order exists"},
        {"SERVICE", "STOPPED", nullptr, nullptr, "Account on stop"},
    };
    // A new dialog for each case keeps one case's input out of the next.
    for (const Case &c : cases) {
        TfrmNewJob d;
        d.show();
        settle(2);
        fill(d, c.type, c.customer);
        if (c.number)
            typeInto(d.edtOrderNumber, QLatin1String(c.number));
        if (c.po)
            typeInto(d.edtPurchaseOrder, QLatin1String(c.po));
        // Messages from filling in the fields are dropped, so the one compared below belongs to
        // the press of the button.
        ui::clearShownMessages();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle(2);
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message)) << c.message;
        EXPECT_TRUE(d.isVisible()) << c.message;
        // The entry must survive the refusal, so that the user can correct one field and press
        // again.
        EXPECT_EQ(common::EntryText(d.qryMasterEntry_, QStringLiteral("CUSTOMER")), QLatin1String(c.customer));
    }
    // A ticked template box without a code writes nothing.
    rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION) values ('T1', 'Pump swap')")});
    {
        TfrmNewJob d;
        d.show();
        settle(2);
        fill(d, "SERVICE", "ACME");
        d.chbxTemplate->setChecked(true);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), jobs::kSelectJobTemplate);
        EXPECT_TRUE(d.isVisible());
    }
    // Checked once for the cases above: a job written by one of them would raise the count over
    // the two seeded.
    EXPECT_EQ(count("JOBHEADER"), 2);
    EXPECT_EQ(count("JOBTASKS"), 0);

    // The first page is not left without a job type.
    TfrmNewJob d;
    d.show();
    settle(2);
    // Leaving the page with the job type cleared must bring the message and put the user back, so
    // the page asked for is not the one shown afterwards.
    typeInto(d.edtJobType, QString());
    d.pcNewJob->setCurrentWidget(d.tsTaskInfo);
    settle(2);
    EXPECT_EQ(lastMessageText(), jobs::kSelectJobType);
    EXPECT_EQ(d.pcNewJob->currentWidget(), d.tsRequiredInfo);
}

// "Create Quote" skips the purchase order and lets a stopped account
// through after its warning.
TEST_F(JobCreationTest, QuotesPassThePurchaseOrderAndTheCreditStop)
{
    // RefusalsWriteNothing turns away orders for the same two customers, so the difference here
    // lies in the button pressed.
    for (const char *customer : {"STRICT", "STOPPED"}) {
        TfrmNewJob d;
        d.show();
        settle(2);
        fill(d, "SERVICE", customer);
        ui::clearShownMessages();
        QTest::mouseClick(d.cxButton1, Qt::LeftButton);
        settle(2);
        EXPECT_EQ(d.result(), QDialog::Accepted) << customer;
    }
    // The two quotes take the next two numbers in the order of the loop, so J102 belongs to STRICT
    // and J103 to STOPPED.
    EXPECT_EQ(stored(QStringLiteral("select list(CUSTOMER || ' ' || ORDERSTATUS, '; ') from (select * from JOBHEADER "
                                    "where ORDERNUMBER in ('J102', 'J103') order by ORDERNUMBER)")),
              QStringLiteral("STRICT Quote; STOPPED Quote"));
    // STOPPED comes last, so the last message is its own. The credit stop text appears behind
    // "Warning: ", where an order shows it bare and stops.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Warning: Account on stop"));
}

// A refused task-bill line leaves no part of the job; the next press makes
// it whole under the next number.
TEST_F(JobCreationTest, AFailureAfterTheHeaderLeavesNothing)
{
    exec(QStringLiteral("create table TEST_REFUSALS (CODE varchar(50))"));
    exec(QStringLiteral("create exception TEST_LINE_REFUSED 'Line refused'"));
    // The trigger looks the code up in a table, so deleting a row lifts the refusal later without
    // touching the trigger while the dialog is open.
    exec(QStringLiteral("create trigger TEST_REFUSE_LINE for JOBLINES active before insert position 0 as begin "
                        "if (exists(select 1 from TEST_REFUSALS where CODE = new.LINECODE)) then exception "
                        "TEST_LINE_REFUSED; end"));
    rows({QStringLiteral("insert into TEST_REFUSALS (CODE) values ('TB1')")});
    TfrmNewJob d;
    d.show();
    settle(2);
    fill(d, "SERVICE", "ACME");
    // A task bill and a resource are both filled in so that a failed creation has a task, a
    // resource and a header to leave behind if its parts were not undone together.
    d.pcNewJob->setCurrentWidget(d.tsTaskInfo);
    choose(d.cbxTaskToJobLines, jobs::kSingleTaskBill);
    typeInto(d.edtTaskBillCode, QStringLiteral("TB1"));
    d.pcNewJob->setCurrentWidget(d.tsResources);
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);
    choose(d.cbxResourceType, QStringLiteral("Employee"));
    typeInto(d.edtResourceName, QStringLiteral("BOB"));
    QTest::mouseClick(d.btnSave, Qt::LeftButton);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle(2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("Line refused"))) << lastMessageText().toStdString();
    EXPECT_FALSE(jobs::jobCreationContext().Created);
    EXPECT_EQ(count("JOBHEADER"), 2);
    EXPECT_EQ(count("JOBTASKS"), 0);
    EXPECT_EQ(count("JOBTASKRESOURCES"), 0);
    // The dialog's entry and its resource row have to outlive the undone write, or the second
    // press would have nothing to write.
    EXPECT_EQ(common::EntryText(d.qryMasterEntry_, QStringLiteral("CUSTOMER")), QStringLiteral("ACME"));
    EXPECT_EQ(d.tblResource_->recordCount(), 1);

    // The cause is removed and the same button pressed again, with nothing typed in between.
    rows({QStringLiteral("delete from TEST_REFUSALS")});
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle(2);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // A sequence is not turned back with a transaction, so the failed try used up 102 and the job
    // becomes J103.
    EXPECT_EQ(jobs::jobCreationContext().NewOrderNumber, QStringLiteral("J103"));
    // Three counts in one text: one task, one resource and one line, as entered before the
    // failure.
    EXPECT_EQ(stored(QStringLiteral("select (select count(*) from JOBTASKS where ORDERNUMBER = 'J103') || ' ' || "
                                    "(select count(*) from JOBTASKRESOURCES where ORDERNUMBER = 'J103') || ' ' || "
                                    "(select count(*) from JOBLINES where ORDERNUMBER = 'J103') from RDB$DATABASE")),
              QStringLiteral("1 1 1"));
    EXPECT_EQ(count("JOBHEADER"), 3);
}

// Without the dialog: a typed number another workstation stored after the
// test is refused, nothing written; an automatic one moves on unseen.
TEST_F(JobCreationTest, TwoWorkstationsOnOneNumber)
{
    // The structure holds what the dialog would gather. The number has a space on either side, so
    // it has to be trimmed before it can match the stored M100.
    jobs::NewJobOrder job;
    job.Header = {{QStringLiteral("JOBTYPE"), QStringLiteral("MANUAL")},
                  {QStringLiteral("CUSTOMER"), QStringLiteral("ACME")},
                  {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
                  {QStringLiteral("ORDERDATE"), QDate::currentDate()},
                  {QStringLiteral("ORDERNUMBER"), QStringLiteral(" M100 ")}};
    job.Task = {{QStringLiteral("TASKNAME"), QStringLiteral("MAIN")}, {QStringLiteral("TASKSEQUENCE"), 10}};
    // The other workstation commits M100 and J102 unseen by this one's reads.
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER) values ('M100', "
                        "'MANUAL', 'Open', 'ACME')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER) values ('J102', "
                        "'SERVICE', 'Open', 'ACME')"));
    // The line after the call is reached only if nothing was thrown. An exception of another type
    // would not be caught here and would fail the test.
    try {
        jobs::CreateNewJobOrder(job);
        ADD_FAILURE() << "a held number was taken";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), jobs::kJobNumberExists);
    }
    EXPECT_EQ(count("JOBTASKS"), 0);
    // Inserting under an existing key replaces its value, so the rest of the job stays as it was.
    // The typed M100 is still in the header and has to give way to the automatic number.
    job.Header.insert(QStringLiteral("JOBTYPE"), QStringLiteral("SERVICE"));
    job.AutomaticNumbering = true;
    // J101 is seeded and J102 was just stored by the other workstation, so the first free number
    // is J103.
    EXPECT_EQ(jobs::CreateNewJobOrder(job).OrderNumber, QStringLiteral("J103"));
    EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME) from JOBTASKS where ORDERNUMBER = 'J103'")),
              QStringLiteral("MAIN"));
}

// The script's road asks nothing and answers no number for no job.
TEST_F(JobCreationTest, InsertJobOrderAnswersOnlyAJobItMade)
{
    // One value serves the calls and the expected text, so they agree even if the run crosses
    // midnight.
    const QDate today = QDate::currentDate();
    // There is no customer in this call, so no job can be made, and the answer is an empty string
    // instead of an exception.
    EXPECT_EQ(jobs::InsertJobOrder(QString(), today, today, QStringLiteral("SERVICE"), QString(),
                                   QStringLiteral("Pump"), QString(), QString(), QString(), false, QString(), 1,
                                   QStringLiteral("Hours"), QString()),
              QString());
    EXPECT_EQ(count("JOBHEADER"), 2);
    ui::clearShownMessages();
    // SERVICE numbers its jobs itself, so the X1 passed in does not become the number.
    EXPECT_EQ(jobs::InsertJobOrder(QStringLiteral("X1"), today, today.addDays(3), QStringLiteral("SERVICE"),
                                   QStringLiteral("ACME"), QStringLiteral("Pump"), QString(), QString(), QString(), false,
                                   QString(), 1.5, QStringLiteral("Hours"), QString()),
              QStringLiteral("J102"));
    EXPECT_EQ(shownTexts(), QStringList());
    // The required date handed in is three days on and must win over the seven days from JOBRULES.
    EXPECT_EQ(stored(QStringLiteral("select ORDERDESCRIPTION || '|' || REQUIREDDATE || '|' || cast(ESTIMATEDDURATION as "
                                    "numeric(18,1)) from JOBHEADER where ORDERNUMBER = 'J102'")),
              QStringLiteral("Pump|") + today.addDays(3).toString(Qt::ISODate) + QStringLiteral("|1.5"));
}

TEST_F(JobCreationTest, ScheduleSpansShowAsMinutesOrHours)
{
    // The expected values fit a rounding to tens with halves going to the even ten: 55 gives 60,
    // 65 gives 60 and 75 gives 80. From 60 minutes on the result is shown in hours, so 75 becomes
    // 80 / 60. 54 would round to 50, which is under an hour, and is kept as 54 minutes.
    struct Case {
        qint64 span;
        double duration;
        const char *scale;
    } cases[] = {{54, 54, "Minutes"}, {55, 1, "Hours"}, {65, 1, "Hours"}, {75, 80.0 / 60, "Hours"}};
    // The variables are set anew for each span, so a call that leaves one of them unset cannot
    // pass on the previous answer.
    for (const Case &c : cases) {
        double duration = 0;
        QString scale;
        jobs::ScheduleDurationOf(c.span, c.span, duration, scale);
        EXPECT_DOUBLE_EQ(duration, c.duration) << c.span;
        EXPECT_EQ(scale, QLatin1String(c.scale)) << c.span;
    }
}

// "New Job From Start Time" on Friday 16:00 with a default of 2 hours: the
// job booked in over the weekend; an edited duration places the finish
// again.
TEST_F(JobCreationTest, ANewJobFromTheStartTimeIsBookedIn)
{
    // The edited duration of 3 hours takes 16:00 to 17:00 on Friday and two more from Monday
    // 08:00, which gives 10:00.
    struct Case {
        const char *edited;
        const char *number, *finish;
    } cases[] = {{nullptr, "J102", "2026-03-09 09:00"}, {"3", "J103", "2026-03-09 10:00"}};
    for (const Case &c : cases) {
        // The case can be captured by reference because the dialog is handled while the call below
        // is still running, within the same round of the loop.
        QTimer::singleShot(50, [&c] {
            auto *d = qobject_cast<TfrmNewJob *>(QApplication::activeModalWidget());
            if (!d)
                return;
            activate(d);
            fill(*d, "SERVICE", "ACME");
            // The duration is typed after type and customer, when the dialog already has a start
            // time, so the finish must be worked out again and not kept.
            if (c.edited)
                typeInto(d->edtEstimatedDuration, QLatin1String(c.edited));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // A refusal keeps it open: it is closed so the test goes on.
            QTimer::singleShot(500, d, [d] { d->reject(); });
        });
        QString number;
        EXPECT_TRUE(jobs::CreateJobOrderFromSchedule(number, QStringLiteral("BOB"), QStringLiteral("Employee"),
                                                     moment(6, 3, "16:00"), QDateTime(), 0, false));
        EXPECT_EQ(number, QLatin1String(c.number));
        const QVariantMap n{{QStringLiteral("N"), number}};
        EXPECT_EQ(committed(QStringLiteral("select cast(ESTIMATEDDURATION as numeric(18,1)) || ' ' || DURATIONSCALE || "
                                           "'|' || BOOKINGSTATUS from JOBHEADER where ORDERNUMBER = :N"), n)
                      .toString(),
                  QStringLiteral("%1.0 Hours|Booked In").arg(c.edited ? c.edited : "65"));
        // The timestamps are cut to 16 characters, which leaves date, hour and minute and drops
        // seconds and fractions.
        EXPECT_EQ(committed(QStringLiteral("select substring(cast(TASKSTART as varchar(30)) from 1 for 16) || '|' || "
                                           "substring(cast(TASKFINISH as varchar(30)) from 1 for 16) || '|' || "
                                           "BOOKINGSTATUS from JOBTASKS where ORDERNUMBER = :N"), n)
                      .toString(),
                  QStringLiteral("2026-03-06 16:00|") + QLatin1String(c.finish) + QStringLiteral("|Booked In"));
        EXPECT_EQ(committed(QStringLiteral("select list(RESOURCETYPE || ' ' || RESOURCENAME) from JOBTASKRESOURCES "
                                           "where ORDERNUMBER = :N"), n)
                      .toString(),
                  QStringLiteral("Employee BOB"));
    }
}

// ------------------------------------------------------------ working time

documents::WorkingWeek officeWeek()
{
    // Days[0] is Monday, so d < 5 makes Monday to Friday working days. Each has a morning of 240
    // minutes and an afternoon of 240, 480 in all; the weekend has the same hours but its Work
    // flag is off.
    documents::WorkingWeek week;
    for (int d = 0; d < 7; ++d)
        week.Days[size_t(d)] = {d < 5, QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(17, 0)};
    return week;
}

TEST(WorkingTime, TheWalkCountsMinutesAsTheyLand)
{
    // 2026-03-02 is a Monday.
    struct Case {
        const char *name;
        QDateTime start;
        qint64 minutes;
        bool forward;
        // movedStart is what the start holds after the call. A start outside working hours is
        // moved in the direction of the walk: 12:00 goes to 13:00 forward, 12:30 goes to 12:00
        // backward. 06:30 goes to 08:00 even when there are no minutes to add.
        QDateTime movedStart, finish;
    } cases[] = {
        {"one minute to the morning's end", moment(2, 3, "11:59"), 1, true, moment(2, 3, "11:59"), moment(2, 3, "12:00")},
        {"the last minute untested", moment(2, 3, "11:58"), 3, true, moment(2, 3, "11:58"), moment(2, 3, "12:01")},
        {"two past the day's end", moment(2, 3, "16:59"), 2, true, moment(2, 3, "16:59"), moment(2, 3, "17:01")},
        {"the jump counts", moment(2, 3, "16:59"), 3, true, moment(2, 3, "16:59"), moment(3, 3, "08:01")},
        {"no minutes", moment(2, 3, "06:30"), 0, true, moment(2, 3, "08:00"), moment(2, 3, "08:00")},
        {"negative as none", moment(2, 3, "09:00"), -5, true, moment(2, 3, "09:00"), moment(2, 3, "09:00")},
        {"lunch forward", moment(2, 3, "12:00"), 30, true, moment(2, 3, "13:00"), moment(2, 3, "13:30")},
        {"lunch backward", moment(2, 3, "12:30"), 30, false, moment(2, 3, "12:00"), moment(2, 3, "11:30")},
        {"over the weekend", moment(6, 3, "16:00"), 120, true, moment(6, 3, "16:00"), moment(9, 3, "09:00")},
        {"back over the weekend", moment(9, 3, "08:30"), 60, false, moment(9, 3, "08:30"), moment(6, 3, "16:30")},
    };
    // From 16:59 with 3 minutes, the first reaches 17:00, the second is spent on passing the day's
    // end, which lands on Tuesday 08:00, and the third gives 08:01. With 2 minutes the walk ends
    // at 17:01, because the last landing is not tested. Over the weekend the result is exact: 60
    // minutes to Friday 17:00 and 60 from Monday 08:00 give 09:00.
    for (const Case &c : cases) {
        // The call may change the start it is given, so it gets a copy and the case stays as
        // written.
        QDateTime start = c.start;
        EXPECT_EQ(documents::AddWorkingTime(officeWeek(), start, c.minutes, c.forward), c.finish) << c.name;
        EXPECT_EQ(start, c.movedStart) << c.name;
    }
    // A holiday on a working weekday is stepped off, not searched past.
    documents::WorkingWeek week = officeWeek();
    // 9 March is a Monday, so its weekday works and the date alone is off. The walk goes on to
    // Tuesday 08:00 and ends at 09:00, while the start stays on the holiday, unlike a start
    // outside working hours.
    week.Holidays.insert(QDate(2026, 3, 9));
    QDateTime start = moment(9, 3, "08:00");
    EXPECT_EQ(documents::AddWorkingTime(week, start, 60), moment(10, 3, "09:00"));
    EXPECT_EQ(start, moment(9, 3, "08:00"));
    // One working weekday and a start after its day: seven days never come
    // back to it.
    documents::WorkingWeek lone = officeWeek();
    // This leaves Monday as the one working day of the week.
    for (int d = 1; d < 7; ++d)
        lone.Days[size_t(d)].Work = false;
    start = moment(2, 3, "18:00");
    // With the next working Monday out of reach of the search, the call must end in an exception
    // and not go on looking.
    EXPECT_THROW(documents::AddWorkingTime(lone, start, 10), documents::NoWorkingDay);
}

TEST(WorkingTime, CountsAndConversions)
{
    QDateTime start = moment(2, 3, "10:00");
    QDateTime finish = moment(2, 3, "15:00");
    // 10:00 to 12:00 and 13:00 to 15:00 are 120 minutes each, so 240 count. The last argument is
    // the plain time between the two moments, lunch included: 300 minutes.
    EXPECT_EQ(documents::CountWorkingMinutes(officeWeek(), start, finish, 300), 240);
    EXPECT_EQ(finish, moment(2, 3, "15:00"));
    // Start and finish are the same moment, so the plain time is 0 and nothing is counted.
    finish = moment(2, 3, "10:00");
    EXPECT_EQ(documents::CountWorkingMinutes(officeWeek(), start, finish, 0), 0);
    // Across days: to the afternoon's end of the day after one whole day;
    // the landing on Tuesday's start counts as one.
    start = moment(2, 3, "16:00");
    finish = moment(3, 3, "16:00");
    // 60 minutes are left on Monday, the landing adds 1, and Tuesday gives its full 480, so 541 in
    // all. The finish is changed by the call: it comes back as 17:00 although 16:00 was asked for.
    EXPECT_EQ(documents::CountWorkingMinutes(officeWeek(), start, finish, 1440), 60 + 1 + 480);
    EXPECT_EQ(finish, moment(3, 3, "17:00"));
    EXPECT_EQ(documents::DurationToMinutes(QStringLiteral("Hours"), 1.5), 90);
    // The fraction is cut off, not rounded: 90.7 gives 90 and not 91. DurationInMinutes below
    // keeps it.
    EXPECT_EQ(documents::DurationToMinutes(QStringLiteral("Minutes"), 90.7), 90);
    EXPECT_DOUBLE_EQ(documents::DurationInMinutes(QStringLiteral("Minutes"), 90.7), 90.7);
    // The scale changes at exactly 60 minutes. ConvertMinutesToScale follows it: 90 becomes 1.5
    // hours, while 45 stays a number of minutes, so its result means little without the scale's
    // name.
    EXPECT_EQ(documents::GetDurationScaleName(59), QStringLiteral("Minutes"));
    EXPECT_EQ(documents::GetDurationScaleName(60), QStringLiteral("Hours"));
    EXPECT_DOUBLE_EQ(documents::ConvertMinutesToScale(90), 1.5);
    EXPECT_DOUBLE_EQ(documents::ConvertMinutesToScale(45), 45);
    // Two days are 2880 minutes. One minute less counts as one whole day, so part of a day is
    // dropped.
    EXPECT_EQ(documents::MinutesToWholeDays(2879), 1);
    EXPECT_EQ(documents::DayNumberToSchedulerDay(1), 0);
    EXPECT_EQ(documents::DayNumberToSchedulerDay(7), 6);
    const documents::SchedulerWorkTimes shown = documents::SchedulerWorkTimesOf(officeWeek());
    // The scheduler's set counts Monday as 1, whereas the week's own array has Monday at index 0.
    EXPECT_EQ(shown.WorkDays, (QSet<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shown.WorkStart, QTime(8, 0));
    EXPECT_EQ(shown.WorkFinish, QTime(17, 0));
    // A morning start of 13:00 on each day comes back as 12:00, so the start shown is not simply
    // the one stored.
    documents::WorkingWeek afternoons = officeWeek();
    for (documents::WorkDay &day : afternoons.Days)
        day.MorningStart = QTime(13, 0);
    EXPECT_EQ(documents::SchedulerWorkTimesOf(afternoons).WorkStart, QTime(12, 0));
}

// The company's week as stored: a week without work says so and leaves
// the finish as it was.
TEST_F(JobCreationTest, AWeekWithoutAWorkingDaySaysSo)
{
    // This form of AddWorkingTime takes the week from the database, writes the finish through its
    // second argument and reports failure by its result and a message, where the form given a week
    // throws NoWorkingDay.
    QDateTime start = moment(2, 3, "11:59");
    QDateTime finish;
    EXPECT_TRUE(documents::AddWorkingTime(start, finish, true, 1));
    EXPECT_EQ(finish, moment(2, 3, "12:00"));
    double duration = 0;
    QString scale;
    // The two hours are the defaults SetUp stored in JOBRULES.
    documents::GetDefaultTaskDuration(duration, scale);
    EXPECT_EQ(QString::number(duration) + QLatin1Char(' ') + scale, QStringLiteral("2 Hours"));
    // The update clears Monday to Friday, so the expected message also relies on Saturday and
    // Sunday not being working days in the stored week.
    rows({QStringLiteral("update WORKTIMES set WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, WORKTHURSDAY = 0, "
                         "WORKFRIDAY = 0")});
    // The finish gets a date that the walk could not produce, so a value written in spite of the
    // failure would show.
    finish = moment(1, 1, "00:00");
    EXPECT_FALSE(documents::AddWorkingTime(start, finish, true, 1));
    EXPECT_EQ(lastMessageText(), QStringLiteral("No working day"));
    EXPECT_EQ(finish, moment(1, 1, "00:00"));
}

} // namespace

namespace {

// The header on "Detail" fills itself from the customer, the billing
// customer and "Another Customer"; a company asset's site brings only its
// address.
TEST_F(JobCreationTest, TheHeaderFieldsFollowTheCustomer)
{
    // J101 starts with a customer, a contact and a fax that are not ACME's, so a value the screen
    // fails to replace can be seen. Y7 starts with a tax group and a billing customer, which the
    // change of site must leave alone.
    rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                         "DELIVERYADDRESS3, DELIVERYCITY, CUSTOMERPHONE) values ('BETA', 'Trade', '7 Mill Rd', "
                         "'Unit 2', 'Not used', 'Nelson', '03 777')"),
          QStringLiteral("update JOBHEADER set JOBSTYLE = 'Customer', CUSTOMER = 'OLD', ORDERCONTACT = 'Ann', "
                         "ORDERFAX = '04 999' where ORDERNUMBER = 'J101'"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, TAXGROUP, "
                         "BILLINGCUSTOMER, ORDERDATE) values ('Y7', 'YARD', 'Open', 'South Yard', 'Company Asset', "
                         "'LOCAL', 'ACME', current_date)")});
    jobs::TfrmJobOrders *f = openJobOrders(QStringLiteral("J101"));
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J101"));
    auto *customer = f->component<ui::TButtonEdit>(QStringLiteral("edtCustomer"));
    ASSERT_NE(customer, nullptr);
    typeInto(customer, QStringLiteral("ACME"));
    // The new values are checked in the database, so the record has to be saved before the query.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select TAXGROUP || '|' || ORDERADDRESS1 || '|' || BILLINGCUSTOMER || '|' || "
                                    "BILLINGADDRESS1 from JOBHEADER where ORDERNUMBER = 'J101'")),
              QStringLiteral("LOCAL|1 Dock St|ACME HQ|PO Box 9"));

    QString question;
    // The question is modal and holds up the click that opens it, so the answer is arranged first:
    // note the question, pick BETA's row, then press the button.
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        question = q->lblQuestion->text();
        pickRowHolding(QStringLiteral("BETA"));
        q->btn_3->click();
    });
    f->component<QPushButton>(QStringLiteral("btnDeliveryAddress"))->click();
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(question, QStringLiteral("Choose Delivery Address From..."));
    // The customer's name takes the first address line and moves the rest down one: 7 Mill Rd goes
    // to the second and Unit 2 to the third, which leaves no room for the text Not used. BETA has
    // no fax, so the old 04 999 must go, and coalesce shows the null as a dash.
    EXPECT_EQ(stored(QStringLiteral("select ORDERADDRESS1 || '|' || ORDERADDRESS2 || '|' || ORDERADDRESS3 || '|' || "
                                    "ORDERCITY || '|' || ORDERPHONE || '|' || coalesce(ORDERFAX, '-') from JOBHEADER "
                                    "where ORDERNUMBER = 'J101'")),
              QStringLiteral("BETA|7 Mill Rd|Unit 2|Nelson|03 777|-"));
    // The rest of the order address drops down under its button.
    auto *details = f->component<QPushButton>(QStringLiteral("btnAdditionalOrder"));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->text(), QStringLiteral("Additional Order Address Details"));
    details->click();
    settle();
    auto *phone = f->component<QLineEdit>(QStringLiteral("edtOrderPhone"));
    ASSERT_NE(phone, nullptr);
    EXPECT_TRUE(phone->isVisible());
    EXPECT_EQ(phone->text(), QStringLiteral("03 777"));
    // The same button closes the panel again, so its second click must hide what the first one
    // showed.
    details->click();
    settle();
    EXPECT_FALSE(phone->isVisible());

    // A company asset's job: the site's address, nothing else.
    jobs::ShowJobOrders(QStringLiteral("Y7"));
    settle();
    // The screen opened for J101 is used again. Without this check a failed move to Y7 would let
    // the typing below change J101.
    ASSERT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("Y7"));
    typeInto(customer, QStringLiteral("North Yard"));
    f->acSave->trigger();
    settle();
    // Name and address follow the site. LOCAL and ACME are the values Y7 was stored with, which a
    // site must not overwrite as a customer would.
    EXPECT_EQ(stored(QStringLiteral("select CUSTOMER || '|' || ORDERADDRESS1 || '|' || TAXGROUP || '|' || "
                                    "BILLINGCUSTOMER from JOBHEADER where ORDERNUMBER = 'Y7'")),
              QStringLiteral("North Yard|5 Yard Rd|LOCAL|ACME"));
    f->close();
}

// A service call with an asset: the service job type, the asset kept, the
// call's description, notes and ticket.
TEST_F(JobCreationTest, ACallWithAnAssetTakesTheServiceJobType)
{
    // Rules already there are removed first, so the row naming YARD is the only one the call can
    // find.
    rows({QStringLiteral("delete from CRMRULES"), QStringLiteral("insert into CRMRULES (SERVICEJOBTYPE) values ('YARD')")});
    // The dialog is not filled in here; it is confirmed as it opens. What is stored is therefore
    // what the call handed over and the dialog worked out from it.
    QTimer::singleShot(50, [] {
        auto *d = qobject_cast<TfrmNewJob *>(QApplication::activeModalWidget());
        if (!d)
            return;
        activate(d);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        QTimer::singleShot(500, d, [d] { d->reject(); });
    });
    QString number;
    EXPECT_TRUE(jobs::CreateJobOrderFromCall(number, QStringLiteral("North Yard"), QStringLiteral("Van brakes"),
                                             QStringLiteral("VAN1"), 55, QStringLiteral("Grinding noise")))
        << lastMessageText().toStdString();
    // YARD has the prefix Y, and no job holds Y101, so the first number of the sequence can be
    // used as it is.
    EXPECT_EQ(number, QStringLiteral("Y101"));
    // The asset's description comes from VAN1's own record and the address from the site North
    // Yard; the description, the notes and the ticket 55 come from the call.
    EXPECT_EQ(stored(QStringLiteral("select JOBTYPE || '|' || JOBSTYLE || '|' || PROJECTORASSET || '|' || "
                                    "PROJECTORASSETDESC || '|' || ORDERDESCRIPTION || '|' || ORDERNOTES || '|' || "
                                    "CALLTICKETID || '|' || ORDERADDRESS1 from JOBHEADER where ORDERNUMBER = 'Y101'")),
              QStringLiteral("YARD|Company Asset|VAN1|Service van|Van brakes|Grinding noise|55|5 Yard Rd"));
}

// The job's tasks, lines and resources, one text each, in a fixed order.
QString JobCreationTest::jobTasksOf(const char *Order) const
{
    // A null in one column would make the row's whole text null, and LIST skips nulls, so a task
    // without a task bill would vanish from the result. The coalesce calls keep it, with empty
    // parts. The inner query puts the tasks in sequence.
    return committed(QStringLiteral("select list(TASKNAME || '|' || TASKSEQUENCE || '|' || cast(TASKBILLQTY as integer) "
                                      "|| '|' || coalesce(cast(TASKBILLUNITPRICE as numeric(18,2)), '') || '|' || "
                                      "coalesce(TASKBILLTAXCODE, '') || '|' || coalesce(TASKBILLANALYSISGROUP, '') || '|' "
                                      "|| cast(TASKESTIMATEDDURATION as numeric(18,2)) || ' ' || DURATIONSCALE || '|' || "
                                      "coalesce(DEPARTMENTCODE, ''), '; ') from (select * from JOBTASKS where ORDERNUMBER "
                                      "= '%1' order by TASKSEQUENCE)").arg(QLatin1String(Order)))
        .toString();
}

QString JobCreationTest::jobLinesOf(const char *Order) const
{
    // Quantities and amounts are cast to fixed forms, so the text does not depend on how many
    // decimals the columns store. The cast of ORDERQTY to an integer means a fraction would not
    // show here.
    return committed(QStringLiteral("select list(LINENUMBER || '|' || CODETYPE || '|' || TASKNAME || '|' || "
                                      "cast(ORDERQTY as integer) || '|' || cast(EXTENDEDNETTPRICE as numeric(18,2)) || '|' "
                                      "|| cast(EXTENDEDTAX as numeric(18,2)) || '|' || TAXCODE, '; ') from (select * from "
                                      "JOBLINES where ORDERNUMBER = '%1' order by LINENUMBER)").arg(QLatin1String(Order)))
        .toString();
}

QString JobCreationTest::jobResourcesOf(const char *Order) const
{
    // A resource tied to its template task shows as the words "template task" and one tied to
    // anything else shows its raw key, which makes the comparison fail with the key in view. The
    // join knows T2's tasks alone, so this fits jobs made from T2.
    return committed(QStringLiteral("select list(R.TASKNAME || ' ' || R.RESOURCENAME || ' ' || "
                                      "iif(R.HEADERSYSUNIQUEID = P.SYSUNIQUEID, 'template task', R.HEADERSYSUNIQUEID), "
                                      "'; ') from JOBTASKRESOURCES R left join TEMPLATETASKS P on P.TASKNAME = R.TASKNAME "
                                      "and P.TEMPLATECODE = 'T2' where R.ORDERNUMBER = '%1'").arg(QLatin1String(Order)))
        .toString();
}

// A template offered task by task: the page lists its tasks, none picked;
// "Create Order" asks for one; the picked tasks come with their lines and
// resources, the multiplier scaling quantities and duration.
TEST_F(JobCreationTest, ATemplateByTaskTakesThePickedTasks)
{
    addJobTemplates();
    TfrmNewJob d;
    pickTemplate(d, "T2");
    // The tasks come from the template, so the page for entering a single first task is closed
    // off.
    EXPECT_FALSE(d.pcNewJob->isTabEnabled(d.pcNewJob->indexOf(d.tsTaskInfo)));
    ASSERT_TRUE(d.pcNewJob->isTabVisible(d.pcNewJob->indexOf(d.tsTemplateTasks)));
    EXPECT_EQ(d.pcNewJob->currentWidget(), d.tsTemplateTasks);
    ASSERT_EQ(d.tblTemplatetasks_->recordCount(), 2);
    EXPECT_EQ(d.tblTemplatetasks_->valueAt(0, QStringLiteral("TaskName")).toString(), QStringLiteral("PREP"));
    // Nothing is picked beforehand, which is why pressing the button straight away can be refused.
    EXPECT_FALSE(d.tblTemplatetasks_->valueAt(0, QStringLiteral("SelectTask")).toBool());
    // 90 minutes of PREP and 30 of FIT in sequence: two hours.
    EXPECT_EQ(d.headerValue("ESTIMATEDDURATION").toDouble(), 2.0);
    EXPECT_EQ(common::EntryText(d.qryMasterEntry_, QStringLiteral("DURATIONSCALE")), QStringLiteral("Hours"));

    // Nothing picked, or everything picked and then cleared: refused.
    for (QPushButton *before : {static_cast<QPushButton *>(nullptr), d.btnClearAll}) {
        // The first round presses with nothing picked. The second picks everything and clears it
        // again, so the refusal must go by the ticks as they stand and not by whether a pick was
        // made at some time.
        if (before) {
            QTest::mouseClick(d.btnCheckAll, Qt::LeftButton);
            QTest::mouseClick(before, Qt::LeftButton);
        }
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle(2);
        EXPECT_EQ(lastMessageText(), jobs::kSelectTemplateTask);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(count("JOBHEADER"), 2);
    }

    QTest::mouseClick(d.btnCheckAll, Qt::LeftButton);
    // PREP's multiplier typed into the grid: 2.
    QModelIndex index;
    QAbstractItemView *view = templateCell(d, 0, "TaskMultiplier", index);
    ASSERT_NE(view, nullptr);
    // Opening the cell puts a line editor over it, which indexWidget then finds. Return commits
    // the typed multiplier to the table; without it the button press could come while the cell
    // still held the old value.
    view->edit(index);
    auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(index));
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("2"));
    QTest::keyClick(cell, Qt::Key_Return);
    settle(2);
    EXPECT_EQ(d.tblTemplatetasks_->valueAt(0, QStringLiteral("TaskMultiplier")).toDouble(), 2.0);
    ui::clearShownMessages();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle();
    ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    EXPECT_EQ(shownTexts(), QStringList());
    // PREP: 3 x 2 bills at 50.00 a bill; 3 hours. FIT as the template has it.
    EXPECT_EQ(jobTasksOf("J102"),
              QStringLiteral("PREP|10|6|50.00|GST|LABOUR|3.00 Hours|WORKS; FIT|20|1|0.00|||30.00 Minutes|"));
    // The task-bill line: 3 a bill x 3 bills x 2 = 18; the descriptor line 4 x 1.
    EXPECT_EQ(jobLinesOf("J102"),
              QStringLiteral("10|Task Bill Code|PREP|18|900.00|135.00|GST; 20|Descriptor Code|FIT|4|200.00|30.00|GST"));
    // BOB belongs to PREP in the template, so he comes with it. Doubling the task does not double
    // its resource.
    EXPECT_EQ(jobResourcesOf("J102"), QStringLiteral("PREP BOB template task"));
    // No single task was written beside them.
    EXPECT_EQ(count("JOBTASKS"), 2);
}

// Only FIT picked: PREP, its line and its resource stay out.
TEST_F(JobCreationTest, ATemplateByTaskLeavesOutTheTasksNotPicked)
{
    addJobTemplates();
    TfrmNewJob d;
    pickTemplate(d, "T2");
    QModelIndex index;
    QAbstractItemView *view = templateCell(d, 1, "SelectTask", index);
    ASSERT_NE(view, nullptr);
    // Space on the current cell toggles its tick. Row 1 is FIT, so PREP in row 0 stays unpicked.
    QTest::keyClick(view, Qt::Key_Space);
    settle(2);
    ASSERT_TRUE(d.tblTemplatetasks_->valueAt(1, QStringLiteral("SelectTask")).toBool());
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle();
    ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    // FIT keeps the sequence 20 and its line the number 20; they are not counted again from 10
    // because PREP is missing. Without a task bill its price is 0.00, with empty tax code and
    // analysis group.
    EXPECT_EQ(jobTasksOf("J102"), QStringLiteral("FIT|20|1|0.00|||30.00 Minutes|"));
    EXPECT_EQ(jobLinesOf("J102"), QStringLiteral("20|Descriptor Code|FIT|4|200.00|30.00|GST"));
    // The template's one resource belongs to PREP, so an empty text is right here.
    EXPECT_EQ(jobResourcesOf("J102"), QString());
}

// A template not offered by task never shows the page and is taken whole,
// as it stands; a script takes every task of one offered by task.
TEST_F(JobCreationTest, AWholeTemplateAndAScriptTakeEveryTask)
{
    addJobTemplates();
    {
        TfrmNewJob d;
        pickTemplate(d, "T3");
        EXPECT_FALSE(d.pcNewJob->isTabVisible(d.pcNewJob->indexOf(d.tsTemplateTasks)));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    }
    EXPECT_EQ(jobTasksOf("J102"),
              QStringLiteral("PREP|10|3|50.00|GST|LABOUR|1.50 Hours|WORKS; FIT|20|1|0.00|||30.00 Minutes|"));
    // Taken whole, the task-bill line keeps the template's quantity of 3 and is not multiplied by
    // PREP's 3 bills: 3 at 50.00 are 150.00. T2 taken by task gives a different quantity from the
    // same template rows.
    EXPECT_EQ(jobLinesOf("J102"),
              QStringLiteral("10|Task Bill Code|PREP|3|150.00|22.50|GST; 20|Descriptor Code|FIT|4|200.00|30.00|GST"));
    // jobResourcesOf compares with T2's tasks, so the link to T3's PREP task is checked by its own
    // query.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES R join TEMPLATETASKS P on "
                                       "P.SYSUNIQUEID = R.HEADERSYSUNIQUEID where R.ORDERNUMBER = 'J102' and "
                                       "P.TEMPLATEKEY = 'T3PREP'")).toInt(),
              1);

    const QDate today = QDate::currentDate();
    ui::clearShownMessages();
    // The script names the template and has no way here to pick tasks, so both of T2's tasks are
    // expected.
    EXPECT_EQ(jobs::InsertJobOrder(QString(), today, today, QStringLiteral("SERVICE"), QStringLiteral("ACME"),
                                   QStringLiteral("Pump"), QString(), QString(), QString(), true, QStringLiteral("T2"), 0,
                                   QStringLiteral("Hours"), QString()),
              QStringLiteral("J103"));
    EXPECT_EQ(shownTexts(), QStringList());
    // Multipliers of 1: the task-bill line is 3 a bill x 3 bills.
    EXPECT_EQ(jobLinesOf("J103"),
              QStringLiteral("10|Task Bill Code|PREP|9|450.00|67.50|GST; 20|Descriptor Code|FIT|4|200.00|30.00|GST"));
    EXPECT_EQ(jobResourcesOf("J103"), QStringLiteral("PREP BOB template task"));
}

// A template line the database refuses leaves no header, task or resource;
// the dialog stays open and a second press makes the job whole on the next
// number.
TEST_F(JobCreationTest, ARefusedTemplateLineLeavesNothingOfTheJob)
{
    addJobTemplates();
    exec(QStringLiteral("create exception TEST_TEMPLATE_LINE_REFUSED 'Template line refused'"));
    // The trigger refuses FIT's line and lets PREP's through. Its switch is the existence of an
    // exception named TEST_LIFTED: creating that later lifts the refusal while the trigger stays
    // as it is.
    exec(QStringLiteral("create trigger TEST_REFUSE_FIT for JOBLINES active before insert position 0 as begin "
                        "if (new.TASKNAME = 'FIT' and not exists(select 1 from RDB$EXCEPTIONS where "
                        "RDB$EXCEPTION_NAME = 'TEST_LIFTED')) then exception TEST_TEMPLATE_LINE_REFUSED; end"));
    TfrmNewJob d;
    pickTemplate(d, "T3");
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle(2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("Template line refused"))) << lastMessageText().toStdString();
    // The counts go back to the seed: the two jobs from SetUp and none of the other rows.
    EXPECT_EQ(count("JOBHEADER"), 2);
    EXPECT_EQ(count("JOBTASKS"), 0);
    EXPECT_EQ(count("JOBLINES"), 0);
    EXPECT_EQ(count("JOBTASKRESOURCES"), 0);
    EXPECT_EQ(d.edtTemplate->text(), QStringLiteral("T3"));
    // The switch is thrown with the dialog still open, so the second press repeats the same job
    // with the same template.
    exec(QStringLiteral("create exception TEST_LIFTED 'lifted'"));
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle();
    ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    EXPECT_EQ(count("JOBHEADER"), 3);
    // The refused try used up 102, so the lines are found under J103, both of them and with the
    // template's quantities.
    EXPECT_EQ(jobLinesOf("J103"),
              QStringLiteral("10|Task Bill Code|PREP|3|150.00|22.50|GST; 20|Descriptor Code|FIT|4|200.00|30.00|GST"));
}

// The dialog opens in Job Type while no job type is chosen; a default job
// type numbered by hand opens in Order Number, after its prefix.
TEST_F(JobCreationTest, TheFirstFieldFollowsTheJobTypesNumbering)
{
    {
        TfrmNewJob d;
        d.show();
        // hasFocus is true only in an active window, so the dialog is activated before the focus
        // is checked.
        activate(&d);
        settle();
        EXPECT_TRUE(d.edtJobType->hasFocus());
        // The keys go to whatever has the focus and not to a named editor, which shows that a user
        // can start typing as soon as the dialog is open.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MANUAL"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(common::EntryText(d.qryMasterEntry_, QStringLiteral("JOBTYPE")), QStringLiteral("MANUAL"));
    }
    // The default is stored before the second dialog is made, so it opens with the type already
    // chosen and has the number to ask for next.
    rows({QStringLiteral("update JOBRULES set DEFAULTJOBTYPE = 'MANUAL'")});
    TfrmNewJob d;
    d.show();
    activate(&d);
    settle();
    EXPECT_TRUE(d.edtOrderNumber->hasFocus());
    EXPECT_EQ(d.edtOrderNumber->text(), QStringLiteral("M"));
    // The caret stands after the one-letter prefix and not before it, so typed digits extend the
    // M.
    EXPECT_EQ(d.edtOrderNumber->cursorPosition(), 1);
}

// A new job belongs to the company's default site while the user has none
// of its own, and to the user's site once the user has one.
TEST_F(JobCreationTest, ANewJobTakesTheUsersSite)
{
    setOption(QStringLiteral("DEFAULTSITENAME"), QStringLiteral("North Yard"));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    // Each call creates one job and so uses one number. The number passed in has to match the
    // order of the calls: J102 first, then J103.
    auto siteOfANewJob = [this](const char *Order) {
        TfrmNewJob d;
        d.show();
        settle();
        fill(d, "SERVICE", "ACME");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        EXPECT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        return stored(QStringLiteral("select SITENAME from JOBHEADER where ORDERNUMBER = '%1'").arg(QLatin1String(Order)));
    };
    EXPECT_EQ(siteOfANewJob("J102"), QStringLiteral("North Yard"));
    // The update names no user, so it reaches every row of USERMASTER and with it the user the
    // test runs as.
    rows({QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values ('Quay Store')"),
          QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME = 'Quay Store'")});
    EXPECT_EQ(siteOfANewJob("J103"), QStringLiteral("Quay Store"));
}


// The winch service of the demo company: WORK (4 hours, four hours of
// labour) and LOAD TEST (90 minutes, one and a half hours of labour),
// offered task by task.
void JobCreationTest::addWinchService()
{
    // Tasks and lines are stored with keys and numbers of their own, and the two durations use
    // different scales: 4 hours and 90 minutes. The line quantities repeat the hours, 4 and 1.5,
    // so labour and duration can be checked against each other.
    rows({QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                           "DESCRIPTORUSE, STDSELLPRICE, TAXGROUP) values ('INSTALL', 'Installation labour', 'HR', "
                           "'General Purpose', 85, 'SERVICES')"),
            QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION, CONFIGUREDBYTASK) values "
                           "('WINCH SERVICE', 'Winch service and load test', 1)"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                           "TASKSEQUENCE, TASKTOJOBLINES, TASKESTIMATEDDURATION, DURATIONSCALE) values ('WSWORK', "
                           "'WINCH SERVICE', 'WORK', 'Strip and rebuild the winch', 10, 'Multiple Job Lines can be "
                           "linked to this Task', 4, 'Hours')"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                           "TASKSEQUENCE, TASKTOJOBLINES, TASKESTIMATEDDURATION, DURATIONSCALE) values ('WSLOAD', "
                           "'WINCH SERVICE', 'LOAD TEST', 'Load test and sign-off', 20, 'Multiple Job Lines can be "
                           "linked to this Task', 90, 'Minutes')"),
            QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                           "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('WINCH SERVICE', 10, 'Descriptor Code', 'INSTALL', "
                           "'Installation labour', 'HR', 'WORK', 4)"),
            QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                           "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('WINCH SERVICE', 20, 'Descriptor Code', 'INSTALL', "
                           "'Installation labour', 'HR', 'LOAD TEST', 1.5)")});
}

// The template chosen with its lookup button, with F3, from the type-ahead
// list or typed: each lists the template's tasks and takes its duration,
// and LOAD TEST picked twice over makes the same job.
TEST_F(JobCreationTest, ATemplateChosenFromItsLookupBuildsTheJobAsATypedOne)
{
    addWinchService();
    // This is called before the list is opened in both ways that use it, since the list holds up
    // the click or key that opens it.
    const auto pickInList = [this] { pickFromList("TEMPLATECODE", QStringLiteral("WINCH SERVICE")); };
    const struct {
        const char *way;
        std::function<void(TfrmNewJob &)> choose;
    } ways[] = {
        {"lookup button", [&](TfrmNewJob &D) {
             pickInList();
             clickLookupButton(D.edtTemplate);
         }},
        {"F3", [&](TfrmNewJob &D) {
             pickInList();
             D.edtTemplate->setFocus();
             QTest::keyClick(D.edtTemplate, Qt::Key_F3);
         }},
        {"type-ahead list", [](TfrmNewJob &D) {
             // The editor takes its list as it is entered.
             common::commonSettings().UseEditLookupItems = true;
             // The setting is shared by the whole program, so it must be turned off again even
             // when an ASSERT leaves this function early. The guard does that at whichever exit is
             // taken.
             const auto off = qScopeGuard([] { common::commonSettings().UseEditLookupItems = false; });
             D.edtTemplate->setFocus();
             // Three small letters have to find WINCH SERVICE, so the list must not be particular
             // about case.
             QTest::keyClicks(D.edtTemplate, QStringLiteral("win"));
             QCompleter *c = D.edtTemplate->completer();
             ASSERT_NE(c, nullptr);
             ASSERT_TRUE(c->popup()->isVisible());
             // Down marks an entry and Return takes it. The keys go to the popup, which has the
             // keyboard while it is open.
             QTest::keyClick(c->popup(), Qt::Key_Down);
             QTest::keyClick(c->popup(), Qt::Key_Return);
         }},
        {"typed", [](TfrmNewJob &D) { typeInto(D.edtTemplate, QStringLiteral("WINCH SERVICE")); }},
    };
    int order = 102;
    for (const auto &w : ways) {
        // The name of the way is added to each failure message in this round, as the checks are
        // the same for all four.
        SCOPED_TRACE(w.way);
        TfrmNewJob d;
        d.show();
        activate(&d);
        settle();
        fill(d, "SERVICE", "ACME");
        QTest::mouseClick(d.chbxTemplate, Qt::LeftButton);
        w.choose(d);
        settle();
        EXPECT_EQ(d.edtTemplate->text(), QStringLiteral("WINCH SERVICE"));
        ASSERT_TRUE(d.pcNewJob->isTabVisible(d.pcNewJob->indexOf(d.tsTemplateTasks)));
        EXPECT_EQ(d.pcNewJob->currentWidget(), d.tsTemplateTasks);
        ASSERT_EQ(d.tblTemplatetasks_->recordCount(), 2);
        EXPECT_EQ(d.tblTemplatetasks_->valueAt(0, QStringLiteral("TaskName")).toString(), QStringLiteral("WORK"));
        EXPECT_EQ(d.tblTemplatetasks_->valueAt(1, QStringLiteral("TaskName")).toString(), QStringLiteral("LOAD TEST"));
        // 240 minutes of WORK and 90 of LOAD TEST: 5.5 hours.
        EXPECT_EQ(d.headerValue("ESTIMATEDDURATION").toDouble(), 5.5);
        EXPECT_EQ(common::EntryText(d.qryMasterEntry_, QStringLiteral("DURATIONSCALE")), QStringLiteral("Hours"));

        // LOAD TEST picked, its multiplier typed as 2.
        QModelIndex index;
        QAbstractItemView *view = templateCell(d, 1, "SelectTask", index);
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, Qt::Key_Space);
        // The tick and the multiplier are different cells, so the index is fetched again after the
        // tick has changed the row.
        view = templateCell(d, 1, "TaskMultiplier", index);
        view->edit(index);
        auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(index));
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("2"));
        QTest::keyClick(cell, Qt::Key_Return);
        settle(2);
        ui::clearShownMessages();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        // Each round must store one job for the numbers to keep step; the four ways give J102 to
        // J105.
        const QByteArray number = QByteArray("J") + QByteArray::number(order++);
        // The task bill twice over, 2 x 90 minutes; one and a half hours of
        // labour twice over: 3 at 85.00.
        EXPECT_EQ(jobTasksOf(number.constData()), QStringLiteral("LOAD TEST|20|2|0.00|||180.00 Minutes|"));
        // 1.5 hours times 2 are 3, at 85.00 each 255.00, and 15 percent tax is 38.25. The line
        // keeps number 20 although WORK was not picked.
        EXPECT_EQ(jobLinesOf(number.constData()), QStringLiteral("20|Descriptor Code|LOAD TEST|3|255.00|38.25|GST"));
    }
}


// The other lookups whose value fills the dialog, chosen with the lookup
// button: an asset fills the blank site, another site blanks the asset, a
// project brings its description, as typing them does.
TEST_F(JobCreationTest, EveryLookupOfTheDialogFollowsAValueChosenWithItsButton)
{
    // South Yard is a second site, so there is one to change to that is not VAN1's.
    rows({QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTDESCRIPTION, PROJECTSTATUS) values ('P1', "
                         "'Harbour upgrade', 'Open')"),
          QStringLiteral("insert into COMPANYADDRESSES (SITENAME, DELIVERYADDRESS1) values ('South Yard', '9 South Rd')")});
    TfrmNewJob d;
    d.show();
    activate(&d);
    settle();
    typeInto(d.edtJobType, QStringLiteral("YARD"));
    // This reads what the dialog holds at the moment. No job is written in this test, so there is
    // nothing to look up in the job tables.
    const auto header = [&d](const char *Column) { return common::EntryText(d.qryMasterEntry_, QLatin1String(Column)); };
    pickFromList("RESOURCENAME", QStringLiteral("VAN1"));
    clickLookupButton(d.edtAsset);
    // VAN1's record names North Yard as its site, and that site's record gives 5 Yard Rd, so one
    // choice fills four fields.
    EXPECT_EQ(header("PROJECTORASSET") + QLatin1Char('|') + header("PROJECTORASSETDESC") + QLatin1Char('|')
                  + header("CUSTOMER") + QLatin1Char('|') + header("ORDERADDRESS1"),
              QStringLiteral("VAN1|Service van|North Yard|5 Yard Rd"));
    pickFromList("SITENAME", QStringLiteral("South Yard"));
    clickLookupButton(d.edtCustomer);
    // The asset is expected to be empty after the change, hence the bar at the end with nothing
    // behind it. An asset left standing would belong to another site than the job.
    EXPECT_EQ(header("CUSTOMER") + QLatin1Char('|') + header("ORDERADDRESS1") + QLatin1Char('|') + header("PROJECTORASSET"),
              QStringLiteral("South Yard|9 South Rd|"));
    pickFromList("PROJECTNAME", QStringLiteral("P1"));
    clickLookupButton(d.edtProject);
    EXPECT_EQ(header("PROJECTNAME") + QLatin1Char('|') + header("PROJECTDESCRIPTION"), QStringLiteral("P1|Harbour upgrade"));
    EXPECT_EQ(shownTexts(), QStringList());
}


// A job type numbered by hand with prefix "SV-": however the number is
// entered while it holds only the prefix, the first key extends it; a
// number typed past the prefix is selected by Tab as any text is.
TEST_F(JobCreationTest, AManualNumberKeepsItsPrefixHoweverItIsEntered)
{
    // The prefix has three characters, so a first key that replaced it or went in before it would
    // be seen in the text.
    rows({QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                         "values ('SVMAN', 'Customer', 'Manual', 'SV-', 'Open')")});
    // Each way types other digits, because the jobs are stored and a number used twice would be
    // refused.
    const struct {
        const char *way;
        const char *typed;
        std::function<void(TfrmNewJob &)> enter;
    } ways[] = {
        {"Tab", "900", [](TfrmNewJob &D) { tabInto(D.edtOrderNumber); }},
        // At the editor's left edge, where the caret would land before the
        // prefix.
        {"click", "901", [](TfrmNewJob &D) {
             QTest::mouseClick(D.edtOrderNumber, Qt::LeftButton, {}, QPoint(2, D.edtOrderNumber->height() / 2));
         }},
        {"program", "902", [](TfrmNewJob &D) { D.edtOrderNumber->setFocus(); }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        TfrmNewJob d;
        d.show();
        activate(&d);
        settle();
        fill(d, "SVMAN", "ACME");
        // The prefix has to be there before the field is entered, or the checks that follow would
        // say nothing about keeping it.
        ASSERT_EQ(d.edtOrderNumber->text(), QStringLiteral("SV-"));
        w.enter(d);
        settle(2);
        ASSERT_TRUE(d.edtOrderNumber->hasFocus());
        // A line edit entered with Tab normally selects its text, and the first key would then
        // replace the prefix. An empty selection is what keeps SV- in place.
        EXPECT_EQ(d.edtOrderNumber->selectedText(), QString());
        QTest::keyClicks(d.edtOrderNumber, QLatin1String(w.typed));
        const QString number = QStringLiteral("SV-") + QLatin1String(w.typed);
        EXPECT_EQ(d.edtOrderNumber->text(), number);
        // Typed past the prefix: Tab selects it whole.
        QTest::keyClick(d.edtOrderNumber, Qt::Key_Tab);
        // The second entry is made with Tab in each of the three rounds, however the field was
        // entered at first. The number is now more than the prefix, so the usual selection is
        // wanted again.
        tabInto(d.edtOrderNumber);
        settle(2);
        EXPECT_EQ(d.edtOrderNumber->selectedText(), number);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        EXPECT_EQ(stored(QStringLiteral("select JOBTYPE from JOBHEADER where ORDERNUMBER = '%1'").arg(number)),
                  QStringLiteral("SVMAN"));
    }
}

// "Required Date" takes a date typed as digits, with or without its
// separators, in the user's date format.
TEST_F(JobCreationTest, TheRequiredDateTakesTypedDigits)
{
    // The default locale belongs to the whole process. It is set to day before month for this
    // test, and the guard puts the C locale back so that later tests are not read in this format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto back = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // A year ahead is far from the date the dialog proposes, today plus seven days, so a typed
    // date that was ignored cannot pass for the right one.
    const QDate in = QDate::currentDate().addYears(1);
    const QString digits = in.toString(QStringLiteral("ddMMyyyy")), separated = in.toString(QStringLiteral("dd/MM/yyyy"));
    int order = 102;
    for (const QString &typed : {digits, separated}) {
        SCOPED_TRACE(typed.toStdString());
        TfrmNewJob d;
        d.show();
        activate(&d);
        settle();
        fill(d, "SERVICE", "ACME");
        tabInto(d.edtRequiredDate);
        settle(2);
        ASSERT_TRUE(d.edtRequiredDate->hasFocus());
        // The keys are sent one at a time with events run in between, as in real typing, so the
        // editor can react to each digit before the next arrives.
        for (const QChar c : typed) {
            QTest::keyClicks(d.edtRequiredDate, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(d.edtRequiredDate, Qt::Key_Tab);
        settle(2);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        // The number counts on with each stored job. Both ways of typing must give the same stored
        // date, which is compared in ISO form and so does not depend on the locale.
        EXPECT_EQ(stored(QStringLiteral("select REQUIREDDATE from JOBHEADER where ORDERNUMBER = 'J%1'").arg(order++)),
                  in.toString(Qt::ISODate));
    }
}

} // namespace
