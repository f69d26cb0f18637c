/*
 * Turns prices between a document's currency, the base currency and the currency a level is kept
 * in. Document amounts are multiplied by a factor that a database procedure gives, while level
 * prices are divided by today's exchange rate, so the two figures are not interchangeable. On
 * either path a factor or rate of 0 or less ends in refusePrice before it is used. The functions
 * at the end read the levels stored on an order together with its override flag.
 */
#include "items/pricing/pricecurrency.h"

#include "items/pricing/currencyformats.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"


namespace items {

namespace pricing {

namespace {

const QString kFxFactor = QStringLiteral(
    "execute procedure GET_FXPRICEFACTORSP (:PRICELEVEL, :CURRENCYCODE, :EXCHANGERATE, :THEDATE, :CODETYPE, :CODE, "
    ":CATALOGUENAME, :SPECIALPRICEID)");

// The procedure's own refusal of a currency without a rate.
bool isNoRateError(const db::DbError &e)
{
    // The marker is looked for anywhere in the message and in either case, because the server puts
    // text of its own around an exception.
    return e.serverMessage().contains(QLatin1String("NO_EXCHANGERATE"), Qt::CaseInsensitive);
}

} // namespace

db::Money FxConversion::toBase(const db::Money &amount) const
{
    // A factor of 1 skips the arithmetic, so the amount comes back exactly as it went in.
    // Otherwise 10 at a factor of 2 becomes 20.
    return factor == db::Decimal(1) ? amount : product(amount, factor);
}

db::Money FxConversion::fromBase(const db::Money &amount) const
{
    // The inverse of toBase: 20 at a factor of 2 gives 10. The division relies on a factor other
    // than 0, which fxConversion checks before it hands one out.
    return factor == db::Decimal(1) ? amount : quotient(amount, factor);
}

FxConversion fxConversion(const QString &Level, const QString &CurrencyCode, qint64 SpecialPriceId,
                          const db::Decimal &ExchangeRate, const QDateTime &Date, const QString &CodeType,
                          const QString &Code, const QString &CatalogueName)
{
    // The procedure and the refusal texts work by the day, so the time of day is dropped here.
    const QDate day = Date.date();
    FxConversion fx;
    try {
        // The company's own procedure may keep what it works out (a log, a
        // cache of rates): it is then given a committed transaction of its
        // own.
        runCompanyProcedure(kFxFactor, QStringLiteral("price factor nodberror"), [&](db::Query &q) {
            q.setParam(QStringLiteral("PRICELEVEL"), Level);
            q.setParam(QStringLiteral("CURRENCYCODE"), CurrencyCode);
            q.setParam(QStringLiteral("EXCHANGERATE"), ExchangeRate.toDouble());
            q.setParam(QStringLiteral("THEDATE"), day);
            q.setParam(QStringLiteral("CODETYPE"), CodeType);
            q.setParam(QStringLiteral("CODE"), Code);
            q.setParam(QStringLiteral("CATALOGUENAME"), CatalogueName);
            q.setParam(QStringLiteral("SPECIALPRICEID"), SpecialPriceId);
            q.execute();
            fx.factor = decimalOf(q.value(QStringLiteral("THEPRICEFACTOR")));
        });
    } catch (const db::DbError &e) {
        // Just the missing rate becomes a price refusal; other database errors travel on to the
        // caller as they came.
        if (isNoRateError(e))
            refusePrice(noExchangeRateText(CurrencyCode, day));
        throw;
    }
    // A factor that would turn prices into 0 or change their sign is never
    // multiplied or divided by (decimalOf gives 0 for NULL and NaN).
    if (fx.factor <= db::Decimal(0)) {
        // A blank code stands for the base currency. There is no currency to name in the message
        // then, so it shows the factor itself.
        if (CurrencyCode.trimmed().isEmpty())
            refusePrice(QStringLiteral("The currency factor of the base currency is %1, so no price can be "
                                       "converted by it")
                            .arg(fx.factor.toString()));
        refusePrice(noExchangeRateText(CurrencyCode, day));
    }
    return fx;
}

db::Money levelPriceToBase(const QString &LevelCurrency, const db::Money &Price)
{
    if (LevelCurrency.trimmed().isEmpty())
        return Price;
    const QDateTime now = QDateTime::currentDateTime();
    const db::Decimal rate = GetExchangeRate(LevelCurrency, now);
    // This check also keeps the division below from dividing by 0.
    if (rate <= db::Decimal(0))
        refusePrice(noExchangeRateText(LevelCurrency, now.date()));
    // A level price of 30 at a rate of 1.5 is 20 in the base currency.
    return quotient(Price, rate);
}

} // namespace pricing

db::Decimal GetFxPriceFactor(const QString &Level, const QString &CurrencyCode, qint64 SpecialPriceId,
                        const db::Decimal &ExchangeRate, const QDateTime &Date, const QString &CodeType,
                        const QString &Code, const QString &CatalogueName)
{
    return pricing::fxConversion(Level, CurrencyCode, SpecialPriceId, ExchangeRate, Date, CodeType, Code,
                                 CatalogueName)
        .factor;
}

db::Money ConvertLevelPriceToBase(const QString &Level, bool IsPriceLevel, const db::Money &Price)
{
    db::Query q(&pricing::priceDatabase(),
                IsPriceLevel ? QStringLiteral("select CURRENCYCODE from PRICELEVELS where PRICELEVEL = :LEVEL")
                             : QStringLiteral("select CURRENCYCODE from RATELEVELS where RATELEVEL = :LEVEL"),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("LEVEL"), Level);
    q.execute();
    // A level without a row gives a blank currency, just like a level kept in the base currency,
    // so its price comes back unchanged.
    const QString currency = q.next() ? q.value(0).toString() : QString();
    q.close();
    return pricing::levelPriceToBase(currency, Price);
}

namespace {

// The order's levels; false (outputs untouched) for an unknown order.
bool readOrderLevels(const QString &sql, const QString &OrderNumber, QString *PriceLevel, QString *RateLevel)
{
    db::Query q(&pricing::priceDatabase(), sql, pricing::priceTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    if (!q.next())
        return false;
    *PriceLevel = q.value(QStringLiteral("PRICELEVEL")).toString();
    // The sales order statement does not select RATELEVEL, so its caller passes null and the
    // column is not read.
    if (RateLevel)
        *RateLevel = q.value(QStringLiteral("RATELEVEL")).toString();
    // The answer is the order's override flag, not whether the order was found. An order whose
    // flag is 0 also gives false, but by then its levels have been written to the outputs.
    const bool overrides = q.value(QStringLiteral("OVERRIDEPRICELEVELS")).toInt() != 0;
    q.close();
    return overrides;
}

} // namespace

bool GetJobOrderPriceLevels(QString &PriceLevel, QString &RateLevel, const QString &OrderNumber)
{
    return readOrderLevels(QStringLiteral("select PRICELEVEL, RATELEVEL, OVERRIDEPRICELEVELS from JOBHEADER "
                                          "where ORDERNUMBER = :ORDERNUMBER"),
                           OrderNumber, &PriceLevel, &RateLevel);
}

bool GetSalesOrderPriceLevel(QString &PriceLevel, const QString &OrderNumber)
{
    return readOrderLevels(QStringLiteral("select PRICELEVEL, OVERRIDEPRICELEVELS from SALESHEADER "
                                          "where ORDERNUMBER = :ORDERNUMBER"),
                           OrderNumber, &PriceLevel, nullptr);
}

} // namespace items
