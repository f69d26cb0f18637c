#pragma once
// "New Output Layout": the name and description of a layout about to be
// stored in the database.

#include <QString>

namespace common {

// Prefilled with the two texts; OK gives true with the edited texts,
// Cancel false with the texts unchanged.
bool AskNewOutputLayout(QString &LayoutName, QString &Description);

} // namespace common
