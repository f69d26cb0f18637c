#pragma once
// The export engines behind the "Data Exporting" wizard: each writes the
// rows of a dataset to one kind of file, a title row of the column titles
// first and then every row, one column per entry of its column list.
//
//   TSMExportToText  comma-separated text in UTF-8 with a byte-order mark;
//                    fields separated by ",", records ended by the record
//                    separator, text values enclosed in the qualifier (a
//                    qualifier inside doubled)
//   TSMExportToXLS   an Excel 97 binary workbook (one sheet, strings in
//                    UTF-16), at most 65,536 rows with the title row
//   TSMExportToXLSX  an Office Open XML workbook
//
// Values are written by the data formats: dates in the date order with
// the date separator, four- or two-digit years and leading zeros or none;
// times with the time separator; date-times as the date, a blank and the
// time; numbers with the decimal symbol; Boolean columns as the true and
// false words. A number is written without thousands separators or a
// currency text, so that it stays a number whoever reads the file back
// (a "1,234" in a comma-separated file would be two fields). In the
// workbooks numbers are number cells and the rest text cells. Binary blobs
// (pictures) have no text form and are written as empty cells.
//
// A text field that would break the file's layout even without a
// qualifier (it holds the field separator, a line break or a double quote)
// is enclosed in double quotes all the same, and so is a number whose
// decimal symbol is the field separator.
//
// The file is written beside its target under a private name and moved
// over the target only once complete: a run that fails (a folder that
// cannot be written, a full disk, too many rows for the form) leaves any
// old file as it was and no half-written one.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QDate;
class QFile;
class QTime;

namespace db {
class DataSet;
}

namespace customscreens {

// Date orders in the engines' numbering.
enum ExportDateOrder { doMDY = 0, doDMY = 1, doYMD = 2, doYDM = 3, doDYM = 4, doMYD = 5 };

struct ExportDataFormats {
    int DateOrder = doDMY;
    bool FourDigitYear = true;
    bool LeadingZerosInDate = true;
    // A null character: none.
    QChar TimeSeparator = QLatin1Char(':');
    QChar DateSeparator = QLatin1Char('/');
    QString LogicalTrue = QStringLiteral("True");
    QString LogicalFalse = QStringLiteral("False");
    // A null character: ".".
    QChar DecimalSeparator = QLatin1Char('.');
    // Kept for the wizard's boxes; numbers are written without them (see
    // above).
    QChar ThousandSeparator = QLatin1Char(',');
    QString CurrencyString = QStringLiteral("$");
};

struct ExportColumn {
    QString FieldName;
    QString Title;
};

class ExportEngine {
public:
    virtual ~ExportEngine() = default;

    // The rows written; read from its first record, every record.
    db::DataSet *DataSet = nullptr;
    QString FileName;
    ExportDataFormats DataFormats;
    // Empty: every field of the dataset, titled by its name.
    QList<ExportColumn> Columns;

    // Writes the file. False with Error saying why; nothing is left at
    // FileName then but what was there before.
    bool Execute(QString *Error);

    // One value as the data formats write it (the text of a cell).
    QString formatDate(const QDate &Date) const;
    QString formatTime(const QTime &Time) const;

protected:
    struct Cell {
        QString text;
        bool number = false;   // a number cell (text holds its digits)
        double value = 0;
        bool isText = false;   // a text column's value
    };
    // The file is written to File (open, at PrivatePath, beside the
    // target) cell by cell, row 0 the title row; finish completes it.
    virtual bool begin(QFile &File, const QString &PrivatePath, int Columns, QString *Error) = 0;
    virtual void writeCell(int Row, int Column, const Cell &Value) = 0;
    virtual bool finish(QString *Error) = 0;
    // Drops what was written when the run ends early.
    virtual void abandon() = 0;
    // The most rows (the title row included) the form holds; 0 for no limit.
    virtual int maxRows() const { return 0; }
    virtual int maxColumns() const { return 0; }

private:
    Cell cellOf(const QVariant &Value, int Type) const;
};

class TSMExportToText : public ExportEngine {
public:
    TSMExportToText();
    ~TSMExportToText() override;
    QString RecordSeparator = QStringLiteral("\r\n");
    // A null character: none.
    QChar TextQualifier = QLatin1Char('"');
    QChar FieldSeparator = QLatin1Char(',');

protected:
    bool begin(QFile &File, const QString &PrivatePath, int Columns, QString *Error) override;
    void writeCell(int Row, int Column, const Cell &Value) override;
    bool finish(QString *Error) override;
    void abandon() override;

private:
    QString field(const Cell &Value) const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TSMExportToXLS : public ExportEngine {
public:
    TSMExportToXLS();
    ~TSMExportToXLS() override;

protected:
    bool begin(QFile &File, const QString &PrivatePath, int Columns, QString *Error) override;
    void writeCell(int Row, int Column, const Cell &Value) override;
    bool finish(QString *Error) override;
    void abandon() override;
    int maxRows() const override { return 65536; }
    int maxColumns() const override { return 256; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TSMExportToXLSX : public ExportEngine {
public:
    TSMExportToXLSX();
    ~TSMExportToXLSX() override;

protected:
    bool begin(QFile &File, const QString &PrivatePath, int Columns, QString *Error) override;
    void writeCell(int Row, int Column, const Cell &Value) override;
    bool finish(QString *Error) override;
    void abandon() override;
    int maxRows() const override;
    int maxColumns() const override { return 16384; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace customscreens
