/*
 * Holds the calculations and screen rules of job invoicing, plus the printing of an invoice. The
 * amount functions work on decimals and round only their final result, money to 2 places and
 * percentages to 6. InvoiceScreenState turns the invoice style and the selected row into button
 * states and captions without touching the database. PrintJobInvoice runs the output and may set
 * the print status, which later decides whether the screen offers a credit or a delete.
 */
#include "jobs/jobinvoicerules.h"

#include "common/rowreads.h"
#include "core/outputhost.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "platform/db/values.h"
#include "reporting/printoptions.h"

namespace jobs {

// 12.5 percent of 250 is 0.125 * 250 = 31.25; 33.333333 percent of 1000 is cut from 333.33333 to
// 333.33.
db::Money ScheduleValueFromPercent(const db::Decimal &Percent, const db::Money &JobTotal)
{
    return (Percent / db::Decimal(100) * JobTotal).rounded(2);
}

db::Money PrintLineExtendedPrice(const db::Decimal &Qty, const db::Decimal &UnitPrice)
{
    return (Qty * UnitPrice).rounded(2);
}

db::Decimal SchedulePercentFromValue(const db::Money &Value, const db::Money &JobTotal)
{
    // Both are tested because each is a divisor below. For 250 of 1000 the inner division gives 4,
    // and 100 / 4 is 25 percent.
    if (Value.isZero() || JobTotal.isZero())
        return db::Decimal(0);
    return (db::Decimal(100) / (JobTotal / Value)).rounded(6);
}

db::Money JobInvoiceTotal(const QVariantMap &Job)
{
    const QVariant fixed = Job.value(QStringLiteral("FIXEDPRICEINVOICE"));
    // The fixed amount applies only when the flag is set and the job is not invoiced from actual
    // entries; a null flag counts as not fixed.
    const bool fixedPrice = !db::isNullValue(fixed) && db::variantBool(fixed)
                            && db::variantText(Job.value(QStringLiteral("INVOICESTYLE"))) != kFromActualEntries;
    return documents::decimalValue(
        Job.value(fixedPrice ? QStringLiteral("FIXEDPRICEAMOUNT") : QStringLiteral("ORIGINALORDERAMOUNT")));
}

JobInvoiceScreenState InvoiceScreenState(const QString &OrderNumber, const QString &InvoiceStyle, bool Approvals,
                                         const JobInvoiceRowState &Row)
{
    JobInvoiceScreenState s;
    const bool actuals = InvoiceStyle == kFromActualEntries;
    const bool invoiced = !Row.InvoiceNumber.trimmed().isEmpty();
    s.GroupCaption = (actuals ? QStringLiteral("Actual Invoice History (Order No: ")
                              : QStringLiteral("Percentage Invoice Schedule (Order No: "))
                     + OrderNumber + QLatin1Char(')');
    s.ToBeInvoicedCaption = actuals ? QStringLiteral("To Be Invoiced") : QStringLiteral("Un-Scheduled Job Value");
    s.ScheduleColumns = !actuals;
    s.ApprovedColumn = !actuals && Approvals;
    s.RetentionEditable = !actuals;
    s.NonChargeBoxes = actuals;
    // With actual entries only uninvoiced work matters. On a schedule the row must exist, be
    // already saved and have no invoice yet.
    s.CreateEnabled = actuals ? Row.HasUninvoicedActuals : Row.HasRows && !invoiced && !Row.Inserting;
    s.PrintEnabled = actuals || invoiced;
    s.AddVisible = !actuals;
    s.AddEnabled = InvoiceStyle == kFromSchedule;
    s.DeleteVisible = !actuals;
    s.DeleteEnabled = !actuals && Row.HasRows && !invoiced;
    s.DisplayInvoiceEnabled = Row.HasRows && invoiced;
    s.CreditEnabled = Row.HasRows && invoiced;
    // Any status other than exactly "Printed", a blank one included, offers the delete.
    s.CreditCaption = Row.InvoicePrinted == QLatin1String("Printed") ? kCreditCaption : kDeleteCaption;
    s.CellSelection = !invoiced;
    return s;
}

bool PrintJobInvoice(const QString &InvoiceNumber, const QString &Customer, int Device)
{
    const common::FirstRow c =
        common::ReadFirstRow(QStringLiteral("select CUSTOMERTYPE, OUTPUTFORINVOICE from CUSTOMERMASTER "
                                               "where CUSTOMER = :C"),
                                {{QStringLiteral("C"), Customer}});
    QString to, cc, bcc;
    reporting::GetInvoiceEmailAddresses(InvoiceNumber, to, cc, bcc);
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Invoice"), 0);
    args.PrinterName = QStringLiteral("Default");
    args.PrintOptionsMsg =
        QStringLiteral("Customer Preference: ") + db::variantText(c.value(QStringLiteral("OUTPUTFORINVOICE")));
    args.SpecificFormConditions = QStringLiteral("\"Customer Type;%1\",\"Customer;%2\"")
                                      .arg(db::variantText(c.value(QStringLiteral("CUSTOMERTYPE"))), Customer);
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(InvoiceNumber);
    args.EmailAddress = to;
    args.CCAddress = cc;
    args.BCCAddress = bcc;
    args.DeviceIndex = Device;
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // Marking depends on the kind of outcome, separately from the returned value, so a run can
    // succeed and still leave the invoice unmarked.
    if (documents::MarksPrinted(result.Outcome))
        reporting::SetInvoicePrintStatus(InvoiceNumber, QStringLiteral("Printed"));
    return result.ran();
}

} // namespace jobs
