#include "jsonpath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

namespace core {

std::optional<QJsonValue> ParseJsonText(const QString &Text)
{
    const QByteArray utf8 = Text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        return QJsonValue(document.array());
    }
    // A scalar at the top: read as the one element of an array.
    document = QJsonDocument::fromJson(QByteArray("[") + utf8 + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0);
}

std::optional<QJsonValue> JsonValueAtPath(const QJsonValue &Root, const QString &Path)
{
    QJsonValue current = Root;
    qsizetype i = 0;
    const qsizetype n = Path.size();
    bool expectName = true;
    while (i < n) {
        const QChar c = Path.at(i);
        if (c == QLatin1Char('.')) {
            ++i;
            expectName = true;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype close = Path.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return std::nullopt;
            bool ok = false;
            const int index = Path.mid(i + 1, close - i - 1).trimmed().toInt(&ok);
            if (!ok || !current.isArray())
                return std::nullopt;
            const QJsonArray array = current.toArray();
            if (index < 0 || index >= array.size())
                return std::nullopt;
            current = array.at(index);
            i = close + 1;
            expectName = false;
            continue;
        }
        if (!expectName)
            return std::nullopt;
        qsizetype end = i;
        while (end < n && Path.at(end) != QLatin1Char('.') && Path.at(end) != QLatin1Char('['))
            ++end;
        const QString name = Path.mid(i, end - i);
        if (!current.isObject())
            return std::nullopt;
        const QJsonObject object = current.toObject();
        const auto found = object.constFind(name);
        if (found == object.constEnd())
            return std::nullopt;
        current = found.value();
        i = end;
        expectName = false;
    }
    return current;
}

std::optional<QJsonValue> JsonValueAtPath(const QString &Text, const QString &Path)
{
    const std::optional<QJsonValue> root = ParseJsonText(Text);
    if (!root)
        return std::nullopt;
    return JsonValueAtPath(*root, Path);
}

QString JsonValueText(const QJsonValue &Value)
{
    switch (Value.type()) {
    case QJsonValue::String:
        return Value.toString();
    case QJsonValue::Double:
        return QString::number(Value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return Value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(Value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(Value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

namespace {

// A whole number exactly as it came (a 64-bit key must not pass through a
// double); nothing for a fraction or a number past 64 bits.
std::optional<qint64> jsonWholeNumber(const QJsonValue &Value)
{
    if (!Value.isDouble())
        return std::nullopt;
    const qint64 whole = Value.toInteger(0);
    if (whole == 0 && Value.toDouble() != 0.0)
        return std::nullopt;
    return whole;
}

// The value as the type asked for; nothing when it is not of that type. A
// number or a Boolean read as text gives its JSON form.
std::optional<QVariant> jsonValueAs(const QJsonValue &Value, const QString &TypeName)
{
    if (TypeName.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<qint64> whole = jsonWholeNumber(Value))
            return QVariant(QString::number(*whole));
        if (Value.isString() || Value.isDouble() || Value.isBool())
            return QVariant(JsonValueText(Value));
        return std::nullopt;
    }
    if (TypeName.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<qint64> whole = jsonWholeNumber(Value))
            return QVariant(qlonglong(*whole));
        return std::nullopt;
    }
    if (TypeName.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0) {
        if (!Value.isDouble())
            return std::nullopt;
        return QVariant(Value.toDouble());
    }
    if (TypeName.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0) {
        if (!Value.isBool())
            return std::nullopt;
        return QVariant(Value.toBool());
    }
    return std::nullopt;
}

// The key's segments, as lines: a trailing delimiter makes no empty last
// segment, and an empty delimiter leaves the key whole.
QStringList keySegments(const QString &Key, const QString &Delimiter)
{
    QString text = Key;
    if (!Delimiter.isEmpty())
        text.replace(Delimiter, QStringLiteral("\n"), Qt::CaseInsensitive);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList segments = text.split(lineBreak);
    if (!segments.isEmpty() && segments.constLast().isEmpty())
        segments.removeLast();
    return segments;
}

// The last answer parsed on this thread: a script reads one answer key by
// key, and parsing it again for every key would cost more than the reads.
std::optional<QJsonValue> parsedAnswer(const QString &JSON)
{
    struct Parsed {
        QString text;
        std::optional<QJsonValue> root;
        bool valid = false;
    };
    thread_local Parsed last;
    if (last.valid && (last.text.constData() == JSON.constData() || last.text == JSON)
        && last.text.size() == JSON.size())
        return last.root;
    last.root = ParseJsonText(JSON);
    last.text = JSON;
    last.valid = true;
    return last.root;
}

} // namespace

QVariant ParseJSONPath(const QString &JSON, const QString &Key, const QString &TypeName, const QString &Delimiter,
                       bool RefusalIsNoAnswer)
{
    // The authorisation server's refusal is an answer, not data.
    if (RefusalIsNoAnswer && JSON == QLatin1String("{\"error\":\"invalid_request\"}"))
        return QVariant();
    const QStringList segments = keySegments(Key, Delimiter);
    std::optional<QJsonValue> current = parsedAnswer(JSON);
    if (!current)
        return QVariant();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const std::optional<QJsonValue> member = JsonValueAtPath(*current, segments.at(i));
        if (!member)
            return QVariant(QString());
        if (i + 1 == segments.size()) {
            const std::optional<QVariant> value = jsonValueAs(*member, TypeName);
            return value ? *value : QVariant(QString());
        }
        if (member->isString()) {
            // A string on the way holds JSON of its own.
            current = ParseJsonText(member->toString());
            if (!current)
                return QVariant(QString());
        } else {
            current = member;
        }
    }
    return QVariant();
}

} // namespace core
