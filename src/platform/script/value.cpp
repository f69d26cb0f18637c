/*
 * Builds, converts and combines the tagged values a script computes with. The arithmetic operators
 * settle Null first, then sets or texts, and send what is left through numeric(), which yields an
 * Integer, a Double or a DateTime or throws ValueError. In add, subtract and multiply two Integers
 * stay in overflow-checked 64-bit arithmetic, while other pairs go through double. fromVariant and
 * toVariant carry values across the host boundary. Conversions from and to text follow the
 * FormatSettings the caller passes, so no setting is remembered between calls.
 */
#include "value.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace script {

namespace {

[[noreturn]] void overflow() { throw ValueError(QStringLiteral("Integer overflow")); }
[[noreturn]] void divisionByZero() { throw ValueError(QStringLiteral("Division by zero")); }

QString shortText(const Value &v)
{
    return v.type() == Value::Type::String ? v.stringPart() : v.toText();
}

[[noreturn]] void notANumber(const Value &v)
{
    throw ValueError(QStringLiteral("Could not convert '%1' to a number").arg(shortText(v)));
}

// Throws where a cast would go wrong: 2.5 gives 3, -2.5 gives -3, and NaN or an infinity counts as
// overflow.
qint64 roundHalfAway(double d)
{
    if (!std::isfinite(d))
        overflow();
    const double r = std::round(d);  // half away from zero
    // 2^63 is one past the largest qint64, hence >= on that side, while -2^63 itself fits, hence <
    // on this one. Casting a double outside the range is undefined, so the test must come before
    // the cast.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        overflow();
    return qint64(r);
}

// A value taking part in arithmetic: an Integer, a Double or a DateTime;
// texts that read as numbers, Booleans as 1 and 0, Unassigned as 0.
Value numeric(const Value &v, const FormatSettings &fs)
{
    switch (v.type()) {
    case Value::Type::Integer:
    case Value::Type::Double:
    case Value::Type::DateTime: return v;
    case Value::Type::Boolean: return Value(v.integerPart());
    case Value::Type::Unassigned: return Value(qint64(0));
    // An Enum counts as its ordinal and loses its type: the member with ordinal 2 plus 1 is the
    // Integer 3.
    case Value::Type::Enum: return Value(v.integerPart());
    case Value::Type::String: {
        Value out;
        if (!textToNumber(v.stringPart(), fs.decimalSeparator, out))
            notANumber(v);
        return out;
    }
    // Null, sets and objects throw here. The operators return on Null before they call, so for
    // them this means an object, or a set paired with something else.
    default: notANumber(v);
    }
}

// Expects what numeric() returns. An unconverted Boolean would read as 0 even when True, because
// its m_double is never set.
double asDouble(const Value &v)
{
    return v.type() == Value::Type::Integer ? double(v.integerPart()) : v.doublePart();
}

bool isTextual(const Value &v) { return v.type() == Value::Type::String; }

} // namespace

Value Value::null()
{
    Value v;
    v.m_type = Type::Null;
    return v;
}

Value Value::dateTime(double days)
{
    Value v;
    v.m_type = Type::DateTime;
    v.m_double = days;
    return v;
}

// The ordinal is not checked; toText writes the number when no member has it. info is kept as a
// bare pointer, so it must outlive the value and its copies.
Value Value::enumValue(const EnumInfo *info, qint64 ordinal)
{
    Value v;
    v.m_type = Type::Enum;
    v.m_enum = info;
    v.m_int = ordinal;
    return v;
}

// Bit i stands for the member with ordinal i, which limits a set to ordinals 0 to 63.
Value Value::set(const EnumInfo *info, quint64 bits)
{
    Value v;
    v.m_type = Type::Set;
    v.m_enum = info;
    v.m_int = qint64(bits);
    return v;
}

Value Value::object(std::shared_ptr<ObjectBox> box)
{
    Value v;
    v.m_type = Type::Object;
    v.m_box = std::move(box);
    return v;
}

// Each call makes a new box, so two wraps of one object do not share the freed flag, while copies
// of one Value do.
Value Value::hostObject(QObject *object, const ClassInfo *cls)
{
    if (!object)
        return nil();
    auto box = std::make_shared<ObjectBox>();
    box->object = object;
    box->cls = cls;
    return Value::object(std::move(box));
}

QObject *Value::objectPointer() const
{
    if (m_type != Type::Object || !m_box || !m_box->alive())
        return nullptr;
    return m_box->object.data();
}

// Null counts as 0 here although numeric() refuses it, so the operators have to deal with Null
// before they convert.
qint64 Value::toInteger(const FormatSettings &fs) const
{
    switch (m_type) {
    case Type::Unassigned:
    case Type::Null: return 0;
    case Type::Boolean:
    case Type::Integer:
    case Type::Enum: return m_int;
    case Type::Double:
    case Type::DateTime: return roundHalfAway(m_double);
    case Type::String: {
        // '12' parses to an Integer and is returned exactly, '2.5' to a Double that rounds to 3.
        // Taking both through double would lose digits above 2^53.
        const Value n = numeric(*this, fs);
        return n.type() == Type::Integer ? n.m_int : roundHalfAway(n.m_double);
    }
    default: notANumber(*this);
    }
}

double Value::toDouble(const FormatSettings &fs) const
{
    switch (m_type) {
    case Type::Unassigned:
    case Type::Null: return 0;
    case Type::Boolean:
    case Type::Integer:
    case Type::Enum: return double(m_int);
    case Type::Double:
    case Type::DateTime: return m_double;
    case Type::String: return asDouble(numeric(*this, fs));
    default: notANumber(*this);
    }
}

QString Value::toText(const FormatSettings &fs) const
{
    switch (m_type) {
    case Type::Unassigned:
    case Type::Null: return QString();
    case Type::Boolean: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: return QString::number(m_int);
    case Type::Double: return doubleToText(m_double, fs.decimalSeparator);
    case Type::String: return m_string;
    case Type::DateTime: {
        const QDateTime dt = daysToDateTime(m_double);
        // Whole days print as a date alone, values from 0 up to 1 as a time alone, the rest as
        // both: in the default formats 0.5 gives 12:00:00 and 1.5 gives 1899-12-31 12:00:00. Zero
        // passes this first test, so it prints as 1899-12-30 and not as midnight.
        if (m_double == std::floor(m_double))
            return dt.date().toString(fs.dateFormat);
        if (std::floor(m_double) == 0)
            return dt.time().toString(fs.timeFormat);
        return dt.date().toString(fs.dateFormat) + QLatin1Char(' ') + dt.time().toString(fs.timeFormat);
    }
    case Type::Enum:
        if (m_enum && m_int >= 0 && m_int < m_enum->members.size())
            return m_enum->members.at(m_int);
        return QString::number(m_int);
    case Type::Set: {
        QStringList names;
        // Going up from bit 0 gives the names in ordinal order. Bits 5, binary 101, list members 0
        // and 2.
        for (int i = 0; i < 64; ++i) {
            if (!(quint64(m_int) & (quint64(1) << i)))
                continue;
            names.append(m_enum && i < m_enum->members.size() ? m_enum->members.at(i) : QString::number(i));
        }
        return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Type::Object: {
        const QObject *o = objectPointer();
        return o ? o->objectName() : QString();
    }
    }
    return QString();
}

// Numbers are true when not zero, a set when it has a member, an object while it is alive. A text
// has to read true or false, blanks and case aside; others, such as '1' or an empty text, throw.
bool Value::toBoolean() const
{
    switch (m_type) {
    case Type::Unassigned:
    case Type::Null: return false;
    case Type::Boolean:
    case Type::Integer:
    case Type::Enum:
    case Type::Set: return m_int != 0;
    case Type::Double:
    case Type::DateTime: return m_double != 0;
    case Type::String:
        if (m_string.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (m_string.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw ValueError(QStringLiteral("Could not convert '%1' to a Boolean").arg(m_string));
    case Type::Object: return objectPointer() != nullptr;
    }
    return false;
}

// Enums and sets leave as bare numbers without their EnumInfo, so fromVariant cannot turn them
// back into an Enum or a Set.
QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Unassigned: return QVariant();
    case Type::Null: return QVariant::fromValue(nullptr);
    case Type::Boolean: return QVariant(m_int != 0);
    case Type::Integer:
    case Type::Enum: return QVariant(m_int);
    case Type::Set: return QVariant(quint64(m_int));
    case Type::Double: return QVariant(m_double);
    case Type::String: return QVariant(m_string);
    case Type::DateTime: return QVariant(daysToDateTime(m_double));
    case Type::Object: return QVariant::fromValue(objectPointer());
    }
    return QVariant();
}

Value Value::fromVariant(const QVariant &v)
{
    // Must come before the Null test: isNull() is also true for an invalid variant, which would
    // then arrive as Null and not as Unassigned.
    if (!v.isValid())
        return Value();
    const int id = v.metaType().id();
    if (id == QMetaType::Nullptr || v.isNull())
        return Value::null();
    switch (id) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return Value(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 u = v.toULongLong();
        // A larger number would turn negative as a qint64, so it becomes a Double, which keeps its
        // size but perhaps not its last digits.
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return Value(double(u));
        return Value(qint64(u));
    }
    case QMetaType::Double:
    case QMetaType::Float: return Value(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: return Value(v.toString());
    case QMetaType::QDateTime: return Value::dateTime(dateTimeToDays(v.toDateTime()));
    case QMetaType::QDate: return Value::dateTime(dateTimeToDays(QDateTime(v.toDate(), QTime(0, 0))));
    // Put on day 0, a time leaves only its fraction: 06:00 gives 0.25, which toText prints as a
    // time again.
    case QMetaType::QTime: return Value::dateTime(dateTimeToDays(QDateTime(QDate(1899, 12, 30), v.toTime())));
    case QMetaType::QStringList: return Value(v.toStringList().join(QLatin1Char('\n')));
    default: break;
    }
    // Pointers to QObject subclasses have type ids of their own, so the flag is tested and not the
    // id.
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return hostObject(v.value<QObject *>());
    if (v.canConvert<QString>())
        return Value(v.toString());
    return Value();
}

QString Value::debugText() const
{
    switch (m_type) {
    case Type::Unassigned: return QStringLiteral("Unassigned");
    case Type::Null: return QStringLiteral("Null");
    case Type::String: {
        // As a script writes it: quoted, control characters as #n.
        QString out;
        bool open = false;
        // open tells whether a quote is pending, since control characters stand outside the
        // quotes. The text a, line feed, b comes out as 'a'#10'b', and a quote within the text is
        // doubled.
        for (const QChar c : m_string) {
            if (c.unicode() < 32) {
                if (open)
                    out += QLatin1Char('\'');
                open = false;
                out += QLatin1Char('#') + QString::number(c.unicode());
                continue;
            }
            if (!open)
                out += QLatin1Char('\'');
            open = true;
            if (c == QLatin1Char('\''))
                out += QLatin1Char('\'');
            out += c;
        }
        if (open)
            out += QLatin1Char('\'');
        return out.isEmpty() ? QStringLiteral("''") : out;
    }
    case Type::Object: return objectPointer() ? QStringLiteral("object ") + m_box->object->objectName() : QStringLiteral("nil");
    default: return toText();
    }
}

QString doubleToText(double d, QChar decimalSeparator)
{
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero too, which would otherwise print with its sign.
    if (d == 0)
        return QStringLiteral("0");
    // Fifteen digits hide the rounding noise of binary fractions, so 0.1 + 0.2 prints as 0.3.
    QString text = QString::number(d, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+15" and "1.5e-06" are written "1E15" and "1.5E-6".
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        if (exponent.startsWith(QLatin1Char('+')) || negative)
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

// Leaves out untouched when it returns false. The Integer reading is tried first, so '12' stays
// exact, while '12.0' and '1e3' become Doubles.
bool textToNumber(const QString &text, QChar decimalSeparator, Value &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(decimalSeparator, QLatin1Char('.'));
    }
    for (const QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok) {
        out = Value(i);
        return true;
    }
    // Whole numbers too large for qint64 get here too: 9223372036854775808 becomes a Double. A
    // number beyond the range of double, such as 1e400, is refused.
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = Value(d);
    return true;
}

// Takes the clock reading as it stands and labels it UTC, whatever zone dt has. UTC has no
// daylight saving, so a day is 86400000 ms and noon has the fraction .5 on any date.
double dateTimeToDays(const QDateTime &dt)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime utc(dt.date(), dt.time(), Qt::UTC);
    return double(epoch.msecsTo(utc)) / 86400000.0;
}

// Rounding to the millisecond absorbs the error of the fraction, so a time does not come back a
// hair too early. The result has the same clock reading, in local time.
QDateTime daysToDateTime(double days)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime utc = epoch.addMSecs(qint64(std::llround(days * 86400000.0)));
    return QDateTime(utc.date(), utc.time());
}

Value add(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    // The sum of two sets is their union. The EnumInfo comes from the left one, or from the right
    // if the left has none; the two are not compared.
    if (a.type() == Value::Type::Set && b.type() == Value::Type::Set)
        return Value::set(a.enumInfo() ? a.enumInfo() : b.enumInfo(), a.setBits() | b.setBits());
    // Unassigned beside a text acts as an empty text. '2' + '3' is '23', but '2' + 3 goes on to
    // numeric() and gives 5, and 'a' + 3 throws.
    if (isTextual(a) && (isTextual(b) || b.isUnassigned()))
        return Value(a.stringPart() + b.stringPart());
    if (isTextual(b) && a.isUnassigned())
        return b;
    const Value x = numeric(a, fs);
    const Value y = numeric(b, fs);
    if (x.type() == Value::Type::Integer && y.type() == Value::Type::Integer) {
        qint64 r;
        // Signed overflow is undefined in C++, so the builtin adds and checks in one step. A sum
        // that does not fit throws and does not turn into a Double.
        if (__builtin_add_overflow(x.integerPart(), y.integerPart(), &r))
            overflow();
        return Value(r);
    }
    const double r = asDouble(x) + asDouble(y);
    if (x.type() == Value::Type::DateTime || y.type() == Value::Type::DateTime)
        return Value::dateTime(r);
    return Value(r);
}

Value subtract(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    // Clears the bits of b: members 0 and 2 less members 2 and 5 leave member 0.
    if (a.type() == Value::Type::Set && b.type() == Value::Type::Set)
        return Value::set(a.enumInfo() ? a.enumInfo() : b.enumInfo(), a.setBits() & ~b.setBits());
    const Value x = numeric(a, fs);
    const Value y = numeric(b, fs);
    if (x.type() == Value::Type::Integer && y.type() == Value::Type::Integer) {
        qint64 r;
        if (__builtin_sub_overflow(x.integerPart(), y.integerPart(), &r))
            overflow();
        return Value(r);
    }
    const double r = asDouble(x) - asDouble(y);
    // A date less a number is a date; two dates differ by days.
    if (x.type() == Value::Type::DateTime && y.type() != Value::Type::DateTime)
        return Value::dateTime(r);
    return Value(r);
}

Value multiply(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.type() == Value::Type::Set && b.type() == Value::Type::Set)
        return Value::set(a.enumInfo() ? a.enumInfo() : b.enumInfo(), a.setBits() & b.setBits());
    const Value x = numeric(a, fs);
    const Value y = numeric(b, fs);
    if (x.type() == Value::Type::Integer && y.type() == Value::Type::Integer) {
        qint64 r;
        if (__builtin_mul_overflow(x.integerPart(), y.integerPart(), &r))
            overflow();
        return Value(r);
    }
    // Dates lose their type here: a date times 2 is a plain Double.
    return Value(asDouble(x) * asDouble(y));
}

// The result is a Double even when it is whole, as in 4 / 2; intDivide is the one that gives an
// Integer.
Value divide(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    const double x = asDouble(numeric(a, fs));
    const double y = asDouble(numeric(b, fs));
    if (y == 0)
        divisionByZero();
    return Value(x / y);
}

namespace {

qint64 integerOperand(const Value &v, const FormatSettings &fs) { return v.toInteger(fs); }

} // namespace

// Rounds the operands before dividing, not the quotient after it: 7.5 by 2 becomes 8 / 2 and gives
// 4, and a divisor of 0.4 rounds to 0 and throws.
Value intDivide(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    const qint64 x = integerOperand(numeric(a, fs), fs);
    const qint64 y = integerOperand(numeric(b, fs), fs);
    if (y == 0)
        divisionByZero();
    // The one quotient that does not fit: -2^63 by -1 would be 2^63, and C++ leaves it undefined.
    if (x == std::numeric_limits<qint64>::min() && y == -1)
        overflow();
    return Value(x / y);  // truncates towards zero
}

Value modulo(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    const qint64 x = integerOperand(numeric(a, fs), fs);
    const qint64 y = integerOperand(numeric(b, fs), fs);
    if (y == 0)
        divisionByZero();
    // The remainder by -1 is 0 for any x, and answering here keeps the smallest qint64 out of the
    // %, which is undefined for that pair.
    if (y == -1)
        return Value(qint64(0));
    return Value(x % y);  // the dividend's sign
}

Value negate(const Value &a, const FormatSettings &fs)
{
    if (a.isNull())
        return a;
    const Value x = numeric(a, fs);
    if (x.type() == Value::Type::Integer) {
        // -2^63 has no positive counterpart in 64 bits.
        if (x.integerPart() == std::numeric_limits<qint64>::min())
            overflow();
        return Value(-x.integerPart());
    }
    if (x.type() == Value::Type::DateTime)
        return Value::dateTime(-x.doublePart());
    return Value(-x.doublePart());
}

Value logicalNot(const Value &a)
{
    if (a.isNull())
        return a;
    // Flips the bits of an Integer: not 0 is -1, and not 1 is -2, which still counts as true in a
    // condition. Other types are read as a Boolean first.
    if (a.type() == Value::Type::Integer)
        return Value(~a.integerPart());
    return Value(!a.toBoolean());
}

Value bitAnd(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer)
        return Value(a.integerPart() & b.integerPart());
    if (a.isNull() || b.isNull())
        return Value::null();
    // An Integer beside a type other than Boolean works on bits: 6 with the text '3' gives 2. A
    // Boolean on either side makes it logical, so 2 with True gives True.
    if (a.type() == Value::Type::Integer || b.type() == Value::Type::Integer) {
        if (a.type() != Value::Type::Boolean && b.type() != Value::Type::Boolean)
            return Value(a.toInteger(fs) & b.toInteger(fs));
    }
    // When a is false, b is not converted, so a text there that is no Boolean does not throw.
    return Value(a.toBoolean() && b.toBoolean());
}

// Chooses between bits and logic as bitAnd does: 4 with 1 gives 5, 4 with True gives True. Null on
// either side gives Null, even beside True.
Value bitOr(const Value &a, const Value &b, const FormatSettings &fs)
{
    if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer)
        return Value(a.integerPart() | b.integerPart());
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.type() == Value::Type::Integer || b.type() == Value::Type::Integer) {
        if (a.type() != Value::Type::Boolean && b.type() != Value::Type::Boolean)
            return Value(a.toInteger(fs) | b.toInteger(fs));
    }
    return Value(a.toBoolean() || b.toBoolean());
}

bool equals(const Value &a, const Value &b, const FormatSettings &fs)
{
    // Settled here because compare() refuses Null: two Nulls are equal, a Null and another value
    // are not.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.type() == Value::Type::Object || b.type() == Value::Type::Object) {
        // Compares the live objects and not the boxes, so two boxes around one object are equal,
        // and a freed or destroyed object equals nil.
        if (a.type() == Value::Type::Object && b.type() == Value::Type::Object)
            return a.objectPointer() == b.objectPointer();
        return false;
    }
    if (a.type() == Value::Type::Set || b.type() == Value::Type::Set)
        return a.type() == b.type() && a.setBits() == b.setBits();
    int r = 0;
    return compare(a, b, fs, r) && r == 0;
}

// Writes result only when it returns true, so a caller must test the return value first. Texts
// that do not convert throw.
bool compare(const Value &a, const Value &b, const FormatSettings &fs, int &result)
{
    if (a.isNull() || b.isNull())
        return false;
    const auto order = [&result](auto x, auto y) {
        result = x < y ? -1 : (y < x ? 1 : 0);
        return true;
    };
    // Two texts are ordered as texts, so '10' comes before '9'; '10' against the number 9 goes on
    // to numeric() and is the greater.
    const bool aText = isTextual(a) || (a.isUnassigned() && isTextual(b));
    const bool bText = isTextual(b) || (b.isUnassigned() && isTextual(a));
    if (aText && bText)
        return order(a.stringPart(), b.stringPart());  // by character code, case counting
    if (a.type() == Value::Type::Boolean && b.type() == Value::Type::Boolean)
        return order(a.integerPart(), b.integerPart());
    if (a.type() == Value::Type::Boolean || b.type() == Value::Type::Boolean) {
        // A Boolean against a text of "True" or "False".
        const Value &other = a.type() == Value::Type::Boolean ? b : a;
        // Unassigned reads as False here. Numbers fall through to numeric(), where the Boolean
        // counts as 1 or 0, so True equals 1 and is less than 2.
        if (isTextual(other) || other.isUnassigned()) {
            const qint64 x = a.type() == Value::Type::Boolean ? a.integerPart() : qint64(a.toBoolean());
            const qint64 y = b.type() == Value::Type::Boolean ? b.integerPart() : qint64(b.toBoolean());
            return order(x, y);
        }
    }
    if (a.type() == Value::Type::Enum && b.type() == Value::Type::Enum)
        return order(a.integerPart(), b.integerPart());
    // Returning here keeps numeric() from throwing on sets and objects.
    if (a.type() == Value::Type::Object || b.type() == Value::Type::Object || a.type() == Value::Type::Set
        || b.type() == Value::Type::Set)
        return false;
    const Value x = numeric(a, fs);
    const Value y = numeric(b, fs);
    // Two Integers are not taken through double, which is exact only up to 2^53: 9007199254740993
    // and 9007199254740992 would come out equal.
    if (x.type() == Value::Type::Integer && y.type() == Value::Type::Integer)
        return order(x.integerPart(), y.integerPart());
    return order(asDouble(x), asDouble(y));
}

bool inSet(const Value &element, const Value &set, const FormatSettings &fs)
{
    if (element.isNull())
        return false;
    // Converted before set is looked at, so an element that is no number throws even when set is
    // not a Set. 2.5 rounds to ordinal 3, and Unassigned asks for member 0.
    const qint64 ordinal = element.toInteger(fs);
    // Shifting by a negative count or by 64 and more is undefined, so the range is checked before
    // the shift.
    if (ordinal < 0 || ordinal > 63)
        return false;
    return set.type() == Value::Type::Set && (set.setBits() & (quint64(1) << ordinal));
}

} // namespace script
