#pragma once
// Posting price batches and price file updates: every ticked line's price
// and the batch's new status are written in one unit of work, so that a
// posting either changes every price and marks the batch "Updated", or
// changes nothing and leaves it "Planned" to be posted again.

#include "items/master/itempricing.h"
#include "items/pricing/pricefiles.h"

#include <QList>
#include <QString>
#include <optional>

namespace items {

// --- the rules of a batch line, shared by generation and the lines grid
// The new price of a "Buy Price" or "Sell Price" line: Base plus
// PercentChange percent of it, rounded to Step by Style.
db::Money BatchLineNewPrice(const db::Money &Base, const db::Decimal &PercentChange, const db::Money &Step,
                            RoundStyle Style);
// The new price of a "Specific Level" line: the method's rule with the
// line's factor over the method's base among Bases, rounded to Step.
db::Money BatchLevelLineNewPrice(const QString &Method, const db::Decimal &Factor, const ItemPriceBases &Bases,
                                 const db::Money &Step, RoundStyle Style);
// A line's prices after a change, with the code's tax group: a new price
// that differs from PreviousPrice gives the price with tax ("Nett"); then a
// price with tax that differs from PreviousPriceWithTax gives the price
// again from it ("IncTax"). No previous value counts as a change.
void ApplyBatchLineTaxRules(const QString &TaxGroup, const std::optional<db::Money> &PreviousPrice,
                            const std::optional<db::Money> &PreviousPriceWithTax, db::Money &NewPrice,
                            db::Money &NewPriceWithTax);
// The figures a line shows, none when the new price is 0: "Value
// Difference" new - old to 2 decimals, "% Change" (new - old) / old x 100
// to 0 decimals (0 when old is 0), and for "Sell Price" and "Specific
// Level" "Margin %" (new - reference) / new x 100 to 2 decimals; each
// rounded half away from zero.
struct BatchLineFigures {
    std::optional<db::Decimal> Margin, ValueDiff, ChangePercent;
};
BatchLineFigures BatchLineCalculatedFigures(const QString &UpdateType, const db::Money &NewPrice,
                                            const db::Money &OldPrice, const db::Money &ReferenceValue);

// Makes the lines of price batch BatchNo when it has none: one line per
// item (or descriptor) of the batch's inclusive ranges (each applied when
// its bound is not blank, compared as text), in code order, with its old
// price, reference value and the new price of the batch's rule rounded to
// its step (NEARESTAMOUNT, 0.01 when 0) by the company's rounding style,
// and the new price with the code's tax. The rules run in the program,
// once per base value and tax group among the codes; the lines are made
// from those prices in one statement. Written in one unit of work, with
// the wait form "Generating Batch Data..." counting the lines. The number
// of lines made.
int GenerateBatchPriceLines(int BatchNo);
// Posts price batch BatchNo (PRICINGBATCHUPDATE): its ticked lines in line
// order ("Buy Price" STDBUYPRICE; "Sell Price" STDSELLPRICE, with
// STDSELLPRICEINCTAX when NEWPRICEWITHTAX is not 0; "Specific Level" the
// batch's method and the line's factor into the level row, inserted when
// missing only with INSERTPRICELEVEL), then the batch "Updated" with
// today's date. The status is read again inside the unit: a batch posted
// meanwhile (another window, another workstation) is refused. Any error
// rolls everything back and reaches the caller.
void PostPricingBatch(int BatchNo);
// Ticks (Selected) or unticks the batch's lines: all of them, or only
// those whose SYSUNIQUEID is listed (the rows a filtered grid shows), in
// one unit of work.
void SetPricingBatchLinesSelected(int BatchNo, bool Selected, const QList<qint64> &LineIds = {});
// Posts price file update UpdateNo (PRICINGFILEUPDATE) the same way: "Buy
// Price" writes STDBUYPRICE and, matched to a supplier, UNITBUYPRICE of
// MATCHEDSUPPLIER's buy-price row; "Sell Price" writes STDSELLPRICE only. A
// code listed twice ends with its last line's price.
void PostPricingFileUpdate(int UpdateNo);
// Makes the lines of price file update UpdateNo when it has none: for each
// of Rows, in order, the item (or descriptor) whose code is the row's, or,
// matched to a supplier's codes, the code of MATCHEDSUPPLIER's buy-price
// row with the row's supplier code (the first such row), both compared
// without regard to case; a code not found and a price equal to the one
// being updated (STDBUYPRICE or STDSELLPRICE) make no line. A line has
// the master's code, description and unit, the old and the new price and,
// when the old price is above 0, the change in percent to 2 decimals. One
// unit of work; the number of lines made.
int GeneratePriceFileLines(int UpdateNo, const QList<PriceFileRow> &Rows);

} // namespace items
