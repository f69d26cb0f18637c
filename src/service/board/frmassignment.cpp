#include "service/board/frmassignment.h"

#include <QCloseEvent>

namespace service {

TfrmAssignment::TfrmAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                               const QString &ResourceName, qint64 AssignmentId, QWidget *parent)
    : TScreenForm(QStringLiteral("frmAssignment"), QStringLiteral("Assignment"), parent),
      m_profileName(ProfileName), m_includeAssigned(IncludeAssigned), m_resourceType(ResourceType),
      m_resourceName(ResourceName), m_assignmentId(AssignmentId)
{
}

TfrmAssignment::~TfrmAssignment() = default;

db::SqlDataSet *TfrmAssignment::actionDataSet() const
{
    return nullptr;
}

void TfrmAssignment::updateActions() {}

void TfrmAssignment::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
}

void ShowAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                    const QString &ResourceName, qint64 AssignmentId)
{
    Q_UNUSED(ProfileName);
    Q_UNUSED(IncludeAssigned);
    Q_UNUSED(ResourceType);
    Q_UNUSED(ResourceName);
    Q_UNUSED(AssignmentId);
}

void ShowAssignment(qint64 AssignmentId)
{
    ShowAssignment(QString(), false, QString(), QString(), AssignmentId);
}

TfrmAssignment *OpenAssignmentDialog()
{
    return nullptr;
}

} // namespace service
