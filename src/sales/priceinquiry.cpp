/*
 * Prices a code for a customer or a prospect and returns the figures with the route that led to
 * them. CalculatePriceInquiry settles the price level and its currency first, then the tax code
 * and rate, and only then asks the engine for the unit price, because both level and tax code go
 * into that call. The extended and tax-inclusive amounts are derived from the results. The route
 * and mask helpers handle display text and change no amount.
 */
#include "sales/priceinquiry.h"

#include "common/currencydisplay.h"
#include "common/rowreads.h"
#include "core/runstate.h"
#include "documents/lineprices.h"
#include "items/itemservices.h"
#include "platform/db/values.h"

#include <QDateTime>

namespace sales {

namespace {

// The customer's levels with the currency of each, and its tax group, in
// one read.
const QString kCustomerLevels = QStringLiteral(
    "select first 1 C.PRICELEVEL, C.OVERRIDEPRICELEVEL, C.TAXGROUP, "
    "L.CURRENCYCODE, LC.CURRENCYSYMBOL, O.CURRENCYCODE as OVERRIDECURRENCY, OC.CURRENCYSYMBOL as OVERRIDESYMBOL "
    "from CUSTOMERMASTER C "
    "left join PRICELEVELS L on L.PRICELEVEL = C.PRICELEVEL "
    "left join CURRENCYCODES LC on LC.CURRENCYCODE = L.CURRENCYCODE "
    "left join PRICELEVELS O on O.PRICELEVEL = C.OVERRIDEPRICELEVEL "
    "left join CURRENCYCODES OC on OC.CURRENCYCODE = O.CURRENCYCODE "
    "where C.CUSTOMER = :CUSTOMER");
// Used where no customer level was found. The left join keeps the level's row when its currency
// has no row in CURRENCYCODES, so the code still comes back without a symbol.
const QString kLevelCurrency = QStringLiteral(
    "select first 1 L.CURRENCYCODE, C.CURRENCYSYMBOL from PRICELEVELS L "
    "left join CURRENCYCODES C on C.CURRENCYCODE = L.CURRENCYCODE where L.PRICELEVEL = :LEVEL");

struct CustomerLevel {
    // The two currency fields belong to whichever level was chosen, so the three must be set
    // together.
    QString level, currencyCode, currencySymbol, taxGroup;
    bool found = false; // the customer gave a level
};

// The customer's level for the code: the override level where the code
// has sell prices at it, else the customer's own level.
CustomerLevel customerLevel(const QString &Customer, const QString &Code, bool IsItem)
{
    const common::FirstRow row = common::ReadFirstRow(kCustomerLevels, {{QStringLiteral("CUSTOMER"), Customer}});
    const auto text = [&](const char *name) { return db::variantText(row.value(QLatin1String(name))).trimmed(); };
    CustomerLevel c;
    c.taxGroup = text("TAXGROUP");
    const QString override = text("OVERRIDEPRICELEVEL");
    // With own level A and override B, a code priced at B gets B and B's currency, while a code
    // without prices there gets A and A's. A blank override skips the price check.
    if (!override.isEmpty() && items::PriceLevelHasPrices(Code, IsItem, override)) {
        c.level = override;
        c.currencyCode = text("OVERRIDECURRENCY");
        c.currencySymbol = text("OVERRIDESYMBOL");
    } else {
        c.level = text("PRICELEVEL");
        c.currencyCode = text("CURRENCYCODE");
        c.currencySymbol = text("CURRENCYSYMBOL");
    }
    // The tax group is filled even when this is false, and the caller still passes it to the tax
    // matrix.
    c.found = !c.level.isEmpty();
    return c;
}

// The kinds the tax routines count codes by: 0 an item, 1 a descriptor.
int taxCodeKind(bool IsItem)
{
    return IsItem ? 0 : 1;
}

} // namespace

db::Money WithTaxAtRate(const db::Money &Ex, const db::Decimal &Rate)
{
    // An amount of 200 at rate 15 gives 200 + 200 * 15 / 100 = 230.
    return Ex + Ex * Rate / db::Decimal(100);
}

QStringList RouteInLevelCurrency(const QStringList &Route, const QString &SystemString, const QString &Symbol)
{
    // A blank symbol would strip the currency from the lines, and an empty search string would
    // match between characters.
    if (Symbol.trimmed().isEmpty() || SystemString.isEmpty())
        return Route;
    QStringList lines = Route;
    for (QString &line : lines)
        line.replace(SystemString, Symbol, Qt::CaseInsensitive);
    return lines;
}

QString InquiryAmountMask(const QString &Symbol)
{
    constexpr int kMostDecimals = 6;
    const int places = common::DisplayDecimals();
    QString mask = common::BuildCurrencyFormatMask(Symbol, places);
    if (places >= kMostDecimals)
        return mask;
    const core::FormatSettings &f = core::run().RunFormatSettings;
    // The mask's number part is looked up as text and lengthened by the missing places: at two
    // display decimals, 6 - 2 = 4 optional digits follow it. A mask without that text comes back
    // unchanged.
    const QString number = QLatin1Char('0') + QString(f.decimalSeparator) + common::ZeroDecimals(places);
    return mask.replace(number, number + QString(kMostDecimals - places, QLatin1Char('#')));
}

PriceInquiryResult CalculatePriceInquiry(const PriceInquiryRequest &Request)
{
    PriceInquiryResult r;
    r.PriceLevel = Request.PriceLevel.trimmed();
    CustomerLevel customer;
    // For a prospect the empty CustomerLevel stays, with found false, so the requested level is
    // kept and its currency is read below.
    if (!Request.Prospect)
        customer = customerLevel(Request.Customer, Request.Code, Request.IsItem);
    if (customer.found) {
        r.PriceLevel = customer.level;
        r.CurrencyCode = customer.currencyCode;
        r.CurrencySymbol = customer.currencySymbol;
    } else {
        const common::FirstRow currency =
            common::ReadFirstRow(kLevelCurrency, {{QStringLiteral("LEVEL"), r.PriceLevel}});
        r.CurrencyCode = db::variantText(currency.value(QStringLiteral("CURRENCYCODE"))).trimmed();
        r.CurrencySymbol = db::variantText(currency.value(QStringLiteral("CURRENCYSYMBOL"))).trimmed();
    }

    // The tax code first: the engine's own price rules may ask for it, as
    // they do for an order line.
    if (Request.Prospect)
        items::GetDefaultSalesTaxCode(Request.Code, taxCodeKind(Request.IsItem), r.TaxCode, QString());
    else
        items::GetTaxCodeFromMatrix(Request.Customer, Request.Code, taxCodeKind(Request.IsItem),
                                    items::CustomerParty, QString(), customer.taxGroup, r.TaxCode);
    r.TaxRate = documents::TaxRateOf(r.TaxCode);

    // Of the locals handed to the engine, only the route is used after the call.
    db::Money standard, list;
    db::Decimal discount;
    bool taxInclusive = false;
    qint64 specialPriceId = -1;
    QStringList route;
    // The route is written in the company's currency string and turned
    // into the level's symbol below, once.
    r.UnitPrice = items::CalculateSellPrice(
        standard, list, discount, taxInclusive, specialPriceId, Request.Prospect ? QString() : Request.Customer,
        Request.Code, Request.IsItem ? Request.Unit : QString(), QDateTime(Request.PriceDate, QTime()), Request.Qty,
        Request.IsItem, r.PriceLevel, &route, false, false, QString(), Request.Prospect, false, QString(), r.TaxCode);
    r.Route = RouteInLevelCurrency(route, core::run().RunFormatSettings.currencyString, r.CurrencySymbol);
    r.ExtendedPrice = r.UnitPrice * Request.Qty;
    // Asked for by code and kind alone, so the customer, level, quantity and date of the request
    // do not enter this figure.
    r.BaseSellPrice = items::GetPriceRuleBaseValue(Request.Code, Request.IsItem, QString());

    r.BaseSellPriceInclTax = WithTaxAtRate(r.BaseSellPrice, r.TaxRate);
    r.UnitPriceInclTax = WithTaxAtRate(r.UnitPrice, r.TaxRate);
    // Tax goes on the extended amount itself: 0.405 for 10 is 4.05, and at rate 20 that becomes
    // 4.86.
    r.ExtendedPriceInclTax = WithTaxAtRate(r.ExtendedPrice, r.TaxRate);
    return r;
}

} // namespace sales
