#pragma once
// The order scripts a screen must have run on an order before it prints.

#include <QString>

namespace documents {

// "Please run the following mandatory order scripts before printing:" and
// one line per mandatory order script of the screen (by its caption);
// false when the screen has none.
bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Message);

} // namespace documents
