#pragma once
// Comma texts: the list form used for value lists throughout the system.
// Items are separated by commas or blanks; an item in double quotes may hold
// both, and a doubled quote inside stands for one.

#include <QString>
#include <QStringList>

namespace common {

QStringList ParseCommaText(const QString &text);
// The reverse: items with blanks, commas or quotes are quoted.
QString BuildCommaText(const QStringList &items);

} // namespace common
