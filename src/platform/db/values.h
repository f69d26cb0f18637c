#pragma once
// Comparison of stored field values shared by the dataset engines.

#include <QVariant>

namespace db {

// Equal values; NULL equals only NULL, exact numbers compare by value
// whatever their scale or C++ type.
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace db
