#pragma once
// The items subsystem as the lookups and screens of the common routines ask
// it: buy-price suppliers, tracking by attribute and the restriction of an
// item to its own values, and the numbering of tax breakdown rows. Each
// answers false when it could not tell.

#include <QString>

namespace ui {
class TGridView;
class TButtonEdit;
}

namespace common {

// --- what the common routines know of tracking by attribute themselves
// The tracking kind of one of the seven tracking field names, in any
// letter case: SERIALNO 0, EXPIRYDATE 1, REVISIONNO 2, BATCHNO 3,
// ITEMCOLOUR 4, ITEMGRADE 5, ITEMSIZE 6; -1 for any other name.
int TrackingKindOfField(const QString &FieldName);
// The ITEMMASTER flag of a tracking kind (0: SERIALTRACKED …); null
// outside 0..6.
const char *TrackingFlagOfKind(int Kind);
// The ITEMMASTER flag behind one of the seven tracking field names
// (SERIALNO: SERIALTRACKED …); null for any other name.
const char *TrackingFlagOfField(const QString &FieldName);
bool IsTrackingFieldName(const QString &FieldName);

// The condition on SUPPLIERMASTER.SUPPLIER that keeps the suppliers with
// a buy price for the item (IsItem: ITEMBUYPRICES) or descriptor
// (DESCRIPTORBUYPRICES) bound as :PARAMONE, and every supplier while the
// code has none. The code travels as the parameter, so the condition is
// the same text however many suppliers there are.
QString BuyPriceSupplierCondition(bool IsItem);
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
    // Restricted: the item only takes the values of its own list for the
    // restriction kind (0 batch, 1 colour, 2 grade, 3 size, 4 pack size).
    virtual bool IsItemRestrictedBy(const QString &ItemCode, int Kind, bool &Restricted) = 0;
    // NewItemCode := the code a new line takes for the item: its last
    // successor under item supersession, else the item itself.
    virtual bool GetSupersedingItem(const QString &ItemCode, QString &NewItemCode) = 0;
    // Sequence := the CHILDSEQUENCE of a new breakdown row of the tax code.
    virtual bool GetNextTaxBreakdownSequence(const QString &TaxCode, int &Sequence) = 0;
    // The type-ahead list of a code box: the codes of that code type ("Item
    // Code", "Descriptor Code" …). False where items do not answer.
    virtual bool FillLineCodeLookupItems(ui::TButtonEdit *Edit, const QString &CodeType)
    {
        Q_UNUSED(Edit);
        Q_UNUSED(CodeType);
        return false;
    }
};

inline const QString kItemsUnavailable = QStringLiteral("Items are not available yet");

ItemHost &itemHost();
// Null restores the null provider.
void installItemHost(ItemHost *host);
bool itemHostInstalled();

} // namespace common
