/*
 * Exchanges financial transactions with an accounting package through files in a Pending and a
 * Processed folder. An export marks the ready rows with a new batch number in one transaction,
 * packs each table's rows as a byte stream into one field of a single record, and writes that
 * record to a file after the commit. An import finds the batch number in the file's name, parses
 * the whole file, and only then stores the answers and moves the file to history as one unit. The
 * folders must exist before a batch path is built, because the path check resolves Pending on
 * disk.
 */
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
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invoicing {

namespace {

const QString kBatchStatusField = QStringLiteral("BATCHSTATUS");
const QString kCreditTermsField = QStringLiteral("CREDITTERMS");
// What the package's message may hold in TRANSACTIONMESSAGE.
constexpr int kMessageLength = 300;

// A batch or result file's record: twenty (or twenty) long-binary fields.
void addRecordFields(db::MemTable &record, bool Result)
{
    // Each financial table gets a blob field under its own name, which is how batchRecord finds
    // the field to fill.
    for (const QString &table : FinancialTableNames())
        record.addField(table, db::FieldType::BlobBinary);
    if (Result)
        record.addField(kBatchStatusField, db::FieldType::VarChar, 20);
    else
        record.addField(kCreditTermsField, db::FieldType::BlobBinary);
}

// Runs the select and returns its rows as one encoded stream. With a transaction given it reads
// there, and so sees that transaction's uncommitted changes; otherwise it opens a read transaction
// of its own.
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
        // A caller that passes rows gets empty bytes for an empty result and can leave its field
        // unset. Without rows the stream is encoded even when it holds no records, so the reader
        // still gets the columns.
        if (table.recordCount() > 0 || !rows)
            bytes = EncodeTableStream(table, Cbor);
    };
    if (transaction)
        read(*transaction);
    else
        db::runInOwnTransaction(database, read, db::TransactionParams::read());
    return bytes;
}

// An unattended run writes to the log, because AccountingLinkRun::tell stays silent then and the
// text would be lost.
void say(bool Unattended, const std::function<void(const QString &)> &tell, const QString &text)
{
    if (Unattended)
        qWarning().noquote() << QStringLiteral("Tarvane accounting link:") << text;
    else
        tell(text);
}

// The bytes of a result file, or false with why not. Only a plain file is
// read (a link to one inside the link folder too): a named pipe would hold
// the import for ever and a device would never end, so neither is opened
// for reading; the file is opened without waiting and checked again on the
// open handle, so nothing swapped in between is read; and never more than
// the limit is read.
bool readResultFile(const QString &path, const QString &linkFolder, qint64 limit, QByteArray &bytes, QString &why)
{
    const QByteArray native = QFile::encodeName(path);
    // lstat describes the entry itself and does not follow a link, so a link can be told from a
    // plain file before anything is opened.
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0) {
        why = QStringLiteral("it could not be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    auto kind = [](mode_t mode) -> QString {
        if (S_ISFIFO(mode))
            return QStringLiteral("it is a named pipe, not a file");
        if (S_ISCHR(mode) || S_ISBLK(mode))
            return QStringLiteral("it is a device, not a file");
        if (S_ISSOCK(mode))
            return QStringLiteral("it is a socket, not a file");
        if (!S_ISREG(mode))
            return QStringLiteral("it is not a plain file");
        return QString();
    };
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (S_ISLNK(entry.st_mode)) {
        // Both paths are resolved through every link before they are compared. A link whose target
        // does not exist resolves to an empty path and is refused as well. The added slash keeps a
        // neighbour such as "AccLink_AB" from passing as a part of "AccLink_A".
        const QString target = QFileInfo(path).canonicalFilePath();
        const QString folder = QDir(linkFolder).canonicalPath();
        if (target.isEmpty() || folder.isEmpty() || !target.startsWith(folder + QLatin1Char('/'))) {
            why = QStringLiteral("it is a link to %1, outside the accounting link folder")
                      .arg(target.isEmpty() ? QFile::decodeName(QFile::symLinkTarget(path).toUtf8()) : target);
            return false;
        }
    } else {
        why = kind(entry.st_mode);
        if (!why.isEmpty())
            return false;
        // If the entry is replaced by a link after the lstat, open now fails instead of following
        // it. A link accepted above must be followed, so it goes without this flag.
        flags |= O_NOFOLLOW;
    }
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        why = QStringLiteral("it could not be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat opened {};
    bool ok = ::fstat(fd, &opened) == 0;
    if (!ok)
        why = QStringLiteral("it could not be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (!(why = kind(opened.st_mode)).isEmpty())
        ok = false;
    else if (opened.st_size > limit) {
        // The size is refused before any memory is taken for it. A limit of 67108864 bytes is
        // shown as 64 MB.
        why = QStringLiteral("it holds %1 bytes, more than the limit of %2 MB")
                  .arg(qint64(opened.st_size))
                  .arg(limit / (1024 * 1024));
        ok = false;
    }
    if (ok) {
        // The buffer has the size seen on the open handle, and the loop stops there, so bytes
        // added to the file meanwhile are not read.
        bytes.resize(qsizetype(opened.st_size));
        qint64 done = 0;
        while (ok && done < opened.st_size) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(opened.st_size - done));
            // A read interrupted by a signal has transferred nothing and is simply repeated.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = QStringLiteral("it could not be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                ok = false;
            } else if (n == 0) {
                // The file ended earlier than its size said. The unread tail of the buffer is cut
                // off, and it is left to parseResult to judge what remains.
                bytes.truncate(qsizetype(done));
                break;
            } else {
                done += n;
            }
        }
    }
    ::close(fd);
    return ok;
}

// A result file taken apart before anything is written: its batch status
// and, per financial table it answers, the rows of its stream.
struct ParsedResult {
    QString batchStatus;
    QList<QPair<QString, std::shared_ptr<db::MemTable>>> tables;
};

// Decodes the whole file in memory before importFile opens its transaction, so a file that cannot
// be read changes nothing in the database. A UsageError becomes a reason for refusing this one
// file; other exceptions pass through and end the import.
bool parseResult(const QByteArray &bytes, ParsedResult &parsed, QString &why)
{
    db::MemTable result;
    result.setObjectName(QStringLiteral("tblFinancialImport_"));
    try {
        result.loadFromBytes(bytes);
        result.open();
        if (result.isEmpty() || !result.findField(kBatchStatusField)) {
            why = QStringLiteral("it holds no batch status");
            return false;
        }
        // Only the first record is looked at; its fields carry the status and the table streams.
        result.first();
        parsed.batchStatus = result.fieldByName(kBatchStatusField).asString();
        // The comparison is exact. A status in another case or with added spaces refuses the file,
        // since importFile treats whatever is not the failed status as a success.
        if (parsed.batchStatus != kBatchFailed && parsed.batchStatus != kBatchSucceeded) {
            why = QStringLiteral("its batch status \"%1\" is neither \"%2\" nor \"%3\"")
                      .arg(parsed.batchStatus, kBatchFailed, kBatchSucceeded);
            return false;
        }
        for (int i = 0; i < result.fieldCount(); ++i) {
            // Names are compared in upper case, and fields that are not financial tables, the
            // batch status among them, are passed over. The accepted name later goes to the
            // functions that update that table, so this test also limits which tables a file can
            // reach.
            const QString table = result.field(i).def().name.toUpper();
            if (!IsFinancialTableName(table))
                continue;
            auto rows = std::make_shared<db::MemTable>();
            rows->setObjectName(table);
            DecodeTableStream(result.field(i).value().toByteArray(), *rows);
            parsed.tables.append({table, rows});
        }
    } catch (const db::UsageError &e) {
        why = QStringLiteral("it could not be read as a result file: %1").arg(e.message());
        return false;
    }
    return true;
}

// The ID the batch files of this company are named by, as it stands: a
// name changed on the way would no longer be the company's, and one with a
// path in it would write outside the link folder.
QString accountingIdForFiles()
{
    const QString id = core::GetSystemMasterValue(QStringLiteral("COMPANYACCOUNTINGID"), true);
    // SafeFileNamePart serves as a test here: an ID it would alter is refused. "AB/1" would become
    // "AB_1", so it throws, while "AB-1" comes back unchanged and is used.
    if (SafeFileNamePart(id) != id)
        throw db::UsageError(
            QStringLiteral("The company accounting ID \"%1\" cannot name a batch file: only letters, digits, \"-\", "
                           "\"_\" and \".\" may be used, and not a leading \".\". No batch file was written.")
                .arg(id));
    return id;
}

} // namespace

// Replaces each character outside the plain ASCII letters, digits, "-", "_" and "." by "_", then
// drops leading dots. "../x" first becomes ".._x" and ends as "_x". Accented letters are replaced
// too, because the ranges are compared by code and not by letter class.
QString SafeFileNamePart(const QString &Text)
{
    QString safe;
    safe.reserve(Text.size());
    for (const QChar c : Text) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.');
        safe += allowed ? c : QLatin1Char('_');
    }
    // Done after the replacement, so the result can be neither "." nor ".." nor a hidden name.
    // Text made only of dots ends up empty.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe;
}

qint64 AccountingLinkFileLimit()
{
    bool ok = false;
    const qint64 mb = settings::readString(settings::Hive::LocalMachine,
                                           settings::productKey() + QStringLiteral("\\AccLinkMaxFileMB"))
                          .trimmed()
                          .toLongLong(&ok);
    // A setting that is missing, not a number, zero or negative gives 64 MB, which is 67108864
    // bytes.
    return (ok && mb > 0 ? mb : 64) * 1024 * 1024;
}

QString AccLinkImportSummary::text() const
{
    return QStringLiteral("%1 read, %2 posted, %3 refused").arg(Read).arg(Posted).arg(Refused);
}

// batchRecord joins these names with commas and passes them to the select builder as the columns
// to leave out of a batch file.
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

// The query must already be executed. The table's old columns are dropped and rebuilt from the
// query's, so one table can be reused for different selects.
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
        // Blob values are resolved while the query is still open, so the table holds the contents
        // and can outlive the query and its transaction.
        for (int i = 0; i < columns.size(); ++i)
            Table.field(i).setValue(db::resolveBlob(Query.value(i)));
        Table.post();
    }
}

// Works out the paths and creates nothing. Without a configured folder the program's own path is
// the parent. With "/srv/link" and the company "A 1" the base is "/srv/link/AccLink_A_1", and
// Pending and Processed lie below it, each with its own History.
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
    f.base = parent + QStringLiteral("AccLink_") + SafeFileNamePart(core::run().CompanyID);
    f.pending = f.base + QStringLiteral("/Pending");
    f.processed = f.base + QStringLiteral("/Processed");
    f.pendingHistory = f.pending + QStringLiteral("/History");
    f.processedHistory = f.processed + QStringLiteral("/History");
    f.failed = f.base + QStringLiteral("/Failed");
    return f;
}

void EnsureAccountingLinkFolders(const AccLinkFolders &Folders)
{
    const QFileDevice::Permissions ownerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    // The base comes first on purpose: mkpath also creates missing parents, so starting with
    // Pending would create the base unnoticed, and the check below would then skip its
    // permissions. The failed folder is not in this list; refuseFile makes it when it is first
    // needed.
    for (const QString &folder :
         {Folders.base, Folders.pending, Folders.processed, Folders.pendingHistory, Folders.processedHistory}) {
        // A folder that already exists keeps the permissions it has.
        if (QFileInfo(folder).isDir())
            continue;
        if (!QDir().mkpath(folder))
            throw db::UsageError(QStringLiteral("The folder %1 could not be created").arg(folder));
        // The owner has full access, the group may read and enter, and others get nothing.
        QFile::setPermissions(folder, ownerAndGroup);
    }
}

// Gives -1 for a name that is not text, an underscore, digits and ".dat". importFile relies on
// that to tell a foreign file from an answer.
int BatchNoFromFileName(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const int underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0 || !name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
        return -1;
    // The length leaves out the part up to the underscore and the four characters of ".dat". In
    // "ACME_12.dat" the underscore is at 4 and the size is 11, so two characters from position 5
    // are taken: "12".
    const QString number = name.mid(underscore + 1, name.size() - underscore - 1 - 4);
    // Nine digits give at most 999999999, which fits an int, so toInt cannot overflow.
    if (number.isEmpty() || number.size() > 9)
        return -1;
    // Checked digit by digit, so a sign or a space inside the number is refused as well.
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return number.toInt();
}

// Throws when the company's accounting ID cannot be used unchanged in a file name.
QString BatchFileName(int BatchNo)
{
    return accountingIdForFiles() + QLatin1Char('_') + QString::number(BatchNo) + QStringLiteral(".dat");
}

// The folders are worked out once here; a setting changed later does not reach an object that
// already exists.
AccountingLinkRun::AccountingLinkRun(bool Unattended) : Unattended(Unattended), Folders(AccountingLinkFolders()) {}

QString AccountingLinkRun::batchFilePath(int BatchNo) const
{
    const QString path = QDir(Folders.pending).absoluteFilePath(BatchFileName(BatchNo));
    // Whatever the name holds, the file lies in Pending itself.
    const QString pending = QDir(Folders.pending).canonicalPath();
    // canonicalPath is empty for a folder that does not exist, so EnsureAccountingLinkFolders has
    // to run before this, or even a good name is refused.
    if (pending.isEmpty() || QFileInfo(path).absoluteDir().canonicalPath() != pending)
        throw db::UsageError(QStringLiteral("The batch file %1 would lie outside the accounting link folder %2; "
                                            "nothing was written")
                                 .arg(path, Folders.pending));
    return path;
}

// Shows nothing in an unattended run, where nobody could close a dialog. Text that must not be
// lost there goes through say.
void AccountingLinkRun::tell(const QString &Message) const
{
    if (Unattended)
        return;
    if (Inform)
        Inform(Message);
    else
        core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
}

// Builds the one record of a batch file and returns it as bytes. Counted receives the number of
// tables that had rows, not the number of rows: five rows in one table and two in another give 2.
// Pass the transaction that marked the rows if it is not yet committed, since others cannot see
// the marks.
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
        // A new export takes just the rows marked as sent; ReprocessBatch passes false and gets
        // every row with the batch number, whatever status it has by now.
        if (SentOnly) {
            sql += QStringLiteral(" and TRANSACTIONSTATUS=:TS");
            params.insert(QStringLiteral("TS"), kTransactionSent);
        }
        int rows = 0;
        const QByteArray stream =
            streamOfSelect(sql + QStringLiteral(" order by SYSUNIQUEID"), params, ClientDataSet, &rows, Transaction);
        // A table without rows leaves its field unset, so the reader can tell it from one that has
        // data.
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
    // The tests run in order, and commit does the rename. If opening or writing fails, commit is
    // not reached, the temporary file is discarded and an existing file at the path stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
        throw db::UsageError(QStringLiteral("The batch file %1 could not be written: %2").arg(Path, file.errorString()));
}

// Returns true only when a batch file was written. The system dates are set last, so a run that
// ends early or throws leaves them alone.
bool AccountingLinkRun::ExportFinancialBatch()
{
    db::Database &database = core::companyDatabase();
    bool anyReady = false;
    // A quick look outside the transaction, stopping at the first table with a ready row. When
    // there is nothing to send, no batch number is used up.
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
    // Refused before a batch is numbered: nothing is marked for a file that
    // cannot be written.
    accountingIdForFiles();
    // The batch row and the marks commit together, or neither does.
    int batchNo = 0;
    int marked = 0;
    int counted = 0;
    QByteArray bytes;
    db::Transaction t(&database);
    t.start();
    try {
        // Numbers already present in FINANCIALBATCHFILES are skipped: if the generator gives 42
        // and that row exists, the loop goes on to 43. A generator is not undone by a rollback, so
        // gaps in the numbering are normal.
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
        // The first look ran outside this transaction, so another run may have taken the rows
        // since. The rollback then also removes the new batch row.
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
    // The folders must be there before batchFilePath checks its path against Pending.
    EnsureAccountingLinkFolders(Folders);
    writeBatchFile(batchFilePath(batchNo), bytes);
    tell(QStringLiteral("Batch Files were created"));
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    core::SetSystemMasterDate(QStringLiteral("GLPOSTINGLASTTIME"), QDateTime::currentDateTime());
    return true;
}

// There are three outcomes. False with Answered false means the name belongs to no batch of this
// company, and the file is left untouched. False with Answered true means the contents were
// refused, with Reason set. True means the answers are committed and the file is in history. A
// database or move error is thrown instead, after a rollback.
bool AccountingLinkRun::importFile(const QString &FileName, bool &Answered, QString &Reason)
{
    const int batchNo = BatchNoFromFileName(FileName);
    db::Database &database = core::companyDatabase();
    Answered = batchNo >= 0
        && db::selectValue(database, QStringLiteral("select 1 from FINANCIALBATCHFILES where BATCHFILENO=:BN"),
                           {{QStringLiteral("BN"), batchNo}}, nullptr)
               .isValid();
    if (!Answered)
        return false;
    const QString path = Folders.processed + QLatin1Char('/') + FileName;
    QByteArray bytes;
    ParsedResult parsed;
    if (!readResultFile(path, Folders.base, AccountingLinkFileLimit(), bytes, Reason)
        || !parseResult(bytes, parsed, Reason))
        return false;
    bytes.clear();
    const bool failed = parsed.batchStatus == kBatchFailed;
    const QString target = Folders.processedHistory + QLatin1Char('/') + FileName;

    // One file, one unit of work: its answers and its move to history.
    db::Transaction t(&database);
    t.start();
    try {
        SetFinancialBatchFileStatus(parsed.batchStatus, batchNo, &t);
        for (const auto &[table, rows] : parsed.tables) {
            // A table's answers are used row by row only if it has both a key and a status column;
            // the message column may be missing, and the text is then empty.
            db::Field *id = rows->findField(QStringLiteral("SYSUNIQUEID"));
            db::Field *status = rows->findField(QStringLiteral("TRANSACTIONSTATUS"));
            db::Field *message = rows->findField(QStringLiteral("TRANSACTIONMESSAGE"));
            // A succeeded batch ends with every row of the table valid and
            // without a message, whatever each answer said: only a failed
            // batch needs the answers row by row.
            if (id && status && failed) {
                TransactionStatusWriter writer(table, false, t);
                for (rows->first(); !rows->eof(); rows->next()) {
                    QString word = status->asString();
                    QString text = message ? message->asString() : QString();
                    // Only the two answers are taken; anything else marks the
                    // row for a person to look at.
                    if (word != kTransactionValid && word != kTransactionInvalid) {
                        // The unknown word is kept in the message, where a person can see it, and
                        // the row is stored as invalid.
                        text = QStringLiteral("Unrecognised status: ") + word;
                        word = kTransactionInvalid;
                    }
                    // The message is cut to 300 characters to fit its column. The batch number
                    // goes along with the row's key.
                    writer.write(word, text.left(kMessageLength), id->asInt64(), batchNo);
                }
            }
            MarkTransactionsValid(table, !failed, batchNo, &t);
        }
        if (QFile::exists(target) && !QFile::remove(target))
            throw db::UsageError(QStringLiteral("The file %1 could not be replaced").arg(target));
        // The move comes before the commit, so a file that cannot be moved rolls its answers back
        // and is not left in Processed with its answers already stored.
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
            throw db::UsageError(QStringLiteral("The file %1 could not be moved to %2").arg(path, target));
        // If the commit fails, the file goes back to Processed, so the next import finds it again
        // together with the unchanged database.
        try {
            t.commit();
        } catch (...) {
            ::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
            throw;
        }
    } catch (...) {
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    // Noted only after the commit, so the list names just those failed batches whose answers were
    // really stored.
    if (failed)
        FailedBatches << QString::number(batchNo);
    return true;
}

// For files that belong to a batch of this company but could not be read or parsed. Files that
// answer no known batch do not come here and stay in Processed.
void AccountingLinkRun::refuseFile(const QString &FileName, const QString &Reason) const
{
    // Out of the way of the next import, kept for a person, and listed with
    // why. The entry itself is moved (a link stays a link, a pipe a pipe):
    // nothing of it is read or copied.
    EnsureAccountingLinkFolders(Folders);
    if (!QFileInfo(Folders.failed).isDir()) {
        QDir().mkpath(Folders.failed);
        QFile::setPermissions(Folders.failed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    }
    const QByteArray from = QFile::encodeName(Folders.processed + QLatin1Char('/') + FileName);
    const QByteArray to = QFile::encodeName(Folders.failed + QLatin1Char('/') + FileName);
    // A failed move is only logged, and the import goes on with the next file. The line in
    // Failed.txt is written either way. A file of the same name already in the failed folder is
    // replaced by the rename.
    if (::rename(from.constData(), to.constData()) != 0)
        qWarning().noquote() << QStringLiteral("Tarvane accounting link: the file %1 could not be moved to %2: %3")
                                    .arg(QFile::decodeName(from), Folders.failed,
                                         QString::fromLocal8Bit(std::strerror(errno)));
    QFile list(Folders.failed + QStringLiteral("/Failed.txt"));
    if (list.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        list.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\t') + FileName
                    + QLatin1Char('\t') + Reason + QLatin1Char('\n'))
                       .toUtf8());
}

// Returns true when the package reported at least one batch as failed, not when the import went
// well. Refused files do not affect the result; they show in LastImport and in the reports.
bool AccountingLinkRun::ImportProcessedBatches()
{
    EnsureAccountingLinkFolders(Folders);
    // Every entry named "*.dat", whatever it is: what is not a plain file is
    // refused by name rather than passed over unseen.
    const QStringList files = QDir(Folders.processed)
                                  .entryList({QStringLiteral("*.dat")},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (files.isEmpty())
        tell(QStringLiteral("There are No New Received Batch Files to process"));
    // Both results describe the latest run only, so they are emptied before the first file.
    FailedBatches.clear();
    LastImport = {};
    QStringList notOurs;
    QStringList failedFiles;
    const auto report = [this](const QString &text) { say(Unattended, [this](const QString &m) { tell(m); }, text); };
    for (const QString &file : files) {
        ++LastImport.Read;
        bool answered = false;
        QString reason;
        if (importFile(file, answered, reason)) {
            // A batch the package marked as failed counts as posted too, since its answers were
            // stored. One posted file, one foreign and one unreadable give "3 read, 1 posted, 2
            // refused".
            ++LastImport.Posted;
            continue;
        }
        ++LastImport.Refused;
        // Foreign files are counted as refused but kept in a separate list, because they are not
        // moved and have no reason text.
        if (!answered) {
            notOurs << file;
            continue;
        }
        refuseFile(file, reason);
        failedFiles << QStringLiteral("The file %1 was not imported: %2. It was moved to %3.")
                           .arg(file, reason, Folders.failed);
    }
    // The dates are set even when no file was found, so they tell when an import last ran through,
    // not when one last had data.
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    core::SetSystemMasterDate(QStringLiteral("GLPOSTINGLASTTIME"), QDateTime::currentDateTime());
    // Messages are held back until all files are done, so a dialog does not stop the import
    // halfway.
    for (const QString &file : notOurs)
        report(QStringLiteral("The file %1 does not answer a batch of this company and was not imported").arg(file));
    for (const QString &text : failedFiles)
        report(text);
    if (LastImport.Read > 0)
        report(QStringLiteral("Received batch files: ") + LastImport.text());
    return !FailedBatches.isEmpty();
}

// Writes the file of an existing batch again from the rows that carry its number. No status is
// changed and no new number is drawn. Without a shared transaction each table is read in its own.
bool AccountingLinkRun::ReprocessBatch(int BatchNo)
{
    EnsureAccountingLinkFolders(Folders);
    const QString path = batchFilePath(BatchNo);
    // A file still in Pending has not been picked up yet, so it is left as it is and nothing is
    // written.
    if (QFile::exists(path)) {
        tell(QStringLiteral("An un-processed file for the chosen batch number already exists"));
        return false;
    }
    int counted = 0;
    const QByteArray bytes = batchRecord(BatchNo, false, counted);
    writeBatchFile(path, bytes);
    tell(QStringLiteral("Process Complete"));
    core::SetSystemMasterDate(QStringLiteral("ACCOUNTINGLINKLASTDATE"), QDateTime(QDate::currentDate(), QTime()));
    return true;
}

// Writes the three lookup lists to Pending, replacing earlier copies. Each is a plain table saved
// directly, not a record of streams like a batch file. Each list is read in its own transaction,
// so the three need not show the same moment.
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
