#pragma once
// The rules of a receipt line that need no window: what a code fills in
// on a receipt without order, whether its unit may be changed, and how
// each change of a received or supplier quantity or price moves the
// other side.

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Field;
}

namespace purchasing {

// The line types of receipt and invoice lines typed by hand, as listed.
inline const QStringList kTypedLineTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                            QStringLiteral("Catalogue Code"), QStringLiteral("Kitset Code")};
// The code's pick list by line type: items 1004, descriptors 1047, kitsets
// 1042; 0 for a catalogue line (the supplier's catalogue instead).
int TypedLineCodeLookup(const QString &CodeType);

// The unit, description and tax code a receipt line takes from its code:
// an item's ITEMUNIT and ITEMDESCRIPTION, a descriptor's or kitset's
// DESCRIPTORUNIT and DESCRIPTORDESCRIPTION, the tax code from the matrix
// for the receipt's supplier; Found false for a code not on file.
struct ReceiptCodeFill {
    bool Found = false;
    QString Unit;
    QString Description;
    QString TaxCode;
};
ReceiptCodeFill ReadReceiptCodeFill(const QString &Supplier, const QString &CodeType, const QString &Code);
// The line's LINEUNIT, LINEDESCRIPTION and TAXCODE from its code (emptied
// for a code not on file); false for a blank code, which changes nothing.
bool FillLineFromCode(db::DataSet &Line, const QString &Supplier);

// The unit may be changed only while the code has no buy prices (no
// ITEMBUYPRICES row for an item, no DESCRIPTORBUYPRICES row for a
// descriptor or kitset); never on a catalogue line.
bool ReceiptUnitEditable(const QString &CodeType, const QString &Code);

// The price of a line of a receipt without order: the supplier's buy price
// for its code, unit, received quantity and the receipt's currency, or a
// catalogue line's standard buy price.
db::Money ReceiptNoOrderPrice(db::DataSet &Line, const QString &Supplier, const QString &CurrencyCode);

// A changed RECEIPTQTY, SUPPLIERQTY, RECEIPTUNITPRICE or SUPPLIERUNITPRICE
// written through to its partner by SUPPLIERCONVERSION; false for any
// other field. The line is in edit.
bool ApplyReceiptSupplierUnits(db::DataSet &Line, const QString &ChangedField);

} // namespace purchasing
