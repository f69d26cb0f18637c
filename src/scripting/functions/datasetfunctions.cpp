// Query results handed to scripts as datasets, and what scripts read of the database.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statementcache.h"
#include "platform/script/classlib/classes.h"
#include "platform/script/classlib/datasets.h"

#include <QFile>

namespace scripting {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

const ScriptHostContext &datasetHost()
{
    const ScriptHostContext *h = callingHostContext();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return *h;
}

// The first column of every row of a catalogue query, trimmed, as lines
// each ended by CR LF.
QString catalogueLines(const QString &SQL, const QVariantMap &Params = {})
{
    db::Query q(&core::companyDatabase(), SQL, core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QString lines;
    while (q.next())
        lines += q.value(0).toString().trimmed() + kLineBreak;
    q.close();
    return lines;
}

QString GetTableNames(bool IncludeSystem)
{
    QString sql = QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is null");
    if (!IncludeSystem)
        sql += QStringLiteral(" and coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    return catalogueLines(sql + QStringLiteral(" order by RDB$RELATION_NAME"));
}

// A name as written, or as the catalogue keeps an unquoted one.
QString GetFieldNames(const QString &Tablename)
{
    return catalogueLines(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                         "where RDB$RELATION_NAME in (:NAME, :UPPERNAME) order by RDB$FIELD_POSITION"),
                          {{QStringLiteral("NAME"), Tablename.trimmed()},
                           {QStringLiteral("UPPERNAME"), Tablename.trimmed().toUpper()}});
}

// An executed query on its first row, on a read transaction of its own;
// both belong to the running script's host and go with it.
QObject *SQLToTpFIBQuery(const QString &SQL)
{
    db::Database &database = core::companyDatabase();
    auto query = std::make_unique<script::classlib::ScriptQuery>();
    static_cast<script::classlib::ScriptStrings *>(query->sqlLines)->setText(SQL);
    auto *transaction = new db::Transaction(&database, db::TransactionParams::read(), query.get());
    query->database = &database;
    query->transaction = transaction;
    query->query = std::make_unique<db::Query>(&database, SQL, transaction);
    query->query->execute();
    if (query->query->isSelect())
        query->query->next();
    query->setParent(datasetHost().WorkbookOwner);
    return query.release();
}

// There are no ADO components on this platform: a blank statement leaves
// the result unassigned, any other is refused rather than answered with a
// recordset the script would walk as empty.
script::Value SQLToADORecordset(const QString &SQL)
{
    if (SQL.trimmed().isEmpty())
        return script::Value();
    throw script::ValueError(QStringLiteral("ADO recordsets are not available on this system"));
}

void ClearQueryCache()
{
    db::StatementCache &cache = core::companyDatabase().statementCache();
    cache.freeIdle();
    cache.forgetSchema();
}

QString TarvaneInquirySQL(const QString &InquiryName, const QString &Query)
{
    const QString which = Query.toUpper();
    QString column;
    if (which == QLatin1String("MASTER"))
        column = QStringLiteral("MASTERSQL");
    for (int n = 1; n <= 20 && column.isEmpty(); ++n)
        if (which == QStringLiteral("DETAIL%1").arg(n))
            column = QStringLiteral("DETAILSQL%1").arg(n);
    if (column.isEmpty())
        return QString();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ") + column
                    + QStringLiteral(" from OUTPUTMASTER where OUTPUTTYPE=4 and OUTPUTNAME=:OUTPUTNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("OUTPUTNAME"), InquiryName);
    q.execute();
    const QString sql = q.next() ? q.value(0).toString() : QString();
    q.close();
    return sql;
}

// The sequential reads of every table (system ones too) by this
// connection, in name order. A transaction of its own: the monitoring
// tables are a snapshot taken once per transaction.
QList<QPair<QString, qint64>> sequentialReads()
{
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::read());
    transaction.start();
    db::Query q(&database,
                QStringLiteral("select R.RDB$RELATION_NAME, coalesce(S.READS, 0) from RDB$RELATIONS R "
                               "left join (select T.MON$TABLE_NAME as NAME, sum(C.MON$RECORD_SEQ_READS) as READS "
                               "from MON$TABLE_STATS T "
                               "join MON$ATTACHMENTS A on A.MON$STAT_ID = T.MON$STAT_ID "
                               "join MON$RECORD_STATS C on C.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                               "where A.MON$ATTACHMENT_ID = current_connection group by 1) S "
                               "on S.NAME = R.RDB$RELATION_NAME "
                               "where R.RDB$VIEW_BLR is null order by 1"),
                &transaction);
    q.execute();
    QList<QPair<QString, qint64>> reads;
    while (q.next())
        reads.append({q.value(0).toString().trimmed(), q.value(1).toLongLong()});
    q.close();
    transaction.commit();
    return reads;
}

qint64 readsOf(const QList<QPair<QString, qint64>> &Reads, const QString &Table)
{
    for (const auto &r : Reads)
        if (r.first == Table || r.first == Table.toUpper())
            return r.second;
    return 0;
}

qint64 GetNonIndexedReadsCount(const QString &TableName, qint64 Threashold, const QString &FileName)
{
    const QList<QPair<QString, qint64>> reads = sequentialReads();
    const QString table = TableName.trimmed();
    if (table.toUpper() != QLatin1String("ALL"))
        return readsOf(reads, table);
    QString lines;
    int count = 0;
    for (const auto &r : reads) {
        if (r.second > Threashold) {
            lines += r.first + QLatin1Char('=') + QString::number(r.second) + kLineBreak;
            ++count;
        }
    }
    const QString file = FileName.trimmed();
    if (file.isEmpty())
        return count; // what a caller without a file can use: how many tables passed
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(lines.toUtf8()) < 0)
        throw script::ValueError(QStringLiteral("Cannot create file \"%1\". %2").arg(file, out.errorString()));
    return 0;
}

} // namespace

void AddDataSetFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("GetTableNames"),
             [](const QString &, Args &a) -> Value { return GetTableNames(boolArg(a, 0)); });
    t.insert(QStringLiteral("GetFieldNames"),
             [](const QString &, Args &a) -> Value { return GetFieldNames(textArg(a, 0)); });
    t.insert(QStringLiteral("SQLToTpFIBQuery"), [](const QString &, Args &a) -> Value {
        QObject *query = SQLToTpFIBQuery(textArg(a, 0));
        return Value::hostObject(query, datasetHost().Engine->parent().classInfo(QStringLiteral("TpFIBQuery")));
    });
    t.insert(QStringLiteral("SQLToADORecordSet"),
             [](const QString &, Args &a) -> Value { return SQLToADORecordset(textArg(a, 0)); });
    t.insert(QStringLiteral("ClearQueryCache"), [](const QString &, Args &) -> Value {
        ClearQueryCache();
        return Value();
    });
    t.insert(QStringLiteral("GetNonIndexedReadsCount"), [](const QString &, Args &a) -> Value {
        return GetNonIndexedReadsCount(textArg(a, 0), intArg(a, 1), textArg(a, 2));
    });
    t.insert(QStringLiteral("TarvaneInquirySQL"), [](const QString &, Args &a) -> Value {
        return TarvaneInquirySQL(textArg(a, 0), a.size() > 1 ? textArg(a, 1) : QStringLiteral("Master"));
    });
}

} // namespace scripting
