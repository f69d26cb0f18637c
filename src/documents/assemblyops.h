#pragma once
// What other screens do to an assembly order's rows.

#include <QString>

namespace documents {

// Every line of the order gets Status, in a transaction of its own that
// commits at once.
void SetAssemblyLinesStatus(const QString &OrderNumber, const QString &Status);

} // namespace documents
