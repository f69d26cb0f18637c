/*
 * Turns a virtual key number and a set of modifier bits into Qt key events for a widget of this
 * program. The number is translated by arithmetic where the keys run in sequence and by a table
 * elsewhere; then the target widget is found, and only after both succeed are events queued. The
 * text an event carries is worked out from a US layout, whatever keyboard is attached. Posting
 * does not wait: the widget handles the events when the event loop next delivers them.
 */
#include "core/keystrokes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <iterator>

namespace core {

namespace {

constexpr int kVirtualKeyReturn = 0x0D;

// One row of the lookup table. Qt gives most number pad keys the same key code as their twins on
// the main keyboard, so keypad has to be kept beside the key.
struct KeyEntry {
    int virtualKey;
    Qt::Key key;
    bool keypad;
};

// The virtual keys that have no run of their own below.
constexpr KeyEntry kKeys[] = {
    {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},      {0x0C, Qt::Key_Clear, false},
    {0x0D, Qt::Key_Return, false},    {0x10, Qt::Key_Shift, false},    {0x11, Qt::Key_Control, false},
    {0x12, Qt::Key_Alt, false},       {0x13, Qt::Key_Pause, false},    {0x14, Qt::Key_CapsLock, false},
    {0x1B, Qt::Key_Escape, false},    {0x20, Qt::Key_Space, false},    {0x21, Qt::Key_PageUp, false},
    {0x22, Qt::Key_PageDown, false},  {0x23, Qt::Key_End, false},      {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},      {0x26, Qt::Key_Up, false},       {0x27, Qt::Key_Right, false},
    {0x28, Qt::Key_Down, false},      {0x29, Qt::Key_Select, false},   {0x2A, Qt::Key_Print, false},
    {0x2B, Qt::Key_Execute, false},   {0x2C, Qt::Key_Print, false},    {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},    {0x2F, Qt::Key_Help, false},     {0x5B, Qt::Key_Meta, false},
    {0x5C, Qt::Key_Meta, false},      {0x5D, Qt::Key_Menu, false},     {0x5F, Qt::Key_Sleep, false},
    {0x6A, Qt::Key_Asterisk, true},   {0x6B, Qt::Key_Plus, true},      {0x6C, Qt::Key_Comma, true},
    {0x6D, Qt::Key_Minus, true},      {0x6E, Qt::Key_Period, true},    {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},   {0x91, Qt::Key_ScrollLock, false}, {0xA0, Qt::Key_Shift, false},
    {0xA1, Qt::Key_Shift, false},     {0xA2, Qt::Key_Control, false},  {0xA3, Qt::Key_Control, false},
    {0xA4, Qt::Key_Alt, false},       {0xA5, Qt::Key_Alt, false},      {0xBA, Qt::Key_Semicolon, false},
    {0xBB, Qt::Key_Equal, false},     {0xBC, Qt::Key_Comma, false},    {0xBD, Qt::Key_Minus, false},
    {0xBE, Qt::Key_Period, false},    {0xBF, Qt::Key_Slash, false},    {0xC0, Qt::Key_QuoteLeft, false},
    {0xDB, Qt::Key_BracketLeft, false}, {0xDC, Qt::Key_Backslash, false}, {0xDD, Qt::Key_BracketRight, false},
    {0xDE, Qt::Key_Apostrophe, false},
};

// The widget that receives the stroke, or null. The cast fails when there is no application object
// or when it is not a QApplication, and then there are no widgets to ask for.
QWidget *strokeTarget()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// What a printable key types on a US keyboard: letters follow Shift, so
// do the digits and the punctuation keys ("1" and "!", "=" and "+").
QString typedText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Strokes with Ctrl or Alt carry no text, so Ctrl+A does not also type an "a".
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    const bool shift = modifiers & Qt::ShiftModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt's letter keys run in sequence: Key_C lies two past Key_A and gives "c", or "C" with
        // Shift.
        const QChar c(QLatin1Char(char('a' + (key - Qt::Key_A))));
        return shift ? QString(c.toUpper()) : QString(c);
    }
    // Qt's digit keys have the character codes of the digits, so Key_2 casts straight to "2"; with
    // Shift its offset 2 picks "@" from the string. The string must therefore stay in the order 0
    // to 9.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QLatin1Char(shift ? ")!@#$%^&*("[key - Qt::Key_0] : char(key)));
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    struct Punctuation {
        Qt::Key key;
        char plain, shifted;
    };
    static constexpr Punctuation kPunctuation[] = {
        {Qt::Key_Semicolon, ';', ':'},  {Qt::Key_Equal, '=', '+'},        {Qt::Key_Comma, ',', '<'},
        {Qt::Key_Minus, '-', '_'},      {Qt::Key_Period, '.', '>'},       {Qt::Key_Slash, '/', '?'},
        {Qt::Key_QuoteLeft, '`', '~'},  {Qt::Key_BracketLeft, '[', '{'},  {Qt::Key_Backslash, '\\', '|'},
        {Qt::Key_BracketRight, ']', '}'}, {Qt::Key_Apostrophe, '\'', '"'},
    };
    for (const Punctuation &p : kPunctuation)
        if (p.key == key)
            return QString(QLatin1Char(shift ? p.shifted : p.plain));
    return QString();
}

} // namespace

Qt::Key QtKeyOfVirtualKey(int VirtualKey, bool &Keypad)
{
    // Cleared first, so the caller gets a defined value on each path, the unknown key included.
    Keypad = false;
    if (VirtualKey >= 0x30 && VirtualKey <= 0x39)
        return Qt::Key(Qt::Key_0 + (VirtualKey - 0x30));
    if (VirtualKey >= 0x41 && VirtualKey <= 0x5A)
        return Qt::Key(Qt::Key_A + (VirtualKey - 0x41));
    // Number pad digits give the same Qt keys as the main row and differ only in Keypad: 0x65 is
    // Key_5 with Keypad set, 0x35 is Key_5 without it.
    if (VirtualKey >= 0x60 && VirtualKey <= 0x69) {
        Keypad = true;
        return Qt::Key(Qt::Key_0 + (VirtualKey - 0x60));
    }
    // These are the 24 function keys, F1 to F24: 0x74 lies 4 past 0x70 and gives F5.
    if (VirtualKey >= 0x70 && VirtualKey <= 0x87)
        return Qt::Key(Qt::Key_F1 + (VirtualKey - 0x70));
    for (const KeyEntry &e : kKeys)
        if (e.virtualKey == VirtualKey) {
            Keypad = e.keypad;
            return e.key;
        }
    return Qt::Key_unknown;
}

bool SendKeyStroke(int VirtualKey, int ShiftState, bool Extended)
{
    bool keypad = false;
    Qt::Key key = QtKeyOfVirtualKey(VirtualKey, keypad);
    // This test and the one for the target come before the first post, so a false answer means
    // that not even a modifier press was queued.
    if (key == Qt::Key_unknown)
        return false;
    if (Extended && VirtualKey == kVirtualKeyReturn) {
        key = Qt::Key_Enter;
        keypad = true;
    }
    QWidget *target = strokeTarget();
    if (!target)
        return false;

    // Ties a bit of ShiftState to the virtual key, Qt key and modifier flag used in the events for
    // that modifier.
    struct Modifier {
        int bit;
        int virtualKey;
        Qt::Key key;
        Qt::KeyboardModifier flag;
    };
    static constexpr Modifier kPressOrder[] = {
        {kShiftStateCtrl, kVirtualKeyControl, Qt::Key_Control, Qt::ControlModifier},
        {kShiftStateShift, kVirtualKeyShift, Qt::Key_Shift, Qt::ShiftModifier},
        {kShiftStateAlt, kVirtualKeyMenu, Qt::Key_Alt, Qt::AltModifier},
    };

    // Each event carries the modifiers held once it has happened, as the
    // keyboard reports them.
    Qt::KeyboardModifiers held;
    // postEvent takes ownership of the event, so it must be made with new and is not deleted here.
    // Events of equal priority for one receiver are delivered in the order posted, which the press
    // and release sequence relies on. The two zeros are the native scan code and the native
    // modifiers, which a made-up stroke does not have.
    const auto post = [target](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers, int virtualKey,
                               const QString &text) {
        QCoreApplication::postEvent(target, new QKeyEvent(type, k, modifiers, 0, quint32(virtualKey), 0, text));
    };
    // With ShiftState 5 (Shift and Ctrl) the presses carry Ctrl and then Ctrl+Shift; after the key
    // itself, the releases carry Ctrl and then nothing.
    for (const Modifier &m : kPressOrder)
        if (ShiftState & m.bit) {
            held |= m.flag;
            post(QEvent::KeyPress, m.key, held, m.virtualKey, QString());
        }
    // The keypad flag goes on the key's own events and stays out of held, so the modifier releases
    // below do not carry it.
    const Qt::KeyboardModifiers withKey = keypad ? held | Qt::KeypadModifier : held;
    const QString text = typedText(key, held);
    post(QEvent::KeyPress, key, withKey, VirtualKey, text);
    post(QEvent::KeyRelease, key, withKey, VirtualKey, text);
    // Walks the same table backwards, so the modifier pressed last is released first. The flag is
    // cleared before the post because a release reports the state after it.
    for (auto it = std::crbegin(kPressOrder); it != std::crend(kPressOrder); ++it)
        if (ShiftState & it->bit) {
            held &= ~it->flag;
            post(QEvent::KeyRelease, it->key, held, it->virtualKey, QString());
        }
    return true;
}

} // namespace core
