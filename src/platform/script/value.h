#pragma once
// The value a script works with: a tagged value that keeps Null and
// Unassigned apart, converts by the rules of docs/script-language.md and
// becomes a QVariant only at the host boundary.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace script {

struct ClassInfo;

// An enumeration a host registers: its name and members in ordinal order.
struct EnumInfo {
    QString name;
    QStringList members;
};

// The decimal separator and the date and time formats (Qt's format
// letters) that conversions between text and numbers or dates use.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
};

// A script's reference to an object; several values share one box, so that
// freeing through one is seen through all.
struct ObjectBox {
    QPointer<QObject> object;         // gone with the object
    const ClassInfo *cls = nullptr;   // none: reached through its QMetaObject
    QString hostName;                 // a named host object: it cannot be freed
    bool scriptOwned = false;         // made by the script: freed at the end of the run
    bool freed = false;
    bool alive() const { return !freed && object; }
};

// A failure of a conversion or an operation; the interpreter adds where.
class ValueError : public std::exception {
public:
    explicit ValueError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class Value {
public:
    enum class Type { Unassigned, Null, Boolean, Integer, Double, String, DateTime, Enum, Set, Object };

    Value() = default;
    Value(bool b) : m_type(Type::Boolean), m_int(b ? 1 : 0) {}
    Value(int i) : m_type(Type::Integer), m_int(i) {}
    Value(qint64 i) : m_type(Type::Integer), m_int(i) {}
    Value(double d) : m_type(Type::Double), m_double(d) {}
    Value(const QString &s) : m_type(Type::String), m_string(s) {}
    Value(const char *s) : m_type(Type::String), m_string(QString::fromUtf8(s)) {}
    // A pointer would silently become a Boolean: objects go through hostObject.
    template <typename T> Value(T *) = delete;

    static Value null();
    static Value dateTime(double days);
    static Value enumValue(const EnumInfo *info, qint64 ordinal);
    static Value set(const EnumInfo *info, quint64 bits);
    static Value object(std::shared_ptr<ObjectBox> box);  // a null box is nil
    static Value nil() { return object(nullptr); }
    // A host object as a script sees it: a box of its own.
    static Value hostObject(QObject *object, const ClassInfo *cls = nullptr);

    Type type() const { return m_type; }
    bool isUnassigned() const { return m_type == Type::Unassigned; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmptyOrNull() const { return m_type == Type::Unassigned || m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Double || m_type == Type::DateTime; }

    // Raw parts; meaningful for the matching type.
    qint64 integerPart() const { return m_int; }
    double doublePart() const { return m_double; }
    const QString &stringPart() const { return m_string; }
    const EnumInfo *enumInfo() const { return m_enum; }
    quint64 setBits() const { return quint64(m_int); }
    const std::shared_ptr<ObjectBox> &box() const { return m_box; }
    QObject *objectPointer() const;  // nil, freed or gone: nullptr

    // Conversions by the language's rules; a value that does not convert
    // raises ValueError ("Could not convert 'a' to a number").
    qint64 toInteger(const FormatSettings &fs = {}) const;
    double toDouble(const FormatSettings &fs = {}) const;
    QString toText(const FormatSettings &fs = {}) const;
    bool toBoolean() const;
    bool isTrue() const { return toBoolean(); }  // a condition

    // At the host boundary: Unassigned is an invalid QVariant, Null a
    // std::nullptr_t one; dates are QDateTime, objects QObject*.
    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v);

    // How a test or the corpus writes a value: 'text', 12, 1.5, True, Null,
    // Unassigned, nil.
    QString debugText() const;

private:
    Type m_type = Type::Unassigned;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_string;
    const EnumInfo *m_enum = nullptr;
    std::shared_ptr<ObjectBox> m_box;
};

// The text of a Double: up to 15 significant digits, no trailing zeros, an
// exponent only from 1E15 (and below 1E-5).
QString doubleToText(double d, QChar decimalSeparator = QLatin1Char('.'));
// A text as a number: an Integer when it is one, else a Double; blanks
// around allowed. False when it is no number.
bool textToNumber(const QString &text, QChar decimalSeparator, Value &out);

// Days from 30 December 1899 and back.
double dateTimeToDays(const QDateTime &dt);
QDateTime daysToDateTime(double days);

// Operations of the language (Op of the syntax tree).
Value add(const Value &a, const Value &b, const FormatSettings &fs);
Value subtract(const Value &a, const Value &b, const FormatSettings &fs);
Value multiply(const Value &a, const Value &b, const FormatSettings &fs);
Value divide(const Value &a, const Value &b, const FormatSettings &fs);
Value intDivide(const Value &a, const Value &b, const FormatSettings &fs);
Value modulo(const Value &a, const Value &b, const FormatSettings &fs);
Value negate(const Value &a, const FormatSettings &fs);
Value logicalNot(const Value &a);
Value bitAnd(const Value &a, const Value &b, const FormatSettings &fs);  // both Booleans: logical
Value bitOr(const Value &a, const Value &b, const FormatSettings &fs);
bool equals(const Value &a, const Value &b, const FormatSettings &fs);
// -1, 0, 1; false when the two do not order (a Null on either side).
bool compare(const Value &a, const Value &b, const FormatSettings &fs, int &result);
bool inSet(const Value &element, const Value &set, const FormatSettings &fs);

} // namespace script
