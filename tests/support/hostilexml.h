#pragma once
// XML that an import must refuse before it reads it: the billion laughs
// (a DOCTYPE of nine entities, each ten of the one before) and a text past
// the largest one read.

#include <QString>

namespace testsupport {

// The declaration, the DOCTYPE and Body, which uses "&lol9;" somewhere.
inline QString billionLaughs(const QString &Body)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n");
    for (int i = 1; i < 10; ++i)
        xml += QStringLiteral(" <!ENTITY lol%1 \"%2\">\n")
                   .arg(i)
                   .arg(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)).repeated(10));
    return xml + QStringLiteral("]>\n") + Body;
}

// StartTag followed by blanks, one MB past Limit characters in all.
inline QString oversizedXml(const QString &StartTag, qint64 Limit)
{
    QString xml(int(Limit) + 1024 * 1024, QLatin1Char(' '));
    xml.replace(0, StartTag.size(), StartTag);
    return xml;
}

} // namespace testsupport
