#pragma once
// Small routines of order lines that the order screens share: the
// nearly-zero test of prices, the quantity-break display of a line's code
// and the configuration answers of a configured line.

#include "platform/db/decimal.h"

#include <QString>

#include <functional>

namespace db {
class DataSet;
}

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

// A lines page's own handlers of its lines dataset, beside those set on it
// before: a new record and the posts and deletes after the earlier ones,
// the check before a post ahead of the earlier one.
struct LineEvents {
    std::function<void(db::DataSet &)> newRecord;
    std::function<void(db::DataSet &)> beforePost;
    std::function<void(db::DataSet &)> afterPost;
    std::function<void(db::DataSet &)> afterDelete;
};
void FollowLineEvents(db::DataSet &Lines, const LineEvents &Events);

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
