#pragma once
// The script functions for transport encodings, signatures, colours,
// money formats, time zones and employee log-ins.

#include <QString>

namespace scripting {

// The UTF-8 bytes of Source, one character per byte as Windows-1252 reads
// it (its five undefined bytes as the characters of their own code), and
// back: UTF8Decode(UTF8Encode(s)) is s for every s.
QString UTF8Encode(const QString &Source);
QString UTF8Decode(const QString &Source);
// The HMAC-SHA256 of Data's UTF-8 under Key's UTF-8: 64 lower-case hex
// digits, or its standard Base64.
QString HMACSHA256(const QString &Data, const QString &Key, bool Base64);

} // namespace scripting
