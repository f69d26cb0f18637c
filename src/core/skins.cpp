/*
 * Turns the user's style number and skin name into a Qt style, palette and style sheet for the
 * whole application, and stores the choice with the user. ApplyUserSkin reads the skin file into
 * one shared state, picks the skin, applies it and has the "Style" menu rebuilt from that state.
 * Clicks in the menu come back through three handlers that apply and save in the order each needs.
 * The platform's own look has to be noted before the first skin goes on, because it can't be read
 * back from the application afterwards.
 */
#include "skins.h"

#include "core/coresettings.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/tags.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace core {

namespace {

const QStringList kDarkSkins = {QStringLiteral("Sharp"), QStringLiteral("Office2010Black"), QStringLiteral("Black"),
                                QStringLiteral("Blue"), QStringLiteral("DarkSide")};

// The tag is the style number as stored in SYSTEMSTYLE, and the name is the object name by which
// pressStyleButton finds the action again, so both must stay in step with SkinNameOfStyle.
struct StyleButton {
    const char *name;
    const char *caption;
    int tag;
};
const StyleButton kStyleButtons[] = {{"mnuStyle_Flat", "Flat", 0},
                                     {"mnuStyle_UltraFlat", "UltraFlat", 1},
                                     {"mnuStyle_Standard", "Standard", 2},
                                     {"mnuStyle_NativeWindows", "Native Windows", 3},
                                     {"mnuStyle_Enhanced", "Enhanced", 4}};

// The names a skin file may use as keys of a palette's "colors". LoadSkinFile compares them with
// case and refuses the whole file on a name that isn't here, so a new role has to be added before
// a file uses it.
const struct {
    const char *role;
    QPalette::ColorRole value;
} kRoles[] = {{"Window", QPalette::Window},
              {"WindowText", QPalette::WindowText},
              {"Base", QPalette::Base},
              {"AlternateBase", QPalette::AlternateBase},
              {"ToolTipBase", QPalette::ToolTipBase},
              {"ToolTipText", QPalette::ToolTipText},
              {"PlaceholderText", QPalette::PlaceholderText},
              {"Text", QPalette::Text},
              {"Button", QPalette::Button},
              {"ButtonText", QPalette::ButtonText},
              {"BrightText", QPalette::BrightText},
              {"Light", QPalette::Light},
              {"Midlight", QPalette::Midlight},
              {"Dark", QPalette::Dark},
              {"Mid", QPalette::Mid},
              {"Shadow", QPalette::Shadow},
              {"Highlight", QPalette::Highlight},
              {"HighlightedText", QPalette::HighlightedText},
              {"Link", QPalette::Link},
              {"LinkVisited", QPalette::LinkVisited}};

// The look of the run: what the platform gave at the start, and what is
// applied now.
struct SkinState {
    // Set once the platform's style name is noted; it keeps later calls from noting a skin's style
    // instead.
    bool captured = false;
    QString nativeStyle;
    QString applied;        // the skin shown, "Native" for the platform's own
    // The name of the palette really in use, which may differ from the one asked for; empty under
    // the platform's own look.
    QString appliedPalette;
    // findSkin hands out pointers into this list, and ApplyUserSkin fills it anew, so such a
    // pointer must not be kept across that call.
    QList<SkinDefinition> skins; // of the last file read
};

SkinState &skinState()
{
    static SkinState state;
    return state;
}

// Null when there is no application yet or it is one without widgets; the functions that change
// the look then do nothing.
QApplication *guiApp()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

void captureNativeLook()
{
    SkinState &s = skinState();
    // Without an application the flag stays unset, so a later call can still note the style.
    if (s.captured || !guiApp())
        return;
    s.captured = true;
    s.nativeStyle = QApplication::style()->name();
}

void applyNativeLook()
{
    QApplication *app = guiApp();
    if (!app)
        return;
    SkinState &s = skinState();
    // A name the factory doesn't know gives null, and the current style then stays while the style
    // sheet and palette are still reset.
    if (QStyle *style = QStyleFactory::create(s.nativeStyle))
        QApplication::setStyle(style);
    app->setStyleSheet(QString());
    // Asked of the style just installed, so this has to follow setStyle; before it, the palette
    // would be that of the skin's style.
    QApplication::setPalette(QApplication::style()->standardPalette());
    s.applied = QStringLiteral("Native");
    s.appliedPalette.clear();
}

// Ignores case, and of two skins with the same name the first in the file wins. The pointer is
// null for a name the file lacks, which normally includes "Native".
const SkinDefinition *findSkin(const QString &name)
{
    for (const SkinDefinition &d : std::as_const(skinState().skins))
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Falls back to the skin's first palette when the name is unknown, so a palette name kept from
// another skin does no harm. The skin must have at least one palette, which LoadSkinFile ensures;
// the reference lives as long as the skin.
const SkinPalette &paletteOf(const SkinDefinition &skin, const QString &name)
{
    for (const SkinPalette &p : skin.palettes)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return skin.palettes.first();
}

void applySkin(const SkinDefinition &skin, const QString &paletteName)
{
    QApplication *app = guiApp();
    if (!app)
        return;
    // A style this platform's Qt doesn't offer, or an empty one, leaves the current style in
    // place; the palette and style sheet are applied all the same.
    if (QStyleFactory::keys().contains(skin.style, Qt::CaseInsensitive))
        if (QStyle *style = QStyleFactory::create(skin.style))
            QApplication::setStyle(style);
    const SkinPalette &p = paletteOf(skin, paletteName);
    QApplication::setPalette(p.palette);
    app->setStyleSheet(skin.styleSheet);
    // Records the file's spelling of the skin and the palette actually found, not what the caller
    // typed or asked for. The menu and IsDarkSkin work from these values.
    skinState().applied = skin.name;
    skinState().appliedPalette = p.name;
}

// A blank setting counts as "Default". The skin needn't have a palette of that name, since
// paletteOf then takes its first.
QString userPalette()
{
    const QString p = coreSettings().SkinPaletteName;
    return p.trimmed().isEmpty() ? QStringLiteral("Default") : p;
}

QIcon swatchOf(const SkinDefinition &skin)
{
    QPixmap pixmap(24, 24);
    const QPalette &p = skin.palettes.first().palette;
    pixmap.fill(p.color(QPalette::Window));
    QPainter painter(&pixmap);
    // Rows 14 to 23 show the highlight colour and the rows above keep the window colour. The frame
    // below is 23 wide because a one-pixel pen draws on both edges, columns 0 and 23.
    painter.fillRect(QRect(0, 14, 24, 10), p.color(QPalette::Highlight));
    painter.setPen(p.color(QPalette::WindowText));
    painter.drawRect(QRect(0, 0, 23, 23));
    return QIcon(pixmap);
}

QAction *menuAction(const QString &name)
{
    TfrmMain *main = frmMain();
    return main ? main->findChild<QAction *>(name) : nullptr;
}

// setChecked doesn't emit triggered, so pressing a button here never starts styleButtonClick. The
// exclusive group releases the button pressed before; a number without a button, such as 5,
// presses nothing.
void pressStyleButton(int style)
{
    for (const StyleButton &b : kStyleButtons)
        if (b.tag == style)
            if (QAction *a = menuAction(QLatin1String(b.name)))
                a->setChecked(true);
}

void chooseSkin(const QString &name);
void choosePalette(const QString &name);
void styleButtonClick(QAction *button);

// The "Style" menu again: the five style buttons and the skins' entries in
// group 100, the gallery "Skin" and the sub-menu "Color Palette".
void buildStyleMenu()
{
    // Null without a main window, so a run without one can still apply skins and simply has no
    // menu to fill.
    QMenu *menu = StyleMenu();
    if (!menu)
        return;
    menu->clear();
    auto *group = new QActionGroup(menu);
    group->setObjectName(QStringLiteral("group100"));
    // Style buttons and skin entries share this group, so checking one of either kind releases the
    // other.
    group->setExclusive(true);
    for (const StyleButton &b : kStyleButtons) {
        QAction *a = menu->addAction(QLatin1String(b.caption));
        a->setObjectName(QLatin1String(b.name));
        a->setCheckable(true);
        ui::setTag(a, b.tag);
        group->addAction(a);
        // Queued: the handler builds this menu again, and the entry that
        // was clicked must outlive its own signal.
        QObject::connect(a, &QAction::triggered, menu, [a] { styleButtonClick(a); }, Qt::QueuedConnection);
    }
    menu->addSeparator();

    auto *gallery = new QWidgetAction(menu);
    gallery->setObjectName(QStringLiteral("mnuSkinGallery"));
    gallery->setText(QStringLiteral("Skin"));
    auto *panel = new QWidget(menu);
    panel->setObjectName(QStringLiteral("pnlSkinGallery"));
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(2);
    int index = 0;
    for (const SkinDefinition &skin : std::as_const(skinState().skins)) {
        auto *entry = new QAction(swatchOf(skin), skin.name, menu);
        entry->setObjectName(QStringLiteral("mnuSkin_") + skin.name);
        entry->setToolTip(skin.name);
        entry->setCheckable(true);
        // 5 is the style number that stands for a skin of the user's choice.
        ui::setTag(entry, 5);
        group->addAction(entry);
        auto *button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("btnSkin_") + skin.name);
        button->setDefaultAction(entry);
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        // Seven swatches to a row: the tenth skin has index 9 and lands in row 1, column 2.
        grid->addWidget(button, index / 7, index % 7);
        ++index;
        // The handler gets its own copy of the name, because the list this loop walks may have
        // been read again by the time of the click.
        const QString name = skin.name;
        QObject::connect(entry, &QAction::triggered, menu, [name] { chooseSkin(name); }, Qt::QueuedConnection);
    }
    gallery->setDefaultWidget(panel);
    menu->addAction(gallery);

    QMenu *palettes = menu->addMenu(ColorMixerIcon(), QStringLiteral("Color Palette"));
    palettes->setObjectName(QStringLiteral("mnuColorPalette"));
    auto *listAction = new QWidgetAction(palettes);
    auto *list = new QListWidget(palettes);
    list->setObjectName(QStringLiteral("lstSkinColorPalette"));
    list->setAccessibleName(QStringLiteral("Skin Color Palette"));
    listAction->setDefaultWidget(list);
    palettes->addAction(listAction);
    const SkinDefinition *current = findSkin(skinState().applied);
    // With a single palette there is nothing to choose, and under the platform's own look there is
    // normally no skin to find, so the sub-menu is hidden.
    palettes->menuAction()->setVisible(current && current->palettes.size() > 1);
    // Looks the skin up afresh at each opening, because choosePalette changes the applied palette
    // without rebuilding the menu.
    const auto fill = [list] {
        list->clear();
        const SkinDefinition *skin = findSkin(skinState().applied);
        if (!skin)
            return;
        for (const SkinPalette &p : skin->palettes)
            list->addItem(p.name);
        const QList<QListWidgetItem *> active = list->findItems(skinState().appliedPalette, Qt::MatchFixedString);
        const QList<QListWidgetItem *> fallback = list->findItems(QStringLiteral("Default"), Qt::MatchFixedString);
        // Marks the applied palette, else "Default", else none, as value(0) of an empty list is
        // null. The matching ignores case.
        list->setCurrentItem(!active.isEmpty() ? active.first() : fallback.value(0));
    };
    QObject::connect(palettes, &QMenu::aboutToShow, list, fill);
    fill();
    // itemClicked comes from the user's click alone, so the selection made while filling the list
    // doesn't apply a palette.
    QObject::connect(list, &QListWidget::itemClicked, menu,
                     [](QListWidgetItem *item) { choosePalette(item->text()); }, Qt::QueuedConnection);
}

void styleButtonClick(QAction *button)
{
    RunHandler([button] {
        const int style = ui::tagOf(button);
        run().SystemStyle = style;
        QString skin = coreSettings().SkinName;
        if (button->objectName().contains(QLatin1String("Skin_")))
            skin = button->text();
        // Saved first, because ApplyUserSkin reads the style and skin name that this call writes.
        // The buttons are left alone here since ApplyUserSkin goes on to rebuild the menu and
        // press the choice.
        SaveUserSkin(style, skin, false);
        ApplyUserSkin();
    });
}

// Works from the list already in memory and doesn't read the file again. The choice is stored as
// style 5 even for a skin that also belongs to a style button: "Basic" is saved as 5 with "Basic",
// while the "Standard" button is pressed.
void chooseSkin(const QString &name)
{
    RunHandler([name] {
        const SkinDefinition *skin = findSkin(name);
        if (!skin)
            return;
        applySkin(*skin, userPalette());
        buildStyleMenu();
        SaveUserSkin(5, name, true);
    });
}

// Choosing a palette turns the current look into a user's skin. Under style 0, for example, style
// 5 with "Office2019White" is saved and replaces the skin name stored before.
void choosePalette(const QString &name)
{
    RunHandler([name] {
        const SkinDefinition *skin = findSkin(skinState().applied);
        if (!skin)
            return;
        // Set before SaveUserSkin, which takes the palette for the stored text from this setting.
        coreSettings().SkinPaletteName = name;
        applySkin(*skin, name);
        SaveUserSkin(5, skin->name, true);
    });
}

} // namespace

QString GetSkinFilePath()
{
    return run().AppPath + QStringLiteral("AllSkins.skinres");
}

bool LoadSkinFile(const QString &Path, QList<SkinDefinition> &Skins)
{
    // Cleared first and filled only at the very end, so a failure at any point leaves the caller
    // with an empty list, never with part of a file.
    Skins.clear();
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // A missing key reads as an empty text or 0, so a file without a format or version is refused
    // here too.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("tarvane-skins")
        || root.value(QStringLiteral("version")).toInt() != 1)
        return false;
    QList<SkinDefinition> skins;
    for (const QJsonValue &v : root.value(QStringLiteral("skins")).toArray()) {
        const QJsonObject o = v.toObject();
        SkinDefinition skin;
        skin.name = o.value(QStringLiteral("name")).toString().trimmed();
        skin.style = o.value(QStringLiteral("style")).toString().trimmed();
        skin.styleSheet = o.value(QStringLiteral("styleSheet")).toString();
        for (const QJsonValue &pv : o.value(QStringLiteral("palettes")).toArray()) {
            const QJsonObject po = pv.toObject();
            SkinPalette p;
            p.name = po.value(QStringLiteral("name")).toString().trimmed();
            const QJsonObject colors = po.value(QStringLiteral("colors")).toObject();
            for (auto it = colors.begin(); it != colors.end(); ++it) {
                const auto role = std::find_if(std::begin(kRoles), std::end(kRoles),
                                               [&](const auto &r) { return it.key() == QLatin1String(r.role); });
                const QColor colour = QColor::fromString(it.value().toString());
                // One unknown role or unreadable colour refuses the whole file, not just its
                // palette. Roles the palette doesn't mention keep what a default QPalette gives
                // them.
                if (role == std::end(kRoles) || !colour.isValid())
                    return false;
                p.palette.setColor(role->value, colour);
            }
            if (p.name.isEmpty())
                return false;
            skin.palettes << p;
        }
        // Keeps the rule that a skin has at least one palette, on which paletteOf and swatchOf
        // rely when they take the first. The style isn't checked, since applySkin copes with an
        // unknown one.
        if (skin.name.isEmpty() || skin.palettes.isEmpty())
            return false;
        skins << skin;
    }
    if (skins.isEmpty())
        return false;
    Skins = skins;
    return true;
}

QString GetSkinNamePart(const QString &StoredSkin)
{
    const qsizetype bar = StoredSkin.indexOf(QLatin1Char('|'));
    return bar < 0 ? StoredSkin : StoredSkin.left(bar);
}

// Splits at the first bar: "Sharp|Blue" gives "Blue", and "A|B|C" gives "B|C". A text that ends in
// the bar gives an empty palette, not "Default".
QString GetSkinPalettePart(const QString &StoredSkin)
{
    const qsizetype bar = StoredSkin.indexOf(QLatin1Char('|'));
    return bar < 0 ? QStringLiteral("Default") : StoredSkin.mid(bar + 1);
}

QString SkinNameOfStyle(int Style, const QString &UserSkin)
{
    switch (Style) {
    case 0:
    case 1:
        return QStringLiteral("Office2019White");
    case 2:
        return QStringLiteral("Basic");
    case 3:
        return QStringLiteral("Native");
    case 4:
        return QStringLiteral("TheBezier");
    case 5:
        return UserSkin;
    default:
        return {};
    }
}

// Compares with case, unlike findSkin, so the name must be spelled as in the list.
bool IsDarkSkin(const QString &SkinName)
{
    return kDarkSkins.contains(SkinName);
}

bool IsDarkSkin()
{
    return IsDarkSkin(skinState().applied);
}

QString AppliedSkinName()
{
    return skinState().applied;
}

void ApplyUserSkin()
{
    ConfigureAccLinkTimer();
    // Has to come before the first skin is applied, or the skin's style would be taken for the
    // platform's.
    captureNativeLook();
    SkinState &s = skinState();
    // Without a usable skin file, the platform's own look whatever was
    // chosen; the choice stays stored.
    if (!LoadSkinFile(GetSkinFilePath(), s.skins)) {
        applyNativeLook();
        return;
    }
    const int style = run().SystemStyle;
    // Handled apart because this look isn't built from a skin of the file. The skins have been
    // read all the same, so the gallery can still offer them.
    if (style == 3) {
        applyNativeLook();
    } else if (style >= 0 && style <= 5) {
        // A skin the file lacks leaves the look as it was.
        if (const SkinDefinition *skin = findSkin(SkinNameOfStyle(style, coreSettings().SkinName)))
            applySkin(*skin, userPalette());
    }
    ShowStyleMenuChoice();
}

void ShowStyleMenuChoice()
{
    // The list is empty until a skin file has been read successfully, and the menu is then left as
    // it is.
    if (!frmMain() || skinState().skins.isEmpty())
        return;
    buildStyleMenu();
    const int style = run().SystemStyle;
    if (style == 5)
        CheckSkinMenuItem();
    else
        pressStyleButton(style);
}

void SaveUserSkin(int Style, const QString &SkinName, bool SetButtons)
{
    RunState &r = run();
    // The run's own state is updated whether or not a database is connected; only the USERMASTER
    // row depends on the connection.
    r.SystemStyle = Style;
    coreSettings().SkinName = SkinName;
    const QString palette = coreSettings().SkinPaletteName;
    // Skin "Sharp" with palette "Blue" is stored as "Sharp|Blue", which GetSkinNamePart and
    // GetSkinPalettePart take apart again; with a blank palette it is just "Sharp".
    const QString stored = palette.trimmed().isEmpty() ? SkinName : SkinName + QLatin1Char('|') + palette;
    if (TdmModule *dm = dmModule(); dm && dm->IBDatabase && dm->IBDatabase->isConnected())
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
            db::execSql(*dm->IBDatabase,
                        QStringLiteral("update USERMASTER set SYSTEMSTYLE=:SYSTEMSTYLE, SKINNAME=:SKINNAME "
                                       "where USERNAME=:UN"),
                        {{QStringLiteral("SYSTEMSTYLE"), Style},
                         {QStringLiteral("SKINNAME"), stored},
                         {QStringLiteral("UN"), r.CurrentUserName}},
                        &t);
        });
    if (!SetButtons)
        return;
    // The style buttons follow the skin; any other skin presses its own
    // entry, which releases them all.
    static const QHash<QString, int> kButtonOfSkin = {{QStringLiteral("Office2019White"), 0},
                                                      {QStringLiteral("Basic"), 2},
                                                      {QStringLiteral("Native"), 3},
                                                      {QStringLiteral("TheBezier"), 4}};
    // Styles 0 and 1 show the same skin, so the name alone can't tell them apart and
    // "Office2019White" presses "Flat".
    if (kButtonOfSkin.contains(SkinName))
        pressStyleButton(kButtonOfSkin.value(SkinName));
    else if (QAction *entry = menuAction(QStringLiteral("mnuSkin_") + SkinName))
        entry->setChecked(true);
}

void CheckSkinMenuItem()
{
    if (run().SystemStyle != 5 || !frmMain())
        return;
    if (QAction *entry = menuAction(QStringLiteral("mnuSkin_") + coreSettings().SkinName))
        entry->setChecked(true);
}

QMenu *StyleMenu()
{
    TfrmMain *main = frmMain();
    if (!main || !main->mnuSystemStyle)
        return nullptr;
    // Made once and owned by the main window. Later calls return the same menu, which is why
    // buildStyleMenu refills it instead of replacing it.
    if (!main->mnuSystemStyle->menu()) {
        auto *menu = new QMenu(QStringLiteral("Style"), main);
        menu->setObjectName(QStringLiteral("mnuSystemStyleMenu"));
        main->mnuSystemStyle->setMenu(menu);
        // A click opens the menu: the bar's button would otherwise wait
        // for the mouse to be held down on it.
        if (auto *button = qobject_cast<QToolButton *>(main->InfoBar->widgetForAction(main->mnuSystemStyle)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    return main->mnuSystemStyle->menu();
}

QIcon ColorMixerIcon()
{
    // "COLORMIXER_32X32": three overlapping discs of the primary colours.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying darkens the discs where they overlap, as inks do: (0, 200, 255) over (255, 0,
    // 200) gives (0, 0, 200). On the transparent ground each disc keeps its own colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const struct {
        QColor colour;
        QPointF centre;
    } discs[] = {{QColor(0, 200, 255), {11, 12}}, {QColor(255, 0, 200), {21, 12}}, {QColor(255, 230, 0), {16, 21}}};
    for (const auto &d : discs) {
        painter.setBrush(d.colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(d.centre, 9, 9);
    }
    return QIcon(pixmap);
}

} // namespace core
