// The sell rates of labour lines: the code's standard rate, or the rule of
// the line's rate level applied to the code's standard rate or cost.

#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "items/master/itempricing.h"
#include "items/pricing/pricecurrency.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

using pricing::decimalOf;
using pricing::product;
using pricing::quotient;

namespace {

// Codes of spaces only count as blank too.
bool labourBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// The code's rates with its rule at the level (none for a blank level) and
// the level's currency, in one statement.
const QString kLabourRate = QStringLiteral(
    "select L.STDSELLRATE, L.STANDARDCOST, R.CALCULATIONMETHOD, R.PRICEFACTOR, R.SYSUNIQUEID, V.CURRENCYCODE "
    "from RDB$DATABASE "
    "left join LABOURMASTER L on L.LABOURCODE = :CODE "
    "left join LABOURSELLRATES R on R.LABOURCODE = :CODE and R.RATELEVEL = :LEVEL "
    "left join RATELEVELS V on V.RATELEVEL = :LEVEL");

// Reads one column of one labour code; an unknown code gives zero, the same as a rate of zero.
// Column is put into the statement's text, since SQL takes no parameter for a column name, so it
// must be a name fixed in the code, as both callers pass. The code itself is bound as a parameter.
db::Money labourMasterValue(const QString &Column, const QString &Code)
{
    db::Query q(&pricing::priceDatabase(),
                QStringLiteral("select %1 from LABOURMASTER where LABOURCODE = :CODE").arg(Column),
                pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    const db::Money v = q.next() ? decimalOf(q.value(0)) : db::Money(0);
    q.close();
    return v;
}

} // namespace

// The position of a name is the case number in ApplyLabourRateRule, so names may not be reordered,
// and a new one needs a case of its own.
const QStringList &LabourRateRuleNames()
{
    static const QStringList names = {
        QStringLiteral("Std labour Rate - ($Value)"), QStringLiteral("Std labour Rate + ($Value)"),
        QStringLiteral("Std labour Rate - (%Value)"), QStringLiteral("Std labour Rate + (%Value)"),
        QStringLiteral("Std labour Cost - ($Value)"), QStringLiteral("Std labour Cost + ($Value)"),
        QStringLiteral("Std labour Cost - (%Value)"), QStringLiteral("Std labour Cost + (%Value)"),
        QStringLiteral("Fixed Rate ($Value)")};
    return names;
}

// With a rate of 50, a cost of 30 and a factor of 10, case 0 gives 40, case 2 gives 45, case 7
// gives 33 and case 8 gives 10.
db::Money ApplyLabourRateRule(const QString &RuleName, const db::Money &StandardRate, const db::Money &StandardCost,
                              const db::Decimal &Factor)
{
    const db::Decimal hundred(100);
    const auto percentOf = [&](const db::Money &v) { return quotient(product(v, Factor), hundred); };
    switch (PriceMethodIndex(RuleName, LabourRateRuleNames())) {
    case 0: return StandardRate - Factor;
    case 1: return StandardRate + Factor;
    case 2: return StandardRate - percentOf(StandardRate);
    case 3: return StandardRate + percentOf(StandardRate);
    case 4: return StandardCost - Factor;
    case 5: return StandardCost + Factor;
    case 6: return StandardCost - percentOf(StandardCost);
    case 7: return StandardCost + percentOf(StandardCost);
    case 8: return Factor;
    default:
        // A name that is not a rule changes nothing.
        return StandardRate;
    }
}

db::Money GetLabourStdSellRate(const QString &Code)
{
    return labourMasterValue(QStringLiteral("STDSELLRATE"), Code);
}

db::Money GetLabourStandardCost(const QString &Code)
{
    return labourMasterValue(QStringLiteral("STANDARDCOST"), Code);
}

// StandardRate goes in and out: a value other than zero is taken as the line's own rate, and zero
// asks for the code's. ListRate and DiscountPercent are only written. For example, a standard rate
// of 80 with a level rule of minus 10 percent, in base currency, lists at 72; a quantity discount
// of 5 percent then returns 68.40.
db::Money CalculateLabourSellRate(db::Money &StandardRate, db::Money &ListRate, db::Decimal &DiscountPercent,
                                  const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                                  const db::Decimal &Quantity, const QString &RateLevel, bool)
{
    // A rate the line was given is kept: no level rule applies to it.
    const bool given = !StandardRate.isZero();
    // The line's own level wins over the customer's. It stays blank for a given rate, so the query
    // below finds no rule.
    QString level;
    if (!given) {
        if (!labourBlank(RateLevel))
            level = RateLevel;
        else if (!labourBlank(Customer))
            level = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("RATELEVEL"), Customer,
                                             QStringLiteral("CUSTOMER"), true);
    }
    db::Query q(&pricing::priceDatabase(), kLabourRate, pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.setParam(QStringLiteral("LEVEL"), level);
    q.execute();
    // The result needs no test: RDB$DATABASE has one row and the joins are left joins, so an
    // unknown code still yields a row, with nulls in it.
    q.next();
    const db::Money stdRate = decimalOf(q.value(0));
    const db::Money stdCost = decimalOf(q.value(1));
    const QString method = q.value(2).toString();
    const db::Decimal factor = decimalOf(q.value(3));
    // The rule's key tells whether the join found a rule. A rule with an unknown method still
    // counts, and ApplyLabourRateRule then returns the standard rate.
    const bool ruleFound = !q.value(4).isNull() && q.value(4).isValid();
    const QString levelCurrency = q.value(5).toString();
    q.close();

    db::Money standard = given ? StandardRate : stdRate;
    db::Money rate = standard;
    if (!labourBlank(level) && ruleFound)
        rate = pricing::levelPriceToBase(levelCurrency, ApplyLabourRateRule(method, stdRate, stdCost, factor));
    // Taken before the quantity discount, so the discount percentage has the undiscounted rate to
    // compare with.
    const db::Money list = rate;

    // Goes by the level passed in, not the one worked out: a level found through the customer
    // still looks for the customer's discount.
    const bool byLevel = !labourBlank(RateLevel);
    const db::Decimal d = GetQuantityDiscount(byLevel ? QStringLiteral("Rate Level") : QStringLiteral("Customer"),
                                              byLevel ? level : Customer, QStringLiteral("Labour"), Code, QString(),
                                              PriceDate, QString(), Quantity);
    if (!d.isZero())
        rate = quotient(product(db::Decimal(100) - d, rate), db::Decimal(100));
    StandardRate = standard;
    ListRate = list;
    // Worked back from the two rates: (72 - 68.40) * 100 / 72 gives 5. A list rate of zero gives
    // zero, which avoids dividing by it.
    DiscountPercent = list.isZero() ? db::Decimal(0) : quotient(product(list - rate, db::Decimal(100)), list);
    return rate;
}

} // namespace items
