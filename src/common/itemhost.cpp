#include "common/commonsettings.h"
#include "common/itemhost.h"

#include "core/providers.h"

namespace common {

const char *TrackingFlagOfField(const QString &FieldName)
{
    struct Kind {
        const char *field;
        const char *flag;
    };
    static constexpr Kind kinds[] = {
        {"SERIALNO", "SERIALTRACKED"},   {"EXPIRYDATE", "EXPIRYTRACKED"}, {"REVISIONNO", "REVISIONTRACKED"},
        {"BATCHNO", "BATCHTRACKED"},     {"ITEMCOLOUR", "COLOURTRACKED"}, {"ITEMGRADE", "GRADETRACKED"},
        {"ITEMSIZE", "SIZETRACKED"},
    };
    const QString name = FieldName.trimmed().toUpper();
    for (const Kind &k : kinds)
        if (name == QLatin1String(k.field))
            return k.flag;
    return nullptr;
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

namespace {

class NullItemHost final : public ItemHost {
public:
    bool IsBuyPriceSupplier(const QString &, const QString &, bool, bool &found) override { return refuse(found); }
    bool TrackingFieldInUse(const QString &, bool &inUse) override { return refuse(inUse); }
    bool ItemTrackedForField(const QString &, const QString &, bool &tracked) override { return refuse(tracked); }

private:
    static bool refuse(bool &answer)
    {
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
