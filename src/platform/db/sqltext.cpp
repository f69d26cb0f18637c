#include "sqltext.h"

#include <QRegularExpression>

namespace db {

int SqlScanner::skipNonCode(const QString &sql, int i)
{
    const int n = int(sql.size());
    if (i >= n)
        return i;
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2; // doubled quote inside
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && sql[i + 1] == QLatin1Char('\'')
        && (i == 0 || !isIdentChar(sql[i - 1]))) {
        // q'<delim>text<delim>': the closing delimiter mirrors brackets.
        const QChar open = sql[i + 2];
        QChar close = open;
        if (open == QLatin1Char('(')) close = QLatin1Char(')');
        else if (open == QLatin1Char('[')) close = QLatin1Char(']');
        else if (open == QLatin1Char('{')) close = QLatin1Char('}');
        else if (open == QLatin1Char('<')) close = QLatin1Char('>');
        for (int j = i + 3; j + 1 < n; ++j)
            if (sql[j] == close && sql[j + 1] == QLatin1Char('\''))
                return j + 2;
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        int j = i + 2;
        while (j < n && sql[j] != QLatin1Char('\n'))
            ++j;
        return j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : int(end) + 2;
    }
    return i;
}

QString SqlScanner::nextWord()
{
    const int n = int(m_sql.size());
    while (m_pos < n) {
        const int skip = skipNonCode(m_sql, m_pos);
        if (skip > m_pos) {
            if (m_sql[m_pos] == QLatin1Char('\'') || m_sql[m_pos] == QLatin1Char('"'))
                return QString(); // a literal is not a word
            m_pos = skip;
            continue;
        }
        if (m_sql[m_pos].isSpace()) {
            ++m_pos;
            continue;
        }
        break;
    }
    if (m_pos >= n || !isIdentStart(m_sql[m_pos]))
        return QString();
    const int start = m_pos;
    while (m_pos < n && isIdentChar(m_sql[m_pos]))
        ++m_pos;
    return m_sql.mid(start, m_pos - start).toUpper();
}

int SqlScanner::findTopLevelWord(const QString &upperWord) const
{
    const int n = int(m_sql.size());
    int depth = 0;
    int i = m_pos;
    while (i < n) {
        const int skip = skipNonCode(m_sql, i);
        if (skip > i) {
            i = skip;
            continue;
        }
        const QChar c = m_sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (isIdentStart(c) && (i == 0 || !isIdentChar(m_sql[i - 1]))) {
            int j = i;
            while (j < n && isIdentChar(m_sql[j]))
                ++j;
            if (depth == 0 && j - i == upperWord.size()
                && QStringView(m_sql).mid(i, j - i).compare(upperWord, Qt::CaseInsensitive) == 0)
                return i;
            i = j;
        } else {
            ++i;
        }
    }
    return -1;
}

QVector<SqlScanner::Word> SqlScanner::words(const QString &sql)
{
    QVector<Word> out;
    const int n = int(sql.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        const int skip = skipNonCode(sql, i);
        if (skip > i) {
            i = skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (isIdentStart(c) && (i == 0 || !isIdentChar(sql[i - 1]))
                   && !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            int j = i;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            out.append(Word{sql.mid(i, j - i).toUpper(), i, j, depth});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

bool SqlScanner::isIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    static const QRegularExpression quoted(QStringLiteral("^\"(?:[^\"]|\"\"){1,63}\"$"));
    return plain.match(name).hasMatch() || quoted.match(name).hasMatch();
}

QString SqlScanner::quoteIdentifier(const QString &name)
{
    // Always quoted: a column may carry a reserved word as its name, and a
    // stored name in double quotes means exactly itself.
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace db
