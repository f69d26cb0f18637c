// A server that takes the connection and never answers: opening gives up
// after the connect time-out, and the start-up shows the connection failure
// with the reason instead of waiting minutes with nothing on screen.
#include "../core/coretest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTcpServer>

namespace {

using coretest::CoreTest;

class ConnectTimeoutTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The kernel completes the connection; nobody ever reads or writes.
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
        silent.pauseAccepting();
    }
    QString silentServerPath() const
    {
        return QStringLiteral("127.0.0.1/%1:/data/company.fdb").arg(silent.serverPort());
    }
    QTcpServer silent;
};

TEST_F(ConnectTimeoutTest, OpeningGivesUpAfterTheTimeOut)
{
    EXPECT_EQ(db::Database::kDefaultConnectTimeoutSeconds, 15);
    db::Database database;
    database.setDatabaseName(silentServerPath());
    database.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x")});
    database.connectTimeoutSeconds = 2;
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(database.open(), db::DbError);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(ConnectTimeoutTest, TheStartUpShowsTheConnectionFailureWithTheReason)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ConnectTimeout"), 2);
    writeOverride(silentServerPath());
    // While it waits, the splash tells what the start-up is doing.
    QString splashText;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSplash") && w->isVisible())
                if (auto *bar = w->findChild<QProgressBar *>())
                    splashText = bar->format();
        return ui::modalResultOf(r.defaultButton);
    });
    QElapsedTimer clock;
    clock.start();
    const int code = core::RunTarvane({executable()});
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    const QString shown = ui::shownMessages().last().text;
    ASSERT_TRUE(shown.startsWith(coretest::kConnectionFailure)) << shown.toStdString();
    EXPECT_FALSE(shown.mid(coretest::kConnectionFailure.size()).trimmed().isEmpty());
    EXPECT_EQ(splashText, QStringLiteral("Connecting to ") + silentServerPath() + QStringLiteral("..."));
}

} // namespace
