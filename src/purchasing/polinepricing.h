#pragma once
// The price of a purchase line: the supplier's buy price of the line's
// code (or a catalogue line's standard buy price) unless the price was
// typed, the tax code's rate on it, and the line's figures as the line
// stores them.

#include "documents/orderlines.h"
#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
}

namespace purchasing {

struct PurchaseLinePriceInput {
    QString Supplier;
    QString CurrencyCode;
    QString CodeType;
    QString LineCode;
    QString LineUnit;
    QString TaxCode;
    QString LinkedCatalogueName;
    db::Decimal Quantity;
    db::Money UnitPrice;
    bool PriceOverride = false;
};

struct PurchaseLinePrice {
    db::Money UnitPrice;
    documents::PurchaseLineAmounts Amounts;
};

// The price calculation: unless the price was typed (PriceOverride), an
// item, descriptor or kitset line takes the supplier's buy price for its
// code, unit, quantity and the order's currency, a catalogue line the
// standard buy price of its catalogue; other lines keep their price. The
// unit tax is the tax code's rate on the price (0 for an unknown code),
// the extended figures follow (documents::purchaseLineAmounts).
// TaxRate, when given, is the tax code's rate already read.
PurchaseLinePrice CalculatePurchaseLinePrice(const PurchaseLinePriceInput &Line, const db::Decimal *TaxRate = nullptr);
// CATALOGUEMASTER.CATALOGUENO of the catalogue (0 when unknown).
qint64 CatalogueNumber(const QString &CatalogueName);
// The tax code of the line's product for a supplier with the header's tax
// group (a catalogue line by its catalogue's number).
QString PurchaseLineTaxCode(const QString &Supplier, const QString &TaxGroup, const QString &CodeType,
                            const QString &LineCode, const QString &LinkedCatalogueName);
// The line's input as its row holds it, with the header's supplier and
// currency.
PurchaseLinePriceInput LinePriceInput(db::DataSet &Line, const QString &Supplier, const QString &CurrencyCode);
// Writes the price and the figures into the line's row (in edit).
void StoreLinePrice(db::DataSet &Line, const PurchaseLinePrice &Price);

} // namespace purchasing
