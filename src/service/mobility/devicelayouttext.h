#pragma once
// The home-screen layout of an employee's mobile device as text, and the
// arithmetic of its places: ten buttons on two columns and five rows.
//
// Places are numbered 1 to 10 row by row (1 and 2 the first row, 9 and 10
// the last). The layout text is one entry per button joined by "|":
// "position=column,row,state,tag", state 1 for a button shown and 0 for
// one that is not. Buttons in the last row are never shown by the dialog.
//
// The tile control that shows the buttons fills a column of five rows
// before the next one, so a button's index in its group and its place are
// two numberings of the same cell.

#include <QList>
#include <QMap>
#include <QString>

namespace service {

inline constexpr int kDeviceColumns = 2;
inline constexpr int kDeviceRows = 5;
inline constexpr int kDeviceButtons = kDeviceColumns * kDeviceRows;

// The tags in the order the text lists them: 1, 2, 3, 4, 7, 5, 6, 8, 9, 10.
const QList<int> &DeviceTileTextOrder();
// The button's name for a tag ("Update" … "Guides"); empty for no button.
QString DeviceButtonName(int Tag);

// The position of a cell (column 1 or 2, row 1 to 5); 0 outside the grid.
int CellToPosition(int Column, int Row);
// The cell of a position 1 to 10; false (cell untouched) for any other.
bool PositionToCell(int Position, int &Column, int &Row);
// The same cell as the index in the tile group and back (-1 / 0 outside).
int PositionToGroupIndex(int Position);
int GroupIndexToPosition(int Index);
// A button in the last row is never switched on.
bool PositionMayBeShown(int Position);

struct DeviceLayout {
    // The tags in the tile group's order.
    QList<int> order;
    // Shown or not, by tag.
    QMap<int, bool> shown;

    int positionOf(int Tag) const { return GroupIndexToPosition(int(order.indexOf(Tag))); }
    // Puts the button in that position (the others close up behind it).
    void moveTo(int Tag, int Position);
};

// Every button in the position of its tag, all shown.
DeviceLayout DesignDeviceLayout();

// Applies a stored text: blank shows every button where it stands;
// otherwise each readable entry sets its button's state and, when its cell
// lies on the grid, moves it there. An entry of three parts names its
// button by the number before "="; entries that name no button or whose
// numbers cannot be read are passed over.
void ApplyLayoutText(const QString &Text, DeviceLayout &Layout);
// The text of the layout, in the fixed order of the buttons.
QString BuildLayoutText(const DeviceLayout &Layout);

// A click: a button in positions 1 to 8 is switched over, one in the last
// row switched off.
void ClickDeviceButton(DeviceLayout &Layout, int Tag);
// After a drag: the buttons take back the states remembered when it began,
// those now in the last row switched off.
void RestoreTileStates(DeviceLayout &Layout, const QMap<int, bool> &Remembered);

} // namespace service
