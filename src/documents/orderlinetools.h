#pragma once
// Small routines of order lines that the order screens share: the
// nearly-zero test of prices, the quantity-break display of a line's code
// and the configuration answers of a configured line.

#include "platform/db/decimal.h"

#include <QString>

namespace documents {

// An order line as the line pickers and displays are handed it.
struct TOrderLine {
    int LineNo = 0;
    QString LineType;
    QString LineCode;
    QString LineUnit;
    double OrderQty = 0;
    double UnitPrice = 0;
    QString Description;
    QString OrderNumber;
    QString Customer;
    QString TaskName;
    QString PriceLevel;
};

// The absolute value is below the tolerance.
bool IsNearlyZero(const db::Decimal &Value, const db::Decimal &Tolerance);
bool IsNearlyZero(double Value, double Tolerance);

// The prices of the code's quantity breaks at the line's price level: each
// break's quantity with its discount and the unit price it gives from the
// line's UnitPrice (the price of one unit), in CurrencyCode. Shown in the
// modal "Qty Break Pricing" inquiry; a code without breaks at the level is
// told so.
void ShowQtyBreakPricing(const TOrderLine &OrderLine, bool IsSales, const QString &CurrencyCode);
// The text of the breaks as the display shows them, one line per break:
// "10 +  less 5 %  = 9.50 NZD".
QString QtyBreakPricingText(const TOrderLine &OrderLine, const QString &CurrencyCode);

// The configuration questions and answers of a configured line (its key),
// modal. Job lines' answers are kept by the job configuration, which is not
// available yet: they are refused with a message.
void ShowBomQuestionAnswers(bool IsJob, qint64 LineKey);

} // namespace documents
