// The web API service's settings file and its dialog: what is read with
// and without the file, what is written (the password enciphered, blank
// configurations left out, the rest of the file kept), the service's
// state and menu, OK with its questions, the restart that waits for the
// stop, the file pickers, and the scripts that install the service.
#include "service/mobility/apisettingsfile.h"
#include "service/mobility/frmapisettings.h"

#include "../service/mobilitytest.h"
#include "buildpaths.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/os/services.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/verticalgrid.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace apisettingstest {

using service::TfrmAPISettings;

// Three rounds, because an event handled in one round may post another for the next. With the
// default the wait is at least 30 ms in all, so timers shorter than that fire as well.
void settleAPI(int ms = 10)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(ms);
    }
}

// A file that can't be opened reads as a null string, which compares equal to an empty one.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each call replaces the whole file. The ASSERT needs a void function and leaves only this helper
// when it fails, not the test that called it. The text is on disk once f is closed on return.
void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The service manager as the tests play it: systemd's two states of the
// unit, every command given kept.
struct FakeManager {
    // Only the tests change this. The commands below move the active state alone, so a unit stays
    // installed or not installed through a stop and a start.
    QString load = QStringLiteral("not-found");
    QString active = QStringLiteral("inactive");
    // After a stop request the unit reads this state.
    QString afterStop = QStringLiteral("inactive");
    QList<QStringList> commands;

    void install()
    {
        // The runner holds this object's address, so it has to be taken out again before the
        // fixture goes; TearDown does that. Every command reports exit code 0.
        os::setServiceCommandRunner([this](const QStringList &args) {
            commands << args;
            os::ServiceCommandOutput out;
            out.exitCode = 0;
            // Only "show" prints anything, in the Key=value lines systemd uses. A stop takes
            // effect at once but leads to whatever afterStop says, so with "deactivating" there
            // the unit never reads as stopped.
            if (args.contains(QStringLiteral("show")))
                out.standardOutput = QStringLiteral("LoadState=%1\nActiveState=%2\n").arg(load, active);
            else if (args.contains(QStringLiteral("stop")))
                active = afterStop;
            else if (args.contains(QStringLiteral("start")))
                active = QStringLiteral("active");
            return out;
        });
    }
    // Counts the commands that hold the verb as a whole argument. A "restart" would not count as a
    // "start", and a command counts once however often the word occurs in it.
    int requests(const char *verb) const
    {
        int n = 0;
        for (const QStringList &c : commands)
            n += c.contains(QLatin1String(verb)) ? 1 : 0;
        return n;
    }
};

// Gives each test its own temporary folder for the settings file and replaces the three ways out
// of the dialog: the service manager, the script runner and the message boxes. Nothing on the
// machine is started, stopped or installed by the dialog, and no question waits for a user.
class APISettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The password is written in the program's own cipher form; a test
        // before this one may have left another cipher, or none, in place.
        core::useProgramCipher();
        manager.install();
        // No script is run: the program and its arguments are kept as one list, program first, and
        // success is reported.
        service::setAPIScriptRunner([this](const QString &program, const QStringList &args) {
            scripts << (QStringList{program} + args);
            return true;
        });
        // Answers are used up in the order queued. With none left the reply is No, so a test that
        // queues nothing declines every question, and the texts in asked show which ones were put.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return answers.isEmpty() ? int(ui::mrNo) : answers.takeFirst();
        });
    }
    // The three callbacks capture the fixture, so none may outlive it. The stored password lies
    // outside the temporary folder and would otherwise become the default password that a later
    // test reads.
    void TearDown() override
    {
        os::setServiceCommandRunner({});
        service::setAPIScriptRunner({});
        ui::setMessageAnswerer({});
        settings::removeValue(settings::Hive::LocalMachine,
                              settings::productKey() + QStringLiteral("\\DatabaseAdminPassword"));
    }

    QString path() const { return folder.path() + QStringLiteral("/tarvaneapi.ini"); }
    // Builds a new object at each call, so a test that saves twice looks at the file again and not
    // at what an earlier object held.
    settings::IniFile ini() const { return settings::IniFile(path()); }

    // The dialog over the test's folder, shown.
    std::unique_ptr<TfrmAPISettings> open()
    {
        // Without a parent widget the returned pointer is the dialog's only owner. The folder
        // argument points both loading and saving at the test's own file.
        auto d = std::make_unique<TfrmAPISettings>(nullptr, folder.path());
        d->show();
        settleAPI();
        return d;
    }
    static QString field(TfrmAPISettings &d, const QString &name)
    {
        return d.tblSettings_->fieldByName(name).asString();
    }
    // Types into the grid's row of the field, as the user does.
    static void typeIntoGrid(TfrmAPISettings &d, const QString &fieldName, const QString &text)
    {
        ui::TDBVerticalGrid *g = d.vgSettings;
        // The row's place in rows() serves as its row in the record model, hidden rows counted
        // too. A row that isn't in the list gives -1 and stops here.
        const int row = int(g->rows().indexOf(g->rowByFieldName(fieldName)));
        ASSERT_GE(row, 0);
        g->setFocus();
        g->setCurrentIndex(g->recordModel()->index(row, 0));
        // F2 opens the cell's editor. Events have to run before the next step, which finds the
        // editor only through the keyboard focus.
        QTest::keyClick(g, Qt::Key_F2);
        settleAPI(1);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // With the old text selected the typing replaces it. Otherwise a cell showing 93 could end
        // up as 934711 instead of 4711. Return then hands the value to the record.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settleAPI(1);
    }

    QTemporaryDir folder;
    FakeManager manager;
    QList<QStringList> scripts;
    QStringList asked;
    QList<int> answers;
};

// --- the file

TEST_F(APISettingsTest, NoFileReadsNothingAndSavingWritesZeroesAndBlanks)
{
    EXPECT_TRUE(service::LoadAPISettings(folder.path()).isEmpty());
    ASSERT_TRUE(service::SaveAPISettings({}, folder.path()));
    const settings::IniFile f = ini();
    struct Case {
        const char *key, *value;
    };
    // The fallback "missing" used below tells a key that was written blank from one that was not
    // written: SSLCert has to come back as "", not as "missing".
    const Case cases[] = {{"Port", "0"},       {"UseHttps", "0"},   {"HttpsPort", "0"},  {"SSLCert", ""},
                          {"SSLKey", ""},      {"DBUsername", ""},  {"DBPassword", ""},  {"OverrideIP", ""},
                          {"OverrideIPRemote", ""}, {"StaticFileDirectory", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(f.readString("Settings", QLatin1String(c.key), "missing"), QLatin1String(c.value)) << c.key;
    EXPECT_EQ(f.sections(), QStringList{"Settings"});
    // The mask keeps the bits of owner, group and others (0x7000, 0x0070, 0x0007) and drops Qt's
    // separate bits for the current user (0x0700). What remains must be 0x6000, read and write for
    // the owner alone, because the file holds a password.
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(APISettingsTest, KeysMissingFromSettingsTakeTheirDefaults)
{
    ASSERT_TRUE(settings::writeValue(settings::Hive::LocalMachine,
                                     settings::productKey() + QStringLiteral("\\DatabaseAdminPassword"),
                                     core::EncryptString(QStringLiteral("install-pw"), 0)));
    // The section has to be there for the defaults to apply; one key in it is enough. Without
    // [Settings] the record has no Port at all, as the test of the configurations shows.
    writeText(path(), "[Settings]\nUseHttps=1\n");
    const QVariantMap r = service::LoadAPISettings(folder.path());
    EXPECT_EQ(r.value("Port").toInt(), 93);
    EXPECT_EQ(r.value("DBUser").toString(), "SYSDBA");
    EXPECT_EQ(r.value("DBPass").toString(), "install-pw");
    EXPECT_TRUE(r.value("UseHttps").toBool());
    EXPECT_EQ(r.value("HttpsPort").toInt(), 443);
    // The default folder is expected to end in a slash, so one is added only where programFolder()
    // gives none.
    QString program = settings::programFolder();
    if (!program.endsWith('/'))
        program += '/';
    EXPECT_EQ(r.value("StaticFileDirectory").toString(), program);
    for (const char *blank : {"SSLCert", "SSLKey", "OverrideIP", "OverrideIPRemote"})
        EXPECT_EQ(r.value(blank).toString(), QString()) << blank;
    EXPECT_FALSE(r.contains("CFG0Filename"));
}

TEST_F(APISettingsTest, ValuesAreReadAsTheInitialisationFunctionsReadThem)
{
    struct Case {
        const char *line;
        const char *field;
        QVariant value;
    };
    // A port that is blank or no number falls back to 93. The flag goes by number: 2 is true,
    // while the word "yes" is no number and reads as false. A password key that is present but
    // blank stays blank.
    const Case cases[] = {
        {"Port=8080", "Port", 8080},
        {"Port=abc", "Port", 93},
        {"Port=", "Port", 93},
        {"UseHttps=2", "UseHttps", true},
        {"UseHttps=0", "UseHttps", false},
        {"UseHttps=yes", "UseHttps", false},
        {"DBUsername=API", "DBUser", "API"},
        // An older file's password in the clear.
        {"DBPassword=masterkey", "DBPass", "masterkey"},
        {"DBPassword=", "DBPass", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        writeText(path(), QStringLiteral("[Settings]\n%1\n").arg(QLatin1String(c.line)));
        EXPECT_EQ(service::LoadAPISettings(folder.path()).value(QLatin1String(c.field)), c.value);
    }
}

TEST_F(APISettingsTest, ConfigurationsAreReadUpToTheFirstMissingOne)
{
    // Section 1 is the gap. Reading takes 0, finds no 1 and ends there, so the valid section 2
    // never reaches the record.
    writeText(path(), "[Configuration_0]\nActive=1\nHalvern=0\nDatabase=/data/one.fdb\n"
                      "[Configuration_2]\nActive=1\nHalvern=1\nDatabase=/data/three.fdb\n");
    const QVariantMap r = service::LoadAPISettings(folder.path());
    EXPECT_EQ(r.value("CFG0Filename").toString(), "/data/one.fdb");
    EXPECT_TRUE(r.value("CFG0Active").toBool());
    EXPECT_FALSE(r.value("CFG0Halvern").toBool());
    EXPECT_FALSE(r.contains("CFG2Filename"));
    // Without [Settings] the record holds no settings at all.
    EXPECT_FALSE(r.contains("Port"));
}

TEST_F(APISettingsTest, SavingEnciphersThePasswordKeepsTheRestAndSkipsBlankConfigurations)
{
    writeText(path(), "; the service's own notes\n[Settings]\nPort=93\nLogLevel=3\nDBPassword=masterkey\n\n"
                      "[Configuration_1]\nActive=1\nHalvern=1\nDatabase=/data/kept.fdb\n\n[Service]\nThreads=4\n");
    QVariantMap r = service::LoadAPISettings(folder.path());
    EXPECT_EQ(r.value("DBPass").toString(), "masterkey");
    // Saving, unlike loading, doesn't stop at a gap: configuration 3 is written although 2 has no
    // name. The two spaces given for configuration 1 count as blank, so its old section is left
    // alone.
    r.insert("Port", 4711);
    r.insert("CFG0Filename", "/data/new.fdb");
    r.insert("CFG0Active", true);
    r.insert("CFG1Filename", "  ");
    r.insert("CFG3Filename", "/data/four.fdb");
    ASSERT_TRUE(service::SaveAPISettings(r, folder.path()));

    const settings::IniFile f = ini();
    const QString stored = f.readString("Settings", "DBPassword");
    EXPECT_TRUE(stored.startsWith("TVC1:")) << stored.toStdString();
    EXPECT_FALSE(readAll(path()).contains("masterkey"));
    EXPECT_EQ(core::DecryptString(stored, 0), "masterkey");
    EXPECT_EQ(f.readString("Settings", "Port"), "4711");
    EXPECT_EQ(f.readString("Settings", "LogLevel"), "3");
    EXPECT_EQ(f.readString("Service", "Threads"), "4");
    EXPECT_TRUE(readAll(path()).startsWith("; the service's own notes\n"));
    EXPECT_EQ(f.readString("Configuration_0", "Database"), "/data/new.fdb");
    EXPECT_EQ(f.readString("Configuration_0", "Active"), "1");
    // The record never had CFG0Halvern; a flag that is absent is written as 0.
    EXPECT_EQ(f.readString("Configuration_0", "Halvern"), "0");
    // A blank name writes nothing: what the file held stays.
    EXPECT_EQ(f.readString("Configuration_1", "Database"), "/data/kept.fdb");
    EXPECT_EQ(f.readString("Configuration_3", "Database"), "/data/four.fdb");
    EXPECT_FALSE(f.sectionExists("Configuration_2"));
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    // Read back: the password as typed, saved again still enciphered once.
    const QVariantMap again = service::LoadAPISettings(folder.path());
    EXPECT_EQ(again.value("DBPass").toString(), "masterkey");
    ASSERT_TRUE(service::SaveAPISettings(again, folder.path()));
    // One decipherment must give the plain password. Had the second save enciphered the stored
    // form instead of the password read back, this would yield another TVC1: text.
    EXPECT_EQ(core::DecryptString(ini().readString("Settings", "DBPassword"), 0), "masterkey");
}

// --- the dialog

TEST_F(APISettingsTest, TheDialogShowsItsRowsAndPagesAndAFileWithoutSettingsAsBlank)
{
    writeText(path(), "[Configuration_0]\nActive=1\nHalvern=1\nDatabase=/data/one.fdb\n"
                      "[Configuration_2]\nDatabase=/data/three.fdb\n");
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "API Service Configuration");
    // The first list takes every row, the second only the visible ones, so a hidden row still has
    // to exist in its place in the order.
    QStringList captions, shown;
    for (const ui::TVerticalGridRow *r : d->vgSettings->rows()) {
        captions << r->caption();
        if (r->isVisible())
            shown << r->caption();
    }
    EXPECT_EQ(captions, (QStringList{"Service Port", "Use https", "https Port", "SSL Certificate", "SSL Key",
                                     "Static File Directory", "Alternate DB Username", "Alternate DB Password",
                                     "Override Local IP Address", "Override Remote IP Address"}));
    EXPECT_FALSE(shown.contains("SSL Certificate"));
    EXPECT_FALSE(shown.contains("SSL Key"));
    EXPECT_TRUE(d->vgSettings->rowByFieldName("DBPass")->properties.password);
    QStringList tabs;
    for (int i = 0; i < d->pcSettings->count(); ++i)
        tabs << d->pcSettings->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Settings", "Config 0", "Config 1", "Config 2", "Config 3", "Config 4", "Config 5",
                                 "Config 6", "Config 7", "Config 8", "Config 9"}));
    EXPECT_EQ(d->chbxHalvern[0]->text(), "Allow Halvern Access");
    EXPECT_EQ(d->edtFilename[0]->text(), "/data/one.fdb");
    EXPECT_TRUE(d->chbxActive[0]->isChecked());
    // The file does hold a section 2, but reading ended at the missing section 1, so this page
    // stays empty.
    EXPECT_EQ(d->edtFilename[2]->text(), QString());
    // Null, not the default 93, because the file has no [Settings]. This is why OK on an untouched
    // dialog writes port 0.
    EXPECT_TRUE(d->tblSettings_->fieldByName("Port").isNull());
    EXPECT_EQ(d->vgSettings->recordModel()->text(0), QString());
}

TEST_F(APISettingsTest, OKWithoutAFileWritesPortZeroOrThePortTypedAndOffersTheInstall)
{
    for (const QString &typed : {QString(), QStringLiteral("4711")}) {
        SCOPED_TRACE(typed.toStdString());
        // Removed for each pass, so the port saved by the first pass can't turn up in the second.
        QFile::remove(path());
        asked.clear();
        scripts.clear();
        auto d = open();
        if (!typed.isEmpty())
            typeIntoGrid(*d, "Port", typed);
        d->btnOK->click();
        settleAPI();
        // The file is written although the install question is answered No, since no answer is
        // queued here.
        EXPECT_EQ(ini().readString("Settings", "Port"), typed.isEmpty() ? "0" : typed);
        EXPECT_EQ(asked, QStringList{service::kInstallQuestion});
        EXPECT_TRUE(scripts.isEmpty());
        EXPECT_TRUE(d->isVisible());
        d->close();
    }
    // Yes runs the install script from the folder, and the dialog stays.
    QFile::copy(buildpaths::sourceDir() + "/scripts/InstallAPI.sh", folder.path() + "/InstallAPI.sh");
    auto d = open();
    answers = {ui::mrYes};
    d->btnOK->click();
    settleAPI();
    ASSERT_EQ(scripts.size(), 1);
    // The script is handed to the shell as an argument, so it needs no execute permission of its
    // own.
    EXPECT_EQ(scripts.first(), (QStringList{"/bin/sh", folder.path() + "/InstallAPI.sh"}));
    EXPECT_TRUE(d->isVisible());
    d->close();
}

TEST_F(APISettingsTest, OKOnAnInstalledServiceClosesTheDialogEitherWay)
{
    manager.load = "loaded";
    manager.active = "active";
    struct Case {
        int answer;
        int stops, starts;
    };
    // The same dialog twice: No closes it without touching the service, Yes closes it after one
    // stop and one start.
    for (const Case &c : {Case{ui::mrNo, 0, 0}, Case{ui::mrYes, 1, 1}}) {
        SCOPED_TRACE(c.answer);
        manager.commands.clear();
        manager.active = "active";
        asked.clear();
        answers = {c.answer};
        auto d = open();
        d->btnOK->click();
        QElapsedTimer clock;
        clock.start();
        // After Yes the dialog stays open until the restart is through, so its closing is waited
        // for, at most 3 seconds.
        while (d->isVisible() && clock.elapsed() < 3000)
            settleAPI();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(asked, QStringList{service::kRestartQuestion});
        EXPECT_EQ(manager.requests("stop"), c.stops);
        EXPECT_EQ(manager.requests("start"), c.starts);
        EXPECT_TRUE(QFile::exists(path()));
    }
    // Every question went to the signed-in user's own manager.
    for (const QStringList &command : manager.commands)
        EXPECT_EQ(command.value(0), "--user") << command.join(' ').toStdString();
}

TEST_F(APISettingsTest, StatusLineAndMenuFollowTheServiceState)
{
    struct Case {
        const char *load, *active;
        const char *status;
        bool start, stop, restart, install, uninstall;
    };
    // The load state decides between Install and the rest, the active state between Start and
    // Stop. While a change is pending both Start and Stop are offered.
    const Case cases[] = {
        {"not-found", "inactive", "Service Status: Not Installed", false, false, false, true, false},
        {"loaded", "inactive", "Service Status: Stopped", true, false, true, false, true},
        {"loaded", "active", "Service Status: Started", false, true, true, false, true},
        {"loaded", "activating", "Service Status: Start Pending", true, true, true, false, true},
        {"loaded", "deactivating", "Service Status: Stop Pending", true, true, true, false, true},
    };
    auto d = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        manager.load = c.load;
        manager.active = c.active;
        // The next tick of the status timer shows it.
        QTest::qWait(600);
        EXPECT_EQ(d->lblStatus->text(), QLatin1String(c.status));
        // Sent by hand, as opening the menu would, so the actions are brought up to date without a
        // popup on the screen.
        emit d->pmAPIService->aboutToShow();
        EXPECT_EQ(d->acStart->isEnabled(), c.start);
        EXPECT_EQ(d->acStop->isEnabled(), c.stop);
        EXPECT_EQ(d->acReStart->isEnabled(), c.restart);
        EXPECT_EQ(d->acInstall->isEnabled(), c.install);
        EXPECT_EQ(d->acUninstall->isEnabled(), c.uninstall);
    }
    QStringList entries;
    for (QAction *a : d->pmAPIService->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Start", "Stop", "Re-Start", "Install", "Uninstall"}));
    d->close();
}

TEST_F(APISettingsTest, ReStartWaitsForTheStopWithoutFreezingAndStartsAfterFiveSecondsAtMost)
{
    manager.load = "loaded";
    manager.active = "active";
    auto d = open();
    struct Case {
        const char *afterStop;
        int atLeastMs, atMostMs;
    };
    // Stopped at once: started on the first poll; never stopped: started
    // when the 5,000 ms are up.
    for (const Case &c : {Case{"inactive", 0, 1500}, Case{"deactivating", 4900, 7000}}) {
        SCOPED_TRACE(c.afterStop);
        manager.afterStop = c.afterStop;
        manager.active = "active";
        manager.commands.clear();
        QElapsedTimer clock;
        clock.start();
        d->acReStart->trigger();
        // The trigger returns while the restart is still under way, with the stop already sent and
        // the start left to a later poll.
        EXPECT_TRUE(d->restarting());
        EXPECT_EQ(manager.requests("stop"), 1);
        bool answered = false;
        // This fires only if the event loop keeps turning during the wait, which shows that the
        // dialog isn't frozen. It has to fire in the quick case too, so a restart that finished
        // well before 100 ms would fail here.
        QTimer::singleShot(100, d.get(), [&] { answered = true; });
        // The limit lies above the longest time allowed, so a restart that never ends fails the
        // checks below instead of hanging the test.
        while (d->restarting() && clock.elapsed() < 8000)
            settleAPI();
        EXPECT_TRUE(answered);
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
        EXPECT_LE(clock.elapsed(), c.atMostMs);
        EXPECT_EQ(manager.requests("start"), 1);
    }
    EXPECT_EQ(d->lblStatus->text().left(16), "Service Status: ");
    // Cancelled while it waits: the service is started, not left stopped.
    manager.commands.clear();
    // afterStop is still "deactivating" from the last pass, so the restart is sure to be waiting
    // when Cancel is clicked. The start must be sent within the click itself, as no events are
    // processed after it.
    manager.active = "active";
    d->acReStart->trigger();
    settleAPI();
    EXPECT_TRUE(d->restarting());
    d->btnCancel->click();
    EXPECT_FALSE(d->restarting());
    EXPECT_EQ(manager.requests("stop"), 1);
    EXPECT_EQ(manager.requests("start"), 1);
}

TEST_F(APISettingsTest, FilePickersUseTheirFiltersAndRefuseLongPaths)
{
    QString startedIn, filter, answer;
    // The prompt is shared by the whole program, and its replacement below refers to this test's
    // local variables, so the saved one has to be put back before the test ends.
    service::APIFilePrompt saved = service::apiFilePrompt();
    service::apiFilePrompt() = [&](QWidget *, const QString &start, const QString &f) {
        startedIn = start;
        filter = f;
        return answer;
    };
    writeText(path(), "[Configuration_0]\nDatabase=/data/company/one.fdb\n");
    auto d = open();
    // A slash and 254 letters make 255 characters, the longest path taken; with the "x" added it
    // is 256 and refused.
    const QString longest = "/" + QString(254, 'd');
    struct Case {
        int which; // 0 a database file, 1 the certificate, 2 the key
        QString chosen;
        const char *message; // nullptr: taken
    };
    // The order matters for the first picker: the accepted path stays in the field, and the empty
    // choice after it, a cancelled picker, must leave it there.
    const Case cases[] = {
        {0, longest + "x", "The database path is too long, please move the file to another directory"},
        {0, longest, nullptr},
        {0, QString(), nullptr},
        {1, longest + "x", "The path is too long, please move the file to another directory"},
        {1, "/etc/api/server.crt", nullptr},
        {2, longest + "x", "The path is too long, please move the file to another directory"},
        {2, "/etc/api/server.pem", nullptr},
    };
    const char *const fields[] = {"CFG0Filename", "SSLCert", "SSLKey"};
    const char *const filters[] = {"Firebird Database File (*.fdb)|*.fdb|All Files (*.*)|*.*",
                                   "Certificate File (*.cer)|*.cer|Certificate File (*.crt)|*.crt|All Files (*.*)|*.*",
                                   "Key File (*.pem)|*.pem|Key File (*.key)|*.key|All Files (*.*)|*.*"};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.which << " " << c.chosen.size());
        asked.clear();
        answer = c.chosen;
        const QString before = field(*d, fields[c.which]);
        if (c.which == 0)
            d->btnFilename[0]->click();
        else if (c.which == 1)
            d->PickCertificateFile();
        else
            d->PickKeyFile();
        settleAPI(1);
        EXPECT_EQ(filter, QLatin1String(filters[c.which]));
        if (c.message) {
            EXPECT_EQ(asked, QStringList{QLatin1String(c.message)});
            EXPECT_EQ(field(*d, fields[c.which]), before);
        } else {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(field(*d, fields[c.which]), c.chosen.isEmpty() ? before : c.chosen);
        }
    }
    // The database picker starts in the folder of the file entered.
    d->tblSettings_->cancel();
    d->LoadAPISettings();
    answer.clear();
    d->btnFilename[0]->click();
    EXPECT_EQ(startedIn, "/data/company");
    d->btnFilename[1]->click();
    EXPECT_EQ(startedIn, QString());
    service::apiFilePrompt() = saved;
    d->close();
}

// The scripts beside the program, run as the dialog runs them, with a
// systemctl of the test's own that notes what it was asked.
TEST_F(APISettingsTest, TheScriptsWriteAndRemoveTheUserUnitOnTheFilesPort)
{
    const QString dir = folder.path();
    for (const char *script : {"InstallAPI.sh", "UnInstallAPI.sh"})
        ASSERT_TRUE(QFile::copy(buildpaths::sourceDir() + "/scripts/" + script, dir + "/" + script));
    QDir().mkpath(dir + "/bin");
    writeText(dir + "/bin/systemctl", "#!/bin/sh\necho \"$*\" >> \"" + dir + "/systemctl.log\"\n");
    QFile::setPermissions(dir + "/bin/systemctl", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeText(path(), "[Settings]\nPort=8123\n");
    auto run = [&](const char *script) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test's folder comes first in PATH, so the scripts find this systemctl before the
        // real one. With XDG_CONFIG_HOME moved as well, the unit file is written below the
        // temporary folder and not among the user's own units.
        env.insert("PATH", dir + "/bin:" + env.value("PATH"));
        env.insert("XDG_CONFIG_HOME", dir + "/config");
        p.setProcessEnvironment(env);
        p.start("/bin/sh", {dir + "/" + script});
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    run("InstallAPI.sh");
    const QString unit = readAll(dir + "/config/systemd/user/tvnapisvc.service");
    EXPECT_TRUE(unit.contains("ExecStart=\"" + dir + "/tarvane\" WEBSERVICE:8123\n")) << unit.toStdString();
    EXPECT_TRUE(unit.contains("WantedBy=default.target"));
    // The whole log is compared: installing reloads and enables the unit but doesn't start it.
    EXPECT_EQ(readAll(dir + "/systemctl.log"), "--user daemon-reload\n--user enable tvnapisvc.service\n");
    // Without a port in the file the service takes its default.
    writeText(path(), "[Settings]\nPort=\n");
    // Run over an existing unit, the script replaces it: port 8123 gives way to 93.
    run("InstallAPI.sh");
    EXPECT_TRUE(readAll(dir + "/config/systemd/user/tvnapisvc.service").contains(" WEBSERVICE:93\n"));
    run("UnInstallAPI.sh");
    EXPECT_FALSE(QFile::exists(dir + "/config/systemd/user/tvnapisvc.service"));
    // The log has grown over three runs, so only its last line is compared.
    EXPECT_TRUE(readAll(dir + "/systemctl.log").endsWith("--user daemon-reload\n"));
}

class APISettingsActionTest : public mobilitytest::MobilityTest {};

TEST_F(APISettingsActionTest, TheActionOpensTheDialog)
{
    // This fixture doesn't install the fake manager, so the dialog gets a blank reply here instead
    // of asking the real systemctl.
    os::setServiceCommandRunner([](const QStringList &) { return os::ServiceCommandOutput{}; });
    QString title;
    // Set before the action is executed, because the dialog is modal and is answered while
    // execute() runs. The title is copied out since the dialog is closed by then.
    lookuptest::onNextModal([&](QWidget *w) {
        title = w->windowTitle();
        w->findChild<QPushButton *>("btnCancel")->click();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acAPIConfig"))->execute();
    settleAPI();
    EXPECT_EQ(title, "API Service Configuration");
    os::setServiceCommandRunner({});
}

} // namespace apisettingstest
