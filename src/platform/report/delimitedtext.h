#pragma once
// Delimited text files (CSV and the like) as records of fields: the one
// reader of such files, used by the data import and by the price files.
//
// Bytes become text by what they are: UTF-16 when a byte-order mark says
// so, else UTF-8 when the bytes are valid UTF-8 (mark or not), else
// Windows-1252, the code page such files come in from older systems. A NUL
// byte outside UTF-16 means the file is no text at all.
//
// Records end at the record separator; a separator inside qualified text
// belongs to the field. A qualifier opens a field only at its start (blanks
// before it allowed); inside, a doubled qualifier is one qualifier
// character. A qualified field left open to the end of the file is refused
// with the line where it opened, rather than swallowing the rest of the
// file into one field.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace report {

// Why a file cannot be read as delimited text; what() is the message shown.
class DelimitedTextError : public std::runtime_error {
public:
    explicit DelimitedTextError(const QString &Text) : std::runtime_error(Text.toStdString()), m_text(Text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

enum class RecordSeparator {
    // CR LF; a lone LF ends a record too, as files from other systems have.
    CRLF,
    // CR alone (a LF right after it belongs to the same end).
    CR,
    // LF alone (a CR right before it belongs to the same end).
    LF,
};

struct DelimitedOptions {
    QChar delimiter = QLatin1Char(',');
    // A null character: no qualifier.
    QChar qualifier = QLatin1Char('"');
    RecordSeparator separator = RecordSeparator::CRLF;
    // Blanks around unqualified fields dropped.
    bool trimFields = false;
};

// The file's bytes as text by the rule above, a leading byte-order mark
// dropped. Throws DelimitedTextError "The file is not a text file" for a
// NUL byte in a file that is not UTF-16.
QString decodeTextBytes(const QByteArray &Bytes);

// The whole file as text (decodeTextBytes). Throws DelimitedTextError when
// it cannot be read.
QString readTextFile(const QString &Path);

// Walks the records of a text. Lines are numbered from 1 over the whole
// text; a record's number is the line it starts on.
class DelimitedTextReader {
public:
    DelimitedTextReader(QString Text, DelimitedOptions Options);

    // The next record's fields and its line number; false at the end. A
    // record of no characters gives one empty field. Throws
    // DelimitedTextError "Line n: a quoted field is not closed".
    bool next(QStringList &Fields, int &Line);
    // The next record's raw text (its qualifiers kept), for headers split
    // in other ways; the same errors.
    bool nextRaw(QString &Raw, int &Line);

private:
    // Reads one record from m_pos; fills Fields (when not null) and Raw
    // (when not null).
    bool readRecord(QStringList *Fields, QString *Raw, int &Line);
    // At m_pos a record ends: its length (1 or 2), else 0.
    int endAt(qsizetype Pos) const;

    QString m_text;
    DelimitedOptions m_options;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// True when every field of the record is blank.
bool isBlankRecord(const QStringList &Fields);

} // namespace report
