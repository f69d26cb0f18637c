#pragma once
// "Customer Asset Tracking": where each customer asset was taken and when
// (the customer's site, the firm's own, a supplier's). The assets on "List"
// (the "InActive" ones only with "Include InActive Status"); on "Detail" the
// asset read-only above its movements, dates oldest first and, within a
// date, the latest time first. Opened, and whenever the list moves, the grid
// stands on the last movement of that order.

#include "common/frmsubform.h"

namespace crm {

class TfrmCustomerAssetTracking : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustomerAssetTracking();

protected:
    void newRowDefaults(db::DataSet &entry) override;

private:
    // A new movement posted: the movements are read again and the grid
    // stands on it, wherever the order puts it.
    QVariant m_postedKey;
    bool m_insertPosted = false;
};

// Not modal, on the asset of that name (blank or not listed: on the list);
// an open one is only brought to the front and stays on its asset.
void ShowCustomerAssetTracking(const QString &AssetName);

// Registers "ShowCustomerAssetTracking" (the asset's name).
void RegisterCustomerAssetTracking();

} // namespace crm
