/*
 * Works out sales order decisions from the arguments alone, keeping no order data between calls.
 * IsQuoteStatus splits the controls into a quote's set and an order's set. Freight tax is figured
 * twice, rounded for display and unrounded for posting, so the two amounts can differ.
 */
#include "sales/salesorderrules.h"

#include "documents/documentscreen.h"

#include "common/screenprep.h"

#include <QStringList>

namespace sales {

QString StatusExcludeText(bool IncludeClosed, bool IncludeLostQuotes, bool ExcludeQuotes, const QString &ArchiveDays)
{
    // This text ends with one closing bracket more than it opens; the bracket put in front by
    // either return below balances it.
    static const QString orders = QStringLiteral(
        "(ORDERSTATUS='Planned') or (ORDERSTATUS='Open') or (ORDERSTATUS='InProgress') or "
        "(ORDERSTATUS='Finished') or (ORDERSTATUS='OnHold'))");
    // Excluding quotes hides the lost ones too.
    QString quotes;
    if (!ExcludeQuotes)
        quotes = IncludeLostQuotes ? QStringLiteral("(ORDERSTATUS='Lost') or (ORDERSTATUS='Quote') or ")
                                   : QStringLiteral("(ORDERSTATUS='Quote') or ");
    if (!IncludeClosed)
        return QStringLiteral("( ") + quotes + orders;
    QString closed;
    common::BuildArchiveStatusTerm(QStringLiteral("ORDERSTATUS"), QStringLiteral("Closed"),
                                   ArchiveDays.trimmed().isEmpty() ? QStringLiteral("0") : ArchiveDays, closed);
    return QStringLiteral("(") + closed + QLatin1Char(' ') + quotes + orders;
}

QDate QuoteExpiry(const QDate &OrderDate, int QuoteExpiryDays)
{
    return OrderDate.isValid() ? OrderDate.addDays(QuoteExpiryDays) : QDate();
}

// The tax is taken from the net already rounded: 10.05 at 15 gives 1.5075, shown as 1.51, and a
// total of 11.56.
FreightFigures ShippingFreight(const db::Money &Amount, bool Taxable, const db::Money &TaxRate)
{
    FreightFigures f;
    f.Net = Amount.rounded(2);
    f.Tax = Taxable ? (TaxRate / db::Money(100) * f.Net).rounded(2) : db::Money(0);
    f.Total = f.Net + f.Tax;
    return f;
}

// For the same 10.05 at 15 this keeps 1.5075.
db::Money PostedFreightTax(const db::Money &Net, bool Taxable, const db::Money &TaxRate)
{
    return Taxable ? Net * TaxRate / db::Money(100) : db::Money(0);
}

bool IsQuoteStatus(const QString &Status)
{
    return Status == QLatin1String("Quote") || Status == QLatin1String("Lost");
}

StatusControls StatusControlsFor(const QString &Status, const QString &Style, const QString &RevisionStatus)
{
    StatusControls c;
    // Orders return early with the struct's defaults for the rest; quotes never show invoices or
    // deliveries, whatever their style.
    if (!IsQuoteStatus(Status)) {
        c.printLabel = QStringLiteral("Ack Status");
        c.printField = QStringLiteral("PRINTSTATUS");
        c.invoicesVisible = Style == QLatin1String("Counter");
        c.deliveriesVisible = Style == QLatin1String("Delivery");
        return c;
    }
    c.statusEnabled = false;
    c.offersQuoteWords = true;
    c.quoteOptionsVisible = true;
    c.pickedLinesTab = false;
    c.printLabel = QStringLiteral("Print Status");
    c.printField = QStringLiteral("QUOTEPRINTSTATUS");
    c.setCurrentVisible = RevisionStatus == QLatin1String("Non Current");
    c.quoteExpiryVisible = true;
    return c;
}

QString LinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer)
{
    return documents::OrderLinesCaption(OrderNumber, Status, Customer);
}

// Setting a first date gives false, while clearing an existing one gives true.
bool RequiredDateChanged(const QDate &Before, const QDate &After)
{
    return Before.isValid() && Before != After;
}

QString EffectivePriceLevel(bool Overrides, const QString &HeaderLevel, const QString &CustomerOverrideLevel,
                            const QString &CustomerLevel)
{
    // The header's level is returned even when blank; only the customer's override level falls
    // through when blank.
    if (Overrides)
        return HeaderLevel;
    return CustomerOverrideLevel.trimmed().isEmpty() ? CustomerLevel : CustomerOverrideLevel;
}

void SettleRentalDates(QDate &Start, QDate &Return, const QDate &Today)
{
    // The start is settled first because the return is measured against it. A start 1001 days back
    // becomes today, one exactly 1000 days back stays, and yesterday's return then moves up to
    // today.
    if (!Start.isValid() || Start < Today.addDays(-1000))
        Start = Today;
    if (!Return.isValid() || Return < Start)
        Return = Start;
}

} // namespace sales
