#pragma once
// The script functions for text, numbers, barcodes and the devices on a
// port (receipt printers, scales, displays).

#include <QString>

namespace scripting {

// Item Index (from 0) of Text split at the first character of Delimiter:
// double quotes group an item that holds the delimiter, blanks stay in
// the items, past the end ''. A negative index raises "List index out of
// bounds (n)". A Delimiter holding "function=" is a value function on the
// whole text instead (the text unchanged when the cipher refuses it),
// unless ValueFunctions is false (the user-defined screens' copy).
QString ParseString(const QString &Text, const QString &Delimiter, int Index, bool ValueFunctions = true);
// Every FromText, found ignoring case, as ToText.
QString ReplaceText(const QString &Text, const QString &FromText, const QString &ToText);

} // namespace scripting
