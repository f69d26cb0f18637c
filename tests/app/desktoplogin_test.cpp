// The log-in with the program's desktop in place: the user's tiles are on
// the main window afterwards, and nothing says the desktop is missing.
#include "core/logintest.h"

#include "common/desktop/desktoptiles.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "platform/ui/tilecontrol.h"

#include <QTabWidget>
#include <QTest>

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

} // namespace
