#pragma once
// The pieces of an Excel 97 binary workbook (".xls") that its writers
// share: a stream of BIFF8 records, the BOF record, the shared-text table
// cut over CONTINUE records, and the compound file that holds the
// "Workbook" stream.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace ui::biff {

// Records, each its type, its length and its data.
class BiffStream {
public:
    void record(quint16 type, const QByteArray &data)
    {
        put16(m_bytes, type);
        put16(m_bytes, quint16(data.size()));
        m_bytes += data;
    }
    QByteArray &bytes() { return m_bytes; }
    static void put16(QByteArray &b, quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    static void put32(QByteArray &b, quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    static void putDouble(QByteArray &b, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char c[8];
        qToLittleEndian(bits, c);
        b.append(c, 8);
    }

private:
    QByteArray m_bytes;
};

// The text's characters as UTF-16, low byte first.
QByteArray utf16le(const QString &text);
// The BOF record's data for a workbook's globals (0x0005) or a sheet (0x0010).
QByteArray bofRecord(quint16 kind);
// The shared texts (SST), split over CONTINUE records as the form requires:
// a text cut at a record's end goes on after its option byte is repeated.
// Total counts every cell that uses one.
void writeSst(BiffStream &stream, const QStringList &strings, quint32 total);
// The compound file around the workbook stream: the stream's sectors, one
// directory sector, then the allocation table and its index sectors.
QByteArray compoundFile(QByteArray workbook);

} // namespace ui::biff
