#pragma once
// The database events this run listens to and what each one does.

#include <QStringList>

namespace core {

// The names to register, in their order; empty when this run listens to
// nothing (script mode, "NOALERTS" among parameters 1 to 10, or the file
// "DISABLE_FIREBIRD_EVENTS.dxf" in the program folder). A web service
// listens only to "GETUSERS" and "REMOVEUSER".
QStringList DatabaseEventNames();

} // namespace core
