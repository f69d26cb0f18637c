// The job calendar's views, filters and saved settings on the real screen:
// the settings a user left (and damaged ones), the resources by type, the
// job and department filters, the horizon and "Refresh Required", printing
// one resource and mailing an export.
#include "../documents/documentstest.h"

#include "common/inquirypanel.h"
#include "core/standins.h"
#include "jobs/calendar/frmjobcalendar.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/verticalgrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QSpinBox>
#include <QTest>

namespace {

using jobs::TfrmJobCalendar;

// Fixture that seeds three jobs, four resources and five allocations dated from today, so that the
// same allocations fall inside the horizon on whatever day the tests run. Outgoing mail is
// collected in a list, and the helpers open, read and close the real calendar screen.
class CalendarViewTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        const QDate today = QDate::currentDate();
        // Turns an offset in days and a clock time into the text form the insert statements take:
        // day(1, "09:00") is nine o'clock tomorrow.
        const auto day = [&](int offset, const char *time) {
            return QDateTime(today.addDays(offset), QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")))
                .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        };
        // The calendar's layout and settings live in this user's USERMASTER row. Without the row
        // an update of JOBSCHEDULELAYOUT would change nothing, so it is added when missing and
        // left alone when present.
        if (committed(QStringLiteral("select count(*) from USERMASTER where USERNAME = :U"),
                      {{QStringLiteral("U"), core::run().CurrentUserName}})
                .toInt()
            == 0)
            exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL) values (:U, 1)"),
                 {{QStringLiteral("U"), core::run().CurrentUserName}});
        // The updates further down have no where clause and need a row to work on. An empty rule
        // table would stay empty, and the seven and fourteen days that the tests count on would
        // not be set.
        if (committed(QStringLiteral("select count(*) from LABOURRULES")).toInt() == 0)
            exec(QStringLiteral("insert into LABOURRULES (NONALLOCATEDEMPLOYEE) values ('Sam Spare')"));
        if (committed(QStringLiteral("select count(*) from JOBCALENDARRULES")).toInt() == 0)
            exec(QStringLiteral("insert into JOBCALENDARRULES (CALENDARDAYSBACK) values (7)"));
        // J1 is open, J2 closed and J3 lost, while J1 and J3 share a customer, so a customer
        // filter has to tell them apart by status. Sam Spare is the employee named in LABOURRULES
        // and has no department, which matters to the resource type and department tests.
        rows({QStringLiteral("update LABOURRULES set NONALLOCATEDEMPLOYEE = 'Sam Spare'"),
              QStringLiteral("update JOBCALENDARRULES set CALENDARDAYSBACK = 7, CALENDARDAYSFORWARD = 14, "
                             "DISPLAYALLOCATIONINQUIRY = 0"),
              QStringLiteral("insert into DEPARTMENTS (DEPARTMENTCODE) values ('FIELD')"),
              QStringLiteral("insert into DEPARTMENTS (DEPARTMENTCODE) values ('WORKSHOP')"),
              QStringLiteral("insert into DEPARTMENTS (DEPARTMENTCODE) values ('OFFICE')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, DEPARTMENTCODE, "
                             "CALENDARORDER) values (9001, 'Alex Field', 'Employee', 'FIELD', 1)"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, DEPARTMENTCODE, "
                             "CALENDARORDER) values (9002, 'Jo Bench', 'Employee', 'WORKSHOP', 2)"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, DEPARTMENTCODE, "
                             "CALENDARORDER) values (9003, 'VAN1', 'Asset', 'FIELD', 3)"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) "
                             "values (9004, 'Sam Spare', 'Employee', 4)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Dry Dock', 'Trade')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE) values ('Install')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE) values ('Repair')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, BOOKINGSTATUS) "
                             "values ('J1', 'Open', 'Harbour Marine', 'Install', 'Booked In')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, BOOKINGSTATUS) "
                             "values ('J2', 'Closed', 'Dry Dock', 'Install', 'Booked In')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, BOOKINGSTATUS) "
                             "values ('J3', 'Lost', 'Harbour Marine', 'Repair', 'Booked In')")});
        // These three lie inside the horizon and belong to one job apiece, so an event key in an
        // expectation also tells which job was let through.
        allocation(801, "J1", 9001, day(1, "09:00"), day(1, "11:00"));
        allocation(802, "J2", 9002, day(1, "09:00"), day(1, "10:00"));
        allocation(803, "J3", 9001, day(2, "09:00"), day(2, "10:00"));
        // Starts on the last day of the horizon, ends two days after it.
        allocation(804, "J1", 9002, day(14, "09:00"), day(16, "10:00"));
        // Beyond the horizon altogether.
        allocation(805, "J1", 9001, day(30, "09:00"), day(30, "10:00"));
        coretest::standIns().SendEmailThroughClient =
            [this](const QString &subject, const QString &, const QString &, bool, bool,
                   const QStringList &attachments, const QStringList &, const QString &) {
                mails << std::pair{subject, attachments};
            };
    }

    // Writes one allocation straight to the table. RESOURCENAME is a fixed 'x', so the link to a
    // resource is CALENDARRESOURCEID alone, and TASKCUSTOMER receives the order number, so a
    // customer filter cannot find its match in that column.
    void allocation(qint64 id, const char *order, qint64 resource, const QString &start, const QString &finish)
    {
        exec(QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                            "RESOURCENAME, CALENDARRESOURCEID, RESOURCESTATUS, TASKSTATUS, RESOURCESTART, "
                            "RESOURCEFINISH, BOOKINGSTATUS, TASKCUSTOMER) values (:ID, :O, 'Fit', 'Employee', "
                            "'x', :R, 'Assigned', 'Planned', :S, :F, 'Booked In', :O)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("R"), resource},
              {QStringLiteral("S"), start},
              {QStringLiteral("F"), finish}});
        // Reads have to be refreshed after a direct write, or a later look by the screen might not
        // see the new row.
        refreshReads();
    }

    // Opens the calendar and hands it back once its saved settings are in force; checks made
    // earlier could still see the state from before they were applied. Returns null when no
    // calendar opened, which the tests assert on before using the pointer.
    TfrmJobCalendar *openCalendar()
    {
        refreshReads();
        jobs::ShowJobCalendar();
        TfrmJobCalendar *c = jobs::OpenJobCalendar();
        if (!c)
            return nullptr;
        // A fixed size keeps what fits on the screen, such as the last visible date of the time
        // line, independent of the desktop the test runs on.
        c->resize(1366, 768);
        // The wait runs the event loop for up to ten seconds. A timeout marks the test as failed
        // but does not stop it, and the calendar is still returned.
        EXPECT_TRUE(QTest::qWaitFor([c] { return c->ViewSettingsApplied(); }, 10000));
        QTest::qWait(600); // the load timer's pass too
        return c;
    }

    // Closes the calendar and lets its deletion finish, so that the next openCalendar starts from
    // what was saved and not from a living form. The pointer passed in must not be used
    // afterwards.
    void closeCalendar(TfrmJobCalendar *c)
    {
        QPointer<TfrmJobCalendar> guard(c);
        c->close();
        // Deferred deletes are sent explicitly because processEvents does not deliver those posted
        // at the same event loop level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        refreshReads();
    }

    // Names of the visible resources in the order the scheduler shows them. visibleResources holds
    // indexes into resources(), so both must be read from the same state of the scheduler.
    static QStringList shown(TfrmJobCalendar *c)
    {
        QStringList names;
        for (int r : c->Scheduler->visibleResources())
            names << c->Scheduler->resources().at(r).name;
        return names;
    }

    // Keys of the loaded events as sorted text, so a comparison does not depend on load order.
    // Sorting as text matches the numeric order here because the seeded ids all have three digits.
    static QStringList events(TfrmJobCalendar *c)
    {
        QStringList keys;
        for (const ui::TSchedulerEvent &e : c->Scheduler->events())
            keys << e.key.toString();
        keys.sort();
        return keys;
    }

    // Index of a resource in the full list, so a hidden one is found too. An unknown name gives
    // -1, which is no valid index for at() or setResourceVisible, so callers pass seeded names.
    static int resourceOf(TfrmJobCalendar *c, const QString &name)
    {
        for (int r = 0; r < c->Scheduler->resources().size(); ++r)
            if (c->Scheduler->resources().at(r).name == name)
                return r;
        return -1;
    }

    // The settings part of the stored layout replaced by Lines.
    void storeSettings(const QString &Lines)
    {
        // The layout is stored as UTF-8 bytes with the grid part first and the settings after a
        // marker, so the text before the marker can be kept as the screen wrote it.
        const QString stored = QString::fromUtf8(
            committed(QStringLiteral("select JOBSCHEDULELAYOUT from USERMASTER where USERNAME = :U"),
                      {{QStringLiteral("U"), core::run().CurrentUserName}})
                .toByteArray());
        // A calendar must have been closed before, since that is when the layout with its marker
        // is saved. If the marker is missing the assertion leaves this helper only; the calling
        // test carries on with its failure recorded.
        const qsizetype marker = stored.indexOf(QLatin1String("[ADDINFO]"));
        ASSERT_GE(marker, 0) << stored.toStdString();
        // left(marker) cuts the marker off as well, so it is written again ahead of the new lines.
        exec(QStringLiteral("update USERMASTER set JOBSCHEDULELAYOUT = :L where USERNAME = :U"),
             {{QStringLiteral("L"), (stored.left(marker) + QStringLiteral("[ADDINFO]\r") + Lines).toUtf8()},
              {QStringLiteral("U"), core::run().CurrentUserName}});
        refreshReads();
    }

    // Replaces the content of an editor by typing and commits it with Return. The old text is
    // selected first: without that, typing 80 into a width of 50 would add digits to the old ones
    // instead of giving 80.
    static void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            spin->selectAll();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // One entry per message in the order sent: the subject, then the attachment paths.
    QList<std::pair<QString, QStringList>> mails;
};

// Runs three sessions on one user row: the defaults, the settings saved by the first close, and a
// damaged list written in between. The order matters because each session starts from what the one
// before left stored.
TEST_F(CalendarViewTest, ViewSettingsComeBackAfterClosingAndDamagedOnesAreIgnored)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    // A user without settings: employees shown, every filter off, "50".
    EXPECT_EQ(shown(c), (QStringList{QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("Sam Spare")}));
    EXPECT_EQ(c->mnusedtDayWidth->text(), QStringLiteral("50"));
    EXPECT_FALSE(c->mnuByCustomer->isChecked());
    // No saved lines is not a list of "0"s: the screen's own toggles stand.
    EXPECT_TRUE(c->mnuEmployee->isChecked());
    EXPECT_FALSE(c->mnuAsset->isChecked());
    EXPECT_TRUE(c->mnuWorkTimeOnly->isChecked());
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::Day);
    // The time-cell menu's view items are real entries, its editor its own.
    EXPECT_TRUE(c->pumnuTimeCell->actions().contains(c->mnuResourcesLayout));
    // The spin box in the time-cell menu is a separate widget from the one under mnuResources,
    // hence the two lookups by object name.
    auto *cellPerPage = c->pumnuTimeCell->findChild<QSpinBox *>(QStringLiteral("mnusedtCellResourcesPerPage"));
    ASSERT_NE(cellPerPage, nullptr);
    EXPECT_NE(c->mnuResources->findChild<QSpinBox *>(QStringLiteral("mnusedtResourcesPerPage")), nullptr);
    // The number per page is compared with its starting value and then put back, so the later
    // steps run with the page size they would have had anyway. The scheduler follows setValue at
    // once, without Return.
    const int perPage = c->Scheduler->resourcesPerPage();
    cellPerPage->setValue(perPage + 2);
    EXPECT_EQ(c->Scheduler->resourcesPerPage(), perPage + 2);
    cellPerPage->setValue(perPage);

    // From here the view, the day width and the customer filter are changed the way a user would,
    // to give the close something to save.
    c->mnuTimeLine->trigger();
    typeInto(c->mnusedtDayWidth, QStringLiteral("80"));
    c->mnuByCustomer->trigger();
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter: Customer ="));
    typeInto(c->edtFilterLookup, QStringLiteral("Harbour Marine"));
    // Harbour Marine has J1 and J3. J3 is lost, which drops 803, and J1's other allocations 804
    // and 805 lie outside the loaded days, so 801 remains.
    EXPECT_EQ(events(c), QStringList{QStringLiteral("801")});
    closeCalendar(c);

    c = openCalendar();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::TimeLine);
    EXPECT_TRUE(c->mnuTimeLine->isChecked());
    EXPECT_EQ(c->mnusedtDayWidth->value(), 80);
    EXPECT_TRUE(c->mnuByCustomer->isChecked());
    EXPECT_EQ(c->edtFilterLookup->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(events(c), QStringList{QStringLiteral("801")});
    // Kept as the expected value for the damaged session, where the stored major unit cannot be
    // used and the present one should stand.
    const ui::SchedulerUnit major = c->Scheduler->majorUnit();
    closeCalendar(c);

    // Hand-edited lines: both resource types off, a width of 0, a place
    // past the end and a unit the list does not have.
    storeSettings(QStringLiteral("mnuEmployee=0\r\nmnuAsset=0\r\nmnusedtDayWidth=0\r\nmnusedtHourWidth=70\r\n"
                                 "ResourceIndex_Alex Field=99\r\nTimeLineMajorUnit=7\r\nTimeLineMinorUnit=1\r\n"
                                 "mnuStepMinutes=20\r\nmnuWorkTimeOnly=0"));
    // Good and bad values are mixed on purpose: the hour width of 70 and the minor unit must be
    // taken although the day width of 0 and the major unit of 7 beside them are refused. One bad
    // line does not discard the rest.
    c = openCalendar();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->mnuEmployee->isChecked());
    EXPECT_FALSE(c->mnuAsset->isChecked());
    // The statement of the show (employees) stays; Alex Field comes last.
    EXPECT_EQ(shown(c), (QStringList{QStringLiteral("Jo Bench"), QStringLiteral("Sam Spare"), QStringLiteral("Alex Field")}));
    EXPECT_EQ(c->mnusedtDayWidth->text(), QStringLiteral("50"));
    EXPECT_EQ(c->mnusedtHourWidth->text(), QStringLiteral("70"));
    EXPECT_EQ(c->Scheduler->majorUnit(), major);
    // The stored 1 is a valid place in the unit list and stands for Day; the scheduler and the
    // combo box must agree on it.
    EXPECT_EQ(c->Scheduler->minorUnit(), ui::SchedulerUnit::Day);
    EXPECT_EQ(c->cmbMinorUnit->currentText(), QStringLiteral("Day"));
    // The check is that 20 was refused; which step stands instead is left open.
    EXPECT_NE(c->Scheduler->timeStep(), 20);
    // The replaced lines say nothing of a filter, so the one from the session before does not come
    // back.
    EXPECT_FALSE(c->mnuByCustomer->isChecked());
    EXPECT_FALSE(c->mnuWorkTimeOnly->isChecked());
    closeCalendar(c);
}

// Sam Spare is expected in every case, even with assets alone, because LABOURRULES names him as
// the non-allocated employee. With both types off the command turns both on again, so the calendar
// is not left without resources.
TEST_F(CalendarViewTest, ResourceTypesChooseTheResourcesShown)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const struct {
        bool employee, asset;
        QStringList names;
        // True for the case where the command itself changes the toggles; in the others they keep
        // what was set.
        bool bothOnAfter;
    } cases[] = {
        {false, true, {QStringLiteral("VAN1"), QStringLiteral("Sam Spare")}, false},
        {true, true, {QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("VAN1"), QStringLiteral("Sam Spare")}, false},
        {true, false, {QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("Sam Spare")}, false},
        {false, false, {QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("VAN1"), QStringLiteral("Sam Spare")}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.names.join(',').toStdString());
        // setChecked puts the toggles in place without the triggered signal, so the command has
        // not run yet at this point.
        c->mnuEmployee->setChecked(k.employee);
        c->mnuAsset->setChecked(k.asset);
        // The user's click on the last toggle runs the command.
        QAction *clicked = k.asset ? c->mnuAsset : c->mnuEmployee;
        // trigger() flips a checkable action before it signals, so the action is flipped away
        // first. For assets wanted on: set to true, flipped to false here, then trigger makes it
        // true again and runs the command with the state the case asks for.
        clicked->setChecked(!clicked->isChecked());
        clicked->trigger();
        QCoreApplication::processEvents();
        // The order is the scheduler's arrangement; the set is the type's.
        QStringList names = shown(c), expected = k.names;
        // Both lists are sorted because this test is about which resources appear, not where.
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        if (k.bothOnAfter) {
            EXPECT_TRUE(c->mnuEmployee->isChecked());
            EXPECT_TRUE(c->mnuAsset->isChecked());
        }
    }
    closeCalendar(c);
}

// Filtering by customer or job type passes over closed and lost jobs, whereas asking for a job by
// its number finds it whatever its status. The unfiltered calendar shows the closed and the lost
// one too.
TEST_F(CalendarViewTest, JobFiltersLeaveOutClosedAndLostJobsExceptByNumber)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(events(c), (QStringList{QStringLiteral("801"), QStringLiteral("802"), QStringLiteral("803")}));
    const struct {
        // A pointer to member lets the table name the button and the loop take it from the open
        // calendar.
        QAction *TfrmJobCalendar::*button;
        const char *value;
        QStringList events;
    } cases[] = {
        {&TfrmJobCalendar::mnuByCustomer, "Harbour Marine", {QStringLiteral("801")}},
        {&TfrmJobCalendar::mnuByCustomer, "Dry Dock", {}},
        {&TfrmJobCalendar::mnuByJob, "J2", {QStringLiteral("802")}},
        {&TfrmJobCalendar::mnuByJob, "J3", {QStringLiteral("803")}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.value);
        QAction *button = c->*k.button;
        // Triggering a button that is already on would switch its filter off, so the second case
        // for the same button just types a new value.
        if (!button->isChecked())
            button->trigger();
        typeInto(c->edtFilterLookup, QLatin1String(k.value));
        EXPECT_EQ(c->edtFilterLookup->text(), QLatin1String(k.value));
        EXPECT_EQ(events(c), k.events);
        // The label shows exactly when nothing was found. Dry Dock is such a case: its single job
        // J2 is closed.
        EXPECT_EQ(c->actNoRecords->isVisible(), k.events.isEmpty());
        if (k.events.isEmpty()) {
            EXPECT_EQ(c->lblNoRecords->text(), QStringLiteral("No records were returned for this filter"));
        }
    }
    // Off: every allocation again, the editor and the label gone.
    c->mnuByJob->trigger();
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter By..."));
    EXPECT_FALSE(c->actFilterLookup->isVisible());
    EXPECT_FALSE(c->actNoRecords->isVisible());
    EXPECT_EQ(events(c), (QStringList{QStringLiteral("801"), QStringLiteral("802"), QStringLiteral("803")}));

    // Job types by the check list, applied as it closes.
    c->mnuByJobType->trigger();
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter: Job Type ="));
    // Setting the checked text alone does not filter; the closing of the popup does, so each
    // change is followed by hidePopup.
    c->cmbFilterCheckList->setCheckedText(QStringLiteral("Repair"));
    c->cmbFilterCheckList->showPopup();
    c->cmbFilterCheckList->hidePopup();
    EXPECT_TRUE(events(c).isEmpty()); // J3 is lost
    c->cmbFilterCheckList->setCheckedText(QStringLiteral("Install;Repair"));
    c->cmbFilterCheckList->hidePopup();
    // Install covers J1 and J2, Repair covers J3. With J2 closed and J3 lost, the two types
    // together still leave one allocation.
    EXPECT_EQ(events(c), QStringList{QStringLiteral("801")});
    c->cmbFilterCheckList->setCheckedText(QString());
    c->cmbFilterCheckList->hidePopup();
    // An empty check list means no filter at all, so the closed and lost jobs are back as well.
    EXPECT_EQ(events(c).size(), 3);
    closeCalendar(c);
}

// This filter works on the resources and not on the jobs. While it is on, the employee toggle and
// the resource layout menu are disabled, and switching it off enables the toggle again.
TEST_F(CalendarViewTest, DepartmentFilterHidesTheResourcesOfOtherDepartments)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    c->mnuByDepartment->trigger();
    EXPECT_EQ(c->mnuFilterBy->title(), QStringLiteral("Filter: Resource in Department:"));
    EXPECT_FALSE(c->mnuEmployee->isEnabled());
    EXPECT_FALSE(c->mnuResourcesLayout->isEnabled());
    // VAN1 belongs to FIELD but stays out because the calendar shows employees here. Sam Spare has
    // no department and disappears under any choice, returning when the choice is empty. OFFICE
    // has no resources, which brings up the label.
    const struct {
        const char *checked;
        QStringList shown;
        bool label;
    } cases[] = {
        {"FIELD", {QStringLiteral("Alex Field")}, false},
        {"FIELD;WORKSHOP", {QStringLiteral("Alex Field"), QStringLiteral("Jo Bench")}, false},
        {"OFFICE", {}, true},
        {"", {QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("Sam Spare")}, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.checked);
        c->cmbFilterCheckList->setCheckedText(QLatin1String(k.checked));
        c->cmbFilterCheckList->hidePopup();
        EXPECT_EQ(shown(c), k.shown);
        EXPECT_EQ(c->actNoRecords->isVisible(), k.label);
        if (k.label) {
            EXPECT_EQ(c->lblNoRecords->text(), QStringLiteral("There are no Resources in this Department"));
        }
    }
    // A department is left chosen before the filter is switched off, so the three employees below
    // come back through the switch and not through an emptied list.
    c->cmbFilterCheckList->setCheckedText(QStringLiteral("WORKSHOP"));
    c->cmbFilterCheckList->hidePopup();
    c->mnuByDepartment->trigger();
    EXPECT_EQ(shown(c).size(), 3);
    EXPECT_TRUE(c->mnuEmployee->isEnabled());
    closeCalendar(c);
}

// The dates expected first come from JOBCALENDARRULES, with seven days back and fourteen forward
// counted from today.
TEST_F(CalendarViewTest, HorizonLoadsItsDaysAndWidensWhenScrolledPast)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(c->edtHorizonFrom->date(), today.addDays(-7));
    EXPECT_EQ(c->edtHorizonTo->date(), today.addDays(14));
    // 804 starts on "to" but ends past the day after it; 805 is far out.
    EXPECT_FALSE(events(c).contains(QStringLiteral("804")));
    EXPECT_FALSE(events(c).contains(QStringLiteral("805")));

    // Another workstation moved a task: nothing reloads until pressed.
    allocation(806, "J1", 9001, today.addDays(3).startOfDay().addSecs(9 * 3600).toString(Qt::ISODate),
               today.addDays(3).startOfDay().addSecs(10 * 3600).toString(Qt::ISODate));
    // The notice is raised by hand after the row was written. It lights the button and loads
    // nothing by itself.
    c->RequireRefresh();
    EXPECT_TRUE(c->RefreshRequiredShown());
    EXPECT_EQ(c->btnRefreshRequired->text(), QStringLiteral("Refresh Required"));
    // 806 lies three days ahead, well within the horizon, so its absence can only mean that no
    // reload has taken place.
    EXPECT_FALSE(events(c).contains(QStringLiteral("806")));
    c->btnRefreshRequired->trigger();
    EXPECT_TRUE(events(c).contains(QStringLiteral("806")));
    EXPECT_FALSE(c->RefreshRequiredShown());

    // The time line scrolled past "to": widened to what shows, reloaded.
    c->mnuTimeLine->trigger();
    // The scheduler's range is stretched to day 60 first, so that there is a day 30 to scroll to.
    c->Scheduler->setTimeRange(today.addDays(-7), today.addDays(60));
    c->Scheduler->goToDate(today.addDays(30));
    QCoreApplication::processEvents();
    EXPECT_GE(c->edtHorizonTo->date(), today.addDays(30));
    // How far the time line reaches depends on the widths in use, so the end of the horizon is
    // compared with the last date on screen and not with a fixed one.
    EXPECT_EQ(c->edtHorizonTo->date(), c->Scheduler->lastVisibleDate());
    // Day 30 now lies inside, which brings in 805, and 804 fits because it ends on day 16.
    EXPECT_TRUE(events(c).contains(QStringLiteral("805")));
    EXPECT_TRUE(events(c).contains(QStringLiteral("804")));
    closeCalendar(c);
}

// Printing one resource changes the screen's scheduler for the time of the preview, so the test
// looks at it twice: while the dialog is open and after it has closed.
TEST_F(CalendarViewTest, PrintingOneResourceRestoresTheOthersAndTheHours)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    ui::TScheduler *s = c->Scheduler;
    // One resource is hidden beforehand. Otherwise simply showing everybody after printing would
    // pass for putting the old state back.
    s->setResourceVisible(resourceOf(c, QStringLiteral("Sam Spare")), false);
    const QTime start = s->workStart(), finish = s->workFinish();
    QStringList shownWhilePrinting;
    QTime startWhilePrinting;
    // Has to be set up before the trigger, which does not return until the preview closes. The
    // handler notes the state behind the dialog and then rejects it; the locals it captures by
    // reference outlive that call.
    whenModal([&](QWidget *modal) {
        EXPECT_NE(qobject_cast<QPrintPreviewDialog *>(modal), nullptr);
        shownWhilePrinting = shown(c);
        startWhilePrinting = s->workStart();
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
    });
    // The menu command takes its resource from these two fields, set here by hand in place of
    // opening the menu on a resource. Id and name must belong to the same resource.
    c->FMenuResourceId = 9002;
    c->FMenuResourceName = QStringLiteral("Jo Bench");
    // findChild sees only actions owned by the menu or its children. An action added from another
    // owner is in actions() alone, so it is then looked for by its text.
    QAction *preview = c->pumnuTimeCell->findChild<QAction *>(QStringLiteral("mnuPreviewThisResource"));
    if (!preview)
        for (QAction *a : c->pumnuTimeCell->actions())
            if (a->text() == QLatin1String("Preview this Resource"))
                preview = a;
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    EXPECT_EQ(shownWhilePrinting, QStringList{QStringLiteral("Jo Bench")});
    // For printing the day is opened up from one second past midnight instead of the normal start
    // of work.
    EXPECT_EQ(startWhilePrinting, QTime(0, 0, 1));
    // Sam Spare is still hidden, so the earlier selection was restored and not the full list.
    EXPECT_EQ(shown(c), (QStringList{QStringLiteral("Alex Field"), QStringLiteral("Jo Bench")}));
    EXPECT_EQ(s->workStart(), start);
    EXPECT_EQ(s->workFinish(), finish);
    closeCalendar(c);
}

TEST_F(CalendarViewTest, EmailSendsThePdfAndACancelledExportNothing)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    c->mnuEmail->findChild<QAction *>(QStringLiteral("mnuEmailPDF"));
    QAction *pdf = nullptr;
    // Searched through the menu's own action list, which also holds actions that belong to another
    // object.
    for (QAction *a : c->mnuEmail->actions())
        if (a->objectName() == QLatin1String("mnuEmailPDF"))
            pdf = a;
    ASSERT_NE(pdf, nullptr);
    pdf->trigger();
    // Asserted rather than expected, because the lines below read the first entry; the same goes
    // for its attachment list.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].first, QStringLiteral("PDF Document Attached"));
    ASSERT_EQ(mails[0].second.size(), 1);
    EXPECT_TRUE(mails[0].second[0].endsWith(QLatin1String(".pdf")));
    EXPECT_TRUE(QFileInfo(mails[0].second[0]).size() > 0);

    // Cleared so that the checks below count only what the CSV exports might send.
    mails.clear();
    {
        // An empty path answers the file dialog as a cancel would. Each answer has its own block,
        // which ends its life before the next one is made.
        coretest::FileDialogAnswer cancel{QString()};
        for (QAction *a : c->mnuExport->actions())
            if (a->objectName() == QLatin1String("mnuExportCSV"))
                a->trigger();
    }
    EXPECT_TRUE(mails.isEmpty());
    const QString csv = QDir(testsupport::scratchDir()).filePath(QStringLiteral("calendar.csv"));
    {
        coretest::FileDialogAnswer choose{csv};
        for (QAction *a : c->mnuExport->actions())
            if (a->objectName() == QLatin1String("mnuExportCSV"))
                a->trigger();
    }
    EXPECT_TRUE(QFileInfo::exists(csv));
    // Exporting to a file and mailing are separate commands: the file is there, and still no
    // message has gone out.
    EXPECT_TRUE(mails.isEmpty());
    closeCalendar(c);
}

// The panel runs one statement while no allocation is selected and another for the selected one,
// with :SCREENPARAM filled from the selection.
TEST_F(CalendarViewTest, InquiryPanelFollowsTheSelectedAllocation)
{
    // Written before the calendar opens, because SetUp switches the panel off and it has to be
    // visible from the start.
    rows({QStringLiteral("update JOBCALENDARRULES set DISPLAYALLOCATIONINQUIRY = 1, CALENDARINQUIRYSQL = "
                         "'select count(*) as ALLOCATIONS from JOBTASKRESOURCES', ALLOCATIONINQUIRYSQL = "
                         "'select ORDERNUMBER as JOB_NUMBER from JOBTASKRESOURCES where SYSUNIQUEID = :SCREENPARAM'")});
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->InquiryPanel->isVisible());
    EXPECT_EQ(c->InquiryPanel->Grid()->rows().value(0)->caption(), QStringLiteral("ALLOCATIONS"));
    // The scheduler selects by index, so the allocation's id is translated first.
    c->Scheduler->setSelectedEvent(c->Scheduler->eventIndexOf(802));
    QCoreApplication::processEvents();
    // The caption is the column alias with its underscore shown as a space, JOB_NUMBER becoming
    // JOB NUMBER. The value J2 proves that the parameter was the id 802.
    EXPECT_EQ(c->InquiryPanel->Grid()->rows().value(0)->caption(), QStringLiteral("JOB NUMBER"));
    EXPECT_EQ(c->InquiryPanel->Grid()->recordModel()->text(0), QStringLiteral("J2"));
    closeCalendar(c);
}

TEST_F(CalendarViewTest, ScriptCaptionsShowUnderTheResourceNamesOfTheSelectedDay)
{
    TfrmJobCalendar *c = openCalendar();
    ASSERT_NE(c, nullptr);
    ui::TScheduler *s = c->Scheduler;
    const QDate day = QDate::currentDate().addDays(1);
    // The captions are keyed by the day at midnight in the system's short format, followed
    // directly by the resource name. The test builds the key from the same locale, since a fixed
    // date text would match on some machines and not on others.
    const QString key = QLocale::system().toString(QDateTime(day, QTime(0, 0)), QLocale::ShortFormat);
    s->setSelectedDays({day});
    // Called by name, as the script procedure reaches the open calendar.
    ASSERT_TRUE(QMetaObject::invokeMethod(c, "SetResourceDateCaptions",
                                          Q_ARG(QString, key + QStringLiteral("Alex Field=On call\r\n"))));
    EXPECT_TRUE(s->multiLineResourceHeaders());
    EXPECT_EQ(s->resources().at(resourceOf(c, QStringLiteral("Alex Field"))).caption,
              QStringLiteral("Alex Field\nOn call"));
    // A resource without a line in the text still gets a second, empty line under its name.
    EXPECT_EQ(s->resources().at(resourceOf(c, QStringLiteral("Jo Bench"))).caption, QStringLiteral("Jo Bench\n"));
    // Two days: the plain names.
    s->setSelectedDays({day, day.addDays(1)});
    QCoreApplication::processEvents();
    // With more than one day selected there is no single day to look up, so the caption is emptied
    // again.
    EXPECT_EQ(s->resources().at(resourceOf(c, QStringLiteral("Alex Field"))).caption, QString());
    closeCalendar(c);
}

} // namespace
