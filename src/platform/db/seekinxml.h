#pragma once
// A substring search over UTF-16 text between two positions, with copies
// of stretches of it: the text is a string of its own or a file mapped
// read-only and searched in place. The data packets of TXMLDataset are
// taken apart with it.
//
// Positions are character (UTF-16 unit) indexes from 0; a range [begin, end)
// holds the characters begin to end - 1. Every failure is raised as a
// UsageError with the message a user is shown.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QFile;
class QIODevice;

namespace db {

class TSeekInXMLFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool CaseSensitive MEMBER CaseSensitive)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
public:
    explicit TSeekInXMLFile(QObject *Owner = nullptr);
    ~TSeekInXMLFile() override;

    // The text up to its first zero character.
    QString Text() const;
    // The given string becomes the text (the old one is released first).
    void setText(const QString &Value);
    // False: letters compare by their lower-case form.
    bool CaseSensitive = false;
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &Value) { LoadFromFile(Value); }

    // Releases the text (a mapped file is unmapped) and resets the search.
    void Clear();
    // Maps the whole file read-only as the text: its size in bytes / 2
    // characters, searched in place.
    void LoadFromFile(const QString &FileName);
    // Prepares a search for Substring in [BeginPos, EndPos) and finds its
    // first occurrence: Result is its start, or -1.
    void FindFirst(const QString &Substring, qint64 BeginPos, qint64 &Result, qint64 EndPos);
    // The next occurrence after the last one found (never overlapping it).
    void FindNext(qint64 &Result);
    // The characters from BeginPos to EndPos, both included; empty when
    // EndPos is below BeginPos. Positions outside the text are cut to it.
    QString CopyToString(qint64 BeginPos, qint64 EndPos) const;
    // The whole text, two bytes per character (UTF-16 LE); nothing when
    // there is no text.
    void SaveToStream(QIODevice &Stream) const;

    // The text itself, for readers that look at it in place.
    qint64 length() const { return m_length; }
    const char16_t *data() const { return m_data; }
    bool hasText() const { return m_data != nullptr; }

private:
    char16_t fold(char16_t C) const;
    int skipOf(char16_t C) const;

    QString m_own;                    // the text when it is a string
    std::unique_ptr<QFile> m_file;    // keeps a mapped view alive
    const char16_t *m_data = nullptr;
    qint64 m_length = 0;
    QString m_fileName;

    // The search prepared by FindFirst.
    std::u16string m_pattern;         // folded when not case-sensitive
    qint64 m_begin = 0;
    qint64 m_end = 0;
    int m_lowSkip[256] = {};
    // Skips of the pattern's characters above 255 (patterns are short): any
    // other character skips the whole pattern length.
    std::vector<std::pair<char16_t, int>> m_highSkip;
    int m_mismatchShift = 0;
};

} // namespace db
