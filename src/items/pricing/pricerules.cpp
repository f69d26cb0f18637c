// Base values of price rules, digit rounding, the pricing procedures of the
// database and the small look-ups the engine calls.

#include "items/master/itempricing.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include "common/textutil.h"

namespace items {

using pricing::decimalOf;
using pricing::priceDatabase;
using pricing::priceTransaction;

namespace {

// The column of a rule's base value; blank for a name that is not a rule.
QString baseColumnOf(const QString &RuleName)
{
    // A blank rule is not treated as an unknown one: it takes the standard sell price, where an
    // unknown name gives a blank column.
    if (RuleName.trimmed().isEmpty())
        return QStringLiteral("STDSELLPRICE");
    switch (PriceMethodBase(PriceMethodIndex(RuleName))) {
    case PriceBase::StdSellPrice: return QStringLiteral("STDSELLPRICE");
    case PriceBase::StdBuyPrice: return QStringLiteral("STDBUYPRICE");
    case PriceBase::LastCost: return QStringLiteral("LASTCOST");
    case PriceBase::AverageCost: return QStringLiteral("AVERAGECOST");
    case PriceBase::StandardCost: return QStringLiteral("STANDARDCOST");
    // None is split by whether the name is in the list of rules. A listed rule without a base of
    // its own still reads the standard sell price; a negative index gives the blank that
    // GetPriceRuleBaseValue tests for.
    case PriceBase::None:
        return PriceMethodIndex(RuleName) >= 0 ? QStringLiteral("STDSELLPRICE") : QString();
    }
    return QString();
}

// No row and a NULL both come back as 0, so callers cannot tell a missing code from a price of 0.
// Every entry of params is bound, so each must name a parameter of the statement.
db::Money firstValue(const QString &sql, const QVariantMap &params)
{
    db::Query q(&priceDatabase(), sql, priceTransaction());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const db::Money v = q.next() ? decimalOf(q.value(0)) : db::Money(0);
    q.close();
    return v;
}

// The power of ten of a digit position (-2: 0.01, 1: 10).
db::Decimal digitStep(int Digit)
{
    // The digit count becomes the scale of the number 1: -2 gives 1 with two decimals, 0.01. The
    // bound keeps a very negative Digit within the largest scale of db::Decimal.
    if (Digit < 0)
        return db::Decimal(1, qBound(0, -Digit, db::Decimal::kMaxScale));
    qint64 v = 1;
    // Digit 0 skips the loop and gives 1, and 2 gives 100. The loop stops at 18 because 10 to the
    // 19th does not fit in a qint64.
    for (int i = 0; i < Digit && i < 18; ++i)
        v *= 10;
    return db::Decimal(v);
}

} // namespace

db::Money GetPriceRuleBaseValue(const QString &Code, bool IsItem, const QString &RuleName)
{
    const QString column = baseColumnOf(RuleName);
    if (column.isEmpty())
        return 0;
    // The column comes from the fixed list above, never from the caller.
    const QString sql = IsItem ? QStringLiteral("select %1 from ITEMMASTER where ITEMCODE = :CODE").arg(column)
                               : QStringLiteral("select %1 from DESCRIPTORMASTER where DESCRIPTORCODE = :CODE").arg(column);
    return firstValue(sql, {{QStringLiteral("CODE"), Code}});
}

// The names are taken by position, 0 to 8 and 18 to 21, so a change in the order of
// ItemPriceCalculationMethods changes which rules catalogue lines accept. The list is built on the
// first call and the same object is returned after that.
const QStringList &CataloguePriceRuleNames()
{
    static const QStringList names = [] {
        const QStringList &all = ItemPriceCalculationMethods();
        return all.mid(0, 9) + all.mid(18, 4);
    }();
    return names;
}

db::Money GetCataloguePriceRuleBaseValue(const QString &Code, const QString &RuleName, int CatalogueNo)
{
    // A blank rule skips both tests below and reads the standard sell price through baseColumnOf.
    const bool blankRule = RuleName.trimmed().isEmpty();
    // A name that is no rule at all is a fault of the row, said before any
    // statement; a rule catalogue lines have no column for has no base.
    if (!blankRule && PriceMethodIndex(RuleName) < 0)
        pricing::refusePrice(pricing::unknownPriceRuleText(RuleName));
    if (!blankRule && common::IndexOfText(RuleName, CataloguePriceRuleNames()) < 0)
        return 0;
    const QString column = baseColumnOf(RuleName);
    return firstValue(QStringLiteral("select %1 from CATALOGUELINES where CATALOGUENO = :NO and CATALOGUECODE = :CODE")
                          .arg(column),
                      {{QStringLiteral("NO"), CatalogueNo}, {QStringLiteral("CODE"), Code}});
}

// Moves up to the next step unless the value already lies on one: with Digit -1 the step is 0.1,
// and 12.31 becomes 12.4.
db::Decimal RoundUpToDigits(int Digit, const db::Decimal &Value)
{
    return Value.roundedToStep(digitStep(Digit), db::Rounding::Up);
}

db::Decimal RoundToDigits(int Digit, const db::Decimal &Value)
{
    const db::Decimal step = digitStep(Digit);
    const db::Decimal below = Value.roundedToStep(step, db::Rounding::Down);
    const db::Decimal twice = (Value - below) * db::Decimal(2);
    if (twice < step)
        return below;
    const db::Decimal above = below + step;
    if (twice > step)
        return above;
    // A half goes to the even neighbour.
    const qint64 multiple = below.dividedBy(step, 0).scaledValue();
    return multiple % 2 == 0 ? below : above;
}

db::Decimal GetQuantityDiscount(const QString &PartyKind, const QString &Party, const QString &CodeKind,
                                const QString &Code, const QString &CatalogueName, const QDateTime &PriceDate,
                                const QString &Unit, const db::Decimal &Quantity)
{
    db::Query q(&priceDatabase(),
                QStringLiteral("execute procedure GET_DISCOUNTQTY (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8)"),
                priceTransaction());
    // The order of this list must be the order of the procedure's parameters, since the loop binds
    // the first entry to P1 and so on. The date goes without its time, and the quantity as a
    // double.
    const QVariantList values = {PartyKind, Party, CodeKind, Code, CatalogueName, PriceDate.date(), Unit,
                                 Quantity.toDouble()};
    for (int i = 0; i < values.size(); ++i)
        q.setParam(QStringLiteral("P%1").arg(i + 1), values.at(i));
    q.execute();
    return decimalOf(q.value(QStringLiteral("THEDISCOUNT")));
}

// Price and TaxInclusive are overwritten even when the result is false, so a caller with an
// earlier price must keep it elsewhere and use these two only on true.
bool GetUserRulesPrice(const QString &CodeTypeWord, const QString &Customer, const QString &Code,
                       const QDateTime &PriceDate, const QString &Unit, const db::Decimal &Quantity,
                       const QString &TaxCode, db::Money &Price, bool &TaxInclusive)
{
    db::Query q(&priceDatabase(),
                QStringLiteral("execute procedure USERRULES_GETPRICE (:PRICEDATE, :PASSEDDESCRIPTORORITEM, "
                               ":PASSEDCUSTOMER, :PASSEDCODE, :PASSEDUNIT, :PASSEDQTY, :PASSEDTAXCODE)"),
                priceTransaction());
    q.setParam(QStringLiteral("PRICEDATE"), PriceDate);
    q.setParam(QStringLiteral("PASSEDDESCRIPTORORITEM"), CodeTypeWord);
    q.setParam(QStringLiteral("PASSEDCUSTOMER"), Customer);
    q.setParam(QStringLiteral("PASSEDCODE"), Code);
    q.setParam(QStringLiteral("PASSEDUNIT"), Unit);
    q.setParam(QStringLiteral("PASSEDQTY"), Quantity.toDouble());
    q.setParam(QStringLiteral("PASSEDTAXCODE"), TaxCode);
    q.execute();
    Price = decimalOf(q.value(QStringLiteral("THERETURNEDPRICE")));
    TaxInclusive = q.value(QStringLiteral("ISTAXINCLUSIVE")).toInt() != 0;
    return q.value(QStringLiteral("PRICERETURNED")).toInt() == 1;
}

// With a caller's Transaction nothing is committed here: the procedure's changes stand or fall
// with that transaction. The result is true when REFRESHLINES comes back as 1.
bool RunOrderPricing(const QString &Order, const QString &OrderClass, const QString &Customer,
                     const QDateTime &PriceDate, db::Transaction *Transaction)
{
    bool refresh = false;
    const auto run = [&](db::Transaction *t) {
        db::Query q(&priceDatabase(),
                    QStringLiteral("execute procedure GET_ORDERPRICING (:PASSEDORDER, :PASSEDORDERCLASS, "
                                   ":PASSEDCUSTOMER, :PRICEDATE)"),
                    t);
        q.setParam(QStringLiteral("PASSEDORDER"), Order);
        q.setParam(QStringLiteral("PASSEDORDERCLASS"), OrderClass);
        q.setParam(QStringLiteral("PASSEDCUSTOMER"), Customer);
        // An order without a date is priced with none, not with a date out
        // of range.
        q.setParam(QStringLiteral("PRICEDATE"), PriceDate.isValid() ? QVariant(PriceDate) : QVariant());
        q.execute();
        refresh = q.value(QStringLiteral("REFRESHLINES")).toInt() == 1;
    };
    // The procedure writes the order's lines: the engine's reads are
    // read-only, so without a caller's transaction it commits in its own.
    if (Transaction)
        run(Transaction);
    else
        db::runInOwnTransaction(priceDatabase(), [&](db::Transaction &t) { run(&t); });
    return refresh;
}

bool HasPriceQuantityBreaks(const QString &Code, const QString &PriceLevel, const QString &CodeType, bool IsSell,
                            const QString &Supplier)
{
    const int type = common::IndexOfText(CodeType, PriceCodeTypes());
    const bool item = type == 0;
    // Position 3 of PriceCodeTypes shares the descriptor table for selling only; for buying it
    // gives false, as does a code type that is not in the list, whose index is negative.
    const bool descriptor = type == 1 || (IsSell && type == 3);
    if (Code.trimmed().isEmpty() || CodeType.trimmed().isEmpty() || (!item && !descriptor))
        return false;
    QString sql = QStringLiteral("select first 1 BREAK1QTY, BREAK2QTY, BREAK3QTY, BREAK4QTY, BREAK5QTY from ");
    QVariantMap params{{QStringLiteral("CODE"), Code}};
    if (IsSell) {
        if (PriceLevel.trimmed().isEmpty())
            return false;
        sql += item ? QStringLiteral("ITEMSELLPRICES where ITEMCODE = :CODE")
                    : QStringLiteral("DESCRIPTORSELLPRICES where DESCRIPTORCODE = :CODE");
        sql += QStringLiteral(" and PRICELEVEL = :LEVEL");
        params.insert(QStringLiteral("LEVEL"), PriceLevel);
    } else {
        sql += item ? QStringLiteral("ITEMBUYPRICES where ITEMCODE = :CODE")
                    : QStringLiteral("DESCRIPTORBUYPRICES where DESCRIPTORCODE = :CODE");
        if (!Supplier.trimmed().isEmpty()) {
            // The clause and its value are added together, because the loop below binds every
            // entry of params. With a blank supplier neither is there.
            sql += QStringLiteral(" and SUPPLIER = :SUPPLIER");
            params.insert(QStringLiteral("SUPPLIER"), Supplier);
        }
    }
    db::Query q(&priceDatabase(), sql, priceTransaction());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    bool breaks = false;
    // One break quantity above 0 is enough. A NULL counts as 0, and a code without a row has no
    // breaks.
    if (q.next())
        for (int i = 0; i < 5; ++i)
            breaks = breaks || decimalOf(q.value(i)) > db::Decimal(0);
    q.close();
    return breaks;
}

namespace pricing {

bool readItemUnit(const QString &ItemCode, const QString &Unit, bool IgnoreCase, db::Decimal &Factor,
                  db::Decimal &Discount)
{
    db::Query q(&priceDatabase(),
                IgnoreCase ? QStringLiteral("select first 1 CONVERSIONFACTOR, DISCOUNTPERCENT from ITEMUNITS "
                                            "where ITEMCODE = :CODE and upper(TOUNIT) = upper(:UNIT)")
                           : QStringLiteral("select first 1 CONVERSIONFACTOR, DISCOUNTPERCENT from ITEMUNITS "
                                            "where ITEMCODE = :CODE and TOUNIT = :UNIT"),
                priceTransaction());
    q.setParam(QStringLiteral("CODE"), ItemCode);
    q.setParam(QStringLiteral("UNIT"), Unit);
    q.execute();
    // Both outputs are set before the row is looked at, so a caller's old values do not survive a
    // unit that is not found.
    Factor = 0;
    Discount = 0;
    const bool found = q.next();
    if (found) {
        Factor = decimalOf(q.value(0));
        Discount = decimalOf(q.value(1));
    }
    q.close();
    return found;
}

} // namespace pricing

// The discount is the result and the factor goes out through Factor, with the unit compared in its
// exact letter case. The found flag is dropped: a missing unit shows as 0 for both, so check
// Factor before dividing by it.
db::Decimal GetItemUnitFactorAndDiscount(const QString &ItemCode, const QString &Unit, db::Decimal &Factor)
{
    db::Decimal discount;
    pricing::readItemUnit(ItemCode, Unit, false, Factor, discount);
    return discount;
}

// Asks only whether a matching row exists, so it selects the constant 1. RulesOnly narrows the
// test by CUSTOMSTYLE, and an unknown code gives false either way.
bool IsCustomSourcedItem(const QString &ItemCode, bool RulesOnly)
{
    QString sql = QStringLiteral("select first 1 1 from ITEMMASTER where ITEMCODE = :CODE and SOURCEDBY = 'Custom'");
    if (RulesOnly)
        sql += QStringLiteral(" and CUSTOMSTYLE = 'Rules'");
    db::Query q(&priceDatabase(), sql, priceTransaction());
    q.setParam(QStringLiteral("CODE"), ItemCode);
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

} // namespace items
