#pragma once
// Exact NUMERIC/DECIMAL values: a scaled 64-bit integer (up to 18 decimals),
// with the arithmetic of money. Sums and differences are exact; products and
// quotients are worked out in 128 bits and are exact to at least 18
// significant digits before they are rounded by one of the rounding rules.
// A result that does not fit is an error (DecimalOverflow), never a wrapped
// value. Registered with the meta-type system so a QVariant holding one
// converts to double and text.
//
//     const Money price = Money::parse("2.675");
//     price.rounded(2)                       // 2.68 (half away from zero)
//     (Money(1) / Money(3) * Money(3)).rounded(2)   // 1.00
//     Money(3708, 2).roundedToStep(Money(5, 2), Rounding::Up)   // 37.10

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <stdexcept>

class QLocale;

namespace db {

// How a value that lies between two results is settled.
enum class Rounding {
    HalfAwayFromZero, // to the nearer; a half goes away from zero ("Round Standard")
    Up,               // to the next result at or above the value
    Down,             // to the next result at or below the value
};

// A result that does not fit in 18 digits, a division by zero, a scale
// outside 0-18, or a double that is NaN or an infinity.
class DecimalOverflow : public std::overflow_error {
public:
    explicit DecimalOverflow(const char *what) : std::overflow_error(what) {}
};

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;
    // A scale outside 0 to 18 is refused at once (DecimalOverflow).
    Decimal(qint64 scaledValue, int scale) : m_value(scaledValue), m_scale(scale)
    {
        if (scale < 0 || scale > kMaxScale)
            throw DecimalOverflow("a decimal's scale must lie between 0 and 18");
    }
    // A whole number: Money(0), Money(100).
    template <std::integral T>
    Decimal(T whole) : m_value(qint64(whole)), m_scale(0)
    {
    }
    // A double goes through fromDouble, which says how it is rounded.
    Decimal(double) = delete;

    // Parses "123.45", "-0.5", "+3"; "1e3", "", "." and more than 18
    // decimals are refused; returns false on bad text.
    static bool fromString(const QString &text, Decimal *out);
    // The value of a text known to be a number; throws DecimalOverflow
    // otherwise, saying whether the text is no number or one too large
    // (or with more than 18 decimals).
    static Decimal parse(const QString &text);
    // Parses a number as the user typed it under a locale: its decimal
    // point, its group separator (only between groups of three digits
    // before the point) and its signs. "1.234,5" is 1234.5 under German and
    // no number under English; "12,3,4" and "abc" are none anywhere.
    static bool fromLocaleString(const QString &text, const QLocale &locale, Decimal *out);
    // Rounds half away from zero to the given number of decimals, going
    // through the shortest text of the double (1.005 is 1.01). NaN, an
    // infinity and a value past 18 digits throw DecimalOverflow.
    static Decimal fromDouble(double value, int scale);
    // The shortest decimal text of the double, as exact as it reads.
    static Decimal fromDouble(double value);

    qint64 scaledValue() const { return m_value; }
    int scale() const { return m_scale; }
    // The same value at another scale, rounded half away from zero;
    // throws DecimalOverflow when it does not fit.
    Decimal rescaled(int scale) const;
    // The value to a number of decimals by the rule.
    Decimal rounded(int decimals, Rounding rule = Rounding::HalfAwayFromZero) const;
    // The value as a multiple of step (0.05, 0.10, 1.00 …) by the rule,
    // at the step's decimals; a step of 0 leaves the value as it is.
    Decimal roundedToStep(const Decimal &step, Rounding rule = Rounding::HalfAwayFromZero) const;
    // The smallest scale that holds the value exactly (1.2500 → 1.25).
    Decimal normalized() const;

    // Product and quotient to a scale by a rule.
    Decimal multipliedBy(const Decimal &other, int scale, Rounding rule = Rounding::HalfAwayFromZero) const;
    Decimal dividedBy(const Decimal &other, int scale, Rounding rule = Rounding::HalfAwayFromZero) const;

    double toDouble() const;
    // Plain text with the value's own decimals, "-0.005", "1234.50".
    QString toString() const;
    // The text a user reads under a locale: its decimal point and group
    // separators, to the given decimals (rounded half away from zero).
    QString toLocaleString(const QLocale &locale, int decimals, bool groups = true) const;

    bool isZero() const { return m_value == 0; }
    bool isNegative() const { return m_value < 0; }
    int signum() const { return m_value > 0 ? 1 : (m_value < 0 ? -1 : 0); }
    // The most negative scaled value (-922337203685477.5808 at 4 decimals)
    // has no positive counterpart: its negative and abs() throw.
    Decimal abs() const;

    // Exact; the scale of a sum is the larger of the two.
    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator-() const;
    // Exact at the sum of the scales when that fits in 18 decimals and
    // 18 digits, else rounded half away from zero to the largest scale that
    // does (never below the larger of the two scales).
    Decimal operator*(const Decimal &other) const;
    // To the largest scale (at most 18) whose result fits, rounded half away
    // from zero: 18 significant digits or more.
    Decimal operator/(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }
    Decimal &operator/=(const Decimal &other) { return *this = *this / other; }

    // By value, whatever the scales (1.50 == 1.5).
    bool operator==(const Decimal &other) const;
    std::strong_ordering operator<=>(const Decimal &other) const;

    // Registers the QVariant converters; called once by the layer.
    static void registerMetaType();

private:
    qint64 m_value = 0;
    int m_scale = 0;
};

// The name used for currency amounts, prices, costs and rates.
using Money = Decimal;

// An amount to the decimals of its currency, half away from zero (2.345 is
// 2.35, -2.345 is -2.35). Every extended amount of a document line (price
// times quantity, its tax, its total) is rounded by this before it is added
// to anything, so that a document's total is the sum of the lines as they
// show.
Money roundToCurrency(const Money &amount, int currencyDecimals);
// A line amount to that many decimals by the rule lines are worked out by:
// the absolute value plus one ten-millionth, rounded half away from zero,
// the sign restored. The ten-millionth takes an amount lying just below a
// half (2.66499991, a price times a fractional quantity) up, as the stored
// lines do. A value already within the decimals stays as it is.
Money roundLineAmount(const Money &amount, int decimals);
// A unit amount times a quantity as a line's extended amount: the exact
// product, rounded once by roundLineAmount.
Money extendedAmount(const Money &unitAmount, const Decimal &quantity, int currencyDecimals);

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
