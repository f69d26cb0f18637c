// The main window: its bars and menus bound to the action list, the
// open-window buttons, the information bar, the user-defined menu entries,
// the stored bar layout and the close query.

#include "coretest.h"
#include "core/frmdberror.h"
#include "core/frmlogin.h"
#include "core/frmmain.h"
#include "core/moduleservices.h"
#include "core/frmshutdown.h"
#include "core/login.h"
#include "core/screenregistry.h"
#include "core/sessions.h"
#include "core/startup.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <memory>

namespace {

using coretest::CoreTest;

// Offers a module without a database for rules of the window alone, a connected one for what is
// stored per user, and plain widgets that play the open screens.
class MainWindowTest : public CoreTest {
protected:
    void TearDown() override
    {
        // The test's windows go first, so that none of them is still open while the base class
        // clears up.
        windows.clear();
        CoreTest::TearDown();
    }

    // A main data module without a database, for the window's own rules:
    // of its creation's steps only the keyboard hook, which keeps the
    // screens' order of use.
    core::TdmModule *plainModule()
    {
        // The module is built directly and not through create(), so it never connects. It has to
        // be registered before a main window is made, since the window looks it up.
        auto *dm = new core::TdmModule;
        core::setDmModule(dm);
        dm->InstallApplicationMessageHook();
        return dm;
    }

    // The company copy with ADMIN, connected as the program connects.
    core::TdmModule *connectedModule()
    {
        // The cipher and the override naming the database must both be set before create(), which
        // connects at once.
        core::setCipher(coretest::testCipher);
        company = singleUserCompany();
        writeOverride(company);
        core::TdmModule *dm = core::TdmModule::create();
        // An expectation and not an assertion, because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(dm->IBDatabase->isConnected());
        return dm;
    }

    // Adds the action unless the list already has it (the catalogue may).
    static ui::TAction *ensureAction(const QString &name, const QString &category, const QString &caption)
    {
        // An action already in the list keeps its own caption, and the one passed in is ignored.
        // Tests that must work either way compare with the action's text. Call this before the
        // window is built, as its entries are bound then.
        ui::TActionList *list = core::dmModule()->MainActions;
        if (ui::TAction *a = list->find(name))
            return a;
        return list->add(name, category, caption);
    }

    void exec(const QString &sql, const QVariantMap &params = {})
    {
        core::TdmModule *dm = core::dmModule();
        // The SQL goes through the module's own connection but in a separate transaction, so it
        // takes no part in any the program has open.
        db::runInOwnTransaction(*dm->IBDatabase,
                                [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }

    QWidget *openForm(const QString &caption)
    {
        // The fixture owns the window; the pointer returned is good until the window is erased
        // from the list or the list is cleared. It must be shown, since hidden windows are not
        // counted as open.
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(caption);
        w->resize(100, 80);
        w->show();
        windows.push_back(std::move(w));
        return windows.back().get();
    }

    static QAction *entry(QMenu *menu, const QString &text)
    {
        // The text must match exactly, an "&" for the shortcut included. The first match wins, and
        // null means there is none.
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    QString company;
    // Kept in the order of opening, which the buttons test uses to remove windows by position.
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(MainWindowTest, OpensWithItsBarsPagesAndStatusBar)
{
    plainModule();
    core::TfrmMain main;
    // The window makes itself known on construction, before it is ever shown.
    EXPECT_EQ(core::frmMain(), &main);
    EXPECT_EQ(main.objectName(), QStringLiteral("frmMain"));

    const QList<QWidget *> bars = main.Bars();
    // An assertion, as the loop below reads four entries by index.
    ASSERT_EQ(bars.size(), 4);
    const QStringList names{"MainMenuBar", "QuickLaunchBar", "InfoBar", "WFBar"};
    const QStringList captions{"Main Menu", "Quick Launch", "Info Bar", "Workflow"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bars.at(i)->objectName(), names.at(i));
        EXPECT_EQ(bars.at(i)->windowTitle(), captions.at(i));
    }
    EXPECT_EQ(main.menuBar(), main.MainMenuBar);
    EXPECT_EQ(main.FileMenu->title(), QStringLiteral("&File"));
    EXPECT_EQ(main.HelpMenu->title(), QStringLiteral("Help"));
    // Only the two ends of the menu bar are fixed here. The areas between them have their order
    // checked with the whole catalogue.
    EXPECT_EQ(main.MainMenuBar->actions().first(), main.FileMenu->menuAction());
    EXPECT_EQ(main.MainMenuBar->actions().last(), main.HelpMenu->menuAction());
    for (const char *menu : {"GeneralMenu", "SalesMenu", "JobsMenu", "mnuCustom", "mnuSMCustomScripts",
                             "mnuSMCustomLinks", "mnuCustomDataScreens", "mnuSMEditViews", "mnuGeneralReports",
                             "mnuGeneralAnalysis", "mnuMobilityAnalysis", "mnuJobsInquiries"})
        EXPECT_NE(main.findMenu(QString::fromLatin1(menu)), nullptr) << menu;

    ASSERT_EQ(main.pcDesktop->count(), 3);
    EXPECT_EQ(main.pcDesktop->tabText(0), QStringLiteral("Desktop"));
    EXPECT_EQ(main.pcDesktop->tabText(1), QStringLiteral("Workflow"));
    EXPECT_EQ(main.pcDesktop->tabText(2), QStringLiteral("Tiles"));
    EXPECT_EQ(main.WFBar->parentWidget(), main.WFDock);

    EXPECT_EQ(main.StatusPanels.size(), 5);
    EXPECT_EQ(main.lblAccLinkStatus->text(), QStringLiteral("Accounting Link"));
    // The main window is not shown in this test, so isVisible() would be false for each of its
    // widgets. isHidden() tells whether this panel itself was hidden.
    EXPECT_TRUE(main.StatusPanels.at(2)->isHidden());
    // Asserted before first() and last(), which need a list that is not empty.
    ASSERT_EQ(main.OpenWindowButtons.size(), 12);
    EXPECT_EQ(main.OpenWindowButtons.first()->objectName(), QStringLiteral("ql1"));
    EXPECT_EQ(main.OpenWindowButtons.last()->objectName(), QStringLiteral("ql12"));
    for (const char *name : {"pbInit", "ALLow", "ALMed", "ALHigh"})
        EXPECT_NE(main.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"mnuProgress", "btnFailedBatches", "btnAnnouncement", "mnuShortcuts"})
        EXPECT_NE(main.findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(main.mnuShortcuts->text(), QStringLiteral("Your Shortcuts"));
    EXPECT_FALSE(main.btnFailedBatches->isVisible());
    // The timer is set up but must not run yet: building the window alone does not set it going.
    EXPECT_EQ(main.LoginScriptTimer->interval(), 2000);
    EXPECT_FALSE(main.LoginScriptTimer->isActive());
    EXPECT_EQ(main.QLTimer->interval(), 100);
}

TEST_F(MainWindowTest, MenusFollowTheirActionsByName)
{
    plainModule();
    int sitesRun = 0;
    // The actions must exist before the window is built, as it ties its entries to them by name at
    // that time.
    ui::TAction *general = ensureAction("acMMGeneral", "General", "General");
    ui::TAction *sites = ensureAction("acSites", "General", "Sites");
    sites->setHandler([&] { ++sitesRun; });
    ensureAction("acBudgetComparisons", "General", "Budget Comparisons");
    ui::TAction *spreadsheet = ensureAction("acSpreadsheet", "General", "Spreadsheet");
    ui::TAction *settings = ensureAction("acSMGeneralSettings", "General", "Settings");
    ensureAction("acDepartments", "General", "Departments");
    ensureAction("acSMGeneralReports", "General", "Reports");
    ensureAction("acItemBatches", "Inventory", "Item Batches");

    core::TfrmMain main;
    EXPECT_EQ(main.GeneralMenu->title(), general->text());

    QAction *sitesItem = entry(main.GeneralMenu, sites->text());
    ASSERT_NE(sitesItem, nullptr);
    EXPECT_EQ(main.GeneralMenu->actions().first(), sitesItem);
    // A separator stands above Spreadsheet.
    const QList<QAction *> items = main.GeneralMenu->actions();
    // A missing entry gives -1 and one at the top gives 0. The assertion rules out both, so there
    // is an item above to look at.
    const int at = int(items.indexOf(entry(main.GeneralMenu, spreadsheet->text())));
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items.at(at - 1)->isSeparator());

    // Caption, enabled and visible come from the action; choosing runs it.
    sites->setText(QStringLiteral("Company Sites"));
    EXPECT_EQ(sitesItem->text(), QStringLiteral("Company Sites"));
    sites->setEnabled(false);
    EXPECT_FALSE(sitesItem->isEnabled());
    // Triggering a disabled entry does nothing, so the count stays 0. The same call after enabling
    // it brings the count to 1, which shows the handler was reachable all along.
    sitesItem->trigger();
    EXPECT_EQ(sitesRun, 0);
    sites->setEnabled(true);
    sitesItem->trigger();
    EXPECT_EQ(sitesRun, 1);
    sites->setVisible(false);
    EXPECT_FALSE(sitesItem->isVisible());
    sites->setVisible(true);
    EXPECT_TRUE(sitesItem->isVisible());

    // An "acSM" entry is a sub-menu with its own entries.
    QMenu *settingsMenu = main.findMenu(QStringLiteral("mnuSMGeneralSettings"));
    ASSERT_NE(settingsMenu, nullptr);
    EXPECT_EQ(settingsMenu->title(), settings->text());
    EXPECT_NE(entry(settingsMenu, QStringLiteral("Departments")), nullptr);
    settings->setVisible(false);
    // A sub-menu appears in its parent through its menuAction(), so that is where hiding the
    // action has to show.
    EXPECT_FALSE(settingsMenu->menuAction()->isVisible());
    QMenu *reports = main.findMenu(QStringLiteral("mnuGeneralReports"));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->title(), QStringLiteral("Reports"));

    // The traceability sub-menu and the inventory menu both list Item Batches.
    QMenu *traceability = main.findMenu(QStringLiteral("mnuSMItemTraceability"));
    // One action can stand behind entries in several menus, and each menu then has an entry of its
    // own.
    ASSERT_NE(traceability, nullptr);
    EXPECT_NE(entry(traceability, QStringLiteral("Item Batches")), nullptr);
    EXPECT_NE(entry(main.InventoryMenu, QStringLiteral("Item Batches")), nullptr);
}

TEST_F(MainWindowTest, WholeCatalogueBindsEveryNamedEntry)
{
    core::TdmModule *dm = plainModule();
    // Without a catalogue there is nothing to bind, and the exact menu lists below could not
    // match.
    if (dm->MainActions->actions().isEmpty())
        GTEST_SKIP() << "the action list is empty";
    core::TfrmMain main;
    EXPECT_EQ(main.QuickLaunchButtons.size(), 40);
    // Every bound entry shows its action's caption.
    int bound = 0;
    for (core::TBarItem *item : main.findChildren<core::TBarItem *>()) {
        // The entry is checked for an action first, because the next line reads through the
        // pointer.
        ASSERT_NE(item->action(), nullptr);
        EXPECT_EQ(item->text(), item->action()->text());
        ++bound;
    }
    // Keeps the loop above from passing without having looked at a single entry.
    EXPECT_GT(bound, 0);
    EXPECT_TRUE(main.GeneralMenu->menuAction()->isVisible());

    // The menu bar and one area menu as the window's menu tree has them:
    // captions in order, "-" a separator line, a sub-menu by its title.
    const auto shown = [](const QList<QAction *> &actions) {
        // A separator has no text, so it is written as "-" to make its place comparable. Hidden
        // entries are not left out, so the lists below cover what is in the menu and not only what
        // is visible.
        QStringList texts;
        for (QAction *a : actions)
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    EXPECT_EQ(shown(main.MainMenuBar->actions()),
              (QStringList{"&File", "General", "CRM", "Mobility", "Labour", "Inventory", "Pricing", "Requirements",
                           "Purchasing", "Assembly", "Sales", "POS", "Service", "Jobs", "Custom", "Help"}));
    // The full list is compared, so an entry moved, added or dropped fails here, as does a
    // separator in the wrong place.
    EXPECT_EQ(shown(main.PricingMenu->actions()),
              (QStringList{"Item Pricing", "Descriptor Pricing", "Special Pricing", "Discount Matrix",
                           "Order Pricing Matrix", "Item Costing", "Descriptor Costing", "-", "Price Inquiry", "-",
                           "Batch Price Update", "Price Update From File", "Batch Cost Update", "-", "Settings",
                           "Reports", "Views", "Inquiries"}));
    QMenu *settings = main.findMenu(QStringLiteral("mnuSMPricingSettings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(shown(settings->actions()), (QStringList{"Price Levels", "Pricing Groups", "-", "Pricing Rules"}));
}

TEST_F(MainWindowTest, MakeProperCase)
{
    // Only the start of the text and a space begin a new word; everything else becomes lower case.
    // An apostrophe or hyphen does not count, so "o'BRIEN-SMITH" gives "O'brien-smith". Double and
    // leading spaces are kept.
    const std::pair<const char *, const char *> cases[] = {
        {"aBC dEF", "Abc Def"},
        {"JOHN  SMITH", "John  Smith"},
        {" lead", " Lead"},
        {"x", "X"},
        {"", ""},
        {"o'BRIEN-SMITH", "O'brien-smith"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(core::MakeProperCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(MainWindowTest, OpenWindowButtonsAndWindowsList)
{
    plainModule();
    core::TfrmMain main;
    // Thirteen screens are one more than there are buttons, which shows what happens to a window
    // that gets none.
    for (int i = 1; i <= 13; ++i)
        openForm(QStringLiteral("Screen %1").arg(i));
    // These must not count as open screens: two reserved captions, an empty one, one of blanks and
    // a hidden window. Of 18 windows in all 13 remain.
    openForm(QStringLiteral("Confirm"));
    openForm(QStringLiteral("Customization"));
    openForm(QString());
    openForm(QStringLiteral("   "));
    QWidget *hidden = openForm(QStringLiteral("Hidden"));
    hidden->hide();

    // Called directly so that the test need not wait for the window system. Null is accepted in
    // place of an active window.
    main.ActiveFormChanged(nullptr);
    ASSERT_EQ(main.OpenWindows.size(), 13);
    for (int i = 0; i < 12; ++i) {
        QLabel *b = main.OpenWindowButtons.at(i);
        EXPECT_FALSE(b->isHidden()) << i;
        // The caption is set with one space on either side, and the buttons follow the order of
        // opening.
        EXPECT_EQ(b->text(), QStringLiteral(" Screen %1 ").arg(i + 1));
        EXPECT_EQ(b->property("formClass").toString(), QStringLiteral("QWidget"));
    }
    EXPECT_TRUE(main.mnuWindowsItem->isVisible());
    // The count is that of the windows, not of the buttons, so it is 13 and not 12.
    EXPECT_EQ(main.LastOpenWindowCount, 13);

    main.RebuildWindowsList();
    QStringList listed;
    // The list in the menu has no limit of twelve, so the thirteenth screen can still be reached
    // here. Its order is left open and only the names are checked.
    for (QAction *a : main.mnuWindowsList->actions())
        listed << a->text();
    EXPECT_EQ(listed.size(), 13);
    for (int i = 1; i <= 13; ++i)
        EXPECT_TRUE(listed.contains(QStringLiteral("Screen %1").arg(i))) << i;

    // Fewer windows: the buttons follow, the list hides when none is left.
    windows.erase(windows.begin() + 2, windows.begin() + 13);
    main.ActiveFormChanged(nullptr);
    EXPECT_EQ(main.OpenWindows.size(), 2);
    EXPECT_FALSE(main.OpenWindowButtons.at(1)->isHidden());
    EXPECT_TRUE(main.OpenWindowButtons.at(2)->isHidden());
    EXPECT_FALSE(main.NoOtherWindowsOpen());
    // The buttons are brought up to date by the ActiveFormChanged call that follows, not by the
    // windows closing.
    windows.clear();
    main.ActiveFormChanged(nullptr);
    EXPECT_TRUE(main.OpenWindowButtons.first()->isHidden());
    EXPECT_FALSE(main.mnuWindowsItem->isVisible());
    EXPECT_TRUE(main.NoOtherWindowsOpen());
}

TEST_F(MainWindowTest, AClosedScreenGivesTheFrontToTheLastUsedOne)
{
    plainModule();
    core::TfrmMain main;
    main.show();
    QWidget *a = openForm(QStringLiteral("Screen A"));
    QWidget *b = openForm(QStringLiteral("Screen B"));
    QWidget *c = openForm(QStringLiteral("Screen C"));
    // Used in the order A, C, B: B is in front, then C, then A.
    for (QWidget *w : {a, c, b}) {
        // Each window is waited for before the next is activated, otherwise the recorded order of
        // use could differ from the order asked for.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Only the first three places are compared; the main window was shown before these screens and
    // is not the point here.
    EXPECT_EQ(core::ScreensFrontToBack().mid(0, 3), (QWidgetList{b, c, a}));
    // The main window comes forward without a window closing: nothing moves.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // No screen has closed since the last change, so the main window keeps the front. Without that
    // condition a user could never bring it forward while screens are open.
    main.ActiveFormChanged(&main);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    // B, the last used, closes: C, used before it, comes forward.
    b->hide();
    main.ActiveFormChanged(&main);
    EXPECT_TRUE(QTest::qWaitForWindowActive(c));
    // And so on back: C closes, the main window comes forward and hands the
    // front to A.
    c->hide();
    // Unlike above, ActiveFormChanged is not called by hand this time. The activation of the main
    // window has to set off the handover by itself.
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(a));
}

TEST_F(MainWindowTest, InformationBarColourAndTitle)
{
    plainModule();
    // An empty site name is the reason for the empty brackets after the company name further down.
    coretest::standIns().GetUserPOSSiteName = [] { return QString(); };
    core::TfrmMain main;
    core::RunState &r = core::run();
    // Without a user nothing changes.
    main.UpdateMainInfoBar(true);
    EXPECT_EQ(main.mnuInfoUserName->text(), QStringLiteral("----"));

    r.CurrentUserName = QStringLiteral("jANE dOE");
    r.CompanyName = QStringLiteral("Smith & Sons");
    // Colours are numbers with red in the lowest byte, so 255 is red and 0xFF0000 is not. In the
    // shown column -1 stands for the default colour.
    struct Case {
        const char *companyID;
        int companyColour;
        bool take;
        int shown;
        const char *message;
    };
    // The rows share one window and build on each other. The fourth passes false and must still
    // show 0xFF0000 from the third, so they cannot be reordered freely.
    const Case cases[] = {
        {"Default", 255, true, -1, "white"},   // "Default" keeps the default colour
        {"ACME", 255, true, 255, "white"},      // pure red: white message text
        {"ACME", 0xFF0000, true, 0xFF0000, "red"},
        {"ACME", 0x00FF00, false, 0xFF0000, "red"}, // without the flag the colour stays
        {"ACME", -1, true, -1, "red"},
    };
    for (const Case &c : cases) {
        r.CompanyID = QString::fromLatin1(c.companyID);
        r.CompanyColour = c.companyColour;
        main.UpdateMainInfoBar(c.take);
        EXPECT_EQ(main.InfoBarShownColour(), c.shown) << c.companyID << " " << c.companyColour;
        EXPECT_TRUE(main.mnuInfoMessage->styleSheet().contains(QString::fromLatin1(c.message)))
            << c.companyID << " " << c.companyColour;
        // The title takes the company ID as it is, "ACME", while the bar below shows it as "Acme".
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Tarvane - ") + r.CompanyID);
    }
    // The name goes through the proper-case rule: "jANE dOE" becomes "Jane Doe".
    EXPECT_EQ(main.mnuInfoUserName->text(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(main.mnuInfoCompanyID->text(), QStringLiteral("Acme"));
    EXPECT_EQ(main.mnuInfoCompanyName->text(), QStringLiteral("Smith & Sons ()"));
    coretest::standIns().GetUserPOSSiteName = [] { return QStringLiteral("Main Street"); };
    // UpdateCaption alone is enough to bring in the new site name, without another pass over the
    // colours.
    main.UpdateCaption();
    EXPECT_EQ(main.mnuInfoCompanyName->text(), QStringLiteral("Smith & Sons (Main Street)"));
}

TEST_F(MainWindowTest, WebServiceTipNamesThePort)
{
    // An empty port setting is shown as 80, and any other is shown as it stands.
    const std::pair<const char *, const char *> ports[] = {{"", " Web Service Port:80"},
                                                           {"8080", " Web Service Port:8080"}};
    for (const auto &[port, tail] : ports) {
        // The mode and port must be set before the window is built, because the tray icon and its
        // tip are made then. That is also why each case builds a new window.
        core::run().WebServiceMode = true;
        core::run().WebServicePort = QString::fromLatin1(port);
        core::TfrmMain main;
        ASSERT_NE(main.TrayIcon, nullptr);
        // Only the end of the tip is compared, which leaves its beginning open.
        EXPECT_TRUE(main.TrayIcon->toolTip().endsWith(QString::fromLatin1(tail))) << main.TrayIcon->toolTip().toStdString();
        EXPECT_EQ(main.mnuWSClose->text(), QStringLiteral("Shutdown Web Service"));
    }
    // The modes are global, so the first is turned off before the second is tried. Otherwise the
    // window would be built with both on.
    core::run().WebServiceMode = false;
    core::run().QueueServiceMode = true;
    core::TfrmMain queue;
    ASSERT_NE(queue.TrayIcon, nullptr);
    EXPECT_TRUE(queue.TrayIcon->toolTip().endsWith(QStringLiteral(" Queue Service")));
    EXPECT_EQ(queue.mnuWSClose->text(), QStringLiteral("Shutdown Queue Service"));
}

TEST_F(MainWindowTest, UserDefinedMenuEntriesArePlacedByTheirRules)
{
    connectedModule();
    core::RunState &r = core::run();
    // SECREP lists the views this user may open, each with a number in brackets. The 5 after
    // "Sales By Rep" comes back below as the output type when the entry is chosen.
    exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECREP) values ('CLERK', 0, '', :R)"),
         {{QStringLiteral("R"), QStringLiteral("Sales By Rep[5],Other[4]")}});
    r.CurrentUserName = QStringLiteral("CLERK");
    // Rights are looked at only for a user who is not an administrator, as the end of this test
    // shows.
    r.IsAdministrator = false;

    // A null module is stored as SQL NULL and not as an empty text.
    auto menuRow = [&](const char *option, const char *type, const char *sub, const char *module) {
        exec(QStringLiteral("insert into CUSTOMMENUS (CUSTOMMENUOPTION, CUSTOMMENUTYPE, SUBMENUNAME, MENUMODULE) "
                            "values (:O, :T, :S, :M)"),
             {{QStringLiteral("O"), QString::fromLatin1(option)},
              {QStringLiteral("T"), QString::fromLatin1(type)},
              {QStringLiteral("S"), QString::fromLatin1(sub)},
              {QStringLiteral("M"), module ? QVariant(QString::fromLatin1(module)) : QVariant()}});
    };
    // The script's name is part of its text, so the recorded calls prove that the entry ran its
    // own script and not another one.
    auto script = [&](const char *name, const char *style, const char *user) {
        exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                            "values (:D, :C, :S, :U)"),
             {{QStringLiteral("D"), QString::fromLatin1(name)},
              {QStringLiteral("C"), QStringLiteral("begin end. // ") + QString::fromLatin1(name)},
              {QStringLiteral("S"), QString::fromLatin1(style)},
              {QStringLiteral("U"), QString::fromLatin1(user)}});
    };
    // This view is in the user's SECREP list, so it is expected in the Sales menu.
    menuRow("Sales By Rep", "Edit View", "Views", "Sales");
    menuRow("Stock Value", "EDIT VIEW", "Views", "Sales"); // no right for it
    // A row without a module goes to the General menu.
    menuRow("Shared Script", "Script", "Tools", nullptr);
    menuRow("Shared Script", "Script", "Tools", nullptr); // the same row twice
    menuRow("Their Script", "Script", "Tools", nullptr);
    menuRow("Related Script", "Script", "Tools", nullptr);
    // The type is in small letters and the module does not exist. The entry still appears, under
    // General, so letter case does not matter and an unknown area is treated like none.
    menuRow("Visit Sheet", "data screen", "Screens", "Nowhere");
    menuRow("Intranet", "Link", "Links", "Jobs");
    menuRow("Their Link", "Link", "Links", "Jobs");
    // A script of ALL_USERS is open to the user, while one of OTHER is not. "Related Script"
    // belongs to CLERK but its style keeps it out of the menu.
    script("Shared Script", "Standard", "ALL_USERS");
    script("Their Script", "Standard", "OTHER");
    script("Related Script", "Related", "CLERK");
    script("Visit Sheet", "Custom Data Screen", "CLERK");
    // Links follow the owner as scripts do: the one of CLERK is placed, the one of OTHER is not.
    exec(QStringLiteral("insert into CUSTOMLINKS (USERNAME, LINKDESCRIPTION, CUSTOMLINKPATH) values "
                        "('CLERK', 'Intranet', 'https://intranet.example/')"));
    exec(QStringLiteral("insert into CUSTOMLINKS (USERNAME, LINKDESCRIPTION, CUSTOMLINKPATH) values "
                        "('OTHER', 'Their Link', 'https://other.example/')"));

    core::TfrmMain main;
    // The standard menu's own entry of a placed script is hidden.
    QAction *standardEntry = main.mnuSMCustomScripts->addAction(QStringLiteral("Shared Script"));
    // This one must stay visible, because its script belongs to another user and is therefore not
    // placed anywhere.
    QAction *otherStandard = main.mnuSMCustomScripts->addAction(QStringLiteral("Their Script"));

    // The tag tells user-defined sub-menus from the program's own, so a built-in one with the same
    // caption cannot be picked by mistake.
    auto userSubMenu = [](QMenu *area, const QString &caption) -> QMenu * {
        for (QAction *a : area->actions())
            if (a->menu() && a->property("tag").toInt() == core::UserMenuTag && a->text() == caption)
                return a->menu();
        return nullptr;
    };
    // A missing sub-menu gives an empty list, so the comparison fails with a readable result where
    // a null pointer would end the run.
    auto captions = [](QMenu *menu) {
        QStringList list;
        if (menu)
            for (QAction *a : menu->actions())
                list << a->text();
        return list;
    };

    for (int round = 0; round < 2; ++round) { // building again replaces the entries
        main.CreateCustomMenus();
        EXPECT_EQ(captions(userSubMenu(main.SalesMenu, QStringLiteral("Views"))), QStringList{"Sales By Rep"});
        // Exactly one entry is expected: the doubled row counts once, and the scripts of another
        // user or of style "Related" are left out.
        EXPECT_EQ(captions(userSubMenu(main.GeneralMenu, QStringLiteral("Tools"))), QStringList{"Shared Script"});
        EXPECT_EQ(captions(userSubMenu(main.GeneralMenu, QStringLiteral("Screens"))), QStringList{"Visit Sheet"});
        EXPECT_EQ(captions(userSubMenu(main.JobsMenu, QStringLiteral("Links"))), QStringList{"Intranet"});
        int separators = 0;
        // Two user-defined sub-menus stand in this menu, yet one separator sets them all off. In
        // the second round a leftover from the first would make it two.
        for (QAction *a : main.GeneralMenu->actions())
            if (a->isSeparator() && a->property("tag").toInt() == core::UserMenuTag)
                ++separators;
        EXPECT_EQ(separators, 1);
        EXPECT_FALSE(standardEntry->isVisible());
        EXPECT_TRUE(otherStandard->isVisible());
    }

    // The entry carries its kind in these two properties, and both are part of what is checked.
    QAction *sheet = userSubMenu(main.GeneralMenu, QStringLiteral("Screens"))->actions().first();
    EXPECT_EQ(sheet->property("description").toString(), QStringLiteral("USERDEFINEDMENUITEM"));
    EXPECT_EQ(sheet->property("tag").toInt(), 2);
    QStringList calls;
    coretest::standIns().ShowDataScreen = [&](const QString &s, const QString &n) { calls << n + QLatin1Char('|') + s; };
    coretest::standIns().RunGeneralScript = [&](const QString &s, const QString &n) { calls << n + QLatin1Char('|') + s; };
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        calls << QStringLiteral("%1|%2|%3").arg(a.OutputName).arg(a.OutputType).arg(a.PrinterName);
    };
    // The calls are recorded in the order of these three triggers, so the list below also shows
    // which entry leads to which kind of run.
    sheet->trigger();
    userSubMenu(main.GeneralMenu, QStringLiteral("Tools"))->actions().first()->trigger();
    userSubMenu(main.SalesMenu, QStringLiteral("Views"))->actions().first()->trigger();
    EXPECT_EQ(calls, (QStringList{"Visit Sheet|begin end. // Visit Sheet", "Shared Script|begin end. // Shared Script",
                                  "Sales By Rep|5|Default"}));
    // While an assign mode is on the entry is recorded, not run.
    main.TileAssignMode = true;
    sheet->trigger();
    // Still the three calls from before, so the sheet was not opened a fourth time.
    EXPECT_EQ(calls.size(), 3);

    // An administrator sees every edit view.
    r.IsAdministrator = true;
    // "Stock Value" now appears although SECREP does not name it. It was stored as "EDIT VIEW", so
    // only the missing right had kept it out before.
    main.CreateCustomMenus();
    EXPECT_EQ(captions(userSubMenu(main.SalesMenu, QStringLiteral("Views"))),
              (QStringList{"Sales By Rep", "Stock Value"}));
}

TEST_F(MainWindowTest, BarLayoutIsStoredPerUser)
{
    connectedModule();
    core::run().CurrentUserName = QStringLiteral("ADMIN");
    // The actions are put in place before the window is built, so that the quick-launch buttons
    // have something to bind to. The caption is the name without "ac".
    for (const char *name : {"acActivitys", "acCustomers", "acSuppliers", "acEmployeeMaster", "acLabourCodes"})
        ensureAction(QString::fromLatin1(name), QStringLiteral("General"), QString::fromLatin1(name).mid(2));

    QStringList saved;
    QByteArray stored;
    {
        // Each block has its own window, destroyed at the closing brace. The next one starts from
        // the design, so whatever it shows after loading came from the database.
        core::TfrmMain main;
        // The state is one name per button, with "-" in front of a hidden one. By design
        // qlacCustomers is shown and qlacEmployeeMaster is hidden.
        const QStringList design = main.QuickLaunchButtonState();
        ASSERT_GE(design.size(), 5);
        EXPECT_TRUE(design.contains(QStringLiteral("qlacCustomers")));
        EXPECT_TRUE(design.contains(QStringLiteral("-qlacEmployeeMaster")));
        // The user hides one button, shows another and moves the bar down.
        for (core::TBarItem *item : main.QuickLaunchButtons) {
            if (item->objectName() == QLatin1String("qlacCustomers"))
                item->setItemVisible(false);
            if (item->objectName() == QLatin1String("qlacEmployeeMaster"))
                item->setItemVisible(true);
        }
        // Adding a tool bar the window already has moves it to the new area.
        main.addToolBar(Qt::BottomToolBarArea, main.QuickLaunchBar);
        saved = main.QuickLaunchButtonState();
        // The layout goes into QUICKLAUNCH of the current user's USERMASTER row, which is why the
        // user name had to be set first.
        main.SaveQuickLaunchLayout();
        stored = valueFrom(company, QStringLiteral("select QUICKLAUNCH from USERMASTER where USERNAME='ADMIN'"))
                     .toByteArray();
        ASSERT_FALSE(stored.isEmpty());
    }
    {
        core::TfrmMain main;
        main.LoadQuickLaunchLayout();
        // The buttons come back exactly as saved, with both changes, and the bar is at the bottom
        // again.
        EXPECT_EQ(main.QuickLaunchButtonState(), saved);
        EXPECT_EQ(main.toolBarArea(main.QuickLaunchBar), Qt::BottomToolBarArea);
        // The information bar and the main menu keep their design places.
        EXPECT_EQ(main.toolBarArea(main.InfoBar), Qt::TopToolBarArea);
        // isHidden() is used because this window is never shown, so isVisible() would be false for
        // every bar.
        EXPECT_FALSE(main.InfoBar->isHidden());
        EXPECT_FALSE(main.MainMenuBar->isHidden());
        // Loading leaves the quick-launch bar to the page choice.
        EXPECT_TRUE(main.QuickLaunchBar->isHidden());
        EXPECT_FALSE(main.WFBar->isHidden());
    }
    {
        // A layout stored when the program had one button fewer: the design.
        QDataStream in(stored);
        in.setVersion(QDataStream::Qt_6_0);
        quint32 magic = 0, version = 0;
        QByteArray state;
        QStringList buttons;
        in >> magic >> version >> state >> buttons;
        ASSERT_EQ(in.status(), QDataStream::Ok);
        // One name less no longer matches the buttons the window has.
        buttons.removeLast();
        QByteArray changed;
        QDataStream out(&changed, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        // The numbers and the window state are written back unchanged, so the shorter button list
        // is the only reason to refuse the layout.
        out << magic << version << state << buttons;

        core::TfrmMain main;
        const QStringList design = main.QuickLaunchButtonState();
        main.LoadQuickLaunchLayout(changed);
        EXPECT_EQ(main.QuickLaunchButtonState(), design);
        // The whole layout is refused, not just the button list: the bar is at the top, although
        // the window state in the data has it at the bottom.
        EXPECT_EQ(main.toolBarArea(main.QuickLaunchBar), Qt::TopToolBarArea);
        // Unreadable: the design too.
        main.LoadQuickLaunchLayout(stored);
        // A valid layout is loaded first, so the unreadable one that follows has to bring the
        // design back. Merely leaving the window as it was would not pass.
        EXPECT_EQ(main.QuickLaunchButtonState(), saved);
        main.LoadQuickLaunchLayout(QByteArray("not a layout"));
        EXPECT_EQ(main.QuickLaunchButtonState(), design);
        EXPECT_EQ(main.toolBarArea(main.QuickLaunchBar), Qt::TopToolBarArea);
    }
}

TEST_F(MainWindowTest, CloseIsRefusedWhilePointOfSaleIsOpen)
{
    connectedModule();
    core::run().CurrentUserName = QStringLiteral("ADMIN");
    auto pos = std::make_unique<QWidget>();
    // The object name is set to frmPOS so that the window can pass for the point-of-sale screen
    // without that screen being built.
    pos->setObjectName(QStringLiteral("frmPOS"));
    pos->setWindowTitle(QStringLiteral("Point of Sale"));
    pos->showMinimized();

    core::TfrmMain main;
    main.show();
    // close() returns false when the window's close event is refused, and the window then stays
    // visible.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(messageTexts(), QStringList{"Please close Point of Sale before attempting to exit"})
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
    // The refusal also brings the minimised screen back up, so that the user sees what has to be
    // closed.
    EXPECT_FALSE(pos->isMinimized());
    // A refused close must not store anything. The empty column is also the starting point for the
    // check after the second attempt.
    EXPECT_TRUE(valueFrom(company, QStringLiteral("select QUICKLAUNCH from USERMASTER where USERNAME='ADMIN'"))
                    .isNull());

    // Without it (and with the exit agreed) the window closes and keeps the layout.
    pos.reset();
    // With this set the window takes the exit as agreed, so close() can run through without
    // anybody there to answer.
    core::run().ScriptCloseRequested = true;
    EXPECT_TRUE(main.close());
    // The layout is written during the close itself; the test does not call the saving method.
    EXPECT_FALSE(valueFrom(company, QStringLiteral("select QUICKLAUNCH from USERMASTER where USERNAME='ADMIN'"))
                     .toByteArray()
                     .isEmpty());
}

} // namespace

namespace {

// The program as a new user meets it: started, logged in through the
// dialog, a menu command chosen twice.
class FirstRunTest : public coretest::CoreTest {
protected:
    // Registering an empty routine takes out any real screen under ShowItemMaster. The command
    // then opens a placeholder, which the test can find by that name.
    void SetUp() override
    {
        CoreTest::SetUp();
        // The menu command's screen is the item master's placeholder.
        core::RegisterOpenRoutine(QStringLiteral("ShowItemMaster"), {});
    }
};

TEST_F(FirstRunTest, LogInOpenAMenuCommandAndOpenItAgain)
{
    // The cipher is set before the users are written, because their stored passwords are made with
    // it.
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    {
        // The users are added over a connection of the test's own, which is closed again before
        // the program starts.
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // Both users get the same password, so the name typed into the dialog is what decides
            // who is logged in.
            for (const char *user : {"ADMIN", "JSMITH"})
                db::execSql(database,
                            QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values (:U, 1, :P)"),
                            {{QStringLiteral("U"), QString::fromLatin1(user)},
                             {QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("PW1"))}},
                            &t);
        });
        database.close();
    }
    writeOverride(company);

    // One step at a time is done by the timer below. Each handler call does at most one and sets
    // the next, so a window that is not there yet only means another tick.
    enum Step { LoggingIn, FirstOpen, SecondOpen, Done } step = LoggingIn;
    // These pointers turn null by themselves if the program deletes the window before the checks
    // at the end.
    QPointer<QWidget> first;
    QPointer<QWidget> second;
    QString firstTitle;
    // The value -1 means the second opening was never reached, which differs from finding no
    // placeholder.
    int placeholdersAfterSecond = -1;
    bool secondActive = false;
    // RunTarvane does not return until the program ends, so everything a user would do has to come
    // from a timer that fires in its event loops, those of modal dialogs included.
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Looked for first and whatever the step is, as closing the main window at the end brings
        // up this dialog and the program waits for it.
        if (auto *shutdown = qobject_cast<core::TfrmShutdown *>(QApplication::activeModalWidget())) {
            shutdown->btnOK->click();
            return;
        }
        if (auto *login = qobject_cast<core::TfrmLogin *>(QApplication::activeModalWidget())) {
            // The dialog may still be up at a later tick after the button was clicked. It must not
            // be filled in a second time.
            if (step != LoggingIn)
                return;
            // The name is typed in small letters, and the run ends with JSMITH as the current
            // user.
            login->edtUsername->lineEdit()->clear();
            QTest::keyClicks(login->edtUsername, QStringLiteral("jsmith"));
            login->edtPassword->clear();
            // The box takes the password in capitals.
            QTest::keyClicks(login->edtPassword, QStringLiteral("pw1"));
            QTest::mouseClick(login->btnLogin, Qt::LeftButton);
            step = FirstOpen;
            return;
        }
        core::TfrmMain *main = core::frmMain();
        // After the log-in there can be ticks with no dialog and no main window yet, and those are
        // passed over.
        if (!main || !main->isVisible())
            return;
        if (step == FirstOpen) {
            // Inventory > Items, as chosen from the menu.
            main->InventoryMenu->popup(QPoint(0, 0));
            // popup() returns at once, where exec() would hold the handler until the menu closes.
            QAction *items = nullptr;
            for (QAction *a : main->InventoryMenu->actions())
                if (a->text() == QLatin1String("Items"))
                    items = a;
            main->InventoryMenu->hide();
            ASSERT_NE(items, nullptr);
            items->trigger();
            // The title is copied now, since the window will be gone by the time it is compared.
            first = core::FindPlaceholder(QStringLiteral("ShowItemMaster"));
            if (first)
                firstTitle = first->windowTitle();
            // Back to the main window, then the same command from the
            // quick-launch bar.
            main->activateWindow();
            // Offscreen a window need not report itself active; the
            // command below is what the step checks.
            (void)QTest::qWaitForWindowActive(main, 2000);
            step = SecondOpen;
            return;
        }
        if (step == SecondOpen) {
            // The quick-launch button is bound to acItems, so it is a second way to the same
            // command. It must find the open window and not make another.
            for (core::TBarItem *b : main->QuickLaunchButtons)
                if (b->action() && b->action()->name() == QLatin1String("acItems"))
                    b->trigger();
            second = core::FindPlaceholder(QStringLiteral("ShowItemMaster"));
            // Counted while the window is still open. Exactly one shows that the second command
            // reused it.
            placeholdersAfterSecond = int(core::OpenPlaceholders().size());
            if (second)
                secondActive = QTest::qWaitForWindowActive(second.data(), 2000);
            step = Done;
            // Closed only after the count and the active state have been read.
            if (second)
                second->close();
            // Queued and not called directly, so that this handler has returned by then. Later
            // ticks can then answer the shutdown dialog that closing brings up.
            QTimer::singleShot(0, main, [main] { main->close(); });
        }
    });
    driver.start();
    // Blocks for the whole session. The results gathered by the handler are checked only
    // afterwards.
    const int code = core::RunTarvane({executable()});
    driver.stop();

    EXPECT_EQ(code, 0);
    // Any other value names the step at which the session stopped.
    EXPECT_EQ(step, Done);
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("JSMITH"));
    EXPECT_EQ(firstTitle, QStringLiteral("Items"));
    EXPECT_TRUE(first.data() == second.data()) << "a second window opened";
    EXPECT_EQ(placeholdersAfterSecond, 1);
    EXPECT_TRUE(secondActive) << "the open window did not come to the front";
    // Covers the whole session, from the start and log-in to the shutdown: not one message may
    // have been shown.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

class ExclusiveUseTest : public coretest::CoreTest {};

TEST_F(ExclusiveUseTest, OptimizeDatabaseRunsOnlyWithTheDatabaseAlone)
{
    core::setCipher(coretest::testCipher);
    const QString company = singleUserCompany();
    writeOverride(company);
    core::TdmModule *dm = core::TdmModule::create();
    ASSERT_TRUE(dm->IBDatabase->isConnected());
    // The program's own connection counts as one user, so being alone means 1 and not 0.
    EXPECT_EQ(core::CountDatabaseUsers(true), 1);
    EXPECT_TRUE(core::CheckExclusiveDatabaseUse(true));

    ui::TAction *optimize = dm->MainActions->find(QStringLiteral("acOptimiseDatabase"));
    ASSERT_NE(optimize, nullptr);
    ui::clearShownMessages();
    optimize->execute();
    // Alone on the database, the action has to go through without a message and without a database
    // error.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(core::shownDBErrors().isEmpty());

    // Another program on the same database: the action says why it waits.
    db::Database other;
    other.setDatabaseName(company);
    // A second connection counts as another user even from the same process, which spares the test
    // from starting a second program.
    other.open();
    EXPECT_EQ(core::CountDatabaseUsers(true), 2);
    optimize->execute();
    // Asserted because last() below needs at least one message.
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text,
              QStringLiteral("This screen or action requires exclusive use of the database, please log out other "
                             "users and try again"));
    // The extra connection is closed before the module goes, and the global pointer is cleared
    // last so that nothing finds the deleted module.
    other.close();
    delete dm;
    core::setDmModule(nullptr);
}

} // namespace
