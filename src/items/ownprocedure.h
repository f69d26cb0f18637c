#pragma once
// How the item routines run a company procedure, its inputs bound in order
// and its outputs read by name. An error reaches the caller through the
// company database's error handler.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace items {

// In a transaction of its own, committed at once.
QVariantMap runOwnProcedure(const QString &Procedure, const QVariantList &Inputs);
// For the cost look-ups that every costed line runs: first on the company's read-only, read-committed
// transaction, where each call sees what others have committed and leaves
// nothing open, without the start and commit of a transaction of its own
// (which cost twenty times the look-up itself); a procedure that would
// write is refused there before it changes anything, and any failure runs
// it again in a committed transaction of its own, whose error is the one
// that counts.
QVariantMap runLookupProcedure(const QString &Procedure, const QVariantList &Inputs);

} // namespace items
