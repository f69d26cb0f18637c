#pragma once
// The line price engine: the unit prices, discount, tax and totals of every
// document line that carries a price, worked out afresh from the database on
// each call. It keeps nothing between calls, so a price row committed by
// another workstation prices the next line.
//
// Amounts are exact decimals. A line is priced on a copy: the caller's
// figures change only when the whole calculation succeeded, so a refusal or
// a database error leaves the line exactly as it was.
//
//     PriceLine line;
//     line.CodeType = "Item Code"; line.Code = "BOLT-M8"; line.Unit = "EA";
//     line.Customer = "Harbour Marine"; line.Quantity = 24; line.TaxCode = "VAT20";
//     PriceLineDetails(line);   // line.NetUnitPrice == 36, line.ExtendedTotal == 1036.80

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Transaction;
}

namespace items {

// The six code types of priced lines, in the order the engine numbers them.
const QStringList &PriceCodeTypes();

// The decimals of a line's extended amounts (EXTENDEDNETTPRICE,
// DISCOUNTAMOUNT, EXTENDEDTAX, EXTENDEDTOTALPRICE are CURRENCY_2DEC): each
// is rounded to them (db::roundToCurrency) before anything sums it.
constexpr int kLineAmountDecimals = 2;

// One line's figures: what the caller passes in and what the engine hands
// back. The field comments name the columns a sales order line passes.
struct PriceLine {
    // --- in
    QString CodeType;             // CODETYPE
    bool PriceEntered = false;    // PRICEOVERRIDE: derive only, look nothing up
    int DiscountEntered = 0;      // with PriceEntered: non-zero = the discount was typed
    QDateTime PriceDate;          // ORDERDATE
    QString Customer;
    QString Code;                 // LINECODE
    QString Unit;                 // LINEUNIT (items)
    db::Decimal Quantity;         // ORDERQTY
    QString TaxCode;
    QString CatalogueName;        // LINKEDCATALOGUENAME
    bool KeepCustomerPrice = false;
    bool OverridePriceLevels = false;
    QString OrderPriceLevel;
    QString OrderRateLevel;
    QString CurrencyCode;         // of the header; blank for the base currency
    db::Decimal ExchangeRate;     // of the header; 0 when it has none
    // --- in and out
    db::Money StandardPrice;      // STANDARDUNITPRICE
    db::Money CustomerPrice;      // CUSTOMERUNITPRICE
    db::Decimal DiscountPercent;  // DISCOUNTPERCENT
    db::Money NetUnitPrice;       // ORDERUNITPRICE
    // --- out
    db::Money ExtendedPrice;      // EXTENDEDNETTPRICE
    db::Money DiscountAmount;     // DISCOUNTAMOUNT
    db::Money UnitTax;            // ORDERUNITTAX
    db::Money ExtendedTax;        // EXTENDEDTAX
    db::Money ExtendedTotal;      // EXTENDEDTOTALPRICE
    // The price found was entered including tax: NetUnitPrice is then that
    // price without the tax, CustomerPrice stays the price as found.
    bool TaxInclusive = false;
    db::Money TaxInclusivePrice;  // that price as entered
};

// The one calculation behind CalculatePrice and CalculatePriceDetails.
// A line refused (a foreign currency without a rate) shows the user why
// and raises the silent abort (db::Abort); database errors pass on. Either
// way the line is left as it was.
void PriceLineDetails(PriceLine &Line);

// The engine by its argument list, for the screens and scripts that call it
// so; both are thin forms over PriceLineDetails.
void CalculatePriceDetails(const QString &CodeType, bool PriceEntered, int DiscountEntered,
                           const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                           const QString &Unit, const db::Decimal &Quantity, const QString &TaxCode,
                           db::Money &StandardPrice, db::Money &CustomerPrice, db::Decimal &DiscountPercent,
                           db::Money &NetUnitPrice, db::Money &ExtendedPrice, db::Money &DiscountAmount,
                           db::Money &UnitTax, db::Money &ExtendedTax, db::Money &ExtendedTotal, bool &TaxInclusive,
                           db::Money &TaxInclusivePrice, const QString &CatalogueName, bool Reserved,
                           bool KeepCustomerPrice, bool OverridePriceLevels, const QString &OrderPriceLevel,
                           const QString &OrderRateLevel, const QString &CurrencyCode,
                           const db::Decimal &ExchangeRate);
void CalculatePrice(const QString &CodeType, bool PriceEntered, int DiscountEntered, const QDateTime &PriceDate,
                    const QString &Customer, const QString &Code, const QString &Unit, const db::Decimal &Quantity,
                    const QString &TaxCode, db::Money &StandardPrice, db::Money &CustomerPrice,
                    db::Decimal &DiscountPercent, db::Money &NetUnitPrice, db::Money &ExtendedPrice,
                    db::Money &DiscountAmount, db::Money &UnitTax, db::Money &ExtendedTax, db::Money &ExtendedTotal,
                    const QString &CatalogueName, bool Reserved, bool KeepCustomerPrice, bool OverridePriceLevels,
                    const QString &OrderPriceLevel, const QString &OrderRateLevel, const QString &CurrencyCode,
                    const db::Decimal &ExchangeRate);

// A sell-price row exists for the code at the level: items in
// ITEMSELLPRICES, descriptors, kitsets and task bills in
// DESCRIPTORSELLPRICES, catalogue codes in CATALOGUESELLPRICES of the named
// catalogue; false for labour, a blank code or an unknown type.
bool HasPriceLevelRow(const QString &Code, const QString &CodeType, const QString &PriceLevel,
                      const QString &CatalogueName);
// The same for an item (IsItem: ITEMSELLPRICES) or descriptor
// (DESCRIPTORSELLPRICES): whether the code has sell prices at the level.
bool PriceLevelHasPrices(const QString &Code, bool IsItem, const QString &PriceLevel);

// The net sell price of an item (IsItem) or descriptor for a customer,
// quantity and date: a custom product's own price, a user-rule price, a
// special price, or the level's price with its breaks, rounding, quantity
// and unit discounts. With best price on, the level's price (no higher
// than the standard price) is undercut by the special price, or by the
// user-rule price where that is below the special price (the special-price
// id is then -1); a user-rule price without a special price is not taken.
// With a Route, the steps are written into it as the price inquiry shows
// them.
db::Money CalculateSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                             bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                             const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                             const db::Decimal &Quantity, bool IsItem, const QString &PriceLevel, QStringList *Route,
                             bool SkipQuantityDiscount, bool CustomLine, const QString &CurrencySymbol, bool Prospect,
                             bool OverridePriceLevels, const QString &OrderPriceLevel, const QString &TaxCode);

db::Money GetItemSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                           const QString &Customer, const QString &Code, const QString &Unit,
                           const QDateTime &PriceDate, const db::Decimal &Quantity, const QString &PriceLevel,
                           bool SkipQuantityDiscount, bool OverridePriceLevels, const QString &OrderPriceLevel);
db::Money GetDescriptorSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                 const QString &Customer, const QString &Code, const QDateTime &PriceDate,
                                 const db::Decimal &Quantity, const QString &PriceLevel, bool SkipQuantityDiscount,
                                 bool OverridePriceLevels, const QString &OrderPriceLevel);
db::Money GetItemPriceForLine(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                              bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                              const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                              const db::Decimal &Quantity, const QString &PriceLevel, bool SkipQuantityDiscount,
                              bool OverridePriceLevels, const QString &OrderPriceLevel, const QString &TaxCode);
db::Money GetDescriptorPriceForLine(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                    bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                                    const QString &Code, const QDateTime &PriceDate, const db::Decimal &Quantity,
                                    const QString &PriceLevel, bool SkipQuantityDiscount, bool CustomLine,
                                    bool OverridePriceLevels, const QString &OrderPriceLevel,
                                    const QString &TaxCode);
// The price of an item, descriptor or labour code for a customer today at
// its own levels; 0 for any other code type.
db::Money GetCustomerSellPrice(const QString &Customer, const QString &CodeType, const QString &Code,
                               const db::Decimal &Quantity, bool SkipQuantityDiscount, const QString &Unit);

// --- base values and rounding of price rules

// The base value of a price rule for an item (ITEMMASTER) or descriptor
// (DESCRIPTORMASTER): STDSELLPRICE for a blank rule name; 0 for a code
// that does not exist or a name that is not a rule. Rule names are matched
// without regard to case.
db::Money GetPriceRuleBaseValue(const QString &Code, bool IsItem, const QString &RuleName);
// The same from a catalogue line (CATALOGUELINES by CATALOGUENO and
// CATALOGUECODE) for the thirteen rules catalogues know; 0 for the other
// rules. A name that is no rule at all is refused (the user is told, then
// the silent abort) before anything is read.
db::Money GetCataloguePriceRuleBaseValue(const QString &Code, const QString &RuleName, int CatalogueNo);
// The rule names catalogue lines know, in their order.
const QStringList &CataloguePriceRuleNames();

// A value rounded at a decimal position (Digit -2: two decimals, 1: tens):
// up towards plus infinity, or to the nearest with halves to the even
// neighbour. Worked out on decimals, so the processor's rounding mode is
// never touched. The result carries the position's decimals (none for tens):
// RoundToDigits(-2, 0.125) is 0.12, RoundUpToDigits(1, 41) is 50.
db::Decimal RoundUpToDigits(int Digit, const db::Decimal &Value);
db::Decimal RoundToDigits(int Digit, const db::Decimal &Value);

// --- quantity discounts, user rules and order re-pricing

// The quantity discount percent of GET_DISCOUNTQTY (0: none).
db::Decimal GetQuantityDiscount(const QString &PartyKind, const QString &Party, const QString &CodeKind,
                                const QString &Code, const QString &CatalogueName, const QDateTime &PriceDate,
                                const QString &Unit, const db::Decimal &Quantity);
// The company's own price rule (USERRULES_GETPRICE): true when it gave a
// price; Price and TaxInclusive are written either way.
bool GetUserRulesPrice(const QString &CodeTypeWord, const QString &Customer, const QString &Code,
                       const QDateTime &PriceDate, const QString &Unit, const db::Decimal &Quantity,
                       const QString &TaxCode, db::Money &Price, bool &TaxInclusive);
// Re-prices an order by GET_ORDERPRICING; true when its lines must be
// reloaded. In Transaction when given (a loop over the lines runs it in
// the transaction its posts share), else in a committed transaction of its
// own (the procedure writes the lines).
bool RunOrderPricing(const QString &Order, const QString &OrderClass, const QString &Customer,
                     const QDateTime &PriceDate, db::Transaction *Transaction = nullptr);
// The code's first sell (IsSell) or buy price row has a quantity break.
bool HasPriceQuantityBreaks(const QString &Code, const QString &PriceLevel, const QString &CodeType, bool IsSell,
                            const QString &Supplier);

// --- currency of documents and levels

// THEPRICEFACTOR of GET_FXPRICEFACTORSP, the factor that turns a document
// amount into the base currency by multiplication (1 for the base
// currency), exact as the procedure gave it. The procedure runs in a
// committed transaction of its own, so a company's version of it may
// write. A currency without a rate, and a factor that is not above 0, are
// refused as the engine refuses them.
db::Decimal GetFxPriceFactor(const QString &Level, const QString &CurrencyCode, qint64 SpecialPriceId,
                        const db::Decimal &ExchangeRate, const QDateTime &Date, const QString &CodeType,
                        const QString &Code, const QString &CatalogueName);
// A level price held in the level's currency (PRICELEVELS or RATELEVELS
// CURRENCYCODE) in the base currency; unchanged for a level in the base
// currency or without a row. A currency without a rate today is refused.
db::Money ConvertLevelPriceToBase(const QString &Level, bool IsPriceLevel, const db::Money &Price);
// The levels of a job or sales order and whether they override the
// customer's; false, with the outputs as they were, for an unknown order.
bool GetJobOrderPriceLevels(QString &PriceLevel, QString &RateLevel, const QString &OrderNumber);
bool GetSalesOrderPriceLevel(QString &PriceLevel, const QString &OrderNumber);

// --- routines the engine calls that belong to the unit, code, labour,
// catalogue and special-price routines

// The DISCOUNTPERCENT of the item's unit (ITEMUNITS), with its
// CONVERSIONFACTOR in Factor; both 0 without a row.
db::Decimal GetItemUnitFactorAndDiscount(const QString &ItemCode, const QString &Unit, db::Decimal &Factor);
// The item is sourced "Custom" (with RulesOnly, also configured by "Rules").
bool IsCustomSourcedItem(const QString &ItemCode, bool RulesOnly);

// --- labour rates, catalogue prices and special prices

// The nine labour rate rules, in their order.
const QStringList &LabourRateRuleNames();
// A labour rule (matched without regard to case) on the code's standard
// rate and cost with the factor; the standard rate for a name that is not
// a rule.
db::Money ApplyLabourRateRule(const QString &RuleName, const db::Money &StandardRate, const db::Money &StandardCost,
                              const db::Decimal &Factor);
// STDSELLRATE and STANDARDCOST of the labour code; 0 for an unknown code.
db::Money GetLabourStdSellRate(const QString &Code);
db::Money GetLabourStandardCost(const QString &Code);
// The net rate of a labour line. StandardRate comes in as the line's given
// rate (0: none, the code's standard rate is used) and goes out as the rate
// used; without a given rate the rule of the rate level (RateLevel, else
// the customer's) applies, then the quantity discount.
db::Money CalculateLabourSellRate(db::Money &StandardRate, db::Money &ListRate, db::Decimal &DiscountPercent,
                                  const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                                  const db::Decimal &Quantity, const QString &RateLevel, bool OverridePriceLevels);
// The net price of a catalogue line: the catalogue's rule at the level
// (PriceLevel, else the customer's) on the line's own prices, then the
// quantity discount. StandardPrice goes out as the rule's base value when a
// rule applied; without a level the line's STDSELLPRICE is the price, at a
// level without a rule the StandardPrice passed in.
db::Money CalculateCatalogueSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                      const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                                      const QString &CatalogueName, const db::Decimal &Quantity,
                                      const QString &PriceLevel, QStringList *Route, bool SkipQuantityDiscount,
                                      bool OverridePriceLevels, const QString &OrderPriceLevel);
// The special price agreed for the line, in the base currency: the first
// of the nine tiers (customer, level, everybody; code, pricing group, all
// codes) with an active agreement valid on the date (still running on
// FinishDate when given), or with Best the lowest of them. PriceLevel and
// PricingGroup stand in for a blank customer or code. An agreement saved
// without the customer, level, code, group or unit its tier tests applies
// to no line. Price and TaxInclusive are written only when one is found;
// SpecialPriceId is -1 when none is.
bool FindSpecialPrice(const QString &Customer, const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                      const db::Decimal &Quantity, db::Money &Price, qint64 &SpecialPriceId, bool IsItem,
                      bool &TaxInclusive, const QString &PriceLevel, const QString &PricingGroup,
                      const QDateTime &FinishDate, bool Best);

} // namespace items
