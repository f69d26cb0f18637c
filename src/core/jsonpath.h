#pragma once
// Reading values out of JSON answers by a path: names joined by dots and
// array elements as [n] ("results[0].geometry.location.lat"). The web-service
// screens and the scripts' JSON functions read answers this one way.

#include <QJsonValue>
#include <QString>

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

} // namespace core
