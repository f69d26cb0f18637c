#include "decimal.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <mutex>

namespace db {

namespace {

constexpr int kMaxScale = 18;

qint64 pow10(int n)
{
    static const qint64 table[] = {
        1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
        1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
        100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
        1000000000000000000LL};
    return table[qBound(0, n, kMaxScale)];
}

__int128 scaledTo(const Decimal &d, int scale)
{
    __int128 v = d.scaledValue();
    for (int s = d.scale(); s < scale; ++s)
        v *= 10;
    return v;
}

qint64 roundedDiv(qint64 value, qint64 divisor)
{
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    // Half away from zero.
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

bool Decimal::fromString(const QString &text, Decimal *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    quint64 value = 0;
    int scale = 0;
    bool point = false;
    bool anyDigit = false;
    const quint64 maxValue = quint64(std::numeric_limits<qint64>::max());
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = quint64(c.unicode() - '0');
        if (value > (maxValue - digit) / 10)
            return false;
        value = value * 10 + digit;
        anyDigit = true;
        if (point)
            ++scale;
    }
    // "." and "-" alone are not numbers.
    if (!anyDigit || scale > kMaxScale)
        return false;
    if (out)
        *out = Decimal(negative ? -qint64(value) : qint64(value), scale);
    return true;
}

Decimal Decimal::fromDouble(double value, int scale)
{
    scale = qBound(0, scale, kMaxScale);
    if (!std::isfinite(value))
        return Decimal(0, scale);
    // Go through the shortest decimal text of the double, so 1.005 rounds
    // as the 1.005 the user typed, not as 1.00499999999999989.
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    Decimal exact;
    if (fromString(text, &exact))
        return exact.rescaled(scale);
    const double scaled = std::round(value * double(pow10(scale)));
    const double limit = double(std::numeric_limits<qint64>::max());
    return Decimal(qint64(qBound(-limit, scaled, limit)), scale);
}

Decimal Decimal::rescaled(int scale) const
{
    scale = qBound(0, scale, kMaxScale);
    if (scale == m_scale)
        return *this;
    if (scale > m_scale) {
        const __int128 v = scaledTo(*this, scale);
        const __int128 maxv = std::numeric_limits<qint64>::max();
        return Decimal(qint64(v > maxv ? maxv : (v < -maxv ? -maxv : v)), scale);
    }
    return Decimal(roundedDiv(m_value, pow10(m_scale - scale)), scale);
}

double Decimal::toDouble() const
{
    return double(m_value) / double(pow10(m_scale));
}

QString Decimal::toString() const
{
    const bool negative = m_value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(m_value) : quint64(m_value);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

bool Decimal::operator==(const Decimal &other) const
{
    const int scale = qMax(m_scale, other.m_scale);
    return scaledTo(*this, scale) == scaledTo(other, scale);
}

bool Decimal::operator<(const Decimal &other) const
{
    const int scale = qMax(m_scale, other.m_scale);
    return scaledTo(*this, scale) < scaledTo(other, scale);
}

void Decimal::registerMetaType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<Decimal>();
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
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
