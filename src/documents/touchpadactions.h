#pragma once
// What the touch pad of an order screen does with the lines: the layout of
// the user's file for the screen beside the lines grid, and a click on one
// of its controls run over the screen's lines dataset. The same for the
// sales, job, purchase and assembly order screens; the pad itself
// (ui::TTouchPad) knows nothing of orders.
//
// A control's data pairs:
// - "Script": the stored user script of that name runs, the screen the
//   active one; no line is added, only "UPDATELINE" below is still done;
// - "Action" holding "INSERTLINE" (any letter case): a line is added as the
//   screen's Add does, unless one is being inserted; every other pair that
//   names a field of the lines (any letter case) sets that field, through
//   the field so that its handlers run; "INSERTLINEANDSAVE" posts the line;
// - then "Action" holding "UPDATELINE": the current line is edited the same
//   way, and posted on "UPDATELINEANDSAVE".
// A pair that names no field is passed over, and so is one naming a field
// the user never types on a line: a key, a link to the header or another
// row, an audit column, or a figure the database keeps (issued, received,
// invoiced, actual, extended and total columns). A value is read as the field's
// type without regard to the user's locale ("2.5", "2025-03-05"); one the
// field cannot take is refused with the field's message and nothing is
// posted (the line stays as it was typed).

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace db {
class DataSet;
class Field;
}

namespace ui {
class TTouchPad;
struct TouchPadControl;
}

namespace documents {

class TDocumentScreen;

// Whether a touch pad may set the lines field of that name (see above).
bool TouchPadMaySetField(const QString &Name);

// "The touch pad layout " + File + " cannot be read: " + Reason.
QString TouchPadUnreadableMessage(const QString &File, const QString &Reason);

// The panel's width for a layout Width units wide: when wider than 1,000
// units, Width / 1,000 (scaled to the screen) + Margin pixels (30 beside an
// order screen's lines); otherwise 0 (the panel keeps its width).
int TouchPadPanelWidth(double Width, double UnitScale, int Margin = 30);

// The layout File in Pad: shown, sized by the width rule with Margin, when
// the file exists and reads; hidden when there is no file (or no name), and
// hidden after the unreadable-layout message when it cannot be read. True
// when shown.
bool LoadTouchPadFile(ui::TTouchPad &Pad, const QString &File, int Margin = 30);

// The order screen's layout (GetTouchpadFileName) loaded as above.
bool LoadOrderTouchPad(ui::TTouchPad &Pad, const QString &OrderScreen);

// How a click reaches the screen's lines. The hooks left empty do nothing
// (or, for SaveLine, post the line with the deadlock retry).
struct TouchPadLines {
    QWidget *Screen = nullptr;
    db::DataSet *Lines = nullptr;
    // Adds a line as the screen's Add does; true when a line is then being
    // inserted.
    std::function<bool()> AddLine;
    // Before a line is added or changed: the screen's lines take the focus.
    std::function<void()> FocusLines;
    // After each value set on a line being inserted, with its field; false
    // stops the click there (the user has been told why).
    std::function<bool(db::Field &)> InsertedValueSet;
    // After the values of either kind of click.
    std::function<void()> FocusQuantity;
    // Saves the line for "...ANDSAVE"; true when it was saved.
    std::function<bool()> SaveLine;
};

// A click on Control, as the header tells; the control's id is first kept
// as the last touched one for scripts (core::LastTouchedShapeID()); false
// when a value was refused or the line could not be added, edited or
// posted (the user has been told).
bool RunTouchPadControl(const TouchPadLines &Target, const ui::TouchPadControl &Control);

// The touch pad of a document screen: the pad beside the grid of its Lines
// page, hidden until Load finds the user's layout for OrderScreen ("Jobs",
// "Assembly", ...), and its clicks run on the screen's lines while the
// Lines page shows. AddLine adds a line as the screen's Add does; true when
// a line is then being inserted.
class TOrderTouchPad : public QObject {
    Q_OBJECT
public:
    TOrderTouchPad(TDocumentScreen *Screen, QString OrderScreen, std::function<bool()> AddLine);
    // The layout loaded (at each show of the screen); true when shown.
    bool Load();
    void Click(const ui::TouchPadControl &Control);
    ui::TTouchPad *pad() const { return m_pad; }

private:
    QPointer<TDocumentScreen> m_screen;
    QString m_orderScreen;
    std::function<bool()> m_addLine;
    ui::TTouchPad *m_pad = nullptr;
};

// A hidden pad put beside the Lines page's grid (within its "gbLines" frame
// when there is one); null when the screen has no lines grid.
ui::TTouchPad *PlaceTouchPadBesideLines(TDocumentScreen &Screen);

} // namespace documents
