// The exit confirmation and the splash.
#include "coretest.h"

#include "core/frmshutdown.h"
#include "core/frmsplash.h"
#include "core/dbroutines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using coretest::CoreTest;

class ShutdownTest : public CoreTest {
protected:
    // Runs ConfirmShutdown; inspect sees the form, then answer presses a button.
    bool confirm(const std::function<void(core::TfrmShutdown &)> &inspect, bool pressYes)
    {
        bool seen = false;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *form = qobject_cast<core::TfrmShutdown *>(QApplication::activeModalWidget());
            if (!form || seen)
                return;
            seen = true;
            inspect(*form);
            (pressYes ? form->btnOK : form->btnCancel)->click();
        });
        driver.start();
        const bool result = core::ConfirmShutdown();
        EXPECT_TRUE(seen);
        return result;
    }
};

TEST_F(ShutdownTest, ThreeWarningsAreListedAndPrinted)
{
    core::TdmModule dm;
    core::setDmModule(&dm);
    int plainHeight = 0;
    EXPECT_TRUE(confirm([&](core::TfrmShutdown &f) { plainHeight = f.height(); }, true));

    core::AddOutputWarning(QStringLiteral("first"));
    core::AddOutputWarning(QStringLiteral("second"));
    core::AddOutputWarning(QStringLiteral("third"));
    QStringList printed;
    coretest::standIns().PrintTextLines = [&](const QStringList &lines) { printed = lines; };

    const QStringList expected{QStringLiteral("Warning: first"), QStringLiteral("Warning: second"),
                               QStringLiteral("Warning: third"), QString(),
                               QStringLiteral("** Press CTRL-P to Print **")};
    const bool answer = confirm(
        [&](core::TfrmShutdown &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Exit Tarvane"));
            EXPECT_EQ(f.lblMsg->text(), QStringLiteral("Are you sure you wish to exit Tarvane"));
            EXPECT_EQ(f.btnOK->text(), QStringLiteral("Yes"));
            EXPECT_TRUE(f.btnOK->isDefault());
            EXPECT_EQ(f.btnCancel->text(), QStringLiteral("No"));
            EXPECT_TRUE(f.gbWarning->isVisible());
            EXPECT_EQ(f.lblWarnings->text(), QStringLiteral("Warnings were generated while running Tarvane"));
            EXPECT_TRUE(f.memWarn->isReadOnly());
            EXPECT_EQ(f.memWarn->toPlainText().split(QLatin1Char('\n')), expected);
            EXPECT_GT(f.height(), plainHeight);
            QTest::keyClick(f.memWarn, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(printed, expected);
            printed.clear();
            QTest::keyClick(f.btnCancel, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(printed, expected);
        },
        false);
    EXPECT_FALSE(answer);
    core::setDmModule(nullptr);
}

TEST_F(ShutdownTest, ServiceModesNameTheService)
{
    core::TdmModule dm;
    core::setDmModule(&dm);
    core::run().WebServiceMode = true;
    confirm([](core::TfrmShutdown &f) {
        EXPECT_EQ(f.lblMsg->text(), QStringLiteral("Shutdown the Tarvane Web Service"));
        EXPECT_FALSE(f.gbWarning->isVisible());
    }, true);
    core::run().WebServiceMode = false;
    core::run().QueueServiceMode = true;
    confirm([](core::TfrmShutdown &f) { EXPECT_EQ(f.lblMsg->text(), QStringLiteral("Shutdown the Tarvane Queue Service")); },
            true);
    core::setDmModule(nullptr);
}

TEST_F(ShutdownTest, CloseAskedByAScriptNeedsNoConfirmation)
{
    core::run().ScriptCloseRequested = true;
    EXPECT_TRUE(core::ConfirmShutdown());
}

TEST_F(ShutdownTest, SplashStaysItsMinimumTime)
{
    core::setSplashMinimumMs(300);
    QElapsedTimer clock;
    clock.start();
    core::ShowSplash();
    QWidget *splash = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSplash"))
            splash = w;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->palette().color(QPalette::Window), QColor(Qt::black));
    core::ShowSplash(); // a second call reuses it
    int splashes = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        splashes += w->objectName() == QLatin1String("frmSplash");
    EXPECT_EQ(splashes, 1);
    core::CloseSplash();
    EXPECT_GE(clock.elapsed(), 290);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("frmSplash"));
}

} // namespace
