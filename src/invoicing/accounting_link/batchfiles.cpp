#include "invoicing/accounting_link/batchfiles.h"

#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"
#include "platform/db/values.h"
#include "platform/settings/settings.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace invoicing {

namespace {

const QString kBatchStatusField = QStringLiteral("BATCHSTATUS");
const QString kCreditTermsField = QStringLiteral("CREDITTERMS");
// What the package's message may hold in TRANSACTIONMESSAGE.
constexpr int kMessageLength = 300;

// A batch or result file's record: twenty (or twenty) long-binary fields.
void addRecordFields(db::MemTable &record, bool Result)
{
    for (const QString &table : FinancialTableNames())
        record.addField(table, db::FieldType::BlobBinary);
    if (Result)
        record.addField(kBatchStatusField, db::FieldType::VarChar, 20);
    else
        record.addField(kCreditTermsField, db::FieldType::BlobBinary);
}

QByteArray streamOfSelect(const QString &sql, const QVariantMap &params, bool Cbor, int *rows,
                          db::Transaction *transaction)
{
    db::Database &database = core::companyDatabase();
    QByteArray bytes;
    auto read = [&](db::Transaction &t) {
        db::Query q(&database, sql, &t);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        db::MemTable table;
        CopyQueryToTable(q, table);
        if (rows)
            *rows = table.recordCount();
        if (table.recordCount() > 0 || !rows)
            bytes = EncodeTableStream(table, Cbor);
    };
    if (transaction)
        read(*transaction);
    else
        db::runInOwnTransaction(database, read, db::TransactionParams::read());
    return bytes;
}

} // namespace

const QStringList &ExcludedFinancialColumns()
{
    static const QStringList names = {
        QStringLiteral("SOURCESYSUNIQUEID"), QStringLiteral("FXVALUE"),         QStringLiteral("FXTAX"),
        QStringLiteral("FXFREIGHTVALUE"),    QStringLiteral("FXFREIGHTTAX"),    QStringLiteral("FXCURRENCYCODE"),
        QStringLiteral("FXEXCHANGERATE"),    QStringLiteral("OLDGROUPVALUE"),   QStringLiteral("SOURCENAME"),
        QStringLiteral("SOURCENUMBER"),      QStringLiteral("SOURCEQTY"),       QStringLiteral("SOURCEUNITPRICE"),
        QStringLiteral("SOURCEDESCRIPTION"), QStringLiteral("SOURCEDUEDATE"),   QStringLiteral("SOURCETERMS")};
    return names;
}

bool IsCborTableStream(const QByteArray &Bytes)
{
    return db::isCborTableStream(Bytes);
}

QByteArray EncodeTableStream(const db::MemTable &Table, bool Cbor)
{
    return db::saveTableStream(Table, Cbor);
}

void DecodeTableStream(const QByteArray &Bytes, db::MemTable &Table)
{
    db::loadTableStream(Bytes, Table);
}

void CopyQueryToTable(db::Query &Query, db::MemTable &Table)
{
    Table.close();
    Table.clearFieldDefs();
    const QVector<db::ColumnInfo> &columns = Query.columns();
    for (const db::ColumnInfo &c : columns)
        Table.addField(c.name, c.type, c.charLength, c.scale);
    Table.open();
    while (Query.next()) {
        Table.append();
        for (int i = 0; i < columns.size(); ++i)
            Table.field(i).setValue(db::resolveBlob(Query.value(i)));
        Table.post();
    }
}

AccLinkFolders AccountingLinkFolders()
{
    QString parent = settings::readString(settings::Hive::LocalMachine,
                                          settings::productKey() + QStringLiteral("\\AccLinkFolder"))
                         .trimmed();
    if (parent.isEmpty())
        parent = core::run().AppPath;
    if (!parent.isEmpty() && !parent.endsWith(QLatin1Char('/')))
        parent += QLatin1Char('/');
    AccLinkFolders f;
    f.base = parent + QStringLiteral("AccLink_") + core::run().CompanyID;
    f.pending = f.base + QStringLiteral("/Pending");
    f.processed = f.base + QStringLiteral("/Processed");
    f.pendingHistory = f.pending + QStringLiteral("/History");
    f.processedHistory = f.processed + QStringLiteral("/History");
    return f;
}

void EnsureAccountingLinkFolders(const AccLinkFolders &Folders)
{
    const QFileDevice::Permissions ownerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    for (const QString &folder :
         {Folders.base, Folders.pending, Folders.processed, Folders.pendingHistory, Folders.processedHistory}) {
        if (QFileInfo(folder).isDir())
            continue;
        if (!QDir().mkpath(folder))
            throw db::UsageError(QStringLiteral("The folder %1 could not be created").arg(folder));
        QFile::setPermissions(folder, ownerAndGroup);
    }
}

int BatchNoFromFileName(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const int underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0 || !name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
        return -1;
    const QString number = name.mid(underscore + 1, name.size() - underscore - 1 - 4);
    if (number.isEmpty() || number.size() > 9)
        return -1;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return number.toInt();
}

QString BatchFileName(int BatchNo)
{
    return core::GetSystemMasterValue(QStringLiteral("COMPANYACCOUNTINGID"), true) + QLatin1Char('_')
        + QString::number(BatchNo) + QStringLiteral(".dat");
}

AccountingLinkRun::AccountingLinkRun(bool Unattended) : Unattended(Unattended), Folders(AccountingLinkFolders()) {}

void AccountingLinkRun::tell(const QString &Message) const
{
    if (Unattended)
        return;
    if (Inform)
        Inform(Message);
    else
        core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
}

QByteArray AccountingLinkRun::batchRecord(int BatchNo, bool SentOnly, int &Counted, db::Transaction *Transaction) const
{
    Counted = 0;
    db::MemTable record;
    record.setObjectName(QStringLiteral("tblFinancialExtract_"));
    addRecordFields(record, false);
    record.open();
    record.append();
    const QString excluded = ExcludedFinancialColumns().join(QLatin1Char(','));
    for (const QString &table : FinancialTableNames()) {
        QString sql = common::BuildSelectAllFieldsSQL(table, excluded) + QStringLiteral(" where BATCHFILENO=:BN");
        QVariantMap params{{QStringLiteral("BN"), BatchNo}};
        if (SentOnly) {
            sql += QStringLiteral(" and TRANSACTIONSTATUS=:TS");
            params.insert(QStringLiteral("TS"), kTransactionSent);
        }
        int rows = 0;
        const QByteArray stream =
            streamOfSelect(sql + QStringLiteral(" order by SYSUNIQUEID"), params, ClientDataSet, &rows, Transaction);
        if (rows > 0) {
            ++Counted;
            record.fieldByName(table).setValue(stream);
        }
    }
    record.fieldByName(kCreditTermsField)
        .setValue(streamOfSelect(
            QStringLiteral("select CREDITTERM, TERMDAYS, TERMDAYSFROM, SYSUNIQUEID from CREDITTERMS order by SYSUNIQUEID"),
            {}, ClientDataSet, nullptr, Transaction));
    record.post();
    return record.saveToBytes();
}

void AccountingLinkRun::writeBatchFile(const QString &Path, const QByteArray &Bytes) const
{
    // Through a temporary name and a rename: the package never sees half a file.
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
        throw db::UsageError(QStringLiteral("The batch file %1 could not be written: %2").arg(Path, file.errorString()));
}

bool AccountingLinkRun::ExportFinancialBatch()
{
    db::Database &database = core::companyDatabase();
    bool anyReady = false;
    for (const QString &table : FinancialTableNames()) {
        if (db::selectValue(database,
                            QStringLiteral("select FIRST 1 SYSUNIQUEID from ") + table
                                + QStringLiteral(" where BATCHFILENO is null and TRANSACTIONSTATUS='Ready to Send'"),
                            {}, nullptr)
                .isValid()) {
            anyReady = true;
            break;
        }
    }
    if (!anyReady) {
        tell(QStringLiteral("There are no financial records ready to send"));
        return false;
    }
    // The batch row and the marks commit together, or neither does.
    int batchNo = 0;
    int marked = 0;
    int counted = 0;
    QByteArray bytes;
    db::Transaction t(&database);
    t.start();
    try {
        do {
            batchNo = db::selectValue(database, QStringLiteral("select gen_id(BATCHFILENO, 1) from RDB$DATABASE"), {}, &t)
                          .toInt();
        } while (db::selectValue(database, QStringLiteral("select 1 from FINANCIALBATCHFILES where BATCHFILENO=:BN"),
                                 {{QStringLiteral("BN"), batchNo}}, &t)
                     .isValid());
        db::execSql(database, QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO) values (:BN)"),
                    {{QStringLiteral("BN"), batchNo}}, &t);
        for (const QString &table : FinancialTableNames())
            marked += MarkTransactionsSent(table, batchNo, &t);
        if (marked == 0) {
            t.rollback();
        } else {
            // Read where they were marked; the file follows the commit.
            bytes = batchRecord(batchNo, true, counted, &t);
            t.commit();
        }
    } catch (...) {
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    if (marked == 0) {
        tell(QStringLiteral("There are no financial records ready to send"));
        return false;
    }
    if (counted == 0) {
        tell(QStringLiteral("No Batch Files were created"));
        return false;
    }
    EnsureAccountingLinkFolders(Folders);
    writeBatchFile(Folders.pending + QLatin1Char('/') + BatchFileName(batchNo), bytes);
    tell(QStringLiteral("Batch Files were created"));
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    core::SetSystemMasterDate(QStringLiteral("GLPOSTINGLASTTIME"), QDateTime::currentDateTime());
    return true;
}

bool AccountingLinkRun::importFile(const QString &FileName)
{
    const int batchNo = BatchNoFromFileName(FileName);
    db::Database &database = core::companyDatabase();
    if (batchNo < 0
        || !db::selectValue(database, QStringLiteral("select 1 from FINANCIALBATCHFILES where BATCHFILENO=:BN"),
                            {{QStringLiteral("BN"), batchNo}}, nullptr)
                .isValid())
        return false;
    const QString path = Folders.processed + QLatin1Char('/') + FileName;
    db::MemTable result;
    result.setObjectName(QStringLiteral("tblFinancialImport_"));
    try {
        result.loadFromFile(path);
        result.open();
    } catch (const db::UsageError &) {
        return false;
    }
    if (result.isEmpty() || !result.findField(kBatchStatusField))
        return false;
    result.first();
    const QString batchStatus = result.fieldByName(kBatchStatusField).asString();
    const bool failed = batchStatus == kBatchFailed;
    const QString target = Folders.processedHistory + QLatin1Char('/') + FileName;

    db::Transaction t(&database);
    t.start();
    try {
        if (failed || batchStatus == kBatchSucceeded)
            SetFinancialBatchFileStatus(batchStatus, batchNo, &t);
        for (int i = 0; i < result.fieldCount(); ++i) {
            const QString table = result.field(i).def().name.toUpper();
            if (!IsFinancialTableName(table))
                continue;
            db::MemTable rows;
            if (failed)
                DecodeTableStream(result.field(i).value().toByteArray(), rows);
            db::Field *id = rows.findField(QStringLiteral("SYSUNIQUEID"));
            db::Field *status = rows.findField(QStringLiteral("TRANSACTIONSTATUS"));
            db::Field *message = rows.findField(QStringLiteral("TRANSACTIONMESSAGE"));
            // A succeeded batch ends with every row of the table valid and
            // without a message, whatever each answer said: only a failed
            // batch needs the answers row by row.
            if (id && status && failed) {
                TransactionStatusWriter writer(table, false, t);
                for (rows.first(); !rows.eof(); rows.next()) {
                    QString word = status->asString();
                    QString text = message ? message->asString() : QString();
                    // Only the two answers are taken; anything else marks the
                    // row for a person to look at.
                    if (word != kTransactionValid && word != kTransactionInvalid) {
                        text = QStringLiteral("Unrecognised status: ") + word;
                        word = kTransactionInvalid;
                    }
                    writer.write(word, text.left(kMessageLength), id->asInt64(), batchNo);
                }
            }
            MarkTransactionsValid(table, !failed, batchNo, &t);
        }
        // The answers and the file's move to history are one unit.
        if (QFile::exists(target) && !QFile::remove(target))
            throw db::UsageError(QStringLiteral("The file %1 could not be replaced").arg(target));
        if (!QFile::rename(path, target))
            throw db::UsageError(QStringLiteral("The file %1 could not be moved to %2").arg(path, target));
        try {
            t.commit();
        } catch (...) {
            QFile::rename(target, path);
            throw;
        }
    } catch (...) {
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    if (failed)
        FailedBatches << QString::number(batchNo);
    return true;
}

bool AccountingLinkRun::ImportProcessedBatches()
{
    EnsureAccountingLinkFolders(Folders);
    const QStringList files = QDir(Folders.processed)
                                  .entryList({QStringLiteral("*.dat")},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (files.isEmpty())
        tell(QStringLiteral("There are No New Received Batch Files to process"));
    FailedBatches.clear();
    QStringList refused;
    for (const QString &file : files)
        if (!importFile(file))
            refused << file;
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    core::SetSystemMasterDate(QStringLiteral("GLPOSTINGLASTTIME"), QDateTime::currentDateTime());
    for (const QString &file : refused) {
        const QString text = QStringLiteral("The file %1 does not answer a batch of this company and was not imported")
                                 .arg(file);
        if (Unattended)
            qWarning().noquote() << QStringLiteral("Tarvane accounting link:") << text;
        else
            tell(text);
    }
    return !FailedBatches.isEmpty();
}

bool AccountingLinkRun::ReprocessBatch(int BatchNo)
{
    const QString path = Folders.pending + QLatin1Char('/') + BatchFileName(BatchNo);
    if (QFile::exists(path)) {
        tell(QStringLiteral("An un-processed file for the chosen batch number already exists"));
        return false;
    }
    int counted = 0;
    const QByteArray bytes = batchRecord(BatchNo, false, counted);
    EnsureAccountingLinkFolders(Folders);
    writeBatchFile(path, bytes);
    tell(QStringLiteral("Process Complete"));
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    return true;
}

void AccountingLinkRun::ExportLookupFiles()
{
    EnsureAccountingLinkFolders(Folders);
    const struct {
        const char *file;
        const char *sql;
    } lookups[] = {
        {"costcentre.lup", "select COSTCENTRECODE, COSTCENTREDESCRIPTION from COSTCENTREMASTER"},
        {"taxcodes.lup", "select TAXCODE, CODEDESCRIPTION from TAXCODES"},
        {"creditterms.lup", "select CREDITTERM, TERMDESCRIPTION from CREDITTERMS"},
    };
    db::Database &database = core::companyDatabase();
    for (const auto &l : lookups) {
        db::MemTable table;
        db::runInOwnTransaction(
            database,
            [&](db::Transaction &t) {
                db::Query q(&database, QLatin1String(l.sql), &t);
                q.execute();
                CopyQueryToTable(q, table);
            },
            db::TransactionParams::read());
        writeBatchFile(Folders.pending + QLatin1Char('/') + QLatin1String(l.file), table.saveToBytes());
    }
    tell(QStringLiteral("Export Complete"));
}

} // namespace invoicing
