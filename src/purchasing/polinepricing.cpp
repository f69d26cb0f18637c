/*
 * Turns a purchase line's row into a price and back. LinePriceInput copies the row into a plain
 * struct, CalculatePurchaseLinePrice works out the unit price, tax and extended figures from that
 * struct, and StoreLinePrice writes the result to the row. The calculation touches no data set, so
 * a caller may change the input between the steps. PurchaseLineTaxCode is a separate step that
 * comes earlier, because the calculation reads its rate by the input's tax code unless the caller
 * hands one in.
 */
#include "purchasing/polinepricing.h"

#include "core/maindm.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace purchasing {

qint64 CatalogueNumber(const QString &CatalogueName)
{
    if (CatalogueName.trimmed().isEmpty())
        return 0;
    core::TdmModule *dm = core::dmModule();
    return db::variantInt64(db::selectValue(*dm->IBDatabase,
                                            QStringLiteral("select first 1 CATALOGUENO from CATALOGUEMASTER "
                                                           "where CATALOGUENAME = :N"),
                                            {{QStringLiteral("N"), CatalogueName}}, dm->ReadTransaction));
}

PurchaseLinePrice CalculatePurchaseLinePrice(const PurchaseLinePriceInput &Line, const db::Decimal *TaxRate)
{
    PurchaseLinePrice p;
    // The input's price is the starting value, so a typed price and a line of any other code type
    // reach the amounts unchanged.
    p.UnitPrice = Line.UnitPrice;
    if (!Line.PriceOverride) {
        const QString type = Line.CodeType;
        if (type == QLatin1String("Item Code") || type == QLatin1String("Descriptor Code")
            || type == QLatin1String("Kitset Code"))
            p.UnitPrice = items::GetSupplierBuyPrice(Line.Supplier, Line.LineCode, Line.LineUnit, Line.Quantity,
                                                     type == QLatin1String("Item Code"), db::Money(0), false,
                                                     Line.CurrencyCode);
        else if (type == QLatin1String("Catalogue Code"))
            p.UnitPrice =
                documents::GetCatalogueStdBuyPrice(Line.LineCode, CatalogueNumber(Line.LinkedCatalogueName));
    }
    // The amounts are worked out from the final price, so an overridden price still gets fresh tax
    // and totals. The test is on the pointer: a given rate of 0 is used as 0, and only a null
    // pointer reads the rate by tax code.
    p.Amounts = documents::purchaseLineAmounts(p.UnitPrice, TaxRate ? *TaxRate : documents::taxRateOf(Line.TaxCode),
                                               Line.Quantity);
    return p;
}

QString PurchaseLineTaxCode(const QString &Supplier, const QString &TaxGroup, const QString &CodeType,
                            const QString &LineCode, const QString &LinkedCatalogueName)
{
    // The matrix takes the catalogue number as text. A catalogue that is not known goes in as "0",
    // while the other code types pass a blank.
    const QString catalogue = CodeType == QLatin1String("Catalogue Code")
                                  ? QString::number(CatalogueNumber(LinkedCatalogueName))
                                  : QString();
    QString taxCode;
    items::GetTaxCodeFromMatrix(Supplier, LineCode, items::GetCodeTypeKind(CodeType), items::SupplierParty, catalogue,
                                TaxGroup, taxCode);
    return taxCode;
}

PurchaseLinePriceInput LinePriceInput(db::DataSet &Line, const QString &Supplier, const QString &CurrencyCode)
{
    const auto text = [&Line](const char *f) { return Line.fieldByName(QLatin1String(f)).asString(); };
    PurchaseLinePriceInput in;
    in.Supplier = Supplier;
    in.CurrencyCode = CurrencyCode;
    in.CodeType = text("CODETYPE");
    in.LineCode = text("LINECODE");
    in.LineUnit = text("LINEUNIT");
    in.TaxCode = text("TAXCODE");
    in.LinkedCatalogueName = text("LINKEDCATALOGUENAME");
    // Receipt and supplier invoice lines have no order quantity or price
    // override: their callers give quantity and price themselves.
    const auto value = [&Line](const char *f) {
        // findField lets a column be absent, where the text fields above are expected in the row.
        const db::Field *field = Line.findField(QLatin1String(f));
        return field ? field->value() : QVariant();
    };
    in.Quantity = documents::decimalValue(value("ORDERQTY"));
    in.UnitPrice = documents::decimalValue(value("ORDERUNITPRICE"));
    in.PriceOverride = db::variantBool(value("PRICEOVERRIDE"));
    return in;
}

void StoreLinePrice(db::DataSet &Line, const PurchaseLinePrice &Price)
{
    // Writing ORDERUNITPRICE raises the line's change event. The line page holds kLinePriceGuard
    // around this call, or the calculated price would be taken for a typed one.
    Line.fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(QVariant::fromValue(Price.UnitPrice));
    Line.fieldByName(QStringLiteral("ORDERUNITTAX")).setValue(QVariant::fromValue(Price.Amounts.UnitTax));
    Line.fieldByName(QStringLiteral("EXTENDEDORDERTAX")).setValue(QVariant::fromValue(Price.Amounts.ExtendedTax));
    Line.fieldByName(QStringLiteral("EXTENDEDORDERPRICE")).setValue(QVariant::fromValue(Price.Amounts.ExtendedPrice));
}

} // namespace purchasing
