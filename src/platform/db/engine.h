#pragma once
// Preparing the embedded engine before the client library is first used.
//
// Debian's engine runs in "Super" mode by default, which lets only one process
// open a database file. We point the FIREBIRD variable at a root of our own
// whose firebird.conf asks for SuperClassic, so the desktop, a queue run, a
// test and isql can share one file.

#include <QString>

namespace db {

// Makes (when missing) rootDir with links to the engine's files and a
// firebird.conf for SuperClassic, and sets FIREBIRD to it unless FIREBIRD is
// already set. Returns the root in use. Call before any attachment.
QString prepareEmbeddedEngine(const QString &rootDir);

// The folder of the installed engine (plugins, intl, firebird.msg).
QString installedEngineDir();

} // namespace db
