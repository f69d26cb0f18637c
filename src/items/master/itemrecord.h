#pragma once
// The item record's own routines: new item codes, copies of items, the
// removal of an item's unit conversions and container set-up, and which
// tracking flag of the item record stands for containers.

#include <QString>

namespace items {

// --- codes and copies (database procedures)
// The next automatic item code (GET_ITEMCODE): a code no item has yet.
QString GetNextItemCode();
// Makes NewCode a copy of the item CopyFromCode (ITEMCODE_COPY) in a
// transaction of its own, committed at once: the item row and its unit
// conversions, and per flag its customer pricing (sell prices per price
// level, its own special prices), supplier pricing (buy prices), add-on
// sales and forecasts. Errors of the procedure (a code to copy from that no
// item has, a new code that is taken) reach the caller.
void CopyItem(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
              bool IncludeSupplierPricing, bool IncludeAddOnSales, bool IncludeForecast);

// --- sub-rows of an item, each removal in a transaction of its own
void DeleteItemUnits(const QString &ItemCode);
// The item's INVENTORYCONTAINERS rows, then its INVENTORYCONTTYPES rows.
void DeleteItemContainerSetup(const QString &ItemCode);

// --- containers: the company's item rules may have the grade or the
// colour of stock carry its container
bool IsGradeUsedForContainers();
bool IsColourUsedForContainers();
// The tracking flag of ITEMMASTER that serves as container tracking
// ("GRADETRACKED" or "COLOURTRACKED"); empty when neither does.
QString ContainerTrackingFlag();

// --- stock
// The item has stock records (INVENTORY rows).
bool ItemHasInventory(const QString &ItemCode);

} // namespace items
