#pragma once
// The rules of the sales order screen that need no window: the list's
// status filter, quote expiry, freight, the controls a status shows, the
// lines caption, the required-date question and the effective price level.

#include "platform/db/decimal.h"

#include <QDate>
#include <QString>

namespace sales {

// The text of the list's "StatusExclude" condition for the three boxes;
// ArchiveDays is DYNAMICARCHIVEDAYS ("0" or blank: no archive period).
QString StatusExcludeText(bool IncludeClosed, bool IncludeLostQuotes, bool ExcludeQuotes, const QString &ArchiveDays);
inline const QString kInitialStatusExclude = QStringLiteral(
    "((ORDERSTATUS='Quote') or (ORDERSTATUS='Planned') or (ORDERSTATUS='Open') or (ORDERSTATUS='InProgress') or "
    "(ORDERSTATUS='Finished') or (ORDERSTATUS='OnHold'))");

// A quote's expiry: the order date plus the rules' days.
QDate QuoteExpiry(const QDate &OrderDate, int QuoteExpiryDays);

// Freight of a shipping method as the header shows it before a post: the
// net rounded to cents (half away from zero), its tax at the code's rate
// rounded to cents when taxable, and the total.
struct FreightFigures {
    db::Money Net, Tax, Total;
};
FreightFigures ShippingFreight(const db::Money &Amount, bool Taxable, const db::Money &TaxRate);
// The tax the header post stores: net × rate ÷ 100, unrounded, or 0 when
// the freight is not taxable.
db::Money PostedFreightTax(const db::Money &Net, bool Taxable, const db::Money &TaxRate);

// Whether a status word is a quote's ("Quote" or "Lost").
bool IsQuoteStatus(const QString &Status);

// The controls that follow the status, style and revision status.
struct StatusControls {
    bool statusEnabled = true;
    bool offersQuoteWords = false;  // "Lost" and "Quote" among the status words
    bool quoteOptionsVisible = false;
    bool pickedLinesTab = true;
    QString printLabel;             // "Ack Status" or "Print Status"
    QString printField;             // PRINTSTATUS or QUOTEPRINTSTATUS
    bool setCurrentVisible = false;
    bool invoicesVisible = false;
    bool deliveriesVisible = false;
    bool quoteExpiryVisible = false;
};
StatusControls StatusControlsFor(const QString &Status, const QString &Style, const QString &RevisionStatus);

// "Order No: " + number + " [" + status + "] Customer:" + customer, with
// every ampersand doubled so that it shows.
QString LinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer);

// The lines are offered the new required date only when one was set
// before and it changed.
bool RequiredDateChanged(const QDate &Before, const QDate &After);

// The header's level while it overrides, else the customer's override
// level, else the customer's own level.
QString EffectivePriceLevel(bool Overrides, const QString &HeaderLevel, const QString &CustomerOverrideLevel,
                            const QString &CustomerLevel);

// A rental order's dates: an unset start (more than 1000 days back) is
// today; a return before the start is the start.
void SettleRentalDates(QDate &Start, QDate &Return, const QDate &Today);

} // namespace sales
