/*
 * Works out what a customer pays for a code and fills in a whole document line from it.
 * PriceLineDetails brings the line's amounts into the base currency, picks the level, has the
 * price worked out by code type, converts back and then adds discount, tax and totals. Items,
 * descriptors, kitsets and task bills go through sellPrice, which tries a custom price, the
 * company's rule, an agreed special price and the level's price in that order; catalogue lines
 * have a shorter path of their own at the end. One PriceReads object is handed through a line's
 * calculation so that its steps work from the same facts. The remaining public functions mostly
 * gather arguments for these paths, and a route of text lines can be recorded on the way without
 * steering the steps themselves.
 */
#include "items/pricing/priceengine.h"

#include "common/currencydisplay.h"
#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "items/master/itempricing.h"
#include "items/pricing/pricecurrency.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/specialprices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

namespace items {

using pricing::PriceReads;

namespace {

// The values are positions in PriceCodeTypes(), because the result of IndexOfText is compared with
// them directly. Adding or moving a type means changing both lists alike. A code type that is not
// in the list comes out below 0.
enum CodeTypeIndex { ItemType = 0, DescriptorType, LabourType, KitsetType, TaskBillType, CatalogueType };

const db::Decimal kHundred(100);

// Codes, levels and units made up of spaces alone count as not given.
bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

using pricing::product;
using pricing::quotient;

// Multiplies before it divides: 15 percent off 200 is (100 - 15) * 200 / 100 = 170. A percentage
// of 0 leaves the price as it is, and a negative one raises it.
db::Money percentOff(const db::Decimal &Percent, const db::Money &Price)
{
    return quotient(product(kHundred - Percent, Price), kHundred);
}

// The reverse of percentOff: a list price of 200 and a net price of 170 give 30 * 100 / 200 = 15.
// A list price of 0 gives 0 percent instead of a division by 0, and a net price above the list
// price gives a negative percentage.
db::Decimal discountPercentOf(const db::Money &List, const db::Money &Net)
{
    return List.isZero() ? db::Decimal(0) : quotient(product(List - Net, kHundred), List);
}

// Kitsets are read as descriptors. Labour, catalogue and unknown types share Kind::Other, so an
// index below 0 can be passed in as it is.
PriceReads::Kind readsKindOf(int typeIndex)
{
    switch (typeIndex) {
    case ItemType: return PriceReads::Kind::Item;
    case DescriptorType:
    case KitsetType: return PriceReads::Kind::Descriptor;
    case TaskBillType: return PriceReads::Kind::TaskBill;
    default: return PriceReads::Kind::Other;
    }
}

// The base value of a rule from the facts already read (the rule's base
// column; STDSELLPRICE for a blank or fixed-price rule; 0 for a name that
// is not a rule).
db::Money baseValueOf(const pricing::CodeFacts &f, const QString &RuleName)
{
    if (blank(RuleName))
        return f.stdSellPrice;
    // A negative index has to be caught before PriceMethodBase is asked, since it names no rule.
    const int rule = PriceMethodIndex(RuleName);
    if (rule < 0)
        return 0;
    switch (PriceMethodBase(rule)) {
    case PriceBase::StdSellPrice:
    case PriceBase::None: return f.stdSellPrice;
    case PriceBase::StdBuyPrice: return f.stdBuyPrice;
    case PriceBase::LastCost: return f.lastCost;
    case PriceBase::AverageCost: return f.averageCost;
    case PriceBase::StandardCost: return f.standardCost;
    }
    return 0;
}

// --- the route of a calculation, as the price inquiry shows it

class Route {
public:
    // The list belongs to the caller and must outlive the Route. With a null pointer the methods
    // that write do nothing, so the pricing code can report its steps without testing first; the
    // text is still put together, though, before add() drops it.
    Route(QStringList *lines, const QString &symbol) : m_lines(lines), m_symbol(symbol) {}
    explicit operator bool() const { return m_lines != nullptr; }
    void clear()
    {
        if (m_lines)
            m_lines->clear();
    }
    void add(const QString &line)
    {
        if (m_lines)
            *m_lines << line;
    }
    // The rounding to two decimals is for display. The value used in the calculation stays
    // unrounded.
    QString amount(const db::Money &value) const
    {
        return ui::formatWithMask(value.rounded(2),
                                  common::BuildCurrencyFormatMask(m_symbol, common::NumberOfDecimalPlaces()));
    }
    // The prefix of a step line; none beyond the last (unit discounts have
    // one more).
    static std::optional<QString> prefix(int step, bool unitDiscount = false)
    {
        // The empty prefix of step 0 and no prefix at all are different answers: the first prints
        // the line without an arrow, the second leaves it out. The deepest route of sellPrice is a
        // break at step 1, a quantity discount at step 2 and a unit discount at step 3, which is
        // why the unit discount has one arrow more.
        switch (step) {
        case 0: return QString();
        case 1: return QStringLiteral("--> ");
        case 2: return QStringLiteral("----> ");
        case 3:
            if (unitDiscount)
                return QStringLiteral("------> ");
            return std::nullopt;
        default: return std::nullopt;
        }
    }
    // A step without a prefix is missing from the route, but the price it describes still counts.
    void step(int step, const QString &text, bool unitDiscount = false)
    {
        if (const auto p = prefix(step, unitDiscount))
            add(*p + text);
    }

private:
    QStringList *m_lines;
    QString m_symbol;
};

// What sellPrice needs to know. The quantity is counted in `unit`, not in stock units.
// `priceLevel` is the level the code is priced at, while `orderPriceLevel` serves just to name the
// party of the quantity discount. A null `route` means that no route is wanted.
struct SellArgs {
    QString customer, code, unit;
    QDateTime priceDate;
    db::Decimal quantity;
    bool isItem = true;
    QString priceLevel;
    QStringList *route = nullptr;
    bool skipQuantityDiscount = false;
    bool customLine = false;
    QString currencySymbol;
    bool prospect = false;
    bool overridePriceLevels = false;
    QString orderPriceLevel;
    QString taxCode;
};

// Amounts in the base currency and, for items, per document unit. `list` is the price before
// discounts on the level path, but equals `net` for a custom, company rule or special price. A
// `specialPriceId` of -1 means that no agreed price applies; PriceLineDetails tests for exactly
// that value when it converts back.
struct SellResult {
    db::Money standard, list, net;
    db::Decimal discount;
    bool taxInclusive = false;
    qint64 specialPriceId = -1;
};

// The party whose quantity discount applies.
std::pair<QString, QString> discountParty(const SellArgs &a, bool routeLevelWins)
{
    // When a route is asked for, the flag from the caller decides and the order's override is not
    // looked at. Without a route the override decides and the flag is ignored.
    if (a.route)
        return routeLevelWins ? std::pair{QStringLiteral("Price Level"), a.priceLevel}
                              : std::pair{QStringLiteral("Customer"), a.customer};
    return a.overridePriceLevels ? std::pair{QStringLiteral("Price Level"), a.orderPriceLevel}
                                 : std::pair{QStringLiteral("Customer"), a.customer};
}

// Without the best-price setting the first source that has a price wins and the function returns
// there. With it, the company's rule and the special price are merely remembered, the level's
// price is worked out in full, and the comparison comes at the end. An `incomingStandard` other
// than 0 matters for items and custom lines alone; the other lines start from the stored prices.
SellResult sellPrice(const SellArgs &a, const db::Money &incomingStandard, PriceReads &reads)
{
    SellResult r;
    Route route(a.route, a.currencySymbol);

    // A custom product's own price: only the quantity discount applies.
    if ((a.isItem || a.customLine) && !incomingStandard.isZero()) {
        // The flag handed over counts only when a route is recorded: the discount is then looked
        // up for the price level if one is given, and for the customer if not.
        const auto [kind, party] = discountParty(a, !blank(a.priceLevel));
        const db::Decimal d = GetQuantityDiscount(kind, party,
                                                  !a.isItem ? QStringLiteral("Descriptor") : QStringLiteral("Item"),
                                                  a.code, QString(), a.priceDate, a.unit, a.quantity);
        r.standard = incomingStandard;
        r.net = percentOff(d, incomingStandard);
        // The percentage is measured against the incoming price because the list price is set to
        // the net price just below. An incoming 200 with 10 percent off gives net 180, list 180
        // and a discount of 10; measured against the list price it would be 0.
        r.discount = discountPercentOf(incomingStandard, r.net);
        r.list = r.net;
        route.clear();
        route.add(QStringLiteral("Std Sell Price: ") + route.amount(r.standard));
        route.add(QStringLiteral("Custom Product: ") + route.amount(r.net));
        route.add(QString());
        return r;
    }

    const pricing::CodeFacts &facts = reads.facts();
    const bool best = facts.getBestPrice;
    // The unit factor is the number of stock units in the document's unit. A factor of 0 means
    // there is nothing to convert, and descriptors are given 0 so that inUnit hands their prices
    // back unchanged.
    const db::Decimal f = a.isItem ? facts.unitFactor : db::Decimal(0);
    const auto inUnit = [&](const db::Money &v) { return f.isZero() ? v : product(v, f); };
    // With a factor of 12, a stock price of 2.50 becomes 30 per document unit and a quantity of 3
    // becomes 36 stock units. The level's breaks are compared with this stock quantity, while the
    // quantity discounts and special prices are asked with the quantity as entered.
    const db::Decimal stockQty = f.isZero() ? a.quantity : product(a.quantity, f);
    r.standard = inUnit(facts.stdSellPrice);
    route.clear();
    int step = 0;
    const auto end = [&] {
        route.add(QString());
        route.add(QStringLiteral("** End Route **"));
    };

    // The company's own rules.
    db::Money userPrice;
    bool userTaxInclusive = false;
    const bool userFound = GetUserRulesPrice(a.isItem ? QStringLiteral("Item Code") : QStringLiteral("Descriptor Code"),
                                             a.customer, a.code, a.priceDate, a.unit, a.quantity, a.taxCode,
                                             userPrice, userTaxInclusive);
    if (userFound) {
        // The company's rule gives its price per stock unit, so an item's price is scaled before
        // it is shown, returned or compared.
        userPrice = a.isItem ? inUnit(userPrice) : userPrice;
        // With the best-price setting the base line is left to the level section below, which is
        // then reached in any case; printing it here as well would show it twice.
        if (!best)
            route.add(QStringLiteral("Base Sell Price: ") + route.amount(r.standard));
        route.add(QStringLiteral("User Rules Price: ") + route.amount(userPrice));
        route.add(QString());
        // A rule's price ends the calculation here, so special prices, breaks, rounding and
        // quantity discounts are not applied to it.
        if (!best) {
            r.net = r.list = userPrice;
            r.taxInclusive = userTaxInclusive;
            end();
            return r;
        }
    }

    // An agreed special price.
    // The customer's level and the code's group are those already read.
    pricing::SpecialPriceAsk ask;
    ask.customer = a.customer;
    ask.code = a.code;
    ask.unit = a.unit;
    // For a named customer this is the customer's own level, even when the code is being priced at
    // another one such as the order's. The priced level stands in only when there is no customer.
    ask.customerLevel = !blank(a.customer) ? reads.customer(a.customer).priceLevel
                                            : (blank(a.priceLevel) ? QString() : a.priceLevel);
    ask.pricingGroup = facts.pricingGroup;
    ask.priceDate = a.priceDate.date();
    ask.quantity = a.quantity;
    ask.isItem = a.isItem;
    ask.best = best;
    // The standard price is handed over per stock unit, without inUnit, because the special price
    // that comes back is scaled as a whole further down. Scaling here too would apply the unit
    // factor twice.
    ask.standardSellPrice = [&facts] { return facts.stdSellPrice; };
    const pricing::SpecialPriceFound special = pricing::findSpecialPrice(ask);
    db::Money specialPrice = special.price;
    const qint64 specialId = special.id;
    const bool specialTaxInclusive = special.taxInclusive;
    const bool specialFound = special.found;
    if (specialFound) {
        specialPrice = a.isItem ? inUnit(specialPrice) : specialPrice;
        if (!best && !userFound)
            route.add(QStringLiteral("Base Sell Price: ") + route.amount(r.standard));
        route.add(QStringLiteral("Special Price: ") + route.amount(specialPrice));
        route.add(QString());
        // An agreed price is final unless the best price is wanted: the level, its breaks and the
        // discounts are passed over.
        if (!best) {
            r.net = r.list = specialPrice;
            r.taxInclusive = specialTaxInclusive;
            r.specialPriceId = specialId;
            end();
            return r;
        }
        r.specialPriceId = specialId;
    }

    // The level's price with its breaks.
    db::Money P;
    const pricing::LevelRow *row = reads.levelRow(a.priceLevel);
    // A code without a row at the level sells at its standard price. That price is already per
    // document unit and needs neither breaks nor a currency conversion.
    if (!row) {
        P = r.standard;
        route.add(QStringLiteral("Base Sell Price: ") + route.amount(P));
        route.add(QString());
        ++step;
    } else {
        // A row whose method is no rule has no price; the line is refused
        // rather than sold at 0.
        if (PriceMethodIndex(row->method) < 0)
            pricing::refusePrice(pricing::unknownPriceRuleText(row->method));
        // The rule works on the base value per stock unit, and its result is scaled afterwards.
        // The amount is still in the level's own currency here and stays so until levelPriceToBase
        // below.
        P = inUnit(ApplyPriceRule(row->method, row->factor, baseValueOf(facts, row->method)));
        if (step == 0) {
            route.add(QStringLiteral("Base Sell Price: ") + route.amount(r.standard));
            route.add(QString());
        }
        route.add((step == 0 ? QString() : QStringLiteral("--> ")) + QStringLiteral("Price Level ( ") + a.priceLevel
                  + QStringLiteral(" ): ") + route.amount(P));
        route.add(QString());
        ++step;

        // Finds the highest break that the quantity exceeds, by the smallest distance, so the five
        // breaks need not be stored in order. With breaks at 10, 50 and 100 and a stock quantity
        // of 60 the distances are 50 and 10, and the break at 50 is chosen. -1 means that no break
        // applies.
        int chosen = -1;
        db::Decimal nearest;
        for (int n = 0; n < 5; ++n) {
            const db::Decimal &q = row->breakQty[n];
            // A quantity of 0 marks a break that is not in use. The comparison is strict: exactly
            // 50 does not earn the break at 50, but 51 does.
            if (q.isZero() || !(stockQty > q))
                continue;
            const db::Decimal distance = stockQty - q;
            // Of two breaks with the same quantity the earlier one stays chosen.
            if (chosen < 0 || distance < nearest) {
                chosen = n;
                nearest = distance;
            }
        }
        if (chosen >= 0) {
            const db::Decimal &pct = row->breakPercent[chosen];
            // For a fixed-price rule the break field holds a price per stock unit, not a
            // percentage. A field of 8 with a unit factor of 12 makes the price 96; under any
            // other rule the same 8 takes 8 percent off, so 96 becomes 88.32.
            if (PriceMethodIndex(row->method) == PriceMethodIndex(kFixedPriceMethod))
                P = inUnit(pct);
            else
                P = P - quotient(product(P, pct), kHundred);
            if (route) {
                // Rounded for the route line alone. P goes on unrounded, as its own rounding comes
                // after the conversion to the base currency.
                const db::Money shown = facts.roundUpPrices
                    ? RoundToNearestAmount(P, facts.nearestAmount, RoundStyleOf(facts.roundStyle))
                    : P.rounded(2);
                // The break plainly, then again in the step's place of the route.
                const QString line = QStringLiteral("Qty Break ( %1 ): ").arg(chosen + 1) + route.amount(shown);
                route.add(line);
                route.step(step, line);
                route.add(QString());
            }
            ++step;
        }
        // Converted after the breaks, so that a fixed break price kept in the level's currency is
        // converted as well, and before the comparison with the standard price, which is in the
        // base currency.
        P = pricing::levelPriceToBase(row->levelCurrency, P);
    }
    r.list = P;
    QString source = QStringLiteral("PriceLevel");
    // With the best-price setting a level may not cost more than the standard price. A level price
    // of 110 against a standard price of 100 gives 100, and the discounts below are then taken
    // from the 100.
    if (best && P > r.standard) {
        P = r.list = r.standard;
        source = QStringLiteral("Standard");
    }
    // The list price is rounded before the discounts come off, so the net price need not be a
    // rounded amount itself.
    if (facts.roundUpPrices)
        P = r.list = RoundToNearestAmount(P, facts.nearestAmount, RoundStyleOf(facts.roundStyle));

    if (!a.skipQuantityDiscount) {
        const auto [kind, party] = discountParty(a, a.prospect);
        const db::Decimal d = GetQuantityDiscount(kind, party, a.isItem ? QStringLiteral("Item") : QStringLiteral("Descriptor"),
                                                  a.code, QString(), a.priceDate, a.unit, a.quantity);
        // A discount of 0 takes no step, which keeps the arrows of the lines that follow in
        // sequence.
        if (!d.isZero()) {
            P = percentOff(d, P);
            route.step(step, QStringLiteral("Discount ( % ") + d.normalized().toString() + QStringLiteral(" ): ")
                                 + route.amount(P));
            route.add(QString());
            ++step;
        }
    }
    // The unit discount compounds with the quantity discount instead of being added to it: 100
    // less 10 percent is 90, and less another 5 percent is 85.50.
    if (a.isItem && !facts.unitDiscount.isZero()) {
        P = percentOff(facts.unitDiscount, P);
        route.step(step,
                   QStringLiteral("Unit Discount ( % ") + facts.unitDiscount.normalized().toString()
                       + QStringLiteral(" ): ") + route.amount(P),
                   true);
        route.add(QString());
        ++step;
    }
    // One percentage for both discounts together, measured from the rounded list price. In the
    // example above, 100 down to 85.50 is 14.5 percent and not 15.
    r.discount = discountPercentOf(r.list, P);

    if (best) {
        // The company's own rule counts only against an agreed price above
        // it: it then stands in for the special price (whose id no longer
        // applies), and the lower of the two undercuts the level's price.
        db::Money S = specialFound ? specialPrice : db::Money(0);
        const db::Money U = userFound ? userPrice : db::Money(0);
        bool sTaxInclusive = specialTaxInclusive;
        // Without a special price S is 0 and this test fails, so a company rule on its own does
        // not lower the price. With a special price of 90, a rule price of 80 and a level price of
        // 85, S becomes 80 and wins over the 85. The tax flag has to move along with the price it
        // belongs to.
        if (U > db::Decimal(0) && S > U) {
            S = U;
            sTaxInclusive = userTaxInclusive;
            r.specialPriceId = -1;
        }
        // An S of 0 means that there is no agreed price; without that test it would undercut any
        // positive price.
        if (P > S && !S.isZero()) {
            P = r.list = S;
            source = QStringLiteral("Special");
            r.taxInclusive = sTaxInclusive;
            if (U.isZero())
                r.discount = 0;
        }
        route.add(QString());
        route.add(QStringLiteral("Best Price ( ") + source + QStringLiteral(" ) ") + route.amount(P));
    }
    end();
    r.net = P;
    return r;
}

db::Money sellPriceInto(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                        bool &TaxInclusive, qint64 &SpecialPriceId, const SellArgs &a, PriceReads &reads)
{
    // `StandardPrice` is passed in by reference and is also an output, so the outputs are written
    // only once sellPrice has returned. A refusal on the way leaves the caller's values as they
    // were.
    const SellResult r = sellPrice(a, StandardPrice, reads);
    StandardPrice = r.standard;
    ListPrice = r.list;
    DiscountPercent = r.discount;
    TaxInclusive = r.taxInclusive;
    SpecialPriceId = r.specialPriceId;
    return r.net;
}

SellArgs sellArgs(const QString &Customer, const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                  const db::Decimal &Quantity, bool IsItem, const QString &PriceLevel, bool SkipQuantityDiscount,
                  bool CustomLine, bool OverridePriceLevels, const QString &OrderPriceLevel, const QString &TaxCode)
{
    // The route, its currency symbol and the prospect flag keep their defaults: no route and no
    // prospect. CalculateSellPrice sets them afterwards.
    SellArgs a;
    a.customer = Customer;
    a.code = Code;
    a.unit = Unit;
    a.priceDate = PriceDate;
    a.quantity = Quantity;
    a.isItem = IsItem;
    a.priceLevel = PriceLevel;
    a.skipQuantityDiscount = SkipQuantityDiscount;
    a.customLine = CustomLine;
    a.overridePriceLevels = OverridePriceLevels;
    a.orderPriceLevel = OrderPriceLevel;
    a.taxCode = TaxCode;
    return a;
}

// Whether the code has a row at the level, from the reads of the call.
bool hasLevelRow(int typeIndex, PriceReads &reads, const QString &Code, const QString &CodeType,
                 const QString &Level, const QString &CatalogueName)
{
    // Catalogue rules hang on the catalogue's name, which PriceReads is not given, so they need a
    // query of their own.
    if (typeIndex == CatalogueType)
        return HasPriceLevelRow(Code, CodeType, Level, CatalogueName);
    return reads.levelRow(Level) != nullptr;
}

// The catalogue, its line and its rule at the level (none for a blank
// level) with the level's currency and the best-price setting, in one
// statement.
const QString kCatalogueRule = QStringLiteral(
    "select M.CATALOGUENO, C.STDSELLPRICE, C.STDBUYPRICE, C.STANDARDCOST, S.CALCULATIONMETHOD, S.PRICEFACTOR, "
    "S.SYSUNIQUEID as RULEID, V.CURRENCYCODE, "
    "(select count(*) from PRICINGRULES) as RULECOUNT, "
    "(select first 1 R.GETBESTPRICE from PRICINGRULES R) as GETBESTPRICE "
    "from RDB$DATABASE "
    "left join CATALOGUEMASTER M on M.CATALOGUENAME = :CATALOGUE "
    "left join CATALOGUELINES C on C.CATALOGUENO = COALESCE(M.CATALOGUENO, 0) and C.CATALOGUECODE = :CODE "
    "left join CATALOGUESELLPRICES S on S.CATALOGUENO = COALESCE(M.CATALOGUENO, 0) and S.PRICELEVEL = :LEVEL "
    "left join PRICELEVELS V on V.PRICELEVEL = :LEVEL");

// A catalogue rule's base value from the line's own prices: its standard
// sell price for a blank or fixed-price rule, nothing for a rule catalogues
// do not know.
db::Money catalogueBaseValue(const QString &RuleName, const db::Money &Sell, const db::Money &Buy,
                             const db::Money &Cost)
{
    if (blank(RuleName))
        return Sell;
    // Catalogues know a shorter list of rules. A rule outside it is worth 0 here even if
    // PriceMethodIndex would recognise its name.
    if (common::IndexOfText(RuleName, CataloguePriceRuleNames()) < 0)
        return 0;
    switch (PriceMethodBase(PriceMethodIndex(RuleName))) {
    case PriceBase::StdSellPrice:
    case PriceBase::None: return Sell;
    case PriceBase::StdBuyPrice: return Buy;
    case PriceBase::StandardCost: return Cost;
    default: return 0;
    }
}

} // namespace

// The order must be that of CodeTypeIndex, since positions in this list are used as its values.
const QStringList &PriceCodeTypes()
{
    static const QStringList types = {QStringLiteral("Item Code"),   QStringLiteral("Descriptor Code"),
                                      QStringLiteral("Labour Code"), QStringLiteral("Kitset Code"),
                                      QStringLiteral("Task Bill Code"), QStringLiteral("Catalogue Code")};
    return types;
}

// Takes a line in the document's currency and hands it back in the same currency, with the pricing
// in between done in the base currency. A line of an unknown code type is not priced, but its
// amounts are still converted, extended and taxed.
void PriceLineDetails(PriceLine &Line)
{
    // Cleared on the caller's line itself, before the early return and before the copy is made, so
    // an old flag survives neither a blank code nor a refusal.
    Line.TaxInclusive = false;
    const int type = common::IndexOfText(Line.CodeType, PriceCodeTypes());
    if (type >= 0 && blank(Line.Code))
        return;

    // Worked on a copy: the caller's line changes only once everything
    // has been worked out.
    PriceLine w = Line;
    PriceReads reads(readsKindOf(type), w.Code, w.Unit, w.TaxCode);
    const pricing::CodeFacts &facts = reads.facts();
    // Such a line may bring its own standard price along; for other items and descriptors that
    // figure is discarded further down and looked up again.
    const bool custom = facts.itemSourcedBy == QLatin1String("Custom") || w.KeepCustomerPrice;

    // The price level: the order's, the customer's override, the customer's.
    const bool knownCustomer = !blank(w.Customer);
    const pricing::CustomerLevels &cust = reads.customer(w.Customer);
    QString level;
    if (w.OverridePriceLevels && !blank(w.OrderPriceLevel))
        level = w.OrderPriceLevel;
    // Names the three candidate levels up front, before they are tested one by one. Labour is
    // priced by rate levels and catalogues by their own rules, so neither needs these rows.
    if (type != LabourType && type != CatalogueType && type >= 0)
        reads.loadLevels({level, cust.overridePriceLevel, cust.priceLevel});
    // The order's level holds only if the code has a row there. Failing that, the customer's
    // override is used if it has a row, and last the customer's own level, which is not tested: a
    // code without a row there falls back to the standard price in sellPrice.
    if (blank(level) || !hasLevelRow(type, reads, w.Code, w.CodeType, level, w.CatalogueName)) {
        if (knownCustomer && !blank(cust.overridePriceLevel)
            && hasLevelRow(type, reads, w.Code, w.CodeType, cust.overridePriceLevel, w.CatalogueName))
            level = cust.overridePriceLevel;
        else
            level = cust.priceLevel;
    }
    const bool orderRateLevel = w.OverridePriceLevels && !blank(w.OrderRateLevel);
    const QString rateLevel = orderRateLevel ? w.OrderRateLevel : cust.rateLevel;
    // The currency factor is asked for the level that prices the line, which for labour is the
    // rate level.
    const QString fxLevel = type == LabourType ? rateLevel : level;

    // Taken once, so that the conversion into the base currency and the one back out of it use the
    // same date even if midnight falls between them.
    const QDateTime now = QDateTime::currentDateTime();
    const pricing::FxConversion in =
        pricing::fxConversion(fxLevel, w.CurrencyCode, -1, w.ExchangeRate, now, w.CodeType, w.Code, w.CatalogueName);
    // The three amounts that can serve as input are converted before anything is compared or
    // discounted, because the stored prices are in the base currency.
    w.StandardPrice = in.toBase(w.StandardPrice);
    w.CustomerPrice = in.toBase(w.CustomerPrice);
    w.NetUnitPrice = in.toBase(w.NetUnitPrice);

    qint64 specialId = -1;
    if (w.PriceEntered) {
        // With an entered price nothing is looked up. A discount that was entered decides the net
        // price; otherwise the net price decides the discount. A customer price of 80 and a net
        // price of 60 give 25 percent.
        if (w.DiscountEntered != 0)
            w.NetUnitPrice = percentOff(w.DiscountPercent, w.CustomerPrice);
        else
            w.DiscountPercent = w.CustomerPrice.isZero()
                ? db::Decimal(0)
                : discountPercentOf(w.CustomerPrice, w.NetUnitPrice).rounded(2);
    } else if (type >= 0) {
        // A value other than 0 sends an item or custom line down the custom path of sellPrice, so
        // an ordinary line has to start from 0 or its previous price would be taken for a custom
        // one. Catalogue lines keep theirs as the price for a level without a rule.
        db::Money standard = custom || type == CatalogueType ? w.StandardPrice : db::Money(0);
        db::Money list = w.KeepCustomerPrice ? w.CustomerPrice : db::Money(0);
        db::Decimal discount = 0;
        bool taxInclusive = false;
        db::Money net;
        // The six cases cover the whole of PriceCodeTypes(). A new code type needs a case here, or
        // its net price would stay unset.
        switch (type) {
        case ItemType:
        case DescriptorType:
        case KitsetType:
        case TaskBillType: {
            const bool isItem = type == ItemType;
            // Units exist for items only. The custom flag is passed for the other types because
            // sellPrice lets an item use its incoming standard price without it.
            const SellArgs a = sellArgs(w.Customer, w.Code, isItem ? w.Unit : QString(), w.PriceDate, w.Quantity,
                                        isItem, level, false, !isItem && custom, w.OverridePriceLevels,
                                        w.OrderPriceLevel, w.TaxCode);
            net = sellPriceInto(standard, list, discount, taxInclusive, specialId, a, reads);
            break;
        }
        case LabourType:
            // The rate level is passed on only when the order overrides it; a blank one marks that
            // there is none.
            net = CalculateLabourSellRate(standard, list, discount, w.PriceDate, w.Customer, w.Code, w.Quantity,
                                          orderRateLevel ? w.OrderRateLevel : QString(), w.OverridePriceLevels);
            break;
        case CatalogueType:
            net = CalculateCatalogueSellPrice(standard, list, discount, w.PriceDate, w.Customer, w.Code,
                                              w.CatalogueName, w.Quantity, level, nullptr, false,
                                              w.OverridePriceLevels, w.OrderPriceLevel);
            break;
        }
        w.NetUnitPrice = net;
        w.StandardPrice = standard;
        // On the custom path the list price equals the net price and would show no discount. For a
        // custom price of 200 with 10 percent off, the standard price keeps the 200 as the
        // customer price beside a net price of 180.
        w.CustomerPrice = custom || type == CatalogueType ? standard : list;
        w.DiscountPercent = discount.rounded(2);
        if (taxInclusive) {
            // The price was entered with tax: the line's net price is
            // without it and the entered figure is kept beside it. The
            // customer price stays as found, and the discount amount is
            // measured from it.
            w.TaxInclusive = true;
            w.TaxInclusivePrice = w.NetUnitPrice;
            // At a tax rate of 15, an entered 115 becomes 115 * 100 / 115 = 100. The figure with
            // tax has to be saved on the line above, before the net price is overwritten.
            w.NetUnitPrice = quotient(product(w.NetUnitPrice, kHundred), kHundred + facts.taxRate);
        }
    }

    // Back into the document's currency; the same factor unless a special
    // price (which may be kept in a currency of its own) was used.
    const pricing::FxConversion out = specialId == -1
        ? in
        : pricing::fxConversion(fxLevel, w.CurrencyCode, specialId, w.ExchangeRate, now, w.CodeType, w.Code,
                                w.CatalogueName);
    // The extended amounts below are figures of the document, so the unit prices have to be back
    // in its currency first.
    w.CustomerPrice = out.fromBase(w.CustomerPrice);
    w.NetUnitPrice = out.fromBase(w.NetUnitPrice);
    w.StandardPrice = out.fromBase(w.StandardPrice);

    // Each extended amount is rounded to the currency on its own, and the
    // total is the sum of the rounded nett and tax, as the line shows them.
    w.ExtendedPrice = db::extendedAmount(w.NetUnitPrice, w.Quantity, kLineAmountDecimals);
    // The difference per unit is multiplied before it is rounded: a customer price of 200, a net
    // price of 180 and a quantity of 3 give 60.
    w.DiscountAmount = db::extendedAmount(w.CustomerPrice - w.NetUnitPrice, w.Quantity, kLineAmountDecimals);
    // The tax per unit is left unrounded, because a rounding error in it would be multiplied by
    // the quantity in the extended tax.
    w.UnitTax = quotient(product(facts.taxRate, w.NetUnitPrice), kHundred);
    w.ExtendedTax = db::extendedAmount(w.UnitTax, w.Quantity, kLineAmountDecimals);
    w.ExtendedTotal = db::roundToCurrency(w.ExtendedPrice + w.ExtendedTax, kLineAmountDecimals);
    // The single point where the results reach the caller. A refusal or database error before this
    // leaves the line as it came, apart from the cleared tax flag.
    Line = w;
}

// The same calculation for callers that hold their amounts in separate variables. Most reference
// parameters are inputs as well as outputs, so they need sensible values on entry; `TaxInclusive`
// is written but not read. The unnamed flag has no effect.
void CalculatePriceDetails(const QString &CodeType, bool PriceEntered, int DiscountEntered,
                           const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                           const QString &Unit, const db::Decimal &Quantity, const QString &TaxCode,
                           db::Money &StandardPrice, db::Money &CustomerPrice, db::Decimal &DiscountPercent,
                           db::Money &NetUnitPrice, db::Money &ExtendedPrice, db::Money &DiscountAmount,
                           db::Money &UnitTax, db::Money &ExtendedTax, db::Money &ExtendedTotal, bool &TaxInclusive,
                           db::Money &TaxInclusivePrice, const QString &CatalogueName, bool,
                           bool KeepCustomerPrice, bool OverridePriceLevels, const QString &OrderPriceLevel,
                           const QString &OrderRateLevel, const QString &CurrencyCode,
                           const db::Decimal &ExchangeRate)
{
    PriceLine l;
    l.CodeType = CodeType;
    l.PriceEntered = PriceEntered;
    l.DiscountEntered = DiscountEntered;
    l.PriceDate = PriceDate;
    l.Customer = Customer;
    l.Code = Code;
    l.Unit = Unit;
    l.Quantity = Quantity;
    l.TaxCode = TaxCode;
    l.CatalogueName = CatalogueName;
    l.KeepCustomerPrice = KeepCustomerPrice;
    l.OverridePriceLevels = OverridePriceLevels;
    l.OrderPriceLevel = OrderPriceLevel;
    l.OrderRateLevel = OrderRateLevel;
    l.CurrencyCode = CurrencyCode;
    l.ExchangeRate = ExchangeRate;
    l.StandardPrice = StandardPrice;
    l.CustomerPrice = CustomerPrice;
    l.DiscountPercent = DiscountPercent;
    l.NetUnitPrice = NetUnitPrice;
    l.ExtendedPrice = ExtendedPrice;
    l.DiscountAmount = DiscountAmount;
    l.UnitTax = UnitTax;
    l.ExtendedTax = ExtendedTax;
    l.ExtendedTotal = ExtendedTotal;
    l.TaxInclusivePrice = TaxInclusivePrice;
    PriceLineDetails(l);
    // Copied back only after the calculation has succeeded, so an exception leaves the caller's
    // variables unchanged.
    StandardPrice = l.StandardPrice;
    CustomerPrice = l.CustomerPrice;
    DiscountPercent = l.DiscountPercent;
    NetUnitPrice = l.NetUnitPrice;
    ExtendedPrice = l.ExtendedPrice;
    DiscountAmount = l.DiscountAmount;
    UnitTax = l.UnitTax;
    ExtendedTax = l.ExtendedTax;
    ExtendedTotal = l.ExtendedTotal;
    TaxInclusive = l.TaxInclusive;
    TaxInclusivePrice = l.TaxInclusivePrice;
}

// Leaves out the two tax-inclusive results. The net price is without tax either way, but the
// caller cannot tell whether it was taken out of a price that included it.
void CalculatePrice(const QString &CodeType, bool PriceEntered, int DiscountEntered, const QDateTime &PriceDate,
                    const QString &Customer, const QString &Code, const QString &Unit, const db::Decimal &Quantity,
                    const QString &TaxCode, db::Money &StandardPrice, db::Money &CustomerPrice,
                    db::Decimal &DiscountPercent, db::Money &NetUnitPrice, db::Money &ExtendedPrice,
                    db::Money &DiscountAmount, db::Money &UnitTax, db::Money &ExtendedTax, db::Money &ExtendedTotal,
                    const QString &CatalogueName, bool Reserved, bool KeepCustomerPrice, bool OverridePriceLevels,
                    const QString &OrderPriceLevel, const QString &OrderRateLevel, const QString &CurrencyCode,
                    const db::Decimal &ExchangeRate)
{
    bool taxInclusive = false;
    db::Money taxInclusivePrice;
    CalculatePriceDetails(CodeType, PriceEntered, DiscountEntered, PriceDate, Customer, Code, Unit, Quantity, TaxCode,
                          StandardPrice, CustomerPrice, DiscountPercent, NetUnitPrice, ExtendedPrice, DiscountAmount,
                          UnitTax, ExtendedTax, ExtendedTotal, taxInclusive, taxInclusivePrice, CatalogueName,
                          Reserved, KeepCustomerPrice, OverridePriceLevels, OrderPriceLevel, OrderRateLevel,
                          CurrencyCode, ExchangeRate);
}

// Asks the database at each call, unlike the rows that PriceReads hands out. Labour, unknown code
// types and blank codes give false without a query, so a caller falls back to its next level.
bool HasPriceLevelRow(const QString &Code, const QString &CodeType, const QString &PriceLevel,
                      const QString &CatalogueName)
{
    const int type = common::IndexOfText(CodeType, PriceCodeTypes());
    if (blank(Code) || type < 0 || type == LabourType)
        return false;
    QString sql;
    switch (type) {
    case ItemType:
        sql = QStringLiteral("select first 1 1 from ITEMSELLPRICES where ITEMCODE = :CODE and PRICELEVEL = :LEVEL");
        break;
    case CatalogueType:
        // A catalogue's rule covers all its codes, so the code plays no part in the match. Naming
        // it in the condition keeps :CODE in the statement, so that the common binding below fits
        // all three statements.
        sql = QStringLiteral("select first 1 1 from CATALOGUESELLPRICES S join CATALOGUEMASTER M "
                             "on M.CATALOGUENO = S.CATALOGUENO where M.CATALOGUENAME = :CATALOGUE "
                             "and S.PRICELEVEL = :LEVEL and :CODE is not null");
        break;
    // Descriptors, kitsets and task bills share one table of level prices; labour has already
    // returned above.
    default:
        sql = QStringLiteral(
            "select first 1 1 from DESCRIPTORSELLPRICES where DESCRIPTORCODE = :CODE and PRICELEVEL = :LEVEL");
        break;
    }
    db::Query q(&pricing::priceDatabase(), sql, pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), Code);
    q.setParam(QStringLiteral("LEVEL"), PriceLevel);
    // The other two statements have no such parameter to bind.
    if (type == CatalogueType)
        q.setParam(QStringLiteral("CATALOGUE"), CatalogueName);
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

bool PriceLevelHasPrices(const QString &Code, bool IsItem, const QString &PriceLevel)
{
    return HasPriceLevelRow(Code, IsItem ? QStringLiteral("Item Code") : QStringLiteral("Descriptor Code"), PriceLevel,
                            QString());
}

// Prices one code in the base currency with reads of its own. The value of `StandardPrice` on
// entry matters: for an item, or a descriptor with `CustomLine` set, anything but 0 is taken as a
// custom price, and levels, rules and special prices are then ignored. Callers that reuse the
// variable for a second code must clear it first.
db::Money CalculateSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                             bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                             const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                             const db::Decimal &Quantity, bool IsItem, const QString &PriceLevel, QStringList *Route,
                             bool SkipQuantityDiscount, bool CustomLine, const QString &CurrencySymbol, bool Prospect,
                             bool OverridePriceLevels, const QString &OrderPriceLevel, const QString &TaxCode)
{
    SellArgs a = sellArgs(Customer, Code, Unit, PriceDate, Quantity, IsItem, PriceLevel, SkipQuantityDiscount,
                          CustomLine, OverridePriceLevels, OrderPriceLevel, TaxCode);
    a.route = Route;
    a.currencySymbol = CurrencySymbol;
    a.prospect = Prospect;
    PriceReads reads(IsItem ? PriceReads::Kind::Item : PriceReads::Kind::Descriptor, Code, Unit, TaxCode);
    return sellPriceInto(StandardPrice, ListPrice, DiscountPercent, TaxInclusive, SpecialPriceId, a, reads);
}

// Records no route, so the party of the quantity discount follows `OverridePriceLevels`.
// `StandardPrice` has to be 0 on entry unless the item has a custom price.
db::Money GetItemPriceForLine(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                              bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                              const QString &Code, const QString &Unit, const QDateTime &PriceDate,
                              const db::Decimal &Quantity, const QString &PriceLevel, bool SkipQuantityDiscount,
                              bool OverridePriceLevels, const QString &OrderPriceLevel, const QString &TaxCode)
{
    return CalculateSellPrice(StandardPrice, ListPrice, DiscountPercent, TaxInclusive, SpecialPriceId, Customer, Code,
                              Unit, PriceDate, Quantity, true, PriceLevel, nullptr, SkipQuantityDiscount, false,
                              QString(), false, OverridePriceLevels, OrderPriceLevel, TaxCode);
}

// Has no unit, as descriptors are not converted between units. A standard price handed in counts
// only together with `CustomLine`.
db::Money GetDescriptorPriceForLine(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                    bool &TaxInclusive, qint64 &SpecialPriceId, const QString &Customer,
                                    const QString &Code, const QDateTime &PriceDate, const db::Decimal &Quantity,
                                    const QString &PriceLevel, bool SkipQuantityDiscount, bool CustomLine,
                                    bool OverridePriceLevels, const QString &OrderPriceLevel,
                                    const QString &TaxCode)
{
    return CalculateSellPrice(StandardPrice, ListPrice, DiscountPercent, TaxInclusive, SpecialPriceId, Customer, Code,
                              QString(), PriceDate, Quantity, false, PriceLevel, nullptr, SkipQuantityDiscount,
                              CustomLine, QString(), false, OverridePriceLevels, OrderPriceLevel, TaxCode);
}

db::Money GetItemSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                           const QString &Customer, const QString &Code, const QString &Unit,
                           const QDateTime &PriceDate, const db::Decimal &Quantity, const QString &PriceLevel,
                           bool SkipQuantityDiscount, bool OverridePriceLevels, const QString &OrderPriceLevel)
{
    // Both results are dropped, and no tax code is passed. A caller that must know whether the
    // price includes tax, or which special price was used, needs GetItemPriceForLine instead.
    bool taxInclusive = false;
    qint64 specialId = -1;
    return CalculateSellPrice(StandardPrice, ListPrice, DiscountPercent, taxInclusive, specialId, Customer, Code,
                              Unit, PriceDate, Quantity, true, PriceLevel, nullptr, SkipQuantityDiscount, false,
                              QString(), false, OverridePriceLevels, OrderPriceLevel, QString());
}

db::Money GetDescriptorSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                 const QString &Customer, const QString &Code, const QDateTime &PriceDate,
                                 const db::Decimal &Quantity, const QString &PriceLevel, bool SkipQuantityDiscount,
                                 bool OverridePriceLevels, const QString &OrderPriceLevel)
{
    bool taxInclusive = false;
    qint64 specialId = -1;
    // The custom flag is off, so a standard price on entry is ignored and overwritten with the
    // stored one.
    return CalculateSellPrice(StandardPrice, ListPrice, DiscountPercent, taxInclusive, specialId, Customer, Code,
                              QString(), PriceDate, Quantity, false, PriceLevel, nullptr, SkipQuantityDiscount, false,
                              QString(), false, OverridePriceLevels, OrderPriceLevel, QString());
}

// A quick price as of now without any order: no order levels, no document currency and no tax
// flag. Kitsets, task bills, catalogues and unknown types give 0, which therefore does not have to
// mean a price of 0.
db::Money GetCustomerSellPrice(const QString &Customer, const QString &CodeType, const QString &Code,
                               const db::Decimal &Quantity, bool SkipQuantityDiscount, const QString &Unit)
{
    const int type = common::IndexOfText(CodeType, PriceCodeTypes());
    if (type != ItemType && type != DescriptorType && type != LabourType)
        return 0;
    // Serves to read the customer's levels and nothing else, hence the neutral kind. The item and
    // descriptor prices below make reads of their own.
    PriceReads reads(PriceReads::Kind::Other, Code, Unit, QString());
    const pricing::CustomerLevels &cust = reads.customer(Customer);
    // The override is used only where the code has a row at it. Labour has no such rows and ends
    // up with the customer's own level, which its rate calculation below does not take.
    const QString level = !blank(cust.overridePriceLevel)
            && HasPriceLevelRow(Code, CodeType, cust.overridePriceLevel, QString())
        ? cust.overridePriceLevel
        : cust.priceLevel;
    const QDateTime today = QDateTime::currentDateTime();
    db::Money standard, list;
    db::Decimal discount;
    switch (type) {
    case ItemType: {
        QString unit = Unit;
        // A blank unit is replaced by the item's own from ITEMMASTER. If the item is not found,
        // the unit stays blank.
        if (blank(unit)) {
            db::Query q(&pricing::priceDatabase(),
                        QStringLiteral("select ITEMUNIT from ITEMMASTER where ITEMCODE = :CODE"),
                        pricing::priceTransaction());
            q.setParam(QStringLiteral("CODE"), Code);
            q.execute();
            if (q.next())
                unit = q.value(0).toString();
            q.close();
        }
        return GetItemSellPrice(standard, list, discount, Customer, Code, unit, today, Quantity, level,
                                SkipQuantityDiscount, false, QString());
    }
    case DescriptorType:
        return GetDescriptorSellPrice(standard, list, discount, Customer, Code, today, Quantity, level,
                                      SkipQuantityDiscount, false, QString());
    // Only labour is left at this point, since the other types returned at the top.
    default:
        return CalculateLabourSellRate(standard, list, discount, today, Customer, Code, Quantity, QString(), false);
    }
}

} // namespace items

namespace items {

// Prices a catalogue line in the base currency from the catalogue's rule at one level, without
// special prices, company rules or quantity breaks. `StandardPrice` is read as well as written: it
// is the price itself when the level has no rule.
db::Money CalculateCatalogueSellPrice(db::Money &StandardPrice, db::Money &ListPrice, db::Decimal &DiscountPercent,
                                      const QDateTime &PriceDate, const QString &Customer, const QString &Code,
                                      const QString &CatalogueName, const db::Decimal &Quantity,
                                      const QString &PriceLevel, QStringList *RouteLines, bool SkipQuantityDiscount,
                                      bool OverridePriceLevels, const QString &OrderPriceLevel)
{
    Route route(RouteLines, QString());
    route.clear();
    int step = 0;
    QString level;
    // A level that is handed in wins; otherwise the customer's own level is looked up. With
    // neither, the level stays blank and the catalogue's sell price applies.
    if (!blank(PriceLevel))
        level = PriceLevel;
    else if (!blank(Customer))
        level = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("PRICELEVEL"), Customer,
                                         QStringLiteral("CUSTOMER"), true);

    db::Query q(&pricing::priceDatabase(), kCatalogueRule, pricing::priceTransaction());
    q.setParam(QStringLiteral("CATALOGUE"), CatalogueName);
    q.setParam(QStringLiteral("CODE"), Code);
    q.setParam(QStringLiteral("LEVEL"), level);
    q.execute();
    // The result needs no test: the statement selects from RDB$DATABASE, which has a single row,
    // and the left joins keep that row even if the catalogue, line, rule or level is missing. What
    // is missing comes back as NULL.
    q.next();
    // Columns are read by position, with 0 being the catalogue number, so a change to the select
    // list of kCatalogueRule has to be followed here.
    const db::Money sell = pricing::decimalOf(q.value(1));
    const db::Money buy = pricing::decimalOf(q.value(2));
    const db::Money cost = pricing::decimalOf(q.value(3));
    const QString method = q.value(4).toString();
    const db::Decimal factor = pricing::decimalOf(q.value(5));
    // The rule's id tells a missing rule from one whose method or factor merely is empty.
    const bool ruleFound = q.value(6).isValid() && !q.value(6).isNull();
    const QString levelCurrency = q.value(7).toString();
    // The setting counts only if PRICINGRULES holds exactly one row.
    const bool best = q.value(8).toInt() == 1 && q.value(9).toInt() != 0;
    q.close();

    db::Money P;
    db::Money standard = StandardPrice;
    if (blank(level) || !ruleFound) {
        // Two different fallbacks: without a level the price is the catalogue line's own sell
        // price, while a level without a rule leaves the price that the caller handed in.
        P = blank(level) ? sell : StandardPrice;
        route.add(QStringLiteral("Std Sell Price: ") + route.amount(P));
        route.add(QString());
    } else {
        if (PriceMethodIndex(method) < 0)
            pricing::refusePrice(pricing::unknownPriceRuleText(method));
        // The standard price returned is the figure the rule started from, so for a rule based on
        // cost or buying price it is that figure and not the sell price.
        standard = catalogueBaseValue(method, sell, buy, cost);
        // The result of the rule is in the level's currency and is converted at once, so the list
        // price and the discount below are in the base currency.
        P = pricing::levelPriceToBase(levelCurrency, ApplyPriceRule(method, factor, standard));
        route.add(QStringLiteral("Price Level ( ") + level + QStringLiteral(" ): ") + route.amount(P));
        route.add(QString());
    }
    ++step;
    // Kept before the discount comes off, because the percentage is measured from it: a list price
    // of 50 and a final price of 45 give 10.
    const db::Money list = P;

    if (!SkipQuantityDiscount) {
        // The party depends on the order's override alone, whether or not a route is recorded. The
        // unit is blank, as catalogue lines are not converted between units.
        const db::Decimal d = GetQuantityDiscount(
            OverridePriceLevels ? QStringLiteral("Price Level") : QStringLiteral("Customer"),
            OverridePriceLevels ? OrderPriceLevel : Customer, QStringLiteral("Catalogue"), Code, CatalogueName,
            PriceDate, QString(), Quantity);
        if (!d.isZero()) {
            P = percentOff(d, P);
            route.step(step, QStringLiteral("Discount ( % ") + d.normalized().toString() + QStringLiteral(" ): ")
                                 + route.amount(P));
            route.add(QString());
            ++step;
        }
    }
    // The outputs are written after the last step that can be refused, so a refusal leaves the
    // caller's values alone.
    DiscountPercent = discountPercentOf(list, P);
    ListPrice = list;
    StandardPrice = standard;
    if (best)
        route.add(QStringLiteral("Best Price (Standard)") + route.amount(P));
    route.add(QStringLiteral("** End Route **"));
    return P;
}

} // namespace items
