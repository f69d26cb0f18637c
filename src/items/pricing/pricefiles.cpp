#include "items/pricing/pricefiles.h"

#include "core/messagedialog.h"

#include <QFile>
#include <QFileInfo>

namespace items {

namespace {

QStringList splitFields(const QString &Line, QChar Delimiter)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar c = Line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < Line.size() && Line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == Delimiter) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

} // namespace

DelimitedFile ReadDelimitedFile(const QString &Path)
{
    const QString name = QFileInfo(Path).fileName();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw core::RecordRefused(QStringLiteral("The file %1 cannot be read: %2").arg(name, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first == lines.size())
        throw core::RecordRefused(QStringLiteral("The file %1 is empty: a header row naming its columns is expected")
                                      .arg(name));
    const QString header = lines.at(first);
    QChar delimiter = QLatin1Char(',');
    qsizetype most = 0;
    for (const QChar c : {QChar(QLatin1Char(';')), QChar(QLatin1Char('\t')), QChar(QLatin1Char(','))})
        if (header.count(c) > most) {
            most = header.count(c);
            delimiter = c;
        }
    DelimitedFile result;
    result.headings = splitFields(header, delimiter);
    if (result.headings.size() < 2)
        throw core::RecordRefused(
            QStringLiteral("The file %1 has fewer than two columns: a code and a price separated by \";\", \",\" or a "
                           "tab are expected")
                .arg(name));
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        QStringList fields = splitFields(lines.at(i), delimiter);
        if (fields.size() > result.headings.size())
            throw core::RecordRefused(QStringLiteral("Line %1 of the file %2 has %3 fields; its header names %4 columns")
                                          .arg(i + 1)
                                          .arg(name)
                                          .arg(fields.size())
                                          .arg(result.headings.size()));
        while (fields.size() < result.headings.size())
            fields << QString();
        result.rows << fields;
        result.lineNumbers << int(i + 1);
    }
    return result;
}

QList<PriceFileRow> PriceFileRows(const DelimitedFile &File, int CodeColumn, int PriceColumn)
{
    QList<PriceFileRow> rows;
    for (qsizetype r = 0; r < File.rows.size(); ++r) {
        const QStringList &fields = File.rows.at(r);
        const QString code = fields.value(CodeColumn).trimmed();
        if (code.isEmpty())
            continue;
        const QString price = fields.value(PriceColumn).trimmed();
        db::Decimal value;
        if (!db::Decimal::fromString(price, &value))
            throw core::RecordRefused(
                QStringLiteral("Line %1 of the file: \"%2\" is not a price (for %3); nothing was imported")
                    .arg(File.lineNumbers.value(r))
                    .arg(price, code));
        if (code.size() > 50)
            throw core::RecordRefused(
                QStringLiteral("Line %1 of the file: the code \"%2\" is longer than 50 characters; nothing was imported")
                    .arg(File.lineNumbers.value(r))
                    .arg(code.left(20) + QStringLiteral("…")));
        rows << PriceFileRow{code, value};
    }
    return rows;
}

} // namespace items
