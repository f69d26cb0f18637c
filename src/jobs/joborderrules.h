#pragma once
// The rules of the job order screen that need no window: the list's status
// filter, the quote and job layouts, the texts the printing passes and what
// a print run leaves on the order.

#include <QString>
#include <QStringList>

namespace jobs {

// The status words of a job (the status list of a job) and of a quote.
const QStringList &JobStatusWords();
bool IsQuoteStatus(const QString &Status);
// The status list offered: a job's without "Lost" and "Quote", a quote's
// with them appended.
QStringList StatusListFor(const QString &Status);

// The quote and job statuses that lead the list's filter: none when quotes
// are excluded, else "Quote" and, with lost quotes, "Lost" first.
QStringList LeadingListStatuses(bool IncludeLost, bool ExcludeQuotes);

// What the status and the invoice style show and enable on the Detail page.
struct JobOrderLayout {
    bool quote = false;
    bool statusEnabled = true;
    bool issuesVisible = true;
    bool quoteGroupVisible = false;
    bool actualIssuesTab = true;
    bool taskBillIssuesTab = false;
    QString printStatusField;
    QString printStatusCaption;
    bool jobBookingEnabled = true;
    bool createItemAllowed = true; // then as the create-item rule says
    bool invoicesVisible = true;
    int invoiceStyleWidth = 119;   // before scaling to the screen
    bool costCentresVisible = false;
    bool invoiceCurrencyVisible = true;
};
JobOrderLayout OrderModeLayout(const QString &Status, const QString &InvoiceStyle, bool AllowQuoteCosts,
                               const QString &LineCodeType);
// "Create an Item" shows for a job that is not invoiced, and not on a quote.
bool CreateItemVisible(const QString &InvoiceStyle, const QString &Status);
// Deliveries may be opened for a job under way, with the right to them.
bool DeliveriesAllowed(bool HasRight, const QString &Status);

// The customer caption and lookups of a job style.
QString CustomerCaptionFor(const QString &Style);
bool HasAsset(const QString &Style);

// The lines frame's caption, ampersands doubled.
QString JobLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer);

// The selection text and the screen parameter of a job's print run.
QString JobSelectionText(const QString &JobType, const QString &CustomerType, const QString &Customer);
QString JobScreenParameter(const QString &OrderNumber);
} // namespace jobs
