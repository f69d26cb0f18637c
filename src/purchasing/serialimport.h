#pragma once
// Serial numbers read from a text file (documents/serialfile.h) into the
// allocation rows of one receipt or shipment line: the file checked whole
// first, with the count of rows it must fill (nothing is written when any
// check fails), then every row given the next serial in sorted order, all
// rows in one unit of work.

#include "documents/serialfile.h"

class QWidget;

namespace db {
class SqlDataSet;
}

namespace purchasing {

using documents::kImportingSerialNumbers;
using documents::kSerialFileDuplicates;
using documents::kSerialNumberWidth;
using documents::kSerialTooLong;
using documents::kSerialUnreadable;
using documents::ParseSerialNumberText;
using documents::ReadSerialNumberFile;
using documents::SerialNumberFile;

// The file's serials into SERIALNO of the dataset's rows from the first,
// by key in one unit of work on its update transaction, under the
// progress "Importing Serial Numbers"; then the rows are read again. A
// refusal is shown and writes nothing; a failure part way leaves every row
// as it was. False when nothing was imported.
bool ImportSerialNumbers(db::SqlDataSet &Allocations, const QString &FileName);
// "Import Serial Numbers": the file chosen in the open dialog (text or
// comma separated values), then imported; cancelling ends it.
bool ChooseAndImportSerialNumbers(QWidget *Parent, db::SqlDataSet &Allocations);

} // namespace purchasing
