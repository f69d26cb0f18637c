#pragma once
// Exact NUMERIC/DECIMAL values: a scaled 64-bit integer. Registered with the
// meta-type system so a QVariant holding one converts to double and text.

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace db {

class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 scaledValue, int scale) : m_value(scaledValue), m_scale(scale) {}

    // Parses "123.45", "-0.5", "1e3" is refused; returns false on bad text.
    static bool fromString(const QString &text, Decimal *out);
    // Rounds half away from zero to the given number of decimals.
    static Decimal fromDouble(double value, int scale);

    qint64 scaledValue() const { return m_value; }
    int scale() const { return m_scale; }
    // The same value at another scale, rounded half away from zero.
    Decimal rescaled(int scale) const;
    double toDouble() const;
    QString toString() const;

    bool operator==(const Decimal &other) const;
    bool operator!=(const Decimal &other) const { return !(*this == other); }
    bool operator<(const Decimal &other) const;

    // Registers the QVariant converters; called once by the layer.
    static void registerMetaType();

private:
    qint64 m_value = 0;
    int m_scale = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
