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
    m_own = Value;
    // A string of its own, even when empty: there is a text to search.
    m_own.detach();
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
    m_pattern.clear();
    m_begin = m_end = 0;
    m_highSkip.clear();
    m_mismatchShift = 0;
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
    m_length = size / 2;
    m_fileName = FileName;
}

char16_t TSeekInXMLFile::fold(char16_t C) const
{
    return CaseSensitive ? C : foldTable()[C];
}

int TSeekInXMLFile::skipOf(char16_t C) const
{
    if (C < 256)
        return m_lowSkip[C];
    for (const auto &[c, skip] : m_highSkip)
        if (c == C)
            return skip;
    return int(m_pattern.size());
}

void TSeekInXMLFile::FindFirst(const QString &Substring, qint64 BeginPos, qint64 &Result, qint64 EndPos)
{
    Result = -1;
    m_pattern.clear();
    m_highSkip.clear();
    if (!m_data)
        throw UsageError(QStringLiteral("Nothing to search in..."));
    if (Substring.isEmpty())
        throw UsageError(QStringLiteral("Nothing to search For..."));
    const qint64 begin = qMax<qint64>(BeginPos, 0);
    const qint64 end = qMin(EndPos, m_length);
    if (begin >= end)
        throw UsageError(QStringLiteral("Begin position can not exceed End position"));
    m_pattern.reserve(size_t(Substring.size()));
    for (const QChar c : Substring)
        m_pattern.push_back(fold(c.unicode()));
    m_begin = begin;
    m_end = end;
    const int length = int(m_pattern.size());
    if (end - begin < length)
        return;
    for (int &skip : m_lowSkip)
        skip = length;
    auto setSkip = [this](char16_t c, int skip) {
        if (c < 256) {
            m_lowSkip[c] = skip;
            return;
        }
        for (auto &entry : m_highSkip)
            if (entry.first == c) {
                entry.second = skip;
                return;
            }
        m_highSkip.emplace_back(c, skip);
    };
    // A later occurrence of a character gives the shorter skip.
    for (int i = 1; i < length; ++i)
        setSkip(m_pattern[size_t(i - 1)], length - i);
    const char16_t last = m_pattern.back();
    m_mismatchShift = skipOf(last);
    setSkip(last, 0);
    FindNext(Result);
}

void TSeekInXMLFile::FindNext(qint64 &Result)
{
    Result = -1;
    if (!m_data || m_pattern.empty())
        return;
    const qint64 length = qint64(m_pattern.size());
    qint64 at = m_begin + length - 1;
    while (at < m_end) {
        const int skip = skipOf(fold(m_data[at]));
        if (skip != 0) {
            at += skip;
            continue;
        }
        const qint64 start = at - length + 1;
        qint64 i = 0;
        while (i < length - 1 && fold(m_data[start + i]) == m_pattern[size_t(i)])
            ++i;
        if (i == length - 1) {
            Result = start;
            m_begin = at + 1;
            return;
        }
        at += m_mismatchShift;
    }
    m_begin = m_end;
}

QString TSeekInXMLFile::CopyToString(qint64 BeginPos, qint64 EndPos) const
{
    const qint64 begin = qMax<qint64>(BeginPos, 0);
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
