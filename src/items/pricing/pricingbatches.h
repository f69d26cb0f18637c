#pragma once
// Posting price batches and price file updates: every ticked line's price
// and the batch's new status are written in one unit of work, so that a
// posting either changes every price and marks the batch "Updated", or
// changes nothing and leaves it "Planned" to be posted again.

#include <QList>
#include <QString>

namespace items {

// Makes the lines of price batch BatchNo when it has none: one line per
// item (or descriptor) of the batch's inclusive ranges (each applied when
// its bound is not blank, compared as text), in code order, with its old
// price, reference value and the new price of the batch's rule rounded to
// its step (NEARESTAMOUNT, 0.01 when 0) by the company's rounding style,
// and the new price with the code's tax. Written in one unit of work, with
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

} // namespace items
