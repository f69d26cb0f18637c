// The payment screen's figures and rules, worked by hand: CASH rounds a
// sale to the nearest 0.10 (halves up), CARD2 carries a 2 % surcharge.
#include "pos/paymentrules.h"

#include <gtest/gtest.h>

namespace {

using db::Money;
using pos::PaymentLineFigures;

// Amounts are given as text so that they reach Money as exact decimals. Several cases depend on
// digits below the cent, such as 0.0005 or 95.004, which must survive the parse.
Money m(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

// ROUNDEDDIFF of a 0.10 rounding that goes up from 0.05.
Money diffToTenCents(const Money &amount)
{
    // The result carries a sign: 99.98 rounds to 100.00 and gives 0.02, while an amount that
    // rounds down gives a negative difference. Adding the result to the amount yields the rounded
    // sale.
    return amount.roundedToStep(Money(10, 2)) - amount;
}

// The braces fill PaymentLineFigures by position: amount, surcharge, automatic payment, method
// that rounds. The last two are both bool, so swapping those fields would still compile and
// quietly change what the cases mean.
PaymentLineFigures cashLine(const char *amount)
{
    return {m(amount), Money(0), false, true};
}
PaymentLineFigures cardLine(const char *amount, const char *charge = "0")
{
    return {m(amount), m(charge), false, false};
}

// The limit applies to the size of the amount and not its sign, so a refund of -0.002 gets a line
// just as 0.002 does, while 0.0005 either way counts as nothing left.
TEST(PaymentRules, ARemainingBelowATenthOfACentGetsNoFirstLine)
{
    struct Case {
        const char *remaining;
        bool line;
    };
    for (const Case &c : {Case{"0.0005", false}, Case{"0.002", true}, Case{"-0.002", true}, Case{"0", false},
                          Case{"-0.0005", false}, Case{"95.00", true}})
        EXPECT_EQ(pos::RemainingNeedsLine(m(c.remaining)), c.line) << c.remaining;
}

TEST(PaymentRules, AStoredTotalTwoCentsAwayMeansAnotherStationChangedTheSale)
{
    struct Case {
        const char *stored, *screen;
        bool changed;
    };
    for (const Case &c : {Case{"100.015", "100.00", false}, Case{"100.025", "100.00", true},
                          Case{"99.975", "100.00", true}, Case{"100.02", "100.00", true}, Case{"95.00", "95.00", false}})
        EXPECT_EQ(pos::SaleTotalChangedElsewhere(m(c.stored), m(c.screen)), c.changed) << c.stored << " " << c.screen;
    // The text is compared character by character, so a change of wording has to be made here and
    // in the constant together.
    EXPECT_STREQ(pos::kSaleChangedMessage,
                 "Another user has changed this order please it will be refreshed, please run payment screem again");
}

TEST(PaymentRules, TotalsOfTheTenderLines)
{
    struct Case {
        const char *name;
        const char *saleTotal;
        QList<PaymentLineFigures> lines;
        // The expected figures hang together: due is the sale total plus rounding plus charges,
        // remaining is due less received, and change is what was tendered beyond the due amount. A
        // remaining of -5.00 therefore goes with a change of 5.00.
        const char *rounding, *charges, *due, *received, *change, *remaining;
    };
    // In the mixed case 99.98 rounds to 100.00 because one line is cash, and 50.00 + 49.98 leaves
    // 0.02 open. In the last case each 3.334 counts as 3.33, so three lines make 9.99 and leave
    // 0.01; summing first would give 10.002 and hide the shortfall.
    const QList<Case> cases = {
        {"tender 100 on 95 cash", "95.00", {cashLine("100.00")}, "0", "0", "95.00", "100.00", "5.00", "-5.00"},
        {"cash and a card round the sale", "99.98", {cashLine("50.00"), cardLine("49.98")}, "0.02", "0", "100.00",
         "99.98", "0", "0.02"},
        {"a card alone does not round", "99.98", {cardLine("99.98")}, "0", "0", "99.98", "99.98", "0", "0"},
        {"an automatic cash payment does not round", "99.98", {{m("10.00"), Money(0), true, true}, cardLine("89.98")},
         "0", "0", "99.98", "99.98", "0", "0"},
        {"a card surcharge is owed too", "100.00", {cardLine("102.00", "2.00")}, "0", "2.00", "102.00", "102.00", "0",
         "0"},
        {"refund: due -95, tender -95", "-95.00", {cashLine("-95.00")}, "0", "0", "-95.00", "-95.00", "0", "0"},
        {"no lines: no rounding on the header", "99.98", {}, "0", "0", "99.98", "0", "0", "99.98"},
        {"amounts count to the cent", "10.00", {cardLine("3.334"), cardLine("3.334"), cardLine("3.334")}, "0", "0",
         "10.00", "9.99", "0", "0.01"},
    };
    for (const Case &c : cases) {
        // The rounding is handed in as a function, so the totals decide whether the sale is
        // rounded and the caller decides by how much.
        const pos::PaymentTotals t = pos::RecalculatePaymentTotals(m(c.saleTotal), c.lines, diffToTenCents);
        EXPECT_EQ(t.rounding, m(c.rounding)) << c.name;
        EXPECT_EQ(t.charges, m(c.charges)) << c.name;
        EXPECT_EQ(t.due, m(c.due)) << c.name;
        EXPECT_EQ(t.received, m(c.received)) << c.name;
        EXPECT_EQ(t.change, m(c.change)) << c.name;
        EXPECT_EQ(t.remaining, m(c.remaining)) << c.name;
    }
}

// The only line of 100.00 goes from CASH to CARD2 and back.
TEST(PaymentRules, ASurchargeMethodRebasesTheLineAndBack)
{
    // A style without a surcharge gives 0 percent even when the percent text is null, so the new
    // line is simply the 100.00 still owed.
    const Money cash = pos::NewLineAmount(m("100.00"), pos::ChargePercentOfMethod(QStringLiteral("No Charge"), QString()));
    EXPECT_EQ(cash, m("100.00"));
    const db::Decimal card2 = pos::ChargePercentOfMethod(QStringLiteral("Fixed Percentage"), QStringLiteral("2"));
    // The arguments are the current line amount, the surcharge inside it, the old rounding and the
    // new percent. With nothing to take out, 100.00 plus 2 % becomes 102.00.
    const Money card = pos::RebasedLineAmount(cash, Money(0), Money(0), card2);
    EXPECT_EQ(card, m("102.00"));
    // The surcharge is taken out of an amount that already includes it: 102.00 * 2 / 102 = 2.00.
    // Two percent of 102.00 would be 2.04, and the way back to 100.00 would then miss by 0.04.
    const Money charge = pos::ChargeAmountOf(card, card2);
    EXPECT_EQ(charge, m("2.00"));
    EXPECT_EQ(pos::RecalculatePaymentTotals(m("100.00"), {cardLine("102.00", "2.00")}, diffToTenCents).due, m("102.00"));
    EXPECT_EQ(pos::RebasedLineAmount(card, charge, Money(0), db::Decimal(0)), m("100.00"));
}

// Sale 99.98: CARD2 tenders 101.98; switched to CASH the line becomes
// 99.98, the sale rounds by 0.02 and the only line takes it: 100.00.
TEST(PaymentRules, FromACardToCashTheOnlyLineTakesTheRounding)
{
    const db::Decimal card2 = pos::ChargePercentOfMethod(QStringLiteral("Fixed Percentage"), QStringLiteral("2"));
    // 99.98 * 1.02 is 101.9796, which is rounded to the cent as 101.98. The surcharge inside it,
    // 1.9996, likewise comes back as 2.00, so the rebase below lands on 99.98 exactly.
    const Money card = pos::NewLineAmount(m("99.98"), card2);
    EXPECT_EQ(card, m("101.98"));
    const Money charge = pos::ChargeAmountOf(card, card2);
    EXPECT_EQ(charge, m("2.00"));
    // The old rounding is read while the line is still a card line, so it is 0. Reading it after
    // the switch would give the new 0.02 instead.
    const Money oldRounding =
        pos::RecalculatePaymentTotals(m("99.98"), {cardLine("101.98", "2.00")}, diffToTenCents).roundingDiff;
    EXPECT_EQ(oldRounding, Money(0));
    const Money rebased = pos::RebasedLineAmount(card, charge, oldRounding, db::Decimal(0));
    EXPECT_EQ(rebased, m("99.98"));
    // The totals are needed twice: this first pass, with the line already cash, yields the
    // rounding that the line then has to absorb.
    const pos::PaymentTotals before = pos::RecalculatePaymentTotals(m("99.98"), {cashLine("99.98")}, diffToTenCents);
    EXPECT_EQ(before.roundingDiff, m("0.02"));
    const Money line = rebased + before.roundingDiff;
    EXPECT_EQ(line, m("100.00"));
    // The rounding comes from the sale total and not from the line, so raising the line to 100.00
    // does not round again: due stays 99.98 + 0.02 and nothing remains.
    const pos::PaymentTotals after = pos::RecalculatePaymentTotals(m("99.98"), {cashLine("100.00")}, diffToTenCents);
    EXPECT_EQ(after.due, m("100.00"));
    EXPECT_EQ(after.remaining, Money(0));
    EXPECT_EQ(after.change, Money(0));
}

TEST(PaymentRules, TheSurchargePercentOfAMethod)
{
    struct Case {
        const char *style, *percent, *expected;
    };
    // Only the percentage style reads the text. Blanks around the number are ignored, and text
    // that is empty or not a number means no surcharge rather than an error.
    for (const Case &c : {Case{"Fixed Percentage", "2", "2"}, Case{"Fixed Percentage", " 2.5 ", "2.5"},
                          Case{"No Charge", "2", "0"}, Case{"Fixed Percentage", "two", "0"},
                          Case{"Fixed Percentage", "", "0"}})
        EXPECT_EQ(pos::ChargePercentOfMethod(QLatin1String(c.style), QLatin1String(c.percent)), m(c.expected))
            << c.style << " " << c.percent;
    EXPECT_EQ(pos::ChargeAmountOf(m("100.00"), db::Decimal(0)), Money(0));
}

TEST(PaymentRules, WhenTheSaleMayBeFinished)
{
    struct Case {
        const char *style;
        bool layby, payOnly;
        int lines;
        const char *due, *received;
        bool enabled;
    };
    // An account sale needs neither line nor money. A cash sale compares at the cent, so 95.004 is
    // covered by 95.00 but 94.99 is not enough. A layby may be finished on a part payment, yet
    // like a payment-only sale it needs at least one line.
    for (const Case &c : {Case{"On Account", false, false, 0, "95.00", "0", true},
                          Case{"Cash Sale", false, false, 1, "95.00", "94.99", false},
                          Case{"Cash Sale", false, false, 1, "95.00", "95.00", true},
                          Case{"Cash Sale", false, false, 1, "95.004", "95.00", true},
                          Case{"Cash Sale", false, false, 1, "95.00", "100.00", true},
                          Case{"Cash Sale", true, false, 0, "95.00", "0", false},
                          Case{"Cash Sale", true, false, 1, "95.00", "50.00", true},
                          Case{"Cash Sale", false, true, 1, "0", "50.00", true},
                          Case{"Cash Sale", false, true, 0, "0", "0", false}})
        EXPECT_EQ(pos::FinishEnabled(QLatin1String(c.style), c.layby, c.payOnly, c.lines, m(c.due), m(c.received)),
                  c.enabled)
            << c.style << " layby " << c.layby << " payonly " << c.payOnly << " lines " << c.lines << " " << c.due
            << "/" << c.received;
}

TEST(PaymentRules, ChangeOnAZeroSaleAndKeepingChange)
{
    struct Zero {
        bool apply;
        const char *total, *change;
        bool rule, refused;
    };
    // The first case is the refused one; each of the others alters a single input of it and is
    // allowed. Refusal thus needs the rule switched on, a zero total, some change, and that change
    // not being applied.
    for (const Zero &c : {Zero{false, "0", "5.00", true, true}, Zero{true, "0", "5.00", true, false},
                          Zero{false, "0", "5.00", false, false}, Zero{false, "1.00", "5.00", true, false},
                          Zero{false, "0", "0", true, false}})
        EXPECT_EQ(pos::ZeroSaleChangeRefused(c.apply, m(c.total), m(c.change), c.rule), c.refused)
            << c.apply << " " << c.total << " " << c.change << " " << c.rule;
    EXPECT_STREQ(pos::kZeroSaleChangeMessage, "A Change amount is not allowed for a Zero Value Sale");

    // Either flag alone switches the choice off, and so does a change of zero.
    EXPECT_FALSE(pos::ApplyChangeEnabled(true, false, m("5.00")));
    EXPECT_FALSE(pos::ApplyChangeEnabled(false, true, m("5.00")));
    EXPECT_FALSE(pos::ApplyChangeEnabled(false, false, Money(0)));
    EXPECT_TRUE(pos::ApplyChangeEnabled(false, false, m("5.00")));
}

TEST(PaymentRules, ALaybyOwesOnlyMoreThanACent)
{
    struct Case {
        const char *due, *received;
        bool owing;
    };
    // A shortfall of exactly 0.01 is still owing, while 0.005 is not. Overpayment and a negative
    // due amount never count as owing here.
    for (const Case &c : {Case{"100.00", "50.00", true}, Case{"100.00", "99.995", false},
                          Case{"100.00", "99.99", true}, Case{"100.00", "100.00", false},
                          Case{"-5.00", "0", false}, Case{"100.00", "120.00", false}})
        EXPECT_EQ(pos::LaybyStillOwing(m(c.due), m(c.received)), c.owing) << c.due << " " << c.received;
}

} // namespace
