#pragma once
// The rules of a supplier record that need no screen: the checks before a
// supplier is saved.

#include <QString>

namespace db {
class DataSet;
}

namespace crm {

// The first refusal of the checks before a save, in their order: the name,
// the type, the alternate billing supplier, the foreign currency's code,
// and (Inserting) a name that is taken in any letter case. Blank when the
// supplier may be saved.
QString SupplierRecordRefusal(db::DataSet &Entry, bool Inserting);

} // namespace crm
