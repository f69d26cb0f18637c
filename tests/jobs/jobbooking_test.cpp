// "Job Booking" and "Resource Allocation" as a user meets them: where an
// unstarted job begins, booking with and without the default employee of
// the labour rules (nothing written when it is missing), the question a
// keyboard press asks, the job end calculated and thrown away again when
// the job is left unbooked, and an actual allocation shown without a way
// to change it.
#include "../documents/documentstest.h"

#include "jobs/calendar/frmjobbooking.h"
#include "jobs/calendar/frmresourceallocations.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::TfrmJobBooking;

// Job J60 is unbooked and has a fixed start of 2026-03-02 08:00, so calculated task times are the
// same on whatever day the tests run. No default employee is set; a test that needs one sets it
// itself.
class JobBookingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobBookingScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(101, 'Alex Field', 'Employee')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERSTARTDATE, "
                             "ORDERSTARTTIME, ORDERDATE) values ('J60', 'Open', 'Harbour Marine', 'Not Booked In', "
                             "'2026-03-02', '08:00', '2026-03-01')"),
              QStringLiteral("update LABOURRULES set NONALLOCATEDEMPLOYEE = null")});
    }

    void TearDown() override
    {
        // The answerer is shared by the whole program, and answerQuestion() replaces it. Answering
        // with the default button is put back here so that a Yes or No does not reach later tests.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Adds a task with its duration in hours and without start or finish. Tasks with the same
    // sequence run side by side, and noScheduling = 1 marks a task that needs no employee. The job
    // has to be inserted before its tasks are of use to a test.
    void task(const char *order, const char *name, int sequence, double hours, int noScheduling = 0)
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                            "DURATIONSCALE, NOSCHEDULING) values (:O, :T, :S, :D, 'Hours', :N)"),
             {{QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("T"), QLatin1String(name)},
              {QStringLiteral("S"), sequence},
              {QStringLiteral("D"), hours},
              {QStringLiteral("N"), noScheduling}});
        refreshReads();
    }

    // Shows the job and returns the open booking screen, or nullptr if there is none. With a
    // screen already open the same form is returned, moved to the new job; an empty order opens it
    // on the list page.
    TfrmJobBooking *open(const QString &order)
    {
        jobs::ShowJobBooking(order);
        TfrmJobBooking *f = jobs::OpenJobBookingScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Gives the result only to a message whose text matches exactly; every other message gets its
    // default button. The values are captured by copy because the answerer is called after this
    // function has returned.
    static void answerQuestion(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    QString text(const QString &sql) const { return db::variantText(committed(sql)); }

    // Puts a job's tasks into one string, such as "A 2026-03-02 08:00 2026-03-02 10:00; B - -".
    // The first 16 characters of a timestamp keep the date, hour and minute. Empty times must
    // become "-", since joining a null makes the whole text null and the task would drop out of
    // the list. The inner select sorts the rows because the list function has no order of its own
    // here.
    QString times(const char *order) const
    {
        return text(QStringLiteral("select list(TASKNAME || ' ' || coalesce(substring(cast(TASKSTART as varchar(30)) "
                                   "from 1 for 16), '-') || ' ' || coalesce(substring(cast(TASKFINISH as "
                                   "varchar(30)) from 1 for 16), '-'), '; ') from (select * from JOBTASKS where "
                                   "ORDERNUMBER = '%1' order by TASKSEQUENCE, TASKNAME)")
                        .arg(QLatin1String(order)));
    }

    QString booking(const char *order) const
    {
        return text(QStringLiteral("select BOOKINGSTATUS from JOBHEADER where ORDERNUMBER = '%1'")
                        .arg(QLatin1String(order)));
    }

    // Counts every allocation of the job, including those a test inserted itself.
    int allocations(const char *order) const
    {
        return committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where ORDERNUMBER = '%1'")
                             .arg(QLatin1String(order)))
            .toInt();
    }
};

TEST_F(JobBookingTest, AnUnstartedJobBeginsOnItsRequiredDateOrToday)
{
    // The current time is passed in, so the cases do not depend on the clock. Its 20 seconds show
    // that a fallback to the present time keeps the seconds.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 15, 20));
    // Date and time are settled separately. A required date before today gives today, a later one
    // is kept. The timing text is used if it reads as a time, with blanks around it ignored;
    // "after lunch" does not, so the date stays 12 March and the time falls back to 9:15:20.
    struct Case {
        QDate required;
        const char *timing;
        QDate date;
        QTime time;
    } cases[] = {
        {QDate(2026, 3, 9), "", QDate(2026, 3, 10), QTime(9, 15, 20)},      // passed: today, now
        {QDate(2026, 3, 12), "13:30", QDate(2026, 3, 12), QTime(13, 30)},  // ahead: that day
        {QDate(), "1:30 PM", QDate(2026, 3, 10), QTime(13, 30)},           // none: today
        {QDate(2026, 3, 12), "after lunch", QDate(2026, 3, 12), QTime(9, 15, 20)},
        {QDate(2026, 3, 12), " 07:05:30 ", QDate(2026, 3, 12), QTime(7, 5, 30)},
    };
    for (const Case &c : cases) {
        const jobs::BookingStart s = jobs::DefaultBookingStart(c.required, QLatin1String(c.timing), now);
        EXPECT_EQ(s.Date, c.date) << c.timing;
        EXPECT_EQ(s.Time, c.time) << c.timing;
    }

    // on the screen: stored as soon as the Detail page shows the job, also
    // when the open screen is sent to it from another job's Detail page
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, REQUIREDDATE, REQUESTEDTIMING) "
                         "values ('J61', 'Open', 'Harbour Marine', dateadd(-1 day to current_date), '13:30')")});
    TfrmJobBooking *f = open(QStringLiteral("J60"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // The same form must come back, so this covers a change of job on an open screen and not a
    // newly built one.
    ASSERT_EQ(open(QStringLiteral("J61")), f);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J61"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // J61 was required yesterday, which has passed, so its start becomes today. The value is read
    // from the table and no button was pressed, which shows that displaying the job is enough to
    // store it.
    EXPECT_EQ(committed(QStringLiteral("select ORDERSTARTDATE from JOBHEADER where ORDERNUMBER = 'J61'")).toDate(),
              QDate::currentDate());
    EXPECT_EQ(text(QStringLiteral("select ORDERSTARTTIME from JOBHEADER where ORDERNUMBER = 'J61'")),
              QStringLiteral("13:30:00"));
    f->close();
    settle();
}

TEST_F(JobBookingTest, WithoutTheDefaultEmployeeNothingIsBooked)
{
    // One task gets an employee below and the other does not, so booking needs the default
    // employee for OPEN and finds none.
    task("J60", "ALLOCATED", 10, 1);
    task("J60", "OPEN", 20, 1);
    rows({QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) values "
                         "('J60', 'ALLOCATED', 'Employee', 'Alex Field')")});
    TfrmJobBooking *f = open(QStringLiteral("J60"));
    ASSERT_TRUE(f);
    ui::clearShownMessages();
    QTest::mouseClick(f->btnBookIn, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), jobs::kNoDefaultEmployeeMessage);
    // The one allocation is the row inserted above: OPEN got none, and the status below is
    // unchanged too.
    EXPECT_EQ(allocations("J60"), 1);
    EXPECT_EQ(booking("J60"), QStringLiteral("Not Booked In"));
    // A refused booking leaves the screen open, while a successful one closes it.
    ASSERT_TRUE(jobs::OpenJobBookingScreen());
    f->close();
    settle();
}

TEST_F(JobBookingTest, BookingGivesUnallocatedTasksTheDefaultEmployee)
{
    // every task allocated (a no-scheduling one needs none): booked without
    // a word though no default employee is set
    task("J60", "ALLOCATED", 10, 1);
    task("J60", "NOTES", 20, 1, 1);
    rows({QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) values "
                         "('J60', 'ALLOCATED', 'Employee', 'Alex Field')")});
    TfrmJobBooking *f = open(QStringLiteral("J60"));
    ASSERT_TRUE(f);
    ui::clearShownMessages();
    QTest::mouseClick(f->btnBookIn, Qt::LeftButton);
    settle();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessageText().toStdString();
    EXPECT_EQ(booking("J60"), QStringLiteral("Booked In"));
    EXPECT_EQ(allocations("J60"), 1);
    // The screen closes itself after a successful booking, so f must not be used again until it is
    // set to a newly opened form.
    EXPECT_FALSE(jobs::OpenJobBookingScreen());

    // a task nobody has gets the default employee at its own times
    rows({QStringLiteral("update LABOURRULES set NONALLOCATEDEMPLOYEE = 'Alex Field'"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS) values "
                         "('J62', 'Open', 'Harbour Marine', 'Not Booked In')")});
    task("J62", "FIT", 10, 2);
    task("J62", "SKIP", 20, 2, 1);
    // The times are written directly, without a calculation, so the allocation made later can be
    // compared with known values.
    rows({QStringLiteral("update JOBTASKS set TASKSTART = '2026-03-02 08:00', TASKFINISH = '2026-03-02 10:00' "
                         "where ORDERNUMBER = 'J62' and TASKNAME = 'FIT'")});
    f = open(QStringLiteral("J62"));
    ASSERT_TRUE(f);
    // from the keyboard it asks first; No books nothing
    ui::clearShownMessages();
    // The answer has to be in place before the key press, because the question is asked and
    // answered while the press is being handled.
    answerQuestion(jobs::kBookJobQuestion, ui::mrNo);
    // The space key presses a button only while it has the focus. The question belongs to the
    // keyboard: the mouse click earlier in this test booked without any message.
    f->btnBookIn->setFocus();
    QTest::keyClick(f->btnBookIn, Qt::Key_Space);
    settle();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().first().text, jobs::kBookJobQuestion);
    EXPECT_EQ(allocations("J62"), 0);
    // After No the screen is still open, so the same button is pressed again, this time with Yes.
    answerQuestion(jobs::kBookJobQuestion, ui::mrYes);
    QTest::keyClick(f->btnBookIn, Qt::Key_Space);
    settle();
    EXPECT_EQ(booking("J62"), QStringLiteral("Booked In"));
    // All allocations of J62 are compared as one text. SKIP is not in it, so a no-scheduling task
    // gets no employee, and FIT's start and finish are taken over from the task.
    EXPECT_EQ(text(QStringLiteral("select list(TASKNAME || '|' || RESOURCETYPE || '|' || RESOURCENAME || '|' || "
                                  "RESOURCESTATUS || '|' || BOOKINGSTATUS || '|' || RESOURCESTART || '|' || "
                                  "RESOURCEFINISH, '; ') from JOBTASKRESOURCES where ORDERNUMBER = 'J62'")),
              QStringLiteral("FIT|Employee|Alex Field|Assigned|Booked In|2026-03-02 08:00:00.0000|"
                             "2026-03-02 10:00:00.0000"));
}

TEST_F(JobBookingTest, AJobLeftUnbookedKeepsNoCalculatedTimes)
{
    // A and B share sequence 10 and start together at 08:00. C has sequence 20 and waits for the
    // longer of the two, B, which ends at 12:00.
    task("J60", "A", 10, 2);
    task("J60", "B", 10, 4);
    task("J60", "C", 20, 1.5);
    TfrmJobBooking *f = open(QStringLiteral("J60"));
    ASSERT_TRUE(f);
    f->btnCalculate->click();
    settle();
    // the longest of sequence 10 (4 h) and sequence 20 (1.5 h)
    EXPECT_EQ(text(QStringLiteral("select DURATIONSCALE from JOBHEADER where ORDERNUMBER = 'J60'")),
              QStringLiteral("Hours"));
    // The duration counts work only: 4 + 1.5 = 5.5 hours. From 08:00 to 14:30 is 6.5 hours,
    // because C starts at 13:00, an hour after B ends, and that gap is not counted.
    EXPECT_EQ(committed(QStringLiteral("select ESTIMATEDDURATION from JOBHEADER where ORDERNUMBER = 'J60'")).toDouble(),
              5.5);
    EXPECT_EQ(times("J60"), QStringLiteral("A 2026-03-02 08:00 2026-03-02 10:00; B 2026-03-02 08:00 2026-03-02 12:00; "
                                           "C 2026-03-02 13:00 2026-03-02 14:30"));
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 3);
    f->close();
    settle();
    // Closing a job that is still unbooked empties the start and finish of its tasks; the tasks
    // themselves stay.
    EXPECT_EQ(times("J60"), QStringLiteral("A - -; B - -; C - -"));

    // a short job in minutes; "Clear Booking" of a booked job unbooks it
    rows({QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Booked In' where ORDERNUMBER = 'J60'"),
          QStringLiteral("update JOBTASKS set TASKESTIMATEDDURATION = 59, DURATIONSCALE = 'Minutes' "
                         "where ORDERNUMBER = 'J60'")});
    // The result is in minutes. A and B run side by side and count once with 59, C adds another
    // 59, which makes 118. The scale stored on the job is still hours, although each task is given
    // in minutes.
    EXPECT_EQ(jobs::CalculateJobEnd(QStringLiteral("J60")), 118);
    EXPECT_EQ(text(QStringLiteral("select DURATIONSCALE from JOBHEADER where ORDERNUMBER = 'J60'")),
              QStringLiteral("Hours"));
    f = open(QStringLiteral("J60"));
    ASSERT_TRUE(f);
    // The job is booked at this point, so this covers the button: it resets the status, empties
    // the task times and closes the screen.
    f->btnClearBooking->click();
    settle();
    EXPECT_FALSE(jobs::OpenJobBookingScreen());
    EXPECT_EQ(booking("J60"), QStringLiteral("Not Booked In"));
    EXPECT_EQ(times("J60"), QStringLiteral("A - -; B - -; C - -"));
}

TEST_F(JobBookingTest, ClosingBeforeAnyDetailClearsNothing)
{
    task("J60", "A", 10, 2);
    rows({QStringLiteral("update JOBTASKS set TASKSTART = '2026-03-02 08:00', TASKFINISH = '2026-03-02 10:00'")});
    // The stub stands in for the calendar and records each call. The list is held by reference, so
    // its size after the click includes that click's call.
    const QList<QVariantList> &calendar = stubRoutine(QStringLiteral("ShowJobCalendar"));
    // With no order the screen opens on its list and no job has been shown in detail. J60 is
    // unbooked and has task times, so closing would empty them if it did not depend on a job
    // having been displayed.
    TfrmJobBooking *f = open(QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->btnDisplayJobCalendar->click();
    settle(3);
    EXPECT_EQ(calendar.size(), 1);
    f->close();
    settle();
    EXPECT_FALSE(jobs::OpenJobBookingScreen());
    EXPECT_EQ(times("J60"), QStringLiteral("A 2026-03-02 08:00 2026-03-02 10:00"));
}

TEST_F(JobBookingTest, AnActualAllocationIsOnlyShown)
{
    // The ids are set by hand so that each allocation can be opened and checked by number. Only
    // 9001 is an actual record.
    rows({QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                         "RESOURCENAME, ACTUALRECORD, RESOURCEINSTRUCTIONS) values (9001, 'J60', 'A', 'Employee', "
                         "'Alex Field', 1, 'as booked')"),
          QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                         "RESOURCENAME) values (9002, 'J60', 'A', 'Employee', 'Alex Field')")});
    // The first argument is true for an actual allocation and false for a planned one.
    jobs::ShowResourceAllocation(true, 9001);
    settle();
    jobs::TfrmResourceAllocations *f = jobs::OpenResourceAllocationScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Resource Allocation"));
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it.
    EXPECT_TRUE(f->btnSave->isHidden());
    EXPECT_TRUE(f->btnCancel->isHidden());
    auto *memo = f->findChild<QPlainTextEdit *>(QStringLiteral("memResourceInstructions"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("as booked"));
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtPlannedLabourCode"))->isEnabled());
    // The action is checked apart from the hidden button, since an action can also be triggered
    // without its button.
    EXPECT_FALSE(f->acSave->isEnabled());
    // a second call while open keeps the row shown
    jobs::ShowResourceAllocation(false, 9002);
    settle();
    // The call for 9002 must neither open a second form nor load its row into this one; 9002 is
    // shown only after the form has been closed.
    EXPECT_EQ(jobs::OpenResourceAllocationScreen(), f);
    EXPECT_EQ(f->sysUniqueId(), 9001);
    f->close();
    settle();

    // a planned allocation: its instructions typed and saved
    jobs::ShowResourceAllocation(false, 9002);
    settle();
    f = jobs::OpenResourceAllocationScreen();
    ASSERT_TRUE(f);
    activate(f);
    EXPECT_FALSE(f->btnSave->isHidden());
    // The memo has to be looked up again, because the earlier pointer belongs to the form that was
    // closed.
    memo = f->findChild<QPlainTextEdit *>(QStringLiteral("memResourceInstructions"));
    ASSERT_TRUE(memo && memo->isEnabled());
    memo->setFocus();
    // Real key presses are sent, so the change reaches the row the way a user's typing does; that
    // is why the form was activated and the memo given the focus.
    QTest::keyClicks(memo, QStringLiteral("Bring the ladder"));
    settle(3);
    // The focus leaves the memo before saving, as it would for a user who goes on to the button.
    // With the change not yet saved, Save is available and Delete is not.
    f->btnSave->setFocus();
    settle(3);
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->btnSave->click();
    settle();
    EXPECT_EQ(text(QStringLiteral("select RESOURCEINSTRUCTIONS from JOBTASKRESOURCES where SYSUNIQUEID = 9002")),
              QStringLiteral("Bring the ladder"));
    // Once the text is stored nothing is left to save, so the action is off again.
    EXPECT_FALSE(f->acSave->isEnabled());
    f->close();
    settle();
}

} // namespace
