#pragma once
// Reading values out of JSON answers by a path: names joined by dots and
// array elements as [n] ("results[0].geometry.location.lat"). The web-service
// screens and the scripts' JSON functions read answers this one way.

#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {

// The JSON text parsed; nullopt when it is not JSON. A bare number, string
// or literal is read too, not only objects and arrays.
std::optional<QJsonValue> ParseJsonText(const QString &Text);

// The value at Path under Root (a blank path: Root itself); nullopt when a
// name or an index does not resolve or the path cannot be read.
std::optional<QJsonValue> JsonValueAtPath(const QJsonValue &Root, const QString &Path);
std::optional<QJsonValue> JsonValueAtPath(const QString &Text, const QString &Path);

// A value as text: a string as itself, a number in the shortest form with a
// dot, true or false, null as "", an object or array as compact JSON.
QString JsonValueText(const QJsonValue &Value);

// A value read out of a JSON answer along a key of segments: Delimiter (in
// any case) separates them, and each segment is a path of the form above
// taken from the value the one before it found; a string found on the way
// is read as the JSON it holds. TypeName is "string", "integer", "double"
// or "boolean" in any case. An invalid QVariant (nothing read) for the
// refusal answer {"error":"invalid_request"}, a text that is not JSON or a
// blank key; an empty text when a segment is missing or the value is not
// of the type asked for. With RefusalIsNoAnswer false the refusal answer is
// read like any other text.
QVariant ParseJSONPath(const QString &JSON, const QString &Key, const QString &TypeName,
                       const QString &Delimiter, bool RefusalIsNoAnswer = true);

} // namespace core
