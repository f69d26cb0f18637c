#pragma once
// The functions and objects a custom data screen's script sees: the
// screen's own, then its copies of the general library, each the general
// function run with the screen's context.

#include <QStringList>

namespace customscreens {

class TfrmDataCollection;

// Registers the 165 functions and the objects TarvaneDB and ScriptTable on
// the screen's engine.
void AssignDataScreenScriptMethods(TfrmDataCollection &Screen);

// The names registered, in their order (the screen's own first).
const QStringList &dataScreenFunctionNames();
// The declaration the screen's scripts see for that name; empty when the
// screen has no such function.
QString dataScreenDeclaration(const QString &Name);

} // namespace customscreens
