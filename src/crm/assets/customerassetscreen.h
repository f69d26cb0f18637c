#pragma once
// The rules of the "Customer Assets" screen that need no window: why an
// asset may not be saved, what the creation dialog answered, and the
// customer's own locations an asset may stand at.

#include <QString>
#include <QVariantList>

namespace db {
class DataSet;
}

namespace crm {

// Why the asset in the entry cannot be saved (blank: it can), in this
// order: no name, no customer, and for a new asset a name another asset
// already has in any letter case.
QString CustomerAssetRefusal(db::DataSet &Entry);

// What "Customer Asset Creation" answered: a new asset's name, and when it
// is to be a copy, the asset copied, the new asset's number and whether the
// planned schedule comes too.
struct NewCustomerAssetRequest {
    bool accepted = false;
    QString newAsset;
    QString assetNumber;
    QString copiedFrom;   // blank: from scratch
    bool includeSchedule = false;
};

// The answer of the open routine "ShowNewCustomerAsset": {ok, new asset,
// copied from, include schedule, asset number}.
NewCustomerAssetRequest ReadNewCustomerAssetAnswer(const QVariant &Answer);

// The SYSUNIQUEID of the customer's asset of that name (exact), or 0.
qlonglong CustomerAssetIdOf(const QString &Customer, const QString &AssetName);

} // namespace crm
