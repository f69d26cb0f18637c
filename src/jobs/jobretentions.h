#pragma once
// Retention invoices: the amount a job's invoice held back, billed on its
// own once its date comes.
//
// A retention invoice is one unit of work: the retention row locked (5 s)
// and its status tested again inside, then the invoice's header, its one
// "Job Retention" group and its one line, whose arrival closes the row
// with the invoice's number (the database's rule, as is its reopening when
// the line goes with a deleted invoice).

#include <QString>
#include <QVariantMap>

namespace jobs {

inline const QString kRetentionAlreadyInvoiced = QStringLiteral("This Retention has already been invoiced");

// The refusals before a retention row is invoiced, in their order (Row:
// the row's columns by name): no line code, no tax code, an originating
// invoice not printed. Empty when the row may be invoiced.
QString RetentionInvoiceRefusal(const QVariantMap &Row);

// Writes the retention invoice of the row RetentionId and gives its number;
// blank when refused (the message shown: a job on hold, a row invoiced
// meanwhile) or when writing failed (the error shown, nothing stored).
QString WriteRetentionInvoice(qint64 RetentionId);

// Deletes the row's unprinted retention invoice as a job invoice is
// deleted (asking first); true when something was deleted.
bool DeleteRetentionInvoice(const QString &OrderNumber, const QString &InvoiceNumber);

} // namespace jobs
