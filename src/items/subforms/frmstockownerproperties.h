#pragma once
// "Warehouse Properties" and "Matrix Properties": the user properties of a
// warehouse and of an item matrix, members of the owner-properties screen
// (common/frmownerproperties.h). A matrix's properties carry the flags
// that copy them onto new sales, purchase and assembly lines (the job flag
// is kept but not shown); its window shares its size with the item
// properties.

#include "common/frmownerproperties.h"

namespace items {

class TfrmWarehouseProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmWarehouseProperties();
};

class TfrmMatrixProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmMatrixProperties();
};

// Modal; on the record's Detail page when it exists, else on the list.
void ShowWarehouseProperties(const QString &WarehouseCode);
void ShowMatrixProperties(const QString &MatrixStyle);

} // namespace items
