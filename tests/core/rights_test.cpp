// User rights on the actions: what a clerk and an administrator see and may
// run after signing in, and the output rights of the user row.

#include "coretest.h"
#include "core/coresettings.h"
#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/login.h"
#include "core/moduleservices.h"
#include "core/outputmenus.h"
#include "core/outputhost.h"
#include "core/userrights.h"
#include "platform/ui/actions.h"

#include <QMenu>
#include <QToolBar>

namespace {

using coretest::CoreTest;

// Records the outputs asked for; answers true.
class RecordingOutputs final : public core::OutputHost {
public:
    // This and the other plain overrides answer true without leaving a trace, so the list of runs
    // holds nothing but calls of RunOutputByName.
    bool CreateIntervalScheduleTimers() override { return true; }
    bool RefreshIntervalScheduleTimers() override { return true; }
    bool RunDueFixedSchedules() override { return true; }
    bool ProcessOutputQueue() override { return true; }
    bool QueueScheduledOutput(const QString &) override { return true; }
    bool PrintTextLines(const QStringList &) override { return true; }
    bool ClearOutputQueueLog() override { return true; }
    bool SendEmailThroughClient(const QString &, const QString &, const QString &, bool, bool, const QStringList &,
                                const QStringList &, const QString &) override
    {
        return true;
    }
    // Keeps a run as name, type and printer joined by bars, for example "stock ageing|3|Default".
    // The name is stored in the letter case it arrives in, which lets the tests see which spelling
    // was passed on. The outcome Shown is what makes the rights routines report success.
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &args) override
    {
        runs << QStringLiteral("%1|%2|%3").arg(args.OutputName).arg(args.OutputType).arg(args.PrinterName);
        return {core::OutputOutcome::Shown, {}};
    }
    bool StoreReportLayoutsInDatabase() override { return true; }
    // Runs in call order. A refused output must not appear here, so tests compare the whole list.
    QStringList runs;
};

// Gives each test a company with one clerk, PICKER, and a data module opened on it. Tests sign a
// user in with signIn and then look at the actions, the menus or the outputs that reach a
// RecordingOutputs. That object is local to the test while the installed host is global, so a test
// that installs one takes it out again before it ends.
class RightsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        company = singleUserCompany();
        // SECREP holds the output rights, a name with a number in brackets: "[1]" grants a view
        // and "[0]" a report. SECMOD holds the action names, with ACITEMS in capitals so that
        // matching without regard to case is exercised.
        execOn(company, {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECMOD, SECREP) values "
                                        "('PICKER', 0, 'x', 'acMMInventory,acSMInventoryAnalysis,ACITEMS', "
                                        "'\"Stock Ageing[1]\",\"Bin Labels[0]\"')")});
        dm = createFor(company);
        // A fatal failure in SetUp keeps the test body from running, which matters because the
        // bodies use dm without checking it.
        ASSERT_TRUE(dm->IBDatabase->isConnected());
    }

    // The dialog log-in's load of the user row.
    void signIn(const QString &user, bool administrator, const QString &secmod)
    {
        // Only the columns for the name, the level and the action list are filled. SECREP is not
        // among them, so output rights have to come from the row stored in the company.
        QVariantMap row;
        row.insert(QStringLiteral("USERNAME"), user);
        row.insert(QStringLiteral("ADLEVEL"), administrator ? 1 : 0);
        // Given by the caller and not read from the stored row, so a test may sign PICKER in with
        // another list, even an empty one.
        row.insert(QStringLiteral("SECMOD"), secmod);
        // Loading the row also applies the rights to the actions; tests look at them straight
        // after this call.
        core::LoadLoggedInUser(row);
    }

    // Looks an action up by its object name. Callers use the result without a check, so the name
    // has to exist in MainActions.
    ui::TAction *action(const char *name) const { return dm->MainActions->find(QLatin1String(name)); }

    QString company;
    // Set by SetUp once the clerk's row is stored; null until then.
    core::TdmModule *dm = nullptr;
};

TEST_F(RightsTest, AClerkSeesAndRunsOnlyHisActions)
{
    // Built before the sign-in, so that the rights pass finds a window to act on. It stays hidden
    // until the end, which is why the state of the bar is asked with isVisibleTo: isVisible is
    // false for every child of a hidden window.
    core::TfrmMain main;
    // The counters show whether a handler really ran. A false answer alone would not prove that
    // nothing was carried out.
    int itemsRun = 0, descriptorsRun = 0, securityRun = 0, optimiseRun = 0;
    action("acItems")->setHandler([&] { ++itemsRun; });
    action("acDescriptors")->setHandler([&] { ++descriptorsRun; });
    action("acUserSecurity")->setHandler([&] { ++securityRun; });
    action("acOptimiseDatabase")->setHandler([&] { ++optimiseRun; });

    // ACITEMS has to grant acItems, whose name differs from it in letter case.
    signIn(QStringLiteral("PICKER"), false, QStringLiteral("acMMInventory,acSMInventoryAnalysis,ACITEMS"));

    // Granted, letter case ignored.
    for (const char *name : {"acMMInventory", "acSMInventoryAnalysis", "acItems"}) {
        EXPECT_TRUE(action(name)->isEnabled()) << name;
        EXPECT_TRUE(action(name)->isVisible()) << name;
    }
    // Withheld: neither shown nor run, however asked for.
    for (const char *name : {"acUserSecurity", "acOptimiseDatabase", "acDescriptors", "acMMSales", "acChangeCompany"}) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
        EXPECT_FALSE(action(name)->isVisible()) << name;
    }
    // Withheld actions are tried along three routes: by action name, by the pair of captions, and
    // by triggering the action directly.
    EXPECT_FALSE(core::ExecuteActionByName(QStringLiteral("acUserSecurity")));
    EXPECT_FALSE(core::ExecuteActionByName(QStringLiteral("acOptimiseDatabase")));
    EXPECT_FALSE(core::ExecuteActionByName(QStringLiteral("acDescriptors")));
    EXPECT_FALSE(core::ExecuteMainAction(QStringLiteral("Inventory"), QStringLiteral("Descriptors")));
    // trigger() returns nothing, so only the counter below can tell that the handler was not
    // reached.
    action("acOptimiseDatabase")->trigger();
    // Counters only go up, so a sum of zero means each one is zero.
    EXPECT_EQ(securityRun + optimiseRun + descriptorsRun, 0);
    EXPECT_FALSE(main.ActionGranted(QStringLiteral("acUserSecurity")));
    // The run state mirrors the right to acChangeCompany, which is among the withheld names above.
    EXPECT_FALSE(core::run().ChangeCompanyGranted);

    // The counterpart of the refusals: a granted action reaches its handler by the same route, so
    // the zero above comes from the rights and not from handlers that were never connected.
    EXPECT_TRUE(core::ExecuteMainAction(QStringLiteral("Inventory"), QStringLiteral("Items")));
    EXPECT_EQ(itemsRun, 1);
    EXPECT_TRUE(main.ActionGranted(QStringLiteral("acItems")));

    // Exempt: left as they were; screen Reports buttons always available.
    for (const char *name : {"acSwitchUser", "acChangePassword", "acFileExit", "acMMCustom", "acBTNItemsReports"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    for (ui::TAction *a : dm->MainActions->actions())
        if (a->category() == QLatin1String("Help")) {
            EXPECT_TRUE(a->isEnabled()) << qPrintable(a->objectName());
        }

    // The pass ends with the quick-launch bar hidden and the views timer on.
    EXPECT_FALSE(main.QuickLaunchBar->isVisibleTo(&main));
    EXPECT_TRUE(main.DesktopViews->isActive());

    // Showing the window keeps the signed-in clerk's rights.
    main.show();
    EXPECT_TRUE(action("acItems")->isEnabled());
    EXPECT_FALSE(action("acUserSecurity")->isEnabled());
}

TEST_F(RightsTest, AnAdministratorGetsEveryActionButTheSupersededOnes)
{
    // The list of actions is empty, so everything granted here comes from the administrator level.
    signIn(QStringLiteral("ADMIN"), true, QString());
    // Actions that stay off even for an administrator. They are compared by exact object name,
    // letter case included.
    const QStringList off = {"acMobilitySalesSheetMatrix", "acMobilityDataSheetMatrix", "acMobilitySalesSheets",
                             "acMobilityDataSheets", "acLookupFields"};
    for (ui::TAction *a : dm->MainActions->actions()) {
        // Enabled and visible have to agree for each action, so one expected value serves both
        // checks.
        const bool expected = !off.contains(a->objectName());
        EXPECT_EQ(a->isEnabled(), expected) << qPrintable(a->objectName());
        EXPECT_EQ(a->isVisible(), expected) << qPrintable(a->objectName());
    }
    EXPECT_TRUE(core::run().ChangeCompanyGranted);
    int ran = 0;
    action("acUserSecurity")->setHandler([&] { ++ran; });
    // Written in lower case on purpose: the lookup by name has to find acUserSecurity all the
    // same.
    EXPECT_TRUE(core::ExecuteActionByName(QStringLiteral("acusersecurity")));
    EXPECT_EQ(ran, 1);
}

TEST_F(RightsTest, AnEmptyListLeavesOnlyTheExemptActionsAndTheReportsButtons)
{
    // A clerk after an administrator: nothing of the administrator's stays.
    signIn(QStringLiteral("ADMIN"), true, QString());
    // The flag is cleared by hand and only the rights pass is repeated, so the pass starts from
    // actions the administrator's sign-in has switched on. The flag has to go first, since with it
    // set an empty list still grants everything.
    core::run().IsAdministrator = false;
    core::ApplyUserActionRights(QString());
    for (ui::TAction *a : dm->MainActions->actions()) {
        // The pass leaves exempt actions as it finds them, so no fixed state can be expected of
        // them here.
        if (core::IsRightsExemptAction(*a))
            continue;
        // The name acBTNItemsReports gives true and acItems gives false. A name starting with
        // acMobility gives false even if it contains acBTN.
        const bool expected = a->objectName().contains(QLatin1String("acBTN"))
            && !a->objectName().startsWith(QLatin1String("acMobility"));
        EXPECT_EQ(a->isEnabled(), expected) << qPrintable(a->objectName());
    }
}

TEST_F(RightsTest, OutputRightsOfTheUserRow)
{
    RecordingOutputs outputs;
    // The host is installed as a pointer to a local object, so it is taken out again at the end of
    // the test, before that object is destroyed.
    core::installOutputHost(&outputs);
    // The action list is empty, yet outputs are granted below: the two kinds of rights do not
    // depend on each other.
    signIn(QStringLiteral("PICKER"), false, QString());

    // Granted by the stored entry "Bin Labels[0]", matched without regard to case.
    EXPECT_TRUE(core::CanRunReport(QStringLiteral("BIN LABELS")));
    EXPECT_FALSE(core::CanRunReport(QStringLiteral("Stock Ageing")));  // a view's right, not a report's

    // PICKER has no entry for this name, so the host is never asked.
    EXPECT_FALSE(core::RunOutputWithRights(QStringLiteral("Stock Turnover"), 1, true));
    // With true as the last argument an output of type 3 is covered by the view entry "Stock
    // Ageing[1]"; the type need not equal the number in the brackets.
    EXPECT_TRUE(core::RunOutputWithRights(QStringLiteral("stock ageing"), 3, true));
    EXPECT_FALSE(core::RunOutputIfGranted(QStringLiteral("Stock Ageing"), 3, false));  // no "[3]" entry
    // Of the three attempts only the granted one got through, under the name as the caller spelled
    // it.
    EXPECT_EQ(outputs.runs, QStringList{QStringLiteral("stock ageing|3|Default")});

    // An administrator needs no entry: the name refused to the clerk above now runs.
    core::run().IsAdministrator = true;
    EXPECT_TRUE(core::CanRunReport(QStringLiteral("Anything")));
    EXPECT_TRUE(core::RunOutputWithRights(QStringLiteral("Stock Turnover"), 1, false));
    core::installOutputHost(nullptr);
}

TEST_F(RightsTest, OutputMenusComeFromTheDefinitionsAndTheRights)
{
    // The placeholder takes the nine values of a row, in the order of the columns named here.
    const QString insert = QStringLiteral(
        "insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, INCLUDEMAIN, "
        "MENUORDER, SPECIFICSCREEN, REPORTORFORM) values (%1)");
    // Rows 1 and 2 share group and name except for letter case and differ in level, so the
    // company's row should win. Row 6 has the same name in another group and must not be affected.
    // Rows 4 and 5 differ in INCLUDEMAIN, which decides whether an output appears in the main
    // window's menu.
    execOn(company, {insert.arg("1, 'Inventory', 'System', 'Stock Ageing', 2, 1, 20, null, null"),
                     insert.arg("2, 'Inventory', 'Company', 'stock ageing', 1, 1, 10, null, null"),
                     insert.arg("3, 'Inventory', 'System', 'Stock Turnover', 1, 1, 30, null, null"),
                     insert.arg("4, 'Inventory', 'System', 'Bin Labels', 0, 0, 40, 'Items', 'Report'"),
                     insert.arg("5, 'Inventory', 'System', 'Bin Label Form', 0, 1, 50, 'Items', 'Form'"),
                     insert.arg("6, 'Sales', 'System', 'Stock Ageing', 1, 1, 10, null, null")});
    RecordingOutputs outputs;
    core::installOutputHost(&outputs);
    QStringList logged;
    core::coreSettings().ActivateScreenLogging = true;
    // The lambda refers to the local list, so the regular logger is put back before the test ends.
    core::actionDispatchServices().LogScreenUsage = [&](const QString &, const QString &screen,
                                                        const QString &category) {
        logged << screen + QLatin1Char('/') + category;
    };
    core::TfrmMain main;
    signIn(QStringLiteral("PICKER"), false, QStringLiteral("acMMInventory,acSMInventoryAnalysis,ACITEMS"));

    // Reads the texts of a menu in display order; a menu that is not found gives an empty list.
    auto captions = [&](const char *menuName) {
        QStringList list;
        if (QMenu *menu = main.findMenu(QLatin1String(menuName)))
            for (QAction *a : menu->actions())
                list << a->text();
        return list;
    };
    // The company's own output replaces the system one of its group.
    EXPECT_TRUE(action("acSMInventoryAnalysis")->execute());
    // Row 2 has replaced row 1, and "Stock Turnover" is left out because the clerk has no entry
    // for it, which leaves one caption.
    EXPECT_EQ(captions("mnuInventoryAnalysis"), QStringList{QStringLiteral("stock ageing")});
    // Drops anything logged while the menu was opened, so that the check below sees the entry's
    // own line only.
    logged.clear();
    // value(0) gives null for an empty list where at(0) would be out of range; the ASSERT then
    // stops the test before the entry is used.
    QAction *entry = main.findMenu(QStringLiteral("mnuInventoryAnalysis"))->actions().value(0);
    ASSERT_NE(entry, nullptr);
    // Agrees with OUTPUTTYPE 1 of the company's row; the replaced system row has type 2.
    EXPECT_EQ(entry->data().toInt(), 1);
    entry->trigger();
    EXPECT_EQ(logged, QStringList{QStringLiteral("stock ageing/Views")});
    EXPECT_EQ(outputs.runs, QStringList{QStringLiteral("stock ageing|1|Default")});

    // Reports: one left off the main window, one without the right.
    core::run().IsAdministrator = true;
    // The pass is needed after the flag is set, because acSMInventoryReports is not in the clerk's
    // list and would otherwise still be off.
    core::ApplyUserActionRights(QString());
    EXPECT_TRUE(action("acSMInventoryReports")->execute());
    // "Bin Labels" has INCLUDEMAIN 0 and is missing even for an administrator. The views of the
    // group, types 1 and 2, belong to the other menu.
    EXPECT_EQ(captions("mnuInventoryReports"), QStringList{QStringLiteral("Bin Label Form")});
    EXPECT_TRUE(action("acSMInventoryAnalysis")->execute());
    // Ordered by MENUORDER, 10 before 30. The system row with 20 stays replaced for an
    // administrator too.
    EXPECT_EQ(captions("mnuInventoryAnalysis"), (QStringList{QStringLiteral("stock ageing"),
                                                             QStringLiteral("Stock Turnover")}));
    EXPECT_TRUE(action("acSMSalesAnalysis")->execute());
    // A company output replaces a system one only within its own group, so the Sales row keeps its
    // capitals.
    EXPECT_EQ(captions("mnuSalesAnalysis"), QStringList{QStringLiteral("Stock Ageing")});

    // Without "[1]" rights the Views menu is empty although views exist.
    execOn(company, {QStringLiteral("update USERMASTER set SECREP='\"Bin Labels[0]\"' where USERNAME='PICKER'")});
    core::run().IsAdministrator = false;
    // Run again after the flag is cleared. The list grants the action that opens the menu, so an
    // empty menu can only come from the output rights.
    core::ApplyUserActionRights(QStringLiteral("acSMInventoryAnalysis"));
    EXPECT_TRUE(action("acSMInventoryAnalysis")->execute());
    // The changed SECREP counts without a new sign-in, and the "[0]" entry left in it grants no
    // view.
    EXPECT_TRUE(captions("mnuInventoryAnalysis").isEmpty());
    // Has to happen before the test returns, as the replacement writes to a list that is destroyed
    // then.
    core::actionDispatchServices().LogScreenUsage = core::LogScreenUsage;
    core::installOutputHost(nullptr);
}

// A clerk's SECREP written without quotes: "Order Summary[0]" is one entry
// and grants the company's "order summary", which takes the place of the
// system "Order Summary" in Sales > Reports; the rights routines read it so
// too.
TEST_F(RightsTest, OutputRightsEntriesMatchWholeWithoutRegardToCase)
{
    // The unquoted entries contain blanks, so splitting at blanks would break them. Row 13,
    // "Summary", is the tail of a granted name and would be listed if entries were searched for a
    // part.
    execOn(company,
           {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECMOD, SECREP) values "
                           "('CLERK', 0, 'x', 'acMMSales,acSMSalesReports', 'Order Summary[0], Stock Ageing[1]')"),
            QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                           "INCLUDEMAIN, MENUORDER) values (11, 'Sales', 'System', 'Order Summary', 0, 1, 10)"),
            QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                           "INCLUDEMAIN, MENUORDER) values (12, 'Sales', 'Company', 'order summary', 0, 1, 20)"),
            QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                           "INCLUDEMAIN, MENUORDER) values (13, 'Sales', 'System', 'Summary', 0, 1, 30)")});
    RecordingOutputs outputs;
    core::installOutputHost(&outputs);
    core::TfrmMain main;
    signIn(QStringLiteral("CLERK"), false, QStringLiteral("acMMSales,acSMSalesReports"));

    EXPECT_TRUE(action("acSMSalesReports")->execute());
    QStringList listed;
    if (QMenu *menu = main.findMenu(QStringLiteral("mnuSalesReports")))
        for (QAction *a : menu->actions())
            listed << a->text();
    // Row 12 replaces row 11 by name, and row 13 has no entry of its own, so one caption remains.
    EXPECT_EQ(listed, QStringList{QStringLiteral("order summary")});

    EXPECT_TRUE(core::CanRunReport(QStringLiteral("ORDER SUMMARY")));
    EXPECT_FALSE(core::CanRunReport(QStringLiteral("Summary")));  // a part of an entry grants nothing
    // With false as the last argument the number is the type itself: type 0 needs "Order
    // Summary[0]".
    EXPECT_TRUE(core::RunOutputWithRights(QStringLiteral("order summary"), 0, false));
    // Here type 2 is covered by "Stock Ageing[1]", as type 3 was for the other clerk.
    EXPECT_TRUE(core::RunOutputWithRights(QStringLiteral("STOCK AGEING"), 2, true));
    EXPECT_EQ(outputs.runs, (QStringList{QStringLiteral("order summary|0|Default"), QStringLiteral("STOCK AGEING|2|Default")}));
    core::installOutputHost(nullptr);

    // Pairs a SECREP text with the entries it must give. Commas separate entries except inside
    // quotes, a doubled quote inside quotes stands for one, and blanks around an entry go. In the
    // third text nothing stands between the two commas, and that gap yields no entry.
    const struct {
        const char *text;
        QStringList entries;
    } lists[] = {
        {"Order Summary[0], Stock Ageing[1]", {"Order Summary[0]", "Stock Ageing[1]"}},
        {"\"Order Summary[0]\",\"Bin, Labels[0]\"", {"Order Summary[0]", "Bin, Labels[0]"}},
        {" \"Say \"\"Hi\"\"[0]\" ,, acItems ", {"Say \"Hi\"[0]", "acItems"}},
        {"", {}},
    };
    for (const auto &l : lists)
        EXPECT_EQ(core::ParseRightsList(QLatin1String(l.text)), l.entries) << l.text;
}

} // namespace
