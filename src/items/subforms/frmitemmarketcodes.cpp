/*
 * Declares a list with a single lookup column over the item's market codes and lets the shared
 * item subform run it. ShowItemMarketCodes passes the form's guarded pointer along with the item.
 */
#include "items/subforms/frmitemmarketcodes.h"

namespace items {

namespace {

SubformDeclaration itemMarketCodes()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemMarketCodes");
    d.caption = QStringLiteral("Item Market Codes");
    d.storeName = QStringLiteral("ItemMarketCodes");
    d.locateIgnoringCase = true;
    d.table = QStringLiteral("ITEMMARKETCS");
    d.columns = {SubformLookupColumn(QStringLiteral("MARKETCODE"), QStringLiteral("Market Code"), 1252, 160)};
    return d;
}

// Null until a form has been opened, and again after it is destroyed.
QPointer<TfrmItemMarketCodes> frmItemMarketCodes;

} // namespace

TfrmItemMarketCodes::TfrmItemMarketCodes() : TfrmItemSubform(itemMarketCodes()) {}

void ShowItemMarketCodes(const QString &ItemCode)
{
    ShowItemSubform(frmItemMarketCodes, ItemCode);
}

} // namespace items
