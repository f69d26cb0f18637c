#pragma once
// The files the accounting link exchanges with the outside package, and the
// runs that write and read them. Every file is a db::MemTable file. A batch
// file is one record of twenty long-binary fields: one per financial table
// (a table stream, or nothing) and CREDITTERMS. A table stream is a nested
// MemTable stream, or, for "Reckon Accounts Hosted", a tagged CBOR document
// of the same fields and rows; DecodeTableStream tells them apart by their
// first bytes. The byte layouts are in docs/accounting-link-files.md.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class MemTable;
class Query;
class Transaction;
}

namespace invoicing {

inline const QString kReckonAccountsHosted = QStringLiteral("Reckon Accounts Hosted");
inline const QString kOtherAccountingSolution = QStringLiteral("Other Accounting Solution");

// The columns never sent.
const QStringList &ExcludedFinancialColumns();

// --- table streams
QByteArray EncodeTableStream(const db::MemTable &Table, bool Cbor);
// Fills Table (closed first) with the stream's fields and rows; an empty
// stream gives a table without fields or rows. Throws db::UsageError on a
// stream that is neither encoding.
void DecodeTableStream(const QByteArray &Bytes, db::MemTable &Table);
bool IsCborTableStream(const QByteArray &Bytes);
// The rows of an executed select as an open memory table of its columns.
void CopyQueryToTable(db::Query &Query, db::MemTable &Table);

// --- folders and names
struct AccLinkFolders {
    QString base, pending, processed, pendingHistory, processedHistory;
    // Result files the import could not read, with "Failed.txt" listing
    // each one's name, the reason and the time.
    QString failed;
};
// The program folder + "AccLink_" + the company ID (reduced to safe
// characters), unless the machine setting AccLinkFolder names another
// parent.
AccLinkFolders AccountingLinkFolders();
// Letters, digits, "-", "_" and "." only, every other character a "_", and
// no leading "." (so neither ".." nor a hidden name).
QString SafeFileNamePart(const QString &Text);
// The largest result file the import reads: the machine setting
// AccLinkMaxFileMB, 64 MB when it is not set or not a positive number.
qint64 AccountingLinkFileLimit();
// Creates whatever is missing, readable by owner and group only; throws
// db::UsageError naming the folder that could not be made.
void EnsureAccountingLinkFolders(const AccLinkFolders &Folders);
// The whole number between the first "_" and ".dat"; -1 when there is none.
int BatchNoFromFileName(const QString &FileName);
// COMPANYACCOUNTINGID + "_" + the number + ".dat". An accounting ID that is
// blank or holds anything but safe characters (SafeFileNamePart) names no
// file: db::UsageError naming the ID.
QString BatchFileName(int BatchNo);

// What one import did: every "*.dat" entry of Processed taken up is read;
// each is posted (its answers applied) or refused.
struct AccLinkImportSummary {
    int Read = 0;
    int Posted = 0;
    int Refused = 0;
    // "3 read, 2 posted, 1 refused"
    QString text() const;
};

// --- the runs (the screen and the unattended run share them)
class AccountingLinkRun {
public:
    explicit AccountingLinkRun(bool Unattended);
    bool Unattended = false;
    // "Reckon Accounts Hosted": table streams in CBOR.
    bool ClientDataSet = false;
    AccLinkFolders Folders;
    // The numbers of the batches the last import found failed.
    QStringList FailedBatches;
    // The counts of the last import.
    AccLinkImportSummary LastImport;
    // What the run tells the user (not when unattended): information boxes
    // unless a caller (a test) listens itself.
    std::function<void(const QString &)> Inform;

    // The next batch of "Ready to Send" rows, numbered and written to
    // Pending; true when a file was written.
    bool ExportFinancialBatch();
    // Every result file in Processed applied and moved to its history;
    // true when a batch failed.
    bool ImportProcessedBatches();
    // The file of an old batch written again; false when refused.
    bool ReprocessBatch(int BatchNo);
    // costcentre.lup, taxcodes.lup and creditterms.lup in Pending.
    void ExportLookupFiles();

private:
    void tell(const QString &Message) const;
    QByteArray batchRecord(int BatchNo, bool SentOnly, int &Counted, db::Transaction *Transaction = nullptr) const;
    void writeBatchFile(const QString &Path, const QByteArray &Bytes) const;
    QString batchFilePath(int BatchNo) const;
    // False with the reason when the file cannot be read or parsed; it is
    // then moved to the Failed folder and the batch stays as it was.
    bool importFile(const QString &FileName, bool &Answered, QString &Reason);
    void refuseFile(const QString &FileName, const QString &Reason) const;
};

} // namespace invoicing
