// The company database against the program, tried as a user starts it: the
// version warnings and the upgrade choices, inactive triggers, the daily
// patch check, patch files, and the release check against a loopback HTTPS
// page with the update schedule of "updcheck.dat".
#include "coretest.h"

#include "core/dbversion.h"
#include "platform/settings/settings.h"
#include "platform/db/dataset.h"
#include "platform/net/httpserver.h"
#include "platform/os/shell.h"
#include "support/makerkey.h"
#include "support/testcertificates.h"

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>

namespace {

using coretest::CoreTest;

// The tests compare the whole list of shown messages with these texts, so a changed word or space
// in the program's message fails them, and so does a second message.
const QString kOlderWithoutUpdater = QStringLiteral(
    "The database you are attempting to run is older than the version required for this program, and the ability to "
    "update it is not installed, please run the latest Tarvane Update to correct this. You may receive errors if you "
    "continue to use this database without updating it");
const QString kOlderWithOldScript = QStringLiteral(
    "The database you are attempting to run is older than the version required for this program, and the update "
    "script available is too old, please run the latest Tarvane Update to correct this. You may receive errors if "
    "you continue to use this database without updating it");
const QString kNewer = QStringLiteral(
    "The database you are attempting to run is newer than the version required for this program. You may receive "
    "errors if you continue to use this database without updating the Tarvane application");

// Runs the step on the upgrade dialog once it is shown; notes that it was.
void onUpgradeDialog(std::function<void(core::TfrmDBUpgradeOptions *)> step, bool *shown)
{
    // The dialog is modal and blocks whoever opens it, so the step has to be queued beforehand and
    // then runs from the dialog's own event loop. The flag behind the pointer must live until the
    // step has run.
    QTimer::singleShot(10, [step, shown] {
        auto *d = qobject_cast<core::TfrmDBUpgradeOptions *>(QApplication::activeModalWidget());
        // The cast gives null while no modal widget is up or another one is. In both cases the
        // function queues itself again and looks 10 ms later.
        if (!d || !d->isVisible()) {
            onUpgradeDialog(step, shown);
            return;
        }
        *shown = true;
        step(d);
    });
}

// Starts a data module on a company database of a chosen version and lets each test decide what
// the internet check answers.
class DatabaseVersionTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The company's settings load after the checks and need the cipher.
        core::setCipher(coretest::testCipher);
        // The lambda reads the member at each call, so a test can go online halfway through by
        // setting the flag.
        os::setInternetCheck([this] { return online; });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and is kept outside it, so it is emptied before
        // the fixture goes away.
        os::setInternetCheck({});
        CoreTest::TearDown();
    }

    // A company at that version, started as the program starts.
    core::TdmModule *startAt(int version)
    {
        // The name is kept in the member so that later SQL and reads reach the same database. A
        // test that starts again first deletes the previous module and clears the global pointer.
        company = testsupport::freshCompanyDatabase();
        // The version has to be in place before the module is created, because the checks run
        // during creation.
        execOn(company, {QStringLiteral("update DATABASEINFO set DBVERSION=%1").arg(version)});
        return createFor(company);
    }

    // Off at the start of each test, so the start itself finds no internet. Tests that need it
    // turn it on after startAt.
    bool online = false;
    QString company;
};

// Four states follow each other in one program directory: no updater, an updater without script, a
// script with an old last marker, a current script. The files stay from step to step, so the order
// matters.
TEST_F(DatabaseVersionTest, AnOlderDatabaseWarnsOrOffersTheUpgradeAndTheRunGoesOn)
{
    // Without the update program: the warning, and the run goes on.
    core::TdmModule *dm = startAt(240);
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::TerminationRequested());
    EXPECT_EQ(messageTexts(), QStringList{kOlderWithoutUpdater});
    // It is a warning and not an error, which fits a run that stays connected and is not asked to
    // end.
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Warning);
    EXPECT_EQ(core::GetDatabaseVersion(), 240);
    EXPECT_TRUE(core::IsDatabaseOlderThanProgram());
    EXPECT_FALSE(core::IsDatabaseNewerThanProgram());
    delete dm;
    core::setDmModule(nullptr);

    // The program without its script counts as not installed; a script
    // whose last marker is too old is named as such.
    writeFile(core::kDatabaseUpdaterName, "#!/bin/sh\n");
    // Shown messages pile up over several starts. Without clearing them the comparison with a
    // one-entry list would also see the text of the start before.
    ui::clearShownMessages();
    dm = startAt(240);
    EXPECT_EQ(messageTexts(), QStringList{kOlderWithoutUpdater});
    delete dm;
    core::setDmModule(nullptr);
    // The program's own version stands first and 239 last. A reader that took the first or the
    // highest marker would call this script current, so the expected message shows that the last
    // one counts.
    writeFile(core::kDatabaseUpdateScript, QStringLiteral("/* {DBVERSION_%1} */\nselect 1 from rdb$database;\n/* {DBVERSION_239} */\n")
                  .arg(core::kProgramDatabaseVersion)
                  .toUtf8());
    ui::clearShownMessages();
    dm = startAt(240);
    EXPECT_EQ(messageTexts(), QStringList{kOlderWithOldScript});
    delete dm;
    core::setDmModule(nullptr);

    // A current script (the last marker wins): the choices, and "Take no
    // action" carries on without a word.
    writeFile(core::kDatabaseUpdateScript, QStringLiteral("/* {DBVERSION_239} */\nselect 1 from rdb$database;\n/* {DBVERSION_%1} */\n")
                  .arg(core::kProgramDatabaseVersion)
                  .toUtf8());
    // Both answers must be yes for the choices to be offered. Checking them here tells a wrong
    // file set-up apart from a dialog that fails to come.
    EXPECT_TRUE(core::IsDatabaseUpdaterInstalled());
    EXPECT_TRUE(core::IsUpdateScriptCurrent());
    ui::clearShownMessages();
    bool shown = false;
    QString caption, label;
    bool upgradeFirst = false;
    // This must be queued before startAt, which does not return until the dialog is closed. The
    // texts are copied out inside the step and compared afterwards, when the dialog is no longer
    // needed.
    onUpgradeDialog(
        [&](core::TfrmDBUpgradeOptions *d) {
            caption = d->windowTitle();
            label = d->lblMessage->text();
            upgradeFirst = d->rbUpgrade->isChecked();
            // A radio button takes clicks only on its circle and text, not on the blank rest of
            // the widget. Eight pixels in at half height lands on the circle, however wide the
            // button is laid out.
            QTest::mouseClick(d->rbContinue, Qt::LeftButton, {}, QPoint(8, d->rbContinue->height() / 2));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        },
        &shown);
    dm = startAt(240);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("Database Upgrade Required"));
    EXPECT_EQ(label, QStringLiteral("The database is older then the version of Tarvane, please select an option"));
    // The upgrade is the choice selected beforehand. The next test depends on that, since it
    // clicks OK and nothing else.
    EXPECT_TRUE(upgradeFirst);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(core::TerminationRequested());
    EXPECT_TRUE(core::run().DatabaseConnected);
}

TEST_F(DatabaseVersionTest, ChoosingTheUpgradeStartsTheUpdaterWithTheDatabaseAndStopsTheRun)
{
    // The update program writes down the arguments it was given.
    const QString marker = programDir + QStringLiteral("/updater-args");
    // The quoted "$@" keeps an argument with spaces together, and each argument is appended as a
    // line of its own. The lines in the file therefore show how many arguments came and where they
    // were divided.
    writeFile(core::kDatabaseUpdaterName,
              QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n").arg(marker).toUtf8());
    // A script without the execute permission could not be started as a program. The test before
    // this one needs no such step, because there the updater is never chosen.
    QFile::setPermissions(programDir + QLatin1Char('/') + core::kDatabaseUpdaterName,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A bare marker without comment signs around it is enough for the script to count as current.
    writeFile(core::kDatabaseUpdateScript, QStringLiteral("{DBVERSION_%1}\n").arg(core::kProgramDatabaseVersion).toUtf8());
    bool shown = false;
    onUpgradeDialog([](core::TfrmDBUpgradeOptions *d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); }, &shown);
    startAt(241);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(core::TerminationRequested());
    // A file that does not exist yet reads as an empty string, so the comparison below simply
    // tries again.
    auto written = [&] {
        QFile f(marker);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // The database name arrives as the one argument, whole.
    QTRY_COMPARE_WITH_TIMEOUT(written(), company + QLatin1Char('\n'), 5000);
}

TEST_F(DatabaseVersionTest, ANewerDatabaseAndOneWithoutVersionInfo)
{
    // Eight above the program's version stands for a database that a later program has upgraded.
    core::TdmModule *dm = startAt(core::kProgramDatabaseVersion + 8);
    EXPECT_EQ(messageTexts(), QStringList{kNewer});
    EXPECT_TRUE(core::IsDatabaseNewerThanProgram());
    // No patch number is written here, yet the answer is yes for this newer version. At the
    // program's own version the patch number decides, as the daily check test shows with 58 and
    // 59.
    EXPECT_TRUE(core::IsDatabaseAtLeastPatch59());
    delete dm;
    core::setDmModule(nullptr);

    // The current version: nothing is said.
    ui::clearShownMessages();
    // The border between the two warnings: an equal version is neither older nor newer.
    dm = startAt(core::kProgramDatabaseVersion);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    delete dm;
    core::setDmModule(nullptr);

    // startAt is of no use here, since it writes a version into the very table that has to be
    // missing.
    company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("drop table DATABASEINFO")});
    ui::clearShownMessages();
    dm = createFor(company);
    // A version that cannot be read counts as 0, which is below the program's, so the database
    // gets the same warning as an old one.
    EXPECT_EQ(core::GetDatabaseVersion(), 0);
    EXPECT_EQ(messageTexts(), QStringList{kOlderWithoutUpdater});
    // Without the table there is no patch either.
    core::LoadPatchInfo();
    EXPECT_EQ(core::patchInfo().PatchNo, 0);
    // The date falls back to today, not to an empty date.
    EXPECT_EQ(core::patchInfo().PatchDate, QDate::currentDate());
}

TEST_F(DatabaseVersionTest, InactiveTriggersAreNamedAfterTheWarning)
{
    company = testsupport::freshCompanyDatabase();
    // The trigger has an empty body, as only its inactive state matters. The version stays as the
    // copy has it, and the single expected message shows that it draws no version warning.
    execOn(company, {QStringLiteral("create trigger TVNT_RULE for DATABASEINFO inactive before update as begin end")});
    createFor(company);
    // The list is joined and compared as plain text, so a failure prints the full message. The
    // trigger's name follows on a new line after the sentence.
    EXPECT_EQ(messageTexts().join(QLatin1Char('|')).toStdString(),
              QStringLiteral("WARNING - The following Tarvane Database triggers (rules) where found to be "
                             "turned off, this could cause integrity issues \u2013 please contact your "
                             "Tarvane Consultant to remedy this.\nTVNT_RULE")
                  .toStdString());
}

TEST_F(DatabaseVersionTest, TheAutomaticPatchCheckRunsOnceADayPerDatabase)
{
    startAt(core::kProgramDatabaseVersion);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // Yesterday's date makes the check due, and 58 is one below the patch number asked about. Both
    // are written after the start, so the check has to read them from the database again.
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=58, PATCHDATE='%1'").arg(yesterday.toString(Qt::ISODate))});
    online = true;
    core::CheckForPatches(false);
    // The check itself writes today's date, and this stamp is what holds back the next one.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select PATCHDATE from DATABASEINFO")).toDate(), QDate::currentDate());
    EXPECT_EQ(core::patchInfo().PatchNo, 58);
    EXPECT_FALSE(core::IsDatabaseAtLeastPatch59());
    // No update site set: the daily check says nothing of it.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Another log-in today: nothing is checked (a date set apart shows it).
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=59")});
    core::CheckForPatches(false);
    EXPECT_EQ(core::patchInfo().PatchNo, 59);
    EXPECT_TRUE(core::IsDatabaseAtLeastPatch59());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select PATCHDATE from DATABASEINFO")).toDate(), QDate::currentDate());

    // A check the user asks for says why nothing could be fetched.
    core::CheckForPatches(true);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The address of the update site is not set")});
}

TEST_F(DatabaseVersionTest, TheDailyRunsRunOnTheDaysFirstLogInOnlyAndAFailureStopsNothing)
{
    startAt(core::kProgramDatabaseVersion);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // Yesterday's stamp makes the next call count as the first log-in of the day.
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHDATE='%1'").arg(yesterday.toString(Qt::ISODate))});
    QStringList ran;
    // The run notes itself before it throws, so the list shows both that it was started and that
    // its exception did not keep the next one from running.
    core::RegisterDailyLoginRun(QStringLiteral("TestFailing"), [&ran] {
        ran << QStringLiteral("failing");
        throw std::runtime_error("no table");
    });
    core::RegisterDailyLoginRun(QStringLiteral("TestStatuses"), [&ran] { ran << QStringLiteral("statuses"); });
    // The registered runs outlive the test and refer to its local list. Registering an empty
    // function under the same name takes them out, and the guard does so even when the test ends
    // early.
    const auto unregister = qScopeGuard([] {
        core::RegisterDailyLoginRun(QStringLiteral("TestFailing"), {});
        core::RegisterDailyLoginRun(QStringLiteral("TestStatuses"), {});
    });
    // The internet check answers no throughout this test, so neither the daily runs nor the stamp
    // for the day depend on being online.
    EXPECT_NO_THROW(core::CheckForPatches(false));
    EXPECT_EQ(ran, QStringList({QStringLiteral("failing"), QStringLiteral("statuses")}));
    // The day's second log-in runs none of them.
    core::CheckForPatches(false);
    EXPECT_EQ(ran.size(), 2);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(DatabaseVersionTest, TwoLogInsOnANewDayBothGoOnWhenTheirDailyStampsMeet)
{
    startAt(core::kProgramDatabaseVersion);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHDATE='%1'").arg(yesterday.toString(Qt::ISODate))});
    // Another workstation is stamping the day and has not committed yet.
    db::Database &other = testsupport::sharedAttachment(company);
    // The uncommitted update keeps the row locked, so a second update of DATABASEINFO meets a
    // conflict as long as this transaction is open.
    db::Transaction stamping(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("update DATABASEINFO set PATCHDATE=current_date"), {}, &stamping);

    // The call comes while the other side still holds the row. It must return without an exception
    // or a message, as the day is being stamped anyway.
    EXPECT_NO_THROW(core::CheckForPatches(false));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Committed only after the check has returned, otherwise the two stamps would never meet.
    stamping.commit();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select PATCHDATE from DATABASEINFO")).toDate(), QDate::currentDate());
}

TEST_F(DatabaseVersionTest, OnlyTheMakersEncipheredPatchesRun)
{
    startAt(core::kProgramDatabaseVersion);
    QStringList runs;
    coretest::standIns().RunCustomScript = [&](const QString &file, bool isFile, bool library, bool hotFix) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        runs << QFileInfo(file).fileName() + QLatin1Char('|') + QString::fromUtf8(f.readAll())
                    + QStringLiteral("|%1%2%3").arg(isFile).arg(library).arg(hotFix);
        return true;
    };
    // Readable script text is turned away as a fix file, with a message different from the one a
    // failed signature gives below.
    QBuffer plain;
    plain.setData("begin\n  ShowMessage('x');\nend.\n");
    EXPECT_FALSE(core::RunPatchScript(plain));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited")});
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
    EXPECT_TRUE(runs.isEmpty());

    // The maker's patch runs as the command file "Patch", its bytes as they
    // came; only with the signature of its name, number and bytes.
    const testsupport::MakerKey maker;
    // These bytes get past the test that stopped the plain text and reach the signature check, as
    // the other refusal message shows.
    const QByteArray bytes("A1B2C3\nD4E5F6\n");
    // Name, number and bytes are signed together. The second case below reuses this very signature
    // with number 8 instead of 7, and that alone must make it fail.
    const QByteArray makers = maker.signatureOf(core::SignedDownloadText(QStringLiteral("262_7.txt"), QStringLiteral("7"), bytes));
    struct Case {
        const char *what;
        core::PatchSignature signature;
        // Expected both as the return value and as the sign that the script was handed on.
        bool runs;
    } cases[] = {
        {"no signature", {}, false},
        {"the signature under another number", {makers, QStringLiteral("262_7.txt"), QStringLiteral("8")}, false},
        {"the maker's signature", {makers, QStringLiteral("262_7.txt"), QStringLiteral("7")}, true},
    };
    for (const Case &c : cases) {
        ui::clearShownMessages();
        runs.clear();
        QBuffer patch;
        patch.setData(bytes);
        EXPECT_EQ(core::RunPatchScript(patch, c.signature), c.runs) << c.what;
        EXPECT_EQ(runs, c.runs ? QStringList{QStringLiteral("Patch|A1B2C3\nD4E5F6\n|101")} : QStringList()) << c.what;
        EXPECT_EQ(messageTexts(), c.runs ? QStringList()
                                         : QStringList{QStringLiteral("Sorry the Command File is not from Varnholt-Tech Limited")})
            << c.what;
    }

    // A blank patch runs nothing and is noted in the script error log.
    QBuffer blank;
    // A single line break counts as blank.
    blank.setData("\n");
    EXPECT_FALSE(core::RunPatchScript(blank));
    // The list still holds the one entry of the last case above, so a size of 1 means that the
    // blank patch added none.
    EXPECT_EQ(runs.size(), 1);
    QFile log(programDir + QStringLiteral("/scripterr.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("The Patch Script was not found")));
}

TEST_F(DatabaseVersionTest, TheUpdateScheduleFile)
{
    startAt(core::kProgramDatabaseVersion);
    const QString file = core::UpdateCheckFile();
    // The start above was made offline and must not have written the file, or the first check
    // would not be the first.
    ASSERT_FALSE(QFileInfo::exists(file));
    // The first automatic check makes the file and asks nobody.
    online = true;
    int requests = 0;
    // The counter shows whether anything was fetched. Port 0 lets the system pick a free port,
    // which then goes into the address setting.
    net::HttpServer server([&](const net::HttpRequest &, net::HttpResponse &r) {
        ++requests;
        r.body = "x";
    });
    const int port = server.bindPlain(QStringLiteral("127.0.0.1"), 0);
    server.start();
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                         QStringLiteral("http://127.0.0.1:%1").arg(port));
    QString answer;
    // False stands for the automatic check. Without a schedule file it only writes one, although
    // the site can be reached and the internet check says yes.
    EXPECT_FALSE(core::CheckForNewRelease(answer, false));
    EXPECT_EQ(requests, 0);
    ASSERT_TRUE(QFileInfo::exists(file));
    db::MemTable t;
    t.loadFromFile(file);
    t.first();
    // The first date is today plus the default interval of 14 days, so the check is not due yet.
    EXPECT_EQ(t.fieldByName(QStringLiteral("CheckForUpdateOn")).asDateTime().date(), QDate::currentDate().addDays(14));
    EXPECT_EQ(t.fieldByName(QStringLiteral("UpdateDays")).asInt(), 14);
    EXPECT_EQ(core::GetUpdateCheckDays(), 14);
    EXPECT_FALSE(core::IsUpdateCheckDue());

    core::SetUpdateCheckDays(30);
    EXPECT_EQ(core::GetUpdateCheckDays(), 30);
    // The next check rescheduled: the interval is forgotten until set again.
    core::ScheduleNextUpdateCheck(0);
    // Zero days on means today, and that already counts as due. The interval then reads as the
    // default 14, neither the 30 set before nor the 0 passed in.
    EXPECT_TRUE(core::IsUpdateCheckDue());
    EXPECT_EQ(core::GetUpdateCheckDays(), 14);
    server.stop();
}

// --- the release check over HTTPS

using testsupport::TestCertificates;

TEST_F(DatabaseVersionTest, TheReleasePageIsReadOverVerifiedHttps)
{
    TestCertificates certs;
    // The server's certificate comes from "trusted". The authority "stranger" signs nothing here
    // and only serves as the wrong CA file later on.
    ASSERT_TRUE(certs.makeAuthority("trusted") && certs.makeAuthority("stranger") && certs.makeServer("trusted"));
    startAt(core::kProgramDatabaseVersion);
    online = true;
    // The page is searched for the line of the running version, so the test builds that line from
    // the program's own version text. An empty one would leave the line starting with a comma.
    const QString version = core::GetFileVersionText(core::run().ExecutablePath);
    ASSERT_FALSE(version.isEmpty());
    QStringList paths;
    // Atomic because the request handler reads it while the test body changes it.
    std::atomic<bool> listed{true};
    net::HttpServer server([&](const net::HttpRequest &q, net::HttpResponse &r) {
        paths << q.path;
        // The line of another version comes first, so an answer taken from the top of the page
        // would be the wrong one.
        r.body = "0.0.9.9,Tarvane 2026.4 is available\r\n";
        if (listed)
            r.body += (version + QStringLiteral(",Tarvane 2027.1 is available\r\n")).toUtf8();
    });
    const int port = server.bindSecure(QStringLiteral("127.0.0.1"), 0, certs.path("server.crt"), certs.path("server.key"));
    server.start();
    // No scheme given: https.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                         QStringLiteral("127.0.0.1:%1").arg(port));
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\UpdateCAFile"),
                         certs.path("trusted.crt"));
    QString answer;
    EXPECT_TRUE(core::CheckForNewRelease(answer, true));
    EXPECT_EQ(answer, QStringLiteral("Tarvane 2027.1 is available"));
    // One check makes exactly one request, to the expected page.
    EXPECT_EQ(paths, QStringList{core::kUpdatePagePath});
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A CA file that does not hold the server's authority: refused, and
    // nothing passes for a release.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\UpdateCAFile"),
                         certs.path("stranger.crt"));
    EXPECT_FALSE(core::CheckForNewRelease(answer, true));
    // The text from the successful check before must not linger in the caller's variable.
    EXPECT_TRUE(answer.isEmpty());
    // The TLS handshake fails before any HTTP is sent, so the handler sees no second request.
    EXPECT_EQ(paths.size(), 1);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("127.0.0.1"))) << messageTexts().first().toStdString();

    // An automatic check that is due and cannot read the page says nothing
    // and sets the next check 14 days on.
    ui::clearShownMessages();
    // Made due again while the wrong CA file is still set, so this automatic check runs into the
    // same refusal.
    core::ScheduleNextUpdateCheck(0);
    EXPECT_FALSE(core::CheckForNewRelease(answer, false));
    EXPECT_TRUE(messageTexts().isEmpty());
    // Moving the date on after a failure keeps the check from being tried again at every start.
    EXPECT_FALSE(core::IsUpdateCheckDue());

    // A manual check that finds no line for this version.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\UpdateCAFile"),
                         certs.path("trusted.crt"));
    listed = false;
    EXPECT_FALSE(core::CheckForNewRelease(answer, true));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No new major releases were found for this version")});
    server.stop();
}

TEST_F(DatabaseVersionTest, StatisticsOfTheDatabase)
{
    startAt(core::kProgramDatabaseVersion);
    core::DatabaseStatistics s;
    ASSERT_TRUE(core::GetDatabaseStatistics(s));
    // Size and dates depend on the copy, so only plausible ranges are checked. A sweep interval of
    // 0 is allowed, as it is Firebird's setting for no automatic sweep.
    EXPECT_GT(s.SizeMB, 0.0);
    EXPECT_GE(s.SweepInterval, 0);
    EXPECT_EQ(s.CreationDate.isValid(), true);
}

} // namespace
