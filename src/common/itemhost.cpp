/*
 * Maps tracking field names to kinds and item flags through one table, builds the supplier
 * condition for buy prices, and hands out the current item host. The lookups chain: a name becomes
 * a kind, the kind becomes a flag, and a name counts as a tracking field when that chain ends in a
 * flag. Item questions go through a provider slot, whose null host refuses them with a report
 * until a real one is installed.
 */
#include "common/commonsettings.h"
#include "common/itemhost.h"

#include "core/providers.h"

#include <iterator>

namespace common {

namespace {

// A row's position in the table below is its kind number, so reordering rows changes what callers
// get for a name.
struct TrackingKind {
    const char *field;
    const char *flag;
};
constexpr TrackingKind kTrackingKinds[] = {
    {"SERIALNO", "SERIALTRACKED"},   {"EXPIRYDATE", "EXPIRYTRACKED"}, {"REVISIONNO", "REVISIONTRACKED"},
    {"BATCHNO", "BATCHTRACKED"},     {"ITEMCOLOUR", "COLOURTRACKED"}, {"ITEMGRADE", "GRADETRACKED"},
    {"ITEMSIZE", "SIZETRACKED"},
};

} // namespace

int TrackingKindOfField(const QString &FieldName)
{
    // Blanks around the name and its letter case do not matter: " batchno " becomes "BATCHNO",
    // matches row 3 and so leads to BATCHTRACKED.
    const QString name = FieldName.trimmed().toUpper();
    for (int kind = 0; kind < int(std::size(kTrackingKinds)); ++kind)
        if (name == QLatin1String(kTrackingKinds[kind].field))
            return kind;
    return -1;
}

const char *TrackingFlagOfKind(int Kind)
{
    // The range check lets the -1 of an unknown name pass straight through to a null flag.
    return Kind >= 0 && Kind < int(std::size(kTrackingKinds)) ? kTrackingKinds[Kind].flag : nullptr;
}

const char *TrackingFlagOfField(const QString &FieldName)
{
    return TrackingFlagOfKind(TrackingKindOfField(FieldName));
}

bool IsTrackingFieldName(const QString &FieldName)
{
    return TrackingFlagOfField(FieldName) != nullptr;
}

bool IsContainerTrackingColumn(int Tag)
{
    const QString style = commonSettings().ContainerTrackingStyle;
    return (Tag == 1013 && style == QLatin1String("Use Grade for Tracking"))
        || (Tag == 1012 && style == QLatin1String("Use Colour for Tracking"));
}

QString BuyPriceSupplierCondition(bool IsItem)
{
    return IsItem ? QStringLiteral("(not exists (select 1 from ITEMBUYPRICES B where B.ITEMCODE=:PARAMONE) or SUPPLIER "
                                   "in (select B.SUPPLIER from ITEMBUYPRICES B where B.ITEMCODE=:PARAMONE))")
                  : QStringLiteral("(not exists (select 1 from DESCRIPTORBUYPRICES B where "
                                   "B.DESCRIPTORCODE=:PARAMONE) or SUPPLIER in (select B.SUPPLIER from "
                                   "DESCRIPTORBUYPRICES B where B.DESCRIPTORCODE=:PARAMONE))");
}

namespace {

class NullItemHost final : public ItemHost {
public:
    bool IsBuyPriceSupplier(const QString &, const QString &, bool, bool &found) override { return refuse(found); }
    bool TrackingFieldInUse(const QString &, bool &inUse) override { return refuse(inUse); }
    bool ItemTrackedForField(const QString &, const QString &, bool &tracked) override { return refuse(tracked); }
    bool IsItemRestrictedBy(const QString &, int, bool &restricted) override { return refuse(restricted); }
    bool GetSupersedingItem(const QString &ItemCode, QString &NewItemCode) override
    {
        // The item stands in for its own successor, so the code stays usable even though the
        // answer is false.
        NewItemCode = ItemCode;
        return core::ReportUnavailable(kItemsUnavailable);
    }
    bool GetNextTaxBreakdownSequence(const QString &, int &Sequence) override
    {
        Sequence = 0;
        return core::ReportUnavailable(kItemsUnavailable);
    }
    // Plain formats are still a readable grid: nothing to tell the user.

private:
    static bool refuse(bool &answer)
    {
        // The answer is set before the refusal is reported, so a caller that ignores the result
        // still reads a definite no.
        answer = false;
        return core::ReportUnavailable(kItemsUnavailable);
    }
};

using ItemSlot = core::ProviderSlot<ItemHost, NullItemHost>;

} // namespace

ItemHost &itemHost()
{
    return ItemSlot::get();
}

void installItemHost(ItemHost *host)
{
    ItemSlot::install(host);
}

bool itemHostInstalled()
{
    return ItemSlot::installed();
}

} // namespace common
