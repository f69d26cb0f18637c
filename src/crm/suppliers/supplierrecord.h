#pragma once
// The rules of a supplier record that need no screen: the checks before a
// supplier is saved and the contact made for a new primary contact.

#include <QString>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace crm {

// The first refusal of the checks before a save, in their order: the name,
// the type, the alternate billing supplier, the foreign currency's code,
// and (Inserting) a name that is taken in any letter case. Blank when the
// supplier may be saved.
QString SupplierRecordRefusal(db::DataSet &Entry, bool Inserting);
// The primary contact is given and is not yet a "Supplier" contact of this
// supplier.
bool SupplierContactMissing(db::DataSet &Entry);
// Writes the CONTACTMASTER row of the entry's primary contact ("Supplier",
// the supplier, "Active", the supplier's phone, mobile and e-mail) in the
// entry's update transaction, so it stands or falls with the supplier.
void CreateSupplierContact(db::SqlDataSet &Entry);

} // namespace crm
