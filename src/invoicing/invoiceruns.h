#pragma once
// What an invoice run is told to make, and the two steps of a run: the
// "Create Invoices" choice and the generator. The record lives on the
// invoicing screen (tblNewInvoice_, one row); the dialog (frmnewinvoice.h)
// fills it and the run (CreateBatchInvoices, invoicing/invoicerun.h) reads
// every field.

#include <QDate>
#include <QString>

class QObject;

namespace db {
class DataSet;
class MemTable;
}

namespace invoicing {

// The run options record with every field of a run, its defaults given to
// each new row (today's invoice date, job orders from their schedule and
// actuals of finished orders only, consolidation by order).
db::MemTable *MakeNewInvoiceTable(QObject *Parent);
// A fresh row of the options record (the old one dropped), in insert.
void AppendNewInvoiceRow(db::DataSet &Options);

// The "Create Invoices" dialog over Options: DirectMode the screen's mode;
// the proposals (order, date, counter order, billing customer) are blank
// when none. True when the user confirmed the run.
bool SelectInvoiceRequirements(db::DataSet &Options, bool DirectMode, const QString &OrderNumber = QString(),
                               const QDate &Date = QDate(), bool CounterOrder = false,
                               const QString &BillingCustomer = QString());
// The same for one delivery.
bool SelectDeliveryInvoiceRequirements(db::DataSet &Options, int DeliveryNo);
// The run itself is CreateBatchInvoices (invoicing/invoicerun.h).

} // namespace invoicing
