/*
 * Works out what a purchase line pays per unit and finds codes by a supplier's own product code. A
 * price starts from the supplier's row, or from the standard buy price when there is none, then
 * passes through quantity break, purchase conversion and line unit in that order. The steps build
 * on each other, so moving one changes the result. Reads go through pricing::priceDatabase and
 * pricing::priceTransaction.
 */
#include "items/pricing/buyprices.h"

#include "items/pricing/currencyformats.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>

namespace items {

using pricing::decimalOf;
using pricing::product;
using pricing::quotient;

namespace {

// GetSupplierBuyPrice reads this row by position: 0 is the unit price, 1 the conversion, 2 to 6
// the break quantities and 7 to 11 the break prices.
QString buyRowSql(bool IsItem)
{
    return QStringLiteral("select first 1 UNITBUYPRICE, PURCHASECONVERSION, BREAK1QTY, BREAK2QTY, BREAK3QTY, "
                          "BREAK4QTY, BREAK5QTY, BREAK1BUYPRICE, BREAK2BUYPRICE, BREAK3BUYPRICE, BREAK4BUYPRICE, "
                          "BREAK5BUYPRICE from %1 where %2 = :CODE and SUPPLIER = :SUPPLIER order by SYSUNIQUEID")
        .arg(IsItem ? QStringLiteral("ITEMBUYPRICES") : QStringLiteral("DESCRIPTORBUYPRICES"),
             IsItem ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"));
}

QString codeBySupplierCode(const char *table, const char *field, const QString &SupplierCode,
                           const QString &Supplier)
{
    // The table and field names go into the statement as text, so they must be constants like
    // those passed below; what the user typed is bound.
    db::Query q(&pricing::priceDatabase(),
                QStringLiteral("select first 1 %1 from %2 where SUPPLIER = :SUPPLIER "
                               "and upper(SUPPLIERCODE) = upper(:SUPPLIERCODE) order by SYSUNIQUEID")
                    .arg(QLatin1String(field), QLatin1String(table)),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("SUPPLIER"), Supplier);
    q.setParam(QStringLiteral("SUPPLIERCODE"), SupplierCode);
    q.execute();
    const QString code = q.next() ? q.value(0).toString() : QString();
    q.close();
    return code;
}

} // namespace

db::Money GetStdBuyPriceInCurrency(const QString &Code, bool IsItem, const QString &CurrencyCode)
{
    db::Query q(&pricing::priceDatabase(),
                IsItem ? QStringLiteral("select STDBUYPRICE from ITEMMASTER where ITEMCODE = :CODE")
                       : QStringLiteral("select STDBUYPRICE from DESCRIPTORMASTER where DESCRIPTORCODE = :CODE"),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    // An unknown code is priced at 0 rather than refused.
    db::Money price = q.next() ? decimalOf(q.value(0)) : db::Money(0);
    q.close();
    if (CurrencyCode.trimmed().isEmpty())
        return price;
    const QDateTime now = QDateTime::currentDateTime();
    const db::Decimal rate = GetExchangeRate(CurrencyCode, now);
    // Without a rate the price would silently become 0.
    if (!(rate > db::Decimal(0)))
        pricing::refusePrice(pricing::noExchangeRateText(CurrencyCode, now.date()));
    // A price of 10 at a rate of 1.5 gives 15.
    return product(price, rate);
}

db::Money GetSupplierBuyPrice(const QString &Supplier, const QString &Code, const QString &Unit,
                              const db::Decimal &Quantity, bool IsItem, const db::Money &GivenPrice,
                              bool UseGivenPrice, const QString &CurrencyCode)
{
    db::Query q(&pricing::priceDatabase(), buyRowSql(IsItem), pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.setParam(QStringLiteral("SUPPLIER"), Supplier);
    q.execute();
    db::Money price;
    if (!q.next()) {
        q.close();
        // Of the two sources, the standard price alone is converted with CurrencyCode; the prices
        // in a supplier's row are taken as stored.
        price = UseGivenPrice ? GivenPrice : GetStdBuyPriceInCurrency(Code, IsItem, CurrencyCode);
    } else {
        price = UseGivenPrice ? GivenPrice : decimalOf(q.value(0));
        const db::Decimal conversion = decimalOf(q.value(1));
        // The nearest break below the quantity as given; the lowest on a tie.
        int chosen = -1;
        db::Decimal nearest;
        // With breaks at 10, 50 and 100, a quantity of 60 lies 50 above the first and 10 above the
        // second, so the price of 50 is taken. A quantity of exactly 50 is not above that break
        // and gets the price of 10. A break of 0 is an unused column.
        for (int n = 0; n < 5; ++n) {
            const db::Decimal breakQty = decimalOf(q.value(2 + n));
            if (breakQty.isZero() || !(Quantity > breakQty))
                continue;
            if (chosen < 0 || Quantity - breakQty < nearest) {
                chosen = n;
                nearest = Quantity - breakQty;
            }
        }
        if (chosen >= 0)
            price = decimalOf(q.value(7 + chosen));
        q.close();
        // A price of 24 with a conversion of 12 becomes 2. This applies to a break price and to
        // GivenPrice as well; a conversion of 0 is skipped, which also avoids dividing by it.
        if (!conversion.isZero())
            price = quotient(price, conversion);
    }
    // Descriptors have no unit step here: their price is returned as it stands.
    if (IsItem) {
        // A unit without a conversion row is the stock unit: a factor of 0
        // converts nothing, as on the sell side.
        db::Decimal factor;
        GetItemUnitFactorAndDiscount(Code, Unit, factor);
        if (!factor.isZero())
            price = product(price, factor);
    }
    return price;
}

void GetItemCodeBySupplierCode(const QString &SupplierCode, const QString &Supplier, QString &ItemCode)
{
    ItemCode = codeBySupplierCode("ITEMBUYPRICES", "ITEMCODE", SupplierCode, Supplier);
}

void GetDescriptorCodeBySupplierCode(const QString &SupplierCode, const QString &Supplier,
                                     QString &DescriptorCode)
{
    DescriptorCode = codeBySupplierCode("DESCRIPTORBUYPRICES", "DESCRIPTORCODE", SupplierCode, Supplier);
}

} // namespace items
