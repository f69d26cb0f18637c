#include "items/subforms/frmstockownerproperties.h"

namespace items {

namespace {

common::OwnerPropertiesDeclaration warehouseProperties()
{
    common::OwnerPropertiesDeclaration d;
    d.formName = QStringLiteral("frmWarehouseProperties");
    d.caption = QStringLiteral("Warehouse Properties");
    d.storeName = QStringLiteral("WarehouseProperties");
    d.owner.table = QStringLiteral("WAREHOUSEMASTER");
    d.owner.codeField = QStringLiteral("WAREHOUSECODE");
    d.owner.listName = QStringLiteral("qryWarehouseMaster_");
    d.owner.header = {
        {QStringLiteral("WAREHOUSECODE"), QStringLiteral("Warehouse"), QStringLiteral("edtWarehouse"), 120},
        {QStringLiteral("WAREHOUSEDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("SITEOREXTERNAL"), QStringLiteral("Site or External"), QStringLiteral("edtSiteOrExternal"), 110},
        {QStringLiteral("SITENAME"), QStringLiteral("Site"), QStringLiteral("edtSite"), 120}};
    // Every column of the warehouse, for the scripts of the screen.
    d.listSelect = QStringLiteral("select * from WAREHOUSEMASTER");
    d.table = QStringLiteral("WAREHOUSEPROPERTIES");
    d.valueEditorName = QStringLiteral("WarehousePropertyValue");
    return d;
}

common::OwnerPropertiesDeclaration matrixProperties()
{
    common::OwnerPropertiesDeclaration d;
    d.formName = QStringLiteral("frmMatrixProperties");
    d.caption = QStringLiteral("Matrix Properties");
    d.storeName = QStringLiteral("ItemProperties");
    d.owner.table = QStringLiteral("MATRIXMASTER");
    d.owner.codeField = QStringLiteral("MATRIXSTYLE");
    d.owner.listName = QStringLiteral("qryMatrixMaster_");
    d.owner.header = {
        {QStringLiteral("MATRIXSTYLE"), QStringLiteral("Matrix Style"), QStringLiteral("edtMatrixStyle"), 140},
        {QStringLiteral("MATRIXDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("MATRIXTYPE"), QStringLiteral("Matrix Type"), QStringLiteral("edtMatrixType"), 110}};
    d.table = QStringLiteral("MATRIXPROPERTIES");
    d.copyFlags = {{QStringLiteral("COPYPROPERTYTOSALES"), QStringLiteral("Copy To SO Lines")},
                   {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), QStringLiteral("Copy To PO Lines")},
                   {QStringLiteral("COPYPROPERTYTOASSEMBLIES"), QStringLiteral("Copy To Assy Lines")},
                   {QStringLiteral("COPYPROPERTYTOJOBS"), QStringLiteral("Copy To Job Lines"), true}};
    d.valueEditorName = QStringLiteral("MatrixPropertyValue");
    return d;
}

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
