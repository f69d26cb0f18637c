#pragma once
// The figures and rules of the payment screen, without a widget: what the
// tender lines add up to, how a line's amount follows a change of method,
// when the sale may be finished and when a figure counts as nothing.

#include "platform/db/decimal.h"

#include <QList>
#include <QString>
#include <functional>

namespace pos {

// One tender line as the totals see it.
struct PaymentLineFigures {
    db::Money amount;          // PAYMENTAMOUNT, the surcharge included
    db::Money charge;          // CHARGEAMOUNT
    bool autoPayment = false;  // set outside the screen; never makes the sale round
    bool cashRounding = false; // the line's method rounds the sale (ROUNDEDINPOS)
};

// The header's computed figures.
struct PaymentTotals {
    db::Money rounding;   // SALEROUNDINGAMOUNT
    db::Money received;   // SALERECEIVEDAMOUNT
    db::Money charges;    // CHARGEAMOUNT of the header
    db::Money due;        // SALEDUEAMOUNT
    db::Money change;     // SALECHANGEAMOUNT
    db::Money remaining;  // SALEREMAININGAMOUNT, negative when over-tendered
    // The rounding difference worked out for the sale (0 when no line
    // rounds); kept by the screen for the next re-basing.
    db::Money roundingDiff;
};

// The rounding difference of an amount (ROUNDEDDIFF of the database's
// rounding rule).
using RoundingDiffOf = std::function<db::Money(const db::Money &Amount)>;

// A line other than an automatic payment uses a rounding method.
bool RoundingApplies(const QList<PaymentLineFigures> &Lines);

// The header's figures for a sale total and its tender lines.
PaymentTotals RecalculatePaymentTotals(const db::Money &SaleTotal, const QList<PaymentLineFigures> &Lines,
                                       const RoundingDiffOf &RoundingDiff);

// The surcharge percent a method gives a line: its percent for a "Fixed
// Percentage" method, else 0. The percent is stored as text; a text that is
// no number counts as 0.
db::Decimal ChargePercentOfMethod(const QString &ChargeStyle, const QString &PercentText);
// The surcharge part of an amount that includes it, to the cent:
// Amount - Amount / (1 + Percent / 100).
db::Money ChargeAmountOf(const db::Money &Amount, const db::Decimal &Percent);
// A new line's amount: what is still owed, the method's surcharge added.
db::Money NewLineAmount(const db::Money &Remaining, const db::Decimal &Percent);
// A line's amount after its method changed: the old surcharge and the old
// rounding taken off, the new surcharge put on.
db::Money RebasedLineAmount(const db::Money &Amount, const db::Money &ChargeBeforeEdit,
                            const db::Money &OldRounding, const db::Decimal &NewPercent);

// A remaining amount below a tenth of a cent is nothing: no first line.
bool RemainingNeedsLine(const db::Money &Remaining);
// A lay-by still owes something (more than a cent) after this tender.
bool LaybyStillOwing(const db::Money &Due, const db::Money &Received);
// The sale total stored now is 2 cents or more away from the one on screen:
// another station changed the sale.
bool SaleTotalChangedElsewhere(const db::Money &StoredTotal, const db::Money &ScreenTotal);

inline const char *const kCashSale = "Cash Sale";
inline const char *const kOnAccount = "On Account";

// Whether the sale may be finished now.
bool FinishEnabled(const QString &PaymentStyle, bool IsLayby, bool PayOnly, int LineCount, const db::Money &Due,
                   const db::Money &Received);
// Whether the change may be kept on the customer's account.
bool ApplyChangeEnabled(bool HasRemainingLines, bool CashOnlyCustomer, const db::Money &Change);
// A zero sale that would pay change out while the rules forbid it.
bool ZeroSaleChangeRefused(bool ApplyChangeToAccount, const db::Money &SaleTotal, const db::Money &Change,
                           bool NoChangeForZeroSale);

inline const char *const kZeroSaleChangeMessage = "A Change amount is not allowed for a Zero Value Sale";
inline const char *const kSaleChangedMessage =
    "Another user has changed this order please it will be refreshed, please run payment screem again";

} // namespace pos
