/*
 * Declares the pack sizes screen as data and passes it to the base form, which gets no behaviour
 * of its own here; ShowItemPackSizes opens it through one shared pointer.
 */
#include "items/subforms/frmitempacksizes.h"

namespace items {

namespace {

const QString kPackSize = QStringLiteral("PACKSIZE");

SubformDeclaration itemPackSizes()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemPackSizes");
    d.caption = QStringLiteral("Item Pack Sizes");
    // Shares its window size with the item sizes.
    d.storeName = QStringLiteral("ItemSizes");
    // Only items with QTYDIMPACKSIZE set to 1 are listed.
    d.listCondition = QStringLiteral("QTYDIMPACKSIZE=1");
    d.listFields = {QStringLiteral("QTYPACKSIZERESTRICTED")};
    // The restriction flag is a field of the listed item, not of a pack size row, so the list
    // itself has to accept edits.
    d.listEditable = true;
    d.table = QStringLiteral("ITEMPACKSIZES");
    d.columns = {SubformColumn(kPackSize, QStringLiteral("Pack Size"), 140),
                 SubformColumn(QStringLiteral("CONVERSIONFACTOR"), QStringLiteral("Conversion Factor"), 110)};
    d.requiredFields = {{kPackSize, QStringLiteral("Please enter a Pack Size")}};
    d.duplicateKey = kPackSize;
    d.restrictionField = QStringLiteral("QTYPACKSIZERESTRICTED");
    d.restrictionCaption = QStringLiteral("Restrict Pack Sizes to the List Below");
    return d;
}

QPointer<TfrmItemPackSizes> frmItemPackSizes;

} // namespace

TfrmItemPackSizes::TfrmItemPackSizes() : TfrmItemSubform(itemPackSizes()) {}

void ShowItemPackSizes(const QString &ItemCode)
{
    ShowItemSubform(frmItemPackSizes, ItemCode);
}

} // namespace items
