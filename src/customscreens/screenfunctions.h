#pragma once
// The functions and objects a custom data screen's script sees: the
// screen's own, then its copies of the general library, each the general
// function run with the screen's context.

#include <QStringList>

namespace script {
struct FunctionInfo;
}

namespace customscreens {

class EditViewScriptHost;
class TfrmDataCollection;

// Registers the 165 functions and the objects TarvaneDB and ScriptTable on
// the screen's engine.
void AssignDataScreenScriptMethods(TfrmDataCollection &Screen);

// The names registered, in their order (the screen's own first).
const QStringList &dataScreenFunctionNames();
// The declaration the screen's scripts see for that name; empty when the
// screen has no such function.
QString dataScreenDeclaration(const QString &Name);

// Registers the edit view's 183 functions (184 registrations: the view's
// own first, DisplayEditButtons twice) and the objects TarvaneDB and
// ScriptTable on the view's engine.
void AssignEditViewScriptMethods(EditViewScriptHost &Host);

// The names registered, in their order, DisplayEditButtons twice.
const QStringList &editViewRegistrations();
// The names the view registers with the stand-in "<Name> is not available
// yet": its own screen's functions and the copies of general functions
// not built yet.
QStringList editViewStandIns();
// Whether a function registered on a view's engine is such a stand-in
// (the view's screen registers its own over them).
bool IsEditViewStandIn(const script::FunctionInfo &Function);

} // namespace customscreens
