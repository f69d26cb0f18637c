/*
 * Holds the rules of invoice lines: which code types and cells are allowed, how a line is priced,
 * and what is checked before a line or variant is posted. Pricing reads the dataset row into a
 * plain struct, runs the price engine on it and writes back the figures that differ, so a failure
 * leaves the row untouched. The checks return a message, with an empty string meaning the post may
 * go ahead. Most rules take plain values rather than datasets and keep no state between calls.
 */
#include "invoicing/invoicelines.h"

#include "core/maindm.h"
#include "documents/directinvoicestock.h"
#include "documents/document.h"
#include "documents/lineprices.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <algorithm>

namespace invoicing {

namespace {

// Code types are compared with these exact texts throughout, so they must match what is stored in
// CODETYPE.
const QString kItem = QStringLiteral("Item Code");
const QString kDescriptor = QStringLiteral("Descriptor Code");
const QString kKitset = QStringLiteral("Kitset Code");
const QString kCatalogue = QStringLiteral("Catalogue Code");

QString lineText(db::DataSet &Data, const char *Field)
{
    return db::variantText(Data.fieldByName(QLatin1String(Field)).value());
}

db::Decimal lineNumber(db::DataSet &Data, const char *Field)
{
    return documents::decimalValue(Data.fieldByName(QLatin1String(Field)).value());
}

// A null field is written even when the new value is zero, so a priced line ends up with real
// figures rather than nulls. An equal value is not set again.
void writeIfChanged(db::DataSet &Lines, const char *Column, const db::Decimal &Value)
{
    db::Field &f = Lines.fieldByName(QLatin1String(Column));
    if (f.isNull() || documents::decimalValue(f.value()) != Value)
        f.setValue(QVariant::fromValue(Value));
}

} // namespace

// The lists are static, so the returned reference stays valid. Direct invoices are not offered
// kitsets.
const QStringList &InvoiceLineTypes(bool DirectInvoice)
{
    static const QStringList direct{kItem, kDescriptor, kCatalogue};
    static const QStringList other{kItem, kDescriptor, kKitset, kCatalogue};
    return DirectInvoice ? direct : other;
}

// Accepts the full name or the name without its last five characters, " Code", in either case:
// "descriptor" gives "Descriptor Code". The direct invoice list is searched, so a stored "Kitset"
// falls back to "Item Code", as do blank and unknown rules.
QString DefaultInvoiceLineType(const QString &StoredRule)
{
    const QString rule = StoredRule.trimmed();
    for (const QString &type : InvoiceLineTypes(true)) {
        if (rule.compare(type, Qt::CaseInsensitive) == 0)
            return type;
        if (rule.compare(type.chopped(5), Qt::CaseInsensitive) == 0)
            return type;
    }
    return kItem;
}

// Steps from the highest number, not from the count or the last entry: 10, 35, 20 gives 45. Gaps
// left by deleted lines are therefore not refilled.
int NextInvoiceLineNumber(const QList<int> &LineNumbers)
{
    if (LineNumbers.isEmpty())
        return 10;
    return *std::max_element(LineNumbers.cbegin(), LineNumbers.cend()) + 10;
}

LineTypeRules RulesOfLineType(const QString &CodeType)
{
    LineTypeRules r;
    r.MasterButton = CodeType != kCatalogue;
    r.UnitPickList = CodeType == kItem;
    r.VariantsShown = CodeType == kItem;
    return r;
}

// On a planned invoice, the unit of an item or descriptor is locked once a quantity stands against
// it, as that quantity is counted in the unit. Other code types stay open whatever the quantity.
bool InvoiceUnitEnabled(bool Planned, const QString &CodeType, const db::Decimal &Quantity)
{
    if (!Planned)
        return false;
    if (CodeType == kItem || CodeType == kDescriptor)
        return Quantity.isZero();
    return true;
}

// Items need one clear place to issue from: a default warehouse and location, no tracking, and at
// most one variant row. With two rows a single typed total couldn't say which row it belongs to.
bool InvoiceQtyMayBeTyped(const QuantityRuleFacts &Facts)
{
    if (!Facts.DirectInvoice)
        return false;
    if (!Facts.IsItem)
        return true;
    return Facts.HasIssuePlace && !Facts.Tracked && Facts.VariantRows < 2;
}

QuantityRuleFacts ReadQuantityRuleFacts(bool DirectInvoice, const QString &CodeType, const QString &Code,
                                        const QString &Site, int VariantRows)
{
    QuantityRuleFacts f;
    f.DirectInvoice = DirectInvoice;
    f.IsItem = CodeType == kItem;
    f.VariantRows = VariantRows;
    // The item lookups are skipped where they can't matter: InvoiceQtyMayBeTyped settles other
    // invoices and non-items before it looks at the issue place or tracking. A blank item code has
    // nothing to look up.
    if (!DirectInvoice || !f.IsItem || Code.trimmed().isEmpty())
        return f;
    QString issueWarehouse, issueLocation, receiptWarehouse, receiptLocation;
    items::GetItemSiteWarehouseLocation(Code, Site, QStringLiteral("Sales"), issueWarehouse, issueLocation,
                                        receiptWarehouse, receiptLocation);
    // Both parts are needed; a warehouse without a location doesn't count as an issue place.
    f.HasIssuePlace = !issueWarehouse.trimmed().isEmpty() && !issueLocation.trimmed().isEmpty();
    f.Tracked = items::IsItemTracked(Code);
    return f;
}

bool CustomerPriceTyped(bool CodeChanged, const InvoiceLinePrice &Line)
{
    return documents::KeepCustomerPrice(CodeChanged, Line.CalculatedPrice, Line.CustomerPrice);
}

// Works on the struct alone and returns false, changing nothing, for a line without a code.
// Quantity, unit and tax code go in as input only, while the discount and prices go in and come
// back recalculated.
bool PriceInvoiceLineFigures(InvoiceLinePrice &Line, const InvoicePricingContext &Header, bool DiscountTyped,
                             bool CodeChanged)
{
    if (Line.Code.trimmed().isEmpty())
        return false;
    // Must be decided before the engine runs, because the answer rests on the line's old
    // calculated and customer prices, which are overwritten further down.
    const bool typed = CustomerPriceTyped(CodeChanged, Line);
    items::PriceLine e;
    e.CodeType = Line.CodeType;
    e.PriceEntered = Line.PriceOverride;
    e.DiscountEntered = DiscountTyped ? 1 : 0;
    e.PriceDate = Header.InvoiceDate;
    e.Customer = Header.Customer;
    e.Code = Line.Code;
    e.Unit = Line.Unit;
    e.Quantity = Line.Quantity;
    e.TaxCode = Line.TaxCode;
    e.CatalogueName = Line.CatalogueName;
    e.KeepCustomerPrice = typed;
    e.CurrencyCode = Header.CurrencyCode;
    e.ExchangeRate = Header.ExchangeRate;
    // A typed customer price also stands in as the standard price given to the engine, so pricing
    // starts from what the user entered.
    e.StandardPrice = typed ? Line.CustomerPrice : Line.StandardPrice;
    e.CustomerPrice = Line.CustomerPrice;
    e.DiscountPercent = Line.DiscountPercent;
    e.NetUnitPrice = Line.UnitPrice;
    items::PriceLineDetails(e);
    Line.DiscountPercent = e.DiscountPercent;
    Line.UnitPrice = e.NetUnitPrice;
    Line.StandardPrice = e.StandardPrice;
    Line.ExtendedNett = e.ExtendedPrice;
    Line.DiscountAmount = e.DiscountAmount;
    Line.UnitTax = e.UnitTax;
    Line.ExtendedTax = e.ExtendedTax;
    Line.ExtendedTotal = e.ExtendedTotal;
    Line.CustomerPrice = e.CustomerPrice;
    // The calculated price follows the customer price only when the engine set it. After a typed
    // price it keeps the earlier figure, so the two can still be compared on the next pricing.
    if (!typed)
        Line.CalculatedPrice = e.CustomerPrice;
    return true;
}

db::Money InvoiceUnitPriceFromInclusive(const db::Money &Inclusive, const QString &TaxCode)
{
    return documents::UnitPriceFromInclusive(Inclusive, documents::TaxRateOf(TaxCode));
}

InvoiceLinePrice ReadInvoiceLinePrice(db::DataSet &Lines)
{
    InvoiceLinePrice l;
    l.CodeType = lineText(Lines, "CODETYPE");
    l.Code = lineText(Lines, "LINECODE");
    l.Unit = lineText(Lines, "LINEUNIT");
    l.TaxCode = lineText(Lines, "TAXCODE");
    l.CatalogueName = lineText(Lines, "LINKEDCATALOGUENAME");
    l.Quantity = lineNumber(Lines, "INVOICEQTY");
    l.PriceOverride = Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool();
    l.StandardPrice = lineNumber(Lines, "STANDARDUNITPRICE");
    l.CustomerPrice = lineNumber(Lines, "CUSTOMERUNITPRICE");
    l.CalculatedPrice = lineNumber(Lines, "CALCULATEDUNITPRICE");
    l.DiscountPercent = lineNumber(Lines, "DISCOUNTPERCENT");
    l.UnitPrice = lineNumber(Lines, "INVOICEUNITPRICE");
    l.ExtendedNett = lineNumber(Lines, "EXTENDEDNETTPRICE");
    l.DiscountAmount = lineNumber(Lines, "DISCOUNTAMOUNT");
    l.UnitTax = lineNumber(Lines, "INVOICEUNITTAX");
    l.ExtendedTax = lineNumber(Lines, "EXTENDEDTAX");
    l.ExtendedTotal = lineNumber(Lines, "EXTENDEDTOTALPRICE");
    return l;
}

// Writes the ten calculated figures. Code, unit, tax code, quantity and the override mark were
// input to the pricing and are left alone.
void WriteInvoiceLinePrice(db::DataSet &Lines, const InvoiceLinePrice &Line)
{
    writeIfChanged(Lines, "DISCOUNTPERCENT", Line.DiscountPercent);
    writeIfChanged(Lines, "INVOICEUNITPRICE", Line.UnitPrice);
    writeIfChanged(Lines, "STANDARDUNITPRICE", Line.StandardPrice);
    writeIfChanged(Lines, "EXTENDEDNETTPRICE", Line.ExtendedNett);
    writeIfChanged(Lines, "DISCOUNTAMOUNT", Line.DiscountAmount);
    writeIfChanged(Lines, "INVOICEUNITTAX", Line.UnitTax);
    writeIfChanged(Lines, "EXTENDEDTAX", Line.ExtendedTax);
    writeIfChanged(Lines, "EXTENDEDTOTALPRICE", Line.ExtendedTotal);
    writeIfChanged(Lines, "CUSTOMERUNITPRICE", Line.CustomerPrice);
    writeIfChanged(Lines, "CALCULATEDUNITPRICE", Line.CalculatedPrice);
}

InvoicePricingContext ReadInvoicePricingContext(db::DataSet &Header)
{
    InvoicePricingContext c;
    c.InvoiceDate = Header.fieldByName(QStringLiteral("INVOICEDATE")).value().toDateTime();
    c.Customer = lineText(Header, "CUSTOMER");
    c.CurrencyCode = lineText(Header, "CURRENCYCODE");
    c.ExchangeRate = lineNumber(Header, "EXCHANGERATE");
    return c;
}

bool PriceInvoiceLine(db::DataSet &Lines, db::DataSet &Header, bool DiscountTyped, bool CodeChanged)
{
    InvoiceLinePrice line = ReadInvoiceLinePrice(Lines);
    if (line.Code.trimmed().isEmpty())
        return false;
    // The engine works on a copy: a refusal leaves the line as it was.
    if (!PriceInvoiceLineFigures(line, ReadInvoicePricingContext(Header), DiscountTyped, CodeChanged))
        return false;
    // The row is put into edit mode only after pricing has succeeded, so a refused line isn't left
    // open for editing.
    if (!Lines.isEditing())
        Lines.edit();
    WriteInvoiceLinePrice(Lines, line);
    return true;
}

// An edited line counts only its change, since its old quantity has already been accounted for:
// from 5 to 8 checks 3, while a new line of 8 checks all 8.
db::Decimal QuantityToCheck(bool NewLine, const db::Decimal &NewQty, const db::Decimal &OldQty)
{
    return NewLine ? NewQty : NewQty - OldQty;
}

// The code is required on each kind of invoice. Stock is looked at only for items on direct
// invoices that aren't credit copies.
QString CheckInvoiceLinePost(const LinePostFacts &Facts, db::Transaction *Transaction)
{
    if (Facts.Code.trimmed().isEmpty())
        return kSelectACode;
    if (!Facts.DirectInvoice || Facts.CreditCopy || Facts.CodeType != kItem)
        return QString();
    const db::Decimal change = QuantityToCheck(Facts.NewLine, Facts.NewQty, Facts.OldQty);
    // A lowered or unchanged quantity, such as 8 down to 5 giving -3, needs no more stock, and the
    // left-hand test then skips the stock lookup. A true answer from that lookup means there is a
    // shortage.
    if (change > db::Decimal(0)
        && documents::CheckDirectInvoiceStockAvailable(Facts.Code, change, Facts.Unit, Facts.Site, Transaction))
        return kInsufficientStock;
    return QString();
}

// Zero is refused first, for tracked and untracked items alike. A serial number stands for one
// piece, so its quantity must be 1 or, going the other way, -1; 2 or 0.5 is refused.
QString CheckVariantPost(const db::Decimal &Quantity, bool SerialTracked, const QString &SerialNo)
{
    if (Quantity.isZero())
        return kEnterAQuantity;
    if (SerialTracked) {
        if (Quantity != db::Decimal(1) && Quantity != db::Decimal(-1))
            return kSerialQtyOne;
        if (SerialNo.trimmed().isEmpty())
            return kEnterSerial;
    }
    return QString();
}

// Replaces whatever variants the line had with a single one carrying the full quantity, and
// returns the new row's id, or 0 when none was added. Both statements run in the caller's
// transaction, which is neither committed nor rolled back here, so the delete and insert stand or
// fall together.
qint64 SyncLineVariant(db::Transaction &Transaction, qint64 LineId, const QString &InvoiceNumber,
                       const QString &CodeType, const QString &Code, const db::Decimal &NewQty,
                       const QString &Warehouse, const QString &Location)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    {
        db::Query del(&database, QStringLiteral("delete from SALESINVLINEVARIANTS where HEADERSYSUNIQUEID = :LINE"),
                      &Transaction);
        del.setParam(QStringLiteral("LINE"), LineId);
        del.execute();
    }
    // The delete has already run, so a zero quantity leaves the line with no variants.
    if (NewQty.isZero())
        return 0;
    db::Query ins(&database,
                  QStringLiteral("insert into SALESINVLINEVARIANTS (HEADERSYSUNIQUEID, INVOICENUMBER, CODETYPE, "
                                 "LINECODE, VARIANTQTY, VARIANTWAREHOUSE, VARIANTLOCATION) values (:LINE, :INV, "
                                 ":TYPE, :CODE, :QTY, :WH, :LOC) returning SYSUNIQUEID"),
                  &Transaction);
    ins.setParam(QStringLiteral("LINE"), LineId);
    ins.setParam(QStringLiteral("INV"), InvoiceNumber);
    ins.setParam(QStringLiteral("TYPE"), CodeType);
    ins.setParam(QStringLiteral("CODE"), Code);
    ins.setParam(QStringLiteral("QTY"), QVariant::fromValue(NewQty));
    // A blank warehouse or location is stored as null, not as an empty string.
    ins.setParam(QStringLiteral("WH"), Warehouse.isEmpty() ? QVariant() : QVariant(Warehouse));
    ins.setParam(QStringLiteral("LOC"), Location.isEmpty() ? QVariant() : QVariant(Location));
    ins.execute();
    // The insert returns its generated id as a result row, which has to be fetched before the
    // query is closed.
    const qint64 id = ins.next() ? ins.value(0).toLongLong() : 0;
    ins.close();
    return id;
}

// Each number is followed by a carriage return and each later one is also preceded by one, so "J1"
// and "J2" give J1, two returns, J2, one return. An empty list gives an empty string.
QString BuildSelectedJobs(const QStringList &JobNumbers)
{
    const QString cr(QChar(13));
    QString list;
    for (qsizetype i = 0; i < JobNumbers.size(); ++i) {
        if (i > 0)
            list += cr;
        list += JobNumbers.at(i) + cr;
    }
    return list;
}

} // namespace invoicing
