// Exact decimal arithmetic: rounding by each rule, to decimals and to a
// step, products and quotients in 18 digits, overflow as an error, text
// under a locale, and sums that stay exact where binary floating point
// drifts.
#include "platform/db/decimal.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

using db::Decimal;
using db::DecimalOverflow;
using db::Money;
using db::Rounding;

// The text's own decimals become the value's scale, trailing zeros included, so "10000.0000" and
// "10000" are equal numbers with different stored forms. A mistyped table entry raises from parse
// and fails its test instead of quietly reading as zero.
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text));
}

TEST(DecimalArithmetic, RoundsToDecimalsAndStepsByEachRule)
{
    // A non-empty step takes precedence and `decimals` is then ignored, which is why those rows
    // leave it at 0.
    struct Case {
        const char *value;
        const char *step; // "" rounds to `decimals`
        int decimals;
        Rounding rule;
        const char *expected;
    };
    // Up and Down follow the number line, not the magnitude: -2.671 goes up to -2.67 and down to
    // -2.68. A step rounds the count of steps: 37.08 / 0.05 is 741.6, so Up gives 742 steps
    // (37.10) and Down 741 (37.05), while 37.075 is exactly 741.5 and the half goes away from zero
    // to 37.10. A value already on a step stays put under either direction, and a step of zero
    // leaves the value as it is.
    const Case cases[] = {
        {"0.125", "", 2, Rounding::HalfAwayFromZero, "0.13"},
        {"2.675", "", 2, Rounding::HalfAwayFromZero, "2.68"},
        {"-2.675", "", 2, Rounding::HalfAwayFromZero, "-2.68"},
        {"2.674999", "", 2, Rounding::HalfAwayFromZero, "2.67"},
        {"2.671", "", 2, Rounding::Up, "2.68"},
        {"2.679", "", 2, Rounding::Down, "2.67"},
        {"-2.671", "", 2, Rounding::Up, "-2.67"},
        {"-2.671", "", 2, Rounding::Down, "-2.68"},
        {"2.67", "", 4, Rounding::Up, "2.6700"},
        {"37.08", "0.05", 0, Rounding::Up, "37.10"},
        {"37.08", "0.05", 0, Rounding::Down, "37.05"},
        {"37.08", "0.05", 0, Rounding::HalfAwayFromZero, "37.10"},
        {"37.07", "0.05", 0, Rounding::HalfAwayFromZero, "37.05"},
        {"37.075", "0.05", 0, Rounding::HalfAwayFromZero, "37.10"},
        {"-37.075", "0.05", 0, Rounding::HalfAwayFromZero, "-37.10"},
        {"12.05", "0.05", 0, Rounding::Down, "12.05"},
        {"12.05", "0.05", 0, Rounding::Up, "12.05"},
        {"12.01", "0.10", 0, Rounding::Up, "12.10"},
        {"12.5", "1", 0, Rounding::HalfAwayFromZero, "13"},
        {"12.345", "0", 0, Rounding::Down, "12.345"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " step " + c.step);
        const Decimal v = dec(c.value);
        // Only the empty string selects rounding to decimals. The "0" step is not empty, so it
        // does reach roundedToStep.
        const Decimal r = *c.step ? v.roundedToStep(dec(c.step), c.rule) : v.rounded(c.decimals, c.rule);
        // The text is compared because == ignores scale: "2.67" in place of "2.6700" would pass as
        // a Decimal.
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
}

TEST(DecimalArithmetic, SumsProductsAndQuotientsAreExact)
{
    // Ten thousand additions give a per-step binary error room to build up; here the stored
    // integer simply reaches 10000 at two decimals.
    Money total;
    for (int i = 0; i < 10000; ++i)
        total += dec("0.01");
    EXPECT_EQ(total.toString(), QStringLiteral("100.00"));
    EXPECT_EQ(total, Money(100));

    // The quotient is cut at 18 decimals, so multiplying back gives 0.999999999999999999, and only
    // the final rounding to cents makes it 1.00.
    const Decimal third = Decimal(1) / Decimal(3);
    EXPECT_EQ(third.toString(), QStringLiteral("0.333333333333333333"));
    EXPECT_EQ((third * Decimal(3)).rounded(2).toString(), QStringLiteral("1.00"));
    // Rounded to cents first, the cents are what is left.
    EXPECT_EQ((Decimal(1).dividedBy(Decimal(3), 2) * Decimal(3)).toString(), QStringLiteral("0.99"));
    EXPECT_EQ(Decimal(2).dividedBy(Decimal(3), 2, Rounding::Down).toString(), QStringLiteral("0.66"));
    EXPECT_EQ(Decimal(-2).dividedBy(Decimal(3), 2).toString(), QStringLiteral("-0.67"));

    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((dec("19.99") * dec("3")).toString(), QStringLiteral("59.97"));
    // An exact product carries the decimals of both factors, 2 + 2 here. Asking for two decimals,
    // as the next line does, rounds 1.3225 once to 1.32.
    EXPECT_EQ((dec("1.15") * dec("1.15")).toString(), QStringLiteral("1.3225"));
    EXPECT_EQ(dec("1.15").multipliedBy(dec("1.15"), 2).toString(), QStringLiteral("1.32"));
    EXPECT_EQ((dec("10") - dec("10.01")).toString(), QStringLiteral("-0.01"));
    EXPECT_EQ((-dec("2.5")).toString(), QStringLiteral("-2.5"));
    // A quotient that comes out even drops its trailing zeros, unlike a product, which keeps them,
    // as the final 0 of 129629620.296296190 below shows.
    EXPECT_EQ((dec("7.5") / dec("2.5")).toString(), QStringLiteral("3"));

    // 18 significant digits through products and quotients.
    EXPECT_EQ((dec("123456789.123456789") * dec("1")).toString(), QStringLiteral("123456789.123456789"));
    // The scale gives way to the whole digits: 13 decimals store 3333333333333333333, which fits a
    // signed 64-bit integer, and a 14th would not.
    EXPECT_EQ((dec("1000000") / dec("3")).toString(), QStringLiteral("333333.3333333333333"));
    EXPECT_EQ((dec("12345678.12345678") * dec("10.5")).toString(), QStringLiteral("129629620.296296190"));

    EXPECT_TRUE(dec("1.50") == dec("1.5"));
    EXPECT_TRUE(dec("1.49") < dec("1.5"));
    EXPECT_TRUE(dec("-0.01") < Money(0));
    EXPECT_TRUE(dec("2") >= dec("2.000"));
}

TEST(DecimalArithmetic, LineAmountsAreRoundedToTheirCurrencyHalfAwayFromZero)
{
    struct Case {
        const char *amount;
        const char *quantity; // "" rounds the amount itself
        int decimals;
        const char *expected;
    };
    // The stored integer has no negative zero, so -0.004 shows as 0.00 without a sign. 1.23454999
    // at four decimals shows that roundToCurrency adds nothing before it rounds: a ten-millionth
    // more would make it 1.23455009 and give 1.2346. In the product rows, 10.005 x 3 is 30.015 and
    // rounds to 30.02, whereas rounding the price to 10.01 first would give 30.03.
    const Case cases[] = {
        {"2.345", "", 2, "2.35"},
        {"-2.345", "", 2, "-2.35"},
        {"2.344", "", 2, "2.34"},
        {"-2.344", "", 2, "-2.34"},
        {"0.005", "", 2, "0.01"},
        {"-0.004", "", 2, "0.00"},
        {"0", "", 2, "0.00"},
        {"2.3", "", 2, "2.30"},
        {"2.5", "", 0, "3"},
        {"-2.5", "", 0, "-3"},
        {"2.4999", "", 0, "2"},
        {"1.23455", "", 4, "1.2346"},
        {"-1.23455", "", 4, "-1.2346"},
        {"1.23454999", "", 4, "1.2345"},
        {"1.2", "", 4, "1.2000"},
        // Price times quantity, rounded once from the exact product.
        {"10.005", "3", 2, "30.02"},
        {"1.50075", "3", 2, "4.50"},
        {"0.10", "1000", 2, "100.00"},
        {"33.3333", "3", 2, "100.00"},
        {"-2.345", "1", 2, "-2.35"},
        {"0.0015", "0.5", 4, "0.0008"},
        {"19.99", "2.5", 0, "50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " x " + c.quantity);
        // A row with a quantity exercises extendedAmount, and one without exercises
        // roundToCurrency, so both share the one table of expectations.
        const Money r = *c.quantity ? db::extendedAmount(dec(c.amount), dec(c.quantity), c.decimals)
                                    : db::roundToCurrency(dec(c.amount), c.decimals);
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
}

TEST(DecimalArithmetic, LineAmountsAddTheTenMillionthBeforeTheyRound)
{
    // The magnitude plus 0.0000001, half away from zero, the sign restored.
    struct Case {
        const char *amount;
        const char *quantity; // "" rounds the amount itself
        int decimals;
        const char *expected;
    };
    // The pair around 2.6649999 marks the edge: 2.66499991 becomes 2.66500001 and rounds to 2.67,
    // while 2.66499989 becomes 2.66499999 and stays at 2.66. The negative rows need the addition
    // made to the magnitude; added to the signed value, -2.66499991 would move towards zero and
    // end at -2.66.
    const Case cases[] = {
        {"2.675", "", 2, "2.68"},
        {"-2.675", "", 2, "-2.68"},
        {"0.5", "", 0, "1"},
        {"2.66499991", "", 2, "2.67"},
        {"-2.66499991", "", 2, "-2.67"},
        {"2.66499989", "", 2, "2.66"},
        {"2.3", "", 2, "2.30"},
        // 3.015 x 0.33333333 = 1.00499998995; 3.9973 x 0.6667 = 2.66499991.
        {"3.015", "0.33333333", 2, "1.01"},
        {"3.9973", "0.6667", 2, "2.67"},
        {"-3.9973", "0.6667", 2, "-2.67"},
        {"4.108", "3", 2, "12.32"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " x " + c.quantity);
        // Without a quantity this calls roundLineAmount, not the roundToCurrency of the test
        // above; the two differ just below a half.
        const Money r = *c.quantity ? db::extendedAmount(dec(c.amount), dec(c.quantity), c.decimals)
                                    : db::roundLineAmount(dec(c.amount), c.decimals);
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
}

TEST(DecimalArithmetic, ScalesAndTextsOutOfRangeAreRefusedAtOnce)
{
    // The constructor takes the stored integer and its scale, so Decimal(5, 18) is 5 x 10^-18.
    // Scales run from 0 to 18.
    EXPECT_THROW(Decimal(5, 19), DecimalOverflow);
    EXPECT_THROW(Decimal(5, -1), DecimalOverflow);
    EXPECT_EQ(Decimal(5, 18).toString(), QStringLiteral("0.000000000000000005"));
    // Malformed text and numbers out of range raise the same exception type, so only the message
    // tells them apart. The "parsed" result makes a text that was wrongly accepted show up as a
    // plain mismatch.
    auto message = [](const char *text) {
        try {
            Decimal::parse(QString::fromLatin1(text));
        } catch (const DecimalOverflow &e) {
            return std::string(e.what());
        }
        return std::string("parsed");
    };
    EXPECT_EQ(message("99999999999999999999"), "the decimal number is too large");
    EXPECT_EQ(message("-9223372036854775809"), "the decimal number is too large");
    EXPECT_EQ(message("0.0000000000000000001"), "a decimal number has more than 18 decimals");
    EXPECT_EQ(message("12a"), "not a decimal number");
    EXPECT_EQ(message("1.2.3"), "not a decimal number");
}

TEST(DecimalArithmetic, OverflowIsAnErrorNotAWrappedValue)
{
    // This is 2^63 - 1, the largest stored integer. Its negative still has room for one more below
    // it, hence the subtraction of 2 further down rather than 1.
    const Decimal big = dec("9223372036854775807");
    EXPECT_THROW(big + Decimal(1), DecimalOverflow);
    EXPECT_THROW(-big - Decimal(2), DecimalOverflow);
    EXPECT_THROW(big * Decimal(10), DecimalOverflow);
    EXPECT_THROW(dec("10000000000") * dec("1000000000"), DecimalOverflow);
    // Division by zero is reported through the same exception type as a result out of range, so
    // callers need one handler for both.
    EXPECT_THROW(Decimal(1) / Decimal(0), DecimalOverflow);
    EXPECT_THROW(big.rescaled(2), DecimalOverflow);
    EXPECT_THROW(big.dividedBy(dec("0.1"), 0), DecimalOverflow);
    EXPECT_THROW(dec("1").rounded(19), DecimalOverflow);
}

TEST(DecimalLimits, ProductsPastTheRangeRaiseAtEveryScale)
{
    // Both true products are about 3.4 x 10^20, past 18 digits before any
    // decimals: scaled up in 128 bits they would wrap near 2^128.
    struct Case {
        const char *a;
        const char *b;
    };
    // The first pair is chosen for its remainder: 83 x 4099787553264318837 x 10^18 exceeds 2^128
    // by about 7.6 x 10^18. Wrapped, that would fit 64 bits and pass for a valid result, so a
    // check made only on the final value would miss it.
    const Case cases[] = {
        {"83", "4099787553264318837"},
        {"3702795.74", "91898768070025.5055"},
        {"-83", "4099787553264318837"},
    };
    for (const Case &c : cases)
        for (int scale = 0; scale <= Decimal::kMaxScale; ++scale) {
            SCOPED_TRACE(std::string(c.a) + " x " + c.b + " at " + std::to_string(scale));
            EXPECT_THROW(dec(c.a).multipliedBy(dec(c.b), scale), DecimalOverflow);
        }
    // 10^14 x 10^4 is 10^18: whole it fits, at 4 decimals it does not.
    const Decimal e14 = dec("100000000000000.0000");
    const Decimal e4 = dec("10000.0000");
    // The stored integers multiply to 10^26 at eight decimals and come back to 10^18 once scaled
    // down, so a product past 64 bits on the way is no error; only the result at the requested
    // scale counts.
    EXPECT_EQ(e14.multipliedBy(e4, 0).toString(), QStringLiteral("1000000000000000000"));
    EXPECT_THROW(e14.multipliedBy(e4, 4), DecimalOverflow);
    EXPECT_THROW(dec("100000000000000").multipliedBy(dec("10000"), 4), DecimalOverflow);
    // Up to the last digit that fits, a product scaled up is exact.
    EXPECT_EQ(dec("922337203685477").multipliedBy(dec("1"), 4).toString(), QStringLiteral("922337203685477.0000"));
    // Going from 16 to 18 decimals multiplies the stored integer by 100, giving
    // -9223372036854775800, just 8 above the lowest value a signed 64-bit integer holds.
    EXPECT_EQ(dec("-9.2233720368547758").multipliedBy(dec("1"), 18).toString(),
              QStringLiteral("-9.223372036854775800"));
}

TEST(DecimalLimits, TheMostNegativeStoredValueIsExactOrRaises)
{
    // NUMERIC(18,4) holds -922337203685477.5808: the scaled value is the
    // most negative 64-bit integer.
    const Decimal lowest(std::numeric_limits<qint64>::min(), 4);
    const QString text = QStringLiteral("-922337203685477.5808");
    EXPECT_EQ(lowest.toString(), text);
    Decimal read;
    // The checks on `read` mean nothing if the text was refused, so the test stops here in that
    // case.
    ASSERT_TRUE(Decimal::fromString(text, &read));
    EXPECT_EQ(read.scaledValue(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(read.scale(), 4);
    // fromString answers false where parse raises, and accepts a null target when only the verdict
    // is wanted. The same digits without the minus are refused too, since the positive range ends
    // one unit earlier.
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("-922337203685477.5809"), nullptr));
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("922337203685477.5808"), nullptr));

    // The magnitude 2^63 has no positive 64-bit counterpart, so each way of flipping the sign has
    // to raise: negation, abs, subtraction from zero, and multiplying or dividing by -1.
    EXPECT_THROW(-lowest, DecimalOverflow);
    EXPECT_THROW(lowest.abs(), DecimalOverflow);
    EXPECT_THROW(Decimal(0, 4) - lowest, DecimalOverflow);
    EXPECT_THROW(Decimal(0) - lowest, DecimalOverflow);
    EXPECT_THROW(lowest - dec("0.0001"), DecimalOverflow);
    EXPECT_THROW(lowest + dec("-0.0001"), DecimalOverflow);
    EXPECT_THROW(lowest * Decimal(-1), DecimalOverflow);
    EXPECT_THROW(lowest.multipliedBy(Decimal(-1), 4), DecimalOverflow);
    EXPECT_THROW(lowest.dividedBy(Decimal(-1), 4), DecimalOverflow);
    EXPECT_THROW(lowest.rescaled(5), DecimalOverflow);

    struct Exact {
        Decimal result;
        const char *expected;
    };
    // Subtracting the lowest value must not go through its negation, which would raise: -1 minus
    // it is 922337203685476.5808 and fits. Dividing it by -1 with the / operator gives up a
    // decimal, so .5808 rounds to .581, where dividedBy with a fixed scale of 4 raises instead.
    const Exact exact[] = {
        {lowest - Decimal(0, 4), "-922337203685477.5808"},
        {lowest - lowest, "0.0000"},
        {dec("-1") - lowest, "922337203685476.5808"},
        {dec("-0.0001") - lowest, "922337203685477.5807"},
        {lowest + Decimal(0), "-922337203685477.5808"},
        {-dec("922337203685477.5807") - dec("0.0001"), "-922337203685477.5808"},
        {lowest.multipliedBy(Decimal(1), 4), "-922337203685477.5808"},
        {lowest.dividedBy(Decimal(1), 4), "-922337203685477.5808"},
        {lowest.rounded(2), "-922337203685477.58"},
        // A quotient takes the largest scale it fits at.
        {lowest / Decimal(-1), "922337203685477.581"},
        {lowest.rounded(0, Rounding::Up), "-922337203685477"},
        {dec("-9223372036854775808"), "-9223372036854775808"},
    };
    for (const Exact &e : exact)
        EXPECT_EQ(e.result.toString(), QString::fromLatin1(e.expected));
}

TEST(DecimalLimits, DoublesThatAreNoNumberAreRefused)
{
    // Converting a double outside the integer's range is undefined in C++, so these have to be
    // caught before any conversion, with and without a requested number of decimals.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_THROW(Decimal::fromDouble(v), DecimalOverflow);
        EXPECT_THROW(Decimal::fromDouble(v, 2), DecimalOverflow);
    }
    // Whole, 10^17 fits; at four decimals it is past the range.
    EXPECT_EQ(Decimal::fromDouble(1e17).toString(), QStringLiteral("100000000000000000"));
    EXPECT_THROW(Decimal::fromDouble(1e17, 4), DecimalOverflow);
}

TEST(DecimalText, ReadsAndWritesWithoutBinaryNoise)
{
    // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
    // 2.67. Going by its shortest decimal form keeps 2.675 and rounds to 2.68. Error already in
    // the double, as in 0.1 + 0.2, is kept and not tidied away.
    EXPECT_EQ(Decimal::fromDouble(2.675).toString(), QStringLiteral("2.675"));
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(dec("1234.50").normalized().toString(), QStringLiteral("1234.5"));

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char *text;
        const QLocale *locale;
        const char *value; // nullptr: refused
    };
    // Group separators must split the whole part into threes, so "1,23" and "12,3,4" are refused
    // in English instead of being read as 123 and 1234. In German the comma is the decimal sign,
    // and "12,3,4" fails for having two.
    const Case cases[] = {
        {"1.234,5", &german, "1234.5"},  {"1234,5", &german, "1234.5"},   {"-0,05", &german, "-0.05"},
        {"1.234,5", &english, nullptr},  {"1,234.5", &english, "1234.5"}, {"1234.56", &english, "1234.56"},
        {"12,3,4", &english, nullptr},   {"12,3,4", &german, nullptr},    {"abc", &english, nullptr},
        {"1,23", &english, nullptr},     {"", &english, nullptr},         {"1.2.3", &english, nullptr},
        {"1,234,567", &english, "1234567"}, {".5", &english, "0.5"},      {"-", &english, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.locale->name().toStdString());
        Decimal d;
        const bool ok = Decimal::fromLocaleString(QString::fromUtf8(c.text), *c.locale, &d);
        EXPECT_EQ(ok, c.value != nullptr);
        // A wrong verdict is already reported above; the value is compared only when there is one
        // on both sides.
        if (ok && c.value) {
            EXPECT_EQ(d, dec(c.value));
        }
    }
    // Output rounds to the requested decimals and also pads up to them, so 12.5 at four decimals
    // reads 12.5000.
    EXPECT_EQ(dec("-1234567.891").toLocaleString(german, 2), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(dec("1234567.891").toLocaleString(english, 2), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(dec("12.5").toLocaleString(english, 4, false), QStringLiteral("12.5000"));
    EXPECT_EQ(Decimal(0).toLocaleString(english, 2), QStringLiteral("0.00"));
}

} // namespace
