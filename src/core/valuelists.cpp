#include "core/valuelists.h"
#include <cctype>

namespace core {

namespace {
// A NUL counts as a blank too, so that no character stops the scan.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}
} // namespace

QStringList ParseCommaText(const QString &text)
{
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n && isBlank(text.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const int start = i;
            while (i < n && text.at(i).unicode() > 32 && text.at(i) != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i < n && text.at(i) == QLatin1Char(',')) {
            if (i + 1 == n)
                items << QString();
            do {
                ++i;
            } while (i < n && isBlank(text.at(i)));
        }
    }
    return items;
}

QString BuildCommaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.unicode() <= 32 || c.category() == QChar::Other_Control || c == QLatin1Char(',') ||
                c == QLatin1Char('"'))
                quote = true;
        if (quote) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << item;
        }
    }
    return out.join(QLatin1Char(','));
}

namespace {

QString listItem(const QString &text, int n, QChar separator)
{
    if (n < 1)
        return QString();
    const QStringList items = (text.endsWith(separator) ? text : text + separator).split(separator);
    // The split leaves one empty piece after the final separator.
    return n < items.size() ? items.at(n - 1) : QString();
}

} // namespace

QString GetSemicolonItem(const QString &Text, int N)
{
    return listItem(Text, N, QLatin1Char(';'));
}

QString GetCommaItem(const QString &Text, int N, bool TrimItem)
{
    const QString item = listItem(Text, N, QLatin1Char(','));
    return TrimItem ? item.trimmed() : item;
}

QString GetTextAfterWithoutDashes(const QString &Text, QChar Separator)
{
    const qsizetype at = Text.indexOf(Separator);
    QString after = at < 0 ? Text : Text.mid(at + 1);
    after.remove(QLatin1Char('-'));
    return after;
}

QString GetFunctionParameterList(const QString &Description, const QString &FunctionName)
{
    QString name = FunctionName;
    name.remove(QLatin1Char(' '));
    QString text = Description;
    if (!name.isEmpty())
        text.remove(name, Qt::CaseInsensitive);
    text.remove(QLatin1Char(':'));
    const qsizetype open = text.indexOf(QLatin1Char('('));
    text = text.mid(open + 1);
    text.chop(1);
    text.replace(QLatin1String(","), QLatin1String(", "));
    return text;
}

QString GetDDCParameterCaption(const QString &ParamName)
{
    QString rest = ParamName;
    rest.remove(QStringLiteral("DDC_"), Qt::CaseInsensitive);
    const qsizetype end = rest.indexOf(QLatin1Char('_'));
    if (end < 0)
        return QString();
    QString caption = rest.left(end);
    caption.replace(QLatin1Char('#'), QLatin1Char('\n'));
    return caption;
}

} // namespace core

namespace core {

QString EncodeURLText(const QString &Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (u == ' ' || (u < 128 && std::ispunct(int(u))))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace core
