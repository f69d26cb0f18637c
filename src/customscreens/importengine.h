#pragma once
// The data import: rows of a delimited text file or of a workbook's first
// sheet written into a table or a dataset, in one of six modes, with the
// file's values read by its own data formats. A run is whole or nothing:
// every write of the run goes through one unit of work, so a row that
// fails, or a Cancel, leaves the target as it was (a memory table gets
// its rows back). Plain classes, used by the import wizard and testable
// without a window.
//
// Rows are numbered from 1 as the file holds them (a text file's records,
// a sheet's rows); rows before the first data row and empty rows are left
// out. A mapping line "DEST=Field3" takes a text file's third field, and
// "DEST=C" a workbook's column C. The generated key SYSUNIQUEID and the
// audit columns are never written from a file; SYSUNIQUEID may still be a
// key field that finds the rows to update or delete.

#include "customscreens/dateorder.h"
#include "platform/db/dataset.h"
#include "platform/report/delimitedtext.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace db {
class DataSet;
class Database;
class Transaction;
class UnitOfWork;
} // namespace db

namespace customscreens {

enum ImportMode { imAppend = 0, imUpdate = 1, imAppendUpdate = 2, imDelete = 3, imCopy = 4, imAppendNew = 5 };

// Modes 1, 2, 3 and 5 find rows by their key fields.
bool ImportModeNeedsKeys(int Mode);
// "Append", "Update", "Append / Update", "Delete", "Copy", "Append New".
QString ImportModeName(int Mode);

struct ImportDataFormats {
    // Date orders 0..5; doCustom takes the custom date format.
    int dateOrder = doDMY;
    // d, dd, m, mm, yy, yyyy and the date separator: "yyyy-mm-dd".
    QString customDateFormat;
    bool fourDigitYear = true;
    bool leadingZeros = true;
    // Only the first character of each counts; an empty thousands
    // separator means none, an empty decimal separator ".".
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    QString trueWord = QStringLiteral("True");
    QString falseWord = QStringLiteral("False");
    QString decimalSeparator = QStringLiteral(".");
    QString thousandsSeparator = QStringLiteral(",");
    QString currencyText = QStringLiteral("$");
};

// A file value for a field of that type, read by the formats: the value to
// store (a null QVariant for an empty text), or false with Why the end of
// the message ("is not a number").
bool ConvertImportValue(const QVariant &Value, const db::FieldDef &Field, const ImportDataFormats &Formats,
                        QVariant &Out, QString &Why);

// "A" .. "Z", "AA", "AB" … for columns 0, 1 …
QString ColumnLetters(int Column);
// The column a mapping's source names (0-based): "Field3" → 2 for a text
// file, "C" → 2 for a workbook; -1 when it names none.
int SourceColumn(const QString &Source, bool Workbook);

// A workbook file whose extension names an Office Open XML workbook
// (".xlsx", ".xlsm" and their kin, in any case); any other is read as a
// binary workbook.
bool IsOoxmlWorkbookName(const QString &Path);

// Why a file or a settings file cannot be used; text() is the message.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString &Text) : std::runtime_error(Text.toStdString()), m_text(Text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The cells of a workbook's first sheet as values: texts as QString,
// numbers as double, dates as QDateTime, booleans as bool. Rows from 0.
struct WorkbookRows {
    QVector<QVector<QVariant>> rows;
    int columnCount = 0;
};
// Reads the first sheet, up to MaxRows rows (0: all). An Office Open XML
// package is checked before it is unpacked: parts that would unpack
// beyond 1 GB or 100 times their packed size, or XML holding a DOCTYPE,
// give "The workbook is too large or damaged"; a workbook the reader
// cannot open gives "The workbook could not be read: " and the reader's
// text. Throws ImportError.
WorkbookRows ReadWorkbookRows(const QString &Path, int MaxRows = 0);

struct ImportSettings {
    bool workbook = false;
    int mode = imAppend;
    QString sourceFileName;
    int firstRow = 1;
    // 0: the file has no row of names.
    int fieldNamesRow = 0;
    report::RecordSeparator recordSeparator = report::RecordSeparator::CRLF;
    // Null: none.
    QChar textQualifier = QLatin1Char('"');
    ImportDataFormats formats;
    // Names separated by ";".
    QString keyFields;
    // "DEST=Field1" or "DEST=A", one a mapped column.
    QStringList mappings;
};

// The rows of the file one by one, each value as the file holds it.
class ImportSource {
public:
    virtual ~ImportSource() = default;
    // The next row at or after the first data row that is not empty; its
    // number from 1. False at the end. Throws ImportError.
    virtual bool next(int &Row, QVector<QVariant> &Values) = 0;
};
// Throws ImportError when the file cannot be read.
std::unique_ptr<ImportSource> OpenImportSource(const ImportSettings &Settings);

// Where the rows go.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    // The target's name in messages: the table's, or the dataset's.
    virtual QString name() const = 0;
    // Every field of the target, in order.
    virtual QVector<db::FieldDef> fields() const = 0;
    virtual void begin() = 0;
    virtual void deleteAll() = 0;
    // Finds the first row whose key fields equal the values.
    virtual bool find(const QStringList &Keys, const QVariantList &Values) = 0;
    // A new row with the values given (fields not named stay unset).
    virtual void add(const QVector<QPair<QString, QVariant>> &Values) = 0;
    // The row found, given the values (a null clears).
    virtual void update(const QVector<QPair<QString, QVariant>> &Values) = 0;
    virtual void remove() = 0;
    virtual void commit() = 0;
    // Everything since begin() undone.
    virtual void rollback() = 0;
};

// A table of the company database, written by statements in one unit of
// work on Transaction.
std::unique_ptr<ImportTarget> MakeTableTarget(db::Database &Database, db::Transaction *Transaction,
                                              const QString &Table);
// A dataset (a memory table, a screen's lines): its own posts, so its
// new-record and before-post handling apply; an SQL dataset's posts join a
// unit of work on its update transaction.
std::unique_ptr<ImportTarget> MakeDataSetTarget(db::DataSet *DataSet);

// The fields a file may write: every field but RECID, SYSUNIQUEID and the
// audit columns.
bool IsImportableField(const QString &Name);
// A field that may find rows: the importable ones and SYSUNIQUEID.
bool IsImportKeyField(const QString &Name);

struct ImportStatistics {
    int read = 0;
    int skipped = 0;
    int updated = 0;
    int deleted = 0;
    int added = 0;
    int failed = 0;
};

enum class ImportOutcome { Imported, Failed, Cancelled };

// What a run tells as it goes.
struct ImportObserver {
    // The counts so far; false cancels the run. Called at the start, after
    // the first row, after the first row written 50 ms or more after the
    // last call, once every row is written (before the commit) and at the
    // end.
    std::function<bool(const ImportStatistics &)> progress;
    // A row failed (or the file or the settings were refused): the message.
    std::function<void(const QString &)> error;
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Imported;
    ImportStatistics statistics;
    // The result line of the statistics window.
    QString resultText;
};

// Runs the import. Nothing stays written unless every row went in.
ImportResult RunImport(const ImportSettings &Settings, ImportTarget &Target, const ImportObserver &Observer = {});

// The error lines of the wizard's error view: a header and an empty line
// before the first, then "#n: message".
class ImportErrorLines {
public:
    void add(const QString &Message);
    int count() const { return m_count; }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    int m_count = 0;
};

// --- saved settings (".smi"): INI text in UTF-16 with a byte-order mark.

struct ImportSpecification {
    ImportSettings settings;
    // The table chosen on the table page (section "Extended").
    QString tableName;
    QString specName = QStringLiteral("Import Spec");
};

// Throws ImportError when the file cannot be written.
void SaveImportSpecification(const QString &Path, const ImportSpecification &Spec);
// Sets "TableName" of section "Extended" in a saved settings file. Throws
// ImportError.
void WriteImportSpecificationTableName(const QString &Path, const QString &TableName);
// Throws ImportError when the file cannot be read.
ImportSpecification LoadImportSpecification(const QString &Path);
// "TableType" of "Common": 0 for "Text" (and when absent), 1 otherwise.
int ImportSpecificationFileType(const QString &Path);

} // namespace customscreens
