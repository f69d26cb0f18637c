#pragma once
// The rules of a direct invoice's lines as plain functions, usable without
// the invoicing screen: the line types and their defaults, when the
// quantity may be typed, the line's price through the shared price engine,
// what a line and a stock row must hold before they are stored, and the
// stock row kept in step with a typed quantity, written with the line in
// one unit of work.
//
//     InvoiceLinePrice line = ReadInvoiceLinePrice(*qryDetailLines_);
//     PriceInvoiceLineFigures(line, header, /*DiscountTyped*/ false, /*CodeChanged*/ true);
//     WriteInvoiceLinePrice(*qryDetailLines_, line);

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Transaction;
}

namespace invoicing {

// --- line types

// The types a line may take: a direct invoice offers "Item Code",
// "Descriptor Code" and "Catalogue Code"; any other invoice shows
// "Kitset Code" too (its lines are never typed).
const QStringList &InvoiceLineTypes(bool DirectInvoice);
// The type of a new direct invoice line from the stored rule
// (SALESRULES.DEFAULTINVOICELINETYPE): a short word of an older company
// ("Item", "Descriptor") means the same with " Code"; what a direct
// invoice does not offer ("Labour", blank) gives "Item Code".
QString DefaultInvoiceLineType(const QString &StoredRule);
// The number of a new line: the highest of the invoice's lines + 10; 10
// on an empty invoice.
int NextInvoiceLineNumber(const QList<int> &LineNumbers);

// What the line type makes of the line's boxes.
struct LineTypeRules {
    bool MasterButton = false;  // the code box's button that opens the master
    bool UnitPickList = false;  // the unit from the item's units, else free text
    bool VariantsShown = false; // "Line Variants" and "Enter Qty's"
};
LineTypeRules RulesOfLineType(const QString &CodeType);
// The unit box: only on a Planned invoice, and for items and descriptors
// only while the quantity is 0.
bool InvoiceUnitEnabled(bool Planned, const QString &CodeType, const db::Decimal &Quantity);

// What the quantity rule asks of the line.
struct QuantityRuleFacts {
    bool DirectInvoice = false;
    bool IsItem = false;
    // The item's default issue warehouse and location at the invoice's
    // site for "Sales" both exist.
    bool HasIssuePlace = false;
    bool Tracked = false; // in any of the seven ways
    int VariantRows = 0;
};
// "Invoice Qty" may be typed: never on an invoice that is not direct;
// always on a line that is not an item; an item only with its issue place
// at the site, untracked, and fewer than 2 stock rows. Otherwise the
// quantity comes from the stock rows.
bool InvoiceQtyMayBeTyped(const QuantityRuleFacts &Facts);
// The facts for a line, read from the item.
QuantityRuleFacts ReadQuantityRuleFacts(bool DirectInvoice, const QString &CodeType, const QString &Code,
                                        const QString &Site, int VariantRows);

// --- pricing

// What the pricing reads from the invoice header.
struct InvoicePricingContext {
    QDateTime InvoiceDate;
    QString Customer;
    QString CurrencyCode;
    db::Decimal ExchangeRate;
};

// The price columns of one invoice line (SALESINVOICELINES).
struct InvoiceLinePrice {
    QString CodeType;            // CODETYPE
    QString Code;                // LINECODE
    QString Unit;                // LINEUNIT
    QString TaxCode;             // TAXCODE
    QString CatalogueName;       // LINKEDCATALOGUENAME
    db::Decimal Quantity;        // INVOICEQTY
    bool PriceOverride = false;  // PRICEOVERRIDE
    db::Money StandardPrice;     // STANDARDUNITPRICE
    db::Money CustomerPrice;     // CUSTOMERUNITPRICE
    db::Money CalculatedPrice;   // CALCULATEDUNITPRICE
    db::Decimal DiscountPercent; // DISCOUNTPERCENT
    db::Money UnitPrice;         // INVOICEUNITPRICE
    db::Money ExtendedNett;      // EXTENDEDNETTPRICE
    db::Money DiscountAmount;    // DISCOUNTAMOUNT
    db::Money UnitTax;           // INVOICEUNITTAX, unrounded
    db::Money ExtendedTax;       // EXTENDEDTAX
    db::Money ExtendedTotal;     // EXTENDEDTOTALPRICE
};

// The user typed "Std Price": not after a code change, and the calculated
// and the customer price differ by 0.001 or more.
bool CustomerPriceTyped(bool CodeChanged, const InvoiceLinePrice &Line);
// Prices the line through the engine (items::PriceLineDetails): the
// customer price goes in as the standard price when it was typed; the
// nine figures come back, and the calculated price only when the customer
// price was not typed. A blank code is not priced (false). An engine
// refusal (db::Abort, the user was told) and database errors pass on with
// the line unchanged.
bool PriceInvoiceLineFigures(InvoiceLinePrice &Line, const InvoicePricingContext &Header, bool DiscountTyped,
                             bool CodeChanged);
// The net unit price of "Unit Incl Price": incl / (1 + rate of the tax
// code / 100).
db::Money InvoiceUnitPriceFromInclusive(const db::Money &Inclusive, const QString &TaxCode);

// The price columns of the current record of a lines dataset, and back
// (in edit; a value that did not change is not written again).
InvoiceLinePrice ReadInvoiceLinePrice(db::DataSet &Lines);
void WriteInvoiceLinePrice(db::DataSet &Lines, const InvoiceLinePrice &Line);
// The header's pricing context (INVOICEDATE, CUSTOMER, CURRENCYCODE,
// EXCHANGERATE).
InvoicePricingContext ReadInvoicePricingContext(db::DataSet &Header);
// The current line of a direct invoice priced: put in edit when it is not
// (the caller posts it), its figures read, priced against the header and
// written back. False, with nothing changed, for a blank code.
bool PriceInvoiceLine(db::DataSet &Lines, db::DataSet &Header, bool DiscountTyped, bool CodeChanged);

// --- posting

inline const QString kSelectACode = QStringLiteral("Please select a code");
inline const QString kInsufficientStock = QStringLiteral("Sorry - there is insufficient stock available");
inline const QString kEnterAQuantity = QStringLiteral("Please enter a Quantity");
inline const QString kSerialQtyOne = QStringLiteral("Serial Tracked Items can only have a qty of 1 or -1");
inline const QString kEnterSerial = QStringLiteral("Please enter the Serial Number");

// The quantity whose stock a post checks: all of it for a new line, else
// only what it rose by (a lowered quantity checks nothing).
db::Decimal QuantityToCheck(bool NewLine, const db::Decimal &NewQty, const db::Decimal &OldQty);

struct LinePostFacts {
    bool DirectInvoice = false;
    bool CreditCopy = false; // lines copied by a credit are stored as they are
    bool NewLine = false;
    QString CodeType;
    QString Code;
    QString Unit;
    QString Site;
    db::Decimal NewQty;
    db::Decimal OldQty;
};
// Why the line may not be stored, blank when it may: no code, or an item
// of a direct invoice whose rise is above the free stock at the site.
// Transaction: the one that stores the line, so the test and the post
// read the same stock.
QString CheckInvoiceLinePost(const LinePostFacts &Facts, db::Transaction *Transaction = nullptr);
// Why a stock row may not be stored, blank when it may.
QString CheckVariantPost(const db::Decimal &Quantity, bool SerialTracked, const QString &SerialNo);

// The stock row of a line whose quantity is typed, kept in step with it
// through Transaction (the line's own unit of work): when the quantity
// changed, the line's rows go and, unless it is 0, one row of the new
// quantity is stored at Warehouse / Location. The new row's key.
qint64 SyncLineVariant(db::Transaction &Transaction, qint64 LineId, const QString &InvoiceNumber,
                       const QString &CodeType, const QString &Code, const db::Decimal &NewQty,
                       const QString &Warehouse, const QString &Location);

// --- job selection

// The picked job orders as the run reads them: each number followed by a
// carriage return, a further carriage return between two numbers.
QString BuildSelectedJobs(const QStringList &JobNumbers);

} // namespace invoicing
