/*
 * Describes the property screens of warehouses and matrices as data and opens them. Each
 * declaration starts from common::OwnerPropertiesOf and then replaces the parts that differ; the
 * screen's constructor hands it to the shared base class. The open routines pass a file-level
 * window pointer and the record's code to common::ShowOwnerProperties.
 */
#include "items/subforms/frmstockownerproperties.h"

namespace items {

namespace {

common::OwnerPropertiesDeclaration warehouseProperties()
{
    common::OwnerPropertiesDeclaration d =
        common::OwnerPropertiesOf(QStringLiteral("Warehouse"), QStringLiteral("Warehouse Properties"),
                                  QStringLiteral("WarehouseProperties"), QStringLiteral("WAREHOUSEMASTER"),
                                  QStringLiteral("WAREHOUSECODE"), QStringLiteral("WAREHOUSEPROPERTIES"));
    // Assigned whole, so it replaces any header the shared call prepared. The copy flags are not
    // touched for a warehouse and stay as that call left them.
    d.owner.header = {
        {QStringLiteral("WAREHOUSECODE"), QStringLiteral("Warehouse"), QStringLiteral("edtWarehouse"), 120},
        {QStringLiteral("WAREHOUSEDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("SITEOREXTERNAL"), QStringLiteral("Site or External"), QStringLiteral("edtSiteOrExternal"), 110},
        {QStringLiteral("SITENAME"), QStringLiteral("Site"), QStringLiteral("edtSite"), 120}};
    // Every column of the warehouse, for the scripts of the screen.
    d.listSelect = QStringLiteral("select * from WAREHOUSEMASTER");
    return d;
}

common::OwnerPropertiesDeclaration matrixProperties()
{
    // The third text is the item properties' name, not one of the matrix's own: the two windows
    // share their size through it.
    common::OwnerPropertiesDeclaration d =
        common::OwnerPropertiesOf(QStringLiteral("Matrix"), QStringLiteral("Matrix Properties"),
                                  QStringLiteral("ItemProperties"), QStringLiteral("MATRIXMASTER"),
                                  QStringLiteral("MATRIXSTYLE"), QStringLiteral("MATRIXPROPERTIES"));
    d.owner.header = {
        {QStringLiteral("MATRIXSTYLE"), QStringLiteral("Matrix Style"), QStringLiteral("edtMatrixStyle"), 140},
        {QStringLiteral("MATRIXDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("MATRIXTYPE"), QStringLiteral("Matrix Type"), QStringLiteral("edtMatrixType"), 110}};
    // The trailing true marks the job flag as kept but not shown; the other three leave that
    // member at its default.
    d.copyFlags = {{QStringLiteral("COPYPROPERTYTOSALES"), QStringLiteral("Copy To SO Lines")},
                   {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), QStringLiteral("Copy To PO Lines")},
                   {QStringLiteral("COPYPROPERTYTOASSEMBLIES"), QStringLiteral("Copy To Assy Lines")},
                   {QStringLiteral("COPYPROPERTYTOJOBS"), QStringLiteral("Copy To Job Lines"), true}};
    return d;
}

// A QPointer turns null when its window is deleted, so a later open does not meet a dangling
// pointer. Each screen needs its own.
QPointer<TfrmWarehouseProperties> frmWarehouseProperties;
QPointer<TfrmMatrixProperties> frmMatrixProperties;

} // namespace

TfrmWarehouseProperties::TfrmWarehouseProperties() : TOwnerPropertiesScreen(warehouseProperties()) {}

TfrmMatrixProperties::TfrmMatrixProperties() : TOwnerPropertiesScreen(matrixProperties()) {}

void ShowWarehouseProperties(const QString &WarehouseCode)
{
    common::ShowOwnerProperties(frmWarehouseProperties, WarehouseCode);
}

void ShowMatrixProperties(const QString &MatrixStyle)
{
    common::ShowOwnerProperties(frmMatrixProperties, MatrixStyle);
}

} // namespace items
