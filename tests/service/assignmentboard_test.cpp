// The assignment board's core as a planner uses it: opened under a
// profile, its bars and resources read through the board's datasets, the
// refresh, and the view settings kept in the profile.
#include "boardfixture.h"

#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "service/board/boarddialogs.h"
#include "service/board/boardsettings.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using boardtest::BoardTest;
using service::TfrmAssignmentBoard;

class AssignmentBoardTest : public BoardTest {
protected:
    // The view-settings text stored in the profile (after the marker).
    QString storedSettings(const QString &Profile = QStringLiteral("SERVICE")) const
    {
        const QString layout = QString::fromUtf8(
            committed("select ASSIGNMENTLAYOUT from ASSIGNMENTPROFILE where PROFILENAME = :P", {{"P", Profile}})
                .toByteArray());
        const qsizetype at = layout.indexOf(QStringLiteral("[ADDINFO]"));
        return at < 0 ? QString() : layout.mid(at + 10);
    }

    void storeSettings(const QString &Text)
    {
        exec("update ASSIGNMENTPROFILE set ASSIGNMENTLAYOUT = :L where PROFILENAME = 'SERVICE'",
             {{"L", Text.toUtf8()}});
    }

    // How often the warnings were generated: the procedure is replaced in
    // this copy by one that only records its runs.
    void recordWarningRuns()
    {
        exec("create table TESTWARNINGRUNS (PROFILE varchar(50))");
        exec("alter procedure GENERATE_ASSIGNMENTWARNINGS (PASSEDPROFILE varchar(50), DAYSFORWARD integer) as "
             "begin insert into TESTWARNINGRUNS values (:PASSEDPROFILE); end");
    }
    int warningRuns() const { return committed("select count(*) from TESTWARNINGRUNS").toInt(); }

    static void typeInto(QSpinBox *Spin, const QString &Text)
    {
        QLineEdit *edit = Spin->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// The caption carries the profile, READONLY for a read-only profile, and
// the time of the last refresh.
TEST_F(AssignmentBoardTest, CaptionNamesTheProfileAndReadOnly)
{
    addBar(1, kAlex, 0, 480, 600, QStringLiteral("Winch overhaul"));
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->objectName(), "frmAssignmentBoard");
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [SERVICE] Last Refresh: "))
        << board->windowTitle().toStdString();
    EXPECT_FALSE(board->FLastRefresh.isEmpty());
    EXPECT_TRUE(board->windowTitle().endsWith(board->FLastRefresh));
    EXPECT_EQ(barCaptions(board), QStringList{"Winch overhaul"});
    EXPECT_FALSE(board->Scheduler->readOnly);
    closeBoard(board);

    exec("update ASSIGNMENTPROFILE set BOARDREADONLY = 1");
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [SERVICE] READONLY Last Refresh: "))
        << board->windowTitle().toStdString();
    EXPECT_TRUE(board->Scheduler->readOnly);
}

// Cancel or a blank name opens nothing; a name no profile has opens a
// board with every profile value empty; an open board is only brought
// forward, without asking again.
TEST_F(AssignmentBoardTest, ProfileChoiceDecidesWhatOpens)
{
    struct Case {
        const char *typed;
        bool ok;
    };
    for (const Case &c : {Case{"SERVICE", false}, Case{"   ", true}}) {
        SCOPED_TRACE(c.typed);
        whenModal([c](QWidget *modal) {
            auto *d = qobject_cast<service::TfrmSelectProfile *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->edtProfileName->text(), "SERVICE"); // the user's default
            d->edtProfileName->selectAll();
            QTest::keyClicks(d->edtProfileName, QLatin1String(c.typed));
            (c.ok ? d->btnOK : d->btnCancel)->click();
        });
        service::ShowAssignmentBoard();
        QCoreApplication::processEvents();
        EXPECT_EQ(service::OpenAssignmentBoard(), nullptr);
    }

    // The user's default names a profile that is gone.
    exec("update USERMASTER set PROFILENAME = 'NOSUCH' where USERNAME = 'ADMIN'");
    TfrmAssignmentBoard *board = openBoard(QStringLiteral("NOSUCH"));
    ASSERT_NE(board, nullptr) << messageTexts().join('|').toStdString();
    EXPECT_FALSE(board->FProfile.Found);
    EXPECT_EQ(board->mnuDaysBack->value(), 0);
    EXPECT_EQ(board->mnuDaysForward->value(), 0);
    EXPECT_FALSE(board->mnuHLOverdue->isVisible());
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [NOSUCH] Last Refresh: "));
    closeBoard(board);

    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->FProfile.Found);
    EXPECT_EQ(board->mnuDaysBack->value(), 7);
    EXPECT_EQ(board->mnuDaysForward->value(), 30);
    bool asked = false;
    whenModalUp([](QWidget *) { return true; },
                [&asked](QWidget *modal) {
                    asked = true;
                    modal->close();
                },
                [] {});
    core::dmModule()->MainActions->find(QStringLiteral("acAssignmentBoard"))->execute();
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(service::OpenAssignmentBoard(), board);
}

// The window compares dates: a bar finishing at midnight of the first day
// back is loaded, one finishing a minute earlier is not, until Days Back
// reaches its day.
TEST_F(AssignmentBoardTest, DaysBackWindowComparesDates)
{
    const qint64 atMidnight = addBarAt(1, kAlex, -8, "23:00", -7, "00:00", "Finishes at midnight");
    const qint64 dayBefore = addBarAt(2, kAlex, -8, "22:00", -8, "23:59", "Finishes the day before");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_GE(barOf(board, atMidnight), 0);
    EXPECT_EQ(barOf(board, dayBefore), -1);

    typeInto(board->mnuDaysBack, "8");
    board->btnRefresh->trigger();
    QCoreApplication::processEvents();
    EXPECT_GE(barOf(board, dayBefore), 0);
}

// "Employee" and "Asset": one down shows that kind (an asset-only board
// keeps the labour rules' non-allocated employee); neither down shows all
// and presses both.
TEST_F(AssignmentBoardTest, EmployeeAndAssetChooseTheResources)
{
    ASSERT_EQ(committed("select count(*) from LABOURRULES").toInt(), 1);
    exec("update LABOURRULES set NONALLOCATEDEMPLOYEE = 'Jo Bench'");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->mnuEmployee->isChecked());
    EXPECT_TRUE(board->mnuAsset->isChecked());
    EXPECT_EQ(shownResources(board), QStringList({"Alex Field", "Jo Bench", "VAN1"}));

    struct Step {
        QAction *TfrmAssignmentBoard::*clicked;
        QStringList shown;
        bool employee, asset;
    };
    const Step steps[] = {
        {&TfrmAssignmentBoard::mnuEmployee, {"Jo Bench", "VAN1"}, false, true},
        {&TfrmAssignmentBoard::mnuAsset, {"Alex Field", "Jo Bench", "VAN1"}, true, true},
        {&TfrmAssignmentBoard::mnuAsset, {"Alex Field", "Jo Bench"}, true, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.shown.join(',').toStdString());
        (board->*s.clicked)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownResources(board), s.shown);
        EXPECT_EQ(board->mnuEmployee->isChecked(), s.employee);
        EXPECT_EQ(board->mnuAsset->isChecked(), s.asset);
    }
}

// A row that is not an ordinary resource is painted in the info colour;
// bar pictures follow the icon name in any case, none for another name.
TEST_F(AssignmentBoardTest, NegativeResourcesAndIconPictures)
{
    addResource(-5, QStringLiteral("Waiting List"), QStringLiteral("Employee"));
    const qint64 warned = addBar(1, kAlex, 0, 480, 540, "Warned", {{"ASSIGNMENTICON", "single-warning"}});
    const qint64 other = addBar(2, kAlex, 0, 600, 660, "Other", {{"ASSIGNMENTICON", "Foo"}});
    const qint64 blocked = addBar(3, kJo, 0, 600, 660, "Blocked", {{"ASSIGNMENTICON", "BLOCKEDTIME"}});
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);

    const QList<ui::TSchedulerResource> &resources = board->Scheduler->resources();
    ASSERT_GE(resourceOf(board, "Waiting List"), 0);
    EXPECT_EQ(resources.at(resourceOf(board, "Waiting List")).colour, QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(resources.at(resourceOf(board, "Alex Field")).colour, QColor(Qt::white));

    const auto picture = [board](qint64 key) {
        return board->Scheduler->eventImageIndex(board->Scheduler->events().at(board->Scheduler->eventIndexOf(key)));
    };
    EXPECT_EQ(picture(warned), 9);
    EXPECT_EQ(picture(other), -1);
    EXPECT_EQ(picture(blocked), 18);
    EXPECT_EQ(board->Scheduler->eventImages().size(), 23);
}

// Closing keeps the view settings in the profile in their order; opening
// again puts them back; a width of 0 comes back as 50.
TEST_F(AssignmentBoardTest, ViewSettingsAreKeptInTheProfile)
{
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    board->mnuHLTrackingCode->trigger();
    typeInto(board->mnusedtHourWidth, "80");
    board->Scheduler->setResourceVisible(resourceOf(board, "Jo Bench"), false);
    closeBoard(board);

    const QStringList lines = storedSettings().split("\r\n");
    QStringList names;
    for (const QString &line : lines)
        names << line.section('=', 0, 0);
    EXPECT_EQ(names, QStringList({"mnuStepMinutes",
                                  "mnusedtHourWidth",
                                  "mnusedtDayWidth",
                                  "mnusedtMonthWidth",
                                  "mnusedtQuarterWidth",
                                  "mnuHLTrackingCode",
                                  "mnuHLAssignmentStatus",
                                  "mnuHLOverdue",
                                  "mnuHLOutofSequence",
                                  "mnuHLDoubleBooked",
                                  "mnuAssignmentBarDetail",
                                  "mnuWorkTimeOnly",
                                  "mnuWorkDaysOnly",
                                  "mnuEmployee",
                                  "mnuAsset",
                                  "mnuByCustomer",
                                  "mnuByProject",
                                  "mnuByJobType",
                                  "mnuByJob",
                                  "mnuByDepartment",
                                  "mnuShowActuals",
                                  "FilterValue",
                                  "Resource_AlexField",
                                  "Resource_JoBench",
                                  "Resource_VAN1",
                                  "TimeLineMajorUnit",
                                  "TimeLineMinorUnit",
                                  "ResourceIndex_AlexField",
                                  "ResourceIndex_JoBench",
                                  "ResourceIndex_VAN1"}));
    for (const char *line : {"mnuHLTrackingCode=1", "mnusedtHourWidth=80", "Resource_JoBench=0", "Resource_VAN1=1",
                             "mnuEmployee=1", "mnuHLOverdue=0", "ResourceIndex_VAN1=2"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << " in " << lines.join('|').toStdString();

    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->mnuHLTrackingCode->isChecked());
    EXPECT_EQ(board->mnusedtHourWidth->value(), 80);
    EXPECT_EQ(shownResources(board), QStringList({"Alex Field", "VAN1"}));
    closeBoard(board);

    storeSettings(storedSettings().replace("mnusedtHourWidth=80", "mnusedtHourWidth=0"));
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->mnusedtHourWidth->value(), 50);
}

// A board closed before its saved settings were put back keeps them as
// they were stored, not the defaults it showed meanwhile.
TEST_F(AssignmentBoardTest, ClosedBeforeItsSettingsAreBackKeepsThem)
{
    storeSettings("mnuHLTrackingCode=1\r\nmnusedtHourWidth=80");
    whenModal([](QWidget *modal) { qobject_cast<service::TfrmSelectProfile *>(modal)->btnOK->click(); });
    service::ShowAssignmentBoard();
    TfrmAssignmentBoard *board = service::OpenAssignmentBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->SettingsRestored());
    closeBoard(board);
    EXPECT_EQ(storedSettings(), "mnuHLTrackingCode=1\r\nmnusedtHourWidth=80");
}

// Resources whose names differ only by blanks and colons share a key: the
// later line of that key decides for both; the saved order moves them.
TEST_F(AssignmentBoardTest, SharedResourceKeysTakeTheLaterLine)
{
    const struct {
        const char *name;
        const char *key;
    } keys[] = {{"A B", "AB"}, {"A:B", "AB"}, {"Jo Bench", "JoBench"}, {"Two\r\nLines", "TwoLines"}};
    for (const auto &k : keys)
        EXPECT_EQ(service::BoardResourceKey(QLatin1String(k.name)), QLatin1String(k.key)) << k.name;

    addResource(9004, QStringLiteral("A B"), QStringLiteral("Asset"));
    addResource(9005, QStringLiteral("A:B"), QStringLiteral("Asset"));
    storeSettings("mnuEmployee=1\r\nmnuAsset=1\r\nResource_AB=1\r\nResource_AB=0\r\nResource_VAN1=1\r\n"
                  "ResourceIndex_VAN1=0\r\nResourceIndex_AB=3");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(shownResources(board), QStringList({"VAN1", "Alex Field", "Jo Bench"}));
}

// With "Overdue" saved down the warnings come from the highlight alone,
// not a second time from running them on start.
TEST_F(AssignmentBoardTest, WarningsOnStartRunOnce)
{
    recordWarningRuns();
    exec("update ASSIGNMENTPROFILE set RUNWARNINGSONSTART = 1");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(warningRuns(), 1);
    EXPECT_EQ(committed("select PROFILE from TESTWARNINGRUNS").toString(), "SERVICE");
    // What the highlight itself generates.
    board->mnuHLOverdue->setChecked(true);
    board->RunHighlightCommand(board->mnuHLOverdue);
    const int byHighlight = warningRuns() - 1;
    closeBoard(board);
    exec("delete from TESTWARNINGRUNS");

    EXPECT_TRUE(storedSettings().contains("mnuHLOverdue=1"));
    board = openBoard();
    ASSERT_NE(board, nullptr);
    QTest::qWait(400); // the delayed refresh
    EXPECT_TRUE(board->mnuHLOverdue->isChecked());
    EXPECT_EQ(warningRuns(), byHighlight);
}

// "Auto Refresh": profile minutes run the timer; 0 minutes leave the button
// down with no timer, and pressing it again says why it does nothing.
TEST_F(AssignmentBoardTest, AutoRefreshFollowsTheProfileMinutes)
{
    exec("update ASSIGNMENTPROFILE set AUTOREFRESHMINUTES = 5");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->btnAutoRefresh->isChecked());
    EXPECT_TRUE(board->AutoRefresh->isActive());
    EXPECT_EQ(board->AutoRefresh->interval(), 300000);
    board->btnAutoRefresh->trigger();
    EXPECT_FALSE(board->AutoRefresh->isActive());
    closeBoard(board);

    exec("update ASSIGNMENTPROFILE set AUTOREFRESHMINUTES = 0");
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->btnAutoRefresh->isChecked());
    EXPECT_FALSE(board->AutoRefresh->isActive());
    ui::clearShownMessages();
    board->btnAutoRefresh->trigger(); // released
    board->btnAutoRefresh->trigger(); // pressed again
    EXPECT_EQ(messageTexts(), QStringList{"The Auto Refresh Minutes has not been defined in the profile"});
    EXPECT_FALSE(board->btnAutoRefresh->isChecked());
    EXPECT_FALSE(board->AutoRefresh->isActive());
}

// "Switch Profile" closes the board, keeping its settings, and opens it
// again under the profile chosen anew.
TEST_F(AssignmentBoardTest, SwitchProfileClosesAndAsksAgain)
{
    exec("insert into ASSIGNMENTPROFILE (PROFILENAME, DAYSBACK, DAYSFORWARD) values ('NIGHT', 2, 3)");
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    QPointer<TfrmAssignmentBoard> first(board);
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<service::TfrmSelectProfile *>(modal);
        ASSERT_NE(d, nullptr);
        d->edtProfileName->selectAll();
        QTest::keyClicks(d->edtProfileName, "NIGHT");
        d->btnOK->click();
    });
    board->btnSwitchProfile->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&first] { return service::OpenAssignmentBoard() && service::OpenAssignmentBoard() != first.data(); }, 10000));
    board = service::OpenAssignmentBoard();
    EXPECT_TRUE(board->windowTitle().startsWith("Assignment Board [NIGHT]"));
    EXPECT_EQ(board->mnuDaysForward->value(), 3);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_FALSE(storedSettings("SERVICE").isEmpty());
}

// What scripts reach on the open board: the refresh and the value of a
// column of the bar the menu was opened on.
TEST_F(AssignmentBoardTest, ScriptsRefreshAndReadTheBarUnderTheMenu)
{
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    const qint64 later = addBar(4, kVan, 1, 540, 600, "Added elsewhere", {{"ASSIGNMENTLOCATION", "Wharf Road"}});
    EXPECT_EQ(barOf(board, later), -1);
    core::dmModule()->AssignmentBoardRefresh();
    ASSERT_GE(barOf(board, later), 0);

    EXPECT_TRUE(core::dmModule()->FGetHeaderValueForScript("ASSIGNMENTLOCATION").isEmpty());
    board->FMenuEvent = barOf(board, later);
    EXPECT_EQ(core::dmModule()->FGetHeaderValueForScript("ASSIGNMENTLOCATION"), "Wharf Road");
}

// "Display Actuals" brings the recorded times among the bars; "Order"
// shows the bookings (no activities or ticket actions) on their orders,
// "Employee" and "Asset" disabled there, and "Resource" brings them back.
TEST_F(AssignmentBoardTest, ActualsAndDisplayModesChooseTheBars)
{
    addBar(1, kAlex, 0, 480, 540, "Planned");
    addBar(2, kAlex, 0, 600, 660, "Recorded", {{"ACTUALFLAG", 1}});
    for (const char *type : {"Job", "Activity"})
        exec("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTSUBJECT, ASSIGNMENTTYPE, SOURCEORDERNUMBER, "
             "CUSTOMER, CALENDARRESOURCEID, RESOURCESTARTTIME, RESOURCEFINISHTIME) values (1, :S, :T, 'J1', "
             "'Harbour Marine', -77, cast(current_date as timestamp) + 0.4, cast(current_date as timestamp) + 0.5)",
             {{"S", QStringLiteral("Booking ") + QLatin1String(type)}, {"T", QLatin1String(type)}});
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(barCaptions(board), QStringList{"Planned"});
    board->mnuShowActuals->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(barCaptions(board), QStringList({"Planned", "Recorded"}));

    choose(board, "cmbDisplayMode", "Order");
    EXPECT_TRUE(board->IsOrderMode());
    EXPECT_EQ(barCaptions(board), QStringList{"Booking Job"});
    EXPECT_EQ(shownResources(board), QStringList{"J1 Harbour Marine"});
    EXPECT_EQ(board->Scheduler->events().first().resourceKey.toLongLong(), -77);
    EXPECT_FALSE(board->mnuEmployee->isEnabled());

    choose(board, "cmbDisplayMode", "Resource");
    EXPECT_FALSE(board->IsOrderMode());
    EXPECT_EQ(barCaptions(board), QStringList({"Planned", "Recorded"}));
    EXPECT_EQ(shownResources(board), QStringList({"Alex Field", "Jo Bench", "VAN1"}));
    EXPECT_TRUE(board->mnuEmployee->isEnabled());
}

} // namespace
