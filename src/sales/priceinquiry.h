#pragma once
// What a customer, or a prospect at a price level, would pay for a
// quantity of an item or descriptor: the sell-price engine's unit price
// with its route, the standard sell price, the tax code's rate on each.
// Nothing is written; the figures are what an order line of the same code
// would take.

#include "platform/db/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sales {

struct PriceInquiryRequest {
    bool Prospect = false;
    QString Customer;
    // The level field as it stands: a prospect's chosen level; for a
    // customer what shows until the customer's own level replaces it.
    QString PriceLevel;
    QString Code;
    bool IsItem = true;
    QString Unit;
    db::Decimal Qty;
    QDate PriceDate;
};

struct PriceInquiryResult {
    QString PriceLevel;     // the level priced at
    QString CurrencyCode;   // of that level; blank for the base currency
    QString CurrencySymbol; // of that currency; blank when it has none
    db::Money BaseSellPrice, UnitPrice, ExtendedPrice;
    db::Money BaseSellPriceInclTax, UnitPriceInclTax, ExtendedPriceInclTax;
    QString TaxCode;
    db::Decimal TaxRate;
    QStringList Route;
};

// Ex + Ex x Rate / 100, unrounded.
db::Money WithTaxAtRate(const db::Money &Ex, const db::Decimal &Rate);

// Every occurrence of SystemString (the company's currency string), in any
// letter case, replaced by Symbol; the lines as they are for a blank
// symbol or string.
QStringList RouteInLevelCurrency(const QStringList &Route, const QString &SystemString, const QString &Symbol);

// The display mask of an inquiry amount in the symbol's currency (blank:
// the company's): the display decimals, and up to six where the amount has
// them, so a unit price of 0.405 is not shown as 0.41.
QString InquiryAmountMask(const QString &Symbol);

// The whole calculation. A price the engine refuses (a level in a currency
// without a rate today) has been shown to the user and ends in the silent
// abort (db::Abort); database errors pass on.
PriceInquiryResult CalculatePriceInquiry(const PriceInquiryRequest &Request);

} // namespace sales
