// Datasets written as XML data packets and read back by scripts.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/xmldataset.h"

namespace scripting {

namespace {

TDMScripter &packetHost()
{
    TDMScripter *h = activeScripter();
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
    db::Transaction transaction(&database, params);
    transaction.start();
    {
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
    if (!rows.isEmpty()) {
        db::TXMLDataset writer;
        writer.setDataSet(&rows);
        packet = writer.packetText();
    }
    rows.close();
    transaction.commit();
    return packet;
}

// A new in-memory table filled from a packet, owned by the running script's
// host and freed with it at the end of the run; nullptr for a style that
// makes nothing.
db::MemTable *XMLToTDataSet(const QString &XML, qint64 XMLStyle)
{
    if (XMLStyle == 1)
        throw db::UsageError(QStringLiteral("XML of a client dataset is not available yet"));
    if (XMLStyle != 0)
        return nullptr;
    auto table = std::make_unique<db::MemTable>();
    db::TXMLDataset reader;
    reader.setDataSet(table.get());
    reader.setText(XML);
    table->setParent(&packetHost());
    return table.release();
}

} // namespace

void AddXmlPacketFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("SQLToXML"), [](const QString &, Args &a) -> Value { return SQLToXML(textArg(a, 0)); });
    t.insert(QStringLiteral("XMLToTDataSet"), [](const QString &, Args &a) -> Value {
        db::MemTable *table = XMLToTDataSet(textArg(a, 0), a.size() > 1 ? intArg(a, 1) : 0);
        if (!table)
            return Value::nil();
        return Value::hostObject(table, packetHost().CustomScripter.parent().classInfo(QStringLiteral("TdxMemData")));
    });
}

} // namespace scripting
