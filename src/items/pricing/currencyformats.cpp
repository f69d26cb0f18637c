#include "items/pricing/currencyformats.h"

#include "common/currencydisplay.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

db::Decimal GetExchangeRate(const QString &CurrencyCode, const QDateTime &Date)
{
    db::Query q(&pricing::priceDatabase(),
                QStringLiteral("execute procedure GET_EXCHANGERATE (:CURRENCYCODE, :THEDATE)"),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("CURRENCYCODE"), CurrencyCode);
    q.setParam(QStringLiteral("THEDATE"), Date.date());
    q.execute();
    return pricing::decimalOf(q.value(QStringLiteral("THEEXCHANGERATE")));
}

db::Decimal GetTriangulatedRate(const QString &PaymentCurrency, const QString &InvoiceCurrency,
                                const db::Decimal &PaymentExchangeRate, const QDateTime &PaymentDate)
{
    db::Query q(&pricing::priceDatabase(),
                QStringLiteral("execute procedure GET_TRIANGULATEDRATE (:PAYMENTCURRENCY, :PAYMENTRATE, :THEDATE, "
                               ":INVOICECURRENCY)"),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("PAYMENTCURRENCY"), PaymentCurrency);
    q.setParam(QStringLiteral("PAYMENTRATE"), PaymentExchangeRate.toDouble());
    q.setParam(QStringLiteral("THEDATE"), PaymentDate.date());
    q.setParam(QStringLiteral("INVOICECURRENCY"), InvoiceCurrency);
    q.execute();
    return pricing::decimalOf(q.value(QStringLiteral("THERATE")));
}

QString GetCurrencyDisplayFormat(const QString &CurrencyCode)
{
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
    return CurrencyDecimals >= 3 && CurrencyDecimals <= 6 ? db::Money(1, CurrencyDecimals) : db::Money(1, 2);
}

db::Money GetSmallestCurrencyAmount()
{
    return GetSmallestCurrencyAmount(common::NumberOfDecimalPlaces());
}

} // namespace items
