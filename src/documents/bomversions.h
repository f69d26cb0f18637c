#pragma once
// The versions of a bill of material as orders read them, and the lines a
// new assembly order takes from one.

#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// Why an order may not be made from Version of Assembly (no such version,
// an obsolete item); blank when it may.
QString CheckBOMVersion(const QString &Assembly, const QString &Version, db::Transaction *Transaction = nullptr);
// The key the version's steps, lines and resources are kept under (blank
// when there is no such version).
QString GetBOMItemCode(const QString &Assembly, const QString &Version, db::Transaction *Transaction = nullptr);
// The version of Assembly whose status is "Current"; blank when none is.
QString GetCurrentBOMVersion(const QString &Assembly);
// The status of Version of Assembly; blank when there is no such version.
QString GetBOMVersionStatus(const QString &Assembly, const QString &Version);
// A new version VersionTo of Assembly copied whole from VersionFrom, with
// its own bill key, "Non Current"; committed at once. The database's
// reason when it was not made, blank when it was.
QString CreateBOMVersion(const QString &Assembly, const QString &VersionFrom, const QString &VersionTo,
                         const QString &Description);
// Version becomes the one "Current" version of Assembly, committed at once;
// the database's reason when it did not, blank when it did.
QString SetBOMVersionCurrent(const QString &Assembly, const QString &Version);
// The lines and by-products of the order HeaderId (OrderNumber) for Qty of
// Item made by Version, written in Transaction (the caller commits).
void CreateAssemblyLinesVersion(const QString &Item, const QString &Version, double Qty, qint64 HeaderId,
                                const QString &OrderNumber, db::Transaction *Transaction);

} // namespace documents
