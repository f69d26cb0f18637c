// The program's exit as a user takes it: started, a screen of the
// program open, the main window closed and the exit question answered Yes.
#include "core/coretest.h"

#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "core/startup.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ExitTest : public coretest::CoreTest {};

TEST_F(ExitTest, YesToTheExitQuestionEndsTheProgramWithTheCustomersScreenOpen)
{
    core::setCipher(coretest::testCipher);
    // A lone user without a password: logged in without the dialog.
    const QString company = singleUserCompany();
    writeOverride(company);

    enum Step { Opening, Closing } step = Opening;
    QPointer<QWidget> customers;
    bool asked = false;
    QElapsedTimer sinceYes;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto *shutdown = qobject_cast<core::TfrmShutdown *>(QApplication::activeModalWidget())) {
            asked = true;
            if (!sinceYes.isValid())
                sinceYes.start();
            shutdown->btnOK->click();
            return;
        }
        core::TfrmMain *main = core::frmMain();
        if (!main || !main->isVisible() || step != Opening)
            return;
        // Sales > Customers, as the menu runs it.
        core::dmModule()->MainActions->find(QStringLiteral("acCustomers"))->execute();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmCustomerMaster") && w->isVisible())
                customers = w;
        if (!customers)
            return;
        step = Closing;
        QTimer::singleShot(0, main, [main] { main->close(); });
    });
    driver.start();
    // A program that does not end is ended here, so that the case fails
    // rather than hangs.
    QTimer guard;
    guard.setSingleShot(true);
    bool endedByGuard = false;
    QObject::connect(&guard, &QTimer::timeout, [&endedByGuard] {
        endedByGuard = true;
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(1); });
    });
    guard.start(20000);
    const int code = core::RunTarvane({executable()});
    const qint64 ended = sinceYes.isValid() ? sinceYes.elapsed() : -1;
    driver.stop();
    guard.stop();

    EXPECT_FALSE(endedByGuard) << "the program did not end";
    EXPECT_EQ(step, Closing);
    EXPECT_TRUE(asked);
    EXPECT_EQ(code, 0);
    EXPECT_GE(ended, 0);
    EXPECT_LT(ended, 3000);
    EXPECT_TRUE(!customers || !customers->isVisible());
}

} // namespace
