#include "items/subforms/frmitemmarkups.h"

namespace items {

namespace {

SubformDeclaration itemMarkups()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemMarkups");
    d.caption = QStringLiteral("Item Markups");
    // Shares its window size with the item properties.
    d.storeName = QStringLiteral("ItemProperties");
    d.table = QStringLiteral("ITEMMARKUPS");
    d.columns = {SubformLookupColumn(QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 1000, 140),
                 SubformColumn(QStringLiteral("RECEIPTCOSTMARKUP"), QStringLiteral("Markup %"), 90)};
    d.requiredFields = {{QStringLiteral("PRICELEVEL"), QStringLiteral("Please select a Price Level")},
                        {QStringLiteral("RECEIPTCOSTMARKUP"), QStringLiteral("Please enter a Markup")}};
    return d;
}

QPointer<TfrmItemMarkups> frmItemMarkups;

} // namespace

TfrmItemMarkups::TfrmItemMarkups() : TfrmItemSubform(itemMarkups()) {}

void ShowItemMarkups(const QString &ItemCode)
{
    ShowItemSubform(frmItemMarkups, ItemCode);
}

} // namespace items
