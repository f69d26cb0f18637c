#pragma once
// The items subsystem as the lookups and screens of the common routines ask
// it: buy-price suppliers and tracking by attribute. Each answers false when
// it could not tell.

#include <QString>

namespace common {

// --- what the common routines know of tracking by attribute themselves
// The ITEMMASTER flag behind one of the seven tracking field names
// (SERIALNO: SERIALTRACKED …); null for any other name.
const char *TrackingFlagOfField(const QString &FieldName);
bool IsTrackingFieldName(const QString &FieldName);
// A colour (1012) or grade (1013) column that holds containers under the
// company's container tracking style.
bool IsContainerTrackingColumn(int Tag);

class ItemHost {
public:
    virtual ~ItemHost() = default;
    // Found: Supplier (any letter case) is the supplier of one of the buy
    // prices of the item (IsItem) or descriptor Code.
    virtual bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem, bool &Found) = 0;
        // InUse: some item is tracked by the field's kind.
    virtual bool TrackingFieldInUse(const QString &FieldName, bool &InUse) = 0;
    // Tracked: that item is tracked by it.
    virtual bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode, bool &Tracked) = 0;
};

inline const QString kItemsUnavailable = QStringLiteral("Items are not available yet");

ItemHost &itemHost();
// Null restores the null provider.
void installItemHost(ItemHost *host);
bool itemHostInstalled();

} // namespace common
