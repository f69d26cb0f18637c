/*
 * Registers the entry routines of the labour screens under their names, so that each can be opened
 * by name with a code as its first argument.
 */
#include "items/itemscreens.h"
#include "items/labour/frmlabouralternates.h"
#include "items/labour/frmlabourcodes.h"
#include "items/labour/frmlabouroverridetimes.h"
#include "items/labour/frmlabourproperties.h"
#include "items/labour/frmlabourrates.h"

#include "core/screenregistry.h"

namespace items {

void RegisterLabourScreens()
{
    const std::pair<const char *, void (*)(const QString &)> routines[] = {
        {"ShowLabourCodes", ShowLabourCodes},
        {"ShowLabourRates", ShowLabourRates},
        {"ShowLabourOverrideTimes", ShowLabourOverrideTimes},
        {"ShowLabourAlternates", ShowLabourAlternates},
        {"ShowLabourProperties", ShowLabourProperties}};
    for (const auto &[name, show] : routines)
        core::RegisterOpenRoutine(QLatin1String(name), [show = show](const QVariantList &args) {
            // Called without arguments, value(0) is an invalid variant and the routine gets an
            // empty string.
            show(args.value(0).toString());
            return QVariant();
        });
}

} // namespace items
