/*
 * Supplies exchange rates, the display mask of a currency and its smallest amount. Both rates run
 * a database procedure through the local rateOf, which picks one named output, while the mask
 * joins a currency's symbol with the company's display decimals.
 */
#include "items/pricing/currencyformats.h"

#include "common/currencydisplay.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// The output of a rate procedure, run as the company's procedures are:
// one that writes is given a committed transaction of its own.
QVariant rateOf(const QString &sql, const QVariantMap &params, const QString &output)
{
    QVariant value;
    // The output has to be read inside the body, where the query is at hand. Should the body run
    // again, the later value replaces the earlier one.
    pricing::runCompanyProcedure(sql, QStringLiteral("exchange rate"), [&](db::Query &q) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        value = q.value(output);
    });
    return value;
}

} // namespace

db::Decimal GetExchangeRate(const QString &CurrencyCode, const QDateTime &Date)
{
    return pricing::decimalOf(rateOf(QStringLiteral("execute procedure GET_EXCHANGERATE (:CURRENCYCODE, :THEDATE)"),
                                     {{QStringLiteral("CURRENCYCODE"), CurrencyCode},
                                      {QStringLiteral("THEDATE"), Date.date()}},
                                     QStringLiteral("THEEXCHANGERATE")));
}

db::Decimal GetTriangulatedRate(const QString &PaymentCurrency, const QString &InvoiceCurrency,
                                const db::Decimal &PaymentExchangeRate, const QDateTime &PaymentDate)
{
    // The parameters are matched by name, so the order of the map does not matter. The payment's
    // rate is bound as a double, and the time of day is dropped from the date.
    return pricing::decimalOf(
        rateOf(QStringLiteral("execute procedure GET_TRIANGULATEDRATE (:PAYMENTCURRENCY, :PAYMENTRATE, :THEDATE, "
                              ":INVOICECURRENCY)"),
               {{QStringLiteral("PAYMENTCURRENCY"), PaymentCurrency},
                {QStringLiteral("PAYMENTRATE"), PaymentExchangeRate.toDouble()},
                {QStringLiteral("THEDATE"), PaymentDate.date()},
                {QStringLiteral("INVOICECURRENCY"), InvoiceCurrency}},
               QStringLiteral("THERATE")));
}

QString GetCurrencyDisplayFormat(const QString &CurrencyCode)
{
    // A blank or unknown code leaves the symbol empty, and the mask is built from that.
    QString symbol;
    if (!CurrencyCode.trimmed().isEmpty()) {
        db::Query q(&pricing::priceDatabase(),
                    QStringLiteral("select CURRENCYSYMBOL from CURRENCYCODES where CURRENCYCODE = :CODE"),
                    pricing::priceTransaction());
        q.setParam(QStringLiteral("CODE"), CurrencyCode);
        q.execute();
        if (q.next())
            symbol = q.value(0).toString();
        q.close();
    }
    return common::BuildCurrencyFormatMask(symbol, common::DisplayDecimals());
}

db::Money GetSmallestCurrencyAmount(int CurrencyDecimals)
{
    // 3 decimals give 0.001 and 6 give 0.000001; 0, 2 or 7 all give 0.01.
    return CurrencyDecimals >= 3 && CurrencyDecimals <= 6 ? db::Money(1, CurrencyDecimals) : db::Money(1, 2);
}

db::Money GetSmallestCurrencyAmount()
{
    // Uses the company's number of decimal places, not the display decimals of the mask above.
    return GetSmallestCurrencyAmount(common::NumberOfDecimalPlaces());
}

} // namespace items
