// The log-in with the program's desktop in place: the user's tiles are on
// the main window afterwards, and nothing says the desktop is missing.
#include "core/logintest.h"

#include "common/desktop/desktoptiles.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "platform/ui/tilecontrol.h"

#include "platform/ui/flexcanvas.h"

#include <QFile>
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

} // namespace
