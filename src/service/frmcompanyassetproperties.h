#pragma once
// "Company Asset Properties": the typed properties of the company assets
// (ASSETPROPERTIES), a member of the owner-properties screen: the assets on
// "List", and on "Detail" the chosen one read-only above the grid of its
// properties, each value edited as its property asks and checked against
// the property's allowed values. The copy flags are carried, not edited.

#include "common/frmownerproperties.h"

namespace service {

class TfrmCompanyAssetProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmCompanyAssetProperties();
};

// The dialog, modal, on the asset of that name (blank or unknown: on its
// list); an open one is only brought to the front.
void ShowCompanyAssetProperties(const QString &AssetName);

} // namespace service
