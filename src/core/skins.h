#pragma once
// Styles and skins of the user interface. Every user chooses a style
// (USERMASTER.SYSTEMSTYLE: 0 Flat, 1 UltraFlat, 2 Standard, 3 Native
// Windows, 4 Enhanced, 5 Skin) and, for style 5, a skin with a palette
// (SKINNAME: the skin, or the skin, "|" and the palette). Styles 0 to 2
// and 4 are skins too ("Office2019White", "Basic", "TheBezier"); style 3 is
// the platform's own look. The skins come from the skin file
// "AllSkins.skinres" of the program folder (docs/skin-file.md).

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

class QIcon;
class QMenu;

namespace core {

struct SkinPalette {
    QString name;
    QPalette palette;
};

struct SkinDefinition {
    QString name;
    QString style; // a Qt style name
    QList<SkinPalette> palettes;
    QString styleSheet;
};

// The program folder's "AllSkins.skinres".
QString GetSkinFilePath();
// The skins of a skin file; false (and none) when it is missing, not of
// this format and version, or damaged.
bool LoadSkinFile(const QString &Path, QList<SkinDefinition> &Skins);

// The text before the "|" (all of it without one), and the text after it
// ("Default" without one).
QString GetSkinNamePart(const QString &StoredSkin);
QString GetSkinPalettePart(const QString &StoredSkin);

// The skin a style shows ("Native" for 3, the user's for 5; blank for a
// style that is none of these).
QString SkinNameOfStyle(int Style, const QString &UserSkin);
// The dark skins ("Sharp", "Office2010Black", "Black", "Blue", "DarkSide"),
// which screens that choose text colours ask about.
bool IsDarkSkin(const QString &SkinName);
// Whether the skin applied now is a dark one.
bool IsDarkSkin();

// Applies the current user's style and skin to the application, after
// configuring the accounting-link timer: without a usable skin file the
// platform's own look (and nothing else changes); a skin the file lacks
// leaves the look as it was. With the main window, its "Style" menu is
// built again and the style's button pressed.
void ApplyUserSkin();
// With the main window and a skin file read: the "Style" menu built again
// and the current choice pressed in it. A main window made after the skin
// was applied (an automatic log-in applies it while connecting) calls it.
void ShowStyleMenuChoice();
// Stores the choice with the user (SYSTEMSTYLE, and SKINNAME as the skin
// and "|" and the palette when the user has one); with SetButtons the style
// buttons follow the skin.
void SaveUserSkin(int Style, const QString &SkinName, bool SetButtons);
// For style 5 with the main window: presses the entry "mnuSkin_" + skin.
void CheckSkinMenuItem();
// The skin applied now ("Native" for the platform's own look; blank before
// any was applied).
QString AppliedSkinName();

// The "Style" menu of the main window's mnuSystemStyle, made when first
// asked for.
QMenu *StyleMenu();
// The "COLORMIXER_32X32" picture of the "Color Palette" sub-menu.
QIcon ColorMixerIcon();

} // namespace core
