#pragma once
// The company of the job line benchmarks: 1,000,000 job lines on 10,000
// other jobs in the table, and job J1 of Harbour Marine with one task and
// 200 lines of kitset KB, whose 10 item contents (ITM0000001 × 1 …
// ITM0000010 × 10) the database gives each line. Made once and kept
// (bench::cachedCompany); the bulk lines go in by plain inserts with the
// lines' triggers off, and the indexes' statistics are taken afresh after.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace bench {

constexpr int kJobLinesInTable = 1000000;
constexpr int kKitsetLines = 200;
constexpr int kKitsetContents = 10;
// J1's lines, by key: kFirstKitsetLine + 1 …; far above what the generator
// gives the bulk lines.
constexpr qint64 kFirstKitsetLine = 50000000;

inline void runOwn(db::Database &d, const QString &Sql, const QVariantMap &Params = {})
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, Params, &t); });
}

inline void fillKitsetJob(db::Database &d)
{
    for (const char *sql : {"INSERT INTO CUSTOMERMASTER (CUSTOMER) VALUES ('Harbour Marine')",
                            "INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                            "VALUES ('KB', 'Kitset Code', 'Active')",
                            "INSERT INTO KITSETMASTER (KITSETCODE, KITSETUNIT) VALUES ('KB', 'EA')"})
        runOwn(d, QLatin1String(sql));
    for (int i = 1; i <= kKitsetContents; ++i)
        runOwn(d,
               QStringLiteral("INSERT INTO KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                              "COMPONENTUNIT, COMPONENTQUANTITY) VALUES ('KB', :N, 'Item Code', :C, 'EA', :Q)"),
               {{QStringLiteral("N"), i * 10}, {QStringLiteral("C"), QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'))},
                {QStringLiteral("Q"), i}});
    runOwn(d, QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER) "
                             "VALUES ('J1', 'Open', CURRENT_DATE, 'Harbour Marine')"));
    runOwn(d, QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "VALUES ('J1', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (int i = 1; i <= kKitsetLines; ++i)
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, "
                                       "LINECODE, LINEUNIT, ORDERQTY, COSTCALCULATEDBYCONTENTS, LINESTATUS) VALUES (:ID, "
                                       "'J1', :N, 'WORK', 'Kitset Code', 'KB', 'EA', 1, 1, 'Open')"),
                        {{QStringLiteral("ID"), kFirstKitsetLine + i}, {QStringLiteral("N"), i * 10}}, &t);
    });
}

// 10,000 jobs B00001 … of 100 item lines each, a chunk of 100,000 lines a
// transaction.
inline void fillBulkLines(db::Database &d)
{
    runOwn(d, QStringLiteral("ALTER TRIGGER JOBHEADER_SEARCH INACTIVE"));
    runOwn(d, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                             "INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER, SYSUNIQUEID) VALUES "
                             "('B' || LPAD(CAST(:I AS VARCHAR(10)), 5, '0'), 'Open', CURRENT_DATE, 'Harbour Marine', "
                             "GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                  .arg(kJobLinesInTable / 100));
    setTableTriggers(d, QStringLiteral("JOBLINES"), false);
    constexpr int kChunk = 100000;
    for (int from = 0; from < kJobLinesInTable; from += kChunk)
        runOwn(d, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                                 "INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, EXTENDEDNETTPRICE, LINESTATUS, "
                                 "SYSUNIQUEID) VALUES ('B' || LPAD(CAST(:I / 100 + 1 AS VARCHAR(10)), 5, '0'), "
                                 "MOD(:I, 100) * 10 + 10, 'WORK', 'Item Code', "
                                 "'ITM' || LPAD(CAST(MOD(:I, 50) + 1 AS VARCHAR(10)), 7, '0'), 'Bulk line', 'EA', 1, "
                                 "10, 10, 'Open', GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                      .arg(from)
                      .arg(from + kChunk));
    setTableTriggers(d, QStringLiteral("JOBLINES"), true);
    runOwn(d, QStringLiteral("ALTER TRIGGER JOBHEADER_SEARCH ACTIVE"));
    // The lines' indexes were made on an empty table: their selectivity is
    // taken from the rows now there, as a company's would be.
    QStringList indexes;
    {
        db::Transaction t(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in "
                                       "('JOBLINES', 'JOBHEADER')"),
                    &t);
        q.execute();
        while (q.next())
            indexes << q.value(0).toString();
        q.close();
        t.commit();
    }
    for (const QString &index : indexes)
        runOwn(d, QStringLiteral("SET STATISTICS INDEX %1").arg(index));
}

// The company at Path, made on first use.
inline void jobLinesCompany(const QString &Path)
{
    cachedCompany(Path, QStringLiteral("joblines-1m-kitsets200x10"), [](const QString &File) {
        makeItemsCompany(File, 50, false);
        QElapsedTimer made;
        made.start();
        fillCompany(File, [](db::Database &d) {
            fillBulkLines(d);
            fillKitsetJob(d);
        });
        std::printf("# %d job lines and a job of %d kitset lines made in %lld ms\n", kJobLinesInTable, kKitsetLines,
                    made.elapsed());
    });
}

} // namespace bench
