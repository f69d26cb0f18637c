/*
 * Binds the set-up screens to names in the screen registry, so that a caller can open one by name
 * with a list of QVariant arguments and needs no header of the screen. RegisterSetupScreens gives
 * each name a small lambda that takes its arguments by position, calls the screen's plain C++
 * function and wraps what comes back. A screen without an answer returns an invalid QVariant. The
 * lambdas capture nothing, so they hold no state between calls, and where a screen has two names
 * both lead to the same call.
 */
#include "setup/setupscreens.h"

#include "core/screenregistry.h"
#include "setup/companies/frmcopydatabase.h"
#include "setup/customisation/frmdashboards.h"
#include "setup/customisation/frmglobaldatamerge.h"
#include "setup/customisation/frmglobalnamechange.h"
#include "setup/customisation/frmlookupfields.h"
#include "setup/customisation/frmrequiredfields.h"
#include "setup/customisation/frmuserdeftables.h"
#include "setup/companies/frmmulticomp.h"
#include "setup/frmalertmaster.h"
#include "setup/frmcustomize.h"
#include "setup/frmimageview.h"
#include "setup/frmnotesedit.h"
#include "setup/frmqueuemaster.h"
#include "setup/frmrunemailquery.h"
#include "setup/frmselectoption.h"
#include "setup/frmuserinfo.h"
#include "setup/settings/frmsystemsettings.h"
#include "platform/db/dataset.h"
#include "setup/setupservices.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/users/frmeditusers.h"

namespace setup {

// Registering only hands the routines over. No screen is built until one of them is called by its
// name.
void RegisterSetupScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowTypesEditor"), [](const QVariantList &args) {
        // value() gives an invalid QVariant for a position past the end, so a short argument list
        // does not fail: {78} alone opens type 78 with no default offered and an empty parent key.
        ShowTypesEditor(args.value(0).toInt(), args.value(1).toBool(), args.value(2).toString());
        return QVariant();
    });
    // The related toolbar's order dialog, under both its names.
    const core::OpenRoutine customize = [](const QVariantList &args) {
        // The answer of the dialog goes back to the caller inside the QVariant. Arguments left out
        // arrive as empty strings.
        return QVariant(CustomizeRelatedOrder(args.value(0).toString(), args.value(1).toString(), args.value(2).toString()));
    };
    core::RegisterOpenRoutine(QStringLiteral("CustomizeRelatedOrder"), customize);
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), customize);
    // The answer: accepted, then the choice (0 single, 1 grouped).
    // Under both names: a quote's conversion asks by the first, the
    // service orders by the second.
    const core::OpenRoutine selectOption = [](const QVariantList &) {
        // The grouped choice is the value handed into the dialog.
        int choice = 1;
        const bool accepted = ShowSelectOption(choice);
        // The answer travels as a nested list: {true, 0} means accepted with the single choice. A
        // caller has to look at the first element before it uses the second.
        return QVariant(QVariantList{accepted, choice});
    };
    core::RegisterOpenRoutine(QStringLiteral("SelectJobCreationMode"), selectOption);
    core::RegisterOpenRoutine(QStringLiteral("ShowSelectOption"), selectOption);
    // The notes editor over a memo's dataset and field, under both names.
    const core::OpenRoutine notes = [](const QVariantList &args) {
        // The dataset travels as a QObject pointer and is cast back here. qobject_cast gives null
        // when the argument is missing or is an object of another class, and that null is passed
        // on.
        EditNotesField(qobject_cast<db::DataSet *>(args.value(0).value<QObject *>()), args.value(1).toString());
        return QVariant();
    };
    core::RegisterOpenRoutine(QStringLiteral("EditNotesField"), notes);
    core::RegisterOpenRoutine(QStringLiteral("ShowNotesEditor"), notes);
    core::RegisterOpenRoutine(QStringLiteral("ShowImageView"), [](const QVariantList &args) {
        // A third argument that is missing or is not a number becomes 0.0.
        ShowImageView(args.value(0).toString(), args.value(1).toString(), args.value(2).toDouble());
        return QVariant();
    });
    const core::OpenRoutine queueSettings = [](const QVariantList &) {
        ShowQueueSettings();
        return QVariant();
    };
    core::RegisterOpenRoutine(QStringLiteral("ShowQueueSettings"), queueSettings);
    core::RegisterOpenRoutine(QStringLiteral("ShowQueueMaster"), queueSettings);
    core::RegisterOpenRoutine(QStringLiteral("ShowRunEmailQuery"), [](const QVariantList &) {
        ShowRunEmailQuery();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowUserInfo"), [](const QVariantList &) {
        ShowUserInfo();
        return QVariant();
    });
    // The action calls the screen by its older name as well.
    for (const char *name : {"ShowUserDefinedTables", "ShowUserDefTables"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowUserDefinedTables();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowGlobalNameChange"), [](const QVariantList &) {
        ShowGlobalNameChange();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowGlobalDataMerge"), [](const QVariantList &) {
        ShowGlobalDataMerge();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowRequiredFields"), [](const QVariantList &) {
        ShowRequiredFields();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowLookupFields"), [](const QVariantList &) {
        ShowLookupFields();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowDashboards"), [](const QVariantList &) {
        ShowDashboards();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAlertMaster"), [](const QVariantList &) {
        ShowAlertMaster();
        return QVariant();
    });
    for (const char *name : {"ShowMultiCompanies", "ShowMultiComp"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowMultiCompanies();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowCopyDatabase"), [](const QVariantList &) {
        ShowCopyDatabase();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowSystemSettings"), [](const QVariantList &) {
        ShowSystemSettings();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowEditUsers"), [](const QVariantList &) {
        ShowEditUsers();
        return QVariant();
    });
}

} // namespace setup
