#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignment.h"
#include "service/board/frmassignmentboard.h"
#include "service/board/frmassignmentprofiles.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentBoard"), [](const QVariantList &) {
        ShowAssignmentBoard();
        return QVariant();
    });
    // The profile, "Include Assigned", the bar's resource type and name, and
    // the assignment; one argument alone is the assignment.
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignment"), [](const QVariantList &args) {
        if (args.size() == 1)
            ShowAssignment(args.value(0).toLongLong());
        else
            ShowAssignment(args.value(0).toString(), args.value(1).toBool(), args.value(2).toString(),
                           args.value(3).toString(), args.value(4).toLongLong());
        return QVariant();
    });
}

} // namespace service
