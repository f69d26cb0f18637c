#pragma once
// The virtual-key constants a general script sees (VK_ESCAPE 27 ...), and
// the keystroke map through which a text is typed as key presses.

#include <QStringList>

namespace script {
class Registry;
}

namespace scripting {

// Registers the 102 VK_ constants in their order on the engine and appends
// the keystroke map's entries (";=186", ":=SHIFT_186" ...) to KeyList.
void RegisterKeyConstants(script::Registry &Engine, QStringList &KeyList);

} // namespace scripting
