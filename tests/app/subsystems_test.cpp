// What the subsystems above the core do when the core calls them, with the
// providers installed as the program installs them.
#include "core/coretest.h"

#include "core/datascreenhost.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/scripthost.h"
#include "core/standins.h"

#include <QDate>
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
    EXPECT_EQ(dm->OutputQueueRepeatCounter, 0);
    EXPECT_EQ(dm->OutputQueueRepeatLimit, 5);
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

TEST_F(ProgramTest, CommandLineScriptIsRecordedAsFailedUntilTheScriptHostExists)
{
    core::run().AppPath = programDir + QLatin1Char('/');
    core::scriptHost().RunCommandLineScript(QStringLiteral("SCRIPT=Nightly Run"));
    QFile log(QDir(programDir).filePath(QStringLiteral("scripterr.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith(QLatin1Char('['))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("] Script (Nightly Run) Failed at: Start The script host is not "
                                             "available")))
        << line.toStdString();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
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
