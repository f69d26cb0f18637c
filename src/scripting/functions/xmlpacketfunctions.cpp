// Datasets written as XML data packets and read back by scripts.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/decimal.h"
#include "platform/db/xmldataset.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace scripting {

namespace {

// Gives the running script's host as a reference, so that callers need no null check; outside a
// run it throws instead.
const ScriptHostContext &packetHost()
{
    const ScriptHostContext *h = callingHostContext();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return *h;
}

// The rows of a select as a packet, every row fetched; empty when it gives
// none. The script's text runs in a read-only transaction of its own, so it
// can change nothing.
QString SQLToXML(const QString &SQL)
{
    db::Database &database = core::companyDatabase();
    db::TransactionParams params = db::TransactionParams::read();
    params.readOnly = true;
    // Declared ahead of the query and the dataset that use it, so it outlives both: locals are
    // destroyed in reverse order.
    db::Transaction transaction(&database, params);
    transaction.start();
    {
        // This query serves only to ask for the statement's kind, so an update or a delete is
        // refused before any rows are opened.
        db::Query check(&database, SQL, &transaction);
        if (check.statementKind() != db::StatementKind::Select)
            throw db::UsageError(core::kOnlySelect);
    }
    db::SqlDataSet rows(&database);
    rows.setTransaction(&transaction);
    rows.setSelectSql(SQL);
    rows.readLastSliceOnLast = false;
    rows.open();
    QString packet;
    // Without rows the packet stays an empty text, which is how a script learns that the select
    // gave nothing.
    if (!rows.isEmpty()) {
        db::TXMLDataset writer;
        writer.setDataSet(&rows);
        packet = writer.packetText();
    }
    // Closed before the commit, because the dataset reads through this transaction.
    rows.close();
    transaction.commit();
    return packet;
}

// A column of a client-dataset packet: its name, what the table keeps and
// how the row attribute's text is read.
struct PacketColumn {
    // Passed to the memory table as it is, through addField.
    db::FieldDef def;
    bool binary = false;
};

// It throws in every case; [[noreturn]] tells the compiler so, and callers need no return after
// it.
[[noreturn]] void packetFailure(const QString &Reason)
{
    throw db::UsageError(QStringLiteral("The XML data packet could not be read: ") + Reason);
}

// Turns one FIELD's attributes into a column. A missing WIDTH or DECIMALS reads as 0, since toInt
// gives 0 for an empty text; a type not listed here throws, so no column is guessed.
PacketColumn packetColumn(const QXmlStreamAttributes &A)
{
    PacketColumn c;
    c.def.name = A.value(QLatin1String("attrname")).toString();
    if (c.def.name.isEmpty())
        packetFailure(QStringLiteral("a FIELD has no attrname"));
    const QString type = A.value(QLatin1String("fieldtype")).toString().toLower();
    const int width = A.value(QLatin1String("WIDTH")).toInt();
    const QString subType = A.value(QLatin1String("SUBTYPE")).toString().toLower();
    // Only the text "true", in any case, makes the column required; a missing attribute leaves it
    // optional.
    c.def.required = A.value(QLatin1String("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (type == QLatin1String("string")) {
        c.def.type = db::FieldType::VarChar;
        c.def.size = width;
    } else if (type == QLatin1String("string.uni")) {
        // A WIDTH of 40 makes a column of 20 characters.
        c.def.type = db::FieldType::VarChar;
        c.def.size = width / 2; // the width is in bytes of two each
    } else if (type == QLatin1String("i1") || type == QLatin1String("ui1") || type == QLatin1String("i2")
               || type == QLatin1String("ui2")) {
        c.def.type = db::FieldType::SmallInt;
    } else if (type == QLatin1String("i4") || type == QLatin1String("ui4")) {
        c.def.type = db::FieldType::Integer;
    } else if (type == QLatin1String("i8")) {
        c.def.type = db::FieldType::BigInt;
    } else if (type == QLatin1String("r8")) {
        c.def.type = db::FieldType::Double;
    } else if (type == QLatin1String("fixed") || type == QLatin1String("fixedfmt")) {
        c.def.type = db::FieldType::Numeric;
        // A missing or zero WIDTH falls back to 18 digits; WIDTH 10 with DECIMALS 2 gives size 10
        // and scale 2.
        c.def.size = width > 0 ? width : 18;
        c.def.scale = A.value(QLatin1String("DECIMALS")).toInt();
    } else if (type == QLatin1String("boolean")) {
        c.def.type = db::FieldType::Boolean;
    } else if (type == QLatin1String("date")) {
        c.def.type = db::FieldType::Date;
    } else if (type == QLatin1String("time")) {
        c.def.type = db::FieldType::Time;
    } else if (type == QLatin1String("datetime")) {
        c.def.type = db::FieldType::Timestamp;
    } else if (type == QLatin1String("bin.hex")) {
        // Memos and binary blobs share this type, and SUBTYPE alone tells them apart: anything but
        // text or widetext counts as binary.
        const bool text = subType == QLatin1String("text") || subType == QLatin1String("widetext");
        c.def.type = text ? db::FieldType::BlobText : db::FieldType::BlobBinary;
        c.binary = !text;
    } else {
        packetFailure(QStringLiteral("field \"%1\" has the unknown type \"%2\"").arg(c.def.name, type));
    }
    return c;
}

// A row attribute's text as the column's value: dates as yyyymmdd, times
// as hh:mm:ss with three digits of milliseconds, a timestamp both with T
// between them.
QVariant packetValue(const PacketColumn &C, const QString &Text)
{
    // It never returns, as packetFailure throws; the QVariant return type is there so that bad()
    // fits into the conditional expressions below.
    auto bad = [&]() -> QVariant {
        packetFailure(QStringLiteral("\"%1\" is not a valid value of field \"%2\"").arg(Text, C.def.name));
    };
    bool ok = true;
    switch (C.def.type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt: {
        // An empty attribute is an error for a number, because toLongLong refuses an empty text; a
        // null is written by leaving the attribute out.
        const qint64 n = Text.toLongLong(&ok);
        return ok ? QVariant(n) : bad();
    }
    case db::FieldType::Double: {
        const double d = Text.toDouble(&ok);
        return ok ? QVariant(d) : bad();
    }
    case db::FieldType::Numeric: {
        db::Decimal dec;
        return db::Decimal::fromString(Text, &dec) ? QVariant::fromValue(dec) : bad();
    }
    case db::FieldType::Boolean:
        if (Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return true;
        if (Text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return false;
        return bad();
    case db::FieldType::Date: {
        const QDate d = QDate::fromString(Text, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : bad();
    }
    case db::FieldType::Time: {
        // The milliseconds follow the seconds without a separator: 08:30:15250 is cut into
        // 08:30:15 and 250. Without those digits toInt gives 0.
        const QTime t = QTime::fromString(Text.left(8), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t.addMSecs(Text.mid(8, 3).toInt())) : bad();
    }
    case db::FieldType::Timestamp: {
        // Cut at fixed places: in 20240315T08:30:15250 the date starts at 0, the T stands at 8,
        // the time starts at 9 and the milliseconds at 17. A text of nine characters or fewer has
        // no time and means midnight.
        const QDate d = QDate::fromString(Text.left(8), QStringLiteral("yyyyMMdd"));
        const QTime t = Text.size() > 9 ? QTime::fromString(Text.mid(9, 8), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
        if (!d.isValid() || !t.isValid())
            return bad();
        return QDateTime(d, t.addMSecs(Text.mid(17, 3).toInt()));
    }
    // The bytes are read as base64, whatever the type name bin.hex suggests.
    case db::FieldType::BlobBinary: return QByteArray::fromBase64(Text.toLatin1());
    // Strings and text blobs need no conversion.
    default: return Text;
    }
}

// A client dataset's own packet (root DATAPACKET, the fields under
// METADATA/FIELDS, each row the attributes of a ROW under ROWDATA) into a
// memory table; a missing attribute is a null. Nothing half read is kept.
void readClientPacket(db::MemTable &Table, const QString &XML)
{
    // One forward pass over the document. The flags tell which section the reader is in, so a
    // FIELD counts only inside FIELDS and a ROW only inside ROWDATA. Each failure throws, and the
    // caller's unique_ptr then frees the partly filled table.
    QXmlStreamReader reader(XML);
    QList<PacketColumn> columns;
    bool root = false;
    bool inFields = false;
    bool inRows = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A DOCTYPE stands before the root element, so such a packet is refused before a field or
        // row is read.
        if (token == QXmlStreamReader::DTD)
            packetFailure(QStringLiteral("a packet with a DOCTYPE is not read"));
        if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == QLatin1String("FIELDS"))
                inFields = false;
            else if (reader.name() == QLatin1String("ROWDATA"))
                inRows = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (!root) {
            if (name != QLatin1String("DATAPACKET"))
                packetFailure(QStringLiteral("its root is not DATAPACKET"));
            root = true;
        } else if (name == QLatin1String("FIELDS")) {
            inFields = true;
        } else if (inFields && name == QLatin1String("FIELD")) {
            columns.append(packetColumn(reader.attributes()));
        } else if (name == QLatin1String("ROWDATA")) {
            // The columns must be complete by now, because the table gets its fields and is opened
            // before the first row; a packet with ROWDATA ahead of its fields is refused.
            if (columns.isEmpty())
                packetFailure(QStringLiteral("it has no fields"));
            for (const PacketColumn &c : std::as_const(columns))
                Table.addField(c.def);
            Table.open();
            inRows = true;
        } else if (inRows && name == QLatin1String("ROW")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // The loop goes over the declared columns and not over the attributes, so an attribute
            // without a matching FIELD is ignored.
            Table.append();
            for (const PacketColumn &c : std::as_const(columns))
                if (attributes.hasAttribute(c.def.name))
                    Table.fieldByName(c.def.name).setValue(packetValue(c, attributes.value(c.def.name).toString()));
            Table.post();
        }
    }
    // Malformed XML also makes atEnd true and so ends the loop quietly; it is noticed only here,
    // when rows may already have been posted.
    if (reader.hasError())
        packetFailure(QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber()));
    if (!root)
        packetFailure(QStringLiteral("it holds no DATAPACKET"));
    if (!Table.isActive()) {
        // Fields without a ROWDATA: an empty table of them.
        for (const PacketColumn &c : std::as_const(columns))
            Table.addField(c.def);
        if (columns.isEmpty())
            packetFailure(QStringLiteral("it has no fields"));
        Table.open();
    }
    // Posting left the cursor at the last row; a script expects to start reading at the first.
    Table.first();
}

// A new in-memory table filled from a packet, owned by the running script's
// host and freed with it at the end of the run; nullptr for a style that
// makes nothing.
db::MemTable *XMLToTDataSet(const QString &XML, qint64 XMLStyle)
{
    // Style 1 is a client dataset's packet and style 0 the form that SQLToXML writes; with any
    // other number the script gets nil.
    if (XMLStyle != 0 && XMLStyle != 1)
        return nullptr;
    auto table = std::make_unique<db::MemTable>();
    if (XMLStyle == 1) {
        readClientPacket(*table, XML);
    } else {
        db::TXMLDataset reader;
        reader.setDataSet(table.get());
        reader.setText(XML);
    }
    // The parent is set last: if the reading or packetHost throws, the unique_ptr is still the
    // owner and frees the table. Once the host is the parent, release gives up that ownership.
    table->setParent(packetHost().WorkbookOwner);
    return table.release();
}

} // namespace

void AddXmlPacketFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("SQLToXML"), [](const QString &, Args &a) -> Value { return SQLToXML(textArg(a, 0)); });
    t.insert(QStringLiteral("XMLToTDataSet"), [](const QString &, Args &a) -> Value {
        // The style defaults to 0, so a packet from SQLToXML can be read back without naming one.
        db::MemTable *table = XMLToTDataSet(textArg(a, 0), a.size() > 1 ? intArg(a, 1) : 0);
        if (!table)
            return Value::nil();
        // The class information comes from the global library, so the script can use the table
        // with the members of TdxMemData.
        return Value::hostObject(table, packetHost().Engine->parent().classInfo(QStringLiteral("TdxMemData")));
    });
}

} // namespace scripting
