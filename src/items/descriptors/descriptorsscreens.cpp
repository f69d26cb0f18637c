/*
 * Registers four open routines by name, each a lambda that unpacks positional arguments and calls
 * the typed function, returning an empty QVariant. args.value(i) past the end of the list gives an
 * invalid QVariant, so a short call opens its screen with an empty code and a false flag.
 */
#include "items/descriptors/frmdescriptormaster.h"
#include "items/descriptors/frmdescriptorpricing.h"
#include "items/descriptors/frmhtmleditor.h"
#include "items/itemscreens.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"

namespace items {

void RegisterDescriptorScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowDescriptorMaster"), [](const QVariantList &args) {
        ShowDescriptorMaster(args.value(0).toString(), args.value(1).toBool());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowDescriptorPricing"), [](const QVariantList &args) {
        ShowDescriptorPricing(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowDescriptorCosting"), [](const QVariantList &args) {
        ShowDescriptorCosting(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("EditHtmlField"), [](const QVariantList &args) {
        // The data set travels as a QObject pointer, and qobject_cast turns an object of another
        // class into null.
        EditHtmlField(qobject_cast<db::DataSet *>(args.value(0).value<QObject *>()), args.value(1).toString());
        return QVariant();
    });
}

} // namespace items
