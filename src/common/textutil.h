#pragma once
// Small text helpers that the common routines' tables and checks share.

#include <QString>
#include <initializer_list>

namespace common {

// A text of the tables compiled into the program (UTF-8 literals).
inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The name is one of the names given (exactly, letter case included).
inline bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

} // namespace common
