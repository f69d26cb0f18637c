// The action list of the desktop: the catalogue, the dispatch every action
// passes, the open routines and their placeholders, and the handlers with
// logic of their own.

#include "core/coresettings.h"
#include "core/progress.h"
#include "core/actioncatalogue.h"
#include "core/actiondispatch.h"
#include "core/actionhandlers.h"
#include "core/desktophost.h"
#include "core/standins.h"
#include "core/editrepository.h"
#include "core/frmmain.h"
#include "core/screenregistry.h"
#include "coretest.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "support/testdb.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/os/shell.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

class ActionsTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        resetSeams();
        // The item master is the sample screen of these tests: its
        // placeholder shows what the commands open.
        core::RegisterOpenRoutine(QStringLiteral("ShowItemMaster"), {});
        dm = new core::TdmModule;
        core::setDmModule(dm);
        actions = dm->MainActions;
    }

    void TearDown() override
    {
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        delete screen;
        for (const QString &r : registered)
            core::RegisterOpenRoutine(r, {});
        resetSeams();
        CoreTest::TearDown();
    }

    static void resetSeams()
    {
        core::actionDispatchServices() = core::ActionDispatchServices{};
        core::actionHandlerServices() = core::ActionHandlerServices{};
    }

    ui::TAction *action(const char *name) const
    {
        ui::TAction *a = actions->find(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    void registerRoutine(const QString &name, core::OpenRoutine routine)
    {
        registered << name;
        core::RegisterOpenRoutine(name, std::move(routine));
    }

    // An active screen whose own action list holds an action of this name.
    ui::TAction *openScreenOwning(const QString &actionName, int *runs)
    {
        screen = new QWidget;
        screen->setObjectName(QStringLiteral("frmItemMaster"));
        screen->setWindowTitle(QStringLiteral("Items"));
        auto *list = new ui::TActionList(screen, QStringLiteral("MasterActions"));
        ui::TAction *own = list->add(actionName, QStringLiteral("Inventory"), QStringLiteral("Items"));
        own->setHandler([runs] { ++*runs; });
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return own;
    }

    core::TdmModule *dm = nullptr;
    ui::TActionList *actions = nullptr;
    QWidget *screen = nullptr;
    QStringList registered;
};

TEST_F(ActionsTest, CatalogueHoldsEveryActionWithItsCategoryAndTag)
{
    const QList<core::ActionDef> &catalogue = core::ActionCatalogue();
    ASSERT_EQ(catalogue.size(), 727);

    QMap<QString, int> perCategory;
    QSet<QString> names;
    QStringList screenCommands;
    int reportButtons = 0, mainHeaders = 0, subHeaders = 0;
    for (const core::ActionDef &d : catalogue) {
        ++perCategory[d.category];
        EXPECT_FALSE(names.contains(d.name.toUpper())) << qPrintable(d.name);
        names.insert(d.name.toUpper());
        EXPECT_FALSE(d.caption.isEmpty()) << qPrintable(d.name);
        EXPECT_TRUE(d.tag == 0 || d.tag == core::kScreenCommandTag) << qPrintable(d.name);
        if (d.tag == core::kScreenCommandTag)
            screenCommands << d.name;
        if (d.name.startsWith(QLatin1String("acBTN"))) {
            ++reportButtons;
            EXPECT_EQ(d.caption, QStringLiteral("Reports")) << qPrintable(d.name);
        }
        if (d.name.startsWith(QLatin1String("acMM"))) {
            ++mainHeaders;
            EXPECT_EQ(d.caption, d.category);
        }
        if (d.name.startsWith(QLatin1String("acSM")))
            ++subHeaders;
    }
    const QMap<QString, int> expected{
        {"Inventory", 106}, {"Sales", 73}, {"Jobs", 69}, {"Purchasing", 53}, {"Mobility", 50}, {"General", 50},
        {"Assembly", 39}, {"CRM", 38}, {"Labour", 35}, {"System Configuration", 28}, {"Service", 28},
        {"Pricing", 28}, {"Requirements", 27}, {"File", 21}, {"POS", 19}, {"Financial", 19}, {"Reporting", 12},
        {"Help", 11}, {"EmailServices", 7}, {"Queue", 4}, {"Custom", 4}, {"API", 4}, {"Dashboards", 2}};
    EXPECT_EQ(perCategory, expected);
    EXPECT_EQ(reportButtons, 84);
    EXPECT_EQ(mainHeaders, 14);
    EXPECT_EQ(subHeaders, 69);
    EXPECT_EQ(screenCommands.size(), 21);
    for (const char *n : {"acCreateJobInvoice", "acScriptNewAssy", "acPostTimeSheets", "acInterpretTimesheets",
                          "acPostAllAdjustments", "acSOAutoPick"})
        EXPECT_TRUE(screenCommands.contains(QString::fromLatin1(n))) << n;

    // The list made from it keeps the order and gives handlers to the
    // commands only: headers, screen commands, Reports buttons and
    // BatchMatrices have none.
    ASSERT_EQ(actions->actions().size(), 727);
    int withHandler = 0;
    for (int i = 0; i < catalogue.size(); ++i) {
        ui::TAction *a = actions->actions().at(i);
        EXPECT_EQ(a->name(), catalogue[i].name);
        EXPECT_EQ(a->text(), catalogue[i].caption);
        EXPECT_EQ(a->category(), catalogue[i].category);
        withHandler += a->hasHandler() ? 1 : 0;
    }
    EXPECT_EQ(withHandler, 727 - 83 - 64 - 84 - 1);
    EXPECT_FALSE(action("acBatchMatrices")->hasHandler());
    EXPECT_TRUE(action("acFileExit")->hasHandler());
    EXPECT_EQ(action("acPostTimeSheets")->text(), QStringLiteral("Post all Timesheet Entries"));
    EXPECT_EQ(action("acUserSecurity")->text(), QStringLiteral("User Security && Options"));
}

TEST_F(ActionsTest, ActiveScreenAnswersItsCommandUnlessRunDirect)
{
    int screenRuns = 0;
    openScreenOwning(QStringLiteral("acItems"), &screenRuns);

    // From a menu: the screen's own action runs, the global one does not.
    ASSERT_TRUE(action("acItems")->execute());
    EXPECT_EQ(screenRuns, 1);
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    EXPECT_EQ(core::run().LastActiveScreen.data(), screen);

    // By the script function or a tile: the global command.
    ASSERT_TRUE(core::ExecuteMainActionDirect(QStringLiteral("Inventory"), QStringLiteral("Items")));
    EXPECT_EQ(screenRuns, 1);
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    // The mark is gone after one run: the next menu click is the screen's.
    EXPECT_EQ(action("acItems")->tag(), 0);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    action("acItems")->execute();
    EXPECT_EQ(screenRuns, 2);
}

TEST_F(ActionsTest, DisabledOrSuspendedActionNeverRuns)
{
    int logged = 0;
    core::coreSettings().ActivateScreenLogging = true;
    core::actionDispatchServices().LogScreenUsage = [&](const QString &, const QString &, const QString &) {
        ++logged;
    };
    ui::TAction *items = action("acItems");

    items->setEnabled(false);
    EXPECT_FALSE(items->execute());
    EXPECT_FALSE(core::ExecuteMainAction(QStringLiteral("Inventory"), QStringLiteral("Items")));
    EXPECT_FALSE(core::ExecuteMainActionDirect(QStringLiteral("Inventory"), QStringLiteral("Items")));
    EXPECT_EQ(items->tag(), 0);
    items->trigger();
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    EXPECT_EQ(logged, 0);

    items->setEnabled(true);
    dm->DisableActions();
    EXPECT_FALSE(items->execute());
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    dm->EnableActions();
    EXPECT_TRUE(items->execute());
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    EXPECT_EQ(logged, 1);
}

TEST_F(ActionsTest, LookupByCategoryAndCaptionTakesTheEarlierAction)
{
    // The Reports sub-menu of Sales comes before the Reports buttons of the
    // sales screens, which share its category and caption.
    ui::TAction *header = action("acSMSalesReports");
    ui::TAction *button = action("acBTNCustomersReports");
    ASSERT_LT(actions->actions().indexOf(header), actions->actions().indexOf(button));
    QStringList ran;
    header->setHandler([&] { ran << header->name(); });
    button->setHandler([&] { ran << button->name(); });

    EXPECT_EQ(actions->findByCaption(QStringLiteral("Sales"), QStringLiteral("Reports")), header);
    // Without its menu the output action does nothing more than its handler.
    EXPECT_TRUE(core::ExecuteMainAction(QStringLiteral("Sales"), QStringLiteral("Reports")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("acSMSalesReports")});
    EXPECT_FALSE(core::ExecuteMainAction(QStringLiteral("Sales"), QStringLiteral("No Such Command")));
}

// What a user reads on a screen that is not built yet: its caption and one
// plain sentence, never a routine, its arguments or a class name.
TEST_F(ActionsTest, PlaceholdersSpeakPlainly)
{
    action("acSalesOrders")->execute();
    core::TfrmPlaceholder *orders = core::FindPlaceholder(QStringLiteral("ShowSalesOrder"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->windowTitle(), QStringLiteral("Sales Orders"));
    EXPECT_EQ(orders->lblScreen->text(), QStringLiteral("Sales Orders is not available yet"));

    // A routine with arguments and no caption of its own.
    core::CallOpenRoutine(QStringLiteral("ShowPurchaseShipmentTracking"), {QStringLiteral("PO1"), 3});
    core::TfrmPlaceholder *other =
        core::FindPlaceholder(QStringLiteral("ShowPurchaseShipmentTracking"), {QStringLiteral("PO1"), 3});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("Purchase Shipment Tracking"));
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders()) {
        const QString shown = p->windowTitle() + QLatin1Char('\n') + p->lblScreen->text();
        for (const char *internal : {"Show", "Tfrm", "(", "PO1", "routine", "Screen:"})
            EXPECT_FALSE(shown.contains(QLatin1String(internal))) << shown.toStdString();
    }
}

// A screen opened from the menu comes up in the middle of the main window,
// not at the corner over its menu.
TEST_F(ActionsTest, ScreensOpenCentredOnTheMainWindow)
{
    // Showing the window applies the rights: an administrator keeps them all.
    core::run().IsAdministrator = true;
    core::TfrmMain main;
    main.setGeometry(100, 80, 1000, 760);
    main.show();
    action("acSalesOrders")->execute();
    core::TfrmPlaceholder *orders = core::FindPlaceholder(QStringLiteral("ShowSalesOrder"));
    ASSERT_NE(orders, nullptr);
    const QPoint middle = main.geometry().center();
    const QPoint shown = orders->geometry().center();
    EXPECT_LT(std::abs(shown.x() - middle.x()), 30) << shown.x() << " " << middle.x();
    EXPECT_LT(std::abs(shown.y() - middle.y()), 80) << shown.y() << " " << middle.y();
    EXPECT_GT(orders->y(), main.y() + 80);
}

TEST_F(ActionsTest, MenuCommandOpensOnePlaceholderPerScreen)
{
    action("acItems")->execute();
    core::TfrmPlaceholder *first = core::FindPlaceholder(QStringLiteral("ShowItemMaster"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Items"));
    EXPECT_EQ(first->lblScreen->text(), QStringLiteral("Items is not available yet"));
    EXPECT_TRUE(first->isVisible());

    first->showMinimized();
    action("acItems")->execute();
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), first);
    EXPECT_EQ(core::OpenPlaceholders().size(), 1);
    EXPECT_FALSE(first->isMinimized());

    // Code tables: the Types editor with each table's type number and
    // whether it offers the company default.
    QList<QVariantList> typesEditorCalls;
    registerRoutine(QStringLiteral("ShowTypesEditor"), [&](const QVariantList &args) {
        typesEditorCalls << args;
        return QVariant();
    });
    action("acFrequentlyUsedText")->execute();
    action("acCustomerTypes")->execute();
    EXPECT_EQ(typesEditorCalls, (QList<QVariantList>{{36, 0}, {0, 1}}));
    // Attachments carry their owner kind.
    action("acSalesOrderNotes")->execute();
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowHistoryNotes"), {QStringLiteral("Sales"), QString()}),
              nullptr);
    EXPECT_EQ(core::OpenPlaceholders().size(), 2);

    // Once the screen's subsystem registers its routine, that runs instead.
    QVariantList passed{QStringLiteral("not called")};
    registerRoutine(QStringLiteral("ShowSalesOrder"), [&](const QVariantList &args) {
        passed = args;
        return QVariant();
    });
    int decimals = 0;
    coretest::standIns().LoadDisplayDecimals = [&] { ++decimals; };
    action("acSalesOrders")->execute();
    EXPECT_TRUE(passed.isEmpty());
    EXPECT_EQ(decimals, 1);
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowSalesOrder")), nullptr);
}

TEST_F(ActionsTest, AssignModesAndSystemActionScriptsStopTheCommand)
{
    QStringList log, keys, menus;
    core::coreSettings().ActivateScreenLogging = true;
    core::ActionDispatchServices &s = core::actionDispatchServices();
    s.LogScreenUsage = [&](const QString &name, const QString &, const QString &) { log << name; };
    coretest::standIns().FillScreenReportsMenu = [&](ui::TAction *a) {
        menus << a->name();
        return true;
    };
    bool scriptAllows = false;
    coretest::standIns().RunSystemActionScript = [&](const QString &key) {
        keys << key;
        return scriptAllows;
    };

    // A script that answers false replaces the command, which is still logged.
    action("acItems")->execute();
    EXPECT_EQ(keys, QStringList{QStringLiteral("Inventory;Items")});
    EXPECT_EQ(log, QStringList{QStringLiteral("acItems")});
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);
    scriptAllows = true;
    action("acItems")->execute();
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowItemMaster")), nullptr);

    // Workflow assign mode: an option is recorded, not run; the output
    // menus still fill.
    keys.clear();
    s.WorkflowAssignMode = [] { return true; };
    action("acCustomers")->execute();
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowCustomerMaster"), {QString(), false}), nullptr);
    EXPECT_TRUE(keys.isEmpty());
    action("acBTNItemsReports")->execute();
    EXPECT_EQ(menus, QStringList{QStringLiteral("acBTNItemsReports")});

    // Tile assign mode likewise.
    s.WorkflowAssignMode = {};
    s.TileAssignMode = [] { return true; };
    action("acCustomers")->execute();
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowCustomerMaster"), {QString(), false}), nullptr);
    action("acBTNSalesOrdersReports")->execute();
    EXPECT_EQ(menus.last(), QStringLiteral("acBTNSalesOrdersReports"));
}

TEST_F(ActionsTest, ChangeCompanyWaitsForTheAccountingLink)
{
    core::run().CompanyID = QStringLiteral("ACME");
    core::run().DatabasePath = QStringLiteral("/data/acme.fdb");
    int lookups = 0;
    coretest::standIns().LookupCompany = [&](QString &, bool, bool, const QString &) {
        ++lookups;
        return false;
    };
    core::run().AccLinkPostingBusy = true;

    action("acChangeCompany")->execute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                  "Accounting Link Script is still running in background please wait for it to complete")});
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("ACME"));
    EXPECT_EQ(core::run().DatabasePath, QStringLiteral("/data/acme.fdb"));
    EXPECT_FALSE(core::run().ChangingCompany);

    // Once the posting is done the company choice comes; cancelling it
    // changes nothing either.
    core::run().AccLinkPostingBusy = false;
    ui::clearShownMessages();
    action("acChangeCompany")->execute();
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("ACME"));
    EXPECT_FALSE(core::run().ChangingCompany);
}

// Another company: the lookup editors hold no value lists of the old one,
// and the desktop is refreshed when there is one; without it nothing is
// said of it.
TEST_F(ActionsTest, ChangeOfCompanyResetsTheLookupEditorsAndTheDesktop)
{
    core::setCipher(coretest::testCipher);
    QStringList calls;
    coretest::RecordingDesktop desktop{calls};
    coretest::standIns().UpdateFailedBatchesButton = [&] { calls << QStringLiteral("UpdateFailedBatchesButton"); };
    // The lookup editors are the common routines'; here three of them stand
    // in under their names.
    ui::ButtonEditorItem oneButton, twoButtons, grid;
    oneButton.name = core::kEditOneButtonLookup;
    twoButtons.name = core::kEditTwoButtonLookup;
    grid.name = core::kGridOneButtonLookup;
    for (ui::ButtonEditorItem *item : {&oneButton, &twoButtons, &grid})
        ui::registerButtonEditorItem(item);
    for (bool withDesktop : {true, false}) {
        core::installDesktopHost(withDesktop ? &desktop : nullptr);
        core::run().CompanyID = QStringLiteral("ACME");
        // Its one user has no password: the log-in after the change needs
        // no dialog.
        const QString other = testsupport::freshCompanyDatabase(QStringLiteral("beta"));
        execOn(other, {QStringLiteral("insert into USERMASTER (USERNAME, PWORD) values ('SOLO', '')")});
        coretest::standIns().LookupCompany = [&](QString &path, bool, bool, const QString &) {
            path = other;
            core::run().CompanyID = QStringLiteral("BETA");
            return true;
        };
        oneButton.tag = 1015;
        twoButtons.tag = 1001;
        grid.tag = 1003;
        ui::clearShownMessages();

        action("acChangeCompany")->execute();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(core::run().CompanyID, QStringLiteral("BETA"));
        EXPECT_TRUE(dm->IBDatabase->isConnected());
        EXPECT_EQ(oneButton.tag, 0);
        EXPECT_EQ(twoButtons.tag, 0);
        EXPECT_EQ(grid.tag, 1003);
    }
    for (ui::ButtonEditorItem *item : {&oneButton, &twoButtons, &grid})
        ui::unregisterButtonEditorItem(item);
    // The log-in that the new company asks for refreshes the desktop too;
    // the failed-batches button is the accounting link's, desktop or not.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("CloseDesktopViews"), QStringLiteral("SetDesktopTabs"), QStringLiteral("ReloadDesktopTiles"),
                                  QStringLiteral("GenerateWorkflowButtons"), QStringLiteral("ReloadDesktopTiles"),
                                  QStringLiteral("UpdateFailedBatchesButton"), QStringLiteral("UpdateFailedBatchesButton")}));
    core::installDesktopHost(nullptr);
}

TEST_F(ActionsTest, RunCommandScriptOnlyAfterYes)
{
    QStringList runs;
    coretest::standIns().RunCustomScript = [&](const QString &file, bool isFile, bool library, bool hotFix) {
        runs << QStringLiteral("%1 %2 %3 %4").arg(file).arg(isFile).arg(library).arg(hotFix);
        return true;
    };
    const QString fix = QDir(programDir).filePath(QStringLiteral("fix.txt"));
    writeFile(QStringLiteral("fix.txt"), "begin end.");
    int answer = ui::mrNo;
    ui::setMessageAnswerer([&](const ui::MessageRequest &) { return answer; });
    const QString question =
        QStringLiteral("You are about to run a script that will modify your data, do you wish to continue?");

    // No file chosen: no question, no run.
    {
        coretest::FileDialogAnswer cancel{QString()};
        action("acTarvaneHotFix")->execute();
        EXPECT_EQ(cancel.filters, (QStringList{QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")}));
        EXPECT_EQ(cancel.suffix, QStringLiteral("txt"));
        EXPECT_TRUE(messageTexts().isEmpty());
    }
    {
        coretest::FileDialogAnswer choose{fix};
        action("acTarvaneHotFix")->execute();
        EXPECT_EQ(messageTexts(), QStringList{question});
        EXPECT_TRUE(runs.isEmpty());
    }
    answer = ui::mrYes;
    coretest::FileDialogAnswer choose{fix};
    action("acTarvaneHotFix")->execute();
    EXPECT_EQ(runs, QStringList{fix + QStringLiteral(" 1 0 1")});
}

TEST_F(ActionsTest, OptimizeDatabaseNeedsTheDatabaseAlone)
{
    bool alone = false;
    int asked = 0;
    core::actionHandlerServices().CheckExclusiveDatabaseUse = [&](bool showMessage) {
        EXPECT_TRUE(showMessage);
        ++asked;
        return alone;
    };

    // Not alone: nothing runs and nothing more is said.
    action("acOptimiseDatabase")->execute();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(core::WorkingForm(), nullptr);

    // Alone, the statistics run; the module here has no connection, so the
    // procedure fails: that is reported and the wait message goes all the
    // same.
    alone = true;
    action("acOptimiseDatabase")->execute();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_EQ(messageTexts().size(), 1);
}

TEST_F(ActionsTest, PointOfSaleWaitsForAnOpenEndOfDay)
{
    bool endOfDay = true;
    coretest::standIns().IsEndOfDayInProgress = [&] { return endOfDay; };
    action("acPOS")->execute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You "
                                                         "can either finish it or remove it to continue Sales")});
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowPOS")), nullptr);

    endOfDay = false;
    action("acPOS")->execute();
    ASSERT_NE(core::FindPlaceholder(QStringLiteral("ShowPOS")), nullptr);
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowPOS"))->windowTitle(), QStringLiteral("Point of Sale"));
}

} // namespace

namespace {

// The maker's documents of the Help and API menus: opened at the maker's
// address (kept without its closing slash), or said plainly that no
// address is set.
TEST_F(ActionsTest, TheMakersDocumentsOpenAtItsAddress)
{
    QList<QUrl> opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const QString key = settings::productKey() + QStringLiteral("\\MakerWebAddress");
    const QString version = QCoreApplication::applicationVersion();
    const struct {
        const char *setting;
        const char *site;
    } cases[] = {{"https://maker.test/", "https://maker.test"}, {"https://maker.test", "https://maker.test"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        settings::writeValue(settings::Hive::LocalMachine, key, QString::fromLatin1(c.setting));
        opened.clear();
        ui::clearShownMessages();
        core::OpenReleaseNotes();
        core::dmModule()->MainActions->find(QStringLiteral("acAPIDoc"))->execute();
        QCoreApplication::processEvents();
        if (!*c.site) {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(ui::shownMessages().size(), 2);
            for (const ui::MessageRequest &m : ui::shownMessages())
                EXPECT_EQ(m.text, QStringLiteral("The address of the maker's web site is not set"));
            continue;
        }
        const QString site = QString::fromLatin1(c.site);
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0], QUrl(site + QStringLiteral("/releasenotes_") + version + QStringLiteral(".pdf")));
        EXPECT_EQ(opened[1], QUrl(site + QStringLiteral("/downloads/tarvane/TarvaneAPIService.pdf")));
        EXPECT_TRUE(ui::shownMessages().isEmpty());
    }
    settings::writeValue(settings::Hive::LocalMachine, key, QString());
    os::setDesktopOpener({});
}

} // namespace
