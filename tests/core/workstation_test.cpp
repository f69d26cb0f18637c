// Opening through the desktop (and what is refused), files, the
// workstation facts, the maker's pages, window placement, the small
// dialogs, the question dialog of the sales routines and the one-line
// database routines.
#include "coretest.h"

#include "core/frmdberror.h"
#include "core/frmmain.h"
#include "core/workstation.h"
#include "platform/db/dberror.h"
#include "platform/os/services.h"
#include "platform/os/shell.h"
#include "core/questiondialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTimeZone>
#include <QToolBar>
#include <QHostAddress>
#include <QListWidgetItem>
#include <QUrl>

namespace {

using coretest::CoreTest;

// Runs fn on the next modal dialog as soon as it is up. No test may hang on
// a dialog left open: when fn leaves the dialog open (a failed expectation
// returns early, a click that should close it does not), or when no dialog
// comes up, the watch gives up after a few seconds, records the failure and
// closes the dialog, so that the modal loop under test returns.
struct ModalWatch {
    // Ticks inside the nested event loop that a modal dialog runs, which is the only place test
    // code can act while the opening call blocks.
    QTimer timer;
    // Measures the wait for the dialog first, and after the restart in the handler the wait for it
    // to close.
    QElapsedTimer since;
    // A QPointer turns null by itself when the dialog is deleted, so later ticks can test it
    // without touching freed memory.
    QPointer<QDialog> handled;
    // Separates the two phases of a watch: false while it waits for a dialog, true once fn has
    // been given one.
    bool ran = false;
};
// Owns the watches until endModalWatches clears them. They are held by pointer because the timer
// lambdas keep raw addresses, which must stay valid when the vector grows.
std::vector<std::unique_ptr<ModalWatch>> g_modalWatches;
// Applies to each phase on its own, so one watch can wait up to about five seconds for the dialog
// and as long again for it to close.
constexpr int kModalTimeoutMs = 5000;

// Must be called before the routine that opens the dialog, because that routine does not return
// until the dialog is closed. Expectations about the dialog go into fn, and those about the result
// go after the blocking call.
void onNextModal(std::function<void(QDialog *)> fn)
{
    g_modalWatches.push_back(std::make_unique<ModalWatch>());
    ModalWatch *watch = g_modalWatches.back().get();
    watch->since.start();
    watch->timer.setInterval(10);
    QObject::connect(&watch->timer, &QTimer::timeout, [watch, fn] {
        if (!watch->ran) {
            // The cast gives null both when nothing is modal and when the modal widget is no
            // QDialog; in either case the watch keeps polling until its time is up.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                // Set before fn is called, so a tick delivered while fn processes events would go
                // to the closing phase and not run fn twice.
                watch->ran = true;
                watch->handled = dialog;
                // Time already spent waiting for the dialog must not count against the time it has
                // to close.
                watch->since.restart();
                fn(dialog);
            } else if (watch->since.elapsed() > kModalTimeoutMs) {
                // There is no dialog to close here. The stopped timer also tells endModalWatches
                // that this failure has already been reported.
                watch->timer.stop();
                ADD_FAILURE() << "no modal dialog came up";
            }
            return;
        }
        // The normal end: the handler's click or reject has hidden the dialog, or its owner has
        // destroyed it, and nothing is left to guard.
        if (watch->handled.isNull() || !watch->handled->isVisible()) {
            watch->timer.stop();
            return;
        }
        if (watch->since.elapsed() > kModalTimeoutMs) {
            // Stopped before the failure is recorded, so one dialog that stays open gives one
            // failure and not one for every tick.
            watch->timer.stop();
            ADD_FAILURE() << "the dialog " << watch->handled->objectName().toStdString() << " stayed open";
            // Rejecting ends the modal loop as a cancel would, so the test goes on with a failure
            // on record and does not hang.
            watch->handled->reject();
        }
    });
    watch->timer.start();
}

// Between tests: no watch outlives its test, and no dialog stays up.
void endModalWatches()
{
    // Reports only watches that are still waiting for a dialog. One that timed out has a stopped
    // timer and its own failure, and one that ran may still be active merely because no event loop
    // turned after its dialog closed.
    for (const auto &watch : g_modalWatches)
        if (!watch->ran && watch->timer.isActive())
            ADD_FAILURE() << "a dialog handler never ran";
    // Destroying a watch destroys its timer and with it the connection. This comes before the
    // dialogs are closed, so no old handler can pick up one of them.
    g_modalWatches.clear();
    while (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        // A widget that ignores the close request stays the active one; without this check the
        // loop would never end.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

// Fixture that puts the desktop opener and the internet check under the test's control: addresses
// are recorded and not opened, and the answers come from two flags a test can change between
// calls.
class WorkstationTest : public CoreTest {
protected:
    // The base class sets up first. The two hooks capture this fixture, so TearDown has to take
    // them out again before the object goes away.
    void SetUp() override
    {
        CoreTest::SetUp();
        opened.clear();
        // The flag is read at each call, not when the hook is installed, so a test can switch the
        // answer halfway through.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url;
            return desktopAnswers;
        });
        os::setInternetCheck([this] { return online; });
    }

    // Watches go first, while the fixture their handlers may use is still whole; then the hooks,
    // and the base class last.
    void TearDown() override
    {
        endModalWatches();
        os::setDesktopOpener({});
        os::setInternetCheck({});
        // Only the service test installs a runner, and that one refers to local variables of the
        // test. Clearing it here covers the case where a fatal assertion leaves that test before
        // its own reset.
        os::setServiceCommandRunner({});
        CoreTest::TearDown();
    }

    // Creates or overwrites a file below programDir and returns its full path. The default
    // permissions carry no execute bit, so a file counts as a plain document unless the test asks
    // otherwise.
    QString makeFile(const QString &relative, const QByteArray &content = "text",
                     QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) const
    {
        const QString path = QDir(programDir).filePath(relative);
        // Opening a file for writing does not create missing folders, and many tests pass paths
        // such as "src/a.fr3".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        // Permissions come last because the access test asks for none at all, and such a file
        // could not be opened for writing afterwards.
        f.setPermissions(permissions);
        return path;
    }

    // Gives a test a fresh company database. The cipher and the override must be in place before
    // the data module is created, since the connection is already expected to stand right after
    // that.
    void connectCompany()
    {
        core::setCipher(coretest::testCipher);
        writeOverride(testsupport::freshCompanyDatabase());
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected);
    }

    // Addresses in the order they were handed to the desktop; tests compare them by index.
    QList<QUrl> opened;
    // False plays a desktop that has no application for the document.
    bool desktopAnswers = true;
    bool online = true;
};

// --- shell

TEST_F(WorkstationTest, SplitsAProgramFromItsParametersOnlyAfterAnExecutableExtension)
{
    struct Case {
        const char *text;
        bool quote;
        const char *program;
        const char *parameters;
    };
    // The split needs a known extension followed by a space: "run.exe -x" is cut after ".exe",
    // while "run.exeX y" stays whole. With quoting on, parameters that look like a file name with
    // a blank get quotes, so my company.fdb becomes "my company.fdb". Parameters already quoted
    // are not quoted twice, and "my company", which has no extension, stays bare.
    const Case cases[] = {
        {"/opt/tools/run.exe -x file.txt", false, "/opt/tools/run.exe", "-x file.txt"},
        // A dot in a folder name: the four characters after it are no
        // extension, so the whole text is one document.
        {"/home/anna/my.docs/report 2.pdf", false, "/home/anna/my.docs/report 2.pdf", ""},
        {"/opt/tools/run.exeX y", false, "/opt/tools/run.exeX y", ""},
        {"/opt/tools/run.exe", false, "/opt/tools/run.exe", ""},
        {"/opt/update.bat my company.fdb", true, "/opt/update.bat", "\"my company.fdb\""},
        {"/opt/update.bat \"my company.fdb\"", true, "/opt/update.bat", "\"my company.fdb\""},
        {"/opt/update.bat my company", true, "/opt/update.bat", "my company"},
        {"/opt/update.bat my company.fdb", false, "/opt/update.bat", "my company.fdb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const core::ShellCommand command = core::SplitShellCommand(QString::fromUtf8(c.text), c.quote);
        EXPECT_EQ(command.Program, QString::fromUtf8(c.program));
        EXPECT_EQ(command.Parameters, QString::fromUtf8(c.parameters));
    }

    EXPECT_TRUE(core::IsExecutableExtension(QStringLiteral(".exe")));
    // Upper and lower case make no difference, but the leading dot is required: "exe" alone is no
    // extension.
    EXPECT_TRUE(core::IsExecutableExtension(QStringLiteral(".VBScript")));
    EXPECT_TRUE(core::IsExecutableExtension(QStringLiteral(".Reg")));
    EXPECT_FALSE(core::IsExecutableExtension(QStringLiteral("exe")));
    EXPECT_FALSE(core::IsExecutableExtension(QStringLiteral(".pdf")));
}

TEST_F(WorkstationTest, OpensAddressesFoldersAndDocumentsThroughTheDesktop)
{
    const QString document = makeFile(QStringLiteral("my.docs/report.txt"));
    // The trailing slash matters, because the placeholder in "{AppPath}my.docs/report.txt" is
    // followed directly by the relative path.
    core::run().AppPath = programDir + QLatin1Char('/');

    // The blank in the path has to arrive percent-encoded, as the first expectation below checks.
    core::OpenFileWithShell(QStringLiteral("https://example.com/a b?x=1"));
    core::OpenFileWithShell(QStringLiteral("HTTP://example.com/"), QStringLiteral("Open"));
    core::OpenFileWithShell(QStringLiteral("mailto:sales@example.com"));
    core::OpenFileWithShell(document);
    core::OpenFileWithShell(QStringLiteral("{AppPath}my.docs/report.txt"));
    core::OpenFileWithShell(QStringLiteral("file://") + document);
    core::OpenFileWithShell(programDir, QStringLiteral("explore"));
    // A variable written between percent signs is replaced by its value, so this call must end at
    // the same document as the plain path.
    qputenv("TV_TEST_DOCS", programDir.toLocal8Bit());
    core::OpenFileWithShell(QStringLiteral("%TV_TEST_DOCS%/my.docs/report.txt"));
    qunsetenv("TV_TEST_DOCS");
    // A blank target is ignored without a message, which is why nine calls leave eight addresses.
    core::OpenFileWithShell(QStringLiteral("   "));

    // Fatal, because the lines below index the list up to 7.
    ASSERT_EQ(opened.size(), 8);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.com/a%20b?x=1")));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("http"));
    EXPECT_EQ(opened[2], QUrl(QStringLiteral("mailto:sales@example.com")));
    EXPECT_EQ(opened[3], QUrl::fromLocalFile(document));
    EXPECT_EQ(opened[4], QUrl::fromLocalFile(document));
    EXPECT_EQ(opened[5], QUrl::fromLocalFile(document));
    EXPECT_EQ(opened[6], QUrl::fromLocalFile(programDir));
    EXPECT_EQ(opened[7], QUrl::fromLocalFile(document));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(WorkstationTest, RefusesProgramsScriptsAndOtherSchemes)
{
    const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner;
    // Name and content are harmless here; the execute bit alone must be enough for a refusal.
    const QString runnableText = makeFile(QStringLiteral("notes.txt"), "text", plain | QFile::ExeOwner);
    // The opposite case: no execute bit and a harmless name, but the first line names an
    // interpreter.
    const QString scriptAsText = makeFile(QStringLiteral("readme.txt"), "#!/bin/sh\nrm -rf ~\n");
    // The literal is split after \x7f because the E of ELF is a hexadecimal digit and would be
    // read as part of the escape. The length 7 counts exactly the bytes given.
    const QString elfAsPdf = makeFile(QStringLiteral("invoice.pdf"), QByteArray("\x7f" "ELF\x02\x01\x01", 7));
    const QString launcher = makeFile(QStringLiteral("open.desktop"), "[Desktop Entry]\nExec=xterm\n");
    const QString script = makeFile(QStringLiteral("backup.sh"), "echo\n");
    // The name looks like a text document, but the link leads to the runnable file above, so the
    // check has to look at the target and not at the link.
    const QString link = QDir(programDir).filePath(QStringLiteral("harmless.txt"));
    ASSERT_TRUE(QFile::link(runnableText, link));

    const QStringList programs = {
        QStringLiteral("/opt/tools/run.exe -x file.txt"), // split, then refused: nothing is run
        runnableText, scriptAsText, elfAsPdf, launcher, script, link,
    };
    const QStringList schemes = {
        QStringLiteral("ftp://example.com/file"), QStringLiteral("javascript:alert(1)"),
        QStringLiteral("smb://server/share"), QStringLiteral("file://server/share/doc.txt"),
    };
    // Each target must give exactly one error and leave the desktop untouched. The messages are
    // cleared in every round so that the count of one holds for the target at hand.
    for (const QString &target : programs + schemes) {
        SCOPED_TRACE(target.toStdString());
        ui::clearShownMessages();
        core::OpenFileWithShell(target);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
        // The text tells which rule refused the target; a script turned away for its scheme would
        // fail here.
        const QString expected = programs.contains(target)
                                     ? QStringLiteral("For safety, programs and scripts are not opened: ")
                                     : QStringLiteral("Only web (http, https) and e-mail (mailto) addresses can be "
                                                      "opened: ");
        EXPECT_TRUE(ui::shownMessages().first().text.startsWith(expected))
            << ui::shownMessages().first().text.toStdString();
    }
    // The program named with parameters is refused by its name, even though
    // it is not there.
    EXPECT_TRUE(os::refusalReason(QStringLiteral("/opt/tools/run.exe")).contains(QStringLiteral("/opt/tools/run.exe")));
    // The counterpart of the refusals: a plain document gives an empty reason, which means it may
    // be opened.
    EXPECT_TRUE(os::refusalReason(makeFile(QStringLiteral("letter.odt"))).isEmpty());
}

// Every failure runs twice, first as a message for the user and then as an exception in
// web-service mode, and both must carry the same text.
TEST_F(WorkstationTest, ShellFailuresGiveTheirMessagesAndAreRaisedInAServiceSession)
{
    const QString document = makeFile(QStringLiteral("letter.txt"));
    struct Case {
        QString target;
        QString verb;
        bool desktopTakesIt;
        const char *message;
    };
    // The first two rows differ in what is missing: the file in an existing folder, or the folder
    // itself. In the third the file is there but the desktop turns it down. In the fourth the
    // desktop would accept it, yet the PRINT verb still gives the message about a missing
    // application.
    const QList<Case> cases = {
        {QDir(programDir).filePath(QStringLiteral("missing.txt")), QStringLiteral("OPEN"), true,
         "File not found, make sure the file path is correct."},
        {QDir(programDir).filePath(QStringLiteral("no/such/folder/a.txt")), QStringLiteral("OPEN"), true,
         "The system cannot find the path specified"},
        {document, QStringLiteral("OPEN"), false,
         "There is no application associated with the given filename extension."},
        {document, QStringLiteral("PRINT"), true,
         "There is no application associated with the given filename extension."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        desktopAnswers = c.desktopTakesIt;
        ui::clearShownMessages();
        core::OpenFileWithShell(c.target, c.verb);
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);

        // Nobody sits in front of a web-service run: raised, not shown.
        core::run().WebServiceMode = true;
        ui::clearShownMessages();
        try {
            core::OpenFileWithShell(c.target, c.verb);
            // Reached only when the call returns normally, so a silent failure in service mode
            // does not pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const core::WorkstationError &e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(c.message));
        }
        EXPECT_TRUE(ui::shownMessages().isEmpty());
        // Reset for the next row, whose first half expects a shown message again.
        core::run().WebServiceMode = false;
    }

    // Access denied: only testable for a user whom permissions bind.
    const QString locked = makeFile(QStringLiteral("locked.txt"), "x", QFile::Permissions());
    // For a superuser the file stays readable in spite of its empty permissions, and the check is
    // then left out.
    if (!QFileInfo(locked).isReadable()) {
        ui::clearShownMessages();
        // The last row above left desktopAnswers true, so the message can only come from the check
        // of the file itself.
        core::OpenFileWithShell(locked);
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("The operating system denied access to the specified file")});
    }

    // Run-as is not offered: raised.
    EXPECT_THROW(core::OpenFileWithShell(document, QStringLiteral("OPEN"), false, true), core::WorkstationError);
}

// --- files

TEST_F(WorkstationTest, CopiesFilesIntoAFolder)
{
    EXPECT_FALSE(core::CopyFilesWithShell({}, programDir + QStringLiteral("/target")));
    // Blank names count as no names. Neither call may create the target folder, which the next
    // line checks.
    EXPECT_FALSE(core::CopyFilesWithShell({QString(), QStringLiteral("  ")}, programDir + QStringLiteral("/target")));
    EXPECT_FALSE(QDir(programDir + QStringLiteral("/target")).exists());

    const QString a = makeFile(QStringLiteral("src/a.fr3"), "layout a");
    const QString b = makeFile(QStringLiteral("src/b.fr3"), "layout b");
    // An older file of the same name is already in the target; the copy has to replace it without
    // asking.
    makeFile(QStringLiteral("target/b.fr3"), "old layout b");
    const QString target = programDir + QStringLiteral("/target/");
    ASSERT_TRUE(core::CopyFilesWithShell({a, b}, target));
    // Returns a marker for a file that cannot be opened, so a missing file cannot be mistaken for
    // an empty one.
    auto content = [&](const QString &name) {
        QFile f(QDir(target).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(content(QStringLiteral("a.fr3")), QByteArray("layout a"));
    EXPECT_EQ(content(QStringLiteral("b.fr3")), QByteArray("layout b"));
    // The exact list shows that the existing file was replaced and that no renamed or temporary
    // copy was left beside it.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{QStringLiteral("a.fr3"), QStringLiteral("b.fr3")}));

    // A missing file stops the copy with a message and false.
    ui::clearShownMessages();
    EXPECT_FALSE(core::CopyFilesWithShell({programDir + QStringLiteral("/src/none.fr3")}, target));
    EXPECT_EQ(ui::shownMessages().size(), 1);
}

TEST_F(WorkstationTest, ListsAndCountsFilesOfAFolder)
{
    makeFile(QStringLiteral("batches/1.dat"));
    makeFile(QStringLiteral("batches/2.DAT"));
    makeFile(QStringLiteral("batches/notes.txt"));
    // A folder whose name ends in .dat; it must not be counted or listed as a file.
    QDir().mkpath(programDir + QStringLiteral("/batches/old.dat"));
    const QString folder = programDir + QStringLiteral("/batches/");

    // Counts 1.dat and 2.DAT, so the extension is compared without regard to case.
    EXPECT_EQ(core::CountDatFilesInFolder(folder), 2);
    // A backslash at the end is accepted as a separator just as a slash is.
    EXPECT_EQ(core::CountDatFilesInFolder(programDir + QStringLiteral("/batches\\")), 2);
    EXPECT_EQ(core::CountDatFilesInFolder(programDir + QStringLiteral("/nothing/")), 0);
    // The last argument chooses the form of the result: false gives bare names, true gives full
    // paths, as in the next call.
    EXPECT_EQ(core::ListFilesInFolder(folder, QStringLiteral("dat"), false),
              (QStringList{QStringLiteral("1.dat"), QStringLiteral("2.DAT")}));
    EXPECT_EQ(core::ListFilesInFolder(programDir + QStringLiteral("/batches"), QStringLiteral("txt"), true),
              QStringList{programDir + QStringLiteral("/batches/notes.txt")});
    // The star takes every extension, yet the result is three and not four because the folder
    // old.dat is left out.
    EXPECT_EQ(core::ListFilesInFolder(folder, QStringLiteral("*"), false).size(), 3);
}

// --- services, version, screen and time

TEST_F(WorkstationTest, ServicesAreAskedOfTheSystemsServiceManagerWithAnArgumentList)
{
    QList<QStringList> calls;
    QString load = QStringLiteral("loaded");
    QString active = QStringLiteral("active");
    int exitCode = 0;
    QString complaint;
    // Stands in for the service manager: it records the arguments and answers with the variables
    // above, which it holds by reference. Changing them between calls is enough to change what the
    // routines see.
    os::setServiceCommandRunner([&](const QStringList &arguments) {
        calls << arguments;
        os::ServiceCommandOutput out;
        out.exitCode = exitCode;
        out.standardOutput = QStringLiteral("LoadState=%1\nActiveState=%2\n").arg(load, active);
        out.standardError = complaint;
        return out;
    });
    const QString fb = QStringLiteral("firebird3.0");

    struct StateCase {
        const char *load;
        const char *active;
        int state;
    };
    // The numbers match the status texts checked in the next test: 1 stopped, 2 start pending, 3
    // stop pending, 4 started. 0 means that no state could be determined. A masked service is
    // still an installed one, and an unknown active state gives 0 without making the service count
    // as absent.
    const StateCase states[] = {
        {"loaded", "active", 4},       {"loaded", "reloading", 4}, {"loaded", "inactive", 1},
        {"loaded", "failed", 1},       {"loaded", "activating", 2}, {"loaded", "deactivating", 3},
        {"loaded", "something new", 0}, {"not-found", "inactive", 0}, {"masked", "inactive", 1},
    };
    for (const StateCase &c : states) {
        SCOPED_TRACE(std::string(c.load) + "/" + c.active);
        load = QString::fromLatin1(c.load);
        active = QString::fromLatin1(c.active);
        EXPECT_EQ(core::GetWindowsServiceState(QString(), fb), c.state);
        EXPECT_EQ(core::IsWindowsServiceRunning(QString(), fb), c.state == 4);
        EXPECT_EQ(core::IsWindowsServiceInstalled(QString(), fb), load != QLatin1String("not-found"));
    }
    ASSERT_FALSE(calls.isEmpty());
    // The two dashes end the options, so whatever follows is taken as a unit name and never as a
    // switch.
    EXPECT_EQ(calls.first(), (QStringList{QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                                          QStringLiteral("--"), fb}));

    // This computer, however written, is asked; another one is not.
    load = QStringLiteral("loaded");
    active = QStringLiteral("active");
    for (const QString &machine : {QString(), QStringLiteral("."), QStringLiteral("localhost"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("\\\\") + os::computerName()}) {
        // Cleared for each spelling, so that the count shows exactly one request per question.
        calls.clear();
        EXPECT_EQ(core::GetWindowsServiceState(machine, fb), 4) << machine.toStdString();
        EXPECT_EQ(calls.size(), 1);
    }
    calls.clear();
    // For a computer other than this one the answer is 0, and starting a service there returns
    // false. The empty call list shows that the local manager was not asked in its place.
    EXPECT_EQ(core::GetWindowsServiceState(QStringLiteral("ACCOUNTS-PC"), fb), 0);
    EXPECT_FALSE(core::StartWindowsService(QStringLiteral("192.168.1.20"), fb, false));
    EXPECT_TRUE(calls.isEmpty());

    // A manager that does not answer: cannot be opened.
    exitCode = 1;
    // The runner still prints "loaded" and "active" here, so this shows that a non-zero exit code
    // outweighs the text.
    EXPECT_EQ(core::GetWindowsServiceState(QString(), fb), 0);
    EXPECT_FALSE(core::IsWindowsServiceInstalled(QString(), fb));

    // Names that are no unit name never reach the manager.
    calls.clear();
    // Back to success, so the failures below can only come from the check of the name.
    exitCode = 0;
    // Covers an empty name, blanks with shell characters, a leading dash, a command substitution,
    // a line break and a slash. Each is refused quietly when the last argument is false, and with
    // an exception when it is true.
    for (const char *name : {"", "fb; rm -rf ~", "-H evil.example.com", "$(id)", "fb\nx", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(core::GetWindowsServiceState(QString(), QString::fromLatin1(name)), 0);
        EXPECT_FALSE(core::IsWindowsServiceInstalled(QString(), QString::fromLatin1(name)));
        EXPECT_FALSE(core::StartWindowsService(QString(), QString::fromLatin1(name), false));
        EXPECT_THROW(core::StopWindowsService(QString(), QString::fromLatin1(name), true), core::WorkstationError);
    }
    EXPECT_TRUE(calls.isEmpty());

    // Start and stop are requests that neither wait nor ask for a password.
    EXPECT_TRUE(core::StartWindowsService(QString(), fb, true));
    // The service name is passed on as given and comes last, after the two dashes.
    EXPECT_EQ(calls.last(), (QStringList{QStringLiteral("start"), QStringLiteral("--no-block"),
                                         QStringLiteral("--no-ask-password"), QStringLiteral("--"), fb}));
    EXPECT_TRUE(core::StopWindowsService(QString(), fb, false));
    EXPECT_EQ(calls.last().first(), QStringLiteral("stop"));
    exitCode = 4;
    // The line break at the end must be gone from the exception text compared below.
    complaint = QStringLiteral("Failed to start firebird3.0.service: Access denied\n");
    // With false as the last argument a refused start only returns false; the same call with true
    // raises the manager's own complaint.
    EXPECT_FALSE(core::StartWindowsService(QString(), fb, false));
    try {
        core::StartWindowsService(QString(), fb, true);
        ADD_FAILURE() << "no error raised";
    } catch (const core::WorkstationError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Failed to start firebird3.0.service: Access denied"));
    }

    // The real manager (or none at all) for a service nobody has.
    os::setServiceCommandRunner({});
    const QString none = QStringLiteral("tarvane-test-no-such-service");
    // A manager that does not know the unit and a system without one must give the same answers,
    // so the test does not depend on the machine it runs on.
    EXPECT_EQ(core::GetWindowsServiceState(QString(), none), 0);
    EXPECT_FALSE(core::IsWindowsServiceInstalled(QString(), none));
    EXPECT_FALSE(core::StopWindowsService(QString(), none, false));
}

TEST_F(WorkstationTest, ServiceStatusTextsVersionsAndScaling)
{
    // In the order of the state numbers 1 to 7, so state 4 reads entry 3, "Started".
    const char *const states[] = {"Stopped",          "Start Pending", "Stop Pending", "Started",
                                  "Continue Pending", "Pause Pending", "Paused"};
    for (int state = 1; state <= 7; ++state) {
        QString text;
        core::GetWindowsServiceStatusText(state, text);
        EXPECT_EQ(text, QString::fromLatin1(states[state - 1]));
    }
    QString kept = QStringLiteral("as before");
    // A number outside 1 to 7 leaves the caller's text as it was and does not empty it.
    core::GetWindowsServiceStatusText(9, kept);
    EXPECT_EQ(kept, QStringLiteral("as before"));

    // None of the Windows version names matches on this platform, not even the "or later" form.
    for (const char *name : {"2000", "XP", "2003", "vista", ">=VISTA", "10"})
        EXPECT_FALSE(core::IsWindowsVersion(QString::fromLatin1(name))) << name;

    EXPECT_EQ(core::ScaleToDPI(100, 96), 100);
    // Below 96 dpi nothing is shrunk: 100 stays 100 and does not become 75.
    EXPECT_EQ(core::ScaleToDPI(100, 72), 100);
    // 96 dpi is the base, so 100 * 120 / 96 gives 125.
    EXPECT_EQ(core::ScaleToDPI(100, 120), 125);
    // 75 * 144 / 96 is 112.5, which pins the rounding to 113 and not down to 112.
    EXPECT_EQ(core::ScaleToDPI(75, 144), 113);
    // The dpi of the screen differs between machines, so the value is compared with the explicit
    // routine and not with a fixed number.
    EXPECT_EQ(core::ScaleToScreenDPI(840), core::ScaleToDPI(840, os::logicalDpi()));

    EXPECT_EQ(core::GetWorkstationName(false), QSysInfo::machineHostName());
    EXPECT_EQ(core::GetWorkstationName(true), QSysInfo::machineHostName());
}

TEST_F(WorkstationTest, LocalTimeToUTCUsesTheOffsetInForceAtThatTime)
{
    // The zone belongs to the whole process and would affect later tests, so it is saved here and
    // put back at the end.
    const QByteArray savedTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Without this check a zone that did not take effect would show up only as confusing hour
    // differences below.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    // Summer (daylight time, +2) and winter (+1), whatever today is.
    EXPECT_EQ(core::LocalTimeToUTC(QDateTime(QDate(2024, 7, 1), QTime(12, 0))),
              QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(core::LocalTimeToUTC(QDateTime(QDate(2024, 1, 15), QTime(12, 0))),
              QDateTime(QDate(2024, 1, 15), QTime(11, 0), Qt::UTC));
    // Half past midnight in winter is 23:30 UTC of the day before, so the date has to move
    // together with the time.
    const QDateTime utc = core::LocalTimeToUTC(QDateTime(QDate(2024, 1, 15), QTime(0, 30)));
    EXPECT_EQ(utc.date(), QDate(2024, 1, 14));
    EXPECT_EQ(utc.time(), QTime(23, 30));
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
}

// --- addresses and the maker's pages

TEST_F(WorkstationTest, DecodesUrlTextAndFindsPorts)
{
    struct Case {
        const char *text;
        bool reverseSlash;
        const char *decoded;
    };
    // Escapes are decoded before slashes are turned: "%2F" becomes "/" and then "\" when the flag
    // is set. A broken escape is dropped with the characters it covers, so "100%zzx" gives "100x"
    // and "50%" gives "50". A plus sign stays as it is. Bytes that form UTF-8 are read as such
    // (%C3%A9), and a lone %E9 is read as Latin-1, both giving the same letter.
    const Case cases[] = {
        {"a%20b%2Fc", true, "a b\\c"},
        {"a%20b%2Fc", false, "a b/c"},
        {"/reports/x.pdf", true, "\\reports\\x.pdf"},
        {"100%zzx", false, "100x"},
        {"50%", false, "50"},
        {"x+y", false, "x+y"},
        {"caf%C3%A9", false, "caf\xc3\xa9"},
        {"%E9t%E9", false, "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::DecodeURLText(QString::fromUtf8(c.text), c.reverseSlash), QString::fromUtf8(c.decoded));
    }

    // Without a port in the address the scheme decides; a port that is written out, as 8080 below,
    // takes precedence.
    EXPECT_EQ(core::GetUrlPort(QStringLiteral("http://example.com/x")), 80);
    EXPECT_EQ(core::GetUrlPort(QStringLiteral("https://example.com")), 443);
    EXPECT_EQ(core::GetUrlPort(QStringLiteral("http://example.com:8080/a")), 8080);
    EXPECT_EQ(core::GetUrlPort(QStringLiteral("ftp://example.com")), 21);
}

TEST_F(WorkstationTest, MakerPagesOfflineAndWithoutAnAddress)
{
    online = false;
    EXPECT_TRUE(core::FetchMakerWebPage(QStringLiteral("/DataTemplates/DataTemplates.htm")).isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("You must have an active Internet connection to use this feature")});
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
    // Cleared so that the check after the help texts proves that those calls show nothing: asking
    // for help on an error must not bring up a second message.
    ui::clearShownMessages();
    EXPECT_EQ(core::GetErrorHelpText(QStringLiteral("deadlock")),
              QStringLiteral("Sorry no additional information was found for this error"));
    // A blank error text gives an empty answer and not the "no additional information" sentence.
    EXPECT_TRUE(core::GetErrorHelpText(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // Online, but no maker's address set.
    online = true;
    EXPECT_TRUE(core::FetchMakerWebPage(QStringLiteral("/x.htm")).isEmpty());
    EXPECT_EQ(core::GetErrorHelpText(QStringLiteral("deadlock")),
              QStringLiteral("Sorry no additional information was found for this error"));
    core::OpenMakerWebSite(1);
    EXPECT_TRUE(opened.isEmpty());

    // Stored with a slash at the end, while the address opened below has none.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                         QStringLiteral("https://www.example.com/"));
    // With the address in place, 3 still opens nothing and 2 opens the start page, so the number
    // decides as well as the setting.
    core::OpenMakerWebSite(3);
    EXPECT_TRUE(opened.isEmpty());
    core::OpenMakerWebSite(2);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com"))});
}

// Reads the help page over real HTTP from a small web server on the local machine, so fetching,
// the pair format and the matching are tested together.
TEST_F(WorkstationTest, ErrorHelpFromTheMakersPage)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        GTEST_SKIP() << "python3 is needed for the local web server";
    // The path below www is also the path of the address. The page holds NAME=text pairs; its last
    // two lines, one without a name and one without an equals sign, are there to be skipped.
    makeFile(QStringLiteral("www/Update/Tarvane/ErrorInfo.htm"),
             "DEADLOCK=Another user is changing the same record.\r\n"
             "FOREIGN KEY=The record is still used elsewhere.\r\n"
             "=a line without a name\r\n"
             "not a pair\r\n");
    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port. The inner block ends the probe's life and frees
        // that port before the web server has to bind it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // If a fatal assertion leaves the test early, the destructor of QProcess kills the server, so
    // it does not outlive the test.
    QProcess server;
    server.start(python, {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                          QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                          programDir + QStringLiteral("/www")});
    ASSERT_TRUE(server.waitForStarted());
    bool listening = false;
    // waitForStarted only tells that the process runs, not that it accepts connections, so the
    // port is tried up to 100 times with a short pause after each failure.
    for (int i = 0; i < 100 && !listening; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        listening = socket.waitForConnected(100);
        if (!listening)
            QTest::qWait(50);
    }
    ASSERT_TRUE(listening);
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                         QStringLiteral("http://127.0.0.1:%1").arg(port));

    // Both names occur in the error text, "Deadlock" in a different case, so both explanations
    // come back in the order of the page, each ended by a line break.
    EXPECT_EQ(core::GetErrorHelpText(QStringLiteral("lock conflict on no wait transaction; Deadlock; "
                                                    "violation of FOREIGN KEY constraint")),
              QStringLiteral("Another user is changing the same record.\nThe record is still used elsewhere.\n"));
    EXPECT_EQ(core::GetErrorHelpText(QStringLiteral("arithmetic overflow")),
              QStringLiteral("Sorry no additional information was found for this error"));
    EXPECT_TRUE(core::FetchMakerWebPage(QStringLiteral("/Update/Tarvane/ErrorInfo.htm"))
                    .startsWith(QStringLiteral("DEADLOCK=")));
    // A page the server does not have gives an empty text, and the check below shows that it gives
    // no message either.
    EXPECT_TRUE(core::FetchMakerWebPage(QStringLiteral("/Update/Tarvane/Missing.htm")).isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    server.terminate();
    server.waitForFinished(5000);
}

// --- windows and dialogs

TEST_F(WorkstationTest, PlacesFormsOnTheMainWindow)
{
    QWidget form;
    form.resize(200, 100);
    form.move(5, 7);
    core::CentreFormOnMainWindow(&form); // no main window: untouched
    EXPECT_EQ(form.pos(), QPoint(5, 7));

    core::TfrmMain main;
    // Moved away from the screen corner so that window and screen coordinates differ; otherwise a
    // missing conversion would go unnoticed.
    main.move(100, 50);
    main.show();
    // Everything docked at the top: the menu and the top bars.
    int barHeight = main.menuWidget() && main.menuWidget()->isVisible() ? main.menuWidget()->height() : 0;
    // Bar heights are measured and not written down, because they depend on the style and the
    // fonts of the machine.
    int bottomHeight = main.statusBar()->isVisible() ? main.statusBar()->height() : 0;
    for (QToolBar *bar : main.findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden and floating bars take no room from the area in which the form is centred.
        if (!bar->isVisible() || bar->isFloating())
            continue;
        if (main.toolBarArea(bar) == Qt::TopToolBarArea)
            barHeight += bar->height();
        else if (main.toolBarArea(bar) == Qt::BottomToolBarArea)
            bottomHeight += bar->height();
    }
    QToolBar *left = new QToolBar(&main);
    // A bar on the left makes the free area start to the right of the window's edge, so the
    // horizontal offset is tested too.
    main.addToolBar(Qt::LeftToolBarArea, left);
    left->show();
    const int barWidth = left->width();
    core::CentreFormOnMainWindow(&form);
    // The free area is what the bars leave, less 6 across and 4 down. Half of what the form does
    // not fill goes before it: with 794 free and a form 200 wide, it starts 297 to the right of
    // the bar.
    const int freeWidth = main.width() - barWidth - 6;
    const int freeHeight = main.height() - barHeight - bottomHeight - 4;
    EXPECT_EQ(form.pos(), main.mapToGlobal(QPoint(barWidth + (freeWidth - 200) / 2,
                                                  barHeight + (freeHeight - 100) / 2)));
    // Larger than the free area: never above or left of it.
    form.resize(3000, 2000);
    core::CentreFormOnMainWindow(&form);
    // The corner expected is the window's own origin, with no bar width or height added.
    EXPECT_EQ(form.pos(), main.mapToGlobal(QPoint(0, 0)));

    QWidget page;
    page.resize(100, 500);
    core::LimitPageControlHeight(&page, 600, 300); // 500 > 450
    EXPECT_EQ(page.height(), 300);
    // 450 is exactly the limit for 600, which shows that only a page above it is cut down.
    page.resize(100, 450);
    core::LimitPageControlHeight(&page, 600, 300); // not taller
    EXPECT_EQ(page.height(), 450);

    // As a child with the window flag it is a window of its own, so disabling its parent does not
    // disable it. It is declared after main and therefore destroyed first, before main would
    // delete its children.
    QWidget dialog(&main, Qt::Window);
    core::BringToFrontAndDisableMain(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    main.setEnabled(true);
}

TEST_F(WorkstationTest, PicksFromAValueList)
{
    const QString values = QStringLiteral("\"Cash Drop (Out)\",\"Cash Drop (In)\",\"Pay (In)\",\"Pay (Out)\"");
    // A fatal assertion in here leaves only the handler, not the test; the watch then closes the
    // dialog, and the comparison of the result below still runs.
    onNextModal([](QDialog *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("lbValues"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Transaction Type"));
        EXPECT_EQ(list->count(), 4);
        // The first row is chosen from the start, which is why pressing OK without a click gives
        // "Cash Drop (Out)" further down.
        EXPECT_EQ(list->currentRow(), 0);
        QListWidgetItem *item = list->item(2);
        // The click selects, the second press of the pair is the double
        // click (as the window system reports it).
        const QPoint at = list->visualItemRect(item).center();
        // Item views take mouse input on their viewport, so the events go there, at the middle of
        // the third row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &twice);
    });
    // The value comes back without its quotes, and the double click alone has closed the dialog;
    // OK was not pressed.
    EXPECT_EQ(core::PickFromValueList(QStringLiteral("Transaction Type"), values), QStringLiteral("Pay (In)"));

    onNextModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click(); });
    EXPECT_EQ(core::PickFromValueList(QStringLiteral("Transaction Type"), values), QStringLiteral("Cash Drop (Out)"));

    // Closed without a choice: nothing chosen.
    onNextModal([](QDialog *d) { d->reject(); });
    EXPECT_TRUE(core::PickFromValueList(QStringLiteral("Transaction Type"), values).isEmpty());
}

TEST_F(WorkstationTest, ProformaAndPrintOptionDialogs)
{
    // Both start out opposite to what the first dialog should return, so each of them has to be
    // written by the call.
    bool proforma = false;
    bool preview = true;
    onNextModal([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Invoice / Proforma"));
        // Wide enough for its title in the title bar's bold, beside the
        // bar's buttons.
        QFont title = d->font();
        // Title bars commonly draw in bold, which is wider than the dialog's own font, so the text
        // is measured that way.
        title.setBold(true);
        EXPECT_GE(d->width(), QFontMetrics(title).horizontalAdvance(d->windowTitle()) + 100);
        auto *box = d->findChild<QCheckBox *>(QStringLiteral("chbxPreview"));
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        d->findChild<QRadioButton *>(QStringLiteral("rbProforma"))->setChecked(true);
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    // The first argument is false, so the preview box is off and locked, and preview has to come
    // back false although it went in as true.
    EXPECT_TRUE(core::ShowProformaOptions(false, proforma, preview));
    EXPECT_TRUE(proforma);
    EXPECT_FALSE(preview);

    onNextModal([](QDialog *d) {
        EXPECT_TRUE(d->findChild<QCheckBox *>(QStringLiteral("chbxPreview"))->isChecked());
        d->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    // Cancel makes the result false, but both values are still written: proforma goes from true to
    // false and preview from false to true, the state in which this dialog opens. Callers have to
    // look at the result before they use the values.
    EXPECT_FALSE(core::ShowProformaOptions(true, proforma, preview));
    EXPECT_FALSE(proforma);
    EXPECT_TRUE(preview);

    struct Case {
        const char *button; // nullptr: closed
        int code;
        const char *layout;
    };
    // The second layout of the pair is used for e-mail only. Each other way out, closing included,
    // leaves the first.
    const Case cases[] = {
        {"btnScreen", 0, "/reports/invoice.fr3"},
        {"btnPrint", 1, "/reports/invoice.fr3"},
        {"btnEmail", 2, "/reports/invoice-email.fr3"},
        {nullptr, -1, "/reports/invoice.fr3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Set anew in each round, because the call replaces the pair with the one path that was
        // chosen.
        QString layout = QStringLiteral("/reports/invoice.fr3;/reports/invoice-email.fr3");
        onNextModal([&c](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Report Options"));
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("edtReport"));
            EXPECT_EQ(edit->text(), QStringLiteral("invoice.fr3"));
            // The field shows only the file name; the full path is kept in the tool tip.
            EXPECT_EQ(edit->toolTip(), QStringLiteral("/reports/invoice.fr3"));
            EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Two copies"));
            if (c.button)
                d->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
            else
                d->reject();
        });
        EXPECT_EQ(core::ShowPrintOptions(layout, QStringLiteral("Two copies")), c.code);
        EXPECT_EQ(layout, QString::fromLatin1(c.layout));
    }
    // One file only: Email keeps it.
    QString single = QStringLiteral("/reports/statement.fr3");
    onNextModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnEmail"))->click(); });
    EXPECT_EQ(core::ShowPrintOptions(single), 2);
    EXPECT_EQ(single, QStringLiteral("/reports/statement.fr3"));
}

TEST_F(WorkstationTest, QuestionDialogAndBarcodePromptOfTheSalesRoutines)
{
    onNextModal([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmTvnQuestion"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Question"));
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lblQuestion"))->text(),
                  QStringLiteral("Would you like a Map or Directions?"));
        auto *b1 = d->findChild<QPushButton *>(QStringLiteral("btn_1"));
        auto *b2 = d->findChild<QPushButton *>(QStringLiteral("btn_2"));
        auto *b3 = d->findChild<QPushButton *>(QStringLiteral("btn_3"));
        EXPECT_EQ(b1->text(), QStringLiteral("Map"));
        // A hidden button tells that this question has two answers. The check means something
        // because the watch calls the handler only once the dialog is visible.
        EXPECT_FALSE(b2->isVisible());
        EXPECT_EQ(b3->text(), QStringLiteral("Directions"));
        EXPECT_TRUE(b1->isDefault());
        b3->click();
    });
    // An empty title gives "Question". The third button stands for 2 even though the second is
    // hidden, and closing the next dialog gives -1.
    EXPECT_EQ(core::AskButtonQuestion(QStringLiteral("Would you like a Map or Directions?"), 5, QString()), 2);

    onNextModal([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(d->findChild<QPushButton *>(QStringLiteral("btn_3"))->text(), QStringLiteral("Job Deposit"));
        d->reject();
    });
    EXPECT_EQ(core::AskButtonQuestion(QStringLiteral("Please choose what you wish to create"), 11,
                                  QStringLiteral("Options")),
              -1);

    onNextModal([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Bar Code"));
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lblPrompt"))->text(), QStringLiteral("Please Scan Bar Code"));
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("edtBarcode"));
        // A scanner types like a keyboard, so the field must have the focus without a click or the
        // code would be lost.
        EXPECT_EQ(d->focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("4006381333931"));
        QTest::keyClick(edit, Qt::Key_Return); // the scanner's Enter confirms
    });
    QString code;
    EXPECT_TRUE(core::PromptScanBarcode(code, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")));
    EXPECT_EQ(code, QStringLiteral("4006381333931"));

    onNextModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click(); });
    QString untouched = QStringLiteral("before");
    EXPECT_FALSE(core::PromptScanBarcode(untouched, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")));
    // After Cancel the caller's text is kept, so it can hold an earlier code.
    EXPECT_EQ(untouched, QStringLiteral("before"));
}

// --- text routines and the address map

TEST_F(WorkstationTest, TextRoutines)
{
    // Text with a line break inside it is returned as it is. The next text is one unbroken run and
    // loses only the break at its end, and a single character gives an empty result.
    EXPECT_EQ(core::PrepareScriptUnitText(QStringLiteral("begin\r\nend.")), QStringLiteral("begin\r\nend."));
    EXPECT_EQ(core::PrepareScriptUnitText(QStringLiteral("QkFTRTY0\r\n")), QStringLiteral("QkFTRTY0"));
    EXPECT_EQ(core::PrepareScriptUnitText(QStringLiteral("x")), QString());

    // Entries are separated by commas, and the last word of an entry is its key: "jo" finds "Jobs
    // JO" in spite of the case and gives "Jobs". A key that is not found comes back itself.
    EXPECT_EQ(core::FindEntryByLastField(QStringLiteral("Sales SO,Jobs JO"), QStringLiteral("jo")),
              QStringLiteral("Jobs"));
    EXPECT_EQ(core::FindEntryByLastField(QStringLiteral("Sales SO,Jobs JO"), QStringLiteral("PO")),
              QStringLiteral("PO"));

    QStringList tables = {QStringLiteral("ITEMMASTER"), QStringLiteral("USERMASTER"), QStringLiteral("RDB$PAGES"),
                          QStringLiteral("MON$RDB$X"), QStringLiteral("usermaster")};
    // RDB$ counts anywhere in a name, as MON$RDB$X shows. USERMASTER is removed as well, but only
    // in capitals: the entry in small letters stays.
    core::RemoveSystemTablesFromList(tables);
    EXPECT_EQ(tables, (QStringList{QStringLiteral("ITEMMASTER"), QStringLiteral("usermaster")}));

    EXPECT_FALSE(core::IsScriptRequestPending());
    // A waiting parameter alone is not enough; the request counts as pending only once the running
    // flag is set too.
    core::run().ScriptScreenParameters << QStringLiteral("GOTO=SO1001");
    EXPECT_FALSE(core::IsScriptRequestPending());
    core::run().GeneralScriptRunning = true;
    EXPECT_TRUE(core::IsScriptRequestPending());

    // A customer whose delivery address has only a city and a country.
    EXPECT_EQ(core::JoinAddressParts({QString(), QStringLiteral(" "), QString(), QString(), QString(),
                                      QStringLiteral("Springfield"), QStringLiteral("USA")}),
              QStringLiteral("Springfield,USA"));
    // The kind is matched without regard to case, and the key stays a parameter of the statement
    // and is not written into its text.
    EXPECT_TRUE(core::LocationMapStatement(QStringLiteral("customer"))
                    .endsWith(QStringLiteral("DELIVERYCOUNTRY from CUSTOMERMASTER where CUSTOMER=:KEYVALUE")));
    EXPECT_TRUE(core::LocationMapStatement(QStringLiteral("Call Ticket"))
                    .endsWith(QStringLiteral("from CALLNOTES where TICKETID=:KEYVALUE")));
    // A kind without an address table gives an empty statement, which is how ShowLocationMap in
    // the next test comes to open nothing.
    EXPECT_TRUE(core::LocationMapStatement(QStringLiteral("Invoice")).isEmpty());
}

// --- the database routines

TEST_F(WorkstationTest, DatabaseRoutines)
{
    connectCompany();
    EXPECT_TRUE(core::TableExists(QStringLiteral("USERMASTER")));
    EXPECT_TRUE(core::TableExists(QStringLiteral("usermaster")));
    // This table exists in every Firebird database, but system tables are reported as absent.
    EXPECT_FALSE(core::TableExists(QStringLiteral("RDB$DATABASE")));
    EXPECT_FALSE(core::TableExists(QStringLiteral("NOSUCHTABLE")));
    // The quote in the name must not change the query; the whole text is simply a table that does
    // not exist.
    EXPECT_FALSE(core::TableExists(QStringLiteral("USERMASTER' or '1'='1")));

    // Columns and table are checked against the connected database, so this needs connectCompany
    // first. The columns keep the order in which they were asked for.
    EXPECT_EQ(core::BuildSelectStatement({QStringLiteral("USERNAME"), QStringLiteral("ADLEVEL")},
                                         QStringLiteral("USERMASTER")),
              QStringLiteral("SELECT USERNAME,ADLEVEL from USERMASTER"));
    // Names that are not the table's columns never reach the statement.
    EXPECT_THROW(core::BuildSelectStatement({QStringLiteral("USERNAME from USERMASTER union select PWORD")},
                                            QStringLiteral("USERMASTER")),
                 core::WorkstationError);
    EXPECT_THROW(core::BuildSelectStatement({QStringLiteral("USERNAME")}, QStringLiteral("NOSUCHTABLE")),
                 core::WorkstationError);

    // A customer with nothing invoiced has no history page to show.
    core::clearShownDBErrors();
    EXPECT_FALSE(core::GetDisplayHistoryTab(QStringLiteral("Customer"), QStringLiteral("ACME")));
    // False alone could also come from a failed statement; the empty error list shows that the
    // query ran and found nothing.
    EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    // A schedule row of an order without a job type gets no mapping.
    core::ResetScheduleMapping(QStringLiteral("SO1"), 1, 10.0);

    // An output with more than one stored layout.
    EXPECT_FALSE(core::HasMultipleReportLayouts(QStringLiteral("Invoice")));
    db::Database &company = *core::dmModule()->IBDatabase;
    // Both rows go in through one transaction, passed on as &t, and have to be visible to the
    // routine that is asked right after it.
    db::runInOwnTransaction(company, [&](db::Transaction &t) {
        db::execSql(company, QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME) values ('L1', 'Invoice')"),
                    {}, &t);
        db::execSql(company, QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME) values ('L2', 'Invoice')"),
                    {}, &t);
    });
    EXPECT_TRUE(core::HasMultipleReportLayouts(QStringLiteral("Invoice")));

    // A customer without an address, and a kind without a table, open nothing.
    core::ShowLocationMap(QStringLiteral("C1"), QStringLiteral("Customer"));
    core::ShowLocationMap(QStringLiteral("C1"), QStringLiteral("Invoice"));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
