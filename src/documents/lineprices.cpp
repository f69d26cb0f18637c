/*
 * Works out prices, quantities and codes for document lines and runs the loop that edits and posts
 * many of them. KeepCustomerPrice decides whether a typed price stands, and its answer goes into
 * BasePriceForEngine; TaxRateOf supplies the percentage UnitPriceFromInclusive divides out. The
 * code checks look up the master tables and hand back a code or a message without touching a line.
 * RunLinesLoop does the posting and leaves the choice and pricing of lines to its callbacks.
 */
#include "documents/lineprices.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "documents/orderlinetools.h"
#include "items/itemservices.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/database.h"

#include <QElapsedTimer>

namespace documents {

// The header's extern declarations give these constants external linkage; without that include
// they would be private to this source and other users would fail to link.
const char *const kItemCodeUnknown = "Sorry - This Item Code does not exist";
const char *const kDescriptorUnknown = "Sorry - This Descriptor does not exist";
const char *const kLabourCodeUnknown = "Sorry - This Labour Code does not exist";
const char *const kTaskBillUnknown = "Sorry - This Task Bill does not exist";
const char *const kNotAKitset = "This Code has not been defined as a Kitset or is InActive";
const char *const kSelectACode = "Please select a code";

db::Decimal CustomerPriceTolerance()
{
    return db::Decimal(1, 3);
}

bool KeepCustomerPrice(bool CodeChanged, const db::Money &CalculatedPrice, const db::Money &CustomerPrice,
                       const db::Decimal &Tolerance)
{
    // Tested before the prices, because after a change the customer price still belongs to the old
    // code or unit.
    if (CodeChanged)
        return false;
    // With a tolerance of 0.01, a calculated 20.00 against a customer price of 19.50 is kept,
    // while 19.995 counts as the same price and is not.
    return !IsNearlyZero(CalculatedPrice - CustomerPrice, Tolerance);
}

db::Money BasePriceForEngine(bool KeepCustomer, const db::Money &StandardPrice, const db::Money &CustomerPrice,
                             bool Inserting, const QString &CodeType, const QString &Code)
{
    // A kept price is used even when it is zero, so a line deliberately priced at 0 does not fall
    // back to the standard price.
    if (KeepCustomer)
        return CustomerPrice;
    // The lookup of the item stands last, so it runs only for an item line being inserted with no
    // standard price.
    if (Inserting && StandardPrice.isZero() && items::GetCodeTypeKind(CodeType) == 0
        && items::IsCustomSourcedItem(Code, false))
        return items::GetPriceRuleBaseValue(Code, true, QString());
    return StandardPrice;
}

db::Decimal TaxRateOf(const QString &TaxCode)
{
    if (TaxCode.trimmed().isEmpty())
        return db::Decimal(0);
    db::Query q(&items::pricing::priceDatabase(), QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :CODE"),
                items::pricing::priceTransaction());
    q.setParam(QStringLiteral("CODE"), TaxCode);
    q.execute();
    // The rate is a percentage, not a fraction: 15 means 15 percent.
    const db::Decimal rate = q.next() ? items::pricing::decimalOf(q.value(0)) : db::Decimal(0);
    q.close();
    return rate;
}

db::Money UnitPriceFromInclusive(const db::Money &Inclusive, const db::Decimal &TaxRate)
{
    // At a rate of 15 the divisor is 1 + 0.15 = 1.15, so 115.00 with tax gives 100.00 net; at 0
    // the price comes back unchanged.
    const db::Decimal divisor =
        db::Decimal(1) + TaxRate.dividedBy(db::Decimal(100), items::pricing::kPriceScale);
    return items::pricing::quotient(Inclusive, divisor);
}

namespace {
double roundSixPlaces(double Value)
{
    return db::Decimal::fromDouble(Value).rounded(6).toDouble();
}
} // namespace

std::optional<double> PackQtyFromOrderQty(double OrderQty, double Conversion)
{
    // Written as a negated comparison so that a NaN conversion is refused as well as zero and
    // negative ones.
    if (!(Conversion > 0))
        return std::nullopt;
    // 30 ordered at a conversion of 12 is 2.5 packs. Rounding makes the way back inexact: 10 at 3
    // gives 3.333333 packs, which converts back to 9.999999.
    return roundSixPlaces(OrderQty / Conversion);
}

std::optional<double> OrderQtyFromPackQty(double PackQty, double Conversion)
{
    if (!(Conversion > 0))
        return std::nullopt;
    return roundSixPlaces(PackQty * Conversion);
}

std::optional<db::Decimal> BatchDiscountRatio(const db::Money &OriginalOrderAmount,
                                              const db::Money &LineDiscountAmount, const db::Decimal &NewDiscount)
{
    // The line discount is the divisor below, so zero has to leave here.
    if (LineDiscountAmount.isZero())
        return std::nullopt;
    // An amount of 900 with 100 of line discount has a gross of 1000; a new discount of 15 percent
    // aims at 150, and 150 / 100 gives the ratio 1.5.
    const db::Decimal gross = OriginalOrderAmount + LineDiscountAmount;
    const db::Decimal target = NewDiscount.dividedBy(db::Decimal(100), items::pricing::kPriceScale) * gross;
    return target.dividedBy(LineDiscountAmount, 3);
}

bool LineNeedsRepricing(bool OnlyUnlocked, bool PriceOverride)
{
    // False in one case only: unlocked lines alone are wanted and this line has an override.
    return !OnlyUnlocked || !PriceOverride;
}

TypedCodeCheck CheckTypedLineCode(const QString &LineType, const QString &Typed)
{
    TypedCodeCheck c;
    // Set first, so that the exits below, refusals included, carry the text as typed until a
    // stored spelling replaces it.
    c.Code = Typed;
    if (Typed.trimmed().isEmpty())
        return c;
    const auto refuse = [&](const char *message) {
        c.Accepted = false;
        c.Message = QLatin1String(message);
        return c;
    };
    const auto stored = [&](const char *table, const char *column, const char *message) {
        if (!common::RecordExists(QLatin1String(table), QLatin1String(column), Typed))
            return refuse(message);
        // The line takes the key as the table spells it, so that it agrees with the master row.
        c.Code = core::GetKeyAsStored(QLatin1String(table), QLatin1String(column), Typed, false);
        return c;
    };
    if (LineType == QLatin1String("Item Code"))
        return stored("ITEMMASTER", "ITEMCODE", kItemCodeUnknown);
    if (LineType == QLatin1String("Descriptor Code"))
        return stored("DESCRIPTORMASTER", "DESCRIPTORCODE", kDescriptorUnknown);
    if (LineType == QLatin1String("Labour Code"))
        return stored("LABOURMASTER", "LABOURCODE", kLabourCodeUnknown);
    if (LineType == QLatin1String("Task Bill Code"))
        return stored("TASKBILLMASTER", "TASKBILLCODE", kTaskBillUnknown);
    if (LineType == QLatin1String("Kitset Code")) {
        // An active descriptor that was never defined as a kitset is refused
        // too: taking it would leave the line without a code.
        if (!common::RecordExistsWhere(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"), Typed,
                                       QStringLiteral("DESCRIPTORSTATUS<>'InActive'")))
            return refuse(kNotAKitset);
        return stored("KITSETMASTER", "KITSETCODE", kNotAKitset);
    }
    return c;
}

bool AcceptTypedLineCode(const QString &LineType, QString &Value, QString &Message)
{
    // A refusal leaves Value as typed, and an accepted code leaves Message as it was.
    const TypedCodeCheck check = CheckTypedLineCode(LineType, Value);
    if (!check.Accepted) {
        Message = check.Message;
        return false;
    }
    Value = check.Code;
    return true;
}

bool PromptLineBarcode(QString &Scanned)
{
    return core::PromptScanBarcode(Scanned, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code"));
}

QString BarcodeLineCode(const QString &LineType, const QString &Scanned)
{
    if (Scanned.trimmed().isEmpty())
        return QString();
    if (LineType == QLatin1String("Item Code")) {
        // A match in ITEMBARCODES wins; the item's own bar code is tried only when this gives no
        // code.
        const QString code = core::GetFieldValueByKey(QStringLiteral("ITEMBARCODES"), QStringLiteral("ITEMCODE"),
                                                      Scanned, QStringLiteral("ITEMBARCODE"), true);
        if (!code.isEmpty())
            return code;
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), Scanned,
                                        QStringLiteral("ITEMBARCODE"), true);
    }
    if (LineType == QLatin1String("Descriptor Code"))
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"), Scanned,
                                        QStringLiteral("DESCRIPTORBARCODE"), true);
    return QString();
}

int RunLinesLoop(db::SqlDataSet &Lines, const LinesLoop &Loop)
{
    int posted = 0;
    // Fetched in full first, since the progress range and the step size below depend on the final
    // record count.
    Lines.fetchAll();
    core::ShowProgress(Loop.Progress, Lines.recordCount(), false);
    try {
        // Declared inside the try block, so an exception destroys the unit before the handler runs
        // and the reopening there reads the lines after the rollback.
        db::UnitOfWork unit(Lines.updateTransaction());
        Lines.first();
        int step = 0;
        // The progress moves in hundredths, and at most every 50 ms: each
        // step lets the interface run and repaints the bar, which costs
        // more than a line; a few steps a second look as smooth.
        const int every = qMax(1, Lines.recordCount() / 100);
        QElapsedTimer sinceStep;
        sinceStep.start();
        while (!Lines.eof()) {
            // The increment stands first in the condition so that it counts every line, whether or
            // not it is selected or the bar moves.
            if (++step % every == 0 && sinceStep.elapsed() >= 50) {
                core::UpdateProgress(step);
                sinceStep.restart();
            }
            if (!Loop.Select || Loop.Select(Lines)) {
                Lines.edit();
                if (Loop.Prepare)
                    Loop.Prepare(Lines);
                if (Loop.Price)
                    Loop.Price(Lines);
                // Posted before AfterPost, so that the order step works with this line's new
                // values.
                Lines.post();
                ++posted;
                if (Loop.AfterPost)
                    Loop.AfterPost();
            }
            Lines.next();
        }
        // Has to come before the commit, or a failure in it could no longer undo the lines.
        if (Loop.AfterAll)
            Loop.AfterAll();
        unit.commit();
    } catch (...) {
        core::HideProgress();
        // What the grid holds was rolled back: show the lines as stored.
        if (Lines.isEditing())
            Lines.cancel();
        Lines.close();
        Lines.open();
        // The caller still gets the original error after the lines are shown again.
        throw;
    }
    core::HideProgress();
    return posted;
}

} // namespace documents
