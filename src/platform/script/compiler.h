#pragma once
// The compile-only entry: a script's text and the units it names, read into
// one tree, or the first fault with its position. The syntax check of the
// script editor and every run begin here.

#include "scripterror.h"
#include "syntaxtree.h"

#include <QString>
#include <functional>

namespace script {

// The host's callback for the text of a unit named in "uses" (a stored
// script, a file beside the program); an empty text is an empty unit.
using UnitSource = std::function<QString(const QString &name)>;

// Reads the main text and every unit it reaches: each unit once, in "uses"
// order, its own units first. Raises CompileError for the first fault, in a
// unit with that unit's name in the position; a unit that uses itself,
// directly or round about, gives "Circular unit reference: 'X'" at the name
// that closes the circle. Without a source every unit is empty.
Program compile(const QString &text, const UnitSource &unitSource = {});

// The syntax check: the compile error, or none when the text compiles.
std::optional<CompileError> checkSyntax(const QString &text, const UnitSource &unitSource = {});

} // namespace script
