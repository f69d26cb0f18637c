/*
 * Provides one markup grid for two kinds of parent. MarkupsSubform fills in the common columns and
 * required fields, and each form supplies its names and table. The descriptor form then replaces
 * the parent in the declaration, while the item form keeps the default.
 */
#include "items/subforms/frmitemmarkups.h"

namespace items {

SubformDeclaration MarkupsSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                  const QString &Table, const QString &PriceLevelMessage)
{
    SubformDeclaration d;
    d.formName = FormName;
    d.caption = Caption;
    d.storeName = StoreName;
    d.table = Table;
    d.columns = {SubformLookupColumn(QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 1000, 140),
                 SubformColumn(QStringLiteral("RECEIPTCOSTMARKUP"), QStringLiteral("Markup %"), 90)};
    // Both fields must be filled. Only the price level text is a parameter, as the two forms word
    // it slightly differently.
    d.requiredFields = {{QStringLiteral("PRICELEVEL"), PriceLevelMessage},
                        {QStringLiteral("RECEIPTCOSTMARKUP"), QStringLiteral("Please enter a Markup")}};
    return d;
}

namespace {

QPointer<TfrmItemMarkups> frmItemMarkups;
QPointer<TfrmDescriptorMarkups> frmDescriptorMarkups;

SubformDeclaration descriptorMarkups()
{
    // Shares its window size with the descriptor properties.
    SubformDeclaration d = MarkupsSubform(QStringLiteral("frmDescriptorMarkups"), QStringLiteral("Descriptor Markups"),
                                          QStringLiteral("DescriptorProperties"), QStringLiteral("DESCRIPTORMARKUPS"),
                                          QStringLiteral("Please select a Price level"));
    // Set before the declaration reaches the constructor, which takes it as it is.
    d.parent = DescriptorSubformParent();
    return d;
}

} // namespace

// Shares its window size with the item properties.
TfrmItemMarkups::TfrmItemMarkups()
    : TfrmItemSubform(MarkupsSubform(QStringLiteral("frmItemMarkups"), QStringLiteral("Item Markups"),
                                     QStringLiteral("ItemProperties"), QStringLiteral("ITEMMARKUPS"),
                                     QStringLiteral("Please select a Price Level")))
{
}

// Built on the plain subform, because the item subform is meant for an item as parent.
TfrmDescriptorMarkups::TfrmDescriptorMarkups() : TfrmSubform(descriptorMarkups()) {}

void ShowItemMarkups(const QString &ItemCode)
{
    ShowItemSubform(frmItemMarkups, ItemCode);
}

void ShowDescriptorMarkups(const QString &DescriptorCode)
{
    // The function is handed over so the opener can create the form itself when it needs one.
    common::ShowSubformWith(frmDescriptorMarkups, DescriptorCode, [] { return new TfrmDescriptorMarkups; });
}

} // namespace items
