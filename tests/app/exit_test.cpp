// The program's exit as a user takes it: logged in, a screen of the
// program open, the main window closed and the exit question answered Yes.
#include "core/coretest.h"

#include "core/frmlogin.h"
#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "core/startup.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class ExitTest : public coretest::CoreTest {};

TEST_F(ExitTest, YesToTheExitQuestionEndsTheProgramWithTheCustomersScreenOpen)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    {
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, :P)"),
                        {{QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("PW1"))}}, &t);
        });
        database.close();
    }
    writeOverride(company);

    enum Step { LoggingIn, Opening, Closing } step = LoggingIn;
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
        if (auto *login = qobject_cast<core::TfrmLogin *>(QApplication::activeModalWidget())) {
            if (step != LoggingIn)
                return;
            login->edtUsername->lineEdit()->clear();
            QTest::keyClicks(login->edtUsername, QStringLiteral("admin"));
            login->edtPassword->clear();
            QTest::keyClicks(login->edtPassword, QStringLiteral("pw1"));
            QTest::mouseClick(login->btnLogin, Qt::LeftButton);
            step = Opening;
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
