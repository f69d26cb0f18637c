/*
 * Declares the barcode list of an item for the shared subform and adds one behaviour of its own:
 * each time the Detail page shows, the tracking columns are fitted to the current item.
 */
#include "items/subforms/frmitembarcodes.h"

#include "common/itemhost.h"
#include "items/itemservices.h"

namespace items {

namespace {

SubformDeclaration itemBarcodes()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemBarcodes");
    d.caption = QStringLiteral("Item Barcodes");
    d.storeName = QStringLiteral("ItemBarcodes");
    d.table = QStringLiteral("ITEMBARCODES");
    // Declared but hidden, so the row's item code is in the grid without being shown.
    ui::ColumnDecl itemCode = SubformColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"));
    itemCode.visible = false;
    d.columns = {SubformColumn(QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode"), 140),
                 SubformItemLookupColumn(QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 3000, 70),
                 SubformDateColumn(QStringLiteral("EXPIRYDATE"), QStringLiteral("Expiry Date"), 90),
                 SubformComboColumn(QStringLiteral("INTERNALOREXTERNAL"), QStringLiteral("Internal or External"),
                                    QStringLiteral("INTERNAL_EXTERNAL"), 110),
                 SubformColumn(QStringLiteral("BATCHNO"), QStringLiteral("Batch No"), 90),
                 SubformColumn(QStringLiteral("REVISIONNO"), QStringLiteral("Revision No"), 80),
                 SubformColumn(QStringLiteral("ITEMGRADE"), QStringLiteral("Grade"), 70),
                 SubformColumn(QStringLiteral("ITEMCOLOUR"), QStringLiteral("Colour"), 70),
                 SubformColumn(QStringLiteral("ITEMSIZE"), QStringLiteral("Size"), 70),
                 SubformColumn(QStringLiteral("BARCODEQTY"), QStringLiteral("Barcode Qty"), 80),
                 itemCode};
    d.requiredFields = {{QStringLiteral("ITEMBARCODE"), QStringLiteral("Please enter a Barcode")}};
    // The field that must be filled in is also the one checked for duplicates.
    d.duplicateKey = QStringLiteral("ITEMBARCODE");
    d.newRowValues = {{QStringLiteral("INTERNALOREXTERNAL"), QStringLiteral("External")}};
    return d;
}

QPointer<TfrmItemBarcodes> frmItemBarcodes;

} // namespace

TfrmItemBarcodes::TfrmItemBarcodes() : TfrmItemSubform(itemBarcodes()) {}

// Worked out anew for the current item, so a column hidden for one item can return for the next.
void TfrmItemBarcodes::ShowTrackingColumns()
{
    const QString item = currentItemCode();
    // Columns that are not tracking fields are skipped: the barcode stays visible and the item
    // code hidden.
    for (ui::TGridColumn *column : DBEntryView->columns())
        if (common::IsTrackingFieldName(column->fieldName()))
            column->setVisible(ItemTrackedForField(column->fieldName(), item));
    // Called for the same item after the visibility is settled.
    SetupTrackingColumns(item, DBEntryView);
}

void ShowItemBarcodes(const QString &ItemCode)
{
    ShowItemSubform(frmItemBarcodes, ItemCode);
}

} // namespace items
