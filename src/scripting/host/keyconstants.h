#pragma once
// The virtual-key constants a general script sees (VK_ESCAPE 27 ...), and
// the keystroke map through which a text is typed as key presses.

#include "platform/net/scriptrequest.h"

#include <QStringList>

namespace script {
class Registry;
}

namespace scripting {

// Registers the 102 VK_ constants in their order on the engine and appends
// the keystroke map's entries (";=186", ":=SHIFT_186" ...) to KeyList.
void DeclareKeyConstants(script::Registry &Engine, QStringList &KeyList);

// The TLS method a secure request function is given by name, in any case:
// an empty name is TLS 1.2, and a name outside the table negotiates as
// "sslvSSLv23" does.
net::TlsMethod GetTlsMethodByName(const QString &Name);

} // namespace scripting
