#pragma once
// Small text helpers that the common routines' tables and checks share.

#include <QString>
#include <QStringList>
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

// The position (from 0) of the first entry of List equal to Text, the
// letters A to Z compared without regard to case and every other character
// exactly, nothing trimmed; -1 when none. The system's way of turning a
// stored English word (a code type, a rule name, a style) into a number.
inline int IndexOfText(const QString &Text, const QStringList &List)
{
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    };
    for (int i = 0; i < List.size(); ++i) {
        const QString &entry = List.at(i);
        if (entry.size() != Text.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; same && k < Text.size(); ++k)
            same = fold(Text.at(k)) == fold(entry.at(k));
        if (same)
            return i;
    }
    return -1;
}

// The text without any character above code 127 (each UTF-16 unit of a
// character outside that range goes, so nothing half of one stays).
inline QString StripNonAsciiChars(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
        if (c.unicode() <= 127)
            result.append(c);
    return result;
}

} // namespace common
