// A job made as a copy of another through "Job Order Creation", and the
// revision of a job quote: what the copy takes and resets, the refusals of
// a type that numbers by hand, a failure part-way that leaves no part of
// the copy, and the revision's numbering and current flag.
#include "../documents/documentstest.h"
#include "jobpricingrows.h"

#include "core/frmworking.h"
#include "core/progress.h"
#include "jobs/frmnewjob.h"
#include "jobs/jobcreation.h"
#include "jobs/jobservices.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using jobs::TfrmNewJob;

// The fixture supplies a customer, two job types and a task bill, sourceJob adds the job to be
// copied, and chooseCopy brings the dialog to the point where a button press makes the copy. The
// tests then read the stored rows back through value and count, so they judge what was written and
// not what the dialog shows.
class JobCopyTest : public documentstest::DocumentsTest {
protected:
    // The creation context is shared state that outlives a test, so it is emptied here; a
    // NewOrderNumber or Created left by an earlier test could otherwise pass for this one's
    // result.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        jobs::jobCreationContext() = {};
        // TB1 holds 2 SEAL a bill. That 2 has to differ from the 5 which sourceJob sets later, or
        // a copy of the task bill could not be told from a copy of the changed line.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, BILLINGCUSTOMER) values ('ACME', "
                             "'Trade', 'ACME')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('MANUAL', 'Customer', 'Manual', 'M', 'Open')"),
              QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                             "values ('TB1', 'Pump service', 'EA')"),
              QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                             "COMPONENTUNIT, COMPONENTQUANTITY, SYSUNIQUEID) values ('TB1', 10, 'Descriptor Code', "
                             "'SEAL', 'EA', 2, gen_id(SYSUNIQUEID, 1))")});
    }

    // A job with one booked task, its resource, a descriptor line and a
    // task-bill line whose content was changed after it was brought.
    void sourceJob(const char *Number, const char *Type, const char *Status)
    {
        const QString n = QLatin1String(Number);
        rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, JOBSTYLE, ORDERSTATUS, CUSTOMER, "
                             "BILLINGCUSTOMER, ORDERDESCRIPTION, BOOKINGSTATUS, SYSUNIQUEID) values ('%1', '%2', "
                             "'Customer', '%3', 'ACME', 'ACME', 'Pump swap', 'Booked In', gen_id(SYSUNIQUEID, 1))")
                  .arg(n, QLatin1String(Type), QLatin1String(Status)),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, TASKSTATUS, TASKSTATUSID, "
                             "BOOKINGSTATUS, SYSUNIQUEID) values ('%1', 10, 'WORK', 'InProgress', 2, 'Booked In', "
                             "gen_id(SYSUNIQUEID, 1))")
                  .arg(n),
              QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                             "RESOURCESTATUS, HEADERSYSUNIQUEID, SYSUNIQUEID) select '%1', 'WORK', 'Employee', 'BOB', "
                             "'Completed', SYSUNIQUEID, gen_id(SYSUNIQUEID, 1) from JOBTASKS where ORDERNUMBER = '%1'")
                  .arg(n),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, LINESTATUS, TASKNAME, TASKSEQUENCE, "
                             "CODETYPE, LINECODE, LINEDESCRIPTION, ORDERQTY, ORDERUNITPRICE, SYSUNIQUEID) values "
                             "('%1', 10, 'Closed', 'WORK', 10, 'Descriptor Code', 'HIRE', 'Crane hire', 3, 50, "
                             "gen_id(SYSUNIQUEID, 1))")
                  .arg(n),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, LINESTATUS, TASKNAME, TASKSEQUENCE, "
                             "CODETYPE, LINECODE, LINEDESCRIPTION, ORDERQTY, SYSUNIQUEID) values ('%1', 20, 'Open', "
                             "'WORK', 10, 'Task Bill Code', 'TB1', 'Pump service', 2, gen_id(SYSUNIQUEID, 1))")
                  .arg(n),
              QStringLiteral("update JOBLINEREQUIREMENTS set PERLINEQTY = 5 where ORDERNUMBER = '%1'").arg(n)});
    }

    // A null reads as an empty string. In a text joined with || one null part makes the whole text
    // null, so a missing status shows up as an empty result.
    QString value(const QString &Sql) const { return committed(Sql).toString(); }

    // Both arguments are pasted into the SQL text, so they must be plain names without quotes.
    int count(const QString &Table, const QString &Order) const
    {
        return committed(QStringLiteral("select count(*) from %1 where ORDERNUMBER = '%2'").arg(Table, Order)).toInt();
    }

    static void typeInto(QLineEdit *Editor, const QString &Text)
    {
        // Activation is granted by the window system, possibly late, so it is asked for again for
        // up to 2000 ms. A timeout marks the test as failed, but the typing still goes on.
        if (!QTest::qWaitFor(
                [Editor] {
                    Editor->window()->activateWindow();
                    Editor->setFocus();
                    return Editor->hasFocus();
                },
                2000))
            ADD_FAILURE() << Editor->objectName().toStdString() << " takes no focus";
        Editor->selectAll();
        // Typing an empty text sends no key and would leave the selected old text standing, so
        // Delete removes it.
        if (Text.isEmpty())
            QTest::keyClick(Editor, Qt::Key_Delete);
        else
            QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // The dialog on "Copy Existing Order" with Source chosen.
    static void chooseCopy(TfrmNewJob &D, const char *Source)
    {
        // The dialog must be on screen before an editor can take the focus. The Tab at the end of
        // typeInto leaves the source number, and the last settle lets the dialog act on it before
        // a caller looks at the field for the new number.
        D.show();
        settle(2);
        D.rbCopy->click();
        settle(1);
        typeInto(D.edtCopyOrderNo, QLatin1String(Source));
        settle(1);
    }
};

// The source carries states a new job must not have: a task in progress, a completed resource, a
// closed line. They are to be reset in the copy, while description, lines and changed quantities
// come across. The source is Open, so the copy's status Quote comes from the button pressed.
TEST_F(JobCopyTest, ACopyAsAQuoteTakesTheJobAfresh)
{
    sourceJob("J1", "SERVICE", "Open");
    TfrmNewJob d;
    chooseCopy(d, "J1");
    EXPECT_FALSE(d.edtCopyOrderNumber->isEnabled());
    ui::clearShownMessages();
    QTest::mouseClick(d.cxButton1, Qt::LeftButton);
    settle(2);
    ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    const QString copy = jobs::jobCreationContext().NewOrderNumber;
    // The sequence is not set to a known value here, so the test checks the prefix and that the
    // number is new, then uses it in the queries.
    ASSERT_TRUE(copy.startsWith(QLatin1Char('J')) && copy != QLatin1String("J1")) << copy.toStdString();
    // The requirement check further down uses this filter too: 5 a line times the copied order
    // quantity of 2 gives 10, where TB1's own content would give 2 and 4.
    const QString where = QStringLiteral(" where ORDERNUMBER = '%1'").arg(copy);
    EXPECT_EQ(value(QStringLiteral("select ORDERSTATUS from JOBHEADER") + where), QStringLiteral("Quote"));
    EXPECT_EQ(value(QStringLiteral("select ORDERDESCRIPTION from JOBHEADER") + where), QStringLiteral("Pump swap"));
    EXPECT_EQ(value(QStringLiteral("select BOOKINGSTATUS from JOBHEADER") + where), QStringLiteral("Not Booked In"));
    EXPECT_EQ(value(QStringLiteral("select TASKSTATUS || '/' || BOOKINGSTATUS || '/' || TASKSTATUSID from JOBTASKS")
                    + where),
              QStringLiteral("Planned/Not Booked In/4"));
    // The resource hangs on the new task.
    EXPECT_EQ(value(QStringLiteral("select R.RESOURCESTATUS from JOBTASKRESOURCES R join JOBTASKS T on "
                                   "T.SYSUNIQUEID = R.HEADERSYSUNIQUEID where R.ORDERNUMBER = '%1'")
                        .arg(copy)),
              QStringLiteral("Assigned"));
    // Every line open again and pointing back at its source line.
    EXPECT_EQ(value(QStringLiteral("select count(*) from JOBLINES L join JOBLINES S on S.SYSUNIQUEID = "
                                   "L.CREATIONSOURCEID and S.ORDERNUMBER = 'J1' and S.LINENUMBER = L.LINENUMBER "
                                   "where L.ORDERNUMBER = '%1' and L.LINESTATUS = 'Open'")
                        .arg(copy)),
              QStringLiteral("2"));
    // The task-bill line's content is the source line's as changed, not the
    // task bill's own.
    EXPECT_EQ(value(QStringLiteral("select count(*) || '/' || max(PERLINEQTY) || '/' || max(TOTALREQUIREDQTY) from "
                                   "JOBLINEREQUIREMENTS")
                    + where),
              QStringLiteral("1/5.0000/10.0000"));
    // Copying must neither move the source's lines nor add to them.
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), QStringLiteral("J1")), 2);
}

// One dialog goes through three presses: no number, a number in use, and a free number whose copy
// fails in the database. It has to stay open and usable after each of them.
TEST_F(JobCopyTest, ManualNumbersAreCheckedAndAFailureLeavesNothing)
{
    sourceJob("M1", "MANUAL", "Open");
    // The feature row goes in before the trigger exists. The trigger then refuses a FAIL row whose
    // line is not one of M1's, which is the copy's row, so the failure comes while the copy is
    // being written and not from a check in the dialog.
    rows({QStringLiteral("insert into JOBBOMFEATURES (JOBLINESYSUNIQUEID, ITEMCODE, FEATURENAME, SYSUNIQUEID) select "
                         "SYSUNIQUEID, 'HIRE', 'FAIL', gen_id(SYSUNIQUEID, 1) from JOBLINES where ORDERNUMBER = 'M1' "
                         "and LINENUMBER = 10"),
          QStringLiteral("create trigger TEST_FEATURE_FAILS for JOBBOMFEATURES before insert as begin if "
                         "(NEW.FEATURENAME = 'FAIL' and NEW.JOBLINESYSUNIQUEID not in (select SYSUNIQUEID from "
                         "JOBLINES where ORDERNUMBER = 'M1')) then exception QUOTE_COPY_REFUSED 'Feature refused'; "
                         "end")});
    TfrmNewJob d;
    chooseCopy(d, "M1");
    // A type numbered by hand opens the field with its prefix already in it, so the empty-number
    // case has to clear it first.
    ASSERT_TRUE(d.edtCopyOrderNumber->isEnabled());
    EXPECT_EQ(d.edtCopyOrderNumber->text(), QStringLiteral("M"));
    struct Case {
        const char *number;
        QString message;
    } cases[] = {{"", jobs::kEnterJobOrderNumber}, {"M1", jobs::kJobNumberExists}};
    for (const Case &c : cases) {
        typeInto(d.edtCopyOrderNumber, QLatin1String(c.number));
        ui::clearShownMessages();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle(2);
        EXPECT_EQ(lastMessageText(), c.message) << c.number;
        EXPECT_TRUE(d.isVisible());
    }
    // M2 passes both number checks, so this press gets as far as writing.
    typeInto(d.edtCopyOrderNumber, QStringLiteral("M2"));
    ui::clearShownMessages();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    settle(2);
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("Feature refused"))) << lastMessageText().toStdString();
    EXPECT_TRUE(d.isVisible());
    // The context must not report a job either, or a caller reading Created would go on to one
    // that is not there.
    EXPECT_FALSE(jobs::jobCreationContext().Created);
    // The source has rows in each of these tables, so a copy that was kept in part would show
    // under M2.
    for (const char *table : {"JOBHEADER", "JOBTASKS", "JOBTASKRESOURCES", "JOBLINES", "JOBLINEREQUIREMENTS"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("M2")), 0) << table;
    EXPECT_EQ(value(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE where ORDERNUMBER = 'M2'")),
              QStringLiteral("0"));
}

// The second round revises the first round's result. J3-1 revised gives J3-2 and not J3-1-1, so
// the suffix counts on from the base number, while QUOTEPARENTNUMBER names the quote that was
// revised.
TEST_F(JobCopyTest, ARevisionIsTheNextCurrentQuote)
{
    sourceJob("J3", "SERVICE", "Quote");
    for (const char *expected : {"J3-1", "J3-2"}) {
        const QString revised = QLatin1String(expected) == QLatin1String("J3-1") ? QStringLiteral("J3")
                                                                                 : QStringLiteral("J3-1");
        TfrmNewJob d;
        // The test enables the choice and names the quote itself, before the dialog is shown,
        // because no screen with a selected quote opens it here.
        d.rbRevision->setEnabled(true);
        d.edtSelectedQuote->setText(revised);
        d.show();
        settle(2);
        QTest::mouseClick(d.rbRevision, Qt::LeftButton);
        EXPECT_FALSE(d.btnOK->isEnabled());
        QTest::mouseClick(d.cxButton1, Qt::LeftButton);
        settle(2);
        ASSERT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        EXPECT_EQ(jobs::jobCreationContext().NewOrderNumber, QLatin1String(expected));
        const QString n = QLatin1String(expected);
        EXPECT_EQ(value(QStringLiteral("select QUOTEREVISIONSTATUS || '/' || QUOTEPARENTNUMBER || '/' || ORDERSTATUS "
                                       "from JOBHEADER where ORDERNUMBER = '%1'")
                            .arg(n)),
                  QStringLiteral("Current/%1/Quote").arg(revised));
        // The flag moves along the chain: J3 gives it up in the first round and J3-1 in the
        // second.
        EXPECT_EQ(value(QStringLiteral("select QUOTEREVISIONSTATUS from JOBHEADER where ORDERNUMBER = '%1'").arg(revised)),
                  QStringLiteral("Non Current"));
        EXPECT_EQ(count(QStringLiteral("JOBTASKS"), n), 1);
        EXPECT_EQ(count(QStringLiteral("JOBTASKRESOURCES"), n), 1);
        EXPECT_EQ(count(QStringLiteral("JOBLINES"), n), 2);
        // 5 is the changed quantity of J3's line, not TB1's 2. In the second round it has already
        // passed through J3-1, so a revision of a revision must keep it too.
        EXPECT_EQ(value(QStringLiteral("select max(PERLINEQTY) from JOBLINEREQUIREMENTS where ORDERNUMBER = '%1'").arg(n)),
                  QStringLiteral("5.0000"));
    }
}

// Tasks picked one by one bring their linked document and image; the same
// template taken whole brings none.
TEST_F(JobCopyTest, TemplateTasksPickedBringTheirDocumentsAndImages)
{
    // The document and the image are tied to the template task by its TEMPLATEKEY, WS-WORK, in
    // LINKEDTO and not by its SYSUNIQUEID.
    rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION, CONFIGUREDBYTASK) values "
                         "('WS', 'Winch service', 1)"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATECODE, TASKSEQUENCE, TASKNAME, TEMPLATEKEY, SYSUNIQUEID) "
                         "values ('WS', 10, 'WORK', 'WS-WORK', gen_id(SYSUNIQUEID, 1))"),
          QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, DOCUMENTFILE, SYSUNIQUEID) values "
                         "('Template Task', 'WS-WORK', 'Winch manual', 'winch.pdf', gen_id(SYSUNIQUEID, 1))"),
          QStringLiteral("insert into IMAGEMASTER (IMAGETYPE, LINKEDTO, IMAGENAME, IMAGEFILE, SYSUNIQUEID) values "
                         "('Template Task', 'WS-WORK', 'Winch drum', 'drum.png', gen_id(SYSUNIQUEID, 1))")});
    for (const bool byTask : {true, false}) {
        jobs::NewJobOrder job;
        job.Header = {{QStringLiteral("JOBTYPE"), QStringLiteral("SERVICE")},
                      {QStringLiteral("CUSTOMER"), QStringLiteral("ACME")},
                      {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")}};
        job.AutomaticNumbering = true;
        job.UseTemplate = true;
        job.TemplateCode = QStringLiteral("WS");
        job.TemplateByTask = byTask;
        // A picked task is named by its SYSUNIQUEID, read back because a sequence assigned it.
        // With byTask false the list stays empty.
        if (byTask)
            job.TemplateTasks.append(
                {committed(QStringLiteral("select SYSUNIQUEID from TEMPLATETASKS where TEMPLATECODE = 'WS'")).toLongLong(),
                 1});
        const QString n = jobs::WriteNewJobOrder(job).OrderNumber;
        const int expected = byTask ? 1 : 0;
        EXPECT_EQ(value(QStringLiteral("select count(*) from DOCUMENTMASTER where DOCUMENTTYPE = 'Job' and LINKEDTO = '%1' "
                                       "and DOCUMENTNAME = 'Winch manual' and DOCUMENTFILE = 'winch.pdf' and HEADERSYSUNIQUEID is null").arg(n)).toInt(), expected) << byTask;
        EXPECT_EQ(value(QStringLiteral("select count(*) from IMAGEMASTER where IMAGETYPE = 'Job' and LINKEDTO = '%1' "
                                       "and IMAGENAME = 'Winch drum' and IMAGEFILE = 'drum.png' and HEADERSYSUNIQUEID is null").arg(n)).toInt(), expected) << byTask;
        // The task comes across both ways, so a count of 0 above means the document was left out
        // and not that the template was ignored.
        EXPECT_EQ(count(QStringLiteral("JOBTASKS"), n), 1);
    }
}

// Each template task's lines are counted on the wait form under the task's
// name, from 0 to the task's template lines; a task without lines still
// shows its caption. The form is gone once the job is stored.
TEST_F(JobCopyTest, TemplateLinesAreCountedTaskByTask)
{
    rows(jobstest::pumpServicePricing());
    // Both lines belong to WORK and CHECK has none, which gives the expected bar ends of 2 and 0.
    rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION) values ('PS', 'Pump swap')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATECODE, TASKSEQUENCE, TASKNAME, TEMPLATEKEY) values "
                         "('PS', 10, 'WORK', 'PS-WORK')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATECODE, TASKSEQUENCE, TASKNAME, TEMPLATEKEY) values "
                         "('PS', 20, 'CHECK', 'PS-CHECK')"),
          QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                         "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('PS', 10, 'Descriptor Code', 'TB1', 'Pump service', "
                         "'EA', 'WORK', 1)"),
          QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                         "LINEUNIT, TASKNAME, TEMPLATEQTY) values ('PS', 20, 'Descriptor Code', 'TB1', 'Pump service', "
                         "'EA', 'WORK', 2)")});
    // Each caption in the order shown, with the furthest position its bar
    // reached: the bar is followed from the first time the form is seen up.
    QList<QPair<QString, int>> seen;
    // A new caption opens an entry and a repeated one can just raise its maximum, so a bar set
    // back to 0 does not lose the position it reached.
    const auto note = [&seen] {
        const core::TfrmWorking *form = core::WorkingForm();
        if (!form || !form->isVisible())
            return;
        const QString caption = form->pnlCaption->text();
        if (seen.isEmpty() || seen.last().first != caption)
            seen.append({caption, form->pb->value()});
        else
            seen.last().second = qMax(seen.last().second, form->pb->value());
    };
    // An interval of 0 fires whenever events are processed, so the form can be seen only if the
    // writing lets events run. The list is declared before the timer and outlives it, which
    // matters because the connections write into it.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        core::TfrmWorking *form = core::WorkingForm();
        // The form appears during the write, so its bar cannot be connected beforehand. The
        // property marks a form already connected; without it each tick would add another
        // connection. Steps between two ticks arrive through valueChanged.
        if (form && !form->property("watched").toBool()) {
            form->setProperty("watched", true);
            QObject::connect(form->pb, &QProgressBar::valueChanged, &watch, note);
        }
        note();
    });
    watch.start();
    jobs::NewJobOrder job;
    job.Header = {{QStringLiteral("JOBTYPE"), QStringLiteral("SERVICE")},
                  {QStringLiteral("CUSTOMER"), QStringLiteral("ACME")},
                  {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
                  {QStringLiteral("ORDERDATE"), QDate::currentDate()}};
    job.AutomaticNumbering = true;
    job.UseTemplate = true;
    job.TemplateCode = QStringLiteral("PS");
    const QString n = jobs::WriteNewJobOrder(job).OrderNumber;
    watch.stop();
    const QList<QPair<QString, int>> expected{{QStringLiteral("  Creating Lines for Task WORK"), 2},
                                              {QStringLiteral("  Creating Lines for Task CHECK"), 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_EQ(count(QStringLiteral("JOBLINES"), n), 2);
}

} // namespace
