#pragma once
// What a document line takes from a descriptor when the descriptor's code
// is entered on it. Each kind of line copies its own set of descriptor
// columns into columns of its own; the line screens of the document
// subsystems call these routines instead of reading DESCRIPTORMASTER
// themselves. The line's tax code is not among them: it comes from the tax
// matrix for the line's party and the descriptor's TAXGROUP.

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace items {

enum class DescriptorLineKind {
    SalesOrder,         // sales order lines
    BatchInvoice,       // invoice lines of batch invoicing
    RecurringInvoice,   // recurring invoice lines
    JobOrder,           // job order lines
    PurchaseOrder,      // purchase order lines
    AssemblyOrder,      // assembly order lines
    SalesBillOfMaterial, // sales bill-of-material lines
    BillOfMaterial,     // bill-of-material lines
    JobIssue,           // job issue lines
    AssemblyIssue,      // assembly issue lines
    SalesPick,          // sales pick lines
    JobKitsetComponent, // kitset components of a job
};

// One copied column: the descriptor's column and the line's.
struct DescriptorLineColumn {
    QString descriptorColumn;
    QString lineColumn;
};

// The columns a line of that kind takes from its descriptor, in order.
QList<DescriptorLineColumn> DescriptorLineColumns(DescriptorLineKind Kind);

// The values a line of that kind takes from the descriptor Code (matched
// as stored, then without regard to case): line column and value, in the
// order of DescriptorLineColumns. found is false, and there are no values,
// for a blank or unknown code.
struct DescriptorLineValues {
    bool found = false;
    QString descriptorCode; // the code as stored
    QList<QPair<QString, QVariant>> values;
    // The value for a line column; invalid when the kind does not copy it.
    QVariant value(const QString &lineColumn) const;
};
DescriptorLineValues GetDescriptorLineValues(DescriptorLineKind Kind, const QString &Code);

// Writes the values into the fields of the line being edited (the line
// dataset must hold every line column of the kind); false, and nothing
// written, for a blank or unknown code.
bool CopyDescriptorToLine(db::DataSet &Line, DescriptorLineKind Kind, const QString &Code);

} // namespace items
