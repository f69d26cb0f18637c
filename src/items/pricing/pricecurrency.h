#pragma once
// The conversions of the engine between a document's currency and the base
// currency, and of level prices kept in a level's own currency.

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>

namespace items::pricing {

// The currency factor of one document as GET_FXPRICEFACTORSP gives it
// (THEPRICEFACTOR): a document amount times the factor is the base amount,
// a base amount divided by it the document amount (1 for the base
// currency).
struct FxConversion {
    db::Decimal factor = 1;
    db::Money toBase(const db::Money &amount) const;
    db::Money fromBase(const db::Money &amount) const;
};

// Runs GET_FXPRICEFACTORSP in a committed transaction of its own. A
// currency the procedure finds no rate for, and a factor that is not above
// 0 (or not a number), are refused (refusePrice) instead of being used.
FxConversion fxConversion(const QString &Level, const QString &CurrencyCode, qint64 SpecialPriceId,
                          const db::Decimal &ExchangeRate, const QDateTime &Date, const QString &CodeType,
                          const QString &Code, const QString &CatalogueName);

// A level price in the base currency when the level's currency is known
// already (blank: the base currency); refused when that currency has no
// rate today.
db::Money levelPriceToBase(const QString &LevelCurrency, const db::Money &Price);

} // namespace items::pricing
