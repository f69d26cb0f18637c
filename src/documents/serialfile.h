#pragma once
// Serial numbers read from a text file, for the receipts' and the
// deliveries' imports alike: the file checked whole before anything is
// written.
//
// The file: UTF-8 (a byte-order mark skipped), one serial a line (lines
// end at LF, CR LF or CR), each trimmed of spaces and tabs; empty lines
// are no serials. In a .csv file the serial is the first field, without
// surrounding double quotes. Letter case is ignored when serials are
// compared and sorted (ties in code-point order); length counts
// characters, at most 30 (the width of SERIALNO).

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace documents {

inline const QString kSerialFileDuplicates = QStringLiteral("The serial number file contains duplicate serial numbers");
inline const QString kSerialTooLong = QStringLiteral("There are serial numbers that exceed the maximun of 30 characters");
inline const QString kSerialUnreadable =
    QStringLiteral("The serial number file contains serial numbers that cannot be read");
inline const QString kImportingSerialNumbers = QStringLiteral("Importing Serial Numbers");
constexpr int kSerialNumberWidth = 30;

// The serials of a file, sorted, or the refusal with its first ten
// offending lines ("Line 3: a1 (as line 1)", "Line 12: " + the first 30
// characters + "…"). A file that cannot be opened: Read false, no refusal.
struct SerialNumberFile {
    bool Read = false;
    QStringList Serials;
    QString Refusal;
    QStringList Offenders;
    // The refusal followed by its offenders, one a line.
    QString message() const;
};
// The checks in their order: unreadable text, duplicates, the count
// against RowCount (none when RowCount is negative), the length.
SerialNumberFile ParseSerialNumberText(const QByteArray &Bytes, bool Csv, int RowCount = -1);
SerialNumberFile ReadSerialNumberFile(const QString &FileName, int RowCount = -1);
// The open dialog of the imports (text or comma separated values); the
// file chosen, empty when cancelled.
QString ChooseSerialNumberFile(QWidget *Parent);

} // namespace documents
