// The "Tiles" page: the user's collection made from the template on first
// use, the arrangement kept across windows, new URL and file tiles, the
// capture of menu entries as tiles, what a click on a tile runs, and the
// action bar.
#include "platform/ui/uitest.h"
#include "common/desktop/actionreference.h"
#include "common/desktop/desktoptiles.h"
#include "core/actiondispatch.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/standins.h"
#include "platform/os/shell.h"
#include "platform/ui/tilecontrol.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Runs the step on the next modal dialog of the class once it is shown.
template <typename Dialog>
void onModal(std::function<void(Dialog *)> step)
{
    // The timer fires once an event loop runs, so call this before the click that opens the
    // dialog. A modal dialog blocks that click, and the step then runs inside the dialog's own
    // loop.
    QTimer::singleShot(0, [step] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            // Until a visible dialog of this class is the active modal one, the call queues itself
            // again. A dialog of another class is passed over, so a step for a second dialog can
            // be registered while the first is still open.
            onModal<Dialog>(step);
            return;
        }
        // A failure here is recorded without returning, so the step still gets its chance to close
        // the dialog and let the blocked click go on.
        if (!QTest::qWaitForWindowExposed(d))
            ADD_FAILURE() << "the dialog did not show";
        // The step has to close the dialog, usually by clicking one of its buttons; otherwise the
        // click that opened it would not return.
        step(d);
    });
}

// A click on the radio button's circle.
void clickRadio(QRadioButton *radio)
{
    // QRadioButton takes clicks only on its circle and text. In a wide layout the default centre
    // point can fall to the right of both, so the click goes 8 pixels in from the left edge at
    // half height.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

// Gives each test a user RHONA, who is no administrator and holds a short list of granted actions,
// with the real desktop installed as host and opened URLs recorded instead of launched. The static
// helpers find tiles by caption and press action bar buttons as a user would.
class DesktopTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the host and the opener come
        // and go within its lifetime.
        UiTest::SetUp();
        core::installDesktopHost(&common::desktop());
        // The row is used as well as the name: a test grants an output through its SECREP, and the
        // arrangement of the tiles is read back from its DESKTOPTILES. CurrentUserName below must
        // match it.
        execOn(company, {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('RHONA', 0, '')")});
        core::run().CurrentUserName = QStringLiteral("RHONA");
        core::run().IsAdministrator = false;
        // Actions the tests click have to be listed here. acDescriptors is among them, so that a
        // later test can show the disabled state alone stopping it.
        core::run().UserGrantedActions =
            QStringLiteral("acItems,acDescriptors,acCustomers,acMMInventory,acSMInventoryAnalysis,acSMScripts");
        // Returning true reports a successful opening. The lambda holds this, which is why
        // TearDown has to take it out again.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        // Dropped before the fixture is destroyed, since the opener writes to its opened list.
        os::setDesktopOpener({});
        core::installDesktopHost(nullptr);
        UiTest::TearDown();
    }

    // Shown as after a log-in, which chooses the opening page.
    static void showMain(core::TfrmMain &main)
    {
        main.show();
        core::desktopHost().SetDesktopTabs();
    }

    static ui::TTileControl *tiles(core::TfrmMain &main)
    {
        // findChild gives null when the page holds no such control, so the first test asserts on
        // the result before using it.
        return main.tsTiles->findChild<ui::TTileControl *>(QStringLiteral("tcDesktop"));
    }

    static QStringList captions(ui::TTileControl *c)
    {
        // The list follows the control's own order of tiles, so comparing it checks the
        // arrangement as well as the captions.
        QStringList list;
        for (ui::TTileControlItem *i : c->items())
            list << i->caption();
        return list;
    }

    static ui::TTileControlItem *tile(ui::TTileControl *c, const QString &caption)
    {
        // Captions need not be unique: the first match in control order wins, and null comes back
        // when there is none.
        for (ui::TTileControlItem *i : c->items())
            if (i->caption() == caption)
                return i;
        return nullptr;
    }

    static void clickBar(ui::TTileControl *c, const char *name)
    {
        // The button must be showing, so open the bar first and have the right tiles checked. A
        // failed ASSERT leaves this helper only; the calling test carries on.
        QToolButton *b = c->actionBarItem(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Waits past the tile-assign timer.
    static void waitAssignTimer(core::TfrmMain &main)
    {
        // The fixed wait comes first because an inactive timer may also be one that has not
        // started yet. After it, the check is repeated until the timer has stopped.
        QTest::qWait(350);
        QTRY_VERIFY(!main.TileAssignTimer->isActive());
    }

    QString userTiles(const QString &columns, const QString &where = QString()) const
    {
        // Joins one value per tile of hers with '|', sorted by caption, so five tiles give four
        // bars. The extra condition is appended to the where clause and must begin with "and".
        return committed(QStringLiteral("select list(V, '|') from (select %1 as V from TILEDETAILS d join TILECOLLECTION c "
                                        "on c.COLLECTIONKEY=d.COLLECTIONKEY where c.USERNAME='RHONA' %2 "
                                        "order by d.TILECAPTION)")
                             .arg(columns, where))
            .toString();
    }

    // The screens (or their placeholders) captioned "Items" that are open.
    static int itemsScreens()
    {
        int n = 0;
        // Hidden windows are left out, so a screen that was closed but not yet deleted does not
        // count.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Items"))
                ++n;
        return n;
    }

    static void closeItemsScreens()
    {
        // topLevelWidgets() returns its own list, so deleting a window does not disturb the loop.
        // Hidden windows go too, which keeps a later count from starting above zero.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QLatin1String("Items"))
                delete w;
    }

    // URLs passed to the desktop opener, in order. The list starts empty in each test, as the
    // fixture is built anew.
    QStringList opened;
};

// Two main windows are opened one after the other in separate scopes, the first being closed and
// destroyed before the second reads what was stored.
TEST_F(DesktopTest, FirstUseMakesHerCollectionAndHerArrangementComesBack)
{
    QString firstKey;
    {
        core::TfrmMain main;
        showMain(main);
        ui::TTileControl *c = tiles(main);
        ASSERT_NE(c, nullptr);
        firstKey = common::desktop().CurrentCollectionKey();
        EXPECT_FALSE(firstKey.isEmpty());
        // Her collection must be a copy under its own key; working on the template's key would
        // change the default for everyone.
        EXPECT_NE(firstKey, QStringLiteral("TEMPLATE_STANDARD"));
        // Counts her tile ids that the template does not have. Five new ids for five tiles means
        // none was copied along with its row; one shared id would bring the count down to 4.
        EXPECT_EQ(valueFrom(company, QStringLiteral("select count(distinct TILEUUID) from TILEDETAILS d "
                                                    "where COLLECTIONKEY='%1' and TILEUUID not in "
                                                    "(select TILEUUID from TILEDETAILS where COLLECTIONKEY='TEMPLATE_STANDARD')")
                                         .arg(firstKey))
                      .toInt(),
                  5);
        EXPECT_EQ(captions(c), (QStringList{"Customers", "Inventory Availability", "Items", "Purchase Orders",
                                            "Sales Orders"}));
        EXPECT_EQ(c->title(), QStringLiteral("My Desktop"));
        ASSERT_EQ(c->groups().size(), 1);
        EXPECT_EQ(c->groups().first()->objectName(), QStringLiteral("tilegrp_MyWorkspace"));
        EXPECT_EQ(c->groups().first()->caption(), QStringLiteral("My Workspace"));
        // The kind's colour, as no colour of its own is stored.
        EXPECT_EQ(tile(c, QStringLiteral("Items"))->shownColour(), QColor(0, 124, 191));
        EXPECT_EQ(tile(c, QStringLiteral("Items"))->size(), QSize(148, 148));

        // She checks "Items" with a right click, makes it Large and moves it
        // last.
        ui::TTileControlItem *items = tile(c, QStringLiteral("Items"));
        // A right click checks a tile without running it, whereas a left click would open the
        // Items screen.
        QTest::mouseClick(items, Qt::RightButton);
        EXPECT_TRUE(items->checked());
        // The size a tile already has is not offered, so a new tile, being Regular, hides this
        // button.
        EXPECT_FALSE(c->actionBarItem(QStringLiteral("tcaResizeRegular"))->isVisible());
        clickBar(c, "tcaResizeLarge");
        EXPECT_EQ(items->tileSize(), ui::TileSize::Large);
        // Large is two Regular widths plus a gap of 8 at the same height: 148 + 8 + 148 = 304.
        EXPECT_EQ(items->size(), QSize(304, 148));
        // Index -1 means the end of the group, here behind the four other tiles.
        c->moveItem(items, items->group(), -1);
        main.FormClose();
    }
    // Read after FormClose, when the arrangement is in her row.
    const QString stored =
        committed(QStringLiteral("select DESKTOPTILES from USERMASTER where USERNAME='RHONA'")).toString();
    {
        core::TfrmMain main;
        showMain(main);
        ui::TTileControl *c = tiles(main);
        EXPECT_EQ(common::desktop().CurrentCollectionKey(), firstKey) << "the second log-in keeps her collection";
        EXPECT_EQ(captions(c), (QStringList{"Customers", "Inventory Availability", "Purchase Orders", "Sales Orders",
                                            "Items"}));
        ui::TTileControlItem *items = tile(c, QStringLiteral("Items"));
        EXPECT_EQ(items->tileSize(), ui::TileSize::Large);
        // The index counts from 0, so the last of five tiles is stored as 4.
        EXPECT_EQ(common::GetStoredTileProperty(stored, items->objectName(), QStringLiteral("IndexInGroup")),
                  QStringLiteral("4"));
        main.FormClose();
    }
}

// Takes the URL path through two dialogs, "New Tile" and then the editor, and checks the stored
// row, the click and a cancelled editor.
TEST_F(DesktopTest, ANewUrlTileIsEditedStoredAndOpened)
{
    core::TfrmMain main;
    showMain(main);
    ui::TTileControl *c = tiles(main);
    // No tile is checked yet, so the bar has to be opened by hand before clickBar can find "New"
    // visible.
    c->showActionBars();
    // Cancel in "New Tile" makes nothing and starts no mode.
    onModal<common::TfrmNewTile>([](common::TfrmNewTile *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Tile"));
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    clickBar(c, "tcaNew");
    EXPECT_FALSE(main.TileAssignMode);
    // Four separators stand for the five template tiles, so the cancelled dialog added no row.
    EXPECT_EQ(userTiles(QStringLiteral("d.TILECAPTION")).count(QLatin1Char('|')), 4);

    onModal<common::TfrmNewTile>([](common::TfrmNewTile *d) {
        // The second choice is the URL type, which leads to the editor instead of the menu assign
        // mode.
        clickRadio(d->rgTileType.at(1));
        // Registered before OK is clicked below, because that click opens the editor. Until then
        // the wait passes over "New Tile", which is of another class.
        onModal<common::TfrmTileEdit>([](common::TfrmTileEdit *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Edit Desktop Tile"));
            EXPECT_TRUE(e->edtTileAction->isVisible());
            EXPECT_EQ(e->lblTileAction->text(), QStringLiteral("URL"));
            e->edtTileAction->setFocus();
            QTest::keyClicks(e->edtTileAction, QStringLiteral("https://intranet.example.com/rota"));
            QTest::keyClicks(e->edtCaption, QStringLiteral("Rota"));
            QTest::mouseClick(e->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    clickBar(c, "tcaNew");
    // The new row becomes a tile when the timer has run, so both the row and the tile are looked
    // up after this.
    waitAssignTimer(main);
    // The colour is one integer with red in the low byte: 47 + 107 * 256 + 85 * 65536 = 5597999. A
    // URL tile gets the colour of its kind written into the row, with image 1.
    EXPECT_EQ(userTiles(QStringLiteral("d.TILETYPE || ';' || d.TILEACTION || ';' || d.TILECOLOUR || ';' || d.TILEIMAGE"),
                        QStringLiteral("and d.TILECAPTION='Rota'")),
              QStringLiteral("URL;https://intranet.example.com/rota;%1;1").arg(47 | (107 << 8) | (85 << 16)))
        << messageTexts().join(QLatin1Char('|')).toStdString() << userTiles(QStringLiteral("d.TILETYPE")).toStdString();
    ui::TTileControlItem *rota = tile(c, QStringLiteral("Rota"));
    ASSERT_NE(rota, nullptr);
    EXPECT_EQ(rota->shownColour(), QColor(47, 107, 85));
    QTest::mouseClick(rota, Qt::LeftButton);
    // Comparing the whole list also shows that the address was opened exactly once.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://intranet.example.com/rota")});

    // A URL tile whose editor is cancelled stays, blank.
    onModal<common::TfrmNewTile>([](common::TfrmNewTile *d) {
        clickRadio(d->rgTileType.at(1));
        onModal<common::TfrmTileEdit>(
            [](common::TfrmTileEdit *e) { QTest::mouseClick(e->btnCancel, Qt::LeftButton); });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    // "New" is hidden while a tile is checked, so the selection is emptied before the bar is used
    // again.
    c->clearSelection();
    clickBar(c, "tcaNew");
    waitAssignTimer(main);
    // coalesce treats null and empty text alike, as either may stand for blank. The "Rota" row has
    // both values and is not counted.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TILEDETAILS where TILETYPE='URL' and "
                                       "coalesce(TILEACTION, '')='' and coalesce(TILECAPTION, '')=''"))
                  .toInt(),
              1);
    main.FormClose();
}

// Saving such a tile succeeds; the refusal comes at the click, as a message, and nothing reaches
// the opener. The two targets are an installed program and a script written without setting an
// execute permission.
TEST_F(DesktopTest, FileTilesThatNameProgramsAreRefused)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("echo hello\n");
    f.close();
    core::TfrmMain main;
    showMain(main);
    const QString key = common::desktop().CurrentCollectionKey();
    for (const QString &target : {QStringLiteral("/usr/bin/env"), script}) {
        SCOPED_TRACE(target.toStdString());
        // The id {new} asks for a new row. The colour 0 leaves the tile with the default for its
        // kind, and the last argument is its caption.
        ASSERT_TRUE(common::desktop().SaveTileDetails(QStringLiteral("{new}"), target, QStringLiteral("File"), 0, 2,
                                                      QString(), QStringLiteral("Prog")));
        // The tile has to be on the page before it is looked up by caption, as clicking a null
        // tile would crash the test.
        waitAssignTimer(main);
        // Emptied so that the count of 1 below belongs to this click alone.
        ui::clearShownMessages();
        QTest::mouseClick(tile(tiles(main), QStringLiteral("Prog")), Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(ui::shownMessages().size(), 1);
        // The direct call yields the same refusal text to compare with. Were it to reach the
        // opener, the opened check in the second round would fail.
        EXPECT_EQ(ui::shownMessages().first().text, os::openWithDesktop(target).message);
        EXPECT_FALSE(ui::shownMessages().first().text.isEmpty());
        // Both rounds use the caption "Prog", so the old row must go before the next save;
        // otherwise the lookup could find the earlier tile.
        execOn(company, {QStringLiteral("delete from TILEDETAILS where TILECAPTION='Prog'")});
    }
    EXPECT_FALSE(key.isEmpty());
    main.FormClose();
}

// Each capture switches the mode on, clicks a real menu entry and waits for the timer, which ends
// the mode and writes the tile. The test covers headers, a plain command, a view, a script and the
// reassignment of an existing tile.
TEST_F(DesktopTest, MenuEntriesClickedInTheAssignModeBecomeTiles)
{
    // The output appears in her menus through the SECREP grant, where [1] matches its OUTPUTTYPE
    // of 1. The rows must be in place before the window builds its menus.
    execOn(company,
           {QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL, INCLUDEMAIN) "
                           "values ('stock ageing', 'Inventory', 1, 'Company', 1)"),
            QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                           "values ('Nightly Export', 'begin end.', 'Standard', 'RHONA')"),
            QStringLiteral("update USERMASTER set SECREP='\"stock ageing[1]\"' where USERNAME='RHONA'")});
    core::TfrmMain main;
    showMain(main);
    main.CreateCustomMenus();
    ui::TTileControl *c = tiles(main);

    auto startAssign = [&] {
        c->showActionBars();
        // OK without touching the radio buttons takes the first choice, which starts the assign
        // mode.
        onModal<common::TfrmNewTile>([](common::TfrmNewTile *d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); });
        clickBar(c, "tcaNew");
        ASSERT_TRUE(main.TileAssignMode);
        EXPECT_TRUE(main.mnuInfoMessageItem->isVisible());
        EXPECT_EQ(main.mnuInfoMessage->text(),
                  QStringLiteral("Assign Tile Mode: Please click the menu option you wish to assign"));
    };
    auto clickEntry = [](QMenu *menu, const std::function<bool(QAction *)> &which) {
        // Opening the menu first lets it fill itself, and gives its entries a geometry to click
        // on. Reading actions() before this could miss entries made on opening.
        menu->popup(QPoint(10, 10));
        QAction *entry = nullptr;
        for (QAction *a : menu->actions())
            if (a->isVisible() && which(a)) {
                entry = a;
                break;
            }
        ASSERT_NE(entry, nullptr) << menu->objectName().toStdString();
        // A mouse click on the entry goes the way a user's would, so the mode can step in before
        // the command runs; triggering the action directly might skip that.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Closed here so that no popup is left to catch the next mouse click.
        menu->hide();
    };

    // The Inventory header and the Views sub-menu header capture nothing.
    startAssign();
    // Called directly, as clicking a header merely opens its sub-menu.
    main.RecordAssignedEntry(main.InventoryMenu->menuAction());
    QMenu *views = main.findMenu(QStringLiteral("mnuInventoryAnalysis"));
    ASSERT_NE(views, nullptr);
    main.RecordAssignedEntry(views->menuAction());
    // Waits as long as a real capture would take, so a mode still on afterwards shows that no
    // capture was under way.
    QTest::qWait(350);
    EXPECT_TRUE(main.TileAssignMode);
    EXPECT_TRUE(main.mnuInfoMessageItem->isVisible());

    // Inventory > Items.
    clickEntry(main.InventoryMenu, [](QAction *a) {
        // Matched by the name of the action behind the entry, which does not depend on its
        // caption. Separators and plain entries fail the cast and are skipped.
        auto *item = qobject_cast<core::TBarItem *>(a);
        return item && item->action() && item->action()->objectName() == QLatin1String("acItems");
    });
    waitAssignTimer(main);
    EXPECT_EQ(itemsScreens(), 0) << "nothing runs while the mode is on";
    EXPECT_FALSE(main.TileAssignMode);
    EXPECT_FALSE(main.mnuInfoMessageItem->isVisible());

    // Inventory > Views > "stock ageing": the sub-menu fills as it opens,
    // which the mode lets run.
    startAssign();
    views->popup(QPoint(10, 10));
    clickEntry(views, [](QAction *a) { return a->text() == QLatin1String("stock ageing"); });
    waitAssignTimer(main);

    startAssign();
    ASSERT_NE(main.mnuSMCustomScripts, nullptr);
    clickEntry(main.mnuSMCustomScripts, [](QAction *a) { return a->text() == QLatin1String("Nightly Export"); });
    waitAssignTimer(main);

    // Colours as stored, red in the low byte: the standard one is 124 * 256 + 191 * 65536 =
    // 12549120, the analysis one 6711039 and the script one 49407.
    const int standard = 0 | (124 << 8) | (191 << 16);
    const int analysis = 255 | (102 << 8) | (102 << 16);
    const int script = 255 | (192 << 8) | (0 << 16);
    // The type filter keeps the template's own tiles out, including its "Items". In the last row
    // "stock ageing;1" is still part of the action, the 1 being the output type; the colour and
    // image 7 follow it.
    EXPECT_EQ(userTiles(QStringLiteral("d.TILECAPTION || ';' || d.TILEACTION || ';' || d.TILECOLOUR || ';' || d.TILEIMAGE"),
                        QStringLiteral("and d.TILETYPE='User'")),
              QStringLiteral("Items;Action=acItems;%1;0|Nightly Export;Script=Nightly Export;%2;6|"
                             "stock ageing;View=stock ageing;1;%3;7")
                  .arg(standard)
                  .arg(script)
                  .arg(analysis));
    EXPECT_NE(tile(c, QStringLiteral("Items")), nullptr);
    EXPECT_EQ(tile(c, QStringLiteral("Nightly Export"))->shownColour(), QColor(255, 192, 0));

    // "Assign" on one checked tile replaces its action, type and caption,
    // and keeps its colour and icon.
    ui::TTileControlItem *customers = tile(c, QStringLiteral("Customers"));
    // Taken before the reassignment, which changes the caption; the id in the object name stays
    // and finds the row afterwards.
    const QString customersUuid = common::GetTileUUIDFromName(customers->objectName());
    QTest::mouseClick(customers, Qt::RightButton);
    clickBar(c, "tcaAssignFromMenu");
    ASSERT_TRUE(main.TileAssignMode);
    clickEntry(main.mnuSMCustomScripts, [](QAction *a) { return a->text() == QLatin1String("Nightly Export"); });
    waitAssignTimer(main);
    // Colour and image stay 0, where a new tile for the same script was given 49407 and 6 above.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TILETYPE || ';' || TILEACTION || ';' || TILECAPTION || ';' || "
                                                "coalesce(TILECOLOUR, 0) || ';' || TILEIMAGE from TILEDETAILS where TILEUUID='%1'")
                                     .arg(customersUuid))
                  .toString(),
              QStringLiteral("User;Script=Nightly Export;Nightly Export;0;0"));
    main.FormClose();
}

// Clicks tiles of several kinds and watches two outlets: the executed signal for commands and a
// replaced RunOutputByName for outputs.
TEST_F(DesktopTest, ClickingTilesRunsWhatTheyHold)
{
    execOn(company,
           {QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL, INCLUDEMAIN) "
                           "values ('stock ageing', 'Inventory', 1, 'Company', 1)"),
            QStringLiteral("update USERMASTER set SECREP='\"stock ageing[1]\"' where USERNAME='RHONA'")});
    core::TfrmMain main;
    showMain(main);
    ui::TTileControl *c = tiles(main);
    common::TDesktop &d = common::desktop();
    QStringList ran;
    // The window is the context object, so the connection ends when it is destroyed.
    QObject::connect(core::dmModule()->MainActions, &ui::TActionList::executed, &main,
                     [&](ui::TAction *a) { ran << a->objectName(); });
    QList<std::pair<QString, int>> outputs;
    // Records name and type in place of running the output. It refers to a local list, so it is
    // taken out again before the test ends.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        outputs.append({a.OutputName, a.OutputType});
    };

    // The template's "Items" tile runs the global command.
    QTest::mouseClick(tile(c, QStringLiteral("Items")), Qt::LeftButton);
    EXPECT_TRUE(ran.contains(QStringLiteral("acItems")));
    EXPECT_EQ(itemsScreens(), 1);
    // The screen is removed so that it does not stay open over the main window during the
    // following clicks.
    closeItemsScreens();

    // A "System Action" holds group, name and kind split by '|', while a "User" tile below holds a
    // "Name=value" reference. Both forms must run from a click.
    ASSERT_TRUE(d.SaveTileDetails(QStringLiteral("{new}"), QStringLiteral("Inventory|stock ageing|View"),
                                  QStringLiteral("System Action"), 0, 7, QString(), QStringLiteral("Ageing")));
    ASSERT_TRUE(d.SaveTileDetails(QStringLiteral("{new}"), QStringLiteral("Inventory|stock ageing|Report"),
                                  QStringLiteral("System Action"), 0, 3, QString(), QStringLiteral("Ageing Report")));
    ASSERT_TRUE(d.SaveTileDetails(QStringLiteral("{new}"), QStringLiteral("Action=acDescriptors"),
                                  QStringLiteral("User"), 0, 0, QString(), QStringLiteral("Descriptors")));
    // The colour 255 fills just the low byte, which is red, so it overrides the colour of the
    // kind.
    ASSERT_TRUE(d.SaveTileDetails(QStringLiteral("{new}"), QStringLiteral("Sales|Sales by Rep|Report"),
                                  QStringLiteral("System Action"), 255, 3, QString(), QStringLiteral("Red")));
    // A texture that is no picture is left out; an "Extra Large" tile shows
    // two by two.
    execOn(company, {QStringLiteral("update TILEDETAILS set TILETEXTURE='not a picture', TILESIZE='Extra Large' "
                                    "where TILECAPTION='Red'")});
    // One wait serves the four saves and the direct update. The update has to come before it, so
    // that the tiles are built from the changed row.
    waitAssignTimer(main);
    EXPECT_EQ(tile(c, QStringLiteral("Red"))->shownColour(), QColor(255, 0, 0));
    EXPECT_TRUE(tile(c, QStringLiteral("Red"))->texture().isNull());
    // Twice Regular plus the gap in both directions: 2 * 148 + 8 = 304.
    EXPECT_EQ(tile(c, QStringLiteral("Red"))->size(), QSize(304, 304));
    EXPECT_EQ(tile(c, QStringLiteral("Descriptors"))->shownColour(), c->defaultColour());

    // "stock ageing[1]" lets it run as a view, not as a report.
    QTest::mouseClick(tile(c, QStringLiteral("Ageing")), Qt::LeftButton);
    QTest::mouseClick(tile(c, QStringLiteral("Ageing Report")), Qt::LeftButton);
    // Two tiles were clicked but one output ran: the grant names type 1, which the View tile asks
    // for and the Report tile does not.
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs.first(), (std::pair<QString, int>{QStringLiteral("stock ageing"), 1}));

    // A disabled action does nothing.
    ui::TAction *descriptors = core::dmModule()->MainActions->find(QStringLiteral("acDescriptors"));
    ASSERT_NE(descriptors, nullptr);
    descriptors->setEnabled(false);
    // Drops the names recorded by earlier clicks, so an empty list afterwards means this click ran
    // nothing.
    ran.clear();
    QTest::mouseClick(tile(c, QStringLiteral("Descriptors")), Qt::LeftButton);
    EXPECT_TRUE(ran.isEmpty());

    // A tile whose row went elsewhere does nothing.
    execOn(company, {QStringLiteral("delete from TILEDETAILS where TILECAPTION='Items'")});
    // The row was deleted behind the control's back with no wait after it, so the tile is still on
    // screen. The click must therefore look the row up again and cope with finding none.
    QTest::mouseClick(tile(c, QStringLiteral("Items")), Qt::LeftButton);
    EXPECT_TRUE(ran.isEmpty());
    // Must go before outputs leaves scope, as the lambda writes to it.
    coretest::standIns().RunOutputByName = {};
    main.FormClose();
}

// Follows the bar through no, one and two checked tiles, then uses Title, Delete and Reset on the
// collection.
TEST_F(DesktopTest, TheActionBarOffersWhatTheCheckedTilesAllow)
{
    core::TfrmMain main;
    showMain(main);
    ui::TTileControl *c = tiles(main);
    c->showActionBars();
    // isVisible() is false while a parent is hidden, so the bar has to be open for these checks to
    // say anything about a button.
    auto shown = [c](const char *name) { return c->actionBarItem(QLatin1String(name))->isVisible(); };
    EXPECT_TRUE(shown("tcaNew") && shown("tcaReset") && shown("tcaTitle"));
    EXPECT_FALSE(shown("tcaEditProperties") || shown("tcaAssignFromMenu") || shown("tcaClearSelection"));
    QTest::mouseClick(tile(c, QStringLiteral("Items")), Qt::RightButton);
    EXPECT_TRUE(shown("tcaEditProperties") && shown("tcaAssignFromMenu"));
    // Commands for the whole page give way to those for tiles as soon as one is checked.
    EXPECT_FALSE(shown("tcaNew") || shown("tcaReset") || shown("tcaTitle"));
    EXPECT_FALSE(shown("tcaResizeRegular"));
    EXPECT_TRUE(shown("tcaResizeSmall") && shown("tcaResizeLarge") && shown("tcaResizeExtraLarge"));
    // The space key checks the focused tile as a right click does. With two checked, editing and
    // assigning disappear, since they work on one tile.
    tile(c, QStringLiteral("Customers"))->setFocus();
    QTest::keyClick(tile(c, QStringLiteral("Customers")), Qt::Key_Space);
    EXPECT_FALSE(shown("tcaEditProperties") || shown("tcaAssignFromMenu"));
    // Resizing still works on several tiles at once; "Customers" was the second one checked and
    // grows too.
    clickBar(c, "tcaResizeExtraLarge");
    EXPECT_EQ(tile(c, QStringLiteral("Customers"))->size(), QSize(304, 304));
    clickBar(c, "tcaClearSelection");
    EXPECT_TRUE(c->checkedItems().isEmpty());

    // "Title" stores the collection's description.
    onModal<common::TfrmInputBox>([](common::TfrmInputBox *b) {
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Desktop Tiles Title"));
        EXPECT_EQ(b->lblPrompt->text(), QStringLiteral("Enter your Title"));
        // The present title comes up selected, so the keys typed next replace it instead of adding
        // to it.
        EXPECT_EQ(b->edtValue->selectedText(), QStringLiteral("My Desktop"));
        QTest::keyClicks(b->edtValue, QStringLiteral("Rhona's Desk"));
        QTest::mouseClick(b->btnOK, Qt::LeftButton);
    });
    clickBar(c, "tcaTitle");
    EXPECT_EQ(committed(QStringLiteral("select COLLECTIONDESCRIPTION from TILECOLLECTION where USERNAME='RHONA'"))
                  .toString(),
              QStringLiteral("Rhona's Desk"));

    // The editor's "Delete" asks and removes the row.
    QTest::mouseClick(tile(c, QStringLiteral("Items")), Qt::RightButton);
    // Without an answer a confirmation would go unconfirmed. This one stays in force for the Reset
    // question further down as well.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    onModal<common::TfrmTileEdit>([](common::TfrmTileEdit *e) {
        // The action field is hidden for a tile that holds a command; the URL tile in the earlier
        // test shows it.
        EXPECT_FALSE(e->edtTileAction->isVisible());
        QTest::mouseClick(e->btnDelete, Qt::LeftButton);
    });
    clickBar(c, "tcaEditProperties");
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to delete this tile?"));
    // The deleted tile leaves the page with the timer, unlike Reset below, whose result is checked
    // without a wait.
    waitAssignTimer(main);
    EXPECT_EQ(captions(c), (QStringList{"Customers", "Inventory Availability", "Purchase Orders", "Sales Orders"}));

    // "Reset" asks and rebuilds the collection from the template.
    c->showActionBars();
    clickBar(c, "tcaReset");
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to reset tiles back to default?"));
    EXPECT_EQ(captions(c), (QStringList{"Customers", "Inventory Availability", "Items", "Purchase Orders",
                                        "Sales Orders"}));
    // The title typed above is gone too, since the reset covers the collection's description as
    // well as its tiles.
    EXPECT_EQ(c->title(), QStringLiteral("My Desktop"));
    main.FormClose();
}

// Works on the control alone, with no window or database, and passes the text stored by one
// control to a second one built afresh.
TEST(TileControl, ADropIntoABlankGroupNamesItAndTheArrangementRoundTrips)
{
    QWidget form;
    // The form and control names form the section headings, as in
    // [frmMain.tcDesktop/Items/tilecfg_C], so the second pair must carry the same names to find
    // its entries.
    form.setObjectName(QStringLiteral("frmMain"));
    auto *c = new ui::TTileControl(&form);
    c->setObjectName(QStringLiteral("tcDesktop"));
    ui::TTileGroup *mine = c->addGroup(QStringLiteral("tilegrp_MyWorkspace"), QStringLiteral("My Workspace"));
    ui::TTileGroup *blank = c->addGroup(QStringLiteral("tilegrp_2"));
    for (const char *name : {"tilecfg_A", "tilecfg_B", "tilecfg_C"})
        c->addItem(mine, QLatin1String(name))->setTag(1);
    // The group was added without a caption; receiving its first tile gives it one.
    c->moveItem(c->findItem(QStringLiteral("tilecfg_B")), blank, 0);
    EXPECT_EQ(blank->caption(), QStringLiteral("New Group"));
    c->findItem(QStringLiteral("tilecfg_C"))->setTileSize(ui::TileSize::Small);
    // Leaves C, A in the first group and B in the second, which is the arrangement stored next.
    c->moveItem(c->findItem(QStringLiteral("tilecfg_C")), mine, 0);
    const QString stored = c->storeToText();
    EXPECT_TRUE(stored.contains(QStringLiteral("[frmMain.tcDesktop/Items/tilecfg_C]\nGroup=tilegrp_MyWorkspace\n"
                                               "IndexInGroup=0\nSize=Small\n")))
        << stored.toStdString();

    // A fresh control as the rows build it: one group, the tiles by name.
    QWidget other;
    other.setObjectName(QStringLiteral("frmMain"));
    auto *d = new ui::TTileControl(&other);
    d->setObjectName(QStringLiteral("tcDesktop"));
    ui::TTileGroup *g = d->addGroup(QStringLiteral("tilegrp_MyWorkspace"), QStringLiteral("My Workspace"));
    for (const char *name : {"tilecfg_A", "tilecfg_B", "tilecfg_C", "tilecfg_D"})
        d->addItem(g, QLatin1String(name));
    ASSERT_TRUE(d->restoreFromText(stored));
    // The fresh control had one group; the second was made from the stored text, caption included.
    ASSERT_EQ(d->groups().size(), 2);
    EXPECT_EQ(d->groups().at(1)->caption(), QStringLiteral("New Group"));
    QStringList order;
    for (ui::TTileControlItem *i : d->items())
        order << i->objectName();
    // D was not stored: it keeps its place after the stored ones.
    EXPECT_EQ(order, (QStringList{"tilecfg_C", "tilecfg_A", "tilecfg_D", "tilecfg_B"}));
    EXPECT_EQ(d->findItem(QStringLiteral("tilecfg_C"))->tileSize(), ui::TileSize::Small);
}

// Checks the helpers without a window. Type names match whatever their case, as "report" and
// "SCRIPT" show, and an unknown one such as "anything" gets the standard colour.
TEST(TileReferences, TypeColoursAndNameValues)
{
    const std::pair<const char *, QColor> colours[] = {
        {"Standard", {0, 124, 191}},   {"anything", {0, 124, 191}},  {"report", {179, 72, 179}},
        {"Inquiry", {110, 166, 146}},  {"Edit View", {35, 75, 105}}, {"Analysis", {255, 102, 102}},
        {"Chart", {0, 191, 191}},      {"Pivot", {191, 0, 0}},       {"URL", {47, 107, 85}},
        {"File", {102, 102, 255}},     {"SCRIPT", {255, 192, 0}},
    };
    for (const auto &[name, colour] : colours)
        EXPECT_EQ(common::GetTileTypeColour(QLatin1String(name)), colour) << name;
    EXPECT_EQ(common::ColourFromValue(255), QColor(255, 0, 0));
    // The name is found on the second line in spite of its case, and the value runs to the end of
    // that line, so ";1" stays in it.
    EXPECT_EQ(common::GetNameValueFromText(QStringLiteral("view"), QStringLiteral("Script=\nView=stock ageing;1")),
              QStringLiteral("stock ageing;1"));
    // Just the prefix up to the first underscore is cut off; later ones belong to the id.
    EXPECT_EQ(common::GetTileUUIDFromName(QStringLiteral("tilecfg_AB_CD")), QStringLiteral("AB_CD"));
    // Here the trailing ";5" is dropped, unlike in the value lookup above, since a caption should
    // show the name alone.
    EXPECT_EQ(common::CaptionOfReference(QStringLiteral("EditView=Margins;5")), QStringLiteral("Margins"));
    const QString stored = QStringLiteral("[frmMain.tcDesktop/Items/tilecfg_A]\nIndexInGroup=3\n\n"
                                          "[frmMain.tcDesktop/Items/tilecfg_B]\nIndexInGroup=1\n");
    // Both sections have an IndexInGroup. The answer must be 1 from B's own section, not the 3
    // that comes first in the text.
    EXPECT_EQ(common::GetStoredTileProperty(stored, QStringLiteral("tilecfg_B"), QStringLiteral("IndexInGroup")),
              QStringLiteral("1"));
    // A tile without a section gives an empty string, which a caller can tell from a stored index
    // of 0.
    EXPECT_EQ(common::GetStoredTileProperty(stored, QStringLiteral("tilecfg_C"), QStringLiteral("IndexInGroup")),
              QString());
}

} // namespace
