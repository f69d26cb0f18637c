#pragma once
// The recursive-descent reader of one script text (the main text or a
// unit): stops at the first fault with a CompileError placed at the start
// of the token where it was found.

#include "syntaxtree.h"

#include <QString>

namespace script {

// How deep parentheses (and brackets), statements and routines may nest,
// each counted on its own, so that no text can exhaust the stack.
inline constexpr int kMaxNesting = 500;

// Reads one text; the unit is empty for the main text and names the unit
// in every position otherwise. With emptyAllowed a text of only blanks and
// comments is an empty unit.
Module parseModule(const QString &text, const QString &unit = QString(), bool emptyAllowed = false);

} // namespace script
