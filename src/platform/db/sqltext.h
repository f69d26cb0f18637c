#pragma once
// A small scanner over SQL text that knows where code is: it steps over
// string literals (also q'{…}'), quoted identifiers and comments, and tracks
// parentheses, so callers can find top-level words.

#include <QString>
#include <QVector>

namespace db {

class SqlScanner {
public:
    explicit SqlScanner(const QString &sql, int from = 0) : m_sql(sql), m_pos(from) {}

    struct Word {
        QString upper;
        int start = 0;
        int end = 0; // one past
        int depth = 0;
    };

    // The next word (upper case) after blanks and comments; blank when the
    // next code is not a word.
    QString nextWord();
    // Offset of the first whole word at parenthesis depth 0 from the current
    // position, or -1.
    int findTopLevelWord(const QString &upperWord) const;
    int position() const { return m_pos; }

    // Every word outside literals and comments, with its depth.
    static QVector<Word> words(const QString &sql);
    // If a literal, quoted identifier or comment starts at i, the offset
    // after it; otherwise i.
    static int skipNonCode(const QString &sql, int i);
    static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isIdentChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    }
    // A plain identifier or one in double quotes.
    static bool isIdentifier(const QString &name);
    // A stored name (as the catalogue holds it) in double quotes, for
    // generated SQL.
    static QString quoteIdentifier(const QString &name);

private:
    const QString &m_sql;
    int m_pos;
};

} // namespace db
