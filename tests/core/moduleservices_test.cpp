// The services of the main data module as a signed-in clerk meets them: the
// usage log of screens and outputs, his keyboard shortcuts, the F1 help of
// the screen in front, the go-to entries of the grid and tree pop-ups and
// the file-name editor.

#include "coretest.h"
#include "core/coresettings.h"
#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/frmshortcuts.h"
#include "core/login.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "core/screenimages.h"
#include "core/screenregistry.h"
#include "core/userrights.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace {

using coretest::CoreTest;

// This string goes both into the USERMASTER row and into signIn. ACITEMS is in capitals while the
// tests run acItems and expect it to succeed, so the names have to match without regard to case.
// The descriptors and invoicing actions are left out on purpose: the shortcut and go-to tests need
// commands that PICKER is refused.
const char *const kPickerRights = "acMMInventory,acSMInventoryAnalysis,ACITEMS";

// Gives each test a company database of its own, a connected main data module and ways to sign in
// and to read the usage log. SetUp only stores the user PICKER; a test that depends on rights has
// to call signIn itself, and must do so before LoadUserShortcuts, which loads the keys of whoever
// is signed in.
class ModuleServicesTest : public CoreTest {
protected:
    // The user and the output definition are stored before the module is created, so the module
    // meets a company that already has them. The assertion at the end is fatal, so a test body
    // does not run without a connection.
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        company = singleUserCompany();
        // SECREP spells the output "Stock Ageing" and OUTPUTMASTER "stock ageing". The logging
        // test still finds it in the Views menu, so changing either spelling changes what that
        // test covers. "Bin Labels" gets no OUTPUTMASTER row here.
        execOn(company,
               {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECMOD, SECREP) values "
                               "('PICKER', 0, 'x', '%1', '\"Stock Ageing[1]\",\"Bin Labels[0]\"')")
                    .arg(QLatin1String(kPickerRights)),
                QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, "
                               "OUTPUTTYPE, INCLUDEMAIN, MENUORDER) values (1, 'Inventory', 'Company', "
                               "'stock ageing', 1, 1, 10)")});
        dm = createFor(company);
        ASSERT_TRUE(dm->IBDatabase->isConnected());
    }

    // Open screens go first, while the base fixture is still up. The opener and the chooser are
    // reset because tests install lambdas that hold references to their own locals, which are gone
    // by the time the next test runs.
    void TearDown() override
    {
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        os::setDesktopOpener({});
        core::setFileChooser({});
        CoreTest::TearDown();
    }

    // Signs in without the login form by handing over a user row with the three fields the tests
    // need. The rights are applied as a second step from the same secmod text; an administrator is
    // signed in with an empty one and relies on ADLEVEL 1.
    void signIn(const QString &user, bool administrator, const QString &secmod)
    {
        QVariantMap row;
        row.insert(QStringLiteral("USERNAME"), user);
        row.insert(QStringLiteral("ADLEVEL"), administrator ? 1 : 0);
        row.insert(QStringLiteral("SECMOD"), secmod);
        core::LoadLoggedInUser(row);
        core::ApplyUserActionRights(secmod);
    }

    // Returns the log as "name/category" in key order. Each call starts a new read transaction, so
    // it sees the rows committed up to then; a log entry that was written but not committed would
    // be missing here.
    QStringList logRows() const
    {
        QStringList rows;
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select SCREENNAME, SCREENCATEGORY from SCREENLOGGING order by SYSUNIQUEID"),
                    &read);
        q.execute();
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        q.close();
        read.commit();
        return rows;
    }

    // The stored scripts handed to the script host, in order.
    void recordScripts()
    {
        // Takes the place of the script host: it notes the name, ignores the three flags and
        // reports success. The list belongs to the fixture object, which is new for each test, so
        // it starts empty.
        coretest::standIns().RunCustomScript = [this](const QString &name, bool, bool, bool) {
            scripts << name;
            return true;
        };
    }
    QStringList scripts;

    ui::TAction *action(const char *name) const { return dm->MainActions->find(QLatin1String(name)); }
    static bool itemsOpen() { return core::FindPlaceholder(QStringLiteral("ShowItemMaster")) != nullptr; }

    QString company;
    core::TdmModule *dm = nullptr;
};

TEST_F(ModuleServicesTest, ScreenLoggingRecordsScreensAndOutputsButNotMenuHeaders)
{
    core::TfrmMain main;
    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    // The setting is switched on after signing in, so the rows counted below come from the
    // commands of this test alone.
    core::coreSettings().ActivateScreenLogging = true;
    QList<core::OutputRunArgs> runs;
    // Keeps the arguments of the output instead of running it, so the test can check what the menu
    // entry passed on.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) { runs << a; };

    ASSERT_TRUE(action("acItems")->execute());
    EXPECT_TRUE(itemsOpen());
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("Items/Inventory")});

    // Opening the area menu and its Views sub-menu logs nothing.
    action("acMMInventory")->execute();
    action("acSMInventoryAnalysis")->execute();
    EXPECT_EQ(logRows().size(), 1);
    // The sub-menu is found through the main form, which is why this test creates one although it
    // never shows it.
    QMenu *views = main.findMenu(QStringLiteral("mnuInventoryAnalysis"));
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->actions().size(), 1);
    views->actions().first()->trigger();
    // An output is logged under "Views", not under its OUTPUTGROUP "Inventory", whereas the Items
    // screen was logged under "Inventory".
    EXPECT_EQ(logRows().last(), QStringLiteral("stock ageing/Views"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("stock ageing"));
    EXPECT_EQ(runs[0].OutputType, 1);
    // The inserted OUTPUTMASTER row names no printer, so "Default" is what the menu entry supplies
    // by itself, while name and type come from the row.
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));

    // Off: nothing is written.
    core::coreSettings().ActivateScreenLogging = false;
    action("acItems")->execute();
    // Two rows are the earlier ones, Items and the output. With the setting off, the second run of
    // acItems adds no third.
    EXPECT_EQ(logRows().size(), 2);
}

TEST_F(ModuleServicesTest, ASystemActionScriptStopsTheScreenAfterItsUseIsLogged)
{
    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    core::coreSettings().ActivateScreenLogging = true;
    QStringList keys;
    // The key is the category and the caption joined by a semicolon, the same form the
    // SYSTEMACTION column of the shortcuts uses. Returning false for this key is what keeps the
    // screen shut; for other keys the command would go on.
    coretest::standIns().RunSystemActionScript = [&](const QString &key) {
        keys << key;
        return key != QLatin1String("Inventory;Items");
    };
    action("acItems")->execute();
    EXPECT_EQ(keys, QStringList{QStringLiteral("Inventory;Items")});
    EXPECT_FALSE(itemsOpen());
    // The row is there although the screen never opened, which fixes the order: log first, then
    // the script, then the screen.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("Items/Inventory")});
}

TEST_F(ModuleServicesTest, AUsageLogThatCannotBeWrittenAbandonsTheCommand)
{
    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    core::coreSettings().ActivateScreenLogging = true;
    // Without its table the log insert must fail. Since logging comes before opening, the failure
    // ends the command and the screen stays closed, even though PICKER has the right to it.
    execOn(company, {QStringLiteral("drop table SCREENLOGGING")});
    action("acItems")->execute();
    EXPECT_FALSE(itemsOpen());
}

TEST_F(ModuleServicesTest, CtrlShortcutsRunTheirActionOrScript)
{
    execOn(company, {QStringLiteral("insert into SYSTEMSHORTCUTS (USERNAME, SHORTCUT, SYSTEMACTION, SCRIPTNAME) "
                                    "values ('PICKER', 'Ctrl+I', 'Inventory;Items', '')"),
                     QStringLiteral("insert into SYSTEMSHORTCUTS (USERNAME, SHORTCUT, SYSTEMACTION, SCRIPTNAME) "
                                    "values ('PICKER', 'Ctrl+K', '', 'StockCount')"),
                     QStringLiteral("insert into SYSTEMSHORTCUTS (USERNAME, SHORTCUT, SYSTEMACTION, SCRIPTNAME) "
                                    "values ('PICKER', 'Ctrl+D', 'Inventory;Descriptors', 'Other')"),
                     QStringLiteral("insert into SYSTEMSHORTCUTS (USERNAME, SHORTCUT, SYSTEMACTION, SCRIPTNAME) "
                                    "values ('PICKER', 'Ctrl+5', 'Inventory;Items', null)")});
    core::TfrmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    recordScripts();

    signIn(QStringLiteral("ADMIN"), true, QString());
    core::LoadUserShortcuts();
    // No shortcut row belongs to ADMIN, so the menu entry stays hidden. It appears below only
    // after the shortcuts are loaded again for PICKER; signing in is followed by its own load each
    // time.
    EXPECT_FALSE(main.mnuShortcuts->isVisible());

    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    core::LoadUserShortcuts();
    EXPECT_TRUE(main.mnuShortcuts->isVisible());

    // Keys go to the widget that has the focus, as they would from the keyboard. The focus can be
    // null on some platforms, so the main form serves as the fallback.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(scripts, QStringList{QStringLiteral("StockCount")});
    // Both an action and a script: the action, here withheld from him.
    QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
    // The count still stands at the one run of StockCount. A refused action does not fall back to
    // the script of the same row, so "Other" must not appear.
    EXPECT_EQ(scripts.size(), 1);
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowDescriptorMaster")), nullptr);
    // Ctrl with Shift is no shortcut.
    QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(itemsOpen());
    QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(itemsOpen());

    // "Your Shortcuts": the chosen row runs too.
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        delete p;
    QStringList asked;
    coretest::standIns().SelectFromSqlInquiry = [&](const QString &, const QString &caption, const QString &field,
                                                    int height, int width, const QString &param) {
        asked << QStringLiteral("%1|%2|%3x%4|%5").arg(caption, field).arg(width).arg(height).arg(param);
        return QStringLiteral("Ctrl+5");
    };
    main.mnuShortcuts->trigger();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Your Shortcuts|Shortcut|440x320|PICKER")});
    EXPECT_TRUE(itemsOpen());
}

// Ctrl+W steps through the open screens while Ctrl is held; letting Ctrl go
// brings the chosen one forward. A shortcut of the user on Ctrl+W still runs.
TEST_F(ModuleServicesTest, CtrlWStepsThroughTheOpenScreensUntilCtrlIsReleased)
{
    execOn(company, {QStringLiteral("insert into SYSTEMSHORTCUTS (USERNAME, SHORTCUT, SYSTEMACTION, SCRIPTNAME) "
                                    "values ('ADMIN', 'Ctrl+W', '', 'WeeklyCheck')")});
    core::TfrmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    recordScripts();
    signIn(QStringLiteral("ADMIN"), true, QString());
    // Activates a window and waits until it really is active. The switcher lists screens by last
    // use, so the order in which this is called decides the expected list.
    const auto front = [](QWidget *w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };

    // One screen: nothing to switch to.
    core::ExecuteActionByName(QStringLiteral("acItems"));
    QWidget *items = core::FindPlaceholder(QStringLiteral("ShowItemMaster"));
    ASSERT_TRUE(items && front(items));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : items, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(core::ScreenSwitcher(), nullptr);
    // His shortcut on the key runs all the same.
    EXPECT_EQ(scripts, QStringList{QStringLiteral("WeeklyCheck")});
    // Emptied so that the later check can expect exactly one entry again.
    scripts.clear();

    core::ExecuteActionByName(QStringLiteral("acDescriptors"));
    QWidget *descriptors = core::FindPlaceholder(QStringLiteral("ShowDescriptorMaster"));
    ASSERT_TRUE(descriptors && front(descriptors));
    core::ExecuteActionByName(QStringLiteral("acSuppliers"));
    // The third screen is found by elimination, as the one that is neither Items nor Descriptors,
    // so the test does not depend on the name its routine opens under.
    QWidget *third = nullptr;
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        if (p != items && p != descriptors)
            third = p;
    ASSERT_TRUE(third && front(third));
    ASSERT_EQ(main.OpenWindows.size(), 3);
    // From the front: the last used first.
    const QStringList order{third->windowTitle(), descriptors->windowTitle(), items->windowTitle()};

    // Ctrl stays down between the presses of W (a QTest click would let it
    // go after each one).
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : third;
    // Sends one event straight to the target, without the Ctrl press and release that QTest adds
    // around a click. sendEvent returns after delivery, so the event can live on the stack.
    const auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent e(type, code, modifiers, text);
        QApplication::sendEvent(target, &e);
    };
    const auto pressW = [&] {
        // The text is what Ctrl+W produces as a character: W is 0x57, and its low five bits give
        // 0x17.
        key(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        key(QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
    };
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString());
    pressW();
    core::TfrmShortcuts *switcher = core::ScreenSwitcher();
    ASSERT_NE(switcher, nullptr);
    // The first press both ran the script of the user's shortcut and opened the list, so neither
    // use of the key swallows the other.
    EXPECT_EQ(scripts, QStringList{QStringLiteral("WeeklyCheck")});
    QStringList listed;
    for (int i = 0; i < switcher->lbScreens->count(); ++i)
        listed << switcher->lbScreens->item(i)->text();
    EXPECT_EQ(listed, order);
    // Opening the list already moves one step: row 0 is the screen in front, so the mark starts on
    // row 1, the one used before it.
    EXPECT_EQ(switcher->lbScreens->currentRow(), 1);
    // It never takes the focus from the screen.
    EXPECT_EQ(QApplication::activeWindow(), third);
    pressW();
    EXPECT_EQ(switcher->lbScreens->currentRow(), 2);
    pressW();
    // Three rows wrap round: the presses mark 1, 2 and then 0. The fourth press below marks row 1
    // again.
    EXPECT_EQ(switcher->lbScreens->currentRow(), 0);
    pressW();
    // Further presses move the mark in the same window; a new one for each press would lose the
    // place.
    EXPECT_EQ(core::ScreenSwitcher(), switcher);

    // After four presses the mark is on row 1, which is Descriptors in the order listed above.
    QWidget *chosen = descriptors;
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString());
    EXPECT_EQ(core::ScreenSwitcher(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(chosen));
    // A plain Ctrl+W click lets Ctrl go at once: back to the screen used
    // before.
    QWidget *before = third;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : chosen, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(core::ScreenSwitcher(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(before));
}

TEST_F(ModuleServicesTest, F4StampsAMemoWithTheTimeAndTheUser)
{
    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Notes"));
    auto *memo = new QPlainTextEdit(&form);
    // The second memo is read-only and stays empty, as the counterpart for the last check.
    auto *closed = new QPlainTextEdit(&form);
    closed->setReadOnly(true);
    memo->setPlainText(QStringLiteral("Called back"));
    // The stamp goes in at the cursor. Left at the start, it would come before "Called back" and
    // the checks on the start and end of the text would fail.
    memo->moveCursor(QTextCursor::End);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    memo->setFocus();
    // The main data module's own hook hears the key.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::keyClick(memo, Qt::Key_F4);
    const QString text = memo->toPlainText();
    ASSERT_TRUE(text.startsWith(QStringLiteral("Called back("))) << text.toStdString();
    ASSERT_TRUE(text.endsWith(QStringLiteral(" - PICKER) "))) << text.toStdString();
    const core::FormatSettings &f = core::run().RunFormatSettings;
    // "Called back" has 11 characters and the bracket is the twelfth, so the time starts at
    // position 12. The tail " - PICKER) " is 11 characters long, counting its closing space;
    // another user name would change that number.
    const QString stamp = text.mid(12, text.size() - 12 - 11);
    // The stamp is read back with the program's own short date and long time formats, so the test
    // holds under other regional settings as long as the stamp is written with them too.
    const QDateTime when = QDateTime::fromString(stamp, f.shortDateFormat + QLatin1Char(' ') + f.longTimeFormat);
    EXPECT_TRUE(when.isValid()) << stamp.toStdString();
    // The stamp may carry no fractions of a second and so lie slightly before the moment the key
    // was pressed. A second of slack on either side absorbs that.
    EXPECT_GE(when.addSecs(1), before) << stamp.toStdString();
    // The clipboard keeps the stamp; a read-only memo gets nothing.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text.mid(11));
    closed->setFocus();
    QTest::keyClick(closed, Qt::Key_F4);
    EXPECT_TRUE(closed->toPlainText().isEmpty());
}

// Needs no company or sign-in, so it runs without the fixture.
TEST(ScreenImagesTest, PicturesAndTypeScreensByCaption)
{
    const core::TdmImages &images = core::dmImages();
    EXPECT_EQ(images.count(), 94);
    // An index of -1 means no picture. The lookup minds the case: "Sales Orders" gives 83, "sales
    // orders" nothing. Captions such as "Service Types" have no picture of their own but count as
    // type screens, while "AAATypes" is the reverse: picture 15 and no type screen.
    const struct {
        const char *caption;
        int index;
        bool typeScreen;
    } cases[] = {
        {"AAAAnalysis", 0, false}, {"AAAScript", 14, false}, {"AAATypes", 15, false},
        {"Sales Orders", 83, false}, {"Service Types", -1, true}, {"Customer Types", -1, true},
        {"sales orders", -1, false}, {"", -1, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(images.GetBMPIndex(QLatin1String(c.caption)), c.index) << c.caption;
        EXPECT_EQ(images.IsTypeScreen(QLatin1String(c.caption)), c.typeScreen) << c.caption;
        // Asking for picture -1 has to give a null picture, so callers can pass on the result of
        // GetBMPIndex without testing it first.
        EXPECT_EQ(images.ActionBmps(c.index).isNull(), c.index < 0) << c.caption;
    }
}

TEST_F(ModuleServicesTest, ShortcutTextsOfKeys)
{
    // A text comes back for Ctrl with a letter or digit. The keypad flag is ignored, so 7 on
    // either block gives "Ctrl+7"; Alt as well as Ctrl, no Ctrl at all, or a function key gives an
    // empty text.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    } cases[] = {
        {Qt::Key_I, Qt::ControlModifier, "Ctrl+I"},
        {Qt::Key_7, Qt::ControlModifier, "Ctrl+7"},
        {Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier, "Ctrl+7"},
        {Qt::Key_I, Qt::ControlModifier | Qt::AltModifier, ""},
        {Qt::Key_I, Qt::NoModifier, ""},
        {Qt::Key_F5, Qt::ControlModifier, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::CtrlShortcutText(c.key, c.modifiers), QLatin1String(c.text)) << c.text;
}

TEST_F(ModuleServicesTest, F1OpensTheTopicOfTheScreenInFront)
{
    QList<QUrl> opened;
    // Records the address and returns true, as if the desktop had opened the page, so no browser
    // starts.
    os::setDesktopOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // Normally the topic is the caption with underscores for spaces, plus ".htm": "Sales Orders"
    // becomes Sales_Orders.htm. The form frmEditUsers has a topic that does not follow from its
    // caption, and the login and working windows have none.
    const struct {
        const char *name;
        const char *caption;
        const char *topic; // blank: no help
    } cases[] = {
        {"frmItemMaster", "Items", "Items.htm"},
        {"frmSalesOrders", "Sales Orders", "Sales_Orders.htm"},
        {"frmEditUsers", "User Security", "user_security_and_options.htm"},
        {"frmLogin", "Log In", ""},
        {"frmWorking", "Working", ""},
    };
    for (const auto &c : cases) {
        opened.clear();
        QWidget form;
        form.setObjectName(QLatin1String(c.name));
        form.setWindowTitle(QLatin1String(c.caption));
        EXPECT_EQ(core::HelpTopicOfForm(&form), QLatin1String(c.topic)) << c.name;
        // The page exists where the local help keeps its topics.
        if (*c.topic) {
            const QString page = core::HelpTopicPath(QLatin1String(c.topic));
            // The help folder may not exist yet in the test's surroundings. An empty file will do,
            // since the test compares the file name of the address and never reads the page.
            QDir().mkpath(QFileInfo(page).absolutePath());
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F1);
        if (*c.topic) {
            ASSERT_EQ(opened.size(), 1) << c.name;
            EXPECT_EQ(opened[0].fileName(), QLatin1String(c.topic));
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.name;
        }
    }
}

TEST_F(ModuleServicesTest, GoToInvoiceOpensTheRowsInvoiceWhileTheRightHolds)
{
    db::MemTable rows;
    // An in-memory table with one posted row stands in for the list of a screen; that row stays
    // the current one, which is the row the go-to entry reads.
    rows.addField(QStringLiteral("INVOICENUMBER"), db::FieldType::VarChar, 15);
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("INVOICENUMBER")).setValue(QStringLiteral("INV-1042"));
    rows.post();
    ui::TGrid grid(QStringLiteral("ListGrid"));
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("DBView"));
    view->setDataSet(&rows);
    view->addColumn(QStringLiteral("INVOICENUMBER"), QStringLiteral("Invoice"));
    grid.setActiveView(view);

    core::TGoToMenus &menus = core::goToMenus();
    // The entries are shared by all grids and trees and learn from PopupComponent which one was
    // clicked, so it has to be set before an entry is triggered.
    menus.PopupComponent = &grid;
    EXPECT_EQ(core::GridRowValue(&grid, QStringLiteral("INVOICENUMBER")), QStringLiteral("INV-1042"));
    EXPECT_EQ(core::GridRowValue(view, QStringLiteral("INVOICENUMBER")), QStringLiteral("INV-1042"));
    // The value can be asked of the grid or of its view. A bare dataset is neither, and the answer
    // is an empty text, not an error.
    EXPECT_EQ(core::GridRowValue(&rows, QStringLiteral("INVOICENUMBER")), QString());
    EXPECT_EQ(menus.entry(QStringLiteral("mnuGotoInvoice"))->text(), QStringLiteral("Go to Invoice"));

    signIn(QStringLiteral("PICKER"), false, QLatin1String(kPickerRights));
    menus.entry(QStringLiteral("mnuGotoInvoice"))->trigger();
    // The arguments are part of the search: it looks for the invoicing screen opened with 0 and
    // this invoice number. PICKER lacks the right, so the entry must have done nothing.
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowBatchInvoicing"), {0, QStringLiteral("INV-1042")}), nullptr);

    signIn(QStringLiteral("ADMIN"), true, QString());
    menus.entry(QStringLiteral("mnuGotoInvoice"))->trigger();
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowBatchInvoicing"), {0, QStringLiteral("INV-1042")}), nullptr);

    // An entry that calls a screen's own routine does nothing while that
    // screen is not open.
    menus.entry(QStringLiteral("mnuGotoOrder_9"))->trigger();
    // The one open screen is the invoicing screen from the step above; the order entry has added
    // none.
    EXPECT_EQ(core::OpenPlaceholders().size(), 1);
}

TEST_F(ModuleServicesTest, PaymentMadeListsTheInvoicesPaymentsInDateOrder)
{
    // Payment 7 is stored before payment 5 but dated later, so the order of insertion would be
    // wrong. Payment 9 has the earliest date but belongs to another invoice, so a missing filter
    // would put it first.
    execOn(company, {QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                                    "APPLIEDDATE, DISCOUNTAMOUNT) values (7, 'INV-1042', 40.00, '2026-03-02', 0)"),
                     QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                                    "APPLIEDDATE, DISCOUNTAMOUNT) values (5, 'INV-1042', 60.00, '2026-02-01', 1.50)"),
                     QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                                    "APPLIEDDATE, DISCOUNTAMOUNT) values (9, 'INV-2000', 10.00, '2026-01-01', 0)")});
    QString statement, shown;
    coretest::standIns().SelectFromSqlInquiry = [&](const QString &sql, const QString &caption, const QString &,
                                                    int height, int width, const QString &param) {
        statement = sql;
        shown = QStringLiteral("%1 %2x%3 %4").arg(caption).arg(width).arg(height).arg(param);
        // An empty result means the user closed the list without choosing; the test is after the
        // statement, not the choice.
        return QString();
    };
    core::DisplayPaymentMade(QStringLiteral("INV-1042"));
    EXPECT_EQ(shown, QStringLiteral("Payment Made 440x320 INV-1042"));

    // The statement as the dialog runs it, its parameter bound.
    db::Query q(dm->IBDatabase, statement, dm->ReadTransaction);
    q.setParam(QStringLiteral("INVOICENUMBER"), QStringLiteral("INV-1042"));
    q.execute();
    QStringList captions;
    for (const db::ColumnInfo &c : q.columns())
        captions << c.name;
    // The column names are the headings the user reads, so they are checked as text. The statement
    // takes the invoice number as a named parameter.
    EXPECT_EQ(captions, (QStringList{"Payment No", "Applied Amount", "Applied Date", "Discount Amount"}));
    QStringList payments;
    while (q.next())
        payments << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    // Amounts keep their two decimals when turned into text, so 60.00 does not come back as 60.
    EXPECT_EQ(payments, (QStringList{"5:60.00", "7:40.00"}));
}

TEST_F(ModuleServicesTest, TreeGoToEntriesTakeTheNodesCode)
{
    // A leading "[...]" and the spaces after it are dropped, and the code ends where the run of
    // spaces before the description starts: "[BOM]  W1   Widget assembly" gives W1. In "W1 ] W2"
    // the bracket does not open the text and the spaces are single, so the text stays whole.
    const struct {
        const char *text;
        const char *code;
    } cases[] = {
        {"W1", "W1"},
        {"[BOM]  W1   Widget assembly", "W1"},
        {"[1]  PUMP-7", "PUMP-7"},
        {"W1 ] W2", "W1 ] W2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::TreeNodeCode(QLatin1String(c.text)), QLatin1String(c.code)) << c.text;

    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("[BOM]  W1   Widget assembly")));
    QTreeView tree;
    tree.setModel(&model);
    core::TGoToMenus &menus = core::goToMenus();
    menus.PopupComponent = &tree;
    // The tree has no current node yet, so there is no code to go to and no screen may open.
    menus.entry(QStringLiteral("mnuGotoBOM"))->trigger(); // nothing selected
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    tree.setCurrentIndex(model.index(0, 0));
    menus.entry(QStringLiteral("mnuGotoBOM"))->trigger();
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowBillsOfMaterial"), {QStringLiteral("W1")}), nullptr);
    menus.entry(QStringLiteral("mnuGotoAsset"))->trigger();
    // This screen takes the code as its second argument and an empty first one, unlike the bill of
    // materials screen, which takes the code alone.
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowCustomerAssets"), {QString(), QStringLiteral("W1")}), nullptr);
}

TEST_F(ModuleServicesTest, TheFileNameEditorTakesTheChosenFile)
{
    QString chosen = QStringLiteral("   ");
    // The lambda refers to the variable, so assigning to chosen later changes what the next click
    // returns.
    core::setFileChooser([&] { return chosen; });
    ui::TButtonEdit plain;
    plain.setText(QStringLiteral("old.txt"));
    core::FileOpenDialogPropertiesButtonClick(&plain, 0);
    EXPECT_EQ(plain.text(), QStringLiteral("old.txt")); // a blank choice changes nothing
    chosen = QStringLiteral("/tmp/new.txt");
    core::FileOpenDialogPropertiesButtonClick(&plain, 0);
    EXPECT_EQ(plain.text(), QStringLiteral("/tmp/new.txt"));

    db::MemTable rows;
    rows.addField(QStringLiteral("FILENAME"), db::FieldType::VarChar, 200);
    rows.open();
    rows.append();
    // Posting ends the edit state, so the editing check below proves that the click itself started
    // the edit.
    rows.post();
    ui::TButtonEdit bound;
    bound.setDataBinding(&rows, QStringLiteral("FILENAME"));
    core::FileOpenDialogPropertiesButtonClick(&bound, 0);
    // The chosen name goes into the field, and the row is left in edit mode: saving or cancelling
    // remains with the screen.
    EXPECT_TRUE(rows.isEditing());
    EXPECT_EQ(rows.fieldByName(QStringLiteral("FILENAME")).asString(), QStringLiteral("/tmp/new.txt"));

    ui::TButtonEdit unbound;
    unbound.setDataBinding(&rows, QStringLiteral("NOSUCHFIELD"));
    // Earlier messages are cleared so that the list compared below holds just the one from this
    // click. The dataset is there but lacks the field, which the user is told.
    ui::clearShownMessages();
    core::FileOpenDialogPropertiesButtonClick(&unbound, 0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Field is not Assigned!")});
}

// Null values, empty texts and empty byte arrays are blank. A single space is not, and neither is
// 0, so a caller that wants to treat spaces as blank must trim first.
TEST_F(ModuleServicesTest, BlankValues)
{
    EXPECT_TRUE(core::IsVariantBlank(QVariant()));
    EXPECT_TRUE(core::IsVariantBlank(QString()));
    EXPECT_TRUE(core::IsVariantBlank(QByteArray()));
    EXPECT_FALSE(core::IsVariantBlank(QStringLiteral(" ")));
    EXPECT_FALSE(core::IsVariantBlank(0));
    EXPECT_EQ(core::GetControlGap(), 4);
}

} // namespace
