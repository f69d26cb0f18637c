/*
 * Builds one declaration for the colour list and hands it to the shared item subform, which does
 * the rest of the work. ShowItemColours opens the form through the pointer kept here.
 */
#include "items/subforms/frmitemcolours.h"

namespace items {

namespace {

SubformDeclaration itemColours()
{
    SubformDeclaration d = TrackingSubform(
        QStringLiteral("frmItemColours"), QStringLiteral("Item Colours"), QStringLiteral("ItemColours"),
        QStringLiteral("ITEMCOLOURS"),
        {QStringLiteral("COLOURTRACKED"), QStringLiteral("COLOURRESTRICTED"),
         QStringLiteral("Restrict Colours to the List Below"), QStringLiteral("COLOURCODE"), QStringLiteral("Colour"),
         QStringLiteral("Please enter a Colour"), QStringLiteral("ITEMCOLOUR"),
         QStringLiteral("Inventory records exist for this Item Colour, you cannot delete it")});
    // Appended rather than assigned, so columns that TrackingSubform has already put in would stay
    // in front.
    d.columns << SubformColumn(QStringLiteral("COLOURDESCRIPTION"), QStringLiteral("Description"), 250)
              << SubformColumn(QStringLiteral("COLOURNOTES"), QStringLiteral("Notes"), 250);
    return d;
}

// A QPointer turns null when its window is destroyed.
QPointer<TfrmItemColours> frmItemColours;

} // namespace

TfrmItemColours::TfrmItemColours() : TfrmItemSubform(itemColours()) {}

void ShowItemColours(const QString &ItemCode)
{
    ShowItemSubform(frmItemColours, ItemCode);
}

} // namespace items
