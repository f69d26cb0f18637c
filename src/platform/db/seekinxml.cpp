/*
 * Searches UTF-16 text for substrings and copies stretches out of it, whether the text is a held
 * string or a file mapped into memory. setText and LoadFromFile both clear the old state and leave
 * a pointer and a length, on which searching and copying work alike. FindFirst checks its range,
 * gets a compiled pattern from a small cache and hands over to FindNext, which moves the start of
 * the range past a hit. find does the matching and changes no state, so it also serves callers
 * that hold their own pattern.
 */
#include "seekinxml.h"

#include "dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>
#include <array>

namespace db {

namespace {

// Every UTF-16 value to the first unit of its full lower-case form, made
// once. Surrogates and values whose lower case lies beyond the first plane
// stay as they are, so a match of the text is never missed for a fold.
const std::array<char16_t, 65536> &foldTable()
{
    static const std::array<char16_t, 65536> table = [] {
        std::array<char16_t, 65536> t{};
        for (int c = 0; c < 65536; ++c) {
            const QChar ch = QChar(char16_t(c));
            if (ch.isSurrogate()) {
                t[size_t(c)] = char16_t(c);
                continue;
            }
            const QString lower = QString(ch).toLower();
            // One unit in gives one unit out, so a position in folded text is the same position in
            // the text itself. A longer lower-case form keeps its first unit: U+0130 becomes a
            // plain i.
            t[size_t(c)] = lower.isEmpty() || lower.at(0).isSurrogate() ? char16_t(c) : lower.at(0).unicode();
        }
        return t;
    }();
    return table;
}

} // namespace

TSeekInXMLFile::TSeekInXMLFile(QObject *Owner) : QObject(Owner)
{
}

TSeekInXMLFile::~TSeekInXMLFile()
{
    Clear();
}

QString TSeekInXMLFile::Text() const
{
    if (!m_data)
        return QString();
    qint64 n = 0;
    while (n < m_length && m_data[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar *>(m_data), qsizetype(n));
}

void TSeekInXMLFile::setText(const QString &Value)
{
    Clear();
    // Its own reference to the string (shared, never changed here), so the
    // caller may change or drop theirs; an empty one is still a text.
    m_own = Value;
    // utf16() returns a non-null pointer even for an empty string, and that pointer is what tells
    // an empty text from no text.
    m_data = reinterpret_cast<const char16_t *>(m_own.utf16());
    m_length = m_own.size();
}

void TSeekInXMLFile::Clear()
{
    if (m_file) {
        m_file.reset(); // unmaps the view
    }
    m_own.clear();
    m_data = nullptr;
    m_length = 0;
    m_fileName.clear();
    m_search = nullptr;
    m_begin = m_end = 0;
    // Both loaders pass through here, so a caller sets CaseSensitive after giving the text; a
    // value set before it is lost. Prepared patterns stay, as they do not depend on the text.
    CaseSensitive = false;
}

void TSeekInXMLFile::LoadFromFile(const QString &FileName)
{
    Clear();
    if (FileName.isEmpty())
        throw UsageError(QStringLiteral("No FileName Given..."));
    if (!QFileInfo(FileName).isFile())
        throw UsageError(FileName + QLatin1Char('\r') + QStringLiteral("Does NOT Exist..."));
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::ReadOnly))
        throw UsageError(FileName + QLatin1Char('\r') + QStringLiteral("Could NOT be Opened For Reading..."));
    const qint64 size = file->size();
    uchar *view = size > 0 ? file->map(0, size) : nullptr;
    // The view outlives the handle: it stays until Clear.
    file->close();
    if (!view)
        throw UsageError(QStringLiteral("MapFile Could not be opened."));
    m_file = std::move(file);
    m_data = reinterpret_cast<const char16_t *>(view);
    // An odd last byte is left out: 7 bytes give 3 characters.
    m_length = size / 2;
    m_fileName = FileName;
}

TSeekInXMLFile::Pattern::Pattern(const QString &Substring, bool CaseSensitive)
    : substring(Substring), caseSensitive(CaseSensitive)
{
    const auto &folds = foldTable();
    folded.reserve(size_t(Substring.size()));
    for (const QChar c : Substring)
        folded.push_back(CaseSensitive ? c.unicode() : folds[c.unicode()]);
    const int length = int(folded.size());
    for (int &skip : lowSkip)
        skip = length;
    if (length == 0)
        return;
    auto setSkip = [&](char16_t c, int skip) {
        if (c < 256) {
            lowSkip[c] = skip;
            return;
        }
        for (auto &entry : highSkip)
            if (entry.first == c) {
                entry.second = skip;
                return;
            }
        highSkip.emplace_back(c, skip);
    };
    // A later occurrence of a character gives the shorter skip.
    for (int i = 1; i < length; ++i)
        setSkip(folded[size_t(i - 1)], length - i);
    const char16_t last = folded.back();
    // Read before the last character's skip becomes 0, since a shift of 0 would keep find on the
    // same spot for ever. For "abab" the loop leaves a = 1 and b = 2, so the shift is 2; for
    // "<row" the w has no earlier place and the shift is the full 4.
    mismatchShift = skipOf(last);
    setSkip(last, 0);
    const char16_t first = folded.front();
    scanFirst = CaseSensitive || (first < 128 && !QChar::isLetter(first));
}

int TSeekInXMLFile::Pattern::skipOf(char16_t C) const
{
    if (C < 256)
        return lowSkip[C];
    for (const auto &[c, skip] : highSkip)
        if (c == C)
            return skip;
    return int(folded.size());
}

void TSeekInXMLFile::prepare(const QString &Substring)
{
    // The same text object again (a tag held by its caller) is known by its
    // data at once; any other is compared.
    for (const auto &p : m_prepared)
        if (p->caseSensitive == CaseSensitive && p->substring.constData() == Substring.constData()
            && p->substring.size() == Substring.size()) {
            // Equal data pointers prove equal text because the pattern's own copy shares the
            // buffer and keeps it from being reused.
            m_search = p.get();
            return;
        }
    for (const auto &p : m_prepared)
        if (p->caseSensitive == CaseSensitive && p->substring == Substring) {
            m_search = p.get();
            return;
        }
    // A few tags are searched again and again; other patterns come and go.
    if (m_prepared.size() >= 32)
        m_prepared.erase(m_prepared.begin());
    // Patterns live on the heap, so m_search stays valid when the vector grows. FindFirst has set
    // it to null before, so the erase above cannot leave it dangling.
    m_prepared.push_back(std::make_unique<Pattern>(Substring, CaseSensitive));
    m_search = m_prepared.back().get();
}

void TSeekInXMLFile::FindFirst(const QString &Substring, qint64 BeginPos, qint64 &Result, qint64 EndPos)
{
    // Set before the checks, so a caller that catches the error reads -1 and a following FindNext
    // finds nothing.
    Result = -1;
    m_search = nullptr;
    if (!m_data)
        throw UsageError(QStringLiteral("Nothing to search in..."));
    if (Substring.isEmpty())
        throw UsageError(QStringLiteral("Nothing to search For..."));
    const qint64 begin = qMax<qint64>(BeginPos, 0);
    const qint64 end = qMin(EndPos, m_length);
    if (begin >= end)
        throw UsageError(QStringLiteral("Begin position can not exceed End position"));
    prepare(Substring);
    m_begin = begin;
    m_end = end;
    FindNext(Result);
}

void TSeekInXMLFile::FindNext(qint64 &Result)
{
    Result = -1;
    if (!m_data || !m_search)
        return;
    // A hit at 10 with a pattern of 4 moves m_begin to 14; a miss moves it to m_end, so further
    // calls keep returning -1.
    Result = find(*m_search, m_begin, m_end);
    // Occurrences never overlap: the next search starts after this one.
    m_begin = Result < 0 ? m_end : Result + qint64(m_search->folded.size());
}

qint64 TSeekInXMLFile::find(const Pattern &P, qint64 Begin, qint64 End) const
{
    const qint64 length = qint64(P.folded.size());
    const qint64 end = qMin(End, m_length);
    if (!m_data || length == 0 || end - qMax<qint64>(Begin, 0) < length)
        return -1;
    // The loop's state in locals: this is where a packet's reading spends
    // its time.
    const char16_t *text = m_data;
    const char16_t *folds = P.caseSensitive ? nullptr : foldTable().data();
    const char16_t *pattern = P.folded.data();
    const int *lowSkip = P.lowSkip;
    const int mismatchShift = P.mismatchShift;
    auto folded = [folds](char16_t c) { return folds ? folds[c] : c; };
    if (P.scanFirst) {
        const QStringView span(reinterpret_cast<const QChar *>(text), qsizetype(end));
        for (qsizetype from = qsizetype(qMax<qint64>(Begin, 0));;) {
            // Once a first character lies too near the end for the whole pattern, later ones lie
            // nearer still, so the search can give up.
            const qsizetype start = span.indexOf(QChar(pattern[0]), from);
            if (start < 0 || start + length > end)
                return -1;
            qint64 i = 1;
            while (i < length && folded(text[start + i]) == pattern[i])
                ++i;
            if (i == length)
                return start;
            from = start + 1;
        }
    }
    // at is the place of the window's last character. Searching "abab" in "xxabab" starts at 3: b
    // has skip 0, the compare fails on x, at moves by 2 to 5, and the window from 2 matches.
    qint64 at = qMax<qint64>(Begin, 0) + length - 1;
    while (at < end) {
        const char16_t c = folded(text[at]);
        const int skip = c < 256 ? lowSkip[c] : P.skipOf(c);
        if (skip != 0) {
            at += skip;
            continue;
        }
        // A skip of 0 means the last character already matches, so the compare leaves it out.
        const qint64 start = at - length + 1;
        qint64 i = 0;
        while (i < length - 1 && folded(text[start + i]) == pattern[i])
            ++i;
        if (i == length - 1)
            return start;
        at += mismatchShift;
    }
    return -1;
}

QString TSeekInXMLFile::CopyToString(qint64 BeginPos, qint64 EndPos) const
{
    const qint64 begin = qMax<qint64>(BeginPos, 0);
    // EndPos is included: 3 to 5 copies three characters. An empty text gives -1 here and so an
    // empty string.
    const qint64 end = qMin(EndPos, m_length - 1);
    if (!m_data || end < begin)
        return QString();
    return QString(reinterpret_cast<const QChar *>(m_data + begin), qsizetype(end - begin + 1));
}

void TSeekInXMLFile::SaveToStream(QIODevice &Stream) const
{
    if (!m_data || m_length == 0)
        return;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        Stream.write(reinterpret_cast<const char *>(m_data), m_length * 2);
    } else {
        QByteArray bytes(qsizetype(m_length * 2), Qt::Uninitialized);
        qToLittleEndian<char16_t>(m_data, m_length, bytes.data());
        Stream.write(bytes);
    }
}

} // namespace db
