/*
 * Runs an export as one fixed sequence that the three engines fill in. Execute resolves the
 * columns, opens a temporary file beside the target and calls begin, then writeCell row by row and
 * left to right, then finish; a run that stops between begin and finish gets abandon instead.
 * cellOf turns each database value into a Cell carrying both text and, for numbers, a double, so
 * the text engine takes the one and the workbooks the other. Each engine keeps its state in its
 * Impl from begin until finish or abandon, and writeCell cannot report an error, so failures
 * surface in finish.
 */
#include "customscreens/exportengine.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/report/biff8writer.h"
#include "platform/report/workbook.h"
#include "platform/ui/tablewriters.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace customscreens {

namespace {

// Returns false in every case, so that a caller can set the message and leave in one statement. A
// null error is accepted and the message is then dropped.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString cannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), why);
}

bool isTextType(db::FieldType type)
{
    return type == db::FieldType::Char || type == db::FieldType::VarChar || type == db::FieldType::BlobText;
}

// The shortest text of a number with its own decimals, "." as the point.
QString plainNumber(const QVariant &value, db::FieldType type)
{
    // canConvert() alone would also accept types that merely convert to a decimal; the exact type
    // test lets through only a stored decimal, whose digits are then written without a detour
    // through double.
    if (value.canConvert<db::Decimal>() && value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toString();
    if (type == db::FieldType::Float || type == db::FieldType::Double || value.metaType().id() == QMetaType::Double
        || value.metaType().id() == QMetaType::Float) {
        const double d = value.toDouble();
        // A double outside the range of Decimal throws; it is then written with 17 significant
        // digits, enough to read the same double back, and may carry an exponent.
        try {
            return db::Decimal::fromDouble(d).toString();
        } catch (const db::DecimalOverflow &) {
            return QString::number(d, 'g', 17);
        }
    }
    // What is left is taken as a 64-bit whole number.
    return QString::number(value.toLongLong());
}

} // namespace

// ---- values by the data formats

QString ExportEngine::formatDate(const QDate &Date) const
{
    // An invalid date gives empty text and no error.
    if (!Date.isValid())
        return QString();
    // With the default formats 5 March 2024 becomes 05/03/2024, and without leading zeros
    // 5/3/2024. The short year is the remainder by 100 and keeps two digits whatever
    // LeadingZerosInDate says: 2005 gives 05.
    const ExportDataFormats &f = DataFormats;
    const QString day = f.LeadingZerosInDate ? QStringLiteral("%1").arg(Date.day(), 2, 10, QLatin1Char('0'))
                                             : QString::number(Date.day());
    const QString month = f.LeadingZerosInDate ? QStringLiteral("%1").arg(Date.month(), 2, 10, QLatin1Char('0'))
                                               : QString::number(Date.month());
    const QString year = f.FourDigitYear ? QStringLiteral("%1").arg(Date.year(), 4, 10, QLatin1Char('0'))
                                         : QStringLiteral("%1").arg(Date.year() % 100, 2, 10, QLatin1Char('0'));
    QStringList parts;
    // DateOrder is a plain int, so a number outside the enum is possible; it falls to day, month,
    // year.
    switch (f.DateOrder) {
    case doMDY: parts = {month, day, year}; break;
    case doYMD: parts = {year, month, day}; break;
    case doYDM: parts = {year, day, month}; break;
    case doDYM: parts = {day, year, month}; break;
    case doMYD: parts = {month, year, day}; break;
    case doDMY:
    default: parts = {day, month, year}; break;
    }
    return parts.join(f.DateSeparator.isNull() ? QString() : QString(f.DateSeparator));
}

// Hours, minutes and seconds take two digits each on the 24-hour clock, whatever the date's
// leading zeros: five past nine is 09:05:00. Milliseconds are dropped.
QString ExportEngine::formatTime(const QTime &Time) const
{
    if (!Time.isValid())
        return QString();
    const QString sep = DataFormats.TimeSeparator.isNull() ? QString() : QString(DataFormats.TimeSeparator);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(Time.hour()) + sep + two(Time.minute()) + sep + two(Time.second());
}

// Decides by the field's type, not by what the variant holds, how a value is written. The order
// matters: nulls go first, then the types with a format of their own, then numbers, and the
// remainder is plain text.
ExportEngine::Cell ExportEngine::cellOf(const QVariant &Value, int Type) const
{
    Cell cell;
    const auto type = db::FieldType(Type);
    // The untouched Cell is neither number nor text. In the text file a null therefore stays bare
    // between its separators, while an empty string in a text column comes out as a pair of
    // qualifiers.
    if (db::isNullValue(Value) || type == db::FieldType::BlobBinary)
        return cell;
    switch (type) {
    case db::FieldType::Date:
        cell.text = formatDate(db::variantDateTime(Value).date());
        return cell;
    case db::FieldType::Time:
        // A time may come as a QTime of its own or inside a date-time; only the latter goes
        // through variantDateTime.
        cell.text = formatTime(Value.metaType().id() == QMetaType::QTime ? Value.toTime()
                                                                         : db::variantDateTime(Value).time());
        return cell;
    case db::FieldType::Timestamp: {
        const QDateTime when = db::variantDateTime(Value);
        cell.text = formatDate(when.date()) + QLatin1Char(' ') + formatTime(when.time());
        return cell;
    }
    case db::FieldType::Boolean:
        cell.text = db::variantBool(Value) ? DataFormats.LogicalTrue : DataFormats.LogicalFalse;
        return cell;
    default:
        break;
    }
    // Both forms are filled. The decimal symbol changes the text only, so 1234.5 becomes 1234,5 in
    // a text file while a workbook still receives the double 1234.5.
    if (db::isNumericType(type)) {
        QString digits = plainNumber(Value, type);
        cell.number = true;
        cell.value = db::variantDouble(Value);
        const QChar point = DataFormats.DecimalSeparator.isNull() ? QLatin1Char('.') : DataFormats.DecimalSeparator;
        if (point != QLatin1Char('.'))
            digits.replace(QLatin1Char('.'), point);
        cell.text = digits;
        return cell;
    }
    cell.text = db::variantText(Value);
    // A field of unknown type counts as text and gets the qualifier; dates, times and Booleans
    // have returned above without the mark and are written bare unless their text would break the
    // layout.
    cell.isText = isTextType(type) || type == db::FieldType::Unknown;
    return cell;
}

bool ExportEngine::Execute(QString *Error)
{
    if (!DataSet)
        return fail(Error, QStringLiteral("There is nothing to export"));
    if (FileName.trimmed().isEmpty())
        return fail(Error, QStringLiteral("Please enter the filename to be exported"));
    // A dataset opened here is left open when the export ends.
    if (!DataSet->isActive())
        DataSet->open();

    // The columns and where each is in the dataset.
    QList<ExportColumn> columns = Columns;
    if (columns.isEmpty())
        for (const QString &name : DataSet->fieldNames())
            columns.append({name, name});
    // Both lists run parallel to columns. Looking the fields up once saves a search by name for
    // every cell, and a missing field ends the run before any file is made.
    QList<int> index;
    QList<int> types;
    for (const ExportColumn &c : columns) {
        db::Field *field = DataSet->findField(c.FieldName);
        if (!field)
            return fail(Error, QStringLiteral("The field %1 is not in the data exported").arg(c.FieldName));
        index.append(field->index());
        types.append(int(field->type()));
    }
    // A limit of 0 means none, here and for the rows below.
    if (maxColumns() > 0 && columns.size() > maxColumns())
        return fail(Error, QStringLiteral("The export has %1 columns; this file type holds at most %2")
                               .arg(columns.size())
                               .arg(maxColumns()));

    const QFileInfo target(FileName);
    // The temporary file sits in the target's own folder because rename() works only within one
    // file system. Qt replaces the X's with a unique ending, so out.csv is written under a name
    // like .out.csv.a1B2c3.
    QTemporaryFile file(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!file.open())
        return fail(Error, cannotWrite(FileName, file.errorString()));
    const QString privatePath = file.fileName();
    // A begin that fails is not followed by abandon, as the guard below does not exist yet; an
    // engine has to undo its own half-made start.
    if (!begin(file, privatePath, int(columns.size()), Error))
        return false;
    // Whatever ends the run early (a refusal, a database error while the
    // rows are read) drops what was written so far; the private file goes
    // with the temporary file after it.
    struct Abandon {
        ExportEngine *engine;
        bool done = false;
        ~Abandon()
        {
            if (!done)
                engine->abandon();
        }
    } abandonUnlessDone{this};

    for (int c = 0; c < columns.size(); ++c) {
        Cell title;
        title.text = columns[c].Title;
        writeCell(0, c, title);
    }
    // Every record from the first, read as far as the dataset holds them,
    // without moving its current record or telling its views.
    DataSet->disableControls();
    // The destructor turns the controls on again on every way out, an exception included.
    struct Enable {
        db::DataSet *ds;
        ~Enable() { ds->enableControls(); }
    } enable{DataSet};
    int row = 0;
    for (;;) {
        // recordCount() covers only the rows fetched so far. At its end up to 1000 more are asked
        // for and the test is made again; the loop ends when the dataset is complete or a fetch
        // brings nothing.
        if (row >= DataSet->recordCount()) {
            if (DataSet->isAllFetched() || DataSet->fetchMore(1000) == 0)
                break;
            continue;
        }
        // The title takes row 0, so record row goes to file row + 1. With a limit of 65,536 the
        // last record that fits is number 65,534, counted from 0, in file row 65,535. The test
        // runs only when another record exists, so a full sheet passes.
        if (maxRows() > 0 && row + 1 >= maxRows())
            return fail(Error, QStringLiteral("The export has more rows than this file type holds (%1 with the "
                                              "title row)")
                                   .arg(maxRows()));
        for (int c = 0; c < columns.size(); ++c) {
            // A binary value is not even read from the dataset, since its cell stays empty.
            const QVariant value = types[c] == int(db::FieldType::BlobBinary) ? QVariant()
                                                                               : DataSet->valueAt(row, index[c]);
            writeCell(row + 1, c, cellOf(value, types[c]));
        }
        ++row;
    }
    // Set before finish, not after: finish releases the engine's state itself whether it succeeds
    // or fails, so abandon has nothing left to do.
    abandonUnlessDone.done = true;
    if (!finish(Error))
        return false;

    // The XLSX engine has closed this file in begin, hence the test. For the others the flush
    // brings out a write error, such as a full disk, while the old target is still in place.
    if (file.isOpen() && !file.flush())
        return fail(Error, cannotWrite(FileName, file.errorString()));
    file.close();
    // A temporary file is created for its owner alone, and the rename would carry those rights
    // over to the target.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // rename() replaces the old file (or a link standing there) in one step.
    if (std::rename(QFile::encodeName(privatePath).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return fail(Error, cannotWrite(FileName, QString::fromLocal8Bit(std::strerror(errno))));
    // Only now, with the file under its final name, is the removal switched off; each earlier
    // return leaves it on, and the private file is deleted with the object.
    file.setAutoRemove(false);
    return true;
}

// ---- comma-separated text

struct TSMExportToText::Impl {
    // Lent by Execute and not owned; null outside a run.
    QFile *file = nullptr;
    QByteArray buffer;
    // Text waiting to be turned into UTF-8. It can hold many records, not just one line.
    QString line;
    // The row of the last cell written; a different row in writeCell means a new record.
    int row = 0;
    int columns = 0;
    // Stays false after the first short write until the next begin. Later cells are still
    // accepted, and finish reports the failure.
    bool ok = true;
    void flush()
    {
        if (!buffer.isEmpty() && file->write(buffer) != buffer.size())
            ok = false;
        buffer.clear();
    }
};

TSMExportToText::TSMExportToText() : d(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr needs the complete Impl to delete it.
TSMExportToText::~TSMExportToText() = default;

// Resets every part of the state, so that one engine object can export again.
bool TSMExportToText::begin(QFile &File, const QString &, int Columns, QString *)
{
    d->file = &File;
    d->buffer = QByteArrayLiteral("\xEF\xBB\xBF");
    d->line.clear();
    d->row = 0;
    d->columns = Columns;
    d->ok = true;
    return true;
}

// Picks the enclosing character, if any, and doubles it inside the text. With the default settings
// the text a"b becomes "a""b", and the number 1234,5 becomes "1234,5" because it holds the
// separator. With no qualifier set, plain text stays bare and only text that needs enclosing gets
// double quotes.
QString TSMExportToText::field(const Cell &Value) const
{
    const QChar quote = QLatin1Char('"');
    const bool breaks = Value.text.contains(FieldSeparator) || Value.text.contains(QLatin1Char('\r'))
                        || Value.text.contains(QLatin1Char('\n'));
    QChar qualifier;
    if (Value.isText && !TextQualifier.isNull())
        qualifier = TextQualifier;
    else if (breaks || (Value.isText && Value.text.contains(quote)))
        qualifier = TextQualifier.isNull() ? quote : TextQualifier;
    if (qualifier.isNull())
        return Value.text;
    QString text = Value.text;
    text.replace(qualifier, QString(2, qualifier));
    return qualifier + text + qualifier;
}

void TSMExportToText::writeCell(int Row, int Column, const Cell &Value)
{
    // The separator goes in when the next row begins, so nothing precedes the title row and the
    // last record is still open when finish runs.
    if (Row != d->row) {
        d->line += RecordSeparator;
        d->row = Row;
    }
    if (Column > 0)
        d->line += FieldSeparator;
    // The titles are written as they are, so that a reader taking the first
    // line as field names gets the names themselves.
    if (Row == 0) {
        Cell title = Value;
        title.isText = false;
        d->line += field(title);
    } else {
        d->line += field(Value);
    }
    // Text is converted from 262,144 characters on and written from 1,048,576 bytes on, which
    // keeps memory small for long exports. The test comes after a whole cell, so a character made
    // of two UTF-16 units is not cut in half.
    if (d->line.size() >= (1 << 18)) {
        d->buffer += d->line.toUtf8();
        d->line.clear();
        if (d->buffer.size() >= (1 << 20))
            d->flush();
    }
}

void TSMExportToText::abandon()
{
    d->file = nullptr;
    d->buffer.clear();
    d->line.clear();
}

bool TSMExportToText::finish(QString *Error)
{
    if (!d->file)
        return true;
    // Ends the last record, which no following row has closed.
    d->line += RecordSeparator;
    d->buffer += d->line.toUtf8();
    d->line.clear();
    d->flush();
    const bool ok = d->ok;
    // Read while the pointer is still set; it is cleared next so that the engine does not keep a
    // file it does not own.
    const QString why = d->file->errorString();
    d->file = nullptr;
    if (!ok)
        return fail(Error, cannotWrite(FileName, why));
    return true;
}

// ---- the binary workbook

struct TSMExportToXLS::Impl {
    QFile *file = nullptr;
    // Holds the whole workbook in memory; nothing reaches the file before finish.
    report::Workbook book;
};

TSMExportToXLS::TSMExportToXLS() : d(std::make_unique<Impl>())
{
    DataFormats.LeadingZerosInDate = true;
}
TSMExportToXLS::~TSMExportToXLS() = default;

bool TSMExportToXLS::begin(QFile &File, const QString &, int, QString *)
{
    d->file = &File;
    d->book.clear();
    return true;
}

// Numbers go in as doubles, so the decimal symbol has no effect here. Empty text makes no cell at
// all, which covers nulls and binary fields.
void TSMExportToXLS::writeCell(int Row, int Column, const Cell &Value)
{
    report::WorkbookSheet &sheet = d->book.sheet(0);
    if (Value.number)
        sheet.setCellNumber(Row, Column, Value.value);
    else if (!Value.text.isEmpty())
        sheet.setCellText(Row, Column, Value.text);
}

void TSMExportToXLS::abandon()
{
    d->file = nullptr;
    d->book.clear();
}

bool TSMExportToXLS::finish(QString *Error)
{
    // The pointer is taken over and cleared first, so that every return below leaves the engine
    // idle.
    QFile *file = d->file;
    d->file = nullptr;
    if (!file)
        return true;
    QString why;
    const QByteArray bytes = report::biff8WorkbookFile(d->book, &why);
    d->book.clear();
    // An empty result means the workbook could not be built, with the reason in why.
    if (bytes.isEmpty())
        return fail(Error, cannotWrite(FileName, why));
    if (file->write(bytes) != bytes.size())
        return fail(Error, cannotWrite(FileName, file->errorString()));
    return true;
}

// ---- the Office Open XML workbook

struct TSMExportToXLSX::Impl {
    // Exists only during a run; null tells finish that there is nothing to complete.
    std::unique_ptr<ui::XlsxBook> book;
};

TSMExportToXLSX::TSMExportToXLSX() : d(std::make_unique<Impl>())
{
    DataFormats.LeadingZerosInDate = false;
}
TSMExportToXLSX::~TSMExportToXLSX() = default;

int TSMExportToXLSX::maxRows() const
{
    return ui::XlsxBook::maxRows();
}

bool TSMExportToXLSX::begin(QFile &File, const QString &PrivatePath, int, QString *Error)
{
    // The writer makes the file itself at the private path.
    File.close();
    d->book = std::make_unique<ui::XlsxBook>(PrivatePath);
    // The book is dropped here because Execute does not call abandon after a failed begin.
    if (!d->book->isOpen()) {
        d->book.reset();
        return fail(Error, cannotWrite(FileName, QStringLiteral("the workbook could not be started")));
    }
    return true;
}

void TSMExportToXLSX::writeCell(int Row, int Column, const Cell &Value)
{
    if (Value.number)
        d->book->writeNumber(Row, Column, Value.value);
    else
        d->book->writeText(Row, Column, Value.text);
}

void TSMExportToXLSX::abandon()
{
    // The writer cannot drop a workbook unwritten: it is closed and its
    // private file removed with the temporary file.
    d->book.reset();
}

bool TSMExportToXLSX::finish(QString *Error)
{
    if (!d->book)
        return true;
    QString why;
    // Closing completes the file at the private path, and the book is released before Execute
    // renames that path. The result and reason are kept in locals, as the book is gone when they
    // are reported.
    const bool ok = d->book->close(&why);
    d->book.reset();
    if (!ok)
        return fail(Error, cannotWrite(FileName, why));
    return true;
}

} // namespace customscreens
