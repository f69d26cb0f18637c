#pragma once
// Print options and print checks: the "Report Options" choice of a run,
// the destination words of the settings, the refusal to print planned
// orders, the invoice print status, the as-at procedures and the first
// set-up of a serial port.

#include "core/iomodule.h"

#include <QDateTime>
#include <QString>

namespace reporting {

// "Report Options" (core::TfrmPrintOption) for the run's layout: a print
// layout, optionally ";" and an e-mail layout (files, or stored layout ids
// when the layouts are in the database). -1 closed without a choice, 0
// "Screen", 1 "Print", 2 "Email"; Layout becomes the layout for the choice.
// With stored layouts the layout button picks another print layout through
// lookup 1263 ("Select a Layout").
int AskPrintOption(QString &Layout, const QString &Message);

// "Printer" 2, "Screen" 5, "Prompt" 0 (any letter case); any other word 2.
int GetPrintDestinationCode(const QString &Word);

// Kinds "Jobs", "Sales", "Purchase", "Assembly" (any case): false, after the
// information "Change from Planned status to allow printing", for an order
// in status "Planned" unless the kind's rules allow printing planned orders
// (ALLOWPRINTINGFORPLANNED of JOBRULES, SALESRULES, PURCHASERULES,
// ASSEMBLYRULES); true otherwise.
bool CheckPlannedOrderPrinting(const QString &Kind, const QString &Status);
inline const QString kPlannedNoPrinting = QStringLiteral("Change from Planned status to allow printing");

// SALESINVOICEHEADER.PRINTSTATUS of the invoice, in a transaction of its own
// committed at once.
void SetInvoicePrintStatus(const QString &InvoiceNumber, const QString &Status);
// The addresses the invoice is e-mailed to (RETURN_INVOICEEMAILADDRESSES,
// in a transaction of its own): To the customer's INVOICEEMAIL, or its
// CUSTOMEREMAIL when that is blank; CC and BCC its INVOICEEMAILCC and
// INVOICEEMAILBCC. All blank for an unknown invoice.
void GetInvoiceEmailAddresses(const QString &InvoiceNumber, QString &To, QString &CC, QString &BCC);

// Runs the stored procedure with its first input set to AsAt, committed at
// once ("INSERT_ASATJOBWIP", "INSERT_ASATASSEMBLYWIP",
// "INSERT_ASATINVENTORYFINANCIAL", "INSERT_ASATINVENTORY" before the
// inventory WIP value report). The name must be a plain procedure name.
void RunAsAtProcedure(const QString &ProcedureName, const QDateTime &AsAt);
// The as-at procedures the inventory WIP value report runs, in order, for
// the item rules' valuation style: the job and assembly WIP, then the
// inventory by its financial history ("Financial History") or by its
// movements.
QStringList InventoryWipAsAtProcedures(const QString &ValuationStyle);

// Sets the serial port "COM" + PortNumber up once for the run (the same
// routine as core::OpenComPortByNumber).
inline void InitialiseComPort(int PortNumber)
{
    core::OpenComPortByNumber(PortNumber);
}

} // namespace reporting
