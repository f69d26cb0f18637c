#pragma once
// Any dataset written as an XML data packet, and a packet read back into an
// in-memory table whose fields it rebuilds.
//
// The packet is a text of fixed layout: lines ended by CR LF, stored as
// UTF-16 little-endian without a byte-order mark. It is taken apart by text
// search (TSeekInXMLFile), so what is written is exactly what the reader
// looks for:
//   <?xml version="1.0" standalone="yes"?>
//   <datapacket version="2.000" destination="" day=.. month=.. year=..
//               hour=.. min=.. sec=.. msec=..>
//   <metadata fielddefs="yes" indexdefs="no" recorddata="yes" changes="yes">
//   <fielddefs count="n">  one <fielddef .../> per field  </fielddefs>
//   <indexdefs count="0"> </indexdefs> </metadata>
//   <recorddata count="n">  <row> field lines </row> ...  </recorddata>
//   </datapacket>
// A field line: null <field name="X" size="-1"/>; a number or Boolean
// <field name="X" value="12.5"/>; anything else <field name="X" size="n">
// with, when n > 0, a CDATA section of the Base64 of its UTF-8 text (a
// binary blob: of its bytes), then </field>. Attribute values carry &, ",
// < and > as entities.
//
// Both directions are whole: the writer builds the packet first and writes
// nothing when it fails; a read that fails raises "The XML data packet could
// not be read: " and the reason, leaving the dataset untouched when the
// failure comes before its fields are rebuilt, and closed and empty after.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;

namespace db {

class DataSet;
class TSeekInXMLFile;

class TXMLDataset : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName)
    Q_PROPERTY(float FileVersion READ FileVersion)
    Q_PROPERTY(float PacketVersion MEMBER PacketVersion)
    Q_PROPERTY(QDateTime PacketTime MEMBER PacketTime)
    Q_PROPERTY(int RecordCount READ RecordCount)
    Q_PROPERTY(int FieldDefCount READ FieldDefCount)
    Q_PROPERTY(int IndexDefCount READ IndexDefCount)
    Q_PROPERTY(bool HasFieldDefs READ HasFieldDefs)
    Q_PROPERTY(bool HasIndexDefs READ HasIndexDefs)
    Q_PROPERTY(bool HasRecordData READ HasRecordData)
    Q_PROPERTY(bool HasChanges READ HasChanges)
public:
    explicit TXMLDataset(QObject *Owner = nullptr);
    ~TXMLDataset() override;

    // The dataset written, or filled by a read (an in-memory table); not
    // owned, and forgotten when it is destroyed.
    db::DataSet *DataSet() const { return m_dataSet; }
    void setDataSet(db::DataSet *Value) { m_dataSet = Value; }

    QString TableName() const { return QString(); }
    float FileVersion() const { return 2.0f; }
    // The "version" of the last packet read (FileVersion when it had none).
    float PacketVersion = 0.0f;
    QDateTime PacketTime;
    int RecordCount() const { return m_recordCount; }
    int FieldDefCount() const { return m_fieldDefCount; }
    int IndexDefCount() const { return m_indexDefCount; }
    bool HasFieldDefs() const { return m_hasFieldDefs; }
    bool HasIndexDefs() const { return m_hasIndexDefs; }
    bool HasRecordData() const { return m_hasRecordData; }
    bool HasChanges() const { return m_hasChanges; }

    // Empties the buffer and releases the search text.
    void Clear();

    // The packet of DataSet, built whole and then written at the stream's
    // position. Raises "Dataset not assigned" without a dataset or stream.
    void SaveToStream(QIODevice *Stream);
    // The same into a file, which keeps its old content when writing fails.
    void SaveToFile(const QString &FileName);
    // The packet as text.
    QString packetText();

    // Reads the whole stream, from its beginning, into DataSet.
    void LoadFromStream(QIODevice *Stream);
    // Reads the packet of a file in place (mapped); "File does not exist"
    // when it is missing.
    void LoadFromFile(const QString &FileName);
    // Reads the packet of a text.
    void setText(const QString &Value);

private:
    void readPacket();
    QString buildPacket();

    QPointer<db::DataSet> m_dataSet;
    QByteArray m_buffer;
    TSeekInXMLFile *m_seek = nullptr;
    int m_recordCount = 0;
    int m_fieldDefCount = 0;
    int m_indexDefCount = 0;
    bool m_hasFieldDefs = false;
    bool m_hasIndexDefs = false;
    bool m_hasRecordData = false;
    bool m_hasChanges = false;
};

} // namespace db
