#pragma once
// The stored compiled form of a script: its tree, units included, as XML
// with every node's unit, line and column, so that a loaded script binds
// against the loading engine's registrations and fails where the text
// would. Anything else (damaged, truncated, another format, a DTD or
// entities) is refused with "The compiled script is not in a known format".

#include "compiler.h"

#include <QIODevice>

namespace script {

inline constexpr int kCompiledFormat = 1;

void writeCompiled(const Program &program, QIODevice &device);
// Raises CompileError (no position) for a document it refuses.
Program readCompiled(QIODevice &device);

} // namespace script
