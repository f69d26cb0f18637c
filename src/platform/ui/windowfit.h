#pragma once
// Windows that fit the screen they open on. A laptop's screen (1366 x 768,
// less a panel) is the smallest a screen or dialog must fit: a stored or
// designed size larger than the screen's work area is made smaller, and a
// window is moved so that its frame lies inside that area.

class QAbstractButton;
class QWidget;

namespace ui {

// The window (with the frame the window system adds, estimated before it
// is first shown) inside its screen's work area: made no larger than the
// area and moved into it. A maximised or full-screen window is left alone.
void keepOnScreen(QWidget *window);
// Only the size part of keepOnScreen: the window is made no larger than
// the work area (less its frame); where it is stays as it is.
void fitSizeToScreen(QWidget *window);

// The width a dialog needs for its window caption (and the title bar's
// buttons beside it), never less than minimumWidth; the dialog's minimum
// width becomes that.
int fitToCaption(QWidget *dialog, int minimumWidth = 0);

// The width a push button needs to show its caption whole: the text with
// its bevel's margin on either side and the frame, never less than the
// style's own hint.
int widthForCaption(QAbstractButton *button);

} // namespace ui
