#include "textfunctions.h"
#include "scriptfunctions.h"

#include "common/currencydisplay.h"
#include "common/valuelists.h"
#include "core/iomodule.h"
#include "core/runstate.h"
#include "documents/workingtime.h"
#include "items/itemservices.h"
#include "platform/os/shell.h"
#include "platform/script/interpreter.h"
#include "platform/settings/settings.h"
#include "reporting/reportingservices.h"

#include <QFile>
#include <QRegularExpression>

namespace scripting {

namespace {

// Text in one byte per character: what is not ASCII becomes "?".
QByteArray asciiBytes(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar c : Text)
        bytes += c.unicode() < 128 ? char(c.unicode()) : '?';
    return bytes;
}

QByteArray decodedBase64(const QString &Text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(Text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw script::RuntimeError(QStringLiteral("Invalid Base64 text"));
    return decoded.decoded;
}

// Writes to a port (or a file) and closes it; a port that fails says nothing.
void writeToPort(const QString &Port, const QByteArray &Bytes)
{
    if (Port.contains(QLatin1String("COM"), Qt::CaseInsensitive)) {
        static const QRegularExpression number(QStringLiteral("(\\d+)"));
        const QRegularExpressionMatch m = number.match(Port);
        if (m.hasMatch() && !core::run().SerialPortsSetUp) {
            try {
                core::OpenComPortByNumber(m.captured(1).toInt());
            } catch (const std::exception &) {
                // Written with the port's settings as they are.
            }
        }
    }
    QFile port(ScriptPortDevice(Port));
    if (!port.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    port.write(Bytes);
    port.flush();
    port.close();
}

bool isProgram(const QString &Text)
{
    const QString lower = Text.toLower();
    return lower.contains(QLatin1String(".exe")) || lower.contains(QLatin1String(".bat"));
}

} // namespace

QString ParseString(const QString &Text, const QString &Delimiter, int Index)
{
    if (Delimiter.toLower().contains(QLatin1String("function="))) {
        try {
            return ApplyValueFunction(Delimiter, Text);
        } catch (const std::exception &) {
            return Text;
        }
    }
    if (Index < 0)
        throw script::RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    const QChar delimiter = Delimiter.isEmpty() ? QChar() : Delimiter.at(0);
    // Blanks travel as "~", so they never end an item.
    const bool blanks = Text.contains(QLatin1Char(' '));
    QString text = Text;
    if (blanks)
        text.replace(QLatin1Char(' '), QLatin1Char('~'));
    const QStringList items = delimiter.isNull() ? QStringList{text} : common::SplitQuotedItems(text, delimiter);
    if (Index >= items.size())
        return QString();
    QString item = items.at(Index);
    if (blanks)
        item.replace(QLatin1Char('~'), QLatin1Char(' '));
    return item;
}

QString ReplaceText(const QString &Text, const QString &FromText, const QString &ToText)
{
    if (FromText.isEmpty())
        return Text;
    return QString(Text).replace(FromText, ToText, Qt::CaseInsensitive);
}

QString ScriptPortDevice(const QString &Port)
{
    const QString name = Port.trimmed();
    static const QRegularExpression lpt(QStringLiteral("^LPT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lpt.match(name);
    if (!m.hasMatch())
        return core::ComPortDeviceByName(name);
    const QString mapped = settings::readString(settings::Hive::LocalMachine,
                                                settings::productKey() + QStringLiteral("\\SerialPorts\\LPT")
                                                    + m.captured(1));
    if (!mapped.trimmed().isEmpty())
        return mapped.trimmed();
    return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
}

void AddTextFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("ParseString"), [](const QString &, Args &a) -> Value {
        return ParseString(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)));
    });
    t.insert(QStringLiteral("ReplaceText"), [](const QString &, Args &a) -> Value {
        return ReplaceText(textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
    t.insert(QStringLiteral("RoundToDecimalPrecision"), [](const QString &, Args &a) -> Value {
        return common::RoundToDecimals(int(intArg(a, 1)), doubleArg(a, 0));
    });
    t.insert(QStringLiteral("DecimalHoursBetween"), [](const QString &, Args &a) -> Value {
        return documents::GetHoursBetweenTimes(script::daysToDateTime(doubleArg(a, 1)),
                                               script::daysToDateTime(doubleArg(a, 0)));
    });
    t.insert(QStringLiteral("Base64Encode"), [](const QString &, Args &a) -> Value {
        return QString::fromLatin1(asciiBytes(textArg(a, 0)).toBase64());
    });
    t.insert(QStringLiteral("Base64Decode"), [](const QString &, Args &a) -> Value {
        QByteArray bytes = decodedBase64(textArg(a, 0));
        for (char &c : bytes)
            if (uchar(c) > 127)
                c = '?';
        return QString::fromLatin1(bytes);
    });
    t.insert(QStringLiteral("Base64EncodeUTF8"), [](const QString &, Args &a) -> Value {
        return QString::fromLatin1(textArg(a, 0).toUtf8().toBase64());
    });
    t.insert(QStringLiteral("Base64DecodeUTF8"), [](const QString &, Args &a) -> Value {
        return QString::fromUtf8(decodedBase64(textArg(a, 0)));
    });
    t.insert(QStringLiteral("ProcessBarcode"), [](const QString &, Args &a) -> Value {
        QString result;
        items::ResolveItemBarcode(textArg(a, 0), boolArg(a, 1), false, result);
        return result;
    });
    t.insert(QStringLiteral("SendESCPOSToPort"), [](const QString &, Args &a) -> Value {
        const QString command = textArg(a, 0);
        QString port = textArg(a, 1);
        if (isProgram(command)) {
            os::openWithDesktop(command, QStringLiteral("OPEN"));
            return true;
        }
        if (port.compare(QLatin1String("NOPORT"), Qt::CaseInsensitive) == 0)
            return true;
        QStringList codes = command.split(QLatin1Char(','));
        static const QRegularExpression named(QStringLiteral("^\\s*\\[([^\\]]*)\\]"));
        if (const QRegularExpressionMatch m = named.match(codes.first()); m.hasMatch()) {
            port = m.captured(1);
            codes.first().remove(0, m.capturedLength());
        }
        if (codes.size() > 10)
            return true;
        QByteArray bytes;
        for (const QString &code : codes) {
            bool ok = false;
            const int value = code.trimmed().toInt(&ok);
            if (!ok || value < 0 || value > 255)
                return true;
            bytes += char(value);
        }
        writeToPort(port, bytes);
        return true;
    });
    t.insert(QStringLiteral("SendStringToPort"), [](const QString &, Args &a) -> Value {
        const QString port = textArg(a, 1);
        if (port.compare(QLatin1String("NOPORT"), Qt::CaseInsensitive) != 0)
            writeToPort(port, textArg(a, 0).toLatin1());
        return true;
    });
    t.insert(QStringLiteral("ReadComPort"), [](const QString &, Args &a) -> Value {
        QString result;
        reporting::ReadComPortText(textArg(a, 0), int(intArg(a, 1)), textArg(a, 2), result, textArg(a, 4),
                                   int(intArg(a, 3)));
        return result;
    });
}

} // namespace scripting
