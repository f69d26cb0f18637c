// The start-up tasks of the main window, the announcement count on its
// button, the update dialog and the about box.

#include "coretest.h"

#include "core/announcements.h"
#include "core/dbversion.h"
#include "core/frmabout.h"
#include "core/frmmain.h"
#include "core/frmupdates.h"
#include "core/screenregistry.h"
#include "platform/net/httpserver.h"
#include "platform/os/shell.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include <atomic>

namespace {

using coretest::CoreTest;

class StartUpTasksTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        os::setInternetCheck([] { return true; });
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        main.reset();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        os::setInternetCheck({});
        os::setDesktopOpener({});
        CoreTest::TearDown();
    }

    // A company whose only user signs in without the dialog.
    void startAs(const QString &user, int adLevel, const QStringList &statements = {})
    {
        company = testsupport::freshCompanyDatabase();
        execOn(company, QStringList{QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, "
                                                   "ANNOUNCEMENTREADFLAG) values ('%1', %2, '', 1)")
                                        .arg(user)
                                        .arg(adLevel)}
                            + statements);
        createFor(company);
        ASSERT_EQ(core::run().CurrentUserName, user);
        main = std::make_unique<core::TfrmMain>();
    }

    static QString announcement(int n, bool read, const QString &subject = QString())
    {
        return QStringLiteral("insert into ANNOUNCEMENTS (SYSUNIQUEID, ANNOUCEMENTDATE, ANNOUCEMENTSUBJECT, "
                              "ANNOUCEMENTREAD) values (%1, current_date, '%2', %3)")
            .arg(n)
            .arg(subject.isEmpty() ? QStringLiteral("News %1").arg(n) : subject)
            .arg(read ? 1 : 0);
    }

    static void setMaker(const QString &address)
    {
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                             address);
    }

    QString company;
    std::unique_ptr<core::TfrmMain> main;
    QStringList opened;
};

TEST_F(StartUpTasksTest, TheReleaseCheckRunsForAdministratorsOnlyOnceTheWindowShows)
{
    for (const auto &[user, admin] : {std::pair{"CLERK", 0}, std::pair{"ADMIN", 1}}) {
        SCOPED_TRACE(user);
        std::atomic<int> requests{0};
        net::HttpServer server([&](const net::HttpRequest &q, net::HttpResponse &r) {
            if (q.path == core::kUpdatePagePath)
                ++requests;
            r.body = "no release here";
        });
        const int port = server.bindPlain(QStringLiteral("127.0.0.1"), 0);
        server.start();
        setMaker(QStringLiteral("http://127.0.0.1:%1").arg(port));
        startAs(QLatin1String(user), admin);
        // The one user of a company signs in as its administrator; this
        // one is a clerk.
        core::run().IsAdministrator = admin == 1;
        // The check is due today.
        core::ScheduleNextUpdateCheck(0);
        main->show();
        EXPECT_EQ(main->StartUpTimer->interval(), 2000);
        EXPECT_TRUE(main->StartUpTimer->isActive());
        EXPECT_EQ(requests, 0);
        // The tasks end the start-up bar.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->StartUpTimer->isActive(); }, 5000));
        QTest::qWait(200);
        EXPECT_EQ(requests.load(), admin ? 1 : 0);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        main.reset();
        delete core::dmModule();
        core::setDmModule(nullptr);
        server.stop();
    }
}

TEST_F(StartUpTasksTest, TheButtonCountsTheUnreadAnnouncements)
{
    startAs(QStringLiteral("RHONA"), 0,
            {announcement(1, false), announcement(2, false), announcement(3, false), announcement(4, true)});
    EXPECT_EQ(main->btnAnnouncement->text(), QStringLiteral("Tarvane Announcements"));
    main->StartUpTimerTimer();
    EXPECT_EQ(main->btnAnnouncement->text(), QStringLiteral("3 Unread Announcements"));
    EXPECT_TRUE(main->btnAnnouncement->font().bold());

    const struct {
        int count;
        const char *caption;
    } captions[] = {{2, "2 Unread Announcements"}, {1, "1 Unread Announcement"}, {0, "Tarvane Announcements"},
                    {-1, "Tarvane Announcements"}};
    for (const auto &c : captions) {
        core::UpdateAnnouncementButton(c.count);
        EXPECT_EQ(main->btnAnnouncement->text(), QLatin1String(c.caption));
        EXPECT_EQ(main->btnAnnouncement->font().bold(), c.count > 0);
    }
    int count = -1;
    EXPECT_TRUE(core::CountUnreadAnnouncements(count));
    EXPECT_EQ(count, 3);

    // The button opens the announcements.
    main->btnAnnouncement->trigger();
    if (!core::IsOpenRoutineRegistered(QStringLiteral("ShowAnnouncements"))) {
        EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowAnnouncements")), nullptr);
    }
}

TEST_F(StartUpTasksTest, WithoutTheTableThereAreNoneAndNoCompanionSite)
{
    startAs(QStringLiteral("RHONA"), 0, {announcement(1, false, QStringLiteral("Tarvane Halvern Site"))});
    QMenu *help = main->findChild<QMenu *>(QStringLiteral("HelpMenu"));
    ASSERT_NE(help, nullptr);
    QAction *site = main->findChild<QAction *>(QStringLiteral("mnuMobilitySite"));
    ASSERT_NE(site, nullptr);
    main->HelpMenuPopup();
    EXPECT_TRUE(site->isVisible());
    EXPECT_TRUE(core::HasHalvernSiteAnnouncement());


    // An older database, without the table.
    main.reset();
    delete core::dmModule();
    core::setDmModule(nullptr);
    startAs(QStringLiteral("RHONA"), 0, {QStringLiteral("drop table ANNOUNCEMENTS")});
    site = main->findChild<QAction *>(QStringLiteral("mnuMobilitySite"));
    ASSERT_NE(site, nullptr);
    int count = -1;
    EXPECT_FALSE(core::CountUnreadAnnouncements(count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(core::HasHalvernSiteAnnouncement());
    main->HelpMenuPopup();
    EXPECT_FALSE(site->isVisible());
    main->StartUpTimerTimer();
    EXPECT_EQ(main->btnAnnouncement->text(), QStringLiteral("Tarvane Announcements"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(StartUpTasksTest, TheUpdateDialogKeepsTheDaysAndOpensOnlyTheMakersSite)
{
    const struct {
        const char *maker, *text, *address;
    } addresses[] = {
        {"https://maker.example", "Downloads/Tarvane 2027.htm", "https://maker.example/Downloads/Tarvane%202027.htm"},
        {"maker.example", "//evil.example/x", "https://maker.example/evil.example/x"},
        {"https://maker.example", "x?a=1#top", "https://maker.example/x%3Fa%3D1%23top"},
        {"https://maker.example", "@evil.example", "https://maker.example/%40evil.example"},
        {"http://maker.example", "x", ""},
        {"", "x", ""},
    };
    for (const auto &a : addresses) {
        setMaker(QLatin1String(a.maker));
        const QString address = core::UpdatePageAddress(QLatin1String(a.text));
        EXPECT_EQ(address, QLatin1String(a.address)) << address.toStdString();
        if (!address.isEmpty()) {
            EXPECT_EQ(QUrl(address).host(), QStringLiteral("maker.example"));
        }
    }

    core::SetUpdateCheckDays(30);
    {
        core::TfrmUpdates dialog(QStringLiteral("//evil.example/x"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tarvane Update Available"));
        EXPECT_EQ(dialog.sedtDays->value(), 30);
        dialog.show();
        dialog.sedtDays->setFocus();
        dialog.sedtDays->selectAll();
        QTest::keyClicks(dialog.sedtDays, QStringLiteral("-5"));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.sedtDays->value(), 0);
        // No maker's address: refused, nothing opens, the dialog stays.
        setMaker(QString());
        dialog.btnGetUpdate->click();
        EXPECT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(dialog.isVisible());
        setMaker(QStringLiteral("https://maker.example"));
        dialog.sedtDays->selectAll();
        QTest::keyClicks(dialog.sedtDays, QStringLiteral("7"));
        dialog.btnGetUpdate->click();
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://maker.example/evil.example/x")});
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(core::GetUpdateCheckDays(), 7);
    EXPECT_FALSE(core::IsUpdateCheckDue());
}

TEST_F(StartUpTasksTest, TheAboutBoxColoursWhatNeedsAttention)
{
    EXPECT_TRUE(core::IsOpenRoutineRegistered(QStringLiteral("ShowAboutBox")));
    const QDate today(2026, 3, 31);
    const auto red = [](QLabel *l) { return l->styleSheet().contains(QLatin1String("red")); };
    core::TformAbout box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_FALSE(box.btnCheckRelease->isVisible() && !core::run().IsAdministrator);
    core::AboutFacts facts{.Version = QStringLiteral("1.2.3.4"), .DatabaseVersion = core::kProgramDatabaseVersion,
                           .PatchNo = 0, .SweepInterval = 20000, .LastBackupAndRestore = today.addDays(-31), .Today = today};
    box.ShowFacts(facts);
    EXPECT_EQ(box.lblSweep->text(), QStringLiteral("Current Sweep Interval: 20000 [Recommend this is set to Zero]"));
    EXPECT_TRUE(red(box.lblSweep));
    EXPECT_TRUE(box.lblLastBackup->text().endsWith(QStringLiteral(" (31 days)")));
    EXPECT_TRUE(red(box.lblLastBackup));
    EXPECT_TRUE(box.lblMinorUpdate->isHidden());
    EXPECT_EQ(box.lblExeUpdate->text(),
              QStringLiteral("Executable Update No.: %1").arg(core::kProgramDatabaseVersion));
    EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version: 1.2.3.4"));

    facts.SweepInterval = 0;
    facts.LastBackupAndRestore = today.addDays(-30);
    facts.PatchNo = 3;
    box.ShowFacts(facts);
    EXPECT_EQ(box.lblSweep->text(), QStringLiteral("Current Sweep Interval: 0"));
    EXPECT_FALSE(red(box.lblSweep));
    EXPECT_FALSE(red(box.lblLastBackup));
    EXPECT_FALSE(box.lblMinorUpdate->isHidden());
    EXPECT_EQ(box.lblMinorUpdate->text(), QStringLiteral("Database Minor Update: 3"));
}

TEST_F(StartUpTasksTest, TheAboutBoxReadsTheDatabase)
{
    startAs(QStringLiteral("ADMIN"), 1);
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=0")});
    const core::AboutFacts facts = core::GatherAboutFacts();
    EXPECT_GT(facts.SizeMB, 0.0);
    EXPECT_EQ(facts.PatchNo, 0);
    core::TformAbout box;
    box.ShowFacts(facts);
    box.show();
    EXPECT_TRUE(box.btnCheckRelease->isVisible());
    EXPECT_FALSE(box.btnCheckMinor->isVisible());
    box.btnFirebird->click();
    EXPECT_TRUE(box.pnlFirebird->isVisible());
    // An embedded database: no server between.
    EXPECT_EQ(box.edtProtocol->text(), QStringLiteral("Local"));
    EXPECT_FALSE(box.edtClientVersion->text().isEmpty());
    // The client library by its file and version.
    EXPECT_TRUE(box.edtLibraryName->text().startsWith(QLatin1String("libfbclient"))) << box.edtLibraryName->text().toStdString();
    EXPECT_TRUE(box.edtLibraryName->text().contains(box.edtClientVersion->text()));
    EXPECT_EQ(box.edtODS->text().section(QLatin1Char('.'), 0, 0), QStringLiteral("12"));
    QTest::mouseDClick(box.edtProtocol, Qt::LeftButton);
    EXPECT_TRUE(box.btnCheckMinor->isVisible());
    box.btnFirebird->click();
    EXPECT_FALSE(box.pnlFirebird->isVisible());
}

TEST_F(StartUpTasksTest, AFailingTaskLetsTheNextOneRun)
{
    // A database without its alerts procedure: that task fails.
    startAs(QStringLiteral("RHONA"), 0, {QStringLiteral("drop procedure CHECK_ALERTS")});
    QStringList calls;
    coretest::standIns().UpdateFailedBatchesButton = [&] { calls << QStringLiteral("UpdateFailedBatchesButton"); };
    main->StartUpTimerTimer();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QLatin1String("CHECK_ALERTS"))) << messageTexts().first().toStdString();
    // The failed batches came after it.
    EXPECT_EQ(calls, QStringList{QStringLiteral("UpdateFailedBatchesButton")});
}

} // namespace
