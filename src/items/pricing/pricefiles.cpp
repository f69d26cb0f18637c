/*
 * Turns a delimited text file into checked rows, and those into pairs of code and price.
 * ReadDelimitedFile picks the delimiter from the header line, reads the records and brings every
 * row to the width of the header, keeping its line number beside it. PriceFileRows takes that
 * result with two column positions and parses the prices. Both refuse bad content by throwing
 * core::RecordRefused before returning anything, so a caller gets a complete list or none.
 */
#include "items/pricing/pricefiles.h"

#include "core/messagedialog.h"
#include "platform/report/delimitedtext.h"

#include <QFileInfo>

namespace items {

DelimitedFile ReadDelimitedFile(const QString &Path)
{
    const QString name = QFileInfo(Path).fileName();
    QString text;
    try {
        text = report::readTextFile(Path);
    } catch (const report::DelimitedTextError &e) {
        throw core::RecordRefused(QStringLiteral("The file %1: %2").arg(name, e.text()));
    }
    // The delimiter is the one the header row uses most.
    const QStringList physical = text.split(QLatin1Char('\n'));
    qsizetype first = 0;
    while (first < physical.size() && physical.at(first).trimmed().isEmpty())
        ++first;
    if (first == physical.size())
        throw core::RecordRefused(QStringLiteral("The file %1 is empty: a header row naming its columns is expected")
                                      .arg(name));
    const QString header = physical.at(first);
    report::DelimitedOptions options;
    options.trimFields = true;
    // A count must beat the best so far, so a tie stays with the earlier candidate: in
    // "Code;Price, net" the semicolon and the comma both occur once and the semicolon is kept.
    // With none of the three in the header, the default delimiter of the options stands.
    qsizetype most = 0;
    for (const QChar c : {QChar(QLatin1Char(';')), QChar(QLatin1Char('\t')), QChar(QLatin1Char(','))})
        if (header.count(c) > most) {
            most = header.count(c);
            options.delimiter = c;
        }
    DelimitedFile result;
    try {
        report::DelimitedTextReader reader(text, options);
        QStringList fields;
        int line = 0;
        bool headed = false;
        while (reader.next(fields, line)) {
            if (report::isBlankRecord(fields))
                continue;
            if (!headed) {
                headed = true;
                result.headings = fields;
                if (result.headings.size() < 2)
                    throw core::RecordRefused(
                        QStringLiteral("The file %1 has fewer than two columns: a code and a price separated by \";\", "
                                       "\",\" or a tab are expected")
                            .arg(name));
                continue;
            }
            if (fields.size() > result.headings.size())
                throw core::RecordRefused(
                    QStringLiteral("Line %1 of the file %2 has %3 fields; its header names %4 columns")
                        .arg(line)
                        .arg(name)
                        .arg(fields.size())
                        .arg(result.headings.size()));
            // A short row is filled with empty fields, so that each heading has a field at its own
            // position in every row.
            while (fields.size() < result.headings.size())
                fields << QString();
            result.rows << fields;
            result.lineNumbers << line;
        }
    } catch (const report::DelimitedTextError &e) {
        throw core::RecordRefused(QStringLiteral("The file %1: %2").arg(name, e.text()));
    }
    return result;
}

QList<PriceFileRow> PriceFileRows(const DelimitedFile &File, int CodeColumn, int PriceColumn)
{
    QList<PriceFileRow> rows;
    for (qsizetype r = 0; r < File.rows.size(); ++r) {
        const QStringList &fields = File.rows.at(r);
        const QString code = fields.value(CodeColumn).trimmed();
        // This comes before the price is parsed, so a row without a code cannot refuse the file,
        // whatever its price column holds.
        if (code.isEmpty())
            continue;
        const QString price = fields.value(PriceColumn).trimmed();
        db::Decimal value;
        if (!db::Decimal::fromString(price, &value))
            throw core::RecordRefused(
                QStringLiteral("Line %1 of the file: \"%2\" is not a price (for %3); nothing was imported")
                    .arg(File.lineNumbers.value(r))
                    .arg(price, code));
        // A code of exactly 50 characters passes; the message shows the first 20 characters of a
        // longer one.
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
