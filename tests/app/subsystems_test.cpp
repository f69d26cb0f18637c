// What the subsystems above the core do when the core calls them, with the
// providers installed as the program installs them.
#include "core/coretest.h"
#include "core/frmdberror.h"

#include "common/currencydisplay.h"
#include "common/screenmenus.h"
#include "core/datascreenhost.h"
#include "core/editrepository.h"
#include "core/frmmain.h"
#include "core/moduleservices.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/scripthost.h"
#include "core/standins.h"

#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QTimer>
#include <QPrinterInfo>
#include <QTest>

namespace {

using ProgramTest = coretest::CoreTest;

TEST_F(ProgramTest, QueueModeStartsTheScheduleTimersOfTheIntervalSchedules)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    static const char *const days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    const QString today = QString::fromLatin1(days[QDate::currentDate().dayOfWeek() - 1]);
    const QString insert = QStringLiteral("insert into OUTPUTSCHEDULE (SCHEDULETYPE, ISACTIVE, %1, INTERVAL, OUTPUTNAME) "
                                          "values ('%2', %3, %4, %5, '%6')");
    execOn(company, {insert.arg(today, QStringLiteral("Interval")).arg(1).arg(1).arg(15).arg(QStringLiteral("A")),
                   insert.arg(today, QStringLiteral("Interval")).arg(0).arg(1).arg(5).arg(QStringLiteral("inactive")),
                   insert.arg(today, QStringLiteral("Fixed")).arg(1).arg(1).arg(5).arg(QStringLiteral("fixed")),
                   insert.arg(today, QStringLiteral("Interval")).arg(1).arg(0).arg(5).arg(QStringLiteral("not today")),
                   insert.arg(today, QStringLiteral("Interval")).arg(1).arg(1).arg(60).arg(QStringLiteral("B"))});
    ASSERT_TRUE(core::ReadCommandLine(executable(), {QStringLiteral("QUEUESERVICE")}));
    core::TdmModule *dm = createFor(company);
    // The queue itself is not built: its tick is recorded by a stand-in.
    QStringList queued;
    coretest::installStandIns();
    coretest::standIns().QueueScheduledOutput = [&](const QString &id) { queued << id; };
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dm->ReportTimer->isActive());
    EXPECT_EQ(dm->ReportTimer->interval(), 5000);
    EXPECT_TRUE(dm->QueueAttemptCounts.isEmpty());
    EXPECT_EQ(dm->QueueAttemptLimit, 5);
    ASSERT_EQ(dm->IntervalScheduleTimers.size(), 2);
    QList<int> intervals;
    for (const auto &t : dm->IntervalScheduleTimers) {
        EXPECT_TRUE(t.timer->isActive());
        intervals << t.timer->interval();
    }
    std::sort(intervals.begin(), intervals.end());
    EXPECT_EQ(intervals, (QList<int>{15 * 60000, 60 * 60000}));

    // A timer's tick queues its own schedule.
    dm->IntervalScheduleTimers.at(1).timer->setInterval(1);
    dm->IntervalScheduleTimers.at(1).timer->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queued.isEmpty(); }, 2000));
    EXPECT_EQ(queued.value(0), dm->IntervalScheduleTimers.at(1).scheduleId);
}

TEST_F(ProgramTest, TheCompanysDataTriggerScriptsAreLoaded)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("insert into SYSTEMDATASCRIPTS (SCREENNAME, TABLENAME, SQLTYPE, SCRIPTNAME) "
                                  "values ('Items', 'ITEMMASTER', 'Insert', 'Check Item')")});
    core::TdmModule *dm = createFor(company);
    ASSERT_TRUE(core::run().DatabaseConnected);
    EXPECT_EQ(dm->ScreenDataScripts, QStringList{QStringLiteral("Items;ITEMMASTER;Insert=Check Item")});
}

TEST_F(ProgramTest, PrintingWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    EXPECT_FALSE(core::outputHost().PrintTextLines({QStringLiteral("a line")}));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Error Printing text."));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
}

TEST_F(ProgramTest, ACommandLineScriptWithoutACompanyIsNotFound)
{
    core::run().AppPath = programDir + QLatin1Char('/');
    EXPECT_FALSE(core::scriptHost().RunCommandLineScript(QStringLiteral("SCRIPT=Nightly Run")));
    QFile log(QDir(programDir).filePath(QStringLiteral("scripterr.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith(QLatin1Char('['))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("] The Script (Nightly Run) was not found")))
        << line.toStdString();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The lines of the program folder's "scripterr.log" that name the script.
QStringList scriptErrorLines(const QString &programDir, const QString &script)
{
    QFile log(QDir(programDir).filePath(QStringLiteral("scripterr.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("Script (") + script + QLatin1Char(')')))
            lines << line;
    return lines;
}

TEST_F(ProgramTest, EveryWayOfStartingAScriptRunsItOrSaysWhyNot)
{
    core::setCipher(coretest::testCipher);
    const QString company = singleUserCompany();
    auto stored = [&](const char *name, const char *group) {
        execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, "
                                        "USERNAME) values ('%1', 'begin ExecuteSQL(''insert into ANALYSISGROUPS "
                                        "(ANALYSISGROUP) values (''''%2'''')''); end.', 'Standard', 'ALL_USERS')")
                             .arg(QLatin1String(name), QLatin1String(group))});
    };
    stored("Nightly", "NIGHTLY");
    stored("Recalculate Stock", "RECALC");
    core::TdmModule *dm = createFor(company);
    ASSERT_TRUE(core::run().DatabaseConnected);
    ASSERT_FALSE(core::run().LoginRequired);
    auto ran = [&](const char *group) {
        return valueFrom(company, QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = '%1'")
                                      .arg(QLatin1String(group)))
                   .toInt()
               == 1;
    };
    const QString notTheMakers = QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited");
    const QString question =
        QStringLiteral("You are about to run a script that will modify your data, do you wish to continue?");
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return r.buttons & ui::BtnYes ? int(ui::mrYes) : int(ui::mrOk); });

    // File > Run Command Script, a file chosen, Yes: a plain file is not the maker's.
    writeFile(QStringLiteral("fix.txt"), "begin end.");
    {
        coretest::FileDialogAnswer choose{QDir(programDir).filePath(QStringLiteral("fix.txt"))};
        dm->MainActions->find(QStringLiteral("acTarvaneHotFix"))->execute();
    }
    EXPECT_EQ(messageTexts(), (QStringList{question, notTheMakers}));
    EXPECT_EQ(scriptErrorLines(programDir, QDir(programDir).filePath(QStringLiteral("fix.txt"))).size(), 0);

    // A shortcut of the user that names a stored script runs it.
    ui::clearShownMessages();
    dm->ShorcutList = QStringList{QStringLiteral("Ctrl+K=Nightly"), QStringLiteral("Ctrl+M=Missing")};
    EXPECT_TRUE(core::RunUserShortcut(QStringLiteral("Ctrl+K")));
    EXPECT_TRUE(ran("NIGHTLY")) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    // One that names no script is logged as not found, and shows nothing.
    EXPECT_TRUE(core::RunUserShortcut(QStringLiteral("Ctrl+M")));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QStringList missing = scriptErrorLines(programDir, QStringLiteral("Missing"));
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing.first().trimmed().endsWith(QStringLiteral("] The Script (Missing) was not found")));

    // A related script of a screen's links menu.
    QAction related(QStringLiteral("Recalculate"));
    related.setToolTip(QStringLiteral("Recalculate Stock"));
    common::RelatedScriptClickEvent(&related);
    EXPECT_TRUE(ran("RECALC"));

    // A user-defined menu entry of a script's text.
    {
        core::TfrmMain main;
        QAction entry(QStringLiteral("Month End"));
        entry.setProperty("kind", 1);
        entry.setProperty("hint", QStringLiteral("begin ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) "
                                                 "values (''MONTH'')'); end."));
        main.CustomLinkClick(&entry);
    }
    EXPECT_TRUE(ran("MONTH"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramTest, AScriptRunWhoseScriptDidNotRunEndsWithItsOwnStatus)
{
    core::setCipher(coretest::testCipher);
    writeOverride(singleUserCompany());
    const int code = core::RunTarvane({executable(), QStringLiteral("SCRIPT=missing.pas")});
    EXPECT_EQ(code, core::kExitScriptFailed);
    EXPECT_EQ(code, 2);
    // A batch job's run shows nothing; the log says why.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scriptErrorLines(programDir, QStringLiteral("missing.pas")).size(), 1);
}

TEST_F(ProgramTest, TheLoneUsersLoginScriptStartsOnceTheMainWindowIsThere)
{
    core::setCipher(coretest::testCipher);
    const QString company = singleUserCompany();
    execOn(company, {QStringLiteral("update USERMASTER set LOGINSCRIPTNAME='MyLoginScript' where USERNAME='ADMIN'"),
                     QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                    "values ('MyLoginScript', 'begin ShowMessage(''Good morning''); end.', "
                                    "'Standard', 'ALL_USERS')")});
    writeOverride(company);
    const QString unavailable = QStringLiteral("Good morning");
    bool windowWasThere = false;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        if (r.text == unavailable)
            windowWasThere = core::frmMain() && core::frmMain()->isVisible();
        return ui::modalResultOf(r.defaultButton);
    });
    // The program runs until the script has been asked for and a while
    // longer (a second start would show by then), or ends after 15 s.
    QElapsedTimer sinceAsked;
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!sinceAsked.isValid() && messageTexts().contains(unavailable))
            sinceAsked.start();
        if (sinceAsked.isValid() && sinceAsked.elapsed() > 2500)
            core::TerminateOnSignal();
    });
    driver.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { core::TerminateOnSignal(); });
    guard.start(15000);
    core::RunTarvane({executable()});
    driver.stop();
    guard.stop();

    EXPECT_EQ(messageTexts().count(unavailable), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(windowWasThere);
    // The script ran once, and nothing was logged of it.
    EXPECT_TRUE(scriptErrorLines(programDir, QStringLiteral("MyLoginScript")).isEmpty());
}

TEST_F(ProgramTest, TheSettingsLoadReloadsTheDisplayDecimalsAndTheCurrencyEditor)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("update SYSTEMMASTER set DISPLAYDECIMALS=2, OVERRIDECURRENCYSYMBOL=null")});
    core::TdmModule *dm = createFor(company);
    ASSERT_TRUE(core::run().DatabaseConnected);
    EXPECT_EQ(common::DisplayDecimals(), 2);

    execOn(company, {QStringLiteral("update SYSTEMMASTER set DISPLAYDECIMALS=4")});
    core::LoadSystemSettings();
    EXPECT_EQ(common::DisplayDecimals(), 4);

    // The shared currency editor: the company's symbol (its override) with
    // the display decimals, in the run's format.
    execOn(company, {QStringLiteral("update SYSTEMMASTER set DISPLAYDECIMALS=3, OVERRIDECURRENCYSYMBOL='EUR'")});
    core::FormatSettings &f = core::run().RunFormatSettings;
    f.currencyString = QStringLiteral("$");
    f.currencyFormat = 2;
    f.negCurrencyFormat = 1;
    f.thousandSeparator = QLatin1Char(',');
    f.decimalSeparator = QLatin1Char('.');
    dm->LoadCompanySettings(true);
    EXPECT_EQ(dm->Repository->CurrencyEditor.kind, ui::EditorKind::Currency);
    EXPECT_EQ(dm->Repository->CurrencyEditor.displayMask, QStringLiteral("EUR ,0.000;-EUR,0.000"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramTest, ADataScreenIsAStoredScriptOfItsStyle)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE) "
                                    "values ('Visits', 'begin end.', 'Custom Data Screen')"),
                     QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE) "
                                    "values ('Nightly', 'begin end.', 'Standard')")});
    createFor(company);
    ASSERT_TRUE(core::run().DatabaseConnected);
    QString script;
    EXPECT_TRUE(core::dataScreenHost().GetCustomDataScreenScript(QStringLiteral("Visits"), script));
    EXPECT_EQ(script, QStringLiteral("begin end."));
    EXPECT_FALSE(core::dataScreenHost().GetCustomDataScreenScript(QStringLiteral("Nightly"), script));
    EXPECT_TRUE(script.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

} // namespace
