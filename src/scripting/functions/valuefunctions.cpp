#include "valuefunctions.h"
#include "scriptfunctions.h"

#include "core/runstate.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "documents/possessions.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/decimal.h"
#include "platform/script/interpreter.h"
#include "platform/ui/grideditors.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace scripting {

namespace {

// Windows-1252 from 0x80 to 0x9F; the undefined bytes keep their own code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar cp1252Char(uchar byte)
{
    return byte >= 0x80 && byte <= 0x9F ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
}

// A character Windows-1252 cannot write comes out as "?".
char cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString UTF8Encode(const QString &Source)
{
    const QByteArray bytes = Source.toUtf8();
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += cp1252Char(uchar(b));
    return text;
}

QString UTF8Decode(const QString &Source)
{
    QByteArray bytes;
    bytes.reserve(Source.size());
    for (const QChar c : Source)
        bytes += cp1252Byte(c);
    return QString::fromUtf8(bytes);
}

QString HMACSHA256(const QString &Data, const QString &Key, bool Base64)
{
    const QByteArray data = Data.toUtf8();
    const QByteArray key = Key.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), digest, &length))
        throw script::RuntimeError(QStringLiteral("The signature could not be made"));
    const QByteArray mac(reinterpret_cast<const char *>(digest), int(length));
    return QString::fromLatin1(Base64 ? mac.toBase64() : mac.toHex());
}

void AddValueFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("UTF8Encode"), [](const QString &, Args &a) -> Value { return UTF8Encode(textArg(a, 0)); });
    t.insert(QStringLiteral("UTF8Decode"), [](const QString &, Args &a) -> Value { return UTF8Decode(textArg(a, 0)); });
    t.insert(QStringLiteral("URLEncode"),
             [](const QString &, Args &a) -> Value { return core::EncodeURLText(textArg(a, 0)); });
    t.insert(QStringLiteral("URLDecode"),
             [](const QString &, Args &a) -> Value { return core::DecodeURLText(textArg(a, 0), boolArg(a, 1)); });
    t.insert(QStringLiteral("HMACSHA256"), [](const QString &, Args &a) -> Value {
        return HMACSHA256(textArg(a, 0), textArg(a, 1), boolArg(a, 2));
    });
    t.insert(QStringLiteral("RGB"), [](const QString &, Args &a) -> Value {
        return (intArg(a, 0) & 255) + (intArg(a, 1) & 255) * 256 + (intArg(a, 2) & 255) * 65536;
    });
    t.insert(QStringLiteral("GetCurrencyFormat"),
             [](const QString &, Args &a) -> Value { return items::GetCurrencyDisplayFormat(textArg(a, 0)); });
    t.insert(QStringLiteral("FormatCurr"), [](const QString &, Args &a) -> Value {
        const db::Decimal money = db::Decimal::fromDouble(doubleArg(a, 1), 4);
        return ui::formatWithMask(money, textArg(a, 0), core::run().RunFormatSettings.locale);
    });
    t.insert(QStringLiteral("ConvertToUniversalTime"), [](const QString &, Args &a) -> Value {
        return Value::dateTime(
            script::dateTimeToDays(core::LocalToUniversalTime(script::daysToDateTime(doubleArg(a, 0)))));
    });
    t.insert(QStringLiteral("ValidateEmployeeLogin"), [](const QString &, Args &a) -> Value {
        return documents::ValidateEmployeePOSPassword(textArg(a, 0), textArg(a, 1));
    });
}

} // namespace scripting
