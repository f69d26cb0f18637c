/*
 * Turns the bytes of a text or .csv file into a sorted list of serials, or into a refusal with the
 * lines that caused it. ReadSerialNumberFile opens the file and passes its bytes to
 * ParseSerialNumberText, which splits them into lines, decodes and trims each one, then runs its
 * checks in turn. A check that sets Refusal ends the parse, so a result carries one kind of
 * refusal, and Serials is filled only when there is none. Line numbers count raw lines from 1,
 * blank ones included, so that an offender can be found in a text editor.
 */
#include "documents/serialfile.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace documents {

namespace {

constexpr int kOffendersShown = 10;

struct SerialLine {
    int Number = 0; // in the file, from 1
    QString Text;
};

QString trimSpacesAndTabs(QStringView Text)
{
    qsizetype from = 0;
    qsizetype to = Text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(Text.at(from)))
        ++from;
    while (to > from && blank(Text.at(to - 1)))
        --to;
    return Text.mid(from, to - from).toString();
}

// The first field of a comma separated line, its surrounding quotes
// taken off (a doubled quote inside stands for one).
QString firstCsvField(const QString &Line)
{
    if (!Line.startsWith(QLatin1Char('"'))) {
        const qsizetype comma = Line.indexOf(QLatin1Char(','));
        return trimSpacesAndTabs(comma < 0 ? QStringView(Line) : QStringView(Line).left(comma));
    }
    // A quoted field ends at its first single quote, and what follows on the line is dropped:
    // "A""1",x gives A"1. Commas inside the quotes belong to the serial, and without a closing
    // quote the field runs to the end of the line.
    QString field;
    for (qsizetype i = 1; i < Line.size(); ++i) {
        const QChar c = Line.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 1 < Line.size() && Line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
                continue;
            }
            break;
        }
        field += c;
    }
    return trimSpacesAndTabs(field);
}

QString serialShown(const QString &Serial)
{
    return Serial.size() > kSerialNumberWidth ? Serial.left(kSerialNumberWidth) + QChar(0x2026) : Serial;
}

// The raw lines, split at LF, CR LF or CR.
QList<QByteArray> splitLines(const QByteArray &Bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const char c = Bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines << Bytes.mid(start, i - start);
        // CR LF is one line ending; taken as two it would add an empty line each time and put the
        // reported line numbers out.
        if (c == '\r' && i + 1 < Bytes.size() && Bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last line ending makes a further line, so "a" and "a" with a line feed
    // both give one line.
    if (start < Bytes.size())
        lines << Bytes.mid(start);
    return lines;
}

void addOffender(SerialNumberFile &File, const QString &Text)
{
    // The cap shortens the list only; the callers set Refusal themselves, so an eleventh offender
    // still counts as refused.
    if (File.Offenders.size() < kOffendersShown)
        File.Offenders << Text;
}

} // namespace

QString SerialNumberFile::message() const
{
    if (Offenders.isEmpty())
        return Refusal;
    return Refusal + QLatin1Char('\n') + Offenders.join(QLatin1Char('\n'));
}

SerialNumberFile ParseSerialNumberText(const QByteArray &Bytes, bool Csv, int RowCount)
{
    SerialNumberFile result;
    result.Read = true;
    QByteArray text = Bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QList<SerialLine> serials;
    int number = 0;
    // Splitting before decoding is sound because in UTF-8 the bytes of CR and LF never occur
    // inside a longer character. Each line gets its own decoder, so a broken sequence is charged
    // to the line that holds it.
    for (const QByteArray &raw : splitLines(text)) {
        ++number;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(raw);
        if (decoder.hasError()) {
            if (result.Refusal.isEmpty())
                result.Refusal = kSerialUnreadable;
            addOffender(result, QStringLiteral("Line %1").arg(number));
            continue;
        }
        const QString serial = Csv ? firstCsvField(trimSpacesAndTabs(line)) : trimSpacesAndTabs(line);
        if (!serial.isEmpty())
            serials << SerialLine{number, serial};
    }
    if (!result.Refusal.isEmpty())
        return result;

    // Duplicates, named by the line that has the serial first.
    QHash<QString, int> firstLine;
    for (const SerialLine &s : std::as_const(serials)) {
        // The folded key makes "a1" and "A1" the same serial. The hash keeps the first line only,
        // so a third occurrence is also reported against the first, not the second.
        const QString key = s.Text.toCaseFolded();
        const auto found = firstLine.constFind(key);
        if (found == firstLine.cend()) {
            firstLine.insert(key, s.Number);
            continue;
        }
        result.Refusal = kSerialFileDuplicates;
        addOffender(result, QStringLiteral("Line %1: %2 (as line %3)").arg(s.Number).arg(serialShown(s.Text)).arg(*found));
    }
    if (!result.Refusal.isEmpty())
        return result;

    // Blank lines are not in serials and do not count. A RowCount of 0 is checked too, and then
    // only a file without serials passes. No offenders are listed, since a wrong count belongs to
    // no single line.
    if (RowCount >= 0 && serials.size() != RowCount) {
        result.Refusal = QStringLiteral("The serial number file contains %1 records and it should contain %2")
                             .arg(serials.size())
                             .arg(RowCount);
        return result;
    }
    for (const SerialLine &s : std::as_const(serials))
        if (s.Text.size() > kSerialNumberWidth) {
            result.Refusal = kSerialTooLong;
            addOffender(result, QStringLiteral("Line %1: %2").arg(s.Number).arg(serialShown(s.Text)));
        }
    if (!result.Refusal.isEmpty())
        return result;

    for (const SerialLine &s : std::as_const(serials))
        result.Serials << s.Text;
    // Letter case is set aside first, so "a1" comes before "B2", which plain code-point order
    // would turn round.
    std::sort(result.Serials.begin(), result.Serials.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return result;
}

SerialNumberFile ReadSerialNumberFile(const QString &FileName, int RowCount)
{
    QFile file(FileName);
    // The default result has Read false and a blank Refusal, so message() is blank too; a caller
    // has to test Read to notice this case.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const bool csv = QFileInfo(FileName).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    return ParseSerialNumberText(file.readAll(), csv, RowCount);
}

QString ChooseSerialNumberFile(QWidget *Parent)
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Text Documents (*.txt)"), QStringLiteral("Comma Separated Values (*.csv)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace documents
