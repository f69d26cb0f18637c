// The connection lost in the first moments of a start-up: the program asks
// the lost-connection question, and Abort ends the run in order instead of
// an error nobody catches.
#include "../core/coretest.h"

#include "core/frmmain.h"
#include "core/poshost.h"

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
    bool GetUserPOSSiteName(QString &SiteName) override
    {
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

} // namespace
