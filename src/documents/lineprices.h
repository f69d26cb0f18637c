#pragma once
// The price rules every priced document line follows whatever its screen:
// when a customer price counts as typed, the base price the engine starts
// from, the tax rate of a tax code, a net unit price from a price typed
// with tax, pack quantities, the batch discount's ratio, the check of a
// typed line code and the code of a scanned bar code, and the loop that
// posts many lines at once in one unit of work. The sales order lines, the
// direct invoice lines and the job order lines price through these;
// reading and writing each table's line columns stays with its screen.

#include "platform/db/decimal.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace documents {

// The tolerance within which the calculated and the customer price of a
// sales or invoice line count as the same.
db::Decimal CustomerPriceTolerance();

// The customer price was typed by the user (and is to be kept): never
// after a code or unit change; otherwise when the calculated and the
// customer price differ by Tolerance or more.
bool KeepCustomerPrice(bool CodeChanged, const db::Money &CalculatedPrice, const db::Money &CustomerPrice,
                       const db::Decimal &Tolerance);
inline bool KeepCustomerPrice(bool CodeChanged, const db::Money &CalculatedPrice, const db::Money &CustomerPrice)
{
    return KeepCustomerPrice(CodeChanged, CalculatedPrice, CustomerPrice, CustomerPriceTolerance());
}

// The base price handed to the engine: the customer price when it is kept;
// else the standard price, except that a custom-sourced item on a line
// being inserted without a standard price starts from its price rule's
// base value (read only in that case).
db::Money BasePriceForEngine(bool KeepCustomer, const db::Money &StandardPrice, const db::Money &CustomerPrice,
                             bool Inserting, const QString &CodeType, const QString &Code);

// The rate of a tax code (TAXCODES.TAXRATE); 0 for a blank code or one
// without a row.
db::Decimal TaxRateOf(const QString &TaxCode);
// The net unit price of a price typed with tax: Inclusive / (1 + r / 100),
// unrounded (to the engine's ten decimals).
db::Money UnitPriceFromInclusive(const db::Money &Inclusive, const db::Decimal &TaxRate);

// The pack quantity of an ordered quantity, and back, at six decimals half
// away from zero; none for a conversion that is not above 0.
std::optional<double> PackQtyFromOrderQty(double OrderQty, double Conversion);
std::optional<double> OrderQtyFromPackQty(double PackQty, double Conversion);

// The ratio F of the batch discount's ratio choice: (N / 100 x (order
// amount + line discount amount)) / line discount amount, to three
// decimals; none when the order has no line discount (nothing is then
// changed).
std::optional<db::Decimal> BatchDiscountRatio(const db::Money &OriginalOrderAmount,
                                              const db::Money &LineDiscountAmount, const db::Decimal &NewDiscount);

// A currency change reprices every line; an exchange-rate change alone
// only the lines without a price override.
bool LineNeedsRepricing(bool OnlyUnlocked, bool PriceOverride);

// --- typed codes

extern const char *const kItemCodeUnknown;     // "Sorry - This Item Code does not exist"
extern const char *const kDescriptorUnknown;   // "Sorry - This Descriptor does not exist"
extern const char *const kLabourCodeUnknown;   // "Sorry - This Labour Code does not exist"
extern const char *const kTaskBillUnknown;     // "Sorry - This Task Bill does not exist"
extern const char *const kNotAKitset;          // "This Code has not been defined as a Kitset or is InActive"
extern const char *const kSelectACode;         // "Please select a code"

// The check of a code typed into a line's code edit, by line type ("Item
// Code", "Descriptor Code", "Labour Code", "Kitset Code", "Task Bill
// Code"): the stored spelling of the code, or the message that refuses it.
// A kitset must be an active descriptor with a kitset definition.
// Catalogue codes and other types are not checked; a blank code passes
// unchanged.
struct TypedCodeCheck {
    bool Accepted = true;
    QString Code;
    QString Message;
};
TypedCodeCheck CheckTypedLineCode(const QString &LineType, const QString &Typed);
// The same as a code editor's check: false with the refusal's message, or
// true with Value the code accepted.
bool AcceptTypedLineCode(const QString &LineType, QString &Value, QString &Message);

// The "Bar Code" prompt of a line's code editor; false when cancelled.
bool PromptLineBarcode(QString &Scanned);

// The code of a scanned bar code for an item line (ITEMBARCODES, then the
// item's own ITEMBARCODE) or a descriptor line (DESCRIPTORBARCODE), each
// retried without regard to case; blank when none matches or for other
// line types.
QString BarcodeLineCode(const QString &LineType, const QString &Scanned);

// --- loops over the lines

// One pass over a document's lines that posts what it changes. All posts,
// and whatever AfterPost does, join one unit of work on the lines' update
// transaction, committed at the end: an error part way rolls everything
// back, reopens the lines as they are stored and passes on. The progress
// shows Progress over the number of lines and is hidden on every exit.
struct LinesLoop {
    QString Progress;
    // Whether the current line takes part; edits made here are part of it.
    std::function<bool(db::DataSet &)> Select;
    // Before pricing, with the line in edit: the columns the loop sets.
    std::function<void(db::DataSet &)> Prepare;
    // Prices the current line (in edit).
    std::function<void(db::DataSet &)> Price;
    // After each post: the order pricing step.
    std::function<void()> AfterPost;
    // After the last line, in the loop's unit of work: a step over the
    // whole order that only its final lines decide.
    std::function<void()> AfterAll;
};
// Runs the loop; the number of lines posted.
int RunLinesLoop(db::SqlDataSet &Lines, const LinesLoop &Loop);

} // namespace documents
