// Alerts, database events, sessions and incoming calls between two
// attachments of one company database: the program's own attachment (A,
// the main data module) and a second one (B) that commits rows and posts
// events as another workstation would.

#include "coretest.h"
#include "core/alerts.h"
#include "core/dbevents.h"
#include "core/frmalertpopup.h"
#include "core/frmmain.h"
#include "core/incomingcalls.h"
#include "core/screenregistry.h"
#include "core/sessions.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "platform/db/events.h"
#include "support/testapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using coretest::CoreTest;

// Waits, running the event loop, until the condition holds or 10 s pass.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    // The condition is tested before the clock, so one that already holds returns at once, and a
    // timeout is reported only after a failed test.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Database events and timers reach the program through the event loop, so the wait has to
        // keep it running. A plain sleep would block what the condition waits for.
        QTest::qWait(20);
    }
    return true;
}

// Keeps the order of OpenAlertPopups(), oldest first. The tests rely on this when they take
// first() as the next to close and last() as the newest.
QStringList popupTexts()
{
    QStringList texts;
    for (core::TfrmAlertPopup *p : core::OpenAlertPopups())
        texts << p->text();
    return texts;
}

// Fixture for the tests that need a database. A test calls startRhona() first, since that signs
// attachment A in, builds the main window and opens attachment B; pastStartUp() follows where
// pop-ups are expected.
class AlertsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The alert state is shared by the whole process, so it is cleared on both sides of a
        // test. Otherwise flags and counters would carry over.
        core::resetAlertState();
    }

    void TearDown() override
    {
        for (core::TfrmAlertPopup *p : core::OpenAlertPopups())
            delete p;
        // The call centre that a taken call opens stands in for its screen.
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // The main window and attachment B go before the base class tears down what they were
        // built on.
        main.reset();
        // A test that never called startRhona() has no open attachment here.
        if (other.isConnected())
            other.close();
        // A pick list set by a test may hold references to that test's local variables, which are
        // gone by now, so it must not stay installed.
        core::setCallerPickList({});
        core::resetAlertState();
        CoreTest::TearDown();
    }

    // A company whose only user RHONA signs in without the dialog, with the
    // alert definitions of the tests.
    void startRhona(const QStringList &extraStatements = {})
    {
        // The rows are written before createFor(), because attachment A signs in and registers its
        // events there. A user or alert definition added afterwards would miss both steps.
        company = testsupport::freshCompanyDatabase();
        // An assignment entry is the length of the name, a colon and the name. The second alert's
        // entry is chosen to mislead: "15:RHONABCDEFGHIJK" contains the text "5:RHONA", so a plain
        // text search would wrongly give that alert to RHONA.
        QStringList statements{
            QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('RHONA', 1, '')"),
            QStringLiteral("insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) "
                           "values ('LATEORDERS', 'Medium', '5:RHONA')"),
            QStringLiteral("insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) "
                           "values ('OTHERSALERT', 'High', '15:RHONABCDEFGHIJK')")};
        execOn(company, statements + extraStatements);
        core::setCipher(coretest::testCipher);
        createFor(company);
        ASSERT_TRUE(core::dmModule()->IBDatabase->isConnected());
        ASSERT_EQ(core::run().CurrentUserName, QStringLiteral("RHONA"));
        main = std::make_unique<core::TfrmMain>();
        // The same database is opened a second time, so whatever B commits reaches A only through
        // the database and its events.
        other.setDatabaseName(company);
        other.open();
    }

    // The start-up tasks have run: pop-ups are no longer held back.
    void pastStartUp() { main->StartUpTimerTimer(); }

    // Runs one statement in a transaction of its own. Firebird delivers posted events at commit,
    // so the event is on its way when this returns, but it is handled only once the event loop
    // runs again.
    void onOther(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(other, [&](db::Transaction &t) { db::execSql(other, sql, params, &t); });
    }
    // Posts an event by name without writing an alert row. A pop-up caused this way therefore has
    // nothing behind it for a recount to find.
    void postFromOther(const QString &event)
    {
        onOther(QStringLiteral("execute procedure SEND_EVENT(:E)"), {{QStringLiteral("E"), event}});
    }
    // Only inserts the log row and posts nothing itself; the event comes from the database in
    // answer to the insert. USERNAME is left out, so the assignment list of the alert's definition
    // decides whose alert it is.
    void raiseFromOther(const QString &alertName, const QString &severity)
    {
        onOther(QStringLiteral("insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY, ALERTMESSAGE) values (:N, :S, 'late')"),
                {{QStringLiteral("N"), alertName}, {QStringLiteral("S"), severity}});
    }
    QVariant valueOnOther(const QString &sql, const QVariantMap &params = {})
    {
        // Each read gets a new transaction, so a call repeated inside waitFor() can see rows that
        // A has committed since the last one.
        db::Transaction read(&other, db::TransactionParams::read());
        const QVariant v = db::selectValue(other, sql, params, &read);
        read.commit();
        return v;
    }
    // Posts a warning and waits for its pop-up: every event posted before
    // it has been handled by then.
    void settle()
    {
        const int before = int(popupTexts().size());
        postFromOther(QStringLiteral("WARNING_Low"));
        // With five pop-ups open a new one replaces the oldest and the number no longer grows,
        // hence the second condition. The wait proves something only if fewer than five were open
        // before.
        ASSERT_TRUE(waitFor([&] { return popupTexts().size() > before || popupTexts().size() == 5; }));
        // A recount may still be held back by its rate limit. Running it now lets the caller check
        // badges without another wait.
        core::FlushAlertRecount();
    }

    // The database that both attachments open.
    QString company;
    // Created by startRhona() after the sign-in, and null until then.
    std::unique_ptr<core::TfrmMain> main;
    // Attachment B, the other workstation.
    db::Database other;
};

// Checks the reading of assignment lists, which needs no database and so no fixture.
TEST(AlertAssignment, EntryMatchesOnlyAsAWholeEntry)
{
    // The length decides where a name ends. In "6:TILL014:ANNA" six characters give TILL01, and
    // the next entry starts at "4:ANNA", not at "014:". "12:ABCDEFGHIJKL" contains "2:AB" but is
    // one name of twelve letters, so AB is not found. Commas and spaces between entries are
    // accepted, a list of bare names split by semicolons works too, and case matters.
    struct Case {
        const char *list;
        const char *user;
        bool found;
    } cases[] = {
        {"5:RHONA", "RHONA", true},
        {"15:RHONABCDEFGHIJK", "RHONA", false},
        {"15:RHONABCDEFGHIJK5:RHONA", "RHONA", true},
        {"3:XAB", "AB", false},
        {"3:XAB,2:AB", "AB", true},
        {"3:XAB 2:AB", "XAB", true},
        {"", "AB", false},
        {"5:rhona", "RHONA", false},
        // Entries follow each other without a separator; one after a name
        // that ends in a digit is found.
        {"3:XAB2:AB", "AB", true},
        {"3:XAB2:AB", "XAB", true},
        {"6:TILL014:ANNA", "ANNA", true},
        {"6:TILL014:ANNA", "TILL01", true},
        {"12:ABCDEFGHIJKL", "AB", false},
        {"ADMIN;RHONA", "RHONA", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::IsUserInAssignList(QString::fromLatin1(c.list), QString::fromLatin1(c.user)), c.found)
            << c.list << " / " << c.user;
}

TEST(AlertAssignment, SeverityWordsGiveTheirIndex)
{
    // Case and surrounding blanks are ignored. An empty or unknown word gives 0, the same as Low,
    // so every word yields a usable index.
    const std::pair<const char *, int> cases[] = {{"Low", 0},  {"Medium", 1}, {"HIGH", 2}, {"medium", 1},
                                                  {"", 0},     {"Urgent", 0}, {" High ", 2}};
    for (const auto &[word, index] : cases)
        EXPECT_EQ(core::GetAlertSeverityIndex(QString::fromLatin1(word)), index) << word;
}

TEST_F(AlertsTest, EventNamesFollowTheRunAndItsSwitches)
{
    // ALPHA is added last but expected first, so the names come out sorted. It is assigned to
    // nobody and OTHERSALERT not to RHONA, yet both are expected: all definitions are listened
    // for, whoever they are assigned to.
    startRhona({QStringLiteral("insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) "
                               "values ('ALPHA', 'Low', '')")});
    // These names are expected whatever alerts are defined. The list comparison is also sensitive
    // to order.
    const QStringList fixed{"WARNING_Low",       "WARNING_Medium", "WARNING_High",  "REMINDER_Low",
                            "REMINDER_Medium",   "REMINDER_High",  "ALERT_DELETED", "JOBORDERNOTBOOKED",
                            "JOBORDERBOOKED",    "JOBCALREFRESHREQUIRED", "GETUSERS", "REMOVEUSER",
                            "INCOMINGCALL",      "ALERTSAVAILABLE"};
    const QStringList all = QStringList{"ALERT_ALPHA", "ALERT_LATEORDERS", "ALERT_OTHERSALERT"} + fixed;
    EXPECT_EQ(core::DatabaseEventNames(), all);
    // The list worked out now must equal the one registered at sign-in.
    EXPECT_EQ(core::dmModule()->DBEvents->events(), all);
    EXPECT_TRUE(core::dmModule()->DBEvents->isRegistered());

    // Each switch is put back before the next is set, so every check sees the effect of one switch
    // alone.
    core::RunState &r = core::run();
    r.WebServiceMode = true;
    EXPECT_EQ(core::DatabaseEventNames(), (QStringList{QStringLiteral("GETUSERS"), QStringLiteral("REMOVEUSER")}));
    r.WebServiceMode = false;

    r.ScriptMode = true;
    EXPECT_TRUE(core::DatabaseEventNames().isEmpty());
    r.ScriptMode = false;

    // The word counts at a later position too, as long as no empty parameter comes before it.
    r.CommandLineParams = {QStringLiteral("x"), QStringLiteral("noalerts")};
    EXPECT_TRUE(core::DatabaseEventNames().isEmpty());
    // Only parameters up to the first empty one count.
    r.CommandLineParams = {QStringLiteral("x"), QString(), QStringLiteral("NOALERTS")};
    EXPECT_EQ(core::DatabaseEventNames(), all);
    r.CommandLineParams.clear();

    // The file is written empty, so its presence alone switches the events off. AppPath is given
    // with its closing slash.
    writeFile(QStringLiteral("DISABLE_FIREBIRD_EVENTS.dxf"), "");
    r.AppPath = programDir + QLatin1Char('/');
    EXPECT_TRUE(core::DatabaseEventNames().isEmpty());
}

TEST_F(AlertsTest, EventsFromAnotherAttachmentPopUpAndSetTheBadges)
{
    startRhona();
    pastStartUp();
    raiseFromOther(QStringLiteral("LATEORDERS"), QStringLiteral("Medium"));
    ASSERT_TRUE(waitFor([] { return !popupTexts().isEmpty(); }));
    core::TfrmAlertPopup *popup = core::OpenAlertPopups().first();
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("System Alert"));
    EXPECT_EQ(popup->lblCaption->text(), QStringLiteral("System Alert"));
    EXPECT_EQ(popup->text(), QStringLiteral("New Alert of Medium severity"));
    EXPECT_EQ(popup->btnViewAlerts->toolTip(), QStringLiteral("View Med Alerts"));
    // 170 of 255 is about 0.667. The tolerance allows for rounding in the stored opacity.
    EXPECT_NEAR(popup->windowOpacity(), 170.0 / 255.0, 0.01);
    EXPECT_EQ(popup->DisplayTimer->interval(), 8000);
    // The pop-up can appear before the recount has run, so the number in the tool tip is waited
    // for separately.
    ASSERT_TRUE(waitFor([&] { return main->ALMed->toolTip() == QStringLiteral("There are 1 Medium Severity Alerts"); }));
    EXPECT_FALSE(main->ALMed->isHidden());
    EXPECT_TRUE(main->ALLow->isHidden());
    EXPECT_TRUE(main->ALHigh->isHidden());

    // No row stands behind this event, so the Low badge can only come from the pop-up itself.
    postFromOther(QStringLiteral("WARNING_Low"));
    ASSERT_TRUE(waitFor([] { return popupTexts().contains(QStringLiteral("New Alert of Low severity")); }));
    EXPECT_FALSE(main->ALLow->isHidden()) << "the pop-up shows its badge";

    postFromOther(QStringLiteral("REMINDER_High"));
    ASSERT_TRUE(waitFor([] { return popupTexts().contains(QStringLiteral("New Reminder of High severity")); }));
    EXPECT_FALSE(main->ALHigh->isHidden());
    EXPECT_EQ(core::OpenAlertPopups().last()->btnViewAlerts->toolTip(), QStringLiteral("View High Alerts"));

    // An alert assigned only to "15:RHONABCDEFGHIJK" is not RHONA's.
    const int before = int(popupTexts().size());
    // settle() adds one Low pop-up of its own. Had this alert popped up as well, the count would
    // be before + 2 and not before + 1.
    raiseFromOther(QStringLiteral("OTHERSALERT"), QStringLiteral("High"));
    settle();
    EXPECT_EQ(popupTexts().size(), before + 1);
    EXPECT_EQ(popupTexts().last(), QStringLiteral("New Alert of Low severity"));

    // The removed alert pops nothing up; the badges are recounted.
    const int shown = int(popupTexts().size());
    onOther(QStringLiteral("delete from ALERTSLOG where ALERTNAME='LATEORDERS'"));
    // The badge disappears only when the recount finds no Medium row. Its tool tip is still
    // rewritten, to 0.
    ASSERT_TRUE(waitFor([&] { return main->ALMed->isHidden(); }));
    EXPECT_EQ(popupTexts().size(), shown);
    EXPECT_EQ(main->ALMed->toolTip(), QStringLiteral("There are 0 Medium Severity Alerts"));
}

TEST_F(AlertsTest, BeforeTheStartUpTasksOnlyTheBadgeShows)
{
    startRhona();
    ASSERT_TRUE(core::run().StartingUp);
    raiseFromOther(QStringLiteral("LATEORDERS"), QStringLiteral("Medium"));
    ASSERT_TRUE(waitFor([&] { return !main->ALMed->isHidden(); }));
    // A pop-up that must not come cannot be waited for, so the event loop gets some extra time in
    // which a wrong one would show.
    QTest::qWait(200);
    EXPECT_TRUE(popupTexts().isEmpty());
    // The start-up tasks end the hold and the start-up bar.
    pastStartUp();
    EXPECT_FALSE(core::run().StartingUp);
    EXPECT_FALSE(core::alertState().InsideEvent);
    EXPECT_FALSE(main->StartUpTimer->isActive());
}

TEST_F(AlertsTest, StartedWithNoAlertsHearsNothing)
{
    // Has to be set before startRhona(), because the events are registered there.
    core::run().CommandLineParams = {QStringLiteral("noalerts")};
    startRhona();
    pastStartUp();
    EXPECT_FALSE(core::dmModule()->DBEvents->isRegistered());
    postFromOther(QStringLiteral("WARNING_High"));
    // Nothing is expected to happen, so a fixed wait takes the place of a condition.
    QTest::qWait(500);
    EXPECT_TRUE(popupTexts().isEmpty());
    EXPECT_TRUE(main->ALHigh->isHidden());
}

TEST_F(AlertsTest, RecountCountsEachSeverityAndUnknownWordsAsLow)
{
    startRhona();
    // These five rows give Low 2, Medium 2 and High 1, since the empty word and "Urgent" both
    // count as Low. They name RHONA directly, so they count although no alert X is defined.
    for (const char *severity : {"Medium", "Medium", "High", "", "Urgent"})
        onOther(QStringLiteral("insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY, USERNAME) values ('X', :S, 'RHONA')"),
                {{QStringLiteral("S"), QString::fromLatin1(severity)}});
    // Another user's row and an unassigned alert's row do not count.
    onOther(QStringLiteral("insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY, USERNAME) values ('X', 'High', 'JOHN')"));
    onOther(QStringLiteral("insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY) values ('OTHERSALERT', 'High')"));
    core::run().ShowAlertsOnStartup = true;
    // The recount is finished when this call returns, so the tool tips can be read straight away.
    core::RefreshAlertIndicators(true);
    EXPECT_EQ(main->ALLow->toolTip(), QStringLiteral("There are 2 Low Severity Alerts"));
    EXPECT_EQ(main->ALMed->toolTip(), QStringLiteral("There are 2 Medium Severity Alerts"));
    EXPECT_EQ(main->ALHigh->toolTip(), QStringLiteral("There are 1 High Severity Alerts"));
    EXPECT_TRUE(core::alertState().AlertsPending);
    // Without the notify flag nothing is pending.
    core::RefreshAlertIndicators(false);
    EXPECT_FALSE(core::alertState().AlertsPending);

    onOther(QStringLiteral("delete from ALERTSLOG"));
    // Even with the notify flag, nothing is pending when there are no rows.
    core::RefreshAlertIndicators(true);
    EXPECT_TRUE(main->ALLow->isHidden());
    EXPECT_TRUE(main->ALMed->isHidden());
    EXPECT_TRUE(main->ALHigh->isHidden());
    EXPECT_FALSE(core::alertState().AlertsPending);
}

TEST_F(AlertsTest, DesktopViewsRunFirstAfterTheIntervalThenAtTheirPace)
{
    startRhona();
    QTimer *timer = main->DesktopViews;
    // Stopped first so that the start below is the only one that counts.
    timer->stop();
    core::StartDesktopViewsTimer(40);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 40);
    // The spy is attached before the event loop runs again, so the first timeout cannot be missed.
    QSignalSpy runs(timer, &QTimer::timeout);
    ASSERT_TRUE(runs.wait(2000));
    // The short interval serves the first run only; that run sets the lasting pace of 1500 ms.
    EXPECT_EQ(timer->interval(), 1500);
    timer->stop();
}

TEST_F(AlertsTest, AStormOfAlertsRecountsAtMostOncePer100Ms)
{
    startRhona();
    pastStartUp();
    // The counter keeps running, so only its growth from here on is compared.
    const int before = core::alertState().RecountsRun;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 50; ++i)
        core::ShowAlertBadge(1, QStringLiteral("New Alert of Medium severity"));
    const qint64 spent = t.elapsed();
    core::FlushAlertRecount();
    // One recount may run at the start and one in the flush, plus one for each full 100 ms spent.
    // A loop of 250 ms thus allows 2 + 2 = 4 recounts for 50 alerts.
    EXPECT_LE(core::alertState().RecountsRun - before, 2 + int(spent / 100));
    EXPECT_EQ(core::OpenAlertPopups().size(), 5);
}

TEST_F(AlertsTest, AtMostFivePopupsTheOldestClosingFirst)
{
    startRhona();
    pastStartUp();
    for (int i = 1; i <= 7; ++i)
        core::ShowAlertBadge(0, QStringLiteral("alert %1").arg(i));
    // Gives the event loop a turn before the list is read. Of seven pop-ups the first two must
    // have made room.
    QTest::qWait(50);
    EXPECT_EQ(popupTexts(), (QStringList{"alert 3", "alert 4", "alert 5", "alert 6", "alert 7"}));
    // The pin keeps a pop-up beyond its time; the close button ends it.
    core::TfrmAlertPopup *first = core::OpenAlertPopups().first();
    QTest::mouseClick(first->btnPin, Qt::LeftButton);
    // Pinning works by stopping the display timer, so nothing closes the pop-up on its own
    // afterwards.
    EXPECT_FALSE(first->DisplayTimer->isActive());
    QTest::mouseClick(first->btnClose, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(popupTexts().first(), QStringLiteral("alert 4"));
}

TEST_F(AlertsTest, GetUsersAndRemoveUserAnswerThroughTheDatabase)
{
    startRhona();
    pastStartUp();
    const int connection = core::run().UserConnectionID;
    ASSERT_GT(connection, 0);
    // The run must know itself by the same connection number that its sign-in row holds, as the
    // user list is matched on it.
    EXPECT_EQ(valueOnOther(QStringLiteral("select CONNECTIONID from USERLOG where USERNAME='RHONA'")).toInt(), connection);

    // A answers the event by writing its own row to USERCONNECTIONS. B polls for that row, since
    // the answer comes back only through the table.
    postFromOther(QStringLiteral("GETUSERS"));
    ASSERT_TRUE(waitFor([&] { return valueOnOther(QStringLiteral("select count(*) from USERCONNECTIONS")).toInt() == 1; }));
    EXPECT_EQ(valueOnOther(QStringLiteral("select USERNAME from USERCONNECTIONS")).toString(), QStringLiteral("RHONA"));
    EXPECT_EQ(valueOnOther(QStringLiteral("select COMPUTERNAME from USERCONNECTIONS")).toString(),
              core::GetWorkstationName(false));
    EXPECT_EQ(valueOnOther(QStringLiteral("select CONNECTIONID from USERCONNECTIONS")).toInt(), connection);

    core::UpdateUserConnection(connection, QStringLiteral("/opt/tarvane/tarvane"));
    EXPECT_TRUE(core::IsProcessPathConnected(QStringLiteral("/opt/tarvane/tarvane")));
    EXPECT_FALSE(core::IsProcessPathConnected(QStringLiteral("/elsewhere")));

    // Nobody marked: the run goes on.
    postFromOther(QStringLiteral("REMOVEUSER"));
    // The warning is posted after REMOVEUSER, so once it has popped up the removal event has been
    // handled. The check below then shows that it was ignored, not merely late.
    settle();
    EXPECT_FALSE(core::run().ScriptCloseRequested);
    // Marked by a signed-in administrator's connection (nobody else may).
    onOther(QStringLiteral("execute block as begin "
                           "insert into USERLOG (USERNAME, SESSIONTYPE) values ('RHONA', 'Script'); "
                           "update USERCONNECTIONS set REMOVEUSER=1; "
                           "delete from USERLOG where CONNECTIONID = current_connection; end"));
    postFromOther(QStringLiteral("REMOVEUSER"));
    EXPECT_TRUE(waitFor([] { return core::run().ScriptCloseRequested; }));
    // Removed, the run ends as when its window is closed.
    EXPECT_TRUE(testsupport::takeQuitRequest());
}

TEST_F(AlertsTest, AFailingEventBecomesOneOutputWarning)
{
    startRhona();
    // Exception and trigger are created in separate transactions, so the exception is committed
    // before the trigger refers to it.
    onOther(QStringLiteral("create exception NO_ANSWERS 'answers are switched off'"));
    onOther(QStringLiteral("create trigger USERCONNECTIONS_REFUSE for USERCONNECTIONS before insert as "
                           "begin exception NO_ANSWERS; end"));
    // Emptied so that the first entry and the size checked below belong to this failure alone.
    core::dmModule()->WarningList.clear();
    ui::clearShownMessages();
    postFromOther(QStringLiteral("GETUSERS"));
    ASSERT_TRUE(waitFor([] { return !core::dmModule()->WarningList.isEmpty(); }));
    const QString warning = core::dmModule()->WarningList.first();
    // The texts are compared literally, including their spelling, so a correction in the program
    // has to be made here too.
    EXPECT_TRUE(warning.contains(QStringLiteral("An alerts error occured in the following area User Info:\n"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("answers are switched off"))) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(QStringLiteral("\nplease forward this information to support"))) << warning.toStdString();
    EXPECT_EQ(core::dmModule()->WarningList.size(), 1);
    // The failure must go to the warning list only and open no message box.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AlertsTest, IncomingCallIsTakenByItsWorkstationAndOpensTheCallCentre)
{
    const QString host = core::GetWorkstationName(true);
    startRhona({QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, "
                               "CONTACTEMAIL) values ('Jane Doe', 'Customer', 'ACME', '+44 01632960123', 'jane@acme.test')")});
    pastStartUp();
    QStringList asked;
    // Installed before any call is inserted, because the question is asked as soon as the event is
    // handled. Each question is recorded and answered with Yes.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    // A call for another computer goes in first. If this run took it, its question would show up
    // in the recorded list and its row would be gone.
    onOther(QStringLiteral("insert into INCOMINGCALLS (CALLERID, COMPUTERNAME) values ('OTHER', 'OTHERPC')"));
    // The caller's number has blanks around it and lacks the contact's +44, yet it must find Jane
    // Doe.
    onOther(QStringLiteral("insert into INCOMINGCALLS (CALLERID, COMPUTERNAME) values (' 01632960123 ', :H)"),
            {{QStringLiteral("H"), host}});
    ASSERT_TRUE(waitFor([] { return core::FindPlaceholder(QStringLiteral("ShowCallCentre"),
                                                         {QString(), QStringLiteral("Customer;ACME;Jane Doe;+44 01632960123;jane@acme.test")}); }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Incoming Call [+44 01632960123] \nfrom ACME\nDo you wish to create a new call?")});
    // The run deletes the call it has taken and leaves the other workstation's row alone.
    EXPECT_EQ(valueOnOther(QStringLiteral("select count(*) from INCOMINGCALLS where COMPUTERNAME=:H"), {{QStringLiteral("H"), host}}).toInt(), 0);
    EXPECT_EQ(valueOnOther(QStringLiteral("select count(*) from INCOMINGCALLS where COMPUTERNAME='OTHERPC'")).toInt(), 1);

    // A second contact with the number: the pick list chooses.
    onOther(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTMOBILE) "
                           "values ('Bob Roe', 'Supplier', 'PARTS LTD', '01632960123')"));
    QString pickTitle;
    QString pickCaptions;
    // Stands in for the pick list dialog: it keeps the title and captions for checking and returns
    // Bob Roe's row as if chosen.
    core::setCallerPickList([&](const QString &, const QVariantMap &, const QString &title, const QString &captions,
                                const QString &) {
        pickTitle = title;
        pickCaptions = captions;
        return QStringLiteral("Supplier;PARTS LTD;Bob Roe;01632960123;;");
    });
    QString contact;
    // Brackets and blanks are ignored here: the number has the same digits as 01632960123, which
    // now belongs to two contacts.
    EXPECT_TRUE(core::FindCallerContact(QStringLiteral("(01632) 960123"), contact));
    // The picked row ends in two semicolons and the result in one. The closing separator is
    // dropped, while the empty email stays as the fifth field.
    EXPECT_EQ(contact, QStringLiteral("Supplier;PARTS LTD;Bob Roe;01632960123;"));
    EXPECT_EQ(pickTitle, QStringLiteral("Incomming Call: press (ENTER) to create a new call, (ESC) to cancel"));
    EXPECT_EQ(pickCaptions, QStringLiteral("Type,Company,Contact,Phone,Email,"));

    // No match: the call centre opens without a contact.
    onOther(QStringLiteral("insert into INCOMINGCALLS (CALLERID, COMPUTERNAME) values ('0999', :H)"),
            {{QStringLiteral("H"), host}});
    EXPECT_TRUE(waitFor([] { return core::FindPlaceholder(QStringLiteral("ShowCallCentre"), {}); }));
    // Everything but digits goes, yet the 0 in brackets is kept: 44, 0, 1632, 960 and 123 run
    // together.
    EXPECT_EQ(core::KeepDigits(QStringLiteral("+44 (0)1632-960 123")), QStringLiteral("4401632960123"));
}

} // namespace
