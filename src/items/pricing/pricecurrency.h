#pragma once
// The conversions of the engine between a document's currency and the base
// currency, and of level prices kept in a level's own currency.

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>

namespace items::pricing {

// The currency of one document as GET_FXPRICEFACTORSP gives it: a base
// amount is the document amount divided by Rate (1 for the base currency).
// Kept as the rate itself rather than its reciprocal, so that a price
// converted in and out again comes back exact.
struct FxConversion {
    db::Decimal rate = 1;
    double factor = 1; // THEPRICEFACTOR as the procedure gave it
    db::Money toBase(const db::Money &amount) const;
    db::Money fromBase(const db::Money &amount) const;
};

// Runs GET_FXPRICEFACTORSP. A currency the procedure finds no rate for, and
// a factor or rate that is 0, negative or not a number, is refused
// (refusePrice) instead of being used.
FxConversion fxConversion(const QString &Level, const QString &CurrencyCode, qint64 SpecialPriceId,
                          const db::Decimal &ExchangeRate, const QDateTime &Date, const QString &CodeType,
                          const QString &Code, const QString &CatalogueName);

// A level price in the base currency when the level's currency is known
// already (blank: the base currency); refused when that currency has no
// rate today.
db::Money levelPriceToBase(const QString &LevelCurrency, const db::Money &Price);

} // namespace items::pricing
