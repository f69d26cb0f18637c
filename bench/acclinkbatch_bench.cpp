// The accounting link over 100,000 "Ready to Send" rows spread across the
// nineteen financial tables: the export of one batch file against the plain
// update and select of the same rows writing the same bytes, and the
// import of a result file answering every row against the same keyed
// updates as plain statements in one transaction (copies of one company).

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "invoicing/accounting_link/batchfiles.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 100000;

void fillRows(db::Database &d)
{
    const QStringList &tables = invoicing::FinancialTableNames();
    // Integer division gives 5,263 rows for each of the nineteen tables, which leaves three over.
    // The last table takes whatever is left, 5,266, so the total is exactly kRows.
    const int each = kRows / int(tables.size());
    int left = kRows;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // A company without a SYSTEMMASTER row gets one first, since the update that follows would
        // otherwise change nothing.
        db::execSql(d,
                    QStringLiteral("execute block as begin if (not exists (select 1 from SYSTEMMASTER)) then "
                                   "insert into SYSTEMMASTER (COMPANYNAME) values ('Bench'); "
                                   "update SYSTEMMASTER set COMPANYACCOUNTINGID = 'ACME'; end"),
                    {}, &t);
        for (int i = 0; i < tables.size(); ++i) {
            const int n = i + 1 == tables.size() ? left : each;
            left -= n;
            // The suppliers table is filled through its SUPPLIER column, the other tables through
            // a date and two cost centre codes.
            const bool suppliers = tables.at(i) == QLatin1String("FINANCIALSUPPLIERS");
            const QString columns = suppliers ? QStringLiteral("SUPPLIER") : QStringLiteral("TRANSACTIONDATE, DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE");
            const QString values = suppliers ? QStringLiteral("'S' || :I") : QStringLiteral("current_date, 'DEBT', 'INC' || :I");
            // The insert names neither TRANSACTIONSTATUS nor BATCHFILENO. The plain export picks
            // rows by 'Ready to Send' and a null batch number, so both have to come from the
            // table's own defaults or triggers.
            db::execSql(d,
                        QStringLiteral("execute block as declare I integer = 0; begin while (I < %1) do begin "
                                       "insert into %2 (%3) values (%4); I = I + 1; end end")
                            .arg(n)
                            .arg(tables.at(i), columns, values),
                        {}, &t);
        }
    });
}

// The same rows marked and read plainly, in one transaction, into the same
// bytes.
double plainExport(db::Database &d, int batch, QByteArray &bytes)
{
    // The time runs from before the transaction starts until the file is closed, so marking,
    // reading, packing and writing are all in it.
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    db::MemTable record;
    // The batch is a single record with one binary field per table, each holding that table's rows
    // as a stream of their own.
    for (const QString &table : invoicing::FinancialTableNames())
        record.addField(table, db::FieldType::BlobBinary);
    // The field is part of the record's layout but gets no value here.
    record.addField(QStringLiteral("CREDITTERMS"), db::FieldType::BlobBinary);
    record.open();
    record.append();
    for (const QString &table : invoicing::FinancialTableNames()) {
        // Marking comes first and stamps the batch number, and the select then finds the rows by
        // that number. Both use the same transaction, so the select sees the marks before they are
        // committed.
        db::execSql(d,
                    QStringLiteral("update %1 set TRANSACTIONSTATUS='Transaction Sent', BATCHFILENO=:B "
                                   "where BATCHFILENO is null and TRANSACTIONSTATUS='Ready to Send'")
                        .arg(table),
                    {{QStringLiteral("B"), batch}}, &t);
        db::Query q(&d, QStringLiteral("select * from %1 where BATCHFILENO=:B order by SYSUNIQUEID").arg(table), &t);
        q.setParam(QStringLiteral("B"), batch);
        q.execute();
        db::MemTable rows;
        invoicing::CopyQueryToTable(q, rows);
        record.fieldByName(table).setValue(db::saveTableStream(rows, false));
    }
    record.post();
    t.commit();
    bytes = record.saveToBytes();
    // The file lands beside the database, as acclink-plain.fdb.dat for the copy.
    QFile out(d.databaseName() + QStringLiteral(".dat"));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("the plain file was not written");
    out.close();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The answers of every row as plain keyed updates in one transaction.
double plainImport(db::Database &d, int batch, const QList<QPair<QString, QList<qint64>>> &answers)
{
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    for (const auto &[table, ids] : answers) {
        // One query serves all the ids of a table and only its parameters change, so the statement
        // text is built once per table and not once per row.
        db::Query q(&d,
                    QStringLiteral("update %1 set TRANSACTIONSTATUS=:S, TRANSACTIONMESSAGE=:M "
                                   "where SYSUNIQUEID=:I and BATCHFILENO=:B")
                        .arg(table),
                    &t);
        for (qint64 id : ids) {
            q.setParam(QStringLiteral("S"), QStringLiteral("Transaction Valid"));
            // The result file's rows leave their message unset too, so both imports carry an empty
            // answer.
            q.setParam(QStringLiteral("M"), QString());
            q.setParam(QStringLiteral("I"), id);
            // The rows match only if they already bear this batch number, so the plain export has
            // to run first on the same database.
            q.setParam(QStringLiteral("B"), batch);
            q.execute();
        }
    }
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

void benchOn(const QString &dir)
{
    const QString path = dir + QStringLiteral("/acclink.fdb");
    const QString copy = dir + QStringLiteral("/acclink-plain.fdb");
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fillRows);
    // QFile::copy does not overwrite, so an older copy has to go first. The copy is taken before
    // the export, so both companies start with the same unsent rows.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("could not copy the company");

    double exportS = 0, importS = 0;
    int batch = 0;
    qint64 fileBytes = 0;
    // Filled while the result file is built and used again after the block, so that the plain
    // import answers the very same rows.
    QList<QPair<QString, QList<qint64>>> answers;
    {
        // The module and its connection last only for this block. The plain passes open the copy
        // after it has ended.
        core::TdmModule dm;
        bench::attachModule(dm, path);
        // Both are set before the run is constructed, so that whatever it takes from them belongs
        // to this bench's folder.
        core::run().AppPath = dir + QLatin1Char('/');
        core::run().CompanyID = QStringLiteral("BENCH");
        invoicing::AccountingLinkRun run(true);
        QElapsedTimer timer;
        timer.start();
        if (!run.ExportFinancialBatch())
            throw std::runtime_error("no batch file was written");
        exportS = double(timer.nsecsElapsed()) / 1e9;
        // The company is new, so the highest number is that of the batch just exported. It names
        // the file below and is the number the plain passes use.
        batch = db::selectValue(*dm.IBDatabase, QStringLiteral("select max(BATCHFILENO) from FINANCIALBATCHFILES"), {},
                                dm.ReadTransaction)
                    .toInt();
        const QString file = run.Folders.pending + QLatin1Char('/') + invoicing::BatchFileName(batch);
        fileBytes = QFileInfo(file).size();

        // The result file answering every row, as the package writes it.
        db::MemTable sent;
        // The ids are read back from the exported file, so the answers cover exactly the rows that
        // were sent.
        sent.loadFromFile(file);
        sent.open();
        sent.first();
        db::MemTable result;
        for (const QString &table : invoicing::FinancialTableNames())
            result.addField(table, db::FieldType::BlobBinary);
        result.addField(QStringLiteral("BATCHSTATUS"), db::FieldType::VarChar, 20);
        result.open();
        result.append();
        for (const QString &table : invoicing::FinancialTableNames()) {
            db::MemTable rows;
            db::loadTableStream(sent.fieldByName(table).value().toByteArray(), rows);
            db::MemTable answer;
            // The order of these fields matters, as the loop below sets the id and the status by
            // position, 0 and 1.
            answer.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt);
            answer.addField(QStringLiteral("TRANSACTIONSTATUS"), db::FieldType::VarChar, 20);
            answer.addField(QStringLiteral("TRANSACTIONMESSAGE"), db::FieldType::VarChar, 300);
            answer.open();
            QList<qint64> ids;
            for (rows.first(); !rows.eof(); rows.next()) {
                const qint64 id = rows.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
                ids << id;
                answer.append();
                answer.field(0).setValue(id);
                answer.field(1).setValue(QStringLiteral("Transaction Valid"));
                answer.post();
            }
            // A table without rows would still add an entry here, with an empty list that the
            // plain import passes over.
            answers << qMakePair(table, ids);
            result.fieldByName(table).setValue(answer.saveToBytes());
        }
        result.fieldByName(QStringLiteral("BATCHSTATUS")).setValue(QStringLiteral("Batch Succeeded"));
        result.post();
        QDir().mkpath(run.Folders.processed);
        // The result carries the same file name as the batch it answers, in the processed folder
        // instead of the pending one.
        result.saveToFile(run.Folders.processed + QLatin1Char('/') + invoicing::BatchFileName(batch));

        // Restarting here keeps the building and saving of the result file out of the import's
        // time.
        timer.restart();
        run.ImportProcessedBatches();
        importS = double(timer.nsecsElapsed()) / 1e9;
        // One table stands for all in this printed check. It should show 5,263 rows, or 5,266 if
        // the table is the last in the list.
        const int valid = db::selectValue(*dm.IBDatabase,
                                          QStringLiteral("select count(*) from FINANCIALSALESINVOICES where "
                                                         "TRANSACTIONSTATUS='Transaction Valid'"),
                                          {}, dm.ReadTransaction)
                              .toInt();
        std::printf("# batch %d: %lld bytes; %d sales invoice rows valid\n", batch, fileBytes, valid);
    }
    double plainExportS = 0, plainImportS = 0;
    QByteArray plainBytes;
    bench::fillCompany(copy, [&](db::Database &d) {
        // The order is fixed, since the import looks for the batch number that the export writes.
        plainExportS = plainExport(d, batch, plainBytes);
        plainImportS = plainImport(d, batch, answers);
    });
    std::printf("# plain file %lld bytes\n", qlonglong(plainBytes.size()));
    bench::report("acclink_export_100000_rows", exportS, "s");
    bench::report("acclink_export_plain", plainExportS, "s");
    // An export of 3 s against a plain one of 2 s gives 1.5x, so a figure above 1 is the link's
    // extra cost.
    bench::report("acclink_export_ratio", exportS / plainExportS, "x");
    bench::report("acclink_import_100000_rows", importS, "s");
    bench::report("acclink_import_plain", plainImportS, "s");
    bench::report("acclink_import_ratio", importS / plainImportS, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
