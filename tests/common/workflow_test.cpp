// The main window's pages, the desktop views in their quarters and the
// workflow canvas: loading a drawing with its script timers, what a click
// on an object runs, hidden layers, the workflow bar, and the object and
// canvas pop-ups.
#include "platform/ui/uitest.h"
#include "common/desktop/desktoptiles.h"
#include "core/coresettings.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/standins.h"
#include "core/valuelists.h"
#include "platform/ui/flexcanvas.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

class WorkflowTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // From here core::desktopHost() reaches the common desktop object, which the tests also
        // question directly for its canvas, timers and menus.
        core::installDesktopHost(&common::desktop());
        // The same name is set as the current user on the next line and used in the WORKFLOWS
        // rows; the three have to agree for her workflows to be found.
        execOn(company, {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('RHONA', 0, '')")});
        core::run().CurrentUserName = QStringLiteral("RHONA");
        core::run().IsAdministrator = false;
        // acItems and acSuppliers are the two actions that objects of the test drawing refer to.
        core::run().UserGrantedActions = QStringLiteral("acItems,acSuppliers,acMMInventory,acSMInventoryReports");
        // The scripting host keeps the object's value in the drawing.
        coretest::standIns().SetWorkflowObjectInterval = [](int id, const QString &name, const QString &minutes,
                                                            bool save) {
            return common::desktop().SetWorkflowObjectValue(id, name, minutes, save);
        };
        coretest::standIns().RunCustomScript = [this](const QString &name, bool, bool, bool) {
            scripts << name;
            return true;
        };
        coretest::standIns().RunNamedScript = [this](const QString &name, const QString &) { scripts << name; };
    }

    // Windows opened by clicks go first, while the host is still installed. The settings are then
    // put back to their defaults, as they would otherwise carry over into the next test, and the
    // base fixture is taken down last.
    void TearDown() override
    {
        closeItemsScreens();
        core::coreSettings() = core::CoreSettings();
        core::installDesktopHost(nullptr);
        UiTest::TearDown();
    }

    // Builds one object in the drawing's JSON form. All objects measure 40000 by 30000, so origins
    // 60000 apart leave gaps and the centre of one never falls on another. The user data is a list
    // of Name=Value strings, and the text is filled for the "text" kind alone.
    static QJsonObject object(int id, const QString &kind, double x, double y, const QString &layer,
                              const QStringList &userData, int transparency = 0, const QString &hint = QString())
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("kind"), kind},
                {QStringLiteral("x"), x},
                {QStringLiteral("y"), y},
                {QStringLiteral("width"), 40000},
                {QStringLiteral("height"), 30000},
                {QStringLiteral("layer"), layer},
                {QStringLiteral("transparency"), transparency},
                {QStringLiteral("text"), kind == QLatin1String("text") ? QStringLiteral("Old caption") : QString()},
                {QStringLiteral("hint"), hint},
                {QStringLiteral("userData"), QJsonArray::fromStringList(userData)}};
    }

    // The drawing of the checks: five objects and a text object, one on a
    // hidden layer.
    QString writeWorkflow(const QString &name) const
    {
        // The three script lines are packed into one comma text so that they fit in a single user
        // data entry.
        const QString stored = core::BuildCommaText({QStringLiteral("begin"), QStringLiteral("  Refresh;"), QStringLiteral("end.")});
        // The objects differ in what they refer to: 10 has an action, 11 an action on the hidden
        // layer, 12 a named script with interval -1, 13 a stored script with interval 2, 14 both
        // an action and a script without an interval, and 15 nothing.
        QJsonArray objects{
            object(10, QStringLiteral("rectangle"), 0, 0, QStringLiteral("Main"), {QStringLiteral("Action=acItems")}, 40,
                   QStringLiteral("Open the items")),
            object(11, QStringLiteral("rectangle"), 60000, 0, QStringLiteral("Hidden"), {QStringLiteral("Action=acSuppliers")},
                   0, QStringLiteral("Suppliers")),
            object(12, QStringLiteral("ellipse"), 120000, 0, QStringLiteral("Main"),
                   {QStringLiteral("Script=Nightly"), QStringLiteral("ScriptInterval=-1")}),
            object(13, QStringLiteral("rectangle"), 180000, 0, QStringLiteral("Main"),
                   {QStringLiteral("StoredScript=") + stored, QStringLiteral("ScriptInterval=2")}),
            object(14, QStringLiteral("rectangle"), 0, 60000, QStringLiteral("Main"),
                   {QStringLiteral("Action=acItems"), QStringLiteral("Script=Nightly")}),
            object(15, QStringLiteral("text"), 60000, 60000, QStringLiteral("Main"), {}),
        };
        // The default scheme stands second, behind an empty one, so a loader that simply took the
        // first scheme would show no objects.
        const QJsonObject root{
            {QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
            {QStringLiteral("version"), 1},
            {QStringLiteral("layers"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}, {QStringLiteral("visible"), true}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("Hidden")}, {QStringLiteral("visible"), false}}}},
            {QStringLiteral("schemes"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Other")}, {QStringLiteral("objects"), QJsonArray{}}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("Default")},
                                    {QStringLiteral("default"), true},
                                    {QStringLiteral("objects"), objects}}}}};
        // Written under the program directory, the folder that {AppPath} stands for in the
        // workflow rows; the full path is returned for comparison.
        writeFile(name, QJsonDocument(root).toJson());
        return programDir + QLatin1Char('/') + name;
    }

    // The caption and file go into the SQL text as they are, so neither may contain a quote. The
    // first arg call fills both strings together, and the second then fills the number into %3,
    // the lowest marker left.
    void addWorkflowRow(const QString &caption, const QString &file, int sequence)
    {
        execOn(company, {QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, WORKFLOWSEQUENCE) "
                                        "values ('RHONA', '%1', '%2', %3)")
                             .arg(caption, file)
                             .arg(sequence)});
    }

    // The main window as after a log-in with the workflow enabled, on the
    // workflow page: the log-in sets the pages up, then the window shows.
    void showWorkflow(core::TfrmMain &main)
    {
        // The settings have to be made before SetDesktopTabs, which turns them into visible pages.
        // Switching the tiles off lets the workflow page be the one that opens.
        core::coreSettings().EnableWorkflow = true;
        core::coreSettings().TurnOffTiles = true;
        // A fixed size, because the tests aim their clicks at viewport points mapped from the
        // drawing.
        main.resize(1000, 760);
        core::desktopHost().SetDesktopTabs();
        // The buttons made, the first workflow loads.
        core::desktopHost().GenerateWorkflowButtons();
        main.show();
        // Lets the pending show and layout events run, so that points mapped afterwards match what
        // is on the screen.
        QApplication::processEvents();
    }

    static ui::TFlexCanvas *flex() { return common::desktop().Flex(); }

    // The centre of an object on the widget.
    static QPoint at(int id)
    {
        // The id must belong to the loaded drawing, since the pointer is used unchecked. Object
        // 10, at the origin, gives the scene point (20000, 15000).
        ui::FlexObject *o = flex()->objectById(id);
        return flex()->mapFromScene(o->geometry.center());
    }

    // The event goes to the viewport, because a graphics view receives its mouse input there and
    // not on the outer widget.
    static void click(int id, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(flex()->viewport(), button, {}, at(id));
        QApplication::processEvents();
    }

    // Counts windows by title and visibility, so a hidden leftover does not distort the number.
    static int itemsScreens()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Items"))
                ++n;
        return n;
    }

    // Deletes the windows at once, so the next count starts from zero. The list of top-level
    // widgets is a copy, and deleting inside the loop does not disturb it.
    static void closeItemsScreens()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QLatin1String("Items") || w->windowTitle() == QLatin1String("Suppliers"))
                delete w;
    }

    // Clicks the place where the entry is drawn instead of triggering the action, so the menu must
    // really be open. A failed ASSERT leaves this helper but not the calling test.
    static void clickMenuEntry(QMenu *menu, const char *name)
    {
        QAction *entry = menu->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QApplication::processEvents();
    }

    // Names of the scripts run, in order. Tests clear it just before the step they want to
    // observe.
    QStringList scripts;
};

// --- pages

TEST_F(WorkflowTest, ThePagesFollowTheUsersSettings)
{
    core::TfrmMain main;
    // Shown before the cases run, because isVisible is false for any child of a window that is not
    // on the screen.
    main.show();
    struct Case {
        bool turnOffTiles, desktopViews, workflow;
        QStringList pages;
        const char *opening;
        bool tabBar;
    };
    // The opening page is Tiles when it is present, otherwise Workflow, otherwise Desktop. The tab
    // bar appears once there are at least two pages.
    const Case cases[] = {
        {false, false, false, {"Tiles"}, "Tiles", false},
        {true, true, true, {"Desktop", "Workflow"}, "Workflow", true},
        {true, true, false, {"Desktop"}, "Desktop", false},
        {false, true, true, {"Desktop", "Workflow", "Tiles"}, "Tiles", true},
    };
    for (const Case &c : cases) {
        core::coreSettings().TurnOffTiles = c.turnOffTiles;
        core::coreSettings().EnableDesktopViews = c.desktopViews;
        core::coreSettings().EnableWorkflow = c.workflow;
        // Whatever the start-on-workflow choice holds.
        core::coreSettings().StartOnWorkflow = !c.workflow;
        core::desktopHost().SetDesktopTabs();
        QStringList pages;
        // Pages that are switched off stay in the tab widget with their tab hidden, so the count
        // alone would include them.
        for (int i = 0; i < main.pcDesktop->count(); ++i)
            if (main.pcDesktop->isTabVisible(i))
                pages << main.pcDesktop->tabText(i);
        const std::string label = pages.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(pages, c.pages) << label;
        EXPECT_EQ(main.pcDesktop->tabText(main.pcDesktop->currentIndex()), QLatin1String(c.opening)) << label;
        EXPECT_EQ(main.pcDesktop->tabBar()->isVisible(), c.tabBar) << label;
        // The quick-launch bar shows exactly when the current page is not Tiles.
        EXPECT_EQ(main.QuickLaunchBar->isVisible(), main.pcDesktop->currentWidget() != main.tsTiles) << label;
    }
    // The quick-launch bar comes back away from "Tiles".
    main.pcDesktop->setCurrentWidget(main.tsDesktop);
    EXPECT_TRUE(main.QuickLaunchBar->isVisible());
    main.pcDesktop->setCurrentWidget(main.tsTiles);
    EXPECT_FALSE(main.QuickLaunchBar->isVisible());
    main.FormClose();
}

// --- desktop views

TEST_F(WorkflowTest, DesktopViewsFillTheirQuartersAndRefreshOnTheirTimers)
{
    // Three kinds of view are set up: a chart in quarter 1, a script in quarter 2, and in quarter
    // 3 a pivot that refreshes every 3 minutes. The settings are in the user's row before the
    // views are started, as they are read from there.
    execOn(company, {QStringLiteral("update USERMASTER set VIEWTYPE_1='Chart', DESKTOPVIEW_1='Sales by Month', "
                                    "VIEWTYPE_2='Script', DESKTOPVIEW_2='Nightly', VIEWTYPE_3='Pivot', "
                                    "DESKTOPVIEW_3='Margins', AUTOREFRESH_3=1, REFRESHINTERVAL_3=3 where USERNAME='RHONA'")});
    core::coreSettings().EnableDesktopViews = true;
    core::coreSettings().TurnOffTiles = true;
    core::TfrmMain main;
    main.resize(1001, 801);
    main.show();
    core::desktopHost().SetDesktopTabs();
    ASSERT_EQ(main.pcDesktop->currentWidget(), main.tsDesktop);
    // Records the output name, its kind and the quarter counted from 0, with -1 for an output that
    // was not asked to run in the desktop.
    QList<std::tuple<QString, int, int>> asked;
    // The analysis viewer builds its view into the panel it is given.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        asked.append({a.OutputName, a.OutputType, a.RunInDesktop ? a.DesktopIndex : -1});
        // The panels are named from 1 and the index counts from 0, so index 2 builds into
        // pnlView_3.
        auto *panel = main.findChild<QWidget *>(QStringLiteral("pnlView_%1").arg(a.DesktopIndex + 1));
        ASSERT_NE(panel, nullptr);
        new QLabel(a.OutputName, panel);
    };
    QList<int> refreshed;
    coretest::standIns().RefreshAnalysisData = [&](int panel) { refreshed << panel; };

    main.DesktopViews->start();
    // The views load from a timer, hence the wait. Two requests arrive for three settings, because
    // the script view asks for no output.
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 5000);
    EXPECT_EQ(asked, (QList<std::tuple<QString, int, int>>{{QStringLiteral("Sales by Month"), 2, 0},
                                                             {QStringLiteral("Margins"), 3, 2}}));
    // The start timer fires once per start and does not repeat.
    EXPECT_FALSE(main.DesktopViews->isActive());
    QWidget *pnlMain = main.findChild<QWidget *>(QStringLiteral("pnlMain"));
    QWidget *view1 = main.findChild<QWidget *>(QStringLiteral("pnlView_1"));
    QWidget *view2 = main.findChild<QWidget *>(QStringLiteral("pnlView_2"));
    QWidget *view3 = main.findChild<QWidget *>(QStringLiteral("pnlView_3"));
    ASSERT_TRUE(pnlMain && view1 && view2 && view3);
    // The expected quarters are taken from the panel's actual size and halved with integer
    // division, so an odd size loses its last pixel.
    const int w = pnlMain->width(), h = pnlMain->height();
    EXPECT_EQ(view1->geometry(), QRect(0, 0, w / 2, h / 2));
    EXPECT_EQ(view3->geometry(), QRect(0, h / 2, w / 2, h / 2));
    EXPECT_TRUE(view1->isVisible());
    // A script has nothing to display, so its quarter stays hidden.
    EXPECT_FALSE(view2->isVisible());
    EXPECT_TRUE(view3->isVisible());
    // 3 minutes are 3 × 60000 = 180000 milliseconds. View 1 has no automatic refresh, and its
    // timer stays off.
    EXPECT_EQ(main.RefreshView3->interval(), 180000);
    EXPECT_TRUE(main.RefreshView3->isActive());
    EXPECT_FALSE(main.RefreshView1->isActive());
    // A panel's view follows the panel's size.
    QApplication::processEvents();
    QWidget *chart = view1->findChild<QLabel *>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->geometry(), view1->rect());
    EXPECT_TRUE(common::HasSingleControl(view1));
    EXPECT_FALSE(common::HasSingleControl(view2));

    // A resized window places the views again.
    main.resize(801, 601);
    QApplication::processEvents();
    // The panel's size is read again here, as the values taken before the resize no longer apply.
    EXPECT_EQ(view3->geometry(), QRect(0, pnlMain->height() / 2, pnlMain->width() / 2, pnlMain->height() / 2));
    EXPECT_EQ(chart->geometry(), view1->rect());

    // Closing stops the timers and empties the panels.
    core::desktopHost().CloseDesktopViews();
    EXPECT_FALSE(main.RefreshView3->isActive());
    EXPECT_FALSE(view1->isVisible());
    // The label has been deleted along with the view, so the chart pointer must not be used from
    // here on.
    EXPECT_EQ(view1->findChild<QLabel *>(), nullptr);
    // The three-minute interval did not elapse during the test, so no refresh may have been asked
    // for.
    EXPECT_TRUE(refreshed.isEmpty());

    // With only view 1 it fills the page.
    execOn(company, {QStringLiteral("update USERMASTER set VIEWTYPE_3=null where USERNAME='RHONA'")});
    // Cleared so that the wait below counts the requests of the second start alone.
    asked.clear();
    main.DesktopViews->start();
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 5000);
    QApplication::processEvents();
    EXPECT_EQ(view1->geometry(), pnlMain->rect());
    coretest::standIns().RunOutputByName = {};
    main.FormClose();
}

TEST(DesktopViewKinds, EachKindItsOutputKind)
{
    // The kind is matched without regard to letter case; an unknown or empty one gives -1.
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QStringLiteral("Analysis")), 1);
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QStringLiteral("chart")), 2);
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QStringLiteral("PIVOT")), 3);
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QStringLiteral("Script")), 9);
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QStringLiteral("Report")), -1);
    EXPECT_EQ(common::DesktopViewTypeToOutputKind(QString()), -1);
}

// --- the workflow

TEST_F(WorkflowTest, LoadingRunsTheLoadScriptsAndMakesTheTimers)
{
    // The placeholder is followed directly by the file name, yet the loaded path is expected with
    // a slash between them, so replacing {AppPath} has to supply the separator.
    addWorkflowRow(QStringLiteral("Daily"), QStringLiteral("{AppPath}daily.dat"), 10);
    writeWorkflow(QStringLiteral("daily.dat"));
    core::TfrmMain main;
    showWorkflow(main);
    common::TDesktop &d = common::desktop();
    ASSERT_NE(flex(), nullptr);
    EXPECT_TRUE(flex()->isVisible());
    EXPECT_EQ(d.CurrentWorkflowFile(), programDir + QStringLiteral("/daily.dat"));
    // One workflow: no bar.
    EXPECT_EQ(main.WFBar->actions().size(), 1);
    EXPECT_FALSE(main.WFBar->isVisible());

    // Object 12 runs its named script. Object 13 has no name for its stored script, so the run is
    // reported under the object's id. Object 14 also names Nightly but has no interval, and
    // nothing runs for it on loading.
    EXPECT_EQ(scripts, (QStringList{QStringLiteral("Nightly"), QStringLiteral("Workflow Object:13")}));
    // A timer is made for a positive interval: 2 minutes give 120000 milliseconds for object 13,
    // while the -1 of object 12 means a run on loading and no timer.
    ASSERT_EQ(d.ScriptTimers().size(), 1);
    EXPECT_EQ(d.ScriptTimerOf(13)->interval(), 120000);
    EXPECT_TRUE(d.ScriptTimerOf(13)->isActive());
    QTest::qWait(50);
    EXPECT_EQ(scripts.size(), 2) << "nothing runs between loads";

    // Reloading runs the load script once more.
    scripts.clear();
    // An empty file name loads the current workflow again.
    core::desktopHost().LoadWorkflow(QString());
    EXPECT_EQ(scripts, (QStringList{QStringLiteral("Nightly"), QStringLiteral("Workflow Object:13")}));
    main.FormClose();
}

TEST_F(WorkflowTest, ClickingObjectsRunsTheirFirstReferenceAndHiddenOnesAreInert)
{
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/daily.dat"), 10);
    writeWorkflow(QStringLiteral("daily.dat"));
    // Switched on before the click, since the check below reads the row that the click writes.
    core::coreSettings().ActivateScreenLogging = true;
    core::TfrmMain main;
    showWorkflow(main);
    scripts.clear();

    click(10);
    EXPECT_EQ(itemsScreens(), 1);
    EXPECT_EQ(common::desktop().WorkflowClickedID(), 10);
    // The list aggregate joins all matching rows with a bar, so a second logged row would show up
    // in the compared text.
    EXPECT_EQ(committed(QStringLiteral("select list(SCREENNAME || ';' || SCREENCATEGORY, '|') from SCREENLOGGING "
                                       "where SCREENCATEGORY='WF'"))
                  .toString(),
              QStringLiteral("Workflow Object: 10;WF"));
    // Closed so that the next click is again expected to leave exactly one window.
    closeItemsScreens();

    // Both an action and a script: only the action.
    click(14);
    EXPECT_EQ(itemsScreens(), 1);
    // The action comes first in the object's user data and wins; the script named after it must
    // not start as well.
    EXPECT_TRUE(scripts.isEmpty());
    closeItemsScreens();

    // The hidden object: nothing runs, no hand, no hint.
    QTest::mouseMove(flex()->viewport(), at(11));
    QApplication::processEvents();
    // The object is still in the document, which is how its centre can be worked out, but looking
    // it up by position has to skip the hidden layer.
    EXPECT_EQ(flex()->objectAt(at(11)), nullptr);
    EXPECT_NE(flex()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    click(11);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QLatin1String("Suppliers"));
    // The last clicked object is still 14, so a click on a hidden object does not count as one.
    EXPECT_EQ(common::desktop().WorkflowClickedID(), 14);

    // Over a transparent object: the hand, and it shows opaque until the
    // mouse leaves it.
    QTest::mouseMove(flex()->viewport(), at(10));
    QApplication::processEvents();
    EXPECT_EQ(flex()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(flex()->objectById(10)->transparency, 0);
    ASSERT_EQ(flex()->hovered().size(), 1);
    // The canvas remembers the id with its own transparency, 40, and puts that value back when the
    // mouse leaves.
    EXPECT_EQ(flex()->hovered().first(), (QPair<ui::FlexId, int>{10, 40}));
    // The objects end at 220000 across and 90000 down, so this point lies on empty canvas.
    QTest::mouseMove(flex()->viewport(), flex()->mapFromScene(QPointF(300000, 230000)));
    QApplication::processEvents();
    EXPECT_EQ(flex()->objectById(10)->transparency, 40);
    EXPECT_TRUE(flex()->hovered().isEmpty());
    main.FormClose();
}

TEST_F(WorkflowTest, TwoWorkflowsGiveABarOfTwoButtons)
{
    writeWorkflow(QStringLiteral("daily.dat"));
    writeWorkflow(QStringLiteral("weekly.dat"));
    // Weekly is inserted first but has the higher sequence number, so buttons reading Daily,
    // Weekly prove that the sequence decides the order.
    addWorkflowRow(QStringLiteral("Weekly"), programDir + QStringLiteral("/weekly.dat"), 20);
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/daily.dat"), 10);
    core::TfrmMain main;
    showWorkflow(main);
    QStringList buttons;
    for (QAction *a : main.WFBar->actions())
        buttons << a->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Daily"), QStringLiteral("Weekly")}));
    EXPECT_TRUE(main.WFBar->isVisible());
    // The first button's workflow is loaded without a click.
    EXPECT_EQ(common::desktop().CurrentWorkflowFile(), programDir + QStringLiteral("/daily.dat"));
    // An action has no area of its own to click; widgetForAction gives the tool button that the
    // bar made for it.
    QTest::mouseClick(main.WFBar->widgetForAction(main.WFBar->actions().at(1)), Qt::LeftButton);
    EXPECT_EQ(common::desktop().CurrentWorkflowFile(), programDir + QStringLiteral("/weekly.dat"));
    // Away from the workflow page the bar goes.
    main.pcDesktop->setCurrentWidget(main.tsDesktop);
    EXPECT_FALSE(main.WFBar->isVisible());
    main.FormClose();
}

TEST_F(WorkflowTest, TheOlderSingleFileBecomesTheFirstWorkflow)
{
    QStringList added;
    // The user has no workflow row here, so the older setting is asked for. It still holds the
    // placeholder, which is expected to be passed on unreplaced.
    coretest::standIns().GetUserWorkflowFiles = [] { return QStringLiteral("{AppPath}old.dat"); };
    // Adds a row as well as recording the call, because the bar is then built from that row.
    coretest::standIns().AddFirstWorkflow = [&](const QString &file) {
        added << file;
        addWorkflowRow(QStringLiteral("WorkFlow 1"), file, 10);
    };
    core::TfrmMain main;
    showWorkflow(main);
    // Exactly one entry: the conversion is made a single time during start-up.
    EXPECT_EQ(added, QStringList{QStringLiteral("{AppPath}old.dat")});
    EXPECT_EQ(main.WFBar->actions().size(), 1);
    // The file does not exist: the canvas stays hidden, silently.
    EXPECT_FALSE(flex()->isVisible());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    main.FormClose();
}

TEST_F(WorkflowTest, AFileThatIsNotAWorkflowIsRefusedByName)
{
    writeFile(QStringLiteral("other.dat"), "\x01\x02 a drawing of another program");
    // The format name is right but the version is 3, where the drawings of the other tests carry
    // version 1. This must be told apart from a file of a foreign format.
    QJsonObject later{{QStringLiteral("format"), QStringLiteral("tarvane-workflow")}, {QStringLiteral("version"), 3}};
    writeFile(QStringLiteral("later.dat"), QJsonDocument(later).toJson());
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/other.dat"), 10);
    core::TfrmMain main;
    showWorkflow(main);
    EXPECT_FALSE(flex()->isVisible());
    // One failed load gives one message, with the full path in it so that the user can find the
    // file.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              QStringLiteral("The file %1/other.dat is not a Tarvane workflow file").arg(programDir));
    // The refused file leaves an empty document behind, with no half-read objects.
    EXPECT_TRUE(flex()->document().allObjects().isEmpty());

    // Cleared so that the next count covers the second file alone.
    ui::clearShownMessages();
    core::desktopHost().LoadWorkflow(programDir + QStringLiteral("/later.dat"));
    EXPECT_FALSE(flex()->isVisible());
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_TRUE(ui::shownMessages().first().text.contains(programDir + QStringLiteral("/later.dat")));
    EXPECT_TRUE(ui::shownMessages().first().text.contains(QStringLiteral("version 3")));
    main.FormClose();
}

// --- the pop-ups

TEST_F(WorkflowTest, TheObjectPopupSetsIntervalsStoresScriptsAndAssignsFunctions)
{
    // The script's text is what "Store Script" later copies into object 12. The output and its
    // entry in SECREP are there for the report picked from the inventory reports menu near the
    // end.
    execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                    "values ('Nightly', 'begin\n  Export;\nend.', 'Standard', 'RHONA')"),
                     QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL, INCLUDEMAIN) "
                                    "values ('Stock Valuation', 'Inventory', 0, 'Company', 1)"),
                     QStringLiteral("update USERMASTER set SECREP='\"Stock Valuation[0]\"' where USERNAME='RHONA'")});
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/daily.dat"), 10);
    const QString file = writeWorkflow(QStringLiteral("daily.dat"));
    core::TfrmMain main;
    showWorkflow(main);
    common::TDesktop &d = common::desktop();
    QMenu *popup = d.pumnuWFObject();
    ASSERT_NE(popup, nullptr);

    // Object 13's interval to 0: its timer stops without a reload.
    scripts.clear();
    click(13, Qt::RightButton);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->findChild<QAction *>(QStringLiteral("mnuObjectID"))->text(), QStringLiteral("Object ID = 13"));
    // Object 13 already carries its script's text, so there is nothing left to store and the entry
    // is hidden.
    EXPECT_FALSE(popup->findChild<QAction *>(QStringLiteral("mnuStoreScript"))->isVisible());
    QSpinBox *spin = d.mnuWFIntervalSpin();
    EXPECT_EQ(spin->value(), 2);
    // With the old value selected, the typed 0 replaces the 2 instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("0"));
    // Fetched before the menu closes, because hiding the menu is what applies the new interval.
    // The same pointer is expected afterwards, which shows that the timer was stopped and not
    // replaced, as a reload would have done.
    QTimer *timer = d.ScriptTimerOf(13);
    popup->hide();
    QTRY_VERIFY(!timer->isActive());
    EXPECT_EQ(d.ScriptTimerOf(13), timer);
    EXPECT_TRUE(scripts.isEmpty()) << "no reload";
    {
        ui::FlexDocument saved;
        // Read back from the disk with a separate document, which proves that the change was saved
        // and not just made on the canvas.
        QString error;
        ASSERT_TRUE(saved.load(file, error)) << error.toStdString();
        EXPECT_EQ(saved.objectById(13)->value(QStringLiteral("ScriptInterval")), QStringLiteral("0"));
    }

    // "Store Script" keeps the stored script's own text in the object.
    click(12, Qt::RightButton);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->findChild<QAction *>(QStringLiteral("mnuStoreScript"))->isVisible());
    clickMenuEntry(popup, "mnuStoreScript");
    // The stored text takes the place of both former entries, the script name and the interval.
    // The script's line breaks become separate items of the comma text, with the indent of the
    // second line kept.
    EXPECT_EQ(flex()->objectById(12)->userData,
              QStringList{QStringLiteral("StoredScript=") + core::BuildCommaText({QStringLiteral("begin"),
                                                                                   QStringLiteral("  Export;"),
                                                                                   QStringLiteral("end.")})});
    QTest::qWait(350);
    click(12, Qt::RightButton);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->findChild<QAction *>(QStringLiteral("mnuStoreScript"))->isVisible());
    popup->hide();

    // "Assign Function" on the text object, then a report from the menu.
    click(15, Qt::RightButton);
    clickMenuEntry(popup, "mnuWFAssignFunction");
    // The mode stays on after the click and waits for a choice from the main window's menus, which
    // the message line announces.
    EXPECT_TRUE(main.WorkflowAssignMode);
    EXPECT_EQ(main.mnuInfoMessage->text(),
              QStringLiteral("Workflow Assign Function Mode: Please click the menu option you wish to assign"));
    QMenu *reports = main.findMenu(QStringLiteral("mnuInventoryReports"));
    ASSERT_NE(reports, nullptr);
    ui::clearShownMessages();
    // Set before the report is chosen. Yes makes the caption follow the report's name; it replaces
    // "Old caption" below.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    // The menu has to be open, since the position of its entries and the click on one depend on
    // it.
    reports->popup(QPoint(10, 10));
    QApplication::processEvents();
    // The entry is looked for by its text, because it comes from the OUTPUTMASTER row and has no
    // fixed object name to search for.
    QAction *valuation = nullptr;
    for (QAction *a : reports->actions())
        if (a->text() == QLatin1String("Stock Valuation"))
            valuation = a;
    ASSERT_NE(valuation, nullptr);
    QTest::mouseClick(reports, Qt::LeftButton, {}, reports->actionGeometry(valuation).center());
    reports->hide();
    EXPECT_EQ(flex()->objectById(15)->userData, QStringList{QStringLiteral("Report=Stock Valuation")});
    EXPECT_EQ(flex()->objectById(15)->text, QStringLiteral("Stock Valuation"));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Would you like to update caption to Stock Valuation?"));
    // The mode may end a little after the menu click, so the test waits for it instead of checking
    // at once.
    QTRY_VERIFY(!main.WorkflowAssignMode);
    EXPECT_FALSE(popup->findChild<QAction *>(QStringLiteral("mnuWFAssignFunction"))->isChecked());
    {
        ui::FlexDocument saved;
        QString error;
        // Both the reference and the new caption were changed on the canvas; loading the file
        // again shows that the caption was also written.
        ASSERT_TRUE(saved.load(file, error));
        EXPECT_EQ(saved.objectById(15)->text, QStringLiteral("Stock Valuation"));
    }
    main.FormClose();
}

TEST_F(WorkflowTest, MoveModeSavesTheDrawingWhenItEnds)
{
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/daily.dat"), 10);
    const QString file = writeWorkflow(QStringLiteral("daily.dat"));
    core::TfrmMain main;
    showWorkflow(main);
    QMenu *canvas = common::desktop().pumnuFlex();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->findChild<QAction *>(QStringLiteral("mnuWFEdit"))->isVisible());
    // A right click on empty canvas opens the canvas menu; on an object it would open the object
    // menu.
    QTest::mouseClick(flex()->viewport(), Qt::RightButton, {}, flex()->mapFromScene(QPointF(300000, 230000)));
    ASSERT_TRUE(canvas->isVisible());
    clickMenuEntry(canvas, "mnuWFMove");
    EXPECT_TRUE(flex()->moveMode());
    EXPECT_EQ(main.mnuInfoMessage->text(),
              QStringLiteral("Workflow Move / Re-Size Mode: Please click Move / Re-Size again when you are done"));
    // Nothing runs while moving.
    click(10);
    // Object 10 opens the items in normal use, so no window here means that clicks are held back
    // while moving.
    EXPECT_EQ(itemsScreens(), 0);
    // Moves the graphics item directly in place of a mouse drag. The object's geometry has to be
    // brought into line with the item before the file is written.
    flex()->objectById(10)->item->setPos(20000, 20000);
    QTest::mouseClick(flex()->viewport(), Qt::RightButton, {}, flex()->mapFromScene(QPointF(300000, 230000)));
    ASSERT_TRUE(canvas->isVisible());
    // The same entry ends the mode, and ending it is what saves the drawing.
    clickMenuEntry(canvas, "mnuWFMove");
    EXPECT_FALSE(flex()->moveMode());
    EXPECT_FALSE(main.mnuInfoMessageItem->isVisible());
    ui::FlexDocument saved;
    QString error;
    ASSERT_TRUE(saved.load(file, error));
    // The object started at the origin, so this position can come from the move alone.
    EXPECT_EQ(saved.objectById(10)->geometry.topLeft(), QPointF(20000, 20000));
    main.FormClose();
}

TEST_F(WorkflowTest, LoadFromFileAndLinksToOtherWorkflows)
{
    addWorkflowRow(QStringLiteral("Daily"), programDir + QStringLiteral("/daily.dat"), 10);
    writeWorkflow(QStringLiteral("daily.dat"));
    // Both files hold the same drawing, so object 14 sits at the same place whichever workflow is
    // loaded.
    const QString weekly = writeWorkflow(QStringLiteral("weekly.dat"));
    QStringList stored;
    // Records the file that is to be stored for the user, without changing any workflow row.
    coretest::standIns().SetUserWorkflowFile = [&](const QString &file) { stored << file; };
    core::TfrmMain main;
    showWorkflow(main);
    common::TDesktop &d = common::desktop();

    // An object linked to another workflow: clicking it loads that one.
    click(14, Qt::RightButton);
    {
        // The block keeps the prepared answer alive for this one dialog. It also collects the
        // filters that the dialog was opened with.
        coretest::FileDialogAnswer answer(weekly);
        clickMenuEntry(d.pumnuWFObject(), "mnuWFLinkTo");
        EXPECT_EQ(answer.filters, QStringList{QStringLiteral("Tarvane Workflow File (*.dat)")});
    }
    // The link replaces the object's action and script entries, so the next click can no longer
    // open the items window.
    EXPECT_EQ(flex()->objectById(14)->userData, QStringList{QStringLiteral("Workflow=") + weekly});
    QTest::qWait(350);
    click(14);
    EXPECT_EQ(d.CurrentWorkflowFile(), weekly);
    EXPECT_EQ(itemsScreens(), 0);

    // "Link to default Workflow" leads back to her first workflow.
    click(14, Qt::RightButton);
    clickMenuEntry(d.pumnuWFObject(), "mnuWFLinkToDefault");
    // This is object 14 of the weekly drawing, which is now loaded. A marker is stored instead of
    // a path, and the click below resolves it to the workflow with the lowest sequence, daily.dat.
    EXPECT_EQ(flex()->objectById(14)->userData, QStringList{QStringLiteral("Workflow=[DEFAULT]")});
    QTest::qWait(350);
    click(14);
    EXPECT_EQ(d.CurrentWorkflowFile(), programDir + QStringLiteral("/daily.dat"));

    // "Load from file" makes the chosen file every workflow row's.
    QTest::mouseClick(flex()->viewport(), Qt::RightButton, {}, flex()->mapFromScene(QPointF(300000, 230000)));
    {
        coretest::FileDialogAnswer answer(weekly);
        clickMenuEntry(d.pumnuFlex(), "mnuLoadWorkflow");
        EXPECT_EQ(answer.filters, QStringList{QStringLiteral("Tarvane Workflow File (*.dat)")});
    }
    // The chosen file is stored once with its full path, and the canvas loads it right away
    // without a new log-in.
    EXPECT_EQ(stored, QStringList{weekly});
    EXPECT_EQ(d.CurrentWorkflowFile(), weekly);
    EXPECT_TRUE(flex()->isVisible());
    main.FormClose();
}

} // namespace
