#pragma once
// How the item routines run a company procedure: in a committed
// transaction of its own, its outputs read by name.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace items {

// Procedure with Inputs bound in order, committed at once; an error reaches
// the caller through the company database's error handler.
QVariantMap runOwnProcedure(const QString &Procedure, const QVariantList &Inputs);

} // namespace items
