// A quantity in a message: no trailing zeros, never more decimals than the
// quantity has, whatever form the database hands it over in.
#include "common/quantitytext.h"

#include "platform/db/decimal.h"

#include <gtest/gtest.h>

namespace {

TEST(QuantityText, ReadsAsTheUserCountsIt)
{
    const struct {
        QVariant quantity;
        int decimals;
        const char *shown;
    } cases[] = {
        {QStringLiteral("12.0000"), 4, "12"},
        {QStringLiteral("7.5000"), 4, "7.5"},
        {QStringLiteral("-0.1250"), 4, "-0.125"},
        {QVariant::fromValue(db::Decimal(30000, 4)), 4, "3"},
        {QVariant::fromValue(db::Decimal(1234567, 6)), 4, "1.2346"},
        {10.0, 4, "10"},
        {2.675, 2, "2.68"},
        {1.5e-5, 4, "0"},
        {QStringLiteral("1.5E-5"), 6, "0.000015"},
        {QVariant(), 4, "0"},
        {QStringLiteral(" "), 4, "0"},
        {QStringLiteral("n/a"), 4, "n/a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::QuantityText(c.quantity, c.decimals), QLatin1String(c.shown))
            << c.quantity.toString().toStdString();
}

} // namespace
