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

    // A pattern made ready for searching: its skips for characters below
    // 256 in a table, for its characters above 255 in a list (patterns are
    // short); any other character skips the whole pattern length.
    struct Pattern {
        Pattern(const QString &Substring, bool CaseSensitive);
        QString substring;            // as given
        bool caseSensitive = false;
        std::u16string folded;        // folded when not case-sensitive
        int lowSkip[256] = {};
        std::vector<std::pair<char16_t, int>> highSkip;
        int mismatchShift = 0;
        // The first character is one no other folds to (a "<" or "]"): its
        // occurrences are found by a plain character scan and the rest
        // compared, quicker than the skips on text full of tag letters.
        bool scanFirst = false;
        int skipOf(char16_t C) const;
    };
    // The first occurrence of the pattern in [Begin, End), or -1; a range
    // outside the text is cut to it, and an empty one finds nothing. For
    // readers that search a few tags many times: no search state changes.
    qint64 find(const Pattern &P, qint64 Begin, qint64 End) const;

    // The text itself, for readers that look at it in place.
    qint64 length() const { return m_length; }
    const char16_t *data() const { return m_data; }
    bool hasText() const { return m_data != nullptr; }

private:
    // Makes the pattern ready, or takes the one made for it before.
    void prepare(const QString &Substring);

    QString m_own;                    // the text when it is a string
    std::unique_ptr<QFile> m_file;    // keeps a mapped view alive
    const char16_t *m_data = nullptr;
    qint64 m_length = 0;
    QString m_fileName;

    std::vector<std::unique_ptr<Pattern>> m_prepared;
    const Pattern *m_search = nullptr; // the search of the last FindFirst
    qint64 m_begin = 0;
    qint64 m_end = 0;
};

} // namespace db
