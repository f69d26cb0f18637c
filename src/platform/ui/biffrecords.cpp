/*
 * Builds the byte blocks of an Excel workbook file, from UTF-16 text and single records up to the
 * compound file around the finished stream. writeSst sends its records to the caller's BiffStream,
 * while the other functions return bytes. compoundFile needs the whole stream at once, because its
 * header states sector counts and positions that depend on the stream's length.
 */
#include "platform/ui/biffrecords.h"

#include <QList>

namespace ui::biff {

QByteArray utf16le(const QString &text)
{
    QByteArray b;
    b.reserve(text.size() * 2);
    for (QChar ch : text)
        BiffStream::put16(b, ch.unicode());
    return b;
}

// Returns the 16-byte body only, without record number or length.
QByteArray bofRecord(quint16 kind)
{
    QByteArray b;
    BiffStream::put16(b, 0x0600);
    BiffStream::put16(b, kind);
    BiffStream::put16(b, 0x0DBB);
    BiffStream::put16(b, 0x07CC);
    BiffStream::put32(b, 0);
    BiffStream::put32(b, 0x00000006);
    return b;
}

// The shared strings, split over CONTINUE records as the form requires: a
// string cut at a record's end goes on after its option byte is repeated.
void writeSst(BiffStream &stream, const QStringList &strings, quint32 total)
{
    constexpr int kMaxData = 8224;
    QList<QByteArray> records;
    QByteArray current;
    BiffStream::put32(current, total);
    BiffStream::put32(current, quint32(strings.size()));
    for (const QString &s : strings) {
        const QByteArray chars = utf16le(s);
        // A string's three header bytes must share a record with its first character, so 5 bytes
        // must be free. With 8,219 bytes used the string still starts here; with 8,220 it moves to
        // a new record.
        if (current.size() + 5 > kMaxData) {
            records << current;
            current.clear();
        }
        BiffStream::put16(current, quint16(s.size()));
        current.append(char(0x01));
        int offset = 0;
        while (offset < chars.size()) {
            // Rounding down to even keeps both bytes of a character in one record. A fresh record
            // has 8,223 bytes left after the option byte, of which 8,222 are used.
            int room = (kMaxData - current.size()) & ~1;
            if (room <= 0) {
                records << current;
                current.clear();
                current.append(char(0x01));
                room = (kMaxData - current.size()) & ~1;
            }
            const int n = qMin(room, int(chars.size()) - offset);
            current.append(chars.constData() + offset, n);
            offset += n;
        }
    }
    // Even without strings, current holds the two counts, so records.first() exists.
    records << current;
    stream.record(0x00FC, records.first());
    for (int i = 1; i < records.size(); ++i)
        stream.record(0x003C, records[i]);
}

// The compound file around the workbook stream: the stream's sectors, one
// directory sector, then the allocation table and its index sectors.
QByteArray compoundFile(QByteArray workbook)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    // Streams under 4,096 bytes would belong in the mini stream; padding
    // keeps every workbook in ordinary sectors.
    if (workbook.size() < 4096)
        workbook.append(QByteArray(4096 - workbook.size(), '\0'));
    // Taken before the fill to whole sectors: 5,000 bytes occupy ten sectors, 5,120 bytes, but the
    // directory states 5,000.
    const quint32 streamSize = quint32(workbook.size());
    const quint32 streamSectors = (streamSize + 511) / 512;
    workbook.append(QByteArray(int(streamSectors * 512 - streamSize), '\0'));
    // The table also maps its own sectors, so the counts are recomputed until they settle. With
    // 127 stream sectors, one table sector makes 129 in total, which needs two; the new total of
    // 130 still needs two, and the loop ends.
    quint32 fat = 1, difat = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fat;
    // Entry n names the sector that follows n in its chain; entries past the last sector stay
    // kFree.
    QVector<quint32> table(int(fat * 128), kFree);
    for (quint32 i = 0; i < streamSectors; ++i)
        table[int(i)] = i + 1 < streamSectors ? i + 1 : kEnd;
    table[int(dirSector)] = kEnd;
    for (quint32 i = 0; i < fat; ++i)
        table[int(firstFat + i)] = kFatSect;
    for (quint32 i = 0; i < difat; ++i)
        table[int(firstDifat + i)] = kDifSect;

    QByteArray out;
    out.reserve(int(512 * (2 + streamSectors + fat + difat)));
    // header
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    BiffStream::put16(out, 0x003E);
    BiffStream::put16(out, 0x0003);
    BiffStream::put16(out, 0xFFFE);
    BiffStream::put16(out, 9);
    BiffStream::put16(out, 6);
    out.append(QByteArray(6, '\0'));
    BiffStream::put32(out, 0);
    BiffStream::put32(out, fat);
    BiffStream::put32(out, dirSector);
    BiffStream::put32(out, 0);
    BiffStream::put32(out, 4096);
    BiffStream::put32(out, kEnd);
    BiffStream::put32(out, 0);
    BiffStream::put32(out, difat ? firstDifat : kEnd);
    BiffStream::put32(out, difat);
    // The 76 bytes so far and 109 entries of 4 bytes make 512, so unused entries must be written
    // too.
    for (quint32 i = 0; i < 109; ++i)
        BiffStream::put32(out, i < fat ? firstFat + i : kFree);
    // the stream
    out += workbook;
    // the directory: the root and the workbook stream
    auto entry = [&](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        // An entry must come to 128 bytes. The name may have at most 31 characters, as the stated
        // length includes a terminator: "Workbook" gives (8 + 1) * 2 = 18.
        QByteArray e = utf16le(name);
        e.append(QByteArray(64 - e.size(), '\0'));
        BiffStream::put16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));
        BiffStream::put32(e, kFree);
        BiffStream::put32(e, kFree);
        BiffStream::put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        BiffStream::put32(e, start);
        BiffStream::put32(e, size);
        BiffStream::put32(e, 0);
        return e;
    };
    // Child 1 is the index of the Workbook entry, so these two must stay in this order.
    out += entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    out += entry(QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    // Two blank entries fill the directory sector. Their three links are set to all ones, since
    // zero would point to the root entry.
    for (int i = 0; i < 2; ++i) {
        QByteArray e(128, '\0');
        std::memset(e.data() + 68, 0xFF, 12);
        out += e;
    }
    // the allocation table
    for (quint32 v : table)
        BiffStream::put32(out, v);
    // its index past the header's 109 entries
    for (quint32 d = 0; d < difat; ++d) {
        // 127 entries and the link to the next index sector fill 512 bytes; the first such sector
        // covers table sectors 109 to 235.
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            BiffStream::put32(out, n < fat ? firstFat + n : kFree);
        }
        BiffStream::put32(out, d + 1 < difat ? firstDifat + d + 1 : kEnd);
    }
    return out;
}

} // namespace ui::biff
