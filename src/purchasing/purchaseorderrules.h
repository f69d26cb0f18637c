#pragma once
// The purchase order screen's rules that need no window: a new order's and
// a new line's defaults, the supplier's and the delivery name's columns,
// the line code type of the rules, the default allocation, the Lines
// page's caption and the questions the screen asks.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace purchasing {

// A column of the header and its value.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// PURCHASERULES.<Column> of the one row (null when there is none).
QVariant PurchaseRule(const QString &Column);

// The values a new order starts with, in the order they are set: "Not
// Printed", "Manual", the number when the type numbers by hand (blank for
// an automatic type: the database numbers it), the type, the type's
// creation status (blank when the type has none), the supplier, the dates,
// the six amounts 0, "Company" and the user's site (RETURN_POSSITENAME) as
// the delivery, "Default" allocation. Today + LEADTIMEFORREQUIREDDATE
// days is the required date when none is given.
struct NewOrderChoices {
    QString OrderType;
    QString OrderNumber;
    QString Supplier;
    QDate OrderDate;
    QDate RequiredDate;
};
ColumnValues NewOrderValues(const NewOrderChoices &Choices, const QString &UserSite);
// The type's numbering is "Automatic".
bool PurchaseTypeNumbersAutomatically(const QString &OrderType);
// The choices of a new order typed on the screen: the offered type, order
// date today, required date today + the rules' lead time.
NewOrderChoices OfferedNewOrder(const QDate &Today);

// The supplier's columns copied into a header (SUPPLIERMASTER by its exact
// name); empty when there is no such supplier.
ColumnValues SupplierColumns(const QString &Supplier);
// The supplier's currency code (blank when none or unknown).
QString SupplierCurrency(const QString &Supplier);
// The delivery columns for a deliver-to word and a name: a customer's
// delivery address, a company site's address (COMPANYADDRESSES by
// SITENAME), a supplier's physical address (name compared in capitals);
// empty when the name names nothing.
ColumnValues DeliveryColumns(const QString &DeliverTo, const QString &Name);
// The delivery columns a change of deliver-to clears.
QStringList ClearedDeliveryColumns();
// The deliver-to word's lookup of the delivery name (1018 company sites,
// 1015 customers, 1001 suppliers) and whether the address-pick button shows.
int DeliveryNameLookup(const QString &DeliverTo);
bool DeliveryAddressPickShown(const QString &DeliverTo);

// The default allocation reference's lookup by the header's type (0:
// disabled, "Default" and unknown words).
int DefaultAllocationLookup(const QString &AllocationType);
// The batch line-entry buttons are off for job and assembly allocations.
bool BatchEntryAllowed(const QString &AllocationType);

// PURCHASERULES.DEFAULTORDERLINETYPE read as a line code type: "Item" is
// "Item Code", "Descriptor" "Descriptor Code"; a code type stays; anything
// else (none set) "Item Code".
QString DefaultLineCodeType(const QString &RuleWord);
// A new line's allocation type and reference by the header's default
// allocation and the line's code type; KeepReference true leaves the
// line's reference unchanged.
struct LineAllocation {
    QString Type;
    QString Reference;
    bool KeepReference = false;
};
LineAllocation DefaultLineAllocation(const QString &HeaderType, const QString &HeaderReference,
                                     const QString &CodeType);
// A new line's values (its number given): code type, required date, "Open",
// quantity 1, "Manual" and the allocation.
ColumnValues NewLineValues(int LineNumber, const QString &CodeType, const QVariant &RequiredDate,
                           const QString &HeaderAllocationType, const QString &HeaderAllocationReference);

// "Order No: PO1002 [Open] Supplier:Harbour Fasteners", ampersands doubled
// so that a label shows them.
QString PurchaseLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Supplier);

// Whether the order has receipts: a PURCHASERECEIPTS row or a line with a
// received quantity.
bool OrderHasReceipts(const QString &OrderNumber);
// Whether the order has lines.
bool OrderHasLines(const QString &OrderNumber);

// The statuses the list shows unless "Include Closed Status" is ticked.
QStringList OpenPurchaseStatuses();

inline const QString kRecalculateQuestion = QStringLiteral("Would you like to recalculate line prices?");
inline const QString kRequiredDateQuestion = QStringLiteral("Would you like to update Lines with new Required Date?");
inline const QString kHasReceipts = QStringLiteral("This Purchase Order has receipts and cannot be deleted");
inline const QString kLineHasReceipts = QStringLiteral("This Purchase Line has receipts and cannot be deleted");
inline const QString kCreationAction = QStringLiteral("Purchase;Purchase Order Creation");

} // namespace purchasing
