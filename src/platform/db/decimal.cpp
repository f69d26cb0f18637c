/*
 * Does exact decimal arithmetic on a 64-bit integer paired with a count of decimals, the scale, so
 * that 12.50 is 1250 at scale 2. Operations that need more room work in 128 bits, settle dropped
 * digits by a Rounding rule and come back to 64 bits, throwing DecimalOverflow when the result
 * does not fit. Text input, plain or in a locale's form, ends in parsePlain, and doubles go
 * through text too, so no binary fraction enters the arithmetic. The money helpers at the end are
 * built from the same operators.
 */
#include "decimal.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <mutex>

namespace db {

namespace {

using i128 = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The index is the exponent. 10^18 is the largest power of ten a qint64 holds, which is why scales
// stop at 18.
constexpr qint64 kPow10[] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

i128 pow10Wide(int n)
{
    // n must not be negative. It reaches 36 when two scales of 18 add up, and 10^36 still fits in
    // 128 bits.
    if (n <= Decimal::kMaxScale)
        return kPow10[n];
    i128 v = kPow10[Decimal::kMaxScale];
    for (int i = Decimal::kMaxScale; i < n; ++i)
        v *= 10;
    return v;
}

void checkScale(int scale)
{
    // Scales index kPow10 elsewhere, so a bad one has to be stopped before it gets there.
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw DecimalOverflow("decimal scale outside 0-18");
}

// The whole 64-bit range, as a NUMERIC(18,n) column holds it: its most
// negative value has no positive counterpart, so negating it is an error.
bool fitsInt64(i128 v)
{
    return v <= kMax && v >= kMin;
}

qint64 narrow(i128 v)
{
    // The limit is the 64-bit range, not a digit count: some 19-digit values pass, up to
    // 9223372036854775807.
    if (!fitsInt64(v))
        throw DecimalOverflow("decimal value does not fit in 18 digits");
    return qint64(v);
}

template <typename Int>
Int divideRoundedAs(Int value, Int divisor, Rounding rule)
{
    // Division truncates towards zero and r takes the sign of value, which the cases below rely
    // on. For -25 / 10, q is -2 and r is -5: HalfAwayFromZero gives -3, Up (towards plus infinity)
    // stays at -2, Down gives -3.
    Int q = value / divisor;
    const Int r = value % divisor;
    if (r == 0)
        return q;
    switch (rule) {
    case Rounding::HalfAwayFromZero:
        if (2 * (r < 0 ? -r : r) >= divisor)
            q += value < 0 ? -1 : 1;
        break;
    case Rounding::Up:
        if (r > 0)
            ++q;
        break;
    case Rounding::Down:
        if (r < 0)
            --q;
        break;
    }
    return q;
}

// value / divisor (divisor > 0) settled by the rule; in 64 bits when both
// fit, which is most of the time and much quicker.
i128 divideRounded(i128 value, i128 divisor, Rounding rule)
{
    // The bound on divisor keeps 2 * r within 64 bits in divideRoundedAs. Powers of ten up to
    // 10^18 pass it.
    if (fitsInt64(value) && divisor <= kMax / 2)
        return divideRoundedAs<qint64>(qint64(value), qint64(divisor), rule);
    return divideRoundedAs<i128>(value, divisor, rule);
}

// The value at a larger scale, exact in 128 bits.
i128 widened(const Decimal &d, int scale)
{
    // scale must be at least d.scale(). The product stays below 10^37, so adding or subtracting
    // two widened values cannot overflow 128 bits either.
    return i128(d.scaledValue()) * pow10Wide(scale - d.scale());
}

// Quotient of two 128-bit values (divisor != 0) to `digits` decimals
// beyond the integer quotient, settled by the rule; false when it does
// not fit in 64 bits.
bool longDivision(i128 numerator, i128 divisor, int digits, Rounding rule, qint64 *out)
{
    // The sign moves to the numerator, so one flag describes the quotient and the digit loop works
    // on magnitudes.
    if (divisor < 0) {
        divisor = -divisor;
        numerator = -numerator;
    }
    const bool negative = numerator < 0;
    // A negative quotient may reach the most negative 64-bit value.
    const i128 limit = negative ? -i128(kMin) : i128(kMax);
    i128 n = negative ? -numerator : numerator;
    i128 q = n / divisor;
    i128 r = n % divisor;
    for (int i = 0; i < digits; ++i) {
        // Schoolbook division, one decimal a turn: 1 / 3 with two digits goes q = 0, 3, 33 with r
        // = 1 left over.
        q = q * 10 + (r * 10) / divisor;
        r = (r * 10) % divisor;
        // Leaving as soon as the limit is passed also keeps q * 10 from overflowing 128 bits in a
        // later turn.
        if (q > limit)
            return false;
    }
    // r is the remainder of the magnitude, so the directed rules depend on the sign: Up enlarges a
    // positive quotient, Down a negative one.
    if (r != 0) {
        bool bump = false;
        switch (rule) {
        case Rounding::HalfAwayFromZero: bump = 2 * r >= divisor; break;
        case Rounding::Up: bump = !negative; break;
        case Rounding::Down: bump = negative; break;
        }
        if (bump)
            ++q;
    }
    // Checked again because the bump may have carried q just past the limit, and with digits at 0
    // the loop made no check.
    if (q > limit)
        return false;
    *out = qint64(negative ? -q : q);
    return true;
}

// Digits of a text with optional sign and one decimal point; no groups.
bool parsePlain(const QString &t, QChar point, Decimal *out)
{
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    // The most negative value reads back: its magnitude is one more than
    // the largest positive one.
    const quint64 limit = negative ? quint64(kMax) + 1 : quint64(kMax);
    quint64 value = 0;
    int scale = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == point) {
            if (seenPoint)
                return false;
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = quint64(c.unicode() - '0');
        // Asks whether value * 10 + digit would pass the limit without computing it, since the sum
        // itself could wrap. With value 922337203685477580, a 7 is accepted for either sign and an
        // 8 only after a minus.
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
        anyDigit = true;
        // Trailing zeros count: "1.50" gives 150 at scale 2, and a 19th decimal is refused even
        // when it is 0.
        if (seenPoint)
            ++scale;
    }
    // "." and "-" alone are not numbers.
    if (!anyDigit || scale > Decimal::kMaxScale)
        return false;
    // out may be null when only validity matters. Negating in unsigned arithmetic also covers the
    // most negative value, which has no positive qint64.
    if (out)
        *out = Decimal(negative ? qint64(quint64(0) - value) : qint64(value), scale);
    return true;
}

bool isBlankSeparator(QChar c)
{
    // Locales that group by a blank may name a no-break or narrow no-break space, while a keyboard
    // types a plain one; the three are taken as equal.
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

bool Decimal::fromString(const QString &text, Decimal *out)
{
    return parsePlain(text.trimmed(), QLatin1Char('.'), out);
}

Decimal Decimal::parse(const QString &text)
{
    Decimal d;
    if (fromString(text, &d))
        return d;
    // Digits with at most one point are a number, only not one that fits.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        throw DecimalOverflow("not a decimal number");
    // captured(1) leaves out the sign. The decimals are tested first, so a text that is both too
    // long after the point and too large is reported for its decimals.
    const qsizetype point = m.captured(1).indexOf(QLatin1Char('.'));
    if (point >= 0 && m.captured(1).size() - point - 1 > kMaxScale)
        throw DecimalOverflow("a decimal number has more than 18 decimals");
    throw DecimalOverflow("the decimal number is too large");
}

bool Decimal::fromLocaleString(const QString &text, const QLocale &locale, Decimal *out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    QString sign;
    if (t.startsWith(minus) || t.startsWith(QLatin1Char('-'))) {
        // The locale's sign may be longer than one character or differ from the ASCII hyphen; both
        // spellings become "-" for parsePlain.
        t.remove(0, t.startsWith(minus) ? minus.size() : 1);
        sign = QStringLiteral("-");
    } else if (t.startsWith(plus) || t.startsWith(QLatin1Char('+'))) {
        t.remove(0, t.startsWith(plus) ? plus.size() : 1);
    }
    if (point.size() != 1)
        return false;
    const QChar pointChar = point.at(0);
    const int at = t.indexOf(pointChar);
    const QString whole = at < 0 ? t : t.left(at);
    const QString fraction = at < 0 ? QString() : t.mid(at + 1);
    // The whole part: plain digits, or groups of three after a first group
    // of one to three, split by the locale's separator.
    QString digits;
    int groupLength = -1; // digits since the last separator, -1 before any
    int run = 0;
    for (const QChar c : whole) {
        const bool separator = !group.isEmpty()
            && (c == group.at(0) || (isBlankSeparator(group.at(0)) && isBlankSeparator(c)));
        if (separator) {
            // Refuses a separator with no digits before it, a first group of more than three, and
            // a later group that is not three long. "1234,567" fails here in a locale that groups
            // by comma, as the first run is 4.
            if (run == 0 || run > 3 || (groupLength >= 0 && run != 3))
                return false;
            groupLength = run;
            run = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 127)
            return false;
        digits += c;
        ++run;
    }
    // The last group has no separator after it and is checked here, so "12,34" is refused, not
    // read as 1234, where the comma groups. Without separators the run may have any length.
    if (groupLength >= 0 && run != 3)
        return false;
    // Separators are not accepted after the point, and a second decimal point fails here too.
    for (const QChar c : fraction)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    if (digits.isEmpty() && fraction.isEmpty())
        return false;
    // Rebuilt in the plain form: "1.234,50" in a German locale becomes "1234.50", and ",5" becomes
    // "0.5".
    QString plain = sign + (digits.isEmpty() ? QStringLiteral("0") : digits);
    if (at >= 0)
        plain += QLatin1Char('.') + fraction;
    return parsePlain(plain, QLatin1Char('.'), out);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // Unlike the other operations, which throw on a scale outside 0-18, this one clamps it.
    scale = qBound(0, scale, kMaxScale);
    // Rounds the decimal text of the double, not its binary value: 1.005 at scale 2 gives 1.01,
    // where rounding the binary value would give 1.00.
    return fromDouble(value).rounded(scale);
}

Decimal Decimal::fromDouble(double value)
{
    // A NaN or an infinity is no amount; taking it as 0 would store a
    // figure nobody entered.
    if (!std::isfinite(value))
        throw DecimalOverflow("double is not a finite number");
    // The shortest text that reads back as the same double: 1.005 is the
    // 1.005 the user typed, not 1.00499999999999989.
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    Decimal exact;
    if (fromString(text, &exact))
        return exact;
    // Too many digits for 18: keep the 18 that matter.
    Decimal rounded;
    // The first scale that fits keeps the most decimals. 1e-20 has 20 decimals and comes out as
    // zero at scale 18; 1e19 fits at no scale and throws.
    for (int scale = kMaxScale; scale >= 0; --scale)
        if (parsePlain(QString::number(value, 'f', scale), QLatin1Char('.'), &rounded))
            return rounded;
    throw DecimalOverflow("double does not fit in 18 digits");
}

Decimal Decimal::rescaled(int scale) const
{
    checkScale(scale);
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Decimal(narrow(widened(*this, scale)), scale);
    // No narrow() needed: dividing by 10 or more leaves ample room for the one that rounding may
    // add. 2.25 to scale 1 is 225 / 10, 22 and a remainder of 5, giving 2.3.
    return Decimal(qint64(divideRounded(m_value, kPow10[m_scale - scale], Rounding::HalfAwayFromZero)), scale);
}

Decimal Decimal::rounded(int decimals, Rounding rule) const
{
    checkScale(decimals);
    // No digit is dropped here, so the rule plays no part; zeros are added and the value may
    // overflow.
    if (decimals >= m_scale)
        return rescaled(decimals);
    return Decimal(qint64(divideRounded(m_value, kPow10[m_scale - decimals], rule)), decimals);
}

Decimal Decimal::roundedToStep(const Decimal &step, Rounding rule) const
{
    // A zero step has no multiples and would divide by zero, so the value is returned with its own
    // scale.
    if (step.isZero())
        return *this;
    const int scale = qMax(m_scale, step.m_scale);
    const i128 v = widened(*this, scale);
    i128 s = widened(step, scale);
    if (s < 0)
        s = -s;
    // Both operands are at the same scale, so the quotient is a plain count of steps: 7.30 by 0.25
    // is 730 / 25 = 29.2, settled to 29, and 29 x 25 at scale 2 gives 7.25. The sign of the step
    // does not matter.
    const i128 multiples = divideRounded(v, s, rule);
    // A multiple of the step has the step's decimals.
    const i128 stepValue = step.m_value;
    return Decimal(narrow(multiples * (stepValue < 0 ? -stepValue : stepValue)), step.m_scale);
}

Decimal Decimal::normalized() const
{
    qint64 v = m_value;
    int s = m_scale;
    // Stops at scale 0, so 100 stays 100, while a zero of any scale ends as 0 at scale 0.
    while (s > 0 && v % 10 == 0) {
        v /= 10;
        --s;
    }
    return Decimal(v, s);
}

Decimal Decimal::multipliedBy(const Decimal &other, int scale, Rounding rule) const
{
    checkScale(scale);
    const i128 product = i128(m_value) * i128(other.m_value);
    const int exact = m_scale + other.m_scale;
    if (scale >= exact) {
        // Bounded before it is scaled up: a product past 64 bits times up
        // to 10^18 would wrap in 128 bits and come back as a small value.
        if (!fitsInt64(product))
            throw DecimalOverflow("decimal product does not fit in 18 digits");
        return Decimal(narrow(product * pow10Wide(scale - exact)), scale);
    }
    // The full product is rounded once: 1.25 x 0.3 at scale 2 is 375 at scale 3, then 37.5, giving
    // 0.38.
    return Decimal(narrow(divideRounded(product, pow10Wide(exact - scale), rule)), scale);
}

Decimal Decimal::dividedBy(const Decimal &other, int scale, Rounding rule) const
{
    checkScale(scale);
    if (other.m_value == 0)
        throw DecimalOverflow("decimal division by zero");
    // a/10^sa / (b/10^sb) at 10^scale: a x 10^(sb) / b, then `scale - sa`
    // more digits (or fewer, when scale is below sa).
    const int digits = scale - m_scale;
    i128 numerator = i128(m_value) * pow10Wide(other.m_scale);
    i128 divisor = other.m_value;
    // Enlarging the divisor drops the surplus digits within the one division, so nothing is
    // rounded twice: 1.2345 / 2 at scale 2 is 12345 / 200, 61 and a remainder of 145, giving 0.62.
    if (digits < 0)
        divisor *= pow10Wide(-digits);
    qint64 q = 0;
    if (!longDivision(numerator, divisor, qMax(digits, 0), rule, &q))
        throw DecimalOverflow("decimal quotient does not fit in 18 digits");
    return Decimal(q, scale);
}

double Decimal::toDouble() const
{
    // Not exact: a double has 53 bits of precision, so large values lose their last digits. Not
    // for use within a calculation.
    return double(m_value) / double(kPow10[qBound(0, m_scale, kMaxScale)]);
}

QString Decimal::toString() const
{
    const bool negative = m_value < 0;
    // Negated as unsigned, because -m_value would overflow for the most negative value.
    const quint64 magnitude = negative ? quint64(0) - quint64(m_value) : quint64(m_value);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        // Pads so that one digit is left before the point: 5 at scale 2 becomes "005", then
        // "0.05".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString Decimal::toLocaleString(const QLocale &locale, int decimals, bool groups) const
{
    // A negative decimals keeps the value's own scale. The sign is read from the rounded value, so
    // -0.004 at two decimals prints as 0.00 without a minus.
    const Decimal r = decimals >= 0 ? rounded(decimals) : *this;
    const bool negative = r.m_value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(r.m_value) : quint64(r.m_value);
    QString digits = QString::number(magnitude);
    if (digits.size() <= r.m_scale)
        digits.prepend(QString(r.m_scale - digits.size() + 1, QLatin1Char('0')));
    QString whole = digits.left(digits.size() - r.m_scale);
    const QString fraction = digits.right(r.m_scale);
    if (groups && !(locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        const QString separator = locale.groupSeparator();
        // Works from the right so that the positions still to come do not shift: "1234567" gets a
        // separator at 4, then at 1. The loop ends before 0, so none leads the number.
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, separator);
    }
    QString text = whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    if (negative)
        text.prepend(locale.negativeSign());
    return text;
}

Decimal Decimal::abs() const
{
    // Throws for the most negative value, through the unary minus.
    return m_value < 0 ? -*this : *this;
}

Decimal Decimal::operator+(const Decimal &other) const
{
    if (m_scale == other.m_scale) {
        qint64 sum = 0;
        if (__builtin_add_overflow(m_value, other.m_value, &sum))
            throw DecimalOverflow("decimal sum does not fit in 18 digits");
        return Decimal(sum, m_scale);
    }
    // The result takes the larger scale, 1.5 + 0.25 being 150 + 25 at scale 2. A sum that does not
    // fit there throws; decimals are not dropped to make room.
    const int scale = qMax(m_scale, other.m_scale);
    return Decimal(narrow(widened(*this, scale) + widened(other, scale)), scale);
}

Decimal Decimal::operator-(const Decimal &other) const
{
    // Not as a sum with the negated value: the most negative value has no
    // negative, yet -1 minus it is exact.
    if (m_scale == other.m_scale) {
        qint64 difference = 0;
        if (__builtin_sub_overflow(m_value, other.m_value, &difference))
            throw DecimalOverflow("decimal difference does not fit in 18 digits");
        return Decimal(difference, m_scale);
    }
    const int scale = qMax(m_scale, other.m_scale);
    return Decimal(narrow(widened(*this, scale) - widened(other, scale)), scale);
}

Decimal Decimal::operator-() const
{
    if (m_value == kMin)
        throw DecimalOverflow("the most negative decimal has no negative in 18 digits");
    return Decimal(-m_value, m_scale);
}

Decimal Decimal::operator*(const Decimal &other) const
{
    const i128 product = i128(m_value) * i128(other.m_value);
    const int exact = m_scale + other.m_scale;
    if (exact <= kMaxScale && fitsInt64(product))
        return Decimal(qint64(product), exact);
    const int floor = qMax(m_scale, other.m_scale);
    // Gives up decimals one at a time until the product fits, but not below the larger scale of
    // the two operands. Each turn rounds the full product afresh; rounding the previous result
    // again could turn 0.449 into 0.45 and then 0.5.
    for (int scale = qMin(exact, int(kMaxScale)); scale >= floor; --scale) {
        const i128 v = divideRounded(product, pow10Wide(exact - scale), Rounding::HalfAwayFromZero);
        if (fitsInt64(v))
            return Decimal(qint64(v), scale);
    }
    throw DecimalOverflow("decimal product does not fit in 18 digits");
}

Decimal Decimal::operator/(const Decimal &other) const
{
    if (other.m_value == 0)
        throw DecimalOverflow("decimal division by zero");
    const i128 numerator = i128(m_value) * pow10Wide(other.m_scale);
    // Looks for the largest scale at which the quotient fits. 100 / 3 is too large at 18 and comes
    // out with 17 decimals; 10 / 4 fits at 18 and normalized() cuts it to 2.5. The result's scale
    // thus depends on the value, not on the operands' scales.
    for (int scale = kMaxScale; scale >= 0; --scale) {
        qint64 q = 0;
        const int digits = scale - m_scale;
        const i128 divisor = digits < 0 ? i128(other.m_value) * pow10Wide(-digits) : i128(other.m_value);
        if (longDivision(numerator, divisor, qMax(digits, 0), Rounding::HalfAwayFromZero, &q))
            return Decimal(q, scale).normalized();
    }
    throw DecimalOverflow("decimal quotient does not fit in 18 digits");
}

bool Decimal::operator==(const Decimal &other) const
{
    if (m_scale == other.m_scale)
        return m_value == other.m_value;
    // Equality is by value: 1.5 equals 1.50, although toString() tells them apart. A hash over the
    // value and scale has to normalize first to agree with it.
    const int scale = qMax(m_scale, other.m_scale);
    return widened(*this, scale) == widened(other, scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal &other) const
{
    if (m_scale == other.m_scale)
        return m_value <=> other.m_value;
    const int scale = qMax(m_scale, other.m_scale);
    const i128 a = widened(*this, scale);
    const i128 b = widened(other, scale);
    return a < b ? std::strong_ordering::less : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Money roundToCurrency(const Money &amount, int currencyDecimals)
{
    return amount.rounded(currencyDecimals, Rounding::HalfAwayFromZero);
}

Money roundLineAmount(const Money &amount, int decimals)
{
    if (decimals >= amount.scale())
        return amount.rescaled(decimals);
    // Adds 0.0000001 before rounding, so an amount that an earlier rounding left just under a half
    // goes up: 1.0049999 at two decimals becomes 1.0050000 and then 1.01, not 1.00. Working on the
    // magnitude makes a credit mirror the matching charge.
    const Decimal bumped = (amount.abs() + Decimal(1, 7)).rounded(decimals, Rounding::HalfAwayFromZero);
    return amount.isNegative() ? -bumped : bumped;
}

Money extendedAmount(const Money &unitAmount, const Decimal &quantity, int currencyDecimals)
{
    // The product is rounded as one amount: 0.335 x 3 = 1.005 gives 1.01, whereas rounding the
    // unit price first would give 1.02.
    return roundLineAmount(unitAmount * quantity, currencyDecimals);
}

void Decimal::registerMetaType()
{
    // Qt refuses a second converter for the same pair of types, so repeated or concurrent calls
    // must register once. QVariant conversions of Decimal depend on this having run.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<Decimal>();
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        // Whole numbers are rounded, not truncated: 2.5 converts to 3.
        QMetaType::registerConverter<Decimal, qlonglong>(
            [](const Decimal &d) { return qlonglong(d.rescaled(0).scaledValue()); });
        QMetaType::registerConverter<Decimal, int>(
            [](const Decimal &d) { return int(d.rescaled(0).scaledValue()); });
        QMetaType::registerConverter<QString, Decimal>([](const QString &s) {
            Decimal d;
            fromString(s, &d);
            return d;
        });
    });
}

} // namespace db
