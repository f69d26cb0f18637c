#pragma once
// What one price calculation reads from the company database, read once per
// call and shared by the steps of that call. Nothing here outlives the call:
// the engine keeps no data between lines.

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
class Query;
class Transaction;
}

namespace items::pricing {

// Unit prices, factors and percentages are carried to ten decimals: far
// beyond any currency, and small enough that a product of two of them
// always fits.
constexpr int kPriceScale = 10;
inline db::Decimal quotient(const db::Decimal &a, const db::Decimal &b)
{
    return (a / b).rounded(kPriceScale).normalized();
}
inline db::Decimal product(const db::Decimal &a, const db::Decimal &b)
{
    const db::Decimal p = a.normalized() * b.normalized();
    return p.scale() > kPriceScale ? p.rounded(kPriceScale).normalized() : p;
}

// A value of the database as an exact decimal: numerics as they are,
// doubles by their shortest text, NULL (and a double that is not a finite
// number) as 0.
db::Decimal decimalOf(const QVariant &value);

// The connection and the transaction every read of the engine runs on: a
// read-only, read-committed one, so each statement sees what others have
// committed.
db::Database &priceDatabase();
db::Transaction *priceTransaction();

// Runs a company procedure that may write (the currency factor, the
// exchange rates): Run binds the query's parameters, executes it and reads
// its outputs. It runs first on the engine's reads, read committed, where a
// procedure that only reads costs no transaction of its own (a start and a
// commit cost more than a whole line's pricing); a procedure that writes is
// refused there before it changes anything, and any failure runs it again
// in a committed transaction of its own, whose error is the one that
// counts.
void runCompanyProcedure(const QString &Sql, const QString &Description,
                         const std::function<void(db::Query &)> &Run);

// The item's ITEMUNITS row of Unit (IgnoreCase: compared in upper case),
// read the one way the price engine and the unit routines share: true with
// its CONVERSIONFACTOR and DISCOUNTPERCENT, false (both 0) without one.
bool readItemUnit(const QString &ItemCode, const QString &Unit, bool IgnoreCase, db::Decimal &Factor,
                  db::Decimal &Discount);

// Shows the user why a line cannot be priced and ends the operation with
// the silent abort.
[[noreturn]] void refusePrice(const QString &Text);
// "There is no exchange rate for currency USD on 17/12/2026", the date in
// the user's short date format.
QString noExchangeRateText(const QString &CurrencyCode, const QDate &Date);
// Why a price row whose calculation method is no price rule cannot price
// a line.
QString unknownPriceRuleText(const QString &RuleName);

// The item or descriptor the line prices, with the unit of the line, the
// pricing settings and the tax rate, in one statement.
struct CodeFacts {
    bool exists = false;
    db::Money stdSellPrice, stdBuyPrice, lastCost, averageCost, standardCost;
    db::Money nearestAmount;
    QString pricingGroup;
    // SOURCEDBY of the item of that code (also for other code types).
    QString itemSourcedBy;
    db::Decimal unitFactor;   // CONVERSIONFACTOR of the line's unit, 0 without a row
    db::Decimal unitDiscount; // DISCOUNTPERCENT of that unit
    bool getBestPrice = false;
    bool roundUpPrices = false;
    QString roundStyle;
    db::Decimal taxRate;
};

// One sell-price row of the code at a level, with the level's currency.
struct LevelRow {
    QString level;
    QString method;
    db::Decimal factor;
    std::array<db::Decimal, 5> breakQty{};
    std::array<db::Decimal, 5> breakPercent{};
    QString levelCurrency;
};

struct CustomerLevels {
    QString priceLevel, overridePriceLevel, rateLevel;
};

// The reads of one call, each made at most once.
class PriceReads {
public:
    // Items; descriptors (kitsets included); task bills, read as their
    // descriptors but with the standard sell price of their own method.
    // Other code types read only the settings and tax.
    enum class Kind { Item, Descriptor, TaskBill, Other };
    PriceReads(Kind kind, const QString &code, const QString &unit, const QString &taxCode);

    const CodeFacts &facts();
    // The customer's three levels (blank for a blank or unknown customer),
    // the name matched exactly, else without regard to case.
    const CustomerLevels &customer(const QString &name);
    // Reads the rows of all these levels at once; later asks for any of
    // them cost nothing.
    void loadLevels(const QStringList &levels);
    // The row at that level (reading it when it was not among those
    // loaded); none for a blank level or no row.
    const LevelRow *levelRow(const QString &level);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    QString m_code, m_unit, m_taxCode;
    std::optional<CodeFacts> m_facts;
    std::optional<CustomerLevels> m_customer;
    QString m_customerName;
    QStringList m_levelsRead;
    std::vector<LevelRow> m_rows;
};

} // namespace items::pricing
