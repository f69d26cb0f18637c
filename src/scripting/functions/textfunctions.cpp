/*
 * Registers the scripts' functions for text, rounding, hours, Base64, barcodes and ports, most of
 * them thin adapters that put script arguments in the order the called service expects.
 * ParseString and ReplaceText hold logic of their own and are ordinary functions, so other hosts
 * can call them directly. Arguments are read through the shared helpers, so one left out counts as
 * empty text, 0 or false.
 */
#include "textfunctions.h"
#include "scriptfunctions.h"

#include "common/currencydisplay.h"
#include "common/valuelists.h"
#include "core/systemsettings.h"
#include "documents/workingtime.h"
#include "items/itemservices.h"
#include "platform/script/interpreter.h"
#include "reporting/reportingservices.h"

#include <QRegularExpression>

namespace scripting {

QString ParseString(const QString &Text, const QString &Delimiter, int Index, bool ValueFunctions)
{
    // Tested before the index, so a value function ignores Index, even a negative one.
    if (ValueFunctions && Delimiter.toLower().contains(QLatin1String("function="))) {
        try {
            return ApplyValueFunction(Delimiter, Text);
        } catch (const std::exception &) {
            return Text;
        }
    }
    if (Index < 0)
        throw script::RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Only the first character separates: with ", " the split is at the comma alone. An empty
    // delimiter leaves a null character, and the whole text is then item 0.
    const QChar delimiter = Delimiter.isEmpty() ? QChar() : Delimiter.at(0);
    // Blanks travel as "~", so they never end an item.
    const bool blanks = Text.contains(QLatin1Char(' '));
    QString text = Text;
    if (blanks)
        text.replace(QLatin1Char(' '), QLatin1Char('~'));
    const QStringList items = delimiter.isNull() ? QStringList{text} : common::SplitQuotedItems(text, delimiter);
    // Too high an index is an ordinary answer, not an error, so a script can read on until it
    // meets an empty item.
    if (Index >= items.size())
        return QString();
    QString item = items.at(Index);
    if (blanks)
        item.replace(QLatin1Char('~'), QLatin1Char(' '));
    return item;
}

QString ReplaceText(const QString &Text, const QString &FromText, const QString &ToText)
{
    // Without this test Qt would insert ToText before and after every character: "ab" with "x"
    // would become "xaxbx".
    if (FromText.isEmpty())
        return Text;
    // QString::replace changes the string it is called on, hence the copy. Replaced text is not
    // searched again, so "a" to "aa" ends.
    return QString(Text).replace(FromText, ToText, Qt::CaseInsensitive);
}

void AddTextFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("ParseString"), [](const QString &, Args &a) -> Value {
        // The fourth parameter keeps its default, so scripts calling this function have the value
        // functions available. An index left out reads as 0, the first item.
        return ParseString(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)));
    });
    t.insert(QStringLiteral("ReplaceText"), [](const QString &, Args &a) -> Value {
        return ReplaceText(textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
    t.insert(QStringLiteral("RoundToDecimalPrecision"), [](const QString &, Args &a) -> Value {
        // The script gives the number first and the decimals second; the service takes them the
        // other way round.
        return common::RoundToDecimals(int(intArg(a, 1)), doubleArg(a, 0));
    });
    t.insert(QStringLiteral("DecimalHoursBetween"), [](const QString &, Args &a) -> Value {
        // The two times are handed over in reverse: the script's second argument goes first. Keep
        // this order, as it decides which time is counted from.
        return documents::GetHoursBetweenTimes(script::daysToDateTime(doubleArg(a, 1)),
                                               script::daysToDateTime(doubleArg(a, 0)));
    });
    t.insert(QStringLiteral("Base64Encode"),
             [](const QString &, Args &a) -> Value { return core::Base64EncodeText(textArg(a, 0)); });
    t.insert(QStringLiteral("Base64Decode"),
             [](const QString &, Args &a) -> Value { return core::Base64DecodeText(textArg(a, 0)); });
    t.insert(QStringLiteral("Base64EncodeUTF8"),
             [](const QString &, Args &a) -> Value { return core::Base64EncodeUtf8Text(textArg(a, 0)); });
    t.insert(QStringLiteral("Base64DecodeUTF8"),
             [](const QString &, Args &a) -> Value { return core::Base64DecodeUtf8Text(textArg(a, 0)); });
    t.insert(QStringLiteral("ProcessBarcode"), [](const QString &, Args &a) -> Value {
        QString result;
        // The answer comes back through result; if the call leaves that untouched, the script gets
        // empty text.
        items::ResolveItemBarcode(textArg(a, 0), boolArg(a, 1), false, result);
        return result;
    });
    t.insert(QStringLiteral("SendESCPOSToPort"), [](const QString &, Args &a) -> Value {
        reporting::SendEscPosCommand(textArg(a, 0), textArg(a, 1));
        // True tells the script only that the call returned; a failure can reach it only as an
        // exception.
        return true;
    });
    t.insert(QStringLiteral("SendStringToPort"), [](const QString &, Args &a) -> Value {
        reporting::WriteTextToPort(textArg(a, 0), textArg(a, 1));
        return true;
    });
    t.insert(QStringLiteral("ReadComPort"), [](const QString &, Args &a) -> Value {
        QString result;
        // Arguments 3 and 4 change places on the way: the text in 4 goes before the number in 3,
        // after the variable that receives what was read.
        reporting::ReadComPortText(textArg(a, 0), int(intArg(a, 1)), textArg(a, 2), result, textArg(a, 4),
                                   int(intArg(a, 3)));
        return result;
    });
}

} // namespace scripting
