#pragma once
// Comma texts: the list form used for value lists throughout the system.
// Items are separated by commas or blanks; an item in double quotes may hold
// both, and a doubled quote inside stands for one.

#include <QString>
#include <QStringList>

namespace core {

QStringList ParseCommaText(const QString &text);
// The reverse: items with blanks, commas or quotes are quoted.
QString BuildCommaText(const QStringList &items);

// The Nth item (from 1) of a ";" list (a ";" added at the end when the
// text lacks one), as it stands; empty when the text has fewer items.
QString GetSemicolonItem(const QString &Text, int N);
// The same for a "," list, the item trimmed when TrimItem.
QString GetCommaItem(const QString &Text, int N, bool TrimItem = false);

} // namespace core
