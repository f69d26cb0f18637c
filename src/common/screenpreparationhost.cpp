/*
 * Routes the currency step of screen preparation through one provider slot, so the install
 * function, the queries and the calls all see the same provider.
 */
#include "common/screenpreparationhost.h"

#include "core/providers.h"

namespace common {

namespace {

class NullScreenPreparationHost final : public ScreenPreparationHost {
public:
    bool SetCurrencyDecimalPlaces(QWidget *, const QString &, const QString &, int) override
    {
        return core::ReportUnavailable(kCurrencyDecimalsUnavailable);
    }
};

using PreparationSlot = core::ProviderSlot<ScreenPreparationHost, NullScreenPreparationHost>;

} // namespace

ScreenPreparationHost &screenPreparationHost()
{
    return PreparationSlot::get();
}

ScreenPreparationHost *installedScreenPreparationHost()
{
    // The slot is asked first because get() also answers with nothing installed; callers that must
    // skip the step quietly need the null.
    return PreparationSlot::installed() ? &PreparationSlot::get() : nullptr;
}

void installScreenPreparationHost(ScreenPreparationHost *host)
{
    PreparationSlot::install(host);
}

bool screenPreparationHostInstalled()
{
    return PreparationSlot::installed();
}

} // namespace common
