/*
 * Holds the value rules of labour codes and their sell rates, working on whatever entry or row the
 * caller passes in. The two Check functions run ahead of a save and stop it by throwing at the
 * first failed rule, with required values tested before the database is asked about duplicates.
 * CheckLabourBeforePost can also change the entry, setting its standard cost through
 * LabourStandardCost. LabourRateOf touches no data set: it turns a method name and figures into a
 * rate and a caption.
 */
#include "items/labour/labourrules.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "items/master/itempricing.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

const QString kTable = QStringLiteral("LABOURMASTER");

QString text(db::DataSet &Entry, const char *Field)
{
    return Entry.fieldByName(QLatin1String(Field)).asString();
}

// Spaces alone count as blank, so a code made of them is refused like an empty one.
bool blank(db::DataSet &Entry, const char *Field)
{
    return text(Entry, Field).trimmed().isEmpty();
}

db::Decimal decimal(db::DataSet &Entry, const char *Field)
{
    return pricing::decimalOf(Entry.fieldByName(QLatin1String(Field)).value());
}

} // namespace

void SetNewLabourDefaults(db::DataSet &Entry)
{
    Entry.fieldByName(QStringLiteral("TAXGROUP"))
        .setValue(core::GetSystemMasterValue(QStringLiteral("DEFAULTPURCTAXGROUP")));
    Entry.fieldByName(QStringLiteral("LABOURSTATUS")).setValue(QStringLiteral("Active"));
    Entry.fieldByName(QStringLiteral("WARRANTYAPPLIES")).setValue(false);
    Entry.fieldByName(QStringLiteral("SCHEDULEEFFICIENCYPERCENT")).setValue(100);
    Entry.fieldByName(QStringLiteral("NOOFRESOURCES")).setValue(1);
    Entry.fieldByName(QStringLiteral("MINIMUMGAPINMINUTES")).setValue(5);
}

db::Money LabourStandardCost(const db::Money &DirectCost, const db::Decimal &VariableOverheadPercent,
                             const db::Money &FixedOverhead)
{
    // With a direct cost of 40, a variable overhead of 15 % and a fixed overhead of 2.50, the
    // factor is 1.15 and the result 40 x 1.15 + 2.50 = 48.50. The percentage does not raise the
    // fixed part.
    const db::Decimal factor = db::Decimal(1) + pricing::quotient(VariableOverheadPercent, db::Decimal(100));
    return pricing::product(DirectCost, factor) + FixedOverhead;
}

void CheckLabourBeforePost(db::DataSet &Entry)
{
    if (blank(Entry, "LABOURCODE"))
        throw core::RecordRefused(QStringLiteral("Please enter an Labour Code"));
    if (blank(Entry, "LABOURUNIT"))
        throw core::RecordRefused(QStringLiteral("Please select a Labour Unit"));
    if (Entry.fieldByName(QStringLiteral("WARRANTYAPPLIES")).asBool() && blank(Entry, "WARRANTYCODE"))
        throw core::RecordRefused(QStringLiteral("If you choose to apply a warranty, you must select one"));
    // Only an insert looks for duplicates here, since a saved code would find its own row in the
    // table.
    if (Entry.state() == db::DataSetState::Insert) {
        if (common::RecordExists(kTable, QStringLiteral("LABOURCODE"), text(Entry, "LABOURCODE")))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Labour Codes are not allowed"));
        if (common::RecordExists(kTable, QStringLiteral("LABOURBARCODE"), text(Entry, "LABOURBARCODE")))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Barcodes are not allowed"));
        // A new code keeps the standard cost typed for it.
        return;
    }
    db::Field &cost = Entry.fieldByName(QStringLiteral("STANDARDCOST"));
    // A changed cost is taken as typed and kept, but only for this save. If the breakdown gives
    // 48.50 and 50 is typed, 50 is saved; the next edit that leaves the cost alone finds 50 on
    // both sides and puts 48.50 back. Retyping the same figure counts as no change.
    if (pricing::decimalOf(cost.value()) != pricing::decimalOf(cost.oldValue()))
        return;
    const db::Money calculated = LabourStandardCost(decimal(Entry, "LABOURDIRECTCOST"),
                                                    decimal(Entry, "LABOURVAROHPERCENT"),
                                                    decimal(Entry, "LABOURFIXEDOHCOST"));
    // The column keeps four decimals.
    cost.setValue(QVariant::fromValue(calculated.rounded(4)));
}

LabourRateResult LabourRateOf(const QString &Method, const db::Money &StandardRate, const db::Money &StandardCost,
                              const db::Decimal &Value)
{
    // The position in LabourRateRuleNames() decides both whether the method is known and which
    // caption it gets, so reordering those names changes the captions below.
    const int index = PriceMethodIndex(Method, LabourRateRuleNames());
    if (index < 0)
        return {.known = false, .valueCaption = QStringLiteral("% Value")};
    // The percentage rules are those at positions 2, 3, 6 and 7.
    const bool percent = index == 2 || index == 3 || index == 6 || index == 7;
    return {.known = true,
            .rate = ApplyLabourRateRule(Method, StandardRate, StandardCost, Value),
            .valueCaption = percent ? QStringLiteral("% Value") : QStringLiteral("$ Value")};
}

void CheckLabourRateBeforePost(db::DataSet &Row)
{
    if (blank(Row, "RATELEVEL"))
        throw core::RecordRefused(QStringLiteral("Please select a Price Level"));
    if (blank(Row, "CALCULATIONMETHOD"))
        throw core::RecordRefused(QStringLiteral("Please select a Calculation Method"));
    if (decimal(Row, "PRICEFACTOR") == db::Decimal(0))
        throw core::RecordRefused(QStringLiteral("Please enter a value"));
    // The state is tested first, so the table is read for new rows only; an edited row would match
    // itself.
    if (Row.state() == db::DataSetState::Insert
        && common::RecordExistsByTwoKeys(QStringLiteral("LABOURSELLRATES"), QStringLiteral("LABOURCODE"),
                                         QStringLiteral("RATELEVEL"), text(Row, "LABOURCODE"), text(Row, "RATELEVEL")))
        throw core::RecordRefused(kDuplicateRateLevels);
}

} // namespace items
