#pragma once
// The click handlers the main data module lends to every screen: the
// related-script entries of the links menu, the order-script buttons, the
// buttons of the Related toolbar (which mirror the links menu) and of the
// screen filter bar. Plain routines: any screen connects its entries to
// them.

#include <QString>
#include <QVariantList>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace ui {
class TActionList;
}

namespace common {

// A related script: runs the stored script named by the entry's hint,
// logged as "Related Script" while screen logging is on.
void RelatedScriptClickEvent(QAction *Item);
// An order-script button: the screen's pending lines are posted first, then
// the script named by the button's caption runs.
void OrderScriptClick(QAction *Button);
// A button of the screen's "RelatedBar": "Customise" lets the user choose
// and order the buttons (kept per user in RELATEDBARS); any other clicks the
// links-menu entry of the same caption.
void RelatedClickEvent(QAction *Button);
// A button of the screen's "ScreenFilterBar": "All" lifts every filter of
// the bar, any other applies its own condition (the button's "description")
// instead; the list reopens with its column captions kept.
void FilterClickEvent(QAction *Button);

// The first entry of a toolbar with exactly that caption, or null.
QAction *FindBarLinkByCaption(QToolBar *Bar, const QString &Caption);
QAction *FindBarItemLinkByCaption(QToolBar *Bar, const QString &Caption);
bool BarHasCaption(QToolBar *Bar, const QString &Caption);
// The command behind a links-menu entry: the entry when it is a command,
// else the one its name stands for ("mnuItemPricing": acItemPricing), the
// main data module's before the form's own "MasterActions"; null when none.
const QAction *MenuItemAction(const QAction *MenuItem, const QWidget *Form = nullptr);
// Whether a links-menu entry shows: never "Item Traceability", else while
// the entry and its command (when it has one) are visible.
bool IsMenuItemShown(const QAction *MenuItem, const QWidget *Form = nullptr);

// Each entry of the screen's links menu (and of its sub-menus) that stands
// for a command shows while that command does: an entry of a command the
// user is not granted is hidden, as every control bound to it.
void BindLinksToCommands(QWidget *Form);
// Puts the screen's "RelatedBar" above its list: one button per shown
// entry of the links menu ("pmnuLinks", or "mnuGoto" on inquiry screens),
// each clicking the entry of its caption through RelatedClickEvent, in the
// user's stored choice and order. Nothing while the company has switched
// the bar off, or when the screen has no such menu.
void BuildRelatedToolbar(QWidget *Form);
// A links-menu entry that the screen shows only at times (on one page, by
// a rule): the entry and its button on the "RelatedBar" show or hide
// together; a button the user's layout leaves out stays hidden.
void ShowRelatedEntry(QWidget *Form, QAction *Entry, bool Shown);
// The stored layout on a bar: buttons not listed (but "Customise") hide,
// the listed ones move to their line's place.
void ApplyRelatedToolbarInfo(QToolBar *Bar, const QString &Info);
// A new toolbar in a strip of its own (named DockName) at the top of the
// form's child Container (the form itself when it has none), below any
// strip already there.
QToolBar *DockScreenBar(QWidget *Form, const QString &Container, const QString &DockName);
// Takes the named bar (and its strip) off the form.
void RemoveScreenBar(QWidget *Form, const QString &BarName);
// Single "&" accelerator marks removed, "&&" kept as "&".
QString StripCaptionAmpersands(const QString &Caption);
// A caption ending in "|" loses its last two characters.
QString StripPipeSuffix(const QString &Caption);
// The key under which a screen's Related toolbar layout is kept: the form
// name, + its caption on inquiry and edit-form screens.
QString RelatedToolbarKey(const QWidget *Form);
// The current user's stored layout of a Related toolbar ("" when none).
QString LoadRelatedToolbarInfo(const QString &ToolbarKey);
// Stores the layout for the current user, committed at once.
void SaveRelatedToolbarInfo(const QString &ToolbarKey, const QString &Info);

// For a screen that lays its own strip out: the "Related" drop-down over
// the screen's links menu ("btnRelated").
QToolButton *MakeRelatedButton(QWidget *Parent, QMenu *LinksMenu);
// The "Reports" button ("btnReports") and its drop-down menu (named
// MenuName, owned by Screen): the main data module's ReportsAction fills it
// for the screen's current record and drops it down.
QPushButton *MakeReportsButton(QWidget *Parent, QWidget *Screen, const QString &ReportsAction, const QString &MenuName,
                               QMenu *&Menu);
// A Related entry of such a screen: its own command Action (opening
// Routine with the arguments made when it runs) and the entry of the links
// menu that runs it, once Ready (pending edits stored, a record current)
// says so.
void AddRelatedLink(QWidget *Screen, ui::TActionList *Actions, QMenu *LinksMenu, const QString &Action,
                    const QString &Caption, const QString &Routine, const std::function<QVariantList()> &Arguments,
                    const std::function<bool()> &Ready);

} // namespace common
