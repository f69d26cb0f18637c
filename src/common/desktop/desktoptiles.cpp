/*
 * Builds the main window's tile page from the user's rows in TILEDETAILS, runs what a clicked tile
 * stands for, and holds the dialogs that create and edit tiles. LoadTiles rebuilds the control:
 * rows first, then the arrangement kept as text in USERMASTER. The arrangement therefore has to be
 * saved before a step that leads to a reload, or the moves and sizes on the screen are lost.
 * Changes to a tile go to the database, and the page follows through LoadTiles, called directly or
 * by TileAssignTimer. Assign mode links the page to the menu: a tile is remembered, and the next
 * menu entry clicked becomes its action.
 */
#include "common/desktop/desktoptiles.h"

#include "common/desktop/actionreference.h"
#include "core/actiondispatch.h"
#include "core/coresettings.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/tilecontrol.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace common {

namespace {

// Null unless the data module exists and its database is connected, so callers need one test
// before they touch the database.
db::Database *database()
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->IBDatabase && dm->IBDatabase->isConnected() ? dm->IBDatabase : nullptr;
}

// The selects that fill the page and the editor share this transaction; the writes below run in
// transactions of their own.
db::Transaction *readTransaction()
{
    core::TdmModule *dm = core::dmModule();
    return dm ? dm->ReadTransaction : nullptr;
}

QString userName()
{
    return core::run().CurrentUserName;
}

const char *const kAssignTileMessage = "Assign Tile Mode: Please click the menu option you wish to assign";
const char *const kWorkflowAssignMessage =
    "Workflow Assign Function Mode: Please click the menu option you wish to assign";
const char *const kGroupName = "tilegrp_MyWorkspace";

// A database error the handler has not put to the user yet.
void showWriteError(const std::exception &e)
{
    // An Abort is dropped without a message, but the callers still treat the write as failed.
    if (dynamic_cast<const db::Abort *>(&e))
        return;
    core::ShowMessageDialog(QString::fromUtf8(e.what()), ui::MsgKind::Error, ui::BtnOK);
}

} // namespace

// One desktop serves the whole program. It is made on the first call and outlives a main window,
// which is why buildControl resets what it remembers.
TDesktop &desktop()
{
    static TDesktop d;
    return d;
}

// Splits at the first underscore and keeps the later ones, since GetNewTileUUID puts underscores
// inside the identifier: "tilecfg_1A_2B" gives "1A_2B". A name without an underscore gives blank.
QString GetTileUUIDFromName(const QString &ItemName)
{
    const int at = int(ItemName.indexOf(QLatin1Char('_')));
    return at < 0 ? QString() : ItemName.mid(at + 1);
}

// Reads one property out of the arrangement text without applying it. The section is found by the
// end of its header, "/Items/" plus the item's name and the closing bracket, whatever stands
// before that. Within it the first line of the form "IndexInGroup=3" gives "3" for that property.
// Blank when the section or the property is absent.
QString GetStoredTileProperty(const QString &Stored, const QString &ItemName, const QString &Property)
{
    const QStringList lines = Stored.split(QLatin1Char('\n'));
    const QString header = QStringLiteral("/Items/") + ItemName + QLatin1Char(']');
    bool inSection = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (inSection) {
            // A blank line or the next header ends the section, so a property of the following
            // item is not picked up.
            if (line.isEmpty() || line.startsWith(QLatin1Char('[')))
                break;
            const int eq = int(line.indexOf(QLatin1Char('=')));
            if (eq > 0 && line.left(eq).compare(Property, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        } else if (line.startsWith(QLatin1Char('[')) && line.endsWith(header)) {
            inSection = true;
        }
    }
    return QString();
}

// The control is made on first use. The result is still null while there is no main window or it
// has no tile page, so callers have to test it.
ui::TTileControl *TDesktop::tcDesktop()
{
    if (!m_control)
        buildControl();
    return m_control;
}

// Creates the control on the main window's tile page, with its action bar and its signals. The
// connections use the control as their context, so they end when it is destroyed, although this
// object lives on.
void TDesktop::buildControl()
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !main->tsTiles)
        return;
    auto *c = new ui::TTileControl(main->tsTiles);
    c->setObjectName(QStringLiteral("tcDesktop"));
    auto *layout = new QVBoxLayout(main->tsTiles);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c);
    // Made on a page that may be shown already.
    c->show();
    struct Item {
        const char *name, *caption;
        bool top, right;
        int tag;
    };
    // The names are the link to the rest of the code: UpdateTileActionBar shows and hides by them
    // and actionBarClick branches on them. The tags of the resize items are cast straight to
    // ui::TileSize, so they have to agree with the values of that enum.
    static const Item kItems[] = {
        {"tcaClearSelection", "Clear Selection", true, false, 0},
        {"tcaResizeSmall", "Small", false, false, 0},
        {"tcaResizeRegular", "Regular", false, false, 1},
        {"tcaResizeLarge", "Large", false, false, 2},
        {"tcaResizeExtraLarge", "Extra Large", false, false, 3},
        {"tcaEditProperties", "Properties", false, false, 0},
        {"tcaAssignFromMenu", "Assign", false, false, 0},
        {"tcaCustomizeOn", "Group Captions", false, true, 0},
        {"tcaNew", "New Tile", false, true, 0},
        {"tcaReset", "Reset", false, true, 0},
        {"tcaTitle", "Title", false, true, 0},
        {"tcaExit", "Exit", true, true, 0},
    };
    for (const Item &i : kItems) {
        QToolButton *b = c->addActionBarItem(QLatin1String(i.name), QLatin1String(i.caption), i.top, i.right, i.tag);
        QObject::connect(b, &QToolButton::clicked, c, [this, b] { actionBarClick(b); });
    }
    c->actionBarItem(QStringLiteral("tcaExit"))->hide();
    // actionBarClick passes the button's checked state on to setCustomizing, so this one has to be
    // a toggle.
    c->actionBarItem(QStringLiteral("tcaCustomizeOn"))->setCheckable(true);
    QObject::connect(c, &ui::TTileControl::itemClicked, c, [this](ui::TTileControlItem *item) { TileItemClick(item); });
    QObject::connect(c, &ui::TTileControl::checkedChanged, c, [this] { UpdateTileActionBar(); });
    // Showing the bars or clicking the control ends a pending tile assign.
    auto endPending = [main] {
        // The test keeps the message in place when it belongs to the workflow assign mode.
        if (main->TileAssignMode) {
            main->TileAssignMode = false;
            main->mnuInfoMessageItem->setVisible(false);
        }
    };
    QObject::connect(c, &ui::TTileControl::actionBarsShown, c, endPending);
    QObject::connect(c, &ui::TTileControl::controlClicked, c, endPending);
    QObject::connect(c, &ui::TTileControl::itemsMoved, c, [this] { SaveDesktopTiles(); });
    QObject::connect(main->TileAssignTimer, &QTimer::timeout, c, [this] { tileAssignTimerTimer(); });
    m_control = c;
    // A new main window: nothing of the last one's tiles holds.
    m_loaded = false;
    m_assignTileName.clear();
}

// Asks the stored procedure for the key of the current user's tile collection, passing the reset
// wish on as 1 or 0. Blank when there is no connection or the procedure returns no row.
QString TDesktop::GetTileCollectionKey(bool ResetCollection)
{
    db::Database *db = database();
    if (!db)
        return QString();
    QString key;
    db::runInOwnTransaction(*db, [&](db::Transaction &t) {
        db::Query q(db, QStringLiteral("select COLLECTIONKEY from RETURN_TILEDETAILS(:USERNAME, :RESETCOLLECTION)"), &t);
        q.setParam(QStringLiteral("USERNAME"), userName());
        q.setParam(QStringLiteral("RESETCOLLECTION"), ResetCollection ? 1 : 0);
        q.execute();
        if (q.next())
            key = q.value(0).toString();
    });
    return key;
}

// Rebuilds the page in a fixed order: collection key, title and background, one item for each tile
// row, then the stored arrangement on top. The arrangement needs the items to exist already. False
// when there is no control or no connection, and the page is then left as it was.
bool TDesktop::LoadTiles(bool ResetCollection)
{
    ui::TTileControl *c = tcDesktop();
    db::Database *db = database();
    if (!c || !db)
        return false;
    m_collectionKey = GetTileCollectionKey(ResetCollection);
    c->beginUpdate();
    QString stored;
    // After a reset the text stays blank, so the user's old arrangement is neither read nor
    // applied and the tiles come in caption order.
    if (!ResetCollection)
        stored = db::selectValue(*db, QStringLiteral("select DESKTOPTILES from USERMASTER where USERNAME=:UN"),
                                 {{QStringLiteral("UN"), userName()}}, readTransaction())
                     .toString();
    {
        db::Query q(db,
                    QStringLiteral("select COLLECTIONDESCRIPTION, BACKGROUNDIMAGE "
                                   "from TILECOLLECTION where COLLECTIONKEY=:COLLECTIONKEY"),
                    readTransaction());
        q.setParam(QStringLiteral("COLLECTIONKEY"), m_collectionKey);
        q.execute();
        // Both start blank, so a collection without a row, title or picture clears what an earlier
        // load had shown.
        QPixmap background;
        QString title;
        if (q.next()) {
            title = q.value(0).toString();
            const QString image = q.value(1).toString().trimmed();
            if (!image.isEmpty())
                background.load(image);
        }
        c->setTitle(title);
        c->setBackgroundTexture(background);
    }
    c->clear();
    ui::TTileGroup *group = c->addGroup(QLatin1String(kGroupName), QStringLiteral("My Workspace"));
    group->setCaptionColour(Qt::white);
    {
        const QString select = QStringLiteral(
            "select TILECAPTION, TILEIMAGE, TILETEXTURE, TILESIZE, TILETYPE, TILEACTION, TILECOLOUR, TILEUUID,CAPTIONCOLOUR ");
        // Without an arrangement the tiles come by caption, else as stored.
        db::Query q(db,
                    select + (stored.trimmed().isEmpty()
                                  ? QStringLiteral("from TILEDETAILS where COLLECTIONKEY=:COLLECTIONKEY order by TILECAPTION")
                                  : QStringLiteral("from TILEDETAILS where COLLECTIONKEY=:COLLECTIONKEY")),
                    readTransaction());
        q.setParam(QStringLiteral("COLLECTIONKEY"), m_collectionKey);
        q.execute();
        while (q.next()) {
            // The name is the tile's identity from here on. A click, the editor and the assign
            // mode take the identifier back out of it, and the arrangement text is searched by it,
            // so the prefix must stay the same in all of them.
            ui::TTileControlItem *item =
                c->addItem(group, QStringLiteral("tilecfg_") + q.value(7).toString().trimmed());
            item->setCaption(q.value(0).toString());
            item->setCaptionColour(q.value(8).toString() == QLatin1String("Black") ? QColor(Qt::black)
                                                                                  : QColor(Qt::white));
            // A missing image becomes -1, because 0 is a real position in the icon list.
            item->setImageIndex(q.value(1).isNull() ? -1 : q.value(1).toInt());
            const QVariant texture = db::resolveBlob(q.value(2));
            if (!texture.isNull()) {
                QPixmap pm;
                // A texture that is no picture is left out; the tile shows.
                if (pm.loadFromData(texture.toByteArray()))
                    item->setTexture(pm);
            }
            const QString type = q.value(4).toString().trimmed();
            const QString action = q.value(5).toString();
            // Without a colour of its own a system action takes the colour of the third part of
            // its text: "General|Items|Report" gives that of Report. A web address or file tile
            // takes the colour of its type. For other types the colour stays an invalid QColor
            // unless the row stores one.
            QColor colour;
            if (type == QLatin1String("System Action"))
                colour = GetTileTypeColour(action.section(QLatin1Char('|'), 2, 2));
            else if (type == QLatin1String("URL") || type == QLatin1String("File"))
                colour = GetTileTypeColour(type);
            // A stored colour above 0 wins over the colour of the type; 0 and null both mean none
            // was chosen.
            if (q.value(6).toInt() > 0)
                colour = ColourFromValue(q.value(6).toInt());
            item->setColour(colour);
            item->setTileSize(ui::tileSizeFromName(q.value(3).toString()));
            item->setTag(1);
        }
    }
    UpdateTileActionBar();
    // The text is read again and handed back through the parameter, so the steps below work with
    // the same arrangement that was applied.
    if (!stored.trimmed().isEmpty())
        LoadDesktopTiles(stored);
    // Done once more after the restore, for whatever groups the control holds now.
    for (ui::TTileGroup *g : c->groups())
        g->setCaptionColour(Qt::white);
    // Tiles built from rows are named with the tilecfg_ prefix; an item with this other name has
    // no row behind it.
    for (ui::TTileControlItem *item : c->items())
        if (item->objectName().contains(QLatin1String("tcDesktopItem")))
            c->removeItem(item);
    if (!stored.trimmed().isEmpty())
        for (ui::TTileControlItem *item : c->items()) {
            bool ok = false;
            // A tile with no section in the text, such as one added since the last save, gives
            // blank, which is not a number, and it stays where it was put.
            const int index = GetStoredTileProperty(stored, item->objectName(), QStringLiteral("IndexInGroup")).toInt(&ok);
            if (ok && index != item->indexInGroup())
                c->moveItem(item, item->group(), index);
        }
    c->endUpdate();
    // From now on SaveDesktopTiles may write, since the control shows the user's real tiles.
    m_loaded = true;
    return true;
}

bool TDesktop::ReloadDesktopTiles()
{
    // With tiles turned off there is nothing to load, and that counts as success.
    if (core::coreSettings().TurnOffTiles)
        return true;
    return LoadTiles(false);
}

// Applies the user's stored arrangement to the tiles already in the control and leaves the text in
// Stored. The text is replaced even when it turns out blank, so the caller has to test it again
// afterwards.
void TDesktop::LoadDesktopTiles(QString &Stored)
{
    db::Database *db = database();
    if (!db || !m_control)
        return;
    Stored = db::selectValue(*db, QStringLiteral("select DESKTOPTILES from USERMASTER where USERNAME=:UN"),
                             {{QStringLiteral("UN"), userName()}}, readTransaction())
                 .toString();
    if (Stored.trimmed().isEmpty())
        return;
    try {
        m_control->restoreFromText(Stored);
    } catch (const std::exception &) {
        // An arrangement that cannot be applied leaves the tiles as built.
    }
}

// Writes the control's present arrangement to the user's row. True also when there was nothing to
// store yet; a database error is not caught here and reaches the caller.
bool TDesktop::SaveDesktopTiles()
{
    db::Database *db = database();
    // Nothing is stored before the tiles were loaded: an empty control would
    // overwrite the user's arrangement.
    if (!db || !m_control || !m_loaded || userName().isEmpty())
        return true;
    const QString text = m_control->storeToText();
    db::runInOwnTransaction(*db, [&](db::Transaction &t) {
        db::execSql(*db, QStringLiteral("update USERMASTER set DESKTOPTILES=:DESKTOPTILES where USERNAME=:UN"),
                    {{QStringLiteral("DESKTOPTILES"), text}, {QStringLiteral("UN"), userName()}}, &t);
    });
    return true;
}

QString TDesktop::GetNewTileUUID()
{
    db::Database *db = database();
    if (!db)
        return QString();
    // The dashes become underscores, so the identifier can be part of a tile's object name.
    // rdb$database serves as a table of one row, which makes the select return a single value.
    return db::selectValue(*db, QStringLiteral("select uuid_to_char(gen_uuid()) as UUID from rdb$database"))
        .toString()
        .replace(QLatin1Char('-'), QLatin1Char('_'));
}

// Adds a tile when TileKey is "{new}", otherwise changes the tile with that identifier. A change
// writes the action, type and caption; colour, image and NewUUID count for a new tile alone. A
// failure is shown to the user here, so the caller needs the result and no handler.
bool TDesktop::SaveTileDetails(const QString &TileKey, const QString &Action, const QString &TileType, int Colour,
                               int Image, const QString &NewUUID, const QString &Caption)
{
    db::Database *db = database();
    if (!db)
        return false;
    bool written = false;
    try {
        // Fetched before the write starts, because GetTileCollectionKey runs a transaction of its
        // own. A change of an existing tile does not need the key.
        const QString collectionKey = TileKey == QLatin1String("{new}") ? GetTileCollectionKey(false) : QString();
        db::runInOwnTransaction(*db, [&](db::Transaction &t) {
            if (TileKey != QLatin1String("{new}")) {
                db::execSql(*db,
                            QStringLiteral("update TILEDETAILS set TILEACTION=:TILEACTION, TILETYPE=:TILETYPE, TILECAPTION=:TILECAPTION "
                                           "where TILEUUID=:TILEUUID"),
                            {{QStringLiteral("TILEACTION"), Action},
                             {QStringLiteral("TILETYPE"), TileType},
                             {QStringLiteral("TILECAPTION"), Caption},
                             {QStringLiteral("TILEUUID"), TileKey}},
                            &t);
                return;
            }
            // Web address and file tiles have fixed images, 1 and 2, whatever the caller passes.
            const int image = TileType == QLatin1String("URL") ? 1 : TileType == QLatin1String("File") ? 2 : Image;
            QVariantMap params{{QStringLiteral("COLLECTIONKEY"), collectionKey},
                               {QStringLiteral("TILEACTION"), Action},
                               {QStringLiteral("TILETYPE"), TileType},
                               {QStringLiteral("TILECAPTION"), Caption},
                               {QStringLiteral("TILEIMAGE"), image},
                               {QStringLiteral("TILECOLOUR"), Colour}};
            if (!NewUUID.isEmpty()) {
                params.insert(QStringLiteral("TILEUUID"), NewUUID);
                db::execSql(*db,
                            QStringLiteral("insert into TILEDETAILS (COLLECTIONKEY, TILEACTION, TILETYPE, TILECAPTION, TILEUUID, TILEIMAGE, TILECOLOUR) "
                                           "values (:COLLECTIONKEY, :TILEACTION, :TILETYPE, :TILECAPTION, :TILEUUID, :TILEIMAGE, :TILECOLOUR)"),
                            params, &t);
            } else {
                // Without an identifier the column is left out of the statement rather than
                // written blank, so its value is the database's affair.
                db::execSql(*db,
                            QStringLiteral("insert into TILEDETAILS (COLLECTIONKEY, TILEACTION, TILETYPE, TILECAPTION, "
                                           "TILEIMAGE, TILECOLOUR) values (:COLLECTIONKEY, :TILEACTION, :TILETYPE, "
                                           ":TILECAPTION, :TILEIMAGE, :TILECOLOUR)"),
                            params, &t);
            }
        });
        written = true;
    } catch (const std::exception &e) {
        showWriteError(e);
    }
    // Started after a failure as well, so a pending assign mode ends either way. The page is not
    // rebuilt here but on the timer's tick. Starting a running timer begins its wait anew, so
    // several saves in a row end in one reload.
    if (core::TfrmMain *main = core::frmMain())
        main->TileAssignTimer->start();
    return written;
}

// True when a row was deleted. The page is not refreshed here: the caller has to start the timer
// or reload. A database error reaches the caller.
bool TDesktop::DeleteTile(const QString &UUID)
{
    db::Database *db = database();
    if (!db)
        return false;
    int rows = 0;
    db::runInOwnTransaction(*db, [&](db::Transaction &t) {
        rows = db::execSql(*db, QStringLiteral("delete from TILEDETAILS where TILEUUID=:TILEUUID"),
                           {{QStringLiteral("TILEUUID"), UUID}}, &t);
    });
    return rows > 0;
}

// Stores the title under the collection key that LoadTiles remembered, so the tiles must have been
// loaded before.
void TDesktop::SetTileCollectionDescription(const QString &Title)
{
    db::Database *db = database();
    if (!db)
        return;
    db::runInOwnTransaction(*db, [&](db::Transaction &t) {
        db::execSql(*db,
                    QStringLiteral("update TILECOLLECTION set COLLECTIONDESCRIPTION=:COLLECTIONDESCRIPTION "
                                   "where COLLECTIONKEY=:COLLECTIONKEY"),
                    {{QStringLiteral("COLLECTIONDESCRIPTION"), Title}, {QStringLiteral("COLLECTIONKEY"), m_collectionKey}},
                    &t);
    });
}

// Runs what the tile stands for. The row is read again at the click, so the action run is the
// stored one and not a copy from the last load. The type then decides how the text is taken: a
// category, caption and kind for a system action, a target for a web address or file, a reference
// for a user's tile.
void TDesktop::TileItemClick(ui::TTileControlItem *Item)
{
    if (!Item)
        return;
    const QString name = Item->objectName();
    if (name == QLatin1String("tile_Settings")) {
        core::ExecuteActionByName(QStringLiteral("acSystemConfig"));
        return;
    }
    if (name == QLatin1String("tile_Devx")) {
        core::ExecuteActionByName(QStringLiteral("acHelpContents"));
        return;
    }
    db::Database *db = database();
    if (!db || !name.contains(QLatin1String("tilecfg_")))
        return;
    // Copied out of the query, which ends with the block below, before an action that may open
    // other screens starts.
    QString type, action;
    {
        db::Query q(db,
                    QStringLiteral("select TILECAPTION, TILEIMAGE, TILETEXTURE, TILESIZE, TILETYPE, TILEACTION, TILEUUID "
                                   "from TILEDETAILS where TILEUUID=:TILEUUID"),
                    readTransaction());
        q.setParam(QStringLiteral("TILEUUID"), GetTileUUIDFromName(name));
        q.execute();
        // A tile whose row went elsewhere does nothing.
        if (!q.next())
            return;
        type = q.value(4).toString().trimmed();
        action = q.value(5).toString();
    }
    if (type == QLatin1String("System Action")) {
        // The text has three parts: "General|Items|Standard" is the action captioned Items in the
        // category General. For the kinds that run an output, the caption is the output's name and
        // the category is not used.
        const QString category = action.section(QLatin1Char('|'), 0, 0);
        const QString caption = action.section(QLatin1Char('|'), 1, 1);
        const QString kind = action.section(QLatin1Char('|'), 2, 2).trimmed();
        auto is = [&](const char *k) { return kind.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (is("Standard")) {
            core::TdmModule *dm = core::dmModule();
            if (!dm || !dm->MainActions)
                return;
            // The first action with that caption, its category preferred.
            ui::TAction *found = dm->MainActions->findByCaption(category, caption);
            if (!found)
                for (ui::TAction *a : dm->MainActions->actions())
                    if (a->text() == caption) {
                        found = a;
                        break;
                    }
            // The action's own category is passed on, which differs from the stored one when the
            // search by caption alone found it.
            if (found)
                core::ExecuteMainActionDirect(found->category(), found->text());
        } else if (is("Report")) {
            core::RunOutputWithRights(caption, 0, false);
        } else if (is("Inquiry")) {
            core::RunOutputWithRights(caption, 4, false);
        } else if (is("Edit View")) {
            core::RunOutputWithRights(caption, 5, false);
        } else if (is("View")) {
            core::RunOutputWithRights(caption, 1, true);
        }
    } else if (type == QLatin1String("URL") || type == QLatin1String("File")) {
        OpenTileTarget(action);
    } else if (type == QLatin1String("User")) {
        ExecuteTileReference(action);
    }
}

// Sets which action bar buttons show for the present selection. With nothing ticked the page-wide
// ones show; with one tile ticked, properties and assign; with one or more, clear and the sizes
// that would change something. It has to run after a change of the ticks and after a change of
// size.
void TDesktop::UpdateTileActionBar()
{
    ui::TTileControl *c = m_control;
    if (!c)
        return;
    const QList<ui::TTileControlItem *> checked = c->checkedItems();
    auto show = [c](const char *name, bool visible) { c->actionBarItem(QLatin1String(name))->setVisible(visible); };
    show("tcaClearSelection", !checked.isEmpty());
    // With nothing ticked the loop below would leave this true, so it starts from whether there is
    // a selection.
    bool allResizable = !checked.isEmpty();
    for (ui::TTileControlItem *i : checked)
        allResizable = allResizable && i->resizable();
    static const std::pair<const char *, ui::TileSize> kSizes[] = {
        {"tcaResizeSmall", ui::TileSize::Small},
        {"tcaResizeRegular", ui::TileSize::Regular},
        {"tcaResizeLarge", ui::TileSize::Large},
        {"tcaResizeExtraLarge", ui::TileSize::ExtraLarge},
    };
    for (const auto &[name, size] : kSizes) {
        // A size is offered when at least one ticked tile does not have it yet. Two Large tiles
        // hide Large and show the other three; a Small and a Large one show all four.
        bool other = false;
        for (ui::TTileControlItem *i : checked)
            other = other || i->tileSize() != size;
        show(name, allResizable && other);
    }
    show("tcaEditProperties", checked.size() == 1);
    show("tcaAssignFromMenu", checked.size() == 1);
    show("tcaNew", checked.isEmpty());
    show("tcaReset", checked.isEmpty());
    show("tcaTitle", checked.isEmpty());
}

// Waits for a menu click that gives the tile its action; null means that click makes a new tile.
// The tile is remembered by name, not by pointer, because a reload in between replaces the items.
void TDesktop::StartTileAssignMode(ui::TTileControlItem *Tile)
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    m_assignTileName = Tile ? Tile->objectName() : QString();
    main->TileAssignMode = true;
    main->mnuInfoMessage->setText(QLatin1String(kAssignTileMessage));
    main->mnuInfoMessageItem->setVisible(true);
}

// Turns on the mode and its message. The remembered tile is left alone, since RecordAssignedEntry
// does not use it in this mode.
void TDesktop::StartWorkflowAssignMode()
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    main->WorkflowAssignMode = true;
    main->mnuInfoMessage->setText(QLatin1String(kWorkflowAssignMessage));
    main->mnuInfoMessageItem->setVisible(true);
}

// Forgetting the name matters as much as the flag: a blank name is what makes a captured entry a
// new tile.
void TDesktop::endTileAssignMode()
{
    if (core::TfrmMain *main = core::frmMain()) {
        main->TileAssignMode = false;
        main->mnuInfoMessageItem->setVisible(false);
    }
    m_assignTileName.clear();
}

void TDesktop::tileAssignTimerTimer()
{
    // Stopped first, so that one start leads to one reload and not to a series.
    if (core::TfrmMain *main = core::frmMain())
        main->TileAssignTimer->stop();
    endTileAssignMode();
    // Reloads after the mode has ended, so the remembered name is gone before the items are
    // replaced.
    LoadTiles(false);
}

// Carries out an action bar button by its name. Errors are caught and reported here, because an
// exception must not pass out of a slot into Qt's event loop.
void TDesktop::actionBarClick(QToolButton *item)
{
    ui::TTileControl *c = m_control;
    if (!c || !item)
        return;
    const QString name = item->objectName();
    const QList<ui::TTileControlItem *> checked = c->checkedItems();
    try {
        if (name == QLatin1String("tcaClearSelection")) {
            c->clearSelection();
        } else if (name.startsWith(QLatin1String("tcaResize"))) {
            // The tag set in buildControl is the size itself, so the four buttons share one
            // branch.
            const auto size = ui::TileSize(item->property("tag").toInt());
            for (ui::TTileControlItem *i : checked)
                if (i->resizable())
                    i->setTileSize(size);
            // The ticks did not change, so no signal refreshes the buttons for the new sizes.
            UpdateTileActionBar();
            SaveDesktopTiles();
        } else if (name == QLatin1String("tcaEditProperties") && checked.size() == 1) {
            // The editor ends in a reload when the user presses OK. Saving first lets that reload
            // put the tiles back where they are now.
            SaveDesktopTiles();
            EditTile(GetTileUUIDFromName(checked.first()->objectName()), false);
        } else if (name == QLatin1String("tcaAssignFromMenu") && checked.size() == 1) {
            // Saved for the same reason: the captured entry starts the timer, whose tick reloads
            // the page.
            SaveDesktopTiles();
            StartTileAssignMode(checked.first());
        } else if (name == QLatin1String("tcaCustomizeOn")) {
            c->setCustomizing(item->isChecked());
        } else if (name == QLatin1String("tcaNew")) {
            newTile();
        } else if (name == QLatin1String("tcaReset")) {
            if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to reset tiles back to default?"),
                                        ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes)
                LoadTiles(true);
        } else if (name == QLatin1String("tcaTitle")) {
            QString title = c->title();
            if (InputQueryBox(QStringLiteral("Desktop Tiles Title"), QStringLiteral("Enter your Title"), title)) {
                c->setTitle(title);
                SetTileCollectionDescription(title);
            }
        }
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    }
}

// Asks for the kind of tile, then either waits for a menu click or creates a row and opens it in
// the editor.
void TDesktop::newTile()
{
    SaveDesktopTiles();
    const int kind = ChooseNewTileType();
    if (kind < 0)
        return;
    // A tile assigned from the menu has no row yet; RecordAssignedEntry creates it once an entry
    // is clicked.
    if (kind == 0) {
        StartTileAssignMode(nullptr);
        return;
    }
    const QString type = kind == 1 ? QStringLiteral("URL") : QStringLiteral("File");
    const QString uuid = GetNewTileUUID();
    // The row has to exist before the editor opens, since the editor loads it by its identifier.
    // The kind, 1 or 2, doubles as the image number. Action and caption start blank and are typed
    // in the editor.
    if (!SaveTileDetails(QStringLiteral("{new}"), QString(), type, ColourToValue(GetTileTypeColour(type)), kind,
                         uuid, QString()))
        return;
    EditTile(uuid, true);
}

// Offered a clicked menu entry, this turns it into the action of a tile or a workflow object while
// an assign mode is on. Outside those modes, and for an entry that gives no reference, it changes
// nothing. The mode then stays on and the user can click another entry.
bool TDesktop::RecordAssignedEntry(QAction *Entry)
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !Entry || !(main->TileAssignMode || main->WorkflowAssignMode))
        return true;
    // The menu bar and the entry's own handler both hand the entry over.
    if (m_lastCaptured == Entry)
        return true;
    const QStringList refs = BuildActionReferences(Entry);
    if (refs.isEmpty())
        return true;
    // Remembered until the event loop runs again: the second hand-over of the same click is
    // ignored, while a later click on the same entry counts again.
    m_lastCaptured = Entry;
    QTimer::singleShot(0, main, [this] { m_lastCaptured = nullptr; });
    // The workflow mode goes first when both modes are on.
    if (main->WorkflowAssignMode) {
        // The first reference goes to the remembered object; the mode ends.
        EditFlexObject(refs.first());
        return true;
    }
    // A remembered tile is changed; a blank name adds a new one.
    const QString tileKey = m_assignTileName.isEmpty() ? QStringLiteral("{new}") : GetTileUUIDFromName(m_assignTileName);
    for (const QString &ref : refs) {
        const ReferenceLook look = LookOfReference(ref);
        QString caption = Entry->text();
        // The ampersand marks the shortcut letter in a menu text: "&Items" becomes "Items" on the
        // tile.
        caption.remove(QLatin1Char('&'));
        SaveTileDetails(tileKey, ref, QStringLiteral("User"), ColourToValue(GetTileTypeColour(look.colourType)),
                        look.image, QString(), caption);
    }
    return true;
}

// Opens the editor on one tile and reloads the page after OK. False when the row is not found, in
// which case no dialog appears, and when the user cancels. Deleting the tile in the editor returns
// false too, and its reload comes from the timer.
bool TDesktop::EditTile(const QString &UUID, bool ShowAction)
{
    TfrmTileEdit dialog(UUID, m_collectionKey, ShowAction, core::frmMain());
    if (!dialog.found())
        return false;
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        LoadTiles(false);
    return ok;
}

// ---------------------------------------------------------------- dialogs

namespace {

// Adds the OK and Cancel row that the dialogs here share and hands both buttons back. Cancel is
// connected here, OK is not, because the tile editor has to save before it may close.
void addButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

TfrmNewTile::TfrmNewTile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewTile"));
    setWindowTitle(QStringLiteral("New Tile"));
    auto *layout = new QVBoxLayout(this);
    // The order is a contract with newTile, which takes the position of the ticked button as the
    // kind: 0 from the menu, 1 web address, 2 file.
    for (const char *caption : {"Assign From Menu", "URL", "File"}) {
        auto *radio = new QRadioButton(QLatin1String(caption), this);
        rgTileType << radio;
        layout->addWidget(radio);
    }
    rgTileType.first()->setChecked(true);
    addButtons(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmNewTile::chosen() const
{
    for (int i = 0; i < rgTileType.size(); ++i)
        if (rgTileType[i]->isChecked())
            return i;
    return -1;
}

// A cancelled dialog gives -1, which callers must tell apart from 0, the first choice.
int ChooseNewTileType()
{
    TfrmNewTile dialog(core::frmMain());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

TfrmInputBox::TfrmInputBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputBox"));
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    layout->addWidget(lblPrompt);
    layout->addWidget(edtValue);
    addButtons(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Offers the present value, selected for overtyping. Value is written on OK alone, and a blank
// entry is accepted as it is.
bool InputQueryBox(const QString &Caption, const QString &Prompt, QString &Value)
{
    TfrmInputBox dialog(core::frmMain());
    dialog.setWindowTitle(Caption);
    dialog.lblPrompt->setText(Prompt);
    dialog.edtValue->setText(Value);
    dialog.edtValue->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Value = dialog.edtValue->text();
    return true;
}

// Builds the fields first and then fills them from the tile's row. When there is no connection or
// no such row in the collection it returns early, with found() still false, and EditTile then does
// not show the dialog.
TfrmTileEdit::TfrmTileEdit(const QString &UUID, const QString &CollectionKey, bool ShowAction, QWidget *parent)
    : QDialog(parent), m_uuid(UUID)
{
    setObjectName(QStringLiteral("frmTileEdit"));
    setWindowTitle(QStringLiteral("Edit Desktop Tile"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    lblTileAction = new QLabel(QStringLiteral("Tile Action"), this);
    auto *actionRow = new QWidget(this);
    auto *actionLayout = new QHBoxLayout(actionRow);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    edtTileAction = new QLineEdit(actionRow);
    edtTileAction->setObjectName(QStringLiteral("edtTileAction"));
    btnTileAction = new QToolButton(actionRow);
    btnTileAction->setObjectName(QStringLiteral("btnTileAction"));
    btnTileAction->setText(QStringLiteral("..."));
    actionLayout->addWidget(edtTileAction);
    actionLayout->addWidget(btnTileAction);
    form->addRow(lblTileAction, actionRow);

    edtCaption = new QLineEdit(this);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    form->addRow(QStringLiteral("Caption"), edtCaption);
    cbxIcon = new QComboBox(this);
    cbxIcon->setObjectName(QStringLiteral("cbxIcon"));
    const QList<QPixmap> icons = ui::TileImages16();
    // The position travels as the item's data: it is what the row stores, what selects the icon on
    // loading and what okClick writes back.
    for (int i = 0; i < icons.size(); ++i)
        cbxIcon->addItem(QIcon(icons[i]), QString::number(i), i);
    form->addRow(QStringLiteral("Icon"), cbxIcon);
    auto *backgroundRow = new QWidget(this);
    auto *backgroundLayout = new QHBoxLayout(backgroundRow);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    edtBackground = new QLineEdit(backgroundRow);
    edtBackground->setObjectName(QStringLiteral("edtBackground"));
    edtBackground->setReadOnly(true);
    btnBackground = new QToolButton(backgroundRow);
    btnBackground->setObjectName(QStringLiteral("btnBackground"));
    btnBackground->setText(QStringLiteral("..."));
    backgroundLayout->addWidget(edtBackground);
    backgroundLayout->addWidget(btnBackground);
    form->addRow(QStringLiteral("Background"), backgroundRow);
    // The colour is chosen, not typed: a swatch that opens the colour
    // dialog, and a way back to the colour of the tile's type (0).
    auto *colourRow = new QWidget(this);
    auto *colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    btnColour = new QToolButton(colourRow);
    btnColour->setObjectName(QStringLiteral("btnColour"));
    btnColour->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnColour->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnTypeColour = new QToolButton(colourRow);
    btnTypeColour->setObjectName(QStringLiteral("btnTypeColour"));
    btnTypeColour->setText(QStringLiteral("Colour of the Type"));
    colourLayout->addWidget(btnColour, 1);
    colourLayout->addWidget(btnTypeColour);
    form->addRow(QStringLiteral("Colour"), colourRow);
    cbxCaptionColour = new QComboBox(this);
    cbxCaptionColour->setObjectName(QStringLiteral("cbxCaptionColour"));
    cbxCaptionColour->addItems({QStringLiteral("White"), QStringLiteral("Black")});
    form->addRow(QStringLiteral("Caption Colour"), cbxCaptionColour);

    auto *row = new QHBoxLayout;
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    row->addWidget(btnDelete);
    row->addStretch(1);
    layout->addLayout(row);
    addButtons(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteClick(); });
    connect(btnColour, &QToolButton::clicked, this, [this] { chooseColour(); });
    connect(btnTypeColour, &QToolButton::clicked, this, [this] { setColourValue(0); });
    // Wide enough for a web address or a path, and for the whole title.
    setMinimumWidth(qMax(480, fontMetrics().horizontalAdvance(windowTitle()) + 160));
    edtTileAction->setMinimumWidth(320);
    edtCaption->setMinimumWidth(320);
    setColourValue(0);
    connect(btnBackground, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Background"), QString(),
                                                          QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp)"));
        QFile f(file);
        // A cancelled choice gives a blank name, and a file that cannot be opened changes nothing.
        // The bytes wait in memory and reach the row on OK.
        if (!file.isEmpty() && f.open(QIODevice::ReadOnly)) {
            m_texture = f.readAll();
            m_textureChanged = true;
            edtBackground->setText(file);
        }
    });

    db::Database *db = database();
    if (!db)
        return;
    db::Query q(db, QStringLiteral("select * from TILEDETAILS where TILEUUID=:TILEUUID and COLLECTIONKEY=:COLLECTIONKEY"),
                readTransaction());
    q.name = QStringLiteral("qryTiles");
    q.setParam(QStringLiteral("TILEUUID"), UUID);
    q.setParam(QStringLiteral("COLLECTIONKEY"), CollectionKey);
    q.execute();
    // The defaults set above hold until here, so the widgets are complete even when no row is
    // found.
    if (!q.next())
        return;
    m_found = true;
    // okClick updates the row by this key, while deleteClick goes by the tile's identifier.
    m_id = q.value(QStringLiteral("SYSUNIQUEID")).toLongLong();
    m_type = q.value(QStringLiteral("TILETYPE")).toString().trimmed();
    const QString action = q.value(QStringLiteral("TILEACTION")).toString();
    edtTileAction->setText(action);
    QString caption = q.value(QStringLiteral("TILECAPTION")).toString();
    // A system action without a caption shows the middle part of its text:
    // "General|Items|Standard" gives Items. OK then stores it as the tile's caption.
    if (m_type == QLatin1String("System Action") && !action.trimmed().isEmpty() && caption.trimmed().isEmpty())
        caption = action.section(QLatin1Char('|'), 1, 1);
    edtCaption->setText(caption);
    cbxIcon->setCurrentIndex(cbxIcon->findData(q.value(QStringLiteral("TILEIMAGE")).toInt()));
    // Has to be known before setColourValue runs below, which paints the swatch in this colour
    // when the row has none of its own.
    if (m_type == QLatin1String("System Action"))
        m_typeColour = GetTileTypeColour(action.section(QLatin1Char('|'), 2, 2));
    else if (m_type == QLatin1String("URL") || m_type == QLatin1String("File"))
        m_typeColour = GetTileTypeColour(m_type);
    setColourValue(q.value(QStringLiteral("TILECOLOUR")).toInt());
    cbxCaptionColour->setCurrentText(q.value(QStringLiteral("CAPTIONCOLOUR")).toString() == QLatin1String("Black")
                                         ? QStringLiteral("Black")
                                         : QStringLiteral("White"));
    // The text tells the user that a picture is stored; the picture itself is not loaded for
    // editing.
    if (!db::resolveBlob(q.value(QStringLiteral("TILETEXTURE"))).isNull())
        edtBackground->setText(QStringLiteral("(picture)"));

    if (m_type == QLatin1String("System Action")) {
        lblTileAction->setText(QStringLiteral("Action Name"));
        edtTileAction->setReadOnly(true);
        // The system-action picker (lookup 1254) fills it.
        edtTileAction->setProperty("tag", 1254);
        btnTileAction->hide();
    } else if (m_type == QLatin1String("URL")) {
        lblTileAction->setText(QStringLiteral("URL"));
        btnTileAction->hide();
    } else if (m_type == QLatin1String("File")) {
        lblTileAction->setText(QStringLiteral("File Name"));
        connect(btnTileAction, &QToolButton::clicked, this, [this] {
            const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("File Name"), edtTileAction->text());
            if (!file.isEmpty())
                edtTileAction->setText(file);
        });
    }
    // The action field appears when the caller asks for it, as newTile does, and the type is one
    // whose action is typed. The Properties button opens the editor without it.
    const bool showAction = ShowAction && (m_type == QLatin1String("URL") || m_type == QLatin1String("File"));
    lblTileAction->setVisible(showAction);
    actionRow->setVisible(showAction);
    if (showAction)
        resize(width(), height() + 23);
}

// Writes the fields to the row and closes the dialog after the write has succeeded. Without a
// connection the dialog stays open.
void TfrmTileEdit::okClick()
{
    db::Database *db = database();
    if (!db)
        return;
    const int colour = m_colour;
    try {
        db::runInOwnTransaction(*db, [&](db::Transaction &t) {
            // The action is written even when its field is hidden; it then still holds the text
            // loaded from the row.
            QVariantMap params{{QStringLiteral("TILEACTION"), edtTileAction->text()},
                               {QStringLiteral("TILECAPTION"), edtCaption->text()},
                               {QStringLiteral("TILEIMAGE"), cbxIcon->currentData()},
                               {QStringLiteral("TILECOLOUR"), colour},
                               {QStringLiteral("CAPTIONCOLOUR"), cbxCaptionColour->currentText()},
                               {QStringLiteral("SYSUNIQUEID"), m_id}};
            QString sql = QStringLiteral("update TILEDETAILS set TILEACTION=:TILEACTION, TILECAPTION=:TILECAPTION, "
                                         "TILEIMAGE=:TILEIMAGE, TILECOLOUR=:TILECOLOUR, CAPTIONCOLOUR=:CAPTIONCOLOUR");
            // The picture column joins the statement when a new picture was chosen, so an ordinary
            // OK leaves the stored one alone.
            if (m_textureChanged) {
                sql += QStringLiteral(", TILETEXTURE=:TILETEXTURE");
                params.insert(QStringLiteral("TILETEXTURE"), m_texture);
            }
            db::execSql(*db, sql + QStringLiteral(" where SYSUNIQUEID=:SYSUNIQUEID"), params, &t);
        });
    } catch (const std::exception &e) {
        // What was typed stays in the editor.
        showWriteError(e);
        return;
    }
    accept();
}

// Keeps the colour to be saved and shows it on the button. A value above 0 is the tile's own
// colour: 49407 shows as #FFC000. Otherwise the swatch takes the colour of the type, and the
// button that leads back to it is disabled because it is already in use.
void TfrmTileEdit::setColourValue(int Value)
{
    m_colour = Value;
    QPixmap swatch(32, 16);
    if (Value > 0) {
        swatch.fill(ColourFromValue(Value));
        btnColour->setText(ColourFromValue(Value).name().toUpper());
    } else {
        swatch.fill(m_typeColour);
        btnColour->setText(QStringLiteral("(colour of the type)"));
    }
    btnColour->setIcon(QIcon(swatch));
    btnTypeColour->setEnabled(Value > 0);
}

void TfrmTileEdit::chooseColour()
{
    // Opens on the colour now in effect, be it the tile's own or that of its type.
    QColorDialog dialog(m_colour > 0 ? ColourFromValue(m_colour) : m_typeColour, this);
    dialog.setObjectName(QStringLiteral("dlgTileColour"));
    dialog.setWindowTitle(QStringLiteral("Colour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Black is 0, which stores as the colour of the type: the nearest
    // colour that is not.
    const int value = ColourToValue(dialog.selectedColor());
    // The value 1 is red 1, green 0 and blue 0.
    setColourValue(value > 0 ? value : 1);
}

// Deletes after a question. A failed delete is shown and leaves the editor open with the tile
// still there.
void TfrmTileEdit::deleteClick()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this tile?"), ui::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    try {
        desktop().DeleteTile(m_uuid);
    } catch (const std::exception &e) {
        showWriteError(e);
        return;
    }
    if (core::TfrmMain *main = core::frmMain())
        main->TileAssignTimer->start();
    // Closing as cancelled keeps EditTile from reloading as well, since the timer started above
    // does it.
    reject();
}

} // namespace common
