#pragma once
// What an invoice run is told to make, and the two steps of a run: the
// "Create Invoices" choice and the generator. The record lives on the
// invoicing screen (tblNewInvoice_, one row); the dialog (frmnewinvoice.h)
// fills it and the generator reads every field. Until the generator is
// built it starts only the header of an invoice without an order (on the
// screen) and otherwise tells the user "Invoice runs are not available yet".

#include <QDate>
#include <QString>

class QObject;

namespace db {
class DataSet;
class MemTable;
}

namespace invoicing {

inline const QString kInvoiceRunsUnavailable = QStringLiteral("Invoice runs are not available yet");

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
// Makes the invoices the options ask for (SingleOrder: that one order
// only). The number of invoices made; the screen shows what it made.
int CreateBatchInvoices(db::DataSet &Options, bool SingleOrder = false, const QString &OrderNumber = QString());

} // namespace invoicing
