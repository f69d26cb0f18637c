#pragma once
// The sale screen's touch pad: the station's layout file (POSSTATIONIDS.
// TOUCHPADFILENAME, handed over at sign-in) drawn in a panel on the right
// of the lines, in place of the side buttons, so that a sale can be rung
// without a keyboard. The layout format and what a press does with a
// control's pairs are the order screens' (docs/touchpad-layout.md), with
// the till's own rules:
// - the control's id is kept for scripts as WORKFLOWCLICKEDID (a whole
//   number; -1 for an id that is none) and as LASTTOUCHEDSHAPEID;
// - "INSERTLINE": the lines grid takes the focus and Add runs as F5 does
//   (with its refusal for a payment-only operator) unless a line is being
//   inserted; a LINECODE pair is resolved and applied at once, as a code
//   typed into the code cell is (the line priced, its quantity set), so a
//   pair after it (ORDERQTY) sticks and one before it is overwritten; a
//   code that matches nothing stops the press with the code cell's own
//   message, so no line of an unknown code is saved;
// - after the pairs the quantity cell has the focus, and "...ANDSAVE" saves
//   the line as the screen's save does;
// - the panel is the layout's width + 10 pixels.

#include "documents/touchpadactions.h"
#include "platform/ui/touchpad.h"

#include <QPointer>
#include <QString>

namespace pos {

class TfrmPOS;

// The panel's width beyond the layout's own.
inline constexpr int kPosTouchPadMargin = 10;

// WORKFLOWCLICKEDID for a control's id: the id as a whole number, else -1.
int WorkflowClickedIdOf(const QString &Id);

// A press of Control on the lines Target reaches: the id kept for scripts,
// then the pairs as documents::RunTouchPadControl runs them with Target's
// hooks. False when the press stopped (the user has been told).
bool RunPosTouchPadControl(const documents::TouchPadLines &Target, const ui::TouchPadControl &Control);

// The pad panel of the sale screen; hidden until LoadTouchPad shows it.
// It takes no keyboard focus: the operator keeps typing or scanning where
// they were.
class TPosTouchPad : public ui::TTouchPad {
    Q_OBJECT
public:
    TPosTouchPad(TfrmPOS *Screen, QWidget *Parent);
    // The sale screen's lines with the till's hooks.
    documents::TouchPadLines lines() const;

private:
    void press(const ui::TouchPadControl &Control);
    QPointer<TfrmPOS> m_screen;
};

// The screen's TouchPadFile ({AppPath} and environment references
// expanded) in its pad: shown when the file exists and reads, hidden when
// there is none, hidden after the unreadable-layout message when it cannot
// be read; the side buttons shown exactly when the pad is not. True when
// the pad shows.
bool LoadTouchPad(TfrmPOS &Screen);

} // namespace pos
