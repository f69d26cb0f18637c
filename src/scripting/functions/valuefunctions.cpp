/*
 * Registers the scripts' functions for encodings, signatures, colours, money, time and log-ins.
 * The encoding and signature functions are implemented here, and the rest convert arguments and
 * pass them to other modules. Bytes reach a script as text: UTF-8 as one character per byte, a
 * signature as hex or Base64. Dates cross the boundary as a number of days.
 */
#include "valuefunctions.h"
#include "scriptfunctions.h"

#include "core/runstate.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "documents/possessions.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/decimal.h"
#include "platform/db/windows1252.h"
#include "platform/script/interpreter.h"
#include "platform/ui/grideditors.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace scripting {

QString UTF8Encode(const QString &Source)
{
    // The text can grow: "é" is the bytes C3 A9 in UTF-8 and comes back as the two characters
    // "Ã©".
    return db::Windows1252Text(Source.toUtf8());
}

QString UTF8Decode(const QString &Source)
{
    // Expects text with one character per byte. Bytes that do not form valid UTF-8 come out as
    // replacement characters, without an error.
    return QString::fromUtf8(db::Windows1252Bytes(Source));
}

QString HMACSHA256(const QString &Data, const QString &Key, bool Base64)
{
    const QByteArray data = Data.toUtf8();
    const QByteArray key = Key.toUtf8();
    // The buffer has room for the largest digest OpenSSL makes; SHA-256 fills 32 bytes, and length
    // says how many count.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC returns null on failure, which stops the script rather than handing it an unfilled
    // buffer as a signature.
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), digest, &length))
        throw script::RuntimeError(QStringLiteral("The signature could not be made"));
    const QByteArray mac(reinterpret_cast<const char *>(digest), int(length));
    // The 32 bytes become 64 hex digits or 44 Base64 characters, all plain ASCII, so Latin-1 loses
    // nothing.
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
        // Red sits in the lowest byte, then green, then blue: RGB(255, 128, 0) is 255 + 32768 + 0
        // = 33023. The mask keeps each part within its byte, so 256 counts as 0 and -1 as 255.
        return (intArg(a, 0) & 255) + (intArg(a, 1) & 255) * 256 + (intArg(a, 2) & 255) * 65536;
    });
    t.insert(QStringLiteral("GetCurrencyFormat"),
             [](const QString &, Args &a) -> Value { return items::GetCurrencyDisplayFormat(textArg(a, 0)); });
    t.insert(QStringLiteral("FormatCurr"), [](const QString &, Args &a) -> Value {
        // The mask is the first argument and the amount the second. The amount becomes a decimal
        // of four places before the mask is applied, so the mask formats a decimal and not a
        // binary fraction.
        const db::Decimal money = db::Decimal::fromDouble(doubleArg(a, 1), 4);
        return ui::formatWithMask(money, textArg(a, 0), core::run().RunFormatSettings.locale);
    });
    t.insert(QStringLiteral("ConvertToUniversalTime"), [](const QString &, Args &a) -> Value {
        // Days become a date-time for the conversion and then days again, so the script gets a
        // date value and not a bare number.
        return Value::dateTime(
            script::dateTimeToDays(core::LocalToUniversalTime(script::daysToDateTime(doubleArg(a, 0)))));
    });
    t.insert(QStringLiteral("ValidateEmployeeLogin"), [](const QString &, Args &a) -> Value {
        return documents::ValidateEmployeePOSPassword(textArg(a, 0), textArg(a, 1));
    });
}

} // namespace scripting
