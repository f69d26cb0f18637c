#pragma once
// "Company Asset Tracking": where the company's own assets (RESOURCEMASTER
// rows of type "Asset") went, one movement a row (ASSETTRACKING): the
// assets on "List" (the "InActive" ones only with "Include InActive
// Status"), and on "Detail" the asset read-only above its movements in the
// order they were made, the grid on the last one, which is where the asset
// is. A new movement starts today, now, with no site; its "Where" must be
// chosen before it is kept, and "Name" picks the customer, company site or
// supplier that "Where" names.

#include "common/frmsubform.h"

namespace jobs {

class TfrmCompanyAssetTracking : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCompanyAssetTracking();

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void entryRowFocused() override;

private:
    // The "Name" column picks what the current movement's "Where" names;
    // any other site leaves the pick list as it was.
    void followSite();
};

// Not modal, on the asset of that name (blank or not listed: on the list);
// an open one is only brought to the front.
void ShowCompanyAssetTracking(const QString &AssetName);

} // namespace jobs
