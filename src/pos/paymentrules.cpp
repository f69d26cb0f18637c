/*
 * Stateless calculations on decimals, each working from its arguments alone. A line's amount
 * includes its surcharge: NewLineAmount puts it on, ChargeAmountOf extracts it, and
 * RebasedLineAmount swaps one for another. Small thresholds decide when a difference between
 * amounts counts.
 */
#include "pos/paymentrules.h"

namespace pos {

namespace {
const db::Money kHundred(100);
// The second argument is the number of decimals: 0.001 here, then 0.01 and 0.02.
const db::Money kTenthCent(1, 3);
const db::Money kCent(1, 2);
const db::Money kTwoCents(2, 2);

db::Money cents(const db::Money &m)
{
    return m.rounded(2);
}
} // namespace

bool RoundingApplies(const QList<PaymentLineFigures> &Lines)
{
    for (const PaymentLineFigures &line : Lines)
        if (!line.autoPayment && line.cashRounding)
            return true;
    return false;
}

PaymentTotals RecalculatePaymentTotals(const db::Money &SaleTotal, const QList<PaymentLineFigures> &Lines,
                                       const RoundingDiffOf &RoundingDiff)
{
    PaymentTotals t;
    // An empty RoundingDiff function is allowed and leaves the difference at 0.
    if (RoundingApplies(Lines) && RoundingDiff)
        t.roundingDiff = RoundingDiff(SaleTotal);
    for (const PaymentLineFigures &line : Lines) {
        t.received += cents(line.amount);
        t.charges += cents(line.charge);
    }
    t.rounding = Lines.isEmpty() ? db::Money(0) : t.roundingDiff;
    t.due = SaleTotal + t.rounding + t.charges;
    // For a sale of 19.98 rounded by 0.02 and 50.00 in cash, due is 20.00, change 30.00 and
    // remaining -30.00. The absolute value keeps a refund from giving change: due -20.00 with
    // received -20.00 gives 0.
    t.change = t.due.abs() >= t.received ? db::Money(0) : t.received - t.due;
    t.remaining = t.due - t.received;
    return t;
}

db::Decimal ChargePercentOfMethod(const QString &ChargeStyle, const QString &PercentText)
{
    if (ChargeStyle.trimmed() != QLatin1String("Fixed Percentage"))
        return db::Decimal(0);
    db::Decimal percent;
    if (!db::Decimal::fromString(PercentText.trimmed(), &percent))
        return db::Decimal(0);
    return percent;
}

db::Money ChargeAmountOf(const db::Money &Amount, const db::Decimal &Percent)
{
    if (Percent == db::Decimal(0))
        return db::Money(0);
    // Divides the surcharge out instead of taking a percentage of the whole: 102.00 at 2 percent
    // holds 2.00, not 2.04.
    return cents(Amount - Amount / (db::Decimal(1) + Percent / kHundred));
}

db::Money NewLineAmount(const db::Money &Remaining, const db::Decimal &Percent)
{
    return cents((db::Decimal(1) + Percent / kHundred) * Remaining);
}

db::Money RebasedLineAmount(const db::Money &Amount, const db::Money &ChargeBeforeEdit,
                            const db::Money &OldRounding, const db::Decimal &NewPercent)
{
    // A line of 20.00 without surcharge and with 0.02 old rounding goes back to 19.98; at 2
    // percent it becomes 20.38.
    return NewLineAmount(Amount - ChargeBeforeEdit - OldRounding, NewPercent);
}

bool RemainingNeedsLine(const db::Money &Remaining)
{
    return Remaining.abs() >= kTenthCent;
}

bool LaybyStillOwing(const db::Money &Due, const db::Money &Received)
{
    const db::Money owing = Due - Received;
    // A debt of exactly 0.01 counts as owing, while a zero or negative due does not.
    return owing > db::Money(0) && Due > db::Money(0) && owing.abs() >= kCent;
}

bool SaleTotalChangedElsewhere(const db::Money &StoredTotal, const db::Money &ScreenTotal)
{
    return (StoredTotal - ScreenTotal).abs() >= kTwoCents;
}

bool FinishEnabled(const QString &PaymentStyle, bool IsLayby, bool PayOnly, int LineCount, const db::Money &Due,
                   const db::Money &Received)
{
    if (PaymentStyle == QLatin1String(kOnAccount))
        return true;
    // For these sales one line is enough, whatever its amount, since part payment is accepted.
    if (IsLayby || PayOnly)
        return LineCount > 0;
    // Both sides are rounded first, so a fraction of a cent cannot block finishing.
    return cents(Due) <= cents(Received);
}

bool ApplyChangeEnabled(bool HasRemainingLines, bool CashOnlyCustomer, const db::Money &Change)
{
    if (HasRemainingLines)
        return false;
    return !CashOnlyCustomer && Change != db::Money(0);
}

bool ZeroSaleChangeRefused(bool ApplyChangeToAccount, const db::Money &SaleTotal, const db::Money &Change,
                           bool NoChangeForZeroSale)
{
    return !ApplyChangeToAccount && SaleTotal == db::Money(0) && Change != db::Money(0) && NoChangeForZeroSale;
}

} // namespace pos
