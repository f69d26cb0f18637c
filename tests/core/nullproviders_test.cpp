// Before a subsystem's provider is installed, every call of its interface
// tells the user plainly that the feature is not available yet, through the
// one message routine, and fails.
#include "coretest.h"

#include "core/commonhost.h"
#include "core/companylist.h"
#include "core/datascreenhost.h"
#include "core/desktophost.h"
#include "core/documenthost.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/poshost.h"
#include "core/scripthost.h"
#include "core/standins.h"
#include "platform/ui/messagebox.h"

#include <QDir>

namespace {

class NullProviderTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first. Were the two calls swapped, anything it installs
        // would be back in place when the test body starts.
        CoreTest::SetUp();
        coretest::uninstallStandIns();
    }

    // Reduces the recorded requests to their texts, in the order shown. Comparing the result with
    // a one-entry list checks the wording and the number of messages at once. Kind and buttons are
    // dropped, so a test that needs them reads ui::shownMessages() itself.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::MessageRequest &r : ui::shownMessages())
            texts << r.text;
        return texts;
    }
};

TEST_F(NullProviderTest, EveryCallSaysSoAndFails)
{
    const QString reports = QStringLiteral("Reports are not available yet");
    const QString scripts = QStringLiteral("Scripts are not available yet");
    // The message follows the feature and not the interface it is called through. Two calls of the
    // script host answer with this text, and FillScreenReportsMenu of the common host answers with
    // the reports text.
    const QString links = core::kAccountingLinksUnavailable;
    const QString pos = QStringLiteral("The point of sale is not available yet");
    const QString documents = QStringLiteral("Documents are not available yet");
    const QString screens = QStringLiteral("Custom data screens are not available yet");
    const QString companies = QStringLiteral("The company list is not available yet");
    const QString lookups = QStringLiteral("Lookups are not available yet");
    const QString desktop = QStringLiteral("The desktop is not available yet");

    // Targets for the calls that hand back a value by reference. They are declared ahead of the
    // table because its lambdas hold references to them and run only in the loop further down.
    QString text = QStringLiteral("kept"), other;
    bool flag = true;
    core::DeliveryAddress address;

    // One row of the table. The std::function hides the differing signatures behind a plain bool
    // result, the call's name serves as the label of a failure, and the message is the only text
    // the call may show.
    struct Case {
        const char *call;
        std::function<bool()> run;
        QString message;
    };
    // Filling the table calls no provider yet; each lambda runs in the loop below, after the
    // message list has been cleared for it. A new interface call is covered by adding a row here.
    // Only rows that need the variables above capture them.
    const Case cases[] = {
        {"CreateIntervalScheduleTimers", [] { return core::outputHost().CreateIntervalScheduleTimers(); }, reports},
        {"RefreshIntervalScheduleTimers", [] { return core::outputHost().RefreshIntervalScheduleTimers(); }, reports},
        {"RunDueFixedSchedules", [] { return core::outputHost().RunDueFixedSchedules(); }, reports},
        {"ProcessOutputQueue", [] { return core::outputHost().ProcessOutputQueue(); }, reports},
        {"QueueScheduledOutput", [] { return core::outputHost().QueueScheduledOutput(QStringLiteral("7")); }, reports},
        {"PrintTextLines", [] { return core::outputHost().PrintTextLines({QStringLiteral("a line")}); }, reports},
        {"SendEmailThroughClient",
         [] {
             // The arguments merely fill the signature, since the call is expected to fail
             // whatever it is given. The same goes for the other rows.
             return core::outputHost().SendEmailThroughClient(QStringLiteral("s"), QStringLiteral("b"), QString(),
                                                              true, false, {}, {}, QString());
         },
         reports},
        {"RunOutputByName",
         [] { return core::outputHost().RunOutputByName(core::OutputByName(QStringLiteral("Invoice"), 5)).ran(); },
         reports},
        {"StoreReportLayoutsInDatabase", [] { return core::outputHost().StoreReportLayoutsInDatabase(); }, reports},
        {"RefreshAnalysisData", [] { return core::outputHost().RefreshAnalysisData(2); }, reports},

        {"RunCommandLineScript", [] { return core::scriptHost().RunCommandLineScript(QStringLiteral("SCRIPT=x")); },
         scripts},
        {"RunCustomScript", [] { return core::scriptHost().RunCustomScript(QStringLiteral("x"), false, false, false); },
         scripts},
        {"RunGeneralScript", [] { return core::scriptHost().RunGeneralScript(QStringLiteral("x"), QStringLiteral("y")); },
         scripts},
        {"LoadSystemDataScripts", [] { return core::scriptHost().LoadSystemDataScripts(); }, scripts},
        {"LoadRelatedScreenScripts", [] { return core::scriptHost().LoadRelatedScreenScripts(); }, scripts},
        {"CheckAccountingScriptUpdate", [] { return core::scriptHost().CheckAccountingScriptUpdate(true); }, scripts},
        {"GetLedgerDatabasePath",
         [&] { return core::scriptHost().GetLedgerDatabasePath(QStringLiteral("Online"), text); }, scripts},
        {"RunSystemActionScript", [] { return core::scriptHost().RunSystemActionScript(QStringLiteral("a;b")); },
         scripts},
        {"RunNamedScript", [] { return core::scriptHost().RunNamedScript(QStringLiteral("x"), QStringLiteral("y")); },
         scripts},
        {"GetUserWorkflowFiles", [&] { return core::scriptHost().GetUserWorkflowFiles(text); }, scripts},
        {"AddFirstWorkflow", [] { return core::scriptHost().AddFirstWorkflow(QStringLiteral("a.dat")); }, scripts},
        {"SetUserWorkflowFile", [] { return core::scriptHost().SetUserWorkflowFile(QStringLiteral("a.dat")); }, scripts},
        {"SetWorkflowObjectInterval",
         [] { return core::scriptHost().SetWorkflowObjectInterval(1, QStringLiteral("ScriptInterval"), QStringLiteral("2"), true); },
         scripts},
        {"UpdateFailedBatchesButton", [] { return core::scriptHost().UpdateFailedBatchesButton(); }, links},
        {"RunAccountingScript",
         [] { return core::scriptHost().RunAccountingScript(QByteArray("begin end."), -1, 1, false); }, links},
        {"CreateOrderScriptButtons",
         [] {
             // Null goes in for both pointer arguments. The expected provider only reports and
             // returns false, so it never has to look at them.
             return core::scriptHost().CreateOrderScriptButtons(nullptr, QStringLiteral("Batch"),
                                                                QStringLiteral("Sales Orders"), nullptr);
         },
         scripts},

        {"GetUserPOSSiteName", [&] { return core::posHost().GetUserPOSSiteName(text); }, pos},
        {"FindPosStation", [&] { return core::posHost().FindPosStation(QStringLiteral("s"), flag, other, text); }, pos},
        {"LoadPosStationSettings", [] { return core::posHost().LoadPosStationSettings(QStringLiteral("T"), {}); }, pos},
        {"IsEndOfDayInProgress", [&] { return core::posHost().IsEndOfDayInProgress(flag); }, pos},

        {"GetDeliveryAddressByID", [&] { return core::documentHost().GetDeliveryAddressByID(1, false, address); }, documents},
        {"IsSingleScheduleTaskTemplate",
         [&] { return core::documentHost().IsSingleScheduleTaskTemplate(QStringLiteral("T"), flag); }, documents},

        {"GetCustomDataScreenScript",
         [&] { return core::dataScreenHost().GetCustomDataScreenScript(QStringLiteral("x"), text); }, screens},
        {"ShowDataScreen", [] { return core::dataScreenHost().ShowDataScreen(QStringLiteral("x"), QStringLiteral("y")); },
         screens},

        {"LookupCompany", [&] { return core::companyList().LookupCompany(text, false, false, QString()); }, companies},

        {"SelectFromSqlInquiry",
         [&] {
             // RDB$DATABASE is Firebird's one-row system table, so the statement would be valid on
             // a connection. The row still expects a refusal, with the lookups message as its only
             // effect.
             return core::commonHost().SelectFromSqlInquiry(QStringLiteral("select 1 from RDB$DATABASE"),
                                                            QStringLiteral("Pick"), QStringLiteral("X"), 300, 400,
                                                            QString(), text);
         },
         lookups},
        {"ClearLookupStringsCache", [] { return core::commonHost().ClearLookupStringsCache(); }, lookups},
        {"LoadDisplayDecimals", [] { return core::commonHost().LoadDisplayDecimals(); }, lookups},
        {"FillScreenReportsMenu", [] { return core::commonHost().FillScreenReportsMenu(nullptr); }, reports},

        {"SaveDesktopTiles", [] { return core::desktopHost().SaveDesktopTiles(); }, desktop},
        {"ReloadDesktopTiles", [] { return core::desktopHost().ReloadDesktopTiles(); }, desktop},
        {"LoadTiles", [] { return core::desktopHost().LoadTiles(false); }, desktop},
        {"RecordAssignedEntry", [] { return core::desktopHost().RecordAssignedEntry(nullptr); }, desktop},
        {"CloseDesktopViews", [] { return core::desktopHost().CloseDesktopViews(); }, desktop},
        {"SetDesktopTabs", [] { return core::desktopHost().SetDesktopTabs(); }, desktop},
        {"GenerateWorkflowButtons", [] { return core::desktopHost().GenerateWorkflowButtons(); }, desktop},
        {"LoadWorkflow", [] { return core::desktopHost().LoadWorkflow(QString()); }, desktop},
        {"EditFlexObject", [] { return core::desktopHost().EditFlexObject(QStringLiteral("Action=acItems")); }, desktop},
    };
    for (const Case &c : cases) {
        // Each row starts from an empty list. Without this the third row would compare three texts
        // with its single expected one and fail for the wrong reason.
        ui::clearShownMessages();
        // EXPECT and not ASSERT, so that one failing call does not keep the remaining rows from
        // running.
        EXPECT_FALSE(c.run()) << c.call;
        // Equality with a one-entry list fails in both directions: a call that fails silently
        // leaves an empty list, and one that reports twice leaves two entries.
        EXPECT_EQ(messages(), QStringList{c.message}) << c.call;
    }
    // Asked after the loop, so it also shows that none of the calls installed a provider on the
    // way. The null desktop host below stands beside a desktopHost() that has just answered nine
    // calls: the fallback does not count as installed.
    EXPECT_FALSE(core::outputHostInstalled());
    EXPECT_FALSE(core::scriptHostInstalled());
    EXPECT_EQ(core::installedDesktopHost(), nullptr);
}

TEST_F(NullProviderTest, OutputBeforeReportingIsBuiltWritesNothing)
{
    // A shutdown's warnings would be printed through the output provider:
    // without one the user is told once, the call fails, and nothing is
    // written to the program folder.
    const QStringList before = QDir(programDir).entryList(QDir::Files);
    EXPECT_FALSE(core::outputHost().PrintTextLines({QStringLiteral("Warning: first")}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Reports are not available yet")});
    // The user gets a plain notice, not a warning or an error, although the call itself returns
    // false.
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
    // A second QDir is built so that the folder is read afresh. The lists hold the names of the
    // files directly in it, so a file added by the call would make them differ.
    EXPECT_EQ(QDir(programDir).entryList(QDir::Files), before);
}

// In queue service mode the text goes to the Qt log and not to the message list, while the call
// still returns false.
TEST_F(NullProviderTest, UnattendedRunsLogTheSameLine)
{
    // Has to be set before the provider is called, because the mode decides where the message
    // goes.
    core::run().QueueServiceMode = true;
    QStringList logged;
    // qInstallMessageHandler takes a plain function pointer, so the lambda may not capture
    // anything. A static local can be used without a capture and carries the address of the list
    // to it.
    static QStringList *sink = nullptr;
    // Assigned apart from the declaration, because a static is initialised only once while the
    // list is a new object on every run of the test.
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        *sink << m;
    });
    EXPECT_FALSE(core::outputHost().ProcessOutputQueue());
    // The old handler goes back before anything is checked. The ASSERT below can leave the test
    // early, and a later log line would then be written through a pointer to a list that no longer
    // exists.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // Fatal on purpose: the next line takes the first entry, which an empty list does not have.
    ASSERT_EQ(logged.size(), 1);
    // Only the end of the line is compared, so whatever is logged ahead of the colon may vary.
    EXPECT_TRUE(logged.first().endsWith(QStringLiteral(": Reports are not available yet"))) << logged.first().toStdString();
}

} // namespace
