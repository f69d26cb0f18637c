// The log-in with the program's desktop in place: the user's tiles are on
// the main window afterwards, and nothing says the desktop is missing.
#include "core/logintest.h"

#include "common/desktop/desktoptiles.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "platform/ui/tilecontrol.h"

#include "platform/ui/flexcanvas.h"

#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

using namespace logintest;

TEST_F(LoginTest, TheLogInShowsTheUsersTiles)
{
    core::installDesktopHost(&common::desktop());
    connectTo(companyWith({{QStringLiteral("ADMIN"), QStringLiteral("SECRET"), {{QStringLiteral("ADLEVEL"), 1}}},
                           {QStringLiteral("BOB"), QStringLiteral("HUNTER2"), {{QStringLiteral("ADLEVEL"), 0}}}}));
    core::TfrmMain main;
    main.show();
    DialogDriver driver([&](core::TfrmLogin &f) {
        type(f.edtUsername, QStringLiteral("bob"));
        type(f.edtPassword, QStringLiteral("hunter2"));
        pressOK(f);
    });
    EXPECT_TRUE(core::LoginUser(QString(), QString()));
    for (const QString &text : messageTexts())
        EXPECT_FALSE(text.contains(QLatin1String("not available yet"))) << text.toStdString();
    EXPECT_EQ(main.pcDesktop->currentWidget(), main.tsTiles);
    auto *tiles = main.tsTiles->findChild<ui::TTileControl *>(QStringLiteral("tcDesktop"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->items().size(), 5);
    main.FormClose();
    core::installDesktopHost(nullptr);
}

// The single workflow file of an older set-up becomes her first workflow
// row through the scripting subsystem, and the log-in opens on it.
TEST_F(LoginTest, TheLogInMakesTheOlderWorkflowFileHerFirstWorkflow)
{
    core::installDesktopHost(&common::desktop());
    {
        QFile f(programDir + QStringLiteral("/mine.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"format":"tarvane-workflow","version":1,"layers":[],"schemes":[{"name":"Default","default":true,)"
                R"("objects":[{"id":1,"kind":"rectangle","x":0,"y":0,"width":10000,"height":10000,)"
                R"("userData":["Action=acItems"]}]}]})");
    }
    const QString company =
        companyWith({{QStringLiteral("ADMIN"), QStringLiteral("SECRET"), {{QStringLiteral("ADLEVEL"), 1}}},
                     {QStringLiteral("BOB"), QStringLiteral("HUNTER2"),
                      {{QStringLiteral("ADLEVEL"), 0},
                       {QStringLiteral("ENABLEWORKFLOW"), 1},
                       {QStringLiteral("TURNOFFTILES"), 1},
                       {QStringLiteral("WORKFLOWFILENAME"), QStringLiteral("{AppPath}mine.dat")}}}});
    connectTo(company);
    core::TfrmMain main;
    main.show();
    DialogDriver driver([&](core::TfrmLogin &f) {
        type(f.edtUsername, QStringLiteral("bob"));
        type(f.edtPassword, QStringLiteral("hunter2"));
        pressOK(f);
    });
    EXPECT_TRUE(core::LoginUser(QString(), QString()));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(WORKFLOWCAPTION || ';' || WORKFLOWFILENAME || ';' || "
                                                "WORKFLOWSEQUENCE) from WORKFLOWS where USERNAME='BOB'"))
                  .toString(),
              QStringLiteral("WorkFlow 1;{AppPath}mine.dat;10"));
    EXPECT_EQ(main.pcDesktop->currentWidget(), main.tsWorkflow);
    EXPECT_EQ(main.WFBar->actions().size(), 1);
    EXPECT_FALSE(main.WFBar->isVisible());
    ASSERT_NE(common::desktop().Flex(), nullptr);
    EXPECT_TRUE(common::desktop().Flex()->isVisible());
    EXPECT_EQ(common::desktop().Flex()->document().allObjects().size(), 1);
    main.FormClose();
    core::installDesktopHost(nullptr);
}

// The pages and bars as the user sees them after each kind of log-in, for
// the cases of the user's three settings.
struct PagesCase {
    const char *name;
    int turnOffTiles, desktopViews, workflow;
    QStringList tabs;     // the pages offered
    bool tabBar;          // the tabs themselves shown
    const char *opening;  // the page shown first
};

const PagesCase kPagesCases[] = {
    {"tiles only", 0, 0, 0, {"Tiles"}, false, "Tiles"},
    {"all three", 0, 1, 1, {"Tiles", "Desktop", "Workflow"}, true, "Tiles"},
    {"tiles and views", 0, 1, 0, {"Tiles", "Desktop"}, true, "Tiles"},
    {"views and workflow", 1, 1, 1, {"Desktop", "Workflow"}, true, "Workflow"},
    {"views only", 1, 1, 0, {"Desktop"}, false, "Desktop"},
    {"workflow only", 1, 0, 1, {"Workflow"}, false, "Workflow"},
};

QVariantMap pageSettings(const PagesCase &c)
{
    return {{QStringLiteral("TURNOFFTILES"), c.turnOffTiles},
            {QStringLiteral("ENABLEDESKTOPVIEWS"), c.desktopViews},
            {QStringLiteral("ENABLEWORKFLOW"), c.workflow}};
}

QStringList offeredTabs(core::TfrmMain &main)
{
    QStringList tabs;
    for (int i = 0; i < main.pcDesktop->count(); ++i)
        if (main.pcDesktop->isTabVisible(i))
            tabs << main.pcDesktop->tabText(i);
    return tabs;
}

// Every offered page turned to through the tab bar (or, without one, the
// only page): "Quick Launch" everywhere but on "Tiles".
void expectPages(core::TfrmMain &main, const PagesCase &c)
{
    QCoreApplication::processEvents();
    QTabWidget *pc = main.pcDesktop;
    QStringList offered = offeredTabs(main);
    QStringList expected = c.tabs;
    offered.sort();
    expected.sort();
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(pc->tabBar()->isVisible(), c.tabBar);
    EXPECT_EQ(pc->tabText(pc->currentIndex()), QLatin1String(c.opening));
    EXPECT_EQ(main.QuickLaunchBar->isVisible(), pc->currentWidget() != main.tsTiles);
    EXPECT_FALSE(main.WFBar->isVisible());
    if (!c.tabBar)
        return;
    for (int i = 0; i < pc->count(); ++i) {
        if (!pc->isTabVisible(i))
            continue;
        QTest::mouseClick(pc->tabBar(), Qt::LeftButton, {}, pc->tabBar()->tabRect(i).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(pc->currentIndex(), i);
        EXPECT_EQ(main.QuickLaunchBar->isVisible(), pc->widget(i) != main.tsTiles) << pc->tabText(i).toStdString();
    }
}

// As the program starts: the main window made, the log-in dialog, then the
// window shown; then a switch to another user in the shown window.
TEST_F(LoginTest, ThePagesFollowTheUserAfterTheDialogAndASwitch)
{
    core::installDesktopHost(&common::desktop());
    for (const PagesCase &c : kPagesCases) {
        SCOPED_TRACE(c.name);
        // The other user has the settings of the next case.
        const PagesCase &other = kPagesCases[(&c - kPagesCases + 1) % std::size(kPagesCases)];
        connectTo(companyWith({{QStringLiteral("BOB"), QStringLiteral("HUNTER2"), pageSettings(c)},
                               {QStringLiteral("SUE"), QStringLiteral("TIGER"), pageSettings(other)}}));
        {
            core::TfrmMain main;
            {
                DialogDriver driver([](core::TfrmLogin &f) { logIn(f, QStringLiteral("bob"), QStringLiteral("hunter2")); });
                ASSERT_TRUE(core::LoginUser(QString(), QString()));
            }
            main.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
            expectPages(main, c);
            {
                SCOPED_TRACE(other.name);
                DialogDriver driver([](core::TfrmLogin &f) { logIn(f, QStringLiteral("sue"), QStringLiteral("tiger")); });
                ASSERT_TRUE(core::LoginUser(QString(), QString()));
                expectPages(main, other);
            }
            for (const QString &text : messageTexts())
                EXPECT_FALSE(text.contains(QLatin1String("not available yet"))) << text.toStdString();
            main.FormClose();
        }
        delete core::dmModule();
        core::setDmModule(nullptr);
    }
    core::installDesktopHost(nullptr);
}

// The lone user without a password is signed in by the connection, before
// any main window exists: the window sets her pages up once it is shown.
TEST_F(LoginTest, ThePagesOfTheAutomaticLogInAreSetWhenTheWindowShows)
{
    core::installDesktopHost(&common::desktop());
    for (const PagesCase &c : kPagesCases) {
        SCOPED_TRACE(c.name);
        const QString company = companyWith({{QStringLiteral("RHONA"), QString(), pageSettings(c)}});
        connectTo(company);
        ASSERT_EQ(core::run().CurrentUserName, QStringLiteral("RHONA"));
        {
            core::TfrmMain main;
            main.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
            expectPages(main, c);
            if (!c.turnOffTiles) {
                auto *tiles = main.tsTiles->findChild<ui::TTileControl *>(QStringLiteral("tcDesktop"));
                ASSERT_NE(tiles, nullptr);
                EXPECT_TRUE(tiles->isVisible());
            }
            main.FormClose();
        }
        delete core::dmModule();
        core::setDmModule(nullptr);
    }
    core::installDesktopHost(nullptr);
}

} // namespace
