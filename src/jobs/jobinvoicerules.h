#pragma once
// The rules of a job's invoices that need no window: how a schedule row's
// percentage and value follow each other, what the "Job Invoices" screen
// shows and allows for a job's invoice style and the current row, and the
// printing of a job's invoice.

#include "platform/db/decimal.h"

#include <QString>
#include <QVariantMap>

namespace jobs {

inline const QString kFromSchedule = QStringLiteral("From Schedule");
inline const QString kFromActualEntries = QStringLiteral("From Actual Entries");
inline const QString kStyleChanged =
    QStringLiteral("The Invoice Style has been changed. Please close the Job Invoices screen and re-launch it");
inline const QString kOverHundred = QStringLiteral("Scheduled Invoices must not exceed 100 % of total Job Value");
inline const QString kLineDefaultsRequired = QStringLiteral("The Invoice Line Defaults are required before saving");
inline const QString kCreditCaption = QStringLiteral("Generate a Credit for the Selected Invoice");
inline const QString kDeleteCaption = QStringLiteral("Delete the Selected Invoice");
inline const QString kJobInvoicesModule = QStringLiteral("Job Invoices");
// What a schedule row's invoice prints (LINESTOPRINTONINVOICE).
inline const QString kSingleLine = QStringLiteral("Single Line");
inline const QString kSingleAndContents = QStringLiteral("Single and Contents");
inline const QString kMultipleLines = QStringLiteral("Multiple Lines");
inline const QString kSeparateIncomeAndCogs = QStringLiteral("Job Actuals Separate Income and COGS");

// A row's planned value from its percentage: round2(% / 100 x total).
db::Money ScheduleValueFromPercent(const db::Decimal &Percent, const db::Money &JobTotal);
// A row's percentage from its value: round6(100 / (total / value)); 0 for a
// value or a total of 0.
db::Decimal SchedulePercentFromValue(const db::Money &Value, const db::Money &JobTotal);
// A print line's extended price: round2(quantity x unit price), a blank
// quantity or price counting 0.
db::Money PrintLineExtendedPrice(const db::Decimal &Qty, const db::Decimal &UnitPrice);
// The job total a schedule is a share of: FIXEDPRICEAMOUNT for a job
// invoiced at a fixed price by schedule, else ORIGINALORDERAMOUNT (Job: the
// header's columns by name).
db::Money JobInvoiceTotal(const QVariantMap &Job);

// What the invoices page shows for the job's style, the approvals rule and
// the current schedule row.
struct JobInvoiceRowState {
    bool HasRows = false;
    bool Inserting = false;
    QString InvoiceNumber;   // the current row's
    QString InvoicePrinted;  // its invoice's PRINTSTATUS
    bool HasUninvoicedActuals = false;
};
struct JobInvoiceScreenState {
    QString GroupCaption;
    QString ToBeInvoicedCaption;
    bool ScheduleColumns = false; // Seq No, Plan Date, Plan %, … and the three sub-pages
    bool ApprovedColumn = false;
    bool RetentionEditable = false;
    bool NonChargeBoxes = false;
    bool CreateEnabled = false;
    bool PrintEnabled = false;
    bool AddEnabled = false;
    bool AddVisible = false;
    bool DeleteEnabled = false;
    bool DeleteVisible = false;
    bool DisplayInvoiceEnabled = false;
    bool CreditEnabled = false;
    QString CreditCaption;
    bool CellSelection = false;
};
JobInvoiceScreenState InvoiceScreenState(const QString &OrderNumber, const QString &InvoiceStyle, bool Approvals,
                                         const JobInvoiceRowState &Row);

// The "Invoice" output for the invoice InvoiceNumber billed to Customer, on
// Device (0 the user chooses, 2 printer, 4 e-mail, 5 screen), with the
// customer's type and invoice preference, the invoice's e-mail addresses;
// taken by a printer or accepted by the mail server, the invoice is marked
// printed. False when the output did nothing.
bool PrintJobInvoice(const QString &InvoiceNumber, const QString &Customer, int Device);

} // namespace jobs
