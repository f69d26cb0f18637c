#pragma once
// Next sequences of structured masters (a customer asset's equipment, the
// levels of a hierarchy) and the step-name lookup the routings share.
//
// A new row takes the highest sequence stored under the same parent plus
// 10 (10 for the first); gaps are never filled and nothing is reserved.
// Each reads in Transaction, or in the connection's default transaction
// when it is null.

#include <QString>

namespace db {
class Transaction;
}

namespace common {

int GetNextEquipmentSequence(const QString &CustAssetName, db::Transaction *Transaction = nullptr);
// Table: "HIERARCHYLEVEL1" to "HIERARCHYLEVEL4" (letter case ignored); any
// other name throws db::UsageError before a statement is made.
int GetNextHierarchyLevelSeq(const QString &Table, const QString &HierarchicalName,
                             db::Transaction *Transaction = nullptr);

// STEPNAMES' description and department; both unchanged when the name is
// not there.
void GetStepNameDetails(const QString &StepName, QString &Description, QString &DepartmentCode);

} // namespace common
