#pragma once
// A price list received as a delimited text file (a supplier's or the
// company's own): a header row naming the columns, then one row per code.
// The file is read and checked whole before anything is made of it, so a
// bad file changes nothing and says what is wrong with it.

#include "platform/db/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace items {

struct DelimitedFile {
    QStringList headings;
    QList<QStringList> rows; // the rows after the header, blank rows left out
    QList<int> lineNumbers;  // each row's line in the file, from 1
};

// The rows of the file at Path (read as report::readTextFile reads text:
// UTF-16 by its mark, UTF-8, else Windows-1252), with the delimiter the
// header row uses (";", tab or ","), fields optionally in double quotes (a
// doubled quote inside one). Throws core::RecordRefused naming the file and
// what is wrong: unreadable or no text, no header row, fewer than two
// columns, a row with more fields than the header has, a quote left open.
DelimitedFile ReadDelimitedFile(const QString &Path);

struct PriceFileRow {
    QString code;
    db::Money newPrice;
};

// The code and new price of every row, from the columns CodeColumn and
// PriceColumn (positions in the headings). A row without a code is left
// out; a price that is no plain number ("12.50", "-3", "+1") refuses the
// whole file with the row's line number.
QList<PriceFileRow> PriceFileRows(const DelimitedFile &File, int CodeColumn, int PriceColumn);

} // namespace items
