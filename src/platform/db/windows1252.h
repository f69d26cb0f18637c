#pragma once
// Windows-1252, the one-byte code page of older data and of texts sent one
// byte per character: 0x80 to 0x9F carry their own characters (the five
// undefined bytes keep their own code), the rest is Latin-1.

#include <QByteArray>
#include <QString>

namespace db {

inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The bytes read as text, one character each.
inline QString Windows1252Text(const QByteArray &Bytes)
{
    QString out(Bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char b : Bytes) {
        const uchar u = uchar(b);
        *d++ = QChar(u >= 0x80 && u < 0xA0 ? kWindows1252High[u - 0x80] : char16_t(u));
    }
    return out;
}

// The text as bytes, one per character; "?" for what the code page cannot
// write.
inline QByteArray Windows1252Bytes(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            byte = char(u);
        else
            for (int i = 0; i < 32; ++i)
                if (kWindows1252High[i] == u)
                    byte = char(0x80 + i);
        bytes += byte;
    }
    return bytes;
}

} // namespace db
