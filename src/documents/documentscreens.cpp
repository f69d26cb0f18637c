/*
 * Ties screen names to the routines that open them. The lambdas here ignore their argument list
 * and return an empty QVariant, so the caller learns nothing about the outcome; the last three
 * calls leave registration to the dialogs' own modules.
 */
#include "documents/documentscreens.h"

#include "core/screenregistry.h"
#include "documents/frmbatchmatrices.h"
#include "documents/frmorderdeposit.h"
#include "documents/frmsourcequantities.h"
#include "documents/kitsets/frmkitsets.h"
#include "documents/lists/frmtemplates.h"

namespace documents {

void RegisterDocumentScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowKitsets"), [](const QVariantList &) {
        ShowKitsets();
        return QVariant();
    });
    // "ShowTemplates" is the name older menus and scripts call.
    for (const char *name : {"ShowLists", "ShowTemplates"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowLists();
            return QVariant();
        });
    RegisterOrderDepositDialog();
    RegisterBatchMatrices();
    RegisterLineSourceDialogs();
}

} // namespace documents
