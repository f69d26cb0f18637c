#include "crm/centre/frmassignemail.h"

#include "core/messagedialog.h"
#include "crm/centre/activitycontext.h"

#include <QAction>

namespace crm {

const QStringList &EmailAssignmentTypes()
{
    static const QStringList types;
    return types;
}

int EmailAssignmentLookup(const QString &) { return 0; }

bool SelectEmailAssignment(QString &, QString &, bool &)
{
    core::ShowInformationMessage(kCentreMailNotYet);
    return false;
}

void AssignActivityEmail(IActivityCentre &, QAction &) { core::ShowInformationMessage(kCentreMailNotYet); }

QString AssignEmailCaption(bool Assigned)
{
    return Assigned ? QStringLiteral("Re-Assign Email") : QStringLiteral("Assign Email");
}

} // namespace crm
