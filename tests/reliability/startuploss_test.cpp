// The connection lost in the first moments of a start-up: the program asks
// the lost-connection question; Abort ends the run in order (exit status 1)
// instead of an error nobody catches, and Retry waits for the connection,
// showing "Reconnecting", and the start goes on from the step that met the
// loss.
#include "../core/coretest.h"

#include "core/frmmain.h"
#include "core/frmworking.h"
#include "core/poshost.h"
#include "core/progress.h"
#include "core/startup.h"

#include <QTimer>

namespace {

using coretest::CoreTest;

const QString kLost = QStringLiteral("Connectivity with Database has been lost, Retry?");

// Every other attachment of the company ends, as when its server stops.
void endOtherAttachments(const QString &company)
{
    db::Database admin;
    admin.setDatabaseName(company);
    admin.open();
    db::runInOwnTransaction(admin, [&](db::Transaction &t) {
        db::execSql(admin, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                    {}, &t);
    });
    admin.close();
}

// The point of sale, asked for the user's site while the main window is
// built: the server goes away just then, and the site is read all the same.
class LosingPosHost : public core::PosHost {
public:
    QString company;
    // How many times the server goes away (each time the window is built).
    int losses = 1000;
    bool GetUserPOSSiteName(QString &SiteName) override
    {
        if (losses-- > 0)
            endOtherAttachments(company);
        SiteName = db::selectValue(*core::dmModule()->IBDatabase,
                                   QStringLiteral("select first 1 1 from SYSTEMMASTER"), {},
                                   core::dmModule()->ReadTransaction)
                       .toString();
        return true;
    }
    bool FindPosStation(const QString &, bool &Exists, QString &, QString &) override
    {
        Exists = false;
        return false;
    }
    bool LoadPosStationSettings(const QString &, const QString &) override { return false; }
    bool GetPOSStationFormNames(QStringList &) override { return false; }
    bool IsEndOfDayInProgress(bool &InProgress) override
    {
        InProgress = false;
        return false;
    }
};

class StartupLossTest : public CoreTest {
protected:
    void TearDown() override
    {
        core::installPosHost(nullptr);
        CoreTest::TearDown();
    }
    LosingPosHost pos;
};

TEST_F(StartupLossTest, LostWhileTheMainWindowIsBuiltAsksAndAbortEndsInOrder)
{
    const QString company = singleUserCompany();
    writeOverride(company);
    core::setCipher(coretest::testCipher);
    pos.company = company;
    core::installPosHost(&pos);
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == kLost ? int(ui::mrAbort) : ui::modalResultOf(r.defaultButton);
    });

    const int code = core::RunTarvane({executable()});

    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_TRUE(messageTexts().contains(kLost)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::frmMain(), nullptr);
    EXPECT_EQ(core::dmModule(), nullptr);
}

TEST_F(StartupLossTest, LostWhileTheMainWindowIsBuiltRetryWaitsAndTheStartGoesOn)
{
    const QString company = singleUserCompany();
    writeOverride(company);
    core::setCipher(coretest::testCipher);
    pos.company = company;
    pos.losses = 1;
    core::installPosHost(&pos);
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == kLost ? int(ui::mrRetry) : ui::modalResultOf(r.defaultButton);
    });
    // What the run shows on its way; once the main window is up, the run
    // is told to stop as a signal would.
    bool reconnectingShown = false;
    bool mainShown = false;
    int sessionRows = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (core::WorkingForm() && core::WorkingForm()->isVisible()
            && core::currentWaitMessage() == QLatin1String("Reconnecting"))
            reconnectingShown = true;
        if (!mainShown && core::frmMain() && core::frmMain()->isVisible() && !core::run().StartingUp) {
            mainShown = true;
            sessionRows = db::selectValue(*core::dmModule()->IBDatabase, QStringLiteral("select count(*) from USERLOG"),
                                          {}, core::dmModule()->ReadTransaction)
                              .toInt();
            core::TerminateOnSignal();
        }
    });
    watch.start(10);

    core::RunTarvane({executable()});

    EXPECT_TRUE(reconnectingShown);
    EXPECT_TRUE(mainShown) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messageTexts().count(kLost), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // One session row, on the new connection; the run's end removed it.
    EXPECT_EQ(sessionRows, 1);
    db::Database check;
    check.setDatabaseName(company);
    check.open();
    db::Transaction read(&check, db::TransactionParams::read());
    EXPECT_EQ(db::selectValue(check, QStringLiteral("select count(*) from USERLOG"), {}, &read).toInt(), 0);
    read.commit();
    EXPECT_EQ(core::frmMain(), nullptr);
    EXPECT_EQ(core::dmModule(), nullptr);
}

} // namespace
