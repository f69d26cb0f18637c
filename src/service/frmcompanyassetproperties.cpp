/*
 * Describes the company assets to the shared owner-properties screen, which does all the work of
 * listing, showing and editing; the class adds only its declaration.
 */
#include "service/frmcompanyassetproperties.h"

namespace service {

namespace {

QPointer<TfrmCompanyAssetProperties> frmCompanyAssetProperties;

common::OwnerPropertiesDeclaration companyAssetProperties()
{
    common::OwnerPropertiesDeclaration d = common::OwnerPropertiesOf(
        QStringLiteral("CompanyAsset"), QStringLiteral("Company Asset Properties"),
        QStringLiteral("CompanyAssetProperties"), QStringLiteral("RESOURCEMASTER"), QStringLiteral("RESOURCENAME"),
        QStringLiteral("ASSETPROPERTIES"));
    d.owner.header = {
        {QStringLiteral("RESOURCENAME"), QStringLiteral("Asset Name"), QStringLiteral("edtAssetName"), 140},
        {QStringLiteral("ASSETDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("ASSETSITENAME"), QStringLiteral("Site"), QStringLiteral("edtSite"), 120},
        {QStringLiteral("RESOURCESTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80}};
    // RESOURCEMASTER holds other resources too, so without this condition employees would appear
    // in the list of assets.
    d.listCondition = QStringLiteral("RESOURCETYPE='Asset'");
    d.listOrder = QStringLiteral("RESOURCETYPE, RESOURCENAME");
    // The property rows hold the owner's name in ASSETNAME, whereas the asset's own row has it in
    // RESOURCENAME; the two fields are matched by value, not by a common name.
    d.linkField = QStringLiteral("ASSETNAME");
    d.copyFlags = {{QStringLiteral("COPYPROPERTYTOSALES"), QString()},
                   {QStringLiteral("COPYPROPERTYTOJOBS"), QString()},
                   {QStringLiteral("COPYPROPERTYTOCONTRACTS"), QString()}};
    return d;
}

} // namespace

TfrmCompanyAssetProperties::TfrmCompanyAssetProperties() : TOwnerPropertiesScreen(companyAssetProperties()) {}

void ShowCompanyAssetProperties(const QString &AssetName)
{
    common::ShowOwnerProperties(frmCompanyAssetProperties, AssetName);
}

} // namespace service
