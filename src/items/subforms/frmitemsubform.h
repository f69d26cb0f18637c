#pragma once
// The item sub-form family: the sub-forms whose parent is the item
// (ITEMMASTER, rows keyed by ITEMCODE) and whose stock is the item's
// inventory: the small screens that keep one detail table of an item (its
// unit conversions, bar codes, customer codes, markups ...). What every
// member does is the sub-form family's (common/frmsubform.h); a member is a
// declaration that leaves the parent blank and, where it has rules of its
// own, a small subclass overriding the hooks:
//
//     SubformDeclaration itemMarketCodes() { ... }
//     class TfrmItemMarketCodes : public TfrmItemSubform {
//         Q_OBJECT
//     public:
//         TfrmItemMarketCodes() : TfrmItemSubform(itemMarketCodes()) {}
//     };
//     static QPointer<TfrmItemMarketCodes> frmItemMarketCodes;
//     void ShowItemMarketCodes(const QString &ItemCode) { ShowItemSubform(frmItemMarketCodes, ItemCode); }
//
// The item is shown read-only as "Item Code", "Description" and "Unit"
// (edtItemCode, edtItemDescription, edtItemUnit) and the list is
// "qryItemMaster_". Stock of the item is its INVENTORY rows: a tracking
// member (a declared stock column) locks the key of a value that the item's
// stock carries and refuses to delete it; its restriction box is greyed
// once the item has stock.

#include "common/frmsubform.h"

namespace items {

using common::SubformDeclaration;
using common::SubformColumn;
using common::SubformLookupColumn;
using common::SubformComboColumn;
using common::SubformDateColumn;

// The parent of the item members.
common::SubformParent ItemSubformParent();
// The parent of the descriptor members (DESCRIPTORMASTER, rows keyed by
// DESCRIPTORCODE): "Descriptor Code", "Description" and "Unit".
common::SubformParent DescriptorSubformParent();

// A column that picks among the item's own rows (lookups 3000 and up, their
// parameter the row's ITEMCODE).
ui::ColumnDecl SubformItemLookupColumn(const QString &Field, const QString &Caption, int LookupNumber,
                                       int Width = 100);

// The declaration of a member that keeps the allowed values of one tracked
// kind of an item (colours, sizes, grades, revisions): it lists only the
// items tracked by the kind (TrackedFlag=1), its key is required and unique
// per item, and stock guards the values (stockInUse: the message that
// refuses to delete a value stock carries).
// A blank RestrictionField: the kind has no restriction box.
struct TrackingKind {
    QString trackedFlag;        // "COLOURTRACKED"
    QString restrictionField;   // "COLOURRESTRICTED"
    QString restrictionCaption; // "Restrict Colours to the List Below"
    QString keyField;           // "COLOURCODE"
    QString keyCaption;         // "Colour"
    QString keyRequired;        // "Please enter a Colour"
    QString stockColumn;        // "ITEMCOLOUR"
    QString stockInUse;         // "Inventory records exist for this Item Colour, ..."
};
SubformDeclaration TrackingSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                   const QString &Table, const TrackingKind &Kind);

class TfrmItemSubform : public common::TfrmSubform {
    Q_OBJECT
public:
    // A declaration without a parent gets the item's.
    explicit TfrmItemSubform(const SubformDeclaration &declaration, QWidget *parent = nullptr);
    ~TfrmItemSubform() override;

    void setItemCode(const QString &ItemCode) { setCode(ItemCode); }
    bool positionOnItem(const QString &ItemCode) { return positionOnCode(ItemCode); }
    QString currentItemCode() const { return currentCode(); }

    // --- components
    db::SqlDataSet *qryItemMaster_ = nullptr; // the list (qryMaster_)
    ui::TDBEdit *edtItemCode = nullptr;
    ui::TDBEdit *edtItemDescription = nullptr;
    ui::TDBEdit *edtItemUnit = nullptr;

protected:
    bool parentHoldsStock(const QString &Code) const override;
    bool valueHoldsStock(const QString &Code, const QString &StockColumn, const QString &Value) const override;
};

// The entry routine of a member (see common::ShowSubformWith).
template <class Form>
void ShowItemSubform(QPointer<Form> &instance, const QString &ItemCode)
{
    common::ShowSubformWith(instance, ItemCode, [] { return new Form; });
}

} // namespace items
