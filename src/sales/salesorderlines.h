#pragma once
// The rules of a sales order line that do not need the screen: the line
// types and what their code edit offers, the check of a typed code, the
// stock warning, the captions of the line's info bar, and the loops that
// post many lines at once (batch discount, repricing), each in one unit of
// work.

#include "sales/linepricing.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class SqlDataSet;
class Transaction;
}

namespace sales {

// The four line types, in the order the Line Type combo offers them.
const QStringList &SalesLineTypes();

// What the code edit and the unit edit offer for a line type.
struct CodeEditButtons {
    bool Lookup = false;        // button 0
    bool BarCode = false;       // button 1
    bool CustomProduct = false; // button 2: custom-sourced items only
    bool OpenMaster = false;    // button 3
    bool UnitLookup = false;    // lookup 3000 over the item's units; else free text
    bool KitsetContents = false;
};
CodeEditButtons CodeEditButtonsFor(const QString &LineType, bool CustomSourcedItem);
// The unit may be changed on item lines with nothing picked.
bool UnitEditEnabled(const QString &LineType, const db::Decimal &PickedQty);
// The code lookup of a line type: 1004 items, 1047 descriptors, 1042
// kitsets; 0 for catalogue lines (picked through their catalogue).
int LineCodeLookup(const QString &LineType);

// The check of a code typed into a line's code edit (documents/lineprices.h).
using documents::CheckTypedLineCode;
using documents::TypedCodeCheck;
using documents::kDescriptorUnknown;
using documents::kItemCodeUnknown;
using documents::kNotAKitset;
using documents::kSelectACode;
extern const char *const kInsufficientStock;     // "There is insufficient stock for this Order Qty"
extern const char *const kRecalculateQuestion;   // "Would you like to recalculate line prices?"
extern const char *const kRecalculatingProgress; // "Recalculating line prices..."

// --- the stock warning

struct StockWarningFacts {
    QString LineType;
    QString Code;
    double OrderQty = 0;
    double OnHand = 0;
    bool WarningsOn = false;      // SALESRULES.SHOWSTOCKWARNINGMESSAGE
    bool OrderCopy = false;
    bool CustomProduct = false;   // as the caller judges it (code or quantity change)
    QString SupplyMethod;         // StockWarningSupplyMethod
};
bool StockWarningApplies(const StockWarningFacts &Facts);
// The supply method the warning goes by: the item's own while the line is
// being inserted, else the line's source row's.
QString StockWarningSupplyMethod(bool Inserting, const QString &ItemCode, qint64 LineKey);

// --- captions of the info bar

QString StockCaption(const QString &OnHand, const QString &Available, const QString &Unit,
                     const QString *Free = nullptr);
QString RentalStockCaption(const QString &Opening, const QString &Out, const QString &In, const QString &Closing);
QString MaxKitsetQtyCaption(int Available);

// --- the line-add timer

// A "System Action" script for "Sales;Sales Order Creation" exists for the
// user or for "ALL_USERS": the order screen then leaves the first line to
// it.
bool HasSalesOrderCreationScript(const QString &UserName);

// --- loops over the lines

// One pass over an order's lines that posts what it changes: the batch
// discount and the three repricings, run by documents::RunLinesLoop (one
// unit of work on the lines' update transaction, the order pricing step in
// it too). Lines is the order's lines dataset; Header the pricing context
// of its header.
struct LinesLoop {
    // Shown on the progress form, its maximum the number of lines.
    QString Progress;
    // Whether the current line takes part; edits made here are part of it.
    std::function<bool(db::DataSet &)> Select;
    // Before pricing, with the line in edit: the columns the loop sets.
    std::function<void(db::DataSet &)> Prepare;
    // The pricing mode the lines are priced with.
    int PricingMode = PriceTyped;
    // After each post: the order pricing step (the screen's after-post).
    std::function<void()> AfterPost;
};
// Runs the loop; the number of lines posted.
int RunLinesLoop(db::SqlDataSet &Lines, const OrderPricingContext &Header, const LinesLoop &Loop);

// The loops by name.
LinesLoop BatchDiscountLoop(BatchDiscountScope Scope, const db::Decimal &NewDiscount, const db::Decimal &Ratio);
// After a customer or price-level change: every line, its tax code from the
// matrix again for the header's customer and tax group.
LinesLoop CustomerRepricingLoop(const OrderPricingContext &Header);
// After a currency (OnlyUnlocked false) or exchange-rate change: the lines
// that need it, their override cleared.
LinesLoop CurrencyRepricingLoop(bool OnlyUnlocked);

} // namespace sales
