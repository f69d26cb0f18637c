#pragma once
// The item record's own routines beside those of the item services (new
// item codes, copies, unit and container clean-up, the container options):
// which tracking flag of the item record stands for containers, and
// whether an item has stock.

#include "items/itemservices.h"

#include <QString>

namespace items {

// The codes, copies, unit and container clean-up and container options of
// the item record are declared with the item services; the names below
// are the ones the item screens grew up with.
inline void CopyItem(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
                     bool IncludeSupplierPricing, bool IncludeAddOnSales, bool IncludeForecast)
{
    CopyItemCode(NewCode, CopyFromCode, IncludeCustomerPricing, IncludeSupplierPricing, IncludeAddOnSales,
                 IncludeForecast);
}
inline void DeleteItemContainerSetup(const QString &ItemCode)
{
    DeleteItemContainerSettings(ItemCode);
}

// The tracking flag of ITEMMASTER that serves as container tracking
// ("GRADETRACKED" or "COLOURTRACKED"); empty when neither does.
QString ContainerTrackingFlag();

// --- stock
// The item has stock records (INVENTORY rows).
bool ItemHasInventory(const QString &ItemCode);

} // namespace items
