// Special prices: agreements for one customer, the customers of a price
// level or everybody, on one code, a pricing group or all codes.

#include "items/pricing/specialprices.h"

#include "core/fieldlookups.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QMap>
#include <array>
#include <optional>

namespace items {

namespace pricing {

namespace {

const QStringList kCustomerKinds = {QStringLiteral("Specific Customer"), QStringLiteral("Customers with Price Level"),
                                    QStringLiteral("All Customers")};
const QStringList kItemWords = {QStringLiteral("Specific Item"), QStringLiteral("Items with Pricing Group"),
                                QStringLiteral("All Items")};
const QStringList kDescriptorWords = {QStringLiteral("Specific Descriptor"),
                                      QStringLiteral("Descriptors with Pricing Group"),
                                      QStringLiteral("All Descriptors")};

// The rows of the nine tiers, one branch per tier on the index of the
// stored tier key (SPECIALPRICING_RULES writes it), with the rows at or
// below the quantity's size; whether agreements for negative quantities
// exist rides along for a negative line. The key holds a missing customer
// or code selection as blank: an agreement saved without the selection its
// tier tests is for nobody, not for the lines whose customer or code is
// blank, so such rows are left out.
QString candidatesSql()
{
    QStringList branches;
    for (int tier = 1; tier <= 9; ++tier) {
        QString selected;
        if ((tier - 1) / 3 < 2)
            selected += QStringLiteral(" and S.CUSTOMERSELECTION is not null");
        if ((tier - 1) % 3 < 2)
            selected += QStringLiteral(" and S.CODESELECTION is not null");
        branches << QStringLiteral(
                        "select %1 as TIER, S.SYSUNIQUEID, S.CODEUNIT, COALESCE(S.SPECIALPRICEQTY, 0) as MINQTY, "
                        "S.DISCOUNTORPRICE, S.SPECIALPRICINGVALUE, S.CURRENCYCODE, "
                        "IIF(:NEGATIVE = 1 and exists (select 1 from SPECIALPRICING N where N.SPECIALPRICEQTY < 0 "
                        "and N.SPECIALPRICINGSTATUS = 'Active' and N.ITEMORDESCRIPTOR = :KIND), 1, 0) as NEGATIVES "
                        "from SPECIALPRICING S where S.TIERKEY = :T%1 "
                        "and S.SPECIALPRICINGSTATUS = 'Active' "
                        "and S.SPECIALPRICINGSTARTDATE <= :PRICEDATE and S.SPECIALPRICINGFINISHDATE >= :FINISHDATE "
                        "and COALESCE(S.SPECIALPRICEQTY, 0) <= :SIZE%2")
                        .arg(tier)
                        .arg(selected);
    }
    return branches.join(QStringLiteral(" union all "));
}

const QString kCandidates = candidatesSql();

const QChar kSeparator(31);

struct Candidate {
    qint64 id = -1;
    QString unit;
    db::Decimal minQty;
    QString discountOrPrice;
    db::Decimal value;
    QString currency;
};

} // namespace

SpecialPriceFound findSpecialPrice(const SpecialPriceAsk &Ask)
{
    const QString kind = Ask.isItem ? QStringLiteral("Items") : QStringLiteral("Descriptors");
    const QStringList &codeWords = Ask.isItem ? kItemWords : kDescriptorWords;
    const QString customerValues[3] = {Ask.customer, Ask.customerLevel, QString()};
    const QString codeValues[3] = {Ask.code, Ask.pricingGroup, QString()};

    const bool negative = Ask.quantity < db::Decimal(0);
    db::Query q(&priceDatabase(), kCandidates, priceTransaction());
    q.setParam(QStringLiteral("NEGATIVE"), negative ? 1 : 0);
    q.setParam(QStringLiteral("KIND"), kind);
    for (int tier = 0; tier < 9; ++tier) {
        const QString key = kind + kSeparator + kCustomerKinds[tier / 3] + kSeparator + customerValues[tier / 3]
            + kSeparator + codeWords[tier % 3] + kSeparator + codeValues[tier % 3];
        q.setParam(QStringLiteral("T%1").arg(tier + 1), key);
    }
    q.setParam(QStringLiteral("PRICEDATE"), Ask.priceDate);
    q.setParam(QStringLiteral("FINISHDATE"), Ask.finishDate.isValid() ? Ask.finishDate : Ask.priceDate);
    q.setParam(QStringLiteral("SIZE"), (negative ? -Ask.quantity : Ask.quantity).toDouble());
    q.execute();
    // The first row of each tier: the largest minimum quantity that fits.
    std::array<std::optional<Candidate>, 9> tiers;
    bool negativesKept = false;
    while (q.next()) {
        negativesKept = q.value(QStringLiteral("NEGATIVES")).toInt() == 1;
        const int tier = q.value(0).toInt() - 1;
        if (tier < 0 || tier > 8)
            continue;
        Candidate c;
        c.id = q.value(1).toLongLong();
        c.unit = q.value(2).toString();
        c.minQty = decimalOf(q.value(3));
        c.discountOrPrice = q.value(4).toString();
        c.value = decimalOf(q.value(5));
        c.currency = q.value(6).toString().trimmed();
        // A specific item is agreed in one unit; one saved without a unit
        // is for none.
        if (Ask.isItem && tier % 3 == 0 && (q.value(2).isNull() || c.unit != Ask.unit))
            continue;
        // With agreements for negative quantities a credit line is matched
        // by its own quantity, not its size.
        if (negativesKept && c.minQty > Ask.quantity)
            continue;
        // The row with the largest minimum quantity; the oldest on a tie.
        std::optional<Candidate> &held = tiers[size_t(tier)];
        if (!held || c.minQty > held->minQty || (c.minQty == held->minQty && c.id < held->id))
            held = c;
    }
    q.close();

    QMap<QString, db::Decimal> rates;
    const auto valueOf = [&](const Candidate &c) {
        db::Money v = c.value;
        if (c.discountOrPrice == QLatin1String("Discount"))
            v = quotient(product(db::Decimal(100) - c.value, Ask.standardSellPrice()), db::Decimal(100));
        if (c.currency.isEmpty())
            return v;
        if (!rates.contains(c.currency))
            rates.insert(c.currency, GetExchangeRate(c.currency, QDateTime::currentDateTime()));
        const db::Decimal rate = rates.value(c.currency);
        // A currency without a rate today is never divided by.
        if (!(rate > db::Decimal(0)))
            refusePrice(noExchangeRateText(c.currency, QDate::currentDate()));
        return quotient(v, rate);
    };

    SpecialPriceFound r;
    for (const std::optional<Candidate> &c : tiers) {
        if (!c)
            continue;
        const db::Money v = valueOf(*c);
        // Best: strictly lower wins, so on equal prices the earlier tier stays.
        if (!r.found || (Ask.best && v < r.price)) {
            r.found = true;
            r.price = v;
            r.id = c->id;
            r.taxInclusive = c->discountOrPrice == QLatin1String("Price Inc Tax");
        }
        if (!Ask.best)
            break;
    }
    return r;
}

} // namespace pricing

bool FindSpecialPrice(const QString &Customer, const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                      const db::Decimal &Quantity, db::Money &Price, qint64 &SpecialPriceId, bool IsItem,
                      bool &TaxInclusive, const QString &PriceLevel, const QString &PricingGroup,
                      const QDateTime &FinishDate, bool Best)
{
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    pricing::SpecialPriceAsk ask;
    ask.customer = Customer;
    ask.code = Code;
    ask.unit = Unit;
    ask.priceDate = PriceDate.date();
    ask.finishDate = FinishDate.isValid() ? FinishDate.date() : QDate();
    ask.quantity = Quantity;
    ask.isItem = IsItem;
    ask.best = Best;
    ask.customerLevel = !blank(Customer)
        ? core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("PRICELEVEL"), Customer,
                                   QStringLiteral("CUSTOMER"), true)
        : (blank(PriceLevel) ? QString() : PriceLevel);
    ask.pricingGroup = !blank(Code)
        ? core::GetFieldValueByKey(IsItem ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                   QStringLiteral("PRICINGGROUP"), Code,
                                   IsItem ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"), true)
        : (blank(PricingGroup) ? QString() : PricingGroup);
    ask.standardSellPrice = [&] { return GetPriceRuleBaseValue(Code, IsItem, QString()); };
    const pricing::SpecialPriceFound found = pricing::findSpecialPrice(ask);
    SpecialPriceId = found.id;
    if (!found.found)
        return false;
    Price = found.price;
    TaxInclusive = found.taxInclusive;
    return true;
}

} // namespace items
