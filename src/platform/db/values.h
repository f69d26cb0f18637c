#pragma once
// Comparison of stored field values shared by the dataset engines.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// A field value that stands for NULL: no value at all, or a null one.
inline bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Equal values; NULL equals only NULL, exact numbers compare by value
// whatever their scale or C++ type.
bool sameValue(const QVariant &a, const QVariant &b);

// A stored value read as one type, as a dataset field reads it (so that a
// value reads the same wherever it is read). NULL gives the empty text, 0,
// false or an invalid date-time.
QString variantText(const QVariant &v);
qint64 variantInt64(const QVariant &v);
double variantDouble(const QVariant &v);
// "T", "Y", "True", "Yes" and "1" (any letter case) are true as text.
bool variantBool(const QVariant &v);
// ISO text is read as a date-time; a time alone lies on the zero date.
QDateTime variantDateTime(const QVariant &v);
// Typed text as it is stored: trimmed, and NULL when nothing is left.
inline QVariant trimmedOrNull(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace db
