/*
 * Turns a file's bytes into text, and text into records of fields. The encoding is judged by the
 * byte order mark first and by the content after that. The reader keeps the whole text and a
 * position, and next and nextRaw both move it on by one record through readRecord, so calls to
 * them may be mixed. The end of the text answers false, while bad input throws DelimitedTextError.
 */
#include "delimitedtext.h"

#include "platform/db/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace report {

QString decodeTextBytes(const QByteArray &Bytes)
{
    const auto starts = [&](std::initializer_list<uchar> Mark) {
        if (Bytes.size() < qsizetype(Mark.size()))
            return false;
        qsizetype i = 0;
        for (const uchar b : Mark)
            if (uchar(Bytes.at(i++)) != b)
                return false;
        return true;
    };
    // UTF-16 must be recognised first: its plain letters contain zero bytes, which the check below
    // takes as the sign of a binary file.
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        QStringDecoder decoder(starts({0xFF, 0xFE}) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = decoder(Bytes.mid(2));
        return text;
    }
    if (Bytes.contains('\0'))
        throw DelimitedTextError(QStringLiteral("The file is not a text file"));
    const QByteArray body = starts({0xEF, 0xBB, 0xBF}) ? Bytes.mid(3) : Bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(body);
    // One invalid sequence sends the whole body to Windows-1252. An "é" stored as the single byte
    // E9 before a plain letter is such a case.
    if (!utf8.hasError())
        return text;
    return db::Windows1252Text(body);
}

QString readTextFile(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw DelimitedTextError(
            QStringLiteral("The file %1 cannot be read: %2").arg(QFileInfo(Path).fileName(), file.errorString()));
    return decodeTextBytes(file.readAll());
}

DelimitedTextReader::DelimitedTextReader(QString Text, DelimitedOptions Options)
    : m_text(std::move(Text)), m_options(Options)
{
}

// The length of the record end at Pos, or 0 when there is none; Pos must lie inside the text. With
// CR a lone line feed is ordinary text, with the other two a lone carriage return is.
int DelimitedTextReader::endAt(qsizetype Pos) const
{
    const QChar c = m_text.at(Pos);
    const bool lfNext = Pos + 1 < m_text.size() && m_text.at(Pos + 1) == QLatin1Char('\n');
    switch (m_options.separator) {
    case RecordSeparator::CR:
        if (c == QLatin1Char('\r'))
            return lfNext ? 2 : 1;
        return 0;
    case RecordSeparator::CRLF:
    case RecordSeparator::LF:
        if (c == QLatin1Char('\n'))
            return 1;
        if (c == QLatin1Char('\r') && lfNext)
            return 2;
        return 0;
    }
    return 0;
}

bool DelimitedTextReader::readRecord(QStringList *Fields, QString *Raw, int &Line)
{
    if (m_pos >= m_text.size())
        return false;
    Line = m_line;
    const qsizetype start = m_pos;
    const QChar delimiter = m_options.delimiter;
    const QChar qualifier = m_options.qualifier;
    const bool qualifies = !qualifier.isNull();
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto finishField = [&] {
        // Blanks inside qualifiers are meant as data, so a quoted field is never trimmed.
        if (Fields)
            *Fields << (m_options.trimFields && !wasQuoted ? field.trimmed() : field);
        field.clear();
        wasQuoted = false;
    };
    // These hold when no record end is found, as for a last line without one.
    qsizetype end = m_text.size();
    qsizetype next = m_text.size();
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (quoted) {
            if (c == qualifier) {
                // A doubled qualifier stands for one: "a""b" gives a"b. The second is skipped so
                // that it does not close the field.
                if (i + 1 < m_text.size() && m_text.at(i + 1) == qualifier) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (const int length = endAt(i)) {
            end = i;
            next = i + length;
            break;
        }
        if (c == delimiter) {
            finishField();
        } else if (qualifies && c == qualifier && !wasQuoted && field.trimmed().isEmpty()) {
            // A qualifier opens a field only when nothing but blanks came before it, and these are
            // dropped. In 5"x it stays a plain character, as does any later one once the field was
            // quoted.
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else {
            field += c;
        }
    }
    // Thrown before the position moves, so another call meets the same record again.
    if (quoted)
        throw DelimitedTextError(QStringLiteral("Line %1: a quoted field is not closed").arg(Line));
    // The last field has no delimiter after it. An empty line therefore gives one empty field, and
    // "a," gives two.
    finishField();
    if (Raw)
        *Raw = m_text.mid(start, end - start);
    m_pos = next;
    // Counts records: line breaks inside a quoted field do not add to it.
    ++m_line;
    return true;
}

bool DelimitedTextReader::next(QStringList &Fields, int &Line)
{
    Fields.clear();
    return readRecord(&Fields, nullptr, Line);
}

bool DelimitedTextReader::nextRaw(QString &Raw, int &Line)
{
    return readRecord(nullptr, &Raw, Line);
}

// True for a record without fields too, and for the single empty field of an empty line.
bool isBlankRecord(const QStringList &Fields)
{
    for (const QString &f : Fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace report
