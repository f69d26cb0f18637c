#pragma once
// Writes a workbook as an Excel 97 binary workbook (".xls"): the BIFF8
// records of each sheet in a compound file's "Workbook" stream. Texts,
// numbers and dates keep their kinds, formulas are written as their
// values, fonts, alignment and merged ranges as the cells carry them.
// The form holds at most 65,536 rows and 256 columns a sheet: a larger
// sheet is refused rather than cut short.

#include <QByteArray>
#include <QString>

namespace report {

class Workbook;

// The whole file's bytes; empty with Why set when the workbook does not fit.
QByteArray biff8WorkbookFile(const Workbook &Book, QString *Why);

} // namespace report
