#pragma once
// Rows dragged from the drag-and-drop items list onto a grid of lines (an
// order's lines, a kitset's components, a list's lines): each dropped row
// becomes a new line carrying the row's item code.
//
// The list the rows come from is a grid view tagged 1004 (kDragListViewTag)
// holding the items' ITEMCODE; the drag-and-drop items window hands its view
// out through DragListSource. A target grid accepts such drops through
// AcceptDragListDrops; its handler then calls DropDragListRows.

#include <QString>
#include <functional>

class QMimeData;
class QObject;

namespace ui {
class TGridDBTableView;
}

namespace common {

inline constexpr int kDragListViewTag = 1004;

// What the drag-and-drop items window shows rows in.
class DragListSource {
public:
    virtual ~DragListSource() = default;
    virtual ui::TGridDBTableView *dragListView() const = 0;
};

// The list view of a drag source (the view itself, or the view of a
// DragListSource); null for anything else, and for no source.
ui::TGridDBTableView *DragListViewOf(QObject *Source);

// True when Source is the drag-and-drop items list; false with no source.
bool IsDragListSource(QObject *Sender, QObject *Source);

// Appends to the target view's dataset one line per selected row of the
// source list: pending changes of the target are saved first; each new line
// takes the row's item code (its superseding item, through the item
// host, where the company supersedes items) in TargetField ("LINECODE" when blank) and the values
// of Defaults (lines "FIELD=value"), set before the code when DefaultsFirst,
// and is saved. Nothing happens for a source that is not the list or that
// has no item code column. Returns the lines added.
int DropDragListRows(ui::TGridDBTableView *Sender, QObject *Source, const QString &TargetField,
                     const QString &Defaults, bool DefaultsFirst);

// The same from a drop handler's arguments: Sender is the target grid's
// inner control; X and Y, the drop's position, are not used.
void DropDragListRows(QObject *Sender, QObject *Source, int X, int Y, const QString &TargetField,
                      const QString &Defaults, bool DefaultsFirst);

// The target view accepts rows dragged from the list; Dropped runs with the
// drag's source.
void AcceptDragListDrops(ui::TGridDBTableView *Target, std::function<void(QObject *Source)> Dropped);

// Starts a drag from a list once the mouse moved far enough with the left
// button down: Data gives what the drag carries (null: no drag). The drop
// does the work where it lands.
void StartDragsFrom(ui::TGridDBTableView *View, std::function<QMimeData *()> Data);

} // namespace common
