#pragma once
// Key strokes sent by scripts. A stroke is a virtual key (the numbering the
// scripts use: 0x0D Enter, 0x74 F5, 0x41 "A" …) with modifier keys; it is
// delivered as key events posted to the widget that has the keyboard focus
// in this program. It reaches this program's own windows only: nothing is
// sent to the desktop or to another program.

#include <Qt>

namespace core {

// The bits of a stroke's ShiftState.
inline constexpr int kShiftStateShift = 1;
inline constexpr int kShiftStateAlt = 2;
inline constexpr int kShiftStateCtrl = 4;

// The virtual keys of the modifiers.
inline constexpr int kVirtualKeyShift = 0x10;
inline constexpr int kVirtualKeyControl = 0x11;
inline constexpr int kVirtualKeyMenu = 0x12;

// The Qt key of a virtual key; Qt::Key_unknown for one the table lacks.
// Keypad keys set Keypad.
Qt::Key QtKeyOfVirtualKey(int VirtualKey, bool &Keypad);

// Presses the modifiers whose bits are set in ShiftState in the order
// Ctrl, Shift, Alt; presses and releases VirtualKey; releases the
// modifiers Alt, Shift, Ctrl. Extended marks the extended form of a key:
// with Enter it is the keypad's Enter (Qt has no other use for the mark).
// The events are posted to the focused widget (else the active window);
// nothing is sent when the application has neither, or when the table has
// no Qt key for VirtualKey. False when nothing was sent.
bool SendKeyStroke(int VirtualKey, int ShiftState, bool Extended);

} // namespace core
