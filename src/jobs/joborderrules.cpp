/*
 * Turns a job order's status, invoice style and job style into filter words, layout settings,
 * captions and print texts, by comparing plain strings and keeping no state beyond one constant
 * word list. IsQuoteStatus is the shared test behind both the offered status list and the layout,
 * so a lost quote counts as a quote in both. The comparisons are exact and case-sensitive: a
 * status with a stray blank matches nothing and gets the job layout.
 */
#include "jobs/joborderrules.h"

#include "documents/documentscreen.h"
#include "documents/jobtasks.h"

namespace jobs {

const QStringList &JobStatusWords()
{
    static const QStringList words{QStringLiteral("Planned"), QStringLiteral("Open"), QStringLiteral("InProgress"),
                                   QStringLiteral("Finished"), QStringLiteral("OnHold"), QStringLiteral("Closed")};
    return words;
}

bool IsQuoteStatus(const QString &Status)
{
    return Status == QLatin1String("Quote") || Status == QLatin1String("Lost");
}

QStringList StatusListFor(const QString &Status)
{
    // A copy of the shared static list, so the quote words appended below never reach a later
    // caller.
    QStringList words = JobStatusWords();
    if (IsQuoteStatus(Status))
        words << QStringLiteral("Lost") << QStringLiteral("Quote");
    return words;
}

QStringList LeadingListStatuses(bool IncludeLost, bool ExcludeQuotes)
{
    // Excluding quotes leaves the lost ones out too.
    QStringList leading;
    if (ExcludeQuotes)
        return leading;
    if (IncludeLost)
        leading << QStringLiteral("Lost");
    leading << QStringLiteral("Quote");
    return leading;
}

bool CreateItemVisible(const QString &InvoiceStyle, const QString &Status)
{
    return InvoiceStyle == QLatin1String("No Invoice") && Status != QLatin1String("Quote");
}

JobOrderLayout OrderModeLayout(const QString &Status, const QString &InvoiceStyle, bool AllowQuoteCosts,
                               const QString &LineCodeType)
{
    JobOrderLayout l;
    const bool taskBill = LineCodeType == QLatin1String("Task Bill Code");
    const bool noInvoice = InvoiceStyle == QLatin1String("No Invoice");
    l.quote = IsQuoteStatus(Status);
    l.statusEnabled = !l.quote;
    // Both branches assign the same fields, so a change between quote and job leaves nothing of
    // the other layout behind.
    if (l.quote) {
        l.issuesVisible = false;
        l.quoteGroupVisible = true;
        // On a quote the tab needs the setting and a line type other than task bills:
        // AllowQuoteCosts true with "Task Bill Code" still gives false.
        l.actualIssuesTab = AllowQuoteCosts && !taskBill;
        l.taskBillIssuesTab = false;
        l.printStatusField = QStringLiteral("QUOTEPRINTSTATUS");
        l.printStatusCaption = QStringLiteral("Quote Sheet");
        l.jobBookingEnabled = false;
        l.createItemAllowed = false;
        l.invoicesVisible = true;
        l.invoiceStyleWidth = 119;
        l.costCentresVisible = false;
        l.invoiceCurrencyVisible = true;
    } else {
        l.issuesVisible = true;
        l.quoteGroupVisible = false;
        l.actualIssuesTab = true;
        l.taskBillIssuesTab = taskBill;
        l.printStatusField = QStringLiteral("PRINTSTATUS");
        l.printStatusCaption = QStringLiteral("Job Sheet");
        l.jobBookingEnabled = true;
        l.createItemAllowed = true;
        l.invoicesVisible = !noInvoice;
        // "No Invoice" gives width 95 and shows cost centres in place of invoices and currency;
        // any other style, blank included, gives 119 and the reverse.
        l.invoiceStyleWidth = noInvoice ? 95 : 119;
        l.costCentresVisible = noInvoice;
        l.invoiceCurrencyVisible = !noInvoice;
    }
    return l;
}

bool DeliveriesAllowed(bool HasRight, const QString &Status)
{
    return HasRight
           && (Status == QLatin1String("Open") || Status == QLatin1String("InProgress")
               || Status == QLatin1String("Finished"));
}

QString CustomerCaptionFor(const QString &Style)
{
    QString caption;
    documents::GetJobStyleCustomerCaption(Style, caption);
    // A style without a caption of its own falls back here, so the label is never blank.
    return caption.isEmpty() ? QStringLiteral("Customer") : caption;
}

bool HasAsset(const QString &Style)
{
    return Style == QLatin1String("Company Asset") || Style == QLatin1String("Rental")
           || Style == QLatin1String("Customer Asset");
}

QString JobLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer)
{
    return documents::OrderLinesCaption(OrderNumber, Status, Customer);
}

QString JobSelectionText(const QString &JobType, const QString &CustomerType, const QString &Customer)
{
    // One arg call fills all three places in a single pass, so a customer name containing "%1" is
    // not taken for a placeholder.
    return QStringLiteral("\"Job Type;%1\",\"Customer Type;%2\",\"Customer;%3\"").arg(JobType, CustomerType, Customer);
}

QString JobScreenParameter(const QString &OrderNumber)
{
    return QStringLiteral("\"SCREENPARAM;%1\"").arg(OrderNumber);
}

} // namespace jobs
