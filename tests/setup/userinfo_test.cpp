// Active connections: the rows of the copies that answered, which of them
// may be asked to end and by whom, and the database's own check of that.
#include "setuptest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "core/sessions.h"
#include "platform/db/dataset.h"
#include "setup/frmuserinfo.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class UserInfoTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, REMOVEUSERS) values ('CLERK', 0, 0)"));
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, REMOVEUSERS) values ('SUPER', 0, 1)"));
        // This run's row, matched with its attachment as the screen does.
        core::LogUserSession(QStringLiteral("ADMIN"), true);
        core::AddUserConnection();
        own = core::GetCurrentConnectionID();
        core::UpdateUserConnection(own, QStringLiteral("/opt/tarvane/tarvane"));
        // Another copy (the test's own attachment), answered, and a third
        // that registered but was never matched.
        exec(QStringLiteral("insert into USERCONNECTIONS (USERNAME, COMPUTERNAME) values ('JO', 'far')"));
        other = committed(QStringLiteral("select max(CONNECTIONID) from USERCONNECTIONS where USERNAME='JO'")).toLongLong();
        exec(QStringLiteral("execute procedure UPDATE_EACHUSERCONNECTION(:ID, '/opt/tarvane/tarvane')"),
             {{QStringLiteral("ID"), other}});
    }
    void TearDown() override
    {
        core::RemoveUserSession(QStringLiteral("ADMIN"));
        SetupTest::TearDown();
    }

    // Runs fn on the open screen, with its list on the row of the connection.
    void withScreen(std::function<void(setup::TfrmUserInfo *)> fn)
    {
        whenModal([fn](QWidget *modal) {
            auto *f = qobject_cast<setup::TfrmUserInfo *>(modal);
            ASSERT_NE(f, nullptr);
            fn(f);
            if (f->isVisible())
                f->close();
        });
        core::CallOpenRoutine(QStringLiteral("ShowUserInfo"));
    }
    static void onRow(setup::TfrmUserInfo *f, qint64 connection)
    {
        ASSERT_TRUE(f->qryConnections_->locate(QStringLiteral("CONNECTIONID"), connection));
        QCoreApplication::processEvents();
    }
    qint64 own = 0;
    qint64 other = 0;
};

TEST_F(UserInfoTest, OnlyAnsweredOthersMayBeRemovedAndOnlyByTheEntitled)
{
    const qint64 testConnection =
        committed(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
    ASSERT_EQ(testConnection, other);

    withScreen([&](setup::TfrmUserInfo *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Active Connections"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^There are currently \\d+ active user connections$"))
                        .match(f->lblConnections->text())
                        .hasMatch())
            << f->lblConnections->text().toStdString();
        EXPECT_EQ(f->qryConnections_->recordCount(), 2);
        onRow(f, own);
        ASSERT_TRUE(f->btnRemove->isEnabled());
        EXPECT_EQ(f->qryConnections_->fieldByName(QStringLiteral("SESSIONTYPE")).asString(), QStringLiteral("Tarvane User"));
        QTest::mouseClick(f->btnRemove, Qt::LeftButton);
        EXPECT_EQ(messageTexts(), QStringList{setup::kRemoveYourself});
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(committed(QStringLiteral("select sum(REMOVEUSER) from USERCONNECTIONS")).toInt(), 0);

    // Without the right: refused, and the screen closes.
    signIn(QStringLiteral("CLERK"), false);
    ui::clearShownMessages();
    bool closed = false;
    withScreen([&](setup::TfrmUserInfo *f) {
        onRow(f, other);
        QTest::mouseClick(f->btnRemove, Qt::LeftButton);
        QCoreApplication::processEvents();
        closed = !f->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(messageTexts(), QStringList{setup::kRemoveNotAllowed});
    EXPECT_EQ(committed(QStringLiteral("select sum(REMOVEUSER) from USERCONNECTIONS")).toInt(), 0);

    // The administrator, after the question: the row is marked at once and
    // the copies are told; closing ends the wait.
    signIn(QStringLiteral("ADMIN"), true);
    ui::clearShownMessages();
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    withScreen([&](setup::TfrmUserInfo *f) {
        onRow(f, other);
        QTest::mouseClick(f->btnRemove, Qt::LeftButton);
        EXPECT_TRUE(f->tmrRemove->isActive());
        EXPECT_EQ(f->tmrRemove->interval(), 2000);
        EXPECT_EQ(committed(QStringLiteral("select REMOVEUSER from USERCONNECTIONS where CONNECTIONID=:C"),
                            {{QStringLiteral("C"), other}})
                      .toInt(),
                  1);
    });
    EXPECT_EQ(messageTexts(), QStringList{setup::kRemoveQuestion});
}

// A registration never matched with an attachment cannot be removed; the
// next details run starts from an empty table, and a copy that does not
// answer in time is gone from the list.
TEST_F(UserInfoTest, UnansweredRowsStayDisabledAndVanishOnTheNextRun)
{
    exec(QStringLiteral("insert into USERCONNECTIONS (USERNAME, COMPUTERNAME) values ('LATE', 'slow')"));
    withScreen([&](setup::TfrmUserInfo *f) {
        ASSERT_TRUE(f->qryConnections_->locate(QStringLiteral("USERNAME"), QStringLiteral("LATE")));
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->btnRemove->isEnabled());
        QTest::mouseClick(f->btnGetDetails, Qt::LeftButton);
        EXPECT_FALSE(f->btnGetDetails->isEnabled());
        EXPECT_TRUE(f->tmrGetUsers->isActive());
        EXPECT_EQ(f->tmrGetUsers->interval(), 3000);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from USERCONNECTIONS where USERNAME<>'ADMIN'")).toInt(), 0);
        // The screen answers meanwhile, and the pause ends on its own.
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->btnGetDetails->isEnabled(); }, 8000));
        EXPECT_FALSE(f->qryConnections_->locate(QStringLiteral("USERNAME"), QStringLiteral("LATE")));
    });
}

// The database refuses the mark to a connection whose signed-in user may
// not remove users, whatever client sends it.
TEST_F(UserInfoTest, TheDatabaseRefusesTheMarkWithoutTheRight)
{
    const QString mark = QStringLiteral("update USERCONNECTIONS set REMOVEUSER=1 where CONNECTIONID=:C");
    for (const auto &[user, allowed] : {std::pair{"CLERK", false}, std::pair{"", false}, std::pair{"SUPER", true}}) {
        exec(QStringLiteral("delete from USERLOG where CONNECTIONID=CURRENT_CONNECTION"));
        if (*user)
            exec(QStringLiteral("insert into USERLOG (USERNAME) values (:U)"), {{QStringLiteral("U"), QLatin1String(user)}});
        bool refused = false;
        QString text;
        try {
            exec(mark, {{QStringLiteral("C"), own}});
        } catch (const std::exception &e) {
            refused = true;
            text = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(refused, !allowed) << user;
        if (refused) {
            EXPECT_TRUE(text.contains(setup::kRemoveNotAllowed)) << text.toStdString();
        }
        EXPECT_EQ(committed(QStringLiteral("select REMOVEUSER from USERCONNECTIONS where CONNECTIONID=:C"),
                            {{QStringLiteral("C"), own}})
                      .toInt(),
                  allowed ? 1 : 0)
            << user;
    }
    exec(QStringLiteral("delete from USERLOG where CONNECTIONID=CURRENT_CONNECTION"));
}

} // namespace
