#pragma once
// A quantity as a message or caption shows it to the user: the number
// without trailing zeros, at most the quantity's own decimals. A stored
// 12.0000 reads "12", 7.5000 reads "7.5", 0.1250 reads "0.125".
//
//     common::QuantityText(onHandText) + " / Avail " + common::QuantityText(availableText)

#include <QString>
#include <QVariant>

namespace common {

// The decimals of a stock quantity column (QUANTITY domains).
inline constexpr int kQuantityDecimals = 4;

// Quantity: a decimal (its own scale), a double (rounded half away from
// zero to Decimals) or its text as read from the database. A null or blank
// value is 0; a text that is no number is shown as it is.
QString QuantityText(const QVariant &Quantity, int Decimals = kQuantityDecimals);

} // namespace common
